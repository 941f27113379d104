#include "teska/mdd/mdd_texts.h"

#include <gtest/gtest.h>

#include "teska/mdd/constant_tables.h"
#include "teska/mdd/test_support.h"

namespace teska {
namespace {

using testing::errorOf;
using testing::writeFile;

using mdd::assemble;
using mdd::cfgEntry;
using mdd::leFloat;
using mdd::zText;

class MddTexts : public testing::ModelTest {
 protected:
  // The decoded text of the sections given and one variable, parsed.
  void parse(mdd::Sections sections, bool layout350 = false) {
    sections.insert(sections.begin(), {kSecCfgStruct, cfgEntry("v", 0x08, 0)});
    s_ParseMDD("Form1", assemble(sections), layout350, *model);
  }
  static rt::Bytes texts(std::initializer_list<rt::Bytes> list) {
    rt::Bytes data;
    for (const rt::Bytes& t : list) data += zText(t);
    return data;
  }
};

TEST(MddTextFixUps, FirstCubedAndFirstPlusMinus) {
  struct Case {
    rt::Bytes in, out;
  } cases[] = {
      {"m\xFC/h", "m3/h"},
      {"\xF1"
       "5%",
       "\xB1"
       "5%"},
      {"M\xDC", "M3"},        // the capital forms match too
      {"\xD1x", "\xB1x"},     // ...
      {"\xFC\xFC", "3\xFC"},  // only the first
      {"\xF1\xFC\xF1",
       "\xB1"
       "3\xF1"},  // one of each
      {"", ""},
      {"kg", "kg"},
  };
  for (const Case& c : cases) EXPECT_EQ(f_Str_FixDisplayChars(c.in), c.out) << rt::hex(c.in);
}

TEST(MddLayout350, ModelsAndVersions) {
  struct Case {
    const char* model;
    const char* version;
    bool layout;
  } cases[] = {
      {"QX 741", "3.50", true},  {"QX 742", "3.5 ", true},  {"QX 743", "4.00", true},
      {"QX 741", "10.0", true},  {"QX 741", "3.49", false}, {"QX 741", "3.05", false},
      {"QX 744", "3.50", false}, {"qx 741", "3.50", false}, {"QX 731", "3.60", false},
      {"QX 741", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f_Bol_Layout350(c.model, c.version), c.layout) << c.model << " " << c.version;
  EXPECT_DOUBLE_EQ(f_Dbl_VersionNumber(" 3.5x"), 3.5);
}

TEST_F(MddTexts, UnitFactorsAndSymbols) {
  // A 9-byte factor section holds 3 factors: offsets d, d + 4 and d + 8 lie
  // before its end, the third reaching into the next tag. The symbols take
  // their count from the factors; a family without factors reads no symbol;
  // a symbol section shorter than its count reads on into the next section.
  parse({{kSecFirstUnits, leFloat(1.0f) + leFloat(0.001f) + "\x01"},
         {kSecFirstUnits + kPower, leFloat(2.0f)},
         {kSecFirstSymbols, texts({"m\xFC", "l"})},
         {kSecFirstSymbols + kMass, texts({"kg"})},
         {kSecFirstSymbols + kPower, ""},
         {kSecFirstMsg, texts({"x"})}});
  const UnitFamily& volume = model->units[kVolume];
  EXPECT_EQ(volume.count, 3);
  EXPECT_EQ(volume.factors[0], 1.0f);
  EXPECT_EQ(volume.factors[1], 0.001f);
  EXPECT_EQ(volume.symbols[0], "m3");
  EXPECT_EQ(volume.symbols[1], "l");
  EXPECT_EQ(volume.symbols[2], "<MWUMSG>kg");
  EXPECT_EQ(model->units[kMass].count, 0);
  EXPECT_EQ(model->units[kMass].symbols[0], "");
  EXPECT_EQ(model->units[kPower].count, 1);
  EXPECT_EQ(model->units[kPower].symbols[0], "<MSG1>x");
}

TEST_F(MddTexts, MessagesFillTheirLanguageColumnOnly) {
  parse({{kSecFirstMsg, texts({"Menu", "m\xFC/h"})},
         {kSecFirstMsg + 2, texts({"",
                                   "\xF1"
                                   "5%"})}});
  EXPECT_EQ(model->msg[0][0], "Menu");
  EXPECT_EQ(model->msg[0][1], "m3/h");
  EXPECT_EQ(model->msg[2][0], "");
  EXPECT_EQ(model->msg[2][1],
            "\xB1"
            "5%");
  EXPECT_EQ(model->msg[1][1], "");
  // More than 256 texts: the rest stays unread.
  rt::Bytes many;
  for (int n = 0; n < 300; ++n) many += zText("t" + std::to_string(n));
  parse({{kSecFirstMsg + 6, many}});
  EXPECT_EQ(model->msg[6][255], "t255");
}

TEST_F(MddTexts, CommonTextsInBothLayouts) {
  const rt::Bytes common =
      texts({"OFF", "4-20", "0-20", "\xF1", "kg/dm\xFC", "-0+", "a", "b", "c"});
  // Before 3.50: the lone "ñ" reads "±" and sets the mA-output base to
  // message 200 + its index - 3, i.e. 200 here.
  parse({{kSecCMsg, common}});
  EXPECT_EQ(model->cMsg[3], "\xB1");
  EXPECT_EQ(model->cMsg[4], "kg/dm3");
  EXPECT_EQ(model->msgBaseMAOut, 200);
  // The firmware-3.50 layout keeps "ñ"; "-0+" is the base by its own index.
  parse({{kSecCMsg, common}}, true);
  EXPECT_EQ(model->cMsg[3], "\xF1");
  EXPECT_EQ(model->cMsg[4], "kg/dm3");
  EXPECT_EQ(model->msgBaseMAOut, 5);
  // No fix-ups of other characters; the last match wins; at most 65 texts
  // before 3.50, 256 after.
  rt::Bytes many;
  for (int i = 0; i < 300; ++i) many += zText(i == 10 || i == 20 ? "\xF1" : "m\xFC");
  parse({{kSecCMsg, many}});
  EXPECT_EQ(model->cMsg[0], "m\xFC");
  EXPECT_EQ(model->msgBaseMAOut, 217);
  EXPECT_EQ(model->cMsg[64], "m\xFC");
  EXPECT_EQ(model->cMsg[65], "");
  parse({{kSecCMsg, many}}, true);
  EXPECT_EQ(model->cMsg[255], "m\xFC");
  EXPECT_EQ(model->msgBaseMAOut, 0);  // none: it keeps its start value
}

TEST_F(MddTexts, DisplayModesAreRightAlignedIn29) {
  const rt::Bytes longText(35, 'x');
  rt::Bytes modes = texts({"FLOW", "", longText.substr(0, 31) + "AB"});
  for (int i = 0; i < 8; ++i) modes += zText("m" + std::to_string(i));
  parse({{kSecDModes, modes}});
  EXPECT_EQ(model->dModes[3], std::string(25, ' ') + "FLOW");
  EXPECT_EQ(model->dModes[4], std::string(29, ' '));
  EXPECT_EQ(model->dModes[5], std::string(27, 'x') + "AB");
  EXPECT_EQ(model->dModes[11], std::string(27, ' ') + "m5");
  EXPECT_EQ(model->dModes[12], "");
  EXPECT_EQ(model->dModes[2], "");
}

TEST_F(MddTexts, CurrenciesAreKeptAsTheyAre) {
  parse({{kSecValuMsg, texts({"\xF1", "\x80", "EUR"})}});
  EXPECT_EQ(model->numValuMsg, 3);
  EXPECT_EQ(model->valuMsg[0], "\xF1");
  EXPECT_EQ(model->valuMsg[1], "\x80");
}

TEST_F(MddTexts, ATextWithoutItsZeroIsReportedByItsReader) {
  EXPECT_EQ(errorOf([&] { s_ParseMDD("Form1", "<MSG2>abc", false, *model); }),
            rt::kAlreadyReported);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text,
            "TESKA\r\nForm1\r\nSub s_GetTextMsg\r\nError Source: Teska\r\nError Number: 62\r\n"
            "Error Description: Input past end of file");
}

}  // namespace
}  // namespace teska
