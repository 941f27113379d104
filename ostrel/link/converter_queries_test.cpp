/*
 * Tests the converter queries against the simulator: identity and versions, the error text of a
 * short identify reply, memory reads for each access family, addressing by model, both display
 * page forms, the logger presence checks, the reply helpers, and the access codes read from the
 * link settings. The Queries fixture starts a simulated converter and reopens the port before each
 * test body. Most checks count or inspect the requests the simulator logged.
 */
#include "ostrel/link/converter_queries.h"

#include <gtest/gtest.h>

#include "ostrel/link/link_test_support.h"
#include "ostrel/state/model_rules.h"
#include "ostrel/state/test_folder.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/sim_fixture.h"

using namespace ostrel;
using rt::bytes;

namespace {

class Queries : public LinkFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    useSimulatedConverter(kCom);
  }
  // Lets a test adjust the scenario before the converter starts, then reopens the port onto it.
  sim::Simulator& start(const std::function<void(sim::Scenario&)>& setup = {}) {
    sim::Scenario s;
    if (setup) setup(s);
    auto& sim = startConverter(s);
    EXPECT_TRUE(f_Bol_ReopenPort(port));
    return sim;
  }
  SerialControl port;
};

}  // namespace

TEST_F(Queries, IdentityVersionsAndHardwareSets) {
  struct {
    int minor;
    float number;
    const char* text;
  } cases[] = {{0, 3.0f, "QX 784 Ver. 3.00"},
               {6, 3.06f, "QX 784 Ver. 3.06"},
               {105, 3.05f, "QX 784 Ver. 3.05"}};
  auto& sim = start([](sim::Scenario& s) { s.hardwareSets = 0xA000; });
  for (const auto& c : cases) {
    sim.update([&](sim::Scenario& s) { s.fwMinor = c.minor; });
    EXPECT_EQ(f_Str_Model(port), "QX 784");
    EXPECT_FLOAT_EQ(f_Sng_Version(port), c.number);
    EXPECT_EQ(f_Str_Version(port), c.text);
  }
  // 0xA000 read as a signed 16-bit value.
  EXPECT_EQ(f_Int_HardwareSets(port), -24576);
  EXPECT_TRUE(f_Bol_BatchActive(port));
  sim.update([](sim::Scenario& s) { s.hardwareSets = 0x0001; });
  EXPECT_FALSE(f_Bol_BatchActive(port));
  // Nine identify requests come from the three queries in each of the three cases, then one for
  // HardwareSets and one for each of the two BatchActive calls.
  EXPECT_EQ(sim.count(0), 3 * 3 + 3);  // each query asks anew
}

TEST_F(Queries, ShortIdentifyReplyIsACommunicationErrorOfEachQuery) {
  auto& sim = start();
  // Five bytes, far under the 15 an identify reply needs.
  sim.setHandler(0, [](const sim::Request&, sim::Scenario&) { return sim::Reply{"QX 78"}; });
  EXPECT_EQ(commFailureOf([&] { f_Str_Model(port); }), "f_Str_Model method, comunication error ! ");
  EXPECT_EQ(commFailureOf([&] { f_Sng_Version(port); }),
            "f_Sng_Version method, comunication error ! ");
  EXPECT_EQ(commFailureOf([&] { f_Int_HardwareSets(port); }),
            "f_Int_HardwareSets method, comunication error ! ");
  // GetLanguage fails inside its nested f_Str_Model, yet the text names the outer query, because
  // each guardQuery layer raises the error again under its own name.
  EXPECT_EQ(commFailureOf([&] { f_Int_GetLanguage(port); }),
            "f_Int_GetLanguage method, comunication error ! ");
}

TEST_F(Queries, LanguageAndSerialNumberByFamily) {
  struct {
    const char* model;
    int major;
    rt::Bytes code;
  } families[] = {{"QX 621", 1, sim::kAccessCodeEarlyQx621},
                  {"ZQ 621", 2, sim::kAccessCodeZq},
                  {"ZQ 731", 3, sim::kAccessCodeZq},
                  {"QX 621", 2, sim::kAccessCodeMain},
                  {"QX 784", 3, sim::kAccessCodeMain}};
  auto& sim = start();
  for (const auto& f : families) {
    SCOPED_TRACE(std::string(f.model) + " " + std::to_string(f.major));
    sim.update([&](sim::Scenario& s) {
      s.model = f.model;
      s.fwMajor = f.major;
      // 0x07 at 0x40 checks that only the low two bits become the language.
      s.memory[0x40] = 0x07;
      s.setSerialNumber(65535);
    });
    sim.clearLog();
    EXPECT_EQ(f_Int_GetLanguage(port), 3);
    EXPECT_EQ(f_Int_GetSeriaNumber(port), 65535);
    auto log = sim.requests();
    ASSERT_EQ(log.size(), 6u);  // identify twice, then the memory read, for each
    // The frame starts with the header bytes, command 6 and data length 4, then the access code,
    // then position and count.
    EXPECT_EQ(log[2].frame.substr(0, 8), bytes({0, 0xAA, 6, 4}) + f.code + bytes({0x40, 1}));
    EXPECT_EQ(log[5].frame.substr(0, 8), bytes({0, 0xAA, 6, 4}) + f.code + bytes({0, 2}));
  }
  sim.update([](sim::Scenario& s) {
    s.model = "QX 784";
    s.setSerialNumber(258);
    s.setLanguage(1);
  });
  EXPECT_EQ(f_Int_GetLanguage(port), 1);
  EXPECT_EQ(f_Int_GetSeriaNumber(port), 258);
  // A wrong access code gets no answer.
  sim.update([](sim::Scenario& s) { s.accessCode = bytes({0, 0}); });
  EXPECT_EQ(commFailureOf([&] { f_Int_GetSeriaNumber(port); }),
            "f_Int_GetSeriaNumber method, comunication error ! ");
}

TEST_F(Queries, ModelOfNoFamily) {
  auto& sim = start([](sim::Scenario& s) { s.model = "QX 999"; });
  EXPECT_EQ(f_Int_GetSeriaNumber(port), 0);
  // No memory read is sent for a model of no family.
  EXPECT_EQ(sim.count(6), 0);
  dlg::ScopedScriptedDialogs boxes;
  EXPECT_THROW(f_Int_GetLanguage(port), rt::ProgramEnded);
  ASSERT_EQ(boxes.messages().size(), 1u);
  // The box text starts with the name of the failing query.
  EXPECT_EQ(boxes.messages()[0].text.substr(0, 29), "Function f_Int_GetLanguage \r\n");
  EXPECT_EQ(boxes.messages()[0].icon, dlg::Icon::Exclamation);
}

// Each model is addressed with the byte the model rules set for it, and the
// simulated converter of that model answers there.
TEST_F(Queries, EveryModelAnswersAtTheAddressItsRuleSets) {
  auto& sim = start();
  for (const char* model : {"QX6PTD", "QX K6P", "QX 405", "QX 406", "QX 512", "QX 513", "QX 518",
                            "QX 621", "ZQ 621", "QX 622", "QX 731", "ZQ 731", "QX 732", "QX 733",
                            "QX 741", "QX 742", "QX 743", "QX 784", "QX 785", "QX 786", "QX 857"}) {
    SCOPED_TRACE(model);
    sim.update([&](sim::Scenario& s) { s.model = model; });
    // g_strModel feeds s_SetFrameAddrByModel, which sets the second address byte that each
    // identify request carries.
    g_strModel = model;
    g_intFrameAddr2 = 0xAA;
    s_SetFrameAddrByModel(g_intFrameAddr2);
    sim.clearLog();
    EXPECT_EQ(f_Str_Model(port), model);
    auto log = sim.requests();
    ASSERT_EQ(log.size(), 1u);
    // Byte 1 of the request frame must be the address the rule chose.
    EXPECT_EQ(static_cast<uint8_t>(log[0].frame[1]), g_intFrameAddr2);
  }
  // Cleared so that later tests see no model.
  g_strModel.clear();
}

TEST_F(Queries, DisplayPageInBothFirmwareForms) {
  auto& sim = start();
  rt::Bytes page = f_Str_StringDisplay(port, 4, 2.0f);  // Down
  EXPECT_EQ(page.size(), 129u);                         // the 128 page bytes and the checksum
  EXPECT_EQ(page.substr(0, 128), sim::displayPage(sim.scenario()));
  // The Down key moved the simulated display on to page 1.
  EXPECT_EQ(sim.scenario().page, 1);
  auto log = sim.requests();
  // Key 4 and part 2 follow the header and the data length.
  EXPECT_EQ(log.back().frame.substr(0, 6), bytes({0, 0xAA, 4, 2, 4, 2}));

  sim.clearLog();
  page = f_Str_StringDisplay(port, 6, 1.99f);  // Esc, old firmware: two halves
  // The two halves of 64 together equal the 128-byte page, with no checksum byte.
  EXPECT_EQ(page, sim::displayPage(sim.scenario()));
  log = sim.requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].frame.substr(0, 6), bytes({0, 0xAA, 4, 2, 6, 0}));
  // The second half goes with key 0, so Esc is pressed only once.
  EXPECT_EQ(log[1].frame.substr(0, 6), bytes({0, 0xAA, 4, 2, 0, 1}));

  // A reply one byte short of the page is a communication failure.
  sim.setHandler(
      4, [](const sim::Request&, sim::Scenario&) { return sim::Reply{rt::Bytes(127, 'x')}; });
  EXPECT_EQ(commFailureOf([&] { f_Str_StringDisplay(port, 0, 3.0f); }),
            "f_Str_StringDisplay method, comunication error ! ");
  sim.setHandler(
      4, [](const sim::Request&, sim::Scenario&) { return sim::Reply{rt::Bytes(135, 'x')}; });
  // A longer reply is cut to 133 bytes.
  EXPECT_EQ(f_Str_StringDisplay(port, 0, 3.0f).size(), 133u);

  dlg::ScopedScriptedDialogs boxes;
  sim.clearLog();
  EXPECT_THROW(f_Str_StringDisplay(port, 7, 3.0f), rt::ProgramEnded);
  EXPECT_THROW(f_Str_StringDisplay(port, -1, 3.0f), rt::ProgramEnded);
  // The bad keys were rejected before anything was sent.
  EXPECT_EQ(sim.requests().size(), 0u);
  EXPECT_EQ(boxes.messages().at(0).text.substr(0, 31), "Function f_Str_StringDisplay \r\n");
}

TEST_F(Queries, LoggerPresenceChecks) {
  auto& sim = start();
  using Check = bool (*)(SerialControl&);
  struct {
    Check check;
    int command;
    std::function<std::optional<sim::Reply>(const sim::Request&, sim::Scenario&)> reply;
    bool expected;
  } cases[] = {
      {f_Bol_CheckDataOnDataLoggerInt, 2,
       [](auto&, auto&) {
         return sim::Reply{bytes({0, 3})};
       },
       true},
      {f_Bol_CheckDataOnDataLoggerInt, 2,
       [](auto&, auto&) {
         return sim::Reply{bytes({0, 0})};
       },
       false},
      {f_Bol_CheckDataOnDataLoggerInt, 2,
       [](auto&, auto&) {
         // A nonzero first value means no data, even with a positive second.
         return sim::Reply{bytes({1, 9})};
       },
       false},
      {f_Bol_CheckDataOnDataLoggerInt, 2, [](auto&, auto&) { return sim::Reply{bytes({0})}; },
       false},
      {f_Bol_CheckDataOnDataLoggerQX784Ram, 2,
       [](auto&, auto&) {
         // 0x80 in the high byte gives no positive count for the signed read, so no data.
         return sim::Reply{bytes({0, 0, 0x80, 0})};
       },
       false},
      {f_Bol_CheckDataOnDataLoggerQX784Ram, 2,
       [](auto&, auto&) {
         return sim::Reply{bytes({0, 0, 0x01, 0})};
       },
       true},
      {f_Bol_CheckDataOnDataLoggerQX784Eeprom, 22,
       [](auto&, auto&) {
         // The same bytes read unsigned give a positive count, so data are present.
         return sim::Reply{bytes({0, 0, 0x80, 0})};
       },
       true},
      {f_Bol_CheckDataOnDataLoggerQX784Eeprom, 22,
       [](auto&, auto&) {
         return sim::Reply{bytes({0, 1, 0x80, 0})};
       },
       false},
      {f_Bol_CheckEventOnDataLogger, 11,
       [](auto&, auto&) {
         return sim::Reply{bytes({0, 1})};
       },
       true},
      // The right length but another command's answer.
      {f_Bol_CheckEventOnDataLogger, 11,
       [](const sim::Request& r, auto&) {
         // 0x82 marks an answer to command 2, not 11, so the byte 3 test fails.
         return sim::Reply{sim::makeFrame(r.h1, r.h2, 0x82, bytes({0, 1})), true};
       },
       false},
  };
  int i = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(i++);
    sim.setHandler(c.command, c.reply);
    sim.clearLog();
    EXPECT_EQ(c.check(port), c.expected);
    // Each check sends its command exactly once.
    EXPECT_EQ(sim.count(c.command), 1);
  }
  // With replies withheld, a presence check raises a communication error instead of returning
  // false.
  sim.addFault({sim::FaultKind::NoReply, -1, 100});
  EXPECT_EQ(commFailureOf([&] { f_Bol_CheckEventOnDataLogger(port); }),
            "f_Bol_CheckEventOnDataLogger method, comunication error ! ");
}

TEST(ReplyHelpers, BytesWordsAndDates) {
  EXPECT_EQ(f_Str_ReverseBytes(bytes({1, 2, 3})), bytes({3, 2, 1}));
  EXPECT_EQ(f_Str_ReverseBytes(""), "");
  // The first byte is the high one.
  EXPECT_EQ(f_Lng_WordBigEndian(bytes({0x01, 0x02})), 258);
  EXPECT_EQ(f_Lng_WordBigEndian(bytes({0xFF, 0xFF})), 65535);
  g_strCsvSeparator = ";";
  struct {
    const char* minutes;
    const char* text;
  } dates[] = {{"0", "01/01/1992;00:00"},
               {"1439", "01/01/1992;23:59"},
               {"86399", "29/02/1992;23:59"},
               {"527040", "01/01/1993;00:00"},
               {"2189520", "29/02/1996;12:00"},
               {"6024005", "15/06/2003;08:05"},
               {"12x", ""},
               {"99999999999", ""},
               {"", ""}};
  // 86399 is the last minute of 29 February 1992; 527040 is the first minute of 1993, after 366
  // days; 2189520 is noon on the leap day of the next cycle.
  for (const auto& d : dates)
    EXPECT_EQ(f_Str_MinutesToDateTime(d.minutes, 1, false), d.text) << d.minutes;
  // dayFirst 0 puts the month before the day.
  EXPECT_EQ(f_Str_MinutesToDateTime("6024005", 0, true), "06/15/2003;08:05");
}

TEST(LinkKeys, AccessCodesAndKeyCharacterFromTheSettings) {
  ostrel::testing::TestFolder folder;
  dlg::ScopedScriptedDialogs dialogs;  // a missing key is told in a box
  struct {
    std::string value;
    std::optional<rt::Bytes> code;  // nullopt: run-time error 13
  } cases[] = {{"1C37", bytes({0x1C, 0x37})}, {" 6e92 ", bytes({0x6E, 0x92})},
               {"00FF", bytes({0x00, 0xFF})}, {"1C3", std::nullopt},
               {"1C377", std::nullopt},       {"1G37", std::nullopt},
               {"Null", std::nullopt},        {"", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Each value is written as the Main access code key. It must be exactly four hex digits after
    // trimming, in either case, or reading it raises error 13.
    writeLinkKeys({{kKeyAccessCodeMain, c.value}});
    if (c.code) {
      EXPECT_EQ(accessCode(AccessFamily::Main), *c.code);
    } else {
      try {
        accessCode(AccessFamily::Main);
        ADD_FAILURE() << "no error";
      } catch (const rt::Error& e) {
        EXPECT_EQ(e.number, 13);
      }
    }
  }
  writeLinkKeys({{kKeyVrtKeyChar, "4B"}});
  // The key character is stored in the settings as two hex digits.
  EXPECT_EQ(vrtKeyChar(), 'K');
  EXPECT_THROW(accessCode(AccessFamily::Zq), rt::Error);  // no such key
}
