// The VCL branch of the Windows target dialogs: form options and input
// methods of Delphi and C++Builder binaries, and the Delphi .drc file. Kept
// apart from the other Windows dialogs: the VCL target's form model and the
// data-types frame's grid do not go into one unit.
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "editor/target_dialogs/windows_target_dialogs.h"
#include "editor/wizard/select_file_frames.h"
#include "editor/wizard/target_option_frames.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

using target_dialogs::FramePage;

// --- VCL binaries --------------------------------------------------------------------------

TVclBinaryTargetDialog::TVclBinaryTargetDialog(QWidget* parent) : TWindowsBinaryTargetDialog(parent) {
  VclOptionsFrame = new TVclOptionsFrame;
  VclOptionsFrame->setObjectName(QStringLiteral("VclOptionsFrame"));
  ProjectSheet = FramePage(*this, "ProjectSheet", VclOptionsFrame);
  // The cast relies on FramePage giving the sheet a QVBoxLayout. The stretch takes the spare
  // height, so the options stay together at the top of the page.
  static_cast<QVBoxLayout*>(ProjectSheet->layout())->addStretch(1);
  ImeFrame = new TImeModesFrame;
  ImeSheet = FramePage(*this, "ImeSheet", ImeFrame);
  // QCheckBox emits clicked for a user's action but not for setChecked, so loading a target or
  // setting defaults does not bring up the note.
  connect(WriteEmbeddedResourceFileCheck, &QCheckBox::clicked, this, [this] { EmbeddedResourceFileClick(); });
  // Runs last because it captions the two sheets made above. A derived constructor calls its own
  // Retranslate again once its widgets exist.
  TVclBinaryTargetDialog::Retranslate();
}

void TVclBinaryTargetDialog::Retranslate() {
  TWindowsBinaryTargetDialog::Retranslate();
  SetPageCaption(ProjectSheet, ToQString(SVclProjectSheet));
  SetPageCaption(ImeSheet, ToQString(SVclImeSheet));
}

void TVclBinaryTargetDialog::SetDefaults() {
  TWindowsBinaryTargetDialog::SetDefaults();
  VclOptionsFrame->SetDefaults();
  ImeFrame->SetDefaults();
}

// The cast is unchecked: the node must be a TVclBinaryTarget, or a class derived from it, both
// here and in LoadFromNode.
void TVclBinaryTargetDialog::SaveToNode(TNode& node) {
  TWindowsBinaryTargetDialog::SaveToNode(node);
  auto& target = static_cast<TVclBinaryTarget&>(node);
  target.SetFormOptions(VclOptionsFrame->GetOptions());
  target.SetScalingOption(static_cast<TVclScaling>(VclOptionsFrame->GetScaling()));
  const TImeModes& modes = ImeFrame->GetModes();
  // ImeModes() hands out the target's own object, so Assign changes it directly and Modified has
  // to be called by hand. The comparison keeps an unchanged page from marking the target as
  // modified.
  if (!modes.IsEqual(target.ImeModes())) {
    target.ImeModes().Assign(modes);
    target.Modified();
  }
}

void TVclBinaryTargetDialog::LoadFromNode(const TNode& node) {
  TWindowsBinaryTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TVclBinaryTarget&>(node);
  VclOptionsFrame->SetOptions(target.GetFormOptions());
  VclOptionsFrame->SetScaling(target.GetScalingOption());
  ImeFrame->EnableForDocument(target.GetDocument());
  // The cast drops const only to reach the same ImeModes accessor that SaveToNode uses.
  ImeFrame->SetModes(const_cast<TVclBinaryTarget&>(target).ImeModes());
}

void TVclBinaryTargetDialog::FormShow() {
  TWindowsBinaryTargetDialog::FormShow();
  // Set after the base class has finished its own show handling and never cleared again, so it
  // tells "has been shown", not "is visible now".
  shown_ = true;
}

void TVclBinaryTargetDialog::EmbeddedResourceFileClick() {
  // Clearing the box also emits clicked; the second test lets the note appear only when the click
  // leaves it checked.
  if (!shown_ || !WriteEmbeddedResourceFileCheck->isChecked()) return;
  QMessageBox box(QMessageBox::Information, windowTitle(), ToQString(SVclEmbeddedNote), QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("EmbeddedNote"));
  QPushButton* ok = box.addButton(ToQString(SOkButton), QMessageBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkButton"));
  QPushButton* help = box.addButton(ToQString(SHelpButton), QMessageBox::HelpRole);
  help->setObjectName(QStringLiteral("HelpButton"));
  // Help is handled by the button's own signal, so nothing has to look at the result of ExecModal
  // afterwards.
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("ExtractResourceDlls"); });
  ExecModal(box);
}

// --- Delphi and C++Builder ---------------------------------------------------------------------

std::string TDelphiBinaryTargetDialog::DefaultDrcFile(const std::string& fileName) {
  // Without this test an empty name would be turned into a path and looked up. Only the last
  // extension is replaced: "app.exe" gives "app.drc" and "app.v2.exe" gives "app.v2.drc".
  if (fileName.empty()) return {};
  std::filesystem::path drc(fileName);
  drc.replace_extension(".drc");
  std::error_code error;
  // The error_code overload reports a failed lookup as false instead of throwing, so an
  // unreachable path counts as no file. A directory of that name is refused too.
  return std::filesystem::is_regular_file(drc, error) ? drc.string() : std::string();
}

TDelphiBinaryTargetDialog::TDelphiBinaryTargetDialog(QWidget* parent) : TVclBinaryTargetDialog(parent) {
  setObjectName(QStringLiteral("DelphiBinaryTargetDialog"));
  DrcFileFrame = new TDrcFileFrame(ProjectSheet);
  DrcFileFrame->setObjectName(QStringLiteral("DrcFileFrame"));
  // Inserted rather than appended: the base constructor ended this layout with a stretch, and an
  // appended frame would land below it at the bottom of the page.
  static_cast<QVBoxLayout*>(ProjectSheet->layout())->insertWidget(1, DrcFileFrame);
  TDelphiBinaryTargetDialog::Retranslate();
}

void TDelphiBinaryTargetDialog::Retranslate() {
  TVclBinaryTargetDialog::Retranslate();
  setWindowTitle(ToQString(SDelphiTargetCaption));
}

WideString TDelphiBinaryTargetDialog::GetFileDialogTitle() const { return LoadResString(SDelphiBrowseTitle); }

void TDelphiBinaryTargetDialog::SetDefaults() {
  TVclBinaryTargetDialog::SetDefaults();
  // Unlike FileNameChanged, this also stores an empty result, so defaults clear the name when no
  // .drc file lies beside the binary.
  DrcFileFrame->SetFileName(DefaultDrcFile(GetFileName()));
}

void TDelphiBinaryTargetDialog::FileNameChanged() {
  TVclBinaryTargetDialog::FileNameChanged();
  if (!DrcFileFrame) return;  // the file edit reacts while the dialog is built
  const std::string drc = DefaultDrcFile(GetFileName());
  // A name already in the frame is replaced only when the new binary has a .drc file of its own.
  // Going from a.exe to b.exe without a b.drc leaves the entry as it was.
  if (!drc.empty()) DrcFileFrame->SetFileName(drc);
}

void TDelphiBinaryTargetDialog::SaveToNode(TNode& node) {
  TVclBinaryTargetDialog::SaveToNode(node);
  static_cast<TDelphiBinaryTarget&>(node).SetDrcFile(DrcFileFrame->GetFileName());
}

void TDelphiBinaryTargetDialog::LoadFromNode(const TNode& node) {
  TVclBinaryTargetDialog::LoadFromNode(node);
  // Comes after the base load, so the target's own .drc name wins over one that FileNameChanged
  // may have put there. The resolved name is shown, and SaveToNode later passes the frame's name
  // to SetDrcFile.
  DrcFileFrame->SetFileName(static_cast<const TDelphiBinaryTarget&>(node).GetResolvedDrcFile());
}

TCBuilderBinaryTargetDialog::TCBuilderBinaryTargetDialog(QWidget* parent) : TVclBinaryTargetDialog(parent) {
  setObjectName(QStringLiteral("CBuilderBinaryTargetDialog"));
  // Nothing but the name, caption and browse title differs from the VCL base; this call sets the
  // caption.
  TCBuilderBinaryTargetDialog::Retranslate();
}

void TCBuilderBinaryTargetDialog::Retranslate() {
  TVclBinaryTargetDialog::Retranslate();
  setWindowTitle(ToQString(SCBuilderTargetCaption));
}

WideString TCBuilderBinaryTargetDialog::GetFileDialogTitle() const { return LoadResString(SCBuilderBrowseTitle); }

}  // namespace gs
