#include "platform/memory_regions.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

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

struct TMemoryPrefault::TRun {
  std::atomic<bool> Stop{false};
  std::thread Thread;
  // A child made by fork has none of its parent's threads: a run started
  // before the fork is not joined there.
  pid_t Process = getpid();
};

void TMemoryPrefault::Start(void* start, std::size_t size) noexcept {
  Stop();
#if defined(MADV_POPULATE_WRITE)
  if (!start || size == 0) return;
  // The advice takes whole pages from a page's start: a run that begins
  // inside one (a carving point) begins at that page.
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = address & ~(page - 1);
  size += address - aligned;
  try {
    auto run = std::make_unique<TRun>();
    TRun* raw = run.get();
    char* const from = reinterpret_cast<char*>(aligned);
    run->Thread = std::thread([raw, from, size] {
      for (std::size_t done = 0; done < size && !raw->Stop.load(std::memory_order_relaxed);) {
        const std::size_t step = std::min(kMemoryRegionAlign, size - done);
        // Pages already mapped (the caller got there first) stay as they
        // are. A system without the advice refuses it the first time.
        if (madvise(from + done, step, MADV_POPULATE_WRITE) != 0) break;
        done += step;
      }
    });
    run_ = run.release();
  } catch (...) {
    // No thread: the caller maps its pages itself as it writes them.
  }
#else
  (void)start;
  (void)size;
#endif
}

void TMemoryPrefault::Stop() noexcept {
  if (!run_) return;
  if (run_->Process != getpid()) {
    run_ = nullptr;  // the parent's; its thread is not ours to wait for
    return;
  }
  run_->Stop.store(true, std::memory_order_relaxed);
  try {
    run_->Thread.join();
  } catch (...) {
    // A thread of ours that cannot be joined: it may still read its run,
    // which is left to it.
    run_ = nullptr;
    return;
  }
  delete run_;
  run_ = nullptr;
}

}  // namespace gs
