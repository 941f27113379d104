// The logger files of both converter windows: the downloads of the
// converter's own loggers against the simulated converter (the files'
// bytes against golden files), the prompts of the buttons and the Settings
// items, the viewer and the graphic-display window's dispatch.
#include "ostrel/windows/logger_files.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "ostrel/link/link_settings.h"
#include "ostrel/loggers/logger_test_support.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/converter_window_fixture.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/internal_downloads.h"
#include "platform/dialog/dialog_service.h"
#include "platform/testing/file_writes.h"
#include "platform/testing/files.h"
#include "platform/testing/recording_program.h"
#include "simulator/loggers.h"
#include "simulator/vrt.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// ---- the downloads ---------------------------------------------------------------------

enum class Logger { Data, Event, MinMax };

void download(Form2& f, Logger l) {
  if (l == Logger::Data) f.s_DownLoadDataLoggerIntExtDorn2();
  if (l == Logger::Event) f.s_DownLoadEventLoggerFile();
  if (l == Logger::MinMax) f.s_DownLoadMinMaxLoggerFile();
}
void download(Form3& f, Logger l) {
  if (l == Logger::Data) f.s_DownLoadDataLoggerInt();
  if (l == Logger::Event) f.s_DownloadEventLoggerInt();
  if (l == Logger::MinMax) f.s_DownLoadMinMaxLoggerFile();
}

struct DownloadRow {
  const char* what;
  Logger logger;
  bool txt, csv, tidemap;
};
const DownloadRow kDownloads[] = {
    {"data_txt", Logger::Data, true, false, false},  {"data_csv", Logger::Data, false, true, false},
    {"data_both", Logger::Data, true, true, false},  {"event", Logger::Event, false, false, false},
    {"minmax", Logger::MinMax, false, false, false},
};

class LoggerFiles : public LoggerWindowFixture {
 protected:
  void SetUp() override {
    LoggerWindowFixture::SetUp();
    fs::create_directories(logs());
  }

  // The converter identified as the window's load leaves it, its texts
  // loaded; the logger procedures are then called on a window that is not
  // loaded, with its port open.
  void identify(sim::Scenario s) {
    start(s);
    g_strVersion = " Ver. 3.06";
    g_strSerialNumber = "12345";
    s_LoadAlarmTexts(g_strModel, 0);
    s_LoadFlowLabels(0);
  }
  // A graphic-display converter of that model with the default scenario.
  void identify(const char* model) {
    sim::Scenario s;
    s.model = model;
    identify(s);
  }
  template <class Window>
  void ready(Window& form) {
    form.s_ReadLoggerSettings();
    ASSERT_TRUE(f_Bol_ReopenPort(form.MSComm1));
  }

  std::string logs() const { return (folder() / "logs").string() + "/"; }
  std::string stored(const char* key) {
    return f_Str_ReadDataFromFile(f_Str_SettingsFilePath(), key);
  }
  void store(const char* key, const std::string& value) {
    s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), key, value);
  }
  // The logger's folder is logs/ and the file is there (empty).
  void fileThere(const char* folderKey, const std::string& name) {
    store(folderKey, logs());
    qxtest::writeFile(logs() + name, "");
  }

  // An empty logs folder.
  void freshLogs() {
    fs::remove_all(folder() / "logs");
    fs::create_directories(folder() / "logs");
  }
  // The texts of the boxes shown so far.
  static std::vector<std::string> texts(const dlg::ScopedScriptedDialogs& boxes) {
    return boxes.messageTexts();
  }
  // How many records the converter's event logger or internal data logger holds.
  static int& records(sim::Scenario& sc, bool events) {
    return events ? sc.eventRecords : sc.internalRecords;
  }
  // Fresh logs with the event or data logger's file `name` there, and the
  // loggers installed with `count` records in that one; its record requests'
  // handler comes back, for a test that answers around it.
  sim::Handler loggerHolding(bool events, const std::string& name, int count) {
    freshLogs();
    fileThere(events ? kEventLoggerKeys.folder : kDataLoggerKeys.folder, name);
    sim::installLoggers(converter());
    converter().update([&](sim::Scenario& sc) { records(sc, events) = count; });
    return converter().handler(events ? 11 : 2);
  }

  // Clear requests of a logger command (its one data byte 0xAA) seen so far.
  int clears(int command) {
    int n = 0;
    for (const auto& r : converter().requests())
      if (static_cast<int>(rt::byteAt(r.frame, 3)) == command && rt::byteAt(r.frame, 4) == 1 &&
          rt::byteAt(r.frame, 5) == 0xAA)
        ++n;
    return n;
  }

  // The event logger of two events; its clear request notes the size of
  // `path` when it arrives, and is answered only with `answerClear`.
  void eventsNotingClear(const std::string& path, bool answerClear) {
    converter().update([](sim::Scenario& s) { s.eventRecords = 2; });
    converter().setHandler(
        11,
        [this, path, answerClear](const sim::Request& r,
                                  sim::Scenario& s) -> std::optional<sim::Reply> {
          const int i = static_cast<unsigned char>(r.data.at(0));
          if (i == 0xAA) {
            std::error_code ec;
            sizeAtClear_ = static_cast<long>(fs::file_size(path, ec));
            if (!answerClear) return std::nullopt;
            s.eventRecords = 0;
            return sim::Reply{std::string(1, '\0')};
          }
          return sim::Reply{sim::eventRecordData({86400LL * 365 * 12 + 60 * i, 1u << i}, i, 2, s)};
        });
  }
  // Each logger and choice of files, twice with the same records logged
  // again in between: the files hold the golden report twice, and the logger
  // was cleared after each download.
  template <class Window>
  void downloadsAppendTheReports(Window& form, const std::string& window,
                                 const std::vector<DownloadRow>& rows,
                                 const std::function<void()>& refill) {
    for (const DownloadRow& row : rows) {
      SCOPED_TRACE(window + " " + row.what);
      fs::remove_all(folder() / "logs");
      fs::create_directories(folder() / "logs");
      form.mnuMakeFileVersionTXT.setChecked(row.txt);
      form.mnuMakeFileVersionCSV.setChecked(row.csv);
      std::vector<std::pair<std::string, std::string>> files;  // name, golden
      int command = 2;
      const std::string golden = window + "_" + (row.tidemap ? "tidemap_" : "");
      if (row.logger == Logger::Data) {
        if (row.txt) files.push_back({form.v_Str_NameFileDataLoggerTXT, golden + "data.txt"});
        if (row.csv) files.push_back({form.v_Str_NameFileDataLoggerCSV, golden + "data.csv"});
        // The TXT file is looked for while it is written, else the CSV file.
        store(kDataLoggerKeys.folder, logs());
        qxtest::writeFile(logs() + files.front().first, "");
      } else {
        const bool events = row.logger == Logger::Event;
        command = events ? 11 : 12;
        const std::string& name =
            events ? form.v_Str_NameFileEventLogger : form.v_Str_NameFileMinMaxLogger;
        files.push_back({name, golden + (events ? "event.txt" : "minmax.txt")});
        store(events ? kEventLoggerKeys.folder : kMinMaxLoggerKeys.folder, logs());
        qxtest::writeFile(logs() + name, "");
      }
      const int clearsBefore = clears(command);
      refill();
      download(form, row.logger);
      refill();
      download(form, row.logger);
      EXPECT_EQ(clears(command), clearsBefore + 2);
      for (const auto& [name, goldenName] : files) {
        const std::string bytes = qxtest::readFile(logs() + name);
        ASSERT_EQ(bytes.size() % 2, 0u);
        EXPECT_EQ(bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2));
        expectGolden(goldenName, bytes.substr(0, bytes.size() / 2));
      }
      if (row.logger == Logger::Data && !row.txt) {
        EXPECT_FALSE(qxtest::exists(logs() + form.v_Str_NameFileDataLoggerTXT));
      }
      EXPECT_EQ(form.lblPath.caption(),
                logs() + (row.logger == Logger::Data ? form.v_Str_NameFileDataLoggerTXT
                                                     : files.front().first));
    }
  }

  // The script's last steps with the graphic-display window: its data-logger
  // button clicked once it is enabled again; the download then clears the
  // logger once, with no box, `check` looks at the files and End closes.
  void thenADownloadThatClears(Script& script, Form2& form, const dlg::ScriptedDialogs& boxes,
                               std::function<void()> check) {
    script
        .when([&form] { return form.cmdDownLoadDataLogger.enabled(); },
              [&form] { form.cmdDownLoadDataLogger.click(); })
        .when([&form] { return !form.v_Bol_DownloadDataLogger; },
              [this, &form, &boxes, check] {
                EXPECT_TRUE(boxes.messages().empty());
                EXPECT_EQ(clears(2), 1);
                EXPECT_EQ(converter().scenario().internalRecords, 0);
                check();
                typeKey(form, Qt::Key_End);
              });
  }

  std::atomic<long> sizeAtClear_{-2};
};

TEST_F(LoggerFiles, DownloadsOfBothWindowsAppendTheGoldenReports) {
  dlg::ScopedScriptedDialogs boxes;
  auto refill = [this] {
    sim::installLoggers(converter());
    converter().update([](sim::Scenario& s) { s.internalRecords = 3, s.eventRecords = 2; });
  };
  {
    sim::Scenario s;
    s.model = "QX 741";
    identify(s);
    Form2 form(nullptr);
    ready(form);
    downloadsAppendTheReports(form, "form2", {std::begin(kDownloads), std::end(kDownloads)},
                              refill);
  }
  {
    sim::Scenario s;
    s.model = "QX 513";
    s.alphanumeric = true;
    s.hardwareSets = 0x800;
    identify(s);
    Form3 form(nullptr);
    ready(form);
    form.mnuTIDEMAPInteraceFormatFileCSV.setChecked(false);
    downloadsAppendTheReports(form, "form3", {std::begin(kDownloads), std::end(kDownloads)},
                              refill);
    // The TIDEMAP format writes the data logger's numbers with a point.
    form.mnuTIDEMAPInteraceFormatFileCSV.setChecked(true);
    downloadsAppendTheReports(form, "form3", {{"data_both", Logger::Data, true, true, true}},
                              refill);
  }
  EXPECT_TRUE(boxes.shown().empty());
}

// The clear goes out once the file is written and closed; a failure before
// it leaves the file written and the logger uncleared, with the window's
// message for a communication failure (the graphic-display window's names
// the data logger).
TEST_F(LoggerFiles, ClearFollowsTheClosedFileAndAFailureBeforeItSendsNone) {
  sim::Scenario s;
  s.model = "QX 741";
  identify(s);
  Form2 form(nullptr);
  ready(form);
  dlg::ScopedScriptedDialogs boxes;
  const std::string path = logs() + form.v_Str_NameFileEventLogger;
  fileThere(kEventLoggerKeys.folder, form.v_Str_NameFileEventLogger);

  eventsNotingClear(path, true);
  form.s_DownLoadEventLoggerFile();
  const long written = static_cast<long>(fs::file_size(path));
  EXPECT_GT(written, 100);
  EXPECT_EQ(sizeAtClear_, written);
  EXPECT_EQ(converter().scenario().eventRecords, 0);
  EXPECT_TRUE(boxes.shown().empty());

  eventsNotingClear(path, false);
  form.s_DownLoadEventLoggerFile();
  EXPECT_EQ(static_cast<long>(fs::file_size(path)), 2 * written);
  EXPECT_EQ(sizeAtClear_, 2 * written);
  EXPECT_EQ(converter().scenario().eventRecords, 2);
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].text,
            "Downloading Data Logger Int.  Comunication Error !\r\n\r\n"
            "The file Event_Logger.txt is complete, but the logger could not be cleared: it "
            "keeps its records, and the next download writes them again.\r\n\r\n"
            "Check the comunication with the device and restart the Download.");
  EXPECT_FALSE(form.v_Bol_DownloadRunning);
}

// Each file of a download is appended with one write and is on the disk
// (the file synced, and its folder, as the file was empty or new) before
// the logger's clear request goes out.
TEST_F(LoggerFiles, EachFileIsOneWriteOnTheDiskBeforeTheClear) {
  sim::Scenario s;
  s.model = "QX 741";
  identify(s);
  Form2 form(nullptr);
  ready(form);
  form.mnuMakeFileVersionTXT.setChecked(true);
  form.mnuMakeFileVersionCSV.setChecked(true);
  dlg::ScopedScriptedDialogs boxes;
  const std::string txt = form.v_Str_NameFileDataLoggerTXT, csv = form.v_Str_NameFileDataLoggerCSV,
                    events = form.v_Str_NameFileEventLogger,
                    minMax = form.v_Str_NameFileMinMaxLogger;
  fileThere(kDataLoggerKeys.folder, txt);
  fileThere(kEventLoggerKeys.folder, events);
  fileThere(kMinMaxLoggerKeys.folder, minMax);
  sim::installLoggers(converter());
  converter().update([](sim::Scenario& sc) { sc.internalRecords = 3, sc.eventRecords = 2; });
  qxtest::FileWrites writes(folder() / "logs");
  for (Logger l : {Logger::Data, Logger::Event, Logger::MinMax}) download(form, l);

  std::vector<std::pair<double, std::string>> clearRequests;
  for (const auto& r : converter().requests())
    if (rt::byteAt(r.frame, 4) == 1 && rt::byteAt(r.frame, 5) == 0xAA)
      clearRequests.emplace_back(r.time, "clear " + std::to_string(rt::byteAt(r.frame, 3)));
  const auto written = [&](const std::string& name) {
    return "write " + name + " " + std::to_string(qxtest::readFile(logs() + name).size());
  };
  EXPECT_EQ(qxtest::timeline(writes.calls(), clearRequests),
            (std::vector<std::string>{written(txt), "sync " + txt, "sync .", written(csv),
                                      "sync " + csv, "sync .", "clear 2", written(events),
                                      "sync " + events, "sync .", "clear 11", written(minMax),
                                      "sync " + minMax, "sync .", "clear 12"}));
  EXPECT_TRUE(boxes.shown().empty());
}

// A logger that announces more records than a download reads (32 data
// records, 64 events) keeps them all: the file gets the records read, no
// clear goes out and a box says so. Once the converter announces no more
// than that, the next download reads and clears the logger.
TEST_F(LoggerFiles, RecordsBeyondWhatADownloadReadsKeepTheLogger) {
  sim::Scenario s;
  s.model = "QX 741";
  identify(s);
  Form2 form(nullptr);
  ready(form);
  form.mnuMakeFileVersionTXT.setChecked(true);
  form.mnuMakeFileVersionCSV.setChecked(false);
  dlg::ScopedScriptedDialogs boxes;
  const struct {
    const char* what;
    Logger logger;
    int command, announced, most;
  } cases[] = {{"data", Logger::Data, 2, 40, 32}, {"events", Logger::Event, 11, 70, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool events = c.logger == Logger::Event;
    const std::string name =
        events ? form.v_Str_NameFileEventLogger : form.v_Str_NameFileDataLoggerTXT;
    fileThere(events ? kEventLoggerKeys.folder : kDataLoggerKeys.folder, name);
    const auto announce = [&](int records) {
      converter().update(
          [&](sim::Scenario& sc) { (events ? sc.eventRecords : sc.internalRecords) = records; });
    };
    sim::installLoggers(converter());
    announce(c.announced);
    boxes.clear();
    const int clearsBefore = clears(c.command);
    download(form, c.logger);
    EXPECT_EQ(clears(c.command), clearsBefore);
    const std::string report = qxtest::readFile(logs() + name);
    const std::string most = std::to_string(c.most), announced = std::to_string(c.announced);
    EXPECT_NE(report.find("Record " + most + "/" + announced + " "), std::string::npos);
    EXPECT_EQ(report.find("Record " + std::to_string(c.most + 1) + "/"), std::string::npos);
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, std::vector<std::string>{
                         "Record " + std::to_string(c.most + 1) +
                         " and the ones after it are not read: the logger announces " + announced +
                         " records and a download reads at most " + most +
                         ".\r\nThe records before it are written; the logger keeps its records."});

    boxes.clear();
    announce(c.most);
    download(form, c.logger);
    EXPECT_EQ(clears(c.command), clearsBefore + 1);
    EXPECT_TRUE(boxes.messages().empty());
  }
}

// The converter stops answering in the middle of a download (a record, or
// the units' read of the min/max logger) or does not answer the clear: in
// either window a box says that the communication failed, what the files
// hold and that the logger was not cleared. The next download, answered,
// writes the records (again, after a failed clear) and clears the logger.
TEST_F(LoggerFiles, CommunicationFailuresSayWhatIsWrittenAndTheNextDownloadRuns) {
  const std::string reading =
      "The communication failed while the records were read: no file is written and the "
      "logger is not cleared.";
  const std::string notCleared =
      " complete, but the logger could not be cleared: it keeps its records, and the next "
      "download writes them again.";
  const std::string check =
      "\r\n\r\nCheck the comunication with the device and restart the Download.";
  const std::string dataFailure = "Downloading Data Logger Int.  Comunication Error !\r\n\r\n";
  const std::string minMaxFailure = "Sub s_DownLoadMinMaxLogger - Comunication Error ! \r\n\r\n";
  const struct {
    const char* what;
    bool graphic;
    Logger logger;
    int command, silentByte;  // the requests left unanswered: command, first data byte
    std::string box;
  } cases[] = {
      {"graphic data, record 2", true, Logger::Data, 2, 1, dataFailure + reading + check},
      {"graphic data, clear", true, Logger::Data, 2, 0xAA,
       dataFailure + "The files Data_Logger.txt and Data_Logger.csv are" + notCleared + check},
      {"alphanumeric data, record 2", false, Logger::Data, 2, 1, dataFailure + reading + check},
      {"alphanumeric data, clear", false, Logger::Data, 2, 0xAA,
       dataFailure + "The files Data_Logger.txt and Data_Logger.csv are" + notCleared + check},
      {"alphanumeric events, event 2", false, Logger::Event, 11, 1, dataFailure + reading + check},
      {"alphanumeric events, clear", false, Logger::Event, 11, 0xAA,
       dataFailure + "The file Event_Logger.txt is" + notCleared + check},
      {"alphanumeric min/max, units", false, Logger::MinMax, 1, 0, minMaxFailure + reading + check},
      {"alphanumeric min/max, clear", false, Logger::MinMax, 12, 0xAA,
       minMaxFailure + "The file MinMax_Logger.txt is" + notCleared + check},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Scenario s;
    s.model = c.graphic ? "QX 741" : "QX 513";
    s.alphanumeric = !c.graphic;
    s.hardwareSets = c.graphic ? 0 : 0x800;
    identify(s);
    g_intSendRetries = 0;
    std::unique_ptr<Form2> f2;
    std::unique_ptr<Form3> f3;
    if (c.graphic) {
      f2 = std::make_unique<Form2>(nullptr);
      ready(*f2);
    } else {
      f3 = std::make_unique<Form3>(nullptr);
      ready(*f3);
      f3->mnuTIDEMAPInteraceFormatFileCSV.setChecked(false);
    }
    ui::Menu& txtItem = c.graphic ? f2->mnuMakeFileVersionTXT : f3->mnuMakeFileVersionTXT;
    ui::Menu& csvItem = c.graphic ? f2->mnuMakeFileVersionCSV : f3->mnuMakeFileVersionCSV;
    txtItem.setChecked(true);
    csvItem.setChecked(true);
    fs::remove_all(folder() / "logs");
    fs::create_directories(folder() / "logs");
    std::vector<std::string> names;
    if (c.logger == Logger::Data) {
      names = {"Data_Logger.txt", "Data_Logger.csv"};
      fileThere(kDataLoggerKeys.folder, names[0]);
    } else {
      const bool events = c.logger == Logger::Event;
      names = {events ? "Event_Logger.txt" : "MinMax_Logger.txt"};
      fileThere(events ? kEventLoggerKeys.folder : kMinMaxLoggerKeys.folder, names[0]);
    }
    auto contents = sim::installLoggers(converter());
    converter().update([](sim::Scenario& sc) { sc.internalRecords = 3, sc.eventRecords = 2; });
    const auto cleared = [&] {
      bool empty = false;
      converter().update([&](sim::Scenario& sc) {
        empty = c.logger == Logger::Data ? sc.internalRecords == 0
                : c.logger == Logger::Event
                    ? sc.eventRecords == 0
                    : !contents->minMax.values.empty() && contents->minMax.values[0] == 0.0f;
      });
      return empty;
    };
    const auto downloadOnce = [&] {
      if (f2) download(*f2, c.logger);
      if (f3) download(*f3, c.logger);
    };
    const auto fileSizes = [&] {
      std::vector<size_t> sizes;
      for (const auto& n : names) sizes.push_back(qxtest::readFile(logs() + n).size());
      return sizes;
    };

    dlg::ScopedScriptedDialogs boxes;
    const sim::Handler answers = converter().handler(c.command);
    converter().setHandler(
        c.command,
        [answers, c](const sim::Request& r, sim::Scenario& sc) -> std::optional<sim::Reply> {
          if (!r.data.empty() && static_cast<int>(rt::byteAt(r.data, 1)) == c.silentByte)
            return std::nullopt;
          return answers(r, sc);
        });
    downloadOnce();
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0].text, c.box);
    EXPECT_EQ(boxes.messages()[0].icon, dlg::Icon::Exclamation);
    EXPECT_FALSE(cleared());
    const std::vector<size_t> first = fileSizes();
    const bool complete = c.silentByte == 0xAA;
    for (size_t size : first) EXPECT_EQ(size > 0, complete);
    if (f2) {
      EXPECT_FALSE(f2->v_Bol_DownloadRunning);
    }

    // The converter answers again: the next download runs to its clear.
    converter().setHandler(c.command, answers);
    boxes.clear();
    downloadOnce();
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_TRUE(cleared());
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string bytes = qxtest::readFile(logs() + names[i]);
      EXPECT_GT(bytes.size(), 0u);
      // After a failed clear the same records are in the file twice.
      if (complete) {
        EXPECT_EQ(bytes, bytes.substr(0, first[i]) + bytes.substr(0, first[i]));
      }
    }
  }
}

// Records whose replies have neither record length are left out of the
// report; the box names exactly those, with the lengths of their replies,
// and the logger keeps its records - also when the one left out is the last,
// where the download ends as after a last record read: no slot past the
// count is asked for or written. The count comes from a reply left out as
// well, so that a logger whose every reply has the wrong length (those of the
// slots past its count too) gets no record and a box naming only the records
// it holds. Once the replies are whole again, the next download clears the
// logger.
TEST_F(LoggerFiles, RecordsLeftOutAreNamedAndKeepTheLogger) {
  identify("QX 741");
  Form2 form(nullptr);
  ready(form);
  form.mnuMakeFileVersionTXT.setChecked(true);
  form.mnuMakeFileVersionCSV.setChecked(true);
  const std::string name = form.v_Str_NameFileDataLoggerTXT;
  const auto replyOf = [](int length) {
    sim::InternalRecord r;
    if (length != 33) r.dataLength = length - 5;
    return r;
  };
  const std::string lengths = " bytes long, not the 33 or 49 bytes of a record.\r\n";
  const std::string others = "The other records are written; the logger keeps its records.";
  const std::string none = "No record is written; the logger keeps its records.";
  const struct {
    const char* what;
    std::vector<int> lengths;  // of the replies of the records the logger holds
    int past;                  // of the replies of the slots past the count
    std::string box;
  } cases[] = {
      {"the second", {33, 40, 33}, 33, "Record 2 is left out: its reply is 40" + lengths + others},
      {"the last", {33, 33, 40}, 33, "Record 3 is left out: its reply is 40" + lengths + others},
      {"the first and the last",
       {34, 33, 50},
       33,
       "Records 1 and 3 are left out: their replies are 34 and 50" + lengths + others},
      {"the only one", {40}, 33, "Record 1 is left out: its reply is 40" + lengths + none},
      {"every reply",
       {40, 34, 50},
       40,
       "Records 1, 2 and 3 are left out: their replies are 40, 34 and 50" + lengths + none},
  };
  dlg::ScopedScriptedDialogs boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int held = static_cast<int>(c.lengths.size());
    fileThere(kDataLoggerKeys.folder, name);
    qxtest::writeFile(logs() + form.v_Str_NameFileDataLoggerCSV, "");
    sim::LoggerContents contents;
    for (int length : c.lengths) contents.internal.push_back(replyOf(length));
    contents.internal.resize(kInternalLoggerRecords, replyOf(c.past));
    sim::installLoggers(converter(), contents);
    converter().update([held](sim::Scenario& sc) { sc.internalRecords = held; });
    boxes.clear();
    converter().clearLog();
    form.s_DownLoadDataLoggerIntExtDorn2();
    EXPECT_EQ(clears(2), 0);
    int pastTheCount = 0;  // requests of the slots past the count
    for (const auto& r : converter().requests())
      if (rt::byteAt(r.frame, 3) == 2 && rt::byteAt(r.frame, 4) == 1 &&
          static_cast<int>(rt::byteAt(r.frame, 5)) >= held && rt::byteAt(r.frame, 5) < 0xAA)
        ++pastTheCount;
    EXPECT_EQ(pastTheCount, 0);
    EXPECT_EQ(texts(boxes), std::vector<std::string>{c.box});
    const std::string report = qxtest::readFile(logs() + name);
    const std::string csv = qxtest::readFile(logs() + form.v_Str_NameFileDataLoggerCSV);
    const std::string count = "/" + std::to_string(held) + " ";
    for (int i = 0; i < held; ++i)
      EXPECT_EQ(report.find("Record " + std::to_string(i + 1) + count) != std::string::npos,
                c.lengths[i] == 33)
          << i;
    EXPECT_EQ(report.find("Record " + std::to_string(held + 1) + "/"), std::string::npos);
    int csvRecords = 0;  // lines after the 12 of the header
    for (const auto& row : readCsv(csv, ';'))
      if (row.size() > 1) ++csvRecords;
    EXPECT_EQ(csvRecords, std::count(c.lengths.begin(), c.lengths.end(), 33));

    boxes.clear();
    sim::installLoggers(converter());
    converter().update([](sim::Scenario& sc) { sc.internalRecords = 3; });
    form.s_DownLoadDataLoggerIntExtDorn2();
    EXPECT_EQ(clears(2), 1);
    EXPECT_TRUE(boxes.messages().empty());
  }
}

// A logger whose count is 0 at the download (it fell to 0 after the button
// was enabled) gets no record: a box says it is empty, no file changes and no
// clear goes out - also when the converter logs a record right after it
// answered that it holds none, which then stays in the logger. The next
// download writes the record the logger holds and clears it.
TEST_F(LoggerFiles, AnEmptyLoggerWritesNothingAndKeepsWhatItLogsMeanwhile) {
  identify("QX 741");
  Form2 form(nullptr);
  ready(form);
  form.mnuMakeFileVersionTXT.setChecked(true);
  form.mnuMakeFileVersionCSV.setChecked(true);
  dlg::ScopedScriptedDialogs boxes;
  const struct {
    const char* what;
    Logger logger;
    int command;
    bool logsMeanwhile;
  } cases[] = {
      {"data", Logger::Data, 2, false},
      {"data, a record logged after the first reply", Logger::Data, 2, true},
      {"events", Logger::Event, 11, false},
      {"events, an event logged after the first reply", Logger::Event, 11, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool events = c.logger == Logger::Event;
    const std::vector<std::string> names =
        events ? std::vector<std::string>{form.v_Str_NameFileEventLogger}
               : std::vector<std::string>{form.v_Str_NameFileDataLoggerTXT,
                                          form.v_Str_NameFileDataLoggerCSV};
    const sim::Handler answers = loggerHolding(events, names[0], 0);
    if (c.logsMeanwhile)
      converter().setHandler(c.command, [answers, events, logged = std::make_shared<bool>(false)](
                                            const sim::Request& r, sim::Scenario& sc) {
        std::optional<sim::Reply> reply = answers(r, sc);
        if (!*logged) records(sc, events) = 1;
        *logged = true;
        return reply;
      });
    boxes.clear();
    converter().clearLog();
    download(form, c.logger);
    EXPECT_EQ(texts(boxes), std::vector<std::string>{kEmptyLoggerText});
    EXPECT_EQ(converter().count(c.command), 1);
    EXPECT_EQ(clears(c.command), 0);
    for (const auto& n : names) EXPECT_EQ(qxtest::readFile(logs() + n), "") << n;
    converter().update([&](sim::Scenario& sc) {
      EXPECT_EQ(records(sc, events), c.logsMeanwhile ? 1 : 0);
      records(sc, events) = 1;
    });

    converter().setHandler(c.command, answers);
    boxes.clear();
    download(form, c.logger);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(clears(c.command), 1);
    EXPECT_NE(qxtest::readFile(logs() + names[0]).find("\r\nRecord 1/1 \r\n"), std::string::npos);
    if (!events) {
      EXPECT_NE(qxtest::readFile(logs() + names[1]).find("\r\n1;"), std::string::npos);
    }
    converter().update([&](sim::Scenario& sc) { EXPECT_EQ(records(sc, events), 0); });
  }
}

// A reply that names another record than the one asked (a stale reply) is
// asked again. A record whose replies keep naming another is left out: the
// box names it and the record its replies name, and the logger keeps its
// records. Each record read is in the file once. The next download, answered
// rightly, writes them all and clears the logger.
TEST_F(LoggerFiles, AReplyNamingAnotherRecordIsAskedAgain) {
  identify("QX 741");
  Form2 form(nullptr);
  ready(form);
  form.mnuMakeFileVersionTXT.setChecked(true);
  form.mnuMakeFileVersionCSV.setChecked(false);
  dlg::ScopedScriptedDialogs boxes;
  const struct {
    const char* what;
    Logger logger;
    int command;
    int staleReplies;  // to the request of record 2
  } cases[] = {
      {"data, once", Logger::Data, 2, 1},
      {"data, always", Logger::Data, 2, 1000},
      {"events, once", Logger::Event, 11, 1},
      {"events, always", Logger::Event, 11, 1000},
  };
  const auto occurrences = [](const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool events = c.logger == Logger::Event;
    const std::string name =
        events ? form.v_Str_NameFileEventLogger : form.v_Str_NameFileDataLoggerTXT;
    const sim::Handler answers = loggerHolding(events, name, 3);
    converter().setHandler(c.command, [answers, left = std::make_shared<int>(c.staleReplies)](
                                          const sim::Request& r, sim::Scenario& sc) {
      if (r.data.size() == 1 && r.data[0] == 1 && *left > 0) {
        --*left;
        sim::Request earlier = r;  // the reply to the request of record 1
        earlier.data[0] = 0;
        return answers(earlier, sc);
      }
      return answers(r, sc);
    });
    boxes.clear();
    const int clearsBefore = clears(c.command);
    download(form, c.logger);
    const bool kept = c.staleReplies > 1;
    EXPECT_EQ(texts(boxes),
              kept ? std::vector<std::string>{"Record 2 is left out: the replies to its "
                                              "request name record 1.\r\nThe other "
                                              "records are written; the logger keeps its "
                                              "records."}
                   : std::vector<std::string>{});
    EXPECT_EQ(clears(c.command), clearsBefore + (kept ? 0 : 1));
    std::string file = qxtest::readFile(logs() + name);
    EXPECT_EQ(occurrences(file, "Record 1/3 "), 1);
    EXPECT_EQ(occurrences(file, "Record 2/3 "), kept ? 0 : 1);
    EXPECT_EQ(occurrences(file, "Record 3/3 "), 1);
    if (!kept) continue;

    converter().setHandler(c.command, answers);
    boxes.clear();
    download(form, c.logger);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(clears(c.command), clearsBefore + 1);
    file = qxtest::readFile(logs() + name);
    EXPECT_EQ(occurrences(file, "Record 2/3 "), 1);
  }
}

// A count that changes once record 3 is answered: one that falls (the
// logger cleared at the converter and logging anew, so that its slots may
// hold records never read) or one that grows after the last record read,
// while the files are written (the count is asked again just before the
// clear). The records read are written, no clear goes out and a box says
// why; the next download writes the records the logger holds then and
// clears it.
TEST_F(LoggerFiles, ACountThatChangesDuringTheDownloadKeepsTheLogger) {
  identify("QX 741");
  Form2 form(nullptr);
  ready(form);
  form.mnuMakeFileVersionTXT.setChecked(true);
  form.mnuMakeFileVersionCSV.setChecked(true);
  dlg::ScopedScriptedDialogs boxes;
  const auto fell = [](int to) {
    return "The logger's count fell from 5 to " + std::to_string(to) +
           " while its records were read: it was cleared meanwhile, and records it logged since "
           "may not be read.\r\nThe records read are written; the logger keeps its records.";
  };
  const std::string grew =
      "Record 4 and the ones after it are not read: the logger announces 4 records.\r\nThe "
      "records before it are written; the logger keeps its records.";
  const struct {
    const char* what;
    Logger logger;
    int count, then;  // the count before and after the reply to record 3
    std::string box;
  } cases[] = {
      {"data, falls below the records read", Logger::Data, 5, 2, fell(2)},
      {"data, falls above them", Logger::Data, 5, 4, fell(4)},
      {"events, falls below the records read", Logger::Event, 5, 2, fell(2)},
      {"data, grows after the last record", Logger::Data, 3, 4, grew},
      {"events, grows after the last record", Logger::Event, 3, 4, grew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool events = c.logger == Logger::Event;
    const int command = events ? 11 : 2;
    const std::string name =
        events ? form.v_Str_NameFileEventLogger : form.v_Str_NameFileDataLoggerTXT;
    const sim::Handler answers = loggerHolding(events, name, c.count);
    converter().setHandler(command, [answers, events, c](const sim::Request& r, sim::Scenario& sc) {
      std::optional<sim::Reply> reply = answers(r, sc);
      if (r.data.size() == 1 && r.data[0] == 2 && records(sc, events) == c.count)
        records(sc, events) = c.then;
      return reply;
    });
    boxes.clear();
    const int clearsBefore = clears(command);
    download(form, c.logger);
    EXPECT_EQ(texts(boxes), std::vector<std::string>{c.box});
    EXPECT_EQ(clears(command), clearsBefore);
    std::string file = qxtest::readFile(logs() + name);
    EXPECT_NE(file.find("Record 3/" + std::to_string(c.count) + " "), std::string::npos);
    if (c.then > c.count) {
      EXPECT_EQ(file.find("Record 4/"), std::string::npos);
    }

    converter().setHandler(command, answers);
    boxes.clear();
    download(form, c.logger);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(clears(command), clearsBefore + 1);
    file = qxtest::readFile(logs() + name);
    const std::string last = std::to_string(c.then);
    EXPECT_NE(file.find("Record " + last + "/" + last + " "), std::string::npos);
  }
}

// The last look before a clear stands right before it, with no other request
// between, and compares what the logger holds with what the files hold, byte
// for byte: a record logged while the clear's own questions go out, a full
// logger that drops its oldest record for a new one (once its records are
// read, or while they are, so that one never reached the file), a logger
// cleared and refilled to the same count, a new maximum reached after the
// values were read. Each keeps the logger, with a box that says why; the next download
// writes what the logger holds then, and clears it.
TEST_F(LoggerFiles, TheLastLookBeforeTheClearComparesWhatTheFilesHold) {
  identify("QX 741");
  Form2 form(nullptr);
  ready(form);
  form.mnuMakeFileVersionTXT.setChecked(true);
  form.mnuMakeFileVersionCSV.setChecked(false);
  dlg::ScopedScriptedDialogs boxes;
  using Change = std::function<void(sim::Scenario&, sim::LoggerContents&)>;
  const auto record = [](int32_t minutes) {
    sim::InternalRecord r;
    r.minutes = minutes;
    return r;
  };
  const auto records = [&](int n) {
    std::vector<sim::InternalRecord> all;
    for (int i = 0; i < n; ++i) all.push_back(record(6024005 + 60 * i));
    return all;
  };
  const auto events = [](int n) {
    std::vector<sim::EventRecord> all;
    for (int i = 0; i < n; ++i) all.push_back({int64_t{6024005} * 60 + 3600 * i, 1u});
    return all;
  };
  // The time stamp of the record logged meanwhile, as the reports write it.
  const std::string newest = "Time: 14/06/2003;12:00 ";
  const int32_t newestMinutes = 6024005 - 20 * 60 - 5;
  const std::string maximum = "MAX=          99,75";  // the min/max case's new value
  const struct {
    const char* what;
    Logger logger;
    int count;
    int after;    // the change comes after the reply to this record (-1: the last)
    int trigger;  // with that reply, or with the first identify request after it (0)
    Change change;
    std::string box;
  } cases[] = {
      {"data, logged during the clear's questions", Logger::Data, 3, -1, 0,
       [&](sim::Scenario& s, sim::LoggerContents& c) {
         c.internal.push_back(record(newestMinutes));
         s.internalRecords = 4;
       },
       "Record 4 and the ones after it are not read: the logger announces 4 records.\r\nThe "
       "records before it are written; the logger keeps its records."},
      {"data, full, drops its oldest", Logger::Data, 32, -1, 2,
       [&](sim::Scenario&, sim::LoggerContents& c) {
         c.internal.erase(c.internal.begin());
         c.internal.push_back(record(newestMinutes));
       },
       f_Str_OtherRecordText(1)},
      {"data, full, drops its oldest while read", Logger::Data, 32, 10, 2,
       [&](sim::Scenario&, sim::LoggerContents& c) {
         c.internal.erase(c.internal.begin());
         c.internal.push_back(record(newestMinutes));
       },
       f_Str_OtherRecordText(1)},
      {"data, cleared and refilled", Logger::Data, 3, -1, 2,
       [&](sim::Scenario&, sim::LoggerContents& c) {
         c.internal = records(2);
         c.internal.push_back(record(newestMinutes));
       },
       f_Str_OtherRecordText(3)},
      {"events, full, drop their oldest", Logger::Event, 64, -1, 11,
       [&](sim::Scenario&, sim::LoggerContents& c) {
         c.events.erase(c.events.begin());
         c.events.push_back({int64_t{newestMinutes} * 60, 2u});
       },
       f_Str_OtherRecordText(1)},
      {"min/max, a new maximum", Logger::MinMax, 0, 0, 12,
       [](sim::Scenario&, sim::LoggerContents& c) { c.minMax.values[0] = 99.75f; },
       kMinMaxChangedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int command = c.logger == Logger::Data ? 2 : c.logger == Logger::Event ? 11 : 12;
    const std::string name = c.logger == Logger::Data    ? form.v_Str_NameFileDataLoggerTXT
                             : c.logger == Logger::Event ? form.v_Str_NameFileEventLogger
                                                         : form.v_Str_NameFileMinMaxLogger;
    freshLogs();
    fileThere(c.logger == Logger::Data    ? kDataLoggerKeys.folder
              : c.logger == Logger::Event ? kEventLoggerKeys.folder
                                          : kMinMaxLoggerKeys.folder,
              name);
    sim::LoggerContents held;
    if (c.logger == Logger::Data) held.internal = records(c.count);
    if (c.logger == Logger::Event) held.events = events(c.count);
    if (c.logger == Logger::MinMax) held.minMax.values = {12.5f, 0.25f};
    const std::shared_ptr<sim::LoggerContents> contents =
        sim::installLoggers(converter(), std::move(held));
    converter().update([&](sim::Scenario& s) { s.internalRecords = s.eventRecords = c.count; });
    // The change comes once: right after the reply to the record it comes
    // after (the min/max values), or with the first identify request after
    // that reply.
    auto lastRead = std::make_shared<bool>(false), changed = std::make_shared<bool>(false);
    const auto changeOnce = [&c, contents, lastRead, changed](sim::Scenario& s) {
      if (*lastRead && !*changed) {
        *changed = true;
        c.change(s, *contents);
      }
    };
    const sim::Handler answers = converter().handler(command), identifies = converter().handler(0);
    converter().setHandler(command,
                           [&, answers, lastRead](const sim::Request& r, sim::Scenario& s) {
                             std::optional<sim::Reply> reply = answers(r, s);
                             const int index = static_cast<unsigned char>(r.data.at(0));
                             if (index == (c.after < 0 ? c.count - 1 : c.after)) *lastRead = true;
                             if (c.trigger == command) changeOnce(s);
                             return reply;
                           });
    converter().setHandler(0, [&, identifies](const sim::Request& r, sim::Scenario& s) {
      if (c.trigger == 0) changeOnce(s);
      return identifies(r, s);
    });
    boxes.clear();
    const int clearsBefore = clears(command);
    download(form, c.logger);
    EXPECT_TRUE(*changed);
    EXPECT_EQ(texts(boxes), std::vector<std::string>{c.box});
    EXPECT_EQ(clears(command), clearsBefore);
    // What the logger holds and the file does not: the record logged (the
    // min/max case's maximum), or the record the shift moved past the reading.
    const std::string unread = c.logger == Logger::MinMax ? maximum
                               : c.after < 0              ? newest
                                                          : "Time: 15/06/2003;19:05 ";
    const std::string first = qxtest::readFile(logs() + name);
    EXPECT_EQ(first.find(unread), std::string::npos);

    // The next download writes what the logger holds now, and clears it.
    converter().setHandler(command, answers);
    converter().setHandler(0, identifies);
    boxes.clear();
    download(form, c.logger);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(clears(command), clearsBefore + 1);
    const std::string second = qxtest::readFile(logs() + name).substr(first.size());
    EXPECT_NE(second.find(unread), std::string::npos) << second;
  }
}

// A download none of whose ticked files can hold the logger's records -
// only the CSV file of a model whose records have no CSV line (volume and
// energy records), or no file at all - sends nothing, writes nothing and
// keeps the logger; a box says which file to tick. With the TXT file ticked
// the next download writes the records and clears the logger.
TEST_F(LoggerFiles, NoTickedFileForTheRecordsKeepsTheLogger) {
  const std::string again =
      " and start the download again.\r\nNo file is written; the logger keeps its records.";
  const std::string neither =
      "Neither the TXT nor the CSV version of the file is ticked: tick \"Make TXT Version of the "
      "file\" or \"Make CSV Version of the file for Microsoft Excel\"" +
      again;
  const auto csvOnly = [&](const std::string& model) {
    return "The records of the " + model +
           " go to the TXT file only, not to the CSV file: tick \"Make TXT Version of the "
           "file\"" +
           again;
  };
  const struct {
    const char* model;
    bool csv;  // the CSV item ticked (the TXT item never)
    std::string box;
  } cases[] = {{"QX 731", true, csvOnly("QX 731")},
               {"QX 742", true, csvOnly("QX 742")},
               {"QX 741", false, neither},
               {"QX 784", false, neither}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const bool ram = std::string(c.model) == "QX 784";
    sim::Scenario s;
    s.model = c.model;
    s.alphanumeric = ram;
    (ram ? s.ramRecords : s.internalRecords) = 3;
    identify(s);
    fs::remove_all(folder() / "logs");
    fs::create_directories(folder() / "logs");
    Form2 f2(nullptr);
    Form3 f3(nullptr);
    ram ? ready(f3) : ready(f2);
    ui::Menu& txtItem = ram ? f3.mnuMakeFileVersionQX784RamTXT : f2.mnuMakeFileVersionTXT;
    ui::Menu& csvItem = ram ? f3.mnuMakeFileVersionQX784RamCSV : f2.mnuMakeFileVersionCSV;
    const std::string txt = ram ? f3.v_Str_NameFileQX784RamTXT : f2.v_Str_NameFileDataLoggerTXT;
    const std::string csv = ram ? f3.v_Str_NameFileQX784RamCSV : f2.v_Str_NameFileDataLoggerCSV;
    fileThere(ram ? kRamLoggerKeys.folder : kDataLoggerKeys.folder, txt);
    qxtest::writeFile(logs() + csv, "");
    const auto downloadOnce = [&] {
      if (ram)
        f3.s_DownLoadDataLoggerQX784Ram(false);
      else
        f2.s_DownLoadDataLoggerIntExtDorn2();
    };
    const auto records = [&] {
      int n = 0;
      converter().update([&](sim::Scenario& sc) { n = ram ? sc.ramRecords : sc.internalRecords; });
      return n;
    };
    dlg::ScopedScriptedDialogs boxes;
    txtItem.setChecked(false);
    csvItem.setChecked(c.csv);
    converter().clearLog();
    downloadOnce();
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, std::vector<std::string>{c.box});
    EXPECT_TRUE(converter().requests().empty());
    EXPECT_EQ(records(), 3);
    EXPECT_EQ(qxtest::readFile(logs() + txt), "");
    EXPECT_EQ(qxtest::readFile(logs() + csv), "");

    boxes.clear();
    txtItem.setChecked(true);
    downloadOnce();
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(records(), 0);
    // The RAM logger's report counts its records from 0.
    EXPECT_NE(qxtest::readFile(logs() + txt).find(ram ? "Record 2/3" : "Record 3/3"),
              std::string::npos);
  }
}

// In the TIDEMAP format (on a converter that answers the VRT commands) the
// alphanumeric-display window's event download settles the folder and hands
// over to the VRT event download: no classic report is read and nothing is
// cleared through the logger's command; the events go into the EV file in the
// settled folder, then the VRT erase.
TEST_F(LoggerFiles, TidemapEventDownloadSettlesTheFolderThenRunsTheVrtOne) {
  sim::Scenario s;
  s.model = "QX 406";
  s.alphanumeric = true;
  s.fwMinor = 61;
  s.eventRecords = 2;
  identify(s);
  sim::VrtConverter events;
  events.events = {"E1;a", "E2;b"};
  sim::Vrt vrt = sim::installVrt(converter(), events);
  Form3 form(nullptr);
  ready(form);
  form.mnuTIDEMAPInteraceFormatFileCSV.setChecked(true);
  dlg::ScopedScriptedDialogs boxes;
  boxes.answer(dlg::Answer::OK);
  boxes.chooseFile(dlg::FileResult{logs() + "Event_Logger.txt", "Event_Logger.txt"});
  converter().clearLog();
  form.s_DownloadEventLoggerInt();
  EXPECT_EQ(converter().count(11), 0);
  EXPECT_EQ(form.v_Str_PathFileEventLogger, logs());
  EXPECT_EQ(form.lblPath.caption(), logs() + "Event_Logger.txt");
  EXPECT_EQ(qxtest::readFile(logs() + "Event_Logger.txt"), "");
  EXPECT_EQ(vrt.snapshot().commands,
            (std::vector<std::string>{"DTIME?", "DLERD?", "DLERD=1", "DLERD=2", "DLERD=1", "DLERD?",
                                      "DLERE=1"}));
  EXPECT_EQ(qxtest::readFile(logs() + "EV12345_05_03_2004_14_07_09.CSV"), "E1;a\r\nE2;b\r\n");
}

// No folder stored: the question comes before anything is sent; declined,
// the download ends without a file, a message or a request.
TEST_F(LoggerFiles, DeclinedFolderSendsNothing) {
  sim::Scenario s;
  s.model = "QX 741";
  s.internalRecords = 3;
  identify(s);
  Form2 form(nullptr);
  ready(form);
  form.mnuMakeFileVersionTXT.setChecked(true);
  form.mnuMakeFileVersionCSV.setChecked(true);
  dlg::ScopedScriptedDialogs boxes;
  boxes.answer(dlg::Answer::Cancel);
  converter().clearLog();
  form.s_DownLoadDataLoggerIntExtDorn2();
  EXPECT_TRUE(converter().requests().empty());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].text,
            "Set the path of the files:\r\n\r\nData_Logger.txt\r\nData_Logger.csv\r\n\r\n"
            "with the next window.\r\n\r\n"
            "NOTE:  The path is the same for the TXT and the CSV version.");
  EXPECT_EQ(stored(kDataLoggerKeys.folder), "Null Path");
  EXPECT_EQ(converter().scenario().internalRecords, 3);
}

// A file name with a character outside ASCII (Windows-1252 in the settings
// and the window) is looked for in its folder under the name the download
// writes: the folder question does not come, download after download.
TEST_F(LoggerFiles, ANameOutsideAsciiIsFoundUnderTheNameTheDownloadWrites) {
  sim::Scenario s;
  s.model = "QX 741";
  identify(s);
  store(kEventLoggerKeys.nameTxt,
        "Donn\xE9"
        "es.txt");
  Form2 form(nullptr);
  ready(form);
  store(kEventLoggerKeys.folder, logs());
  const std::string written = logs() +
                              "Donn\xC3\xA9"
                              "es.txt";
  qxtest::writeFile(written, "");
  dlg::ScopedScriptedDialogs boxes;
  for (int download = 1; download <= 2; ++download) {
    SCOPED_TRACE(download);
    converter().update([](sim::Scenario& sc) { sc.eventRecords = 2; });
    form.s_DownLoadEventLoggerFile();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(clears(11), download);
  }
  const std::string report = qxtest::readFile(written);
  EXPECT_EQ(report.substr(0, report.size() / 2), report.substr(report.size() / 2));
  EXPECT_GT(report.size(), 100u);
  EXPECT_EQ(std::distance(fs::directory_iterator(logs()), fs::directory_iterator()), 1);
}

// The folder vanishes while the report is read: the window's error box,
// naming the file and why, no clear, and the switch button free again.
TEST_F(LoggerFiles, VanishedFolderShowsTheErrorBoxAndSendsNoClear) {
  sim::Scenario s;
  s.model = "QX 741";
  identify(s);
  Form2 form(nullptr);
  ready(form);
  dlg::ScopedScriptedDialogs boxes;
  fileThere(kMinMaxLoggerKeys.folder, form.v_Str_NameFileMinMaxLogger);
  bool runningMeanwhile = false;
  QTimer::singleShot(0, [&] {
    runningMeanwhile = form.v_Bol_DownloadRunning;
    fs::remove_all(folder() / "logs");
  });
  form.s_DownLoadMinMaxLoggerFile();
  EXPECT_TRUE(runningMeanwhile);
  EXPECT_FALSE(form.v_Bol_DownloadRunning);
  EXPECT_EQ(clears(12), 0);
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].icon, dlg::Icon::Exclamation);
  EXPECT_EQ(boxes.messages()[0].text,
            "Form2\r\n\r\nSub s_DownLoadMinMaxLoggerFile\r\n\r\nError Source: Ostrel\r\n"
            "Error Number: 76\r\nError Description: Path not found: " +
                logs() + form.v_Str_NameFileMinMaxLogger + ": " + std::strerror(ENOENT));
}

// A full disk, a folder that may not be written (played for root too) and
// a disk that fills up at the CSV file: the error box keeps its number and
// layout and names the file and the system's reason; the logger keeps its
// records and each file the download wrote is cut back to what it held (one
// it made is removed), which the box says - or, when the cut fails too,
// which file keeps what the download appended. Once the disk takes the bytes
// again, the next download writes the report and clears the logger.
TEST_F(LoggerFiles, FileErrorsNameTheFileAndTheReasonAndKeepTheLogger) {
  sim::Scenario s;
  s.model = "QX 741";
  identify(s);
  Form2 form(nullptr);
  ready(form);
  const std::string txt = logs() + form.v_Str_NameFileDataLoggerTXT;
  const std::string csv = logs() + form.v_Str_NameFileDataLoggerCSV;
  // The disk takes the report and a part of the table.
  const size_t report = fs::file_size(std::string(QX_LOGGERS_TESTDATA) + "/form2_data.txt");
  const std::string bothBack =
      "\r\n\r\nThe files Data_Logger.txt and Data_Logger.csv are as they were before the download.";
  enum class Fault { FullDisk, RefusedOpens, FillsAtTheCsv };
  const struct {
    const char* what;
    Fault fault;
    bool csv;
    int cutError;  // the cuts fail with it
    int err;
    std::string box;  // the number, then the description up to the file
    std::string file;
    std::string takenBack;
  } cases[] = {
      {"full disk", Fault::FullDisk, false, 0, ENOSPC, "57\r\nError Description: Device I/O error",
       txt, "\r\n\r\nThe file Data_Logger.txt is as it was before the download."},
      {"read-only folder", Fault::RefusedOpens, false, 0, EACCES,
       "75\r\nError Description: Path/File access error", txt, ""},
      {"disk fills at the CSV file", Fault::FillsAtTheCsv, true, 0, ENOSPC,
       "57\r\nError Description: Device I/O error", csv, bothBack},
      {"disk fills at the CSV file, no cut", Fault::FillsAtTheCsv, true, EIO, ENOSPC,
       "57\r\nError Description: Device I/O error", csv,
       "\r\n\r\nThe file Data_Logger.csv is as it was before the download.\r\nThe file "
       "Data_Logger.txt could not be cut back to what it held before the download (" +
           std::string(std::strerror(EIO)) + "): it keeps what this download appended."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form.mnuMakeFileVersionTXT.setChecked(true);
    form.mnuMakeFileVersionCSV.setChecked(c.csv);
    fs::remove(csv);
    fileThere(kDataLoggerKeys.folder, form.v_Str_NameFileDataLoggerTXT);
    sim::installLoggers(converter());
    converter().update([](sim::Scenario& sc) { sc.internalRecords = 3; });
    dlg::ScopedScriptedDialogs boxes;
    const int clearsBefore = clears(2);
    {
      qxtest::FileWrites failing(folder() / "logs");
      if (c.fault == Fault::RefusedOpens) failing.refuseOpens(c.err);
      if (c.fault == Fault::FullDisk) failing.failWrites(c.err);
      if (c.fault == Fault::FillsAtTheCsv) failing.fillAfter(report + 10);
      failing.failCuts(c.cutError);
      download(form, Logger::Data);
    }
    EXPECT_EQ(clears(2), clearsBefore);
    EXPECT_EQ(converter().scenario().internalRecords, 3);
    EXPECT_EQ(qxtest::readFile(txt).size(), c.cutError == 0 ? 0u : report);
    EXPECT_FALSE(qxtest::exists(csv));
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0].text,
              "Form2\r\n\r\nSub s_DownLoadDataLoggerIntExtDorn2\r\n\r\nError Source: Ostrel\r\n"
              "Error Number: " +
                  c.box + ": " + c.file + ": " + std::strerror(c.err) + c.takenBack);

    boxes.clear();
    download(form, Logger::Data);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(clears(2), clearsBefore + 1);
    EXPECT_NE(qxtest::readFile(txt).find("Record 3/3"), std::string::npos);
  }
}

// ---- prompts and Settings items -----------------------------------------------------------

// What a button asked, in order: "name <current name>" for a name prompt,
// "folder <file>" or "folder <TXT>+<CSV>" for a folder question.
std::vector<std::string> asked(const dlg::ScriptedDialogs& boxes) {
  std::vector<std::string> out;
  for (const auto& s : boxes.shown()) {
    if (s.kind == dlg::ScriptedDialogs::Shown::Input) {
      const std::string& p = s.input.prompt;
      const size_t from = p.find(":  ") + 3;
      out.push_back("name " + p.substr(from, p.find("\r\n") - from));
    } else if (s.kind == dlg::ScriptedDialogs::Shown::Message) {
      const std::string& t = s.message.text;
      if (t.rfind("Set the path of the files:", 0) == 0) {
        const size_t a = t.find("\r\n\r\n") + 4, b = t.find("\r\n", a), c = t.find("\r\n", b + 2);
        out.push_back("folder " + t.substr(a, b - a) + "+" + t.substr(b + 2, c - b - 2));
      } else {
        const size_t from = t.find(":   ") + 4;
        out.push_back("folder " + t.substr(from, t.find("   with") - from));
      }
    }
  }
  return out;
}

// The questions of the data-logger buttons, in order, each while its item is
// shown and ticked; the request is set whatever the answers (all declined
// here: every question shown once).
TEST_F(LoggerFiles, DataLoggerButtonsAskTheirQuestionsInOrder) {
  Form2 f2(nullptr);
  Form3 f3(nullptr);
  f2.s_ReadLoggerSettings();
  f3.s_ReadLoggerSettings();
  ui::Menu* askItems[] = {&f2.mnuRequestChangeNAMEFileEveryDownloadDataLogger,
                          &f2.mnuRequestChangePATHFileEveryDownloadDataLogger,
                          &f3.mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV,
                          &f3.mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV,
                          &f3.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV,
                          &f3.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV,
                          &f3.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV,
                          &f3.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV};
  ui::Menu* fileItems[] = {&f2.mnuMakeFileVersionTXT,
                           &f2.mnuMakeFileVersionCSV,
                           &f3.mnuMakeFileVersionTXT,
                           &f3.mnuMakeFileVersionCSV,
                           &f3.mnuMakeFileVersionQX784RamTXT,
                           &f3.mnuMakeFileVersionQX784RamCSV,
                           &f3.mnuMakeFileVersionQX784EepromTXT,
                           &f3.mnuMakeFileVersionQX784EepromCSV};
  const std::string data = "folder Data_Logger.txt+Data_Logger.csv";
  const struct {
    const char* what;
    const char* model;
    std::function<void()> change;  // from everything shown and ticked
    std::function<void()> press;
    std::vector<std::string> asked;
    std::function<bool()> request;
  } rows[] = {
      {"QX 406 RAM button",
       "QX 406",
       [] {},
       [&] { f3.cmdDownLoadDataLoggerRAM.click(); },
       {"name Data_Logger.txt", "name Data_Logger.csv", "folder Data_Logger.txt",
        "name Data_Logger_Ram.txt", "name Data_Logger_Ram.csv",
        "folder Data_Logger_Ram.txt+Data_Logger_Ram.csv"},
       [&] { return f3.v_Bol_DownloadQX784Ram; }},
      {"TIDEMAP: the RAM questions skipped",
       "QX 406",
       [&] { f3.mnuTIDEMAPInteraceFormatFileCSV.setChecked(true); },
       [&] { f3.cmdDownLoadDataLoggerRAM.click(); },
       {"name Data_Logger.txt", "name Data_Logger.csv", "folder Data_Logger.txt"},
       [&] { return f3.v_Bol_DownloadQX784Ram; }},
      {"QX 513, CSV only, RAM items hidden",
       "QX 513",
       [&] {
         f3.mnuMakeFileVersionTXT.setChecked(false);
         f3.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV.setVisible(false);
         f3.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV.setVisible(false);
       },
       [&] { f3.cmdDownLoadDataLoggerRAM.click(); },
       {"name Data_Logger.csv", "folder Data_Logger.txt"},
       [&] { return f3.v_Bol_DownloadDataLoggerInt; }},
      {"no file ticked, folder not asked",
       "QX 513",
       [&] {
         f3.mnuMakeFileVersionTXT.setChecked(false);
         f3.mnuMakeFileVersionCSV.setChecked(false);
         f3.mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV.setChecked(false);
         f3.mnuTIDEMAPInteraceFormatFileCSV.setChecked(true);
       },
       [&] { f3.cmdDownLoadDataLoggerRAM.click(); },
       {},
       [&] { return f3.v_Bol_DownloadDataLoggerInt; }},
      {"EEPROM button",
       "QX 785",
       [] {},
       [&] { f3.cmdDownloadDataLoggerEEPROM.click(); },
       {"name Data_Logger_Eeprom.txt", "name Data_Logger_Eeprom.csv",
        "folder Data_Logger_Eeprom.txt+Data_Logger_Eeprom.csv"},
       [&] { return f3.v_Bol_DownloadQX784Eeprom; }},
      {"EEPROM button, TIDEMAP",
       "QX 785",
       [&] { f3.mnuTIDEMAPInteraceFormatFileCSV.setChecked(true); },
       [&] { f3.cmdDownloadDataLoggerEEPROM.click(); },
       {},
       [&] { return f3.v_Bol_DownloadQX784Eeprom; }},
      {"graphic, converter: TXT name only",
       "QX 741",
       [] {},
       [&] { f2.cmdDownLoadDataLogger.click(); },
       {"name Data_Logger.txt", "folder Data_Logger.txt"},
       [&] { return f2.v_Bol_DownloadDataLogger; }},
      {"graphic, module: both names, both files in the question",
       "QX 741",
       [] { g_intFrameAddr1 = g_intFrameAddr2 = 0xFF; },
       [&] { f2.cmdDownLoadDataLogger.click(); },
       {"name Data_Logger.txt", "name Data_Logger.csv", data},
       [&] { return f2.v_Bol_DownloadDataLogger; }},
      {"graphic, ask items hidden",
       "QX 741",
       [&] {
         f2.mnuRequestChangeNAMEFileEveryDownloadDataLogger.setVisible(false);
         f2.mnuRequestChangePATHFileEveryDownloadDataLogger.setVisible(false);
       },
       [&] { f2.cmdDownLoadDataLogger.click(); },
       {},
       [&] { return f2.v_Bol_DownloadDataLogger; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    g_strModel = row.model;
    s_SetLinkDefaults();
    for (ui::Menu* m : askItems) m->setVisible(true), m->setChecked(true);
    for (ui::Menu* m : fileItems) m->setChecked(true);
    f3.mnuTIDEMAPInteraceFormatFileCSV.setChecked(false);
    f2.v_Bol_DownloadDataLogger = f3.v_Bol_DownloadDataLoggerInt = false;
    f3.v_Bol_DownloadQX784Ram = f3.v_Bol_DownloadQX784Eeprom = false;
    row.change();
    dlg::ScopedScriptedDialogs boxes;
    row.press();
    EXPECT_EQ(asked(boxes), row.asked);
    EXPECT_TRUE(row.request());
  }
  EXPECT_EQ(stored(kDataLoggerKeys.folder), "Null Path");
  EXPECT_EQ(stored(kDataLoggerKeys.nameTxt), "Data_Logger.txt");
}

// A click flips the tick and stores it at once; the member read at the
// start keeps its value.
TEST_F(LoggerFiles, EveryOnOffItemWritesItsKeyAtOnce) {
  Form2 f2(nullptr);
  Form3 f3(nullptr);
  f2.s_ReadLoggerSettings();
  f3.s_ReadLoggerSettings();
  const std::pair<ui::Menu*, const char*> items[] = {
      {&f2.mnuMakeFileVersionTXT, kDataLoggerKeys.wantTxt},
      {&f2.mnuMakeFileVersionCSV, kDataLoggerKeys.wantCsv},
      {&f2.mnuRequestChangeNAMEFileEveryDownloadDataLogger, kDataLoggerKeys.askName},
      {&f2.mnuRequestChangePATHFileEveryDownloadDataLogger, kDataLoggerKeys.askFolder},
      {&f2.mnuRequestChangeNAMEFileEveryDownloadEventLogger, kEventLoggerKeys.askName},
      {&f2.mnuRequestChangePATHFileEveryDownloadEventLogger, kEventLoggerKeys.askFolder},
      {&f2.mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger, kMinMaxLoggerKeys.askName},
      {&f2.mnuRequestChangePATHFileEveryDownloadMinMaxLogger, kMinMaxLoggerKeys.askFolder},
      {&f3.mnuMakeFileVersionTXT, kDataLoggerKeys.wantTxt},
      {&f3.mnuMakeFileVersionCSV, kDataLoggerKeys.wantCsv},
      {&f3.mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV, kDataLoggerKeys.askName},
      {&f3.mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV, kDataLoggerKeys.askFolder},
      {&f3.mnuMakeFileVersionQX784RamTXT, kRamLoggerKeys.wantTxt},
      {&f3.mnuMakeFileVersionQX784RamCSV, kRamLoggerKeys.wantCsv},
      {&f3.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV, kRamLoggerKeys.askName},
      {&f3.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV, kRamLoggerKeys.askFolder},
      {&f3.mnuMakeFileVersionQX784EepromTXT, kEepromLoggerKeys.wantTxt},
      {&f3.mnuMakeFileVersionQX784EepromCSV, kEepromLoggerKeys.wantCsv},
      {&f3.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV,
       kEepromLoggerKeys.askName},
      {&f3.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV,
       kEepromLoggerKeys.askFolder},
      {&f3.mnuRequestChangeNAMEFileEveryDownloadEventLogger, kEventLoggerKeys.askName},
      {&f3.mnuRequestChangePATHFileEveryDownloadEventLogger, kEventLoggerKeys.askFolder},
      {&f3.mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger, kMinMaxLoggerKeys.askName},
      {&f3.mnuRequestChangePATHFileEveryDownloadMinMaxLogger, kMinMaxLoggerKeys.askFolder},
      {&f3.mnuTIDEMAPInteraceFormatFileCSV, kKeyTidemapFormat},
  };
  const bool txtMember = f2.v_Bol_MakeFileVersionTXT;
  for (const auto& [item, key] : items) {
    SCOPED_TRACE(key);
    const bool before = item->checked();
    item->click();
    EXPECT_EQ(item->checked(), !before);
    EXPECT_EQ(stored(key), before ? "False" : "True");
    item->click();
    EXPECT_EQ(item->checked(), before);
    EXPECT_EQ(stored(key), before ? "True" : "False");
  }
  EXPECT_EQ(f2.v_Bol_MakeFileVersionTXT, txtMember);
}

// A new name rewrites the captions that name the file, with one blank after
// the colon; the graphic-display window's event and min/max items drop the
// logger's name.
TEST_F(LoggerFiles, NewNamesRewriteTheCaptionsOfBothWindows) {
  Form2 f2(nullptr);
  Form3 f3(nullptr);
  f2.s_ReadLoggerSettings();
  f3.s_ReadLoggerSettings();
  EXPECT_EQ(f2.mnuChangeNAMEFileEventLogger.caption(),
            "Change NAME file Event Logger:  Event_Logger.txt");
  auto menu = [](ui::Menu& m) { return [&m] { return m.caption(); }; };
  auto button = [](ui::CommandButton& b) { return [&b] { return b.caption(); }; };
  using Caption = std::pair<std::function<std::string()>, std::string>;
  const struct {
    const char* what;
    std::function<void()> prompt;
    std::string typed;
    const char* key;
    std::vector<Caption> captions;
  } rows[] = {
      {"Form2 data TXT",
       [&] { f2.mnuChangeNAMEFileDataLoggerTXT.click(); },
       "Flow_A.txt",
       kDataLoggerKeys.nameTxt,
       {{menu(f2.mnuChangeNAMEFileDataLoggerTXT), "Change NAME file Data Logger: Flow_A.txt"},
        {button(f2.cmdMostraFileDataLogger), "View File Flow_A.txt"},
        {menu(f2.mnuChangePATHFileDataLoggerTXTCSV), "Change PATH files Data Logger"}}},
      {"Form2 data CSV",
       [&] { f2.mnuChangeNAMEFileDataLoggerCSV.click(); },
       "Flow_A.csv",
       kDataLoggerKeys.nameCsv,
       {{menu(f2.mnuChangeNAMEFileDataLoggerCSV), "Change NAME file Data Logger: Flow_A.csv"},
        {button(f2.cmdMostraFileDataLogger), "View File Flow_A.txt"}}},
      {"Form2 event",
       [&] { f2.mnuChangeNAMEFileEventLogger.click(); },
       "Ev_A.txt",
       kEventLoggerKeys.nameTxt,
       {{menu(f2.mnuChangeNAMEFileEventLogger), "Change NAME file: Ev_A.txt"},
        {menu(f2.mnuChangePATHFileEventLogger), "Change PATH file: Ev_A.txt"},
        {button(f2.cmdMostraFileEventLogger), "View File Ev_A.txt"}}},
      {"Form2 min/max",
       [&] { f2.mnuChangeNAMEFileMinMaxLogger.click(); },
       "Mm_A.txt",
       kMinMaxLoggerKeys.nameTxt,
       {{menu(f2.mnuChangeNAMEFileMinMaxLogger), "Change NAME file: Mm_A.txt"},
        {menu(f2.mnuChangePATHFileMinMaxLogger), "Change PATH file: Mm_A.txt"},
        {button(f2.cmdMostraFileMinMaxLogger), "View File Mm_A.txt"}}},
      {"Form3 data TXT",
       [&] { f3.mnuChangeNAMEFileDataLoggerTXT.click(); },
       "Int_B.txt",
       kDataLoggerKeys.nameTxt,
       {{menu(f3.mnuChangeNAMEFileDataLoggerTXT), "Change NAME file Data Logger: Int_B.txt"},
        {menu(f3.mnuChangePATHFileDataLoggerTXTCSV), "Change PATH files Data Logger: Int_B.txt"},
        {button(f3.cmdMostraFileRAM), "View File Int_B.txt"}}},
      {"Form3 RAM CSV",
       [&] { f3.mnuChangeNAMEFileDataLoggerQX784RamCSV.click(); },
       "Ram_B.csv",
       kRamLoggerKeys.nameCsv,
       {{menu(f3.mnuChangeNAMEFileDataLoggerQX784RamCSV),
         "Change NAME file Data Logger Ram: Ram_B.csv"},
        {menu(f3.mnuChangePATHFileDataLoggerQX784RamTXTCSV),
         "Change PATH files Data Logger Ram: Ram_B.csv"},
        {button(f3.cmdMostraFileRAM), "View File Int_B.txt"}}},
      {"Form3 EEPROM TXT",
       [&] { f3.mnuChangeNAMEFileDataLoggerQX784EepromTXT.click(); },
       "Eep_B.txt",
       kEepromLoggerKeys.nameTxt,
       {{menu(f3.mnuChangeNAMEFileDataLoggerQX784EepromTXT),
         "Change NAME file Data Logger Eeprom: Eep_B.txt"},
        {menu(f3.mnuChangePATHFileDataLoggerQX784EepromTXTCSV),
         "Change PATH files Data Logger Eeprom: Eep_B.txt"},
        {button(f3.cmdMostraFileEEPROM), "View File Eep_B.txt"}}},
      {"Form3 event",
       [&] { f3.mnuChangeNAMEFileEventLogger.click(); },
       "Ev_B.txt",
       kEventLoggerKeys.nameTxt,
       {{menu(f3.mnuChangeNAMEFileEventLogger), "Change NAME file Event Logger: Ev_B.txt"},
        {menu(f3.mnuChangePATHFileEventLogger), "Change PATH file Event Logger: Ev_B.txt"},
        {button(f3.cmdMostraFileEvent), "View File Ev_B.txt"}}},
      {"Form3 min/max",
       [&] { f3.mnuChangeNAMEFileMinMaxLogger.click(); },
       "Mm_B.txt",
       kMinMaxLoggerKeys.nameTxt,
       {{menu(f3.mnuChangeNAMEFileMinMaxLogger), "Change NAME file MinMax Logger: Mm_B.txt"},
        {menu(f3.mnuChangePATHFileMinMaxLogger), "Change PATH file MinMax Logger: Mm_B.txt"},
        {button(f3.cmdMostraFileMinMax), "View File Mm_B.txt"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Declined first: nothing changes.
    std::vector<std::string> before;
    for (const auto& c : row.captions) before.push_back(c.first());
    const std::string storedBefore = stored(row.key);
    {
      dlg::ScopedScriptedDialogs boxes;
      boxes.typeText(std::nullopt);
      row.prompt();
      for (size_t i = 0; i < row.captions.size(); ++i)
        EXPECT_EQ(row.captions[i].first(), before[i]);
      EXPECT_EQ(stored(row.key), storedBefore);
    }
    dlg::ScopedScriptedDialogs boxes;
    boxes.typeText(row.typed);
    row.prompt();
    for (const auto& [caption, expected] : row.captions) EXPECT_EQ(caption(), expected);
    EXPECT_EQ(stored(row.key), row.typed);
  }
}

// A typed name that would leave the logger's folder is refused and asked
// again, from every window's prompt.
TEST_F(LoggerFiles, NamesOutsideTheFolderAreRefused) {
  Form3 form(nullptr);
  form.s_ReadLoggerSettings();
  form.mnuRequestChangeNAMEFileEveryDownloadEventLogger.setChecked(true);
  dlg::ScopedScriptedDialogs boxes;
  for (const char* typed : {"../Up_Event.txt", "logs/Event.txt", "a\\b_Event.txt"})
    boxes.typeText(typed);
  boxes.typeText(std::nullopt);
  form.cmdDownLoadEvent.click();
  EXPECT_EQ(boxes.messages().size(), 3u);
  for (const auto& m : boxes.messages())
    EXPECT_NE(m.text.find("File name error !"), std::string::npos);
  EXPECT_EQ(form.v_Str_NameFileEventLogger, "Event_Logger.txt");
  EXPECT_EQ(stored(kEventLoggerKeys.nameTxt), "Event_Logger.txt");
  EXPECT_TRUE(form.v_Bol_DownloadEventLogger);
}

// The folder dialog of a Settings item: declined, nothing changes; a folder
// chosen becomes the logger's, the path label names the file in it.
TEST_F(LoggerFiles, FolderItemsStoreTheChosenFolder) {
  Form2 form(nullptr);
  form.s_ReadLoggerSettings();
  form.lblPath.setCaption("before");
  {
    dlg::ScopedScriptedDialogs boxes;
    boxes.answer(dlg::Answer::Cancel);
    form.mnuChangePATHFileEventLogger.click();
    EXPECT_EQ(asked(boxes), std::vector<std::string>{"folder Event_Logger.txt"});
  }
  EXPECT_EQ(form.v_Str_PathFileEventLogger, "Null Path");
  EXPECT_EQ(form.lblPath.caption(), "before");
  dlg::ScopedScriptedDialogs boxes;
  boxes.answer(dlg::Answer::OK);
  boxes.chooseFile(dlg::FileResult{logs() + "Event_Logger.txt", "Event_Logger.txt"});
  form.mnuChangePATHFileEventLogger.click();
  EXPECT_EQ(form.v_Str_PathFileEventLogger, logs());
  EXPECT_EQ(stored(kEventLoggerKeys.folder), logs());
  EXPECT_EQ(form.lblPath.caption(), logs() + "Event_Logger.txt");
  EXPECT_TRUE(qxtest::exists(logs() + "Event_Logger.txt"));
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].file.title, "Ostrel Set Path File Event_Logger.txt");
  EXPECT_EQ(boxes.shown()[1].file.filter, "Event Logger File|*.txt");
}

// A folder that refuses the file (its name taken by a folder) is stored
// nowhere, from the Settings item or from a download's question: the error
// box, and what follows goes on with the folder stored before. A download
// writes into the earlier folder without a question; with none stored, the
// next download asks again and writes where the new answer says.
TEST_F(LoggerFiles, ARefusedFolderLeavesTheStoredOne) {
  sim::Scenario s;
  s.model = "QX 741";
  identify(s);
  Form2 form(nullptr);
  ready(form);
  const std::string name = form.v_Str_NameFileEventLogger;
  const std::string refusing = (folder() / "refusing").string() + "/";
  fs::create_directories(refusing + name);
  auto chooseRefusing = [&](dlg::ScopedScriptedDialogs& boxes) {
    boxes.answer(dlg::Answer::OK);
    boxes.chooseFile(dlg::FileResult{refusing + name, name});
  };
  auto expectRefusedBox = [](const dlg::ScriptedDialogs& boxes) {
    const auto messages = boxes.messages();
    ASSERT_EQ(messages.size(), 2u);  // the question, the error
    EXPECT_EQ(messages[1].text.rfind("Function f_Str_SavePathFileTxtCsvOnly\r\n\r\n", 0), 0u);
    EXPECT_NE(messages[1].text.find("Error Number: 75"), std::string::npos);
  };

  // From the Settings item, an earlier folder stored: it stays, and the
  // download writes there without asking.
  fileThere(kEventLoggerKeys.folder, name);
  form.s_ReadLoggerSettings();
  form.lblPath.setCaption("before");
  {
    dlg::ScopedScriptedDialogs boxes;
    chooseRefusing(boxes);
    form.mnuChangePATHFileEventLogger.click();
    expectRefusedBox(boxes);
  }
  EXPECT_EQ(stored(kEventLoggerKeys.folder), logs());
  EXPECT_EQ(form.v_Str_PathFileEventLogger, logs());
  EXPECT_EQ(form.lblPath.caption(), "before");
  sim::installLoggers(converter());
  converter().update([](sim::Scenario& sc) { sc.eventRecords = 2; });
  {
    dlg::ScopedScriptedDialogs boxes;
    form.s_DownLoadEventLoggerFile();
    EXPECT_TRUE(boxes.shown().empty());
  }
  EXPECT_GT(fs::file_size(logs() + name), 100u);
  EXPECT_EQ(clears(11), 1);

  // From a download's question, no folder stored: nothing is sent, and the
  // next download asks again.
  store(kEventLoggerKeys.folder, kNullPath);
  fs::remove(logs() + name);
  converter().update([](sim::Scenario& sc) { sc.eventRecords = 2; });
  converter().clearLog();
  {
    dlg::ScopedScriptedDialogs boxes;
    chooseRefusing(boxes);
    form.s_DownLoadEventLoggerFile();
    expectRefusedBox(boxes);
  }
  EXPECT_TRUE(converter().requests().empty());
  EXPECT_EQ(stored(kEventLoggerKeys.folder), kNullPath);
  {
    dlg::ScopedScriptedDialogs boxes;
    boxes.answer(dlg::Answer::OK);
    boxes.chooseFile(dlg::FileResult{logs() + name, name});
    form.s_DownLoadEventLoggerFile();
    EXPECT_EQ(asked(boxes), std::vector<std::string>{"folder " + name});
  }
  EXPECT_EQ(stored(kEventLoggerKeys.folder), logs());
  EXPECT_GT(fs::file_size(logs() + name), 100u);
  EXPECT_EQ(clears(11), 1);
}

// ---- the viewer ---------------------------------------------------------------------------

// A stand-in viewer: a script that writes its arguments, one a line, into
// viewer.sh.args beside it.
std::string standInViewer(const fs::path& folder) {
  const std::string path = (folder / "viewer.sh").string();
  qxtest::makeRecordingProgram(path);
  return path;
}
// The arguments the stand-in viewer was started with, once it ran.
std::string argumentsOf(const std::string& viewer, double seconds = 5) {
  return qxtest::recordedArgumentLines(viewer, seconds).value_or("not started");
}

// The file's path, blanks and all, is the viewer's one argument.
TEST_F(LoggerFiles, ViewerGetsTheFileAsItsOneArgument) {
  Form2 form(nullptr);
  form.s_ReadLoggerSettings();
  const std::string viewer = standInViewer(folder());
  store(kKeyPathNotepad, viewer);
  const std::string logFolder = logs() + "My Logs; 'two'/";
  fs::create_directories(logFolder);
  form.v_Str_NameFileEventLogger = "Event Log.txt";
  store(kEventLoggerKeys.folder, logFolder);
  qxtest::writeFile(logFolder + "Event Log.txt", "");
  dlg::ScopedScriptedDialogs boxes;
  form.s_ShowFileLogger("Event");
  EXPECT_EQ(argumentsOf(viewer), logFolder + "Event Log.txt\n");
  EXPECT_EQ(form.windowState(), ui::WindowState::Minimized);
  EXPECT_EQ(form.lblPath.caption(), logFolder + "Event Log.txt");
  EXPECT_TRUE(boxes.shown().empty());
}

// No folder stored: the question comes (the alphanumeric-display window's
// names the TXT file alone); declined, nothing is started.
TEST_F(LoggerFiles, ViewerDeclinedFolderStartsNothing) {
  Form3 form(nullptr);
  form.s_ReadLoggerSettings();
  const std::string viewer = standInViewer(folder());
  store(kKeyPathNotepad, viewer);
  dlg::ScopedScriptedDialogs boxes;
  boxes.answer(dlg::Answer::Cancel);
  form.s_ShowFileLogger("Data");
  EXPECT_EQ(asked(boxes), std::vector<std::string>{"folder Data_Logger.txt"});
  EXPECT_EQ(argumentsOf(viewer, 0.5), "not started");
  EXPECT_EQ(stored(kDataLoggerKeys.folder), "Null Path");
  EXPECT_EQ(stored(kKeyPathNotepad), viewer);
}

// A viewer that is not there is asked for with the open dialog, which
// stores its path; cancelled, nothing starts.
TEST_F(LoggerFiles, MissingViewerIsAskedForAndStored) {
  Form2 form(nullptr);
  form.s_ReadLoggerSettings();
  const std::string viewer = standInViewer(folder());
  fileThere(kMinMaxLoggerKeys.folder, "MinMax_Logger.txt");
  store(kKeyPathNotepad, "/nowhere/gedit");
  {
    dlg::ScopedScriptedDialogs boxes;
    boxes.answer(dlg::Answer::OK);
    boxes.chooseFile(std::nullopt);
    form.s_ShowFileLogger("MinMax");
    EXPECT_EQ(stored(kKeyPathNotepad), "/nowhere/gedit");
  }
  dlg::ScopedScriptedDialogs boxes;
  boxes.answer(dlg::Answer::OK);
  boxes.chooseFile(dlg::FileResult{viewer, "viewer.sh"});
  form.s_ShowFileLogger("MinMax");
  EXPECT_EQ(argumentsOf(viewer), logs() + "MinMax_Logger.txt\n");
  EXPECT_EQ(stored(kKeyPathNotepad), viewer);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].message.text,
            "Set the path of the file:   gedit   with the next window.");
  EXPECT_EQ(boxes.shown()[1].file.mode, dlg::FileMode::Open);
}

// ---- the graphic-display window's dispatch ---------------------------------------------

// Addressing x batch x model x module version; the batch question costs a
// request, asked only when the converter would be read.
TEST_F(LoggerFiles, DataLoggerRouteTable) {
  using R = DataLoggerRoute;
  const struct {
    const char* model;
    int addr1, addr2;
    float module;
    bool batch;
    R route;
    bool asked;
  } rows[] = {
      {"QX 857", 0, 0xAA, 0, false, R::Wait, false},
      {"QX 513", 0, 0xAA, 0, true, R::Wait, false},
      {"QX 741", 0xFF, 0xFF, 2.5f, true, R::Module2, false},
      {"QX 741", 0xFF, 0xFF, 3.0f, false, R::Module3, false},
      {"ZQ 731", 0xFF, 0xFF, 2.99f, false, R::Module2, false},
      {"ZQ 731", 0, 0xFF, 3.5f, true, R::Batch, true},
      {"QX 731", 0, 0xFF, 0, false, R::Converter, true},
      {"QX 733", 0, 0xFF, 0, false, R::Converter, true},
      {"QX 742", 0, 0xAA, 3.5f, false, R::Converter, true},
      {"QX 743", 0xFF, 0xAA, 3.5f, true, R::Batch, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.model) + " " + std::to_string(row.addr1));
    int asked = 0;
    EXPECT_EQ(f_DataLoggerRoute(row.model, row.addr1, row.addr2, row.module,
                                [&] {
                                  ++asked;
                                  return row.batch;
                                }),
              row.route);
    EXPECT_EQ(asked, row.asked ? 1 : 0);
  }
}

// The dispatcher: the batch box drops the request and leaves the button; the
// module's download and the converter's clear the request and disable the
// button; the converter's with no file ticked writes the TXT file.
TEST_F(LoggerFiles, GraphicDispatcherServesOrDropsTheRequest) {
  sim::Scenario s;
  s.model = "QX 731";
  s.hardwareSets = 0x2000;
  s.internalRecords = 2;
  identify(s);
  Form2 form(nullptr);
  ready(form);
  fileThere(kDataLoggerKeys.folder, form.v_Str_NameFileDataLoggerTXT);
  auto request = [&] {
    form.v_Bol_DownloadDataLogger = true;
    form.cmdDownLoadDataLogger.setEnabled(true);
    converter().clearLog();
  };
  dlg::ScopedScriptedDialogs boxes;
  request();
  form.s_RunDataLoggerDownload();
  EXPECT_FALSE(form.v_Bol_DownloadDataLogger);
  EXPECT_TRUE(form.cmdDownLoadDataLogger.enabled());
  EXPECT_EQ(converter().count(2), 0);
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].text, "Batch active, internal Data Logger inhibit !");

  converter().update([](sim::Scenario& sc) { sc.hardwareSets = 0; });
  form.mnuMakeFileVersionTXT.setChecked(false);
  form.mnuMakeFileVersionCSV.setChecked(false);
  request();
  form.s_RunDataLoggerDownload();
  EXPECT_FALSE(form.v_Bol_DownloadDataLogger);
  EXPECT_FALSE(form.cmdDownLoadDataLogger.enabled());
  EXPECT_TRUE(form.mnuMakeFileVersionTXT.checked());
  EXPECT_GT(qxtest::readFile(logs() + form.v_Str_NameFileDataLoggerTXT).size(), 100u);
  EXPECT_EQ(clears(2), 1);

  g_intFrameAddr1 = g_intFrameAddr2 = 0xFF;
  form.v_Sng_DataLoggerExtVersion = 3.1f;
  request();
  form.s_RunDataLoggerDownload();
  EXPECT_FALSE(form.v_Bol_DownloadDataLogger);
  EXPECT_FALSE(form.cmdDownLoadDataLogger.enabled());
  EXPECT_EQ(converter().count(2), 0);
  // The simulator fits no module: the module's download reports its failed
  // configuration read.
  ASSERT_EQ(boxes.messages().size(), 2u);
  EXPECT_NE(boxes.messages()[1].text.find("s_ReadConfigDataLoggerExtDorn3"), std::string::npos)
      << boxes.messages()[1].text;

  g_strModel = "QX 857";
  request();
  form.s_RunDataLoggerDownload();
  EXPECT_TRUE(form.v_Bol_DownloadDataLogger);
  EXPECT_EQ(boxes.messages().size(), 2u);
}

// The switch button leaves the addressing alone while a download of the
// converter's loggers runs: every request of the download goes to the
// converter. Afterwards it switches again.
TEST_F(LoggerFiles, SwitchIsRefusedWhileADownloadRuns) {
  sim::Scenario s;
  s.model = "QX 741";
  s.eventRecords = 3;
  identify(s);
  Form2 form(nullptr);
  ready(form);
  fileThere(kEventLoggerKeys.folder, form.v_Str_NameFileEventLogger);
  dlg::ScopedScriptedDialogs boxes;
  converter().clearLog();
  bool clicked = false;
  QTimer::singleShot(0, [&] {
    clicked = form.v_Bol_DownloadRunning;
    form.cmdCancelDLExt.click();
  });
  form.s_DownLoadEventLoggerFile();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(g_intFrameAddr1, 0);
  for (const auto& r : converter().requests()) EXPECT_EQ(rt::byteAt(r.frame, 1), 0u);
  EXPECT_EQ(clears(11), 1);
  EXPECT_TRUE(boxes.shown().empty());
  form.cmdCancelDLExt.click();
  EXPECT_EQ(g_intFrameAddr1, 0xFF);
  EXPECT_EQ(g_intFrameAddr2, 0xFF);
}

// ---- through the windows' loops ------------------------------------------------------------

template <class Window>
bool connected(Window& form) {
  return form.visible() && form.StatusBar1.panelCount() == 5 &&
         form.StatusBar1.panel(1).text() == g_strLabels[31];
}

// The event button of the graphic-display window: the folder asked for (none
// stored), the report appended and the logger cleared by the loop; the
// show-file button then opens the file in the viewer while the port is free.
TEST_F(LoggerFiles, GraphicWindowDownloadsAndShowsTheEventFile) {
  sim::Scenario s;
  s.model = "QX 741";
  s.eventRecords = 2;
  s.setSerialNumber(12345);
  start(s);
  const std::string viewer = standInViewer(folder());
  store(kKeyPathNotepad, viewer);
  const std::string path = logs() + "Event_Logger.txt";
  Form2 form(nullptr);
  dlg::ScopedScriptedDialogs boxes;
  boxes.answer(dlg::Answer::OK);
  boxes.chooseFile(dlg::FileResult{path, "Event_Logger.txt"});
  Script script;
  script
      .when([&] { return connected(form) && form.cmdDownLoadEventLogger.enabled(); },
            [&] { form.cmdDownLoadEventLogger.click(); })
      .when([&] { return !form.v_Bol_DownloadEventLogger; },
            [&] {
              expectGolden("form2_event.txt", qxtest::readFile(path));
              EXPECT_EQ(clears(11), 1);
              EXPECT_EQ(stored(kEventLoggerKeys.folder), logs());
              form.cmdMostraFileEventLogger.click();
            })
      .when([&] { return qxtest::exists(viewer + ".args"); },
            [&] {
              EXPECT_EQ(qxtest::readFile(viewer + ".args"), path + "\n");
              EXPECT_FALSE(form.MSComm1.portOpen());
              EXPECT_EQ(form.windowState(), ui::WindowState::Minimized);
              converter().clearLog();
              form.setWindowState(ui::WindowState::Normal);
            })
      .when([&] { return polls() >= 2; }, [&] { typeKey(form, Qt::Key_End); });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(boxes.shown().size(), 2u);
}

// The data-logger button of the graphic-display window on a QX 731 with
// only the CSV item ticked: its records go to no file, so the logger keeps
// them and a box asks for the TXT item. Ticked through the Settings menu,
// the next click writes the records and clears the logger.
TEST_F(LoggerFiles, GraphicWindowKeepsTheRecordsThatNoTickedFileHolds) {
  sim::Scenario s;
  s.model = "QX 731";
  s.internalRecords = 3;
  start(s);
  store(kDataLoggerKeys.wantTxt, "False");
  store(kDataLoggerKeys.wantCsv, "True");
  store(kDataLoggerKeys.folder, logs());
  qxtest::writeFile(logs() + "Data_Logger.txt", "");
  qxtest::writeFile(logs() + "Data_Logger.csv", "");
  Form2 form(nullptr);
  dlg::ScopedScriptedDialogs boxes;
  Script script;
  script
      .when([&] { return connected(form) && form.cmdDownLoadDataLogger.enabled(); },
            [&] { form.cmdDownLoadDataLogger.click(); })
      .when([&] { return !form.v_Bol_DownloadDataLogger; },
            [&] {
              ASSERT_EQ(boxes.messages().size(), 1u);
              EXPECT_EQ(boxes.messages()[0].text,
                        "The records of the QX 731 go to the TXT file only, not to the CSV file: "
                        "tick \"Make TXT Version of the file\" and start the download again.\r\n"
                        "No file is written; the logger keeps its records.");
              EXPECT_EQ(converter().scenario().internalRecords, 3);
              EXPECT_EQ(qxtest::readFile(logs() + "Data_Logger.csv"), "");
              boxes.clear();
              form.mnuMakeFileVersionTXT.click();
              EXPECT_EQ(stored(kDataLoggerKeys.wantTxt), "True");
            });
  thenADownloadThatClears(script, form, boxes, [&] {
    EXPECT_NE(qxtest::readFile(logs() + "Data_Logger.txt").find("Record 3/3"), std::string::npos);
  });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
}

// The data-logger button of the graphic-display window with both files
// ticked, while the disk fills up at the CSV file: the error box says that
// both files are as they were, and the logger keeps its records. With room
// on the disk, the next click writes both files and clears the logger.
TEST_F(LoggerFiles, GraphicWindowTakesBackTheFilesOfAFailedDownload) {
  sim::Scenario s;
  s.model = "QX 741";
  s.internalRecords = 3;
  start(s);
  store(kDataLoggerKeys.folder, logs());
  const std::string txt = logs() + "Data_Logger.txt", csv = logs() + "Data_Logger.csv";
  qxtest::writeFile(txt, "an earlier report\r\n");
  Form2 form(nullptr);
  dlg::ScopedScriptedDialogs boxes;
  std::optional<qxtest::FileWrites> filling;
  Script script;
  script
      .when([&] { return connected(form) && form.cmdDownLoadDataLogger.enabled(); },
            [&] {
              EXPECT_TRUE(form.mnuMakeFileVersionTXT.checked());
              EXPECT_TRUE(form.mnuMakeFileVersionCSV.checked());
              filling.emplace(folder() / "logs");
              filling->fillAfter(700);  // the report, and a part of the table
              form.cmdDownLoadDataLogger.click();
            })
      .when([&] { return !form.v_Bol_DownloadDataLogger; },
            [&] {
              ASSERT_EQ(boxes.messages().size(), 1u);
              const std::string box = boxes.messages()[0].text;
              EXPECT_NE(box.find("Error Number: 57\r\nError Description: Device I/O error: " + csv),
                        std::string::npos)
                  << box;
              const std::string back =
                  "\r\n\r\nThe files Data_Logger.txt and Data_Logger.csv are as they were before "
                  "the download.";
              EXPECT_EQ(box.substr(box.size() - std::min(box.size(), back.size())), back);
              EXPECT_EQ(qxtest::readFile(txt), "an earlier report\r\n");
              EXPECT_FALSE(qxtest::exists(csv));
              EXPECT_EQ(clears(2), 0);
              EXPECT_EQ(converter().scenario().internalRecords, 3);
              filling.reset();
              boxes.clear();
            });
  thenADownloadThatClears(script, form, boxes, [&] {
    const std::string report = qxtest::readFile(txt);
    EXPECT_EQ(report.rfind("an earlier report\r\n****", 0), 0u);
    EXPECT_EQ(report.find("Record 3/3"), report.rfind("Record 3/3"));
    EXPECT_NE(qxtest::readFile(csv).find("\r\n3;"), std::string::npos);
  });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
}

// The min/max button of the alphanumeric-display window, its folder stored.
TEST_F(LoggerFiles, AlphanumericWindowDownloadsTheMinMaxFile) {
  sim::Scenario s;
  s.model = "QX 513";
  s.alphanumeric = true;
  s.hardwareSets = 0x800;
  s.setSerialNumber(12345);
  start(s);
  fileThere(kMinMaxLoggerKeys.folder, "MinMax_Logger.txt");
  Form3 form(nullptr);
  dlg::ScopedScriptedDialogs boxes;
  Script script;
  script.when([&] { return connected(form); }, [&] { form.cmdDownLoadMinMax.click(); })
      .when([&] { return !form.v_Bol_DownloadMinMaxLogger; },
            [&] {
              expectGolden("form3_minmax.txt", qxtest::readFile(logs() + "MinMax_Logger.txt"));
              EXPECT_EQ(clears(12), 1);
              typeKey(form, Qt::Key_End);
            });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(boxes.shown().empty());
}

// What the last look before the clear finds is told as it is. A model whose
// min/max values the link does not read has nothing to compare and gets no
// box. A short reply to the look, or a look that never went out because the
// clear's model questions found another model, is no other record and no
// count that fell: the box says that the file is complete and the logger
// not cleared.
TEST_F(LoggerFiles, TheBoxAfterTheLookSaysWhatTheLookFound) {
  // A QX 743: the min/max button shows, no value is read, nothing to compare.
  {
    identify("QX 743");
    Form2 form(nullptr);
    ready(form);
    freshLogs();
    fileThere(kMinMaxLoggerKeys.folder, form.v_Str_NameFileMinMaxLogger);
    dlg::ScopedScriptedDialogs boxes;
    download(form, Logger::MinMax);
    EXPECT_EQ(texts(boxes), std::vector<std::string>{});
    EXPECT_EQ(clears(12), 0);
  }
  const std::string notCleared =
      "but the logger could not be cleared: it keeps its records, and the next download writes "
      "them again.";
  const struct {
    const char* what;
    const char* model;
    bool shortLook;  // else: the model answers change after the last record read
  } cases[] = {{"a short reply to the look", "QX 741", true},
               {"another model at the clear's questions", "QX 731", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    identify(c.model);
    Form2 form(nullptr);
    ready(form);
    form.mnuMakeFileVersionTXT.setChecked(true);
    form.mnuMakeFileVersionCSV.setChecked(false);
    const sim::Handler records = loggerHolding(false, form.v_Str_NameFileDataLoggerTXT, 3);
    const sim::Handler identifies = converter().handler(0);
    auto lastRead = std::make_shared<bool>(false);
    converter().setHandler(2, [records, lastRead, c](const sim::Request& r, sim::Scenario& s) {
      std::optional<sim::Reply> reply = records(r, s);
      if (r.data != "\x02") return reply;
      if (*lastRead && c.shortLook && reply) reply->data = reply->data.substr(0, 4);
      *lastRead = true;
      return reply;
    });
    converter().setHandler(0, [identifies, lastRead, c](const sim::Request& r, sim::Scenario& s) {
      if (*lastRead && !c.shortLook) s.model = "QX 732";
      return identifies(r, s);
    });
    dlg::ScopedScriptedDialogs boxes;
    download(form, Logger::Data);
    EXPECT_EQ(clears(2), 0);
    ASSERT_EQ(texts(boxes).size(), 1u);
    const std::string box = texts(boxes)[0];
    EXPECT_NE(box.find(notCleared), std::string::npos) << box;
  }
}

}  // namespace
}  // namespace ostrel
