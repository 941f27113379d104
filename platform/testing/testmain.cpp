// Test entry point: a headless application object, so that waits can block in
// the event queue and widgets can be built, then GoogleTest.
//
// The tests of one executable share that application, so whatever a test
// leaves queued runs in a later one, where the locals it refers to are gone.
// After each test the leftovers are cancelled: a call queued without a
// context object fails the test (give it a context that ends with the test);
// single-shot timers still pending are only cancelled, since one whose
// context ended with the test is harmless and cannot be told apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <cstdlib>

#include "platform/runtime/runtime.h"

namespace {

// Counts and swallows the events it sees of one type.
class Swallow : public QObject {
 public:
  explicit Swallow(QEvent::Type type) : type_(type) {}
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != type_) return false;
    ++count;
    return true;
  }

 private:
  QEvent::Type type_;
};

class Leftovers : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    // QTimer::singleShot(0, f) without a context, and invokeMethod on no
    // object, queue their call to the thread's own object.
    QThread* thread = QThread::currentThread();
    Swallow calls(QEvent::MetaCall);
    thread->installEventFilter(&calls);
    QCoreApplication::sendPostedEvents(thread, QEvent::MetaCall);
    thread->removeEventFilter(&calls);
    if (calls.count)
      ADD_FAILURE() << calls.count
                    << " call(s) left queued without a context object; they were cancelled";

    // Single-shot timers with a delay are objects of the event dispatcher.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
      const QObjectList children = d->children();  // a copy: deleting changes the list
      for (QObject* timer : children) {
        if (qstrcmp(timer->metaObject()->className(), "QSingleShotTimer") == 0) delete timer;
      }
    }

    if (rt::hasParkedException()) {
      ADD_FAILURE() << "an exception parked by a handler was left for the next test";
      try {
        rt::rethrowParked();
      } catch (...) {
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  // Test-end events reach the listeners last appended first: the failures
  // show ahead of the printer's verdict on the test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new Leftovers);
  return RUN_ALL_TESTS();
}
