/*
 * Builds the property dialogs of the .NET targets on top of the general project, group, folder and
 * bundle dialogs. TNetSettingsPages adds the shared pages to a host dialog and moves values
 * between their frames and a TNetSettingsHolder. The project and group dialogs each own one such
 * object and forward defaults, loading, saving, showing and translation to it after their base
 * class has done its part. The resource dialog needs only the excluded properties, so it holds
 * that frame directly. The Visual Studio and Borland classes mainly add an object name and a
 * window title.
 */
#include "editor/target_dialogs/net_target_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <filesystem>

#include "editor/properties/localized_file_frame.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/net_frames.h"
#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "platform/unicode.h"
#include "project/targets/file_targets.h"
#include "targets/windows/dotnet/net_group_targets.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resource_target.h"
#include "targets/windows/dotnet/net_target_settings.h"
#include "uikit/qt_text.h"

namespace gs {

using target_dialogs::AddToPage;
using target_dialogs::FramePage;

// --- the shared pages ----------------------------------------------------------------------

TNetSettingsPages::TNetSettingsPages(TTargetDialog& dialog) : Dialog(dialog) {
  // The pages are added to the dialog in the order they are built here: settings, fonts, input
  // methods, properties.
  SettingsSheet = dialog.AddPage("SettingsSheet");
  auto* settings = new QVBoxLayout(SettingsSheet);
  OptionsFrame = new TNetOptionsFrame(SettingsSheet);
  LanguageParameterFrame = new TNetLanguageParameterFrame(SettingsSheet);
  AlParametersFrame = new TAlParametersFrame(SettingsSheet);
  settings->addWidget(OptionsFrame);
  settings->addWidget(LanguageParameterFrame);
  settings->addWidget(AlParametersFrame);
  settings->addStretch(1);
  // This frame is made without a parent and then handed to FramePage, unlike the frames above,
  // which are created straight on their sheet.
  FontsFrame = new TFontsChangeFrame;
  FontsFrame->setObjectName(QStringLiteral("FontsFrame"));
  // Set before the frame receives any fonts, so that Load and SetDefaults work on a frame that
  // knows its purpose.
  FontsFrame->SetPurpose(fpNet);
  FontsSheet = FramePage(dialog, "FontsSheet", FontsFrame);
  ImeFrame = new TImeModesFrame;
  ImeSheet = FramePage(dialog, "ImeSheet", ImeFrame);
  ExcludePropertiesFrame = new TNetExcludePropertiesFrame;
  PropertiesSheet = FramePage(dialog, "PropertiesSheet", ExcludePropertiesFrame);
}

// Captions are set only here, so the owner must call this once after construction as well as on a
// language change.
void TNetSettingsPages::Retranslate() {
  Dialog.SetPageCaption(SettingsSheet, ToQString(SNetSettingsSheet));
  Dialog.SetPageCaption(FontsSheet, ToQString(SNetFontsSheet));
  Dialog.SetPageCaption(ImeSheet, ToQString(SNetImeSheet));
  Dialog.SetPageCaption(PropertiesSheet, ToQString(SNetPropertiesSheet));
}

// The options go back to 155, which is 128 + 16 + 8 + 2 + 1, so bits 0, 1, 3, 4 and 7 are set. The
// language and linker texts become empty.
void TNetSettingsPages::SetDefaults() {
  OptionsFrame->SetDefaults();
  LanguageParameterFrame->SetDefaults();
  AlParametersFrame->SetDefaults();
  FontsFrame->SetDefaults();
  ImeFrame->SetDefaults();
  ExcludePropertiesFrame->SetDefaults();
}

// Overwrites the frames from the holder without changing it. The font and input method frames get
// the document before their stored values.
void TNetSettingsPages::Load(const TNetSettingsHolder& holder, const TDocument* document) {
  const TNetTargetSettings& settings = holder.NetSettings();
  OptionsFrame->SetOptions(settings.Options);
  LanguageParameterFrame->SetValue(settings.LanguageParameter);
  AlParametersFrame->SetValue(settings.AlParameters);
  FontsFrame->ShowDocumentScripts(document);
  // The fonts are held through something that can be null. Without them the font frame keeps what
  // it had.
  if (settings.Fonts) FontsFrame->SetFonts(*settings.Fonts);
  ImeFrame->EnableForDocument(document);
  ImeFrame->SetModes(settings.ImeModes);
  ExcludePropertiesFrame->SetProperties(settings.Excludes);
}

// The counterpart of Load: each value Load reads from the settings is written back through its own
// setter. A new setting has to be added in both methods and in SetDefaults.
void TNetSettingsPages::Save(TNetSettingsHolder& holder) {
  holder.SetOptions(OptionsFrame->GetOptions());
  holder.SetAlParameters(AlParametersFrame->GetValue());
  holder.SetLanguageParameter(LanguageParameterFrame->GetValue());
  holder.SetFonts(static_cast<const TChangeFonts&>(FontsFrame->GetFonts()));
  holder.SetImeModes(ImeFrame->GetModes());
  holder.SetExcludeProperties(ExcludePropertiesFrame->GetProperties());
}

// Resizes the two frames to their sheets. The dialogs call it from FormShow, after the base class
// has handled the event.
void TNetSettingsPages::Fit() {
  FontsFrame->FitToControl(FontsSheet);
  ExcludePropertiesFrame->FitToControl(PropertiesSheet);
}

// --- projects --------------------------------------------------------------------------------

TNetProjectTargetDialog::TNetProjectTargetDialog(QWidget* parent)
    : TProjectTargetDialog(parent), pages_(std::make_unique<TNetSettingsPages>(*this)) {
  // The output page depends on a check box in this frame, so each reported change runs the
  // dialog's own update. It can only be connected once the pages exist.
  pages_->OptionsFrame->OnChange = [this](TGsFrame&) { UpdateControls(); };
  TNetProjectTargetDialog::Retranslate();
}

TNetProjectTargetDialog::~TNetProjectTargetDialog() = default;

void TNetProjectTargetDialog::Retranslate() {
  TProjectTargetDialog::Retranslate();
  // The base texts are set in any case; the page captions need the pages object.
  if (pages_) pages_->Retranslate();
}

void TNetProjectTargetDialog::UpdateControls() {
  TProjectTargetDialog::UpdateControls();
  // Without satellite assemblies nothing is written to the output folder.
  // The frame reports a change before it applies its own rules, so they
  // are applied here first.
  if (!pages_) return;
  pages_->OptionsFrame->UpdateControls();
  // Read after the frame has applied its rules, as these may alter the check box.
  SetPageVisible(OutputSheet(), pages_->OptionsFrame->CreateAssemblyCheck->isChecked());
}

void TNetProjectTargetDialog::SetDefaults() {
  TProjectTargetDialog::SetDefaults();
  pages_->SetDefaults();
  // The defaults can change the satellite assembly box, so the output page's visibility is worked
  // out again.
  UpdateControls();
}

void TNetProjectTargetDialog::SaveToNode(TNode& node) {
  TProjectTargetDialog::SaveToNode(node);
  // The cast is unchecked: the node must be a TNetProjectTarget, or the behaviour is undefined.
  // The same holds for LoadFromNode.
  pages_->Save(static_cast<TNetProjectTarget&>(node));
}

void TNetProjectTargetDialog::LoadFromNode(const TNode& node) {
  TProjectTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TNetProjectTarget&>(node);
  pages_->Load(target, target.GetDocument());
  // Loading may have changed the box that decides on the output page, so this comes after the
  // pages are filled.
  UpdateControls();
}

void TNetProjectTargetDialog::FormShow() {
  TProjectTargetDialog::FormShow();
  pages_->Fit();
}

TVisualStudioNetProjectTargetDialog::TVisualStudioNetProjectTargetDialog(QWidget* parent)
    : TNetProjectTargetDialog(parent) {
  setObjectName(QStringLiteral("VisualStudioNetProjectTargetDialog"));
  // Each class in the chain calls its own version in its constructor. The most derived one runs
  // last, so its window title is the one that stays.
  TVisualStudioNetProjectTargetDialog::Retranslate();
}

void TVisualStudioNetProjectTargetDialog::Retranslate() {
  TNetProjectTargetDialog::Retranslate();
  setWindowTitle(ToQString(SVisualStudioNetProjectCaption));
}

void TVisualStudioNetProjectTargetDialog::SetDefaults() {
  TNetProjectTargetDialog::SetDefaults();
  // The pointer is null when the working copy is not a file target; the output folder then keeps
  // the value the base defaults gave it.
  const auto* copy = dynamic_cast<const TFileTarget*>(&UpdateWorkingCopy());
  const std::string view = copy ? copy->GetViewFileName() : std::string();
  // A view file of /work/bin/App.exe puts /work/bin into the edit. A bare App.exe has no parent
  // folder, so the edit becomes empty.
  if (!view.empty())
    LocalizedFileFrame()->OutputDirEdit()->setText(
        Utf8ToQString(std::filesystem::path(view).parent_path().string()));
}

TBorlandNetProjectTargetDialog::TBorlandNetProjectTargetDialog(QWidget* parent) : TNetProjectTargetDialog(parent) {
  setObjectName(QStringLiteral("BorlandNetProjectTargetDialog"));
  TBorlandNetProjectTargetDialog::Retranslate();
}

void TBorlandNetProjectTargetDialog::Retranslate() {
  TNetProjectTargetDialog::Retranslate();
  setWindowTitle(ToQString(SBorlandNetProjectCaption));
}

// --- solutions and project groups -------------------------------------------------------------

TNetProjectGroupTargetDialog::TNetProjectGroupTargetDialog(QWidget* parent)
    : TProjectGroupTargetDialog(parent), pages_(std::make_unique<TNetSettingsPages>(*this)) {
  // No change handler is connected here, so in group dialogs the options do not show or hide an
  // output page.
  TNetProjectGroupTargetDialog::Retranslate();
}

TNetProjectGroupTargetDialog::~TNetProjectGroupTargetDialog() = default;

void TNetProjectGroupTargetDialog::Retranslate() {
  TProjectGroupTargetDialog::Retranslate();
  if (pages_) pages_->Retranslate();
}

void TNetProjectGroupTargetDialog::SetDefaults() {
  TProjectGroupTargetDialog::SetDefaults();
  pages_->SetDefaults();
}

void TNetProjectGroupTargetDialog::SaveToNode(TNode& node) {
  TProjectGroupTargetDialog::SaveToNode(node);
  // Unchecked cast: only a TNetProjectGroupTarget may be passed, here and in LoadFromNode.
  pages_->Save(static_cast<TNetProjectGroupTarget&>(node));
}

void TNetProjectGroupTargetDialog::LoadFromNode(const TNode& node) {
  TProjectGroupTargetDialog::LoadFromNode(node);
  const auto& target = static_cast<const TNetProjectGroupTarget&>(node);
  // The document comes from the target itself and serves the font and input method frames.
  pages_->Load(target, target.GetDocument());
}

void TNetProjectGroupTargetDialog::FormShow() {
  TProjectGroupTargetDialog::FormShow();
  pages_->Fit();
}

TVisualStudioNetSolutionTargetDialog::TVisualStudioNetSolutionTargetDialog(QWidget* parent)
    : TNetProjectGroupTargetDialog(parent) {
  setObjectName(QStringLiteral("VisualStudioNetSolutionTargetDialog"));
  TVisualStudioNetSolutionTargetDialog::Retranslate();
}

void TVisualStudioNetSolutionTargetDialog::Retranslate() {
  TNetProjectGroupTargetDialog::Retranslate();
  setWindowTitle(ToQString(SVisualStudioNetSolutionCaption));
}

TBorlandNetProjectGroupTargetDialog::TBorlandNetProjectGroupTargetDialog(QWidget* parent)
    : TNetProjectGroupTargetDialog(parent) {
  setObjectName(QStringLiteral("BorlandNetProjectGroupTargetDialog"));
  TBorlandNetProjectGroupTargetDialog::Retranslate();
}

void TBorlandNetProjectGroupTargetDialog::Retranslate() {
  TNetProjectGroupTargetDialog::Retranslate();
  setWindowTitle(ToQString(SBorlandNetProjectGroupCaption));
}

TVisualStudioNetProjectFolderDialog::TVisualStudioNetProjectFolderDialog(QWidget* parent)
    : TNetProjectFolderDialog(parent) {
  setObjectName(QStringLiteral("VisualStudioNetProjectFolderDialog"));
  // Folder dialogs have no .NET pages, so translating them comes down to the base texts and the
  // title.
  TVisualStudioNetProjectFolderDialog::Retranslate();
}

void TVisualStudioNetProjectFolderDialog::Retranslate() {
  TNetProjectFolderDialog::Retranslate();
  setWindowTitle(ToQString(SVisualStudioNetProjectFolderCaption));
}

TBorlandNetProjectFolderDialog::TBorlandNetProjectFolderDialog(QWidget* parent) : TNetProjectFolderDialog(parent) {
  setObjectName(QStringLiteral("BorlandNetProjectFolderDialog"));
  TBorlandNetProjectFolderDialog::Retranslate();
}

void TBorlandNetProjectFolderDialog::Retranslate() {
  TNetProjectFolderDialog::Retranslate();
  setWindowTitle(ToQString(SBorlandNetProjectFolderCaption));
}

// --- resource files --------------------------------------------------------------------------

TNetResourceTargetDialog::TNetResourceTargetDialog(QWidget* parent) : TBundleTargetDialog(parent) {
  setObjectName(QStringLiteral("NetResourceTargetDialog"));
  ExcludePropertiesFrame = new TNetExcludePropertiesFrame;
  // The page must exist before Retranslate below, which sets its caption.
  PropertiesSheet = FramePage(*this, "PropertiesSheet", ExcludePropertiesFrame);
  TNetResourceTargetDialog::Retranslate();
}

void TNetResourceTargetDialog::Retranslate() {
  TBundleTargetDialog::Retranslate();
  setWindowTitle(ToQString(SNetResourceCaption));
  SetPageCaption(PropertiesSheet, ToQString(SNetPropertiesSheet));
}

void TNetResourceTargetDialog::SetDefaults() {
  TBundleTargetDialog::SetDefaults();
  ExcludePropertiesFrame->SetDefaults();
}

void TNetResourceTargetDialog::SaveToNode(TNode& node) {
  TBundleTargetDialog::SaveToNode(node);
  // Only the excluded properties are written here; the other values are left to the base dialog.
  // The node must be a TNetResourceTarget.
  static_cast<TNetResourceTarget&>(node).SetExcludeProperties(ExcludePropertiesFrame->GetProperties());
}

void TNetResourceTargetDialog::LoadFromNode(const TNode& node) {
  TBundleTargetDialog::LoadFromNode(node);
  // Reads the list from the same settings structure the project pages use, though the remaining
  // fields are not shown in this dialog.
  ExcludePropertiesFrame->SetProperties(static_cast<const TNetResourceTarget&>(node).NetSettings().Excludes);
}

void TNetResourceTargetDialog::FormShow() {
  TBundleTargetDialog::FormShow();
  ExcludePropertiesFrame->FitToControl(PropertiesSheet);
}

}  // namespace gs
