/*
 * Draws and measures text and simple shapes on a canvas owned elsewhere. Canvas starts as null and
 * must be set before the first call, since nothing here tests it. Text goes through ShownText for
 * measuring and for drawing alike, so a measured size fits the characters that really appear.
 */
#include "formmodel/graph/render.h"

#include "foundation/code_pages.h"
#include "foundation/system_info.h"

namespace gs {

TRender::~TRender() = default;

WideString TRender::ShownText(const WideString& text, std::uint32_t codePage) {
  // Elsewhere, the round trip through the code page replaces or drops characters it cannot hold.
  if (IsWindowsNT()) return text;
  return AnsiToWideCP(WideToAnsiCP(text, codePage), codePage);
}

int TRender::CalcTextHeight(int width, const WideString& text, unsigned format, std::uint32_t codePage) const {
  // dtCalcRect turns the call into a measurement: nothing is painted and the returned rectangle is
  // the one needed.
  TRect r = Canvas->DrawText(ShownText(text, codePage), TRect{0, 0, width, 0}, format | dtCalcRect);
  return r.Bottom;
}

TSize TRender::CalcTextSize(const WideString& text, unsigned format, std::uint32_t codePage) const {
  TRect r = Canvas->DrawText(ShownText(text, codePage), TRect{}, format | dtCalcRect);
  // The rectangle starts at x 0, so its right edge serves as the width.
  return {r.Right, r.Height()};
}

int TRender::TextHeight(const WideString& text, unsigned format, std::uint32_t codePage) const {
  return CalcTextSize(text, format, codePage).cy;
}

void TRender::TextOut(int x, int y, const WideString& text, std::uint32_t codePage) const {
  Canvas->TextOut(x, y, ShownText(text, codePage));
}

void TRender::DrawText(const TRect& rect, const WideString& text, unsigned format, std::uint32_t codePage) const {
  Canvas->DrawText(ShownText(text, codePage), rect, format);
}

void TRender::DrawTextXYWH(int x, int y, int width, int height, const WideString& text, unsigned format,
                           std::uint32_t codePage) const {
  DrawText({x, y, x + width, y + height}, text, format, codePage);
}

void TRender::Rectangle(const TRect& rect) const { Canvas->Rectangle(rect); }
void TRender::Ellipse(const TRect& rect) const { Canvas->Ellipse(rect); }
void TRender::MoveTo(int x, int y) const { Canvas->MoveTo(x, y); }
void TRender::LineTo(int x, int y) const { Canvas->LineTo(x, y); }

void TRender::Polyline(const std::vector<TPoint>& points) const {
  // The first point is read unconditionally below, so an empty list must leave here.
  if (points.empty()) return;
  Canvas->MoveTo(points[0].X, points[0].Y);
  for (std::size_t i = 1; i < points.size(); ++i) Canvas->LineTo(points[i].X, points[i].Y);
}

void TRender::Draw(int x, int y, const TBitmap& bitmap) const { Canvas->Draw(x, y, bitmap); }

void TRender::FillRect(const TRect& rect, TColor color) const {
  Canvas->Brush.Color = color;
  Canvas->Brush.Style = bsSolid;
  Canvas->FillRect(rect);
}

}  // namespace gs
