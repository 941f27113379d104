// The status bar of the converter windows: five panels along the bottom edge
// telling whether the program talks to a converter, on which port, at which
// speed, and which model and version answered. Both converter windows set
// theirs up and fill it with these procedures, each on its own controls.
#pragma once

#include <string>

#include "platform/ui/ui.h"

namespace ostrel {

// A window's status bar and the two hidden pictures its first panel shows.
struct StatusBarControls {
  ui::StatusBar& bar;
  const ui::Image& green;
  const ui::Image& red;
};

// The window's load, once, before the first s_Statusbar: the bar comes with
// one panel; four more are added, the first four panels stretch to share the
// width and the fifth keeps its own.
void s_AddStatusPanels(ui::StatusBar& bar);

// Rewrites the five tool tips from the text table (panel n, row n), then by
// the state word: "Try connection" and "Wait" show the red light with row 32
// or 30 and empty panels 2 to 5; "Connected" shows the green light, row 31,
// "COM " and g_lngCommPort, then speed, model and version as given. Any other
// word changes only the tips.
void s_Statusbar(const StatusBarControls& status, const std::string& state,
                 const std::string& speed, const std::string& model, const std::string& version);

}  // namespace ostrel
