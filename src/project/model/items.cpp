#include "project/model/items.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/code_pages.h"
#include "foundation/xliff_file.h"
#include "platform/ascii_text.h"
#include "project/document/document_base.h"
#include "project/model/links.h"
#include "project/model/nodes.h"
#include "project/document/project_strings.h"
#include "project/model/rows.h"
#include "platform/unicode.h"

namespace gs {

namespace {

constexpr std::uint32_t kNameLocale = 0x0409;

bool HasAttribute(const TGsXmlTag& tag, std::u16string_view name) { return tag.Attributes.Find(name) != nullptr; }

}  // namespace

int WideCompareStr(std::u16string_view a, std::u16string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// The collation of names (the fixed locale above at the strength that
// ignores case) ranks each printable ASCII character on its own: no
// contractions, nothing ignorable, letters equal to their other case, and a
// difference of rank outweighs anything after it. So two names made only of
// such characters compare as the sequences of their ranks, without the
// collator (and without loading its data) and without copying them. The
// order is the root collation's: space, then punctuation and symbols, then
// digits, then letters.
struct TAsciiNameOrder {
  std::uint8_t Rank[128];  // 0: not printable ASCII
};

// clang-format off
constexpr TAsciiNameOrder kAsciiNameOrder = {{
   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
   1,  7, 11, 23, 33, 24, 22, 10, 12, 13, 19, 27,  4,  3,  9, 20,  //  !"#$%&'()*+,-./
  34, 35, 36, 37, 38, 39, 40, 41, 42, 43,  6,  5, 28, 29, 30,  8,  // 0123456789:;<=>?
  18, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58,  // @ABCDEFGHIJKLMNO
  59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 14, 21, 15, 26,  2,  // PQRSTUVWXYZ[\]^_
  25, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58,  // `abcdefghijklmno
  59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 16, 31, 17, 32,  0,  // pqrstuvwxyz{|}~
}};
// clang-format on

int CollateNames(std::u16string_view a, std::u16string_view b) {
  return WideLocaleCompare(WideString(a), WideString(b), kNameLocale, true);
}

// Every printable ASCII character has a rank and nothing else has one, so
// the test needs no table.
inline bool IsPrintableAscii(char16_t c) { return static_cast<unsigned>(c) - 0x20u < 0x5Fu; }

// One test per character and no branch on it: names are short and mostly
// all printable ASCII, so the whole name is looked at anyway. Eight
// characters are tested at a time where the processor can (as signed
// 16-bit numbers, everything from U+8000 up lies below the space).
bool AllPrintableAscii(std::u16string_view s) {
  std::size_t i = 0;
  bool other = false;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi16(0x20);
  const __m128i tilde = _mm_set1_epi16(0x7E);
  if (s.size() >= 8) {
    __m128i bad = _mm_setzero_si128();
    auto test = [&](std::size_t at) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at));
      bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmplt_epi16(units, space), _mm_cmpgt_epi16(units, tilde)));
    };
    for (; i + 8 <= s.size(); i += 8) test(i);
    // The last eight characters again rather than one by one.
    if (i < s.size()) test(s.size() - 8);
    return _mm_movemask_epi8(bad) == 0;
  }
#endif
  for (; i < s.size(); ++i) other |= !IsPrintableAscii(s[i]);
  return !other;
}

// The characters two texts share at their start, four at a time: names of
// one list mostly share a long start.
std::size_t CommonStart(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y) {
      // The lowest differing bit lies in the first differing character
      // (characters sit in memory order in the little-endian word).
      if constexpr (std::endian::native == std::endian::little)
        return i + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 16;
      break;
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// same: the characters in front of the first difference, which have equal
// ranks.
int CompareByRanks(const TAsciiNameOrder& order, std::u16string_view a, std::u16string_view b, std::size_t same,
                   bool& decided) {
  decided = false;
  // The start is the same in both: b is checked after it.
  if (!AllPrintableAscii(a) || !AllPrintableAscii(b.substr(same))) return 0;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = same; i < n; ++i) {
    const std::uint8_t rx = order.Rank[a[i]], ry = order.Rank[b[i]];
    if (rx != ry) {
      decided = true;
      return rx < ry ? -1 : 1;
    }
  }
  decided = true;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const TAsciiNameOrder& AsciiNameOrder() { return kAsciiNameOrder; }

constexpr bool RanksFitSevenBits() {
  for (std::uint8_t rank : kAsciiNameOrder.Rank)
    if (rank >= 128) return false;
  return true;
}
static_assert(RanksFitSevenBits(), "the name keys take seven bits a rank");

}  // namespace

int WideCompareText(std::u16string_view a, std::u16string_view b) {
  const std::size_t same = CommonStart(a, b);
  if (same == a.size() && same == b.size()) return 0;
  bool decided = false;
  const int c = CompareByRanks(AsciiNameOrder(), a, b, same, decided);
  return decided ? c : CollateNames(a, b);
}

// ---------------------------------------------------------------------------
// TProperty

TProperty::TProperty() = default;
TProperty::~TProperty() = default;

void TProperty::Assign(const TGsObject& source) {
  const auto& s = GsCast<TProperty>(source);
  tracksChanges_ = s.tracksChanges_;
  unchanged_ = s.unchanged_;
  name_ = s.name_;
}

int TProperty::Compare(const TGsObject& other) const {
  const auto& o = GsCast<TProperty>(other);
  return owner_ ? owner_->CompareNames(name_, o.name_) : WideCompareText(name_, o.name_);
}

WideString TProperty::GetFullName() const {
  if (owner_) {
    WideString full = owner_->GetFullName();
    if (!full.empty()) return full + u"." + name_;
  }
  return name_;
}

WideString TProperty::GetAttributeName() const { return AsciiLowerCase(name_); }

void TProperty::SetName(const WideString& name) {
  if (name.empty()) throw Exception(SNameCanNotBeNull, {ClassName()});
  if (name == name_) return;
  if (!owner_) {
    name_ = name;
    return;
  }
  TItem* owner = owner_;
  if (TProperty* other = owner->FindProperty(name); other && other != this)
    throw Exception(SPropertyAlreadyExists, {name});
  std::unique_ptr<TProperty> self = owner->RemoveProperty(this);
  name_ = name;
  owner->AddProperty(std::move(self));
}

std::unique_ptr<TProperty> TProperty::SetOwner(TItem* item, std::unique_ptr<TProperty> self) {
  if (name_.empty()) throw Exception(SNameIsEmpty, {ClassName()});
  if (item == owner_) return self;
  if (item && item->FindProperty(name_)) throw Exception(SPropertyAlreadyExists, {name_});
  if (owner_) self = owner_->RemoveProperty(this);
  if (item) {
    item->AddProperty(std::move(self));
    return nullptr;
  }
  return self;
}

void TProperty::Changed() {
  if (OnChange) OnChange(*this);
  if (tracksChanges_ && owner_) owner_->Modified();
}

void TProperty::CopyFrom(const TProperty& property) {
  if (!unchanged_) return;
  Assign(property);
  copied_ = true;
}

void TProperty::RevertCopy() {
  if (!copied_) return;
  ResetQuietly();
  unchanged_ = true;
  copied_ = false;
}

void TProperty::BeginScan() {
  RevertCopy();
  unvisited_ = !unchanged_;
}

void TProperty::EndScan() {
  if (!unvisited_) return;
  Reset();
  unvisited_ = false;
}

// ---------------------------------------------------------------------------
// TItem

const std::uint8_t* AsciiNameRanks() noexcept { return AsciiNameOrder().Rank; }

bool IsRankedName(std::u16string_view name) noexcept { return AllPrintableAscii(name); }

std::uint64_t HashName(const std::uint8_t* rank, std::u16string_view name) noexcept {
  std::uint64_t h = 1469598103934665603ull;
  if (rank)
    for (char16_t c : name) h = (h ^ (c < 128 ? rank[c] : c)) * 1099511628211ull;
  else
    for (char16_t c : name) h = (h ^ c) * 1099511628211ull;
  // The table takes the low bits: mix the high ones in.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

bool SameName(const std::uint8_t* rank, std::u16string_view a, std::u16string_view b) noexcept {
  if (!rank) return a == b;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && (a[i] >= 128 || b[i] >= 128 || rank[a[i]] != rank[b[i]])) return false;
  return true;
}

namespace {

// From this many links on, an item keeps an index of their names.
constexpr int kIndexedLinks = 256;
// Up to this many links, an item puts them in the order of their places in
// memory on the stack before it frees them; more, in a table.
constexpr std::size_t kAddressOrderedFree = 256;
// Links in runs of places this long on average are freed without a sort.
constexpr std::size_t kOrderedFreeRun = 1024;

// Room for count trivially copyable items in a zeroed table of the row
// storage (on huge pages where it is large): the sorts below read and write
// such lists at many places at once. Throws std::bad_alloc.
template <class T>
class TTableBuffer {
 public:
  explicit TTableBuffer(std::size_t count) : count_(count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    data_ = static_cast<T*>(AllocateRowTable(count * sizeof(T)));
  }
  TTableBuffer(const TTableBuffer&) = delete;
  TTableBuffer& operator=(const TTableBuffer&) = delete;
  ~TTableBuffer() { FreeRowTable(data_, count_ * sizeof(T)); }
  T* data() const noexcept { return data_; }

 private:
  T* data_ = nullptr;
  std::size_t count_;
};

// Puts count items in the order of a key of 64 bits each: a sort by digits
// of eleven bits, least significant first, a pass over the items a digit
// and only over the bits in which some keys differ, from one list to the
// other and back. Items of equal keys keep their order. The result lies in
// the list returned, items or other.
template <class T, class KeyOf>
T* SortByDigits(T* items, T* other, std::size_t count, KeyOf keyOf) {
  std::uint64_t any = 0, all = ~std::uint64_t{0};
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t key = keyOf(items[i]);
    any |= key;
    all &= key;
  }
  const std::uint64_t differ = any ^ all;
  if (count < 2 || differ == 0) return items;
  constexpr unsigned kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  std::vector<std::size_t> counts(kDigits);
  const auto lowest = static_cast<unsigned>(std::countr_zero(differ));
  const auto highest = 63 - static_cast<unsigned>(std::countl_zero(differ));
  for (unsigned shift = lowest; shift <= highest; shift += kDigitBits) {
    auto digit = [&keyOf, shift](const T& item) { return (keyOf(item) >> shift) & (kDigits - 1); };
    std::fill(counts.begin(), counts.end(), 0);
    for (std::size_t i = 0; i < count; ++i) ++counts[digit(items[i])];
    std::size_t at = 0;
    for (std::size_t& n : counts) at += std::exchange(n, at);
    for (std::size_t i = 0; i < count; ++i) other[counts[digit(items[i])]++] = items[i];
    std::swap(items, other);
  }
  return items;
}

// Puts pointers in the order of their addresses; in place when no room for
// a second list can be had.
template <class T>
void SortByPlace(T** pointers, std::size_t count) {
  auto place = [](const T* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); };
  try {
    TTableBuffer<T*> other(count);
    T** sorted = SortByDigits(pointers, other.data(), count, place);
    if (sorted != pointers) std::copy(sorted, sorted + count, pointers);
  } catch (const std::bad_alloc&) {
    std::sort(pointers, pointers + count, std::less<T*>());
  }
}

}  // namespace

// The name index of an item with many links: a scan adds them by the
// thousand, each looked for first. It is an open table (linear probing, at
// most about 60 % full) hashed by the links' own names, which change only
// while out of the list. A probe reads a table of one byte a slot (free, or
// seven bits of the name's hash): a scan of names in no order looks up each
// one at a random place, and a table of a byte a slot stays in the cache
// where one of links and hashes (sixteen bytes a slot) misses it on nearly
// every look. The links and their full hashes lie in a second table at the
// same places, read only where the byte matches. Names that ignore case are
// indexed by their ranks, which covers every name of printable ASCII; while
// the item holds any other name, or for any other name looked for, the
// collator decides through the ordered list.
struct TItem::TLinkIndex {
  explicit TLinkIndex(const std::uint8_t* rankTable) : ranks(rankTable) {}
  struct TSlot {
    TLink* Link;
    std::uint32_t Hash;
  };
  // Both tables lie side by side in one zeroed block of the row storage's
  // tables (on huge pages where it is large): a table made for a scan's
  // line count is not written once more to clear it, and a look at a
  // random place of it seldom waits for a page mapping. A zero tag is a
  // free slot.
  class TSlots {
   public:
    TSlots() noexcept = default;
    explicit TSlots(std::size_t size) : size_(size) {
      if (size > (SIZE_MAX - alignof(TSlot)) / (sizeof(TSlot) + 1)) throw std::bad_alloc();
      data_ = static_cast<unsigned char*>(AllocateRowTable(Bytes()));
    }
    TSlots(const TSlots&) = delete;
    TSlots& operator=(const TSlots&) = delete;
    ~TSlots() { FreeRowTable(data_, Bytes()); }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::uint8_t* Tags() noexcept { return data_; }
    const std::uint8_t* Tags() const noexcept { return data_; }
    TSlot* Slots() noexcept { return reinterpret_cast<TSlot*>(data_ + SlotsOffset()); }
    const TSlot* Slots() const noexcept { return reinterpret_cast<const TSlot*>(data_ + SlotsOffset()); }
    void swap(TSlots& other) noexcept {
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
    }

   private:
    std::size_t SlotsOffset() const noexcept { return (size_ + alignof(TSlot) - 1) / alignof(TSlot) * alignof(TSlot); }
    std::size_t Bytes() const noexcept { return SlotsOffset() + size_ * sizeof(TSlot); }
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
  };
  TSlots slots;
  std::size_t used = 0;
  const std::uint8_t* ranks;  // the rank table; null: case-sensitive names
  int unindexed = 0;             // names of the list not in the table

  bool Indexes(std::u16string_view name) const { return !ranks || IsRankedName(name); }
  // Whether the table alone answers a search for the name.
  bool Answers(std::u16string_view name) const { return !ranks || (unindexed == 0 && IsRankedName(name)); }
  std::size_t Mask() const { return slots.size() - 1; }
  std::uint32_t Hash(std::u16string_view name) const { return static_cast<std::uint32_t>(HashName(ranks, name)); }
  // The high bits of the hash (the low ones pick the slot), never zero.
  static std::uint8_t Tag(std::uint32_t hash) noexcept { return static_cast<std::uint8_t>(0x80u | (hash >> 25)); }

  TLink* Find(std::u16string_view name) const {
    if (slots.empty()) return nullptr;
    const std::uint32_t hash = Hash(name);
    const std::uint8_t tag = Tag(hash);
    const std::uint8_t* const tags = slots.Tags();
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      if (!tags[i]) {
        // A name looked for and not found is mostly added next, into this
        // slot: its place in the second table is fetched meanwhile.
        __builtin_prefetch(slots.Slots() + i, 1);
        return nullptr;
      }
      if (tags[i] != tag) continue;
      const TSlot& slot = slots.Slots()[i];
      if (slot.Hash == hash && SameName(ranks, slot.Link->NameView(), name)) return slot.Link;
    }
  }
  void Reserve(std::size_t count) {
    std::size_t size = 16;
    while (size * 3 < count * 5) size *= 2;
    if (size <= slots.size()) return;
    TSlots old(size);
    old.swap(slots);
    for (std::size_t i = 0; i < old.size(); ++i)
      if (old.Tags()[i]) Place(old.Slots()[i]);
  }
  // A name already in the table keeps its first link. One probe finds the
  // name or the free slot it goes to.
  void Add(TLink* link) {
    const std::u16string_view name = link->NameView();
    if (!Indexes(name)) {
      ++unindexed;
      return;
    }
    if ((used + 1) * 5 > slots.size() * 3) Reserve(used + 1);
    const std::uint32_t hash = Hash(name);
    const std::uint8_t tag = Tag(hash);
    std::uint8_t* const tags = slots.Tags();
    TSlot* const entries = slots.Slots();
    std::size_t i = hash & Mask();
    for (; tags[i]; i = (i + 1) & Mask())
      if (tags[i] == tag && entries[i].Hash == hash && SameName(ranks, entries[i].Link->NameView(), name)) return;
    tags[i] = tag;
    entries[i] = {link, hash};
    ++used;
  }
  // False when the link is not in the table.
  bool Remove(const TLink* link) {
    if (slots.empty()) return false;
    std::uint8_t* const tags = slots.Tags();
    TSlot* const entries = slots.Slots();
    std::size_t i = Hash(link->NameView()) & Mask();
    while (tags[i] && entries[i].Link != link) i = (i + 1) & Mask();
    if (!tags[i]) {
      // Its name changed in place: look at every slot.
      i = 0;
      while (i < slots.size() && !(tags[i] && entries[i].Link == link)) ++i;
      if (i == slots.size()) return false;
    }
    // Entries after the gap move back into it when the gap lies between
    // their home slot and their slot, so that no search stops early.
    tags[i] = 0;
    entries[i] = {};
    --used;
    for (std::size_t j = (i + 1) & Mask(); tags[j]; j = (j + 1) & Mask()) {
      const std::size_t home = entries[j].Hash & Mask();
      const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
      if (movable) {
        tags[i] = tags[j];
        entries[i] = entries[j];
        tags[j] = 0;
        entries[j] = {};
        i = j;
      }
    }
    return true;
  }

 private:
  void Place(const TSlot& entry) {
    std::uint8_t* const tags = slots.Tags();
    std::size_t i = entry.Hash & Mask();
    while (tags[i]) i = (i + 1) & Mask();
    tags[i] = Tag(entry.Hash);
    slots.Slots()[i] = entry;
  }
};

const TMyList& EmptyObjectList() {
  static const TMyList empty(true);
  return empty;
}

TItem::TItem() { links_.SetSorted(true); }

const TMyList& TItem::Properties() const { return properties_ ? *properties_ : EmptyObjectList(); }

TItem::~TItem() { FreeLinks(); }

void TItem::FreeLinks() {
  // Each link is detached before it is freed, so that its destructor does
  // not look for itself in the list.
  LinksFreeing();
  linkIndex_.reset();
  orderedLinks_ = -1;
  const auto count = static_cast<std::size_t>(links_.Count());
  // A few links are put in order on the stack; many in a table.
  TLink* few[kAddressOrderedFree];
  std::unique_ptr<TTableBuffer<TLink*>> buffer;
  TLink** links = count <= kAddressOrderedFree ? few : nullptr;
  if (!links) {
    try {
      buffer = std::make_unique<TTableBuffer<TLink*>>(count);
      links = buffer->data();
    } catch (const std::bad_alloc&) {
      // Freed as they stand, then.
    }
  }
  if (!links) {
    while (links_.Count() > 0) {
      TGsHeld<TGsObject> held = links_.Extract(links_.Count() - 1);
      auto* link = static_cast<TLink*>(held.get());
      if (link && link->GetItem() == this) link->SetItemDirect(nullptr);
    }
    return;
  }
  // The links go in the order of their places in memory rather than of
  // their names. A scan of a file whose keys are not sorted made them (and
  // their rows, fields and texts beside them) in file order, so in name
  // order every one of them would be a miss of the cache; and the blocks
  // go back to the storage in order, so the next objects made from them lie
  // side by side again. The list is emptied first without a look at the
  // links, and each is detached in that order too, before the first goes.
  const bool owns = links_.OwnsItems();
  std::size_t n = 0;
  while (links_.Count() > 0) {
    TGsHeld<TGsObject> held = links_.Extract(links_.Count() - 1);
    if (auto* link = static_cast<TLink*>(held.release())) links[n++] = link;
  }
  // A file in name order made them in order of their places but for a
  // few jumps (from one region of the storage to the next, or to a block
  // used before): taken from the list's end, they come in a few long runs
  // the other way round, which are freed as they are, without a sort.
  std::size_t rising = 0;
  for (std::size_t i = 1; i < n; ++i) rising += std::less<TLink*>()(links[i - 1], links[i]) ? 1 : 0;
  const std::size_t falling = n == 0 ? 0 : n - 1 - rising;
  const std::size_t jumps = n / kOrderedFreeRun + 1;
  if (rising <= jumps)
    std::reverse(links, links + n);
  else if (falling > jumps && n <= kAddressOrderedFree)
    std::sort(links, links + n, std::less<TLink*>());
  else if (falling > jumps)
    SortByPlace(links, n);
  for (std::size_t i = 0; i < n; ++i)
    if (links[i]->GetItem() == this) links[i]->SetItemDirect(nullptr);
  if (owns)
    for (std::size_t i = 0; i < n; ++i) delete links[i];
}

namespace {

// Puts every entry of a list whose names ignore case (links, nodes) in the
// order WideCompareText gives. A scan of an unsorted file appends hundreds of
// thousands of names, and a sort comparing them through their links reads
// two far places of memory each time; here each name is read once into a
// key kept beside its place: the ranks of the eight characters after the
// start every name shares (a shorter name is padded below every rank). Two
// names of printable ASCII whose keys differ compare as their keys do;
// any other pair is compared in full.
// Runs of equal keys longer than this are ordered by the next keys.
constexpr std::size_t kKeyedRun = 32;

template <class NameOf>
void OrderByKeys(TMyList& links, NameOf nameOf) {
  const int count = links.Count();
  const TAsciiNameOrder& order = AsciiNameOrder();
  // Ranks take seven bits each (they stay below 128), so the eight of a
  // key and the mark of a name that is not printable ASCII fit one word.
  constexpr std::uint64_t kOther = std::uint64_t{1} << 63;
  struct TKeyed {
    std::uint64_t Key;  // kOther: compared in full
    TGsObject* Link;
  };
  // Both lists lie in tables of the row storage; the sort by digits moves
  // the entries between them.
  const auto n = static_cast<std::size_t>(count);
  TTableBuffer<TKeyed> keys(n);
  TTableBuffer<TKeyed> spare(n);
  TKeyed* keyed = keys.data();
  // The keys start past the start of equal ranks every name of printable
  // ASCII shares. Each name is read once, a miss of the cache for most: the
  // keys are made from the start a few names spread over the list share,
  // while the pass learns the start all of them share. Only where that is
  // shorter are the keys made again.
  auto sameRanks = [&order](std::u16string_view a, std::u16string_view b, std::size_t limit) {
    std::size_t same = 0;
    const std::size_t most = std::min({limit, a.size(), b.size()});
    while (same < most && order.Rank[a[same]] == order.Rank[b[same]]) ++same;
    return same;
  };
  auto keyFrom = [&order](std::u16string_view name, std::size_t start) {
    std::uint64_t key = 0;
    for (std::size_t c = start; c < start + 8; ++c) key = key << 7 | (c < name.size() ? order.Rank[name[c]] : 0u);
    return key;
  };
  std::u16string_view first;
  bool any = false;
  std::size_t from = 0;
  constexpr int kSamples = 64;
  for (int s = 0; s < kSamples; ++s) {
    const auto at = static_cast<int>(static_cast<std::int64_t>(count - 1) * s / (kSamples - 1));
    const std::u16string_view name = nameOf(links.GetItem(at));
    if (!AllPrintableAscii(name)) continue;
    if (!any) {
      any = true;
      first = name;
      from = name.size();
    } else {
      from = sameRanks(first, name, from);
    }
  }
  std::size_t shared = from;
  bool anyOther = false;
  for (int i = 0; i < count; ++i) {
    TGsObject* link = links.GetItem(i);
    const std::u16string_view name = nameOf(link);
    std::uint64_t key = kOther;
    if (AllPrintableAscii(name)) {
      if (!any) {
        any = true;
        first = name;
        shared = from = name.size();
      } else if (shared > 0) {
        shared = sameRanks(first, name, shared);
      }
      key = keyFrom(name, from);
    } else {
      anyOther = true;
    }
    keyed[i] = {key, link};
  }
  if (shared < from)
    for (std::size_t i = 0; i < n; ++i)
      if (keyed[i].Key != kOther) keyed[i].Key = keyFrom(nameOf(keyed[i].Link), shared);
  auto less = [nameOf](const TKeyed& a, const TKeyed& b) {
    if (((a.Key | b.Key) & kOther) == 0 && a.Key != b.Key) return a.Key < b.Key;
    return WideCompareText(nameOf(a.Link), nameOf(b.Link)) < 0;
  };
  if (anyOther) {
    std::sort(keyed, keyed + n, less);
  } else {
    // Names of printable ASCII only: in the order of their keys, then each
    // run of equal keys (names that go on alike past them): a long one by
    // the keys of the eight characters after those, in turn (names alike
    // far past the start all of them share, or a short shared start for a
    // single name that differs early), a short one by the names.
    auto keyOf = [](const TKeyed& k) { return k.Key; };
    keyed = SortByDigits(keyed, spare.data(), n, keyOf);
    TKeyed* const other = keyed == keys.data() ? spare.data() : keys.data();
    auto orderRuns = [&](auto& self, TKeyed* part, TKeyed* room, std::size_t size, std::size_t offset) -> void {
      for (std::size_t run = 0; run < size;) {
        std::size_t end = run + 1;
        while (end < size && part[end].Key == part[run].Key) ++end;
        const std::size_t length = end - run;
        std::size_t longest = 0;
        if (length > kKeyedRun) {
          for (std::size_t i = run; i < end; ++i) {
            const std::u16string_view name = nameOf(part[i].Link);
            longest = std::max(longest, name.size());
            part[i].Key = keyFrom(name, offset);
          }
        }
        if (longest > offset) {
          TKeyed* const sorted = SortByDigits(part + run, room + run, length, keyOf);
          if (sorted != part + run) std::copy(sorted, sorted + length, part + run);
          self(self, part + run, room + run, length, offset + 8);
        } else if (length > 1) {
          std::sort(part + run, part + end, less);
        }
        run = end;
      }
    };
    orderRuns(orderRuns, keyed, other, n, shared + 8);
  }
  // The entries are taken out from the end and put back in their order:
  // one pass, where exchanges into place would jump about the list. The
  // list keeps its room, so putting them back cannot fail.
  const bool owns = links.OwnsItems();
  while (links.Count() > 0) (void)links.Extract(links.Count() - 1).release();
  links.SetSorted(false);
  for (const TKeyed& k : std::span<const TKeyed>(keyed, n)) {
    if (owns)
      links.Add(std::unique_ptr<TGsObject>(k.Link));
    else
      links.Add(k.Link);
  }
  links.SetSorted(true);
}

// From this many entries out of order, and a tail of at least a quarter of
// the entries in order before it, the whole list is ordered by keys rather
// than the tail sorted and merged.
constexpr int kKeyedOrderEntries = 256;

}  // namespace

void OrderAppendedNames(TMyList& list, int from, bool caseSensitive, TEntryName nameOf) {
  auto less = [caseSensitive, nameOf](const TGsObject* a, const TGsObject* b) {
    const std::u16string_view x = nameOf(a);
    const std::u16string_view y = nameOf(b);
    return caseSensitive ? x < y : WideCompareText(x, y) < 0;
  };
  // A scan of a file in name order appends the entries in order: one look
  // at each neighbour spares the sort and the merge.
  bool inOrder = true;
  for (int i = std::max(from, 1); inOrder && i < list.Count(); ++i) inOrder = less(list.GetItem(i - 1), list.GetItem(i));
  if (inOrder) return;
  const int tail = list.Count() - from;
  if (!caseSensitive && tail >= kKeyedOrderEntries && tail >= from / 4) {
    const bool sorted = list.Sorted();
    OrderByKeys(list, nameOf);
    list.SetSorted(sorted);
  } else {
    list.MergeTail(from, less);
  }
}

void TItem::OrderLinks() const {
  if (orderedLinks_ < 0) return;
  const int from = orderedLinks_;
  orderedLinks_ = -1;
  OrderAppendedNames(links_, from, CaseSensitiveNames(),
                     [](const TGsObject* link) { return static_cast<const TLink*>(link)->NameView(); });
}

void TItem::Assign(const TGsObject& source) {
  const auto& s = GsCast<TItem>(source);
  name_ = s.name_;
  status_ = s.status_;
}

int TItem::Compare(const TGsObject& other) const { return CompareNames(name_, GsCast<TItem>(other).name_); }

int TItem::CompareNames(std::u16string_view a, std::u16string_view b) const {
  return CaseSensitiveNames() ? WideCompareStr(a, b) : WideCompareText(a, b);
}

TLinkClass TItem::GetLinkClass() const { return LinkClassOf<TStringLink>(); }

TDocument* TItem::GetDocument() const {
  TNode* node = GetNode();
  return node ? node->GetDocument() : nullptr;
}

void TItem::CheckName(const WideString& name) const {
  if (name.empty()) throw Exception(SNameCanNotBeNull, {ClassName()});
}

void TItem::SetName(const WideString& name) {
  CheckName(name);
  if (name != name_) name_ = name;
}

AnsiString TItem::MapOldRowName(const AnsiString& id, const AnsiString&) const { return id; }

void TItem::GetOldRowLinkClass(AnsiString&, const AnsiString&) const {}

void TItem::Modified() {
  if (TDocument* doc = GetDocument()) doc->Modified();
}

void TItem::SetStatus(TRowStatus status) {
  if (status == status_) return;
  status_ = status;
  Modified();
  Invalidate();
}

void TItem::MarkUsed() {
  unvisited_ = false;
  if (status_ == rsUnused) SetStatus(rsInUse);
}

static std::u16string_view ListedName(const TLink* link) { return link->NameView(); }
static std::u16string_view ListedName(const TProperty* property) { return property->GetName(); }

template <class T>
static int FindByName(const TMyList& list, std::u16string_view name, const TItem& owner, bool& found) {
  int lo = 0, hi = list.Count() - 1;
  found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = owner.CompareNames(ListedName(static_cast<const T*>(list.GetItem(mid))), name);
    if (c == 0) {
      found = true;
      return mid;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return lo;
}

TProperty* TItem::FindProperty(std::u16string_view name) const {
  bool found;
  int i = FindByName<TProperty>(Properties(), name, *this, found);
  return found ? GetProperty(i) : nullptr;
}

void TItem::AddProperty(std::unique_ptr<TProperty> property) {
  if (FindProperty(property->GetName())) throw Exception(SPropertyAlreadyExists, {property->GetName()});
  property->owner_ = this;
  if (!properties_) {
    properties_ = std::make_unique<TMyList>(true);
    properties_->SetSorted(true);
  }
  properties_->Add(std::move(property));
}

std::unique_ptr<TProperty> TItem::RemoveProperty(TProperty* property) {
  for (int i = 0; i < PropertyCount(); ++i)
    if (properties_->GetItem(i) == property) {
      auto held = properties_->Extract(i);
      property->owner_ = nullptr;
      return std::unique_ptr<TProperty>(static_cast<TProperty*>(TakeOwnership(std::move(held)).release()));
    }
  return nullptr;
}

TLink* TItem::GetLink(int index) const {
  OrderLinks();
  return static_cast<TLink*>(links_.GetItem(index));
}

TLink* TItem::LookUpLink(std::u16string_view name, int& position) const {
  const int count = links_.Count();
  // Past the last name, where a scan in name order adds each one: one
  // comparison answers while the list is in order, index or not.
  if (orderedLinks_ < 0 &&
      (count == 0 || CompareNames(static_cast<const TLink*>(links_.GetItem(count - 1))->NameView(), name) < 0)) {
    position = count;
    return nullptr;
  }
  if (!linkIndex_ && count >= kIndexedLinks) BuildLinkIndex(static_cast<std::size_t>(std::max(reservedLinks_, count)));
  if (linkIndex_) {
    position = -1;
    if (linkIndex_->Answers(name)) return linkIndex_->Find(name);
    OrderLinks();
  } else if (orderedLinks_ < 0) {
    // A build asks for an item's links mostly in their order: the link
    // after the one found last is tried first. A name that is that link's
    // very name is that link, the only one its name compares equal to.
    const int next = lastFound_ + 1;
    if (next >= 0 && next < count) {
      auto* link = static_cast<TLink*>(links_.GetItem(next));
      if (link->NameView() == name) {
        lastFound_ = next;
        return link;
      }
    }
  }
  bool found;
  const int i = FindByName<TLink>(links_, name, *this, found);
  if (found) {
    lastFound_ = i;
    return static_cast<TLink*>(links_.GetItem(i));
  }
  // An indexed list takes a new name at its end, whatever the order.
  if (!linkIndex_) position = i;
  return nullptr;
}

TLink* TItem::FindLink(std::u16string_view name) const {
  int position;
  return LookUpLink(name, position);
}

void TItem::InsertLink(TLink* link, std::unique_ptr<TLink> owned, int position) {
  if (position < 0) {
    // Out of order, found through the index until the order is restored.
    position = links_.Count();
    if (orderedLinks_ < 0) orderedLinks_ = position;
  }
  // The place a search of this very list just found: no second search.
  links_.SetSorted(false);
  if (owned)
    links_.Insert(position, std::unique_ptr<TGsObject>(owned.release()));
  else
    links_.Insert(position, static_cast<TGsObject*>(link));
  links_.SetSorted(true);
  if (linkIndex_) linkIndex_->Add(link);
}

void TItem::BuildLinkIndex(std::size_t room) const {
  linkIndex_ = std::make_unique<TLinkIndex>(CaseSensitiveNames() ? nullptr : AsciiNameOrder().Rank);
  linkIndex_->Reserve(std::max(room, static_cast<std::size_t>(links_.Count())));
  for (int i = 0; i < links_.Count(); ++i) linkIndex_->Add(static_cast<TLink*>(links_.GetItem(i)));
}

void TItem::ReserveLinks(int count) {
  if (count < kIndexedLinks) return;
  if (linkIndex_)
    linkIndex_->Reserve(static_cast<std::size_t>(count));
  else
    reservedLinks_ = std::max(reservedLinks_, count);
}

void TItem::AddLink(std::unique_ptr<TLink> link) {
  int position;
  if (LookUpLink(link->NameView(), position)) throw Exception(SLinkAlreadyExists, {link->GetName()});
  link->SetItemDirect(this);
  TLink* raw = link.get();
  InsertLink(raw, std::move(link), position);
}

void TItem::AddLinkReference(TLink* link) {
  int position;
  if (LookUpLink(link->NameView(), position)) throw Exception(SLinkAlreadyExists, {link->GetName()});
  InsertLink(link, nullptr, position);
}

std::unique_ptr<TLink> TItem::RemoveLink(TLink* link) {
  OrderLinks();
  // Names are unique in the list, so the search by name finds the link
  // unless it is not there; the walk covers a name changed in place.
  bool found;
  int index = FindByName<TLink>(links_, link->NameView(), *this, found);
  if (!found || links_.GetItem(index) != link) {
    index = -1;
    for (int i = links_.Count(); i-- > 0;)
      if (links_.GetItem(i) == link) {
        index = i;
        break;
      }
    if (index < 0) return nullptr;
  }
  if (linkIndex_) {
    if (!linkIndex_->Remove(link) && linkIndex_->unindexed > 0) --linkIndex_->unindexed;
  }
  auto held = links_.Extract(index);
  bool owned = held.get_deleter().owns;
  TGsObject* raw = held.release();
  if (link->GetItem() == this) link->SetItemDirect(nullptr);
  return owned ? std::unique_ptr<TLink>(static_cast<TLink*>(raw)) : nullptr;
}

TLink* TItem::FindOrCreate(const WideString& name, TLinkClass linkClass, bool& created) {
  // One search gives the link or the place of a new one (a scan creates
  // links by the thousand, each with a look for it first).
  int position;
  if (TLink* existing = LookUpLink(name, position)) {
    created = false;
    existing->MarkUsed();
    return existing;
  }
  created = true;
  std::unique_ptr<TLink> link = linkClass->Create();
  link->SetName(name);
  link->SetDynamic(true);
  TLink* raw = link.get();
  if (!OwnsLinks()) {
    raw->SetItem(this, std::move(link));
    return raw;
  }
  raw->SetItemDirect(this);
  InsertLink(raw, std::move(link), position);
  Modified();
  return raw;
}

TLink* TItem::FindOrCreateLink(const WideString& name, TLinkClass linkClass) {
  bool created;
  return FindOrCreate(name, linkClass, created);
}

TStringLink* TItem::FindOrCreateStringLink(const WideString& name) {
  bool created;
  TLink* link = FindOrCreate(name, LinkClassOf<TStringLink>(), created);
  // A link made here is of the class asked for; one found may be another.
  return created ? static_cast<TStringLink*>(link) : &GsCast<TStringLink>(*link);
}

TStringLink* TItem::AddStringLink(const WideString& name, const WideString& native) {
  TStringLink* link = FindOrCreateStringLink(name);
  link->SetNative(native);
  return link;
}

TLink* TItem::CreateLinkFromTag(TGsXmlTag& tag, const AnsiString& className, const WideString& name) {
  std::unique_ptr<TLink> link = CreateLinkByName(className);
  link->SetName(name);
  TLink* raw = link.get();
  raw->SetItem(this, std::move(link));
  raw->SetDynamic(true);
  raw->LoadFromTag(&tag);
  return raw;
}

TTarget* TItem::GetItemTarget() const {
  TNode* node = GetNode();
  return node ? node->GetTarget() : nullptr;
}

void TItem::WriteXliffUnit(TXliffFile& file, const TLink* link) const {
  if (!link || link->IsEmpty()) return;
  TDocument* doc = GetDocument();
  if (!doc || !doc->DataTypes().Contains(link->GetFieldClass())) return;
  TField* native = link->GetNativeField();
  TField* current = link->GetCurrentField();
  WideString target = current && !current->IsEmpty() ? current->GetAsText() : WideString();
  WideString note = link->GetRow() ? link->GetRow()->GetComment() : WideString();
  file.WriteTransUnit(link->GetName(), native ? native->GetAsText() : WideString(), note, target);
}

void TItem::CollectRows(TRowList& rows) const {
  for (int i = 0; i < LinkCount(); ++i)
    if (TRow* row = GetLink(i)->GetRow()) rows.Add(row);
}

// The walks of a scan touch every link once and in no particular order, so
// they take the list as it stands: links a scan appended are put in order
// only when someone looks at them by position.
void TItem::BeginScan() {
  unvisited_ = true;
  for (int i = 0; i < PropertyCount(); ++i) GetProperty(i)->BeginScan();
  for (int i = 0; i < links_.Count(); ++i) static_cast<TLink*>(links_.GetItem(i))->BeginScan();
}

void TItem::EndScan() {
  if (unvisited_) {
    if (status_ != rsUnused) {
      status_ = rsUnused;
      Modified();
    }
    unvisited_ = false;
  }
  for (int i = 0; i < PropertyCount(); ++i) GetProperty(i)->EndScan();
  for (int i = 0; i < links_.Count(); ++i) static_cast<TLink*>(links_.GetItem(i))->EndScan();
}

void TItem::AcceptStatuses(TRowStatuses statuses) {
  if (statuses.Has(status_)) SetStatus(rsInUse);
  for (int i = 0; i < links_.Count(); ++i) static_cast<TLink*>(links_.GetItem(i))->AcceptStatuses(statuses);
}

void TItem::RemoveUnused() {
  for (int i = LinkCount() - 1; i >= 0; --i) GetLink(i)->RemoveUnused();
}

void TItem::Clear() {
  for (int i = LinkCount() - 1; i >= 0; --i) {
    TLink* link = GetLink(i);
    if (!link->IsDynamic()) continue;
    RemoveLink(link);  // an owned link is freed here
  }
  status_ = rsNew;
}

// ---------------------------------------------------------------------------
// Persistence

void TItem::WriteBaseAttributes(TGsXmlAttributes& attributes) const {
  if (StoresName()) attributes.WriteString(u"name", name_);
  if (StoresClassName()) attributes.WriteString(u"class", Utf8ToWide(ClassName()));
  attributes.WriteInteger(u"status", status_, rsInUse);
}

void TItem::WriteAttributes(TGsXmlAttributes& attributes) const {
  for (int i = 0; i < PropertyCount(); ++i) {
    const TProperty* p = GetProperty(i);
    if (p->IsUnchanged() || p->IsCopied() || p->IsDefault()) continue;
    attributes.WriteString(p->GetAttributeName(), p->GetValueText(), WideString(), false);
  }
}

void TItem::WriteChildren(TGsXmlFile& file) const {
  for (int i = 0; i < LinkCount(); ++i) {
    const TLink* link = GetLink(i);
    if (link->IsStored() && !link->IsEmpty() && !link->IsShared()) link->WriteToXml(file);
  }
}

void TItem::ReadFromTag(TGsXmlTag& tag) {
  if (const TGsXmlAttribute* a = tag.Attributes.Find(u"name")) SetName(a->Value);
  status_ = static_cast<TRowStatus>(tag.Attributes.ReadEnum(u"status", rsInUse, &RowStatusType));
  for (int i = 0; i < PropertyCount(); ++i) {
    TProperty* p = GetProperty(i);
    if (const TGsXmlAttribute* a = tag.Attributes.Find(p->GetAttributeName())) p->SetValueText(a->Value);
  }
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    if (child->Name == u"field")
      ReadLinkElement(*child, false);
    else if (child->Name == u"row")
      ReadLinkElement(*child, true);
  }
}

void TItem::ReadLinkElement(TGsXmlTag& child, bool isRow) {
  const TGsXmlAttributes& attrs = child.Attributes;
  // The names a link is known by, found in one pass over its attributes.
  const TGsXmlAttribute* at[4];
  attrs.FindEach({u"class", u"name", u"id", u"property"}, at);
  AnsiString className = at[0] ? WideToUtf8(at[0]->Value.View()) : AnsiString();
  WideString name = TGsXmlAttributes::StringOf(at[1]);
  TLink* link = nullptr;
  if (!isRow) {
    link = FindLink(name);
    if (link) {
      link->SetName(name);
      link->LoadFromTag(&child);
    } else {
      if (className.empty()) className = GetLinkClass()->Name;
      link = CreateLinkFromTag(child, className, name);
    }
    return;
  }
  WideString id = TGsXmlAttributes::StringOf(at[2]);
  bool idFirst = attrs.Count() > 0 && attrs.GetItem(0)->Name == u"id";
  bool idAfterClass = attrs.Count() > 1 && attrs.GetItem(0)->Name == u"class" && attrs.GetItem(1)->Name == u"id";
  if (idFirst || idAfterClass) {
    name = name.empty() ? id : Utf8ToWide(MapOldRowName(WideToUtf8(id), WideToUtf8(name)));
    id.clear();
  }
  if (const TGsXmlAttribute* property = at[3]) {
    id = Utf8ToWide(MapOldRowName(WideToUtf8(name), WideToUtf8(property->Value)));
    name = property->Value;
  }
  if (!className.empty()) {
    if (TDocument* doc = GetDocument()) className = doc->MapClassName(className);
    link = CreateLinkFromTag(child, className, name);
  } else {
    if (!id.empty()) {
      for (int i = 0; i < LinkCount() && !link; ++i)
        if (GetLink(i)->GetId() == id) link = GetLink(i);
    } else {
      link = FindLink(name);
    }
    if (link) {
      link->SetName(name);
      link->LoadFromTag(&child);
    } else {
      className = GetLinkClass()->Name;
      GetOldRowLinkClass(className, WideToUtf8(name));
      link = CreateLinkFromTag(child, className, name);
    }
  }
  // The link's own reading takes the written name; the old formats decide
  // it here.
  if (link->NameView() != name) link->SetName(name);
  if (!id.empty()) link->SetId(id);
}

// ---------------------------------------------------------------------------
// TElement

void TElement::Assign(const TGsObject& source) {
  TItem::Assign(source);
  typeName_ = GsCast<TElement>(source).typeName_;
}

void TElement::WriteBaseAttributes(TGsXmlAttributes& attributes) const {
  TItem::WriteBaseAttributes(attributes);
  attributes.WriteString(u"type", Utf8ToWide(typeName_));
}

void TElement::ReadFromTag(TGsXmlTag& tag) {
  TItem::ReadFromTag(tag);
  if (HasAttribute(tag, u"source"))
    typeName_ = WideToUtf8(tag.Attributes.ReadString(u"source"));
  else
    typeName_ = WideToUtf8(tag.Attributes.ReadString(u"type"));
}

TTarget* TElement::GetTarget() const { return node_ ? node_->GetTarget() : nullptr; }

void TElement::SetTypeName(const AnsiString& typeName) {
  if (typeName == typeName_) return;
  typeName_ = typeName;
  if (!IsTemporary()) Modified();
}

void TElement::CollectRows(TRowList& rows) const {
  TItem::CollectRows(rows);
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->CollectRows(rows);
}

void TElement::BeginScan() {
  TItem::BeginScan();
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->BeginScan();
}

void TElement::EndScan() {
  TItem::EndScan();
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->EndScan();
}

void TElement::Loaded() {
  TItem::Loaded();
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->Loaded();
}

void TElement::AcceptStatuses(TRowStatuses statuses) {
  TItem::AcceptStatuses(statuses);
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->AcceptStatuses(statuses);
}

void TElement::RemoveUnused() {
  TItem::RemoveUnused();
  bool freed = false;
  for (int i = GetElementCount() - 1; i >= 0; --i) {
    TElement* child = GetElement(i);
    if (child->GetStatus() == rsUnused) {
      FreeElement(i);
      Modified();
      freed = true;
    } else {
      child->RemoveUnused();
    }
  }
  if (freed) Loaded();
}

void TElement::ShowFirstRow() {
  TDocument* doc = GetDocument();
  if (!doc) return;
  TRowList rows;
  CollectRows(rows);
  for (int i = 0; i < rows.Count(); ++i)
    if (doc->ShowRow(*rows.GetRow(i), false, 7, true)) return;
}

}  // namespace gs
