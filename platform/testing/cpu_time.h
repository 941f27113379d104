// The CPU clock of the tests that check a wait sleeps rather than spins, and
// of the benchmarks.
#pragma once

#include <time.h>

namespace qxtest {

// CPU seconds the calling thread has used: the measured code's, not those of
// a simulator thread beside it.
inline double threadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace qxtest
