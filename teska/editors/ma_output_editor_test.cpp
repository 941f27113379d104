/*
 * Tests f_Str_SetmAOut through the typed-editor fixture: the display line, the three panel labels
 * as arrows step the fields, the byte written on confirmation for each nibble, and which message
 * layout names the function. Function labels are the last four characters of the model's texts, so
 * "Q", being shorter, stays whole.
 */
#include <gtest/gtest.h>

#include "teska/editors/typed_editors_fixture.h"

namespace teska {
namespace {

using PC = PanelControl;

class MAOutputEditor : public testing::TypedEditorTest {
 protected:
  MAOutputEditor() {
    model->msgBaseMAOut = 202;  // common texts 2 to 5
    model->cMsg[2] = "OUT Flow rate";
    model->cMsg[3] = "Velocity";
    model->cMsg[4] = "Q";
    model->cMsg[5] = "Tot.+";
    model->cMsg[202] = "3.50 layout";
  }
  // The three labels of the panel, "function|start|end".
  std::string labels() const {
    return text(PC::LabelValue1) + "|" + text(PC::LabelValue2) + "|" + text(PC::LabelValue3);
  }
};

TEST_F(MAOutputEditor, ArrowsChangeTheThreeFieldsAndWrap) {
  // Low nibble 0 means function 0, start 0 and end 20; the high nibble A must survive the
  // confirmation.
  setByte(kMAOut, 0xA0);  // low nibble 0
  EXPECT_EQ(display(&f_Str_SetmAOut, kMAOut),
            "0\xF7"
            "20" +
                std::string(10, ' ') + "rate");
  open(&f_Str_SetmAOut, kMAOut);
  EXPECT_EQ(panel.shown().size(), 13u);
  EXPECT_EQ(labels(), "rate|0|20");
  // Up5 and Down5 toggle bit 2, and Up6 and Down6 toggle bit 3. Down4 from function 0 gives (0 +
  // 3) & 3 = 3, and Up4 from 3 gives 0.
  const std::pair<const char*, const char*> steps[] = {
      {"Up5", "rate|4|20"},   {"Up6", "rate|4|22"},
      {"Down5", "rate|0|22"}, {"Down4", "ot.+|0|22"},  // function 0 wraps to 3
      {"Up4", "rate|0|22"},                            // and 3 to 0
      {"Up4", "city|0|22"},   {"Down6", "city|0|20"},
  };
  for (const auto& [key, shown] : steps) {
    EXPECT_EQ(arrow(&f_Str_SetmAOut, key, kMAOut), "");
    EXPECT_EQ(labels(), shown) << key;
  }
  EXPECT_EQ(byteAt(kMAOut), 0xA0) << "arrows write nothing";
  EXPECT_EQ(confirm(&f_Str_SetmAOut, kMAOut),
            "city 0\xF7"
            "20");
  // The steps end at function 1, start 0 and end 20, so only the low nibble changes, from 0 to 1.
  EXPECT_EQ(byteAt(kMAOut), 0xA1) << "the high nibble stays";
}

TEST_F(MAOutputEditor, HighNibbleIsTheByteDividedBySixteen) {
  struct Case {
    int byte;
    const char* labels;
    int afterUp4;  // the byte after "Up4" and a confirmation
  };
  // With par2 1, 0xA6 gives nibble A: function 2 with bit 3 set, and Up4 makes it nibble B. 0xF8
  // gives nibble F: function 3, which Up4 wraps to 0 with bits 2 and 3 kept, giving nibble C.
  const Case cases[] = {
      {0xA6, "Q|0|22", 0xB6},     // function 2, start 0, end 22; the low nibble stays
      {0xF8, "ot.+|4|22", 0xC8},  // 15, not 16
  };
  for (const Case& c : cases) {
    setByte(kMAOut, c.byte);
    open(&f_Str_SetmAOut, kMAOut, 1);
    EXPECT_EQ(labels(), c.labels) << std::hex << c.byte;
    arrow(&f_Str_SetmAOut, "Up4", kMAOut, 1);
    confirm(&f_Str_SetmAOut, kMAOut, 1);
    EXPECT_EQ(byteAt(kMAOut), c.afterUp4) << std::hex << c.byte;
  }
}

TEST_F(MAOutputEditor, FunctionTextFollowsTheConvertersMessageLayout) {
  setByte(kMAOut, 0x00);
  identity.Model = "QX 742";
  for (auto [version, function] : {std::pair{"3.50", "yout"}, {"3.40", "rate"}}) {
    identity.Version = version;
    open(&f_Str_SetmAOut, kMAOut);
    EXPECT_EQ(text(PC::LabelValue1), function) << version;
  }
}

TEST_F(MAOutputEditor, MessageOutsideTheTablesIsReported) {
  model->msgBaseMAOut = 270;
  setByte(kMAOut, 0x03);
  EXPECT_EQ(testing::errorOf([&] { display(&f_Str_SetmAOut, kMAOut); }), rt::kAlreadyReported);
  EXPECT_NE(v_Str_LastError.find("Function f_Str_GetMsg"), std::string::npos);
}

}  // namespace
}  // namespace teska
