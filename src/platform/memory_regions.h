// Large regions of memory for allocators that carve them up themselves (the
// XML node pool, the project's row storage): aligned, and backed by huge
// pages where the system offers them, since mapping fresh small pages one by
// one costs more than filling them.
#pragma once

#include <cstddef>

// Address-sanitizer builds keep these allocators and poison what they hold
// but have not handed out, so a touch of a freed block is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define GS_MEMORY_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GS_MEMORY_POISON 1
#endif
#endif
#if defined(GS_MEMORY_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace gs {

#if defined(GS_MEMORY_POISON)
inline void PoisonMemory(void* p, std::size_t size) { ASAN_POISON_MEMORY_REGION(p, size); }
inline void UnpoisonMemory(void* p, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(p, size); }
#else
inline void PoisonMemory(void*, std::size_t) {}
inline void UnpoisonMemory(void*, std::size_t) {}
#endif

// Regions are whole multiples of this and aligned to it.
inline constexpr std::size_t kMemoryRegionAlign = std::size_t{2} << 20;

// A zero-filled region of size bytes (rounded up to kMemoryRegionAlign),
// kept for the life of the program. Null when the system gives no memory.
void* AllocateMemoryRegion(std::size_t size) noexcept;

}  // namespace gs
