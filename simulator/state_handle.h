// A test's handle on state that simulator handlers share (the module, the VRT
// side): reads and changes hold the simulator's lock, under which handlers run.
#pragma once

#include <functional>
#include <memory>

#include "simulator/simulator.h"

namespace sim {

template <class T>
class StateHandle {
 public:
  StateHandle(Simulator& sim, std::shared_ptr<T> data) : sim_(sim), data_(std::move(data)) {}
  void change(const std::function<void(T&)>& f) {
    sim_.update([&](Scenario&) { f(*data_); });
  }
  // A simulator hook (a fault's `then`) that changes the state: hooks run
  // under the lock already.
  std::function<void(Scenario&)> hook(std::function<void(T&)> f) {
    return [data = data_, f = std::move(f)](Scenario&) { f(*data); };
  }
  T snapshot() {
    T copy;
    sim_.update([&](Scenario&) { copy = *data_; });
    return copy;
  }

 private:
  Simulator& sim_;
  std::shared_ptr<T> data_;
};

}  // namespace sim
