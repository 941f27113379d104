/*
 * Turns PC keys into converter actions in two steps. First, f_KeyDownAction or f_KeyPressAction
 * maps a key code or typed character to a KeyAction. Then the handlers apply it: they write the
 * pending keypad code, call the close or help callback, or click a logger button chosen by the
 * function key's number.
 */
#include "ostrel/windows/converter_keys.h"

#include "platform/ui/units.h"

namespace ostrel {

KeyAction f_KeyDownAction(int keyCode) {
  switch (keyCode) {
    case ui::key::End:
      return {KeyAction::Close};
    case ui::key::Left:
      return {KeyAction::Keypad, kKeyLeft};
    case ui::key::Up:
      return {KeyAction::Keypad, kKeyUp};
    case ui::key::Right:
      return {KeyAction::Keypad, kKeyRight};
    case ui::key::Down:
      return {KeyAction::Keypad, kKeyDown};
    case ui::key::Delete:
      return {KeyAction::Keypad, kKeyEsc};
    case ui::key::F1:
      return {KeyAction::Help};
    default:
      // The code is the key's number: F2 - F1 + 1 gives 2 and F12 gives 12; F1 is caught by its
      // own case above.
      if (keyCode >= ui::key::F2 && keyCode <= ui::key::F12)
        return {KeyAction::Function, static_cast<int16_t>(keyCode - ui::key::F1 + 1)};
      return {};
  }
}

KeyAction f_KeyPressAction(int keyAscii) {
  // 13 and 27 are the ASCII carriage return and escape.
  if (keyAscii == 13) return {KeyAction::Keypad, kKeyEnter};
  if (keyAscii == 27) return {KeyAction::Keypad, kKeyEsc};
  return {};
}

void s_ConverterKeyDown(const ConverterKeyTargets& t, int keyCode) {
  const KeyAction action = f_KeyDownAction(keyCode);
  switch (action.kind) {
    case KeyAction::Keypad:
      // keyCode is a reference member, so writing it through the const targets changes the
      // window's own pending code.
      t.keyCode = action.code;
      break;
    case KeyAction::Close:
      t.close();
      break;
    case KeyAction::Help:
      t.help();
      break;
    case KeyAction::Function: {
      // The code is 2 to 12, so n starts at 0. With three download buttons, F4 gives n = 2, the
      // last download, and F5 gives n = 3, which is others[0]. In the else branch n is at least
      // downloads.size(), so the subtraction cannot wrap.
      const size_t n = static_cast<size_t>(action.code - 2);  // F2 is the first
      if (n < t.downloads.size()) {
        ui::CommandButton& b = *t.downloads[n];
        if (b.visible() && b.enabled()) b.click();
      } else if (n - t.downloads.size() < t.others.size()) {
        ui::CommandButton& b = *t.others[n - t.downloads.size()];
        if (b.visible()) b.click();
      }
      break;
    }
    case KeyAction::None:
      break;
  }
}

void s_ConverterKeyPress(int16_t& keyCode, int keyAscii) {
  const KeyAction action = f_KeyPressAction(keyAscii);
  if (action.kind == KeyAction::Keypad) keyCode = action.code;
}

}  // namespace ostrel
