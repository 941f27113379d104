// Units of the window layer: positions and sizes in twips, colours as
// 0x00BBGGRR numbers, the keyboard's key codes and shift states, and the
// mouse pointer styles.
#pragma once

#include <QColor>
#include <cmath>
#include <cstdint>

namespace ui {

// ---- Twips ------------------------------------------------------------------
// 1440 twips to the inch, 15 to the pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;
inline int pixels(double twips) {
  return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}
inline double twips(int pixels) {
  return static_cast<double>(pixels) * kTwipsPerPixel;
}

namespace detail {
// A length in twips as the program set it, kept while the widget still has
// the pixel value it was turned into; otherwise the widget's pixels.
struct Twips {
  double value = 0;
  int pixels = -1;
  double get(int current) const { return current == pixels ? value : twips(current); }
  void set(double v, int px) {
    value = v;
    pixels = px;
  }
};

}  // namespace detail

// ---- Colours ----------------------------------------------------------------
// A colour number holds red in its lowest byte, then green, then blue.
using Colour = std::uint32_t;
constexpr Colour rgb(int r, int g, int b) {
  return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline QColor toQColor(Colour c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline Colour fromQColor(const QColor& c) {
  return rgb(c.red(), c.green(), c.blue());
}

constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kButtonFace = 0xC0C0C0;  // the classic light grey of windows and buttons

// ---- Keyboard ---------------------------------------------------------------
// Key codes of the key-down events: the virtual-key numbers of the original
// toolkit (letters and digits are their upper-case character codes).
namespace key {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
              Capital = 20, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35,
              Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
              Numpad0 = 96, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111,
              F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119,
              F9 = 120, F10 = 121, F11 = 122, F12 = 123, NumLock = 144, Scroll = 145;
}  // namespace key

// Shift state of key and mouse events: a sum of these.
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

// Mouse buttons of mouse events: a sum of these.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// ---- Mouse pointer ----------------------------------------------------------
enum class Pointer {
  Default = 0,
  Arrow = 1,
  Cross = 2,
  IBeam = 3,
  SizeAll = 5,  // the four-headed arrow
  Hourglass = 11,
  Custom = 99,  // the picture given with setMouseIcon
};

}  // namespace ui
