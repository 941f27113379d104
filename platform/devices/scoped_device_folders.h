// Points the device listing and the COM mapping at folders of a test's own
// (a fake sysfs tty tree, a ports folder of COM links, a device folder) and
// puts every one back to its default when it goes. An empty folder keeps the
// default.
#pragma once

#include <string>
#include <vector>

#include "platform/devices/com_ports.h"
#include "platform/devices/device_list.h"

namespace dev {

class ScopedDeviceFolders {
 public:
  explicit ScopedDeviceFolders(const std::string& sysfsRoot = "",
                               const std::string& portsFolder = "",
                               const std::string& deviceFolder = "") {
    setSysfsRoot(sysfsRoot);
    setPortsFolder(portsFolder);
    setDeviceFolder(deviceFolder);
  }
  ~ScopedDeviceFolders() {
    setSysfsRoot("");
    setPortsFolder("");
    setDeviceFolder("");
  }
  ScopedDeviceFolders(const ScopedDeviceFolders&) = delete;
  ScopedDeviceFolders& operator=(const ScopedDeviceFolders&) = delete;
};

// Stands a fake list of "Ports" devices, by their friendly names, in for the
// system's while it lives; a non-zero errorCode makes the listing fail.
class ScopedFakePorts {
 public:
  explicit ScopedFakePorts(const std::vector<std::string>& names, int errorCode = 0) {
    std::vector<Device> devices;
    for (const std::string& name : names) devices.push_back(portDeviceNamed(name));
    setFakeDevicesForTest(std::move(devices), errorCode);
  }
  ~ScopedFakePorts() { setFakeDevicesForTest(std::nullopt); }
  ScopedFakePorts(const ScopedFakePorts&) = delete;
  ScopedFakePorts& operator=(const ScopedFakePorts&) = delete;
};

}  // namespace dev
