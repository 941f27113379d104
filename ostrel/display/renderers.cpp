#include "ostrel/display/renderers.h"

#include <algorithm>
#include <bitset>
#include <exception>

#include "ostrel/display/cells.h"
#include "ostrel/display/graphs.h"
#include "ostrel/link/converter_queries.h"
#include "ostrel/state/program_state.h"
#include "platform/dialog/dialog_service.h"

namespace ostrel {

namespace {

// ---- the poll: request, errors, blit --------------------------------------------

// Asks for the page with the pending key. The key is taken before the request,
// so that a key pressed while the request waits (events run during its waits)
// is kept for the next poll; a failed request puts the key back unless a newer
// one was pressed meanwhile.
rt::Bytes requestPage(DisplayTarget& w, SerialControl& control, float version) {
  const int16_t key = w.v_Int_KeyCode;
  w.v_Int_KeyCode = 0;
  try {
    return f_Str_StringDisplay(control, key, version);
  } catch (...) {
    if (w.v_Int_KeyCode == 0) w.v_Int_KeyCode = key;
    throw;
  }
}

// A picture of no size (a minimised layout) is not drawn: the stretch takes
// only a positive size. False when the picture had no size.
bool blit(const DisplayTarget& w) {
  if (w.v_Int_ScreenWidth <= 0 || w.v_Int_ScreenHeight <= 0) return false;
  if (w.blit) w.blit(g_bytDisplay, w.v_Int_ScreenWidth, w.v_Int_ScreenHeight);
  return true;
}

// The poll's error path: a communication failure is a failed poll; any other
// error shows the window's error box and ends the program.
template <class F>
bool guardPoll(DisplayTarget& w, const char* place, bool unloadFirst, F&& body) {
  auto fatal = [&](const rt::Error& e) {
    dlg::msgBox(rt::errorBoxText(place, e, w.windowName), dlg::Buttons::OK, dlg::Icon::Exclamation);
    if (unloadFirst && w.unload) w.unload();
    rt::endProgram();
  };
  try {
    body();
    return true;
  } catch (const rt::Error& e) {
    if (rt::isCommError(e)) return false;
    fatal(e);
  } catch (const std::exception& e) {
    fatal(rt::Error(5, rt::programTitle(), e.what()));
  }
  return false;
}

// ---- the graphic page ------------------------------------------------------------

// Codes below the first character code lay the page out.
constexpr int kBarGraph = 0, kUpperHalf = 1, kLowerHalf = 2, kDigitQuarter = 3, kBigBar = 4,
              kBigBarLow = 5, kExtGraph = 6, kTallAbove = 7;
constexpr int kCells = kDisplayCells;
constexpr int kLabelChars = 27;  // the characters after the extended-graph code

// The code at cell n (1 to 128); -1 where the page has no such cell.
int cellCode(const rt::Bytes& page, int n) {
  return n >= 1 && n <= kCells && static_cast<size_t>(n) <= page.size()
             ? static_cast<unsigned char>(page[n - 1])
             : -1;
}

// What a page shows at a cell, decided from the page alone.
struct Item {
  enum Kind { None, Glyph, Tall, Half, Digit, BigBar, BarGraph, ExtGraph } kind = None;
  int code = 0;  // character, digit, bar value; the extended graph's number of labels
  int part = 0;  // half (1, 2) or quarter (0-3)
  bool operator==(const Item&) const = default;
};
using Layout = std::array<Item, kCells + 1>;  // by the cell the item starts at

// Reads a page cell by cell. The cells that hold a big glyph's half, quarter
// and character code, a big bar's value or a graph's values belong to that
// item and are passed over; a layout code whose arguments would lie beyond
// cell 128 draws nothing.
Layout layoutOf(const rt::Bytes& page) {
  Layout items{};
  int lookBackLimit = 0;  // up to this cell no 8 x 16 characters (below a big bar)
  for (int i = 1; i <= kCells; ++i) {
    const int c = cellCode(page, i);
    switch (c) {
      case kBarGraph:
        if (i == 33) {
          items[i] = {Item::BarGraph};
          i = 112;
        }
        break;
      case kUpperHalf:
      case kLowerHalf:
        if (i + 1 <= kCells) items[i] = {Item::Half, cellCode(page, i + 1), c};
        ++i;
        break;
      case kDigitQuarter:
        if (i + 2 <= kCells) items[i] = {Item::Digit, cellCode(page, i + 2), cellCode(page, i + 1)};
        i += 2;
        break;
      case kBigBar:
        if (i + 1 <= kCells) items[i] = {Item::BigBar, cellCode(page, i + 1)};
        i += 13;
        break;
      case kBigBarLow:
        lookBackLimit = i + 30;
        i += 13;
        break;
      case kExtGraph:
        items[i] = {Item::ExtGraph, std::min(kLabelChars, kCells - i)};
        i = kCells;
        break;
      default:
        if (c < 0) break;
        if (i >= 17 && i > lookBackLimit && cellCode(page, i - 16) == kTallAbove)
          items[i] = {Item::Tall, c};
        else
          items[i] = {Item::Glyph, c};
    }
  }
  return items;
}

// The page's labels of the extended graph at cell i, within the 128 cells.
rt::Bytes extLabels(const rt::Bytes& page, int i) {
  if (static_cast<size_t>(i) >= page.size()) return {};
  return page.substr(i, std::min(kLabelChars, kCells - i));
}

// ---- which bytes of the picture an item draws ----

// Calls f(b) for every byte b of the frame buffer that the item at cell i
// assigns, placed as the drawing routines place them: a wide glyph at the end
// of a text row goes on into the first cells of the row, a pixel row lower,
// and bytes past the end of the buffer are left out. An item whose codes no
// table holds draws no byte.
template <class F>
void forEachByte(const Item& it, int i, F&& f) {
  auto glyph = [&](int cell, int width) {
    const int o = g_lngCellOffset[cell];
    for (int k = 0; k < 8; ++k)
      for (int m = 0; m < width; ++m)
        if (o + kDisplayRowBytes * k + m < kDisplayBytes) f(o + kDisplayRowBytes * k + m);
  };
  auto area = [&](int firstRow, int lastRow, int firstByte, int lastByte) {
    for (int y = firstRow; y <= lastRow; ++y)
      for (int b = firstByte; b <= lastByte; ++b) f(kDisplayRowBytes * y + b);
  };
  switch (it.kind) {
    case Item::None:
      break;
    case Item::Glyph:
      glyph(i, 1);
      break;
    case Item::Tall:
      glyph(i - 16, 1);
      glyph(i, 1);
      break;
    case Item::Half:
      if (drawsHalf16x16(it.code, it.part)) glyph(i, 2);
      break;
    case Item::Digit:
      if (drawsDigit24x32(it.code, it.part)) glyph(i, 3);
      break;
    case Item::BigBar:
      area(32, 47, 2, 15);
      break;
    case Item::BarGraph:
      area(16, 55, 0, 15);
      break;
    case Item::ExtGraph:
      for (int cell : extGraphLabelCells(it.code)) glyph(cell, 1);
      area(0, 55, 3, 15);
      break;
  }
}

// For each byte of the frame buffer, the cell of the item whose pixels it
// shows once the page is drawn whole: the last item drawn over it; 0 for none.
using Owners = std::array<uint8_t, kDisplayBytes>;

Owners ownersOf(const Layout& items) {
  Owners owners{};
  for (int i = 1; i <= kCells; ++i)
    forEachByte(items[i], i, [&](int b) { owners[b] = static_cast<uint8_t>(i); });
  return owners;
}

void drawGraphPage(DisplayTarget& w, const rt::Bytes& page) {
  const rt::Bytes& prev = w.v_Str_PrevPage;
  // A page of another layout, or a picture that shows no page, is drawn whole.
  const bool whole =
      prev.size() < static_cast<size_t>(kCells) || cellCode(page, 1) != cellCode(prev, 1) ||
      cellCode(page, 33) != cellCode(prev, 33) || cellCode(page, 67) != cellCode(prev, 67);
  const Layout items = layoutOf(page);
  const Layout before = whole ? Layout{} : layoutOf(prev);
  const Owners owners = ownersOf(items), ownersBefore = ownersOf(before);
  std::bitset<kDisplayBytes> drawn;  // bytes drawn in this poll so far

  // An item is redrawn when it differs from the item the last page had at its
  // cell, or when a byte that shows it on this page (one that no item after
  // it draws over) may show other pixels now: on the last page another item
  // showed there (it drew over this item's cells, or a wide glyph at a row's
  // end went on into them), or an item drawn before it in this poll drew
  // over it. Graphs and big bars, whose values change all the time, are
  // always redrawn. Events are served after every item drawn, so that key
  // presses and clicks are handled during a long redraw; cells left as they
  // are cost nothing.
  for (int i = 1; i <= kCells; ++i) {
    const Item& it = items[i];
    if (it.kind == Item::None) continue;
    bool changed = whole || it != before[i];
    if (!changed)
      forEachByte(it, i, [&](int b) {
        if (owners[b] == i && (ownersBefore[b] != i || drawn[b])) changed = true;
      });
    bool drew = true;
    switch (it.kind) {
      case Item::None:
        break;
      case Item::Glyph:
        if ((drew = changed)) s_DrawChar8x8(it.code, i);
        break;
      case Item::Tall:
        if ((drew = changed)) s_DrawChar8x16(it.code, i);
        break;
      case Item::Half:
        if ((drew = changed)) s_DrawChar16x16(it.code, i, it.part);
        break;
      case Item::Digit:
        if ((drew = changed)) s_DrawChar24x32(it.code, i, it.part);
        break;
      case Item::BigBar:
        s_Draw_big_bar(std::to_string(it.code));
        break;
      case Item::BarGraph:
        if (g_strModel == "QX 733" || g_strModel == "QX 743")
          s_DrawGraph_QX733_QX743(page);
        else
          s_DrawGraph_QX731_732(page);
        break;
      case Item::ExtGraph: {
        rt::Bytes labels = extLabels(page, i);
        if (changed || labels != extLabels(prev, i)) s_DrawCharExtGraph(labels, i);
        s_DrawExtGraph(page);
        break;
      }
    }
    if (drew) {
      forEachByte(it, i, [&](int b) { drawn.set(b); });
      rt::doEvents();
    }
  }
}

// ---- the alphanumeric page ----------------------------------------------------------

constexpr int kBarCell = 26;
constexpr int kBlock = 30;     // bar cell 30: the full 5 x 7 block
constexpr int kTriangle = 31;  // bar cell 31: the arrow right of a full bar
constexpr double kBlinkPhase = 0.4;

// The bar over cells 26 to 31 rises five steps a cell; 31 adds the triangle
// in cell 32.
void drawBar(int v) {
  s_DrawChar8x8_QX_621(v > 30 ? kTriangle : ' ', 32);
  int k = 0;
  for (; 5 * k <= 30; ++k) {
    if (v > 5 * k + 5) {
      s_DrawChar8x8_QX_621(5 * k + 5, kBarCell + k);
    } else {
      s_DrawChar8x8_QX_621(v, kBarCell + k);
      break;
    }
  }
  for (int cell = kBarCell + k + 1; cell <= 31; ++cell) s_DrawChar8x8_QX_621(0, cell);
}

void drawAlfaNumCells(DisplayTarget& w, const rt::Bytes& page) {
  // Blinking cells show the block for 0.4 s, then the character for 0.4 s;
  // the poll that starts a cycle, and so the one that ends the last cycle,
  // leaves them as they are. The phase is decided by the time since the
  // cycle's start alone, once per poll, so all blinking cells go together.
  enum class Phase { NotYet, Starting, Block, Character };
  Phase phase = Phase::NotYet;
  auto blinkPhase = [&] {
    if (phase != Phase::NotYet) return phase;
    const double now = rt::now();
    const double elapsed = now - w.v_Sng_BlinkStart;
    if (!w.v_Int_BlinkActive || elapsed >= 2 * kBlinkPhase) {
      w.v_Sng_BlinkStart = now;
      w.v_Int_BlinkActive = 1;
      phase = Phase::Starting;
    } else {
      phase = elapsed < kBlinkPhase ? Phase::Block : Phase::Character;
    }
    return phase;
  };

  for (int i = 1; i <= 32; ++i) {
    const int c = static_cast<unsigned char>(page[i - 1]);
    if (c >= 32 && c <= 127) {
      s_DrawChar8x8_QX_621(c, i);
    } else if (c >= 128) {
      Phase p = blinkPhase();
      if (p == Phase::Block) s_DrawChar8x8_QX_621(kBlock, i);
      if (p == Phase::Character) s_DrawChar8x8_QX_621(c - 128, i);
    } else if (i == kBarCell) {
      drawBar(c);
      break;
    }
  }
}

}  // namespace

bool showGraphPage(DisplayTarget& w, const rt::Bytes& page) {
  if (page.size() < static_cast<size_t>(kCells) || page == w.v_Str_PrevPage) return false;
  drawGraphPage(w, page);
  // A page the picture did not show is drawn whole once it has a size again.
  if (blit(w))
    w.v_Str_PrevPage = page;
  else
    w.forgetPage();
  return true;
}

void showAlfaNumPage(DisplayTarget& w, const rt::Bytes& page) {
  if (page.size() >= static_cast<size_t>(kCells)) drawAlfaNumCells(w, page);
  blit(w);
}

bool f_Bol_PrintGraphScreen(DisplayTarget& w, SerialControl& control, float version) {
  return guardPoll(w, "Function f_Bol_PrintGraphScreen ", true, [&] {
    rt::Bytes page = requestPage(w, control, version);
    showGraphPage(w, page);
  });
}

bool f_Bol_PrintAlfaNumScreen(DisplayTarget& w, SerialControl& control, float version) {
  return guardPoll(w, "Function f_Bol_PrintAlfaNumScreen ", false, [&] {
    rt::Bytes page = requestPage(w, control, version);
    rt::doEvents();
    showAlfaNumPage(w, page);
  });
}

}  // namespace ostrel
