// The device setup interface on Linux: the present devices of the setup
// class "Ports".
//
//   /sys/class/tty/ttyS<k>   with a UART behind it  "Communications Port (COM<k+1>)"
//   /sys/class/tty/ttyUSB<k>                        "USB Serial Port (COM<33+k>)"
//   /sys/class/tty/ttyACM<k>                        "USB Serial Device (COM<65+k>)"
//   <ports folder>/COM<n>    a link to a terminal    "USB Serial Port (COM<n>)"
//
// A link in the ports folder takes the place of a device with its number.
// Devices are listed in the order of their COM numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dev {

using ClassId = std::array<uint8_t, 16>;  // in the system's 16-byte layout

// The standard class identifier of "Ports" {4D36E978-E325-11CE-BFC1-08002BE10318}.
extern const ClassId kPortsClassId;

struct Device {
  uint32_t instance = 0;
  ClassId classId{};
  std::string description;
  std::string friendlyName;
  std::string className;
  long com = 0;
};

// Class identifiers for a setup class name (letter case ignored); empty when
// the system has none.
std::vector<ClassId> classIdsFromName(const std::string& name);
// The class name of an identifier, nullopt when it names no class.
std::optional<std::string> classNameFromId(const ClassId& id);
// The present devices of a class (of every class when none is given).
// False when the device tree cannot be read; errorCode then holds errno.
bool listPresentDevices(const std::optional<ClassId>& classId, std::vector<Device>& out,
                        int& errorCode);
// The system's message for an error code.
std::string errorText(int code);

// Where the tty class lives ("/sys/class/tty"); tests point it at a fake tree.
void setSysfsRoot(std::string root);  // "" restores the default

// A "Ports" device of that friendly name and description, for a fake list.
Device portDeviceNamed(const std::string& friendlyName);
// Tests: while a fake list is set, the listing gives its devices, in its
// order, instead of the system's; with errorCode other than 0 the listing
// fails with that error. nullopt restores the system's list.
void setFakeDevicesForTest(std::optional<std::vector<Device>> devices, int errorCode = 0);

}  // namespace dev
