// The alphanumeric-display window's QX 784 RAM and EEPROM downloads and its
// VRT client end to end: the real window, offscreen, against the simulated
// converter, with the files it writes checked byte for byte.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>

#include "ostrel/loggers/qx784_test_records.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/loggers/temporary_file.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/converter_window_fixture.h"
#include "ostrel/windows/internal_downloads.h"
#include "platform/dialog/dialog_service.h"
#include "platform/testing/file_writes.h"
#include "platform/testing/files.h"
#include "simulator/vrt.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using qx784test::threeRecords;

std::string golden(const std::string& name) {
  return qxtest::readFile(std::string(QX_LOGGERS_TESTDATA) + "/" + name);
}

std::string fileOrNothing(const fs::path& path) {
  return fs::exists(path) ? qxtest::readFile(path.string()) : "(no file)";
}

// The download button of the RAM or EEPROM logger, and its request.
ui::CommandButton& downloadButton(Form3& form, bool eeprom) {
  return eeprom ? form.cmdDownloadDataLoggerEEPROM : form.cmdDownLoadDataLoggerRAM;
}
bool& downloadRequest(Form3& form, bool eeprom) {
  return eeprom ? form.v_Bol_DownloadQX784Eeprom : form.v_Bol_DownloadQX784Ram;
}

bool isTemporary(const std::string& name) {
  return name.rfind(kTemporaryFilePrefix, 0) == 0;
}

// The names of the folder's entries.
std::set<std::string> entriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The calls as texts among the events, the download's temporary file named
// "(temporary)".
std::vector<std::string> timelineOf(std::vector<qxtest::FileCall> calls,
                                    std::vector<std::pair<double, std::string>> events) {
  for (qxtest::FileCall& c : calls)
    if (isTemporary(c.path)) c.path = "(temporary)";
  return qxtest::timeline(calls, std::move(events));
}

// The RAM (command 2) or EEPROM (22) logger as the tests play it: record i
// is records[i % size], its reply carries countAt(i) and the records logged
// since; a clear request notes what the files hold at that moment and
// empties the logger.
struct LoggerPlay {
  std::vector<sim::Qx784Record> records = threeRecords();
  std::function<int(int)> countAt = [](int) { return 3; };
  // Records the logger logs on its own: once record i has been asked the
  // first time, loggedAfter[i] more (in the replies after that one).
  std::map<int, int> loggedAfter;
  // A full logger drops its oldest records for the ones it logs, its count
  // kept: once record i has been asked the first time, droppedAfter[i] more
  // (record k is then the one that was k + dropped).
  std::map<int, int> droppedAfter;
  std::set<int> asked;
  int logged = 0, dropped = 0;
  std::set<int> silentAt;    // record requests left unanswered
  bool shortClear = false;   // the clear's reply too short (the logger keeps its records)
  bool silentClear = false;  // the clear left unanswered (the logger keeps its records)
  bool cleared = false;
  int clears = 0;
  fs::path txt, csv;  // the files, as read at the clear request
  std::string txtAtClear, csvAtClear;
};

class Qx784AndVrt : public LoggerWindowFixture {
 protected:
  void SetUp() override {
    LoggerWindowFixture::SetUp();
    out_ = folder() / "out";
    fs::create_directories(out_);
  }

  sim::Simulator& start(sim::Scenario s) {
    s.alphanumeric = true;
    s.setSerialNumber(12345);
    sim::Simulator& sim = ConverterWindowFixture::start(s);
    vrt_.emplace(sim::installVrt(sim, vrtData_));
    return sim;
  }

  std::shared_ptr<LoggerPlay> playLogger(bool eeprom, LoggerPlay p = {}) {
    auto play = std::make_shared<LoggerPlay>(std::move(p));
    const int command = eeprom ? 22 : 2;
    converter().setHandler(
        command, [play](const sim::Request& r, sim::Scenario&) -> std::optional<sim::Reply> {
          if (r.data.size() != 2) return std::nullopt;
          const int i = rt::byteAt(r.data, 1) * 256 + rt::byteAt(r.data, 2);
          if (i == 0xAAAA) {
            ++play->clears;
            play->txtAtClear = fileOrNothing(play->txt);
            play->csvAtClear = fileOrNothing(play->csv);
            if (play->silentClear) return std::nullopt;
            if (play->shortClear) return sim::Reply{};
            play->cleared = true;
            return sim::Reply{rt::Bytes(1, '\0')};
          }
          if (play->silentAt.count(i)) return std::nullopt;
          const int count = play->cleared ? 0 : play->countAt(i) + play->logged;
          const size_t record = static_cast<size_t>(i + play->dropped) % play->records.size();
          if (play->asked.insert(i).second) {
            if (play->loggedAfter.count(i)) play->logged += play->loggedAfter[i];
            if (play->droppedAfter.count(i)) play->dropped += play->droppedAfter[i];
          }
          return sim::Reply{sim::qx784RecordData(play->records[record], count)};
        });
    return play;
  }
  LoggerPlay snapshot(const std::shared_ptr<LoggerPlay>& play) {
    LoggerPlay copy;
    converter().update([&](sim::Scenario&) { copy = *play; });
    return copy;
  }

  // A QX 784 at firmware 3.<minor> whose RAM or EEPROM logger holds the
  // three records, played as `p` says; the TIDEMAP form off, the logger's
  // folder set and holding nothing but its (empty) report.
  std::shared_ptr<LoggerPlay> startWithRecords(bool eeprom, int minor, LoggerPlay p = {}) {
    sim::Scenario s;
    s.model = "QX 784";
    s.fwMinor = minor;
    (eeprom ? s.eepromRecords : s.ramRecords) = 3;
    start(s);
    fs::remove_all(out_);
    fs::create_directories(out_);
    setKey(kKeyTidemapFormat, "False");
    setKey((eeprom ? kEepromLoggerKeys : kRamLoggerKeys).folder, outFolder());
    qxtest::writeFile((out_ / txtNameOf(eeprom)).string(), "");
    return playLogger(eeprom, std::move(p));
  }
  // A QX 784 at firmware 3.61 whose VRT side is `vrt` (the event logger
  // counting its events too), the TIDEMAP form on and the event logger's
  // folder holding its file: the event download is the VRT one, its folder
  // settled without a question.
  void startWithVrtEvents(const sim::VrtConverter& vrt) {
    vrtData_ = vrt;
    sim::Scenario s;
    s.model = "QX 784";
    s.fwMinor = 61;
    s.eventRecords = static_cast<int>(vrt.events.size());
    start(s);
    fs::remove_all(out_);
    fs::create_directories(out_);
    setKey(kKeyTidemapFormat, "True");
    setKey(kEventLoggerKeys.folder, outFolder());
    qxtest::writeFile((out_ / "Event_Logger.txt").string(), "");
  }
  // A QX 784 at firmware 3.20 whose RAM logger announces `records`, at
  // 230400 bit/s so that 512 record exchanges are quick on the line; the
  // logger's folder set and holding its (empty) report.
  void startLargeRamLogger(int records) {
    sim::Scenario s;
    s.model = "QX 784";
    s.fwMinor = 20;
    s.ramRecords = records;
    s.baud = 230400;
    start(s);
    g_lngBaudRate = 230400;
    setKey(kRamLoggerKeys.folder, outFolder());
    qxtest::writeFile((out_ / "Data_Logger_Ram.txt").string(), "");
  }
  // A window not loaded, as its load leaves it for a download from a QX 784
  // at firmware 3.20: its logger settings read and its port open.
  void readyToDownload(Form3& form) {
    g_strVersion = " Ver. 3.20";
    g_strSerialNumber = "12345";
    form.s_ReadLoggerSettings();
    ASSERT_TRUE(f_Bol_ReopenPort(form.MSComm1));
  }
  static std::string txtNameOf(bool eeprom) {
    return eeprom ? "Data_Logger_Eeprom.txt" : "Data_Logger_Ram.txt";
  }
  static std::string csvNameOf(bool eeprom) {
    return eeprom ? "Data_Logger_Eeprom.csv" : "Data_Logger_Ram.csv";
  }

  void setKey(const char* key, const std::string& value) {
    s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), key, value);
  }
  std::string outFolder() const { return out_.string() + "/"; }

  bool connected(Form3& form) {
    return form.visible() && form.StatusBar1.panelCount() == 5 &&
           form.StatusBar1.panel(1).text() == g_strLabels[31] && blits_ > 0;
  }
  static void click(ui::CommandButton& button) {
    static_cast<QPushButton*>(button.widget())->click();
  }

  // The record indices that the last download asked: after its language
  // read, rising (the last one asked again before the clear, and record 0
  // with it right before the clear), up to the loop's next presence checks
  // (RAM record 0, then EEPROM record 0), which may follow before the test
  // looks.
  std::vector<int> recordsAsked(int command) {
    std::vector<int> asked;
    bool downloading = false, zeroAgain = false;
    int previous = -1;  // the command of the request before
    for (const auto& r : converter().requests()) {
      const int c = rt::byteAt(r.frame, 3);
      const bool record = (c == 2 || c == 22) && rt::byteAt(r.frame, 4) == 2;
      const int index = record ? rt::byteAt(r.frame, 5) * 256 + rt::byteAt(r.frame, 6) : -1;
      if (c == 6) {
        asked.clear();
        downloading = true;
      } else if (downloading && record && c != command) {
        // The EEPROM check right after the RAM check: that record 0 was a check.
        if (c == 22 && previous == 2 && !asked.empty() && asked.back() == 0) asked.pop_back();
        downloading = false;
      } else if (downloading && record) {
        // Record 0 asked again counts when the clear follows it.
        if (zeroAgain && index == 0xAAAA) asked.push_back(0);
        zeroAgain = !asked.empty() && index == 0 && !zeroAgain;
        if (!zeroAgain) {
          if (!asked.empty() && (index < asked.back() || index == 0))
            downloading = false;
          else
            asked.push_back(index);
        }
      }
      previous = c;
    }
    return asked;
  }

  // The moments the converter got the logger's clear request.
  std::vector<std::pair<double, std::string>> clearRequests(int command) {
    std::vector<std::pair<double, std::string>> clears;
    for (const auto& r : converter().requests())
      if (static_cast<int>(rt::byteAt(r.frame, 3)) == command && rt::byteAt(r.frame, 4) == 2 &&
          rt::byteAt(r.frame, 5) == 0xAA && rt::byteAt(r.frame, 6) == 0xAA)
        clears.emplace_back(r.time, "clear");
    return clears;
  }

  // The logger controls after a run.
  static void expectControlsRestored(Form3& form) {
    EXPECT_FALSE(form.v_Bol_DownloadRunning);
    EXPECT_FALSE(form.cmdCancel.visible());
    EXPECT_FALSE(form.ProgressBarNumRec.visible());
    EXPECT_FALSE(form.lblNumRecord.visible());
    EXPECT_TRUE(form.AnimationExit.visible());
    EXPECT_TRUE(form.cmdMostraFileRAM.enabled());
    EXPECT_FALSE(form.v_Bol_CancelDownload);
  }

  // Runs the window: once it mirrors, `atConnected`, then the download
  // button, `during` once the run holds the controls, then `whenDone` once
  // its request is served and the loop has polled again; End closes it.
  void runDownload(Form3& form, bool eeprom, const std::function<void()>& atConnected,
                   const std::function<void()>& whenDone, Script& script,
                   const std::function<void()>& during = {}) {
    ui::CommandButton& button = downloadButton(form, eeprom);
    bool& request = downloadRequest(form, eeprom);
    script.when([&] { return connected(form) && button.enabled(); },
                [&, atConnected] {
                  atConnected();
                  click(button);
                  EXPECT_TRUE(request);
                });
    if (during) script.when([&] { return form.v_Bol_DownloadRunning; }, during);
    // Once the loop polls again after the run, its presence checks are all
    // in the converter's log.
    auto pollsAfter = std::make_shared<int>(0);
    script.when([&] { return !request; }, [this, pollsAfter] { *pollsAfter = polls(); })
        .when([this, pollsAfter] { return polls() > *pollsAfter; },
              [&, whenDone] {
                whenDone();
                typeKey(form, Qt::Key_End);
              });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
  }

  fs::path out_;
  sim::VrtConverter vrtData_;
  std::optional<sim::Vrt> vrt_;
  StandIn<Form3> graphic{"Form2"};
};

// Three records of either logger into the report and the table: each file
// is appended whole with one write and is on the disk (the file synced, and
// its folder, as the file was empty or new) before the clear request goes
// out. The
// folder comes from the question when none is set; the TIDEMAP form names
// the table after the converter's clock and writes decimal points; a count
// that grows while the records are read is followed to its end. The TIDEMAP
// item is read as the table is named, and for the numbers of the RAM logger
// as its download starts, of the EEPROM logger at each record; the clock is
// asked only of a converter above firmware 3.6.
TEST_F(Qx784AndVrt, DownloadWritesTheFilesThenClears) {
  const struct {
    const char* what;
    bool eeprom;
    int minor, language;
    uint16_t hardwareSets;
    bool tidemap, askFolder;
    std::function<int(int)> countAt;
    const char* golden;
    const char* csvName;
    bool toggledWhileReading = false;
  } cases[] = {
      {"English, folder asked", false, 20, 0, 0, false, true, [](int) { return 3; },
       "qx784_lang0_comma", "Data_Logger_Ram.csv"},
      {"Italian, batch, TIDEMAP", false, 61, 1, 0x2000, true, false, [](int) { return 3; },
       "qx784_lang1_batch_point", "DD12345_05_03_2004_14_07_09.CSV"},
      {"EEPROM, Italian, batch, TIDEMAP", true, 61, 1, 0x2000, true, false, [](int) { return 3; },
       "qx784_lang1_batch_point", "SD12345_05_03_2004_14_07_09.CSV"},
      {"count grows", false, 20, 0, 0, false, false, [](int i) { return i == 0 ? 2 : 3; },
       "qx784_lang0_comma", "Data_Logger_Ram.csv"},
      {"TIDEMAP ticked at firmware 3.60", false, 60, 0, 0, true, false, [](int) { return 3; },
       "qx784_lang0_point", "Data_Logger_Ram.csv"},
      {"RAM, TIDEMAP off while reading", false, 61, 0, 0, true, false, [](int) { return 3; },
       "qx784_lang0_point", "Data_Logger_Ram.csv", true},
      {"RAM, TIDEMAP on while reading", false, 61, 0, 0, false, false, [](int) { return 3; },
       "qx784_lang0_comma", "DD12345_05_03_2004_14_07_09.CSV", true},
      {"EEPROM, TIDEMAP off while reading", true, 61, 0, 0, true, false, [](int) { return 3; },
       "qx784_lang0_comma", "Data_Logger_Eeprom.csv", true},
      {"EEPROM, TIDEMAP on while reading", true, 61, 0, 0, false, false, [](int) { return 3; },
       "qx784_lang0_point", "SD12345_05_03_2004_14_07_09.CSV", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Scenario s;
    s.model = "QX 784";
    s.fwMinor = c.minor;
    s.hardwareSets = c.hardwareSets;
    (c.eeprom ? s.eepromRecords : s.ramRecords) = 3;
    s.setLanguage(c.language);
    start(s);
    fs::remove_all(out_);
    fs::create_directories(out_);
    const LoggerKeys& keys = c.eeprom ? kEepromLoggerKeys : kRamLoggerKeys;
    const std::string txtName = c.eeprom ? "Data_Logger_Eeprom.txt" : "Data_Logger_Ram.txt";
    const std::string csvName = c.eeprom ? "Data_Logger_Eeprom.csv" : "Data_Logger_Ram.csv";
    setKey(kKeyTidemapFormat, c.tidemap ? "True" : "False");
    setKey(keys.folder, c.askFolder ? "Null Path" : outFolder());
    if (!c.askFolder) qxtest::writeFile((out_ / txtName).string(), "");
    LoggerPlay p;
    p.countAt = c.countAt;
    p.txt = out_ / txtName;
    p.csv = out_ / c.csvName;
    auto play = playLogger(c.eeprom, p);
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    if (c.askFolder) boxes.chooseFile(dlg::FileResult{(out_ / txtName).string(), txtName});
    qxtest::FileWrites writes(out_);
    Script script;
    runDownload(
        form, c.eeprom,
        [&] {
          vrt_->change([](sim::VrtConverter& v) { v.commands.clear(); });
          // The language's reply late: time to toggle before the first record.
          if (c.toggledWhileReading) converter().addFault({sim::FaultKind::Delay, 6, 1, 0.5});
        },
        [&] {
          EXPECT_EQ(recordsAsked(c.eeprom ? 22 : 2), (std::vector<int>{0, 1, 2, 2, 0, 0xAAAA}));
          expectControlsRestored(form);
        },
        script,
        c.toggledWhileReading
            ? std::function<void()>([&] { form.mnuTIDEMAPInteraceFormatFileCSV.click(); })
            : std::function<void()>());
    // The golden texts are the RAM logger's of firmware 3.20.
    std::string txt = golden(std::string(c.golden) + ".txt");
    const std::string version = " Ver. 3." + std::to_string(c.minor);
    txt.replace(txt.find(" Ver. 3.20"), version.size(), version);
    if (c.eeprom) txt.replace(txt.find("LOGGER Ram"), 10, "LOGGER Eeprom");
    const std::string csv = golden(std::string(c.golden) + ".csv");
    EXPECT_EQ(fileOrNothing(out_ / txtName), txt);
    EXPECT_EQ(fileOrNothing(out_ / c.csvName), csv);
    const LoggerPlay after = snapshot(play);
    EXPECT_EQ(after.clears, 1);
    EXPECT_EQ(after.txtAtClear, txt);
    EXPECT_EQ(after.csvAtClear, csv);
    // Each record's reply went to the temporary file as it came, all before
    // the files were written; the temporary file is gone.
    const std::string reply = "write (temporary) 42";
    EXPECT_EQ(timelineOf(writes.calls(), clearRequests(c.eeprom ? 22 : 2)),
              (std::vector<std::string>{
                  reply, reply, reply, "write " + txtName + " " + std::to_string(txt.size()),
                  "sync " + txtName, "sync .",
                  "write " + std::string(c.csvName) + " " + std::to_string(csv.size()),
                  "sync " + std::string(c.csvName), "sync .", "clear"}));
    EXPECT_EQ(entriesOf(out_), (std::set<std::string>{txtName, c.csvName}));
    EXPECT_EQ(c.eeprom ? form.v_Str_NameFileQX784EepromCSV : form.v_Str_NameFileQX784RamCSV,
              c.csvName);
    EXPECT_EQ(c.eeprom ? form.v_Str_PathFileQX784Eeprom : form.v_Str_PathFileQX784Ram, outFolder());
    EXPECT_EQ(f_Str_ReadDataFromFile(f_Str_SettingsFilePath(), keys.nameCsv), csvName);
    EXPECT_EQ(vrt_->snapshot().commands, c.tidemap != c.toggledWhileReading && c.minor > 60
                                             ? std::vector<std::string>{"DTIME?"}
                                             : std::vector<std::string>{});
    const auto shown = boxes.messages();
    ASSERT_EQ(shown.size(), c.askFolder ? 1u : 0u);
    if (c.askFolder) {
      EXPECT_EQ(shown[0].text,
                "Set the path of the files:\r\n\r\nData_Logger_Ram.txt\r\nData_Logger_Ram.csv"
                "\r\n\r\nwith the next window.\r\n\r\nNOTE:  The path is the same for the TXT "
                "and the CSV version.");
    }
  }
}

// Cancel while the language is asked, before the first record request: no
// record is asked, no file opened, the logger keeps its records. A resize
// meanwhile keeps the run's controls on screen.
TEST_F(Qx784AndVrt, CancelBeforeTheFirstRequestAndResizeDuringTheRun) {
  auto play = startWithRecords(false, 20);
  Form3 form(&graphic);
  countBlits(form);
  dlg::ScopedScriptedDialogs boxes;
  Script script;
  const auto resizeAndCancel = [&] {
    form.setWidth(form.width() * 1.2);
    form.setHeight(form.height() * 1.2);
    EXPECT_TRUE(form.cmdCancel.visible());
    EXPECT_TRUE(form.ProgressBarNumRec.visible());
    EXPECT_TRUE(form.lblNumRecord.visible());
    EXPECT_FALSE(form.cmdDownLoadDataLoggerRAM.enabled());
    typeKey(form, Qt::Key_F10);
    EXPECT_TRUE(form.v_Bol_CancelDownload);
  };
  runDownload(
      form, false,
      [&] {
        converter().addFault({sim::FaultKind::Delay, 6, 1, 0.5});
      },
      [&] {
        EXPECT_EQ(recordsAsked(2), std::vector<int>{});
        expectControlsRestored(form);
      },
      script, resizeAndCancel);
  EXPECT_EQ(snapshot(play).clears, 0);
  EXPECT_EQ(qxtest::readFile((out_ / "Data_Logger_Ram.txt").string()), "");
  EXPECT_EQ(entriesOf(out_), std::set<std::string>{"Data_Logger_Ram.txt"});
  EXPECT_TRUE(boxes.messages().empty());
}

// The boxes of a run that the converter stopped answering: while the
// records were read, or at the clear, once both files were complete.
std::string readingFailure(bool eeprom) {
  return std::string("Downloading Data Logger ") + (eeprom ? "Eeprom" : "Ram") +
         ".  Comunication Error !\r\n\r\nThe communication failed while the records were "
         "read: no file is written and the logger is not cleared.\r\n\r\nCheck the "
         "comunication with the device and restart the Download.";
}
std::string clearFailure(bool eeprom) {
  const std::string logger = eeprom ? "Eeprom" : "Ram";
  return "Downloading Data Logger " + logger +
         ".  Comunication Error !\r\n\r\nThe files Data_Logger_" + logger +
         ".txt and Data_Logger_" + logger +
         ".csv are complete, but the logger could not be cleared: it keeps its records, and the "
         "next download writes them again.\r\n\r\nCheck the comunication with the device and "
         "restart the Download.";
}

// Cancel pressed while a request goes unanswered: the failure ends the run,
// and the cancel ends with it instead of stopping the next download.
TEST_F(Qx784AndVrt, ACancelEndsWithAFailedRun) {
  auto play = startWithRecords(false, 20);
  g_intSendRetries = 0;
  Form3 form(&graphic);
  countBlits(form);
  dlg::ScopedScriptedDialogs boxes;
  Script script;
  runDownload(
      form, false,
      [&] {
        converter().addFault({sim::FaultKind::NoReply, 6, 1});
      },
      [&] { expectControlsRestored(form); }, script, [&] { typeKey(form, Qt::Key_F10); });
  EXPECT_EQ(recordsAsked(2), std::vector<int>{});
  EXPECT_EQ(snapshot(play).clears, 0);
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].text, readingFailure(false));
}

// Failures keep the logger's records and say so: a record that gets no
// reply (nothing written), a clear whose reply is short or missing (the
// files whole, the records kept); a QX 784 at firmware 3.19 that answers no
// record (its "empty" box, its RAM button enabled) or stops after one; an
// empty logger (its box; nothing read, written or cleared).
TEST_F(Qx784AndVrt, FailuresAndAnEmptyLoggerKeepTheRecords) {
  const struct {
    const char* what;
    bool eeprom;
    int minor;
    std::set<int> silentAt;
    bool shortClear, silentClear;
    int count;
    bool filesWritten;
    std::vector<int> asked;
    std::vector<std::string> boxes;
  } cases[] = {
      {"no reply to record 1",
       false,
       20,
       {1},
       false,
       false,
       3,
       false,
       {0, 1},
       {readingFailure(false)}},
      {"EEPROM, no reply to record 2",
       true,
       20,
       {2},
       false,
       false,
       3,
       false,
       {0, 1, 2},
       {readingFailure(true)}},
      {"short clear reply",
       false,
       20,
       {},
       true,
       false,
       3,
       true,
       {0, 1, 2, 2, 0, 0xAAAA},
       {clearFailure(false)}},
      {"EEPROM, short clear reply",
       true,
       20,
       {},
       true,
       false,
       3,
       true,
       {0, 1, 2, 2, 0, 0xAAAA},
       {clearFailure(true)}},
      {"no reply to the clear",
       false,
       20,
       {},
       false,
       true,
       3,
       true,
       {0, 1, 2, 2, 0, 0xAAAA},
       {clearFailure(false)}},
      {"3.19, no reply", false, 19, {0}, false, false, 3, false, {0}, {"Data Logger Ram empty"}},
      {"3.19, no reply to record 1",
       false,
       19,
       {1},
       false,
       false,
       3,
       false,
       {0, 1},
       {readingFailure(false)}},
      {"empty RAM", false, 20, {}, false, false, 0, false, {0}, {"Data Logger Ram empty"}},
      {"empty EEPROM", true, 20, {}, false, false, 0, false, {0}, {"Data Logger Eeprom empty"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Scenario s;
    s.model = "QX 784";
    s.fwMinor = c.minor;
    start(s);
    g_intSendRetries = 0;
    fs::remove_all(out_);
    fs::create_directories(out_);
    const LoggerKeys& keys = c.eeprom ? kEepromLoggerKeys : kRamLoggerKeys;
    const std::string txtName = c.eeprom ? "Data_Logger_Eeprom.txt" : "Data_Logger_Ram.txt";
    const std::string csvName = c.eeprom ? "Data_Logger_Eeprom.csv" : "Data_Logger_Ram.csv";
    setKey(keys.folder, outFolder());
    qxtest::writeFile((out_ / txtName).string(), "");
    LoggerPlay p;
    p.silentAt = c.silentAt;
    p.shortClear = c.shortClear;
    p.silentClear = c.silentClear;
    p.countAt = [count = c.count](int) { return count; };
    p.txt = out_ / txtName;
    p.csv = out_ / csvName;
    auto play = playLogger(c.eeprom, p);
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    Script script;
    if (c.count == 0 || c.minor == 19) {
      // The presence checks leave the button disabled for an empty logger
      // (at 3.19 it is always enabled); the request comes all the same.
      script.when([&] { return connected(form); }, [&] { downloadRequest(form, c.eeprom) = true; })
          .when([&] { return !downloadRequest(form, c.eeprom); },
                [&] { typeKey(form, Qt::Key_End); });
      EXPECT_EQ(run(form), 0);
      EXPECT_TRUE(script.finished());
    } else {
      runDownload(
          form, c.eeprom, [] {}, [] {}, script);
    }
    EXPECT_EQ(recordsAsked(c.eeprom ? 22 : 2), c.asked);
    expectControlsRestored(form);
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, c.boxes);
    if (c.minor == 19) {
      EXPECT_TRUE(form.cmdDownLoadDataLoggerRAM.enabled());
    }
    const LoggerPlay after = snapshot(play);
    EXPECT_FALSE(after.cleared);
    const std::string txt = qxtest::readFile((out_ / txtName).string());
    if (c.filesWritten) {
      EXPECT_EQ(after.txtAtClear, txt);
      EXPECT_NE(txt.find(c.eeprom ? "**** DATA LOGGER Eeprom DOWNLOADED ****"
                                  : "**** DATA LOGGER Ram DOWNLOADED ****"),
                std::string::npos);
      EXPECT_EQ(after.csvAtClear, qxtest::readFile((out_ / csvName).string()));
      EXPECT_EQ(entriesOf(out_), (std::set<std::string>{txtName, csvName}));
    } else {
      EXPECT_EQ(txt, "");
      EXPECT_EQ(entriesOf(out_), std::set<std::string>{txtName});
    }
  }
}

// After a run that the converter stopped answering, the download button
// comes back with the loop's presence check and the next run, answered,
// writes the records and clears the logger: once after a failure while
// reading (nothing was written), twice after a failed clear.
TEST_F(Qx784AndVrt, TheNextDownloadRunsAfterAFailure) {
  const struct {
    const char* what;
    bool eeprom;
    std::set<int> silentAt;
    bool silentClear;
  } cases[] = {
      {"RAM, no reply to record 1", false, {1}, false},
      {"EEPROM, no reply to the clear", true, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoggerPlay p;
    p.silentAt = c.silentAt;
    p.silentClear = c.silentClear;
    auto play = startWithRecords(c.eeprom, 20, p);
    g_intSendRetries = 0;
    const fs::path txtPath = out_ / txtNameOf(c.eeprom);
    const fs::path csvPath = out_ / csvNameOf(c.eeprom);
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    ui::CommandButton& button = downloadButton(form, c.eeprom);
    bool& request = downloadRequest(form, c.eeprom);
    Script script;
    script.when([&] { return connected(form) && button.enabled(); }, [&] { click(button); })
        .when([&] { return !request; },
              [&] {
                std::vector<std::string> texts;
                for (const auto& m : boxes.messages()) texts.push_back(m.text);
                EXPECT_EQ(texts,
                          std::vector<std::string>{c.silentClear ? clearFailure(c.eeprom)
                                                                 : readingFailure(c.eeprom)});
                expectControlsRestored(form);
                converter().update([&](sim::Scenario&) {
                  play->silentAt.clear();
                  play->silentClear = false;
                });
              })
        .when([&] { return button.enabled(); }, [&] { click(button); })
        .when([&] { return !request; }, [&] { typeKey(form, Qt::Key_End); });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(boxes.messages().size(), 1u);
    EXPECT_TRUE(snapshot(play).cleared);
    std::string txt = golden("qx784_lang0_comma.txt");
    if (c.eeprom) txt.replace(txt.find("LOGGER Ram"), 10, "LOGGER Eeprom");
    std::string csv = golden("qx784_lang0_comma.csv");
    if (c.silentClear) txt += txt, csv += csv;
    EXPECT_EQ(fileOrNothing(txtPath), txt);
    EXPECT_EQ(fileOrNothing(csvPath), csv);
  }
}

// The report and the table of records `from`..`to` - 1 of `count`, as a
// download writes them (English, firmware 3.20, no batch): record i is the
// test record i % 3.
std::string reportOf(int from, int to, int count, bool eeprom) {
  std::string golden3 = golden("qx784_lang0_comma.txt");
  if (eeprom) golden3.replace(golden3.find("LOGGER Ram"), 10, "LOGGER Eeprom");
  std::vector<size_t> at;
  for (int k = 0; k < 3; ++k) at.push_back(golden3.find("Record " + std::to_string(k) + "/3 "));
  at.push_back(golden3.find("**** DATA LOGGER"));
  std::string report = golden3.substr(0, at[0]);
  for (int i = from; i < to; ++i) {
    const size_t k = static_cast<size_t>(i % 3);
    std::string block = golden3.substr(at[k], at[k + 1] - at[k]);
    block.replace(0, 10, "Record " + std::to_string(i) + "/" + std::to_string(count));
    report += block;
  }
  return report + golden3.substr(at[3]);
}
std::string tableOf(int from, int to) {
  const std::string golden3 = golden("qx784_lang0_comma.csv");
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = golden3.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(golden3.substr(golden3.find(';', at), end + 2 - golden3.find(';', at)));
  std::string table;
  for (int i = from; i < to; ++i)
    table += std::to_string(i + 1) + lines[static_cast<size_t>(i % 3)];
  return table;
}

// Records the logger logs once the last record is read, while the files
// are written: the count, asked again just before the clear, shows them, and
// they are read and appended (a report of their own) before the clear goes
// out. A logger that keeps logging past a few rounds is not cleared and its
// box says how many records it holds; the next download, the logger quiet,
// writes them all and clears it.
TEST_F(Qx784AndVrt, RecordsLoggedWhileTheFilesAreWrittenAreReadBeforeTheClear) {
  const struct {
    const char* what;
    bool eeprom;
    std::map<int, int> loggedAfter;
    std::vector<int> asked;
    std::string txt, csv;  // after the first download
    std::vector<std::string> boxes;
  } cases[] = {
      {"RAM, two records logged",
       false,
       {{2, 2}},
       {0, 1, 2, 2, 3, 4, 4, 0, 0xAAAA},
       reportOf(0, 3, 3, false) + reportOf(3, 5, 5, false),
       tableOf(0, 5),
       {}},
      {"EEPROM, logging on",
       true,
       {{2, 1}, {3, 1}, {4, 1}, {5, 1}},
       {0, 1, 2, 2, 3, 3, 4, 4, 5, 5},
       reportOf(0, 3, 3, true) + reportOf(3, 4, 4, true) + reportOf(4, 5, 5, true) +
           reportOf(5, 6, 6, true),
       tableOf(0, 6),
       {"Record 6 and the ones after it are not read: the logger announces 7 records.\r\nThe "
        "records before it are written; the logger keeps its records."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoggerPlay p;
    p.loggedAfter = c.loggedAfter;
    auto play = startWithRecords(c.eeprom, 20, p);
    const fs::path txtPath = out_ / txtNameOf(c.eeprom), csvPath = out_ / csvNameOf(c.eeprom);
    converter().update([&](sim::Scenario&) {
      play->txt = txtPath;
      play->csv = csvPath;
    });
    const bool kept = !c.boxes.empty();
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    ui::CommandButton& button = downloadButton(form, c.eeprom);
    bool& request = downloadRequest(form, c.eeprom);
    int pollsAfter = 0;
    Script script;
    script.when([&] { return connected(form) && button.enabled(); }, [&] { click(button); })
        .when([&] { return !request; }, [&] { pollsAfter = polls(); })
        .when([&] { return polls() > pollsAfter; },
              [&] {
                EXPECT_EQ(recordsAsked(c.eeprom ? 22 : 2), c.asked);
                EXPECT_EQ(fileOrNothing(txtPath), c.txt);
                EXPECT_EQ(fileOrNothing(csvPath), c.csv);
                std::vector<std::string> texts;
                for (const auto& m : boxes.messages()) texts.push_back(m.text);
                EXPECT_EQ(texts, c.boxes);
                const LoggerPlay now = snapshot(play);
                EXPECT_EQ(now.clears, kept ? 0 : 1);
                if (!kept) {
                  EXPECT_EQ(now.txtAtClear, c.txt);
                  EXPECT_EQ(now.csvAtClear, c.csv);
                }
                expectControlsRestored(form);
                boxes.clear();
                if (!kept) typeKey(form, Qt::Key_End);
              });
    if (kept)
      script.when([&] { return button.enabled(); }, [&] { click(button); })
          .when([&] { return !request; }, [&] { typeKey(form, Qt::Key_End); });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(boxes.messages().empty());
    const LoggerPlay after = snapshot(play);
    EXPECT_EQ(after.clears, 1);
    EXPECT_TRUE(after.cleared);
    const std::string txt = c.txt + (kept ? reportOf(0, 7, 7, true) : "");
    const std::string csv = c.csv + (kept ? tableOf(0, 7) : "");
    EXPECT_EQ(after.txtAtClear, txt);
    EXPECT_EQ(after.csvAtClear, csv);
    EXPECT_EQ(entriesOf(out_), (std::set<std::string>{txtNameOf(c.eeprom), csvNameOf(c.eeprom)}));
  }
}

// A count that falls - while the records are read, or when it is asked again
// before the clear - tells of a clear at the converter: the records logged
// since may sit in slots read before it. So does a count that falls to 0,
// which is no empty logger; and a count below 0 is one that no logger holds.
// The records read are written, no clear goes out and a box says why; the
// next download writes the records the logger holds then and clears it.
TEST_F(Qx784AndVrt, ACountThatFallsKeepsTheLogger) {
  const std::string fell =
      " while its records were read: it was cleared meanwhile, and records it logged since may "
      "not be read.\r\nThe records read are written; the logger keeps its records.";
  constexpr int k8001 = -32767;  // 0x8001 in the RAM logger's signed count
  const struct {
    const char* what;
    bool eeprom;
    int count;
    std::map<int, int> loggedAfter;  // negative: the count falls
    int written, asWritten;          // records written, of that count
    std::string box;
  } cases[] = {
      {"RAM, while read", false, 5, {{2, -3}}, 3, 5, "The logger's count fell from 5 to 2" + fell},
      {"EEPROM, while read",
       true,
       5,
       {{2, -3}},
       3,
       5,
       "The logger's count fell from 5 to 2" + fell},
      {"RAM, asked again", false, 3, {{2, -1}}, 3, 3, "The logger's count fell from 3 to 2" + fell},
      {"RAM, to 0 at the 4th record",
       false,
       5,
       {{2, -5}},
       3,
       5,
       "The logger's count fell from 5 to 0" + fell},
      {"RAM, 0x8001 at the 4th record",
       false,
       5,
       {{2, k8001 - 5}},
       3,
       5,
       f_Str_ImpossibleCountText(k8001, true)},
      {"RAM, 0x8001 at the first record",
       false,
       k8001,
       {},
       0,
       0,
       f_Str_ImpossibleCountText(k8001, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoggerPlay p;
    p.countAt = [n = c.count](int) { return n; };
    p.loggedAfter = c.loggedAfter;
    auto play = startWithRecords(c.eeprom, 20, p);
    Form3 form(nullptr);
    readyToDownload(form);
    const fs::path txt = out_ / txtNameOf(c.eeprom), csv = out_ / csvNameOf(c.eeprom);
    const auto download = [&] {
      c.eeprom ? form.s_DownLoadDataLoggerQX784Eeprom() : form.s_DownLoadDataLoggerQX784Ram(false);
    };
    dlg::ScopedScriptedDialogs boxes;
    download();
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, std::vector<std::string>{c.box});
    EXPECT_EQ(snapshot(play).clears, 0);
    // No record read: the report stays empty and no table is made.
    std::string report = c.written > 0 ? reportOf(0, c.written, c.asWritten, c.eeprom) : "";
    std::string table = tableOf(0, c.written);
    EXPECT_EQ(fileOrNothing(txt), report);
    EXPECT_EQ(fileOrNothing(csv), c.written > 0 ? table : "(no file)");

    converter().update([&](sim::Scenario&) {
      play->loggedAfter.clear();
      play->logged = 0;
      play->countAt = [](int) { return 2; };
    });
    boxes.clear();
    download();
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(snapshot(play).clears, 1);
    EXPECT_EQ(fileOrNothing(txt), report + reportOf(0, 2, 2, c.eeprom));
    EXPECT_EQ(fileOrNothing(csv), table + tableOf(0, 2));
  }
}

// The look before the clear asks records read before once more: a record
// the logger logs between the look's first request and its next one is read
// into the files before the clear (the report then holds "Record 3/4"), and
// a full logger that drops its oldest for a new one there is kept.
TEST_F(Qx784AndVrt, ARecordLoggedBetweenTheLooksRequestsIsNotClearedUnread) {
  const struct {
    const char* what;
    bool eeprom;
    int logs, drops;
    int clears;
  } cases[] = {
      {"RAM, one record logged", false, 1, 0, 1},
      {"EEPROM, one record logged", true, 1, 0, 1},
      {"RAM, a full logger drops its oldest for a new one", false, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto play = startWithRecords(c.eeprom, 20);
    const fs::path txt = out_ / txtNameOf(c.eeprom);
    const int command = c.eeprom ? 22 : 2;
    auto asked = std::make_shared<std::set<int>>();
    auto looked = std::make_shared<bool>(false);
    converter().update([&](sim::Scenario&) { play->txt = txt; });
    // Once a record is asked a second time (the look's first request), the
    // logger logs.
    converter().setHandler(
        command,
        [inner = converter().handler(command), play, asked, looked, c](
            const sim::Request& r, sim::Scenario& s) -> std::optional<sim::Reply> {
          auto reply = inner(r, s);
          if (r.data.size() == 2 && !*looked) {
            const int i = rt::byteAt(r.data, 1) * 256 + rt::byteAt(r.data, 2);
            if (i != 0xAAAA && !asked->insert(i).second) {
              *looked = true;
              play->logged += c.logs;
              play->dropped += c.drops;
            }
          }
          return reply;
        });
    Form3 form(nullptr);
    readyToDownload(form);
    dlg::ScopedScriptedDialogs boxes;
    c.eeprom ? form.s_DownLoadDataLoggerQX784Eeprom() : form.s_DownLoadDataLoggerQX784Ram(false);
    const LoggerPlay now = snapshot(play);
    EXPECT_EQ(now.clears, c.clears);
    if (now.clears > 0) {
      EXPECT_NE(now.txtAtClear.find("Record 3/4 "), std::string::npos)
          << "cleared with the files holding:\n"
          << now.txtAtClear;
    }
  }
}

// A full RAM logger that logs drops its oldest record, its count staying at
// 512. Once its last record was read, the last record asked again right
// before the clear is not the one written; while its records were read, one
// of them never reached the files, and the first record asked again is not
// the one written. Either way the logger is kept and a box says so; the next
// download writes the records it holds then, and clears.
TEST_F(Qx784AndVrt, AFullRamLoggerThatDropsItsOldestIsKept) {
  // The table of the 512 records the logger held, record k being the one
  // that was k + 1 once the logger dropped its oldest after record `from`.
  const auto tableShiftedAfter = [](int from) {
    std::string table;
    for (int i = 0; i < 512; ++i) {
      const int k = i > from ? i + 1 : i;
      const std::string line = tableOf(k, k + 1);
      table += std::to_string(i + 1) + line.substr(line.find(';'));
    }
    return table;
  };
  for (int droppedAfter : {511, 200}) {
    SCOPED_TRACE(droppedAfter);
    startLargeRamLogger(512);
    setKey(kKeyTidemapFormat, "False");
    const fs::path csv = out_ / "Data_Logger_Ram.csv";
    fs::remove(csv);
    LoggerPlay p;
    p.countAt = [](int) { return 512; };
    p.droppedAfter = {{droppedAfter, 1}};
    auto play = playLogger(false, p);
    Form3 form(nullptr);
    readyToDownload(form);
    dlg::ScopedScriptedDialogs boxes;
    form.s_DownLoadDataLoggerQX784Ram(false);
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0].text, f_Str_OtherRecordText(droppedAfter == 511 ? 511 : 0));
    EXPECT_EQ(snapshot(play).clears, 0);
    const std::string first = tableShiftedAfter(droppedAfter);
    EXPECT_EQ(fileOrNothing(csv), first);

    boxes.clear();
    form.s_DownLoadDataLoggerQX784Ram(false);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(snapshot(play).clears, 1);
    EXPECT_EQ(fileOrNothing(csv), first + tableShiftedAfter(-1));
  }
}

// A failure in the round that reads and writes the records logged while
// the files were written - a disk that fills at the round's report, a
// converter that stops answering - leaves the files with the records read
// first, whole, and the logger uncleared, and the box says so; the next
// download writes the records the logger holds and clears it.
TEST_F(Qx784AndVrt, AFailureInTheRoundOfRecordsLoggedMeanwhileSaysWhatTheFilesHold) {
  const std::string files =
      "The files Data_Logger_Ram.txt and Data_Logger_Ram.csv are complete, but the logger could "
      "not be cleared: it keeps its records, and the next download writes them again.";
  for (const bool fullDisk : {true, false}) {
    SCOPED_TRACE(fullDisk ? "a disk that fills" : "a converter that stops answering");
    LoggerPlay p;
    p.loggedAfter = {{2, 2}};
    if (!fullDisk) p.silentAt = {4};
    auto play = startWithRecords(false, 20, p);
    Form3 form(nullptr);
    readyToDownload(form);
    const fs::path txt = out_ / txtNameOf(false), csv = out_ / csvNameOf(false);
    dlg::ScopedScriptedDialogs boxes;
    {
      qxtest::FileWrites writes(out_);
      // The replies of the five records, the first report and table, then
      // a part of the round's report.
      if (fullDisk)
        writes.fillAfter(5 * 42 + reportOf(0, 3, 3, false).size() + tableOf(0, 3).size() + 10);
      form.s_DownLoadDataLoggerQX784Ram(false);
    }
    ASSERT_EQ(boxes.messages().size(), 1u);
    if (fullDisk)
      EXPECT_EQ(boxes.messages()[0].text,
                "Form3\r\n\r\nSub s_DownLoadDataLoggerQX784Ram\r\n\r\nError Source: "
                "Ostrel\r\nError Number: 57\r\nError Description: Device I/O error: " +
                    txt.string() + ": " + std::strerror(ENOSPC) + "\r\n\r\n" + files);
    else
      EXPECT_EQ(boxes.messages()[0].text,
                "Downloading Data Logger Ram.  Comunication Error !\r\n\r\n" + files +
                    "\r\n\r\nCheck the comunication with the device and restart the Download.");
    EXPECT_EQ(snapshot(play).clears, 0);
    EXPECT_EQ(fileOrNothing(txt), reportOf(0, 3, 3, false));
    EXPECT_EQ(fileOrNothing(csv), tableOf(0, 3));

    converter().update([&](sim::Scenario&) {
      play->silentAt.clear();
      play->loggedAfter.clear();
      play->logged = 0;
      play->countAt = [](int) { return 5; };
    });
    boxes.clear();
    form.s_DownLoadDataLoggerQX784Ram(false);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(snapshot(play).clears, 1);
    EXPECT_EQ(fileOrNothing(txt), reportOf(0, 3, 3, false) + reportOf(0, 5, 5, false));
    EXPECT_EQ(fileOrNothing(csv), tableOf(0, 3) + tableOf(0, 5));
  }
}

// The temporary file that keeps the replies: a folder that refuses it, where
// the system's temporary folder takes none either, ends the run before any
// record is asked, a full disk at the first reply's write ends it there, a
// cancel while the records are read ends it too. Each time no file is
// written, the logger is not cleared, the temporary file is gone and the
// failure has its box naming the file in the logger's folder and the
// reason; the next download writes the records and clears the logger.
TEST_F(Qx784AndVrt, ATemporaryFileThatFailsWritesNoFileAndKeepsTheLogger) {
  qxtest::ScopedTemporaryFolder systemFolder((folder() / "no-such-folder").string());
  enum class Fault { RefusedFolder, FullDisk, Cancel };
  const struct {
    const char* what;
    bool eeprom;
    Fault fault;
    std::vector<int> asked;
    std::string box;  // its start, then the reason
    int err;
  } cases[] = {
      {"refused folder",
       false,
       Fault::RefusedFolder,
       {},
       "Form3\r\n\r\nSub s_DownLoadDataLoggerQX784Ram\r\n\r\nError Source: Ostrel\r\n"
       "Error Number: 75\r\nError Description: Path/File access error: ",
       EACCES},
      {"EEPROM, full disk",
       true,
       Fault::FullDisk,
       {0},
       "Form3\r\n\r\nSub s_DownLoadDataLoggerQX784Eeprom\r\n\r\nError Source: Ostrel\r\n"
       "Error Number: 57\r\nError Description: Device I/O error: ",
       ENOSPC},
      {"cancel at record 1", false, Fault::Cancel, {0, 1}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto play = startWithRecords(c.eeprom, 20);
    const std::string txtName = txtNameOf(c.eeprom), csvName = csvNameOf(c.eeprom);
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    std::optional<qxtest::FileWrites> failing;
    ui::CommandButton& button = downloadButton(form, c.eeprom);
    bool& request = downloadRequest(form, c.eeprom);
    Script script;
    script.when([&] { return connected(form) && button.enabled(); },
                [&] {
                  failing.emplace(out_);
                  if (c.fault == Fault::RefusedFolder) failing->refuseOpens(c.err);
                  if (c.fault == Fault::FullDisk) failing->failWrites(c.err);
                  click(button);
                });
    if (c.fault == Fault::Cancel) {
      // The record replies late: time to cancel while record 1 is asked.
      script
          .when([&] { return form.v_Bol_DownloadRunning; },
                [&] {
                  converter().addFault({sim::FaultKind::Delay, 2, 2, 0.15});
                })
          .when([&] { return form.lblNumRecord.caption() == "Samples downloaded:\r\n0 / 3"; },
                [&] { typeKey(form, Qt::Key_F10); });
    }
    // Once the loop polls again after the run, its presence checks are all
    // in the converter's log.
    int pollsAfter = 0;
    script.when([&] { return !request; }, [&] { pollsAfter = polls(); })
        .when([&] { return polls() > pollsAfter; },
              [&] {
                EXPECT_EQ(recordsAsked(c.eeprom ? 22 : 2), c.asked);
                EXPECT_EQ(snapshot(play).clears, 0);
                EXPECT_EQ(entriesOf(out_), std::set<std::string>{txtName});
                EXPECT_EQ(qxtest::readFile((out_ / txtName).string()), "");
                std::vector<std::string> texts;
                for (const auto& m : boxes.messages()) texts.push_back(m.text);
                if (c.box.empty()) {
                  EXPECT_EQ(texts, std::vector<std::string>{});
                } else {
                  ASSERT_EQ(texts.size(), 1u);
                  const std::string& text = texts[0];
                  const std::string named = c.box + outFolder() + kTemporaryFilePrefix;
                  const std::string reason = std::string(": ") + std::strerror(c.err);
                  EXPECT_EQ(text.rfind(named, 0), 0u) << text;
                  EXPECT_TRUE(text.size() > reason.size() &&
                              text.compare(text.size() - reason.size(), reason.size(), reason) == 0)
                      << text;
                }
                expectControlsRestored(form);
                failing.reset();
                boxes.clear();
              })
        .when([&] { return button.enabled(); }, [&] { click(button); })
        .when([&] { return !request; }, [&] { typeKey(form, Qt::Key_End); });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(snapshot(play).clears, 1);
    std::string txt = golden("qx784_lang0_comma.txt");
    if (c.eeprom) txt.replace(txt.find("LOGGER Ram"), 10, "LOGGER Eeprom");
    EXPECT_EQ(fileOrNothing(out_ / txtName), txt);
    EXPECT_EQ(fileOrNothing(out_ / csvName), golden("qx784_lang0_comma.csv"));
    EXPECT_EQ(entriesOf(out_), (std::set<std::string>{txtName, csvName}));
  }
}

// A folder that holds the logger's TXT and CSV files, writable, but takes no
// new file (a share prepared for the user): the replies wait in the system's
// temporary folder, the files get the records, the logger is cleared, and
// neither folder keeps a temporary file.
TEST_F(Qx784AndVrt, AFolderThatTakesNoNewFileStillTakesTheRecords) {
  for (const bool eeprom : {false, true}) {
    SCOPED_TRACE(eeprom ? "EEPROM" : "RAM");
    auto play = startWithRecords(eeprom, 20);
    const std::string txtName = txtNameOf(eeprom), csvName = csvNameOf(eeprom);
    qxtest::writeFile((out_ / csvName).string(), "");
    const fs::path system = folder() / "system";
    fs::create_directories(system);
    qxtest::ScopedTemporaryFolder systemFolder(system.string());
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    qxtest::FileWrites share(out_);
    share.refuseNewFiles(EACCES);
    Script script;
    runDownload(
        form, eeprom, [] {}, [&] { expectControlsRestored(form); }, script);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(snapshot(play).clears, 1);
    std::string txt = golden("qx784_lang0_comma.txt");
    if (eeprom) txt.replace(txt.find("LOGGER Ram"), 10, "LOGGER Eeprom");
    EXPECT_EQ(fileOrNothing(out_ / txtName), txt);
    EXPECT_EQ(fileOrNothing(out_ / csvName), golden("qx784_lang0_comma.csv"));
    EXPECT_EQ(entriesOf(out_), (std::set<std::string>{txtName, csvName}));
    EXPECT_TRUE(fs::is_empty(system));
  }
}

// A RAM logger that announces more records than the 512 a download can
// read: the 512 are written, the logger is not cleared, a box says so, and
// the loop goes on.
TEST_F(Qx784AndVrt, RecordsBeyondTheRamTableKeepTheLogger) {
  startLargeRamLogger(600);
  LoggerPlay p;
  p.countAt = [](int) { return 600; };
  auto play = playLogger(false, p);
  Form3 form(&graphic);
  countBlits(form);
  dlg::ScopedScriptedDialogs boxes;
  Script script;
  runDownload(
      form, false, [] {}, [&] { expectControlsRestored(form); }, script);
  std::vector<int> all(512);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(recordsAsked(2), all);
  EXPECT_EQ(snapshot(play).clears, 0);
  const std::string txt = qxtest::readFile((out_ / "Data_Logger_Ram.txt").string());
  EXPECT_NE(txt.find("Record 511/600 \r\n"), std::string::npos);
  EXPECT_EQ(txt.find("Record 512/"), std::string::npos);
  EXPECT_NE(txt.find("**** DATA LOGGER Ram DOWNLOADED ****"), std::string::npos);
  const std::string csv = qxtest::readFile((out_ / "Data_Logger_Ram.csv").string());
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 512);
  std::vector<std::string> texts;
  for (const auto& m : boxes.messages()) texts.push_back(m.text);
  EXPECT_EQ(texts, std::vector<std::string>{
                       "Record 512 and the ones after it are not read: the logger announces 600 "
                       "records and a download reads at most 512.\r\nThe records before it are "
                       "written; the logger keeps its records."});
}

// A table file that cannot be opened (a folder holds its name): the error
// box of the download, which says that the report is as it was (its header
// taken back), the logger keeps its records and the window its controls.
// Once the table can be made, the next download writes both files and
// clears the logger.
TEST_F(Qx784AndVrt, AFileThatCannotBeOpenedEndsTheRunOnly) {
  auto play = startWithRecords(false, 20);
  const fs::path txt = out_ / "Data_Logger_Ram.txt", csv = out_ / "Data_Logger_Ram.csv";
  qxtest::writeFile(txt.string(), "an earlier report\r\n");
  fs::create_directories(csv);
  Form3 form(&graphic);
  countBlits(form);
  dlg::ScopedScriptedDialogs boxes;
  Script script;
  script
      .when([&] { return connected(form) && form.cmdDownLoadDataLoggerRAM.enabled(); },
            [&] { click(form.cmdDownLoadDataLoggerRAM); })
      .when([&] { return !form.v_Bol_DownloadQX784Ram; },
            [&] {
              const auto shown = boxes.messages();
              ASSERT_EQ(shown.size(), 1u);
              EXPECT_EQ(
                  shown[0].text.rfind("Form3\r\n\r\nSub s_DownLoadDataLoggerQX784Ram\r\n\r\n", 0),
                  0u);
              EXPECT_NE(shown[0].text.find("Error Number: 75"), std::string::npos);
              const std::string back =
                  "\r\n\r\nThe file Data_Logger_Ram.txt is as it was before the download.";
              EXPECT_EQ(shown[0].text.substr(shown[0].text.size() -
                                             std::min(shown[0].text.size(), back.size())),
                        back);
              EXPECT_EQ(shown[0].icon, dlg::Icon::Exclamation);
              EXPECT_EQ(qxtest::readFile(txt.string()), "an earlier report\r\n");
              EXPECT_EQ(snapshot(play).clears, 0);
              expectControlsRestored(form);
              fs::remove(csv);
              boxes.clear();
            })
      .when([&] { return form.cmdDownLoadDataLoggerRAM.enabled(); },
            [&] { click(form.cmdDownLoadDataLoggerRAM); })
      .when([&] { return !form.v_Bol_DownloadQX784Ram; }, [&] { typeKey(form, Qt::Key_End); });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(boxes.messages().empty());
  EXPECT_EQ(snapshot(play).clears, 1);
  EXPECT_EQ(fileOrNothing(txt), "an earlier report\r\n" + golden("qx784_lang0_comma.txt"));
  EXPECT_EQ(fileOrNothing(csv), golden("qx784_lang0_comma.csv"));
}

// The event memory through VRT, as the event download runs it in the
// TIDEMAP form: the count, each record into a line of the EV file (one
// write each), then the erase - only when every record was written, once
// the file is on the disk, and when the count asked again just before it
// is the one read (an event logged meanwhile keeps the memory).
TEST_F(Qx784AndVrt, VrtEventDownload) {
  const std::string ev = "EV12345_05_03_2004_14_07_09.CSV";
  const std::string success = "File:  " + outFolder() + ev + "  generated with success !";
  const std::string incomplete =
      "File:  " + outFolder() + ev + "  generated without every event: the events memory is kept.";
  const std::vector<std::string> three = {"DLERD=1", "DLERD=2", "DLERD=3"};
  const struct {
    const char* what;
    std::optional<std::string> countReply;
    std::set<int> refused, unfinished;
    std::map<int, std::string> logsAfterEvent;
    std::vector<std::string> commands;  // after "DTIME?", "DLERD?"
    std::string lines;
    std::vector<std::string> boxes;
  } cases[] = {
      {"three events",
       {},
       {},
       {},
       {},
       {"DLERD=1", "DLERD=2", "DLERD=3", "DLERD=1", "DLERD?", "DLERE=1"},
       "E1;a\r\nE2;b\r\nE3;c\r\n",
       {success}},
      {"an event logged while read",
       {},
       {},
       {},
       {{2, "E4;d"}},
       {"DLERD=1", "DLERD=2", "DLERD=3", "DLERD=1", "DLERD?"},
       "E1;a\r\nE2;b\r\nE3;c\r\n",
       {success, "File:  " + outFolder() + ev +
                     "  generated, but the events memory holds 4 events now, not 3: it is kept."}},
      {"record 2 refused",
       {},
       {2},
       {},
       {},
       three,
       "E1;a\r\nE3;c\r\n",
       {"5:ACCESS ERR", incomplete}},
      {"record 2 never ends", {}, {}, {2}, {}, three, "E1;a\r\n\r\nE3;c\r\n", {incomplete}},
      {"count 0", "0", {}, {}, {}, {}, "(no file)", {"Events memory empty."}},
      {"count abc", "abc", {}, {}, {}, {}, "(no file)", {"Events memory empty."}},
      {"count refused", "5:ACCESS ERR", {}, {}, {}, {}, "(no file)", {"5:ACCESS ERR"}},
      {"count above 32767",
       "40000",
       {},
       {},
       {},
       {},
       "(no file)",
       {"Events memory of 40000 events: more than 32767 cannot be read."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::VrtConverter vrt;
    vrt.events = {"E1;a", "E2;b", "E3;c"};
    vrt.countReply = c.countReply;
    vrt.refusedEvents = c.refused;
    vrt.unfinishedEvents = c.unfinished;
    vrt.logsAfterEvent = c.logsAfterEvent;
    startWithVrtEvents(vrt);
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    qxtest::FileWrites writes(out_);
    Script script;
    script
        .when([&] { return connected(form) && form.cmdDownLoadEvent.enabled(); },
              [&] { click(form.cmdDownLoadEvent); })
        .when([&] { return !form.v_Bol_DownloadEventLogger; },
              [&] {
                EXPECT_EQ(form.MSComm1.rThreshold(), 0);
                EXPECT_EQ(form.v_Str_VRTPending, "");
                EXPECT_EQ(form.v_Int_VRTNumEvents, 0);
                EXPECT_EQ(form.v_Int_VRTCurEvent, 0);
                EXPECT_EQ(form.mousePointer(), ui::Pointer::Default);
                typeKey(form, Qt::Key_End);
              });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
    std::vector<std::string> commands = {"MODSV?", "DTIME?", "DTIME?", "DLERD?"};
    commands.insert(commands.end(), c.commands.begin(), c.commands.end());
    EXPECT_EQ(vrt_->snapshot().commands, commands);
    EXPECT_EQ(fileOrNothing(out_ / ev), c.lines);
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, c.boxes);
    std::vector<std::string> calls;
    for (size_t at = 0, end; (end = c.lines.find("\r\n", at)) != std::string::npos; at = end + 2)
      calls.push_back("write " + ev + " " + std::to_string(end + 2 - at));
    // A file that got every event is on the disk before the count is asked
    // again, and the erase goes out only after that.
    std::vector<std::pair<double, std::string>> erase;
    if (commands.back() == "DLERD?" && commands.size() > 4)
      calls.insert(calls.end(), {"sync " + ev, "sync ."});
    if (commands.back() == "DLERE=1") {
      for (const auto& r : converter().requests())  // the last VRT frame
        if (rt::byteAt(r.frame, 3) == 0x5A) erase = {{r.time, "erase"}};
      calls.insert(calls.end(), {"sync " + ev, "sync .", "erase"});
    }
    EXPECT_EQ(qxtest::timeline(writes.calls(), erase), calls);
  }
}

// The box that tells of the EV file stands for as long as the user leaves
// it, and the erase follows it: right before the erase, with nothing between,
// the first event is read again and then the count asked again. An event
// logged while the box stands - at a memory that has room, or at a full one
// that drops its oldest - or between those two requests, or a first event
// that does not come again keeps the memory, and a box says so; the next download writes every
// event the memory holds then, and erases it.
TEST_F(Qx784AndVrt, TheEventMemoryIsLookedAtAgainOnceTheBoxOfTheFileCloses) {
  const std::string ev = "EV12345_05_03_2004_14_07_09.CSV";
  const std::string generated = "File:  " + outFolder() + ev + "  generated";
  const struct {
    const char* what;
    std::function<void(sim::VrtConverter&)> whileTheBoxStands;
    std::string box;
    std::string events;  // what the next download writes
  } cases[] = {
      {"an event logged", [](sim::VrtConverter& v) { v.events.push_back("E4;d"); },
       generated + ", but the events memory holds 4 events now, not 3: it is kept.",
       "E1;a\r\nE2;b\r\nE3;c\r\nE4;d\r\n"},
      {"an event logged once the first is read again",
       [](sim::VrtConverter& v) {
         v.logsAfterEvent = {{1, "E4;d"}};
       },
       generated + ", but the events memory holds 4 events now, not 3: it is kept.",
       "E1;a\r\nE2;b\r\nE3;c\r\nE4;d\r\n"},
      {"a full memory drops its oldest",
       [](sim::VrtConverter& v) {
         v.events.erase(v.events.begin());
         v.events.push_back("E4;d");
       },
       generated + ", but event 1 of the events memory is not the one written: it is kept.",
       "E2;b\r\nE3;c\r\nE4;d\r\n"},
      {"the first event refused", [](sim::VrtConverter& v) { v.refusedEvents = {1}; },
       generated + ", but event 1 of the events memory could not be read again (5:ACCESS ERR): it "
                   "is kept.",
       "E1;a\r\nE2;b\r\nE3;c\r\n"},
  };
  // The box of the file: while it stands, the converter changes.
  class SlowUser : public dlg::ScopedScriptedDialogs {
   public:
    std::function<void()> whileTheBoxStands;
    dlg::Answer message(const dlg::MessageRequest& request) override {
      if (whileTheBoxStands && request.text.find("with success") != std::string::npos)
        std::exchange(whileTheBoxStands, {})();
      return ScopedScriptedDialogs::message(request);
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::VrtConverter vrt;
    vrt.events = {"E1;a", "E2;b", "E3;c"};
    startWithVrtEvents(vrt);
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    SlowUser boxes;
    boxes.whileTheBoxStands = [&] {
      vrt_->change([&](sim::VrtConverter& v) { c.whileTheBoxStands(v); });
    };
    Script script;
    script
        .when([&] { return connected(form) && form.cmdDownLoadEvent.enabled(); },
              [&] { click(form.cmdDownLoadEvent); })
        .when([&] { return !form.v_Bol_DownloadEventLogger; },
              [&] {
                std::vector<std::string> texts;
                for (const auto& m : boxes.messages()) texts.push_back(m.text);
                EXPECT_EQ(texts, (std::vector<std::string>{generated + " with success !", c.box}));
                EXPECT_EQ(fileOrNothing(out_ / ev), "E1;a\r\nE2;b\r\nE3;c\r\n");
                EXPECT_EQ(
                    vrt_->snapshot().commands,
                    (std::vector<std::string>{"MODSV?", "DTIME?", "DTIME?", "DLERD?", "DLERD=1",
                                              "DLERD=2", "DLERD=3", "DLERD=1", "DLERD?"}));
                vrt_->change([](sim::VrtConverter& v) {
                  v.refusedEvents.clear();
                  v.commands.clear();
                });
                fs::remove(out_ / ev);
                boxes.clear();
              })
        .when([&] { return form.cmdDownLoadEvent.enabled(); },
              [&] { click(form.cmdDownLoadEvent); })
        .when([&] { return !form.v_Bol_DownloadEventLogger; },
              [&] {
                std::vector<std::string> texts;
                for (const auto& m : boxes.messages()) texts.push_back(m.text);
                EXPECT_EQ(texts, std::vector<std::string>{generated + " with success !"});
                EXPECT_EQ(fileOrNothing(out_ / ev), c.events);
                EXPECT_EQ(vrt_->snapshot().commands.back(), "DLERE=1");
                EXPECT_TRUE(vrt_->snapshot().events.empty());
                typeKey(form, Qt::Key_End);
              });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
  }
}

// An event count that does not come is no count of 0: a converter silent
// to the clock and the count, or one whose count reply is empty, ends the
// download with the communication box alone - no "empty" box, no record
// request, no erase, no EV file. The next download, the converter
// answering, writes the events and erases them.
TEST_F(Qx784AndVrt, AnEventCountThatDoesNotComeIsNoEmptyMemory) {
  const std::string ev = "EV12345_05_03_2004_14_07_09.CSV";
  const struct {
    const char* what;
    int silentRequests;  // VRT requests left unanswered from the click on
    std::optional<std::string> countReply;
    std::vector<std::string> commands;  // of the first download
  } cases[] = {
      {"silent converter", 2, {}, {"DTIME?", "DLERD?"}},
      {"empty count reply", 0, "", {"DTIME?", "DLERD?"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim::VrtConverter vrt;
    vrt.events = {"E1;a", "E2;b"};
    vrt.countReply = c.countReply;
    startWithVrtEvents(vrt);
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    Script script;
    script
        .when([&] { return connected(form) && form.cmdDownLoadEvent.enabled(); },
              [&] {
                vrt_->change([](sim::VrtConverter& v) { v.commands.clear(); });
                if (c.silentRequests > 0)
                  converter().addFault({sim::FaultKind::NoReply, 0x5A, c.silentRequests});
                click(form.cmdDownLoadEvent);
              })
        .when([&] { return !form.v_Bol_DownloadEventLogger; },
              [&] {
                std::vector<std::string> texts;
                for (const auto& m : boxes.messages()) texts.push_back(m.text);
                EXPECT_EQ(texts,
                          std::vector<std::string>{"Protocol not supported or comunication error"});
                EXPECT_EQ(vrt_->snapshot().commands, c.commands);
                EXPECT_EQ(fileOrNothing(out_ / ev), "(no file)");
                EXPECT_EQ(form.v_Str_VRTPending, "");
                EXPECT_EQ(form.MSComm1.rThreshold(), 0);
                boxes.clear();
                vrt_->change([](sim::VrtConverter& v) {
                  v.countReply.reset();
                  v.commands.clear();
                });
              })
        .when([&] { return form.cmdDownLoadEvent.enabled(); },
              [&] { click(form.cmdDownLoadEvent); })
        .when([&] { return !form.v_Bol_DownloadEventLogger; }, [&] { typeKey(form, Qt::Key_End); });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(vrt_->snapshot().commands,
              (std::vector<std::string>{"DTIME?", "DLERD?", "DLERD=1", "DLERD=2", "DLERD=1",
                                        "DLERD?", "DLERE=1"}));
    EXPECT_EQ(fileOrNothing(out_ / ev), "E1;a\r\nE2;b\r\n");
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, std::vector<std::string>{"File:  " + outFolder() + ev +
                                              "  generated with success !"});
  }
}

// The configuration listing asked from the menu: one CF line per reply until
// the end (in any case, blanks around it) or a refusal; a converter that
// stops sending is bounded.
TEST_F(Qx784AndVrt, VrtConfigurationListing) {
  const std::string cf = "CF12345_05_03_2004_14_07_09.CSV";
  const struct {
    const char* what;
    std::vector<std::string> lines;
    bool refuse, silent;
    std::string file;
    std::vector<std::string> boxes;
  } cases[] = {
      {"A, B, end",
       {"A", "B", " 0:ok "},
       false,
       false,
       "A\r\nB\r\n",
       {"File:  " + outFolder() + cf + "  generated with success !"}},
      {"refused", {"A"}, true, false, "(no file)", {"5:ACCESS ERR"}},
      {"silent",
       {"A"},
       false,
       true,
       "(no file)",
       {"Protocol not supported or comunication error",
        "File:  " + outFolder() + "CF12345_05_03_2004_14_07_09.CSV" +
            "  not complete: the converter stopped sending the listing."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vrtData_ = {};
    vrtData_.configLines = c.lines;
    vrtData_.refuseAll = c.refuse;
    sim::Scenario s;
    s.model = "QX 784";
    s.fwMinor = 61;
    start(s);
    fs::remove_all(out_);
    fs::create_directories(out_);
    setKey(kEventLoggerKeys.folder, outFolder());
    blits_ = 0;
    Form3 form(&graphic);
    countBlits(form);
    dlg::ScopedScriptedDialogs boxes;
    double asked = 0, answered = 0;
    Script script;
    script
        .when([&] { return connected(form); },
              [&] {
                if (c.silent) converter().addFault({sim::FaultKind::Delay, 0x5A, 2, 60.0});
                asked = rt::now();
                form.mnuVRTsaveFileConfig.click();
              })
        .when([&] { return boxes.messages().size() == c.boxes.size(); },
              [&] {
                EXPECT_EQ(form.MSComm1.rThreshold(), 0);
                answered = rt::now() - asked;
                typeKey(form, Qt::Key_End);
              });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(fileOrNothing(out_ / cf), c.file);
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, c.boxes);
    EXPECT_EQ(vrt_->snapshot().commands,
              (std::vector<std::string>{"MODSV?", "DTIME?", "DTIME?", "CFLST?"}));
    // Two silent requests, each closed by the bound.
    if (c.silent) {
      EXPECT_GE(answered, 2 * Form3::kVrtSilenceBound);
      EXPECT_LT(answered, 2 * Form3::kVrtSilenceBound + 3);
    }
  }
}

// The listing asked while a RAM download reads its records goes out only
// after the download has finished, the logger's clear included.
TEST_F(Qx784AndVrt, ListingAskedDuringADownloadRunsAfterIt) {
  vrtData_.configLines = {"A"};
  startWithRecords(false, 61);
  setKey(kEventLoggerKeys.folder, outFolder());
  Form3 form(&graphic);
  countBlits(form);
  dlg::ScopedScriptedDialogs boxes;
  Script script;
  script
      .when([&] { return connected(form) && form.cmdDownLoadDataLoggerRAM.enabled(); },
            [&] {
              converter().addFault({sim::FaultKind::Delay, 2, 3, 0.2});
              click(form.cmdDownLoadDataLoggerRAM);
            })
      .when([&] { return form.v_Bol_DownloadRunning; },
            [&] {
              form.mnuVRTsaveFileConfig.click();
              EXPECT_TRUE(form.v_Bol_VRTSaveConfigRequest);
            })
      .when([&] { return boxes.messages().size() == 1; }, [&] { typeKey(form, Qt::Key_End); });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(script.finished());
  size_t clearAt = 0, listingAt = 0;
  const auto requests = converter().requests();
  for (size_t i = 0; i < requests.size(); ++i) {
    const rt::Bytes& f = requests[i].frame;
    if (rt::byteAt(f, 3) == 2 && rt::byteAt(f, 4) == 2 && rt::byteAt(f, 5) == 0xAA) clearAt = i;
    if (rt::byteAt(f, 3) == 0x5A) listingAt = i;  // the last VRT frame: the listing
  }
  EXPECT_GT(clearAt, 0u);
  EXPECT_GT(listingAt, clearAt);
  EXPECT_EQ(fileOrNothing(out_ / "CF12345_05_03_2004_14_07_09.CSV"), "A\r\n");
}

// The converter's clock in a file name: its separators become "_", and so
// does what no file name holds (a slash, a control character, NUL); every
// other character stays where it is.
TEST(VrtDateTime, FitForAFileName) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"05/03/2004 14:07:09", "05_03_2004_14_07_09"},
      {"05.03.2004 14:07", "05.03.2004_14_07"},
      {"2004-03-05T14:07:09", "2004-03-05T14_07_09"},
      {"../..\\x*?|<>\"", ".._..\\x*?|<>\""},
      {"05\t03\x01"
       "2004\x7f"s +
           '\0' + "14",
       "05_03_2004__14"},
      {"", ""},
  };
  for (auto [text, fit] : cases) {
    SCOPED_TRACE(fit);
    Form3::sFormatDateTime(text);
    EXPECT_EQ(text, fit);
  }
}

// A RAM logger cleared at the converter once its last record was read and
// refilled past the count read: the last record, asked again, is another at
// a higher count. The records logged since are not read on: the logger is
// kept, and a box says so. A count that falls while the records logged
// meanwhile are read writes them under the count they were read at.
TEST_F(Qx784AndVrt, TheLastRecordIsComparedAtAHigherCountToo) {
  const struct {
    const char* what;
    std::function<int(int)> countAt;
    std::map<int, int> droppedAfter, loggedAfter;
    std::string box;
    std::string written, notWritten;
  } cases[] = {
      {"refilled past the count",
       [](int) { return 3; },
       {{2, 1}},
       {{2, 2}},
       f_Str_OtherRecordText(2),
       "Record 2/3 ",
       "Record 3/"},
      // Record 4 carries 1: the count fell in the round.
      {"a round whose count falls",
       [](int i) { return i == 4 ? -1 : 3; },
       {},
       {{2, 2}},
       "The logger's count fell from 5 to 1 while its records were read: it was cleared "
       "meanwhile, and records it logged since may not be read.\r\nThe records read are written; "
       "the logger keeps its records.",
       "Record 3/5 ",
       "Record 3/1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoggerPlay p;
    p.countAt = c.countAt;
    p.droppedAfter = c.droppedAfter;
    p.loggedAfter = c.loggedAfter;
    auto play = startWithRecords(false, 20, p);
    Form3 form(nullptr);
    readyToDownload(form);
    dlg::ScopedScriptedDialogs boxes;
    form.s_DownLoadDataLoggerQX784Ram(false);
    EXPECT_EQ(snapshot(play).clears, 0);
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    EXPECT_EQ(texts, std::vector<std::string>{c.box});
    const std::string txt = fileOrNothing(out_ / "Data_Logger_Ram.txt");
    EXPECT_NE(txt.find(c.written), std::string::npos) << txt;
    EXPECT_EQ(txt.find(c.notWritten), std::string::npos) << txt;
  }
}

}  // namespace
}  // namespace ostrel
