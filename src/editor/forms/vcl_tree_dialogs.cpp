/*
 * Two modal dialogs around a tree: one only displays nested component texts, the other lets the
 * user pick a node of the model. Callers reach them through interfaces registered with Dialogs().
 * Each Execute builds a dialog on the stack, fills it with Load, then runs it, so no state is left
 * between calls.
 */
#include "editor/forms/vcl_tree_dialogs.h"

#include <QVBoxLayout>

#include <functional>

#include "editor/forms/forms_strings.h"
#include "platform/dialog_registry.h"
#include "targets/windows/vcl/vcl_form_nodes.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The layout and the tree are children of the given widget, which deletes them; the returned
// pointer is not to be deleted.
QTreeWidget* MakeTree(QWidget& parent) {
  auto* layout = new QVBoxLayout(&parent);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tree = new QTreeWidget(&parent);
  tree->setObjectName(QStringLiteral("TreeView"));
  tree->setHeaderHidden(true);
  layout->addWidget(tree);
  return tree;
}

// The node each item of the Select Node tree stands for.
constexpr int kNodeRole = Qt::UserRole + 1;

class TQtVclComponentsDialog : public IVclComponentsDialog {
 public:
  void Execute(const WideString& caption, const std::vector<TVclComponentItem>& items) override {
    TVclComponentsDialog dialog;
    dialog.Load(caption, items);
    dialog.ShowModal();
  }
};

class TQtVclTreeDialog : public IVclTreeDialog {
 public:
  TNode* Execute(const std::vector<TNode*>& roots, TNode* focused) override {
    TVclTreeDialog dialog;
    dialog.Load(roots, focused);
    // Null stands for a cancelled dialog as well as for a tree without a current item, so the
    // caller cannot tell them apart.
    return dialog.ShowModal() == QDialog::Accepted ? dialog.GetSelectedNode() : nullptr;
  }
};

}  // namespace

TVclComponentsDialog::TVclComponentsDialog(QWidget* parent) : TGsOkDialog(parent) {
  setObjectName(QStringLiteral("VclComponentsDialog"));
  tree_ = MakeTree(*ClientArea());
  resize(420, 480);
  Retranslate();
}

void TVclComponentsDialog::Retranslate() {
  TGsOkDialog::Retranslate();
  setWindowTitle(ToQString(SVclComponentsCaption));
}

void TVclComponentsDialog::Load(const WideString& caption, const std::vector<TVclComponentItem>& items) {
  // Replaces the default title set by the constructor; an empty caption keeps that title.
  if (!caption.empty()) setWindowTitle(ToQString(caption));
  tree_->clear();
  // A lambda cannot name itself, so the recursion goes through a std::function captured by
  // reference. A null parent makes a top-level item.
  std::function<void(QTreeWidgetItem*, const TVclComponentItem&)> add = [&](QTreeWidgetItem* parent,
                                                                            const TVclComponentItem& item) {
    auto* made = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    made->setText(0, ToQString(item.Text));
    for (const TVclComponentItem& child : item.Children) add(made, child);
  };
  for (const TVclComponentItem& item : items) add(nullptr, item);
  tree_->expandAll();
  if (tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
}

TVclTreeDialog::TVclTreeDialog(QWidget* parent) : TGsOkCancelDialog(parent) {
  setObjectName(QStringLiteral("VclTreeDialog"));
  tree_ = MakeTree(*ClientArea());
  resize(360, 420);
  Retranslate();
}

void TVclTreeDialog::Retranslate() {
  TGsOkCancelDialog::Retranslate();
  setWindowTitle(ToQString(SVclSelectNodeCaption));
}

void TVclTreeDialog::Load(const std::vector<TNode*>& roots, TNode* focused) {
  tree_->clear();
  QTreeWidgetItem* focus = nullptr;
  std::function<void(QTreeWidgetItem*, TNode*, int)> add = [&](QTreeWidgetItem* parent, TNode* node, int depth) {
    auto* made = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    made->setText(0, ToQString(node->GetCaption()));
    // The pointer is stored as void* made from a TNode*, and GetSelectedNode has to cast it back
    // to exactly that type.
    made->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(node)));
    // If the focused node appears more than once, the item made last is selected.
    if (node == focused) focus = made;
    // Derived nodes form a tree by construction; the depth guard keeps a
    // damaged project from looping.
    if (auto* form = dynamic_cast<TVclFormNode*>(node); form && depth < 64)
      for (TVclFormNode* derived : form->GetDerivedNodes()) add(made, derived, depth + 1);
  };
  // Roots have depth 0, so items are made down to depth 64 and no deeper. Null roots are skipped.
  for (TNode* root : roots)
    if (root) add(nullptr, root, 0);
  tree_->expandAll();
  // Without a focused node in the tree the first root is selected. An empty tree has no first
  // item, which leaves no current item.
  tree_->setCurrentItem(focus ? focus : tree_->topLevelItem(0));
}

TNode* TVclTreeDialog::GetSelectedNode() const {
  QTreeWidgetItem* item = tree_->currentItem();
  return item ? static_cast<TNode*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

// Has to run before either dialog is requested. The factories make a new wrapper on each call, and
// the wrappers hold no data.
void RegisterVclTreeDialogs() {
  Dialogs().Register<IVclComponentsDialog>([] { return std::make_unique<TQtVclComponentsDialog>(); });
  Dialogs().Register<IVclTreeDialog>([] { return std::make_unique<TQtVclTreeDialog>(); });
}

}  // namespace gs
