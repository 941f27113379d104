// ostrel: the converter interface program. It starts from the start-up
// window, which finds the converter and hands over to the converter window
// of its display kind; the program ends when the user closes the window on
// screen. The graphic-display window mirrors the converter's display; the
// alphanumeric-display kind has a stand-in window for now.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>

#include "ostrel/link/frame_exchange.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/startup_window.h"
#include "platform/dialog/qt/qt_dialogs.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"

namespace {

// Stands where the alphanumeric-display window goes until the program has
// one: takes over from the start-up window or the graphic-display window as a
// converter window does and names the converter found and the window that
// shows it.
class PendingWindow : public ui::Form {
 public:
  PendingWindow(std::string name, std::string kind)
      : ui::Form(std::move(name)), lblWindow(*this, "lblWindow") {
    setWidth(6600);
    setHeight(2100);
    lblWindow.move(300, 300, 5850, 900);
    lblWindow.setWordWrap(true);
    onLoad = [this, kind] {
      using namespace ostrel;
      setCaption("Ostrel Interface - " + g_strProgramVersion);
      const std::string text =
          "Converter " + g_strModel + " found on COM" + std::to_string(g_lngCommPort) + " at " +
          std::to_string(g_lngBaudRate) + " bit/s. The " + kind + " window opens here.";
      lblWindow.setCaption(text);
      std::printf("ostrel: %s\n", text.c_str());  // for the demo's check without a display
      std::fflush(stdout);
      setKeyPreview(true);
      show();
      // Hidden, so their unload does not end the program.
      if (Form1* startup = Form1::current()) startup->unload();
      if (Form2* graphic = Form2::current()) graphic->unload();
    };
    onUnload = [this] {
      if (visible()) rt::endProgram();
    };
    onKeyPress = [this](int keyAscii) {
      if (keyAscii == 27) unload();
    };
  }

 private:
  ui::Label lblWindow;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  rt::setProgramTitle("Ostrel");
  dlg::QtDialogs dialogs;
  dlg::setDialogs(&dialogs);

  PendingWindow alphanumeric("Form3", "alphanumeric-display");
  ostrel::Form2 graphic(&alphanumeric);

  int code = 1;
  try {
    ostrel::Form1 form1({&graphic, &alphanumeric});
    code = ui::run(form1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrel: %s\n", e.what());
  }
  dlg::setDialogs(nullptr);
  return code;
}
