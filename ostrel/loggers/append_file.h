// A logger file opened for appending: created when missing, never truncated,
// written byte for byte (the texts carry their own CR LF line ends), closed
// when it goes out of scope. A file that cannot be opened or written raises
// the run-time error 75 "Path/File access error".
#pragma once

#include <fstream>
#include <string>

namespace ostrel {

class AppendFile {
 public:
  explicit AppendFile(const std::string& path);
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  void write(const std::string& bytes);
  // Flushes and closes; raises when the bytes did not all reach the file.
  void close();

 private:
  std::ofstream out_;
  std::string path_;
};

// Opens the file, appends the line and a CR LF, closes it again.
void s_AppendLine(const std::string& path, const std::string& line);

}  // namespace ostrel
