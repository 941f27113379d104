/*
 * Decodes a unit byte into ctx.uvals: f_UnitTable maps bits 6-7 to a unit family, and s_GetUvals
 * joins that family with the converter's diameter and specific weight.
 */
#include "teska/editors/unit_byte.h"

#include "teska/editors/typed_editor_support.h"
#include "teska/mdd/constant_tables.h"

namespace teska {

// Only the four values of bits 6-7 are valid; any other raises a subscript error.
const UnitFamily& f_UnitTable(const MddModel& model, int tableValue) {
  switch (tableValue) {
    case 0:
      return model.units[kVolume];
    case 64:
      return model.units[kMass];
    case 128:
      return model.units[kNormalVolume];
    case 192:
      return model.units[kNormalMass];
    default:
      raiseRuntimeError(kErrSubscript);
  }
}

void s_GetUvals(EditorContext& ctx, const std::string& caller, int unitByte) {
  trapErrors(caller, "Sub s_GetUvals", [&] {
    const UnitGeometry g = f_UnitGeometry(ctx, caller);
    UnitValues u;
    u.specWeight = g.specWeight;
    u.tableMask = static_cast<int16_t>(g.mask);
    const int time = unitByte & 0x03;
    // Example: 0x47 gives time 3 and table 64, the mass family.
    const int tableValue = unitByte & 0xC0;
    if (g.diameter == 0) {
      // Velocity mode: the unit is a length per second.
      u.factor = 1.0f;
      u.maxIndex = 0;
      u.timeLetter = "s";
      u.symbol = tableValue == 0 ? "m" : "ft";
      u.areaConst = tableValue == 0 ? 10.18592f : 33.418369f;
    } else {
      const UnitChoice unit = f_UnitOfByte(ctx.mdd(), unitByte, g.specWeight);
      u.symbol = unit.symbol;
      // Past the family's count, e.g. mass index 3 of three units, inTable is false.
      u.inTable = unit.index < f_UnitTable(ctx.mdd(), tableValue).count;
      u.maxIndex = static_cast<int16_t>(unit.maxIndex);
      u.factor = static_cast<float>(unit.factor) / v_Sng_TimeDiv[static_cast<size_t>(time)];
      u.timeLetter = v_Str_TimeLetter[static_cast<size_t>(time)];
      // Diameter squared times 0.008: a diameter of 50 gives 20.
      u.areaConst = static_cast<float>(g.diameter) * static_cast<float>(g.diameter) * 0.008f;
    }
    // Assigned only at the end, so a throw leaves the previous uvals untouched.
    ctx.uvals = u;
  });
}

}  // namespace teska
