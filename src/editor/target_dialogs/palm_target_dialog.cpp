/*
 * Lets the user edit a Palm target's output kinds, overlay options and the emulator and simulator
 * it is tried in. LoadFromNode copies the target's settings into the widgets and SaveToNode writes
 * them back, both after the base class has handled its own part. Which output files are ticked
 * decides whether the overlay boxes are enabled, so changes in the output frame run
 * UpdateControls. The constructor creates the pages and widgets first and sets their captions
 * last.
 */
#include "editor/target_dialogs/palm_target_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/palm_frames.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "targets/other/palm/palm_strings.h"
#include "targets/other/palm/palm_target.h"
#include "uikit/qt_text.h"

namespace gs {

using target_dialogs::FramePage;

TPalmOutputFileFrame::TPalmOutputFileFrame(QWidget* parent) : TOutputFilesFrame(parent) {
  // The order matters as well as the numbers: LocalizedCheck() and OverlayCheck() find the boxes
  // by position 0 and 1, while 1 and 2 are the bits they stand for.
  AddCheck("LocalizedCheck", 1);
  AddCheck("OverlayCheck", 2);
  TPalmOutputFileFrame::Retranslate();
}

void TPalmOutputFileFrame::Retranslate() {
  TOutputFilesFrame::Retranslate();
  SetCaption(Group(), ToQString(SPalmOutputFilesGroup));
  SetCaption(LocalizedCheck(), ToQString(SPalmLocalizedFiles));
  SetCaption(OverlayCheck(), ToQString(SPalmOverlayFiles));
}

TPalmPRCTargetDialog::TPalmPRCTargetDialog(QWidget* parent) : TFileTargetDialog(parent) {
  setObjectName(QStringLiteral("PalmPRCTargetDialog"));
  LocalizationSheet = AddPage("LocalizationSheet");
  auto* layout = new QVBoxLayout(LocalizationSheet);
  OverlayGroup = new QGroupBox(LocalizationSheet);
  OverlayGroup->setObjectName(QStringLiteral("OverlayGroup"));
  auto* overlay = new QVBoxLayout(OverlayGroup);
  StrippedCheck = new QCheckBox(OverlayGroup);
  StrippedCheck->setObjectName(QStringLiteral("StrippedCheck"));
  CountrySpecificCheck = new QCheckBox(OverlayGroup);
  CountrySpecificCheck->setObjectName(QStringLiteral("CountrySpecificCheck"));
  overlay->addWidget(StrippedCheck);
  overlay->addWidget(CountrySpecificCheck);
  OutputFilesFrame = new TPalmOutputFileFrame(LocalizationSheet);
  UseEmulatorFirstCheck = new QCheckBox(LocalizationSheet);
  UseEmulatorFirstCheck->setObjectName(QStringLiteral("UseEmulatorFirstCheck"));
  layout->addWidget(OverlayGroup);
  layout->addWidget(OutputFilesFrame);
  layout->addWidget(UseEmulatorFirstCheck);
  layout->addStretch(1);
  // Ticking or clearing an output box changes whether overlays are produced, so the overlay boxes
  // have to be enabled or disabled again at once.
  OutputFilesFrame->OnChange = [this](TGsFrame&) { UpdateControls(); };
  EmulatorFrame = new TOptionsPalmEmulatorFrame;
  EmulatorSheet = FramePage(*this, "EmulatorSheet", EmulatorFrame);
  SimulatorFrame = new TOptionsPalmSimulatorFrame;
  SimulatorSheet = FramePage(*this, "SimulatorSheet", SimulatorFrame);
  // Qualified because virtual dispatch in a constructor stops at this class anyway; it has to come
  // last, as the captions go to pages and boxes made above.
  TPalmPRCTargetDialog::Retranslate();
}

void TPalmPRCTargetDialog::Retranslate() {
  TFileTargetDialog::Retranslate();
  setWindowTitle(ToQString(SPalmTargetCaption));
  SetPageCaption(LocalizationSheet, ToQString(SPalmLocalizationSheet));
  SetPageCaption(EmulatorSheet, ToQString(SPalmEmulatorSheet));
  SetPageCaption(SimulatorSheet, ToQString(SPalmSimulatorSheet));
  SetCaption(OverlayGroup, ToQString(SPalmOverlayGroup));
  SetCaption(StrippedCheck, ToQString(SPalmStripped));
  SetCaption(CountrySpecificCheck, ToQString(SPalmCountrySpecific));
  SetCaption(UseEmulatorFirstCheck, ToQString(SPalmUseEmulatorFirst));
}

WideString TPalmPRCTargetDialog::GetFileDialogTitle() const { return LoadResString(SPalmBrowseTitle); }
TOutputItems TPalmPRCTargetDialog::GetOutputItems() const { return OutputFilesFrame->GetItems(); }
void TPalmPRCTargetDialog::ShowOutputItems(TOutputItems items) { OutputFilesFrame->SetItems(items); }

void TPalmPRCTargetDialog::UpdateControls() {
  TFileTargetDialog::UpdateControls();
  // Covers a call made before the constructor has created the output frame, which GetOutputItems
  // dereferences. The overlay group and its two boxes are created before that frame, so this one
  // test covers them too; keep that order.
  if (!OutputFilesFrame) return;
  const bool overlays = GetOutputItems().Has(oiResourceLibrary);  // overlays take the second output bit
  // Disabling leaves the ticks as they are, so they reappear unchanged when overlays are switched
  // on again.
  OverlayGroup->setEnabled(overlays);
  StrippedCheck->setEnabled(overlays);
  CountrySpecificCheck->setEnabled(overlays);
}

void TPalmPRCTargetDialog::SetDefaults() {
  TFileTargetDialog::SetDefaults();
  UseEmulatorFirstCheck->setChecked(false);
  StrippedCheck->setChecked(false);
  CountrySpecificCheck->setChecked(false);
  UpdateControls();
}

void TPalmPRCTargetDialog::SaveToNode(TNode& node) {
  TFileTargetDialog::SaveToNode(node);
  // The cast is unchecked: the node passed in must be a TPalmPRCTarget.
  auto& target = static_cast<TPalmPRCTarget&>(node);
  target.SetOutputItems(GetOutputItems());
  target.SetUseEmulator(UseEmulatorFirstCheck->isChecked());
  // Packs two boxes into one value: stripped adds 1 and country-specific adds 2, so both ticked
  // give 3. Ticks count even while the boxes are disabled.
  std::uint8_t overlay = 0;
  if (StrippedCheck->isChecked()) overlay |= 1;
  if (CountrySpecificCheck->isChecked()) overlay |= 2;
  target.SetOverlayOptions(overlay);
  // The frame's contents go into a temporary first, so that an unchanged emulator neither
  // overwrites the target's nor marks the target as modified. The simulator below is handled the
  // same way.
  TPalmEmulator emulator;
  EmulatorFrame->SaveTester(emulator);
  if (!emulator.IsEqual(target.Emulator())) {
    target.Emulator().Assign(emulator);
    target.Modified();
  }
  TPalmSimulator simulator;
  SimulatorFrame->SaveTester(simulator);
  if (!simulator.IsEqual(target.Simulator())) {
    target.Simulator().Assign(simulator);
    target.Modified();
  }
}

void TPalmPRCTargetDialog::LoadFromNode(const TNode& node) {
  TFileTargetDialog::LoadFromNode(node);
  auto& target = const_cast<TPalmPRCTarget&>(static_cast<const TPalmPRCTarget&>(node));
  ShowOutputItems(target.GetOutputItems());
  UseEmulatorFirstCheck->setChecked(target.GetUseEmulator());
  // Undoes the packing of SaveToNode: a stored 2 clears the first box and ticks the second.
  StrippedCheck->setChecked(target.GetOverlayOptions() & 1);
  CountrySpecificCheck->setChecked(target.GetOverlayOptions() & 2);
  EmulatorFrame->LoadTester(target.Emulator());
  SimulatorFrame->LoadTester(target.Simulator());
  // Runs after the output items are shown, so the overlay boxes match the loaded target.
  UpdateControls();
}

}  // namespace gs
