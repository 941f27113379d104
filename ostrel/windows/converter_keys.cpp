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
      if (keyCode >= ui::key::F2 && keyCode <= ui::key::F12)
        return {KeyAction::Function, static_cast<int16_t>(keyCode - ui::key::F1 + 1)};
      return {};
  }
}

KeyAction f_KeyPressAction(int keyAscii) {
  if (keyAscii == 13) return {KeyAction::Keypad, kKeyEnter};
  if (keyAscii == 27) return {KeyAction::Keypad, kKeyEsc};
  return {};
}

}  // namespace ostrel
