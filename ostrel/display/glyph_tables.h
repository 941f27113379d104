// The display frame buffer and the bitmap tables the converter display is
// drawn from.
//
// The buffer holds a 128 x 64 one-bit picture, 16 bytes per pixel row, top row
// first, leftmost pixel in the most significant bit; a set bit is an ink pixel
// of the converter display. It is divided into 8 text rows of 16 cells of
// 8 x 8 pixels, numbered 1 to 128 in reading order as the converter's display
// page numbers its characters.
//
// The glyph and picture tables are held as bytes (one byte = eight pixels,
// leftmost in the most significant bit); they are zero until s_InitFontTables
// fills them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ostrel {

constexpr int kDisplayBytes = 1024;  // 128 x 64 pixels
constexpr int kDisplayRowBytes = 16;
constexpr int kDisplayCells = 128;

using Glyph8 = std::array<uint8_t, 8>;        // rows 0-7, top first
using Glyph16 = std::array<uint8_t, 16>;      // 8 x 16: rows 0-15; 16 x 16: 8 rows of 2 bytes
using DigitRow = std::array<uint8_t, 3>;      // 24 pixels, left byte first
using PictureRow = std::array<uint8_t, 16>;   // a whole 128-pixel row
using ExtGraphRow = std::array<uint8_t, 13>;  // 104 pixels

// The frame buffer, 1024 bytes. Only the converter windows clear it; every
// drawing routine overwrites just the bytes it draws.
extern std::array<uint8_t, kDisplayBytes> g_bytDisplay;

// Buffer index of the top pixel row of cell i (1 to 128); index 0 is unused.
// Pixel row k of the cell is at + 16 k, the cell to the right at + 1.
extern std::array<int32_t, kDisplayCells + 1> g_lngCellOffset;

// Mask of the pixel at position i (0 = leftmost) within a byte: 128 ... 1.
extern std::array<int32_t, 8> g_lngBitMask;

// 8 x 8 characters of the graphic display, codes 0-127, and their inverse
// (used for codes 128-255 at code - 128).
extern std::array<Glyph8, 128> g_strFont8x8;
extern std::array<Glyph8, 128> g_strFont8x8Inv;
// 8 x 16 characters: each 8 x 8 row twice; and their inverse.
extern std::array<Glyph16, 128> g_strFont8x16;
extern std::array<Glyph16, 128> g_strFont8x16Inv;
// 16 x 16 characters: each 8 x 8 row widened to two bytes, every pixel doubled.
extern std::array<Glyph16, 128> g_strFont16x16;
// Large digits 0-9, 24 x 32 pixels: [digit][row].
extern std::array<std::array<DigitRow, 32>, 10> g_strFont24x32;
// 5 x 7 characters of the alphanumeric display (codes 32-127 used) and its bar
// cells (codes 0-31).
extern std::array<Glyph8, 128> g_strFont8x8_QX_621;
extern std::array<Glyph8, 32> g_strBar8x8_QX_621;
// Backgrounds of the bar-graph pages (display rows 16-55) and of the extended
// graph (display rows 0-55, pixels 24-127).
extern std::array<PictureRow, 40> g_strGraphQX731_732;
extern std::array<PictureRow, 40> g_strGraphQX733_QX743;
extern std::array<ExtGraphRow, 56> g_strExtGraph;

// Fills every table, the bit masks and the cell offsets. Each converter window
// calls it once at load; calling it again writes the same values.
void s_InitFontTables();

// Eight characters of "1"/"0" (any other character counts as 0), leftmost the
// most significant bit, as upper-case hexadecimal without leading zeros ("0",
// "5", "7E"). Any other length gives "f_Str_BinToHex8 Error Lenght input".
std::string f_Str_BinToHex8(const std::string& bits);

}  // namespace ostrel
