/*
 * Decodes QX 784 record replies, writes them as report blocks and CSV lines, and runs the loop
 * that reads records one index at a time. Field positions are 1-based offsets from kRecord, handed
 * to the byte readers. Qx784Replies keeps each reply as its first 42 bytes. readRecords fills a
 * Qx784Reading, taking the count from each reply and flagging why it stopped, and records() then
 * decides how many kept replies to write. f_Qx784RecordTexts builds the texts that both the report
 * block and the CSV line print.
 */
#include "ostrel/loggers/qx784_report.h"

#include <algorithm>
#include <vector>

#include "ostrel/loggers/download_support.h"
#include "ostrel/loggers/logger_downloads.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"

namespace ostrel {

using namespace logger_detail;

namespace {

// 1-based positions of the record's fields in the reply (the record starts
// at byte 5).
constexpr size_t kRecord = 4;
// The count is at 1-based bytes 7 and 8, the stamp at 9 to 12, and each decimals byte follows its
// unit: unit1 at 29 to 31, decimals1 at 32.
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
  // Example: bytes 0x80 0x00 give 32768, which the RAM logger reads as -32768 and the EEPROM
  // logger keeps.
  return eeprom || word < 0x8000 ? word : word - 0x10000;
}

rt::Bytes Qx784Replies::kept(const rt::Bytes& reply) {
  rt::Bytes bytes = reply.substr(0, kReplyBytes);
  // A short reply is padded with NULs to 42 bytes; a longer one loses everything past byte 42, the
  // checksum included.
  bytes.resize(kReplyBytes, '\0');
  return bytes;
}

void Qx784Replies::push_back(const rt::Bytes& reply) {
  file_.write(kept(reply));
}

bool f_Bol_Qx784SameRecord(const rt::Bytes& kept, const rt::Bytes& reply) {
  // kCount - 1 is the count's 0-based offset; both copies get NULs there, so two replies that
  // differ only in count compare equal.
  const auto withoutCount = [](rt::Bytes bytes) { return bytes.replace(kCount - 1, 2, 2, '\0'); };
  return withoutCount(kept) == withoutCount(Qx784Replies::kept(reply));
}

int32_t Qx784Reading::records() const {
  const auto read = static_cast<int32_t>(replies.size());
  // Example: counts 5, 5, 2 keep two replies and set fellFrom to 5, so both are written; otherwise
  // the last count, clamped to 0 and to the replies kept, decides.
  if (fellFrom > 0 || impossibleCount) return read;
  return std::clamp(count, int32_t{0}, read);
}

namespace {

// Reads from the first index not read until the index reaches the count, the
// count falls to the index read or below 0, or the table ends.
void readRecords(Qx784Reading& r, bool eeprom, const std::function<rt::Bytes(int32_t)>& read,
                 const std::function<bool()>& cancel,
                 const std::function<void(int32_t, int32_t)>& progress) {
  const int32_t last = eeprom ? 65534 : 511;
  // Starting at the number of replies kept lets f_Qx784ReadOn resume where an earlier read
  // stopped.
  for (auto i = static_cast<int32_t>(r.replies.size()); i <= last; ++i) {
    if (cancel()) {
      r.cancelled = true;
      break;
    }
    if (eeprom) {
      // EEPROM progress comes before the clear check, so a read stopped at index 43690 reports one
      // more progress call than requests.
      progress(i, r.count);
      if (f_Bol_EepromReadWouldClear(i)) {
        r.stoppedAtClear = true;
        break;
      }
    }
    rt::Bytes reply = read(i);
    const int32_t count = f_Lng_Qx784RecordCount(reply, eeprom);
    // Only the RAM count, read as signed, can be negative; that reply is not kept.
    if (count < 0) {
      r.impossibleCount = count;
      break;
    }
    // fellFrom keeps the highest count seen before a drop, for countRead() and records().
    if (count < r.count) r.fellFrom = std::max(r.fellFrom, r.count);
    r.count = count;
    if (r.count <= i) break;  // the logger holds no record i (any more)
    r.replies.push_back(reply);
    if (!eeprom) progress(i, r.count);
    // Stopping after index count - 1 saves a request: a count of 3 sends exactly 3 requests, while
    // a count that grows keeps the loop going.
    if (i == r.count - 1) break;
  }
}

}  // namespace

Qx784Reading f_Qx784ReadRecords(const std::string& folder, bool eeprom,
                                const std::function<rt::Bytes(int32_t)>& read,
                                const std::function<bool()>& cancel,
                                const std::function<void(int32_t, int32_t)>& progress) {
  Qx784Reading r(folder);
  readRecords(r, eeprom, read, cancel, progress);
  return r;
}

void f_Qx784ReadOn(Qx784Reading& r, bool eeprom, const std::function<rt::Bytes(int32_t)>& read,
                   const std::function<void(int32_t, int32_t)>& progress) {
  // A cancel that never fires is the one difference from the first read.
  readRecords(
      r, eeprom, read, [] { return false; }, progress);
}

Qx784RecordTexts f_Qx784RecordTexts(const rt::Bytes& reply, bool decimalPoint) {
  // The two totals share decimals1; values 3 and 4 are floats rounded to their own decimals.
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
  const auto [date, clock] = csvDateAndTime(r.time, 8);
  // The CSV line counts records from 1, while the report block shows the index as passed, from 0.
  std::vector<std::string> fields = {std::to_string(index + 1),
                                     date,
                                     clock,
                                     "+",
                                     csvField(r.unit1),
                                     r.value1,
                                     "-",
                                     csvField(r.unit1),
                                     r.value2,
                                     csvField(r.unit3),
                                     r.value3};
  if (batch) fields.insert(fields.end(), {csvField(r.unit4), r.value4});
  return line(csvJoin(fields));
}

}  // namespace ostrel
