/*
 * Sends a request frame with its checksum byte appended and returns the reply that follows the
 * converter's echo of that frame. f_Str_Send and f_Str_SendWithoutCRC share one exchange loop and
 * differ only in whether the reply's last byte is tested as its checksum. Each send waits through
 * f_Str_WaitInput, which turns a port error into an empty result.
 */
#include "teska/link/frame_exchange.h"

#include <cstdint>

#include "platform/frames/converter_frame.h"

namespace teska {

int16_t f_Int_CheckSum(const rt::Bytes& bytes) {
  return frames::checksum(bytes);
}

rt::Bytes f_Str_ReverseBytes(const rt::Bytes& bytes) {
  return rt::Bytes(bytes.rbegin(), bytes.rend());
}

rt::Bytes f_Str_WaitInput(SerialControl& control, int16_t count, float timeout) {
  try {
    control.setInputLen(count);
    if (!serial::waitForInput(control, count, timeout)) return {};
    return control.input();
  } catch (const rt::Error&) {
    return {};
  }
}

namespace {

rt::Bytes exchange(SerialControl& control, const rt::Bytes& request, int16_t count, float timeout,
                   bool testChecksum, const char* failure) {
  rt::Bytes frame = request;
  frame.push_back(static_cast<char>(f_Int_CheckSum(request)));
  const size_t echo = frame.size();
  const int total = static_cast<int>(echo) + count;
  // A negative count, or an echo plus reply longer than the int16_t count that f_Str_WaitInput
  // takes, raises the communication error before anything is sent.
  if (count < 0 || total > INT16_MAX) rt::raise(rt::kCommError, failure);
  try {
    for (int send = 1; send <= kSends; ++send) {
      // Emptying both buffers before each send keeps bytes left by an earlier or late reply out of
      // this one.
      control.setInBufferCount(0);
      control.setOutBufferCount(0);
      control.output(frame);
      const rt::Bytes raw = f_Str_WaitInput(control, static_cast<int16_t>(total), timeout);
      // For the 4-byte identify request the echo is 5 bytes and 15 are asked for, so 20 are
      // awaited and bytes 5 to 19 are the reply. A timed-out wait gives an empty reply and another
      // send.
      const rt::Bytes reply = raw.size() > echo ? raw.substr(echo, count) : rt::Bytes();
      if (reply.empty()) continue;
      if (!testChecksum || static_cast<unsigned char>(reply.back()) ==
                               f_Int_CheckSum(reply.substr(0, reply.size() - 1)))
        return reply;
    }
  } catch (const rt::Error&) {
    // The port refused an operation: no further sends.
  }
  // Reached after kSends sends without a usable reply, or at once when the port raised.
  rt::raise(rt::kCommError, failure);
}

}  // namespace

rt::Bytes f_Str_Send(SerialControl& control, const rt::Bytes& request, int16_t count,
                     float timeout) {
  return exchange(control, request, count, timeout, true,
                  "f_Str_Send function, comunication error ! ");
}

rt::Bytes f_Str_SendWithoutCRC(SerialControl& control, const rt::Bytes& request, int16_t count,
                               float timeout) {
  return exchange(control, request, count, timeout, false,
                  "f_Str_SendWithoutCRC function, comunication error ! ");
}

}  // namespace teska
