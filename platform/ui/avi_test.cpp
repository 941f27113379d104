#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <iterator>

#include "platform/runtime/runtime.h"
#include "platform/ui/test_support.h"
#include "platform/ui/ui.h"
#include "tools/makeclips/clipart.h"

namespace {
std::string resource(const std::string& name) {
  return std::string(QX_RESOURCES_DIR) + "/" + name;
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using uitest::errorNumber;

// A made-up clip file, built chunk by chunk.
using Bytes = std::vector<std::uint8_t>;
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}
Bytes tag(const char* t) {
  return Bytes(t, t + 4);
}
Bytes chunk(const char* t, const Bytes& data) {
  Bytes out = join({tag(t), le32(static_cast<std::uint32_t>(data.size())), data});
  if (data.size() & 1) out.push_back(0);
  return out;
}
Bytes list(const char* type, const Bytes& content) {
  return chunk("LIST", join({tag(type), content}));
}
// An RLE8 clip of width x height pixels whose movie list holds `movi`.
Bytes clipFile(int width, int height, const Bytes& movi) {
  Bytes strh = join({tag("vids"), Bytes(52, 0)});
  Bytes strf =
      join({le32(40), le32(static_cast<std::uint32_t>(width)),
            le32(static_cast<std::uint32_t>(height)), le32(8u << 16 | 1u), le32(1), Bytes(20, 0)});
  Bytes header =
      list("hdrl", join({chunk("avih", Bytes(56, 0)),
                         list("strl", join({chunk("strh", strh), chunk("strf", strf)}))}));
  return chunk("RIFF", join({tag("AVI "), header, list("movi", movi)}));
}
// An RLE8 frame that ends at once (the picture keeps the one before).
const Bytes kEmptyRleFrame = chunk("00dc", {0, 1});
}  // namespace

// The shipped clips decode to exactly the pictures they were made from.
TEST(UiClips, ShippedClipsDecodeToTheirPictures) {
  for (const clipart::Clip& art : clipart::allClips()) {
    SCOPED_TRACE(art.fileName);
    ui::AviClip clip = ui::readAvi(resource(art.fileName));
    ASSERT_EQ(clip.width, art.width);
    ASSERT_EQ(clip.height, art.height);
    EXPECT_DOUBLE_EQ(clip.secondsPerFrame, art.microsecondsPerFrame / 1e6);
    ASSERT_EQ(clip.frames.size(), art.frames.size());
    for (size_t k = 0; k < art.frames.size(); ++k)
      for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
          const std::uint32_t rgb =
              art.palette[art.frames[k][static_cast<size_t>(y * art.width + x)]];
          ASSERT_EQ(clip.frames[k].pixel(x, y) & 0xFFFFFF, rgb) << k << ": " << x << "," << y;
        }
  }
}

TEST(UiClips, Rle8Escapes) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> before;  // 4 x 3, bottom row first
    std::vector<std::uint8_t> after;
  } cases[] = {
      {"run, line end, odd literal with its pad, end",
       {3, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1, 1, 9},
       std::vector<std::uint8_t>(12, 0),
       {7, 7, 7, 0, 1, 2, 3, 0, 0, 0, 0, 0}},
      {"delta and early end keep the previous frame",
       {0, 2, 1, 1, 2, 5, 0, 1},
       std::vector<std::uint8_t>(12, 4),
       {4, 4, 4, 4, 4, 5, 5, 4, 4, 4, 4, 4}},
      {"a run past the row end is clipped",
       {9, 6, 0, 0, 1, 8},
       std::vector<std::uint8_t>(12, 0),
       {6, 6, 6, 6, 8, 0, 0, 0, 0, 0, 0, 0}},
      {"a literal cut short by the data stops",
       {0, 5, 1, 2},
       std::vector<std::uint8_t>(12, 3),
       std::vector<std::uint8_t>(12, 3)},
      {"moves beyond the picture write nothing",
       {0, 2, 200, 200, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2},
       std::vector<std::uint8_t>(12, 0),
       std::vector<std::uint8_t>(12, 0)},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> indices = c.before;
    ui::decodeRle8(c.data, 4, 3, indices);
    EXPECT_EQ(indices, c.after) << c.what;
  }
}

TEST(UiClips, DamagedFilesAreRefused) {
  std::vector<std::uint8_t> good = fileBytes(resource("hourglass.avi"));
  ASSERT_GT(good.size(), 300u);
  EXPECT_EQ(errorNumber([] { ui::readAvi(resource("missing.avi")); }), 53);
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 200);
  EXPECT_EQ(errorNumber([&] { ui::parseAvi(truncated); }), 321);
  std::vector<std::uint8_t> huge = good;
  huge[0xB5] = 0xFF;  // picture width 0xFF20: far too wide
  EXPECT_EQ(errorNumber([&] { ui::parseAvi(huge); }), 321);
  std::vector<std::uint8_t> wav = good;
  wav[8] = 'W';
  EXPECT_EQ(errorNumber([&] { ui::parseAvi(wav); }), 321);
}

// A crafted file must not exhaust the stack or the memory.
TEST(UiClips, DeepListsAndOversizedClipsAreRefused) {
  auto nested = [](int depth) {
    // The list heads first (each list holds the ones below it and the
    // frame), so that the file is not copied once per level.
    Bytes out;
    const size_t innermost = kEmptyRleFrame.size();
    for (int level = 0; level < depth; ++level) {
      const size_t size = 4 + innermost + 12 * static_cast<size_t>(depth - level - 1);
      Bytes head = join({tag("LIST"), le32(static_cast<std::uint32_t>(size)), tag("rec ")});
      out.insert(out.end(), head.begin(), head.end());
    }
    out.insert(out.end(), kEmptyRleFrame.begin(), kEmptyRleFrame.end());
    return out;
  };
  ui::AviClip shallow = ui::parseAvi(clipFile(4, 3, nested(3)));
  EXPECT_EQ(shallow.frames.size(), 1u);
  EXPECT_EQ(errorNumber([&] { ui::parseAvi(clipFile(4, 3, nested(100000))); }), 321);

  // Tiny frames of the largest picture: the clip as a whole is too big.
  Bytes frames;
  for (int k = 0; k < 5; ++k) frames = join({frames, kEmptyRleFrame});
  EXPECT_EQ(errorNumber([&] { ui::parseAvi(clipFile(4096, 4096, frames)); }), 321);
  EXPECT_EQ(ui::parseAvi(clipFile(64, 64, frames)).frames.size(), 5u);
}

TEST(UiClips, AnimationPlaysWhileAutoPlayIsOn) {
  ui::Form form("Form1");
  ui::Animation exitClip(form, "AnimationExit");
  exitClip.move(0, 0, 540, 540);
  exitClip.open(resource("exit.avi"));
  EXPECT_FALSE(exitClip.playing());
  EXPECT_EQ(exitClip.frame(), 0);
  exitClip.setAutoPlay(true);
  rt::waitForEvents(0.35);
  EXPECT_GE(exitClip.frame(), 2);
  exitClip.setAutoPlay(false);
  const int reached = exitClip.frame();
  rt::waitForEvents(0.15);
  EXPECT_EQ(exitClip.frame(), reached);

  ui::Animation hourglass(form, "AnimationHourGlass");
  hourglass.setAutoPlay(true);  // set in the design: plays from the moment it is opened
  hourglass.open(resource("hourglass.avi"));
  EXPECT_TRUE(hourglass.playing());
  EXPECT_EQ(errorNumber([&] { hourglass.open(resource("nothing.avi")); }), 53);
  EXPECT_TRUE(hourglass.isOpen());  // a failed open keeps the clip

  // Unloading the form stops its clips; the frame reached stays.
  form.show();
  EXPECT_TRUE(hourglass.playing());
  form.unload();
  EXPECT_FALSE(hourglass.playing());
  const int shown = hourglass.frame();
  rt::waitForEvents(0.3);
  EXPECT_EQ(hourglass.frame(), shown);
}
