// What the window tests share: actions run from the event loop while a
// window's load runs its loop, keys and mouse events as the user makes them,
// and screenshots into the build's screenshot folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/testing/event_script.h"
#include "platform/ui/ui.h"

namespace ostrel {

// Runs `action` once from the event loop, as soon as `ready` holds.
class When {
 public:
  When(std::function<bool()> ready, std::function<void()> action)
      : ready_(std::move(ready)), action_(std::move(action)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (done_ || !ready_()) return;
      done_ = true;
      timer_.stop();
      action_();
    });
    timer_.start(20);
  }
  bool done() const { return done_; }

 private:
  std::function<bool()> ready_;
  std::function<void()> action_;
  QTimer timer_;
  bool done_ = false;
};

using qxtest::Script;

// Copies the checked-in resources (settings file, pictures, clips) into a
// program folder, as the build puts them beside the program.
inline void copyResourcesTo(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(QX_RESOURCES_DIR))
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
}

// The exit code of a stand-in window's load.
constexpr int kHandedOver = 42;

// Stands in for the window that a window of kind Previous (a window with
// current() and its port MSComm1) hands over to: notes how it handed over,
// unloads it (hidden, so the program goes on) and ends the program.
template <class Previous>
struct StandIn : ui::Form {
  explicit StandIn(std::string name) : ui::Form(std::move(name)) {
    onLoad = [this] {
      ++loads;
      Previous* previous = Previous::current();
      ASSERT_NE(previous, nullptr);
      previousHidden = previous->loaded() && !previous->visible();
      portClosed = !previous->MSComm1.portOpen();
      previous->unload();
      previousUnloaded = !previous->loaded();
      rt::endProgram(kHandedOver);
    };
  }
  int loads = 0;
  bool previousHidden = false, portClosed = false, previousUnloaded = false;
};

inline void typeKey(ui::Form& form, int key, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* w = form.widget()->focusWidget() ? form.widget()->focusWidget() : form.widget();
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(w, &press);
}

inline void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF at(5, 5);
  QMouseEvent e(type, at, w->mapToGlobal(at), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

inline void screenshot(const ui::Form& form, const std::string& name) {
  std::filesystem::create_directories(QX_SCREENSHOT_DIR);
  EXPECT_TRUE(ui::saveFormPng(form, std::string(QX_SCREENSHOT_DIR) + "/" + name));
}

}  // namespace ostrel
