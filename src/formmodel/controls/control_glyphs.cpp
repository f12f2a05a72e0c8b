/*
 * Draws button glyphs pixel by pixel from boxes and triangles, so no bitmap resource has to be
 * loaded. ControlGlyph picks the bitmap's size from the name's prefix and passes the rest of the
 * name to DrawCell, which draws one cell at a horizontal offset. The media player and navigator
 * names share that one table, and an unknown name ends in an empty bitmap.
 */
#include "formmodel/controls/control_glyphs.h"

#include <cstdlib>
#include <string>

namespace gs {

namespace {

constexpr int kGlyphSize = 16;

// The right and bottom edges are exclusive: x from 4 to 7 fills columns 4, 5 and 6.
void FillBox(TBitmap& b, int x0, int y0, int x1, int y1, TColor c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) b.SetPixel(x, y, c);
}

// A triangle pointing right (dir 1) or left (dir -1) with its tip at tipX.
void Triangle(TBitmap& b, int tipX, int dir, int cy, int half, TColor c) {
  // Each step away from the tip adds a pixel above and below. With tip 11, half 5 and centre 8,
  // column 11 has one pixel and column 6 covers rows 3 to 13.
  for (int i = 0; i <= half; ++i) {
    const int x = tipX - dir * i;
    for (int y = cy - i; y <= cy + i; ++y) b.SetPixel(x, y, c);
  }
}

// The glyph of one cell at offset ox; false for an unknown name.
bool DrawCell(TBitmap& b, std::string_view name, int ox, TColor c) {
  const int cy = kGlyphSize / 2;
  if (name == "MPPLAY") {
    Triangle(b, ox + 11, 1, cy, 5, c);
  } else if (name == "MPPAUSE") {
    FillBox(b, ox + 4, 3, ox + 7, 13, c);
    FillBox(b, ox + 9, 3, ox + 12, 13, c);
  } else if (name == "MPSTOP") {
    FillBox(b, ox + 4, 4, ox + 12, 12, c);
  } else if (name == "MPNEXT" || name == "LAST") {
    Triangle(b, ox + 10, 1, cy, 5, c);
    // The end row 14 is exclusive, so the bar covers rows 3 to 13, the same height as the
    // triangle's base.
    FillBox(b, ox + 11, 3, ox + 13, 14, c);
  } else if (name == "MPPREV" || name == "FIRST") {
    Triangle(b, ox + 5, -1, cy, 5, c);
    FillBox(b, ox + 3, 3, ox + 5, 14, c);
  } else if (name == "MPSTEP" || name == "NEXT") {
    Triangle(b, ox + 10, 1, cy, 4, c);
  } else if (name == "MPBACK" || name == "PRIOR") {
    Triangle(b, ox + 5, -1, cy, 4, c);
  } else if (name == "MPRECORD") {
    for (int y = 0; y < kGlyphSize; ++y)
      for (int x = 0; x < kGlyphSize; ++x)
        if ((x - 8) * (x - 8) + (y - 8) * (y - 8) <= 16) b.SetPixel(ox + x, y, 0x0000C0);
  } else if (name == "MPEJECT") {
    // Row i is 2 * i pixels wide, so the first pass draws nothing and the last fills columns 3 to
    // 12, the width of the bar below.
    for (int i = 0; i <= 5; ++i) FillBox(b, ox + 8 - i, 3 + i, ox + 8 + i, 4 + i, c);
    FillBox(b, ox + 3, 11, ox + 13, 13, c);
  } else if (name == "INSERT") {
    FillBox(b, ox + 7, 3, ox + 9, 13, c);
    FillBox(b, ox + 3, 7, ox + 13, 9, c);
  } else if (name == "DELETE") {
    FillBox(b, ox + 3, 7, ox + 13, 9, c);
  } else if (name == "EDIT") {
    for (int i = 0; i < 9; ++i) FillBox(b, ox + 3 + i, 12 - i, ox + 5 + i, 14 - i, c);
  } else if (name == "POST") {
    // The short stroke ends at columns 6 and 7 and the long one starts at 7 and 8 on the same
    // rows, which joins them into a tick.
    for (int i = 0; i < 4; ++i) FillBox(b, ox + 3 + i, 8 + i, ox + 5 + i, 10 + i, c);
    for (int i = 0; i < 7; ++i) FillBox(b, ox + 7 + i, 11 - i, ox + 9 + i, 13 - i, c);
  } else if (name == "CANCEL") {
    for (int i = 0; i < 9; ++i) {
      FillBox(b, ox + 4 + i, 4 + i, ox + 6 + i, 6 + i, 0x0000C0);
      FillBox(b, ox + 12 - i, 4 + i, ox + 14 - i, 6 + i, 0x0000C0);
    }
  } else if (name == "REFRESH") {
    for (int y = 0; y < kGlyphSize; ++y)
      for (int x = 0; x < kGlyphSize; ++x) {
        // Squared distances from the centre give a ring without a square root. The upper right
        // quarter stays open for the arrow head drawn next.
        const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
        if (d >= 12 && d <= 25 && !(x > 8 && y < 8)) b.SetPixel(ox + x, y, c);
      }
    Triangle(b, ox + 13, 1, 5, 2, c);
  } else {
    return false;
  }
  return true;
}

}  // namespace

TBitmap ControlGlyph(std::string_view name) {
  if (name == "IconPicture") {
    TBitmap b(32, 32, clWhite);
    for (int i = 0; i < 32; ++i) {
      b.SetPixel(i, 0, clGray);
      b.SetPixel(i, 31, clGray);
      b.SetPixel(0, i, clGray);
      b.SetPixel(31, i, clGray);
    }
    FillBox(b, 8, 6, 24, 26, 0xC08000);
    FillBox(b, 11, 10, 21, 13, clWhite);
    FillBox(b, 14, 15, 18, 23, clWhite);
    return b;
  }
  if (name.rfind("CL_", 0) == 0) {
    TBitmap b(kGlyphSize, kGlyphSize, clSilver);
    // "CL_MPPLAY" is looked up as "MPPLAY". A bare "CL_" leaves an empty name, which DrawCell
    // refuses.
    return DrawCell(b, name.substr(3), 0, clBlack) ? b : TBitmap();
  }
  if (name.rfind("DBN_", 0) == 0) {
    TBitmap b(2 * kGlyphSize, kGlyphSize, clSilver);
    if (!DrawCell(b, name.substr(4), 0, clBlack)) return TBitmap();
    // The result needs no check, since the same name has just been drawn into the first cell.
    DrawCell(b, name.substr(4), kGlyphSize, clGray);
    return b;
  }
  return TBitmap();
}

}  // namespace gs
