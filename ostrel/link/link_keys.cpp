#include "ostrel/link/link_keys.h"

#include <cctype>

namespace ostrel {

namespace {
constexpr int32_t kTypeMismatch = 13;  // the runtime's number for a malformed value

KeyReader& reader() {
  static KeyReader r;
  return r;
}

rt::Bytes hexBytes(const std::string& key, size_t count) {
  if (!reader()) throw rt::Error(kTypeMismatch, rt::programTitle(), "Type mismatch: " + key);
  std::string v = reader()(key);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.erase(0, 1);
  if (v.size() != 2 * count)
    throw rt::Error(kTypeMismatch, rt::programTitle(), "Type mismatch: " + key);
  rt::Bytes out;
  for (size_t i = 0; i < count; ++i) {
    std::string pair = v.substr(2 * i, 2);
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
        !std::isxdigit(static_cast<unsigned char>(pair[1])))
      throw rt::Error(kTypeMismatch, rt::programTitle(), "Type mismatch: " + key);
    out.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
  }
  return out;
}
}  // namespace

const char* accessCodeKey(AccessFamily family) {
  switch (family) {
    case AccessFamily::EarlyQx621:
      return "[Key] Access Code QX 621 Early";
    case AccessFamily::Zq:
      return "[Key] Access Code ZQ";
    case AccessFamily::Main:
      return "[Key] Access Code Main";
    case AccessFamily::DataLoggerExt:
      return "[Key] Access Code Data Logger Ext";
  }
  return "";
}

void setKeyReader(KeyReader r) {
  reader() = std::move(r);
}

rt::Bytes accessCode(AccessFamily family) {
  return hexBytes(accessCodeKey(family), 2);
}
char vrtKeyChar() {
  return hexBytes(kVrtKeyCharKey, 1)[0];
}

}  // namespace ostrel
