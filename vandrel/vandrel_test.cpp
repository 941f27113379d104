#include "vandrel/vandrel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>

namespace {

// A counted string laid out by hand: `count` in front of the data and 0xFF
// after it where the library's own strings hold zeros, so that reading past
// the count shows in the result.
struct HandMade {
  unsigned char block[VANDREL_COUNT_SIZE + 10];

  explicit HandMade(uint32_t count) {
    std::memset(block, 0xFF, sizeof block);
    std::memcpy(block, &count, sizeof count);
    const unsigned char data[] = {0x34, 0x12, 0x56};
    std::memcpy(block + VANDREL_COUNT_SIZE, data, sizeof data);
  }
  const unsigned char* str() const { return block + VANDREL_COUNT_SIZE; }
};

TEST(Vandrel, ReadersStopAtTheCount) {
  EXPECT_EQ(StrToShort(HandMade(1).str()), 0x34);
  EXPECT_EQ(StrToLong(HandMade(2).str()), 0x1234);
  EXPECT_EQ(std::bit_cast<uint32_t>(StrToFloat(HandMade(3).str())), 0x561234u);
  EXPECT_EQ(std::bit_cast<uint64_t>(StrToDouble(HandMade(3).str())), 0x561234u);
  EXPECT_EQ(StrToLong(HandMade(0).str()), 0);
  EXPECT_EQ(StrToLong(nullptr), 0);
  EXPECT_EQ(StrToDouble(nullptr), 0.0);
}

TEST(Vandrel, AllocCopiesEveryByteAndEndsWithTwoZeros) {
  const std::string zeros("\0\0\0", 3);
  const struct {
    std::string bytes;
    bool null;  // hand over a null pointer in place of the bytes
  } cases[] = {{std::string("\0A\0\xFF", 4), false}, {"", false}, {zeros, true}};
  for (const auto& c : cases) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    unsigned char* str = VandrelAlloc(c.null ? nullptr : bytes, c.bytes.size());
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(VandrelLength(str), c.bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(str), c.bytes.size() + 2),
              c.bytes + std::string(2, '\0'));
    VandrelFree(str);
  }
  EXPECT_EQ(VandrelLength(nullptr), 0u);
  VandrelFree(nullptr);
}

TEST(Vandrel, AllocRefusesALengthTheCountCannotHold) {
  if constexpr (sizeof(size_t) > sizeof(uint32_t)) {
    const size_t tooLong = size_t{std::numeric_limits<uint32_t>::max()} + 1;
    EXPECT_EQ(VandrelAlloc(nullptr, tooLong), nullptr);
  }
}

}  // namespace
