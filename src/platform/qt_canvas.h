// The canvas and the installed fonts on Qt 6 Gui: a canvas that paints into
// an image in memory, the font system over Qt's font database, and reading
// and writing bitmaps as picture files. Qt itself stays inside qt_canvas.cpp;
// this header names only our own types.
//
// Qt needs its application object before fonts can be used. Tools and tests
// get one on demand (EnsureGuiApplication, headless with the offscreen
// platform unless QT_QPA_PLATFORM says otherwise); the GUI programs create
// their own first.
#pragma once

#include <memory>
#include <string>

#include "platform/canvas.h"

namespace gs {

void EnsureGuiApplication();

// The installed fonts as Qt's font database sees them. Windows character sets
// map to Qt writing systems by one table (ANSI, Turkish, Baltic, East European
// and OEM to Latin, Russian to Cyrillic, Shift-JIS to Japanese, ...).
// Fontconfig's generic aliases (Sans Serif, Serif, Monospace) are no fonts of
// their own and are left out.
IFontSystem& QtFontSystem();

// A canvas over an RGB image of a fixed size. Text is drawn without
// anti-aliasing and kerning, as the platform's text functions draw it, with
// the substitute family of the font's name (SubstituteFontFamily) at the
// font's pixel height.
class TQtImageCanvas : public TCanvas {
 public:
  TQtImageCanvas(int width, int height, TColor fill = clWhite);
  ~TQtImageCanvas() override;
  TQtImageCanvas(const TQtImageCanvas&) = delete;
  TQtImageCanvas& operator=(const TQtImageCanvas&) = delete;

  int Width() const;
  int Height() const;

  TTextMetrics GetTextMetrics() override;
  TSize TextExtent(std::u16string_view text) override;
  void TextOut(int x, int y, std::u16string_view text) override;
  void FillRect(const TRect& rect) override;
  void Rectangle(const TRect& rect) override;
  void LineTo(int x, int y) override;
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor color) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;
  void Ellipse(const TRect& rect) override;

  TBitmap ToBitmap() const;
  bool SavePng(const std::string& fileName) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Picture files (PNG, BMP, ...) to and from bitmaps; false on failure.
bool LoadBitmapFile(const std::string& fileName, TBitmap& bitmap);
bool SaveBitmapPng(const TBitmap& bitmap, const std::string& fileName);

}  // namespace gs
