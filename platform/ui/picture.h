// Pictures, image lists and the monochrome stretch blit of the display
// renderers.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/units.h"

namespace ui {

// A picture as the controls show it; empty when none is set.
class Picture {
 public:
  Picture() = default;
  explicit Picture(QImage image) : image_(std::move(image)) {}
  // Loads a picture file (PNG, BMP, ICO, GIF, JPEG). Raises error 53 "File not
  // found" or 481 "Invalid picture".
  static Picture load(const std::string& path);

  bool empty() const { return image_.isNull(); }
  int widthPixels() const { return image_.width(); }
  int heightPixels() const { return image_.height(); }
  double width() const { return twips(image_.width()); }
  double height() const { return twips(image_.height()); }
  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

// A store of pictures numbered from 1, each optionally named by a key.
class ImageList {
 public:
  void add(Picture picture, std::string key = {});
  int count() const { return static_cast<int>(items_.size()); }
  // Raises error 35600 "Index out of bounds" outside 1 to count().
  const Picture& picture(int index) const;
  // Raises error 35601 "Element not found" for an unknown key.
  const Picture& picture(const std::string& key) const;
  void clear() { items_.clear(); }

 private:
  struct Item {
    Picture picture;
    std::string key;
  };
  std::vector<Item> items_;
};

// A one-bit picture of width x height pixels, (width + 7) / 8 bytes per row,
// top row first, leftmost pixel in the most significant bit.
struct MonochromeBits {
  std::span<const std::uint8_t> bytes;
  int width = 128;
  int height = 64;
};

// Stretches a one-bit picture to destWidth x destHeight pixels, each target
// pixel taking the source pixel under its position (nearest neighbour, as a
// stretching copy does when it enlarges). Set bits become `setColour`, clear
// bits `clearColour`. Raises error 5 when the bytes are fewer than the
// picture needs or a size is not positive.
QImage stretchMonochrome(const MonochromeBits& bits, int destWidth, int destHeight,
                         Colour setColour, Colour clearColour);

}  // namespace ui
