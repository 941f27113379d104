// What the serial layer's tests share: a pseudo-terminal reachable as COM7 and
// the fixture that opens the control on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/devices/scoped_device_folders.h"
#include "platform/serial/pseudo_terminal.h"
#include "platform/serial/serial_control.h"
#include "platform/testing/cpu_time.h"

namespace serialtest {

namespace fs = std::filesystem;

// The far end of the line: ports/COM7, written and read on the master side.
class PtyLine : public serial::PseudoTerminal {
 public:
  explicit PtyLine(const fs::path& portsDir) : PseudoTerminal(portsDir.string(), 7) {}
  void send(const std::string& b) {
    ASSERT_EQ(::write(master(), b.data(), b.size()), (ssize_t)b.size());
  }
  std::string receive() {
    std::string out;
    char buf[256];
    for (int i = 0; i < 50; ++i) {
      ssize_t n = ::read(master(), buf, sizeof buf);
      if (n > 0) {
        out.append(buf, n);
        break;
      }
      usleep(2000);
    }
    return out;
  }
};

class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qxserial-" + std::to_string(::getpid()));
    folders.emplace("", (dir / "ports").string());
    line = std::make_unique<PtyLine>(dir / "ports");
  }
  void TearDown() override {
    line.reset();
    folders.reset();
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
  std::optional<dev::ScopedDeviceFolders> folders;
  std::unique_ptr<PtyLine> line;
};

}  // namespace serialtest
