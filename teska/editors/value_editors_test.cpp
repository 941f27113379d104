#include "teska/editors/value_editors.h"

#include <gtest/gtest.h>

#include "teska/editors/editor_test_support.h"
#include "teska/editors/typed_editor_support.h"

namespace teska {
namespace {

using PC = PanelControl;
using testing::errorOf;

class ValueEditor : public testing::EditorTest {
 protected:
  ValueEditor() {
    for (int n = 0; n < 20; ++n) model->msg[0][n] = "Msg" + std::to_string(n);
    model->cMsg[5] = "Common5";
  }
  // The image bytes from address, in hex.
  std::string at(size_t address, size_t count) const {
    return rt::hex(image.substr(address, count));
  }
  void put(size_t address, std::initializer_list<int> bytes) {
    image.replace(address, bytes.size(), rt::bytes(bytes));
  }
  std::string input(std::string_view mode, int16_t par1, uint16_t par2, uint16_t par3 = 0) {
    return call(f_Str_InputVar, mode, par1, par2, par3);
  }
  // Types text into the panel and confirms it.
  std::string confirm(const std::string& text, int16_t par1, uint16_t par2) {
    panel.setText(PC::Text, text);
    return input(kModeConfirm, par1, par2);
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> out;
    for (const auto& m : dialogs.messages()) out.push_back(m.text);
    return out;
  }
};

TEST(NumberFormatWord, DecodesEveryField) {
  struct Case {
    uint16_t word;
    int decimals, digits;
    bool sign, fixedRange;
    int storage, pair, width;
  };
  const Case cases[] = {
      {0x5920, 0, 5, false, false, kStore2, 11, 5},       // the key code
      {0x469 + 4, 5, 6, false, true, kStoreFloat, 0, 7},  // bit 10 means nothing
      {0x420, 0, 5, false, false, kStoreFloat, 0, 5},
      {0x0F, -5, 2, false, false, kStoreFloat, 0, 2},  // decimals above digits
      {0x3B9, 1, 8, true, false, kStore4, 0, 10},
      {0x7A90, 0, 3, true, false, kStore1, 15, 4},
  };
  for (const Case& c : cases) {
    const NumberFormat f = f_NumberFormat(c.word);
    SCOPED_TRACE(c.word);
    EXPECT_EQ(f.decimals, c.decimals);
    EXPECT_EQ(f.digits, c.digits);
    EXPECT_EQ(f.sign, c.sign);
    EXPECT_EQ(f.fixedRange, c.fixedRange);
    EXPECT_EQ(f.storage, c.storage);
    EXPECT_EQ(f.limitPair, c.pair);
    EXPECT_EQ(f.width(), c.width);
  }
}

TEST_F(ValueEditor, ReadsEachStorageKind) {
  struct Case {
    std::initializer_list<int> bytes;
    uint16_t word;
    const char* text;
  };
  const Case cases[] = {
      {{0x01, 0x2C}, 0x119, "030.0"},                 // 2 bytes, 4 digits, 1 decimal
      {{0xFF}, 0x290, "-001"},                        // 1 byte signed
      {{0xFF}, 0x210, "255"},                         // 1 byte unsigned
      {{0xFF, 0xFE}, 0x1A0, "-00002"},                // 2 bytes signed
      {{0xFF, 0xFE}, 0x120, "65534"},                 // 2 bytes unsigned
      {{0x3F, 0xC0, 0x00, 0x00}, 0x019, "001.5"},     // float, not scaled
      {{0x00, 0x0C}, 0x127, "01200"},                 // decimals above digits: hundreds
      {{0x00, 0xBC, 0x61, 0x4E}, 0x338, "12345678"},  // 4 bytes, 8 digits: as held
      {{0x05, 0xF5, 0xE0, 0xFF}, 0x338, "99999999"},  // the largest the field shows
      {{0xFF, 0xFF, 0xFF, 0xFE}, 0x3A8, "-000002"},   // 4 bytes signed
      // Values the field cannot show: asterisks, not the digits that fit.
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0x33A, "*********"},  // 42949672.95 in 6 + 2 digits
      {{0x30, 0x39}, 0x118, "****"},                   // 12345 in 4 digits
      {{0xBF, 0xC0, 0x00, 0x00}, 0x019, "*****"},      // -1.5 without a sign
  };
  for (const Case& c : cases) {
    put(8, c.bytes);
    input(kModeDisplayOnly, 8, c.word);
    EXPECT_EQ(ctx.v_Str_ValueText, c.text) << rt::hex(rt::bytes(c.bytes));
  }
}

TEST_F(ValueEditor, DisplayLinePlacesTheFieldAtTheLineEnd) {
  struct Case {
    int16_t column;
    const char* msgText;
    uint16_t par3;
    const char* text;
  };
  put(8, {0x00, 0x07});
  const Case cases[] = {
      {5, "", 0, "        00007"},                          // field 13-17 of the first line
      {5, "", 0x200, "    00007"},                          // ends 4 columns earlier
      {20, "", 0, "            00007"},                     // second line: columns 32-36
      {5, "Flow", 0, "Flow    00007"},                      // the title takes its place
      {0, "A title too long", 0, "A title too long00007"},  // no room: no blanks
      {15, "", 0, "00007"},                                 // the field starts before the column
  };
  for (const Case& c : cases) {
    ctx.v_Int_DispColumn = c.column;
    ctx.v_Str_MsgText = c.msgText;
    EXPECT_EQ(input(kModeDisplayOnly, 8, 0x120, c.par3), c.text) << c.column << " " << c.msgText;
    EXPECT_EQ(ctx.v_Str_ValueText, "00007");
    EXPECT_EQ(ctx.v_Int_FieldWidth, 5);
  }
}

TEST_F(ValueEditor, TitleFromTheMessageWordOrTheCallersLabel) {
  put(8, {0x00, 0x07});
  ctx.v_Int_DispColumn = 12;
  EXPECT_EQ(input(kModeDisplayOnly, 8, 0x120, 5), "Msg500007");
  EXPECT_EQ(ctx.v_Str_MsgText, "Msg5");
  ctx.v_Str_UnitLabel = "kg";
  EXPECT_EQ(input(kModeDisplayOnly, 8, 0x120, 0x105), "Msg5kg00007");  // no lookup, label added
  EXPECT_EQ(input(kModeDisplayOnly, 8, 0x120, 0), "Msg500007");        // 0 keeps the title
  // The firmware-3.50 layout looks common texts up by the item's flag bit 6.
  identity.Version = "3.50";
  ctx.v_Int_MsgFlags = 0x40;
  input(kModeDisplayOnly, 8, 0x120, 5);
  EXPECT_EQ(ctx.v_Str_MsgText, "Common5");
}

TEST_F(ValueEditor, NoValueShowsAsterisksInEveryModeButPassword) {
  for (std::string_view mode : {kModeEdit, kModeCheckText, kModeConfirm, kModeDisplayOnly}) {
    EXPECT_EQ(input(mode, -1, 0x119), "             *****") << mode;
    EXPECT_TRUE(panel.shown().empty()) << mode;
  }
  ctx.v_Int_DispColumn = 0;
  input(kModePassword, -1, 0x5920);
  EXPECT_TRUE(panel.visible(PC::Text));
  EXPECT_EQ(panel.maxLength(), 5);
}

TEST_F(ValueEditor, EditFillsTheTextBox) {
  put(8, {0x01, 0x2C});
  EXPECT_EQ(input(kModeEdit, 8, 0x119), "");
  EXPECT_EQ(panel.text(PC::Text), "030.0");
  EXPECT_EQ(panel.maxLength(), 5);
  EXPECT_TRUE(panel.visible(PC::Text));
  EXPECT_TRUE(panel.visible(PC::LabelUnitName));
}

TEST_F(ValueEditor, CheckTextShowsTheValidatedTextWithinTheHeldLimits) {
  // A format word with a limit pair takes it; CHECKTEXT never applies bit 6.
  model->minMax[2] = {50.0f, 2.0f};
  panel.setText(PC::Text, " 75 ");
  EXPECT_EQ(input(kModeCheckText, 8, 0x1960), "50");
  EXPECT_EQ(panel.text(PC::Text), "50");
  EXPECT_EQ(ctx.v_Dbl_Value, 50);
  panel.setText(PC::Text, "12");
  EXPECT_EQ(input(kModeCheckText, 8, 0x1960), "00012");
  EXPECT_EQ(ctx.v_Dbl_Value, 12);
  EXPECT_EQ(at(8, 2), "00 00");  // nothing written
}

TEST_F(ValueEditor, ConfirmWritesEachStorageKind) {
  model->minMax[0] = {4e9f, 0.0f};
  struct Case {
    const char* typed;
    uint16_t word;
    const char* bytes;
    const char* result;
  };
  const Case cases[] = {
      {"30", 0x119, "01 2C 00 00", "030.0"},
      {"-1", 0x290, "FF 00 00 00", "-001"},
      {"255", 0x210, "FF 00 00 00", "255"},
      {"-2", 0x1A0, "FF FE 00 00", "-00002"},
      {"65535", 0x120, "FF FF 00 00", "65535"},
      {"99999999", 0xB38, "05 F5 E0 FF", "99999999"},  // 4 bytes, the field's largest
      {"1.5", 0x019, "3F C0 00 00", "001.5"},          // float: the decimals do not scale
      {"0.25", 0x112, "00 19 00 00", "0.25"},          // 25 hundredths
      {"1200", 0x127, "00 0C 00 00", "01200"},         // counted in hundreds
      {"1250", 0x127, "00 0C 00 00", "01250"},         // 12.5 hundreds round to even
  };
  for (const Case& c : cases) {
    image.assign(64, '\0');
    EXPECT_EQ(confirm(c.typed, 8, c.word), c.result) << c.typed;
    EXPECT_EQ(at(8, 4), c.bytes) << c.typed;
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
  }
  EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ValueEditor, ConfirmWithoutLimitPairUsesTheFieldsRange) {
  // Whatever the previous item left, 0 and 0 here, does not clamp.
  ctx.v_Dbl_MaxValue = 0;
  ctx.v_Dbl_MinValue = 0;
  EXPECT_EQ(confirm("12.5", 8, 0x119), "012.5");
  EXPECT_EQ(at(8, 2), "00 7D");
  EXPECT_EQ(confirm("5000", 8, 0x119), "999.9");  // the field's largest value
  EXPECT_EQ(at(8, 2), "27 0F");
}

TEST_F(ValueEditor, ConfirmWithBit6ClampsToTheFixedRange) {
  // 2 decimals: [0.01, 1000000], written as float.
  EXPECT_EQ(confirm("0.001", 8, 0x07A), ".01");
  EXPECT_FLOAT_EQ(f_Sng_StrToFloatBigEndian(image.substr(8, 4)), 0.01f);
  EXPECT_EQ(confirm("2000000", 8, 0x079), "1000000");  // one decimal: seven integer digits
  EXPECT_FLOAT_EQ(f_Sng_StrToFloatBigEndian(image.substr(8, 4)), 1000000.0f);
}

TEST_F(ValueEditor, RefusedConfirmationKeepsTheBytesAndReturnsToEdit) {
  struct Case {
    const char* typed;
    uint16_t word;
    const char* box;
  };
  model->minMax[0] = {4e9f, 0.0f};
  const Case cases[] = {
      {"7", 0x290, "Sign of the value missing !"},     // signed field without a sign
      {"70000", 0x0920, "Value out of range !"},       // 2 bytes, limits of pair 1
      {"300", 0x0A10, "Value out of range !"},         // 1 byte
      {"-200", 0x0A90, "Value out of range !"},        // 1 byte signed
      {"2147483648", 0x0B38, "Value out of range !"},  // 4 bytes from 2^31
      // Values the field cannot show, which it would show as asterisks: more
      // integer digits than it has, typed or reached by a limit.
      {"5000", 0x0919, "Value out of range !"},        // 999.9 at most
      {"2000000", 0x07A, "Value out of range !"},      // clamped to 1000000, 999999.99 at most
      {"2147483647", 0x0B38, "Value out of range !"},  // eight digits
      {"1.2.3", 0x119, nullptr},                       // two points: refused silently
  };
  for (const Case& c : cases) {
    put(8, {0xAA, 0xBB, 0xCC, 0xDD});
    dialogs.clear();
    EXPECT_EQ(confirm(c.typed, 8, c.word), "") << c.typed;
    EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit) << c.typed;
    EXPECT_EQ(at(8, 4), "AA BB CC DD") << c.typed;
    EXPECT_EQ(boxTexts(),
              c.box ? std::vector<std::string>{std::string(c.box) + "\r\n\r\nValue not inserted."}
                    : std::vector<std::string>{})
        << c.typed;
  }
}

// Apply with the text the item opened with writes nothing: not 0 or the lower
// limit for a value its field shows as asterisks, not the limit for a value
// beyond it, not the rounded digits for a float shown with fewer decimals
// than it holds. The mode stays "CONFIRM": the window writes the image as
// the converter holds it.
TEST_F(ValueEditor, ApplyOfTheTextShownWritesTheStoredBytesUnchanged) {
  model->minMax[0] = {3000.0f, 2.0f};
  struct Case {
    std::initializer_list<int> bytes;
    uint16_t word;
    const char* shown;
  };
  const Case cases[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0x338, "********"},  // 4294967295 in eight digits
      {{0x75, 0x30}, 0x918, "****"},                  // 30000 in four digits
      {{0x13, 0x88}, 0x918, "5000"},                  // above the limit pair's 3000
      {{0x3F, 0x9E, 0x06, 0x10}, 0x01B, "1.235"},     // the float 1.23456
      {{0xBF, 0x80, 0x00, 0x00}, 0x019, "*****"},     // -1 in a field without a sign
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    image.assign(64, '\0');
    put(8, c.bytes);
    const rt::Bytes held = image;
    input(kModeEdit, 8, c.word);
    EXPECT_EQ(panel.text(PC::Text), c.shown);
    input(kModeConfirm, 8, c.word);
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
    EXPECT_EQ(image, held);
  }
  EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ValueEditor, ValueThroughTheContextAndTheKeyCode) {
  // The key code: five digits, no decimals, the limits of pair 10.
  model->minMax[10] = {30000.0f, 1.0f};
  EXPECT_EQ(confirm("123", -3, 0x5920), "123");
  EXPECT_EQ(ctx.v_Dbl_Value, 123);
  EXPECT_EQ(confirm("99999", -3, 0x5920), "30000");
  EXPECT_EQ(ctx.v_Dbl_Value, 30000);
  // A typed editor's value and limits: shown from v_Dbl_Value, limits kept.
  ctx.v_Dbl_Value = 2.5;
  ctx.v_Dbl_MaxValue = 10;
  ctx.v_Dbl_MinValue = 1;
  EXPECT_EQ(input(kModeDisplayOnly, -3, 0x119), "             002.5");
  EXPECT_EQ(confirm("0.5", -3, 0x119), "1");
  EXPECT_EQ(ctx.v_Dbl_Value, 1);
  EXPECT_EQ(image, rt::Bytes(64, '\0'));
}

TEST_F(ValueEditor, FailuresAreReportedAsTheEditors) {
  // Decimals that the powers of ten do not reach. An address past the image
  // is no failure of the editor: it goes to the dispatcher untouched.
  EXPECT_THROW(input(kModeDisplayOnly, 63, 0x119), ImageOutside);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(errorOf([&] { input(kModeDisplayOnly, 8, 0x03E); }), rt::kAlreadyReported);
  EXPECT_NE(v_Str_LastError.find("Function f_Str_InputVar"), std::string::npos);
  ctx.panel = nullptr;
  EXPECT_EQ(errorOf([&] { input(kModeEdit, 8, 0x119); }), rt::kAlreadyReported);
}

// ---- Option editor ----------------------------------------------------------

class OptionEditor : public ValueEditor {
 protected:
  std::string flag(std::string_view mode, int16_t par1, uint16_t par2, uint16_t par3) {
    return call(f_Str_SetFlag, mode, par1, par2, par3);
  }
};

TEST_F(OptionEditor, MaskedFieldShowsAndWritesItsOption) {
  // Mask 0x30 on 0xE6: option 2 of 0..3, named by messages 10 to 13.
  put(8, {0xE6});
  ctx.v_Int_DispColumn = 2;
  EXPECT_EQ(flag(kModeDisplayOnly, 8, 0x3003, 10), "           Msg12");
  EXPECT_EQ(ctx.v_Str_ValueText, "Msg12");
  EXPECT_EQ(flag(kModeEdit, 8, 0x3003, 10), "");
  EXPECT_EQ(panel.items(), (std::vector<std::string>{"Msg10", "Msg11", "Msg12", "Msg13"}));
  EXPECT_EQ(panel.listIndex(), 2);  // the stored option stands chosen
  EXPECT_EQ(panel.text(PC::Combo), "Msg12");
  EXPECT_TRUE(panel.visible(PC::Combo));
  EXPECT_EQ(panel.focus, PC::Combo);
  EXPECT_EQ(flag(kModeConfirm, 8, 0x3003, 10), "Msg12");  // Apply without a change
  EXPECT_EQ(at(8, 1), "E6");
  panel.setListIndex(1);
  EXPECT_EQ(flag(kModeConfirm, 8, 0x3003, 10), "Msg11");
  EXPECT_EQ(at(8, 1), "D6");
  panel.setListIndex(-1);  // nothing chosen: nothing changes
  EXPECT_EQ(flag(kModeConfirm, 8, 0x3003, 10), "");
  EXPECT_EQ(at(8, 1), "D6");
}

TEST_F(OptionEditor, DisplayModesTakeTheBitOfTheByteBefore) {
  // Title 255 makes base 3 the display modes 259...; bit 7 of the byte before
  // the field is the option's bit 2.
  for (int i = 3; i < 12; ++i) model->dModes[i] = "   Mode" + std::to_string(i);
  put(7, {0x80, 0x01});
  ctx.v_Int_DispColumn = 5;
  EXPECT_EQ(flag(kModeDisplayOnly, 8, 0x0307, 0xFF03), "Mode8");  // 1 + 4: not right-aligned
  flag(kModeEdit, 8, 0x0307, 0xFF03);
  EXPECT_EQ(panel.itemCount(), 8);
  EXPECT_EQ(panel.item(0), "Mode3");
  panel.setListIndex(2);
  EXPECT_EQ(flag(kModeConfirm, 8, 0x0307, 0xFF03), "Mode5");
  EXPECT_EQ(at(7, 2), "00 02");
  panel.setListIndex(6);
  flag(kModeConfirm, 8, 0x0307, 0xFF03);
  EXPECT_EQ(at(7, 2), "80 02");
}

// Each option chosen is the option the item shows once written, or is
// refused with the bytes left as they were, for the masks and lists a file
// may give: the sample files' display modes (mask 0x07 with the mode bit in
// the byte before), a list longer than its mask holds, a mask whose bits are
// not contiguous.
TEST_F(OptionEditor, EachOptionChosenIsTheOneShownOnceWritten) {
  for (int i = 3; i < 12; ++i) model->dModes[i] = "   Mode" + std::to_string(i);
  const struct {
    const char* what;
    uint16_t par2, par3;
    std::vector<int> refused;
  } cases[] = {
      {"contiguous mask 0x30, options 0-3", 0x3003, 10, {}},
      {"display modes 0-7, mask 0x03", 0x0307, 0xFF03, {}},
      {"display modes 0-6, mask 0x07 (the sample files)", 0x0706, 0xFF03, {}},
      {"options 0-5 in mask 0x0C", 0x0C05, 10, {4, 5}},
      {"options 0-3 in mask 0x05", 0x0503, 10, {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(7, {0x00, 0x00});
    flag(kModeEdit, 8, c.par2, c.par3);
    const std::vector<std::string> options = panel.items();
    std::vector<int> refused;
    for (int k = 0; k < static_cast<int>(options.size()); ++k) {
      SCOPED_TRACE(k);
      const rt::Bytes before = image;
      flag(kModeEdit, 8, c.par2, c.par3);
      panel.setListIndex(k);
      flag(kModeConfirm, 8, c.par2, c.par3);
      if (ctx.v_Str_EditMode == kModeEdit) {
        refused.push_back(k);
        EXPECT_EQ(image, before);
        continue;
      }
      flag(kModeDisplayOnly, 8, c.par2, c.par3);
      EXPECT_EQ(ctx.v_Str_ValueText, options[static_cast<size_t>(k)]) << at(7, 2);
    }
    EXPECT_EQ(refused, c.refused);
  }
}

TEST_F(OptionEditor, NumbersWithoutNamesAndTitles) {
  // Base 0: the options are their numbers, right-aligned to column 18.
  put(8, {0x0C});
  ctx.v_Int_DispColumn = 19 + 4;
  EXPECT_EQ(flag(kModeDisplayOnly, 8, 0x0C03, 0x0500), "Msg5         3");
  flag(kModeEdit, 8, 0x0C03, 0);
  EXPECT_EQ(panel.items(), (std::vector<std::string>{"0", "1", "2", "3"}));
  // Title 128 sets none; a name longer than the room keeps its end.
  ctx.v_Str_MsgText = "A title of fourteen";
  model->msg[0][13] = "AVeryLongOptionName";
  ctx.v_Int_DispColumn = 0;
  put(8, {0x03});
  EXPECT_EQ(flag(kModeDisplayOnly, 8, 0x0303, 0x800A), "A title of fourteen");  // no room
  ctx.v_Str_MsgText = "Ti";
  EXPECT_EQ(flag(kModeDisplayOnly, 8, 0x0303, 0x800A), "TiryLongOptionName");
}

// A stored choice past the option list (whose message is blank, as the
// converter's file has none for it): asterisks as wide as the widest option,
// right-aligned as an option's name; the list opens with nothing chosen,
// Apply with nothing chosen keeps the byte, and a choice then is written.
TEST_F(OptionEditor, AStoredChoicePastTheListShowsAsterisksAndApplyAloneKeepsIt) {
  for (int i = 3; i < 12; ++i) model->dModes[i] = "   Mode" + std::to_string(i);
  model->msg[0][13] = "";
  const struct {
    const char* what;
    std::initializer_list<int> bytes;  // at 7 and 8
    uint16_t par2, par3;
    const char* shown;  // at column 5
    const char* stars;
    const char* written;  // at 7 and 8, after list index 1 is chosen
  } cases[] = {
      {"named options 0-2 holding 3", {0x40, 0xF3}, 0x0302, 10, "        *****", "*****", "40 F1"},
      {"display modes 0-6 holding 11", {0x80, 0x07}, 0x0706, 0xFF03, "*****", "*****", "00 01"},
      {"numbers 0-3 holding 5", {0x00, 0x15}, 0x0703, 0, "            *", "*", "00 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(7, c.bytes);
    const rt::Bytes held = image;
    ctx.v_Int_DispColumn = 5;
    EXPECT_EQ(flag(kModeDisplayOnly, 8, c.par2, c.par3), c.shown);
    EXPECT_EQ(ctx.v_Str_ValueText, c.stars);
    flag(kModeEdit, 8, c.par2, c.par3);
    EXPECT_EQ(panel.itemCount(), (c.par2 & 0xFF) + 1);
    EXPECT_EQ(panel.listIndex(), -1);
    EXPECT_EQ(flag(kModeConfirm, 8, c.par2, c.par3), "");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);  // accepted: the window writes the image
    EXPECT_EQ(image, held);
    panel.setListIndex(1);
    flag(kModeConfirm, 8, c.par2, c.par3);
    EXPECT_EQ(at(7, 2), c.written);
  }
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(OptionEditor, ValueThroughTheContextKeepsTheOtherBits) {
  ctx.v_Int_FlagValue = 1;
  EXPECT_EQ(flag(kModeDisplayOnly, -3, 0x0C03, 10), "             Msg11");
  flag(kModeEdit, -3, 0x0C03, 10);
  panel.setListIndex(3);
  EXPECT_EQ(flag(kModeConfirm, -3, 0x0C03, 10), "Msg13");
  EXPECT_EQ(ctx.v_Int_FlagValue, 0x0D);  // bit 0 lies outside the mask
  EXPECT_EQ(image, rt::Bytes(64, '\0'));
}

}  // namespace
}  // namespace teska
