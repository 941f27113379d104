/*
 * Formats numbers, time stamps and lines for the logger reports and CSV tables, and supplies the
 * PC's clock, which setPcClock can replace. Integer totals get their decimal point by inserting
 * the separator into their digits. Floats go through to_chars, then localized swaps the point for
 * decimalSeparator() and drops a minus from a value that shows as zero. CSV fields are joined with
 * g_strCsvSeparator and quoted only when they hold it, a quote or a line break.
 */
#include "ostrel/loggers/report_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "ostrel/link/converter_queries.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

// A function-local static, so while the override is empty pcNow reads the system clock.
std::function<PcDateTime()>& clockOverride() {
  static std::function<PcDateTime()> clock;
  return clock;
}

std::optional<std::string> nonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  return std::nullopt;
}

// A number written by to_chars (which always uses a point), with the PC's
// separator and without the sign of a value that shows as zero.
std::string localized(std::string text) {
  // A string of only '-', '0' and '.' that starts with '-', such as "-0.00", loses the sign.
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, decimalSeparator());
  return text;
}

// printf's "%.*f" without the locale: exact, ties to the even digit.
std::string fixed(double value, int decimals) {
  std::string out(400, '\0');  // a float has at most 39 integer digits; decimals <= 255
  auto [end, ec] =
      std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
  // If to_chars fails, the text is empty.
  out.resize(ec == std::errc() ? end - out.data() : 0);
  return out;
}

std::string twoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

PcDateTime pcNow() {
  if (clockOverride()) return clockOverride()();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void setPcClock(std::function<PcDateTime()> clock) {
  clockOverride() = std::move(clock);
}

std::string totalText(int32_t raw, int decimals) {
  int64_t v = raw;
  // Widening to int64_t lets -2147483648 be negated without overflow.
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (decimals > 0) {
    size_t d = static_cast<size_t>(decimals);
    // Example: raw -1234 with 2 decimals gives "-12,34" under a comma separator; raw 5 is padded
    // to "005" and gives "0,05".
    if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
    digits.insert(digits.size() - d, decimalSeparator());
  }
  return (v < 0 ? "-" : "") + digits;
}

std::string roundedText(float value, int decimals) {
  if (auto text = nonFinite(value)) return *text;
  return localized(fixed(value, decimals));
}

std::string temperatureText(float value) {
  if (auto text = nonFinite(value)) return *text;
  // The value is rounded to 2 decimals, parsed back and written with at most 7 significant digits,
  // so 21.50 becomes 21.5.
  std::string two = fixed(value, 2);
  float rounded = 0;
  std::from_chars(two.data(), two.data() + two.size(), rounded);
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::general, 7);
  return localized(ec == std::errc() ? std::string(buf, end) : two);
}

std::string f_Str_SecondsToDateTime(int32_t stamp) {
  int64_t s = stamp;
  // Floor division keeps the seconds in 0 to 59 for stamps before the epoch: -1 gives minutes -1
  // and seconds 59.
  int64_t minutes = s / 60 - (s % 60 < 0 ? 1 : 0);
  int seconds = static_cast<int>(s - minutes * 60);
  return f_Str_MinutesToDateTime(std::to_string(minutes), 1, false) + ":" + twoDigits(seconds);
}

std::string paddedLine(const std::string& label, const std::string& value, int width) {
  int blanks = width - static_cast<int>(label.size() + value.size());
  // A label and value wider than width are joined with no blank, never cut.
  return label + std::string(blanks > 0 ? blanks : 0, ' ') + value;
}

std::string rightAligned(const std::string& value, int width) {
  return paddedLine("", value, width);
}

std::string csvField(const std::string& text) {
  return f_Str_RemoveNull(text);
}

std::string csvJoin(const std::vector<std::string>& fields) {
  const std::string& sep = g_strCsvSeparator;
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += sep;
    const std::string& f = fields[i];
    // A field is quoted only when it holds the separator, a quote, CR or LF; inner quotes are
    // doubled, so a"b is written "a""b".
    if (f.find_first_of(sep + "\"\r\n") == std::string::npos) {
      out += f;
      continue;
    }
    out += '"';
    for (char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::pair<std::string, std::string> csvDateAndTime(const std::string& text, size_t timeLength) {
  if (text.size() < timeLength) return {text, ""};
  const size_t time = text.size() - timeLength;
  // Example: "05/03/2004;10:22:33" with length 8 and separator ";" gives "05/03/2004" and
  // "10:22:33"; the min keeps a short date from underflowing.
  const size_t sep = std::min(time, g_strCsvSeparator.size());
  return {text.substr(0, time - sep), text.substr(time)};
}

std::string headerDateTime(const PcDateTime& now, int16_t language) {
  std::string year = std::to_string(now.year);
  // Language 0 writes the date year first, any other language day first.
  std::string date = language == 0 ? year + "/" + twoDigits(now.month) + "/" + twoDigits(now.day)
                                   : twoDigits(now.day) + "/" + twoDigits(now.month) + "/" + year;
  return date + " " + twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" +
         twoDigits(now.second);
}

std::string reportHeader(const PcDateTime& now, int16_t language, int emptyLines) {
  const std::string rule(20, '-');
  // Banner line, then emptyLines blank lines, the model and serial between two rules of 20 dashes,
  // and three CR LF.
  std::string h = "**** " + g_strLabels[20] + headerDateTime(now, language) + " **** " + kCrLf;
  for (int i = 0; i < emptyLines; ++i) h += kCrLf;
  h += rule + kCrLf;
  h += g_strModel + " " + g_strVersion + kCrLf;
  h += "Serial Number: " + g_strSerialNumber + kCrLf;
  h += rule + kCrLf;
  h += std::string(kCrLf) + kCrLf + kCrLf;
  return h;
}

}  // namespace ostrel
