// Storage of the objects a project holds one or more of per row: links,
// rows, translations and value fields. A scan makes them by the hundred
// thousand, so they come from blocks of one size carved out of large
// regions (backed by huge pages where the system offers them) instead of
// one heap allocation each; a freed block is kept for the next object of
// its size, and once every block is back the regions are carved again from
// their start. The classes route their operator new and delete here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

// A block of at least size bytes, aligned for any of those objects; larger
// objects than the pool serves come from the heap. Throws std::bad_alloc.
void* AllocateRowObject(std::size_t size);
// Gives back a block of AllocateRowObject with the same size.
void FreeRowObject(void* block, std::size_t size) noexcept;

// Blocks in use, their bytes, the bytes carved out of the regions so far
// (what the system has had to back) and the bytes taken from the system,
// for tests and benchmarks.
struct TRowStorageStats {
  std::size_t BlocksInUse = 0;
  std::size_t BytesReserved = 0;
  std::size_t BytesInUse = 0;
  std::size_t BytesCarved = 0;
};
TRowStorageStats RowStorageStats();

// A zeroed table of size bytes that is read and written at random places
// (the name index of an item with many links). A large one comes from
// regions backed by huge pages: on small pages nearly every look at a table
// of some megabytes also misses the processor's cache of page mappings,
// which costs more than the look itself. The regions are kept for the
// program's life, as the storage's are; a freed table is cleared and serves
// the next one it can hold. Throws std::bad_alloc.
void* AllocateRowTable(std::size_t size);
// Gives back a table of AllocateRowTable with the same size.
void FreeRowTable(void* table, std::size_t size) noexcept;

// The rows of a project, about bytes of row storage, are about to be made
// (a large file read): the storage takes room for them in one region and
// maps its pages in on a thread of their own, front to back, so that the
// rows mostly find them mapped instead of waiting on each first write for
// the system to zero a fresh page. End (or the destructor), once the rows are
// made, stops that and gives back the pages no block took. One reservation
// at a time: another made meanwhile does nothing.
class TRowStorageReservation {
 public:
  explicit TRowStorageReservation(std::size_t bytes);
  ~TRowStorageReservation() { End(); }
  TRowStorageReservation(const TRowStorageReservation&) = delete;
  TRowStorageReservation& operator=(const TRowStorageReservation&) = delete;
  void End() noexcept;

 private:
  std::uint64_t id_ = 0;
};

// A UTF-16 text kept in the row storage: one block with the length and the
// characters, one pointer in its owner and nothing at all while empty. The
// values and comments of rows use it instead of a string on the heap. A
// text whose characters all lie below U+0100 (most texts a scan reads) is
// kept at one byte a character; the text read back is the same.
class TRowText {
 public:
  TRowText() noexcept = default;
  explicit TRowText(std::u16string_view text) { Assign(text); }
  TRowText(const TRowText& other) { CopyFrom(other); }
  TRowText(TRowText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  TRowText& operator=(const TRowText& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  TRowText& operator=(TRowText&& other) noexcept {
    TBlock* block = other.block_;
    other.block_ = block_;
    block_ = block;
    return *this;
  }
  ~TRowText() { Clear(); }

  std::u16string Str() const;
  bool operator==(const TRowText& other) const noexcept { return Compare(other) == 0; }
  bool Equals(std::u16string_view text) const noexcept;
  // -1, 0 or 1 by UTF-16 code units, as std::u16string compares.
  int Compare(const TRowText& other) const noexcept;
  bool Empty() const noexcept { return block_ == nullptr; }
  std::size_t Size() const noexcept { return block_ ? block_->Size & kSizeMask : 0; }
  void Assign(std::u16string_view text);
  void Clear() noexcept;

 private:
  static constexpr std::uint32_t kNarrow = 0x80000000u;
  static constexpr std::uint32_t kSizeMask = ~kNarrow;
  struct TBlock {
    std::uint32_t Size;  // characters, and kNarrow for one byte each
    bool Narrow() const noexcept { return (Size & kNarrow) != 0; }
    std::size_t Length() const noexcept { return Size & kSizeMask; }
    std::size_t Bytes() const noexcept { return sizeof(TBlock) + Length() * (Narrow() ? 1 : sizeof(char16_t)); }
    unsigned char* Bytes8() noexcept { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Bytes8() const noexcept { return reinterpret_cast<const unsigned char*>(this + 1); }
    char16_t* Chars() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
    const char16_t* Chars() const noexcept { return reinterpret_cast<const char16_t*>(this + 1); }
  };
  void CopyFrom(const TRowText& other);
  TBlock* block_ = nullptr;
};

// A name kept in the row storage, as TRowText keeps a text but always at
// two bytes a character, so that it reads in place: the names of links,
// which lookups and sorting compare many times each.
class TRowName {
 public:
  TRowName() noexcept = default;
  TRowName(const TRowName& other) { Assign(other.View()); }
  TRowName& operator=(const TRowName& other) {
    if (this != &other) Assign(other.View());
    return *this;
  }
  ~TRowName() { Clear(); }

  // Valid until the name changes.
  std::u16string_view View() const noexcept {
    return block_ ? std::u16string_view(block_->Chars(), block_->Size) : std::u16string_view();
  }
  bool Empty() const noexcept { return block_ == nullptr; }
  // The text may be a view of this name's own characters.
  void Assign(std::u16string_view text);
  void Clear() noexcept;

 private:
  struct TBlock {
    std::uint32_t Size;
    char16_t* Chars() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
    const char16_t* Chars() const noexcept { return reinterpret_cast<const char16_t*>(this + 1); }
  };
  static std::size_t BlockBytes(std::size_t size) noexcept { return sizeof(TBlock) + size * sizeof(char16_t); }
  TBlock* block_ = nullptr;
};

// A list of pointers kept in the row storage: one pointer in its owner, the
// count and room in front of the entries, nothing at all while empty. The
// entries are not owned; a row frees its translations itself.
class TRowPointers {
 public:
  TRowPointers() noexcept = default;
  TRowPointers(const TRowPointers&) = delete;
  TRowPointers& operator=(const TRowPointers&) = delete;
  ~TRowPointers() { Release(); }

  std::size_t Size() const noexcept { return block_ ? block_->Size : 0; }
  void* const* Begin() const noexcept { return block_ ? block_->Entries() : nullptr; }
  void* const* End() const noexcept { return block_ ? block_->Entries() + block_->Size : nullptr; }
  void*& Entry(std::size_t index) noexcept { return block_->Entries()[index]; }
  void* Entry(std::size_t index) const noexcept { return block_->Entries()[index]; }
  // Throws std::out_of_range past the end.
  void* At(std::size_t index) const;
  void Insert(std::size_t index, void* entry);
  void Erase(std::size_t index) noexcept;
  // New entries are null; dropped ones are forgotten.
  void Resize(std::size_t size);
  // Gives the storage back; the entries are forgotten.
  void Release() noexcept;

 private:
  struct TBlock {
    std::uint32_t Size;
    std::uint32_t Room;
    void** Entries() noexcept { return reinterpret_cast<void**>(this + 1); }
    void* const* Entries() const noexcept { return reinterpret_cast<void* const*>(this + 1); }
  };
  static std::size_t BlockBytes(std::size_t room) noexcept { return sizeof(TBlock) + room * sizeof(void*); }
  void Reserve(std::size_t room);
  TBlock* block_ = nullptr;
};

// The typed face of TRowPointers.
template <class T>
class TRowPointerList {
 public:
  std::size_t size() const noexcept { return list_.Size(); }
  bool empty() const noexcept { return list_.Size() == 0; }
  T* const* begin() const noexcept { return reinterpret_cast<T* const*>(list_.Begin()); }
  T* const* end() const noexcept { return reinterpret_cast<T* const*>(list_.End()); }
  T* operator[](std::size_t index) const noexcept { return static_cast<T*>(list_.Entry(index)); }
  T* at(std::size_t index) const { return static_cast<T*>(list_.At(index)); }
  void set(std::size_t index, T* entry) noexcept { list_.Entry(index) = entry; }
  void push_back(T* entry) { list_.Insert(list_.Size(), entry); }
  void insert(std::size_t index, T* entry) { list_.Insert(index, entry); }
  void erase(std::size_t index) noexcept { list_.Erase(index); }
  void resize(std::size_t size) { list_.Resize(size); }
  void clear() noexcept { list_.Release(); }

 private:
  TRowPointers list_;
};

}  // namespace gs

// Declares the operators in a class whose objects (and those of its
// descendants) live in the row storage.
#define GS_ROW_STORAGE                                                                       \
  static void* operator new(std::size_t size) { return ::gs::AllocateRowObject(size); }      \
  static void operator delete(void* block, std::size_t size) noexcept {                      \
    ::gs::FreeRowObject(block, size);                                                        \
  }
