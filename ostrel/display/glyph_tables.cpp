#include "ostrel/display/glyph_tables.h"

#include <cstdio>

#include "ostrel/display/glyph_art.h"

namespace ostrel {

std::array<uint8_t, kDisplayBytes> g_bytDisplay{};
std::array<int32_t, kDisplayCells + 1> g_lngCellOffset{};
std::array<int32_t, 8> g_lngBitMask{};

std::array<Glyph8, 128> g_strFont8x8{};
std::array<Glyph8, 128> g_strFont8x8Inv{};
std::array<Glyph16, 128> g_strFont8x16{};
std::array<Glyph16, 128> g_strFont8x16Inv{};
std::array<Glyph16, 128> g_strFont16x16{};
std::array<std::array<DigitRow, 32>, 10> g_strFont24x32{};
std::array<Glyph8, 128> g_strFont8x8_QX_621{};
std::array<Glyph8, 32> g_strBar8x8_QX_621{};
std::array<PictureRow, 40> g_strGraphQX731_732{};
std::array<PictureRow, 40> g_strGraphQX733_QX743{};
std::array<ExtGraphRow, 56> g_strExtGraph{};

namespace {

// The PC 8 x 8 font, code page 437, codes 0 to 127.
constexpr Glyph8 kPcFont[128] = {
#include "ostrel/display/pc_font8x8.inc"
};

// Cells where the converter display has glyphs of its own in place of the PC's.
struct OwnGlyph {
  int code;
  Glyph8 rows;
};
constexpr OwnGlyph kConverterGlyphs[] = {
    {34, {0x30, 0x48, 0x48, 0x30, 0x00, 0x00, 0x00, 0x00}},   // degree sign
    {36, {0x30, 0x30, 0xFC, 0x30, 0x30, 0x00, 0xFC, 0x00}},   // plus-minus sign
    {64, {0x10, 0x50, 0x54, 0xFE, 0x28, 0x28, 0x20, 0x00}},   // converter symbol
    {95, {0x30, 0x30, 0x00, 0xFC, 0x00, 0x30, 0x30, 0x00}},   // division sign
    {123, {0x7C, 0x92, 0x92, 0x9A, 0x82, 0x82, 0x7C, 0x00}},  // clock face
    {124, {0x38, 0x28, 0x28, 0x28, 0x28, 0x28, 0xEE, 0x00}},  // converter symbol
    {125, {0x10, 0x10, 0x38, 0x38, 0x7C, 0x7C, 0x38, 0x00}},  // drop
    {126, {0xE0, 0x10, 0x60, 0x10, 0xE0, 0x00, 0x00, 0x00}},  // superscript three
    {127, {0x00, 0x30, 0x78, 0x78, 0x78, 0x30, 0x00, 0x00}},  // filled dot
};

// Sets byte `out[i / 8]` bits from a row of '#' (ink) and '.' (empty) pixels,
// starting at pixel `first`.
template <size_t N>
void paintRow(std::array<uint8_t, N>& out, const char* pixels, int first = 0) {
  for (int i = 0; pixels[i] != '\0' && pixels[i] != '|'; ++i) {
    int x = first + i;
    if (pixels[i] == '#' && x / 8 < static_cast<int>(N)) out[x / 8] |= 0x80 >> (x % 8);
  }
}

// Doubles every pixel of a byte: 7E becomes 3F FC.
uint16_t widen(uint8_t b) {
  uint16_t w = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (0x80 >> i)) w |= 0xC000 >> (2 * i);
  return w;
}

void initGraphicFonts() {
  for (int c = 0; c < 128; ++c) g_strFont8x8[c] = kPcFont[c];
  for (const OwnGlyph& g : kConverterGlyphs) g_strFont8x8[g.code] = g.rows;
  for (int c = 0; c < 128; ++c) {
    const Glyph8& g = g_strFont8x8[c];
    for (int j = 0; j < 8; ++j) {
      uint8_t row = g[j];
      g_strFont8x8Inv[c][j] = static_cast<uint8_t>(~row);
      g_strFont8x16[c][2 * j] = g_strFont8x16[c][2 * j + 1] = row;
      g_strFont8x16Inv[c][2 * j] = g_strFont8x16Inv[c][2 * j + 1] = static_cast<uint8_t>(~row);
      uint16_t w = widen(row);
      g_strFont16x16[c][2 * j] = static_cast<uint8_t>(w >> 8);
      g_strFont16x16[c][2 * j + 1] = static_cast<uint8_t>(w & 0xFF);
    }
  }
  for (int d = 0; d < 10; ++d) {
    for (int r = 0; r < 32; ++r) {
      g_strFont24x32[d][r] = {};
      if (r < 31) paintRow(g_strFont24x32[d][r], art::kDigits[d][r]);
    }
  }
}

void initAlphanumericFonts() {
  for (auto& g : g_strFont8x8_QX_621) g = {};
  for (int c = 32; c < 128; ++c) {
    const char* p = art::kAlnum[c - 32];
    for (int r = 0; r < 7; ++r, p += 6) paintRow(g_strFont8x8_QX_621[c], p, 8 * r + 1);
  }
  // Bar cells: a five-pixel base line in row 6; code n (1-30) adds a block
  // (n - 1) / 5 + 1 rows high and (n - 1) % 5 + 1 pixels wide above it; 31 is a
  // right-pointing triangle.
  for (int n = 0; n < 31; ++n) {
    Glyph8 g{};
    g[6] = 0xF8;
    if (n > 0) {
      int h = (n - 1) / 5 + 1;
      int w = (n - 1) % 5 + 1;
      uint8_t fill = static_cast<uint8_t>(0xF8 & (0xFF00 >> w));
      for (int r = 6 - h; r <= 5; ++r) g[r] = fill;
    }
    g_strBar8x8_QX_621[n] = g;
  }
  g_strBar8x8_QX_621[31] = {0x60, 0x70, 0x78, 0x7C, 0x78, 0x70, 0x60, 0x00};
}

void initGraphPictures() {
  for (int r = 0; r < 40; ++r) {
    g_strGraphQX731_732[r] = {};
    g_strGraphQX733_QX743[r] = {};
    paintRow(g_strGraphQX731_732[r], art::kGraphQX731_732[r]);
    paintRow(g_strGraphQX733_QX743[r], art::kGraphQX733_QX743[r]);
  }
  // Extended graph: dotted scale lines every ten rows, the axis at pixels 2-3
  // with a dot every ten pixels on the even rows, a double base line in rows
  // 50-51, two more dotted rows below it.
  for (int r = 0; r < 56; ++r) {
    ExtGraphRow row{};
    if (r <= 40 && r % 10 == 0) {
      row.fill(0x55);
      row[0] = 0xF5;
    } else if (r == 50 || r == 51) {
      row.fill(0xFF);
    } else if (r == 54 || r == 55) {
      // empty
    } else if (r % 2 == 1 && r < 50) {
      row[0] = 0x30;
    } else {
      row = {0x30, 0x04, 0x01, 0x00, 0x40, 0x10, 0x04, 0x01, 0x00, 0x40, 0x10, 0x04, 0x01};
    }
    g_strExtGraph[r] = row;
  }
}

}  // namespace

void s_InitFontTables() {
  for (int i = 1; i <= kDisplayCells; ++i) g_lngCellOffset[i] = ((i - 1) / 16) * 128 + (i - 1) % 16;
  for (int i = 0; i < 8; ++i) g_lngBitMask[i] = 128 >> i;
  initGraphicFonts();
  initAlphanumericFonts();
  initGraphPictures();
}

std::string f_Str_BinToHex8(const std::string& bits) {
  if (bits.size() != 8) return "f_Str_BinToHex8 Error Lenght input";
  int value = 0;
  for (int i = 0; i < 8; ++i)
    if (bits[i] == '1') value += 128 >> i;
  char text[4];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

}  // namespace ostrel
