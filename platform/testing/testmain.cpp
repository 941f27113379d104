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
#include <QThreadPool>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/runtime/runtime.h"
#include "platform/testing/pool_threads.h"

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

// Painting spreads its work over the threads of Qt's pools, each with
// thread data of its own. The application waits for them as it goes, but a
// pool thread may still be on its way out, between telling that it finished
// and freeing its thread data, when exit() removes the key that frees it:
// the block is then lost and the leak checker fails a run whose tests all
// passed. So the pools are retired while the application still exists, and the
// run waits (a few seconds at most) until its threads are gone.
void retireThreadPool() {
  using namespace std::chrono_literals;
  // Qt's global pool, and the pools the application owns (the one that
  // painting uses among them).
  QThreadPool::globalInstance()->waitForDone(5000);
  for (QThreadPool* pool : qApp->findChildren<QThreadPool*>()) pool->waitForDone(5000);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (qxtest::poolThreadAlive() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  // Test-end events reach the listeners last appended first: the failures
  // show ahead of the printer's verdict on the test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new Leftovers);
  const int result = RUN_ALL_TESTS();
  retireThreadPool();
  return result;
}
