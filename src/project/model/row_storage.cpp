#include "project/model/row_storage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <stdexcept>
#include <thread>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/memory_regions.h"

namespace gs {

namespace {

// Block sizes go up in steps of a pointer. An object aligned wider than a
// pointer (one holding a long double) has a size that is a multiple of its
// alignment, so blocks whose size is a multiple of kWideAlignment start on
// such a boundary and every other block on a pointer's.
constexpr std::size_t kGrain = alignof(void*);
constexpr std::size_t kWideAlignment = alignof(std::max_align_t);
static_assert(kWideAlignment % kGrain == 0 && kWideAlignment <= 2 * kGrain);
// Larger objects are few (targets, documents) and go to the heap.
constexpr std::size_t kLargestBlock = 512;
constexpr std::size_t kClasses = kLargestBlock / kGrain;
// Each region is carved in turn; one region serves about 30,000 rows.
constexpr std::size_t kRegionSize = std::size_t{32} << 20;
// Once a program has filled a whole region (a large project), the pages of
// the next few megabytes past the carving point are mapped in ahead of it on
// a thread of their own (TMemoryPrefault), this far ahead at most: a small
// project maps nothing ahead, a large one at most this much it may not use.
constexpr std::size_t kMapAheadBytes = std::size_t{8} << 20;
// A reservation smaller than this is carved from what the storage holds or
// maps ahead anyway.
constexpr std::size_t kMinimumReservation = std::size_t{16} << 20;

struct TFreeBlock {
  TFreeBlock* Next;
};

// The lock of the storage. A scan takes it several times a row and almost
// never finds it held, so the free path is one atomic exchange and one
// store, inline; a thread that finds it held spins briefly and then yields
// its turn until the holder (which holds it only for a few instructions, or
// while a region is mapped) lets go.
class TStorageLock {
 public:
  void lock() noexcept {
    if (!held_.exchange(true, std::memory_order_acquire)) return;
    Wait();
  }
  void unlock() noexcept { held_.store(false, std::memory_order_release); }

 private:
  void Wait() noexcept {
    for (int tries = 0;;) {
      while (held_.load(std::memory_order_relaxed)) {
        if (++tries < 128) {
#if defined(__SSE2__)
          _mm_pause();
#endif
        } else {
          std::this_thread::yield();
        }
      }
      if (!held_.exchange(true, std::memory_order_acquire)) return;
    }
  }

  std::atomic<bool> held_{false};
};

#if defined(__SSE2__)
// The sixteen bytes at in, each widened to its code unit: the first eight
// in lo, the last eight in hi.
inline void WidenSixteen(const unsigned char* in, __m128i& lo, __m128i& hi) noexcept {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  lo = _mm_unpacklo_epi8(bytes, zero);
  hi = _mm_unpackhi_epi8(bytes, zero);
}
#endif

class TRowStorage {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size);
    std::unique_lock<TStorageLock> lock(lock_);
    const std::size_t bytes = (index + 1) * kGrain;
    if (TFreeBlock* block = free_[index]) {
      UnpoisonMemory(block, bytes);
      free_[index] = block->Next;
      ++inUse_;
      bytesInUse_ += bytes;
      return block;
    }
    const bool wide = bytes % kWideAlignment == 0;
    if (static_cast<std::size_t>(end_ - next_) < bytes + (wide ? kGrain : 0)) NextRegion();
    if (wide) AlignNext();
    void* block = next_;
    UnpoisonMemory(block, bytes);
    next_ += bytes;
    ++inUse_;
    bytesInUse_ += bytes;
    if (next_ < aheadFrom_) return block;
    // Half the pages mapped ahead are taken: the next ones are mapped,
    // outside the lock.
    char* const from = std::max(mappedTo_, next_);
    char* const to = std::min(end_, next_ + kMapAheadBytes);
    aheadFrom_ = next_ + kMapAheadBytes / 2;
    if (to <= from) return block;
    mappedTo_ = to;
    lock.unlock();
    MapAhead(from, static_cast<std::size_t>(to - from));
    return block;
  }

  void Free(void* block, std::size_t size) noexcept {
    const std::size_t index = ClassOf(size);
    std::lock_guard<TStorageLock> lock(lock_);
    auto* entry = static_cast<TFreeBlock*>(block);
    entry->Next = free_[index];
    free_[index] = entry;
    PoisonMemory(block, (index + 1) * kGrain);
    bytesInUse_ -= (index + 1) * kGrain;
    if (--inUse_ == 0) Restart();
  }

  // Room for about bytes more is taken in one region past those kept, and
  // its pages are mapped in on a thread of their own from now on, front to
  // back; 0 when what the storage holds is room enough or no region could
  // be had, else the reservation's number for EndReservation.
  std::uint64_t Reserve(std::size_t bytes) {
    std::unique_lock<TStorageLock> lock(lock_);
    std::size_t held = regions_.empty() ? 0 : static_cast<std::size_t>(end_ - next_);
    for (std::size_t i = current_ + 1; i < regions_.size(); ++i) held += regions_[i].Size;
    if (reservation_ != 0 || bytes <= held || bytes - held < kMinimumReservation) return 0;
    const std::size_t size = (bytes - held + kMemoryRegionAlign - 1) & ~(kMemoryRegionAlign - 1);
    regions_.reserve(regions_.size() + 1);
    auto* region = static_cast<char*>(AllocateMemoryRegion(size));
    if (!region) return 0;
    PoisonMemory(region, size);
    regions_.push_back({region, size, 0, true});
    reserved_ += size;
    reservedRegion_ = regions_.size() - 1;
    // A storage that has carved nothing yet carves from the new region at
    // once; one that has goes on where it is and reaches it in turn.
    if (!next_) {
      current_ = reservedRegion_;
      StartCarving();
    }
    reservation_ = ++lastReservation_;
    const std::uint64_t id = reservation_;
    lock.unlock();
    reservedPrefault_.Start(region, size);
    return id;
  }

  // The reservation is over: its mapping in stops, and the pages of its
  // region that no block took go back to the system (they read as zeros
  // when carved later). From here on the region is carved as any other.
  void EndReservation(std::uint64_t id) noexcept {
    {
      std::lock_guard<TStorageLock> lock(lock_);
      if (id == 0 || reservation_ != id) return;
    }
    // The thread takes no lock of the storage; it is joined outside it.
    reservedPrefault_.Stop();
    std::lock_guard<TStorageLock> lock(lock_);
    reservation_ = 0;
    TRegion& region = regions_[reservedRegion_];
    region.Ahead = false;
    char* const end = region.Start + region.Size;
    char* from = end;
    if (current_ == reservedRegion_)
      from = next_;
    else if (current_ < reservedRegion_)
      from = region.Start;
    // Whole huge pages only: the one being carved stays whole.
    from = region.Start + ((static_cast<std::size_t>(from - region.Start) + kMemoryRegionAlign - 1) &
                           ~(kMemoryRegionAlign - 1));
    if (from < end) madvise(from, static_cast<std::size_t>(end - from), MADV_DONTNEED);
    region.Carved = std::min(region.Carved, static_cast<std::size_t>(from - region.Start));
    if (current_ == reservedRegion_) {
      // The rest is mapped ahead of the carving as in any other region.
      mappedTo_ = std::max(next_, from);
      aheadFrom_ = next_;
    }
  }

  TRowStorageStats Stats() {
    std::lock_guard<TStorageLock> lock(lock_);
    NoteCarved();
    std::size_t carved = 0;
    for (const TRegion& region : regions_) carved += region.Carved;
    return {inUse_, reserved_, bytesInUse_, carved};
  }

 private:
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

  // What is left of the region goes to the free lists of the sizes it
  // still holds; carving goes on in the next region kept, or a new one.
  void NextRegion() {
    Scatter();
    NoteCarved();
    if (current_ + 1 < regions_.size()) {
      ++current_;
    } else {
      regions_.reserve(regions_.size() + 1);
      void* region = AllocateMemoryRegion(kRegionSize);
      if (!region) throw std::bad_alloc();
      PoisonMemory(region, kRegionSize);
      regions_.push_back({static_cast<char*>(region), kRegionSize, 0, false});
      reserved_ += kRegionSize;
      current_ = regions_.size() - 1;
    }
    StartCarving();
  }

  // Carving starts at the front of regions_[current_]: what it carved
  // before is backed by the system already, and pages are mapped ahead of
  // the rest once the program has filled one region. A reserved region is
  // being mapped in whole already.
  void StartCarving() noexcept {
    const TRegion& region = regions_[current_];
    next_ = region.Start;
    end_ = next_ + region.Size;
    mappedTo_ = region.Ahead ? end_ : region.Start + region.Carved;
    aheadFrom_ = !region.Ahead && reserved_ > kRegionSize ? next_ : end_;
  }

  void NoteCarved() noexcept {
    if (regions_.empty()) return;
    TRegion& region = regions_[current_];
    const auto carved = static_cast<std::size_t>(next_ - region.Start);
    if (carved > region.Carved) region.Carved = carved;
  }

  // Every block is back: the free lists are forgotten and carving starts
  // again at the front of the first region. The objects made next lie side
  // by side in the order they are made, in memory the system has backed
  // already, however the last ones went (a project freed in any order, its
  // blocks scattered over the free lists). Free blocks are poisoned
  // already, and so is what was never carved.
  void Restart() noexcept {
    if (regions_.empty()) return;
    NoteCarved();
    for (TFreeBlock*& list : free_) list = nullptr;
    current_ = 0;
    StartCarving();
  }

  // A thread that finds another one starting a run leaves those pages to
  // the writer.
  void MapAhead(char* from, std::size_t size) noexcept {
    std::unique_lock<std::mutex> lock(aheadMutex_, std::try_to_lock);
    if (lock.owns_lock()) prefault_.Start(from, size);
  }

  // The piece before the next wide boundary goes to the free list of its
  // size.
  void AlignNext() {
    if (reinterpret_cast<std::uintptr_t>(next_) % kWideAlignment == 0) return;
    auto* entry = reinterpret_cast<TFreeBlock*>(next_);
    UnpoisonMemory(entry, sizeof(TFreeBlock));
    entry->Next = free_[0];
    free_[0] = entry;
    PoisonMemory(entry, kGrain);
    next_ += kGrain;
  }

  void Scatter() {
    if (static_cast<std::size_t>(end_ - next_) >= kGrain) AlignNext();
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

  TStorageLock lock_;
  TFreeBlock* free_[kClasses] = {};
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t inUse_ = 0;
  std::size_t reserved_ = 0;
  std::size_t bytesInUse_ = 0;
  // Every region taken from the system, kept for good, with the most of it
  // ever carved (a region left for the next is carved whole: what was left
  // of it went to the free lists); carving takes place in regions_[current_].
  struct TRegion {
    char* Start;
    std::size_t Size;
    std::size_t Carved;
    bool Ahead;  // a reservation's, being mapped in whole
  };
  std::vector<TRegion> regions_;
  std::size_t current_ = 0;
  // Mapping ahead: where the carving point starts the next run, and the end
  // of the pages mapped ahead so far.
  char* aheadFrom_ = nullptr;
  char* mappedTo_ = nullptr;
  std::mutex aheadMutex_;
  TMemoryPrefault prefault_;
  // The reservation under way (0 for none), its region and its mapping in.
  std::uint64_t reservation_ = 0;
  std::uint64_t lastReservation_ = 0;
  std::size_t reservedRegion_ = 0;
  TMemoryPrefault reservedPrefault_;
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

namespace {

// Tables from this size on come from regions; smaller ones fit the
// processor's page cache on small pages too.
constexpr std::size_t kSmallestRegionTable = std::size_t{1} << 20;

// The regions of freed tables, kept cleared for the next table they can
// hold (the smallest that does), as the storage keeps its own.
class TRowTables {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t rounded = Rounded(size);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto best = kept_.end();
      for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->Size >= rounded && (best == kept_.end() || it->Size < best->Size)) best = it;
      if (best != kept_.end()) {
        void* table = best->Start;
        *best = kept_.back();
        kept_.pop_back();
        ++out_;
        return table;
      }
      // Room for the entry it leaves when freed, so that freeing cannot fail.
      kept_.reserve(kept_.size() + 1 + out_);
      ++out_;
    }
    void* table = AllocateMemoryRegion(rounded);
    if (!table) {
      std::lock_guard<std::mutex> lock(mutex_);
      --out_;
      throw std::bad_alloc();
    }
    return table;
  }

  // The table's own bytes are cleared; the rest of its region was never
  // written.
  void Free(void* table, std::size_t size) noexcept {
    std::memset(table, 0, size);
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.push_back({table, Rounded(size)});
    if (out_ > 0) --out_;
  }

 private:
  static std::size_t Rounded(std::size_t size) noexcept {
    return (size + kMemoryRegionAlign - 1) / kMemoryRegionAlign * kMemoryRegionAlign;
  }
  struct TKept {
    void* Start;
    std::size_t Size;
  };
  std::mutex mutex_;
  std::vector<TKept> kept_;
  std::size_t out_ = 0;  // region tables handed out
};

TRowTables& Tables() {
  static TRowTables* tables = new TRowTables;
  return *tables;
}

// Sanitizer builds take every table from the heap, where a step past its
// end is reported.
#if defined(GS_MEMORY_POISON)
constexpr bool kRegionTables = false;
#else
constexpr bool kRegionTables = true;
#endif

}  // namespace

void* AllocateRowTable(std::size_t size) {
  if (size == 0) size = 1;
  if (!kRegionTables || size < kSmallestRegionTable) {
    void* table = std::calloc(1, size);
    if (!table) throw std::bad_alloc();
    return table;
  }
  if (size > SIZE_MAX - kMemoryRegionAlign) throw std::bad_alloc();
  return Tables().Allocate(size);
}

void FreeRowTable(void* table, std::size_t size) noexcept {
  if (!table) return;
  if (size == 0) size = 1;
  if (!kRegionTables || size < kSmallestRegionTable) {
    std::free(table);
    return;
  }
  Tables().Free(table, size);
}

TRowStorageReservation::TRowStorageReservation(std::size_t bytes) {
  try {
    id_ = Storage().Reserve(bytes);
  } catch (const std::bad_alloc&) {
    // No room to note the region: the storage grows as it goes.
  }
}

void TRowStorageReservation::End() noexcept {
  Storage().EndReservation(id_);
  id_ = 0;
}

void TRowText::Assign(std::u16string_view text) {
  if (text.empty()) {
    Clear();
    return;
  }
  if (text.size() > kSizeMask / sizeof(char16_t) - sizeof(TBlock)) throw std::length_error("Text too long");
  const std::size_t n = text.size();
  const char16_t* in = text.data();
  std::size_t i = 0;
  char16_t high = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    __m128i any = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
    // The last eight units again rather than the rest one by one.
    if (i < n) any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - 8)));
    i = n;
    high = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi16(any, 8), _mm_setzero_si128())) == 0xFFFF ? 0 : 0x100;
  }
#endif
  for (; i < n; ++i) high |= in[i];
  const bool narrow = high < 0x100;
  const std::size_t bytes = sizeof(TBlock) + text.size() * (narrow ? 1 : sizeof(char16_t));
  auto* block = static_cast<TBlock*>(AllocateRowObject(bytes));
  block->Size = static_cast<std::uint32_t>(text.size()) | (narrow ? kNarrow : 0);
  if (narrow) {
    unsigned char* out = block->Bytes8();
    std::size_t j = 0;
#if defined(__SSE2__)
    // Sixteen units at a time, then the last sixteen (or, in a shorter
    // text, the first and the last eight) again over what is written
    // already, rather than the rest one by one.
    auto pack16 = [in, out](std::size_t at) {
      const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
      const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(lo, hi));
    };
    auto pack8 = [in, out](std::size_t at) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(units, units));
    };
    if (n >= 16) {
      for (; j + 16 <= n; j += 16) pack16(j);
      if (j < n) pack16(n - 16);
      j = n;
    } else if (n >= 8) {
      pack8(0);
      pack8(n - 8);
      j = n;
    }
#endif
    for (; j < n; ++j) out[j] = static_cast<unsigned char>(in[j]);
  } else {
    std::memcpy(block->Chars(), text.data(), text.size() * sizeof(char16_t));
  }
  Clear();
  block_ = block;
}

void TRowText::CopyFrom(const TRowText& other) {
  TBlock* block = nullptr;
  if (other.block_) {
    const std::size_t bytes = other.block_->Bytes();
    block = static_cast<TBlock*>(AllocateRowObject(bytes));
    std::memcpy(block, other.block_, bytes);
  }
  Clear();
  block_ = block;
}

std::u16string TRowText::Str() const {
  if (!block_) return {};
  if (!block_->Narrow()) return std::u16string(block_->Chars(), block_->Length());
  std::u16string text(block_->Length(), u'\0');
  const unsigned char* in = block_->Bytes8();
  char16_t* out = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a step, each widened to its code unit.
  for (; i + 16 <= n; i += 16) {
    __m128i lo, hi;
    WidenSixteen(in + i, lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), hi);
  }
#endif
  for (; i < n; ++i) out[i] = in[i];
  return text;
}

bool TRowText::Equals(std::u16string_view text) const noexcept {
  if (text.size() != Size()) return false;
  if (!block_) return true;
  if (!block_->Narrow()) return std::u16string_view(block_->Chars(), block_->Length()) == text;
  const unsigned char* in = block_->Bytes8();
  const char16_t* units = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes widened at a step against sixteen code units.
  for (; i + 16 <= n; i += 16) {
    __m128i lo, hi;
    WidenSixteen(in + i, lo, hi);
    lo = _mm_cmpeq_epi16(lo, _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i)));
    hi = _mm_cmpeq_epi16(hi, _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8)));
    if (_mm_movemask_epi8(_mm_and_si128(lo, hi)) != 0xFFFF) return false;
  }
#endif
  for (; i < n; ++i)
    if (units[i] != in[i]) return false;
  return true;
}

int TRowText::Compare(const TRowText& other) const noexcept {
  const std::size_t a = Size();
  const std::size_t b = other.Size();
  const std::size_t n = a < b ? a : b;
  int c = 0;
  if (n > 0) {
    const bool narrowA = block_->Narrow();
    const bool narrowB = other.block_->Narrow();
    if (narrowA && narrowB) {
      // memcmp compares unsigned bytes: the order of the code units.
      c = std::memcmp(block_->Bytes8(), other.block_->Bytes8(), n);
    } else if (!narrowA && !narrowB) {
      c = std::char_traits<char16_t>::compare(block_->Chars(), other.block_->Chars(), n);
    } else {
      for (std::size_t i = 0; i < n && c == 0; ++i) {
        const char16_t x = narrowA ? block_->Bytes8()[i] : block_->Chars()[i];
        const char16_t y = narrowB ? other.block_->Bytes8()[i] : other.block_->Chars()[i];
        if (x != y) c = x < y ? -1 : 1;
      }
    }
  }
  if (c == 0) return a < b ? -1 : (a > b ? 1 : 0);
  return c < 0 ? -1 : 1;
}

void TRowName::Assign(std::u16string_view text) {
  if (text.empty()) {
    Clear();
    return;
  }
  if (text.size() > UINT32_MAX / sizeof(char16_t) - sizeof(TBlock)) throw std::length_error("Name too long");
  // The new block is filled before the old one goes: the text may lie in it.
  auto* block = static_cast<TBlock*>(AllocateRowObject(BlockBytes(text.size())));
  block->Size = static_cast<std::uint32_t>(text.size());
  std::memcpy(block->Chars(), text.data(), text.size() * sizeof(char16_t));
  Clear();
  block_ = block;
}

void TRowName::Clear() noexcept {
  if (!block_) return;
  FreeRowObject(block_, BlockBytes(block_->Size));
  block_ = nullptr;
}

void* TRowPointers::At(std::size_t index) const {
  if (index >= Size()) throw std::out_of_range("Row list index out of range");
  return Entry(index);
}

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

void TRowPointers::Insert(std::size_t index, void* entry) {
  const std::size_t size = Size();
  if (index > size) throw std::out_of_range("Row list index out of range");
  // One more at a time: most lists hold one or two entries for good.
  if (!block_ || block_->Room == size) Reserve(size < 4 ? size + 1 : size + size / 2);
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
  if (--block_->Size == 0) Release();
}

void TRowPointers::Resize(std::size_t size) {
  if (size == 0) {
    Release();
    return;
  }
  const std::size_t old = Size();
  if (!block_ || block_->Room < size) Reserve(size);
  if (size > old) std::memset(block_->Entries() + old, 0, (size - old) * sizeof(void*));
  block_->Size = static_cast<std::uint32_t>(size);
}

void TRowPointers::Release() noexcept {
  if (!block_) return;
  FreeRowObject(block_, BlockBytes(block_->Room));
  block_ = nullptr;
}

void TRowText::Clear() noexcept {
  if (!block_) return;
  FreeRowObject(block_, block_->Bytes());
  block_ = nullptr;
}

}  // namespace gs
