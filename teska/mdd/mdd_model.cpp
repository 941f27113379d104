#include "teska/mdd/mdd_model.h"

#include <algorithm>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "teska/mdd/constant_tables.h"

namespace teska {

void raiseRuntimeError(int32_t number) {
  switch (number) {
    case kErrInvalidCall:
      throw rt::Error(number, rt::programTitle(), "Invalid procedure call or argument");
    case kErrOverflow:
      throw rt::Error(number, rt::programTitle(), "Overflow");
    case kErrSubscript:
      throw rt::Error(number, rt::programTitle(), "Subscript out of range");
    case kErrDivisionByZero:
      throw rt::Error(number, rt::programTitle(), "Division by zero");
    default:
      rt::raiseFileError(number);
  }
}

int CfgVariable::byteCount() const {
  return elementCount() * v_Int_TypeSize[type & 3];
}

std::string MenuRecord::keyword() const {
  return rt::trim(FuncName);
}

namespace {

// Bytes of a value the numeric editor stores, by bits 8-9 of its format word.
int numericWidth(uint16_t format) {
  static constexpr std::array<int, 4> kWidth = {4, 2, 1, 4};
  return kWidth[(format >> 8) & 3];
}

}  // namespace

std::optional<ImageSpan> f_EditorImageSpan(const MenuRecord& r) {
  const std::string k = r.keyword();
  if (k == "input") {
    if (r.Par1 == -1) return std::nullopt;
    return ImageSpan{0, numericWidth(r.Par2)};
  }
  if (k == "setflag") {
    // Messages from 259 on name the display modes, whose value keeps its
    // bit 2 in bit 7 of the byte before the field.
    const bool modes = (r.Par3 >> 8) == 255 && (r.Par3 & 0xFF) == 3;
    return modes ? ImageSpan{-1, 2} : ImageSpan{0, 1};
  }
  if (k == "set_mAout" || k == "set_temp") return ImageSpan{0, 1};
  if (k == "set_batch_var") return ImageSpan{0, 2};
  // The pair's second byte is edited through the numeric editor at Par1 + 1.
  if (k == "set_minmax") return ImageSpan{0, std::max(2, 1 + numericWidth(r.Par2))};
  if (k == "set_coefs") return ImageSpan{0, 12};
  if (k == "set_kls") return ImageSpan{0, 24};
  if (k == "set_flowrate" || k == "set_pulse_unit" || k == "set_en_pwr" || k == "set_val_unit" ||
      k == "set_iscale" || k == "set_ainscale")
    return ImageSpan{0, 4};
  return std::nullopt;
}

}  // namespace teska
