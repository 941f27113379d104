/*
 * Tests the port search against simulated converters and silent pseudo-terminal lines, with the
 * present ports faked by name. Each test picks the mode with searchMode, runs
 * f_Bol_SearchConnection through search(), then checks what each line received, how many identify
 * requests the simulator counted, and the port, speed, captions and boxes left behind.
 */
#include "teska/link/port_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTimer>
#include <cerrno>

#include "platform/devices/scoped_device_folders.h"
#include "teska/link/link_test_support.h"

namespace teska {
namespace {

using Strings = std::vector<std::string>;

// The bytes a program sent down a line with nothing behind it.
rt::Bytes received(serial::PseudoTerminal& line) {
  // Drains the master end until read gives no more bytes; a second call returns only what arrived
  // since, which later checks rely on.
  rt::Bytes in;
  char buf[256];
  ssize_t n;
  while ((n = ::read(line.master(), buf, sizeof buf)) > 0) in.append(buf, static_cast<size_t>(n));
  return in;
}

class PortSearch : public testing::LinkTest {
 protected:
  void searchMode(bool on) { v_Bol_SearchPorts1 = v_Bol_SearchPorts2 = on; }
  bool search() {
    // The search ignores the caller name.
    return f_Bol_SearchConnection("Form1", port, portCaptions.sink(), speedCaptions.sink());
  }
};

// Going by the expected captions, only COM1 and the USB Serial Port names count as candidates;
// COM3 and the USB Serial Device are never captioned.
TEST_F(PortSearch, CandidatesByNameAndTheirNumbers) {
  dev::ScopedFakePorts ports({"Communications Port (COM1)", "Communications Port (COM3)",
                              "USB Serial Port (COM12)", "USB Serial Port (COMX)",
                              "USB Serial Device (COM65)", "USB Serial Port (COM7)"});
  serial::PseudoTerminal& com1 = silentAt(1);
  serial::PseudoTerminal& com3 = silentAt(3);
  auto& sim = startConverter();
  searchMode(true);
  ASSERT_TRUE(search());
  // COM12 has no line behind it; the name without a port number is passed
  // over and the search goes on to the converter.
  EXPECT_EQ(portCaptions.captions, (Strings{"Serial Port: COMMUNICATIONS PORT (COM1)",
                                            "Serial Port: USB SERIAL PORT (COM12)",
                                            "Serial Port: USB SERIAL PORT (COM7)"}));
  EXPECT_EQ(received(com1), "AT\r");
  EXPECT_EQ(received(com3), "");  // never opened
  EXPECT_EQ(v_Int_CommPort, 7);
  EXPECT_EQ(v_Str_CommSpeed, "38400");
  // One identify request: the echo at 38400 passed and the first speed answered.
  EXPECT_EQ(sim.count(0), 1);
}

TEST_F(PortSearch, ConverterAt19200BehindASilentCom1) {
  dev::ScopedFakePorts ports(
      {"Communications Port (COM1)", "Communications Port (COM3)", "USB Serial Port (COM5)"});
  serial::PseudoTerminal& com1 = silentAt(1);
  sim::Scenario slow;
  slow.baud = 19200;
  auto& sim = startAt(5, slow);
  searchMode(true);
  ASSERT_TRUE(search());
  EXPECT_EQ(v_Int_CommPort, 5);
  EXPECT_EQ(v_Str_CommSpeed, "19200");
  EXPECT_TRUE(port.portOpen());
  EXPECT_EQ(port.settings(), "19200,N,8,1");
  EXPECT_EQ(received(com1), "AT\r");    // its echo probe failed: no identify request
  EXPECT_EQ(sim.strayBytes(), "AT\r");  // the echo probe ran at 38400
  EXPECT_EQ(sim.count(0), 7);           // six unanswered at 38400, one at 19200
  // One blank per candidate, COM1 then COM5, each written before its echo probe, then one caption
  // per speed tried on COM5.
  EXPECT_EQ(speedCaptions.captions,
            (Strings{"", "", "Connection Speed: 38400", "Connection Speed: 19200"}));
}

TEST_F(PortSearch, RememberedModeProbesOnlyTheRememberedPort) {
  dev::ScopedFakePorts ports({"Communications Port (COM1)", "USB Serial Port (COM5)"});
  auto& sim = startAt(1);
  serial::PseudoTerminal& com5 = silentAt(5);
  searchMode(false);
  v_Int_CommPort = 5;  // the converter has moved to COM1
  v_Str_CommSpeed = "38400";
  // The silent COM5 fails its echo, and COM1 is captioned but never probed, so the search fails
  // with the port closed.
  EXPECT_FALSE(search());
  EXPECT_FALSE(port.portOpen());
  EXPECT_EQ(received(com5), "AT\r");
  EXPECT_EQ(sim.strayBytes(), "");
  EXPECT_TRUE(sim.requests().empty());
  EXPECT_EQ(portCaptions.captions, (Strings{"Serial Port: COMMUNICATIONS PORT (COM1)",
                                            "Serial Port: USB SERIAL PORT (COM5)"}));

  v_Int_CommPort = 1;
  speedCaptions.captions.clear();
  ASSERT_TRUE(search());
  EXPECT_EQ(sim.count(0), 1);
  EXPECT_EQ(port.settings(), "38400,N,8,1");
  // Only one blank: COM1 is first in the list and answers, so COM5 is never reached.
  EXPECT_EQ(speedCaptions.captions, (Strings{"", "Connection Speed: 38400"}));
  EXPECT_EQ(received(com5), "");
}

// Both orders of the flags are tried; the empty captions show the return comes before any
// candidate.
TEST_F(PortSearch, MixedFlagsOpenNothing) {
  auto& sim = startConverter();
  v_Int_CommPort = kCom;
  v_Str_CommSpeed = "38400";
  for (bool first : {true, false}) {
    v_Bol_SearchPorts1 = first;
    v_Bol_SearchPorts2 = !first;
    EXPECT_FALSE(search());
  }
  EXPECT_FALSE(port.portOpen());
  EXPECT_TRUE(portCaptions.captions.empty());
  EXPECT_EQ(sim.strayBytes(), "");
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(PortSearch, AListThatCannotBeReadFindsNothing) {
  // The lister fails with EIO, so the search gives up before probing, even though COM7 has a
  // converter.
  dev::ScopedFakePorts ports({"USB Serial Port (COM7)"}, EIO);
  auto& sim = startConverter();
  searchMode(true);
  EXPECT_FALSE(search());
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(PortSearch, EchoProbe) {
  serial::PseudoTerminal& line = silentAt(3);
  struct Case {
    const char* what;
    rt::Bytes answer;  // what the line gives back once "AT" CR came
    bool passes;
  } cases[] = {{"its own three bytes", "AT\r", true},
               {"a byte after the echo", "AT\rO", false},
               {"a modem's answer", "AT\r\r\nOK\r\n", false},
               {"two bytes only", "AT", false},
               {"silence", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Bytes heard;
    bool answered = false;
    QTimer echo;
    // Every 5 ms the timer drains the line and, once "AT" CR has shown up, writes the case's
    // answer back a single time.
    QObject::connect(&echo, &QTimer::timeout, [&] {
      heard += received(line);
      if (!answered && heard.find("AT\r") != rt::Bytes::npos) {
        answered = true;
        if (!c.answer.empty()) {
          ASSERT_EQ(::write(line.master(), c.answer.data(), c.answer.size()),
                    static_cast<ssize_t>(c.answer.size()));
        }
      }
    });
    echo.start(5);
    // One attempt only, so the line must hear exactly one probe.
    EXPECT_EQ(f_Bol_CheckPortEcho(port, 3, 38400, 1), c.passes);
    EXPECT_EQ(port.portOpen(), c.passes);
    if (c.passes) {
      EXPECT_EQ(port.settings(), "38400,N,8,1");
    }
    EXPECT_EQ(heard, "AT\r");
    // A passing probe leaves the port open, so it is closed before the next case.
    port.setPortOpen(false);
  }
}

TEST_F(PortSearch, SpeedProbeNeedsAnAttemptAndLeavesTheAnsweredPortOpen) {
  sim::Scenario qx731;
  qx731.model = "QX 731";  // answers at the PC address 0xFF as well
  auto& sim = startConverter(qx731);
  // Zero attempts: false, the port closed, and no identify request reached the simulator.
  EXPECT_FALSE(f_Bol_CheckConverterSpeed(port, kCom, 38400, 0, 0));
  EXPECT_FALSE(port.portOpen());
  EXPECT_EQ(sim.count(0), 0);
  v_Int_AddrPC = 0xFF;
  ASSERT_TRUE(f_Bol_CheckConverterSpeed(port, kCom, 38400, 0, 1));
  EXPECT_TRUE(port.portOpen());
  ASSERT_EQ(sim.requests().size(), 1u);
  EXPECT_EQ(sim.requests()[0].frame, rt::bytes({0x00, 0xFF, 0x00, 0x00, 0xFF}));
}

TEST_F(PortSearch, PortHeldByAnotherProgramAsks) {
  dev::ScopedFakePorts ports({"USB Serial Port (COM5)", "USB Serial Port (COM7)"});
  // The simulator on COM5 holds its port, so opening it fails with the port-open error and the box
  // asks.
  startAt(5).holdPort(true);
  auto& sim = startConverter();
  searchMode(true);
  boxes.answer(dlg::Answer::Yes);
  ASSERT_TRUE(search());  // Yes: on to the next candidate
  EXPECT_EQ(v_Int_CommPort, 7);
  ASSERT_EQ(boxes.messages().size(), 1u);
  const dlg::MessageRequest box = boxes.messages()[0];
  EXPECT_EQ(box.buttons, dlg::Buttons::YesNo);
  EXPECT_EQ(box.icon, dlg::Icon::Exclamation);
  EXPECT_EQ(box.title, "");  // the program's title
  // The failure's lines, then the shared advice and question.
  EXPECT_EQ(box.text.rfind("Error Source: Teska\r\nError Number: 8005\r\n"
                           "Error Description: Port already open\r\n\r\n\r\nConnection problems !",
                           0),
            0u);
  EXPECT_TRUE(
      box.text.ends_with("\r\nSearching the connection in the other serial port of the PC ?"));

  // Closes the port the first search left open and clears the simulator's log, so the second run's
  // requests start from none.
  port.setPortOpen(false);
  sim.clearLog();
  boxes.answer(dlg::Answer::No);
  // COM5 comes first, so No ends the program before COM7 is probed.
  EXPECT_THROW(search(), rt::ProgramEnded);  // No: the program ends
  EXPECT_FALSE(port.portOpen());
  EXPECT_TRUE(sim.requests().empty());
}

}  // namespace
}  // namespace teska
