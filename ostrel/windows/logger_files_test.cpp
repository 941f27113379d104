// The logger files of both converter windows: the downloads of the
// converter's own loggers against the simulated converter (the files'
// bytes against golden files), the prompts of the buttons and the Settings
// items, the viewer and the graphic-display window's dispatch.
#include "ostrel/windows/logger_files.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "ostrel/link/link_settings.h"
#include "ostrel/loggers/logger_test_support.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/converter_window_fixture.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/internal_downloads.h"
#include "platform/dialog/dialog_service.h"
#include "platform/testing/files.h"
#include "simulator/loggers.h"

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

class LoggerFiles : public ConverterWindowFixture {
 protected:
  void SetUp() override {
    ConverterWindowFixture::SetUp();
    setPcClock([] { return PcDateTime{2004, 3, 5, 10, 22, 33}; });
    setDecimalSeparator(",");
    g_strCsvSeparator = ";";
    fs::create_directories(logs());
  }
  void TearDown() override {
    setPcClock(nullptr);
    setDecimalSeparator(std::nullopt);
    ConverterWindowFixture::TearDown();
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
            "Check the comunication with the device and restart the Download.");
  EXPECT_FALSE(form.v_Bol_DownloadRunning);
}

TEST_F(LoggerFiles, CommunicationFailureOfTheAlphanumericWindowShowsNothing) {
  sim::Scenario s;
  s.model = "QX 513";
  s.alphanumeric = true;
  identify(s);
  Form3 form(nullptr);
  ready(form);
  form.mnuTIDEMAPInteraceFormatFileCSV.setChecked(false);
  dlg::ScopedScriptedDialogs boxes;
  const std::string path = logs() + form.v_Str_NameFileEventLogger;
  fileThere(kEventLoggerKeys.folder, form.v_Str_NameFileEventLogger);
  eventsNotingClear(path, false);
  form.s_DownloadEventLoggerInt();
  EXPECT_GT(sizeAtClear_, 100);
  EXPECT_EQ(static_cast<long>(fs::file_size(path)), sizeAtClear_);
  EXPECT_EQ(converter().scenario().eventRecords, 2);
  EXPECT_TRUE(boxes.shown().empty());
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

// The folder vanishes while the report is read: the window's error box, no
// clear, and the switch button free again.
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
            "Error Number: 76\r\nError Description: Path not found");
}

}  // namespace
}  // namespace ostrel
