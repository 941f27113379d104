#include "ostrel/loggers/qx784_report.h"

#include <filesystem>

#include "ostrel/loggers/logger_test_support.h"
#include "ostrel/loggers/qx784_test_records.h"
#include "simulator/sim_fixture.h"

using namespace ostrel;
using namespace ostrel::qx784test;

// The report and the table of three records as the download writes them,
// for each language's header, with and without the batch function's value,
// with the PC's decimal comma and in the TIDEMAP form.
TEST(Qx784Report, GoldenReportAndTable) {
  g_strModel = "QX 784";
  g_strVersion = " Ver. 3.20";
  g_strSerialNumber = "12345";
  g_strCsvSeparator = ";";
  setDecimalSeparator(",");
  const PcDateTime now{2004, 3, 5, 10, 22, 33};
  for (int language : {0, 1})
    for (bool batch : {false, true})
      for (bool point : {false, true}) {
        const std::string name = "qx784_lang" + std::to_string(language) + (batch ? "_batch" : "") +
                                 (point ? "_point" : "_comma");
        SCOPED_TRACE(name);
        s_LoadLanguage(static_cast<int16_t>(language));
        std::string txt = reportHeader(now, static_cast<int16_t>(language), 4) + kCrLf + kCrLf;
        std::string csv;
        const auto records = threeRecords();
        for (int32_t i = 0; i < 3; ++i) {
          const Qx784RecordTexts r = f_Qx784RecordTexts(replyOfRecord(records[i], 3), point);
          txt += f_Str_Qx784ReportBlock(r, i, 3, batch);
          csv += f_Str_Qx784CsvLine(r, i, batch);
        }
        txt += g_strLabels[124] + " " + kCrLf + " " + kCrLf + kCrLf;
        expectGolden(name + ".txt", txt);
        expectGolden(name + ".csv", csv);
      }
  s_LoadLanguage(0);
  setDecimalSeparator(std::nullopt);
}

TEST(Qx784Report, RecordCountByLogger) {
  const struct {
    int high, low;
    int32_t ram, eeprom;
  } cases[] = {{0x00, 0x00, 0, 0},
               {0x02, 0x58, 600, 600},
               {0x7F, 0xFF, 32767, 32767},
               {0x80, 0x00, -32768, 32768},
               {0xFF, 0xFF, -1, 65535}};
  for (const auto& c : cases) {
    rt::Bytes reply(43, '\0');
    reply[6] = static_cast<char>(c.high);
    reply[7] = static_cast<char>(c.low);
    EXPECT_EQ(f_Lng_Qx784RecordCount(reply, false), c.ram);
    EXPECT_EQ(f_Lng_Qx784RecordCount(reply, true), c.eeprom);
  }
}

class Qx784ReportReading : public sim::SimFixture {};

// How far the reading goes by the counts the replies carry: to the last
// count, which may change between replies; never past the table; never the
// EEPROM record whose read is the clear request; nothing after a cancel.
// Each record's reply comes back as it was read, from a file made in the
// folder that leaves no name there.
TEST_F(Qx784ReportReading, StopsAtTheCountOrTheTable) {
  g_strModel = "QX 784";
  const struct {
    const char* what;
    bool eeprom;
    std::function<int32_t(int32_t)> countAt;  // the count in the reply to index i
    int cancelAt;                             // -1: never
    size_t requests, read;
    int32_t records;
    bool stoppedAtClear;
  } cases[] = {
      {"three", false, [](int32_t) { return 3; }, -1, 3, 3, 3, false},
      {"count grows", false, [](int32_t i) { return i == 0 ? 2 : 4; }, -1, 4, 4, 4, false},
      {"count shrinks", false, [](int32_t i) { return i < 2 ? 5 : 2; }, -1, 3, 2, 2, false},
      {"empty", false, [](int32_t) { return 0; }, -1, 1, 0, 0, false},
      {"RAM count of 600", false, [](int32_t) { return 600; }, -1, 512, 512, 512, false},
      {"RAM count negative", false, [](int32_t) { return 0x8001; }, -1, 1, 0, 0, false},
      {"EEPROM of 65535", true, [](int32_t) { return 65535; }, -1, 43690, 43690, 43690, true},
      {"EEPROM of 40000", true, [](int32_t) { return 40000; }, -1, 40000, 40000, 40000, false},
      {"cancel first", false, [](int32_t) { return 3; }, 0, 0, 0, 0, false},
      {"cancel at 2", true, [](int32_t) { return 3; }, 2, 2, 2, 2, false},
  };
  const std::string in = folder().string() + "/";
  const auto inFolder = [&] {
    return std::distance(std::filesystem::directory_iterator(folder()),
                         std::filesystem::directory_iterator());
  };
  const auto before = inFolder();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Record i is stamped i seconds after the epoch of the stamps.
    const auto replyTo = [&](int32_t i) {
      sim::Qx784Record record;
      record.seconds = i;
      return replyOfRecord(record, c.countAt(i));
    };
    size_t requests = 0;
    std::vector<int32_t> progressed;
    {
      const Qx784Reading r = f_Qx784ReadRecords(
          in, c.eeprom,
          [&](int32_t i) {
            ++requests;
            return replyTo(i);
          },
          [&] { return static_cast<int>(requests) == c.cancelAt; },
          [&](int32_t i, int32_t) { progressed.push_back(i); });
      EXPECT_EQ(requests, c.requests);
      EXPECT_EQ(r.replies.size(), c.read);
      EXPECT_EQ(r.records(), c.records);
      EXPECT_EQ(r.stoppedAtClear, c.stoppedAtClear);
      EXPECT_EQ(r.cancelled, c.cancelAt >= 0);
      // RAM: after each record read; EEPROM: before each request.
      EXPECT_EQ(progressed.size(), c.eeprom ? c.requests + (c.stoppedAtClear ? 1 : 0) : c.read);
      for (size_t i = 0; i < r.replies.size(); ++i)
        ASSERT_EQ(r.replies[i], replyTo(static_cast<int32_t>(i)).substr(0, 42)) << i;
      // The replies wait in a file that has no name in the folder.
      EXPECT_EQ(inFolder(), before);
    }
    EXPECT_EQ(inFolder(), before);
  }
}
