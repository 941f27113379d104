// The internal data logger: up to 32 records of time stamp and totals, read
// one request each (command 2), into a report text and a CSV text.
#include "ostrel/loggers/download_support.h"
#include "ostrel/loggers/logger_downloads.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"

namespace ostrel {

using namespace logger_detail;

namespace {

// The routine's own name: guardDownload gets it, and the batch error's text begins with it.
constexpr const char* kName = "f_Str_DownDataLoggerInt";
constexpr int kCommand = 2;
// The record index that turns a command-2 request into the clear request; it lies past records 0
// to 31, so no record read carries it.
constexpr int kClearIndex = 0xAA;

// None stands for every model not named in groupOf; for it the download sends nothing after the
// model questions and returns an empty report.
enum class Group { None, Volume, FlowOrInput, Energy };
enum class Layout { Volume, Flow, Input, Energy };

// The group by the model: QX 731 and ZQ 731 are asked anew (the two answers
// are compared with one name each), the others are the stored model.
Group groupOf(SerialControl& comm) {
  std::string first = f_Str_Model(comm);
  std::string second = f_Str_Model(comm);
  if (first.substr(0, 6) == "QX 731" || second.substr(0, 6) == "ZQ 731") return Group::Volume;
  // These two tests use the stored g_strModel, not the answers just asked, so a stale g_strModel
  // picks the group.
  if (g_strModel == "QX 513" || g_strModel == "QX 741") return Group::FlowOrInput;
  if (g_strModel == "QX 742") return Group::Energy;
  return Group::None;
}

// The shortest reply of the group's records: a shorter one is broken.
size_t shortestReply(Group group) {
  // For the flow and input group the flow record's 33 bytes are the floor: a 40-byte reply passes
  // it, and layoutOf then leaves that record out.
  switch (group) {
    case Group::Volume:
      return 23;
    case Group::Energy:
      return 65;
    default:
      return kFlowRecordReply;
  }
}

// The layout of one reply, or nullopt for a record left out: of the flow and
// input group's replies only the two record lengths carry a record.
std::optional<Layout> layoutOf(Group group, const rt::Bytes& reply) {
  switch (group) {
    case Group::Volume:
      return Layout::Volume;
    case Group::Energy:
      return Layout::Energy;
    default:
      // The flow and input records share one group, so each reply's exact length picks its layout;
      // a 34-byte or 50-byte reply matches neither, and take returns false for it.
      if (reply.size() == kFlowRecordReply) return Layout::Flow;
      if (reply.size() == kInputRecordReply) return Layout::Input;
      return std::nullopt;
  }
}

// Reads one record reply at fixed byte offsets. It keeps a reference to the reply, so it is made
// and used within a single take call.
class RecordWriter {
 public:
  RecordWriter(const rt::Bytes& reply, bool decimalPoint) : r_(reply), point_(decimalPoint) {}

  // Byte 5 is the record index from 0 and byte 6 the logger's count, so index 0 of a 3-record
  // logger reads "Record 1/3".
  int number() const { return rt::byteAt(r_, 5) + 1; }
  int count() const { return rt::byteAt(r_, 6); }

  // The report block and the CSV line (empty for the layouts without one).
  std::pair<std::string, std::string> write(Layout layout) {
    std::string report =
        line("Record " + std::to_string(number()) + "/" + std::to_string(count()) + " ");
    report += line("Time: " + time() + " ");
    if (layout == Layout::Volume) {
      std::string unit = r_.substr(18, 3);  // as it comes; NULs go with the report's
      int dv = rt::byteAt(r_, 22);
      report +=
          line("Positive volume (" + unit + "):" + value(totalText(longAt(r_, 11), dv)) + " ");
      // This line has no trailing space, and the volume layout returns no CSV line, so its CSV
      // text holds only the header.
      report += line("Negative volume (" + unit + "):" + value(totalText(longAt(r_, 15), dv)));
      return {report + line(" "), ""};
    }
    // From here on the offsets are those of the flow, input and energy replies: volume unit at 23,
    // volume decimals at 26, flow unit at 27 and flow decimals at 32.
    std::string vu = textAt(r_, 23, 3), fu = textAt(r_, 27, 5);
    int dv = rt::byteAt(r_, 26);
    std::string p = value(totalText(longAt(r_, 11), dv));
    std::string n = value(totalText(longAt(r_, 15), dv));
    std::string f = value(roundedText(floatAt(r_, 19), rt::byteAt(r_, 32)));
    report += line(paddedLine("+" + vu, p)) + line(paddedLine("-" + vu, n));
    // Energy records leave the flow line to energy(), which places it between the energy totals
    // and the power, and they give no CSV line.
    if (layout == Layout::Energy) return {report + energy(fu, f), ""};
    report += line(paddedLine(fu, f));
    const auto [date, clock] = csvDateAndTime(time(), 5);
    // Eleven fields, with "+" and "-" as fields of their own before each unit; an input record
    // adds four more.
    std::vector<std::string> csv = {std::to_string(number()),
                                    date,
                                    clock,
                                    "+",
                                    csvField(vu),
                                    p,
                                    "-",
                                    csvField(vu),
                                    n,
                                    csvField(fu),
                                    f};
    if (layout == Layout::Input) {
      std::string u1 = textAt(r_, 41, 3), u2 = textAt(r_, 45, 3);
      std::string v1 = value(roundedText(floatAt(r_, 33), rt::byteAt(r_, 44)));
      std::string v2 = value(roundedText(floatAt(r_, 37), rt::byteAt(r_, 48)));
      report += line(paddedLine("I1 " + u1, v1)) + line(paddedLine("I2 " + u2, v2));
      csv.insert(csv.end(), {"I1 " + csvField(u1), v1, "I2 " + csvField(u2), v2});
    }
    return {report + line(" "), line(csvJoin(csv))};
  }

 private:
  static std::string line(const std::string& text) { return text + kCrLf; }

  std::string time() const {
    // Byte 7 holds the time stamp in minutes, turned into the report's date and time text.
    return f_Str_MinutesToDateTime(std::to_string(longAt(r_, 7)), 1, false);
  }

  std::string value(std::string text) const {
    // With the flag set, the PC's comma is swapped for a point, so "1234,567" becomes "1234.567".
    if (point_) s_CommaToPoint(text);
    return text;
  }

  std::string energy(const std::string& fu, const std::string& f) const {
    std::string eu = textAt(r_, 57, 3), pu = textAt(r_, 61, 2), tu = textAt(r_, 64, 1);
    int de = rt::byteAt(r_, 60);
    // The temperature unit is the single byte at 64, written after a space and the degree sign.
    std::string degrees = std::string(" ") + kDegreeSign + tu;
    std::string b;
    b += line(paddedLine("+" + eu, value(totalText(longAt(r_, 33), de))));
    b += line(paddedLine("-" + eu, value(totalText(longAt(r_, 37), de))));
    b += line(paddedLine(fu, f));
    b += line(paddedLine(pu, value(roundedText(floatAt(r_, 41), rt::byteAt(r_, 63)))));
    b += line(paddedLine("DELTA T", value(temperatureText(floatAt(r_, 45))) + degrees));
    b += line(paddedLine("TEMP.T1", value(temperatureText(floatAt(r_, 49))) + degrees));
    b += line(paddedLine("TEMP.T2", value(temperatureText(floatAt(r_, 53))) + degrees));
    return b + line(" ");
  }

  const rt::Bytes& r_;
  bool point_;
};

}  // namespace

std::string f_Str_DownDataLoggerInt(SerialControl& comm, bool decimalPoint, bool clear,
                                    std::string& csvText, LoggerRecordCount* counted) {
  return guardDownload(kName, [&]() -> std::string {
    // Cleared first so that no earlier text survives, even when a later step raises.
    csvText.clear();
    std::string first = f_Str_Model(comm);
    std::string second = f_Str_Model(comm);
    // The batch check comes before any record request and holds for the clear call as well.
    if ((first.substr(0, 6) == "QX 731" || second.substr(0, 6) == "ZQ 731") &&
        f_Bol_BatchActive(comm))
      rt::raise(rt::kBatchError,
                std::string(kName) + " method, batch function active - Data Logger inhibit ! ");
    PcDateTime now = pcNow();
    std::string report = reportHeader(now, f_Int_GetLanguage(comm), 4);
    // The CSV text starts as a copy of the report header.
    csvText = report;

    Group group = groupOf(comm);
    // A download that read records but now finds no group means the model answers differently, so
    // no clear goes out.
    if (clear && group == Group::None && counted && !counted->look.read.empty())
      rt::raise(rt::kCommError, "the converter answers another model before the clear");
    if (group == Group::None) return {};
    if (clear) {
      if (!counted) rt::raise(rt::kArgError, "no download to compare before the clear");
      clearIfUnchanged(
          comm, counted->look,
          [&](const rt::Bytes& read) {
            // Each record asked again must be at least as long as the group's shortest reply.
            return recordAgain(comm, kCommand, read, shortestReply(group));
          },
          request(kCommand, {kClearIndex}));
      return {};
    }
    // Filled here and copied into *counted only after readRecords has returned.
    LoggerRecordCount count;
    std::optional<Layout> lastLayout;
    const auto take = [&](const rt::Bytes& reply) {
      std::optional<Layout> layout = layoutOf(group, reply);
      if (!layout) return false;
      auto [block, csvLine] = RecordWriter(reply, decimalPoint).write(*layout);
      report += block;
      csvText += csvLine;
      lastLayout = layout;
      return true;
    };
    // When readRecords returns true, the closing label and two blank lines follow; the CSV gets
    // them only when the last record written was an input record.
    if (readRecords(comm, kCommand, kInternalLoggerRecords, shortestReply(group), count, take)) {
      const std::string lines = g_strLabels[25] + " " + kCrLf + " " + kCrLf;
      report += lines;
      if (lastLayout == Layout::Input) csvText += lines;
    }
    if (counted) *counted = count;
    // NULs are removed from the CSV text only for the flow and input group; the report always
    // loses them, the volume unit's included.
    if (group == Group::FlowOrInput) csvText = f_Str_RemoveNull(csvText);
    return f_Str_RemoveNull(report);
  });
}

bool f_Bol_DataLoggerCsvHoldsRecords(const std::string& model) {
  // Exact matches only: a longer name that begins with "QX 731" counts as holding records.
  return model != "QX 731" && model != "ZQ 731" && model != "QX 742";
}

}  // namespace ostrel
