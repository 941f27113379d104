// Tests: a fresh folder that stands for the program folder, with helpers to
// write and read whole files as bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ostrel/state/program_state.h"
#include "platform/runtime/runtime.h"
#include "platform/testing/files.h"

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

using qxtest::exists;
using qxtest::readFile;
using qxtest::writeFile;

}  // namespace ostrel::testing
