/*
 * Checks message lookups across the three tables, their range errors, variable lookup by exact
 * name, and the keyword, tag and power lookups of the constant tables. The fixture labels each
 * table entry with its table and index, so a returned text shows where the lookup went.
 */
#include "teska/mdd/model_lookups.h"

#include <gtest/gtest.h>

#include "teska/mdd/constant_tables.h"
#include "teska/mdd/test_support.h"

namespace teska {
namespace {

using testing::errorOf;
using testing::writeFile;

class ModelLookups : public testing::ModelTest {
 protected:
  ModelLookups() {
    for (int n = 0; n < kMaxMessages; ++n) {
      model->msg[0][static_cast<size_t>(n)] = "en" + std::to_string(n);
      model->msg[6][static_cast<size_t>(n)] = "l7-" + std::to_string(n);
      model->cMsg[static_cast<size_t>(n)] = "c" + std::to_string(n);
    }
    for (int i = kFirstDMode; i < kFirstDMode + kMaxDModes; ++i)
      model->dModes[static_cast<size_t>(i)] = "d" + std::to_string(i);
    // Two entries share a name with different addresses, which shows that the first one wins.
    model->cfgVars = {{"disp_mode", 0x09, 64}, {"diameter", 0x09, 2}, {"disp_mode", 0x08, 9}};
  }
  // v_Int_Language is global, so each test leaves it at 0 for the next.
  ~ModelLookups() override { v_Int_Language = 0; }
};

TEST_F(ModelLookups, MessageNumbersSpanThreeTables) {
  struct Case {
    int16_t n;
    int16_t flag;  // 1: f_Str_GetMsg; else f_Str_GetMsg350 with this flag
    int16_t language;
    const char* text;
  } cases[] = {
      {0, 1, 0, "en0"},          {199, 1, 0, "en199"}, {200, 1, 0, "c0"},  {255, 1, 0, "c55"},
      {256, 1, 0, ""},           {259, 1, 0, "d3"},    {267, 1, 0, "d11"}, {271, 1, 0, ""},
      {5, 1, 6, "l7-5"},         {200, -1, 0, "c200"}, {5, -1, 0, "c5"},   {200, 0, 0, "en200"},
      {200, 1 - 3, 6, "l7-200"},  // a flag other than -1 counts as false
      {259, -1, 0, "d3"},        {256, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " flag " + std::to_string(c.flag));
    // For the case {200, 1 - 3, 6}, f_Str_GetMsg350 with flag -2 reads msg[6][200], because only
    // -1 selects common texts.
    v_Int_Language = c.language;
    EXPECT_EQ(c.flag == 1 ? f_Str_GetMsg("Form1", c.n, *model)
                          : f_Str_GetMsg350("Form1", c.n, c.flag, *model),
              c.text);
  }
  // Valid numbers show no dialog, including unfilled display-mode slots that read "".
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ModelLookups, NumbersAndLanguagesOutOfRangeAreReported) {
  struct Case {
    int16_t n;
    int16_t language;
    bool v350;
  } cases[] = {{-1, 0, false}, {272, 0, false}, {5, 7, false}, {5, -1, true}, {-200, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Dialogs are cleared per case, so each case must produce exactly one report.
    dialogs.clear();
    v_Int_Language = c.language;
    EXPECT_EQ(errorOf([&] {
                c.v350 ? f_Str_GetMsg350("Form1", c.n, -1, *model)
                       : f_Str_GetMsg("Form1", c.n, *model);
              }),
              rt::kAlreadyReported);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              std::string("TESKA\r\nForm1\r\n") +
                  (c.v350 ? "Function f_Str_GetMsg350" : "Function f_Str_GetMsg") +
                  "\r\nError Source: Teska\r\nError Number: 9\r\n"
                  "Error Description: Subscript out of range");
  }
}

TEST_F(ModelLookups, VariablesByExactName) {
  EXPECT_EQ(f_Int_GetVarAddr("Form1", "disp_mode", *model), 64);  // the first of two
  EXPECT_EQ(f_Int_GetVarAddr("Form1", "diameter", *model), 2);
  // Case and a trailing blank both count in the comparison.
  EXPECT_EQ(f_Int_GetVarAddr("Form1", "Diameter", *model), -1);
  EXPECT_EQ(f_Int_GetVarAddr("Form1", "diameter ", *model), -1);
  // An empty model has no variables, so the lookup gives -1.
  EXPECT_EQ(f_Int_GetVarAddr("Form1", "diameter", MddModel{}), -1);
}

TEST(ConstantTables, KeywordsSectionsAndPowers) {
  EXPECT_EQ(f_Int_FunctionIndex("set_mAout"), 6);
  EXPECT_EQ(f_Int_FunctionIndex("set_maout"), -1);
  EXPECT_EQ(f_Int_FunctionIndex("NULL"), 27);
  EXPECT_EQ(f_Int_FunctionIndex(""), -1);
  EXPECT_EQ(sectionTag(kSecEnd), "<>");
  EXPECT_EQ(sectionTag(kSecValuMsg), "<VALUMSG>");
  EXPECT_EQ(f_Dbl_Pow10(0), 1.0);
  EXPECT_EQ(f_Dbl_Pow10(-2), 0.01);  // the double nearest to a hundredth
  EXPECT_EQ(f_Dbl_Pow10(5), 100000.0);
  // Exponents beyond 5 either way raise kErrSubscript directly, not kAlreadyReported.
  EXPECT_EQ(testing::errorOf([] { f_Dbl_Pow10(6); }), kErrSubscript);
  EXPECT_EQ(testing::errorOf([] { f_Dbl_Pow10(-6); }), kErrSubscript);
}

}  // namespace
}  // namespace teska
