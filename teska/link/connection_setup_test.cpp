/*
 * Runs the connection set-up against a simulated converter that answers on port 7 at 38400. It
 * covers a right remembered pair, a wrong port or speed, a converter that appears late, and
 * settings that end the program.
 */
#include "teska/link/connection_setup.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/testing/cpu_time.h"
#include "teska/link/link_test_support.h"

namespace teska {
namespace {

using Strings = std::vector<std::string>;

// A settings file with the last port and speed among other keys.
std::string settings(const std::string& port, const std::string& speed) {
  // Other keys surround the two link keys, so the tests show that a rewrite leaves them and their
  // order alone.
  return "[Key] NameFileErrorlog\r\nErrorLog.txt\r\n"
         "[Key] LastComunicationPort\r\n" +
         port +
         "\r\n"
         "[Key] PathDirMDD\r\n/opt/teska/MDDFiles/\r\n"
         "[Key] LastComunicationSpeed\r\n" +
         speed + "\r\n";
}

class ConnectionSetup : public testing::LinkTest {
 protected:
  std::string settingsPath() const { return (folder() / "TeskaSettings.txt").string(); }
  void storeLast(const std::string& port, const std::string& speed) {
    testing::writeFile(settingsPath(), settings(port, speed));
  }
  void connect() {
    s_ConvConnection(port, settingsPath(), portCaptions.sink(), speedCaptions.sink());
  }
};

TEST_F(ConnectionSetup, TheRightRememberedPortLeavesTheSettingsAsTheyWere) {
  auto& sim = startConverter();
  storeLast("7", "38400");
  connect();
  // The file is byte for byte as stored, and exactly one command-0 request reached the converter.
  EXPECT_EQ(testing::readFile(settingsPath()), settings("7", "38400"));
  EXPECT_EQ(sim.count(0), 1);
  EXPECT_TRUE(port.portOpen());
  EXPECT_FALSE(v_Bol_SearchPorts1 || v_Bol_SearchPorts2);
  EXPECT_EQ(v_Int_CommPort, 7);
  EXPECT_EQ(portCaptions.captions, Strings{"Serial Port: USB SERIAL PORT (COM7)"});
  // The speed label is cleared first, then shows the speed that answered.
  EXPECT_EQ(speedCaptions.captions, (Strings{"", "Connection Speed: 38400"}));
  EXPECT_TRUE(boxes.messages().empty());
}

TEST_F(ConnectionSetup, AMovedConverterIsSearchedAndBothKeysRewritten) {
  auto& sim = startConverter();
  // Port 5 misses the converter entirely, and port 7 at 19200 is the right port at the wrong
  // speed. Both must lead to a search that rewrites both keys to 7 and 38400.
  const struct {
    const char* port;
    const char* speed;
  } stored[] = {{"5", "38400"},   // another port
                {"7", "19200"}};  // the right port at another speed
  for (const auto& last : stored) {
    SCOPED_TRACE(std::string(last.port) + " " + last.speed);
    storeLast(last.port, last.speed);
    port.setPortOpen(false);
    sim.clearLog();
    v_Int_AddrPC = 0xFF;  // left by an earlier identification
    connect();
    EXPECT_EQ(testing::readFile(settingsPath()), settings("7", "38400"));
    EXPECT_TRUE(port.portOpen());
    EXPECT_EQ(port.settings(), "38400,N,8,1");
    EXPECT_TRUE(v_Bol_SearchPorts1 && v_Bol_SearchPorts2);
    EXPECT_EQ(v_Int_AddrPC, 0xAA);
    // The last request is the identify frame sent from address 0xAA, which shows that
    // setLinkValues reset the PC address from 0xFF.
    EXPECT_EQ(sim.requests().back().frame, rt::bytes({0x00, 0xAA, 0x00, 0x00, 0xAA}));
  }
  EXPECT_TRUE(boxes.messages().empty());
}

TEST_F(ConnectionSetup, AConverterSwitchedOnLateIsFoundWithoutBusyWaiting) {
  storeLast("3", "19200");
  // Starts the converter 0.8 s into the connect, so the first passes find no port to try.
  QTimer::singleShot(800, [&] { startConverter(); });
  const double cpu = qxtest::threadCpuSeconds();
  const double start = rt::now();
  connect();  // no port at all until the converter comes
  const double took = rt::now() - start;
  EXPECT_GE(took, 0.8);
  // Thread CPU time under 30% of the wall time shows that the search rests between passes instead
  // of spinning.
  EXPECT_LT(qxtest::threadCpuSeconds() - cpu, 0.3 * took);
  EXPECT_EQ(testing::readFile(settingsPath()), settings("7", "38400"));
  EXPECT_EQ(converter().count(0), 1);
}

TEST_F(ConnectionSetup, FailuresEndTheProgram) {
  startConverter();
  // A stored port that is no number: reported here, naming the key, the
  // value and the file, logged, then the end.
  storeLast("COM7", "38400");
  // The stored port COM7 is no number. It gives a type mismatch (13), reported in a critical box,
  // logged, and the program ends with the port still closed.
  EXPECT_THROW(connect(), rt::ProgramEnded);
  const std::string report =
      "TESKA\r\nForm1\r\n\r\nSub s_ConvConnection\r\n\r\n"
      "Error Source: Teska\r\nError Number: 13\r\nError Description: Type mismatch: "
      "[Key] LastComunicationPort holds \"COM7\" in " +
      settingsPath();
  EXPECT_EQ(boxTexts(), Strings{report});
  EXPECT_EQ(boxes.messages().at(0).title, "BENCH-PC - TESKA - Ver. 1.0.4");
  EXPECT_EQ(boxes.messages().at(0).icon, dlg::Icon::Critical);
  EXPECT_EQ(log(), testing::logEntry(report));
  EXPECT_FALSE(port.portOpen());

  // A missing key: the store's report only.
  boxes.clear();
  // The speed key is missing, so only the store's own report appears, with no second one from
  // s_ConvConnection.
  testing::writeFile(settingsPath(), "[Key] LastComunicationPort\r\n7\r\n");
  EXPECT_THROW(connect(), rt::ProgramEnded);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_NE(boxTexts()[0].find("Key not found in the file !"), std::string::npos);
}

}  // namespace
}  // namespace teska
