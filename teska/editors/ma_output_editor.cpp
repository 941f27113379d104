// The mA output editor ("set_mAout"): four bits of one image byte say which
// quantity a current output follows (bits 0-1), whether its range starts at
// 0 or 4 mA (bit 2) and ends at 20 or 22 mA (bit 3). Par2 above 0 picks the
// high nibble of the byte, else the low one. The three value arrows change
// the three fields; nothing is typed.
#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/mdd/model_lookups.h"

namespace teska {

namespace {

using PC = PanelControl;

struct MAOutState {
  int config = 0;  // the four bits being edited
};

// The texts of a configuration: the function (the last four characters of
// its message) and the range, "0÷20", "4÷20", "0÷22" or "4÷22".
struct MAOutTexts {
  std::string function;
  std::string start;  // "0" or "4"
  std::string end;    // "20" or "22"
  std::string range() const { return start + "\xF7" + end; }
};

MAOutTexts textsOf(const EditorContext& ctx, const std::string& caller, int config) {
  const auto n = static_cast<int16_t>(ctx.mdd().msgBaseMAOut + (config & 3));
  const rt::Bytes message = ctx.layout350() ? f_Str_GetMsg350(caller, n, -1, ctx.mdd())
                                            : f_Str_GetMsg(caller, n, ctx.mdd());
  MAOutTexts t;
  t.function = message.size() > 4 ? message.substr(message.size() - 4) : message;
  t.start = (config & 4) ? "4" : "0";
  t.end = (config & 8) ? "22" : "20";
  return t;
}

void showLabels(EditorContext& ctx, const MAOutTexts& t) {
  EditPanel& panel = ctx.editPanel();
  panel.setText(PC::LabelValue1, t.function);
  panel.setText(PC::LabelValue2, t.start);
  panel.setText(PC::LabelValue3, t.end);
}

}  // namespace

std::string f_Str_SetmAOut(EditorContext& ctx, const std::string& caller, int16_t par1,
                           uint16_t par2, uint16_t) {
  return trapErrors(caller, "Function f_Str_SetmAOut", [&]() -> std::string {
    MAOutState& s = ctx.state<MAOutState>();
    const bool highNibble = static_cast<int16_t>(par2) > 0;

    if (ctx.modeIs(kModeCheckText)) {
      const std::string& key = ctx.v_Str_UpDownKey;
      if (key == "Up4") s.config = (s.config & ~3) | ((s.config + 1) & 3);
      if (key == "Down4") s.config = (s.config & ~3) | ((s.config + 3) & 3);
      if (key == "Up5" || key == "Down5") s.config ^= 4;
      if (key == "Up6" || key == "Down6") s.config ^= 8;
    }
    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      const int byte = f_Int_ImageByte(ctx, par1);
      s.config = highNibble ? byte >> 4 : byte;
    }
    const MAOutTexts t = textsOf(ctx, caller, s.config);
    ctx.v_Str_ValueText = t.function + " " + t.range();

    if (ctx.modeIs(kModeDisplayOnly)) return f_Str_TypedDisplayLine(ctx, t.range(), t.function);
    if (ctx.modeIs(kModeEdit)) {
      s_ShowEditmAOut(ctx, caller);
      showLabels(ctx, t);
      return {};
    }
    if (ctx.modeIs(kModeCheckText)) {
      showLabels(ctx, t);
      return {};
    }
    if (ctx.modeIs(kModeConfirm)) {
      const int byte = f_Int_ImageByte(ctx, par1);
      const int nibble = s.config & 0x0F;
      s_SetImageByte(ctx, par1,
                     highNibble ? (byte & 0x0F) | (nibble << 4) : (byte & 0xF0) | nibble);
      return t.function + " " + t.range();
    }
    return {};
  });
}

}  // namespace teska
