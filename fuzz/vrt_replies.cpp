// The collection of VRT replies: the fuzz input is what the line brings after
// a VRT command, frames [h1][h2][type][n][n bytes][CK] or anything else, and
// fStrInputFromSerialVRT gathers the payloads up to the closing frame.
//
// The collector only stops at a closing frame with a right checksum (or at
// its time-out), so the bytes end with a run of closing frames that it meets
// from wherever the input left it: the collector finishes at once.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "fuzz/fake_converter.h"
#include "fuzz/fuzz_support.h"
#include "ostrel/link/vrt_transport.h"
#include "platform/dialog/dialog_service.h"

using namespace ostrel;

namespace {

// The closing frame [03][FC][DA][00][CK] repeated. Entered at its byte k, the
// collector reads a head whose length byte is CK (k = 1), 03 (k = 2), FC
// (k = 3) or DA (k = 4); the body after it moves it on by 5 + length bytes,
// which puts it on a frame start (k = 1, 2, 3: CK = BD, 03 and FC are 4, 3
// and 2 modulo 5) or at k = 2 (k = 4). Within 560 bytes it always meets a
// whole closing frame, even from the middle of a frame of 255 payload bytes.
rt::Bytes closingRun() {
  rt::Bytes frame = rt::bytes({0x03, 0xFC, kVrtLastReply, 0x00});
  frame.push_back(static_cast<char>(f_Int_CheckSum(frame)));
  rt::Bytes run;
  for (int i = 0; i < 120; ++i) run += frame;
  return run;
}

// The line holds less than 4096 bytes that the program has not read.
constexpr size_t kMaxInput = 3000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ConverterLine::instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const rt::Bytes run = closingRun();
  FuzzedDataProvider in(data, size);
  fuzz::ConverterLine& line = fuzz::ConverterLine::instance();
  SerialControl& port = line.begin(in);
  port.setInBufferCount(0);
  dlg::ScopedScriptedDialogs dialogs;

  rt::Bytes bytes(reinterpret_cast<const char*>(data), std::min(size, kMaxInput));
  line.converter().deliver(bytes + run);
  const auto start = std::chrono::steady_clock::now();
  std::string reply = fStrInputFromSerialVRT("Form3", port, 2.0f);
  if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) {
    std::fprintf(stderr, "the collector did not stop at the closing frames\n");
    __builtin_trap();
  }
  sClearControlChar("Form3", reply);
  if (reply.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  line.end();
  return 0;
}
