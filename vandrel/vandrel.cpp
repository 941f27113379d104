// The eight conversions. Bytes are assembled and taken apart with shifts, so
// the little-endian order holds whatever the host's own order is.
#include "vandrel/vandrel.h"

#include <algorithm>
#include <bit>

namespace {

// The first bytes of a counted string as an unsigned number, least
// significant first; bytes beyond its count count as zero.
template <typename U>
U readLittle(const unsigned char* str) {
  const size_t n = std::min(VandrelLength(str), sizeof(U));
  U value = 0;
  for (size_t i = 0; i < n; ++i) value |= static_cast<U>(static_cast<U>(str[i]) << (8 * i));
  return value;
}

// A new counted string holding the bytes of `value`, least significant first.
template <typename U>
unsigned char* writeLittle(U value) {
  unsigned char bytes[sizeof(U)];
  for (size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  return VandrelAlloc(bytes, sizeof bytes);
}

}  // namespace

extern "C" {

int16_t StrToShort(const unsigned char* str) {
  return std::bit_cast<int16_t>(readLittle<uint16_t>(str));
}
int32_t StrToLong(const unsigned char* str) {
  return std::bit_cast<int32_t>(readLittle<uint32_t>(str));
}
float StrToFloat(const unsigned char* str) {
  return std::bit_cast<float>(readLittle<uint32_t>(str));
}
double StrToDouble(const unsigned char* str) {
  return std::bit_cast<double>(readLittle<uint64_t>(str));
}

unsigned char* ShortToStr(int16_t value) {
  return writeLittle(std::bit_cast<uint16_t>(value));
}
unsigned char* LongToStr(int32_t value) {
  return writeLittle(std::bit_cast<uint32_t>(value));
}
unsigned char* FloatToStr(float value) {
  return writeLittle(std::bit_cast<uint32_t>(value));
}
unsigned char* DoubleToStr(double value) {
  return writeLittle(std::bit_cast<uint64_t>(value));
}

}  // extern "C"
