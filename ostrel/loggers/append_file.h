// A logger file opened for appending: created when missing, never truncated,
// written byte for byte (the texts carry their own CR LF line ends), closed
// when it goes out of scope, whatever way the download ends. Every logger
// download writes its files through it. A file that cannot be opened raises
// the runtime's error for the failed open (53, 76 for a missing folder, 75
// otherwise, as a folder in the file's place); one that cannot be written or
// closed raises 57 "Device I/O error".
#pragma once

#include <cstdio>
#include <string>

namespace ostrel {

class AppendFile {
 public:
  explicit AppendFile(const std::string& path);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  void write(const std::string& bytes);
  // Flushes and closes; raises when the bytes did not all reach the file.
  void close();

 private:
  std::FILE* file_;
};

// Opens the file, appends the text and a CR LF, closes it again.
void s_AppendLine(const std::string& path, const std::string& line);

}  // namespace ostrel
