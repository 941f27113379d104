// The frames of the product's two clips: "hourglass.avi", the hourglass of
// the start-up window while it looks for the converter, and "exit.avi", the
// animated exit control (a door opening, an arrow leaving).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace clipart {

struct Clip {
  std::string fileName;
  int width = 0;
  int height = 0;
  int microsecondsPerFrame = 100000;
  bool rle8 = false;                              // stored RLE8-compressed, else uncompressed
  std::vector<std::uint32_t> palette;             // 0x00RRGGBB; entry 0 is the background
  std::vector<std::vector<std::uint8_t>> frames;  // palette indices, top row first
};

Clip hourglass();
Clip exitDoor();
std::vector<Clip> allClips();

}  // namespace clipart
