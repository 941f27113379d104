/*
 * Drives the two record reads against the simulated converter. It checks the request frame each
 * index yields, that range checks send nothing, and the clear code chosen by logger and model. It
 * also checks which reply lengths and commands pass, and that the one EEPROM index whose request
 * equals the clear request is refused.
 */
#include "ostrel/loggers/logger_test_support.h"

using namespace ostrel;

namespace {

class Qx784Records : public LoggerTest {
 protected:
  rt::Bytes read(bool eeprom, int32_t index, bool clear = false) {
    return eeprom ? f_Str_ReadRecDataLoggerQX784Eeprom(port, index, clear)
                  : f_Str_ReadRecDataLoggerQX784Ram(port, static_cast<int16_t>(index), clear);
  }
  static std::string name(bool eeprom) {
    return eeprom ? "f_Str_ReadRecDataLoggerQX784Eeprom" : "f_Str_ReadRecDataLoggerQX784Ram";
  }
};

}  // namespace

TEST_F(Qx784Records, RecordRequestsAndWholeReplies) {
  struct {
    bool eeprom;
    int32_t index;
    int high, low;
  } cases[] = {{false, 0, 0x00, 0x00}, {false, 300, 0x01, 0x2C}, {false, 511, 0x01, 0xFF},
               {true, 0, 0x00, 0x00},  {true, 300, 0x01, 0x2C},  {true, 65534, 0xFF, 0xFE}};
  sim::Qx784Record r;
  r.seconds = 90061;
  r.value1 = 255;
  auto& sim = start(model("QX 784", 600), {.ram = {r}, .eeprom = {r}});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.eeprom) + " " + std::to_string(c.index));
    sim.clearLog();
    rt::Bytes reply = read(c.eeprom, c.index);
    int command = c.eeprom ? 22 : 2;
    EXPECT_EQ(requestsSeen(),
              std::vector<std::string>{frame({0x00, 0xAA, command, 0x02, c.high, c.low})});
    // 43 bytes: 4 header bytes, 38 data bytes and the checksum.
    ASSERT_EQ(reply.size(), 43u);
    // The reply echoes the request's command with its top bit set: 0x82 for RAM, 0x96 for EEPROM.
    EXPECT_EQ(rt::byteAt(reply, 3), static_cast<unsigned>(command | 0x80));
    // The simulator was given one record for each logger, so only index 0's data is compared with
    // it.
    if (c.index == 0) {
      EXPECT_EQ(reply.substr(4, 38), sim::qx784RecordData(r, 600));
    }
  }
}

TEST_F(Qx784Records, IndexOutOfRangeSendsNothing) {
  auto& sim = start(model("QX 784", 3));
  // One past each end of each logger's range.
  for (auto [eeprom, index] : {std::pair{false, 512}, {false, -1}, {true, 65535}, {true, -1}}) {
    EXPECT_EQ(failure(rt::kArgError, [&] { read(eeprom, index); }),
              name(eeprom) + " method, parameter value not valid ! ");
  }
  // The range check raises before any frame is sent.
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(Qx784Records, ClearCodesByLoggerAndModel) {
  struct {
    const char* model;
    bool eeprom;
    int code;
  } cases[] = {{"QX 784", false, 0xAA},
               {"QX 741", false, 0xAA},
               {"QX 784", true, 0xAA},
               {"QX 406", true, 0xAA},
               {"QX 741", true, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.eeprom ? " EEPROM" : " RAM"));
    auto& sim = start(model(c.model, 7));
    // A clear returns before the range check, so the out-of-range index raises nothing.
    rt::Bytes reply = read(c.eeprom, -5, true);  // the index does not matter
    EXPECT_EQ(reply.size(), 6u);
    EXPECT_EQ(requestsSeen(), std::vector<std::string>{
                                  frame({0x00, 0xAA, c.eeprom ? 22 : 2, 0x02, c.code, c.code})});
    // The cleared logger's record count falls to 0.
    EXPECT_EQ(c.eeprom ? sim.scenario().eepromRecords : sim.scenario().ramRecords, 0);
  }
}

TEST_F(Qx784Records, ReplyLengthsAndCommands) {
  struct {
    bool eeprom, clear;
    int replyCommand, length;
    bool ok;
  } cases[] = {
      {false, false, 0x82, 41, false}, {false, false, 0x82, 42, true},
      {true, false, 0x96, 41, false},  {true, false, 0x96, 42, true},
      {true, false, 0x82, 43, false},  {false, true, 0x82, 5, false},
      {false, true, 0x82, 6, true},    {true, true, 0x96, 5, false},
      {true, true, 0x8B, 6, true},
  };
  auto& sim = start(model("QX 784", 7));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.eeprom) + std::to_string(c.clear) + " " +
                 std::to_string(c.length));
    sim.setHandler(c.eeprom ? 22 : 2, replyOf(c.replyCommand, c.length));
    if (c.ok) {
      EXPECT_EQ(read(c.eeprom, 1, c.clear).size(), static_cast<size_t>(c.length));
    } else {
      EXPECT_EQ(failure(rt::kCommError, [&] { read(c.eeprom, 1, c.clear); }),
                name(c.eeprom) + " method, comunication error ! ");
    }
  }
}

TEST_F(Qx784Records, EepromRecordWhoseReadIsTheClearRequestIsNeverSent) {
  auto& sim = start(model("QX 784", 50000));
  // 43689 and 43691 are read as usual; only 43690 (0xAA 0xAA) is refused, with nothing sent and
  // the 50000 records kept.
  EXPECT_EQ(read(true, 43689).size(), 43u);
  EXPECT_FALSE(f_Bol_EepromReadWouldClear(43689));
  EXPECT_TRUE(f_Bol_EepromReadWouldClear(43690));
  sim.clearLog();
  EXPECT_EQ(failure(rt::kArgError, [&] { read(true, 43690); }),
            "f_Str_ReadRecDataLoggerQX784Eeprom method, record 43690 not read: its request is the "
            "one that clears the logger ! ");
  EXPECT_TRUE(sim.requests().empty());
  EXPECT_EQ(sim.scenario().eepromRecords, 50000);
  EXPECT_EQ(read(true, 43691).size(), 43u);

  // The converter cannot tell that read from the clear request.
  f_Str_Send(port, requestHeader(22, 2) + rt::bytes({0xAA, 0xAA}), 0, kRequestTimeout);
  EXPECT_EQ(sim.scenario().eepromRecords, 0);

  // Models whose EEPROM clear code is FF FF read that record as any other.
  sim.update([](sim::Scenario& s) {
    s.model = "QX 741";
    s.eepromRecords = 50000;
  });
  // The model global is set too, since the EEPROM clear code is taken from it at each read.
  g_strModel = "QX 741";
  EXPECT_FALSE(f_Bol_EepromReadWouldClear(43690));
  EXPECT_EQ(read(true, 43690).size(), 43u);
  EXPECT_EQ(sim.scenario().eepromRecords, 50000);
}
