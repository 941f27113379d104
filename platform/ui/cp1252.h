// Windows-1252 texts at the edge of the toolkit. The programs hold texts as
// Windows-1252 bytes; Qt wants Unicode. Latin-1 decoding is not enough: 0x80
// to 0x9F hold the euro sign, typographic quotes, dashes and the like.
#pragma once

#include <QString>
#include <string>

namespace ui {

// Every byte maps to one character; the five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, so that every byte string round-trips.
QString fromCp1252(const std::string& bytes);
// Characters outside Windows-1252 become '?'.
std::string toCp1252(const QString& text);

}  // namespace ui
