#include "vandrel/client/vandrel_client.h"

#include <dlfcn.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "vandrel/vandrel.h"

namespace vandrel {
namespace {

enum Function {
  kStrToShort,
  kStrToLong,
  kStrToFloat,
  kStrToDouble,
  kShortToStr,
  kLongToStr,
  kFloatToStr,
  kDoubleToStr,
  kAlloc,
  kFree,
  kFunctionCount
};
constexpr const char* kNames[kFunctionCount] = {
    "StrToShort", "StrToLong",  "StrToFloat",  "StrToDouble",  "ShortToStr",
    "LongToStr",  "FloatToStr", "DoubleToStr", "VandrelAlloc", "VandrelFree"};

struct Binding {
  std::mutex mutex;  // guards path, handle and the binding of a slot
  std::string path;
  void* handle = nullptr;
  std::atomic<void*> slots[kFunctionCount] = {};
};

Binding& binding() {
  static Binding b;
  return b;
}

void* openLibrary(const std::string& path) {
  constexpr int kMode = RTLD_NOW | RTLD_LOCAL;
  if (!path.empty()) return ::dlopen(path.c_str(), kMode);
  // Beside the program first (its folder may be set elsewhere, as tests do).
  for (const std::string& folder : {rt::programFolder(), rt::executableFolder()}) {
    if (void* h = ::dlopen(rt::joinPath(folder, "libvandrel.so").c_str(), kMode)) return h;
  }
  return ::dlopen("libvandrel.so", kMode);
}

void* resolve(Function fn) {
  Binding& b = binding();
  if (void* p = b.slots[fn].load(std::memory_order_acquire)) return p;
  std::lock_guard lock(b.mutex);
  if (void* p = b.slots[fn].load(std::memory_order_acquire)) return p;
  if (!b.handle) b.handle = openLibrary(b.path);
  if (!b.handle) rt::raise(kFileNotFound, "File not found: vandrel");
  void* p = ::dlsym(b.handle, kNames[fn]);
  if (!p) {
    rt::raise(kEntryPointNotFound,
              std::string("Can't find DLL entry point ") + kNames[fn] + " in vandrel");
  }
  b.slots[fn].store(p, std::memory_order_release);
  return p;
}

template <typename F>
F bound(Function fn) {
  return reinterpret_cast<F>(resolve(fn));
}

// A counted string of the library's, released by the library when it goes.
using Counted = std::unique_ptr<unsigned char, decltype(&::VandrelFree)>;

// Hands the bytes to a reader as a counted string that the library makes and
// releases. Everything is bound before the string is made, so a missing
// function raises with nothing left to release. A string the library could
// not make is the empty string, which reads 0.
template <typename F>
auto read(Function fn, const rt::Bytes& bytes) {
  auto reader = bound<F>(fn);
  auto alloc = bound<decltype(&::VandrelAlloc)>(kAlloc);
  auto release = bound<decltype(&::VandrelFree)>(kFree);
  Counted str(alloc(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), release);
  return reader(str.get());
}

// Copies a string returned by a writer and releases it, the release bound
// before the writer runs so that a result is never left unreleased.
template <typename F, typename V>
rt::Bytes write(Function fn, V value) {
  auto release = bound<decltype(&::VandrelFree)>(kFree);
  auto writer = bound<F>(fn);
  Counted str(writer(value), release);
  if (!str) return {};
  return rt::Bytes(reinterpret_cast<const char*>(str.get()), ::VandrelLength(str.get()));
}

}  // namespace

int16_t StrToShort(const rt::Bytes& bytes) {
  return read<decltype(&::StrToShort)>(kStrToShort, bytes);
}
int32_t StrToLong(const rt::Bytes& bytes) {
  return read<decltype(&::StrToLong)>(kStrToLong, bytes);
}
float StrToFloat(const rt::Bytes& bytes) {
  return read<decltype(&::StrToFloat)>(kStrToFloat, bytes);
}
double StrToDouble(const rt::Bytes& bytes) {
  return read<decltype(&::StrToDouble)>(kStrToDouble, bytes);
}

rt::Bytes ShortToStr(int16_t value) {
  return write<decltype(&::ShortToStr)>(kShortToStr, value);
}
rt::Bytes LongToStr(int32_t value) {
  return write<decltype(&::LongToStr)>(kLongToStr, value);
}
rt::Bytes FloatToStr(float value) {
  return write<decltype(&::FloatToStr)>(kFloatToStr, value);
}
rt::Bytes DoubleToStr(double value) {
  return write<decltype(&::DoubleToStr)>(kDoubleToStr, value);
}

void setLibraryPath(std::string path) {
  Binding& b = binding();
  std::lock_guard lock(b.mutex);
  for (auto& slot : b.slots) slot.store(nullptr, std::memory_order_release);
  if (b.handle) ::dlclose(b.handle);
  b.handle = nullptr;
  b.path = std::move(path);
}

}  // namespace vandrel
