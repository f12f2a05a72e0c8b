#include "foundation/flat_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

namespace gs {
namespace {

// Every key in one of four slots: each look-up runs through the others'.
struct TFourHashes {
  std::size_t operator()(const std::u16string& s) const { return s.size() % 4 * 0x9E3779B97F4A7C15ull; }
};

template <typename Map>
void CheckAgainstPlainMap(Map& map, const std::function<std::u16string(std::mt19937&)>& keyOf) {
  std::mt19937 random(7);
  std::map<std::u16string, int> expected;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3000; ++i) {
      const std::u16string key = keyOf(random);
      const auto [value, added] = map.emplace(key, i);
      const auto [at, plainAdded] = expected.emplace(key, i);
      ASSERT_EQ(added, plainAdded) << i;
      ASSERT_EQ(*value, at->second) << i;
    }
    ASSERT_EQ(map.size(), expected.size());
    for (const auto& [key, value] : expected) {
      const int* found = map.find(key);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(*found, value);
    }
    for (int i = 0; i < 500; ++i) {
      const std::u16string key = keyOf(random) + u"-absent";
      EXPECT_EQ(map.find(key), nullptr);
    }
    // Cleared, it holds nothing and fills again from the start.
    map.clear();
    expected.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(keyOf(random)), nullptr);
  }
}

TEST(FlatMapTest, HoldsWhatAPlainMapHoldsThroughGrowthAndClearing) {
  auto word = [](std::mt19937& random) {
    std::u16string s;
    const int length = 1 + static_cast<int>(random() % 20);
    // Latin, Cyrillic and CJK letters from a small alphabet, so keys repeat.
    static const char16_t letters[] = u"abcdefжзий漢字";
    for (int i = 0; i < length % 5 + 1; ++i) s += letters[random() % 12];
    return s + std::u16string(static_cast<std::size_t>(length / 5), u'x');
  };
  TFlatMap<std::u16string, int> map;
  CheckAgainstPlainMap(map, word);
  TFlatMap<std::u16string, int, TFourHashes> crowded;
  CheckAgainstPlainMap(crowded, word);
}

TEST(FlatMapTest, NumberKeysThatShareTheirHighHalfAreToldApart) {
  // Keys of one document: the same upper 32 bits, the identity hash.
  TFlatMap<std::int64_t, bool> links;
  links.reserve(10);
  for (std::int64_t segment = 0; segment < 100000; segment += 3) links.emplace((std::int64_t(5) << 32) | segment, true);
  for (std::int64_t segment = 0; segment < 100000; ++segment) {
    ASSERT_EQ(links.find((std::int64_t(5) << 32) | segment) != nullptr, segment % 3 == 0) << segment;
    ASSERT_EQ(links.find((std::int64_t(6) << 32) | segment), nullptr) << segment;
  }
  EXPECT_EQ(links.size(), 33334u);
}

}  // namespace
}  // namespace gs
