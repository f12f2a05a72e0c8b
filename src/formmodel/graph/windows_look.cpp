/*
 * Paints imitations of classic Windows controls from flat fills, edges and the system's frame
 * controls, with no real control behind them. The methods for bordered controls go through
 * DrawControl, which lays down background, border layers and scroll bars, and then add their own
 * parts on top. Buttons and arrows share DrawButtonFrame and DrawArrowButton. Pen and brush belong
 * to the canvas and keep their last settings between calls, so a method sets the ones it depends
 * on before drawing. Right-to-left layout moves scroll bars, boxes and caption buttons to the
 * opposite side.
 */
#include "formmodel/graph/windows_look.h"

#include <algorithm>
#include <cmath>

#include "formmodel/graph/formmodel_strings.h"

namespace gs {

namespace {

// Rounds to the nearest integer, halves to even.
int LookRoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Translates a look direction into the frame control's scroll part. Up has no case of its own, so
// kArrowUp and unknown values both end in the default.
unsigned ArrowPart(int direction) {
  switch (direction) {
    case kArrowDropDown: return DFCS_SCROLLCOMBOBOX;
    case kArrowDown: return DFCS_SCROLLDOWN;
    case kArrowLeft: return DFCS_SCROLLLEFT;
    case kArrowRight: return DFCS_SCROLLRIGHT;
    default: return DFCS_SCROLLUP;
  }
}

// The most blocks a progress bar shows: ten, however far the position lies
// beyond the range.
constexpr int kMaxProgressBlocks = 10;

}  // namespace

WideString TWindowsLook::GetName() const { return LoadResString(SWindowsLookName); }

void TWindowsLook::EdgeXYWH(int x, int y, int w, int h, unsigned edge, unsigned sides) {
  Canvas->DrawEdge({x, y, x + w, y + h}, edge, sides);
}

void TWindowsLook::FrameControlXYWH(int x, int y, int w, int h, unsigned kind, unsigned state) {
  Canvas->DrawFrameControl({x, y, x + w, y + h}, kind, state);
}

// The fill comes first because the thin raised edge lies inside the same rectangle and would be
// painted over.
void TWindowsLook::DrawComponent(int x, int y, int w, int h) {
  FillRectXYWH(x, y, w, h, clBtnFace);
  EdgeXYWH(x, y, w, h, BDR_RAISEDINNER, BF_RECT);
}

// Works from the outside inwards: r starts as the full bounds and shrinks by the thickness of each
// border drawn, so the next one nests inside it. The border width argument is unnamed and ignored;
// the thickness follows from the flags alone. A disabled control is filled with the inactive
// border colour instead of its own, and a transparent one is not filled.
void TWindowsLook::DrawControl(int x, int y, int w, int h, int, TColor color, int flags, int scrollBars) {
  if (!(flags & kStyleTransparent)) FillRectXYWH(x, y, w, h, (flags & kStyleEnabled) ? color : clInactiveBorder);
  TRect r{x, y, x + w, y + h};
  if (flags & kStyleModalFrame) {
    EdgeXYWH(r.Left, r.Top, r.Width(), r.Height(), EDGE_RAISED, BF_RECT);
    // Four one-pixel strips in the face colour line the inside of the two-pixel raised edge, which
    // makes the frame three pixels thick. With w = 100 the top strip covers x+2 to x+97 and the
    // right strip lies at x+97. The inset of r by 3 matches this.
    FillRectXYWH(x + 2, y + 2, w - 4, 1, clBtnFace);
    FillRectXYWH(x + w - 3, y + 2, 1, h - 4, clBtnFace);
    FillRectXYWH(x + 2, y + h - 3, w - 4, 1, clBtnFace);
    FillRectXYWH(x + 2, y + 2, 1, h - 4, clBtnFace);
    r = {r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3};
  }
  // The client edge is two pixels thick and wins when both edge flags are set; the static edge
  // takes one pixel.
  if (flags & kStyleClientEdge) {
    EdgeXYWH(r.Left, r.Top, r.Width(), r.Height(), EDGE_SUNKEN, BF_RECT);
    r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
  } else if (flags & kStyleStaticEdge) {
    EdgeXYWH(r.Left, r.Top, r.Width(), r.Height(), BDR_SUNKENOUTER, BF_RECT);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
  if (flags & kStyleSingleBorder) {
    GetPen().Color = clBlack;
    GetPen().Style = psSolid;
    // A clear brush makes the rectangle an outline; a solid one would cover the background just
    // filled.
    GetBrush().Style = bsClear;
    Rectangle(r);
  }
  // Scroll bars are placed from the outer bounds less this total border width, not from r, so
  // GetBorderWidth has to agree with the insets taken above.
  const int b = GetBorderWidth(flags);
  const int s = kScrollBarSize;
  const bool rtl = IsRightToLeft();
  switch (scrollBars) {
    case kScrollHorizontal:
      DrawScrollBarParts(x + b, y + h - b - s, w - 2 * b, s, 0, false, false, s);
      break;
    case kScrollVertical:
      // A lone vertical bar may shorten its buttons, so a low control still shows both arrows.
      // Right-to-left layout puts the bar at the left border.
      DrawScrollBarParts(rtl ? x + b : x + w - b - s, y + b, s, h - 2 * b, 1, false, true, s);
      break;
    case kScrollBoth:
      // With both bars, each gives up s pixels of length and this square fills the corner where
      // they would overlap. In right-to-left layout the corner is at the left, so the horizontal
      // bar starts s further in.
      FillRectXYWH(rtl ? x + b : x + w - b - s, y + h - b - s, s, s, clScrollBar);
      DrawScrollBarParts(rtl ? x + b + s : x + b, y + h - b - s, w - 2 * b - s, s, 0, false, false, s);
      DrawScrollBarParts(rtl ? x + b : x + w - b - s, y + b, s, h - 2 * b - s, 1, false, false, s);
      break;
    default: break;
  }
}

// Paints the track, then the buttons at its ends: kind 1 is vertical, kind 0 horizontal, and
// another value leaves the bare track. The thumb is not positioned from a value; it sits just
// behind the first button.
void TWindowsLook::DrawScrollBarParts(int x, int y, int w, int h, int kind, bool showThumb, bool mayShorten,
                                      int buttonSize) {
  FillRectXYWH(x, y, w, h, kScrollTrackColor);
  if (kind == 1) {
    // Halving keeps the two buttons from overlapping: at h = 20 with 16-pixel buttons, each
    // becomes 10 high.
    if (mayShorten && h < 2 * buttonSize) buttonSize = h / 2;
    DrawArrowButton(x, y, w, buttonSize, 0, kArrowUp);
    if (showThumb) DrawButtonFrame(x + 1, y + buttonSize + 1, w - 1, buttonSize - 1, 0);
    DrawArrowButton(x, y + h - buttonSize, w, buttonSize, 0, kArrowDown);
  } else if (kind == 0) {
    DrawArrowButton(x, y, buttonSize, h, 0, kArrowLeft);
    if (showThumb) DrawButtonFrame(x + buttonSize + 1, y + 1, buttonSize - 1, h - 1, 0);
    DrawArrowButton(x + w - buttonSize, y, buttonSize, h, 0, kArrowRight);
  }
}

// The flat flag is tested first and returns, so a flat button ignores the default and pushed
// flags. The other two can combine.
void TWindowsLook::DrawButtonFrame(int x, int y, int w, int h, int buttonFlags) {
  if (buttonFlags & kButtonFlat) {
    EdgeXYWH(x, y, w, h, BDR_RAISEDINNER, BF_RECT);
    return;
  }
  if (buttonFlags & kButtonDefault) {
    GetPen().Color = clBlack;
    GetPen().Style = psSolid;
    GetPen().Width = 1;
    GetBrush().Style = bsClear;
    RectangleXYWH(x, y, w, h);
    // The default button's black outline takes one pixel on each side, so the push button moves in
    // by one and loses two in width and height.
    ++x;
    ++y;
    w -= 2;
    h -= 2;
  }
  FrameControlXYWH(x, y, w, h, DFC_BUTTON, DFCS_BUTTONPUSH | ((buttonFlags & kButtonPushed) ? DFCS_PUSHED : 0u));
}

void TWindowsLook::DrawArrowButton(int x, int y, int w, int h, int buttonFlags, int direction) {
  FrameControlXYWH(x, y, w, h, DFC_SCROLL, ArrowPart(direction) | ((buttonFlags & kButtonPushed) ? DFCS_PUSHED : 0u));
}

void TWindowsLook::DrawLabel(int x, int y, int w, int h, int borderWidth, TColor color, int flags) {
  // borderWidth is passed on only to fit the signature; DrawControl takes the visible border from
  // flags.
  DrawControl(x, y, w, h, borderWidth, color, flags, kScrollNone);
}

void TWindowsLook::DrawImage(int x, int y, int w, int h, int borderWidth, TColor color, int flags) {
  DrawControl(x, y, w, h, borderWidth, color, flags, kScrollNone);
}

void TWindowsLook::DrawTreeView(int x, int y, int w, int h, int borderWidth, TColor color, int flags) {
  DrawControl(x, y, w, h, borderWidth, color, flags, kScrollNone);
}

void TWindowsLook::DrawListView(int x, int y, int w, int h, int borderWidth, TColor color, int flags) {
  DrawControl(x, y, w, h, borderWidth, color, flags, kScrollNone);
}

void TWindowsLook::DrawEdit(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars) {
  DrawControl(x, y, w, h, borderWidth, color, flags, scrollBars);
}

void TWindowsLook::DrawButton(int x, int y, int w, int h, int, TColor, int, int buttonFlags) {
  DrawButtonFrame(x, y, w, h, buttonFlags);
}

namespace {

// Where the box of a check box or radio button goes: at the right edge when
// the text is left-aligned in left-to-right or right-aligned in
// right-to-left, else at the left edge.
int BoxX(int x, int w, int alignment, int boxSize, bool rtl) {
  // For example, x = 10, w = 100 and a 13-pixel box give 97 at the right edge and 10 at the left.
  bool right = rtl ? alignment == 1 : alignment == 0;
  return right ? x + w - boxSize : x;
}

}  // namespace

void TWindowsLook::DrawCheckBox(int x, int y, int w, int h, int, TColor color, int flags, int alignment, int boxSize,
                                bool checked, bool pushLike) {
  // A push-like check box is a plain button face, so the box, the colour and the alignment play no
  // part.
  if (pushLike) {
    DrawButtonFrame(x, y, w, h, 0);
    return;
  }
  int bx = BoxX(x, w, alignment, boxSize, IsRightToLeft());
  // Centres the box vertically; h = 17 with a 13-pixel box leaves 2 pixels above it.
  int by = y + (h - boxSize) / 2;
  FillRectXYWH(x, y, w, h, color);
  FrameControlXYWH(bx, by, boxSize, boxSize, DFC_BUTTON,
                   DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0u) | ((flags & kStyleEnabled) ? 0u : DFCS_INACTIVE));
}

void TWindowsLook::DrawRadioButton(int x, int y, int w, int h, int, TColor color, int flags, int alignment,
                                   int boxSize, bool checked, bool pushLike) {
  if (pushLike) {
    DrawButtonFrame(x, y, w, h, 0);
    return;
  }
  int bx = BoxX(x, w, alignment, boxSize, IsRightToLeft());
  int by = y + (h - boxSize) / 2;
  // The background covers the whole control and has to precede the box, which lies inside it.
  FillRectXYWH(x, y, w, h, color);
  FrameControlXYWH(bx, by, boxSize, boxSize, DFC_BUTTON,
                   DFCS_BUTTONRADIO | (checked ? DFCS_CHECKED : 0u) | ((flags & kStyleEnabled) ? 0u : DFCS_INACTIVE));
}

void TWindowsLook::DrawListBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags,
                               bool integralHeight, int itemHeight) {
  // Integral height cuts the list to whole rows between its borders. With h = 100, a border of 2
  // and rows of 13, 96 / 13 gives 7 rows and h becomes 95. The test for a positive itemHeight also
  // prevents a division by zero.
  if (integralHeight && itemHeight > 0) {
    int b = GetBorderWidth(flags);
    h = 2 * b + ((h - 2 * b) / itemHeight) * itemHeight;
  }
  DrawControl(x, y, w, h, borderWidth, color, flags, kScrollVertical);
}

void TWindowsLook::DrawComboBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags,
                                bool integralHeight, int itemHeight, int editHeight, int style) {
  // Style 1 stacks an edit field over an open list that takes the remaining height; if the field
  // already fills h, no list is drawn. Other styles become one field with an arrow button.
  if (style == 1) {
    DrawControl(x, y, w, editHeight, borderWidth, color, flags, kScrollNone);
    if (editHeight < h)
      DrawListBox(x, y + editHeight, w, h - editHeight, borderWidth, color, flags, integralHeight, itemHeight);
    return;
  }
  DrawControl(x, y, w, h, borderWidth, color, flags, kScrollNone);
  int b = GetBorderWidth(flags);
  // The arrow button stays inside the border, at the right or, in right-to-left layout, at the
  // left.
  int bx = IsRightToLeft() ? x + b : x + w - b - kScrollBarSize;
  DrawArrowButton(bx, y + b, kScrollBarSize, h - 2 * b, 0, kArrowDropDown);
}

void TWindowsLook::DrawScrollBar(int x, int y, int w, int h, int, TColor, int, int kind, bool showThumb,
                                 int buttonSize) {
  // This edge lies one pixel outside the given bounds on each side, so the bar itself keeps its
  // full size.
  EdgeXYWH(x - 1, y - 1, w + 2, h + 2, BDR_SUNKENOUTER, BF_RECT);
  DrawScrollBarParts(x, y, w, h, kind, showThumb, false, buttonSize);
}

void TWindowsLook::DrawGroupBox(int x, int y, int w, int h, int, TColor color, int, int captionOffset) {
  FillRectXYWH(x, y, w, h, color);
  // The frame starts captionOffset lower and is shortened by the same amount, which leaves its
  // bottom edge on the control's bottom.
  EdgeXYWH(x, y + captionOffset, w, h - captionOffset, EDGE_ETCHED, BF_RECT);
}

// Builds one edge from two independent rings, where 1 means sunken and 2 raised. Outer 1 with
// inner 2, for instance, gives the combination Windows calls etched. With both at 0 only the
// control's background and border remain.
void TWindowsLook::DrawBevel(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int sides,
                             int inner, int kind, int outer) {
  DrawControl(x, y, w, h, borderWidth, color, flags, kScrollNone);
  if (outer == 0 && inner == 0) return;
  unsigned edge = 0;
  if (outer == 1) edge |= BDR_SUNKENOUTER;
  if (outer == 2) edge |= BDR_RAISEDOUTER;
  if (inner == 1) edge |= BDR_SUNKENINNER;
  if (inner == 2) edge |= BDR_RAISEDINNER;
  // The mask lets only the four side bits through, so stray bits in sides cannot switch on other
  // edge options.
  unsigned sideFlags = static_cast<unsigned>(sides) & BF_RECT;
  if (kind == 2) sideFlags |= BF_SOFT;
  if (kind == 3) sideFlags |= BF_FLAT;
  EdgeXYWH(x, y, w, h, edge, sideFlags);
}

// Draws width nested one-pixel rings and shrinks the caller's rect by one on each side per ring,
// so consecutive calls nest. A width of 0 or less leaves rect as it was.
void TWindowsLook::Frame3D(TRect& rect, TColor topLeft, TColor bottomRight, int width) {
  GetPen().Width = 1;
  for (int i = 0; i < width; ++i) {
    // Right and bottom are exclusive, so the last pixels lie one before them: a rect from 0 to 10
    // gets lines at 0 and 9 and becomes 1 to 9.
    int right = rect.Right - 1;
    int bottom = rect.Bottom - 1;
    GetPen().Color = topLeft;
    Polyline({{rect.Left, bottom}, {rect.Left, rect.Top}, {right, rect.Top}});
    GetPen().Color = bottomRight;
    // The line runs on to Left - 1 because a Windows line leaves out its end pixel; ending at Left
    // would miss the corner.
    Polyline({{right, rect.Top}, {right, bottom}, {rect.Left - 1, bottom}});
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
}

// Lays three frames inside each other, with r carrying the remaining area from one to the next.
// With bevelWidth 1 and borderWidth 3, the outer bevel lies at offset 0, the border at 1 to 3 and
// the inner bevel at 4. A bevel value of 1 looks sunken, with the shadow at the top left; other
// non-zero values look raised.
void TWindowsLook::DrawPanel(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int bevelInner,
                             int bevelOuter, int bevelWidth) {
  DrawControl(x, y, w, h, borderWidth, color, flags, kScrollNone);
  TRect r{x, y, x + w, y + h};
  GetPen().Style = psSolid;
  GetBrush().Style = bsClear;
  if (bevelOuter != 0)
    Frame3D(r, bevelOuter == 1 ? clBtnShadow : clBtnHighlight, bevelOuter == 1 ? clBtnHighlight : clBtnShadow,
            bevelWidth);
  // The gap between the bevels is drawn in the panel's own colour; this call is also what moves r
  // in by borderWidth.
  Frame3D(r, color, color, borderWidth);
  if (bevelInner != 0)
    Frame3D(r, bevelInner == 1 ? clBtnShadow : clBtnHighlight, bevelInner == 1 ? clBtnHighlight : clBtnShadow,
            bevelWidth);
}

// Shows a small sample of a grid: a narrow indicator column and one data column, each with a
// header row and one row below.
void TWindowsLook::DrawGrid(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars) {
  DrawControl(x, y, w, h, borderWidth, color, flags, scrollBars);
  // The row height follows the canvas's current font, measured on a digit, plus 4 pixels of
  // padding.
  const int r = TextHeight(u"0", 0, 0) + 4;
  const int inset = borderWidth + GetBorderWidth(flags);
  const bool rtl = IsRightToLeft();
  // Mirrors a cell for right-to-left layout, which is why it needs the cell's width too. With x =
  // 0, w = 200 and an inset of 2, the cell at offset 12 with width 100 starts at 14, or at 86 when
  // mirrored.
  auto cellX = [&](int c, int cw) { return rtl ? x + w - inset - c - cw : x + inset + c; };
  auto cellY = [&](int d) { return y + inset + d; };
  GetBrush().Style = bsClear;
  GetPen().Style = psSolid;
  GetPen().Color = clSilver;
  // The outline spans both columns, 12 + 100, and both rows. The three button faces cover all but
  // the data cell, which keeps the background.
  RectangleXYWH(cellX(0, 112), cellY(0), 112, 2 * r);
  DrawButtonFrame(cellX(0, 12), cellY(0), 12, r, 0);
  DrawButtonFrame(cellX(12, 100), cellY(0), 100, r, 0);
  DrawButtonFrame(cellX(0, 12), cellY(r), 12, r, 0);
}

void TWindowsLook::DrawSplitter(int x, int y, int w, int h, TColor color) {
  FillRectXYWH(x, y, w, h, color);
  GetPen().Style = psDot;
  GetPen().Color = clBlack;
  GetBrush().Color = color;
  GetBrush().Style = bsSolid;
  RectangleXYWH(x, y, w, h);
  // Going back to a solid pen keeps the dots out of later drawing that sets only the pen's colour.
  GetPen().Style = psSolid;
}

void TWindowsLook::DrawControlBar(int x, int y, int w, int h, TColor color, int edgeBorders) {
  FillRectXYWH(x, y, w, h, color);
  // Only the side bits of edgeBorders reach the edge call; a value of 0 draws no side.
  EdgeXYWH(x, y, w, h, EDGE_ETCHED, static_cast<unsigned>(edgeBorders) & BF_RECT);
}

void TWindowsLook::DrawEdgeBar(int x, int y, int w, int h, TColor color, int edgeBorders) {
  DrawControlBar(x, y, w, h, color, edgeBorders);
}

// Stacks tick marks, channel and thumb across the bar's short axis; orientation 0 is horizontal,
// and other values use the same measures with the axes swapped. tickMarks 0 puts ticks after the
// thumb, 1 before it and 2 on both sides. The thumb is drawn at the start of the range.
void TWindowsLook::DrawTrackBar(int x, int y, int w, int h, TColor color, bool enableSelection, int orientation,
                                int tickMarks) {
  FillRectXYWH(x, y, w, h, color);
  GetPen().Color = clBlack;
  GetPen().Style = psSolid;
  GetPen().Width = 1;
  constexpr int kTickLength = 4;
  const bool ticksBefore = tickMarks == 1 || tickMarks == 2;
  const bool ticksAfter = tickMarks == 0 || tickMarks == 2;
  if (orientation == 0) {
    auto ticks = [&](int ty) {
      for (int i = 0; i <= 10; ++i) {
        // Spreads eleven ticks evenly: w = 221 gives a step of 20, from x+10 to x+210. The first
        // tick meets the middle of the 9-pixel thumb that starts at x+6.
        int tx = x + 10 + LookRoundEven(i * (w - 21) / 10.0);
        MoveTo(tx, ty);
        LineTo(tx, ty + kTickLength);
      }
    };
    if (ticksBefore) ticks(y);
    // Leading ticks push the rest down by 6, which is their length of 4 and a gap of 2.
    int y0 = ticksBefore ? y + 6 : y;
    if (enableSelection) {
      // The selection channel is 16 high and the plain one 4, and both are centred on y0 + 10, the
      // middle of the 20-pixel thumb.
      FillRectXYWH(x + 8, y0 + 2, w - 16, 16, clWhite);
      EdgeXYWH(x + 8, y0 + 2, w - 16, 16, EDGE_SUNKEN, BF_RECT);
    } else {
      FillRectXYWH(x + 8, y0 + 8, w - 16, 4, clWhite);
      EdgeXYWH(x + 8, y0 + 8, w - 16, 4, EDGE_SUNKEN, BF_RECT);
    }
    DrawButtonFrame(x + 6, y0, 9, 20, 0);
    if (ticksAfter) {
      GetPen().Color = clBlack;
      // Starts two pixels below the thumb's 20.
      ticks(y0 + 22);
    }
  } else {
    auto ticks = [&](int tx) {
      for (int i = 0; i <= 10; ++i) {
        int ty = y + 10 + LookRoundEven(i * (h - 21) / 10.0);
        MoveTo(tx, ty);
        LineTo(tx + kTickLength, ty);
      }
    };
    if (ticksBefore) ticks(x);
    int x0 = ticksBefore ? x + 6 : x;
    if (enableSelection) {
      FillRectXYWH(x0 + 2, y + 8, 16, h - 16, clWhite);
      EdgeXYWH(x0 + 2, y + 8, 16, h - 16, EDGE_SUNKEN, BF_RECT);
    } else {
      FillRectXYWH(x0 + 8, y + 8, 4, h - 16, clWhite);
      EdgeXYWH(x0 + 8, y + 8, 4, h - 16, EDGE_SUNKEN, BF_RECT);
    }
    DrawButtonFrame(x0, y + 6, 20, 9, 0);
    if (ticksAfter) {
      GetPen().Color = clBlack;
      ticks(x0 + 22);
    }
  }
}

void TWindowsLook::DrawProgressBar(int x, int y, int w, int h, TColor color, int min, int max, int position,
                                   bool smooth) {
  FillRectXYWH(x, y, w, h, color);
  EdgeXYWH(x, y, w, h, BDR_SUNKENOUTER, BF_RECT);
  // A max of 0 counts as no progress, which avoids the division; position 0 also ends here, before
  // a bar is drawn.
  float p = max == 0 ? 0.0f : static_cast<float>(position) / static_cast<float>(max);
  if (p == 0.0f) return;
  if (smooth) {
    FillRectXYWH(x + 2, y + 2, LookRoundEven(static_cast<double>(w - 4) * p), h - 4, clHighlight);
    return;
  }
  // Ten blocks with gaps of 2 share the width inside the margins: w = 104 gives blocks of 8 at a
  // step of 10.
  int bw = (w - 4) / 10 - 2;
  int n = 0;
  // Equal limits would divide by zero, so they show no blocks. Clamping before rounding keeps n
  // between 0 and 10: in a range of 0 to 100, position 45 gives 4.5 and rounds to 4, while 250
  // stops at 10.
  if (max != min)
    n = LookRoundEven(std::clamp(10.0 * (static_cast<double>(position) - min) / (static_cast<double>(max) - min),
                             0.0, static_cast<double>(kMaxProgressBlocks)));
  for (int k = 0; k < n; ++k) FillRectXYWH(x + 2 + k * (bw + 2), y + 2, bw, h - 4, clHighlight);
}

void TWindowsLook::DrawUpDown(int x, int y, int w, int h, TColor color) {
  FillRectXYWH(x, y, w, h, color);
  DrawArrowButton(x, y, w, h / 2, 0, kArrowUp);
  // Both buttons take h / 2 rounded down, so an odd height leaves one row of background at the
  // bottom.
  DrawArrowButton(x, y + h / 2, w, h / 2, 0, kArrowDown);
}

// Style 0 is a button face and style 1 an etched line below, with a divider at the right unless
// the section is the filler. Other styles draw nothing.
void TWindowsLook::DrawHeaderSection(int x, int y, int w, int h, int style, bool isFiller) {
  if (style == 0)
    DrawButtonFrame(x, y, w, h, 0);
  else if (style == 1)
    EdgeXYWH(x, y, w, h, EDGE_ETCHED, isFiller ? BF_BOTTOM : BF_RIGHT | BF_BOTTOM);
}

void TWindowsLook::DrawStatusBar(int x, int y, int w, int h, TColor color) { FillRectXYWH(x, y, w, h, color); }

void TWindowsLook::DrawStatusPanel(int x, int y, int w, int h) { EdgeXYWH(x, y, w, h, BDR_SUNKENOUTER, BF_RECT); }

// Styles 0 and 1 get a button frame. Style 3 gets a divider line at its right, but only when flat;
// the remaining cases draw nothing.
void TWindowsLook::DrawToolButton(int x, int y, int w, int h, bool flat, int style) {
  if (style == 0 || style == 1)
    DrawButtonFrame(x, y, w, h, flat ? kButtonFlat : 0);
  else if (style == 3 && flat)
    EdgeXYWH(x, y, w, h, EDGE_ETCHED, BF_RIGHT);
}

void TWindowsLook::DrawTab(int x, int y, int w, int h, TColor color, bool active, int style, int position) {
  switch (style) {
    case 1: DrawButtonFrame(x, y, w, h, active ? kButtonPushed : 0); break;
    // In style 2 only the active tab has a frame; the others leave the background untouched.
    case 2:
      if (active) DrawButtonFrame(x, y, w, h, kButtonPushed);
      break;
    case 0: {
      FillRectXYWH(x, y, w, h, color);
      // Leaves out one side per position: top for 1, right for 2, left for 3 and bottom for the
      // rest, so the tab is open towards that side.
      unsigned sides = position == 1   ? BF_LEFT | BF_RIGHT | BF_BOTTOM
                       : position == 2 ? BF_LEFT | BF_TOP | BF_BOTTOM
                       : position == 3 ? BF_TOP | BF_RIGHT | BF_BOTTOM
                                       : BF_LEFT | BF_TOP | BF_RIGHT;
      EdgeXYWH(x, y, w, h, EDGE_RAISED, sides | BF_SOFT);
      break;
    }
    default: break;
  }
}

void TWindowsLook::DrawTabControl(int x, int y, int w, int h, TColor) { DrawButtonFrame(x, y, w, h, 0); }

// Paints from back to front: face colour, raised edge, caption with its buttons, then the client
// area. Border style 0 stops after the face colour.
void TWindowsLook::DrawForm(int x, int y, int w, int h, TColor color, int borderIcons, int borderStyle,
                            int frameWidth, int captionHeight, bool active, bool showCaption) {
  FillRectXYWH(x, y, w, h, clBtnFace);
  if (borderStyle == 0) return;
  EdgeXYWH(x, y, w, h, EDGE_RAISED, BF_RECT);
  const int fw = frameWidth;
  const int ch = captionHeight;
  if (showCaption) {
    FillRectXYWH(x + fw, y + fw, w - 2 * fw, ch, active ? clActiveCaption : clInactiveCaption);
    // Caption buttons are squares with 2 pixels free above and below, so a caption height of 18
    // gives 14.
    const int s = ch - 4;
    const int by = y + fw + 2;
    const bool rtl = IsRightToLeft();
    int bx = rtl ? x + fw + 2 : x + w - fw - 2 - s;
    // Draws a button only if its icon bit is set and then moves bx on, so an absent button leaves
    // no gap. With w = 200, a frame of 4 and s = 14, the close button lies at offset 180, maximize
    // at 164 and minimize at 150; the extra 2 in the first step separates the close button.
    // Right-to-left layout runs from the left edge instead.
    auto button = [&](int icon, unsigned part, int step) {
      if (!(borderIcons & icon)) return;
      FrameControlXYWH(bx, by, s, s, DFC_CAPTION, part);
      bx += rtl ? step : -step;
    };
    button(kIconSystemMenu, DFCS_CAPTIONCLOSE, s + 2);
    button(kIconMaximize, DFCS_CAPTIONMAX, s);
    button(kIconMinimize, DFCS_CAPTIONMIN, s);
    button(kIconHelp, DFCS_CAPTIONHELP, s);
  }
  // The client area begins one pixel below the caption, where a line of face colour stays visible,
  // and its height gives up the same pixel to keep the bottom frame free.
  FillRectXYWH(x + fw, y + fw + ch + 1, w - 2 * fw, h - 2 * fw - ch - 1, color);
}

void TWindowsLook::DrawDataModule(int x, int y, int w, int h, int, int, bool) { FillRectXYWH(x, y, w, h, clBtnFace); }

void TWindowsLook::DrawFrame(int x, int y, int w, int h) { FillRectXYWH(x, y, w, h, clBtnFace); }

void TWindowsLook::DrawReport(int x, int y, int w, int h) {
  // Brush and pen are both set because the rectangle call fills and outlines the page in one step.
  GetBrush().Color = clWhite;
  GetBrush().Style = bsSolid;
  GetPen().Color = clGray;
  GetPen().Style = psSolid;
  RectangleXYWH(x, y, w, h);
}

}  // namespace gs
