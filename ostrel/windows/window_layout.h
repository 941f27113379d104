// The proportional layouts of the converter windows: each size mode has a
// reference design at a reference outer size, and every resize places the
// controls at the design's geometry scaled by the window's current outer size
// against that reference (horizontal quantities by the widths, vertical ones
// by the heights, in floating point, unrounded). The same scale gives the
// pixel size of the converter's display image: 256 x 128 at the reference
// size, twice the converter's 128 x 64.
#pragma once

#include <cstdint>
#include <functional>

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

// The two size modes of a converter window, normal and the display alone,
// each with its reference outer size. The window keeps its mode in its own
// member (`screenOnly`) and lays itself out in its resize handler through
// layOut; a size set to the one the window has raises no resize, so the
// switches and the window's start call `resize` themselves when the mode
// the controls were laid out for is not the mode wanted.
class SizeModes {
 public:
  struct Size {
    double width, height;
  };
  SizeModes(ui::Form& window, bool& screenOnly, Size normal, Size screenOnlySize,
            const char* modeKey, std::function<void()> resize)
      : window_(window),
        screenOnly_(screenOnly),
        normal_(normal),
        screenOnlySize_(screenOnlySize),
        modeKey_(modeKey),
        resize_(std::move(resize)) {}

  // The menu's switches: a maximized window back to its normal state, the
  // mode, its reference size (laid out by the resize that raises), the mode
  // stored under the window's key. The size before is not kept.
  void show(bool screenOnly);

  // Lays the window out for a mode at an outer size: `place` sets the
  // controls and the display image's size by the scale against the mode's
  // reference size. When a step fails (rt::Error, such as an image size out
  // of range) the window falls back to the normal mode at its reference
  // size; the stored mode is not rewritten.
  void layOut(bool screenOnly, double width, double height,
              const std::function<void(const LayoutScale&)>& place);

  // The mode the controls were last laid out for.
  bool laidOutScreenOnly() const { return laidOutScreenOnly_; }
  // Lays out again when the mode the window holds is not the one laid out.
  void followMode() {
    if (laidOutScreenOnly_ != screenOnly_) resize_();
  }

 private:
  ui::Form& window_;
  bool& screenOnly_;
  Size normal_, screenOnlySize_;
  const char* modeKey_;
  std::function<void()> resize_;
  bool laidOutScreenOnly_ = false;
  bool fallingBack_ = false;
};

// The logo sits on the display picture: its left edge on the picture's, its
// bottom edge 50 twips above the picture's top.
void s_PlaceLogoOver(ui::Image& logo, const ui::Control& screen);

}  // namespace ostrel
