// The keys of the converter link that the program does not build in: the
// memory access codes of the converter families and of the external
// data-logger module, and the VRT key character. They are values of the
// settings key file, read anew at each use.
#pragma once

#include <string>

#include "platform/runtime/runtime.h"

namespace ostrel {

enum class AccessFamily { EarlyQx621, Zq, Main, DataLoggerExt };

// The settings key that holds a family's code.
const char* accessCodeKey(AccessFamily family);

// The 2-byte access code of a family: its key holds 4 hex digits in send
// order ("4D61" -> 4D 61). A missing or malformed value is a run-time
// error.
rt::Bytes accessCode(AccessFamily family);
// The VRT key character: its key holds 2 hex digits.
char vrtKeyChar();

}  // namespace ostrel
