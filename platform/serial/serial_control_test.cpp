#include "platform/serial/serial_control.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QTimer>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/serial/serial_test_support.h"

namespace fs = std::filesystem;
using serialtest::SerialTest;

namespace {

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number;
  }
  return 0;
}

}  // namespace

TEST_F(SerialTest, OpensAtTheSettingsSpeedInRawMode) {
  serial::SerialControl c;
  open(c);
  termios t{};
  ASSERT_EQ(::tcgetattr(line->master(), &t), 0);  // the master sees the slave's settings
  EXPECT_EQ(::cfgetospeed(&t), B2400);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  c.setSettings("38400,N,8,1");  // applied at once while open
  ::tcgetattr(line->master(), &t);
  EXPECT_EQ(::cfgetospeed(&t), B38400);
  EXPECT_EQ(c.baudRate(), 38400);
}

TEST_F(SerialTest, EveryByteValueRoundTrips) {
  serial::SerialControl c;
  open(c);
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  c.output(all);
  std::string got;
  for (int i = 0; i < 100 && got.size() < 256; ++i) got += line->receive();
  EXPECT_EQ(got, all);
  line->send(all);
  while (c.inBufferCount() < 256) c.waitForData(0.1);
  c.setInputLen(0);
  EXPECT_EQ(c.input(), all);
}

TEST_F(SerialTest, InputTakesInputLenAndDiscardEmptiesTheBuffer) {
  serial::SerialControl c;
  open(c);
  line->send("abcdef");
  while (c.inBufferCount() < 6) c.waitForData(0.1);
  c.setInputLen(3);
  EXPECT_EQ(c.input(), "abc");
  EXPECT_EQ(c.inBufferCount(), 3);
  c.setInBufferCount(0);
  EXPECT_EQ(c.inBufferCount(), 0);
}

TEST_F(SerialTest, OpenErrors) {
  // A port that cannot be opened is 8002, whatever the cause; the description
  // names the device and the cause, so that a port closed to the user does
  // not pass for a missing one.
  fs::create_symlink(dir / "gone", dir / "ports" / "COM8");  // a link to nothing
  fs::create_symlink("/dev/null", dir / "ports" / "COM9");   // a device, but no terminal
  fs::create_symlink(dir, dir / "ports" / "COM10");          // a folder
  {
    serial::ScopedOpenRefusal refused(line->slavePath(),
                                      EACCES);  // what a user not in dialout gets
    const struct {
      long com;
      std::string device;
      const char* cause;
    } cases[] = {
        {8, (dir / "gone").string(), "no such device"},
        {9, "/dev/null", "not a terminal"},
        {10, dir.string(), "not a terminal"},
        {7, line->slavePath(), "permission denied"},
        {200, "COM200", "no such device"},  // a number that maps to no device
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.com);
      serial::SerialControl a;
      a.setCommPort(c.com);
      try {
        a.setPortOpen(true);
        ADD_FAILURE() << "opened";
      } catch (const serial::SerialError& e) {
        EXPECT_EQ(e.number, 8002);
        EXPECT_EQ(e.description, "Invalid port number (" + c.device + ": " + c.cause + ")");
        EXPECT_EQ(e.device, c.device);
        EXPECT_EQ(e.permissionDenied(), c.com == 7);
      }
      EXPECT_FALSE(a.portOpen());
    }
  }

  // Held by another program (it holds the lock): 8005, for root too.
  int other = ::open(line->slavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  serial::SerialControl b;
  EXPECT_EQ(errorOf([&] { open(b); }), 8005);
  ::close(other);
  open(b);
  EXPECT_TRUE(b.portOpen());
  // A second control of this program on the same port is refused as well.
  serial::SerialControl d;
  EXPECT_EQ(errorOf([&] { open(d); }), 8005);
  b.setPortOpen(false);
  open(d);  // closing let the next one in
  EXPECT_TRUE(d.portOpen());

  EXPECT_EQ(errorOf([&] { d.setSettings("38400,X,8,1"); }), 380);
  EXPECT_EQ(errorOf([&] { d.setSettings("12345,N,8,1"); }), 380);
  serial::SerialControl closed;
  EXPECT_EQ(errorOf([&] { closed.output("x"); }), 8018);
}

TEST_F(SerialTest, ReceiveEventFiresOnlyWhenYielding) {
  serial::SerialControl c;
  open(c);
  int fired = 0;
  c.setOnComm([&](int ev) {
    EXPECT_EQ(ev, serial::kComEvReceive);
    ++fired;
    c.setInputLen(0);
    c.input();
  });
  line->send("xy");
  while (c.inBufferCount() < 2) c.waitForData(0.1);
  c.setRThreshold(1);   // armed while bytes wait
  EXPECT_EQ(fired, 0);  // not before the program yields
  rt::doEvents();
  EXPECT_EQ(fired, 1);
  line->send("z");
  for (int i = 0; i < 50 && fired < 2; ++i) c.waitForData(0.05);
  EXPECT_EQ(fired, 2);
  c.setRThreshold(0);
  line->send("w");
  rt::waitForEvents(0.05);
  EXPECT_EQ(fired, 2);
}

TEST_F(SerialTest, WaitingBlocksWithoutSpinningAndServesEvents) {
  serial::SerialControl c;
  open(c);
  QObject scope;  // what the test queues ends with it
  bool timerRan = false;
  QTimer::singleShot(20, &scope, [&] { timerRan = true; });
  expectWaitSleeps(c, 0.3);
  EXPECT_TRUE(timerRan);
  expectWaitWakesOnAByte(c);
}

// A line whose far end went away stays readable with nothing to read; the
// wait sleeps out its time all the same.
TEST_F(SerialTest, WaitingOnAHungUpLineSleeps) {
  serial::SerialControl c;
  open(c);
  line->hangUp();
  expectWaitSleeps(c, 0.3);
}

// A reply on a fast line, its bytes one byte time apart: the wait sleeps
// through their time on the line instead of waking for each, serves events
// on time meanwhile and ends as soon as the last byte is in.
TEST_F(SerialTest, WaitForInputSleepsThroughAReplyAndServesEvents) {
  serial::SerialControl c;
  open(c);
  c.setSettings("38400,N,8,1");
  constexpr int kBytes = 400;  // 104 ms on the line
  const auto byteTime = std::chrono::duration<double>(serial::lineTime(c, 1));
  QObject scope;
  double timerLate = -1;
  const double start = rt::now();
  QTimer::singleShot(15, &scope, [&] { timerLate = rt::now() - start - 0.015; });
  double lastSent = 0;
  std::thread converter([&] {
    const auto first = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
    for (int k = 0; k < kBytes; ++k) {
      std::this_thread::sleep_until(first + k * byteTime);
      if (k == kBytes - 1) lastSent = rt::now();
      line->send(std::string(1, static_cast<char>(k)));
    }
  });
  const long blocks0 = qxtest::threadBlocks();
  const bool got = serial::waitForInput(c, kBytes, 2.0);
  const double end = rt::now();
  const long blocks = qxtest::threadBlocks() - blocks0;
  converter.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(c.inBufferCount(), kBytes);
  EXPECT_LT(end - lastSent, 0.04);  // the reply's end is not overslept
  EXPECT_LE(blocks, 12);            // waking for each byte blocks about kBytes times
  EXPECT_GE(timerLate, 0);
  EXPECT_LT(timerLate, 0.04);  // not kept until the reply is in
}

// No reply: the wait sleeps until its time is up, not once a byte time.
TEST_F(SerialTest, WaitForInputOnASilentLineSleepsUntilItsTime) {
  serial::SerialControl c;
  open(c);
  c.setSettings("38400,N,8,1");
  const double start = rt::now(), cpu0 = qxtest::threadCpuSeconds();
  const long blocks0 = qxtest::threadBlocks();
  EXPECT_FALSE(serial::waitForInput(c, 11, 0.3));
  const double took = rt::now() - start;
  EXPECT_GE(took, 0.3);
  EXPECT_LT(took, 0.6);
  EXPECT_LE(qxtest::threadBlocks() - blocks0, 8);
  EXPECT_LT(qxtest::threadCpuSeconds() - cpu0, 0.1);
}

TEST_F(SerialTest, ReceiveEventServesBytesThatCameTogether) {
  serial::SerialControl c;
  open(c);
  std::string got;
  int idle = 0;
  bool take = true;
  c.setOnComm([&](int) {
    if (!take) {
      ++idle;
      return;
    }
    c.setInputLen(1);  // one reply at a time
    got += c.input();
  });
  line->send("abc");
  while (c.inBufferCount() < 3) c.waitForData(0.1);
  c.setRThreshold(1);
  for (int i = 0; i < 20 && got.size() < 3; ++i) rt::waitForEvents(0.02);
  EXPECT_EQ(got, "abc");
  // A handler that leaves the bytes alone is not called over and over.
  take = false;
  line->send("d");
  rt::waitForEvents(0.1);
  EXPECT_EQ(idle, 1);
}

TEST_F(SerialTest, WaitReadableBlocksWithoutServingEvents) {
  serial::SerialControl c;
  open(c);
  QObject scope;  // the timer must not outlive the test: it never runs in it
  bool timerRan = false;
  QTimer::singleShot(0, &scope, [&] { timerRan = true; });
  double start = rt::now();
  EXPECT_FALSE(c.waitReadable(0.2));
  EXPECT_GE(rt::now() - start, 0.2);
  EXPECT_LT(rt::now() - start, 0.4);
  EXPECT_FALSE(timerRan);

  std::thread later([&] {
    usleep(30000);
    line->send("k");
  });
  start = rt::now();
  EXPECT_TRUE(c.waitReadable(2));
  later.join();
  EXPECT_LT(rt::now() - start, 1.0);
  EXPECT_EQ(c.inBufferCount(), 1);
  EXPECT_FALSE(timerRan);
}

TEST_F(SerialTest, WhatAReceiveHandlerThrowsReachesTheYieldingCaller) {
  serial::SerialControl c;
  open(c);
  c.setOnComm([&](int) { rt::endProgram(); });
  c.setRThreshold(1);
  line->send("x");
  EXPECT_THROW(
      {
        for (int i = 0; i < 100; ++i) c.waitForData(0.05);
      },
      rt::ProgramEnded);
  // Its errors come as a handler failure, which the caller's error traps let pass.
  c.setOnComm([&](int) { rt::raise(rt::kArgError, "Value out of range"); });
  line->send("y");
  auto trappedWaits = [&] {
    for (int i = 0; i < 100; ++i) {
      try {
        c.waitForData(0.05);
      } catch (const rt::Error&) {
      }
    }
  };
  EXPECT_THROW(trappedWaits(), rt::HandlerFailure);
}

// ---- Low latency -------------------------------------------------------------

// A driver with the setting: low latency is asked at each open with the
// port's other flags kept, and each close, the destructor's included, gives
// the flags back as they were.
TEST_F(SerialTest, LowLatencyIsAskedOnOpenAndGivenBackOnClose) {
  const int own = ASYNC_SKIP_TEST | ASYNC_SPD_HI;
  int flags = own, sets = 0;
  serial::ScopedSerialInfoIoctl driver([&](int, unsigned long request, void* arg) {
    auto* info = static_cast<serial_struct*>(arg);
    if (request == TIOCGSERIAL) {
      *info = serial_struct{};
      info->flags = flags;
    } else if (request == TIOCSSERIAL) {
      flags = info->flags;
      ++sets;
    }
    return 0;
  });
  for (int round = 0; round < 2; ++round) {
    serial::SerialControl c;
    open(c);
    EXPECT_EQ(flags, own | ASYNC_LOW_LATENCY);
    c.output("ab");
    EXPECT_EQ(line->receive(), "ab");
    if (round == 0) c.setPortOpen(false);
  }
  EXPECT_EQ(flags, own);
  EXPECT_EQ(sets, 4);
}

// A port without the setting (the pseudo-terminal itself, or a driver that
// does not know the request), one that refuses it, and one that holds it
// already: the port opens and works as before, and nothing is set back.
TEST_F(SerialTest, APortThatRefusesOrHoldsLowLatencyIsUsedAsItIs) {
  const unsigned long get = TIOCGSERIAL, set = TIOCSSERIAL;
  struct Case {
    const char* what;
    bool system;  // the request goes on to the pseudo-terminal
    int getRefusal, setRefusal, flags;
    std::vector<unsigned long> requests;
    int flagsAfter;
  } cases[] = {
      {"the pseudo-terminal", true, 0, 0, 0, {get}, 0},
      {"a driver without the request", false, EINVAL, 0, 0, {get}, 0},
      {"no permission", false, 0, EPERM, ASYNC_SPD_HI, {get, set}, ASYNC_SPD_HI},
      {"held already", false, 0, 0, ASYNC_LOW_LATENCY, {get}, ASYNC_LOW_LATENCY},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<unsigned long> requests;
    int flags = k.flags, systemAnswer = 0;
    serial::ScopedSerialInfoIoctl driver([&](int fd, unsigned long request, void* arg) {
      requests.push_back(request);
      if (k.system) return systemAnswer = ::ioctl(fd, request, arg);
      auto* info = static_cast<serial_struct*>(arg);
      const int refusal = request == TIOCGSERIAL ? k.getRefusal : k.setRefusal;
      if (refusal != 0) {
        errno = refusal;
        return -1;
      }
      if (request == TIOCGSERIAL) info->flags = flags;
      if (request == TIOCSSERIAL) flags = info->flags;
      return 0;
    });
    serial::SerialControl c;
    open(c);
    c.output("ok");
    EXPECT_EQ(line->receive(), "ok");
    line->send("in");
    EXPECT_TRUE(serial::waitForInput(c, 2, 1.0));
    EXPECT_EQ(c.input(), "in");
    c.setPortOpen(false);
    EXPECT_EQ(requests, k.requests);
    EXPECT_EQ(flags, k.flagsAfter);
    if (k.system) {
      EXPECT_EQ(systemAnswer, -1);  // a pseudo-terminal has no serial line information
    }
  }
}
