// The property dialog of a Java archive target: besides the file pages, the
// main class and the emulator parameters a run of the archive uses.
#pragma once

#include "editor/properties/target_dialog.h"

namespace gs {

class TJavaRuntimeFrame;

class TJavaBinaryTargetDialog : public TFileTargetDialog {
  Q_OBJECT

 public:
  explicit TJavaBinaryTargetDialog(QWidget* parent = nullptr);

  WideString GetFileDialogTitle() const override;
  // The run frame lists the new archive's classes; the output folder stays.
  void FileNameChanged() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* RunSheet = nullptr;
  TJavaRuntimeFrame* RunFrame = nullptr;
};

}  // namespace gs
