/*
 * Draws the model's canvas calls through a QPainter and measures text with the same Qt fonts, with
 * or without one. The drawing methods turn the canvas's current Font, Pen and Brush into Qt's at
 * the moment of the call, so a caller may assign those fields at any time. Text sizes come from
 * one cached QFontMetrics. The pen position belongs to the canvas and moves even when nothing is
 * painted.
 */
#include "uikit/painter_canvas.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include "uikit/qt_text.h"

namespace gs {

QFont CanvasQFont(const TCanvasFont& font) {
  QFont f(ToQString(SubstituteFontFamily(font.Name)));
  // The size is set in pixels, so the paint device's resolution does not change it. Qt refuses a
  // pixel size of 0 or less, hence the minimum of 1.
  f.setPixelSize(std::max(1, font.PixelHeight()));
  f.setBold(font.Style.Has(fsBold));
  f.setItalic(font.Style.Has(fsItalic));
  f.setUnderline(font.Style.Has(fsUnderline));
  f.setStrikeOut(font.Style.Has(fsStrikeOut));
  f.setKerning(false);
  return f;
}

QColor CanvasQColor(TColor color) {
  const TColor c = ColorToRGB(color);
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

TQtPainterCanvas::TQtPainterCanvas(QPainter* painter) : painter_(painter) {}
TQtPainterCanvas::~TQtPainterCanvas() = default;

const QFontMetrics& TQtPainterCanvas::Metrics() {
  // Font is a plain field that callers change without notice, so it is compared at each use and
  // the metrics are rebuilt only when it differs.
  if (!measuredFont_ || !(*measuredFont_ == Font)) {
    measuredFont_ = Font;
    metrics_.emplace(CanvasQFont(Font));
  }
  return *metrics_;
}

TTextMetrics TQtPainterCanvas::GetTextMetrics() {
  const QFontMetrics& m = Metrics();
  TTextMetrics t;
  t.Height = m.height();
  t.Ascent = m.ascent();
  t.Descent = m.descent();
  t.ExternalLeading = m.leading();
  t.AveCharWidth = m.averageCharWidth();
  return t;
}

TSize TQtPainterCanvas::TextExtent(std::u16string_view text) {
  const QFontMetrics& m = Metrics();
  return {m.horizontalAdvance(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))), m.height()};
}

void TQtPainterCanvas::TextOut(int x, int y, std::u16string_view text) {
  const TSize size = TextExtent(text);
  penPos_ = {x + size.cx, y};
  if (!painter_) return;
  if (OpaqueText && Brush.Style == bsSolid) painter_->fillRect(x, y, size.cx, size.cy, CanvasQColor(Brush.Color));
  painter_->setFont(CanvasQFont(Font));
  painter_->setPen(CanvasQColor(Font.Color));
  // The canvas takes y as the top of the text, Qt as its baseline: with y 100 and an ascent of 12
  // the text is drawn at 112.
  painter_->drawText(x, y + Metrics().ascent(), QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void TQtPainterCanvas::FillRect(const TRect& rect) {
  if (!painter_ || Brush.Style != bsSolid) return;
  painter_->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), CanvasQColor(Brush.Color));
}

// Needs a painter. False means a clear pen: Rectangle and LineTo then skip the stroke.
bool TQtPainterCanvas::SetPen() {
  if (Pen.Style == psClear) {
    painter_->setPen(Qt::NoPen);
    return false;
  }
  QPen pen(CanvasQColor(Pen.Color));
  // Qt draws a pen of width 0 one device pixel wide at any scale; a width of 1 grows and shrinks
  // with the page.
  pen.setWidth(std::max(1, Pen.Width));
  pen.setStyle(Pen.Style == psDot ? Qt::DotLine : Qt::SolidLine);
  painter_->setPen(pen);
  return true;
}

void TQtPainterCanvas::Rectangle(const TRect& rect) {
  if (!painter_) return;
  FillRect(rect);
  if (!SetPen()) return;
  painter_->setBrush(Qt::NoBrush);
  // Qt's outline reaches one pixel past the given width and height. For Left 0 and Right 10 a
  // width of 9 puts the edges on pixels 0 and 9, inside the filled area.
  painter_->drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
}

void TQtPainterCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  // The position moves before the checks, so a line with a clear pen still sets the start of the
  // next one.
  penPos_ = {x, y};
  if (!painter_ || !SetPen()) return;
  painter_->drawLine(from.X, from.Y, x, y);
}

TColor TQtPainterCanvas::GetPixel(int, int) { return clWhite; }

void TQtPainterCanvas::SetPixel(int x, int y, TColor color) {
  if (!painter_) return;
  painter_->setPen(CanvasQColor(color));
  painter_->drawPoint(x, y);
}

void TQtPainterCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (!painter_ || bitmap.Empty()) return;
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int row = 0; row < bitmap.Height(); ++row)
    for (int col = 0; col < bitmap.Width(); ++col) {
      const TColor c = bitmap.Pixel(col, row);
      image.setPixel(col, row, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  painter_->drawImage(x, y, image);
}

void TQtPainterCanvas::Ellipse(const TRect& rect) {
  if (!painter_) return;
  if (Brush.Style == bsSolid)
    painter_->setBrush(CanvasQColor(Brush.Color));
  else
    painter_->setBrush(Qt::NoBrush);
  // The result is not needed: for a clear pen NoPen is set by now, and the ellipse is only filled.
  SetPen();
  painter_->drawEllipse(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
}

bool TQtPainterCanvas::SaveState() {
  if (painter_) painter_->save();
  return TCanvas::SaveState();
}

void TQtPainterCanvas::RestoreState() {
  if (painter_) painter_->restore();
  TCanvas::RestoreState();
}

void TQtPainterCanvas::IntersectClipRect(const TRect& rect) {
  if (painter_) painter_->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
  TCanvas::IntersectClipRect(rect);
}

}  // namespace gs
