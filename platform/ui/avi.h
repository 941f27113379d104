// Reader for the AVI clips that the animation control plays: one video
// stream of uncompressed (8, 24 or 32 bits per pixel) or RLE8 frames, no
// sound.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ui {

struct AviClip {
  int width = 0;
  int height = 0;
  double secondsPerFrame = 0.1;
  std::vector<QImage> frames;  // decoded, top row first, Format_RGB32
};

// Reads a clip file. Raises error 53 "File not found" when it cannot be read,
// 321 "Invalid file format" when it is not a clip of the forms above.
AviClip readAvi(const std::string& path);
// The same from the file's bytes.
AviClip parseAvi(std::span<const std::uint8_t> file);

// Decodes one RLE8 frame into an index buffer of width x height bytes, bottom
// row first as a device-independent bitmap stores it. Pixels the frame skips
// (line ends, deltas, an early end) keep what the buffer held, so a delta
// frame decodes onto the previous one. Runs that overflow a row are clipped;
// decoding stops at the end of the data or of the picture.
void decodeRle8(std::span<const std::uint8_t> data, int width, int height,
                std::vector<std::uint8_t>& indices);

}  // namespace ui
