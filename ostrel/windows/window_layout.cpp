/*
 * Maps design-time boxes onto a window's current size and switches the window between a normal
 * size and a screen-only size. LayoutScale::pixels rounds each value into int16_t and throws when
 * it cannot. layOut catches that throw and falls back to the normal size. show lays the window out
 * at once and stores the chosen mode in the settings file.
 */
#include "ostrel/windows/window_layout.h"

#include <cmath>
#include <limits>

#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "platform/runtime/runtime.h"

namespace ostrel {

int16_t LayoutScale::pixels(double value) {
  const double rounded = std::nearbyint(value);  // the default mode rounds halves to even
  // The negated test also throws for NaN. For example, 40000.4 rounds to 40000, which is above
  // 32767, so it throws.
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

void SizeModes::show(bool screenOnly) {
  if (window_.windowState() == ui::WindowState::Maximized)
    window_.setWindowState(ui::WindowState::Normal);
  screenOnly_ = screenOnly;
  const Size& size = screenOnly ? screenOnlySize_ : normal_;
  window_.setHeight(size.height);
  window_.setWidth(size.width);
  followMode();  // already at that size: no resize came
  s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), modeKey_, screenOnly ? "True" : "False");
}

void SizeModes::layOut(bool screenOnly, double width, double height,
                       const std::function<void(const LayoutScale&)>& place) {
  const Size& reference = screenOnly ? screenOnlySize_ : normal_;
  try {
    place(LayoutScale(width, height, reference.width, reference.height));
    laidOutScreenOnly_ = screenOnly;
  } catch (const rt::Error&) {
    screenOnly_ = false;
    // fallingBack_ stops the resize that this fallback triggers from falling back again, and a
    // maximized or minimized window keeps its size.
    if (fallingBack_ || window_.windowState() != ui::WindowState::Normal) return;
    fallingBack_ = true;
    const double widthBefore = window_.width(), heightBefore = window_.height();
    window_.setHeight(normal_.height);
    window_.setWidth(normal_.width);
    // When the size is unchanged no resize event comes, so resize_ is called directly to lay the
    // window out again.
    if (window_.width() == widthBefore && window_.height() == heightBefore) resize_();
    fallingBack_ = false;
  }
}

void s_PlaceLogoOver(ui::Image& logo, const ui::Control& screen) {
  logo.setLeft(screen.left());
  // Puts the logo's bottom edge 50 units above the screen's top edge.
  logo.setTop(screen.top() - logo.height() - 50);
}

}  // namespace ostrel
