#include "platform/keyfile/key_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/testing/files.h"

namespace {

using qxtest::readFile;

class KilledWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "keyfile_XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    path_ = folder_ + "/Settings.txt";
    // Large enough that a rewrite takes a while: the kills land inside it.
    for (int i = 0; i < 3000; ++i)
      padding_ += "[Key] Filler " + std::to_string(i) + "\r\n" + std::string(60, 'f') + "\r\n";
    std::ofstream(path_, std::ios::binary) << version('0');
    ::chmod(path_.c_str(), 0640);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The whole file with the value v under "[Key] Value".
  std::string version(char v) const {
    return "[Key] Value\r\n" + std::string(1, v) + "\r\n" + padding_;
  }

  // Runs `body` in a child process and waits until it ends or is killed.
  // Returns the signal that ended it (0: it exited).
  template <class F>
  int inChild(F body, double killAfter = -1) {
    pid_t pid = ::fork();
    if (pid == 0) {
      body();
      ::_exit(0);
    }
    if (killAfter >= 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  std::string folder_, path_, padding_;
};

TEST_F(KilledWriter, TheFileIsAlwaysTheOldOrTheNewOneWhole) {
  // Killed between writing the temporary file and renaming it: the old file stays.
  EXPECT_EQ(inChild([&] {
              keyfile::setRenameForTest([](const std::string&, const std::string&) -> int {
                ::raise(SIGKILL);
                return -1;
              });
              keyfile::modify("Update", path_, "[Key] Value", "1");
            }),
            SIGKILL);
  EXPECT_EQ(readFile(path_), version('0'));
  EXPECT_EQ(readFile(keyfile::tempPathOf(path_)), version('1'));

  // Killed right after the rename: the new file, with the old one's permissions.
  EXPECT_EQ(inChild([&] {
              keyfile::setRenameForTest([](const std::string& from, const std::string& to) {
                int r = ::rename(from.c_str(), to.c_str());
                ::raise(SIGKILL);
                return r;
              });
              keyfile::modify("Update", path_, "[Key] Value", "2");
            }),
            SIGKILL);
  EXPECT_EQ(readFile(path_), version('2'));
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // Killed at any moment of a stream of updates.
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    inChild(
        [&] {
          for (int n = 0;; ++n)
            keyfile::modify("Update", path_, "[Key] Value", std::string(1, char('a' + n % 26)));
        },
        std::uniform_real_distribution<double>(0.0, 0.03)(random));
    const std::string now = readFile(path_);
    ASSERT_EQ(now.size(), version('x').size());
    EXPECT_EQ(now.substr(16), version('x').substr(16));
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
  // And the next update goes through.
  EXPECT_EQ(keyfile::modify("Update", path_, "[Key] Value", "3").outcome, keyfile::Outcome::Done);
  EXPECT_EQ(readFile(path_), version('3'));
  EXPECT_FALSE(std::filesystem::exists(keyfile::tempPathOf(path_)));
}

}  // namespace
