// The bottom layer of the converter link: sends one request frame, skips the
// echo of its own bytes, reads the reply, checks its checksum and retries; it
// closes and reopens the window's port and owns the link settings.
//
// Request: [H1][H2][CMD][N][data...][CK]; reply: [h1][h2][CMD+0x80][N][data][CK].
// The line is half duplex with echo: every byte sent comes back before the reply.
#pragma once

#include <cstdint>

#include "ostrel/link/link_settings.h"
#include "platform/portsearch/port_search.h"
#include "platform/runtime/runtime.h"
#include "platform/serial/serial_control.h"

namespace ostrel {

using SerialControl = serial::SerialControl;

// Time-outs of the requests, in seconds.
constexpr float kRequestTimeout = 0.7f;
constexpr float kDisplayTimeout = 0.5f;
constexpr float kModuleFastTimeout = 0.4f;
constexpr float kEchoProbeTimeout = 0.2f;

// The four header bytes of a request: the two address bytes, the command and
// the length of the data that follow.
rt::Bytes requestHeader(int address1, int address2, int command, int length);
// The same addressed with the current address bytes (g_intFrameAddr1, g_intFrameAddr2).
rt::Bytes requestHeader(int command, int length);

// The frame checksum, 0-255: rotate left by one bit within 8 bits, add the byte.
int16_t f_Int_CheckSum(const rt::Bytes& bytes);

// Sends request + checksum and returns the checked reply: with count 0 the
// whole variable-length reply frame; with count > 0 the count bytes after the
// echo (count is the whole reply length). Sent at most g_intSendRetries + 1
// times; then raises the communication error.
rt::Bytes f_Str_Send(SerialControl& control, const rt::Bytes& request, int16_t count,
                     float timeout);
// The same with a retry limit of its own: sent at most retries + 1 times.
rt::Bytes sendWithRetries(SerialControl& control, const rt::Bytes& request, int16_t count,
                          float timeout, int retries);

// Reads one reply after the echo. total < 1: variable-length mode with the
// reply's N at lengthPosition; total >= 1: exactly total bytes, echo included.
// "" when the bytes do not come in time.
rt::Bytes f_Str_ReceiveFrame(SerialControl& control, int lengthPosition, float timeout,
                             int16_t total);

// Waits for count received characters and returns them, or "Timeout".
rt::Bytes f_Str_WaitInput(SerialControl& control, int16_t count, float timeout);

// Closes the port if it is open; false when the control reports an error.
bool f_Bol_ClosePort(SerialControl& control);

// Reopens the saved port at the saved speed (no search).
bool f_Bol_ReopenPort(SerialControl& control);

// Opens the control on a port at a speed, "<speed>,N,8,1", DTR on; closes it first.
using portsearch::openPortAt;

// The time `count` bytes take on the line at the port's speed (10 bit times a byte).
double lineSeconds(const SerialControl& control, int count);

// Waits until count bytes are waiting or the time-out passed, yielding to the
// event queue on every turn. The time-out is stretched by the time the bytes
// take on the line at the port's speed (10 bit times a byte), so that long
// replies at low speeds can arrive at all.
bool waitForCount(SerialControl& control, int count, double timeout);

// The error path of the converter queries: a communication error is raised
// again with the query's own description "<name> method, comunication error ! ";
// any other error shows the standard error box "Function <name> " and ends
// the program.
[[noreturn]] void queryFailed(const rt::Error& e, const char* procedure);

}  // namespace ostrel
