/* Vandrel: conversions between numbers and the raw little-endian bytes that
 * carry them.
 *
 * Reading: each reader takes a byte string as its first byte and its length,
 * and reads the first 2, 4, 4 or 8 bytes, least significant first. It never
 * reads past `length`: missing bytes read as zero, so two bytes given to
 * StrToLong read as an unsigned 16-bit value. Bytes beyond those read are
 * ignored. A null `data` reads as an empty string. The bit pattern is returned
 * as it stands (no range check, NaN and infinity untouched).
 *
 * Writing: each writer returns a new counted byte string that the caller owns
 * and releases with VandrelFree. The pointer addresses the first data byte;
 * the byte count is stored just before it (read it with VandrelLength) and two
 * zero bytes follow the data, which are not part of it. A null pointer is the
 * empty string: the writers return it when memory is exhausted, and
 * VandrelLength gives 0 and VandrelFree does nothing for it.
 *
 * The functions keep no state and may be called from any thread.
 */
#ifndef VANDREL_VANDREL_H
#define VANDREL_VANDREL_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#if defined(VANDREL_BUILDING)
#define VANDREL_API __attribute__((visibility("default")))
#else
#define VANDREL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

VANDREL_API int16_t StrToShort(const unsigned char* data, size_t length);
VANDREL_API int32_t StrToLong(const unsigned char* data, size_t length);
VANDREL_API float StrToFloat(const unsigned char* data, size_t length);
VANDREL_API double StrToDouble(const unsigned char* data, size_t length);

VANDREL_API unsigned char* ShortToStr(int16_t value);
VANDREL_API unsigned char* LongToStr(int32_t value);
VANDREL_API unsigned char* FloatToStr(float value);
VANDREL_API unsigned char* DoubleToStr(double value);

/* Releases a string returned by a writer; null is accepted. */
VANDREL_API void VandrelFree(unsigned char* str);

/* Size of the count stored in front of a returned string. */
#define VANDREL_COUNT_SIZE sizeof(uint32_t)

/* The byte count of a returned string (0 for null). */
static inline size_t VandrelLength(const unsigned char* str) {
  uint32_t count = 0;
  if (str) memcpy(&count, str - VANDREL_COUNT_SIZE, sizeof count);
  return count;
}

#ifdef __cplusplus
}
#endif

#endif
