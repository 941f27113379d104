/*
 * Runs the VRT transport against a simulated converter on a port at 38400 bit/s with key character
 * 0x4B. The tests check the framing and scrambling for lengths around the payload limit and a
 * reply split into small frames. They check the receive-event pattern a window uses and the echo
 * time-out that ends the program. They also check dropped or late replies, waits that neither
 * serve events nor spin, exact-count echo reads, and the error boxes and numbers for a closed port
 * or a missing key.
 */
#include "ostrel/link/vrt_transport.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "ostrel/link/link_keys.h"
#include "ostrel/link/link_test_support.h"
#include "platform/dialog/dialog_service.h"
#include "platform/testing/cpu_time.h"
#include "simulator/sim_fixture.h"
#include "simulator/vrt.h"

using namespace ostrel;
using rt::bytes;

namespace {

class VrtLink : public LinkFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    // The setting "4B" gives the key character 0x4B that the frame checks XOR with.
    writeLinkKeys({{kKeyVrtKeyChar, "4B"}});
    g_lngCommPort = kCom;
    g_lngBaudRate = 38400;
  }
  void TearDown() override { SimFixture::TearDown(); }
  // The port is reopened after the simulation is installed, so it talks to the VRT converter.
  sim::Vrt start(sim::VrtConverter c = {}) {
    auto& s = startConverter();
    sim::Vrt vrt = sim::installVrt(s, std::move(c));
    EXPECT_TRUE(f_Bol_ReopenPort(port));
    return vrt;
  }
  // Addresses 0 and 0xAA become the first two header bytes of every frame.
  void send(const std::string& command) { sSendVRTCommand("Form3", port, 0, 0xAA, command); }
  std::string reply(float timeout = kVrtReplyTimeout) {
    return fStrInputFromSerialVRT("Form3", port, timeout);
  }
  SerialControl port;
};

}  // namespace

TEST_F(VrtLink, CommandsAreScrambledAndCutIntoFrames) {
  auto vrt = start();
  // With its carriage return, 249 characters fill one last frame exactly, 250 need a second frame
  // of 1, and 520 go as 250, 250 and 21.
  struct {
    size_t length;
    std::vector<std::pair<int, int>> frames;  // type, n
  } cases[] = {
      {0, {{0x5A, 1}}},  // only the carriage return
      {12, {{0x5A, 13}}},
      {249, {{0x5A, 250}}},
      {250, {{0x5B, 250}, {0x5A, 1}}},
      {520, {{0x5B, 250}, {0x5B, 250}, {0x5A, 21}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string command;
    for (size_t i = 0; i < c.length; ++i) command.push_back(static_cast<char>('A' + i % 26));
    converter().clearLog();
    send(command);
    EXPECT_EQ(port.rThreshold(), 1);
    // Reading the reply here also keeps it from lingering for the next case's echo wait.
    EXPECT_EQ(reply(), "1:CMD ERR\r\n");

    // Frame by frame: header, the scrambled bytes (key character 0x4B), checksum.
    const std::string plain = command + "\r";
    auto log = converter().requests();
    ASSERT_EQ(log.size(), c.frames.size());
    size_t at = 0;
    for (size_t f = 0; f < log.size(); ++f) {
      const rt::Bytes& frame = log[f].frame;
      auto [type, n] = c.frames[f];
      // Each frame is four header bytes, n payload bytes and one checksum byte.
      ASSERT_EQ(frame.size(), 5u + n);
      EXPECT_EQ(frame.substr(0, 4), bytes({0x00, 0xAA, type, n}));
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(frame[4 + i], static_cast<char>(plain[at + i] ^ 0x4B)) << at + i;
      EXPECT_EQ(rt::byteAt(frame, frame.size()), f_Int_CheckSum(frame.substr(0, 4 + n)));
      at += n;
    }
    // The converter unscrambled the whole command.
    EXPECT_EQ(vrt.snapshot().commands.back(), command);
  }
}

TEST_F(VrtLink, RepliesGatheredOverFramesAndListingLines) {
  sim::VrtConverter c;
  c.model = std::string(40, 'M') + " Ver. 3.61";
  // The model reply is 50 characters plus CR LF, 52 bytes, so with 7-byte payloads it arrives as
  // seven full frames and one of 3.
  c.replyPayload = 7;  // every reply spread over several frames
  c.configLines = {"A", "B", "C"};
  c.events = {"ev1", "ev2"};
  c.refusedEvents = {2};
  auto vrt = start(c);

  // The command's own carriage return is followed by the one send appends.
  send("MODSV?\r");
  std::string model = reply();
  EXPECT_EQ(model, c.model + "\r\n");
  sClearControlChar("Form3", model);
  EXPECT_EQ(model, c.model);

  struct {
    std::string command;
    std::vector<std::string> replies;
  } cases[] = {
      {"DTIME?\r", {"05/03/2004 14:07:09\r\n"}},
      {"DLERD?\r", {"2\r\n"}},
      {"DLERD=1\r", {"ev1\r\n"}},
      {"DLERD=2\r", {"5:ACCESS ERR\r\n"}},
      {"CFLST?\r", {"A\r\n", "B\r\n", "C\r\n", "0:OK\r\n"}},
      {"DLERE=1\r", {"0:OK\r\n"}},
      {"DLERD?\r", {"0\r\n"}},
  };
  for (const auto& k : cases) {
    send(k.command);
    for (const auto& r : k.replies) EXPECT_EQ(reply(), r) << k.command;
  }
  vrt.change([](sim::VrtConverter& v) { v.refuseAll = true; });
  send("CFLST?\r");
  EXPECT_EQ(reply(), "5:ACCESS ERR\r\n");
}

TEST_F(VrtLink, ListingRepliesComeThroughTheReceiveEvent) {
  sim::VrtConverter c;
  c.configLines = {"line 1", "line 2", "line 3", "line 4"};
  start(c);
  // As the window does: each receive event reads one reply; "0:OK" disarms.
  std::vector<std::string> got;
  port.setOnComm([&](int) {
    std::string r = reply();
    sClearControlChar("Form3", r);
    got.push_back(r);
    // "0:OK" or a time-out ("") sets the threshold to 0, which also ends the loop below.
    if (r == "0:OK" || r.empty()) port.setRThreshold(0);
  });
  send("CFLST?\r");
  double start = rt::now();
  while (port.rThreshold() > 0 && rt::now() - start < 5) rt::waitForEvents(0.05);
  EXPECT_EQ(got, (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4", "0:OK"}));
}

TEST_F(VrtLink, NoEchoEndsTheProgramWithinTheEchoTimeout) {
  start();
  // The first of two frames gets no echo (and a middle frame no reply).
  converter().addFault({sim::FaultKind::NoEcho, -1, 1});
  dlg::ScopedScriptedDialogs d;
  double t0 = rt::now();
  // 300 characters plus the carriage return make two frames.
  EXPECT_THROW(send(std::string(300, 'x')), rt::ProgramEnded);
  double took = rt::now() - t0;
  // The first echo wait alone takes the 0.5 s time-out; the line time at 38400 bit/s keeps the
  // total well under 0.8 s.
  EXPECT_GE(took, 0.5);
  EXPECT_LT(took, 0.8);
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].text, "Comunication error !   Program terminated.");
  EXPECT_EQ(d.messages()[0].title, "OSTREL - Ver. 1.0.0");
  EXPECT_EQ(d.messages()[0].icon, dlg::Icon::Critical);
}

TEST_F(VrtLink, BadOrLateRepliesEndAtTheTimeout) {
  start();
  struct {
    sim::Fault fault;
    float timeout;
    std::string expect;
  } cases[] = {
      {{sim::FaultKind::BadChecksum, 0x5A, 1}, 0.5f, ""},  // the closing frame is dropped
      {{sim::FaultKind::Delay, 0x5A, 1, 0.8}, 0.4f, ""},
      // a late reply within a time-out with room for a loaded machine
      {{sim::FaultKind::Delay, 0x5A, 1, 0.2}, 1.5f, "05/03/2004 14:07:09\r\n"},
  };
  for (const auto& c : cases) {
    converter().clearFaults();
    converter().addFault(c.fault);
    send("DTIME?\r");
    double t0 = rt::now();
    EXPECT_EQ(reply(c.timeout), c.expect);
    double took = rt::now() - t0;
    // Neither a dropped closing frame nor a late one may stretch the wait past its time-out.
    EXPECT_LT(took, c.timeout + 0.1);
    if (c.expect.empty()) {
      EXPECT_GE(took, c.timeout);
    }
    // The buffer is emptied, late frames are given 0.5 s to arrive, and it is emptied again, so
    // each case starts clean.
    port.setInBufferCount(0);  // the late reply
    rt::waitForEvents(0.5);
    port.setInBufferCount(0);
  }
}

TEST_F(VrtLink, WaitsNeitherYieldNorSpin) {
  start();        // a converter that says nothing unasked
  // The timer is tied to scope, so nothing it queued outlives the test.
  QObject scope;  // what the test queues ends with it
  bool timerRan = false;
  QTimer::singleShot(0, &scope, [&] { timerRan = true; });
  double cpu0 = qxtest::threadCpuSeconds(), t0 = rt::now();
  EXPECT_EQ(reply(0.4f), "");
  EXPECT_EQ(fStrInputFromSerial("Form3", port, 3, 0.3f), "");
  double wall = rt::now() - t0, cpu = qxtest::threadCpuSeconds() - cpu0;
  EXPECT_GE(wall, 0.7);
  EXPECT_LT(wall, 0.9);
  // The two waits take 0.4 + 0.3 s on the wall clock; processor time under a tenth of that shows
  // they blocked rather than polled.
  EXPECT_LT(cpu, 0.1 * wall);
  EXPECT_FALSE(timerRan);  // no event was served during the waits
  // Only once events are served does the queued timer run.
  rt::doEvents();
  EXPECT_TRUE(timerRan);
}

TEST_F(VrtLink, EchoWaitTakesExactlyTheCount) {
  start();
  port.output("0123456789AB");  // echoed; no frame, no answer
  while (port.inBufferCount() < 12) ASSERT_TRUE(port.waitReadable(0.5));
  // Of the 12 echoed bytes, 10 are read and 2 stay buffered.
  EXPECT_EQ(fStrInputFromSerial("Form3", port, 10, kVrtEchoTimeout), "0123456789");
  EXPECT_EQ(port.inBufferCount(), 2);
}

TEST_F(VrtLink, ErrorPaths) {
  start();
  // With the port closed, every port call raises error 8018.
  ASSERT_TRUE(f_Bol_ClosePort(port));
  {
    dlg::ScopedScriptedDialogs d;
    try {
      send("DTIME?\r");
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, rt::kErrorBase);
      EXPECT_EQ(e.description, "");
    }
    ASSERT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(
        d.messages()[0].text,
        "OSTREL\r\nForm3\r\nSub sSendVRTCommand\r\n\r\nError Source: Ostrel\r\n"
        "Error Number: 8018\r\nError Description: Operation valid only when the port is open");
    // This title comes from sSendVRTCommand's own handler, unlike the " - Ver." title of the
    // no-echo box.
    EXPECT_EQ(d.messages()[0].title, " - OSTREL");
  }
  {
    dlg::ScopedScriptedDialogs d;
    // The reply wait reports its error through waitFailed, which ends the program after the box.
    EXPECT_THROW(reply(), rt::ProgramEnded);
    ASSERT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(
        d.messages()[0].text.rfind("OSTREL\r\nForm3\r\n\r\nFunction fStrInputFromSerialVRT\r\n\r\n"
                                   "Error Source: Ostrel\r\nError Number: 8018",
                                   0),
        0u);
    EXPECT_EQ(d.messages()[0].title, "OSTREL - Ver. 1.0.0");
  }
  // The key character comes from the settings; without it nothing is sent.
  writeLinkKeys({{kKeyVrtKeyChar, ""}});
  ASSERT_TRUE(f_Bol_ReopenPort(port));
  converter().clearLog();
  try {
    send("DTIME?\r");
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number, rt::kErrorBase);
  }
  // No frame reached the converter when the key setting is empty.
  EXPECT_TRUE(converter().requests().empty());
}
