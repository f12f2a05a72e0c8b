#include "editor/target_dialogs/java_target_dialog.h"

#include <QVBoxLayout>

#include "editor/target_dialogs/java_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "platform/unicode.h"
#include "targets/other/java/java_targets.h"
#include "uikit/qt_text.h"

namespace gs {

TJavaBinaryTargetDialog::TJavaBinaryTargetDialog(QWidget* parent) : TFileTargetDialog(parent) {
  setObjectName(QStringLiteral("JavaBinaryTargetDialog"));
  RunSheet = AddPage("RunSheet");
  RunFrame = new TJavaRuntimeFrame(RunSheet);
  auto* layout = new QVBoxLayout(RunSheet);
  layout->addWidget(RunFrame);
  layout->addStretch(1);
  TJavaBinaryTargetDialog::Retranslate();
}

void TJavaBinaryTargetDialog::Retranslate() {
  TFileTargetDialog::Retranslate();
  setWindowTitle(ToQString(SJavaBinaryCaption));
  SetPageCaption(RunSheet, ToQString(SJavaRunSheet));
}

WideString TJavaBinaryTargetDialog::GetFileDialogTitle() const { return LoadResString(SJavaBinaryBrowseTitle); }

void TJavaBinaryTargetDialog::FileNameChanged() {
  if (RunFrame) RunFrame->FillClasses(GetFileName());
}

void TJavaBinaryTargetDialog::SaveToNode(TNode& node) {
  TFileTargetDialog::SaveToNode(node);
  auto& target = static_cast<TJavaBinaryTarget&>(node);
  target.SetMainClass(WideToUtf8(RunFrame->GetMainClass()));
  target.SetParameters(WideToUtf8(RunFrame->GetParameters()));
  // The archive kind is the edited target's, whatever the working copy says.
  if (const auto* edited = dynamic_cast<const TJavaBinaryTarget*>(EditedTarget())) target.SetKind(edited->GetKind());
}

void TJavaBinaryTargetDialog::LoadFromNode(const TNode& node) {
  TFileTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TJavaBinaryTarget&>(node);
  RunFrame->SetMainClass(Utf8ToWide(target.GetMainClass()));
  RunFrame->SetParameters(Utf8ToWide(target.GetParameters()));
}

}  // namespace gs
