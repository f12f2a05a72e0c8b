#include "platform/memory_regions.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace gs {
namespace {

std::size_t ResidentPages(const char* from, std::size_t size) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> pages((size + page - 1) / page);
  if (mincore(const_cast<char*>(from), size, pages.data()) != 0) return 0;
  std::size_t resident = 0;
  for (unsigned char p : pages) resident += p & 1;
  return resident;
}

// A run asked to begin inside a page (where a carving point stands) maps in
// the pages from that one on; the run's start need not be a page's.
TEST(MemoryRegionsTest, APrefaultFromInsideAPageMapsThePagesAsked) {
  constexpr std::size_t kSize = std::size_t{8} << 20;
  char* const region = static_cast<char*>(AllocateMemoryRegion(kSize));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region) % kMemoryRegionAlign, 0u);
  EXPECT_EQ(ResidentPages(region, kSize), 0u);
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t asked = 4 * kMemoryRegionAlign - 200;
  TMemoryPrefault prefault;
  prefault.Start(region + 200, asked);
  // The run is the thread's: it is waited for, not timed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ResidentPages(region, 4 * kMemoryRegionAlign) < 4 * kMemoryRegionAlign / page &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  prefault.Stop();
  EXPECT_EQ(ResidentPages(region, 4 * kMemoryRegionAlign), 4 * kMemoryRegionAlign / page);
  // Mapped in means zero-filled, as a first write would have found it.
  for (std::size_t i = 0; i < 4 * kMemoryRegionAlign; i += 4093) ASSERT_EQ(region[i], 0) << i;
  // Nothing past the run.
  EXPECT_EQ(ResidentPages(region + 4 * kMemoryRegionAlign, kSize - 4 * kMemoryRegionAlign), 0u);
}

}  // namespace
}  // namespace gs
