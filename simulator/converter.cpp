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
int Scenario::familyAddr2() const {
  for (const char* name : {"QX 621", "ZQ 621", "QX 731", "ZQ 731", "QX 732", "QX 733"})
    if (model == name) return 0xFF;
  return 0xAA;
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

char code(int value) {
  return static_cast<char>(value & 0xFF);
}

// Layout codes of the graphic display (below the first character code).
constexpr int kBarGraph = 0;   // at cell 33: the model's bar-graph page
constexpr int kUpperHalf = 1;  // 16 x 16 character, upper half; the code follows
constexpr int kLowerHalf = 2;
constexpr int kDigit = 3;   // quarter of a 24 x 32 digit: quarter, then the digit
constexpr int kBigBar = 4;  // at cell 67, the value follows; 5 at cell 83
constexpr int kBigBarLow = 5;
constexpr int kExtGraph = 6;  // at cell 1: labels, scale and 100 samples follow
constexpr int kTall = 7;      // the character below is drawn 8 x 16 over both cells

// Two text rows of 8 x 16 characters: 7 above each character.
rt::Bytes tallLines(const std::string& text) {
  return rt::Bytes(16, code(kTall)) + line(text);
}

// Two text rows of up to eight 16 x 16 characters.
rt::Bytes bigLines(const std::string& text) {
  rt::Bytes upper, lower;
  for (char c : text.substr(0, 8)) {
    upper += code(kUpperHalf) + std::string(1, c);
    lower += code(kLowerHalf) + std::string(1, c);
  }
  return line(upper) + line(lower);
}

// Four text rows of up to five 24 x 32 digits, three cells each.
rt::Bytes digitLines(const std::string& digits) {
  rt::Bytes rows;
  for (int q = 0; q < 4; ++q) {
    rt::Bytes row;
    for (char d : digits.substr(0, 5)) row += {code(kDigit), code(q), d};
    rows += line(row);
  }
  return rows;
}

// A triangle wave between low and high, period 2 (high - low).
int wave(int k, int low, int high) {
  int span = high - low;
  int t = k % (2 * span);
  return low + (t < span ? t : 2 * span - t);
}

const char* const kMenu[] = {"MEASURE", "SETUP", "LOGGERS", "INFO"};
constexpr int kMenuPages = 4;

std::string twoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// The top pages: a title with the page number, the model, a page of its own.
rt::Bytes graphicTopPage(const Scenario& s, const rt::Bytes& title, const rt::Bytes& model) {
  switch (s.page) {
    case 0:  // the flow rate in tall characters
      return inverse(title) + model + tallLines("Q  12.345 l/s") + line("T+ 000123.45 m3") +
             line("T- 000000.00 m3") + line("") + line("ENTER=SELECT");
    case 1:  // the model in big characters
      return inverse(title) + model + line("") + bigLines(s.model) + line("") +
             line("LANGUAGE  ENGL.") + line("ENTER=SELECT");
    default:
      return inverse(title) + model + line("") + line("Q  12.345 l/s") + line("T+ 000123.45 m3") +
             line("T- 000000.00 m3") + line("") + line("ENTER=SELECT");
  }
}

// The sub pages show the edited value in a layout of their own.
rt::Bytes graphicSubPage(const Scenario& s, const rt::Bytes& title) {
  const int v = s.setting;
  rt::Bytes page(128, ' ');
  auto put = [&](int cell, const rt::Bytes& text) { page.replace(cell - 1, text.size(), text); };
  switch (s.page - kMenuPages) {
    case 0: {  // bar-graph page: scale bar, trend and the model's level bars
      put(1, inverse(title));
      put(17, line("VALUE " + twoDigits(v) + " %"));
      page[33 - 1] = code(kBarGraph);
      page[34 - 1] = code(v * 125 / 99);
      for (int k = 0; k < 60; ++k) page[35 + k - 1] = code(wave(k + v, 2, 30));
      for (int cell = 95; cell <= 109; ++cell) page[cell - 1] = 0;
      page[110 - 1] = code(v * 29 / 99);
      page[111 - 1] = code(29 - v * 29 / 99);
      page[112 - 1] = code(s.model == "QX 733" || s.model == "QX 743" ? (v - 50) / 4 : v * 29 / 99);
      put(113, line("< > CHANGE"));
      break;
    }
    case 1: {  // big bar
      put(1, inverse(title));
      put(33, line("VALUE " + twoDigits(v)));
      page[67 - 1] = code(kBigBar);
      page[68 - 1] = code(v * 3 / 2);
      for (int cell = 69; cell <= 80; ++cell) page[cell - 1] = 0;
      page[83 - 1] = code(kBigBarLow);
      for (int cell = 84; cell <= 96; ++cell) page[cell - 1] = 0;
      put(97, line("  0    50    100"));
      put(113, line("< > CHANGE"));
      break;
    }
    case 2: {  // extended graph: labels, caption, scale and 100 samples
      page[1 - 1] = code(kExtGraph);
      put(2, "100 50  0");
      put(11, "TREND " + inverse(twoDigits(v)) + " %      ");
      page[27 - 1] = code(128 + v);
      for (int k = 0; k < 100; ++k) page[28 + k - 1] = code(wave(k + v, 8, 54));
      break;
    }
    default: {  // the value in large digits
      put(1, inverse(title));
      put(17, digitLines(twoDigits(v)));
      put(97, line("ESC=BACK"));
      put(113, line("< > CHANGE"));
      break;
    }
  }
  return page;
}

}  // namespace

rt::Bytes displayPage(const Scenario& s) {
  char buf[32];
  rt::Bytes page;
  if (s.page < kMenuPages) {
    std::snprintf(buf, sizeof buf, "%s %d/%d", kMenu[s.page], s.page + 1, kMenuPages);
    rt::Bytes title = line(buf);
    rt::Bytes model = line(s.model + " FW " + std::to_string(s.fwMajor) + "." +
                           (s.fwMinor % 100 < 10 ? "0" : "") + std::to_string(s.fwMinor % 100));
    page = s.alphanumeric ? title + model : graphicTopPage(s, title, model);
  } else {
    rt::Bytes title = line(std::string(kMenu[s.page - kMenuPages]) + " MENU");
    if (s.alphanumeric) {
      // The edited value blinks; the bar at cell 26 shows it up to 31.
      page = title + "VALUE " + inverse(twoDigits(s.setting)) + " " +
             code(std::min(s.setting, 31)) + rt::Bytes(6, ' ');
    } else {
      page = graphicSubPage(s, title);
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
    default:
      break;
  }
}

namespace {

rt::Bytes workMemoryCode(const Scenario& s) {
  return rt::bytes({s.workMemoryCode >> 8, s.workMemoryCode & 0xFF});
}

}  // namespace

// [code high][code low][start address][byte count]
std::optional<Reply> memoryRead(const Request& r, Scenario& s) {
  if (r.data.size() != 4) return std::nullopt;
  const bool workMemory = r.h2 == frames::kMemoryCommandByte;
  rt::Bytes code = workMemory             ? workMemoryCode(s)
                   : s.accessCode.empty() ? defaultAccessCode(s)
                                          : s.accessCode;
  if (r.data.substr(0, 2) != code) return std::nullopt;  // a wrong code gets no reply
  size_t pos = static_cast<unsigned char>(r.data[2]);
  size_t count = static_cast<unsigned char>(r.data[3]);
  rt::Bytes data = s.memory.substr(std::min(pos, s.memory.size()), count);
  data.resize(count, '\0');
  if (workMemory || !s.earlyFamily()) return Reply{data};
  // Early firmware: no length byte, [h1][h2][0x86][data][CK].
  rt::Bytes raw;
  raw.push_back(static_cast<char>(r.h1));
  raw.push_back(static_cast<char>(r.h2));
  raw.push_back(static_cast<char>(0x86));
  raw += data;
  raw.push_back(static_cast<char>(checksum(raw)));
  return Reply{raw, true};
}

// [code high][code low][start address][byte count][the bytes]: stores them
// and answers with the memory's bytes where they went.
std::optional<Reply> memoryWrite(const Request& r, Scenario& s) {
  if (r.h2 != frames::kMemoryCommandByte || r.data.size() < 4) return std::nullopt;
  if (r.data.substr(0, 2) != workMemoryCode(s)) return std::nullopt;
  size_t pos = static_cast<unsigned char>(r.data[2]);
  size_t count = static_cast<unsigned char>(r.data[3]);
  if (r.data.size() != 4 + count) return std::nullopt;
  if (s.memory.size() < pos + count) s.memory.resize(pos + count, '\0');
  s.memory.replace(pos, count, r.data.substr(4));
  return Reply{s.memory.substr(pos, count)};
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
