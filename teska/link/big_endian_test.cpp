/*
 * Checks the big-endian converters against fixed byte tables, checks round trips at the integer
 * and float extremes, and checks that short input raises run-time error 5.
 */
#include "teska/link/big_endian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace teska {
namespace {

using rt::bytes;

// The float's raw bit pattern, so that -0.0 and 0.0, which compare equal as floats, are told apart
// in the round trip.
uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

TEST(BigEndian, Table) {
  EXPECT_EQ(f_Str_ShortToStrBigEndian(1), bytes({0x00, 0x01}));
  EXPECT_EQ(f_Str_ShortToStrBigEndian(-2), bytes({0xFF, 0xFE}));
  EXPECT_EQ(f_Str_ShortToStrBigEndian(0x1234), bytes({0x12, 0x34}));
  EXPECT_EQ(f_Str_LongToStrBigEndian(258), bytes({0x00, 0x00, 0x01, 0x02}));
  EXPECT_EQ(f_Str_LongToStrBigEndian(-1), bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f_Str_FloatToStrBigEndian(1.0f), bytes({0x3F, 0x80, 0x00, 0x00}));
  EXPECT_EQ(f_Str_FloatToStrBigEndian(-2.5f), bytes({0xC0, 0x20, 0x00, 0x00}));

  EXPECT_EQ(f_Int_StrToShortBigEndian(bytes({0xFF, 0xFE})), -2);
  EXPECT_EQ(f_Int_StrToShortBigEndian(bytes({0x80, 0x00})), -32768);
  // Bytes after the width are ignored: 12 34 56 reads as 0x1234.
  EXPECT_EQ(f_Int_StrToShortBigEndian(bytes({0x12, 0x34, 0x56})), 0x1234);
  EXPECT_EQ(f_Lng_StrToLongBigEndian(bytes({0x00, 0x00, 0x01, 0x00})), 256);
  // 80 00 00 01 is INT32_MIN + 1, and the trailing 0x77 is ignored.
  EXPECT_EQ(f_Lng_StrToLongBigEndian(bytes({0x80, 0x00, 0x00, 0x01, 0x77})), INT32_MIN + 1);
  EXPECT_EQ(f_Sng_StrToFloatBigEndian(bytes({0x41, 0x20, 0x00, 0x00})), 10.0f);
}

TEST(BigEndian, RoundTrips) {
  for (int16_t v : {int16_t(0), int16_t(-1), std::numeric_limits<int16_t>::min(),
                    std::numeric_limits<int16_t>::max()})
    EXPECT_EQ(f_Int_StrToShortBigEndian(f_Str_ShortToStrBigEndian(v)), v);
  for (int32_t v :
       {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(f_Lng_StrToLongBigEndian(f_Str_LongToStrBigEndian(v)), v);
  // Signed zeros, infinities, the smallest subnormal, a negative subnormal and the float extremes;
  // each is compared by bits below, so it must come back with the same pattern, the sign of zero
  // included.
  const float floats[] = {0.0f,
                          -0.0f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::denorm_min(),
                          -1.17e-39f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest()};
  for (float f : floats) {
    SCOPED_TRACE(f);
    EXPECT_EQ(bitsOf(f_Sng_StrToFloatBigEndian(f_Str_FloatToStrBigEndian(f))), bitsOf(f));
  }
  EXPECT_EQ(f_Str_FloatToStrBigEndian(-0.0f), bytes({0x80, 0x00, 0x00, 0x00}));
  // The smallest subnormal has only its lowest bit set, so that bit must land in the last byte.
  EXPECT_EQ(f_Str_FloatToStrBigEndian(std::numeric_limits<float>::denorm_min()),
            bytes({0x00, 0x00, 0x00, 0x01}));
}

TEST(BigEndian, ShortInputFailsCleanly) {
  // Each reader gets fewer bytes than its width, the empty string included, and each must throw
  // rt::Error numbered 5.
  const std::function<void()> reads[] = {
      [] { f_Int_StrToShortBigEndian(bytes({0x12})); },
      [] { f_Int_StrToShortBigEndian(""); },
      [] {
        f_Lng_StrToLongBigEndian(bytes({0x12, 0x34, 0x56}));
      },
      [] {
        f_Sng_StrToFloatBigEndian(bytes({0x12, 0x34}));
      },
  };
  for (const auto& read : reads) {
    try {
      read();
      // Reached only if the read returned normally.
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, kErrInvalidCall);
    }
  }
}

}  // namespace
}  // namespace teska
