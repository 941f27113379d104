#include "ostrel/display/graphs.h"

#include <array>
#include <charconv>

#include "ostrel/display/cells.h"
#include "ostrel/display/glyph_tables.h"

namespace ostrel {

namespace {

int codeAt(const rt::Bytes& page, int n) {
  return n >= 1 && static_cast<size_t>(n) <= page.size() ? static_cast<unsigned char>(page[n - 1])
                                                         : 0;
}

template <size_t N>
void light(std::array<uint8_t, N>& row, int x) {
  row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

// Writes background XOR overlay into the buffer, row by row, with the
// picture's top left at display row `baseRow`, byte `baseByte`.
template <size_t N, size_t Rows>
void merge(const std::array<std::array<uint8_t, N>, Rows>& background,
           const std::array<std::array<uint8_t, N>, Rows>& overlay, int baseRow, int baseByte) {
  for (size_t r = 0; r < Rows; ++r) {
    for (size_t j = 0; j < N; ++j)
      g_bytDisplay[kDisplayRowBytes * (baseRow + r) + baseByte + j] =
          background[r][j] ^ overlay[r][j];
    rt::doEvents();
  }
}

bool isDivider(int r) {
  return r == 14 || r == 20 || r == 26 || r == 32;
}

// What both bar-graph pages share: the scale bar in rows 1-5 (with an arrow
// head at 125 and above) and the trend columns 18-77 rising from row 37.
bool scaleOrTrendLit(const rt::Bytes& page, int r, int c) {
  if (r >= 1 && r <= 5) {
    int a = codeAt(page, 34);
    if (c <= 124) return a >= 125 || c < a;
    if (a < 125) return false;
    return c == 125 || (c == 126 && r >= 2 && r <= 4) || (c == 127 && r == 3);
  }
  if (r >= 9 && r <= 37 && c >= 18 && c <= 77) return codeAt(page, 35 + (c - 18)) > 37 - r;
  return false;
}

// A level bar rising from row 37 in its box; the box's dividers stay visible.
bool levelLit(int value, int r) {
  return r >= 9 && r <= 37 && !isDivider(r) && value >= 38 - r;
}

// The signed bar of the QX 733/743 page: 0 to 14 rise to row 23, -14 to -1
// (codes 242-255) hang from row 24; other codes light nothing.
bool signedLit(int code, int r) {
  if (code <= 14) return r >= 24 - code && r <= 23 && r != 14;
  if (code >= 242) return r >= 24 && r <= 23 + (256 - code) && r != 33;
  return false;
}

using BarPicture = std::array<PictureRow, 40>;

template <typename Lit>
void drawBarGraph(const BarPicture& background, const rt::Bytes& page, Lit lit) {
  BarPicture overlay{};
  if (page != "Empty") {
    for (int r = 0; r < 40; ++r) {
      for (int c = 0; c < 128; ++c)
        if (scaleOrTrendLit(page, r, c) || lit(r, c)) light(overlay[r], c);
      rt::doEvents();
    }
  }
  merge(background, overlay, 16, 0);
}

}  // namespace

void s_DrawGraph_QX731_732(const rt::Bytes& page) {
  int level = codeAt(page, 112);
  drawBarGraph(g_strGraphQX731_732, page,
               [&](int r, int c) { return c >= 109 && c <= 123 && levelLit(level, r); });
}

void s_DrawGraph_QX733_QX743(const rt::Bytes& page) {
  int left = codeAt(page, 110), right = codeAt(page, 111), sign = codeAt(page, 112);
  drawBarGraph(g_strGraphQX733_QX743, page, [&](int r, int c) {
    if (c >= 97 && c <= 100) return levelLit(left, r);
    if (c >= 106 && c <= 109) return levelLit(right, r);
    if (c >= 113 && c <= 116) return signedLit(sign, r);
    return false;
  });
}

namespace {

// The label column of the extended graph: the top, middle and bottom scale
// labels (label characters `first` to `first` + `count` - 1, from 1) and the
// caption line, each from its cell on; between the labels, blank cells.
struct LabelGroup {
  int first, count, cell;
};
constexpr LabelGroup kLabelGroups[] = {{1, 3, 1}, {4, 3, 49}, {7, 3, 97}, {10, 16, 113}};
constexpr int kBlankCells[] = {17, 33, 65, 81};
constexpr int kBlankRun = 3;

}  // namespace

void s_DrawCharExtGraph(const rt::Bytes& labels, int /*cell*/) {
  for (LabelGroup g : kLabelGroups) {
    for (int i = 0; i < g.count; ++i)
      if (static_cast<size_t>(g.first + i) <= labels.size())
        s_DrawChar8x8(static_cast<unsigned char>(labels[g.first + i - 1]), g.cell + i);
    rt::doEvents();
  }
  for (int cell : kBlankCells)
    for (int i = 0; i < kBlankRun; ++i) s_DrawChar8x8(' ', cell + i);
  rt::doEvents();
}

std::vector<int> extGraphLabelCells(size_t count) {
  std::vector<int> cells;
  for (LabelGroup g : kLabelGroups)
    for (int i = 0; i < g.count; ++i)
      if (static_cast<size_t>(g.first + i) <= count) cells.push_back(g.cell + i);
  for (int cell : kBlankCells)
    for (int i = 0; i < kBlankRun; ++i) cells.push_back(cell + i);
  return cells;
}

void s_DrawExtGraph(const rt::Bytes& page) {
  std::array<ExtGraphRow, 56> overlay{};
  if (page != "Empty") {
    int scale = codeAt(page, 27);
    std::array<int, 100> height{};
    for (int k = 0; k < 100; ++k) height[k] = codeAt(page, 28 + k) * scale / 256;
    for (int r = 1; r <= 49; ++r) {
      for (int k = 0; k < 100; ++k)
        if (height[k] > 49 - r) light(overlay[r], 4 + k);
      rt::doEvents();
    }
  }
  merge(g_strExtGraph, overlay, 0, 3);
}

void s_Draw_big_bar(const std::string& value) {
  int v = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (error != std::errc() || end != value.data() + value.size() || value.empty()) return;
  int fillEnd = v >= 102 ? 118 : v + 17;
  for (int r = 0; r < 16; ++r) {
    PictureRow row{};
    for (int c = 16; c < 128; ++c) {
      bool lit = false;
      if (r == 1 || r == 13) lit = c >= 17 && c <= 120;
      if (r >= 2 && r <= 12) lit = c == 17 || c == 120;
      if (r >= 3 && r <= 11 && c >= 19 && c <= fillEnd) lit = true;
      if (v >= 102) {
        int reach = c - 120;  // arrow column 1 (121) to 6 (126): rows 1 + reach to 13 - reach
        if (reach >= 1 && reach <= 6 && r >= 1 + reach && r <= 13 - reach) lit = true;
      }
      if (lit) light(row, c);
    }
    for (int j = 2; j < 16; ++j) g_bytDisplay[kDisplayRowBytes * (32 + r) + j] = row[j];
  }
}

}  // namespace ostrel
