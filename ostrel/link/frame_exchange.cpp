#include "ostrel/link/frame_exchange.h"

#include <algorithm>

#include "platform/dialog/dialog_service.h"

namespace ostrel {

rt::Bytes requestHeader(int address1, int address2, int command, int length) {
  return rt::bytes({address1, address2, command, length});
}

rt::Bytes requestHeader(int command, int length) {
  return requestHeader(g_intFrameAddr1, g_intFrameAddr2, command, length);
}

int16_t f_Int_CheckSum(const rt::Bytes& bytes) {
  unsigned c = 0;
  for (unsigned char b : bytes) {
    c = ((c << 1) | (c >> 7)) & 0xFF;
    c = (c + b) & 0xFF;
  }
  return static_cast<int16_t>(c);
}

double lineSeconds(const SerialControl& control, int count) {
  double baud = control.baudRate() > 0 ? static_cast<double>(control.baudRate()) : 9600.0;
  return count * 10.0 / baud;
}

bool waitForCount(SerialControl& control, int count, double timeout) {
  double baud = control.baudRate() > 0 ? static_cast<double>(control.baudRate()) : 9600.0;
  double limit = timeout + count * 10.0 / baud;
  double start = rt::now();
  for (;;) {
    rt::doEvents();
    int have = control.inBufferCount();
    if (have >= count) return true;
    double elapsed = rt::now() - start;
    if (elapsed > limit) break;
    double left = limit - elapsed;
    // The missing bytes take at least their time on the line: serve events
    // through most of it instead of waking for every byte.
    double onLine = (count - have) * 10.0 / baud;
    if (onLine > 0.002)
      control.sleepOnLine(std::min(onLine - 0.001, left));
    else
      control.waitForData(left + 0.001);
  }
  // Bytes that came as the time ran out still count.
  return control.inBufferCount() >= count;
}

rt::Bytes f_Str_ReceiveFrame(SerialControl& control, int lengthPosition, float timeout,
                             int16_t total) {
  if (total >= 1) {
    control.setInputLen(total);
    if (!waitForCount(control, total, timeout)) return {};
    return control.input();
  }
  const int p = lengthPosition;
  control.setInputLen(p);
  if (!waitForCount(control, p, timeout)) return {};
  rt::Bytes head = control.input();
  int n = static_cast<unsigned char>(head.back());
  if (n == 255) rt::raise(rt::kCommError, "f_Str_Send function, comunication error ! ");
  control.setInputLen(n + 1);
  if (!waitForCount(control, n + 1, timeout)) return {};
  return head.substr(head.size() - 4) + control.input();
}

rt::Bytes f_Str_Send(SerialControl& control, const rt::Bytes& request, int16_t count,
                     float timeout) {
  const char* failure = "f_Str_Send function, comunication error ! ";
  rt::Bytes frame = request;
  frame.push_back(static_cast<char>(f_Int_CheckSum(request)));
  const int len = static_cast<int>(frame.size());
  try {
    if (len > 251) rt::raise(rt::kCommError, failure);
    for (int tries = 0;; ++tries) {
      control.setInBufferCount(0);
      control.setOutBufferCount(0);
      control.output(frame);
      rt::Bytes reply;
      if (count > 0) {
        rt::Bytes all =
            f_Str_ReceiveFrame(control, len + 4, timeout, static_cast<int16_t>(len + count));
        if (!all.empty()) reply = all.substr(len, count);
      } else {
        reply = f_Str_ReceiveFrame(control, len + 4, timeout, 0);
      }
      if (!reply.empty() && static_cast<unsigned char>(reply.back()) ==
                                f_Int_CheckSum(reply.substr(0, reply.size() - 1)))
        return reply;
      if (tries >= g_intSendRetries) rt::raise(rt::kCommError, failure);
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

void openPortAt(SerialControl& control, int32_t port, int32_t speed) {
  if (control.portOpen()) control.setPortOpen(false);
  control.setCommPort(port);
  control.setSettings(std::to_string(speed) + ",N,8,1");
  control.setDTREnable(true);
  control.setPortOpen(true);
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
