#include "teska/link/converter_queries.h"

#include "platform/frames/converter_frame.h"
#include "teska/link/big_endian.h"
#include "teska/link/port_search.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

constexpr int kWriteCommand = 5;
constexpr int kReadCommand = 6;
constexpr int kHardwareSets3Command = 10;
constexpr int16_t kHardwareSets3ReplyLength = 21;

[[noreturn]] void raiseInvalidCall() {
  throw rt::Error(kErrInvalidCall, rt::programTitle(), "Invalid procedure call or argument");
}

// A number as one byte of a frame; one that does not fit raises 5, as the
// runtime's conversion of a number into a character does.
char frameByte(long value) {
  if (value < 0 || value > 255) raiseInvalidCall();
  return static_cast<char>(value);
}

rt::Bytes identify(SerialControl& control) {
  return f_Str_Send(control, identifyRequest(v_Int_AddrDevice), kIdentifyReplyLength,
                    kQueryTimeout);
}

// [dev][memory-command byte][command][4 + data][code][address][count][data]
rt::Bytes memoryRequest(int command, int16_t code, size_t address, long count,
                        const rt::Bytes& data) {
  rt::Bytes request{frameByte(v_Int_AddrDevice), static_cast<char>(frames::kMemoryCommandByte),
                    static_cast<char>(command), frameByte(static_cast<long>(4 + data.size()))};
  request += f_Str_ShortToStrBigEndian(code);
  request += frameByte(static_cast<long>(address));
  request += frameByte(count);
  return request + data;
}

// The `count` memory bytes of a reply of count + 5 bytes whose checksum is
// right. A wrong one after a read is a failure numbered 0, without source or
// description. After a write it is a communication failure: the frame may
// or may not have reached the memory, so the caller reconnects and keeps its
// image to send again rather than give the change up; the read-back of a
// write counts as part of the write.
rt::Bytes memoryData(const rt::Bytes& reply, size_t count, bool write) {
  if (static_cast<unsigned>(f_Int_CheckSum(reply.substr(0, count + 4))) !=
      rt::byteAt(reply, count + 5)) {
    if (write) rt::raise(rt::kCommError, kBadWriteReply);
    throw rt::Error(0, "", "");
  }
  return reply.substr(4, count);
}

rt::Bytes sendMemoryFrame(SerialControl& control, const rt::Bytes& request, size_t count,
                          float timeout, bool write = false) {
  return memoryData(
      f_Str_SendWithoutCRC(control, request, static_cast<int16_t>(count + 5), timeout), count,
      write);
}

}  // namespace

rt::Bytes f_Str_Model(const std::string& caller, SerialControl& control) {
  try {
    return identify(control).substr(4, 6);
  } catch (const rt::Error& e) {
    communicationFailed(caller, "Function f_Str_Model ", e);
  }
}

std::string f_Str_Version(const std::string& caller, SerialControl& control) {
  try {
    const rt::Bytes reply = identify(control);
    const std::string minor = "0" + std::to_string(rt::byteAt(reply, 12));
    return reply.substr(4, 6) + " Ver. " + std::to_string(rt::byteAt(reply, 11)) + "." +
           minor.substr(minor.size() - 2);
  } catch (const rt::Error& e) {
    communicationFailed(caller, "Function f_Str_Version ", e);
  }
}

int16_t f_Int_HdwSets(const std::string& caller, SerialControl& control) {
  try {
    return f_Int_StrToShortBigEndian(identify(control).substr(12, 2));
  } catch (const rt::Error& e) {
    communicationFailed(caller, "Function f_Int_HdwSets ", e);
  }
}

int32_t f_Lng_HdwSets3(const std::string& caller, SerialControl& control) {
  try {
    const rt::Bytes request =
        rt::bytes({v_Int_AddrDevice & 0xFF, v_Int_AddrPC & 0xFF, kHardwareSets3Command, 0x00});
    return f_Lng_StrToLongBigEndian(
        f_Str_Send(control, request, kHardwareSets3ReplyLength, kQueryTimeout).substr(4, 4));
  } catch (const rt::Error& e) {
    communicationFailed(caller, "Function f_Lng_HdwSets3 ", e);
  }
}

rt::Bytes f_Str_ReadWorkMem(const std::string& caller, SerialControl& control, int16_t length,
                            int16_t code) {
  try {
    const rt::Bytes request = memoryRequest(kReadCommand, code, 0, length, "");
    return sendMemoryFrame(control, request, static_cast<size_t>(length), kQueryTimeout);
  } catch (const rt::Error& e) {
    communicationFailed(caller, "Function f_Str_ReadWorkMem ", e);
  }
}

rt::Bytes f_Str_WriteWorkMem(const std::string& caller, SerialControl& control, int16_t length,
                             int16_t code, const rt::Bytes& data) {
  try {
    if (data.size() < kTwoFrameWrite) {
      if (length < 0 || static_cast<size_t>(length) != data.size()) raiseInvalidCall();
      return sendMemoryFrame(control, memoryRequest(kWriteCommand, code, 0, length, data),
                             data.size(), kMemoryWriteTimeout, true);
    }
    // Both frames are built before the first goes out.
    const rt::Bytes head = data.substr(0, kFirstWriteFrame);
    const rt::Bytes tail = data.substr(kFirstWriteFrame);
    const rt::Bytes first = memoryRequest(kWriteCommand, code, 0, kFirstWriteFrame, head);
    const rt::Bytes second =
        memoryRequest(kWriteCommand, code, kFirstWriteFrame, static_cast<long>(tail.size()), tail);
    rt::Bytes echo = sendMemoryFrame(control, first, head.size(), kMemoryWriteTimeout, true);
    return echo + sendMemoryFrame(control, second, tail.size(), kMemoryWriteTimeout, true);
  } catch (const rt::Error& e) {
    communicationFailed(caller, "Function f_Str_WriteWorkMem ", e);
  }
}

rt::Bytes f_Str_WriteWorkMemVerified(const std::string& caller, SerialControl& control,
                                     int16_t length, int16_t code, const rt::Bytes& data) {
  const rt::Bytes echo = f_Str_WriteWorkMem(caller, control, length, code, data);
  if (data.size() < kTwoFrameWrite) return echo;
  try {
    const rt::Bytes request = memoryRequest(kReadCommand, code, 0, length, "");
    if (sendMemoryFrame(control, request, static_cast<size_t>(length), kQueryTimeout, true) != echo)
      rt::raise(rt::kCommError, kWriteNotVerified);
    return echo;
  } catch (const rt::Error& e) {
    communicationFailed(caller, "Function f_Str_WriteWorkMemVerified ", e);
  }
}

}  // namespace teska
