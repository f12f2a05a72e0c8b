/*
 * Lays out the main view of a document: a node tree beside an editor and grid, with a tabbed
 * information page below. TDocumentView owns the arrangement and passes the document, the
 * environment and the desktop down to the tree, the node view and the page. Selecting a node
 * rebuilds its editor, and whether an editor results decides if the grid is shown alone or below
 * it. Pane sizes are kept as percentages by TFrameSplitter, so they survive resizing and can be
 * stored. Parts report back through callbacks, and the setters end the resulting loops by ignoring
 * an unchanged value.
 */
#include "editor/views/document_view.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

#include "editor/forms/node_editor_host.h"
#include "editor/grid/grid_dialogs.h"
#include "editor/grid/grid_view_binding.h"
#include "editor/views/desktop.h"
#include "editor/views/environment.h"
#include "editor/views/info_views.h"
#include "editor/views/task_view.h"
#include "editor/views/views_strings.h"
#include "platform/format.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "uikit/qt_text.h"

namespace gs {

// Rounds to the nearest integer, and in the default rounding mode a half goes to the even
// neighbour: 25 percent of 202 is 50.5 and gives 50.
int PercentOf(int size, int percent) {
  return static_cast<int>(std::nearbyint(static_cast<double>(size) * percent / 100.0));
}

// The inverse of PercentOf up to rounding: 50 of 202 is 24.75 and gives 25 again. A splitter
// without room yet has a total of 0, which must not be divided by.
int PercentFrom(int paneSize, int total) {
  if (total <= 0) return 0;
  return static_cast<int>(std::nearbyint(static_cast<double>(paneSize) * 100.0 / total));
}

// Keeps at least a tenth of the room for either pane: 95 becomes 90 and 3 becomes 10.
int ClampPercent(int percent) { return std::clamp(percent, 10, 90); }

// ---------------------------------------------------------------------------
// The grid's placeholder: shows how many rows the node holds until the
// translation grid takes its place.

namespace {

class TPlaceholderGridView : public QLabel, public IGridView {
 public:
  explicit TPlaceholderGridView(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("NodeGrid"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    ShowCount();
  }
  QWidget* Widget() override { return this; }
  void SetDocument(TDocument* document) override {
    document_ = document;
    if (!document) SetNode(nullptr);
  }
  void SetNode(TNode* node) override {
    node_ = node;
    ShowCount();
    if (OnCurrentCellChanged) OnCurrentCellChanged();
  }
  TNode* GetNode() const override { return node_; }
  void StoreEnvironment(TEnvironment&) const override {}
  void ApplyEnvironment(const TEnvironment&) override {}
  void StoreDesktop(TDesktop& desktop) const override {
    if (document_) desktop.SetFilter(document_->GetFilter());
    desktop.Col = 0;
    desktop.Row.clear();
  }
  void ApplyDesktop(const TDesktop& desktop) override {
    if (document_) document_->SetFilter(desktop.RowFilter());
  }
  int GetColumnCount() const override { return 0; }
  int GetCurrentColumn() const override { return 0; }
  void SetCurrentColumn(int) override {}
  int GetRowCount() const override { return node_ ? node_->TotalRowCount() : 0; }
  int GetCurrentRow() const override { return -1; }
  void SetCurrentRow(int) override {}
  TRow* GetCurrentRowObject() const override { return nullptr; }
  WideString GetCurrentRowContext() const override { return {}; }
  int FindRowByContext(const WideString&) override { return -1; }
  int FindRow(TRow&) override { return -1; }
  bool IsLanguageVisible(int languageIndex) const override { return !hidden_.count(languageIndex); }
  void SetLanguageVisible(int languageIndex, bool visible) override {
    if (visible)
      hidden_.erase(languageIndex);
    else
      hidden_.insert(languageIndex);
  }
  void Refresh() override { ShowCount(); }
  void Reload() override { ShowCount(); }
  void UpdateColumns() override {}
  void SwitchLanguage(int, int) override {}
  void PostEdit() override {}
  bool CanCut() const override { return false; }
  bool CanCopy() const override { return false; }
  bool CanPaste() const override { return false; }
  void Clear() override {}
  void Cut() override {}
  void Copy() override {}
  void Paste() override {}
  void PasteNative() override {}

 private:
  void ShowCount() {
    setText(ToQString(LoadResString(SGridPlaceholder)) + QStringLiteral(": ") + QString::number(GetRowCount()));
  }
  TDocument* document_ = nullptr;
  TNode* node_ = nullptr;
  std::set<int> hidden_;
};

}  // namespace

IGridView* CreateGridView(QWidget* parent) { return CreateTranslationGridView(parent); }

// ---------------------------------------------------------------------------
// TFrameSplitter

TFrameSplitter::TFrameSplitter(Qt::Orientation orientation, int sizedPane, int defaultPercent, QWidget* parent)
    : QSplitter(orientation, parent), sizedPane_(sizedPane), percent_(defaultPercent) {
  // The handle width is part of the size arithmetic in Total, which asks handleWidth() and so
  // follows a change made here.
  setHandleWidth(3);
  setChildrenCollapsible(false);
  // The neighbouring pane follows while the mouse drags.
  setOpaqueResize(true);
  connect(this, &QSplitter::splitterMoved, this, [this](int, int) { Moved(); });
}

// The room the panes can share. With both shown, a splitter 403 pixels wide with a handle of 3 has
// 400. isVisibleTo ignores whether the splitter itself is on screen, so the result also holds
// before the window is first shown.
int TFrameSplitter::Total() const {
  const int size = orientation() == Qt::Horizontal ? width() : height();
  // Only when both panes are shown do they share the room.
  return count() == 2 && widget(0)->isVisibleTo(this) && widget(1)->isVisibleTo(this) ? size - handleWidth() : size;
}

int TFrameSplitter::PaneSize() const {
  const QList<int> s = sizes();
  // The pane may not have been added yet while the view is being built, in which case it has no
  // size.
  return sizedPane_ < s.size() ? s[sizedPane_] : 0;
}

// An unchanged percentage returns without a new layout. This ends the loop between the tree and
// the splitter, which report their percentages to each other.
void TFrameSplitter::SetPercent(int percent) {
  const int clamped = ClampPercent(percent);
  if (clamped == percent_) return;
  percent_ = clamped;
  ApplyPercent();
}

// Turns the percentage into pixels for the sized pane and leaves the rest to the other, so the two
// sizes add up to the total. With 400 pixels and 25 percent, pane 0 gives {100, 300} and pane 1
// gives {300, 100}. Without two panes or any room nothing happens. The percentage is kept, and a
// later resize applies it.
void TFrameSplitter::ApplyPercent() {
  if (count() != 2 || applying_) return;
  const int total = Total();
  if (total <= 0) return;
  const int pane = PercentOf(total, percent_);
  // While setSizes runs, a nested call of this method or of Moved returns at once, so a layout in
  // progress is not taken for a drag.
  applying_ = true;
  setSizes(sizedPane_ == 0 ? QList<int>{pane, total - pane} : QList<int>{total - pane, pane});
  applying_ = false;
}

void TFrameSplitter::Moved() {
  if (applying_) return;
  const int before = percent_;
  // -1 lies outside the clamped range, so SetPercent cannot take its early return and lays the
  // panes out anew. That snaps them to a whole percentage: a pane dragged to 103 of 400 pixels is
  // 25.75 percent, becomes 26 and ends at 104 pixels. A drag beyond 90 percent is brought back the
  // same way.
  percent_ = -1;
  SetPercent(PercentFrom(PaneSize(), Total()));
  if (percent_ == before) ApplyPercent();
}

// The base class first spreads the new size by its own rules. Applying the percentage afterwards
// restores the proportion, which would otherwise drift over many resizes.
void TFrameSplitter::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  ApplyPercent();
}

// ---------------------------------------------------------------------------
// TDocumentTree

TDocumentTree::TDocumentTree(QWidget* parent) : TNodeTree(parent) {
  setObjectName(QStringLiteral("DocumentTree"));
  SetShowImages(true);
}

// The tree does not resize itself: it keeps the number and tells its owner, which moves the
// splitter. When the change came from a drag, the splitter already has this percentage and its
// setter returns, so the round trip ends there.
void TDocumentTree::SetWidthPercent(int percent) {
  const int clamped = ClampPercent(percent);
  if (clamped == widthPercent_) return;
  widthPercent_ = clamped;
  if (OnWidthPercent) OnWidthPercent(widthPercent_);
}

void TDocumentTree::StoreEnvironment(TEnvironment& environment) const {
  environment.Tree.Width = widthPercent_;
  environment.Tree.StoreFont(GetTreeFont());
  environment.Tree.Options = GetTreeOptions();
}

void TDocumentTree::ApplyEnvironment(const TEnvironment& environment) {
  SetWidthPercent(environment.Tree.Width);
  // Starts from the font in use because just the name and size are taken from the environment. Its
  // other properties stay as they are.
  TCanvasFont font = GetTreeFont();
  font.Name = environment.Tree.Font.Name;
  font.Size = environment.Tree.Font.Size;
  SetTreeFont(font);
  SetTreeOptions(environment.Tree.Options);
}

void TDocumentTree::StoreDesktop(TDesktop& desktop) const { WritePath(desktop.Path); }

void TDocumentTree::ApplyDesktop(const TDesktop& desktop) {
  // An empty path means no selection was stored, and the current one is left alone.
  if (!desktop.Path.empty()) GoToPath(desktop.Path);
}

void TDocumentTree::ShowOptionsDialog() {
  if (OnShowOptions) OnShowOptions();
}

void TDocumentTree::AddMenuItems(IGsPopupMenu& menu) {
  menu.AddSeparator();
  IGsPopupMenu::TEntry entry;
  entry.Caption = LoadResString(SMenuOptions);
  entry.HelpTopic = "DocumentTreeOptions";
  entry.Action = [this] { ShowOptionsDialog(); };
  // Decided when the menu is built: without a handler the item is shown disabled.
  entry.Enabled = static_cast<bool>(OnShowOptions);
  menu.AddItem(entry);
}

// ---------------------------------------------------------------------------
// TNodeEdit and TNodeView

TNodeEdit::TNodeEdit(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NodeEdit"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  new QVBoxLayout(this);
  layout()->setContentsMargins(0, 0, 0, 0);
}

// Replaces the editor even when the same node is given again. The old one is deleted first, so the
// layout holds at most one. If the new host turns the node down, editor_ stays null, which
// TNodeView::SetNode reads as a sign to show the grid alone.
void TNodeEdit::SetNode(TNode* node) {
  node_ = node;
  delete editor_;
  editor_ = nullptr;
  if (!node) return;
  // Dialog, form and menu nodes give their own editor; the others show the
  // grid alone.
  auto* host = new TNodeEditorWidget(this);
  if (!host->SetNode(node)) {
    delete host;
    return;
  }
  editor_ = host;
  layout()->addWidget(host);
}

void TNodeEdit::RefreshEditor() {
  if (editor_) editor_->update();
}

TNodeView::TNodeView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NodeView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  splitter_ = new TFrameSplitter(Qt::Vertical, 0, 75, this);
  layout->addWidget(splitter_);
  edit_ = new TNodeEdit(splitter_);
  grid_ = CreateGridView(splitter_);
  // The editor has to be pane 0, since the splitter was created to give 75 percent to that index.
  // Both panes start hidden until SetMode chooses what to show.
  splitter_->addWidget(edit_);
  splitter_->addWidget(grid_->Widget());
  edit_->hide();
  grid_->Widget()->hide();
}

// Mode 0 shows the editor alone, mode 1 the grid alone and other values show both. The pane that
// goes away also gives up its node, so it holds no pointer to a node it does not show.
void TNodeView::SetMode(int mode) {
  mode_ = mode;
  switch (mode) {
    case 0:
      grid_->Widget()->hide();
      edit_->show();
      grid_->SetNode(nullptr);
      break;
    case 1:
      edit_->hide();
      edit_->SetNode(nullptr);
      grid_->Widget()->show();
      break;
    default:
      grid_->Widget()->show();
      edit_->show();
      // The sizes have to be set again once both panes are shown, because Total then subtracts the
      // handle and the room is shared anew.
      splitter_->ApplyPercent();
      break;
  }
}

void TNodeView::SetDocument(TDocument* document) {
  if (document == document_) return;
  document_ = document;
  edit_->SetDocument(document);
  grid_->SetDocument(document);
  // Runs after document_ is cleared, so SetNode drops the node from both panes but leaves the mode
  // as it was.
  if (!document) SetNode(nullptr);
}

void TNodeView::SetNode(TNode* node) {
  node_ = node;
  edit_->SetNode(node);
  grid_->SetNode(node);
  // The editor pane must have received the node before this line, since its editor decides the
  // mode. A node with its own editor gives 2, one without gives 1, and so does a null node while a
  // document is open.
  if (document_) SetMode(node && edit_->GetEditor() ? 2 : 1);
}

// ---------------------------------------------------------------------------
// TDocumentPage

TDocumentPage::TDocumentPage(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("DocumentPage"));
  setTabPosition(QTabWidget::South);
  taskView_ = new TTaskView(this);
  // The captions stay empty here and are filled by Retranslate at the end. The order of the tabs
  // is fixed: Retranslate addresses them by index 0 to 3, and the stored page mode is such an
  // index too.
  addTab(taskView_, QString());
  validateView_ = new TValidateView(this);
  addTab(validateView_, QString());
  statusView_ = new TStatusView(this);
  addTab(statusView_, QString());
  nodeInfoView_ = new TNodeInfoView(this);
  addTab(nodeInfoView_, QString());
  Retranslate();
}

// The log view gets nothing here. The validator belongs to the document, so the validation view is
// given null when the document goes.
void TDocumentPage::SetDocument(TDocument* document) {
  if (document == document_) return;
  document_ = document;
  validateView_->SetValidator(document ? &document->Validator() : nullptr);
  statusView_->SetDocument(document);
  nodeInfoView_->SetDocument(document);
}

void TDocumentPage::SetGrid(IGridView* grid) { statusView_->SetGrid(grid); }

void TDocumentPage::SetEnvironment(TEnvironment* environment) {
  // The pointer is kept and used again when an options command runs. The environment must
  // therefore stay alive until another one, or null, is set.
  environment_ = environment;
  // Each dialog starts from the views' current state; OK applies what it shows.
  using TSettingsOf = TEnvironmentFontControl& (*)(TEnvironment&);
  // Builds the options handler for one view. Without an environment it returns an empty function,
  // which clears the handler. The settings are passed as an accessor, so the block to edit is
  // looked up in the environment when the command runs.
  auto editor = [this](TSettingsOf settings) -> std::function<void()> {
    if (!environment_) return {};
    return [this, settings] {
      // Storing covers the whole page and not just the edited view. The ApplyEnvironment that
      // follows OK therefore gives the other views back the state they had.
      StoreEnvironment(*environment_);
      if (EditViewOptions(settings(*environment_), this)) ApplyEnvironment(*environment_);
    };
  };
  validateView_->OnShowOptions =
      editor([](TEnvironment& e) -> TEnvironmentFontControl& { return e.Page.ValidateView; });
  statusView_->OnShowOptions = editor([](TEnvironment& e) -> TEnvironmentFontControl& { return e.Page.StatusView; });
  nodeInfoView_->OnShowOptions = editor([](TEnvironment& e) -> TEnvironmentFontControl& { return e.Page.NodeView; });
}

void TDocumentPage::Retranslate() {
  setTabText(0, ToQString(SPageLog));
  setTabText(1, ToQString(SPageValidate));
  setTabText(2, ToQString(SPageStatus));
  setTabText(3, ToQString(SPageNode));
}

// The log view goes first, while this is still a page: its destructor asks
// the task for its view, which asks the page.
TDocumentPage::~TDocumentPage() {
  delete taskView_;
  // From here on GetLogView answers null instead of a deleted view.
  taskView_ = nullptr;
}

ITaskView* TDocumentPage::GetLogView() { return taskView_; }

void TDocumentPage::StoreEnvironment(TEnvironment& environment) const {
  // currentIndex is -1 when no tab is current, and the clamp turns that into 0, the log.
  environment.Page.Mode = static_cast<TPageMode>(std::clamp(currentIndex(), 0, 3));
  TCanvasFont font;
  taskView_->StoreFont(font);
  environment.Page.TaskView.StoreFont(font);
  // These three fonts come from the copies kept by ApplyEnvironment and are not read back from the
  // widgets, so converting to a Qt font and back cannot alter them. The log view hands over its
  // own font.
  environment.Page.ValidateView.StoreFont(validateFont_);
  environment.Page.StatusView.StoreFont(statusFont_);
  environment.Page.NodeView.StoreFont(nodeFont_);
}

void TDocumentPage::ApplyEnvironment(const TEnvironment& environment) {
  setCurrentIndex(environment.Page.Mode);
  taskView_->ApplyFont(environment.Page.TaskView.Font);
  validateFont_ = environment.Page.ValidateView.Font;
  statusFont_ = environment.Page.StatusView.Font;
  nodeFont_ = environment.Page.NodeView.Font;
  validateView_->setFont(QtFontOf(validateFont_));
  statusView_->setFont(QtFontOf(statusFont_));
  nodeInfoView_->setFont(QtFontOf(nodeFont_));
  statusView_->SetShowProgressBar(environment.Page.StatusView.Has(0));
  nodeInfoView_->SetOptions(environment.Page.NodeView.Options);
  // Comes after the fonts are set, so that the columns are measured with the new one.
  validateView_->MeasureColumns();
}

// ---------------------------------------------------------------------------
// TDocumentView

TDocumentView::TDocumentView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DocumentView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The sized pane is number 1, the information page, with 20 percent of the height. In the inner
  // splitter it is number 0, the tree, with 25 percent of the width. The addWidget calls below
  // have to keep this order.
  pageSplitter_ = new TFrameSplitter(Qt::Vertical, 1, 20, this);
  layout->addWidget(pageSplitter_);
  frame_ = new QWidget(pageSplitter_);
  frame_->setObjectName(QStringLiteral("DocumentFrame"));
  auto* frameLayout = new QVBoxLayout(frame_);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameSplitter_ = new TFrameSplitter(Qt::Horizontal, 0, 25, frame_);
  frameLayout->addWidget(frameSplitter_);
  tree_ = new TDocumentTree(frameSplitter_);
  nodeView_ = new TNodeView(frameSplitter_);
  frameSplitter_->addWidget(tree_);
  frameSplitter_->addWidget(nodeView_);
  tree_->OnWidthPercent = [this](int percent) { frameSplitter_->SetPercent(percent); };
  page_ = new TDocumentPage(pageSplitter_);
  page_->SetGrid(nodeView_->GetGrid());
  pageSplitter_->addWidget(frame_);
  pageSplitter_->addWidget(page_);
  // The tree's own percentage follows a dragged splitter.
  connect(frameSplitter_, &QSplitter::splitterMoved, this,
          [this](int, int) { tree_->SetWidthPercent(frameSplitter_->Percent()); });
}

TDocumentView::~TDocumentView() {
  // The document holds a pointer to this view and must not keep it. It is still used here, so a
  // document that is destroyed earlier has to be taken away with SetDocument(nullptr) first.
  if (document_) document_->SetView(nullptr);
}

void TDocumentView::SetDocument(TDocument* document) {
  if (document == document_) return;
  // The old document is released only if this is still its view, as another view may have taken it
  // over meanwhile.
  if (document_ && document_->GetView() == this) document_->SetView(nullptr);
  document_ = document;
  tree_->SetDocument(document);
  nodeView_->SetDocument(document);
  page_->SetDocument(document);
  // Comes last: once the document knows the view it may call it, and by then the tree, the node
  // view and the page all hold the same document.
  if (document) document->SetView(this);
}

void TDocumentView::SetEnvironment(TEnvironment* environment) {
  page_->SetEnvironment(environment);
  if (!environment) {
    tree_->OnShowOptions = nullptr;
    return;
  }
  // The handler captures the environment pointer itself, so passing null here is what removes it
  // before the environment goes away. The tree's state is stored first so that the dialog starts
  // from the current values.
  tree_->OnShowOptions = [this, environment] {
    tree_->StoreEnvironment(*environment);
    if (EditViewOptions(environment->Tree, this)) tree_->ApplyEnvironment(*environment);
  };
}

void TDocumentView::SetNode(TNode* node) {
  nodeView_->SetNode(node);
  page_->GetNodeInfoView()->update();
}

void TDocumentView::RefreshStatusView() { page_->GetStatusView()->Recount(); }

void TDocumentView::UpdateStatusView() {
  page_->GetStatusView()->Recount();
  page_->GetStatusView()->UpdateSelectedRow();
}

void TDocumentView::ShowValidationSheet() { page_->ShowValidateSheet(); }

void TDocumentView::SetInfoPageVisible(bool visible) {
  page_->setVisible(visible);
  // While the page was hidden the frame had all the room, so the percentage has to be applied
  // again when it returns.
  if (visible) pageSplitter_->ApplyPercent();
}

// In mode 0 the grid is hidden and has no node, so the clipboard commands are off. The methods
// below repeat the test because they can be called without asking first.
bool TDocumentView::CanCut() const { return GetMode() != 0 && GetGrid()->CanCut(); }
bool TDocumentView::CanCopy() const { return GetMode() != 0 && GetGrid()->CanCopy(); }
bool TDocumentView::CanPaste() const { return GetMode() != 0 && GetGrid()->CanPaste(); }

void TDocumentView::ClearSelection() {
  if (GetMode() != 0) GetGrid()->Clear();
}
void TDocumentView::CutToClipboard() {
  if (GetMode() != 0) GetGrid()->Cut();
}
void TDocumentView::CopyToClipboard() {
  if (GetMode() != 0) GetGrid()->Copy();
}
void TDocumentView::PasteFromClipboard() {
  if (GetMode() != 0) GetGrid()->Paste();
}
void TDocumentView::PasteNative() {
  if (GetMode() != 0) GetGrid()->PasteNative();
}

void TDocumentView::StoreEnvironment(TEnvironment& environment) const {
  tree_->StoreEnvironment(environment);
  GetGrid()->StoreEnvironment(environment);
  environment.Edit.Height = nodeView_->GetHeightPercent();
  environment.Page.Visible = GetInfoPageVisible();
  environment.Page.Height = pageSplitter_->Percent();
  page_->StoreEnvironment(environment);
}

void TDocumentView::ApplyEnvironment(const TEnvironment& environment) {
  tree_->ApplyEnvironment(environment);
  GetGrid()->ApplyEnvironment(environment);
  nodeView_->SetHeightPercent(environment.Edit.Height);
  // Visibility goes before the height. SetPercent does nothing when the percentage is unchanged,
  // and in that case the layout done by SetInfoPageVisible is the one that counts.
  SetInfoPageVisible(environment.Page.Visible);
  pageSplitter_->SetPercent(environment.Page.Height);
  page_->ApplyEnvironment(environment);
}

void TDocumentView::StoreDesktop(TDesktop& desktop) const {
  GetGrid()->StoreDesktop(desktop);
  tree_->StoreDesktop(desktop);
}

// The order matters. The grid takes its filter and columns first, then the tree goes to the stored
// node, and only then are the current column and row looked up, as they refer to the rows of that
// node. A column beyond the present count, or an empty row context, leaves the current cell alone.
void TDocumentView::ApplyDesktop(const TDesktop& desktop) {
  GetGrid()->ApplyDesktop(desktop);
  tree_->ApplyDesktop(desktop);
  if (desktop.Col < GetGrid()->GetColumnCount()) GetGrid()->SetCurrentColumn(desktop.Col);
  if (!desktop.Row.empty()) GetGrid()->FindRowByContext(desktop.Row);
}

// The width is updated before the scroll bars, and both before the repaint, so the tree is drawn
// with its new extent.
void TDocumentView::Refresh() {
  tree_->UpdateWidth();
  tree_->UpdateScrollBars();
  tree_->RepaintControl();
  RefreshNodeEditor();
}

void TDocumentView::RepaintTree() {
  tree_->UpdateWidth();
  tree_->RepaintControl();
}

// The row is not used: the whole grid is refreshed whichever row changed.
void TDocumentView::RepaintRow(TRow&) { GetGrid()->Refresh(); }

void TDocumentView::RefreshNodeEditor() {
  GetNodeEdit()->RefreshEditor();
  frame_->update();
}

void TDocumentView::PrintRows(IPagePrinter& printer, int options) {
  if (IGridView* grid = GetGrid()) grid->Print(printer, options);
}

}  // namespace gs
