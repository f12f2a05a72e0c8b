// Compiled alone: the assembly target brings the VCL form model's scroll
// styles, which the toolkit's controls name as well.
#include "editor/target_dialogs/net_binary_target_dialog.h"

#include <QVBoxLayout>

#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/net_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "editor/wizard/target_option_frames.h"
#include "targets/windows/dotnet/net_binary_target.h"
#include "uikit/qt_text.h"

namespace gs {

using target_dialogs::FramePage;

TNetBinaryTargetDialog::TNetBinaryTargetDialog(QWidget* parent) : TFileTargetDialog(parent) {
  setObjectName(QStringLiteral("NetBinaryTargetDialog"));
  ProjectSheet = AddPage("ProjectSheet");
  auto* project = new QVBoxLayout(ProjectSheet);
  OptionsFrame = new TBaseNetOptionsFrame(ProjectSheet);
  LanguageParameterFrame = new TNetLanguageParameterFrame(ProjectSheet);
  ProjectFileFrame = new TNetProjectFileFrame(ProjectSheet);
  AlParametersFrame = new TAlParametersFrame(ProjectSheet);
  for (QWidget* frame : std::initializer_list<QWidget*>{OptionsFrame, LanguageParameterFrame, ProjectFileFrame,
                                                        AlParametersFrame})
    project->addWidget(frame);
  project->addStretch(1);
  FontsFrame = new TFontsChangeFrame;
  FontsFrame->setObjectName(QStringLiteral("FontsFrame"));
  FontsFrame->SetPurpose(fpNet);
  FontsSheet = FramePage(*this, "FontsSheet", FontsFrame);
  ImeFrame = new TImeModesFrame;
  ImeSheet = FramePage(*this, "ImeSheet", ImeFrame);
  ExcludePropertiesFrame = new TNetExcludePropertiesFrame;
  PropertiesSheet = FramePage(*this, "PropertiesSheet", ExcludePropertiesFrame);
  VclOptionsFrame = new TVclOptionsFrame;
  VclSheet = FramePage(*this, "VclSheet", VclOptionsFrame, true);
  // The project decides whose fonts the forms use and whether the VCL page
  // applies.
  ProjectFileFrame->OnChange = [this](TGsFrame&) {
    FontsFrame->SetPurpose(TNetBinaryTarget::GetFontPurpose(ProjectFileFrame->GetFileName()));
    UpdateControls();
  };
  TNetBinaryTargetDialog::Retranslate();
}

void TNetBinaryTargetDialog::Retranslate() {
  TFileTargetDialog::Retranslate();
  setWindowTitle(ToQString(SNetBinaryCaption));
  SetPageCaption(ProjectSheet, ToQString(SNetProjectSheet));
  SetPageCaption(FontsSheet, ToQString(SNetFontsSheet));
  SetPageCaption(ImeSheet, ToQString(SNetImeSheet));
  SetPageCaption(PropertiesSheet, ToQString(SNetPropertiesSheet));
  SetPageCaption(VclSheet, ToQString(SNetVclSheet));
}

void TNetBinaryTargetDialog::UpdateControls() {
  TFileTargetDialog::UpdateControls();
  if (FontsFrame && VclSheet) SetPageVisible(VclSheet, FontsFrame->GetPurpose() == fpNetVcl);
}

void TNetBinaryTargetDialog::SetDefaults() {
  TFileTargetDialog::SetDefaults();
  ProjectFileFrame->SetFileName(TNetBinaryTarget::FindProjectOfAssembly(GetFileName()));
  OptionsFrame->SetDefaults();
  LanguageParameterFrame->SetDefaults();
  AlParametersFrame->SetDefaults();
  FontsFrame->SetDefaults();
  ImeFrame->SetDefaults();
  ExcludePropertiesFrame->SetDefaults();
  VclOptionsFrame->SetDefaults();
  UpdateControls();
}

void TNetBinaryTargetDialog::SaveToNode(TNode& node) {
  TFileTargetDialog::SaveToNode(node);
  auto& target = static_cast<TNetBinaryTarget&>(node);
  // A new project resets the target's fonts: the frame's come after.
  target.SetProjectFile(ProjectFileFrame->GetFileName());
  // The frame shows four of the eight bits; the others stay the target's.
  const std::uint8_t shown = 0x27;
  target.SetOptions(static_cast<std::uint8_t>((target.NetSettings().Options & ~shown) | OptionsFrame->GetOptions()));
  target.SetAlParameters(AlParametersFrame->GetValue());
  target.SetLanguageParameter(LanguageParameterFrame->GetValue());
  target.SetFonts(static_cast<const TChangeFonts&>(FontsFrame->GetFonts()));
  target.SetImeModes(ImeFrame->GetModes());
  target.SetVclFlags(static_cast<std::uint8_t>(VclOptionsFrame->GetOptions()));
  target.SetScaling(static_cast<TVclScaling>(VclOptionsFrame->GetScaling()));
  target.SetExcludeProperties(ExcludePropertiesFrame->GetProperties());
}

void TNetBinaryTargetDialog::LoadFromNode(const TNode& node) {
  TFileTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TNetBinaryTarget&>(node);
  const TNetTargetSettings& settings = target.NetSettings();
  ProjectFileFrame->SetFileName(target.GetProjectFile());
  OptionsFrame->SetOptions(settings.Options);
  LanguageParameterFrame->SetValue(settings.LanguageParameter);
  AlParametersFrame->SetValue(settings.AlParameters);
  FontsFrame->ShowDocumentScripts(target.GetDocument());
  if (settings.Fonts) FontsFrame->SetFonts(*settings.Fonts);
  ImeFrame->EnableForDocument(target.GetDocument());
  ImeFrame->SetModes(settings.ImeModes);
  VclOptionsFrame->SetOptions(target.GetVclFlags());
  VclOptionsFrame->SetScaling(target.GetScaling());
  ExcludePropertiesFrame->SetProperties(settings.Excludes);
  UpdateControls();
}

void TNetBinaryTargetDialog::FormShow() {
  TFileTargetDialog::FormShow();
  FontsFrame->FitToControl(FontsSheet);
  ExcludePropertiesFrame->FitToControl(PropertiesSheet);
}

}  // namespace gs
