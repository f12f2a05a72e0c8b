/*
 * Draws and drives a tree whose nodes can be checked to include or exclude them, and puts it into
 * a frame with buttons. The view owns an invisible root at level -1; AddNode and AddChild hang
 * nodes below it and set their view, level and index. No list of rows is stored: ForEachVisible
 * walks the expanded nodes in order, and painting, hit tests and scrolling rest on that walk.
 * Added nodes and changed expansion go through UpdateScrollBar, which keeps topRow_ in range and
 * repaints. Mouse and keyboard end in Select, SetExpanded or SetChecked.
 */
#include "editor/properties/check_tree.h"

#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/properties/properties_strings.h"
#include "platform/ui_services.h"
#include "project/document/document_commands.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The width of one level, which is also the width of the zone where a click expands or collapses a
// node.
constexpr int kIndent = 19;
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// The two mark pictures (17 x 18, transparent around the mark).
QImage MakeMarkImage(bool exclude) {
  QImage image(17, 18, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it must be cleared before anything is drawn.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(exclude ? QColor(0xC0, 0, 0) : QColor(0, 0x80, 0), 2.5);
  painter.setPen(pen);
  if (exclude) {
    painter.drawLine(QPointF(4, 5), QPointF(13, 14));
    painter.drawLine(QPointF(13, 5), QPointF(4, 14));
  } else {
    painter.drawLine(QPointF(3, 9), QPointF(7, 13));
    painter.drawLine(QPointF(7, 13), QPointF(14, 4));
  }
  return image;
}

// A dotted line: every second pixel in gray.
void DottedVertical(QPainter& painter, int x, int y, int length) {
  // The dots start at y itself, so lines in neighbouring rows join without a break only if they
  // start on pixels of the same parity. RowHeight and MakeEven see to that. A length of zero or
  // less draws nothing.
  for (int i = 0; i < length; i += 2) painter.drawPoint(x, y + i);
}
void DottedHorizontal(QPainter& painter, int x, int y, int length) {
  for (int i = 0; i < length; i += 2) painter.drawPoint(x + i, y);
}

// Clears the lowest bit, so 45 becomes 44 and 44 stays.
int MakeEven(int value) { return value & ~1; }

}  // namespace

// ---- TGsTreeNode ------------------------------------------------------------------------------

TGsTreeNode::TGsTreeNode() = default;
TGsTreeNode::~TGsTreeNode() = default;

// With tvcAll a checked node covers its whole subtree: if A is checked, its child B cannot be, and
// neither can B's child C, because the question is passed up the parents. With tvcLeaves only the
// absence of children counts. A node without a view is treated as under tvcAll.
bool TGsTreeNode::CanCheck() const {
  const TGsCheckItems items = view_ ? view_->CheckItems() : tvcAll;
  switch (items) {
    case tvcNone:
      return false;
    case tvcLeaves:
      return !HasChildren();
    case tvcAll:
      break;
  }
  return !parent_ || (parent_->CanCheck() && !parent_->Checked());
}

// Checking a node clears its descendants at every depth, as the check now covers them. The nested
// SetChecked(false) calls return at the first line here, so the lambda has to do the descent
// itself. OnCheck fires for each descendant that really changes.
void TGsTreeNode::CheckChanged() {
  if (!checked_) return;
  std::function<void(TGsTreeNode&)> clear = [&clear](TGsTreeNode& node) {
    for (auto& child : node.children_) {
      child->SetChecked(false);
      clear(*child);
    }
  };
  clear(*this);
}

const QImage& TGsTreeNode::GetCheckImage() const {
  return view_ && view_->CheckMode() == cmExclude ? TGsTreeView::ExcludeImage() : TGsTreeView::IncludeImage();
}

void TGsTreeNode::Assign(const TGsObject& source) {
  TGsObject::Assign(source);
  const auto* s = dynamic_cast<const TGsTreeNode*>(&source);
  if (!s) return;
  parent_ = s->parent_;
  children_.clear();
  for (const auto& child : s->children_) {
    std::unique_ptr<TGsObject> made = child->CreateSameClass();
    auto* copy = dynamic_cast<TGsTreeNode*>(made.get());
    // The object is still owned by made at this point, so a copy of another class is freed when it
    // is skipped. Only after the cast succeeds does ownership pass to the typed pointer.
    if (!copy) continue;
    made.release();
    std::unique_ptr<TGsTreeNode> owned(copy);
    owned->Assign(*child);
    // Assign has just copied the source's parent pointer, so the link to this node must be set
    // after it.
    owned->parent_ = this;
    owned->view_ = view_;
    owned->level_ = level_ + 1;
    owned->index_ = static_cast<int>(children_.size());
    children_.push_back(std::move(owned));
  }
  SetParentFont(s->ParentFont());
}

// A null node asks for a default one, from the view's NodeClass if it is set and otherwise a
// TStandardTreeNode. The tree owns the node; the returned pointer stays valid while later children
// are added, because only the owning pointers move in the vector.
TGsTreeNode* TGsTreeNode::AddChild(std::unique_ptr<TGsTreeNode> node) {
  if (!node) node = view_ && view_->NodeClass ? view_->NodeClass() : std::make_unique<TStandardTreeNode>();
  node->view_ = view_;
  node->parent_ = this;
  node->level_ = level_ + 1;
  node->index_ = static_cast<int>(children_.size());
  children_.push_back(std::move(node));
  if (view_) view_->UpdateScrollBar();
  return children_.back().get();
}

// The neighbour is found through index_, so that must equal the node's position among its parent's
// children. A node with no parent link, such as a top-level one from AddNode, gets null.
TGsTreeNode* TGsTreeNode::PrevSibling() const {
  if (!parent_ || index_ <= 0) return nullptr;
  return parent_->Child(index_ - 1);
}

TGsTreeNode* TGsTreeNode::NextSibling() const {
  if (!parent_ || index_ + 1 >= parent_->ChildCount()) return nullptr;
  return parent_->Child(index_ + 1);
}

// A node without children cannot be expanded; the request is ignored and the flag stays as it was.
void TGsTreeNode::SetExpanded(bool value) {
  if (!HasChildren() || value == expanded_) return;
  expanded_ = value;
  if (view_) view_->UpdateScrollBar();
}

void TGsTreeNode::Expand(bool recursive) {
  SetExpanded(true);
  if (recursive)
    for (auto& child : children_) child->Expand(true);
}

// CanCheck is not asked here, so callers that must respect it ask first. OnCheck runs when the new
// state is already set but the descendants are not yet cleared, and it must not delete the node,
// because CheckChanged still works on it.
void TGsTreeNode::SetChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  if (view_) {
    view_->viewport()->update();
    if (view_->OnCheck) view_->OnCheck(*view_, this);
  }
  CheckChanged();
}

// Gray marks a node that is out of reach of checking or, in exclude mode, one that is itself
// checked and so left out.
bool TGsTreeNode::IsGrayed() const {
  return !CanCheck() || (view_ && view_->CheckMode() == cmExclude && checked_);
}

// Giving up the parent font takes a snapshot of the view's current font, so later changes to the
// view's font no longer reach this node.
void TGsTreeNode::SetParentFont(bool value) {
  if (value == ParentFont()) return;
  if (value)
    font_.reset();
  else
    font_ = std::make_unique<QFont>(view_ ? view_->font() : QFont());
}

// The nearest font wins: the node's own, then that of the closest ancestor that has one, then the
// view's.
QFont TGsTreeNode::GetFont() const {
  if (font_) return *font_;
  if (parent_) return parent_->GetFont();
  return view_ ? view_->font() : QFont();
}

void TGsTreeNode::InvalidateRow() {
  if (view_) view_->InvalidateNodeRow(this);
}

// The picture is copied, so the caller keeps its own; null removes the picture.
void TStandardTreeNode::SetImage(const QImage* image) {
  image_ = image ? std::make_unique<QImage>(*image) : nullptr;
}

void TStandardTreeNode::Assign(const TGsObject& source) {
  TGsTreeNode::Assign(source);
  if (const auto* s = dynamic_cast<const TStandardTreeNode*>(&source)) {
    text_ = s->text_;
    SetImage(s->GetImage());
  }
}

// ---- TGsTreeView ------------------------------------------------------------------------------

TGsTreeView::TGsTreeView(QWidget* parent) : QAbstractScrollArea(parent), root_(std::make_unique<TRootTreeNode>()) {
  setObjectName("GsTreeView");
  root_->view_ = this;
  // The level of -1 marks the root as lying above the top level, whose nodes have level 0.
  // ForEachVisible starts with its children, so the root takes up no row.
  root_->level_ = -1;
  root_->expanded_ = true;
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Base, Qt::white);
  viewport()->setPalette(p);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resize(121, 97);
  // SetCheckItems ignores a value that is already set. Going through tvcNone makes sure the second
  // call runs in full and measures the mark pictures.
  SetCheckItems(tvcNone);
  SetCheckItems(tvcAll);
}

TGsTreeView::~TGsTreeView() {
  // The handlers are dropped first, so nothing done during teardown can call back into their
  // owner.
  OnAfterChange = nullptr;
  OnBeforeChange = nullptr;
  OnCheck = nullptr;
}

const QImage& TGsTreeView::IncludeImage() {
  static const QImage image = MakeMarkImage(false);
  return image;
}

const QImage& TGsTreeView::ExcludeImage() {
  static const QImage image = MakeMarkImage(true);
  return image;
}

// Top-level nodes belong to the hidden root but get no parent link, so walks up the parents end at
// them and never meet the root.
TGsTreeNode* TGsTreeView::AddNode(TGsTreeNode* parent, std::unique_ptr<TGsTreeNode> node) {
  if (parent) return parent->AddChild(std::move(node));
  if (!node) node = NodeClass ? NodeClass() : std::make_unique<TStandardTreeNode>();
  node->view_ = this;
  node->level_ = 0;
  node->parent_ = nullptr;
  node->index_ = 0;
  root_->children_.push_back(std::move(node));
  UpdateScrollBar();
  return root_->children_.back().get();
}

void TGsTreeView::Clear() {
  // The selection points into the tree that is about to be freed, so it is reset first. No change
  // handler is called for this.
  selected_ = nullptr;
  root_ = std::make_unique<TRootTreeNode>();
  root_->view_ = this;
  root_->level_ = -1;
  root_->expanded_ = true;
  topRow_ = 0;
  UpdateScrollBar();
}

void TGsTreeView::ExpandAll() {
  for (auto& child : root_->children_) child->Expand(true);
  UpdateScrollBar();
}

// Only top-level nodes are counted, not checks further down.
int TGsTreeView::CheckedCount() const {
  int count = 0;
  for (const auto& child : root_->children_) count += child->Checked() ? 1 : 0;
  return count;
}

// Visits each node before its children and skips the children of collapsed nodes, which gives the
// order of the rows on screen. A false from fn ends the whole walk, not just the current branch.
// The callback must not add or remove nodes, as the child lists are being iterated.
void TGsTreeView::ForEachVisible(const std::function<bool(TGsTreeNode& node)>& fn) const {
  std::function<bool(TGsTreeNode&)> walk = [&](TGsTreeNode& parent) {
    for (auto& child : parent.children_) {
      if (!fn(*child)) return false;
      if (child->Expanded() && !walk(*child)) return false;
    }
    return true;
  };
  walk(*root_);
}

int TGsTreeView::TotalRows() const {
  int rows = 0;
  ForEachVisible([&rows](TGsTreeNode&) {
    ++rows;
    return true;
  });
  return rows;
}

// A row below zero or past the end gives null. The search counts from the top each time, so its
// cost grows with the row.
TGsTreeNode* TGsTreeView::NodeAtRow(int row) const {
  TGsTreeNode* found = nullptr;
  int current = 0;
  ForEachVisible([&](TGsTreeNode& node) {
    if (current++ == row) {
      found = &node;
      return false;
    }
    return true;
  });
  return found;
}

// Gives -1 for null and for a node hidden below a collapsed one; Select and InvalidateNodeRow rely
// on both.
int TGsTreeView::RowOf(const TGsTreeNode* node) const {
  int row = -1, current = 0;
  ForEachVisible([&](TGsTreeNode& candidate) {
    if (&candidate == node) {
      row = current;
      return false;
    }
    ++current;
    return true;
  });
  return row;
}

// Rounded up to an even number so that the dotted lines keep their rhythm from row to row: a font
// height of 17 gives 19 and then 20. The height of the mark picture, 18, is the lower bound once
// it has been measured.
int TGsTreeView::RowHeight() const {
  int height = std::max(fontMetrics().height() + 2, checkHeight_);
  return (height + 1) & ~1;
}

// Only whole rows count: 100 pixels at a row height of 18 make 5.
int TGsTreeView::VisibleRows() const { return std::max(0, viewport()->height() / std::max(1, RowHeight())); }

void TGsTreeView::SetTopRow(int row) {
  // The upper limit comes first because it is negative when all rows fit, and the next line then
  // lifts it to 0. With 10 rows and 4 visible, a request for 8 ends at 6.
  row = std::min(row, TotalRows() - VisibleRows());
  row = std::max(row, 0);
  if (row == topRow_) return;
  topRow_ = row;
  UpdateScrollBar();
}

void TGsTreeView::UpdateScrollBar() {
  const int visible = VisibleRows(), total = TotalRows();
  if (topRow_ > std::max(0, total - visible)) topRow_ = std::max(0, total - visible);
  QScrollBar* bar = verticalScrollBar();
  if (visible >= total) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A new range can shift the bar's old value. Without the block that would come back through
    // scrollContentsBy and overwrite topRow_ before setValue has passed it on.
    const QSignalBlocker block(bar);
    bar->setRange(0, total - visible);
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    bar->setValue(topRow_);
  }
  viewport()->update();
}

// The distances are ignored; the bar counts in rows, so its value is the new top row.
void TGsTreeView::scrollContentsBy(int, int) {
  topRow_ = verticalScrollBar()->value();
  viewport()->update();
}

void TGsTreeView::InvalidateNodeRow(const TGsTreeNode* node) {
  const int row = RowOf(node);
  if (row < 0) return;
  const int height = RowHeight();
  viewport()->update(0, (row - topRow_) * height, viewport()->width(), height);
}

void TGsTreeView::SetUseImage(bool value) {
  if (value == useImage_) return;
  useImage_ = value;
  viewport()->update();
}

void TGsTreeView::SetCheckMode(TGsCheckMode value) {
  if (value == checkMode_) return;
  checkMode_ = value;
  viewport()->update();
}

void TGsTreeView::SetCheckItems(TGsCheckItems value) {
  if (value == checkItems_) return;
  checkItems_ = value;
  if (value != tvcNone) {
    checkWidth_ = std::max(IncludeImage().width(), ExcludeImage().width());
    checkHeight_ = std::max(IncludeImage().height(), ExcludeImage().height());
  }
  UpdateScrollBar();
}

// Both handlers run, the first with the outgoing node and the second with the result. A node that
// has no row, because an ancestor is collapsed, leaves nothing selected. Scrolling goes only as
// far as needed: with top row 0, 5 visible rows and a target in row 7, the new top row is 3.
void TGsTreeView::Select(TGsTreeNode* node) {
  if (node == selected_) return;
  InvalidateNodeRow(selected_);
  if (OnBeforeChange) OnBeforeChange(*this, selected_);
  selected_ = nullptr;
  const int row = node ? RowOf(node) : -1;
  if (row >= 0) {
    selected_ = node;
    if (row < topRow_)
      SetTopRow(row);
    else if (row >= topRow_ + VisibleRows())
      SetTopRow(row - VisibleRows() + 1);
  }
  if (OnAfterChange) OnAfterChange(*this, selected_);
  InvalidateNodeRow(selected_);
}

// The row above is the last visible descendant of the previous sibling or, for a first child, the
// parent.
TGsTreeNode* TGsTreeView::PreviousVisible(TGsTreeNode* node) const {
  if (!node) return nullptr;
  if (TGsTreeNode* previous = node->PrevSibling()) {
    while (previous->Expanded() && previous->HasChildren()) previous = previous->LastChild();
    return previous;
  }
  return node->Level() > 0 ? node->Parent() : nullptr;
}

// After an expanded node comes its first child. Otherwise the search climbs until some ancestor
// has a next sibling, and null means there is none.
TGsTreeNode* TGsTreeView::NextVisible(TGsTreeNode* node) const {
  if (!node) return nullptr;
  if (node->Expanded() && node->HasChildren()) return node->FirstChild();
  for (TGsTreeNode* n = node; n; n = n->Parent())
    if (TGsTreeNode* next = n->NextSibling()) return next;
  return nullptr;
}

TGsTreeNode* TGsTreeView::LastVisible() const {
  TGsTreeNode* last = nullptr;
  ForEachVisible([&last](TGsTreeNode& node) {
    last = &node;
    return true;
  });
  return last;
}

int TGsTreeView::TextLeft(const TGsTreeNode& node) const {
  const int x = node.Level() * kIndent;
  const QImage* image = useImage_ ? node.GetImage() : nullptr;
  if (!image) return x + 21;
  // Pictures narrower than the mark still take the mark's width, so the texts of one level line
  // up. At level 2 a picture of 16 pixels gives 38 + 25 + 17 = 80.
  return x + 25 + std::max(image->width(), checkWidth_);
}

void TGsTreeView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const int height = RowHeight();
  // Rows above the window start at negative positions and are only counted: with top row 3 and
  // height 18 the walk begins at -54, and row 3 is drawn at 0. It stops at the first row below the
  // window.
  int y = -topRow_ * height;
  ForEachVisible([&](TGsTreeNode& node) {
    if (y + height > 0 && y < viewport()->height()) PaintNode(painter, node, y);
    y += height;
    return y < viewport()->height();
  });
}

void TGsTreeView::PaintNode(QPainter& painter, const TGsTreeNode& node, int y) {
  const int h = RowHeight();
  const int x = node.Level() * kIndent;
  const int middle = MakeEven(y + h / 2);
  // In a row of height 18 at y 36 the box starts at 40 and its centre, 44, falls on middle, so the
  // horizontal line meets the box halfway up.
  const int box = MakeEven(y + (h - 9) / 2);
  painter.setPen(kGray);
  // The lines of the ancestors that have a next sibling.
  const TGsTreeNode* ancestor = node.Parent();
  // Each ancestor's line runs through the column of its own box centre, 9 pixels into its level.
  for (int level = node.Level() - 1; level >= 0 && ancestor; --level, ancestor = ancestor->Parent())
    if (ancestor->NextSibling()) DottedVertical(painter, level * kIndent + 9, y, h);
  if (node.HasChildren()) {
    if (node.Level() > 0 || node.PrevSibling()) DottedVertical(painter, x + 9, y, box - y - 1);
    painter.setPen(kGray);
    painter.drawRect(x + 5, box, 8, 8);
    painter.setPen(Qt::black);
    painter.drawLine(x + 7, box + 4, x + 11, box + 4);
    // The horizontal stroke is drawn for both states; the vertical one turns the minus into a plus
    // for a collapsed node.
    if (!node.Expanded()) painter.drawLine(x + 9, box + 2, x + 9, box + 6);
    painter.setPen(kGray);
    if (node.NextSibling()) DottedVertical(painter, x + 9, box + 10, y + h - box - 10);
    DottedHorizontal(painter, x + 15, middle, 3);
  } else {
    DottedVertical(painter, x + 9, y, h / 2 + 1);
    DottedHorizontal(painter, x + 11, middle, 7);
    if (node.NextSibling()) DottedVertical(painter, x + 9, middle, h / 2);
  }
  const QImage* image = useImage_ ? node.GetImage() : nullptr;
  const int textLeft = TextLeft(node);
  if (image) painter.drawImage(x + 21, y + 1, *image);
  const QFont font = node.GetFont();
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QString text = ToQString(node.GetText());
  const int textWidth = metrics.horizontalAdvance(text);
  QColor color = node.IsGrayed() ? kGray : palette().color(QPalette::Text);
  if (&node == selected_) {
    const QColor back = hasFocus_ ? palette().color(QPalette::Highlight) : kSilver;
    // The selection colour replaces the gray, and without focus the bar turns silver with black
    // text.
    color = hasFocus_ ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
    painter.fillRect(textLeft - 1, y + 1, textWidth + 2, metrics.height() + 2, back);
  }
  painter.setPen(color);
  painter.drawText(textLeft, y + 2 + metrics.ascent(), text);
  if (&node == selected_ && hasFocus_) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // An outline covers one pixel more than its given size, so this frame has the same extent as
    // the filled bar.
    painter.drawRect(textLeft - 1, y + 1, textWidth + 1, metrics.height() + 1);
  }
  if (checkItems_ != tvcNone && node.Checked()) painter.drawImage(textLeft + textWidth + 4, y + 1, node.GetCheckImage());
  painter.setFont(this->font());
}

void TGsTreeView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
}

void TGsTreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  hasFocus_ = true;
  tracking_ = true;
  const QPoint point = event->position().toPoint();
  // Tracking is already on, so a drag that starts on empty space can still select nodes once it
  // reaches them.
  TGsTreeNode* node = NodeAtRow(point.y() / RowHeight() + topRow_);
  if (!node) return;
  const int indent = node->Level() * kIndent;
  const QImage* image = useImage_ ? node->GetImage() : nullptr;
  const int right = indent + kIndent + (image ? image->width() + 7 : 0) +
                    QFontMetrics(node->GetFont()).horizontalAdvance(ToQString(node->GetText()));
  // At level 1, a click between 19 and 38 toggles the expansion and one beyond 38 selects, up to
  // the end of the text. On a node without children the first zone does nothing, because
  // SetExpanded refuses.
  if (point.x() > indent && point.x() < indent + kIndent)
    node->SetExpanded(!node->Expanded());
  else if (point.x() > indent + kIndent && point.x() < right)
    Select(node);
}

void TGsTreeView::mouseMoveEvent(QMouseEvent* event) {
  if (!tracking_) return;
  // Dragging past an edge scrolls, because Select brings the row into view. With height 18 and top
  // row 3, y -20 gives row 2, while y -1 to -17 still gives row 3, as the division rounds toward
  // zero.
  if (TGsTreeNode* node = NodeAtRow(event->position().toPoint().y() / RowHeight() + topRow_)) Select(node);
}

void TGsTreeView::mouseReleaseEvent(QMouseEvent*) { tracking_ = false; }

void TGsTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  TGsTreeNode* node = NodeAtRow(event->position().toPoint().y() / RowHeight() + topRow_);
  // The first press of the double click has normally selected the node, so requiring the selection
  // leaves out hits beside the text of other nodes. OnDblClick follows even when no node was hit.
  if (node && node == selected_ && node->Enabled && node->CanCheck()) node->SetChecked(!node->Checked());
  if (OnDblClick) OnDblClick(*this);
}

void TGsTreeView::keyPressEvent(QKeyEvent* event) {
  TGsTreeNode* node = selected_;
  switch (event->key()) {
    case Qt::Key_Up:
      if (TGsTreeNode* previous = PreviousVisible(node)) Select(previous);
      break;
    case Qt::Key_Down:
      if (TGsTreeNode* next = NextVisible(node)) Select(next);
      break;
    case Qt::Key_PageUp:
      // Moves one row less than a full page, so one row stays as context. Each step starts from
      // selected_, which the previous Select has changed, and each step calls the change handlers.
      for (int i = 0; i < VisibleRows() - 1; ++i)
        if (TGsTreeNode* previous = PreviousVisible(selected_)) Select(previous);
      break;
    case Qt::Key_PageDown:
      for (int i = 0; i < VisibleRows() - 1; ++i)
        if (TGsTreeNode* next = NextVisible(selected_)) Select(next);
      break;
    case Qt::Key_Home:
      Select(root_->FirstChild());
      break;
    case Qt::Key_End:
      Select(LastVisible());
      break;
    case Qt::Key_Left:
      // The first press collapses an open node; the next one goes to its parent.
      if (node && node->Expanded() && node->HasChildren())
        node->SetExpanded(false);
      else if (node && node->Level() > 0)
        Select(node->Parent());
      break;
    case Qt::Key_Right:
      if (node && node->HasChildren()) {
        if (node->Expanded())
          Select(node->FirstChild());
        else
          node->SetExpanded(true);
      }
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      // Leaving here skips accept(), so keys the tree does not use stay with the base class's
      // decision.
      return;
  }
  event->accept();
}

void TGsTreeView::focusInEvent(QFocusEvent* event) {
  hasFocus_ = true;
  viewport()->update();
  QAbstractScrollArea::focusInEvent(event);
}

void TGsTreeView::focusOutEvent(QFocusEvent* event) {
  hasFocus_ = false;
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(event);
}

// ---- TTreeViewFrame ------------------------------------------------------------------------------

TTreeViewFrame::TTreeViewFrame(QWidget* parent)
    : TGsFrame(parent),
      label_(new QLabel(this)),
      treeView_(new TGsTreeView(this)),
      selectAllButton_(new TGsButton(this)),
      clearAllButton_(new TGsButton(this)),
      viewButton_(new TGsButton(this)) {
  setObjectName("TreeViewFrame");
  label_->setObjectName("LocalizedLabel");
  treeView_->setObjectName("TreeView");
  selectAllButton_->setObjectName("SelectAllButton");
  clearAllButton_->setObjectName("ClearAllButton");
  viewButton_->setObjectName("ViewButton");
  label_->setBuddy(treeView_);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(selectAllButton_);
  buttons->addWidget(clearAllButton_);
  buttons->addWidget(viewButton_);
  buttons->addStretch(1);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(label_, 0, 0);
  grid->addWidget(treeView_, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(0, 1);
  connect(selectAllButton_, &QPushButton::clicked, this, [this] { SelectAll(); });
  connect(clearAllButton_, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(viewButton_, &QPushButton::clicked, this, [this] { ViewFile(); });
  // The qualified name fixes which version runs, since overrides in derived classes are not
  // reachable during construction.
  TTreeViewFrame::Retranslate();
}

void TTreeViewFrame::Retranslate() {
  SetCaption(selectAllButton_, ToQString(STreeSelectAll));
  SetCaption(clearAllButton_, ToQString(STreeUnselectAll));
  SetCaption(viewButton_, ToQString(STreeViewFile));
}

TGsTreeNode* TTreeViewFrame::SelectedNode() const { return treeView_->Selected(); }

void TTreeViewFrame::SetFileName(const std::string& name) {
  // The same name does not load again, even if the file has changed. The new name is stored before
  // LoadFile, which gets no argument.
  if (name == fileName_) return;
  fileName_ = name;
  LoadFile();
}

void TTreeViewFrame::SetNodeChecked(TGsTreeNode* node, bool value) {
  if (node && node->Checked() != value) node->SetChecked(value);
}

// The node must come before its children: checking it clears all its descendants through
// CheckChanged, so checks set below it earlier would be lost. A disabled node is skipped when
// checking but not when clearing, and its children are visited in both cases.
void TTreeViewFrame::CheckAll(TGsTreeNode* node, bool value) {
  if (!node) return;
  if (!value || node->Enabled) SetNodeChecked(node, value);
  for (int i = 0; i < node->ChildCount(); ++i) CheckAll(node->Child(i), value);
}

void TTreeViewFrame::SelectAll() { CheckAll(treeView_->Root(), true); }

void TTreeViewFrame::ClearAll() { CheckAll(treeView_->Root(), false); }

void TTreeViewFrame::ViewFile() {
  if (!OpenWithViewer(fileName_)) UserInterface().ShowError(LoadResString(STreeNoViewer));
}

}  // namespace gs
