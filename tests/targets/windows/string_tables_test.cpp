/*
 * Checks how string resources are numbered in blocks of sixteen, read, translated and written
 * back. Each block number covers sixteen ids, and a text callback receives an id with its native
 * string and returns what is written. The fixture tests compare the writing pass with the scan
 * pass over blocks 1 to 3, sharing one map of the strings met. Hand-built blocks cover empty
 * slots, short blocks and oversized text, and damaged input has to end in a format error.
 */
#include "targets/windows/resources/string_tables.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/exception.h"
#include "tools/winres_test_support.h"

namespace gs {
namespace {

using testing_tools::Bytes;

// Block numbers start at 1, so the id is (block - 1) * 16 + index: block 7, index 3 gives 6 * 16 +
// 3 = 99. Block 4096, index 15 reaches 65535, the last id that fits 16 bits.
TEST(WinStringTableTest, IdentifierArithmetic) {
  struct Case {
    std::uint16_t block;
    int index;
    std::uint32_t id;
  } cases[] = {{1, 0, 0}, {1, 15, 15}, {2, 0, 16}, {7, 3, 99}, {4096, 15, 65535}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(StringIdOf(c.block, c.index), c.id);
    EXPECT_EQ(StringBlockOf(c.id), c.block);
    EXPECT_EQ(StringIndexOf(c.id), c.index);
  }
}

std::vector<std::uint8_t> Process(const std::vector<std::uint8_t>& data, std::uint16_t block,
                                  const TStringTableText& text) {
  // The name given to the reader is what a format error later reports as its file name.
  ByteReader in(data, "test.exe");
  ByteWriter out;
  ProcessStringTable(in, block, out, text);
  return out.Take();
}

TEST(WinStringTableTest, FixtureBlocksGiveFortyStringsAndRoundTrip) {
  auto m = testing_tools::LoadWinResFixture();
  if (!m) GTEST_SKIP() << testing_tools::CachedWinResFixture(testing_tools::PeArch::kX64).error;
  std::map<std::uint32_t, WideString> met;
  std::size_t scanned = 0;
  for (std::uint16_t block = 1; block <= 3; ++block) {
    SCOPED_TRACE(block);
    TWinBinaryStream stream(m.get(), nullptr, true, 1033, block, 6);
    ASSERT_EQ(StringTableBlockNumber(stream), block);
    ByteReader in = ResourceDataReader(stream);
    ProcessStringTable(in, block, stream.Output().Writer(), [&](std::uint32_t id, const WideString& native) {
      // emplace keeps the first entry and returns false for a repeated id, so a string delivered
      // twice fails here.
      EXPECT_TRUE(met.emplace(id, native).second) << "met twice: " << id;
      return native;
    });
    // Untouched: the very bytes of the resource.
    EXPECT_EQ(stream.Output().Data(), testing_tools::ResourceBytes(*m, 6, block));
    // The scan pass meets the same strings and writes nothing.
    TWinBinaryStream scan(m.get(), nullptr, false, 1033, block, 6);
    ByteReader scanIn = ResourceDataReader(scan);
    ScanStringTable(scanIn, block, [&](std::uint32_t id, const WideString& native) {
      // at() throws for an id that the writing pass did not deliver, so the scan cannot pass with
      // extra strings.
      EXPECT_EQ(met.at(id), native) << id;
      ++scanned;
    });
    EXPECT_EQ(scan.Output().Size(), 0u);
  }
  EXPECT_EQ(scanned, 40u);
  ASSERT_EQ(met.size(), 40u);
  EXPECT_EQ(met.begin()->first, 1u);  // slot 0 of block 1 is empty and gets nothing
  // Forty distinct ids between 1 and 40 leave no gap: each id in that range was met.
  EXPECT_EQ(met.rbegin()->first, 40u);
  EXPECT_EQ(met[1], u"First string");
  EXPECT_EQ(met[20], u"Gr\u00f6\u00dfe \u20ac");
  EXPECT_EQ(met[30], u"%d files copied");
}

TEST(WinStringTableTest, TranslationsAreWrittenAndEmptySlotsStayEmpty) {
  // Entries 0 and 2 empty, 1 and 3 filled; the block ends after 4 entries.
  auto data = Bytes().U16(0).U16(2).Wide(u"ab").U16(0).U16(1).Wide(u"c").b;
  // Block 7 starts at id 96, so entry 1 is id 97.
  auto out = Process(data, 7, [](std::uint32_t id, const WideString& native) {
    return id == 97 ? WideString(u"Deutsch") : native;
  });
  ByteReader again(out, "out");
  TWinStringTableBlock block = TWinStringTableBlock::Read(again, 7);
  EXPECT_EQ(block.Entries, (std::vector<WideString>{u"", u"Deutsch", u"", u"c"}));
  // Slots that are empty still use up an id, which is why "c" in the last of the four entries is
  // 99.
  EXPECT_EQ(block.Dump(), "96\t-\n97\tDeutsch\n98\t-\n99\tc\n");
  // A short block is written only as far as it went: four entries.
  EXPECT_EQ(out.size(), 2 + (2 + 14) + 2 + (2 + 2));
}

TEST(WinStringTableTest, DamagedAndOversizedEntriesRaise) {
  // A count of 5 with room for 2 units names the offset of the entry text.
  auto data = Bytes().U16(0).U16(5).Wide(u"ab").b;
  try {
    Process(data, 1, [](std::uint32_t, const WideString& s) { return s; });
    FAIL() << "no error";
  } catch (const EFormatError& e) {
    EXPECT_EQ(e.FileName(), "test.exe");
    // Two bytes for the empty entry and two for the count 5 put the start of the text at offset 4.
    EXPECT_EQ(e.Offset(), 4u);
  }
  auto ok = Bytes().U16(1).Wide(u"x").b;
  try {
    Process(ok, 1, [](std::uint32_t, const WideString&) { return WideString(70000, u'x'); });
    // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"String 0 has 70000 characters; a string table entry holds at most 65535.");
  }
}

TEST(WinStringTableTest, NamedOrZeroResourceHasNoBlock) {
  TWinBinaryStream named(nullptr, nullptr, false, 0, TWinResourcePointer::FromName(u"TEXTS"), 6);
  try {
    StringTableBlockNumber(named);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"String table \"TEXTS\" has no block number.");
  }
  // Blocks count from 1, so a numeric resource id of 0 has no block either.
  TWinBinaryStream zero(nullptr, nullptr, false, 0, 0, 6);
  EXPECT_THROW(StringTableBlockNumber(zero), Exception);
}

TEST(WinStringTableTest, MalformedBlocksEndInFormatErrors) {
  auto m = testing_tools::LoadWinResFixture();
  if (!m) GTEST_SKIP() << testing_tools::CachedWinResFixture(testing_tools::PeArch::kX64).error;
  testing_tools::ExpectOnlyFormatErrors(testing_tools::ResourceBytes(*m, 6, 2), [](ByteSpan d) {
    ByteReader in(d, "fuzz");
    ByteWriter out;
    // The text goes back unchanged, so an error can only come from reading or copying the block.
    ProcessStringTable(in, 2, out, [](std::uint32_t, const WideString& s) { return s; });
  });
}

}  // namespace
}  // namespace gs
