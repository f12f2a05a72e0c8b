/*
 * Parses a Palm resource database into header, directory and resource copies, passes the texts in
 * it to handlers, and rebuilds the file with what they changed. TPRC::ProcessResources reads the
 * directory, copies resources into blocks_ and sends those of the asked type through Dispatch to a
 * reader. The string readers end in StringItem, which fires the item event and lets ReplaceString
 * splice a new text into the copy. WriteBlocks then lays out the directory and data anew and frees
 * the list, so at least one ProcessResources call has to come before it. Edits build up in blocks_
 * across passes until the list is freed or reopened.
 */
#include "targets/other/palm/palm_prc.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include "foundation/byte_stream_strings.h"
#include "foundation/code_pages.h"
#include "platform/format.h"
#include "platform/qt_canvas.h"
#include "platform/unicode.h"
#include "project/model/items.h"
#include "project/document/task.h"
#include "targets/other/palm/palm_strings.h"
#include "targets/other/palm/palm_types.h"

namespace gs {

namespace {

// A negative page means that the target gave none; it becomes page 0, the system's own page.
std::uint32_t PalmEffectiveCodePage(std::int32_t codePage) {
  return codePage < 0 ? 0u : static_cast<std::uint32_t>(codePage);
}

WideString PalmDecimal(unsigned long long value) { return Utf8ToWide(std::to_string(value)); }

}  // namespace

// ---------------------------------------------------------------------------
// Types

const std::array<TPalmResName, kPalmResNameCount> PalmResNames = {{
    {u"FORM_RESOURCE", PalmType("tFRM")},
    {u"ALERT_RESOURCE", PalmType("Talt")},
    {u"APP_ICON_BITMAP_RESOURCE", PalmType("tAIB")},
    {u"STRING_RESOURCE", PalmType("tSTR")},
    {u"STRING_LIST_RESOURCE", PalmType("tSTL")},
    {u"APP_ICON_NAME_RESOURCE", PalmType("tAIN")},
    {u"APP_INFO_STRINGS_RESOURCE", PalmType("tAIS")},
    {u"MENU_BAR_RESOURCE", PalmType("MBAR")},
    {u"APP_VERSION_RESOURCE", PalmType("tver")},
    {u"APP_DEFAULT_CATEGORY_RESOURCE", PalmType("taic")},
    {u"WINDOW_CONSTRAINTS_RESOURCE", PalmType("frmb")},
    {u"BITMAP_RESOURCE", PalmType("Tbmp")},
}};

WideString PalmTypeText(TPalmType type) {
  WideString text;
  for (int shift = 24; shift >= 0; shift -= 8) text.push_back(static_cast<char16_t>((type >> shift) & 0xFF));
  return text;
}

// Exact inverse of PalmTypeText for its four-character results. Only the low byte of a character
// enters the number.
TPalmType PalmTypeFromText(std::u16string_view text) {
  if (text.size() != 4) return 0;
  TPalmType type = 0;
  for (char16_t c : text) type = type << 8 | (c & 0xFF);
  return type;
}

// Folds each of the four bytes on its own, ASCII letters only, so 'TFRM' matches the table's
// 'tFRM' while digits and bytes above 0x7F must match exactly.
bool IsLocalizablePalmType(TPalmType type) {
  auto lower = [](TPalmType t) {
    TPalmType result = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
      std::uint32_t c = (t >> shift) & 0xFF;
      if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
      result = result << 8 | c;
    }
    return result;
  };
  for (const TPalmResName& name : PalmResNames)
    if (lower(name.Type) == lower(type)) return true;
  return false;
}

// No separator stands between the two numbers, so different pairs can share a key: type 1 with id
// 23 and type 12 with id 3 both give "123". TPalmDatabase::Read refuses such a pair. As text, keys
// sort by character, which puts id 1000 before id 999 of the same type.
std::string PalmBlockKey(TPalmType type, std::uint16_t id) { return std::to_string(type) + std::to_string(id); }

// ---------------------------------------------------------------------------
// Header and directory

std::string TPalmHeader::Name() const {
  const auto* begin = reinterpret_cast<const char*>(Bytes.data());
  // The search stops at the 32 bytes of the name field, so a name without a zero byte cannot run
  // on into the attributes.
  const auto* end = static_cast<const char*>(std::memchr(begin, 0, 32));
  return std::string(begin, end ? end : begin + 32);
}

// The cut at 31 bytes leaves the last byte of the field zero, so Name finds a terminator. The
// field is cleared before the copy; the given view must therefore not point into this header's own
// Bytes.
void TPalmHeader::SetName(std::string_view name) {
  if (name.size() > 31) name = name.substr(0, 31);
  std::fill(Bytes.begin(), Bytes.begin() + 32, std::uint8_t{0});
  std::memcpy(Bytes.data(), name.data(), name.size());
}

// An offset that reaches past the 78 bytes throws std::out_of_range through at(); 76, the resource
// count, is the last one that fits.
std::uint16_t TPalmHeader::U16(std::size_t offset) const {
  return static_cast<std::uint16_t>(Bytes.at(offset) << 8 | Bytes.at(offset + 1));
}

std::uint32_t TPalmHeader::U32(std::size_t offset) const {
  return static_cast<std::uint32_t>(U16(offset)) << 16 | U16(offset + 2);
}

void TPalmHeader::PutU16(std::size_t offset, std::uint16_t value) {
  Bytes.at(offset) = static_cast<std::uint8_t>(value >> 8);
  Bytes.at(offset + 1) = static_cast<std::uint8_t>(value);
}

void TPalmHeader::PutU32(std::size_t offset, std::uint32_t value) {
  PutU16(offset, static_cast<std::uint16_t>(value >> 16));
  PutU16(offset + 2, static_cast<std::uint16_t>(value));
}

// Takes the directory in one pass, checking each offset against the directory end, the file size
// and the entry before, then derives the lengths in a second pass. The later pointer arithmetic on
// the file relies on these checks having passed.
TPalmDatabase TPalmDatabase::Read(ByteSpan file, const std::string& fileName) {
  ByteReader reader(file, fileName);
  TPalmDatabase db;
  const ByteSpan head = reader.ReadSpan(kPalmHeaderSize, "database header");
  std::copy(head.begin(), head.end(), db.Header.Bytes.begin());
  const std::size_t count = db.Header.ResourceCount();
  // Has to come before the reserve and the use of directoryEnd below, since the count is whatever
  // the file claims.
  reader.CheckCount(count, kPalmDirEntrySize, "resource directory");
  // With two resources the directory ends at 78 + 2 * 10 = 98, the lowest offset that data may
  // have.
  const std::size_t directoryEnd = kPalmHeaderSize + count * kPalmDirEntrySize;
  db.Entries.reserve(count);
  // The first set catches a repeated type and id, the second also catches different pairs whose
  // joined keys are equal and would fall on one entry of the block map.
  std::set<std::pair<TPalmType, std::uint16_t>> seen;
  std::set<std::string> keys;
  for (std::size_t i = 0; i < count; ++i) {
    // Start of the entry, kept for messages; its offset field lies 6 bytes in, behind the 4-byte
    // type and the 2-byte id.
    const std::size_t at = reader.Position();
    TPalmDirEntry entry;
    entry.Type = reader.ReadU32BE("resource type");
    entry.Id = reader.ReadU16BE("resource id");
    entry.Offset = reader.ReadU32BE("resource offset");
    if (entry.Offset < directoryEnd)
      reader.Fail(at + 6, "resource offset", Format(SPalmDataInDirectory, {entry.Offset, directoryEnd}));
    // An offset equal to the file size passes: it is an empty resource at the very end.
    if (entry.Offset > file.size())
      reader.Fail(at + 6, "resource offset", Format(SFormatSeekPastEnd, {entry.Offset, file.size()}));
    // Equal offsets pass and give the earlier entry length 0. A falling offset would make the
    // subtraction for the lengths wrap around.
    if (!db.Entries.empty() && entry.Offset < db.Entries.back().Offset)
      reader.Fail(at + 6, "resource offset", Format(SPalmOverlappingResources, {entry.Offset, db.Entries.back().Offset}));
    // Two entries of one type and id (or of one key) would leave a rebuilt
    // directory shorter than the count its header keeps.
    if (!seen.insert({entry.Type, entry.Id}).second || !keys.insert(PalmBlockKey(entry.Type, entry.Id)).second)
      reader.Fail(at, "resource directory",
                  Format(SPalmDuplicateResource, {PalmTypeText(entry.Type), static_cast<unsigned>(entry.Id)}));
    db.Entries.push_back(entry);
  }
  // The directory stores no lengths. In a file of 200 bytes with offsets 100 and 130 they come out
  // as 130 - 100 = 30 and 200 - 130 = 70.
  for (std::size_t i = 0; i < db.Entries.size(); ++i) {
    const std::size_t end = i + 1 < db.Entries.size() ? db.Entries[i + 1].Offset : file.size();
    db.Entries[i].Length = static_cast<std::uint32_t>(end - db.Entries[i].Offset);
  }
  // Without resources, whatever follows the directory counts as gap, so a rebuild still carries it
  // over.
  const std::size_t dataStart = db.Entries.empty() ? file.size() : db.Entries.front().Offset;
  db.Gap.assign(file.begin() + static_cast<std::ptrdiff_t>(directoryEnd),
                file.begin() + static_cast<std::ptrdiff_t>(dataStart));
  return db;
}

// The pointer leads into Entries and is good only until that vector changes or the database goes
// away.
const TPalmDirEntry* TPalmDatabase::Find(TPalmType type) const {
  for (const TPalmDirEntry& entry : Entries)
    if (entry.Type == type) return &entry;
  return nullptr;
}

void PutPalmU16(std::vector<std::uint8_t>& data, std::size_t offset, std::uint16_t value) {
  // Compares by subtraction after the first test, so a huge offset cannot wrap around as offset +
  // 2 could.
  if (offset > data.size() || data.size() - offset < 2) throw Exception(WideString(u"Palm block patch outside its data"));
  data[offset] = static_cast<std::uint8_t>(value >> 8);
  data[offset + 1] = static_cast<std::uint8_t>(value);
}

void PutPalmU32(std::vector<std::uint8_t>& data, std::size_t offset, std::uint32_t value) {
  PutPalmU16(data, offset, static_cast<std::uint16_t>(value >> 16));
  PutPalmU16(data, offset + 2, static_cast<std::uint16_t>(value));
}

// Works a byte at a time from a table built on the first call. Empty data gives 0; the single byte
// 0x01 gives table[1], which is 0x1021.
std::uint16_t PalmCrc16(ByteSpan data) {
  static const std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      unsigned crc = i << 8;
      // Bits pushed above the 16th stay in the wider variable without harm, as only bit 15 is
      // tested and the cast below drops them. For i = 1, seven shifts turn 0x0100 into 0x8000 and
      // the eighth applies the polynomial, leaving 0x1021.
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
      t[i] = static_cast<std::uint16_t>(crc);
    }
    return t;
  }();
  std::uint16_t crc = 0;
  // The high byte of the register joined with the data byte picks the entry; the low byte moves up
  // to take its place.
  for (std::uint8_t byte : data) crc = static_cast<std::uint16_t>(crc << 8 ^ table[(crc >> 8 ^ byte) & 0xFF]);
  return crc;
}

// ---------------------------------------------------------------------------
// TPRC

TPRC::TPRC(std::int32_t readCodePage, std::int32_t writeCodePage)
    : ReadCodePage(readCodePage), WriteCodePage(writeCodePage) {
  const TCanvasFont font = PalmCanvasFont(pfStandard);
  FontName = font.Name;
  FontSize = font.Size;
}

TPRC::~TPRC() = default;

// Drops edits made so far. Clearing haveDatabase_ makes the next ProcessResources take header and
// gap from its database again.
void TPRC::OpenBlocks() {
  blocks_.clear();
  gap_.clear();
  haveDatabase_ = false;
  blocksOpen_ = true;
}

void TPRC::FreeBlocks() {
  blocks_.clear();
  gap_.clear();
  haveDatabase_ = false;
  blocksOpen_ = false;
}

WideString TPRC::ToWide(const std::string& bytes) const { return AnsiToWideCP(bytes, PalmEffectiveCodePage(ReadCodePage)); }

std::string TPRC::ToRead(const WideString& text) const { return WideToAnsiCP(text, PalmEffectiveCodePage(ReadCodePage)); }

std::string TPRC::ToWrite(const WideString& text) const {
  std::string bytes = WideToAnsiCP(text, PalmEffectiveCodePage(WriteCodePage));
  // A zero byte would end the string early and shift every string read
  // after it.
  if (std::size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

// A handler in MeasureText spares the process a GUI application. Otherwise one must exist before
// the canvas, because Qt cannot measure fonts without it; one pixel is enough as nothing is drawn.
int TPRC::TextWidth(const TCanvasFont& font, std::u16string_view text) const {
  if (MeasureText) return MeasureText(font, text);
  EnsureGuiApplication();
  TQtImageCanvas canvas(1, 1);
  canvas.Font = font;
  return canvas.TextWidth(text);
}

// The reader looks straight into block.Data. ReplaceString swaps that vector for a new one, so a
// reader made before a replacement must not be used after it. The entry's offset goes along as the
// position of the block in the file.
ByteReader TPRC::BlockReader(const TRscBlock& block) const {
  return ByteReader(ByteSpan(block.Data), fileName_, block.Entry.Offset);
}

// The directory is parsed again on each pass and gives the order, while the contents come from
// blocks_ once a key is there. Passes on one open list therefore belong to the same database.
// Copying happens inside the loop, so after a false answer from the first pass only the resources
// up to the stopping one are in the list.
bool TPRC::ProcessResources(TPalmType type, ByteSpan database, const std::string& fileName, bool write) {
  fileName_ = fileName;
  TPalmDatabase db = TPalmDatabase::Read(database, fileName);
  if (!blocksOpen_) OpenBlocks();
  // Only the first pass sets these, so later passes leave the header and gap for WriteBlocks
  // unchanged.
  if (!haveDatabase_) {
    header_ = db.Header;
    gap_ = db.Gap;
    haveDatabase_ = true;
  }
  for (const TPalmDirEntry& entry : db.Entries) {
    const std::string key = PalmBlockKey(entry.Type, entry.Id);
    auto it = blocks_.find(key);
    // Comes before the type test, because WriteBlocks needs the resources of other types too. A
    // key already present keeps its block with the edits of earlier passes.
    if (it == blocks_.end()) {
      TRscBlock block;
      block.Entry = entry;
      block.Data.assign(database.begin() + entry.Offset, database.begin() + entry.Offset + entry.Length);
      it = blocks_.emplace(key, std::move(block)).first;
    }
    if (entry.Type != type) continue;
    const bool goOn = Dispatch(it->second, type, write);
    if (TTask* task = GlobalTask()) task->Step();
    if (!goOn) return false;
  }
  return true;
}

// Sizes come from block.Data, as the Offset and Length in an entry still describe the file as
// read. The header goes out unchanged, its resource count included. If this throws, the list
// stays; after success it is gone and a second call throws.
std::vector<std::uint8_t> TPRC::WriteBlocks() {
  if (!haveDatabase_) throw Exception(WideString(u"Palm database written before it was read"));
  std::vector<std::uint8_t> out(header_.Bytes.begin(), header_.Bytes.end());
  // Where the first data will lie: with two blocks and a two-byte gap, 78 + 20 + 2 = 100. If that
  // block holds 30 bytes, the next entry gets 130. The sum is 64 bits wide so that passing the
  // 32-bit limit can be seen.
  std::uint64_t offset = kPalmHeaderSize + kPalmDirEntrySize * blocks_.size() + gap_.size();
  for (const auto& [key, block] : blocks_) {
    if (offset > std::numeric_limits<std::uint32_t>::max())
      throw EPalmWriteError(Format(SPalmDatabaseTooLarge, {Utf8ToWide(fileName_)}));
    out.resize(out.size() + kPalmDirEntrySize);
    const std::size_t at = out.size() - kPalmDirEntrySize;
    PutPalmU32(out, at, block.Entry.Type);
    PutPalmU16(out, at + 4, block.Entry.Id);
    PutPalmU32(out, at + 6, static_cast<std::uint32_t>(offset));
    offset += block.Data.size();
  }
  out.insert(out.end(), gap_.begin(), gap_.end());
  // Walks the map in the same order as the directory loop above; the offsets written there depend
  // on it.
  for (const auto& [key, block] : blocks_) out.insert(out.end(), block.Data.begin(), block.Data.end());
  FreeBlocks();
  return out;
}

// Each resource gets a fresh record, and the resource event sees it before a reader touches the
// block. Plain string types keep the type text as Kind and "0" as Item. A type without a reader
// counts as done and lets the pass go on.
bool TPRC::Dispatch(TRscBlock& block, TPalmType type, bool write) {
  TPRCResource record;
  record.ResType = PalmTypeText(block.Entry.Type);
  record.ResId = PalmDecimal(block.Entry.Id);
  record.Kind = PalmTypeText(type);
  if (OnResource && !OnResource(*this, record)) return false;
  if (type == PalmType("tFRM")) {
    ReadForm(block, record, write);
  } else if (type == PalmType("MBAR")) {
    ReadMenu(block, record, write);
  } else if (type == PalmType("Tbmp") || type == PalmType("tAIB")) {
    ReadBitmapFamily(block, record, write);
  } else if (type == PalmType("tSTR") || type == PalmType("tAIN") || type == PalmType("taic") ||
             type == PalmType("tver")) {
    StringItem(block, 0, record, write);
  } else if (type == PalmType("tAIS")) {
    // Sixteen strings stand back to back, items "0" to "15". Each starts where the one before
    // ended after its possible replacement, so pos must be carried along.
    std::size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
      record.Item = PalmDecimal(static_cast<unsigned>(i));
      pos = StringItem(block, pos, record, write);
    }
  } else if (type == PalmType("tSTL")) {
    ReadStringList(block, record, write);
  } else if (type == PalmType("Talt")) {
    ReadAlert(block, record, write);
  }
  return true;
}

// Current is saved before the handler runs, since the handler changes record in place and
// ReplaceString compares the two. Without a handler nothing is written; in a read pass its answer
// has no effect.
bool TPRC::FireItem(TPRCResource& record, bool write) {
  Current = record;
  if (!OnItem) return false;
  const bool allowed = OnItem(*this, record, write);
  return write && allowed;
}

// Positions count the stored bytes, not the characters of the converted text. An unchanged "OK" at
// 8 takes two bytes and its zero, so the next string begins at 11.
std::size_t TPRC::StringItem(TRscBlock& block, std::size_t pos, TPRCResource& record, bool write) {
  ByteReader reader = BlockReader(block);
  reader.Seek(pos, "string");
  const std::string bytes = ReadPalmString(reader);
  record.Text = ToWide(bytes);
  if (FireItem(record, write)) return ReplaceString(block, pos, bytes.size(), record, false);
  return pos + bytes.size() + 1;
}

// Builds the whole block anew from the bytes before the string, the new string with its zero, and
// the bytes behind the old one. The block is swapped only at the end, so a failure on the way
// leaves it as it was. StringItem passes false for pad.
std::size_t TPRC::ReplaceString(TRscBlock& block, std::size_t pos, std::size_t oldLength, const TPRCResource& record,
                                bool pad) {
  SizeDelta = 0;
  const std::size_t oldEnd = pos + oldLength + 1;
  if (oldEnd > block.Data.size()) throw Exception(WideString(u"Palm string replaced outside its resource"));
  // Texts that compare equal leave the bytes alone, with SizeDelta at 0.
  if (WideCompareText(record.Text, Current.Text) == 0) return oldEnd;
  // The old length is that of the bytes as they stand, so a text that does
  // not convert back byte for byte still cuts at the right place.
  const std::string bytes = ToWrite(record.Text);
  std::vector<std::uint8_t> data;
  data.reserve(block.Data.size() + bytes.size() + 2);
  data.insert(data.end(), block.Data.begin(), block.Data.begin() + static_cast<std::ptrdiff_t>(pos));
  data.insert(data.end(), bytes.begin(), bytes.end());
  data.push_back(0);
  std::int64_t delta = static_cast<std::int64_t>(bytes.size()) - static_cast<std::int64_t>(oldLength);
  // With pad, "Open" to "Close" grows by 1 and gets a second zero, making 2; "Close" to "Open"
  // shrinks by 1 and comes out at 0. The test on the lowest bit holds for negative changes too.
  if (pad && (delta & 1)) {
    data.push_back(0);
    ++delta;
  }
  data.insert(data.end(), block.Data.begin() + static_cast<std::ptrdiff_t>(oldEnd), block.Data.end());
  if (data.size() > std::numeric_limits<std::uint32_t>::max())
    throw EPalmWriteError(Format(SPalmDatabaseTooLarge, {Utf8ToWide(fileName_)}));
  block.Data = std::move(data);
  SizeDelta = static_cast<std::int32_t>(delta);
  // Points just behind the terminator; a padding zero is not counted in.
  return pos + bytes.size() + 1;
}

// The block holds a prefix string, a 16-bit count and that many strings. With an empty prefix the
// count is at 1 and the first string at 3.
void TPRC::ReadStringList(TRscBlock& block, TPRCResource& record, bool write) {
  record.Kind = u"ListItem";
  record.Item = u"Prefix";
  std::size_t pos = StringItem(block, 0, record, write);
  // Made only now, because replacing the prefix can move the count and swap the data.
  ByteReader reader = BlockReader(block);
  reader.Seek(pos, "string list");
  const std::size_t count = reader.ReadU16BE("string count");
  // Every string takes at least its zero byte.
  reader.CheckCount(count, 1, "string list");
  pos = reader.Position();
  for (std::size_t i = 0; i < count; ++i) {
    record.Item = PalmDecimal(i);
    pos = StringItem(block, pos, record, write);
  }
}

// Four 16-bit numbers come first, so the title starts at 8. They are read before the first
// StringItem call, which may replace the data under the reader. The alert type stays in Extra for
// the title, the message and the buttons alike.
void TPRC::ReadAlert(TRscBlock& block, TPRCResource& record, bool write) {
  ByteReader reader = BlockReader(block);
  record.Extra = reader.ReadU16BE("alert type");
  reader.Skip(2, "alert help id");
  const std::size_t buttons = reader.ReadU16BE("alert buttons");
  reader.Skip(2, "alert default button");
  // Title and message, then one string a button: a zero byte each at least.
  reader.CheckCount(buttons + 2, 1, "alert strings");
  record.Kind = u"Title";
  record.Item = u"0";
  std::size_t pos = StringItem(block, 8, record, write);
  record.Kind = u"Message";
  record.Item = u"0";
  pos = StringItem(block, pos, record, write);
  record.Kind = u"Button";
  // Buttons are numbered from 1, unlike the items of a string list, which start at 0.
  for (std::size_t i = 1; i <= buttons; ++i) {
    record.Item = PalmDecimal(i);
    pos = StringItem(block, pos, record, write);
  }
}

// littleEndian matters only for the 16-bit length.
std::string TPRC::ReadPalmString(ByteReader& reader, TPalmStringForm form, bool littleEndian) {
  switch (form) {
    case psfByteLength: return reader.ReadString(reader.ReadU8("string length"), "string");
    case psfWordLength: {
      const std::size_t length = littleEndian ? reader.ReadU16LE("string length") : reader.ReadU16BE("string length");
      return reader.ReadString(length, "string");
    }
    case psfZeroTerminated: break;
  }
  return reader.ReadZString("string");
}

void TPRC::WritePalmString(std::vector<std::uint8_t>& out, std::string_view text, TPalmStringForm form,
                           bool littleEndian) {
  switch (form) {
    case psfByteLength:
      // A longer text is cut to what the length can state: 300 bytes become 255 behind a length of
      // 0xFF. The cut counts bytes, not characters.
      if (text.size() > 0xFF) text = text.substr(0, 0xFF);
      out.push_back(static_cast<std::uint8_t>(text.size()));
      out.insert(out.end(), text.begin(), text.end());
      return;
    case psfWordLength: {
      if (text.size() > 0xFFFF) text = text.substr(0, 0xFFFF);
      const auto length = static_cast<std::uint16_t>(text.size());
      // A length of 300, 0x012C, goes out as 2C 01 in this order and as 01 2C in the other.
      if (littleEndian) {
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
      } else {
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(length));
      }
      out.insert(out.end(), text.begin(), text.end());
      return;
    }
    case psfZeroTerminated: break;
  }
  // The text is copied as it is, so it must hold no zero byte, or it reads back shorter.
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace gs
