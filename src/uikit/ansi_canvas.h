// Text functions for places where the Unicode controls' routines do not fit:
// ANSI text measured in a character set (its bytes read in the set's code
// page), a file path shortened with "..." to a pixel width, a wide text
// drawn into a rectangle, the embossed look of a disabled glyph, text
// measured in a named font, and whether a font file is installed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/language_tables.h"  // kAnsiCharset
#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

// Sets the canvas font's character set (it stays set) and measures the text
// as DrawText computes its rectangle; 0 for an empty text.
int TextWidthInCharset(TCanvas& canvas, const AnsiString& text, std::uint8_t charset);
int TextHeightInCharset(TCanvas& canvas, const AnsiString& text, std::uint8_t charset);
// The path with "..." after its first folder, one more character of the
// middle dropped at a time, until it fits maxWidth (measured in the ANSI
// character set). A path that fits is returned unchanged; one with no
// separator after its third character, or whose dots reach its end, is
// returned as far as it was shortened.
AnsiString ShortenPathToWidth(TCanvas& canvas, const AnsiString& path, int maxWidth);
// Draws (or with dtCalcRect measures) the text into the rectangle; returns
// the text's height. The code page served the 8-bit text functions of old
// systems; text is always drawn as Unicode here.
int DrawWideTextInRect(TCanvas& canvas, const WideString& text, TRect& rect, std::uint32_t codePage,
                       unsigned format);
// The glyph's shape in the shadow colour over a highlight copy one pixel
// down and right, on the background colour; pixels of the glyph's
// bottom-left colour are its background.
TBitmap CreateDisabledBitmap(const TBitmap& glyph, TColor backColor);
int TextWidthEx(const AnsiString& text, TCanvas& canvas);
// Measured without any window of the program.
int TextWidthInFont(const AnsiString& text, const WideString& fontName, int size, TFontStyles style);

// The folders fonts are installed in: $XDG_DATA_HOME/fonts (or
// ~/.local/share/fonts), ~/.fonts, /usr/local/share/fonts, /usr/share/fonts.
std::vector<std::string> FontFolders();
// True when the file is in one of the font folders or a folder below one
// (symbolic links are not followed).
bool FontFileExists(const std::string& fileName);

}  // namespace gs
