// The keys of the converter link that the program does not build in: the
// memory access codes of the converter families and of the external
// data-logger module, and the VRT key character. They are values of the
// settings key file; the store that reads them is installed at start-up.
#pragma once

#include <functional>
#include <string>

#include "platform/runtime/runtime.h"

namespace ostrel {

enum class AccessFamily { EarlyQx621, Zq, Main, DataLoggerExt };

// The settings key that holds a family's code.
const char* accessCodeKey(AccessFamily family);
constexpr const char* kVrtKeyCharKey = "[Key] VRT Key Char";

// Reads a settings key's value (the settings store provides it).
using KeyReader = std::function<std::string(const std::string& key)>;
void setKeyReader(KeyReader reader);

// The 2-byte access code of a family: its key holds 4 hex digits in send
// order ("4D61" -> 4D 61). A missing reader or a malformed value is a
// run-time error.
rt::Bytes accessCode(AccessFamily family);
// The VRT key character: its key holds 2 hex digits.
char vrtKeyChar();

}  // namespace ostrel
