// What the logger downloads share inside this library: building a request,
// reading big-endian fields of a reply, checking a reply and the error path.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "ostrel/link/converter_queries.h"
#include "ostrel/loggers/logger_downloads.h"
#include "platform/dialog/dialog_service.h"

namespace ostrel::logger_detail {

// [H1][H2][command][N][data] with the link's frame addresses.
rt::Bytes request(int command, std::initializer_list<int> data);
// Sends a request in the variable-length mode with the usual time-out.
rt::Bytes sendFrame(SerialControl& comm, const rt::Bytes& request);
// A record reply at least `minimum` bytes long that answers `command`;
// anything else is the communication error.
void requireReply(const rt::Bytes& reply, size_t minimum, int command);

// Reads the records of a logger that sends one record a request (`command`
// with the record index as its one data byte), from index 0 and `most` at
// most, into `count`. Every reply must be `minimum` bytes long at least and
// answer the command (else the communication error). A reply that names
// another record (byte 5, counted from 0) than the one asked is stale: the
// record is asked again, twice at most, and left out if its replies still
// name another. The count (byte 6) comes from each reply that names its
// record; a record at or past it is not in the logger, so reading stops
// before it (a count of 0 at the first record: the logger is empty). A count
// below an earlier one is noted (`fellFrom`), and the replies of the first
// and last records taken kept (`look`). `take`
// gets the reply of each record the logger holds and returns false to leave
// it out. Returns true when the last record the count names was reached,
// read or left out: the report then gets its closing lines.
bool readRecords(SerialControl& comm, int command, int32_t most, size_t minimum,
                 LoggerRecordCount& count, const std::function<bool(const rt::Bytes&)>& take);

// The last look and the clear (see LastLook): `again` asks the request of a
// reply the download read once more - the first record's, when there is one,
// then the last one's - and right after it the clear request goes out, only
// when the replies are byte for byte the ones read (the first one's count
// aside, which may have grown while the others were read). The clear goes out
// once per look (eraseAfterTheLook): a lost reply is followed by the look
// again. Without a reply read to compare, the argument error, and nothing is
// sent.
void clearIfUnchanged(SerialControl& comm, LastLook& look,
                      const std::function<rt::Bytes(const rt::Bytes& read)>& again,
                      const rt::Bytes& clearRequest);
// The record whose reply `read` is (byte 5 names it), asked again of a
// logger read by readRecords, as readRecords asks it; replies that keep
// naming another record are the communication error.
rt::Bytes recordAgain(SerialControl& comm, int command, const rt::Bytes& read, size_t minimum);

// Big-endian fields at a 1-based position of a reply (the caller has checked
// the length): signed 32-bit and IEEE single.
int32_t longAt(const rt::Bytes& reply, size_t position);
float floatAt(const rt::Bytes& reply, size_t position);
// `width` bytes from a 1-based position, without their NUL characters.
std::string textAt(const rt::Bytes& reply, size_t position, size_t width);

// The error path of a download: that of the queries, except that the batch
// and argument errors, which the download raises with their final
// descriptions, go to the caller as they are.
template <class F>
auto guardDownload(const char* name, F&& body) -> decltype(body()) {
  return guardQuery(name, std::forward<F>(body), {rt::kBatchError, rt::kArgError});
}

}  // namespace ostrel::logger_detail
