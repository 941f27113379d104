#include "ostrel/loggers/append_file.h"

#include <cerrno>

#include "platform/runtime/files.h"

namespace ostrel {

AppendFile::AppendFile(const std::string& path) : file_(std::fopen(path.c_str(), "ab")) {
  if (!file_) rt::raiseOpenError(errno, path);
}

AppendFile::~AppendFile() {
  if (file_) std::fclose(file_);
}

void AppendFile::write(const std::string& bytes) {
  if (!file_ || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    rt::raiseFileError(rt::kErrDeviceIo);
}

void AppendFile::close() {
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) rt::raiseFileError(rt::kErrDeviceIo);
}

void s_AppendLine(const std::string& path, const std::string& line) {
  AppendFile file(path);
  file.write(line + "\r\n");
  file.close();
}

}  // namespace ostrel
