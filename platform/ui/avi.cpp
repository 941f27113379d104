/*
 * Decodes an AVI (RIFF) movie held in memory into RGB32 QImages and a frame time. parseAvi walks
 * the top-level chunks: the header list yields the video stream's format through readFormat, plus
 * its timing, and the movie list yields frame chunks through collectFrames. Each frame is then
 * decoded as RLE8 through decodeRle8, or as uncompressed 8, 24 or 32 bits per pixel. Reads past
 * the data, unsupported formats and oversized clips all throw rt::Error through invalid(), so
 * parseAvi either returns a whole clip or throws. readAvi loads a file's bytes and hands them to
 * parseAvi.
 */
#include "platform/ui/avi.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/runtime/runtime.h"

namespace ui {

namespace {

[[noreturn]] void invalid() {
  throw rt::Error(321, rt::programTitle(), "Invalid file format");
}

std::uint32_t le32(std::span<const std::uint8_t> d, size_t at) {
  if (at + 4 > d.size()) invalid();
  // The top byte is widened before the shift so that shifting it by 24 stays unsigned; bytes 10 27
  // 00 00 (hex) give 10000.
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
         (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
std::uint16_t le16(std::span<const std::uint8_t> d, size_t at) {
  if (at + 2 > d.size()) invalid();
  return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
// Returns false rather than throwing when fewer than four bytes remain, so tags can be probed at
// the end of the data.
bool isTag(std::span<const std::uint8_t> d, size_t at, const char* tag) {
  return at + 4 <= d.size() && std::equal(tag, tag + 4, d.begin() + static_cast<long>(at));
}

// One chunk of a RIFF file: its tag and its data.
struct Chunk {
  // An offset into the span the chunk was read from, not into the file.
  size_t tagAt;
  std::span<const std::uint8_t> data;
};

// The chunks in `d`, in order; sizes are checked against the data.
std::vector<Chunk> chunks(std::span<const std::uint8_t> d) {
  std::vector<Chunk> out;
  size_t at = 0;
  while (at + 8 <= d.size()) {
    std::uint32_t size = le32(d, at + 4);
    // Each chunk has an 8-byte head (tag, size), and its data is padded to an even length: a
    // 5-byte chunk at 0 moves the reader to 14. Fewer than 8 trailing bytes are ignored.
    if (size > d.size() - at - 8) invalid();
    out.push_back({at, d.subspan(at + 8, size)});
    at += 8 + size + (size & 1);
  }
  return out;
}

struct Format {
  int width = 0, height = 0;  // height < 0: top row first
  int bits = 0;
  std::uint32_t compression = 0;
  std::vector<QRgb> palette;
};

Format readFormat(std::span<const std::uint8_t> strf) {
  Format f;
  std::uint32_t headerSize = le32(strf, 0);
  // The info header is at least 40 bytes and the palette starts right after it; width, height, bit
  // count, compression and colours used sit at offsets 4, 8, 14, 16 and 32.
  if (headerSize < 40 || headerSize > strf.size()) invalid();
  f.width = static_cast<std::int32_t>(le32(strf, 4));
  f.height = static_cast<std::int32_t>(le32(strf, 8));
  f.bits = le16(strf, 14);
  f.compression = le32(strf, 16);
  std::uint32_t used = le32(strf, 32);
  if (f.width <= 0 || f.width > 4096 || f.height == 0 || f.height > 4096 || f.height < -4096)
    invalid();
  // Only RLE8 (compression 1 at 8 bits) and uncompressed 8, 24 and 32 bits are accepted; RLE rows
  // always run bottom-up, so a negative height is refused there.
  const bool rle8 = f.compression == 1 && f.bits == 8;
  const bool plain = f.compression == 0 && (f.bits == 8 || f.bits == 24 || f.bits == 32);
  if (!rle8 && !plain) invalid();
  if (rle8 && f.height < 0) invalid();
  if (f.bits == 8) {
    // A count of 0 or above 256 means a full palette; entries are stored blue, green, red,
    // reserved.
    if (used == 0 || used > 256) used = 256;
    for (std::uint32_t i = 0; i < used; ++i) {
      size_t at = headerSize + 4 * i;
      if (at + 4 > strf.size()) break;  // a short palette leaves the rest black
      f.palette.push_back(qRgb(strf[at + 2], strf[at + 1], strf[at]));
    }
    // Padding to 256 entries keeps every byte index in range during decoding.
    f.palette.resize(256, qRgb(0, 0, 0));
  }
  return f;
}

// Lists nested deeper than this in the movie list make the file invalid
// (clips hold "rec " lists one level deep, if at all).
constexpr int kMaxListDepth = 4;
// The most pixels a clip may decode to, all frames together (a frame is
// decoded once here and once more for showing).
constexpr std::uint64_t kMaxClipPixels = 64u << 20;

// Collects the frame chunks ("##db", "##dc") of the movie list, descending
// into "rec " lists.
void collectFrames(std::span<const std::uint8_t> d, std::vector<std::span<const std::uint8_t>>& out,
                   int depth = 0) {
  for (const Chunk& c : chunks(d)) {
    if (isTag(d, c.tagAt, "LIST")) {
      // The depth cap bounds the recursion on nested lists.
      if (depth >= kMaxListDepth) invalid();
      // The first four bytes of a LIST are its type, which is skipped.
      if (c.data.size() >= 4) collectFrames(c.data.subspan(4), out, depth + 1);
      continue;
    }
    // Only the third and fourth tag characters are tested, so "db" and "dc" chunks of any stream
    // number are taken.
    if (d[c.tagAt + 2] == 'd' && (d[c.tagAt + 3] == 'b' || d[c.tagAt + 3] == 'c'))
      out.push_back(c.data);
  }
}

}  // namespace

void decodeRle8(std::span<const std::uint8_t> data, int width, int height,
                std::vector<std::uint8_t>& indices) {
  // The vector is reused across frames and is not cleared here, so pixels a frame's codes never
  // reach keep the previous frame's indices.
  indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  long x = 0, y = 0;  // y counts rows from the bottom
  size_t at = 0;
  auto put = [&](std::uint8_t value) {
    // Pixels past the right edge or the top are dropped, but x still advances.
    if (x < width && y < height) indices[static_cast<size_t>(y * width + x)] = value;
    ++x;
  };
  while (at + 1 < data.size() && y < height) {
    std::uint8_t count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(value);
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // delta: move right and up
      if (at + 1 >= data.size()) break;
      // The codes 00 02 03 01 move three pixels right and one row up.
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {  // literal run, padded to an even length
      if (at + value > data.size()) break;
      for (int i = 0; i < value; ++i) put(data[at + static_cast<size_t>(i)]);
      // A literal of 3 pixels consumes 4 bytes; a truncated literal ends the frame.
      at += value + (value & 1);
    }
  }
}

AviClip parseAvi(std::span<const std::uint8_t> file) {
  if (file.size() < 12 || !isTag(file, 0, "RIFF") || !isTag(file, 8, "AVI ")) invalid();
  std::uint32_t riffSize = le32(file, 4);
  // The RIFF size counts the four-byte "AVI " form type, hence the 4 subtracted; it is clamped to
  // the bytes present, so a short file parses what is there.
  auto body = file.subspan(12, std::min<size_t>(riffSize < 4 ? 0 : riffSize - 4, file.size() - 12));

  std::optional<Format> format;
  std::uint32_t microseconds = 0, rate = 0, scale = 0;
  std::vector<std::span<const std::uint8_t>> frameData;
  for (const Chunk& c : chunks(body)) {
    if (!isTag(body, c.tagAt, "LIST") || c.data.size() < 4) continue;
    auto list = c.data.subspan(4);
    if (isTag(c.data, 0, "hdrl")) {
      for (const Chunk& h : chunks(list)) {
        if (isTag(list, h.tagAt, "avih")) microseconds = le32(h.data, 0);
        if (!isTag(list, h.tagAt, "LIST") || h.data.size() < 4 || !isTag(h.data, 0, "strl"))
          continue;
        auto strl = h.data.subspan(4);
        bool video = false;
        for (const Chunk& s : chunks(strl)) {
          if (isTag(strl, s.tagAt, "strh")) {
            // strh sets video for the strf that follows it in the same strl; only the first video
            // stream's format is kept.
            video = isTag(s.data, 0, "vids");
            if (video) {
              scale = le32(s.data, 20);
              rate = le32(s.data, 24);
            }
          } else if (isTag(strl, s.tagAt, "strf") && video && !format) {
            format = readFormat(s.data);
          }
        }
      }
    } else if (isTag(c.data, 0, "movi")) {
      collectFrames(list, frameData);
    }
  }
  if (!format || frameData.empty()) invalid();

  AviClip clip;
  clip.width = format->width;
  clip.height = std::abs(format->height);
  // Rate and scale are preferred: scale 1 and rate 15 give 1/15 s. Otherwise the avih microseconds
  // are used, else AviClip's own default stays.
  if (rate && scale)
    clip.secondsPerFrame = static_cast<double>(scale) / rate;
  else if (microseconds)
    clip.secondsPerFrame = microseconds / 1e6;

  const int w = clip.width, h = clip.height;
  // The check runs before any picture is allocated; 100 frames of 320×240 make 7,680,000 pixels,
  // well under 64×2^20.
  if (frameData.size() * static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) >
      kMaxClipPixels)
    invalid();
  const bool bottomUp = format->height > 0;
  // Rows are padded to four bytes: a width of 5 at 24 bits needs 15 bytes, so the stride is 16.
  const size_t stride = (static_cast<size_t>(w) * format->bits / 8 + 3) & ~size_t{3};
  std::vector<std::uint8_t> indices(static_cast<size_t>(w) * h, 0);
  QImage previous(w, h, QImage::Format_RGB32);
  if (previous.isNull()) invalid();  // no memory for a picture of this size
  // An empty first chunk thus shows palette entry 0, matching the zeroed indices, or black for 24
  // and 32 bits.
  previous.fill(format->bits == 8 ? format->palette[0] : qRgb(0, 0, 0));
  for (auto data : frameData) {
    if (data.empty()) {  // a dropped frame repeats the one before
      clip.frames.push_back(previous);
      continue;
    }
    QImage frame(w, h, QImage::Format_RGB32);
    if (frame.isNull()) invalid();
    if (format->compression == 1) {
      decodeRle8(data, w, h, indices);
      for (int y = 0; y < h; ++y) {
        // decodeRle8 counts rows from the bottom, so row y goes to scanline h-1-y.
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x)
          line[x] = format->palette[indices[static_cast<size_t>(y) * w + x]];
      }
    } else {
      // Uncompressed frames must hold every padded row; a short one throws.
      if (data.size() < stride * h) invalid();
      for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = data.data() + stride * row;
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(bottomUp ? h - 1 - row : row));
        for (int x = 0; x < w; ++x) {
          if (format->bits == 8)
            line[x] = format->palette[src[x]];
          else {
            const std::uint8_t* p = src + static_cast<size_t>(x) * (format->bits / 8);
            line[x] = qRgb(p[2], p[1], p[0]);
          }
        }
      }
    }
    clip.frames.push_back(frame);
    // Kept so that a following empty chunk can repeat this frame.
    previous = frame;
  }
  return clip;
}

AviClip readAvi(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened raises a different error from a malformed one.
  if (!in) throw rt::Error(53, rt::programTitle(), "File not found");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return parseAvi(bytes);
}

}  // namespace ui
