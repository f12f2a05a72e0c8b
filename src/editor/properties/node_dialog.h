// The bases of the property dialogs of the project tree: the dialog with
// pages (its help topic follows the active page), the node dialog with the
// load and save protocol the node's edit command runs, and the properties
// of a custom node. A node's dialog is registered under the node's class
// name followed by "Dialog" (RegisterNodeDialogOf).
#pragma once

#include <memory>
#include <string>

#include "project/document/tree_dialogs.h"
#include "uikit/forms.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace gs {

class TNode;

// A default dialog around a page control. The first page whose tab is
// visible is shown when the dialog becomes active.
class TGsPageControlDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGsPageControlDialog(QWidget* parent = nullptr);

  QTabWidget* PageControl() const { return pageControl_; }
  // The page widget; its object name is its help-topic suffix.
  QWidget* AddPage(const char* objectName);
  // The inherited topic followed by the active page's name.
  std::string GetHelpTopic() const override;
  // Shows the first page whose tab is visible.
  void ActivateFirstVisiblePage();

 protected:
  void FormShow() override;

 private:
  QTabWidget* pageControl_;
};

// The base of every node and target property dialog. The node's edit
// command calls Load (LoadFromNode), shows the dialog and, on OK, Apply,
// which sets Existing and writes the dialog into the node with SaveToNode.
class TNodeDialog : public TGsDefaultDialog, public INodeDialog {
  Q_OBJECT

 public:
  explicit TNodeDialog(QWidget* parent = nullptr);

  // False until the one final save into the node already in the project;
  // saves into working copies run with it false.
  bool Existing = false;

  // Write the controls into the node / fill them from it; descendants call
  // the inherited operation first.
  virtual void SaveToNode(TNode& node);
  virtual void LoadFromNode(const TNode& node);

  // INodeDialog.
  WideString GetCaption() const override;
  void Load(const TNode& node) override { LoadFromNode(node); }
  bool Execute() override;
  void Apply(TNode& node) override;
};

// Registers a dialog class under the node class's name followed by
// "Dialog" ("TKeyTarget" gives "TKeyTargetDialog").
template <class D>
void RegisterNodeDialogOf(const std::string& nodeClassName) {
  RegisterNodeDialog(nodeClassName + "Dialog", [] { return std::unique_ptr<INodeDialog>(new D()); });
}

// "Properties" of a custom node: its caption and description.
class TCustomNodeDialog : public TNodeDialog {
  Q_OBJECT

 public:
  explicit TCustomNodeDialog(QWidget* parent = nullptr);

  QLineEdit* CaptionEdit() const { return captionEdit_; }
  QPlainTextEdit* DescriptionMemo() const { return descriptionMemo_; }

  void LoadFromNode(const TNode& node) override;
  void SaveToNode(TNode& node) override;
  void Retranslate() override;

 private:
  QGroupBox* captionGroup_;
  QLineEdit* captionEdit_;
  QGroupBox* descriptionGroup_;
  QPlainTextEdit* descriptionMemo_;
};

}  // namespace gs
