// Internals of the window layer shared by its sources; not for the programs.
#pragma once

#include <QCursor>
#include <QEventLoop>
#include <QMainWindow>
#include <exception>
#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/ui/units.h"

namespace ui {
class Form;
}

namespace ui::detail {

// Calls a handler on behalf of the toolkit. Nothing may unwind through Qt, so
// whatever it throws is parked (rt::parkHandlerException), which also ends the
// layer's local loops; the program's code gets it back at its next doEvents
// or wait, and the driver at the latest. While an exception is parked no
// further handler runs: the program is unwinding to the code that yields.
template <class F, class... A>
void fire(const F& handler, A&&... args) {
  if (!handler || rt::hasParkedException()) return;
  try {
    handler(std::forward<A>(args)...);
  } catch (...) {
    rt::parkHandlerException(std::current_exception());
  }
}

// A local event loop (a modal form's, the driver's wait); runs until quit()
// or a park.
class LocalLoop {
 public:
  void exec() { rt::execLocalLoop(loop_); }
  void quit() { loop_.quit(); }

 private:
  QEventLoop loop_;
};

// The top-level window of a form.
class FormWindow : public QMainWindow {
 public:
  explicit FormWindow(Form& form) : form_(form) {}
  Form& form() const { return form_; }

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  Form& form_;
};

// The form whose window holds `w`, or nullptr.
Form* formOf(const QWidget* w);

// Shift state (1 Shift, 2 Ctrl, 4 Alt) and mouse buttons (1, 2, 4) of an event.
int shiftState(Qt::KeyboardModifiers m);
int mouseButtons(Qt::MouseButtons b);

// Key code of a key event (the original toolkit's numbers), 0 when it has none.
int keyCode(int qtKey, Qt::KeyboardModifiers m);
// Character code of the key-press event that follows a key down, or -1.
int keyAscii(int qtKey, const QString& text);

// The cursor of a pointer style; `custom` is the picture of Pointer::Custom.
QCursor cursorFor(Pointer p, const QCursor* custom);
void applyPointer(QWidget* w, Pointer p, const QCursor* custom);

// Raises error 380 "Invalid property value".
[[noreturn]] void invalidValue();
// A position or size in twips as whole pixels; sizes must not be negative.
int checkedPixels(double twips, bool isSize);

}  // namespace ui::detail
