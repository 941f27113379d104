#include "vandrel/vandrel.h"

#include <gtest/gtest.h>

#include <bit>

TEST(Vandrel, ReadersStopAtTheGivenLength) {
  // Everything after `length` is 0xFF: reading any of it would show in the result.
  const unsigned char buf[9] = {0x34, 0x12, 0x56, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(StrToShort(buf, 1), 0x34);
  EXPECT_EQ(StrToLong(buf, 2), 0x1234);
  EXPECT_EQ(std::bit_cast<uint32_t>(StrToFloat(buf, 3)), 0x561234u);
  EXPECT_EQ(std::bit_cast<uint64_t>(StrToDouble(buf, 3)), 0x561234u);
  EXPECT_EQ(StrToLong(buf, 0), 0);
  EXPECT_EQ(StrToLong(nullptr, 4), 0);
  EXPECT_EQ(StrToDouble(nullptr, 8), 0.0);
}

TEST(Vandrel, WritersReturnCountedStringsFollowedByTwoZeros) {
  struct Case {
    unsigned char* str;
    size_t length;
  } cases[] = {
      {ShortToStr(-1), 2}, {LongToStr(-1), 4}, {FloatToStr(-2.5f), 4}, {DoubleToStr(1.0), 8}};
  for (const Case& c : cases) {
    ASSERT_NE(c.str, nullptr);
    EXPECT_EQ(VandrelLength(c.str), c.length);
    EXPECT_NE(c.str[c.length - 1], 0);
    EXPECT_EQ(c.str[c.length], 0);
    EXPECT_EQ(c.str[c.length + 1], 0);
    VandrelFree(c.str);
  }
  EXPECT_EQ(VandrelLength(nullptr), 0u);
  VandrelFree(nullptr);
}
