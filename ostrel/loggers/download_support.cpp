/*
 * Builds single-record requests, sends them, checks each reply and walks a logger's records by
 * index. readRecords asks each record through askRecord and fills a LoggerRecordCount, whose look
 * keeps the first and last replies taken. clearIfUnchanged later asks those kept replies again,
 * through recordAgain in the event logger, before any clear goes out, so it needs a readRecords
 * run first. rt::byteAt reads reply bytes 0-based (3 the echoed command, 5 the record index, 6 the
 * count), while longAt, floatAt and textAt take 1-based positions.
 */
#include "ostrel/loggers/download_support.h"

#include <algorithm>

#include "ostrel/state/path_dialogs.h"
#include "vandrel/client/vandrel_client.h"

namespace ostrel::logger_detail {

rt::Bytes request(int command, std::initializer_list<int> data) {
  rt::Bytes r = requestHeader(command, static_cast<int>(data.size()));
  // Each int is narrowed to one byte by static_cast<char>, so only values 0 to 255 come through
  // unchanged.
  for (int b : data) r.push_back(static_cast<char>(b));
  return r;
}

rt::Bytes sendFrame(SerialControl& comm, const rt::Bytes& request) {
  return f_Str_Send(comm, request, 0, kRequestTimeout);
}

void requireReply(const rt::Bytes& reply, size_t minimum, int command) {
  if (reply.size() < minimum)
    rt::raise(rt::kCommError, "reply of " + std::to_string(reply.size()) + " bytes, too short");
  // The reply echoes the command with its top bit set: command 11 must come back as 0x8B in byte
  // 3.
  if (rt::byteAt(reply, 3) != static_cast<unsigned>(command | 0x80))
    rt::raise(rt::kCommError, "reply to another command");
}

namespace {

// The reply to the request of record i, asked again (twice at most) while
// it names another record; the last reply comes back.
rt::Bytes askRecord(SerialControl& comm, int command, int i, size_t minimum) {
  // At most three requests go out (ask 0, 1 and 2); a reply failing requireReply throws at once,
  // without a further ask.
  constexpr int kAskAgain = 2;
  rt::Bytes reply;
  for (int ask = 0; ask <= kAskAgain; ++ask) {
    reply = sendFrame(comm, request(command, {i}));
    requireReply(reply, minimum, command);
    if (static_cast<int>(rt::byteAt(reply, 5)) == i) break;
  }
  return reply;
}

}  // namespace

bool readRecords(SerialControl& comm, int command, int32_t most, size_t minimum,
                 LoggerRecordCount& count, const std::function<bool(const rt::Bytes&)>& take) {
  // Reset first so a reused count carries nothing from an earlier download.
  count = {};
  for (int i = 0; i < most; ++i) {
    const rt::Bytes reply = askRecord(comm, command, i, minimum);
    const int named = rt::byteAt(reply, 5);
    if (named != i) {
      // The entry keeps the 1-based record asked, the reply length and the 1-based record the
      // reply named instead.
      count.leftOut.push_back({i + 1, reply.size(), named + 1});
    } else {
      const int32_t announced = rt::byteAt(reply, 6);
      // fellFrom keeps the highest count seen before a drop: counts 5 then 3 leave fellFrom at
      // least 5.
      if (announced < count.announced) count.fellFrom = std::max(count.fellFrom, count.announced);
      count.announced = announced;
      if (i >= count.announced) {
        // empty is set only when reading stops at index 0; stopping later is a count that shrank
        // below a record already reached.
        count.empty = i == 0;
        return false;
      }
      if (take(reply)) {
        ++count.read;
        // firstRead is set only from index 0, while read is overwritten by each record taken and
        // ends as the last one.
        if (i == 0) count.look.firstRead = reply;
        count.look.read = reply;
      } else {
        count.leftOut.push_back({i + 1, reply.size()});
      }
    }
    // With a count of 3, this returns true after index 2, whether that record was taken or left
    // out.
    if (count.announced > 0 && i + 1 >= count.announced) return true;
  }
  // Reaching `most` before the count's last record gives false.
  return false;
}

void clearIfUnchanged(SerialControl& comm, LastLook& look,
                      const std::function<rt::Bytes(const rt::Bytes& read)>& again,
                      const rt::Bytes& clearRequest) {
  // Reset first, so a throw or a mismatch leaves None.
  look.clear = EraseOutcome::None;
  if (look.read.empty()) rt::raise(rt::kArgError, "no reply read to compare before the clear");
  // The count, reply byte 6, may have grown since the first record was read,
  // and the checksum with it.
  const auto asideCount = [](rt::Bytes reply) {
    if (reply.size() > 6) {
      reply[5] = '\0';
      reply.pop_back();
    }
    return reply;
  };
  const auto looksSame = [&] {
    look.now.clear();
    look.firstNow.clear();
    look.inPlace = false;
    // The first reply is asked again only when it differs from the last; a mismatch there ends the
    // look before the last record is asked.
    if (!look.firstRead.empty() && look.firstRead != look.read) {
      look.firstNow = again(look.firstRead);
      if (asideCount(look.firstNow) != asideCount(look.firstRead)) return false;
    }
    look.now = again(look.read);
    // inPlace compares with the count set aside, while the result below needs an exact match.
    look.inPlace = asideCount(look.now) == asideCount(look.read);
    return look.now == look.read;
  };
  if (!looksSame()) return;
  // The erase closure sends clearRequest through f_Str_SendErase; looksSame is handed along with
  // it.
  look.clear = eraseAfterTheLook([&] { f_Str_SendErase(comm, clearRequest, 0); }, looksSame);
}

rt::Bytes recordAgain(SerialControl& comm, int command, const rt::Bytes& read, size_t minimum) {
  const int index = static_cast<int>(rt::byteAt(read, 5));
  rt::Bytes reply = askRecord(comm, command, index, minimum);
  // Unlike readRecords, which records the miss in leftOut, a reply still naming another record
  // after the retries throws.
  if (static_cast<int>(rt::byteAt(reply, 5)) != index)
    rt::raise(rt::kCommError, "replies to another record");
  return reply;
}

int32_t longAt(const rt::Bytes& reply, size_t position) {
  // position 11 reads 0-based bytes 10 to 13, reversed before StrToLong.
  return vandrel::StrToLong(f_Str_ReverseBytes(reply.substr(position - 1, 4)));
}

float floatAt(const rt::Bytes& reply, size_t position) {
  return vandrel::StrToFloat(f_Str_ReverseBytes(reply.substr(position - 1, 4)));
}

std::string textAt(const rt::Bytes& reply, size_t position, size_t width) {
  // A fixed width is cut first, so a text shorter than `width` loses its NUL padding.
  return f_Str_RemoveNull(reply.substr(position - 1, width));
}

}  // namespace ostrel::logger_detail
