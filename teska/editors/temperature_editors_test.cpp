/*
 * Drives the temperature and min/max editors through the fixture's mode calls, checking the
 * returned display line, the edit panel's controls and the image bytes. Each test sets the bytes,
 * opens with the edit mode, then types or presses arrows in the check mode and ends with a
 * confirmation, the order in which the editors' kept state is filled and written. Temperature
 * cases trace the Celsius/Fahrenheit conversion and its rounding into the byte; min/max cases
 * trace which of the two bytes the arrows select and what a refused entry leaves.
 */
#include <gtest/gtest.h>

#include "teska/editors/typed_editors_fixture.h"

namespace teska {
namespace {

using PC = PanelControl;

const std::string kCelsius =
    "\xB0"
    "C";
const std::string kFahrenheit =
    "\xB0"
    "F";

class TemperatureEditor : public testing::TypedEditorTest {
 protected:
  // Par1 is the temperature byte and Par3 chooses whole degrees (0) or tenths (other than 0); the
  // editor ignores Par2.
  std::string run(std::string_view mode, uint16_t par3) {
    return call(&f_Str_SetTemp, mode, kTemp, 0, par3);
  }
};

TEST_F(TemperatureEditor, ScaleArrowShowsFahrenheitAndConfirmWritesTheUnitBit) {
  setByte(kTemp, 100);
  setByte(kEpUnit, 0x05);
  // 18 columns less the two-character unit and the three digits leave 13 blanks between them.
  EXPECT_EQ(run(kModeDisplayOnly, 0), kCelsius + std::string(13, ' ') + "100");
  EXPECT_EQ(run(kModeEdit, 0), "");
  EXPECT_EQ(text(PC::LabelUnitSx), kCelsius);
  EXPECT_EQ(panel.maxLength(), 3);
  // The arrow flips the Fahrenheit bit only in the editor's state: 100 °C shows as 100 × 1.8 + 32
  // = 212, and the image's unit byte changes only on confirmation.
  ctx.v_Str_UpDownKey = "Up1";
  EXPECT_EQ(run(kModeCheckText, 0), "212");
  EXPECT_EQ(text(PC::LabelUnitSx), kFahrenheit);
  EXPECT_EQ(byteAt(kEpUnit), 0x05);
  EXPECT_EQ(run(kModeConfirm, 0), kFahrenheit + std::string(13, ' ') + "212");
  EXPECT_EQ(byteAt(kEpUnit), 0x45);
  EXPECT_EQ(byteAt(kTemp), 100);
}

TEST_F(TemperatureEditor, EntriesInEitherScaleAndMode) {
  struct Case {
    int unitByte;
    uint16_t tenths;
    int stored;
    const char* shown;
    const char* typed;
    int storedAfter;
  };
  // Each entry is turned into Celsius and rounded into the byte: 211 °F gives (211 − 32) / 1.8 =
  // 99.44, stored as 99; 7.25 in tenths gives 72.5 counts, rounded to the even 72; entries past a
  // scale's limits end at 0 or 250 counts.
  const Case cases[] = {
      {0x00, 0, 5, "005", "251", 250},     // Celsius limit
      {0x00, 1, 125, "12.5", "7.25", 72},  // tenths; a half count goes to the even one
      {0x40, 1, 125, "54.5", "77.0", 250},
      {0x40, 1, 125, "54.5", "99", 250},  // above 77 °F
      {0x40, 0, 100, "212", "211", 99},   // 99.44 °C
      {0x40, 0, 100, "212", "482", 250},
      {0x40, 0, 100, "212", "20", 0},  // below 32 °F: the lower limit
      {0x40, 1, 100, "50.0", "0", 0},
  };
  for (const Case& c : cases) {
    setByte(kEpUnit, c.unitByte);
    setByte(kTemp, c.stored);
    run(kModeEdit, c.tenths);
    EXPECT_EQ(text(PC::Text), c.shown);
    type(c.typed);
    run(kModeConfirm, c.tenths);
    EXPECT_EQ(byteAt(kTemp), c.storedAfter) << c.typed;
    // No arrow was pressed, so the confirmation writes the unit byte back as it was.
    EXPECT_EQ(byteAt(kEpUnit), c.unitByte);
  }
}

// A Fahrenheit entry is taken as the byte can hold it: shown again after the
// scale goes there and back, it reads as Apply writes it.
TEST_F(TemperatureEditor, FahrenheitEntryShowsAsTheByteHoldsIt) {
  struct Case {
    uint16_t tenths;
    const char* typed;
    const char* celsius;
    const char* back;
    int stored;
  };
  // 35.3 °F is (35.3 − 32) / 1.8 = 1.83 °C, kept as 1.8, which shows back as 1.8 × 1.8 + 32 =
  // 35.24, that is 35.2.
  const Case cases[] = {
      {1, "35.3", "01.8", "35.2", 18},  // 1.83 °C: 1.8 °C
      {0, "211", "099", "210", 99},     // 99.44 °C: 99 °C
  };
  for (const Case& c : cases) {
    setByte(kEpUnit, 0x40);
    run(kModeEdit, c.tenths);
    type(c.typed);
    ctx.v_Str_UpDownKey = "Up1";
    EXPECT_EQ(run(kModeCheckText, c.tenths), c.celsius) << c.typed;
    ctx.v_Str_UpDownKey = "Down1";
    EXPECT_EQ(run(kModeCheckText, c.tenths), c.back) << c.typed;
    run(kModeConfirm, c.tenths);
    EXPECT_EQ(byteAt(kTemp), c.stored) << c.typed;
  }
}

TEST_F(TemperatureEditor, RefusedEntryShowsThePanelAgain) {
  setByte(kTemp, 20);
  run(kModeEdit, 0);
  // Hiding the text box first shows that the refused confirmation's return to edit mode makes the
  // panel visible again.
  panel.setVisible(PC::Text, false);
  type("1.2.3");
  EXPECT_EQ(run(kModeConfirm, 0), "");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
  EXPECT_TRUE(panel.visible(PC::Text));
  EXPECT_EQ(text(PC::Text), "020");
  EXPECT_EQ(byteAt(kTemp), 20);
}

class MinMaxEditor : public testing::TypedEditorTest {
 protected:
  static constexpr uint16_t kByteFormat = 0x0210;  // one byte, three digits
  std::string run(std::string_view mode) {
    return call(&f_Str_SetMinMax, mode, kMinMax, kByteFormat, 0);
  }
  std::string press(const char* key) {
    ctx.v_Str_UpDownKey = key;
    return run(kModeCheckText);
  }
};

TEST_F(MinMaxEditor, ArrowsChooseTheByteAConfirmationWrites) {
  setByte(kMinMax, 10);
  setByte(kMinMax + 1, 90);
  ctx.v_Int_DispColumn = 4;
  // With the display column at 4, 18 − 4 − (1 + 7) leaves six blanks between the unit and the
  // pair.
  EXPECT_EQ(run(kModeDisplayOnly), "%" + std::string(6, ' ') + "010/090");
  EXPECT_EQ(run(kModeEdit), "");
  EXPECT_EQ(panel.maxLength(), 7);
  EXPECT_EQ(text(PC::LabelUnitSx) + " " + text(PC::Text), "Min 010");
  press("Up1");
  EXPECT_EQ(text(PC::LabelUnitSx) + " " + text(PC::Text), "Max 090");
  press("Down1");
  EXPECT_EQ(text(PC::LabelUnitSx) + " " + text(PC::Text), "Min 010");
  press("Up1");
  type("95");
  EXPECT_EQ(run(kModeConfirm), "");
  EXPECT_EQ(byteAt(kMinMax), 10);
  EXPECT_EQ(byteAt(kMinMax + 1), 95);

  run(kModeEdit);  // every opening starts on the minimum
  type("120");     // no check keeps the minimum below the maximum
  run(kModeConfirm);
  EXPECT_EQ(byteAt(kMinMax), 120);
}

TEST_F(MinMaxEditor, TextTypedBeforeAnArrowIsNotStored) {
  setByte(kMinMax, 10);
  setByte(kMinMax + 1, 90);
  run(kModeEdit);
  type("33");
  // The arrow sets the selection before the typed text is passed on, and an entry in the check
  // mode is only checked, so 33 reaches neither byte and the typed flag is cleared.
  press("Up1");
  EXPECT_EQ(text(PC::Text), "090");
  EXPECT_EQ(byteAt(kMinMax), 10);
  EXPECT_EQ(byteAt(kMinMax + 1), 90);
}

TEST_F(MinMaxEditor, RefusedConfirmationKeepsTheSelection) {
  setByte(kMinMax, 10);
  setByte(kMinMax + 1, 90);
  run(kModeEdit);
  press("Up1");
  type("300");  // more than a byte holds
  // The selection is reset only when a call starts in edit or display mode, so after the numeric
  // editor puts the mode back to edit the panel still shows the maximum.
  run(kModeConfirm);
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, "Value out of range !\r\n\r\nValue not inserted.");
  EXPECT_EQ(text(PC::LabelUnitSx) + " " + text(PC::Text), "Max 090");
  EXPECT_EQ(byteAt(kMinMax + 1), 90);
}

}  // namespace
}  // namespace teska
