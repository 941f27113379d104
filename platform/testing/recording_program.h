// Tests of the programs that start another program (a file viewer): a
// stand-in script that records the arguments it was started with.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/testing/files.h"

namespace qxtest {

// Writes at path a script that writes its arguments, one a line, into the
// file path + ".args" (complete when it appears).
inline void makeRecordingProgram(const std::string& path) {
  writeFile(path,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
            "mv \"$0.tmp\" \"$0.args\"\n");
  ::chmod(path.c_str(), 0755);
}

// The lines the program at path recorded, once it has run (waiting up to
// `seconds` while the event queue is served); nothing when it has not run.
inline std::optional<std::string> recordedArgumentLines(const std::string& path, double seconds) {
  const std::string args = path + ".args";
  for (const double end = rt::now() + seconds; !exists(args) && rt::now() < end;)
    rt::waitForEvents(0.02);
  if (!exists(args)) return std::nullopt;
  return readFile(args);
}

}  // namespace qxtest
