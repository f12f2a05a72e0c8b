// Large regions of memory for allocators that carve them up themselves (the
// XML node pool): aligned, and backed by huge pages where the system offers
// them, since mapping fresh small pages one by one costs more than filling
// them.
#pragma once

#include <cstddef>

namespace gs {

// Regions are whole multiples of this and aligned to it.
inline constexpr std::size_t kMemoryRegionAlign = std::size_t{2} << 20;

// A zero-filled region of size bytes (rounded up to kMemoryRegionAlign),
// kept for the life of the program. Null when the system gives no memory.
void* AllocateMemoryRegion(std::size_t size) noexcept;

}  // namespace gs
