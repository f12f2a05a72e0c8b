/*
 * Draws Palm controls as flat black outlines with the pen and brush inherited from TLook. That pen
 * is shared state and keeps what the last call set, so the drawing methods prepare it first,
 * mostly through PalmBlackPen. RoundRect serves both buttons and dialog frames and draws with
 * whatever pen its caller has chosen. Labels and combo boxes get no drawing at all here.
 */
#include "targets/other/palm/palm_look.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "formmodel/graph/form_model.h"
#include "targets/other/palm/palm_types.h"

namespace gs {

namespace {

// Sets colour, style, mode and width together, because an earlier call may have left the pen
// dotted, as DrawEdit does, or in the form frame's colour.
void PalmBlackPen(TLook& look, int width = 1) {
  TPen& pen = look.GetPen();
  pen.Color = clBlack;
  pen.Style = psSolid;
  pen.Mode = pmCopy;
  pen.Width = width;
}

// A solid triangle, row by row: apex row first, widening to the base.
void PalmArrowHead(TLook& look, int left, int width, int apexY, int baseY) {
  const int rows = std::abs(baseY - apexY);
  // The sign of the step lets one loop serve both arrows: the lower one passes a base above its
  // apex and is drawn upwards.
  const int step = baseY >= apexY ? 1 : -1;
  for (int i = 0; i <= rows; ++i) {
    // With width 7 and 3 rows, half runs 0, 1, 2, 3 and the lines span 1, 3, 5 and 7. Apex and
    // base on one row would divide by zero, so that case gives a single full row.
    const int half = rows == 0 ? width / 2 : (width / 2) * i / rows;
    const int mid = left + width / 2;
    look.MoveTo(mid - half, apexY + step * i);
    look.LineTo(mid + half + 1, apexY + step * i);
  }
}

}  // namespace

int TPalmLook::GetBorderWidth(int) const { return 0; }

// The ellipse sizes are diameters. At 0, 0 with w 50, h 20, ew 10 and eh 4, the first centre is
// 44, 2, and its arc runs from 44, 0 to 49, 2. Angles grow clockwise because y grows downwards.
void TPalmLook::RoundRect(int x, int y, int w, int h, int ew, int eh) {
  const double rx = ew / 2.0;
  const double ry = eh / 2.0;
  std::vector<TPoint> points;
  // Quarter arcs from the top-right corner on, clockwise; each ends where
  // the straight side to the next corner begins.
  const struct {
    double cx, cy, from;
  } corners[] = {
      {x + w - 1 - rx, y + ry, -90}, {x + w - 1 - rx, y + h - 1 - ry, 0}, {x + rx, y + h - 1 - ry, 90}, {x + rx, y + ry, 180}};
  const int segments = 4;
  for (const auto& c : corners)
    for (int i = 0; i <= segments; ++i) {
      const double angle = (c.from + 90.0 * i / segments) * std::numbers::pi / 180.0;
      points.push_back({static_cast<int>(std::lround(c.cx + rx * std::cos(angle))),
                        static_cast<int>(std::lround(c.cy + ry * std::sin(angle)))});
    }
  // A polyline does not close itself; repeating the first point draws the left side.
  points.push_back(points.front());
  Polyline(points);
}

void TPalmLook::DrawLabel(int, int, int, int, int, TColor, int) {}

void TPalmLook::DrawEdit(int x, int y, int w, int h, int, TColor, int, int) {
  PalmBlackPen(*this);
  // Must follow PalmBlackPen, which sets the style back to solid.
  GetPen().Style = psDot;
  GetBrush().Style = bsClear;
  RectangleXYWH(x, y, w, h);
}

void TPalmLook::DrawButton(int x, int y, int w, int h, int, TColor color, int, int buttonFlags) {
  // A flat button is a filled frame in the given colour; any other gets only an outline, with
  // corner ellipses a fifth of its size.
  if (buttonFlags & kButtonFlat) {
    FilledFrame(x, y, w, h, color);
    return;
  }
  PalmBlackPen(*this);
  RoundRect(x, y, w, h, w / 5, h / 5);
}

void TPalmLook::DrawCheckBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int alignment,
                             int boxSize, bool checked, bool pushLike) {
  TLook::DrawCheckBox(x, y, w, h, borderWidth, color, flags, alignment, boxSize, checked, pushLike);
  const int s = PalmScreenScale();
  PalmBlackPen(*this, 2 * s);
  Polyline({{x + 2 * s, y + 4 * s}, {x + 4 * s, y + 6 * s}, {x + 9 * s, y + s}});
}

void TPalmLook::DrawComboBox(int, int, int, int, int, TColor, int, bool, int, int, int) {}

void TPalmLook::DrawScrollBar(int x, int y, int w, int h, int, TColor, int, int kind, bool, int) {
  if (kind != 1) return;
  PalmBlackPen(*this);
  // Half the width, rounded up for odd widths: 7 gives 4 rows, 8 also 4, 9 gives 5.
  const int arrow = static_cast<int>(std::lround(w / 2.0 + 0.4));
  PalmArrowHead(*this, x, w, y, y + arrow - 1);
  PalmArrowHead(*this, x, w, y + h - 1, y + h - arrow);
  // The column between the arrows: half the bar wide, hatched both ways.
  const int left = x + w / 4;
  const int width = w / 2;
  const int top = y + arrow;
  const int bottom = y + h - arrow;
  // A bar too short or too narrow for a column keeps just its arrows.
  if (width <= 0 || bottom <= top) return;
  TCanvas* canvas = GetHandle();
  const bool clipped = canvas->SaveState();
  canvas->IntersectClipRect({left, top, left + width, bottom});
  // Starts one width above the column so that the diagonals also cover its top corners. The lines
  // overshoot both ends, which is why the clip is set before the loop.
  for (int d = -width; d < bottom - top + width; d += 4) {
    MoveTo(left, top + d);
    LineTo(left + width, top + d + width);
    MoveTo(left, top + d + width);
    LineTo(left + width, top + d);
  }
  // Undone only if the state was really saved; otherwise the restore could take back a state
  // belonging to the caller.
  if (clipped) canvas->RestoreState();
}

void TPalmLook::DrawTrackBar(int x, int y, int w, int h, TColor color, bool enableSelection, int orientation,
                             int tickMarks) {
  FillRectXYWH(x, y, w, h, color);
  const int thickness = enableSelection ? 16 : 4;
  const bool vertical = orientation == 1;
  const int length = vertical ? h : w;
  const int margin = 8;
  TRect channel = vertical ? TRect{x + (w - thickness) / 2, y + margin, x + (w + thickness) / 2, y + h - margin}
                           : TRect{x + margin, y + (h - thickness) / 2, x + w - margin, y + (h + thickness) / 2};
  FillRect(channel, clWhite);
  // The thumb is drawn by the button face, which this look leaves empty.
  const int thumb = vertical ? y + h / 2 - 5 : x + w / 2 - 5;
  if (vertical)
    DrawButtonFrame(x, thumb, w, 10, 0);
  else
    DrawButtonFrame(thumb, y, 10, h, 0);
  PalmBlackPen(*this);
  // The last tick falls on the channel's last pixel: a length of 117 gives a span of 100 and ticks
  // at 8, 18 and so on to 108. Without a positive span all ticks share the first position.
  const int span = length - 2 * margin - 1;
  for (int i = 0; i < 11; ++i) {
    const int at = (vertical ? y : x) + margin + (span > 0 ? span * i / 10 : 0);
    if (tickMarks == kTickMarksTopLeft || tickMarks == kTickMarksBoth) {
      if (vertical) {
        MoveTo(channel.Left - 6, at);
        LineTo(channel.Left - 2, at);
      } else {
        MoveTo(at, channel.Top - 6);
        LineTo(at, channel.Top - 2);
      }
    }
    if (tickMarks == kTickMarksBottomRight || tickMarks == kTickMarksBoth) {
      if (vertical) {
        MoveTo(channel.Right + 2, at);
        LineTo(channel.Right + 6, at);
      } else {
        MoveTo(at, channel.Bottom + 2);
        LineTo(at, channel.Bottom + 6);
      }
    }
  }
}

void TPalmLook::DrawForm(int x, int y, int w, int h, TColor color, int, int borderStyle, int frameWidth, int, bool,
                         bool) {
  FillRectXYWH(x, y, w, h, color);
  TPen& pen = GetPen();
  pen.Color = FormFrameColor();
  pen.Style = psSolid;
  pen.Mode = pmCopy;
  pen.Width = frameWidth;
  // Keeps the rectangle from painting over the background filled above.
  GetBrush().Style = bsClear;
  if (borderStyle == fbsDialog)
    RoundRect(x, y, w, h, h / 7, h / 7);
  else
    RectangleXYWH(x, y, w, h);
}

}  // namespace gs
