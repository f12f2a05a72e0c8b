// The VCL form nodes' tree dialogs: "VCL Components", the properties and
// child components of a form stream as a tree, and "Select Node", a tree of
// form nodes with their derived nodes below them.
#pragma once

#include <QTreeWidget>

#include <vector>

#include "uikit/forms.h"

namespace gs {

class TNode;
struct TVclComponentItem;

class TVclComponentsDialog : public TGsOkDialog {
 public:
  explicit TVclComponentsDialog(QWidget* parent = nullptr);
  QTreeWidget* Tree() const { return tree_; }
  // The items nested as given, all expanded, the first selected; the
  // caption replaces the dialog's.
  void Load(const WideString& caption, const std::vector<TVclComponentItem>& items);
  void Retranslate() override;

 private:
  QTreeWidget* tree_;
};

class TVclTreeDialog : public TGsOkCancelDialog {
 public:
  explicit TVclTreeDialog(QWidget* parent = nullptr);
  QTreeWidget* Tree() const { return tree_; }
  // Each root with its derived form nodes below it; the focused node's item
  // selected.
  void Load(const std::vector<TNode*>& roots, TNode* focused);
  // The node of the selected item; nil when nothing is selected.
  TNode* GetSelectedNode() const;
  void Retranslate() override;

 private:
  QTreeWidget* tree_;
};

// "VclComponents" and "VclTree" in the program's registry.
void RegisterVclTreeDialogs();

}  // namespace gs
