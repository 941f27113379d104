/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text. Bytes 0x80 to 0x9F go through the
 * kHigh table, and every other byte becomes the code point of the same value. The reverse
 * direction keeps code points below 0x80 and from 0xA0 to 0xFF as their own byte and searches the
 * table for the rest.
 */
#include "platform/ui/cp1252.h"

#include <array>

namespace ui {

namespace {
// Characters of 0x80 to 0x9F; undefined positions keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t charOf(unsigned char b) {
  return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<char16_t>(b);
}
}  // namespace

QString fromCp1252(const std::string& bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) out.append(QChar(charOf(static_cast<unsigned char>(c))));
  return out;
}

std::string toCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar qc : text) {
    char16_t u = qc.unicode();
    int byte = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      byte = u;
    } else {
      for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u) {
          byte = 0x80 + i;
          break;
        }
      }
    }
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

}  // namespace ui
