// The flow-rate editor ("set_flowrate") and the pulse-value editor
// ("set_pulse_unit"): a 4-byte float shown in the unit of a measure-unit byte
// ("flow_m_unit", "vol_m_unit"). Both keep the shown number inside a window
// by moving the unit byte to a larger or smaller unit, offer unit arrows and
// on confirmation write the float and the unit byte. Building the display
// text writes nothing: the ranged unit shows the value the converter holds,
// and reaches the image only with an Apply.
#include <cmath>
#include <limits>
#include <set>

#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/number_text.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/editors/unit_byte.h"
#include "teska/editors/value_editors.h"
#include "teska/link/big_endian.h"
#include "teska/mdd/constant_tables.h"

namespace teska {

namespace {

using PC = PanelControl;

// The flow editor's working state between its calls.
struct FlowState {
  double ratio = 0;  // the stored value: fraction of the maximum flow
  int unitByte = 0;
  int unitIndex = 0;
  int maxIndex = 0;
  int mask = 0;
  int decimals = 0;
  double value = 0;  // the value in the shown unit
  rt::Bytes line;
  NoFactor noFactor = NoFactor::None;  // of the unit shown
  EditChanges changes;
};

// The pulse editor's; its unit byte, index, highest index and line are the
// ones the energy and totalizer unit editors share (EditorContext).
struct PulseState {
  double stored = 0;  // volume per pulse in base units
  int mask = 0;
  UnitChoice unit;  // the unit shown
  int decimals = 0;
  double value = 0;
  EditChanges changes;
};

// The unit of a flow byte and the maximum flow (or velocity) in it; a unit
// without a factor has no maximum (0).
struct FlowUnit {
  int index = 0;
  int maxIndex = 0;
  rt::Bytes symbol;
  std::string timeLetter;
  double maxValue = 0;
  NoFactor noFactor = NoFactor::None;
};

constexpr double kVelocityMax = 10.18592;  // the maximum velocity in m/s

FlowUnit flowUnitOf(const EditorContext& ctx, int b, const UnitGeometry& g) {
  FlowUnit f;
  if (g.diameter == 0) {
    f.symbol = "m";
    f.timeLetter = "s";
    f.maxValue = kVelocityMax;
    return f;
  }
  const UnitChoice u = f_UnitOfByte(ctx.mdd(), b, g.specWeight);
  const int t = b & 0x03;
  const double factor = u.factor / v_Sng_TimeDiv[static_cast<size_t>(t)];
  f.index = u.index;
  f.maxIndex = u.maxIndex;
  f.symbol = u.symbol;
  f.timeLetter = v_Str_TimeLetter[static_cast<size_t>(t)];
  f.noFactor = u.noFactor;
  if (u.usable()) f.maxValue = static_cast<double>(g.diameter) * g.diameter * 0.008 / factor;
  return f;
}

// Ranging of the flow unit: a maximum of 100000 or more moves to the next
// unit, at the last unit to the next shorter time base; a maximum below
// 0.0025 moves to the previous unit, at the first to the next longer time
// base. It stops at the ends of the time base ("s" at the last unit, "d" at
// the first) and when a byte comes round again. A unit without a factor is
// not ranged: the byte stays as it came, and its value cannot be shown. The
// ranging moves onto no unit without a factor either.
int rangeFlow(const EditorContext& ctx, int b, const UnitGeometry& g, FlowUnit& unit) {
  std::set<int> seen{b};
  unit = flowUnitOf(ctx, b, g);
  if (unit.noFactor != NoFactor::None) return b;
  for (;;) {
    const int t = b & 0x03;
    int next = b;
    if (unit.maxValue >= 100000) {
      if (unit.index < unit.maxIndex) {
        next = b + 4;
      } else if (t < 3) {
        next = b + 1;
      }
    } else if (unit.maxValue < 0.0025) {
      if (unit.index > 0) {
        next = b - 4;
      } else if (t > 0) {
        next = b - 1;
      }
    }
    if (next == b || !seen.insert(next).second) return b;
    const FlowUnit nextUnit = flowUnitOf(ctx, next, g);
    if (nextUnit.noFactor != NoFactor::None) return b;
    b = next;
    unit = nextUnit;
  }
}

// The unit labels of the flow and pulse panels.
void showUnitLabels(EditorContext& ctx, const rt::Bytes& symbol, const std::string& right) {
  EditPanel& panel = ctx.editPanel();
  panel.setText(PC::LabelUnitSx, symbol);
  panel.setText(PC::LabelUnitDx, right);
}

// Without a diameter the unit cannot change: the arrows and unit labels give
// way to the unit text the display pass left.
void hideUnitArrows(EditorContext& ctx) {
  EditPanel& panel = ctx.editPanel();
  for (PC c : {PC::UpDownUnit1, PC::UpDownUnit2, PC::UpDownUnit3, PC::LabelUnitSx, PC::LabelUnitDx})
    panel.setVisible(c, false);
  panel.setVisible(PC::LabelUnitName, true);
}

}  // namespace

std::string f_Str_SetFlowRate(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t,
                              uint16_t) {
  return trapErrors(caller, "Function f_Str_SetFlowRate", [&]() -> std::string {
    FlowState& s = ctx.state<FlowState>();
    const UnitGeometry g = f_UnitGeometry(ctx, caller);
    s.mask = g.mask;
    const int16_t unitAddr = f_Int_EditorVarAddr(ctx, caller, "flow_m_unit");
    // Read in every mode: a unit byte outside the image leaves the item
    // closed, also where a confirmation would write nothing.
    const int heldUnit = f_Int_ImageByte(ctx, unitAddr);

    // The lower limit of a typed full scale: 4 % of the maximum in the unit
    // the user typed in.
    ctx.v_Dbl_MinValue = ctx.v_Dbl_MaxValue * 0.04;

    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      s.unitByte = heldUnit;
      s.ratio = f_Sng_ImageFloat(ctx, par1);
      s.changes = {};
    }
    // A typed value is taken in the unit it was typed in, before the arrow of
    // the same press moves the unit; one the input check refuses drops the
    // press. In a unit without a factor there is no maximum to take it as a
    // fraction of, and one the field cannot show is not written unseen: a box
    // says why.
    // Without a maximum the input check's limits are 0 and 0: the text is
    // refused before that check would turn it into a 0.
    const bool noMaximum = s.noFactor != NoFactor::None || !(ctx.v_Dbl_MaxValue > 0) ||
                           !std::isfinite(ctx.v_Dbl_MaxValue);
    double typed = 0;
    const TypedEntry entry =
        noMaximum && ctx.v_Bol_TextTyped && (ctx.modeIs(kModeCheckText) || ctx.modeIs(kModeConfirm))
            ? TypedEntry::Taken
            : f_TakeTypedValue(ctx, caller, static_cast<uint16_t>(0x420 + s.decimals), s.value,
                               typed);
    switch (entry) {
      case TypedEntry::Refused:
        return {};
      case TypedEntry::Taken:
        if (noMaximum) {
          ctx.v_Bol_TextTyped = false;
          s_ShowNoFactor(ctx, s.noFactor == NoFactor::None ? NoFactor::InFile : s.noFactor,
                         g.specWeight);
        } else if (!f_Bol_FitsField(typed, 6, s.decimals)) {
          s_ShowOutOfRange(ctx);
        } else {
          // As the image's single float holds it: the value shown is the one
          // Apply writes.
          s.ratio = static_cast<float>(typed / ctx.v_Dbl_MaxValue);
          s.changes.valueTyped = true;
          break;
        }
        if (!f_Bol_GoOnAfterRefusal(ctx)) return {};
        break;
      case TypedEntry::None:
        break;
    }
    if (ctx.modeIs(kModeCheckText)) {
      s.changes.arrowPressed = true;
      const std::string& key = ctx.v_Str_UpDownKey;
      const int t = s.unitByte & 0x03;
      if (key == "Up3") {
        s.unitByte = (s.unitByte & ~0x03) | ((t + 3) & 0x03);
      } else if (key == "Down3") {
        s.unitByte = (s.unitByte & ~0x03) | ((t + 1) & 0x03);
      } else {
        s.unitByte = f_Int_UnitArrow(ctx.mdd(), key, s.unitByte, s.maxIndex, s.mask);
      }
    }

    FlowUnit unit;
    s.unitByte = rangeFlow(ctx, s.unitByte, g, unit);
    s.unitIndex = unit.index;
    s.maxIndex = unit.maxIndex;
    s.noFactor = unit.noFactor;
    ctx.v_Dbl_MaxValue = unit.maxValue;

    s.decimals = f_Int_RangeDecimals(unit.maxValue, 0);
    // A unit without a factor shows the field's asterisks.
    s.value = unit.noFactor == NoFactor::None ? s.ratio * unit.maxValue
                                              : std::numeric_limits<double>::quiet_NaN();
    const std::string text = f_Str_FieldText(caller, s.value, 6, s.decimals);
    ctx.v_Str_MsgText = unit.symbol.substr(0, 3) + "/" + unit.timeLetter;
    ctx.v_Str_ValueText = text;
    s.line = f_Str_TypedDisplayLine(ctx, ctx.v_Str_MsgText, text);

    if (ctx.modeIs(kModeDisplayOnly)) return s.line;
    if (ctx.modeIs(kModeEdit)) {
      ctx.v_Dbl_MinValue = 0.04 * ctx.v_Dbl_MaxValue;
      ctx.editPanel().setMaxLength(static_cast<int>(text.size()));
      s_ShowEditFSTxt(ctx, caller);
      if (g.diameter > 0) {
        showUnitLabels(ctx, unit.symbol, unit.timeLetter);
      } else {
        hideUnitArrows(ctx);
      }
      ctx.editPanel().setText(PC::Text, text);
      return {};
    }
    if (ctx.modeIs(kModeCheckText)) {
      showUnitLabels(ctx, unit.symbol, unit.timeLetter);
      ctx.editPanel().setText(PC::Text, text);
      return text;
    }
    if (ctx.modeIs(kModeConfirm)) {
      // A full scale in a unit without a factor is not confirmed.
      if (f_Bol_RefuseWithoutFactor(ctx, s.noFactor, g.specWeight)) return {};
      s_WriteEditChanges(ctx, s.changes, par1, s.ratio, unitAddr, s.unitByte);
      return text;
    }
    return {};
  });
}

std::string f_Str_SetPulseUnit(EditorContext& ctx, const std::string& caller, int16_t par1,
                               uint16_t, uint16_t) {
  return trapErrors(caller, "Function f_Str_SetPulseUnit", [&]() -> std::string {
    PulseState& s = ctx.state<PulseState>();
    const UnitGeometry g = f_UnitGeometry(ctx, caller);
    s.mask = g.mask;
    const int16_t unitAddr = f_Int_EditorVarAddr(ctx, caller, "vol_m_unit");
    // Read in every mode: a unit byte outside the image leaves the item
    // closed, also where a confirmation would write nothing.
    const int heldUnit = f_Int_ImageByte(ctx, unitAddr);

    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      ctx.v_Int_UnitByte = static_cast<int16_t>(heldUnit);
      s.stored = f_Sng_ImageFloat(ctx, par1);
      s.changes = {};
    }
    const auto unitOf = [&](int b) { return f_UnitOfByte(ctx.mdd(), b, g.specWeight); };
    const auto range = [&](double stored) {
      return f_RangeShownValue(ctx.v_Int_UnitByte, stored, 4, 0xC3, unitOf);
    };
    // The typed value in the unit it was typed in, then the arrow; a refused
    // value drops the press.
    if (!f_Bol_TakeTypedRangedValue(ctx, caller, s.decimals, s.value, s.unit, g.specWeight, range,
                                    s.stored, s.changes))
      return {};
    if (ctx.modeIs(kModeCheckText)) {
      s.changes.arrowPressed = true;
      ctx.v_Int_UnitByte = static_cast<int16_t>(f_Int_UnitArrow(
          ctx.mdd(), ctx.v_Str_UpDownKey, ctx.v_Int_UnitByte, ctx.v_Int_UnitMaxIndex, s.mask));
    }

    const RangedValue r = range(s.stored);
    ctx.v_Int_UnitByte = static_cast<int16_t>(r.unitByte);
    ctx.v_Int_UnitIndex = static_cast<int16_t>(r.unit.index);
    ctx.v_Int_UnitMaxIndex = static_cast<int16_t>(r.unit.maxIndex);
    s.unit = r.unit;
    s.stored = r.stored;
    s.value = r.shown;

    s.decimals = f_Int_RangeDecimals(s.value, 0.000005);
    const std::string text = f_Str_RangedText(caller, s.value);
    ctx.v_Str_UnitLabel = r.unit.symbol.substr(0, 3);
    ctx.v_Str_MsgText = ctx.v_Str_UnitLabel;
    ctx.v_Str_ValueText = text;
    ctx.v_Str_UnitLine = f_Str_TypedDisplayLine(ctx, ctx.v_Str_MsgText, text);

    if (ctx.modeIs(kModeDisplayOnly)) return ctx.v_Str_UnitLine;
    if (ctx.modeIs(kModeEdit)) {
      ctx.editPanel().setMaxLength(static_cast<int>(text.size()));
      s_ShowEditImpTxt(ctx, caller);
      if (g.diameter > 0) {
        showUnitLabels(ctx, r.unit.symbol, "");
      } else {
        hideUnitArrows(ctx);
      }
      ctx.editPanel().setText(PC::Text, text);
      return {};
    }
    if (ctx.modeIs(kModeCheckText)) {
      showUnitLabels(ctx, r.unit.symbol, "");
      ctx.editPanel().setText(PC::Text, text);
      return text;
    }
    if (ctx.modeIs(kModeConfirm)) {
      if (f_Bol_RefuseWithoutFactor(ctx, s.unit.noFactor, g.specWeight)) return {};
      s_WriteEditChanges(ctx, s.changes, par1, s.stored, unitAddr, ctx.v_Int_UnitByte);
      return text;
    }
    return {};
  });
}

}  // namespace teska
