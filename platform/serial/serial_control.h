// The serial communications control: one object per window, opened by COM
// number, with the properties the converter link uses. Runs on the user
// interface thread; waiting for bytes blocks in the event queue (other events
// are served meanwhile) until the port is readable, a timer fires or the
// time-out passes - it never spins.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/runtime.h"

namespace serial {

// Error numbers as the original control gave them (raised as rt::Error); their
// texts are those of errorText.
constexpr int32_t kErrInvalidPort = 8002;   // a port that does not exist or cannot be opened
constexpr int32_t kErrPortOpen = 8005;      // a port already open (here or in another program)
constexpr int32_t kErrSetState = 8015;      // line settings the device refused
constexpr int32_t kErrNotOpen = 8018;       // an operation that needs the port open
constexpr int32_t kErrPropertyValue = 380;  // a property value out of its range

// The text of one of the numbers above ("Invalid port number" for 8002).
std::string errorText(int32_t number);

// What the control raises: a run-time error with the numbers above, of its own
// type so that callers can tell a fault of the line from errors that event
// handlers raise while a wait serves them.
class SerialError : public rt::Error {
 public:
  // The number's text as description.
  explicit SerialError(int32_t number);
  // A port that could not be opened: the number's text, then the device and
  // why the system refused it (`cause`, a system error number such as
  // EACCES), e.g. "Invalid port number (/dev/ttyUSB0: permission denied)".
  SerialError(int32_t number, std::string device, int cause);

  // True when the system refused to open the port for lack of permission:
  // the port is there, but the user may not use it.
  bool permissionDenied() const;

  std::string device;  // the device a failed open tried; "" for other errors
  int cause = 0;       // the system error number of a failed open; 0 for other errors
};

// For tests, which run as root (no file permission stops root): while one of
// these lives, opening `device` fails with the system error number `cause`,
// as if the system had refused it. `device` is the device itself, a port
// link resolved.
class ScopedOpenRefusal {
 public:
  ScopedOpenRefusal(std::string device, int cause);
  ~ScopedOpenRefusal();
  ScopedOpenRefusal(const ScopedOpenRefusal&) = delete;
  ScopedOpenRefusal& operator=(const ScopedOpenRefusal&) = delete;

 private:
  std::string device_;
};

// For tests: while one of these lives, the requests for a port's serial line
// information (TIOCGSERIAL, TIOCSSERIAL, whose argument points to a struct
// serial_struct) go to `ioctl` in place of the system, which answers as the
// system call does: 0, or -1 with errno set.
class ScopedSerialInfoIoctl {
 public:
  using Ioctl = std::function<int(int fd, unsigned long request, void* info)>;
  explicit ScopedSerialInfoIoctl(Ioctl ioctl);
  ~ScopedSerialInfoIoctl();
  ScopedSerialInfoIoctl(const ScopedSerialInfoIoctl&) = delete;
  ScopedSerialInfoIoctl& operator=(const ScopedSerialInfoIoctl&) = delete;
};

// Comm events delivered to the receive handler.
constexpr int kComEvReceive = 2;

class SerialControl {
 public:
  SerialControl();
  ~SerialControl();
  SerialControl(const SerialControl&) = delete;
  SerialControl& operator=(const SerialControl&) = delete;

  // Port number n of COMn; takes effect at the next open.
  void setCommPort(long port);
  long commPort() const { return commPort_; }
  // "38400,N,8,1": speed, parity (N, E, O), data bits (7, 8), stop bits (1, 2).
  // Applied at once when the port is open.
  void setSettings(const std::string& settings);
  const std::string& settings() const { return settings_; }
  long baudRate() const { return baud_; }
  void setDTREnable(bool on);
  bool dtrEnable() const { return dtr_; }
  // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both.
  void setHandshaking(int mode);
  int handshaking() const { return handshaking_; }
  // 0 text, 1 binary: both hand over one char per byte here.
  void setInputMode(int mode) { inputMode_ = mode; }
  int inputMode() const { return inputMode_; }
  void setInBufferSize(int size) { inBufferSize_ = size; }
  int inBufferSize() const { return inBufferSize_; }
  void setOutBufferSize(int size) { outBufferSize_ = size; }
  int outBufferSize() const { return outBufferSize_; }

  // Opening asks the driver for low latency, where it has such a setting:
  // USB serial adapters otherwise hold the last bytes of every short reply
  // until a latency timer runs out (16 ms on FTDI chips; low latency makes it
  // 1 ms). A port without the setting (a pseudo-terminal, a driver that does
  // not know it) or that refuses it is used as it is. Closing gives the port
  // back the flags it had.
  void setPortOpen(bool open);
  bool portOpen() const { return fd_ >= 0; }

  // Bytes waiting in the input buffer (reads what the line has delivered).
  int inBufferCount();
  // Setting the count to 0 discards the input.
  void setInBufferCount(int count);
  // Setting the count to 0 discards pending output.
  void setOutBufferCount(int count);
  int outBufferCount() const { return 0; }

  // Characters taken by one Input (0: all waiting).
  void setInputLen(int len) { inputLen_ = len; }
  int inputLen() const { return inputLen_; }
  // Takes up to InputLen waiting bytes.
  rt::Bytes input();
  // Sends the bytes.
  void output(const rt::Bytes& data);

  // Receive event: when RThreshold > 0, the handler runs (from the event
  // queue) whenever at least that many bytes are waiting and more arrived, and
  // also once when the threshold is armed while bytes are already waiting.
  // A handler that took bytes and left at least the threshold waiting gets
  // another event, so replies that arrived together are each served.
  void setRThreshold(int threshold);
  int rThreshold() const { return rThreshold_; }
  void setOnComm(std::function<void(int event)> handler) { onComm_ = std::move(handler); }
  int commEvent() const { return commEvent_; }

  // Blocks in the event queue until the line delivered something, an event
  // was served, or `seconds` passed. The caller loops on its own condition.
  // Without a Qt application object it blocks as waitReadable does.
  void waitForData(double seconds);
  // Serves events for `seconds` without waking for arriving bytes (the next
  // count or input takes them): for bytes known to be still on their way.
  // The event queue counts whole milliseconds: the last fraction of one is
  // slept without serving events, so that the wait ends on time.
  void sleepOnLine(double seconds);
  // Blocks the calling thread without serving any event until the line
  // delivers bytes or `seconds` pass; true when bytes came. For the few waits
  // that must not yield to the event queue. A line that went away does not
  // end it early (it sleeps out its time instead of spinning).
  bool waitReadable(double seconds);

 private:
  struct Impl;
  void applySettings();
  // Takes what the line delivered into the input buffer; true when bytes
  // came. `last` gets the last read's result (0 on an idle line, -1 with
  // errno set on a failed read).
  bool pull(long* last = nullptr);
  // Watches the port's descriptor in the event queue (or stops): the
  // receive event needs it, and so do waits that end on arriving bytes.
  void watchLine(bool on);
  void lineReadable();
  void scheduleReceiveEvent();
  void fireReceiveEvent();
  void requireOpen() const;
  void askLowLatency();
  void giveBackLowLatency();

  long commPort_ = 1;
  std::string settings_ = "9600,N,8,1";
  long baud_ = 9600;
  char parity_ = 'N';
  int dataBits_ = 8;
  int stopBits_ = 1;
  bool dtr_ = false;
  int handshaking_ = 0;
  int inputMode_ = 0;
  int inBufferSize_ = 1024;
  int outBufferSize_ = 512;
  int inputLen_ = 0;
  int rThreshold_ = 0;
  int commEvent_ = 0;
  int fd_ = -1;
  bool lowLatencyAsked_ = false;  // set by this control at the open; taken back at the close
  rt::Bytes inbuf_;
  std::function<void(int)> onComm_;
  bool receivePending_ = false;
  bool inReceiveEvent_ = false;
  bool lineGone_ = false;  // hung up: no longer watched until the port opens again
  uint64_t taken_ = 0;     // bytes taken out of the input buffer so far
  std::unique_ptr<Impl> impl_;
};

// The time `count` bytes take on the line at the port's speed, 10 bit times a
// byte (at 9600 bit/s while no speed is set).
double lineTime(const SerialControl& control, int count);

// Waits until `count` bytes are waiting or `seconds` passed, serving events
// throughout and never spinning: while bytes flow it sleeps through the time
// the missing ones take on the line, and on a silent line it blocks until the
// first byte comes. True when the bytes are there, bytes that came as the
// time ran out included.
bool waitForInput(SerialControl& control, int count, double seconds);

}  // namespace serial
