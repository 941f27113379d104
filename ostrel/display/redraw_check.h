// Checks the graphic renderer's incremental redraw against a whole draw: a page
// drawn over the page shown before must leave the picture that the same page
// drawn whole over that page leaves. Used by the renderer tests and meant for a
// fuzz target, so it needs nothing but the display library.
#pragma once

#include <vector>

#include "ostrel/display/glyph_tables.h"
#include "ostrel/display/renderers.h"

namespace ostrel {

// Draws `first` whole, then `second` over it as a poll does; and again `first`
// whole, then `second` whole. Returns the cells (1 to 128) where the two
// pictures differ: empty when the redraw is exact. Both start from a buffer
// filled with one pattern, so that bytes no page draws tell from ink and
// paper. Uses the frame buffer and leaves it as the whole draw left it; the
// font tables must be filled.
inline std::vector<int> cellsRedrawnWrong(const rt::Bytes& first, const rt::Bytes& second) {
  constexpr uint8_t kUndrawn = 0xA5;
  DisplayTarget window;
  g_bytDisplay.fill(kUndrawn);
  showGraphPage(window, first);
  const auto firstPicture = g_bytDisplay;

  showGraphPage(window, second);
  const auto redrawn = g_bytDisplay;

  g_bytDisplay = firstPicture;
  window.forgetPage();
  showGraphPage(window, second);

  std::vector<int> cells;
  for (int cell = 1; cell <= kDisplayCells; ++cell)
    for (int k = 0; k < 8; ++k) {
      const int b = g_lngCellOffset[cell] + kDisplayRowBytes * k;
      if (redrawn[b] != g_bytDisplay[b]) {
        cells.push_back(cell);
        break;
      }
    }
  return cells;
}

}  // namespace ostrel
