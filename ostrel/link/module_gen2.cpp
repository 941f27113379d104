/*
 * Builds the generation-2 module requests and the identify request on one path. moduleRequest puts
 * the command and data under requestHeader, sends them through f_Str_Send and rejects replies
 * below a minimum length. The queries then pick fields out of the reply, by 1-based position
 * through rt::byteAt or by 0-based substr. Most queries run inside guardQuery under a name that
 * appears in their error text. The two version functions catch every std::exception instead, and
 * the record functions check their arguments before anything is sent.
 */
#include "ostrel/link/module_gen2.h"

#include <algorithm>
#include <charconv>

#include "ostrel/link/converter_queries.h"
#include "ostrel/link/erase_request.h"
#include "vandrel/client/vandrel_client.h"

namespace ostrel {

namespace {

// Shortest replies accepted. 72 leaves room for the 64 record bytes taken from offset 7, and 15
// lets identify reach byte 12, the minor number.
constexpr size_t kRecordReply = 72;   // configuration and data records
constexpr size_t kClosingReply = 67;  // the closing request
constexpr size_t kIdentifyReply = 15;

// Address 0xFFFF with channel 0 reads the configuration record. Each field query sends its own
// request, so reading two fields costs two round trips.
rt::Bytes configurationRecord(SerialControl& control) {
  return moduleRequest(control, 0x02, rt::bytes({0xFF, 0xFF, 0x00}), kRecordReply, kRequestTimeout);
}

// The minor number as two digits: "0" in front, the last two characters kept
// (5 -> "05", 123 -> "23").
std::string twoDigitMinor(unsigned minor) {
  std::string s = std::to_string(minor);
  s.insert(s.begin(), '0');
  return s.substr(s.size() - 2);
}

// Identify reply: name (bytes 5-10), major (11), minor (12).
rt::Bytes identifyReply(SerialControl& control) {
  return moduleRequest(control, 0x00, {}, kIdentifyReply, kRequestTimeout);
}

// Characters start..start+len-1 (1-based) of a text; nothing past its end.
std::string mid(const std::string& s, size_t start, size_t len) {
  // A start past the end gives empty text, and substr cuts a length that runs past the end:
  // mid("12MAR", 3, 3) is "MAR" and mid("12MAR", 6, 2) is "".
  if (start > s.size()) return {};
  return s.substr(start - 1, len);
}

}  // namespace

rt::Bytes moduleRequest(SerialControl& control, int command, const rt::Bytes& data, size_t shortest,
                        float timeout, int16_t count) {
  const rt::Bytes request = requestHeader(command, static_cast<int>(data.size())) + data;
  rt::Bytes reply = f_Str_Send(control, request, count, timeout);
  // Only a lower bound is checked; a longer reply passes whole and callers cut what they need.
  if (reply.size() < shortest) rt::raise(rt::kCommError, "short reply");
  return reply;
}

bool f_Bol_CheckDataLoggerExtDorn2(SerialControl& control) {
  return guardQuery("f_Bol_CheckDataLoggerExtDorn2", [&] {
    rt::Bytes r = moduleRequest(control, 0x09, {}, 6, kRequestTimeout);
    return rt::byteAt(r, 5) == 220;
  });
}

std::string f_Str_VersionDataLoggerExt(SerialControl& control) {
  try {
    rt::Bytes r = identifyReply(control);
    return r.substr(4, 6) + " Ver. " + std::to_string(rt::byteAt(r, 11)) + "." +
           twoDigitMinor(rt::byteAt(r, 12));
  } catch (const std::exception&) {
    // Every failure, communication or other, gives empty text rather than an error.
    return {};
  }
}

float f_Sng_VersionDataLoggerExt(SerialControl& control) {
  try {
    rt::Bytes r = identifyReply(control);
    // The number is parsed from the text the string version shows: major 12 with minor 40 gives
    // "12.40" and 12.4, and minor 123 gives "1.23". If parsing fails, value keeps its 0.
    std::string text = std::to_string(rt::byteAt(r, 11)) + "." + twoDigitMinor(rt::byteAt(r, 12));
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t f_Lng_AnnouncedRecDataLoggerExtDorn2(SerialControl& control) {
  // Failures here are reported under the name f_Lng_NumRecDataLoggerExtDorn2, whichever of the two
  // count functions was called.
  return guardQuery("f_Lng_NumRecDataLoggerExtDorn2", [&] {
    rt::Bytes r = configurationRecord(control);
    // Bytes 5 and 6 (0-based 4 and 5) are swapped and padded with two zero bytes into the four
    // bytes vandrel::StrToLong converts, so every count needs the conversion library.
    rt::Bytes le = {r[5], r[4], '\0', '\0'};
    return vandrel::StrToLong(le);
  });
}

int32_t f_Lng_NumRecDataLoggerExtDorn2(SerialControl& control) {
  // Records past 65510 cannot be requested: a larger count would make a
  // download fail at its end, so every larger count reads as the most there is.
  return std::min(f_Lng_AnnouncedRecDataLoggerExtDorn2(control), kMaxModuleRecord);
}

int16_t f_Int_NumChannelDataLoggerExtDorn2(SerialControl& control) {
  return guardQuery("f_Int_NumChannelDataLoggerExtDorn2", [&] {
    return static_cast<int16_t>(rt::byteAt(configurationRecord(control), 7));
  });
}

int16_t f_Int_AddressDataLoggerExtDorn2(SerialControl& control) {
  return guardQuery("f_Int_AddressDataLoggerExtDorn2", [&] {
    return static_cast<int16_t>(rt::byteAt(configurationRecord(control), 14));
  });
}

std::string f_Str_ChannelCommDataLoggerExtDorn2(SerialControl& control) {
  return guardQuery("f_Str_ChannelCommDataLoggerExtDorn2", [&]() -> std::string {
    switch (rt::byteAt(configurationRecord(control), 15)) {
      case 0:
        return " RS-232 ";
      case 1:
        return " RS-485 ";
      case 2:
        return " BUS INTERNO ";
      default:
        return "";
    }
  });
}

std::string moduleRecordText(const rt::Bytes& raw) {
  std::string t;
  // Zero bytes are dropped before any cutting, so a zero inside the date shifts every later field.
  for (char c : raw)
    if (c != '\0') t.push_back(c);
  if (t.empty()) return {};
  // Positions in the compacted text are 1-based: 1-2 day, 3-5 month, 6-7 year, 8 skipped, 9-16
  // time, then 17-32, 33-48 and 49-56 as display lines.
  return "Time:  " + mid(t, 1, 2) + " " + mid(t, 3, 3) + " " + mid(t, 6, 2) + "   " + mid(t, 9, 8) +
         "\r\n" + mid(t, 17, 16) + " \r\n" + mid(t, 33, 16) + " \r\n" + mid(t, 49, 8);
}

rt::Bytes f_Str_ReadRecBytesDataLoggerExtDorn2(SerialControl& control, int32_t record,
                                               int16_t channel) {
  const char* name = "f_Str_ReadRecDataLoggerExtDorn2";
  // The range check comes before guardQuery, so a bad argument reaches the caller as the argument
  // error and nothing is sent.
  if (record < 1 || record > kMaxModuleRecord || channel < 0 || channel > 255)
    rt::raise(rt::kArgError, std::string(name) + " method, parameter value not valid ! ");
  return guardQuery(name, [&] {
    // Record n is stored at address n-1, high byte first: record 256 goes out as 00 FF, and record
    // 65510 as FF E5.
    const int32_t address = record - 1;
    rt::Bytes r = moduleRequest(control, 0x02, rt::bytes({address >> 8, address & 0xFF, channel}),
                                kRecordReply, kRequestTimeout);
    return r.substr(7, 64);
  });
}

std::string f_Str_ReadRecDataLoggerExtDorn2(SerialControl& control, int32_t record,
                                            int16_t channel) {
  return moduleRecordText(f_Str_ReadRecBytesDataLoggerExtDorn2(control, record, channel));
}

bool f_Bol_ReadRecFFEEDataLoggerExtDorn2(SerialControl& control, int16_t channel) {
  const char* name = "f_Bol_ReadRecFFEEDataLoggerExtDorn2";
  if (channel < 0 || channel > 255)
    rt::raise(rt::kArgError, std::string(name) + " method, parameter value not valid ! ");
  try {
    f_Str_SendErase(control, requestHeader(0x02, 3) + rt::bytes({0xFF, 0xEE, channel}),
                    kClosingReply);
  } catch (const rt::Error& e) {
    // Only the communication error is named here; the caller handles every error.
    if (!rt::isCommError(e)) throw;
    rt::raise(rt::kCommError, std::string(name) + " method, comunication error ! ");
  }
  return true;
}

}  // namespace ostrel
