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
  if (fd_ < 0) rt::raiseNamedOpenError(errno, path);
  struct stat st;
  if (::fstat(fd_, &st) == 0) size_ = st.st_size;
  wasEmpty_ = size_ <= 0;
}

AppendFile::~AppendFile() {
  if (fd_ < 0) return;
  if (writeError_ == 0) appendPiece(fd_);
  ::close(fd_);
}

bool AppendFile::appendPiece(int fd) {
  if (rt::writeAll(fd, piece_)) {
    if (size_ >= 0) size_ += static_cast<off_t>(piece_.size());
    return true;
  }
  // A piece the disk took only part of is taken back, so that the file ends
  // with whole records; the write's error is the one reported.
  const int err = errno;
  [[maybe_unused]] const bool cut = size_ >= 0 && ::ftruncate(fd, size_) == 0;
  errno = err;
  return false;
}

void AppendFile::write(const std::string& records) {
  if (fd_ < 0) return;
  if (!piece_.empty() && piece_.size() + records.size() > kAppendPieceBytes) writePiece();
  piece_ += records;
  if (piece_.size() >= kAppendPieceBytes) writePiece();
}

void AppendFile::writePiece() {
  if (writeError_ == 0 && !appendPiece(fd_)) writeError_ = errno;
  piece_.clear();
  if (writeError_ != 0) rt::raiseFileError(rt::kErrDeviceIo, path_, writeError_);
}

void AppendFile::close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  int err = writeError_;
  if (err == 0 && !appendPiece(fd)) err = errno;
  if (err == 0 && sync_ && ::fdatasync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  piece_ = std::string();
  if (err == 0 && sync_ && wasEmpty_ && !rt::syncFolder(rt::parentFolder(path_))) err = errno;
  if (err != 0) rt::raiseFileError(rt::kErrDeviceIo, path_, err);
}

void s_AppendLine(const std::string& path, const std::string& line, SyncOnClose sync) {
  AppendFile file(path, sync);
  file.write(line + "\r\n");
  file.close();
}

void s_SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) rt::raiseNamedOpenError(errno, path);
  int err = ::fdatasync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && !rt::syncFolder(rt::parentFolder(path))) err = errno;
  if (err != 0) rt::raiseFileError(rt::kErrDeviceIo, path, err);
}

}  // namespace ostrel
