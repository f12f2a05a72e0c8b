// The wizard that makes a new project (File | New) or adds a target to an
// open one: the file or database to localize, its file type, the options of
// that kind of target, the project information, the languages and the
// files of existing translations. The targets are built in a document of
// the wizard's own, which the caller takes on Finish.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/document/document.h"
#include "project/targets/targets.h"
#include "uikit/wizard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

namespace gs {

class TIniFrame;
class TXmlFrame;
class TStorageTarget;

// Page indexes, in page order.
enum TProjectWizardPage : int {
  pwTargetType = 0,
  pwFileTarget,
  pwFileType,
  pwDatabase,
  pwTables,
  pwVcl,
  pwWindowsResources,
  pwNet,
  pwSource,
  pwSymbian,
  pwXml,
  pwIni,
  pwKey,
  pwStreamServe,
  pwInformation,
  pwLanguages,
  pwImport,
  pwFinish,
  pwPageCount
};

enum class TWizardTargetKind { File, Database };

class TProjectWizard : public TGsWizardDialog {
  Q_OBJECT

 public:
  explicit TProjectWizard(QWidget* parent = nullptr);
  ~TProjectWizard() override;

  // Target mode: the targets are meant for this open project. Set before
  // the wizard is shown.
  void SetExistingProject(TDocument* project);
  TDocument* ExistingProject() const { return existingProject_; }
  bool TargetMode() const { return existingProject_ != nullptr; }

  // The own document's targets, still owned by the wizard.
  TDocument& OwnDocument() const { return *document_; }
  TWizardTargetKind TargetKind() const { return targetKind_; }
  // The first target by name; nil before any was made.
  TTarget* FirstTarget() const;

  // Page 0's buttons: set the kind, then step on.
  void ChooseFile();
  void ChooseDatabase();

  // The files to localize (the file page's list); the first one counts.
  void SetSelectedFiles(const std::vector<std::string>& files);
  std::vector<std::string> SelectedFiles() const;
  // The first selected file, '' when none.
  std::string GetFileName() const;

  // The file-type page: the entries made for the selected file and the
  // chosen one (nil when none).
  int BuildFileTypeList();
  int FileTypeCount() const;
  TTargetClass GetFileType() const;
  void SelectFileType(TTargetClass targetClass);
  bool IsMultiFileKind() const;

  // The languages page.
  void AddLanguage(const AnsiString& code);
  std::vector<AnsiString> Languages() const;
  void SetNativeLanguage(const AnsiString& code);
  AnsiString NativeLanguage() const;

  TIniFrame& IniFrame() const { return *iniFrame_; }
  TXmlFrame& XmlFrame() const { return *xmlFrame_; }
  QTreeWidget* ImportTree() const { return importTree_; }
  QLineEdit* AuthorEdit() const { return authorEdit_; }
  QLineEdit* OrganizationEdit() const { return organizationEdit_; }
  QPlainTextEdit* DescriptionMemo() const { return descriptionMemo_; }

  // New-project mode, after Finish: the languages and the summary go into
  // the own document, which is handed over.
  std::unique_ptr<TDocument> CreateDocument();
  // In target mode: the targets built, handed over for the open project.
  std::vector<std::unique_ptr<TTarget>> TakeTargets();

  void Retranslate() override;

 protected:
  void FormShow() override;

 private:
  void BuildPages();
  void WizardValidatePage(int page, bool& valid);
  void WizardNext(int page, int& next);
  void WizardBeforeNext(int page, bool& allow);
  void WizardAfterNext();
  void WizardPageChange(int oldPage);
  int FinishPage() const { return TargetMode() ? pwFinish : pwInformation; }
  int PageAfterTargets() const;
  void RemoveTargets();
  void CreateFileTargets();
  void RebuildImportTree();
  void FillNativeLanguages();

  std::unique_ptr<TDocument> document_;
  TDocument* existingProject_ = nullptr;
  TWizardTargetKind targetKind_ = TWizardTargetKind::File;
  std::string lastFolder_;

  QLabel* welcomeLabel1_ = nullptr;
  QLabel* welcomeLabel2_ = nullptr;
  TGsButton* fileButton_ = nullptr;
  TGsButton* databaseButton_ = nullptr;
  QLabel* fileTargetLabel_ = nullptr;
  QListWidget* fileList_ = nullptr;
  TGsButton* fileBrowseButton_ = nullptr;
  QLabel* fileTypeLabel_ = nullptr;
  QListWidget* fileTypeList_ = nullptr;
  QCheckBox* allFilesCheck_ = nullptr;
  QCheckBox* subDirsCheck_ = nullptr;
  std::vector<TTargetClass> fileTypes_;
  QLabel* databaseLabel_ = nullptr;
  QLabel* xmlLabel_ = nullptr;
  TXmlFrame* xmlFrame_ = nullptr;
  QLabel* iniLabel_ = nullptr;
  TIniFrame* iniFrame_ = nullptr;
  QLabel* informationLabel_ = nullptr;
  QLabel* authorLabel_ = nullptr;
  QLabel* organizationLabel_ = nullptr;
  QLabel* descriptionLabel_ = nullptr;
  QLineEdit* authorEdit_ = nullptr;
  QLineEdit* organizationEdit_ = nullptr;
  QPlainTextEdit* descriptionMemo_ = nullptr;
  QLabel* languagesLabel_ = nullptr;
  QListWidget* languagesList_ = nullptr;
  QLabel* nativeLanguageLabel_ = nullptr;
  QComboBox* nativeLanguageCombo_ = nullptr;
  QLabel* importLabel_ = nullptr;
  QTreeWidget* importTree_ = nullptr;
  QLabel* finishLabel_ = nullptr;
};

// File | New: runs the wizard; on Finish the new project, scanned, else nil.
std::unique_ptr<TDocument> RunNewProjectWizard(QWidget* parent);

}  // namespace gs
