/*
 * Checks the text helpers on their edges: which blanks trim removes, upper case beyond ASCII,
 * lossless round trips of every byte through UTF-8, '?' for what Windows-1252 lacks or what is
 * malformed, and integer reading with its rounding and its two error numbers.
 */
#include "platform/runtime/text.h"

#include <gtest/gtest.h>

TEST(Text, TrimTakesBlanksOnly) {
  EXPECT_EQ(rt::trim("  [Key] A  "), "[Key] A");
  EXPECT_EQ(rt::trim("\t[Key] A \t"), "\t[Key] A \t");
  EXPECT_EQ(rt::trim("   "), "");
}

TEST(Text, UpperCaseCoversAccentedLetters) {
  // Covers the rising range, the 0x9C to 0x8C shift, 0xFF to 0x9F, and 0xF7, which stays as it is.
  EXPECT_EQ(rt::upperCase("conexi\xF2n \xFF\x9C\xF7 [key]"), "CONEXI\xD2N \x9F\x8C\xF7 [KEY]");
}

TEST(Text, EveryByteRoundTripsThroughUtf8) {
  rt::Bytes all;
  for (int i = 1; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(rt::utf8ToCp1252(rt::cp1252ToUtf8(all)), all);
  EXPECT_EQ(rt::cp1252ToUtf8("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");
}

TEST(Text, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // U+2192 (arrow), a lone continuation byte, a cut sequence at the end.
  EXPECT_EQ(rt::utf8ToCp1252("a\xE2\x86\x92"
                             "b\x80"
                             "c\xC3"),
            "a?b?c?");
}

TEST(Text, IntegerValuesRoundHalfToEvenWithinTheirRange) {
  const struct {
    const char* text;
    int32_t value;
    int32_t error;
  } cases[] = {{" 7 ", 7, 0},
               {"2.5", 2, 0},
               {"3.5", 4, 0},
               {"-32768", -32768, 0},
               {"32767", 32767, 0},
               {"32768", 0, rt::kErrOverflow},
               {"-32769", 0, rt::kErrOverflow},
               {"COM7", 0, rt::kErrTypeMismatch},
               {"", 0, rt::kErrTypeMismatch}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      EXPECT_EQ(rt::integerValue(c.text, -32768, 32767), c.value);
      EXPECT_EQ(c.error, 0);
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, c.error);
    }
  }
}
