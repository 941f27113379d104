#include "ostrel/display/renderers.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/display/graphs.h"
#include "ostrel/display/redraw_check.h"
#include "ostrel/link/link_test_support.h"
#include "ostrel/state/program_state.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/sim_fixture.h"

using namespace ostrel;

namespace {

// No glyph has this byte in all eight rows: after poisoning the buffer, the
// cells a draw touched are the ones that lost it.
constexpr uint8_t kPoison = 0xA5;

std::vector<int> touchedCells() {
  std::vector<int> cells;
  for (int cell = 1; cell <= 128; ++cell)
    for (int k = 0; k < 8; ++k)
      if (g_bytDisplay[g_lngCellOffset[cell] + 16 * k] != kPoison) {
        cells.push_back(cell);
        break;
      }
  return cells;
}
std::vector<int> allCells() {
  std::vector<int> v;
  for (int i = 1; i <= 128; ++i) v.push_back(i);
  return v;
}

// 128 blanks with the given cells set.
rt::Bytes page(std::initializer_list<std::pair<int, int>> cells) {
  rt::Bytes p(128, ' ');
  for (auto [cell, code] : cells) p[cell - 1] = static_cast<char>(code);
  return p;
}

struct Window : DisplayTarget {
  int blits = 0;
  int unloads = 0;
  explicit Window(std::string name = "Form2") {
    windowName = std::move(name);
    v_Int_ScreenWidth = 384;
    v_Int_ScreenHeight = 192;
    blit = [this](const std::array<uint8_t, kDisplayBytes>& picture, int w, int h) {
      EXPECT_EQ(&picture, &g_bytDisplay);
      EXPECT_EQ(w, 384);
      EXPECT_EQ(h, 192);
      ++blits;
    };
    unload = [this] { ++unloads; };
  }
};

class Renderers : public ::testing::Test {
 protected:
  void SetUp() override {
    s_InitFontTables();
    g_bytDisplay.fill(0);
    savedModel_ = g_strModel;
    g_strModel = "QX 784";
  }
  void TearDown() override {
    g_strModel = savedModel_;
    rt::setClock(nullptr);
  }
  // Draws `before`, then `after` over a poisoned buffer; the cells it touched.
  std::vector<int> redraw(const rt::Bytes& before, const rt::Bytes& after) {
    Window w;
    showGraphPage(w, before);
    g_bytDisplay.fill(kPoison);
    showGraphPage(w, after);
    return touchedCells();
  }

 private:
  std::string savedModel_;
};

}  // namespace

TEST_F(Renderers, GraphicPollDrawsOnlyChangedCellsAndBlitsOnlyChangedPages) {
  Window w;
  const rt::Bytes a = page({{1, 'A'}, {40, 'B'}, {90, 200}});
  EXPECT_TRUE(showGraphPage(w, a));
  EXPECT_EQ(w.blits, 1);

  g_bytDisplay.fill(kPoison);
  EXPECT_FALSE(showGraphPage(w, a));  // unchanged: neither drawn nor blitted
  EXPECT_EQ(touchedCells(), std::vector<int>{});
  EXPECT_EQ(w.blits, 1);

  rt::Bytes b = a;
  b[40 - 1] = 'C';
  EXPECT_TRUE(showGraphPage(w, b));
  EXPECT_EQ(touchedCells(), std::vector<int>{40});
  EXPECT_EQ(w.blits, 2);
  EXPECT_EQ(w.v_Str_PrevPage, b);

  // A short page changes nothing.
  g_bytDisplay.fill(kPoison);
  EXPECT_FALSE(showGraphPage(w, page({{40, 'D'}}).substr(0, 127)));
  EXPECT_EQ(touchedCells(), std::vector<int>{});
  EXPECT_EQ(w.v_Str_PrevPage, b);
  EXPECT_EQ(w.blits, 2);
}

TEST_F(Renderers, PictureOfNoSizeIsNotBlittedAndShowsThePageWhenRestored) {
  const rt::Bytes a = page({{1, 'A'}});
  for (auto [width, height] : {std::pair{0, 192}, {384, 0}, {-4, -2}}) {
    Window w;
    w.v_Int_ScreenWidth = static_cast<int16_t>(width);
    w.v_Int_ScreenHeight = static_cast<int16_t>(height);
    showGraphPage(w, a);
    showAlfaNumPage(w, a);
    EXPECT_EQ(w.blits, 0) << width << " x " << height;
    w.v_Int_ScreenWidth = 384;
    w.v_Int_ScreenHeight = 192;
    EXPECT_TRUE(showGraphPage(w, a));  // the same page, shown once there is room
    EXPECT_EQ(w.blits, 1);
  }
}

TEST_F(Renderers, BigGlyphsRedrawWhenAnyOfTheirCellsChanged) {
  struct Case {
    const char* what;
    rt::Bytes before, after;
    std::vector<int> touched;
  } cases[] = {
      {"half of a 16 x 16 character",
       page({{20, 1}, {21, 'A'}}),
       page({{20, 2}, {21, 'A'}}),
       {20, 21}},
      {"character of a 16 x 16 half",
       page({{20, 1}, {21, 'A'}}),
       page({{20, 1}, {21, 'B'}}),
       {20, 21}},
      {"quarter of a digit",
       page({{50, 3}, {51, 0}, {52, '5'}}),
       page({{50, 3}, {51, 1}, {52, '5'}}),
       {50, 51, 52}},
      {"digit",
       page({{50, 3}, {51, 0}, {52, '5'}}),
       page({{50, 3}, {51, 0}, {52, '6'}}),
       {50, 51, 52}},
      // An unchanged big glyph's character is not read as a code of its own:
      // the 16 x 16 character 4 does not draw a big bar.
      {"unchanged half with character 4",
       page({{20, 1}, {21, 4}, {22, 50}}),
       page({{20, 1}, {21, 4}, {22, 50}, {100, 'x'}}),
       {100}},
      // The character under a removed 7 becomes an 8 x 8 one again.
      {"7 above removed", page({{20, 7}, {36, 'A'}}), page({{20, 'B'}, {36, 'A'}}), {20, 36}},
      {"7 above added", page({{20, 'B'}, {36, 'A'}}), page({{20, 7}, {36, 'A'}}), {20, 36}},
      // An unchanged item that an item before it drew over is drawn again:
      // the 16 x 16 half in cells 19-20 covers the upper half of the tall B.
      {"drawn over",
       page({{19, 1}, {20, 7}, {36, 'B'}}),
       page({{19, 2}, {20, 7}, {36, 'B'}}),
       {19, 20, 36}},
      // An unchanged item that an item of the last page drew over is drawn
      // again, and only that: a digit quarter at the end of a text row went
      // on into cells 65 (and 81, which it drew before the letter there); the
      // 8 x 16 character drew its upper half over the 7.
      {"drawn over by a quarter at a row's end",
       page({{79, 3}, {80, 1}, {81, '4'}}),
       page({}),
       {65, 79, 80, 81}},
      {"drawn over by an 8 x 16 character",
       page({{33, 7}, {49, 'A'}}),
       page({{33, 7}, {49, 2}, {50, 'Q'}}),
       {33, 49, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(redraw(c.before, c.after), c.touched);
  }
}

TEST_F(Renderers, NewLayoutOrForgottenPageIsDrawnWhole) {
  // Cell 90 holds 255 (an inverse filled dot): it is drawn like any other.
  const rt::Bytes text = page({{1, 'A'}, {90, 255}});
  rt::Bytes ext = page({{1, 6}});
  EXPECT_EQ(redraw(ext, text), allCells());

  Window w;
  showGraphPage(w, text);
  w.forgetPage();  // as after a pause or a reconnection
  g_bytDisplay.fill(kPoison);
  EXPECT_TRUE(showGraphPage(w, text));
  EXPECT_EQ(touchedCells(), allCells());
}

TEST_F(Renderers, BarGraphPageShowsItsValuesFromTheFirstDraw) {
  // Nothing is drawn before cell 33; the graph still carries its values.
  rt::Bytes p(128, '\0');
  p[34 - 1] = 60;
  for (int k = 0; k < 60; ++k) p[35 + k - 1] = static_cast<char>(k / 2);
  p[110 - 1] = 20, p[111 - 1] = 9, p[112 - 1] = 5;
  struct {
    const char* model;
    void (*graph)(const rt::Bytes&);
  } models[] = {{"QX 731", s_DrawGraph_QX731_732},
                {"QX 733", s_DrawGraph_QX733_QX743},
                {"QX 743", s_DrawGraph_QX733_QX743},
                {"ZQ 731", s_DrawGraph_QX731_732},
                {"QX 784", s_DrawGraph_QX731_732}};
  for (const auto& m : models) {
    SCOPED_TRACE(m.model);
    g_strModel = m.model;
    g_bytDisplay.fill(0);
    Window w;
    showGraphPage(w, p);
    auto drawn = g_bytDisplay;
    g_bytDisplay.fill(0);
    m.graph(p);
    EXPECT_EQ(drawn, g_bytDisplay);
  }
}

TEST_F(Renderers, LayoutCodesAtThePageEndDrawNothingBeyondIt) {
  // The reply's checksum follows cell 128 in a polled page; it is no cell.
  struct {
    const char* what;
    std::vector<std::pair<int, int>> cells;
  } cases[] = {{"16 x 16 half in cell 128", {{128, 1}}},
               {"digit quarter in cell 127", {{127, 3}, {128, 0}}},
               {"big bar in cell 128", {{128, 4}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Bytes p(128, '\0');  // code 0 draws nothing ...
    p[33 - 1] = ' ';         // ... except at cell 33
    for (auto [cell, code] : c.cells) p[cell - 1] = static_cast<char>(code);
    g_bytDisplay.fill(kPoison);
    Window w;
    EXPECT_TRUE(showGraphPage(w, p + "5"));
    EXPECT_EQ(touchedCells(), std::vector<int>{33});
  }
  // Codes no table covers draw nothing: a 16 x 16 half of character 200, a
  // digit quarter 9, a quarter of the digit "x".
  EXPECT_EQ(
      redraw(page({}),
             page({{20, 1}, {21, 200}, {40, 3}, {41, 9}, {42, '5'}, {60, 3}, {61, 0}, {62, 'x'}})),
      (std::vector<int>{}));
}

namespace {

// The codes a layout item takes from its cell on.
struct LayoutItem {
  const char* name;
  std::vector<int> codes;
};
const LayoutItem kLayoutItems[] = {
    {"0", {0}},                      // nothing, or the bar graph at cell 33
    {"16 x 16 half", {1, 'H'}},      // over two cells
    {"digit quarter", {3, 2, '8'}},  // over three cells
    {"big bar", {4, 150}},           // at its fixed place whatever the cell
    {"big bar's lower row", {5}},    // skips cells, no 8 x 16 below
    {"extended graph", {6}},         // takes the rest of the page
    {"7", {7}},                      // makes the character below 8 x 16
};

rt::Bytes withItem(rt::Bytes p, int cell, const std::vector<int>& codes) {
  for (size_t k = 0; k < codes.size() && cell + k <= 128; ++k)
    p[cell - 1 + k] = static_cast<char>(codes[k]);
  return p;
}

// Letters that vary from cell to cell, so that whatever an item draws over a
// cell not its own shows.
rt::Bytes letters() {
  rt::Bytes p(128, ' ');
  for (int i = 0; i < 128; ++i) p[i] = static_cast<char>('A' + (i * 7) % 26 + (i % 3 == 0) * 32);
  return p;
}

// Collects the page pairs whose redraw differs from the whole draw.
class RedrawChecks {
 public:
  void check(const rt::Bytes& first, const rt::Bytes& second, const std::string& what) {
    ++pairs_;
    std::vector<int> wrong = cellsRedrawnWrong(first, second);
    if (wrong.empty()) return;
    if (++failures_ > 10) return;
    std::ostringstream s;
    s << what << ": cells";
    for (int c : wrong) s << ' ' << c;
    report_ += s.str() + "\n";
  }
  void expectAllExact() const {
    EXPECT_EQ(failures_, 0) << "of " << pairs_ << " page pairs; the first:\n" << report_;
  }

 private:
  int pairs_ = 0, failures_ = 0;
  std::string report_;
};

}  // namespace

TEST_F(Renderers, PageDrawnOverAnotherEqualsThePageDrawnWhole) {
  RedrawChecks checks;
  const rt::Bytes base = letters();
  // Regression cases: a digit quarter at the end of the fifth text row draws
  // into cells 65 and 81; a 16 x 16 half in cell 48 into cells 33 and 49; the
  // character below a 7 over the cell holding the 7.
  checks.check(withItem(base, 79, {3, 1, '4'}), base, "digit quarter at cell 79 removed");
  checks.check(withItem(base, 48, {1, 'M'}), withItem(base, 48, {'m'}), "half at cell 48 replaced");
  checks.check(withItem(base, 33, {7}), withItem(withItem(base, 33, {7}), 49, {2, 'Q'}),
               "8 x 16 character at cell 49 becomes a half");

  // Every layout item at the ends of every text row, at their starts (which
  // receive what the row before drew over its end; cells 1 and 33 among them)
  // and at the big bar's cells 67 and 83, added to and removed from a page of
  // letters; at the row's ends and starts also below a 7, which makes the
  // letter it replaces an 8 x 16 one.
  std::vector<int> cells = {67, 83};
  for (int row = 0; row < 8; ++row)
    for (int column : {0, 13, 14, 15}) cells.push_back(16 * row + column + 1);
  for (int cell : cells)
    for (bool sevenAbove : {false, true}) {
      const int column = (cell - 1) % 16;
      if (sevenAbove && (cell <= 16 || (column != 0 && column != 15))) continue;
      const rt::Bytes plain = sevenAbove ? withItem(base, cell - 16, {7}) : base;
      for (const LayoutItem& item : kLayoutItems) {
        const rt::Bytes with = withItem(plain, cell, item.codes);
        const std::string what = std::string(item.name) + " at cell " + std::to_string(cell) +
                                 (sevenAbove ? " below a 7" : "");
        checks.check(plain, with, what + " added");
        checks.check(with, plain, what + " removed");
      }
    }

  // Random pages of letters and layout items, each drawn over a page that
  // differs from it by an item or two, or under it.
  std::mt19937 rng(20240611);
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
  auto randomItem = [&]() -> std::vector<int> {
    const int kind = pick(0, 19);  // weights: an extended graph ends the page
    if (kind == 0) return {0};
    if (kind <= 3) return {pick(1, 2), pick(0, 3) ? pick('A', 'Z') : pick(0, 255)};
    if (kind <= 6) return {3, pick(0, 4), pick('0', '9' + 1)};  // some draw nothing
    if (kind == 7) return {4, pick(0, 255)};
    if (kind == 8) return {5};
    if (kind == 9) return {6};
    if (kind <= 12) return {7};
    return {pick(7, 255)};
  };
  auto addItems = [&](rt::Bytes p, int n) {
    for (int k = 0; k < n; ++k) {
      const int cell = pick(0, 1) ? pick(1, 128) : 16 * pick(0, 7) + pick(13, 16);  // row ends
      p = withItem(p, cell, randomItem());
    }
    return p;
  };
  for (int n = 0; n < 300; ++n) {
    const rt::Bytes some = addItems(base, pick(2, 12)), more = addItems(some, pick(1, 2));
    const std::string what = "random pair " + std::to_string(n);
    if (n % 2)
      checks.check(some, more, what);
    else
      checks.check(more, some, what + " reversed");
  }
  checks.expectAllExact();
}

TEST_F(Renderers, AlphanumericCellsAndBar) {
  Window w("Form3");
  // A short page: nothing drawn, still blitted.
  g_bytDisplay.fill(kPoison);
  showAlfaNumPage(w, rt::Bytes(100, 'A'));
  EXPECT_EQ(touchedCells(), std::vector<int>{});
  EXPECT_EQ(w.blits, 1);

  // Codes below 32 away from cell 26 leave their cell; 65 at cell 26 is a
  // character, and rows below the second are never drawn.
  rt::Bytes p = page({{10, 5}, {26, 'A'}});
  g_bytDisplay.fill(kPoison);
  showAlfaNumPage(w, p);
  std::vector<int> drawn;
  for (int i = 1; i <= 32; ++i)
    if (i != 10) drawn.push_back(i);
  EXPECT_EQ(touchedCells(), drawn);

  // Bar 0: base lines in cells 26-31, a blank cell 32; cells 27-32 of the
  // page are not read.
  p = page({{26, 0}, {27, 'Z'}, {32, 'Z'}});
  showAlfaNumPage(w, p);
  for (int cell = 26; cell <= 31; ++cell) {
    SCOPED_TRACE(cell);
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(g_bytDisplay[g_lngCellOffset[cell] + 16 * k], k == 6 ? 0xF8 : 0);
  }
  for (int k = 0; k < 8; ++k) EXPECT_EQ(g_bytDisplay[g_lngCellOffset[32] + 16 * k], 0);
}

TEST_F(Renderers, BlinkPhasesFollowTheTimeSinceTheCycleStarted) {
  // Code 200 blinks the letter H. Whatever the clock's origin (a clock
  // counting from boot reads large values), the phases are the same.
  enum Shown { Kept, Block, Letter };
  const struct {
    double at;
    Shown shown;
  } polls[] = {{0.0, Kept},  {0.1, Block},  {0.39, Block},  {0.41, Letter}, {0.79, Letter},
               {0.81, Kept}, {0.85, Block}, {1.25, Letter}, {3.0, Kept},    {3.0, Block}};
  const rt::Bytes p = page({{5, 200}, {6, 200}});
  for (double origin : {0.0, 86399.5, 4.0e6, 1.0e9}) {
    SCOPED_TRACE(origin);
    double t = origin;
    rt::setClock([&] { return t; });
    Window w("Form3");
    EXPECT_EQ(w.v_Int_BlinkActive, 0);
    for (const auto& poll : polls) {
      SCOPED_TRACE(poll.at);
      t = origin + poll.at;
      g_bytDisplay.fill(kPoison);
      showAlfaNumPage(w, p);
      for (int cell : {5, 6}) {
        uint8_t row0 = g_bytDisplay[g_lngCellOffset[cell]];
        uint8_t row6 = g_bytDisplay[g_lngCellOffset[cell] + 16 * 6];
        switch (poll.shown) {
          case Kept:
            EXPECT_EQ(row0, kPoison);
            break;
          case Block:
            EXPECT_EQ(row0, 0xF8);
            break;
          case Letter:
            EXPECT_EQ(row0, g_strFont8x8_QX_621['H'][0]);
            EXPECT_EQ(row6, g_strFont8x8_QX_621['H'][6]);
            break;
        }
      }
      EXPECT_EQ(w.v_Int_BlinkActive, 1);  // a cycle runs from the first blinking poll on
    }
  }
}

// ---- polls against the simulated converter ---------------------------------------

namespace {

struct Kind {
  const char* name;
  bool alphanumeric;
  bool (*poll)(DisplayTarget&, SerialControl&, float);
};
const Kind kKinds[] = {{"Form2", false, f_Bol_PrintGraphScreen},
                       {"Form3", true, f_Bol_PrintAlfaNumScreen}};

// Each case polls the display of one window kind.
class Polls : public LinkFixture, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    useSimulatedConverter(kCom);
    s_InitFontTables();
    g_bytDisplay.fill(0);
  }
  void TearDown() override {
    f_Bol_ClosePort(port);
    SimFixture::TearDown();
  }
  sim::Simulator& start() {
    sim::Scenario s;
    s.alphanumeric = GetParam().alphanumeric;
    auto& sim = startConverter(s);
    EXPECT_TRUE(f_Bol_ReopenPort(port));
    return sim;
  }
  // The keys the display requests carried, in order.
  std::vector<int> keysSent() {
    std::vector<int> keys;
    for (const auto& r : converter().requests())
      if (rt::byteAt(r.frame, 3) == 4) keys.push_back(rt::byteAt(r.frame, 5));
    converter().clearLog();
    return keys;
  }
  SerialControl port;
};

}  // namespace

TEST_P(Polls, PendingKeyGoesOutWithTheNextPollOnly) {
  const Kind& kind = GetParam();
  auto& sim = start();
  Window w(kind.name);
  auto poll = [&] { return kind.poll(w, port, 3.06f); };

  w.v_Int_KeyCode = 4;  // Down
  EXPECT_TRUE(poll());
  EXPECT_TRUE(poll());
  EXPECT_EQ(keysSent(), (std::vector<int>{4, 0}));
  EXPECT_EQ(sim.scenario().page, 1);
  EXPECT_EQ(w.v_Int_KeyCode, 0);
  if (!kind.alphanumeric) {
    EXPECT_EQ(w.v_Str_PrevPage.substr(0, 128), sim::displayPage(sim.scenario()));
  }

  // A key pressed while the request waits is kept for the next poll.
  w.v_Int_KeyCode = 3;                                          // Enter
  QObject scope;                                                // the key's call ends with the test
  QTimer::singleShot(0, &scope, [&] { w.v_Int_KeyCode = 6; });  // Esc
  EXPECT_TRUE(poll());
  EXPECT_EQ(w.v_Int_KeyCode, 6);
  EXPECT_TRUE(poll());
  EXPECT_EQ(keysSent(), (std::vector<int>{3, 6}));
  EXPECT_EQ(sim.scenario().page, 1);

  // A failed poll keeps the key and shows nothing. (Here the converter took
  // the key and only its reply was lost, so the key acts twice.)
  g_intSendRetries = 0;
  sim.addFault({sim::FaultKind::NoReply, 4, 1});
  w.v_Int_KeyCode = 4;
  const int blits = w.blits;
  EXPECT_FALSE(poll());
  EXPECT_EQ(w.v_Int_KeyCode, 4);
  EXPECT_EQ(w.blits, blits);
  EXPECT_TRUE(poll());
  EXPECT_EQ(keysSent(), (std::vector<int>{4, 4}));
  EXPECT_EQ(sim.scenario().page, 3);
  EXPECT_EQ(w.v_Int_KeyCode, 0);
}

TEST_P(Polls, OtherErrorsShowTheWindowsBoxAndEndTheProgram) {
  const Kind& kind = GetParam();
  start();
  Window w(kind.name);
  w.blit = [](const auto&, int, int) { throw std::runtime_error("picture gone"); };
  dlg::ScopedScriptedDialogs boxes;
  EXPECT_THROW(kind.poll(w, port, 3.06f), rt::ProgramEnded);
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].icon, dlg::Icon::Exclamation);
  EXPECT_EQ(boxes.messages()[0].text,
            std::string(kind.name) + "\r\n\r\nFunction " +
                (kind.alphanumeric ? "f_Bol_PrintAlfaNumScreen" : "f_Bol_PrintGraphScreen") +
                " \r\n\r\nError Source: " + rt::programTitle() +
                "\r\nError Number: 5\r\nError Description: picture gone");
  EXPECT_EQ(w.unloads, kind.alphanumeric ? 0 : 1);  // only the graphic window unloads first
}

INSTANTIATE_TEST_SUITE_P(Display, Polls, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });
