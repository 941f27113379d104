// Measures converter exchanges against the simulator at real line speeds:
// exchanges per second (for Teska's working-memory transfers, memory bytes per
// second), the rate the line allows for those byte counts, their ratio, and
// the CPU time each exchange costs (the waits must not spin).
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ostrel/link/converter_queries.h"
#include "ostrel/link/frame_exchange.h"
#include "platform/devices/com_ports.h"
#include "platform/testing/cpu_time.h"
#include "simulator/simulator.h"
#include "teska/link/converter_queries.h"

namespace {

// Runs `exchange` for `seconds` and prints one line; bytesOnLine is what one
// exchange puts on the wire (request, echo overlapping it, reply). With a
// payload the rates count its bytes per second instead of exchanges.
void measure(const char* what, long baud, int bytesOnLine, double seconds,
             const std::function<void()>& exchange, int payload = 0) {
  int n = 0;
  double cpu0 = qxtest::threadCpuSeconds(), t0 = rt::now();
  while (rt::now() - t0 < seconds) {
    exchange();
    ++n;
  }
  double wall = rt::now() - t0, cpu = qxtest::threadCpuSeconds() - cpu0;
  double perExchange = payload > 0 ? payload : 1;
  const char* unit = payload > 0 ? "B/s" : " /s";
  double rate = n * perExchange / wall;
  double lineRate = baud / 10.0 / bytesOnLine * perExchange;
  std::printf("%-18s %6ld bit/s: %8.1f %s, line limit %8.1f %s, ratio %5.1f%%, CPU %.3f ms each\n",
              what, baud, rate, unit, lineRate, unit, 100.0 * rate / lineRate, 1000.0 * cpu / n);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("qxbench-" + std::to_string(::getpid()));
  fs::create_directories(folder / "ports");
  rt::setProgramFolder(folder.string());
  double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;

  for (long baud : {38400L, 9600L}) {
    sim::Scenario s;
    s.baud = baud;
    sim::Simulator simulator(s, (folder / "ports").string(), 7);
    simulator.start();
    ostrel::SerialControl port;
    ostrel::g_lngCommPort = 7;
    ostrel::g_lngBaudRate = static_cast<int32_t>(baud);
    if (!ostrel::f_Bol_ReopenPort(port)) {
      std::fprintf(stderr, "cannot open the simulated port\n");
      return 1;
    }
    const rt::Bytes identify = ostrel::requestHeader(0, 0);
    // identify: 5 request bytes out (echoed), 15 reply bytes back
    measure("identify", baud, 5 + 15, seconds,
            [&] { ostrel::f_Str_Send(port, identify, 0, ostrel::kRequestTimeout); });
    // display poll: 7 request bytes out (echoed), 133 reply bytes back
    measure("display poll", baud, 7 + 133, seconds,
            [&] { ostrel::f_Str_StringDisplay(port, 0, 3.06f); });
    // Teska's whole working memory in one read: 9 request bytes out, 255 + 5 back.
    const int16_t code = static_cast<int16_t>(s.workMemoryCode);
    measure(
        "work-memory read", baud, 9 + 260, seconds,
        [&] { teska::f_Str_ReadWorkMem("Bench", port, 255, code); }, 255);
    // A 255-byte write goes in two frames, 120 and 135 bytes, each sent with
    // 9 bytes around it and sent back with 5.
    const rt::Bytes image(255, '\x5A');
    measure(
        "work-memory write", baud, (129 + 125) + (144 + 140), seconds,
        [&] { teska::f_Str_WriteWorkMem("Bench", port, 255, code, image); }, 255);
    ostrel::f_Bol_ClosePort(port);
  }
  fs::remove_all(folder);
  return 0;
}
