#include "ostrel/link/connection_search.h"

#include <gtest/gtest.h>

#include "ostrel/link/device_lister.h"
#include "ostrel/link/link_test_support.h"
#include "platform/devices/device_list.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/sim_fixture.h"

using namespace ostrel;

TEST(DeviceLister, IdentifiersAndTexts) {
  GUID_Storage zero, a, b;
  EXPECT_EQ(zero.ToString(":"), "00000000:0000:0000:00:00:00:00:00:00:00:00");
  a.Data1(0x4D36E978);
  a.Data2(-1);
  a.Data4(7, 0x18);
  EXPECT_EQ(a.ToString("-"), "4D36E978-FFFF-0000-00-00-00-00-00-00-00-18");
  b.CopyFromThisClass(a);
  EXPECT_TRUE(a.IsEqual(b));
  b.Data4(7, 0x19);
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_THROW(b.Data4(8, 0), std::out_of_range);
  EXPECT_EQ(DevLister::PadStr("ABC", 2, "0"), "ABC");
  EXPECT_EQ(DevLister::PadStr("ABC", 5, "0"), "00ABC");
  EXPECT_EQ(DevLister::StrTrimToNull(std::string("\0abc", 4)), "");
  EXPECT_EQ(DevLister::StrTrimToNull(std::string("ab\0c", 4)), "ab");
  EXPECT_EQ(DevLister::StrTrimToNull("abc"), "abc");
  DevInfo_Storage d;
  d.DeviceDesc = "Communications Port";
  EXPECT_EQ(d.GetName(), "Communications Port");
  d.FriendlyName = "Communications Port (COM1)";
  EXPECT_EQ(d.GetName(), "Communications Port (COM1)");
}

TEST(DeviceLister, ListsPortsAndReportsStatus) {
  DevLister lister;
  std::vector<GUID_Storage> ids;
  EXPECT_EQ(lister.GetGUIDByName("NoSuchClass", ids), "Incorrect class name");
  ASSERT_EQ(lister.GetGUIDByName("Ports", ids), "OK");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0].ToString("-"), "4D36E978-E325-11CE-BF-C1-08-00-2B-E1-03-18");
  std::string name;
  EXPECT_EQ(lister.GetNameByGUID(ids[0], name), "OK");
  EXPECT_EQ(name, "Ports");
  EXPECT_EQ(lister.GetNameByGUID2(GUID_Storage(), name), "Class not found");

  auto dir = std::filesystem::temp_directory_path() / ("qxlister-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  dev::setSysfsRoot(dir.string());
  dev::setPortsFolder((dir / "ports").string());
  EXPECT_EQ(lister.AddToList(&ids[0], true), "OK");  // no device present
  EXPECT_EQ(lister.ListCount(), 0);
  EXPECT_THROW(lister.Item(1), std::out_of_range);
  dev::setSysfsRoot((dir / "gone").string());
  EXPECT_EQ(lister.AddToList(&ids[0], true).rfind("(BAD HANDLE) ", 0), 0u);
  dev::setSysfsRoot("");
  dev::setPortsFolder("");
  std::filesystem::remove_all(dir);
}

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
  for (const auto& c : cases) EXPECT_EQ(candidatePort(c.name), c.port) << c.name;
}

namespace {

class Search : public sim::SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    useDefaultLinkKeys();
    // No real ports: only the links in the program's ports folder.
    std::filesystem::create_directories(folder() / "tty");
    dev::setSysfsRoot((folder() / "tty").string());
    g_lngCommPort = 1;
    g_lngBaudRate = 38400;
    g_lngProbeAttempts = 1;
    g_intFrameAddr1 = 0;
    g_intFrameAddr2 = 0xAA;
    g_intSendRetries = 0;  // one send per speed keeps the search short
  }
  void TearDown() override {
    dev::setSysfsRoot("");
    SimFixture::TearDown();
  }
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
  sim::Simulator first(modem, (folder() / "ports").string(), 5);
  first.start();
  auto& sim = startConverter();
  full(true);
  ASSERT_TRUE(f_Bol_OpenConnection(port));
  EXPECT_EQ(g_lngCommPort, kCom);
  EXPECT_EQ(first.count(0), 0);  // failed its echo probe
  EXPECT_EQ(sim.count(0), 1);
}

TEST_F(Search, PortHeldByAnotherProgramAsksTheUser) {
  auto& sim = startConverter();
  sim.holdPort(true);
  full(true);
  {
    // Yes: the search goes on and finds the converter on the next port.
    sim::Simulator next(sim::Scenario{}, (folder() / "ports").string(), 9);
    next.start();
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
  EXPECT_THROW(f_Bol_OpenConnection(port), rt::ProgramEnded);
  EXPECT_FALSE(port.portOpen());
}
