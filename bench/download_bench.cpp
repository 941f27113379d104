// Measures the logger downloads as the converter windows run them: the real
// window, offscreen, against the simulated converter at 38400 bit/s, from the
// download button's click to the end of the run (records read, files
// written, logger cleared). For each it prints the records per second
// against the rate the line allows for the record exchanges alone.
//
//   download_bench [EEPROM records]   (default 2000)
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ostrel/link/link_settings.h"
#include "ostrel/state/model_rules.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "platform/devices/scoped_device_folders.h"
#include "simulator/simulator.h"

namespace {

namespace fs = std::filesystem;

constexpr long kCom = 7;
constexpr long kBaud = 38400;

// ---- QX 784 RAM and EEPROM downloads --------------------------------------------------
// A record on the line: the request's 7 bytes come back as the echo, then
// the 43 bytes of the reply; 10 bit times a byte.
constexpr double kQx784RecordLineSeconds = (7 + 43) * 10.0 / kBaud;

int measureQx784(const fs::path& folder, bool eeprom, int records) {
  using namespace ostrel;
  sim::Scenario s;
  s.model = "QX 784";
  s.fwMinor = 20;
  s.alphanumeric = true;
  s.baud = kBaud;
  s.ramRecords = eeprom ? 0 : records;
  s.eepromRecords = eeprom ? records : 0;
  sim::Simulator simulator(s, (folder / "ports").string(), kCom);
  simulator.start();
  // What the start-up window leaves: the converter found and identified.
  g_lngCommPort = kCom;
  g_lngBaudRate = kBaud;
  s_SetLinkDefaults();
  g_strModel = s.model;
  g_sngVersion = 3.20f;
  s_SetFrameAddrByModel(g_intFrameAddr2);
  s_LoadLanguage(0);

  const fs::path out = folder / "out";
  fs::remove_all(out);
  fs::create_directories(out);
  const LoggerKeys& keys = eeprom ? kEepromLoggerKeys : kRamLoggerKeys;
  const std::string settings = f_Str_SettingsFilePath();
  s_ModifyDataOnFile("Update", settings, keys.folder, out.string() + "/");
  const std::string txt = f_Str_ReadDataFromFile(settings, keys.nameTxt);
  std::fclose(std::fopen((out / txt).c_str(), "wb"));

  ui::Form other("Form2");
  Form3 form(&other);
  ui::CommandButton& button =
      eeprom ? form.cmdDownloadDataLoggerEEPROM : form.cmdDownLoadDataLoggerRAM;
  const bool& request = eeprom ? form.v_Bol_DownloadQX784Eeprom : form.v_Bol_DownloadQX784Ram;
  double t0 = 0;
  QTimer clock;
  QObject::connect(&clock, &QTimer::timeout, [&] {
    if (t0 == 0) {
      if (!form.visible() || !button.visible() || !button.enabled()) return;
      t0 = rt::now();
      static_cast<QPushButton*>(button.widget())->click();
      return;
    }
    if (request) return;
    const double elapsed = rt::now() - t0;
    const double rate = records / elapsed, lineRate = 1 / kQx784RecordLineSeconds;
    std::printf(
        "QX 784 %-6s %5d records in %6.2f s: %6.2f records/s, %5.1f %% of the "
        "line-limited %5.2f/s\n",
        eeprom ? "EEPROM" : "RAM", records, elapsed, rate, 100 * rate / lineRate, lineRate);
    std::fflush(stdout);
    clock.stop();
    form.widget()->close();
  });
  clock.start(20);
  return ui::run(form);
}

}  // namespace

int main(int argc, char** argv) {
  const int eepromRecords = argc > 1 ? std::atoi(argv[1]) : 2000;
  const fs::path folder =
      fs::temp_directory_path() / ("qxdownloadbench-" + std::to_string(::getpid()));
  fs::create_directories(folder / "ports");
  fs::create_directories(folder / "tty");

  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  rt::setProgramTitle("Ostrel");
  rt::setProgramFolder(folder.string());
  for (const auto& entry : fs::directory_iterator(QX_RESOURCES_DIR))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
  dev::ScopedDeviceFolders devices((folder / "tty").string());

  int code = measureQx784(folder, false, 512);
  code |= measureQx784(folder, true, eepromRecords);
  fs::remove_all(folder);
  return code;
}
