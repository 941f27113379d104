// The external module's downloads from the graphic-display window, against
// the simulated converter with a module of generation 2 or 3: the bytes of
// the files, the requests sent, cancel, communication failures and what a
// module may send wrong.
#include "ostrel/windows/module_download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "ostrel/link/link_settings.h"
#include "ostrel/loggers/append_file.h"
#include "ostrel/loggers/module_report.h"
#include "ostrel/loggers/temporary_file.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/windows/converter_window_fixture.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/internal_downloads.h"
#include "platform/dialog/dialog_service.h"
#include "platform/testing/file_writes.h"
#include "simulator/module.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

const std::string kRule45(45, '-'), kRule53(53, '-');

// The header both generations write, English, on 2004/03/05 14:07:09.
const std::string kHeader = "\r\n" + kRule45 + "\r\n             DATA LOGGER MODULE\r\n" + kRule45 +
                            "\r\n**** DOWNLOAD TIME: 2004/03/05 14:07:09 **** \r\n\r\n\r\n";

rt::Bytes floatBytes(uint32_t bits) {
  return rt::bytes({static_cast<int>(bits >> 24), static_cast<int>(bits >> 16 & 0xFF),
                    static_cast<int>(bits >> 8 & 0xFF), static_cast<int>(bits & 0xFF)});
}

class ModuleDownload : public LoggerWindowFixture {
 protected:
  ModuleDownload() : LoggerWindowFixture({2004, 3, 5, 14, 7, 9}) {}
  void SetUp() override {
    LoggerWindowFixture::SetUp();
    data_ = folder() / "data";
  }
  void TearDown() override {
    form_.reset();
    LoggerWindowFixture::TearDown();
  }

  // A QX 741 with the module, the window's port open with the module
  // addressed, one send per request, both files wanted in data/, which
  // holds them already (no folder question).
  Form2& open(const sim::ModuleData& data, long baud = 38400) {
    prepare(data, baud);
    form_.emplace(nullptr);
    Form2& w = *form_;
    EXPECT_TRUE(f_Bol_ReopenPort(w.MSComm1));
    g_intFrameAddr1 = g_intFrameAddr2 = 0xFF;
    g_intSendRetries = 0;
    w.v_Str_NameFileDataLoggerTXT = "Data_Logger.txt";
    w.v_Str_NameFileDataLoggerCSV = "Data_Logger.CSV";
    w.mnuMakeFileVersionTXT.setChecked(true);
    w.mnuMakeFileVersionCSV.setChecked(true);
    converter().clearLog();
    return w;
  }
  // The converter and its module; the data logger's folder data/ in the
  // settings, holding both files.
  void prepare(const sim::ModuleData& data, long baud = 38400) {
    if (module_) {
      module_->change([&](sim::ModuleData& d) { d = data; });
      converter().clearFaults();
    } else {
      sim::Scenario s;
      s.model = "QX 741";
      s.baud = baud;
      start(s);
      g_lngBaudRate = static_cast<int32_t>(baud);
      module_.emplace(sim::installModule(converter(), data));
    }
    g_strVersion = "Ver. 3.06";
    fs::create_directories(data_);
    qxtest::writeFile(txt(), "");
    qxtest::writeFile(csv(), "");
    s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), kDataLoggerKeys.folder,
                       data_.string() + "/");
  }

  std::string txt() const { return (data_ / "Data_Logger.txt").string(); }
  std::string csv() const { return (data_ / "Data_Logger.CSV").string(); }
  std::set<std::string> filesInData() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(data_)) names.insert(e.path().filename().string());
    return names;
  }
  // Each request as its command and data bytes, in hex.
  std::vector<std::string> requestsSent() {
    std::vector<std::string> out;
    for (const auto& r : converter().requests()) {
      const rt::Bytes& f = r.frame;
      out.push_back(rt::hex(f.substr(2, 1) + f.substr(4, f.size() - 5)));
    }
    return out;
  }
  // The texts of the boxes shown.
  std::vector<std::string> boxes() const { return dialogs_.messageTexts(); }

  dlg::ScopedScriptedDialogs dialogs_;
  fs::path data_;  // the data logger's folder
  std::optional<sim::Module> module_;
  std::optional<Form2> form_;
};

// ---- Generation 2 --------------------------------------------------------------------

sim::ModuleData gen2Module(int records) {
  sim::ModuleData m;
  m.recordCount = static_cast<uint16_t>(records);
  for (int i = 0; i < records; ++i)
    m.records[i] = sim::gen2Record("0" + std::to_string(i + 1) + "MAR04 14:00:0" +
                                   std::to_string(i) + "FLOW  1" + std::to_string(i) + ".5 m3/h");
  return m;
}

// The report of `records` records of gen2Module, the first of them its
// record 1 + `from`.
// The report of the records gen2Module made at these addresses, in order.
std::string gen2Report(const std::vector<int>& addresses) {
  const int records = static_cast<int>(addresses.size());
  std::string r = kHeader + "TOTAL RECORDS         " + std::to_string(records) +
                  "\r\nCHANNEL               4\r\nCONVERTER NAME        QX 741 Ver. 3.06\r\n"
                  "DATA LOGGER NAME      DLX200 Ver. 1.05\r\nADDRESS               7\r\n"
                  "COMUNICATION CHANNEL  RS-485 \r\n\r\n\r\n";
  for (int i = 1; i <= records; ++i) {
    const int k = addresses[static_cast<size_t>(i - 1)] + 1;
    r += "Record  " + std::to_string(i) + " / " + std::to_string(records) + " \r\nTime:  0" +
         std::to_string(k) + " MAR 04   14:00:0" + std::to_string(k - 1) + "\r\nFLOW  1" +
         std::to_string(k - 1) + ".5 m3/h \r\n \r\n\r\n\r\n";
  }
  return r + "**** DATA LOGGER DOWNLOADED ****\r\n\r\n";
}
std::string gen2Report(int records, int from = 0) {
  std::vector<int> addresses;
  for (int i = 0; i < records; ++i) addresses.push_back(from + i);
  return gen2Report(addresses);
}

// The report is appended to what the file holds, through a temporary file
// that is gone afterwards; a file of the user's named as the old temporary
// file stays untouched; the requests are those of the download, in order.
TEST_F(ModuleDownload, Gen2AppendsTheReportAndSendsItsRequests) {
  for (int records : {3, 0}) {
    SCOPED_TRACE(records);
    Form2& w = open(gen2Module(records));
    qxtest::writeFile(txt(), "before\r\n");
    qxtest::writeFile((data_ / "DataLogger_Temp.txt").string(), "the user's own");

    s_DownLoadDataLoggerExtDorn2(w);

    EXPECT_EQ(qxtest::readFile(txt()), "before\r\n" + gen2Report(records));
    EXPECT_EQ(qxtest::readFile((data_ / "DataLogger_Temp.txt").string()), "the user's own");
    EXPECT_EQ(filesInData(),
              (std::set<std::string>{"Data_Logger.txt", "Data_Logger.CSV", "DataLogger_Temp.txt"}));
    std::vector<std::string> want(4, "02 FF FF 00");
    want.insert(want.end(), {"00", "02 FF FF 00", "02 FF FF 00"});
    for (int i = 0; i < records; ++i) want.push_back("02 00 0" + std::to_string(i) + " 04");
    // The count read again after the records; just before the closing, the
    // first record and, last, the count once more.
    want.push_back("02 FF FF 00");
    if (records > 0) want.push_back("02 00 00 04");
    want.push_back("02 FF FF 00");
    want.push_back("02 FF EE 04");
    EXPECT_EQ(requestsSent(), want);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());
    EXPECT_FALSE(w.ProgressBarNumRec.visible());
    EXPECT_EQ(w.cmdCancelDLExt.caption(), "Cancel");  // until the loop's next turn
  }
}

// A click on the switch button while record 1 is read: the download ends
// before the next record, the TXT file as it was, no temporary file, no
// closing request, the controls back.
TEST_F(ModuleDownload, Gen2CancelLeavesTheFileAsItWas) {
  Form2& w = open(gen2Module(3));
  qxtest::writeFile(txt(), "before\r\n");
  converter().addFault({sim::FaultKind::Delay, 2, 100, 0.15});
  When cancel([&] { return w.lblNumRecord.caption() == "Samples downloaded:\r\n1 / 3"; },
              [&] { w.cmdCancelDLExt.click(); });

  s_DownLoadDataLoggerExtDorn2(w);

  EXPECT_TRUE(cancel.done());
  EXPECT_EQ(qxtest::readFile(txt()), "before\r\n");
  EXPECT_EQ(filesInData(), (std::set<std::string>{"Data_Logger.txt", "Data_Logger.CSV"}));
  EXPECT_EQ(module_->snapshot().closings, 0);
  EXPECT_FALSE(w.v_Bol_CancelDownload);
  EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());
  EXPECT_TRUE(w.cmdMostraFileDataLogger.enabled());
  EXPECT_TRUE(w.AnimationExit.visible());
  EXPECT_FALSE(w.lblNumRecord.visible());
}

// A request that goes unanswered asks whether to go on: Yes sends it again
// and the report is whole; No ends the download with the TXT file as it was
// and no temporary file, whether the failure came in the configuration's
// requests or in a record's; a closing request that fails after the report
// is in the file asks too, and No leaves the report there. The next download
// then goes through.
TEST_F(ModuleDownload, Gen2CommunicationFailureAsks) {
  const struct {
    const char* where;
    int address;  // of the request that goes unanswered once
    dlg::Answer answer;
  } cases[] = {{"configuration, Yes", 0xFFFF, dlg::Answer::Yes},
               {"configuration, No", 0xFFFF, dlg::Answer::No},
               {"record 2, Yes", 1, dlg::Answer::Yes},
               {"record 2, No", 1, dlg::Answer::No},
               {"closing, Yes", 0xFFEE, dlg::Answer::Yes},
               {"closing, No", 0xFFEE, dlg::Answer::No}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    sim::ModuleData m = gen2Module(3);
    m.unansweredRecords[c.address] = 1;
    Form2& w = open(m);
    dialogs_.clear();
    dialogs_.answer(c.answer);

    s_DownLoadDataLoggerExtDorn2(w);

    const std::string question =
        "Downloading Data Logger Ext.  Comunication Error ! \r\n\r\nContinue the Download ?";
    EXPECT_EQ(boxes(), std::vector<std::string>{question});
    const bool yes = c.answer == dlg::Answer::Yes;
    const bool reportIn = yes || c.address == 0xFFEE;
    EXPECT_EQ(qxtest::readFile(txt()), reportIn ? gen2Report(3) : "");
    EXPECT_EQ(module_->snapshot().closings, yes ? 1 : 0);
    EXPECT_EQ(filesInData(), (std::set<std::string>{"Data_Logger.txt", "Data_Logger.CSV"}));
    EXPECT_FALSE(w.v_Bol_CancelDownload);
    EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());

    dialogs_.clear();
    s_DownLoadDataLoggerExtDorn2(w);
    EXPECT_TRUE(boxes().empty());
    // A log that the first download closed is empty.
    EXPECT_EQ(qxtest::readFile(txt()), (reportIn ? gen2Report(3) : "") + gen2Report(yes ? 0 : 3));
    EXPECT_EQ(module_->snapshot().closings, yes ? 2 : 1);
  }
}

// The report reaches the TXT file and is on the disk before the closing
// request, which goes out only when the module holds no record that is not
// in the file: records it logs while its records are read are read too; a
// count that grows while the report is written keeps the log open, and a box
// says which records were not read.
TEST_F(ModuleDownload, Gen2ClosesTheLogOnlyWhenEveryRecordIsOnTheDisk) {
  const struct {
    const char* what;
    std::map<int, int> logsAfterRecord;
    int configurationsAt3;  // then a count of 5; -1: the module's own count
    int lastRecord, count;  // the report's last record line, and its header's total
    bool closing;
  } cases[] = {{"steady", {}, -1, 3, 3, true},
               {"logs 2 after record 3", {{2, 2}}, -1, 5, 5, true},
               {"logs while the report is written", {}, 7, 3, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::ModuleData m = gen2Module(5);
    m.recordCount = 3;
    m.logsAfterRecord = c.logsAfterRecord;
    Form2& w = open(m);
    dialogs_.clear();
    if (c.configurationsAt3 >= 0) {
      // The configuration replies with a count of 3, then of 5; empty records.
      auto configurations = std::make_shared<int>(0);
      converter().setModuleHandler(
          2,
          [configurations, at3 = c.configurationsAt3](const sim::Request& r,
                                                      sim::Scenario&) -> std::optional<sim::Reply> {
            rt::Bytes reply = r.data;
            if (r.data == rt::bytes({0xFF, 0xFF, 0x00}))
              reply = rt::bytes({0, ++*configurations <= at3 ? 3 : 5, 4, 0, 0, 0, 0, 0, 0, 7, 1});
            reply.resize(r.data == rt::bytes({0xFF, 0xEE, 4}) ? 62 : 67, '\0');
            return sim::Reply{reply};
          });
    }
    qxtest::FileWrites writes(data_);

    s_DownLoadDataLoggerExtDorn2(w);

    const std::string report = qxtest::readFile(txt());
    const std::string last =
        "Record  " + std::to_string(c.lastRecord) + " / " + std::to_string(c.count) + " \r\n";
    EXPECT_NE(report.find(last), std::string::npos);
    EXPECT_EQ(report.find("Record  " + std::to_string(c.lastRecord + 1) + " "), std::string::npos);
    EXPECT_NE(report.find("TOTAL RECORDS         " + std::to_string(c.count) + "\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("**** DATA LOGGER DOWNLOADED ****"), std::string::npos);
    std::vector<qxtest::FileCall> calls = writes.calls();
    std::erase_if(calls, [](const auto& c) { return c.path.rfind(kTemporaryFilePrefix, 0) == 0; });
    std::vector<std::pair<double, std::string>> closing;
    for (const auto& r : converter().requests())
      if (r.frame.substr(4, 2) == rt::bytes({0xFF, 0xEE})) closing.emplace_back(r.time, "closing");
    std::vector<std::string> want = {"write Data_Logger.txt " + std::to_string(report.size()),
                                     "sync Data_Logger.txt", "sync ."};
    if (c.closing) want.push_back("closing");
    EXPECT_EQ(qxtest::timeline(calls, closing), want);
    EXPECT_EQ(boxes(), c.closing ? std::vector<std::string>{}
                                 : std::vector<std::string>{
                                       "Record 4 and the ones after it are not read: the logger "
                                       "announces 5 records.\r\nThe records before it are "
                                       "written; the logger keeps its records."});
    EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());
  }
}

// A closing request that goes unanswered is followed by the look, not by
// the request again: a module that logged meanwhile keeps its log, and a box
// says what the look found.
TEST_F(ModuleDownload, Gen2ALostClosingReplyIsFollowedByTheLook) {
  sim::ModuleData m = gen2Module(5);
  m.recordCount = 3;
  Form2& w = open(m);
  dialogs_.clear();
  // The first closing request gets no answer, and the module logs 2 records
  // meanwhile; empty records.
  auto closings = std::make_shared<int>(0);
  converter().setModuleHandler(
      2, [closings](const sim::Request& r, sim::Scenario&) -> std::optional<sim::Reply> {
        const bool closing = r.data == rt::bytes({0xFF, 0xEE, 4});
        if (closing && ++*closings == 1) return std::nullopt;
        rt::Bytes reply = r.data;
        if (r.data == rt::bytes({0xFF, 0xFF, 0x00}))
          reply = rt::bytes({0, *closings > 0 ? 5 : 3, 4, 0, 0, 0, 0, 0, 0, 7, 1});
        reply.resize(closing ? 62 : 67, '\0');
        return sim::Reply{reply};
      });

  s_DownLoadDataLoggerExtDorn2(w);

  EXPECT_EQ(*closings, 1);  // the unanswered one: the log stays open
  EXPECT_EQ(boxes(), std::vector<std::string>{f_Str_ClearUnansweredText(3, 5, true)});
  const std::string report = qxtest::readFile(txt());
  EXPECT_NE(report.find("Record  3 / 3 \r\n"), std::string::npos);
  EXPECT_NE(report.find("**** DATA LOGGER DOWNLOADED ****"), std::string::npos);
  EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());
}

// A module that logs a record for each one read: the download reads the new
// records for a few rounds, then writes what it read, keeps the log open and
// says so (the look before the closing, reading the first record again, makes
// it log one more); once the module stops logging, the next download reads
// every record and closes the log.
TEST_F(ModuleDownload, Gen2ModuleThatKeepsLoggingKeepsItsLog) {
  sim::ModuleData m = gen2Module(30);
  m.recordCount = 3;
  for (int a = 0; a < 30; ++a) m.logsAfterRecord[a] = 1;
  Form2& w = open(m);

  s_DownLoadDataLoggerExtDorn2(w);

  // 3 records, then 3 rounds of the 3 logged while the last ones were read.
  const std::string report = qxtest::readFile(txt());
  EXPECT_NE(report.find("Record  12 / 12 \r\n"), std::string::npos);
  EXPECT_EQ(report.find("Record  13 "), std::string::npos);
  EXPECT_EQ(module_->snapshot().closings, 0);
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Record 13 and the ones after it are not read: the logger announces 16 "
                         "records.\r\nThe records before it are written; the logger keeps its "
                         "records."});

  module_->change([](sim::ModuleData& d) { d.logsAfterRecord.clear(); });
  dialogs_.clear();
  s_DownLoadDataLoggerExtDorn2(w);
  const std::string second = qxtest::readFile(txt()).substr(report.size());
  EXPECT_NE(second.find("TOTAL RECORDS         16\r\n"), std::string::npos);
  EXPECT_NE(second.find("Record  16 / 16 \r\n"), std::string::npos);
  EXPECT_EQ(module_->snapshot().closings, 1);
  EXPECT_TRUE(boxes().empty());
}

// A count that falls while the records are read (the module's log closed
// and logging anew): the report is appended, the log is not closed and a
// box says why; the next download, the module steady, closes it.
TEST_F(ModuleDownload, Gen2CountThatFallsKeepsTheLog) {
  sim::ModuleData m = gen2Module(5);
  m.logsAfterRecord = {{1, -3}};  // after record 2: a count of 2
  Form2& w = open(m);

  s_DownLoadDataLoggerExtDorn2(w);

  EXPECT_EQ(module_->snapshot().closings, 0);
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "The logger's count fell from 5 to 2 while its records were read: it "
                         "was cleared meanwhile, and records it logged since may not be "
                         "read.\r\nThe records read are written; the logger keeps its records."});
  const std::string report = qxtest::readFile(txt());
  EXPECT_EQ(report, gen2Report(5));

  module_->change([](sim::ModuleData& d) { d.logsAfterRecord.clear(); });
  dialogs_.clear();
  s_DownLoadDataLoggerExtDorn2(w);
  EXPECT_EQ(qxtest::readFile(txt()), report + gen2Report(2));
  EXPECT_EQ(module_->snapshot().closings, 1);
  EXPECT_TRUE(boxes().empty());
}

// A log that holds other records than the file, its count unchanged - a
// full log that dropped its oldest record for a new one once its records
// were read, or while they were (one of them then never reached the file),
// or one closed and refilled - is not closed: its first record, asked right
// before the closing request, is not the one written, and a box says so. The
// next download writes what the log holds and closes it.
TEST_F(ModuleDownload, Gen2ClosesTheLogOnlyWhenItsFirstRecordIsTheOneWritten) {
  const struct {
    const char* what;
    int after;                 // the address whose read changes the log
    std::vector<int> now;      // the log afterwards, as the addresses gen2Module made
    std::vector<int> written;  // what the first download writes
  } cases[] = {
      {"full, its oldest dropped", 2, {1, 2, 3}, {0, 1, 2}},
      {"full, its oldest dropped while read", 0, {1, 2, 3}, {0, 2, 3}},
      {"closed and refilled", 2, {3, 4, 5}, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::ModuleData m = gen2Module(6);
    m.recordCount = 3;
    const std::map<int, rt::Bytes> held = m.records;
    for (int i = 0; i < 3; ++i)
      m.recordsAfterRecord[c.after][i] = held.at(c.now[static_cast<size_t>(i)]);
    Form2& w = open(m);
    dialogs_.clear();

    s_DownLoadDataLoggerExtDorn2(w);

    EXPECT_EQ(qxtest::readFile(txt()), gen2Report(c.written));
    EXPECT_EQ(module_->snapshot().closings, 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{f_Str_OtherRecordText(1)});
    EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());

    dialogs_.clear();
    s_DownLoadDataLoggerExtDorn2(w);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(qxtest::readFile(txt()), gen2Report(c.written) + gen2Report(c.now));
    EXPECT_EQ(module_->snapshot().closings, 1);
  }
}

// A record logged between the look's two requests before the closing - once
// the first record is read again, before the count is - shows in the count,
// asked last: the log is not closed, and the next download writes the record
// and closes it.
TEST_F(ModuleDownload, Gen2ARecordLoggedBetweenTheLooksRequestsIsNotClosedUnread) {
  sim::ModuleData m = gen2Module(6);
  m.recordCount = 3;
  m.logsAfterRead = {{4, 1}};  // the three records, then the look's first one
  Form2& w = open(m);
  dialogs_.clear();

  s_DownLoadDataLoggerExtDorn2(w);
  EXPECT_EQ(module_->snapshot().closings, 0);
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Record 4 and the ones after it are not read: the logger announces 4 "
                         "records.\r\nThe records before it are written; the logger keeps its "
                         "records."});
  const std::string first = qxtest::readFile(txt());
  EXPECT_EQ(first, gen2Report(3));

  dialogs_.clear();
  s_DownLoadDataLoggerExtDorn2(w);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(qxtest::readFile(txt()), first + gen2Report(4));
  EXPECT_EQ(module_->snapshot().closings, 1);
}

// A report larger than a piece reaches the TXT file in several writes, none
// larger than a piece and each ending where a record ends, all before the
// file is synced, and the closing request after that.
TEST_F(ModuleDownload, Gen2LargeReportGoesInPiecesOfWholeRecords) {
  Form2& w = open(gen2Module(1000), 230400);
  qxtest::FileWrites writes(data_);

  s_DownLoadDataLoggerExtDorn2(w);

  EXPECT_TRUE(boxes().empty());
  const std::string report = qxtest::readFile(txt());
  EXPECT_NE(report.find("Record  1000 / 1000 \r\n"), std::string::npos);
  std::vector<std::pair<double, std::string>> closing;
  for (const auto& r : converter().requests())
    if (r.frame.substr(4, 2) == rt::bytes({0xFF, 0xEE})) closing.emplace_back(r.time, "closing");
  std::vector<qxtest::FileCall> calls = writes.calls();
  std::erase_if(calls, [](const auto& c) { return c.path.rfind(kTemporaryFilePrefix, 0) == 0; });
  std::vector<std::string> want;
  size_t at = 0;
  for (const qxtest::FileCall& c : calls) {
    if (c.kind != qxtest::FileCall::Kind::Write) break;
    EXPECT_LE(c.bytes, kAppendPieceBytes);
    at += c.bytes;
    EXPECT_TRUE(at == report.size() || report.compare(at, 8, "Record  ") == 0)
        << "a piece ends inside a record at byte " << at;
    want.push_back("write Data_Logger.txt " + std::to_string(c.bytes));
  }
  EXPECT_EQ(at, report.size());
  EXPECT_GE(want.size(), report.size() / kAppendPieceBytes + 1);
  want.insert(want.end(), {"sync Data_Logger.txt", "sync .", "closing"});
  EXPECT_EQ(qxtest::timeline(calls, closing), want);
}

// A disk that fills up while the report of 1000 records is copied into the
// TXT file, after the first piece of records is in: box 57 names the file
// and says that it is as it was, the file holds what it held and the log
// stays open. The next download appends the whole report once and closes
// the log.
TEST_F(ModuleDownload, Gen2ADiskThatFillsDuringTheCopyLeavesTheFileAsItWas) {
  // 1000 records alike, so that the report is known to the byte.
  sim::ModuleData m = gen2Module(1);
  m.recordCount = 1000;
  for (int i = 1; i < 1000; ++i) m.records[i] = m.records[0];
  const std::string one = gen2Report(1), end = "**** DATA LOGGER DOWNLOADED ****\r\n\r\n";
  const size_t body = one.find("\r\nTime:");
  const std::string record = one.substr(body, one.find(end) - body);
  std::string report = gen2Report(1000).substr(0, gen2Report(1000).find("Record  1 / "));
  const size_t header = report.size();
  for (int i = 1; i <= 1000; ++i) report += "Record  " + std::to_string(i) + " / 1000 " + record;
  report += end;
  ASSERT_GT(report.size(), header + kAppendPieceBytes + 1000);  // a second piece

  Form2& w = open(m, 230400);
  qxtest::writeFile(txt(), "before\r\n");
  {
    qxtest::FileWrites filling(data_);
    // The records go to the temporary file whole; the TXT file then takes
    // the header and the first piece, not the second.
    filling.fillAfter(report.size() - end.size() + kAppendPieceBytes + 1);
    s_DownLoadDataLoggerExtDorn2(w);
  }
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Form2\r\n\r\nSub s_DownLoadDataLoggerIntExtDorn2\r\n\r\nError Source: "
                         "Ostrel\r\nError Number: 57\r\nError Description: Device I/O error: " +
                         txt() + ": " + std::strerror(ENOSPC) +
                         "\r\n\r\nThe file Data_Logger.txt is as it was before the download."});
  EXPECT_EQ(qxtest::readFile(txt()), "before\r\n");
  EXPECT_EQ(module_->snapshot().closings, 0);
  EXPECT_EQ(filesInData(), (std::set<std::string>{"Data_Logger.txt", "Data_Logger.CSV"}));
  EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());

  dialogs_.clear();
  s_DownLoadDataLoggerExtDorn2(w);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(qxtest::readFile(txt()) == "before\r\n" + report);
  EXPECT_EQ(module_->snapshot().closings, 1);
}

// The window's loop serves a download request while the module is
// addressed: the switch button shows "Cancel" while it runs and names the
// converter again at the next turn; the report lands in the file.
TEST_F(ModuleDownload, TheWindowServesTheAddressedModulesDownload) {
  prepare(gen2Module(3));
  StandIn<Form2> alphanumeric{"Form3"};
  Form2 form(&alphanumeric);
  bool cancelShown = false;
  Script script;
  script.when([&] { return form.cmdCancelDLExt.visible(); }, [&] { form.cmdCancelDLExt.click(); })
      .when(
          [&] {
            return form.StatusBar1.panel(4).text() == "DLX200" &&
                   form.cmdDownLoadDataLogger.enabled();
          },
          [&] { form.cmdDownLoadDataLogger.click(); })
      .when(
          [&] {
            cancelShown = cancelShown || form.cmdCancelDLExt.caption() == "Cancel";
            return module_->snapshot().closings == 1 &&
                   form.cmdCancelDLExt.caption() == "View Converter";
          },
          [&] {
            const std::string report = qxtest::readFile(txt());
            EXPECT_EQ(report.rfind(kHeader, 0), 0u);
            EXPECT_NE(report.find("Record  3 / 3 "), std::string::npos);
            EXPECT_FALSE(form.v_Bol_DownloadDataLogger);
            EXPECT_EQ(filesInData(), (std::set<std::string>{"Data_Logger.txt", "Data_Logger.CSV"}));
            typeKey(form, Qt::Key_End);
          });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(cancelShown);
}

// ---- Generation 3 --------------------------------------------------------------------

// Four channels (code 0): channel 0 empty, channel 1 with three records in
// blocks of two, channel 5 with records that are counted but not read.
sim::ModuleData gen3Module() {
  sim::ModuleData m;
  m.generation = 3;
  m.name = "DLX300";
  m.major = 3;
  m.minor = 2;
  m.channelCountCode = 0;
  m.blockRecords = 2;
  m.units[0] = "m;3";
  m.units[1] = "\"C";
  sim::Gen3Channel& c = m.channels[1];
  c.deviceModel = "QX;742";
  c.word = 1;  // RS232, value kind 0
  c.records = {sim::gen3Record(3600, floatBytes(0x41480000), 0, 0x0A),
               sim::gen3Record(90061, floatBytes(0x3F800000), 1, 0x39),
               sim::gen3Record(-30, floatBytes(0), 0, 0x80)};
  m.channels[5].records.assign(4, sim::gen3Record(0, floatBytes(0), 0, 0));
  return m;
}

std::string gen3RecordText(int i, const std::string& time, const std::string& status,
                           const std::string& value, const std::string& sample) {
  return "Channel Number: 1\r\nRecord: " + std::to_string(i) + "/3            " + time +
         "\r\nRecord Status: " + status + "\r\n" + value + "\r\nSample Status: " + sample +
         "\r\n\r\n";
}

const std::string kChannel1 =
    "Channel Number: 1\r\nRead Mode: RS232\r\nDevice Name: QX;742\r\nSoftware Version: "
    "1.05\r\nChannel Bus: 0\r\nChannel Address: 1\r\n\r\n\r\n";
const std::string kTxtRecords[] = {
    gen3RecordText(1, "01/01/1992;01:00:00", "OK", "12,50   m;3/h", "OK"),
    gen3RecordText(2, "02/01/1992;01:01:01", "Measure Error - Comunication Error",
                   "1,0   \xB0"
                   "C/s",
                   "OK"),
    gen3RecordText(3, "31/12/1991;23:59:30", "OK", "0   m;3/d", "Sample Error")};
const std::string kTxtChannelEnd = "\r\n\r\n" + kRule53 + "\r\n" + kRule53 + "\r\n\r\n\r\n";
const std::string kGen3End = "**** DATA LOGGER Modulo Ext DOWNLOADED ****\r\n\r\n";

// From the window: a download that a channel ends which never answers, the
// user saying No to going on, takes back what the files got; a box names the
// channels not read and says so. The next click, the channel answering,
// writes every channel's records once.
TEST_F(ModuleDownload, Gen3ADownloadACommunicationFailureEndsIsTakenBack) {
  sim::ModuleData m = gen3Module();
  m.channels[2].records = {sim::gen3Record(60, floatBytes(0), 0, 0)};
  m.channels[3].records = {sim::gen3Record(120, floatBytes(0), 0, 0)};
  m.silentChannel = 2;
  prepare(m);
  qxtest::writeFile(txt(), "before\r\n");
  const fs::path table = data_ / "Data_Logger.csv";  // the window's name of it, not there yet
  StandIn<Form2> alphanumeric{"Form3"};
  Form2 form(&alphanumeric);
  const auto readyToDownload = [&] {
    return form.StatusBar1.panel(4).text() == "DLX300" && form.cmdDownLoadDataLogger.enabled() &&
           !form.v_Bol_DownloadDataLogger;
  };
  Script script;
  script.when([&] { return form.cmdCancelDLExt.visible(); }, [&] { form.cmdCancelDLExt.click(); })
      .when(readyToDownload,
            [&] {
              g_intSendRetries = 0;  // one send a try, for a shorter test
              dialogs_.clear();
              dialogs_.answer(dlg::Answer::No);
              form.cmdDownLoadDataLogger.click();
            })
      .when([&] { return !form.v_Bol_DownloadDataLogger; },
            [&] {
              EXPECT_EQ(boxes(),
                        (std::vector<std::string>{
                            "Downloading Data Logger Ext.  Comunication Error ! \r\n\r\nContinue "
                            "the Download ?",
                            "Downloading Data Logger Ext.  Comunication Error ! \r\n\r\nThe "
                            "download ended at channel 2. Channels not read: 2, 3. The module "
                            "keeps its records.\r\n\r\nThe files Data_Logger.txt and "
                            "Data_Logger.csv are as they were before the download."}));
              EXPECT_EQ(qxtest::readFile(txt()), "before\r\n");
              EXPECT_FALSE(fs::exists(table));                        // the download made it
              EXPECT_EQ(converter().count(17), 2 + kModuleAttempts);  // channels 0, 1, then 2
              module_->change([](sim::ModuleData& d) { d.silentChannel = -1; });
              dialogs_.clear();
            })
      .when(readyToDownload, [&] { form.cmdDownLoadDataLogger.click(); })
      .when([&] { return !form.v_Bol_DownloadDataLogger; },
            [&] {
              EXPECT_TRUE(boxes().empty());
              const std::string report = qxtest::readFile(txt());
              EXPECT_EQ(report.rfind("before\r\n" + kHeader + kChannel1 + kTxtRecords[0] +
                                         kTxtRecords[1] + kTxtRecords[2] + kTxtChannelEnd +
                                         "Channel Number: 2\r\n",
                                     0),
                        0u);
              EXPECT_NE(report.find("Channel Number: 3\r\n"), std::string::npos);
              const std::string lines = qxtest::readFile(table.string());
              // The header, each channel's column line, records and end, the closing.
              EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 7 + 6 + 4 + 4 + 2);
              typeKey(form, Qt::Key_End);
            });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
}

// The report and the table of two channels with records read, one empty
// and one in two blocks; the module's texts whole in the table, quoted
// where they hold the separator; the requests of the download in order.
TEST_F(ModuleDownload, Gen3WritesTheReportAndTheTable) {
  Form2& w = open(gen3Module());
  w.v_Str_PathFileDataLogger.clear();

  s_DownLoadDataLoggerExtDorn3(w);

  EXPECT_EQ(qxtest::readFile(txt()), kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] +
                                         kTxtRecords[2] + kTxtChannelEnd + kGen3End);
  EXPECT_EQ(qxtest::readFile(csv()),
            kHeader +
                "Channel,Read Mode,Device Model,Soft Vers.,Bus,Address,Rec Status,Rec Num,Date,"
                "Time,Value,Unit,Sample Status\r\n"
                "1;RS232;\"QX;742\";1.05;0;1;OK;1;01/01/1992;01:00:00;12,50;\"m;3/h\";OK\r\n"
                "1;RS232;\"QX;742\";1.05;0;1;Measure Error - Comunication Error;2;02/01/1992;"
                "01:01:01;1,0;\xB0"
                "C/s;OK\r\n"
                "1;RS232;\"QX;742\";1.05;0;1;OK;3;31/12/1991;23:59:30;0;\"m;3/d\";Sample Error\r\n"
                "\r\n\r\n" +
                kGen3End);
  EXPECT_EQ(requestsSent(),
            (std::vector<std::string>{"06 6E 92 00 22", "0F", "11 00", "11 01", "10 01 18 55", "12",
                                      "10 01 18 AA", "12", "10 01 18 AA", "11 02", "11 03"}));
  EXPECT_EQ(w.ProgressBarNumRec.max(), 7 / 2 + 1);  // channel 5's records count in the total
  EXPECT_EQ(w.lblNumRecord.caption(), "Samples downloaded:\r\n3 / 7");
  EXPECT_EQ(w.v_Str_PathFileDataLogger, data_.string() + "/");
  EXPECT_EQ(g_udtExtDorn3Config.ChannelCountCode, 0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());
}

// A disk that fills up at the table once the report is in: both files are
// cut back to what they held, and the error box says so. The next download
// writes both whole.
TEST_F(ModuleDownload, Gen3ADiskThatFillsTakesBackBothFiles) {
  Form2& w = open(gen3Module());
  qxtest::writeFile(txt(), "before\r\n");
  const std::string report = kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] +
                             kTxtRecords[2] + kTxtChannelEnd + kGen3End;
  {
    qxtest::FileWrites filling(data_);
    filling.fillAfter(report.size() + 10);
    s_DownLoadDataLoggerExtDorn3(w);
  }
  EXPECT_EQ(boxes(),
            std::vector<std::string>{
                "Form2\r\n\r\nSub s_DownLoadDataLoggerExternDorn3File\r\n\r\nError Source: "
                "Ostrel\r\nError Number: 57\r\nError Description: Device I/O error: " +
                csv() + ": " + std::strerror(ENOSPC) +
                "\r\n\r\nThe files Data_Logger.txt and Data_Logger.CSV are as they were before "
                "the download."});
  EXPECT_EQ(qxtest::readFile(txt()), "before\r\n");
  EXPECT_EQ(qxtest::readFile(csv()), "");
  EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());

  dialogs_.clear();
  s_DownLoadDataLoggerExtDorn3(w);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(qxtest::readFile(txt()), "before\r\n" + report);
  EXPECT_NE(qxtest::readFile(csv()).find("1;RS232;"), std::string::npos);
}

// A click on the switch button during channel 1: the block being read is
// written, then the channel's end and the closing lines; no further channel
// is read.
TEST_F(ModuleDownload, Gen3CancelEndsAfterTheBlock) {
  sim::ModuleData m = gen3Module();
  m.blockRecords = 1;
  Form2& w = open(m);
  w.mnuMakeFileVersionCSV.setChecked(false);
  converter().addFault({sim::FaultKind::Delay, 16, 100, 0.15});
  When cancel([&] { return w.lblNumRecord.caption() == "Samples downloaded:\r\n1 / 7"; },
              [&] { w.cmdCancelDLExt.click(); });

  s_DownLoadDataLoggerExtDorn3(w);

  EXPECT_TRUE(cancel.done());
  EXPECT_EQ(qxtest::readFile(txt()),
            kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] + kTxtChannelEnd + kGen3End);
  EXPECT_EQ(qxtest::readFile(csv()), "");
  EXPECT_EQ(requestsSent().back(), "12");  // the second block's units; no channel 2
  EXPECT_FALSE(w.v_Bol_CancelDownload);
}

// The box of a download that a communication failure ended at channel 1
// of gen3Module, which took its TXT file back.
const std::string kEndedAtChannel1 =
    "Downloading Data Logger Ext.  Comunication Error ! \r\n\r\nThe download ended at channel "
    "1. Channels not read: 1. The module keeps its records.\r\n\r\nThe file Data_Logger.txt is "
    "as it was before the download.";

// A request that keeps failing is sent a bounded number of times, then the
// user is asked: No ends the download, what its file got taken back, with a
// box that says so and where it ended (before any file is opened when the
// record counts fail); Yes tries again.
TEST_F(ModuleDownload, Gen3RetriesABoundedNumberOfTimesThenAsks) {
  const std::string whole = kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] + kTxtRecords[2] +
                            kTxtChannelEnd + kGen3End;
  const struct {
    const char* what;
    int command;          // of the request that fails
    const char* request;  // its bytes
    dlg::Answer answer;
    std::string end, txt;  // the box after the question ("": none), the TXT file
  } cases[] = {
      {"block, No", 16, "10 01 18 55", dlg::Answer::No, kEndedAtChannel1, ""},
      {"block, Yes", 16, "10 01 18 55", dlg::Answer::Yes, "", whole},
      {"counts, No", 15, "0F", dlg::Answer::No,
       "Downloading Data Logger Ext.  Comunication Error ! \r\n\r\nThe download ended before "
       "the record counts were read: no channel is read. The module keeps its records.",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form2& w = open(gen3Module());
    w.mnuMakeFileVersionCSV.setChecked(false);
    converter().addFault({sim::FaultKind::NoReply, c.command, kModuleAttempts});
    dialogs_.clear();
    dialogs_.answer(c.answer);

    s_DownLoadDataLoggerExtDorn3(w);

    std::vector<std::string> shown = {
        "Downloading Data Logger Ext.  Comunication Error ! \r\n\r\nContinue the Download ?"};
    if (!c.end.empty()) shown.push_back(c.end);
    EXPECT_EQ(boxes(), shown);
    const std::vector<std::string> sent = requestsSent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), c.request),
              kModuleAttempts + (c.end.empty() ? 1 : 0));
    EXPECT_EQ(qxtest::readFile(txt()), c.txt);
  }
}

// The cancel button while a block request keeps failing ends the download
// at the failed attempt, without the question, as a No would: the file is
// taken back.
TEST_F(ModuleDownload, Gen3CancelStopsTheRetries) {
  Form2& w = open(gen3Module());
  w.mnuMakeFileVersionCSV.setChecked(false);
  converter().addFault({sim::FaultKind::NoReply, 16, 100});
  When cancel([&] { return converter().count(16) == 1; }, [&] { w.cmdCancelDLExt.click(); });

  s_DownLoadDataLoggerExtDorn3(w);

  EXPECT_TRUE(cancel.done());
  EXPECT_EQ(boxes(), std::vector<std::string>{kEndedAtChannel1});
  EXPECT_EQ(converter().count(16), 1);
  EXPECT_EQ(qxtest::readFile(txt()), "");
  EXPECT_FALSE(w.v_Bol_CancelDownload);
}

// A click on the switch button while the record counts are read, before the
// button turns into the cancel: the link stays with the module and the
// report is whole.
TEST_F(ModuleDownload, Gen3SwitchWaitsForTheDownload) {
  Form2& w = open(gen3Module());
  w.mnuMakeFileVersionCSV.setChecked(false);
  converter().addFault({sim::FaultKind::Delay, 15, 1, 0.15});
  dialogs_.answer(dlg::Answer::No);  // should the converter be asked in the module's place
  When click([&] { return converter().count(15) == 1; }, [&] { w.cmdCancelDLExt.click(); });

  s_DownLoadDataLoggerExtDorn3(w);

  EXPECT_TRUE(click.done());
  EXPECT_EQ(g_intFrameAddr1, 0xFF);
  EXPECT_EQ(g_intFrameAddr2, 0xFF);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(qxtest::readFile(txt()), kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] +
                                         kTxtRecords[2] + kTxtChannelEnd + kGen3End);
  EXPECT_FALSE(w.v_Bol_DownloadRunning);
}

// What a module may send wrong: a unit index past the unit table, a block
// that announces more records than a block holds. Each is named in a box;
// nothing is read out of bounds (the sanitizers watch).
TEST_F(ModuleDownload, Gen3ModuleOutOfBounds) {
  {
    SCOPED_TRACE("unit 61");
    sim::ModuleData m = gen3Module();
    m.channels[1].records[0] = sim::gen3Record(3600, floatBytes(0x41480000), 61, 0x0A);
    Form2& w = open(m);
    s_DownLoadDataLoggerExtDorn3(w);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Unit index 61 outside the unit table (0-60)"), std::string::npos);
    const std::string report = qxtest::readFile(txt());
    EXPECT_NE(report.find("12,50   \r\n"), std::string::npos);
    EXPECT_NE(report.find(kTxtRecords[2]), std::string::npos);  // the records go on
  }
  {
    SCOPED_TRACE("block of 25");
    sim::ModuleData m = gen3Module();
    m.blockCount = 25;
    Form2& w = open(m);
    dialogs_.clear();
    s_DownLoadDataLoggerExtDorn3(w);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Channel 1: a block of 25 records, but a block holds at most 24"),
              std::string::npos);
    EXPECT_EQ(qxtest::readFile(txt()), kHeader + kChannel1 + kTxtChannelEnd + kGen3End);
    EXPECT_EQ(requestsSent().back(), "10 01 18 55");
  }
}

// A module that never sends its empty last block: each channel is read up
// to the count announced, whether a block reaches past it or ends on it;
// the files are whole and closed, a box names the channel, and a download
// from the module once it behaves goes through. (A safety click on the
// cancel stops a download that would not end.)
TEST_F(ModuleDownload, Gen3ReadsAChannelNoFurtherThanItsCount) {
  const struct {
    int blockRecords, blockCount;  // carried, and announced by every block
    std::vector<std::string> blocks;
  } cases[] = {{2, 2, {"10 01 18 55", "12", "10 01 18 AA", "12"}},
               {3, 3, {"10 01 18 55", "12", "10 01 18 AA"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blockRecords);
    sim::ModuleData m = gen3Module();
    m.blockRecords = c.blockRecords;
    m.blockCount = c.blockCount;
    Form2& w = open(m);
    dialogs_.clear();
    When safety([&] { return converter().count(16) > 20; }, [&] { w.cmdCancelDLExt.click(); });

    s_DownLoadDataLoggerExtDorn3(w);

    EXPECT_FALSE(safety.done());
    const std::string report = kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] +
                               kTxtRecords[2] + kTxtChannelEnd + kGen3End;
    EXPECT_EQ(qxtest::readFile(txt()), report);
    const std::string table = qxtest::readFile(csv());
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 7 + 1 + 3 + 2 + 2);
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           "Downloading Data Logger Ext.  Channel 1: the module sends more records "
                           "than it announced ! \r\n\r\nThe records past the count announced "
                           "are not read."});
    std::vector<std::string> want = {"06 6E 92 00 22", "0F", "11 00", "11 01"};
    want.insert(want.end(), c.blocks.begin(), c.blocks.end());
    want.insert(want.end(), {"11 02", "11 03"});
    EXPECT_EQ(requestsSent(), want);
    EXPECT_TRUE(w.cmdDownLoadDataLogger.enabled());

    module_->change([](sim::ModuleData& d) { d.blockCount = -1; });
    dialogs_.clear();
    s_DownLoadDataLoggerExtDorn3(w);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(qxtest::readFile(txt()), report + report);
  }
}

// A next block's reply lost once (the module has moved on past it) is not
// asked again - neither by the link, which would otherwise send it again on
// its own, nor by the download: channel 1 is read again from its first
// block, the records written skipped, and the files hold every record once.
// A module that sends fewer records than it announced has the records
// missing named by channel in a box. A download from the module once it
// behaves goes through.
TEST_F(ModuleDownload, Gen3RecordsMissingAreReadAgainOrNamed) {
  const std::string whole = kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] + kTxtRecords[2] +
                            kTxtChannelEnd + kGen3End;
  const struct {
    const char* what;
    int lostBlockReply, announced;
    std::string report;
    std::vector<std::string> blocks, boxes;
  } cases[] = {
      {"second block lost",
       2,
       -1,
       whole,
       {"10 01 18 55", "12", "10 01 18 AA", "10 01 18 55", "10 01 18 AA", "12", "10 01 18 AA"},
       {}},
      {"five announced, three sent",
       0,
       5,
       kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] + kTxtRecords[2] + kTxtChannelEnd +
           kGen3End,
       {"10 01 18 55", "12", "10 01 18 AA", "12", "10 01 18 AA"},
       {"Downloading Data Logger Ext.  Records missing from the files ! \r\n\r\nChannel 1: "
        "records 4 to 5 of 5\r\n\r\nNo reply of the module brought them; it keeps its records."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::ModuleData m = gen3Module();
    m.lostBlockReply = c.lostBlockReply;
    m.channels[1].announced = c.announced;
    Form2& w = open(m);
    w.mnuMakeFileVersionCSV.setChecked(false);
    g_intSendRetries = 3;  // the link's tries of a request, as above firmware 3.0
    dialogs_.clear();

    s_DownLoadDataLoggerExtDorn3(w);

    std::string report = c.report;
    if (c.announced >= 0)
      for (const char* n : {"1/3", "2/3", "3/3"}) {
        const std::string five = std::string(n, 2) + "5";
        report.replace(report.find(std::string("Record: ") + n), 8 + 3, "Record: " + five);
      }
    EXPECT_EQ(qxtest::readFile(txt()), report);
    EXPECT_EQ(boxes(), c.boxes);
    std::vector<std::string> want = {"06 6E 92 00 22", "0F", "11 00", "11 01"};
    want.insert(want.end(), c.blocks.begin(), c.blocks.end());
    want.insert(want.end(), {"11 02", "11 03"});
    EXPECT_EQ(requestsSent(), want);

    module_->change([](sim::ModuleData& d) {
      d.lostBlockReply = 0;
      d.channels[1].announced = -1;
    });
    dialogs_.clear();
    s_DownLoadDataLoggerExtDorn3(w);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(qxtest::readFile(txt()), report + whole);
  }
}

// A full channel that logs on while it is read (its oldest record out, a new
// one in) and whose next block's reply is lost: read again from its first
// block, the record in the place of the last one written is another one, so
// the records after it do not follow on from the file's. Nothing more of the
// channel is written, and a box names it; the other channels are read. The
// next download, the module steady, writes the channel as it then is.
TEST_F(ModuleDownload, Gen3AChannelThatMovedOnIsWrittenOnlyAsFarAsItFollowsOn) {
  sim::ModuleData m = gen3Module();
  m.lostBlockReply = 2;  // channel 1's second block, its record 3
  const rt::Bytes logged = sim::gen3Record(7200, floatBytes(0x41480000), 0, 0x0A);
  m.dropsOldestAfterBlock[2] = logged;
  Form2& w = open(m);
  w.mnuMakeFileVersionCSV.setChecked(false);
  dialogs_.clear();

  s_DownLoadDataLoggerExtDorn3(w);

  const std::string first =
      kHeader + kChannel1 + kTxtRecords[0] + kTxtRecords[1] + kTxtChannelEnd + kGen3End;
  EXPECT_EQ(qxtest::readFile(txt()), first);
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Downloading Data Logger Ext.  Records missing from the files ! "
                         "\r\n\r\nChannel 1: record 3 of 3\r\n\r\nRead again after a lost "
                         "reply, the channel holds another record in the place of the last one "
                         "written (a full channel drops its oldest record for each one it logs): "
                         "the records after it do not follow on from the files and are not "
                         "written. The module keeps its records."});
  EXPECT_EQ(requestsSent(),
            (std::vector<std::string>{"06 6E 92 00 22", "0F", "11 00", "11 01", "10 01 18 55", "12",
                                      "10 01 18 AA", "10 01 18 55", "11 02", "11 03"}));

  module_->change([](sim::ModuleData& d) { d.lostBlockReply = 0; });
  dialogs_.clear();
  s_DownLoadDataLoggerExtDorn3(w);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(qxtest::readFile(txt()),
            first + kHeader + kChannel1 +
                gen3RecordText(1, "02/01/1992;01:01:01", "Measure Error - Comunication Error",
                               "1,0   \xB0"
                               "C/s",
                               "OK") +
                gen3RecordText(2, "31/12/1991;23:59:30", "OK", "0   m;3/d", "Sample Error") +
                gen3RecordText(3, "01/01/1992;02:00:00", "OK", "12,50   m;3/h", "OK") +
                kTxtChannelEnd + kGen3End);
}

// A configuration block that cannot be read ends the download, not the
// program, with the error box; no file is touched.
TEST_F(ModuleDownload, Gen3ConfigurationFailureEndsOnlyTheDownload) {
  Form2& w = open(gen3Module());
  converter().addFault({sim::FaultKind::NoReply, 6, 100});
  EXPECT_NO_THROW(s_DownLoadDataLoggerExtDorn3(w));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("Form2\r\n\r\nSub s_ReadConfigDataLoggerExtDorn3", 0), 0u);
  EXPECT_EQ(converter().count(6), kModuleAttempts);
  EXPECT_EQ(converter().count(15), 0);
  EXPECT_EQ(qxtest::readFile(txt()), "");
}

// The value texts by kind, the status flags by device model, the unit texts.
TEST(ModuleReport, DecodeUvals) {
  setDecimalSeparator(",");
  const struct {
    const char* model;
    int16_t kind;
    rt::Bytes value;
    uint8_t d;
    const char* text;
  } cases[] = {
      {"QX 742", 0, floatBytes(0x41480000), 2, "12,50"},  // 12.5
      {"QX 742", 1, floatBytes(0xC0200000), 0, "-2"},     // -2.5 to the even digit
      {"QX 742", 2, rt::bytes({0xFF, 0xFF, 0xFF, 0x85}), 2, "-1,23"},
      {"QX 742", 7, rt::bytes({0, 0, 0, 5}), 2, "0,05"},
      {"QX 742", 3, rt::bytes({0, 0, 0, 5}), 0, "5"},
      {"QX 742", 8, floatBytes(0x41C8F5C3), 5, "25,12"},  // 25.12 in its shortest form
      {"QX 742", 11, rt::bytes({0x60, 0, 0, 0}), 0,
       "(2)flag calibrazione in corso-flag dosaggio in corso"},
      {"QX 742", 11, rt::bytes({0x80, 0, 0, 0}), 0, "flag simulazione portata"},
      {"QX 742", 11, rt::bytes({0, 0x01, 0x01, 0}), 0,
       "(2)flag errore sensori RTD-flag allarme di max potenza t."},
      {"QX 741", 11, rt::bytes({0, 0x01, 0x01, 0}), 0, "flag eccitazione troppo veloce"},
      {"QX 742", 11, rt::bytes({0, 0, 0, 0}), 0, ""},
      {"QX 731", 11, rt::bytes({0x60, 0, 0, 0}), 0, "Error Device Model"},
      {"QX 742", 12, rt::bytes({0, 0, 0, 0}), 0, "Ostrel - Type Error"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(f_Str_DecodeUvals(c.model, c.kind, c.value, c.d), c.text) << c.kind << " " << c.text;

  Gen3Channel ch;
  const struct {
    int16_t kind, readMode;
    const char* text;
  } units[] = {{0, 1, "m3/h"},        {0, 3, "m3"}, {1, 0, "m3"},         {5, 0, "P-m3"},
               {9, 0, "Temp. T1 m3"}, {11, 0, ""},  {15, 0, "Error Unit"}};
  for (const auto& u : units) {
    ch.kind = u.kind;
    ch.readMode = u.readMode;
    EXPECT_EQ(gen3UnitText(ch, "m3", 'h'), u.text) << u.kind;
  }
  rt::Bytes table(240, '\0');
  table.replace(0, 4, "\"C\0\0", 4);
  table.replace(236, 4, "m3/h");
  const Gen3UnitTable decoded = decodeGen3UnitTable(table);
  EXPECT_EQ(decoded[0],
            "\xB0"
            "C");
  EXPECT_EQ(decoded[59], "m3/h");
  EXPECT_EQ(gen3UnitName(decoded, 60), "");
  EXPECT_EQ(gen3UnitName(decoded, 61), std::nullopt);
  setDecimalSeparator(std::nullopt);
}

}  // namespace
}  // namespace ostrel
