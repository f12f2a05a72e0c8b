// What the Palm OS parts share: the Palm fonts with their display names and
// the faces that draw them, the screen of the emulated device, the 8-bit
// system palette of Palm OS with its colour searches, and the form flags of a
// form header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/fonts.h"
#include "platform/canvas.h"
#include "platform/text_types.h"
#include "project/model/typed_fields.h"

namespace gs {

constexpr int kPalmFontCount = 8;

// The Palm face and the face that stands for it where no Palm font is
// installed (empty for the fonts that have none).
struct TPRCFontMap {
  WideString PalmFace;
  WideString SubstituteFace;
};

// The user-visible name of a Palm font ("Standard", "Bold", ...).
WideString PalmFontDisplayName(TPRCFonts font);
// The face names of a font as the start-up check left them.
const TPRCFontMap& PalmFontMap(TPRCFonts font);

// Whether the Palm fonts are installed. Decided once, at the first question,
// from the font folders of the system ($XDG_DATA_HOME/fonts, ~/.fonts,
// /usr/local/share/fonts, /usr/share/fonts and their subfolders): the file
// "PalmText9.fon" there means installed; else "NPalmText9.fon" means
// installed with every Palm face prefixed by "N".
bool PalmFontsInstalled();
// Decides again with the given folders (the folders themselves, not their
// subfolders); tests use it to stand in for the system.
void InitPalmFonts(const std::vector<std::string>& fontFolders);

// Installed: the Palm face only (it carries its own size). Otherwise the
// substitute face, bold or regular, and the size in points of the font.
void SetPalmFont(TPRCFonts font, TValueFont& target);
// A font set up for pfBold; the caller owns it.
std::unique_ptr<TValueFont> NewPalmFont();
// The canvas font of a Palm font as SetPalmFont gives it, for measuring.
TCanvasFont PalmCanvasFont(TPRCFonts font);

// The screen of the device.
constexpr int kPalmScreenWidth = 160;
constexpr int kPalmScreenHeight = 160;
constexpr int kPalmScreenDepth = 8;
// The drawing scale of the Palm look: 1 with the screen above.
int PalmScreenScale();

// The 256 colours of the system palette, red, green and blue each.
using TPalmRgb = std::array<std::uint8_t, 3>;
const std::array<TPalmRgb, 256>& PalmColorTable();
// The canvas colour of a palette entry.
TColor PalmPaletteColor(int index);
// The index of the colour among the first count entries (at most 256): the
// first entry equal to it, else the nearest.
int FindPaletteIndex(int count, TColor color);
// The entry among the first count (at most 256) nearest to the colour in
// red, green and blue; the first of equally near entries wins; -1 for a
// count of 0.
int NearestPaletteIndex(int count, TColor color);
// The colour form frames and title bars are drawn in: black below 8 bits of
// colour depth, else palette entry 88 (red 0x99, green 0x33, blue 0x33).
TColor FormFrameColor(int colorDepth = kPalmScreenDepth);

// The form flags of a 68-byte form header: 0x20 for a modal form (window
// flag 0x2000), plus 0x1000 when the modal form names a help resource.
std::uint32_t PrcHeaderFlags(std::span<const std::uint8_t> header);

}  // namespace gs
