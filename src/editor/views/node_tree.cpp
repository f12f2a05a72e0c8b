/*
 * Turns the nodes under a document into one flat order of rows, on which hit testing, scrolling
 * and keyboard moves rest; painting is left to the document's own PaintTree, from the same scroll
 * offsets. The row list is rebuilt on each request, so no list goes stale when a node opens or
 * closes. The content width and the selected row are stored, however, and need a refresh after
 * such a change: Changed handles the width, scroll bars and repaint, while the row is set by its
 * caller. Mouse, keys and stored paths all select through SelectNode, which tells the old node,
 * the new node and the document in turn.
 */
#include "editor/views/node_tree.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "editor/views/popup_adapter.h"
#include "platform/qt_canvas.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "uikit/popup_menu.h"

namespace gs {

namespace {

// The node's expander box and caption edge, in content coordinates (the
// node paints its box there, one row height per level).
struct TNodeGeometry {
  int BoxLeft = 0;
  int BoxRight = 0;
  int CaptionRight = 0;
};

// With 20-pixel rows a node at level 2 has its box between 38 and 47. The right edge comes from
// GetTreeWidth, the same measure UpdateWidth uses, so hit testing and the scroll range agree.
TNodeGeometry GeometryOf(const TNode& node, TCanvas& canvas, int rowHeight) {
  TNodeGeometry g;
  const int level = node.GetLevel();
  g.BoxLeft = level * rowHeight - 2;
  g.BoxRight = g.BoxLeft + 9;
  g.CaptionRight = node.GetTreeWidth(canvas, rowHeight);
  return g;
}

// Pixels lie row by row, so in a bitmap 10 wide the point (3, 2) is element 23. Format_RGB32 holds
// one 32-bit QRgb per pixel, which is what the cast of the scan line relies on.
QImage ToImage(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  const std::vector<TColor>& pixels = bitmap.Pixels();
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width()) +
                              static_cast<std::size_t>(x)];
      line[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  return image;
}

}  // namespace

TNodeTree::TNodeTree(QWidget* parent) : TMyScrollControl(parent) {
  setObjectName(QStringLiteral("NodeTree"));
  SetScrollBars(ssBoth);
  SetEraseBackground(false);
  resize(121, 97);
  viewport()->setAutoFillBackground(false);
}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// deleting them needs the complete types.
TNodeTree::~TNodeTree() = default;

// The 1 by 1 canvas exists only to measure text and is created on first use. The font is assigned
// on every call, so a changed tree font takes effect without rebuilding the canvas.
TCanvas& TNodeTree::Measure() {
  if (!measure_) measure_ = std::make_unique<TQtImageCanvas>(1, 1);
  measure_->Font = treeFont_;
  return *measure_;
}

void TNodeTree::SetTreeFont(const TCanvasFont& font) {
  treeFont_ = font;
  UpdateWidth();
  UpdateScrollBars();
  RepaintControl();
}

// The old selection is dropped without calling Deselected, so no node of the previous document is
// touched here.
void TNodeTree::SetDocument(TDocument* document) {
  if (document == document_) return;
  document_ = document;
  selected_ = nullptr;
  selectedRow_ = 0;
  ResetScrollPos();
  UpdateWidth();
  UpdateScrollBars();
  RepaintControl();
}

void TNodeTree::SetShowImages(bool show) {
  if (show == showImages_) return;
  showImages_ = show;
  RepaintControl();
}

// A line height of 15 gives 19 and then 20; a height of 11 gives 16, which images raise to 18.
int TNodeTree::GetRowHeight() {
  int height = Measure().GetTextMetrics().Height + 4;
  if (height % 2 != 0) ++height;
  if (showImages_) height = std::max(height, kImageHeight);
  return height;
}

int TNodeTree::GetVertCount() const { return static_cast<int>(VisibleNodes().size()); }

// Measuring may create the canvas and sets its font, hence the const_cast. The result is at least
// 1, even when the client area is lower than one row.
int TNodeTree::GetVertPageSize() const {
  const int rowHeight = const_cast<TNodeTree*>(this)->GetRowHeight();
  return std::max(1, ClientHeight() / std::max(1, rowHeight));
}

std::vector<TNode*> TNodeTree::VisibleNodes() const {
  std::vector<TNode*> nodes;
  if (!document_) return nodes;
  // Depth first, entering only expanded nodes.
  std::vector<TNode*> stack{document_};
  while (!stack.empty()) {
    TNode* node = stack.back();
    stack.pop_back();
    nodes.push_back(node);
    if (!node->IsExpanded()) continue;
    // Children are pushed last to first, so that the first child is popped next and the list runs
    // from top to bottom.
    for (int i = node->GetNodeCount() - 1; i >= 0; --i) stack.push_back(node->GetChild(i));
  }
  return nodes;
}

int TNodeTree::IndexOfVisible(const TNode* node) const {
  const std::vector<TNode*> nodes = VisibleNodes();
  auto it = std::find(nodes.begin(), nodes.end(), node);
  return it == nodes.end() ? -1 : static_cast<int>(it - nodes.begin());
}

void TNodeTree::UpdateWidth() {
  contentWidth_ = 0;
  if (!document_) return;
  TCanvas& canvas = Measure();
  const int rowHeight = GetRowHeight();
  for (TNode* node : VisibleNodes()) contentWidth_ = std::max(contentWidth_, node->GetTreeWidth(canvas, rowHeight));
}

// To be called after nodes expand or collapse. It leaves selectedRow_ alone, so a caller whose
// change can move the selected row must recompute that first.
void TNodeTree::Changed() {
  UpdateWidth();
  UpdateScrollBars();
  RepaintControl();
}

// Passing null clears the selection. Choosing the node already selected returns at once, without
// notifications or scrolling.
void TNodeTree::SelectNode(TNode* node) {
  if (node == selected_) return;
  if (selected_) selected_->Deselected();
  selected_ = nullptr;
  selectedRow_ = 0;
  if (node) {
    // The parents must be open before the row is looked up, since IndexOfVisible finds only nodes
    // whose parents are expanded.
    node->ExpandParents();
    selected_ = node;
    selectedRow_ = std::max(0, IndexOfVisible(node));
    node->Selected();
  }
  UpdateWidth();
  UpdateScrollBars();
  MakeCurrentRowVisible();
  RepaintControl();
  if (document_) document_->ShowSelectedNode();
}

TNode* TNodeTree::NodeAt(int x, int y, bool handleExpander) {
  if (!document_) return nullptr;
  const int rowHeight = GetRowHeight();
  // With 20-pixel rows and three rows scrolled away, y 45 is row 2 + 3 = 5.
  const int row = y / rowHeight + VertPos();
  const std::vector<TNode*> nodes = VisibleNodes();
  // Integer division rounds toward zero, so y -5 would count as the first shown row without the
  // test for negative y.
  if (y < 0 || row < 0 || row >= static_cast<int>(nodes.size())) return nullptr;
  TNode* node = nodes[static_cast<std::size_t>(row)];
  // Undoes the shift paintEvent applies, so an unscrolled x of 0 is content x 18.
  const int cx = x + HorzPos() + kImageWidth;
  const TNodeGeometry g = GeometryOf(*node, Measure(), rowHeight);
  if (handleExpander && cx > g.BoxLeft && cx < g.BoxRight && node->GetNodeCount() > 0) {
    node->SetExpanded(!node->IsExpanded());
    // Rows above the selected node may have come or gone. If the toggle hid the selected node
    // itself, it stays selected and the row falls back to 0.
    if (selected_) selectedRow_ = std::max(0, IndexOfVisible(selected_));
    Changed();
    // Null keeps mousePressEvent from selecting the node whose box was clicked.
    return nullptr;
  }
  if (handleExpander && (treeOptions_ & kExpandOnClick) && !node->IsExpanded() && node->GetNodeCount() > 0 &&
      cx > g.BoxRight && cx < g.CaptionRight + kImageWidth) {
    node->SetExpanded(true);
    Changed();
    return node;
  }
  if (cx <= g.BoxRight) return nullptr;
  if (cx < g.CaptionRight + kImageWidth) return node;
  return nullptr;
}

void TNodeTree::WritePath(std::vector<WideString>& path) const {
  path.clear();
  std::vector<WideString> reversed;
  for (const TNode* node = selected_; node; node = node->GetParent()) reversed.push_back(node->GetName());
  path.assign(reversed.rbegin(), reversed.rend());
}

// The first name is skipped without being compared. A path of document, A, B selects A when A has
// no child B.
void TNodeTree::GoToPath(const std::vector<WideString>& path) {
  if (path.empty() || !document_) return;
  TNode* node = document_;
  for (std::size_t i = 1; i < path.size(); ++i) {
    TNode* child = node->FindNode(path[i]);
    // A match that is not a direct child of the current node ends the walk as well, so each name
    // stands for exactly one level.
    if (!child || child->GetParent() != node) break;
    node = child;
  }
  node->ExpandParents();
  SelectNode(node);
}

// The adapter lives only during this call, while popup_ keeps the menu until the next one replaces
// it. Entries come from the node under the point, then the document, then AddMenuItems.
void TNodeTree::ShowPopup(int x, int y) {
  popup_ = std::make_unique<TGsPopupMenu>(this);
  TPopupMenuAdapter adapter(*popup_);
  if (TNode* node = NodeAtPoint(x, y)) node->BuildPopupMenu(adapter);
  if (document_) document_->BuildPopupMenu(adapter);
  AddMenuItems(adapter);
  popup_->PopupAt(viewport(), x, y);
}

// ---- painting ------------------------------------------------------------------------

void TNodeTree::paintEvent(QPaintEvent*) {
  const int width = std::max(1, viewport()->width());
  const int height = std::max(1, viewport()->height());
  QPainter painter(viewport());
  if (!document_) {
    painter.fillRect(0, 0, width, height, Qt::white);
    return;
  }
  // Everything is drawn off screen and copied in one step over the whole viewport, which is why
  // the constructor turns background erasing off.
  TQtImageCanvas canvas(width, height, clWhite);
  canvas.Font = treeFont_;
  TTreePaintContext context;
  context.Canvas = &canvas;
  context.ClientWidth = width;
  context.ShowImages = showImages_;
  context.Enabled = isEnabled();
  context.Focused = hasFocus();
  context.Selected = selected_;
  const int rowHeight = GetRowHeight();
  // Painting starts at the document's row even when that is scrolled away: with three 20-pixel
  // rows hidden y is -60, which puts the fourth row at the top.
  int y = -(VertPos() * rowHeight);
  document_->PaintTree(context, -HorzPos() - kImageWidth, y, rowHeight);
  painter.drawImage(0, 0, ToImage(canvas.ToBitmap()));
}

void TNodeTree::resizeEvent(QResizeEvent* event) {
  TMyScrollControl::resizeEvent(event);
  UpdateWidth();
}

void TNodeTree::showEvent(QShowEvent* event) {
  TMyScrollControl::showEvent(event);
  UpdateWidth();
  UpdateScrollBars();
}

// ---- mouse ---------------------------------------------------------------------------

void TNodeTree::mousePressEvent(QMouseEvent* event) {
  TMyScrollControl::mousePressEvent(event);
  event->accept();
  if (!document_) return;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  const QPoint p = event->position().toPoint();
  // Left and right presses act alike here, so a right click has already selected its node when the
  // release opens the menu.
  if (TNode* node = NodeAt(p.x(), p.y(), true)) SelectNode(node);
}

void TNodeTree::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!document_ || event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  // The lookup without expander handling gives null on the box, so only a double click on the
  // caption toggles the node.
  if (TNode* node = NodeAtPoint(p.x(), p.y())) {
    SelectNode(node);
    if (node->GetNodeCount() > 0) {
      node->SetExpanded(!node->IsExpanded());
      selectedRow_ = std::max(0, IndexOfVisible(selected_));
      Changed();
    }
  }
}

void TNodeTree::mouseReleaseEvent(QMouseEvent* event) {
  TMyScrollControl::mouseReleaseEvent(event);
  event->accept();
  if (document_ && event->button() == Qt::RightButton) {
    const QPoint p = event->position().toPoint();
    ShowPopup(p.x(), p.y());
  }
}

// ---- keyboard ------------------------------------------------------------------------

TNode* TNodeTree::LastVisible() const {
  const std::vector<TNode*> nodes = VisibleNodes();
  return nodes.empty() ? nullptr : nodes.back();
}

// The first row, or a node not in the list, gives the node itself. Repeated steps therefore stop
// at the top, and NextVisible does the same at the bottom.
TNode* TNodeTree::PreviousVisible(TNode* node) const {
  const std::vector<TNode*> nodes = VisibleNodes();
  const int index = IndexOfVisible(node);
  return index > 0 ? nodes[static_cast<std::size_t>(index - 1)] : node;
}

TNode* TNodeTree::NextVisible(TNode* node) const {
  const std::vector<TNode*> nodes = VisibleNodes();
  const int index = IndexOfVisible(node);
  return index >= 0 && index + 1 < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(index + 1)]
                                                                   : node;
}

void TNodeTree::keyPressEvent(QKeyEvent* event) {
  if (!document_ || !selected_) {
    TMyScrollControl::keyPressEvent(event);
    return;
  }
  TNode* node = selected_;
  switch (event->key()) {
    case Qt::Key_PageUp:
      // Moves one row less than a page, so ten visible rows give a step of nine and one row of
      // overlap.
      for (int i = 0; i < GetVertPageSize() - 1; ++i) node = PreviousVisible(node);
      break;
    case Qt::Key_PageDown:
      for (int i = 0; i < GetVertPageSize() - 1; ++i) node = NextVisible(node);
      break;
    case Qt::Key_End:
      node = LastVisible();
      break;
    case Qt::Key_Home:
      node = document_;
      break;
    case Qt::Key_Left:
      // The document is never collapsed from here. An expanded node closes and keeps the
      // selection; otherwise the selection moves to the parent.
      if (node != document_ && node->IsExpanded() && node->GetNodeCount() > 0) {
        node->SetExpanded(false);
        selectedRow_ = std::max(0, IndexOfVisible(node));
        Changed();
        return;
      }
      if (node->GetParent()) node = node->GetParent();
      break;
    case Qt::Key_Right:
      if (node->GetNodeCount() == 0) return;
      if (node->IsExpanded()) {
        node = node->FirstChild();
      } else {
        // The first press only opens the node and a second one enters it. New rows appear below
        // the selected one, so selectedRow_ still holds.
        node->SetExpanded(true);
        Changed();
        return;
      }
      break;
    case Qt::Key_Up:
      node = PreviousVisible(node);
      break;
    case Qt::Key_Down:
      node = NextVisible(node);
      break;
    default:
      TMyScrollControl::keyPressEvent(event);
      return;
  }
  if (node) SelectNode(node);
}

}  // namespace gs
