// What the programs get from their runtime: byte strings, the application
// error, ending the program, the program folder, a monotonic clock for the
// waits and yielding to the event queue.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

class QEventLoop;

namespace rt {

// A byte string: one char per byte, every value 0-255 kept (zeros included).
using Bytes = std::string;

// Builds a byte string from byte values, e.g. bytes({0x00, 0xAA, 0x00}).
Bytes bytes(std::initializer_list<int> values);
// "00 AA 00 00" - for messages and test output.
std::string hex(const Bytes& b);
inline unsigned byteAt(const Bytes& b, size_t index1) {  // 1-based, as the frames count
  return static_cast<unsigned char>(b.at(index1 - 1));
}

// ---- Errors -------------------------------------------------------------
// Application errors are numbered from the platform's application error base.
constexpr int32_t kErrorBase = static_cast<int32_t>(0x80040000u);
constexpr int32_t kCommError = kErrorBase + 1000;       // communication failure
constexpr int32_t kArgError = kErrorBase + 1100;        // request argument out of range
constexpr int32_t kBatchError = kErrorBase + 1200;      // batch function set
constexpr int32_t kAlreadyReported = kErrorBase + 513;  // reported and logged already
constexpr int32_t kNotSupported = kErrorBase + 514;     // function not in the menu file

// A run-time error as the programs trap it: number, source and description.
// Platform errors keep their own numbers (the serial layer's 8002, 8005, ...).
class Error : public std::runtime_error {
 public:
  Error(int32_t number, std::string source, std::string description);
  int32_t number;
  std::string source;
  std::string description;
};

// The program's title: the source of its application errors and the title of
// its message boxes ("Ostrel", "Teska").
const std::string& programTitle();
void setProgramTitle(std::string title);

// Raises an application error with the program's title as source.
[[noreturn]] void raise(int32_t number, std::string description);
inline bool isCommError(const Error& e) {
  return e.number == kCommError;
}

// The lines "Error Source: ", "Error Number: ", "Error Description: " joined by
// CR LF. Numbers are written in decimal, as the original runtime did.
std::string errorLines(const Error& e);
// The standard error box text: the place line ("Function f_X ", "Sub Form_Load"),
// an empty line, then errorLines(e). `prefix` lines (window or caller name)
// come first, each followed by an empty line.
std::string errorBoxText(const std::string& place, const Error& e, const std::string& prefix = {});

// ---- Ending the program ---------------------------------------------------
// Thrown by endProgram() unless a handler takes over. Tests expect it; the
// program's driver catches it at the top and leaves through its event loop.
struct ProgramEnded {
  int code = 0;
};
// Ends the program: runs the cleanup hooks (close ports, flush files), then
// throws ProgramEnded. It never returns.
[[noreturn]] void endProgram(int code = 0);
// Registers a cleanup run once by endProgram; returns an id for removal.
int addEndHook(std::function<void()> hook);
void removeEndHook(int id);

// ---- Program folder -------------------------------------------------------
// The folder of the executable, without a trailing separator. Tests set it.
const std::string& programFolder();
void setProgramFolder(std::string folder);
// The folder the executable really lies in, whatever the program folder is set to.
std::string executableFolder();
// folder + "/" + name
std::string joinPath(const std::string& folder, const std::string& name);

// ---- Clock ----------------------------------------------------------------
// Seconds on a monotonic clock (never jumps, survives midnight).
double now();
// Tests may replace the clock; pass nullptr to restore the real one.
void setClock(std::function<double()> clock);

// ---- Event queue ----------------------------------------------------------
// Serves pending user-interface events, then returns (the runtime's DoEvents).
void doEvents();
// Serves events for `seconds`, blocking in the event queue between them;
// never spins. `arm` may connect signals to the wait's loop to end it sooner
// (e.g. a window whose state changed).
void waitForEvents(double seconds, const std::function<void(QEventLoop&)>& arm = {});
// Serves events until `done` holds, checked after every turn of the event
// queue, or `seconds` passed; blocks in the queue between turns, never
// spins, and never ends before its time unless `done` holds. Returns done()
// at the end. The cheap wait for the serial line's many short waits: it
// posts nothing to the queue.
bool waitUntil(double seconds, const std::function<bool()>& done);

// Nothing may unwind through the toolkit's event dispatch, so the layers that
// call handlers from it (windows, serial receive events) catch what a handler
// throws and park it here. Parking ends every waitForEvents and local loop in
// progress; doEvents and waitForEvents then throw the parked exception in
// their caller, e.g. ProgramEnded from a close button unwinds the polling
// loop around it. Only the first parked exception is kept until it is thrown
// again.
//
// The code that yields is seldom the code the handler belongs to: it is
// often the converter link waiting for a reply, whose error traps would take
// a handler's Error for a failure of their own. So anything but ProgramEnded
// is parked wrapped in a HandlerFailure, which those traps let pass. It
// unwinds to the program's driver (ui::run), which shows the error and ends
// the program.
class HandlerFailure {
 public:
  explicit HandlerFailure(std::exception_ptr inner);
  const std::exception_ptr& inner() const { return inner_; }
  // The application error the handler threw, or nullptr for another exception.
  const Error* error() const { return error_ ? &*error_ : nullptr; }
  // The error's description, the exception's text, or "Unknown exception".
  const std::string& description() const { return description_; }

 private:
  std::exception_ptr inner_;
  std::optional<Error> error_;
  std::string description_;
};
// Parks what a handler threw: ProgramEnded and HandlerFailure as they are,
// anything else wrapped in a HandlerFailure.
void parkHandlerException(std::exception_ptr e);
bool hasParkedException();
// Throws the parked exception, if any, and forgets it.
void rethrowParked();
// Runs a local event loop of a layer (a modal window, a driver's wait) until
// it quits; parking an exception quits it too. Returns at once when an
// exception is parked already. The caller decides when to rethrow it.
void execLocalLoop(QEventLoop& loop);

}  // namespace rt
