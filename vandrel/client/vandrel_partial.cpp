// Stands in for a library that has its counted strings but lacks all the
// conversions except StrToShort.
#include "vandrel/vandrel.h"

extern "C" int16_t StrToShort(const unsigned char*) {
  return 7;
}
