// The typed editors on the shipped MDD files, with the memory of the sample
// converters as the image, reached through the dispatcher as the menu build
// and the edit cycle reach them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "teska/editors/editor_dispatch.h"
#include "teska/editors/typed_editors_fixture.h"
#include "teska/mdd/model_lookups.h"

namespace teska {
namespace {

using PC = PanelControl;

// A shipped sample: its model definition, MDD file and converter identity.
struct SampleFile {
  const char* definition;
  const char* file;
  const char* model;
  const char* version;
};
constexpr SampleFile kQx731{"qx731_120.json", "QX731120.MDD", "QX 731", "1.20"};
constexpr SampleFile kQx741{"qx741_305.json", "QX741305.MDD", "QX 741", "3.05"};
constexpr SampleFile kQx741v350{"qx741_350.json", "QX741350.MDD", "QX 741", "3.50"};

class SampleTypedEditors : public testing::SampleEditorTest {
 protected:
  void load(const SampleFile& s) { loadSample(s.definition, s.file, s.model, s.version); }
  int addr(const char* name) const { return f_Int_GetVarAddr("Form1", name, *model); }
  std::string listed(std::string_view mode, const char* keyword) {
    ctx.v_Str_EditMode = mode;
    return f_Str_ListFunctions(ctx, item(keyword));
  }
  std::string press(const char* keyword, const char* key) {
    ctx.v_Str_UpDownKey = key;
    return listed(kModeCheckText, keyword);
  }
  // The item of a keyword whose value is the variable's.
  const MenuRecord& itemAt(const std::string& keyword, const char* variable) const {
    for (const MenuRecord& r : model->menu)
      if (r.keyword() == keyword && r.Par1 == addr(variable)) return r;
    throw std::runtime_error("no item " + keyword + " of " + variable);
  }
};

TEST_F(SampleTypedEditors, DisplayTextsOfEachItem) {
  struct Sample {
    const char* definition;
    const char* file;
    const char* version;
    std::map<std::string, std::string> values;  // keyword: unit or title, "|", value text
  };
  const Sample samples[] = {
      {"qx741_305.json",
       "QX741305.MDD",
       "3.05",
       {{"set_flowrate", "m3/m|2400.0"},
        {"set_pulse_unit", "m3|1.00000"},
        {"set_mAout",
         "|4-20 0\xF7"
         "20"},
        {"set_batch_var", "|005.00"},
        {"set_en_pwr", "kW|10.0000"},
        {"set_temp",
         "\xB0"
         "C|080"},
        {"set_minmax", "%|010/090"}}},
      {"qx741_350.json",
       "QX741350.MDD",
       "3.50",
       {{"set_pulse_unit", "m3|0.10000"},
        {"set_mAout",
         "|4-20 0\xF7"
         "20"},
        {"set_batch_var", "|0120.0"},
        {"set_en_pwr", "kW|25.0000"},
        {"set_temp",
         "\xB0"
         "F|53.6"},
        {"set_minmax", "%|005/095"}}},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    loadSample(s.definition, s.file, "QX 741", s.version);
    for (const auto& [keyword, expected] : s.values) {
      ctx.v_Str_MsgText.clear();
      ctx.v_Str_ValueText.clear();
      listed(kModeDisplayOnly, keyword.c_str());
      EXPECT_EQ(ctx.v_Str_MsgText + "|" + ctx.v_Str_ValueText, expected) << keyword;
    }
  }
}

// The menu build of a converter whose unit byte holds an index below 10 that
// its table has no unit at: every item shows, with no report (and so no end
// of the program).
TEST_F(SampleTypedEditors, AUnitIndexPastItsTableLetsEveryItemShow) {
  struct Case {
    const char* definition;
    const char* file;
    const char* version;
    const char* variable;
    int byte;
  };
  const Case cases[] = {
      {"qx741_305.json", "QX741305.MDD", "3.05", "vol_m_unit", 0x1C},   // volume 7 of 6
      {"qx741_305.json", "QX741305.MDD", "3.05", "flow_m_unit", 0x22},  // volume 8 of 6, per minute
      {"qx741_305.json", "QX741305.MDD", "3.05", "ep_unit", 0x05},      // power 5 of 3
      {"qx741_350.json", "QX741350.MDD", "3.50", "ep_unit", 0x3D},  // power 5 of 3, energy 7 of 4
      {"qx741_350.json", "QX741350.MDD", "3.50", "vol_m_unit", 0xA4},  // normal volume 9 of 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.variable);
    loadSample(c.definition, c.file, "QX 741", c.version);
    image[static_cast<size_t>(addr(c.variable))] = static_cast<char>(c.byte);
    for (int16_t r = 0; r < model->numMenuRec(); ++r) {
      ctx.v_Str_EditMode = kModeDisplayOnly;
      EXPECT_NO_THROW(f_Str_ListFunctions(ctx, r)) << model->menu[static_cast<size_t>(r)].keyword();
    }
    EXPECT_TRUE(dialogs.shown().empty());
  }
}

// Converters whose unit has no factor: the QX 741 3.05 holding mass units
// with a specific weight of 0, and the QX 731 1.20 (with a diameter) holding
// a normal-volume unit, a table its MDD file gives no units. The
// value shows the field's asterisks and the unit stays as the converter
// holds it; Apply, alone or of a typed entry, is refused with a box that says
// why, writes nothing and keeps the panel open; the table arrow then drops
// the typed text (with the box) and leads to a unit with a factor, where the
// entry is taken in the unit shown.
TEST_F(SampleTypedEditors, AUnitWithoutAFactorShowsAsterisksAndRefusesEntries) {
  struct Case {
    const char* definition;
    const char* file;
    const char* model;
    const char* version;
    const char* keyword;
    std::vector<std::pair<const char*, int>> bytes;  // unit bytes set in the converter
    int diameter;                                    // 0: as the sample holds it
    const char* unit;                                // the message text shown
    const char* box;                                 // its first line
    const char* unitAfter;                           // after Up2
    const char* typed;                               // there
    float typedStored;                               // as stored
  };
  const Case cases[] = {
      {"qx741_305.json",
       "QX741305.MDD",
       "QX 741",
       "3.05",
       "set_flowrate",
       {{"flow_m_unit", 0x42}, {"vol_m_unit", 0x40}},
       0,
       "t/m",
       "The specific weight is 0 !",
       "Nm3",
       "2400",
       0.5f},  // of 4800 Nm3/m
      {"qx741_305.json",
       "QX741305.MDD",
       "QX 741",
       "3.05",
       "set_pulse_unit",
       {{"flow_m_unit", 0x42}, {"vol_m_unit", 0x40}},
       0,
       "t",
       "The specific weight is 0 !",
       "Nm3",
       "2",
       2.0f},
      {"qx731_120.json",
       "QX731120.MDD",
       "QX 731",
       "1.20",
       "set_flowrate",
       {{"flow_m_unit", 0x83}},
       50,
       "/s",
       "The MDD file gives this unit no factor !",
       "m3",
       "15",
       0.75f},  // of 20 m3/s
      {"qx731_120.json",
       "QX731120.MDD",
       "QX 731",
       "1.20",
       "set_pulse_unit",
       {{"vol_m_unit", 0x80}},
       50,
       "",
       "The MDD file gives this unit no factor !",
       "m3",
       "2",
       2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.keyword);
    loadSample(c.definition, c.file, c.model, c.version);
    for (const auto& [name, value] : c.bytes)
      image[static_cast<size_t>(addr(name))] = static_cast<char>(value);
    if (c.diameter) setWord(addr("diameter"), c.diameter);
    const int weight = addr("spec_weight");
    if (weight > 0) image.replace(static_cast<size_t>(weight), 4, f_Str_FloatToStrBigEndian(0.0f));
    dialogs.clear();

    const rt::Bytes held = image;
    const std::string line = listed(kModeDisplayOnly, c.keyword);
    EXPECT_EQ(ctx.v_Str_MsgText, c.unit);
    EXPECT_EQ(ctx.v_Str_ValueText.find_first_not_of('*'), std::string::npos);
    EXPECT_GE(ctx.v_Str_ValueText.size(), 6u);
    EXPECT_EQ(line.substr(line.size() - ctx.v_Str_ValueText.size()), ctx.v_Str_ValueText);
    EXPECT_EQ(image, held) << "no range correction off the unit the converter holds";

    listed(kModeEdit, c.keyword);
    EXPECT_EQ(ctx.v_Str_MsgText, c.unit);
    EXPECT_EQ(panel.text(PC::Text).find_first_not_of('*'), std::string::npos);
    EXPECT_FALSE(panel.text(PC::Text).empty());

    // Apply alone, then typed: a box each, nothing written, the panel open.
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(typed ? "typed" : "Apply alone");
      dialogs.clear();
      if (typed) type("5");
      EXPECT_EQ(listed(kModeConfirm, c.keyword), "");
      EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
      ASSERT_EQ(dialogs.messages().size(), 1u);
      EXPECT_EQ(dialogs.messages()[0].text.rfind(c.box, 0), 0u) << dialogs.messages()[0].text;
      EXPECT_NE(dialogs.messages()[0].text.find("Value not inserted."), std::string::npos);
      EXPECT_EQ(image, held);
    }

    // The table arrow leads to a unit with a factor, where the entry is
    // taken in that unit.
    dialogs.clear();
    press(c.keyword, "Up2");
    EXPECT_EQ(panel.text(PC::LabelUnitSx), c.unitAfter);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text.rfind(c.box, 0), 0u);
    dialogs.clear();
    type(c.typed);
    listed(kModeConfirm, c.keyword);
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
    EXPECT_FLOAT_EQ(
        f_Sng_StrToFloatBigEndian(image.substr(static_cast<size_t>(item(c.keyword).Par1), 4)),
        c.typedStored);
    EXPECT_TRUE(dialogs.shown().empty());
  }
}

// A unit byte whose index lies past any table (10 to 15): the items that
// decode it show asterisks to the end of the line, and opening one gives a
// single box and leaves nothing open; nothing is written and the program goes
// on: the next item opens and is written as ever.
TEST_F(SampleTypedEditors, AUnitPastEveryTableShowsAsterisksAndDoesNotOpen) {
  struct Case {
    const char* variable;
    int byte;
    const char* keyword;
    const char* number;  // as the box gives it
  };
  const Case cases[] = {{"flow_m_unit", 0x28, "set_flowrate", "10"},
                        {"flow_m_unit", 0xFF, "set_flowrate", "15"},
                        {"vol_m_unit", 0x3C, "set_pulse_unit", "15"},
                        {"vol_m_unit", 0x6B, "set_val_unit", "10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.byte));
    loadSample("qx741_305.json", "QX741305.MDD", "QX 741", "3.05");
    image[static_cast<size_t>(addr(c.variable))] = static_cast<char>(c.byte);
    const rt::Bytes held = image;
    dialogs.clear();
    for (int control = 0; control < kPanelControls; ++control)
      panel.setVisible(static_cast<PC>(control), false);
    ctx.v_Int_DispColumn = 5;
    EXPECT_EQ(listed(kModeDisplayOnly, c.keyword), std::string(13, '*'));
    EXPECT_TRUE(dialogs.shown().empty());
    ctx.v_Int_DispColumn = 0;
    EXPECT_EQ(listed(kModeEdit, c.keyword), "");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeDisplayOnly);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              std::string("Unit outside the unit tables !\r\n\r\nThe converter holds the unit "
                          "number ") +
                  c.number +
                  ", past the 10 units a table of the MDD file has room for.\r\n\r\n"
                  "The item cannot be edited.");
    EXPECT_TRUE(panel.shown().empty());
    EXPECT_EQ(image, held);
    EXPECT_TRUE(v_Str_LastError.empty()) << v_Str_LastError;

    listed(kModeEdit, "set_en_pwr");
    type("20");
    listed(kModeConfirm, "set_en_pwr");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
    EXPECT_EQ(f_Sng_StrToFloatBigEndian(image.substr(static_cast<size_t>(addr("power_thr")), 4)),
              20.0f);
  }
}

// Building the trees shows every item from the image and changes none of its
// bytes: a unit its table lacks shows asterisks wherever it shows, and a unit
// the ranging moves shows the value the converter holds in the ranged unit.
// The next Apply, of another item, sends the unit bytes as the converter
// holds them.
TEST_F(SampleTypedEditors, TheDisplayPassLeavesTheImageAsTheConverterHoldsIt) {
  struct Shown {
    const char* keyword;
    const char* text;  // its unit and value text, "|" between; or a part of its line
    bool inLine;
  };
  struct Case {
    const char* variable;
    int byte;
    std::vector<Shown> shown;
  };
  const Case cases[] = {
      {"vol_m_unit",
       0x1C,  // volume 7 of 6
       {{"set_pulse_unit", "|*******", false},
        {"set_tot_unit", "***|01.00", false},
        {"set_val_unit", "/*** + ", true}}},
      {"flow_m_unit", 0x22, {{"set_flowrate", "/m|******", false}}},     // volume 8 of 6
      {"ep_unit", 0x05, {{"set_en_pwr", "|*******", false}}},            // power 5 of 3
      {"flow_m_unit", 0x01, {{"set_flowrate", "gal/s|010566", false}}},  // ranged from m3/h
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + std::to_string(c.byte));
    load(kQx741);
    image[static_cast<size_t>(addr(c.variable))] = static_cast<char>(c.byte);
    const rt::Bytes held = image;
    std::map<std::string, std::string> texts, lines;
    for (int16_t r = 0; r < model->numMenuRec(); ++r) {
      ctx.v_Str_MsgText.clear();
      ctx.v_Str_ValueText.clear();
      ctx.v_Str_EditMode = kModeDisplayOnly;
      const std::string line = f_Str_ListFunctions(ctx, r);
      const std::string keyword = model->menu[static_cast<size_t>(r)].keyword();
      texts.emplace(keyword, ctx.v_Str_MsgText + "|" + ctx.v_Str_ValueText);
      lines.emplace(keyword, line);
    }
    EXPECT_EQ(image, held);
    for (const Shown& s : c.shown) {
      if (s.inLine) {
        EXPECT_NE(lines[s.keyword].find(s.text), std::string::npos) << lines[s.keyword];
      } else {
        EXPECT_EQ(texts[s.keyword], s.text) << s.keyword;
      }
    }

    listed(kModeEdit, "set_temp");
    type("90");
    listed(kModeConfirm, "set_temp");
    rt::Bytes expected = held;
    expected[static_cast<size_t>(addr("temp_max"))] = 90;
    EXPECT_EQ(image, expected);
  }
}

// Apply with nothing typed and no arrow pressed writes the item's bytes as
// the converter holds them: not the unit the ranging shows the value in (the
// pulse value's unit byte is the totalizer's too), not the bytes of a float
// that is no number, as a conversion would give them back. Another Apply,
// after a typed value, writes the unit it shows in.
TEST_F(SampleTypedEditors, ApplyAloneWritesTheItemAsTheConverterHoldsIt) {
  struct Case {
    const char* keyword;
    const char* unitVar;
    int unitByte;
    const char* valueVar;
    rt::Bytes value;    // its big-endian bytes; empty: as the sample holds it
    const char* shown;  // unit and value text, "|" between
    int typedUnit;      // the unit byte after the shown text is typed and applied
  };
  const rt::Bytes signalingNaN = rt::bytes({0x7F, 0x80, 0x00, 0x01});
  const Case cases[] = {
      {"set_flowrate", "flow_m_unit", 0x01, "flow_fs", {}, "gal/s|010566", 0x17},  // from m3/h
      {"set_pulse_unit", "vol_m_unit", 0x04, "pulse_value", f_Str_FloatToStrBigEndian(200.0f),
       "hl|2000.00", 0x08},  // from l
      {"set_en_pwr", "ep_unit", 0x00, "power_thr", f_Str_FloatToStrBigEndian(200000.0f),
       "MW|200.000", 0x01},  // from kW
      {"set_flowrate", "flow_m_unit", 0x02, "flow_fs", signalingNaN, "m3/m|******", -1},
      {"set_pulse_unit", "vol_m_unit", 0x00, "pulse_value", signalingNaN, "m3|*******", -1},
      {"set_en_pwr", "ep_unit", 0x00, "power_thr", signalingNaN, "kW|*******", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.shown);
    load(kQx741);
    image[static_cast<size_t>(addr(c.unitVar))] = static_cast<char>(c.unitByte);
    if (!c.value.empty()) image.replace(static_cast<size_t>(addr(c.valueVar)), 4, c.value);
    const rt::Bytes held = image;
    listed(kModeEdit, c.keyword);
    EXPECT_EQ(ctx.v_Str_MsgText + "|" + panel.text(PC::Text), c.shown);
    listed(kModeConfirm, c.keyword);
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
    EXPECT_EQ(image, held);
    if (c.typedUnit < 0) continue;
    listed(kModeEdit, c.keyword);
    type(panel.text(PC::Text));
    listed(kModeConfirm, c.keyword);
    EXPECT_EQ(byteAt(addr(c.unitVar)), c.typedUnit);
  }
  EXPECT_TRUE(dialogs.shown().empty());
}

// A typed pulse or power value that no unit of the ranging shows (past the
// last unit's field) is refused with a box, as the flow rate's is: nothing
// is written, the panel stays open on the text, and a value that shows is
// then taken. A stored value past the last unit's field shows asterisks in
// the unit the converter holds, and Apply with nothing typed writes it
// unchanged.
TEST_F(SampleTypedEditors, APulseOrPowerNoUnitShowsIsRefusedOrShowsAsterisks) {
  struct Typed {
    const char* keyword;
    const char* unitVar;
    int unitByte;
    const char* typed;
    const char* valueVar;
    float two;  // 2 typed in the unit, as stored
  };
  const Typed typedCases[] = {
      {"set_pulse_unit", "vol_m_unit", 0x00, "200000", "pulse_value", 2.0f},  // m3
      {"set_pulse_unit", "vol_m_unit", 0x14, "150000", "pulse_value",
       static_cast<float>(2 * 0.00378541f)},                            // gal, the last unit
      {"set_en_pwr", "ep_unit", 0x01, "200000", "power_thr", 2000.0f},  // MW
  };
  for (const Typed& c : typedCases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.typed);
    load(kQx741);
    image[static_cast<size_t>(addr(c.unitVar))] = static_cast<char>(c.unitByte);
    const rt::Bytes held = image;
    dialogs.clear();
    listed(kModeEdit, c.keyword);
    type(c.typed);
    EXPECT_EQ(listed(kModeConfirm, c.keyword), "");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
    EXPECT_EQ(panel.text(PC::Text), c.typed);
    EXPECT_EQ(image, held);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text.rfind("The value is out of range in this unit !", 0), 0u);

    type("2");
    listed(kModeConfirm, c.keyword);
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
    EXPECT_EQ(floatAt(addr(c.valueVar)), c.two);
    EXPECT_EQ(byteAt(addr(c.unitVar)), c.unitByte);
  }

  struct Stored {
    const char* keyword;
    const char* valueVar;
    float value;
    const char* unit;
  };
  const Stored storedCases[] = {{"set_pulse_unit", "pulse_value", 1e6f, "m3"},
                                {"set_en_pwr", "power_thr", 2e8f, "kW"}};
  for (const Stored& c : storedCases) {
    SCOPED_TRACE(c.keyword);
    load(kQx741);
    setFloat(addr(c.valueVar), c.value);
    const rt::Bytes held = image;
    listed(kModeDisplayOnly, c.keyword);
    EXPECT_EQ(ctx.v_Str_MsgText + "|" + ctx.v_Str_ValueText, std::string(c.unit) + "|*******");
    listed(kModeEdit, c.keyword);
    listed(kModeConfirm, c.keyword);
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
    EXPECT_EQ(image, held);
  }
}

// Values the fields cannot show: a value with a sign in a field without one,
// a value with more integer digits than its field has. Each shows the
// field's asterisks, in the trees and the panel, and Apply with nothing typed
// writes it unchanged.
TEST_F(SampleTypedEditors, AValueItsFieldCannotShowShowsAsterisks) {
  struct Case {
    const char* keyword;
    const char* variable;  // the item's value
    float value;
    size_t width;
  };
  const Case cases[] = {
      {"set_flowrate", "flow_fs", -0.5f, 6},        {"set_pulse_unit", "pulse_value", -2.5f, 7},
      {"set_en_pwr", "power_thr", -1.5f, 7},        {"set_val_unit", "unit_price", -1.5f, 7},
      {"set_val_unit", "unit_price", 123456.0f, 7}, {"set_kls", "kls", 123.4f, 8},
      {"set_coefs", "coefs", 12345678.0f, 8},       {"set_iscale", "auxin_end", 12345.6f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.value));
    load(kQx741);
    setFloat(addr(c.variable), c.value);
    const MenuRecord& r = itemAt(c.keyword, c.variable);
    const rt::Bytes held = image;
    ctx.v_Str_EditMode = kModeDisplayOnly;
    const std::string line = f_Str_ListFunctions(ctx, r);
    const std::string stars(c.width, '*');
    ASSERT_GE(line.size(), c.width);
    EXPECT_EQ(line.substr(line.size() - c.width), stars) << line;
    EXPECT_NE(line[line.size() - c.width - 1], '*') << line;
    ctx.v_Str_EditMode = kModeEdit;
    f_Str_ListFunctions(ctx, r);
    EXPECT_EQ(panel.text(PC::Text), stars);
    ctx.v_Str_EditMode = kModeConfirm;
    f_Str_ListFunctions(ctx, r);
    EXPECT_EQ(image, held);
  }
}

// A typed value its field could show only in part is refused with a box, the
// panel staying open; nothing is written.
TEST_F(SampleTypedEditors, ATypedValueItsFieldCannotShowIsRefused) {
  struct Case {
    const SampleFile& sample;
    const char* keyword;
    const char* variable;
    const char* typed;
  };
  const Case cases[] = {
      {kQx741, "set_val_unit", "unit_price", "123456."},
      {kQx741v350, "set_ainscale", "ain_end", "123456.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    load(c.sample);
    const MenuRecord& r = itemAt(c.keyword, c.variable);
    const rt::Bytes held = image;
    dialogs.clear();
    ctx.v_Str_EditMode = kModeEdit;
    f_Str_ListFunctions(ctx, r);
    type(c.typed);
    ctx.v_Str_EditMode = kModeConfirm;
    f_Str_ListFunctions(ctx, r);
    EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
    EXPECT_EQ(image, held);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text.rfind("The value is out of range in this unit !", 0), 0u);
  }
}

// The unit arrows lead only to units the tables have: from a unit past its
// table the index counts as the last, and the table arrows pass over a table
// the MDD file gives no units (the QX 731 has no normal units).
TEST_F(SampleTypedEditors, UnitArrowsLeadOnlyToUnitsTheTablesHave) {
  struct Case {
    const SampleFile& sample;
    const char* keyword;
    int stored;  // "vol_m_unit"
    std::vector<const char*> keys;
    int written;
  };
  const Case cases[] = {
      {kQx741, "set_tot_unit", 0x28, {"Down1"}, 0x10},
      {kQx741, "set_tot_unit", 0x28, {"Up1"}, 0x00},
      {kQx731, "set_tot_unit", 0x00, {"Up2"}, 0x40},
      {kQx731, "set_tot_unit", 0x40, {"Up2"}, 0x00},
      {kQx731, "set_tot_unit", 0x00, {"Down2"}, 0x40},
      {kQx731, "set_pulse_unit", 0x04, {"Down2"}, 0x04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample.file) + " " + c.keyword + " " + std::to_string(c.stored));
    load(c.sample);
    setWord(addr("diameter"), 50);
    image[static_cast<size_t>(addr("vol_m_unit"))] = static_cast<char>(c.stored);
    listed(kModeEdit, c.keyword);
    for (const char* key : c.keys) press(c.keyword, key);
    listed(kModeConfirm, c.keyword);
    EXPECT_EQ(byteAt(addr("vol_m_unit")), c.written);
  }
}

TEST_F(SampleTypedEditors, EditRunsChangeOnlyTheirBytes) {
  loadSample("qx741_305.json", "QX741305.MDD", "QX 741", "3.05");
  rt::Bytes expected = image;

  listed(kModeEdit, "set_en_pwr");
  EXPECT_EQ(press("set_en_pwr", "Up1"), "0.01000");  // 10 kW in MW
  type("20");
  EXPECT_EQ(listed(kModeConfirm, "set_en_pwr"), "20.0000");
  expected[static_cast<size_t>(addr("ep_unit"))] = 0x01;
  expected.replace(static_cast<size_t>(addr("power_thr")), 4, f_Str_FloatToStrBigEndian(20000.0f));

  listed(kModeEdit, "set_mAout");
  press("set_mAout", "Up5");
  press("set_mAout", "Up6");
  EXPECT_EQ(listed(kModeConfirm, "set_mAout"),
            "4-20 4\xF7"
            "22");
  expected[static_cast<size_t>(addr("mA_out"))] = 0x0C;
  EXPECT_EQ(image, expected);
}

TEST_F(SampleTypedEditors, EditRunsOnTheFirmware350Sample) {
  loadSample("qx741_350.json", "QX741350.MDD", "QX 741", "3.50");
  rt::Bytes expected = image;

  listed(kModeEdit, "set_temp");
  EXPECT_EQ(panel.text(PC::Text), "53.6");
  EXPECT_EQ(press("set_temp", "Down1"), "12.0");
  listed(kModeConfirm, "set_temp");
  expected[static_cast<size_t>(addr("ep_unit"))] = 0x00;

  listed(kModeEdit, "set_mAout");  // the high nibble, 1
  EXPECT_EQ(panel.text(PC::LabelValue1), "4-20");
  press("set_mAout", "Up4");
  press("set_mAout", "Up5");
  EXPECT_EQ(listed(kModeConfirm, "set_mAout"),
            "0-20 4\xF7"
            "20");
  expected[static_cast<size_t>(addr("mA_out"))] = 0x60;
  EXPECT_EQ(image, expected);
}

TEST_F(SampleTypedEditors, EditRunsOfFlowBatchPulseAndMinMax) {
  loadSample("qx741_305.json", "QX741305.MDD", "QX 741", "3.05");
  image[static_cast<size_t>(addr("flow_m_unit"))] = 0x01;  // m3/h
  listed(kModeDisplayOnly, "set_flowrate");                // ranged to gal/s
  rt::Bytes expected = image;

  listed(kModeEdit, "set_flowrate");
  EXPECT_EQ(press("set_flowrate", "Up3"), "010566") << "gal/m is ranged back to gal/s";
  EXPECT_EQ(press("set_flowrate", "Up1"), "40.000");  // the last unit wraps to m3/s: 0.5 x 80
  EXPECT_EQ(panel.text(PC::LabelUnitSx), "m3");
  type("30");
  EXPECT_EQ(listed(kModeConfirm, "set_flowrate"), "30.000");
  expected[static_cast<size_t>(addr("flow_m_unit"))] = 0x03;
  expected.replace(static_cast<size_t>(addr("flow_fs")), 4, f_Str_FloatToStrBigEndian(0.375f));

  listed(kModeEdit, "set_batch_var");
  EXPECT_EQ(panel.text(PC::Text), "005.00");
  type("12.5");
  listed(kModeConfirm, "set_batch_var");
  expected.replace(static_cast<size_t>(addr("batch_qty")), 2, rt::Bytes("\x04\xE2", 2));
  EXPECT_EQ(image, expected);

  loadSample("qx741_350.json", "QX741350.MDD", "QX 741", "3.50");
  expected = image;
  listed(kModeEdit, "set_pulse_unit");                   // 0.1 m3
  EXPECT_EQ(press("set_pulse_unit", "Up2"), "0.00012");  // in t, with the specific weight 1.2
  type("2");
  listed(kModeConfirm, "set_pulse_unit");
  expected[static_cast<size_t>(addr("vol_m_unit"))] = 0x40;
  expected.replace(static_cast<size_t>(addr("pulse_value")), 4,
                   f_Str_FloatToStrBigEndian(static_cast<float>(2 * (1000.0 / 1.2f))));

  listed(kModeEdit, "set_minmax");
  press("set_minmax", "Up1");
  type("99");
  listed(kModeConfirm, "set_minmax");
  expected[static_cast<size_t>(addr("minmax_pair") + 1)] = 99;
  EXPECT_EQ(image, expected);
}

// The coefficients of both QX 741 samples are typed as a technician types
// them: signed, with the decimals their size gives, within their limits. A
// number without its sign is refused and the coefficient kept; the next entry
// with its sign is taken.
TEST_F(SampleTypedEditors, CoefficientsTakeTheirDigitsAndDecimals) {
  for (const auto& [definition, file, version] :
       {std::tuple{"qx741_305.json", "QX741305.MDD", "3.05"},
        std::tuple{"qx741_350.json", "QX741350.MDD", "3.50"}}) {
    SCOPED_TRACE(file);
    loadSample(definition, file, "QX 741", version);
    const auto coef = [&](int index) {
      return image.substr(static_cast<size_t>(addr("coefs") + 4 * index), 4);
    };
    const struct {
      const char* arrow;  // to the coefficient, "" for the first
      int index;
      const char* typed;
      std::optional<float> stored;  // nullopt: refused
    } entries[] = {{"", 0, "1.0312", std::nullopt},
                   {"", 0, "+1.0312", 1.0312f},
                   {"Up1", 1, "-0.0125", -0.0125f},
                   {"Down1", 2, "+25.5", 25.5f}};
    for (const auto& e : entries) {
      SCOPED_TRACE(e.typed);
      const rt::Bytes before = coef(e.index);
      listed(kModeEdit, "set_coefs");
      if (*e.arrow) press("set_coefs", e.arrow);
      type(e.typed);
      listed(kModeConfirm, "set_coefs");
      EXPECT_EQ(ctx.v_Str_EditMode, e.stored ? kModeConfirm : kModeEdit);
      EXPECT_EQ(coef(e.index), e.stored ? f_Str_FloatToStrBigEndian(*e.stored) : before);
    }
    listed(kModeDisplayOnly, "set_coefs");
    EXPECT_EQ(ctx.v_Str_ValueText, "+01.0312");
  }
}

// A typed text the value editor refuses, then unit arrows and Apply: each
// press is dropped with the text still in the box, Apply is refused, nothing
// reaches the image and a valid entry after it is taken.
TEST_F(SampleTypedEditors, RefusedTextThenArrowsChangeNothing) {
  struct Case {
    const char* definition;
    const char* file;
    const char* version;
    const char* keyword;
    const char* typed;
    std::vector<const char*> keys;
  };
  const Case cases[] = {
      {"qx741_350.json", "QX741350.MDD", "3.50", "set_temp", "..", {"Up1"}},  // shown in °F
      {"qx741_305.json", "QX741305.MDD", "3.05", "set_temp", "..", {"Up1"}},  // shown in °C
      {"qx741_305.json", "QX741305.MDD", "3.05", "set_pulse_unit", ",,", {"Up2", "Down1"}},
      {"qx741_305.json", "QX741305.MDD", "3.05", "set_en_pwr", "..", {"Up1", "Up1", "Down1"}},
      {"qx741_305.json", "QX741305.MDD", "3.05", "set_flowrate", "..", {"Up1", "Down2", "Up3"}},
  };
  // A program end fails the case and lets the next one run.
  auto run = [&](const Case& c) {
    loadSample(c.definition, c.file, "QX 741", c.version);
    listed(kModeDisplayOnly, c.keyword);
    const rt::Bytes before = image;
    listed(kModeEdit, c.keyword);
    const std::string unit = panel.text(PC::LabelUnitSx);
    type(c.typed);
    for (const char* key : c.keys) {
      SCOPED_TRACE(key);
      EXPECT_EQ(press(c.keyword, key), "");
      EXPECT_EQ(panel.text(PC::Text), c.typed);
      EXPECT_EQ(panel.text(PC::LabelUnitSx), unit);
      EXPECT_EQ(image, before);
    }
    EXPECT_EQ(listed(kModeConfirm, c.keyword), "");
    EXPECT_EQ(ctx.v_Str_EditMode, kModeEdit);
    EXPECT_EQ(image, before);

    type("1");
    press(c.keyword, c.keys.front());
    listed(kModeConfirm, c.keyword);
    EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
    EXPECT_NE(image, before);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.keyword);
    EXPECT_NO_THROW(run(c));
  }
}

}  // namespace
}  // namespace teska
