// The scale editors of the converter's inputs, each a single float at Par1
// typed into the text box with its own check of the decimal point:
//
// - "set_iscale": a value of the current input's scale. Its unit byte
//   "auxin_um" holds the decimal code c in bits 0-1 (the value shows c + 1
//   decimals) and the unit choice u in bits 2-4: 0-6 one of the fixed units,
//   7 the custom unit of three capitals or digits in "auxin_msg". Up1/Down1
//   step through the fixed units, Up2 picks the custom one (asked for in an
//   input box at every arrow press while chosen), Down2 the first. The point
//   of I.Ss must stand where that of the master I.Fs ("auxin_end") does.
// - "set_ainscale": the start (Par2 0) or end (Par2 1) value of analog channel
//   1 (Par3 0) or 2, with the channel's unit text "ain_msg1"/"ain_msg2"
//   asked for at any arrow press. The point of a start value must stand
//   where that of the channel's end value does.
//
// The decimal code of a typed value is its point's distance from the end of
// the field: w - p, with p the point's position (a typed sign counts) and w
// 5 for the current input, 7 for the analog input. A value accepted on an
// arrow press waits in the editor's state: only "CONFIRM" writes the image,
// so that Cancel leaves it as it was. A refusal on "CONFIRM" keeps the panel
// open ("EDIT").
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/runtime/text.h"
#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/number_text.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/mdd/constant_tables.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

// A value typed and accepted, waiting for "CONFIRM".
struct PendingValue {
  bool set = false;
  float value = 0;
};

struct IScaleState {
  int16_t v_Int_AuxUnitIndex = 0;
  int16_t v_Int_AuxDecCode = 0;
  std::string v_Str_AuxValueText;
  std::string v_Str_AuxCustomUnit;
  std::string v_Str_AuxUnitInput;
  PendingValue pending;
};

struct AInScaleState {
  int16_t v_Int_AinDecimals = 0;
  std::string v_Str_AinValueText;
  std::string v_Str_AinUnit;
  std::string v_Str_AinUnitInput;
  PendingValue pending;
};

// The stored single as its shortest decimal text of at most seven significant
// digits, read back: the digits shown are those of that text.
double shownValue(float stored) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(stored));
  return std::strtod(text, nullptr);
}

void showR1(const EditorContext& ctx) {
  s_ShowExclamation(ctx, {"Decimal point missing or incorect value !", "", "Value not inserted."});
}

void showR2(const EditorContext& ctx) {
  s_ShowExclamation(ctx,
                    {"ATTENTION !", "", "The position of the decimal point for the function I.Ss",
                     "must be the same of the function I.Fs that is the master respect I.Ss", "",
                     "Value not inserted."});
}

// What the check of a typed value makes of the text box.
struct TypedValue {
  bool accepted = false;
  std::string text;  // the cleaned text
  int code = 0;      // its decimal code
  float value = 0;
};

// The typed text t, trimmed: signs, digits and one point kept, any other of
// its first eight characters a blank. Refused (box R1) without a point, with
// a second one, with a code outside 0..maxCode, or when it reads as no
// number; refused (box R2) when a master code (>= -1) is given and differs.
// A code above clampAbove counts as clampAbove.
TypedValue checkTyped(const EditorContext& ctx, std::string t, int w, int maxCode, int clampAbove,
                      int masterCode) {
  TypedValue out;
  bool point = false;
  for (size_t i = 0; i < t.size() && i < 8; ++i) {
    char& ch = t[i];
    if (ch == '.') {
      if (point) {
        showR1(ctx);
        return out;
      }
      point = true;
    } else if (ch != '+' && ch != '-' && (ch < '0' || ch > '9')) {
      ch = ' ';
    }
  }
  const size_t p = t.find('.');
  if (p == std::string::npos) {
    showR1(ctx);
    return out;
  }
  const int k = w - static_cast<int>(p + 1);
  std::string digits;
  for (char ch : t)
    if (ch != ' ') digits += ch;
  double value = 0;
  try {
    value = rt::numberValue(digits);
  } catch (const rt::Error&) {
    showR1(ctx);
    return out;
  }
  if (k < 0 || k > maxCode) {
    showR1(ctx);
    return out;
  }
  if (masterCode >= -1 && k != masterCode) {
    showR2(ctx);
    return out;
  }
  out.accepted = true;
  out.text = t;
  out.code = std::min(k, clampAbove);
  out.value = static_cast<float>(value);
  return out;
}

// How a value shows in the tree and the panel: its field's width (sign
// included) and the decimals it shows with once the typed value is written,
// from the value and its decimal code.
struct ValueField {
  int width = 0;
  std::function<int(float value, int code)> decimals;
};

// The value text of a stored single in its field; asterisks for a value the
// field cannot show.
std::string valueText(const std::string& caller, float stored, int width, int decimals) {
  return f_Str_FieldText(caller, shownValue(stored), width, decimals, 1);
}

// Takes a typed value on "CHECKTEXT" and "CONFIRM"; false when it is refused
// (on "CONFIRM" the mode is then "EDIT" again). A value its field would show
// only in part (integer digits that do not fit) is refused with a box.
bool takeTyped(EditorContext& ctx, int w, int maxCode, int clampAbove, int masterCode,
               const ValueField& field, int16_t& code, std::string& valueText,
               PendingValue& pending) {
  if (!ctx.v_Bol_TextTyped) return true;
  EditPanel& panel = ctx.editPanel();
  TypedValue typed =
      checkTyped(ctx, rt::trim(panel.text(PanelControl::Text)), w, maxCode, clampAbove, masterCode);
  if (typed.accepted && !f_Bol_FitsField(shownValue(typed.value), field.width,
                                         field.decimals(typed.value, typed.code), 1)) {
    s_ShowOutOfRange(ctx);
    typed.accepted = false;
  }
  if (!typed.accepted) {
    if (ctx.modeIs(kModeConfirm)) ctx.v_Str_EditMode = kModeEdit;
    return false;
  }
  pending = {true, typed.value};
  code = static_cast<int16_t>(typed.code);
  valueText = typed.text;
  if (ctx.modeIs(kModeCheckText)) panel.setText(PanelControl::Text, typed.text);
  ctx.v_Bol_TextTyped = false;
  return true;
}

// The unit input box. With an answer (filtered, lower-case letters kept with
// lowerCase) input and unit take it and LabelUnitSx shows it; false when the
// user gives none.
bool askUnit(EditorContext& ctx, const std::string& limit, bool lowerCase, std::string& input,
             std::string& unit) {
  const std::string answer = f_Str_FilterUnit(
      f_Str_AskUnit(ctx, {"Insert the custom measure unit: ", "", limit, "", f_Str_BoxTitle()}, {}),
      lowerCase);
  if (answer.empty()) return false;
  input = answer;
  unit = answer;
  ctx.editPanel().setText(PanelControl::LabelUnitSx, answer);
  return true;
}

}  // namespace

std::string f_Str_SetIScale(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t,
                            uint16_t) {
  return trapErrors(caller, "Function f_Str_SetIScale", [&]() -> std::string {
    IScaleState& st = ctx.state<IScaleState>();
    int16_t& u = st.v_Int_AuxUnitIndex;
    if (ctx.modeIs(kModeCheckText)) s_StepFixedOrCustom(ctx.v_Str_UpDownKey, u);

    const int umAddr = f_Int_EditorVarAddr(ctx, caller, "auxin_um");
    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      const int msgAddr = f_Int_EditorVarAddr(ctx, caller, "auxin_msg");
      const int um = f_Int_ImageByte(ctx, umAddr);
      u = static_cast<int16_t>((um >> 2) & 7);
      st.v_Int_AuxDecCode = static_cast<int16_t>(um & 3);
      st.v_Str_AuxCustomUnit = f_Str_ImageBytes(ctx, msgAddr, 3);
      st.pending = {};
      const std::string unit = u == kCustomChoice
                                   ? st.v_Str_AuxCustomUnit
                                   : std::string(v_Str_AuxUnit[static_cast<size_t>(u)]);
      const std::string text =
          valueText(caller, f_Sng_ImageFloat(ctx, par1), 7, st.v_Int_AuxDecCode + 1);
      if (ctx.modeIs(kModeDisplayOnly)) return f_Str_TypedDisplayLine(ctx, "", unit + " " + text);
      st.v_Str_AuxValueText = text;
      EditPanel& panel = ctx.editPanel();
      panel.setMaxLength(7);
      s_ShowEditSetIScale(ctx, caller);
      panel.setText(PanelControl::LabelUnitSx, unit);
      panel.setText(PanelControl::Text, text);
      return {};
    }
    if (!ctx.modeIs(kModeCheckText) && !ctx.modeIs(kModeConfirm)) return {};

    if (ctx.modeIs(kModeCheckText)) {
      EditPanel& panel = ctx.editPanel();
      if (u != kCustomChoice) {
        panel.setText(PanelControl::LabelUnitSx,
                      std::string(v_Str_AuxUnit[static_cast<size_t>(u)]));
      } else {
        panel.setText(PanelControl::LabelUnitSx, st.v_Str_AuxCustomUnit);
        if (!askUnit(ctx, "max 3 capital chars", false, st.v_Str_AuxUnitInput,
                     st.v_Str_AuxCustomUnit))
          return {};
      }
    }

    // I.Ss takes the decimal code of its master I.Fs.
    int master = -2;
    if (ctx.v_Str_EditFuncName == "I.Ss")
      master = f_Int_AutoDecimals(
                   caller, f_Sng_ImageFloat(ctx, f_Int_EditorVarAddr(ctx, caller, "auxin_end"))) -
               1;
    // The value shows with its code + 1 decimals.
    const ValueField field{7, [](float, int code) { return code + 1; }};
    if (!takeTyped(ctx, 5, 4, 3, master, field, st.v_Int_AuxDecCode, st.v_Str_AuxValueText,
                   st.pending))
      return {};

    if (ctx.modeIs(kModeConfirm)) {
      if (u == kCustomChoice)
        s_SetImageBytes(ctx, f_Int_EditorVarAddr(ctx, caller, "auxin_msg"),
                        leftChars(st.v_Str_AuxCustomUnit + "   ", 3));
      s_SetImageByte(ctx, umAddr,
                     (f_Int_ImageByte(ctx, umAddr) & 0xE0) | (4 * u) | (st.v_Int_AuxDecCode & 3));
      if (st.pending.set) s_SetImageFloat(ctx, par1, st.pending.value);
      st.pending = {};
    }
    return {};
  });
}

std::string f_Str_SetAInScale(EditorContext& ctx, const std::string& caller, int16_t par1,
                              uint16_t par2, uint16_t par3) {
  return trapErrors(caller, "Function f_Str_SetAInScale", [&]() -> std::string {
    AInScaleState& st = ctx.state<AInScaleState>();
    // Channel 2 for any Par3 but 0, as the unit text is chosen.
    const int channel = par3 == 0 ? 0 : 1;
    const int msgAddr = f_Int_EditorVarAddr(ctx, caller, channel == 0 ? "ain_msg1" : "ain_msg2");

    // The value that sets how many decimals the item shows: the channel's
    // start value for a start item, its end value for an end item.
    const int refAddr =
        par2 <= 1
            ? f_Int_EditorVarField(ctx, caller, par2 == 0 ? "ain_start" : "ain_end", 4 * channel)
            : -1;
    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      st.v_Str_AinUnit = f_Str_ImageBytes(ctx, msgAddr, 3);
      if (refAddr >= 0)
        st.v_Int_AinDecimals =
            f_Int_AutoDecimals(caller, std::fabs(f_Sng_ImageFloat(ctx, refAddr)));
      st.pending = {};
      const std::string text =
          valueText(caller, f_Sng_ImageFloat(ctx, par1), 8, st.v_Int_AinDecimals + 1);
      if (ctx.modeIs(kModeDisplayOnly)) return f_Str_TypedDisplayLine(ctx, st.v_Str_AinUnit, text);
      st.v_Str_AinValueText = text;
      EditPanel& panel = ctx.editPanel();
      panel.setMaxLength(8);
      s_ShowEditSetAInScale(ctx, caller);
      panel.setText(PanelControl::LabelUnitSx, st.v_Str_AinUnit);
      panel.setText(PanelControl::Text, text);
      return {};
    }
    if (!ctx.modeIs(kModeCheckText) && !ctx.modeIs(kModeConfirm)) return {};

    if (ctx.modeIs(kModeCheckText)) {
      ctx.editPanel().setText(PanelControl::LabelUnitSx, st.v_Str_AinUnit);
      if (!askUnit(ctx, "max 3 chars", true, st.v_Str_AinUnitInput, st.v_Str_AinUnit)) return {};
    }

    // A start value takes the decimal code of its channel's end value.
    int master = -2;
    if (par2 == 0)
      master = f_Int_AutoDecimals(
          caller, std::fabs(f_Sng_ImageFloat(
                      ctx, f_Int_EditorVarField(ctx, caller, "ain_end", 4 * channel))));
    // Once written the value shows with the decimals of its reference value,
    // which is the value itself when the item is that variable.
    const ValueField field{8, [&](float value, int code) {
                             if (refAddr < 0) return code + 1;
                             const float ref =
                                 refAddr == par1 ? value : f_Sng_ImageFloat(ctx, refAddr);
                             return f_Int_AutoDecimals(caller, std::fabs(ref)) + 1;
                           }};
    if (!takeTyped(ctx, 7, 4, 4, master, field, st.v_Int_AinDecimals, st.v_Str_AinValueText,
                   st.pending))
      return {};

    if (ctx.modeIs(kModeConfirm)) {
      s_SetImageBytes(ctx, msgAddr, leftChars(st.v_Str_AinUnit + "   ", 3));
      if (st.pending.set) s_SetImageFloat(ctx, par1, st.pending.value);
      st.pending = {};
    }
    return {};
  });
}

}  // namespace teska
