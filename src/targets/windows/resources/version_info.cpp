/*
 * Parses a version resource into a tree of blocks, picks the string table that is to carry the
 * built language, and writes the tree again with new texts and lengths. All blocks share one
 * context: reading asks its Text callback for the output texts, PrepareBuild stores the chosen
 * table's old key and the code page there, and TWinVar uses them to change the matching language
 * pair. The order is Read, PrepareBuild, ComputeSizes, Write, because each step relies on what the
 * one before it left in the tree or the context.
 */
#include "targets/windows/resources/version_info.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/windows/resources/winres_strings.h"

namespace gs {

namespace {

// Adding 3 and clearing the two low bits gives 44 for 41 to 44, and 48 for 45.
std::size_t VersionRoundUp4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// The header, the key with its terminator and the padding after it.
std::size_t HeaderSizeOf(const WideString& key) { return VersionRoundUp4(6 + 2 * (key.size() + 1)); }

// Up to the next multiple of 4 from the start of the resource, as far as the
// data goes.
std::string ReadAlignment(ByteReader& input) {
  // The position counts from the start of the reader's data, so the reader must begin where the
  // resource does. At position 42 the remainder is 2 and two bytes are taken.
  std::size_t r = input.Position() % 4;
  if (r == 0) return {};
  std::size_t n = 4 - r;
  // The last block may end without its padding; asking for more than is left would raise.
  if (n > input.Remaining()) n = input.Remaining();
  return input.ReadString(n, "version block padding");
}

// Zero 32-bit values that some compilers leave between blocks.
std::string SkipZeroWords(ByteReader& input) {
  std::string skipped;
  // Looks at a word before taking it, so the first non-zero word, normally the next block's
  // header, stays unread.
  while (input.Remaining() >= 4 && input.U32LEAt(input.Position(), "version block padding") == 0) {
    skipped += input.ReadString(4, "version block padding");
  }
  return skipped;
}

// Folds the case of ASCII letters only; other characters must match exactly.
bool SameKey(const WideString& a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

void Line(std::string& out, int depth, const std::string& text) {
  out += std::string(2 * static_cast<std::size_t>(depth), ' ') + text + "\n";
}

std::string HeaderText(const TWinVersionObject& o) {
  return "\"" + WideToUtf8(o.Key) + "\" length " + std::to_string(o.Length) + " value " +
         std::to_string(o.ValueLength) + " type " + std::to_string(o.Type);
}

}  // namespace

// Language 0x0409 with code page 1200 gives "040904b0".
WideString VersionTableKey(std::uint16_t languageId, std::uint16_t codePage) {
  // Lower-case digits, whatever the formatter's own case of hexadecimal.
  WideString key = Format(u"%.4x%.4x", {static_cast<unsigned>(languageId), static_cast<unsigned>(codePage)});
  for (auto& c : key) {
    if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return key;
}

namespace {

// Reads four hexadecimal digits of an eight-character key starting at the given index. "040904b0"
// gives 0x0409 at 0 and 0x04B0, which is 1200, at 4. A key of another length or with another
// character gives -1, which no four digits can produce, so callers can tell it from language 0.
int VersionKeyHex(const WideString& key, std::size_t at) {
  if (key.size() != 8) return -1;
  int v = 0;
  for (char16_t c : std::u16string_view(key).substr(at, 4)) {
    v <<= 4;
    if (c >= u'0' && c <= u'9') v |= c - u'0';
    else if (c >= u'a' && c <= u'f') v |= c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') v |= c - u'A' + 10;
    else return -1;
  }
  return v;
}

}  // namespace

int VersionKeyLanguage(const WideString& key) { return VersionKeyHex(key, 0); }
int VersionKeyCodePage(const WideString& key) { return VersionKeyHex(key, 4); }

// Leaves the input on the multiple of 4 where the block's value or its first child begins.
void TWinVersionObject::ReadHeader(ByteReader& input) {
  Length = input.ReadU16LE("version block length");
  ValueLength = input.ReadU16LE("version block value length");
  Type = input.ReadU16LE("version block type");
  Key = input.ReadZWideLE("version block key");
  KeyPadding = ReadAlignment(input);
}

// The key is a parameter because a translated string table is written under another key than the
// one it was read with. Length and ValueLength go out as they stand, so ComputeSizes must have run
// first.
void TWinVersionObject::WriteHeader(ByteWriter& output, const WideString& key) const {
  output.WriteU16LE(Length);
  output.WriteU16LE(ValueLength);
  output.WriteU16LE(Type);
  output.WriteZWideLE(key);
  output.Align(4);
}

std::size_t TWinVersionObject::HeaderSize() const { return HeaderSizeOf(Key); }

// The length field has 16 bits; a larger block raises here instead of being written with a length
// cut short.
void TWinVersionObject::SetLength(std::size_t length) {
  if (length > 0xFFFF) throw Exception(SVersionBlockTooLong, {Key, static_cast<unsigned long long>(length)});
  Length = static_cast<std::uint16_t>(length);
}

// --- fixed file information -------------------------------------------------

void TWinFixedFileInfo::Read(ByteReader& input) {
  for (auto& f : Fields) f = input.ReadU32LE("VS_FIXEDFILEINFO");
}

void TWinFixedFileInfo::Write(ByteWriter& output) const {
  for (auto f : Fields) output.WriteU32LE(f);
  output.WriteBytes(Extra);
}

// --- strings ----------------------------------------------------------------

void TWinString::Read(ByteReader& input) {
  // Taken before the header, because a block's Length counts from its own first byte.
  std::size_t start = input.Position();
  ReadHeader(input);
  if (ValueLength != 0) {
    // The text ends at its terminator, and never beyond the block.
    std::size_t end = start + Length;
    // A length that points past the data, or back before the text, cannot bound the string; the
    // end of the data takes its place. This also keeps the subtraction in the loop below from
    // wrapping around.
    if (end > input.Size() || end < input.Position()) end = input.Size();
    while (end - input.Position() >= 2) {
      char16_t c = static_cast<char16_t>(input.ReadU16LE("version string"));
      // The terminator is consumed but not stored; ComputeSizes counts it again.
      if (c == 0) break;
      Text.push_back(c);
    }
  }
  Padding = ReadAlignment(input);
  // Zero words are taken here, since the table's loop would otherwise read them as the header of
  // another string.
  Padding += SkipZeroWords(input);
  // Only non-empty strings of the native table become rows. The callback gets the key and the
  // native text, and its answer waits in OutputText until PrepareBuild decides whether and in
  // which table it is used.
  HasRow = TableIndex == Context().NativeTable && !Text.empty();
  if (HasRow) OutputText = Context().Text ? Context().Text(Key, Text) : Text;
}

void TWinString::ComputeSizes() {
  if (!Rewrite) return;  // keeps the lengths it was read with
  // The value length counts UTF-16 units with the terminator, while the block length counts bytes.
  // Key "Name" with text "Abc" has a header of 6 + 2 * 5 = 16 bytes and 4 units of value, so the
  // lengths are 24 and 4.
  std::size_t valueLength = OutputText.size() + 1;
  SetLength(HeaderSize() + 2 * valueLength);
  ValueLength = static_cast<std::uint16_t>(valueLength);
}

void TWinString::Write(ByteWriter& output) const {
  WriteHeader(output, Key);
  // A string read without a value gets none, not even a terminator.
  if (ValueLength != 0) output.WriteZWideLE(Rewrite ? OutputText : Text);
  output.Align(4);
}

// --- string tables ----------------------------------------------------------

void TWinStringTable::Read(ByteReader& input) {
  std::size_t start = input.Position();
  ReadHeader(input);
  // Counted by the bytes taken, which is the sum of the strings' lengths and
  // paddings in a sound file, and always moves forward in a damaged one.
  while (input.Position() - start < Length && !input.Eof()) {
    // The table's index goes to each string, which compares it with the context's native table to
    // know whether it is a row.
    auto s = std::make_unique<TWinString>(Context(), Index);
    s->Read(input);
    Strings.push_back(std::move(s));
  }
}

void TWinStringTable::ComputeSizes() {
  // Measured with the key that Write will use: the key read may differ in length from the eight
  // characters of the built one.
  std::size_t length = HeaderSizeOf(Translated ? VersionTableKey(Context().LanguageId, Context().CodePage) : Key);
  for (auto& s : Strings) {
    s->ComputeSizes();
    // A string's own Length leaves out the padding after it, but the table's Length includes it: a
    // string of 42 bytes adds 44.
    length += VersionRoundUp4(s->Length);
  }
  SetLength(length);
}

void TWinStringTable::Write(ByteWriter& output) const {
  WriteHeader(output, Translated ? VersionTableKey(Context().LanguageId, Context().CodePage) : Key);
  for (const auto& s : Strings) s->Write(output);
}

// --- string file info -------------------------------------------------------

void TWinStringFileInfo::Read(ByteReader& input) {
  std::size_t start = input.Position();
  ReadHeader(input);
  while (input.Position() - start < Length && !input.Eof()) {
    // Tables are numbered through the whole resource, not within this block: with FirstTable 2 and
    // one table already read, the next is number 3.
    auto t = std::make_unique<TWinStringTable>(Context(), FirstTable + static_cast<int>(Tables.size()));
    t->Read(input);
    Tables.push_back(std::move(t));
  }
  // Filler after the last table is passed over, so the root finds the next block's header.
  SkipZeroWords(input);
}

void TWinStringFileInfo::ComputeSizes() {
  std::size_t length = HeaderSize();
  for (auto& t : Tables) {
    t->ComputeSizes();
    length += VersionRoundUp4(t->Length);
  }
  SetLength(length);
}

void TWinStringFileInfo::Write(ByteWriter& output) const {
  WriteHeader(output, Key);
  for (const auto& t : Tables) t->Write(output);
}

// --- var file info ----------------------------------------------------------

void TWinVar::Read(ByteReader& input) {
  ReadHeader(input);
  // A value length beyond the data takes what is left instead of raising.
  std::size_t n = ValueLength < input.Remaining() ? ValueLength : input.Remaining();
  Value = input.ReadBytes(n, "version translation");
  ReadAlignment(input);
}

// Needs the context as PrepareBuild leaves it: KeepPairs, the built language and code page, and
// the old key of the translated table.
void TWinVar::ComputeSizes() {
  if (ValueLength == 0) return;
  // Remembered in the block, so that Write puts out the same form of the value that was measured
  // here.
  Kept = Context().KeepPairs;
  if (Kept) return;
  // The pair of the translated table (its key as read, else its language,
  // else the first pair) becomes the built language's pair; the other
  // pairs stay, but never twice the same.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
  // A value that is not made of whole four-byte pairs gives no pairs at all, and the built pair
  // alone replaces it.
  if (Value.size() % 4 == 0) {
    for (std::size_t i = 0; i + 4 <= Value.size(); i += 4)
      pairs.emplace_back(static_cast<std::uint16_t>(Value[i] | (Value[i + 1] << 8)),
                         static_cast<std::uint16_t>(Value[i + 2] | (Value[i + 3] << 8)));
  }
  const std::pair<std::uint16_t, std::uint16_t> built{Context().LanguageId, Context().CodePage};
  std::size_t replace = 0;
  const WideString& key = Context().TranslatedKey;
  if (key.size() == 8 && !pairs.empty()) {
    auto hex = [](std::u16string_view digits) {
      unsigned v = 0;
      for (char16_t c : digits) {
        v <<= 4;
        if (c >= u'0' && c <= u'9') v |= c - u'0';
        else if (c >= u'a' && c <= u'f') v |= c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') v |= c - u'A' + 10;
        else return -1;
      }
      return static_cast<int>(v);
    };
    const int language = hex(std::u16string_view(key).substr(0, 4));
    const int codePage = hex(std::u16string_view(key).substr(4, 4));
    auto exact = std::find(pairs.begin(), pairs.end(), std::make_pair<std::uint16_t, std::uint16_t>(
                                                           static_cast<std::uint16_t>(language),
                                                           static_cast<std::uint16_t>(codePage)));
    // The key and the pairs can name different code pages for one language, so a pair with the
    // right language is accepted when none matches in full.
    auto sameLanguage = std::find_if(pairs.begin(), pairs.end(), [language](const auto& p) { return p.first == language; });
    if (exact != pairs.end())
      replace = static_cast<std::size_t>(exact - pairs.begin());
    else if (sameLanguage != pairs.end())
      replace = static_cast<std::size_t>(sameLanguage - pairs.begin());
  }
  Pairs.clear();
  // The extra condition gives one round for an empty list, where replace is 0 and the built pair
  // is added. With pairs 0409:04b0 and 0407:04b0, translated key "040904b0" and built pair
  // 0407:04b0, the first becomes 0407:04b0, the second is then a duplicate and is dropped, and
  // ValueLength falls from 8 to 4.
  for (std::size_t i = 0; i < pairs.size() || (i == 0 && pairs.empty()); ++i) {
    auto p = i == replace ? built : pairs[i];
    if (std::find(Pairs.begin(), Pairs.end(), p) == Pairs.end()) Pairs.push_back(p);
  }
  ValueLength = static_cast<std::uint16_t>(4 * Pairs.size());
  SetLength(HeaderSize() + ValueLength);
}

void TWinVar::Write(ByteWriter& output) const {
  WriteHeader(output, Key);
  // Kept pairs go out as the bytes that were read; otherwise the list made by ComputeSizes is
  // written.
  if (Kept) {
    output.WriteBytes(Value);
  } else if (ValueLength != 0) {
    for (const auto& [language, codePage] : Pairs) {
      output.WriteU16LE(language);
      output.WriteU16LE(codePage);
    }
  }
  output.Align(4);
}

void TWinVarFileInfo::Read(ByteReader& input) {
  std::size_t start = input.Position();
  ReadHeader(input);
  while (input.Position() - start < Length && !input.Eof()) {
    auto v = std::make_unique<TWinVar>(Context());
    v->Read(input);
    Vars.push_back(std::move(v));
  }
}

void TWinVarFileInfo::ComputeSizes() {
  std::size_t length = HeaderSize();
  for (auto& v : Vars) {
    v->ComputeSizes();
    length += VersionRoundUp4(v->Length);
  }
  SetLength(length);
}

void TWinVarFileInfo::Write(ByteWriter& output) const {
  WriteHeader(output, Key);
  for (const auto& v : Vars) v->Write(output);
}

// --- other blocks -------------------------------------------------------------

void TWinVersionRawBlock::Read(ByteReader& input) {
  // Read without moving on, so that Bytes holds the whole block with its header and can be written
  // back unchanged.
  std::size_t length = input.U16LEAt(input.Position(), "version block length");
  // A block always takes at least its header, so the root moves on.
  if (length < 6) length = 6;
  if (length > input.Remaining()) length = input.Remaining();
  Bytes = input.ReadBytes(length, "version block");
  Length = static_cast<std::uint16_t>(length);
}

void TWinVersionRawBlock::Write(ByteWriter& output) const {
  output.WriteBytes(Bytes);
  output.Align(4);
}

// --- root ---------------------------------------------------------------------

void TWinVersionInfo::Read(ByteReader& input) {
  std::size_t start = input.Position();
  ReadHeader(input);
  HasFixed = ValueLength != 0;
  if (HasFixed) {
    Fixed.Read(input);
    // The fields take 52 bytes; a longer value keeps its remaining bytes, which are written back
    // after them.
    if (ValueLength > 52) Fixed.Extra = input.ReadBytes(ValueLength - 52u, "VS_FIXEDFILEINFO");
  }
  ValuePadding = ReadAlignment(input);
  // Counts the tables over all string blocks, so that each table's Index equals its place in
  // AllTables.
  int tables = 0;
  while (!input.Eof() && input.Position() - start < Length) {
    // Fewer bytes than the three 16-bit header fields cannot begin a block.
    if (input.Remaining() < 6) break;
    // The key decides the kind of block but lies behind the 6 bytes of header fields. A second
    // reader looks at it, so that the block's own Read still starts at the header.
    ByteReader peek = input.SubFrom(input.Position() + 6, "version block key");
    WideString key = peek.ReadZWideLE("version block key");
    if (SameKey(key, u"StringFileInfo")) {
      auto block = std::make_unique<TWinStringFileInfo>(Context(), tables);
      block->Read(input);
      tables += static_cast<int>(block->Tables.size());
      StringFileInfos.push_back(std::move(block));
    } else if (SameKey(key, u"VarFileInfo")) {
      auto block = std::make_unique<TWinVarFileInfo>(Context());
      block->Read(input);
      VarFileInfos.push_back(std::move(block));
    } else {
      auto block = std::make_unique<TWinVersionRawBlock>(Context());
      block->Read(input);
      OtherBlocks.push_back(std::move(block));
    }
    ReadAlignment(input);
  }
}

// The pointers belong to the tree and hold only as long as it does. The order is that of reading,
// which lets NativeTable serve as an index into the list.
std::vector<TWinStringTable*> TWinVersionInfo::AllTables() const {
  std::vector<TWinStringTable*> tables;
  for (auto& b : StringFileInfos)
    for (auto& t : b->Tables) tables.push_back(t.get());
  return tables;
}

// Chooses the table that becomes or already is the built language's: one with exactly that
// language, else one with the same primary language, else the native table. It then marks the
// strings to rewrite. It changes only the tree and the context; lengths follow in ComputeSizes.
void TWinVersionInfo::PrepareBuild() {
  const std::vector<TWinStringTable*> tables = AllTables();
  Context().TranslatedKey.clear();
  Context().KeepPairs = false;
  if (tables.empty()) return;
  // A native index outside the list falls back to the first table.
  const std::size_t nativeIndex =
      Context().NativeTable >= 0 && static_cast<std::size_t>(Context().NativeTable) < tables.size()
          ? static_cast<std::size_t>(Context().NativeTable)
          : 0;
  TWinStringTable& native = *tables[nativeIndex];
  const std::uint16_t builtLanguage = Context().LanguageId;
  TWinStringTable* chosen = nullptr;
  for (TWinStringTable* t : tables)
    if (!chosen && VersionKeyLanguage(t->Key) == builtLanguage) chosen = t;
  // Keys of other sub-languages of the built language count as it.
  for (TWinStringTable* t : tables) {
    const int language = VersionKeyLanguage(t->Key);
    // The low ten bits are the primary language: 0x0407 and 0x0C07 both give 0x007, so an Austrian
    // table can carry a German build. The test for a negative value keeps out keys that are not
    // readable, since -1 would give 0x3FF.
    if (!chosen && language >= 0 && (language & 0x3FF) == (builtLanguage & 0x3FFu)) chosen = t;
  }
  // Without the callback every string counts as translated.
  auto translated = [this](const TWinString& s) { return !Context().IsTranslated || Context().IsTranslated(s.Key); };
  if (!chosen) {
    chosen = &native;
    bool any = false;
    // One translated row is enough to turn the native table into the built language's table.
    for (auto& s : native.Strings) any = any || (s->HasRow && translated(*s));
    if (!any) {
      // Nothing is in the built language: the resource stays as it is.
      Context().KeepPairs = true;
      return;
    }
  }
  // The table's texts are UTF-16 whatever its key says: the built key
  // keeps the table's own code page.
  if (const int codePage = VersionKeyCodePage(chosen->Key); codePage >= 0)
    Context().CodePage = static_cast<std::uint16_t>(codePage);
  // A key already in the built language stays as it is written.
  chosen->Translated = VersionKeyLanguage(chosen->Key) != builtLanguage;
  // The key as read, because the language pairs still name the table by it.
  Context().TranslatedKey = chosen->Key;
  if (chosen == &native) {
    // All rows are rewritten, the untranslated ones too: their OutputText is whatever the Text
    // callback gave for them.
    for (auto& s : native.Strings) s->Rewrite = s->HasRow;
    return;
  }
  // Another table carries the build: it takes the native table's translated
  // texts by key, and the strings of the native table it does not have.
  for (auto& row : native.Strings) {
    if (!row->HasRow) continue;
    TWinString* own = nullptr;
    // The first string with the key wins, in any ASCII case, so "filedescription" meets
    // "FileDescription".
    for (auto& s : chosen->Strings)
      if (!own && SameKey(s->Key, row->Key)) own = s.get();
    if (own && !translated(*row)) continue;  // the language's own text stays
    if (!own) {
      auto added = std::make_unique<TWinString>(Context(), chosen->Index);
      // Type 1 marks a text value. The value length of 1 is only a mark that there is a value;
      // ComputeSizes puts the real count in its place.
      added->Type = 1;
      added->Key = row->Key;
      added->ValueLength = 1;
      own = added.get();
      chosen->Strings.push_back(std::move(added));
    }
    own->OutputText = row->OutputText;
    own->Rewrite = true;
    // With a value length of 0 the string would be measured with its text but written without it.
    if (own->ValueLength == 0) own->ValueLength = 1;
  }
}

bool TWinVersionInfo::BuildChangesAnything() const {
  if (Context().KeepPairs) return false;
  for (const TWinStringTable* t : AllTables()) {
    // A changed table key calls for a new image even when every text stays the same.
    if (t->Translated) return true;
    for (const auto& s : t->Strings)
      if (s->Rewrite && (s->OutputText != s->Text || s->ValueLength == 0)) return true;
  }
  return false;
}

// Children are measured before their parent's length is set, since a parent's length is the sum of
// its parts. With the usual key VS_VERSION_INFO the header takes 40 bytes, and the 52 bytes of
// fixed information bring the start of the first child to 92.
void TWinVersionInfo::ComputeSizes() {
  std::size_t value = HasFixed ? 52 + Fixed.Extra.size() : 0;
  std::size_t length = VersionRoundUp4(HeaderSize() + value);
  for (auto& b : StringFileInfos) {
    b->ComputeSizes();
    length += VersionRoundUp4(b->Length);
  }
  for (auto& b : VarFileInfos) {
    b->ComputeSizes();
    length += VersionRoundUp4(b->Length);
  }
  // Bytes already includes the block's header, so nothing is added for it.
  for (auto& b : OtherBlocks) length += VersionRoundUp4(b->Bytes.size());
  SetLength(length);
}

// Blocks come out grouped by kind, strings first and unknown blocks last, whatever their order was
// when read.
void TWinVersionInfo::Write(ByteWriter& output) const {
  WriteHeader(output, Key);
  if (HasFixed) Fixed.Write(output);
  output.Align(4);
  for (const auto& b : StringFileInfos) b->Write(output);
  for (const auto& b : VarFileInfos) b->Write(output);
  for (const auto& b : OtherBlocks) b->Write(output);
}

// Shows the strings' texts as read, not their output texts; "row" marks the strings that had one.
std::string TWinVersionInfo::Dump() const {
  std::string out;
  Line(out, 0, HeaderText(*this));
  if (HasFixed) {
    const auto& f = Fixed.Fields;
    // Each 32-bit field holds two numbers, the higher one first: 0x00010002 and 0x00030004 print
    // as 1.2.3.4.
    auto version = [](std::uint32_t hi, std::uint32_t lo) {
      return std::to_string(hi >> 16) + "." + std::to_string(hi & 0xFFFF) + "." + std::to_string(lo >> 16) + "." +
             std::to_string(lo & 0xFFFF);
    };
    char sig[16];
    std::snprintf(sig, sizeof sig, "%08X", static_cast<unsigned>(f[0]));
    Line(out, 1, std::string("fixed ") + sig + " file " + version(f[2], f[3]) + " product " + version(f[4], f[5]) +
                     " os " + std::to_string(f[8]) + " type " + std::to_string(f[9]));
  }
  for (const auto& b : StringFileInfos) {
    Line(out, 1, HeaderText(*b));
    for (const auto& t : b->Tables) {
      Line(out, 2, HeaderText(*t) + " table " + std::to_string(t->Index));
      for (const auto& s : t->Strings) {
        Line(out, 3, HeaderText(*s) + " = \"" + WideToUtf8(s->Text) + "\"" + (s->HasRow ? " row" : ""));
      }
    }
  }
  for (const auto& b : VarFileInfos) {
    Line(out, 1, HeaderText(*b));
    for (const auto& v : b->Vars) {
      std::string pairs;
      for (std::size_t i = 0; i + 4 <= v->Value.size(); i += 4) {
        char buf[16];
        // Bytes 09 04 B0 04 print as 0409:1200, the language in hexadecimal and the code page in
        // decimal.
        std::snprintf(buf, sizeof buf, " %04X:%u", static_cast<unsigned>(v->Value[i] | (v->Value[i + 1] << 8)),
                      static_cast<unsigned>(v->Value[i + 2] | (v->Value[i + 3] << 8)));
        pairs += buf;
      }
      Line(out, 2, HeaderText(*v) + pairs);
    }
  }
  for (const auto& b : OtherBlocks) Line(out, 1, "other block of " + std::to_string(b->Bytes.size()) + " bytes");
  return out;
}

// A scan is complete after Read, which has called the Text callback for each row; the output is
// then left untouched.
void ProcessVersionInfo(ByteReader& input, TWinVersionContext& context, bool writing, ByteWriter& output) {
  TWinVersionInfo info(context);
  info.Read(input);
  if (!writing) return;
  info.PrepareBuild();
  // A resource whose texts and keys all stay is written as it was read,
  // byte for byte.
  if (!info.BuildChangesAnything()) {
    // Takes all the reader's data, not what is left after parsing, so padding and filler that the
    // tree does not write back survive too.
    output.WriteBytes(input.Data());
    return;
  }
  info.ComputeSizes();
  info.Write(output);
}

}  // namespace gs
