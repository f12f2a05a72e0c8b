// The document view: the project tree on the left, the node editor above
// the translation grid on the right and the info page along the bottom. It
// binds the open project to these panes, turns the node selected in the
// tree into the content of the editor and the grid, keeps the pane sizes as
// percentages of the space they share and moves its state to and from the
// view settings and the project's desktop.
#pragma once

#include <QSplitter>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <memory>

#include "editor/views/grid_view.h"
#include "editor/views/node_tree.h"
#include "platform/canvas.h"
#include "project/document/document.h"
#include "project/document/document_commands.h"
#include "project/document/task.h"

namespace gs {

class TDesktop;
class TEnvironment;
class TNodeInfoView;
class TStatusView;
class TTaskView;
class TValidateView;

// Whole percentages of a parent's size, rounded half to even.
int PercentOf(int size, int percent);
int PercentFrom(int paneSize, int total);
int ClampPercent(int percent);

// A splitter between two panes whose first (or second) pane keeps a share
// of the room; dragging beyond the range springs back to 10 % or 90 %.
class TFrameSplitter : public QSplitter {
 public:
  TFrameSplitter(Qt::Orientation orientation, int sizedPane, int defaultPercent, QWidget* parent);
  int Percent() const { return percent_; }
  // Clamped to 10..90; applied when it changed.
  void SetPercent(int percent);
  // The share applied again (after a resize, or a pane shown).
  void ApplyPercent();
  // The sized pane's size now.
  int PaneSize() const;
  int Total() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Moved();
  int sizedPane_;
  int percent_;
  bool applying_ = false;
};

class TDocumentTree : public TNodeTree {
 public:
  explicit TDocumentTree(QWidget* parent = nullptr);
  int GetWidthPercent() const { return widthPercent_; }
  void SetWidthPercent(int percent);
  void StoreEnvironment(TEnvironment& environment) const;
  void ApplyEnvironment(const TEnvironment& environment);
  void StoreDesktop(TDesktop& desktop) const;
  void ApplyDesktop(const TDesktop& desktop);
  // The tree's options dialog, where one is installed.
  void ShowOptionsDialog();
  std::function<void()> OnShowOptions;
  // Set by the frame: the width changed.
  std::function<void(int)> OnWidthPercent;

 protected:
  void AddMenuItems(IGsPopupMenu& menu) override;

 private:
  int widthPercent_ = 25;
};

// Hosts the visual editor of the current node. The node kinds that have
// one create it; the others show the grid alone.
class TNodeEdit : public QWidget {
 public:
  explicit TNodeEdit(QWidget* parent = nullptr);
  void SetDocument(TDocument* document) { document_ = document; }
  void SetNode(TNode* node);
  TNode* GetNode() const { return node_; }
  // The hosted editor; none for the node kinds without one.
  QWidget* GetEditor() const { return editor_; }
  void RefreshEditor();

 private:
  TDocument* document_ = nullptr;
  TNode* node_ = nullptr;
  QWidget* editor_ = nullptr;
};

class TNodeView : public QWidget {
 public:
  explicit TNodeView(QWidget* parent = nullptr);
  // 0 editor only, 1 grid only, 2 both; 0 until the first node is shown.
  int GetMode() const { return mode_; }
  void SetMode(int mode);
  void SetDocument(TDocument* document);
  void SetNode(TNode* node);
  TNodeEdit* GetNodeEdit() const { return edit_; }
  IGridView* GetGrid() const { return grid_; }
  TFrameSplitter* Splitter() const { return splitter_; }
  int GetHeightPercent() const { return splitter_->Percent(); }
  void SetHeightPercent(int percent) { splitter_->SetPercent(percent); }

 private:
  TDocument* document_ = nullptr;
  TNode* node_ = nullptr;
  int mode_ = 0;
  TFrameSplitter* splitter_;
  TNodeEdit* edit_;
  IGridView* grid_;
};

// The info page: the log, validation, statistics and node information
// sheets, tabs at the bottom. The log sheet shows the global task.
class TDocumentPage : public QTabWidget, public ITaskPage {
 public:
  explicit TDocumentPage(QWidget* parent = nullptr);
  ~TDocumentPage() override;
  // The validation view follows the document's validator, the node and
  // statistics views its selection and grid.
  void SetDocument(TDocument* document);
  void SetGrid(IGridView* grid);
  void ShowLogSheet() override { setCurrentIndex(0); }
  void ShowValidateSheet() { setCurrentIndex(1); }
  ITaskView* GetLogView() override;
  TTaskView* GetTaskView() const { return taskView_; }
  TValidateView* GetValidateView() const { return validateView_; }
  TStatusView* GetStatusView() const { return statusView_; }
  TNodeInfoView* GetNodeInfoView() const { return nodeInfoView_; }
  void StoreEnvironment(TEnvironment& environment) const;
  void ApplyEnvironment(const TEnvironment& environment);
  // The view settings the views' options dialogs edit; none: the dialogs
  // are not offered.
  void SetEnvironment(TEnvironment* environment);
  void Retranslate();

 private:
  TDocument* document_ = nullptr;
  TEnvironment* environment_ = nullptr;
  TTaskView* taskView_;
  TValidateView* validateView_;
  TStatusView* statusView_;
  TNodeInfoView* nodeInfoView_;
  // The fonts of the settings, kept as they were applied.
  TCanvasFont validateFont_, statusFont_, nodeFont_;
};

class TDocumentView : public QWidget, public IDocumentView, public IPrintableGrid {
 public:
  explicit TDocumentView(QWidget* parent = nullptr);
  ~TDocumentView() override;

  void SetDocument(TDocument* document);
  TDocument* GetDocument() const { return document_; }
  void SetNode(TNode* node);

  TDocumentTree* GetTree() const { return tree_; }
  TNodeEdit* GetNodeEdit() const { return nodeView_->GetNodeEdit(); }
  IGridView* GetGrid() const { return nodeView_->GetGrid(); }
  // The document's Print prints the grid's rows.
  void PrintRows(IPagePrinter& printer, int options) override;
  TNodeView* GetNodeView() const { return nodeView_; }
  TDocumentPage* GetPage() const { return page_; }
  int GetMode() const { return nodeView_->GetMode(); }
  TFrameSplitter* FrameSplitter() const { return frameSplitter_; }
  TFrameSplitter* PageSplitter() const { return pageSplitter_; }

  bool GetInfoPageVisible() const { return page_->isVisibleTo(const_cast<TDocumentView*>(this)); }
  void SetInfoPageVisible(bool visible);

  bool CanCut() const;
  bool CanCopy() const;
  bool CanPaste() const;
  void ClearSelection();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void PasteNative();

  void StoreEnvironment(TEnvironment& environment) const;
  void ApplyEnvironment(const TEnvironment& environment);
  void StoreDesktop(TDesktop& desktop) const;
  void ApplyDesktop(const TDesktop& desktop);
  // The view settings the tree's and the info views' options dialogs edit
  // (the main window's); nullptr takes the dialogs away.
  void SetEnvironment(TEnvironment* environment);

  // ---- what the document asks of its view ----
  TNode* GetSelectedNode() const override { return tree_->GetSelectedNode(); }
  void SelectNode(TNode* node) override { tree_->SelectNode(node); }
  void Refresh() override;
  void RepaintTree() override;
  void RepaintRow(TRow&) override;
  void SetEnabled(bool enabled) override { setEnabled(enabled); }
  void ShowNode(TNode* node) override { SetNode(node); }
  void RefreshNodeEditor() override;
  void RefreshStatusView() override;
  void UpdateStatusView() override;
  void ShowValidationSheet() override;
  void PostEdit() override { GetGrid()->PostEdit(); }
  void RefreshGrid() override { GetGrid()->Refresh(); }
  void ReloadGrid() override { GetGrid()->Reload(); }
  void UpdateGridColumns() override { GetGrid()->UpdateColumns(); }
  void SwitchLanguage(int oldIndex, int newIndex) override { GetGrid()->SwitchLanguage(oldIndex, newIndex); }
  int GetVisibleColumnCount() const override { return GetGrid()->GetColumnCount(); }
  int GetCurrentColumn() const override { return GetGrid()->GetCurrentColumn(); }
  void SetCurrentColumn(int column) override { GetGrid()->SetCurrentColumn(column); }
  int GetRowCount() const override { return GetGrid()->GetRowCount(); }
  int GetCurrentRowIndex() const override { return GetGrid()->GetCurrentRow(); }
  WideString GetCurrentRowContext() const override { return GetGrid()->GetCurrentRowContext(); }
  void SetCurrentRow(int row) override { GetGrid()->SetCurrentRow(row); }
  int FindRowByContext(const WideString& context) override { return GetGrid()->FindRowByContext(context); }
  int FindRow(TRow& row) override { return GetGrid()->FindRow(row); }

 private:
  TDocument* document_ = nullptr;
  TFrameSplitter* pageSplitter_;
  QWidget* frame_;
  TFrameSplitter* frameSplitter_;
  TDocumentTree* tree_;
  TNodeView* nodeView_;
  TDocumentPage* page_;
};

// The grid the document view shows rows in; its widget belongs to the
// parent, and the grid goes with it.
IGridView* CreateGridView(QWidget* parent);

}  // namespace gs
