// Tests of Teska's services: a fresh program folder holding the error log,
// Teska's title and a known PC name, entries dated at a fixed moment in the
// British short date format, scripted dialogs; and whole-file helpers.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/runtime.h"
#include "platform/testing/files.h"
#include "teska/state/error_report.h"

namespace teska::testing {

using qxtest::exists;
using qxtest::readFile;
using qxtest::writeFile;

// Sets Teska's program-wide reporting values for a test and puts them back.
class ScopedTeska {
 public:
  explicit ScopedTeska(const std::string& logFolder)
      : title_(rt::programTitle()), locale_(QLocale()) {
    rt::setProgramTitle(kProgramTitle);
    v_Str_PCName = "BENCH-PC";
    v_Str_PathFileErrorLog = logFolder + "/";
    v_Str_NameFileErrorLog = "ErrorLog.txt";
    v_Str_LogMode = "CyclicKill";
    v_Str_LastError.clear();
    setLogClockForTest([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  }
  ~ScopedTeska() {
    setLogClockForTest(nullptr);
    QLocale::setDefault(locale_);
    rt::setProgramTitle(title_);
    v_Str_PCName.clear();
    v_Str_LastError.clear();
  }

 private:
  std::string title_;
  QLocale locale_;
};

// The log entry of one report, as the log holds it.
inline std::string logEntry(const std::string& text) {
  const std::string rule(45, '-');
  return rule +
         "\r\n\r\n05/03/2024  14:07:09\r\n\r\nPC Name: BENCH-PC\r\n\r\n\r\nError String:\r\n\r\n" +
         text + "\r\n\r\n" + rule + "\r\n\r\n\r\n\r\n";
}

// A fresh folder for the settings and the log, removed at the end.
class TeskaTest : public ::testing::Test {
 protected:
  TeskaTest() : folder_(makeFolder()), teska_(folder_) {}
  ~TeskaTest() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  const std::string& folder() const { return folder_; }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  std::string logPath() const { return path("ErrorLog.txt"); }
  std::string log() const { return readFile(logPath()); }

  dlg::ScopedScriptedDialogs dialogs;

 private:
  static std::string makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "teska_XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }
  std::string folder_;
  ScopedTeska teska_;
};

// Runs f and returns the number of the rt::Error it raised (0: none).
inline int32_t errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number;
  }
  return 0;
}

}  // namespace teska::testing
