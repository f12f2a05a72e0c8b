// The reader of TGsXmlFile: an incremental scanner over decoded UTF-16 text
// that builds the node tree (or hands elements to OnTag). Document type
// definitions and external entities are read in xml_dtd.cpp.
//
// The input is decoded in large chunks that always end in front of a '<', so
// a run of character data (and every reference in it) is whole in the buffer.
// Consumed text is dropped in bulk, searches resume where they stopped, and
// open elements live on an explicit stack: the cost is linear in the input
// and deep nesting never recurses.
#include "foundation/xml_parser.h"

#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <typeinfo>
#include <unordered_map>

#include "foundation/code_pages.h"
#include "foundation/progress.h"
#include "foundation/string_utils.h"
#include "foundation/xml_document.h"
#include "foundation/xml_helpers.h"
#include "foundation/xml_strings.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/unicode.h"

namespace gs {

using namespace xml_detail;

namespace xml_scan {

std::size_t FindUnit(const char16_t* s, std::size_t from, std::size_t to, char16_t c) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
  for (; i + 8 <= to; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(v, needle));
    if (hits) return i + (static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(hits))) >> 1);
  }
#endif
  for (; i < to; ++i)
    if (s[i] == c) return i;
  return to;
}

// The first position in [from, to) of s that holds '<', '&', '"', '\'' or
// '>' (and, with kControls, a unit below U+0020), or to: what a text's one
// pass, or an attribute value's, stops at. Called for every text, so kept
// in line with its caller.
template <bool kControls>
[[gnu::always_inline]] inline std::size_t FindMarkupStop(const char16_t* s, std::size_t from, std::size_t to) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i amp = _mm_set1_epi16(u'&');
  const __m128i quot = _mm_set1_epi16(u'"');
  const __m128i apos = _mm_set1_epi16(u'\'');
  const __m128i lt = _mm_set1_epi16(u'<');
  const __m128i gt = _mm_set1_epi16(u'>');
  const __m128i low = _mm_set1_epi16(0x1F);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= to; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i eq = _mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, amp));
    eq = _mm_or_si128(eq, _mm_or_si128(_mm_cmpeq_epi16(v, quot), _mm_cmpeq_epi16(v, apos)));
    eq = _mm_or_si128(eq, _mm_cmpeq_epi16(v, gt));
    if constexpr (kControls) eq = _mm_or_si128(eq, _mm_cmpeq_epi16(_mm_subs_epu16(v, low), zero));
    const int hits = _mm_movemask_epi8(eq);
    if (hits) return i + (static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(hits))) >> 1);
  }
#endif
  constexpr std::uint64_t kStops = (1ull << u'&') | (1ull << u'"') | (1ull << u'\'') | (1ull << u'<') |
                                   (1ull << u'>') | (kControls ? 0xFFFFFFFFull : 0);
  for (; i < to; ++i) {
    const char16_t c = s[i];
    if (c < 64 && ((kStops >> c) & 1)) return i;
  }
  return to;
}

std::size_t FindReference(const char16_t* s, std::size_t from, std::size_t to, bool markup) {
  return markup ? FindMarkupStop<false>(s, from, to) : FindUnit(s, from, to, u'&');
}

std::size_t FindControl(const char16_t* s, std::size_t from, std::size_t to, bool breaks) {
  std::size_t i = from;
#if defined(__SSE2__)
  // A lane below 0x20 saturates to zero when 0x1F is taken off it; a lane of
  // 0xFFFE or more saturates to 0xFFFF when one is added.
  const __m128i low = _mm_set1_epi16(0x1F);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i top = _mm_set1_epi16(-1);
  const __m128i zero = _mm_setzero_si128();
#endif
  auto hit = [breaks](char16_t c) {
    return c >= 0xFFFE || (c < 0x20 && (breaks || (c != u'\t' && c != u'\n' && c != u'\r')));
  };
#if defined(__SSE2__)
  for (; i + 8 <= to; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i eq = _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, low), zero),
                                    _mm_cmpeq_epi16(_mm_adds_epu16(v, one), top));
    if (_mm_movemask_epi8(eq))
      for (std::size_t k = i; k < i + 8; ++k)
        if (hit(s[k])) return k;
  }
#endif
  for (; i < to; ++i)
    if (hit(s[i])) return i;
  return to;
}

bool NeedsEscape(std::u16string_view text, bool noBreak, bool breaks, bool returns) {
  return FindEscape(text, 0, noBreak, breaks, returns) < text.size();
}

std::size_t FindEscape(std::u16string_view text, std::size_t from, bool noBreak, bool breaks, bool returns) {
  const char16_t* s = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
  auto hit = [&](char16_t c) {
    switch (c) {
      case u'&':
      case u'"':
      case u'\'':
      case u'<':
      case u'>':
        return true;
      case u'\t':
      case u'\n':
        return breaks;
      case u'\r':
        return breaks || returns;
      default:
        return c < 0x20 || c >= 0xFFFE || (noBreak && c == 0xA0);
    }
  };
#if defined(__SSE2__)
  const __m128i amp = _mm_set1_epi16(u'&');
  const __m128i quot = _mm_set1_epi16(u'"');
  const __m128i apos = _mm_set1_epi16(u'\'');
  const __m128i lt = _mm_set1_epi16(u'<');
  const __m128i gt = _mm_set1_epi16(u'>');
  const __m128i nbsp = noBreak ? _mm_set1_epi16(static_cast<short>(0xA0)) : _mm_set1_epi16(u'&');
  const __m128i low = _mm_set1_epi16(0x1F);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i top = _mm_set1_epi16(-1);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i eq = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, quot)),
                              _mm_or_si128(_mm_cmpeq_epi16(v, apos), _mm_cmpeq_epi16(v, lt)));
    eq = _mm_or_si128(eq, _mm_or_si128(_mm_cmpeq_epi16(v, gt), _mm_cmpeq_epi16(v, nbsp)));
    // Below U+0020 (tab, line feed and carriage return are told apart in
    // the lanes themselves), or U+FFFE and above.
    const __m128i control = _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, low), zero),
                                         _mm_cmpeq_epi16(_mm_adds_epu16(v, one), top));
    const int marks = _mm_movemask_epi8(eq);
    if (marks | _mm_movemask_epi8(control)) {
      const std::size_t stop = marks ? i + (static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(marks))) >> 1) : i + 7;
      for (std::size_t k = i; k <= stop; ++k)
        if (hit(s[k])) return k;
    }
  }
#endif
  for (; i < n; ++i)
    if (hit(s[i])) return i;
  return n;
}

char* EncodeUtf8(std::u16string_view text, char* o) {
  const char16_t* s = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    // Eight ASCII units narrowed at once.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) != 0xFFFF) break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
      o += 8;
    }
#endif
    // Up to the next block: ASCII plain, the rest by its length.
    const std::size_t stop = std::min(n, i + 8);
    for (; i < stop; ++i) {
      char32_t c = s[i];
      if (c < 0x80) {
        *o++ = static_cast<char>(c);
        continue;
      }
      if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
        continue;
      }
      if (c >= 0xD800 && c <= 0xDFFF) {
        if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
          ++i;
          *o++ = static_cast<char>(0xF0 | (c >> 18));
          *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
          *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          *o++ = static_cast<char>(0x80 | (c & 0x3F));
          continue;
        }
        c = 0xFFFD;
      }
      *o++ = static_cast<char>(0xE0 | (c >> 12));
      *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return o;
}

}  // namespace xml_scan

XMLException::XMLException(int line, const WideString& message)
    : Exception(Format(SXmlErrorInLine, {line, message})), line_(line), reason_(message) {}

XMLException::XMLException(int line, int column, const WideString& message)
    : Exception(Format(SXmlErrorAt, {line, column, message})), line_(line), column_(column), reason_(message) {}

namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;

bool HasEndSpace(std::u16string_view s) { return !s.empty() && (IsSpace(s.front()) || IsSpace(s.back())); }

// Ends a name in a tag: '>', '/' or white space.
constexpr std::uint64_t kNameEndBits = kSpaceBits | (1ull << u'>') | (1ull << u'/');
inline bool IsNameEnd(char16_t c) { return c < 64 ? ((kNameEndBits >> c) & 1) != 0 : c == 0xA0; }

// Ends an attribute's name: '=' or white space.
inline bool IsAttributeNameEnd(char16_t c) { return c == u'=' || IsSpace(c); }

// What ends a name: in a start tag (IsNameEnd), in an end tag (the same or
// '<'), or an attribute's (IsAttributeNameEnd).
enum TNameKind { nkElement, nkEndTag, nkAttribute };

// The first position in [from, to) of s whose unit ends a name of the
// kind, or to. Names are short: one step of eight units finds most ends. A
// step marks every unit up to U+0020, the no-break space and the name's own
// stops; the marked units are then told apart one by one, since a control
// character is part of a name.
template <TNameKind kind>
std::size_t FindNameEnd(const char16_t* s, std::size_t from, std::size_t to) {
  auto stops = [](char16_t c) {
    return kind == nkAttribute ? IsAttributeNameEnd(c) : IsNameEnd(c) || (kind == nkEndTag && c == u'<');
  };
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi16(0x20);
  const __m128i zero = _mm_setzero_si128();
  const __m128i nbsp = _mm_set1_epi16(static_cast<short>(0xA0));
  const __m128i stop1 = _mm_set1_epi16(kind == nkAttribute ? u'=' : u'>');
  const __m128i stop2 = _mm_set1_epi16(kind == nkAttribute ? u'=' : u'/');
  const __m128i stop3 = _mm_set1_epi16(kind == nkEndTag ? u'<' : kind == nkAttribute ? u'=' : u'/');
  for (; i + 8 <= to; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i eq = _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, low), zero), _mm_cmpeq_epi16(v, nbsp));
    eq = _mm_or_si128(eq, _mm_or_si128(_mm_cmpeq_epi16(v, stop1), _mm_cmpeq_epi16(v, stop2)));
    if (kind == nkEndTag) eq = _mm_or_si128(eq, _mm_cmpeq_epi16(v, stop3));
    for (unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(eq)); marks; marks &= marks - 1) {
      const std::size_t k = i + (static_cast<unsigned>(__builtin_ctz(marks)) >> 1);
      marks &= marks - 1;  // each unit has two mask bits
      if (stops(s[k])) return k;
    }
  }
#endif
  for (; i < to; ++i)
    if (stops(s[i])) return i;
  return to;
}

// The first position in [from, to) of s that is not white space (IsSpace),
// or to. Runs between tags are mostly a line break and some indentation.
std::size_t SkipSpaces(const char16_t* s, std::size_t from, std::size_t to) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi16(u' ');
  const __m128i tab = _mm_set1_epi16(u'\t');
  const __m128i lf = _mm_set1_epi16(u'\n');
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i nbsp = _mm_set1_epi16(static_cast<short>(0xA0));
  for (; i + 8 <= to; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i space = _mm_or_si128(_mm_cmpeq_epi16(v, blank), _mm_cmpeq_epi16(v, tab));
    space = _mm_or_si128(space, _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
    space = _mm_or_si128(space, _mm_cmpeq_epi16(v, nbsp));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(space)) & 0xFFFFu;
    if (other) return i + (static_cast<unsigned>(__builtin_ctz(other)) >> 1);
  }
#endif
  while (i < to && IsSpace(s[i])) ++i;
  return i;
}

// The first c in s[from, to), or to when there is none.
std::size_t FindIn(const WideString& s, char16_t c, std::size_t from, std::size_t to) {
  return xml_scan::FindUnit(s.data(), from, to, c);
}

// The first c in s from a position on, or npos.
std::size_t FindFrom(const WideString& s, char16_t c, std::size_t from) {
  if (from >= s.size()) return WideString::npos;
  const std::size_t at = xml_scan::FindUnit(s.data(), from, s.size(), c);
  return at == s.size() ? WideString::npos : at;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && StartsWithAsciiText(a, b);
}

bool IsUtf16Name(std::u16string_view name) {
  for (std::u16string_view n : {u"utf-16", u"utf-16le", u"utf-16be", u"ucs-2", u"iso-10646-ucs-2", u"unicode",
                                u"unicodefffe"})
    if (EqualsNoCase(name, n)) return true;
  return false;
}
}  // namespace

namespace xml_detail {


bool IsHttp(std::u16string_view name) { return StartsWithAsciiText(name, u"http://"); }

bool IsHttp(std::string_view name) {
  return name.size() >= 7 && StartsWithAsciiText(Utf8ToWide(name.substr(0, 7)), u"http://");
}

// '/' for separators; readers accept '\\' as well.
std::string MakeAbsolute(const std::string& name, const std::string& base) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  std::filesystem::path p(n);
  if (p.is_absolute() || base.empty()) return p.lexically_normal().string();
  return (std::filesystem::path(base) / p).lexically_normal().string();
}

// Decodes 8-bit text: UTF-8 when the bytes are valid UTF-8 (or the file is
// UTF-8 and they are), else the code page.
WideString DecodeBytes(std::string_view bytes, TGsTextFileFormat format, int codePage) {
  if (bytes.empty()) return WideString();
  if (format == tffUtf8 && IsValidUtf8(bytes)) return Utf8ToWide(bytes);
  // Plain ASCII reads the same in UTF-8 and every ANSI page we read XML in.
  bool ascii = true;
  for (unsigned char c : bytes)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return WideString(bytes.begin(), bytes.end());
  return AnsiToWideCP(AnsiString(bytes), static_cast<std::uint32_t>(codePage));
}

}  // namespace xml_detail

// ---------------------------------------------------------------------------

class TGsXmlReader {
 public:
  TGsXmlReader(TGsXmlFile& file, std::unique_ptr<std::istream> owned, std::istream* stream, std::int64_t size)
      : file_(file), owned_(std::move(owned)), stream_(stream), size_(size) {}
  // Reads bytes in memory, which must outlive the reader; with own, the
  // reader keeps a copy of its own instead.
  TGsXmlReader(TGsXmlFile& file, std::string_view bytes, bool own)
      : file_(file), stream_(nullptr), size_(static_cast<std::int64_t>(bytes.size())) {
    if (own) {
      ownedBytes_.assign(bytes);
      bytes = ownedBytes_;
    }
    memory_ = bytes;
  }

  ~TGsXmlReader() {
    delete handedTag_;
    for (std::size_t i = 0; i < spareCount_; ++i) delete spareAttributes_[i];
  }
  TGsXmlReader(const TGsXmlReader&) = delete;
  TGsXmlReader& operator=(const TGsXmlReader&) = delete;

  void Run();
  void ReadNodes(TGsXmlTag* parent);
  TGsXmlTag* CurrentTag();
  bool InHandler() const { return currentTag_ != nullptr; }
  WideString RemainingText();
  int Line();
  bool BomFound() const { return bomFound_; }
  int Percent() const { return size_ > 0 ? static_cast<int>(position_ * 100 / size_) : 100; }
  int LineBreakStyle() const { return lineBreakStyle_; }

 private:
  // Input.
  bool Feed();
  void NoteLineBreaks(std::size_t from);
  void AppendInvalidUtf8(std::string_view piece);
  // At least count units unconsumed in the buffer, reading more when
  // needed; false when the input ends first.
  bool Ensure(std::size_t count) { return buf_.size() - pos_ >= count || EnsureMore(count); }
  bool EnsureMore(std::size_t count);
  std::size_t WaitFor(std::u16string_view text, char16_t forbidden = 0);
  // The white space at the read position, consumed. The view is valid until
  // the next read.
  std::u16string_view SkipSpace() {
    if (pos_ < buf_.size() && !IsSpace(buf_[pos_])) return std::u16string_view();
    // Mostly one blank, between attributes or after a name.
    if (pos_ + 1 < buf_.size() && buf_[pos_] == u' ' && !IsSpace(buf_[pos_ + 1]))
      return std::u16string_view(buf_.data() + pos_++, 1);
    return SkipSpaceRun();
  }
  std::u16string_view SkipSpaceRun();
  std::u16string_view Rest() const { return std::u16string_view(buf_).substr(pos_); }
  bool StartsWith(std::u16string_view s) {
    Ensure(s.size());
    return Rest().substr(0, s.size()) == s;
  }
  WideString ReadName();
  // The name at the read position as the document's shared copy.
  TGsXmlName ReadSharedName();
  TGsXmlName Share(std::u16string_view text) {
    std::uint64_t lo, hi;
    if (!ShortKey(text, lo, hi)) return Share(text, HashName(text));
    // Two places per key, the one met last first: a few names of a
    // document may share a key's first place and would keep replacing each
    // other.
    ShortName* pair = shortNames_ + 2 * ShortPair(lo, hi, text.size());
    if (pair[0].Lo == lo && pair[0].Hi == hi && pair[0].Size == text.size()) return pair[0].Name;
    if (pair[1].Lo == lo && pair[1].Hi == hi && pair[1].Size == text.size()) {
      std::swap(pair[0], pair[1]);
      return pair[0].Name;
    }
    TGsXmlName name = Share(text, HashName(text));
    pair[1] = std::move(pair[0]);
    pair[0].Lo = lo;
    pair[0].Hi = hi;
    pair[0].Size = text.size();
    pair[0].Name = name;
    return name;
  }
  // The same with the text's HashName.
  TGsXmlName Share(std::u16string_view text, std::size_t hash);
  void SkipName();
  void Compact();
  void CountLinesTo(std::size_t index);
  void Prepend(const WideString& value);

  // Constructs.
  // Takes node (a node dropped in the event mode is freed here too).
  void AddNode(std::unique_ptr<TGsXmlTag>&& node, TGsXmlTag* current);
  void ForgetSiblings(TGsXmlTag* const* closed, std::size_t count);
  // With handed, node is the reader's handed tag: its attributes are parked
  // where they can be (ParkAttributes), and its attribute objects are used
  // again rather than made anew.
  void ReadAttributes(TGsXmlTag& node, bool handed = false);
  void ReadAttributeList();
  // The attribute the list reading fills next.
  TGsXmlAttribute* NextAttribute() {
    if (refill_) {
      std::unique_ptr<TGsXmlAttribute> attribute = SpareAttribute();
      TGsXmlAttribute* raw = attribute.get();
      refill_->Attributes.items_.push_back(std::move(attribute));
      raw->Parent = refill_;
      return raw;
    }
    attributes_.push_back(std::make_unique<TGsXmlAttribute>());
    return attributes_.back().get();
  }
  // An attribute object as a new one is: a spare one renewed, or a new one.
  std::unique_ptr<TGsXmlAttribute> SpareAttribute();
  // The handed tag's attribute objects from the last element go to the
  // spares (those of another class, which a handler put there, are freed).
  void RecycleAttributes(TGsXmlAttributes& list);
  // The attribute list at the read position noted by its places, when every
  // value is quoted, plain and whole in the buffer; consumed and parked in
  // list. False, with nothing consumed, for any other list.
  bool ParkAttributes(TGsXmlAttributes& list);
  // The parked attributes made into list (TGsXmlParkedAttributes::Make).
  void MakeParked(TGsXmlAttributes& list);
  // Called before anything changes the text of buf_ that lies before the
  // read position (compaction, references spliced in).
  void PinParkedAttributes() {
    if (handedTag_ && handedTag_->Attributes.parked_) handedTag_->Attributes.MakeParked();
  }
  // A value read with its white space cut off (xfTrimText).
  void CutValueSpace(TGsXmlAttribute& attribute, bool keep);
  void ReadCharData(TGsXmlTag* current);
  void ReadDocType(const WideString& value);
  bool Cancelled() const { return file_.Cancelled || stop_ || globalCancelled_; }
  // The event mode: elements outside those read whole are handed one by one.
  bool Streaming() const { return static_cast<bool>(file_.OnTag); }
  void RefreshGlobalCancel();
  void Progress();
  bool ReadPlainCharData(TGsXmlTag* current);
  bool ReadCharDataInBuffer(TGsXmlTag* current, std::size_t nonSpace);
  void PlaceText(TGsXmlTag* current, std::size_t start, std::size_t first, std::size_t last, std::size_t end,
                 TGsXmlText text, const TGsXmlSeenForms& seen, TGsXmlCharForms breaks);
  // One pass over the text from first to the next '<': what it found, with
  // nothing consumed or recorded yet.
  struct TextScan {
    std::size_t End = 0;   // the '<' that ends the run
    std::size_t Last = 0;  // the end of the text (before trailing white space when trimming)
    bool Expanded = false;  // references were replaced: the text is textScratch_
    TGsXmlSeenForms Seen{};
    TGsXmlCharForms Breaks;
    unsigned Marked = 0;  // the predefined characters with forms in Seen, a bit each
    unsigned Named = 0;   // the predefined entities referred to by name, a bit each
  };
  enum TTextScanResult {
    tsDone,     // read: the text is in scan
    tsNoEnd,    // the buffer holds no '<' after the text
    tsGeneral,  // a reference the general path must read
  };
  // With build, a text with references is expanded into textScratch_.
  TTextScanResult ScanText(std::size_t first, bool build, bool trim, TextScan& scan);
  // Records what a scan found as ExpandTo would have.
  void CommitScan(const TextScan& scan) {
    if (scan.Marked) CommitMarks(scan);
  }
  void CommitMarks(const TextScan& scan);
  // Called in front of every construct; there is seldom text waiting.
  void FlushPendingText() {
    if (pendingText_.Owner) FlushPendingTextNode();
  }
  void FlushPendingTextNode();

  TGsXmlFile& file_;
  std::unique_ptr<std::istream> owned_;
  std::istream* stream_;  // null when reading from memory_
  std::string ownedBytes_;
  std::string_view memory_;
  std::int64_t size_;
  std::int64_t position_ = 0;

  std::string raw_;       // bytes read from the stream and not yet decoded
  std::size_t rawFrom_ = 0;  // in memory_: the first byte not yet decoded
  bool started_ = false;  // the byte order mark was looked for
  bool firstPiece_ = true;
  bool inputEnd_ = false;
  bool bomFound_ = false;
  bool wideInput_ = false;  // UTF-16 by its mark or its first character
  int lineBreakStyle_ = 0;

  WideString buf_;
  std::size_t pos_ = 0;
  WideString spaceScratch_;
  WideString spaceScratch2_;  // an end tag's white space, read the long way
  WideString textScratch_;    // a text with references, expanded by ScanText
  std::vector<std::unique_ptr<TGsXmlAttribute>> attributes_;
  // The handed tag while its attributes are read the full way.
  TGsXmlTag* refill_ = nullptr;
  // The handed tag's attribute objects of earlier elements (owned), for the
  // elements to come.
  static constexpr std::size_t kSpareAttributes = 32;
  TGsXmlAttribute* spareAttributes_[kSpareAttributes];
  std::size_t spareCount_ = 0;
  // The handed tag's parked attributes: where each lies in buf_.
  struct ParkedPlace {
    std::size_t Name, NameEnd;  // the name
    std::size_t Equal;          // the '=' (white space before it from NameEnd)
    std::size_t Value, ValueEnd;  // the value inside its quotes
    std::size_t End;            // the end of the white space after the value
    bool Breaks;                // the value holds a tab or line break
  };
  static constexpr std::size_t kMaxParked = 32;
  struct Parked : TGsXmlParkedAttributes {
    TGsXmlReader* Reader = nullptr;
    ParkedPlace Places[kMaxParked];
  } parked_;
  std::vector<TGsXmlTag*> openTags_;  // the elements open in the reads under way
  // Per open element with many children: the last occurrence number given
  // per name, for elements (0) and text (1).
  struct SiblingIndex {
    bool Built = false;
    std::unordered_map<WideString, int> Last[2];
    // The name met last per family and its number in Last: long sibling
    // lists mostly repeat one name (units of a body, rows of a table).
    TGsXmlName RecentName[2];
    int* RecentLast[2] = {nullptr, nullptr};
  };
  std::unordered_map<const TGsXmlTag*, SiblingIndex> siblingIndex_;
  // The index used last and its element (entries of the map stay in place
  // while others are added); cleared whenever an entry is removed.
  const TGsXmlTag* recentIndexOwner_ = nullptr;
  SiblingIndex* recentIndex_ = nullptr;
  void EraseSiblingIndex(const TGsXmlTag* element) {
    recentIndexOwner_ = nullptr;
    recentIndex_ = nullptr;
    siblingIndex_.erase(element);
  }
  // Elements get an index once they have this many children; the reader
  // never takes an open element's children below it again.
  static constexpr int kIndexedFrom = 32;
  // One copy of each distinct element and attribute name of the document:
  // an open-addressed table (a power of two of slots, at most half full),
  // hashed with a short multiplicative hash since names are short.
  std::vector<TGsXmlName> names_;
  std::size_t nameCount_ = 0;
  // Four units at a step, each step one multiplication.
  static std::size_t HashName(std::u16string_view text) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const char16_t* p = text.data();
    std::size_t n = text.size();
    std::uint64_t h = n * kMul;
    for (; n >= 4; p += 4, n -= 4) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      h = (h ^ w) * kMul;
      h ^= h >> 29;
    }
    if (n) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, n * sizeof(char16_t));
      h = (h ^ w) * kMul;
    }
    h *= kMul;  // spreads the sum over the high bits
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
  // The short names met last, by their units: most names are a few units
  // long and repeat from tag to tag, so a name of up to eight units that
  // lies in the buffer is found by comparing two words with its key here,
  // before its hash and a probe of the table.
  struct ShortName {
    std::uint64_t Lo = 0, Hi = 0;  // the units, zero past the name
    std::size_t Size = 0;          // never 0 for a name held
    TGsXmlName Name;
  };
  static constexpr unsigned kShortNameBits = 6;  // of the pairs
  ShortName shortNames_[std::size_t{2} << kShortNameBits];
  // The key of a name of one to eight units whose sixteen bytes from its
  // start lie in the buffer; false for any other.
  bool ShortKey(std::u16string_view text, std::uint64_t& lo, std::uint64_t& hi) const {
    const std::size_t n = text.size();
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto start = reinterpret_cast<std::uintptr_t>(buf_.data());
    if (n - 1 >= 8 || at < start || at + 16 > start + buf_.size() * sizeof(char16_t)) return false;
    std::uint64_t w[2];
    std::memcpy(w, text.data(), sizeof w);
    const unsigned bits = static_cast<unsigned>(n) * 16;
    lo = bits >= 64 ? w[0] : w[0] & ((std::uint64_t{1} << bits) - 1);
    hi = bits <= 64 ? 0 : bits == 128 ? w[1] : w[1] & ((std::uint64_t{1} << (bits - 64)) - 1);
    return true;
  }
  // The pair of places of a key: every unit moves the top bits, which pick it.
  static std::size_t ShortPair(std::uint64_t lo, std::uint64_t hi, std::size_t size) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull, kMul2 = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t h = (lo ^ (hi * kMul2) ^ (std::uint64_t{size} << 58)) * kMul;
    h ^= h >> 31;
    h *= kMul2;
    return static_cast<std::size_t>(h >> (64 - kShortNameBits));
  }
  std::size_t searchFrom_ = 0;  // WaitFor resumes here
  // A '>' in buf_ (npos when none is known): a tag that starts before it
  // is whole in the buffer without a search.
  std::size_t lastGt_ = WideString::npos;
  WideString searchText_;

  int lineBase_ = 1;            // lines in text already dropped, plus one
  std::size_t countedTo_ = 0;   // lines are counted in buf_ up to here

  // Entities being read in character data: the entity and the unconsumed
  // length after its value, so the reader knows when it left the value.
  std::vector<std::pair<const TGsXmlEntity*, std::size_t>> openEntities_;

  // The pending white-space node, kept as its text: most are dropped at the
  // next construct, so the node is made only when it enters the tree.
  // Text read as the first content of an element, not yet a node: at the
  // element's end tag it becomes the element's value, before anything else
  // it becomes the element's first child.
  struct PendingText {
    TGsXmlTag* Owner = nullptr;
    TGsXmlText Value;
    TGsXmlText LeadingSpace;
    TGsXmlText TrailingSpace;
    TGsXmlSeenForms SeenForms{};
    TGsXmlCharForms BreakForms;
  } pendingText_;

  // The pending run is mostly a view of the buffer (set by the scan of the
  // run, dropped at the next construct); it is copied into pendingSpace_
  // only when the buffer is about to change under it (PinPendingSpace).
  bool hasPendingSpace_ = false;
  bool pendingSpaceInBuffer_ = false;
  std::u16string_view pendingSpaceView_;
  WideString pendingSpace_;
  void SetPendingSpace(std::u16string_view text) {
    pendingSpace_.assign(text);
    pendingSpaceView_ = pendingSpace_;
    pendingSpaceInBuffer_ = false;
    hasPendingSpace_ = true;
  }
  // text lies in buf_ and stays there until the next change of buf_.
  void SetPendingSpaceInBuffer(std::u16string_view text) {
    pendingSpaceView_ = text;
    pendingSpaceInBuffer_ = true;
    hasPendingSpace_ = true;
  }
  // Called before anything changes buf_ (reads, compaction, references
  // spliced in).
  void PinPendingSpace() {
    if (hasPendingSpace_ && pendingSpaceInBuffer_) SetPendingSpace(pendingSpaceView_);
  }
  void DropPendingSpace() { hasPendingSpace_ = false; }
  // The pending white space into current: inside an element a run whose
  // text fits one word is kept compact, else it becomes a node.
  void AddPendingSpace(TGsXmlTag* current) {
    if (!current) {
      if (Streaming())
        hasPendingSpace_ = false;  // the event mode keeps nothing here
      else
        AddNode(TakePendingSpace(), current);
      return;
    }
    hasPendingSpace_ = false;
    TGsXmlText text = SpaceText(pendingSpaceView_);
    if (const std::uintptr_t compact = text.CompactWord()) {
      current->AppendSpaceRun(compact);
      return;
    }
    auto node = std::make_unique<TGsXmlTag>(WideString(), xnWhiteSpace);
    node->Value = std::move(text);
    AddNode(std::move(node), current);
  }
  std::unique_ptr<TGsXmlTag> TakePendingSpace() {
    hasPendingSpace_ = false;
    auto node = std::make_unique<TGsXmlTag>(WideString(), xnWhiteSpace);
    node->Value = SpaceText(pendingSpaceView_);
    return node;
  }
  // White space as a node's value: a document repeats a few runs (its
  // indentation) throughout, so each is one lasting text, and the last
  // runs met are kept here to be had without the program-wide table's lock.
  TGsXmlText SpaceText(std::u16string_view run) {
    for (const TGsXmlText& known : spaceTexts_)
      if (known.View() == run) return known;
    TGsXmlText text = TGsXmlText::Lasting(run);
    if (text.IsLasting()) {
      if (spaceTexts_.size() < kSpaceTexts)
        spaceTexts_.push_back(text);
      else
        spaceTexts_[spaceTextNext_++ % kSpaceTexts] = text;
    }
    return text;
  }
  static constexpr std::size_t kSpaceTexts = 16;
  std::vector<TGsXmlText> spaceTexts_;
  std::size_t spaceTextNext_ = 0;
  // The elements open in the input, innermost last, with the line of
  // their start tag; in the event mode the handed ones too.
  struct OpenName {
    TGsXmlName Name;
    int Line = 0;
  };
  std::vector<OpenName> openNames_;
  bool stop_ = false;
  // The strict read (TGsXmlFile::Lenient off) and what it has seen.
  bool strict_ = true;
  bool rootSeen_ = false;
  // Units dropped from the buffer's front so far, and the length of the
  // part of the line at the new front that was dropped with them.
  std::size_t compacted_ = 0;
  std::size_t droppedColumn_ = 0;
  // The read position counted from the input's start (compaction moves
  // the buffer, not this).
  std::size_t Here() const { return compacted_ + pos_; }
  char16_t LineMark() const { return (lineBreakStyle_ & 1) ? u'\n' : u'\r'; }
  int LineAt(std::size_t index);
  int ColumnAt(std::size_t index) const;
  // A well-formedness fault at a place given as Here() gives it.
  [[noreturn]] void Fail(std::size_t place, const WideString& message);
  // What stands at the read position, quoted, for a message; "the end of
  // the document" when nothing does.
  WideString FoundHere();
  void CheckTopLevelText();
  void CheckElementName(std::u16string_view name, std::size_t place);
  // The name at the read position of an attribute the full reading has
  // just begun (shared as name); also that the tag does not hold it already.
  void CheckAttributeName(std::u16string_view text, const TGsXmlName& name);
  // A document repeats a few names: the shared copies found to be XML names
  // are kept, and a name met again is not looked at character by character.
  bool KnownXmlName(const TGsXmlName& name) const {
    for (const TGsXmlName& known : knownNames_)
      if (known.SameEntry(name)) return !name.empty();
    return false;
  }
  void NoteXmlName(const TGsXmlName& name) {
    knownNames_[knownNext_] = name;
    knownNext_ = (knownNext_ + 1) % std::size(knownNames_);
  }
  TGsXmlName knownNames_[8];
  std::size_t knownNext_ = 0;
  // The end tag's name closes the innermost open element.
  void CheckEndTag(std::u16string_view name, std::size_t place);
  // The attributes of a start tag end at its '>' or "/>".
  void CheckTagEnd(std::u16string_view name, std::size_t place);
  bool globalCancelled_ = false;
  // TGsCancelFlag::SetCount() when globalCancelled_ was last read; the
  // first look always takes the lock.
  std::uint64_t cancelSetsSeen_ = ~std::uint64_t{0};

  TGsXmlTag* currentTag_ = nullptr;
  bool contentRead_ = false;

  // The event mode hands every element alone and is done with it after its
  // event, so one tag serves every handed element: after each event it is
  // renewed (EndEvent), and its attribute objects serve the next elements'
  // (ReadAttributes).
  TGsXmlTag* handedTag_ = nullptr;  // owned
  bool handedInUse_ = false;
};

// The global progress object is asked only where its flag can change: after
// a progress report (which pumps messages) and after a handler ran.

void TGsXmlReader::RefreshGlobalCancel() {
  if (file_.OnProgress) {
    globalCancelled_ = false;
    return;
  }
  // The lock is taken only when some cancel flag was set since the last
  // look: a handler runs for every element, and the flag is rarely set.
  const std::uint64_t sets = TGsCancelFlag::SetCount();
  if (sets == cancelSetsSeen_) return;
  cancelSetsSeen_ = sets;
  globalCancelled_ = GlobalProgress()->Cancelled;
}

void TGsXmlReader::Progress() {
  if (!file_.OnProgress) {
    const std::uint64_t sets = TGsCancelFlag::SetCount();
    TGsProgressAccess progress = GlobalProgress();
    if (progress->SetSubPosition(position_, size_)) progress->Cancelled = true;
    globalCancelled_ = progress->Cancelled;
    // What was set before this look is known now (a later set moves the
    // count past it).
    cancelSetsSeen_ = sets;
    return;
  }
  bool cancel = false;
  const int percent = size_ > 0 ? static_cast<int>(position_ * 100 / size_) : 100;
  file_.OnProgress(file_, percent, cancel, size_);
  if (cancel) file_.Cancelled = true;
}

int TGsXmlReader::Line() {
  CountLinesTo(std::min(pos_, buf_.size()));
  return lineBase_;
}

int TGsXmlReader::LineAt(std::size_t index) {
  index = std::min(index, buf_.size());
  if (index >= countedTo_) {
    CountLinesTo(index);
    return lineBase_;
  }
  const char16_t mark = LineMark();
  int after = 0;
  for (std::size_t i = index; i < countedTo_; ++i) after += buf_[i] == mark;
  return lineBase_ - after;
}

int TGsXmlReader::ColumnAt(std::size_t index) const {
  index = std::min(index, buf_.size());
  const char16_t mark = LineMark();
  std::size_t i = index;
  while (i > 0 && buf_[i - 1] != mark) --i;
  const std::size_t column = index - i + (i == 0 ? droppedColumn_ : 0);
  return static_cast<int>(std::min<std::size_t>(column, INT_MAX - 1)) + 1;
}

void TGsXmlReader::Fail(std::size_t place, const WideString& message) {
  // A place the buffer no longer holds is told by the read position.
  const std::size_t index = place >= compacted_ ? place - compacted_ : pos_;
  throw XMLException(LineAt(index), ColumnAt(index), message);
}

WideString TGsXmlReader::FoundHere() {
  Ensure(16);
  WideString found;
  for (std::size_t i = pos_; i < buf_.size() && found.size() < 16; ++i) {
    const char16_t c = buf_[i];
    if (IsSpace(c) && !found.empty()) break;
    found.push_back(c < u' ' ? u'?' : c);
    if (c == u'>') break;
  }
  if (found.empty()) return LoadResString(SXmlTheEnd);
  return u"'" + found + u"'";
}

// Outside the root element only white space may stand between markup.
void TGsXmlReader::CheckTopLevelText() {
  std::size_t offset = 0;
  for (;;) {
    std::size_t i = pos_ + offset;
    while (i < buf_.size() && IsSpace(buf_[i])) ++i;
    offset = i - pos_;
    if (i < buf_.size()) break;
    Compact();
    if (!Feed()) return;
  }
  if (buf_[pos_ + offset] == u'<') return;
  const std::size_t at = pos_;
  pos_ += offset;
  const WideString found = FoundHere();
  pos_ = at;
  Fail(Here() + offset, Format(SXmlTextOutsideRoot, {found}));
}

namespace {
inline bool XmlNameStartUnit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
inline bool XmlNameUnit(char16_t c) {
  return XmlNameStartUnit(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7 || c >= 0x300;
}
// The index of the first unit of text that cannot stand at its place in an
// XML name; the size when the name is whole (an empty text fails at 0).
std::size_t BadXmlNameUnit(std::u16string_view name) {
  if (name.empty() || !XmlNameStartUnit(name[0])) return 0;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (!XmlNameUnit(name[i])) return i;
  return name.size();
}
WideString QuotedForXmlMessage(std::u16string_view text) {
  WideString quoted = u"'";
  for (char16_t c : text.substr(0, 16)) quoted.push_back(c < u' ' ? u'?' : c);
  return quoted + u"'";
}
}  // namespace

void TGsXmlReader::CheckElementName(std::u16string_view name, std::size_t place) {
  if (!name.empty() && BadXmlNameUnit(name) == name.size()) return;
  Fail(place, Format(SXmlExpectedName, {name.empty() ? FoundHere() : QuotedForXmlMessage(name)}));
}

void TGsXmlReader::CheckAttributeName(std::u16string_view name, const TGsXmlName& shared) {
  // Names as they stand still end at the first unit a tag gives a meaning to.
  if (file_.AnyAttributeNames || !KnownXmlName(shared)) {
    std::size_t bad = file_.AnyAttributeNames ? std::min(name.find_first_of(u"<>/\"'"), name.size())
                                              : BadXmlNameUnit(name);
    if (bad == 0)
      Fail(Here(), Format(SXmlExpectedAttributeName, {name.empty() ? FoundHere() : QuotedForXmlMessage(name)}));
    if (bad < name.size()) {
      Fail(Here() + bad, Format(SXmlExpectedEqual, {name.substr(0, bad), QuotedForXmlMessage(name.substr(bad, 1))}));
    }
    if (!file_.AnyAttributeNames) NoteXmlName(shared);
  }
  // The attribute being read is the list's last one.
  auto twice = [&](const auto& list, std::size_t count) {
    for (std::size_t k = 0; k + 1 < count; ++k)
      if (list[k]->Name.View() == name) Fail(Here(), Format(SXmlAttributeTwice, {name}));
  };
  if (refill_)
    twice(refill_->Attributes.items_, refill_->Attributes.items_.size());
  else
    twice(attributes_, attributes_.size());
}

void TGsXmlReader::CheckEndTag(std::u16string_view name, std::size_t place) {
  if (openNames_.empty()) Fail(place, Format(SXmlEndTagUnopened, {name}));
  const OpenName& open = openNames_.back();
  if (open.Name.View() != name) Fail(place, Format(SXmlEndTagMismatch, {open.Name.View(), open.Line, name}));
}

void TGsXmlReader::CheckTagEnd(std::u16string_view name, std::size_t place) {
  if (!Ensure(2) && pos_ >= buf_.size())
    Fail(place, Format(SXmlEndsInside, {Format(SXmlConstructTag, {name})}));
  const char16_t c = buf_[pos_];
  if (c == u'>' || (c == u'/' && pos_ + 1 < buf_.size() && buf_[pos_ + 1] == u'>')) return;
  Fail(Here(), Format(SXmlExpectedTagEnd, {name, FoundHere()}));
}

void TGsXmlReader::CountLinesTo(std::size_t index) {
  if (index > countedTo_) {
    // Line feeds end lines; a file of carriage returns alone counts those.
    const char16_t mark = (lineBreakStyle_ & 1) ? u'\n' : u'\r';
    const char16_t* b = buf_.data();
    std::size_t i = countedTo_;
    std::int64_t lines = 0;
#if defined(__SSE2__)
    // Eight units at a step: each lane that equals the mark adds one to its
    // counter; the counters are summed before any of them can overflow.
    const __m128i markv = _mm_set1_epi16(static_cast<short>(mark));
    while (i + 8 <= index) {
      __m128i counts = _mm_setzero_si128();
      const std::size_t steps = std::min<std::size_t>((index - i) / 8, 65535);
      for (std::size_t k = 0; k < steps; ++k, i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        counts = _mm_sub_epi16(counts, _mm_cmpeq_epi16(v, markv));
      }
      alignas(16) std::uint16_t lanes[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
      for (std::uint16_t c : lanes) lines += c;
    }
#endif
    // Four units at a time: a unit equal to the mark becomes zero, and each
    // zero unit gets exactly its high bit set.
    constexpr std::uint64_t kLow15 = 0x7FFF7FFF7FFF7FFFull;
    const std::uint64_t marks = 0x0001000100010001ull * mark;
    for (; i + 4 <= index; i += 4) {
      std::uint64_t w;
      std::memcpy(&w, b + i, 8);
      const std::uint64_t x = w ^ marks;
      const std::uint64_t zero = ~(((x & kLow15) + kLow15) | x | kLow15);
      // One bit at the top of each 16-bit lane: move them to the bottom and
      // let a multiplication add the four lanes into the top one.
      lines += static_cast<std::int64_t>(((zero >> 15) * 0x0001000100010001ull) >> 48);
    }
    for (; i < index; ++i) lines += b[i] == mark;
    lineBase_ += static_cast<int>(lines);
    countedTo_ = index;
  }
}

void TGsXmlReader::Compact() {
  if (pos_ < 65536 || pos_ < buf_.size() / 2) return;
  PinPendingSpace();
  PinParkedAttributes();
  CountLinesTo(pos_);
  {
    const char16_t mark = LineMark();
    std::size_t i = pos_;
    while (i > 0 && buf_[i - 1] != mark) --i;
    droppedColumn_ = i == 0 ? droppedColumn_ + pos_ : pos_ - i;
    compacted_ += pos_;
  }
  buf_.erase(0, pos_);
  lastGt_ = lastGt_ != WideString::npos && lastGt_ >= pos_ ? lastGt_ - pos_ : WideString::npos;
  countedTo_ = countedTo_ > pos_ ? countedTo_ - pos_ : 0;
  searchFrom_ = searchFrom_ > pos_ ? searchFrom_ - pos_ : 0;
  pos_ = 0;
}

// Reads the next chunk of input and appends its decoded text to the buffer,
// up to (not including) the last '<' it holds. False when nothing was added
// because the input is exhausted.
bool TGsXmlReader::Feed() {
  // Bytes in memory are decoded where they lie: the window of undecoded
  // input is memory_[rawFrom_, position_) instead of a copy in raw_.
  auto raw = [this]() -> std::string_view {
    return stream_ ? std::string_view(raw_)
                   : memory_.substr(rawFrom_, static_cast<std::size_t>(position_) - rawFrom_);
  };
  auto drop = [this](std::size_t count) {
    if (stream_)
      raw_.erase(0, count);
    else
      rawFrom_ += count;
  };
  if (inputEnd_ && raw().empty()) return false;
  PinPendingSpace();
  const std::size_t before = buf_.size();
  const std::size_t unconsumedBefore = before - pos_;
  while (true) {
    if (!inputEnd_) {
      std::size_t got;
      if (stream_) {
        const std::size_t old = raw_.size();
        raw_.resize(old + kChunkBytes);
        stream_->read(raw_.data() + old, static_cast<std::streamsize>(kChunkBytes));
        got = static_cast<std::size_t>(stream_->gcount());
        raw_.resize(old + got);
      } else {
        got = std::min(kChunkBytes, memory_.size() - static_cast<std::size_t>(position_));
      }
      position_ += static_cast<std::int64_t>(got);
      if (got < kChunkBytes) inputEnd_ = true;
    }
    if (!started_) {
      const std::string_view head = raw();
      if (head.size() < 3 && !inputEnd_) continue;
      started_ = true;
      std::size_t skip = 0;
      if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        file_.format_ = tffUtf8;
        skip = 3;
      } else if (head.substr(0, 2) == "\xFF\xFE") {
        file_.format_ = tffUtf16Le;
        skip = 2;
      } else if (head.substr(0, 2) == "\xFE\xFF") {
        file_.format_ = tffUtf16Be;
        skip = 2;
      }
      bomFound_ = skip > 0;
      drop(skip);
      // Without a mark, UTF-16 shows itself by its first character: a '<'
      // with a zero byte beside it.
      const std::string_view rest = raw();
      if (!bomFound_ && rest.size() >= 2) {
        if (rest[0] == '<' && rest[1] == '\0')
          file_.format_ = tffUtf16Le;
        else if (rest[0] == '\0' && rest[1] == '<')
          file_.format_ = tffUtf16Be;
      }
      wideInput_ = file_.format_ == tffUtf16Le || file_.format_ == tffUtf16Be;
    }
    const TGsTextFileFormat format = file_.format_;
    const bool wide = format == tffUtf16Le || format == tffUtf16Be;
    // Find where this chunk may be cut: in front of its last '<' (for the
    // first piece, in front of the second '<', so the declaration's encoding
    // applies to everything after it).
    std::size_t cut = std::string::npos;
    const std::string_view bytes = raw();
    if (wide) {
      const std::size_t units = bytes.size() / 2;
      const bool le = format == tffUtf16Le;
      auto unitAt = [&](std::size_t k) {
        const auto lo = static_cast<unsigned char>(bytes[2 * k + (le ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[2 * k + (le ? 1 : 0)]);
        return static_cast<char16_t>(lo | (hi << 8));
      };
      if (firstPiece_) {
        for (std::size_t k = 1; k < units; ++k)
          if (unitAt(k) == u'<') {
            cut = k;
            break;
          }
      } else {
        for (std::size_t k = units; k-- > 1;)
          if (unitAt(k) == u'<') {
            cut = k;
            break;
          }
      }
      if (cut == std::string::npos && inputEnd_) cut = units;
      if (cut == std::string::npos || cut == 0) {
        if (inputEnd_) cut = units;
        else continue;
      }
      WideString text(cut, u'\0');
      for (std::size_t k = 0; k < cut; ++k) text[k] = unitAt(k);
      drop(cut * 2);
      if (inputEnd_ && raw().size() == 1) drop(1);  // a stray odd byte
      buf_ += text;
    } else {
      if (firstPiece_) {
        std::size_t lt = bytes.find('<', 1);
        cut = lt;
      } else {
        std::size_t lt = bytes.rfind('<');
        cut = lt == 0 ? std::string::npos : lt;
      }
      if (cut == std::string::npos) {
        if (!inputEnd_) continue;
        cut = bytes.size();
      }
      const std::string_view piece = bytes.substr(0, cut);
      if (format != tffUtf8)
        buf_ += DecodeBytes(piece, format, file_.codePage_);
      else if (!AppendValidUtf8(buf_, piece))
        AppendInvalidUtf8(piece);
      drop(cut);
    }
    firstPiece_ = false;
    if (buf_.size() > before || (inputEnd_ && raw().empty())) break;
  }
  NoteLineBreaks(before);
  // A chunk ends in front of a '<': its last '>' is mostly a few units back.
  for (std::size_t k = buf_.size(); k-- > before;)
    if (buf_[k] == u'>') {
      lastGt_ = k;
      break;
    }
  const std::size_t added = buf_.size() - before;
  for (auto& e : openEntities_) e.second += added;
  (void)unconsumedBefore;
  Progress();
  return added > 0;
}

void TGsXmlReader::NoteLineBreaks(std::size_t from) {
  if (lineBreakStyle_ == 3) return;
  for (std::size_t i = from; i < buf_.size(); ++i) {
    if (buf_[i] == u'\n') lineBreakStyle_ |= 1;
    else if (buf_[i] == u'\r') lineBreakStyle_ |= 2;
    if (lineBreakStyle_ == 3) break;
  }
}

// UTF-8 input that is not valid UTF-8 throughout. Each line decides for
// itself: a valid line is UTF-8; a line with an invalid sequence is an
// error at that line, or, when the caller asked for it, read in the code
// page.
void TGsXmlReader::AppendInvalidUtf8(std::string_view piece) {
  const std::size_t start = buf_.size();
  NoteLineBreaks(std::min(countedTo_, start));
  const char breakByte = (lineBreakStyle_ & 1) || piece.find('\n') != std::string_view::npos ? '\n' : '\r';
  std::size_t from = 0;
  while (from < piece.size()) {
    std::size_t end = piece.find(breakByte, from);
    end = end == std::string_view::npos ? piece.size() : end + 1;
    const std::string_view line = piece.substr(from, end - from);
    if (!AppendValidUtf8(buf_, line)) {
      if (!file_.CodePageFallback) {
        NoteLineBreaks(start);
        CountLinesTo(buf_.size());
        throw XMLException(lineBase_, LoadResString(SXmlInvalidUtf8));
      }
      buf_ += AnsiToWideCP(AnsiString(line), static_cast<std::uint32_t>(file_.codePage_));
    }
    from = end;
  }
}

bool TGsXmlReader::EnsureMore(std::size_t count) {
  while (buf_.size() - pos_ < count) {
    Compact();
    if (!Feed()) return false;
  }
  return true;
}

std::size_t TGsXmlReader::WaitFor(std::u16string_view text, char16_t forbidden) {
  std::size_t from = pos_;
  while (true) {
    std::size_t found = text.size() == 1 ? FindFrom(buf_, text[0], from) : buf_.find(text, from);
    if (found != WideString::npos) {
      if (forbidden && FindIn(buf_, forbidden, std::min(pos_, found), found) < found)
        throw Exception(SXmlInvalidFile);
      return found;
    }
    const std::size_t relFrom = buf_.size() >= text.size() ? buf_.size() - text.size() + 1 : 0;
    const std::size_t offset = relFrom > pos_ ? relFrom - pos_ : 0;
    Compact();
    if (!Feed()) return WideString::npos;
    from = pos_ + offset;
  }
}

std::u16string_view TGsXmlReader::SkipSpaceRun() {
  std::size_t i = SkipSpaces(buf_.data(), pos_, buf_.size());
  if (i < buf_.size()) {
    const std::u16string_view space(buf_.data() + pos_, i - pos_);
    pos_ = i;
    return space;
  }
  // The run reaches the end of the buffer: collect it across reads.
  spaceScratch_.clear();
  while (true) {
    i = pos_;
    while (i < buf_.size() && IsSpace(buf_[i])) ++i;
    spaceScratch_.append(buf_, pos_, i - pos_);
    pos_ = i;
    if (pos_ < buf_.size()) return spaceScratch_;
    Compact();
    if (!Feed()) return spaceScratch_;
  }
}

void TGsXmlReader::SkipName() {
  while (true) {
    while (pos_ < buf_.size()) {
      if (IsNameEnd(buf_[pos_])) return;
      ++pos_;
    }
    Compact();
    if (!Feed()) return;
  }
}

// A name runs up to '>', '/', white space or the end of the input.
WideString TGsXmlReader::ReadName() {
  WideString name;
  while (true) {
    std::size_t i = pos_;
    while (i < buf_.size()) {
      if (IsNameEnd(buf_[i])) break;
      ++i;
    }
    name.append(buf_, pos_, i - pos_);
    pos_ = i;
    if (pos_ < buf_.size()) return name;
    Compact();
    if (!Feed()) return name;
  }
}

TGsXmlName TGsXmlReader::Share(std::u16string_view text, std::size_t hash) {
  if (text.empty()) return TGsXmlName();
  // A document of many distinct (or deliberately colliding) names gets
  // unshared copies past these bounds instead of a slow or large table.
  constexpr std::size_t kMaxProbes = 16;
  if (nameCount_ * 2 >= names_.size() && nameCount_ < limits::kMaxReaderXmlNames) {
    std::vector<TGsXmlName> grown(names_.empty() ? 64 : names_.size() * 2);
    for (TGsXmlName& n : names_) {
      if (n.empty()) continue;
      std::size_t at = HashName(n.View()) & (grown.size() - 1);
      while (!grown[at].empty()) at = (at + 1) & (grown.size() - 1);
      grown[at] = std::move(n);
    }
    names_ = std::move(grown);
  }
  const std::size_t mask = names_.size() - 1;
  std::size_t at = hash & mask;
  for (std::size_t probe = 0; probe < kMaxProbes; ++probe, at = (at + 1) & mask) {
    TGsXmlName& slot = names_[at];
    if (slot.empty()) {
      if (nameCount_ * 2 >= names_.size()) break;  // full at its bound
      slot = TGsXmlName::Lasting(text);
      ++nameCount_;
      return slot;
    }
    // Names are short: compared in place, four units at a step, rather
    // than through a call.
    const std::u16string_view held = slot.View();
    if (held.size() == text.size()) {
      const char16_t* a = held.data();
      const char16_t* b = text.data();
      std::size_t n = text.size();
      bool same = true;
      for (; same && n >= 4; a += 4, b += 4, n -= 4) {
        std::uint64_t x, y;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        same = x == y;
      }
      // The last one to three units in one or two compares.
      if (same && n) {
        std::uint32_t x = 0, y = 0;
        if (n >= 2) {
          std::memcpy(&x, a, 4);
          std::memcpy(&y, b, 4);
        }
        same = x == y && (n == 2 || a[n - 1] == b[n - 1]);
      }
      if (same) return slot;
    }
  }
  return TGsXmlName(text);
}

TGsXmlName TGsXmlReader::ReadSharedName() {
  const char16_t* b = buf_.data();
  const std::size_t size = buf_.size();
  const std::size_t i = FindNameEnd<nkElement>(b, pos_, size);
  if (i < size) {
    // The usual case: the name lies whole in the buffer.
    const std::u16string_view text(b + pos_, i - pos_);
    pos_ = i;
    return Share(text);
  }
  return Share(ReadName());
}

// Puts text in front of the unconsumed input, reusing consumed room when
// there is enough, so a reference costs the length of its value.
void TGsXmlReader::Prepend(const WideString& value) {
  PinPendingSpace();
  PinParkedAttributes();
  CountLinesTo(pos_);
  // The unconsumed text keeps its place, or moves whole; a '>' before it
  // may be overwritten.
  if (lastGt_ != WideString::npos && lastGt_ < pos_) lastGt_ = WideString::npos;
  if (value.size() <= pos_) {
    std::copy(value.begin(), value.end(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_ - value.size()));
    pos_ -= value.size();
  } else {
    const std::size_t room = std::max<std::size_t>(4096, value.size());
    if (lastGt_ != WideString::npos) lastGt_ = lastGt_ - pos_ + room + value.size();
    WideString next;
    next.reserve(room + value.size() + buf_.size() - pos_);
    next.append(room, u' ');
    next += value;
    next.append(buf_, pos_, WideString::npos);
    buf_ = std::move(next);
    pos_ = room;
  }
  // Line breaks inside an entity's value are not lines of the input.
  countedTo_ = pos_ + value.size();
  searchFrom_ = pos_;
}

// Occurrence numbers look back over the earlier siblings. For an element
// with many children the reader keeps the last number per name instead, so
// siblings of many different names cost no more than one look-up each.
void TGsXmlReader::AddNode(std::unique_ptr<TGsXmlTag>&& node, TGsXmlTag* current) {
  if (!current) {
    // The event mode keeps nothing outside the elements it hands: text,
    // comments and declarations between them are read and checked, then
    // dropped, so a document of any size is read in the same memory.
    if (!Streaming())
      file_.AddNode(std::move(node));
    else
      node.reset();
    return;
  }
  if (current->ChildCount() < kIndexedFrom) {
    // The number follows the last earlier sibling of the same family and
    // name (as InsertChild finds it); names the reader shared compare by
    // their entry first.
    const TGsXmlNodeKind kind = node->Kind;
    int occurrence = 0;
    if (kind == xnElement || kind == xnEmptyElement || kind == xnText) {
      const bool isElement = kind != xnText;
      for (std::size_t i = current->children_.size(); i-- > 0;) {
        const TGsXmlTag* c = current->children_.ItemAt(i);
        if (!c) continue;  // a white-space run
        const bool sameFamily = c->Kind == kind || (isElement && (c->Kind == xnElement || c->Kind == xnEmptyElement));
        if (sameFamily && c->Name == node->Name) {
          occurrence = c->Occurrence + 1;
          break;
        }
      }
    }
    current->AppendChild(node, occurrence);
    return;
  }
  auto family = [](TGsXmlNodeKind kind) {
    return kind == xnElement || kind == xnEmptyElement ? 0 : kind == xnText ? 1 : -1;
  };
  if (recentIndexOwner_ != current) {
    recentIndex_ = &siblingIndex_[current];
    recentIndexOwner_ = current;
  }
  SiblingIndex& index = *recentIndex_;
  if (!index.Built) {
    index.Built = true;
    for (std::size_t i = 0; i < current->children_.size(); ++i) {
      const TGsXmlTag* c = current->children_.ItemAt(i);
      if (!c) continue;  // a white-space run
      const int f = family(c->Kind);
      if (f >= 0) index.Last[f][c->Name] = c->Occurrence;
    }
  }
  const int f = family(node->Kind);
  int occurrence = 0;
  if (f >= 0) {
    if (index.RecentLast[f] && node->Name.SameEntry(index.RecentName[f])) {
      occurrence = ++*index.RecentLast[f];
    } else {
      auto [it, added] = index.Last[f].try_emplace(node->Name, 0);
      if (!added) occurrence = ++it->second;
      index.RecentName[f] = node->Name;
      index.RecentLast[f] = &it->second;
    }
  }
  current->AppendChild(node, occurrence);
}

void TGsXmlReader::ForgetSiblings(TGsXmlTag* const* closed, std::size_t count) {
  if (siblingIndex_.empty()) return;
  for (std::size_t i = 0; i < count; ++i) EraseSiblingIndex(closed[i]);
}

void TGsXmlReader::ReadAttributes(TGsXmlTag& node, bool handed) {
  if (handed) {
    RecycleAttributes(node.Attributes);
    if (ParkAttributes(node.Attributes)) return;
    refill_ = &node;
    struct End {
      TGsXmlReader& reader;
      ~End() { reader.refill_ = nullptr; }
    } end{*this};
    ReadAttributeList();
    return;
  }
  // Collected first, so the tag's list is allocated once at its size.
  attributes_.clear();
  ReadAttributeList();
  if (attributes_.empty()) return;
  node.Attributes.AddAll(attributes_.data(), attributes_.size());
  attributes_.clear();
}

void TGsXmlReader::RecycleAttributes(TGsXmlAttributes& list) {
  list.Unpark();
  TGsXmlNodeList<TGsXmlAttribute>& items = list.items_;
  if (items.empty()) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    TGsXmlAttribute* attribute = items.ItemAt(i);
    if (spareCount_ < kSpareAttributes && typeid(*attribute) == typeid(TGsXmlAttribute))
      spareAttributes_[spareCount_++] = items[i].release();
  }
  items.clear();  // frees what did not go to the spares
}

std::unique_ptr<TGsXmlAttribute> TGsXmlReader::SpareAttribute() {
  if (spareCount_ == 0) return std::make_unique<TGsXmlAttribute>();
  std::unique_ptr<TGsXmlAttribute> attribute(spareAttributes_[--spareCount_]);
  // Name and the white space around '=' and after the value are set by
  // every reading; the rest gets a new attribute's value here.
  attribute->Parent = nullptr;
  attribute->Value.clear();
  attribute->SetLeadingSpace({});
  attribute->SetTrailingSpace({});
  static_assert(sizeof attribute->SeenForms == kPredefinedCount, "a byte a form set");
  std::memset(static_cast<void*>(attribute->SeenForms), 0, sizeof attribute->SeenForms);
  attribute->Quote = 0;
  attribute->BreakForms = TGsXmlCharForms();
  return attribute;
}

namespace {
// What a quoted attribute value holds, found by the scan for its end.
struct ValueScan {
  bool References = false;  // a '&'
  bool Markup = false;      // a character whose form is noted
  bool Breaks = false;      // a plain tab or line break
};

// The index of the quote that closes the value starting at i, or size when
// it is not in the buffer.
[[gnu::always_inline]] inline std::size_t ScanQuotedValue(const char16_t* b, std::size_t i, std::size_t size,
                                                         char16_t quote, ValueScan& scan) {
  for (;; ++i) {
    i = xml_scan::FindMarkupStop<true>(b, i, size);
    if (i == size || b[i] == quote) return i;
    const char16_t c = b[i];
    if (c == u'&')
      scan.References = true;
    else if (c == u'\t' || c == u'\n' || c == u'\r')
      scan.Breaks = true;
    else if (c >= u' ')
      scan.Markup = true;
  }
}
}  // namespace

bool TGsXmlReader::ParkAttributes(TGsXmlAttributes& list) {
  if (lastGt_ == WideString::npos || lastGt_ < pos_) WaitFor(u">");
  const TGsXmlEntityKinds kinds = file_.EntityKinds & TGsXmlEntityKinds{ekPredefined, ekInternal};
  const bool expands = !kinds.Empty(), predefined = kinds.Has(ekPredefined);
  const char16_t* b = buf_.data();
  const std::size_t size = buf_.size();
  // As ReadAttributeList reads, without reading on: whatever reaches the
  // end of the buffer is left to it.
  auto skipSpace = [&](std::size_t i) { return i < size && IsSpace(b[i]) ? SkipSpaces(b, i, size) : i; };
  std::size_t i = pos_, count = 0;
  while (i < size) {
    const char16_t c = b[i];
    if (c == u'>' || c == u'/' || c == u'?') break;
    if (count == kMaxParked) return false;
    ParkedPlace& place = parked_.Places[count];
    place.Name = i;
    i = FindNameEnd<nkAttribute>(b, i, size);
    place.NameEnd = i;
    // A strict read leaves every fault to the full reading, which names it.
    if (strict_) {
      const std::u16string_view name(b + place.Name, place.NameEnd - place.Name);
      if (!file_.AnyAttributeNames && BadXmlNameUnit(name) != name.size()) return false;
      for (std::size_t k = 0; k < count; ++k)
        if (name == std::u16string_view(b + parked_.Places[k].Name, parked_.Places[k].NameEnd - parked_.Places[k].Name))
          return false;
    }
    i = skipSpace(i);
    if (i >= size) return false;
    if (strict_ && b[i] != u'=') return false;
    place.Equal = i++;  // the '=', taken without looking
    i = skipSpace(i);
    if (i >= size) return false;
    const char16_t quote = b[i];
    if (quote != u'"' && quote != u'\'') return false;
    place.Value = ++i;
    ValueScan scan;
    i = ScanQuotedValue(b, i, size, quote, scan);
    if (i == size || (expands && (scan.References || (scan.Markup && predefined)))) return false;
    if (strict_ && scan.Markup && FindIn(buf_, u'<', place.Value, i) < i) return false;
    place.ValueEnd = i;
    place.Breaks = scan.Breaks;
    i = skipSpace(i + 1);
    if (i >= size) return false;
    place.End = i;
    ++count;
  }
  pos_ = i;
  if (count == 0) return true;
  parked_.Count = count;
  parked_.Reader = this;
  parked_.Make = [](TGsXmlParkedAttributes& parked, TGsXmlAttributes& into) {
    static_cast<Parked&>(parked).Reader->MakeParked(into);
  };
  list.Park(&parked_);
  return true;
}

void TGsXmlReader::MakeParked(TGsXmlAttributes& list) {
  const bool trim = file_.FormatOptions.Has(xfTrimText);
  const bool keep = file_.FormatOptions.Has(xfKeepWhiteSpace);
  const char16_t* b = buf_.data();
  auto text = [b](std::size_t from, std::size_t to) { return std::u16string_view(b + from, to - from); };
  std::unique_ptr<TGsXmlAttribute> made[kMaxParked];
  const std::size_t count = parked_.Count;
  for (std::size_t k = 0; k < count; ++k) {
    const ParkedPlace& place = parked_.Places[k];
    made[k] = SpareAttribute();
    TGsXmlAttribute& attr = *made[k];
    attr.Name = Share(text(place.Name, place.NameEnd));
    attr.SetSpaceBeforeEqual(text(place.NameEnd, place.Equal));
    attr.SetSpaceAfterEqual(text(place.Equal + 1, place.Value - 1));
    attr.Quote = b[place.Value - 1] == u'"' ? 0 : 1;
    if (place.Breaks) attr.BreakForms.Include(cfPlain);
    const std::u16string_view raw = text(place.Value, place.ValueEnd);
    attr.Value = raw;
    if (trim && HasEndSpace(raw)) CutValueSpace(attr, keep);
    attr.SetSpaceAfter(text(place.ValueEnd + 1, place.End));
  }
  list.AddAll(made, count);
}

void TGsXmlReader::CutValueSpace(TGsXmlAttribute& attr, bool keep) {
  WideString value = attr.Value;
  const WideString leading = WideCutLeadingSpaces(value);
  const WideString trailing = WideCutTrailingSpaces(value);
  if (keep) {
    attr.SetLeadingSpace(leading);
    attr.SetTrailingSpace(trailing);
  }
  attr.Value = value;
}

void TGsXmlReader::ReadAttributeList() {
  if (lastGt_ == WideString::npos || lastGt_ < pos_) WaitFor(u">");
  const bool trim = file_.FormatOptions.Has(xfTrimText);
  const bool keep = file_.FormatOptions.Has(xfKeepWhiteSpace);
  // Attribute values expand character references and the predefined and
  // internal entities (within the document's expansion cap); an external
  // entity cannot stand in an attribute value and stays a reference.
  const TGsXmlEntityKinds kinds = file_.EntityKinds & TGsXmlEntityKinds{ekPredefined, ekInternal};
  while (pos_ < buf_.size()) {
    const char16_t c = buf_[pos_];
    if (c == u'>' || c == u'/' || c == u'?') return;
    const std::size_t start = pos_;
    TGsXmlAttribute* const attr = NextAttribute();
    const std::size_t i = FindNameEnd<nkAttribute>(buf_.data(), pos_, buf_.size());
    const std::u16string_view nameText(buf_.data() + pos_, i - pos_);
    attr->Name = Share(nameText);
    if (strict_) CheckAttributeName(nameText, attr->Name);
    pos_ = i;
    attr->SetSpaceBeforeEqual(SkipSpace());
    if (strict_ && (pos_ >= buf_.size() || buf_[pos_] != u'='))
      Fail(Here(), Format(SXmlExpectedEqual, {attr->Name.View(), FoundHere()}));
    if (pos_ < buf_.size()) ++pos_;  // the '=', taken without looking
    attr->SetSpaceAfterEqual(SkipSpace());
    if (strict_ && (pos_ >= buf_.size() || (buf_[pos_] != u'"' && buf_[pos_] != u'\'')))
      Fail(Here(), Format(SXmlExpectedQuote, {attr->Name.View(), FoundHere()}));
    if (pos_ < buf_.size()) {
      const char16_t quote = buf_[pos_++];
      attr->Quote = quote == u'"' ? 0 : 1;
      std::u16string_view raw;
      bool plain = false;  // the value is raw as it stands
      if (quote == u'"' || quote == u'\'') {
        // One pass finds the closing quote and tells whether the value holds
        // a reference, a character whose form is noted, or a plain break.
        const char16_t* b = buf_.data();
        const std::size_t size = buf_.size();
        ValueScan scan;
        const std::size_t i = ScanQuotedValue(b, pos_, size, quote, scan);
        if (strict_) {
          if (i == size) Fail(Here() - 1, Format(SXmlValueNotClosed, {attr->Name.View()}));
          if (scan.Markup) {
            const std::size_t lt = FindIn(buf_, u'<', pos_, i);
            if (lt < i) Fail(Here() + (lt - pos_), Format(SXmlLessThanInValue, {attr->Name.View()}));
          }
        }
        if (i < size) {
          raw = std::u16string_view(b + pos_, i - pos_);
          pos_ = i + 1;
          if (scan.Breaks) attr->BreakForms.Include(cfPlain);
          plain = kinds.Empty() || (!scan.References && !(scan.Markup && kinds.Has(ekPredefined)));
        }
      } else {
        std::size_t close = FindFrom(buf_, quote, pos_);
        if (close != WideString::npos) {
          raw = std::u16string_view(buf_).substr(pos_, close - pos_);
          pos_ = close + 1;
        }
        if (xml_scan::FindControl(raw.data(), 0, raw.size(), true) < raw.size()) {
          for (char16_t c : raw)
            if (c == u'\t' || c == u'\n' || c == u'\r') {
              attr->BreakForms.Include(cfPlain);
              break;
            }
        }
      }
      if (plain)
        attr->Value = raw;
      else
        file_.Entities.ExpandTo(attr->Value, raw, kinds, &attr->SeenForms, &attr->BreakForms);
      if (trim && (plain ? HasEndSpace(raw) : HasEndSpace(attr->Value))) CutValueSpace(*attr, keep);
    }
    attr->SetSpaceAfter(SkipSpace());
    if (pos_ == start) return;  // nothing consumed: give up on this tag
  }
}

// Character data that lies whole in the buffer and holds no reference to be
// spliced: read straight from the buffer without collecting it first.
// False when the general path must read it.
bool TGsXmlReader::ReadPlainCharData(TGsXmlTag* current) {
  const char16_t* b = buf_.data();
  const std::size_t size = buf_.size();
  // Most runs between tags are white space alone: told by one scan.
  const std::size_t nonSpace = IsSpace(b[pos_]) ? SkipSpaces(b, pos_, size) : pos_;
  if (nonSpace < size && b[nonSpace] == u'<') {
    SetPendingSpaceInBuffer(std::u16string_view(b + pos_, nonSpace - pos_));
    pos_ = nonSpace;
    return true;
  }
  if (nonSpace == size) return false;  // no '<' in the buffer
  if (file_.EntityKinds.Has(ekPredefined)) {
    // The usual text, read in one pass; anything it cannot settle goes the
    // longer way below, which reads it afresh.
    const bool trim = file_.FormatOptions.Has(xfTrimText);
    const bool keepText = current || !Streaming();
    const std::size_t first = trim ? nonSpace : pos_;
    TextScan scan;
    const TTextScanResult result = ScanText(first, keepText, trim, scan);
    if (result == tsNoEnd) return false;
    if (result == tsDone) {
      CommitScan(scan);
      if (!keepText) {
        // Text between handed elements is checked and its forms noted as
        // any text's are, then dropped.
        pos_ = scan.End;
        return true;
      }
      TGsXmlText text;
      text = scan.Expanded ? std::u16string_view(textScratch_) : std::u16string_view(b + first, scan.Last - first);
      PlaceText(current, pos_, first, scan.Last, scan.End, std::move(text), scan.Seen, scan.Breaks);
      return true;
    }
  }
  return ReadCharDataInBuffer(current, nonSpace);
}

namespace {

// One of the five predefined names (as a TGsXmlPredefined), or -1.
int SimplePredefined(const char16_t* name, std::size_t size) {
  switch (size) {
    case 2:
      if (name[1] != u't') return -1;
      return name[0] == u'l' ? peLt : name[0] == u'g' ? peGt : -1;
    case 3:
      return name[0] == u'a' && name[1] == u'm' && name[2] == u'p' ? peAmp : -1;
    case 4:
      if (name[0] == u'q' && name[1] == u'u' && name[2] == u'o' && name[3] == u't') return peQuot;
      if (name[0] == u'a' && name[1] == u'p' && name[2] == u'o' && name[3] == u's') return peApos;
      return -1;
    default:
      return -1;
  }
}

// A reference the one-pass read of text replaces itself: one of the five
// predefined names, or a character reference to a character XML allows.
// Everything else (other entities, malformed or invalid references) is
// left to the general path, which reports it.
struct SimpleReference {
  std::size_t Length = 0;  // from the '&' through the ';'; 0: not a simple one
  char32_t Code = 0;
  int Predefined = -1;  // by name: the entity
  TGsXmlCharForm Form = cfNamed;
};

// The reference at s[at] (an '&'), ending before to.
SimpleReference ReadSimpleReference(const char16_t* s, std::size_t at, std::size_t to) {
  SimpleReference ref;
  std::size_t i = at + 1;
  if (i < to && s[i] == u'#') {
    ++i;
    const bool hex = i < to && s[i] == u'x';
    if (hex) ++i;
    const std::size_t digits = i;
    std::uint32_t code = 0;
    for (; i < to; ++i) {
      const int v = hex ? HexValue(s[i]) : (s[i] >= u'0' && s[i] <= u'9' ? s[i] - u'0' : -1);
      if (v < 0) break;
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
      if (code > 0x10FFFF) code = 0x110000;  // stays out of range without overflowing
    }
    if (i == digits || i >= to || s[i] != u';') return ref;
    const bool nonCharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || nonCharacter) return ref;
    ref.Length = i + 1 - at;
    ref.Code = code;
    ref.Form = hex ? cfHex : cfDecimal;
    return ref;
  }
  // The longest predefined name has four units.
  const std::size_t stop = std::min(to, i + 5);
  for (std::size_t k = i; k < stop; ++k)
    if (s[k] == u';') {
      const int e = SimplePredefined(s + i, k - i);
      if (e < 0) return ref;
      ref.Length = k + 1 - at;
      ref.Code = kPredefinedChars[e];
      ref.Predefined = e;
      return ref;
    }
  return ref;
}

}  // namespace

TGsXmlReader::TTextScanResult TGsXmlReader::ScanText(std::size_t first, bool build, bool trim, TextScan& scan) {
  const char16_t* b = buf_.data();
  const std::size_t size = buf_.size();
  std::size_t plainFrom = first;  // the plain run not yet copied into textScratch_
  std::size_t i = first;
  while (true) {
    i = xml_scan::FindMarkupStop<false>(b, i, size);
    if (i == size) return tsNoEnd;
    const char16_t c = b[i];
    if (c == u'<') break;
    if (c != u'&') {
      // A plain '"', '\'' or '>': copied as it stands, its form noted.
      const int e = c == u'"' ? peQuot : c == u'\'' ? peApos : peGt;
      scan.Seen[e].Include(cfPlain);
      scan.Marked |= 1u << e;
      ++i;
      continue;
    }
    const SimpleReference ref = ReadSimpleReference(b, i, size);
    if (!ref.Length) return tsGeneral;
    if (ref.Predefined >= 0) {
      scan.Seen[ref.Predefined].Include(cfNamed);
      scan.Marked |= 1u << ref.Predefined;
      scan.Named |= 1u << ref.Predefined;
    } else if (ref.Code < 0x10000) {
      const char16_t ch = static_cast<char16_t>(ref.Code);
      if (ch == u'\t' || ch == u'\n' || ch == u'\r') scan.Breaks.Include(ref.Form);
      for (int e = 0; e < kPredefinedCount; ++e)
        if (kPredefinedChars[e] == ch) {
          scan.Seen[e].Include(ref.Form);
          scan.Marked |= 1u << e;
        }
    }
    if (build) {
      if (!scan.Expanded) {
        textScratch_.clear();
        scan.Expanded = true;
      }
      textScratch_.append(b + plainFrom, i - plainFrom);
      if (ref.Code >= 0x10000) {
        textScratch_.push_back(static_cast<char16_t>(0xD800 + ((ref.Code - 0x10000) >> 10)));
        textScratch_.push_back(static_cast<char16_t>(0xDC00 + ((ref.Code - 0x10000) & 0x3FF)));
      } else {
        textScratch_.push_back(static_cast<char16_t>(ref.Code));
      }
    }
    i += ref.Length;
    plainFrom = i;
  }
  scan.End = i;
  std::size_t last = i;
  if (trim)
    while (last > first && IsSpace(b[last - 1])) --last;
  scan.Last = last;
  // The trailing white space is plain: it lies after the last reference.
  if (scan.Expanded) textScratch_.append(b + plainFrom, last - plainFrom);
  return tsDone;
}

void TGsXmlReader::CommitMarks(const TextScan& scan) {
  TGsXmlEntities& entities = file_.Entities;
  for (unsigned marked = scan.Marked; marked; marked &= marked - 1) {
    const int e = __builtin_ctz(marked);
    entities.SeenForms[e] = entities.SeenForms[e] | scan.Seen[e];
    entities.OutputForms[e] = HighestForm(entities.SeenForms[e]);
  }
  for (unsigned named = scan.Named; named; named &= named - 1) entities.predefined_[__builtin_ctz(named)]->Used = true;
}

// Text in the buffer that holds references the one pass does not replace.
// nonSpace is the first unit of the run that is not white space.
bool TGsXmlReader::ReadCharDataInBuffer(TGsXmlTag* current, std::size_t nonSpace) {
  const std::size_t end = FindIn(buf_, u'<', nonSpace, buf_.size());
  if (end == buf_.size()) return false;
  const TGsXmlEntityKinds spliced = file_.EntityKinds - TGsXmlEntityKinds{ekPredefined};
  if (!spliced.Empty()) {
    for (std::size_t amp = FindIn(buf_, u'&', pos_, end); amp < end; amp = FindIn(buf_, u'&', amp + 1, end)) {
      const std::size_t nameEnd = FindIn(buf_, u';', amp + 1, end);
      const std::u16string_view name(buf_.data() + amp + 1, nameEnd - amp - 1);
      if (name.size() >= 2 && name[0] == u'#') continue;
      const TGsXmlEntity* entity = file_.Entities.Find(name);
      if (!entity || (entity->EntityKind != ekPredefined && spliced.Has(entity->EntityKind))) return false;
    }
  }
  const bool trim = file_.FormatOptions.Has(xfTrimText);
  const std::size_t start = pos_;
  std::size_t first = nonSpace, last = end;
  if (!trim) {
    first = start;
  } else {
    while (last > first && IsSpace(buf_[last - 1])) --last;
  }
  if (!current && Streaming()) {
    // Text between handed elements is checked and its forms noted as any
    // text's are, then dropped.
    TGsXmlEntities& entities = file_.Entities;
    const TGsXmlEntityKinds kinds = file_.EntityKinds & TGsXmlEntityKinds{ekPredefined};
    const std::u16string_view text(buf_.data() + first, last - first);
    if (!kinds.Empty() && xml_scan::FindReference(text.data(), 0, text.size(), true) < text.size())
      entities.ExpandInto(entities.expandScratch_, text, kinds, nullptr, nullptr);
    pos_ = end;
    return true;
  }
  TGsXmlSeenForms seen{};
  TGsXmlCharForms breaks;
  TGsXmlText text;
  file_.Entities.ExpandTo(text, std::u16string_view(buf_.data() + first, last - first),
                          file_.EntityKinds & TGsXmlEntityKinds{ekPredefined}, &seen, &breaks);
  PlaceText(current, start, first, last, end, std::move(text), seen, breaks);
  return true;
}

// The text read from buf_[start, end) into current: first and last bound it
// within the run's white space; text is its value with references replaced.
void TGsXmlReader::PlaceText(TGsXmlTag* current, std::size_t start, std::size_t first, std::size_t last,
                             std::size_t end, TGsXmlText text, const TGsXmlSeenForms& seen, TGsXmlCharForms breaks) {
  const bool trim = file_.FormatOptions.Has(xfTrimText);
  const std::u16string_view run(buf_.data() + start, end - start);
  pos_ = end;
  // White space a reference wrote is cut from the ends too, into the space
  // fields: a "&#13;" before a text's last line break is not lost.
  // The spaces are views of the buffer (used before the next read), copied
  // only in that rare case.
  std::u16string_view leadingSpace = run.substr(0, first - start), trailingSpace = run.substr(last - start);
  WideString leadingCut, trailingCut;
  if (trim && HasEndSpace(text)) {
    WideString cut = text;
    leadingCut = WideString(leadingSpace) + WideCutLeadingSpaces(cut);
    trailingCut = WideCutTrailingSpaces(cut) + WideString(trailingSpace);
    leadingSpace = leadingCut;
    trailingSpace = trailingCut;
    text = cut;
  }
  if (text.empty() || (!current && Streaming())) return;
  if (current && current->ChildCount() == 0) {
    // Most text is an element's only content and moves into the element at
    // its end tag; it waits here instead of becoming a node first.
    current->HasText = true;
    pendingText_.Owner = current;
    pendingText_.Value = std::move(text);
    pendingText_.LeadingSpace = leadingSpace;
    pendingText_.TrailingSpace = trailingSpace;
    std::copy(std::begin(seen), std::end(seen), std::begin(pendingText_.SeenForms));
    pendingText_.BreakForms = breaks;
    return;
  }
  auto node = std::make_unique<TGsXmlTag>(WideString(), xnText);
  node->Value = std::move(text);
  node->SetLeadingSpace(leadingSpace);
  node->SetTrailingSpace(trailingSpace);
  std::copy(std::begin(seen), std::end(seen), std::begin(node->SeenForms));
  node->BreakForms = breaks;
  if (current) current->HasText = true;
  AddNode(std::move(node), current);
}

void TGsXmlReader::FlushPendingTextNode() {
  TGsXmlTag* owner = pendingText_.Owner;
  pendingText_.Owner = nullptr;
  auto node = std::make_unique<TGsXmlTag>(WideString(), xnText);
  node->Value = std::move(pendingText_.Value);
  node->SetLeadingSpace(pendingText_.LeadingSpace);
  node->SetTrailingSpace(pendingText_.TrailingSpace);
  std::copy(std::begin(pendingText_.SeenForms), std::end(pendingText_.SeenForms), std::begin(node->SeenForms));
  node->BreakForms = pendingText_.BreakForms;
  AddNode(std::move(node), owner);
}

void TGsXmlReader::ReadCharData(TGsXmlTag* current) {
  FlushPendingText();
  if (ReadPlainCharData(current)) return;
  const bool trim = file_.FormatOptions.Has(xfTrimText);
  const TGsXmlEntityKinds spliced = file_.EntityKinds - TGsXmlEntityKinds{ekPredefined};
  WideString collected, leading, trailing;
  bool cutLeading = false;
  while (!Cancelled()) {
    if (pos_ >= buf_.size()) {
      Compact();
      if (!Feed()) break;
    }
    if (buf_[pos_] == u'<') {
      // The run ended where a read of input did: its trailing white space
      // is kept as it is when the '<' stands in the same read.
      if (trim) trailing = WideCutTrailingSpaces(collected);
      break;
    }
    // Replace references to internal and external entities in this run,
    // so markup inside an entity's value is read as markup.
    std::size_t lt = buf_.find(u'<', pos_);
    std::size_t end = lt == WideString::npos ? buf_.size() : lt;
    if (!spliced.Empty()) {
      auto findAmp = [&](std::size_t from) {
        const char16_t* b = buf_.data();
        for (std::size_t i = from; i < end; ++i)
          if (b[i] == u'&') return i;
        return end;
      };
      std::size_t amp = findAmp(pos_);
      while (amp < end) {
        // The name ends at ';' within this run (a search beyond the run
        // could rescan the buffer for every '&').
        std::size_t semi = FindIn(buf_, u';', amp + 1, end);
        std::size_t nameEnd = std::min(semi, end);
        std::u16string_view name(buf_.data() + amp + 1, nameEnd - amp - 1);
        TGsXmlEntity* entity = nullptr;
        if (!(name.size() >= 2 && name[0] == u'#')) {
          entity = file_.Entities.Find(name);
          if (!entity || entity->Unresolved) {
            // Kept as it stands (the expansion below keeps it again), or an
            // error.
            if (semi >= end || !file_.Entities.KeepReference(name, entity))
              throw XMLException(Format(SXmlUnknownEntity, {WideString(name)}));
            entity = nullptr;
          } else if (entity->EntityKind == ekPredefined || !spliced.Has(entity->EntityKind)) {
            entity = nullptr;
          }
        }
        if (!entity) {
          amp = findAmp(amp + 1);
          continue;
        }
        // Text in front of the reference is part of this run.
        if (collected.empty() && trim && !cutLeading) {
          std::size_t i = pos_;
          while (i < amp && IsSpace(buf_[i])) ++i;
          leading.append(buf_, pos_, i - pos_);
          if (i > pos_) cutLeading = true;
          pos_ = i;
        }
        collected.append(buf_, pos_, amp - pos_);
        // Without its ';' the reference ends with the run (FindIn gives
        // end): the reading goes on from the '<' or the end of the input.
        pos_ = (semi < end ? semi + 1 : end);
        const std::size_t remaining = buf_.size() - pos_;
        while (!openEntities_.empty() && remaining <= openEntities_.back().second) openEntities_.pop_back();
        for (const auto& open : openEntities_)
          if (open.first == entity) throw Exception(SXmlEntityRecursive, {entity->Name});
        if (static_cast<int>(openEntities_.size()) >= xml_limits::kMaxEntityDepth)
          throw Exception(SXmlEntityTooDeep, {xml_limits::kMaxEntityDepth});
        file_.Entities.CountExpansion(entity->Value.size());
        entity->Used = true;
        Prepend(entity->Value);
        openEntities_.emplace_back(entity, remaining);
        lt = buf_.find(u'<', pos_);
        end = lt == WideString::npos ? buf_.size() : lt;
        amp = findAmp(pos_);
      }
    }
    if (collected.empty() && trim) {
      std::size_t i = pos_;
      while (i < end && IsSpace(buf_[i])) ++i;
      if (i > pos_) cutLeading = true;
      leading.append(buf_, pos_, i - pos_);
      pos_ = i;
    }
    collected.append(buf_, pos_, end - pos_);
    pos_ = end;
    if (lt != WideString::npos) {
      if (trim) trailing = WideCutTrailingSpaces(collected);
      break;
    }
  }
  auto makeSpace = [&](const WideString& value) { SetPendingSpace(value); };
  if (!collected.empty() || !cutLeading) {
    if (IsWideBlank(collected)) {
      makeSpace(leading + collected + trailing);
      return;
    }
    TGsXmlSeenForms seen{};
    TGsXmlCharForms breaks;
    WideString text =
        file_.Entities.Expand(collected, file_.EntityKinds & TGsXmlEntityKinds{ekPredefined}, &seen, &breaks);
    // As above: white space from references goes into the space fields.
    if (trim && HasEndSpace(text)) {
      leading += WideCutLeadingSpaces(text);
      trailing.insert(0, WideCutTrailingSpaces(text));
    }
    if (text.empty() || (!current && Streaming())) return;
    auto node = std::make_unique<TGsXmlTag>(WideString(), xnText);
    node->Value = std::move(text);
    node->SetLeadingSpace(leading);
    node->SetTrailingSpace(trailing);
    std::copy(std::begin(seen), std::end(seen), std::begin(node->SeenForms));
    node->BreakForms = breaks;
    if (current) current->HasText = true;
    AddNode(std::move(node), current);
  } else {
    makeSpace(leading + trailing);
  }
}

void TGsXmlReader::ReadDocType(const WideString& value) {
  WideString s = value;
  WideTrimLeftInPlace(s);
  WideCutFirstWord(s, true);  // the root element's name
  WideTrimLeftInPlace(s);
  auto literal = [&]() {
    WideTrimLeftInPlace(s);
    if (s.empty()) return WideString();
    const char16_t quote = s[0] == u'\'' ? u'\'' : u'"';
    std::size_t close = s.find(quote, 1);
    WideString lit = s.substr(1, close == WideString::npos ? WideString::npos : close - 1);
    s.erase(0, close == WideString::npos ? s.size() : close + 1);
    return lit;
  };
  WideString system;
  bool external = false;
  if (s.compare(0, 6, u"SYSTEM") == 0) {
    s.erase(0, 6);
    system = literal();
    external = true;
  } else if (s.compare(0, 6, u"PUBLIC") == 0) {
    s.erase(0, 6);
    literal();
    system = literal();
    external = true;
  }
  TGsXmlEntities& entities = file_.Entities;
  if (external) {
    if (file_.IgnoreExternalDtd || entities.ExternalAccess == eaNone) {
      entities.DtdUnread = true;
      return;
    }
    std::string name = WideToUtf8(system);
    if (!IsHttp(system)) name = MakeAbsolute(name, file_.fileName_.empty() ? entities.BasePath : PathFolderOrCurrent(file_.fileName_));
    entities.LoadDtd(name);
    return;
  }
  if (!s.empty() && s[0] == u'[') {
    std::size_t close = s.find(u']');
    entities.ParseDtd(s.substr(1, close == WideString::npos ? WideString::npos : close - 1));
  }
}

void TGsXmlReader::Run() {
  strict_ = !file_.Lenient;
  try {
    ReadNodes(nullptr);
    // A read that was stopped (a header, a handler, a cancel) is no fault.
    if (strict_ && !Cancelled()) {
      if (!openNames_.empty())
        Fail(Here() + (buf_.size() - std::min(pos_, buf_.size())),
             Format(SXmlElementNotClosed, {openNames_.back().Name.View(), openNames_.back().Line}));
      if (!rootSeen_) Fail(Here(), LoadResString(SXmlNoRoot));
    }
  } catch (...) {
    FlushPendingText();  // the tree read so far stays whole
    throw;
  }
}

void TGsXmlReader::ReadNodes(TGsXmlTag* parent) {
  const bool keep = file_.FormatOptions.Has(xfKeepWhiteSpace);
  // The open elements of this read lie above base on the reader's stack
  // (a read inside a handler stacks on the read that called it).
  std::vector<TGsXmlTag*>& stack = openTags_;
  const std::size_t base = stack.size();
  // Elements left open when this read ends may be freed by the caller.
  struct Forget {
    TGsXmlReader& reader;
    std::size_t base;
    ~Forget() {
      std::vector<TGsXmlTag*>& stack = reader.openTags_;
      reader.ForgetSiblings(stack.data() + base, stack.size() - base);
      stack.resize(base);
    }
  } forget{*this, base};
  if (parent) stack.push_back(parent);
  auto current = [&]() { return stack.size() == base ? nullptr : stack.back(); };
  while (!Cancelled()) {
    if (!Ensure(1)) break;
    // A header read ends in front of whatever is not the declaration, so
    // the rest of the input stays for the caller.
    if (file_.HeaderOnly && !parent && !StartsWith(u"<?xml")) {
      stop_ = true;
      return;
    }
    if (buf_[pos_] != u'<') {
      if (strict_ && openNames_.empty()) CheckTopLevelText();
      ReadCharData(current());
      continue;
    }
    if (hasPendingSpace_ && keep) AddPendingSpace(current());
    // Where the construct begins, for the messages of a strict read.
    const std::size_t start = Here();
    ++pos_;
    Ensure(9);
    const std::u16string_view rest = Rest();
    const char16_t first = rest.empty() ? u'\0' : rest[0];
    if (first != u'/') FlushPendingText();
    if (first == u'?') {
      ++pos_;
      WideString name = ReadName();
      if (name == u"xml") {
        auto node = std::make_unique<TGsXmlTag>(name, xnDeclaration);
        node->SetInnerSpace(SkipSpace());
        ReadAttributes(*node);
        for (int i = 0; i < node->Attributes.Count(); ++i) {
          TGsXmlAttribute* a = node->Attributes.GetItem(i);
          if (EqualsNoCase(a->Name, u"version")) {
            file_.Version = a->Value;
            if (a->Value != u"1.0") throw Exception(SXmlUnknownVersion, {a->Value.Str()});
          } else if (EqualsNoCase(a->Name, u"encoding")) {
            // UTF-16 is known from the bytes before any name could be read.
            // 8-bit input naming UTF-16 stays 8-bit.
            if (!wideInput_ && !IsUtf16Name(a->Value)) file_.SetEncodingName(a->Value);
          }
        }
        std::size_t end = WaitFor(u"?>");
        if (strict_ && end == WideString::npos)
          Fail(start, Format(SXmlEndsInside, {LoadResString(SXmlConstructInstruction)}));
        pos_ = end == WideString::npos ? buf_.size() : end + 2;
        AddNode(std::move(node), current());
        if (file_.HeaderOnly) {
          stop_ = true;
          return;
        }
      } else {
        std::size_t end = WaitFor(u"?>");
        if (strict_ && end == WideString::npos)
          Fail(start, Format(SXmlEndsInside, {LoadResString(SXmlConstructInstruction)}));
        auto node = std::make_unique<TGsXmlTag>(WideString(), xnInstruction);
        const std::size_t stop = end == WideString::npos ? buf_.size() : end;
        node->Value = name + buf_.substr(pos_, stop - pos_);
        pos_ = end == WideString::npos ? buf_.size() : end + 2;
        AddNode(std::move(node), current());
      }
    } else if (first == u'!' && rest.substr(0, 8) == u"![CDATA[") {
      pos_ += 8;
      std::size_t end = WaitFor(u"]]>");
      if (strict_ && end == WideString::npos) Fail(start, Format(SXmlEndsInside, {LoadResString(SXmlConstructCData)}));
      const std::size_t stop = end == WideString::npos ? buf_.size() : end;
      auto node = std::make_unique<TGsXmlTag>(WideString(), xnCData);
      node->Value = std::u16string_view(buf_).substr(pos_, stop - pos_);
      pos_ = end == WideString::npos ? buf_.size() : end + 3;
      AddNode(std::move(node), current());
    } else if (first == u'!' && rest.substr(0, 8) == u"!DOCTYPE") {
      pos_ = std::min(pos_ + 9, buf_.size());
      std::size_t gt = WaitFor(u">");
      WideString value;
      if (gt != WideString::npos) {
        std::size_t bracket = buf_.find(u'[', pos_);
        if (bracket < gt) {
          std::size_t close = WaitFor(u"]");
          const std::size_t stop = close == WideString::npos ? buf_.size() : close + 1;
          value.assign(buf_, pos_, stop - pos_);
          pos_ = stop;
          gt = WaitFor(u">");
        }
      }
      if (strict_ && gt == WideString::npos)
        Fail(start, Format(SXmlEndsInside, {LoadResString(SXmlConstructDocType)}));
      const std::size_t stop = gt == WideString::npos ? buf_.size() : gt;
      value.append(buf_, pos_, stop - pos_);
      pos_ = gt == WideString::npos ? buf_.size() : gt + 1;
      auto node = std::make_unique<TGsXmlTag>(WideString(), xnDocType);
      node->Value = value;
      AddNode(std::move(node), current());
      ReadDocType(value);
    } else if (first == u'%') {
      ++pos_;
      std::size_t end = WaitFor(u"%>");
      if (strict_ && end == WideString::npos)
        Fail(start, Format(SXmlEndsInside, {LoadResString(SXmlConstructScript)}));
      const std::size_t stop = end == WideString::npos ? buf_.size() : end;
      auto node = std::make_unique<TGsXmlTag>(WideString(), xnScript);
      node->Value = std::u16string_view(buf_).substr(pos_, stop - pos_);
      pos_ = end == WideString::npos ? buf_.size() : end + 2;
      AddNode(std::move(node), current());
    } else if (first == u'!' && rest.substr(0, 3) == u"!--") {
      pos_ += 3;
      std::size_t end = WaitFor(u"-->");
      if (strict_ && end == WideString::npos)
        Fail(start, Format(SXmlEndsInside, {LoadResString(SXmlConstructComment)}));
      const std::size_t stop = end == WideString::npos ? buf_.size() : end;
      auto node = std::make_unique<TGsXmlTag>(WideString(), xnComment);
      node->Value = std::u16string_view(buf_).substr(pos_, stop - pos_);
      pos_ = end == WideString::npos ? buf_.size() : end + 3;
      AddNode(std::move(node), current());
    } else if (first == u'!') {
      if (strict_) {
        --pos_;
        Fail(start, Format(SXmlUnknownDeclaration, {FoundHere()}));
      }
      std::size_t end = WaitFor(u">");
      pos_ = end == WideString::npos ? buf_.size() : end + 1;
    } else if (first == u'/') {
      ++pos_;
      // End tags are not matched against the open element. The usual one,
      // a name and white space up to its '>', is taken in one scan.
      std::u16string_view endSpace;
      {
        const char16_t* b = buf_.data();
        std::size_t i = FindNameEnd<nkEndTag>(b, pos_, buf_.size());
        const std::size_t spaceFrom = i;
        if (i < buf_.size() && IsSpace(b[i])) i = SkipSpaces(b, i, buf_.size());
        if (i < buf_.size() && b[i] == u'>') {
          if (strict_) CheckEndTag(std::u16string_view(b + pos_, spaceFrom - pos_), start);
          endSpace = std::u16string_view(b + spaceFrom, i - spaceFrom);
          pos_ = i + 1;
        } else {
          std::size_t gt = WaitFor(u">", u'<');
          if (strict_ && gt == WideString::npos) {
            Fail(start, Format(SXmlEndsInside, {Format(SXmlConstructTag, {u"/" + WideString(Rest().substr(0, 16))})}));
          }
          const std::size_t nameFrom = pos_;
          SkipName();
          if (strict_) {
            const WideString name = buf_.substr(nameFrom, pos_ - nameFrom);
            CheckEndTag(name, start);
            spaceScratch2_.assign(SkipSpace());
            if (pos_ != gt) Fail(Here(), Format(SXmlExpectedTagEnd, {u"/" + name, FoundHere()}));
          } else {
            spaceScratch2_.assign(SkipSpace());
          }
          endSpace = spaceScratch2_;
          pos_ = gt == WideString::npos ? buf_.size() : std::max(pos_, gt + 1);
        }
      }
      if (pendingText_.Owner && pendingText_.Owner != current()) FlushPendingText();
      if (TGsXmlTag* e = current()) {
        e->SetEndSpace(endSpace);
        if (pendingText_.Owner == e) {
          // The element's only child would be this text: it moves into
          // the element as the value.
          pendingText_.Owner = nullptr;
          e->SetLeadingSpace(pendingText_.LeadingSpace);
          if (e->Value.empty()) {
            e->Value = std::move(pendingText_.Value);
            e->Changed();
          } else {
            e->SetValue(pendingText_.Value);
          }
          e->SetTrailingSpace(pendingText_.TrailingSpace);
          std::copy(std::begin(pendingText_.SeenForms), std::end(pendingText_.SeenForms), std::begin(e->SeenForms));
          e->BreakForms = pendingText_.BreakForms;
        } else if (e->ChildCount() == 1 && (e->IsSpaceRun(0) || e->children_.ItemAt(0)->Kind == xnWhiteSpace)) {
          e->Value = e->IsSpaceRun(0) ? e->SpaceRunText(0) : e->GetChild(0)->Value;
          e->children_.erase(0);
        } else if (e->ChildCount() == 1 && e->HasText) {
          TGsXmlTag* child = e->GetChild(0);
          e->SetLeadingSpace(child->LeadingSpace());
          e->SetValue(child->Value);
          e->SetTrailingSpace(child->TrailingSpace());
          std::copy(std::begin(child->SeenForms), std::end(child->SeenForms), std::begin(e->SeenForms));
          e->BreakForms = child->BreakForms;
          e->DeleteChild(0);
        } else if (e->ChildCount() == 0 && e->Value.empty() && hasPendingSpace_) {
          e->Value = SpaceText(pendingSpaceView_);
          DropPendingSpace();
        }
        if (e->ChildCount() >= kIndexedFrom && !siblingIndex_.empty()) EraseSiblingIndex(e);
        stack.pop_back();
      }
      if (!openNames_.empty()) openNames_.pop_back();
      if (parent && stack.size() == base) {
        DropPendingSpace();
        return;
      }
    } else {
      // A node handed to the event handler is the reader's handed tag,
      // renewed after its event; any other goes into the tree.
      const bool handed = file_.OnTag && !parent;
      // Owns the node until it is in the tree or its event is over.
      struct NodeHolder {
        TGsXmlReader& reader;
        TGsXmlTag* node = nullptr;
        bool kept = false;  // the handed tag
        ~NodeHolder() {
          if (!node) return;
          if (!kept) {
            delete node;
            return;
          }
          node->EndEvent();
          reader.handedInUse_ = false;
        }
      } holder{*this};
      if (handed && !handedInUse_) {
        if (!handedTag_) handedTag_ = new TGsXmlTag();
        handedInUse_ = true;
        holder.node = handedTag_;
        holder.kept = true;
      } else {
        holder.node = new TGsXmlTag();
      }
      TGsXmlTag* const node = holder.node;
      node->Name = ReadSharedName();
      if (strict_) {
        if (!KnownXmlName(node->Name)) {
          CheckElementName(node->Name.View(), start + 1);
          NoteXmlName(node->Name);
        }
        if (openNames_.empty()) {
          if (rootSeen_) Fail(start, Format(SXmlSecondRoot, {node->Name.View()}));
          rootSeen_ = true;
        }
      }
      node->Parent = current();
      node->SetInnerSpace(SkipSpace());
      ReadAttributes(*node, holder.kept);
      if (strict_) CheckTagEnd(node->Name.View(), start);
      if (pos_ < buf_.size() && buf_[pos_] == u'/') {
        node->Kind = xnEmptyElement;
        std::size_t gt = FindFrom(buf_, u'>', pos_);
        pos_ = gt == WideString::npos ? buf_.size() : gt + 1;
      } else {
        // The attributes mostly end at the '>' itself.
        std::size_t gt = pos_ < buf_.size() && buf_[pos_] == u'>' ? pos_ : FindFrom(buf_, u'>', pos_);
        pos_ = gt == WideString::npos ? buf_.size() : gt + 1;
        if (openNames_.size() >= static_cast<std::size_t>(xml_limits::kMaxElementDepth))
          throw Exception(SXmlNestingTooDeep, {xml_limits::kMaxElementDepth});
        openNames_.push_back({node->Name, strict_ ? LineAt(pos_) : 0});
      }
      if (handed) {
        DropPendingSpace();
        // The node is the handler's for the length of its event: whatever
        // the reader still holds of it (text waiting for its end tag) goes
        // before the node does, also when an error ends the read inside it.
        struct Release {
          TGsXmlReader& reader;
          TGsXmlTag* savedTag;
          bool savedRead;
          ~Release() {
            reader.pendingText_.Owner = nullptr;
            reader.currentTag_ = savedTag;
            reader.contentRead_ = savedRead;
          }
        } release{*this, currentTag_, contentRead_};
        currentTag_ = node;
        contentRead_ = node->Kind != xnElement;
        TGsXmlTagAction action = taSkip;
        file_.OnTag(file_, *node, action);
        RefreshGlobalCancel();
        if (action == taParse && !contentRead_) {
          contentRead_ = true;
          ReadNodes(node);
        }
        if (action == taStop) {
          FlushPendingText();
          file_.Cancelled = true;
          return;
        }
      } else {
        const bool element = node->Kind == xnElement;
        holder.node = nullptr;
        AddNode(std::unique_ptr<TGsXmlTag>(node), current());
        if (element) stack.push_back(node);
      }
    }
    DropPendingSpace();
  }
  FlushPendingText();
  if (!parent) {
    if (hasPendingSpace_ && keep && !Streaming()) AddNode(TakePendingSpace(), nullptr);
    DropPendingSpace();
  }
}

TGsXmlTag* TGsXmlReader::CurrentTag() {
  if (!currentTag_) throw Exception(SXmlNotInProcessMode);
  if (!contentRead_) {
    contentRead_ = true;
    ReadNodes(currentTag_);
  }
  return currentTag_;
}

WideString TGsXmlReader::RemainingText() {
  while (Feed()) {
  }
  WideString rest = buf_.substr(std::min(pos_, buf_.size()));
  pos_ = buf_.size();
  return rest;
}

// ---------------------------------------------------------------------------
// TGsXmlFile reading

TGsXmlFile::TGsXmlFile(WideString rootName) : RootName(std::move(rootName)) {}

TGsXmlFile::~TGsXmlFile() {
  if (output_) output_->Discard();
}

void TGsXmlFile::Clear() {
  Root = nullptr;
  nodes_.clear();
}

bool TGsXmlFile::LoadFromReader(std::unique_ptr<TGsXmlReader> reader, bool showProgress) {
  (void)showProgress;  // the progress object has no switch of its own to set
  Clear();
  if (!OnProgress) GlobalProgress()->Cancelled = false;
  reader_ = std::move(reader);
  Entities.ExpandedChars = 0;
  Entities.ResetKept();
  try {
    reader_->Run();
  } catch (const XMLException&) {
    reader_.reset();
    throw;
  } catch (const ECancelException&) {
    reader_.reset();
    throw;
  } catch (const Exception& e) {
    const int line = reader_->Line();
    reader_.reset();
    throw XMLException(line, e.Message());
  }
  bomFound_ = reader_->BomFound();
  if (reader_->LineBreakStyle() != 0) lineBreakStyle_ = reader_->LineBreakStyle();
  // The exact mode writes the file back as it came, mark or no mark.
  if (KeepWhiteSpace()) writeBom_ = bomFound_;
  const bool cancelled = Cancelled || (!OnProgress && GlobalProgress()->Cancelled);
  if (!HeaderOnly) reader_.reset();
  return !cancelled;
}

bool TGsXmlFile::LoadFromFile(const std::string& fileName, bool showProgress) {
  auto in = std::make_unique<std::ifstream>(fileName, std::ios::binary);
  if (!*in) throw Exception(SXmlCannotOpenFile, {fileName});
  fileName_ = fileName;
  Entities.BasePath = PathFolderOrCurrent(fileName);
  Entities.DocumentFolder = Entities.BasePath;
  std::error_code ec;
  const auto size = std::filesystem::file_size(fileName, ec);
  std::istream* raw = in.get();
  return LoadFromReader(std::make_unique<TGsXmlReader>(*this, std::move(in), raw, ec ? 0 : static_cast<std::int64_t>(size)),
                        showProgress);
}

bool TGsXmlFile::LoadFromStream(std::istream& stream, bool showProgress) {
  std::int64_t size = 0;
  const auto start = stream.tellg();
  if (start >= 0) {
    stream.seekg(0, std::ios::end);
    size = static_cast<std::int64_t>(stream.tellg() - start);
    stream.seekg(start);
  }
  return LoadFromReader(std::make_unique<TGsXmlReader>(*this, nullptr, &stream, size), showProgress);
}

bool TGsXmlFile::LoadFromString(std::string_view bytes, bool showProgress) {
  // A header-only read keeps its reader for the rest of the text, so it
  // keeps the bytes too.
  return LoadFromReader(std::make_unique<TGsXmlReader>(*this, bytes, HeaderOnly), showProgress);
}

int TGsXmlFile::ReadPercent() const { return reader_ ? reader_->Percent() : 0; }

WideString TGsXmlFile::ReadRemainingText() { return reader_ ? reader_->RemainingText() : WideString(); }

TGsXmlTag* TGsXmlFile::CurrentTag() {
  if (!reader_) throw Exception(SXmlNotInProcessMode);
  return reader_->CurrentTag();
}

WideString TGsXmlFile::ReadString(std::u16string_view name, const WideString& def) {
  return CurrentTag()->ReadString(name, def);
}

std::int64_t TGsXmlFile::ReadInteger(std::u16string_view name, std::int64_t def) {
  return CurrentTag()->ReadInteger(name, def);
}

TGsDateTime TGsXmlFile::ReadDateTime(std::u16string_view name, TGsDateTime def) {
  return CurrentTag()->ReadDateTime(name, def);
}

bool TGsXmlFile::IsXmlFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  char head[4096];
  in.read(head, sizeof head);
  std::string bytes(head, static_cast<std::size_t>(in.gcount()));
  WideString text;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    text = DecodeBytes(std::string_view(bytes).substr(3), tffUtf8, 0);
  } else if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) {
    const bool le = bytes[0] == '\xFF';
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(bytes[i + (le ? 0 : 1)]);
      const auto hi = static_cast<unsigned char>(bytes[i + (le ? 1 : 0)]);
      text.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
  } else {
    text = DecodeBytes(bytes, tffAnsi, 0);
  }
  return !text.empty() && text[0] == u'<';
}

}  // namespace gs
