/*
 * Converts 16- and 32-bit integers and floats to and from big-endian bytes by reversing the
 * memory-order bytes that the vandrel library produces or expects. Each reader first checks the
 * input length, then takes only the leading bytes.
 */
#include "teska/link/big_endian.h"

#include "teska/link/frame_exchange.h"
#include "vandrel/client/vandrel_client.h"

namespace teska {

namespace {

// The first `width` bytes, last first.
rt::Bytes firstReversed(const rt::Bytes& bytes, size_t width) {
  // Input shorter than the width raises error 5 instead of reading past the end; for example, one
  // byte given to the 2-byte reader.
  if (bytes.size() < width)
    throw rt::Error(kErrInvalidCall, rt::programTitle(), "Invalid procedure call or argument");
  return f_Str_ReverseBytes(bytes.substr(0, width));
}

}  // namespace

rt::Bytes f_Str_ShortToStrBigEndian(int16_t value) {
  return f_Str_ReverseBytes(vandrel::ShortToStr(value));
}

rt::Bytes f_Str_LongToStrBigEndian(int32_t value) {
  return f_Str_ReverseBytes(vandrel::LongToStr(value));
}

rt::Bytes f_Str_FloatToStrBigEndian(float value) {
  return f_Str_ReverseBytes(vandrel::FloatToStr(value));
}

int16_t f_Int_StrToShortBigEndian(const rt::Bytes& bytes) {
  return vandrel::StrToShort(firstReversed(bytes, 2));
}

int32_t f_Lng_StrToLongBigEndian(const rt::Bytes& bytes) {
  return vandrel::StrToLong(firstReversed(bytes, 4));
}

float f_Sng_StrToFloatBigEndian(const rt::Bytes& bytes) {
  return vandrel::StrToFloat(firstReversed(bytes, 4));
}

}  // namespace teska
