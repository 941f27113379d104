// The simulated converter's own behaviour: memory and display menu (the
// loggers are in loggers.cpp).
#include <algorithm>
#include <cstdio>

#include "simulator/simulator.h"

namespace sim {

const rt::Bytes kAccessCodeEarlyQx621 = rt::bytes({0x1C, 0x37});
const rt::Bytes kAccessCodeZq = rt::bytes({0x2B, 0x59});
const rt::Bytes kAccessCodeMain = rt::bytes({0x4D, 0x61});
const rt::Bytes kAccessCodeModule = rt::bytes({0x6E, 0x92});

rt::Bytes Scenario::defaultMemory() {
  rt::Bytes m(256, '\0');
  m[0] = 0x30;  // serial number 12345
  m[1] = 0x39;
  return m;
}
void Scenario::setLanguage(int language) {
  memory[0x40] = static_cast<char>((memory[0x40] & ~3) | (language & 3));
}
void Scenario::setSerialNumber(int serial) {
  memory[0] = static_cast<char>((serial >> 8) & 0xFF);
  memory[1] = static_cast<char>(serial & 0xFF);
}
bool Scenario::earlyFamily() const {
  return (model == "QX 621" || model == "ZQ 621") && fwMajor < 2;
}

rt::Bytes defaultAccessCode(const Scenario& s) {
  if (s.earlyFamily()) return kAccessCodeEarlyQx621;
  if (s.model == "ZQ 621" || s.model == "ZQ 731") return kAccessCodeZq;
  return kAccessCodeMain;
}

namespace {

// One line of 16 cells, padded with blanks.
rt::Bytes line(const std::string& text) {
  rt::Bytes l = text.substr(0, 16);
  l.resize(16, ' ');
  return l;
}

rt::Bytes inverse(rt::Bytes l) {
  for (auto& c : l) c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
  return l;
}

const char* const kMenu[] = {"MEASURE", "SETUP", "LOGGERS", "INFO"};
constexpr int kMenuPages = 4;

}  // namespace

rt::Bytes displayPage(const Scenario& s) {
  char buf[32];
  rt::Bytes page;
  if (s.page < kMenuPages) {
    std::snprintf(buf, sizeof buf, "%s %d/%d", kMenu[s.page], s.page + 1, kMenuPages);
    rt::Bytes title = line(buf);
    rt::Bytes model = line(s.model + " FW " + std::to_string(s.fwMajor) + "." +
                           (s.fwMinor % 100 < 10 ? "0" : "") + std::to_string(s.fwMinor % 100));
    if (s.alphanumeric) {
      page = title + model;
    } else {
      page = inverse(title) + model + line("") + line("Q  12.345 l/s") + line("T+ 000123.45 m3") +
             line("T- 000000.00 m3") + line("") + line("ENTER=SELECT");
    }
  } else {
    std::snprintf(buf, sizeof buf, "VALUE %02d", s.setting);
    rt::Bytes title = line(std::string(kMenu[s.page - kMenuPages]) + " MENU");
    if (s.alphanumeric) {
      page = title + line(buf);
    } else {
      page = inverse(title) + line("") + line(buf) + line("") + line("< > CHANGE") +
             line("ESC=BACK") + line("") + line("");
    }
  }
  page.resize(128, ' ');
  return page;
}

void pressKey(Scenario& s, int key) {
  bool top = s.page < kMenuPages;
  switch (key) {
    case 1:  // Up
      if (top) s.page = (s.page + kMenuPages - 1) % kMenuPages;
      break;
    case 4:  // Down
      if (top) s.page = (s.page + 1) % kMenuPages;
      break;
    case 3:  // Enter
      if (top) s.page += kMenuPages;
      break;
    case 6:  // Esc
      if (!top) s.page -= kMenuPages;
      break;
    case 2:  // Right
      if (!top) s.setting = std::min(99, s.setting + 1);
      break;
    case 5:  // Left
      if (!top) s.setting = std::max(0, s.setting - 1);
      break;
    default: break;
  }
}

std::optional<Reply> memoryRead(const Request& r, Scenario& s) {
  if (r.data.size() != 4) return std::nullopt;
  rt::Bytes code = s.accessCode.empty() ? defaultAccessCode(s) : s.accessCode;
  if (r.data.substr(0, 2) != code) return std::nullopt;  // a wrong code gets no reply
  size_t pos = static_cast<unsigned char>(r.data[2]);
  size_t count = static_cast<unsigned char>(r.data[3]);
  rt::Bytes data = s.memory.substr(std::min(pos, s.memory.size()), count);
  data.resize(count, '\0');
  if (!s.earlyFamily()) return Reply{data};
  // Early firmware: no length byte, [h1][h2][0x86][data][CK].
  rt::Bytes raw;
  raw.push_back(static_cast<char>(r.h1));
  raw.push_back(static_cast<char>(r.h2));
  raw.push_back(static_cast<char>(0x86));
  raw += data;
  raw.push_back(static_cast<char>(checksum(raw)));
  return Reply{raw, true};
}

std::optional<Reply> displayRequest(const Request& r, Scenario& s) {
  if (r.data.size() != 2) return std::nullopt;
  int key = static_cast<unsigned char>(r.data[0]);
  int part = static_cast<unsigned char>(r.data[1]);
  if (key >= 1 && key <= 6) pressKey(s, key);
  rt::Bytes page = displayPage(s);
  if (part == 2) return Reply{page};
  if (part == 0) return Reply{page.substr(0, 64)};
  if (part == 1) return Reply{page.substr(64, 64)};
  return std::nullopt;
}

}  // namespace sim
