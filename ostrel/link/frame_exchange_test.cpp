/*
 * Checks the frame layer against the converter simulator. The tests cover checksum examples, both
 * reply modes, faults injected a set number of times with the resulting count of sends, late
 * replies, long replies at low speed, over-long requests and a closed port, raw waits, and
 * reopening the saved port. The fixture resets the port, speed and retry limit before each test.
 */
#include "ostrel/link/frame_exchange.h"

#include <gtest/gtest.h>

#include "ostrel/link/link_test_support.h"
#include "simulator/sim_fixture.h"

using namespace ostrel;
using rt::bytes;

namespace {

class FrameExchange : public LinkFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    g_lngCommPort = kCom;
    g_lngBaudRate = 38400;
    g_intSendRetries = 3;
  }
  void open(int32_t speed = 38400) {
    g_lngBaudRate = speed;
    ASSERT_TRUE(f_Bol_ReopenPort(port));
  }
  // Command 0 with no data, addressed with the current address bytes.
  const rt::Bytes identify = requestHeader(0, 0);
  SerialControl port;
};

}  // namespace

// The checksum rotates left by one bit, then adds the next byte modulo 256. For FF FF 00 00 this
// gives FF, then FE, FD, FB. For 80 00 it gives 80, then 01.
TEST(CheckSum, Examples) {
  struct {
    rt::Bytes in;
    int sum;
  } cases[] = {{bytes({0x00, 0xAA, 0x00, 0x00}), 0xAA},
               {bytes({0x00, 0xFF, 0x00, 0x00}), 0xFF},
               {bytes({0xFF, 0xFF, 0x00, 0x00}), 0xFB},
               {bytes({0x80, 0x00}), 0x01},
               {"abc", 0xAB},
               {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(f_Int_CheckSum(c.in), c.sum) << rt::hex(c.in);
}

TEST_F(FrameExchange, IdentifyInBothReplyModes) {
  sim::Scenario s;
  s.hardwareSets = 0xA000;
  startConverter(s);
  open();
  // The reply header, 00 AA 80 0A, is followed by 10 data bytes and the checksum, 15 bytes in all.
  // That is why a fixed count of 15 returns the same frame.
  rt::Bytes expected = bytes({0x00, 0xAA, 0x80, 0x0A}) + "QX 784" + bytes({3, 6, 0xA0, 0x00});
  expected.push_back(static_cast<char>(f_Int_CheckSum(expected)));
  EXPECT_EQ(f_Str_Send(port, identify, 0, kRequestTimeout), expected);
  EXPECT_EQ(f_Str_Send(port, identify, 15, kRequestTimeout), expected);
  auto log = converter().requests();
  ASSERT_EQ(log.size(), 2u);
  // The sent frame ends with its checksum, AA, as in the first checksum example.
  EXPECT_EQ(log[0].frame, bytes({0x00, 0xAA, 0x00, 0x00, 0xAA}));
}

TEST_F(FrameExchange, ReplyWithNoDataAndSurplusBytes) {
  auto& sim = startConverter();
  sim.setHandler(1, [](const sim::Request&, sim::Scenario&) { return sim::Reply{""}; });
  open();
  rt::Bytes r = f_Str_Send(port, requestHeader(1, 0), 0, kRequestTimeout);
  // With no data the reply is only its four header bytes and the checksum.
  EXPECT_EQ(r, bytes({0x00, 0xAA, 0x81, 0x00, f_Int_CheckSum(bytes({0x00, 0xAA, 0x81, 0x00}))}));
  // Fixed length shorter than the reply: the surplus stays waiting. Asking
  // for 5 bytes of the 15-byte identify reply fails the checksum test. One
  // try only: a retry's window may start in the first reply's tail, and then
  // the echo of the request, a frame with its own checksum, would pass.
  g_intSendRetries = 0;
  EXPECT_EQ(commFailureOf([&] { f_Str_Send(port, identify, 5, kRequestTimeout); }),
            "f_Str_Send function, comunication error ! ");
}

TEST_F(FrameExchange, FaultsAndTheNumberOfSends) {
  auto& sim = startConverter();
  open();
  struct Case {
    sim::FaultKind kind;
    int times;
    int retries;
    bool succeeds;
    // The number of requests the simulator logged.
    int sends;
  } cases[] = {
      {sim::FaultKind::NoReply, 100, 3, false, 4},
      {sim::FaultKind::NoReply, 100, 10, false, 11},
      {sim::FaultKind::BadChecksum, 1, 3, true, 2},
      {sim::FaultKind::ShortReply, 2, 3, true, 3},
      {sim::FaultKind::NoEcho, 1, 3, true, 2},
      {sim::FaultKind::NoReply, 3, 3, true, 4},  // answers on the 4th try only
      {sim::FaultKind::NoReply, 4, 3, false, 4},
  };
  for (const auto& c : cases) {
    // Packs kind, times and retries into one number so a failing case can be told apart.
    SCOPED_TRACE(static_cast<int>(c.kind) * 1000 + c.times * 10 + c.retries);
    sim.clearFaults();
    sim.clearLog();
    sim.addFault({c.kind, -1, c.times});
    g_intSendRetries = static_cast<int16_t>(c.retries);
    if (c.succeeds) {
      EXPECT_EQ(f_Str_Send(port, identify, 0, 0.1f).size(), 15u);
    } else {
      EXPECT_EQ(commFailureOf([&] { f_Str_Send(port, identify, 0, 0.1f); }),
                "f_Str_Send function, comunication error ! ");
    }
    EXPECT_EQ(sim.count(0), c.sends);
  }
}

TEST_F(FrameExchange, LateReplyIsRetriedAndOneInTimeIsTaken) {
  auto& sim = startConverter();
  open();
  // A reply late by 0.3 s misses a 0.1 s wait, so a second send is needed. A delay of 0.05 s fits
  // within 0.2 s, so one send is enough.
  sim.addFault({sim::FaultKind::Delay, -1, 1, 0.3});
  EXPECT_EQ(f_Str_Send(port, identify, 0, 0.1f).size(), 15u);
  EXPECT_EQ(sim.count(0), 2);
  sim.clearLog();
  sim.addFault({sim::FaultKind::Delay, -1, 1, 0.05});
  EXPECT_EQ(f_Str_Send(port, identify, 0, 0.2f).size(), 15u);
  EXPECT_EQ(sim.count(0), 1);
}

TEST_F(FrameExchange, LongReplyAtLowSpeedArrivesWithinItsStretchedWait) {
  // A whole display page at 2400 bit/s takes more than half a second on the line.
  sim::Scenario s;
  s.baud = 2400;
  auto& sim = startConverter(s);
  // Command 4 answers with 128 data bytes, so the reply is 4 + 128 + 1 = 133 bytes.
  sim.setHandler(
      4, [](const sim::Request&, sim::Scenario&) { return sim::Reply{rt::Bytes(128, 'A')}; });
  // At 2400 bit/s a byte takes 10 bit times, so the 129 bytes after the header take about 0.54 s.
  // Only the stretched wait lets them fit the 0.5 s time-out.
  open(2400);
  rt::Bytes r = f_Str_Send(port, requestHeader(4, 2) + bytes({0x00, 0x02}), 0, kDisplayTimeout);
  EXPECT_EQ(r.size(), 133u);
  EXPECT_EQ(sim.count(4), 1);
}

TEST_F(FrameExchange, RequestTooLongOrPortClosedFailsAtOnce) {
  auto& sim = startConverter();
  open();
  // 4 header bytes, 247 data bytes and the checksum make 252, one over the limit, so the simulator
  // logs nothing.
  rt::Bytes big = requestHeader(9, 247) + rt::Bytes(247, 'x');  // 252 with its checksum
  EXPECT_EQ(commFailureOf([&] { f_Str_Send(port, big, 0, 0.1f); }),
            "f_Str_Send function, comunication error ! ");
  EXPECT_EQ(sim.count(9), 0);
  ASSERT_TRUE(f_Bol_ClosePort(port));
  EXPECT_TRUE(f_Bol_ClosePort(port));  // closing a closed port is fine
  EXPECT_EQ(commFailureOf([&] { f_Str_Send(port, identify, 0, 0.1f); }),
            "f_Str_Send function, comunication error ! ");
}

TEST_F(FrameExchange, WaitInputTakesExactlyTheCount) {
  startConverter();
  open();
  // Output is echoed back on the line, so the sent characters are what the waits read back.
  port.output("AT\r");
  EXPECT_EQ(f_Str_WaitInput(port, 2, kEchoProbeTimeout), "AT");
  EXPECT_EQ(f_Str_WaitInput(port, 1, kEchoProbeTimeout), "\r");
  EXPECT_EQ(f_Str_WaitInput(port, 1, kEchoProbeTimeout), "Timeout");
}

TEST_F(FrameExchange, ReopenUsesTheSavedPortAndSpeed) {
  startConverter();
  g_lngBaudRate = 19200;
  ASSERT_TRUE(f_Bol_ReopenPort(port));
  EXPECT_EQ(port.settings(), "19200,N,8,1");
  EXPECT_EQ(port.commPort(), kCom);
  EXPECT_TRUE(port.dtrEnable());
  g_lngCommPort = 12;  // nothing there
  // A failed reopen leaves the port closed.
  EXPECT_FALSE(f_Bol_ReopenPort(port));
  EXPECT_FALSE(port.portOpen());
}
