// The bases of the custom-drawn controls: a cached text line height, opaque
// painting without background erasing, focus taken by the left and right
// buttons with a choice of frame and of wanting the Tab key, and a scroll
// area driven by the scroll model; beside them the painter routines every
// such control draws its text, selection and boxes with.
#pragma once

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <type_traits>

#include "platform/text_types.h"
#include "uikit/scroll_model.h"

class QWheelEvent;
class QResizeEvent;
class QScrollBar;

namespace gs {

enum TMyEdgeStyle { esNone, esOld, esStatic, esClient };

// A control with a painter of its own. On a scroll area the drawing surface
// is the viewport.
template <class Base>
class TMyCustomControlBase : public Base {
 public:
  explicit TMyCustomControlBase(QWidget* parent = nullptr) : Base(parent) { SetEraseBackground(true); }

  bool EraseBackground() const { return erase_; }
  // Off: the control paints every pixel itself and Qt fills nothing first.
  void SetEraseBackground(bool value) {
    erase_ = value;
    Surface()->setAttribute(Qt::WA_OpaquePaintEvent, !value);
  }

  // The height of one text line in the control's font ("0" measured).
  int GetLineHeight() {
    if (lineHeight_ == 0) MeasureLineHeight();
    return lineHeight_;
  }
  // Qt measures without a window, so this never has to wait for one.
  virtual void MeasureLineHeight() { lineHeight_ = QFontMetrics(this->font()).height(); }

  void InvalidateRect(const QRect& rect) { Surface()->update(rect); }
  void InvalidateArea(int x, int y, int width, int height) { InvalidateRect(QRect(x, y, width, height)); }
  void RepaintControl() { Surface()->update(); }

  QWidget* Surface() {
    if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
      return this->viewport();
    else
      return this;
  }

 protected:
  void changeEvent(QEvent* event) override {
    Base::changeEvent(event);
    if (event->type() == QEvent::FontChange) MeasureLineHeight();
  }

  int lineHeight_ = 0;

 private:
  bool erase_ = true;
};

// A control that takes the keyboard focus: by Tab (unless TabStop is off) and
// by the left and the right mouse button, repainting when it gains or loses
// it. With WantTabs it takes the Tab key itself instead of passing the focus.
template <class Base>
class TMyFocusControlBase : public TMyCustomControlBase<Base> {
 public:
  explicit TMyFocusControlBase(QWidget* parent = nullptr) : TMyCustomControlBase<Base>(parent) {
    // Tab reaches it; the mouse gives the focus itself (left and right button).
    this->setFocusPolicy(Qt::TabFocus);
    this->setAutoFillBackground(false);
    ApplyEdgeStyle();
  }

  TMyEdgeStyle EdgeStyle() const { return edgeStyle_; }
  void SetEdgeStyle(TMyEdgeStyle value) {
    if (value == edgeStyle_) return;
    edgeStyle_ = value;
    ApplyEdgeStyle();
  }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }
  bool TabStop() const { return (this->focusPolicy() & Qt::TabFocus) != 0; }
  void SetTabStop(bool value) { this->setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress && wantTabs_) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        this->keyPressEvent(key);
        return true;
      }
    }
    return TMyCustomControlBase<Base>::event(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    Base::mousePressEvent(event);
    if (this->isVisible() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
      this->setFocus(Qt::MouseFocusReason);
  }
  void focusInEvent(QFocusEvent* event) override {
    Base::focusInEvent(event);
    this->RepaintControl();
  }
  void focusOutEvent(QFocusEvent* event) override {
    Base::focusOutEvent(event);
    this->RepaintControl();
  }

 private:
  void ApplyEdgeStyle() {
    if constexpr (std::is_base_of_v<QFrame, Base>) {
      switch (edgeStyle_) {
        case esNone: this->setFrameStyle(QFrame::NoFrame); break;
        case esOld: this->setFrameStyle(QFrame::Box | QFrame::Plain); this->setLineWidth(1); break;
        case esStatic: this->setFrameStyle(QFrame::StyledPanel | QFrame::Plain); break;
        case esClient: this->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken); break;
      }
    }
  }

  TMyEdgeStyle edgeStyle_ = esClient;
  bool wantTabs_ = false;
};

// A control that paints every pixel itself: nothing is erased first.
class TMyWinControl : public TMyCustomControlBase<QWidget> {
 public:
  explicit TMyWinControl(QWidget* parent = nullptr) : TMyCustomControlBase<QWidget>(parent) { SetEraseBackground(false); }
};
using TMyCustomControl = TMyCustomControlBase<QWidget>;
using TMyFocusControl = TMyFocusControlBase<QWidget>;

// A focus control on a scroll area whose bars follow the scroll model: the
// descendant paints the viewport and answers the model's questions; bar
// clicks, thumb drags, wheel notches and resizes go through the model.
class TMyScrollControl : public TMyFocusControlBase<QAbstractScrollArea>, public TMyScrollModel {
 public:
  explicit TMyScrollControl(QWidget* parent = nullptr);

  int ClientWidth() const;
  int ClientHeight() const;

 protected:
  // The bars are set once the control is shown (its window exists), and
  // never while a descendant is still being constructed.
  bool CanUpdateBars() const override { return barsReady_; }
  void ApplyBarVisible(bool horizontal, bool visible) override;
  void ApplyBarState(bool horizontal, const TScrollBarState& state) override;
  void RepaintAll() override { viewport()->update(); }

  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void scrollContentsBy(int, int) override {}

 private:
  void BarAction(bool horizontal, int action);
  bool applying_ = false;
  bool barsReady_ = false;
  int wheelRemainder_ = 0;
};

// What screen readers are told a custom control is (a list, a tree, ...).
void SetAccessibleRole(QWidget* widget, int role);

// ---- painter routines --------------------------------------------------------------------

// The text flags the controls pass (the values of the Windows DrawText flags
// they were designed with).
constexpr unsigned kDtLeft = 0x0;
constexpr unsigned kDtCenter = 0x1;
constexpr unsigned kDtRight = 0x2;
constexpr unsigned kDtVCenter = 0x4;
constexpr unsigned kDtBottom = 0x8;
constexpr unsigned kDtWordBreak = 0x10;
constexpr unsigned kDtSingleLine = 0x20;
constexpr unsigned kDtCalcRect = 0x400;
constexpr unsigned kDtNoPrefix = 0x800;
// Set by callers that want tabs, spaces and line breaks shown.
constexpr unsigned kDtShowHidden = 0x80000;

// The Qt alignment and text flags of a set of DrawText flags.
int QtTextFlags(unsigned format);

QSize CanvasTextExtent(QPainter& canvas, const WideString& text, unsigned format);
int CanvasTextWidth(QPainter& canvas, const WideString& text, unsigned format);
int CanvasTextHeight(QPainter& canvas, const WideString& text, unsigned format);
void CanvasTextOut(QPainter& canvas, int x, int y, const WideString& text);
void CanvasDrawText(QPainter& canvas, int x, int y, int width, int height, const WideString& text, unsigned format);
// Disabled text is drawn embossed: highlight one pixel right and down, then
// the shadow colour on top.
void CanvasDrawStateText(QPainter& canvas, int x, int y, int width, int height, const WideString& text,
                         bool enabled, unsigned format, const QPalette& palette);
// The selection's brush and text colour (the pen): active when focused,
// inactive when not and the selection stays visible, unchanged otherwise.
void SetSelectionColors(QPainter& canvas, const QPalette& palette, bool focused, bool hideSelection);
void FillSelection(QPainter& canvas, const QPalette& palette, int x, int y, int width, int height, bool focused,
                   bool hideSelection);
void DrawFocusBox(QPainter& canvas, int x, int y, int width, int height);
void DrawBox(QPainter& canvas, int x, int y, int width, int height);
void FillBox(QPainter& canvas, int x, int y, int width, int height, const QColor& color);
void DrawEdgeBox(QPainter& canvas, const QPalette& palette, int x, int y, int width, int height, bool sunken);
void DrawButtonFace(QPainter& canvas, QWidget* widget, int x, int y, int width, int height, bool pushed);

// The text shortened to a width: whole characters (never half a cluster)
// followed by "...", or the text itself when it fits.
WideString ShortenTextToWidth(const QFontMetrics& metrics, const WideString& text, int maxWidth);

}  // namespace gs
