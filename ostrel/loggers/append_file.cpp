#include "ostrel/loggers/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/runtime/files.h"

namespace ostrel {

AppendFile::AppendFile(const std::string& path, SyncOnClose sync)
    : path_(path),
      fd_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666)),
      sync_(sync == SyncOnClose::Yes) {
  if (fd_ < 0) rt::raiseOpenError(errno, path);
  struct stat st;
  wasEmpty_ = ::fstat(fd_, &st) != 0 || st.st_size == 0;
}

AppendFile::~AppendFile() {
  if (fd_ < 0) return;
  rt::writeAll(fd_, text_);
  ::close(fd_);
}

void AppendFile::write(const std::string& bytes) {
  text_ += bytes;
}

void AppendFile::close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  bool ok = rt::writeAll(fd, text_) && (!sync_ || ::fdatasync(fd) == 0);
  ok = ::close(fd) == 0 && ok;
  text_.clear();
  if (ok && sync_ && wasEmpty_) ok = rt::syncFolder(rt::parentFolder(path_));
  if (!ok) rt::raiseFileError(rt::kErrDeviceIo);
}

void s_AppendLine(const std::string& path, const std::string& line, SyncOnClose sync) {
  AppendFile file(path, sync);
  file.write(line + "\r\n");
  file.close();
}

void s_SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) rt::raiseOpenError(errno, path);
  bool ok = ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || !rt::syncFolder(rt::parentFolder(path))) rt::raiseFileError(rt::kErrDeviceIo);
}

}  // namespace ostrel
