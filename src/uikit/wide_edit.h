// The Unicode editor in which translators type every translation. It draws
// its text itself through the text area, keeps a caret that steps over whole
// clusters, surrogate pairs and CR LF breaks, a selection, one undo step
// (a second undo takes the first back), the clipboard, a context menu, input
// methods (a composition is shown at the caret and commits as one undo step)
// and visible hidden characters.
#pragma once

#include <QTimer>

#include <memory>
#include <optional>

#include "foundation/string_utils.h"
#include "uikit/control_bases.h"
#include "uikit/popup_menu.h"
#include "uikit/wide_language.h"
#include "uikit/wide_text.h"

class QInputMethodEvent;

namespace gs {

// What one undo step brings back.
struct TWideEditState {
  int CaretIndex = 0;
  bool Selecting = false;
  int SelAnchor = 0;
  int SelEnd = 0;
  WideString Text;
};

class TWideEdit : public TMyScrollControl, private IWideAreaHost {
 public:
  explicit TWideEdit(QWidget* parent = nullptr);
  ~TWideEdit() override;

  // ---- properties ----
  TWideArea& TextArea() { return area_; }
  const TWideArea& TextArea() const { return area_; }
  bool AutoIme = false;
  bool AutoKeyboard = false;
  bool HideSelection = true;
  int MaxLength = 0;  // 0: no limit
  TGsNewLine NewLine = nlCrLf;
  bool ReadOnly = false;
  bool WantReturns = true;
  bool WantSpaces = true;
  bool Modified = false;
  std::function<void(TWideEdit*)> OnChange;
  bool BorderSingle() const { return borderSingle_; }
  void SetBorderSingle(bool value);

  // ---- text ----
  WideString GetText() const { return area_.Text(); }
  void SetText(const WideString& value);
  void Clear();
  int GetCharCount() const { return area_.GetCharCount(); }
  int GetLineCount() const { return area_.GetLineCount(); }
  TWideLanguage& GetLanguage() { return area_.Language(); }

  // ---- caret ----
  int CaretIndex() const { return caretIndex_; }
  bool CaretAtLineEnd() const { return caretAtLineEnd_; }
  int CaretX() const { return caretX_; }
  int CaretY() const { return caretY_; }
  int CaretColumn() const { return caretColumn_; }
  int CaretLine() const { return caretLine_; }
  bool CaretVisible() const { return caretVisible_; }
  void SetCaret(int index, bool atLineEnd);
  void SetCaretIndex(int index) { SetCaret(index, false); }
  void CaretToStart() { SetCaret(0, false); }
  void CaretToEnd() { SetCaret(GetCharCount(), false); }
  int CharLeft();
  int CharRight();
  void WordLeft();
  void WordRight();
  // Puts the caret at a point of the text area.
  void ClickAt(int x, int y);
  void LineStart();
  void LineEnd();

  // ---- selection ----
  void SetSelection(int start, int end);
  void StartSelection();
  void ClearSelection();
  void SelectAll() { SetSelection(0, GetCharCount()); }
  void SelectWordAt(int index);
  bool HasSelection() const { return selAnchor_ != selEnd_; }
  bool Selecting() const { return selecting_; }
  int SelAnchor() const { return selAnchor_; }
  int SelEnd() const { return selEnd_; }
  int GetSelStart() const { return std::min(selAnchor_, selEnd_); }
  int GetSelLast() const { return std::max(selAnchor_, selEnd_) - 1; }
  int GetSelLength() const { return GetSelLast() - GetSelStart() + 1; }
  WideString GetSelText() const;
  AnsiString GetSelAnsiText() const;

  // ---- editing ----
  void TypeText(const WideString& text);
  void DeleteSelection();
  void DeleteBackward();
  void DeleteForward();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void Undo();
  void SaveUndo();
  void DiscardUndo();
  void CloseUndo() { undoClosed_ = true; }
  bool HasUndo() const { return undo_.has_value(); }
  bool CanUndo() const { return undo_.has_value() && !ReadOnly; }
  bool CanCut() const { return HasSelection() && !ReadOnly; }
  bool CanCopy() const { return HasSelection(); }
  bool CanPaste() const;

  // ---- the rest ----
  void ShowContextMenu(int x, int y);
  TGsPopupMenu* ContextMenu() const { return contextMenu_.get(); }
  TWideIme& Ime() { return ime_; }
  QPoint Margins() const { return QPoint(marginX_, marginY_); }
  void UpdateMetrics();
  void UpdateCaretPos();
  void StartBlink();
  void StopBlink();
  // The composition the input method shows at the caret.
  const QString& Composition() const { return preedit_; }

  virtual void Change();

  // Scroll model: lines of text, the caret line in view.
  int GetVertCount() const override { return GetLineCount(); }
  int GetVertCurrent() const override { return caretLine_; }
  int GetVertPageSize() const override;

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  QSize sizeHint() const override { return QSize(200, 60); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // IWideAreaHost
  void AreaChanged() override;
  void AreaLaidOut() override { UpdateCaretPos(); UpdateScrollBars(); }
  void AreaRepaint() override { viewport()->update(); }
  void AreaLanguageChanged() override;
  int FirstVisibleLine() const override { return VertPos(); }
  QPoint TextMargins() const override { return QPoint(marginX_, marginY_); }
  QPalette TextPalette() const override { return palette(); }
  bool DrawnSelection(int& start, int& end) const override;

  // The area point of a viewport point.
  QPoint AreaPoint(const QPoint& point) const;
  void ClickAtLineTop(int line);
  void ApplyCharsetToFont();

  TWideArea area_;
  TWideIme ime_;
  QTimer caretTimer_;
  std::unique_ptr<TGsPopupMenu> contextMenu_;
  std::optional<TWideEditState> undo_;
  QString preedit_;
  int caretIndex_ = 0;
  bool caretAtLineEnd_ = false;
  int caretX_ = 0;
  int caretY_ = 0;
  int caretColumn_ = 0;
  int caretLine_ = 0;
  bool caretVisible_ = false;
  int marginX_ = 0;
  int marginY_ = 0;
  int selAnchor_ = 0;
  int selEnd_ = 0;
  bool selecting_ = false;
  bool mouseSelecting_ = false;
  bool undoClosed_ = false;
  bool borderSingle_ = true;
};

}  // namespace gs
