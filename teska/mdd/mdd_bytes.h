// Reads of the decoded MDD text: little-endian numbers through the value
// library and texts ended by a zero byte. Every read is checked against the
// end of the text: a number whose bytes, or a text whose zero byte, lie past
// it raises run-time error 62 "Input past end of file", so a cut or forged
// file fails cleanly instead of being read beyond its end.
#pragma once

#include <cstdint>

#include "platform/runtime/runtime.h"

namespace teska::mdd {

class Bytes {
 public:
  explicit Bytes(const rt::Bytes& text) : t_(text) {}

  int size() const { return static_cast<int>(t_.size()); }
  unsigned byte(int p) const;  // the byte at p
  int16_t i16(int p) const;    // 2 bytes from p
  int32_t i32(int p) const;    // 4 bytes from p
  float f32(int p) const;      // 4 bytes from p, IEEE single
  // The offset of the first zero byte at or after p.
  int zeroFrom(int p) const;
  // The text from p up to the zero byte; next is set to the offset after it.
  rt::Bytes text(int p, int& next) const;

 private:
  rt::Bytes take(int p, int n) const;
  const rt::Bytes& t_;
};

}  // namespace teska::mdd
