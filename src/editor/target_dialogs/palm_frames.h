// The Palm OS Emulator and Simulator settings in the editor: the settings
// frame of one tester (program, quit flag, one session or ROM image per
// language), the dialog that edits one such entry, and "Palm Run Options",
// which asks for a tester when a run finds none.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/options/options_frames.h"
#include "foundation/project_languages.h"
#include "targets/other/palm/palm_run.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace gs {

class TPalmItemDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  TPalmItemDialog(TPalmTesterMode mode, QWidget* parent = nullptr);

  // Without a language: the entry is the default one.
  void SetDefaultMode(bool on);
  bool DefaultMode() const { return defaultMode_; }
  void SetItem(const TPalmItem& item);
  TPalmItem GetItem() const;
  void FileNameButtonClick();
  void Retranslate() override;

  std::vector<TPalmItem> Others;
  std::string InitialFolder;

  QGroupBox* FileNameGroup = nullptr;
  QLineEdit* FileNameEdit = nullptr;
  QPushButton* FileNameButton = nullptr;
  QGroupBox* LanguageGroup = nullptr;
  QComboBox* LanguageCombo = nullptr;
  QLabel* DefaultLabel = nullptr;

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  TPalmItemDialogModel model_;
  TPalmTesterMode mode_;
  TGsValueList languages_;
  bool defaultMode_ = false;
};

class TPalmTesterFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  TPalmTesterFrame(TPalmTesterMode mode, QWidget* parent = nullptr);

  void LoadTester(const TPalmTester& tester);
  void SaveTester(TPalmTester& tester) const;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  void ApplicationButtonClick();
  void AddButtonClick();
  void EditButtonClick();
  void RemoveButtonClick();
  // The entry dialog; tests replace it. False: cancelled.
  std::function<bool(TPalmItem& item, bool defaultMode, const std::vector<TPalmItem>& others)> EditItem;

  QGroupBox* EmulatorGroup = nullptr;
  QLineEdit* ApplicationEdit = nullptr;
  QPushButton* ApplicationButton = nullptr;
  QCheckBox* CloseApplicationCheck = nullptr;
  QGroupBox* SessionsGroup = nullptr;
  QTreeWidget* List = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, class QEvent* event) override;

 private:
  void ShowRows();
  int SelectedRow() const;
  TPalmTesterFrameModel model_;
};

class TOptionsPalmEmulatorFrame : public TPalmTesterFrame {
  Q_OBJECT

 public:
  explicit TOptionsPalmEmulatorFrame(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
};

class TOptionsPalmSimulatorFrame : public TPalmTesterFrame {
  Q_OBJECT

 public:
  explicit TOptionsPalmSimulatorFrame(QWidget* parent = nullptr);
  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
};

class TPalmPRCRunDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TPalmPRCRunDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  QTabWidget* PageControl = nullptr;
  QWidget* EmulatorSheet = nullptr;
  QWidget* SimulatorSheet = nullptr;
  TOptionsPalmEmulatorFrame* EmulatorFrame = nullptr;
  TOptionsPalmSimulatorFrame* SimulatorFrame = nullptr;
  QCheckBox* UseEmulatorFirstCheck = nullptr;

 protected:
  void FormCloseQuery(bool& canClose) override;
};

// "Palm Run Options" behind the model's interface.
void RegisterPalmRunDialog();

}  // namespace gs
