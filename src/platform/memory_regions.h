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

// Maps in the pages of part of a region on a thread of its own, front to
// back, one huge page at a step, while the caller fills the region from the
// front: the caller then mostly finds its pages mapped instead of waiting on
// each first write for the system to give it a zeroed one. Advice only:
// where no thread or no such advice can be had, nothing happens. Stop (and
// the destructor) returns once no page is mapped in any more.
class TMemoryPrefault {
 public:
  TMemoryPrefault() = default;
  ~TMemoryPrefault() { Stop(); }
  TMemoryPrefault(const TMemoryPrefault&) = delete;
  TMemoryPrefault& operator=(const TMemoryPrefault&) = delete;
  // Stops any earlier run first.
  void Start(void* start, std::size_t size) noexcept;
  void Stop() noexcept;

 private:
  struct TRun;
  TRun* run_ = nullptr;
};

}  // namespace gs
