/*
 * File operations over POSIX calls that turn failures into rt::Error. describedFileError pairs
 * each number with the runtime's text. openErrorNumber classifies an open failure by errno and by
 * whether the parent folder exists. writeAll and syncFolder report only through their result and
 * errno, leaving the caller to pick and raise the number.
 */
#include "platform/runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/runtime/text.h"

namespace rt {

namespace {

// The runtime's description of a file error number, and the number itself
// (any number not listed counts as 75).
std::pair<int32_t, const char*> describedFileError(int32_t number) {
  const char* text = "Path/File access error";
  switch (number) {
    case kErrBadFileName:
      text = "Bad file name or number";
      break;
    case kErrFileNotFound:
      text = "File not found";
      break;
    case kErrDeviceIo:
      text = "Device I/O error";
      break;
    case kErrInputPastEnd:
      text = "Input past end of file";
      break;
    case kErrPathNotFound:
      text = "Path not found";
      break;
    default:
      // An unlisted number, say 5, becomes 75 with the default text.
      number = kErrPathFileAccess;
  }
  return {number, text};
}

}  // namespace

void raiseFileError(int32_t number) {
  const auto [n, text] = describedFileError(number);
  // The source is the program title at the moment of raising.
  throw Error(n, programTitle(), text);
}

void raiseFileError(int32_t number, const std::string& path, int err) {
  const auto [n, text] = describedFileError(number);
  // The description is shown as Windows-1252 text; the path and the
  // system's words are UTF-8.
  throw Error(
      n, programTitle(),
      std::string(text) + ": " + utf8ToCp1252(path) + ": " + utf8ToCp1252(std::strerror(err)));
}

int32_t openErrorNumber(int err, const std::string& path) {
  struct stat st;
  // A missing entry gives 53 only when its folder can be looked up, as for "/tmp/x/none.rtf" with
  // /tmp/x present; otherwise the folder itself is missing and it is 76.
  if (err == ENOENT && ::stat(parentFolder(path).c_str(), &st) == 0) return kErrFileNotFound;
  // ENOTDIR means a part of the path is not a folder, also 76.
  if (err == ENOENT || err == ENOTDIR) return kErrPathNotFound;
  return kErrPathFileAccess;
}

void raiseOpenError(int err, const std::string& path) {
  raiseFileError(openErrorNumber(err, path));
}

void raiseNamedOpenError(int err, const std::string& path) {
  raiseFileError(openErrorNumber(err, path), path, err);
}

std::string parentFolder(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "a/b" gives "a", "/a" gives "/", and "a" gives ".".
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is tried again, counting nothing.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write that takes no bytes would repeat forever; setting EIO gives the caller an errno to
    // report.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // errno is saved before close so that fsync's error survives it.
  const int err = errno;
  ::close(fd);
  errno = err;
  return synced;
}

Bytes readFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // raiseOpenError never returns, so fd is valid below.
  if (fd < 0) raiseOpenError(errno, path);
  Bytes content;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      // The descriptor is closed before raising; reading a folder gives 75, and any other read
      // error gives 57.
      raiseFileError(err == EISDIR ? kErrPathFileAccess : kErrDeviceIo);
    }
    content.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

bool entryExists(const std::string& folder, const std::string& name, int attributes) {
  if (trim(name).empty() && attributes == 0) return false;
  if (trim(folder).empty()) return false;
  const std::string path = folder + name;
  // A NUL byte would cut the name short at c_str, so it raises 52 instead.
  if (path.find('\0') != std::string::npos) raiseFileError(kErrBadFileName);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    // Denied access counts as absence, not as an error.
    if (errno == ENOENT || errno == ENOTDIR || errno == EACCES) return false;
    if (errno == ENAMETOOLONG) raiseFileError(kErrBadFileName);
    raiseFileError(kErrPathFileAccess);
  }
  if (S_ISREG(st.st_mode)) return true;
  // A folder counts only with bit 16; other entry types, such as devices, give false.
  return S_ISDIR(st.st_mode) && (attributes & 16) != 0;
}

}  // namespace rt
