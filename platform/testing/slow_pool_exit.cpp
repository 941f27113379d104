// Loaded first into a test program, this library makes the exit of Qt's
// pool threads as late as it can be: each pool thread waits a while after its
// work returned and before its thread data is freed, and the deletion of Qt's
// thread-data key at the program's exit waits until those threads have ended.
// A program that does not retire the pools before exit then loses the thread
// data of each, which the leak checker reports.
#include <dlfcn.h>
#include <pthread.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/testing/pool_threads.h"

namespace {

using namespace std::chrono_literals;

struct Start {
  void* (*routine)(void*);
  void* argument;
};

void* lateEnd(void* start) {
  const Start s = *static_cast<Start*>(start);
  delete static_cast<Start*>(start);
  void* result = s.routine(s.argument);
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  if (std::string(name) == qxtest::kPoolThreadName) std::this_thread::sleep_for(300ms);
  return result;
}

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto create = next<Create>("pthread_create");
  return create(thread, attributes, lateEnd, new Start{routine, argument});
}

extern "C" int pthread_key_delete(pthread_key_t key) {
  using Delete = int (*)(pthread_key_t);
  static const auto remove = next<Delete>("pthread_key_delete");
  Dl_info caller{};
  dladdr(__builtin_return_address(0), &caller);
  const int result = remove(key);
  if (caller.dli_fname && std::string(caller.dli_fname).find("libQt6Core") != std::string::npos) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (qxtest::poolThreadAlive() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
  }
  return result;
}
