// convsim: plays a QX converter on a pseudo-terminal for the programs.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/runtime/runtime.h"
#include "simulator/simulator.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

void usage(FILE* out) {
  std::fputs(
      "usage: convsim [options]\n"
      "Plays a QX flow converter on a pseudo-terminal and links it as\n"
      "<ports folder>/COM<n>, where Ostrel and Teska find it. Runs until\n"
      "interrupted.\n\n"
      "  --ports DIR       folder of the port links (default: ports/ beside convsim)\n"
      "  --com N           COM number of the link (default 7)\n"
      "  --model TEXT      six-character model, e.g. \"QX 784\" (default)\n"
      "  --firmware M.NN   firmware version (default 3.06)\n"
      "  --hardware HEX    hardware-set bits, e.g. A000 (default 0)\n"
      "  --baud N          line speed it answers at: 38400, 19200, 9600, 2400\n"
      "  --modem           answer the AT probe like a modem\n"
      "  --alpha           a 2 x 16 alphanumeric display\n"
      "  --language N      0 English, 1 Italian, 2 French, 3 Spanish\n"
      "  --serial N        serial number 0-65535\n"
      "  --records N       records in each of its loggers (default 0)\n"
      "  --help            this text\n",
      out);
}
}  // namespace

int main(int argc, char** argv) {
  sim::Scenario s;
  std::string ports = rt::joinPath(rt::programFolder(), "ports");
  long com = 7;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "convsim: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else if (a == "--ports") {
      ports = value();
    } else if (a == "--com") {
      com = std::strtol(value().c_str(), nullptr, 10);
    } else if (a == "--model") {
      s.model = value();
    } else if (a == "--firmware") {
      std::string v = value();
      int major = 0, minor = 0;
      if (std::sscanf(v.c_str(), "%d.%d", &major, &minor) != 2) {
        std::fprintf(stderr, "convsim: firmware is M.NN\n");
        return 2;
      }
      s.fwMajor = major;
      s.fwMinor = minor;
    } else if (a == "--hardware") {
      s.hardwareSets = static_cast<uint16_t>(std::strtoul(value().c_str(), nullptr, 16));
    } else if (a == "--baud") {
      s.baud = std::strtol(value().c_str(), nullptr, 10);
    } else if (a == "--modem") {
      s.modem = true;
    } else if (a == "--alpha") {
      s.alphanumeric = true;
    } else if (a == "--language") {
      s.setLanguage(std::atoi(value().c_str()));
    } else if (a == "--serial") {
      s.setSerialNumber(std::atoi(value().c_str()));
    } else if (a == "--records") {
      s.internalRecords = s.eventRecords = s.ramRecords = s.eepromRecords = std::atoi(value().c_str());
    } else {
      std::fprintf(stderr, "convsim: unknown option %s\n", a.c_str());
      usage(stderr);
      return 2;
    }
  }
  if (com < 1) {
    std::fprintf(stderr, "convsim: --com takes a number from 1\n");
    return 2;
  }

  try {
    sim::Simulator simulator(s, ports, com);
    simulator.start();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("convsim: %s firmware %d.%02d at %ld bit/s on %s -> %s\n", s.model.c_str(),
                s.fwMajor, s.fwMinor, s.baud, simulator.linkPath().c_str(),
                simulator.slavePath().c_str());
    std::fflush(stdout);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    simulator.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "convsim: %s\n", e.what());
    return 1;
  }
  return 0;
}
