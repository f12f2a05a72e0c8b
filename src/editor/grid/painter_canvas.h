// The model's canvas over a QPainter: the grid's cells are measured and
// painted by the project model's values (TField::Paint), which draw through
// TCanvas, while the grid itself paints into a widget. System colours come
// from the widget's palette, so selections look like the rest of the program.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>

#include <optional>

#include "platform/canvas.h"

class QPainter;

namespace gs {

class TPainterCanvas : public TCanvas {
 public:
  // Without a painter the canvas only measures.
  explicit TPainterCanvas(QPainter* painter, QPalette palette = QPalette());
  ~TPainterCanvas() override;

  void SetPainter(QPainter* painter) { painter_ = painter; }
  QPainter* Painter() const { return painter_; }

  TTextMetrics GetTextMetrics() override;
  TSize TextExtent(std::u16string_view text) override;
  void TextOut(int x, int y, std::u16string_view text) override;
  void FillRect(const TRect& rect) override;
  void Rectangle(const TRect& rect) override;
  void LineTo(int x, int y) override;
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor color) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;
  void Ellipse(const TRect& rect) override;
  bool SaveState() override;
  void RestoreState() override;
  void IntersectClipRect(const TRect& rect) override;

  // The Qt colour of a canvas colour (system colours from the palette).
  QColor ToQColor(TColor color) const;
  // The Qt font the canvas font stands for (the substitute family at the
  // font's pixel height).
  const QFont& CurrentQFont();
  const QFontMetrics& CurrentMetrics();

 private:
  void ApplyPen();
  QPainter* painter_;
  QPalette palette_;
  // The last font asked for, so measuring a row does not build a font per cell.
  std::optional<TCanvasFont> cachedFor_;
  QFont font_;
  std::optional<QFontMetrics> metrics_;
};

}  // namespace gs
