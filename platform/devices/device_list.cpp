/*
 * Lists the present serial ports as Device records, either from a fake list set by tests or by
 * scanning a sysfs tty tree and then a ports folder of COM links. Scanned devices go into a map
 * keyed by COM number. So a link overwrites the tty entry of its number, and the output comes out
 * sorted by COM number. The sysfs root is an override string that empty resets to the default.
 */
#include "platform/devices/device_list.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/devices/com_ports.h"

namespace fs = std::filesystem;

namespace dev {

const ClassId kPortsClassId = {0x78, 0xE9, 0x36, 0x4D, 0x25, 0xE3, 0xCE, 0x11,
                               0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18};

namespace {
std::string& sysfsOverride() {
  static std::string s;
  return s;
}
std::string sysfsRoot() {
  return sysfsOverride().empty() ? "/sys/class/tty" : sysfsOverride();
}

struct FakeList {
  std::vector<Device> devices;
  int errorCode = 0;
};
std::optional<FakeList>& fakeList() {
  static std::optional<FakeList> list;
  return list;
}

// A ttyS entry is a real port only when a UART was found behind it.
bool hasUart(const fs::path& entry) {
  std::ifstream type(entry / "type");
  int t = 0;
  // A missing or unreadable type file counts as no UART, and so does type 0.
  return (type >> t) && t != 0;
}

Device portDevice(long com, const std::string& kind) {
  Device d;
  // Scanned devices use their COM number as the instance.
  d.instance = static_cast<uint32_t>(com);
  d.classId = kPortsClassId;
  d.description = kind;
  d.friendlyName = kind + " (COM" + std::to_string(com) + ")";
  d.className = "Ports";
  d.com = com;
  return d;
}
}  // namespace

void setSysfsRoot(std::string root) {
  sysfsOverride() = std::move(root);
}

Device portDeviceNamed(const std::string& friendlyName) {
  Device d;
  d.classId = kPortsClassId;
  d.description = friendlyName;
  d.friendlyName = friendlyName;
  d.className = "Ports";
  return d;
}

void setFakeDevicesForTest(std::optional<std::vector<Device>> devices, int errorCode) {
  if (devices)
    fakeList() = FakeList{std::move(*devices), errorCode};
  else
    fakeList().reset();
}

std::vector<ClassId> classIdsFromName(const std::string& name) {
  if (::strcasecmp(name.c_str(), "Ports") == 0) return {kPortsClassId};
  return {};
}

std::optional<std::string> classNameFromId(const ClassId& id) {
  if (id == kPortsClassId) return std::string("Ports");
  return std::nullopt;
}

bool listPresentDevices(const std::optional<ClassId>& classId, std::vector<Device>& out,
                        int& errorCode) {
  errorCode = 0;
  // Any other class lists nothing yet succeeds; no class at all lists the ports.
  if (classId && *classId != kPortsClassId) return true;  // we know serial ports only
  if (fakeList()) {
    errorCode = fakeList()->errorCode;
    if (errorCode != 0) return false;
    // The fake devices are appended in their own order, unsorted, and out is never cleared first.
    out.insert(out.end(), fakeList()->devices.begin(), fakeList()->devices.end());
    return true;
  }
  std::map<long, Device> byCom;

  std::error_code ec;
  fs::directory_iterator it(sysfsRoot(), ec);
  // In a scan, a tty root that cannot be opened is the only failure; errorCode then holds the
  // error's value and nothing is appended.
  if (ec) {
    errorCode = ec.value();
    return false;
  }
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    long com = comForDeviceName(name);
    // Names of no family, such as tty5, are skipped.
    if (com == 0) continue;
    if (name.rfind("ttyS", 0) == 0) {
      if (hasUart(entry.path())) byCom[com] = portDevice(com, "Communications Port");
    } else if (name.rfind("ttyUSB", 0) == 0) {
      byCom[com] = portDevice(com, "USB Serial Port");
    } else if (name.rfind("ttyACM", 0) == 0) {
      byCom[com] = portDevice(com, "USB Serial Device");
    }
  }

  // Links in the ports folder: present while their target is a character device.
  fs::directory_iterator links(portsFolder(), ec);
  // A ports folder that cannot be opened just adds no links.
  if (!ec) {
    for (const auto& entry : links) {
      std::string name = entry.path().filename().string();
      // The name needs at least one digit after COM and at most five, so stol cannot overflow.
      if (name.size() < 4 || name.compare(0, 3, "COM") != 0 ||
          name.find_first_not_of("0123456789", 3) != std::string::npos || name.size() > 8)
        continue;
      long com = std::stol(name.substr(3));
      // Only the name the port opens by ("COM7", not "COM07") lists it.
      struct stat st;
      // stat follows the link, so a link whose target is gone or is no character device is
      // skipped. COM0 is skipped too.
      if (com < 1 || name != "COM" + std::to_string(com) ||
          ::stat(entry.path().c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        continue;
      byCom[com] = portDevice(com, "USB Serial Port");
    }
  }
  for (auto& [com, d] : byCom) out.push_back(std::move(d));
  return true;
}

std::string errorText(int code) {
  return std::strerror(code);
}

}  // namespace dev
