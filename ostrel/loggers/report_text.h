// What the logger reports are built from: the PC's clock and decimal
// separator (both replaceable, so that tests get reproducible texts), the
// value texts of the records, padded lines and fields, CSV fields and the
// report header that every converter logger download starts with.
// Texts are Windows-1252 bytes; lines end with CR LF.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/state/model_rules.h"   // isQx784Family
#include "ostrel/state/path_dialogs.h"  // decimalSeparator

namespace ostrel {

inline constexpr const char* kCrLf = "\r\n";
inline constexpr char kDegreeSign = '\xB0';  // Windows-1252

// ---- The PC's clock and regional number format -------------------------------
struct PcDateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};
// The PC's local date and time now.
PcDateTime pcNow();
// Tests replace the clock; nullptr restores the real one.
void setPcClock(std::function<PcDateTime()> clock);

// The PC's decimal separator: decimalSeparator() (path_dialogs.h), which the
// CSV separator dialog checks too.

// ---- Value texts ---------------------------------------------------------------
// A raw total in units of 10^-decimals, written with exactly that many
// decimals: 1234 with 3 decimals is "1.234" (the PC's separator), with 0 "1234".
std::string totalText(int32_t raw, int decimals);
// A value rounded to its decimals (ties to the even digit) and written with
// exactly that many.
std::string roundedText(float value, int decimals);
// A temperature: rounded to 2 decimals, then written in its shortest form (at
// most seven significant digits, no trailing zeros, no separator when whole).
std::string temperatureText(float value);
// Values that are no numbers are written "NaN", "Inf" or "-Inf".

// A time stamp in seconds since 1992-01-01 00:00:00 as the date and time of
// its minute (f_Str_MinutesToDateTime, day first) followed by ":ss", as every
// logger file with seconds stamps writes it (event logger, QX 784 loggers,
// external module). Stamps before 1992 are counted down to whole minutes, so
// the seconds stay 00 to 59.
std::string f_Str_SecondsToDateTime(int32_t stamp);

// label + blanks + value, `width` characters in all; a label and value that
// are longer together stand without blanks.
std::string paddedLine(const std::string& label, const std::string& value, int width = 30);
// The value right-aligned in a field of `width` characters; longer values as they are.
std::string rightAligned(const std::string& value, int width = 15);

// A converter text (a unit, a model name) as a CSV field: whole, whatever
// characters of the field separator, quotes or line ends it holds, since
// csvJoin quotes such a field. Only NUL characters are left out: no CSV
// field carries them, and readers that take a NUL for the end of the text
// would lose what follows it.
std::string csvField(const std::string& text);
// The fields of a CSV line joined by the field separator (no line end). A
// field that holds a character of the separator, a double quote, CR or LF
// stands between double quotes, its own quotes doubled, as RFC 4180 writes
// it: a separator that values hold too (a decimal comma, a digit, a sign)
// still divides the line where it should. Other fields are written as they are.
std::string csvJoin(const std::vector<std::string>& fields);
// A record's date and time text (f_Str_MinutesToDateTime or
// f_Str_SecondsToDateTime: the field separator between the two) as its two
// fields; the time is the text's last `timeLength` characters (5 for
// "hh:mm", 8 for "hh:mm:ss").
std::pair<std::string, std::string> csvDateAndTime(const std::string& text, size_t timeLength);

// ---- Report header ---------------------------------------------------------------
// "**** " + the download-time label + date + " " + time + " **** ", then
// `emptyLines` empty lines, the model and version and the serial number between
// two rules of twenty "-", and three empty lines. The date is year first for
// language 0 (English), day first for the others.
std::string reportHeader(const PcDateTime& now, int16_t language, int emptyLines);
// The header's date and time: "2004/03/05 14:07:09" for language 0, day first
// ("05/03/2004 14:07:09") for the others.
std::string headerDateTime(const PcDateTime& now, int16_t language);

}  // namespace ostrel
