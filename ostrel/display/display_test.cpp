/*
 * Tests for the display routines: the glyph tables, the cell drawing functions, the bar-graph and
 * extended-graph overlays and the big bar. Every test draws into the shared global buffer
 * g_bytDisplay and reads it back through the helpers. The buffer has 16 bytes per pixel row, with
 * the most significant bit leftmost. Overlay checks XOR the buffer against the background picture,
 * so only the pixels a routine changed count. page() builds the 128-byte pages that the graph
 * routines take.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ostrel/display/cells.h"
#include "ostrel/display/glyph_tables.h"
#include "ostrel/display/graphs.h"

using namespace ostrel;

namespace {

class Display : public ::testing::Test {
 protected:
  // The tables are built and the buffer is zeroed before each test, because all tests share these
  // globals and a pixel left by an earlier test would break the next one's checks.
  void SetUp() override {
    s_InitFontTables();
    g_bytDisplay.fill(0);
  }
};

// Works on any range of bytes and prints two upper-case hex digits per byte, separated by single
// spaces with none in front; {0x30, 0x7E} gives "30 7E". The buffer of 4 holds " XX" plus the
// terminating NUL.
template <typename Bytes>
std::string hexOf(const Bytes& bytes) {
  std::string out;
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
    out += buf;
  }
  return out;
}

// The eight bytes of a cell, top row first.
std::string cellHex(int cell) {
  std::vector<uint8_t> rows;
  // A cell's eight pixel rows lie 16 bytes apart, one byte per row, starting at the cell's offset.
  for (int k = 0; k < 8; ++k) rows.push_back(g_bytDisplay[g_lngCellOffset[cell] + 16 * k]);
  return hexOf(rows);
}

// Example: x = 9, y = 2 reads byte 16 * 2 + 1 = 33 and tests mask 0x80 >> 1 = 0x40.
bool pixel(int x, int y) {
  return g_bytDisplay[16 * y + x / 8] & (0x80 >> (x % 8));
}

template <size_t N>
bool pictureBit(const std::array<uint8_t, N>& row, int x) {
  // A column past the picture's N bytes reads as unlit, so the 13-byte extended picture compares
  // as blank beyond its width.
  return x / 8 < static_cast<int>(N) && (row[x / 8] & (0x80 >> (x % 8)));
}

// The overlay a graph routine merged: buffer pixel XOR background pixel.
bool barOverlay(const std::array<PictureRow, 40>& background, int x, int r) {
  // Bar-graph pictures start at pixel row 16, so picture row r is display row 16 + r; the != acts
  // as XOR.
  return pixel(x, 16 + r) != pictureBit(background[r], x);
}
bool extOverlay(int c, int r) {
  // The extended picture starts at pixel column 24 (byte 3) and at pixel row 0.
  return pixel(24 + c, r) != pictureBit(g_strExtGraph[r], c);
}

// Overlay pixels lit in column x over picture rows first..last.
template <typename Overlay>
std::vector<int> litRows(Overlay overlay, int x, int first, int last) {
  std::vector<int> rows;
  for (int r = first; r <= last; ++r)
    if (overlay(x, r)) rows.push_back(r);
  return rows;
}
// Both ends are included: range(9, 11) is {9, 10, 11}.
std::vector<int> range(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

// A display page of 128 characters of code 0 with the given cells set.
rt::Bytes page(std::initializer_list<std::pair<int, int>> cells) {
  // Cells are numbered 1 to 128 and stored at index cell - 1; cells not listed hold code 0.
  rt::Bytes p(128, '\0');
  for (auto [cell, code] : cells) p[cell - 1] = static_cast<char>(code);
  return p;
}

}  // namespace

// Offsets follow from 16 cells per text row and 8 pixel rows of 16 bytes per text row: cell 17
// starts at 128, and cell 128 at 7 * 128 + 15 = 911.
TEST_F(Display, CellOffsetsMasksAndBinToHex) {
  EXPECT_EQ(g_lngCellOffset[1], 0);
  EXPECT_EQ(g_lngCellOffset[16], 15);
  EXPECT_EQ(g_lngCellOffset[17], 128);
  EXPECT_EQ(g_lngCellOffset[33], 256);
  EXPECT_EQ(g_lngCellOffset[128], 911);
  EXPECT_EQ(g_lngBitMask, (std::array<int32_t, 8>{128, 64, 32, 16, 8, 4, 2, 1}));

  // Input that is not exactly 8 characters long gives the error text. Any character other than '1'
  // counts as 0: "1x1 1111" reads as 1010 1111, which is AF. The result has no leading zero ("0",
  // "5").
  const std::pair<const char*, const char*> cases[] = {
      {"00000000", "0"},
      {"00001010", "A"},
      {"11111111", "FF"},
      {"00000101", "5"},
      {"01111110", "7E"},
      {"1x1 1111", "AF"},
      {"101", "f_Str_BinToHex8 Error Lenght input"},
      {"000000000", "f_Str_BinToHex8 Error Lenght input"},
  };
  for (auto [bits, hex] : cases) EXPECT_EQ(f_Str_BinToHex8(bits), hex) << bits;
}

TEST_F(Display, GraphicFontsHoldThePcFontWithTheConverterGlyphs) {
  // Rows where the console fonts the table is made from differ from the PC's.
  const std::pair<int, const char*> pc[] = {
      {0, "00 00 00 00 00 00 00 00"},   {1, "7E 81 A5 81 BD 99 81 7E"},
      {2, "7E FF DB FF C3 E7 FF 7E"},   {'0', "7C C6 CE DE F6 E6 7C 00"},
      {'A', "30 78 CC CC FC CC CC 00"}, {'S', "78 CC E0 70 1C CC 78 00"},
      {'U', "CC CC CC CC CC CC FC 00"}, {'l', "70 30 30 30 30 30 78 00"},
  };
  for (auto [code, rows] : pc) EXPECT_EQ(hexOf(g_strFont8x8[code]), rows) << code;
  const std::pair<int, const char*> own[] = {
      {34, "30 48 48 30 00 00 00 00"},  {36, "30 30 FC 30 30 00 FC 00"},
      {64, "10 50 54 FE 28 28 20 00"},  {95, "30 30 00 FC 00 30 30 00"},
      {123, "7C 92 92 9A 82 82 7C 00"}, {124, "38 28 28 28 28 28 EE 00"},
      {125, "10 10 38 38 7C 7C 38 00"}, {126, "E0 10 60 10 E0 00 00 00"},
      {127, "00 30 78 78 78 30 00 00"},
  };
  for (auto [code, rows] : own) EXPECT_EQ(hexOf(g_strFont8x8[code]), rows) << code;

  // Inverse glyphs are the bitwise complement of the normal ones, so a blank glyph becomes all FF.
  EXPECT_EQ(hexOf(g_strFont8x8Inv[32]), "FF FF FF FF FF FF FF FF");
  EXPECT_EQ(hexOf(g_strFont8x8Inv[0]), "FF FF FF FF FF FF FF FF");
  // 8 x 16 glyphs repeat each 8 x 8 row twice: "A" rows 30 78 become 30 30 78 78. The inverse form
  // starts CF CF 87 87.
  EXPECT_EQ(hexOf(g_strFont8x16[65]).substr(0, 5), "30 30");
  EXPECT_EQ(hexOf(g_strFont8x16Inv[65]).substr(0, 11), "CF CF 87 87");
  // The 16 x 16 font doubles each pixel across: E0 = 11100000 becomes 1111 1100 0000 0000 = FC 00,
  // and 10 becomes 03 00.
  EXPECT_EQ(hexOf(g_strFont16x16[126]).substr(0, 11), "FC 00 03 00");  // E0 10 widened
}

TEST_F(Display, DrawnTablesKeepTheirFixedRowsAndShapes) {
  auto digitRows = [](int d, int first, int last) {
    std::string out;
    for (int r = first; r <= last; ++r)
      out += (out.empty() ? "" : ", ") + hexOf(g_strFont24x32[d][r]);
    return out;
  };
  EXPECT_EQ(digitRows(0, 0, 6),
            "00 7E 00, 01 FF 80, 03 FF C0, 07 FF E0, 0F FF F0, 0F C3 F0, 1F 81 F8");
  // Rows 9 to 21 of digit 0 are one repeated row.
  for (int r = 9; r <= 21; ++r) EXPECT_EQ(digitRows(0, r, r), "3F 00 FC") << r;
  EXPECT_EQ(digitRows(1, 0, 12),
            "00 07 C0, 00 0F C0, 00 0F C0, 00 1F C0, 00 3F C0, 00 7F C0, 01 FF C0, 07 FF C0, "
            "0F FF C0, 0F EF C0, 0F CF C0, 0F 0F C0, 0C 0F C0");
  for (int r = 13; r <= 30; ++r) EXPECT_EQ(digitRows(1, r, r), "00 0F C0") << r;
  for (int d = 0; d < 10; ++d) {
    EXPECT_EQ(digitRows(d, 31, 31), "00 00 00") << d;
    for (int r = 0; r < 31; ++r) {
      const DigitRow& row = g_strFont24x32[d][r];
      EXPECT_TRUE(row[0] | row[1] | row[2]) << "digit " << d << " row " << r << " has no ink";
      // Bits 0x80 of the first byte and 0x01 of the third must stay clear, keeping pixel columns 0
      // and 23 empty in every digit row.
      EXPECT_FALSE((row[0] & 0x80) || (row[2] & 0x01)) << "digit " << d << " row " << r;
    }
  }

  EXPECT_EQ(hexOf(g_strFont8x8_QX_621[48]), "38 44 4C 54 64 44 38 00");
  EXPECT_EQ(hexOf(g_strFont8x8_QX_621[65]), "38 44 44 44 7C 44 44 00");
  EXPECT_EQ(hexOf(g_strFont8x8_QX_621[97]), "00 00 38 04 3C 44 3C 00");
  EXPECT_EQ(hexOf(g_strFont8x8_QX_621[126]), "70 08 30 08 70 00 00 00");
  for (int c = 0; c <= 32; ++c) EXPECT_EQ(hexOf(g_strFont8x8_QX_621[c]), "00 00 00 00 00 00 00 00");
  for (int c = 33; c < 128; ++c) {
    const Glyph8& g = g_strFont8x8_QX_621[c];
    // Mask 0x83 covers columns 0, 6 and 7; with row 7 blank, every character from 33 up must lie
    // in columns 1-5 and rows 0-6.
    bool inShape = g[7] == 0;
    for (uint8_t row : g) inShape = inShape && (row & 0x83) == 0;
    EXPECT_TRUE(inShape) << "character " << c << " leaves columns 1-5, rows 0-6";
  }

  // Bar cells follow their rule.
  EXPECT_EQ(hexOf(g_strBar8x8_QX_621[0]), "00 00 00 00 00 00 F8 00");
  // Bar-cell codes below 32 select from a separate table, not from the character font.
  EXPECT_EQ(hexOf(g_strBar8x8_QX_621[5]), "00 00 00 00 00 F8 F8 00");
  EXPECT_EQ(hexOf(g_strBar8x8_QX_621[13]), "00 00 00 E0 E0 E0 F8 00");
  EXPECT_EQ(hexOf(g_strBar8x8_QX_621[30]), "F8 F8 F8 F8 F8 F8 F8 00");
  EXPECT_EQ(hexOf(g_strBar8x8_QX_621[31]), "60 70 78 7C 78 70 60 00");

  const std::string full = "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF F8";
  const std::string row3 = "AA AA EA AA AA AA AA EA AA AE AA A9 2A 95 53 A8";
  const std::tuple<const std::array<PictureRow, 40>*, int, std::string> rows[] = {
      {&g_strGraphQX731_732, 0, full},
      {&g_strGraphQX731_732, 6, full},
      {&g_strGraphQX731_732, 3, row3},
      {&g_strGraphQX731_732, 8, "00 00 55 55 55 55 55 55 55 54 00 00 00 0F FF F8"},
      {&g_strGraphQX731_732, 14, "1D DD D5 55 55 55 55 55 55 54 00 03 BB BF FF F8"},
      {&g_strGraphQX731_732, 38, "26 1D FF FF FF FF FF FF FF FC 00 04 C3 BF FF F8"},
      {&g_strGraphQX733_QX743, 0, full},
      {&g_strGraphQX733_QX743, 3, row3},
      {&g_strGraphQX733_QX743, 8, "00 00 55 55 55 55 55 55 55 54 00 00 FC 7E 00 00"},
      {&g_strGraphQX733_QX743, 14, "1D DD D5 55 55 55 55 55 55 54 3B BB FD FE FE 25"},
      {&g_strGraphQX733_QX743, 38, "26 1D FF FF FF FF FF FF FF FC 4C 3B FD FE FC 00"},
  };
  for (const auto& [picture, r, expected] : rows) EXPECT_EQ(hexOf((*picture)[r]), expected) << r;
  // The two bar-graph pictures agree in pixels 0 to 80 of rows 8 to 39.
  for (int r = 8; r < 40; ++r)  // the QX 733/743 page differs only right of pixel 80
    for (int x = 0; x <= 80; ++x)
      EXPECT_EQ(pictureBit(g_strGraphQX731_732[r], x), pictureBit(g_strGraphQX733_QX743[r], x));

  const std::string dots = "30 04 01 00 40 10 04 01 00 40 10 04 01";
  const std::pair<int, std::string> ext[] = {
      {0, "F5 55 55 55 55 55 55 55 55 55 55 55 55"},
      {40, "F5 55 55 55 55 55 55 55 55 55 55 55 55"},
      {1, "30 00 00 00 00 00 00 00 00 00 00 00 00"},
      {49, "30 00 00 00 00 00 00 00 00 00 00 00 00"},
      {2, dots},
      {48, dots},
      {52, dots},
      {53, dots},
      {51, "FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {55, "00 00 00 00 00 00 00 00 00 00 00 00 00"},
  };
  // Ext rows 2, 48, 52 and 53 share one dotted pattern; row 51 is solid and row 55 is blank.
  for (const auto& [r, expected] : ext) EXPECT_EQ(hexOf(g_strExtGraph[r]), expected) << r;
}

TEST_F(Display, CharacterCellsAssignTheirGlyphRows) {
  s_DrawChar8x8(65, 1);
  EXPECT_EQ(cellHex(1), "30 78 CC CC FC CC CC 00");
  // 193 is 128 + 65, the inverse "A": 30 becomes CF.
  s_DrawChar8x8(193, 1);
  EXPECT_EQ(cellHex(1), "CF 87 33 33 03 33 33 FF");

  s_DrawChar8x8_QX_621(7, 26);  // codes below 32 are bar cells
  EXPECT_EQ(cellHex(26), "00 00 00 00 C0 C0 F8 00");
  s_DrawChar8x8_QX_621(72, 26);
  EXPECT_EQ(cellHex(26), hexOf(g_strFont8x8_QX_621[72]));

  g_bytDisplay.fill(0xA5);
  auto before = g_bytDisplay;
  // The background of A5 shows that only bytes the glyph owns change: the upper half lands in cell
  // 33 - 16 = 17 and the lower half in cell 33.
  s_DrawChar8x16(65, 33);
  EXPECT_EQ(cellHex(17), "30 30 78 78 CC CC CC CC");
  EXPECT_EQ(cellHex(33), "FC FC CC CC CC CC 00 00");
  for (int i = 0; i < kDisplayBytes; ++i) {
    // Pixel rows 8 to 23, byte 0 of each row, are exactly the bytes of cells 17 and 33.
    bool owned = (i / 16 >= 8 && i / 16 < 24) && i % 16 == 0;  // cells 17 and 33
    if (!owned) {
      ASSERT_EQ(g_bytDisplay[i], before[i]) << "byte " << i;
    }
  }

  g_bytDisplay.fill(0);
  // Half 1 uses glyph rows 0 to 3, each for two pixel rows. "A" rows 30, 78, CC and CC, widened to
  // two bytes each, give the pairs below.
  s_DrawChar16x16(65, 1, 1);
  std::vector<uint8_t> pairs;
  for (int k = 0; k < 8; ++k) {
    pairs.push_back(g_bytDisplay[16 * k]);
    pairs.push_back(g_bytDisplay[16 * k + 1]);
  }
  EXPECT_EQ(hexOf(pairs), "0F 00 0F 00 3F C0 3F C0 F0 F0 F0 F0 F0 F0 F0 F0");
  s_DrawChar16x16(65, 1, 2);
  // Half 2 starts at "A" row 4, FC = 11111100, which widens to FF F0.
  EXPECT_EQ(hexOf(std::array{g_bytDisplay[0], g_bytDisplay[1]}), "FF F0");  // "A" row 4, FC

  // In the last column the right byte runs on into the next pixel row's first.
  g_bytDisplay.fill(0);
  // Cell 16 starts at offset 15, so its right-hand byte falls at 16, the first byte of pixel row
  // 1. For k = 2 the byte lands at 15 + 32 + 1 = 48.
  s_DrawChar16x16(65, 16, 1);
  EXPECT_EQ(g_bytDisplay[15], 0x0F);
  EXPECT_EQ(g_bytDisplay[16], 0x00);
  EXPECT_EQ(g_bytDisplay[16 * 2 + 16], 0xC0);

  g_bytDisplay.fill(0);
  // Code 53 is "5", and quarter 2 takes digit rows 16 to 23.
  s_DrawChar24x32(53, 49, 2);
  for (int k = 0; k < 8; ++k)
    for (int m = 0; m < 3; ++m)
      EXPECT_EQ(g_bytDisplay[g_lngCellOffset[49] + 16 * k + m], g_strFont24x32[5][16 + k][m]);
}

TEST_F(Display, CellsOutsideTheTablesDrawNothingAndStayInTheBuffer) {
  // Each call below has a cell, code, half or quarter outside what the routine accepts, so the
  // buffer must keep its 0x5A fill.
  g_bytDisplay.fill(0x5A);
  auto before = g_bytDisplay;
  s_DrawChar8x8(65, 0);
  s_DrawChar8x8(65, 129);
  s_DrawChar8x8(-1, 5);
  s_DrawChar8x8(256, 5);
  s_DrawChar8x8_QX_621(200, 5);
  s_DrawChar8x16(65, 129);
  s_DrawChar16x16(200, 5, 1);
  s_DrawChar16x16(65, 5, 3);
  s_DrawChar24x32(65, 49, 2);
  s_DrawChar24x32(53, 49, 4);
  EXPECT_EQ(g_bytDisplay, before);

  // Wide glyphs at the end of the buffer: what fits is drawn, nothing past it.
  s_DrawChar16x16(65, 128, 2);
  // Cell 128 starts at 911. Half 2 takes "A" rows FC, CC, CC and 00, each used twice; the left
  // bytes are FF FF F0 F0 F0 F0 00 00.
  EXPECT_EQ(cellHex(128), "FF FF F0 F0 F0 F0 00 00");  // "A" rows 4-7, left bytes
  // The right byte for k sits at 912 + 16k = 16 * (57 + k). k = 5 gives 16 * 62 with F0 from CC; k
  // = 6 gives 16 * 63 with 00. For k = 7 the byte would be 1024, past the end, and is dropped.
  EXPECT_EQ(g_bytDisplay[16 * 62], 0xF0);              // right bytes run on into the next pixel row
  EXPECT_EQ(g_bytDisplay[16 * 63], 0x00);
  s_DrawChar24x32(56, 127, 3);
  // Cell 127 starts at 910, so k = 7, m = 1 lands on the last byte, 1023; m = 2 would land on 1024
  // and is left out.
  EXPECT_EQ(g_bytDisplay[1023], g_strFont24x32[8][31][1]);

  // In the top text row an 8 x 16 character has no cell above: its lower half only.
  g_bytDisplay = before;
  // Cell 5 is in the top text row, so cell 5 - 16 is off the display. Only byte 4 of pixel rows 0
  // to 7 may change.
  s_DrawChar8x16(65, 5);
  EXPECT_EQ(cellHex(5), "FC FC CC CC CC CC 00 00");
  for (int i = 0; i < kDisplayBytes; ++i) {
    if (i % 16 != 4 || i / 16 >= 8) {
      ASSERT_EQ(g_bytDisplay[i], before[i]) << i;
    }
  }
}

TEST_F(Display, BarGraphOverlays) {
  const auto& bg731 = g_strGraphQX731_732;
  auto overlay731 = [&](int x, int r) { return barOverlay(bg731, x, r); };

  // In this page one value sets one column: cell 35 is column 18, cell 36 is column 19, and cell
  // 38 is column 21. Cell 34's value 60 gives a bar over pixels 0-59 in rows 1-5.
  s_DrawGraph_QX731_732(
      page({{33, 0}, {34, 60}, {35, 0}, {36, 29}, {37, 200}, {38, 5}, {112, 29}}));
  for (int r = 1; r <= 5; ++r) {
    EXPECT_TRUE(overlay731(0, r) && overlay731(59, r)) << r;
    EXPECT_FALSE(overlay731(60, r) || overlay731(125, r)) << r;
  }
  EXPECT_EQ(litRows(overlay731, 18, 6, 39), std::vector<int>{});
  // A value of 29 fills rows 9 to 37. Column 20, from the value 200, lights the same rows, and
  // column 21, from 5, lights the bottom five rows, 33-37.
  EXPECT_EQ(litRows(overlay731, 19, 6, 39), range(9, 37));
  EXPECT_EQ(litRows(overlay731, 20, 6, 39), range(9, 37));
  EXPECT_EQ(litRows(overlay731, 21, 6, 39), range(33, 37));
  std::vector<int> level;
  for (int r = 9; r <= 37; ++r)
    if (r != 14 && r != 20 && r != 26 && r != 32) level.push_back(r);
  // Cell 112's value lights columns 109, 116 and 123. Rows 14, 20, 26 and 32 stay unlit in those
  // columns.
  for (int x : {109, 116, 123}) EXPECT_EQ(litRows(overlay731, x, 0, 39), level) << x;
  EXPECT_EQ(litRows(overlay731, 108, 0, 39), std::vector<int>{});

  // At 125 the bar ends in a tip: column 125 lights rows 1-5, 126 rows 2-4 and 127 row 3. At 124
  // no tip is drawn.
  s_DrawGraph_QX731_732(page({{34, 125}}));
  EXPECT_TRUE(overlay731(124, 1));
  EXPECT_EQ(litRows(overlay731, 125, 0, 39), range(1, 5));
  EXPECT_EQ(litRows(overlay731, 126, 0, 39), range(2, 4));
  EXPECT_EQ(litRows(overlay731, 127, 0, 39), std::vector<int>{3});
  s_DrawGraph_QX731_732(page({{34, 124}}));
  EXPECT_EQ(litRows(overlay731, 125, 0, 39), std::vector<int>{});

  const auto& bg733 = g_strGraphQX733_QX743;
  auto overlay733 = [&](int x, int r) { return barOverlay(bg733, x, r); };
  // The QX 733/743 routine places its values differently: cell 35 is column 18, cell 110 is column
  // 97, cell 111 is column 109, and cell 112 covers columns 113 to 116 in rows 21-23.
  s_DrawGraph_QX733_QX743(page({{34, 10}, {35, 3}, {110, 29}, {111, 2}, {112, 3}}));
  EXPECT_TRUE(overlay733(9, 3) && !overlay733(10, 3));
  EXPECT_EQ(litRows(overlay733, 18, 0, 39), range(35, 37));
  EXPECT_EQ(litRows(overlay733, 97, 0, 39), level);
  EXPECT_EQ(litRows(overlay733, 109, 0, 39), range(36, 37));
  for (int x : {113, 116}) EXPECT_EQ(litRows(overlay733, x, 0, 39), range(21, 23));
  EXPECT_EQ(litRows(overlay733, 117, 0, 39), std::vector<int>{});
  // 253 and 242, read as 256 minus 3 and 256 minus 14, draw the same heights below row 23 that 3
  // and 14 draw above it. The value 100 draws nothing.
  s_DrawGraph_QX733_QX743(page({{112, 253}}));
  EXPECT_EQ(litRows(overlay733, 113, 0, 39), range(24, 26));
  s_DrawGraph_QX733_QX743(page({{112, 100}}));
  EXPECT_EQ(litRows(overlay733, 113, 0, 39), std::vector<int>{});
  s_DrawGraph_QX733_QX743(page({{112, 14}}));
  std::vector<int> rising = range(10, 23);
  rising.erase(rising.begin() + 4);  // row 14 stays a divider
  EXPECT_EQ(litRows(overlay733, 114, 0, 39), rising);
  s_DrawGraph_QX733_QX743(page({{112, 242}}));
  std::vector<int> falling = range(24, 37);
  falling.erase(falling.begin() + 9);  // row 33
  EXPECT_EQ(litRows(overlay733, 114, 0, 39), falling);

  // "Empty" copies the background into rows 16-55 and nothing else.
  g_bytDisplay.fill(0x5A);
  // "Empty" copies the background into rows 16 to 55; rows outside keep the 0x5A fill.
  s_DrawGraph_QX731_732("Empty");
  for (int y = 0; y < 64; ++y)
    for (int j = 0; j < 16; ++j)
      ASSERT_EQ(g_bytDisplay[16 * y + j], y >= 16 && y < 56 ? bg731[y - 16][j] : 0x5A) << y;
}

TEST_F(Display, ExtendedGraph) {
  auto overlay = [](int c, int r) { return extOverlay(c, r); };
  // A sample here lights rows 1 to 49 of its column.
  s_DrawExtGraph(page({{1, 6}, {27, 128}, {28, 100}, {29, 2}, {30, 1}, {127, 255}}));
  EXPECT_EQ(litRows(overlay, 4, 0, 55), range(1, 49));
  EXPECT_EQ(litRows(overlay, 5, 0, 55), std::vector<int>{49});
  EXPECT_EQ(litRows(overlay, 6, 0, 55), std::vector<int>{});
  EXPECT_EQ(litRows(overlay, 103, 0, 55), range(1, 49));
  s_DrawExtGraph(page({{27, 0}, {28, 255}}));
  EXPECT_EQ(litRows(overlay, 4, 0, 55), std::vector<int>{});

  g_bytDisplay.fill(0x5A);
  // "Empty" copies the extended picture into bytes 3 to 15 of rows 0 to 55 only.
  s_DrawExtGraph("Empty");
  for (int y = 0; y < 64; ++y)
    for (int j = 0; j < 16; ++j)
      ASSERT_EQ(g_bytDisplay[16 * y + j], y < 56 && j >= 3 ? g_strExtGraph[y][j - 3] : 0x5A) << y;

  // Labels: three scale labels, the caption, blanks in the label column; the
  // last two characters (the scale and first sample cells of the page) are not drawn.
  g_bytDisplay.fill(0x5A);
  // 27 characters go into 25 cells: 3 scale labels of 3 cells each (1-3, 49-51, 97-99) plus a
  // 16-cell caption (113-128). Cells 17, 19, 33, 67, 81 and 83 are cleared to zero, and cell 4
  // keeps 0x5A.
  rt::Bytes labels = "123456789ABCDEFGHIJKLMNOPxy";
  s_DrawCharExtGraph(labels, 1);
  std::vector<int> expectCells = {1, 2, 3, 49, 50, 51, 97, 98, 99};
  for (int c = 113; c <= 128; ++c) expectCells.push_back(c);
  for (size_t i = 0; i < expectCells.size(); ++i)
    EXPECT_EQ(cellHex(expectCells[i]), hexOf(g_strFont8x8[static_cast<unsigned char>(labels[i])]))
        << expectCells[i];
  for (int c : {17, 19, 33, 67, 81, 83}) EXPECT_EQ(cellHex(c), "00 00 00 00 00 00 00 00") << c;
  EXPECT_EQ(cellHex(4), "5A 5A 5A 5A 5A 5A 5A 5A");
}

TEST_F(Display, BigBar) {
  auto row = [](int y) {
    std::string s;
    for (int x = 16; x < 128; ++x) s += pixel(x, y) ? '#' : '.';
    return s;
  };
  // With the buffer filled with FF, any cleared pixel shows what the bar wrote. row() covers
  // pixels 16-127.
  g_bytDisplay.fill(0xFF);
  s_Draw_big_bar("50");
  EXPECT_EQ(row(32), std::string(112, '.'));
  // Row 32 is cleared and row 33 is the top frame. With "50", row 35 fills 49 pixels from x = 19,
  // so the fill is the value minus one pixels.
  EXPECT_EQ(row(33), "." + std::string(104, '#') + std::string(7, '.'));
  EXPECT_EQ(row(35),
            ".#." + std::string(49, '#') + std::string(52, '.') + "#" + std::string(7, '.'));
  EXPECT_EQ(row(34), ".#" + std::string(102, '.') + "#" + std::string(7, '.'));
  // Pixels 0-15 of rows 32-47, and all of rows 31 and 48, keep their FF.
  for (int y = 32; y < 48; ++y) EXPECT_EQ(g_bytDisplay[16 * y] & g_bytDisplay[16 * y + 1], 0xFF);
  EXPECT_EQ(g_bytDisplay[16 * 31 + 5], 0xFF);
  EXPECT_EQ(g_bytDisplay[16 * 48 + 5], 0xFF);

  for (const char* frameOnly : {"0", "1"}) {
    s_Draw_big_bar(frameOnly);
    EXPECT_EQ(row(35), row(34)) << frameOnly;
  }
  // From "101" on, the fill stops at 100 pixels (x = 19 to 118).
  s_Draw_big_bar("101");
  EXPECT_EQ(row(35), ".#." + std::string(100, '#') + ".#" + std::string(7, '.'));
  s_Draw_big_bar("150");
  // "150" also draws marks right of the frame, at pixels 121 and 122 in row 35 and 121 to 126 in
  // row 39.
  EXPECT_EQ(row(35), ".#." + std::string(100, '#') + ".###" + std::string(5, '.'));  // 121, 122
  EXPECT_EQ(row(39), ".#." + std::string(100, '#') + ".#######.");                   // 121-126
  EXPECT_EQ(row(34), ".#" + std::string(102, '.') + "##" + std::string(6, '.'));

  auto drawn = g_bytDisplay;
  // Text that is not a number leaves the buffer as it was.
  for (const char* notANumber : {"", "abc", "12x"}) s_Draw_big_bar(notANumber);
  EXPECT_EQ(g_bytDisplay, drawn);
}

TEST_F(Display, ShortPagesDrawWhatTheyHold) {
  // A page cut short after cell 36: the scale bar and the two trend values it
  // holds are drawn, the rest of the overlay stays clear.
  rt::Bytes shortPage = page({{34, 60}, {35, 10}, {36, 29}}).substr(0, 36);
  s_DrawGraph_QX731_732(shortPage);
  auto overlay = [](int x, int r) { return barOverlay(g_strGraphQX731_732, x, r); };
  EXPECT_TRUE(overlay(59, 1));
  EXPECT_EQ(litRows(overlay, 18, 6, 39), range(28, 37));
  EXPECT_EQ(litRows(overlay, 19, 6, 39), range(9, 37));
  EXPECT_EQ(litRows(overlay, 20, 6, 39), std::vector<int>{});

  // The extended page is cut after cell 28. The samples it holds are drawn, and column 5 stays
  // clear.
  s_DrawExtGraph(page({{27, 255}, {28, 255}}).substr(0, 28));
  EXPECT_EQ(litRows([](int c, int r) { return extOverlay(c, r); }, 4, 0, 55), range(1, 49));
  EXPECT_EQ(litRows([](int c, int r) { return extOverlay(c, r); }, 5, 0, 55), std::vector<int>{});

  g_bytDisplay.fill(0);
  // Five characters fill cells 1-3 and 49-50; cell 51, with no character, keeps its zero.
  s_DrawCharExtGraph("12345", 1);
  EXPECT_EQ(cellHex(50), hexOf(g_strFont8x8['5']));
  EXPECT_EQ(cellHex(51), "00 00 00 00 00 00 00 00");
}
