#include "platform/testing/file_writes.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace qxtest {
namespace {

std::mutex guard;
std::atomic<bool> watching{false};
std::string watched;  // the folder, as the system names it
std::vector<FileCall> noted;

double steadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void note(FileCall::Kind kind, int fd, size_t bytes) {
  if (!watching) return;
  const int saved = errno;
  const double time = steadyNow();
  char link[32], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target);
  errno = saved;
  if (n <= 0) return;
  std::string path(target, static_cast<size_t>(n));
  std::lock_guard<std::mutex> lock(guard);
  if (path == watched)
    path = ".";
  else if (path.rfind(watched + "/", 0) == 0)
    path.erase(0, watched.size() + 1);
  else
    return;
  noted.push_back({kind, path, bytes, time});
}

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

FileWrites::FileWrites(const std::filesystem::path& folder) {
  std::lock_guard<std::mutex> lock(guard);
  watched = std::filesystem::canonical(folder).string();
  noted.clear();
  watching = true;
}

FileWrites::~FileWrites() {
  watching = false;
}

std::vector<FileCall> FileWrites::calls() const {
  std::lock_guard<std::mutex> lock(guard);
  return noted;
}

std::vector<std::string> timeline(const std::vector<FileCall>& calls,
                                  std::vector<std::pair<double, std::string>> events) {
  for (const FileCall& c : calls)
    events.emplace_back(c.time, c.kind == FileCall::Kind::Write
                                    ? "write " + c.path + " " + std::to_string(c.bytes)
                                    : "sync " + c.path);
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> texts;
  for (auto& e : events) texts.push_back(std::move(e.second));
  return texts;
}

}  // namespace qxtest

extern "C" {

ssize_t write(int fd, const void* bytes, size_t n) {
  static const auto real = qxtest::next<ssize_t (*)(int, const void*, size_t)>("write");
  const ssize_t written = real(fd, bytes, n);
  if (written >= 0) qxtest::note(qxtest::FileCall::Kind::Write, fd, static_cast<size_t>(written));
  return written;
}

int fsync(int fd) {
  static const auto real = qxtest::next<int (*)(int)>("fsync");
  const int result = real(fd);
  if (result == 0) qxtest::note(qxtest::FileCall::Kind::Sync, fd, 0);
  return result;
}

int fdatasync(int fd) {
  static const auto real = qxtest::next<int (*)(int)>("fdatasync");
  const int result = real(fd);
  if (result == 0) qxtest::note(qxtest::FileCall::Kind::Sync, fd, 0);
  return result;
}

}  // extern "C"
