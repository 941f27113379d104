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
// Last, the peak memory of a small and a large download of each kind whose
// records have no bound but the logger's (module generations 2 and 3, the
// QX 784 EEPROM), each in a process of its own.
//
//   download_bench [seconds per converter logger] [QX 784 EEPROM records]
//                  [records of the large downloads]
//   (defaults 2, 2000 and 12000)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // The reading's record requests: the last record asked again for the
    // count, once the files are written, is no part of it.
    std::vector<double> times;
    int lastIndex = -1;
    for (const sim::LoggedRequest& r : simulator.requests()) {
      bytes += lineBytes(r.frame, recordCommand, recordData);
      const int index = static_cast<int>(rt::byteAt(r.frame, 5));
      if (static_cast<int>(rt::byteAt(r.frame, 3)) == recordCommand && r.frame.size() == 6 &&
          index != 0xAA && index > lastIndex) {
        times.push_back(r.time);
        lastIndex = index;
      }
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

// A module of the generation holding `records` records (generation 3: in
// its channel 0 of 4).
sim::ModuleData benchModule(int generation, int records) {
  sim::ModuleData m;
  m.generation = generation;
  m.channelCountCode = 0;
  m.recordCount = static_cast<uint16_t>(records);
  for (int i = 0; i < records; ++i) {
    if (generation == 2)
      m.records[i] = sim::gen2Record("01MAR04 14:00:00FLOW  12.5 m3/h");
    else
      m.channels[0].records.push_back(
          sim::gen3Record(400000000 + i, rt::bytes({0x41, 0x48, 0, 0}), 0, 0x02));
  }
  return m;
}

// The graphic-display window with its port open on the module at `baud`,
// both files wanted in the data logger's folder, which holds them.
void withModuleWindow(const fs::path& folder, long baud,
                      const std::function<void(ostrel::Form2&)>& body) {
  // The data logger's folder holds its TXT file: no folder question.
  ostrel::s_ModifyDataOnFile("Update", ostrel::f_Str_SettingsFilePath(),
                             ostrel::kDataLoggerKeys.folder, folder.string() + "/");
  std::fclose(std::fopen((folder / "Data_Logger.txt").c_str(), "ab"));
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
  body(window);
}

void downloadModule(ostrel::Form2& window, int generation) {
  if (generation == 2)
    ostrel::s_DownLoadDataLoggerExtDorn2(window);
  else
    ostrel::s_DownLoadDataLoggerExtDorn3(window);
}

void moduleDownloads(const fs::path& folder) {
  dlg::ScopedScriptedDialogs dialogs;
  const int records = kModuleRecords;
  for (long baud : {38400L, 9600L}) {
    for (int generation : {2, 3}) {
      sim::Scenario s;
      s.model = "QX 741";
      s.baud = baud;
      sim::Simulator simulator(s, (folder / "ports").string(), kCom);
      simulator.start();
      sim::installModule(simulator, benchModule(generation, records));
      withModuleWindow(folder, baud, [&](ostrel::Form2& window) {
        const int blocks = (records + 23) / 24;
        const double bytes = generation == 2 ? 6 * 80 + 20 + records * 80.0 + 75
                                             : 48 + 74 + 4 * 85 + blocks * (255 + 250) + 255;
        report(generation == 2 ? "module gen. 2 records" : "module gen. 3 records", baud, records,
               bytes, [&] { downloadModule(window, generation); });
      });
    }
  }
}

// ---- QX 784 RAM and EEPROM downloads --------------------------------------------------
// A record on the line: the request's 7 bytes come back as the echo, then
// the 43 bytes of the reply; 10 bit times a byte.
constexpr long kQx784Baud = 38400;

sim::Scenario qx784Scenario(bool eeprom, int records, long baud) {
  sim::Scenario s;
  s.model = "QX 784";
  s.fwMinor = 20;
  s.alphanumeric = true;
  s.baud = baud;
  s.ramRecords = eeprom ? 0 : records;
  s.eepromRecords = eeprom ? records : 0;
  return s;
}

// Runs the alphanumeric-display window on the simulated QX 784 at `baud`
// and its RAM or EEPROM download, from the button's click (`atClick` runs
// just before it) to the end of the run; prints the rate.
int runQx784Download(const fs::path& folder, bool eeprom, int records, long baud,
                     const std::function<void()>& atClick = {}) {
  using namespace ostrel;
  const sim::Scenario s = qx784Scenario(eeprom, records, baud);
  // What the start-up window leaves: the converter found and identified.
  g_lngCommPort = kCom;
  g_lngBaudRate = static_cast<int32_t>(baud);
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
      if (atClick) atClick();
      t0 = rt::now();
      static_cast<QPushButton*>(button.widget())->click();
      return;
    }
    if (request) return;
    const double elapsed = rt::now() - t0;
    const double rate = records / elapsed, lineRate = baud / 10.0 / (7 + 43);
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

int measureQx784(const fs::path& folder, bool eeprom, int records) {
  sim::Simulator simulator(qx784Scenario(eeprom, records, kQx784Baud), (folder / "ports").string(),
                           kCom);
  simulator.start();
  return runQx784Download(folder, eeprom, records, kQx784Baud);
}

// ---- peak memory ------------------------------------------------------------------------
// Each download runs in a process of its own (this program again, with
// --peak), against the simulator in a further process, so that neither the
// other downloads nor the simulator's request log count: the line gives the
// rise of the process's peak resident memory over what it held when the
// download began, for a small and a large download of each kind that has no
// bound on its records but the logger's.
constexpr long kPeakBaud = 230400;

// A field of /proc/self/status in kB.
long statusKb(const char* field) {
  FILE* in = std::fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  while (in && std::fgets(line, sizeof line, in))
    if (std::strncmp(line, field, std::strlen(field)) == 0)
      kb = std::atol(line + std::strlen(field));
  if (in) std::fclose(in);
  return kb;
}

// Resets the peak to what the process holds now; returns that.
long peakFromNow() {
  if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", clear);
    std::fclose(clear);
  }
  return statusKb("VmRSS:");
}

// The --peak process: one download of `kind` (gen2, gen3, eeprom) of
// `records`; prints "peak <kB>".
int peakRun(int argc, char** argv, const std::string& kind, int records) {
  const OstrelProgramFolder program("qxbench-peak-");
  const fs::path& folder = program.path();
  const bool eeprom = kind == "eeprom";
  sim::Scenario s = eeprom ? qx784Scenario(true, records, kPeakBaud) : sim::Scenario{};
  if (!eeprom) {
    s.model = "QX 741";
    s.baud = kPeakBaud;
  }
  const pid_t simulatorPid = ::fork();
  if (simulatorPid == 0) {
    sim::Simulator simulator(s, (folder / "ports").string(), kCom);
    if (!eeprom) sim::installModule(simulator, benchModule(kind == "gen2" ? 2 : 3, records));
    simulator.start();
    for (;;) ::pause();  // until the download's process ends it
  }
  for (int i = 0; i < 500 && fs::is_empty(folder / "ports"); ++i) ::usleep(10000);
  useOffscreenUnlessSet();
  QApplication app(argc, argv);
  dlg::ScopedScriptedDialogs boxes;
  ostrel::s_LoadLanguage(0);
  long base = 0;
  if (eeprom) {
    runQx784Download(folder, true, records, kPeakBaud, [&] { base = peakFromNow(); });
  } else {
    ostrel::g_strModel = "QX 741";
    withModuleWindow(folder, kPeakBaud, [&](ostrel::Form2& window) {
      base = peakFromNow();
      downloadModule(window, kind == "gen2" ? 2 : 3);
    });
  }
  const long peak = statusKb("VmHWM:");
  ::kill(simulatorPid, SIGTERM);
  ::waitpid(simulatorPid, nullptr, 0);
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (!boxes.shown().empty()) std::fprintf(stderr, "the download asked or failed\n");
  std::printf("peak %ld\n", peak - base);
  return 0;
}

// Runs `peakRun` in a process of its own; the rise in kB, -1 on failure.
long peakOf(const std::string& kind, int records) {
  QProcess child;
  child.setProcessChannelMode(QProcess::SeparateChannels);
  child.setStandardErrorFile(QProcess::nullDevice());
  child.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
              {"--peak", QString::fromStdString(kind), QString::number(records)});
  if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) return -1;
  long kb = -1;
  for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
    if (line.startsWith("peak ")) kb = line.mid(5).trimmed().toLong();
  return kb;
}

void peakMemory(int small, int large) {
  const struct {
    const char* kind;
    const char* what;
  } kinds[] = {{"gen2", "module gen. 2"}, {"gen3", "module gen. 3"}, {"eeprom", "QX 784 EEPROM"}};
  for (const auto& k : kinds) {
    const long a = peakOf(k.kind, small), b = peakOf(k.kind, large);
    std::printf(
        "peak memory %-14s %5d records: %7.2f MB, %5d records: %7.2f MB, difference %5.2f MB "
        "(%s 1 MB)\n",
        k.what, small, a / 1024.0, large, b / 1024.0, (b - a) / 1024.0,
        a >= 0 && b >= 0 && b - a <= 1024 ? "within" : "NOT within");
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--peak")
    return peakRun(1, argv, argv[2], std::atoi(argv[3]));
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const int eepromRecords = argc > 2 ? std::atoi(argv[2]) : 2000;
  const int largeRecords = argc > 3 ? std::atoi(argv[3]) : 12000;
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

  // ---- peak memory of a small and a large download
  peakMemory(200, largeRecords);
  return code;
}
