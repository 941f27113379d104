/*
 * Tests identification against a simulated converter that plays a given model, version and
 * hardware-set value. The cases check the PC address chosen per model, the header address of each
 * of the four requests, the identity record, the version text and the MDD name. Refused texts, a
 * communication failure and a failure already reported check which messages appear and how each
 * error ends. MddName checks f_Str_NameFileMDD alone on names that must be built or refused.
 */
#include "teska/link/identification.h"

#include <gtest/gtest.h>

#include "teska/link/link_test_support.h"
#include "vandrel/client/vandrel_client.h"

namespace teska {
namespace {

using testing::errorOf;
using Strings = std::vector<std::string>;

class Identification : public testing::LinkTest {
 protected:
  // Header byte 2 of each request the converter received.
  static std::vector<int> pcAddresses(sim::Simulator& sim) {
    std::vector<int> bytes;
    // Header byte 2 of each request is the PC address the request was sent with.
    for (const auto& r : sim.requests()) bytes.push_back(static_cast<int>(rt::byteAt(r.frame, 2)));
    return bytes;
  }
};

TEST_F(Identification, ModelAndVersionGiveAddressVersionAndMddName) {
  auto& sim = startOpen();
  struct Case {
    const char* model;
    int major, minor;
    int address;  // the PC address of the requests after the first
    const char* version;
    const char* mdd;
  } cases[] = {
      {"QX 741", 3, 5, 0xAA, "3.05", "QX741305.MDD"},
      {"QX 741", 3, 123, 0xAA, "3.23", "QX741323.MDD"},
      {"QX6PTD", 2, 10, 0xAA, "2.10", "QXPTD210.MDD"},
      {"QX K6P", 1, 2, 0xAA, "1.02", "QXK6P102.MDD"},
      {"QX 784", 3, 6, 0xAA, "3.06", "QX784306.MDD"},
      {"QX 731", 3, 50, 0xFF, "3.50", "QX731350.MDD"},
      {"QX 621", 1, 0, 0xFF, "1.00", "QX621100.MDD"},
      {"ZQ 621", 2, 1, 0xAA, "2.01", "ZQ621201.MDD"},  // in neither list: stays
      {"qx 741", 3, 5, 0xAA, "3.05", "QX741305.MDD"},  // letter case counts for the address
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    playModel(sim, c.model, c.major, c.minor, 0xA001);
    sim.clearLog();
    v_Int_AddrPC = 0xAA;  // as the connection set-up leaves it
    s_GetDevice("Form1", port);
    EXPECT_EQ(v_Int_AddrPC, c.address);
    EXPECT_EQ(v_Str_ConvModel, c.model);
    EXPECT_EQ(v_Rec_ConvIdentity.Model, c.model);
    EXPECT_EQ(v_Rec_ConvIdentity.Version, c.version);
    EXPECT_EQ(v_Rec_ConvIdentity.HdwSets, static_cast<int16_t>(0xA001));
    EXPECT_EQ(v_Str_ConvVersion, std::string(c.model) + " Ver. " + std::to_string(c.major) + "." +
                                     std::string(c.version).substr(2));
    EXPECT_EQ(v_Str_NameFileMDD, c.mdd);
    // Four identify requests: the first at the address the set-up left, the
    // others at the model's.
    EXPECT_EQ(pcAddresses(sim), (std::vector<int>{0xAA, c.address, c.address, c.address}));
  }
  EXPECT_TRUE(boxes.messages().empty());
}

TEST_F(Identification, SetAddressLeavesAnUnlistedModelAlone) {
  const struct {
    const char* model;
    int16_t before, after;
  } cases[] = {{"QX 733", 0xAA, 0xFF}, {"QX 406", 0xFF, 0xAA}, {"ZQ 621", 0x12, 0x12},
               {"qx 731", 0x12, 0x12}, {"QX 73", 0x12, 0x12},  {"QX 7311", 0x12, 0x12}};
  for (const auto& c : cases) {
    v_Str_ConvModel = c.model;
    v_Int_AddrPC = c.before;
    s_SetAddress("Form1");
    EXPECT_EQ(v_Int_AddrPC, c.after) << c.model;
  }
}

TEST(MddName, OnlyLettersDigitsBlanksAndAOneDigitMajor) {
  const struct {
    rt::Bytes model;
    const char* version;
    const char* name;  // nullptr: refused
  } cases[] = {
      {"QX 741", "QX 741 Ver. 3.05", "QX741305.MDD"},
      {"qx 741", "qx 741 Ver. 3.05", "QX741305.MDD"},
      {"QX6PTD", "QX6PTD Ver. 2.10", "QXPTD210.MDD"},
      {"QX 74 ", "QX 74  Ver. 3.05", "QX74305.MDD"},
      {"QX 741", "QX 741 Ver. 10.05", nullptr},  // would be the name of 1.05
      {"QX 741", "QX 741 Ver. 255.99", nullptr},
      {"QX/741", "QX/741 Ver. 3.05", nullptr},
      {"..741 ", "..741  Ver. 3.05", nullptr},
      {"QX 7..", "QX 7.. Ver. 3.05", nullptr},
      {"QX\\741", "QX\\741 Ver. 3.05", nullptr},
      {rt::bytes({'Q', 'X', 0, '7', '4', '1'}), "QX", nullptr},
      {"QX 741", "QX 741 Ver. 3.5", nullptr},  // no two minor digits
      {"QX 741", "QX 741", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    try {
      const std::string name = f_Str_NameFileMDD(c.model, c.version);
      ASSERT_NE(c.name, nullptr) << name;
      EXPECT_EQ(name, c.name);
    } catch (const rt::Error& e) {
      EXPECT_EQ(c.name, nullptr) << e.description;
      EXPECT_EQ(e.number, rt::kArgError);
    }
  }
}

TEST_F(Identification, RefusedModelOrVersionIsReportedOnce) {
  auto& sim = startOpen();
  const struct {
    const char* model;
    int major;
    const char* why;
  } cases[] = {
      {"QX/..1", 3,
       "The converter names its model \"QX/..1\" (bytes 51 58 2F 2E 2E 31): a model text may "
       "hold only letters, digits and blanks, so no MDD file is named after it."},
      {"QX 741", 10,
       "The converter's firmware version is 10.05: MDD file names hold a one-digit major "
       "version, so its name would be that of version 1.05 and the wrong menu and addresses "
       "would be used."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    playModel(sim, c.model, c.major, 5);
    // A file name left from an earlier identification must be cleared even though this one fails.
    v_Str_NameFileMDD = "QX741305.MDD";  // of an earlier identification
    boxes.clear();
    EXPECT_EQ(errorOf([&] { s_GetDevice("Form1", port); }), rt::kAlreadyReported);
    EXPECT_EQ(v_Str_NameFileMDD, "");
    // Exactly one message: the refusal is reported once, by s_GetDevice.
    EXPECT_EQ(boxTexts(), Strings{"TESKA\r\nForm1\r\n\r\nSub s_GetDevice\r\n\r\n"
                                  "Error Source: Teska\r\nError Number: -2147220404\r\n"
                                  "Error Description: " +
                                  std::string(c.why)});
  }
}

TEST_F(Identification, ACommunicationFailureIsReportedByTheQueryAndAgainHere) {
  auto& sim = startOpen();
  sim.addFault({sim::FaultKind::NoReply, 0, 100});
  EXPECT_EQ(errorOf([&] { s_GetDevice("Form1", port); }), rt::kAlreadyReported);
  const std::string failure =
      "Error Source: Teska\r\nError Number: -2147220504\r\n"
      "Error Description: f_Str_Send function, comunication error ! ";
  // The model query reports the failure first, then s_GetDevice reports it again under its own
  // heading.
  EXPECT_EQ(boxTexts(), (Strings{"Function f_Str_Model \r\n" + failure,
                                 "TESKA\r\nForm1\r\n\r\nSub s_GetDevice\r\n\r\n" + failure}));
  // All six sends belong to the first model query; no later query sends anything.
  EXPECT_EQ(sim.count(0), 6);  // the later steps are skipped
}

TEST_F(Identification, AFailureAlreadyReportedEndsTheProgram) {
  startOpen();
  // The hardware sets need the value library: the query reports its absence.
  vandrel::setLibraryPath(rt::joinPath(rt::programFolder(), "missing/libvandrel.so"));
  // The hardware-set query reports the missing library itself, and s_GetDevice then ends the
  // program instead of reporting a second time.
  EXPECT_THROW(s_GetDevice("Form1", port), rt::ProgramEnded);
  vandrel::setLibraryPath("");
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(boxTexts()[0].rfind("Function f_Int_HdwSets \r\nError Source: ", 0), 0u);
}

}  // namespace
}  // namespace teska
