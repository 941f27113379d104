// Tests: a fresh folder that stands for the program folder, with helpers to
// write and read whole files as bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ostrel/state/program_state.h"
#include "platform/runtime/runtime.h"

namespace ostrel::testing {

class TestFolder {
 public:
  TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel_state_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    rt::setProgramFolder(path_);
    g_strSettingsFile = "Ostrel_Settings.txt";
  }
  ~TestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string settings() const { return path_ + "/Ostrel_Settings.txt"; }
  std::string temp() const { return path_ + "/Ostrel_Settings_Temp.txt"; }

 private:
  std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool exists(const std::string& path) {
  return std::filesystem::exists(path);
}

}  // namespace ostrel::testing
