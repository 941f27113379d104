// Measures what the display polls cost the program's thread. First the
// drawing alone: a page drawn whole, a page with one changed cell, an
// unchanged page, the alphanumeric page. Then whole graphic polls against the
// simulator: the interval between polls the line allows, the CPU each poll
// takes, and the drawing's share of the interval (the aim is well under 1 %).
// The blit goes to a sink that does nothing: stretching the picture on the
// screen is the window's cost.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ostrel/display/renderers.h"
#include "ostrel/link/frame_exchange.h"
#include "ostrel/state/program_state.h"
#include "platform/testing/cpu_time.h"
#include "simulator/simulator.h"

namespace {

// CPU milliseconds per call of `draw`, over `seconds` of calls.
double cpuPerCall(double seconds, const std::function<void()>& draw) {
  int n = 0;
  double cpu0 = qxtest::threadCpuSeconds(), t0 = rt::now();
  while (rt::now() - t0 < seconds) {
    draw();
    ++n;
  }
  return 1000.0 * (qxtest::threadCpuSeconds() - cpu0) / n;
}

rt::Bytes withCell(rt::Bytes page, int cell, char code) {
  page[cell - 1] = code;
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  namespace fs = std::filesystem;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  ostrel::s_InitFontTables();
  ostrel::g_strModel = "QX 731";

  ostrel::DisplayTarget window;
  window.blit = [](const auto&, int, int) {};

  sim::Scenario s;
  s.model = "QX 731";
  const rt::Bytes text = sim::displayPage(s);  // top page: tall and inverse characters
  s.page = 4;
  const rt::Bytes graph = sim::displayPage(s);  // bar-graph page
  s.page = 6;
  const rt::Bytes extGraph = sim::displayPage(s);
  const rt::Bytes changed = withCell(text, 90, 'X');
  s.alphanumeric = true;
  s.page = 4;
  const rt::Bytes alpha = sim::displayPage(s);

  std::printf("drawing, CPU per page:\n");
  struct {
    const char* what;
    std::function<void()> draw;
  } draws[] = {
      {"text page, whole",
       [&] {
         window.forgetPage();
         ostrel::showGraphPage(window, text);
       }},
      {"bar-graph page, whole",
       [&] {
         window.forgetPage();
         ostrel::showGraphPage(window, graph);
       }},
      {"extended graph, whole",
       [&] {
         window.forgetPage();
         ostrel::showGraphPage(window, extGraph);
       }},
      {"one changed cell",
       [&, flip = false]() mutable {
         ostrel::showGraphPage(window, (flip = !flip) ? changed : text);
       }},
      {"unchanged page", [&] { ostrel::showGraphPage(window, text); }},
      {"alphanumeric page", [&] { ostrel::showAlfaNumPage(window, alpha); }},
  };
  for (auto& d : draws) std::printf("  %-24s %8.4f ms\n", d.what, cpuPerCall(seconds, d.draw));

  // Whole polls at 38400 bit/s: the converter shows the text page and the
  // same page with one cell changed in turn.
  fs::path folder = fs::temp_directory_path() / ("qxdisplaybench-" + std::to_string(::getpid()));
  fs::create_directories(folder / "ports");
  rt::setProgramFolder(folder.string());
  sim::Scenario line;
  line.baud = 38400;
  sim::Simulator simulator(line, (folder / "ports").string(), 7);
  simulator.setHandler(4, [&, flip = false](const sim::Request&, sim::Scenario&) mutable {
    return std::optional<sim::Reply>(sim::Reply{(flip = !flip) ? changed : text});
  });
  simulator.start();
  ostrel::SerialControl port;
  ostrel::g_lngCommPort = 7;
  ostrel::g_lngBaudRate = 38400;
  if (!ostrel::f_Bol_ReopenPort(port)) {
    std::fprintf(stderr, "cannot open the simulated port\n");
    return 1;
  }
  std::printf("graphic polls at 38400 bit/s:\n");
  for (bool whole : {false, true}) {
    int n = 0, failed = 0;
    double cpu0 = qxtest::threadCpuSeconds(), t0 = rt::now();
    while (rt::now() - t0 < seconds) {
      if (whole) window.forgetPage();
      if (!ostrel::f_Bol_PrintGraphScreen(window, port, 3.06f)) ++failed;
      ++n;
    }
    double interval = 1000.0 * (rt::now() - t0) / n;
    double cpu = 1000.0 * (qxtest::threadCpuSeconds() - cpu0) / n;
    double drawing = cpuPerCall(seconds / 4, [&] {
      if (whole) window.forgetPage();
      ostrel::showGraphPage(window, n++ % 2 ? changed : text);
    });
    std::printf(
        "  %-18s interval %6.2f ms, CPU %6.3f ms a poll (drawing %6.4f ms = %5.3f %% of "
        "the interval)%s\n",
        whole ? "page drawn whole:" : "one cell changed:", interval, cpu, drawing,
        100.0 * drawing / interval, failed ? ", some polls failed" : "");
  }
  ostrel::f_Bol_ClosePort(port);
  simulator.stop();
  fs::remove_all(folder);
  return 0;
}
