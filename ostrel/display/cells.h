// Copying one glyph into the frame buffer at a text cell (1 to 128). Every byte
// is assigned, so a glyph fully covers the bytes it owns. A cell outside the
// display, or a code no table holds, draws nothing; bytes that would fall
// beyond the end of the buffer are left out.
#pragma once

namespace ostrel {

// 8 x 8 character: codes 0-127 normal, 128-255 inverse (code - 128).
void s_DrawChar8x8(int code, int cell);
// Alphanumeric display cell: codes 32-127 characters, 0-31 bar cells.
void s_DrawChar8x8_QX_621(int code, int cell);
// 8 x 16 character over the cell above (rows 0-7) and this cell (rows 8-15);
// codes 128-255 inverse.
void s_DrawChar8x16(int code, int cell);
// One half (1 upper, 2 lower) of a 16 x 16 character, codes 0-127, over this
// cell and the one to its right.
void s_DrawChar16x16(int code, int cell, int half);
// One quarter (0 top to 3 bottom) of a 24 x 32 digit, codes 48-57 ("0"-"9"),
// over this cell and the two to its right.
void s_DrawChar24x32(int code, int cell, int quarter);

// Whether the two big glyphs draw anything for these arguments: a 16 x 16
// half, codes 0-127, half 1 or 2; a digit quarter, codes "0"-"9", quarter 0-3.
bool drawsHalf16x16(int code, int half);
bool drawsDigit24x32(int code, int quarter);

}  // namespace ostrel
