// Whole-picture checks: each case draws into a cleared frame buffer and its
// 1024 bytes must equal the expected picture in testdata/<name>.hex (64 lines
// of 32 hexadecimal digits, one pixel row each). Every case also writes
// <name>.png (four times enlarged) into the build folder for a person to look
// at. After a deliberate change of the pictures, run the test once with
// QX_UPDATE_PICTURES=1 to rewrite the expected files, then review the PNGs.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ostrel/display/cells.h"
#include "ostrel/display/glyph_tables.h"
#include "ostrel/display/graphs.h"
#include "ostrel/display/renderers.h"
#include "ostrel/state/program_state.h"
#include "simulator/simulator.h"

using namespace ostrel;

namespace {

struct PictureCase {
  std::string name;
  std::function<void()> draw;
};

std::string toHexLines() {
  std::string out;
  char buf[3];
  for (int y = 0; y < 64; ++y) {
    for (int j = 0; j < 16; ++j) {
      std::snprintf(buf, sizeof buf, "%02X", g_bytDisplay[16 * y + j]);
      out += buf;
    }
    out += '\n';
  }
  return out;
}

void writePng(const std::string& name) {
  QImage image(128, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      bool ink = g_bytDisplay[16 * y + x / 8] & (0x80 >> (x % 8));
      image.setPixel(x, y, ink ? qRgb(0x20, 0x28, 0x20) : qRgb(0xC8, 0xD8, 0xB0));
    }
  QDir().mkpath(DISPLAY_PICTURE_DIR);
  image.scaled(512, 256).save(
      QString::fromStdString(std::string(DISPLAY_PICTURE_DIR "/") + name + ".png"));
}

// Text as codes, `inverse` adds 128.
void text8x8(const std::string& s, int cell, bool inverse = false) {
  for (size_t i = 0; i < s.size(); ++i)
    s_DrawChar8x8(static_cast<unsigned char>(s[i]) + (inverse ? 128 : 0),
                  cell + static_cast<int>(i));
}

// A 16-character line of 8 x 16 characters whose lower halves are in text row `row`.
void text8x16(const std::string& s, int row, bool inverse) {
  for (size_t i = 0; i < s.size(); ++i)
    s_DrawChar8x16(static_cast<unsigned char>(s[i]) + (inverse ? 128 : 0),
                   16 * row + 1 + static_cast<int>(i));
}

// Eight 16 x 16 characters over text rows `row` and `row` + 1.
void text16x16(const std::string& s, int row) {
  for (size_t i = 0; i < s.size(); ++i) {
    int cell = 16 * row + 1 + 2 * static_cast<int>(i);
    s_DrawChar16x16(static_cast<unsigned char>(s[i]), cell, 1);
    s_DrawChar16x16(static_cast<unsigned char>(s[i]), cell + 16, 2);
  }
}

// A graph page: cells given, trend values (cells 35-94) a triangle wave.
rt::Bytes barPage(int scale, int phase, std::initializer_list<std::pair<int, int>> cells) {
  rt::Bytes p(128, '\0');
  p[34 - 1] = static_cast<char>(scale);
  for (int k = 0; k < 60; ++k)
    p[35 + k - 1] = static_cast<char>(std::abs((k + phase) % 40 - 20) + 5);
  for (auto [cell, code] : cells) p[cell - 1] = static_cast<char>(code);
  return p;
}

// A page of the simulated graphic converter's menu as its poll draws it.
void graphicPage(const std::string& model, int menuPage, int setting) {
  sim::Scenario s;
  s.model = model;
  s.page = menuPage;
  s.setting = setting;
  const std::string saved = g_strModel;
  g_strModel = model;
  DisplayTarget window;
  showGraphPage(window, sim::displayPage(s));
  g_strModel = saved;
}

// A sub page of the simulated alphanumeric converter: its value blinks and
// its bar shows the value up to 31. Two polls: the first starts the blink
// cycle, the second comes `seconds` later. The clock reads far from zero, as
// a clock counting from boot may.
void alfaNumPage(int setting, double seconds) {
  sim::Scenario s;
  s.model = "QX 621";
  s.alphanumeric = true;
  s.page = 4;
  s.setting = setting;
  double t = 4.0e6;
  rt::setClock([&] { return t; });
  DisplayTarget window;
  showAlfaNumPage(window, sim::displayPage(s));
  t += seconds;
  showAlfaNumPage(window, sim::displayPage(s));
  rt::setClock(nullptr);
}

const std::vector<PictureCase>& cases() {
  static const std::vector<PictureCase> all = {
      {"font8x8",
       [] {
         for (int c = 0; c < 128; ++c) s_DrawChar8x8(c, c + 1);
       }},
      {"font8x8_inverse",
       [] {
         for (int c = 128; c < 256; ++c) s_DrawChar8x8(c, c - 127);
       }},
      {"font8x16",
       [] {
         text8x16("Flow 12.5 m3/h  ", 1, false);
         text8x16("Flow 12.5 m3/h  ", 3, true);
         text8x16("\"$@_{|}~\x7F Qx 42", 5, false);
         text8x16("\"$@_{|}~\x7F Qx 42", 7, true);
       }},
      {"font16x16",
       [] {
         text16x16("QX 731 A", 0);
         text16x16("12.5 l/s", 2);
         text16x16("Flow m3~", 4);
         text16x16("\"$@_{|}\x7F", 6);
       }},
      {"digits24x32",
       [] {
         for (int d = 0; d < 10; ++d)
           for (int q = 0; q < 4; ++q)
             s_DrawChar24x32('0' + d, 1 + 64 * (d / 5) + 16 * q + 3 * (d % 5), q);
       }},
      {"alphanumeric",
       [] {
         for (int c = 0; c < 128; ++c) s_DrawChar8x8_QX_621(c, c + 1);
       }},
      {"graph_qx731_empty", [] { s_DrawGraph_QX731_732("Empty"); }},
      {"graph_qx731",
       [] {
         text8x8("Flow 62.4 %", 1);
         s_DrawGraph_QX731_732(barPage(78, 0, {{33, 0}, {112, 18}}));
         text8x8("Total 1234 m3", 113, true);
       }},
      {"graph_qx733_rising",
       [] {
         s_DrawGraph_QX733_QX743(barPage(130, 7, {{33, 0}, {110, 29}, {111, 12}, {112, 10}}));
       }},
      {"graph_qx733_falling",
       [] {
         s_DrawGraph_QX733_QX743(barPage(45, 23, {{33, 0}, {110, 3}, {111, 0}, {112, 242}}));
       }},
      {"big_bar",
       [] {
         text8x8("Level", 1);
         s_Draw_big_bar("50");
         text8x8("50%", 97);
       }},
      {"big_bar_over", [] { s_Draw_big_bar("150"); }},
      {"ext_graph",
       [] {
         rt::Bytes p(128, '\0');
         p[0] = 6;
         std::string labels = "100 50  0Flow 12.3 m3/h \x7D";  // scale labels, caption
         for (int i = 14; i < 18; ++i) labels[i] = static_cast<char>(labels[i] + 128);  // "12.3"
         p.replace(1, labels.size(), labels);
         p[27 - 1] = 50;  // scale
         for (int k = 0; k < 100; ++k)
           p[28 + k - 1] = static_cast<char>(k < 50 ? 5 * k : 5 * (99 - k));
         s_DrawCharExtGraph(p.substr(1, 27), 1);
         s_DrawExtGraph(p);
       }},
      // Whole pages of the simulated converters, drawn by the display polls.
      {"page_tall", [] { graphicPage("QX 784", 0, 5); }},
      {"page_big_chars", [] { graphicPage("QX 784", 1, 5); }},
      {"page_graph_qx731", [] { graphicPage("QX 731", 4, 40); }},
      {"page_graph_qx743", [] { graphicPage("QX 743", 4, 90); }},
      {"page_graph_qx733_negative", [] { graphicPage("QX 733", 4, 10); }},
      {"page_big_bar", [] { graphicPage("QX 784", 5, 40); }},
      {"page_big_bar_over", [] { graphicPage("QX 784", 5, 99); }},
      {"page_ext_graph", [] { graphicPage("QX 784", 6, 30); }},
      {"page_digits", [] { graphicPage("QX 784", 7, 42); }},
      {"alfanum_blink_on", [] { alfaNumPage(7, 0.1); }},
      {"alfanum_blink_off", [] { alfaNumPage(7, 0.5); }},
      {"alfanum_bar_0", [] { alfaNumPage(0, 0.5); }},
      {"alfanum_bar_30", [] { alfaNumPage(30, 0.5); }},
      {"alfanum_bar_31", [] { alfaNumPage(31, 0.5); }},
  };
  return all;
}

class Pictures : public ::testing::TestWithParam<size_t> {};

TEST_P(Pictures, MatchExpected) {
  const PictureCase& c = cases()[GetParam()];
  s_InitFontTables();
  g_bytDisplay.fill(0);
  c.draw();
  writePng(c.name);

  const std::string path = std::string(DISPLAY_EXPECTED_DIR "/") + c.name + ".hex";
  const std::string actual = toHexLines();
  if (const char* update = std::getenv("QX_UPDATE_PICTURES"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return;
  std::istringstream e(expected.str()), a(actual);
  std::string el, al;
  for (int y = 0; y < 64; ++y) {
    std::getline(e, el);
    std::getline(a, al);
    EXPECT_EQ(al, el) << c.name << ": pixel row " << y;
  }
  EXPECT_EQ(expected.str().size(), actual.size()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Display, Pictures, ::testing::Range<size_t>(0, cases().size()),
                         [](const auto& info) { return cases()[info.param].name; });

}  // namespace
