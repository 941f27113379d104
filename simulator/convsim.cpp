// convsim: plays a QX converter on a pseudo-terminal for the programs.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/serial/line_speeds.h"
#include "simulator/model_scenario.h"
#include "simulator/module.h"
#include "simulator/simulator.h"
#include "simulator/vrt.h"

namespace {
// Set only by the SIGINT and SIGTERM handler; main polls it every 100 ms. It is a volatile
// sig_atomic_t so the write from the handler is seen by the loop.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) {
  stopRequested = 1;
}

// The speeds it can answer at, for the messages: "110, 300, ... 230400".
std::string speedList() {
  // Joins the bauds of serial::kLineSpeeds in table order. The empty check leaves out the
  // separator before the first entry, which gives "110, 300, ..." for the --baud error message.
  std::string list;
  for (const serial::LineSpeed& s : serial::kLineSpeeds)
    list += (list.empty() ? "" : ", ") + std::to_string(s.baud);
  return list;
}

// Goes to stdout for --help and exit status 0, and to stderr after an unknown option and exit
// status 2.
void usage(FILE* out) {
  std::fputs(
      "usage: convsim [options]\n"
      "Plays a QX flow converter on a pseudo-terminal and links it as\n"
      "<ports folder>/COM<n>, where Ostrel and Teska find it. Runs until\n"
      "interrupted.\n\n"
      "  --ports DIR       folder of the port links (default: ports/ beside convsim)\n"
      "  --com N           COM number of the link (default 7)\n"
      "  --model TEXT      six-character model, e.g. \"QX 784\" (default)\n"
      "  --mdd-model FILE  the model of a definition (tools/mdd/models/*.json):\n"
      "                    its model, firmware, hardware sets, memory and\n"
      "                    working-memory access code; later options change them\n"
      "  --firmware M.NN   firmware version (default 3.06)\n"
      "  --hardware HEX    hardware-set bits, e.g. A000 (default 0)\n"
      "  --hardware3 HEX   32-bit hardware sets of command 10 (default 0)\n"
      "  --memory-code HEX access code of the working-memory commands: the key\n"
      "                    code of access level 5 in the model's MDD file\n"
      "                    (default 3C5A)\n"
      "  --baud N          line speed it answers at (default 38400; the programs\n"
      "                    search 38400, 19200, 9600 and 2400)\n"
      "  --modem           answer the AT probe like a modem\n"
      "  --alpha           a 2 x 16 alphanumeric display whatever the model (the\n"
      "                    alphanumeric models have one anyway: QX 405, QX 406,\n"
      "                    QX 512, QX 513, QX 518, QX 621, QX 622, QX 784, QX 785,\n"
      "                    QX 786, ZQ 621; the others a 128 x 64 graphic display)\n"
      "  --language N      0 English, 1 Italian, 2 French, 3 Spanish\n"
      "  --serial N        serial number 0-65535\n"
      "  --module 2|3      fit an external data-logger module of that generation\n"
      "  --records N       records in each of its loggers (default 0)\n"
      "  --log FILE        when it stops, write every request it received to FILE,\n"
      "                    one a line: seconds since its start, then the frame's\n"
      "                    bytes in hex (address, address, command, length, data,\n"
      "                    checksum)\n"
      "  --help            this text\n",
      out);
}

// The models whose converters have a two-line text display.
bool alphanumericModel(const std::string& model) {
  // main forces the text display for these models after parsing, so --alpha only changes the
  // display of the models not listed here.
  for (const char* m : {"QX 405", "QX 406", "QX 512", "QX 513", "QX 518", "QX 621", "QX 622",
                        "QX 784", "QX 785", "QX 786", "ZQ 621"})
    if (model == m) return true;
  return false;
}

// A module with a few records to download.
sim::ModuleData demoModule(int generation) {
  sim::ModuleData m;
  m.generation = generation;
  // A generation-3 module gets 30 records on channel 0. Their first arguments are 60 apart,
  // starting at 400000000. Their second data byte cycles 0x20 to 0x27 with i % 8.
  if (generation == 3) {
    m.name = "DLX300";
    m.major = 3;
    m.minor = 2;
    m.channelCountCode = 0;
    m.units[0] = "m3";
    m.units[1] = "\"C";
    for (int i = 0; i < 30; ++i)
      m.channels[0].records.push_back(
          sim::gen3Record(400000000 + 60 * i, rt::bytes({0x41, 0x20 + i % 8, 0, 0}), 0, 0x02));
    return m;
  }
  // Any other generation gets 5 fixed-width text records. The day digit and the minute digit
  // follow i, and the flow runs 10.5, 11.5 ... 14.5 m3/h.
  m.recordCount = 5;
  for (int i = 0; i < 5; ++i)
    m.records[i] = sim::gen2Record(std::string("0") + char('1' + i) + "MAR04 14:0" + char('0' + i) +
                                   ":00FLOW  " + std::to_string(10 + i) + ".5 m3/h");
  return m;
}

sim::VrtConverter demoVrt() {
  // Two event lines of date, time and text split by ';', and three setting lines, installed before
  // the simulator starts.
  sim::VrtConverter v;
  v.events = {"05/03/2004 10:00:00;POWER ON", "05/03/2004 12:30:00;EMPTY PIPE"};
  v.configLines = {"FS=100.0 m3/h", "KA=1.0012", "LANG=EN"};
  return v;
}

// The requests received, for a script to read.
void writeLog(const std::string& path, const std::vector<sim::LoggedRequest>& requests,
              double start) {
  // If the file cannot be opened, only a message is printed and convsim still exits 0. Each line
  // holds the request's time minus start with three decimals, then the frame in hex.
  FILE* out = std::fopen(path.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "convsim: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return;
  }
  for (const sim::LoggedRequest& r : requests)
    std::fprintf(out, "%.3f %s\n", r.time - start, rt::hex(r.frame).c_str());
  std::fclose(out);
}

}  // namespace

// Options are applied in order to one Scenario, so a later option overrides an earlier one. Errors
// in the options exit 2, and failures of the simulator exit 1.
int main(int argc, char** argv) {
  sim::Scenario s;
  int module = 0;
  // The default is a ports folder beside the executable, not the working directory.
  std::string ports = rt::joinPath(rt::programFolder(), "ports");
  long com = 7;
  std::string logFile;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Consumes the next argument. A trailing option with no value exits at once with status 2.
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
    } else if (a == "--mdd-model") {
      const std::string path = value();
      try {
        // The whole scenario is replaced by what the loader returns from the definition and the
        // current scenario. Options after this one still change it.
        s = sim::loadModelScenario(path, s);
      } catch (const mdd::DefinitionError& e) {
        std::fprintf(stderr, "convsim: %s\n", e.what());
        return 2;
      }
    } else if (a == "--firmware") {
      std::string v = value();
      int major = 0, minor = 0;
      // Both numbers must be present: "3.06" gives major 3 and minor 6, which the startup line
      // prints back as 3.06 with %02d.
      if (std::sscanf(v.c_str(), "%d.%d", &major, &minor) != 2) {
        std::fprintf(stderr, "convsim: firmware is M.NN\n");
        return 2;
      }
      s.fwMajor = major;
      s.fwMinor = minor;
    } else if (a == "--hardware") {
      // strtoul with base 16 turns text that is not hex into 0 without an error. The same holds
      // for --hardware3 and --memory-code.
      s.hardwareSets = static_cast<uint16_t>(std::strtoul(value().c_str(), nullptr, 16));
    } else if (a == "--hardware3") {
      s.hardwareSets3 = static_cast<uint32_t>(std::strtoul(value().c_str(), nullptr, 16));
    } else if (a == "--memory-code") {
      s.workMemoryCode = static_cast<uint16_t>(std::strtoul(value().c_str(), nullptr, 16));
    } else if (a == "--baud") {
      s.baud = std::strtol(value().c_str(), nullptr, 10);
      // speedConstant returns 0 for a speed the serial layer does not have, so only the listed
      // speeds are accepted.
      if (serial::speedConstant(s.baud) == 0) {
        std::fprintf(stderr, "convsim: --baud takes a speed of the serial layer: %s\n",
                     speedList().c_str());
        return 2;
      }
    } else if (a == "--modem") {
      s.modem = true;
    } else if (a == "--alpha") {
      s.alphanumeric = true;
    } else if (a == "--language") {
      s.setLanguage(std::atoi(value().c_str()));
    } else if (a == "--serial") {
      s.setSerialNumber(std::atoi(value().c_str()));
    } else if (a == "--module") {
      module = static_cast<int>(std::strtol(value().c_str(), nullptr, 10));
      if (module != 2 && module != 3) {
        std::fprintf(stderr, "convsim: --module takes 2 or 3\n");
        return 2;
      }
    } else if (a == "--log") {
      logFile = value();
    } else if (a == "--records") {
      // One count is given to all four record counts at once.
      s.internalRecords = s.eventRecords = s.ramRecords = s.eepromRecords =
          std::atoi(value().c_str());
    } else {
      std::fprintf(stderr, "convsim: unknown option %s\n", a.c_str());
      usage(stderr);
      return 2;
    }
  }
  // This check comes after the loop, so it uses the final model whether that came from --model or
  // from --mdd-model.
  if (alphanumericModel(s.model)) s.alphanumeric = true;
  // strtol gives 0 for text that is not a number, and this check rejects it along with negative
  // numbers.
  if (com < 1) {
    std::fprintf(stderr, "convsim: --com takes a number from 1\n");
    return 2;
  }

  try {
    sim::Simulator simulator(s, ports, com);
    sim::installVrt(simulator, demoVrt());
    if (module) sim::installModule(simulator, demoModule(module));
    simulator.start();
    // The handlers are installed only after start(), so an interrupt during startup still ends the
    // process at once.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Printed and flushed so that a script reading stdout learns the link and the pseudo-terminal
    // paths before requests begin.
    std::printf("convsim: %s firmware %d.%02d, %s display, at %ld bit/s on %s -> %s\n",
                s.model.c_str(), s.fwMajor, s.fwMinor, s.alphanumeric ? "alphanumeric" : "graphic",
                s.baud, simulator.linkPath().c_str(), simulator.slavePath().c_str());
    std::fflush(stdout);
    // Log times count from this moment, after startup.
    const double start = rt::now();
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The simulator is stopped before its request list is read, so no request arrives while the
    // log is written.
    simulator.stop();
    if (!logFile.empty()) writeLog(logFile, simulator.requests(), start);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "convsim: %s\n", e.what());
    return 1;
  }
  return 0;
}
