// A fake converter for the fuzz targets: on a pseudo-terminal, it answers each
// request frame at once with bytes the fuzz input chooses.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/serial/serial_control.h"

class QSocketNotifier;

namespace fuzz {

// The converter's side of the line: it listens on the master of a
// pseudo-terminal linked as ports/COM<kCom> in the program folder, and while
// the program waits for a reply (the waits serve the event queue) it takes
// each whole request frame [H1][H2][CMD][N][data][CK] and answers it at once.
//
// The answer follows the fuzz input: the echo of the request or none, then a
// reply frame (well formed to the request, with its own command and length
// bytes, cut short, or raw bytes), then a filler that is always long enough to
// complete whatever the program still waits for. So no wait ever runs to its
// time-out: a reply that is too short or has the wrong length completes with
// filler bytes (0xFF, the length byte that ends a variable-length read at
// once), and an input that is used up answers with the filler alone.
class FakeConverter {
 public:
  static constexpr long kCom = 7;

  FakeConverter();
  ~FakeConverter();
  FakeConverter(const FakeConverter&) = delete;
  FakeConverter& operator=(const FakeConverter&) = delete;

  // The input the replies to come are taken from (nullptr: filler alone); a
  // request half received is forgotten.
  void answerFrom(FuzzedDataProvider* input);
  // Puts bytes on the line towards the program and returns once the
  // program's side of the line holds them all.
  void deliver(const rt::Bytes& bytes);
  // The request frames taken since the last answerFrom, in order.
  const std::vector<rt::Bytes>& requests() const { return requests_; }

 private:
  void onReadable();
  void answer(const rt::Bytes& request);

  int master_ = -1;
  int slave_ = -1;  // keeps the line alive and counts what the program's side holds
  std::unique_ptr<QSocketNotifier> notifier_;
  rt::Bytes received_;
  std::vector<rt::Bytes> requests_;
  FuzzedDataProvider* input_ = nullptr;
};

// The fake converter and the program's port on its line, for the targets that
// drive the link: one per process.
class ConverterLine {
 public:
  // The line, made at the first call after fuzz::setUpProgram. It checks that
  // the link's number conversions (libvandrel.so) load: without them every
  // reply would end in the same error box.
  static ConverterLine& instance();

  // Before one input: the link settings at their defaults for the fake's
  // port at 38400 bit/s, the port open, and the replies taken from `input`.
  serial::SerialControl& begin(FuzzedDataProvider& input);
  // After it: the fake answers with filler alone.
  void end();
  FakeConverter& converter() { return converter_; }

 private:
  ConverterLine();

  FakeConverter converter_;
  serial::SerialControl port_;
};

}  // namespace fuzz
