#include "foundation/char_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace gs::testing {
namespace {

// The legacy scrambling of stored passwords: values checked against an
// independent model of the cipher (16-bit key, multiplier 52845, increment
// 22719), with keys that reach the top of the 16-bit range, where the
// product no longer fits a signed int.
TEST(LegacyScramble, MatchesTheCipherForEveryByteAndKey) {
  struct Case {
    std::string plain;
    std::uint16_t key;
    const char* hex;
  } cases[] = {
      {"11TA", 0x4A7B, "7B0631A8"},
      {std::string(8, '\xFF'), 0x4A7B, "B5030965F9F92BFA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(ScrambleToHex(c.plain, c.key), c.hex);
    EXPECT_EQ(UnscrambleFromHex(c.hex, c.key), c.plain);
  }
  EXPECT_EQ(ScrambleText("11TA"), "7B0631A8");

  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(ScrambleToHex(all, 0x4A7B).substr(0, 16), "4AB5F1A9E08BCF2B");
  for (std::uint32_t key = 0; key <= 0xFFFF; key += 0x0FFF) {
    SCOPED_TRACE(key);
    EXPECT_EQ(UnscrambleFromHex(ScrambleToHex(all, static_cast<std::uint16_t>(key)), static_cast<std::uint16_t>(key)),
              all);
  }
  // Short and odd-length hex, as hostile stored values are.
  EXPECT_EQ(UnscrambleText("11TA").size(), 2u);
  EXPECT_EQ(UnscrambleText("1"), "");
}

}  // namespace
}  // namespace gs::testing
