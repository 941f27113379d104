// The eight conversions. Bytes are assembled and taken apart with shifts, so
// the little-endian order holds whatever the host's own order is.
#include "vandrel/vandrel.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// The first `width` bytes of the input as an unsigned number, least
// significant first; bytes the input lacks count as zero.
template <typename U>
U readLittle(const unsigned char* data, size_t length) {
  if (!data) length = 0;
  const size_t n = length < sizeof(U) ? length : sizeof(U);
  U value = 0;
  for (size_t i = 0; i < n; ++i) value |= static_cast<U>(static_cast<U>(data[i]) << (8 * i));
  return value;
}

// A new counted string holding the bytes of `value`, least significant first.
template <typename U>
unsigned char* writeLittle(U value) {
  constexpr size_t n = sizeof(U);
  auto* block = static_cast<unsigned char*>(std::malloc(VANDREL_COUNT_SIZE + n + 2));
  if (!block) return nullptr;
  const uint32_t count = n;
  std::memcpy(block, &count, sizeof count);
  unsigned char* str = block + VANDREL_COUNT_SIZE;
  for (size_t i = 0; i < n; ++i) str[i] = static_cast<unsigned char>(value >> (8 * i));
  str[n] = 0;
  str[n + 1] = 0;
  return str;
}

}  // namespace

extern "C" {

int16_t StrToShort(const unsigned char* data, size_t length) {
  return std::bit_cast<int16_t>(readLittle<uint16_t>(data, length));
}
int32_t StrToLong(const unsigned char* data, size_t length) {
  return std::bit_cast<int32_t>(readLittle<uint32_t>(data, length));
}
float StrToFloat(const unsigned char* data, size_t length) {
  return std::bit_cast<float>(readLittle<uint32_t>(data, length));
}
double StrToDouble(const unsigned char* data, size_t length) {
  return std::bit_cast<double>(readLittle<uint64_t>(data, length));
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

void VandrelFree(unsigned char* str) {
  if (str) std::free(str - VANDREL_COUNT_SIZE);
}

}  // extern "C"
