// How COM numbers map to Linux serial devices.
//
//   COM<n> link in <program folder>/ports/  -> its target (checked first)
//   COM1 .. COM32   -> /dev/ttyS0 .. /dev/ttyS31
//   COM33 .. COM64  -> /dev/ttyUSB0 .. /dev/ttyUSB31
//   COM65 .. COM96  -> /dev/ttyACM0 .. /dev/ttyACM31
//
// The numbers are stable across runs and unplugging, so a COM number stored
// in a settings file keeps naming the same port.
#pragma once

#include <string>

namespace dev {

// <program folder>/ports, or the folder set for tests.
std::string portsFolder();
void setPortsFolder(std::string folder);  // "" restores the default
// The folder of the device nodes ("/dev"); tests point it elsewhere.
std::string deviceFolder();
void setDeviceFolder(std::string folder);  // "" restores the default

// The device path of COM n ("" when n maps to nothing).
std::string devicePathForCom(long com);
// The COM number of a kernel device name ("ttyUSB0" -> 33), or 0.
long comForDeviceName(const std::string& name);

}  // namespace dev
