/*
 * Serves small memory blocks from 32 size classes, 16 to 512 bytes in steps of 16, and builds a
 * compact UTF-16 text and a compact pointer list on them. A request takes the head of its class's
 * free list, or else cuts a block from the front of the current region, which is replaced when its
 * rest is too short. A freed block returns to the list that its size selects, so the size given
 * back must fall in the class it was allocated from. One mutex guards the lists, the region bounds
 * and the counters. Requests above 512 bytes go to the heap and are not counted.
 */
#include "project/row_storage.h"

#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>

#include "platform/memory_regions.h"

namespace gs {

namespace {

constexpr std::size_t kGrain = 16;
// Larger objects are few (targets, documents) and go to the heap.
constexpr std::size_t kLargestBlock = 512;
constexpr std::size_t kClasses = kLargestBlock / kGrain;
// Each region is carved in turn; one region serves about 30,000 rows.
constexpr std::size_t kRegionSize = std::size_t{32} << 20;

struct TFreeBlock {
  TFreeBlock* Next;
};

class TRowStorage {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t bytes = (index + 1) * kGrain;
    if (TFreeBlock* block = free_[index]) {
      // The block was poisoned when it went on the list, so it must be opened before its Next is
      // read.
      UnpoisonMemory(block, bytes);
      free_[index] = block->Next;
      ++inUse_;
      return block;
    }
    // Both pointers start as null, so the first request finds zero bytes left and fetches a region
    // here.
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
      // What is left of the region goes to the free lists of the sizes it
      // still holds.
      Scatter();
      void* region = AllocateMemoryRegion(kRegionSize);
      // Scatter has already moved next_ to end_, so a throw here leaves the storage consistent and
      // a later call can try again.
      if (!region) throw std::bad_alloc();
      next_ = static_cast<char*>(region);
      end_ = next_ + kRegionSize;
      reserved_ += kRegionSize;
      PoisonMemory(region, kRegionSize);
    }
    void* block = next_;
    UnpoisonMemory(block, bytes);
    next_ += bytes;
    ++inUse_;
    return block;
  }

  void Free(void* block, std::size_t size) noexcept {
    const std::size_t index = ClassOf(size);
    std::lock_guard<std::mutex> lock(mutex_);
    auto* entry = static_cast<TFreeBlock*>(block);
    // The link lives inside the freed block itself and has to be written before the block is
    // poisoned.
    entry->Next = free_[index];
    free_[index] = entry;
    PoisonMemory(block, (index + 1) * kGrain);
    --inUse_;
  }

  TRowStorageStats Stats() {
    std::lock_guard<std::mutex> lock(mutex_);
    return {inUse_, reserved_};
  }

 private:
  // Sizes 1 to 16 give class 0, 17 gives class 1 and 512 gives class 31. Zero is handled apart
  // because size - 1 would wrap around.
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

  // Runs when less than the wanted block is left, so at most 496 bytes. A rest of 48 becomes one
  // block of class 2.
  void Scatter() {
    while (static_cast<std::size_t>(end_ - next_) >= kGrain) {
      std::size_t bytes = static_cast<std::size_t>(end_ - next_);
      if (bytes > kLargestBlock) bytes = kLargestBlock;
      bytes -= bytes % kGrain;
      auto* entry = reinterpret_cast<TFreeBlock*>(next_);
      const std::size_t index = bytes / kGrain - 1;
      UnpoisonMemory(entry, sizeof(TFreeBlock));
      entry->Next = free_[index];
      free_[index] = entry;
      PoisonMemory(entry, bytes);
      next_ += bytes;
    }
  }

  std::mutex mutex_;
  TFreeBlock* free_[kClasses] = {};
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t inUse_ = 0;
  std::size_t reserved_ = 0;
};

// Never destroyed: objects may be freed by other static destructors.
TRowStorage& Storage() {
  static TRowStorage* storage = new TRowStorage;
  return *storage;
}

}  // namespace

void* AllocateRowObject(std::size_t size) {
  if (size > kLargestBlock) return ::operator new(size);
  return Storage().Allocate(size);
}

void FreeRowObject(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargestBlock) {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size);
#else
    ::operator delete(block);
#endif
    return;
  }
  Storage().Free(block, size);
}

TRowStorageStats RowStorageStats() { return Storage().Stats(); }

void TRowText::Assign(std::u16string_view text) {
  if (text.empty()) {
    Clear();
    return;
  }
  // Keeps the character count within the 32 bits of the Size field and the byte count below from
  // overflowing.
  if (text.size() > UINT32_MAX / sizeof(char16_t) - sizeof(TBlock)) throw std::length_error("Text too long");
  // The new block is filled before the old one goes: the text may lie in it.
  auto* block = static_cast<TBlock*>(AllocateRowObject(BlockBytes(text.size())));
  block->Size = static_cast<std::uint32_t>(text.size());
  std::memcpy(block->Chars(), text.data(), text.size() * sizeof(char16_t));
  Clear();
  block_ = block;
}

void* TRowPointers::At(std::size_t index) const {
  if (index >= Size()) throw std::out_of_range("Row list index out of range");
  return Entry(index);
}

// Expects room to be at least the current size. The allocation comes before any change, so a throw
// leaves the list as it was.
void TRowPointers::Reserve(std::size_t room) {
  if (room > UINT32_MAX) throw std::length_error("Row list too long");
  auto* block = static_cast<TBlock*>(AllocateRowObject(BlockBytes(room)));
  const std::size_t size = Size();
  block->Size = static_cast<std::uint32_t>(size);
  block->Room = static_cast<std::uint32_t>(room);
  if (size > 0) std::memcpy(block->Entries(), block_->Entries(), size * sizeof(void*));
  Release();
  block_ = block;
}

// The room grows 1, 2, 3, 4, then by half: 6, 9, 13.
void TRowPointers::Insert(std::size_t index, void* entry) {
  const std::size_t size = Size();
  if (index > size) throw std::out_of_range("Row list index out of range");
  // One more at a time: most lists hold one or two entries for good.
  if (!block_ || block_->Room == size) Reserve(size < 4 ? size + 1 : size + size / 2);
  // Fetched after Reserve, which may have replaced the block.
  void** entries = block_->Entries();
  std::memmove(entries + index + 1, entries + index, (size - index) * sizeof(void*));
  entries[index] = entry;
  ++block_->Size;
}

void TRowPointers::Erase(std::size_t index) noexcept {
  const std::size_t size = Size();
  if (index >= size) return;
  void** entries = block_->Entries();
  std::memmove(entries + index, entries + index + 1, (size - index - 1) * sizeof(void*));
  // An emptied list gives up its block, so it costs no more than one that was never filled.
  if (--block_->Size == 0) Release();
}

void TRowPointers::Resize(std::size_t size) {
  if (size == 0) {
    Release();
    return;
  }
  const std::size_t old = Size();
  if (!block_ || block_->Room < size) Reserve(size);
  // Clears the new entries, among them old pointers that an earlier shrink left in the room.
  if (size > old) std::memset(block_->Entries() + old, 0, (size - old) * sizeof(void*));
  block_->Size = static_cast<std::uint32_t>(size);
}

void TRowPointers::Release() noexcept {
  if (!block_) return;
  // The size is worked out from Room, the count the block was allocated for; Size changes with
  // Insert and Erase.
  FreeRowObject(block_, BlockBytes(block_->Room));
  block_ = nullptr;
}

void TRowText::Clear() noexcept {
  if (!block_) return;
  // A text has no spare room, so its Size gives the allocated size and must not change while the
  // block lives.
  FreeRowObject(block_, BlockBytes(block_->Size));
  block_ = nullptr;
}

}  // namespace gs
