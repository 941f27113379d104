// The proportional layouts of the converter windows: each size mode has a
// reference design at a reference outer size, and every resize places the
// controls at the design's geometry scaled by the window's current outer size
// against that reference (horizontal quantities by the widths, vertical ones
// by the heights, in floating point, unrounded). The same scale gives the
// pixel size of the converter's display image: 256 x 128 at the reference
// size, twice the converter's 128 x 64.
#pragma once

#include <cstdint>

#include "platform/ui/ui.h"

namespace ostrel {

// A control's geometry in a reference design, in twips.
struct DesignBox {
  double left, top, width, height;
};

class LayoutScale {
 public:
  // The window's outer width and height against the mode's reference size.
  LayoutScale(double width, double height, double referenceWidth, double referenceHeight)
      : sx_(width / referenceWidth), sy_(height / referenceHeight) {}

  double x(double design) const { return sx_ * design; }
  double y(double design) const { return sy_ * design; }

  // The display image's size in pixels, rounded to the nearest integer
  // (halves to even). A size that does not fit the windows' 16-bit members
  // (or is no number) raises 6 "Overflow": the layouts then fall back to the
  // normal mode instead of drawing at a wrapped size.
  int16_t imageWidth() const { return pixels(x(256)); }
  int16_t imageHeight() const { return pixels(y(128)); }

  // Gives the control the scaled design geometry.
  void place(ui::Control& control, const DesignBox& box) const;
  // Moves the control to the scaled design position; its size stays its own.
  void moveTo(ui::Control& control, double left, double top) const;

 private:
  static int16_t pixels(double value);
  double sx_, sy_;
};

// The logo sits on the display picture: its left edge on the picture's, its
// bottom edge 50 twips above the picture's top.
void s_PlaceLogoOver(ui::Image& logo, const ui::Control& screen);

}  // namespace ostrel
