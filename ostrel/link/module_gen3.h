// The external data-logger module, generation 3: presence check, its
// configuration block, per-channel configuration, the record counts of all
// channels, blocks of records and the table of measurement units. Each request
// carries the address bytes as they stand (both 0xFF while the window has the
// module addressed) and returns the raw part of the reply; the window decodes it.
//
// Requests (before the checksum); replies variable-length unless noted:
//   presence       H1 H2 09 00                    0.7 s  reply >= 6, byte 5 from a list
//   configuration  H1 H2 06 04 code(2) 00 22      0.7 s  fixed reply of 39 -> bytes 5-38
//   channel        H1 H2 11 01 channel            0.4 s  reply >= 79  -> bytes 5-78
//   record counts  H1 H2 0F 00                    0.4 s  reply >= 69  -> bytes 5-68
//   record block   H1 H2 10 03 channel 18 mode    0.4 s  reply >= 247 -> bytes 5-246
//   unit table     H1 H2 12 00                    0.4 s  reply >= 245 -> bytes 5-244
// The configuration code is the module's memory access code (a settings key).
#pragma once

#include <cstdint>

#include "ostrel/link/frame_exchange.h"

namespace ostrel {

// Mode byte of a record block request: a channel's first block, each next one.
constexpr int16_t kFirstBlock = 0x55;
constexpr int16_t kNextBlock = 0xAA;

// True when byte 5 of the presence reply is one of 64, 164-170, 174-176,
// 194-196, 220 (a generation-2 module, 220, passes as well).
bool f_Bol_CheckDataLoggerExtDorn3(SerialControl& control);
// The 34-byte configuration block.
rt::Bytes f_Str_ReadConfigDataLogExtDorn3(SerialControl& control);
// The 74-byte configuration of one channel.
rt::Bytes f_Str_ReadConfigChannelDataLogExtDorn3(SerialControl& control, uint8_t channel);
// 64 bytes: 32 record counts of 16 bits, high byte first, channel 0 first.
rt::Bytes f_Str_ReadNumRecChannelDataLogExtDorn3(SerialControl& control);
// One 242-byte block of records: a spare byte, the number of records in the
// block (0-24), then room for 24 records of 10 bytes. Channel and mode go out
// as single bytes; a value outside 0-255 is a run-time error. A next block
// (any mode but kFirstBlock) is asked once, never sent again after a failure:
// the module has moved on with it.
rt::Bytes f_Str_ReadRecDataLogExtDorn3(SerialControl& control, int16_t channel, int16_t mode);
// 240 bytes: 60 unit names of 4 bytes, entry 0 first.
rt::Bytes f_Str_ReadTabUnitDataLogExtDorn3(SerialControl& control);

}  // namespace ostrel
