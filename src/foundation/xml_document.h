// The XML engine's document model and writer: nodes, attributes with typed
// access, the predefined-entity table with its escaping rules, and
// TGsXmlFile, through which every XML file of the system is read and written.
// The reader is implemented in xml_parser.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/objects.h"
#include "foundation/text_file.h"
#include "foundation/time_stamp.h"
#include "foundation/xml_parser.h"
#include "platform/memory_regions.h"
#include "platform/text_types.h"

namespace gs {

// A small set over an enumeration with fewer members than Storage has bits.
template <typename E, typename Storage = std::uint32_t>
class TGsSet {
 public:
  constexpr TGsSet() = default;
  constexpr TGsSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= Bit(m);
  }
  static constexpr TGsSet FromBits(std::uint32_t bits) {
    TGsSet s;
    s.bits_ = static_cast<Storage>(bits);
    return s;
  }
  constexpr bool Has(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr void Include(E m) { bits_ = static_cast<Storage>(bits_ | Bit(m)); }
  constexpr void Exclude(E m) { bits_ = static_cast<Storage>(bits_ & ~Bit(m)); }
  constexpr std::uint32_t Bits() const { return bits_; }
  constexpr TGsSet operator|(TGsSet o) const { return FromBits(bits_ | o.bits_); }
  constexpr TGsSet operator&(TGsSet o) const { return FromBits(bits_ & o.bits_); }
  constexpr TGsSet operator-(TGsSet o) const { return FromBits(bits_ & ~o.bits_); }
  constexpr bool operator==(const TGsSet&) const = default;

 private:
  static constexpr std::uint32_t Bit(E m) { return 1u << static_cast<unsigned>(m); }
  Storage bits_ = 0;
};

enum TGsXmlNodeKind : std::uint8_t {
  xnDeclaration,
  xnDocType,
  xnElementDecl,
  xnCData,
  xnElement,
  xnEmptyElement,
  xnText,
  xnWhiteSpace,
  xnComment,
  xnScript,
  xnInstruction,
};

enum TGsXmlCharForm { cfPlain, cfDecimal, cfHex, cfNamed };
enum TGsXmlEntityKind { ekPredefined, ekInternal, ekExternal };
enum TGsXmlFormatOption { xfKeepWhiteSpace, xfTrimText, xfEmptyTags };

using TGsXmlCharForms = TGsSet<TGsXmlCharForm, std::uint8_t>;
using TGsXmlEntityKinds = TGsSet<TGsXmlEntityKind>;
using TGsXmlFormatOptions = TGsSet<TGsXmlFormatOption>;

// The five predefined entities, in the fixed order of the form tables.
enum TGsXmlPredefined { peAmp, peApos, peQuot, peGt, peLt };
inline constexpr int kPredefinedCount = 5;
using TGsXmlOutputForms = TGsXmlCharForm[kPredefinedCount];
using TGsXmlSeenForms = TGsXmlCharForms[kPredefinedCount];

// The most explicit form of a set (named over hex over decimal over plain).
TGsXmlCharForm HighestForm(TGsXmlCharForms forms);

// The global switch of the persistent objects: typed attribute writes with
// the skip flag leave out values equal to their defaults while it is on.
extern bool OmitDefaultAttributes;

// Type information for enumerations written by identifier ("tsReady").
// A type whose Kind is not kEnumeration makes ReadEnum fail.
struct TGsTypeInfo {
  enum Kind { kEnumeration, kOther };
  const char16_t* Name;
  Kind TypeKind;
  std::vector<WideString> Identifiers;  // in ordinal order
};

class TGsXmlTag;
class TGsXmlEntities;

// The read side both kinds of node string share: the string members the
// code around reads them with, and comparison and concatenation with plain
// strings, all through the derived class's View().
template <typename T>
class TGsXmlStringReads {
 public:
  std::size_t length() const { return View().size(); }
  char16_t operator[](std::size_t index) const { return View()[index]; }
  char16_t front() const { return View().front(); }
  char16_t back() const { return View().back(); }
  std::u16string_view::const_iterator begin() const { return View().begin(); }
  std::u16string_view::const_iterator end() const { return View().end(); }
  int compare(std::u16string_view other) const { return View().compare(other); }
  WideString substr(std::size_t pos, std::size_t count = WideString::npos) const {
    return WideString(View().substr(pos, count));
  }
  std::size_t find(std::u16string_view s, std::size_t pos = 0) const { return View().find(s, pos); }
  std::size_t find(char16_t c, std::size_t pos = 0) const { return View().find(c, pos); }
  std::size_t rfind(char16_t c, std::size_t pos = WideString::npos) const { return View().rfind(c, pos); }

  friend bool operator==(const T& a, std::u16string_view b) { return a.View() == b; }
  friend bool operator==(const T& a, const WideString& b) { return a.View() == std::u16string_view(b); }
  friend bool operator==(const T& a, const char16_t* b) { return a.View() == std::u16string_view(b); }
  friend bool operator<(const T& a, const T& b) { return a.View() < b.View(); }
  friend bool operator<(const T& a, std::u16string_view b) { return a.View() < b; }
  friend bool operator<(std::u16string_view a, const T& b) { return a < b.View(); }
  friend WideString operator+(const T& a, std::u16string_view b) {
    WideString r(a.View());
    r += b;
    return r;
  }
  friend WideString operator+(const T& a, const WideString& b) { return a + std::u16string_view(b); }
  friend WideString operator+(const T& a, const char16_t* b) { return a + std::u16string_view(b); }
  friend WideString operator+(const T& a, char16_t b) {
    WideString r(a.View());
    r += b;
    return r;
  }
  friend WideString operator+(WideString a, const T& b) {
    a += b.View();
    return a;
  }
  friend WideString operator+(const char16_t* a, const T& b) { return WideString(a) + b; }
  friend WideString operator+(char16_t a, const T& b) { return WideString(1, a) + b; }

 private:
  std::u16string_view View() const { return static_cast<const T&>(*this).View(); }
};

// An element or attribute name. A document repeats a few names many times,
// so a name is one pointer to a shared text: the reader hands out one copy
// per distinct name (a lasting one, see Lasting), and copying a name copies
// the pointer. Names made otherwise are reference-counted. Reads like a
// const WideString.
class TGsXmlName : public TGsXmlStringReads<TGsXmlName> {
 public:
  TGsXmlName() = default;
  TGsXmlName(std::u16string_view text) : entry_(Make(text)) {}  // NOLINT: reads as a string
  TGsXmlName(const WideString& text) : TGsXmlName(std::u16string_view(text)) {}  // NOLINT
  TGsXmlName(const char16_t* text) : TGsXmlName(std::u16string_view(text)) {}  // NOLINT
  TGsXmlName(const TGsXmlName& other) noexcept : entry_(other.entry_) { Retain(); }
  TGsXmlName(TGsXmlName&& other) noexcept : entry_(other.entry_) { other.entry_ = nullptr; }
  ~TGsXmlName() { Release(); }
  TGsXmlName& operator=(const TGsXmlName& other) noexcept {
    if (entry_ != other.entry_) {
      other.Retain();
      Release();
      entry_ = other.entry_;
    }
    return *this;
  }
  TGsXmlName& operator=(TGsXmlName&& other) noexcept {
    if (this != &other) {
      Release();
      entry_ = other.entry_;
      other.entry_ = nullptr;
    }
    return *this;
  }
  TGsXmlName& operator=(std::u16string_view text) {
    if (View() != text) *this = TGsXmlName(text);
    return *this;
  }
  TGsXmlName& operator=(const WideString& text) { return *this = std::u16string_view(text); }
  TGsXmlName& operator=(const char16_t* text) { return *this = std::u16string_view(text); }

  operator const WideString&() const { return Str(); }     // NOLINT: reads as a string
  operator std::u16string_view() const { return View(); }  // NOLINT
  const WideString& Str() const;
  std::u16string_view View() const { return entry_ ? std::u16string_view(entry_->Text) : std::u16string_view(); }
  bool empty() const { return !entry_; }
  std::size_t size() const { return entry_ ? entry_->Text.size() : 0; }
  const char16_t* data() const { return Str().data(); }
  const char16_t* c_str() const { return Str().c_str(); }
  void clear() { Release(); }
  // The same shared text (a quick test before comparing characters).
  bool SameEntry(const TGsXmlName& other) const { return entry_ == other.entry_; }
  // A copy from the program-wide table of lasting names: the names of the
  // documents read repeat across documents and are few, so they are kept for
  // the life of the program and copied without counting. Past the table's
  // bound (or for a long name) a plain copy.
  static TGsXmlName Lasting(std::u16string_view text);

  friend bool operator==(const TGsXmlName& a, const TGsXmlName& b) {
    return a.entry_ == b.entry_ || a.View() == b.View();
  }

 private:
  struct Entry {
    explicit Entry(std::u16string_view text, bool lasting = false) : Lasting(lasting), Text(text) {}
    std::atomic<std::uint32_t> Refs{1};
    const bool Lasting;  // never freed, not counted
    const WideString Text;
  };
  static Entry* Make(std::u16string_view text) { return text.empty() ? nullptr : new Entry(text); }
  void Retain() const {
    if (entry_ && !entry_->Lasting) entry_->Refs.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() {
    if (!entry_) return;
    if (entry_->Lasting)
      entry_ = nullptr;
    else
      ReleaseEntry();
  }
  void ReleaseEntry();
  Entry* entry_ = nullptr;  // null when empty
};

// Small blocks of the node tree (nodes, texts, child and attribute lists)
// come from size classes kept per thread (xml_storage.cpp): a tree holds
// millions, and the general heap's per-block header and rounding cost a
// fifth or more of their size. A block is given back with the size it was
// asked with.
namespace xml_pool {

struct TLink {
  TLink* Next;
};

// One thread's lists of free blocks of one size class: taken from Active
// (or Freed first, the blocks freed last and still in the cache), given
// back to Freed. Plain data without a constructor, so a thread reaches its
// own without a guard.
struct TCache {
  TLink* Active;
  TLink* Freed;
  TLink* FreedTail;
  std::size_t FreedCount;
  bool Closed;  // the thread is ending: frees go to the shared lists
};

inline constexpr std::size_t kStep = 8;
inline constexpr std::size_t kSmallest = 3 * sizeof(void*);  // a free block holds a list's header
inline constexpr std::size_t kLargestPooled = 256;
inline constexpr int kClassCount = static_cast<int>(kLargestPooled / kStep);
inline constexpr std::size_t kCacheLimit = 4096;  // freed blocks a thread keeps for itself
constexpr int ClassOf(std::size_t size) {
  return static_cast<int>(((size > kSmallest ? size : kSmallest) + kStep - 1) / kStep - 1);
}
extern __thread TCache tCaches[kClassCount];

// The paths that need the shared lists, a new slab or the general heap.
void* NewSlow(std::size_t size);
void DeleteSlow(void* block, std::size_t size) noexcept;

}  // namespace xml_pool

// Taking and giving back a block stay inline while the thread's lists
// last: a tree's blocks are taken by the million, mostly at sizes known
// where they are taken. Address-sanitizer builds take the checked path,
// which poisons free blocks.
[[gnu::always_inline]] inline void* XmlBlockNew(std::size_t size) {
#if !defined(GS_MEMORY_POISON)
  if (size <= xml_pool::kLargestPooled) {
    xml_pool::TCache& cache = xml_pool::tCaches[xml_pool::ClassOf(size)];
    if (xml_pool::TLink* recent = cache.Freed) {
      cache.Freed = recent->Next;
      if (--cache.FreedCount == 0) cache.FreedTail = nullptr;
      return recent;
    }
    if (xml_pool::TLink* link = cache.Active) {
      cache.Active = link->Next;
      // Reused blocks are cold: the next one is fetched while this one is used.
      if (cache.Active) __builtin_prefetch(cache.Active, 1);
      return link;
    }
  }
#endif
  return xml_pool::NewSlow(size);
}

[[gnu::always_inline]] inline void XmlBlockDelete(void* block, std::size_t size) noexcept {
#if !defined(GS_MEMORY_POISON)
  if (block && size <= xml_pool::kLargestPooled) {
    xml_pool::TCache& cache = xml_pool::tCaches[xml_pool::ClassOf(size)];
    if (cache.FreedCount < xml_pool::kCacheLimit && !cache.Closed) {
      auto* link = static_cast<xml_pool::TLink*>(block);
      link->Next = cache.Freed;
      if (!cache.Freed) cache.FreedTail = link;
      cache.Freed = link;
      ++cache.FreedCount;
      return;
    }
  }
#endif
  xml_pool::DeleteSlow(block, size);
}

// The text of a node or attribute. Most are empty or short and a tree holds
// millions, so the text is one word: empty, up to three characters kept in
// the word itself, a pointer to a block of exactly the text's length, or a
// pointer to a lasting block shared by every text that holds it (see
// Lasting). Reads like a const WideString; gives a WideString by value where
// one is wanted.
class TGsXmlText : public TGsXmlStringReads<TGsXmlText> {
 public:
  TGsXmlText() = default;
  TGsXmlText(std::u16string_view text) { Set(text); }  // NOLINT: reads as a string
  TGsXmlText(const WideString& text) { Set(text); }    // NOLINT
  TGsXmlText(const char16_t* text) { Set(text); }      // NOLINT
  TGsXmlText(const TGsXmlText& other) {
    if (other.IsLasting())
      word_ = other.word_;
    else
      Set(other.View());
  }
  TGsXmlText(TGsXmlText&& other) noexcept : word_(other.word_) { other.word_.Bits = 0; }
  ~TGsXmlText() { Release(); }
  TGsXmlText& operator=(const TGsXmlText& other) {
    if (this == &other) return *this;
    if (other.IsLasting()) {
      Release();
      word_ = other.word_;
    } else {
      Assign(other.View());
    }
    return *this;
  }
  TGsXmlText& operator=(TGsXmlText&& other) noexcept {
    if (this != &other) {
      Release();
      word_ = other.word_;
      other.word_.Bits = 0;
    }
    return *this;
  }
  TGsXmlText& operator=(std::u16string_view text) {
    Assign(text);
    return *this;
  }
  TGsXmlText& operator=(const WideString& text) { return *this = std::u16string_view(text); }
  TGsXmlText& operator=(const char16_t* text) { return *this = std::u16string_view(text); }
  TGsXmlText& operator=(char16_t c) { return *this = std::u16string_view(&c, 1); }
  TGsXmlText& operator+=(std::u16string_view text);
  TGsXmlText& operator+=(const WideString& text) { return *this += std::u16string_view(text); }
  TGsXmlText& operator+=(const char16_t* text) { return *this += std::u16string_view(text); }
  TGsXmlText& operator+=(char16_t c) { return *this += std::u16string_view(&c, 1); }
  TGsXmlText& append(std::u16string_view text) { return *this += text; }
  void push_back(char16_t c) { *this += c; }

  operator WideString() const { return WideString(View()); }  // NOLINT: reads as a string
  operator std::u16string_view() const { return View(); }     // NOLINT
  WideString Str() const { return WideString(View()); }
  std::u16string_view View() const {
    if (!word_.Bits) return {};
    if (IsSmall()) return std::u16string_view(word_.Small + 1, SmallSize());
    Block* block = HeapBlock();
    return std::u16string_view(block->Chars(), block->Size);
  }
  bool empty() const { return word_.Bits == 0; }
  std::size_t size() const { return View().size(); }
  const char16_t* data() const { return View().data(); }  // not terminated
  void clear() { Release(); }

  // A text from the program-wide table of lasting texts, for the runs a
  // document repeats by the million (the white space between its tags):
  // each distinct run is kept once for the life of the program, and texts
  // that hold it share it without a block of their own. A run of up to three
  // characters, a long one, or one past the table's bound is a plain copy.
  static TGsXmlText Lasting(std::u16string_view text);
  bool IsLasting() const { return (word_.Bits & kLastingBit) != 0 && !IsSmall(); }

  friend bool operator==(const TGsXmlText& a, const TGsXmlText& b) { return a.View() == b.View(); }

  // The text as one word with kCompactBit set, which a node list can hold in
  // place of a white-space node (see TGsXmlTag): a lasting text keeps its
  // pointer, a small one its characters. 0 for a text of neither form.
  static constexpr std::uintptr_t kCompactBit = 4;
  std::uintptr_t CompactWord() const {
    if (IsLasting()) return word_.Bits | kCompactBit;  // pointer | 110
    if (!word_.Bits || !IsSmall()) return 0;
    // 100 in the low bits, the length above them, the characters unmoved.
    return (word_.Bits & ~std::uintptr_t{0xFFFF}) | (SmallSize() << 3) | kCompactBit;
  }
  static TGsXmlText FromCompactWord(std::uintptr_t compact) {
    TGsXmlText text;
    if (compact & kLastingBit) {
      text.word_.Bits = compact & ~kCompactBit;
    } else {
      const std::uintptr_t size = (compact >> 3) & 3;
      text.word_.Bits = (compact & ~std::uintptr_t{0xFFFF}) | (size << 1) | 1;
    }
    return text;
  }

 private:
  struct Block {
    std::uint32_t Size;
    char16_t* Chars() { return reinterpret_cast<char16_t*>(this + 1); }
  };
  static std::size_t BlockSize(std::size_t chars) { return sizeof(Block) + chars * sizeof(char16_t); }
  static constexpr std::size_t kSmall = 3;
  // The word's first character slot marks a small text (odd: heap blocks are
  // aligned) and holds its length.
  union Word {
    std::uintptr_t Bits;
    Block* Heap;
    char16_t Small[4];
  };
  static_assert(sizeof(Word) == 8, "one word");
  bool IsSmall() const { return (word_.Small[0] & 1) != 0; }
  // Marks a pointer to a lasting block (blocks are aligned to eight).
  static constexpr std::uintptr_t kLastingBit = 2;
  Block* HeapBlock() const { return reinterpret_cast<Block*>(word_.Bits & ~kLastingBit); }
  std::size_t SmallSize() const { return word_.Small[0] >> 1; }
  void Set(std::u16string_view text);  // on an empty text
  // Most texts assigned are new: that case stays inline.
  void Assign(std::u16string_view text) {
    if (!empty())
      Reassign(text);
    else if (!text.empty())
      Set(text);
  }
  void Reassign(std::u16string_view text);
  void Release() {
    if (word_.Bits && !IsSmall() && !(word_.Bits & kLastingBit)) FreeBlock();
    word_.Bits = 0;
  }
  void FreeBlock() noexcept;  // a block of the text's own
  Word word_{0};
};

// The owned children or attributes of one node. Most nodes have none and
// most others one or a few, so the list is one word: empty, the one item
// itself, or a block that holds the count and capacity in front of the
// items. Slots are plain pointers underneath and move as bytes.
template <typename T>
class TGsXmlNodeList {
 public:
  using Item = std::unique_ptr<T>;
  TGsXmlNodeList() = default;
  TGsXmlNodeList(const TGsXmlNodeList&) = delete;
  TGsXmlNodeList& operator=(const TGsXmlNodeList&) = delete;
  TGsXmlNodeList(TGsXmlNodeList&& other) noexcept {
    std::memcpy(word_, other.word_, sizeof word_);
    other.SetBits(0);
  }
  TGsXmlNodeList& operator=(TGsXmlNodeList&& other) noexcept {
    if (this != &other) {
      Free();
      std::memcpy(word_, other.word_, sizeof word_);
      other.SetBits(0);
    }
    return *this;
  }
  ~TGsXmlNodeList() { Free(); }

  std::size_t size() const {
    const std::uintptr_t bits = Bits();
    return bits == 0 ? 0 : (bits & kBlockBit) ? GetBlock()->Size : 1;
  }
  // A list keeps its block when its last item goes: the count tells.
  bool empty() const { return size() == 0; }
  // The word holds one item without a block.
  std::size_t capacity() const { return (Bits() & kBlockBit) ? GetBlock()->Capacity : 1; }
  Item* begin() { return const_cast<Item*>(static_cast<const TGsXmlNodeList*>(this)->begin()); }
  Item* end() { return begin() + size(); }
  const Item* begin() const {
    const std::uintptr_t bits = Bits();
    if (bits == 0) return nullptr;
    if (bits & kBlockBit) return GetBlock()->Items();
    return std::launder(reinterpret_cast<const Item*>(word_));
  }
  const Item* end() const { return begin() + size(); }
  std::reverse_iterator<const Item*> rbegin() const { return std::reverse_iterator<const Item*>(end()); }
  std::reverse_iterator<const Item*> rend() const { return std::reverse_iterator<const Item*>(begin()); }
  Item& operator[](std::size_t index) { return begin()[index]; }
  const Item& operator[](std::size_t index) const { return begin()[index]; }
  Item& back() { return begin()[size() - 1]; }

  void reserve(std::size_t count) {
    if (count > capacity()) Grow(count);
  }
  void push_back(Item item) { insert(size(), std::move(item)); }
  // Appends item, taking it once there is room (as push_back, without
  // handing the owner through by value): the reader's way of adding a child.
  void PushTaken(Item& item) {
    const std::uintptr_t bits = Bits();
    if (bits == 0) {
      SetBits(reinterpret_cast<std::uintptr_t>(item.release()));
      return;
    }
    if (bits & kBlockBit) {
      Block* block = GetBlock();
      if (block->Size < block->Capacity) {
        T* raw = item.release();
        std::memcpy(static_cast<void*>(block->Items() + block->Size), &raw, sizeof raw);
        ++block->Size;
        return;
      }
    }
    PushGrown(item);
  }
  // Appends count items in their order, taking them, with room made for
  // all at once: as reserve and push_back of each would, in one step.
  void append(Item* items, std::size_t count) {
    if (count == 0) return;
    if (Bits() == 0 && count == 1 && items[0]) {
      new (word_) Item(std::move(items[0]));
      return;
    }
    const std::size_t size = this->size();
    if (!(Bits() & kBlockBit) || GetBlock()->Capacity < size + count) Grow(size + count);
    Block* block = GetBlock();
    for (std::size_t i = 0; i < count; ++i) new (block->Items() + size + i) Item(std::move(items[i]));
    block->Size = static_cast<std::uint32_t>(size + count);
  }

  // A slot may hold, instead of an owned item, a word with kMarkBit set that
  // the owner reads as a compact form of an item; the list moves such words
  // with the rest and never frees them.
  static constexpr std::uintptr_t kMarkBit = 4;
  std::uintptr_t WordAt(std::size_t index) const {
    std::uintptr_t word;
    std::memcpy(&word, static_cast<const void*>(begin() + index), sizeof word);
    return word;
  }
  // The word at index read in one atomic step, for readers sharing a const
  // list while another may replace a marked word (ReplaceWord).
  std::uintptr_t LoadWord(std::size_t index) const {
    return __atomic_load_n(reinterpret_cast<const std::uintptr_t*>(static_cast<const void*>(begin() + index)),
                           __ATOMIC_ACQUIRE);
  }
  bool MarkedAt(std::size_t index) const { return (WordAt(index) & kMarkBit) != 0; }
  // The item at index, or null for a marked word.
  T* ItemAt(std::size_t index) const {
    const std::uintptr_t word = WordAt(index);
    return (word & kMarkBit) ? nullptr : reinterpret_cast<T*>(word);
  }
  void PushWord(std::uintptr_t word) {
    static_assert(alignof(T) > kMarkBit, "items leave the mark bit clear");
    if (Bits() == 0) {
      SetBits(word);  // clear of the block bit: the word is the one item
      return;
    }
    if (!(Bits() & kBlockBit) || GetBlock()->Size == GetBlock()->Capacity) Grow(size() < 4 ? 4 : size() * 2);
    Block* block = GetBlock();
    std::memcpy(static_cast<void*>(block->Items() + block->Size), &word, sizeof word);
    ++block->Size;
  }
  // Puts item in place of the marked word expected at index in one atomic
  // step, so that readers sharing a const list may each try, and returns
  // the slot's item: item, or the one another reader put there first (item
  // is then not taken).
  T* ReplaceWord(std::size_t index, std::uintptr_t expected, T* item) {
    auto* slot = reinterpret_cast<std::uintptr_t*>(static_cast<void*>(begin() + index));
    if (__atomic_compare_exchange_n(slot, &expected, reinterpret_cast<std::uintptr_t>(item), false,
                                    __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
      return item;
    return reinterpret_cast<T*>(expected);
  }
  void insert(std::size_t index, Item item) {
    static_assert(alignof(T) > 1, "the low bit tells a block from an item");
    const std::uintptr_t bits = Bits();
    if (bits == 0 && item) {
      new (word_) Item(std::move(item));
      return;
    }
    // One item first, then four slots, then doubling.
    if (!(bits & kBlockBit) || GetBlock()->Size == GetBlock()->Capacity) Grow(bits == 0 ? 1 : size() < 4 ? 4 : size() * 2);
    Block* block = GetBlock();
    Item* items = block->Items();
    std::memmove(static_cast<void*>(items + index + 1), static_cast<const void*>(items + index),
                 (block->Size - index) * sizeof(Item));
    new (items + index) Item(std::move(item));
    ++block->Size;
  }
  // Removes the slot at index; a marked word comes back as null.
  Item take(std::size_t index) {
    const bool marked = MarkedAt(index);
    if (!(Bits() & kBlockBit)) {
      Item* slot = begin();
      Item item;
      if (!marked) {
        item = std::move(*slot);
        slot->~Item();
      }
      SetBits(0);
      return item;
    }
    Block* block = GetBlock();
    Item* items = block->Items();
    Item item;
    if (!marked) {
      item = std::move(items[index]);
      items[index].~Item();
    }
    std::memmove(static_cast<void*>(items + index), static_cast<const void*>(items + index + 1),
                 (block->Size - index - 1) * sizeof(Item));
    --block->Size;
    return item;
  }
  void erase(std::size_t index) { take(index).reset(); }
  // Gives the items up without freeing them one by one (deep trees are
  // freed by the owner without recursion).
  void clear() { Free(); }
  // The list's one word as it stands. An owner may keep a word of its own
  // in an empty list's place for a while, provided it puts the empty word
  // back (SetWord(0)) before the list is used or freed.
  std::uintptr_t Word() const { return Bits(); }
  void SetWord(std::uintptr_t word) { SetBits(word); }

 private:
  static_assert(sizeof(Item) == sizeof(T*), "slots move as raw pointers");
  struct Block {
    std::uint32_t Size;
    std::uint32_t Capacity;
    Item* Items() { return reinterpret_cast<Item*>(this + 1); }
  };
  static_assert(sizeof(Block) % alignof(Item) == 0, "items follow the header");
  static_assert(alignof(Block) > 1, "the low bit tells a block from an item");
  static constexpr std::uintptr_t kBlockBit = 1;
  static std::size_t BlockSize(std::size_t count) { return sizeof(Block) + count * sizeof(Item); }
  std::uintptr_t Bits() const {
    std::uintptr_t bits;
    std::memcpy(&bits, word_, sizeof bits);
    return bits;
  }
  void SetBits(std::uintptr_t bits) { std::memcpy(word_, &bits, sizeof bits); }
  Block* GetBlock() const { return reinterpret_cast<Block*>(Bits() & ~kBlockBit); }
  void Grow(std::size_t count) {
    if (count > UINT32_MAX) throw std::length_error("TGsXmlNodeList");
    const std::size_t size = this->size();
    auto* next = static_cast<Block*>(XmlBlockNew(BlockSize(count)));
    next->Size = static_cast<std::uint32_t>(size);
    next->Capacity = static_cast<std::uint32_t>(count);
    if (size) std::memcpy(static_cast<void*>(next->Items()), static_cast<const void*>(begin()), size * sizeof(Item));
    if (Bits() & kBlockBit) XmlBlockDelete(GetBlock(), BlockSize(GetBlock()->Capacity));
    SetBits(reinterpret_cast<std::uintptr_t>(next) | kBlockBit);
  }
  // PushTaken without room: four slots after one item, then doubling, as
  // insert grows.
  [[gnu::noinline]] void PushGrown(Item& item) {
    Grow(size() < 4 ? 4 : size() * 2);
    Block* block = GetBlock();
    T* raw = item.release();
    std::memcpy(static_cast<void*>(block->Items() + block->Size), &raw, sizeof raw);
    ++block->Size;
  }
  void Free() {
    const std::uintptr_t bits = Bits();
    if (bits == 0) return;
    if (!(bits & kBlockBit)) {
      if (bits & kMarkBit) {
        SetBits(0);
        return;
      }
      // The item leaves the list before its destructor runs.
      Item* slot = begin();
      Item item(std::move(*slot));
      slot->~Item();
      SetBits(0);
      return;
    }
    Block* b = GetBlock();
    SetBits(0);
    for (std::uint32_t i = b->Size; i-- > 0;) {
      Item* slot = b->Items() + i;
      std::uintptr_t word;
      std::memcpy(&word, static_cast<const void*>(slot), sizeof word);
      if (!(word & kMarkBit)) slot->~Item();
    }
    XmlBlockDelete(b, BlockSize(b->Capacity));
  }
  alignas(Item) unsigned char word_[sizeof(Item)] = {};
};

class TGsXmlItem : public TGsObject {
 public:
  TGsXmlItem() = default;
  ~TGsXmlItem() override;
  TGsXmlItem(const TGsXmlItem&) = delete;
  TGsXmlItem& operator=(const TGsXmlItem&) = delete;

  virtual WideString GetText() const = 0;
  virtual void SetText(const WideString& text) = 0;
  virtual void Changed() {}
  // Copies name, value, parent and the white space.
  void Assign(const TGsObject& source) override;

  // Assigns and calls Changed only when the text differs.
  void SetValue(const WideString& text);

  // Binary content of the text: hex digits (white space ignored) or Base64.
  std::vector<std::uint8_t> GetHexData() const;
  std::vector<std::uint8_t> GetBase64Data() const;
  void SetHexData(const void* buffer, std::size_t size);
  void SetHexData(const std::vector<std::uint8_t>& data) { SetHexData(data.data(), data.size()); }
  void SetBase64Data(const void* buffer, std::size_t size);

  // The white space the reader cut around the value, so that a document
  // written again keeps its form.
  const WideString& LeadingSpace() const { return Space(kLeadingSlot); }
  void SetLeadingSpace(std::u16string_view text) { SetSpace(kLeadingSlot, text); }
  const WideString& TrailingSpace() const { return Space(kTrailingSlot); }
  void SetTrailingSpace(std::u16string_view text) { SetSpace(kTrailingSlot, text); }
  // The value between its leading and trailing space.
  WideString SpacedValue() const;

  TGsXmlTag* Parent = nullptr;
  TGsXmlName Name;
  TGsXmlText Value;

 protected:
  // The white space kept around names, values and '='. Nearly every run is
  // empty or one of a few common ones, so a run takes one byte; any other
  // run is kept in a table beside the tree, by item.
  static constexpr int kSpaceSlots = 5;
  enum { kLeadingSlot, kTrailingSlot, kSlot2, kSlot3, kSlot4 };
  const WideString& Space(int slot) const;
  [[gnu::always_inline]] void SetSpace(int slot, std::u16string_view text) {
    // Most runs are empty or one space: those cases stay inline.
    if (spaces_[slot] != kOwnSpace && text.size() <= 1 && (text.empty() || text[0] == u' '))
      spaces_[slot] = static_cast<std::uint8_t>(text.size());  // the codes of "" and " "
    else
      SetSpaceText(slot, text);
  }
  void CopySpaces(const TGsXmlItem& source);
  bool SameSpaces(const TGsXmlItem& other) const;
  // Back to a new item's parent, name, value and white space.
  void RenewItem() noexcept;

 private:
  static constexpr std::uint8_t kOwnSpace = 0xFF;  // the run is in the side table
  void SetSpaceText(int slot, std::u16string_view text);
  // Every item asks this when it is freed: one test of the five codes.
  bool HasOwnSpace() const {
    static_assert(kSpaceSlots == 5 && kOwnSpace == 0xFF, "four codes in a word, then one");
    std::uint32_t first4;
    std::memcpy(&first4, spaces_, sizeof first4);
    // A code of 0xFF is a zero byte of the complement.
    const std::uint32_t inverse = ~first4;
    return ((inverse - 0x01010101u) & first4 & 0x80808080u) != 0 || spaces_[4] == kOwnSpace;
  }
  void DropOwnSpaces() noexcept;
  std::uint8_t spaces_[kSpaceSlots] = {};  // 0 none, else a common run or kOwnSpace
};

class TGsXmlAttribute : public TGsXmlItem {
  GS_OBJECT(TGsXmlAttribute)
 public:
  static void* operator new(std::size_t size) { return XmlBlockNew(size); }
  static void operator delete(void* p, std::size_t size) noexcept { XmlBlockDelete(p, size); }
  TGsXmlAttribute() {}  // NOLINT: user-provided, so make_unique does not zero the object first
  TGsXmlAttribute(WideString name, WideString value);
  // A literal value is text (it would otherwise convert to bool).
  TGsXmlAttribute(WideString name, const char16_t* value) : TGsXmlAttribute(std::move(name), WideString(value)) {}
  TGsXmlAttribute(WideString name, WideChar value);
  TGsXmlAttribute(WideString name, AnsiChar value);
  TGsXmlAttribute(WideString name, std::int64_t value);
  TGsXmlAttribute(WideString name, int value) : TGsXmlAttribute(std::move(name), std::int64_t{value}) {}
  TGsXmlAttribute(WideString name, bool value);
  TGsXmlAttribute(WideString name, double value);
  static std::unique_ptr<TGsXmlAttribute> FromDateTime(WideString name, TGsDateTime value);

  WideString GetText() const override { return Value; }
  void SetText(const WideString& text) override { SetValue(text); }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  std::unique_ptr<TGsXmlAttribute> CloneAttribute() const;

  const WideString& SpaceBeforeEqual() const { return Space(kSlot2); }
  void SetSpaceBeforeEqual(std::u16string_view text) { SetSpace(kSlot2, text); }
  const WideString& SpaceAfterEqual() const { return Space(kSlot3); }
  void SetSpaceAfterEqual(std::u16string_view text) { SetSpace(kSlot3, text); }
  // The white space after the value, before the next attribute or the end.
  const WideString& SpaceAfter() const { return Space(kSlot4); }
  void SetSpaceAfter(std::u16string_view text) { SetSpace(kSlot4, text); }

  TGsXmlSeenForms SeenForms{};
  std::uint8_t Quote = 0;  // 0 double quote, 1 single quote
  // The forms tab, line feed and carriage return had in the value when it
  // was read; written back as references unless they were all plain.
  TGsXmlCharForms BreakForms{};
  TGsXmlCharForm BreakForm() const { return BreakForms.Empty() ? cfDecimal : HighestForm(BreakForms); }
};

class TGsXmlAttributes;

// The attributes of an element the reader hands in the event mode, found
// but not made yet: their places in the reader's buffer. Most handlers look
// at few of the elements they are handed, so the attribute objects are made
// the first time anything but their count is asked for (Make), or when the
// reader is about to move its buffer. Being made inside const reads, a
// handed element's attributes are read by one thread at a time.
struct TGsXmlParkedAttributes {
  std::size_t Count = 0;
  void (*Make)(TGsXmlParkedAttributes& parked, TGsXmlAttributes& into) = nullptr;
};

class TGsXmlAttributes {
 public:
  TGsXmlAttributes() : inTag_(false), parked_(false) {}
  TGsXmlAttributes(const TGsXmlAttributes&) = delete;
  TGsXmlAttributes& operator=(const TGsXmlAttributes&) = delete;
  ~TGsXmlAttributes() { Unpark(); }

  int Count() const { return static_cast<int>(parked_ ? Parked()->Count : items_.size()); }
  TGsXmlAttribute* GetItem(int index) const;
  TGsXmlAttribute* Find(std::u16string_view name) const;
  void InsertAt(std::unique_ptr<TGsXmlAttribute> attribute, int index);
  void InsertFirst(std::unique_ptr<TGsXmlAttribute> attribute) { InsertAt(std::move(attribute), 0); }
  void Add(std::unique_ptr<TGsXmlAttribute> attribute) { InsertAt(std::move(attribute), -1); }
  void Delete(int index);
  void Clear() {
    Unpark();
    items_.clear();
  }
  void Reserve(int count) {
    Make();
    items_.reserve(static_cast<std::size_t>(count));
  }
  // Appends the attributes in their order, taking them (the reader's way
  // of filling a tag's list at its size).
  void AddAll(std::unique_ptr<TGsXmlAttribute>* attributes, std::size_t count);
  void Assign(const TGsXmlAttributes& source);  // deep copy, escape mode included
  // How the values are escaped when written (TGsXmlEntities::Escape): the
  // markup characters, and with 1 no-break spaces, with 2 every character
  // above U+0080, as references. Modes are 0 to 7; others read as 0.
  int EscapeMode() const { return mode_; }
  void SetEscapeMode(int mode) { mode_ = static_cast<std::uint8_t>(mode >= 0 && mode <= kMaxMode ? mode : 0); }

  WideString GetLanguage() const;
  void SetLanguage(const WideString& language);

  // The text after the element name in a start tag.
  WideString FormatText(std::u16string_view prefix, bool keepWhiteSpace, TGsXmlEntities& entities) const;
  // The same, appended to out.
  void AppendFormatText(WideString& out, std::u16string_view prefix, bool keepWhiteSpace,
                        TGsXmlEntities& entities) const;
  WideString GetText(TGsXmlEntities& entities) const { return FormatText(u"", false, entities); }

  // Typed access: ReadX gives the default for a missing attribute; WriteX skips
  // a value equal to its default while OmitDefaultAttributes is on and skip is
  // set, else replaces or inserts; AddX always inserts.
  WideString ReadString(std::u16string_view name, const WideString& def = WideString()) const;
  WideChar ReadWideChar(std::u16string_view name, WideChar def = 0) const;
  AnsiChar ReadChar(std::u16string_view name, AnsiChar def = 0) const;
  std::int64_t ReadInt64(std::u16string_view name, std::int64_t def = 0) const;
  int ReadInteger(std::u16string_view name, int def = 0) const {
    return static_cast<int>(ReadInt64(name, def));
  }
  int ReadEnum(std::u16string_view name, int def, const TGsTypeInfo* type) const;
  double ReadFloat(std::u16string_view name, double def = 0) const;
  bool ReadBoolean(std::u16string_view name, bool def = false) const;
  TGsDateTime ReadDateTime(std::u16string_view name, TGsDateTime def = 0) const;

  // The first attribute of each of the names (null where there is none), in
  // one pass over the list: for an object that reads many names, most of
  // which a tag lacks. The names are distinct; found has room for them all.
  void FindEach(std::initializer_list<std::u16string_view> names, const TGsXmlAttribute** found) const;
  // What the typed reads give for an attribute found (or null).
  static WideString StringOf(const TGsXmlAttribute* a, const WideString& def = WideString());
  static std::int64_t Int64Of(const TGsXmlAttribute* a, std::int64_t def = 0);
  static int IntegerOf(const TGsXmlAttribute* a, int def = 0) { return static_cast<int>(Int64Of(a, def)); }
  static int EnumOf(const TGsXmlAttribute* a, int def, const TGsTypeInfo* type);
  static bool BooleanOf(const TGsXmlAttribute* a, bool def = false);

  void WriteString(const WideString& name, const WideString& value, const WideString& def = WideString(),
                   bool skipDefault = true, int index = -1);
  void WriteWideChar(const WideString& name, WideChar value, WideChar def = 0, bool skipDefault = true,
                     int index = -1);
  void WriteChar(const WideString& name, AnsiChar value, AnsiChar def = 0, bool skipDefault = true,
                 int index = -1);
  void WriteInt64(const WideString& name, std::int64_t value, std::int64_t def = 0, bool skipDefault = true,
                  int index = -1);
  void WriteInteger(const WideString& name, int value, int def = 0, bool skipDefault = true, int index = -1) {
    WriteInt64(name, value, def, skipDefault, index);
  }
  void WriteEnum(const WideString& name, int value, const TGsTypeInfo* type, int def = 0,
                 bool skipDefault = true, int index = -1);
  void WriteFloat(const WideString& name, double value, double def = 0, bool skipDefault = true,
                  int index = -1);
  void WriteBoolean(const WideString& name, bool value, bool def = false, bool skipDefault = true,
                    int index = -1);
  void WriteDateTime(const WideString& name, TGsDateTime value, TGsDateTime def = 0, bool skipDefault = true,
                     int index = -1);

  void AddString(const WideString& name, const WideString& value, int index = -1);
  void AddInt64(const WideString& name, std::int64_t value, int index = -1);
  void AddBoolean(const WideString& name, bool value, int index = -1);
  void AddFloat(const WideString& name, double value, int index = -1);


 private:
  void Put(const WideString& name, WideString text, bool skip, int index);
  // The tag whose Attributes this is, or null for a collection of its own;
  // attributes set their Parent to it. A tag's collection is a member at a
  // fixed place, so the tag is found from the collection's address rather
  // than kept in every node.
  TGsXmlTag* Owner() const;
  friend class TGsXmlTag;
  friend class TGsXmlFile;  // the writer walks the items
  friend class TGsXmlReader;  // parks and reuses the attributes of the element it hands

  // Parked attributes (the list's word then points at their record) are
  // made here first: every use of items_ but the count comes after it.
  void Make() const {
    if (parked_) MakeParked();
  }
  void MakeParked() const;
  TGsXmlParkedAttributes* Parked() const { return reinterpret_cast<TGsXmlParkedAttributes*>(items_.Word()); }
  // The reader's way in: the list (empty) stands for parked, or parked
  // attributes are dropped unmade.
  void Park(TGsXmlParkedAttributes* parked) {
    items_.SetWord(reinterpret_cast<std::uintptr_t>(parked));
    parked_ = true;
  }
  void Unpark() {
    if (!parked_) return;
    items_.SetWord(0);
    parked_ = false;
  }

  static constexpr int kMaxMode = 7;
  // Mutable: parked attributes are made inside const reads.
  mutable TGsXmlNodeList<TGsXmlAttribute> items_;
  std::uint8_t mode_ = 1;
  bool inTag_ : 1;  // set once by the owning tag's constructor
  mutable bool parked_ : 1;
};

class TGsXmlTag : public TGsXmlItem {
  GS_OBJECT(TGsXmlTag)
 public:
  static void* operator new(std::size_t size) { return XmlBlockNew(size); }
  static void operator delete(void* p, std::size_t size) noexcept { XmlBlockDelete(p, size); }
  TGsXmlTag() { Attributes.inTag_ = true; }
  explicit TGsXmlTag(WideString name, TGsXmlNodeKind kind = xnElement);
  ~TGsXmlTag() override;

  WideString GetText() const override { return Value; }
  void SetText(const WideString& text) override { SetValue(text); }
  void Changed() override;
  void Assign(const TGsObject& source) override;
  std::unique_ptr<TGsXmlTag> CloneTag() const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  TGsXmlTag* GetChild(int index) const;
  // The kind of the child at index, without making the node of a compact
  // white-space run (see below).
  TGsXmlNodeKind ChildKind(int index) const;
  TGsXmlTag* AddTag(const WideString& name);
  // With dropEmpty, a node without children and attributes is freed (its
  // value does not count) and nil is returned.
  TGsXmlTag* AddChild(std::unique_ptr<TGsXmlTag> node, bool dropEmpty = false);
  TGsXmlTag* InsertChild(std::unique_ptr<TGsXmlTag> node, int index);
  TGsXmlTag* AddChildBeforeTrailingSpace(std::unique_ptr<TGsXmlTag> node);
  void DeleteChild(int index);
  // Takes a child out of the tree; the caller owns it.
  std::unique_ptr<TGsXmlTag> ExtractChild(int index);
  void AddAttribute(std::unique_ptr<TGsXmlAttribute> attribute, bool first = false);

  TGsXmlTag* FindTag(std::u16string_view name, int occurrence = -1, std::u16string_view language = {});
  WideString GetTextWithoutSpaces() const;
  WideString GetLanguage() const { return Attributes.GetLanguage(); }
  void SetLanguage(const WideString& language) { Attributes.SetLanguage(language); }

  WideString ReadString(std::u16string_view name, const WideString& def = WideString());
  AnsiString ReadAnsiString(std::u16string_view name, const AnsiString& def = AnsiString());
  std::int64_t ReadInteger(std::u16string_view name, std::int64_t def = 0);
  std::int64_t GetInteger(std::int64_t def = 0) { return ReadInteger(u"", def); }
  bool ReadBoolean(std::u16string_view name, bool def = false);
  WideChar ReadWideChar(std::u16string_view name, WideChar def = 0);
  TGsDateTime ReadDateTime(std::u16string_view name, TGsDateTime def = 0);
  AnsiString ReadHexAnsiString(std::u16string_view name);
  void WriteString(const WideString& name, const WideString& value, bool skipDefault = false,
                   const WideString& def = WideString());

  // Numbers this subtree post-order from start; returns the next free number.
  int NumberNodes(int start = 0);

  // The members are in the order that packs a node into nine words: the
  // flags, kind and break forms fill the item's last word, and the seen
  // forms the room the attribute collection leaves at its end.
  bool Stored : 1 = true;
  bool HasText : 1 = false;
  TGsXmlNodeKind Kind = xnElement;
  // The forms of line breaks and tabs the value had as references; a
  // carriage return goes back in that form (a plain one would be read as a
  // line feed).
  TGsXmlCharForms BreakForms{};
  int Index = 0;
  int Occurrence = 0;
  // The white space after the name in the start tag, and in the end tag.
  const WideString& InnerSpace() const { return Space(kSlot2); }
  void SetInnerSpace(std::u16string_view text) { SetSpace(kSlot2, text); }
  const WideString& EndSpace() const { return Space(kSlot3); }
  void SetEndSpace(std::u16string_view text) { SetSpace(kSlot3, text); }
  [[no_unique_address]] TGsXmlAttributes Attributes;
  // The forms the predefined characters of the value had when it was read;
  // the writer puts each character back in its own form.
  TGsXmlSeenForms SeenForms{};

 private:
  friend class TGsXmlFile;
  friend class TGsXmlReader;
  // Appends with an occurrence number the caller already knows, taking node.
  TGsXmlTag* AppendChild(std::unique_ptr<TGsXmlTag>& node, int occurrence) {
    TGsXmlTag* raw = node.get();
    raw->Parent = this;
    raw->Occurrence = occurrence;
    children_.PushTaken(node);
    return raw;
  }
  // The white space a document keeps between its tags is most of its nodes.
  // Such a run is kept as its text's compact word (TGsXmlText::CompactWord)
  // in the child list: a node whose every other field is its default. The
  // node is made the first time a caller asks for it and then stays, so
  // callers see the same children as ever.
  void AppendSpaceRun(std::uintptr_t compact) { children_.PushWord(compact); }
  bool IsSpaceRun(std::size_t index) const { return children_.MarkedAt(index); }
  TGsXmlText SpaceRunText(std::size_t index) const { return TGsXmlText::FromCompactWord(children_.WordAt(index)); }
  // The child at index, a compact run's node made first.
  TGsXmlTag* ChildAt(std::size_t index) const {
    const std::uintptr_t word = children_.LoadWord(index);
    return (word & TGsXmlText::kCompactBit) ? MakeSpaceNode(index) : reinterpret_cast<TGsXmlTag*>(word);
  }
  TGsXmlTag* MakeSpaceNode(std::size_t index) const;
  // Frees the children (a deep subtree without recursing once per level).
  void FreeChildren() noexcept;
  // After the event of a node the reader handed to OnTag: the children are
  // freed and every field but the attributes gets a new tag's value; the
  // reader reuses the attribute objects for the next elements it hands.
  void EndEvent() noexcept;
  // Mutable: a compact run becomes its node inside const reads.
  mutable TGsXmlNodeList<TGsXmlTag> children_;
};

struct TGsXmlEntity {
  WideString Name;
  WideString Value;
  bool Used = false;
  TGsXmlEntityKind EntityKind = ekInternal;
  // An external entity whose text was not read (not allowed, or missing):
  // its references stay references.
  bool Unresolved = false;
  bool IsEqual(const TGsXmlEntity& o) const { return Name == o.Name && Value == o.Value && Used == o.Used; }
  int Compare(const TGsXmlEntity& o) const { return Name.compare(o.Name); }
};

class TGsXmlFile;

class TGsXmlEntities {
 public:
  TGsXmlEntities();
  ~TGsXmlEntities();

  int Count() const { return static_cast<int>(items_.size()); }
  TGsXmlEntity* GetItem(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  TGsXmlEntity* Add(WideString name, WideString value, TGsXmlEntityKind kind);
  // Sorts by name when needed, then a binary search by exact name.
  TGsXmlEntity* Find(std::u16string_view name);
  TGsXmlEntity* FindParameter(std::u16string_view name) const;

  // The escaped form of text for character data or an attribute value.
  WideString Escape(std::u16string_view text, int mode) const { return Escape(text, mode, OutputForms); }
  static WideString Escape(std::u16string_view text, int mode, const TGsXmlOutputForms& forms);
  // The same, appended to out.
  // breakForm is the form of tab, line feed and carriage return: plain in
  // character data, a reference in attribute values unless they were read
  // plain. Characters XML cannot hold in any form are refused.
  // With kept, a reference the reader kept is written back as a reference.
  // returnForm is the form of a carriage return where breakForm is plain.
  static void EscapeTo(WideString& out, std::u16string_view text, int mode, const TGsXmlOutputForms& forms,
                       TGsXmlCharForm breakForm = cfPlain, const TGsXmlEntities* kept = nullptr,
                       TGsXmlCharForm returnForm = cfPlain);
  // Replaces the references whose kinds are in kinds; records the forms seen
  // for the five predefined characters in the table and, when given, in
  // local (the forms of this one text).
  // With breaks, the forms of character references to tab, line feed and
  // carriage return are recorded there.
  WideString Expand(std::u16string_view text, TGsXmlEntityKinds kinds, TGsXmlSeenForms* local = nullptr,
                    TGsXmlCharForms* breaks = nullptr);
  // The same into a node's text, copied once when there is nothing to replace.
  void ExpandTo(TGsXmlText& out, std::u16string_view text, TGsXmlEntityKinds kinds,
                TGsXmlSeenForms* local = nullptr, TGsXmlCharForms* breaks = nullptr);
  void RecordForm(TGsXmlPredefined entity, TGsXmlCharForm form, TGsXmlSeenForms* local = nullptr);
  // The table's output forms, overridden by the forms one text was read in.
  void FormsFor(const TGsXmlSeenForms& seen, TGsXmlOutputForms& forms) const;
  void ResetForms();

  // Document type definitions (reader side).
  void ParseDtd(const WideString& text);
  void LoadDtd(const std::string& name);
  // The text of an external file or address; read tells whether it was
  // read (an empty text may be a file that is empty).
  WideString LoadExternal(const std::string& name, bool* read = nullptr);

  bool Sorted = false;
  TGsXmlOutputForms OutputForms{cfNamed, cfPlain, cfPlain, cfNamed, cfNamed};
  TGsXmlSeenForms SeenForms{};
  std::vector<std::unique_ptr<TGsXmlEntity>> ParameterEntities;
  std::string BasePath;  // folder or URL relative system identifiers resolve against

  // What may be read from outside the document, and the extra folders (a
  // catalogue) that may be read from besides BasePath.
  TGsXmlExternalAccess ExternalAccess = eaNone;
  std::vector<std::string> CatalogueFolders;
  std::string DocumentFolder;  // the folder external files must lie below

  // Characters added by expansion so far in the current document.
  std::size_t ExpandedChars = 0;
  void CountExpansion(std::size_t chars);

  // References the reader could not resolve are kept as they stand and
  // written back as references; with this set they are errors instead.
  bool UnresolvedAreErrors = false;
  // Set while reading when part of the document type definition was not
  // read (an external subset), so an undeclared name may be declared there.
  bool DtdUnread = false;
  // Whether "&name;" in a value is a reference the reader kept.
  bool IsKept(std::u16string_view name) const { return kept_.count(WideString(name)) != 0; }
  bool HasKept() const { return !kept_.empty(); }
  void ResetKept() {
    kept_.clear();
    DtdUnread = false;
  }

 private:
  // A reference to name that is not expanded: kept (true) or an error.
  bool KeepReference(std::u16string_view name, const TGsXmlEntity* entity);
  // Expand into out, which is emptied first (its room is kept).
  void ExpandInto(WideString& out, std::u16string_view text, TGsXmlEntityKinds kinds, TGsXmlSeenForms* local,
                  TGsXmlCharForms* breaks);
  WideString expandScratch_;  // ExpandTo's, kept between texts
  friend class TGsXmlReader;
  std::vector<std::unique_ptr<TGsXmlEntity>> items_;
  TGsXmlEntity* predefined_[kPredefinedCount] = {};  // owned by items_
  std::unordered_set<WideString> kept_;
};

class TGsXmlReader;

// Where the writer's bytes go: a stream, a string, or a temporary file that
// replaces the target on Commit.
class TGsXmlOutput {
 public:
  virtual ~TGsXmlOutput() = default;
  virtual void WriteBytes(const char* data, std::size_t size) = 0;
  virtual void Commit() {}
  virtual bool Discard() { return false; }
  // Room for up to size bytes at the end of the output, for a writer that
  // encodes in place; null where the output has none (then WriteBytes).
  virtual char* Room(std::size_t /*size*/) { return nullptr; }
  // How many bytes of the last Room were written.
  virtual void Wrote(std::size_t /*size*/) {}
};

class TGsXmlFile {
 public:
  using TagEvent = std::function<void(TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action)>;
  using ProgressEvent = std::function<void(TGsXmlFile& sender, int percent, bool& cancel, std::int64_t size)>;

  explicit TGsXmlFile(WideString rootName = WideString());
  virtual ~TGsXmlFile();
  TGsXmlFile(const TGsXmlFile&) = delete;
  TGsXmlFile& operator=(const TGsXmlFile&) = delete;

  // Tree.
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  TGsXmlTag* GetNode(int index) const;
  TGsXmlTag* AddNode(std::unique_ptr<TGsXmlTag> node);  // a top-level node; may become Root
  void Clear();

  // Reading.
  bool LoadFromFile(const std::string& fileName, bool showProgress = false);
  bool LoadFromStream(std::istream& stream, bool showProgress = false);
  bool LoadFromString(std::string_view bytes, bool showProgress = false);
  TGsXmlTag* CurrentTag();
  WideString ReadString(std::u16string_view name, const WideString& def = WideString());
  std::int64_t ReadInteger(std::u16string_view name, std::int64_t def = 0);
  TGsDateTime ReadDateTime(std::u16string_view name, TGsDateTime def = 0);
  static bool IsXmlFile(const std::string& fileName);
  // While reading: input position x 100 div input size.
  int ReadPercent() const;

  // Encoding of the text read or written.
  WideString GetEncodingName() const;
  void SetEncodingName(std::u16string_view name);  // unknown names change nothing
  void SetEncoding(TGsTextFileFormat format, int codePage = 0);
  TGsTextFileFormat Encoding() const { return format_; }
  int CodePage() const { return codePage_; }
  void SetWriteBom(bool writeBom) { writeBom_ = writeBom; }
  bool BomFound() const { return bomFound_; }

  // Writing.
  void BeginWrite(const std::string& fileName);
  void BeginWriteStream(std::ostream& stream);
  void EndWrite();
  bool CancelWrite();
  void SaveToFile(const std::string& fileName);
  std::string SaveToString();  // the bytes SaveToFile would write
  int Depth() const { return static_cast<int>(openNames_.size()); }

  void WriteStartTag(const WideString& name, TGsXmlAttributes* attributes = nullptr, bool lineBreak = true,
                     std::u16string_view prefix = {});
  void WriteEndTag(bool indent = true, std::u16string_view suffix = {});
  void WriteEmptyTag(const WideString& name, TGsXmlAttributes* attributes = nullptr,
                     std::u16string_view prefix = {}, std::u16string_view suffix = {});
  void WriteTextElement(const WideString& name, const WideString& value, bool skipDefault = false,
                        const WideString& def = WideString(), bool indentAndBreak = true);
  void WriteTextElementWithAttributes(const WideString& name, const WideString& value,
                                      TGsXmlAttributes* attributes, bool skipDefault = false,
                                      const WideString& def = WideString(), bool indentAndBreak = true);
  void WriteIntegerElement(const WideString& name, std::int64_t value, bool skipDefault = false,
                           std::int64_t def = 0, bool indentAndBreak = true, TGsXmlAttributes* attributes = nullptr);
  void WriteHexData(const void* buffer, std::size_t size);
  void WriteHexElement(const WideString& name, TGsXmlAttributes* attributes, const void* buffer, std::size_t size);
  void WriteComment(const WideString& text);
  void WriteDeclarationNode(TGsXmlTag& node);
  void WriteDocType(const WideString& text);
  void WriteElementDecl(const WideString& text);
  void WriteCData(const WideString& text);
  void WriteScript(const WideString& text);
  void WriteInstruction(const WideString& text);
  void WriteEscapedText(std::u16string_view text);
  void WriteEscapedText(std::u16string_view text, const TGsXmlSeenForms& seen,
                        TGsXmlCharForms breaks = TGsXmlCharForms());
  void WriteText(std::u16string_view text) { WriteEscapedText(text); }
  void WriteXmlHeader(const WideString& text, TGsXmlAttributes* attributes);
  void WriteNode(TGsXmlTag& node, bool indent);

  // Settings.
  WideString RootName;
  TGsXmlTag* Root = nullptr;
  WideString Version = u"1.0";
  bool WriteEncoding = true;
  int EscapeMode = 1;
  TGsXmlFormatOptions FormatOptions{xfTrimText};
  TGsXmlEntityKinds EntityKinds{ekPredefined, ekInternal, ekExternal};
  bool IgnoreExternalDtd = false;
  // A UTF-8 document with an invalid sequence is an error at its line;
  // with this set, each such line is read in the code page instead.
  bool CodePageFallback = false;
  bool HeaderOnly = false;
  // A read checks that the document is well-formed: one root element, end
  // tags that close the element open, names, '=' and quoted values in tags,
  // no text outside the root, nothing left open where the input ends. A
  // fault is an XMLException naming its line and column, and nothing of the
  // tree may be taken as the document. A caller that reads text which need
  // not be a whole document (fragments, markup of other kinds) sets
  // Lenient: end tags are then not matched and a broken end is read as far
  // as it goes.
  bool Lenient = false;
  // A strict read that takes attribute names as they stand, for formats
  // that write names XML does not allow (numbers); the rest stays checked.
  bool AnyAttributeNames = false;
  bool Cancelled = false;
  TGsXmlEntities Entities;
  TagEvent OnTag;
  ProgressEvent OnProgress;

  // The byte text left after the declaration in HeaderOnly mode, decoded.
  WideString ReadRemainingText();

 private:
  // "<!KEYWORD text>" on a line of its own.
  void WriteDeclaration(std::u16string_view keyword, const WideString& text);
  friend class TGsXmlReader;
  bool KeepWhiteSpace() const { return FormatOptions.Has(xfKeepWhiteSpace); }
  void Emit(std::u16string_view text);
  // Text into the output buffers, without the line bookkeeping.
  void Put(std::u16string_view text);
  void EmitAttributes(const TGsXmlAttributes& attributes, std::u16string_view prefix);
  void WriteNodeText(const TGsXmlTag& node, bool spaced);
  void EmitEscaped(std::u16string_view text, const TGsXmlOutputForms& forms, TGsXmlCharForm returnForm);
  void LineBreak();
  void Indent();
  void Indent(int depth);
  void WriteDeclaration();
  void Flush(bool all);
  void StartOutput(std::unique_ptr<TGsXmlOutput> output);
  bool LoadFromReader(std::unique_ptr<TGsXmlReader> reader, bool showProgress);

  std::vector<std::unique_ptr<TGsXmlTag>> nodes_;
  std::vector<WideString> openNames_;
  // The current output line: its length and the text before its first '<'.
  std::size_t lineLen_ = 0;
  WideString linePrefix_;
  bool lineHasLt_ = false;
  // Text not yet encoded: a block of fixed room, encoded and written out
  // when full.
  std::unique_ptr<char16_t[]> pending_;
  std::size_t pendingUsed_ = 0;
  void PutLong(std::u16string_view text);
  // The pieces of the common element forms put straight into the block,
  // without the line bookkeeping: each such form ends with a line break.
  void PutUnits(const char16_t* text, std::size_t size);
  void PutIndent(int depth);
  void PutAttributes(const TGsXmlAttributes& attributes, std::u16string_view prefix);
  void PutEscapedText(std::u16string_view text, const TGsXmlSeenForms& seen, TGsXmlCharForms breaks);
  // 0 when the element needs the general path, 1 when it was written whole,
  // 2 when its start tag was written and its children follow.
  int PutElement(TGsXmlTag& node, bool indent);
  void PutEndTag();
  std::unique_ptr<char[]> bytes_;  // the encoded block, kept for the next
  std::size_t bytesRoom_ = 0;
  WideString escaped_;  // scratch of EmitEscaped and of the start tags
  std::unique_ptr<TGsXmlOutput> output_;
  std::unique_ptr<TGsXmlReader> reader_;
  std::string fileName_;
  TGsTextFileFormat format_ = tffUtf8;
  int codePage_ = 0;
  bool writeBom_ = true;
  bool bomFound_ = false;
  int lineBreakStyle_ = 0;  // bit 0 LF seen, bit 1 CR seen
};

// Base of the file classes built on one XML document (TMX, XLIFF).
class TGsXmlFileObject {
 public:
  TGsXmlFileObject();
  virtual ~TGsXmlFileObject();
  void SetEncoding(TGsTextFileFormat format, int codePage = 0) { Xml->SetEncoding(format, codePage); }
  std::unique_ptr<TGsXmlFile> Xml;
};

}  // namespace gs
