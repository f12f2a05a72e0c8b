#include "platform/canvas.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/canvas_strings.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/qt_canvas.h"
#include "platform/unicode.h"

namespace gs {

namespace {

struct ColorIdent {
  TColor Color;
  const char16_t* Ident;
};

// The class library's identifiers, in its own order: a value that two
// identifiers shared would take the first.
constexpr std::array<ColorIdent, 52> kColorIdents{{
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {0xC0DCC0, u"clMoneyGreen"},
    {0xF0CAA6, u"clSkyBlue"},
    {0xF0FBFF, u"clCream"},
    {0xA4A0A0, u"clMedGray"},
    {SystemColor(10), u"clActiveBorder"},
    {SystemColor(2), u"clActiveCaption"},
    {SystemColor(12), u"clAppWorkSpace"},
    {SystemColor(1), u"clBackground"},
    {SystemColor(15), u"clBtnFace"},
    {SystemColor(20), u"clBtnHighlight"},
    {SystemColor(16), u"clBtnShadow"},
    {SystemColor(18), u"clBtnText"},
    {SystemColor(9), u"clCaptionText"},
    {clDefault, u"clDefault"},
    {SystemColor(27), u"clGradientActiveCaption"},
    {SystemColor(28), u"clGradientInactiveCaption"},
    {SystemColor(17), u"clGrayText"},
    {SystemColor(13), u"clHighlight"},
    {SystemColor(14), u"clHighlightText"},
    {SystemColor(26), u"clHotLight"},
    {SystemColor(11), u"clInactiveBorder"},
    {SystemColor(3), u"clInactiveCaption"},
    {SystemColor(19), u"clInactiveCaptionText"},
    {SystemColor(24), u"clInfoBk"},
    {SystemColor(23), u"clInfoText"},
    {SystemColor(4), u"clMenu"},
    {SystemColor(30), u"clMenuBar"},
    {SystemColor(29), u"clMenuHighlight"},
    {SystemColor(7), u"clMenuText"},
    {clNone, u"clNone"},
    {SystemColor(0), u"clScrollBar"},
    {SystemColor(21), u"cl3DDkShadow"},
    {SystemColor(22), u"cl3DLight"},
    {SystemColor(5), u"clWindow"},
    {SystemColor(6), u"clWindowFrame"},
    {SystemColor(8), u"clWindowText"},
}};

// The classic Windows 2000 scheme, by system colour index.
constexpr std::array<TColor, 31> kSystemColors{{
    RGBColor(212, 208, 200),  // 0 scroll bar
    RGBColor(58, 110, 165),   // 1 desktop
    RGBColor(10, 36, 106),    // 2 active caption
    RGBColor(128, 128, 128),  // 3 inactive caption
    RGBColor(212, 208, 200),  // 4 menu
    RGBColor(255, 255, 255),  // 5 window
    RGBColor(0, 0, 0),        // 6 window frame
    RGBColor(0, 0, 0),        // 7 menu text
    RGBColor(0, 0, 0),        // 8 window text
    RGBColor(255, 255, 255),  // 9 caption text
    RGBColor(212, 208, 200),  // 10 active border
    RGBColor(212, 208, 200),  // 11 inactive border
    RGBColor(128, 128, 128),  // 12 application work space
    RGBColor(10, 36, 106),    // 13 highlight
    RGBColor(255, 255, 255),  // 14 highlight text
    RGBColor(212, 208, 200),  // 15 button face
    RGBColor(128, 128, 128),  // 16 button shadow
    RGBColor(128, 128, 128),  // 17 grey text
    RGBColor(0, 0, 0),        // 18 button text
    RGBColor(212, 208, 200),  // 19 inactive caption text
    RGBColor(255, 255, 255),  // 20 button highlight
    RGBColor(64, 64, 64),     // 21 3-D dark shadow
    RGBColor(212, 208, 200),  // 22 3-D light
    RGBColor(0, 0, 0),        // 23 info text
    RGBColor(255, 255, 225),  // 24 info background
    RGBColor(181, 181, 181),  // 25 (unused)
    RGBColor(0, 0, 128),      // 26 hot light
    RGBColor(166, 202, 240),  // 27 gradient active caption
    RGBColor(192, 192, 192),  // 28 gradient inactive caption
    RGBColor(10, 36, 106),    // 29 menu highlight
    RGBColor(212, 208, 200),  // 30 menu bar
}};

struct FontSubstitute {
  const char16_t* Name;
  const char16_t* Substitute;
};

// See the header for why each substitute was chosen.
constexpr std::array<FontSubstitute, 31> kFontSubstitutes{{
    {u"Arial", u"Liberation Sans"},
    {u"Helvetica", u"Liberation Sans"},
    {u"MS Sans Serif", u"Liberation Sans"},
    {u"Microsoft Sans Serif", u"Liberation Sans"},
    {u"Arial Narrow", u"Liberation Sans Narrow"},
    {u"Times New Roman", u"Liberation Serif"},
    {u"Times", u"Liberation Serif"},
    {u"MS Serif", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"},
    {u"Courier", u"Liberation Mono"},
    {u"Lucida Console", u"Liberation Mono"},
    {u"Tahoma", u"DejaVu Sans Condensed"},
    {u"Verdana", u"DejaVu Sans"},
    {u"Segoe UI", u"DejaVu Sans"},
    {u"Arial Unicode", u"DejaVu Sans"},
    {u"Arial Unicode MS", u"DejaVu Sans"},
    {u"MS UI Gothic", u"IPAPGothic"},
    {u"MS PGothic", u"IPAPGothic"},
    {u"MS Gothic", u"IPAGothic"},
    {u"MS Mincho", u"IPAGothic"},
    {u"MS PMincho", u"IPAPGothic"},
    {u"PMingLiU", u"WenQuanYi Micro Hei"},
    {u"MingLiU", u"WenQuanYi Micro Hei"},
    {u"SimSun", u"WenQuanYi Micro Hei"},
    {u"NSimSun", u"WenQuanYi Micro Hei"},
    {u"Microsoft YaHei", u"WenQuanYi Micro Hei"},
    {u"Microsoft JhengHei", u"WenQuanYi Micro Hei"},
    {u"Gulim", u"WenQuanYi Micro Hei"},
    {u"GulimChe", u"WenQuanYi Micro Hei"},
    {u"Dotum", u"WenQuanYi Micro Hei"},
    {u"Batang", u"WenQuanYi Micro Hei"},
}};

IFontSystem* gFontSystem = nullptr;

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

}  // namespace

bool ColorToIdent(TColor color, WideString& ident) {
  for (const ColorIdent& entry : kColorIdents)
    if (entry.Color == color) {
      ident = entry.Ident;
      return true;
    }
  return false;
}

bool IdentToColor(std::u16string_view ident, TColor& color) {
  for (const ColorIdent& entry : kColorIdents)
    if (SameFontName(ident, entry.Ident)) {
      color = entry.Color;
      return true;
    }
  return false;
}

WideString ColorToString(TColor color) {
  WideString ident;
  if (ColorToIdent(color, ident)) return ident;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return Utf8ToWide(buf);
}

TColor StringToColor(std::u16string_view text) {
  TColor color = 0;
  if (IdentToColor(text, color)) return color;
  long long value = 0;
  if (!TryStrToInt(text, value) || value < -2147483648LL || value > 0xFFFFFFFFLL)
    throw EConvertError(SCanvasInvalidInteger, {WideString(text)});
  return static_cast<TColor>(static_cast<std::uint32_t>(value));
}

TColor ColorToRGB(TColor color) {
  if (color == clNone || color == clDefault) return clWhite;
  if (color < 0) {
    unsigned index = static_cast<unsigned>(color) & 0xFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
  }
  return color & 0xFFFFFF;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = static_cast<long long>(a) * b;
  long long half = (c < 0 ? -c : c) / 2;
  bool negative = (p < 0) != (c < 0);
  long long ap = p < 0 ? -p : p;
  long long ac = c < 0 ? -c : c;
  long long q = (ap + half) / ac;
  return static_cast<int>(negative ? -q : q);
}

bool SameFontName(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  return u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                          reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                          U_FOLD_CASE_DEFAULT, &status) == 0;
}

int CompareFontNames(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  int r = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                           reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                           U_FOLD_CASE_DEFAULT, &status);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

WideString SubstituteFontFamily(std::u16string_view name) {
  for (const FontSubstitute& entry : kFontSubstitutes)
    if (SameFontName(name, entry.Name)) return entry.Substitute;
  return WideString(name);
}

IFontSystem::~IFontSystem() = default;

IFontSystem& FontSystem() { return gFontSystem ? *gFontSystem : QtFontSystem(); }
void SetFontSystem(IFontSystem* fontSystem) { gFontSystem = fontSystem; }

TBitmap::TBitmap(int width, int height, TColor fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clWhite;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

std::vector<WideString> SplitTextLines(std::u16string_view text) {
  std::vector<WideString> lines;
  WideString line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsLineBreak(c)) {
      lines.push_back(std::move(line));
      line.clear();
      if (i + 1 < text.size() && IsLineBreak(text[i + 1]) && text[i + 1] != c) ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Greedy word wrapping at blanks; a word wider than the width stands alone
// on its line, as the platform's word break does.
std::vector<WideString> WrapLine(TCanvas& canvas, const WideString& line, int width) {
  std::vector<WideString> out;
  WideString current;
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t j = i;
    bool blank = IsBlank(line[i]);
    while (j < line.size() && IsBlank(line[j]) == blank) ++j;
    WideString part = line.substr(i, j - i);
    i = j;
    if (blank) {
      current += part;
      continue;
    }
    WideString candidate = current + part;
    if (!current.empty() && canvas.TextWidth(candidate) > width) {
      while (!current.empty() && IsBlank(current.back())) current.pop_back();
      out.push_back(current);
      current = part;
    } else {
      current = std::move(candidate);
    }
  }
  while (!current.empty() && IsBlank(current.back())) current.pop_back();
  out.push_back(current);
  return out;
}

}  // namespace

TRect TCanvas::DrawText(std::u16string_view text, TRect rect, unsigned flags) {
  std::vector<WideString> lines;
  if (flags & dtSingleLine) {
    WideString one;
    for (char16_t c : text)
      if (!IsLineBreak(c)) one += c;
    lines.push_back(std::move(one));
  } else {
    for (WideString& line : SplitTextLines(text)) {
      if (flags & dtWordBreak) {
        for (WideString& wrapped : WrapLine(*this, line, rect.Width())) lines.push_back(std::move(wrapped));
      } else {
        lines.push_back(std::move(line));
      }
    }
  }
  int lineHeight = GetTextMetrics().Height;
  int total = lineHeight * static_cast<int>(lines.size());
  if (flags & dtCalcRect) {
    int widest = 0;
    for (const WideString& line : lines) widest = std::max(widest, TextWidth(line));
    return {rect.Left, rect.Top, rect.Left + widest, rect.Top + total};
  }
  int y = rect.Top;
  if (flags & dtVCenter)
    y = rect.Top + (rect.Height() - total) / 2;
  else if (flags & dtBottom)
    y = rect.Bottom - total;
  for (const WideString& line : lines) {
    int w = TextWidth(line);
    int x = rect.Left;
    if (flags & dtCenter)
      x = rect.Left + (rect.Width() - w) / 2;
    else if (flags & dtRight)
      x = rect.Right - w;
    if (!line.empty()) TextOut(x, y, line);
    y += lineHeight;
  }
  return rect;
}

// --- Recording canvas ---------------------------------------------------------

namespace {

std::string Utf8(std::u16string_view text) { return WideToUtf8(text); }
std::string ColorText(TColor color) { return Utf8(ColorToString(color)); }
std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

}  // namespace

std::string TRecordingCanvas::FontText(const TCanvasFont& font) {
  std::string styles;
  if (font.Style.Has(fsBold)) styles += 'B';
  if (font.Style.Has(fsItalic)) styles += 'I';
  if (font.Style.Has(fsUnderline)) styles += 'U';
  if (font.Style.Has(fsStrikeOut)) styles += 'S';
  return Utf8(font.Name) + "," + std::to_string(font.Size) + ",[" + styles + "]," + ColorText(font.Color);
}

TTextMetrics TRecordingCanvas::GetTextMetrics() {
  TTextMetrics m;
  m.Height = 2 * Font.Size;
  m.Ascent = 3 * Font.Size / 2;
  m.Descent = m.Height - m.Ascent;
  m.AveCharWidth = Font.Size;
  return m;
}

TSize TRecordingCanvas::TextExtent(std::u16string_view text) {
  int width = 0;
  for (char16_t c : text)
    width += Measure ? Measure(Font, c) : Font.Size + (Font.Style.Has(fsBold) ? 1 : 0);
  return {width, GetTextMetrics().Height};
}

void TRecordingCanvas::TextOut(int x, int y, std::u16string_view text) {
  Lines.push_back("TextOut " + std::to_string(x) + "," + std::to_string(y) + " \"" + Utf8(text) +
                  "\" font=" + FontText(Font) + " bk=" + (OpaqueText ? ColorText(Brush.Color) : "none"));
}

void TRecordingCanvas::FillRect(const TRect& rect) { Lines.push_back("FillRect " + RectText(rect) + " " + ColorText(Brush.Color)); }

void TRecordingCanvas::Rectangle(const TRect& rect) {
  Lines.push_back("Rectangle " + RectText(rect) + " " + ColorText(Pen.Color) + "/" +
                  (Brush.Style == bsClear ? std::string("none") : ColorText(Brush.Color)));
}

void TRecordingCanvas::LineTo(int x, int y) {
  Lines.push_back("LineTo " + std::to_string(penPos_.X) + "," + std::to_string(penPos_.Y) + "-" + std::to_string(x) +
                  "," + std::to_string(y) + " " + ColorText(Pen.Color));
  penPos_ = {x, y};
}

TColor TRecordingCanvas::GetPixel(int, int) { return clWhite; }

void TRecordingCanvas::SetPixel(int x, int y, TColor color) {
  Lines.push_back("SetPixel " + std::to_string(x) + "," + std::to_string(y) + " " + ColorText(color));
}

void TRecordingCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  Lines.push_back("Draw " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(bitmap.Width()) + "x" +
                  std::to_string(bitmap.Height()));
}

std::string TRecordingCanvas::Text() const {
  std::string all;
  for (const std::string& line : Lines) {
    if (!all.empty()) all += '\n';
    all += line;
  }
  return all;
}

}  // namespace gs
