// The converter's own loggers over the link: the internal data logger, the
// event logger and the min/max logger, each read into report texts (and a
// CSV text for the internal data logger) or cleared; and the record reads of
// the QX 784 family's RAM and EEPROM loggers, whose texts the window makes.
//
// Each routine runs inside a converter window's polling loop and hands back
// texts for the window to append to its files. A communication failure comes
// back as the communication error (rt::kCommError) with the routine's own
// description; nothing is cleared by a download, only by the clear call, which
// the windows make once the texts are written. Other run-time errors show the
// standard error box and end the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ostrel/link/erase_request.h"
#include "ostrel/link/frame_exchange.h"

namespace ostrel {

// The most records a download reads of the internal data logger and of the
// event logger.
constexpr int32_t kInternalLoggerRecords = 32;
constexpr int32_t kEventLoggerRecords = 64;

// The two record lengths of the QX 513 and QX 741 internal data logger's
// replies: a flow record and an input record.
constexpr size_t kFlowRecordReply = 33;
constexpr size_t kInputRecordReply = 49;

// A record that a download asked for but left out of its report: its
// number (the record index + 1, as the report numbers records), the length
// of its reply and, when every reply to its request named another record
// (a stale reply), that record's number; 0 when the reply named the record
// asked but its length is neither record length.
struct LeftOutRecord {
  int32_t number = 0;
  size_t replyLength = 0;
  int32_t named = 0;
};

// The last look at a logger, right before its clear and with no other
// request between the two: the clear erases whatever the logger holds when it
// goes out, so it goes out only when the logger, asked again, answers byte for
// byte what the download wrote to its files - the replies of its first and
// last records read (the first one's count aside), or the min/max logger's
// values. A count that agrees is not enough: a full logger drops its oldest
// record for each one it logs and keeps its count (the first record then is
// another, whenever it logged: a record logged while the others were read
// would be missing from the files), and a logger cleared and refilled to the
// same count holds other records.
// The clear goes out once per look: when its reply is lost, the logger is
// looked at again before anything more goes out (eraseAfterTheLook), and
// `now` and `firstNow` hold what the latest look got.
struct LastLook {
  rt::Bytes read;       // the last reply the download read and wrote
  rt::Bytes now;        // the same request's reply at the latest look
  rt::Bytes firstRead;  // the first record's reply, when more than one was read
  rt::Bytes firstNow;   // asked again, before the last one
  // The records asked at the latest look are the ones read, their counts
  // aside.
  bool inPlace = false;
  // How the clear went.
  EraseOutcome clear = EraseOutcome::None;
};

// What a report holds against what the converter announced: the records
// read into it, the records left out of it and the count that the last
// reply naming its record carried; `empty` when that count was 0 at the
// first record, so that nothing was read; `fellFrom`, when a count fell
// below one that an earlier reply carried, the highest count before it (the
// logger was cleared at the converter while it was read: its slots may hold
// records logged since, not those read). A logger that announces more
// records than were read, some of whose records were left out, or whose
// count fell, must not be cleared; an empty one has nothing to clear.
// `look` holds the replies of the first and last records read, which the
// clear call asks again (see LastLook).
struct LoggerRecordCount {
  int32_t read = 0;
  int32_t announced = 0;
  std::vector<LeftOutRecord> leftOut = {};
  bool empty = false;
  int32_t fellFrom = 0;
  LastLook look = {};
};

// The internal data logger (command 2, records 0 to 31) of "QX 731" and
// "ZQ 731" (volume records), "QX 513" and "QX 741" (flow and input records)
// and "QX 742" (energy records). Returns the report text and sets csvText to
// the CSV text (the header, and for QX 513 and QX 741 a line per record).
// decimalPoint writes every value with a point whatever the PC's separator.
// The batch error (rt::kBatchError) comes for a QX 731 or ZQ 731 whose batch
// function is active, before any record request, in the clear call as well.
// `counted`, when given, receives the records read, those left out (a QX 513
// or QX 741 reply of neither record length, or a record whose replies name
// another), the count announced and the replies of the first and last
// records read. No record at or past the count is asked for or written: a
// logger whose count is 0 gets no record.
// With clear set, the result is empty and `counted` must be the download's:
// after the questions of the model (and batch function) and language, the
// first and last records it read are asked again, and the clear request goes
// out right after them only when their replies are byte for byte the ones
// read (the first one's count aside), once per look (see LastLook);
// counted->look says what came and how the clear went. Without a record read
// to ask again, the argument error (rt::kArgError) comes instead of the clear.
std::string f_Str_DownDataLoggerInt(SerialControl& comm, bool decimalPoint, bool clear,
                                    std::string& csvText, LoggerRecordCount* counted = nullptr);

// False for the models whose internal data-logger records the CSV text
// leaves out (the volume records of "QX 731" and "ZQ 731", the energy
// records of "QX 742"): their records reach the report alone.
bool f_Bol_DataLoggerCsvHoldsRecords(const std::string& model);

// The event logger (command 11, records 0 to 63): a block per event with its
// time and alarm texts. `counted`, when given, receives the records read,
// those left out (their replies name another record), the count announced
// and the replies of the first and last records read. No record at or past
// the count is asked for or written. With clear set, the result is empty,
// and the first and last records read are asked again before the clear
// request as f_Str_DownDataLoggerInt does.
std::string f_Str_DownloadEventLoggerInt(SerialControl& comm, bool clear,
                                         LoggerRecordCount* counted = nullptr);

// The min/max logger (command 12) of the single-flow ("QX 513", "QX 741"),
// heat ("QX 742") and flow-and-auxiliary (QX 784 family) converters, with
// the units and decimals read from the converter. Other models: nothing is
// read and the result is empty. `look`, when given, receives the reply of
// the values' read. With clear set, the result is empty and `look` must hold
// the download's: after the language question, the values are read again,
// and the clear request goes out right after only when their reply is byte
// for byte the one read (a new maximum or minimum reached since is not
// erased), once per look (see LastLook); `look` says what came and how the
// clear went. Without values read to compare, the argument error comes
// instead of the clear.
std::string f_Str_DownloadMinMaxLogger(SerialControl& comm, bool clear, LastLook* look = nullptr);

// One record of the QX 784 family's RAM logger (index 0 to 511) or EEPROM
// logger (0 to 65534): the whole reply frame, at least 42 bytes, the record
// from byte 5. With clear set, the logger's clear request goes out instead,
// once (f_Str_SendErase; index ignored), and its reply, at least 6 bytes,
// comes back. An index out
// of range is the argument error (rt::kArgError); nothing is sent then.
rt::Bytes f_Str_ReadRecDataLoggerQX784Ram(SerialControl& comm, int16_t recordIndex, bool clear);
rt::Bytes f_Str_ReadRecDataLoggerQX784Eeprom(SerialControl& comm, int32_t recordIndex, bool clear);

// True when the EEPROM read of this record would carry the clear code of
// g_strModel's EEPROM logger, so that the converter would take it for the
// clear request: record 43690 (0xAA 0xAA) of the QX 784 family. Such a read is
// never sent (f_Str_ReadRecDataLoggerQX784Eeprom raises the argument error);
// a download stops before it.
bool f_Bol_EepromReadWouldClear(int32_t recordIndex);

}  // namespace ostrel
