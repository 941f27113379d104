// What Teska asks the converter and gives it: the model text, the firmware
// version, the hardware-set bits in a 16-bit and a 32-bit form, the whole
// configuration memory (the working memory) and a new content for it. Each
// procedure builds one request, sends it through the frame exchange with the
// exact reply length it expects and takes its answer from fixed positions of
// the reply.
//
// The working-memory read (command 6) and write (command 5) carry the
// memory-command byte in header byte 2 and the caller's access code (the key
// code of access level 5 of the model's MDD file) as their first two data
// bytes, most significant first. The code travels in every memory frame, as
// the converter needs it; it is never part of a report, a log entry or an
// error text.
//
// Failures are reported in the short layout (procedure line, source, number,
// description): shown, kept in v_Str_LastError and logged with the caller
// name. The communication error of the exchange then goes on as it came
// (base + 1000); any other failure goes on as base + 513. A memory reply with
// a wrong checksum is not asked for again: after a read it is reported as a
// failure numbered 0 with empty source and description, after a write as the
// communication error.
#pragma once

#include <cstdint>
#include <string>

#include "teska/link/frame_exchange.h"

namespace teska {

// Writes below this many bytes go in one frame; longer ones in two, the
// first of kFirstWriteFrame bytes.
inline constexpr size_t kTwoFrameWrite = 200;
inline constexpr size_t kFirstWriteFrame = 120;

// The descriptions of the communication failures of a write: a reply with a
// wrong checksum, and a memory read back that is not what the write left.
inline constexpr const char* kBadWriteReply =
    "wrong checksum in the converter's reply to a memory write: its memory may be half written ! ";
inline constexpr const char* kWriteNotVerified =
    "the converter's memory read back after a write in two frames is not what it echoed ! ";

// The model text of the identify reply: 6 characters ("QX 741").
rt::Bytes f_Str_Model(const std::string& caller, SerialControl& control);
// The model, " Ver. ", the major version in decimal, "." and the last two
// digits of the minor version: "QX 741 Ver. 3.05".
std::string f_Str_Version(const std::string& caller, SerialControl& control);
// The identify reply's hardware-set bits, signed 16-bit.
int16_t f_Int_HdwSets(const std::string& caller, SerialControl& control);
// The hardware sets of command 10, signed 32-bit.
int32_t f_Lng_HdwSets3(const std::string& caller, SerialControl& control);

// The most bytes a working-memory read takes: one frame.
inline constexpr int16_t kMaxReadLength = 255;

// `length` bytes of the working memory from address 0, in one frame. A
// length outside 0-255 is refused (run-time error 5) before anything is sent.
rt::Bytes f_Str_ReadWorkMem(const std::string& caller, SerialControl& control, int16_t length,
                            int16_t code);
// Writes `data` from address 0 and returns the bytes the converter sent back
// (its memory where they went). Below 200 bytes one frame, whose byte count
// is `length` (it must be the length of data); from 200 bytes two frames,
// 120 bytes at address 0 and the rest at address 120, the second sent only
// after a good reply to the first. A reply with a wrong checksum is the
// communication error, as a missing one is. Data longer than 371 bytes would not fit
// two frames: it is refused (run-time error 5) before anything is sent, so
// that no write leaves the converter's memory half changed.
rt::Bytes f_Str_WriteWorkMem(const std::string& caller, SerialControl& control, int16_t length,
                             int16_t code, const rt::Bytes& data);
// The write-back of an edited image: f_Str_WriteWorkMem, and after a write
// in two frames (a converter may take the first and lose the second) the
// memory read back; only a memory equal to the echo counts as written, any
// other, or a read-back that fails, is the communication error. Returns the
// echo.
rt::Bytes f_Str_WriteWorkMemVerified(const std::string& caller, SerialControl& control,
                                     int16_t length, int16_t code, const rt::Bytes& data);

}  // namespace teska
