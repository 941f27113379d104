/*
 * Turns the external logger module's replies into report and table text. Small readers take bytes,
 * high-byte-first words and reversed four-byte floats at 1-based positions, reading zeros past a
 * reply's end, so short replies still decode. Generation-2 helpers only format labels and counts.
 * Generation-3 helpers decode the configuration, record counts, channel configuration, blocks,
 * unit table and 10-byte records. f_Str_DecodeUvals and gen3UnitText then turn a record into the
 * value and unit texts of the TXT and CSV lines.
 */
#include "ostrel/loggers/module_report.h"

#include "ostrel/link/converter_queries.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"
#include "vandrel/client/vandrel_client.h"

namespace ostrel {

// Defined here; no function in this file writes it.
ExtDorn3Config g_udtExtDorn3Config;

namespace {

std::string line(const std::string& text) {
  return text + kCrLf;
}

// Byte `position` (1-based) of a reply; 0 past its end.
unsigned byteOf(const rt::Bytes& b, size_t position) {
  return position <= b.size() ? rt::byteAt(b, position) : 0;
}
// Bytes 0x01 0x2C give 300; a missing second byte reads as 0, so a lone 0x01 gives 256.
int32_t wordOf(const rt::Bytes& b, size_t position) {
  return static_cast<int32_t>(byteOf(b, position) << 8 | byteOf(b, position + 1));
}
// `width` bytes from a 1-based position, zero-padded past the end.
rt::Bytes bytesOf(const rt::Bytes& b, size_t position, size_t width) {
  // Near the end substr returns fewer bytes and resize pads with NULs: width 4 at position 4 of a
  // 5-byte reply gives two bytes and two NULs.
  rt::Bytes out = position <= b.size() ? b.substr(position - 1, width) : rt::Bytes();
  out.resize(width, '\0');
  return out;
}
float floatOf(const rt::Bytes& b, size_t position) {
  // The module's high-byte-first float is reversed before StrToFloat.
  return vandrel::StrToFloat(f_Str_ReverseBytes(bytesOf(b, position, 4)));
}

// The status flag texts of value kind 11, by table and bit.
using FlagTable = std::array<const char*, 8>;
constexpr FlagTable kFlagsA = {"flag seconda scala attiva",
                               "portata < soglia totalizzazione",
                               "segno della misura",
                               "flag misura pronta/refresh displ.",
                               "flag blocco conteggio totalizz.",
                               "flag dosaggio in corso",
                               "flag calibrazione in corso",
                               "flag simulazione portata"};
constexpr FlagTable kFlagsB = {"flag eccitazione troppo veloce",
                               "flag allarme max",
                               "flag allarme min",
                               "flag overflow campo",
                               "flag overflow impulsi",
                               "saturazione ingressi",
                               "flag tubo vuoto",
                               "flag eccitazione interrotta"};
constexpr FlagTable kFlagsC = {"flag errore sensori RTD", "flag allarme max",
                               "flag allarme min",        "flag overflow campo",
                               "flag overflow impulsi",   "saturazione ingressi",
                               "flag tubo vuoto",         "flag eccitazione interrotta"};
constexpr FlagTable kFlagsD = {"flag allarme di max potenza t.", "flag allarme di min potenza t.",
                               "flag allarme di max delta t.",   "flag allarme di min delta t.",
                               "flag allarme di max T1",         "flag allarme di min T1",
                               "flag allarme di max T2",         "flag allarme di min T2"};

// Only QX 741, with two flag bytes, and QX 742, with three, have tables; flag byte t is byte t + 1
// of the raw value, 0 when missing.
std::string statusFlags(const std::string& model, const rt::Bytes& value) {
  std::vector<const FlagTable*> tables;
  if (model == "QX 741")
    tables = {&kFlagsA, &kFlagsB};
  else if (model == "QX 742")
    tables = {&kFlagsA, &kFlagsC, &kFlagsD};
  else
    return "Error Device Model";
  std::string joined;
  int set = 0;
  for (size_t t = 0; t < tables.size(); ++t) {
    const unsigned flags = byteOf(value, t + 1);
    for (int bit = 7; bit >= 0; --bit) {
      if (!(flags >> bit & 1)) continue;
      if (set++) joined += "-";
      joined += (*tables[t])[bit];
    }
  }
  // Flags are listed bit 7 down to 0, joined by "-", and two or more get their count in front: a
  // QX 741 first byte 0x81 gives "(2)flag simulazione portata-flag seconda scala attiva". No flags
  // give an empty text.
  return set >= 2 ? "(" + std::to_string(set) + ")" + joined : joined;
}

// Each of these three tables is indexed by a two-bit field, so every index stays within its four
// entries.
constexpr const char* kReadModes[] = {"host", "RS232", "RS485", "analog input"};
constexpr char kTimeLetters[] = {'d', 'h', 'm', 's'};
constexpr const char* kRecordStatus[] = {"OK", "Measure Error - Comunication Error",
                                         "Measure Error - Line Interrupted",
                                         "Measure Error - Not Supported"};
// Unit prefixes of value kinds 2 to 10.
constexpr const char* kUnitPrefixes[] = {"T+", "P+",       "T-",        "P-",       "E+",
                                         "E-", "DELTA T ", "Temp. T1 ", "Temp. T2 "};

}  // namespace

std::string moduleReportHeader(const PcDateTime& now, int16_t language) {
  const std::string rule(45, '-');
  return line("") + line(rule) + line(g_strLabels[100]) + line(rule) +
         line("**** " + g_strLabels[20] + headerDateTime(now, language) + " **** ") + line("") +
         line("");
}

// ---- Generation 2 ------------------------------------------------------------------

std::string gen2ReportHeader(const PcDateTime& now, int16_t language, const Gen2Configuration& c) {
  // Labels 101 to 106 head the record count, channel count, model and version, identity, address
  // and channel lines.
  return moduleReportHeader(now, language) + line(g_strLabels[101] + std::to_string(c.records)) +
         line(g_strLabels[102] + std::to_string(c.channels)) +
         line(g_strLabels[103] + g_strModel + " " + g_strVersion) +
         line(g_strLabels[104] + c.identity) + line(g_strLabels[105] + std::to_string(c.address)) +
         line(g_strLabels[106] + c.commChannel) + line("") + line("");
}

std::string gen2RecordLine(int32_t record, int32_t count) {
  return line(g_strLabels[21] + " " + std::to_string(record) + " /" + " " + std::to_string(count) +
              " ");
}

std::string gen2ReportEnd() {
  return line(g_strLabels[25]) + line("");
}

// ---- Generation 3 ------------------------------------------------------------------

ExtDorn3Config decodeExtDorn3Config(const rt::Bytes& b) {
  // Five words at 1-10, floats at 11 and 15, single bytes 19-27, three text bytes 28-30, bytes
  // 31-32 and a word at 33-34; bytes missing from a short block read as 0.
  ExtDorn3Config c;
  c.Field1 = wordOf(b, 1);
  c.Field2 = wordOf(b, 3);
  c.Field3 = wordOf(b, 5);
  c.Field4 = wordOf(b, 7);
  c.Field5 = wordOf(b, 9);
  c.Field6 = floatOf(b, 11);
  c.Field7 = floatOf(b, 15);
  c.Field8 = static_cast<int16_t>(byteOf(b, 19));
  c.Field9 = static_cast<int16_t>(byteOf(b, 20));
  c.ChannelCountCode = static_cast<int16_t>(byteOf(b, 21));
  c.Field11 = static_cast<int16_t>(byteOf(b, 22));
  c.Field12 = static_cast<uint8_t>(byteOf(b, 23));
  c.Field13 = static_cast<uint8_t>(byteOf(b, 24));
  c.Field14 = static_cast<uint8_t>(byteOf(b, 25));
  c.Field15 = static_cast<uint8_t>(byteOf(b, 26));
  c.Field16 = static_cast<uint8_t>(byteOf(b, 27));
  c.Field17 = bytesOf(b, 28, 3);
  c.Field18 = static_cast<uint8_t>(byteOf(b, 31));
  c.Field19 = static_cast<uint8_t>(byteOf(b, 32));
  c.Field20 = wordOf(b, 33);
  return c;
}

int gen3ChannelCount(int16_t channelCountCode) {
  // Only bits 0-1 count: code 2 gives 4 << 2 = 16, code 7 gives 32.
  return 4 << (channelCountCode & 3);
}

std::array<int32_t, 32> decodeGen3RecordCounts(const rt::Bytes& counts) {
  std::array<int32_t, 32> n{};
  // Channel c reads bytes 2c + 1 and 2c + 2, so channel 31 uses bytes 63-64.
  for (size_t c = 0; c < n.size(); ++c) n[c] = wordOf(counts, 2 * c + 1);
  return n;
}

Gen3Channel decodeGen3Channel(int ch, const rt::Bytes& config) {
  Gen3Channel c;
  c.ch = ch;
  c.deviceModel = f_Str_RemoveNull(bytesOf(config, 1, 6));
  c.software =
      versionText(static_cast<int>(byteOf(config, 7)), static_cast<int>(byteOf(config, 8)));
  c.bus = std::to_string(byteOf(config, 9));
  c.address = std::to_string(byteOf(config, 10));
  // The word at 11-12 packs the read mode in bits 0-1 and the kind in bits 11-14: 0x5802 gives
  // read mode 2 (RS485) and kind 11.
  const int32_t word = wordOf(config, 11);
  c.readMode = static_cast<int16_t>(word & 3);
  c.kind = static_cast<int16_t>(word >> 11 & 15);
  c.readModeName = kReadModes[c.readMode];
  return c;
}

int gen3BlockCount(const rt::Bytes& block) {
  return static_cast<int>(byteOf(block, 2));
}

rt::Bytes gen3BlockRecord(const rt::Bytes& block, int k) {
  const size_t from = 3 + 10 * static_cast<size_t>(k - 1);
  // Record k = 1 covers bytes 3-12 and k = 24 bytes 233-242; a block too short gives an empty
  // record, not a partial one.
  if (k < 1 || from + 9 > block.size()) return {};
  return block.substr(from - 1, 10);
}

Gen3UnitTable decodeGen3UnitTable(const rt::Bytes& table) {
  Gen3UnitTable units;
  // Entries 0 to 59 come from four bytes at 4u + 1; a double quote becomes the degree sign and
  // NULs are dropped.
  for (size_t u = 0; u + 1 < units.size(); ++u)
    for (char c : bytesOf(table, 4 * u + 1, 4))
      if (c == '"')
        units[u].push_back(kDegreeSign);
      else if (c != '\0')
        units[u].push_back(c);
  return units;
}

Gen3Record decodeGen3Record(const rt::Bytes& record) {
  Gen3Record r;
  // The timestamp's high-byte-first bytes are reversed for StrToLong.
  r.stamp = vandrel::StrToLong(f_Str_ReverseBytes(bytesOf(record, 1, 4)));
  r.value = bytesOf(record, 5, 4);
  r.unit = static_cast<int>(byteOf(record, 9));
  const unsigned status = byteOf(record, 10);
  // Decimals sit in bits 0-2, the time letter in 3-4, the record status in 5-6 and a sample error
  // in bit 7: 0x2A gives 2 decimals, 'h' and the communication error status.
  r.decimals = static_cast<uint8_t>(status & 7);
  r.timeLetter = kTimeLetters[status >> 3 & 3];
  r.status = kRecordStatus[status >> 5 & 3];
  r.sample = status & 0x80 ? "Sample Error" : "OK";
  return r;
}

std::string f_Str_DecodeUvals(const std::string& deviceModel, int16_t kind, const rt::Bytes& value,
                              uint8_t decimals) {
  // Only the numeric kinds use the reversed bytes; kind 11 reads its flags from the value as
  // stored. Temperatures ignore `decimals`.
  const rt::Bytes reversed = f_Str_ReverseBytes(bytesOf(value, 1, 4));
  if (kind == 0 || kind == 1) return roundedText(vandrel::StrToFloat(reversed), decimals);
  if (kind >= 2 && kind <= 7) return totalText(vandrel::StrToLong(reversed), decimals);
  if (kind >= 8 && kind <= 10) return temperatureText(vandrel::StrToFloat(reversed));
  if (kind == 11) return statusFlags(deviceModel, value);
  return "Ostrel - Type Error";
}

std::optional<std::string> gen3UnitName(const Gen3UnitTable& table, int unit) {
  // Index 60 is in range and yields its empty entry, not nullopt.
  if (unit < 0 || unit >= static_cast<int>(table.size())) return std::nullopt;
  return table[static_cast<size_t>(unit)];
}

std::string gen3UnitText(const Gen3Channel& c, const std::string& unit, char timeLetter) {
  // A rate gets "/" and the time letter, so m3 with 'h' gives m3/h, except for analog input reads;
  // kind 2 puts T+ before the unit.
  if (c.kind == 0) return c.readMode == 3 ? unit : unit + "/" + timeLetter;
  if (c.kind == 1) return unit;
  if (c.kind >= 2 && c.kind <= 10) return kUnitPrefixes[c.kind - 2] + unit;
  if (c.kind == 11) return {};
  return "Error Unit";
}

std::string gen3ChannelLines(const Gen3Channel& c) {
  return line("Channel Number: " + std::to_string(c.ch)) + line("Read Mode: " + c.readModeName) +
         line("Device Name: " + c.deviceModel) + line("Software Version: " + c.software) +
         line("Channel Bus: " + c.bus) + line("Channel Address: " + c.address) + line("") +
         line("");
}

std::string gen3TxtRecord(const Gen3Channel& c, const Gen3Line& l) {
  // Twelve spaces separate the count from the date and time; value and unit stand three spaces
  // apart.
  return line("Channel Number: " + std::to_string(c.ch)) +
         line("Record: " + std::to_string(l.record) + "/" + std::to_string(l.count) +
              std::string(12, ' ') + l.dateTime) +
         line("Record Status: " + l.status) + line(l.value + "   " + l.unit) +
         line("Sample Status: " + l.sample) + line("");
}

std::string gen3CsvColumns() {
  // The thirteen columns follow the order of the fields gen3CsvRecord joins.
  return line(
      "Channel,Read Mode,Device Model,Soft Vers.,Bus,Address,Rec Status,Rec Num,Date,Time,Value,"
      "Unit,Sample Status");
}

std::string gen3CsvRecord(const Gen3Channel& c, const Gen3Line& l) {
  // Only the device model and the unit pass through csvField.
  const auto [date, clock] = csvDateAndTime(l.dateTime, 8);
  return line(csvJoin({std::to_string(c.ch), c.readModeName, csvField(c.deviceModel), c.software,
                       c.bus, c.address, l.status, std::to_string(l.record), date, clock, l.value,
                       csvField(l.unit), l.sample}));
}

std::string gen3TxtChannelEnd() {
  const std::string rule(53, '-');
  return line("") + line("") + line(rule) + line(rule) + line("") + line("");
}

std::string gen3CsvChannelEnd() {
  return line("") + line("");
}

std::string gen3ReportEnd() {
  // Label 130 closes a generation-3 download, while gen2ReportEnd uses label 25.
  return line(g_strLabels[130]) + line("");
}

}  // namespace ostrel
