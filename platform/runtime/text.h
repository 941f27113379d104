// Text helpers over Windows-1252 byte strings: the runtime's Trim and UCase,
// and the conversion to and from Unicode (UTF-8) at the user-interface edge.
#pragma once

#include <QString>
#include <string>

#include "platform/runtime/runtime.h"

namespace rt {

// The text without blanks (spaces only; tabs stay) at either end.
std::string trim(const std::string& text);
// Upper case in Windows-1252: a-z and the accented small letters.
Bytes upperCase(const Bytes& text);
// The program's file name in capitals ("OSTREL"): the title of its input boxes.
inline std::string programNameCaps() {
  return upperCase(programTitle());
}

// Run-time errors of the number conversions, numbered as the language
// runtime numbered them.
constexpr int32_t kErrOverflow = 6;
constexpr int32_t kErrTypeMismatch = 13;

// The number a text holds, as the runtime's conversions read it: decimal
// digits with an optional sign and fraction, blanks around them allowed. Any
// other text, the empty one included, raises 13 "Type mismatch".
double numberValue(const std::string& text);
// numberValue rounded half to even, as an integer from low to high; 6
// "Overflow" beyond them.
int32_t integerValue(const std::string& text, int32_t low, int32_t high);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// value, so every byte string round-trips through cp1252ToUtf8/utf8ToCp1252.
std::string cp1252ToUtf8(const Bytes& text);
// UTF-8 as Windows-1252 bytes; characters the code page lacks, and malformed
// UTF-8, become '?'.
Bytes utf8ToCp1252(const std::string& utf8);
// The same at the Qt edge.
QString fromCp1252(const Bytes& text);
Bytes toCp1252(const QString& text);

// Paths are not Windows-1252 texts: they hold the bytes the file system names
// a file with (UTF-8 on Linux), and are shown and taken from the toolkit so.
QString fromFileSystem(const std::string& path);
std::string toFileSystem(const QString& path);

}  // namespace rt
