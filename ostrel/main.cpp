// ostrel: the converter interface program. It starts from the start-up
// window, which finds the converter and hands over to the converter window
// of its display kind: the graphic-display window or the alphanumeric-display
// window, which hand the program over to each other when a reconnection finds
// a converter of the other kind. The program ends when the user closes the
// window on screen.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <exception>

#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/startup_window.h"
#include "platform/dialog/qt/qt_dialogs.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"

namespace {

// The two converter windows, each knowing the other to hand over to.
struct ConverterWindowPair {
  ostrel::Form2 graphic{&alphanumeric};
  ostrel::Form3 alphanumeric{&graphic};
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the user's locale for the C library too; numbers written into
  // files and frames keep the point whatever the locale writes.
  std::setlocale(LC_NUMERIC, "C");
  rt::setProgramTitle("Ostrel");
  dlg::QtDialogs dialogs;
  dlg::setDialogs(&dialogs);

  int code = 1;
  try {
    ConverterWindowPair windows;
    ostrel::Form1 form1({&windows.graphic, &windows.alphanumeric});
    code = ui::run(form1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrel: %s\n", e.what());
  }
  dlg::setDialogs(nullptr);
  return code;
}
