/*
 * Sets up a pseudo-terminal as a fake serial port. The constructor opens the master, opens and
 * keeps the slave in raw mode at 9600 bit/s, then points a COM link at the slave. On any failure,
 * descriptors already opened are released before the exception leaves.
 */
#include "platform/serial/pseudo_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace serial {

namespace fs = std::filesystem;

PseudoTerminal::PseudoTerminal(const std::string& portsFolder, long com) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const char* slave = nullptr;
  // The slave's name is only asked for after grantpt and unlockpt both succeed.
  if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
    slave = ::ptsname(master_);
  if (slave) {
    slavePath_ = slave;
    keepSlave_ = ::open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  // A failure at any earlier step leaves keepSlave_ at -1, so this one check covers them all.
  if (keepSlave_ < 0) {
    close();
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  termios t{};
  ::tcgetattr(keepSlave_, &t);
  ::cfmakeraw(&t);
  ::cfsetspeed(&t, B9600);
  ::tcsetattr(keepSlave_, TCSANOW, &t);

  try {
    fs::create_directories(portsFolder);
    linkPath_ = (fs::path(portsFolder) / ("COM" + std::to_string(com))).string();
    std::error_code ec;
    // An existing entry of that name is removed, and its errors ignored, so that create_symlink
    // can succeed.
    fs::remove(linkPath_, ec);
    fs::create_symlink(slavePath_, linkPath_);
  } catch (...) {
    // Clearing linkPath_ leaves no link path behind once construction has failed.
    linkPath_.clear();
    close();
    throw;
  }
}

PseudoTerminal::~PseudoTerminal() {
  std::error_code ec;
  // Another line may have replaced the link since, so it is removed only while it still leads to
  // this slave.
  if (!linkPath_.empty() && fs::is_symlink(linkPath_, ec) &&
      fs::read_symlink(linkPath_, ec) == slavePath_)
    fs::remove(linkPath_, ec);
  close();
}

void PseudoTerminal::hangUp() {
  // Only the master closes; keepSlave_ stays open until close().
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

void PseudoTerminal::close() {
  if (keepSlave_ >= 0) ::close(keepSlave_);
  if (master_ >= 0) ::close(master_);
  keepSlave_ = master_ = -1;
}

}  // namespace serial
