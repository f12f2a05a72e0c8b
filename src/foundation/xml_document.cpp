#include "foundation/xml_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <unordered_map>

#include "foundation/base64.h"
#include "foundation/code_pages.h"
#include "foundation/string_utils.h"
#include "foundation/xml_strings.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"

// Address-sanitizer builds poison the node pool's free blocks.
#if defined(__SANITIZE_ADDRESS__)
#define GS_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GS_POOL_POISON 1
#endif
#endif
#if defined(GS_POOL_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace gs {

bool OmitDefaultAttributes = true;

namespace {

constexpr char16_t kPredefinedChars[kPredefinedCount] = {u'&', u'\'', u'"', u'>', u'<'};
constexpr const char16_t* kPredefinedNames[kPredefinedCount] = {u"amp", u"apos", u"quot", u"gt", u"lt"};

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsIdentStart(char16_t c) { return IsAsciiLetter(c) || c == u'_'; }
bool IsIdentChar(char16_t c) {
  return IsIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u':';
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

WideString AsciiToWide(std::string_view s) { return WideString(s.begin(), s.end()); }

WideString IntToWide(std::int64_t v) { return AsciiToWide(std::to_string(v)); }

bool ParseDecimal(std::u16string_view text, std::int64_t& value) {
  if (text.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == u'-' || text[0] == u'+') {
    negative = text[0] == u'-';
    i = 1;
    if (text.size() == 1) return false;
  }
  std::uint64_t v = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') return false;
    std::uint64_t next = v * 10 + static_cast<unsigned>(c - u'0');
    if (next / 10 != v) return false;
    v = next;
  }
  if (v > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return false;
  value = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
  return true;
}

WideString AsciiLower(std::u16string_view s) {
  WideString r(s);
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return r;
}

// The code page an encoding declaration names, 0 for none we know. Charset
// names compare without regard to case: the table's own names first, then
// the converters' names, then the registered aliases real files use.
std::uint32_t CodePageOfEncodingName(const std::string& lower) {
  auto same = [&](const std::string& name) {
    if (name.size() != lower.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      char c = name[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != lower[i]) return false;
    }
    return true;
  };
  std::vector<const TGsCodePageData*> rows;
  ListCodePages(rows, 0, 0, false);
  for (const TGsCodePageData* row : rows)
    if (same(row->Name)) return row->CodePage;
  static const struct {
    const char* alias;
    std::uint32_t codePage;
  } kAliases[] = {
      {"latin1", 28591},        {"l1", 28591},          {"iso_8859-1", 28591},     {"iso_8859-1:1987", 28591},
      {"iso-ir-100", 28591},    {"ibm819", 28591},      {"cp819", 28591},          {"csisolatin1", 28591},
      {"iso8859-1", 28591},     {"latin2", 28592},      {"l2", 28592},             {"iso_8859-2", 28592},
      {"csisolatin2", 28592},   {"iso8859-2", 28592},   {"iso_8859-5", 28595},     {"iso_8859-7", 28597},
      {"iso_8859-9", 28599},    {"latin5", 28599},      {"iso_8859-15", 28605},    {"latin-9", 28605},
      {"iso8859-15", 28605},    {"sjis", 932},          {"x-sjis", 932},           {"ms_kanji", 932},
      {"csshiftjis", 932},      {"windows-31j", 932},   {"cp932", 932},            {"gbk", 936},
      {"cp936", 936},           {"ms936", 936},         {"csgb2312", 936},                            
      {"csbig5", 950},          {"cp949", 949},         {"ascii", 20127},          {"ansi_x3.4-1968", 20127},
      {"iso646-us", 20127},     {"us", 20127},          {"cp367", 20127},          {"ibm367", 20127},
      {"csascii", 20127},       {"cseucpkdfmtjapanese", 51932}, {"x-euc-jp", 51932}, {"cseuckr", 51949},
      {"cskoi8r", 20866},       {"utf8", 65001},        {"cp1252", 1252},          {"cp1250", 1250},
      {"cp1251", 1251},         {"tis-620", 874},       {"windows-874", 874},      {"macroman", 10000},
  };
  for (const auto& a : kAliases)
    if (lower == a.alias) return a.codePage;
  for (const TGsCodePageData* row : rows)
    if (same(PrimaryConverterName(row->CodePage)) || same(SecondConverterName(row->CodePage))) return row->CodePage;
  return 0;
}

}  // namespace

TGsXmlCharForm HighestForm(TGsXmlCharForms forms) {
  for (int f = cfNamed; f >= cfPlain; --f)
    if (forms.Has(static_cast<TGsXmlCharForm>(f))) return static_cast<TGsXmlCharForm>(f);
  return cfPlain;
}

// ---------------------------------------------------------------------------
// Space texts

namespace {

// The runs that stand after names and around '=' in nearly every document,
// by their one-byte code; code 0 is no space.
const WideString kCommonSpaces[] = {u"", u" ", u"\n", u"\t", u"\r\n", u"  ", u"\r", u"    "};
constexpr std::uint8_t kNoCommonSpace = 0xFF;

std::uint8_t CommonSpaceCode(std::u16string_view text) {
  switch (text.size()) {
    case 0:
      return 0;
    case 1:
      return text[0] == u' ' ? 1 : text[0] == u'\n' ? 2 : text[0] == u'\t' ? 3 : text[0] == u'\r' ? 6 : kNoCommonSpace;
    case 2:
      return text == u"\r\n" ? 4 : text == u"  " ? 5 : kNoCommonSpace;
    case 4:
      return text == u"    " ? 7 : kNoCommonSpace;
    default:
      return kNoCommonSpace;
  }
}

}  // namespace

void TGsXmlName::ReleaseEntry() {
  if (entry_->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete entry_;
  entry_ = nullptr;
}

TGsXmlName TGsXmlName::Lasting(std::u16string_view text) {
  constexpr std::size_t kMaxLasting = 16384;  // names
  constexpr std::size_t kMaxLastingLength = 64;  // characters
  if (text.empty() || text.size() > kMaxLastingLength) return TGsXmlName(text);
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
    if (table->Names.size() >= kMaxLasting) return TGsXmlName(text);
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

void TGsXmlText::Assign(std::u16string_view text) {
  if (empty()) {
    Set(text);
    return;
  }
  // The source may lie inside this text: the new one is made first.
  TGsXmlText next(text);
  *this = std::move(next);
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
#if defined(GS_POOL_POISON)
inline void PoisonBlock(void* p, std::size_t size) { ASAN_POISON_MEMORY_REGION(p, size); }
inline void UnpoisonBlock(void* p, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(p, size); }
#else
inline void PoisonBlock(void*, std::size_t) {}
inline void UnpoisonBlock(void*, std::size_t) {}
#endif

struct TPoolLink {
  TPoolLink* Next;
};

// The first block of a list on the shared stack also holds the list's last
// block and the next list.
struct TPoolSegment : TPoolLink {
  TPoolLink* Tail;
  TPoolSegment* NextSegment;
};

// The pool's access to the header of a free block: opened, read or written,
// poisoned again.
inline TPoolLink* NextOf(TPoolLink* link) {
  UnpoisonBlock(link, sizeof(TPoolLink));
  TPoolLink* next = link->Next;
  PoisonBlock(link, sizeof(TPoolLink));
  return next;
}
inline void SetNext(TPoolLink* link, TPoolLink* next) {
  UnpoisonBlock(link, sizeof(TPoolLink));
  link->Next = next;
  PoisonBlock(link, sizeof(TPoolLink));
}
inline TPoolSegment ReadSegment(TPoolLink* link) {
  UnpoisonBlock(link, sizeof(TPoolSegment));
  TPoolSegment copy = *static_cast<TPoolSegment*>(link);
  PoisonBlock(link, sizeof(TPoolSegment));
  return copy;
}
inline void WriteSegment(TPoolLink* link, TPoolLink* next, TPoolLink* tail, TPoolSegment* nextSegment) {
  UnpoisonBlock(link, sizeof(TPoolSegment));
  auto* segment = static_cast<TPoolSegment*>(link);
  segment->Next = next;
  segment->Tail = tail;
  segment->NextSegment = nextSegment;
  PoisonBlock(link, sizeof(TPoolSegment));
}

// Plain data, so it stays usable while the thread's other objects are
// destroyed; Closed sends the rest of the thread's frees to the shared stack.
struct TPoolCache {
  TPoolLink* Active;  // taken from
  TPoolLink* Freed;   // given to
  TPoolLink* FreedTail;
  std::size_t FreedCount;
  bool Closed;
};

class TNodePool {
 public:
  explicit TNodePool(std::size_t size) : size_(size) {}
  // The thread's lists of blocks of a size class: taking and giving back
  // stay here while the lists last.
  static void* Allocate(int id) {
    TPoolCache& cache = tPoolCaches[id];
    TPoolLink* link = cache.Active;
    if (!link) link = AllocateSlow(id, cache);
    cache.Active = NextOf(link);
    // Reused blocks are cold: the next one is fetched while this one is used.
    if (cache.Active) __builtin_prefetch(cache.Active, 1);
    UnpoisonBlock(link, SizeOf(id));
    return link;
  }
  static void Free(int id, void* p) noexcept {
    TPoolCache& cache = tPoolCaches[id];
    auto* link = static_cast<TPoolLink*>(p);
    PoisonBlock(link, SizeOf(id));
    SetNext(link, cache.Freed);
    if (!cache.Freed) cache.FreedTail = link;
    cache.Freed = link;
    if (++cache.FreedCount > kCacheLimit || cache.Closed) FreeSlow(id, cache);
  }
  static std::size_t SizeOf(int id) { return static_cast<std::size_t>(id + 1) * kStep; }
  void Close(TPoolCache& cache) noexcept;
  static constexpr std::size_t kStep = 8;
  static constexpr std::size_t kSmallest = sizeof(TPoolSegment);  // a free block holds a list's header
  static constexpr std::size_t kLargestPooled = 256;
  static constexpr int kPoolCount = kLargestPooled / kStep;
  static int ClassOf(std::size_t size) {
    return static_cast<int>((std::max(size, kSmallest) + kStep - 1) / kStep - 1);
  }
  static thread_local TPoolCache tPoolCaches[kPoolCount];

 private:
  static constexpr std::size_t kSlabBytes = 64 * 1024;
  static constexpr std::size_t kCacheLimit = 4096;  // freed blocks a thread keeps for itself
  static TPoolLink* AllocateSlow(int id, TPoolCache& cache);
  static void FreeSlow(int id, TPoolCache& cache) noexcept;
  void Refill(TPoolCache& cache);
  void GiveBack(TPoolLink* head, TPoolLink* tail, TPoolCache& cache) noexcept;

  const std::size_t size_;
  std::mutex mutex_;
  TPoolSegment* segments_ = nullptr;
  std::vector<void*> slabs_;
};

thread_local TPoolCache TNodePool::tPoolCaches[TNodePool::kPoolCount];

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

void TNodePool::GiveBack(TPoolLink* head, TPoolLink* tail, TPoolCache& cache) noexcept {
  if (head == cache.Freed) {
    cache.Freed = cache.FreedTail = nullptr;
    cache.FreedCount = 0;
  }
  auto* segment = static_cast<TPoolSegment*>(head);
  std::lock_guard<std::mutex> lock(mutex_);
  WriteSegment(segment, NextOf(segment), tail, segments_);
  segments_ = segment;
}

void TNodePool::Close(TPoolCache& cache) noexcept {
  cache.Closed = true;
  if (cache.Freed) GiveBack(cache.Freed, cache.FreedTail, cache);
  if (cache.Active) {
    TPoolLink* tail = cache.Active;
    while (TPoolLink* next = NextOf(tail)) tail = next;
    TPoolLink* head = cache.Active;
    cache.Active = nullptr;
    GiveBack(head, tail, cache);
  }
}

TPoolCloser::~TPoolCloser() {
  for (int id = 0; id < TNodePool::kPoolCount; ++id) PoolAt(id).Close(TNodePool::tPoolCaches[id]);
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
      if (cache.Closed && head.Next) {
        // A thread past its end takes one block and leaves the rest.
        auto* rest = static_cast<TPoolSegment*>(head.Next);
        WriteSegment(rest, NextOf(rest), head.Tail, segments_);
        segments_ = rest;
        SetNext(segment, nullptr);
      }
      cache.Active = segment;
      return;
    }
    slabs_.reserve(slabs_.size() + 1);
  }
  auto* slab = static_cast<char*>(::operator new(kSlabBytes));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slabs_.push_back(slab);
  }
  PoisonBlock(slab, kSlabBytes);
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
  PoolAt(id).GiveBack(cache.Freed, cache.FreedTail, cache);
}

void* XmlBlockNew(std::size_t size) {
  if (size > TNodePool::kLargestPooled) return ::operator new(size);
  return TNodePool::Allocate(TNodePool::ClassOf(size));
}

void XmlBlockDelete(void* block, std::size_t size) noexcept {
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

// ---------------------------------------------------------------------------
// Items

namespace {

// The white-space runs of items that are not among the common ones. Few
// documents have any, so they are kept here instead of in every item.
struct TRareSpaces {
  std::mutex Mutex;
  std::unordered_map<const TGsXmlItem*, std::unique_ptr<WideString[]>> Items;
};

// Never destroyed: items may outlive static destruction.
TRareSpaces& RareSpaces() {
  static auto* const table = new TRareSpaces;
  return *table;
}

}  // namespace

TGsXmlItem::~TGsXmlItem() {
  if (HasOwnSpace()) DropOwnSpaces();
}

void TGsXmlItem::DropOwnSpaces() noexcept {
  TRareSpaces& table = RareSpaces();
  std::lock_guard<std::mutex> lock(table.Mutex);
  table.Items.erase(this);
}

const WideString& TGsXmlItem::Space(int slot) const {
  const std::uint8_t code = spaces_[slot];
  if (code != kOwnSpace) return kCommonSpaces[code];
  TRareSpaces& table = RareSpaces();
  std::lock_guard<std::mutex> lock(table.Mutex);
  return table.Items.at(this)[slot];
}

void TGsXmlItem::SetSpaceText(int slot, std::u16string_view text) {
  static_assert(kOwnSpace == kNoCommonSpace, "one mark for runs kept aside");
  const std::uint8_t code = CommonSpaceCode(text);
  if (code == kOwnSpace) {
    TRareSpaces& table = RareSpaces();
    std::lock_guard<std::mutex> lock(table.Mutex);
    std::unique_ptr<WideString[]>& runs = table.Items[this];
    if (!runs) runs = std::make_unique<WideString[]>(kSpaceSlots);
    runs[slot].assign(text.data(), text.size());
    spaces_[slot] = code;
    return;
  }
  const bool wasOwn = spaces_[slot] == kOwnSpace;
  spaces_[slot] = code;
  if (wasOwn) {
    if (!HasOwnSpace()) {
      DropOwnSpaces();
    } else {
      TRareSpaces& table = RareSpaces();
      std::lock_guard<std::mutex> lock(table.Mutex);
      table.Items.at(this)[slot].clear();
    }
  }
}

void TGsXmlItem::CopySpaces(const TGsXmlItem& source) {
  for (int slot = 0; slot < kSpaceSlots; ++slot) SetSpace(slot, source.Space(slot));
}

bool TGsXmlItem::SameSpaces(const TGsXmlItem& other) const {
  for (int slot = 0; slot < kSpaceSlots; ++slot)
    if (Space(slot) != other.Space(slot)) return false;
  return true;
}

WideString TGsXmlItem::SpacedValue() const {
  const WideString& leading = LeadingSpace();
  const WideString& trailing = TrailingSpace();
  WideString text;
  text.reserve(leading.size() + Value.size() + trailing.size());
  text += leading;
  text += Value.View();
  text += trailing;
  return text;
}

void TGsXmlItem::Assign(const TGsObject& source) {
  const auto& s = GsCast<TGsXmlItem>(source);
  Name = s.Name;
  Value = s.Value;
  Parent = s.Parent;
  SetLeadingSpace(s.LeadingSpace());
  SetTrailingSpace(s.TrailingSpace());
}

void TGsXmlItem::SetValue(const WideString& text) {
  if (Value == text) return;
  Value = text;
  Changed();
}

std::vector<std::uint8_t> TGsXmlItem::GetHexData() const {
  std::vector<std::uint8_t> out;
  out.reserve(Value.size() / 2);
  int high = -1;
  for (char16_t c : GetText()) {
    if (IsWideSpace(c)) continue;
    int v = HexValue(c);
    if (v < 0) v = 0;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

std::vector<std::uint8_t> TGsXmlItem::GetBase64Data() const {
  WideString text = GetText();
  return Base64Decode(std::u16string_view(WideRemoveSpaces(text)));
}

void TGsXmlItem::SetHexData(const void* buffer, std::size_t size) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  WideString text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[p[i] >> 4]);
    text.push_back(kDigits[p[i] & 15]);
  }
  SetText(text);
}

void TGsXmlItem::SetBase64Data(const void* buffer, std::size_t size) {
  AnsiString text = Base64Encode(buffer, size);
  SetText(WideString(text.begin(), text.end()));
}

// ---------------------------------------------------------------------------
// Attributes

TGsXmlAttribute::TGsXmlAttribute(WideString name, WideString value) {
  Name = std::move(name);
  Value = std::move(value);
}
TGsXmlAttribute::TGsXmlAttribute(WideString name, WideChar value)
    : TGsXmlAttribute(std::move(name), WideString(1, value)) {}
TGsXmlAttribute::TGsXmlAttribute(WideString name, AnsiChar value)
    : TGsXmlAttribute(std::move(name), AnsiToWideCP(AnsiString(1, value), kCpAcp)) {}
TGsXmlAttribute::TGsXmlAttribute(WideString name, std::int64_t value)
    : TGsXmlAttribute(std::move(name), IntToWide(value)) {}
TGsXmlAttribute::TGsXmlAttribute(WideString name, bool value)
    : TGsXmlAttribute(std::move(name), WideString(value ? u"1" : u"0")) {}
TGsXmlAttribute::TGsXmlAttribute(WideString name, double value)
    : TGsXmlAttribute(std::move(name), FloatToStr(value)) {}

std::unique_ptr<TGsXmlAttribute> TGsXmlAttribute::FromDateTime(WideString name, TGsDateTime value) {
  return std::make_unique<TGsXmlAttribute>(std::move(name), FormatTimeStamp(value, false));
}

void TGsXmlAttribute::Assign(const TGsObject& source) {
  TGsXmlItem::Assign(source);
  if (const auto* a = dynamic_cast<const TGsXmlAttribute*>(&source)) {
    CopySpaces(*a);
    std::copy(std::begin(a->SeenForms), std::end(a->SeenForms), std::begin(SeenForms));
    Quote = a->Quote;
    BreakForms = a->BreakForms;
  }
}

bool TGsXmlAttribute::IsEqual(const TGsObject& other) const {
  const auto* a = dynamic_cast<const TGsXmlAttribute*>(&other);
  if (!a) return false;
  if (Name != a->Name || Value != a->Value || SpaceBeforeEqual() != a->SpaceBeforeEqual() ||
      SpaceAfterEqual() != a->SpaceAfterEqual() || SpaceAfter() != a->SpaceAfter() || Quote != a->Quote)
    return false;
  for (int i = 0; i < kPredefinedCount; ++i)
    if (!(SeenForms[i] == a->SeenForms[i])) return false;
  return true;
}

std::unique_ptr<TGsXmlAttribute> TGsXmlAttribute::CloneAttribute() const {
  auto copy = std::make_unique<TGsXmlAttribute>();
  copy->Assign(*this);
  return copy;
}

TGsXmlAttribute* TGsXmlAttributes::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
  return items_[static_cast<std::size_t>(index)].get();
}

TGsXmlAttribute* TGsXmlAttributes::Find(std::u16string_view name) const {
  for (const auto& a : items_)
    if (a->Name == name) return a.get();
  return nullptr;
}

void TGsXmlAttributes::InsertAt(std::unique_ptr<TGsXmlAttribute> attribute, int index) {
  attribute->Parent = Owner();
  if (index < 0 || index >= Count())
    items_.push_back(std::move(attribute));
  else
    items_.insert(static_cast<std::size_t>(index), std::move(attribute));
}

void TGsXmlAttributes::Delete(int index) {
  GetItem(index);
  items_.erase(static_cast<std::size_t>(index));
}

void TGsXmlAttributes::Assign(const TGsXmlAttributes& source) {
  items_.clear();
  items_.reserve(source.items_.size());
  for (const auto& a : source.items_) {
    auto copy = a->CloneAttribute();
    copy->Parent = Owner();
    items_.push_back(std::move(copy));
  }
  SetEscapeMode(source.EscapeMode());
}

WideString TGsXmlAttributes::GetLanguage() const { return ReadString(u"xml:lang"); }

void TGsXmlAttributes::SetLanguage(const WideString& language) {
  if (TGsXmlAttribute* a = Find(u"xml:lang")) {
    if (!(language.empty() && OmitDefaultAttributes)) a->SetValue(language);
    return;
  }
  if (language.empty() && OmitDefaultAttributes) return;
  InsertFirst(std::make_unique<TGsXmlAttribute>(u"xml:lang", language));
}

WideString TGsXmlAttributes::FormatText(std::u16string_view prefix, bool keepWhiteSpace,
                                        TGsXmlEntities& entities) const {
  WideString result(prefix);
  if (prefix.empty() && !items_.empty()) result.push_back(u' ');
  TGsXmlOutputForms saved;
  std::copy(std::begin(entities.OutputForms), std::end(entities.OutputForms), std::begin(saved));
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const TGsXmlAttribute& a = *items_[i];
    for (int e = 0; e < kPredefinedCount; ++e)
      entities.OutputForms[e] = a.SeenForms[e].Empty() ? cfNamed : HighestForm(a.SeenForms[e]);
    // The character that delimits the value can never stand plain inside it,
    // whatever forms the document showed elsewhere.
    const int quoteEntity = a.Quote == 0 ? peQuot : peApos;
    if (entities.OutputForms[quoteEntity] == cfPlain) entities.OutputForms[quoteEntity] = cfNamed;
    const char16_t quote = a.Quote == 0 ? u'"' : u'\'';
    result += a.Name;
    if (keepWhiteSpace) result += a.SpaceBeforeEqual();
    result.push_back(u'=');
    if (keepWhiteSpace) result += a.SpaceAfterEqual();
    result.push_back(quote);
    if (keepWhiteSpace && (!a.LeadingSpace().empty() || !a.TrailingSpace().empty()))
      entities.EscapeTo(result, a.SpacedValue(), EscapeMode(), entities.OutputForms, a.BreakForm(), &entities);
    else
      entities.EscapeTo(result, a.Value, EscapeMode(), entities.OutputForms, a.BreakForm(), &entities);
    result.push_back(quote);
    if (keepWhiteSpace) result += a.SpaceAfter();
    if ((!keepWhiteSpace || a.SpaceAfter().empty()) && i + 1 < items_.size()) result.push_back(u' ');
  }
  std::copy(std::begin(saved), std::end(saved), std::begin(entities.OutputForms));
  return result;
}

WideString TGsXmlAttributes::ReadString(std::u16string_view name, const WideString& def) const {
  const TGsXmlAttribute* a = Find(name);
  return a ? a->Value.Str() : def;
}

WideChar TGsXmlAttributes::ReadWideChar(std::u16string_view name, WideChar def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  return a->Value.empty() ? WideChar(0) : a->Value[0];
}

AnsiChar TGsXmlAttributes::ReadChar(std::u16string_view name, AnsiChar def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  return a->Value.empty() ? AnsiChar(0) : static_cast<AnsiChar>(a->Value[0] & 0xFF);
}

std::int64_t TGsXmlAttributes::ReadInt64(std::u16string_view name, std::int64_t def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  std::int64_t v = 0;
  return ParseDecimal(a->Value, v) ? v : 0;
}

int TGsXmlAttributes::ReadEnum(std::u16string_view name, int def, const TGsTypeInfo* type) const {
  if (type && type->TypeKind != TGsTypeInfo::kEnumeration)
    throw Exception(SXmlNotAnEnumeration, {type->Name});
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  const WideString& v = a->Value;
  const int count = type ? static_cast<int>(type->Identifiers.size()) : 0;
  bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  std::int64_t n = 0;
  if (digits) {
    if (!ParseDecimal(v, n)) return def;
  } else if (v.empty()) {
    n = 0;  // the type's first value
  } else {
    if (!type) return def;
    WideString lower = AsciiLower(v);
    n = -1;
    for (int i = 0; i < count; ++i)
      if (AsciiLower(type->Identifiers[static_cast<std::size_t>(i)]) == lower) {
        n = i;
        break;
      }
  }
  if (type && (n < 0 || n >= count)) return def;
  if (n < 0 || n > INT32_MAX) return def;
  return static_cast<int>(n);
}

double TGsXmlAttributes::ReadFloat(std::u16string_view name, double def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  double v = 0;
  if (!TryStrToFloat(a->Value, v)) throw EConvertError(SXmlInvalidFloat, {a->Value.Str()});
  return v;
}

bool TGsXmlAttributes::ReadBoolean(std::u16string_view name, bool def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  if (a->Value == u"0") return false;
  if (a->Value == u"1") return true;
  return def;
}

TGsDateTime TGsXmlAttributes::ReadDateTime(std::u16string_view name, TGsDateTime def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  return ParseTimeStamp(a->Value);
}

void TGsXmlAttributes::Put(const WideString& name, WideString text, bool skip, int index) {
  if (skip && OmitDefaultAttributes) return;
  if (TGsXmlAttribute* a = Find(name)) {
    a->SetValue(text);
    return;
  }
  InsertAt(std::make_unique<TGsXmlAttribute>(name, std::move(text)), index);
}

void TGsXmlAttributes::WriteString(const WideString& name, const WideString& value, const WideString& def,
                                   bool skipDefault, int index) {
  Put(name, value, skipDefault && value == def, index);
}
void TGsXmlAttributes::WriteWideChar(const WideString& name, WideChar value, WideChar def, bool skipDefault,
                                     int index) {
  Put(name, WideString(1, value), skipDefault && value == def, index);
}
void TGsXmlAttributes::WriteChar(const WideString& name, AnsiChar value, AnsiChar def, bool skipDefault,
                                 int index) {
  Put(name, AnsiToWideCP(AnsiString(1, value), kCpAcp), skipDefault && value == def, index);
}
void TGsXmlAttributes::WriteInt64(const WideString& name, std::int64_t value, std::int64_t def,
                                  bool skipDefault, int index) {
  Put(name, IntToWide(value), skipDefault && value == def, index);
}
void TGsXmlAttributes::WriteEnum(const WideString& name, int value, const TGsTypeInfo* type, int def,
                                 bool skipDefault, int index) {
  WideString text;
  if (type && value >= 0 && value < static_cast<int>(type->Identifiers.size()))
    text = type->Identifiers[static_cast<std::size_t>(value)];
  else
    text = IntToWide(value);
  Put(name, std::move(text), skipDefault && value == def, index);
}
void TGsXmlAttributes::WriteFloat(const WideString& name, double value, double def, bool skipDefault,
                                  int index) {
  Put(name, FloatToStr(value), skipDefault && value == def, index);
}
void TGsXmlAttributes::WriteBoolean(const WideString& name, bool value, bool def, bool skipDefault,
                                    int index) {
  Put(name, value ? u"1" : u"0", skipDefault && value == def, index);
}
void TGsXmlAttributes::WriteDateTime(const WideString& name, TGsDateTime value, TGsDateTime def,
                                     bool skipDefault, int index) {
  Put(name, FormatTimeStamp(value, false), skipDefault && value == def, index);
}

void TGsXmlAttributes::AddString(const WideString& name, const WideString& value, int index) {
  InsertAt(std::make_unique<TGsXmlAttribute>(name, value), index);
}
void TGsXmlAttributes::AddInt64(const WideString& name, std::int64_t value, int index) {
  InsertAt(std::make_unique<TGsXmlAttribute>(name, value), index);
}
void TGsXmlAttributes::AddBoolean(const WideString& name, bool value, int index) {
  InsertAt(std::make_unique<TGsXmlAttribute>(name, value), index);
}
void TGsXmlAttributes::AddFloat(const WideString& name, double value, int index) {
  InsertAt(std::make_unique<TGsXmlAttribute>(name, value), index);
}

// ---------------------------------------------------------------------------
// Tags

TGsXmlTag::TGsXmlTag() {
  static_assert(alignof(TGsXmlTag) > 7, "the attribute list keeps its escape mode in the owner's low bits");
  Attributes.SetOwner(this);
}

TGsXmlTag::TGsXmlTag(WideString name, TGsXmlNodeKind kind) : TGsXmlTag() {
  Name = std::move(name);
  Kind = kind;
}

TGsXmlTag::~TGsXmlTag() {
  // Frees deep subtrees without recursing once per level.
  if (children_.empty()) return;
  std::vector<std::unique_ptr<TGsXmlTag>> pending;
  for (auto& c : children_) pending.push_back(std::move(c));
  children_.clear();
  while (!pending.empty()) {
    std::unique_ptr<TGsXmlTag> node = std::move(pending.back());
    pending.pop_back();
    for (auto& c : node->children_) pending.push_back(std::move(c));
    node->children_.clear();
  }
}

void TGsXmlTag::Changed() {
  if (Kind == xnEmptyElement && !Value.empty()) {
    Kind = xnElement;
    SetInnerSpace({});
  }
}

void TGsXmlTag::Assign(const TGsObject& source) {
  TGsXmlItem::Assign(source);
  const auto* s = dynamic_cast<const TGsXmlTag*>(&source);
  if (!s) return;
  Stored = s->Stored;
  Index = s->Index;
  Occurrence = s->Occurrence;
  HasText = s->HasText;
  Kind = s->Kind;
  SetInnerSpace(s->InnerSpace());
  SetEndSpace(s->EndSpace());
  std::copy(std::begin(s->SeenForms), std::end(s->SeenForms), std::begin(SeenForms));
  BreakForms = s->BreakForms;
  Attributes.Assign(s->Attributes);
  for (const auto& c : s->children_) AddChild(c->CloneTag());
}

std::unique_ptr<TGsXmlTag> TGsXmlTag::CloneTag() const {
  auto copy = std::make_unique<TGsXmlTag>();
  copy->Assign(*this);
  return copy;
}

TGsXmlTag* TGsXmlTag::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
  return children_[static_cast<std::size_t>(index)].get();
}

TGsXmlTag* TGsXmlTag::AddTag(const WideString& name) {
  return InsertChild(std::make_unique<TGsXmlTag>(name, xnElement), -1);
}

TGsXmlTag* TGsXmlTag::AddChild(std::unique_ptr<TGsXmlTag> node, bool dropEmpty) {
  if (dropEmpty && node->ChildCount() == 0 && node->Attributes.Count() == 0) return nullptr;
  return InsertChild(std::move(node), -1);
}

TGsXmlTag* TGsXmlTag::InsertChild(std::unique_ptr<TGsXmlTag> node, int index) {
  node->Parent = this;
  node->Occurrence = 0;
  const TGsXmlNodeKind kind = node->Kind;
  if (kind == xnElement || kind == xnEmptyElement || kind == xnText) {
    const bool isElement = kind != xnText;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      const TGsXmlTag& c = **it;
      const bool sameFamily = c.Kind == kind || (isElement && (c.Kind == xnElement || c.Kind == xnEmptyElement));
      if (sameFamily && c.Name == node->Name) {
        node->Occurrence = c.Occurrence + 1;
        break;
      }
    }
  }
  TGsXmlTag* raw = node.get();
  if (index < 0 || index >= ChildCount())
    children_.push_back(std::move(node));
  else
    children_.insert(static_cast<std::size_t>(index), std::move(node));
  return raw;
}

TGsXmlTag* TGsXmlTag::AppendChild(std::unique_ptr<TGsXmlTag> node, int occurrence) {
  node->Parent = this;
  node->Occurrence = occurrence;
  children_.push_back(std::move(node));
  return children_.back().get();
}

TGsXmlTag* TGsXmlTag::AddChildBeforeTrailingSpace(std::unique_ptr<TGsXmlTag> node) {
  if (!children_.empty() && children_.back()->Kind == xnWhiteSpace)
    return InsertChild(std::move(node), ChildCount() - 1);
  return InsertChild(std::move(node), -1);
}

void TGsXmlTag::DeleteChild(int index) { ExtractChild(index).reset(); }

std::unique_ptr<TGsXmlTag> TGsXmlTag::ExtractChild(int index) {
  GetChild(index);
  return children_.take(static_cast<std::size_t>(index));
}

void TGsXmlTag::AddAttribute(std::unique_ptr<TGsXmlAttribute> attribute, bool first) {
  attribute->Parent = this;
  Attributes.InsertAt(std::move(attribute), first ? 0 : -1);
}

TGsXmlTag* TGsXmlTag::FindTag(std::u16string_view name, int occurrence, std::u16string_view language) {
  if (name.empty()) return this;
  for (const auto& c : children_) {
    if (c->Name != name) continue;
    if (occurrence != -1 && c->Occurrence != occurrence) continue;
    if (!language.empty()) {
      const TGsXmlAttribute* lang = c->Attributes.Find(u"xml:lang");
      if (!lang || lang->Value != language) continue;
    }
    return c.get();
  }
  return nullptr;
}

WideString TGsXmlTag::GetTextWithoutSpaces() const {
  WideString v = Value;
  return WideRemoveSpaces(v);
}

WideString TGsXmlTag::ReadString(std::u16string_view name, const WideString& def) {
  TGsXmlTag* t = FindTag(name, -1);
  return t ? t->Value.Str() : def;
}

AnsiString TGsXmlTag::ReadAnsiString(std::u16string_view name, const AnsiString& def) {
  TGsXmlTag* t = FindTag(name, -1);
  return t ? WideToAnsiCP(t->Value, kCpAcp) : def;
}

std::int64_t TGsXmlTag::ReadInteger(std::u16string_view name, std::int64_t def) {
  TGsXmlTag* t = FindTag(name, -1);
  std::int64_t v = 0;
  return t && ParseDecimal(t->Value, v) ? v : def;
}

bool TGsXmlTag::ReadBoolean(std::u16string_view name, bool def) {
  TGsXmlTag* t = FindTag(name, -1);
  if (!t) return def;
  if (t->Value == u"0") return false;
  if (t->Value == u"1") return true;
  return def;
}

WideChar TGsXmlTag::ReadWideChar(std::u16string_view name, WideChar def) {
  TGsXmlTag* t = FindTag(name, -1);
  return t && !t->Value.empty() ? t->Value[0] : def;
}

TGsDateTime TGsXmlTag::ReadDateTime(std::u16string_view name, TGsDateTime def) {
  if (def == 0) def = CurrentDateTime(false);
  TGsXmlTag* t = FindTag(name, -1);
  if (!t) return std::floor(def * 86400.0 + 1e-6) / 86400.0;
  try {
    return ParseTimeStamp(t->Value);
  } catch (const EConvertError&) {
    return def;
  }
}

AnsiString TGsXmlTag::ReadHexAnsiString(std::u16string_view name) {
  TGsXmlTag* t = FindTag(name, -1);
  if (!t) return AnsiString();
  std::vector<std::uint8_t> bytes = t->GetHexData();
  return AnsiString(bytes.begin(), bytes.end());
}

void TGsXmlTag::WriteString(const WideString& name, const WideString& value, bool skipDefault,
                            const WideString& def) {
  if (skipDefault && value == def) return;
  if (TGsXmlTag* t = FindTag(name, -1)) {
    t->SetValue(value);
    return;
  }
  TGsXmlTag* t = AddTag(name);
  t->Value = value;
}

int TGsXmlTag::NumberNodes(int start) {
  // Post-order without recursion: children first, then the parent.
  std::vector<std::pair<TGsXmlTag*, std::size_t>> stack{{this, 0}};
  int n = start;
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next < node->children_.size()) {
      TGsXmlTag* child = node->children_[next++].get();
      stack.emplace_back(child, 0);
    } else {
      node->Index = n++;
      stack.pop_back();
    }
  }
  return n;
}

// ---------------------------------------------------------------------------
// Entities

TGsXmlEntities::TGsXmlEntities() {
  for (int i = 0; i < kPredefinedCount; ++i)
    predefined_[i] = Add(kPredefinedNames[i], WideString(1, kPredefinedChars[i]), ekPredefined);
}

namespace {

// The position of a predefined entity's name in the fixed order, or -1.
int PredefinedIndex(std::u16string_view name) {
  switch (name.size()) {
    case 2:
      if (name[1] != u't') return -1;
      return name[0] == u'l' ? peLt : name[0] == u'g' ? peGt : -1;
    case 3:
      return name == u"amp" ? peAmp : -1;
    case 4:
      return name == u"quot" ? peQuot : name == u"apos" ? peApos : -1;
    default:
      return -1;
  }
}

}  // namespace

TGsXmlEntities::~TGsXmlEntities() = default;

TGsXmlEntity* TGsXmlEntities::Add(WideString name, WideString value, TGsXmlEntityKind kind) {
  auto e = std::make_unique<TGsXmlEntity>();
  e->Name = std::move(name);
  e->Value = std::move(value);
  e->EntityKind = kind;
  items_.push_back(std::move(e));
  Sorted = false;
  return items_.back().get();
}

TGsXmlEntity* TGsXmlEntities::Find(std::u16string_view name) {
  // The predefined entities were added first, so of equal names they are
  // the ones a search finds; most references are to them.
  if (const int e = PredefinedIndex(name); e >= 0) return predefined_[e];
  if (!Sorted) {
    // Stable, so of two declarations of one name the first stays first.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->Name < b->Name; });
    Sorted = true;
  }
  auto it = std::lower_bound(items_.begin(), items_.end(), name,
                             [](const auto& e, std::u16string_view n) { return std::u16string_view(e->Name) < n; });
  if (it != items_.end() && (*it)->Name == name) return it->get();
  return nullptr;
}

TGsXmlEntity* TGsXmlEntities::FindParameter(std::u16string_view name) const {
  for (const auto& e : ParameterEntities)
    if (e->Name == name) return e.get();
  return nullptr;
}

void TGsXmlEntities::RecordForm(TGsXmlPredefined entity, TGsXmlCharForm form, TGsXmlSeenForms* local) {
  SeenForms[entity].Include(form);
  OutputForms[entity] = HighestForm(SeenForms[entity]);
  if (local) (*local)[entity].Include(form);
}

void TGsXmlEntities::FormsFor(const TGsXmlSeenForms& seen, TGsXmlOutputForms& forms) const {
  for (int e = 0; e < kPredefinedCount; ++e) forms[e] = seen[e].Empty() ? OutputForms[e] : HighestForm(seen[e]);
}

void TGsXmlEntities::ResetForms() {
  const TGsXmlOutputForms defaults{cfNamed, cfPlain, cfPlain, cfNamed, cfNamed};
  for (int i = 0; i < kPredefinedCount; ++i) {
    OutputForms[i] = defaults[i];
    SeenForms[i] = TGsXmlCharForms();
  }
}

void TGsXmlEntities::CountExpansion(std::size_t chars) {
  ExpandedChars += chars;
  if (ExpandedChars > xml_limits::kMaxExpansionChars)
    throw Exception(SXmlEntityTooLarge, {static_cast<long long>(xml_limits::kMaxExpansionChars)});
}

namespace {

void AppendForm(WideString& out, char16_t c, TGsXmlCharForm form, int entity) {
  switch (form) {
    case cfPlain:
      out.push_back(c);
      break;
    case cfDecimal:
      out += u"&#";
      out += IntToWide(c);
      out.push_back(u';');
      break;
    case cfHex: {
      // The predefined characters take two digits at least; the breaks the
      // shortest form, as canonical XML writes them.
      char buf[16];
      std::snprintf(buf, sizeof buf, entity < 0 ? "&#x%X;" : "&#x%02X;", static_cast<unsigned>(c));
      out += AsciiToWide(buf);
      break;
    }
    case cfNamed:
      out.push_back(u'&');
      out += kPredefinedNames[entity];
      out.push_back(u';');
      break;
  }
}

}  // namespace

bool TGsXmlEntities::KeepReference(std::u16string_view name, const TGsXmlEntity* entity) {
  if (!entity) {
    // An undeclared name can only be kept where a declaration may stand in
    // what was not read; the name itself must be one.
    if (!DtdUnread || name.empty() || !IsIdentStart(name[0])) return false;
    for (char16_t c : name)
      if (!IsIdentChar(c)) return false;
  }
  if (UnresolvedAreErrors) throw XMLException(Format(SXmlUnknownEntity, {WideString(name)}));
  kept_.emplace(name);
  return true;
}

WideString TGsXmlEntities::Escape(std::u16string_view text, int mode, const TGsXmlOutputForms& OutputForms) {
  WideString out;
  EscapeTo(out, text, mode, OutputForms);
  return out;
}

void TGsXmlEntities::EscapeTo(WideString& out, std::u16string_view text, int mode,
                              const TGsXmlOutputForms& OutputForms, TGsXmlCharForm breakForm,
                              const TGsXmlEntities* kept, TGsXmlCharForm returnForm) {
  if (kept && !kept->HasKept()) kept = nullptr;
  if (mode != 2) {
    const std::size_t n = text.size();
    const bool needs = xml_scan::FindReference(text.data(), 0, n, true) < n ||
                       (mode == 1 && xml_scan::FindUnit(text.data(), 0, n, 0xA0) < n) ||
                       xml_scan::FindControl(text.data(), 0, n, breakForm != cfPlain) < n ||
                       (returnForm != cfPlain && text.find(u'\r') != std::u16string_view::npos);
    if (!needs) {
      out.append(text);
      return;
    }
  }
  out.reserve(out.size() + text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'"':
        AppendForm(out, c, OutputForms[peQuot], peQuot);
        break;
      case u'\'':
        AppendForm(out, c, OutputForms[peApos], peApos);
        break;
      case u'<':
        // Never plain: it would open markup.
        AppendForm(out, c, OutputForms[peLt] == cfPlain ? cfNamed : OutputForms[peLt], peLt);
        break;
      case u'>':
        // Plain unless it would close a CDATA section that was never opened.
        AppendForm(out, c, OutputForms[peGt] == cfPlain && i >= 2 && text[i - 1] == u']' && text[i - 2] == u']'
                               ? cfNamed : OutputForms[peGt], peGt);
        break;
      case u'\t':
      case u'\n':
        // In an attribute a reader turns plain ones into blanks.
        AppendForm(out, c, breakForm, -1);
        break;
      case u'\r':
        // In character data a reader turns a plain one into a line feed.
        AppendForm(out, c, breakForm != cfPlain ? breakForm : returnForm, -1);
        break;
      case u'&': {
        std::size_t j = i + 1;
        bool reference = false;
        if (j < text.size() && IsIdentStart(text[j])) {
          ++j;
          while (j < text.size() && IsIdentChar(text[j])) ++j;
          reference = j < text.size() && text[j] == u';';
        }
        // A text that would read back as a reference keeps its ampersand
        // named, unless it is a reference the reader kept; a plain one is
        // never written.
        if (reference && kept && kept->IsKept(text.substr(i + 1, j - i - 1)))
          out.push_back(c);
        else
          AppendForm(out, c, reference || OutputForms[peAmp] == cfPlain ? cfNamed : OutputForms[peAmp], peAmp);
        break;
      }
      default:
        if (c < 0x20 || c >= 0xFFFE) {
          // XML has no form for these, not even a character reference.
          char code[8];
          std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
          throw Exception(SXmlCannotWriteCharacter, {AsciiToWide(code)});
        }
        if (mode == 1 && c == 0xA0) {
          out += u"&#160;";
        } else if (mode == 2 && c > 0x80) {
          std::uint32_t code = c;
          if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
          }
          out += u"&#";
          out += IntToWide(code);
          out.push_back(u';');
        } else {
          out.push_back(c);
        }
    }
  }
}

void TGsXmlEntities::ExpandTo(TGsXmlText& out, std::u16string_view text, TGsXmlEntityKinds kinds,
                              TGsXmlSeenForms* local, TGsXmlCharForms* breaks) {
  if (kinds.Empty() || xml_scan::FindReference(text.data(), 0, text.size(), kinds.Has(ekPredefined)) == text.size())
    out = text;
  else
    out = Expand(text, kinds, local, breaks);
}

WideString TGsXmlEntities::Expand(std::u16string_view text, TGsXmlEntityKinds kinds, TGsXmlSeenForms* local,
                                  TGsXmlCharForms* breaks) {
  if (kinds.Empty()) return WideString(text);
  const bool predefined = kinds.Has(ekPredefined);
  WideString out;
  bool reserved = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Copies runs without markup characters in one step.
  while (i < n) {
    const std::size_t j = xml_scan::FindReference(text.data(), i, n, predefined);
    if (j > i) {
      if (i == 0 && j == n) return WideString(text);
      if (!reserved) {
        // References only ever shorten the text, unless they name entities.
        out.reserve(n);
        reserved = true;
      }
      out.append(text.substr(i, j - i));
      i = j;
      if (i >= n) break;
    }
    const char16_t c = text[i];
    if (c != u'&') {
      RecordForm(c == u'"' ? peQuot : c == u'\'' ? peApos : c == u'<' ? peLt : peGt, cfPlain, local);
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t semi = text.find(u';', i + 1);
    std::size_t nameEnd = semi == std::u16string_view::npos ? n : semi;
    std::u16string_view name = text.substr(i + 1, nameEnd - i - 1);
    const std::size_t after = semi == std::u16string_view::npos ? n : semi + 1;
    if (name.size() >= 2 && name[0] == u'#') {
      if (!predefined) {
        out.push_back(u'&');
        ++i;
        continue;
      }
      std::uint32_t code = 0;
      bool ok = true;
      bool hex = name[1] == u'x';
      std::u16string_view digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) ok = false;
      for (char16_t d : digits) {
        int v = hex ? HexValue(d) : (d >= u'0' && d <= u'9' ? d - u'0' : -1);
        if (v < 0) {
          ok = false;
          break;
        }
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
        if (code > 0x10FFFF) code = 0x110000;  // stays out of range without overflowing
      }
      if (!ok) throw EConvertError(SXmlInvalidInteger, {WideString(hex ? u"$" : u"") + WideString(digits)});
      const bool nonCharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
      if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || nonCharacter)
        throw Exception(SXmlInvalidCharRef, {WideString(name)});
      if (code >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      } else {
        const char16_t ch = static_cast<char16_t>(code);
        if (breaks && (ch == u'\t' || ch == u'\n' || ch == u'\r')) breaks->Include(hex ? cfHex : cfDecimal);
        for (int e = 0; e < kPredefinedCount; ++e)
          if (kPredefinedChars[e] == ch) RecordForm(static_cast<TGsXmlPredefined>(e), hex ? cfHex : cfDecimal, local);
        out.push_back(ch);
      }
      i = after;
      continue;
    }
    TGsXmlEntity* entity = Find(name);
    if ((!entity || entity->Unresolved) && semi != std::u16string_view::npos && KeepReference(name, entity)) {
      out.append(text.substr(i, after - i));
      i = after;
      continue;
    }
    if (!entity) throw XMLException(Format(SXmlUnknownEntity, {WideString(name)}));
    if (!kinds.Has(entity->EntityKind)) {
      // A declared entity this reading does not expand stays a reference,
      // written back as one.
      if (semi != std::u16string_view::npos) {
        kept_.emplace(name);
        out.append(text.substr(i, after - i));
        i = after;
        continue;
      }
      out.push_back(u'&');
      ++i;
      continue;
    }
    entity->Used = true;
    if (entity->EntityKind == ekPredefined) {
      if (const int e = PredefinedIndex(entity->Name); e >= 0)
        RecordForm(static_cast<TGsXmlPredefined>(e), cfNamed, local);
    } else {
      CountExpansion(entity->Value.size());
    }
    out += entity->Value;
    i = after;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Output

namespace {

class StreamOutput : public TGsXmlOutput {
 public:
  explicit StreamOutput(std::ostream& s) : stream_(s) {}
  void WriteBytes(const char* data, std::size_t size) override {
    stream_.write(data, static_cast<std::streamsize>(size));
  }

 private:
  std::ostream& stream_;
};

class StringOutput : public TGsXmlOutput {
 public:
  explicit StringOutput(std::string& s) : out_(s) {}
  void WriteBytes(const char* data, std::size_t size) override { out_.append(data, size); }

 private:
  std::string& out_;
};

// Writes to a temporary file beside the target and renames it over the
// target on commit, so a failed write leaves the old file as it was.
class TempFileOutput : public TGsXmlOutput {
 public:
  explicit TempFileOutput(std::string target) : target_(std::move(target)) {
    std::error_code ec;
    std::filesystem::create_directories(PathFolderOrCurrent(target_), ec);
    if (SafeWriteCreate(target_, fd_, temp_) != 0) throw Exception(SXmlCannotCreateFile, {target_});
  }
  ~TempFileOutput() override { Discard(); }

  void WriteBytes(const char* data, std::size_t size) override {
    if (SafeWriteAll(fd_, std::string_view(data, size), target_) != 0) throw Exception(SXmlCannotCreateFile, {target_});
  }

  void Commit() override {
    if (fd_ < 0) return;
    const std::string temp = temp_;
    TSafeWriteStep step = swsNone;
    SafeWriteCommit(fd_, temp_, target_, TAtomicFile::kKeepMode, false, &step);
    if (step == swsReadOnly) throw Exception(SXmlReadOnlyFile, {target_});
    // A failed close comes after the rename: the target has the new content.
    if (step != swsNone && step != swsClose) throw Exception(SXmlCannotReplaceFile, {temp, target_});
  }

  bool Discard() override { return SafeWriteDiscard(fd_, temp_); }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace

// ---------------------------------------------------------------------------
// TGsXmlFile: settings and writer



TGsXmlTag* TGsXmlFile::GetNode(int index) const {
  if (index < 0 || index >= NodeCount()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
  return nodes_[static_cast<std::size_t>(index)].get();
}

TGsXmlTag* TGsXmlFile::AddNode(std::unique_ptr<TGsXmlTag> node) {
  node->Parent = nullptr;
  TGsXmlTag* raw = node.get();
  nodes_.push_back(std::move(node));
  if (!Root && (raw->Kind == xnElement || raw->Kind == xnEmptyElement) && (RootName.empty() || raw->Name == RootName)) Root = raw;
  return raw;
}

WideString TGsXmlFile::GetEncodingName() const {
  switch (format_) {
    case tffUtf8:
      return u"utf-8";
    case tffUtf16Le:
    case tffUtf16Be:
      return u"UTF-16";
    case tffAnsi:
      break;
  }
  const std::uint32_t cp = codePage_ == 0 ? static_cast<std::uint32_t>(SystemAnsiCodePage()) : codePage_;
  return AsciiToWide(CodePageName(cp));
}

void TGsXmlFile::SetEncodingName(std::u16string_view name) {
  WideString lower = AsciiLower(name);
  if (lower == u"utf-8") {
    format_ = tffUtf8;
    codePage_ = 0;
  } else if (lower == u"utf-16" || lower == u"iso-10646-ucs-2" || lower == u"ucs-2") {
    if (format_ != tffUtf16Le && format_ != tffUtf16Be) format_ = tffUtf16Le;
  } else if (lower == u"unicode") {
    format_ = tffUtf16Le;
  } else if (lower == u"unicodefffe") {
    format_ = tffUtf16Be;
  } else if (lower == u"utf-16le") {
    format_ = tffUtf16Le;
  } else if (lower == u"utf-16be") {
    format_ = tffUtf16Be;
  } else {
    std::string ascii;
    for (char16_t c : lower) {
      if (c >= 128) return;
      ascii.push_back(static_cast<char>(c));
    }
    const std::uint32_t cp = CodePageOfEncodingName(ascii);
    if (cp == 0) return;
    if (cp == 65001) {
      format_ = tffUtf8;
      codePage_ = 0;
      return;
    }
    format_ = tffAnsi;
    codePage_ = static_cast<int>(cp);
  }
}

void TGsXmlFile::SetEncoding(TGsTextFileFormat format, int codePage) {
  format_ = format;
  codePage_ = format == tffAnsi ? codePage : 0;
}

void TGsXmlFile::StartOutput(std::unique_ptr<TGsXmlOutput> output) {
  if (output_) output_->Discard();
  output_ = std::move(output);
  openNames_.clear();
  lineLen_ = 0;
  linePrefix_.clear();
  lineHasLt_ = false;
  pending_.clear();
  if (writeBom_) {
    switch (format_) {
      case tffUtf8:
        output_->WriteBytes("\xEF\xBB\xBF", 3);
        break;
      case tffUtf16Le:
        output_->WriteBytes("\xFF\xFE", 2);
        break;
      case tffUtf16Be:
        output_->WriteBytes("\xFE\xFF", 2);
        break;
      case tffAnsi:
        break;
    }
  }
  WriteDeclaration();
}

void TGsXmlFile::BeginWrite(const std::string& fileName) {
  if (fileName.empty()) throw Exception(SXmlNoFileName);
  fileName_ = fileName;
  StartOutput(std::make_unique<TempFileOutput>(fileName));
}

void TGsXmlFile::BeginWriteStream(std::ostream& stream) { StartOutput(std::make_unique<StreamOutput>(stream)); }

void TGsXmlFile::Flush(bool all) {
  if (!output_ || pending_.empty()) return;
  std::size_t n = pending_.size();
  // A surrogate pair is never split between two conversions.
  if (!all && n > 0 && pending_[n - 1] >= 0xD800 && pending_[n - 1] <= 0xDBFF) --n;
  std::u16string_view chunk(pending_.data(), n);
  switch (format_) {
    case tffUtf8: {
      std::string bytes = WideToUtf8(chunk);
      output_->WriteBytes(bytes.data(), bytes.size());
      break;
    }
    case tffUtf16Le:
    case tffUtf16Be: {
      std::string bytes(n * 2, '\0');
      const bool le = format_ == tffUtf16Le;
      for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = chunk[i];
        bytes[2 * i + (le ? 0 : 1)] = static_cast<char>(c & 0xFF);
        bytes[2 * i + (le ? 1 : 0)] = static_cast<char>(c >> 8);
      }
      output_->WriteBytes(bytes.data(), bytes.size());
      break;
    }
    case tffAnsi: {
      AnsiString bytes = WideToAnsiCP(WideString(chunk), static_cast<std::uint32_t>(codePage_));
      output_->WriteBytes(bytes.data(), bytes.size());
      break;
    }
  }
  pending_.erase(0, n);
}

void TGsXmlFile::Emit(std::u16string_view text) {
  if (text.empty()) return;
  if (!lineHasLt_) {
    std::size_t lt = text.find(u'<');
    if (lt == std::u16string_view::npos) {
      linePrefix_.append(text);
    } else {
      linePrefix_.append(text.substr(0, lt));
      lineHasLt_ = true;
    }
  }
  lineLen_ += text.size();
  pending_.append(text);
  if (pending_.size() >= 32768) Flush(false);
}

void TGsXmlFile::LineBreak() {
  switch (lineBreakStyle_) {
    case 1:
      pending_.push_back(u'\n');
      break;
    case 2:
      pending_.push_back(u'\r');
      break;
    default:
      pending_ += u"\r\n";
  }
  lineLen_ = 0;
  linePrefix_.clear();
  lineHasLt_ = false;
  if (pending_.size() >= 32768) Flush(false);
}

void TGsXmlFile::Indent(int depth) {
  if (KeepWhiteSpace() || depth <= 0) return;
  static const WideString blanks(256, u' ');
  for (std::size_t n = static_cast<std::size_t>(depth) * 2; n > 0;) {
    const std::size_t step = std::min(n, blanks.size());
    Emit(std::u16string_view(blanks).substr(0, step));
    n -= step;
  }
}

void TGsXmlFile::EmitEscaped(std::u16string_view text, const TGsXmlOutputForms& forms, TGsXmlCharForm returnForm) {
  escaped_.clear();
  TGsXmlEntities::EscapeTo(escaped_, text, EscapeMode, forms, cfPlain, &Entities, returnForm);
  Emit(escaped_);
}

void TGsXmlFile::Indent() { Indent(Depth()); }

void TGsXmlFile::EndWrite() {
  Root = nullptr;
  if (!output_) return;
  Flush(true);
  std::unique_ptr<TGsXmlOutput> out = std::move(output_);
  openNames_.clear();
  out->Commit();
}

bool TGsXmlFile::CancelWrite() {
  if (!output_) return false;
  pending_.clear();
  std::unique_ptr<TGsXmlOutput> out = std::move(output_);
  openNames_.clear();
  return out->Discard();
}

void TGsXmlFile::SaveToFile(const std::string& fileName) {
  BeginWrite(fileName);
  try {
    for (auto& n : nodes_) WriteNode(*n, false);
  } catch (...) {
    CancelWrite();
    throw;
  }
  EndWrite();
}

std::string TGsXmlFile::SaveToString() {
  std::string bytes;
  StartOutput(std::make_unique<StringOutput>(bytes));
  for (auto& n : nodes_) WriteNode(*n, false);
  Flush(true);
  output_.reset();
  openNames_.clear();
  return bytes;
}

void TGsXmlFile::WriteDeclaration() {
  if (!nodes_.empty() && nodes_.front()->Kind == xnDeclaration) return;
  Emit(u"<?xml version=\"1.0\"");
  if (WriteEncoding) {
    Emit(u" encoding=\"");
    Emit(GetEncodingName());
    Emit(u"\"");
  }
  Emit(u"?>");
  LineBreak();
}

void TGsXmlFile::WriteStartTag(const WideString& name, TGsXmlAttributes* attributes, bool lineBreak,
                               std::u16string_view prefix) {
  Indent();
  Emit(u"<");
  Emit(name);
  if (attributes)
    Emit(attributes->FormatText(prefix, KeepWhiteSpace(), Entities));
  else
    Emit(prefix);
  Emit(u">");
  if (lineBreak) LineBreak();
  openNames_.push_back(name);
}

void TGsXmlFile::WriteEndTag(bool indent, std::u16string_view suffix) {
  if (openNames_.empty()) throw EListError(SXmlOutOfStringListRange);
  WideString name = std::move(openNames_.back());
  openNames_.pop_back();
  if (indent) Indent();
  Emit(u"</");
  Emit(name);
  if (KeepWhiteSpace()) Emit(suffix);
  Emit(u">");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteEmptyTag(const WideString& name, TGsXmlAttributes* attributes, std::u16string_view prefix,
                               std::u16string_view suffix) {
  Indent();
  Emit(u"<");
  Emit(name);
  if (attributes)
    Emit(attributes->FormatText(prefix, KeepWhiteSpace(), Entities));
  else
    Emit(prefix);
  Emit(suffix);
  Emit(u"/>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteEscapedText(std::u16string_view text) {
  if (!EntityKinds.Has(ekPredefined))
    Emit(text);
  else  // a value written from memory keeps its carriage returns
    EmitEscaped(text, Entities.OutputForms, cfDecimal);
}

void TGsXmlFile::WriteEscapedText(std::u16string_view text, const TGsXmlSeenForms& seen, TGsXmlCharForms breaks) {
  if (!EntityKinds.Has(ekPredefined)) {
    Emit(text);
    return;
  }
  TGsXmlOutputForms forms;
  Entities.FormsFor(seen, forms);
  // A carriage return read plain goes back plain, one read as a reference
  // as one.
  EmitEscaped(text, forms, breaks.Empty() ? cfPlain : HighestForm(breaks));
}

void TGsXmlFile::WriteTextElement(const WideString& name, const WideString& value, bool skipDefault,
                                  const WideString& def, bool indentAndBreak) {
  WriteTextElementWithAttributes(name, value, nullptr, skipDefault, def, indentAndBreak);
}

void TGsXmlFile::WriteTextElementWithAttributes(const WideString& name, const WideString& value,
                                                TGsXmlAttributes* attributes, bool skipDefault,
                                                const WideString& def, bool indentAndBreak) {
  if (skipDefault && value == def) return;
  const bool layout = indentAndBreak && !KeepWhiteSpace();
  if (layout) Indent();
  Emit(u"<");
  Emit(name);
  if (attributes) {
    attributes->SetEscapeMode(EscapeMode);
    Emit(attributes->FormatText(u"", KeepWhiteSpace(), Entities));
  }
  Emit(u">");
  WriteEscapedText(value);
  Emit(u"</");
  Emit(name);
  Emit(u">");
  if (layout) LineBreak();
}

void TGsXmlFile::WriteIntegerElement(const WideString& name, std::int64_t value, bool skipDefault,
                                     std::int64_t def, bool indentAndBreak, TGsXmlAttributes* attributes) {
  if (skipDefault && value == def) return;
  WriteTextElementWithAttributes(name, IntToWide(value), attributes, false, WideString(), indentAndBreak);
}

void TGsXmlFile::WriteHexData(const void* buffer, std::size_t size) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  const bool keep = KeepWhiteSpace();
  const std::size_t perLine = static_cast<std::size_t>(std::max(20, 39 - Depth()));
  WideString remembered;
  bool rememberedSet = false;
  WideString digits;
  auto flush = [&]() {
    if (digits.empty()) return;
    if (lineLen_ > 0) {
      if (!rememberedSet) {
        remembered = linePrefix_;
        rememberedSet = true;
      }
      LineBreak();
    }
    Indent();
    Emit(digits);
    LineBreak();
    digits.clear();
  };
  for (std::size_t i = 0; i < size; ++i) {
    digits.push_back(kDigits[p[i] >> 4]);
    digits.push_back(kDigits[p[i] & 15]);
    if (!keep && (i + 1) % perLine == 0) flush();
  }
  flush();
  if (rememberedSet) Emit(remembered);
}

void TGsXmlFile::WriteHexElement(const WideString& name, TGsXmlAttributes* attributes, const void* buffer,
                                 std::size_t size) {
  WriteStartTag(name, attributes, true);
  WriteHexData(buffer, size);
  WriteEndTag(true);
}

void TGsXmlFile::WriteComment(const WideString& text) {
  Indent();
  Emit(u"<!--");
  Emit(text);
  Emit(u"-->");
  // Kept white space already holds the document's own line breaks.
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteXmlHeader(const WideString& text, TGsXmlAttributes* attributes) {
  Indent();
  Emit(u"<?xml");
  Emit(text);
  if (attributes) Emit(attributes->FormatText(u"", KeepWhiteSpace(), Entities));
  Emit(u"?>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteDeclarationNode(TGsXmlTag& node) {
  if (TGsXmlAttribute* enc = nullptr; true) {
    for (int i = 0; i < node.Attributes.Count(); ++i) {
      TGsXmlAttribute* a = node.Attributes.GetItem(i);
      if (AsciiLower(a->Name) == u"encoding") {
        enc = a;
        break;
      }
    }
    if (enc) {
      // A name that already denotes the encoding in use is kept as it was
      // written ("UTF-8" stays "UTF-8").
      const TGsTextFileFormat savedFormat = format_;
      const int savedCodePage = codePage_;
      SetEncodingName(enc->Value);
      const bool same = format_ == savedFormat && (format_ != tffAnsi || codePage_ == savedCodePage);
      format_ = savedFormat;
      codePage_ = savedCodePage;
      if (!same || enc->Value.empty()) enc->SetValue(GetEncodingName());
    }
  }
  Indent();
  Emit(u"<?xml");
  node.Attributes.SetEscapeMode(EscapeMode);
  Emit(node.Attributes.FormatText(KeepWhiteSpace() ? std::u16string_view(node.InnerSpace()) : std::u16string_view(),
                                  KeepWhiteSpace(), Entities));
  Emit(u"?>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteDeclaration(std::u16string_view keyword, const WideString& text) {
  Indent();
  Emit(keyword);
  if (text.empty() || text[0] != u' ') Emit(u" ");
  Emit(text);
  Emit(u">");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteDocType(const WideString& text) { WriteDeclaration(u"<!DOCTYPE", text); }

void TGsXmlFile::WriteElementDecl(const WideString& text) { WriteDeclaration(u"<!ELEMENT", text); }

void TGsXmlFile::WriteCData(const WideString& text) {
  Indent();
  Emit(u"<![CDATA[");
  Emit(text);
  Emit(u"]]>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteScript(const WideString& text) {
  Emit(u"<%");
  Emit(text);
  Emit(u"%>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteInstruction(const WideString& text) {
  Emit(u"<?");
  Emit(text);
  Emit(u"?>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteNode(TGsXmlTag& top, bool topIndent) {
  // Work list instead of recursion: a frame is a node still to write, or
  // the end tag of an element whose children were written.
  struct Frame {
    TGsXmlTag* node;
    bool indent;
    bool close;
  };
  std::vector<Frame> work{{&top, topIndent, false}};
  const bool keep = KeepWhiteSpace();
  while (!work.empty()) {
    Frame f = work.back();
    work.pop_back();
    TGsXmlTag& node = *f.node;
    if (f.close) {
      WriteEndTag(true, node.EndSpace());
      continue;
    }
    if (!node.Stored) continue;
    switch (node.Kind) {
      case xnDeclaration:
        WriteDeclarationNode(node);
        break;
      case xnDocType:
        WriteDocType(node.Value);
        break;
      case xnElementDecl:
        WriteElementDecl(node.Value);
        break;
      case xnCData:
        WriteCData(node.Value);
        break;
      case xnElement:
      case xnEmptyElement: {
        const std::u16string_view prefix = keep ? std::u16string_view(node.InnerSpace()) : std::u16string_view();
        if (node.Kind == xnElement && node.ChildCount() > 0) {
          if (node.ChildCount() == 1 && node.children_[0]->Kind == xnText) {
            WriteStartTag(node.Name, &node.Attributes, false, prefix);
            if (node.children_[0]->Stored) {
              const TGsXmlTag& t = *node.children_[0];
              WriteEscapedText(keep ? t.SpacedValue() : t.Value.Str(), t.SeenForms, t.BreakForms);
            }
            WriteEndTag(false, node.EndSpace());
          } else {
            WriteStartTag(node.Name, &node.Attributes, !keep, prefix);
            work.push_back({&node, true, true});
            for (auto it = node.children_.rbegin(); it != node.children_.rend(); ++it)
              work.push_back({it->get(), true, false});
          }
        } else if (node.Kind == xnEmptyElement || (node.Value.empty() && FormatOptions.Has(xfEmptyTags))) {
          node.Attributes.SetEscapeMode(EscapeMode);
          WriteEmptyTag(node.Name, &node.Attributes, node.InnerSpace(), node.EndSpace());
        } else {
          const bool layout = f.indent && !keep;
          if (layout) Indent();
          node.Attributes.SetEscapeMode(EscapeMode);
          Emit(u"<");
          Emit(node.Name);
          Emit(node.Attributes.FormatText(prefix, keep, Entities));
          Emit(u">");
          WriteEscapedText(node.SpacedValue(), node.SeenForms, node.BreakForms);
          Emit(u"</");
          Emit(node.Name);
          Emit(node.EndSpace());
          Emit(u">");
          if (layout) LineBreak();
        }
        break;
      }
      case xnText: {
        const WideString text = keep ? node.SpacedValue() : node.Value.Str();
        if (!node.Parent || node.Parent->ChildCount() == 1) {
          WriteEscapedText(text, node.SeenForms, node.BreakForms);
        } else if (!keep) {
          Indent();
          WriteEscapedText(text, node.SeenForms, node.BreakForms);
          LineBreak();
        } else {
          WriteEscapedText(text, node.SeenForms, node.BreakForms);
        }
        break;
      }
      case xnWhiteSpace:
        if (keep) Emit(node.Value);
        break;
      case xnComment:
        WriteComment(node.Value);
        break;
      case xnScript:
        WriteScript(node.Value);
        break;
      case xnInstruction:
        WriteInstruction(node.Value);
        break;
    }
  }
}

TGsXmlFileObject::TGsXmlFileObject() : Xml(std::make_unique<TGsXmlFile>()) {}
TGsXmlFileObject::~TGsXmlFileObject() = default;

}  // namespace gs
