// Tests of windows: steps run from the event loop while a window's load or
// the program's driver runs its own loop.
#pragma once

#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "platform/runtime/runtime.h"

namespace qxtest {

// Steps run one after the other from the event loop, each as soon as its
// condition holds (a step without one runs at the next check).
class Script {
 public:
  Script() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (running_ || steps_.empty()) return;
      if (steps_.front().ready && !steps_.front().ready()) return;
      auto action = std::move(steps_.front().action);
      steps_.pop_front();
      ++done_;
      running_ = true;
      action();
      running_ = false;
    });
    timer_.start(10);
  }
  Script& then(std::function<void()> action) { return when({}, std::move(action)); }
  Script& when(std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back({std::move(ready), std::move(action)});
    return *this;
  }
  // Waits the given seconds before the next step.
  Script& pause(double seconds) {
    auto until = std::make_shared<double>(0);
    then([until, seconds] { *until = rt::now() + seconds; });
    return when([until] { return rt::now() >= *until; }, [] {});
  }
  bool finished() const { return steps_.empty(); }
  int done() const { return done_; }

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
  };
  std::deque<Step> steps_;
  QTimer timer_;
  bool running_ = false;
  int done_ = 0;
};

}  // namespace qxtest
