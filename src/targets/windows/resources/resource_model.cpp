/*
 * Maps resource kinds to their type numbers, names and captions, converts resource pointers to and
 * from pairs of number and ANSI name, and gives node code a stream over one resource. The kind
 * functions all draw on one table. The stream's constructor looks the resource up in the module,
 * opens an input on its bytes and starts an empty output. Reads move the one input position
 * onward, while the Peek functions save it and put it back.
 */
#include "targets/windows/resources/resource_model.h"

#include <cstdio>

#include <array>

#include "foundation/code_pages.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"
#include "targets/windows/resources/windows_strings.h"

namespace gs {

namespace {

// The constant is null for rkCustom and rkUnknown, the two kinds without a type number; code that
// prints it has to rule them out first.
struct KindRow {
  TWinResourceKind kind;
  std::uint16_t type;  // 0: none
  const ResourceString* caption;
  const char16_t* constant;
  const char* name;
};

// Rows are found by their kind or type, so their order is free. The array size must equal the
// number of rows: a spare element would be zero-filled, and its null name would break the
// comparison in TryResourceKindFromName.
const std::array<KindRow, 23> kKinds = {{
    {rkCustom, 0, &SResKindCustom, nullptr, "rkCustom"},
    {rkAccelerator, 9, &SResKindAccelerator, u"RT_ACCELERATOR", "rkAccelerator"},
    {rkAniCursor, 21, &SResKindAniCursor, u"RT_ANICURSOR", "rkAniCursor"},
    {rkAniIcon, 22, &SResKindAniIcon, u"RT_ANIICON", "rkAniIcon"},
    {rkBitmap, 2, &SResKindBitmap, u"RT_BITMAP", "rkBitmap"},
    {rkCursor, 1, &SResKindCursor, u"RT_CURSOR", "rkCursor"},
    {rkDialog, 5, &SResKindDialog, u"RT_DIALOG", "rkDialog"},
    {rkDlgInclude, 17, &SResKindDlgInclude, u"RT_DLGINCLUDE", "rkDlgInclude"},
    {rkFont, 8, &SResKindFont, u"RT_FONT", "rkFont"},
    {rkFontDir, 7, &SResKindFontDir, u"RT_FONTDIR", "rkFontDir"},
    {rkGroupCursor, 12, &SResKindGroupCursor, u"RT_GROUP_CURSOR", "rkGroupCursor"},
    {rkGroupIcon, 14, &SResKindGroupIcon, u"RT_GROUP_ICON", "rkGroupIcon"},
    {rkHtml, 23, &SResKindHtml, u"RT_HTML", "rkHtml"},
    {rkIcon, 3, &SResKindIcon, u"RT_ICON", "rkIcon"},
    {rkManifest, 24, &SResKindManifest, u"RT_MANIFEST", "rkManifest"},
    {rkMenu, 4, &SResKindMenu, u"RT_MENU", "rkMenu"},
    {rkMessageTable, 11, &SResKindMessageTable, u"RT_MESSAGETABLE", "rkMessageTable"},
    {rkPlugPlay, 19, &SResKindPlugPlay, u"RT_PLUGPLAY", "rkPlugPlay"},
    {rkRcData, 10, &SResKindRcData, u"RT_RCDATA", "rkRcData"},
    {rkString, 6, &SResKindString, u"RT_STRING", "rkString"},
    {rkVersion, 16, &SResKindVersion, u"RT_VERSION", "rkVersion"},
    {rkVxd, 20, &SResKindVxd, u"RT_VXD", "rkVxd"},
    {rkUnknown, 0, &SResKindUnknown, nullptr, "rkUnknown"},
}};

// Returns null for a kind without a row; the callers fall back to the custom kind or to type 0.
const KindRow* RowOf(TWinResourceKind kind) {
  for (const auto& r : kKinds) {
    if (r.kind == kind) return &r;
  }
  return nullptr;
}

}  // namespace

const char* ResourceKindName(TWinResourceKind kind) {
  const KindRow* r = RowOf(kind);
  return r ? r->name : "rkCustom";
}

const TGsTypeInfo& ResourceKindType() {
  static const TGsTypeInfo type = [] {
    TGsTypeInfo t{u"TWinResourceKind", TGsTypeInfo::kEnumeration, {}};
    // Lists the names in order of enumeration value, so rkCustom must stay the first kind and
    // rkUnknown the last. A kind between them without a row would appear as a second "rkCustom".
    for (int k = rkCustom; k <= rkUnknown; ++k)
      t.Identifiers.push_back(Utf8ToWide(ResourceKindName(static_cast<TWinResourceKind>(k))));
    return t;
  }();
  return type;
}

// The match is exact, including case. On failure the caller's kind is left untouched.
bool TryResourceKindFromName(std::string_view name, TWinResourceKind& kind) {
  for (const auto& r : kKinds) {
    if (name == r.name) {
      kind = r.kind;
      return true;
    }
  }
  return false;
}

// Gives either a number with an empty name or 0 with a name. The name passes through the system's
// ANSI code page, so characters outside that page may not survive the way back through
// MakeResourcePointer.
std::pair<std::uint16_t, AnsiString> SplitResourcePointer(const TWinResourcePointer& p) {
  if (p.IsName()) return {0, WideToAnsiCP(p.Name(), static_cast<std::uint32_t>(SystemAnsiCodePage()))};
  return {p.Id(), {}};
}

TWinResourcePointer MakeResourcePointer(std::uint16_t id, const AnsiString& name) {
  // A name wins over a number: 5 with "ABC" becomes the name ABC, and 5 with an empty name becomes
  // number 5.
  if (!name.empty()) {
    return TWinResourcePointer::FromName(AnsiToWideCP(name, static_cast<std::uint32_t>(SystemAnsiCodePage())));
  }
  return TWinResourcePointer(id);
}

TWinResourcePointer MakeWideResourcePointer(std::uint16_t id, const WideString& name) {
  if (!name.empty()) return TWinResourcePointer::FromName(name);
  return TWinResourcePointer(id);
}

TWinResourceKind ResourceKindOfType(const TWinResourcePointer& type) {
  if (type.IsName()) return rkCustom;
  for (const auto& r : kKinds) {
    // Rows with type 0 are passed over, or number 0 would be taken for rkCustom. So 14 gives
    // rkGroupIcon, while 0 and 13 give rkUnknown.
    if (r.type != 0 && r.type == type.Id()) return r.kind;
  }
  return rkUnknown;
}

std::uint16_t ResourceTypeOfKind(TWinResourceKind kind) {
  const KindRow* r = RowOf(kind);
  // 0 stands for having no fixed type, so rkCustom and rkUnknown cannot be turned back into a type
  // from this result.
  return r ? r->type : 0;
}

WideString ResourceKindCaption(TWinResourceKind kind) {
  const KindRow* r = RowOf(kind);
  return LoadResString(r ? *r->caption : SResKindCustom);
}

WideString ResourceTypeCaption(const TWinResourcePointer& type, bool rcDataIsForm) {
  if (type.IsName()) return type.Name();
  TWinResourceKind kind = ResourceKindOfType(type);
  // A number without a row is shown as itself, so type 13 reads "13".
  if (kind == rkUnknown) return Format(u"%d", {static_cast<int>(type.Id())});
  if (kind == rkRcData && rcDataIsForm) return LoadResString(SResKindForm);
  return ResourceKindCaption(kind);
}

WideString ResourceTypeDescription(const TWinResourcePointer& type, bool rcDataIsForm) {
  if (type.IsName()) return Format(SResTypeDescCustom, {type.Name()});
  TWinResourceKind kind = ResourceKindOfType(type);
  if (kind == rkUnknown) return Format(SResTypeDescUnknown, {ResourceTypeCaption(type, rcDataIsForm)});
  // Both the row and its constant exist here: named types and rkUnknown have already returned, and
  // the remaining kinds come from rows with a type number.
  return Format(SResTypeDescStandard, {ResourceTypeCaption(type, rcDataIsForm), RowOf(kind)->constant});
}

WideString ResourceNameText(const TWinResourcePointer& p) {
  if (p.IsName()) return p.Name();
  return Format(u"%d", {static_cast<int>(p.Id())});
}

void TWinResourceItem::SetFromPointer(const TWinResourcePointer& p) {
  // Both members are replaced, so an item that changes from a name to a number keeps no trace of
  // the old name.
  auto [id, name] = SplitResourcePointer(p);
  Id = id;
  Name = std::move(name);
}

bool TWinResourceItems::Contains(const TWinResourcePointer& p) const {
  TWinResourceItem probe(p);
  for (const auto& item : items_) {
    if (*item == probe) return true;
  }
  return false;
}

bool TWinResourceItems::operator==(const TWinResourceItems& o) const {
  if (items_.size() != o.items_.size()) return false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Compares the items themselves, not their pointers, and place by place: the same items in
    // another order are not equal.
    if (!(*items_[i] == *o.items_[i])) return false;
  }
  return true;
}

TWinBinaryStream::TWinBinaryStream(const PeModule* module, TGsProjectLanguage* language, bool writing,
                                   std::uint16_t languageId, const TWinResourcePointer& name,
                                   const TWinResourcePointer& type)
    : Module(module), ResType(type), LanguageId(languageId), Writing(writing), Language(language) {
  // The name is kept in its ANSI form, but the lookup below uses the pointer as given, so the
  // conversion cannot affect which resource is found.
  auto [id, resName] = SplitResourcePointer(name);
  ResId = id;
  ResName = std::move(resName);
  // The variant of the language the stream is made with; any variant when
  // the name does not exist in that language.
  const PeResource* res = module ? module->Find(type, name, languageId) : nullptr;
  if (!res && module) res = module->Find(type, name);
  resource_ = res;
  // Without a module or a matching resource the input is empty, and the output can still be
  // written. The module is kept as a plain pointer and must outlive the stream.
  input_ = std::make_unique<TWinBinaryInputStream>(res ? module->DataOf(*res, inputBytes_) : ByteSpan{},
                                                   module ? module->FileName() : "");
  output_ = std::make_unique<TWinBinaryOutputStream>();
}

std::string ResourceHex(std::uint32_t value) {
  char buffer[16];
  // Padded to eight upper-case digits: 255 gives "000000FF". With the closing zero that takes 9 of
  // the 16 bytes.
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(value));
  return buffer;
}

std::optional<std::uint64_t> TWinBinaryStream::InputFileOffset() const {
  if (!resource_ || !Module) return std::nullopt;
  // A resource loaded on demand carries its place in the file. For others it is worked out from
  // the address of the data, which empty data cannot supply.
  if (resource_->OnDemand()) return resource_->fileAt;
  if (resource_->data.empty()) return std::nullopt;
  return Module->FileOffsetOf(resource_->data.data());
}

WideString TWinBinaryStream::GetResourceName() const {
  if (!ResName.empty()) return AnsiToWideCP(ResName, static_cast<std::uint32_t>(SystemAnsiCodePage()));
  return Format(u"%d", {static_cast<int>(ResId)});
}

std::uint16_t TWinBinaryStream::PeekWord() {
  std::size_t at = input_->Position();
  std::uint16_t v = ReadWord();
  input_->Seek(at);
  return v;
}

std::int32_t TWinBinaryStream::PeekLongInt() {
  std::size_t at = input_->Position();
  std::int32_t v = ReadLongInt();
  input_->Seek(at);
  return v;
}

// May return fewer than n bytes near the end of the input, as ReadAnsi does.
std::string TWinBinaryStream::PeekBytes(std::size_t n) {
  std::size_t at = input_->Position();
  std::string s = ReadAnsi(n);
  input_->Seek(at);
  return s;
}

WideString TWinBinaryStream::PeekWideString(std::size_t offset) {
  std::size_t at = input_->Position();
  // The offset is in bytes from the current position, not in characters.
  input_->Seek(at + offset);
  WideString s = ReadWideZ();
  input_->Seek(at);
  return s;
}

std::uint8_t TWinBinaryStream::ReadByte() {
  std::uint8_t b = 0;
  input_->Read(&b, 1);
  return b;
}

std::uint16_t TWinBinaryStream::ReadWord() {
  // Starts at zero, so a byte that the read leaves unfilled counts as 0. The bytes are joined low
  // first on any processor: 34 12 gives 0x1234.
  std::uint8_t b[2] = {0, 0};
  input_->Read(b, 2);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int32_t TWinBinaryStream::ReadLongInt() {
  std::uint8_t b[4] = {0, 0, 0, 0};
  input_->Read(b, 4);
  // Each byte is made unsigned before shifting, since a high byte of 0x80 or more would otherwise
  // be shifted into the sign bit. FF FF FF FF gives -1.
  return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
                                   (std::uint32_t(b[3]) << 24));
}

AnsiString TWinBinaryStream::ReadAnsi(std::size_t n) {
  // Never more than the input holds, whatever n a damaged resource gives.
  std::size_t have = input_->Size() - input_->Position();
  AnsiString s(n < have ? n : have, '\0');
  input_->Read(s.data(), s.size());
  return s;
}

AnsiString TWinBinaryStream::ReadAnsiZ() {
  AnsiString s;
  while (!Eof()) {
    std::uint8_t b = ReadByte();
    // The closing zero is consumed but not returned. Text without one simply ends with the input.
    if (b == 0) break;
    s.push_back(static_cast<char>(b));
  }
  return s;
}

WideString TWinBinaryStream::ReadWide(std::size_t n) {
  // Counts whole characters only: with 5 bytes left at most 2 are read, and the odd byte stays in
  // the input.
  std::size_t have = (input_->Size() - input_->Position()) / 2;
  WideString s;
  for (std::size_t i = 0; i < n && i < have; ++i) s.push_back(static_cast<char16_t>(ReadWord()));
  return s;
}

WideString TWinBinaryStream::ReadWideZ() {
  WideString s;
  while (!Eof()) {
    char16_t c = static_cast<char16_t>(ReadWord());
    if (c == 0) break;
    s.push_back(c);
  }
  return s;
}

std::pair<std::uint16_t, WideString> TWinBinaryStream::ReadNameOrId() {
  // A first word of 0xFFFF announces a number: FF FF 80 00 gives 128 with an empty name. Anything
  // else is the start of a zero-terminated name, so the word is only peeked at and remains part of
  // the text.
  if (PeekWord() == 0xFFFF) {
    ReadWord();
    return {ReadWord(), {}};
  }
  return {0, ReadWideZ()};
}

std::string TWinBinaryStream::ReadAlignment() {
  // Alignment is counted from the start of the input. At position 6 the 2 bytes up to 8 are
  // returned, so padding that is not zero is still available to the caller; at 8 there is nothing
  // to skip.
  std::size_t r = input_->Position() % 4;
  if (r == 0) return {};
  return ReadAnsi(4 - r);
}

void TWinBinaryStream::WriteAnsi(const AnsiString& s, std::size_t n) {
  // n is an upper limit and no padding is added here: "abc" with n of 5 passes on 3 characters.
  output_->Writer().WriteString(std::string_view(s).substr(0, n));
}

void TWinBinaryStream::WriteWide(const WideString& s, std::size_t n) {
  output_->Writer().WriteWideLE(std::u16string_view(s).substr(0, n));
}

void TWinBinaryStream::WriteNameOrId(std::uint16_t id, const WideString& name) {
  // The counterpart of ReadNameOrId. A number other than 0 wins over the name here, the reverse of
  // MakeWideResourcePointer, so callers should fill in only one of the two.
  if (id == 0) {
    WriteWideZ(name);
  } else {
    WriteWord(0xFFFF);
    WriteWord(id);
  }
}

}  // namespace gs
