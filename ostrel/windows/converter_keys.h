// The keyboard of the converter windows: which PC key works which converter
// key, closes the window, asks for help or stands for a logger button. The
// shift state is not looked at, so Shift, Ctrl or Alt with a key act as the
// key alone.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/ui.h"

namespace ostrel {

// The converter's six keys as the display request sends them; 0: none pending.
enum KeypadCode : int16_t {
  kKeyNone = 0,
  kKeyUp = 1,
  kKeyRight = 2,
  kKeyEnter = 3,
  kKeyDown = 4,
  kKeyLeft = 5,
  kKeyEsc = 6,
};

struct KeyAction {
  enum Kind {
    None,
    Keypad,    // set the pending keypad code to `code`
    Close,     // unload the window (End)
    Help,      // ask the loop for the help window (F1)
    Function,  // function key `code` (2 to 12): the window's own button shortcuts
  };
  Kind kind = None;
  int16_t code = 0;
  bool operator==(const KeyAction&) const = default;
};

// A key-down event: the arrows and Delete (the converter's Esc), End, F1 and
// the function keys F2 to F12. Enter and Esc come as characters instead.
KeyAction f_KeyDownAction(int keyCode);
// A typed character: Enter (13) and Esc (27).
KeyAction f_KeyPressAction(int keyAscii);

// What a converter window's keys work on.
struct ConverterKeyTargets {
  int16_t& keyCode;             // the pending keypad code
  std::function<void()> close;  // End
  std::function<void()> help;   // F1
  // The function keys from F2 on: first the download buttons, which a key
  // clicks while the button is shown and enabled, then the window's other
  // buttons, which a key clicks while the button is shown. Keys past them
  // do nothing.
  std::vector<ui::CommandButton*> downloads, others;
};

// A converter window's key-down and typed-character handlers.
void s_ConverterKeyDown(const ConverterKeyTargets& targets, int keyCode);
void s_ConverterKeyPress(int16_t& keyCode, int keyAscii);

}  // namespace ostrel
