#include "ostrel/display/cells.h"

#include "ostrel/display/glyph_tables.h"

namespace ostrel {

namespace {

bool onDisplay(int cell) {
  return cell >= 1 && cell <= kDisplayCells;
}

// Assigns one buffer byte; an index past the end (a wide glyph in the last
// cells) is left out.
void put(long index, uint8_t value) {
  if (index >= 0 && index < kDisplayBytes) g_bytDisplay[index] = value;
}

void drawCell(int cell, const Glyph8& glyph) {
  long o = g_lngCellOffset[cell];
  for (int k = 0; k < 8; ++k) put(o + 16 * k, glyph[k]);
}

}  // namespace

void s_DrawChar8x8(int code, int cell) {
  if (!onDisplay(cell) || code < 0 || code > 255) return;
  drawCell(cell, code < 128 ? g_strFont8x8[code] : g_strFont8x8Inv[code - 128]);
}

void s_DrawChar8x8_QX_621(int code, int cell) {
  if (!onDisplay(cell) || code < 0 || code > 127) return;
  drawCell(cell, code < 32 ? g_strBar8x8_QX_621[code] : g_strFont8x8_QX_621[code]);
}

void s_DrawChar8x16(int code, int cell) {
  if (!onDisplay(cell) || code < 0 || code > 255) return;
  const Glyph16& g = code < 128 ? g_strFont8x16[code] : g_strFont8x16Inv[code - 128];
  // The upper half goes into the cell above; in the top text row there is none.
  if (onDisplay(cell - 16)) {
    long above = g_lngCellOffset[cell - 16];
    for (int k = 0; k < 8; ++k) put(above + 16 * k, g[k]);
  }
  long o = g_lngCellOffset[cell];
  for (int k = 0; k < 8; ++k) put(o + 16 * k, g[8 + k]);
}

bool drawsHalf16x16(int code, int half) {
  return code >= 0 && code <= 127 && (half == 1 || half == 2);
}

bool drawsDigit24x32(int code, int quarter) {
  return code >= '0' && code <= '9' && quarter >= 0 && quarter <= 3;
}

void s_DrawChar16x16(int code, int cell, int half) {
  if (!onDisplay(cell) || !drawsHalf16x16(code, half)) return;
  const Glyph16& g = g_strFont16x16[code];
  long o = g_lngCellOffset[cell];
  for (int k = 0; k < 8; ++k) {
    int j = (half == 1 ? 0 : 4) + k / 2;  // each glyph row fills two pixel rows
    put(o + 16 * k, g[2 * j]);
    put(o + 16 * k + 1, g[2 * j + 1]);
  }
}

void s_DrawChar24x32(int code, int cell, int quarter) {
  if (!onDisplay(cell) || !drawsDigit24x32(code, quarter)) return;
  const auto& digit = g_strFont24x32[code - '0'];
  long o = g_lngCellOffset[cell];
  for (int k = 0; k < 8; ++k)
    for (int m = 0; m < 3; ++m) put(o + 16 * k + m, digit[8 * quarter + k][m]);
}

}  // namespace ostrel
