// Measures the logger downloads of the converter windows against the
// simulator at real line speeds, as the windows run them (folder check,
// report, files, clear): records per second against the rate the line
// allows for that record size, and the whole downloads against the rate the
// line allows for all the bytes they exchange. The external module's
// downloads are measured by the rate the line allows for all their bytes.
// The QX 784 RAM and EEPROM downloads run in the real alphanumeric-display
// window, offscreen, from the download button's click to the end of the run
// (records read, files written, logger cleared), against the rate the line
// allows for the record exchanges alone.
//
//   download_bench [seconds per converter logger] [QX 784 EEPROM records]
//   (defaults 2 and 2000)
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/ostrel_program_folder.h"
#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/link_keys.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/model_rules.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/module_download.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/loggers.h"
#include "simulator/module.h"
#include "simulator/simulator.h"

namespace {

namespace fs = std::filesystem;

// Bytes a request and its reply put on the wire (the echo comes back while
// the request goes out), by the replies the converter gives to the requests
// of these downloads: identify 15 bytes; a memory read 5 and the bytes read
// (its last data byte); the min/max units block 5 + 22; a clear 5 + 1; a
// record 5 + recordData.
int lineBytes(const rt::Bytes& frame, int recordCommand, int recordData) {
  const int command = static_cast<int>(rt::byteAt(frame, 3));
  const bool clear = frame.size() == 6 && rt::byteAt(frame, 5) == 0xAA;
  int reply = 5;
  if (command == 0)
    reply = 15;
  else if (command == 6)
    reply += static_cast<int>(rt::byteAt(frame, frame.size() - 1));
  else if (command == 1)
    reply += 22;
  else if (clear)
    reply += 1;
  else if (command == recordCommand)
    reply += recordData;
  return static_cast<int>(frame.size()) + reply;
}

// Runs `download` for `seconds` and prints one line: the records' own rate
// (from the first to the last record request of each download) against the
// line's limit for their size, and the whole download's (its other requests,
// the files and the clear included) against the limit for all its bytes.
void measure(const char* what, long baud, sim::Simulator& simulator, int recordCommand,
             int recordData, double seconds, const std::function<void()>& download) {
  int records = 0, recordSpans = 0, bytes = 0, downloads = 0;
  double recordSeconds = 0;
  const double t0 = rt::now();
  while (rt::now() - t0 < seconds) {
    simulator.clearLog();
    download();
    ++downloads;
    std::vector<double> times;
    for (const sim::LoggedRequest& r : simulator.requests()) {
      bytes += lineBytes(r.frame, recordCommand, recordData);
      if (static_cast<int>(rt::byteAt(r.frame, 3)) == recordCommand && r.frame.size() == 6 &&
          rt::byteAt(r.frame, 5) != 0xAA)
        times.push_back(r.time);
    }
    records += static_cast<int>(times.size());
    if (times.size() > 1) {
      recordSeconds += times.back() - times.front();
      recordSpans += static_cast<int>(times.size()) - 1;
    }
  }
  const double wall = rt::now() - t0;
  const double byteRate = baud / 10.0;
  const double lineRecords = byteRate / (6 + 5 + recordData);
  std::printf("%-20s %6ld bit/s:", what, baud);
  if (recordSpans > 0)
    std::printf(" records %7.1f rec/s, line limit %7.1f rec/s, ratio %5.1f%%;",
                recordSpans / recordSeconds, lineRecords,
                100.0 * recordSpans / recordSeconds / lineRecords);
  std::printf(" whole %7.1f rec/s, line limit %7.1f rec/s, ratio %5.1f%%\n", records / wall,
              records * byteRate / bytes, 100.0 * (bytes / byteRate) / wall);
  (void)downloads;
}

constexpr long kCom = 7;

// Runs one download and prints its line: `lineBytes` is what it puts on the
// wire in all (requests, the echo overlapping them, replies).
void report(const char* what, long baud, int records, double lineBytes,
            const std::function<void()>& download) {
  const double t0 = rt::now();
  download();
  const double wall = rt::now() - t0;
  const double rate = records / wall, limit = records / (lineBytes * 10.0 / baud);
  std::printf("%-22s %6ld bit/s: %8.1f records/s, line limit %8.1f records/s, ratio %5.1f%%\n",
              what, baud, rate, limit, 100.0 * rate / limit);
}

// ---- external data-logger module ------------------------------------------------------
// Generation 2: seven configuration exchanges (six records of 8 + 72 bytes,
// an identify of 5 + 15), a record exchange of 8 + 72 bytes each, the closing
// request of 8 + 67. Generation 3: the configuration (9 + 39), the counts
// (5 + 69), a channel's configuration (6 + 79) for each of 4 channels, then
// per block of 24 records the block (8 + 247) and the unit table (5 + 245),
// and the empty block that ends the channel.
constexpr int kModuleRecords = 120;

void moduleDownloads(const fs::path& folder) {
  // The data logger's folder holds its TXT file: no folder question.
  ostrel::s_ModifyDataOnFile("Update", ostrel::f_Str_SettingsFilePath(),
                             ostrel::kDataLoggerKeys.folder, folder.string() + "/");
  std::fclose(std::fopen((folder / "Data_Logger.txt").c_str(), "ab"));
  dlg::ScopedScriptedDialogs dialogs;
  const int records = kModuleRecords;
  for (long baud : {38400L, 9600L}) {
    for (int generation : {2, 3}) {
      sim::Scenario s;
      s.model = "QX 741";
      s.baud = baud;
      sim::Simulator simulator(s, (folder / "ports").string(), kCom);
      simulator.start();
      sim::ModuleData m;
      m.generation = generation;
      m.channelCountCode = 0;
      m.recordCount = static_cast<uint16_t>(records);
      for (int i = 0; i < records; ++i) {
        m.records[i] = sim::gen2Record("01MAR04 14:00:00FLOW  12.5 m3/h");
        m.channels[0].records.push_back(
            sim::gen3Record(400000000 + i, rt::bytes({0x41, 0x48, 0, 0}), 0, 0x02));
      }
      sim::installModule(simulator, m);

      ostrel::g_lngCommPort = kCom;
      ostrel::g_lngBaudRate = static_cast<int32_t>(baud);
      ostrel::s_SetLinkDefaults();
      ostrel::Form2 window(nullptr);
      if (!ostrel::f_Bol_ReopenPort(window.MSComm1)) {
        std::fprintf(stderr, "cannot open the simulated port\n");
        std::exit(1);
      }
      ostrel::g_intFrameAddr1 = ostrel::g_intFrameAddr2 = 0xFF;
      window.v_Str_NameFileDataLoggerTXT = "Data_Logger.txt";
      window.v_Str_NameFileDataLoggerCSV = "Data_Logger.csv";
      window.mnuMakeFileVersionTXT.setChecked(true);
      window.mnuMakeFileVersionCSV.setChecked(true);
      const int blocks = (records + 23) / 24;
      const double bytes = generation == 2 ? 6 * 80 + 20 + records * 80.0 + 75
                                           : 48 + 74 + 4 * 85 + blocks * (255 + 250) + 255;
      report(generation == 2 ? "module gen. 2 records" : "module gen. 3 records", baud, records,
             bytes, [&] {
               if (generation == 2)
                 ostrel::s_DownLoadDataLoggerExtDorn2(window);
               else
                 ostrel::s_DownLoadDataLoggerExtDorn3(window);
             });
    }
  }
}

// ---- QX 784 RAM and EEPROM downloads --------------------------------------------------
// A record on the line: the request's 7 bytes come back as the echo, then
// the 43 bytes of the reply; 10 bit times a byte.
constexpr long kQx784Baud = 38400;
constexpr double kQx784RecordLineSeconds = (7 + 43) * 10.0 / kQx784Baud;

int measureQx784(const fs::path& folder, bool eeprom, int records) {
  using namespace ostrel;
  sim::Scenario s;
  s.model = "QX 784";
  s.fwMinor = 20;
  s.alphanumeric = true;
  s.baud = kQx784Baud;
  s.ramRecords = eeprom ? 0 : records;
  s.eepromRecords = eeprom ? records : 0;
  sim::Simulator simulator(s, (folder / "ports").string(), kCom);
  simulator.start();
  // What the start-up window leaves: the converter found and identified.
  g_lngCommPort = kCom;
  g_lngBaudRate = kQx784Baud;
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
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const int eepromRecords = argc > 2 ? std::atoi(argv[2]) : 2000;
  useOffscreenUnlessSet();
  QApplication app(argc, argv);
  const OstrelProgramFolder program("qxbench-");
  const fs::path& folder = program.path();
  fs::create_directories(folder / "logs");
  using namespace ostrel;
  dlg::ScopedScriptedDialogs boxes;  // a download that asks would show here
  s_LoadLanguage(0);
  const std::string settings = f_Str_SettingsFilePath();
  const std::string logs = (folder / "logs").string() + "/";
  for (const char* key :
       {kDataLoggerKeys.folder, kEventLoggerKeys.folder, kMinMaxLoggerKeys.folder})
    s_ModifyDataOnFile("Update", settings, key, logs);

  // ---- the converter's own loggers (internal data, event, min/max)
  for (long baud : {38400L, 9600L}) {
    sim::Scenario s;
    s.model = "QX 741";
    s.baud = baud;
    sim::Simulator simulator(s, (folder / "ports").string(), 7);
    simulator.start();
    g_lngCommPort = 7;
    g_lngBaudRate = static_cast<int32_t>(baud);
    s_SetLinkDefaults();
    g_strModel = s.model;
    g_sngVersion = 3.06f;
    Form2 form(nullptr);
    form.s_ReadLoggerSettings();
    form.mnuMakeFileVersionTXT.setChecked(true);
    form.mnuMakeFileVersionCSV.setChecked(true);
    for (const std::string& name :
         {form.v_Str_NameFileDataLoggerTXT, form.v_Str_NameFileEventLogger,
          form.v_Str_NameFileMinMaxLogger})
      std::fclose(std::fopen((logs + name).c_str(), "ab"));
    if (!f_Bol_ReopenPort(form.MSComm1)) {
      std::fprintf(stderr, "cannot open the simulated port\n");
      return 1;
    }
    auto refill = [&] {
      sim::installLoggers(simulator);
      simulator.update([](sim::Scenario& sc) { sc.internalRecords = 32, sc.eventRecords = 64; });
    };
    if (std::getenv("QX_BENCH_LOG")) {
      refill();
      simulator.clearLog();
      const double t = rt::now();
      form.s_DownLoadDataLoggerIntExtDorn2();
      std::printf("internal download %.3f s\n", rt::now() - t);
      form.s_DownLoadMinMaxLoggerFile();
      for (const auto& r : simulator.requests())
        std::printf("%.4f %s\n", r.time - t, rt::hex(r.frame).c_str());
    }
    // ---- block of the converter's own loggers: a flow record is 28 data
    // bytes (32 a download), an event 10 (64), the min/max values 8 (one
    // record, read with its units block).
    measure("internal data logger", baud, simulator, 2, 28, seconds, [&] {
      refill();
      form.s_DownLoadDataLoggerIntExtDorn2();
    });
    measure("event logger", baud, simulator, 11, 10, seconds, [&] {
      refill();
      form.s_DownLoadEventLoggerFile();
    });
    measure("min/max logger", baud, simulator, 12, 8, seconds, [&] {
      refill();
      form.s_DownLoadMinMaxLoggerFile();
    });
    f_Bol_ClosePort(form.MSComm1);
  }
  if (!boxes.shown().empty()) std::fprintf(stderr, "a download asked or failed\n");

  // ---- the external data-logger module
  moduleDownloads(folder);

  // ---- the QX 784 RAM and EEPROM loggers
  int code = measureQx784(folder, false, 512);
  code |= measureQx784(folder, true, eepromRecords);
  fs::remove_all(folder);
  return code;
}
