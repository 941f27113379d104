#include <gtest/gtest.h>

#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors_fixture.h"

namespace teska {
namespace {

using PC = PanelControl;

class BatchEditor : public testing::TypedEditorTest {
 protected:
  BatchEditor() { ctx.v_Str_UnitLabel = "kg"; }
  std::string run(std::string_view mode) { return call(&f_Str_SetBatchVar, mode, kBatch, 0, 0); }
};

TEST_F(BatchEditor, DecimalsOfTheDisplayModeScaleTheStoredNumber) {
  struct Case {
    int decimals;  // the display mode's second byte
    int stored;
    const char* text;
  };
  const Case cases[] = {
      {0x02, 0x04D2, "012.34"},
      {0xFE, 0x04D2, "012.34"},  // only its low two bits count
      {0x00, 0xFFFF, "65535"},   // unsigned
      {0x03, 0x0007, "00.007"},
  };
  for (const Case& c : cases) {
    setByte(kDispMode + 1, c.decimals);
    setWord(kBatch, c.stored);
    ctx.v_Int_DispColumn = 0;
    const std::string line = run(kModeDisplayOnly);
    EXPECT_EQ(ctx.v_Str_ValueText, c.text);
    EXPECT_EQ(line.substr(0, 2), "kg") << "labelled with the unit label";
    EXPECT_EQ(wordAt(kBatch), c.stored) << "written back unchanged";
  }
}

// A model without the display mode's variable is reported, rather than the
// decimals being taken from the image's first bytes.
TEST_F(BatchEditor, MissingDisplayModeIsReported) {
  dropVar("disp_mode");
  setWord(kBatch, 0x04D2);
  EXPECT_EQ(testing::errorOf([&] { run(kModeDisplayOnly); }), rt::kAlreadyReported);
  EXPECT_NE(v_Str_LastError.find("Function f_Str_SetBatchVar"), std::string::npos);
  EXPECT_EQ(wordAt(kBatch), 0x04D2);
}

TEST_F(BatchEditor, ValueIsWrittenInEveryMode) {
  setByte(kDispMode + 1, 0x02);
  setWord(kBatch, 0x04D2);
  EXPECT_EQ(run(kModeEdit), "");
  EXPECT_EQ(text(PC::Text), "012.34");
  EXPECT_EQ(wordAt(kBatch), 0x04D2);

  struct Case {
    std::string_view mode;
    const char* typed;
    int stored;
  };
  const Case cases[] = {
      {kModeCheckText, "5", 500},     // an arrow press writes too
      {kModeConfirm, "700", 0xFFFF},  // limited to 655.35
      {kModeConfirm, "0", 0},
      {kModeConfirm, "12.3.4", 0},  // refused: the old value goes back
  };
  for (const Case& c : cases) {
    type(c.typed);
    run(c.mode);
    EXPECT_EQ(wordAt(kBatch), c.stored) << c.typed;
  }
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
}

class PowerEditor : public testing::TypedEditorTest {
 protected:
  // The power field in bits 0-2, one step per unit.
  static constexpr uint16_t kPowerField = 0x0038;
  std::string run(std::string_view mode, uint16_t par2 = kPowerField, uint16_t par3 = 1) {
    return call(&f_Str_SetEnPwr, mode, kPowerThr, par2, par3);
  }
  std::string press(const char* key, uint16_t par2 = kPowerField, uint16_t par3 = 1) {
    ctx.v_Str_UpDownKey = key;
    return run(kModeCheckText, par2, par3);
  }
};

TEST_F(PowerEditor, EditRunThroughThePowerUnits) {
  setByte(kEpUnit, 0xF9);  // kW, bits 3-7 set
  setFloat(kPowerThr, 2.5f);
  EXPECT_EQ(run(kModeDisplayOnly), "kW" + std::string(9, ' ') + "2.50000");
  EXPECT_EQ(run(kModeEdit), "");
  EXPECT_EQ(text(PC::LabelUnitSx), "kW");
  EXPECT_EQ(text(PC::Text), "2.50000");
  EXPECT_EQ(press("Up1"), "0.00250");  // MW
  EXPECT_EQ(text(PC::LabelUnitSx), "MW");
  EXPECT_EQ(press("Up1"), "2500.00");  // the last unit wraps to W
  type("300");
  EXPECT_EQ(run(kModeConfirm), "300.000");
  EXPECT_EQ(byteAt(kEpUnit), 0xF8);
  EXPECT_FLOAT_EQ(floatAt(kPowerThr), 0.3f);  // 300 W in kW
}

TEST_F(PowerEditor, EnergyFieldInBitsThreeToFive) {
  setByte(kEpUnit, 0x47);  // kWh, bits 0-2 and 6 set
  setFloat(kPowerThr, 5e6f);
  run(kModeEdit, 0x0307, 8);
  EXPECT_EQ(ctx.v_Str_MsgText, "MWh") << "5e6 kWh ranged up";
  press("Up1", 0x0307, 8);
  EXPECT_EQ(ctx.v_Str_MsgText, "GWh");
  run(kModeConfirm, 0x0307, 8);
  EXPECT_EQ(byteAt(kEpUnit), 0x57) << "the last energy unit, other bits kept";
  EXPECT_FLOAT_EQ(floatAt(kPowerThr), 5e6f);

  setFloat(kPowerThr, 1.0f);
  setByte(kEpUnit, 0x47);
  run(kModeEdit, 0x0307, 8);
  press("Down1", 0x0307, 8);  // the first unit wraps to the last, ranged back down
  run(kModeConfirm, 0x0307, 8);
  EXPECT_EQ(byteAt(kEpUnit), 0x4F);
}

TEST_F(PowerEditor, RangingKeepsTheShownValueInItsWindow) {
  struct Case {
    int from;
    float stored;
    const char* text;
    const char* unit;  // the unit it shows in
  };
  const Case cases[] = {
      {0x00, 2e8f, "*******", "W"},   // past MW: asterisks in the unit held
      {0x02, 1e-9f, "0.00000", "W"},  // down to W
      {0x02, 0.0f, "0.00000", "W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    setByte(kEpUnit, c.from);
    setFloat(kPowerThr, c.stored);
    const rt::Bytes held = image;
    run(kModeDisplayOnly);
    EXPECT_EQ(ctx.v_Str_ValueText, c.text);
    EXPECT_EQ(ctx.v_Str_MsgText, c.unit);
    EXPECT_EQ(image, held);
    // Apply alone writes the unit as the converter holds it.
    run(kModeEdit);
    run(kModeConfirm);
    EXPECT_EQ(image, held);
  }
}

// An MDD file whose power item steps by a number that misses the unit field
// (8 for a field in bits 0-2, 64 for one in bits 3-5), or a unit without a
// factor above the first: the ranging ends, the value shows asterisks, and
// the image stays as it was.
TEST_F(PowerEditor, AStepThatMissesTheUnitFieldEndsTheRanging) {
  struct Case {
    uint16_t par2, par3;
    int unitByte;
    float stored;
    bool kWithoutFactor;
  };
  const Case cases[] = {
      {0x0038, 8, 0x01, 0.0f, false},   // too small in kW
      {0x0307, 64, 0x08, 0.0f, false},  // too small in MWh
      {0x0038, 8, 0x00, 2e8f, false},   // too large in W
      {0x0038, 8, 0x01, 5.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.par3) + " " + std::to_string(c.unitByte));
    setUnits(teska::kPower,
             {{0.001f, "W"}, {c.kWithoutFactor ? 0.0f : 1.0f, "kW"}, {1000.0f, "MW"}});
    setByte(kEpUnit, c.unitByte);
    setFloat(kPowerThr, c.stored);
    const rt::Bytes held = image;
    run(kModeDisplayOnly, c.par2, c.par3);
    EXPECT_EQ(ctx.v_Str_ValueText, "*******");
    run(kModeEdit, c.par2, c.par3);
    EXPECT_EQ(text(PC::Text), "*******");
    run(kModeConfirm, c.par2, c.par3);
    EXPECT_EQ(image, held);
  }
}

TEST_F(PowerEditor, UnitIndexOutsideItsTableIsLeftToTheDispatcher) {
  setByte(kEpUnit, 0x0A);  // index 10 of a field of bits 0-3
  EXPECT_THROW(run(kModeDisplayOnly, 0x0030), UnitOutsideTables);
  EXPECT_TRUE(v_Str_LastError.empty());
  EXPECT_EQ(byteAt(kEpUnit), 0x0A);
}

// Units 3 to 9 of the power table are units the table lacks: the value
// shows asterisks there and the unit byte stays; Apply is refused, and the
// arrows lead to a unit the table has (the index counting as the last), where
// the value shows and Apply writes that unit.
TEST_F(PowerEditor, AnIndexPastThePowerUnitsShowsAsterisksUntilAnArrowLeadsBack) {
  struct Case {
    int from;
    const char* key;
    int to;
    const char* text;
  };
  const Case cases[] = {{0xFD, "Down1", 0xF9, "2.50000"}, {0x07, "Up1", 0x00, "2500.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    setByte(kEpUnit, c.from);
    setFloat(kPowerThr, 2.5f);
    dialogs.clear();
    const rt::Bytes held = image;
    EXPECT_EQ(run(kModeDisplayOnly), std::string(11, ' ') + "*******");
    EXPECT_EQ(image, held);
    run(kModeEdit);
    EXPECT_EQ(run(kModeConfirm), "");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
    EXPECT_EQ(image, held);
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(press(c.key), c.text);
    run(kModeConfirm);
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
    EXPECT_EQ(byteAt(kEpUnit), c.to);
    EXPECT_EQ(floatAt(kPowerThr), 2.5f);
  }
}

// A power unit the MDD file gives the factor 0, with no unit below it that
// has one: the power the converter holds shows asterisks, not 0, the unit
// byte stays; Apply alone or of a typed value is refused with a box, nothing
// written, and the unit arrow drops the typed text with the box and moves on.
TEST_F(PowerEditor, AUnitWithoutAFactorShowsAsterisksAndRefusesEntries) {
  setUnits(teska::kPower, {{0.0f, "W"}, {0.0f, "kW"}, {1000.0f, "MW"}});
  setByte(kEpUnit, 0xC9);  // kW, bits 3-7 kept
  setFloat(kPowerThr, 10.0f);
  const rt::Bytes held = image;
  EXPECT_EQ(run(kModeDisplayOnly), "kW         *******");
  EXPECT_EQ(image, held);
  run(kModeEdit);
  EXPECT_EQ(text(PC::Text), "*******");
  EXPECT_EQ(run(kModeConfirm), "");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
  type("5");
  EXPECT_EQ(run(kModeConfirm), "");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
  EXPECT_EQ(image, held);

  // The next unit has a factor: 10 kW shows as MW, and is written back so.
  EXPECT_EQ(press("Up1"), "0.01000");
  ASSERT_EQ(dialogs.messages().size(), 3u);
  for (const auto& box : dialogs.messages())
    EXPECT_EQ(box.text.rfind("The MDD file gives this unit no factor !", 0), 0u);
  dialogs.clear();
  EXPECT_EQ(run(kModeConfirm), "0.01000");
  EXPECT_EQ(byteAt(kEpUnit), 0xCA);
  EXPECT_EQ(floatAt(kPowerThr), 10.0f);
  EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace teska
