// The clip reader: a RIFF file ("RIFF" first) goes to parseAvi, anything else
// is an RLE8 frame for decodeRle8 of the width and height its first two bytes
// give (1 to 256 each). A clip that reads has frames of its own size.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/ui/avi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  if (size >= 4 && std::equal(data, data + 4, "RIFF")) {
    try {
      ui::AviClip clip = ui::parseAvi(bytes);
      if (clip.frames.empty()) __builtin_trap();
      for (const QImage& frame : clip.frames)
        if (frame.width() != clip.width || frame.height() != clip.height) __builtin_trap();
    } catch (const rt::Error& e) {
      if (e.number != 321) __builtin_trap();
    }
    return 0;
  }
  if (size < 2) return 0;
  const int width = data[0] + 1, height = data[1] + 1;
  std::vector<std::uint8_t> indices(7, 0x5A);
  ui::decodeRle8(bytes.subspan(2), width, height, indices);
  if (indices.size() != static_cast<size_t>(width * height)) __builtin_trap();
  return 0;
}
