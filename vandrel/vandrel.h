/* Vandrel: conversions between numbers and the raw little-endian bytes that
 * carry them.
 *
 * Byte strings: every byte string that crosses this interface, in either
 * direction, is a counted string. Its pointer addresses the first data byte;
 * the byte count is stored as a uint32_t just before that byte (read it with
 * VandrelLength) and two zero bytes follow the data, which are not part of it.
 * Any byte value may occur in the data, zero bytes included. A null pointer is
 * the empty string. Make one with VandrelAlloc and release it with
 * VandrelFree; the library allocates and releases its strings itself, so a
 * caller never frees one by other means.
 *
 * Reading: each reader takes one counted string and reads its first 2, 4, 4
 * or 8 bytes, least significant first. It never reads past the count: missing
 * bytes read as zero, so two bytes given to StrToLong read as an unsigned
 * 16-bit value, and the empty string reads 0. Bytes beyond those read are
 * ignored. The bit pattern is returned as it stands (no range check, NaN and
 * infinity untouched).
 *
 * Writing: each writer returns a new counted string of exactly 2, 4, 4 or 8
 * bytes, least significant first, that the caller owns and releases with
 * VandrelFree. It returns null (the empty string) when memory is exhausted.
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

VANDREL_API int16_t StrToShort(const unsigned char* str);
VANDREL_API int32_t StrToLong(const unsigned char* str);
VANDREL_API float StrToFloat(const unsigned char* str);
VANDREL_API double StrToDouble(const unsigned char* str);

VANDREL_API unsigned char* ShortToStr(int16_t value);
VANDREL_API unsigned char* LongToStr(int32_t value);
VANDREL_API unsigned char* FloatToStr(float value);
VANDREL_API unsigned char* DoubleToStr(double value);

/* A new counted string holding a copy of the `length` bytes at `bytes` (null
 * `bytes`: `length` zero bytes). Returns null when memory is exhausted or
 * `length` does not fit the count. A `length` of 0 gives an empty string that
 * is not null; it is released like any other. */
VANDREL_API unsigned char* VandrelAlloc(const unsigned char* bytes, size_t length);

/* Releases a counted string made by VandrelAlloc or a writer; null is
 * accepted. */
VANDREL_API void VandrelFree(unsigned char* str);

/* Size of the count stored in front of a counted string. */
#define VANDREL_COUNT_SIZE sizeof(uint32_t)

/* The byte count of a counted string (0 for null). */
static inline size_t VandrelLength(const unsigned char* str) {
  uint32_t count = 0;
  if (str) memcpy(&count, str - VANDREL_COUNT_SIZE, sizeof count);
  return count;
}

#ifdef __cplusplus
}
#endif

#endif
