/*
 * Queries the connected converter through f_Str_Send and turns the replies into values. Each
 * identify-based query sends its own identify request (command 0) and slices the reply: the model
 * from bytes 4 to 9, the version from bytes 11 and 12. The memory values first identify twice to
 * choose an access family, then send a memory read (command 6) that carries that family's access
 * code. Every public query runs inside guardQuery, so a short or missing reply becomes a
 * communication error named after the outermost query. The helpers at the end reverse bytes, build
 * words and turn minute counts into dates.
 */
#include "ostrel/link/converter_queries.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "vandrel/client/vandrel_client.h"

namespace ostrel {

namespace {

// A reply under 15 bytes is a communication error. The callers read as far as byte 13.
rt::Bytes identifyReply(SerialControl& control) {
  rt::Bytes reply = f_Str_Send(control, requestHeader(0, 0), 0, kRequestTimeout);
  if (reply.size() < 15) rt::raise(rt::kCommError, "f_Str_Send function, comunication error ! ");
  return reply;
}

}  // namespace

// The number is parsed from the printed text, so it always matches what f_Str_Version shows. Minor
// 105 prints as "3.05" and gives 3.05, the same as minor 5.
float versionNumber(int major, int minor) {
  std::string text = versionText(major, minor);
  float v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);  // independent of the locale
  return v;
}

std::string versionText(int major, int minor) {
  char buf[16];
  // Only the last two digits of minor are shown, zero-padded: minor 6 gives "3.06", minor 105
  // gives "3.05".
  std::snprintf(buf, sizeof buf, "%d.%02d", major, minor % 100);
  return buf;
}

std::string f_Str_Model(SerialControl& control) {
  return guardQuery("f_Str_Model", [&] { return identifyReply(control).substr(4, 6); });
}

float f_Sng_Version(SerialControl& control) {
  return guardQuery("f_Sng_Version", [&] {
    rt::Bytes r = identifyReply(control);
    return versionNumber(rt::byteAt(r, 11), rt::byteAt(r, 12));
  });
}

std::string f_Str_Version(SerialControl& control) {
  return guardQuery("f_Str_Version", [&] {
    rt::Bytes r = identifyReply(control);
    return r.substr(4, 6) + " Ver. " + versionText(rt::byteAt(r, 11), rt::byteAt(r, 12));
  });
}

int16_t f_Int_HardwareSets(SerialControl& control) {
  return guardQuery("f_Int_HardwareSets", [&] {
    rt::Bytes r = identifyReply(control);
    // Takes bytes 12 and 13, reversed, and reads them as a signed 16-bit value. In the tests,
    // hardware sets 0xA000 come out as -24576.
    return vandrel::StrToShort(f_Str_ReverseBytes(r.substr(12, 2)));
  });
}

bool f_Bol_BatchActive(SerialControl& control) {
  // The mask works on the signed value all the same: 0xA000 has bit 0x2000 set, 0x0001 does not.
  return (f_Int_HardwareSets(control) & 0x2000) != 0;
}

std::optional<AccessFamily> memoryFamily(const std::string& model, float version) {
  static const std::set<std::string> mainModels = {
      "QX6PTD", "QX K6P", "QX 405", "QX 406", "QX 512", "QX 513", "QX 622", "QX 731", "QX 732",
      "QX 733", "QX 741", "QX 742", "QX 743", "QX 857", "QX 518", "QX 784", "QX 785", "QX 786"};
  // The order of the checks matters. QX 621 and ZQ 621 below version 2.0 take the early family
  // before the ZQ test runs, so ZQ 621 reaches the ZQ family only from 2.0, while ZQ 731 is ZQ at
  // any version.
  bool early = version < 2.0f;
  if ((model == "QX 621" || model == "ZQ 621") && early) return AccessFamily::EarlyQx621;
  if (model == "ZQ 621" || model == "ZQ 731") return AccessFamily::Zq;
  if (model == "QX 621" || mainModels.count(model)) return AccessFamily::Main;
  return std::nullopt;
}

rt::Bytes readMemory(SerialControl& control, AccessFamily family, int position, int count) {
  // The request data are the access code, then position and count as one byte each. The 4 passed
  // to requestHeader is that data length, as checkPresence passes its own data size.
  rt::Bytes request = requestHeader(6, 4) + accessCode(family);
  request.push_back(static_cast<char>(position));
  request.push_back(static_cast<char>(count));
  // The early QX 621 firmware leaves the length byte out of its reply:
  // [h1][h2][0x86][data][CK], so its data start one byte sooner.
  bool early = family == AccessFamily::EarlyQx621;
  // The expected reply length is the count of data bytes plus 5 framing bytes, or 4 for the early
  // firmware. A normal read of 2 bytes needs 7 bytes and returns bytes 4 and 5.
  int length = count + (early ? 4 : 5);
  rt::Bytes reply = f_Str_Send(control, request, static_cast<int16_t>(length), kRequestTimeout);
  if (static_cast<int>(reply.size()) < length)
    rt::raise(rt::kCommError, "f_Str_Send function, comunication error ! ");
  return reply.substr(early ? 3 : 4, count);
}

int16_t f_Int_GetLanguage(SerialControl& control) {
  return guardQuery("f_Int_GetLanguage", [&] {
    std::string model = f_Str_Model(control);
    float version = f_Sng_Version(control);
    auto family = memoryFamily(model, version);
    // A model of no family is error 9, which guardQuery shows in a box before ending the program.
    if (!family) throw rt::Error(9, rt::programTitle(), "Subscript out of range");
    return static_cast<int16_t>(
        static_cast<unsigned char>(readMemory(control, *family, 0x40, 1)[0]) & 3);
  });
}

int32_t f_Int_GetSeriaNumber(SerialControl& control) {
  return guardQuery("f_Int_GetSeriaNumber", [&] {
    std::string model = f_Str_Model(control);
    float version = f_Sng_Version(control);
    auto family = memoryFamily(model, version);
    // A model of no family reads as serial number 0, and no memory read is sent.
    if (!family) return int32_t{0};
    // Reads two bytes from position 0, the first of them taken as the high byte.
    return f_Lng_WordBigEndian(readMemory(control, *family, 0, 2));
  });
}

rt::Bytes f_Str_StringDisplay(SerialControl& control, int16_t key, float version) {
  return guardQuery("f_Str_StringDisplay", [&] {
    // The key is checked before anything is sent, so an invalid key costs no request.
    if (key < 0 || key > 6)
      rt::raise(rt::kArgError, "f_Str_StringDisplay method, parameter value not valid ! ");
    auto ask = [&](int k, int part, size_t minimum) {
      rt::Bytes request = requestHeader(4, 2);
      request.push_back(static_cast<char>(k));
      request.push_back(static_cast<char>(part));
      rt::Bytes reply = f_Str_Send(control, request, 0, kDisplayTimeout);
      if (reply.size() < minimum)
        rt::raise(rt::kCommError, "f_Str_Send function, comunication error ! ");
      return reply;
    };
    // Firmware 2.0 and above sends one request with part 2 and needs at least 133 bytes back. The
    // slice from byte 4 holds up to 133 bytes: a 133-byte reply yields 129.
    if (version >= 2.0f) return ask(key, 2, 133).substr(4, 133);
    // Older firmware sends the key with the first half (part 0). The second half asks with key 0
    // and part 1, so the key press goes out only once.
    rt::Bytes first = ask(key, 0, 69).substr(4, 64);
    return first + ask(0, 1, 69).substr(4, 64);
  });
}

namespace {
struct PresenceCheck {
  const char* name;
  int command;
  rt::Bytes data;
  size_t minimum;
  enum { Byte, Signed16, Unsigned16 } width;
};

bool checkPresence(SerialControl& control, const PresenceCheck& c) {
  return guardQuery(c.name, [&] {
    rt::Bytes r =
        f_Str_Send(control, requestHeader(c.command, static_cast<int>(c.data.size())) + c.data, 0,
                   kRequestTimeout);
    // A reply that is too short, or one that answers another command, means no data rather than an
    // error. Only a failed send raises.
    if (r.size() < c.minimum) return false;
    // Byte 3 of the reply must carry the request's command with bit 0x80 set.
    if (rt::byteAt(r, 3) != static_cast<unsigned>(c.command | 0x80)) return false;
    int32_t first, second;
    switch (c.width) {
      case PresenceCheck::Byte:
        first = rt::byteAt(r, 5);
        second = rt::byteAt(r, 6);
        break;
      case PresenceCheck::Signed16:
        first = vandrel::StrToShort(f_Str_ReverseBytes(r.substr(4, 2)));
        second = vandrel::StrToShort(f_Str_ReverseBytes(r.substr(6, 2)));
        break;
      // StrToLong reads the reversed pair without a sign, so 0x80 in the high byte stays positive
      // here. The Signed16 read of the same bytes does not give a positive value.
      default:
        first = vandrel::StrToLong(f_Str_ReverseBytes(r.substr(4, 2)));
        second = vandrel::StrToLong(f_Str_ReverseBytes(r.substr(6, 2)));
        break;
    }
    // Data are present only when the first value is zero and the second is above zero.
    return first == 0 && second > 0;
  });
}
}  // namespace

bool f_Bol_CheckDataOnDataLoggerInt(SerialControl& control) {
  return checkPresence(
      control, {"f_Bol_CheckDataOnDataLoggerInt", 2, rt::bytes({0}), 7, PresenceCheck::Byte});
}
bool f_Bol_CheckDataOnDataLoggerQX784Ram(SerialControl& control) {
  return checkPresence(control, {"f_Bol_CheckDataOnDataLoggerQX784Ram", 2, rt::bytes({0, 0}), 9,
                                 PresenceCheck::Signed16});
}
bool f_Bol_CheckDataOnDataLoggerQX784Eeprom(SerialControl& control) {
  return checkPresence(control, {"f_Bol_CheckDataOnDataLoggerQX784Eeprom", 22, rt::bytes({0, 0}), 9,
                                 PresenceCheck::Unsigned16});
}
bool f_Bol_CheckEventOnDataLogger(SerialControl& control) {
  return checkPresence(
      control, {"f_Bol_CheckEventOnDataLogger", 11, rt::bytes({0}), 7, PresenceCheck::Byte});
}

std::string f_Str_ReverseBytes(const std::string& text) {
  return std::string(text.rbegin(), text.rend());
}

// Builds the four bytes [text[1], text[0], 0, 0] for StrToLong, so text[0] becomes the high byte:
// bytes 01 02 give 258. Missing bytes count as zero.
int32_t f_Lng_WordBigEndian(const std::string& text) {
  rt::Bytes b;
  b.push_back(text.size() > 1 ? text[1] : '\0');
  b.push_back(text.empty() ? '\0' : text[0]);
  b += rt::bytes({0, 0});
  return vandrel::StrToLong(b);
}

std::string f_Str_MinutesToDateTime(const std::string& minutes, int16_t dayFirst, bool) {
  int32_t n = 0;
  auto [end, ec] = std::from_chars(minutes.data(), minutes.data() + minutes.size(), n);
  // The whole text must be one decimal int32. Trailing characters, overflow such as "99999999999"
  // and empty text all give an empty result.
  if (ec != std::errc() || end != minutes.data() + minutes.size() || minutes.empty()) return {};
  // Floor division keeps negative stamps on the calendar instead of garbling them.
  auto floorDiv = [](int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  };
  // Minute 86399 is day 59 with 1439 minutes left over, which prints as 23:59.
  int64_t days = floorDiv(n, 1440);
  int64_t m = n - days * 1440;
  int hour = static_cast<int>(m / 60), minute = static_cast<int>(m % 60);
  // The days fall into 4-year cycles of 1461 days, each starting with a leap year, the first of
  // them 1992.
  int64_t cycle = floorDiv(days, 1461);
  int64_t r = days - cycle * 1461;
  // The leap first year holds r 0 to 365, and each later year 365 days: r 366 gives year 1, r 731
  // gives year 2.
  int64_t yearInCycle = (r - 1 + (r == 0 ? 1 : 0)) / 365;
  int64_t year = 1992 + 4 * cycle + yearInCycle;
  // Day of year counts from 0. Past the leap year one more day is taken off, so r 366 is day 0 of
  // 1993.
  int64_t dayOfYear = r - 365 * yearInCycle - (r > 365 ? 1 : 0);
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  while (month < 11) {
    // February has 29 days only in the first year of the cycle. Day 59 of 1992 runs past January's
    // 31 days and lands on day 28 of February, printed as 29/02.
    int len = lengths[month] + (month == 1 && yearInCycle == 0 ? 1 : 0);
    if (dayOfYear < len) break;
    dayOfYear -= len;
    ++month;
  }
  char date[32], time[16];
  int day = static_cast<int>(dayOfYear) + 1;
  if (dayFirst != 0)
    std::snprintf(date, sizeof date, "%02d/%02d/%04lld", day, month + 1,
                  static_cast<long long>(year));
  else
    std::snprintf(date, sizeof date, "%02d/%02d/%04lld", month + 1, day,
                  static_cast<long long>(year));
  std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
  // The global CSV separator joins date and time, giving "01/01/1992;00:00" when the separator is
  // ";".
  return std::string(date) + g_strCsvSeparator + time;
}

}  // namespace ostrel
