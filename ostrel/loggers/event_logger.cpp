// The event logger: up to 64 records of time stamp and alarm word (command
// 11), each turned into the alarm texts of the loaded language.
#include <algorithm>

#include "ostrel/loggers/download_support.h"
#include "ostrel/loggers/logger_downloads.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"

namespace ostrel {

using namespace logger_detail;

namespace {

// The name guardDownload puts in its error texts, as in "f_Str_DownloadEventLoggerInt method,
// comunication error ! ".
constexpr const char* kName = "f_Str_DownloadEventLoggerInt";
constexpr int kCommand = 11;
// Sent as the one data byte in place of a record index, it makes the clear request.
constexpr int kClearIndex = 0xAA;
// Alarm words that print text 101 as a whole instead of one line per bit.
constexpr int32_t kStartupWords[] = {0x300FF, 0x3FFFF};

std::string line(const std::string& text) {
  return text + kCrLf;
}

// A zero word gives text 100 and a start-up word text 101; any other gives one line for each mask
// entry sharing a bit with the word, highest index first, and possibly none.
std::string alarmLines(int32_t word) {
  if (word == 0) return line(g_strAlarmText[100]);
  for (int32_t startup : kStartupWords)
    if (word == startup) return line(g_strAlarmText[101]);
  std::string lines;
  // The clamp keeps the loop inside the mask table when the bit count exceeds it (the tests set
  // 100); a negative count gives no lines.
  int bits = std::clamp<int>(g_intAlarmBitCount, 0, static_cast<int>(g_lngAlarmBitMask.size()));
  for (int k = bits - 1; k >= 0; --k)
    if (g_lngAlarmBitMask[k] & word) lines += line(g_strAlarmText[k]);
  return lines;
}

}  // namespace

std::string f_Str_DownloadEventLoggerInt(SerialControl& comm, bool clear,
                                         LoggerRecordCount* counted) {
  return guardDownload(kName, [&]() -> std::string {
    if (clear) {
      // The clear compares against an earlier download's look, so it needs the count that download
      // filled; the clear path returns an empty report.
      if (!counted) rt::raise(rt::kArgError, "no download to compare before the clear");
      clearIfUnchanged(
          comm, counted->look,
          [&](const rt::Bytes& read) { return recordAgain(comm, kCommand, read, 15); },
          request(kCommand, {kClearIndex}));
      return {};
    }
    std::string model = f_Str_Model(comm);
    float version = f_Sng_Version(comm);
    // Only the QX 784 family from version 3.5 sends stamps in seconds; every other converter sends
    // minutes.
    bool secondStamps = isQx784Family(model) && version >= 3.5f;
    PcDateTime now = pcNow();
    std::string report = reportHeader(now, f_Int_GetLanguage(comm), 4);

    LoggerRecordCount count;
    const auto take = [&](const rt::Bytes& reply) {
      // The 15-byte minimum passed to readRecords covers the alarm word, which ends at 0-based
      // byte 14.
      int32_t stamp = longAt(reply, 7);
      std::string time = secondStamps ? f_Str_SecondsToDateTime(stamp)
                                      : f_Str_MinutesToDateTime(std::to_string(stamp), 1, false);
      // Byte 5 is the 0-based record index, shown 1-based, over the count in byte 6: "Record
      // 64/64".
      report += line("Record " + std::to_string(rt::byteAt(reply, 5) + 1) + "/" +
                     std::to_string(rt::byteAt(reply, 6)) + " ");
      report += line("Time: " + time + " ");
      report += alarmLines(longAt(reply, 11));
      report += line(" ") + line(" ");
      return true;
    };
    // The closing line is written only when the last counted record was reached.
    if (readRecords(comm, kCommand, kEventLoggerRecords, 15, count, take))
      report += line(g_strLabels[26] + " ") + line(" ");
    // Copied out only when no error was raised, after every record was read.
    if (counted) *counted = count;
    return report;
  });
}

}  // namespace ostrel
