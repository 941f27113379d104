/*
 * Drives the simulator through a real serial control on the fixture's port and checks, from the
 * program's side, what comes back. It covers the echo of every byte, replies only at the
 * scenario's speed and address, resynchronisation after garbage, byte pacing, port holding and the
 * working-memory commands. Each test starts a converter through the fixture, opens the port with
 * open() and reads with collect(), which waits out the whole window so that late or surplus bytes
 * are caught too.
 */
#include "simulator/simulator.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/frames/converter_frame.h"
#include "platform/serial/line_speeds.h"
#include "platform/serial/serial_control.h"
#include "simulator/sim_fixture.h"

using rt::bytes;

namespace {

class SimulatorTest : public sim::SimFixture {
 protected:
  // Settings take the form speed,N,8,1 on the fixture's kCom port.
  void open(long speed) {
    port.setCommPort(kCom);
    port.setSettings(std::to_string(speed) + ",N,8,1");
    port.setPortOpen(true);
  }
  // Everything that comes back within `seconds`.
  rt::Bytes collect(double seconds) {
    double end = rt::now() + seconds;
    while (rt::now() < end) port.waitForData(end - rt::now());
    port.setInputLen(0);
    return port.input();
  }
  // The identify request to the converter.
  const rt::Bytes identify = sim::makeFrame(0x00, 0xAA, 0x00, "");
  serial::SerialControl port;
};

}  // namespace

// At 19200 bit/s the 5-byte identify frame only comes back as its echo. At 38400 the echo is
// followed by the 15-byte reply: 4 header bytes, 10 data bytes and the checksum. The count of 2
// shows that the request at the wrong speed was logged all the same.
TEST_F(SimulatorTest, EchoesThenAnswersAtItsOwnSpeedOnly) {
  auto& sim = startConverter();
  open(19200);
  port.output(identify);
  EXPECT_EQ(collect(0.15), identify);  // echo, no reply
  port.setPortOpen(false);
  open(38400);
  port.output(identify);
  rt::Bytes got = collect(0.15);
  EXPECT_EQ(got.substr(0, 5), identify);
  EXPECT_EQ(got.size(), 5u + 15u);
  EXPECT_EQ(sim.count(0), 2);
}

TEST_F(SimulatorTest, AnswersAtEverySpeedTheSerialLayerAccepts) {
  for (const serial::LineSpeed& speed : serial::kLineSpeeds) {
    SCOPED_TRACE(speed.baud);
    sim::Scenario s;
    s.baud = speed.baud;
    startConverter(s);
    open(speed.baud);
    port.output(identify);
    // The echo and the reply's header are enough to show that it answers:
    // the whole reply would take two seconds at 110 bit/s.
    const double start = rt::now();
    while (port.inBufferCount() < 9 && rt::now() - start < 1.5) port.waitForData(0.1);
    // At 110 bit/s a byte takes 10/110 s, so the 9 bytes waited for (5 of echo, 4 of reply header)
    // need about 0.82 s, within the 1.5 s limit.
    port.setInputLen(9);
    EXPECT_EQ(port.input(), identify + bytes({0x00, 0xAA, 0x80, 10}));
    port.setPortOpen(false);
  }
}

TEST_F(SimulatorTest, ProbeGarbageAndSplitFrames) {
  auto& sim = startConverter();
  open(38400);
  port.output("AT\r");
  EXPECT_EQ(collect(0.15), "AT\r");  // the echo and nothing more
  // Garbage right before a frame, and a frame written in two pieces.
  port.output(bytes({0x13, 0x00, 0xFE}) + identify);
  // The three garbage bytes are echoed but do not hold up the frame behind them: 3 + 5 bytes of
  // echo, then the 15-byte reply.
  EXPECT_EQ(collect(0.2).size(), 3u + 5u + 15u);
  port.output(identify.substr(0, 2));
  // A 10 ms gap between the pieces must not make the simulator drop the first two bytes.
  rt::waitForEvents(0.01);
  port.output(identify.substr(2));
  EXPECT_EQ(collect(0.15).size(), 5u + 15u);
  // No third command-0 request came from the garbage or the probe.
  EXPECT_EQ(sim.count(0), 2);
  // Not addressed to the converter: echo only.
  port.output(sim::makeFrame(0x00, 0x55, 0x00, ""));
  EXPECT_EQ(collect(0.1).size(), 5u);
}

TEST_F(SimulatorTest, ModemAnswersTheProbeWithMore) {
  sim::Scenario s;
  s.modem = true;
  startConverter(s);
  open(9600);
  port.output("AT\r");
  // With modem set, the echo of "AT" CR is followed by CR LF "OK" CR LF.
  EXPECT_EQ(collect(0.15), "AT\r\r\nOK\r\n");
}

TEST_F(SimulatorTest, PacesBytesAtTheLineSpeed) {
  sim::Scenario s;
  s.baud = 2400;  // 4.17 ms a byte
  startConverter(s);
  open(2400);
  double start = rt::now();
  port.output(identify);
  while (port.inBufferCount() < 20 && rt::now() - start < 1) port.waitForData(0.2);
  double took = rt::now() - start;
  EXPECT_EQ(port.inBufferCount(), 20);
  // The first byte may go out at once, so the 20 bytes take at least 19 byte times: 19 x 10 / 2400
  // s, about 79 ms.
  EXPECT_GT(took, 19 * 10.0 / 2400);
  EXPECT_LT(took, 0.3);
}

TEST_F(SimulatorTest, HeldPortIsRefused) {
  auto& sim = startConverter();
  sim.holdPort(true);
  try {
    open(38400);
    FAIL() << "opened a held port";
  } catch (const rt::Error& e) {
    // A held port fails to open with the serial layer's port-open error, as it would with another
    // program holding it.
    EXPECT_EQ(e.number, serial::kErrPortOpen);
  }
  sim.holdPort(false);
  open(38400);
  EXPECT_TRUE(port.portOpen());
}

TEST_F(SimulatorTest, TheModelsFamilyByteIsAnsweredBesidesAA) {
  const struct {
    const char* model;
    bool ff;
  } cases[] = {{"QX 621", true},  {"ZQ 621", true},  {"QX 731", true},  {"ZQ 731", true},
               {"QX 732", true},  {"QX 733", true},  {"QX 784", false}, {"QX 741", false},
               {"QX 622", false}, {"QX 513", false}, {"QX6PTD", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    sim::Scenario s;
    s.model = c.model;
    startConverter(s);
    open(38400);
    // No model answers 0x55, and only the family that takes it answers 0xFF.
    for (int addr2 : {0xAA, 0xFF, 0x55}) {
      rt::Bytes req = sim::makeFrame(0x00, addr2, 0x00, "");
      port.output(req);
      rt::Bytes got = collect(0.1);
      const bool answered = addr2 == 0xAA || (addr2 == 0xFF && c.ff);
      // An unanswered request still comes back as its 5-byte echo.
      ASSERT_EQ(got.size(), answered ? 5u + 15u : 5u) << std::hex << addr2;
      // The reply carries the address it was asked at.
      if (answered) {
        EXPECT_EQ(got.substr(5, 3), bytes({0x00, addr2, 0x80}));
      }
    }
    port.setPortOpen(false);
  }
}

// Memory requests carry the two code bytes (0x1234 goes as 12 34), a start address and a count,
// then for a write the bytes themselves.
TEST_F(SimulatorTest, WorkingMemoryCommandsAndTheHardwareSets) {
  sim::Scenario s;
  s.model = "QX 741";
  s.hardwareSets3 = 0xFFFFFFFE;
  s.workMemoryCode = 0x1234;
  s.memory = "ABCDEFGH";
  auto& sim = startConverter(s);
  open(38400);
  const int mcb = frames::kMemoryCommandByte;
  const rt::Bytes code = bytes({0x12, 0x34});
  struct Case {
    const char* what;
    rt::Bytes request;
    std::optional<rt::Bytes> replyData;  // nullopt: echo only
  } cases[] = {
      {"read", sim::makeFrame(0, mcb, 6, code + bytes({0, 4})), rt::Bytes("ABCD")},
      {"read with another code", sim::makeFrame(0, mcb, 6, bytes({0x12, 0x35, 0, 4})),
       std::nullopt},
      {"write answers with the bytes written",
       sim::makeFrame(0, mcb, 5, code + bytes({6, 4}) + "wxyz"), rt::Bytes("wxyz")},
      {"read after the write", sim::makeFrame(0, mcb, 6, code + bytes({0, 10})),
       rt::Bytes("ABCDEFwxyz")},
      {"write with a count that is not the data's",
       sim::makeFrame(0, mcb, 5, code + bytes({0, 3}) + "ab"), std::nullopt},
      {"write at the PC address", sim::makeFrame(0, 0xAA, 5, code + bytes({0, 1}) + "a"),
       std::nullopt},
      {"hardware sets 3", sim::makeFrame(0, 0xAA, 10, ""),
       bytes({0xFF, 0xFF, 0xFF, 0xFE}) + rt::Bytes(12, '\0')},
  };
  // The write at address 6 grows the 8-byte memory to 10, so the later 10-byte read from 0 gives
  // "ABCDEF" then "wxyz". A count of 3 with 2 data bytes gets no reply, and neither does the PC
  // address 0xAA in place of the memory-command byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port.output(c.request);
    rt::Bytes got = collect(0.1);
    // Every request's echo comes first and the reply after it.
    ASSERT_EQ(got.substr(0, c.request.size()), c.request);
    rt::Bytes reply = got.substr(c.request.size());
    if (!c.replyData) {
      EXPECT_EQ(reply, "");
      continue;
    }
    // The casts keep header bytes above 0x7F from turning negative before the reply's address and
    // command are rebuilt.
    EXPECT_EQ(reply, sim::makeFrame(0, static_cast<unsigned char>(c.request[1]),
                                    static_cast<unsigned char>(c.request[2]) | 0x80, *c.replyData));
  }

  // The second frame of a split write goes unanswered; the first is answered.
  sim.addFault({sim::FaultKind::NoSecondWriteReply, -1, 1});
  // Start address 120 makes this the second frame of a split write, while address 0 below makes a
  // first frame.
  rt::Bytes second = sim::makeFrame(0, mcb, 5, code + bytes({120, 1}) + "2");
  rt::Bytes first = sim::makeFrame(0, mcb, 5, code + bytes({0, 1}) + "1");
  port.output(first);
  // The reply to a 1-byte write is 4 header bytes, the byte and the checksum: 6 more than the
  // echo.
  EXPECT_EQ(collect(0.1).size(), first.size() + 6);
  port.output(second);
  EXPECT_EQ(collect(0.1), second);
  // The fault applied to one request only, so the same frame sent again is answered.
  port.output(second);
  EXPECT_EQ(collect(0.1).size(), second.size() + 6);
  // Memory grew to hold byte 120, and byte 0 took the first write's "1".
  EXPECT_EQ(sim.scenario().memory.substr(0, 1) + sim.scenario().memory.substr(120, 1), "12");
}
