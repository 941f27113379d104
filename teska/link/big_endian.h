// Numbers as the converter link and the working-memory image hold them:
// big-endian, most significant byte first. The value library (vandrel)
// converts in memory order, least significant first; these reverse its bytes.
// A failure of the library (missing, or without the function) raises its
// run-time error to the caller, whose handler takes it.
#pragma once

#include <cstdint>

#include "platform/runtime/runtime.h"

namespace teska {

// Run-time error 5 "Invalid procedure call or argument": a reader given fewer
// bytes than its width. It never reads past the end of its argument.
constexpr int32_t kErrInvalidCall = 5;

rt::Bytes f_Str_ShortToStrBigEndian(int16_t value);  // 2 bytes
rt::Bytes f_Str_LongToStrBigEndian(int32_t value);   // 4 bytes
rt::Bytes f_Str_FloatToStrBigEndian(float value);    // 4 bytes, the sign's byte first

// The value of the first 2 or 4 bytes; further bytes are ignored.
int16_t f_Int_StrToShortBigEndian(const rt::Bytes& bytes);
int32_t f_Lng_StrToLongBigEndian(const rt::Bytes& bytes);
float f_Sng_StrToFloatBigEndian(const rt::Bytes& bytes);

}  // namespace teska
