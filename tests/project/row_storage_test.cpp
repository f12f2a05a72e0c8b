#include "project/row_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "project/links.h"
#include "project/rows.h"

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
    for (std::size_t size : {1u, 8u, 16u, 17u, 40u, 72u, 100u, 255u, 496u, 512u, 513u, 4000u}) {
      auto* block = static_cast<char*>(AllocateRowObject(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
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

// A freed block serves the next object of its size class, and the count of
// blocks in use goes back to where it was.
TEST(RowStorageTest, FreedBlocksAreReusedAndCounted) {
  const std::size_t before = RowStorageStats().BlocksInUse;
  void* a = AllocateRowObject(72);
  void* b = AllocateRowObject(80);
  EXPECT_EQ(RowStorageStats().BlocksInUse, before + 2);
  FreeRowObject(a, 72);
  EXPECT_EQ(AllocateRowObject(65), a);  // same 80-byte class
  FreeRowObject(a, 65);
  FreeRowObject(b, 80);
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
  FreeRowObject(nullptr, 72);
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

}  // namespace
}  // namespace gs
