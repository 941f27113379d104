// Tests of Teska's window: a stand-in for the report viewer that records the
// arguments it is started with.
#pragma once

#include <string>

#include "platform/testing/recording_program.h"

namespace teska::testing {

inline void makeRecordingViewer(const std::string& path) {
  qxtest::makeRecordingProgram(path);
}

// What the viewer at path recorded, each argument in brackets, once it has
// run (waiting up to `seconds`); empty when it has not run by then.
inline std::string recordedArguments(const std::string& path, double seconds = 10) {
  const auto lines = qxtest::recordedArgumentLines(path, seconds);
  std::string out;
  if (!lines) return out;
  for (size_t start = 0; start < lines->size();) {
    const size_t end = lines->find('\n', start);
    out += "[" + lines->substr(start, end - start) + "]";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace teska::testing
