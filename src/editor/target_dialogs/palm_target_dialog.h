// The property dialog of a Palm OS resource database: localized copies,
// overlay databases or both, and the emulator and simulator the result is
// tried in.
#pragma once

#include "editor/properties/target_dialog.h"
#include "editor/wizard/target_option_frames.h"

class QCheckBox;
class QGroupBox;

namespace gs {

class TOptionsPalmEmulatorFrame;
class TOptionsPalmSimulatorFrame;

// Bit 0 localized files, bit 1 overlay files.
class TPalmOutputFileFrame : public TOutputFilesFrame {
  Q_OBJECT

 public:
  explicit TPalmOutputFileFrame(QWidget* parent = nullptr);
  QCheckBox* LocalizedCheck() const { return Check(0); }
  QCheckBox* OverlayCheck() const { return Check(1); }
  void Retranslate() override;
};

class TPalmPRCTargetDialog : public TFileTargetDialog {
  Q_OBJECT

 public:
  explicit TPalmPRCTargetDialog(QWidget* parent = nullptr);

  WideString GetFileDialogTitle() const override;
  TOutputItems GetOutputItems() const override;
  void ShowOutputItems(TOutputItems items) override;
  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* LocalizationSheet = nullptr;
  QGroupBox* OverlayGroup = nullptr;
  QCheckBox* StrippedCheck = nullptr;
  QCheckBox* CountrySpecificCheck = nullptr;
  TPalmOutputFileFrame* OutputFilesFrame = nullptr;
  QCheckBox* UseEmulatorFirstCheck = nullptr;
  QWidget* EmulatorSheet = nullptr;
  TOptionsPalmEmulatorFrame* EmulatorFrame = nullptr;
  QWidget* SimulatorSheet = nullptr;
  TOptionsPalmSimulatorFrame* SimulatorFrame = nullptr;
};

}  // namespace gs
