// The drawing surface model code measures and paints through: colours in the
// class library's form, the font, brush and pen of a canvas, text measuring
// and drawing, rectangles, pixels and in-memory bitmaps; and the installed
// fonts. Model code sees only this interface; qt_canvas.h implements it over
// Qt, TRecordingCanvas below records the calls as text for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/text_types.h"

namespace gs {

// --- Colours ------------------------------------------------------------------
// A colour value of the class library: 0x00BBGGRR for a plain colour (red in
// the low byte), 0x80000000 | index for a system colour, and the two special
// values clNone and clDefault.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index)); }
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);

constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

// The colour identifiers of the class library (clRed, clBtnFace, ...), one
// table for both directions. Identifiers compare without regard to case.
bool ColorToIdent(TColor color, WideString& ident);
bool IdentToColor(std::u16string_view ident, TColor& color);
// An identifier, else '$' and eight upper-case hexadecimal digits.
WideString ColorToString(TColor color);
// An identifier, else an integer text (decimal, or hexadecimal after '$' or
// "0x"); anything else raises EConvertError.
TColor StringToColor(std::u16string_view text);
// The plain colour to draw with: system colours take the classic Windows
// defaults (clBtnFace light grey, clWindowText black, ...), clNone and
// clDefault give white.
TColor ColorToRGB(TColor color);

// --- Fonts --------------------------------------------------------------------

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles; its mask is the one of font files and style lists
// (1 bold, 2 italic, 4 underline, 8 strike-out).
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) mask_ |= static_cast<std::uint8_t>(1u << s);
  }
  static constexpr TFontStyles FromMask(int mask) {
    TFontStyles s;
    s.mask_ = static_cast<std::uint8_t>(mask & 0x0F);
    return s;
  }
  constexpr int Mask() const { return mask_; }
  constexpr bool Has(TFontStyle s) const { return (mask_ >> s) & 1u; }
  constexpr bool Empty() const { return mask_ == 0; }
  constexpr void Include(TFontStyle s) { mask_ |= static_cast<std::uint8_t>(1u << s); }
  constexpr void Exclude(TFontStyle s) { mask_ &= static_cast<std::uint8_t>(~(1u << s)); }
  constexpr bool operator==(const TFontStyles&) const = default;

 private:
  std::uint8_t mask_ = 0;
};

// The screen the system measures for: Windows' standard 96 pixels per inch,
// so pixel figures are the same on every machine.
constexpr int kScreenPixelsPerInch = 96;

// Rounded a * b / c, as the platform's multiply-divide (halves away from 0).
int MulDiv(int a, int b, int c);

// The class library's font of a canvas. Size is in whole points; the pixel
// height of the character cell follows from the pixels per inch.
struct TCanvasFont {
  WideString Name = u"MS Sans Serif";
  int Size = 8;
  TColor Color = clWindowText;
  TFontStyles Style;
  std::uint8_t Charset = 1;  // DEFAULT_CHARSET
  int PixelsPerInch = kScreenPixelsPerInch;

  int PixelHeight() const { return MulDiv(Size < 0 ? -Size : Size, PixelsPerInch, 72); }
  bool operator==(const TCanvasFont&) const = default;
};

// The installed family a font name is measured and drawn with. Windows'
// standard fonts do not exist here; each is replaced by the closest
// metric-compatible family of the installed Debian fonts:
//   Arial, Helvetica, MS Sans Serif, Microsoft Sans Serif -> Liberation Sans
//   Arial Narrow -> Liberation Sans Narrow
//   Times New Roman, Times, MS Serif -> Liberation Serif
//   Courier New, Courier, Lucida Console -> Liberation Mono
//   Tahoma -> DejaVu Sans Condensed;  Verdana, Segoe UI, Arial Unicode (MS) -> DejaVu Sans
//   MS UI Gothic, MS PGothic -> IPAPGothic;  MS Gothic, MS Mincho, MS PMincho -> IPAGothic
//   PMingLiU, MingLiU, SimSun, NSimSun, Microsoft YaHei, Microsoft JhengHei,
//   Gulim, GulimChe, Dotum, Batang -> WenQuanYi Micro Hei (it covers Hangul too)
// Any other name stands for itself. The names in project files stay as they
// are; only measuring and drawing use the substitute.
WideString SubstituteFontFamily(std::u16string_view name);
// Font names compare without regard to case.
bool SameFontName(std::u16string_view a, std::u16string_view b);
// -1, 0 or 1, without regard to case.
int CompareFontNames(std::u16string_view a, std::u16string_view b);

// One family the font system offers, with a Windows character set it covers.
struct TInstalledFont {
  WideString Family;
  std::uint8_t Charset = 0;
};

// The installed fonts, by Windows character set.
class IFontSystem {
 public:
  virtual ~IFontSystem();
  // The families that cover a character set, each once; kDefaultCharset (1)
  // gives every family with the first character set it covers.
  virtual std::vector<TInstalledFont> Families(std::uint8_t charset) = 0;
  virtual bool HasFamily(std::u16string_view family) = 0;
  // False for bitmap fonts and for names no installed font has.
  virtual bool IsScalable(std::u16string_view family) = 0;
  // The point sizes of a bitmap font; empty for scalable and unknown ones.
  virtual std::vector<int> BitmapPointSizes(std::u16string_view family) = 0;
  // The style combinations of the faces of a bitmap font; empty for
  // scalable and unknown ones.
  virtual std::vector<TFontStyles> BitmapStyles(std::u16string_view family) = 0;
};

// The installed font system (the Qt one unless a test installs another; the
// caller keeps ownership, nullptr returns to the Qt one).
IFontSystem& FontSystem();
void SetFontSystem(IFontSystem* fontSystem);

// --- Geometry, brush, pen, bitmaps -----------------------------------------------

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};
// Pen styles and raster modes of the platform's pens: psDot draws dotted
// lines, psClear none; pmNotXor draws the inverse of source xor screen, so
// that drawing the same figure twice restores the screen.
enum TPenStyle : std::uint8_t { psSolid, psDot, psClear };
enum TPenMode : std::uint8_t { pmCopy, pmNotXor };
struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};

// The platform's 3-D edges (DrawEdge): the outer and inner edge kinds and the
// sides and options of the rectangle. Values are the platform's own.
constexpr unsigned BDR_RAISEDOUTER = 0x0001;
constexpr unsigned BDR_SUNKENOUTER = 0x0002;
constexpr unsigned BDR_RAISEDINNER = 0x0004;
constexpr unsigned BDR_SUNKENINNER = 0x0008;
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr unsigned BF_LEFT = 0x0001;
constexpr unsigned BF_TOP = 0x0002;
constexpr unsigned BF_RIGHT = 0x0004;
constexpr unsigned BF_BOTTOM = 0x0008;
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr unsigned BF_SOFT = 0x1000;
constexpr unsigned BF_FLAT = 0x4000;

// The platform's theme-less control parts (DrawFrameControl): kinds, the part
// of each kind and the state bits.
constexpr unsigned DFC_CAPTION = 1;
constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFC_BUTTON = 4;
constexpr unsigned DFCS_CAPTIONCLOSE = 0x0000;
constexpr unsigned DFCS_CAPTIONMIN = 0x0001;
constexpr unsigned DFCS_CAPTIONMAX = 0x0002;
constexpr unsigned DFCS_CAPTIONHELP = 0x0004;
constexpr unsigned DFCS_SCROLLUP = 0x0000;
constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
constexpr unsigned DFCS_SCROLLLEFT = 0x0002;
constexpr unsigned DFCS_SCROLLRIGHT = 0x0003;
constexpr unsigned DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr unsigned DFCS_BUTTONCHECK = 0x0000;
constexpr unsigned DFCS_BUTTONRADIO = 0x0004;
constexpr unsigned DFCS_BUTTONPUSH = 0x0010;
constexpr unsigned DFCS_INACTIVE = 0x0100;
constexpr unsigned DFCS_PUSHED = 0x0200;
constexpr unsigned DFCS_CHECKED = 0x0400;

// A bitmap in memory; pixels are plain colours (0x00BBGGRR), row by row.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, TColor fill = clWhite);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // Outside the bitmap: reads give clWhite, writes are ignored.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  const std::vector<TColor>& Pixels() const { return pixels_; }
  bool operator==(const TBitmap&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
};

// Decodes a picture file's bytes (BMP, PNG, ...) into a bitmap; false when
// the bytes are no picture the platform reads.
bool DecodeBitmap(std::string_view bytes, TBitmap& bitmap);

// --- Text --------------------------------------------------------------------

struct TTextMetrics {
  int Height = 0;  // ascent + descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;
  int ExternalLeading = 0;
  int AveCharWidth = 0;
};

// Flags of DrawText, with the platform's values.
constexpr unsigned dtLeft = 0x0000;
constexpr unsigned dtCenter = 0x0001;
constexpr unsigned dtRight = 0x0002;
constexpr unsigned dtVCenter = 0x0004;
constexpr unsigned dtBottom = 0x0008;
constexpr unsigned dtWordBreak = 0x0010;
constexpr unsigned dtSingleLine = 0x0020;
constexpr unsigned dtCalcRect = 0x0400;

// The canvas. Font, Brush and Pen are read at every call, as the class
// library's canvas reads its objects.
class TCanvas {
 public:
  virtual ~TCanvas();

  TCanvasFont Font;
  TBrush Brush;
  TPen Pen;
  // TextOut fills the text's cell with the brush colour (the platform's
  // opaque background mode) when set.
  bool OpaqueText = true;

  virtual TTextMetrics GetTextMetrics() = 0;
  // The width of the text on one line (line breaks are not interpreted) and
  // the font's height.
  virtual TSize TextExtent(std::u16string_view text) = 0;
  int TextWidth(std::u16string_view text) { return TextExtent(text).cx; }
  int TextHeight(std::u16string_view text) { return TextExtent(text).cy; }
  // The text with its top-left corner at (x, y).
  virtual void TextOut(int x, int y, std::u16string_view text) = 0;

  // The platform's formatted text: lines break at CR LF, LF CR, LF and CR
  // (not with dtSingleLine) and, with dtWordBreak, between words that pass
  // the right edge; horizontal alignment per line, vertical alignment of
  // the whole block. With dtCalcRect nothing is drawn and the rectangle the
  // text needs (left and top kept) is returned; otherwise the rectangle is
  // returned unchanged. Drawing goes through TextOut.
  virtual TRect DrawText(std::u16string_view text, TRect rect, unsigned flags);

  virtual void FillRect(const TRect& rect) = 0;          // brush, no outline
  virtual void Rectangle(const TRect& rect) = 0;         // pen outline, brush inside
  virtual void MoveTo(int x, int y);
  virtual void LineTo(int x, int y) = 0;                 // pen, from the pen position
  virtual TColor GetPixel(int x, int y) = 0;
  virtual void SetPixel(int x, int y, TColor color) = 0;
  // Copies the bitmap with its top-left corner at (x, y), opaque.
  virtual void Draw(int x, int y, const TBitmap& bitmap) = 0;
  // Outline with the pen, inside with the brush, in the rectangle's bounds
  // (right and bottom edges excluded).
  virtual void Ellipse(const TRect& rect) = 0;

  // The platform's 3-D edge and control parts, drawn here with the
  // primitives above in the classic system colours. Pen and brush are kept.
  virtual void DrawEdge(const TRect& rect, unsigned edge, unsigned flags);
  virtual void DrawFrameControl(const TRect& rect, unsigned kind, unsigned state);

  // The clip: SaveState keeps the current one (false when it cannot),
  // IntersectClipRect narrows it, RestoreState returns to the last kept one.
  virtual bool SaveState();
  virtual void RestoreState();
  virtual void IntersectClipRect(const TRect& rect);
  // The clip rectangle, or nullptr when drawing is not clipped.
  const TRect* ClipRect() const { return hasClip_ ? &clip_ : nullptr; }

  TPoint PenPos() const { return penPos_; }

 protected:
  TPoint penPos_;

 private:
  struct TSavedClip {
    bool HasClip;
    TRect Clip;
  };
  std::vector<TSavedClip> savedClips_;
  bool hasClip_ = false;
  TRect clip_;
};

// Splits a text into its lines at CR LF, LF CR, LF and CR.
std::vector<WideString> SplitTextLines(std::u16string_view text);

// A canvas that keeps no pixels and writes one text line per drawing call,
// for tests of model code that paints. Measuring is fixed so results do not
// depend on installed fonts: every character is Font.Size pixels wide (one
// more when bold), the font's height is 2 x Size and its ascent 3 x Size / 2,
// unless a test sets Measure.
//
// Lines:  TextOut x,y "text" font=<name>,<size>,[BIUS],<colour> bk=<colour>|none
//         FillRect l,t,r,b <brush colour>    Rectangle l,t,r,b <pen>/<brush>
//         LineTo x0,y0-x1,y1 <pen colour>     SetPixel x,y <colour>
//         Draw x,y <width>x<height>         Ellipse l,t,r,b <pen>/<brush>
//         DrawEdge l,t,r,b <edge> <sides>   DrawFrameControl l,t,r,b <kind> <part> <states>
//         SaveState   RestoreState   Clip l,t,r,b
// Colours are written with ColorToString. A pen that is not solid, not in
// copy mode or wider than 1 adds " dot", " clear", " notxor" or " width=N".
class TRecordingCanvas : public TCanvas {
 public:
  // Width of one character in the given font; default as above.
  std::function<int(const TCanvasFont& font, char16_t c)> Measure;
  std::vector<std::string> Lines;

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
  void DrawEdge(const TRect& rect, unsigned edge, unsigned flags) override;
  void DrawFrameControl(const TRect& rect, unsigned kind, unsigned state) override;
  bool SaveState() override;
  void RestoreState() override;
  void IntersectClipRect(const TRect& rect) override;

  // The font part of a TextOut line ("MS Sans Serif,8,[B],clRed").
  static std::string FontText(const TCanvasFont& font);
  std::string Text() const;  // all lines joined with '\n'
};

}  // namespace gs
