// A clear whose reply does not come, for every download that clears what the
// converter or its module holds: the clear goes out once per look, and what
// the look after a lost reply finds decides what follows - the clear again,
// nothing more and a box that says what the logger holds, or a box that says
// whether it was cleared is not known.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "ostrel/link/converter_queries.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/converter_window_fixture.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/internal_downloads.h"
#include "ostrel/windows/module_download.h"
#include "platform/dialog/dialog_service.h"
#include "platform/testing/files.h"
#include "simulator/loggers.h"
#include "simulator/module.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

enum class Kind { Data, Event, MinMax, Ram, Eeprom, Module };

const char* nameOf(Kind k) {
  switch (k) {
    case Kind::Data:
      return "Data";
    case Kind::Event:
      return "Event";
    case Kind::MinMax:
      return "MinMax";
    case Kind::Ram:
      return "Ram";
    case Kind::Eeprom:
      return "Eeprom";
    case Kind::Module:
      return "Module";
  }
  return "";
}

void PrintTo(Kind k, std::ostream* os) {
  *os << nameOf(k);
}

// What becomes of the clear request on the line.
enum class Outcome {
  UnheardOnce,     // the first one is lost on its way: not carried out
  UnheardAlways,   // every one is lost on its way
  LostLogsOne,     // carried out, its reply lost; the logger logs a record right after
  LostThenSilent,  // the same, and the converter answers nothing more
};

// The records of the tests: 0, 1 and 2 in the logger as the download
// starts, 3 the one logged after the clear. Each shows in the files as its
// marker.
constexpr int32_t kMinutes = 6024005;  // 15/06/2003 08:05

std::string marker(Kind k, int record) {
  if (k == Kind::Event)
    return "Time: " + f_Str_MinutesToDateTime(std::to_string(kMinutes + 1440 * record), 1, false);
  if (k == Kind::MinMax) return record < 3 ? "12,50" : "99,75";
  // The QX 784 reports write the unit twice, after "+" and after "-".
  return (k == Kind::Ram || k == Kind::Eeprom ? "+zz" : "zz") + std::to_string(record);
}

sim::InternalRecord internalRecord(int record) {
  sim::InternalRecord r;
  r.minutes = kMinutes + 60 * record;
  r.flowUnit = "zz" + std::to_string(record);
  return r;
}
sim::EventRecord eventRecord(int record) {
  return {int64_t{kMinutes + 1440 * record} * 60, 1u};
}
sim::Qx784Record qx784Record(int record) {
  sim::Qx784Record r;
  r.seconds = (kMinutes + 60 * record) * 60;
  r.unit1 = "zz" + std::to_string(record);
  return r;
}
rt::Bytes moduleRecord(int record) {
  return sim::gen2Record("0" + std::to_string(record + 1) + "MAR04 14:00:00zz" +
                         std::to_string(record));
}

class LostClearReply : public LoggerWindowFixture, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    LoggerWindowFixture::SetUp();
    logs_ = folder() / "logs";
  }
  void TearDown() override {
    f2_.reset();
    f3_.reset();
    LoggerWindowFixture::TearDown();
  }

  Kind kind() const { return GetParam(); }
  bool qx784() const { return kind() == Kind::Ram || kind() == Kind::Eeprom; }

  // The converter of the kind, holding records 0, 1 and 2, and its window
  // ready to download them into the TXT file alone, in logs/.
  void startWithThreeRecords() {
    f2_.reset();
    f3_.reset();
    module_.reset();
    sim::Scenario s;
    s.model = qx784() ? "QX 784" : "QX 741";
    s.fwMinor = qx784() ? 20 : 6;
    s.alphanumeric = qx784();
    s.internalRecords = s.eventRecords = s.ramRecords = s.eepromRecords = 3;
    start(s);
    g_intSendRetries = 1;
    g_strVersion = qx784() ? " Ver. 3.20" : " Ver. 3.06";
    g_strSerialNumber = "12345";
    s_LoadAlarmTexts(g_strModel, 0);
    s_LoadFlowLabels(0);
    sim::LoggerContents held;
    for (int i = 0; i < 3; ++i) {
      held.internal.push_back(internalRecord(i));
      held.events.push_back(eventRecord(i));
      held.ram.push_back(qx784Record(i));
      held.eeprom.push_back(qx784Record(i));
    }
    held.minMax.values = {12.5f, 0.25f};
    contents_ = sim::installLoggers(converter(), held);
    if (kind() == Kind::Module) {
      sim::ModuleData m;
      m.recordCount = 3;
      for (int i = 0; i < 3; ++i) m.records[i] = moduleRecord(i);
      module_.emplace(sim::installModule(converter(), m));
    }

    fs::remove_all(logs_);
    fs::create_directories(logs_);
    const char* folderKey = kind() == Kind::Event    ? kEventLoggerKeys.folder
                            : kind() == Kind::MinMax ? kMinMaxLoggerKeys.folder
                            : kind() == Kind::Ram    ? kRamLoggerKeys.folder
                            : kind() == Kind::Eeprom ? kEepromLoggerKeys.folder
                                                     : kDataLoggerKeys.folder;
    s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), folderKey, logs_.string() + "/");
    if (qx784()) {
      s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), kKeyTidemapFormat, "False");
      f3_ = std::make_unique<Form3>(nullptr);
      f3_->s_ReadLoggerSettings();
      ASSERT_TRUE(f_Bol_ReopenPort(f3_->MSComm1));
      for (ui::Menu* item :
           {&f3_->mnuMakeFileVersionQX784RamTXT, &f3_->mnuMakeFileVersionQX784EepromTXT})
        item->setChecked(true);
      for (ui::Menu* item :
           {&f3_->mnuMakeFileVersionQX784RamCSV, &f3_->mnuMakeFileVersionQX784EepromCSV,
            &f3_->mnuTIDEMAPInteraceFormatFileCSV})
        item->setChecked(false);
      txt_ =
          kind() == Kind::Ram ? f3_->v_Str_NameFileQX784RamTXT : f3_->v_Str_NameFileQX784EepromTXT;
    } else {
      f2_ = std::make_unique<Form2>(nullptr);
      f2_->s_ReadLoggerSettings();
      ASSERT_TRUE(f_Bol_ReopenPort(f2_->MSComm1));
      f2_->mnuMakeFileVersionTXT.setChecked(true);
      f2_->mnuMakeFileVersionCSV.setChecked(false);
      txt_ = kind() == Kind::Event    ? f2_->v_Str_NameFileEventLogger
             : kind() == Kind::MinMax ? f2_->v_Str_NameFileMinMaxLogger
                                      : f2_->v_Str_NameFileDataLoggerTXT;
      if (kind() == Kind::Module) g_intFrameAddr1 = g_intFrameAddr2 = 0xFF;
    }
    qxtest::writeFile((logs_ / txt_).string(), "");
  }

  void download() {
    switch (kind()) {
      case Kind::Data:
        return f2_->s_DownLoadDataLoggerIntExtDorn2();
      case Kind::Event:
        return f2_->s_DownLoadEventLoggerFile();
      case Kind::MinMax:
        return f2_->s_DownLoadMinMaxLoggerFile();
      case Kind::Ram:
        return f3_->s_DownLoadDataLoggerQX784Ram(false);
      case Kind::Eeprom:
        return f3_->s_DownLoadDataLoggerQX784Eeprom();
      case Kind::Module:
        return s_DownLoadDataLoggerExtDorn2(*f2_);
    }
  }

  // The clear request of the kind: its command and data bytes.
  int clearCommand() const {
    return kind() == Kind::Event    ? 11
           : kind() == Kind::MinMax ? 12
           : kind() == Kind::Eeprom ? 22
                                    : 2;
  }
  rt::Bytes clearData() const {
    if (kind() == Kind::Module) return rt::bytes({0xFF, 0xEE, 4});
    if (qx784()) return rt::bytes({0xAA, 0xAA});
    return rt::bytes({0xAA});
  }
  int clears() {
    int n = 0;
    for (const auto& r : converter().requests())
      if (rt::byteAt(r.frame, 3) == static_cast<unsigned>(clearCommand()) &&
          r.frame.substr(4, r.frame.size() - 5) == clearData())
        ++n;
    return n;
  }

  // The logger logs record 3, emptied by the clear: the hook of a fault.
  std::function<void(sim::Scenario&)> logsRecord3() {
    if (kind() == Kind::Module)
      return module_->hook([](sim::ModuleData& m) {
        m.recordCount = 1;
        m.records = {{0, moduleRecord(3)}};
      });
    return [c = contents_, k = kind()](sim::Scenario& s) {
      if (k == Kind::Data) s.internalRecords = 1, c->internal = {internalRecord(3)};
      if (k == Kind::Event) s.eventRecords = 1, c->events = {eventRecord(3)};
      if (k == Kind::MinMax) c->minMax.values[0] = 99.75f;
      if (k == Kind::Ram) s.ramRecords = 1, c->ram = {qx784Record(3)};
      if (k == Kind::Eeprom) s.eepromRecords = 1, c->eeprom = {qx784Record(3)};
    };
  }

  // The records the logger holds, as "0 1 2".
  std::string holds() {
    std::string held;
    const auto add = [&held](int record) {
      held += (held.empty() ? "" : " ") + std::to_string(record);
    };
    if (kind() == Kind::Module) {
      const sim::ModuleData m = module_->snapshot();
      for (int i = 0; i < m.recordCount; ++i)
        for (int r = 0; r < 4; ++r)
          if (m.records.count(i) && m.records.at(i) == moduleRecord(r)) add(r);
      return held;
    }
    converter().update([&](sim::Scenario& s) {
      const sim::LoggerContents& c = *contents_;
      switch (kind()) {
        case Kind::Data:
          for (int i = 0; i < s.internalRecords; ++i) add(c.internal.at(i).flowUnit[2] - '0');
          break;
        case Kind::Event:
          for (int i = 0; i < s.eventRecords; ++i)
            add(static_cast<int>((c.events.at(i).seconds / 60 - kMinutes) / 1440));
          break;
        case Kind::MinMax:
          if (c.minMax.values[0] == 12.5f) held = "0 1 2";
          if (c.minMax.values[0] == 99.75f) held = "3";
          break;
        case Kind::Ram:
          for (int i = 0; i < s.ramRecords; ++i) add(c.ram.at(i).unit1[2] - '0');
          break;
        case Kind::Eeprom:
          for (int i = 0; i < s.eepromRecords; ++i) add(c.eeprom.at(i).unit1[2] - '0');
          break;
        case Kind::Module:
          break;
      }
    });
    return held;
  }

  // The records the TXT file holds, as "0 1 2" (twice each: "0 0 1 1 2 2").
  std::string filesHold() {
    const std::string text = qxtest::readFile((logs_ / txt_).string());
    std::string held;
    for (int r = 0; r < 4; ++r) {
      const std::string m = marker(kind(), r);
      for (size_t at = text.find(m); at != std::string::npos; at = text.find(m, at + 1))
        held += (held.empty() ? "" : " ") + std::to_string(r);
    }
    return held;
  }

  // The first line of the kind's communication boxes.
  std::string failure() const {
    switch (kind()) {
      case Kind::MinMax:
        return kMinMaxLoggerCommFailure;
      case Kind::Ram:
        return "Downloading Data Logger Ram.  Comunication Error !";
      case Kind::Eeprom:
        return "Downloading Data Logger Eeprom.  Comunication Error !";
      case Kind::Module:
        return "Downloading Data Logger Ext.  Comunication Error ! ";
      default:
        return kDataLoggerCommFailure;
    }
  }

  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const auto& m : dialogs_.messages()) texts.push_back(m.text);
    return texts;
  }

  dlg::ScopedScriptedDialogs dialogs_;
  fs::path logs_;
  std::string txt_;
  std::shared_ptr<sim::LoggerContents> contents_;
  std::optional<sim::Module> module_;
  std::unique_ptr<Form2> f2_;
  std::unique_ptr<Form3> f3_;
};

// For each way the clear's reply can be lost: how many clear requests went
// out, what the logger and the file hold, and the boxes; then, where the
// logger holds records, the next download writes them and clears it.
TEST_P(LostClearReply, TheClearGoesOutOncePerLook) {
  const struct {
    const char* what;
    Outcome outcome;
    int clears;
    const char* held;
    std::function<std::vector<std::string>()> boxes;
  } cases[] = {
      {"unheard once: cleared again after the look", Outcome::UnheardOnce, 2, "",
       [] { return std::vector<std::string>{}; }},
      {"unheard every time: kept", Outcome::UnheardAlways, 2, "0 1 2",
       [&] {
         if (kind() == Kind::Module)
           return std::vector<std::string>{failure() + "\r\n\r\nContinue the Download ?"};
         return std::vector<std::string>{
             f_Str_CommFailureText(failure(), FailedStep::Clearing, {txt_})};
       }},
      {"carried out, its reply lost, one record logged", Outcome::LostLogsOne, 1, "3",
       [&] {
         return std::vector<std::string>{kind() == Kind::MinMax ? kMinMaxClearUnansweredText
                                                                : f_Str_ClearUnansweredText(3, 1)};
       }},
      {"carried out, its reply lost, the converter silent", Outcome::LostThenSilent, 1, "3",
       [&] {
         return std::vector<std::string>{
             f_Str_CommFailureText(failure(), FailedStep::ClearUnanswered, {txt_})};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWithThreeRecords();
    sim::Fault fault{sim::FaultKind::Unheard, clearCommand()};
    fault.data = clearData();
    if (c.outcome == Outcome::UnheardAlways) fault.times = 1000;
    if (c.outcome == Outcome::LostLogsOne || c.outcome == Outcome::LostThenSilent) {
      fault.kind = sim::FaultKind::NoReply;
      fault.then = logsRecord3();
      if (c.outcome == Outcome::LostThenSilent)
        fault.then = [logs = fault.then](sim::Scenario& s) {
          logs(s);
          s.silent = true;
        };
    }
    converter().addFault(fault);
    dialogs_.clear();
    if (kind() == Kind::Module && c.outcome == Outcome::UnheardAlways)
      dialogs_.answer(dlg::Answer::No);

    download();

    EXPECT_EQ(clears(), c.clears);
    EXPECT_EQ(holds(), c.held);
    EXPECT_EQ(filesHold(), "0 1 2");
    EXPECT_EQ(boxes(), c.boxes());
    if (c.outcome == Outcome::UnheardOnce) continue;

    // The converter answers again: the next download writes what the logger
    // holds and clears it.
    converter().clearFaults();
    converter().update([](sim::Scenario& s) { s.silent = false; });
    dialogs_.clear();
    download();
    EXPECT_EQ(clears(), c.clears + 1);
    EXPECT_EQ(holds(), "");
    EXPECT_EQ(filesHold(), c.outcome == Outcome::UnheardAlways ? "0 0 1 1 2 2" : "0 1 2 3");
    EXPECT_EQ(boxes(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDownloadThatClears, LostClearReply,
                         ::testing::Values(Kind::Data, Kind::Event, Kind::MinMax, Kind::Ram,
                                           Kind::Eeprom, Kind::Module),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return nameOf(info.param);
                         });

}  // namespace
}  // namespace ostrel
