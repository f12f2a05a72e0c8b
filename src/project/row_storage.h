// Storage of the objects a project holds one or more of per row: links,
// rows, translations and value fields. A scan makes them by the hundred
// thousand, so they come from blocks of one size carved out of large
// regions (backed by huge pages where the system offers them) instead of
// one heap allocation each; a freed block is kept for the next object of
// its size. The classes route their operator new and delete here.
#pragma once

#include <cstddef>

namespace gs {

// A block of at least size bytes, aligned for any of those objects; larger
// objects than the pool serves come from the heap. Throws std::bad_alloc.
void* AllocateRowObject(std::size_t size);
// Gives back a block of AllocateRowObject with the same size.
void FreeRowObject(void* block, std::size_t size) noexcept;

// Blocks in use and bytes taken from the system so far, for tests and
// benchmarks.
struct TRowStorageStats {
  std::size_t BlocksInUse = 0;
  std::size_t BytesReserved = 0;
};
TRowStorageStats RowStorageStats();

}  // namespace gs

// Declares the operators in a class whose objects (and those of its
// descendants) live in the row storage.
#define GS_ROW_STORAGE                                                                       \
  static void* operator new(std::size_t size) { return ::gs::AllocateRowObject(size); }      \
  static void operator delete(void* block, std::size_t size) noexcept {                      \
    ::gs::FreeRowObject(block, size);                                                        \
  }
