/*
 * Tests the checksum and the byte reversal on fixed inputs, and the exchange against a simulated
 * converter. The simulator records each frame it receives and can be told to ignore frames,
 * corrupt checksums, drop the echo, shorten, pad or delay replies. A table of these faults pins
 * down how many sends each one costs and whether the caller gets the reply or the communication
 * error. Other cases cover arbitrary byte values, the wait's empty result, a closed port and waits
 * that serve events without spinning.
 */
#include "teska/link/frame_exchange.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <optional>

#include "platform/frames/converter_frame.h"
#include "platform/testing/cpu_time.h"
#include "simulator/sim_fixture.h"

namespace teska {
namespace {

using rt::bytes;

TEST(CheckSum, Vectors) {
  struct {
    rt::Bytes in;
    int sum;
  } cases[] = {{"abc", 0xAB},
               {bytes({0x00, 0xAA, 0x00, 0x00}), 0xAA},
               {bytes({0x80, 0x00}), 0x01},
               {bytes({0x00}), 0x00},
               {bytes({0xFF}), 0xFF},
               {bytes({0x5A}), 0x5A},
               {"", 0}};
  // The empty input must give 0.
  for (const auto& c : cases) EXPECT_EQ(f_Int_CheckSum(c.in), c.sum) << rt::hex(c.in);
  EXPECT_EQ(f_Str_ReverseBytes(bytes({1, 2, 3})), bytes({3, 2, 1}));
  EXPECT_EQ(f_Str_ReverseBytes(""), "");
}

class TeskaExchange : public sim::SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    title_ = rt::programTitle();
    // The expected error source in FaultTable is "Teska", the title set here; TearDown puts the
    // earlier title back.
    rt::setProgramTitle("Teska");
  }
  void TearDown() override {
    rt::setProgramTitle(title_);
    SimFixture::TearDown();
  }
  void open() {
    port.setCommPort(kCom);
    port.setSettings("38400,N,8,1");
    port.setDTREnable(true);
    port.setPortOpen(true);
  }

  const rt::Bytes identify = bytes({0x00, 0xAA, 0x00, 0x00});
  SerialControl port;
  std::string title_;
};

// The identify reply of the default scenario.
rt::Bytes identifyReply() {
  // The reply frame holds 4 header bytes, 10 data bytes and a checksum: the 15 bytes the identify
  // tests ask for.
  return sim::makeFrame(0x00, 0xAA, 0x80, "QX 784" + bytes({3, 6, 0, 0}));
}

TEST_F(TeskaExchange, IdentifyTakesExactlyFifteenBytesAfterTheEcho) {
  auto& sim = startConverter();
  open();
  EXPECT_EQ(f_Str_Send(port, identify, 15, kQueryTimeout), identifyReply());
  ASSERT_EQ(sim.requests().size(), 1u);
  // The frame that was sent is the request followed by its checksum byte.
  EXPECT_EQ(sim.requests()[0].frame, bytes({0x00, 0xAA, 0x00, 0x00, 0xAA}));
}

TEST_F(TeskaExchange, FaultTable) {
  auto& sim = startConverter();
  open();
  const std::string sendFailure = "f_Str_Send function, comunication error ! ";
  const std::string crcFailure = "f_Str_SendWithoutCRC function, comunication error ! ";
  rt::Bytes badReply = identifyReply();
  // Changing only the last byte leaves the data intact and makes the checksum wrong.
  badReply.back() = static_cast<char>(badReply.back() ^ 0x5A);
  struct Case {
    const char* what;
    std::optional<sim::Fault> fault;
    bool withoutCrc;
    // sends counts the identify frames the simulator received, the first send included.
    std::optional<rt::Bytes> result;  // nullopt: the communication error
    int sends;
  } cases[] = {
      {"a clean exchange", std::nullopt, false, identifyReply(), 1},
      {"first frame ignored", sim::Fault{sim::FaultKind::NoReply, -1, 1}, false, identifyReply(),
       2},
      {"bad checksum, sent again", sim::Fault{sim::FaultKind::BadChecksum, -1, 1}, false,
       identifyReply(), 2},
      {"bad checksum, returned", sim::Fault{sim::FaultKind::BadChecksum, -1, 1}, true, badReply, 1},
      {"five frames ignored", sim::Fault{sim::FaultKind::NoReply, -1, 5}, false, identifyReply(),
       6},
      {"silence", sim::Fault{sim::FaultKind::NoReply, -1, 100}, false, std::nullopt, 6},
      {"silence without the checksum test", sim::Fault{sim::FaultKind::NoReply, -1, 100}, true,
       std::nullopt, 6},
      {"bad checksums only", sim::Fault{sim::FaultKind::BadChecksum, -1, 100}, false, std::nullopt,
       6},
      {"no echo", sim::Fault{sim::FaultKind::NoEcho, -1, 100}, false, std::nullopt, 6},
      {"a short reply", sim::Fault{sim::FaultKind::ShortReply, -1, 1}, false, identifyReply(), 2},
      {"surplus bytes", sim::Fault{sim::FaultKind::Surplus, -1, 1}, false, identifyReply(), 1},
      {"a late reply", sim::Fault{sim::FaultKind::Delay, -1, 1, 0.3}, false, identifyReply(), 2},
  };
  // The reply, or "error: " and the error's number, source and description.
  auto exchange = [&](bool withoutCrc) -> std::string {
    try {
      return withoutCrc ? f_Str_SendWithoutCRC(port, identify, 15, 0.1f)
                        : f_Str_Send(port, identify, 15, 0.1f);
    } catch (const rt::Error& e) {
      return "error: " + std::to_string(e.number) + " " + e.source + " " + e.description;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.clearFaults();
    sim.clearLog();
    if (c.fault) sim.addFault(*c.fault);
    EXPECT_EQ(exchange(c.withoutCrc),
              c.result ? *c.result
                       : "error: -2147220504 Teska " + (c.withoutCrc ? crcFailure : sendFailure));
    EXPECT_EQ(sim.count(0), c.sends);
    // Whatever the last reply left in the buffer, the next exchange starts clean.
    sim.clearFaults();
    // The pause lets any late or surplus bytes of the faulted exchange arrive before the clean
    // exchange, which must still get exactly the identify reply.
    rt::waitForEvents(0.02);
    EXPECT_EQ(exchange(false), identifyReply());
  }
}

TEST_F(TeskaExchange, EveryByteValueRoundTrips) {
  auto& sim = startConverter();
  open();
  const rt::Bytes code = bytes({sim::kWorkMemoryCode >> 8, sim::kWorkMemoryCode & 0xFF});
  rt::Bytes all;
  for (int v = 0; v < 256; ++v) all.push_back(static_cast<char>(v));
  for (int half = 0; half < 2; ++half) {
    const rt::Bytes data = all.substr(half * 128, 128);
    // The N byte of 132 counts the 2 code bytes, the offset and length bytes and the 128 data
    // bytes; the reply is 4 header bytes, the 128 data bytes and a checksum, hence 133.
    const rt::Bytes request = bytes({0x00, frames::kMemoryCommandByte, 0x05, 132}) + code +
                              bytes({half * 128, 128}) + data;
    const rt::Bytes reply = f_Str_SendWithoutCRC(port, request, 133, kMemoryWriteTimeout);
    EXPECT_EQ(reply, sim::makeFrame(0x00, frames::kMemoryCommandByte, 0x85, data));
  }
  // The two halves together must leave every value 0 to 255 in the simulated memory, in order.
  EXPECT_EQ(sim.scenario().memory.substr(0, 256), all);
  EXPECT_EQ(sim.count(5), 2);
}

TEST_F(TeskaExchange, WaitInputTakesTheCountOrGivesEmpty) {
  startConverter();
  open();
  port.output("AT\r");
  // The wait takes exactly the count asked for and leaves the rest: "AT" first, then "\r", then
  // nothing, which gives "" after the time-out.
  EXPECT_EQ(f_Str_WaitInput(port, 2, kEchoProbeTimeout), "AT");
  EXPECT_EQ(f_Str_WaitInput(port, 1, kEchoProbeTimeout), "\r");
  EXPECT_EQ(f_Str_WaitInput(port, 1, kEchoProbeTimeout), "");
  port.setPortOpen(false);
  EXPECT_EQ(f_Str_WaitInput(port, 1, kEchoProbeTimeout), "");  // never raises
}

TEST_F(TeskaExchange, AClosedPortFailsAtOnce) {
  auto& sim = startConverter();
  open();
  port.setPortOpen(false);
  const double start = rt::now();
  try {
    f_Str_Send(port, identify, 15, kQueryTimeout);
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number, rt::kCommError);
  }
  // Six sends of 0.7 s each would take far longer, so the refused port operation ends the loop at
  // once, and no frame reaches the simulator.
  EXPECT_LT(rt::now() - start, 0.5);
  EXPECT_EQ(sim.count(0), 0);
}

TEST_F(TeskaExchange, WaitsServeEventsAndDoNotSpin) {
  auto& sim = startConverter();
  open();
  sim.addFault({sim::FaultKind::NoReply, -1, 100});
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(20);
  const double cpu = qxtest::threadCpuSeconds();
  const double start = rt::now();
  EXPECT_THROW(f_Str_Send(port, identify, 15, 0.1f), rt::Error);
  const double took = rt::now() - start;
  // Timer ticks during the wait show it serves the event queue; thread CPU below 30 % of the
  // elapsed time shows it blocks on the port rather than polling.
  EXPECT_GE(took, 0.6);  // six sends, each waiting its whole time-out
  EXPECT_GE(ticks, 10);
  EXPECT_LT(qxtest::threadCpuSeconds() - cpu, 0.3 * took);
}

}  // namespace
}  // namespace teska
