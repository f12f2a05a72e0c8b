#include "platform/memory_regions.h"

#include <sys/mman.h>

#include <cstdint>

namespace gs {

void* AllocateMemoryRegion(std::size_t size) noexcept {
  const std::size_t align = kMemoryRegionAlign;
  if (size == 0 || size > SIZE_MAX - 2 * align) return nullptr;
  size = (size + align - 1) & ~(align - 1);
  // Map one alignment more, then give back the parts in front of and past
  // the aligned region.
  void* mapped = mmap(nullptr, size + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + align - 1) & ~(std::uintptr_t{align} - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = start + size + align;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
#if defined(MADV_HUGEPAGE)
  // Advice only: without huge pages the region works the same.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

}  // namespace gs
