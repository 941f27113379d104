/*
 * Gives the computer's host name through gethostname and starts programs detached through
 * QProcess. A process-wide function slot lets a test replace the host name lookup.
 * ScopedComputerName moves the slot's current function aside and installs its own, then puts the
 * saved one back when it is destroyed, so nested scopes restore correctly only when they end in
 * the reverse order of creation.
 */
#include "platform/system/system.h"

#include <limits.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QStringList>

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
  // The buffer starts zeroed and one byte is held back from gethostname, so even a name cut at the
  // buffer's end still ends in a terminator.
  if (::gethostname(buf, sizeof buf - 1) != 0) return std::nullopt;
  return std::string(buf);
}

bool startProgram(const std::string& program, const std::vector<std::string>& arguments) {
  // File names are the file system's bytes: decodeName keeps them as they are.
  QStringList args;
  for (const std::string& a : arguments) args << QFile::decodeName(QByteArray::fromStdString(a));
  return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(program)), args);
}

ScopedComputerName::ScopedComputerName(std::function<std::optional<std::string>()> name)
    : previous_(std::move(override())) {
  override() = std::move(name);
}

ScopedComputerName::~ScopedComputerName() {
  override() = std::move(previous_);
}

}  // namespace sys
