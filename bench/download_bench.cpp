// Measures the logger downloads as the converter windows run them, against
// the simulator at real line speeds: records per second against the rate the
// line allows for the bytes the download puts on the wire.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "ostrel/link/link_keys.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/module_download.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/module.h"
#include "simulator/simulator.h"

namespace {

namespace fs = std::filesystem;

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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fs::path folder = fs::temp_directory_path() / ("qxbench-" + std::to_string(::getpid()));
  fs::create_directories(folder / "ports");
  rt::setProgramFolder(folder.string());
  rt::setProgramTitle("Ostrel");
  // The settings keys the downloads read: the module's access code, the
  // data logger's folder.
  {
    FILE* f = std::fopen(ostrel::f_Str_SettingsFilePath().c_str(), "wb");
    std::fprintf(f, "%s\r\n6E92\r\n%s\r\nNull Path\r\n", ostrel::kKeyAccessCodeDataLoggerExt,
                 ostrel::kDataLoggerKeys.folder);
    std::fclose(f);
  }

  moduleDownloads(folder);

  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
