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
  static const char* const kNames[] = {"Data", "Event", "MinMax", "Ram", "Eeprom", "Module"};
  return kNames[static_cast<int>(k)];
}

void PrintTo(Kind k, std::ostream* os) {
  *os << nameOf(k);
}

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

  // A fault's hook: the logger holds just these records now, and announces
  // `count` of them (-1: all); the min/max logger: record 3 is a new maximum,
  // none its values reset.
  std::function<void(sim::Scenario&)> holding(std::vector<int> records, int count = -1) {
    if (count < 0) count = static_cast<int>(records.size());
    if (kind() == Kind::Module)
      return module_->hook([records, count](sim::ModuleData& m) {
        m.recordCount = static_cast<uint16_t>(count);
        m.records.clear();
        for (size_t i = 0; i < records.size(); ++i)
          m.records[static_cast<int>(i)] = moduleRecord(records[i]);
      });
    return [c = contents_, k = kind(), records, count](sim::Scenario& s) {
      const int n = static_cast<int>(records.size());
      c->internal.clear();
      c->events.clear();
      c->ram.clear();
      c->eeprom.clear();
      for (int r : records) {
        c->internal.push_back(internalRecord(r));
        c->events.push_back(eventRecord(r));
        c->ram.push_back(qx784Record(r));
        c->eeprom.push_back(qx784Record(r));
      }
      s.internalRecords = s.eventRecords = s.ramRecords = s.eepromRecords = count;
      if (k == Kind::MinMax)
        c->minMax.values = {n == 0                ? 0.0f
                            : records.back() == 3 ? 99.75f
                                                  : 12.5f,
                            n == 0 ? 0.0f : 0.25f};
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

  dlg::ScopedScriptedDialogs dialogs_;
  fs::path logs_;
  std::string txt_;
  std::shared_ptr<sim::LoggerContents> contents_;
  std::optional<sim::Module> module_;
  std::unique_ptr<Form2> f2_;
  std::unique_ptr<Form3> f3_;
};

// What a download gives: the clear requests that went out, what the logger
// and the file hold, the boxes, and, where the logger holds records, what the
// file holds once the next download has written them and cleared it.
struct Expected {
  int clears;
  std::string held, files;
  std::vector<std::string> boxes;
  std::optional<std::string> next;
};

// For each way the clear's reply can be lost, and what the logger does
// meanwhile: what the download and the next one give.
TEST_P(LostClearReply, TheClearGoesOutOncePerLook) {
  startWithThreeRecords();  // the window names the file that the boxes name
  const bool isQx784 = qx784(), minMax = kind() == Kind::MinMax;
  // The box of a look after a lost reply that found `now` records.
  const auto found = [minMax](int32_t now) {
    return std::string(minMax ? kMinMaxClearUnansweredText
                              : f_Str_ClearUnansweredText(3, now, false));
  };
  const struct {
    const char* what;
    sim::FaultKind fault;  // on the clear request
    int times;
    std::vector<int> after;  // the records the logger holds after it; none: no change
    int count;               // of them, the ones it announces (-1: all)
    bool silent;             // the converter answers nothing more after it
    Expected expected;
  } cases[] = {
      {"unheard once: cleared again after the look",
       sim::FaultKind::Unheard,
       1,
       {},
       -1,
       false,
       {2, "", "0 1 2", {}, {}}},
      {"unheard every time: kept",
       sim::FaultKind::Unheard,
       1000,
       {},
       -1,
       false,
       {2,
        "0 1 2",
        "0 1 2",
        {kind() == Kind::Module ? failure() + "\r\n\r\nContinue the Download ?"
                                : f_Str_CommFailureText(failure(), FailedStep::Clearing, {txt_})},
        std::string{"0 0 1 1 2 2"}}},
      {"carried out, its reply lost",
       sim::FaultKind::NoReply,
       1,
       {},
       -1,
       false,
       {1, "", "0 1 2", {found(0)}, {}}},
      {"carried out, its reply lost, one record logged",
       sim::FaultKind::NoReply,
       1,
       {3},
       -1,
       false,
       {1, "3", "0 1 2", {found(1)}, std::string{"0 1 2 3"}}},
      {"carried out, its reply lost, the converter silent",
       sim::FaultKind::NoReply,
       1,
       {3},
       -1,
       true,
       {1,
        "3",
        "0 1 2",
        {f_Str_CommFailureText(failure(), FailedStep::ClearUnanswered, {txt_})},
        std::string{"0 1 2 3"}}},
      // The QX 784 download reads on what was logged since and clears.
      {"unheard, one record logged meanwhile",
       sim::FaultKind::Unheard,
       1,
       {0, 1, 2, 3},
       -1,
       false,
       isQx784  ? Expected{2, "", "0 1 2 3", {}, {}}
       : minMax ? Expected{1, "3", "0 1 2", {found(0)}, std::string{"0 1 2 3"}}
                : Expected{1, "0 1 2 3", "0 1 2", {found(4)}, std::string{"0 0 1 1 2 2 3"}}},
      {"unheard, full: its oldest dropped for one logged meanwhile",
       sim::FaultKind::Unheard,
       1,
       {1, 2, 3},
       -1,
       false,
       minMax ? Expected{1, "3", "0 1 2", {found(0)}, std::string{"0 1 2 3"}}
              : Expected{1, "1 2 3", "0 1 2", {found(3)}, std::string{"0 1 1 2 2 3"}}},
      // A count that falls while the records stay in place tells of no clear
      // the look can be sure of (the min/max values, unchanged, are cleared).
      {"unheard, the count falls, the records in place",
       sim::FaultKind::Unheard,
       1,
       {0, 1, 2},
       2,
       false,
       minMax ? Expected{2, "", "0 1 2", {}, {}}
              : Expected{1,
                         "0 1",
                         "0 1 2",
                         {f_Str_ClearUnansweredText(3, 2, true)},
                         std::string{"0 0 1 1 2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWithThreeRecords();
    sim::Fault fault{c.fault, clearCommand(), c.times};
    fault.data = clearData();
    if (!c.after.empty() || c.silent) {
      const auto change = c.after.empty() ? std::function<void(sim::Scenario&)>([](auto&) {})
                                          : holding(c.after, c.count);
      fault.then = [change, silent = c.silent](sim::Scenario& s) {
        change(s);
        s.silent = silent;
      };
    }
    converter().addFault(fault);
    dialogs_.clear();
    if (kind() == Kind::Module && c.times > 1) dialogs_.answer(dlg::Answer::No);  // stop asking

    download();

    const Expected& e = c.expected;
    EXPECT_EQ(clears(), e.clears);
    EXPECT_EQ(holds(), e.held);
    EXPECT_EQ(filesHold(), e.files);
    EXPECT_EQ(dialogs_.messageTexts(), e.boxes);
    if (!e.next) continue;

    // The converter answers again: the next download writes what the logger
    // holds and clears it.
    converter().clearFaults();
    converter().update([](sim::Scenario& s) { s.silent = false; });
    dialogs_.clear();
    download();
    EXPECT_EQ(clears(), e.clears + 1);
    EXPECT_EQ(holds(), "");
    EXPECT_EQ(filesHold(), *e.next);
    EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{});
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
