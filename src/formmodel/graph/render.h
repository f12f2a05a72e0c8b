// The thin layer under every look: the canvas of the editor with text
// measuring and drawing in a chosen code page, and the primitive shapes.
// Rectangle operations named ...XYWH take X, Y, Width, Height.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/text_types.h"

namespace gs {

class TRender {
 public:
  TRender() = default;
  virtual ~TRender();
  TRender(const TRender&) = delete;
  TRender& operator=(const TRender&) = delete;

  // The canvas to draw on, not owned; set by the view that uses the look.
  TCanvas* Canvas = nullptr;

  // The canvas stands for the platform's device context.
  TCanvas* GetHandle() const { return Canvas; }
  TPen& GetPen() const { return Canvas->Pen; }
  TBrush& GetBrush() const { return Canvas->Brush; }
  TCanvasFont& GetFont() const { return Canvas->Font; }

  // Measures a text wrapped in (0, 0, width, 0) with the format flags; the
  // bottom of the rectangle the text needs.
  int CalcTextHeight(int width, const WideString& text, unsigned format, std::uint32_t codePage) const;
  // Width and height of the text from an empty rectangle.
  TSize CalcTextSize(const WideString& text, unsigned format, std::uint32_t codePage) const;
  int TextHeight(const WideString& text, unsigned format, std::uint32_t codePage) const;
  void TextOut(int x, int y, const WideString& text, std::uint32_t codePage) const;
  void DrawText(const TRect& rect, const WideString& text, unsigned format, std::uint32_t codePage) const;
  void DrawTextXYWH(int x, int y, int width, int height, const WideString& text, unsigned format,
                    std::uint32_t codePage) const;

  void Rectangle(const TRect& rect) const;
  void Rectangle(int x1, int y1, int x2, int y2) const { Rectangle(TRect{x1, y1, x2, y2}); }
  void RectangleXYWH(int x, int y, int width, int height) const { Rectangle(x, y, x + width, y + height); }
  void Ellipse(const TRect& rect) const;
  void Ellipse(int x1, int y1, int x2, int y2) const { Ellipse(TRect{x1, y1, x2, y2}); }
  void MoveTo(int x, int y) const;
  void LineTo(int x, int y) const;
  // Lines with the pen through the points in order.
  void Polyline(const std::vector<TPoint>& points) const;
  void Draw(int x, int y, const TBitmap& bitmap) const;
  // A solid brush of the colour fills the rectangle (right and bottom edges
  // excluded); the brush keeps the colour and style afterwards, as the
  // platform's canvas does.
  void FillRect(const TRect& rect, TColor color) const;
  void FillRectXYWH(int x, int y, int width, int height, TColor color) const {
    FillRect({x, y, x + width, y + height}, color);
  }

  // The text as it is drawn: on a platform without wide-character drawing
  // it passes through the code page first, so what the code page cannot
  // hold is lost as it would be there.
  static WideString ShownText(const WideString& text, std::uint32_t codePage);
};

}  // namespace gs
