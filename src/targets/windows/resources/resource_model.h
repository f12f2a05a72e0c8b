// How the Windows targets hold resource types and names, the standard
// resource kinds with their captions, and TWinBinaryStream: the pair of
// streams one resource travels through, parsed from the loaded file while
// scanning and re-emitted while building.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "platform/text_types.h"
#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/resource_pointer.h"

namespace gs {

class TGsProjectLanguage;
class TLink;

enum TWinResourceKind : std::uint8_t {
  rkCustom,
  rkAccelerator,
  rkAniCursor,
  rkAniIcon,
  rkBitmap,
  rkCursor,
  rkDialog,
  rkDlgInclude,
  rkFont,
  rkFontDir,
  rkGroupCursor,
  rkGroupIcon,
  rkHtml,
  rkIcon,
  rkManifest,
  rkMenu,
  rkMessageTable,
  rkPlugPlay,
  rkRcData,
  rkString,
  rkVersion,
  rkVxd,
  rkUnknown
};

// The identifier of a kind as project files store it ("rkDialog"), and back;
// false for an unknown name.
const char* ResourceKindName(TWinResourceKind kind);
bool TryResourceKindFromName(std::string_view name, TWinResourceKind& kind);
// The kinds' names in ordinal order, for fields of the kind.
struct TGsTypeInfo;
const TGsTypeInfo& ResourceKindType();

// The resource pointer helpers. Names travel as UTF-16; the ANSI forms use
// the system code page.
inline bool IsResourceName(const TWinResourcePointer& p) { return p.IsName(); }
std::pair<std::uint16_t, AnsiString> SplitResourcePointer(const TWinResourcePointer& p);
TWinResourcePointer MakeResourcePointer(std::uint16_t id, const AnsiString& name);
TWinResourcePointer MakeWideResourcePointer(std::uint16_t id, const WideString& name);
TWinResourceKind ResourceKindOfType(const TWinResourcePointer& type);
std::uint16_t ResourceTypeOfKind(TWinResourceKind kind);
WideString ResourceKindCaption(TWinResourceKind kind);
WideString ResourceTypeCaption(const TWinResourcePointer& type, bool rcDataIsForm);
WideString ResourceTypeDescription(const TWinResourcePointer& type, bool rcDataIsForm);
WideString ResourceNameText(const TWinResourcePointer& p);
// Eight upper-case hexadecimal digits, for the dump forms.
std::string ResourceHex(std::uint32_t value);

// One resource type or name: an identifier, or (Id 0) a name.
class TWinResourceItem {
 public:
  TWinResourceItem() = default;
  TWinResourceItem(std::uint16_t id, AnsiString name) : Id(id), Name(std::move(name)) {}
  explicit TWinResourceItem(const TWinResourcePointer& p) { SetFromPointer(p); }
  virtual ~TWinResourceItem() = default;

  std::uint16_t Id = 0;
  AnsiString Name;

  void SetFromPointer(const TWinResourcePointer& p);
  TWinResourcePointer GetPointer() const { return MakeResourcePointer(Id, Name); }
  TWinResourcePointer GetWidePointer() const { return GetPointer(); }
  bool Matches(const TWinResourcePointer& p) const { return *this == TWinResourceItem(p); }
  bool operator==(const TWinResourceItem& o) const { return Id == o.Id && Name == o.Name; }
};

// An owned, ordered list; equal lists hold equal items in the same order.
class TWinResourceItems {
 public:
  std::size_t Count() const { return items_.size(); }
  TWinResourceItem& Items(std::size_t i) const { return *items_.at(i); }
  void Add(std::unique_ptr<TWinResourceItem> item) { items_.push_back(std::move(item)); }
  void AddPointer(const TWinResourcePointer& p) { items_.push_back(std::make_unique<TWinResourceItem>(p)); }
  bool Contains(const TWinResourcePointer& p) const;
  void Clear() { items_.clear(); }
  bool operator==(const TWinResourceItems& o) const;

 private:
  std::vector<std::unique_ptr<TWinResourceItem>> items_;
};

// A read-only stream over resource data it does not own; writes are refused.
class TWinBinaryInputStream {
 public:
  explicit TWinBinaryInputStream(ByteSpan data, std::string source = {}) : reader_(data, std::move(source)) {}
  std::size_t Size() const { return reader_.Size(); }
  std::size_t Position() const { return reader_.Position(); }
  void Seek(std::size_t pos) { reader_.Seek(pos < reader_.Size() ? pos : reader_.Size(), "resource data"); }
  // Copies up to count bytes; returns how many there were.
  std::size_t Read(void* buffer, std::size_t count) { return reader_.ReadAvailable(static_cast<std::uint8_t*>(buffer), count); }
  std::size_t Write(const void*, std::size_t) { return 0; }
  ByteSpan Data() const { return reader_.Data(); }

 private:
  ByteReader reader_;
};

// A growable memory stream receiving a rebuilt resource.
class TWinBinaryOutputStream {
 public:
  std::size_t Size() const { return writer_.Size(); }
  std::size_t Position() const { return writer_.Size(); }
  std::size_t Write(const void* buffer, std::size_t count) {
    writer_.WriteBytes({static_cast<const std::uint8_t*>(buffer), count});
    return count;
  }
  ByteWriter& Writer() { return writer_; }
  const std::vector<std::uint8_t>& Data() const { return writer_.Data(); }

 private:
  ByteWriter writer_;
};

class TWinBinaryStream {
 public:
  // Finds the resource by type and name in the module, the variant of
  // languageId when there is one (else any), and lays Input over its data;
  // a missing resource gives an empty Input.
  TWinBinaryStream(const PeModule* module, TGsProjectLanguage* language, bool writing, std::uint16_t languageId,
                   const TWinResourcePointer& name, const TWinResourcePointer& type);

  const PeModule* Module = nullptr;
  TWinResourcePointer ResType;
  std::uint16_t ResId = 0;
  AnsiString ResName;
  std::uint16_t LanguageId = 0;
  bool Writing = false;
  TGsProjectLanguage* Language = nullptr;

  // Set while the stream reads another language's variant of a resource
  // the native variant was read from: the nodes then make no rows and set
  // no natives; they hand each value the variant gives an existing row here.
  std::function<void(TLink& link, const WideString& value)> OnVariantValue;
  bool IsVariant() const { return static_cast<bool>(OnVariantValue); }
  // While building: what the built language's own variant in the file
  // gives the rows, written for a row that has no translation.
  const std::unordered_map<const TLink*, WideString>* BuiltVariant = nullptr;
  // While building: the resource of the built language's own variant, for
  // what of it no row carries (a dialog's font); nil without one.
  const PeResource* BuiltVariantResource = nullptr;

  TWinBinaryInputStream& Input() { return *input_; }
  // The resource Input reads (nullptr for a missing one), and where its
  // data lies in the module's file when known.
  const PeResource* InputResource() const { return resource_; }
  std::optional<std::uint64_t> InputFileOffset() const;
  TWinBinaryOutputStream& Output() { return *output_; }

  WideString GetResourceName() const;
  bool IsWriting() const { return Writing; }
  bool Eof() const { return input_->Position() >= input_->Size(); }
  std::size_t GetPosition() const { return input_->Position(); }
  // The unread input (empty at the end).
  ByteSpan CurrentPointer() const { return input_->Data().subspan(input_->Position()); }

  std::uint16_t PeekWord();
  std::int32_t PeekLongInt();
  std::string PeekBytes(std::size_t n);
  WideString PeekWideString(std::size_t offset);

  // Reads little-endian; bytes missing at the end of damaged data read as 0.
  std::size_t Read(void* buffer, std::size_t n) { return input_->Read(buffer, n); }
  std::uint8_t ReadByte();
  std::uint16_t ReadWord();
  std::int16_t ReadSmallInt() { return static_cast<std::int16_t>(ReadWord()); }
  std::int32_t ReadLongInt();
  AnsiString ReadAnsi(std::size_t n);
  AnsiString ReadAnsiZ();
  WideString ReadWide(std::size_t n);
  WideString ReadWideZ();
  // A name-or-ordinal field: 0xFFFF and an ordinal, or a zero-terminated name.
  std::pair<std::uint16_t, WideString> ReadNameOrId();
  std::string ReadAlignment();

  void Write(const void* buffer, std::size_t n) { output_->Write(buffer, n); }
  void WriteByte(std::uint8_t v) { output_->Writer().WriteU8(v); }
  void WriteWord(std::uint16_t v) { output_->Writer().WriteU16LE(v); }
  void WriteSmallInt(std::int16_t v) { output_->Writer().WriteU16LE(static_cast<std::uint16_t>(v)); }
  void WriteLongInt(std::int32_t v) { output_->Writer().WriteU32LE(static_cast<std::uint32_t>(v)); }
  void WriteAnsi(const AnsiString& s, std::size_t n);
  void WriteAnsiZ(const AnsiString& s) { output_->Writer().WriteZString(s); }
  void WriteWide(const WideString& s, std::size_t n);
  void WriteWideZ(const WideString& s) { output_->Writer().WriteZWideLE(s); }
  void WriteNameOrId(std::uint16_t id, const WideString& name);
  void WriteAlignment() { output_->Writer().Align(4); }

 private:
  const PeResource* resource_ = nullptr;
  // The resource's data when the module reads it on demand.
  std::vector<std::uint8_t> inputBytes_;
  std::unique_ptr<TWinBinaryInputStream> input_;
  std::unique_ptr<TWinBinaryOutputStream> output_;
};

}  // namespace gs
