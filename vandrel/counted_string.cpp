// The counted strings that carry bytes in and out of the library: the count
// in front of the data and two zero bytes after it, in one block.
#include <cstdlib>
#include <cstring>

#include "vandrel/vandrel.h"

extern "C" {

unsigned char* VandrelAlloc(const unsigned char* bytes, size_t length) {
  if (length > UINT32_MAX || length > SIZE_MAX - VANDREL_COUNT_SIZE - 2) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(VANDREL_COUNT_SIZE + length + 2));
  if (!block) return nullptr;
  const uint32_t count = static_cast<uint32_t>(length);
  std::memcpy(block, &count, sizeof count);
  unsigned char* str = block + VANDREL_COUNT_SIZE;
  if (bytes) {
    std::memcpy(str, bytes, length);
  } else {
    std::memset(str, 0, length);
  }
  str[length] = 0;
  str[length + 1] = 0;
  return str;
}

void VandrelFree(unsigned char* str) {
  if (str) std::free(str - VANDREL_COUNT_SIZE);
}

}  // extern "C"
