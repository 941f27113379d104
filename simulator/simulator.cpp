#include "simulator/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "platform/serial/line_speeds.h"
#include "simulator/loggers.h"

namespace sim {

rt::Bytes makeFrame(int h1, int h2, int command, const rt::Bytes& data) {
  rt::Bytes f = rt::bytes({h1, h2, command, static_cast<int>(data.size())}) + data;
  f.push_back(static_cast<char>(checksum(f)));
  return f;
}

namespace {

double clockNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The identify request: model, firmware major and minor, hardware sets.
std::optional<Reply> identify(const Request&, Scenario& s) {
  rt::Bytes d = s.model;
  d.resize(6, ' ');
  d.push_back(static_cast<char>(s.fwMajor));
  d.push_back(static_cast<char>(s.fwMinor));
  d.push_back(static_cast<char>(s.hardwareSets >> 8));
  d.push_back(static_cast<char>(s.hardwareSets & 0xFF));
  return Reply{d};
}

// Command 10: the 32-bit hardware sets, most significant byte first, and 12
// bytes the programs do not read.
std::optional<Reply> hardwareSets3(const Request&, Scenario& s) {
  rt::Bytes d;
  for (int shift = 24; shift >= 0; shift -= 8)
    d.push_back(static_cast<char>((s.hardwareSets3 >> shift) & 0xFF));
  d.resize(16, '\0');
  return Reply{d};
}

// The second frame of a split working-memory write starts past address 0.
bool isSecondWriteFrame(const Request& r) {
  return r.command == 5 && r.h2 == frames::kMemoryCommandByte && r.data.size() >= 4 &&
         r.data[2] != 0;
}

}  // namespace

std::optional<Reply> memoryRead(const Request& r, Scenario& s);
std::optional<Reply> memoryWrite(const Request& r, Scenario& s);
std::optional<Reply> displayRequest(const Request& r, Scenario& s);

Simulator::Simulator(Scenario scenario, const std::string& portsFolder, long com)
    : scenario_(std::move(scenario)), line_(portsFolder, com), master_(line_.master()) {
  handlers_[0] = identify;
  handlers_[4] = displayRequest;
  handlers_[5] = memoryWrite;
  handlers_[6] = memoryRead;
  // Whether an external data-logger module is fitted: none (installModule
  // answers for a module).
  handlers_[9] = [](const Request&, Scenario&) {
    return std::optional<Reply>(Reply{rt::bytes({0})});
  };
  handlers_[10] = hardwareSets3;
  installLoggers(*this);
}

Simulator::~Simulator() {
  stop();
  holdPort(false);
}

void Simulator::start() {
  if (running_) return;
  running_ = true;
  thread_ = std::thread([this] { run(); });
}

void Simulator::stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
}

void Simulator::update(const std::function<void(Scenario&)>& change) {
  std::lock_guard<std::mutex> l(mutex_);
  change(scenario_);
}
Scenario Simulator::scenario() {
  std::lock_guard<std::mutex> l(mutex_);
  return scenario_;
}
void Simulator::setHandler(int command, Handler handler) {
  std::lock_guard<std::mutex> l(mutex_);
  handlers_[command] = std::move(handler);
}
Handler Simulator::handler(int command) {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = handlers_.find(command);
  return it == handlers_.end() ? Handler() : it->second;
}
void Simulator::setModuleHandler(int command, Handler handler) {
  std::lock_guard<std::mutex> l(mutex_);
  moduleHandlers_[command] = std::move(handler);
}
void Simulator::addFault(const Fault& fault) {
  std::lock_guard<std::mutex> l(mutex_);
  faults_.push_back(fault);
}
void Simulator::clearFaults() {
  std::lock_guard<std::mutex> l(mutex_);
  faults_.clear();
}

void Simulator::holdPort(bool held) {
  if (held && holder_ < 0) {
    holder_ = ::open(slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::flock(holder_, LOCK_EX | LOCK_NB);
  } else if (!held && holder_ >= 0) {
    ::close(holder_);
    holder_ = -1;
  }
}

std::vector<LoggedRequest> Simulator::requests() {
  std::lock_guard<std::mutex> l(mutex_);
  return log_;
}
int Simulator::count(int command) {
  std::lock_guard<std::mutex> l(mutex_);
  int n = 0;
  for (const auto& r : log_)
    if (r.frame.size() > 2 && static_cast<unsigned char>(r.frame[2]) == command) ++n;
  return n;
}
void Simulator::clearLog() {
  std::lock_guard<std::mutex> l(mutex_);
  log_.clear();
  stray_.clear();
}
rt::Bytes Simulator::strayBytes() {
  std::lock_guard<std::mutex> l(mutex_);
  return stray_;
}

double Simulator::byteTime() const {
  return 10.0 / static_cast<double>(scenario_.baud);
}

bool Simulator::lineSpeedMatches() {
  termios t{};
  if (::tcgetattr(master_, &t) != 0) return false;
  return serial::speedOf(::cfgetospeed(&t)) == scenario_.baud;
}

// ---- the thread -------------------------------------------------------------

void Simulator::run() {
  char buf[1024];
  rt::Bytes burst;
  while (running_) {
    double now = clockNow();
    double bt;
    {
      std::lock_guard<std::mutex> l(mutex_);
      bt = byteTime();
    }
    // Send what is due, one byte time apart: the echo first, then the reply.
    burst.clear();
    {
      std::lock_guard<std::mutex> l(mutex_);
      for (;;) {
        bool echo = !echoTx_.empty();
        if (!echo && replyTx_.empty()) break;
        double due = lastTx_ + bt;
        if (!echo) due = std::max(due, replyNotBefore_);
        if (due > now) break;
        rt::Bytes& q = echo ? echoTx_ : replyTx_;
        burst.push_back(q.front());
        q.erase(0, 1);
        if (!echo) replyStarted_ = true;
        // An idle line starts afresh. Bytes that fell due while the thread
        // slept go out back to back, as a UART's buffer keeps the line busy:
        // a late wake-up costs the stream no time.
        lastTx_ = lineIdle_ ? now : due;
        lineIdle_ = false;
      }
      if (echoTx_.empty() && replyTx_.empty()) lineIdle_ = true;
    }
    if (!burst.empty()) {
      size_t done = 0;
      while (done < burst.size()) {
        ssize_t n = ::write(master_, burst.data() + done, burst.size() - done);
        if (n > 0)
          done += static_cast<size_t>(n);
        else
          break;  // nobody reads: the bytes are lost, as on a real line
      }
    }

    // Sleep until a byte is due, the line delivers, or the frame gap passes.
    double wait = 0.05;
    {
      std::lock_guard<std::mutex> l(mutex_);
      if (!echoTx_.empty())
        wait = std::min(wait, lastTx_ + bt - now);
      else if (!replyTx_.empty())
        wait = std::min(wait, std::max(lastTx_ + bt, replyNotBefore_) - now);
    }
    double gap = std::max(0.03, 20 * bt);
    if (!rx_.empty()) wait = std::min(wait, lastRx_ + gap - now);
    pollfd p{master_, POLLIN, 0};
    // Byte times are fractions of a millisecond: sleep with nanoseconds.
    if (wait < 0) wait = 0;
    timespec ts{static_cast<time_t>(wait), static_cast<long>((wait - std::floor(wait)) * 1e9)};
    int r = ::ppoll(&p, 1, &ts, nullptr);
    now = clockNow();
    if (r > 0 && (p.revents & POLLIN)) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) receive(buf, static_cast<size_t>(n), now);
    } else if (r > 0) {
      // No program has the line open: nothing to read until one does.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!rx_.empty() && now - lastRx_ >= gap) {
      // A silence inside a frame: what came was no frame. Drop bytes one at a
      // time, so that a frame that followed garbage is still found.
      std::lock_guard<std::mutex> l(mutex_);
      while (!rx_.empty()) {
        stray_.push_back(rx_.front());
        rx_.erase(0, 1);
        process(now);
      }
      echoOff_ = false;
    }
  }
}

void Simulator::receive(const char* data, size_t n, double now) {
  std::lock_guard<std::mutex> l(mutex_);
  if (rx_.empty() && !echoOff_) {
    // A new request starts: a pending no-echo fault takes it.
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
      if (it->kind == FaultKind::NoEcho) {
        echoOff_ = true;
        if (--it->times <= 0) faults_.erase(it);
        break;
      }
    }
  }
  rt::Bytes in(data, n);
  if (!echoOff_) echoTx_ += in;
  rx_ += in;
  lastRx_ = now;
  // A modem answers the "AT" probe with more than its echo.
  if (scenario_.modem && rx_.find("AT\r") != rt::Bytes::npos) {
    echoTx_ += "\r\nOK\r\n";
    stray_ += "AT\r";
    rx_.erase(rx_.find("AT\r"), 3);
  }
  process(now);
}

void Simulator::process(double now) {
  while (rx_.size() >= 4) {
    size_t need = 5 + static_cast<unsigned char>(rx_[3]);
    if (rx_.size() < need) return;  // wait for the rest (or the gap)
    rt::Bytes frame = rx_.substr(0, need);
    if (checksum(frame.substr(0, need - 1)) != static_cast<unsigned char>(frame.back())) {
      stray_.push_back(rx_.front());
      rx_.erase(0, 1);
      continue;
    }
    rx_.erase(0, need);
    Request req;
    req.h1 = static_cast<unsigned char>(frame[0]);
    req.h2 = static_cast<unsigned char>(frame[1]);
    req.command = static_cast<unsigned char>(frame[2]);
    req.data = frame.substr(4, need - 5);
    req.frame = frame;
    log_.push_back(LoggedRequest{now, frame});
    echoOff_ = false;
    if (!replyStarted_) replyTx_.clear();
    answer(req, now);
  }
}

void Simulator::answer(const Request& req, double now) {
  // Only requests addressed to the converter or a fitted module, at the line
  // speed. The working-memory commands carry the memory-command byte instead
  // of the PC address.
  bool memoryCommand =
      req.h2 == frames::kMemoryCommandByte && (req.command == 5 || req.command == 6);
  bool toConverter =
      req.h1 == 0 && (req.h2 == 0xAA || req.h2 == scenario_.familyAddr2() || memoryCommand);
  bool toModule = req.h1 == 0xFF && req.h2 == 0xFF && scenario_.moduleFitted;
  if (!(toConverter || toModule) || scenario_.silent || !lineSpeedMatches()) return;
  const auto applies = [&req](const Fault& f) {
    if (!f.data.empty() && f.data != req.data) return false;
    if (f.kind == FaultKind::NoSecondWriteReply) return isSecondWriteFrame(req);
    return f.kind != FaultKind::NoEcho && (f.command < 0 || f.command == req.command);
  };
  // A request lost on its way never reaches the converter.
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->kind != FaultKind::Unheard || !applies(*it)) continue;
    const std::function<void(Scenario&)> then = it->then;
    if (--it->times <= 0) faults_.erase(it);
    if (then) then(scenario_);
    return;
  }
  auto& table = toModule ? moduleHandlers_ : handlers_;
  auto h = table.find(req.command);
  if (h == table.end()) return;
  std::optional<Reply> reply = h->second(req, scenario_);
  if (!reply) return;

  rt::Bytes out =
      reply->raw ? reply->data : makeFrame(req.h1, req.h2, req.command | 0x80, reply->data);

  double notBefore = now;
  for (auto it = faults_.begin(); it != faults_.end();) {
    if (it->kind == FaultKind::Unheard || !applies(*it)) {
      ++it;
      continue;
    }
    Fault f = *it;
    if (--it->times <= 0) it = faults_.erase(it);
    if (f.then) f.then(scenario_);
    switch (f.kind) {
      case FaultKind::NoReply:
      case FaultKind::NoSecondWriteReply:
        return;
      case FaultKind::BadChecksum:
        if (!out.empty()) out.back() = static_cast<char>(out.back() ^ 0x5A);
        break;
      case FaultKind::ShortReply:
        out.resize(f.keep ? std::min(f.keep, out.size()) : out.size() / 2);
        break;
      case FaultKind::Delay:
        notBefore = now + f.seconds;
        break;
      case FaultKind::Surplus:
        out += rt::Bytes(f.keep ? f.keep : 3, '\x33');
        break;
      case FaultKind::NoEcho:
      case FaultKind::Unheard:
        break;
    }
    break;  // one fault a request
  }
  replyTx_ += out;
  replyNotBefore_ = notBefore;
  replyStarted_ = false;
}

}  // namespace sim
