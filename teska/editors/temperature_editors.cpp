// The temperature editor ("set_temp"): one image byte counting degrees
// Celsius (Par3 = 0) or tenths of a degree (Par3 other than 0), shown in
// Celsius or Fahrenheit as bit 6 of "ep_unit" says; and the min/max editor
// ("set_minmax"): a pair of percentage bytes at Par1 and Par1 + 1 of which
// the value arrows choose the one the numeric editor works on.
#include <cmath>

#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/number_text.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/editors/value_editors.h"

namespace teska {

namespace {

using PC = PanelControl;

constexpr int kFahrenheit = 0x40;  // bit of "ep_unit"

struct TempState {
  int unitByte = 0;
  double celsius = 0;
  double value = 0;  // in the shown scale
  rt::Bytes line;
};

// The limits of an entry in the shown scale: 0 to 250 °C, or 32 to 482 °F
// (0 to 25.0 °C, 32 to 77 °F in tenths), so that every accepted entry counts
// into the byte.
void setTempLimits(EditorContext& ctx, bool fahrenheit, bool tenths) {
  ctx.v_Dbl_MinValue = fahrenheit ? 32 : 0;
  ctx.v_Dbl_MaxValue = fahrenheit ? (tenths ? 77 : 482) : (tenths ? 25.0 : 250);
}

struct MinMaxState {
  int selection = 0;  // 0 the minimum, 1 the maximum
};

}  // namespace

std::string f_Str_SetTemp(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t,
                          uint16_t par3) {
  return trapErrors(caller, "Function f_Str_SetTemp", [&]() -> std::string {
    TempState& s = ctx.state<TempState>();
    const bool tenths = par3 != 0;
    const int16_t unitAddr = f_Int_EditorVarAddr(ctx, caller, "ep_unit");
    setTempLimits(ctx, (s.unitByte & kFahrenheit) != 0, tenths);

    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      s.unitByte = f_Int_ImageByte(ctx, unitAddr);
      s.celsius = f_Int_ImageByte(ctx, par1) / (tenths ? 10.0 : 1.0);
    }
    // The entry is read in the scale it was typed in, before the arrow of the
    // same press changes the scale. A refused entry leaves the value as it
    // was: on an arrow press the press is dropped, the text staying in the
    // box; a refused confirmation has put the mode back to "EDIT", so the
    // panel shows again below with the value it holds.
    double typed = 0;
    switch (f_TakeTypedValue(ctx, caller, tenths ? 0x411 : 0x410, s.value, typed)) {
      case TypedEntry::Refused:
        if (ctx.modeIs(kModeCheckText)) return {};
        ctx.v_Bol_TextTyped = false;
        break;
      case TypedEntry::Taken: {
        // As the byte holds it, in whole degrees or tenths: the value shown
        // in either scale is the one Apply writes.
        const double celsius = (s.unitByte & kFahrenheit) ? (typed - 32) / 1.8 : typed;
        s.celsius = tenths ? std::nearbyint(celsius * 10) / 10 : std::nearbyint(celsius);
        break;
      }
      case TypedEntry::None:
        break;
    }
    if (ctx.modeIs(kModeCheckText) &&
        (ctx.v_Str_UpDownKey == "Up1" || ctx.v_Str_UpDownKey == "Down1"))
      s.unitByte ^= kFahrenheit;

    const bool fahrenheit = (s.unitByte & kFahrenheit) != 0;
    s.value = fahrenheit ? s.celsius * 1.8 + 32 : s.celsius;
    const std::string unit = fahrenheit ? "\xB0"
                                          "F"
                                        : "\xB0"
                                          "C";
    setTempLimits(ctx, fahrenheit, tenths);
    const std::string text = tenths ? f_Str_FormatString(caller, s.value, 4, 1, 0, "0")
                                    : f_Str_FormatString(caller, s.value, 3, 0, 0, "0");
    ctx.v_Str_ValueText = text;
    ctx.v_Str_MsgText = unit;
    s.line = f_Str_TypedDisplayLine(ctx, unit, text);

    if (ctx.modeIs(kModeDisplayOnly)) return s.line;
    if (ctx.modeIs(kModeEdit)) {
      ctx.editPanel().setMaxLength(static_cast<int>(text.size()));
      s_ShowEditEnPwr(ctx, caller);
      ctx.editPanel().setText(PC::LabelUnitSx, unit);
      ctx.editPanel().setText(PC::Text, text);
      return {};
    }
    if (ctx.modeIs(kModeCheckText)) {
      ctx.editPanel().setText(PC::LabelUnitSx, unit);
      ctx.editPanel().setText(PC::Text, text);
      return text;
    }
    if (ctx.modeIs(kModeConfirm)) {
      // The count is checked before anything is written: a temperature the
      // byte cannot hold leaves unit byte and temperature as they were.
      const double count = std::nearbyint(tenths ? s.celsius * 10 : s.celsius);
      if (!(count >= 0 && count <= 255)) raiseRuntimeError(kErrOverflow);
      s_SetImageByte(ctx, unitAddr, s.unitByte);
      s_SetImageByte(ctx, par1, static_cast<int>(count));
      return s.line;
    }
    return {};
  });
}

std::string f_Str_SetMinMax(EditorContext& ctx, const std::string& caller, int16_t par1,
                            uint16_t par2, uint16_t) {
  return trapErrors(caller, "Function f_Str_SetMinMax", [&]() -> std::string {
    MinMaxState& s = ctx.state<MinMaxState>();
    if (ctx.modeIs(kModeCheckText)) {
      if (ctx.v_Str_UpDownKey == "Up1") s.selection = 1;
      if (ctx.v_Str_UpDownKey == "Down1") s.selection = 0;
    }
    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) s.selection = 0;
    if ((ctx.modeIs(kModeCheckText) || ctx.modeIs(kModeConfirm)) && ctx.v_Bol_TextTyped) {
      // The numeric editor checks the entry for the selected byte and, on a
      // confirmation, writes it.
      f_Str_InputVar(ctx, caller, static_cast<int16_t>(par1 + s.selection), par2,
                     s.selection == 0 ? 0x200 : 0);
      ctx.v_Bol_TextTyped = false;
    }

    ctx.v_Str_MsgText = "%";
    const std::string minText =
        f_Str_FormatString(caller, f_Int_ImageByte(ctx, par1), 3, 0, 0, "0");
    const std::string maxText =
        f_Str_FormatString(caller, f_Int_ImageByte(ctx, par1 + 1), 3, 0, 0, "0");
    ctx.v_Str_ValueText = minText + "/" + maxText;

    if (ctx.modeIs(kModeDisplayOnly)) return f_Str_TypedDisplayLine(ctx, "%", ctx.v_Str_ValueText);
    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeCheckText)) {
      if (ctx.modeIs(kModeEdit)) {
        ctx.editPanel().setMaxLength(static_cast<int>(ctx.v_Str_ValueText.size()));
        s_ShowEditEnPwr(ctx, caller);
      }
      ctx.editPanel().setText(PC::LabelUnitSx, s.selection == 0 ? "Min" : "Max");
      ctx.editPanel().setText(PC::Text, s.selection == 0 ? minText : maxText);
    }
    return {};
  });
}

}  // namespace teska
