/*
 * Implements the checked reads. Every number goes through take, which raises before slicing a span
 * that runs past the end, and texts end at the next zero byte.
 */
#include "teska/mdd/mdd_bytes.h"

#include "platform/runtime/files.h"
#include "vandrel/client/vandrel_client.h"

namespace teska::mdd {

rt::Bytes Bytes::take(int p, int n) const {
  // For size 10 and n 4, p may be 0 to 6.
  if (p < 0 || p > size() - n) rt::raiseFileError(rt::kErrInputPastEnd);
  return t_.substr(static_cast<size_t>(p), static_cast<size_t>(n));
}

unsigned Bytes::byte(int p) const {
  return static_cast<unsigned char>(take(p, 1)[0]);
}

int16_t Bytes::i16(int p) const {
  return vandrel::StrToShort(take(p, 2));
}

int32_t Bytes::i32(int p) const {
  return vandrel::StrToLong(take(p, 4));
}

float Bytes::f32(int p) const {
  return vandrel::StrToFloat(take(p, 4));
}

int Bytes::zeroFrom(int p) const {
  if (p < 0 || p >= size()) rt::raiseFileError(rt::kErrInputPastEnd);
  const size_t z = t_.find('\0', static_cast<size_t>(p));
  if (z == rt::Bytes::npos) rt::raiseFileError(rt::kErrInputPastEnd);
  return static_cast<int>(z);
}

rt::Bytes Bytes::text(int p, int& next) const {
  const int z = zeroFrom(p);
  next = z + 1;
  // The zero byte stays out of the text: "ab" then a zero byte at p 0 gives z 2 and next 3.
  return t_.substr(static_cast<size_t>(p), static_cast<size_t>(z - p));
}

}  // namespace teska::mdd
