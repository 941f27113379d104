// Points the device listing and the COM mapping at folders of a test's own
// (a fake sysfs tty tree, a ports folder of COM links, a device folder) and
// puts every one back to its default when it goes. An empty folder keeps the
// default.
#pragma once

#include <string>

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

}  // namespace dev
