// Measures the converter windows as Ostrel runs them: the real window,
// offscreen, mirroring the simulated converter at 38400 bit/s for a number of
// seconds - the graphic-display window with a QX 857, then the
// alphanumeric-display window with a QX 621 (neither has loggers to check, so
// every request is a display poll). For each it prints the display polls per
// second against the rate the line allows and the program's CPU time as a
// share of one core, first while the page does not change, then while a key
// changes it every 0.1 s.
//
// The simulator runs in a child process, so that the CPU figures are the
// window's process alone; the child counts the display requests it answers
// and tells the count when asked through a pipe.
//
//   mirror_bench [seconds]   (default 5 a phase)
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/ostrel_program_folder.h"
#include "ostrel/link/link_keys.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/state/model_rules.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/converter_keys.h"
#include "ostrel/windows/graphic_window.h"
#include "simulator/simulator.h"

namespace {

namespace fs = std::filesystem;

constexpr long kCom = 7;
constexpr double kBaud = 38400;
// A display poll on the line: the request's 7 bytes come back as the echo,
// then the 133 bytes of the reply (4 header bytes, the 128 cells, the
// checksum); 10 bit times a byte.
constexpr double kPollLineSeconds = (7 + 133) * 10 / kBaud;

double processCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The simulated converter in a child process until the pipe closes; each
// byte it reads is a request for the count of display requests so far.
class Converter {
 public:
  Converter(const std::string& ports, const std::string& model, bool alphanumeric) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) std::exit(1);
    child_ = ::fork();
    if (child_ == 0) {
      ::close(down[1]);
      ::close(up[0]);
      sim::Scenario s;
      s.model = model;
      s.alphanumeric = alphanumeric;
      s.baud = static_cast<long>(kBaud);
      sim::Simulator simulator(s, ports, kCom);
      simulator.start();
      char c;
      while (::read(down[0], &c, 1) == 1) {
        const std::string count = std::to_string(simulator.count(4)) + "\n";
        if (::write(up[1], count.data(), count.size()) < 0) break;
      }
      simulator.stop();
      std::_Exit(0);
    }
    ::close(down[0]);
    ::close(up[1]);
    toChild_ = down[1];
    fromChild_ = up[0];
    const fs::path link = fs::path(ports) / ("COM" + std::to_string(kCom));
    for (int i = 0; i < 50 && !fs::is_symlink(link); ++i) ::usleep(20000);
  }
  ~Converter() {
    ::close(toChild_);
    ::waitpid(child_, nullptr, 0);
    ::close(fromChild_);
  }
  long displayRequests() {
    if (::write(toChild_, "c", 1) != 1) return -1;
    char line[32] = {};
    size_t n = 0;
    while (n + 1 < sizeof line && ::read(fromChild_, line + n, 1) == 1 && line[n] != '\n') ++n;
    return std::atol(line);
  }

 private:
  pid_t child_ = -1;
  int toChild_ = -1, fromChild_ = -1;
};

// Runs the window from its load, as the start-up window hands over to it,
// and prints the figures of its two phases; `mirroring` tells when its
// first page is on screen.
template <class Window>
int measure(const char* title, const std::string& ports, const std::string& model,
            bool alphanumeric, float version, double seconds,
            const std::function<bool(Window&)>& mirroring) {
  using namespace ostrel;
  Converter converter(ports, model, alphanumeric);
  // What the start-up window leaves: the converter found and identified.
  g_lngCommPort = kCom;
  g_lngBaudRate = static_cast<int32_t>(kBaud);
  s_SetLinkDefaults();
  g_strModel = model;
  g_sngVersion = version;
  s_SetFrameAddrByModel(g_intFrameAddr2);
  s_LoadLanguage(0);

  ui::Form other(alphanumeric ? "Form2" : "Form3");
  Window form(&other);
  struct Phase {
    const char* what;
    bool keys;
    long requests0 = 0;
    double t0 = 0, cpu0 = 0;
  } phases[] = {{"page unchanged", false}, {"a key every 0.1 s", true}};
  int phase = -1;
  QTimer keys, clock;
  QObject::connect(&keys, &QTimer::timeout, [&] { form.v_Int_KeyCode = kKeyDown; });
  auto begin = [&](Phase& p) {
    p.requests0 = converter.displayRequests();
    p.t0 = rt::now();
    p.cpu0 = processCpuSeconds();
    if (p.keys) keys.start(100);
  };
  auto report = [&](Phase& p) {
    const double elapsed = rt::now() - p.t0;
    const double cpu = processCpuSeconds() - p.cpu0;
    const long polls = converter.displayRequests() - p.requests0;
    const double rate = polls / elapsed, lineRate = 1 / kPollLineSeconds;
    std::printf(
        "  %-18s %6.2f polls/s, %5.1f %% of the line-limited %5.2f/s; CPU %5.2f %% of a core\n",
        p.what, rate, 100 * rate / lineRate, lineRate, 100 * cpu / elapsed);
    keys.stop();
  };
  QObject::connect(&clock, &QTimer::timeout, [&] {
    if (phase < 0) {
      if (!mirroring(form)) return;
      phase = 0;
      begin(phases[0]);
      clock.start(static_cast<int>(seconds * 1000));
      return;
    }
    report(phases[phase]);
    if (++phase < 2) {
      begin(phases[phase]);
      return;
    }
    clock.stop();
    form.widget()->close();  // ends the program, as the close box does
  });
  clock.start(50);
  std::printf("%s mirroring %s at %.0f bit/s, %.0f s a phase:\n", title, model.c_str(), kBaud,
              seconds);
  std::fflush(stdout);
  return ui::run(form);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  useOffscreenUnlessSet();
  QApplication app(argc, argv);
  const OstrelProgramFolder program("qxmirrorbench-");
  const fs::path& folder = program.path();
  const std::string ports = (folder / "ports").string();

  using namespace ostrel;
  int code =
      measure<Form2>("graphic-display window", ports, "QX 857", false, 3.06f, seconds,
                     [](Form2& form) { return form.visible() && !form.v_Str_PrevPage.empty(); });
  // The alphanumeric window draws at every poll; it mirrors once it says
  // "Connected".
  code |= measure<Form3>("alphanumeric-display window", ports, "QX 621", true, 3.06f, seconds,
                         [](Form3& form) {
                           return form.visible() && form.StatusBar1.panelCount() == 5 &&
                                  form.StatusBar1.panel(1).text() == g_strLabels[31];
                         });
  fs::remove_all(folder);
  return code;
}
