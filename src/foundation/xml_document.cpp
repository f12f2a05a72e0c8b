/*
 * Holds the working parts of an XML tree: items with a name, a value and the white space around
 * them, the attributes and tags built on them, and the typed reads and writes of their values. A
 * tag owns its children and its attribute list, and each of these points back to it through
 * Parent, which the insert methods set. To save memory, much is made late: common white space is a
 * one-byte code, rare runs live in a shared table, attributes may stay parked, and a compact
 * white-space child becomes a node when one is asked for.
 */
#include "foundation/xml_document.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "foundation/base64.h"
#include "foundation/string_utils.h"
#include "foundation/xml_helpers.h"
#include "foundation/xml_strings.h"
#include "platform/format.h"

namespace gs {

using namespace xml_detail;

// Works together with the skipDefault argument of the attribute writers: a default value is left
// out when both are true. SetLanguage asks this switch alone. It is one global for all documents.
bool OmitDefaultAttributes = true;

namespace xml_detail {

// Takes an optional sign and at least one digit, nothing else, not even blanks. On failure value
// is left untouched, so callers set it beforehand.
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
    // When v * 10 wraps around in 64 bits, dividing by 10 no longer gives v back, which is how too
    // long a number is noticed.
    if (next / 10 != v) return false;
    v = next;
  }
  // The negative range reaches one further than the positive one: -9223372036854775808 is
  // accepted, the same digits without the sign are not.
  if (v > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return false;
  value = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
  return true;
}

}  // namespace xml_detail

// Relies on the order of the enumeration, from cfPlain up to cfNamed. An empty set also gives
// cfPlain, so AppendFormatText tests for emptiness first.
TGsXmlCharForm HighestForm(TGsXmlCharForms forms) {
  for (int f = cfNamed; f >= cfPlain; --f)
    if (forms.Has(static_cast<TGsXmlCharForm>(f))) return static_cast<TGsXmlCharForm>(f);
  return cfPlain;
}

// ---------------------------------------------------------------------------
// Space texts

namespace {

// The runs that stand after names and around '=' in nearly every document,
// by their one-byte code; code 0 is no space. The codes of no space and of
// one space are their lengths (TGsXmlItem::SetSpace sets those inline).
const WideString kCommonSpaces[] = {u"", u" ", u"\n", u"\t", u"\r\n", u"  ", u"\r", u"    "};
constexpr std::uint8_t kNoCommonSpace = 0xFF;

// The numbers returned are positions in kCommonSpaces and must change together with it. A line
// feed gives 2 and CR LF gives 4, while three blanks give kNoCommonSpace. Looking at the length
// first settles most texts without a comparison.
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

// ---------------------------------------------------------------------------
// Items

namespace {

// The white-space runs of items that are not among the common ones. Few
// documents have any, so they are kept here instead of in every item.
struct TRareSpaces {
  // Guards Items, which the items of all trees share, even trees that different threads work on.
  std::mutex Mutex;
  // The key is the item's address, so an item must take its entry out before it goes away. The
  // value is an array with one text for each of the kSpaceSlots slots.
  std::unordered_map<const TGsXmlItem*, std::unique_ptr<WideString[]>> Items;
};

// Never destroyed: items may outlive static destruction.
TRareSpaces& RareSpaces() {
  static auto* const table = new TRareSpaces;
  return *table;
}

}  // namespace

TGsXmlItem::~TGsXmlItem() {
  // An entry left behind would be found by a later item that happens to be made at the same
  // address.
  if (HasOwnSpace()) DropOwnSpaces();
}

void TGsXmlItem::RenewItem() noexcept {
  // Comes before the codes are zeroed, because they hold the mark that tells of runs in the table.
  if (HasOwnSpace()) DropOwnSpaces();
  std::memset(spaces_, 0, sizeof spaces_);
  Parent = nullptr;
  Name.clear();
  Value.clear();
}

void TGsXmlItem::DropOwnSpaces() noexcept {
  TRareSpaces& table = RareSpaces();
  std::lock_guard<std::mutex> lock(table.Mutex);
  table.Items.erase(this);
}

// The lock covers just the lookup. The reference stays good after it, since the runs are in an
// array of their own that does not move when the table grows; it ends when this item changes the
// slot or drops its runs.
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
    // The mark is set once the run is in the table, so Space does not meet a marked slot without
    // an entry.
    spaces_[slot] = code;
    return;
  }
  const bool wasOwn = spaces_[slot] == kOwnSpace;
  spaces_[slot] = code;
  if (wasOwn) {
    // With no marked slot left the whole entry goes; otherwise just this slot's text is emptied.
    // DropOwnSpaces locks the mutex itself, so it must be called without the lock, as a std::mutex
    // cannot be taken twice by one thread.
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

// Compares the texts rather than the codes, as all rare runs share one code.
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

// Takes over Parent as well, so whoever makes a free-standing copy has to reset it, as CloneTag
// does. Of the spaces just the leading and trailing ones are copied here; the derived classes add
// those of their own slots.
void TGsXmlItem::Assign(const TGsObject& source) {
  const auto& s = GsCast<TGsXmlItem>(source);
  Name = s.Name;
  Value = s.Value;
  Parent = s.Parent;
  SetLeadingSpace(s.LeadingSpace());
  SetTrailingSpace(s.TrailingSpace());
}

void TGsXmlItem::SetValue(const WideString& text) {
  // An equal text returns early, so Changed is reached only when the value really differs.
  if (Value == text) return;
  Value = text;
  Changed();
}

namespace {
// What a character of hex data stands for: its digit, a space between
// digits (kHexSpace, skipped) or, for anything else, a zero digit.
constexpr std::uint8_t kHexSpace = 0xFF;
struct THexDigits {
  std::uint8_t Ascii[128] = {};
  // Filled at compile time. For example 'a' gives 10, a tab gives kHexSpace and 'g' gives 0.
  constexpr THexDigits() {
    for (char16_t c = 0; c < 128; ++c) {
      const int v = c >= u'0' && c <= u'9'   ? c - u'0'
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                             : -1;  // as HexValue
      const bool space = c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';  // as IsWideSpace
      Ascii[c] = space ? kHexSpace : static_cast<std::uint8_t>(v < 0 ? 0 : v);
    }
  }
};
constexpr THexDigits kHexDigits;
}  // namespace

std::vector<std::uint8_t> TGsXmlItem::GetHexData() const {
  // Pictures and binary resources are hex texts of many kilobytes: they are
  // read in place (an item's text is its Value) and a table tells each
  // character.
  const std::u16string_view text = Value.View();
  // Two characters make a byte, so half the length is the most that can come out; the vector is
  // cut to the real count at the end.
  std::vector<std::uint8_t> out(text.size() / 2);
  std::uint8_t* const first = out.data();
  std::uint8_t* next = first;
  // Holds the first digit of a pair, or -1 while none is waiting. White space may stand between
  // the two: "4 1f" gives the byte 0x41, and the single f at the end is dropped.
  int high = -1;
  for (const char16_t c : text) {
    std::uint8_t v;
    if (c < 128) {
      v = kHexDigits.Ascii[c];
      if (v == kHexSpace) continue;
    } else if (IsWideSpace(c)) {
      continue;
    } else {
      v = 0;
    }
    if (high < 0) {
      high = v;
    } else {
      *next++ = static_cast<std::uint8_t>(high * 16 + v);
      high = -1;
    }
  }
  out.resize(static_cast<std::size_t>(next - first));
  return out;
}

std::vector<std::uint8_t> TGsXmlItem::GetBase64Data() const {
  WideString text = GetText();
  return Base64Decode(std::u16string_view(WideRemoveSpaces(text)));
}

// Writes two upper-case digits a byte, high half first, without separators: 0x1F becomes "1F".
// GetHexData reads this form back.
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
  // Base64 consists of ASCII characters, so widening them one by one is a correct conversion.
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
// The WideString is spelled out on purpose: a bare literal is a pointer, which converts to bool
// more readily than to a class, and the constructor would pick itself again.
TGsXmlAttribute::TGsXmlAttribute(WideString name, bool value)
    : TGsXmlAttribute(std::move(name), WideString(value ? u"1" : u"0")) {}
TGsXmlAttribute::TGsXmlAttribute(WideString name, double value)
    : TGsXmlAttribute(std::move(name), FloatToStr(value)) {}

std::unique_ptr<TGsXmlAttribute> TGsXmlAttribute::FromDateTime(WideString name, TGsDateTime value) {
  return std::make_unique<TGsXmlAttribute>(std::move(name), FormatTimeStamp(value, false));
}

// Any item can be the source, but one that is no attribute gives just the parts the base class
// knows.
void TGsXmlAttribute::Assign(const TGsObject& source) {
  TGsXmlItem::Assign(source);
  if (const auto* a = dynamic_cast<const TGsXmlAttribute*>(&source)) {
    CopySpaces(*a);
    std::copy(std::begin(a->SeenForms), std::end(a->SeenForms), std::begin(SeenForms));
    Quote = a->Quote;
    BreakForms = a->BreakForms;
  }
}

// Stricter than the XML meaning: a="1" and a='1' are different here, and so are attributes with
// other white space around the equals sign.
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

// Builds the attributes that were put off until somebody asked. It is const because reading
// methods such as Find and GetItem trigger it. The parked pointer is fetched first and the parked
// state ended before Make runs, as the methods that fill the list begin by asking for parked
// attributes themselves.
void TGsXmlAttributes::MakeParked() const {
  TGsXmlParkedAttributes* parked = Parked();
  items_.SetWord(0);
  parked_ = false;
  parked->Make(*parked, const_cast<TGsXmlAttributes&>(*this));
}

TGsXmlAttribute* TGsXmlAttributes::GetItem(int index) const {
  Make();
  if (index < 0 || index >= Count()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
  return items_[static_cast<std::size_t>(index)].get();
}

TGsXmlAttribute* TGsXmlAttributes::Find(std::u16string_view name) const {
  Make();
  // An object's fields ask for many names a tag mostly lacks: the length
  // and the first character turn most of them away before a comparison.
  const std::size_t n = name.size();
  for (const auto& a : items_) {
    const std::u16string_view have = a->Name.View();
    if (have.size() != n) continue;
    // An empty name is settled by its length alone, so no first character is read from it. Names
    // are compared exactly, with their prefix and their case.
    if (n == 0 || (have[0] == name[0] && std::memcmp(have.data(), name.data(), n * sizeof(char16_t)) == 0))
      return a.get();
  }
  return nullptr;
}

TGsXmlTag* TGsXmlAttributes::Owner() const {
  // A collection that stands alone, as the writers build them, has no tag before it in memory, and
  // the subtraction below would give a meaningless address.
  if (!inTag_) return nullptr;
  // The collection is a member of a tag (and only ever one): the tag is at
  // the member's offset before it.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
  constexpr std::size_t offset = offsetof(TGsXmlTag, Attributes);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return reinterpret_cast<TGsXmlTag*>(reinterpret_cast<std::uintptr_t>(this) - offset);
}

// An index outside the list, -1 included, appends. A name already present is not looked for here;
// Put does that.
void TGsXmlAttributes::InsertAt(std::unique_ptr<TGsXmlAttribute> attribute, int index) {
  Make();
  attribute->Parent = Owner();
  if (index < 0 || index >= Count())
    items_.push_back(std::move(attribute));
  else
    items_.insert(static_cast<std::size_t>(index), std::move(attribute));
}

void TGsXmlAttributes::AddAll(std::unique_ptr<TGsXmlAttribute>* attributes, std::size_t count) {
  Make();
  TGsXmlTag* const owner = Owner();
  // Set while the pointers are still in the caller's array, before append takes them.
  for (std::size_t i = 0; i < count; ++i) attributes[i]->Parent = owner;
  items_.append(attributes, count);
}

void TGsXmlAttributes::Delete(int index) {
  // Called for its range check, which throws before anything is erased, and because it makes
  // parked attributes first.
  GetItem(index);
  items_.erase(static_cast<std::size_t>(index));
}

void TGsXmlAttributes::Assign(const TGsXmlAttributes& source) {
  source.Make();
  Clear();
  items_.reserve(source.items_.size());
  for (const auto& a : source.items_) {
    auto copy = a->CloneAttribute();
    // The clone still points to the tag of the original and has to be turned to the owner of this
    // list.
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
  // A new xml:lang goes in front of the other attributes.
  InsertFirst(std::make_unique<TGsXmlAttribute>(u"xml:lang", language));
}

WideString TGsXmlAttributes::FormatText(std::u16string_view prefix, bool keepWhiteSpace,
                                        TGsXmlEntities& entities) const {
  WideString result;
  AppendFormatText(result, prefix, keepWhiteSpace, entities);
  return result;
}

// Appends the attributes as they stand in a start tag. With keepWhiteSpace the recorded runs
// around names, equals signs and values are put back; without it the result has one blank between
// attributes and none elsewhere.
void TGsXmlAttributes::AppendFormatText(WideString& result, std::u16string_view prefix, bool keepWhiteSpace,
                                        TGsXmlEntities& entities) const {
  Make();
  result += prefix;
  // A caller without a prefix still needs the blank that parts the first attribute from the tag
  // name.
  if (prefix.empty() && !items_.empty()) result.push_back(u' ');
  // The entities object is the caller's and its forms are overwritten for each attribute, so they
  // are saved here and put back at the end.
  TGsXmlOutputForms saved;
  std::copy(std::begin(entities.OutputForms), std::end(entities.OutputForms), std::begin(saved));
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const TGsXmlAttribute& a = *items_[i];
    // An entity written in several ways in the document gets the highest form seen; one that was
    // not seen gets its named form.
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
    // Two attributes must not run together, so a blank is added where no recorded space parts
    // them. After the last one nothing is added.
    if ((!keepWhiteSpace || a.SpaceAfter().empty()) && i + 1 < items_.size()) result.push_back(u' ');
  }
  std::copy(std::begin(saved), std::end(saved), std::begin(entities.OutputForms));
}

// Looks up several names in one pass over the attributes, where separate calls of Find would make
// one pass for each name. The array found needs room for as many pointers as there are names.
void TGsXmlAttributes::FindEach(std::initializer_list<std::u16string_view> names, const TGsXmlAttribute** found) const {
  Make();
  const std::size_t count = names.size();
  for (std::size_t i = 0; i < count; ++i) found[i] = nullptr;
  const std::u16string_view* const wanted = names.begin();
  for (const auto& a : items_) {
    const std::u16string_view have = a->Name.View();
    const std::size_t n = have.size();
    // The length and the first character turn most names away.
    for (std::size_t i = 0; i < count; ++i) {
      const std::u16string_view name = wanted[i];
      if (name.size() != n ||
          (n != 0 && (name[0] != have[0] || std::memcmp(name.data(), have.data(), n * sizeof(char16_t)) != 0)))
        continue;
      // The first attribute of a name is the one Find gives.
      if (!found[i]) found[i] = a.get();
      // An attribute fills one place at most: if names held the same name twice, the second place
      // would stay null.
      break;
    }
  }
}

WideString TGsXmlAttributes::StringOf(const TGsXmlAttribute* a, const WideString& def) {
  return a ? a->Value.Str() : def;
}

// The default stands for a missing attribute alone. One that is present but no valid number gives
// 0, so "12a" reads as 0 whatever def is.
std::int64_t TGsXmlAttributes::Int64Of(const TGsXmlAttribute* a, std::int64_t def) {
  if (!a) return def;
  std::int64_t v = 0;
  return ParseDecimal(a->Value, v) ? v : 0;
}

// Just "0" and "1" count; any other text, "true" included, gives the default.
bool TGsXmlAttributes::BooleanOf(const TGsXmlAttribute* a, bool def) {
  if (!a) return def;
  if (a->Value == u"0") return false;
  if (a->Value == u"1") return true;
  return def;
}

WideString TGsXmlAttributes::ReadString(std::u16string_view name, const WideString& def) const {
  return StringOf(Find(name), def);
}

WideChar TGsXmlAttributes::ReadWideChar(std::u16string_view name, WideChar def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  // An attribute that is present but empty gives character 0, not the default.
  return a->Value.empty() ? WideChar(0) : a->Value[0];
}

AnsiChar TGsXmlAttributes::ReadChar(std::u16string_view name, AnsiChar def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  return a->Value.empty() ? AnsiChar(0) : static_cast<AnsiChar>(a->Value[0] & 0xFF);
}

std::int64_t TGsXmlAttributes::ReadInt64(std::u16string_view name, std::int64_t def) const {
  return Int64Of(Find(name), def);
}

int TGsXmlAttributes::ReadEnum(std::u16string_view name, int def, const TGsTypeInfo* type) const {
  return EnumOf(Find(name), def, type);
}

// Takes either the ordinal in digits or an identifier of the type, in any ASCII case. With three
// identifiers "2" gives 2, "3" gives the default and an empty value gives 0. A type that is no
// enumeration throws even when the attribute is missing.
int TGsXmlAttributes::EnumOf(const TGsXmlAttribute* a, int def, const TGsTypeInfo* type) {
  if (type && type->TypeKind != TGsTypeInfo::kEnumeration)
    throw Exception(SXmlNotAnEnumeration, {type->Name});
  if (!a) return def;
  const WideString& v = a->Value;
  const int count = type ? static_cast<int>(type->Identifiers.size()) : 0;
  // A sign is no digit here, so "-1" is looked up as an identifier.
  bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  std::int64_t n = 0;
  if (digits) {
    if (!ParseDecimal(v, n)) return def;
  } else if (v.empty()) {
    n = 0;  // the type's first value
  } else {
    // Without a type there are no names to search, and just digits can be read.
    if (!type) return def;
    WideString lower = AsciiLowerCase(v);
    n = -1;
    for (int i = 0; i < count; ++i)
      if (AsciiLowerCase(type->Identifiers[static_cast<std::size_t>(i)]) == lower) {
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
  // Unlike the integer and boolean reads, a malformed number is reported by an exception that
  // carries the text.
  if (!TryStrToFloat(a->Value, v)) throw EConvertError(SXmlInvalidFloat, {a->Value.Str()});
  return v;
}

bool TGsXmlAttributes::ReadBoolean(std::u16string_view name, bool def) const { return BooleanOf(Find(name), def); }

TGsDateTime TGsXmlAttributes::ReadDateTime(std::u16string_view name, TGsDateTime def) const {
  const TGsXmlAttribute* a = Find(name);
  if (!a) return def;
  // An exception from parsing goes on to the caller; the method of the same name in the tag class
  // catches EConvertError instead.
  return ParseTimeStamp(a->Value);
}

// All the typed Write methods end here with their text ready and skip telling whether it is the
// default. A skipped value returns before the lookup, so an attribute already there keeps what it
// has. Otherwise an attribute of that name is changed in place, and index matters just for a new
// one.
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
// Writes the identifier where the type has one for the value and the number otherwise: 3 without a
// type becomes "3", which EnumOf reads back as digits.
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

// The Add methods neither look for the name nor leave out defaults, which makes them quicker than
// the Write ones. The caller must keep names unique, since XML forbids the same attribute twice in
// a tag.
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

#if defined(__GNUC__) && defined(__LP64__)
static_assert(sizeof(TGsXmlTag) <= 72, "a node is nine words: a tree holds millions");
#endif

TGsXmlTag::TGsXmlTag(WideString name, TGsXmlNodeKind kind) : TGsXmlTag() {
  Name = std::move(name);
  Kind = kind;
}

namespace {
// How deep the destructors of a subtree run inside one another.
thread_local int tFreeDepth = 0;
// Limits the stack that nested destructors can use, however deep the tree is.
constexpr int kMaxFreeDepth = 32;
}  // namespace

TGsXmlTag::~TGsXmlTag() { FreeChildren(); }

// Brings the tag back to the state of a new, empty element without giving up the object itself. A
// field added to the class must be reset here too.
void TGsXmlTag::EndEvent() noexcept {
  // Every field of a tag is set here but the attribute list: a tag of
  // another size has a field this does not know.
  static_assert(sizeof(TGsXmlTag) == 9 * sizeof(void*), "each field of a tag is renewed");
  FreeChildren();
  RenewItem();
  Stored = true;
  HasText = false;
  Kind = xnElement;
  BreakForms = TGsXmlCharForms();
  Index = 0;
  Occurrence = 0;
  for (TGsXmlCharForms& forms : SeenForms) forms = TGsXmlCharForms();
  Attributes.Unpark();  // attributes nobody asked for are never made
  Attributes.mode_ = 1;
}

void TGsXmlTag::FreeChildren() noexcept {
  if (children_.empty()) return;
  // The few levels of an ordinary subtree are freed by the children's own
  // destructors; below them a deep subtree is freed from a work list
  // without recursing once per level.
  if (tFreeDepth < kMaxFreeDepth) {
    // Clearing the list runs the children's destructors, which come back into this method one
    // level deeper; the counter is kept for each thread, so trees freed in parallel do not disturb
    // one another.
    ++tFreeDepth;
    children_.clear();
    --tFreeDepth;
    return;
  }
  std::vector<std::unique_ptr<TGsXmlTag>> pending;
  // Moves the real nodes to the work list. A marked entry is a compact white-space run with no
  // node to free, and it goes with the clear.
  auto takeChildren = [&pending](TGsXmlNodeList<TGsXmlTag>& children) {
    for (std::size_t i = 0; i < children.size(); ++i)
      if (!children.MarkedAt(i)) pending.push_back(std::move(children[i]));
    children.clear();
  };
  takeChildren(children_);
  while (!pending.empty()) {
    std::unique_ptr<TGsXmlTag> node = std::move(pending.back());
    pending.pop_back();
    // The node's children are taken before it is destroyed at the end of this round, so its own
    // destructor finds an empty list and does not go deeper.
    takeChildren(node->children_);
  }
}

// SetValue calls this after a change. An element written as empty has no room for text, so it
// becomes an ordinary one as soon as it gets a value, and the space recorded inside its tag is
// dropped.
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
  // The children are added after any that are already here, so a full copy needs a fresh tag, as
  // CloneTag gives. AddChild sets their Parent to this tag and numbers their occurrences anew.
  for (std::size_t i = 0; i < s->children_.size(); ++i) {
    if (const TGsXmlTag* c = s->children_.ItemAt(i))
      AddChild(c->CloneTag());
    else
      AppendSpaceRun(s->children_.WordAt(i));  // the text is shared or held in the word
  }
}

std::unique_ptr<TGsXmlTag> TGsXmlTag::CloneTag() const {
  auto copy = std::make_unique<TGsXmlTag>();
  copy->Assign(*this);
  // The copy stands alone until it is inserted somewhere: it must not point
  // into the tree of the original, which may be gone when it is written.
  copy->Parent = nullptr;
  return copy;
}

TGsXmlTag* TGsXmlTag::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
  return ChildAt(static_cast<std::size_t>(index));
}

// Answers without making a node: ItemAt gives null for a compact run, and such a run is white
// space. Loops that just look at kinds should prefer this to GetChild.
TGsXmlNodeKind TGsXmlTag::ChildKind(int index) const {
  if (index < 0 || index >= ChildCount()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
  const TGsXmlTag* item = children_.ItemAt(static_cast<std::size_t>(index));
  return item ? item->Kind : xnWhiteSpace;
}

TGsXmlTag* TGsXmlTag::MakeSpaceNode(std::size_t index) const {
  static_assert(TGsXmlText::kCompactBit == TGsXmlNodeList<TGsXmlTag>::kMarkBit, "one mark for compact runs");
  // Read again, at once: another reader may have put the run's node in
  // place since the caller saw the marked word, and that node is the one.
  const std::uintptr_t word = children_.LoadWord(index);
  // No mark means that the word is already a pointer to a node.
  if (!(word & TGsXmlText::kCompactBit)) return reinterpret_cast<TGsXmlTag*>(word);
  auto node = std::make_unique<TGsXmlTag>(WideString(), xnWhiteSpace);
  node->Value = TGsXmlText::FromCompactWord(word);
  node->Parent = const_cast<TGsXmlTag*>(this);
  // Another reader of the same tree may have made it first.
  TGsXmlTag* kept = children_.ReplaceWord(index, word, node.get());
  // If this node went into the list, the list owns it now and it is released here. If another
  // thread was first, its node is returned and this one is deleted on leaving.
  if (kept == node.get()) node.release();
  return kept;
}

TGsXmlTag* TGsXmlTag::AddTag(const WideString& name) {
  return InsertChild(std::make_unique<TGsXmlTag>(name, xnElement), -1);
}

TGsXmlTag* TGsXmlTag::AddChild(std::unique_ptr<TGsXmlTag> node, bool dropEmpty) {
  // The node is destroyed in this case and the result is null, so a caller that passes dropEmpty
  // must test it before use.
  if (dropEmpty && node->ChildCount() == 0 && node->Attributes.Count() == 0) return nullptr;
  return InsertChild(std::move(node), -1);
}

// Takes ownership, sets Parent and gives the node its Occurrence, the number FindTag uses to tell
// children of one name apart. An index outside the list appends.
TGsXmlTag* TGsXmlTag::InsertChild(std::unique_ptr<TGsXmlTag> node, int index) {
  node->Parent = this;
  node->Occurrence = 0;
  const TGsXmlNodeKind kind = node->Kind;
  if (kind == xnElement || kind == xnEmptyElement || kind == xnText) {
    const bool isElement = kind != xnText;
    // Searching from the end finds the latest child of that name, which carries the highest number
    // when children are appended: after a, b, a with the numbers 0, 0, 1 a further a gets 2.
    for (std::size_t i = children_.size(); i-- > 0;) {
      const TGsXmlTag* item = children_.ItemAt(i);
      if (!item) continue;  // a white-space run
      const TGsXmlTag& c = *item;
      // An element and an empty element of one name are counted together, as they differ in
      // notation alone; text nodes are counted apart from them.
      const bool sameFamily = c.Kind == kind || (isElement && (c.Kind == xnElement || c.Kind == xnEmptyElement));
      if (sameFamily && c.Name == node->Name) {
        node->Occurrence = c.Occurrence + 1;
        break;
      }
    }
  }
  // The plain pointer is taken before the move leaves node empty.
  TGsXmlTag* raw = node.get();
  if (index < 0 || index >= ChildCount())
    children_.push_back(std::move(node));
  else
    children_.insert(static_cast<std::size_t>(index), std::move(node));
  return raw;
}

// The last white space of a tag is usually the line break and indent of its end tag; the new child
// goes before it so that the end tag keeps its place.
TGsXmlTag* TGsXmlTag::AddChildBeforeTrailingSpace(std::unique_ptr<TGsXmlTag> node) {
  if (!children_.empty() && ChildKind(ChildCount() - 1) == xnWhiteSpace)
    return InsertChild(std::move(node), ChildCount() - 1);
  return InsertChild(std::move(node), -1);
}

void TGsXmlTag::DeleteChild(int index) { ExtractChild(index).reset(); }

std::unique_ptr<TGsXmlTag> TGsXmlTag::ExtractChild(int index) {
  // Checks the range and also turns a compact white-space run into a real node, so that there is
  // one to hand out.
  GetChild(index);
  return children_.take(static_cast<std::size_t>(index));
}

void TGsXmlTag::AddAttribute(std::unique_ptr<TGsXmlAttribute> attribute, bool first) {
  attribute->Parent = this;
  Attributes.InsertAt(std::move(attribute), first ? 0 : -1);
}

// Searches the direct children only. An empty name means this tag itself, -1 accepts any
// occurrence, and a language must equal the child's xml:lang exactly. The result is null when
// nothing fits.
TGsXmlTag* TGsXmlTag::FindTag(std::u16string_view name, int occurrence, std::u16string_view language) {
  if (name.empty()) return this;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    TGsXmlTag* c = children_.ItemAt(i);
    if (!c || c->Name != name) continue;  // a white-space run has no name
    if (occurrence != -1 && c->Occurrence != occurrence) continue;
    if (!language.empty()) {
      const TGsXmlAttribute* lang = c->Attributes.Find(u"xml:lang");
      if (!lang || lang->Value != language) continue;
    }
    return c;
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
  // Here a malformed number gives the default, while Int64Of gives 0 for an attribute.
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
  // A default of 0 stands for the present moment.
  if (def == 0) def = CurrentDateTime(false);
  TGsXmlTag* t = FindTag(name, -1);
  // Cuts the default down to whole seconds, a day having 86400 of them. The small addition keeps a
  // time that rounding left just below a full second from falling to the second before: 0.5
  // becomes 43200 seconds and stays 0.5.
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

// Looks for the first child of that name and changes it in place, or appends a new one. A skipped
// default returns first and leaves an existing child as it is.
void TGsXmlTag::WriteString(const WideString& name, const WideString& value, bool skipDefault,
                            const WideString& def) {
  if (skipDefault && value == def) return;
  if (TGsXmlTag* t = FindTag(name, -1)) {
    t->SetValue(value);
    return;
  }
  TGsXmlTag* t = AddTag(name);
  // A new tag is an ordinary element already, so the value can be set without going through
  // SetValue and Changed.
  t->Value = value;
}

// Gives each node of the subtree its Index and returns the next free number: a tag with two
// leaves, numbered from 0, gets 0 and 1 for the leaves and 2 for itself, and 3 is returned.
int TGsXmlTag::NumberNodes(int start) {
  // Post-order without recursion: children first, then the parent.
  std::vector<std::pair<TGsXmlTag*, std::size_t>> stack{{this, 0}};
  int n = start;
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next < node->children_.size()) {
      // The position is moved on before the push below, since a growing stack moves its entries
      // and leaves the references node and next invalid.
      TGsXmlTag* child = node->ChildAt(next++);
      stack.emplace_back(child, 0);
    } else {
      node->Index = n++;
      stack.pop_back();
    }
  }
  return n;
}

}  // namespace gs
