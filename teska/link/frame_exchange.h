// Teska's transport on the converter link: one request frame, one reply of a
// length the caller knows in advance. The caller builds the request
// ([H1][H2][CMD][N][data], no checksum); the exchange appends the checksum,
// empties both buffers of the port, sends the frame, waits for the echo of
// its bytes and the reply together, cuts the echo off, tests the reply and
// sends the same frame again, six sends in all, before it raises the
// communication error (base + 1000). The port stays open whatever happens;
// nothing here opens, closes, reports or logs.
//
// Every send begins by emptying the input, so surplus bytes and a reply that
// came late never reach the next exchange. Waits serve the event queue and
// block on the port in between; window events run nested inside them, and
// must not start another exchange on the same port.
#pragma once

#include <cstdint>

#include "platform/runtime/runtime.h"
#include "platform/serial/serial_control.h"

namespace teska {

using serial::SerialControl;

// Time-outs the callers pass, in seconds.
inline constexpr float kQueryTimeout = 0.7f;  // identify, hardware sets, memory read, speed probe
inline constexpr float kMemoryWriteTimeout = 2.0f;  // each memory-write frame
inline constexpr float kEchoProbeTimeout = 0.2f;    // the echo probe's reads

// How many times a frame is sent before the communication error.
inline constexpr int kSends = 6;

// The frame checksum, 0-255.
int16_t f_Int_CheckSum(const rt::Bytes& bytes);
// The bytes from last to first.
rt::Bytes f_Str_ReverseBytes(const rt::Bytes& bytes);

// count bytes of the reply (its checksum included) whose checksum is right.
// Raises base + 1000, "f_Str_Send function, comunication error ! ", after six
// sends without one, and at once when the port refuses an operation.
rt::Bytes f_Str_Send(SerialControl& control, const rt::Bytes& request, int16_t count,
                     float timeout);
// The same without testing the reply's checksum: the caller tests it.
// Description "f_Str_SendWithoutCRC function, comunication error ! ".
rt::Bytes f_Str_SendWithoutCRC(SerialControl& control, const rt::Bytes& request, int16_t count,
                               float timeout);

// Waits until count bytes are waiting, then takes and returns exactly count;
// "" when they do not come within the time-out. Never raises: a failure of
// the port also gives "".
rt::Bytes f_Str_WaitInput(SerialControl& control, int16_t count, float timeout);

}  // namespace teska
