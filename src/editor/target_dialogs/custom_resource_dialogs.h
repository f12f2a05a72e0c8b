// The property dialogs of custom resources of Windows binaries: a folder of
// custom resources and one custom resource, each choosing the data format
// the resource is read as; the node's also whether it takes the folder's.
#pragma once

#include "editor/properties/node_dialog.h"

class QCheckBox;

namespace gs {

class TDataFormatsFrame;

class TWinCustomFolderDialog : public TNodeDialog {
  Q_OBJECT

 public:
  explicit TWinCustomFolderDialog(QWidget* parent = nullptr);
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  TDataFormatsFrame* Frame = nullptr;

 protected:
  void FormShow() override;
};

class TWinCustomNodeDialog : public TNodeDialog {
  Q_OBJECT

 public:
  explicit TWinCustomNodeDialog(QWidget* parent = nullptr);
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  TDataFormatsFrame* Frame = nullptr;
  QCheckBox* ParentCheck = nullptr;

 protected:
  void FormShow() override;
};

}  // namespace gs
