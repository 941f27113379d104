#include "ostrel/loggers/append_file.h"

#include "platform/runtime/runtime.h"

namespace ostrel {

namespace {

[[noreturn]] void accessError(const std::string& path) {
  rt::raise(75, "Path/File access error: " + path);
}

}  // namespace

AppendFile::AppendFile(const std::string& path)
    : out_(path, std::ios::binary | std::ios::app), path_(path) {
  if (!out_) accessError(path_);
}

void AppendFile::write(const std::string& bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) accessError(path_);
}

void AppendFile::close() {
  if (!out_.is_open()) return;
  out_.close();
  if (!out_) accessError(path_);
}

void s_AppendLine(const std::string& path, const std::string& line) {
  AppendFile file(path);
  file.write(line + "\r\n");
  file.close();
}

}  // namespace ostrel
