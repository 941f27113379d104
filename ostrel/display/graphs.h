// The graph pages of the graphic display: the bar-graph pages of the two model
// groups and the extended graph are an overlay computed from page values,
// merged by exclusive or over their background picture; the big bar is drawn
// without background. Page values are the character codes of the display page
// at fixed cells (cell n = character n); a cell the page does not reach counts
// as 0 and lights nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace ostrel {

// Bar-graph page over display rows 16-55: scale bar (cell 34), 60-column trend
// (cells 35-94) and, on the QX 731/732 page, the level bar (cell 112); on the
// QX 733/743 page two level bars (cells 110, 111) and a signed bar (cell 112).
// The text "Empty" draws the background alone.
void s_DrawGraph_QX731_732(const rt::Bytes& page);
void s_DrawGraph_QX733_QX743(const rt::Bytes& page);

// The 27 characters after the extended-graph code: three scale labels, the
// caption line and blanks in the label column. `cell` (where the code stood)
// does not move them.
void s_DrawCharExtGraph(const rt::Bytes& labels, int cell);
// The cells s_DrawCharExtGraph draws for `count` label characters: those of
// the characters it has and the blank cells of the label column.
std::vector<int> extGraphLabelCells(size_t count);
// Extended graph over display rows 0-55, pixels 24-127: scale (cell 27) and
// 100 samples (cells 28-127). "Empty" draws the background alone.
void s_DrawExtGraph(const rt::Bytes& page);

// Framed horizontal bar over display rows 32-47, pixels 16-127, for a value
// given as decimal text (101 fills it; 102 and above add an arrow head). A text
// that is not a number draws nothing.
void s_Draw_big_bar(const std::string& value);

}  // namespace ostrel
