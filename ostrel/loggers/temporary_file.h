// A file of the program's own for what a download has read but may not
// write to its files yet: made with a name of its own (hidden, beginning
// ".DataLogger_Temp_") in a logger's folder - or, where that folder takes no
// new file (a share that takes only the TXT and CSV files it holds), in the
// system's temporary folder ($TMPDIR, else /tmp) - written at its end, read
// back at any offset. Its name is removed as soon as it is made, so that the
// file lives only while the object holds it open: however the download or the
// program ends, a killed one included, none is left in either folder.
//
// A file that can be made in neither folder raises the runtime's error for
// the failed open in the logger's folder (76 for a missing folder, 75
// otherwise), naming the file by its pattern there
// (".DataLogger_Temp_XXXXXX"); one that cannot be written or read raises 57
// "Device I/O error". The description names the file and the system's
// reason.
#pragma once

#include <cstddef>
#include <string>

namespace ostrel {

// How the names of the temporary files begin.
inline constexpr const char* kTemporaryFilePrefix = ".DataLogger_Temp_";

class TemporaryFile {
 public:
  // In `folder` (ending with "/"), else in the system's temporary folder.
  explicit TemporaryFile(const std::string& folder);
  ~TemporaryFile();
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Appends the bytes. Raises when they did not all reach the file.
  void write(const std::string& bytes);
  // The `size` bytes from `offset`, which write() put there.
  std::string read(size_t offset, size_t size) const;
  // The bytes written so far.
  size_t size() const { return size_; }
  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void failed(int err) const;

  int fd_ = -1;
  std::string path_;
  size_t size_ = 0;
  bool named_ = false;  // the name could not be removed at once: it goes at the end
};

}  // namespace ostrel
