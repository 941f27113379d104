/*
 * Edits one of three single floats stored four bytes apart from Par1, keeping the index of the
 * coefficient shown in per-context state that the arrows step and that EDIT or DISPLAYONLY reset
 * to 0. Each call reads the float, derives its decimals and from them the format word, and writes
 * typed text through the numeric editor. On CONFIRM it restores the held bytes when the written
 * value cannot show in eight characters. It then formats the value and, by mode, returns a display
 * line, fills the panel, or returns the text.
 */
#include "teska/editors/coefficient_editor.h"

#include <algorithm>
#include <cmath>

#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/number_text.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/editors/value_editors.h"

namespace teska {

namespace {

// The arrows wrap the index within 0..2.
constexpr int kCoefCount = 3;

// The coefficient the panel shows (v_Int_CoefIndex).
struct CoefState {
  // Lives in the context between calls, so the arrows move on from the coefficient last shown.
  int16_t index = 0;
};

}  // namespace

int16_t f_Int_CoefDecimals(double v) {
  const double magnitude = std::fabs(v);
  // The logarithm has no meaning for zero, NaN or infinity, so these take the most decimals.
  if (!std::isfinite(magnitude) || magnitude == 0) return 4;
  // Example: 12.5 gives log10 about 1.097, floor 1, so 3 decimals; 9.99999 gives 0.9999996 +
  // 0.000005 = 1.0000046, floor 1, also 3; 0.001 gives 4 - (-3) = 7, clamped to 4.
  const double d = 4 - std::floor(std::log(magnitude) / std::log(10.0) + 0.000005);
  return static_cast<int16_t>(std::clamp(d, 0.0, 4.0));
}

std::string f_Str_SetCoefs(EditorContext& ctx, const std::string& caller, int16_t par1,
                           uint16_t par2, uint16_t par3) {
  return trapErrors(caller, "Function f_Str_SetCoefs", [&]() -> std::string {
    int16_t& index = ctx.state<CoefState>().index;
    if (ctx.modeIs(kModeCheckText)) {
      if (ctx.v_Str_UpDownKey == "Up1") index = static_cast<int16_t>((index + 1) % kCoefCount);
      // Adding kCoefCount - 1 instead of subtracting 1 keeps the operand of % non-negative, so 0
      // goes to 2.
      if (ctx.v_Str_UpDownKey == "Down1")
        index = static_cast<int16_t>((index + kCoefCount - 1) % kCoefCount);
    }
    // Opening the panel or building the menu line always starts at the first coefficient.
    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) index = 0;

    // Example: Par1 100 and index 2 address the float at 108.
    const int address = par1 + 4 * index;
    const double v = f_Sng_ImageFloat(ctx, address);
    const int16_t d = f_Int_CoefDecimals(v);
    // The numeric editor gets Par2 with the decimals ORed in.
    const auto format = static_cast<uint16_t>(par2 | d);

    if ((ctx.modeIs(kModeConfirm) || ctx.modeIs(kModeCheckText)) && ctx.v_Bol_TextTyped) {
      // The stored four bytes are kept so that a refused confirmation can put them back.
      const rt::Bytes held = f_Str_ImageBytes(ctx, address, 4);
      f_Str_InputVarOwnField(ctx, caller, static_cast<int16_t>(address), format, par3);
      // Cleared so that a later call without new typing does not write again.
      ctx.v_Bol_TextTyped = false;
      // A value its 8-character text cannot show (the limits may allow more
      // digits than the text has) is refused as the numeric editor refuses:
      // the stored value stays and the panel shows it again.
      const double written = f_Sng_ImageFloat(ctx, address);
      // Only a confirmation is checked; a value written during CHECKTEXT stays as written.
      if (ctx.modeIs(kModeConfirm) &&
          !f_Bol_FitsField(written, 8, f_Int_CoefDecimals(written), 1)) {
        s_SetImageBytes(ctx, address, held);
        s_ShowOutOfRange(ctx);
        // Back to EDIT keeps the panel open, as a refused confirmation must.
        ctx.v_Str_EditMode = kModeEdit;
      }
    }

    ctx.v_Str_ValueText = f_Str_FieldText(caller, v, 8, d, 1);
    // The index digit labels the value: it heads the display line and fills LabelUnitSx.
    const std::string digit = std::to_string(index);
    if (ctx.modeIs(kModeDisplayOnly))
      return f_Str_TypedDisplayLine(ctx, digit, ctx.v_Str_ValueText);
    if (ctx.modeIs(kModeEdit)) {
      EditPanel& panel = ctx.editPanel();
      // Text may hold no more characters than the formatted value has.
      panel.setMaxLength(static_cast<int>(ctx.v_Str_ValueText.size()));
      s_ShowEditEnPwr(ctx, caller);
      panel.setText(PanelControl::LabelUnitSx, digit);
      panel.setText(PanelControl::Text, ctx.v_Str_ValueText);
      return {};
    }
    if (ctx.modeIs(kModeCheckText)) {
      EditPanel& panel = ctx.editPanel();
      panel.setText(PanelControl::LabelUnitSx, digit);
      panel.setText(PanelControl::Text, ctx.v_Str_ValueText);
      return ctx.v_Str_ValueText;
    }
    // Any other mode, CONFIRM included, answers an empty string.
    return {};
  });
}

}  // namespace teska
