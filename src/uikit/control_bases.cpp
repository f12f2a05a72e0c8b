/*
 * Connects a scroll area's bars to positions kept by the control, gives widgets accessible roles,
 * and paints text, boxes and selections. Moves of a bar go to SetHorzPos or SetVertPos, and new
 * states come back through ApplyBarState, with applying_ keeping the two from feeding each other.
 * The painter routines take x, y, width and height; those with a format argument have its kDt bits
 * turned into Qt's flags by QtTextFlags.
 */
#include "uikit/control_bases.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QTextBoundaryFinder>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>

#include "uikit/qt_text.h"

namespace gs {

// ---- the scroll control ------------------------------------------------------------------

TMyScrollControl::TMyScrollControl(QWidget* parent) : TMyFocusControlBase<QAbstractScrollArea>(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!applying_) SetHorzPos(value);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!applying_) SetVertPos(value);
  });
}

int TMyScrollControl::ClientWidth() const { return viewport()->width(); }
int TMyScrollControl::ClientHeight() const { return viewport()->height(); }

void TMyScrollControl::ApplyBarVisible(bool horizontal, bool visible) {
  const Qt::ScrollBarPolicy policy = visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (horizontal)
    setHorizontalScrollBarPolicy(policy);
  else
    setVerticalScrollBarPolicy(policy);
}

void TMyScrollControl::ApplyBarState(bool horizontal, const TScrollBarState& state) {
  QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
  // Qt's range ends at the last position, not at the last unit.
  const int page = std::max(state.Page, 1);
  // With Max 99 and Page 10 the maximum is 90: position 90 shows the units 90 to 99. A page longer
  // than the content, such as Max 5 and Page 10, gives -4, which is raised to 0.
  const int maximum = std::max(state.Max - page + 1, 0);
  // The calls below can emit valueChanged; the flag keeps the handlers from taking that for a move
  // by the user. The range goes before the value, because the bar cuts a value to its present
  // range.
  applying_ = true;
  bar->setRange(0, maximum);
  bar->setPageStep(page);
  bar->setSingleStep(horizontal ? GetHorzLineStep() : GetVertLineStep());
  bar->setValue(state.Pos);
  // A bar with nothing to scroll stays, disabled.
  bar->setEnabled(maximum > 0);
  applying_ = false;
}

void TMyScrollControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ClampAfterResize();
}

void TMyScrollControl::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  barsReady_ = true;
  UpdateScrollBars();
}

void TMyScrollControl::wheelEvent(QWheelEvent* event) {
  // Fine-grained wheels add up to whole notches.
  wheelRemainder_ += event->angleDelta().y();
  // Deltas of 50, 50 and 50 add up to 150: one WheelUp, with 30 kept for the next event. A large
  // delta gives several steps.
  while (wheelRemainder_ >= 120) {
    WheelUp();
    wheelRemainder_ -= 120;
  }
  while (wheelRemainder_ <= -120) {
    WheelDown();
    wheelRemainder_ += 120;
  }
  // Accepted even when no whole notch is reached, so that a parent does not scroll instead.
  event->accept();
}

// ---- accessibility ----------------------------------------------------------------------

namespace {
const char kAccessibleRoleProperty[] = "gsAccessibleRole";

// Qt calls this when an object needs an accessible interface. Null means no answer from here, so
// widgets without the property get their usual interface.
QAccessibleInterface* RoleAccessibleFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  const QVariant role = widget->property(kAccessibleRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}
}  // namespace

void SetAccessibleRole(QWidget* widget, int role) {
  // The static initialiser installs the factory once, on the first call. The role is read when an
  // interface is made, so a role set later does not change an interface that already exists.
  static const bool installed = [] {
    QAccessible::installFactory(RoleAccessibleFactory);
    return true;
  }();
  (void)installed;
  widget->setProperty(kAccessibleRoleProperty, role);
}

// ---- painter routines --------------------------------------------------------------------

int QtTextFlags(unsigned format) {
  // Right wins over centre, and vertical centre over bottom, when both bits are set. Without
  // kDtNoPrefix an & marks a mnemonic: "R&D" is drawn as "RD" with the D underlined.
  int flags = 0;
  if (format & kDtRight)
    flags |= Qt::AlignRight;
  else if (format & kDtCenter)
    flags |= Qt::AlignHCenter;
  else
    flags |= Qt::AlignLeft;
  if (format & kDtVCenter)
    flags |= Qt::AlignVCenter;
  else if (format & kDtBottom)
    flags |= Qt::AlignBottom;
  else
    flags |= Qt::AlignTop;
  if (format & kDtWordBreak) flags |= Qt::TextWordWrap;
  if (format & kDtSingleLine) flags |= Qt::TextSingleLine;
  if (!(format & kDtNoPrefix)) flags |= Qt::TextShowMnemonic;
  flags |= Qt::TextExpandTabs;
  return flags;
}

QSize CanvasTextExtent(QPainter& canvas, const WideString& text, unsigned format) {
  const QFontMetrics metrics(canvas.font());
  const QRect box = metrics.boundingRect(QRect(0, 0, 0, 0), QtTextFlags(format & ~(kDtRight | kDtCenter)), ToQString(text));
  // An empty text is one line high, as a measured "0" would be.
  return QSize(box.width(), std::max(box.height(), metrics.height()));
}

int CanvasTextWidth(QPainter& canvas, const WideString& text, unsigned format) {
  return CanvasTextExtent(canvas, text, format).width();
}

int CanvasTextHeight(QPainter& canvas, const WideString& text, unsigned format) {
  return CanvasTextExtent(canvas, text, format).height();
}

void CanvasTextOut(QPainter& canvas, int x, int y, const WideString& text) {
  const QFontMetrics metrics(canvas.font());
  // y is the top of the text, but Qt draws from the baseline: with y 10 and an ascent of 12 the
  // baseline is at 22.
  canvas.drawText(QPoint(x, y + metrics.ascent()), ToQString(text));
}

void CanvasDrawText(QPainter& canvas, int x, int y, int width, int height, const WideString& text, unsigned format) {
  canvas.drawText(QRect(x, y, width, height), QtTextFlags(format), ToQString(text));
}

void CanvasDrawStateText(QPainter& canvas, int x, int y, int width, int height, const WideString& text, bool enabled,
                         unsigned format, const QPalette& palette) {
  if (!enabled) {
    const QPen saved = canvas.pen();
    // The light copy, one pixel right and down, goes first, so the dark one lies over it and the
    // text looks engraved.
    canvas.setPen(palette.color(QPalette::Light));
    CanvasDrawText(canvas, x + 1, y + 1, width, height, text, format);
    canvas.setPen(palette.color(QPalette::Dark));
    CanvasDrawText(canvas, x, y, width, height, text, format);
    canvas.setPen(saved);
    return;
  }
  CanvasDrawText(canvas, x, y, width, height, text, format);
}

// The pen is left in the text colour for the caller to draw with. Unfocused with a hidden
// selection, pen and brush stay as they were.
void SetSelectionColors(QPainter& canvas, const QPalette& palette, bool focused, bool hideSelection) {
  if (focused) {
    canvas.setBrush(palette.color(QPalette::Active, QPalette::Highlight));
    canvas.setPen(palette.color(QPalette::Active, QPalette::HighlightedText));
  } else if (!hideSelection) {
    canvas.setBrush(palette.color(QPalette::Midlight));
    canvas.setPen(palette.color(QPalette::WindowText));
  }
}

void FillSelection(QPainter& canvas, const QPalette& palette, int x, int y, int width, int height, bool focused,
                   bool hideSelection) {
  // Needed before the fill: SetSelectionColors sets no brush in this case, and fillRect would use
  // whatever brush the canvas had.
  if (!focused && hideSelection) return;
  SetSelectionColors(canvas, palette, focused, hideSelection);
  canvas.fillRect(QRect(x, y, width, height), canvas.brush());
}

void DrawFocusBox(QPainter& canvas, int x, int y, int width, int height) {
  const QPen saved = canvas.pen();
  QPen pen(Qt::black);
  pen.setStyle(Qt::DotLine);
  canvas.setPen(pen);
  canvas.setBrush(Qt::NoBrush);
  // An outline one pixel wide covers one pixel more than its rectangle each way, so width - 1
  // keeps it inside the box.
  canvas.drawRect(QRect(x, y, width - 1, height - 1));
  canvas.setPen(saved);
}

void DrawBox(QPainter& canvas, int x, int y, int width, int height) { canvas.drawRect(QRect(x, y, width - 1, height - 1)); }

void FillBox(QPainter& canvas, int x, int y, int width, int height, const QColor& color) {
  canvas.fillRect(QRect(x, y, width, height), color);
}

void DrawEdgeBox(QPainter& canvas, const QPalette& palette, int x, int y, int width, int height, bool sunken) {
  qDrawShadePanel(&canvas, x, y, width, height, palette, sunken, 1);
}

void DrawButtonFace(QPainter& canvas, QWidget* widget, int x, int y, int width, int height, bool pushed) {
  QStyleOptionButton option;
  option.initFrom(widget);
  option.rect = QRect(x, y, width, height);
  option.state |= pushed ? QStyle::State_Sunken : QStyle::State_Raised;
  widget->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &canvas, widget);
}

WideString ShortenTextToWidth(const QFontMetrics& metrics, const WideString& text, int maxWidth) {
  const QString full = ToQString(text);
  if (metrics.horizontalAdvance(full) <= maxWidth) return text;
  const QString dots = QStringLiteral("...");
  // Cuts fall between whole graphemes, so a letter keeps its combining marks. With letters 10
  // wide, dots 15 and maxWidth 50, "ABCDEF" (60) becomes "ABC..." (45), since four letters would
  // need 55. When not even one fits, the dots come back alone, even if they are wider than
  // maxWidth.
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, full);
  qsizetype fits = 0;
  for (qsizetype next = clusters.toNextBoundary(); next > 0; next = clusters.toNextBoundary()) {
    if (metrics.horizontalAdvance(full.left(next) + dots) > maxWidth) break;
    fits = next;
  }
  return FromQString(full.left(fits) + dots);
}

}  // namespace gs
