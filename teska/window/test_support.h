// Tests of Teska's window: a stand-in for the report viewer that records the
// arguments it is started with.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/testing/files.h"

namespace teska::testing {

// A script at path that writes each of its arguments, in brackets, to the
// file path + ".out".
inline void makeRecordingViewer(const std::string& path) {
  qxtest::writeFile(path,
                    "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.out\"\n");
  ::chmod(path.c_str(), 0755);
}

// What the viewer at path recorded, once it has run (waiting up to
// `seconds`); empty when it has not run by then.
inline std::string recordedArguments(const std::string& path, double seconds = 10) {
  const std::string out = path + ".out";
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the script's write completes
  return qxtest::readFile(out);
}

}  // namespace teska::testing
