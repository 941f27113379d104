// What the benchmarks share.
#pragma once

#include <sys/resource.h>

// CPU seconds of the calling thread: the program's, not the simulator's.
inline double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_THREAD, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
         u.ru_stime.tv_usec / 1e6;
}
