// The uninstall program's window: remove either everything in the
// installation folder or only what the uninstall log lists, show what could
// not be removed, then remove the uninstall entry and the program itself.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <string>

#include "platform/registry_store.h"
#include "setup/setup_wizard.h"

namespace gs {

class TMainForm : public TBaseWizard {
  Q_OBJECT

 public:
  // ProgramFile is the uninstaller's own file; its folder is the
  // installation.
  explicit TMainForm(std::string programFile, QWidget* parent = nullptr);

  enum TPage { pgOptions, pgUninstall, pgComplete };

  void Retranslate() override;
  void RemoveInstalled();
  void RemoveAll();
  // Whether the folder is an installation: it holds the uninstall log, or
  // the product key names it. Nothing is removed from any other folder.
  bool IsInstallation() const { return isInstallation_; }

  std::string InstallDir() const { return installDir_; }
  std::string LogFile() const { return logFile_; }
  // Where menu entries and the desktop entry were made (tests point them
  // elsewhere), and the registry the entries are removed from.
  std::string ProgramsFolder;
  std::string DesktopFolder;
  TRegistryStore* Registry = nullptr;
  // False in tests: Finish leaves the program file where it is.
  bool RemoveSelf = true;

  QRadioButton* AllRadio() const { return allRadio_; }
  QRadioButton* InstalledRadio() const { return installedRadio_; }
  QCheckBox* RemoveTmCheck() const { return removeTm_; }
  QPlainTextEdit* ErrorMemo() const { return errorMemo_; }
  QLabel* ErrorLabel() const { return errorLabel_; }
  QLabel* InstallDirLabel() const { return installDirLabel_; }

 private:
  void WizardAfterNext();
  void WizardFinishClick();
  void UpdateMethod();
  void StepProgress();

  std::string programFile_;
  std::string installDir_;
  std::string logFile_;
  bool isInstallation_ = false;
  bool removed_ = false;

  QLabel* options1_;
  QLabel* options2_;
  QGroupBox* methodGroup_;
  QLabel* installDirLabel_;
  QRadioButton* allRadio_;
  QRadioButton* installedRadio_;
  QCheckBox* removeTm_;
  QGroupBox* languageGroup_;
  QListWidget* languageList_;
  QLabel* progressLabel_;
  QProgressBar* progressBar_;
  QLabel* complete1_;
  QLabel* complete3_;
  QLabel* errorLabel_;
  QPlainTextEdit* errorMemo_;
};

}  // namespace gs
