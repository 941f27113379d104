/*
 * Sends a VRT command as scrambled, checksummed frames over the converter's serial control and
 * gathers the framed reply. sSendVRTCommand scrambles the whole text and cuts it into frames. It
 * writes each frame after emptying both buffers and waits for its echo through
 * fStrInputFromSerial. It then sets the receive threshold to 1, so the receive event fires when
 * the reply arrives. fStrInputFromSerialVRT reads header and body pairs until the last-reply
 * frame, and sClearControlChar strips the line ends from what it returns.
 */
#include "ostrel/link/vrt_transport.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "ostrel/link/link_keys.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

// The program's file name in capitals ("OSTREL").
std::string fileName() {
  return rt::programNameCaps();
}

// The error path of the two waits: the application error base ends the
// program at once; any other error shows its box first.
[[noreturn]] void waitFailed(const rt::Error& e, const std::string& caller, const char* place) {
  if (e.number != rt::kErrorBase)
    dlg::msgBox(fileName() + "\r\n" + caller + "\r\n\r\n" + place + "\r\n\r\n" + rt::errorLines(e),
                dlg::Buttons::OK, dlg::Icon::Critical, vrtBoxTitle());
  rt::endProgram();
}

}  // namespace

std::string vrtBoxTitle() {
  return fileName() + " - Ver. " + std::to_string(kFileVersionMajor) + "." +
         std::to_string(kFileVersionMinor) + "." + std::to_string(kFileVersionRevision);
}

void sSendVRTCommand(const std::string& caller, SerialControl& control, int16_t address1,
                     int16_t address2, const std::string& command) {
  try {
    // The key is one character repeated 16 times, so every byte is XORed with the same value; with
    // key character 0x4B, 'A' (0x41) goes out as 0x0A.
    const std::string key(16, vrtKeyChar());
    // The carriage return is scrambled and framed with the command, so an empty command still
    // sends one frame of one byte.
    rt::Bytes text = command + '\r';
    // Scrambled whole, before it is cut, so the key position runs on across frames.
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char>(text[i] ^ key[i % key.size()]);

    for (size_t p = 0; p < text.size();) {
      const size_t rest = text.size() - p;
      // A 251-byte text (a 250-character command plus its carriage return) goes as frames of 250
      // and 1.
      const size_t n = std::min(rest, kVrtMaxPayload);
      rt::Bytes frame =
          requestHeader(address1, address2, rest <= kVrtMaxPayload ? kVrtLastFrame : kVrtMoreFrames,
                        static_cast<int>(n));
      frame += text.substr(p, n);
      // One checksum byte over the four header bytes and the payload closes the frame.
      frame.push_back(static_cast<char>(f_Int_CheckSum(frame)));
      // Both buffers are emptied before each frame, so the echo wait counts only this frame's
      // bytes; anything unread from before is dropped.
      control.setInBufferCount(0);
      control.setOutBufferCount(0);
      control.output(frame);
      // Only the echo's arrival counts, not its content.
      if (fStrInputFromSerial(caller, control, static_cast<int16_t>(frame.size()), kVrtEchoTimeout)
              .empty()) {
        dlg::msgBox("Comunication error !   Program terminated.", dlg::Buttons::OK,
                    dlg::Icon::Critical, vrtBoxTitle());
        rt::endProgram();
      }
      p += n;
      std::this_thread::sleep_for(std::chrono::duration<double>(kVrtFramePause));
    }
    // The threshold of 1 arms the receive event, so a caller can read the reply from its handler
    // instead of waiting here.
    control.setRThreshold(1);
  } catch (const rt::Error& e) {
    // Any other error is shown in a box titled " - OSTREL" and is replaced by the base error with
    // an empty description.
    if (e.number == rt::kErrorBase) throw;
    dlg::msgBox(
        fileName() + "\r\n" + caller + "\r\nSub sSendVRTCommand\r\n\r\n" + rt::errorLines(e),
        dlg::Buttons::OK, dlg::Icon::Critical, " - " + fileName());
    rt::raise(rt::kErrorBase, "");
  }
}

std::string fStrInputFromSerial(const std::string& caller, SerialControl& control, int16_t count,
                                float timeout) {
  try {
    // A frame takes its own time on the line; at 2400 bit/s a long frame
    // could never echo within half a second.
    const double limit = timeout + lineSeconds(control, count);
    const double start = rt::now();
    for (;;) {
      // Exactly count bytes are read and any extra bytes stay buffered; with 12 bytes buffered and
      // a count of 10, two remain.
      if (control.inBufferCount() >= count) {
        control.setInputLen(count);
        return control.input();
      }
      const double left = limit - (rt::now() - start);
      // At the deadline the function returns "" and leaves any partial bytes in the buffer.
      if (left <= 0) return {};
      // The function blocks on the port for the time left rather than polling, so the wait costs
      // almost no processor time.
      control.waitReadable(left);
    }
  } catch (const rt::Error& e) {
    waitFailed(e, caller, "Function fStrInputFromSerial");
  }
}

std::string fStrInputFromSerialVRT(const std::string& caller, SerialControl& control,
                                   float timeout) {
  try {
    const double start = rt::now();
    // One deadline, counted from the call, covers every frame of the reply, not each frame
    // separately.
    auto left = [&] { return timeout - (rt::now() - start); };
    std::string payloads;
    while (left() > 0) {
      // A frame is only started once its four header bytes are buffered.
      if (control.inBufferCount() < 4) {
        control.waitReadable(left());
        continue;
      }
      control.setInputLen(4);
      const rt::Bytes head = control.input();  // h1, h2, type, n
      const int n = static_cast<unsigned char>(head[3]);
      // The body is the payload plus its checksum, so n (0 to 255) needs n + 1 more bytes.
      while (control.inBufferCount() < n + 1) {
        // A time-out in the middle of a frame returns "" even when earlier frames were already
        // joined; the header just read is then lost.
        if (left() <= 0) return {};
        control.waitReadable(left());
      }
      control.setInputLen(n + 1);
      const rt::Bytes body = control.input();  // payload and checksum
      unsigned type = 0;
      // On a checksum mismatch the type stays 0, so the frame is neither joined nor able to end
      // the reply.
      if (f_Int_CheckSum(head + body.substr(0, n)) == static_cast<unsigned char>(body[n])) {
        payloads += body.substr(0, n);
        type = static_cast<unsigned char>(head[2]);
      }
      // Frames of any other type loop on to the next header.
      if (type == kVrtLastReply) return payloads;
    }
    return {};
  } catch (const rt::Error& e) {
    waitFailed(e, caller, "Function fStrInputFromSerialVRT");
  }
}

void sClearControlChar(const std::string& /*caller*/, std::string& text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') kept.push_back(c);
  text = std::move(kept);
}

}  // namespace ostrel
