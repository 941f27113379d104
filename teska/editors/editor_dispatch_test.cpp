#include "teska/editors/editor_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "teska/editors/editor_test_support.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/editors/value_editors.h"

namespace teska {
namespace {

// What a spy editor saw when it was called.
struct Seen {
  int row;
  std::string caller;
  int16_t par1;
  uint16_t par2, par3;
  double value;
  int16_t flagValue;
  bool textTyped;
};
std::vector<Seen> seen;

template <int Row>
std::string spy(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t par2,
                uint16_t par3) {
  seen.push_back(
      {Row, caller, par1, par2, par3, ctx.v_Dbl_Value, ctx.v_Int_FlagValue, ctx.v_Bol_TextTyped});
  return "row " + std::to_string(Row);
}

// The program's table with a spy in every row that has an editor.
template <size_t... Rows>
EditorTable spyTable(std::index_sequence<Rows...>) {
  EditorTable table = f_EditorTable();
  ((table[Rows].editor = table[Rows].editor ? &spy<Rows> : nullptr), ...);
  return table;
}

MenuRecord record(const std::string& keyword, int16_t par1 = 7, uint16_t par2 = 0x1234,
                  uint16_t par3 = 0x0506) {
  MenuRecord r;
  r.FuncName = keyword + std::string(32 - keyword.size(), ' ');
  r.Par1 = par1;
  r.Par2 = par2;
  r.Par3 = par3;
  return r;
}

class EditorDispatch : public testing::EditorTest {
 protected:
  EditorDispatch() { seen.clear(); }
  const EditorTable spies = spyTable(std::make_index_sequence<kEditorRows>());
};

TEST_F(EditorDispatch, EveryKeywordReachesItsEditor) {
  const std::pair<const char*, EditorFn> rows[] = {
      {"input", f_Str_InputVar},
      {"setflag", f_Str_SetFlag},
      {"set_zero", nullptr},
      {"wait_confirm", nullptr},
      {"set_flowrate", f_Str_SetFlowRate},
      {"set_pulse_unit", f_Str_SetPulseUnit},
      {"set_tot_unit", f_Str_SetTotUnits},
      {"set_mAout", f_Str_SetmAOut},
      {"set_batch_var", f_Str_SetBatchVar},
      {"set_time", nullptr},
      {"disp_logs", nullptr},
      {"set_en_pwr", f_Str_SetEnPwr},
      {"set_temp", f_Str_SetTemp},
      {"set_minmax", f_Str_SetMinMax},
      {"set_coefs", f_Str_SetCoefs},
      {"set_val_unit", f_Str_SetValuta},
      {"set_nrg_unit", f_Str_SetNrgUnit},
      {"set_kls", f_Str_SetKlsFromMenu},
      {"set_iscale", f_Str_SetIScale},
      {"set_ainscale", f_Str_SetAInScale},
      {"NULL", nullptr},
  };
  const EditorTable& table = f_EditorTable();
  for (int i = 0; i < kEditorRows; ++i) {
    EXPECT_EQ(table[i].keyword, rows[i].first) << i;
    EXPECT_EQ(table[i].editor, rows[i].second) << rows[i].first;
  }
  // Through the dispatcher: each keyword with an editor calls its row's
  // editor once, with the window's name and the record's parameters.
  for (int i = 0; i < kEditorRows; ++i) {
    seen.clear();
    const std::string result = f_Str_ListFunctions(ctx, record(rows[i].first), spies);
    if (!rows[i].second) {
      EXPECT_TRUE(seen.empty()) << rows[i].first;
      EXPECT_EQ(result, "");
      continue;
    }
    ASSERT_EQ(seen.size(), 1u) << rows[i].first;
    EXPECT_EQ(seen[0].row, i);
    EXPECT_EQ(result, "row " + std::to_string(i));
    EXPECT_EQ(seen[0].caller, "Form1");
    EXPECT_EQ(seen[0].par1, 7);
    EXPECT_EQ(seen[0].par2, 0x1234);
    EXPECT_EQ(seen[0].par3, 0x0506);
  }
}

TEST_F(EditorDispatch, KeywordsWithoutEditorLeaveTheTextsAlone) {
  for (const char* keyword :
       {"set_zero", "wait_confirm", "set_time", "disp_logs", "NULL", "disp_scope", "disp_values",
        "disp_events", "terminal", "config_module", "disp_minmax", "rxterminal", "Input", ""}) {
    ctx.v_Str_MsgText = "title";
    ctx.v_Str_ValueText = "value";
    EXPECT_EQ(f_Str_ListFunctions(ctx, record(keyword), spies), "") << keyword;
    EXPECT_EQ(ctx.v_Str_MsgText, "title");
    EXPECT_EQ(ctx.v_Str_ValueText, "value");
  }
  EXPECT_TRUE(seen.empty());
}

TEST_F(EditorDispatch, EditorsStartWithClearedValues) {
  // Whatever the previous editor left; typed text is dropped only when an
  // item opens.
  for (std::string_view mode : {kModeDisplayOnly, kModeEdit, kModeCheckText, kModeConfirm}) {
    ctx.v_Str_EditMode = mode;
    ctx.v_Dbl_Value = 12.5;
    ctx.v_Int_FlagValue = 3;
    ctx.v_Bol_TextTyped = true;
    f_Str_ListFunctions(ctx, record("set_temp"), spies);
    EXPECT_EQ(seen.back().value, 0) << mode;
    EXPECT_EQ(seen.back().flagValue, 0) << mode;
    EXPECT_EQ(seen.back().textTyped, mode != kModeEdit) << mode;
  }
}

TEST_F(EditorDispatch, RecordsByIndexAndTheRealEditors) {
  // "input" on a two-byte value, through the model's menu.
  model->menu = {record("NULL"), record("input", 8, 0x119, 0)};
  image.replace(8, 2, rt::bytes({0x01, 0x2C}));
  ctx.v_Str_EditMode = kModeDisplayOnly;
  ctx.v_Int_DispColumn = 13;
  EXPECT_EQ(f_Str_ListFunctions(ctx, 1), "030.0");
  EXPECT_EQ(f_Str_ListFunctions(ctx, 0), "");
  // An index outside the menu ends the program after its report.
  EXPECT_THROW(f_Str_ListFunctions(ctx, 2), rt::ProgramEnded);
  EXPECT_NE(v_Str_LastError.find("Function f_Str_ListFunctions"), std::string::npos);
}

// Writes a byte inside the image, then reads past its end.
std::string writesThenMeetsTheEnd(EditorContext& ctx, const std::string&, int16_t, uint16_t,
                                  uint16_t) {
  s_SetImageByte(ctx, 0, 0x55);
  return std::to_string(f_Int_ImageByte(ctx, static_cast<int>(ctx.image().size())));
}

TEST_F(EditorDispatch, AnItemWhoseBytesLieOutsideTheImageShowsAsterisksAndIsNotEdited) {
  // A 64-byte image; "ep_unit" lies past it, "diameter" before it, and some
  // items' own addresses lie before it.
  model->cfgVars = {{"ep_unit", 0x08, 70}, {"diameter", 0x09, -4}, {"spec_weight", 0x0A, 2}};
  model->units[kPower].count = 1;
  model->units[kPower].factors[0] = 1.0f;
  for (int i = 0; i < 64; ++i) image[static_cast<size_t>(i)] = static_cast<char>(i);
  const rt::Bytes before = image;
  struct Case {
    MenuRecord record;
    const char* bytes;  // as the box names them
  };
  const Case cases[] = {
      {record("input", 62, 0x0000, 0), "62 to 65"},       // a float over the end
      {record("set_coefs", 56, 0x08A8, 0), "56 to 67"},   // the third coefficient
      {record("setflag", 0, 0x0706, 0xFF03), "-1 to 0"},  // display modes: the byte before
      {record("set_en_pwr", 8, 0x0038, 1), "70 to 70"},   // its unit variable
      {record("set_flowrate", 8, 0, 0), "-4 to -3"},      // the diameter it reads
      // Addresses before the image's start: no value the converter holds.
      {record("set_flowrate", -2, 0, 0), "-2 to 1"},
      {record("set_pulse_unit", -3, 0, 0), "-3 to 0"},
      {record("set_temp", -2, 0, 0), "-2 to -2"},
      {record("input", -2, 0x0100, 0), "-2 to -1"},
      {record("setflag", -3, 0x0302, 0), "-3 to -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.keyword());
    dialogs.clear();
    ctx.v_Str_EditMode = kModeDisplayOnly;
    ctx.v_Int_DispColumn = 5;
    ctx.v_Str_MsgText = "unit";
    EXPECT_EQ(f_Str_ListFunctions(ctx, c.record), std::string(13, '*'));
    EXPECT_EQ(ctx.v_Str_ValueText, std::string(13, '*'));
    EXPECT_EQ(ctx.v_Str_MsgText, "");
    EXPECT_TRUE(dialogs.shown().empty());

    // Opened, or Applied (the power editor reads its unit byte in every
    // mode): a box each time, nothing stays open, no byte changes.
    for (std::string_view mode : {kModeEdit, kModeConfirm}) {
      ctx.v_Str_EditMode = mode;
      EXPECT_EQ(f_Str_ListFunctions(ctx, c.record), "");
      EXPECT_EQ(ctx.v_Str_EditMode, kModeDisplayOnly);
    }
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].text,
              std::string("Item outside the working memory !\r\n\r\nIts bytes ") + c.bytes +
                  " lie outside the 64 bytes of memory the MDD file gives the converter.\r\n\r\n"
                  "The item cannot be edited.");
    EXPECT_EQ(dialogs.messages()[0].icon, dlg::Icon::Exclamation);
    EXPECT_TRUE(panel.shown().empty());
    EXPECT_EQ(image, before);
  }

  // A call that wrote before it met the end leaves no byte changed.
  EditorTable table = f_EditorTable();
  table[0].editor = &writesThenMeetsTheEnd;
  ctx.v_Str_EditMode = kModeConfirm;
  EXPECT_EQ(f_Str_ListFunctions(ctx, record("input", 8, 0x0100, 0), table), "");
  EXPECT_EQ(image, before);

  // The next item inside the image is edited as ever.
  dialogs.clear();
  ctx.v_Str_EditMode = kModeEdit;
  f_Str_ListFunctions(ctx, record("input", 8, 0x0119, 0));
  panel.setText(PanelControl::Text, "12.5");
  ctx.v_Str_EditMode = kModeConfirm;
  EXPECT_EQ(f_Str_ListFunctions(ctx, record("input", 8, 0x0119, 0)), "012.5");
  EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
  EXPECT_EQ(image.substr(8, 2), rt::bytes({0x00, 0x7D}));
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(EditorDispatch, AValueThatIsNoNumberShowsAsterisksAndATypedNumberReplacesIt) {
  // Floats of the converter holding no finite number, in a plain numeric
  // item (five digits, four decimals, signed) and in a coefficient group.
  model->minMax[0] = {100000.0f, 0.0f};
  struct Item {
    MenuRecord record;
    const char* shown;
    const char* typed;
    float stored;
  };
  const Item items[] = {
      {record("input", 8, 0x00A4, 0), "           *******", "+1.5", 1.5f},
      {record("set_coefs", 8, 0x08A8, 0), "0         ********", "+2.25", 2.25f},
  };
  for (const uint32_t bits : {0xFF800000u, 0x7F800000u, 0x7FC00000u, 0xFFFFFFFFu}) {
    float noNumber = 0;
    std::memcpy(&noNumber, &bits, 4);
    for (const Item& item : items) {
      SCOPED_TRACE(item.record.keyword() + " " + std::to_string(bits));
      setFloat(8, noNumber);
      ctx.v_Int_DispColumn = 0;
      ctx.v_Str_EditMode = kModeDisplayOnly;
      EXPECT_EQ(f_Str_ListFunctions(ctx, item.record), item.shown);

      ctx.v_Str_EditMode = kModeEdit;
      f_Str_ListFunctions(ctx, item.record);
      EXPECT_EQ(panel.text(PanelControl::Text).find_first_not_of('*'), std::string::npos);
      panel.setText(PanelControl::Text, item.typed);
      ctx.v_Bol_TextTyped = true;
      ctx.v_Str_EditMode = kModeConfirm;
      f_Str_ListFunctions(ctx, item.record);
      EXPECT_EQ(ctx.v_Str_EditMode, kModeConfirm);
      EXPECT_EQ(floatAt(8), item.stored);
    }
  }
  EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace teska
