#include "tools/makeclips/clipart.h"

#include <algorithm>
#include <cmath>

namespace clipart {

namespace {

enum Ink : std::uint8_t { Back, Black, White, Sand, Glass, Wood, Dark, Green, Red };

const std::vector<std::uint32_t> kPalette = {
    0xC0C0C0,  // background, drawn transparent by the control
    0x000000, 0xFFFFFF, 0xE6BE50, 0xC8E6FF, 0x965A28, 0x404040, 0x00A000, 0xC80000,
};

struct Canvas {
  int w, h;
  std::vector<std::uint8_t> px;
  Canvas(int width, int height)
      : w(width), h(height), px(static_cast<size_t>(width * height), Back) {}
  void set(int x, int y, std::uint8_t ink) {
    if (x >= 0 && x < w && y >= 0 && y < h) px[static_cast<size_t>(y * w + x)] = ink;
  }
  void fill(int x0, int y0, int x1, int y1, std::uint8_t ink) {  // inclusive
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y, ink);
  }
  void box(int x0, int y0, int x1, int y1, std::uint8_t inside, std::uint8_t edge) {
    fill(x0, y0, x1, y1, edge);
    fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, inside);
  }
};

}  // namespace

Clip hourglass() {
  constexpr int kFrames = 12;
  Clip clip{"hourglass.avi", 32, 32, 150000, true, kPalette, {}};
  for (int k = 0; k < kFrames; ++k) {
    Canvas c(32, 32);
    // The glass: two bulbs meeting at the waist between rows 15 and 16.
    auto halfWidth = [](int y) {
      const int d = y <= 15 ? 15 - y : y - 16;  // 0 at the waist, 10 at the ends
      return std::min(9, 1 + d);
    };
    for (int y = 5; y <= 26; ++y) {
      const int hw = halfWidth(y);
      c.fill(16 - hw, y, 15 + hw, y, Glass);
      c.set(16 - hw - 1, y, Black);
      c.set(15 + hw + 1, y, Black);
    }
    // Sand runs from the upper bulb into the lower one.
    const int fallen = k * 8 / (kFrames - 1);  // rows moved so far, 0 to 8
    for (int y = 8 + fallen; y <= 15 && fallen < 8; ++y) {
      const int hw = halfWidth(y);
      c.fill(16 - hw, y, 15 + hw, y, Sand);
    }
    for (int y = 26 - fallen; y <= 26 && fallen > 0; ++y) {
      const int hw = halfWidth(y);
      c.fill(16 - hw, y, 15 + hw, y, Sand);
    }
    if (k < kFrames - 1) c.fill(15, 16, 16, 25 - fallen, Sand);  // the falling stream
    // Wooden caps above and below.
    c.box(5, 2, 26, 4, Wood, Black);
    c.box(5, 27, 26, 29, Wood, Black);
    clip.frames.push_back(c.px);
  }
  return clip;
}

Clip exitDoor() {
  constexpr int kFrames = 8;
  // 34 pixels wide: each stored row is padded to 36 bytes.
  Clip clip{"exit.avi", 34, 34, 100000, false, kPalette, {}};
  for (int k = 0; k < kFrames; ++k) {
    Canvas c(34, 34);
    c.box(4, 3, 21, 31, Black, Dark);  // the doorway
    const int door = 16 - 2 * k;       // the door swings open
    if (door > 0) c.box(5, 4, 4 + door, 30, Wood, Dark);
    if (door > 4) c.set(2 + door, 17, Sand);  // its knob
    // The arrow leaves through the door, to the right.
    const int tail = 6 + 3 * k;
    c.fill(tail, 16, tail + 9, 18, Green);
    for (int i = 0; i < 6; ++i) c.fill(tail + 10 + i, 12 + i, tail + 10 + i, 22 - i, Green);
    c.fill(26, 32, 31, 33, Red);  // a red sill mark, always there
    clip.frames.push_back(c.px);
  }
  return clip;
}

std::vector<Clip> allClips() {
  return {hourglass(), exitDoor()};
}

}  // namespace clipart
