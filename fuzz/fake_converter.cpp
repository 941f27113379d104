#include "fuzz/fake_converter.h"

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "fuzz/fuzz_support.h"
#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/link_settings.h"
#include "vandrel/client/vandrel_client.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// Bytes the filler after every reply holds: more than any wait of the link
// can ask for (a request of 251 bytes with its echo, a reply of 255 data bytes).
constexpr size_t kFillerLength = 600;
constexpr char kFiller = '\xFF';

}  // namespace

FakeConverter::FakeConverter() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    throw std::runtime_error("cannot open a pseudo-terminal");
  std::string slavePath = ::ptsname(master_);
  // Opened before the program opens the line, which then refuses other opens.
  slave_ = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  ::tcgetattr(slave_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(slave_, TCSANOW, &t);

  fs::path ports = fs::path(programFolder()) / "ports";
  fs::create_directories(ports);
  fs::path link = ports / ("COM" + std::to_string(kCom));
  std::error_code ec;
  fs::remove(link, ec);
  fs::create_symlink(slavePath, link);

  notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
}

FakeConverter::~FakeConverter() {
  notifier_.reset();
  ::close(slave_);
  ::close(master_);
}

void FakeConverter::answerFrom(FuzzedDataProvider* input) {
  input_ = input;
  received_.clear();
  requests_.clear();
}

void FakeConverter::deliver(const rt::Bytes& bytes) {
  int held = 0;
  ::ioctl(slave_, FIONREAD, &held);
  const int expected = held + static_cast<int>(bytes.size());
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;  // the line is full: the rest is lost, as on a real line
    done += static_cast<size_t>(n);
  }
  // The pseudo-terminal hands the bytes over in the background: wait for them,
  // so that the program finds its whole reply at its next look.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (held < expected && std::chrono::steady_clock::now() < end) {
    ::sched_yield();
    ::ioctl(slave_, FIONREAD, &held);
  }
}

void FakeConverter::onReadable() {
  char buf[1024];
  for (;;) {
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    received_.append(buf, static_cast<size_t>(n));
  }
  while (received_.size() >= 4) {
    size_t need = 5 + static_cast<unsigned char>(received_[3]);
    if (received_.size() < need) return;
    rt::Bytes request = received_.substr(0, need);
    received_.erase(0, need);
    requests_.push_back(request);
    answer(request);
  }
}

void FakeConverter::answer(const rt::Bytes& request) {
  rt::Bytes out;
  if (input_ && input_->remaining_bytes() > 0) {
    const auto mode = input_->ConsumeIntegral<uint8_t>();
    if ((mode & 0x80) == 0) out += request;  // the echo
    // A reply frame [h1][h2][command][length][data][CK] with a right checksum.
    auto frame = [&](int command, int length, const rt::Bytes& data) {
      rt::Bytes f = rt::bytes({request[0], request[1], command, length}) + data;
      f.push_back(static_cast<char>(ostrel::f_Int_CheckSum(f)));
      return f;
    };
    const int command = static_cast<unsigned char>(request[2]) | 0x80;
    switch (mode & 3) {
      case 0: {  // well formed
        rt::Bytes data = input_->ConsumeBytesAsString(input_->ConsumeIntegral<uint8_t>());
        out += frame(command, static_cast<int>(data.size()), data);
        break;
      }
      case 1: {  // its own command and length bytes
        const auto ownCommand = input_->ConsumeIntegral<uint8_t>();
        const auto ownLength = input_->ConsumeIntegral<uint8_t>();
        out += frame(ownCommand, ownLength,
                     input_->ConsumeBytesAsString(input_->ConsumeIntegral<uint8_t>()));
        break;
      }
      case 2: {  // cut short
        rt::Bytes data = input_->ConsumeBytesAsString(input_->ConsumeIntegral<uint8_t>());
        rt::Bytes f = frame(command, static_cast<int>(data.size()), data);
        f.resize(input_->ConsumeIntegralInRange<size_t>(0, f.size()));
        out += f;
        break;
      }
      default:  // raw bytes
        out += input_->ConsumeBytesAsString(input_->ConsumeIntegralInRange<size_t>(0, 300));
        break;
    }
  }
  out.append(kFillerLength, kFiller);
  deliver(out);
}

// ---- ConverterLine ------------------------------------------------------------

ConverterLine& ConverterLine::instance() {
  setUpProgram();
  static ConverterLine* line = new ConverterLine;  // lives as long as the process
  return *line;
}

ConverterLine::ConverterLine() {
  if (vandrel::StrToShort(rt::bytes({0x34, 0x12})) != 0x1234)
    throw std::runtime_error("libvandrel.so gives wrong numbers");
}

serial::SerialControl& ConverterLine::begin(FuzzedDataProvider& input) {
  ostrel::s_SetLinkDefaults();
  ostrel::g_lngCommPort = FakeConverter::kCom;
  ostrel::g_lngBaudRate = 38400;
  if (!port_.portOpen() && !ostrel::f_Bol_ReopenPort(port_))
    throw std::runtime_error("cannot open the fake converter's port");
  port_.setRThreshold(0);
  converter_.answerFrom(&input);
  return port_;
}

void ConverterLine::end() {
  converter_.answerFrom(nullptr);
}

}  // namespace fuzz
