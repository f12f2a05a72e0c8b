/*
 * Counts and paints row statistics, paints details of the selected node, and lists validation
 * findings that can be stepped through and fixed in place. The statistics take their rows from the
 * grid in Recount and the current row's lengths in UpdateSelectedRow; painting then turns these
 * stored results into text through Blocks. The node view keeps no copy of the node and asks the
 * document for the selected one whenever it paints. The findings list keeps the column positions
 * from MeasureColumns, the current index and the finding whose button is held down; painting and
 * mouse hits share the same row and column geometry. The three views build their popup menus on
 * release of the right button.
 */
#include "editor/views/info_views.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

#include "editor/views/grid_view.h"
#include "editor/views/popup_adapter.h"
#include "editor/views/views_strings.h"
#include "exchange/reports/document_report.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "project/document/document.h"
#include "project/document/translation_commands.h"
#include "project/model/fields.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Left inset of the findings list; MeasureColumns builds the other column positions on it.
constexpr int kTextMargin = 4;
// Added both above and below the text of a finding, so a row is the font height plus twice this.
constexpr int kRowGap = 2;

// The palette colour shows only because the automatic fill is on; the paint handlers draw no
// background themselves and rely on it.
void WhiteBackground(QWidget& widget) {
  widget.setAutoFillBackground(true);
  QPalette p = widget.palette();
  p.setColor(QPalette::Window, Qt::white);
  widget.setPalette(p);
}

}  // namespace

// ---------------------------------------------------------------------------
// Counting

TRowStatistics CountRowStatistics(const std::vector<TRow*>& rows) {
  // Worked example: of 10 rows 2 are disabled and 5 of the other 8 are translated. TranslatedCount
  // is 7, DoNotTranslateCount 2 and Percent 70, and the statistics view shows 10 - 7 = 3 as
  // untranslated.
  TRowStatistics s;
  for (const TRow* row : rows) {
    // The grid may answer nil for an index; such entries count nowhere, not even in RowCount, so
    // the percentage is not diluted.
    if (!row) continue;
    ++s.RowCount;
    const bool enabled = row->IsEnabled();
    // Text volume covers enabled string rows only. A string row without a native value still adds
    // one to StringCount, but is counted as empty text.
    if (enabled && row->IsString()) {
      ++s.StringCount;
      const WideString native = row->GetNative() ? row->GetNative()->GetAsText() : WideString();
      s.WordCount += TXmlReport::CountWords(native);
      s.CharCount += TXmlReport::CountCharacters(native);
      s.KeyCount += TXmlReport::CountNonBlanks(native);
    }
    // A disabled row needs no translation and therefore counts as done, in addition to its own
    // count below.
    if (!enabled || row->IsTranslated()) ++s.TranslatedCount;
    if (!enabled) ++s.DoNotTranslateCount;
    // The status is the index of the counter; values above 3 are gathered in slot 3 so that the
    // index stays within 0 to 3 at the upper end.
    ++s.StatusCounts[std::min<int>(row->GetStatus(), 3)];
  }
  // Without rows the result is 0 and the division is skipped. lround takes halves upwards here: 1
  // of 8 rows is 12.5 and gives 13, and 199 of 200 is 99.5 and gives 100 although one row is still
  // open.
  s.Percent = s.RowCount == 0 ? 0 : static_cast<int>(std::lround(s.TranslatedCount * 100.0 / s.RowCount));
  return s;
}

// Cuts a message at its single quotes so that the painter can colour the quoted parts. The quotes
// stay in the pieces, so the pieces joined give the whole text: "Key 'A' is used" becomes "Key ",
// "'A'" (quoted) and " is used.". An empty message gives no pieces.
std::vector<TMessagePiece> SplitValidationMessage(const WideString& message) {
  WideString text = message;
  // The full stop is added before splitting, so it lands in the last plain piece, also after a
  // closing quote.
  if (!text.empty() && text.back() != u'.') text += u'.';
  std::vector<TMessagePiece> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(u'\'', at);
    if (open == WideString::npos) {
      pieces.push_back({text.substr(at), false});
      break;
    }
    // Skipped when a quote starts the text or directly follows a closing one, which avoids empty
    // pieces.
    if (open > at) pieces.push_back({text.substr(at, open - at), false});
    const std::size_t close = text.find(u'\'', open + 1);
    if (close == WideString::npos) {
      // An unmatched quote marks nothing.
      pieces.push_back({text.substr(open), false});
      break;
    }
    pieces.push_back({text.substr(open, close - open + 1), true});
    // The search resumes behind the closing quote; starting on it would take it for the opening
    // quote of the next part.
    at = close + 1;
  }
  return pieces;
}

// ---------------------------------------------------------------------------
// TStatusView

TStatusView::TStatusView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusView"));
  setFocusPolicy(Qt::NoFocus);
  WhiteBackground(*this);
}

void TStatusView::SetShowProgressBar(bool show) {
  showProgressBar_ = show;
  update();
}

// Walks all loaded rows of the grid, so the figures are those of the last call and do not follow
// later edits by themselves. Without a grid the empty list resets the counts to 0.
void TStatusView::Recount() {
  std::vector<TRow*> rows;
  if (grid_) {
    const int count = grid_->GetRowCount();
    // A negative count would turn into a huge size when converted, hence the lower bound of 0.
    rows.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) rows.push_back(grid_->GetRowObject(i));
  }
  statistics_ = CountRowStatistics(rows);
  // Only a language the project holds has a name to show.
  if (document_ && document_->GetCurrentLanguage())
    languageName_ = ProjectLanguageName(*document_, document_->GetCurrentLanguageIndex());
  update();
}

void TStatusView::UpdateSelectedRow() {
  // Reset first, so a row that is no string, or no row at all, does not keep the lengths of the
  // row before.
  nativeLength_ = translationLength_ = 0;
  TRow* row = grid_ ? grid_->GetCurrentRowObject() : nullptr;
  if (row && row->IsString()) {
    nativeLength_ = row->GetNative() ? static_cast<int>(row->GetNative()->GetAsText().size()) : 0;
    // -1 stands for no language; a translation is looked up only for an index of 0 or more, and a
    // missing one leaves the length at 0.
    const int language = document_ ? document_->GetCurrentLanguageIndex() : -1;
    const TTranslation* translation = language >= 0 ? row->FindTranslation(language) : nullptr;
    if (translation && translation->GetValue())
      translationLength_ = static_cast<int>(translation->GetValue()->GetAsText().size());
  }
  update();
}

// Builds the four columns as label and value pairs. The first pair of each block is its header,
// which paintEvent draws bold and takes without checking for an empty block, so each block must
// keep at least that one line.
std::vector<std::vector<std::pair<WideString, WideString>>> TStatusView::Blocks() const {
  auto number = [](int n) { return Format(u"%d", {n}); };
  const TRowStatistics& s = statistics_;
  std::vector<std::vector<std::pair<WideString, WideString>>> blocks(4);
  blocks[0] = {{LoadResString(SStatNative), {}},
               {LoadResString(SStatStringCount), number(s.StringCount)},
               {LoadResString(SStatWordCount), number(s.WordCount)},
               {LoadResString(SStatCharCount), number(s.CharCount)},
               {LoadResString(SStatKeyCount), number(s.KeyCount)}};
  blocks[1] = {{languageName_, {}},
               {LoadResString(SStatTranslated), number(s.TranslatedCount)},
               {LoadResString(SStatUntranslated), number(s.RowCount - s.TranslatedCount)}};
  // The empty label is the mark by which paintEvent recognises the progress bar in this block; an
  // ordinary line added here needs a label.
  if (showProgressBar_) blocks[1].push_back({WideString(), Format(SStatPercent, {s.Percent})});
  blocks[2] = {{LoadResString(SStatOthers), {}},
               {LoadResString(SStatDoNotTranslate), number(s.DoNotTranslateCount)},
               {LoadResString(SStatNewRows), number(s.StatusCounts[rsNew])},
               {LoadResString(SStatUnusedRows), number(s.StatusCounts[rsUnused])},
               {LoadResString(SStatUsedRows), number(s.StatusCounts[rsInUse])},
               {LoadResString(SStatChangedRows), number(s.StatusCounts[rsChanged])}};
  blocks[3] = {{LoadResString(SStatSelectedRow), {}}};
  // The row is read from the grid at the moment of painting, while the two lengths come from the
  // last UpdateSelectedRow. That method has to run when the current row moves, or the lengths
  // shown belong to another row.
  if (TRow* row = grid_ ? grid_->GetCurrentRowObject() : nullptr) {
    blocks[3].push_back({LoadResString(SStatDataType), row->GetNative() ? row->GetNative()->GetTypeName() : WideString()});
    if (row->IsString()) {
      blocks[3].push_back({LoadResString(SStatNativeLength), number(nativeLength_)});
      if (row->IsTranslated()) blocks[3].push_back({LoadResString(SStatTranslationLength), number(translationLength_)});
    }
  }
  return blocks;
}

void TStatusView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QFont regular = font();
  QFont bold = regular;
  bold.setBold(true);
  const QFontMetrics regularMetrics(regular);
  const QFontMetrics boldMetrics(bold);
  const int h = regularMetrics.height();
  // Four equal columns inside a margin of 4 on each side: a width of 408 gives columns of 100 at x
  // = 4, 104, 204 and 304.
  const int w = (width() - 8) / 4;
  // The labels each block measures, so its values line up.
  const std::vector<std::vector<const ResourceString*>> measured = {
      {&SStatStringCount, &SStatWordCount, &SStatCharCount, &SStatKeyCount, &SStatStringLength},
      {&SStatTranslated, &SStatUntranslated},
      {&SStatDoNotTranslate},
      {&SStatNativeLength, &SStatTranslationLength}};
  const auto blocks = Blocks();
  for (int i = 0; i < 4; ++i) {
    const int x = 4 + i * w;
    int y = 4;
    const auto& lines = blocks[static_cast<std::size_t>(i)];
    const QString header = ToQString(lines.front().first);
    // Starts from the bold header and grows to the widest measured label, so the values of a block
    // share one left edge.
    int labelWidth = boldMetrics.horizontalAdvance(header);
    for (const ResourceString* label : measured[static_cast<std::size_t>(i)])
      labelWidth = std::max(labelWidth, regularMetrics.horizontalAdvance(ToQString(*label)));
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, y, w, h), Qt::AlignLeft | Qt::AlignVCenter, header);
    y += h;
    painter.setFont(regular);
    for (std::size_t l = 1; l < lines.size(); ++l) {
      if (i == 1 && lines[l].first.empty()) {
        // The progress bar: the translated share filled silver, the percent centred.
        const int b = w - 8;
        // With a column width of 100 the bar is 92 wide, and 50 percent fills 46 of it.
        const int filled = static_cast<int>(std::lround(statistics_.Percent / 100.0 * b));
        painter.fillRect(QRect(x, y, filled, h), QColor(0xC0, 0xC0, 0xC0));
        painter.drawText(QRect(x, y, b, h), Qt::AlignCenter, ToQString(lines[l].second));
        // Without a brush drawRect draws the frame only and leaves the fill and the percent text
        // visible.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(x, y, b, h));
        y += h;
        continue;
      }
      painter.drawText(QRect(x, y, labelWidth, h), Qt::AlignLeft | Qt::AlignVCenter, ToQString(lines[l].first));
      // In a narrow window the label can use up the column; the width of the value then stops at 0
      // instead of going negative.
      painter.drawText(QRect(x + labelWidth + 4, y, std::max(0, w - labelWidth - 4), h), Qt::AlignLeft | Qt::AlignVCenter,
                       ToQString(lines[l].second));
      y += h;
    }
  }
}

// ---------------------------------------------------------------------------
// TNodeInfoView

TNodeInfoView::TNodeInfoView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NodeInfoView"));
  setFocusPolicy(Qt::NoFocus);
  WhiteBackground(*this);
}

void TNodeInfoView::SetDocument(TDocument* document) {
  document_ = document;
  update();
}

void TNodeInfoView::SetOptions(std::uint32_t options) {
  options_ = options;
  update();
}

TNode* TNodeInfoView::SelectedNode() const { return document_ ? document_->GetSelectedNode() : nullptr; }

WideString TNodeInfoView::Header() const {
  TNode* node = SelectedNode();
  return node ? node->GetCaption() : WideString();
}

// Gives the lines below the header for the selected node. Option bits 0, 1 and 2 switch the name,
// the caption text and the description. The priority has no option bit and appears only when it is
// low or high.
std::vector<std::pair<WideString, WideString>> TNodeInfoView::Lines() const {
  std::vector<std::pair<WideString, WideString>> lines;
  // Another kind of node, or no selection, gives no lines; the header can still show, since it
  // needs only the node's caption.
  auto* node = dynamic_cast<TCustomNode*>(SelectedNode());
  if (!node) return lines;
  // Name and caption are listed only for a node with a caption text of its own, whatever the
  // options say.
  if (!node->GetCaptionText().empty()) {
    if (options_ & 1u) lines.push_back({LoadResString(SNodeOriginal), node->GetName()});
    if (options_ & 2u) lines.push_back({LoadResString(SNodeCaption), node->GetCaptionText()});
  }
  if (!node->GetDescription().empty() && (options_ & 4u))
    lines.push_back({LoadResString(SNodeDescription), node->GetDescription()});
  if (node->GetPriority() == tpLow) lines.push_back({LoadResString(SNodePriorityLabel), LoadResString(SNodePriorityLow)});
  if (node->GetPriority() == tpHigh)
    lines.push_back({LoadResString(SNodePriorityLabel), LoadResString(SNodePriorityHigh)});
  return lines;
}

void TNodeInfoView::paintEvent(QPaintEvent*) {
  if (!SelectedNode()) return;
  QPainter painter(this);
  QFont regular = font();
  QFont bold = regular;
  bold.setBold(true);
  const QFontMetrics metrics(regular);
  const int h = metrics.height();
  int y = 4;
  const QString header = ToQString(Header());
  int labelWidth = QFontMetrics(bold).horizontalAdvance(header);
  for (const ResourceString* label : {&SNodeCaption, &SNodeDescription, &SNodePriorityLabel})
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ToQString(*label)));
  painter.setPen(Qt::black);
  painter.setFont(bold);
  painter.drawText(QRect(4, y, width() - 8, h), Qt::AlignLeft | Qt::AlignVCenter, header);
  y += h;
  painter.setFont(regular);
  for (const auto& [label, value] : Lines()) {
    painter.drawText(QRect(4, y, labelWidth, h), Qt::AlignLeft | Qt::AlignVCenter, ToQString(label));
    if (!value.empty())
      painter.drawText(QRect(4 + labelWidth + 4, y, std::max(0, width() - labelWidth - 12), h),
                       Qt::AlignLeft | Qt::AlignVCenter, ToQString(value));
    y += h;
  }
}

// ---------------------------------------------------------------------------
// TValidateView

TValidateView::TValidateView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ValidateView"));
  // The list needs the keyboard focus for the arrow keys, and the colours of the current row
  // depend on it.
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  WhiteBackground(*this);
}

TValidateView::~TValidateView() {
  // Detaches the view from the validator, which would otherwise keep a pointer to a destroyed
  // widget.
  if (validator_) validator_->SetView(nullptr);
}

void TValidateView::SetValidator(TValidator* validator) {
  // The old validator lets go of the view before the new one is given it; setting the same
  // validator again skips this step.
  if (validator_ && validator_ != validator) validator_->SetView(nullptr);
  validator_ = validator;
  if (validator_) validator_->SetView(this);
  pressed_ = nullptr;
  // Columns are measured before Refresh, as paintEvent and FixButtonAt work from the stored
  // positions.
  MeasureColumns();
  Refresh();
}

int TValidateView::ItemCount() const { return validator_ ? validator_->GetValidationCount() : 0; }

int TValidateView::ItemHeight() const { return fontMetrics().height() + 2 * kRowGap; }

// Lays out the type name, the button and the message from left to right. With names up to 60 wide,
// a button text of 30 and a spacing of 6, the columns start at 4, 70 and 106.
void TValidateView::MeasureColumns() {
  const QFontMetrics metrics = fontMetrics();
  int nameWidth = 0;
  if (validator_)
    for (int i = 0; i < validator_->GetTypeCount(); ++i)
      nameWidth = std::max(nameWidth, metrics.horizontalAdvance(ToQString(validator_->GetType(i)->GetName())));
  // Measured on the word for a fixed finding, because that word takes the place of the button once
  // the finding is fixed.
  buttonWidth_ = metrics.horizontalAdvance(ToQString(SValidateFixed));
  const int spacing = metrics.horizontalAdvance(QStringLiteral("  "));
  typeX_ = kTextMargin;
  buttonX_ = typeX_ + nameWidth + spacing;
  messageX_ = buttonX_ + buttonWidth_ + spacing;
}

void TValidateView::Refresh() {
  // Drops the held finding, so that no pointer from an earlier list survives a change of the
  // results.
  pressed_ = nullptr;
  current_ = -1;
  // Selecting the first finding also calls its Show, so a refresh with findings moves the place
  // shown in the editor; an empty list selects -1.
  SetCurrentIndex(ItemCount() > 0 ? 0 : -1);
  update();
}

void TValidateView::SetCurrentIndex(int index) {
  // An index past the end falls back to the last finding, and to -1 in an empty list. A current
  // index of 0 or more therefore implies that a validator is set.
  if (index >= ItemCount()) index = ItemCount() - 1;
  current_ = index;
  // The current finding shows its place: its row in the grid or its node.
  if (current_ >= 0) validator_->GetValidation(current_)->Show();
  update();
}

// Rows are stacked from y = 0 without a scroll offset, which is what lets the mouse code find a
// row by dividing y by the row height.
QRect TValidateView::ItemRect(int index) const { return QRect(0, index * ItemHeight(), width(), ItemHeight()); }

TValidation* TValidateView::ValidationAt(const QPoint& point) const {
  const int index = point.y() / std::max(1, ItemHeight());
  // With rows 20 high, y = 65 gives index 3. The test for y >= 0 is needed because division rounds
  // towards zero: y = -5 would give 0 and hit the first row.
  return point.y() >= 0 && index < ItemCount() ? validator_->GetValidation(index) : nullptr;
}

TValidation* TValidateView::FixButtonAt(const QPoint& point) const {
  TValidation* finding = ValidationAt(point);
  // Only an open finding that can be fixed has a button; the press, move and release handlers all
  // rely on this test.
  if (!finding || !finding->CanFix() || finding->IsFixed()) return nullptr;
  return point.x() >= buttonX_ && point.x() <= buttonX_ + buttonWidth_ ? finding : nullptr;
}

void TValidateView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int count = ItemCount();
  const int h = ItemHeight();
  const bool active = hasFocus();
  for (int i = 0; i < count; ++i) {
    const QRect r = ItemRect(i);
    if (r.top() > height()) break;
    TValidation* finding = validator_->GetValidation(i);
    const bool selected = i == current_;
    // A selected row without the focus keeps its normal text colours on the inactive highlight;
    // only the focused one switches to the highlighted text colour.
    const bool highlighted = selected && active;
    if (selected)
      painter.fillRect(r, palette().color(active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
    const QColor text = highlighted ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
    // Only the top and the height of this rectangle are used, which is why its width is 0; the
    // lambda below supplies x and width.
    const QRect line(0, r.top() + kRowGap, 0, h - 2 * kRowGap);
    auto at = [&](int x, int w) { return QRect(x, line.top(), w, line.height()); };
    if (finding->IsFixed()) {
      painter.setPen(highlighted ? text : QColor(Qt::darkGreen));
      painter.drawText(at(typeX_, buttonX_ - typeX_), Qt::AlignLeft | Qt::AlignVCenter, ToQString(finding->GetName()));
      painter.drawText(at(buttonX_, buttonWidth_ + 8), Qt::AlignLeft | Qt::AlignVCenter, ToQString(SValidateFixed));
      // A fixed finding ends here: it shows its name and the word for fixed, but neither a button
      // nor its message.
      continue;
    }
    painter.setPen(highlighted ? text : QColor(Qt::red));
    painter.drawText(at(typeX_, buttonX_ - typeX_), Qt::AlignLeft | Qt::AlignVCenter, ToQString(finding->GetName()));
    if (finding->CanFix()) {
      // The button looks pressed only while the pointer is over it; dragging off raises it again
      // without giving up the press.
      const bool down = finding == pressed_ && pressedLook_;
      QStyleOptionButton button;
      button.initFrom(this);
      button.rect = QRect(buttonX_ - 1, r.top() - 1, buttonWidth_ + 2, h + 2);
      button.state = down ? QStyle::State_Sunken | QStyle::State_Enabled : QStyle::State_Raised | QStyle::State_Enabled;
      style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
      painter.setPen(Qt::black);
      painter.drawText(QRect(buttonX_ + (down ? 1 : 0), r.top() + (down ? 1 : 0), buttonWidth_, h), Qt::AlignCenter,
                       ToQString(SValidateFix));
    }
    int x = messageX_;
    for (const TMessagePiece& piece : SplitValidationMessage(finding->GetMessage())) {
      const QString shown = ToQString(piece.Text);
      painter.setPen(piece.Quoted && !highlighted ? QColor(0, 0, 128) : text);
      const int w = fontMetrics().horizontalAdvance(shown);
      painter.drawText(at(x, w + 1), Qt::AlignLeft | Qt::AlignVCenter, shown);
      // Each piece starts where the measured width of the one before ends, so the coloured parts
      // read as one line.
      x += w;
    }
  }
}

void TValidateView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const int index = point.y() / std::max(1, ItemHeight());
  // Any mouse button selects the row, and a click below the last row leaves the selection alone.
  if (index < ItemCount()) SetCurrentIndex(index);
  if (event->button() == Qt::LeftButton) {
    if (TValidation* finding = FixButtonAt(point)) {
      // The press only remembers the finding; its command runs on release, and only if the pointer
      // is still on the same button.
      pressed_ = finding;
      pressedLook_ = true;
      update();
    }
  }
}

void TValidateView::mouseMoveEvent(QMouseEvent* event) {
  // Mouse tracking is off, so moves arrive only while a button is held; without a held Fix button
  // there is nothing to update.
  if (!pressed_) return;
  const bool over = FixButtonAt(event->position().toPoint()) == pressed_;
  if (over != pressedLook_) {
    pressedLook_ = over;
    update();
  }
}

void TValidateView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    QMenu menu(this);
    FillMenu(menu, point);
    menu.exec(mapToGlobal(point));
  }
  if (pressed_) {
    TValidation* finding = pressed_;
    const bool over = FixButtonAt(point) == finding;
    // The press is cleared before the command runs, so a repaint or refresh caused by the command
    // finds no button held. The local copy is what the command is called on.
    pressed_ = nullptr;
    pressedLook_ = false;
    if (over) finding->FixCommand();
    update();
  }
}

void TValidateView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down && current_ + 1 < ItemCount()) {
    SetCurrentIndex(current_ + 1);
  } else if (event->key() == Qt::Key_Up && current_ > 0) {
    SetCurrentIndex(current_ - 1);
  } else {
    // Other keys, and the arrows at either end of the list, go to the base class, which lets the
    // parent widget have them.
    QWidget::keyPressEvent(event);
  }
}

void TValidateView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Measured again on showing, since the font or the labels may have changed while the view was
  // hidden.
  MeasureColumns();
}

// Puts the items of the finding under the pointer first, then the commands for the whole
// validation, then the view options. Below the last row the first group and its separator are left
// out.
void TValidateView::FillMenu(QMenu& menu, const QPoint& point) {
  TPopupMenuAdapter adapter(menu);
  if (TValidation* finding = ValidationAt(point)) {
    finding->BuildPopupMenu(adapter);
    menu.addSeparator();
  }
  TDocument* document = validator_ ? validator_->GetDocument() : nullptr;
  auto add = [&](const ResourceString& caption, const char* help, bool enabled, std::function<void()> action) {
    QAction* item = menu.addAction(ToQString(caption));
    item->setObjectName(QString::fromUtf8(help));
    // Without a document each command added here is disabled. The actions use document and
    // validator_ unchecked and depend on this.
    item->setEnabled(enabled && document);
    QObject::connect(item, &QAction::triggered, &menu, [action] {
      // Exceptions are handled inside the slot because Qt does not support throwing through a
      // signal. Cancelling ends the command silently, other errors of the Exception type are shown
      // to the user.
      try {
        action();
      } catch (const ECancelException&) {
      } catch (const Exception& e) {
        UserInterface().ShowError(e.Message());
      }
    });
  };
  add(SValidateMenuValidate, "ProjectValidateMenu", true, [document] { document->ValidateCommand(); });
  add(SValidateMenuOptions, "ProjectValidateOptionsMenu", true, [document] { document->ValidateDialog(); });
  add(SValidateMenuReport, "ProjectValidationReportMenu", validator_ && !validator_->GetReportFileName().empty(),
      [this] { validator_->ShowReport(); });
  add(SValidateMenuClear, "ProjectClearValidationsMenu", ItemCount() > 0, [this] { validator_->ClearResults(); });
  menu.addSeparator();
  QAction* options = menu.addAction(ToQString(SMenuOptions));
  options->setObjectName(QStringLiteral("ValidateOptions"));
  // Depends only on whether a handler is set, not on a document, so the options stay reachable
  // without a project.
  options->setEnabled(static_cast<bool>(OnShowOptions));
  QObject::connect(options, &QAction::triggered, &menu, [this] { ShowOptionsDialog(); });
}

void TValidateView::ShowOptionsDialog() {
  // Calling an empty std::function throws, so a view without a handler does nothing here.
  if (OnShowOptions) OnShowOptions();
}

namespace {

// The one item of the statistics and node views' popup menus.
void AddViewOptionsItem(QMenu& menu, const char* helpName, bool enabled, std::function<void()> show) {
  QAction* item = menu.addAction(ToQString(SMenuOptions));
  item->setObjectName(QString::fromLatin1(helpName));
  item->setEnabled(enabled);
  // The lambda holds its own copy of show, since the parameter is gone by the time the item is
  // chosen; the connection ends with the menu.
  QObject::connect(item, &QAction::triggered, &menu, [show] { show(); });
}

}  // namespace

void TStatusView::ShowOptionsDialog() {
  if (OnShowOptions) OnShowOptions();
}

void TStatusView::FillMenu(QMenu& menu) {
  AddViewOptionsItem(menu, "StatusViewOptions", static_cast<bool>(OnShowOptions), [this] { ShowOptionsDialog(); });
}

void TStatusView::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::RightButton) return;
  QMenu menu(this);
  FillMenu(menu);
  // exec returns only when the menu is closed, so the menu can live on the stack.
  menu.exec(event->globalPosition().toPoint());
}

void TNodeInfoView::ShowOptionsDialog() {
  if (OnShowOptions) OnShowOptions();
}

void TNodeInfoView::FillMenu(QMenu& menu) {
  AddViewOptionsItem(menu, "NodeViewOptions", static_cast<bool>(OnShowOptions), [this] { ShowOptionsDialog(); });
}

void TNodeInfoView::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::RightButton) return;
  QMenu menu(this);
  FillMenu(menu);
  menu.exec(event->globalPosition().toPoint());
}

}  // namespace gs
