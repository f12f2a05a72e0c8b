// The bitmap fonts of the AppForge mobile platform (.cmf files): the list of
// installed font files with their face names, sizes and styles, the reader of
// a font's glyphs, and the text renderer that measures and draws with them so
// that such forms show as they will look on the device.
//
// A .cmf file (little-endian): an optional wrapper («FILE», 12 bytes, a byte
// n, n + 19 bytes), then the font header at P: byte 1 height, byte 2 extra
// line spacing, byte 4 style flags, at 8 the glyph count N, at 12 the first
// character code, at 16 and 20 the offsets (from P) of the character table
// and of the glyph data, at 24 the NUL-terminated face name. The character
// table has N entries of a 24-bit glyph offset and a width byte; a glyph is
// height rows of 1, 2 or 3 bytes (width up to 8, up to 16, more), the
// highest bit the leftmost pixel, a set bit ink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/objects.h"
#include "foundation/text_renderers.h"
#include "platform/canvas.h"
#include "platform/registry_store.h"
#include "platform/text_types.h"

namespace gs {

// A font file that cannot be opened (the class library's file-stream error).
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// The header fields the font list needs.
class TCmfFontFile : public TGsObject {
  GS_OBJECT(TCmfFontFile)
 public:
  TCmfFontFile() = default;
  // Reads size, style and face name from the file (ReadCmfHeader).
  explicit TCmfFontFile(const std::string& fileName);

  std::string FileName;
  AnsiString FaceName;
  int Size = 0;
  TFontStyles Style;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
};

// The offset P of the font data: past the wrapper when the reader starts
// with «FILE», else where the reader stands.
std::size_t SkipFileWrapper(ByteReader& reader);
void ReadCmfHeader(const std::string& fileName, TCmfFontFile& file);
void ReadCmfHeader(ByteReader& reader, TCmfFontFile& file);

// The folder of the installed AppForge fonts: the value ROOTDIR of the
// machine key SOFTWARE\AppForge in the registry store, followed by /Fonts;
// '' when it is not set or the folder does not exist.
std::string AppForgeFontFolder(TRegistryStore& store = DefaultRegistryStore());

class TCmfFontFiles {
 public:
  // Scans the AppForge font folder (and the second font folder, which is
  // always empty on this system).
  TCmfFontFiles();
  // Scans the given folders instead.
  explicit TCmfFontFiles(const std::vector<std::string>& folders);

  int Count() const { return files_.Count(); }
  TCmfFontFile* Get(int index) const { return files_.Items(index); }
  int IndexOf(const TCmfFontFile& file) const;
  // Appends the file unless an equal one is listed. Raises when the file
  // cannot be read.
  void Add(const std::string& fileName);
  // Adds every normal *.cmf file of a folder, in name order; files that
  // cannot be read are passed over.
  void ScanFolder(const std::string& folder);

  // Face names compare without regard to case; size 0 matches any size.
  std::string FindFile(const AnsiString& faceName, int size, TFontStyles style) const;
  std::string FindFileAnyStyle(const AnsiString& faceName, int size) const;

 private:
  TGsObjectListOf<TCmfFontFile> files_{true};
};

struct TCharacterData {
  std::uint32_t Offset = 0;  // 24 bits, from the start of the glyph data
  std::uint8_t Width = 0;
};

struct TCmfCharacter {
  int Code = 0;
  TBitmap Bitmap;  // black ink on white, width x font height
};

class TCmfFont {
 public:
  std::string FileName;
  int Height = 0;
  TFontStyles Style;
  int LineGap = 0;
  int FirstChar = 0;
  std::vector<std::unique_ptr<TCmfCharacter>> Characters;

  // Raises EFOpenError when the file cannot be opened and EFormatError
  // when it is damaged or larger than a font can be.
  void LoadFromFile(const std::string& fileName);
  void LoadFromBytes(ByteSpan bytes, const std::string& source);
  int LineHeight() const { return Height + LineGap; }
  // The glyph of a character; the first glyph for codes outside the font;
  // nullptr only for a font without glyphs.
  const TCmfCharacter* GetCharacter(char16_t c) const;
};

class TCmfTextRenderer : public TTextRenderer {
 public:
  // Draws with the given font files (the installed ones by default); the
  // list must outlive the renderer.
  explicit TCmfTextRenderer(const TCmfFontFiles* files = nullptr);

  // Loaded fonts, the most recently selected first.
  std::vector<std::unique_ptr<TCmfFont>> Fonts;

  int RendererKind() const override { return 3; }
  WideString GetName() const override;
  bool DrawsBitmapFonts() const override { return true; }
  int TextHeight(TCanvas& canvas) override;
  void TextOut(TCanvas& canvas, const WideString& text, int& x, int& y) override;
  void DrawTextRect(TCanvas& canvas, const WideString& text, int hAlign, int vAlign, int x, int y, int width,
                    int height) override;
  void ListFonts(TGsWideStringList& list, TGsScripts scripts) override;
  bool HasFixedSizes(const WideString&) override { return true; }
  void ListSizes(const WideString& fontName, std::vector<int>& list) override;
  void ListStyles(const WideString& fontName, int size, std::vector<int>& list) override;
  const TBitmap* GetFontBitmap(const WideString& fontName) override;
  void TextExtent(TCanvas& canvas, const WideString& text, int& height, int& width) override;

  // The font for the canvas font: by name, size and style; else by name and
  // size; else by name; else the first font file. "List index out of
  // bounds (0)" when there is no font file at all.
  TCmfFont& SelectFont(TCanvas& canvas);

 private:
  const TCmfFontFiles& Files() const;
  const TCmfFontFiles* files_;
};

// The installed font files, scanned on first use.
TCmfFontFiles& InstalledCmfFontFiles();
// Start-up: creates the bitmap-font renderer over the installed font files
// and registers it after the standard renderer (once).
TCmfTextRenderer& RegisterCmfTextRenderer();

}  // namespace gs
