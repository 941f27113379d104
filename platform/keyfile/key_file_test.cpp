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
    // Small: a rewrite's time goes mostly to flushing the temporary file to
    // disk, so that the kills below land before, while and after it exists.
    for (int i = 0; i < 20; ++i)
      padding_ += "[Key] Filler " + std::to_string(i) + "\r\n" + std::string(60, 'f') + "\r\n";
    std::ofstream(path_, std::ios::binary) << version('0');
    ::chmod(path_.c_str(), 0640);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The whole file with the value v under "[Key] Value".
  std::string version(char v) const {
    return "[Key] Value\r\n" + std::string(1, v) + "\r\n" + padding_;
  }

  // Runs `body` in a child process and waits until it ends. Returns the
  // signal that ended it (0: it exited).
  template <class F>
  static int inChild(F body) {
    pid_t pid = ::fork();
    if (pid == 0) {
      body();
      ::_exit(0);
    }
    return waitFor(pid);
  }

  // Starts a child that updates the file over and over, waits until its
  // first update is done and kills it `after` seconds later.
  void killUpdatesAfter(double after) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      for (int n = 0;; ++n) {
        keyfile::modify("Update", path_, "[Key] Value", std::string(1, char('a' + n % 26)));
        if (n == 0) (void)!::write(ready[1], "x", 1);
      }
    }
    ::close(ready[1]);
    char c;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    ::kill(pid, SIGKILL);
    EXPECT_EQ(waitFor(pid), SIGKILL);
  }

  static int waitFor(pid_t pid) {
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

  // Killed at any moment of a stream of updates: at random times over the
  // length of two updates, once the child is inside its stream.
  const auto start = std::chrono::steady_clock::now();
  keyfile::modify("Update", path_, "[Key] Value", "2");
  const double update =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    killUpdatesAfter(std::uniform_real_distribution<double>(0.0, 2 * update)(random));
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

namespace {

// A value the conversion refuses: the error keeps its number and source, and
// its description names the key, the value and the file, in the Windows-1252
// of the box (the file's path is the file system's UTF-8).
TEST(KeyFileValues, ARefusedValueNamesTheKeyTheValueAndTheFile) {
  const auto refuse = [](const std::string&) -> int {
    throw rt::Error(13, "Ostrel", "Type mismatch");
  };
  try {
    keyfile::convertValue("/home/j\xC3\xB6rg/Ostrel_Settings.txt", "[Key] Last Comunication Port ",
                          "COM1", refuse);
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number, 13);
    EXPECT_EQ(e.source, "Ostrel");
    EXPECT_EQ(e.description,
              "Type mismatch: [Key] Last Comunication Port holds \"COM1\" in "
              "/home/j\xF6rg/Ostrel_Settings.txt");
  }
}

}  // namespace
