// The layout model of Unicode text drawn by the program itself (the Unicode
// editor, cell text with visible hidden characters): one object per UTF-16
// code unit, lines formed by wrapping and by CR, LF, CR LF and LF CR breaks,
// aligned left, right or centred. Shaping, bidirectional reordering and the
// caret stops come from Qt's text layout, one layout per paragraph, so a
// caret never stands inside a surrogate pair or a grapheme cluster and
// mixed-direction text places its caret where the reader expects it.
#pragma once

#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

#include "platform/text_types.h"
#include "uikit/wide_language.h"

class QPainter;
class QTextLayout;

namespace gs {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// One UTF-16 code unit of the text. Coordinates are the area's.
struct TWideChar {
  char16_t Char = 0;
  char16_t DisplayChar = 0;  // what is drawn for it (marks of hidden characters)
  int Index = 0;
  int Left = 0;
  int Top = 0;
  int Width = 0;  // 0 for the inner units of a cluster and for invisible breaks
  int Height = 0;
  int Line = -1;  // the line that holds it
  int IndexInLine = 0;
  int VisualPos = 0;  // its place from the left among its line's characters
  bool IsLineBreak = false;
  bool RightToLeft = false;

  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  int Centre() const { return Left + Width / 2; }
  bool Contains(int x, int y) const { return Left <= x && x < Right() && Top <= y && y < Bottom(); }
};

// One displayed line: a run of characters in logical order.
struct TWideLine {
  int Index = 0;
  int StartIndex = 0;  // the area index of its first character (also when empty)
  int Count = 0;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  // The index in the line of the first character after the last run of
  // spaces; 0 when there is none.
  int WrapPos = 0;
  WideString Text;

  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  int EndIndex() const { return StartIndex + Count; }
};

// What an editor gives the text area it owns.
class IWideAreaHost {
 public:
  virtual ~IWideAreaHost() = default;
  virtual void AreaChanged() = 0;          // the characters changed
  virtual void AreaLaidOut() = 0;          // lines were formed anew
  virtual void AreaRepaint() = 0;
  virtual void AreaLanguageChanged() = 0;  // the charset goes into the font
  virtual int FirstVisibleLine() const = 0;
  virtual QPoint TextMargins() const = 0;
  virtual QPalette TextPalette() const = 0;
  // The range of drawn selected characters [start, end); false for none
  // (also when the selection is hidden without the focus).
  virtual bool DrawnSelection(int& start, int& end) const = 0;
};

class TWideArea {
 public:
  explicit TWideArea(IWideAreaHost* host = nullptr);
  ~TWideArea();
  TWideArea(const TWideArea&) = delete;
  TWideArea& operator=(const TWideArea&) = delete;

  // ---- the text ----
  // Raised after every change of the characters.
  std::function<void()> OnChange;
  const WideString& Text() const { return text_; }
  void SetText(const WideString& text);
  void InsertText(int index, const WideString& text);
  void DeleteChars(int index, int count);
  void Clear() { SetText(WideString()); }
  int GetCharCount() const { return static_cast<int>(chars_.size()); }
  const TWideChar& GetChar(int index) const { return chars_[static_cast<std::size_t>(index)]; }
  const TWideChar* GetLastChar() const { return chars_.empty() ? nullptr : &chars_.back(); }
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  const TWideLine& GetLine(int index) const { return lines_[static_cast<std::size_t>(index)]; }
  // Separators end words: the space, the tab, CR and LF.
  static bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
  // Visible: everything but CR and LF, which show only as marked breaks
  // with hidden characters shown.
  bool IsVisible(const TWideChar& c) const;

  // ---- geometry ----
  int X() const { return x_; }
  int Y() const { return y_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetX(int value) { x_ = value; }
  void SetY(int value) { y_ = value; }
  void SetWidth(int value) { width_ = value; }
  void SetHeight(int value) { height_ = value; }
  void SetRight(int value) { width_ = value - x_; }
  void SetBottom(int value) { height_ = value - y_; }
  int LineHeight() const { return lineHeight_; }
  // The screen position of the area's origin (margins and scrolling of an
  // editor included).
  QPoint ScreenOrigin() const;
  const TWideChar* CharAt(int x, int y) const;
  // The line at a height, from the first up to the second-to-last line; the
  // last line is never answered (the editor's click handling supplies it).
  const TWideLine* LineAt(int y) const;
  void UpdateHeight() { height_ = GetLineCount() * lineHeight_; }

  // ---- settings ----
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool AutoAlignment() const { return autoAlignment_; }
  void SetAutoAlignment(bool value) { autoAlignment_ = value; }
  bool ShowHidden() const { return showHidden_; }
  void SetShowHidden(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool Debug() const { return debug_; }
  void SetDebug(bool value);
  // In a right-to-left layout the alignment is mirrored (left means the
  // reading side) and paragraphs without a strong direction read right to left.
  bool Mirrored() const { return mirrored_; }
  void SetMirrored(bool value);
  TAlignment ShownAlignment() const;
  const QFont& Font() const { return font_; }
  void SetFont(const QFont& font);
  TWideLanguage& Language() { return language_; }
  const TWideLanguage& Language() const { return language_; }

  // ---- layout and drawing ----
  void Remeasure() { LayoutLines(); }
  void LayoutLines();
  void DrawLines(QPainter& canvas) const;

  // ---- caret stops ----
  // The next and previous caret positions: a grapheme cluster, a surrogate
  // pair and a CR LF or LF CR break are one step.
  int NextCaretStop(int index) const;
  int PrevCaretStop(int index) const;
  // Where a caret before index stands: its line and its point (area
  // coordinates, top of the line). With atLineEnd a caret at the end of a
  // wrapped line stays on that line instead of starting the next one.
  int CaretLine(int index, bool atLineEnd) const;
  QPoint CaretPoint(int index, bool atLineEnd) const;
  // The caret position nearest to x on a line; atLineEnd tells whether it
  // is the end of a wrapped line.
  int IndexAtX(int line, int x, bool& atLineEnd) const;
  // The caret positions of a line's start and end (the end of a line that a
  // break ends is before the break).
  int LineStart(int line) const { return GetLine(line).StartIndex; }
  int LineEnd(int line, bool& atLineEnd) const;
  // Word edges around a position (words as Unicode segments them).
  int PrevWordBoundary(int index) const;
  int NextWordBoundary(int index) const;

 private:
  struct TParagraph;
  void Reindex();
  void Changed();
  int ParagraphOf(int index) const;
  const TParagraph* LastLineParagraph(int line, int& lineInParagraph) const;

  IWideAreaHost* host_;
  WideString text_;
  std::vector<TWideChar> chars_;
  std::vector<TWideLine> lines_;
  std::vector<std::unique_ptr<TParagraph>> paragraphs_;
  std::vector<int> lineParagraph_;  // line -> paragraph
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  int lineHeight_ = 0;
  TAlignment alignment_ = taLeftJustify;
  bool autoAlignment_ = false;
  bool showHidden_ = false;
  bool wordWrap_ = true;
  bool debug_ = false;
  bool mirrored_ = false;
  QFont font_;
  TWideLanguage language_;
};

// DrawText for Unicode text in a rectangle with the painter's font: wrapped
// lines, kDtRight or kDtCenter alignment, kDtShowHidden; with kDtCalcRect
// nothing is drawn and the height of the text is answered, else the
// rectangle's height. 0 for a rectangle whose right lies left of its left.
int WideDrawText(QPainter& canvas, const WideString& text, const QRect& rect, unsigned flags);

}  // namespace gs
