/*
 * Builds and fills a window's status bar. s_AddStatusPanels must run before s_Statusbar, because
 * s_Statusbar writes to panels 1 to 5 and expects the four added panels to exist.
 */
#include "ostrel/windows/status_bar.h"

#include "ostrel/link/link_settings.h"
#include "ostrel/state/text_tables.h"

namespace ostrel {

void s_AddStatusPanels(ui::StatusBar& bar) {
  for (int i = 1; i <= 4; ++i) {
    bar.addPanel();
    bar.panel(i).setAutoSize(ui::StatusBar::AutoSize::Spring);
  }
}

void s_Statusbar(const StatusBarControls& status, const std::string& state,
                 const std::string& speed, const std::string& model, const std::string& version) {
  ui::StatusBar& bar = status.bar;
  for (int n = 1; n <= 5; ++n) bar.panel(n).setToolTip(g_strLabels[n]);
  // Writes all five panels together, so moving from Connected to another handled state also clears
  // the port, speed, model and version left in panels 2 to 5.
  auto show = [&](const ui::Image& light, int row, const std::string& port,
                  const std::string& speedText, const std::string& modelText,
                  const std::string& versionText) {
    bar.panel(1).setPicture(light.picture());
    bar.panel(1).setText(g_strLabels[row]);
    bar.panel(2).setText(port);
    bar.panel(3).setText(speedText);
    bar.panel(4).setText(modelText);
    bar.panel(5).setText(versionText);
  };
  // The comparisons are exact, including case and spacing: for example, "connected" matches none
  // of them.
  if (state == "Try connection")
    show(status.red, 32, "", "", "", "");
  else if (state == "Wait")
    show(status.red, 30, "", "", "", "");
  else if (state == "Connected")
    show(status.green, 31, "COM " + std::to_string(g_lngCommPort), speed, model, version);
}

}  // namespace ostrel
