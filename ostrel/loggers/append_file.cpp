#include "ostrel/loggers/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/runtime/files.h"

namespace ostrel {

AppendFile::AppendFile(const std::string& path, SyncOnClose sync)
    : path_(path), sync_(sync == SyncOnClose::Yes) {
  // A missing file is made with O_EXCL, so that it is known to be this
  // open's: taking the download back then removes it. One made meanwhile by
  // another (or a link to a missing file) is opened as it is.
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0 && errno == ENOENT) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST)
      fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  }
  if (fd_ < 0) rt::raiseNamedOpenError(errno, path);
  // The size at open is what a download that fails cuts the file back to.
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    ::close(std::exchange(fd_, -1));
    rt::raiseFileError(rt::kErrDeviceIo, path, err);
  }
  size_ = openSize_ = st.st_size;
  wasEmpty_ = size_ == 0;
}

AppendFile::~AppendFile() {
  if (state_ == State::Open) restore();
}

bool AppendFile::appendPiece(int fd) {
  if (rt::writeAll(fd, piece_)) {
    size_ += static_cast<off_t>(piece_.size());
    return true;
  }
  // A piece the disk took only part of is taken back, so that the file ends
  // with whole records; the write's error is the one reported.
  const int err = errno;
  [[maybe_unused]] const bool cut = ::ftruncate(fd, size_) == 0;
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
  state_ = State::Closed;
}

int AppendFile::restore() {
  if (state_ == State::Restored) return 0;
  state_ = State::Restored;
  piece_ = std::string();
  // A file the open made goes again; should its name stay, it is emptied.
  if (created_ && (::unlink(path_.c_str()) == 0 || errno == ENOENT)) {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    return 0;
  }
  // A closed file is opened again for the cut. One no longer than at the
  // open (shortened meanwhile by another) is left as it is: a cut would
  // lengthen it with bytes it never held.
  int fd = fd_ >= 0 ? std::exchange(fd_, -1) : ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  int err = ::fstat(fd, &st) == 0 ? 0 : errno;
  if (err == 0 && st.st_size > openSize_ && ::ftruncate(fd, openSize_) != 0) err = errno;
  ::close(fd);
  return err;
}

AppendFile& DownloadFiles::open(const std::string& path, const std::string& name,
                                SyncOnClose sync) {
  return files_.emplace_back(path, name, sync).file;
}

std::vector<std::string> DownloadFiles::names() const {
  std::vector<std::string> names;
  for (const Entry& e : files_) names.push_back(e.name);
  return names;
}

std::vector<DownloadFiles::TakenBack> DownloadFiles::takeBack() {
  std::vector<TakenBack> taken;
  if (kept_) return taken;
  // The last opened first: a file opened twice (the TXT and CSV files of one
  // name) is cut back by its later open, then by its first, to its size
  // before the download - or removed, when the first open made it.
  taken.resize(files_.size());
  auto t = taken.rbegin();
  for (auto e = files_.rbegin(); e != files_.rend(); ++e, ++t) *t = {e->name, e->file.restore()};
  return taken;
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
