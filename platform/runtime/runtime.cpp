#include "platform/runtime/runtime.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

Bytes bytes(std::initializer_list<int> values) {
  Bytes out;
  out.reserve(values.size());
  for (int v : values) out.push_back(static_cast<char>(v & 0xFF));
  return out;
}

std::string hex(const Bytes& b) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(b[i]));
    if (i) out.push_back(' ');
    out += buf;
  }
  return out;
}

Error::Error(int32_t n, std::string src, std::string desc)
    : std::runtime_error(desc), number(n), source(std::move(src)), description(std::move(desc)) {}

namespace {
std::string& titleStore() {
  static std::string title = "Ostrel";
  return title;
}
}  // namespace

const std::string& programTitle() {
  return titleStore();
}
void setProgramTitle(std::string title) {
  titleStore() = std::move(title);
}

void raise(int32_t number, std::string description) {
  throw Error(number, programTitle(), std::move(description));
}

std::string errorLines(const Error& e) {
  return "Error Source: " + e.source + "\r\nError Number: " + std::to_string(e.number) +
         "\r\nError Description: " + e.description;
}

std::string errorBoxText(const std::string& place, const Error& e, const std::string& prefix) {
  std::string text;
  if (!prefix.empty()) text += prefix + "\r\n\r\n";
  text += place + "\r\n\r\n" + errorLines(e);
  return text;
}

// ---- ending ---------------------------------------------------------------
namespace {
std::map<int, std::function<void()>>& hooks() {
  static std::map<int, std::function<void()>> h;
  return h;
}
int nextHookId = 1;
}  // namespace

int addEndHook(std::function<void()> hook) {
  int id = nextHookId++;
  hooks()[id] = std::move(hook);
  return id;
}
void removeEndHook(int id) {
  hooks().erase(id);
}

void endProgram(int code) {
  // Run each hook once, newest first; a hook may remove others.
  auto pending = std::move(hooks());
  hooks().clear();
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    try {
      it->second();
    } catch (...) {
    }
  }
  throw ProgramEnded{code};
}

// ---- folder ---------------------------------------------------------------
namespace {
std::string exeFolder() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}
std::string& folderStore() {
  static std::string folder = exeFolder();
  return folder;
}
}  // namespace

const std::string& programFolder() {
  return folderStore();
}
std::string executableFolder() {
  return exeFolder();
}
void setProgramFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folderStore() = std::move(folder);
}
std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// ---- clock ----------------------------------------------------------------
namespace {
std::function<double()>& clockStore() {
  static std::function<double()> c;
  return c;
}
}  // namespace

double now() {
  if (clockStore()) return clockStore()();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
void setClock(std::function<double()> clock) {
  clockStore() = std::move(clock);
}

// ---- events ---------------------------------------------------------------
namespace {
std::exception_ptr parked;
std::vector<QEventLoop*> loops;  // the local loops running, innermost last

std::string describe(const std::exception_ptr& e, std::optional<Error>& error) {
  try {
    std::rethrow_exception(e);
  } catch (const Error& x) {
    error = x;
    return x.description;
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "Unknown exception";
  }
}
}  // namespace

HandlerFailure::HandlerFailure(std::exception_ptr inner)
    : inner_(std::move(inner)), description_(describe(inner_, error_)) {}

void parkHandlerException(std::exception_ptr e) {
  if (parked || !e) return;
  try {
    std::rethrow_exception(e);
  } catch (const ProgramEnded&) {
    parked = std::move(e);
  } catch (const HandlerFailure&) {
    parked = std::move(e);
  } catch (...) {
    parked = std::make_exception_ptr(HandlerFailure(std::move(e)));
  }
  for (QEventLoop* loop : loops) loop->quit();
}

bool hasParkedException() {
  return static_cast<bool>(parked);
}

void rethrowParked() {
  if (!parked) return;
  std::exception_ptr e = std::move(parked);
  parked = nullptr;
  std::rethrow_exception(e);
}

void execLocalLoop(QEventLoop& loop) {
  if (parked) return;
  loops.push_back(&loop);
  struct Leave {
    ~Leave() { loops.pop_back(); }
  } leave;
  loop.exec();
}

void doEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  rethrowParked();
}

namespace {
// A wait's time for the event queue's timers: whole milliseconds, rounded up
// so that the wait never ends before its time (a time that is a whole number
// of milliseconds already stays as it is).
int wholeMilliseconds(double seconds) {
  return static_cast<int>(std::ceil(std::max(seconds, 0.0) * 1000.0 - 1e-6));
}
}  // namespace

bool waitUntil(double seconds, const std::function<bool()>& done) {
  rethrowParked();
  auto finished = [&] { return done && done(); };
  if (seconds < 0) seconds = 0;
  if (!QCoreApplication::instance()) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return finished();
  }
  // One turn of the event queue at a time until the timer runs out or the
  // condition holds: each turn blocks until something happens, and a turn
  // that ends the wait costs nothing more. Quitting a local loop instead, or
  // a single-shot timer per wait, would post wake-ups to the queue for every
  // wait (the quit's interrupt, the timer object's deferred deletion).
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  timer.start(wholeMilliseconds(seconds));
  while (timer.isActive() && !finished() && !parked)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  rethrowParked();
  return finished();
}

void waitForEvents(double seconds, const std::function<void(QEventLoop&)>& arm) {
  if (!arm || !QCoreApplication::instance()) {
    waitUntil(seconds, {});
    return;
  }
  rethrowParked();
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(wholeMilliseconds(seconds));
  arm(loop);
  execLocalLoop(loop);
  rethrowParked();
}

}  // namespace rt
