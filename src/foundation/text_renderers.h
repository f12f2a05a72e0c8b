// Text renderers: measuring and drawing UTF-16 text in the current font of a
// canvas, the questions of the font pickers (the fonts of a script, fixed
// sizes, sizes and styles of a font), and the drawing driver DrawText with its
// small markup (style and colour tags, line breaks, three entities) and word
// wrapping. The standard renderer draws with the platform's fonts; the
// bitmap-font renderer of cmf_font.h registers beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/code_pages.h"
#include "foundation/lists.h"
#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

// Alignments of DrawText and DrawTextRect.
constexpr int kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2;
constexpr int kAlignTop = 0, kAlignVCenter = 1, kAlignBottom = 2;

class TTextRenderer {
 public:
  TTextRenderer();
  virtual ~TTextRenderer();
  TTextRenderer(const TTextRenderer&) = delete;
  TTextRenderer& operator=(const TTextRenderer&) = delete;

  // TextOut fills the text background.
  bool Opaque = true;
  // DrawText interprets tags, entities and line breaks, and wraps words.
  bool Markup = false;
  // The X at which the running DrawText started; a line break returns to it.
  int LeftMargin = 0;

  virtual int RendererKind() const { return 0; }
  virtual WideString GetName() const = 0;
  virtual bool DrawsBitmapFonts() const = 0;
  virtual int TextHeight(TCanvas& canvas) = 0;
  // Draws the text at (x, y) and moves x to its end.
  virtual void TextOut(TCanvas& canvas, const WideString& text, int& x, int& y) = 0;
  virtual void DrawTextRect(TCanvas& canvas, const WideString& text, int hAlign, int vAlign, int x, int y,
                            int width, int height) = 0;
  // Font names with their Windows character set as the entry's data.
  virtual void ListFonts(TGsWideStringList& list, TGsScripts scripts) = 0;
  virtual bool HasFixedSizes(const WideString& fontName) = 0;
  virtual void ListSizes(const WideString& fontName, std::vector<int>& list) = 0;
  // Style masks: 1 bold, 2 italic, 4 underline, 8 strike-out.
  virtual void ListStyles(const WideString& fontName, int size, std::vector<int>& list) = 0;
  // The small picture that marks the font in lists; nullptr for none.
  virtual const TBitmap* GetFontBitmap(const WideString& fontName);
  virtual void TextExtent(TCanvas& canvas, const WideString& text, int& height, int& width) = 0;

  // The drawing driver. Width < 1 draws on one line from (x, y); x and y are
  // the running position and end where the drawing ended.
  void DrawText(TCanvas& canvas, const WideString& text, int& x, int& y, int width, int height, int hAlign,
                int vAlign);
  void DrawTextAt(TCanvas& canvas, const WideString& text, int& x, int& y);
  void DrawTextInRect(TCanvas& canvas, const WideString& text, int hAlign, int vAlign, const TRect& rect);
  void DrawTextFull(TCanvas& canvas, const WideString& text, int& x, int& y, int width, int height, int hAlign,
                    int vAlign) {
    DrawText(canvas, text, x, y, width, height, hAlign, vAlign);
  }
  // The longest prefix of text whose characters, each measured alone, fit
  // into limit pixels together.
  void FitChars(TCanvas& canvas, const WideString& text, WideString& prefix, int& prefixWidth, int limit);

 private:
  void WrapPiece(TCanvas& canvas, const WideString& piece, int& x, int& y, int width);
  void NewLine(TCanvas& canvas, int& x, int& y);
};

// The renderer of the platform's fonts (through FontSystem() and the canvas).
class TStandardTextRenderer : public TTextRenderer {
 public:
  // The code page of the 8-bit text functions of old systems; 0 is the
  // system code page. Text here is always drawn as Unicode.
  std::uint32_t CodePage = 0;

  int RendererKind() const override { return 0; }
  WideString GetName() const override;
  bool DrawsBitmapFonts() const override { return false; }
  int TextHeight(TCanvas& canvas) override;
  void TextOut(TCanvas& canvas, const WideString& text, int& x, int& y) override;
  void DrawTextRect(TCanvas& canvas, const WideString& text, int hAlign, int vAlign, int x, int y, int width,
                    int height) override;
  void ListFonts(TGsWideStringList& list, TGsScripts scripts) override;
  bool HasFixedSizes(const WideString& fontName) override;
  void ListSizes(const WideString& fontName, std::vector<int>& list) override;
  void ListStyles(const WideString& fontName, int size, std::vector<int>& list) override;
  const TBitmap* GetFontBitmap(const WideString& fontName) override;
  void TextExtent(TCanvas& canvas, const WideString& text, int& height, int& width) override;
};

// The renderers the font pickers choose from; it does not own them.
class TTextRenderers {
 public:
  int Current = 0;

  int Count() const { return static_cast<int>(renderers_.size()); }
  // "List index out of bounds (%d)" outside the list.
  TTextRenderer* GetRenderer(int index) const;
  TTextRenderer* GetCurrent() const { return GetRenderer(Current); }
  int Add(TTextRenderer* renderer);
  // Takes a renderer out again (its owner goes away first).
  void Remove(TTextRenderer* renderer);

 private:
  std::vector<TTextRenderer*> renderers_;
};

// The process-wide standard renderer and registry, made on first use with
// the standard renderer registered first.
TStandardTextRenderer& StandardTextRenderer();
TTextRenderers& TextRenderers();

// The program's bitmap resource of that name, decoded once; nullptr when
// the program carries none.
const TBitmap* ProgramBitmap(const char* name);

}  // namespace gs
