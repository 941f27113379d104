// The external data-logger module's reports: what the module's replies hold
// and the lines of the TXT and CSV files its downloads append.
//
// Generation 2 hands over finished record texts; its report is a header of
// the module's configuration, the records and a closing line. Generation 3
// hands over raw blocks: the configuration block, the record counts of its 32
// channels, each channel's configuration, blocks of up to 24 records of 10
// bytes and a table of 60 unit names, all big-endian; they are decoded here
// and written as a report (TXT) and a table (CSV).
//
// Every index that comes from the module is checked against its table, so a
// module that sends a unit index above 60 or a block of more than 24 records
// never makes a read past the end of a table or a reply.
// Texts are Windows-1252 bytes; lines end with CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/loggers/report_text.h"
#include "platform/runtime/runtime.h"

namespace ostrel {

// The header both generations start their report with: an empty line, the
// module's title between two rules of 45 "-", the download time, two empty
// lines.
std::string moduleReportHeader(const PcDateTime& now, int16_t language);

// ---- Generation 2 ------------------------------------------------------------------
struct Gen2Configuration {
  int32_t records = 0;
  int16_t channels = 0;
  std::string identity;  // the module's identify text
  int16_t address = 0;
  std::string commChannel;  // " RS-232 ", " RS-485 ", " BUS INTERNO " or ""
};
// The report's header: moduleReportHeader, the configuration's six lines and
// two empty lines.
std::string gen2ReportHeader(const PcDateTime& now, int16_t language, const Gen2Configuration& c);
// "Record  7 / 120 " with the language's word for record.
std::string gen2RecordLine(int32_t record, int32_t count);
// The line that closes a complete download, and an empty line.
std::string gen2ReportEnd();

// ---- Generation 3 ------------------------------------------------------------------
// The module's configuration block, decoded field by field (34 bytes).
struct ExtDorn3Config {
  int32_t Field1 = 0, Field2 = 0, Field3 = 0, Field4 = 0, Field5 = 0;
  float Field6 = 0, Field7 = 0;
  int16_t Field8 = 0, Field9 = 0;
  int16_t ChannelCountCode = 0;  // bits 0-1: 4, 8, 16 or 32 channels
  int16_t Field11 = 0;
  uint8_t Field12 = 0, Field13 = 0, Field14 = 0, Field15 = 0, Field16 = 0;
  std::string Field17;  // 3 characters
  uint8_t Field18 = 0, Field19 = 0;
  int32_t Field20 = 0;
};
// The configuration read at the start of the last generation-3 download.
extern ExtDorn3Config g_udtExtDorn3Config;

ExtDorn3Config decodeExtDorn3Config(const rt::Bytes& block);
// 4, 8, 16 or 32 by bits 0-1 of the code.
int gen3ChannelCount(int16_t channelCountCode);
// The 32 record counts of the 64-byte counts reply; missing bytes count 0.
std::array<int32_t, 32> decodeGen3RecordCounts(const rt::Bytes& counts);

// One channel's configuration (74 bytes), as its report lines show it.
struct Gen3Channel {
  int ch = 0;
  std::string deviceModel;   // 6 characters, e.g. "QX 742"
  std::string software;      // "1.05"
  std::string bus, address;  // decimal texts
  int16_t readMode = 0;      // 0 host, 1 RS232, 2 RS485, 3 analog input
  int16_t kind = 0;          // value kind, 0-15
  std::string readModeName;
};
Gen3Channel decodeGen3Channel(int ch, const rt::Bytes& config);

// The most records a block holds, and the number a block announces (byte 2).
constexpr int kGen3BlockRecords = 24;
int gen3BlockCount(const rt::Bytes& block);
// The k-th record (1-based) of a block: 10 bytes from byte 3 + 10 (k - 1);
// empty when the block is too short to hold it.
rt::Bytes gen3BlockRecord(const rt::Bytes& block, int k);

// The unit names: 60 from the module, entry 60 always empty.
constexpr int kGen3Units = 61;
using Gen3UnitTable = std::array<std::string, kGen3Units>;
Gen3UnitTable decodeGen3UnitTable(const rt::Bytes& table);

// One record's 10 bytes.
struct Gen3Record {
  int32_t stamp = 0;  // seconds since 1992-01-01 00:00:00
  rt::Bytes value;    // 4 bytes, high byte first
  int unit = 0;       // index into the unit table
  uint8_t decimals = 0;
  char timeLetter = 'd';
  std::string status;  // "OK", "Measure Error - ..."
  std::string sample;  // "OK" or "Sample Error"
};
Gen3Record decodeGen3Record(const rt::Bytes& record);

// The value text of a record by the channel's value kind: floats and scaled
// integers with `decimals` decimals, temperatures in their shortest form, the
// status flags of the channel's device model (kind 11), "Ostrel - Type Error"
// for the kinds above 11.
std::string f_Str_DecodeUvals(const std::string& deviceModel, int16_t kind, const rt::Bytes& value,
                              uint8_t decimals);
// The unit name of a record: nullopt when the index lies outside the table.
std::optional<std::string> gen3UnitName(const Gen3UnitTable& table, int unit);
// The unit text of a record by the channel's value kind and read mode.
std::string gen3UnitText(const Gen3Channel& c, const std::string& unit, char timeLetter);

// What one record line holds, decoded.
struct Gen3Line {
  int32_t record = 0, count = 0;  // its number in the channel, the channel's count
  std::string dateTime, status, value, unit, sample;
};
// The report's six lines per channel and two empty lines.
std::string gen3ChannelLines(const Gen3Channel& c);
// The report's six lines of a record.
std::string gen3TxtRecord(const Gen3Channel& c, const Gen3Line& l);
// The table's column line and its line of a record.
std::string gen3CsvColumns();
std::string gen3CsvRecord(const Gen3Channel& c, const Gen3Line& l);
// After a channel's records: the report's two empty lines, two rules of 53
// "-", two empty lines; the table's two empty lines.
std::string gen3TxtChannelEnd();
std::string gen3CsvChannelEnd();
// The closing line of a download and an empty line, for both files.
std::string gen3ReportEnd();

}  // namespace ostrel
