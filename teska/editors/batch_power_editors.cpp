// The batch-variable editor ("set_batch_var"), a 16-bit unsigned quantity
// whose decimals the display mode holds, and the power editor ("set_en_pwr"),
// a 4-byte float shown in the power or energy unit that one field of the unit
// byte "ep_unit" selects.
#include <cmath>

#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/number_text.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/editors/value_editors.h"
#include "teska/link/big_endian.h"
#include "teska/mdd/constant_tables.h"

namespace teska {

namespace {

using PC = PanelControl;

struct PowerState {
  double stored = 0;  // in the table's base unit
  int unitByte = 0;
  int unitIndex = 0;
  int maxIndex = 0;
  UnitChoice unit;  // the unit shown
  int decimals = 0;
  double value = 0;  // in the shown unit
  rt::Bytes line;
  int fieldMask = 0;
  int fieldDivisor = 1;
  EditChanges changes;
};

// The unit of the power or energy table (by the field's divisor) that the
// field of unit byte b selects.
UnitChoice powerUnitOf(const MddModel& model, int b, int mask, int divisor) {
  return f_UnitOfTable(model.units[divisor > 1 ? kEnergy : kPower], (b & mask) / divisor);
}

}  // namespace

std::string f_Str_SetBatchVar(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t,
                              uint16_t) {
  return trapErrors(caller, "Function f_Str_SetBatchVar", [&]() -> std::string {
    const int d = f_Int_ImageByte(ctx, f_Int_EditorVarField(ctx, caller, "disp_mode", 1)) & 3;
    const double scale = f_Dbl_Pow10(d);
    ctx.v_Dbl_MinValue = 0;
    ctx.v_Dbl_MaxValue = 65535 / scale;
    const int32_t stored =
        f_Lng_StrToLongBigEndian(rt::Bytes(2, '\0') + f_Str_ImageBytes(ctx, par1, 2));
    ctx.v_Dbl_Value = stored / scale;
    const std::string r = f_Str_InputVar(ctx, caller, -3, static_cast<uint16_t>(d | 0x120), 0x100);
    // The value goes back in every mode; a refused entry leaves the old one.
    const double rounded = r.empty() ? stored : std::nearbyint(ctx.v_Dbl_Value * scale);
    if (!(std::fabs(rounded) < 2147483648.0)) raiseRuntimeError(kErrOverflow);
    const auto count = static_cast<int32_t>(rounded);
    s_SetImageBytes(ctx, par1, f_Str_LongToStrBigEndian(count).substr(2, 2));
    return r;
  });
}

std::string f_Str_SetEnPwr(EditorContext& ctx, const std::string& caller, int16_t par1,
                           uint16_t par2, uint16_t par3) {
  return trapErrors(caller, "Function f_Str_SetEnPwr", [&]() -> std::string {
    PowerState& s = ctx.state<PowerState>();
    // The field: the low six bits of Par2 mark the bits 0-5 outside it, its
    // high byte the position of its lowest bit.
    const int shift = par2 >> 8;
    if (shift > 14) raiseRuntimeError(kErrOverflow);
    s.fieldMask = (par2 & 0xFF) ^ 0x3F;
    s.fieldDivisor = 1 << shift;
    const int keep = (par2 & 0x3F) | 0xC0;
    const int16_t unitAddr = f_Int_EditorVarAddr(ctx, caller, "ep_unit");
    // Read in every mode: a unit byte outside the image leaves the item
    // closed, also where a confirmation would write nothing.
    const int heldUnit = f_Int_ImageByte(ctx, unitAddr);

    if (ctx.modeIs(kModeEdit) || ctx.modeIs(kModeDisplayOnly)) {
      s.unitByte = heldUnit;
      s.stored = f_Sng_ImageFloat(ctx, par1);
      s.changes = {};
    }
    const auto range = [&](double stored) {
      return f_RangeShownValue(s.unitByte, stored, par3, ~s.fieldMask & 0xFF, [&](int b) {
        return powerUnitOf(ctx.mdd(), b, s.fieldMask, s.fieldDivisor);
      });
    };
    // The typed value in the unit it was typed in, then the arrow; a refused
    // value drops the press.
    if (!f_Bol_TakeTypedRangedValue(ctx, caller, s.decimals, s.value, s.unit, 1.0f, range, s.stored,
                                    s.changes))
      return {};
    // The arrows move the field by one unit, to a unit the table has.
    if (ctx.modeIs(kModeCheckText)) {
      s.changes.arrowPressed = true;
      s.unitByte = f_Int_UnitFieldArrow(ctx.v_Str_UpDownKey, s.unitByte, s.unitIndex, s.maxIndex,
                                        s.fieldDivisor, keep);
    }

    const RangedValue r = range(s.stored);
    s.unitByte = r.unitByte;
    s.unitIndex = r.unit.index;
    s.maxIndex = r.unit.maxIndex;
    s.unit = r.unit;
    s.stored = r.stored;
    s.value = r.shown;

    s.decimals = f_Int_RangeDecimals(s.value, 0.000005);
    ctx.v_Str_MsgText = r.unit.symbol;
    const std::string text = f_Str_RangedText(caller, s.value);
    ctx.v_Str_ValueText = text;
    s.line = f_Str_TypedDisplayLine(ctx, ctx.v_Str_MsgText, text);

    if (ctx.modeIs(kModeDisplayOnly)) return s.line;
    if (ctx.modeIs(kModeEdit)) {
      ctx.editPanel().setMaxLength(static_cast<int>(text.size()));
      s_ShowEditEnPwr(ctx, caller);
      ctx.editPanel().setText(PC::LabelUnitSx, r.unit.symbol);
      ctx.editPanel().setText(PC::Text, text);
      return {};
    }
    if (ctx.modeIs(kModeCheckText)) {
      ctx.editPanel().setText(PC::LabelUnitSx, r.unit.symbol);
      ctx.editPanel().setText(PC::Text, text);
      return text;
    }
    if (ctx.modeIs(kModeConfirm)) {
      if (f_Bol_RefuseWithoutFactor(ctx, s.unit.noFactor, 1.0f)) return {};
      s_WriteEditChanges(ctx, s.changes, par1, s.stored, unitAddr, s.unitByte);
      return text;
    }
    return {};
  });
}

}  // namespace teska
