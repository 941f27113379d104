// What the serial layer's tests share: a pseudo-terminal reachable as COM7 and
// the fixture that opens the control on it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/devices/com_ports.h"
#include "platform/serial/serial_control.h"
#include "platform/testing/cpu_time.h"

namespace serialtest {

namespace fs = std::filesystem;

// A pseudo-terminal whose slave is reachable as ports/COM7; the test plays
// the far end on the master.
class PtyLine {
 public:
  explicit PtyLine(const fs::path& portsDir) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    slavePath = ::ptsname(master);
    keepSlave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    ::tcgetattr(keepSlave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(keepSlave, TCSANOW, &t);
    fs::create_directories(portsDir);
    link = portsDir / "COM7";
    fs::remove(link);
    fs::create_symlink(slavePath, link);
  }
  ~PtyLine() {
    ::close(keepSlave);
    hangUp();
    fs::remove(link);
  }
  void send(const std::string& b) {
    ASSERT_EQ(::write(master, b.data(), b.size()), (ssize_t)b.size());
  }
  std::string receive() {
    std::string out;
    char buf[256];
    for (int i = 0; i < 50; ++i) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) {
        out.append(buf, n);
        break;
      }
      usleep(2000);
    }
    return out;
  }
  // The far end goes away: the slave side reads as hung up from now on.
  void hangUp() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  int master = -1, keepSlave = -1;
  std::string slavePath;
  fs::path link;
};

class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qxserial-" + std::to_string(::getpid()));
    dev::setPortsFolder((dir / "ports").string());
    line = std::make_unique<PtyLine>(dir / "ports");
    ::fcntl(line->master, F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    line.reset();
    dev::setPortsFolder("");
    fs::remove_all(dir);
  }
  void open(serial::SerialControl& c) {
    c.setCommPort(7);
    c.setSettings("2400,N,8,1");
    c.setDTREnable(true);
    c.setPortOpen(true);
  }

  // A caller's polling loop around waitForData for `seconds`, as the link
  // waits for a reply that does not come: the wait must sleep, not spin.
  // Checks the loop's CPU time and how often the wait returned to it.
  void expectWaitSleeps(serial::SerialControl& c, double seconds) {
    int returns = 0;
    const double cpu0 = qxtest::threadCpuSeconds(), start = rt::now();
    for (double left = seconds; left > 0; left = seconds - (rt::now() - start)) {
      c.waitForData(left);
      ++returns;
    }
    const double cpu = qxtest::threadCpuSeconds() - cpu0;
    EXPECT_LT(cpu, seconds / 3);  // a spinning wait burns about all of it
    EXPECT_LE(returns, 5);        // and returns thousands of times
    EXPECT_EQ(c.inBufferCount(), 0);
  }

  // A byte that comes during a long wait ends it.
  void expectWaitWakesOnAByte(serial::SerialControl& c) {
    std::thread later([&] {
      usleep(30000);
      line->send("k");
    });
    const double start = rt::now();
    while (c.inBufferCount() < 1 && rt::now() - start < 2) c.waitForData(2);
    later.join();
    EXPECT_EQ(c.inBufferCount(), 1);
    EXPECT_LT(rt::now() - start, 1.0);  // woke on the byte, not the time-out
  }

  fs::path dir;
  std::unique_ptr<PtyLine> line;
};

}  // namespace serialtest
