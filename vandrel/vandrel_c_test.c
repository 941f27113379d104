/* Calls libvandrel.so from C, knowing it only through vandrel.h: each of the
 * eight conversions with its one argument, the readers on counted strings
 * made by VandrelAlloc (or null), the writers' results checked for count,
 * bytes and the two zero bytes after them. Prints every mismatch and exits
 * non-zero if there was one. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "vandrel/vandrel.h"

/* Counted across both checks; main turns any nonzero count into exit status 1. */
static int failures = 0;

static void fail(const char* what, uint64_t got, uint64_t want) {
  ++failures;
  /* Values are cast to unsigned long long so that the %llX format fits on every platform. */
  printf("FAIL %s: got 0x%llX, want 0x%llX\n", what, (unsigned long long)got,
         (unsigned long long)want);
}

static void failNoString(const char* what) {
  ++failures;
  printf("FAIL %s: no string\n", what);
}

/* The bit pattern of each reader's result, so that NaN payloads and signs
 * compare exactly. */
static uint64_t shortBits(const unsigned char* str) {
  /* Casting to uint16_t before widening keeps -1 as 0xFFFF rather than sign-extending it, matching
     the want values in the table. */
  return (uint16_t)StrToShort(str);
}
static uint64_t longBits(const unsigned char* str) {
  return (uint32_t)StrToLong(str);
}
static uint64_t floatBits(const unsigned char* str) {
  const float value = StrToFloat(str);
  uint32_t bits;
  /* memcpy moves the bits unchanged, so NaN payloads and signs reach the comparison exactly. */
  memcpy(&bits, &value, sizeof bits);
  return bits;
}
static uint64_t doubleBits(const unsigned char* str) {
  const double value = StrToDouble(str);
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

/* Builds a float from a bit pattern, so writers can be given NaNs with a chosen payload. */
static float floatOf(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}
static double doubleOf(uint64_t bits) {
  double value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

/* Each helper above matches this signature, so a case can name which reader, and so which result
   width, to use. */
typedef uint64_t (*Reader)(const unsigned char*);

struct ReadCase {
  const char* what;
  Reader read;
  const char* bytes; /* null: the reader is given a null pointer */
  size_t length;
  uint64_t want; /* bit pattern of the result */
};

/* Each want is the first bytes assembled least significant first, up to the reader's width;
   "\x34\x12\xFF" for StrToShort gives 0x1234 because the third byte is past the width. An empty ""
   is a non-null string with count 0, while NULL tests the null path. */
static const struct ReadCase reads[] = {
    {"StrToShort(34 12) = 4660", shortBits, "\x34\x12", 2, 0x1234},
    {"StrToShort(34 12 FF) ignores the third byte", shortBits, "\x34\x12\xFF", 3, 0x1234},
    {"StrToShort(FF 7F) = 32767", shortBits, "\xFF\x7F", 2, 0x7FFF},
    {"StrToShort(00 80) = -32768", shortBits, "\x00\x80", 2, 0x8000},
    {"StrToShort(FF FF) = -1", shortBits, "\xFF\xFF", 2, 0xFFFF},
    {"StrToShort(00 01) = 256", shortBits, "\x00\x01", 2, 0x0100},
    {"StrToShort(7F) = 127", shortBits, "\x7F", 1, 0x7F},
    {"StrToShort(empty) = 0", shortBits, "", 0, 0},
    {"StrToShort(null) = 0", shortBits, NULL, 0, 0},
    {"StrToLong(00 00 00 80) = -2147483648", longBits, "\x00\x00\x00\x80", 4, 0x80000000},
    {"StrToLong(FF FF FF FF) = -1", longBits, "\xFF\xFF\xFF\xFF", 4, 0xFFFFFFFF},
    {"StrToLong(00 00 01 00) = 65536", longBits, "\x00\x00\x01\x00", 4, 0x10000},
    {"StrToLong(34 12) = 4660, unsigned 16-bit", longBits, "\x34\x12", 2, 0x1234},
    {"StrToLong(FF FF) = 65535, unsigned 16-bit", longBits, "\xFF\xFF", 2, 0xFFFF},
    {"StrToLong(empty) = 0", longBits, "", 0, 0},
    {"StrToFloat(00 00 C0 3F) = 1.5", floatBits, "\x00\x00\xC0\x3F", 4, 0x3FC00000},
    {"StrToFloat(00 00 20 C0 01) = -2.5", floatBits, "\x00\x00\x20\xC0\x01", 5, 0xC0200000},
    {"StrToFloat(FF FF FF FF) keeps the NaN", floatBits, "\xFF\xFF\xFF\xFF", 4, 0xFFFFFFFF},
    {"StrToFloat(01 00 80 7F) keeps the signalling NaN", floatBits, "\x01\x00\x80\x7F", 4,
     0x7F800001},
    {"StrToFloat(01 02) zero-extends", floatBits, "\x01\x02", 2, 0x0201},
    {"StrToDouble(-2.25)", doubleBits, "\x00\x00\x00\x00\x00\x00\x02\xC0", 8, 0xC002000000000000u},
    {"StrToDouble(1.0)", doubleBits, "\x00\x00\x00\x00\x00\x00\xF0\x3F", 8, 0x3FF0000000000000u},
    {"StrToDouble keeps the NaN payload", doubleBits, "\x23\x01\x00\x00\x00\x00\xF8\xFF", 8,
     0xFFF8000000000123u},
    {"StrToDouble(01 02 03) zero-extends", doubleBits, "\x01\x02\x03", 3, 0x030201},
    {"StrToDouble(null) = 0", doubleBits, NULL, 0, 0},
};

static void checkReads(void) {
  size_t i;
  for (i = 0; i < sizeof reads / sizeof reads[0]; ++i) {
    const struct ReadCase* c = &reads[i];
    unsigned char* str = NULL;
    uint64_t got;
    if (c->bytes) {
      /* The bytes are copied by length, so embedded zero bytes such as "\x00\x80" are kept. */
      str = VandrelAlloc((const unsigned char*)c->bytes, c->length);
      if (!str) {
        failNoString(c->what);
        /* A failed allocation is reported and the case skipped, since there is no string to read. */
        continue;
      }
    }
    got = c->read(str);
    if (got != c->want) fail(c->what, got, c->want);
    /* Also reached with str still null; VandrelFree accepts null. */
    VandrelFree(str);
  }
}

struct WriteCase {
  const char* what;
  unsigned char* str;
  size_t length;
  unsigned char want[8];
  Reader readBack;
};

static void checkWrites(void) {
  /* The writers run while the array is set up, so each case owns its string until it is freed
     after its checks. */
  struct WriteCase cases[] = {
      {"ShortToStr(0x1234)", ShortToStr(0x1234), 2, {0x34, 0x12}, shortBits},
      {"ShortToStr(-1)", ShortToStr(-1), 2, {0xFF, 0xFF}, shortBits},
      {"ShortToStr(256)", ShortToStr(256), 2, {0x00, 0x01}, shortBits},
      {"ShortToStr(0) keeps its zero bytes", ShortToStr(0), 2, {0x00, 0x00}, shortBits},
      {"LongToStr(1)", LongToStr(1), 4, {0x01, 0x00, 0x00, 0x00}, longBits},
      {"LongToStr(-1)", LongToStr(-1), 4, {0xFF, 0xFF, 0xFF, 0xFF}, longBits},
      {"LongToStr(INT32_MIN)", LongToStr(INT32_MIN), 4, {0x00, 0x00, 0x00, 0x80}, longBits},
      {"FloatToStr(1.5f)", FloatToStr(1.5f), 4, {0x00, 0x00, 0xC0, 0x3F}, floatBits},
      {"FloatToStr(-2.5f)", FloatToStr(-2.5f), 4, {0x00, 0x00, 0x20, 0xC0}, floatBits},
      {"FloatToStr keeps the NaN payload",
       FloatToStr(floatOf(0x7FC00001)),
       4,
       {0x01, 0x00, 0xC0, 0x7F},
       floatBits},
      {"DoubleToStr(-2.25)", DoubleToStr(-2.25), 8, {0, 0, 0, 0, 0, 0, 0x02, 0xC0}, doubleBits},
      {"DoubleToStr(1.0)", DoubleToStr(1.0), 8, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, doubleBits},
      {"DoubleToStr keeps the NaN payload",
       DoubleToStr(doubleOf(0xFFF8000000000123u)),
       8,
       {0x23, 0x01, 0, 0, 0, 0, 0xF8, 0xFF},
       doubleBits},
  };
  size_t i, k;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const struct WriteCase* c = &cases[i];
    char what[160];
    /* Filled from the want bytes least significant first; {0x34, 0x12} gives 0x1234, which the
       read-back must match. */
    uint64_t bits = 0;
    if (!c->str) {
      failNoString(c->what);
      /* A null result is reported and skipped; nothing was allocated, so nothing is freed. */
      continue;
    }
    snprintf(what, sizeof what, "%s: count", c->what);
    if (VandrelLength(c->str) != c->length) fail(what, VandrelLength(c->str), c->length);
    /* Checks length + 2 bytes: the data, then the two zero bytes after it. ShortToStr(0x1234) must
       give 34 12 00 00. */
    for (k = 0; k < c->length + 2; ++k) {
      const unsigned char want = k < c->length ? c->want[k] : 0;
      /* Bytes are numbered from 1 in the messages. */
      snprintf(what, sizeof what, "%s: byte %u", c->what, (unsigned)k + 1);
      if (c->str[k] != want) fail(what, c->str[k], want);
    }
    /* A writer's result is a reader's input as it stands. */
    for (k = 0; k < c->length; ++k) bits |= (uint64_t)c->want[k] << (8 * k);
    snprintf(what, sizeof what, "%s: read back", c->what);
    /* The reader runs a second time only to print the value it got. */
    if (c->readBack(c->str) != bits) fail(what, c->readBack(c->str), bits);
    VandrelFree(c->str);
  }
}

int main(void) {
  checkReads();
  checkWrites();
  if (failures) printf("%d mismatches\n", failures);
  /* A nonzero exit status marks the run as failed even if the printed output is not read. */
  return failures ? 1 : 0;
}
