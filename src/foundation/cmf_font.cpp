/*
 * Finds CMF bitmap fonts on disk, decodes their glyphs and draws text with them. TCmfFontFiles
 * scans folders and keeps just the name, size and style of each font file; the glyphs are decoded
 * when SelectFont first picks that file. TextHeight, TextExtent and TextOut go through SelectFont,
 * which matches the canvas font to a file and keeps the decoded fonts in Fonts, last used first.
 * ReadCmfHeader and LoadFromBytes read the same header layout separately, so a change to one needs
 * the other.
 */
#include "foundation/cmf_font.h"

#include <limits>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "foundation/font_strings.h"
#include "foundation/format_limits.h"
#include "foundation/code_pages.h"
#include "platform/ascii_text.h"

namespace gs {

namespace {

std::vector<std::uint8_t> ReadFontFileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EFOpenError(SFontFileOpenError, {fileName});
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    std::streamsize got = in.gcount();
    if (got <= 0) break;
    // The limit is tested before the block is added, so bytes never grows past it; the reported
    // offset is the number of bytes kept before this block.
    if (bytes.size() + static_cast<std::size_t>(got) > limits::kMaxCmfFileSize)
      throw EFormatError(fileName, bytes.size(), "font file", LoadResString(SFontFileTooLarge));
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  if (in.bad()) throw EFOpenError(SFontFileOpenError, {fileName});
  return bytes;
}

bool SameAnsiText(const AnsiString& a, const AnsiString& b) {
  return SameFontName(AnsiToWideCP(a, kCpAcp), AnsiToWideCP(b, kCpAcp));
}

bool HasExtensionCmf(const std::filesystem::path& path) {
  return SameAsciiText(path.extension().string(), ".cmf");
}

}  // namespace

// --- Header and font list --------------------------------------------------------

std::size_t SkipFileWrapper(ByteReader& reader) {
  std::size_t start = reader.Position();
  if (reader.HasBytesAt(start, 4) && reader.U8At(start, "wrapper") == 'F' && reader.U8At(start + 1, "wrapper") == 'I' &&
      reader.U8At(start + 2, "wrapper") == 'L' && reader.U8At(start + 3, "wrapper") == 'E') {
    reader.Skip(16, "file wrapper");
    std::size_t n = reader.ReadU8("file wrapper length");
    // A wrapper takes 16 + 1 + n + 19 bytes: with n = 5 the font header starts 41 bytes after the
    // wrapper's start.
    reader.Skip(n + 19, "file wrapper");
  }
  return reader.Position();
}

void ReadCmfHeader(ByteReader& reader, TCmfFontFile& file) {
  std::size_t p = SkipFileWrapper(reader);
  reader.Seek(p, "font header");
  reader.ReadU8("font header");
  file.Size = reader.ReadU8("font height");
  reader.ReadU8("font line gap");
  reader.ReadU8("font header");
  file.Style = TFontStyles::FromMask(reader.ReadU8("font style"));
  // Five bytes are read so far, so this skips to byte 24 of the header, where the face name
  // starts.
  reader.Skip(19, "font header");
  AnsiString name;
  // A name without a terminator ends at the end of the data or at the length limit rather than
  // raising, unlike ReadZString.
  while (!reader.Eof() && name.size() < limits::kMaxStringBytes) {
    std::uint8_t c = reader.ReadU8("face name");
    if (c == 0) break;
    name += static_cast<char>(c);
  }
  file.FaceName = name;
}

void ReadCmfHeader(const std::string& fileName, TCmfFontFile& file) {
  std::vector<std::uint8_t> bytes = ReadFontFileBytes(fileName);
  ByteReader reader(bytes, fileName);
  ReadCmfHeader(reader, file);
}

TCmfFontFile::TCmfFontFile(const std::string& fileName) : FileName(fileName) { ReadCmfHeader(fileName, *this); }

void TCmfFontFile::Assign(const TGsObject& source) {
  const auto& s = GsCast<TCmfFontFile>(source);
  FileName = s.FileName;
  FaceName = s.FaceName;
  Size = s.Size;
  Style = s.Style;
}

bool TCmfFontFile::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TCmfFontFile*>(&other);
  return o && o->FileName == FileName && o->FaceName == FaceName && o->Size == Size && o->Style == Style;
}

// An empty result stands for a missing key, value or folder, and ScanFolder takes it as nothing to
// scan. Trailing separators are stripped before "/Fonts" is added.
std::string AppForgeFontFolder(TRegistryStore& store) {
  TRegistry registry(store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly("SOFTWARE\\AppForge")) return std::string();
  std::string root = registry.ReadString("ROOTDIR");
  if (root.empty()) return std::string();
  while (!root.empty() && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  std::string folder = root + "/Fonts";
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) ? folder : std::string();
}

TCmfFontFiles::TCmfFontFiles() {
  ScanFolder(AppForgeFontFolder());
  // The second font folder of the platform has no counterpart here.
}

TCmfFontFiles::TCmfFontFiles(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) ScanFolder(folder);
}

int TCmfFontFiles::IndexOf(const TCmfFontFile& file) const {
  for (int i = 0; i < files_.Count(); ++i)
    if (files_[i]->IsEqual(file)) return i;
  return -1;
}

void TCmfFontFiles::Add(const std::string& fileName) {
  auto file = std::make_unique<TCmfFontFile>(fileName);
  // The file name takes part in IsEqual, so the same font under two paths is listed twice; only an
  // entry equal in all four fields is dropped.
  if (IndexOf(*file) < 0) files_.Add(std::move(file));
}

void TCmfFontFiles::ScanFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  std::vector<std::string> names;
  // The error_code forms keep folder errors from throwing: a folder that cannot be opened gives no
  // names, and a failure midway ends the loop with those found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (it->is_regular_file(fileError) && HasExtensionCmf(it->path())) names.push_back(it->path().string());
  }
  // Directory order is unspecified, and the searches return the first match, so sorting keeps the
  // choice the same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // A damaged or unreadable font must not keep the program from starting.
    try {
      Add(name);
    } catch (const ECancelException&) {
      throw;
    } catch (const Exception&) {
    }
  }
}

// Returns the first match in list order; a size of 0 matches any size, while the style must be
// equal. An empty result means no match.
std::string TCmfFontFiles::FindFile(const AnsiString& faceName, int size, TFontStyles style) const {
  for (const TCmfFontFile* file : files_)
    if (SameAnsiText(file->FaceName, faceName) && (size == 0 || file->Size == size) && file->Style == style)
      return file->FileName;
  return std::string();
}

std::string TCmfFontFiles::FindFileAnyStyle(const AnsiString& faceName, int size) const {
  for (const TCmfFontFile* file : files_)
    if (SameAnsiText(file->FaceName, faceName) && (size == 0 || file->Size == size)) return file->FileName;
  return std::string();
}

// --- Glyphs ------------------------------------------------------------------------

void TCmfFont::LoadFromFile(const std::string& fileName) {
  FileName = fileName;
  std::vector<std::uint8_t> bytes = ReadFontFileBytes(fileName);
  LoadFromBytes(bytes, fileName);
  FileName = fileName;
}

void TCmfFont::LoadFromBytes(ByteSpan bytes, const std::string& source) {
  FileName = source;
  Characters.clear();
  ByteReader reader(bytes, source);
  const std::size_t p = SkipFileWrapper(reader);
  reader.Seek(p, "font header");
  reader.ReadU8("font header");
  Height = reader.ReadU8("font height");
  LineGap = reader.ReadU8("font line gap");
  reader.ReadU8("font header");
  Style = TFontStyles::FromMask(reader.ReadU8("font style"));
  reader.Skip(3, "font header");
  // These four fields lie at bytes 8, 12, 16 and 20 of the header, and the offsets passed to Fail
  // below repeat those positions.
  const std::uint32_t count = reader.ReadU32LE("glyph count");
  FirstChar = reader.ReadI32LE("first character");
  const std::uint32_t tableOffset = reader.ReadU32LE("character table offset");
  const std::uint32_t glyphOffset = reader.ReadU32LE("glyph data offset");

  // The table and glyph offsets count from the header at p, after any wrapper. Comparing with
  // Size() - p avoids a sum that could wrap.
  if (tableOffset > reader.Size() - p) reader.Fail(p + 16, "character table offset", u"past the end of the file");
  reader.Seek(p + tableOffset, "character table");
  std::vector<TCharacterData> table = reader.ReadArray<TCharacterData>(
      count, 4, "character table",
      [](ByteReader& r) {
        TCharacterData entry;
        std::uint32_t b0 = r.ReadU8("glyph offset");
        std::uint32_t b1 = r.ReadU8("glyph offset");
        std::uint32_t b2 = r.ReadU8("glyph offset");
        entry.Offset = b0 | (b1 << 8) | (b2 << 16);
        entry.Width = r.ReadU8("glyph width");
        return entry;
      },
      limits::kMaxCmfGlyphs);

  // Table entries may point at the same glyph data, so the file's size does not bound the pixels;
  // the total is limited before a bitmap is allocated.
  std::size_t pixels = 0;
  for (const TCharacterData& entry : table) pixels += static_cast<std::size_t>(entry.Width) * Height;
  if (pixels > limits::kMaxCmfGlyphPixels)
    reader.Fail(p + tableOffset, "character table", LoadResString(SFontFileTooManyPixels));

  // The codes FirstChar .. FirstChar + N - 1 must all be ints; checked as a
  // distance from the largest int so the check itself cannot overflow.
  if (!table.empty() && FirstChar > 0 &&
      table.size() - 1 > static_cast<std::size_t>(std::numeric_limits<int>::max() - FirstChar))
    reader.Fail(p + 12, "first character", u"character codes past the largest code");
  if (glyphOffset > reader.Size() - p) reader.Fail(p + 20, "glyph data offset", u"past the end of the file");
  const std::size_t glyphData = p + glyphOffset;
  Characters.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TCharacterData& entry = table[i];
    if (entry.Offset > reader.Size() - glyphData) reader.Fail(glyphData, "glyph", u"past the end of the file");
    reader.Seek(glyphData + entry.Offset, "glyph");
    const int width = entry.Width;
    // Rows are padded to whole bytes: up to 8 pixels take 1 byte, up to 16 take 2, and wider ones
    // take 3.
    const int rowBytes = width <= 8 ? 1 : (width > 16 ? 3 : 2);
    const int rowBits = rowBytes * 8;
    auto character = std::make_unique<TCmfCharacter>();
    character->Code = FirstChar + static_cast<int>(i);
    character->Bitmap = TBitmap(width, Height, clWhite);
    for (int row = 0; row < Height; ++row) {
      std::uint32_t bits = 0;
      // The first byte ends up highest, so the leftmost pixel is the top bit: at width 10 a row
      // has 16 bits, where x = 0 tests bit 15 and x = 9 tests bit 6.
      for (int b = 0; b < rowBytes; ++b) bits = (bits << 8) | reader.ReadU8("glyph row");
      // Pixels past the row's 24 bits stay background.
      for (int x = 0; x < width && x < rowBits; ++x)
        if (bits & (1u << (rowBits - 1 - x))) character->Bitmap.SetPixel(x, row, clBlack);
    }
    Characters.push_back(std::move(character));
  }
}

// A code outside the font falls back to the first glyph; null comes back only for a font without
// glyphs. The difference is taken in long long because FirstChar may be far below zero. With
// FirstChar 32, 'A' (65) has index 33.
const TCmfCharacter* TCmfFont::GetCharacter(char16_t c) const {
  if (Characters.empty()) return nullptr;
  long long index = static_cast<long long>(c) - FirstChar;
  if (index < 0 || index >= static_cast<long long>(Characters.size())) index = 0;
  return Characters[static_cast<std::size_t>(index)].get();
}

// --- Renderer ------------------------------------------------------------------------

TCmfTextRenderer::TCmfTextRenderer(const TCmfFontFiles* files) : files_(files) {}

const TCmfFontFiles& TCmfTextRenderer::Files() const { return files_ ? *files_ : InstalledCmfFontFiles(); }

WideString TCmfTextRenderer::GetName() const { return LoadResString(SAppForgeRendererName); }

// Relaxes the match step by step: name, size and style, then name and size, then the name alone,
// then the first file listed. The reference stays valid when Fonts is reordered, since the fonts
// sit behind unique pointers.
TCmfFont& TCmfTextRenderer::SelectFont(TCanvas& canvas) {
  const TCmfFontFiles& files = Files();
  AnsiString name = WideToAnsiCP(canvas.Font.Name, kCpAcp);
  std::string fileName = files.FindFile(name, canvas.Font.Size, canvas.Font.Style);
  if (fileName.empty()) fileName = files.FindFileAnyStyle(name, canvas.Font.Size);
  if (fileName.empty()) fileName = files.FindFileAnyStyle(name, 0);
  if (fileName.empty()) fileName = files.Get(0)->FileName;
  for (std::size_t i = 0; i < Fonts.size(); ++i) {
    if (SameAnsiText(Fonts[i]->FileName, fileName)) {
      // Moves entry i to the front and keeps the order of the others: with A, B, C and i = 2 the
      // result is C, A, B.
      if (i > 0) std::rotate(Fonts.begin(), Fonts.begin() + static_cast<std::ptrdiff_t>(i),
                             Fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return *Fonts.front();
    }
  }
  auto font = std::make_unique<TCmfFont>();
  // Loading happens before the insert, so a font that fails to load never enters the cache.
  font->LoadFromFile(fileName);
  Fonts.insert(Fonts.begin(), std::move(font));
  return *Fonts.front();
}

int TCmfTextRenderer::TextHeight(TCanvas& canvas) { return SelectFont(canvas).LineHeight(); }

void TCmfTextRenderer::TextExtent(TCanvas& canvas, const WideString& text, int& height, int& width) {
  const TCmfFont& font = SelectFont(canvas);
  height = font.Height;
  width = 0;
  for (char16_t c : text)
    if (const TCmfCharacter* glyph = font.GetCharacter(c)) width += glyph->Bitmap.Width();
}

// x and y are the pen position and are left after the last glyph for the caller. A line break
// sends x to LeftMargin, not to the x passed in.
void TCmfTextRenderer::TextOut(TCanvas& canvas, const WideString& text, int& x, int& y) {
  const TCmfFont& font = SelectFont(canvas);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\n' || c == u'\r') {
      // Two different break characters in a row count as one break, so CR LF moves down one line
      // while LF LF moves down two.
      if (i + 1 < text.size() && (text[i + 1] == u'\n' || text[i + 1] == u'\r') && text[i + 1] != c) ++i;
      x = LeftMargin;
      y += font.LineHeight();
      continue;
    }
    const TCmfCharacter* glyph = font.GetCharacter(c);
    if (!glyph) continue;
    canvas.Draw(x, y, glyph->Bitmap);
    x += glyph->Bitmap.Width();
  }
}

// Places the text as one block by its measured size: in a width of 100, a text 40 wide starts at x
// + 30 when centred and at x + 60 when right-aligned.
void TCmfTextRenderer::DrawTextRect(TCanvas& canvas, const WideString& text, int hAlign, int vAlign, int x, int y,
                                    int width, int height) {
  int h = 0, w = 0;
  TextExtent(canvas, text, h, w);
  int left = x;
  if (hAlign == kAlignCenter)
    left = x + (width - w) / 2;
  else if (hAlign == kAlignRight)
    left = x + width - w;
  int top = y;
  if (vAlign == kAlignVCenter)
    top = y + (height - h) / 2;
  else if (vAlign == kAlignBottom)
    top = y + height - h;
  TextOut(canvas, text, left, top);
}

void TCmfTextRenderer::ListFonts(TGsWideStringList& list, TGsScripts) {
  list.Clear();
  const TCmfFontFiles& files = Files();
  for (int i = 0; i < files.Count(); ++i) {
    WideString name = AnsiToWideCP(files.Get(i)->FaceName, kCpAcp);
    bool listed = false;
    for (int j = 0; j < list.Count() && !listed; ++j) listed = SameFontName(list.GetString(j), name);
    if (!listed) list.Add(name);
  }
}

void TCmfTextRenderer::ListSizes(const WideString& fontName, std::vector<int>& list) {
  list.clear();
  const TCmfFontFiles& files = Files();
  for (int i = 0; i < files.Count(); ++i) {
    const TCmfFontFile* file = files.Get(i);
    if (SameFontName(AnsiToWideCP(file->FaceName, kCpAcp), fontName) &&
        std::find(list.begin(), list.end(), file->Size) == list.end())
      list.push_back(file->Size);
  }
}

void TCmfTextRenderer::ListStyles(const WideString& fontName, int size, std::vector<int>& list) {
  const TCmfFontFiles& files = Files();
  for (int i = 0; i < files.Count(); ++i) {
    const TCmfFontFile* file = files.Get(i);
    if (SameFontName(AnsiToWideCP(file->FaceName, kCpAcp), fontName) && file->Size == size &&
        std::find(list.begin(), list.end(), file->Style.Mask()) == list.end())
      list.push_back(file->Style.Mask());
  }
}

const TBitmap* TCmfTextRenderer::GetFontBitmap(const WideString&) { return ProgramBitmap("CmfFont"); }

// The folder scan runs once, at the first call; later callers share the same list.
TCmfFontFiles& InstalledCmfFontFiles() {
  static TCmfFontFiles files;
  return files;
}

TCmfTextRenderer& RegisterCmfTextRenderer() {
  // The initialiser of a static runs once, so repeated calls return the same renderer and add it
  // to TextRenderers a single time. The instance is static too because the pointer to it outlives
  // the lambda.
  static TCmfTextRenderer* renderer = [] {
    static TCmfTextRenderer instance;
    TextRenderers().Add(&instance);
    return &instance;
  }();
  return *renderer;
}

}  // namespace gs
