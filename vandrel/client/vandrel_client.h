// The programs' binding to libvandrel.so. Each function is looked up by name
// at its first call and the address kept for later calls; the library is not
// linked at build time. A missing library raises rt::Error 53
// "File not found: vandrel" and a missing function rt::Error 453
// "Can't find DLL entry point <Name> in vandrel", at the call, so the caller's
// own error path handles it. Nothing is remembered of a failed lookup: the
// next call tries again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/runtime.h"

namespace vandrel {

// Error numbers of a failed binding, as the programs' runtime numbered them.
constexpr int32_t kFileNotFound = 53;
constexpr int32_t kEntryPointNotFound = 453;

// Readers: the first 2, 4, 4 or 8 bytes, least significant first; missing
// bytes read as zero, further bytes are ignored. The bytes reach the library
// as a counted string made and released by its VandrelAlloc and VandrelFree,
// which are bound (and can be missing) like the reader itself.
int16_t StrToShort(const rt::Bytes& bytes);
int32_t StrToLong(const rt::Bytes& bytes);
float StrToFloat(const rt::Bytes& bytes);
double StrToDouble(const rt::Bytes& bytes);

// Writers: the 2, 4, 4 or 8 bytes of the value, least significant first
// (empty if the library ran out of memory).
rt::Bytes ShortToStr(int16_t value);
rt::Bytes LongToStr(int32_t value);
rt::Bytes FloatToStr(float value);
rt::Bytes DoubleToStr(double value);

// Where the library is loaded from: by default the program folder's
// libvandrel.so, else "libvandrel.so" through the system's search. Tests pass
// another path (a name or a full path, used alone); an empty path restores
// the default. Either way the loaded library and every bound function are
// forgotten, so the next call binds afresh. Not to be called while another
// thread is inside one of the functions above.
void setLibraryPath(std::string path);

}  // namespace vandrel
