// Palm OS resource databases (PRC files) as the Palm target reads and
// rewrites them: the 78-byte header, the resource directory, a copy in
// memory of every resource, the record that hands one translatable item of
// a resource to the project side and back, and the readers of the text,
// alert, form, menu and bitmap resources. Every number in a database is
// big-endian; texts are single-byte strings of a code page. The whole file
// is read into memory and reached only through the bounds-checked byte
// reader; a malformed database raises EFormatError.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/byte_reader.h"
#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

class TGsPicture;

// A database that cannot be written as it would become (larger than its
// offsets reach, more resources than its count holds, a bitmap that no
// longer fits its family).
class EPalmWriteError : public Exception {
 public:
  using Exception::Exception;
};

// A resource type: four characters, held as the big-endian number they form.
using TPalmType = std::uint32_t;
constexpr TPalmType PalmType(const char (&name)[5]) {
  return static_cast<TPalmType>(static_cast<std::uint8_t>(name[0])) << 24 |
         static_cast<TPalmType>(static_cast<std::uint8_t>(name[1])) << 16 |
         static_cast<TPalmType>(static_cast<std::uint8_t>(name[2])) << 8 |
         static_cast<TPalmType>(static_cast<std::uint8_t>(name[3]));
}
// The four characters of a type (each byte as the character of that code).
WideString PalmTypeText(TPalmType type);
// The type of four characters; 0 for a text of another length.
TPalmType PalmTypeFromText(std::u16string_view text);

// The localizable types, in the order scans and builds walk them.
struct TPalmResName {
  const char16_t* Name;
  TPalmType Type;
};
constexpr int kPalmResNameCount = 12;
extern const std::array<TPalmResName, kPalmResNameCount> PalmResNames;
// One of the 12 types; the characters compare without regard to case.
bool IsLocalizablePalmType(TPalmType type);

// The database header: the first 78 bytes of the file, kept as read.
constexpr std::size_t kPalmHeaderSize = 78;
constexpr std::size_t kPalmDirEntrySize = 10;
struct TPalmHeader {
  std::array<std::uint8_t, kPalmHeaderSize> Bytes{};

  // The name up to its zero byte (all 32 bytes without one).
  std::string Name() const;
  std::uint16_t Attributes() const { return U16(32); }
  TPalmType DatabaseType() const { return U32(60); }
  TPalmType Creator() const { return U32(64); }
  std::uint32_t CreationDate() const { return U32(36); }
  std::uint32_t ModificationDate() const { return U32(40); }
  std::uint16_t ResourceCount() const { return U16(76); }

  void SetName(std::string_view name);  // cut to 31 bytes, zero-filled
  void SetAttributes(std::uint16_t value) { PutU16(32, value); }
  void SetDatabaseType(TPalmType value) { PutU32(60, value); }
  void SetResourceCount(std::uint16_t value) { PutU16(76, value); }
  // The application and sort information blocks are none.
  void ClearInfoBlocks() {
    PutU32(52, 0);
    PutU32(56, 0);
  }

  std::uint16_t U16(std::size_t offset) const;
  std::uint32_t U32(std::size_t offset) const;
  void PutU16(std::size_t offset, std::uint16_t value);
  void PutU32(std::size_t offset, std::uint32_t value);
};

// One entry of the resource directory.
struct TPalmDirEntry {
  TPalmType Type = 0;
  std::uint16_t Id = 0;
  std::uint32_t Offset = 0;
  std::uint32_t Length = 0;  // from its offset to the next entry's (the last: to the end)
};

// A database as read: header, directory and where the data lies. Reading
// checks everything the file controls: a header and directory that fit the
// file, data offsets at or behind the directory, in ascending order and
// within the file (so no two resources overlap), and no type and id named
// twice.
struct TPalmDatabase {
  TPalmHeader Header;
  std::vector<TPalmDirEntry> Entries;
  // The bytes between the directory and the first resource's data (the
  // customary two-byte gap, or application information blocks).
  std::vector<std::uint8_t> Gap;

  static TPalmDatabase Read(ByteSpan file, const std::string& fileName);
  // The first entry of the type; nullptr when there is none.
  const TPalmDirEntry* Find(TPalmType type) const;
};

// The key that orders resources in a rebuilt directory: the type as an
// unsigned number in decimal, directly followed by the id in decimal.
std::string PalmBlockKey(TPalmType type, std::uint16_t id);

// The record that carries one item between a resource and the project side.
struct TPRCResource {
  WideString Text;
  // A bitmap item: the decoded picture, not owned; the item handler may
  // point it to the picture to write instead.
  TGsPicture* Picture = nullptr;
  std::uint16_t BitmapId = 0;
  WideString ResType;
  WideString ResId;
  WideString ParentText;
  WideString Group;
  WideString Kind;
  WideString Item = u"0";
  std::uint8_t Shortcut = 0;
  std::uint8_t BoundsKind = 0;  // 0 rectangle, 1 position, other none
  std::int16_t Left = 0;
  std::int16_t Top = 0;
  std::int16_t Width = 0;
  std::int16_t Height = 0;
  std::uint32_t Extra = 0;
};

// One resource held in memory.
struct TRscBlock {
  TPalmDirEntry Entry;
  std::vector<std::uint8_t> Data;
};

// How a string is stored: zero-terminated, or after a length of one byte or
// of 16 bits.
enum TPalmStringForm : std::uint8_t { psfZeroTerminated, psfByteLength, psfWordLength };

class TPRC {
 public:
  // Both events answer false to stop: a resource event skips the resource
  // and ends the pass; an item event refuses the write.
  using TResourceEvent = std::function<bool(TPRC& sender, TPRCResource& resource)>;
  using TItemEvent = std::function<bool(TPRC& sender, TPRCResource& resource, bool write)>;
  // The pixel width of a text in a font.
  using TTextMeasure = std::function<int(const TCanvasFont& font, std::u16string_view text)>;

  // Code pages of the texts as read and as written; -1: the target has
  // none to give (the system's page stands in).
  TPRC(std::int32_t readCodePage, std::int32_t writeCodePage);
  ~TPRC();
  TPRC(const TPRC&) = delete;
  TPRC& operator=(const TPRC&) = delete;

  TPRCResource Current;
  std::int32_t SizeDelta = 0;
  std::int32_t ReadCodePage;
  std::int32_t WriteCodePage;
  // The face and size standing for Palm font 0.
  WideString FontName;
  int FontSize = 8;
  TResourceEvent OnResource;
  TItemEvent OnItem;
  // Measures texts for the widths of check boxes and menus; a canvas of the
  // platform unless set.
  TTextMeasure MeasureText;

  // An empty block list.
  void OpenBlocks();
  bool HasBlocks() const { return blocksOpen_; }
  int BlockCount() const { return static_cast<int>(blocks_.size()); }
  // Reads the database's header and directory and runs the reader of the
  // type over every resource of the type, in directory order. The first
  // pass copies every resource into the block list; later passes work on
  // the copies. False when a handler asked to stop.
  bool ProcessResources(TPalmType type, ByteSpan database, const std::string& fileName, bool write);
  // The whole database rebuilt from the header, the gap and the blocks:
  // the directory in key order, the data in the same order. Frees the list.
  std::vector<std::uint8_t> WriteBlocks();
  // Frees the list without writing.
  void FreeBlocks();

  // Overlay databases (palm_overlays.cpp). The locale holds the Palm
  // language number in its low and the country number in its high 16 bits;
  // the suffix is the locale's language and country code ("deDE"). Both
  // answer false when the base header cannot be read.
  bool WriteOverlay(const std::string& baseFile, const std::string& overlayFile, std::uint32_t locale,
                    const std::string& suffix);
  bool WriteStrippedBase(const std::string& baseFile, const std::string& outputFile);

  // Strings as the resources hold them; the terminator or length is not
  // part of the text.
  static std::string ReadPalmString(ByteReader& reader, TPalmStringForm form = psfZeroTerminated,
                                    bool littleEndian = false);
  static void WritePalmString(std::vector<std::uint8_t>& out, std::string_view text,
                              TPalmStringForm form = psfZeroTerminated, bool littleEndian = false);

  // Text conversions with the two code pages.
  WideString ToWide(const std::string& bytes) const;
  std::string ToRead(const WideString& text) const;
  std::string ToWrite(const WideString& text) const;
  int TextWidth(const TCanvasFont& font, std::u16string_view text) const;

 private:
  bool Dispatch(TRscBlock& block, TPalmType type, bool write);
  // One string item at a position of the block; the position behind the
  // string (the new one when it was replaced).
  std::size_t StringItem(TRscBlock& block, std::size_t pos, TPRCResource& record, bool write);
  void ReadStringList(TRscBlock& block, TPRCResource& record, bool write);
  void ReadAlert(TRscBlock& block, TPRCResource& record, bool write);
  // The item event; true when the write is to be made.
  bool FireItem(TPRCResource& record, bool write);
  // Replaces the string of oldLength bytes at pos when the record's text
  // differs from Current's; sets SizeDelta; the position behind the string
  // written (or behind the old one). pad: keep the size change even.
  std::size_t ReplaceString(TRscBlock& block, std::size_t pos, std::size_t oldLength, const TPRCResource& record,
                            bool pad);

  // palm_form_resources.cpp
  void ReadForm(TRscBlock& block, TPRCResource& record, bool write);
  void ReadMenu(TRscBlock& block, TPRCResource& record, bool write);
  // palm_bitmaps.cpp
  void ReadBitmapFamily(TRscBlock& block, TPRCResource& record, bool write);

  ByteReader BlockReader(const TRscBlock& block) const;

  std::string fileName_;
  bool blocksOpen_ = false;
  bool haveDatabase_ = false;
  TPalmHeader header_;
  std::vector<std::uint8_t> gap_;
  std::map<std::string, TRscBlock> blocks_;
};

// Big-endian values patched into a block (the block's own bounds are the
// writer's to keep).
void PutPalmU16(std::vector<std::uint8_t>& data, std::size_t offset, std::uint16_t value);
void PutPalmU32(std::vector<std::uint8_t>& data, std::size_t offset, std::uint32_t value);

// The head of an overlay description ("ovly" resource).
using TPalmDescription = std::array<std::uint8_t, 32>;
// The overlay of a base database with the description's base checksum, and
// the stripped base (palm_overlays.cpp); names serve the messages.
std::vector<std::uint8_t> BuildPalmOverlay(ByteSpan base, const std::string& baseName, std::uint32_t locale,
                                           const std::string& suffix, const TPalmDescription& description,
                                           const std::string& overlayName);
std::vector<std::uint8_t> BuildPalmStrippedBase(ByteSpan base, const std::string& baseName,
                                                const std::string& outputName);

// A whole database file (at most the size of any binary input), and one
// written through a temporary file renamed over the old one.
std::vector<std::uint8_t> ReadPalmDatabaseFile(const std::string& fileName);
void WritePalmDatabaseFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

// Raises EFormatError unless size bytes are there at offset.
void PalmNeed(const ByteReader& reader, std::size_t offset, std::size_t size, const char* what);

// CRC-16 of the XMODEM form (polynomial 0x1021, start 0, not reflected).
std::uint16_t PalmCrc16(ByteSpan data);

// A stable text of what the readers find in a database: the header, then a
// line per resource (type, id, offset, length) followed by a line per item
// (kind, item, text and the bounds, font or picture it carries).
std::string DumpPalmDatabase(ByteSpan file, const std::string& fileName);

// Fuzz entry point: the bytes as a database, scanned and rebuilt with every
// reader, then as a base of an overlay. Returns 0.
int FuzzPalmDatabase(const std::uint8_t* data, std::size_t size);

}  // namespace gs
