/*
 * Implements the model's drawing canvas on top of a QPainter, so values that draw through TCanvas
 * can paint into a Qt widget. Each drawing call translates the canvas's current Font, Brush and
 * Pen into Qt's terms just before it draws. Text calls share one cached font with its metrics,
 * rebuilt when Font changes. Without a painter, measuring still works and drawing does nothing.
 * SaveState and RestoreState work on the canvas and the painter together and must be paired.
 */
#include "editor/grid/painter_canvas.h"

#include <QImage>
#include <QPainter>
#include <QString>

namespace gs {

TPainterCanvas::TPainterCanvas(QPainter* painter, QPalette palette) : painter_(painter), palette_(std::move(palette)) {}

TPainterCanvas::~TPainterCanvas() = default;

// System colours are taken from the palette's active group even when the window is inactive,
// except grey text, which is the disabled text colour. Other colours go through ColorToRGB.
QColor TPainterCanvas::ToQColor(TColor color) const {
  switch (color) {
    case clWindowText: return palette_.color(QPalette::Active, QPalette::Text);
    case clWindow: return palette_.color(QPalette::Active, QPalette::Base);
    case clHighlight: return palette_.color(QPalette::Active, QPalette::Highlight);
    case clHighlightText: return palette_.color(QPalette::Active, QPalette::HighlightedText);
    case clBtnFace: return palette_.color(QPalette::Active, QPalette::Button);
    case clBtnText: return palette_.color(QPalette::Active, QPalette::ButtonText);
    case clGrayText: return palette_.color(QPalette::Disabled, QPalette::Text);
    default: break;
  }
  const TColor rgb = ColorToRGB(color);
  return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

const QFont& TPainterCanvas::CurrentQFont() {
  // Font is a public field that callers change freely, so the cache is checked by comparing it
  // whole rather than by watching for changes.
  if (!cachedFor_ || !(*cachedFor_ == Font)) {
    QFont font(QString::fromStdU16String(SubstituteFontFamily(Font.Name)));
    // Qt refuses a pixel size of zero or less, hence the minimum of 1.
    font.setPixelSize(std::max(1, Font.PixelHeight()));
    font.setBold(Font.Style.Has(fsBold));
    font.setItalic(Font.Style.Has(fsItalic));
    font.setUnderline(Font.Style.Has(fsUnderline));
    font.setStrikeOut(Font.Style.Has(fsStrikeOut));
    font_ = font;
    metrics_.emplace(font_);
    cachedFor_ = Font;
  }
  return font_;
}

const QFontMetrics& TPainterCanvas::CurrentMetrics() {
  // Must come first: it fills metrics_, which is empty until a font has been asked for.
  CurrentQFont();
  return *metrics_;
}

TTextMetrics TPainterCanvas::GetTextMetrics() {
  const QFontMetrics& m = CurrentMetrics();
  TTextMetrics out;
  out.Ascent = m.ascent();
  out.Descent = m.descent();
  out.Height = m.ascent() + m.descent();
  // Some fonts report a negative leading; it is raised to 0.
  out.ExternalLeading = std::max(0, m.leading());
  out.AveCharWidth = m.averageCharWidth();
  return out;
}

TSize TPainterCanvas::TextExtent(std::u16string_view text) {
  const QFontMetrics& m = CurrentMetrics();
  const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  return TSize{m.horizontalAdvance(s), m.ascent() + m.descent()};
}

// y is the top of the text while Qt draws from the baseline, so the ascent is added: y 10 with an
// ascent of 12 puts the baseline at 22.
void TPainterCanvas::TextOut(int x, int y, std::u16string_view text) {
  if (!painter_) return;
  const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics& m = CurrentMetrics();
  // The background is filled only for opaque text with a solid brush, and before the text so as
  // not to cover it.
  if (OpaqueText && Brush.Style == bsSolid)
    painter_->fillRect(QRect(x, y, m.horizontalAdvance(s), m.ascent() + m.descent()), ToQColor(Brush.Color));
  painter_->setFont(CurrentQFont());
  painter_->setPen(ToQColor(Font.Color));
  painter_->drawText(QPoint(x, y + m.ascent()), s);
  // The pen moves to the end of the text, where a following LineTo starts.
  penPos_ = TPoint{x + m.horizontalAdvance(s), y};
}

void TPainterCanvas::FillRect(const TRect& rect) {
  if (!painter_ || Brush.Style == bsClear) return;
  painter_->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), ToQColor(Brush.Color));
}

// May leave the painter in an XOR mode. Each caller sets the mode back to SourceOver after
// drawing, or later painting would be inverted too.
void TPainterCanvas::ApplyPen() {
  if (Pen.Style == psClear) {
    painter_->setPen(Qt::NoPen);
    return;
  }
  QPen pen(ToQColor(Pen.Color));
  // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any scaling.
  pen.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);
  pen.setStyle(Pen.Style == psDot ? Qt::DotLine : Qt::SolidLine);
  painter_->setPen(pen);
  painter_->setCompositionMode(Pen.Mode == pmNotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                    : QPainter::CompositionMode_SourceOver);
}

void TPainterCanvas::Rectangle(const TRect& rect) {
  if (!painter_) return;
  if (Brush.Style == bsSolid)
    painter_->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), ToQColor(Brush.Color));
  ApplyPen();
  painter_->setBrush(Qt::NoBrush);
  // Qt's outline reaches one pixel past the given size. A rectangle from 0 to 10 is drawn with
  // width 9 and so covers pixels 0 to 9.
  painter_->drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TPainterCanvas::LineTo(int x, int y) {
  if (painter_) {
    ApplyPen();
    // The platform leaves out the end point; Qt draws it. Shorten by one.
    const int dx = (x > penPos_.X) - (x < penPos_.X);
    const int dy = (y > penPos_.Y) - (y < penPos_.Y);
    // From (0,0) to (10,0) the line is drawn to (9,0). A line to the pen's own position draws
    // nothing.
    if (dx != 0 || dy != 0) painter_->drawLine(penPos_.X, penPos_.Y, x - dx, y - dy);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // The position is kept without a painter too, so a sequence of calls stays consistent.
  penPos_ = TPoint{x, y};
}

TColor TPainterCanvas::GetPixel(int x, int y) {
  if (!painter_) return clWhite;
  // Pixels can be read back only when the painter works on a QImage; on other devices, and outside
  // the image, the answer is white.
  auto* image = dynamic_cast<QImage*>(painter_->device());
  if (!image || !image->rect().contains(x, y)) return clWhite;
  const QRgb p = image->pixel(x, y);
  return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

void TPainterCanvas::SetPixel(int x, int y, TColor color) {
  if (!painter_) return;
  painter_->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TPainterCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (!painter_ || bitmap.Empty()) return;
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int row = 0; row < bitmap.Height(); ++row)
    for (int col = 0; col < bitmap.Width(); ++col) {
      // Copied pixel by pixel, because the two sides store colours in their own formats.
      const TColor c = bitmap.Pixel(col, row);
      image.setPixel(col, row, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  painter_->drawImage(QPoint(x, y), image);
}

void TPainterCanvas::Ellipse(const TRect& rect) {
  if (!painter_) return;
  ApplyPen();
  painter_->setBrush(Brush.Style == bsSolid ? QBrush(ToQColor(Brush.Color)) : QBrush(Qt::NoBrush));
  painter_->drawEllipse(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
  // The brush is taken back so that a later shape drawn directly with the painter is not filled by
  // accident.
  painter_->setBrush(Qt::NoBrush);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool TPainterCanvas::SaveState() {
  TCanvas::SaveState();
  if (painter_) painter_->save();
  return true;
}

void TPainterCanvas::RestoreState() {
  TCanvas::RestoreState();
  if (painter_) painter_->restore();
}

void TPainterCanvas::IntersectClipRect(const TRect& rect) {
  TCanvas::IntersectClipRect(rect);
  // Clipping can only shrink here; RestoreState brings the larger area back.
  if (painter_) painter_->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
}

}  // namespace gs
