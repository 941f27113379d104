/*
 * Sends an erase request once with no resend, and runs the erase-then-look loop. After each lost
 * reply, the look decides whether to send the erase again, return an outcome, or give up with the
 * communication error.
 */
#include "ostrel/link/erase_request.h"

namespace ostrel {

rt::Bytes f_Str_SendErase(SerialControl& control, const rt::Bytes& request, size_t shortest) {
  rt::Bytes reply = sendWithRetries(control, request, 0, kRequestTimeout, 0);
  if (reply.size() < shortest)
    rt::raise(rt::kCommError, "reply of " + std::to_string(reply.size()) + " bytes to the erase");
  return reply;
}

EraseOutcome eraseAfterTheLook(const std::function<void()>& erase,
                               const std::function<bool()>& looksSame) {
  for (int sent = 1;; ++sent) {
    try {
      erase();
      return EraseOutcome::Confirmed;
    } catch (const rt::Error& e) {
      if (!rt::isCommError(e)) throw;
    }
    try {
      if (!looksSame()) return EraseOutcome::LostThenChanged;
    } catch (const rt::Error& e) {
      if (!rt::isCommError(e)) throw;
      return EraseOutcome::LostThenSilent;
    }
    // `sent` counts the erases already sent. With a limit of 3, the fourth lost reply followed by
    // a look that still finds the same raises; with a limit of 0 the first one does.
    if (sent > g_intSendRetries)
      rt::raise(rt::kCommError,
                "no reply to the erase, and the logger, looked at after each, holds what it held");
  }
}

}  // namespace ostrel
