// The CPU clock of the tests that check a wait sleeps rather than spins, and
// of the benchmarks; and the count of the times a thread blocked.
#pragma once

#include <sys/resource.h>
#include <time.h>

namespace qxtest {

// CPU seconds the calling thread has used: the measured code's, not those of
// a simulator thread beside it.
inline double threadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// How often the calling thread has blocked (gave up the processor to wait)
// so far: a wait that wakes for every byte blocks once a byte.
inline long threadBlocks() {
  rusage u{};
  ::getrusage(RUSAGE_THREAD, &u);
  return u.ru_nvcsw;
}

}  // namespace qxtest
