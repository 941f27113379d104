// Stands in for a library that lacks all but one of the functions.
#include "vandrel/vandrel.h"

extern "C" int16_t StrToShort(const unsigned char*, size_t) {
  return 7;
}
