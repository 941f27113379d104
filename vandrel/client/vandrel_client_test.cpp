/*
 * Checks the client binding against the real library: writers must give little-endian bytes,
 * readers must zero-extend short input, and every value must survive a round trip through both
 * directions. Results are compared as bit patterns and bytes rather than as numbers, so NaN
 * payloads and negative zero count. The VandrelBinding fixture points the binding at a missing or
 * partial library and restores the default path in TearDown, so the tests that follow bind the
 * real library again.
 */
#include "vandrel/client/vandrel_client.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using rt::bytes;

// The `width` bytes of `bits`, least significant first.
rt::Bytes little(uint64_t bits, int width) {
  rt::Bytes out;
  // For example, little(0x1234, 2) gives the bytes 34 12; bits above the width are dropped.
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  return out;
}

std::vector<uint32_t> patterns32() {
  // Fixed patterns sit on byte, sign and float-exponent boundaries, where byte order or NaN
  // handling would go wrong first.
  std::vector<uint32_t> v = {0,          1,          0x7F,       0x80,       0xFF,       0x100,
                             0x7FFF,     0x8000,     0xFFFF,     0x10000,    0x00800000, 0x3F800000,
                             0x7F7FFFFF, 0x7F800000, 0x7F800001, 0x7FBFFFFF, 0x7FC00000, 0x7FC00001,
                             0x7FFFFFFF, 0x80000000, 0x80000001, 0x807FFFFF, 0xFF800000, 0xFF800001,
                             0xFFC00000, 0xFFFFFFFE, 0xFFFFFFFF};
  // A fixed seed gives the same 20000 random patterns on every run, so a failure can be
  // reproduced.
  std::mt19937 gen(1234);
  for (int i = 0; i < 20000; ++i) v.push_back(gen());
  return v;
}

std::vector<uint64_t> patterns64() {
  std::vector<uint64_t> v = {0,
                             1,
                             0x000FFFFFFFFFFFFFull,
                             0x0010000000000000ull,
                             0x3FF0000000000000ull,
                             0x7FEFFFFFFFFFFFFFull,
                             0x7FF0000000000000ull,
                             0x7FF0000000000001ull,
                             0x7FF7FFFFFFFFFFFFull,
                             0x7FF8000000000000ull,
                             0x7FF8000000000001ull,
                             0x7FFFFFFFFFFFFFFFull,
                             0x8000000000000000ull,
                             0xFFF0000000000000ull,
                             0xFFF0000000000001ull,
                             0xFFFFFFFFFFFFFFFFull};
  std::mt19937_64 gen(5678);
  for (int i = 0; i < 20000; ++i) v.push_back(gen());
  return v;
}

TEST(VandrelClient, WritersGiveTheLittleEndianBytes) {
  EXPECT_EQ(vandrel::ShortToStr(-1), bytes({0xFF, 0xFF}));
  // 256 is 0x0100, so the low byte 00 comes first.
  EXPECT_EQ(vandrel::ShortToStr(256), bytes({0x00, 0x01}));
  EXPECT_EQ(vandrel::ShortToStr(0), bytes({0x00, 0x00}));
  EXPECT_EQ(vandrel::LongToStr(1), bytes({0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(vandrel::FloatToStr(1.0f), bytes({0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(vandrel::FloatToStr(-2.5f), bytes({0x00, 0x00, 0x20, 0xC0}));
  EXPECT_EQ(vandrel::DoubleToStr(1.0), bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(VandrelClient, ReadersTakeTheLeadingBytesZeroExtended) {
  EXPECT_EQ(vandrel::StrToShort(bytes({0x34, 0x12})), 4660);
  EXPECT_EQ(vandrel::StrToShort(bytes({0x34, 0x12, 0xFF})), 4660);
  EXPECT_EQ(vandrel::StrToShort(bytes({0xFF, 0x7F})), 32767);
  EXPECT_EQ(vandrel::StrToShort(bytes({0x00, 0x80})), -32768);
  EXPECT_EQ(vandrel::StrToShort(bytes({0x7F})), 127);
  EXPECT_EQ(vandrel::StrToShort({}), 0);
  EXPECT_EQ(vandrel::StrToLong(bytes({0x00, 0x00, 0x00, 0x80})),
            std::numeric_limits<int32_t>::min());
  EXPECT_EQ(vandrel::StrToLong(bytes({0x34, 0x12})), 4660);
  // Only two bytes are given, so the upper two read as zero: 65535, not -1.
  EXPECT_EQ(vandrel::StrToLong(bytes({0xFF, 0xFF})), 65535);
  EXPECT_EQ(vandrel::StrToLong(bytes({0xFF, 0xFF, 0xFF})), 0xFFFFFF);
  EXPECT_EQ(vandrel::StrToFloat(bytes({0x00, 0x00, 0x80, 0x3F, 0x12})), 1.0f);
  EXPECT_TRUE(std::isnan(vandrel::StrToFloat(bytes({0xFF, 0xFF, 0xFF, 0xFF}))));
  // The two bytes become the low bits of a tiny subnormal float, so the result is checked as bits,
  // not as a value.
  EXPECT_EQ(std::bit_cast<uint32_t>(vandrel::StrToFloat(bytes({0x01, 0x02}))), 0x0201u);
  EXPECT_EQ(vandrel::StrToDouble(bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})), 1.0);
  EXPECT_EQ(std::bit_cast<uint64_t>(vandrel::StrToDouble(bytes({0x01, 0x02, 0x03}))), 0x030201u);
  EXPECT_EQ(vandrel::StrToDouble({}), 0.0);
}

// All 65536 patterns are checked in both directions; ASSERT stops at the first mismatch and prints
// its bytes in hex.
TEST(VandrelClient, EverySixteenBitValueRoundTrips) {
  for (uint32_t u = 0; u <= 0xFFFF; ++u) {
    const rt::Bytes b = little(u, 2);
    const auto v = static_cast<int16_t>(u);
    ASSERT_EQ(vandrel::StrToShort(b), v) << rt::hex(b);
    ASSERT_EQ(vandrel::ShortToStr(v), b) << v;
  }
}

TEST(VandrelClient, ThirtyTwoBitPatternsRoundTripAsLongAndFloat) {
  for (uint32_t u : patterns32()) {
    const rt::Bytes b = little(u, 4);
    ASSERT_EQ(vandrel::StrToLong(b), static_cast<int32_t>(u)) << rt::hex(b);
    ASSERT_EQ(vandrel::LongToStr(static_cast<int32_t>(u)), b) << rt::hex(b);
    // Compared as bits and bytes, so NaN payloads and signs must survive.
    const float f = vandrel::StrToFloat(b);
    ASSERT_EQ(std::bit_cast<uint32_t>(f), u) << rt::hex(b);
    ASSERT_EQ(vandrel::FloatToStr(f), b) << rt::hex(b);
  }
}

TEST(VandrelClient, DoubleBitPatternsRoundTrip) {
  for (uint64_t u : patterns64()) {
    const rt::Bytes b = little(u, 8);
    const double d = vandrel::StrToDouble(b);
    ASSERT_EQ(std::bit_cast<uint64_t>(d), u) << rt::hex(b);
    ASSERT_EQ(vandrel::DoubleToStr(d), b) << rt::hex(b);
  }
}

// Points the binding at another library for one test, then back.
class VandrelBinding : public ::testing::Test {
 protected:
  // Without this reset a failed test would leave the binding on a bad path for every later test.
  void TearDown() override { vandrel::setLibraryPath({}); }

  template <typename Call>
  static rt::Error errorOf(Call call) {
    try {
      call();
    } catch (const rt::Error& e) {
      return e;
    }
    // A placeholder error numbered 0 is returned, so the caller's number and description checks
    // fail as well.
    ADD_FAILURE() << "no error raised";
    return rt::Error(0, {}, {});
  }
};

TEST_F(VandrelBinding, MissingLibraryRaisesFileNotFoundAtTheCall) {
  // This call binds StrToShort from the real library first, so the next step must drop that kept
  // address for the missing library to show at all.
  EXPECT_EQ(vandrel::StrToShort(bytes({0x01, 0x00})), 1);  // bound from the real library
  vandrel::setLibraryPath(rt::joinPath(rt::programFolder(), "missing/libvandrel.so"));
  for (const rt::Error& e : {errorOf([] {
                               vandrel::StrToShort(bytes({0x01, 0x00}));
                             }),
                             errorOf([] { vandrel::LongToStr(1); })}) {
    EXPECT_EQ(e.number, 53);
    EXPECT_EQ(e.description, "File not found: vandrel");
    // The error carries the program's title as its source, as an error raised by the program
    // itself would.
    EXPECT_EQ(e.source, rt::programTitle());
  }
  vandrel::setLibraryPath({});
  EXPECT_EQ(vandrel::StrToShort(bytes({0x02, 0x00})), 2);
}

TEST_F(VandrelBinding, MissingFunctionRaisesEntryPointNotFoundAtTheCall) {
  vandrel::setLibraryPath(rt::joinPath(rt::programFolder(), "libvandrel_partial.so"));
  EXPECT_EQ(vandrel::StrToShort(bytes({0x01, 0x00})), 7);  // the one function it has
  // read() binds the reader before VandrelAlloc and VandrelFree, so the error names StrToLong and
  // not the counted-string functions.
  const rt::Error e = errorOf([] { vandrel::StrToLong(bytes({0x01, 0x00})); });
  EXPECT_EQ(e.number, 453);
  EXPECT_EQ(e.description, "Can't find DLL entry point StrToLong in vandrel");
  // Failed lookups are not remembered: the same call fails again the same way.
  EXPECT_EQ(errorOf([] { vandrel::StrToLong({}); }).number, 453);
}

}  // namespace
