// The setup program's windows: the wizard frame both setup programs share
// (a side panel with the publisher, Back, Next and Cancel over hidden-tab
// pages), the setup wizard that leads through language, components,
// program languages, folders, the installation and its end, and its small
// dialogs (leaving setup, choosing a folder, a package's password).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/appended_resources.h"
#include "setup/installer.h"
#include "uikit/browse_dialogs.h"
#include "uikit/forms.h"
#include "uikit/wizard.h"

namespace gs {

// Shown under the side picture; a click opens "http://" and the address.
inline constexpr char kPublisherName[] = "Glossant";
inline constexpr char kPublisherWebAddress[] = "www.glossant.org";

// The executable names of the running processes (their files' names).
std::vector<std::string> ListProcessFiles();

// The languages a setup program carries (its "LANGUAGEDLL" resources) are
// written to a private folder as resource files of the program; the user's
// language is switched to when one of them is for it. The folder goes when
// the program ends. Empty when the program carries none.
std::string ExtractLanguageLibraries(const TAppendedResources& resources, const std::string& programName);

class TBaseWizard : public TGsWizardDialog {
  Q_OBJECT

 public:
  explicit TBaseWizard(QWidget* parent = nullptr);
  QLabel* CompanyLabel() const { return companyLabel_; }
  QLabel* WebLabel() const { return webLabel_; }
  void Retranslate() override;

 private:
  QLabel* picture_;
  QLabel* companyLabel_;
  QLabel* webLabel_;
};

class TExitDialog : public TGsDialog {
  Q_OBJECT

 public:
  explicit TExitDialog(QWidget* parent = nullptr);
  QPushButton* ResumeButton() const { return resume_; }
  QPushButton* ExitButton() const { return exit_; }
  void Retranslate() override;

 private:
  QLabel* text1_;
  QLabel* text2_;
  QLabel* text3_;
  QPushButton* resume_;
  QPushButton* exit_;
};

class TBrowseDirectoryDialog : public TGsBrowseDirectoryDialog {
  Q_OBJECT

 public:
  explicit TBrowseDirectoryDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

class TPasswordDialog : public TGsOkCancelDialog {
  Q_OBJECT

 public:
  explicit TPasswordDialog(QWidget* parent = nullptr);
  QLineEdit* PasswordEdit() const { return edit_; }
  void Retranslate() override;

 private:
  QLabel* text_;
  QLabel* label_;
  QLineEdit* edit_;
};

class TMainWizard : public TBaseWizard {
  Q_OBJECT

 public:
  // The payload is read from ProgramFile (the running program by default).
  explicit TMainWizard(std::string programFile, QWidget* parent = nullptr);
  ~TMainWizard() override;

  enum TPage { pgWelcome, pgComponents, pgLanguages, pgDestination, pgFolder, pgInstall, pgComplete };

  TInstaller& Installer() { return *installer_; }
  void InitWizard();
  void UpdateComponentInfo();
  void Retranslate() override;
  // Refused beside a running editor or a second setup (the message shown).
  bool CheckRunningPrograms();

  // Where entries, files and the registry go (tests point them elsewhere).
  std::string ProgramsFolder;
  std::string DesktopFolder;
  TRegistryStore* Registry = nullptr;
  // Whether Finish started the editor or showed the read-me (for tests: the
  // program is not started when StartPrograms is false).
  bool StartPrograms = true;
  std::vector<std::string> StartedCommand;

  QListWidget* LanguageList() const { return languageList_; }
  QListWidget* ComponentsCheckList() const { return componentsList_; }
  QListWidget* LanguagesCheckList() const { return languagesList_; }
  QComboBox* DefaultLanguageCombo() const { return defaultLanguage_; }
  QLineEdit* DestinationEdit() const { return destinationEdit_; }
  QLineEdit* ProgramFolderEdit() const { return programFolderEdit_; }
  QListWidget* ExistingFoldersList() const { return existingFolders_; }
  QCheckBox* CreateIconCheck() const { return createIcon_; }
  QCheckBox* ReadmeCheck() const { return readmeCheck_; }
  QCheckBox* ApplicationCheck() const { return applicationCheck_; }
  QLabel* WelcomeLabel4() const { return welcome4_; }
  QLabel* SpaceRequiredLabel() const { return spaceRequired_; }
  QLabel* ProgressBarLabel() const { return progressLabel_; }

 protected:
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;

 private:
  void BuildPages();
  void FillExistingFolders();
  void RebuildDefaultLanguages();
  void LanguagesItemChanged(QListWidgetItem* item);
  void LanguageListClick();
  void DestinationButtonClick();
  void FileStarting(const std::string& resourceName, bool& skip, const std::string& path);
  void WizardNext(int page, int& next);
  void WizardBeforeNext(int page, bool& allow);
  void WizardAfterNext();
  void WizardValidatePage(int page, bool& valid);
  void WizardPageChange();
  void WizardFinishClick();
  void RunInstallation();
  std::string ReadmeFile() const;

  std::string programFile_;
  std::unique_ptr<TInstaller> installer_;
  bool cancelAsked_ = false;
  bool installed_ = false;
  bool finishing_ = false;

  QLabel* welcome1_;
  QLabel* welcome2_;
  QLabel* welcome3_;
  QLabel* welcome4_;
  QGroupBox* languageGroup_;
  QListWidget* languageList_;
  QLabel* componentLabel_;
  QListWidget* componentsList_;
  QGroupBox* descriptionGroup_;
  QLabel* descriptionLabel_;
  QLabel* spaceRequiredCaption_;
  QLabel* spaceRequired_;
  QLabel* spaceAvailableCaption_;
  QLabel* spaceAvailable_;
  QLabel* languagesLabel_;
  QListWidget* languagesList_;
  QLabel* defaultLanguageLabel_;
  QComboBox* defaultLanguage_;
  QLabel* destination1_;
  QLabel* destination2_;
  QLabel* destination3_;
  QLabel* destination4_;
  QGroupBox* destinationGroup_;
  QLineEdit* destinationEdit_;
  QPushButton* destinationButton_;
  QLabel* folderLabel_;
  QLabel* programFolderLabel_;
  QLineEdit* programFolderEdit_;
  QLabel* existingFoldersLabel_;
  QListWidget* existingFolders_;
  QCheckBox* createIcon_;
  QLabel* installLabel_;
  QLabel* progressLabel_;
  QProgressBar* progressBar_;
  QLabel* complete1_;
  QLabel* complete2_;
  QLabel* complete3_;
  QCheckBox* readmeCheck_;
  QCheckBox* applicationCheck_;
};

}  // namespace gs
