/*
 * Reads one record from a QX 784 family converter's RAM or EEPROM logger, or clears that logger,
 * through one routine driven by each logger's command, highest index and clear code. A read sends
 * the index as high and low bytes. A clear sends the clear code as both bytes, so the one index
 * whose bytes equal the code is refused before anything is sent. guardDownload wraps both paths
 * under the logger's method name.
 */
#include "ostrel/link/erase_request.h"
#include "ostrel/loggers/download_support.h"
#include "ostrel/loggers/logger_downloads.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/program_state.h"

namespace ostrel {

using namespace logger_detail;

namespace {

struct RecordLogger {
  const char* name;
  int command;
  int32_t lastIndex;
  int clearCode;  // sent as both index bytes
};

RecordLogger ramLogger() {
  return {"f_Str_ReadRecDataLoggerQX784Ram", 2, 511, 0xAA};
}
RecordLogger eepromLogger() {
  // The EEPROM clear code follows g_strModel at each call; with 0xFF the matching index, 65535,
  // already lies past lastIndex 65534, so only 0xAA can collide with a read.
  return {"f_Str_ReadRecDataLoggerQX784Eeprom", 22, 65534, isQx784Family(g_strModel) ? 0xAA : 0xFF};
}

rt::Bytes readRecord(SerialControl& comm, const RecordLogger& logger, int32_t index, bool clear) {
  return guardDownload(logger.name, [&] {
    if (clear)
      return f_Str_SendErase(comm, request(logger.command, {logger.clearCode, logger.clearCode}),
                             6);
    if (index < 0 || index > logger.lastIndex)
      rt::raise(rt::kArgError, std::string(logger.name) + " method, parameter value not valid ! ");
    int high = index / 256, low = index % 256;
    // The converter cannot tell this read from the clear request.
    if (high == logger.clearCode && low == logger.clearCode)
      rt::raise(rt::kArgError, std::string(logger.name) + " method, record " +
                                   std::to_string(index) +
                                   " not read: its request is the one that clears the logger ! ");
    rt::Bytes reply = sendFrame(comm, request(logger.command, {high, low}));
    requireReply(reply, 42, logger.command);
    return reply;
  });
}

}  // namespace

rt::Bytes f_Str_ReadRecDataLoggerQX784Ram(SerialControl& comm, int16_t recordIndex, bool clear) {
  return readRecord(comm, ramLogger(), recordIndex, clear);
}

rt::Bytes f_Str_ReadRecDataLoggerQX784Eeprom(SerialControl& comm, int32_t recordIndex, bool clear) {
  return readRecord(comm, eepromLogger(), recordIndex, clear);
}

bool f_Bol_EepromReadWouldClear(int32_t recordIndex) {
  int code = eepromLogger().clearCode;
  return recordIndex == code * 256 + code;
}

}  // namespace ostrel
