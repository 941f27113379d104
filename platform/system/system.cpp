#include "platform/system/system.h"

#include <limits.h>
#include <unistd.h>

namespace sys {

namespace {
std::function<std::optional<std::string>()>& override() {
  static std::function<std::optional<std::string>()> f;
  return f;
}
}  // namespace

std::optional<std::string> computerName() {
  if (override()) return override()();
  char buf[HOST_NAME_MAX + 1] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return std::nullopt;
  return std::string(buf);
}

ScopedComputerName::ScopedComputerName(std::function<std::optional<std::string>()> name)
    : previous_(std::move(override())) {
  override() = std::move(name);
}

ScopedComputerName::~ScopedComputerName() {
  override() = std::move(previous_);
}

}  // namespace sys
