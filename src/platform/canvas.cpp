/*
 * Implements the parts of a canvas that need no real device, plus colour, font-name and bitmap
 * helpers. DrawText, DrawEdge and DrawFrameControl break their work down into the virtual
 * primitives (TextOut, FillRect, LineTo, Ellipse), so a derived canvas supplies just those and the
 * measuring. Colours stay in their symbolic form until ColorToRGB resolves them, and the same
 * identifier table serves conversion to and from text. The pen position and the stack of saved
 * clips are the state that calls share: SaveState and RestoreState must pair up, and LineTo starts
 * where the last MoveTo or LineTo ended. The recording canvas at the end turns each drawing call
 * into a line of text and replaces the composite edge and control drawing with single entries.
 */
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

// Holds the unresolved colour value, so clWindow and clWhite remain two entries although
// ColorToRGB gives white for both.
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

// One replacement rule. SubstituteFontFamily looks a name up once and returns the result as it is,
// so a substitute that was itself listed as a Name would not be replaced again.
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

// Null means the Qt font system is used. The object is not owned here, so whoever installs one
// must keep it alive until another, or null, is installed.
IFontSystem* gFontSystem = nullptr;

// Covers CR and LF alone; other Unicode separators count as ordinary characters of a line.
bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

}  // namespace

// Compares raw values, so a system colour matches its own entry and not a plain colour that looks
// the same. On false, ident is left untouched. System colour 25 has no entry here.
bool ColorToIdent(TColor color, WideString& ident) {
  for (const ColorIdent& entry : kColorIdents)
    if (entry.Color == color) {
      ident = entry.Ident;
      return true;
    }
  return false;
}

// Borrows the font-name comparison for its case folding, so "CLRED" finds clRed. On false, color
// is left untouched.
bool IdentToColor(std::u16string_view ident, TColor& color) {
  for (const ColorIdent& entry : kColorIdents)
    if (SameFontName(ident, entry.Ident)) {
      color = entry.Color;
      return true;
    }
  return false;
}

// Every value has a text form that StringToColor reads back: 0x123456 has no identifier and
// becomes "$00123456", while SystemColor(25) becomes "$80000019".
WideString ColorToString(TColor color) {
  WideString ident;
  if (ColorToIdent(color, ident)) return ident;
  char buf[16];
  // The cast to unsigned makes a negative system colour print as its bit pattern. The text takes
  // nine characters and the terminator, which fits the buffer.
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return Utf8ToWide(buf);
}

// Tries the identifiers first and then a number. The accepted range joins that of a signed and of
// an unsigned 32-bit integer, because a system colour may be written either as a negative decimal
// or as eight hexadecimal digits.
TColor StringToColor(std::u16string_view text) {
  TColor color = 0;
  if (IdentToColor(text, color)) return color;
  long long value = 0;
  if (!TryStrToInt(text, value) || value < -2147483648LL || value > 0xFFFFFFFFLL)
    throw EConvertError(SCanvasInvalidInteger, {WideString(text)});
  // Going through the unsigned type keeps the low 32 bits: $8000000F is 2147483663, too large for
  // TColor, and becomes the negative value of clBtnFace.
  return static_cast<TColor>(static_cast<std::uint32_t>(value));
}

TColor ColorToRGB(TColor color) {
  // Must come before the mask below: clDefault is 0x20000000, so masking it would give black and
  // not white.
  if (color == clNone || color == clDefault) return clWhite;
  if (color < 0) {
    // System colours have the top bit set and are therefore negative. The low byte is the table
    // index: 0x80000005 gives entry 5, white. An index of 31 or more falls back to black.
    unsigned index = static_cast<unsigned>(color) & 0xFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
  }
  return color & 0xFFFFFF;
}

// Works on absolute values in 64 bits and puts the sign back at the end, so halves round away from
// zero on both sides: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. An 8-point font at 96 pixels per
// inch is (768 + 36) / 72 = 11 pixels high. A zero divisor gives -1, which callers can't tell from
// a true result of -1.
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

// Uses ICU's full case folding, so names of different lengths can be equal ("ß" matches "ss").
// Don't add a length check as a shortcut. The lengths are passed explicitly because a string view
// need not end in a zero.
bool SameFontName(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  return u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                          reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                          U_FOLD_CASE_DEFAULT, &status) == 0;
}

// Same folding as SameFontName, so 0 here means equal there. ICU promises just the sign of its
// result; the last line narrows it to -1, 0 or 1.
int CompareFontNames(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  int r = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                           reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                           U_FOLD_CASE_DEFAULT, &status);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// A name that is not in the table, the empty one included, comes back unchanged. The match is on
// the whole name: "Arial Black" does not take the rule for "Arial".
WideString SubstituteFontFamily(std::u16string_view name) {
  for (const FontSubstitute& entry : kFontSubstitutes)
    if (SameFontName(name, entry.Name)) return entry.Substitute;
  return WideString(name);
}

IFontSystem::~IFontSystem() = default;

// Looks at the pointer on each call, so a reference kept from an earlier call still means the old
// font system after SetFontSystem.
IFontSystem& FontSystem() { return gFontSystem ? *gFontSystem : QtFontSystem(); }
void SetFontSystem(IFontSystem* fontSystem) { gFontSystem = fontSystem; }

// Negative sizes become 0 and give an empty bitmap. The pixel count is computed from the members,
// not the parameters, which relies on width_ and height_ being declared before pixels_. Widening
// before the multiplication keeps the product out of int.
TBitmap::TBitmap(int width, int height, TColor fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

// The range check has to come first: in a bitmap 4 pixels wide, x = 5 on row 0 would otherwise
// read pixel 1 of row 1. Pixel (2, 1) there is at index 1 * 4 + 2 = 6.
TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clWhite;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

// Returns one line more than there are breaks, so an empty text gives one empty line and "a\n"
// gives "a" and an empty line.
std::vector<WideString> SplitTextLines(std::u16string_view text) {
  std::vector<WideString> lines;
  WideString line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsLineBreak(c)) {
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is cleared before the next line is
      // collected.
      line.clear();
      // Two different break characters in a row count as one break, two equal ones as two:
      // "a\r\n\r\nb" gives "a", an empty line and "b", and "a\n\nb" gives the same three lines.
      if (i + 1 < text.size() && IsLineBreak(text[i + 1]) && text[i + 1] != c) ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

TCanvas::~TCanvas() = default;

// Moves without drawing. A derived LineTo has to advance penPos_ itself, because the control parts
// chain LineTo calls to draw joined strokes.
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
    // Takes the longest run of blanks or of non-blanks, so the loop sees words and gaps in turn
    // and i advances on each pass.
    std::size_t j = i;
    bool blank = IsBlank(line[i]);
    while (j < line.size() && IsBlank(line[j]) == blank) ++j;
    WideString part = line.substr(i, j - i);
    i = j;
    if (blank) {
      // Blanks are added without measuring; whether the line is full is decided when the next word
      // arrives.
      current += part;
      continue;
    }
    WideString candidate = current + part;
    // A line exactly as wide as the limit still fits. With characters 8 pixels wide and a limit of
    // 40, "ab cd efg" keeps "ab cd" (40) and moves "efg" down. The test for an empty current lets
    // the first word in however wide it is.
    if (!current.empty() && canvas.TextWidth(candidate) > width) {
      while (!current.empty() && IsBlank(current.back())) current.pop_back();
      out.push_back(current);
      current = part;
    } else {
      current = std::move(candidate);
    }
  }
  while (!current.empty() && IsBlank(current.back())) current.pop_back();
  // Pushed even when empty, so a blank line of the text still takes up its height in DrawText.
  out.push_back(current);
  return out;
}

}  // namespace

// Builds the list of lines first, then either measures it or places it. dtSingleLine takes
// precedence over dtWordBreak, dtVCenter over dtBottom and dtCenter over dtRight. Nothing is cut
// off at the rectangle: longer text runs past its edges.
TRect TCanvas::DrawText(std::u16string_view text, TRect rect, unsigned flags) {
  std::vector<WideString> lines;
  if (flags & dtSingleLine) {
    WideString one;
    // Break characters are dropped, not turned into blanks: "a\r\nb" becomes "ab".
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
  // Returns before any alignment, so the result always starts at the given left and top. Its width
  // is that of the widest line, which can exceed the given width when a single word does.
  if (flags & dtCalcRect) {
    int widest = 0;
    for (const WideString& line : lines) widest = std::max(widest, TextWidth(line));
    return {rect.Left, rect.Top, rect.Left + widest, rect.Top + total};
  }
  // Vertical alignment moves the whole block: three lines of 16 pixels in a height of 100 start 26
  // below the top. A block taller than the rectangle starts above it when centred or aligned to
  // the bottom.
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
    // An empty line draws nothing, but y still advances past it.
    if (!line.empty()) TextOut(x, y, line);
    y += lineHeight;
  }
  return rect;
}

// --- Edges, control parts and the clip ---------------------------------------

namespace {

// The classic system colours of the 3-D parts.
constexpr TColor k3dLight = SystemColor(22);
constexpr TColor k3dDarkShadow = SystemColor(21);
constexpr TColor kBtnShadow = SystemColor(16);
constexpr TColor kBtnHighlight = SystemColor(20);
constexpr TColor kBtnFaceColor = SystemColor(15);

// Keeps pen, brush and pen position of a canvas for the time of a part.
class TKeepTools {
 public:
  // Copies the tools on construction and puts them back in the destructor, so every return path of
  // a drawing method restores them. Font and clip are not covered.
  explicit TKeepTools(TCanvas& canvas) : canvas_(canvas), brush_(canvas.Brush), pen_(canvas.Pen), pos_(canvas.PenPos()) {}
  ~TKeepTools() {
    canvas_.Brush = brush_;
    canvas_.Pen = pen_;
    canvas_.MoveTo(pos_.X, pos_.Y);
  }
  TKeepTools(const TKeepTools&) = delete;
  TKeepTools& operator=(const TKeepTools&) = delete;

 private:
  TCanvas& canvas_;
  TBrush brush_;
  TPen pen_;
  TPoint pos_;
};

// Leaves its colour in the canvas brush; callers hold a TKeepTools to undo that. Empty or inverted
// rectangles are skipped before the brush is touched.
void Fill(TCanvas& canvas, int l, int t, int r, int b, TColor color) {
  if (r <= l || b <= t) return;
  canvas.Brush = {color, bsSolid};
  canvas.FillRect({l, t, r, b});
}

// One ring of an edge: the top and left sides in one colour, the bottom and
// right sides in the other.
void EdgeRing(TCanvas& canvas, const TRect& r, unsigned flags, TColor topLeft, TColor bottomRight) {
  // The top and left strips stop one pixel short, leaving the top-right and bottom-left corners to
  // the second colour. In a 10 by 10 rectangle the top covers x 0 to 8 and the right side takes x
  // 9.
  if (flags & BF_TOP) Fill(canvas, r.Left, r.Top, r.Right - 1, r.Top + 1, topLeft);
  if (flags & BF_LEFT) Fill(canvas, r.Left, r.Top, r.Left + 1, r.Bottom - 1, topLeft);
  if (flags & BF_BOTTOM) Fill(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom, bottomRight);
  if (flags & BF_RIGHT) Fill(canvas, r.Right - 1, r.Top, r.Right, r.Bottom, bottomRight);
}

void Line(TCanvas& canvas, int x0, int y0, int x1, int y1) {
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y1);
}

// A filled triangle pointing in a direction (0 up, 1 down, 2 left, 3 right),
// centred in the rectangle, made of lines.
void Arrow(TCanvas& canvas, const TRect& r, int direction, TColor color) {
  // The arrow is a quarter of the shorter side deep, at least one pixel. A 12 by 12 rectangle
  // gives size 3: pointing up, the three lines are 1, 3 and 5 long. The + 1 on the far ends keeps
  // the tip line from having no length.
  int size = std::max(1, std::min(r.Width(), r.Height()) / 4);
  int cx = r.Left + r.Width() / 2;
  int cy = r.Top + r.Height() / 2;
  canvas.Pen = {color, 1, psSolid, pmCopy};
  for (int i = 0; i < size; ++i) {
    switch (direction) {
      case 0: Line(canvas, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i); break;
      case 1: Line(canvas, cx - (size - 1 - i), cy - size / 2 + i, cx + (size - 1 - i) + 1, cy - size / 2 + i); break;
      case 2: Line(canvas, cx - size / 2 + i, cy - i, cx - size / 2 + i, cy + i + 1); break;
      default: Line(canvas, cx - size / 2 + i, cy - (size - 1 - i), cx - size / 2 + i, cy + (size - 1 - i) + 1); break;
    }
  }
}

}  // namespace

// Draws up to two nested rings, each one pixel wide. EDGE_RAISED, for example, has light and dark
// shadow outside and highlight and shadow inside. If both a raised and a sunken bit are set for
// the same ring, raised is used.
void TCanvas::DrawEdge(const TRect& rect, unsigned edge, unsigned flags) {
  TKeepTools keep(*this);
  bool flat = flags & BF_FLAT;
  TRect r = rect;
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    if (flat)
      EdgeRing(*this, r, flags, kBtnShadow, kBtnShadow);
    else if (edge & BDR_RAISEDOUTER)
      EdgeRing(*this, r, flags, k3dLight, k3dDarkShadow);
    else
      EdgeRing(*this, r, flags, kBtnShadow, kBtnHighlight);
    // Shrinks only when an outer ring was asked for, so an edge with just an inner kind lies on
    // the rectangle's own border. All four sides move in, including those the flags leave undrawn.
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    if (flat)
      EdgeRing(*this, r, flags, kBtnFaceColor, kBtnFaceColor);
    else if (edge & BDR_RAISEDINNER)
      EdgeRing(*this, r, flags, kBtnHighlight, kBtnShadow);
    else
      EdgeRing(*this, r, flags, k3dDarkShadow, k3dLight);
  }
}

// Radio buttons and check boxes are complete figures and return early. Everything else is a button
// face with an edge, on which scroll and caption kinds then put a glyph; a push button stays a
// bare face.
void TCanvas::DrawFrameControl(const TRect& rect, unsigned kind, unsigned state) {
  TKeepTools keep(*this);
  unsigned part = state & 0xFF;
  bool inactive = state & DFCS_INACTIVE;
  bool pushed = state & DFCS_PUSHED;
  bool checked = state & DFCS_CHECKED;
  TColor glyph = inactive ? kBtnShadow : clBlack;
  // The area inside the two one-pixel rings of a raised or sunken edge, so glyphs keep clear of
  // the border.
  TRect inner{rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
  if (kind == DFC_BUTTON && part == DFCS_BUTTONRADIO) {
    Brush = {inactive ? kBtnFaceColor : clWhite, bsSolid};
    Pen = {kBtnShadow, 1, psSolid, pmCopy};
    Ellipse(rect);
    if (checked) {
      // The dot is inset by a third of the width on all sides: a button 13 wide gives d = 4 and a
      // dot 5 wide.
      int d = std::max(1, rect.Width() / 3);
      Brush = {glyph, bsSolid};
      Pen = {glyph, 1, psSolid, pmCopy};
      Ellipse({rect.Left + d, rect.Top + d, rect.Right - d, rect.Bottom - d});
    }
    return;
  }
  if (kind == DFC_BUTTON && part != DFCS_BUTTONPUSH) {  // check box
    // The fill covers the whole rectangle, so the edge has to be drawn after it.
    Fill(*this, rect.Left, rect.Top, rect.Right, rect.Bottom, inactive ? kBtnFaceColor : clWhite);
    DrawEdge(rect, EDGE_SUNKEN, BF_RECT);
    if (checked) {
      Pen = {glyph, 1, psSolid, pmCopy};
      int w = inner.Width();
      int x = inner.Left + w / 5;
      int y = inner.Top + inner.Height() / 2;
      // Three copies of the tick, one pixel apart vertically, make it thick. For a 13 by 13 box
      // the first runs from (3, 5) to (5, 7) and on to (10, 3), relative to the box's corner;
      // LineTo continues from where Line stopped.
      for (int dy = 0; dy < 3; ++dy) {
        Line(*this, x, y + dy - 1, x + w / 4, y + w / 4 + dy - 1);
        LineTo(inner.Right - w / 6, inner.Top + w / 6 + dy);
      }
    }
    return;
  }
  Fill(*this, rect.Left, rect.Top, rect.Right, rect.Bottom, kBtnFaceColor);
  if (pushed)
    DrawEdge(rect, EDGE_SUNKEN, BF_RECT | (kind == DFC_SCROLL ? BF_FLAT : 0u));
  else
    DrawEdge(rect, EDGE_RAISED, BF_RECT);
  if (kind == DFC_SCROLL) {
    // Any part other than up, left and right, the combo box button included, gets the down arrow.
    int direction = part == DFCS_SCROLLUP ? 0 : part == DFCS_SCROLLLEFT ? 2 : part == DFCS_SCROLLRIGHT ? 3 : 1;
    Arrow(*this, inner, direction, glyph);
  } else if (kind == DFC_CAPTION) {
    Pen = {glyph, 1, psSolid, pmCopy};
    int m = std::max(1, inner.Width() / 5);
    TRect g{inner.Left + m, inner.Top + m, inner.Right - m, inner.Bottom - m};
    switch (part) {
      case DFCS_CAPTIONCLOSE:
        Line(*this, g.Left, g.Top, g.Right, g.Bottom);
        // Starts and ends one pixel further left than a plain mirror image would, which matches
        // the first diagonal when a line leaves out its end point.
        Line(*this, g.Right - 1, g.Top, g.Left - 1, g.Bottom);
        break;
      case DFCS_CAPTIONMIN: Fill(*this, g.Left, g.Bottom - 2, g.Right, g.Bottom, glyph); break;
      case DFCS_CAPTIONMAX:
        // The clear brush lets Rectangle draw the window outline alone; the two-pixel bar below
        // then stands for its title.
        Brush = {kBtnFaceColor, bsClear};
        Rectangle(g);
        Fill(*this, g.Left, g.Top, g.Right, g.Top + 2, glyph);
        break;
      default:  // help: a question mark of lines
        Line(*this, g.Left, g.Top + 1, g.Left + 1, g.Top);
        LineTo(g.Right - 2, g.Top);
        LineTo(g.Right - 1, g.Top + 1);
        LineTo(g.Right - 1, g.Top + g.Height() / 3);
        LineTo(g.Left + g.Width() / 2, g.Top + g.Height() / 2);
        LineTo(g.Left + g.Width() / 2, g.Bottom - 2);
        Fill(*this, g.Left + g.Width() / 2, g.Bottom - 1, g.Left + g.Width() / 2 + 1, g.Bottom, glyph);
        break;
    }
  }
}

// Saves whether there was a clip along with the rectangle, so a restore can also return to
// unclipped drawing.
bool TCanvas::SaveState() {
  savedClips_.push_back({hasClip_, clip_});
  return true;
}

// A call without a matching SaveState leaves the clip as it is.
void TCanvas::RestoreState() {
  if (savedClips_.empty()) return;
  hasClip_ = savedClips_.back().HasClip;
  clip_ = savedClips_.back().Clip;
  savedClips_.pop_back();
}

// Only narrows; a wider clip comes back through RestoreState alone.
void TCanvas::IntersectClipRect(const TRect& rect) {
  if (!hasClip_) {
    clip_ = rect;
    hasClip_ = true;
  } else {
    clip_ = {std::max(clip_.Left, rect.Left), std::max(clip_.Top, rect.Top), std::min(clip_.Right, rect.Right),
             std::min(clip_.Bottom, rect.Bottom)};
  }
  // Rectangles that don't overlap would give an inverted result: 0 to 10 cut with 20 to 30 has
  // left 20 and right 10. It becomes an empty clip at 20, and hasClip_ stays set, so ClipRect()
  // still reports a clip and not nullptr.
  if (clip_.Right < clip_.Left) clip_.Right = clip_.Left;
  if (clip_.Bottom < clip_.Top) clip_.Bottom = clip_.Top;
}

// --- Recording canvas ---------------------------------------------------------

namespace {

std::string Utf8(std::u16string_view text) { return WideToUtf8(text); }
std::string ColorText(TColor color) { return Utf8(ColorToString(color)); }
std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}
// Only what differs from a solid 1-pixel pen in copy mode.
std::string PenSuffix(const TPen& pen) {
  std::string s;
  if (pen.Style == psDot) s += " dot";
  if (pen.Style == psClear) s += " clear";
  if (pen.Mode == pmNotXor) s += " notxor";
  if (pen.Width > 1) s += " width=" + std::to_string(pen.Width);
  return s;
}
// Matches whole values, not single bits, so an unnamed combination is written as a number: both
// outer bits together give "edge=3".
std::string EdgeText(unsigned edge) {
  switch (edge) {
    case BDR_RAISEDOUTER: return "BDR_RAISEDOUTER";
    case BDR_SUNKENOUTER: return "BDR_SUNKENOUTER";
    case BDR_RAISEDINNER: return "BDR_RAISEDINNER";
    case BDR_SUNKENINNER: return "BDR_SUNKENINNER";
    case EDGE_RAISED: return "EDGE_RAISED";
    case EDGE_SUNKEN: return "EDGE_SUNKEN";
    case EDGE_ETCHED: return "EDGE_ETCHED";
    case EDGE_BUMP: return "EDGE_BUMP";
    default: return "edge=" + std::to_string(edge);
  }
}
// Joins the names with '+', as in "BF_LEFT+BF_BOTTOM+BF_FLAT". BF_RECT is written only when all
// four sides are set; no known flag at all gives "0".
std::string SidesText(unsigned flags) {
  std::string s;
  auto add = [&s](const char* name) { s += s.empty() ? name : std::string("+") + name; };
  if ((flags & BF_RECT) == BF_RECT) {
    add("BF_RECT");
  } else {
    if (flags & BF_LEFT) add("BF_LEFT");
    if (flags & BF_TOP) add("BF_TOP");
    if (flags & BF_RIGHT) add("BF_RIGHT");
    if (flags & BF_BOTTOM) add("BF_BOTTOM");
  }
  if (flags & BF_SOFT) add("BF_SOFT");
  if (flags & BF_FLAT) add("BF_FLAT");
  return s.empty() ? "0" : s;
}
std::string FrameControlText(unsigned kind, unsigned state) {
  unsigned part = state & 0xFF;
  std::string s;
  switch (kind) {
    case DFC_BUTTON:
      s = "DFC_BUTTON ";
      // Any part that is neither push nor radio is named a check box, the same choice the base
      // class makes when drawing.
      s += part == DFCS_BUTTONPUSH ? "DFCS_BUTTONPUSH" : part == DFCS_BUTTONRADIO ? "DFCS_BUTTONRADIO" : "DFCS_BUTTONCHECK";
      break;
    case DFC_SCROLL: {
      // Indexed by the part value itself, so the unused number 4 needs its filler entry to keep
      // the combo box at 5. The caption table below does the same for 3.
      static const char* const kParts[] = {"DFCS_SCROLLUP", "DFCS_SCROLLDOWN", "DFCS_SCROLLLEFT", "DFCS_SCROLLRIGHT",
                                           "part=4", "DFCS_SCROLLCOMBOBOX"};
      s = "DFC_SCROLL ";
      s += part < 6 ? kParts[part] : "part=" + std::to_string(part);
      break;
    }
    case DFC_CAPTION: {
      static const char* const kParts[] = {"DFCS_CAPTIONCLOSE", "DFCS_CAPTIONMIN", "DFCS_CAPTIONMAX", "part=3",
                                           "DFCS_CAPTIONHELP"};
      s = "DFC_CAPTION ";
      s += part < 5 ? kParts[part] : "part=" + std::to_string(part);
      break;
    }
    default: s = "kind=" + std::to_string(kind) + " part=" + std::to_string(part); break;
  }
  if (state & DFCS_INACTIVE) s += "+DFCS_INACTIVE";
  if (state & DFCS_PUSHED) s += "+DFCS_PUSHED";
  if (state & DFCS_CHECKED) s += "+DFCS_CHECKED";
  return s;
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

// Size 8 gives height 16, ascent 12 and descent 4. Descent is taken as the remainder, so the two
// parts add up to the height for odd sizes too: 9 gives 13 and 5 of 18.
TTextMetrics TRecordingCanvas::GetTextMetrics() {
  TTextMetrics m;
  m.Height = 2 * Font.Size;
  m.Ascent = 3 * Font.Size / 2;
  m.Descent = m.Height - m.Ascent;
  m.AveCharWidth = Font.Size;
  return m;
}

// Adds up UTF-16 units, so a character stored as a surrogate pair counts twice. Without Measure,
// "ab" in bold size 8 is 18 wide.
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
                  (Brush.Style == bsClear ? std::string("none") : ColorText(Brush.Color)) + PenSuffix(Pen));
}

void TRecordingCanvas::Ellipse(const TRect& rect) {
  Lines.push_back("Ellipse " + RectText(rect) + " " + ColorText(Pen.Color) + "/" +
                  (Brush.Style == bsClear ? std::string("none") : ColorText(Brush.Color)) + PenSuffix(Pen));
}

// Doesn't call the base class, so an edge appears as one entry and not as the FillRect calls it
// would break down into. DrawFrameControl below works the same way.
void TRecordingCanvas::DrawEdge(const TRect& rect, unsigned edge, unsigned flags) {
  Lines.push_back("DrawEdge " + RectText(rect) + " " + EdgeText(edge) + " " + SidesText(flags));
}

void TRecordingCanvas::DrawFrameControl(const TRect& rect, unsigned kind, unsigned state) {
  Lines.push_back("DrawFrameControl " + RectText(rect) + " " + FrameControlText(kind, state));
}

// Records the call and still runs the base class, as the other two clip methods do, so that
// ClipRect() gives real values to the code under test.
bool TRecordingCanvas::SaveState() {
  Lines.push_back("SaveState");
  return TCanvas::SaveState();
}

void TRecordingCanvas::RestoreState() {
  Lines.push_back("RestoreState");
  TCanvas::RestoreState();
}

void TRecordingCanvas::IntersectClipRect(const TRect& rect) {
  Lines.push_back("Clip " + RectText(rect));
  TCanvas::IntersectClipRect(rect);
}

// MoveTo leaves no entry of its own, so the start point is written here. It must be read before
// the pen position is advanced.
void TRecordingCanvas::LineTo(int x, int y) {
  Lines.push_back("LineTo " + std::to_string(penPos_.X) + "," + std::to_string(penPos_.Y) + "-" + std::to_string(x) +
                  "," + std::to_string(y) + " " + ColorText(Pen.Color) + PenSuffix(Pen));
  penPos_ = {x, y};
}

// No pixels are kept, so this is white even after a SetPixel at the same place.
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
