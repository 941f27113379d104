#include "platform/serial/serial_control.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/devices/com_ports.h"
#include "platform/serial/line_speeds.h"

namespace serial {

struct SerialControl::Impl {
  QObject context;  // owns the connections; deleting it disconnects them
  std::unique_ptr<QSocketNotifier> notifier;
};

namespace {

[[noreturn]] void fail(int32_t number) {
  throw SerialError(number);
}

// Why an open failed, in words a user can act on.
std::string causeText(int cause) {
  switch (cause) {
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return "no such device";
    case ENOTTY:
      return "not a terminal";
    default:
      return std::strerror(cause);
  }
}

[[noreturn]] void failOpen(const std::string& device, int cause) {
  throw SerialError(kErrInvalidPort, device, cause);
}

// Devices whose opening tests make fail, with the system error number.
std::map<std::string, int>& refusedDevices() {
  static std::map<std::string, int> refused;
  return refused;
}

// The device a port path names: a port link resolved; a link to nothing
// names what it points at.
std::string deviceOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = path;
  if (fs::is_symlink(p, ec) && !fs::exists(p, ec)) {
    fs::path target = fs::read_symlink(p, ec);
    if (!ec) p = p.parent_path() / target;  // an absolute target replaces the folder
  }
  fs::path device = fs::weakly_canonical(p, ec);
  return ec ? p.string() : device.string();
}

ScopedSerialInfoIoctl::Ioctl& serialInfoStandIn() {
  static ScopedSerialInfoIoctl::Ioctl standIn;
  return standIn;
}

// The driver's serial line information: read (TIOCGSERIAL) or set (TIOCSSERIAL).
int serialInfo(int fd, unsigned long request, serial_struct* info) {
  if (serialInfoStandIn()) return serialInfoStandIn()(fd, request, info);
  return ::ioctl(fd, request, info);
}

int openDevice(const std::string& path, const std::string& device) {
  auto refused = refusedDevices().find(device);
  if (refused != refusedDevices().end()) {
    errno = refused->second;
    return -1;
  }
  return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}
}  // namespace

std::string errorText(int32_t number) {
  switch (number) {
    case kErrInvalidPort:
      return "Invalid port number";
    case kErrPortOpen:
      return "Port already open";
    case kErrSetState:
      return "Could not set comm state";
    case kErrNotOpen:
      return "Operation valid only when the port is open";
    case kErrPropertyValue:
      return "Invalid property value";
    default:
      return "Serial port error " + std::to_string(number);
  }
}

SerialError::SerialError(int32_t number)
    : rt::Error(number, rt::programTitle(), errorText(number)) {}

SerialError::SerialError(int32_t number, std::string device, int cause)
    : rt::Error(number, rt::programTitle(),
                errorText(number) + " (" + device + ": " + causeText(cause) + ")"),
      device(std::move(device)),
      cause(cause) {}

bool SerialError::permissionDenied() const {
  return cause == EACCES || cause == EPERM;
}

ScopedOpenRefusal::ScopedOpenRefusal(std::string device, int cause) : device_(std::move(device)) {
  refusedDevices()[device_] = cause;
}

ScopedOpenRefusal::~ScopedOpenRefusal() {
  refusedDevices().erase(device_);
}

ScopedSerialInfoIoctl::ScopedSerialInfoIoctl(Ioctl ioctl) {
  serialInfoStandIn() = std::move(ioctl);
}

ScopedSerialInfoIoctl::~ScopedSerialInfoIoctl() {
  serialInfoStandIn() = nullptr;
}

SerialControl::SerialControl() : impl_(std::make_unique<Impl>()) {}

SerialControl::~SerialControl() {
  try {
    setPortOpen(false);
  } catch (...) {
  }
}

void SerialControl::setCommPort(long port) {
  if (port < 1 || port > 16384) fail(kErrInvalidPort);
  if (portOpen()) fail(kErrPortOpen);
  commPort_ = port;
}

void SerialControl::setSettings(const std::string& settings) {
  // speed,parity,data,stop
  long baud = 0;
  char parity = 0;
  int data = 0, stop = 0;
  char tail = 0;
  if (std::sscanf(settings.c_str(), "%ld,%c,%d,%d%c", &baud, &parity, &data, &stop, &tail) != 4 ||
      speedConstant(baud) == 0 || (data != 7 && data != 8) || (stop != 1 && stop != 2))
    fail(kErrPropertyValue);
  parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parity)));
  if (parity != 'N' && parity != 'E' && parity != 'O') fail(kErrPropertyValue);
  settings_ = settings;
  baud_ = baud;
  parity_ = parity;
  dataBits_ = data;
  stopBits_ = stop;
  if (portOpen()) applySettings();
}

void SerialControl::setDTREnable(bool on) {
  dtr_ = on;
  if (portOpen()) {
    int bit = TIOCM_DTR;
    ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);  // a pseudo-terminal has no DTR: ignored
  }
}

void SerialControl::setHandshaking(int mode) {
  if (mode < 0 || mode > 3) fail(kErrPropertyValue);
  handshaking_ = mode;
  if (portOpen()) applySettings();
}

void SerialControl::applySettings() {
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) fail(kErrSetState);
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  tio.c_cflag |= dataBits_ == 7 ? CS7 : CS8;
  if (parity_ != 'N') tio.c_cflag |= PARENB | (parity_ == 'O' ? PARODD : 0);
  if (stopBits_ == 2) tio.c_cflag |= CSTOPB;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (handshaking_ & 1) tio.c_iflag |= IXON | IXOFF;
  if (handshaking_ & 2) tio.c_cflag |= CRTSCTS;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, speedConstant(baud_));
  ::cfsetospeed(&tio, speedConstant(baud_));
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) fail(kErrSetState);
}

void SerialControl::setPortOpen(bool open) {
  if (open == portOpen()) {
    if (open) fail(kErrPortOpen);
    return;
  }
  if (!open) {
    impl_->notifier.reset();
    lineGone_ = false;
    giveBackLowLatency();
    ::ioctl(fd_, TIOCNXCL);  // let the next program in
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    inbuf_.clear();
    receivePending_ = false;
    return;
  }

  // Every failure below says which device it was and why: a port that is
  // there but closed to the user must not look like one that is missing.
  std::string path = dev::devicePathForCom(commPort_);
  if (path.empty()) failOpen("COM" + std::to_string(commPort_), ENODEV);
  const std::string device = deviceOf(path);
  // Only character devices are opened at all: opening some devices acts
  // (a watchdog arms, a tape rewinds), so a port link to one must not.
  struct stat target;
  if (::stat(path.c_str(), &target) != 0) failOpen(device, errno);
  if (!S_ISCHR(target.st_mode)) failOpen(device, ENOTTY);
  int fd = openDevice(path, device);
  if (fd < 0) {
    if (errno == EBUSY) fail(kErrPortOpen);
    failOpen(device, errno);
  }
  // Only terminals: a port link must not open anything else.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !::isatty(fd)) {
    ::close(fd);
    failOpen(device, ENOTTY);
  }
  // One program at a time: the lock also holds for root, which TIOCEXCL does not stop.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    fail(kErrPortOpen);
  }
  ::ioctl(fd, TIOCEXCL);
  fd_ = fd;
  askLowLatency();
  try {
    applySettings();
  } catch (...) {
    setPortOpen(false);
    throw;
  }
  ::tcflush(fd_, TCIOFLUSH);
  setDTREnable(dtr_);
  inbuf_.clear();

  if (QCoreApplication::instance()) {
    // Made without watching: it watches only while something needs it.
    impl_->notifier = std::make_unique<QSocketNotifier>(QSocketNotifier::Read);
    impl_->notifier->setSocket(fd_);
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, &impl_->context,
                     [this] { lineReadable(); });
    watchLine(rThreshold_ > 0);
  }
}

// Asked only of a port that has the setting and does not hold it already; a
// refusal (no such request, no permission) leaves the port as it was.
void SerialControl::askLowLatency() {
  serial_struct info{};
  if (serialInfo(fd_, TIOCGSERIAL, &info) != 0 || (info.flags & ASYNC_LOW_LATENCY)) return;
  info.flags |= ASYNC_LOW_LATENCY;
  lowLatencyAsked_ = serialInfo(fd_, TIOCSSERIAL, &info) == 0;
}

// Takes back only the flag this control set: the port's other flags stay as
// the driver holds them. A port that went away is past caring.
void SerialControl::giveBackLowLatency() {
  if (!lowLatencyAsked_) return;
  lowLatencyAsked_ = false;
  serial_struct info{};
  if (serialInfo(fd_, TIOCGSERIAL, &info) != 0) return;
  info.flags &= ~ASYNC_LOW_LATENCY;
  serialInfo(fd_, TIOCSSERIAL, &info);
}

void SerialControl::watchLine(bool on) {
  QSocketNotifier* notifier = impl_->notifier.get();
  on = on && fd_ >= 0 && !lineGone_;
  // Every change of the watched set wakes the event queue: change only what differs.
  if (notifier && notifier->isEnabled() != on) notifier->setEnabled(on);
}

void SerialControl::lineReadable() {
  long last = 0;
  if (fd_ < 0 || pull(&last)) return;
  // Readable with nothing to read: a line that went away (hung up, or EIO
  // on a pseudo-terminal whose other side closed) stays readable. Stop
  // watching it so that waits fall back to their timer.
  bool gone = last < 0 && errno == EIO;
  if (last == 0) {
    pollfd p{fd_, POLLIN, 0};
    gone = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR));
  }
  if (gone) {
    lineGone_ = true;
    watchLine(false);
  }
}

void SerialControl::requireOpen() const {
  if (!portOpen()) fail(kErrNotOpen);
}

bool SerialControl::pull(long* last) {
  if (fd_ < 0) return false;
  size_t before = inbuf_.size();
  char buf[4096];
  for (;;) {
    // In raw mode a read gives what the line holds, up to the buffer's size,
    // and 0 bytes on an idle line: a read that did not fill the buffer
    // emptied the line.
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) inbuf_.append(buf, static_cast<size_t>(n));
    if (n == static_cast<ssize_t>(sizeof buf) || (n < 0 && errno == EINTR)) continue;
    if (last) *last = n;  // errno tells a failed read's cause
    break;
  }
  if (inbuf_.size() == before) return false;
  scheduleReceiveEvent();
  return true;
}

int SerialControl::inBufferCount() {
  requireOpen();
  pull();
  return static_cast<int>(inbuf_.size());
}

void SerialControl::setInBufferCount(int count) {
  requireOpen();
  if (count != 0) fail(kErrPropertyValue);
  ::tcflush(fd_, TCIFLUSH);
  pull();  // bytes already in flight on a pseudo-terminal
  taken_ += inbuf_.size();
  inbuf_.clear();
}

void SerialControl::setOutBufferCount(int count) {
  requireOpen();
  if (count != 0) fail(kErrPropertyValue);
  ::tcflush(fd_, TCOFLUSH);
}

rt::Bytes SerialControl::input() {
  requireOpen();
  if (inputLen_ <= 0 || static_cast<int>(inbuf_.size()) < inputLen_) pull();
  size_t take = inputLen_ <= 0 ? inbuf_.size() : std::min<size_t>(inbuf_.size(), inputLen_);
  rt::Bytes out = inbuf_.substr(0, take);
  inbuf_.erase(0, take);
  taken_ += take;
  return out;
}

void SerialControl::output(const rt::Bytes& data) {
  requireOpen();
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, 1000) > 0) continue;
    }
    fail(kErrNotOpen);
  }
}

void SerialControl::setRThreshold(int threshold) {
  rThreshold_ = threshold < 0 ? 0 : threshold;
  watchLine(rThreshold_ > 0);
  if (rThreshold_ > 0 && portOpen()) {
    pull();
    scheduleReceiveEvent();
  }
}

void SerialControl::scheduleReceiveEvent() {
  if (receivePending_ || rThreshold_ <= 0 || !QCoreApplication::instance()) return;
  if (static_cast<int>(inbuf_.size()) < rThreshold_) return;
  receivePending_ = true;
  QTimer::singleShot(0, &impl_->context, [this] {
    receivePending_ = false;
    // Nothing may unwind through the event dispatch: what the handler throws
    // is thrown again where the program next yields.
    try {
      if (portOpen() && rThreshold_ > 0 && static_cast<int>(inbuf_.size()) >= rThreshold_)
        fireReceiveEvent();
    } catch (...) {
      rt::parkHandlerException(std::current_exception());
    }
  });
}

void SerialControl::fireReceiveEvent() {
  if (inReceiveEvent_ || !onComm_) return;
  inReceiveEvent_ = true;
  commEvent_ = kComEvReceive;
  const uint64_t takenBefore = taken_;
  try {
    onComm_(kComEvReceive);
  } catch (...) {
    inReceiveEvent_ = false;
    throw;
  }
  inReceiveEvent_ = false;
  // Bytes that came with the ones just handled raise no arrival of their own.
  // A handler that ignores the bytes is not called again until more come.
  if (taken_ != takenBefore && portOpen()) scheduleReceiveEvent();
}

void SerialControl::sleepOnLine(double seconds) {
  if (seconds < 0) seconds = 0;
  const double end = rt::now() + seconds;
  // The event queue's timers count whole milliseconds: serve events through
  // the whole ones, then sleep out the rest, a fraction of a millisecond, so
  // that the wait ends when the bytes are due, not up to a millisecond late.
  const double served = std::floor(seconds * 1000.0) / 1000.0;
  watchLine(false);
  try {
    if (served > 0)
      rt::waitUntil(served, {});
    else
      rt::doEvents();
  } catch (...) {
    watchLine(rThreshold_ > 0);
    throw;
  }
  watchLine(rThreshold_ > 0);
  const double rest = end - rt::now();
  if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
}

void SerialControl::waitForData(double seconds) {
  if (seconds < 0) seconds = 0;
  if (fd_ < 0) {
    rt::waitForEvents(seconds);
    return;
  }
  if (!QCoreApplication::instance()) {
    // No event queue to serve: block on the line alone, which also sleeps
    // out the time of a line that went away.
    waitReadable(seconds);
    return;
  }
  const size_t before = inbuf_.size();
  if (pull()) {
    rt::doEvents();
    return;
  }
  // Serve events until the line delivers bytes or the time is up. The
  // notifier pulls the bytes into the buffer, which ends the wait.
  watchLine(true);
  try {
    rt::waitUntil(seconds, [&] { return inbuf_.size() != before || fd_ < 0; });
  } catch (...) {
    watchLine(rThreshold_ > 0);
    throw;
  }
  watchLine(rThreshold_ > 0);
}

bool SerialControl::waitReadable(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::max(seconds, 0.0)));
  const size_t before = inbuf_.size();
  if (fd_ >= 0) pull();
  for (;;) {
    if (inbuf_.size() > before) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    if (fd_ < 0) {
      std::this_thread::sleep_until(end);
      return false;
    }
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      pull();
      return inbuf_.size() > before;
    }
    pull();
    if (inbuf_.size() == before && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      std::this_thread::sleep_until(end);  // a dead line stays "readable"
      return false;
    }
  }
}

double lineTime(const SerialControl& control, int count) {
  double baud = control.baudRate() > 0 ? static_cast<double>(control.baudRate()) : 9600.0;
  return count * 10.0 / baud;
}

bool waitForInput(SerialControl& control, int count, double seconds) {
  const double end = rt::now() + seconds;
  int have = control.inBufferCount();
  if (have >= count) {
    rt::doEvents();  // a wait serves the queue even when it needs no time
    have = control.inBufferCount();
  }
  // Right after a request the bytes are on their way. While they flow, the
  // missing ones take at least their time on the line: sleep through it,
  // serving events, instead of waking for every byte. A sleep that brought
  // nothing means the line is silent: wait on it until the first byte comes.
  bool flowing = true;
  while (have < count) {
    const double left = end - rt::now();
    if (left <= 0) return false;
    if (flowing)
      control.sleepOnLine(std::min(lineTime(control, count - have), left));
    else
      control.waitForData(left);
    const int now = control.inBufferCount();
    flowing = now > have;
    have = now;
  }
  return true;
}

}  // namespace serial
