/*
 * Maps COM numbers to device paths, and kernel tty names back to COM numbers, through three fixed
 * families of 32 numbers each. For paths only, a COM<n> link in the ports folder is checked first.
 * Both folders come from function-local static strings, and an empty string sets each one back to
 * its default.
 */
#include "platform/devices/com_ports.h"

#include <sys/stat.h>

#include "platform/runtime/runtime.h"

namespace dev {

namespace {
std::string& portsOverride() {
  static std::string s;
  return s;
}
std::string& devOverride() {
  static std::string s;
  return s;
}

struct Family {
  const char* prefix;
  long firstCom;
};
constexpr Family kFamilies[] = {{"ttyS", 1}, {"ttyUSB", 33}, {"ttyACM", 65}};
constexpr long kPerFamily = 32;
}  // namespace

std::string portsFolder() {
  return portsOverride().empty() ? rt::joinPath(rt::programFolder(), "ports") : portsOverride();
}
void setPortsFolder(std::string folder) {
  portsOverride() = std::move(folder);
}
std::string deviceFolder() {
  return devOverride().empty() ? "/dev" : devOverride();
}
void setDeviceFolder(std::string folder) {
  devOverride() = std::move(folder);
}

std::string devicePathForCom(long com) {
  if (com < 1) return {};
  std::string link = rt::joinPath(portsFolder(), "COM" + std::to_string(com));
  struct stat st;
  // lstat does not follow the link, so a link whose target is gone still wins, and the link's own
  // path is returned.
  if (::lstat(link.c_str(), &st) == 0) return link;
  for (const auto& f : kFamilies) {
    // COM 33 falls in the ttyUSB range 33..64 and gives ttyUSB0; COM 97 matches no family and
    // gives an empty path.
    if (com >= f.firstCom && com < f.firstCom + kPerFamily)
      return rt::joinPath(deviceFolder(), f.prefix + std::to_string(com - f.firstCom));
  }
  return {};
}

long comForDeviceName(const std::string& name) {
  // Longest prefix first: "ttyS" must not take "ttyUSB".
  for (auto it = std::rbegin(kFamilies); it != std::rend(kFamilies); ++it) {
    std::string p = it->prefix;
    // A name no longer than the prefix has no digits and goes on to the next family; the first
    // family whose prefix matches decides the result.
    if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) continue;
    std::string digits = name.substr(p.size());
    // At most three digits keep stol in range; a non-digit gives 0 without trying another family.
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    long k = std::stol(digits);
    return k < kPerFamily ? it->firstCom + k : 0;
  }
  return 0;
}

}  // namespace dev
