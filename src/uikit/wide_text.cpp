/*
 * Lays out, searches and draws editable text in any script, with optional wrapping and visible
 * hidden characters. Every change of the text goes through Reindex, which rebuilds the flat string
 * and the break flags, tells the host and then runs LayoutLines. That splits the text into
 * paragraphs, each with its own Qt layout, and derives from them the lines and the place of each
 * character. The caret, word and drawing methods only read these results, so they hold until the
 * next layout. Indexes count UTF-16 units of the whole text, while the Qt layouts count from the
 * start of their paragraph.
 */
#include "uikit/wide_text.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QPainter>
#include <QPolygon>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "uikit/control_bases.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {
// A tab advances to the next stop this far apart.
constexpr int kTabWidth = 16;
// The width a line without wrapping may have.
constexpr qreal kUnwrappedWidth = 1.0e6;
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

bool IsBreakUnit(char16_t c) { return c == kCr || c == kLf; }

bool IsRightToLeftUnit(char16_t c) {
  // Wider than DirectionClass: Arabic digits and the explicit embedding, override and isolate
  // marks count too, as they can also reorder a paragraph.
  const QChar::Direction direction = QChar(c).direction();
  return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN ||
         direction == QChar::DirRLE || direction == QChar::DirRLO || direction == QChar::DirRLI;
}

// Right to left, left to right or neither (neutrals, digits, marks).
int DirectionClass(char16_t c) {
  const QChar::Direction direction = QChar(c).direction();
  if (direction == QChar::DirR || direction == QChar::DirAL) return 1;
  if (direction == QChar::DirL) return 2;
  return 0;
}

// Whether the cluster [from, to) of a paragraph's content meets another
// direction (or a neutral) on either side, where caret edges are ambiguous.
bool DirectionChangesAround(const WideString& text, int start, int length, int from, int to) {
  // from and to count from the paragraph's start, so start is added to reach the text. A neutral
  // cluster always answers true, as its side depends on its neighbours.
  const int own = DirectionClass(text[static_cast<std::size_t>(start + from)]);
  if (own == 0) return true;
  if (from > 0 && DirectionClass(text[static_cast<std::size_t>(start + from - 1)]) != own) return true;
  if (to < length && DirectionClass(text[static_cast<std::size_t>(start + to)]) != own) return true;
  return false;
}

// The left and right edges of the glyphs a run of characters has on a line.
void ClusterEdges(const QTextLine& line, int from, int length, qreal& left, qreal& right) {
  // The starting values are crossed over, so that without any glyph low stays above high and the
  // caller's edges are left as they were.
  qreal low = 1.0e9;
  qreal high = -1.0e9;
  for (const QGlyphRun& run : line.glyphRuns(from, length)) {
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
    for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i) {
      low = std::min(low, positions[i].x());
      high = std::max(high, positions[i].x() + advances[i].x());
    }
  }
  if (low <= high) {
    left = low;
    right = high;
  }
}
}  // namespace

// The text between two breaks, laid out by Qt; the break units that end it
// are not part of the layout.
struct TWideArea::TParagraph {
  // Start is an index into the whole text. BreakLength is 0 for a last paragraph without a break,
  // 1 for a single CR or LF and 2 for a pair. FirstLine and LineCount select its lines in lines_.
  int Start = 0;
  int ContentLength = 0;
  int BreakLength = 0;
  int FirstLine = 0;
  int LineCount = 0;
  bool Mixed = false;  // holds right-to-left characters
  QTextLayout Layout;
  // The index just past the break, which is where the next paragraph starts.
  int End() const { return Start + ContentLength + BreakLength; }
};

TWideArea::TWideArea(IWideAreaHost* host) : host_(host) {
  lineHeight_ = QFontMetrics(font_).height();
  // The host hears first, then the alignment follows the new reading order if it is automatic. The
  // layout is run again in either case, because the text direction given to Qt depends on the
  // language even when the alignment does not change.
  language_.OnChange = [this] {
    if (host_) host_->AreaLanguageChanged();
    if (autoAlignment_) SetAlignment(language_.IsRightToLeft() ? taRightJustify : taLeftJustify);
    LayoutLines();
  };
}

// Defined here, where TParagraph is a complete type, as the owning pointers need it to delete the
// paragraphs.
TWideArea::~TWideArea() = default;

bool TWideArea::IsVisible(const TWideChar& c) const {
  // Of a CR LF pair only the LF can be visible, and only while hidden characters are shown; the CR
  // never is.
  if (IsBreakUnit(c.Char)) return c.IsLineBreak && showHidden_;
  return true;
}

// ---- text ----------------------------------------------------------------------------------

void TWideArea::SetText(const WideString& text) {
  // Equal text changes nothing and calls no handler. Otherwise the old characters go without a
  // Reindex of their own, so that the host and OnChange see one change and not two.
  if (text == text_) return;
  chars_.clear();
  InsertText(0, text);
  if (host_) host_->AreaRepaint();
}

void TWideArea::InsertText(int index, const WideString& text) {
  // An index outside the text is moved to the nearest end, unlike in DeleteChars, which ignores
  // such a call.
  index = std::clamp(index, 0, GetCharCount());
  std::vector<TWideChar> inserted(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    inserted[i].Char = text[i];
    inserted[i].DisplayChar = text[i];
  }
  chars_.insert(chars_.begin() + index, inserted.begin(), inserted.end());
  Reindex();
  Changed();
}

void TWideArea::DeleteChars(int index, int count) {
  if (index < 0 || index >= GetCharCount() || count <= 0) return;
  // A count beyond the end is cut: with 5 characters, deleting 10 from index 3 removes 2.
  count = std::min(count, GetCharCount() - index);
  chars_.erase(chars_.begin() + index, chars_.begin() + index + count);
  Reindex();
  Changed();
}

void TWideArea::Changed() {
  if (OnChange) OnChange();
}

void TWideArea::Reindex() {
  text_.resize(chars_.size());
  for (std::size_t i = 0; i < chars_.size(); ++i) {
    chars_[i].Index = static_cast<int>(i);
    text_[i] = chars_[i].Char;
    chars_[i].IsLineBreak = false;
  }
  // Of a CR LF or LF CR pair the second unit carries the break.
  for (std::size_t i = 0; i < chars_.size(); ++i) {
    const char16_t c = chars_[i].Char;
    if (!IsBreakUnit(c)) continue;
    // Only two different units make a pair, and both are then passed over. CR LF LF gives two
    // breaks, on the second and third units; CR CR also gives two, one on each unit.
    if (i + 1 < chars_.size() && IsBreakUnit(chars_[i + 1].Char) && chars_[i + 1].Char != c) {
      chars_[i + 1].IsLineBreak = true;
      ++i;
    } else {
      chars_[i].IsLineBreak = true;
    }
  }
  // The host is told while lines_ and paragraphs_ still describe the old text; positions can be
  // asked for again from AreaLaidOut, at the end of LayoutLines.
  if (host_) host_->AreaChanged();
  LayoutLines();
}

// ---- settings ------------------------------------------------------------------------------

void TWideArea::SetAlignment(TAlignment value) {
  alignment_ = value;
  LayoutLines();
}

void TWideArea::SetShowHidden(bool value) {
  showHidden_ = value;
  LayoutLines();
}

void TWideArea::SetWordWrap(bool value) {
  wordWrap_ = value;
  LayoutLines();
}

TAlignment TWideArea::ShownAlignment() const {
  // Mirroring swaps left and right and leaves centred text alone; alignment_ itself keeps the
  // value that was set.
  if (!mirrored_ || alignment_ == taCenter) return alignment_;
  return alignment_ == taLeftJustify ? taRightJustify : taLeftJustify;
}

void TWideArea::SetMirrored(bool value) {
  if (value == mirrored_) return;
  mirrored_ = value;
  LayoutLines();
}

void TWideArea::SetDebug(bool value) {
  debug_ = value;
  if (host_) host_->AreaRepaint();
}

void TWideArea::SetFont(const QFont& font) {
  font_ = font;
  LayoutLines();
}

QPoint TWideArea::ScreenOrigin() const {
  if (!host_) return QPoint(x_, y_);
  const QPoint margins = host_->TextMargins();
  return QPoint(x_ + margins.x(), y_ + margins.y() - lineHeight_ * host_->FirstVisibleLine());
}

// ---- layout --------------------------------------------------------------------------------

void TWideArea::LayoutLines() {
  const QFontMetrics metrics(font_);
  lineHeight_ = metrics.height();
  lines_.clear();
  paragraphs_.clear();
  // Runs parallel to lines_ and gives the paragraph number of each line, so the two must be filled
  // together.
  lineParagraph_.clear();
  const int count = GetCharCount();
  // Paragraphs: the text between breaks; a text ending with a break has one
  // more, empty paragraph after it, an empty text has none.
  for (int i = 0; i < count;) {
    int end = i;
    while (end < count && !IsBreakUnit(chars_[static_cast<std::size_t>(end)].Char)) ++end;
    auto paragraph = std::make_unique<TParagraph>();
    paragraph->Start = i;
    paragraph->ContentLength = end - i;
    // The unit found at end is the first of the break. If it does not carry the break flag, the
    // next unit does, and the break is two units long. For "ab", CR, LF, "cd" the first paragraph
    // has Start 0, content 2 and break 2, and the second starts at 4.
    if (end < count) paragraph->BreakLength = chars_[static_cast<std::size_t>(end)].IsLineBreak ? 1 : 2;
    i = paragraph->End();
    paragraphs_.push_back(std::move(paragraph));
  }
  if (count > 0 && chars_.back().IsLineBreak) {
    auto paragraph = std::make_unique<TParagraph>();
    paragraph->Start = count;
    paragraphs_.push_back(std::move(paragraph));
  }

  QTextOption option;
  option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  // Alignment is ours; the layout starts every line at its left.
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  // A right-to-left language or a mirrored area forces the direction; otherwise Qt takes it from
  // the content of each paragraph.
  option.setTextDirection(language_.IsRightToLeft() || mirrored_ ? Qt::RightToLeft : Qt::LayoutDirectionAuto);
  const TAlignment alignment = ShownAlignment();
  option.setTabStopDistance(kTabWidth);
  // A width of zero or less also counts as unwrapped, even with wrapping on.
  const qreal lineWidth = wordWrap_ && width_ > 0 ? width_ : kUnwrappedWidth;
  const int alignWidth = width_;
  const int pilcrowWidth = metrics.horizontalAdvance(QChar(0x00B6));

  int top = 0;
  for (std::size_t p = 0; p < paragraphs_.size(); ++p) {
    TParagraph& paragraph = *paragraphs_[p];
    paragraph.FirstLine = GetLineCount();
    paragraph.Layout.setText(QString::fromUtf16(text_.data() + paragraph.Start, paragraph.ContentLength));
    paragraph.Mixed = std::any_of(text_.begin() + paragraph.Start, text_.begin() + paragraph.Start + paragraph.ContentLength,
                                  IsRightToLeftUnit);
    paragraph.Layout.setFont(font_);
    paragraph.Layout.setTextOption(option);
    paragraph.Layout.setCacheEnabled(true);
    paragraph.Layout.beginLayout();
    for (QTextLine line = paragraph.Layout.createLine(); line.isValid(); line = paragraph.Layout.createLine()) {
      line.setLineWidth(lineWidth);
      const int natural = static_cast<int>(std::ceil(line.naturalTextWidth()));
      int offset = 0;
      if (alignment == taRightJustify)
        offset = alignWidth - natural;
      else if (alignment == taCenter)
        offset = (alignWidth - natural) / 2;
      // A shown break mark needs room after the last line's end: on the left
      // of a right-to-left line, on the right of a left-to-right one.
      const bool endsParagraph = line.textStart() + line.textLength() >= paragraph.ContentLength;
      if (showHidden_ && paragraph.BreakLength > 0 && endsParagraph) {
        const bool leftwards = line.cursorToX(line.textStart()) > line.cursorToX(paragraph.ContentLength);
        if (leftwards && alignment != taRightJustify) offset += pilcrowWidth;
        if (!leftwards && alignment == taRightJustify) offset -= pilcrowWidth;
      }
      // The position is in area coordinates, not relative to the paragraph. So cursorToX gives an
      // x in the area, and DrawLines can draw all paragraphs from the same origin.
      line.setPosition(QPointF(offset, top));
      TWideLine wide;
      wide.Index = GetLineCount();
      wide.StartIndex = paragraph.Start + line.textStart();
      wide.Count = line.textLength();
      wide.Left = offset;
      wide.Top = top;
      wide.Width = static_cast<int>(std::ceil(line.horizontalAdvance()));
      wide.Height = lineHeight_;
      lines_.push_back(wide);
      lineParagraph_.push_back(static_cast<int>(p));
      top += lineHeight_;
    }
    paragraph.Layout.endLayout();
    paragraph.LineCount = GetLineCount() - paragraph.FirstLine;
    // The break units belong to the paragraph's last line.
    TWideLine& last = lines_.back();
    last.Count += paragraph.BreakLength;
    if (showHidden_ && paragraph.BreakLength > 0) last.Width += pilcrowWidth;
  }

  // The characters' places on their lines.
  for (TWideLine& line : lines_) {
    const TParagraph& paragraph = *paragraphs_[static_cast<std::size_t>(lineParagraph_[static_cast<std::size_t>(line.Index)])];
    const QTextLine textLine = paragraph.Layout.lineAt(line.Index - paragraph.FirstLine);
    line.Text.assign(text_, static_cast<std::size_t>(line.StartIndex), static_cast<std::size_t>(line.Count));
    line.WrapPos = 0;
    std::vector<int> order;
    for (int k = 0; k < line.Count; ++k) {
      TWideChar& c = chars_[static_cast<std::size_t>(line.StartIndex + k)];
      c.Line = line.Index;
      c.IndexInLine = k;
      c.Top = line.Top;
      c.Height = lineHeight_;
      c.DisplayChar = c.Char;
      const int local = c.Index - paragraph.Start;
      if (local < paragraph.ContentLength) {
        // Qt accepts only cluster starts as cursor positions, so this branch measures a whole
        // cluster once, from its start to the next stop. In right-to-left text a is the larger
        // edge, hence the min and fabs below.
        if (paragraph.Layout.isValidCursorPosition(local)) {
          const int next = paragraph.Layout.nextCursorPosition(local);
          qreal a = textLine.cursorToX(local);
          qreal b = textLine.cursorToX(next);
          // Caret positions are ambiguous where directions meet: there the
          // cluster is measured by its glyphs.
          if (paragraph.Mixed && DirectionChangesAround(text_, paragraph.Start, paragraph.ContentLength, local, next))
            ClusterEdges(textLine, local, next - local, a, b);
          // Left is rounded down and the width to the nearest: edges at 10.6 and 18.2 give Left 10
          // and Width 8.
          c.Left = static_cast<int>(std::floor(std::min(a, b)));
          c.Width = static_cast<int>(std::lround(std::fabs(b - a)));
        } else {
          // Inside a cluster: the cluster's first unit holds its width.
          const TWideChar& first = chars_[static_cast<std::size_t>(c.Index - 1)];
          c.Left = first.Left;
          c.Width = 0;
        }
      } else {
        // The break stands after the paragraph's end, on its reading side.
        const int end = static_cast<int>(textLine.cursorToX(paragraph.ContentLength));
        // An empty paragraph has no run to compare, so its break mark goes to the right of the
        // end.
        const bool leftwards = paragraph.ContentLength > textLine.textStart() && textLine.cursorToX(textLine.textStart()) > end;
        // The first unit of a pair gets no width, so a CR LF shows a single mark.
        c.Width = c.IsLineBreak && showHidden_ ? pilcrowWidth : 0;
        c.Left = leftwards ? end - c.Width : end;
      }
      if (showHidden_) {
        if (c.Char == u'\t') c.DisplayChar = 0x00AC;
        if (c.Char == u' ') c.DisplayChar = 0x00B7;
        if (IsBreakUnit(c.Char)) c.DisplayChar = 0x00B6;
      }
      const QChar::Direction direction = QChar(c.Char).direction();
      // Strong right-to-left letters are marked as such. White space and separators follow the
      // language, except for the last character of the text, and everything else counts as left to
      // right.
      if (direction == QChar::DirR || direction == QChar::DirAL)
        c.RightToLeft = true;
      else if (direction == QChar::DirWS || direction == QChar::DirS || direction == QChar::DirB)
        c.RightToLeft = language_.IsRightToLeft() && c.Index != GetCharCount() - 1;
      else
        c.RightToLeft = false;
      // Ends up as the start of the last word that follows a space on this line: 8 for "one two
      // six", and 0 if there is none.
      if (k > 0 && chars_[static_cast<std::size_t>(c.Index - 1)].Char == u' ' && c.Char != u' ') line.WrapPos = k;
      order.push_back(k);
    }
    // Ranks the characters from left to right. The sort is stable, so units that share a Left,
    // such as the two halves of a surrogate pair, keep their text order. Two Hebrew letters with
    // Left 8 and 0 get VisualPos 1 and 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return chars_[static_cast<std::size_t>(line.StartIndex + a)].Left < chars_[static_cast<std::size_t>(line.StartIndex + b)].Left;
    });
    for (std::size_t v = 0; v < order.size(); ++v) chars_[static_cast<std::size_t>(line.StartIndex + order[v])].VisualPos = static_cast<int>(v);
  }
  // Comes last because the host answers by asking for the caret position, which needs the finished
  // lines.
  if (host_) host_->AreaLaidOut();
}

// ---- finding ---------------------------------------------------------------------------------

const TWideChar* TWideArea::CharAt(int x, int y) const {
  for (const TWideChar& c : chars_)
    if (c.Contains(x, y)) return &c;
  return nullptr;
}

const TWideLine* TWideArea::LineAt(int y) const {
  if (y < 0 || lineHeight_ <= 0) return nullptr;
  const int number = y / lineHeight_;
  if (number >= GetLineCount() - 1) return nullptr;
  return &lines_[static_cast<std::size_t>(number)];
}

int TWideArea::ParagraphOf(int index) const {
  // The last paragraph that starts at or before index.
  const auto it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), index,
                                   [](int value, const std::unique_ptr<TParagraph>& p) { return value < p->Start; });
  // The search relies on the paragraphs being in order of Start. With starts 0 and 4, index 3
  // gives paragraph 0 and index 4 gives 1. Without paragraphs the result is 0 all the same, so
  // callers check for that first.
  return it == paragraphs_.begin() ? 0 : static_cast<int>(it - paragraphs_.begin()) - 1;
}

int TWideArea::NextCaretStop(int index) const {
  const int count = GetCharCount();
  if (index >= count) return count;
  if (paragraphs_.empty()) return std::min(index + 1, count);
  const TParagraph& paragraph = *paragraphs_[static_cast<std::size_t>(ParagraphOf(index))];
  const int local = index - paragraph.Start;
  // Inside the content the caret moves by whole clusters; from the end of the content it passes
  // the whole break at once. In "ab", CR, LF, "cd" the stops after 1 are 2 and then 4.
  if (local < paragraph.ContentLength) return paragraph.Start + paragraph.Layout.nextCursorPosition(local);
  return std::min(paragraph.End(), count);
}

int TWideArea::PrevCaretStop(int index) const {
  if (index <= 0) return 0;
  if (paragraphs_.empty()) return index - 1;
  const int number = ParagraphOf(index);
  const TParagraph& paragraph = *paragraphs_[static_cast<std::size_t>(number)];
  const int local = index - paragraph.Start;
  // The index is above 0 and the first paragraph starts at 0, so a paragraph before this one
  // exists.
  if (local == 0) {
    // Back over the break that ends the paragraph before.
    const TParagraph& before = *paragraphs_[static_cast<std::size_t>(number - 1)];
    return before.Start + before.ContentLength;
  }
  // Between the two units of a break there is no stop, so the caret goes back to the end of the
  // content.
  if (local > paragraph.ContentLength) return paragraph.Start + paragraph.ContentLength;
  return paragraph.Start + paragraph.Layout.previousCursorPosition(local);
}

int TWideArea::CaretLine(int index, bool atLineEnd) const {
  if (lines_.empty()) return 0;
  const TParagraph& paragraph = *paragraphs_[static_cast<std::size_t>(ParagraphOf(index))];
  // An index within the break counts as the end of the content, which keeps it on the paragraph's
  // last line.
  const int local = std::min(index - paragraph.Start, paragraph.ContentLength);
  int inParagraph = paragraph.Layout.lineForTextPosition(local).lineNumber();
  if (inParagraph < 0) inParagraph = paragraph.LineCount - 1;
  // The end of a wrapped line is also the start of the next one.
  if (atLineEnd && inParagraph > 0 && paragraph.Layout.lineAt(inParagraph).textStart() == local) --inParagraph;
  return paragraph.FirstLine + inParagraph;
}

QPoint TWideArea::CaretPoint(int index, bool atLineEnd) const {
  // Empty text has no lines, so the caret goes where the alignment would start the first one.
  if (lines_.empty()) {
    int x = 0;
    if (ShownAlignment() == taRightJustify)
      x = width_;
    else if (ShownAlignment() == taCenter)
      x = width_ / 2;
    return QPoint(x, 0);
  }
  const int line = CaretLine(index, atLineEnd);
  const TParagraph& paragraph = *paragraphs_[static_cast<std::size_t>(lineParagraph_[static_cast<std::size_t>(line)])];
  const int local = std::clamp(index - paragraph.Start, 0, paragraph.ContentLength);
  const QTextLine textLine = paragraph.Layout.lineAt(line - paragraph.FirstLine);
  return QPoint(static_cast<int>(std::lround(textLine.cursorToX(local))), GetLine(line).Top);
}

int TWideArea::IndexAtX(int line, int x, bool& atLineEnd) const {
  atLineEnd = false;
  if (lines_.empty()) return 0;
  // A line above or below the text is taken as the first or the last one.
  line = std::clamp(line, 0, GetLineCount() - 1);
  const TParagraph& paragraph = *paragraphs_[static_cast<std::size_t>(lineParagraph_[static_cast<std::size_t>(line)])];
  const int inParagraph = line - paragraph.FirstLine;
  const QTextLine textLine = paragraph.Layout.lineAt(inParagraph);
  const int local = textLine.xToCursor(x, QTextLine::CursorBetweenCharacters);
  // Set only for a line that wraps into another one of the same paragraph, where the same index
  // also starts the next line. Passed on to CaretLine, it keeps the caret on the line that was
  // asked for.
  atLineEnd = inParagraph < paragraph.LineCount - 1 && local == textLine.textStart() + textLine.textLength();
  return paragraph.Start + local;
}

int TWideArea::LineEnd(int line, bool& atLineEnd) const {
  const TParagraph& paragraph = *paragraphs_[static_cast<std::size_t>(lineParagraph_[static_cast<std::size_t>(line)])];
  // The line must exist, as nothing is clamped here. The paragraph's last line ends before its
  // break units, which needs no flag; a wrapped line sets it.
  if (line - paragraph.FirstLine == paragraph.LineCount - 1) {
    atLineEnd = false;
    return paragraph.Start + paragraph.ContentLength;
  }
  atLineEnd = true;
  return GetLine(line).EndIndex();
}

int TWideArea::PrevWordBoundary(int index) const {
  if (index <= 0) return 0;
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, QString::fromStdU16String(text_));
  // The finder counts in the same UTF-16 units as index. Both sides of a space are boundaries: in
  // "one two" going back from 7 gives 4, then 3, then 0.
  words.setPosition(index);
  const qsizetype previous = words.toPreviousBoundary();
  return previous < 0 ? 0 : static_cast<int>(previous);
}

int TWideArea::NextWordBoundary(int index) const {
  const int count = GetCharCount();
  if (index >= count) return count;
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, QString::fromStdU16String(text_));
  words.setPosition(index);
  const qsizetype next = words.toNextBoundary();
  return next < 0 ? count : static_cast<int>(next);
}

// ---- drawing ---------------------------------------------------------------------------------

void TWideArea::DrawLines(QPainter& canvas) const {
  if (lines_.empty()) return;
  const int first = host_ ? std::clamp(host_->FirstVisibleLine(), 0, GetLineCount() - 1) : 0;
  const int offset = host_ ? lineHeight_ * first : 0;
  int last = first;
  while (last + 1 < GetLineCount() && GetLine(last + 1).Bottom() - offset <= height_) ++last;
  const QPoint origin = ScreenOrigin();
  int selStart = 0;
  int selEnd = 0;
  const bool selection = host_ && host_->DrawnSelection(selStart, selEnd) && selStart < selEnd;
  const QPalette palette = host_ ? host_->TextPalette() : QPalette();
  canvas.save();
  // Without a host the painter's own font and pen are kept, which is what WideDrawText relies on.
  if (host_) canvas.setFont(font_);
  const QColor textColor = host_ ? palette.color(QPalette::Text) : canvas.pen().color();
  canvas.setPen(textColor);
  // Lines outside the visible ones are skipped (painter coordinates).
  const QRectF clip(0, origin.y() + GetLine(first).Top, kUnwrappedWidth, GetLine(last).Bottom() - GetLine(first).Top);
  for (int p = lineParagraph_[static_cast<std::size_t>(first)]; p <= lineParagraph_[static_cast<std::size_t>(last)]; ++p) {
    const TParagraph& paragraph = *paragraphs_[static_cast<std::size_t>(p)];
    QList<QTextLayout::FormatRange> formats;
    if (selection) {
      // The selection is cut to the paragraph's content and made relative to it, so break units
      // are not highlighted. For a paragraph at 4 with 5 characters, a selection from 6 to 20
      // gives from 2 and to 5.
      const int from = std::max(selStart, paragraph.Start) - paragraph.Start;
      const int to = std::min(selEnd, paragraph.Start + paragraph.ContentLength) - paragraph.Start;
      if (from < to) {
        QTextLayout::FormatRange range;
        range.start = from;
        range.length = to - from;
        range.format.setBackground(palette.color(QPalette::Active, QPalette::Highlight));
        range.format.setForeground(palette.color(QPalette::Active, QPalette::HighlightedText));
        formats.push_back(range);
      }
    }
    paragraph.Layout.draw(&canvas, origin, formats, clip);
  }
  // What the layout does not draw: tab arrows, the marks of hidden
  // characters and the widths of the debugging view.
  const QFontMetrics metrics(canvas.font());
  for (int l = first; l <= last; ++l) {
    const TWideLine& line = GetLine(l);
    for (int k = 0; k < line.Count; ++k) {
      const TWideChar& c = GetChar(line.StartIndex + k);
      const int left = origin.x() + c.Left;
      const int top = origin.y() + c.Top;
      // The arrow does not depend on showHidden_. For a tab 16 wide at x = 0 the shaft runs from 3
      // to 10 and the tip is at 13.
      if (c.Char == u'\t') {
        const int mid = top + c.Height / 2;
        const int right = left + c.Width;
        canvas.save();
        canvas.setBrush(textColor);
        canvas.setPen(textColor);
        canvas.drawLine(left + 3, mid, right - 6, mid);
        canvas.drawPolygon(QPolygon({QPoint(right - 6, mid - 3), QPoint(right - 3, mid), QPoint(right - 6, mid + 3)}));
        canvas.restore();
      } else if (showHidden_ && (c.Char == u' ' || (c.IsLineBreak && IsBreakUnit(c.Char)))) {
        // Centres the mark in the character's width; a mark wider than that sticks out equally on
        // both sides.
        canvas.drawText(QPoint(left + (c.Width - metrics.horizontalAdvance(QChar(c.DisplayChar))) / 2, top + metrics.ascent()),
                        QString(QChar(c.DisplayChar)));
      }
      if (debug_ && host_ && IsVisible(c)) {
        canvas.save();
        QFont small = canvas.font();
        small.setPointSize(8);
        canvas.setFont(small);
        canvas.setPen(QColor(0xFF, 0, 0));
        canvas.drawText(QPoint(left, top + QFontMetrics(small).ascent()), QString::number(c.Width));
        canvas.restore();
      }
    }
  }
  canvas.restore();
}

int WideDrawText(QPainter& canvas, const WideString& text, const QRect& rect, unsigned flags) {
  // QRect puts right at left + width - 1, so this catches widths of zero and below.
  if (rect.right() < rect.left()) return 0;
  TWideArea area;
  area.SetFont(canvas.font());
  if (flags & kDtRight)
    area.SetAlignment(taRightJustify);
  else if (flags & kDtCenter)
    area.SetAlignment(taCenter);
  area.SetShowHidden((flags & kDtShowHidden) != 0);
  area.SetX(rect.left());
  area.SetY(rect.top());
  area.SetWidth(rect.width());
  area.SetHeight(rect.height());
  // The text is set last, so the settings before it lay out only an empty area and the text itself
  // is laid out with all of them in force.
  area.SetText(text);
  // With kDtCalcRect nothing is drawn; the height is worked out and returned.
  if (flags & kDtCalcRect)
    area.UpdateHeight();
  else
    area.DrawLines(canvas);
  return area.Height();
}

}  // namespace gs
