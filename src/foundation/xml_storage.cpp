// The storage of the XML tree: shared names, one-word texts, and the node
// pool the tree's small blocks come from.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "foundation/format_limits.h"
#include "foundation/xml_document.h"
#include "foundation/xml_pool.h"
#include "platform/memory_regions.h"

namespace gs {

void TGsXmlName::ReleaseEntry() {
  if (entry_->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete entry_;
  entry_ = nullptr;
}

TGsXmlName TGsXmlName::Lasting(std::u16string_view text) {
  if (text.empty() || text.size() > limits::kMaxLastingXmlNameLength) return TGsXmlName(text);
  struct Table {
    std::mutex Mutex;
    std::unordered_map<std::u16string_view, Entry*> Names;  // views into the entries
  };
  static Table* const table = new Table;  // never destroyed, like its names
  std::lock_guard<std::mutex> lock(table->Mutex);
  TGsXmlName name;
  auto found = table->Names.find(text);
  if (found != table->Names.end()) {
    name.entry_ = found->second;
  } else {
    if (table->Names.size() >= limits::kMaxLastingXmlNames) return TGsXmlName(text);
    name.entry_ = new Entry(text, true);
    table->Names.emplace(std::u16string_view(name.entry_->Text), name.entry_);
  }
  return name;
}

const WideString& TGsXmlName::Str() const {
  static const WideString empty;
  return entry_ ? entry_->Text : empty;
}

void TGsXmlText::Set(std::u16string_view text) {
  if (text.empty()) return;
  if (text.size() <= kSmall) {
    word_.Bits = 0;
    word_.Small[0] = static_cast<char16_t>(text.size() << 1 | 1);
    std::memcpy(word_.Small + 1, text.data(), text.size() * sizeof(char16_t));
    return;
  }
  if (text.size() > UINT32_MAX) throw std::length_error("TGsXmlText");
  auto* block = static_cast<Block*>(XmlBlockNew(BlockSize(text.size())));
  block->Size = static_cast<std::uint32_t>(text.size());
  std::memcpy(block->Chars(), text.data(), text.size() * sizeof(char16_t));
  word_.Heap = block;
}

void TGsXmlText::FreeBlock() noexcept { XmlBlockDelete(word_.Heap, BlockSize(word_.Heap->Size)); }

void TGsXmlText::Reassign(std::u16string_view text) {
  // The source may lie inside this text: the new one is made first.
  TGsXmlText next(text);
  *this = std::move(next);
}

TGsXmlText TGsXmlText::Lasting(std::u16string_view text) {
  if (text.size() <= kSmall || text.size() > limits::kMaxLastingXmlTextLength) return TGsXmlText(text);
  struct Table {
    std::mutex Mutex;
    std::unordered_map<std::u16string_view, Block*> Texts;  // views into the blocks
  };
  static Table* const table = new Table;  // never destroyed, like its blocks
  std::lock_guard<std::mutex> lock(table->Mutex);
  Block* block;
  auto found = table->Texts.find(text);
  if (found != table->Texts.end()) {
    block = found->second;
  } else {
    if (table->Texts.size() >= limits::kMaxLastingXmlTexts) return TGsXmlText(text);
    block = static_cast<Block*>(::operator new(BlockSize(text.size())));
    block->Size = static_cast<std::uint32_t>(text.size());
    std::memcpy(block->Chars(), text.data(), text.size() * sizeof(char16_t));
    table->Texts.emplace(std::u16string_view(block->Chars(), text.size()), block);
  }
  TGsXmlText lasting;
  lasting.word_.Bits = reinterpret_cast<std::uintptr_t>(block) | kLastingBit;
  return lasting;
}

TGsXmlText& TGsXmlText::operator+=(std::u16string_view text) {
  if (text.empty()) return *this;
  WideString joined(View());
  joined += text;
  Assign(joined);
  return *this;
}

// ---------------------------------------------------------------------------
// Node blocks

namespace {

// Blocks of a few sizes, up to kLargestPooled bytes in steps of eight, each
// size carved from 64 KiB slabs of its own. Each thread takes blocks from
// a list of its own and gives freed ones to a second list, so neither needs
// a lock; when the second list grows past a bound, or its thread ends, it
// goes whole to a shared stack of such lists, from which threads refill.
// Slabs are kept for the life of the program and reused.
//
// Address-sanitizer builds keep the pool, so the allocator that ships is the
// one tested: a block is poisoned from its release to its next allocation,
// and the pool's own list links are opened only for the moment it reads or
// writes them, so any other touch of a freed node is reported.

using TPoolLink = xml_pool::TLink;

// The first block of a list on the shared stack also holds the list's last
// block and the next list.
struct TPoolSegment : TPoolLink {
  TPoolLink* Tail;
  TPoolSegment* NextSegment;
};

// The pool's access to the header of a free block: opened, read or written,
// poisoned again.
inline TPoolLink* NextOf(TPoolLink* link) {
  UnpoisonMemory(link, sizeof(TPoolLink));
  TPoolLink* next = link->Next;
  PoisonMemory(link, sizeof(TPoolLink));
  return next;
}
inline void SetNext(TPoolLink* link, TPoolLink* next) {
  UnpoisonMemory(link, sizeof(TPoolLink));
  link->Next = next;
  PoisonMemory(link, sizeof(TPoolLink));
}
inline TPoolSegment ReadSegment(TPoolLink* link) {
  UnpoisonMemory(link, sizeof(TPoolSegment));
  TPoolSegment copy = *static_cast<TPoolSegment*>(link);
  PoisonMemory(link, sizeof(TPoolSegment));
  return copy;
}
inline void WriteSegment(TPoolLink* link, TPoolLink* next, TPoolLink* tail, TPoolSegment* nextSegment) {
  UnpoisonMemory(link, sizeof(TPoolSegment));
  auto* segment = static_cast<TPoolSegment*>(link);
  segment->Next = next;
  segment->Tail = tail;
  segment->NextSegment = nextSegment;
  PoisonMemory(link, sizeof(TPoolSegment));
}

// Plain data (xml_document.h), so it stays usable while the thread's other
// objects are destroyed; Closed sends the rest of the thread's frees to the
// shared stack.
using TPoolCache = xml_pool::TCache;

class TNodePool {
 public:
  explicit TNodePool(std::size_t size) : size_(size) {}
  // The thread's lists of blocks of a size class: taking and giving back
  // stay here while the lists last.
  static void* Allocate(int id) {
    TPoolCache& cache = xml_pool::tCaches[id];
    // The block freed last is taken first: it is still in the cache, so a
    // reader that frees each unit it read reuses the same few blocks.
    if (TPoolLink* recent = cache.Freed) {
      cache.Freed = NextOf(recent);
      if (--cache.FreedCount == 0) cache.FreedTail = nullptr;
      UnpoisonMemory(recent, SizeOf(id));
      return recent;
    }
    TPoolLink* link = cache.Active;
    if (!link) return AllocateRefilled(id);
    return TakeActive(id, cache, link);
  }
  static void* TakeActive(int id, TPoolCache& cache, TPoolLink* link) {
    cache.Active = NextOf(link);
    // Reused blocks are cold: the next one is fetched while this one is used.
    if (cache.Active) __builtin_prefetch(cache.Active, 1);
    UnpoisonMemory(link, SizeOf(id));
    return link;
  }
  static void Free(int id, void* p) noexcept {
    TPoolCache& cache = xml_pool::tCaches[id];
    auto* link = static_cast<TPoolLink*>(p);
    PoisonMemory(link, SizeOf(id));
    SetNext(link, cache.Freed);
    if (!cache.Freed) cache.FreedTail = link;
    cache.Freed = link;
    if (++cache.FreedCount > kCacheLimit || cache.Closed) FreeSlow(id, cache);
  }
  static std::size_t SizeOf(int id) { return static_cast<std::size_t>(id + 1) * kStep; }
  void Close(TPoolCache& cache) noexcept;
  // When every block of this pool lies free in the shared lists and this
  // thread's, empties the lists and adds the slabs to empty (to be given
  // back and kept for NewSlab); slabs of the general heap go back to it.
  void ReleaseFreeSlabs(TPoolCache& cache, std::vector<char*>& empty);
  // Gives the system the pages of the slabs and keeps them for NewSlab;
  // returns their bytes.
  static std::size_t KeepEmptySlabs(std::vector<char*>& empty);
  static constexpr std::size_t kStep = xml_pool::kStep;
  static constexpr std::size_t kSmallest = xml_pool::kSmallest;
  static_assert(kSmallest >= sizeof(TPoolSegment), "a free block holds a list's header");
  static constexpr std::size_t kLargestPooled = xml_pool::kLargestPooled;
  static constexpr int kPoolCount = xml_pool::kClassCount;
  static int ClassOf(std::size_t size) { return xml_pool::ClassOf(size); }

 private:
  static constexpr std::size_t kSlabBytes = 64 * 1024;
  static constexpr std::size_t kRegionBytes = kMemoryRegionAlign;
  static_assert(kRegionBytes % kSlabBytes == 0, "regions hold whole slabs");
  static char* NewSlab();
  // The region slabs are carved from, and the run that maps its pages in
  // ahead of the reader (TXmlBlockReservation). Never destroyed, like the
  // pools.
  struct TCarver {
    std::mutex Mutex;
    char* Next = nullptr;
    char* End = nullptr;
    TMemoryPrefault Prefault;
    std::uint64_t Reservation = 0;  // the reservation whose pages are mapped ahead; 0 none
    std::uint64_t LastReservation = 0;
    // While a reservation lasts: where the carving point starts the next
    // run, and the end of the pages mapped ahead so far.
    char* AheadFrom = nullptr;
    char* MappedTo = nullptr;
  };
  // The pages are mapped this far ahead of the carving point at most, so
  // the room a reservation overestimates is never mapped.
  static constexpr std::size_t kMapAheadBytes = std::size_t{8} << 20;
  // Under the carver's lock, once a slab was carved.
  static void MapAhead(TCarver& carver) noexcept;
  static TCarver& Carver() {
    static auto* carver = new TCarver;
    return *carver;
  }
  friend class gs::TXmlBlockReservation;
  // Slabs whose pages went back to the system, for NewSlab to carve again.
  static std::mutex& EmptySlabsMutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<char*>& EmptySlabs() {
    static auto* slabs = new std::vector<char*>;  // never destroyed, like the pools
    return *slabs;
  }
  static constexpr std::size_t kCacheLimit = xml_pool::kCacheLimit;
  // Kept out of line, so the fast paths above need no saved registers.
  [[gnu::noinline]] static TPoolLink* AllocateSlow(int id, TPoolCache& cache);
  [[gnu::noinline]] static void* AllocateRefilled(int id) {
    TPoolCache& cache = xml_pool::tCaches[id];
    return TakeActive(id, cache, AllocateSlow(id, cache));
  }
  [[gnu::noinline]] static void FreeSlow(int id, TPoolCache& cache) noexcept;
  void Refill(TPoolCache& cache);
  void GiveBack(TPoolLink* head, TPoolLink* tail, std::size_t count, TPoolCache& cache) noexcept;

  const std::size_t size_;
  std::mutex mutex_;
  TPoolSegment* segments_ = nullptr;
  std::vector<void*> slabs_;
  // The blocks the slabs were cut into, and those on the shared stack
  // (lengths_ holds each list's, in the stack's order); counted_ goes off
  // for good if a length could not be noted, and no slab is given back.
  std::size_t carved_ = 0;
  std::size_t shared_ = 0;
  std::vector<std::uint32_t> lengths_;
  bool counted_ = true;
};


// Slabs of every size class are cut from shared regions of huge pages: a
// tree of a large file fills hundreds of megabytes, and the system maps
// them a huge page at a time instead of 4 KiB at a time (several times
// faster on a first read). Where no region can be had, from the heap.
char* TNodePool::NewSlab() {
  {
    std::lock_guard<std::mutex> lock(EmptySlabsMutex());
    if (!EmptySlabs().empty()) {
      char* slab = EmptySlabs().back();
      EmptySlabs().pop_back();
      return slab;
    }
  }
  TCarver& carver = Carver();
  {
    std::lock_guard<std::mutex> lock(carver.Mutex);
    if (carver.Next == carver.End) {
      carver.Next = static_cast<char*>(AllocateMemoryRegion(kRegionBytes));
      carver.End = carver.Next ? carver.Next + kRegionBytes : nullptr;
      carver.MappedTo = carver.AheadFrom = carver.Next;  // a reservation's tree outgrew its room
    }
    if (carver.Next) {
      char* slab = carver.Next;
      carver.Next += kSlabBytes;
      if (carver.Reservation != 0 && carver.Next >= carver.AheadFrom) MapAhead(carver);
      return slab;
    }
  }
  return static_cast<char*>(::operator new(kSlabBytes));
}

void TNodePool::MapAhead(TCarver& carver) noexcept {
  char* const from = std::max(carver.MappedTo, carver.Next);
  char* const to = carver.End - carver.Next > static_cast<std::ptrdiff_t>(kMapAheadBytes) ? carver.Next + kMapAheadBytes
                                                                                         : carver.End;
  carver.AheadFrom = carver.Next + kMapAheadBytes / 2;
  if (to <= from) return;
  carver.MappedTo = to;
  carver.Prefault.Start(from, static_cast<std::size_t>(to - from));
}

// The pools are never destroyed: blocks may be freed by static objects that
// outlive any destruction order.
TNodePool& PoolAt(int id) {
  static TNodePool** const pools = [] {
    auto** made = new TNodePool*[TNodePool::kPoolCount];
    for (int i = 0; i < TNodePool::kPoolCount; ++i)
      made[i] = new TNodePool(static_cast<std::size_t>(i + 1) * TNodePool::kStep);
    return made;
  }();
  return *pools[id];
}

// Gives the thread's lists back when the thread ends.
struct TPoolCloser {
  ~TPoolCloser();
};
thread_local TPoolCloser tPoolCloser;

void TNodePool::GiveBack(TPoolLink* head, TPoolLink* tail, std::size_t count, TPoolCache& cache) noexcept {
  if (head == cache.Freed) {
    cache.Freed = cache.FreedTail = nullptr;
    cache.FreedCount = 0;
  }
  auto* segment = static_cast<TPoolSegment*>(head);
  std::lock_guard<std::mutex> lock(mutex_);
  WriteSegment(segment, NextOf(segment), tail, segments_);
  segments_ = segment;
  if (counted_) {
    try {
      lengths_.push_back(static_cast<std::uint32_t>(count));
      shared_ += count;
    } catch (const std::bad_alloc&) {
      counted_ = false;
    }
  }
}

void TNodePool::Close(TPoolCache& cache) noexcept {
  cache.Closed = true;
  if (cache.Freed) GiveBack(cache.Freed, cache.FreedTail, cache.FreedCount, cache);
  if (cache.Active) {
    TPoolLink* tail = cache.Active;
    std::size_t count = 1;
    for (; TPoolLink* next = NextOf(tail); ++count) tail = next;
    TPoolLink* head = cache.Active;
    cache.Active = nullptr;
    GiveBack(head, tail, count, cache);
  }
}

TPoolCloser::~TPoolCloser() {
  for (int id = 0; id < TNodePool::kPoolCount; ++id) PoolAt(id).Close(xml_pool::tCaches[id]);
}

void TNodePool::ReleaseFreeSlabs(TPoolCache& cache, std::vector<char*>& empty) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!counted_ || slabs_.empty()) return;
  // This thread's lists are short (a slab's worth at most): they are
  // counted here; the shared lists were counted as they came.
  std::size_t mine = cache.FreedCount;
  for (TPoolLink* link = cache.Active; link; link = NextOf(link)) ++mine;
  // A block in use, or kept by another thread, keeps every slab: slabs are
  // given back only when the whole pool lies free here. After a large tree
  // that is the common case, and it needs no walk through the blocks.
  if (shared_ + mine != carved_) return;
  empty.reserve(empty.size() + slabs_.size());
  cache.Active = nullptr;
  cache.Freed = cache.FreedTail = nullptr;
  cache.FreedCount = 0;
  segments_ = nullptr;
  lengths_.clear();
  shared_ = carved_ = 0;
  for (void* slab : slabs_) {
    if ((reinterpret_cast<std::uintptr_t>(slab) & (kSlabBytes - 1)) != 0)
      ::operator delete(slab);  // one of the general heap's (no region could be had)
    else
      empty.push_back(static_cast<char*>(slab));
  }
  slabs_.clear();
  slabs_.shrink_to_fit();
}

std::size_t TNodePool::KeepEmptySlabs(std::vector<char*>& empty) {
  // Neighbouring slabs go back in one call: whole huge pages are dropped
  // rather than split slab by slab. The pages read as zeros when next
  // touched.
  std::sort(empty.begin(), empty.end());
  for (std::size_t i = 0; i < empty.size();) {
    std::size_t j = i + 1;
    while (j < empty.size() && empty[j] == empty[j - 1] + kSlabBytes) ++j;
    madvise(empty[i], (j - i) * kSlabBytes, MADV_DONTNEED);
    i = j;
  }
  std::lock_guard<std::mutex> lock(EmptySlabsMutex());
  try {
    // Taken from the end: the lowest addresses are carved first again.
    EmptySlabs().insert(EmptySlabs().end(), empty.rbegin(), empty.rend());
  } catch (const std::bad_alloc&) {
    // Without room in the list the slabs stay unused; their pages are gone.
  }
  return empty.size() * kSlabBytes;
}

void TNodePool::Refill(TPoolCache& cache) {
  (void)&tPoolCloser;  // the thread's closer runs at its end
  if (cache.Freed) {
    cache.Active = cache.Freed;
    cache.Freed = cache.FreedTail = nullptr;
    cache.FreedCount = 0;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (TPoolSegment* segment = segments_) {
      const TPoolSegment head = ReadSegment(segment);
      segments_ = head.NextSegment;
      std::uint32_t length = 0;
      if (counted_) {
        length = lengths_.back();
        lengths_.pop_back();
      }
      if (cache.Closed && head.Next) {
        // A thread past its end takes one block and leaves the rest.
        auto* rest = static_cast<TPoolSegment*>(head.Next);
        WriteSegment(rest, NextOf(rest), head.Tail, segments_);
        segments_ = rest;
        SetNext(segment, nullptr);
        if (counted_) {
          lengths_.push_back(length - 1);  // in the room just given up
          shared_ -= 1;
        }
      } else if (counted_) {
        shared_ -= length;
      }
      cache.Active = segment;
      return;
    }
    slabs_.reserve(slabs_.size() + 1);
  }
  char* slab = NewSlab();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slabs_.push_back(slab);
    carved_ += kSlabBytes / size_;
  }
  PoisonMemory(slab, kSlabBytes);
  TPoolLink* head = nullptr;
  for (std::size_t i = kSlabBytes / size_; i-- > 0;) {
    auto* link = reinterpret_cast<TPoolLink*>(slab + i * size_);
    SetNext(link, head);
    head = link;
  }
  cache.Active = head;
}

}  // namespace

TPoolLink* TNodePool::AllocateSlow(int id, TPoolCache& cache) {
  PoolAt(id).Refill(cache);
  return cache.Active;
}

void TNodePool::FreeSlow(int id, TPoolCache& cache) noexcept {
  PoolAt(id).GiveBack(cache.Freed, cache.FreedTail, cache.FreedCount, cache);
}

TXmlBlockReservation::TXmlBlockReservation(std::size_t bytes) {
  using Pool = TNodePool;
  std::size_t held;
  {
    std::lock_guard<std::mutex> lock(Pool::EmptySlabsMutex());
    held = Pool::EmptySlabs().size() * Pool::kSlabBytes;
  }
  Pool::TCarver& carver = Pool::Carver();
  std::lock_guard<std::mutex> lock(carver.Mutex);
  held += static_cast<std::size_t>(carver.End - carver.Next);
  // What the pool holds is carved first; a small tree is not worth a
  // thread.
  if (bytes <= held || bytes - held < kMinimumBytes) return;
  const std::size_t size = bytes - held;
  char* region = static_cast<char*>(AllocateMemoryRegion(size));
  if (!region) return;
  // The rest of the region being carved joins the empty slabs (its pages
  // were never touched, so nothing is given back).
  if (carver.Next != carver.End) {
    try {
      std::lock_guard<std::mutex> slabs(Pool::EmptySlabsMutex());
      for (char* slab = carver.End; slab != carver.Next;) Pool::EmptySlabs().push_back(slab -= Pool::kSlabBytes);
    } catch (const std::bad_alloc&) {
      // Without room in the list those slabs stay unused.
    }
  }
  carver.Next = region;
  carver.End = region + ((size + kMemoryRegionAlign - 1) & ~(kMemoryRegionAlign - 1));
  carver.MappedTo = region;
  id_ = carver.Reservation = ++carver.LastReservation;
  Pool::MapAhead(carver);
}

void TXmlBlockReservation::End() noexcept {
  if (id_ == 0) return;
  TNodePool::TCarver& carver = TNodePool::Carver();
  std::lock_guard<std::mutex> lock(carver.Mutex);
  if (carver.Reservation == id_) {
    carver.Prefault.Stop();
    // Pages mapped ahead that no slab took go back; they read as zeros
    // when carved later.
    if (carver.MappedTo > carver.Next)
      madvise(carver.Next, static_cast<std::size_t>(carver.MappedTo - carver.Next), MADV_DONTNEED);
    carver.Reservation = 0;
  }
  id_ = 0;
}

std::size_t ReleaseFreeXmlBlocks() {
  std::vector<char*> empty;
  try {
    for (int id = 0; id < TNodePool::kPoolCount; ++id) PoolAt(id).ReleaseFreeSlabs(xml_pool::tCaches[id], empty);
  } catch (const std::bad_alloc&) {
    // No room to note the slabs: those noted so far still go.
  }
  return TNodePool::KeepEmptySlabs(empty);
}

namespace xml_pool {

__thread TCache tCaches[kClassCount];

void* NewSlow(std::size_t size) {
  if (size > TNodePool::kLargestPooled) return ::operator new(size);
  return TNodePool::Allocate(TNodePool::ClassOf(size));
}

void DeleteSlow(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > TNodePool::kLargestPooled) {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size);
#else
    ::operator delete(block);
#endif
  } else {
    TNodePool::Free(TNodePool::ClassOf(size), block);
  }
}

}  // namespace xml_pool

}  // namespace gs
