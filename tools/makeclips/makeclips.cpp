// Writes the product's animation clips as AVI files: makeclips <folder>.
// "hourglass.avi" is stored RLE8-compressed (later frames only change the
// rows that differ), "exit.avi" uncompressed; both use an 8-bit palette.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/makeclips/clipart.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v as four bytes, least significant first, the byte order RIFF and AVI headers use.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so each tag must be four characters long, as
// "DIB " is with its trailing space.
void putTag(Bytes& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// The size field counts only the data, not the pad byte added for odd sizes. For example, 5 data
// bytes give 4 + 4 + 5 + 1 = 14 bytes in all.
Bytes chunk(const char* tag, const Bytes& data) {
  Bytes b;
  putTag(b, tag);
  put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  if (data.size() & 1) b.push_back(0);
  return b;
}
// The four-byte list type becomes part of the chunk's data, so the LIST size covers the type as
// well as the content.
Bytes list(const char* type, const Bytes& content) {
  Bytes data;
  putTag(data, type);
  data.insert(data.end(), content.begin(), content.end());
  return chunk("LIST", data);
}

// One row in RLE8: runs of three or more equal pixels, literal stretches of
// three or more others, single pixels as runs of one.
void encodeRow(Bytes& out, const std::uint8_t* row, int width) {
  // Example for the row 5,5,5,5,7,8,9: the run of four gives 4,5. At x = 4 no three equal pixels
  // follow, so the literal stretch takes 7,8,9 and gives 0,3,7,8,9 plus a pad 0 for the odd count.
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
    if (run >= 3) {
      out.push_back(static_cast<std::uint8_t>(run));
      out.push_back(row[x]);
      x += run;
      continue;
    }
    const int start = x;
    // Ends a literal stretch where three equal pixels begin, so the next pass codes them as a run.
    // The 255 cap fits the one-byte count.
    while (x < width && x - start < 255 &&
           !(x + 2 < width && row[x] == row[x + 1] && row[x] == row[x + 2]))
      ++x;
    const int n = x - start;
    // A literal needs at least three pixels, because escape counts 0, 1 and 2 mean end of line,
    // end of picture and delta.
    if (n >= 3) {
      out.push_back(0);
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), row + start, row + x);
      if (n & 1) out.push_back(0);
    } else {
      for (int i = start; i < x; ++i) {
        out.push_back(1);
        out.push_back(row[i]);
      }
    }
  }
}

// A frame in RLE8, bottom row first. Rows equal to the previous frame's are
// skipped with deltas, trailing ones by the end-of-picture mark.
Bytes encodeRle8(const clipart::Clip& clip, size_t k) {
  const int w = clip.width, h = clip.height;
  const std::uint8_t* cur = clip.frames[k].data();
  // Frame 0 has no previous frame, so all its rows are written in full. This is why only it is
  // flagged as a key frame in idx1.
  const std::uint8_t* prev = k ? clip.frames[k - 1].data() : nullptr;
  Bytes out;
  int skipped = 0;
  for (int y = 0; y < h; ++y) {
    const int top = h - 1 - y;
    const std::uint8_t* row = cur + static_cast<size_t>(top) * w;
    if (prev && std::equal(row, row + w, prev + static_cast<size_t>(top) * w)) {
      ++skipped;
      continue;
    }
    // Pending unchanged rows become delta escapes 0,2,0,dy of at most 255 rows each; for example,
    // 300 rows give deltas of 255 and 45. Unchanged rows at the top are never written and are
    // covered by the end-of-picture mark.
    for (; skipped > 0; skipped -= std::min(skipped, 255)) {
      out.insert(out.end(), {0, 2, 0, static_cast<std::uint8_t>(std::min(skipped, 255))});
    }
    encodeRow(out, row, w);
    out.insert(out.end(), {0, 0});
  }
  out.insert(out.end(), {0, 1});
  return out;
}

Bytes uncompressed(const clipart::Clip& clip, size_t k) {
  // Rounds the width up to a multiple of 4; for example, 34 becomes 36, adding two zero bytes per
  // row.
  const size_t stride = (static_cast<size_t>(clip.width) + 3) & ~size_t{3};
  Bytes out;
  for (int y = clip.height - 1; y >= 0; --y) {
    const std::uint8_t* row = clip.frames[k].data() + static_cast<size_t>(y) * clip.width;
    out.insert(out.end(), row, row + clip.width);
    out.resize(out.size() + stride - clip.width, 0);
  }
  return out;
}

Bytes avi(const clipart::Clip& clip) {
  const auto frames = static_cast<std::uint32_t>(clip.frames.size());
  std::vector<Bytes> data;
  size_t largest = 0;
  for (size_t k = 0; k < clip.frames.size(); ++k) {
    // Encodes every frame first, so the largest frame size is known before the headers that record
    // it are written.
    data.push_back(clip.rle8 ? encodeRle8(clip, k) : uncompressed(clip, k));
    largest = std::max(largest, data.back().size());
  }

  Bytes avih;
  put32(avih, static_cast<std::uint32_t>(clip.microsecondsPerFrame));
  put32(avih, 0);     // max bytes per second
  put32(avih, 0);     // padding granularity
  put32(avih, 0x10);  // has an index
  put32(avih, frames);
  put32(avih, 0);  // initial frames
  put32(avih, 1);  // streams
  put32(avih, static_cast<std::uint32_t>(largest));
  put32(avih, static_cast<std::uint32_t>(clip.width));
  put32(avih, static_cast<std::uint32_t>(clip.height));
  for (int i = 0; i < 4; ++i) put32(avih, 0);

  Bytes strh;
  putTag(strh, "vids");
  putTag(strh, clip.rle8 ? "mrle" : "DIB ");
  put32(strh, 0);                                                      // flags
  put16(strh, 0);                                                      // priority
  put16(strh, 0);                                                      // language
  put32(strh, 0);                                                      // initial frames
  put32(strh, static_cast<std::uint32_t>(clip.microsecondsPerFrame));  // scale
  // For hourglass, 1000000 / 150000 gives about 6.7 frames per second.
  put32(strh, 1000000);  // rate: frames per second = rate / scale
  put32(strh, 0);        // start
  put32(strh, frames);   // length
  put32(strh, static_cast<std::uint32_t>(largest));
  put32(strh, 0xFFFFFFFF);  // quality
  put32(strh, 0);           // sample size
  for (int v : {0, 0, clip.width, clip.height}) put16(strh, static_cast<std::uint16_t>(v));

  Bytes strf;
  // A 40-byte bitmap header: size, width, height, one plane, 8 bits, compression 1 for RLE8 or 0,
  // image size, two zero resolutions, colours used, zero important colours, then the palette.
  put32(strf, 40);
  put32(strf, static_cast<std::uint32_t>(clip.width));
  put32(strf, static_cast<std::uint32_t>(clip.height));  // bottom row first
  put16(strf, 1);
  put16(strf, 8);
  put32(strf, clip.rle8 ? 1 : 0);
  put32(strf, static_cast<std::uint32_t>(largest));
  put32(strf, 0);
  put32(strf, 0);
  put32(strf, static_cast<std::uint32_t>(clip.palette.size()));
  put32(strf, 0);
  for (std::uint32_t rgb : clip.palette) {
    strf.push_back(static_cast<std::uint8_t>(rgb));        // blue
    strf.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
    strf.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
    strf.push_back(0);
  }

  Bytes hdrl = chunk("avih", avih);
  const Bytes strl = list("strl", [&] {
    Bytes s = chunk("strh", strh);
    const Bytes f = chunk("strf", strf);
    s.insert(s.end(), f.begin(), f.end());
    return s;
  }());
  hdrl.insert(hdrl.end(), strl.begin(), strl.end());

  Bytes movi, idx1;
  const char* tag = clip.rle8 ? "00dc" : "00db";
  for (size_t k = 0; k < data.size(); ++k) {
    putTag(idx1, tag);
    // Later RLE8 frames depend on the rows of the frame before them, so only frame 0 is a key
    // frame. Every uncompressed frame is one.
    put32(idx1, k == 0 || !clip.rle8 ? 0x10 : 0);  // key frame
    // Offsets count from the "movi" type tag, so the first frame chunk sits at offset 4.
    put32(idx1, static_cast<std::uint32_t>(4 + movi.size()));
    put32(idx1, static_cast<std::uint32_t>(data[k].size()));
    const Bytes c = chunk(tag, data[k]);
    movi.insert(movi.end(), c.begin(), c.end());
  }

  Bytes body;
  putTag(body, "AVI ");
  for (const Bytes& part : {list("hdrl", hdrl), list("movi", movi), chunk("idx1", idx1)})
    body.insert(body.end(), part.begin(), part.end());
  return chunk("RIFF", body);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makeclips <folder>\n");
    return 2;
  }
  for (const clipart::Clip& clip : clipart::allClips()) {
    const std::string path = std::string(argv[1]) + "/" + clip.fileName;
    const Bytes bytes = avi(clip);
    // Stops at the first file that fails, leaving any files already written in place.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "makeclips: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %zu frames, %zu bytes\n", path.c_str(), clip.frames.size(), bytes.size());
  }
  return 0;
}
