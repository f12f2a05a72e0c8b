#include "project/model/row_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/model/typed_fields.h"
#include "project/model/typed_links.h"

namespace gs {
namespace {

struct TBlock {
  char* Start;
  std::size_t Size;
};

// Blocks of every size the pool serves and past it, filled with their own
// byte: none overlaps another, each is aligned, and each keeps its bytes
// while the others are written.
TEST(RowStorageTest, BlocksOfMixedSizesAreAlignedAndApart) {
  std::vector<TBlock> blocks;
  for (int round = 0; round < 40; ++round)
    for (std::size_t size : {1u, 8u, 16u, 17u, 40u, 72u, 100u, 255u, 496u, 512u, 513u, 4000u, 24u, 32u, 48u}) {
      auto* block = static_cast<char*>(AllocateRowObject(size));
      // Blocks go in steps of a pointer; those of a multiple of 16 bytes
      // (the size of any object aligned wider, such as one holding a long
      // double) and those past the pool start on a 16-byte boundary.
      const std::size_t rounded = (size + alignof(void*) - 1) / alignof(void*) * alignof(void*);
      const std::size_t alignment = rounded % 16 == 0 || size > 512 ? 16 : alignof(void*);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << size;
      std::memset(block, static_cast<int>(blocks.size() % 251), size);
      blocks.push_back({block, size});
    }
  std::vector<TBlock> sorted = blocks;
  std::sort(sorted.begin(), sorted.end(), [](const TBlock& a, const TBlock& b) { return a.Start < b.Start; });
  for (std::size_t i = 1; i < sorted.size(); ++i)
    ASSERT_LE(sorted[i - 1].Start + sorted[i - 1].Size, sorted[i].Start);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t k = 0; k < blocks[i].Size; ++k)
      ASSERT_EQ(static_cast<unsigned char>(blocks[i].Start[k]), i % 251) << i;
  for (const TBlock& b : blocks) FreeRowObject(b.Start, b.Size);
}

// Objects holding a long double come on their 16-byte boundary, whatever
// was carved before them.
TEST(RowStorageTest, ObjectsAlignedWiderThanAPointerGetTheirAlignment) {
  std::vector<std::pair<void*, std::size_t>> odd;
  std::vector<std::unique_ptr<TFloatField>> fields;
  std::vector<std::unique_ptr<TFloatLink>> links;
  for (int i = 0; i < 8; ++i) {
    odd.emplace_back(AllocateRowObject(8 * (2 * i + 1)), 8 * (2 * i + 1));
    fields.push_back(std::make_unique<TFloatField>());
    links.push_back(std::make_unique<TFloatLink>());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(fields.back().get()) % alignof(TFloatField), 0u) << i;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(links.back().get()) % alignof(TFloatLink), 0u) << i;
    fields.back()->SetAsExtended(1.5L * i);
    EXPECT_EQ(fields.back()->GetAsExtended(), 1.5L * i);
  }
  for (auto [block, size] : odd) FreeRowObject(block, size);
}

// A freed block serves the next object of its size class, and the count of
// blocks in use goes back to where it was.
TEST(RowStorageTest, FreedBlocksAreReusedAndCounted) {
  const std::size_t before = RowStorageStats().BlocksInUse;
  void* a = AllocateRowObject(72);
  void* b = AllocateRowObject(80);
  EXPECT_EQ(RowStorageStats().BlocksInUse, before + 2);
  FreeRowObject(a, 72);
  EXPECT_EQ(AllocateRowObject(65), a);  // same 72-byte class
  FreeRowObject(a, 65);
  FreeRowObject(b, 80);
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
  FreeRowObject(nullptr, 72);
}

// Tables come zeroed whatever their size, also when one is made again from
// what a freed one (written all over) gave back, and two held at once never
// share a byte.
TEST(RowStorageTest, TablesComeZeroedAndApartAlsoWhenMadeAgain) {
  auto allZero = [](const void* table, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(table);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
  };
  for (std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{(1u << 20) - 1}, std::size_t{1u << 20},
                           std::size_t{(3u << 20) + 5}, std::size_t{9u << 20}}) {
    SCOPED_TRACE(size);
    void* first = AllocateRowTable(size);
    ASSERT_TRUE(allZero(first, size));
    std::memset(first, 0xA5, size);
    void* second = AllocateRowTable(size);
    ASSERT_TRUE(allZero(second, size));
    std::memset(second, 0x5A, size);
    EXPECT_EQ(static_cast<unsigned char*>(first)[size - 1], 0xA5);
    FreeRowTable(first, size);
    for (std::size_t again : {size, size / 2 + 1}) {
      void* table = AllocateRowTable(again);
      EXPECT_TRUE(allZero(table, again)) << again;
      std::memset(table, 0x33, again);
      FreeRowTable(table, again);
    }
    EXPECT_EQ(static_cast<unsigned char*>(second)[0], 0x5A);
    FreeRowTable(second, size);
  }
  FreeRowTable(nullptr, 1u << 20);
}

// Threads that take and give back blocks of the same sizes at once never
// get one block twice: each fills its blocks with its own byte and finds
// them unchanged before it frees them, and the count of blocks in use comes
// back to where it was.
TEST(RowStorageTest, ThreadsAllocatingAtOnceGetBlocksOfTheirOwn) {
  const std::size_t before = RowStorageStats().BlocksInUse;
  constexpr int kThreads = 4;
  std::atomic<int> damaged{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &damaged, &go] {
      while (!go.load()) std::this_thread::yield();
      const auto mark = static_cast<unsigned char>(0x41 + t);
      std::vector<std::pair<unsigned char*, std::size_t>> held;
      for (int round = 0; round < 20000; ++round) {
        const std::size_t size = 8 + static_cast<std::size_t>((round * 7 + t) % 12) * 8;
        auto* block = static_cast<unsigned char*>(AllocateRowObject(size));
        std::memset(block, mark, size);
        held.emplace_back(block, size);
        // Give back some of them, oldest first, so that freed blocks pass
        // from one thread to another through the free lists.
        if (held.size() > 64 || round % 3 == 0) {
          auto [old, oldSize] = held.front();
          held.erase(held.begin());
          for (std::size_t i = 0; i < oldSize; ++i)
            if (old[i] != mark) {
              ++damaged;
              break;
            }
          FreeRowObject(old, oldSize);
        }
      }
      for (auto [old, oldSize] : held) {
        for (std::size_t i = 0; i < oldSize; ++i)
          if (old[i] != mark) {
            ++damaged;
            break;
          }
        FreeRowObject(old, oldSize);
      }
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(damaged.load(), 0);
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
}

// The bytes in use follow the size classes, not the sizes asked for; the
// carved bytes grow only with blocks cut from a region, never with reuse,
// and never pass what was reserved.
TEST(RowStorageTest, BytesInUseAndCarvedFollowTheBlocks) {
  const TRowStorageStats before = RowStorageStats();
  void* a = AllocateRowObject(65);  // a 72-byte block
  void* b = AllocateRowObject(8);
  TRowStorageStats now = RowStorageStats();
  EXPECT_EQ(now.BytesInUse, before.BytesInUse + 80);
  EXPECT_GE(now.BytesCarved, before.BytesCarved);
  EXPECT_LE(now.BytesCarved, now.BytesReserved);
  FreeRowObject(a, 65);
  const TRowStorageStats freed = RowStorageStats();
  EXPECT_EQ(freed.BytesInUse, before.BytesInUse + 8);
  void* c = AllocateRowObject(72);  // the freed block again
  EXPECT_EQ(c, a);
  EXPECT_EQ(RowStorageStats().BytesCarved, freed.BytesCarved);
  EXPECT_EQ(RowStorageStats().BytesInUse, before.BytesInUse + 80);
  FreeRowObject(c, 72);
  FreeRowObject(b, 8);
  EXPECT_EQ(RowStorageStats().BytesInUse, before.BytesInUse);
  // Heap objects past the largest block are not the pool's.
  void* large = AllocateRowObject(4000);
  EXPECT_EQ(RowStorageStats().BytesInUse, before.BytesInUse);
  FreeRowObject(large, 4000);
}

// Once every block is back, the next blocks are carved again from the
// front of the regions, side by side, whatever order the last ones went in
// (a shuffled free leaves the free lists in that order), and no memory the
// system has not backed yet is taken for them.
TEST(RowStorageTest, BlocksMadeOnceAllAreBackLieSideBySide) {
  if (RowStorageStats().BlocksInUse != 0) GTEST_SKIP() << "other blocks are in use";
  std::vector<void*> blocks;
  for (int i = 0; i < 5000; ++i) blocks.push_back(AllocateRowObject(48));
  std::shuffle(blocks.begin(), blocks.end(), std::mt19937(62));
  for (void* block : blocks) FreeRowObject(block, 48);
  const TRowStorageStats freed = RowStorageStats();
  ASSERT_EQ(freed.BlocksInUse, 0u);
  std::vector<char*> again;
  for (int i = 0; i < 5000; ++i) again.push_back(static_cast<char*>(AllocateRowObject(48)));
  for (std::size_t i = 1; i < again.size(); ++i) ASSERT_EQ(again[i], again[i - 1] + 48) << i;
  const TRowStorageStats now = RowStorageStats();
  EXPECT_EQ(now.BytesReserved, freed.BytesReserved);
  EXPECT_EQ(now.BytesCarved, freed.BytesCarved);
  EXPECT_EQ(now.BytesInUse, 5000u * 48);
  // Freed blocks are reused as before while some are still in use.
  FreeRowObject(again[10], 48);
  EXPECT_EQ(AllocateRowObject(48), again[10]);
  for (char* block : again) FreeRowObject(block, 48);
  EXPECT_EQ(RowStorageStats().BlocksInUse, 0u);
}

// Enough blocks to need a second region; every one stays usable.
TEST(RowStorageTest, AllocationsGoOnPastARegion) {
  const std::size_t reserved = RowStorageStats().BytesReserved;
  std::vector<void*> blocks;
  for (std::size_t taken = 0; RowStorageStats().BytesReserved <= reserved + (std::size_t{32} << 20); taken += 496) {
    blocks.push_back(AllocateRowObject(496));
    static_cast<char*>(blocks.back())[495] = 1;
    ASSERT_LT(taken, std::size_t{200} << 20);
  }
  for (void* b : blocks) FreeRowObject(b, 496);
}

// A reservation takes one region for the room asked for, past what the
// storage holds; a second one while it lasts and one too small for a region
// take nothing. Blocks carved through the storage's room into the reserved
// region, and on past the point where the reservation ended, keep their
// bytes: what the end gives back is only what no block took.
TEST(RowStorageTest, AReservationTakesOneRegionAndItsBlocksKeepTheirBytes) {
  constexpr std::size_t kMB = std::size_t{1} << 20;
  constexpr std::size_t kSize = 496;
  const TRowStorageStats before = RowStorageStats();
  // More than all the storage holds: the room carved before the reserved
  // region is at most what was reserved so far.
  const std::size_t asked = before.BytesReserved + 48 * kMB;
  std::vector<unsigned char*> blocks;
  auto fill = [&blocks](std::size_t bytes) {
    for (std::size_t taken = 0; taken < bytes; taken += kSize) {
      auto* block = static_cast<unsigned char*>(AllocateRowObject(kSize));
      std::memset(block, static_cast<int>(blocks.size() % 253), kSize);
      blocks.push_back(block);
    }
  };
  std::size_t region = 0;
  {
    TRowStorageReservation reservation(asked);
    region = RowStorageStats().BytesReserved - before.BytesReserved;
    EXPECT_GE(region, 48 * kMB);
    EXPECT_LE(region, asked + 2 * kMB);
    TRowStorageReservation another(asked);
    TRowStorageReservation small(RowStorageStats().BytesReserved + kMB);
    EXPECT_EQ(RowStorageStats().BytesReserved, before.BytesReserved + region);
    // The carving point ends about half way through the reserved region.
    fill(asked - region / 2);
  }
  fill(8 * kMB);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t k = 0; k < kSize; k += 61) ASSERT_EQ(blocks[i][k], i % 253) << i;
  const TRowStorageStats after = RowStorageStats();
  EXPECT_LE(after.BytesCarved, after.BytesReserved);
  for (unsigned char* block : blocks) FreeRowObject(block, kSize);
  EXPECT_EQ(RowStorageStats().BlocksInUse, before.BlocksInUse);
}

// The project's objects come from the pool and go back to it.
TEST(RowStorageTest, RowsLinksAndFieldsLiveInThePool) {
  const std::size_t before = RowStorageStats().BlocksInUse;
  {
    auto link = std::make_unique<TStringLink>();
    auto row = std::make_unique<TRow>();
    std::unique_ptr<TField> field = TStringField::StaticFieldClass()->Create();
    EXPECT_EQ(RowStorageStats().BlocksInUse, before + 3);
  }
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
}

// Texts of every length the pool serves and past it keep their characters,
// take one block each (none while empty) and give it back.
TEST(RowStorageTest, RowTextKeepsItsCharactersInOneBlock) {
  const std::size_t before = RowStorageStats().BlocksInUse;
  std::vector<TRowText> texts;
  for (std::size_t length : {0u, 1u, 5u, 6u, 7u, 250u, 254u, 300u, 5000u}) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char16_t>(u'a' + i % 26 + (i % 7 == 0 ? 0x400 : 0));
    TRowText kept(text);
    EXPECT_EQ(kept.Str(), text) << length;
    EXPECT_TRUE(kept.Equals(text)) << length;
    EXPECT_EQ(kept.Size(), length);
    EXPECT_EQ(kept.Empty(), length == 0);
    texts.push_back(std::move(kept));
    EXPECT_TRUE(kept.Empty());  // moved from
    EXPECT_EQ(texts.back().Str(), text);
  }
  // Lengths up to 254 characters are pooled; the longer ones come from the
  // heap, so only the pooled ones count here.
  EXPECT_EQ(RowStorageStats().BlocksInUse, before + 6);
  texts.clear();
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
}

TEST(RowStorageTest, RowTextCopiesAssignsAndTakesItsOwnCharacters) {
  const std::size_t before = RowStorageStats().BlocksInUse;
  {
    TRowText a(u"The file could not be saved");
    TRowText b(a);
    EXPECT_EQ(b.Str(), a.Str());
    EXPECT_TRUE(b == a);
    b = b;  // self-copy keeps the text
    EXPECT_EQ(b.Str(), u"The file could not be saved");
    b.Assign(b.Str().substr(4, 4));
    EXPECT_EQ(b.Str(), u"file");
    a = TRowText(u"x");
    EXPECT_EQ(a.Str(), u"x");
    a.Assign(u"");
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(RowStorageStats().BlocksInUse, before + 1);
  }
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
}

// Texts below U+0100 are kept at a byte a character: each still reads back
// as written, equals exactly its own text, and orders as std::u16string
// orders, whichever way each side of a comparison is kept.
TEST(RowStorageTest, RowTextsOfOneAndTwoBytesReadBackAndOrderAsStrings) {
  const std::u16string texts[] = {
      u"", u"a", u"ab", u"abc", u"abd", u"Abc", u"\u00e9t\u00e9", u"\u00ff", u"\u0100", u"a\u0100", u"ab\u0100",
      u"\u00ffz", u"\u0100z", u"\u7f3a", u"a\u7f3a", u"z", std::u16string(1, u'\0'), std::u16string(u"a\0b", 3),
      u"\xd83d\xde00", u"\u00e9"};
  std::vector<TRowText> kept;
  for (const std::u16string& text : texts) kept.emplace_back(text);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].Str(), texts[i]) << i;
    EXPECT_EQ(kept[i].Size(), texts[i].size()) << i;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const int expected = texts[i].compare(texts[k]);
      EXPECT_EQ(kept[i].Compare(kept[k]), expected < 0 ? -1 : (expected > 0 ? 1 : 0)) << i << " " << k;
      EXPECT_EQ(kept[i].Equals(texts[k]), texts[i] == texts[k]) << i << " " << k;
      EXPECT_EQ(kept[i] == kept[k], texts[i] == texts[k]) << i << " " << k;
    }
    const TRowText copy(kept[i]);
    EXPECT_EQ(copy.Str(), texts[i]) << i;
  }
}

// Texts are sorted into one- and two-byte kinds in steps of several
// characters: one character past U+00FF (or just below it) at any place of
// texts of every length up to past two steps still reads back exactly.
TEST(RowStorageTest, RowTextKindHoldsForACharacterAtAnyPlace) {
  const char16_t odd[] = {u'\u0100', u'\u00ff', u'\u8000', u'\uffff', u'\u0180'};
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (char16_t c : odd) {
        std::u16string text(length, u'q');
        for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(u'a' + (i * 7 + length) % 26);
        text[at] = c;
        const TRowText kept(text);
        ASSERT_EQ(kept.Str(), text) << length << " " << at << " " << int(c);
        ASSERT_TRUE(kept.Equals(text)) << length << " " << at;
      }
    }
  }
}

// A one-byte text equals only itself: a text differing at any one place,
// also by a code unit of the same low byte (U+0161 against 'a'), is
// another, in the first sixteen characters, a later group or the tail.
TEST(RowStorageTest, OneByteTextEqualsOnlyItsOwnText) {
  for (std::size_t length = 1; length <= 40; ++length) {
    std::u16string text(length, u'a');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(u'a' + (i * 5 + length) % 26);
    const TRowText kept(text);
    ASSERT_TRUE(kept.Equals(text)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (char16_t other : {static_cast<char16_t>(text[at] + 0x100), static_cast<char16_t>(text[at] ^ 1), u'\0'}) {
        std::u16string changed = text;
        changed[at] = other;
        EXPECT_FALSE(kept.Equals(changed)) << length << " " << at << " " << int(other);
      }
    }
  }
}

// A one-byte text of 500 characters fits a pooled block; the same length
// with one character past U+00FF takes twice the room and goes to the heap.
TEST(RowStorageTest, OneByteTextsTakeHalfTheRoom) {
  const std::size_t before = RowStorageStats().BlocksInUse;
  std::u16string narrow(500, u'\u00e4');
  std::u16string wide = narrow;
  wide[250] = u'\u0101';
  {
    TRowText a(narrow);
    EXPECT_EQ(RowStorageStats().BlocksInUse, before + 1);
    TRowText b(wide);
    EXPECT_EQ(RowStorageStats().BlocksInUse, before + 1);
    EXPECT_EQ(a.Str(), narrow);
    EXPECT_EQ(b.Str(), wide);
    // Assigning moves a text between the two kinds.
    a.Assign(wide);
    b.Assign(narrow);
    EXPECT_EQ(a.Str(), wide);
    EXPECT_EQ(b.Str(), narrow);
    EXPECT_EQ(RowStorageStats().BlocksInUse, before + 1);
  }
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
}

// Inserts and erases at the front, middle and end agree with a vector; the
// storage goes back once the list is empty.
TEST(RowStorageTest, RowPointerListFollowsAVector) {
  const std::size_t before = RowStorageStats().BlocksInUse;
  int values[64];
  TRowPointerList<int> list;
  std::vector<int*> expected;
  for (int i = 0; i < 64; ++i) {
    const std::size_t at = i % 3 == 0 ? 0 : (i % 3 == 1 ? expected.size() : expected.size() / 2);
    list.insert(at, &values[i]);
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), &values[i]);
  }
  ASSERT_EQ(list.size(), expected.size());
  EXPECT_TRUE(std::equal(list.begin(), list.end(), expected.begin()));
  for (std::size_t at : {0u, 31u, 61u, 5u}) {
    list.erase(at);
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
  }
  EXPECT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end()));
  EXPECT_EQ(list.at(3), expected[3]);
  EXPECT_THROW(list.at(list.size()), std::out_of_range);
  list.resize(70);
  EXPECT_EQ(list[69], nullptr);
  EXPECT_EQ(list[59], expected[59]);
  list.resize(2);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], expected[1]);
  while (!list.empty()) list.erase(list.size() - 1);
  EXPECT_EQ(list.begin(), list.end());
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
}

}  // namespace
}  // namespace gs
