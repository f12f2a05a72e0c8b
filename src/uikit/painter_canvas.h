// The model's canvas (platform/canvas.h) over a QPainter, for the toolkit's
// own drawing through model routines: printed pages are recorded on it and
// replayed onto a widget or a printer, and the ANSI text functions measure
// with it. Fonts are the substitute family of the font's name at the font's
// pixel height, so a page measured at 600 dots per inch draws the same at
// any scale.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>

#include <optional>

#include "platform/canvas.h"

class QPainter;

namespace gs {

// The Qt font a canvas font stands for.
QFont CanvasQFont(const TCanvasFont& font);
// The plain Qt colour of a canvas colour (system colours as the classic
// Windows defaults).
QColor CanvasQColor(TColor color);

class TQtPainterCanvas : public TCanvas {
 public:
  // Without a painter the canvas only measures (painting does nothing).
  explicit TQtPainterCanvas(QPainter* painter = nullptr);
  ~TQtPainterCanvas() override;

  QPainter* Painter() const { return painter_; }

  TTextMetrics GetTextMetrics() override;
  TSize TextExtent(std::u16string_view text) override;
  void TextOut(int x, int y, std::u16string_view text) override;
  void FillRect(const TRect& rect) override;
  void Rectangle(const TRect& rect) override;
  void LineTo(int x, int y) override;
  // A painter cannot be read back: white.
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor color) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;
  void Ellipse(const TRect& rect) override;
  bool SaveState() override;
  void RestoreState() override;
  void IntersectClipRect(const TRect& rect) override;

 private:
  const QFontMetrics& Metrics();
  bool SetPen();

  QPainter* painter_;
  std::optional<TCanvasFont> measuredFont_;
  std::optional<QFontMetrics> metrics_;
};

}  // namespace gs
