/*
 * Defines write, fsync, fdatasync, open, ftruncate and mkstemp with C linkage, and each one
 * forwards to the next definition that dlsym(RTLD_NEXT) finds. A FileWrites object drives the
 * shared state in the anonymous namespace: its constructor records the folder's canonical path and
 * turns watching on, its setters arm failures, and its destructor disarms them all. Each wrapper
 * first asks whether the descriptor or path lies in the folder. It then either fails with the
 * armed error, or forwards the call and notes the result under the mutex. timeline merges those
 * notes with a test's own events by moment.
 */
#include "platform/testing/file_writes.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace qxtest {
namespace {

// guard covers watched and noted; the armed errors, room and watching are atomics read without it.
std::mutex guard;
std::atomic<bool> watching{false};
std::string watched;  // the folder, as the system names it
std::vector<FileCall> noted;
std::atomic<int> writeError{0}, openError{0}, cutError{0},
    newFileError{0};              // the failures played, 0 for none
std::atomic<long long> room{-1};  // bytes the disk still takes, -1: no end

double steadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The path of the descriptor's file relative to the folder ("." for the
// folder itself); empty when it lies outside. Leaves errno as it was.
std::string relativePath(int fd) {
  const int saved = errno;
  char link[32], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target);
  errno = saved;
  if (n <= 0) return {};
  std::string path(target, static_cast<size_t>(n));
  std::lock_guard<std::mutex> lock(guard);
  if (path == watched) return ".";
  // The prefix includes the slash, so /tmp/ab is not taken as lying inside /tmp/a; for
  // /tmp/a/sub/f the erase leaves "sub/f".
  if (path.rfind(watched + "/", 0) == 0) return path.erase(0, watched.size() + 1);
  return {};
}

void note(FileCall::Kind kind, int fd, size_t bytes) {
  if (!watching) return;
  // The moment is taken before the path lookup and the lock, keeping it as close to the call's
  // return as possible.
  const double time = steadyNow();
  std::string path = relativePath(fd);
  if (path.empty()) return;
  std::lock_guard<std::mutex> lock(guard);
  noted.push_back({kind, std::move(path), bytes, time});
}

// The error a write to fd fails with, 0 for none.
int writeFailure(int fd) {
  const int err = writeError;
  return watching && err != 0 && !relativePath(fd).empty() ? err : 0;
}

// Whether `path`, as a program opened it, names a file of the folder.
bool inFolder(const char* path) {
  std::string folder = path;
  const size_t slash = folder.rfind('/');
  // Only the containing folder is resolved, since a file being created does not exist yet: "dir/f"
  // gives "dir", "f" gives "." and "/f" gives "/".
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  char resolved[PATH_MAX];
  if (::realpath(folder.c_str(), resolved) == nullptr) return false;
  std::lock_guard<std::mutex> lock(guard);
  const std::string r = resolved;
  return r == watched || r.rfind(watched + "/", 0) == 0;
}

// The error an open of `path` with `flags` is refused with, 0 for none.
int refusal(const char* path, int flags) {
  if (!watching) return 0;
  // O_RDONLY is zero, so an open only for reading never counts as writing.
  const bool writing = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
  if (const int err = openError; err != 0 && writing && inFolder(path)) return err;
  // access runs before the real open, so making is true only when O_CREAT would bring a new file
  // into being.
  const bool making = (flags & O_CREAT) != 0 && ::access(path, F_OK) != 0;
  if (const int err = newFileError; err != 0 && making && inFolder(path)) return err;
  return 0;
}

template <class F>
F next(const char* name) {
  // RTLD_NEXT skips this library, so each wrapper reaches the system's function instead of calling
  // itself.
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

FileWrites::FileWrites(const std::filesystem::path& folder) {
  std::lock_guard<std::mutex> lock(guard);
  // canonical resolves links so the path compares equal to what /proc/self/fd and realpath report;
  // it throws when the folder does not exist.
  watched = std::filesystem::canonical(folder).string();
  noted.clear();
  watching = true;
}

FileWrites::~FileWrites() {
  // Everything is disarmed, so a later FileWrites starts with no failures and unlimited room.
  watching = false;
  writeError = 0;
  openError = 0;
  cutError = 0;
  newFileError = 0;
  room = -1;
}

void FileWrites::failWrites(int err) {
  writeError = err;
}

void FileWrites::fillAfter(size_t bytes) {
  room = static_cast<long long>(bytes);
}

void FileWrites::refuseOpens(int err) {
  openError = err;
}

void FileWrites::failCuts(int err) {
  cutError = err;
}

void FileWrites::refuseNewFiles(int err) {
  newFileError = err;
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
  // The test's events come before the calls in the vector, and the sort is stable, so on equal
  // moments an event is listed ahead of a call.
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> texts;
  for (auto& e : events) texts.push_back(std::move(e.second));
  return texts;
}

}  // namespace qxtest

extern "C" {

ssize_t write(int fd, const void* bytes, size_t n) {
  // The real function is looked up once, on the first call.
  static const auto real = qxtest::next<ssize_t (*)(int, const void*, size_t)>("write");
  // An armed write error takes precedence over the room limit.
  if (const int err = qxtest::writeFailure(fd); err != 0) {
    errno = err;
    return -1;
  }
  // A disk that fills up: the folder's files take what room is left.
  const long long left = qxtest::room;
  const bool filling = left >= 0 && qxtest::watching && !qxtest::relativePath(fd).empty();
  if (filling) {
    if (left == 0) {
      errno = ENOSPC;
      return -1;
    }
    // With 10 bytes of room, a write of 25 is cut to 10, room drops to 0, and the next write fails
    // with ENOSPC.
    n = std::min(n, static_cast<size_t>(left));
  }
  const ssize_t written = real(fd, bytes, n);
  if (filling && written > 0) qxtest::room -= written;
  // The note records the bytes actually written, which may be fewer than asked.
  if (written >= 0) qxtest::note(qxtest::FileCall::Kind::Write, fd, static_cast<size_t>(written));
  return written;
}

int fsync(int fd) {
  static const auto real = qxtest::next<int (*)(int)>("fsync");
  const int result = real(fd);
  // Only syncs that succeeded are noted.
  if (result == 0) qxtest::note(qxtest::FileCall::Kind::Sync, fd, 0);
  return result;
}

int fdatasync(int fd) {
  static const auto real = qxtest::next<int (*)(int)>("fdatasync");
  const int result = real(fd);
  if (result == 0) qxtest::note(qxtest::FileCall::Kind::Sync, fd, 0);
  return result;
}

int open(const char* path, int flags, ...) {
  static const auto real = qxtest::next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  // The caller passes a mode only with O_CREAT or O_TMPFILE; O_TMPFILE is compared whole because
  // it spans more than one flag bit.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (const int err = qxtest::refusal(path, flags); err != 0) {
    errno = err;
    return -1;
  }
  return real(path, flags, mode);
}

int ftruncate(int fd, off_t length) {
  static const auto real = qxtest::next<int (*)(int, off_t)>("ftruncate");
  const int err = qxtest::cutError;
  // Only descriptors of the watched folder's files are failed; all others reach the system.
  if (err != 0 && qxtest::watching && !qxtest::relativePath(fd).empty()) {
    errno = err;
    return -1;
  }
  return real(fd, length);
}

// mkstemp opens its file inside the C library, unseen by open() above.
int mkstemp(char* pattern) {
  static const auto real = qxtest::next<int (*)(char*)>("mkstemp");
  // Checked as a creating open, so refuseOpens and refuseNewFiles both apply; unless a file by the
  // pattern's own name exists, it counts as new.
  if (const int err = qxtest::refusal(pattern, O_CREAT); err != 0) {
    errno = err;
    return -1;
  }
  return real(pattern);
}

}  // extern "C"
