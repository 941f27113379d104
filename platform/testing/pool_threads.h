// Whether a thread of one of Qt's thread pools still runs in this process:
// Qt names the system thread of each after the pool.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace qxtest {

inline constexpr char kPoolThreadName[] = "Thread (pooled)";

inline bool poolThreadAlive() {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == kPoolThreadName) return true;
  }
  return false;
}

}  // namespace qxtest
