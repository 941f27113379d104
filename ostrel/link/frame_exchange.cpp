/*
 * Builds request frames, appends their checksum, sends them over the echoing half-duplex line and
 * reads the reply that follows the echo. sendWithRetries drives each try: it clears both buffers,
 * writes the frame and lets f_Str_ReceiveFrame read the echo and the reply together. Every wait
 * goes through waitForCount, which stretches the time-out by the bytes' line time. Only a missing
 * reply or a failed checksum leads to another send. Port closing and reopening report failure as
 * false, and queryFailed turns a query's error into its own message or ends the program.
 */
#include "ostrel/link/frame_exchange.h"

#include "platform/dialog/dialog_service.h"
#include "platform/frames/converter_frame.h"

namespace ostrel {

rt::Bytes requestHeader(int address1, int address2, int command, int length) {
  return rt::bytes({address1, address2, command, length});
}

rt::Bytes requestHeader(int command, int length) {
  return requestHeader(g_intFrameAddr1, g_intFrameAddr2, command, length);
}

int16_t f_Int_CheckSum(const rt::Bytes& bytes) {
  return frames::checksum(bytes);
}

double lineSeconds(const SerialControl& control, int count) {
  return serial::lineTime(control, count);
}

bool waitForCount(SerialControl& control, int count, double timeout) {
  return serial::waitForInput(control, count, timeout + lineSeconds(control, count));
}

rt::Bytes f_Str_ReceiveFrame(SerialControl& control, int lengthPosition, float timeout,
                             int16_t total) {
  if (total >= 1) {
    control.setInputLen(total);
    if (!waitForCount(control, total, timeout)) return {};
    return control.input();
  }
  // In variable-length mode, lengthPosition covers the echo plus the reply's four header bytes, so
  // the last byte read is the reply's N.
  const int p = lengthPosition;
  control.setInputLen(p);
  if (!waitForCount(control, p, timeout)) return {};
  rt::Bytes head = control.input();
  int n = static_cast<unsigned char>(head.back());
  if (n == 255) rt::raise(rt::kCommError, "f_Str_Send function, comunication error ! ");
  // N data bytes plus the checksum byte are still to come.
  control.setInputLen(n + 1);
  if (!waitForCount(control, n + 1, timeout)) return {};
  // Drops the echo and keeps only the reply. For the 5-byte identify request this reads 9 bytes
  // and finds N = 0x0A, then reads 11 more and returns 4 + 11 = 15 bytes.
  return head.substr(head.size() - 4) + control.input();
}

rt::Bytes f_Str_Send(SerialControl& control, const rt::Bytes& request, int16_t count,
                     float timeout) {
  return sendWithRetries(control, request, count, timeout, g_intSendRetries);
}

rt::Bytes sendWithRetries(SerialControl& control, const rt::Bytes& request, int16_t count,
                          float timeout, int retries) {
  const char* failure = "f_Str_Send function, comunication error ! ";
  rt::Bytes frame = request;
  // The checksum is always within 0-255, so it fits the one appended byte.
  frame.push_back(static_cast<char>(f_Int_CheckSum(request)));
  const int len = static_cast<int>(frame.size());
  try {
    // A frame longer than 251 bytes fails before anything goes out on the line.
    if (len > 251) rt::raise(rt::kCommError, failure);
    for (int tries = 0;; ++tries) {
      // Emptying both buffers first keeps leftovers from an earlier try out of this try's reply.
      control.setInBufferCount(0);
      control.setOutBufferCount(0);
      control.output(frame);
      rt::Bytes reply;
      if (count > 0) {
        rt::Bytes all =
            f_Str_ReceiveFrame(control, len + 4, timeout, static_cast<int16_t>(len + count));
        // The fixed-length read includes the echo, so the reply is the `count` bytes after the
        // first `len`.
        if (!all.empty()) reply = all.substr(len, count);
      } else {
        reply = f_Str_ReceiveFrame(control, len + 4, timeout, 0);
      }
      if (!reply.empty() && static_cast<unsigned char>(reply.back()) ==
                                f_Int_CheckSum(reply.substr(0, reply.size() - 1)))
        return reply;
      // `tries` starts at 0, so a limit of 3 allows 4 sends in all.
      if (tries >= retries) rt::raise(rt::kCommError, failure);
    }
  } catch (const serial::SerialError&) {
    // A closed port or any other fault of the line: no further tries.
    rt::raise(rt::kCommError, failure);
  }
}

rt::Bytes f_Str_WaitInput(SerialControl& control, int16_t count, float timeout) {
  control.setInputLen(count);
  if (!waitForCount(control, count, timeout)) return "Timeout";
  return control.input();
}

bool f_Bol_ClosePort(SerialControl& control) {
  try {
    if (control.portOpen()) control.setPortOpen(false);
    return true;
  } catch (const rt::Error&) {
    return false;
  }
}

bool f_Bol_ReopenPort(SerialControl& control) {
  try {
    openPortAt(control, g_lngCommPort, g_lngBaudRate);
    return true;
  } catch (const rt::Error&) {
    return false;
  }
}

void queryFailed(const rt::Error& e, const char* procedure) {
  if (rt::isCommError(e))
    rt::raise(rt::kCommError, std::string(procedure) + " method, comunication error ! ");
  dlg::msgBox(rt::errorBoxText(std::string("Function ") + procedure + " ", e), dlg::Buttons::OK,
              dlg::Icon::Exclamation);
  rt::endProgram();
}

}  // namespace ostrel
