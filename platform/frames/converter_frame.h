// What Ostrel, Teska and the converter simulator share of the converter frame
// protocol. A request is [H1][H2][CMD][N][N data bytes][CK], a reply
// [h1][h2][CMD+0x80][n][n data bytes][CK]; the line echoes every byte sent
// ahead of the reply; numbers inside the data are big-endian.
//
// It lies below all three: neither program may depend on the other, and the
// simulator must check and answer what the programs send byte for byte, so
// the checksum and the bytes they must agree on are defined once, here.
#pragma once

#include <cstdint>

#include "platform/runtime/runtime.h"

namespace frames {

// The frame checksum, 0-255: for each byte, rotate the sum left by one bit
// within 8 bits, then add the byte modulo 256. The empty string gives 0.
uint8_t checksum(const rt::Bytes& bytes);

// Header byte 2 of Teska's working-memory read (command 6) and write
// (command 5) in place of the PC address: the same for every model, and
// neither of the PC addresses 0xAA and 0xFF, so that the converter tells
// these commands from the queries.
inline constexpr int kMemoryCommandByte = 0x55;

}  // namespace frames
