// Version-information resources (type 16): the fixed file version numbers
// and, per language and code page, tables of named strings, in the nested
// block layout (length, value length, type, zero-terminated UTF-16 key,
// padding to 4 bytes, the value, padding, the children). A parsed resource
// is an object tree that lives for one pass: the strings of the first table
// become rows, and a build writes the tree again with the translated strings
// and the built language in the table key and the translation list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "platform/text_types.h"

namespace gs {

// What the objects of one tree share: the owner that makes a row of every
// non-empty string of the first table and gives the text to write, and the
// language and code page a build writes into the keys.
struct TWinVersionContext {
  std::function<WideString(const WideString& key, const WideString& native)> Text;
  std::uint16_t LanguageId = 0x0409;
  std::uint16_t CodePage = 1252;
  // Set before a build writes: the key the translated table had when read,
  // whose translation pair the build's pair replaces.
  WideString TranslatedKey;
  // The table whose strings are the rows (index over all tables).
  int NativeTable = 0;
  // Whether the row of a key has a translation in the built language: a
  // string without one keeps the built language's own text, and a native
  // table without any keeps its key and the translation pairs.
  std::function<bool(const WideString& key)> IsTranslated;
  // Set by PrepareBuild when nothing of the resource changes language.
  bool KeepPairs = false;
};

// The language of a table key ("040704b0" -> 0x0407); -1 when the key is
// not eight hexadecimal digits. The code page likewise.
int VersionKeyLanguage(const WideString& key);
int VersionKeyCodePage(const WideString& key);

// The language identifier a build writes: the primary language of a Windows
// language identifier with the default sub-language (French (Canada) is
// written as French).
constexpr std::uint16_t VersionLanguageId(std::uint16_t windowsLanguageId) {
  return static_cast<std::uint16_t>((1u << 10) | (windowsLanguageId & 0x3FFu));
}
// The string-table key of a language and code page: "040704e4".
WideString VersionTableKey(std::uint16_t languageId, std::uint16_t codePage);

class TWinVersionObject {
 public:
  explicit TWinVersionObject(TWinVersionContext& context) : context_(context) {}
  virtual ~TWinVersionObject() = default;
  TWinVersionObject(const TWinVersionObject&) = delete;
  TWinVersionObject& operator=(const TWinVersionObject&) = delete;

  virtual void ComputeSizes() = 0;
  virtual void Read(ByteReader& input) = 0;
  virtual void Write(ByteWriter& output) const = 0;

  TWinVersionContext& Context() const { return context_; }

  // The block header as read (and, after ComputeSizes, as written).
  std::uint16_t Length = 0;
  std::uint16_t ValueLength = 0;
  std::uint16_t Type = 0;
  WideString Key;
  std::string KeyPadding;  // the bytes read after the key

 protected:
  void ReadHeader(ByteReader& input);
  void WriteHeader(ByteWriter& output, const WideString& key) const;
  // Bytes from the block start to the end of the key's padding.
  std::size_t HeaderSize() const;
  // Raises when a computed length does not fit the 16-bit field.
  void SetLength(std::size_t length);

 private:
  TWinVersionContext& context_;
};

class TWinFixedFileInfo : public TWinVersionObject {
 public:
  using TWinVersionObject::TWinVersionObject;
  // Signature, structure version, file version high and low, product
  // version high and low, flags mask, flags, operating system, file type,
  // file subtype, date high and low.
  std::array<std::uint32_t, 13> Fields{};
  std::vector<std::uint8_t> Extra;  // value bytes beyond the 13 fields

  void ComputeSizes() override {}
  void Read(ByteReader& input) override;
  void Write(ByteWriter& output) const override;
};

class TWinString : public TWinVersionObject {
 public:
  TWinString(TWinVersionContext& context, int tableIndex) : TWinVersionObject(context), TableIndex(tableIndex) {}
  int TableIndex;
  WideString Text;
  bool HasRow = false;
  WideString OutputText;
  // Written with OutputText (its table is the one a build translates);
  // otherwise the string is written as it was read.
  bool Rewrite = false;
  std::string Padding;  // after the block, stray zero words included

  void ComputeSizes() override;
  void Read(ByteReader& input) override;
  void Write(ByteWriter& output) const override;
};

class TWinStringTable : public TWinVersionObject {
 public:
  TWinStringTable(TWinVersionContext& context, int index) : TWinVersionObject(context), Index(index) {}
  int Index;
  std::vector<std::unique_ptr<TWinString>> Strings;
  // The table a build translates takes the built language's key; the
  // others keep theirs.
  bool Translated = false;

  void ComputeSizes() override;
  void Read(ByteReader& input) override;
  void Write(ByteWriter& output) const override;
};

class TWinStringFileInfo : public TWinVersionObject {
 public:
  // firstTable: the index the first table of this block gets; only the
  // native table gives rows.
  TWinStringFileInfo(TWinVersionContext& context, int firstTable)
      : TWinVersionObject(context), FirstTable(firstTable) {}
  int FirstTable;
  std::vector<std::unique_ptr<TWinStringTable>> Tables;

  void ComputeSizes() override;
  void Read(ByteReader& input) override;
  void Write(ByteWriter& output) const override;
};

class TWinVar : public TWinVersionObject {
 public:
  using TWinVersionObject::TWinVersionObject;
  std::vector<std::uint8_t> Value;  // as read: language and code-page pairs
  // As written, after ComputeSizes.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> Pairs;
  // Written as read: the build changes no language.
  bool Kept = false;

  void ComputeSizes() override;
  void Read(ByteReader& input) override;
  void Write(ByteWriter& output) const override;
};

class TWinVarFileInfo : public TWinVersionObject {
 public:
  using TWinVersionObject::TWinVersionObject;
  std::vector<std::unique_ptr<TWinVar>> Vars;

  void ComputeSizes() override;
  void Read(ByteReader& input) override;
  void Write(ByteWriter& output) const override;
};

// A child of the root of any other key: kept as it stands.
class TWinVersionRawBlock : public TWinVersionObject {
 public:
  using TWinVersionObject::TWinVersionObject;
  std::vector<std::uint8_t> Bytes;

  void ComputeSizes() override {}
  void Read(ByteReader& input) override;
  void Write(ByteWriter& output) const override;
};

class TWinVersionInfo : public TWinVersionObject {
 public:
  explicit TWinVersionInfo(TWinVersionContext& context) : TWinVersionObject(context), Fixed(context) {}
  bool HasFixed = false;
  TWinFixedFileInfo Fixed;
  std::string ValuePadding;
  std::vector<std::unique_ptr<TWinStringFileInfo>> StringFileInfos;
  std::vector<std::unique_ptr<TWinVarFileInfo>> VarFileInfos;
  std::vector<std::unique_ptr<TWinVersionRawBlock>> OtherBlocks;

  void ComputeSizes() override;
  // Raises EFormatError when a block runs past the data.
  void Read(ByteReader& input) override;
  // Chooses the table a build translates: the one of the built language
  // (its key, else its primary language) when there is one, else the native
  // table, which takes the built language's key with its own code page
  // (its texts stay UTF-16) unless no row has a translation. The chosen
  // table gets the rows' translated texts; a table other than the native
  // one keeps its own text where a row has no translation and also gets
  // the strings of the native table that it lacks. Every other table stays
  // as read.
  void PrepareBuild();
  // After PrepareBuild: whether the build writes anything other than what
  // was read (a key in another language or a text that differs).
  bool BuildChangesAnything() const;
  // Every string table, in order.
  std::vector<TWinStringTable*> AllTables() const;
  // String-file blocks first, then var-file blocks, then the others.
  void Write(ByteWriter& output) const override;

  // One line per block, indented by depth: key, lengths and type; strings
  // with their text, vars with their pairs, the fixed versions as a.b.c.d.
  std::string Dump() const;
};

// The pass of the version node: reads the tree (rows made through the
// context) and, when writing, computes the sizes and writes it to output;
// a build that changes nothing writes the data as it was read.
void ProcessVersionInfo(ByteReader& input, TWinVersionContext& context, bool writing, ByteWriter& output);

}  // namespace gs
