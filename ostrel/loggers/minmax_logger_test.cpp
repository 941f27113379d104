/*
 * Tests of the min/max download against the simulated converter. Each family's report is checked
 * against golden files and key lines, and its request frames are compared in order. The clear is
 * checked to go out only when a re-read matches the values kept by the last download. Short
 * replies, foreign command bytes and values too wide for their field are driven through the same
 * download.
 */
#include <limits>

#include "ostrel/loggers/logger_test_support.h"

using namespace ostrel;

namespace {

class MinMaxLogger : public LoggerTest {
 protected:
  std::string download() { return f_Str_DownloadMinMaxLogger(port, false); }
  // Header 00 AA, command 0x0C, one data byte 0, checksum; the clear frame differs only in its
  // data byte 0xAA.
  std::string minMaxRead = frame({0x00, 0xAA, 0x0C, 0x01, 0x00});
};

sim::MinMaxContents contents(std::vector<float> values, rt::Bytes flowUnit, int decimals) {
  sim::MinMaxContents m;
  m.values = std::move(values);
  m.flowUnit = std::move(flowUnit);
  m.flowDecimals = decimals;
  return m;
}

}  // namespace

TEST_F(MinMaxLogger, SingleFlowFamily) {
  // 12.3456 with 2 decimals gives 12.35 and 0.5 gives 0.50, each right-aligned to 15 characters.
  start(model("QX 741"), {.minMax = contents({12.3456f, 0.5f}, "l/mi", 2)});
  std::string report = download();
  expectGolden("minmax_single.txt", report);
  EXPECT_NE(report.find("\r\nMAX=          12.35\r\nMIN=           0.50\r\n"), std::string::npos);
  EXPECT_EQ(requestsSeen(),
            (std::vector<std::string>{kIdentify, kIdentify, kLanguageRead,
                                      frame({0x00, 0xAA, 0x01, 0x02, 0x00, 0x16}), minMaxRead}));
}

TEST_F(MinMaxLogger, HeatFamily) {
  // Reply order: flow max/min, power max/min, then max and min of three temperatures.
  sim::MinMaxContents m = contents(
      {40.256f, 1.5f, 120.54f, 0.0f, 21.5f, 20.0f, 80.004f, -5.125f, 70.25f, 15.0f}, "m3/h", 1);
  m.powerUnit = "kW";
  m.powerDecimals = 0;
  m.temperatureUnit = "C";
  start(model("QX 742"), {.minMax = m});
  expectGolden("minmax_heat.txt", download());
  EXPECT_EQ(requestsSeen()[3], frame({0x00, 0xAA, 0x01, 0x02, 0x00, 0x52}));
}

TEST_F(MinMaxLogger, FlowAndAuxiliaryFamily) {
  sim::Scenario s = model("QX 784");
  // (0x16 >> 2) & 7 = 5 selects the sixth unit; 0x16 & 3 = 2.
  s.memory[0xB4] = 0x16;  // degrees Celsius, 2 decimals
  start(s, {.minMax = contents({30.0f, -0.5f, 85.125f, 4.0f}, "m3/h", 0)});
  expectGolden("minmax_aux.txt", download());
  // The unit byte and the own unit are read with command 6 between the flow block and the values.
  EXPECT_EQ(requestsSeen(),
            (std::vector<std::string>{
                kIdentify, kIdentify, kLanguageRead, frame({0x00, 0xAA, 0x01, 0x02, 0x00, 0x16}),
                frame({0x00, 0xAA, 0x06, 0x04, 0x4D, 0x61, 0xB4, 0x01}),
                frame({0x00, 0xAA, 0x06, 0x04, 0x4D, 0x61, 0xB5, 0x03}), minMaxRead}));
}

TEST_F(MinMaxLogger, AuxiliaryUnitAndDecimalsFromTheUnitByte) {
  struct {
    int unitByte;
    const char* unit;
    const char* max;
  } cases[] = {{0x00, "(bar)", "AUX MAX=              1"},
               {0x05, "(psi)", "AUX MAX=            1.2"},
               {0x0A, "(kPa)", "AUX MAX=           1.25"},
               {0x0F, "(atm)", "AUX MAX=          1.250"},
               {0x10, "(mca)", "AUX MAX=              1"},
               {0x14,
                "(\xB0"
                "C)",
                "AUX MAX=              1"},
               {0x18,
                "(\xB0"
                "F)",
                "AUX MAX=              1"},
               {0x1C, "(ab)", "AUX MAX=              1"}};
  // Aux max is 1.25; decimals come from bits 0-1, so 0x05 shows one, 0x0A two and 0x0F three,
  // while 0x1C's index 7 shows the own unit as ab.
  auto& sim = start(model("QX 785"), {.minMax = contents({1.0f, 0.0f, 1.25f, 0.0f}, "m3/h", 0)});
  sim.update([](sim::Scenario& s) { s.memory.replace(0xB5, 3, rt::bytes({'a', 0, 'b'})); });
  for (const auto& c : cases) {
    sim.update([&](sim::Scenario& s) { s.memory[0xB4] = static_cast<char>(c.unitByte); });
    std::string report = download();
    EXPECT_NE(report.find(std::string("\r\n") + c.unit + "\r\n" + c.max + "\r\n"),
              std::string::npos)
        << report;
  }
}

TEST_F(MinMaxLogger, QuantityNameBelongsToTheConnectedModelOnly) {
  start(model("QX 742"));
  EXPECT_NE(download().find("\r\n\r\n\r\nFLOW\r\n\r\n("), std::string::npos);
  // The QX 742's names stay in the table when a QX 513 is connected next.
  converter().update([](sim::Scenario& s) { s.model = "QX 513"; });
  g_strModel = "QX 513";
  s_LoadFlowLabels(0);
  EXPECT_EQ(g_strFlowLabel[1], "FLOW");
  // The table still holds FLOW, but a QX 513 gets no name line, so only empty lines precede its
  // unit.
  EXPECT_NE(download().find("\r\n\r\n\r\n\r\n\r\n(m3/h)"), std::string::npos);
  converter().update([](sim::Scenario& s) { s.model = "QX 741"; });
  g_strModel = "QX 741";
  s_LoadFlowLabels(0);
  EXPECT_NE(download().find("\r\n\r\n\r\nFLOW RATE\r\n\r\n(m3/h)"), std::string::npos);
}

// The clear call: the language, the values read again, and the clear
// request right after only when their reply is byte for byte the one read:
// a new maximum reached since keeps the logger.
TEST_F(MinMaxLogger, ClearFollowsTheValuesReadAgainOnlyWhenTheyAreTheOnesRead) {
  for (bool newMaximum : {false, true}) {
    SCOPED_TRACE(newMaximum);
    auto& sim = start(model("QX 742"));
    LastLook look;
    f_Str_DownloadMinMaxLogger(port, false, &look);
    // Changing the first value after the download makes the clear's re-read differ from look.read.
    if (newMaximum) sim.update([&](sim::Scenario&) { logs->minMax.values[0] = 99.75f; });
    // Emptying the request log leaves only the clear call's requests to compare.
    sim.clearLog();
    EXPECT_EQ(f_Str_DownloadMinMaxLogger(port, true, &look), "");
    std::vector<std::string> expected = {kIdentify, kIdentify, kLanguageRead, minMaxRead};
    if (!newMaximum) expected.push_back(frame({0x00, 0xAA, 0x0C, 0x01, 0xAA}));
    EXPECT_EQ(requestsSeen(), expected);
    EXPECT_EQ(look.clear, newMaximum ? EraseOutcome::None : EraseOutcome::Confirmed);
    const std::string report = download();
    // The cleared simulator reads zeros, so MAX 0 appears only when the clear went out.
    EXPECT_EQ(report.find("MAX=              0\r\n") != std::string::npos, !newMaximum);
  }
  // Without the values of a download, no clear goes out.
  auto& sim = start(model("QX 741"));
  LastLook none;
  // An empty LastLook raises the same argument error as a missing one, and no command 12 reaches
  // the converter.
  EXPECT_NE(failure(rt::kArgError, [&] { f_Str_DownloadMinMaxLogger(port, true, &none); }),
            "no error");
  EXPECT_NE(failure(rt::kArgError, [&] { f_Str_DownloadMinMaxLogger(port, true); }), "no error");
  EXPECT_EQ(sim.count(12), 0);

  // The clear reply is not examined.
  LastLook look;
  f_Str_DownloadMinMaxLogger(port, false, &look);
  const sim::Handler values = sim.handler(12);
  // Only the clear request, data 0xAA, gets a one-byte answer that is no frame; other command-12
  // requests keep the original handler.
  sim.setHandler(12, [values](const sim::Request& r, sim::Scenario& s) {
    return r.data == "\xAA" ? std::optional<sim::Reply>(sim::Reply{rt::Bytes(1, '\0')})
                            : values(r, s);
  });
  EXPECT_EQ(f_Str_DownloadMinMaxLogger(port, true, &look), "");
  EXPECT_EQ(look.clear, EraseOutcome::Confirmed);

  sim.update([](sim::Scenario& s) { s.model = "QX 743"; });
  g_strModel = "QX 743";
  // A model without a family gets an empty text for both calls, after only the identifies and the
  // language read.
  for (bool clear : {false, true}) {
    sim.clearLog();
    EXPECT_EQ(f_Str_DownloadMinMaxLogger(port, clear, &look), "");
    EXPECT_EQ(requestsSeen(), (std::vector<std::string>{kIdentify, kIdentify, kLanguageRead}));
  }
}

TEST_F(MinMaxLogger, ShortAndForeignRepliesAreCommunicationErrors) {
  const std::string comm = "f_Str_DownloadMinMaxLogger method, comunication error ! ";
  struct {
    const char* model;
    int command;
    int replyCommand;
    int length;
  } cases[] = {
      {"QX 741", 1, 0x81, 26},  {"QX 741", 12, 0x8C, 12}, {"QX 742", 1, 0x81, 82},
      {"QX 742", 12, 0x8C, 44}, {"QX 784", 1, 0x81, 26},  {"QX 784", 12, 0x8C, 20},
      {"QX 741", 12, 0x81, 13}, {"QX 784", 1, 0x8C, 27},
  };
  // The first six cases are one byte short of each family's minimum; the last two have full length
  // but the other command's reply byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.command) + " " +
                 std::to_string(c.length));
    auto& sim = start(model(c.model));
    sim.setHandler(c.command, replyOf(c.replyCommand, c.length));
    EXPECT_EQ(failure(rt::kCommError, [&] { download(); }), comm);
  }
}

TEST_F(MinMaxLogger, ValuesThatDoNotFitTheirFieldStillMakeTheReport) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The huge value, printed whole, is wider than the 15-character field and stays uncut.
  start(model("QX 784"), {.minMax = contents({nan, -inf, 3.0e38f, 1.0f}, "m3/h", 3)});
  std::string report = download();
  EXPECT_NE(report.find("\r\nFLOW MAX=            NaN\r\nFLOW MIN=           -Inf\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\r\nAUX MAX=300000000549775575777803994281145270272\r\n"),
            std::string::npos)
      << report;
}
