// The texts of the QX 784 family's RAM and EEPROM logger records: what one
// record reply holds and how the TXT report and the CSV table write it.
//
// A record reply is the whole frame the link returns (4 header bytes, 38 data
// bytes, the checksum). Its data: bytes 3-4 the logger's record count, 5-8 the
// time stamp in seconds since 1992, 9-12 and 13-16 two totals in units of
// 10^-d1, 17-20 and 21-24 two singles, then the units (3, 5 and 3 bytes, NULs
// dropped) each followed by its decimals. Numbers are big-endian.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ostrel/loggers/temporary_file.h"
#include "platform/runtime/runtime.h"

namespace ostrel {

// The record count a reply carries: signed 16-bit in the RAM logger's
// replies, unsigned 16-bit (0 to 65535) in the EEPROM logger's.
int32_t f_Lng_Qx784RecordCount(const rt::Bytes& reply, bool eeprom);

// The replies of the records read, kept one after the other as the bytes a
// record's texts read (the 4 header bytes and the 38 data bytes) in a
// temporary file (see TemporaryFile): each reply's 42 bytes are written
// as it comes and read back one record at a time, so that a download holds
// no more in memory for many records than for a few.
class Qx784Replies {
 public:
  static constexpr size_t kReplyBytes = 42;
  explicit Qx784Replies(const std::string& folder) : file_(folder) {}
  // Raises when the bytes did not reach the file.
  void push_back(const rt::Bytes& reply);
  // The bytes kept of a reply: its first kReplyBytes, NULs after a short one.
  static rt::Bytes kept(const rt::Bytes& reply);
  size_t size() const { return file_.size() / kReplyBytes; }
  rt::Bytes operator[](size_t i) const { return file_.read(i * kReplyBytes, kReplyBytes); }

 private:
  TemporaryFile file_;
};

// The records of a RAM (indices 0 to 511) or EEPROM (0 to 65534) logger,
// read one request at a time before anything is written.
struct Qx784Reading {
  explicit Qx784Reading(const std::string& folder) : replies(folder) {}
  Qx784Replies replies;    // records 0, 1, ... as read
  int32_t count = 0;       // the count of the last reply
  bool cancelled = false;  // the user cancelled before a request
  // The EEPROM read of the next record would be the clear request: reading
  // stopped before it.
  bool stoppedAtClear = false;
  // When a reply's count fell below the count before it (the logger was
  // cleared at the converter while it was read), the highest count before.
  int32_t fellFrom = 0;
  // A count no logger holds (below 0: the RAM logger's replies carry a
  // signed count) that a reply carried: reading stopped at that reply.
  std::optional<int32_t> impossibleCount;
  // How many records to write: those read that the last count still holds,
  // or, when the count fell or was one no logger holds, every record read
  // before: the converter holds them no more, or its count cannot be trusted.
  int32_t records() const;
  // The count the records read were announced under: the highest.
  int32_t countRead() const { return std::max(count, fellFrom); }
};
// True when `reply` holds the record of the reply `kept` (as Qx784Replies
// keeps it), the count both carry aside: the same record, byte for byte.
bool f_Bol_Qx784SameRecord(const rt::Bytes& kept, const rt::Bytes& reply);

// Makes the replies' temporary file for `folder`, then reads through `read`
// until the index reaches the last count (the count may change from reply to
// reply), the count falls to the index read, or the table ends. `cancel` is
// asked before each request; `progress` (index, count so far) is called after
// each reply for the RAM logger, before each request for the EEPROM logger.
Qx784Reading f_Qx784ReadRecords(const std::string& folder, bool eeprom,
                                const std::function<rt::Bytes(int32_t)>& read,
                                const std::function<bool()>& cancel,
                                const std::function<void(int32_t, int32_t)>& progress);
// Reads on past the records read, as f_Qx784ReadRecords does, for records
// the logger logged since: from the first index not read to the count the
// replies now carry (`r.count`, which the caller may set from a reply of its
// own). No cancel is asked.
void f_Qx784ReadOn(Qx784Reading& r, bool eeprom, const std::function<rt::Bytes(int32_t)>& read,
                   const std::function<void(int32_t, int32_t)>& progress);

// One record as the files write it. `decimalPoint` (the TIDEMAP form) writes
// the values with a point whatever the PC's separator.
struct Qx784RecordTexts {
  std::string time;            // day first, the CSV separator between date and time
  std::string unit1;           // of the two totals
  std::string value1, value2;  // the totals, printed with "+" and "-" before the unit
  std::string unit3, value3;
  std::string unit4, value4;  // written only for converters with the batch function
};
Qx784RecordTexts f_Qx784RecordTexts(const rt::Bytes& reply, bool decimalPoint);

// The report's block of record `index` (from 0) of `count`: the record line,
// the time, a line of 30 characters per value (value 4 with `batch` only),
// a blank line, and an empty line.
std::string f_Str_Qx784ReportBlock(const Qx784RecordTexts& r, int32_t index, int32_t count,
                                   bool batch);

// The table's line of record `index` (from 0; the line counts from 1), CR LF
// ended, the fields joined by the CSV separator.
std::string f_Str_Qx784CsvLine(const Qx784RecordTexts& r, int32_t index, bool batch);

}  // namespace ostrel
