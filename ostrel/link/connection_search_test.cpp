/*
 * Tests the port search against simulated converters: which device names count as candidates, the
 * full search over speeds, the saved-port check, passing over a port that fails the echo probe,
 * and the question asked when another program holds a port. The Search fixture turns send retries
 * off so that each tried speed costs exactly one identify request; the command-0 counts below rely
 * on this.
 */
#include "ostrel/link/connection_search.h"

#include <gtest/gtest.h>

#include "ostrel/link/link_test_support.h"
#include "platform/devices/device_list.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/sim_fixture.h"

using namespace ostrel;

TEST(ConnectionSearch, CandidateNames) {
  struct {
    const char* name;
    int32_t port;
  } cases[] = {{"COMMUNICATIONS PORT (COM1)", 1},
               {"COMMUNICATIONS PORT (COM2)", 2},
               {"COMMUNICATIONS PORT (COM3)", 0},
               {"USB SERIAL PORT (COM12)", 12},
               {"USB SERIAL DEVICE (COM65)", 0},
               {"USB SERIAL PORT (COMX)", 0},
               {"USB SERIAL PORT", 0},
               {"USB SERIAL PORT (COM)", 0}};
  // Only COM1 and COM2 count among communications ports. A USB serial port counts with any numeric
  // COM number. A missing or non-numeric number, or another device kind, gives 0.
  for (const auto& c : cases) EXPECT_EQ(candidatePort(c.name), c.port) << c.name;
}

namespace {

class Search : public LinkFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    useDefaultLinkKeys();
    s_SetLinkDefaults();
    g_intSendRetries = 0;  // one send per speed keeps the search short
  }
  // Both flags on select the full search. Both off select the saved-port check.
  void full(bool on) { g_bolSearchPorts1 = g_bolSearchPorts2 = on; }
  SerialControl port;
};

}  // namespace

TEST_F(Search, FullSearchFindsAConverterAt2400) {
  sim::Scenario s;
  s.baud = 2400;
  auto& sim = startConverter(s);
  full(true);
  ASSERT_TRUE(f_Bol_OpenConnection(port));
  EXPECT_EQ(g_lngCommPort, kCom);
  EXPECT_EQ(g_lngBaudRate, 2400);
  EXPECT_TRUE(port.portOpen());
  EXPECT_EQ(port.settings(), "2400,N,8,1");
  EXPECT_EQ(sim.count(0), 4);  // 38400, 19200, 9600 and then 2400
  // The echo probe's AT CR is no request frame, so the simulator keeps it as stray bytes.
  EXPECT_EQ(sim.strayBytes(), "AT\r");
}

TEST_F(Search, SavedPortIsProbedAloneAtTheSavedSpeed) {
  auto& sim = startConverter();
  full(false);
  g_lngCommPort = kCom;
  g_lngBaudRate = 38400;
  ASSERT_TRUE(f_Bol_OpenConnection(port));
  EXPECT_EQ(sim.count(0), 1);
  f_Bol_ClosePort(port);
  g_lngBaudRate = 9600;  // saved speed wrong: no search of other speeds
  sim.clearLog();
  // The wrong saved speed costs one unanswered identify, leaves the port closed and keeps the
  // saved speed unchanged.
  EXPECT_FALSE(f_Bol_OpenConnection(port));
  EXPECT_FALSE(port.portOpen());
  EXPECT_EQ(sim.count(0), 1);
  EXPECT_EQ(g_lngBaudRate, 9600);
  g_lngCommPort = 3;  // no such candidate
  sim.clearLog();
  EXPECT_FALSE(f_Bol_OpenConnection(port));
  EXPECT_EQ(sim.count(0), 0);
}

TEST_F(Search, ModemPortIsSkippedAndTheSecondCandidateFound) {
  sim::Scenario modem;
  modem.modem = true;
  // A second simulator on port 5 plays a modem beside the converter's port.
  sim::Simulator first(modem, (folder() / "ports").string(), 5);
  first.start();
  auto& sim = startConverter();
  full(true);
  // The search passes over the modem's port without sending it an identify request and ends on
  // kCom.
  ASSERT_TRUE(f_Bol_OpenConnection(port));
  EXPECT_EQ(g_lngCommPort, kCom);
  EXPECT_EQ(first.count(0), 0);  // failed its echo probe
  EXPECT_EQ(sim.count(0), 1);
}

TEST_F(Search, PortHeldByAnotherProgramAsksTheUser) {
  auto& sim = startConverter();
  // The converter's port reports itself held, so opening it raises the port-open error that asks
  // the user whether to search on.
  sim.holdPort(true);
  full(true);
  {
    // Yes: the search goes on and finds the converter on the next port.
    sim::Simulator next(sim::Scenario{}, (folder() / "ports").string(), 9);
    next.start();
    // The scripted dialogs answer the one question with Yes and record the box for the checks
    // below.
    dlg::ScopedScriptedDialogs boxes;
    boxes.answer(dlg::Answer::Yes);
    EXPECT_TRUE(f_Bol_OpenConnection(port));
    EXPECT_EQ(g_lngCommPort, 9);
    f_Bol_ClosePort(port);
    ASSERT_EQ(boxes.messages().size(), 1u);
    const auto box = boxes.messages()[0];
    EXPECT_EQ(box.buttons, dlg::Buttons::YesNo);
    EXPECT_EQ(box.icon, dlg::Icon::Exclamation);
    EXPECT_EQ(
        box.text,
        "Error Source: Ostrel\r\nError Number: 8005\r\nError Description: Port already open\r\n"
        "\r\n\r\nConnection problems !\r\n\r\n"
        "Check the power supply of the Flow meter or if it is in energy saving state\r\n\r\n"
        "Close the DOS window if it is open\r\n\r\n"
        "The COM port related to USB SERIAL PORT maybe is used by another application as "
        "Bluetooth\r\n"
        "Check Bluetooth device about COM serial port in the property settings task\r\n\r\n\r\n"
        "Searching the connection in the other serial port of the PC ?");
  }
  dlg::ScopedScriptedDialogs boxes;
  boxes.answer(dlg::Answer::No);
  // With No, the program ends: ProgramEnded reaches the caller through both search layers, and the
  // port is left closed.
  EXPECT_THROW(f_Bol_OpenConnection(port), rt::ProgramEnded);
  EXPECT_FALSE(port.portOpen());
}
