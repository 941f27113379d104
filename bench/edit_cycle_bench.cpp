// Measures what one accepted change in Teska's edit cycle costs on the line,
// against the simulator at real line speeds: the look before the write (the
// converter identified with four identify requests, and its 255-byte memory
// read to compare with what was read before), the whole image written in
// two frames (120 and 135 bytes), read back in one frame to make sure the
// converter holds it, and the identify request that reads the hardware sets
// again. It prints the cycles per second, the rate the line allows for their
// bytes, the ratio and the CPU time each cycle costs.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/testing/cpu_time.h"
#include "simulator/simulator.h"
#include "teska/link/converter_queries.h"
#include "teska/link/identification.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("qxbench-edit-" + std::to_string(::getpid()));
  fs::create_directories(folder / "ports");
  rt::setProgramFolder(folder.string());
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;

  // Bytes on the line per cycle, request and reply of each exchange (the
  // echo overlaps the request): the look's four identify requests and
  // memory read, the two write frames (9 bytes around the data out, 5 around
  // it back), the read-back, the identify request.
  const int bytesOnLine =
      4 * (5 + 15) + (9 + 260) + (129 + 125) + (144 + 140) + (9 + 260) + (5 + 15);
  for (long baud : {38400L, 19200L}) {
    sim::Scenario s;
    s.baud = baud;
    sim::Simulator simulator(s, (folder / "ports").string(), 7);
    simulator.start();
    serial::SerialControl port;
    port.setCommPort(7);
    port.setSettings(std::to_string(baud) + ",N,8,1");
    port.setPortOpen(true);
    const int16_t code = static_cast<int16_t>(s.workMemoryCode);
    rt::Bytes image = teska::f_Str_ReadWorkMem("Bench", port, 255, code);  // as at the start
    int n = 0;
    const double cpu0 = qxtest::threadCpuSeconds(), t0 = rt::now();
    while (rt::now() - t0 < seconds) {
      teska::s_GetDevice("Bench", port, teska::CommFailure::PassOn);
      if (teska::f_Str_ReadWorkMem("Bench", port, 255, code) != image) {
        std::fprintf(stderr, "the converter's memory is not what was written\n");
        fs::remove_all(folder);
        return 1;
      }
      image[static_cast<size_t>(n % 255)] = static_cast<char>(n);  // a change each time
      image = teska::f_Str_WriteWorkMemVerified("Bench", port, 255, code, image);
      teska::f_Int_HdwSets("Bench", port);
      ++n;
    }
    const double wall = rt::now() - t0, cpu = qxtest::threadCpuSeconds() - cpu0;
    const double rate = n / wall, lineRate = baud / 10.0 / bytesOnLine;
    std::printf(
        "%-18s %6ld bit/s: %8.2f  /s, line limit %8.2f  /s, ratio %5.1f%%, CPU %.3f ms each\n",
        "edit cycle 255 B", baud, rate, lineRate, 100.0 * rate / lineRate, 1000.0 * cpu / n);
    port.setPortOpen(false);
  }
  fs::remove_all(folder);
  return 0;
}
