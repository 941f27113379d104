// Helpers shared by the window layer's tests.
#pragma once

#include <functional>

#include "platform/runtime/runtime.h"

namespace uitest {

// The number of the rt::Error that `f` raises, 0 when it raises none.
inline int errorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number;
  }
  return 0;
}

}  // namespace uitest
