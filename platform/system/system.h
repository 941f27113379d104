// What the programs ask of the operating system beyond files and ports: the
// computer's name and starting another program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sys {

// The computer's host name as the system gives it (bytes, ASCII in
// practice), or nullopt when the system cannot give it.
std::optional<std::string> computerName();

// Starts program (a path) with the arguments given, each handed over as it is:
// never through a shell, so blanks, quotes and semicolons in them are plain
// characters. Does not wait for it. False when it cannot be started.
bool startProgram(const std::string& program, const std::vector<std::string>& arguments);

// Tests: while one lives, computerName() returns what `name` returns (which
// may also throw, as a failing system call would in the original).
class ScopedComputerName {
 public:
  explicit ScopedComputerName(std::function<std::optional<std::string>()> name);
  ~ScopedComputerName();
  ScopedComputerName(const ScopedComputerName&) = delete;
  ScopedComputerName& operator=(const ScopedComputerName&) = delete;

 private:
  std::function<std::optional<std::string>()> previous_;
};

}  // namespace sys
