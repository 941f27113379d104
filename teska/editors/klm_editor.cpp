// The KLM coefficient editor ("set_kls"): six single floats from Par1, each
// shown as an 8-character text (sign, two integer digits, point, four
// decimals) labelled with the item's direction sign, "+" when Par3 is 0 or
// less, "-" above. The menu shows the first; the panel steps through the six
// with Up1/Down1 (wrapping) and keeps a typed text for the coefficient shown
// before each arrow, so that one confirmation takes several.
//
// A coefficient the 8-character text cannot show (123.4, which would read
// "+23.4000") shows its asterisks. Only the coefficients the user typed are
// written, so that such a text never replaces the stored value. A typed text
// refused on "CONFIRM" keeps the panel open.
#include <array>
#include <string>

#include "platform/runtime/text.h"
#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/klm_file.h"
#include "teska/editors/number_text.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"

namespace teska {

namespace {

struct KlsState {
  KlsTexts v_Str_KlsText;
  std::array<bool, kKlsCount> typed{};  // the text was typed in this edit
  int16_t v_Int_KlsIndex = 0;
  int16_t v_Int_KlsPrevIndex = 0;
  std::string v_Str_KlsLine;
};

std::string label(const std::string& sign, int index) {
  return sign + "[" + std::to_string(index) + "]";
}

}  // namespace

std::string f_Str_SetKls(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t,
                         uint16_t par3, bool) {
  return trapErrors(caller, "Function f_Str_SetKls", [&]() -> std::string {
    KlsState& st = ctx.state<KlsState>();
    int16_t& index = st.v_Int_KlsIndex;
    if (ctx.modeIs(kModeCheckText)) {
      st.v_Int_KlsPrevIndex = index;
      if (ctx.v_Str_UpDownKey == "Up1") index = static_cast<int16_t>((index + 1) % kKlsCount);
      if (ctx.v_Str_UpDownKey == "Down1")
        index = static_cast<int16_t>((index + kKlsCount - 1) % kKlsCount);
    }
    const std::string sign = static_cast<int16_t>(par3) > 0 ? "-" : "+";

    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      for (int k = 0; k < kKlsCount; ++k)
        st.v_Str_KlsText[static_cast<size_t>(k)] =
            f_Str_FieldText(caller, f_Sng_ImageFloat(ctx, par1 + 4 * k), 8, 4, 1);
      st.typed.fill(false);
    }

    if (ctx.modeIs(kModeDisplayOnly)) {
      const std::string line = label(sign, 0) + " " + st.v_Str_KlsText[0];
      st.v_Str_KlsLine = f_Str_TypedDisplayLine(ctx, "", line);
      return st.v_Str_KlsLine;
    }
    if (ctx.modeIs(kModeEdit)) {
      index = 0;
      EditPanel& panel = ctx.editPanel();
      panel.setMaxLength(8);
      s_ShowEditSetKls(ctx, caller);
      panel.setText(PanelControl::LabelUnitSx, label(sign, 0));
      panel.setText(PanelControl::Text, st.v_Str_KlsText[0]);
      return {};
    }
    if (!ctx.modeIs(kModeCheckText) && !ctx.modeIs(kModeConfirm)) return {};
    if (index < 0 || index >= kKlsCount || st.v_Int_KlsPrevIndex < 0 ||
        st.v_Int_KlsPrevIndex >= kKlsCount)
      raiseRuntimeError(kErrSubscript);

    EditPanel& panel = ctx.editPanel();
    bool refused = false;
    if (ctx.v_Bol_TextTyped) {
      const std::string r =
          f_Str_CheckTxtValue(caller, rt::trim(panel.text(PanelControl::Text)), 1, 8, 4,
                              ctx.v_Dbl_MaxValue, ctx.v_Dbl_MinValue, -1, 0);
      ctx.v_Bol_TextTyped = false;
      refused = r.empty();
      if (!refused) {
        const auto slot =
            static_cast<size_t>(ctx.modeIs(kModeCheckText) ? st.v_Int_KlsPrevIndex : index);
        st.v_Str_KlsText[slot] = r;
        st.typed[slot] = true;
      }
    }
    panel.setText(PanelControl::LabelUnitSx, label(sign, index));
    panel.setText(PanelControl::Text, st.v_Str_KlsText[static_cast<size_t>(index)]);

    if (ctx.modeIs(kModeConfirm)) {
      if (refused) {
        ctx.v_Str_EditMode = kModeEdit;
        return {};
      }
      for (int k = 0; k < kKlsCount; ++k)
        if (st.typed[static_cast<size_t>(k)])
          s_SetImageFloat(
              ctx, par1 + 4 * k,
              static_cast<float>(f_Dbl_TextValue(st.v_Str_KlsText[static_cast<size_t>(k)])));
      st.typed.fill(false);
      index = 0;
    }
    return {};
  });
}

}  // namespace teska
