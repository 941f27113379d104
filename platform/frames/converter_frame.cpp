/*
 * Computes the one-byte frame checksum by rotating and adding each byte within 8 bits.
 */
#include "platform/frames/converter_frame.h"

namespace frames {

uint8_t checksum(const rt::Bytes& bytes) {
  unsigned c = 0;
  for (unsigned char b : bytes) {
    c = ((c << 1) | (c >> 7)) & 0xFF;
    c = (c + b) & 0xFF;
  }
  return static_cast<uint8_t>(c);
}

}  // namespace frames
