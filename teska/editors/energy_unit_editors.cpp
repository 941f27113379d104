// The energy-unit editor ("set_nrg_unit") and the totalizer-unit editor
// ("set_tot_unit"): each sets a unit, chosen with arrows in a unit byte of
// the image, and the resolution in which the totalizer counts, chosen from
// four texts and kept in two bits of the display-mode word "disp_mode".
//
// Energy: the unit is bits 3-5 of "ep_unit" (an index into the NRGU table),
// the resolution bits 5-6 of the first "disp_mode" byte. Totalizer: the unit
// is bits 2-5 (index) and 6-7 (table) of "vol_m_unit", the resolution bits
// 0-1 of the second "disp_mode" byte. All other bits stay as stored.
//
// The working unit byte lives in the context's unit values, which the
// pulse-value editor shares; "EDIT" and "DISPLAYONLY" reload it from the
// image, the arrows move it, "CONFIRM" writes it with the resolution chosen.
#include <algorithm>
#include <array>
#include <string>

#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/editors/unit_byte.h"

namespace teska {

namespace {

constexpr std::array<const char*, 4> kResolutions = {"00001", "001.0", "01.00", "1.000"};

struct UnitEditorKind {
  const char* place;
  const char* unitVar;
  int step;       // one unit in the byte
  int keepMask;   // bits kept when the index is cleared
  int shift;      // the index's lowest bit
  int indexBits;  // the index's mask before shifting
  int modeByte;   // the "disp_mode" byte holding the resolution (0 or 1)
  int resShift;   // the resolution's lowest bit in that byte
  bool tables;    // Up2/Down2 choose the unit table (bits 6-7)
  void (*layout)(EditorContext&, const std::string&);
};

constexpr UnitEditorKind kEnergyEditor{
    "Function f_Str_SetNrgUnit", "ep_unit", 8, 0xC7, 3, 0x38, 0, 5, false,
    s_ShowEditEnergyTotUnitDec};
constexpr UnitEditorKind kTotalizerEditor{
    "Function f_Str_SetTotUnits", "vol_m_unit", 4, 0xC3, 2, 0x3C, 1, 0, true, s_ShowEditTotUnitDec};

// The list position of a resolution, 0 for anything that is none.
int resolutionCode(int k) {
  return k >= 0 && k < static_cast<int>(kResolutions.size()) ? k : 0;
}

std::string unitEditor(const UnitEditorKind& kind, EditorContext& ctx, const std::string& caller) {
  return trapErrors(caller, kind.place, [&]() -> std::string {
    int byte = ctx.v_Int_UnitByte;
    if (ctx.modeIs(kModeCheckText)) {
      const std::string& key = ctx.v_Str_UpDownKey;
      byte = f_Int_UnitFieldArrow(key, byte, ctx.v_Int_UnitIndex, ctx.v_Int_UnitMaxIndex, kind.step,
                                  kind.keepMask);
      if (kind.tables) byte = f_Int_UnitTableArrow(ctx.mdd(), key, byte, 0xC3);
      byte &= 0xFF;
    }

    const int modeAddr = f_Int_EditorVarField(ctx, caller, "disp_mode", kind.modeByte);
    const int resMask = 3 << kind.resShift;
    int r = 0;
    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      byte = f_Int_ImageByte(ctx, f_Int_EditorVarAddr(ctx, caller, kind.unitVar));
      r = (f_Int_ImageByte(ctx, modeAddr) & resMask) >> kind.resShift;
    } else if (ctx.modeIs(kModeCheckText)) {
      r = resolutionCode(ctx.editPanel().listIndex());
    }
    ctx.v_Int_UnitByte = static_cast<int16_t>(byte);

    const UnitFamily& table =
        kind.tables ? f_UnitTable(ctx.mdd(), byte & 0xC0) : ctx.mdd().units[kEnergy];
    const int i = (byte & kind.indexBits) >> kind.shift;
    // A unit the table lacks (an index past its units, or a table without
    // units) shows asterisks, not a symbol of another unit or none; the
    // arrows count it as the last unit. An empty table keeps the index at 0.
    const rt::Bytes symbol =
        i < table.count ? table.symbols[static_cast<size_t>(i)] : rt::Bytes(kNoUnitSymbol);
    const int m = std::max(table.count - 1, 0);
    ctx.v_Int_UnitMaxIndex = static_cast<int16_t>(m);
    ctx.v_Int_UnitIndex = static_cast<int16_t>(std::min(i, m));

    ctx.v_Str_UnitLabel = leftChars(symbol, 3);
    ctx.v_Str_MsgText = ctx.v_Str_UnitLabel;
    const std::string resText = kResolutions[static_cast<size_t>(r)];
    ctx.v_Str_ValueText = resText;
    ctx.v_Str_UnitLine = f_Str_TypedDisplayLine(ctx, ctx.v_Str_MsgText, resText);

    if (ctx.modeIs(kModeDisplayOnly)) return ctx.v_Str_UnitLine;
    if (ctx.modeIs(kModeEdit)) {
      kind.layout(ctx, caller);
      EditPanel& panel = ctx.editPanel();
      panel.setText(PanelControl::LabelUnitSx, symbol);
      panel.setText(PanelControl::LabelUnitDx, {});
      panel.clearItems();
      for (const char* text : kResolutions) panel.addItem(text);
      panel.setListIndex(r);  // the stored resolution, so that a unit change keeps it
      panel.setFocus(PanelControl::Combo);
      return {};
    }
    if (ctx.modeIs(kModeCheckText)) {
      EditPanel& panel = ctx.editPanel();
      panel.setText(PanelControl::LabelUnitSx, symbol);
      panel.setText(PanelControl::LabelUnitDx, {});
      return ctx.v_Str_ValueText;
    }
    if (ctx.modeIs(kModeConfirm)) {
      const int k = resolutionCode(ctx.editPanel().listIndex());
      s_SetImageByte(ctx, f_Int_EditorVarAddr(ctx, caller, kind.unitVar), byte);
      s_SetImageByte(ctx, modeAddr,
                     (f_Int_ImageByte(ctx, modeAddr) & ~resMask) | (k << kind.resShift));
      return kResolutions[static_cast<size_t>(k)];
    }
    return {};
  });
}

}  // namespace

std::string f_Str_SetNrgUnit(EditorContext& ctx, const std::string& caller, int16_t, uint16_t,
                             uint16_t) {
  return unitEditor(kEnergyEditor, ctx, caller);
}

std::string f_Str_SetTotUnits(EditorContext& ctx, const std::string& caller, int16_t, uint16_t,
                              uint16_t) {
  return unitEditor(kTotalizerEditor, ctx, caller);
}

}  // namespace teska
