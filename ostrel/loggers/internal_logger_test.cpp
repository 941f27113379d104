#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/loggers/logger_test_support.h"

using namespace ostrel;
using sim::InternalLayout;
using sim::InternalRecord;

namespace {

class InternalLogger : public LoggerTest {
 protected:
  std::string download(bool decimalPoint = false) {
    return f_Str_DownDataLoggerInt(port, decimalPoint, false, csv);
  }
  std::string csv;
};

InternalRecord record(InternalLayout layout, int32_t minutes, int32_t positive, int32_t negative) {
  InternalRecord r;
  r.layout = layout;
  r.minutes = minutes;
  r.positive = positive;
  r.negative = negative;
  return r;
}

int occurrences(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(InternalLogger, VolumeRecordWithClosingLinesAndHeaderOnlyCsv) {
  InternalRecord r = record(InternalLayout::Volume, 6024005, 1234567, -5);
  r.volumeUnit = "m3";  // sent as "m3" and a NUL
  start(model("QX 731", 1), {{r}});
  std::string report = download();
  expectGolden("internal_volume_one.txt", report);
  EXPECT_EQ(report.find('\0'), std::string::npos);
  EXPECT_EQ(csv, report.substr(0, csv.size()));
  EXPECT_EQ(occurrences(csv, "\r\n"), 12);
  // Two model questions, the batch question, the language, the group, one record.
  EXPECT_EQ(requestsSeen(),
            (std::vector<std::string>{kIdentify, kIdentify, kIdentify, kIdentify, kIdentify,
                                      kLanguageRead, kIdentify, kIdentify,
                                      frame({0x00, 0xAA, 0x02, 0x01, 0x00})}));
}

TEST_F(InternalLogger, FlowRecordsInReportAndCsv) {
  InternalRecord a = record(InternalLayout::Flow, 6024005, 1234567, 0);
  a.flow = 0.125f;  // a tie: to the even digit
  InternalRecord b = record(InternalLayout::Flow, 6024065, -250, -1);
  b.volumeUnit = "l";
  b.flowUnit = "l/s";
  b.flow = -12.345f;
  b.flowDecimals = 0;
  InternalRecord c = record(InternalLayout::Flow, 6024125, 1234, 0);
  c.volumeDecimals = 0;
  c.flowDecimals = 3;
  c.flow = 1.5f;
  start(model("QX 513", 3), {{a, b, c}});
  expectGolden("internal_flow_three.txt", download());
  expectGolden("internal_flow_three.csv", csv);
  EXPECT_EQ(converter().count(2), 3);
}

TEST_F(InternalLogger, InputRecordPutsTheClosingLinesInTheCsvToo) {
  InternalRecord r = record(InternalLayout::Input, 2189520, 98765, 4321);
  r.flow = 3.25f;
  r.i1 = 12.5f;
  r.i2 = -0.75f;
  r.i2Decimals = 3;
  start(model("QX 741", 1), {{r}});
  expectGolden("internal_input_one.txt", download());
  expectGolden("internal_input_one.csv", csv);
}

TEST_F(InternalLogger, EnergyRecordWithTemperatures) {
  InternalRecord r = record(InternalLayout::Energy, 6024005, 1234567, 0);
  r.flow = 2.5f;
  r.energyPositive = 123456;
  r.energyNegative = -10;
  r.power = 12.34f;
  r.deltaT = 1.5f;
  r.t1 = 21.456f;
  r.t2 = 20.004f;
  start(model("QX 742", 1), {{r}});
  std::string report = download();
  expectGolden("internal_energy_one.txt", report);
  EXPECT_NE(report.find("TEMP.T1               21.46 \xB0"
                        "C\r\n"),
            std::string::npos);
  EXPECT_EQ(occurrences(csv, "\r\n"), 12);
}

TEST_F(InternalLogger, Qx741TakesEachRecordsOwnLayoutAndLeavesOthersOut) {
  InternalRecord flow = record(InternalLayout::Flow, 6024005, 1000, 0);
  InternalRecord input = record(InternalLayout::Input, 6024065, 2000, 0);
  InternalRecord odd = record(InternalLayout::Input, 6024125, 3000, 0);
  odd.dataLength = 35;  // a 40-byte reply
  InternalRecord last = record(InternalLayout::Flow, 6024185, 4000, 0);
  start(model("QX 741", 4), {{flow, input, odd, last}});
  LoggerRecordCount counted;
  expectGolden("internal_mixed.txt", f_Str_DownDataLoggerInt(port, false, false, csv, &counted));
  expectGolden("internal_mixed.csv", csv);
  EXPECT_EQ(converter().count(2), 4);
  // The record left out is named, with its reply's length.
  EXPECT_EQ(counted.read, 3);
  EXPECT_EQ(counted.announced, 4);
  ASSERT_EQ(counted.leftOut.size(), 1u);
  EXPECT_EQ(counted.leftOut[0].number, 3);
  EXPECT_EQ(counted.leftOut[0].replyLength, 40u);
}

// A count of 0 at the first record: no record is written and nothing more
// is asked; the logger is empty. A count above 32: all 32 records are read,
// without closing lines.
TEST_F(InternalLogger, EmptyLoggerGetsNoRecordAndAnOverfullOneIsReadToTheEnd) {
  for (int count : {0, 40}) {
    SCOPED_TRACE(count);
    auto& sim = start(model("QX 513", count));
    LoggerRecordCount counted;
    std::string report = f_Str_DownDataLoggerInt(port, false, false, csv, &counted);
    const int records = count == 0 ? 0 : 32;
    EXPECT_EQ(occurrences(report, "Record "), records);
    EXPECT_EQ(report.find("DOWNLOADED"), std::string::npos);
    EXPECT_EQ(occurrences(csv, "\r\n"), 12 + records);
    EXPECT_EQ(counted.empty, count == 0);
    EXPECT_EQ(counted.read, records);
    std::vector<std::string> seen = requestsSeen();
    ASSERT_EQ(seen.size(), 7u + std::max(records, 1));
    for (size_t i = 7; i < seen.size(); ++i)
      EXPECT_EQ(seen[i], frame({0x00, 0xAA, 0x02, 0x01, static_cast<int>(i - 7)}));
    EXPECT_EQ(sim.scenario().internalRecords, count);
  }
}

TEST_F(InternalLogger, FullLoggerClosesOnItsLastRecord) {
  start(model("QX 513", 32));
  std::string report = download();
  EXPECT_EQ(occurrences(report, "Record "), 32);
  EXPECT_NE(report.find("Record 32/32 \r\n"), std::string::npos);
  EXPECT_EQ(occurrences(report, "DOWNLOADED"), 1);
  EXPECT_EQ(report.substr(report.size() - 6), " \r\n \r\n");
  EXPECT_EQ(converter().count(2), 32);
}

// The clear call: the preamble, then the first and the last record the
// download read asked again, and the clear request right after them only when
// their replies are byte for byte the ones read (the first one's count
// aside). A record logged since, at a logger full or not, or a logger cleared
// and refilled to the same count, keeps the logger; another first record
// leaves the last one unasked.
TEST_F(InternalLogger, ClearFollowsTheRecordsAskedAgainOnlyWhenTheyAreTheOnesRead) {
  const auto rec = [](int32_t minutes) { return record(InternalLayout::Flow, minutes, 1, 0); };
  const std::string first = frame({0x00, 0xAA, 0x02, 0x01, 0x00});
  const std::string last = frame({0x00, 0xAA, 0x02, 0x01, 0x02});
  const std::string clearRequest = frame({0x00, 0xAA, 0x02, 0x01, 0xAA});
  const struct {
    const char* what;
    std::function<void(sim::Scenario&, sim::LoggerContents&)> meanwhile;
    bool askedLast, cleared;
  } cases[] = {
      {"unchanged", [](sim::Scenario&, sim::LoggerContents&) {}, true, true},
      {"full, drops its oldest",
       [&](sim::Scenario&, sim::LoggerContents& c) {
         c.internal.erase(c.internal.begin());
         c.internal.push_back(rec(400));
       },
       false, false},
      {"one more logged",
       [&](sim::Scenario& s, sim::LoggerContents& c) {
         c.internal.push_back(rec(400));
         s.internalRecords = 4;
       },
       true, false},
      {"the last one other",
       [&](sim::Scenario&, sim::LoggerContents& c) { c.internal.back() = rec(301); }, true, false},
      {"cleared and refilled",
       [&](sim::Scenario&, sim::LoggerContents& c) {
         c.internal = {rec(500), rec(501), rec(502)};
       },
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& sim = start(model("QX 513", 3), {{rec(100), rec(200), rec(300)}});
    LoggerRecordCount counted;
    f_Str_DownDataLoggerInt(port, false, false, csv, &counted);
    sim.update([&](sim::Scenario& s) { c.meanwhile(s, *logs); });
    sim.clearLog();
    EXPECT_EQ(f_Str_DownDataLoggerInt(port, false, true, csv, &counted), "");
    std::vector<std::string> expected = {kIdentify,     kIdentify, kIdentify, kIdentify,
                                         kLanguageRead, kIdentify, kIdentify, first};
    if (c.askedLast) expected.push_back(last);
    if (c.cleared) expected.push_back(clearRequest);
    EXPECT_EQ(requestsSeen(), expected);
    EXPECT_EQ(counted.look.clear, c.cleared ? EraseOutcome::Confirmed : EraseOutcome::None);
    EXPECT_EQ(sim.scenario().internalRecords == 0, c.cleared);
  }

  // Replies to the record asked again that keep naming another: the
  // communication error, and no clear.
  {
    auto& sim = start(model("QX 513", 3));
    LoggerRecordCount counted;
    f_Str_DownDataLoggerInt(port, false, false, csv, &counted);
    const sim::Handler records = sim.handler(2);
    sim.setHandler(2, [records](const sim::Request& r, sim::Scenario& s) {
      sim::Request earlier = r;
      if (r.data == "\x02") earlier.data = "\x01";
      return records(earlier, s);
    });
    EXPECT_NE(
        failure(rt::kCommError, [&] { f_Str_DownDataLoggerInt(port, false, true, csv, &counted); }),
        "no error");
    EXPECT_EQ(counted.look.clear, EraseOutcome::None);
    EXPECT_EQ(sim.scenario().internalRecords, 3);
  }

  // Without a download to compare with, no clear goes out.
  auto& sim = start(model("QX 513", 5));
  LoggerRecordCount none;
  EXPECT_NE(failure(rt::kArgError, [&] { f_Str_DownDataLoggerInt(port, false, true, csv, &none); }),
            "no error");
  EXPECT_NE(failure(rt::kArgError, [&] { f_Str_DownDataLoggerInt(port, false, true, csv); }),
            "no error");
  EXPECT_EQ(sim.count(2), 0);
  EXPECT_EQ(sim.scenario().internalRecords, 5);

  // A model of no group: the header in the CSV text, nothing else sent.
  sim.update([](sim::Scenario& s) { s.model = "QX 784"; });
  g_strModel = "QX 784";
  sim.clearLog();
  EXPECT_EQ(f_Str_DownDataLoggerInt(port, false, true, csv, &none), "");
  EXPECT_EQ(download(), "");
  EXPECT_EQ(occurrences(csv, "\r\n"), 12);
  EXPECT_EQ(sim.count(2), 0);
  EXPECT_EQ(sim.count(0), 2 * 6);
}

TEST_F(InternalLogger, BatchFunctionInhibitsDownloadAndClear) {
  const std::string batch =
      "f_Str_DownDataLoggerInt method, batch function active - Data Logger inhibit ! ";
  for (const char* name : {"QX 731", "ZQ 731"}) {
    sim::Scenario s = model(name, 3);
    s.hardwareSets = 0x2000;
    auto& sim = start(s);
    for (bool clear : {false, true}) {
      sim.clearLog();
      EXPECT_EQ(failure(rt::kBatchError, [&] { f_Str_DownDataLoggerInt(port, false, clear, csv); }),
                batch);
      EXPECT_EQ(sim.requests().size(), 3u);
      EXPECT_EQ(sim.count(0), 3);
    }
    EXPECT_EQ(sim.scenario().internalRecords, 3);
  }
}

TEST_F(InternalLogger, BadRepliesAreCommunicationErrors) {
  const std::string comm = "f_Str_DownDataLoggerInt method, comunication error ! ";
  // A good record, then one cut below its layout's minimum: the download
  // fails, so that the window never clears a record it did not write.
  struct Case {
    const char* model;
    InternalLayout layout;
    int dataLength;
  } cases[] = {
      {"QX 731", InternalLayout::Volume, 17},  // 22 bytes
      {"QX 741", InternalLayout::Flow, 27},    // 32 bytes
      {"QX 513", InternalLayout::Input, 27},   // 32 bytes
      {"QX 513", InternalLayout::Flow, 0},     // 5 bytes
      {"QX 742", InternalLayout::Energy, 59},  // 64 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.dataLength));
    InternalRecord good = record(c.layout, 0, 1, 0), bad = good;
    bad.dataLength = c.dataLength;
    start(model(c.model, 2), {{good, bad}});
    csv = "stale";
    EXPECT_EQ(failure(rt::kCommError, [&] { download(); }), comm);
    // The CSV keeps the first record's line (the volume and energy layouts write none).
    const bool csvLine = c.layout == InternalLayout::Flow || c.layout == InternalLayout::Input;
    EXPECT_EQ(occurrences(csv, "\r\n"), 12 + (csvLine ? 1 : 0));
    EXPECT_EQ(converter().count(2), 2);
  }
  {
    // Longer flow/input replies of neither record length are left out and
    // the download goes on.
    for (int dataLength : {29, 43, 45}) {  // 34, 48 and 50 bytes
      SCOPED_TRACE(dataLength);
      InternalRecord good = record(InternalLayout::Flow, 0, 1, 0), odd = good;
      odd.dataLength = dataLength;
      start(model("QX 741", 2), {{odd, good}});
      std::string report;
      EXPECT_EQ(failure(rt::kCommError, [&] { report = download(); }), "no error");
      EXPECT_EQ(occurrences(report, "Record "), 1);
      EXPECT_NE(report.find("Record 2/2 \r\n"), std::string::npos);
    }
  }
  // A well-formed reply to another command.
  auto& sim = start(model("QX 513", 1));
  sim.setHandler(2, replyOf(0x8B, 33, sim::internalRecordData({}, 0, 1)));
  EXPECT_EQ(failure(rt::kCommError, [&] { download(); }), comm);
  sim.addFault({sim::FaultKind::NoReply, -1, 100});
  EXPECT_EQ(failure(rt::kCommError, [&] { f_Str_DownDataLoggerInt(port, false, true, csv); }),
            comm);
}

TEST_F(InternalLogger, DecimalPointFlagAndCommaLocale) {
  InternalRecord r = record(InternalLayout::Input, 6024005, 1234567, -1234567);
  r.flow = 2.5f;
  r.i1 = 4.25f;
  start(model("QX 513", 1), {{r}});
  setDecimalSeparator(",");
  struct {
    bool decimalPoint;
    const char* line;
    const char* csvLine;
  } cases[] = {
      {false, "+m3                   1234,567\r\n",
       "1;15/06/2003;08:05;+;m3;1234,567;-;m3;-1234,567;m3/h;2,50;I1 mA;4,25;I2 bar;0,00\r\n"},
      {true, "+m3                   1234.567\r\n",
       "1;15/06/2003;08:05;+;m3;1234.567;-;m3;-1234.567;m3/h;2.50;I1 mA;4.25;I2 bar;0.00\r\n"},
  };
  for (const auto& c : cases) {
    std::string report = download(c.decimalPoint);
    EXPECT_NE(report.find(c.line), std::string::npos) << report;
    EXPECT_NE(csv.find(c.csvLine), std::string::npos) << csv;
  }
}

TEST_F(InternalLogger, UnitTextsAndOddValuesNeitherShiftNorStopTheReport) {
  InternalRecord r = record(InternalLayout::Flow, 0, std::numeric_limits<int32_t>::min(), 0);
  r.volumeDecimals = 255;
  r.volumeUnit = "m;\r";
  r.flowUnit = "l\n/s";
  r.flow = std::numeric_limits<float>::quiet_NaN();
  InternalRecord big = record(InternalLayout::Flow, 0, 0, 0);
  big.flow = 3.0e38f;
  big.flowDecimals = 3;
  start(model("QX 513", 2), {{r, big}});
  std::string report = download();
  EXPECT_NE(report.find("\r\nl\n/s                       NaN\r\n"), std::string::npos);
  // A value longer than its line stands right after its label.
  EXPECT_NE(report.find("\r\nm3/h300000000549775575777803994281145270272.000\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("-0.0000000"), std::string::npos);
  // Every CSV record reads back with its 11 fields, the units whole.
  Rows records;
  for (const auto& row : readCsv(csv, ';'))
    if (row.size() > 1) records.push_back(row);
  ASSERT_EQ(records.size(), 2u);
  for (const auto& row : records) EXPECT_EQ(row.size(), 11u);
  EXPECT_EQ(records[0][4], "m;\r");
  EXPECT_EQ(records[0][7], "m;\r");
  EXPECT_EQ(records[0][9], "l\n/s");
  EXPECT_EQ(records[0][10], "NaN");
}
