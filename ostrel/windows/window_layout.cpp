#include "ostrel/windows/window_layout.h"

#include <cmath>
#include <limits>

#include "platform/runtime/runtime.h"

namespace ostrel {

int16_t LayoutScale::pixels(double value) {
  const double rounded = std::nearbyint(value);  // the default mode rounds halves to even
  if (!(rounded >= std::numeric_limits<int16_t>::min() &&
        rounded <= std::numeric_limits<int16_t>::max()))
    throw rt::Error(6, rt::programTitle(), "Overflow");
  return static_cast<int16_t>(rounded);
}

void LayoutScale::place(ui::Control& control, const DesignBox& box) const {
  control.move(x(box.left), y(box.top), x(box.width), y(box.height));
}

void LayoutScale::moveTo(ui::Control& control, double left, double top) const {
  control.setLeft(x(left));
  control.setTop(y(top));
}

void s_PlaceLogoOver(ui::Image& logo, const ui::Control& screen) {
  logo.setLeft(screen.left());
  logo.setTop(screen.top() - logo.height() - 50);
}

}  // namespace ostrel
