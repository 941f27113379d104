// teska: the converter configuration program. Its one window finds the
// converter, loads the MDD file of its model and firmware and its working
// memory, and shows the menu as trees the user edits; the program ends when
// the window is closed or a failure ends it.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <exception>

#include "platform/dialog/qt/qt_dialogs.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"
#include "teska/state/error_report.h"
#include "teska/window/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the user's locale for the C library too; numbers written into
  // files and frames keep the point whatever the locale writes.
  std::setlocale(LC_NUMERIC, "C");
  rt::setProgramTitle(teska::kProgramTitle);
  dlg::QtDialogs dialogs;
  dlg::setDialogs(&dialogs);

  int code = 1;
  try {
    teska::Form1 form1;
    code = ui::run(form1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "teska: %s\n", e.what());
  }
  dlg::setDialogs(nullptr);
  return code;
}
