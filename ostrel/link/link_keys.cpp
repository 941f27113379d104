/*
 * Reads access codes and the VRT key character from the settings key file on every call. The key's
 * value is trimmed of surrounding white space and must hold exactly two hex digits per byte, which
 * are then turned into raw bytes. Any other value throws the type-mismatch run-time error that
 * names the key.
 */
#include "ostrel/link/link_keys.h"

#include <cctype>

#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"

namespace ostrel {

namespace {
constexpr int32_t kTypeMismatch = 13;  // the runtime's number for a malformed value

rt::Bytes hexBytes(const std::string& key, size_t count) {
  std::string v = f_Str_ReadDataFromFile(f_Str_SettingsFilePath(), key);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.erase(0, 1);
  // The length is checked after trimming, so " 4D61 " passes while "4D6" or "4D61A" fails.
  if (v.size() != 2 * count)
    throw rt::Error(kTypeMismatch, rt::programTitle(), "Type mismatch: " + key);
  rt::Bytes out;
  for (size_t i = 0; i < count; ++i) {
    std::string pair = v.substr(2 * i, 2);
    // Each pair is checked digit by digit, so a pair such as "G1" fails here before it reaches
    // stoi.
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
      return kKeyAccessCodeQx621Early;
    case AccessFamily::Zq:
      return kKeyAccessCodeZq;
    case AccessFamily::Main:
      return kKeyAccessCodeMain;
    case AccessFamily::DataLoggerExt:
      return kKeyAccessCodeDataLoggerExt;
  }
  return "";
}

rt::Bytes accessCode(AccessFamily family) {
  return hexBytes(accessCodeKey(family), 2);
}
char vrtKeyChar() {
  return hexBytes(kKeyVrtKeyChar, 1)[0];
}

}  // namespace ostrel
