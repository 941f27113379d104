/*
 * Loads picture files, looks up image-list pictures by 1-based index or by key, and stretches
 * one-bit bitmaps into colour images. Every failure goes through fail(), which raises an rt::Error
 * carrying the program's title, the error number and its description.
 */
#include "platform/ui/picture.h"

#include <QFileInfo>

#include "platform/runtime/runtime.h"

namespace ui {

namespace {
// Marked noreturn so that picture(key) may end on this call without a return statement after its
// loop.
[[noreturn]] void fail(int number, const char* description) {
  throw rt::Error(number, rt::programTitle(), description);
}
}  // namespace

Picture Picture::load(const std::string& path) {
  QString file = QString::fromStdString(path);
  // Checking for a file first keeps the two failures apart: a missing path raises 53, while an
  // existing file that QImage cannot decode raises 481.
  if (!QFileInfo(file).isFile()) fail(53, "File not found");
  QImage image(file);
  if (image.isNull()) fail(481, "Invalid picture");
  return Picture(std::move(image));
}

void ImageList::add(Picture picture, std::string key) {
  items_.push_back({std::move(picture), std::move(key)});
}

const Picture& ImageList::picture(int index) const {
  if (index < 1 || index > count()) fail(35600, "Index out of bounds");
  return items_[static_cast<size_t>(index - 1)].picture;
}

const Picture& ImageList::picture(const std::string& key) const {
  // An empty key never matches, so pictures added without a key can be reached only by index, and
  // a lookup with an empty key raises 35601.
  for (const Item& item : items_)
    if (!key.empty() && item.key == key) return item.picture;
  fail(35601, "Element not found");
}

QImage stretchMonochrome(const MonochromeBits& bits, int destWidth, int destHeight,
                         Colour setColour, Colour clearColour) {
  // Rows are padded to whole bytes: a width of 128 gives 16 bytes per row, a width of 10 gives 2.
  const int stride = (bits.width + 7) / 8;
  if (bits.width <= 0 || bits.height <= 0 || destWidth <= 0 || destHeight <= 0 ||
      bits.bytes.size() < static_cast<size_t>(stride) * static_cast<size_t>(bits.height))
    fail(5, "Invalid procedure call or argument");
  const QRgb set = toQColor(setColour).rgb();
  const QRgb clear = toQColor(clearColour).rgb();
  QImage out(destWidth, destHeight, QImage::Format_RGB32);
  // Source columns are the same for every row, so they are worked out once. The product is taken
  // in long long so that x * width cannot overflow; for example, x = 161 at 128 to 256 gives 161 *
  // 128 / 256 = 80.
  std::vector<int> column(static_cast<size_t>(destWidth));
  for (int x = 0; x < destWidth; ++x)
    column[static_cast<size_t>(x)] =
        static_cast<int>(static_cast<long long>(x) * bits.width / destWidth);
  for (int y = 0; y < destHeight; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * bits.height / destHeight);
    const std::uint8_t* row = bits.bytes.data() + static_cast<size_t>(sy) * stride;
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < destWidth; ++x) {
      const int sx = column[static_cast<size_t>(x)];
      // The byte is sx >> 3 and the mask picks the bit from the most significant end: sx = 82
      // reads byte 10 with mask 0x20.
      const bool ink = row[sx >> 3] & (0x80 >> (sx & 7));
      line[x] = ink ? set : clear;
    }
  }
  return out;
}

}  // namespace ui
