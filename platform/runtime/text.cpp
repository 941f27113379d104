/*
 * Helpers over Windows-1252 byte strings. They trim spaces, upper-case letters of the code page
 * and read numbers as the language runtime did, raising its numbered errors, with integerValue
 * building on numberValue. For Unicode, a 32-entry table maps bytes 0x80 to 0x9F, and every other
 * byte is its own code point; the Qt and file-system wrappers pass through these conversions.
 */
#include "platform/runtime/text.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace rt {

std::string trim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  // Empty or all-space text gives the empty string.
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

Bytes upperCase(const Bytes& text) {
  Bytes out = text;
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') {
      b -= 0x20;
    } else if (b >= 0xE0 && b <= 0xFE && b != 0xF7) {
      b -= 0x20;  // à..þ -> À..Þ, but not the division sign
    } else if (b == 0x9A || b == 0x9C || b == 0x9E) {
      b -= 0x10;  // š œ ž -> Š Œ Ž
    } else if (b == 0xFF) {
      b = 0x9F;  // ÿ -> Ÿ
    }
    c = static_cast<char>(b);
  }
  return out;
}

double numberValue(const std::string& text) {
  const std::string t = trim(text);
  // One leading sign is skipped here and applied at the end, because from_chars does not accept
  // '+'.
  const size_t start = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
  bool digit = false, point = false, valid = true;
  // Only digits and at most one point pass, so exponents, hex and inner blanks are rejected before
  // from_chars sees the text.
  for (size_t k = start; k < t.size() && valid; ++k) {
    if (t[k] >= '0' && t[k] <= '9')
      digit = true;
    else if (t[k] == '.' && !point)
      point = true;
    else
      valid = false;
  }
  double value = 0;
  const char* end = t.data() + t.size();
  // Parsing must consume the whole rest of the text; requiring a digit also guarantees t is not
  // empty when the sign is read below.
  if (!valid || !digit || std::from_chars(t.data() + start, end, value).ptr != end)
    throw Error(kErrTypeMismatch, programTitle(), "Type mismatch");
  return t[0] == '-' ? -value : value;
}

int32_t integerValue(const std::string& text, int32_t low, int32_t high) {
  // nearbyint uses the current rounding mode, round half to even by default: 2.5 gives 2 and 3.5
  // gives 4.
  const double value = std::nearbyint(numberValue(text));
  // The range is checked on the double, before the cast, so 32768 against a high of 32767 raises
  // Overflow instead of converting out of range.
  if (value > high || value < low) throw Error(kErrOverflow, programTitle(), "Overflow");
  return static_cast<int32_t>(value);
}

namespace {
// Unicode code points of the bytes 0x80 to 0x9F; the rest of the code page
// is Latin-1.
constexpr uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes code points below 0x10000 in one to three bytes, which covers every value the table and
// Latin-1 produce. For example, 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char toCp1252(uint32_t cp) {
  // ASCII and 0xA0 to 0xFF are the same byte in both encodings; the rest are looked up in the
  // table, where the unassigned bytes stand as their own values and so map back.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}
}  // namespace

std::string cp1252ToUtf8(const Bytes& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
  }
  return out;
}

Bytes utf8ToCp1252(const std::string& utf8) {
  Bytes out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the number of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
    // two, anything else three.
    size_t extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
    uint32_t cp = b & (0x7F >> extra);
    // A continuation byte (10xxxxxx) or 11111xxx cannot start a character.
    bool ok = b < 0x80 || ((b & 0xC0) == 0xC0 && (b & 0xF8) != 0xF8);
    for (size_t k = 1; ok && k <= extra; ++k) {
      // Running past the end reads as 0, which fails the continuation test, so a sequence cut off
      // at the end becomes '?'.
      auto cb = i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0;
      ok = (cb & 0xC0) == 0x80;
      cp = (cp << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out.push_back('?');
      // Only the bad lead byte is skipped, and the bytes after it are examined again as leads.
      ++i;
      continue;
    }
    // Four-byte code points never match the table and become '?'.
    out.push_back(toCp1252(cp));
    i += extra + 1;
  }
  return out;
}

QString fromCp1252(const Bytes& text) {
  return QString::fromStdString(cp1252ToUtf8(text));
}
Bytes toCp1252(const QString& text) {
  return utf8ToCp1252(text.toStdString());
}

QString fromFileSystem(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string toFileSystem(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace rt
