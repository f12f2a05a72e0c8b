#include "uikit/tree_view.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "uikit/control_bases.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

// ---- nodes ---------------------------------------------------------------------------------

void TMyTreeNode::SetText(const WideString& value) {
  if (value == text_) return;
  text_ = value;
  if (view_) view_->NodeChanged(this);
}

void TMyTreeNode::SetFontColor(const QColor& value) {
  if (value == fontColor_) return;
  fontColor_ = value;
  if (view_) view_->NodeChanged(this);
}

void TMyTreeNode::SetImage(const QPixmap* value) {
  if (value == image_) return;
  image_ = value;
  if (view_) view_->NodeChanged(this);
}

void TMyTreeNode::SetExpanded(bool value) {
  if (value == expanded_ || children_.empty()) return;
  expanded_ = value;
  if (view_) view_->NodeExpanded(this);
}

void TMyTreeNode::Expand(bool recurse) {
  SetExpanded(true);
  if (recurse)
    for (auto& child : children_) child->Expand(true);
}

void TMyTreeNode::ExpandParents() {
  for (TMyTreeNode* node = parent_; node; node = node->parent_) node->SetExpanded(true);
}

int TMyTreeNode::AddChild(std::unique_ptr<TMyTreeNode> node) {
  const int index = ChildCount();
  if (view_) view_->NodeAdded(this, index);
  node->parent_ = this;
  node->index_ = index;
  // A subtree built beforehand joins the view with its root.
  std::vector<TMyTreeNode*> pending{node.get()};
  while (!pending.empty()) {
    TMyTreeNode* at = pending.back();
    pending.pop_back();
    at->view_ = view_;
    for (auto& child : at->children_) pending.push_back(child.get());
  }
  children_.push_back(std::move(node));
  if (view_) view_->NodeAdded(nullptr, -1);
  return index;
}

TMyTreeNode* TMyTreeNode::AddChild(const WideString& text) {
  const int index = AddChild(std::make_unique<TMyTreeNode>(text));
  return Child(index);
}

int TMyTreeNode::Level() const {
  int level = 0;
  for (const TMyTreeNode* node = parent_; node; node = node->parent_) ++level;
  return level;
}

TMyTreeNode* TMyTreeNode::PrevSibling() const {
  return parent_ && index_ > 0 ? parent_->Child(index_ - 1) : nullptr;
}

TMyTreeNode* TMyTreeNode::NextSibling() const {
  return parent_ && index_ + 1 < parent_->ChildCount() ? parent_->Child(index_ + 1) : nullptr;
}

// ---- the model over the nodes ----------------------------------------------------------------

class TMyTreeModel : public QAbstractItemModel {
 public:
  explicit TMyTreeModel(TMyTreeView& view) : view_(view) {}

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    TMyTreeNode* node = parent.isValid() ? view_.NodeOf(parent) : &view_.Root();
    if (column != 0 || row < 0 || row >= node->ChildCount()) return QModelIndex();
    return createIndex(row, 0, node->Child(row));
  }
  QModelIndex parent(const QModelIndex& child) const override {
    TMyTreeNode* node = view_.NodeOf(child);
    if (!node || !node->Parent() || node->Parent() == &view_.Root()) return QModelIndex();
    return createIndex(node->Parent()->Index(), 0, node->Parent());
  }
  int rowCount(const QModelIndex& parent) const override {
    if (parent.column() > 0) return 0;
    const TMyTreeNode* node = parent.isValid() ? view_.NodeOf(parent) : &view_.Root();
    return node->ChildCount();
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    const TMyTreeNode* node = view_.NodeOf(index);
    if (!node) return QVariant();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::AccessibleTextRole: return ToQString(node->Text());
      case Qt::ForegroundRole: return node->FontColor();
      default: return QVariant();
    }
  }
  QModelIndex Make(const TMyTreeNode* node) const { return createIndex(node->Index(), 0, const_cast<TMyTreeNode*>(node)); }
  void BeginInsert(const QModelIndex& parent, int row) { beginInsertRows(parent, row, row); }
  void EndInsert() { endInsertRows(); }
  void Changed(const QModelIndex& index) { emit dataChanged(index, index); }

 private:
  TMyTreeView& view_;
};

// A node's picture and text, the selection and focus drawn around the text.
class TMyTreeDelegate : public QStyledItemDelegate {
 public:
  explicit TMyTreeDelegate(TMyTreeView& view) : QStyledItemDelegate(&view), view_(view) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(10, view_.RowHeight()); }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TMyTreeNode* node = view_.NodeOf(index);
    if (!node) return;
    painter->save();
    painter->setFont(view_.font());
    const QRect row = option.rect;
    const QFontMetrics metrics(painter->font());
    const QString text = ToQString(node->Text());
    const int textWidth = metrics.horizontalAdvance(text);
    // Right to left, the picture and the text start at the row's right.
    const bool mirrored = view_.layoutDirection() == Qt::RightToLeft;
    const int imageWidth = view_.ShowImages() && node->Image() ? node->Image()->width() + 5 : 0;
    int x = mirrored ? row.right() - 2 - imageWidth - textWidth : row.left() + 3 + imageWidth;
    if (imageWidth > 0) {
      const QPixmap& image = *node->Image();
      const int imageX = mirrored ? row.right() - 2 - image.width() : row.left() + 3;
      painter->drawPixmap(imageX, row.top() + (row.height() - image.height()) / 2, image);
    }
    const int textHeight = metrics.height();
    const int top = row.top() + (row.height() - textHeight - 4) / 2;
    painter->setPen(node->FontColor());
    const bool focused = view_.hasFocus();
    if (node == view_.Selected())
      FillSelection(*painter, view_.palette(), x - 2, top, textWidth + 4, textHeight + 4, focused, view_.HideSelection());
    CanvasDrawText(*painter, x, top + 2, textWidth, textHeight, node->Text(), kDtNoPrefix | kDtSingleLine);
    if (node == view_.Selected() && focused) DrawFocusBox(*painter, x - 2, top, textWidth + 4, textHeight + 4);
    painter->restore();
    view_.LabelDrawn(x + textWidth + 10 + view_.horizontalScrollBar()->value());
  }

 private:
  TMyTreeView& view_;
};

// ---- the view ------------------------------------------------------------------------------

TMyTreeView::TMyTreeView(QWidget* parent)
    : QTreeView(parent), root_(std::make_unique<TMyTreeNode>()), model_(std::make_unique<TMyTreeModel>(*this)) {
  root_->view_ = this;
  setModel(model_.get());
  setItemDelegate(new TMyTreeDelegate(*this));
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setIndentation(19);
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::Fixed);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
  resize(121, 97);
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (TMyTreeNode* node = NodeOf(index); node && !syncing_) node->expanded_ = true;
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (TMyTreeNode* node = NodeOf(index); node && !syncing_) node->expanded_ = false;
  });
  SetAccessibleName(this, ToQString(STreeName));
}

TMyTreeView::~TMyTreeView() {
  setModel(nullptr);
}

int TMyTreeView::RowHeight() const {
  const int height = QFontMetrics(font()).height() + 4;
  return height % 2 ? height + 1 : height;
}

QModelIndex TMyTreeView::IndexOf(const TMyTreeNode* node) const {
  if (!node || node == root_.get()) return QModelIndex();
  return model_->Make(node);
}

TMyTreeNode* TMyTreeView::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TMyTreeNode*>(index.internalPointer()) : nullptr;
}

void TMyTreeView::NodeChanged(TMyTreeNode* node) {
  if (node != root_.get()) model_->Changed(IndexOf(node));
}

void TMyTreeView::NodeAdded(TMyTreeNode* parent, int index) {
  if (parent)
    model_->BeginInsert(IndexOf(parent), index);
  else
    model_->EndInsert();
}

void TMyTreeView::NodeExpanded(TMyTreeNode* node) {
  if (node == root_.get()) return;
  syncing_ = true;
  setExpanded(IndexOf(node), node->expanded_);
  syncing_ = false;
  viewport()->update();
}

void TMyTreeView::SetHideSelection(bool value) {
  hideSelection_ = value;
  viewport()->update();
}

void TMyTreeView::SetShowImages(bool value) {
  showImages_ = value;
  viewport()->update();
}

void TMyTreeView::SetSelected(TMyTreeNode* node) {
  if (node == selected_) return;
  selected_ = nullptr;
  syncing_ = true;
  if (node) {
    node->ExpandParents();
    selected_ = node;
    const QModelIndex index = IndexOf(node);
    setCurrentIndex(index);
    scrollTo(index);
  } else {
    setCurrentIndex(QModelIndex());
  }
  syncing_ = false;
  viewport()->update();
}

// Qt makes the first row current when a view without one gets the focus;
// here the focus leaves the selection as it is.
void TMyTreeView::focusInEvent(QFocusEvent* event) {
  syncing_ = true;
  QTreeView::focusInEvent(event);
  if (!selected_) setCurrentIndex(QModelIndex());
  syncing_ = false;
  viewport()->update();
}

void TMyTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  if (!syncing_) selected_ = NodeOf(current);
}

int TMyTreeView::SelectedRow() const {
  if (!selected_) return -1;
  int row = 0;
  for (TMyTreeNode* node = root_->FirstChild(); node; ++row) {
    if (node == selected_) return row;
    TMyTreeNode* next = NextVisible(node);
    if (next == node) break;
    node = next;
  }
  return -1;
}

int TMyTreeView::GetVertCount() const {
  int rows = 0;
  for (TMyTreeNode* node = root_->FirstChild(); node; ++rows) {
    TMyTreeNode* next = NextVisible(node);
    if (next == node) return rows + 1;
    node = next;
  }
  return rows;
}

void TMyTreeView::ExpandAll() {
  for (auto& child : root_->children_) child->Expand(true);
}

TMyTreeNode* TMyTreeView::PrevVisible(TMyTreeNode* node) const {
  if (node->Level() > 1 && !node->PrevSibling()) return node->Parent();
  TMyTreeNode* previous = node->PrevSibling();
  if (!previous) return node;
  while (previous->Expanded() && previous->ChildCount() > 0) previous = previous->LastChild();
  return previous;
}

TMyTreeNode* TMyTreeView::NextVisible(TMyTreeNode* node) const {
  if (node->Expanded() && node->ChildCount() > 0) return node->FirstChild();
  for (TMyTreeNode* at = node; at && at != root_.get(); at = at->Parent())
    if (TMyTreeNode* next = at->NextSibling()) return next;
  return node;
}

TMyTreeNode* TMyTreeView::NodeAt(int x, int y, bool click) {
  const QModelIndex index = indexAt(QPoint(x, y));
  TMyTreeNode* node = NodeOf(index);
  if (!node) return nullptr;
  const QRect label = visualRect(index);
  // Measured from the side the rows start at.
  if (layoutDirection() == Qt::RightToLeft) x = label.left() + label.right() - x;
  const int labelStart = label.left();
  const int boxStart = labelStart - indentation();
  int labelEnd = labelStart + QFontMetrics(font()).horizontalAdvance(ToQString(node->Text())) + 10;
  if (showImages_ && node->Image()) labelEnd += node->Image()->width() + 5;
  if (click && boxStart < x && x < labelStart) {
    node->SetExpanded(!node->Expanded());
    return nullptr;
  }
  const bool onLabel = labelStart < x && x < labelEnd + 18;
  if (click && autoExpand_ && !node->Expanded() && node->ChildCount() > 0 && onLabel) {
    node->SetExpanded(true);
    return node;
  }
  return onLabel ? node : nullptr;
}

void TMyTreeView::LabelDrawn(int right) {
  if (right <= contentWidth_) return;
  contentWidth_ = right;
  // The column grows after the paint that found the wider label.
  QMetaObject::invokeMethod(
      this, [this] { header()->resizeSection(0, std::max(contentWidth_, viewport()->width())); }, Qt::QueuedConnection);
}

void TMyTreeView::keyPressEvent(QKeyEvent* event) {
  if (!selected_) {
    event->ignore();
    return;
  }
  const int page = std::max(viewport()->height() / RowHeight(), 1);
  TMyTreeNode* node = selected_;
  switch (event->key()) {
    case Qt::Key_PageUp:
      for (int i = 0; i < page - 1; ++i) node = PrevVisible(node);
      break;
    case Qt::Key_PageDown:
      for (int i = 0; i < page - 1; ++i) node = NextVisible(node);
      break;
    case Qt::Key_End:
      node = root_->LastChild();
      while (node && node->ChildCount() > 0 && node->Expanded()) node = node->LastChild();
      break;
    case Qt::Key_Home: node = root_->FirstChild(); break;
    case Qt::Key_Left:
      if (node->Expanded() && node->ChildCount() > 0)
        node->SetExpanded(false);
      else if (node->Level() >= 2)
        node = node->Parent();
      break;
    case Qt::Key_Up: node = PrevVisible(node); break;
    case Qt::Key_Right:
      if (node->ChildCount() > 0) {
        if (node->Expanded())
          node = node->FirstChild();
        else
          node->SetExpanded(true);
      }
      break;
    case Qt::Key_Down: node = NextVisible(node); break;
    default: event->ignore(); return;
  }
  SetSelected(node);
  event->accept();
}

void TMyTreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton || (event->button() == Qt::RightButton && rightClickSelect_)) {
    const QPoint at = event->position().toPoint();
    if (TMyTreeNode* node = NodeAt(at.x(), at.y(), true)) SetSelected(node);
  }
  event->accept();
}

void TMyTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (TMyTreeNode* node = NodeAt(at.x(), at.y(), false)) {
    SetSelected(node);
    node->SetExpanded(!node->Expanded());
  }
  event->accept();
}

namespace {
// Grey dots on every second pixel, as the connector lines are drawn.
void DottedVertical(QPainter& canvas, int x, int y, int length) {
  for (int i = 0; i < length; i += 2) canvas.drawPoint(x, y + i);
}
void DottedHorizontal(QPainter& canvas, int x, int y, int length) {
  for (int i = 0; i < length; i += 2) canvas.drawPoint(x + i, y);
}
}  // namespace

void TMyTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  const TMyTreeNode* node = NodeOf(index);
  if (!node) return;
  const int level = node->Level();
  const int ident = indentation();
  const int y = rect.top();
  const int h = rect.height();
  // The column of level n starts here; the node's own is the rightmost.
  auto columnLeft = [&](int n) { return rect.right() + 1 - (level - n + 1) * ident; };
  const int guide = columnLeft(level) + 9;
  int my = y + h / 2 + 1;
  if (my % 2) --my;
  const int bx = columnLeft(level) + 5;
  int by = y + ((h - 9) / 2 + 1);
  if (by % 2) ++by;
  const bool firstOfTop = level == 1 && node->Index() == 0;
  painter->save();
  // Right to left the branches are the mirror image.
  if (layoutDirection() == Qt::RightToLeft) {
    painter->translate(rect.left() + rect.right(), 0);
    painter->scale(-1, 1);
  }
  painter->setPen(QColor(0x80, 0x80, 0x80));
  int n = level - 1;
  for (const TMyTreeNode* ancestor = node->Parent(); ancestor && n >= 1; ancestor = ancestor->Parent(), --n)
    if (ancestor->NextSibling()) DottedVertical(*painter, columnLeft(n) + 9, y, h);
  if (node->ChildCount() == 0) {
    if (!firstOfTop) DottedVertical(*painter, guide, y, h / 2 + 2);
    DottedHorizontal(*painter, guide + 2, my, 7);
    if (node->NextSibling()) DottedVertical(*painter, guide, my, h / 2);
  } else {
    if (!firstOfTop) DottedVertical(*painter, guide, y, by - y - 1);
    painter->setBrush(palette().color(QPalette::Base));
    painter->drawRect(bx, by, 8, 8);
    painter->setPen(isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Dark));
    painter->drawLine(bx + 2, by + 4, bx + 6, by + 4);
    if (!node->Expanded()) painter->drawLine(bx + 4, by + 2, bx + 4, by + 6);
    painter->setPen(QColor(0x80, 0x80, 0x80));
    if (node->NextSibling()) DottedVertical(*painter, guide, by + 10, y + h - (by + 10));
    DottedHorizontal(*painter, bx + 10, my, 3);
  }
  painter->restore();
}

}  // namespace gs
