#include "ostrel/windows/converter_procedures.h"

#include <QEventLoop>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "ostrel/link/connection_search.h"
#include "ostrel/link/converter_queries.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

namespace ostrel {

void failWith(ui::Form& window, const std::string& place, const rt::Error& e) {
  dlg::msgBox(rt::errorBoxText(place, e, window.name()), dlg::Buttons::OK, dlg::Icon::Exclamation);
  window.unload();
  rt::endProgram();
}

void s_ReadConverterIdentity(SerialControl& control) {
  step([&] { g_strModel = rt::trim(f_Str_Model(control).substr(0, 6)); });
  step([&] { g_strVersion = f_Str_Version(control).substr(6, 10); });
  step([&] { g_sngVersion = f_Sng_Version(control); });
  step([&] { s_StoreHardwareSets(f_Int_HardwareSets(control)); });
}

void s_ReconnectSavedPort(SerialControl& control, bool& connected) {
  g_bolSearchPorts1 = g_bolSearchPorts2 = false;
  g_intFrameAddr1 = 0;
  g_intFrameAddr2 = 0xAA;
  g_lngProbeAttempts = 1;
  for (;;) {
    rt::doEvents();
    connected = f_Bol_OpenConnection(control);
    if (connected) return;
    rt::waitForEvents(kReconnectRest);
  }
}

void s_WaitUntilNormalState(ui::Form& window) {
  rt::doEvents();
  while (window.windowState() != ui::WindowState::Normal) {
    // Asleep in the event queue until the window's state changes (or a
    // second passes).
    rt::waitForEvents(1.0, [&window](QEventLoop& loop) {
      if (QWindow* w = window.widget()->windowHandle())
        QObject::connect(w, &QWindow::windowStateChanged, &loop, &QEventLoop::quit);
    });
  }
}

void s_SaveWindowSize(const ui::Form& window, const char* heightKey, const char* widthKey) {
  auto text = [](double twips) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<float>(twips));
    return std::string(buffer);
  };
  const std::string settings = f_Str_SettingsFilePath();
  s_ModifyDataOnFile("Update", settings, heightKey, text(window.height()));
  s_ModifyDataOnFile("Update", settings, widthKey, text(window.width()));
}

}  // namespace ostrel
