#include "ostrel/loggers/qx784_report.h"

#include "ostrel/loggers/download_support.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"

namespace ostrel {

using namespace logger_detail;

namespace {

// 1-based positions of the record's fields in the reply (the record starts
// at byte 5).
constexpr size_t kRecord = 4;
constexpr size_t kCount = kRecord + 3, kStamp = kRecord + 5, kValue1 = kRecord + 9,
                 kValue2 = kRecord + 13, kValue3 = kRecord + 17, kValue4 = kRecord + 21,
                 kUnit1 = kRecord + 25, kDecimals1 = kRecord + 28, kUnit3 = kRecord + 29,
                 kDecimals3 = kRecord + 34, kUnit4 = kRecord + 35, kDecimals4 = kRecord + 38;

std::string withPoint(std::string text, bool decimalPoint) {
  if (decimalPoint) s_CommaToPoint(text);
  return text;
}

std::string line(const std::string& text) {
  return text + kCrLf;
}

}  // namespace

int32_t f_Lng_Qx784RecordCount(const rt::Bytes& reply, bool eeprom) {
  const int32_t word =
      static_cast<int32_t>(rt::byteAt(reply, kCount) * 256 + rt::byteAt(reply, kCount + 1));
  return eeprom || word < 0x8000 ? word : word - 0x10000;
}

Qx784RecordTexts f_Qx784RecordTexts(const rt::Bytes& reply, bool decimalPoint) {
  const int d1 = static_cast<int>(rt::byteAt(reply, kDecimals1));
  const int d3 = static_cast<int>(rt::byteAt(reply, kDecimals3));
  const int d4 = static_cast<int>(rt::byteAt(reply, kDecimals4));
  Qx784RecordTexts r;
  r.time = f_Str_SecondsToDateTime(longAt(reply, kStamp));
  r.unit1 = textAt(reply, kUnit1, 3);
  r.value1 = withPoint(totalText(longAt(reply, kValue1), d1), decimalPoint);
  r.value2 = withPoint(totalText(longAt(reply, kValue2), d1), decimalPoint);
  r.unit3 = textAt(reply, kUnit3, 5);
  r.value3 = withPoint(roundedText(floatAt(reply, kValue3), d3), decimalPoint);
  r.unit4 = textAt(reply, kUnit4, 3);
  r.value4 = withPoint(roundedText(floatAt(reply, kValue4), d4), decimalPoint);
  return r;
}

std::string f_Str_Qx784ReportBlock(const Qx784RecordTexts& r, int32_t index, int32_t count,
                                   bool batch) {
  std::string block = line("Record " + std::to_string(index) + "/" + std::to_string(count) + " ");
  block += line("Time: " + r.time + " ");
  block += line(paddedLine("+" + r.unit1, r.value1));
  block += line(paddedLine("-" + r.unit1, r.value2));
  block += line(paddedLine(r.unit3, r.value3));
  if (batch) block += line(paddedLine(r.unit4, r.value4));
  return block + line(" ") + kCrLf;
}

std::string f_Str_Qx784CsvLine(const Qx784RecordTexts& r, int32_t index, bool batch) {
  const std::string& sep = g_strCsvSeparator;
  std::string text = std::to_string(index + 1) + sep + r.time + sep + "+" + sep +
                     csvField(r.unit1) + sep + r.value1 + sep + "-" + sep + csvField(r.unit1) +
                     sep + r.value2 + sep + csvField(r.unit3) + sep + r.value3;
  if (batch) text += sep + csvField(r.unit4) + sep + r.value4;
  return line(text);
}

}  // namespace ostrel
