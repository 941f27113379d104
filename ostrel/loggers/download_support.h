// What the logger downloads share inside this library: building a request,
// reading big-endian fields of a reply, checking a reply and the error path.
#pragma once

#include <initializer_list>
#include <string>

#include "ostrel/link/converter_queries.h"
#include "platform/dialog/dialog_service.h"

namespace ostrel::logger_detail {

// [H1][H2][command][N][data] with the link's frame addresses.
rt::Bytes request(int command, std::initializer_list<int> data);
// Sends a request in the variable-length mode with the usual time-out.
rt::Bytes sendFrame(SerialControl& comm, const rt::Bytes& request);
// A record reply at least `minimum` bytes long that answers `command`;
// anything else is the communication error.
void requireReply(const rt::Bytes& reply, size_t minimum, int command);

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
