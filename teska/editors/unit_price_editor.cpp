// The unit price editor ("set_val_unit"): the price of one unit of the
// measured quantity, a single float at Par1, and its currency: one of the
// seven MDD currency texts or a custom one of three characters ("uvmsg"),
// chosen by bits 2-4 of "uv_mode" (7: custom). The unit the price refers to
// is shown, not changed: the energy unit of "ep_unit" on the QX 732 and
// QX 742, the unit of "vol_m_unit" on the others.
//
// The arrows Up1/Down1 step through the seven currencies (no wrap), Up2 picks
// the custom currency and asks for it in an input box at every arrow press,
// Down2 goes back to the first. A typed price needs a decimal point. The
// working price and currency live in the editor's state until "CONFIRM"
// writes them; a price refused then keeps the panel open ("EDIT").
#include <string>

#include "platform/runtime/text.h"
#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/number_text.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/editors/unit_byte.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

struct PriceState {
  float v_Sng_UnitPrice = 0;
  std::string v_Str_PriceText;
  int16_t v_Int_CurrencyIndex = 0;
  std::string v_Str_CustomCurrency;
  std::string v_Str_CurrencyInput;
};

std::string currencyText(const EditorContext& ctx, const PriceState& st) {
  const int c = st.v_Int_CurrencyIndex;
  if (c == kCustomChoice) return st.v_Str_CustomCurrency;
  if (c < 0 || c >= kMaxCurrencies) raiseRuntimeError(kErrSubscript);
  return ctx.mdd().valuMsg[static_cast<size_t>(c)];
}

// The symbol of the unit the price refers to; asterisks for a unit its
// table lacks.
std::string basisSymbol(EditorContext& ctx, const std::string& caller) {
  const std::string& model = ctx.identity->Model;
  if (model == "QX 732" || model == "QX 742") {
    const int i = (f_Int_ImageByte(ctx, f_Int_EditorVarAddr(ctx, caller, "ep_unit")) & 0x38) / 8;
    const UnitFamily& energy = ctx.mdd().units[kEnergy];
    return i < energy.count ? energy.symbols[static_cast<size_t>(i)] : kNoUnitSymbol;
  }
  s_GetUvals(ctx, caller, f_Int_ImageByte(ctx, f_Int_EditorVarAddr(ctx, caller, "vol_m_unit")));
  return ctx.uvals.inTable ? ctx.uvals.symbol : kNoUnitSymbol;
}

// The price shows in seven characters with the decimals that show it in six
// digits; a price the field cannot show (a sign, or more integer digits than
// fit) as asterisks.
int priceDecimals(const std::string& caller, float price) {
  return f_Int_AutoDecimals(caller, price) + 1;
}

// The first three characters of the basis symbol, right-aligned in three.
std::string basisLabel(const std::string& symbol) {
  const std::string label = leftChars(symbol, 3);
  return blanks(3 - static_cast<int>(label.size())) + label;
}

}  // namespace

std::string f_Str_SetValuta(EditorContext& ctx, const std::string& caller, int16_t par1,
                            uint16_t par2, uint16_t) {
  return trapErrors(caller, "Function f_Str_SetValuta", [&]() -> std::string {
    PriceState& st = ctx.state<PriceState>();
    int16_t& c = st.v_Int_CurrencyIndex;
    if (ctx.modeIs(kModeCheckText)) s_StepFixedOrCustom(ctx.v_Str_UpDownKey, c);
    const std::string separator = par2 == 0 ? " + " : " - ";

    std::string symbol;
    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      st.v_Sng_UnitPrice = f_Sng_ImageFloat(ctx, par1);
      const int uvMode = f_Int_EditorVarAddr(ctx, caller, "uv_mode");
      c = static_cast<int16_t>((f_Int_ImageByte(ctx, uvMode) & 0x1C) / 4);
      symbol = basisSymbol(ctx, caller);
      st.v_Str_CustomCurrency = f_Str_ImageBytes(ctx, f_Int_EditorVarAddr(ctx, caller, "uvmsg"), 3);
      st.v_Str_PriceText =
          f_Str_FieldText(caller, st.v_Sng_UnitPrice, 7, priceDecimals(caller, st.v_Sng_UnitPrice));
    }

    if (ctx.modeIs(kModeDisplayOnly))
      return currencyText(ctx, st) + "/" + basisLabel(symbol) + separator + " " +
             st.v_Str_PriceText;
    if (ctx.modeIs(kModeEdit)) {
      s_ShowEditValuta(ctx, caller);
      EditPanel& panel = ctx.editPanel();
      const std::string currency = currencyText(ctx, st);
      panel.setText(PanelControl::LabelNameFunc, currency + "/" + basisLabel(symbol) + separator);
      panel.setText(PanelControl::LabelUnitSx, currency);
      panel.setText(PanelControl::LabelUnitDx, symbol);
      panel.setMaxLength(7);
      panel.setText(PanelControl::Text, st.v_Str_PriceText);
      return {};
    }
    if (!ctx.modeIs(kModeCheckText) && !ctx.modeIs(kModeConfirm)) return {};

    EditPanel& panel = ctx.editPanel();
    if (ctx.modeIs(kModeCheckText)) {
      if (c != kCustomChoice) {
        panel.setText(PanelControl::LabelUnitSx, currencyText(ctx, st));
      } else {
        panel.setText(PanelControl::LabelUnitSx, st.v_Str_CustomCurrency);
        const std::string answer = f_Str_FilterUnit(
            f_Str_AskUnit(ctx,
                          {"Inserire l'unit\xE0 di valuta personalizzata: ", "", "max 3 caratteri",
                           "", "Sono consentiti solo caratteri maiuscoli"},
                          f_Str_BoxTitle()),
            false);
        if (answer.empty()) return {};
        st.v_Str_CurrencyInput = answer;
        st.v_Str_CustomCurrency = answer;
        panel.setText(PanelControl::LabelUnitSx, answer);
      }
    }

    if (ctx.v_Bol_TextTyped) {
      const std::string typed = rt::trim(panel.text(PanelControl::Text));
      // The price has no sign.
      if (f_Bol_RefuseNegative(typed)) {
        if (ctx.modeIs(kModeConfirm)) ctx.v_Str_EditMode = kModeEdit;
        return {};
      }
      const std::string t = f_Str_ClearChars(caller, typed);
      if (t.find('.') == std::string::npos) {
        // The refused text stays in the box, still to be taken: Apply refuses
        // it again rather than write the previous price under it.
        s_ShowExclamation(ctx, {"Decimal point missing !", "", "Value  not inserted."});
        if (ctx.modeIs(kModeConfirm)) ctx.v_Str_EditMode = kModeEdit;
        return {};
      }
      const auto price = static_cast<float>(f_Dbl_TextValue(t));
      if (!f_Bol_FitsField(price, 7, priceDecimals(caller, price))) {
        // A price the field cannot show is not written as the digits that fit.
        s_ShowOutOfRange(ctx);
        if (ctx.modeIs(kModeConfirm)) ctx.v_Str_EditMode = kModeEdit;
        return {};
      }
      ctx.v_Bol_TextTyped = false;
      st.v_Sng_UnitPrice = price;
      panel.setText(PanelControl::Text, t);
    }

    if (ctx.modeIs(kModeConfirm)) {
      if (c == kCustomChoice)
        s_SetImageBytes(ctx, f_Int_EditorVarAddr(ctx, caller, "uvmsg"),
                        leftChars(st.v_Str_CustomCurrency + "   ", 3));
      s_SetImageFloat(ctx, par1, st.v_Sng_UnitPrice);
      const int uvMode = f_Int_EditorVarAddr(ctx, caller, "uv_mode");
      s_SetImageByte(ctx, uvMode, (f_Int_ImageByte(ctx, uvMode) & 0xE3) | (c * 4));
    }
    return {};
  });
}

}  // namespace teska
