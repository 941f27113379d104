// The temporary file of a download: its bytes read back at any offset, its
// name hidden in the folder given, gone with the object, and what a folder
// that refuses it or a full disk make of it.
#include "ostrel/loggers/temporary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/testing/file_writes.h"
#include "platform/testing/files.h"
#include "simulator/sim_fixture.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

class TemporaryFiles : public sim::SimFixture {
 protected:
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Bytes written in pieces of any size come back from any offset, while the
// object holds the file (moved from one object to another included); its
// hidden name is gone from the folder from the start, so that a program
// killed half-way leaves no file behind.
TEST_F(TemporaryFiles, BytesComeBackFromAnyOffsetAndTheFileGoesWithTheObject) {
  std::string written;
  std::string path;
  {
    std::optional<TemporaryFile> moved;
    {
      TemporaryFile file(folder().string() + "/");
      path = file.path();
      for (int i = 0; i < 2000; ++i) {
        const std::string piece = std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'x');
        file.write(piece);
        written += piece;
      }
      EXPECT_EQ(file.size(), written.size());
      moved.emplace(std::move(file));
    }
    EXPECT_EQ(fs::path(path).parent_path(), folder());
    EXPECT_EQ(fs::path(path).filename().string().rfind(kTemporaryFilePrefix, 0), 0u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"ports", "tty"}));
    for (size_t offset :
         {size_t{0}, size_t{1}, size_t{4095}, written.size() / 2, written.size() - 7}) {
      EXPECT_EQ(moved->read(offset, 7), written.substr(offset, 7)) << offset;
    }
    EXPECT_EQ(moved->read(0, written.size()), written);
    EXPECT_EQ(moved->size(), written.size());
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"ports", "tty"}));
}

// A folder that takes no new file (played for root too) or that is missing:
// the file is made in the system's temporary folder, and goes with its
// object from there as well; nothing is left in either folder.
TEST_F(TemporaryFiles, AFolderThatTakesNoNewFileLeavesItToTheSystemsFolder) {
  const fs::path logger = folder() / "logger", system = folder() / "system";
  fs::create_directories(logger);
  fs::create_directories(system);
  qxtest::writeFile((logger / "Data_Logger.txt").string(), "");
  qxtest::ScopedTemporaryFolder systemFolder(system.string());
  for (const char* in : {"logger/", "missing/"}) {
    SCOPED_TRACE(in);
    qxtest::FileWrites writes(logger);
    writes.refuseNewFiles(EACCES);
    {
      TemporaryFile file(folder().string() + "/" + in);
      EXPECT_EQ(fs::path(file.path()).parent_path(), system);
      file.write("Record 0");
      EXPECT_EQ(file.read(0, 8), "Record 0");
      EXPECT_TRUE(fs::is_empty(system));
    }
    EXPECT_TRUE(fs::is_empty(system));
    EXPECT_EQ(std::distance(fs::directory_iterator(logger), fs::directory_iterator()), 1);
  }
}

// A folder that refuses the file and a missing folder, where the system's
// temporary folder takes none either, and a full disk: the runtime's number,
// the logger's folder's file and the system's reason; a file that could not
// be written is gone with its object all the same.
TEST_F(TemporaryFiles, FailuresNameTheFileAndTheReason) {
  qxtest::ScopedTemporaryFolder systemFolder((folder() / "no-such-folder").string());
  enum class Played { Nothing, RefusedOpens, FailedWrites };
  const struct {
    const char* what;
    const char* folder;
    Played played;
    int err;  // the reason named
    int32_t number;
    const char* text;
  } cases[] = {
      {"refused", "", Played::RefusedOpens, EACCES, 75, "Path/File access error"},
      {"missing folder", "missing/", Played::Nothing, ENOENT, 76, "Path not found"},
      {"full disk", "", Played::FailedWrites, ENOSPC, 57, "Device I/O error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qxtest::FileWrites writes(folder());
    if (c.played == Played::RefusedOpens) writes.refuseOpens(c.err);
    if (c.played == Played::FailedWrites) writes.failWrites(c.err);
    const std::string in = folder().string() + "/" + c.folder;
    std::string made;
    try {
      TemporaryFile file(in);
      made = file.path();
      file.write("Record 0");
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, c.number);
      const std::string path = made.empty() ? in + kTemporaryFilePrefix + "XXXXXX" : made;
      EXPECT_EQ(e.description, std::string(c.text) + ": " + path + ": " + std::strerror(c.err));
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"ports", "tty"}));
  }
}

}  // namespace
}  // namespace ostrel
