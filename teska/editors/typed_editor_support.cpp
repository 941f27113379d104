#include "teska/editors/typed_editor_support.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/runtime/text.h"
#include "teska/editors/number_text.h"
#include "teska/editors/unit_byte.h"
#include "teska/editors/value_editors.h"
#include "teska/link/big_endian.h"
#include "teska/mdd/constant_tables.h"
#include "teska/mdd/model_lookups.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

// Error 9 for a variable the model lacks; ImageOutside for bytes past the end.
void checkSpan(const EditorContext& ctx, int address, int count) {
  if (address < 0 || count < 0) raiseRuntimeError(kErrSubscript);
  s_RequireInImage(ctx, address, count);
}

}  // namespace

void s_RequireInImage(const EditorContext& ctx, int address, int count) {
  const auto length = static_cast<int64_t>(ctx.image().size());
  if (address < 0 || count < 0 || int64_t{address} + count > length)
    throw ImageOutside{address, count, static_cast<int>(length)};
}

int f_Int_ImageByte(const EditorContext& ctx, int address) {
  checkSpan(ctx, address, 1);
  return static_cast<unsigned char>(ctx.image()[static_cast<size_t>(address)]);
}

void s_SetImageByte(EditorContext& ctx, int address, int value) {
  checkSpan(ctx, address, 1);
  ctx.image()[static_cast<size_t>(address)] = static_cast<char>(value & 0xFF);
}

rt::Bytes f_Str_ImageBytes(const EditorContext& ctx, int address, int count) {
  checkSpan(ctx, address, count);
  return ctx.image().substr(static_cast<size_t>(address), static_cast<size_t>(count));
}

void s_SetImageBytes(EditorContext& ctx, int address, const rt::Bytes& bytes) {
  checkSpan(ctx, address, static_cast<int>(bytes.size()));
  ctx.image().replace(static_cast<size_t>(address), bytes.size(), bytes);
}

float f_Sng_ImageFloat(const EditorContext& ctx, int address) {
  return f_Sng_StrToFloatBigEndian(f_Str_ImageBytes(ctx, address, 4));
}

void s_SetImageFloat(EditorContext& ctx, int address, float value) {
  s_SetImageBytes(ctx, address, f_Str_FloatToStrBigEndian(value));
}

int16_t f_Int_EditorVarAddr(const EditorContext& ctx, const std::string& caller,
                            const rt::Bytes& name) {
  const int16_t address = f_Int_GetVarAddr(caller, name, ctx.mdd());
  if (address < 0)
    for (const CfgVariable& v : ctx.mdd().cfgVars)
      if (v.name == name)
        throw ImageOutside{v.address, v.byteCount(), static_cast<int>(ctx.image().size())};
  return address;
}

int f_Int_EditorVarField(const EditorContext& ctx, const std::string& caller, const rt::Bytes& name,
                         int offset) {
  const int16_t base = f_Int_EditorVarAddr(ctx, caller, name);
  if (base < 0) raiseRuntimeError(kErrSubscript);
  return base + offset;
}

std::string f_Str_TypedDisplayLine(const EditorContext& ctx, const std::string& left,
                                   const std::string& right) {
  return left + blanks(18 - ctx.v_Int_DispColumn - static_cast<int>(left.size() + right.size())) +
         right;
}

int f_Int_RangeDecimals(double v, double nudge) {
  if (!(v > 0)) return 4;
  const double d = 4 - std::floor(std::log10(v) + nudge);
  return static_cast<int>(std::clamp(d, 0.0, 4.0));
}

UnitGeometry f_UnitGeometry(const EditorContext& ctx, const std::string& caller) {
  UnitGeometry g;
  g.diameter = f_Int_StrToShortBigEndian(
      f_Str_ImageBytes(ctx, f_Int_EditorVarAddr(ctx, caller, "diameter"), 2));
  // An address of 0 or less counts as no specific weight.
  const int16_t weight = f_Int_GetVarAddr(caller, "spec_weight", ctx.mdd());
  if (weight > 0) {
    g.specWeight = f_Sng_StrToFloatBigEndian(f_Str_ImageBytes(ctx, weight, 4));
    g.mask = 0xC3;
  }
  return g;
}

namespace {

// A factor that converts: a positive finite number.
bool usableFactor(double factor) {
  return std::isfinite(factor) && factor > 0;
}

}  // namespace

UnitChoice f_UnitOfTable(const UnitFamily& table, int index) {
  // A table has room for ten units. One the file gives no units in (which the
  // totalizer's table arrows reach, and a converter may hold) is read as a
  // table of units without a factor, as one past a table's units.
  if (index < 0 || index >= kMaxUnits) throw UnitOutsideTables{index};
  UnitChoice u;
  u.index = index;
  u.maxIndex = std::max(table.count - 1, 0);
  u.factor = 0;
  if (index < table.count) {
    u.factor = table.factors[static_cast<size_t>(index)];
    u.symbol = table.symbols[static_cast<size_t>(index)];
  }
  if (!usableFactor(u.factor)) u.noFactor = NoFactor::InFile;
  return u;
}

UnitChoice f_UnitOfByte(const MddModel& model, int unitByte, float specWeight) {
  const int tableValue = unitByte & 0xC0;
  UnitChoice u = f_UnitOfTable(f_UnitTable(model, tableValue), (unitByte >> 2) & 0x0F);
  if (tableValue == 64 || tableValue == 192) {
    // A mass unit needs the specific weight the converter holds; without a
    // usable one (0, or bytes that are no positive number) the unit has no
    // factor, and its values show as asterisks rather than a number the
    // converter does not hold.
    if (usableFactor(specWeight)) {
      u.factor /= specWeight;
      if (u.usable() && !usableFactor(u.factor)) u.noFactor = NoFactor::Weight;
    } else {
      u.factor = 0;
      if (u.usable()) u.noFactor = NoFactor::Weight;
    }
  }
  return u;
}

void s_ShowNoFactor(const EditorContext& ctx, NoFactor why, float specWeight) {
  if (why == NoFactor::Weight) {
    s_ShowExclamation(
        ctx, {specWeight == 0 ? "The specific weight is 0 !"
                              : "The specific weight is not a positive number !",
              "", "A value in a mass unit cannot be converted.", "", "Value not inserted."});
  } else {
    s_ShowExclamation(ctx,
                      {"The MDD file gives this unit no factor !", "",
                       "A value in this unit cannot be converted.", "", "Value not inserted."});
  }
}

int f_Int_UnitFieldArrow(const std::string& key, int b, int index, int maxIndex, int step,
                         int keep) {
  // Counted from the index, not by adding to the byte: a unit past the
  // table's last counts as the last, and the bits outside the field stay. A
  // table with more units than the field holds ends at the field's last.
  const int field = ~keep & 0xFF;
  const int last = std::min(maxIndex, step > 0 ? field / step : 0);
  const int i = std::min(index, last);
  if (key == "Up1") return i < last ? (b & keep) | (((i + 1) * step) & field) : (b & keep);
  if (key == "Down1") return (b & keep) | (((i > 0 ? i - 1 : last) * step) & field);
  return b;
}

int f_Int_UnitTableArrow(const MddModel& model, const std::string& key, int b, int mask) {
  if (key != "Up2" && key != "Down2") return b;
  // Without the mass tables the table field only moves between volume (0)
  // and normal volume (128). A table the MDD file gives no units is passed
  // over.
  const int tableStep = (mask & 0x40) ? 64 : 128;
  int next = b;
  for (int tables = 0; tables < 4; ++tables) {
    next = ((key == "Up2" ? next + tableStep : next - tableStep) & mask) & 0xFF;
    if ((next & 0xC0) == (b & 0xC0)) break;
    if (f_UnitTable(model, next & 0xC0).count > 0) return next;
  }
  return b;
}

int f_Int_UnitArrow(const MddModel& model, const std::string& key, int b, int maxIndex, int mask) {
  const int stepped = f_Int_UnitFieldArrow(key, b, (b >> 2) & 0x0F, maxIndex, 4, mask);
  return f_Int_UnitTableArrow(model, key, stepped, mask);
}

namespace {

// The window of the seven-character value text of a ranged value: from
// 0.00001 up to the first value it cannot show, 99999.95, which would read
// 100000.0.
constexpr double kRangeTop = 99999.95;
constexpr double kRangeBottom = 0.00001;

}  // namespace

RangedValue f_RangeShownValue(int unitByte, double stored, int step, int keep,
                              const std::function<UnitChoice(int)>& unitOf) {
  RangedValue r;
  r.unitByte = unitByte;
  r.unit = unitOf(unitByte);
  r.stored = stored;
  r.shown = std::numeric_limits<double>::quiet_NaN();
  // A unit without a factor shows no value; a value with a sign, or one that
  // is no number, shows in no unit: the unit stays as the converter holds it.
  if (!r.unit.usable()) return r;
  r.shown = stored / r.unit.factor;
  if (!(r.shown >= 0) || !std::isfinite(r.shown)) return r;

  RangedValue at = r;
  std::set<int> seen{unitByte};
  bool up = false;
  // Each step moves the unit index, which a table holds at most ten of.
  for (int steps = 0; steps < 2 * kMaxUnits; ++steps) {
    // A unit without a factor is passed over in the direction of the step
    // that led to it.
    if (at.unit.usable()) {
      up = at.shown >= kRangeTop;
      if (!up && !(at.shown < kRangeBottom && at.unit.index > 0)) return at;
    }
    if (up ? at.unit.index >= at.unit.maxIndex : at.unit.index <= 0) break;
    const int next = at.unitByte + (up ? step : -step);
    // A step that carries into or borrows from the bits outside the unit
    // field (an MDD file's step that is not the field's) ends the ranging.
    if (next < 0 || next > 0xFF || (next & keep) != (unitByte & keep)) break;
    UnitChoice unit;
    try {
      unit = unitOf(next);
    } catch (const UnitOutsideTables&) {
      break;
    }
    // A step that leaves the index where it is (the MDD file's step misses
    // the unit field) or comes back to a byte met before ends the ranging.
    if (unit.index == at.unit.index || !seen.insert(next).second) break;
    at.unitByte = next;
    at.unit = unit;
    if (unit.usable()) at.shown = stored / unit.factor;
  }
  // No unit shows the value: asterisks in the unit as it came.
  r.shown = std::numeric_limits<double>::quiet_NaN();
  return r;
}

std::string f_Str_RangedText(const std::string& caller, double shown) {
  return f_Str_FieldText(caller, shown, 7, f_Int_RangeDecimals(shown, 0.000005) + 1);
}

TypedEntry f_TakeTypedValue(EditorContext& ctx, const std::string& caller, uint16_t format,
                            double shown, double& value) {
  if (!(ctx.modeIs(kModeCheckText) || ctx.modeIs(kModeConfirm)) || !ctx.v_Bol_TextTyped)
    return TypedEntry::None;
  ctx.v_Dbl_Value = shown;
  if (f_Str_InputVar(ctx, caller, -3, format, 0).empty()) return TypedEntry::Refused;
  value = ctx.v_Dbl_Value;
  ctx.v_Bol_TextTyped = false;
  return TypedEntry::Taken;
}

bool f_Bol_RefuseWithoutFactor(EditorContext& ctx, NoFactor why, float specWeight) {
  if (why == NoFactor::None) return false;
  s_ShowNoFactor(ctx, why, specWeight);
  if (ctx.modeIs(kModeConfirm)) ctx.v_Str_EditMode = kModeEdit;
  return true;
}

void s_ShowOutOfRange(const EditorContext& ctx) {
  s_ShowExclamation(ctx, {"The value is out of range in this unit !", "", "Value not inserted."});
}

bool f_Bol_GoOnAfterRefusal(EditorContext& ctx) {
  if (ctx.modeIs(kModeConfirm)) {
    ctx.v_Bol_TextTyped = true;
    ctx.v_Str_EditMode = kModeEdit;
    return false;
  }
  return true;
}

bool f_Bol_FitsField(double v, int w, int d, int sign) {
  if (!std::isfinite(v) || (sign == 0 && v < 0)) return false;
  const int integerDigits = w - sign - (d > 0 ? d + 1 : 0);
  // Rounded at the last decimal as f_Str_FormatString rounds it; without
  // decimals it cuts the fraction off.
  const double magnitude = std::fabs(v);
  const double digits =
      d > 0 ? std::nearbyint(magnitude * std::pow(10.0, d)) : f_Dbl_ShownWhole(magnitude);
  return digits < std::pow(10.0, integerDigits + std::max(d, 0));
}

std::string f_Str_FieldText(const std::string& caller, double v, int w, int d, int sign) {
  if (!f_Bol_FitsField(v, w, d, sign)) return std::string(static_cast<size_t>(std::max(w, 0)), '*');
  return f_Str_FormatString(caller, v, static_cast<int16_t>(w), static_cast<int16_t>(d),
                            static_cast<int16_t>(sign), "0");
}

bool f_Bol_TakeTypedRangedValue(EditorContext& ctx, const std::string& caller, int decimals,
                                double shown, const UnitChoice& unit, float specWeight,
                                const std::function<RangedValue(double)>& range, double& stored,
                                EditChanges& changes) {
  if (ctx.modeIs(kModeCheckText) && ctx.v_Bol_TextTyped) {
    ctx.v_Dbl_MaxValue = 1000000;
    ctx.v_Dbl_MinValue = f_Dbl_Pow10(-(decimals + 1));
  }
  double typed = 0;
  switch (f_TakeTypedValue(ctx, caller, static_cast<uint16_t>(0x469 + decimals), shown, typed)) {
    case TypedEntry::Refused:
      return false;
    case TypedEntry::Taken: {
      // As the converter's single float holds it, so that the value shown
      // is the one Apply writes; one that does not read back as the value
      // typed (past the range of a single float in this unit) is refused,
      // as one in a unit without a factor.
      const auto value = static_cast<float>(typed * unit.factor);
      if (!unit.usable()) {
        s_ShowNoFactor(ctx, unit.noFactor, specWeight);
      } else if (!std::isfinite(value) ||
                 std::fabs(value / unit.factor - typed) > 1e-6 * std::fabs(typed) ||
                 std::isnan(range(value).shown)) {
        // Also one that no unit of the ranging shows: written, it would show
        // as asterisks, or (were it lowered into the last unit) as another
        // value.
        s_ShowOutOfRange(ctx);
      } else {
        stored = value;
        changes.valueTyped = true;
        break;
      }
      return f_Bol_GoOnAfterRefusal(ctx);
    }
    case TypedEntry::None:
      break;
  }
  return true;
}

void s_WriteEditChanges(EditorContext& ctx, const EditChanges& changes, int valueAddr, double value,
                        int unitAddr, int unitByte) {
  if (changes.valueTyped) s_SetImageFloat(ctx, valueAddr, static_cast<float>(value));
  if (changes.valueTyped || changes.arrowPressed) s_SetImageByte(ctx, unitAddr, unitByte);
}

void s_StepFixedOrCustom(const std::string& key, int16_t& choice) {
  if (choice != kCustomChoice) {
    if (key == "Up1" && choice < kCustomChoice - 1) ++choice;
    if (key == "Down1" && choice > 0) --choice;
  }
  if (key == "Up2") choice = kCustomChoice;
  if (key == "Down2") choice = 0;
}

std::string blanks(int n) {
  return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' ');
}

std::string leftChars(const std::string& text, size_t count) {
  return text.substr(0, std::min(count, text.size()));
}

void s_ShowExclamation(const EditorContext& ctx, const std::vector<std::string>& lines) {
  ctx.dialogs().message(dlg::MessageRequest{joinLines(lines), dlg::Buttons::OK,
                                            dlg::Icon::Exclamation, f_Str_BoxTitle()});
}

std::string f_Str_AskUnit(const EditorContext& ctx, const std::vector<std::string>& lines,
                          const std::string& title) {
  return ctx.dialogs().input(dlg::InputRequest{joinLines(lines), title, {}}).value_or("");
}

std::string f_Str_FilterUnit(const std::string& answer, bool lowerCase) {
  std::string unit = leftChars(rt::trim(answer), 3);
  if (unit.empty()) return unit;
  unit.resize(3, ' ');
  for (char& c : unit) {
    const bool keep =
        (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (lowerCase && c >= 'a' && c <= 'z');
    if (!keep) c = ' ';
  }
  return unit;
}

}  // namespace teska
