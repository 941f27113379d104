/*
 * Decodes a unit byte of the loaded model into the unit values the editors use. s_GetUvals reads
 * the model's diameter and optional specific weight from the working-memory image, picks one of
 * four unit tables from the byte's top two bits through f_UnitTable, and stores the result in
 * ctx.uvals; imageBytes bounds-checks each image read.
 */
#include "teska/model/unit_byte.h"

#include "teska/link/big_endian.h"
#include "teska/model/constant_tables.h"
#include "teska/model/model_lookups.h"

namespace teska {

namespace {

constexpr int32_t kErrDivisionByZero = 11;

// `count` image bytes at the address of the variable called name; run-time
// error 5 when the variable is missing or the image too short.
rt::Bytes imageBytes(const EditorContext& ctx, int16_t address, size_t count) {
  // A missing variable (-1) and a read running past the image's end both raise.
  if (address < 0 || static_cast<size_t>(address) + count > ctx.image().size())
    raiseRuntimeError(kErrInvalidCall);
  return ctx.image().substr(static_cast<size_t>(address), count);
}

bool isMassTable(int tableValue) {
  return tableValue == 64 || tableValue == 192;
}

}  // namespace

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
    UnitValues u;
    const int16_t diameter = f_Int_StrToShortBigEndian(
        imageBytes(ctx, f_Int_GetVarAddr(caller, "diameter", ctx.mdd()), 2));
    const int16_t weightAddress = f_Int_GetVarAddr(caller, "spec_weight", ctx.mdd());
    // An address of 0 counts as no weight; without a weight the factor is divided by 1.0, and the
    // mask drops bit 6.
    if (weightAddress >= 1) {
      u.specWeight = f_Sng_StrToFloatBigEndian(imageBytes(ctx, weightAddress, 4));
      u.tableMask = 0xC3;
    } else {
      u.specWeight = 1.0f;
      u.tableMask = 0x83;
    }
    // Bits 0-1 pick the time divisor, bits 2-5 the unit index and bits 6-7 the table; e.g. 0x47
    // gives time 3, index 1 and table 64 (mass).
    const int time = unitByte & 0x03;
    const int index = (unitByte >> 2) & 0x0F;
    const int tableValue = unitByte & 0xC0;
    if (diameter == 0) {
      // Velocity mode: the unit is a length per second.
      u.factor = 1.0f;
      u.maxIndex = 0;
      u.timeLetter = "s";
      u.symbol = tableValue == 0 ? "m" : "ft";
      u.areaConst = tableValue == 0 ? 10.18592f : 33.418369f;
    } else {
      const UnitFamily& table = f_UnitTable(ctx.mdd(), tableValue);
      if (index >= table.count || index >= kMaxUnits) raiseRuntimeError(kErrSubscript);
      u.symbol = table.symbols[static_cast<size_t>(index)];
      u.maxIndex = static_cast<int16_t>(table.count - 1);
      u.factor = table.factors[static_cast<size_t>(index)];
      if (isMassTable(tableValue)) {
        // A zero weight read from the image raises error 11 before the mass factor is divided by
        // it.
        if (u.specWeight == 0.0f)
          throw rt::Error(kErrDivisionByZero, rt::programTitle(), "Division by zero");
        u.factor /= u.specWeight;
      }
      u.factor /= v_Sng_TimeDiv[static_cast<size_t>(time)];
      u.timeLetter = v_Str_TimeLetter[static_cast<size_t>(time)];
      // E.g. a diameter of 100 gives 100 * 100 * 0.008 = 80.
      u.areaConst = static_cast<float>(diameter) * static_cast<float>(diameter) * 0.008f;
    }
    // Assigned only after every step succeeds, so a failure leaves the previous unit values in
    // place.
    ctx.uvals = u;
  });
}

}  // namespace teska
