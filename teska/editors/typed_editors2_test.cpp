// The editors of coefficients, energy and totalizer units, unit price, KLM
// coefficients and input scales, driven as the window drives them: EDIT,
// arrows and typed texts in CHECKTEXT, then CONFIRM, with the image bytes
// and the boxes checked.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "simulator/model_scenario.h"
#include "teska/editors/coefficient_editor.h"
#include "teska/editors/editor_dispatch.h"
#include "teska/editors/editor_test_support.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/link/big_endian.h"
#include "teska/mdd/mdd_reader.h"
#include "teska/mdd/mdd_texts.h"
#include "teska/mdd/model_lookups.h"

namespace teska {
namespace {

using testing::errorOf;

// Image addresses of the fixture's variables.
constexpr int16_t kCoefs = 0;      // 3 floats
// Each float takes four bytes, so the three coefficients fill 0-11 and the six KLM coefficients
// fill 12-35. Every address below follows on from the one before it.
constexpr int16_t kKls = 12;       // 6 floats
constexpr int16_t kPrice = 36;     // float
// uv_mode holds the currency in bits 2-4, as the unit-price cases show: 0x18 is currency 6, 0x0C
// is currency 3 and 0x1C is the custom one that reads uvmsg.
constexpr int kUvMode = 40;        // byte
constexpr int kUvMsg = 41;         // 3 bytes
// The totalizer's measure-unit byte: unit index in bits 2-5, table in bits 6-7 and the time base
// in bits 0-1. For example, 0x87 is normal volume, index 1.
constexpr int kVolUnit = 44;       // byte
// The energy unit's index counts in steps of 8 (bits 3-5). 0x08 is unit 1 and 0x10 is unit 2, and
// the other bits are kept by the arrows.
constexpr int kEpUnit = 45;        // byte
constexpr int kDispMode = 46;      // 2 bytes
// auxin_um: the unit in bits 2-4 (7 is the custom one read from auxin_msg), a two-bit code in bits
// 0-1, and bits 5-7 kept as they are.
constexpr int kAuxUm = 48;         // byte
constexpr int kAuxMsg = 49;        // 3 bytes
constexpr int16_t kAuxStart = 52;  // float
constexpr int16_t kAuxEnd = 56;    // float
constexpr int kAinMsg1 = 60;       // 3 bytes
constexpr int kAinMsg2 = 63;       // 3 bytes
// Two floats per variable, one per channel: channel 0 at kAinStart/kAinEnd, channel 1 four bytes
// on.
constexpr int16_t kAinStart = 66;  // 2 floats
constexpr int16_t kAinEnd = 74;    // 2 floats
constexpr int kDiameter = 82;      // 2 bytes
// The last variable ends at 88. Bytes 88-95 of the 96-byte image belong to no variable, and the
// out-of-image cases use addresses near that end.
constexpr int kSpecWeight = 84;    // float

// One menu item: its editor and parameters.
struct Item {
  // Null when the record's keyword has no editor in this suite; the sample loops skip such items.
  EditorFn editor;
  // For most items this is the image address of the value edited. The energy and totalizer items
  // leave it at -1 and reach their bytes through the named variables.
  int16_t par1 = -1;
  uint16_t par2 = 0;
  uint16_t par3 = 0;
};

// par1 is the first of the three coefficients; the arrows choose which one the panel shows and
// CONFIRM writes.
const Item kCoefItem{f_Str_SetCoefs, kCoefs, 0x08A8, 0};  // 6 digits, signed, limits pair 0
const Item kEnergyItem{f_Str_SetNrgUnit};
const Item kTotalItem{f_Str_SetTotUnits};
const Item kPriceItem{f_Str_SetValuta, kPrice, 0, 0};
const Item kKlsItem{f_Str_SetKlsFromMenu, kKls, 0, 0};
// par2 and par3 are left at 0, so this is the start value of the current input.
const Item kIScaleStart{f_Str_SetIScale, kAuxStart};
// par2 picks the start (0) or end (1) value. par3 picks the channel: 1 shows ain_msg2's unit ("mA
// ") where 0 shows ain_msg1's.
const Item kAinStart1{f_Str_SetAInScale, kAinStart, 0, 0};
const Item kAinEnd1{f_Str_SetAInScale, kAinEnd, 1, 0};

// Drives an editor as the window does.
class EditorDriver : public testing::EditorTest {
 protected:
  // Every step of an edit is one editor call with the item's three parameters and a mode, as the
  // window makes them.
  std::string run(const Item& item, std::string_view mode) {
    return call(item.editor, mode, item.par1, item.par2, item.par3);
  }
  std::string show(const Item& item) { return run(item, kModeDisplayOnly); }
  std::string edit(const Item& item) { return run(item, kModeEdit); }
  // An arrow press is a CHECKTEXT call that carries the key in v_Str_UpDownKey.
  std::string arrow(const Item& item, const std::string& key) {
    ctx.v_Str_UpDownKey = key;
    return run(item, kModeCheckText);
  }
  std::string confirm(const Item& item) {
    // The key is cleared so that the last arrow press is not seen again during CONFIRM.
    ctx.v_Str_UpDownKey.clear();
    return run(item, kModeConfirm);
  }

  // The texts of the message boxes shown so far.
  std::vector<std::string> boxes() const {
    // Only message boxes count here; input boxes are checked through dialogs.shown().
    std::vector<std::string> texts;
    for (const auto& m : dialogs.messages()) texts.push_back(m.text);
    return texts;
  }
};

class TypedEditors : public EditorDriver {
 protected:
  TypedEditors() {
    // Starts from an all-zero image, so a value no case sets reads as 0, unit 0 of table 0,
    // currency 0.
    image = rt::Bytes(96, '\0');
    model->cfgVars = {{"coefs", 0x1A, kCoefs},          {"kls", 0x32, kKls},
                      {"unit_price", 0x0A, kPrice},     {"uv_mode", 0x08, kUvMode},
                      {"uvmsg", 0x18, kUvMsg},          {"vol_m_unit", 0x08, kVolUnit},
                      {"ep_unit", 0x08, kEpUnit},       {"disp_mode", 0x09, kDispMode},
                      {"auxin_um", 0x08, kAuxUm},       {"auxin_msg", 0x18, kAuxMsg},
                      {"auxin_start", 0x0A, kAuxStart}, {"auxin_end", 0x0A, kAuxEnd},
                      {"ain_msg1", 0x18, kAinMsg1},     {"ain_msg2", 0x18, kAinMsg2},
                      {"ain_start", 0x12, kAinStart},   {"ain_end", 0x12, kAinEnd},
                      {"diameter", 0x09, kDiameter},    {"spec_weight", 0x0A, kSpecWeight}};
    // Table sizes 6, 5, 2, 1 and 4 decide where the arrows wrap. Each factor is 1, so a shown
    // value equals the stored one.
    unitTable(kVolume, {"m3", "l", "hl", "dm3", "ft3", "gal"});
    unitTable(kMass, {"t", "kg", "g", "lb", "oz"});
    unitTable(kNormalVolume, {"Nm3", "Nl"});
    unitTable(kNormalMass, {"Nkg"});
    unitTable(kEnergy, {"kWh", "MWh", "GJ", "Wh"});
    // Seven fixed currencies for choices 0-6; choice 7 is the custom one.
    model->valuMsg = {"EUR", "USD", "GBP", "CHF", "JPY", "SEK", "NOK"};
    model->numValuMsg = 7;
    // Limits pair 0, named by the coefficient item's format word. One test raises it to 1e9 to let
    // an eight-digit value through the numeric check.
    model->minMax[0] = {100000.0f, 0.0f};
    // A nonzero diameter with a specific weight of 1 keeps the flow and volume units out of the
    // velocity case and leaves the mass tables usable.
    image.replace(kDiameter, 2, f_Str_ShortToStrBigEndian(100));
    setFloat(kSpecWeight, 1.0f);
  }

  void unitTable(int family, std::vector<rt::Bytes> symbols) {
    // Slots past count keep whatever the model already held there.
    UnitFamily& t = model->units[static_cast<size_t>(family)];
    t.count = static_cast<int16_t>(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i) {
      t.symbols[i] = symbols[i];
      t.factors[i] = 1.0f;
    }
  }
};

// ---- Coefficients -------------------------------------------------------------

TEST(CoefDecimals, FollowTheDecadeOfTheValue) {
  // The decimals fill a seven-place text. 9.9998 keeps four, but 9.99995 would round to 10.0000
  // and need another digit, so it gets three. A negative value counts by its magnitude (-250.5
  // gives 2). Zero, NaN and infinity fall back to four.
  const std::pair<double, int> cases[] = {{1.2345, 4},
                                          {0.05, 4},
                                          {9.9998, 4},
                                          {9.99995, 3},
                                          {-250.5, 2},
                                          {999.99, 1},
                                          {12345.6, 0},
                                          {0.0, 4},
                                          {-0.0, 4},
                                          {std::numeric_limits<double>::quiet_NaN(), 4},
                                          {std::numeric_limits<double>::infinity(), 4}};
  // The value is streamed so that a failing case names itself.
  for (const auto& [v, d] : cases) EXPECT_EQ(f_Int_CoefDecimals(v), d) << v;
}

TEST_F(TypedEditors, CoefficientTextsShowTheFirstWithItsDecimals) {
  // Each text is eight characters: the sign, then seven places with the decimals of the table
  // above. For example, 12345.6 has no decimals and no point: "+0012345".
  const std::pair<float, const char*> cases[] = {
      {1.2345f, "+01.2345"},  {-250.5f, "-0250.50"}, {0.05f, "+00.0500"}, {12345.6f, "+0012345"},
      {9.99995f, "+010.000"}, {9.9998f, "+09.9998"}, {0.0f, "+00.0000"}};
  // The display line is 18 - 5 = 13 characters: the index "0", four blanks and the eight-character
  // text.
  ctx.v_Int_DispColumn = 5;
  for (const auto& [v, shown] : cases) {
    setFloat(kCoefs, v);
    EXPECT_EQ(show(kCoefItem), std::string("0    ") + shown) << v;
    EXPECT_EQ(ctx.v_Str_ValueText, shown);
  }
}

TEST_F(TypedEditors, CoefficientArrowsWrapAndConfirmWritesTheOneShown) {
  setFloat(kCoefs, 1.0f);
  setFloat(kCoefs + 4, 2.0f);
  setFloat(kCoefs + 8, 3.0f);
  edit(kCoefItem);
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "0");
  EXPECT_EQ(text(PanelControl::Text), "+01.0000");
  // The typed text may be as long as the coefficient's text: sign plus seven places.
  EXPECT_EQ(panel.maxLength(), 8);
  EXPECT_TRUE(panel.visible(PanelControl::UpDownUnit1));
  EXPECT_EQ(arrow(kCoefItem, "Up1"), "+02.0000");
  EXPECT_EQ(arrow(kCoefItem, "Up1"), "+03.0000");
  // The third Up1 wraps from coefficient 2 back to 0, and Down1 wraps the other way.
  EXPECT_EQ(arrow(kCoefItem, "Up1"), "+01.0000");
  EXPECT_EQ(arrow(kCoefItem, "Down1"), "+03.0000");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "2");

  // The typed text is taken at CONFIRM for the coefficient shown (index 2). The other two stay as
  // stored.
  type("+12.5");
  EXPECT_EQ(confirm(kCoefItem), "");
  // An accepted confirmation leaves the mode at CONFIRM; a refusal puts it back to EDIT, as the
  // cases below show.
  EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
  EXPECT_FLOAT_EQ(floatAt(kCoefs + 8), 12.5f);
  EXPECT_FLOAT_EQ(floatAt(kCoefs), 1.0f);
  EXPECT_FLOAT_EQ(floatAt(kCoefs + 4), 2.0f);
}

TEST_F(TypedEditors, CoefficientTextTypedBeforeAnArrowIsDropped) {
  setFloat(kCoefs + 8, 3.0f);
  const rt::Bytes before = image;
  edit(kCoefItem);
  type("+07.0000");
  // Unlike the unit-price editor, the coefficient editor drops a typed text on an arrow press and
  // clears the typed flag. So CONFIRM finds nothing to write.
  arrow(kCoefItem, "Down1");
  EXPECT_EQ(text(PanelControl::Text), "+03.0000");
  EXPECT_FALSE(ctx.v_Bol_TextTyped);
  confirm(kCoefItem);
  EXPECT_EQ(image, before);
}

// Limits that allow more digits than the coefficient's text has: such a
// value is refused with a box, as the numeric editor refuses; the stored
// value stays and the panel shows it.
TEST_F(TypedEditors, CoefficientTheTextCannotShowIsRefused) {
  // Raised so that the numeric check itself accepts eight integer digits. The refusal must then
  // come from the text, which has room for seven.
  model->minMax[0] = {1e9f, 0.0f};
  setFloat(kCoefs, 1.5f);
  const rt::Bytes before = image;
  edit(kCoefItem);
  type("+12345678");
  EXPECT_EQ(confirm(kCoefItem), "");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
  EXPECT_EQ(image, before);
  EXPECT_EQ(text(PanelControl::Text), "+01.5000");
  ASSERT_EQ(boxes().size(), 1u);
  // rfind with position 0 checks that the box text starts with the sentence.
  EXPECT_EQ(boxes()[0].rfind("The value is out of range in this unit !", 0), 0u);
  // Seven integer digits fill the seven places exactly, so this one is written.
  type("+1234567");
  confirm(kCoefItem);
  EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
  EXPECT_EQ(floatAt(kCoefs), 1234567.0f);
}

TEST_F(TypedEditors, CoefficientRefusedKeepsThePanelOnTheStoredValue) {
  setFloat(kCoefs, 1.5f);
  const rt::Bytes before = image;
  edit(kCoefItem);
  // The signed format refuses a text without a sign; one box, and the panel returns to the stored
  // value.
  type("07.0000");  // no sign
  EXPECT_EQ(confirm(kCoefItem), "");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
  EXPECT_EQ(image, before);
  EXPECT_EQ(text(PanelControl::Text), "+01.5000");
  EXPECT_EQ(dialogs.messages().size(), 1u);
}

// ---- Energy and totalizer units ----------------------------------------------------

struct UnitCase {
  // The editor used and the address of the unit byte it writes.
  const Item* item;
  int unitAddr;
  int stored;
  std::vector<std::string> keys;
  int written;
};

TEST_F(TypedEditors, UnitArrowsMoveTheWorkingByteAndWrapByTable) {
  // Energy: index in bits 3-5 with four units. 0x9B holds index 3 plus bits 0x83, so Up1 wraps to
  // 0x83. Totalizer: index in bits 2-5 and table in bits 6-7. 0x41 is mass index 0, so Down1 goes
  // to index 4 (the fifth unit), giving 0x51. 0xC6 is table 3, so Up2 wraps to table 0 with unit 0
  // and time base 2: 0x02.
  const UnitCase cases[] = {
      {&kEnergyItem, kEpUnit, 0x18, {"Up1"}, 0x00},           // last of 4 wraps to first
      {&kEnergyItem, kEpUnit, 0x18, {"Up1", "Down1"}, 0x18},  // and back
      {&kEnergyItem, kEpUnit, 0x9B, {"Up1"}, 0x83},           // other bits kept
      {&kEnergyItem, kEpUnit, 0x38, {"Up1"}, 0x00},           // index 7 counts as the last
      {&kEnergyItem, kEpUnit, 0x08, {"Up2", "Down3"}, 0x08},  // no table arrows
      {&kTotalItem, kVolUnit, 0x41, {"Up2"}, 0x81},           // mass -> normal volume
      {&kTotalItem, kVolUnit, 0x01, {"Down2"}, 0xC1},         // volume -> normal mass
      {&kTotalItem, kVolUnit, 0xC6, {"Up2"}, 0x02},           // normal mass -> volume
      {&kTotalItem, kVolUnit, 0x41, {"Down1"}, 0x51},         // first of 5 mass units -> last
      {&kTotalItem, kVolUnit, 0x3C, {"Up1"}, 0x00},           // index 15 counts as the last
      {&kTotalItem, kVolUnit, 0x04, {"Up1", "Up1"}, 0x0C},
  };
  for (const UnitCase& c : cases) {
    // The starting byte is printed in decimal.
    SCOPED_TRACE(::testing::PrintToString(c.keys) + " from " + std::to_string(c.stored));
    setByte(c.unitAddr, c.stored);
    edit(*c.item);
    for (const std::string& key : c.keys) arrow(*c.item, key);
    // The arrows move only the editor's working byte until CONFIRM.
    EXPECT_EQ(byteAt(c.unitAddr), c.stored);  // only CONFIRM writes
    confirm(*c.item);
    EXPECT_EQ(byteAt(c.unitAddr), c.written);
  }
}

TEST_F(TypedEditors, UnitEditorsKeepTheStoredResolutionUnlessChosen) {
  // Energy: bits 5-6 of the first disp_mode byte; totalizer: bits 0-1 of the second.
  setByte(kDispMode, 0xC5);      // resolution 2, other bits set
  setByte(kDispMode + 1, 0xFD);  // resolution 1
  edit(kEnergyItem);
  EXPECT_EQ(panel.items(), (std::vector<std::string>{"00001", "001.0", "01.00", "1.000"}));
  EXPECT_EQ(text(PanelControl::Combo), "01.00");
  EXPECT_EQ(panel.focus, PanelControl::Combo);
  // With the list focused, the return value is still the resolution. The press itself moves the
  // energy unit from 0 to 1, which CONFIRM writes as 0x08.
  EXPECT_EQ(arrow(kEnergyItem, "Up1"), "01.00");  // the resolution in the list
  EXPECT_EQ(confirm(kEnergyItem), "01.00");
  EXPECT_EQ(byteAt(kDispMode), 0xC5);
  EXPECT_EQ(byteAt(kEpUnit), 0x08);

  edit(kTotalItem);
  EXPECT_EQ(text(PanelControl::Combo), "001.0");
  panel.setListIndex(3);
  // List index 3 sets bits 0-1 of the second byte: 0xFD becomes 0xFF. The first byte stays as it
  // was.
  EXPECT_EQ(confirm(kTotalItem), "1.000");
  EXPECT_EQ(byteAt(kDispMode + 1), 0xFF);
  EXPECT_EQ(byteAt(kDispMode), 0xC5);

  edit(kEnergyItem);
  // Resolution 0 clears bits 5-6: 0xC5 & ~0x60 = 0x85.
  panel.setListIndex(0);
  confirm(kEnergyItem);
  EXPECT_EQ(byteAt(kDispMode), 0x85);
}

TEST_F(TypedEditors, UnitEditorsDisplayTheSymbolAndResolution) {
  // An 18 - 4 = 14-character line: the three-character symbol, six blanks and the five-character
  // resolution.
  ctx.v_Int_DispColumn = 4;
  setByte(kEpUnit, 0x08);
  // Bits 5-6 of 0x60 give resolution 3, "1.000"; the second byte is 0, so the totalizer shows
  // "00001".
  setByte(kDispMode, 0x60);
  EXPECT_EQ(show(kEnergyItem), "MWh      1.000");
  EXPECT_EQ(ctx.v_Str_MsgText, "MWh");
  setByte(kVolUnit, 0x87);  // normal volume, index 1; the time bits do not count
  EXPECT_EQ(show(kTotalItem), "Nl       00001");
  setByte(kVolUnit, 0x28);  // index 10: a unit the table lacks
  EXPECT_EQ(show(kTotalItem), "***      00001");
  edit(kTotalItem);
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "***");
  // An index past the table counts as its last unit, so Up1 wraps to unit 0; the table and time
  // bits were 0, giving 0x00.
  arrow(kTotalItem, "Up1");
  confirm(kTotalItem);
  EXPECT_EQ(byteAt(kVolUnit), 0x00);
}

// ---- Unit price -------------------------------------------------------------

TEST_F(TypedEditors, UnitPriceDisplay) {
  setFloat(kPrice, 0.12f);
  setByte(kUvMode, 0x00);
  EXPECT_EQ(show(kPriceItem), "EUR/ m3 +  0.12000");
  // par2 1 shows "-" in the label where par2 0 shows "+".
  EXPECT_EQ(show(Item{f_Str_SetValuta, kPrice, 1, 0}), "EUR/ m3 -  0.12000");
  // The custom currency; a price of 150 shows three decimals.
  setFloat(kPrice, 150.0f);
  // 0x1C in bits 2-4 is choice 7, so the currency text comes from uvmsg ("PLN"). A price of 150
  // shows three decimals where 0.12 showed five.
  setByte(kUvMode, 0x1C | 0x03);
  image.replace(kUvMsg, 3, "PLN");
  // The price is per unit of volume: mass table, index 1, which is kg.
  setByte(kVolUnit, 0x44);  // kg
  EXPECT_EQ(show(kPriceItem), "PLN/ kg +  150.000");
  // The energy unit on the QX 742.
  identity.Model = "QX 742";
  setByte(kEpUnit, 0x10);
  EXPECT_EQ(show(kPriceItem), "PLN/ GJ +  150.000");
}

TEST_F(TypedEditors, UnitPriceArrowsAndCustomCurrency) {
  setByte(kUvMode, 0x18 | 0x81);  // currency 6, other bits set
  image.replace(kUvMsg, 3, "ABC");
  edit(kPriceItem);
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "NOK");
  EXPECT_EQ(text(PanelControl::LabelNameFunc), "NOK/ m3 + ");
  // Up1 at the last fixed currency (6) does not wrap. Down2 jumps to the first fixed one, and
  // Down1 at 0 stays there.
  arrow(kPriceItem, "Up1");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "NOK");
  arrow(kPriceItem, "Down2");
  arrow(kPriceItem, "Down1");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "EUR");
  EXPECT_TRUE(dialogs.shown().empty());

  // Each arrow while the custom currency is chosen asks for it.
  const std::pair<std::optional<std::string>, std::string> answers[] = {
      {"ab1", "  1"}, {"EURO", "EUR"}, {"US", "US "}, {"  ", "US "}, {std::nullopt, "US "}};
  for (const auto& [answer, custom] : answers) dialogs.typeText(answer);
  arrow(kPriceItem, "Up2");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "  1");
  for (size_t i = 1; i < std::size(answers); ++i) {
    // While the custom currency is chosen, Up1 and Down1 do not step; each press asks for the text
    // again.
    arrow(kPriceItem, i % 2 ? "Up1" : "Down1");
    EXPECT_EQ(text(PanelControl::LabelUnitSx), answers[i].second) << i;
  }
  // One input box per press: Up2 plus the four arrows of the loop.
  ASSERT_EQ(dialogs.shown().size(), 5u);
  EXPECT_EQ(dialogs.shown()[0].input.prompt,
            "Inserire l'unit\xE0 di valuta personalizzata: \r\n\r\nmax 3 caratteri\r\n\r\n"
            "Sono consentiti solo caratteri maiuscoli");
  EXPECT_EQ(dialogs.shown()[0].input.title, "BENCH-PC - TESKA");
  confirm(kPriceItem);
  EXPECT_EQ(image.substr(kUvMsg, 3), "US ");
  // Only the currency field changes, to 7; bits 0x81 outside it are kept.
  EXPECT_EQ(byteAt(kUvMode), 0x1C | 0x81);
}

TEST_F(TypedEditors, UnitPriceTypedTexts) {
  setFloat(kPrice, 1.5f);
  image.replace(kUvMsg, 3, "XYZ");
  edit(kPriceItem);
  EXPECT_EQ(text(PanelControl::Text), "1.50000");
  type("12");
  // A text with no point is refused on the arrow press with one exclamation box. The press is
  // dropped, and the text stays in the box.
  arrow(kPriceItem, "Up1");
  ASSERT_EQ(boxes(),
            std::vector<std::string>{"Decimal point missing !\r\n\r\nValue  not inserted."});
  EXPECT_EQ(dialogs.messages()[0].icon, dlg::Icon::Exclamation);
  // A comma is taken as the decimal point, and the panel shows the value with a point.
  type("12,5");
  arrow(kPriceItem, "Up1");
  EXPECT_EQ(text(PanelControl::Text), "12.5");
  arrow(kPriceItem, "Down1");
  arrow(kPriceItem, "Up1");
  arrow(kPriceItem, "Up1");  // currency 3
  EXPECT_EQ(confirm(kPriceItem), "");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
  EXPECT_FLOAT_EQ(floatAt(kPrice), 12.5f);
  EXPECT_EQ(byteAt(kUvMode), 0x0C);
  // The currency never reached the custom choice, so uvmsg keeps its bytes.
  EXPECT_EQ(image.substr(kUvMsg, 3), "XYZ");
}

// A price refused on Apply: without a point, or negative (the price has no
// sign, and its cleaning would drop the "-").
TEST_F(TypedEditors, UnitPriceRefusedOnConfirmKeepsThePanelOpen) {
  const std::pair<const char*, const char*> cases[] = {
      {"12", "Decimal point missing !\r\n\r\nValue  not inserted."},
      {"-1.5", "Negative value not allowed !\r\n\r\nValue not inserted."}};
  for (const auto& [typed, box] : cases) {
    SCOPED_TRACE(typed);
    setFloat(kPrice, 1.5f);
    const rt::Bytes before = image;
    dialogs.clear();
    edit(kPriceItem);
    // The arrow comes first, so the refusal is met on Apply rather than on the arrow press.
    arrow(kPriceItem, "Up1");
    type(typed);
    EXPECT_EQ(confirm(kPriceItem), "");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
    EXPECT_EQ(image, before);
    EXPECT_EQ(boxes(), std::vector<std::string>{box});
  }
}

// A price refused on an arrow press stays in the box to be mended: Apply
// refuses it again instead of writing the previous price under it.
TEST_F(TypedEditors, UnitPriceRefusedOnAnArrowIsRefusedAgainOnApply) {
  setFloat(kPrice, 1.5f);
  const rt::Bytes before = image;
  edit(kPriceItem);
  type("12");
  arrow(kPriceItem, "Up1");
  EXPECT_EQ(confirm(kPriceItem), "");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
  EXPECT_EQ(text(PanelControl::Text), "12");
  EXPECT_EQ(image, before);
  // One box for the arrow press and another when Apply meets the same text again.
  EXPECT_EQ(boxes().size(), 2u);
}

// ---- KLM coefficients ----------------------------------------------------------

TEST_F(TypedEditors, KlmDisplayAndLabels) {
  setFloat(kKls, 1.2345f);
  ctx.v_Int_DispColumn = 5;
  // 13 characters: the four-character label, one blank and the eight-character text.
  EXPECT_EQ(show(kKlsItem), "+[0] +01.2345");
  ctx.v_Int_DispColumn = 2;
  // 18 - 2 = 16 characters, so three leading blanks. par3 1 puts "-" before the index.
  EXPECT_EQ(show(Item{f_Str_SetKlsFromMenu, kKls, 0, 1}), "   -[0] +01.2345");
  edit(Item{f_Str_SetKlsFromMenu, kKls, 0, 1});
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "-[0]");
  EXPECT_EQ(panel.maxLength(), 8);
  // Down1 from coefficient 0 wraps to 5, the last of the six.
  arrow(kKlsItem, "Down1");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "+[5]");
  arrow(kKlsItem, "Up1");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "+[0]");
  EXPECT_EQ(text(PanelControl::Text), "+01.2345");
}

TEST_F(TypedEditors, KlmWritesOnlyTheCoefficientsTyped) {
  // Neither value can be shown exactly, so writing it back from its text would change it. Only
  // typed coefficients may be written.
  setFloat(kKls, 123.4f);         // does not fit the 8-character text
  setFloat(kKls + 4, 0.123456f);  // has more decimals than it shows
  const rt::Bytes before = image;
  edit(kKlsItem);
  arrow(kKlsItem, "Up1");
  arrow(kKlsItem, "Up1");
  type("+01.5");
  // The arrow press takes the typed text for coefficient 2 and moves on to 3. CONFIRM then takes
  // the second text for 3.
  arrow(kKlsItem, "Up1");  // coefficient 2 takes the text
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "+[3]");
  type("-02.25");
  confirm(kKlsItem);
  EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
  EXPECT_FLOAT_EQ(floatAt(kKls + 8), 1.5f);
  EXPECT_FLOAT_EQ(floatAt(kKls + 12), -2.25f);
  // Everything before coefficient 2 and after coefficient 3 is compared, so only bytes 20-27 may
  // differ.
  EXPECT_EQ(image.substr(0, kKls + 8), before.substr(0, kKls + 8));
  EXPECT_EQ(image.substr(kKls + 16), before.substr(kKls + 16));

  // The next edit starts again at coefficient 0 and shows the text accepted.
  edit(kKlsItem);
  arrow(kKlsItem, "Up1");
  arrow(kKlsItem, "Up1");
  // The accepted value was written to the image, so the next edit reads it back with four
  // decimals.
  EXPECT_EQ(text(PanelControl::Text), "+01.5000");
}

TEST_F(TypedEditors, KlmRefusesTextsWithoutSignOrTwoDigits) {
  const rt::Bytes before = image;
  // "+1.5" has one integer digit and "01.5000" no sign; each format wants a sign and two integer
  // digits.
  for (const char* typed : {"+1.5", "01.5000"}) {
    SCOPED_TRACE(typed);
    dialogs.clear();
    edit(kKlsItem);
    type(typed);
    arrow(kKlsItem, "Up1");
    EXPECT_EQ(boxes().size(), 1u);
    arrow(kKlsItem, "Down1");
    // The refused text was never stored, so the coefficient still shows the zero of the image.
    EXPECT_EQ(text(PanelControl::Text), "+00.0000");
    type(typed);
    EXPECT_EQ(confirm(kKlsItem), "");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
    EXPECT_EQ(image, before);
  }
}

// ---- Current-input scale ---------------------------------------------------------

TEST_F(TypedEditors, CurrentInputShowsTheStoredUnitAndDecimals) {
  // The code decides the decimals shown in the seven-character signed text: code 2 shows three,
  // code 3 four, code 0 one.
  setByte(kAuxUm, 0x1E);  // custom unit, code 2
  image.replace(kAuxMsg, 3, "mbr");
  setFloat(kAuxStart, 4.0f);
  ctx.v_Int_DispColumn = 5;
  EXPECT_EQ(show(kIScaleStart), "  mbr +04.000");
  setByte(kAuxUm, 0x03 | (2 << 2) | 0xE0);  // kPa, code 3, high bits set
  EXPECT_EQ(show(kIScaleStart), "  kPa +4.0000");
  // 0.1f is no exact binary value; the text still reads "0000.1".
  setFloat(kAuxStart, 0.1f);  // shown from its decimal text, 0.1
  setByte(kAuxUm, 0x00);
  EXPECT_EQ(show(kIScaleStart), "  bar +0000.1");
}

TEST_F(TypedEditors, CurrentInputUnitArrows) {
  setByte(kAuxUm, 0x18 | 0xA1);  // unit 6, code 1, high bits set
  image.replace(kAuxMsg, 3, "OLD");
  edit(kIScaleStart);
  // The label for unit 6 of the fixed units.
  EXPECT_EQ(text(PanelControl::LabelUnitSx),
            "\xF8"
            "F ");
  // Up1 at the last fixed unit does not wrap. Down2 then jumps to the first one, "bar", and Down1
  // there stays put.
  arrow(kIScaleStart, "Up1");
  EXPECT_EQ(text(PanelControl::LabelUnitSx),
            "\xF8"
            "F ");
  arrow(kIScaleStart, "Down2");
  arrow(kIScaleStart, "Down1");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "bar");
  EXPECT_TRUE(dialogs.shown().empty());
  // In this editor's filter, lowercase becomes blanks: "m3h" turns into " 3 ". An empty answer is
  // a cancel.
  for (const char* answer : {"m3h", "EURO", ""}) dialogs.typeText(answer);
  arrow(kIScaleStart, "Up2");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), " 3 ");
  arrow(kIScaleStart, "Up1");
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "EUR");
  arrow(kIScaleStart, "Down1");  // cancelled: the unit stays
  EXPECT_EQ(text(PanelControl::LabelUnitSx), "EUR");
  ASSERT_EQ(dialogs.shown().size(), 3u);
  EXPECT_EQ(dialogs.shown()[0].input.prompt,
            "Insert the custom measure unit: \r\n\r\nmax 3 capital chars\r\n\r\nBENCH-PC - TESKA");
  confirm(kIScaleStart);
  EXPECT_EQ(image.substr(kAuxMsg, 3), "EUR");
  // The unit field is now 7 (custom). The code (1) and the high bits 0xA0 stay, since no value was
  // typed.
  EXPECT_EQ(byteAt(kAuxUm), 0xA0 | 0x1C | 0x01);
}

struct TypedScaleCase {
  const char* typed;
  bool iss;
  // The box expected: R1 is the box of a text without a usable point, R2 the box of a point placed
  // unlike I.Fs.
  int box;   // 0 accepted, 1 R1, 2 R2
  int code;  // the code written when accepted
  float value;
};

TEST_F(TypedEditors, CurrentInputTypedValues) {
  // I.Fs is the end value 20.0, shown with code 2. A start typed while the function is I.Ss must
  // put its point where that text has it.
  setFloat(kAuxEnd, 20.0f);  // I.Fs: code 2
  const TypedScaleCase cases[] = {
      {"20.000", true, 0, 2, 20.0f},    {"+20.000", true, 2, 0, 0},
      {"1.2345", false, 0, 3, 1.2345f}, {".12345", false, 0, 3, 0.12345f},
      {"+1.5", false, 0, 2, 1.5f},      {"1.5", false, 0, 3, 1.5f},
      {"12345.", false, 1, 0, 0},       {"1.2.3", false, 1, 0, 0},
      {"125", false, 1, 0, 0},          {"1a.5", false, 0, 2, 1.5f},
      {"1-2.5", false, 1, 0, 0}};
  for (const TypedScaleCase& c : cases) {
    SCOPED_TRACE(c.typed);
    setFloat(kAuxStart, 7.0f);
    setByte(kAuxUm, 0x04);
    dialogs.clear();
    // The function name alone decides whether the I.Ss rule applies.
    ctx.v_Str_EditFuncName = c.iss ? "I.Ss" : "";
    const rt::Bytes before = image;
    edit(kIScaleStart);
    type(c.typed);
    arrow(kIScaleStart, "Up1");
    EXPECT_EQ(image, before);  // nothing written before CONFIRM
    // An accepted text is taken on the arrow press and clears the typed flag. A refused one stays
    // typed, to be refused again at CONFIRM.
    EXPECT_EQ(ctx.v_Bol_TextTyped, c.box != 0);
    confirm(kIScaleStart);
    if (c.box == 0) {
      EXPECT_TRUE(boxes().empty());
      EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
      EXPECT_FLOAT_EQ(floatAt(kAuxStart), c.value);
      // Up1 moved the unit from 1 (0x04) to 2 (0x08). The code written in the low two bits comes
      // from where the typed text puts its point.
      EXPECT_EQ(byteAt(kAuxUm), 0x08 | c.code);
    } else {
      const char* expected =
          c.box == 1 ? "Decimal point missing or incorect value !\r\n\r\nValue not inserted."
                     : "ATTENTION !\r\n\r\nThe position of the decimal point for the "
                       "function I.Ss\r\nmust be the same of the function I.Fs that is "
                       "the master respect I.Ss\r\n\r\nValue not inserted.";
      // Two identical boxes: one from the arrow press and one from CONFIRM meeting the same text.
      EXPECT_EQ(boxes(), (std::vector<std::string>{expected, expected}));
      EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
      EXPECT_EQ(image, before);
    }
  }
}

TEST_F(TypedEditors, ScaleCancelAfterAnArrowLeavesTheImage) {
  setFloat(kAuxStart, 7.0f);
  setFloat(kAinStart, 7.0f);
  for (const Item* item : {&kIScaleStart, &kAinStart1}) {
    const rt::Bytes before = image;
    // The answer for the custom-unit box that Up2 opens.
    dialogs.typeText("ABC");
    edit(*item);
    type("+1.5000");
    arrow(*item, "Up2");
    EXPECT_FALSE(ctx.v_Bol_TextTyped);  // taken
    // Cancel: the window shows the tree again without calling the editor.
    EXPECT_EQ(image, before);
    edit(*item);
    // A new edit with nothing typed confirms the stored 7.0 unchanged.
    confirm(*item);
    EXPECT_FLOAT_EQ(floatAt(item->par1), 7.0f);
  }
}

// ---- Analog-input scale -------------------------------------------------------------

TEST_F(TypedEditors, AnalogInputStartTakesTheEndsDecimals) {
  image.replace(kAinMsg1, 3, "bar");
  image.replace(kAinMsg2, 3, "mA ");
  setFloat(kAinEnd, 20.0f);
  setFloat(kAinEnd + 4, 400.0f);
  // 12-character lines: the three-character unit text, one blank and the eight-character value.
  ctx.v_Int_DispColumn = 6;
  EXPECT_EQ(show(kAinEnd1), "bar +20.0000");
  EXPECT_EQ(show(Item{f_Str_SetAInScale, kAinEnd + 4, 1, 1}), "mA  +400.000");
  // The start of channel 1 is 0 and shows as "+0.00000".
  EXPECT_EQ(show(Item{f_Str_SetAInScale, kAinStart + 4, 0, 1}), "mA  +0.00000");

  const TypedScaleCase cases[] = {
      {"+04.0000", false, 0, 0, 4.0f}, {"+4.00000", false, 2, 0, 0}, {"4.0", false, 2, 0, 0}};
  for (const TypedScaleCase& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.clear();
    const rt::Bytes before = image;
    edit(kAinStart1);
    type(c.typed);
    confirm(kAinStart1);
    EXPECT_EQ(boxes().size(), c.box ? 1u : 0u);
    if (c.box == 0) {
      EXPECT_FLOAT_EQ(floatAt(kAinStart), c.value);
    } else {
      EXPECT_EQ(image, before);
    }
  }
}

TEST_F(TypedEditors, AnalogInputEndCodesAndUnitTexts) {
  image.replace(kAinMsg1, 3, "bar");
  // An end value takes its own code, 0 to 4; codes 5 and 6 are refused.
  const std::pair<const char*, bool> ends[] = {
      {"+1234567.", false}, {"+123456.7", false}, {"+12345.6", true}, {"+12.3", true},
      {"+0.12345", true},   {"0.12345", false},   {".1234567", false}};
  for (const auto& [typed, accepted] : ends) {
    SCOPED_TRACE(typed);
    dialogs.clear();
    const rt::Bytes before = image;
    edit(kAinEnd1);
    type(typed);
    confirm(kAinEnd1);
    EXPECT_EQ(boxes().empty(), accepted);
    if (!accepted) {
      EXPECT_EQ(image, before);
    }
  }

  const std::pair<const char*, const char*> units[] = {
      {"m3h", "m3h"}, {"EURO", "EUR"}, {"mA", "mA "}, {"%/s", "  s"}};
  for (const auto& [answer, unit] : units) {
    dialogs.typeText(answer);
    edit(kAinEnd1);
    arrow(kAinEnd1, "Up2");
    EXPECT_EQ(text(PanelControl::LabelUnitSx), unit);
    confirm(kAinEnd1);
    EXPECT_EQ(image.substr(kAinMsg1, 3), unit);
  }
  EXPECT_EQ(dialogs.shown().back().input.prompt,
            "Insert the custom measure unit: \r\n\r\nmax 3 chars\r\n\r\nBENCH-PC - TESKA");
}

TEST_F(TypedEditors, EditorsLeaveAnAddressOutsideTheImageToTheDispatcher) {
  // Not reported as a failure of the editor: the dispatcher shows the item.
  const Item outside[] = {{f_Str_SetCoefs, 94, 0x08A8, 0},
                          {f_Str_SetValuta, 94, 0, 0},
                          {f_Str_SetKlsFromMenu, 80, 0, 0},
                          {f_Str_SetIScale, 95, 0, 0}};
  // The editor throws instead of showing a box, so nothing is shown.
  for (const Item& item : outside) EXPECT_THROW(show(item), ImageOutside);
  EXPECT_TRUE(dialogs.shown().empty());
}

// ---- The sample MDD files ------------------------------------------------------

// A sample model's MDD file and the memory of its converter.
class SampleModel : public EditorDriver {
 protected:
  void load(const std::string& definition, const std::string& fileName,
            const std::string& version) {
    identity.Version = version;
    // The model definition gives the model name and the converter's memory used below.
    const sim::Scenario scenario =
        sim::loadModelScenario(std::string(QX_MDD_MODELS_DIR "/") + definition);
    identity.Model = scenario.model;
    std::string folder = QX_MDD_FILES_DIR "/";
    // The image passed here is replaced by the converter's memory once the file has been read.
    s_ReadFileMDD("Form1", fileName, "TeskaSettings.txt", folder,
                  f_Bol_Layout350(identity.Model, version), *model, image);
    // The file must give a working-memory length before the memory is cut to it.
    ASSERT_GT(model->lenWorkMem, 0);
    image = scenario.memory.substr(0, static_cast<size_t>(model->lenWorkMem));
  }
  // The menu's first record of a keyword whose name is message msg.
  const MenuRecord& record(const std::string& keyword, int msg) const {
    // Returns the first record that matches both keyword and message number, and throws when none
    // does.
    for (const MenuRecord& r : model->menu)
      if (r.keyword() == keyword && r.MsgNum == msg) return r;
    throw std::runtime_error("no " + keyword);
  }
  // The item of r as the dispatcher calls its editor; no editor for the
  // keywords of other editors.
  Item item(const MenuRecord& r) const {
    static const std::set<std::string> kTested = {"set_coefs",    "set_tot_unit", "set_nrg_unit",
                                                  "set_val_unit", "set_kls",      "set_iscale",
                                                  "set_ainscale"};
    // The editor comes from the dispatcher's own table, with the record's parameters, so the call
    // matches the menu's.
    if (kTested.count(r.keyword()))
      for (const EditorRow& row : f_EditorTable())
        if (row.keyword == r.keyword()) return Item{row.editor, r.Par1, r.Par2, r.Par3};
    return Item{nullptr};
  }
  // The image after an edit of r: EDIT, the arrows, text typed (when not
  // empty), CONFIRM.
  rt::Bytes edited(const MenuRecord& r, const std::vector<std::string>& keys,
                   const std::string& typed = {}) {
    const rt::Bytes before = image;
    const Item it = item(r);
    edit(it);
    for (const std::string& key : keys) arrow(it, key);
    if (!typed.empty()) type(typed);
    confirm(it);
    rt::Bytes after = image;
    // Each edit starts from the same bytes, so the expected images can be built from `image`.
    image = before;
    return after;
  }
  // before with bytes written from address.
  static rt::Bytes with(rt::Bytes before, int address, const rt::Bytes& bytes) {
    // before is taken by copy, so the caller's image is not changed.
    return before.replace(static_cast<size_t>(address), bytes.size(), bytes);
  }
};

TEST_F(SampleModel, ConfirmingWithoutAChangeLeavesEveryImageByte) {
  const std::tuple<const char*, const char*, const char*> samples[] = {
      {"qx741_305.json", "QX741305.MDD", "3.05"}, {"qx741_350.json", "QX741350.MDD", "3.50"}};
  for (const auto& [definition, file, version] : samples) {
    SCOPED_TRACE(file);
    load(definition, file, version);
    int edits = 0;
    for (const MenuRecord& r : model->menu) {
      const Item it = item(r);
      if (!it.editor) continue;
      SCOPED_TRACE(r.keyword() + " " + std::to_string(r.MsgNum));
      // Every tested item must display something from the sample's own bytes.
      EXPECT_FALSE(show(it).empty());
      // A CONFIRM with no arrow and no typed text must write back every byte exactly, whatever
      // values the converter holds.
      EXPECT_EQ(edited(r, {}), image);
      ++edits;
    }
    // At least seven tested items must be found in each file, so that a menu read wrongly cannot
    // pass with no edits at all.
    EXPECT_GE(edits, 7);
    EXPECT_TRUE(dialogs.shown().empty());
  }
}

TEST_F(SampleModel, EditsOfTheFirmware350File) {
  load("qx741_350.json", "QX741350.MDD", "3.50");
  auto addr = [&](const char* name) { return f_Int_GetVarAddr("Form1", name, *model); };
  // Totalizer: m3 -> l; energy unit byte 0x40 keeps bits 6-7.
  EXPECT_EQ(edited(record("set_tot_unit", 4), {"Up1"}), with(image, addr("vol_m_unit"), "\x04"));
  // The energy index steps by 8, so 0x40 becomes 0x48 with bits 6-7 kept.
  EXPECT_EQ(edited(record("set_nrg_unit", 14), {"Up1"}), with(image, addr("ep_unit"), "\x48"));
  // Current input: stored 0x1E (custom "mbr", code 2); I.Fs 4.000 -> 5.0000
  // takes code 3.
  ctx.v_Int_DispColumn = 5;
  EXPECT_EQ(show(item(record("set_iscale", 33))), "  mbr +04.000");
  rt::Bytes expected = with(image, addr("auxin_end"), f_Str_FloatToStrBigEndian(5.0f));
  expected = with(expected, addr("auxin_um"), "\x1F");
  // The text is typed with no arrow and taken at CONFIRM: four decimals move the code from 2 to 3,
  // giving 0x1F.
  EXPECT_EQ(edited(record("set_iscale", 33), {}, "5.0000"), expected);
  // KLM: coefficient 1 alone changes.
  EXPECT_EQ(edited(record("set_kls", 31), {"Up1"}, "+02.0000"),
            with(image, addr("kls") + 4, f_Str_FloatToStrBigEndian(2.0f)));
  // Unit price: the custom currency PLN and 1.5 -> USD 2.25.
  expected = with(image, addr("unit_price"), f_Str_FloatToStrBigEndian(2.25f));
  // Masking with 0xE3 clears the currency field, bits 2-4, and keeps the rest. OR with 4 puts
  // choice 1 there.
  expected = with(
      expected, addr("uv_mode"),
      std::string(
          1, static_cast<char>(
                 (static_cast<unsigned char>(image[static_cast<size_t>(addr("uv_mode"))]) & 0xE3) |
                 4)));
  // From the custom currency, Down2 jumps to the first fixed one and Up1 steps to the next; the
  // price typed is written as it was typed.
  EXPECT_EQ(edited(record("set_val_unit", 0), {"Down2", "Up1"}, "2.25"), expected);
  EXPECT_TRUE(dialogs.messages().empty());
}

}  // namespace
}  // namespace teska
