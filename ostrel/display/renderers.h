// The two display polls of the converter windows: each asks the converter for
// its display page, sending the pending keypad code, draws the page into the
// frame buffer g_bytDisplay and hands the buffer to the window's display
// picture. The graphic renderer redraws only what changed since the page it
// drew last; the alphanumeric renderer redraws its 32 cells on every poll and
// makes characters blink.
//
// What a converter window provides: a DisplayTarget (a member, or a base of
// the window so that its handlers write v_Int_KeyCode directly) with the blit
// sink connected to its display picture, s_InitFontTables() once at load, and
// at every (re)connection g_bytDisplay cleared and forgetPage() called. Its
// polling loop then calls the renderer of its kind once per turn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ostrel/display/glyph_tables.h"
#include "ostrel/link/frame_exchange.h"
#include "platform/runtime/runtime.h"

namespace ostrel {

// The members of a converter window that its display poll works on.
struct DisplayTarget {
  // Stretches the 128 x 64 one-bit picture (16 bytes a row, top row first,
  // leftmost pixel in the most significant bit) into the display picture at
  // width x height pixels. A set bit takes the picture's background colour,
  // a clear bit its text colour; the window chooses the two.
  using BlitSink =
      std::function<void(const std::array<uint8_t, kDisplayBytes>& picture, int width, int height)>;

  std::string windowName;  // "Form2", "Form3": the first line of the poll's error box

  // Pending keypad code: 0 none, 1 Up, 2 Right, 3 Enter, 4 Down, 5 Left, 6 Esc.
  // Set by the keypad buttons and keys; sent with the next poll, then 0.
  int16_t v_Int_KeyCode = 0;

  // Graphic display: the page drawn last; empty when the picture shows no
  // page (at start and after forgetPage), so the next page is drawn whole.
  rt::Bytes v_Str_PrevPage;

  // Alphanumeric display: the blink cycle shared by all blinking cells, its
  // start in seconds of rt::now() (a double, so that a clock counting from
  // boot keeps its resolution) and whether one is running (0 or 1).
  double v_Sng_BlinkStart = 0;
  int16_t v_Int_BlinkActive = 0;

  // Size of the display picture in pixels, kept by the window's layouts.
  int16_t v_Int_ScreenWidth = 128;
  int16_t v_Int_ScreenHeight = 64;

  BlitSink blit;                 // the display picture's stretch blit
  std::function<void()> unload;  // unloads the window before a fatal error ends the program

  // The next graphic poll draws its page whole (at each (re)connection and
  // after a pause, when the picture may no longer show the page drawn last).
  void forgetPage() { v_Str_PrevPage.clear(); }
};

// One poll of the graphic-display window: requests the page with the pending
// key, draws what changed and blits when the page changed. True after a poll
// (drawn, unchanged or short); false when the link failed (the key then stays
// pending). Any other error shows the window's error box, unloads the window
// and ends the program.
bool f_Bol_PrintGraphScreen(DisplayTarget& window, SerialControl& control, float version);

// One poll of the alphanumeric-display window: requests the page with the
// pending key, draws cells 1 to 32 (blinking cells, the bar at cell 26) and
// blits. True after a poll, also when the page was short; false when the link
// failed (the key stays pending). Any other error shows the window's error
// box and ends the program.
bool f_Bol_PrintAlfaNumScreen(DisplayTarget& window, SerialControl& control, float version);

// The drawing half of each poll, for a page already received: what the polls
// do after their request. showGraphPage returns whether it drew and blitted.
bool showGraphPage(DisplayTarget& window, const rt::Bytes& page);
void showAlfaNumPage(DisplayTarget& window, const rt::Bytes& page);

}  // namespace ostrel
