/*
 * Draws text on a canvas, plain or with a small markup of tags and entities, and supplies the
 * standard renderer, the renderer registry and a bitmap cache. DrawText cuts marked-up text into
 * pieces at tags and line breaks, decodes the entities of each piece, then hands it to TextOut or,
 * when a width is given, to WrapPiece. The position travels by reference through these calls, and
 * LeftMargin, set at the start of DrawText, is where NewLine returns to. The base class does the
 * parsing and wrapping; a renderer supplies the measuring and output.
 */
#include "foundation/text_renderers.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/font_strings.h"
#include "foundation/language_tables.h"
#include "foundation/objects.h"
#include "foundation/resources/embedded_resources.h"
#include "foundation/string_utils.h"
#include "platform/exception.h"

namespace gs {

namespace {

// «&lt;» and «&gt;» take four characters, anything else after '&' is taken
// as «&amp;» and takes five.
WideString DecodeEntities(const WideString& piece) {
  WideString out;
  // Decoding never lengthens the text, so this one reservation is enough.
  out.reserve(piece.size());
  std::size_t i = 0;
  while (i < piece.size()) {
    char16_t c = piece[i];
    if (c != u'&') {
      out += c;
      ++i;
      continue;
    }
    // An '&' at the very end of the piece reads as 0 and so gives '&'; i may then step past the
    // end, which only ends the loop.
    char16_t next = i + 1 < piece.size() ? piece[i + 1] : 0;
    if (next == u'l') {
      out += u'<';
      i += 4;
    } else if (next == u'g') {
      out += u'>';
      i += 4;
    } else {
      out += u'&';
      i += 5;
    }
  }
  return out;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The length of the character at i: two units for a surrogate pair, so a
// pair is never split between lines.
std::size_t CharLength(const WideString& text, std::size_t i) {
  // Needs i inside the text. A high surrogate in the last place counts as one unit, so callers
  // never cut beyond the end.
  return IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit.
int RendererHexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

TTextRenderer::TTextRenderer() = default;
TTextRenderer::~TTextRenderer() = default;

const TBitmap* TTextRenderer::GetFontBitmap(const WideString&) { return nullptr; }

// Width 0 turns wrapping off. x and y come back as the end of the text, so a caller can go on
// drawing from there.
void TTextRenderer::DrawTextAt(TCanvas& canvas, const WideString& text, int& x, int& y) {
  DrawText(canvas, text, x, y, 0, 0, 0, 0);
}

void TTextRenderer::DrawTextInRect(TCanvas& canvas, const WideString& text, int hAlign, int vAlign,
                                   const TRect& rect) {
  int x = rect.Left, y = rect.Top;
  DrawText(canvas, text, x, y, rect.Width(), rect.Height(), hAlign, vAlign);
}

// Relies on the LeftMargin of the current DrawText call. The step down is the height of the font
// as it is set now, which is why DrawText restores the style before calling it.
void TTextRenderer::NewLine(TCanvas& canvas, int& x, int& y) {
  x = LeftMargin;
  y += TextHeight(canvas);
}

// Height and the alignments count only without markup and with a width of at least 1; marked-up
// text starts at x, y and wraps at the width. Without markup, tags and entities are drawn as they
// stand.
void TTextRenderer::DrawText(TCanvas& canvas, const WideString& text, int& x, int& y, int width, int height,
                             int hAlign, int vAlign) {
  const TFontStyles style = canvas.Font.Style;
  const TColor color = canvas.Font.Color;
  LeftMargin = x;
  if (!Markup) {
    if (width < 1)
      TextOut(canvas, text, x, y);
    else
      DrawTextRect(canvas, text, hAlign, vAlign, x, y, width, height);
    return;
  }
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n) {
    std::size_t end = text.find_first_of(u"<\n\r", pos);
    if (end == WideString::npos) end = n;
    if (end > pos) {
      // Decoded only after the split, so a '<' that comes from an entity is drawn and cannot open
      // a tag.
      WideString piece = DecodeEntities(text.substr(pos, end - pos));
      if (width < 1)
        TextOut(canvas, piece, x, y);
      else
        WrapPiece(canvas, piece, x, y, width);
    }
    pos = end;
    // A tag's style and colour hold up to the next tag or line break.
    canvas.Font.Style = style;
    canvas.Font.Color = color;
    if (pos >= n) break;
    char16_t c = text[pos];
    if (c == u'\n' || c == u'\r') {
      ++pos;
      // CR LF or LF CR is one line break, while two equal characters in a row are two.
      if (pos < n && (text[pos] == u'\n' || text[pos] == u'\r') && text[pos] != c) ++pos;
      NewLine(canvas, x, y);
      continue;
    }
    std::size_t close = text.find(u'>', pos);
    // A '<' with no '>' after it ends the drawing: the rest of the text is not shown.
    if (close == WideString::npos) break;
    bool closing = false;
    // The letters of one tag add up, so a tag "bi" gives bold italic, but tags do not nest: after
    // a "b" tag, an "i" tag adds italic to the starting style, without the bold. Letters after '/'
    // change nothing, because the style was already restored above.
    for (std::size_t i = pos + 1; i <= close; ++i) {
      c = text[i];
      switch (c) {
        case u'/':
          closing = true;
          break;
        case u'b':
          if (!closing) canvas.Font.Style.Include(fsBold);
          break;
        case u'i':
          if (!closing) canvas.Font.Style.Include(fsItalic);
          break;
        case u'u':
          if (!closing) canvas.Font.Style.Include(fsUnderline);
          break;
        case u's':
          if (!closing) canvas.Font.Style.Include(fsStrikeOut);
          break;
        case u'r':
        case u'>':
          break;
        case u' ': {
          // " attribute=RRGGBB" as six hexadecimal digits in the class
          // library's byte order; anything else gives 0. The colour never
          // reads past the tag's '>'.
          std::size_t eq = text.find(u'=', i + 1);
          TColor value = 0;
          // The search for '=' can run past this tag into later text, so a hit behind '>' counts
          // as no attribute. Stepping to close - 1 lets the loop go on at the '>'.
          if (eq == WideString::npos || eq >= close) {
            i = close - 1;
          } else {
            std::size_t digits = std::min<std::size_t>(6, close - (eq + 1));
            bool ok = digits == 6;
            std::uint32_t v = 0;
            for (std::size_t k = 0; ok && k < 6; ++k) {
              int h = RendererHexValue(text[eq + 1 + k]);
              if (h < 0) ok = false;
              v = v * 16 + static_cast<std::uint32_t>(h < 0 ? 0 : h);
            }
            if (ok) value = static_cast<TColor>(v);
            // Stands on the last digit, so the loop goes on right behind it. With "b c=0000FF" the
            // value is 255; the name before '=' is not looked at.
            i = eq + digits;
          }
          canvas.Font.Color = value;
          break;
        }
        default:
          throw Exception(SInvalidTagCharacter, {WideString(1, c)});
      }
    }
    pos = close + 1;
  }
}

// Places words and runs of white space one by one, moving x and y along. White space is treated
// like a word, so a run that does not fit starts the next line.
void TTextRenderer::WrapPiece(TCanvas& canvas, const WideString& piece, int& x, int& y, int width) {
  std::size_t i = 0;
  while (i < piece.size()) {
    // The next run of white space or of other characters.
    bool space = IsWideSpace(piece[i]);
    std::size_t j = i;
    while (j < piece.size() && IsWideSpace(piece[j]) == space) ++j;
    WideString part = piece.substr(i, j - i);
    i = j;

    int h = 0, w = 0;
    TextExtent(canvas, part, h, w);
    // With LeftMargin 10, width 100 and x 70, a part 60 wide would end at 130, past 110, and moves
    // to the next line whole. A part 150 wide fits on no line, so the characters that fit into the
    // remaining 40 are drawn first.
    if (x + w > LeftMargin + width) {
      if (w > width) {
        WideString prefix;
        int prefixWidth = 0;
        FitChars(canvas, part, prefix, prefixWidth, LeftMargin + width - x);
        if (!prefix.empty()) {
          TextOut(canvas, prefix, x, y);
          part.erase(0, prefix.size());
        }
      }
      NewLine(canvas, x, y);
    }
    // Cuts full lines off a part that is still too wide; what remains fits on one line and is
    // drawn after the loop, leaving x behind it for the next part.
    for (;;) {
      TextExtent(canvas, part, h, w);
      if (w <= width) break;
      WideString prefix;
      int prefixWidth = 0;
      FitChars(canvas, part, prefix, prefixWidth, width);
      // Not even one character fits: it goes on a line of its own, so the
      // loop always ends.
      if (prefix.empty()) prefix = part.substr(0, CharLength(part, 0));
      TextOut(canvas, prefix, x, y);
      part.erase(0, prefix.size());
      NewLine(canvas, x, y);
    }
    // The part can be used up by now, since FitChars adds up single characters, whose widths need
    // not match the width of the whole run.
    if (!part.empty()) TextOut(canvas, part, x, y);
  }
}

// Collects leading characters while the sum of their widths stays within limit. The prefix is
// always the start of text, so callers may erase prefix.size() units; it is empty when the first
// character is too wide.
void TTextRenderer::FitChars(TCanvas& canvas, const WideString& text, WideString& prefix, int& prefixWidth,
                             int limit) {
  prefix.clear();
  prefixWidth = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t len = CharLength(text, i);
    int h = 0, w = 0;
    TextExtent(canvas, text.substr(i, len), h, w);
    if (prefixWidth + w > limit) break;
    prefix += text.substr(i, len);
    prefixWidth += w;
    i += len;
  }
}

// --- Standard renderer ---------------------------------------------------------

WideString TStandardTextRenderer::GetName() const { return LoadResString(SStandardRendererName); }

int TStandardTextRenderer::TextHeight(TCanvas& canvas) { return canvas.GetTextMetrics().Height; }

void TStandardTextRenderer::TextOut(TCanvas& canvas, const WideString& text, int& x, int& y) {
  canvas.OpaqueText = Opaque;
  canvas.TextOut(x, y, text);
  int h = 0, w = 0;
  TextExtent(canvas, text, h, w);
  // Moves x behind the text so that the next piece of the line joins on; y stays.
  x += w;
}

// Only measures, through dtCalcRect. Mind the order of the results: height comes before width.
void TStandardTextRenderer::TextExtent(TCanvas& canvas, const WideString& text, int& height, int& width) {
  TRect r = canvas.DrawText(text, TRect{0, 0, 0, 0}, dtCalcRect);
  width = r.Width();
  height = r.Height();
}

void TStandardTextRenderer::DrawTextRect(TCanvas& canvas, const WideString& text, int hAlign, int vAlign, int x,
                                         int y, int width, int height) {
  unsigned flags = dtWordBreak;
  if (hAlign == kAlignCenter)
    flags |= dtCenter;
  else if (hAlign == kAlignRight)
    flags |= dtRight;
  // Win32 DrawText centres vertically only for a single line, hence the second flag; such text
  // does not wrap.
  if (vAlign == kAlignVCenter)
    flags |= dtVCenter | dtSingleLine;
  else if (vAlign == kAlignBottom)
    flags |= dtBottom;
  canvas.DrawText(text, TRect{x, y, x + width, y + height}, flags);
}

namespace {

// Keeps the first entry of a family: one found again under another charset is not added, and the
// stored charset stays that of the first.
void AddFontOnce(TGsWideStringList& list, const TInstalledFont& font) {
  for (int i = 0; i < list.Count(); ++i)
    if (SameFontName(list.GetString(i), font.Family)) return;
  list.AddWithData(font.Family, font.Charset);
}

}  // namespace

void TStandardTextRenderer::ListFonts(TGsWideStringList& list, TGsScripts scripts) {
  list.Clear();
  IFontSystem& fonts = FontSystem();
  // No script, or just the default one, lists the families of the default charset. Otherwise bit n
  // of scripts asks for script n, and the families of the chosen scripts are merged.
  if (scripts == 0 || scripts == ScriptSet({kScriptDefault})) {
    for (const TInstalledFont& font : fonts.Families(kDefaultCharset)) AddFontOnce(list, font);
    return;
  }
  for (int script = 1; script < kScriptCount; ++script) {
    if (!(scripts & (1u << script))) continue;
    auto s = static_cast<TGsScriptIndex>(script);
    // Without a Windows code page there is no charset to query by, so the script adds no fonts.
    if (!ScriptHasWindowsCodePage(s)) continue;
    for (const TInstalledFont& font : fonts.Families(ScriptCharset(s))) AddFontOnce(list, font);
  }
}

bool TStandardTextRenderer::HasFixedSizes(const WideString& fontName) {
  // A name no installed font has offers every size, as a scalable font does.
  IFontSystem& fonts = FontSystem();
  return fonts.HasFamily(fontName) && !fonts.IsScalable(fontName);
}

void TStandardTextRenderer::ListSizes(const WideString& fontName, std::vector<int>& list) {
  list.clear();
  for (int size : FontSystem().BitmapPointSizes(fontName)) list.push_back(size);
}

// Gives each style mask once, in the order found; the int argument has no effect.
void TStandardTextRenderer::ListStyles(const WideString& fontName, int, std::vector<int>& list) {
  list.clear();
  for (TFontStyles styles : FontSystem().BitmapStyles(fontName))
    if (std::find(list.begin(), list.end(), styles.Mask()) == list.end()) list.push_back(styles.Mask());
}

const TBitmap* TStandardTextRenderer::GetFontBitmap(const WideString& fontName) {
  // A name that is not installed counts as having no fixed sizes, so it gets the bitmap too.
  if (HasFixedSizes(fontName)) return nullptr;
  return ProgramBitmap("TrueTypeFont");
}

// --- Registry -------------------------------------------------------------------

TTextRenderer* TTextRenderers::GetRenderer(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return renderers_[static_cast<std::size_t>(index)];
}

// Stores just the pointer, so the renderer must live until it is removed. Adding it twice makes
// two entries.
int TTextRenderers::Add(TTextRenderer* renderer) {
  renderers_.push_back(renderer);
  return Count() - 1;
}

// Drops every entry of this renderer and does nothing if there is none. Later renderers move down,
// so indexes kept from Add may no longer match.
void TTextRenderers::Remove(TTextRenderer* renderer) { std::erase(renderers_, renderer); }

TStandardTextRenderer& StandardTextRenderer() {
  static TStandardTextRenderer renderer;
  return renderer;
}

TTextRenderers& TextRenderers() {
  // The initialiser runs once, on first use, so the standard renderer is registered at index 0
  // before a caller sees the list.
  static TTextRenderers* renderers = [] {
    static TTextRenderers registry;
    registry.Add(&StandardTextRenderer());
    return &registry;
  }();
  return *renderers;
}

// Looks up and decodes a bitmap resource on the first request and answers from the cache
// afterwards. Entries are never erased and map nodes do not move, so a returned pointer stays good
// while the cache exists.
const TBitmap* ProgramBitmap(const char* name) {
  static std::mutex mutex;
  static std::map<std::string, std::optional<TBitmap>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(name);
  if (it == cache.end()) {
    std::optional<TBitmap> bitmap;
    if (const std::string* bytes = ProgramModule().Find("BITMAP", name, 0)) {
      TBitmap decoded;
      if (DecodeBitmap(*bytes, decoded)) bitmap = std::move(decoded);
    }
    // A missing or undecodable bitmap is stored as an empty entry, so later calls return nullptr
    // without trying again.
    it = cache.emplace(name, std::move(bitmap)).first;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace gs
