/*
 * Creates the download's temporary file with mkstemp, first in the logger's folder and then in the
 * system's temporary folder. Its name is unlinked at once, and all later appends and positioned
 * reads go through the one descriptor. The destructor closes the descriptor and removes the name
 * only when the early unlink failed. Every failure after creation goes through failed(), which
 * raises the runtime's device I/O error naming the path and the system's reason.
 */
#include "ostrel/loggers/temporary_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "ostrel/state/path_dialogs.h"
#include "platform/runtime/files.h"

namespace ostrel {

namespace {

// The system's folder for temporary files, ending with "/".
std::string systemTemporaryFolder() {
  const char* set = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string folder = set != nullptr && *set != '\0' ? set : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& folder) {
  const std::string name = std::string(kTemporaryFilePrefix) + "XXXXXX";
  const std::string pattern = fileSystemPath(folder, name);
  // mkstemp replaces the XXXXXX in place, so path_ ends up with the made name, while pattern stays
  // for the error text.
  path_ = pattern;
  fd_ = ::mkstemp(path_.data());
  if (fd_ < 0) {
    // errno is saved before the second attempt overwrites it, so the error raised names the logger
    // folder's reason and pattern.
    const int err = errno;
    path_ = systemTemporaryFolder() + name;
    fd_ = ::mkstemp(path_.data());
    // The logger's folder is the one the user knows: its failure is named.
    if (fd_ < 0) rt::raiseNamedOpenError(err, pattern);
  }
  // named_ is true only when the unlink failed; the destructor then removes the name.
  named_ = ::unlink(path_.c_str()) != 0;
}

TemporaryFile::~TemporaryFile() {
  // A moved-from object holds -1 and so closes and removes nothing.
  if (fd_ < 0) return;
  ::close(fd_);
  if (named_) ::unlink(path_.c_str());
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      size_(other.size_),
      named_(other.named_) {}

void TemporaryFile::write(const std::string& bytes) {
  if (!rt::writeAll(fd_, bytes)) failed(errno);
  // Reached only after writeAll succeeded, since failed() does not return, so size_ counts only
  // bytes that reached the file.
  size_ += bytes.size();
}

std::string TemporaryFile::read(size_t offset, size_t size) const {
  std::string bytes(size, '\0');
  for (size_t done = 0; done < size;) {
    const ssize_t n =
        ::pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    // An interrupted read is retried from the same offset.
    if (n < 0 && errno == EINTR) continue;
    // A zero return means end of file before `size` bytes; it is raised as EIO because errno holds
    // no reason then.
    if (n <= 0) failed(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  return bytes;
}

void TemporaryFile::failed(int err) const {
  rt::raiseFileError(rt::kErrDeviceIo, path_, err);
}

}  // namespace ostrel
