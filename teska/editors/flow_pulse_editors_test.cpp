#include <gtest/gtest.h>

#include <limits>

#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors_fixture.h"

namespace teska {
namespace {

using PC = PanelControl;

class FlowRateEditor : public testing::TypedEditorTest {
 protected:
  std::string show() { return display(&f_Str_SetFlowRate, kFlow); }
};

TEST_F(FlowRateEditor, VelocityModeShowsMetresPerSecondWithoutUnitArrows) {
  setWord(kDiameter, 0);
  setByte(kFlowUnit, 0x47);  // whatever the byte says
  setFloat(kFlow, 0.5f);
  ctx.v_Int_DispColumn = 5;
  EXPECT_EQ(show(), "m/s" + std::string(4, ' ') + "05.093");
  EXPECT_EQ(ctx.v_Dbl_MaxValue, 10.18592);

  EXPECT_EQ(open(&f_Str_SetFlowRate, kFlow), "");
  EXPECT_EQ(text(PC::Text), "05.093");
  EXPECT_EQ(panel.maxLength(), 6);
  EXPECT_EQ(panel.shown(), (std::vector<std::string>{"cmdCancel", "cmdApply", "LabelTitleFunc",
                                                     "LabelTitleUnit", "LabelTitleValue",
                                                     "LabelNameFunc", "LabelUnitName", "Text"}));
}

// Open, arrows, a typed full scale, confirmation: the ratio to the maximum in
// the unit typed in and the unit byte reach the image.
TEST_F(FlowRateEditor, EditRunWritesRatioAndUnitByte) {
  setByte(kFlowUnit, 0x0B);  // m3/s: maximum 20 with diameter 50
  setFloat(kFlow, 0.5f);
  EXPECT_EQ(show(), "m3/s" + std::string(8, ' ') + "10.000");
  EXPECT_EQ(open(&f_Str_SetFlowRate, kFlow), "");
  EXPECT_EQ(text(PC::LabelUnitSx), "m3");
  EXPECT_EQ(text(PC::LabelUnitDx), "s");
  EXPECT_TRUE(panel.visible(PC::UpDownUnit3));

  EXPECT_EQ(arrow(&f_Str_SetFlowRate, "Up3", kFlow), "0600.0");  // m3/m, maximum 1200
  EXPECT_EQ(text(PC::LabelUnitDx), "m");
  EXPECT_EQ(arrow(&f_Str_SetFlowRate, "Down1", kFlow), "006000");  // hl/m, maximum 12000
  EXPECT_EQ(text(PC::LabelUnitSx), "hl");
  EXPECT_EQ(image.substr(kFlow, 4), f_Str_FloatToStrBigEndian(0.5f)) << "arrows write nothing";

  type("9000");
  EXPECT_EQ(confirm(&f_Str_SetFlowRate, kFlow), "009000");
  EXPECT_EQ(floatAt(kFlow), 0.75f);
  EXPECT_EQ(byteAt(kFlowUnit), 0x06);
  EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
}

TEST_F(FlowRateEditor, TypedFullScaleIsClampedToFourPercentAndTheMaximum) {
  setByte(kFlowUnit, 0x0B);
  for (auto [typed, ratio] : {std::pair{"25", 1.0f}, {"0.1", 0.04f}}) {
    open(&f_Str_SetFlowRate, kFlow);
    type(typed);
    confirm(&f_Str_SetFlowRate, kFlow);
    EXPECT_FLOAT_EQ(floatAt(kFlow), ratio) << typed;
  }
}

// Unit arrows with the window wide enough for every unit at the time base
// "s" (diameter 1: maximum 0.008 m3/s).
TEST_F(FlowRateEditor, ArrowsWrapWithinTableAndTimeBase) {
  setWord(kDiameter, 1);
  struct Case {
    int from;
    const char* key;
    bool weight;
    int to;
  };
  const Case cases[] = {
      {0x0B, "Up1", true, 0x03},    // last unit to the first
      {0x03, "Down1", true, 0x0B},  // first unit to the last
      {0x07, "Up1", true, 0x0B},
      {0x0B, "Up2", true, 0x43},    // volume to mass, first unit
      {0x03, "Down2", true, 0xC3},  // volume back to normal mass
      {0xC3, "Up2", true, 0x03},
      {0x0B, "Up2", false, 0x83},  // without a specific weight: volume <-> normal volume
      {0x87, "Down2", false, 0x03},
      {0x0B, "Up3", true, 0x0A},    // s -> m
      {0x08, "Up3", true, 0x0B},    // d wraps to s
      {0x0B, "Down3", true, 0x08},  // s wraps to d
  };
  for (const Case& c : cases) {
    if (!c.weight) dropVar("spec_weight");
    setByte(kFlowUnit, c.from);
    open(&f_Str_SetFlowRate, kFlow);
    arrow(&f_Str_SetFlowRate, c.key, kFlow);
    confirm(&f_Str_SetFlowRate, kFlow);
    EXPECT_EQ(byteAt(kFlowUnit), c.to) << std::hex << c.from << " " << c.key;
    if (!c.weight) addVar("spec_weight", kWeight, 2);
  }
}

// The display shows the value in the ranged unit and leaves the image as it
// was; so does an Apply alone.
TEST_F(FlowRateEditor, RangingAtTheEndsOfWindowAndTimeBase) {
  struct Case {
    int diameter;
    float weight;
    int from;
    const char* to;
  };
  const Case cases[] = {
      {50, 1, 0x00, "m3/h"},      // l/d far too large: up the units, then m3/h
      {5000, 1, 0x0B, "m3/s"},    // still too large at m3/s: stays, nothing carries
      {50, 1e-9f, 0x40, "kg/d"},  // too small at kg/d: stays
      {50, 0.01f, 0x47, "kg/s"},  // t/s too small: back to kg/s
      {50, 1e-4f, 0x43, "kg/m"},  // kg/s too small: the longer time base kg/m
      {50, 1, 0x0B, "m3/s"},      // in the window: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.diameter));
    setWord(kDiameter, c.diameter);
    setFloat(kWeight, c.weight);
    setByte(kFlowUnit, c.from);
    const rt::Bytes held = image;
    show();
    EXPECT_EQ(ctx.v_Str_MsgText, c.to);
    EXPECT_EQ(image, held);
    open(&f_Str_SetFlowRate, kFlow);
    confirm(&f_Str_SetFlowRate, kFlow);
    EXPECT_EQ(image, held);
  }
}

TEST_F(FlowRateEditor, UnitsThatSkipOverTheWindowEndTheRanging) {
  setUnits(kVolume, {{1e-6f, "mm3"}, {1e6f, "km3"}});  // 2e7 and 2e-5 with diameter 50
  setByte(kFlowUnit, 0x03);
  show();
  EXPECT_EQ(ctx.v_Str_MsgText, "km3/s");
  EXPECT_EQ(byteAt(kFlowUnit), 0x03);
}

TEST_F(FlowRateEditor, ArrowIntoAUnitOutsideTheWindowIsUndone) {
  setByte(kFlowUnit, 0x43);  // kg/s, maximum 20
  setFloat(kWeight, 0.01f);  // t/s would give 0.0002
  open(&f_Str_SetFlowRate, kFlow);
  ctx.v_Str_UpDownKey = "Up1";
  call(&f_Str_SetFlowRate, kModeCheckText, kFlow, 0, 0);
  confirm(&f_Str_SetFlowRate, kFlow);
  EXPECT_EQ(byteAt(kFlowUnit), 0x43);
}

TEST_F(FlowRateEditor, FailuresAreReportedUnderItsName) {
  struct Case {
    const char* drop;  // a variable the model lacks
    int address, kind;
    int unitByte;
  };
  const Case cases[] = {{"diameter", kDiameter, 1, 0x0B}, {"flow_m_unit", kFlowUnit, 0, 0x0B}};
  for (const Case& c : cases) {
    dropVar(c.drop);
    setByte(kFlowUnit, c.unitByte);
    v_Str_LastError.clear();
    EXPECT_EQ(testing::errorOf([&] { show(); }), rt::kAlreadyReported) << c.drop;
    EXPECT_NE(v_Str_LastError.find("Function f_Str_SetFlowRate"), std::string::npos);
    addVar(c.drop, c.address, c.kind);
  }
  // A unit index of 10 is no failure of its own: the dispatcher shows it.
  setByte(kFlowUnit, 0x2B);
  v_Str_LastError.clear();
  EXPECT_THROW(show(), UnitOutsideTables);
  EXPECT_TRUE(v_Str_LastError.empty());
}

// A full scale whose digits the six-character field cannot hold shows its
// asterisks, not the digits that fit, also with a maximum the ranging cannot
// bring into the window (the largest unit per second).
TEST_F(FlowRateEditor, AFullScaleTheFieldCannotHoldShowsAsterisks) {
  setByte(kFlowUnit, 0x0B);  // m3/s, a maximum of 20
  setFloat(kFlow, 1e6f);     // 20000000 m3/s
  EXPECT_EQ(show(), "m3/s" + std::string(8, ' ') + "******");

  // t/s, the last mass unit, over a specific weight of 1000000: a maximum
  // of 7200000000 t/s.
  setWord(kDiameter, 30000);
  setFloat(kWeight, 1e6f);
  setByte(kFlowUnit, 0x47);
  setFloat(kFlow, 0.5f);
  EXPECT_EQ(show(), "t/s" + std::string(9, ' ') + "******");
  EXPECT_EQ(byteAt(kFlowUnit), 0x47);
}

class PulseValueEditor : public testing::TypedEditorTest {
 protected:
  std::string show() { return display(&f_Str_SetPulseUnit, kPulse); }
};

TEST_F(PulseValueEditor, EditRunTakesTypedValueInItsUnitBeforeTheArrow) {
  setByte(kVolUnit, 0x08);  // m3
  setFloat(kPulse, 1.0f);
  EXPECT_EQ(show(), "m3" + std::string(9, ' ') + "1.00000");
  EXPECT_EQ(ctx.v_Str_UnitLabel, "m3");
  EXPECT_EQ(open(&f_Str_SetPulseUnit, kPulse), "");
  EXPECT_EQ(text(PC::LabelUnitSx), "m3");
  EXPECT_FALSE(panel.visible(PC::UpDownUnit3));

  type("2");
  EXPECT_EQ(arrow(&f_Str_SetPulseUnit, "Up1", kPulse), "2000.00");  // 2 m3 shown in l
  EXPECT_EQ(text(PC::LabelUnitSx), "l");
  EXPECT_FALSE(ctx.v_Bol_TextTyped);
  EXPECT_EQ(confirm(&f_Str_SetPulseUnit, kPulse), "2000.00");
  EXPECT_EQ(floatAt(kPulse), 2.0f);
  EXPECT_EQ(byteAt(kVolUnit), 0x00);
}

TEST_F(PulseValueEditor, RefusedTextWritesNothing) {
  setByte(kVolUnit, 0x08);
  setFloat(kPulse, 1.0f);
  const rt::Bytes before = image;
  open(&f_Str_SetPulseUnit, kPulse);
  type("1.2.3");
  EXPECT_EQ(confirm(&f_Str_SetPulseUnit, kPulse), "");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
  EXPECT_TRUE(ctx.v_Bol_TextTyped);
  EXPECT_EQ(image, before);
}

// The display shows the value in the ranged unit and leaves the image as it
// was; Apply without a typed value writes the ranged unit and the stored
// value unchanged. A value too large for the last unit's field shows
// asterisks in the unit the converter holds, and keeps its value.
TEST_F(PulseValueEditor, RangingAtBothEndsOfTheTable) {
  struct Case {
    int from;
    float stored;
    int to;  // the unit byte it shows in
    const char* text;
  };
  const Case cases[] = {
      {0x00, 200.0f, 0x04, "2000.00"},     // 200000 l: up to hl
      {0x08, 200000.0f, 0x08, "*******"},  // past the last unit's field
      {0x08, 1e-9f, 0x00, "0.00000"},      // down to the first unit
      {0x08, 0.0f, 0x00, "0.00000"},       // no logarithm of 0
      {0x04, 0.5f, 0x04, "5.00000"},       // in the window
      // Above what seven characters show (99999.95 would read 100000.0): up
      // a unit, or at the last one asterisks.
      {0x00, 99.99997f, 0x04, "1000.00"},
      {0x08, 100000.07f, 0x08, "*******"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    setByte(kVolUnit, c.from);
    setFloat(kPulse, c.stored);
    const rt::Bytes held = image;
    show();
    EXPECT_EQ(ctx.v_Str_ValueText, c.text);
    EXPECT_EQ(ctx.v_Int_UnitByte, c.to);
    EXPECT_EQ(image, held);
    // Apply alone writes the unit as the converter holds it.
    open(&f_Str_SetPulseUnit, kPulse);
    confirm(&f_Str_SetPulseUnit, kPulse);
    EXPECT_EQ(image, held);
  }
}

TEST_F(PulseValueEditor, WithoutDiameterTheUnitCannotChange) {
  setWord(kDiameter, 0);
  setByte(kVolUnit, 0x08);
  open(&f_Str_SetPulseUnit, kPulse);
  for (PC c : {PC::UpDownUnit1, PC::UpDownUnit2, PC::LabelUnitSx, PC::LabelUnitDx})
    EXPECT_FALSE(panel.visible(c));
  EXPECT_TRUE(panel.visible(PC::LabelUnitName));
}

// Stored values no unit can show are not ranged: asterisks in the unit the
// converter holds.
TEST_F(PulseValueEditor, StoredValuesNoUnitCanShowShowAsterisks) {
  for (float stored : {-5.0f, 1e30f, std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()}) {
    setByte(kVolUnit, 0x08);
    setFloat(kPulse, stored);
    EXPECT_EQ(show(), "m3" + std::string(9, ' ') + "*******") << stored;
    EXPECT_EQ(byteAt(kVolUnit), 0x08);
  }
}

// Units without a factor: mass units with a specific weight of 0 or no
// positive number, a unit the MDD file gives the factor 0, a table it gives
// no units. The value shows the field's asterisks and the unit byte stays as
// the converter holds it. Apply alone, and Apply of a typed number, are
// refused with a box that says why, the panel staying open on the typed text,
// which a second Apply refuses again; nothing is written. An arrow drops the
// text with the same box and leads on: the table arrow to a unit that shows
// the value, where Apply is taken.
class UnitsWithoutAFactor : public testing::TypedEditorTest {};

TEST_F(UnitsWithoutAFactor, ShowAsterisksAndRefuseEveryEntry) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Situation {
    const char* name;
    float weight;
    int unitByte;
    const char* box;  // its first line
    bool zeroNl;      // the file gives Nl the factor 0
    bool noNkg;       // the file gives the normal-mass table no units
  };
  const Situation situations[] = {
      {"weight 0", 0.0f, 0x44, "The specific weight is 0 !", false, false},
      {"weight NaN", kNaN, 0x40, "The specific weight is not a positive number !", false, false},
      {"weight -2", -2.0f, 0x41, "The specific weight is not a positive number !", false, false},
      {"factor 0 in the file", 1.0f, 0x82, "The MDD file gives this unit no factor !", true, false},
      {"no units in the table", 1.0f, 0xC3, "The MDD file gives this unit no factor !", false,
       true},
  };
  struct Editor {
    EditorFn fn;
    int16_t value;
    int unitVar;
    size_t width;
  };
  const Editor editors[] = {{&f_Str_SetFlowRate, kFlow, kFlowUnit, 6},
                            {&f_Str_SetPulseUnit, kPulse, kVolUnit, 7}};
  for (const Situation& sit : situations) {
    for (const Editor& e : editors) {
      SCOPED_TRACE(std::string(sit.name) + (e.fn == &f_Str_SetFlowRate ? " flow" : " pulse"));
      setUnits(kNormalVolume, {{sit.zeroNl ? 0.0f : 0.001f, "Nl"}, {1.0f, "Nm3"}});
      if (sit.noNkg) setUnits(kNormalMass, {});
      setFloat(kWeight, sit.weight);
      setByte(e.unitVar, sit.unitByte);
      setFloat(e.value, 0.5f);
      dialogs.clear();
      const rt::Bytes held = image;
      const std::string stars(e.width, '*');

      const std::string line = display(e.fn, e.value);
      EXPECT_EQ(ctx.v_Str_ValueText, stars);
      EXPECT_EQ(line.substr(line.size() - e.width), stars);
      EXPECT_EQ(image, held);
      open(e.fn, e.value);
      EXPECT_EQ(text(PC::Text), stars);
      const std::string unit = text(PC::LabelUnitSx);

      EXPECT_EQ(confirm(e.fn, e.value), "");
      EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
      type("5");
      for (int apply = 0; apply < 2; ++apply) {
        EXPECT_EQ(confirm(e.fn, e.value), "");
        EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
        EXPECT_TRUE(ctx.v_Bol_TextTyped);
        EXPECT_EQ(text(PC::Text), "5");
      }
      EXPECT_EQ(image, held);
      panel.valueTexts.clear();
      EXPECT_NE(arrow(e.fn, "Up2", e.value), stars);
      EXPECT_FALSE(ctx.v_Bol_TextTyped);
      EXPECT_EQ(text(PC::Text).find('*'), std::string::npos);
      // While the press is refused, the value box shows no number worked out
      // from the missing factor: the value typed, then the new unit's value.
      for (const std::string& shown : panel.valueTexts) {
        if (shown != text(PC::Text)) {
          EXPECT_EQ(std::stod(shown), 5.0) << shown;
        }
      }
      EXPECT_NE(text(PC::LabelUnitSx), unit);
      ASSERT_EQ(dialogs.messages().size(), 4u);
      for (const auto& box : dialogs.messages()) {
        EXPECT_EQ(box.text.rfind(sit.box, 0), 0u) << box.text;
        EXPECT_NE(box.text.find("Value not inserted."), std::string::npos);
      }

      dialogs.clear();
      confirm(e.fn, e.value);
      EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
      EXPECT_TRUE(dialogs.shown().empty());
    }
  }
}

// A typed value the unit cannot hold is refused with a box, nothing
// written: a flow full scale the field cannot show (the limits keep it within
// 4 % of a maximum of 7200000000 t/s), a pulse value whose product with a
// huge factor (a mass unit over a tiny specific weight) no single float
// holds.
TEST_F(UnitsWithoutAFactor, ATypedValueTheUnitCannotHoldIsRefused) {
  struct Case {
    EditorFn fn;
    int16_t value;
    int unitVar, unitByte;
    int16_t diameter;
    float weight, stored;
    const char* typed;
  };
  const Case cases[] = {{&f_Str_SetFlowRate, kFlow, kFlowUnit, 0x47, 30000, 1e6f, 0.5f, "5"},
                        {&f_Str_SetPulseUnit, kPulse, kVolUnit, 0x44, 50, 1e-37f, 3e38f, "99999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    setWord(kDiameter, c.diameter);
    setFloat(kWeight, c.weight);
    setByte(c.unitVar, c.unitByte);
    setFloat(c.value, c.stored);
    dialogs.clear();
    open(c.fn, c.value);
    const rt::Bytes held = image;
    type(c.typed);
    EXPECT_EQ(confirm(c.fn, c.value), "");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
    EXPECT_EQ(image, held);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text.rfind("The value is out of range in this unit !", 0), 0u);
  }
}

}  // namespace
}  // namespace teska
