// What the programs ask of the operating system beyond files and ports: for
// now the computer's name.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sys {

// The computer's host name as the system gives it (bytes, ASCII in
// practice), or nullopt when the system cannot give it.
std::optional<std::string> computerName();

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
