// The external data-logger module, generation 2, and the identify requests of
// both generations. The module sits on the converter's serial line and answers
// the same request frames while both frame address bytes are 0xFF; these
// requests use the address bytes as they stand (the window switches them).
//
// Requests (before the checksum), all with 0.7 s and variable-length replies:
//   presence      H1 H2 09 00                 reply >= 6 bytes, byte 5 = 220
//   identify      H1 H2 00 00                 reply >= 15 bytes
//   configuration H1 H2 02 03 FF FF 00        reply >= 72 bytes
//   data record   H1 H2 02 03 hi lo channel   reply >= 72 bytes (hi lo = record - 1)
//   closing       H1 H2 02 03 FF EE channel   reply >= 67 bytes
#pragma once

#include <cstdint>
#include <string>

#include "ostrel/link/frame_exchange.h"

namespace ostrel {

// The highest record number a data record request can carry: addresses from
// 0xFFE6 up are the configuration record (0xFFFF) and the closing request (0xFFEE).
constexpr int32_t kMaxModuleRecord = 65510;

// True when byte 5 of the presence reply is 220 (a generation-2 module).
bool f_Bol_CheckDataLoggerExtDorn2(SerialControl& control);

// "<name, 6 characters> Ver. <major>.<minor, 2 digits>", e.g. "DL2EXT Ver. 1.05";
// "" when anything fails (the window takes that for no module).
std::string f_Str_VersionDataLoggerExt(SerialControl& control);
// The same version as a number (1.05, 3.0); 0 when anything fails.
float f_Sng_VersionDataLoggerExt(SerialControl& control);

// The record count of the configuration record, at most 65510.
int32_t f_Lng_NumRecDataLoggerExtDorn2(SerialControl& control);
// The same count as the module announces it, 0-65535: a download that can
// read only 65510 of them must not close the module's log.
int32_t f_Lng_AnnouncedRecDataLoggerExtDorn2(SerialControl& control);
// The channel byte of the configuration record, 0-255.
int16_t f_Int_NumChannelDataLoggerExtDorn2(SerialControl& control);
// The module's network address byte, 0-255.
int16_t f_Int_AddressDataLoggerExtDorn2(SerialControl& control);
// " RS-232 ", " RS-485 ", " BUS INTERNO " for 0, 1, 2; "" for any other value.
std::string f_Str_ChannelCommDataLoggerExtDorn2(SerialControl& control);

// One record (1 to 65510, channel 0-255) as report text, "" for an empty
// record. Arguments out of range raise the argument error without traffic.
std::string f_Str_ReadRecDataLoggerExtDorn2(SerialControl& control, int32_t record,
                                            int16_t channel);
// The same record's 64 text bytes as the module sends them (moduleRecordText
// makes the report text of them), with the same checks and errors.
rt::Bytes f_Str_ReadRecBytesDataLoggerExtDorn2(SerialControl& control, int32_t record,
                                               int16_t channel);
// The closing request after a whole download, which ends the module's log;
// true when the module answered it. It goes out once (f_Str_SendErase): a
// missing or short reply raises the communication error to the caller, which
// looks at the log before anything more goes out. A channel out of range
// raises the argument error without traffic.
bool f_Bol_ReadRecFFEEDataLoggerExtDorn2(SerialControl& control, int16_t channel);

// The report text of a record's 64 text bytes: zero bytes dropped, then the
// date, time and three further display lines; "" when nothing is left.
std::string moduleRecordText(const rt::Bytes& raw);

// One module request: the command and its data under the current address
// bytes; sent with f_Str_Send(count, timeout). A reply shorter than `shortest`
// bytes raises the communication error.
rt::Bytes moduleRequest(SerialControl& control, int command, const rt::Bytes& data, size_t shortest,
                        float timeout, int16_t count = 0);

}  // namespace ostrel
