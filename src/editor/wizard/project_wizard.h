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
#include "project/document/document_commands.h"
#include "project/targets/targets.h"
#include "uikit/wizard.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TDatabaseFrame;
class TDrcFileFrame;
class TFieldsFrame;
class TIniFrame;
class TKeyFormatFrame;
class TLanguageCodesFrame;
class TLocalizedMultilingualOutputFilesFrame;
class TNetProjectFileFrame;
class TSelectFileFrame;
class TSelectFileTypeFrame;
class TSelectServiceFrame;
class TSourceCodeFrame;
class TStorageTarget;
class TSymbianTasksFrame;
class TVclOptionsFrame;
class TWindowsBinaryOutputFilesFrame;
class TWindowsResourcesFrame;
class TXmlFrame;
class TXmlOptionsFrame;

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
  TSelectFileFrame& SelectFileFrame() const { return *selectFileFrame_; }
  TSelectFileTypeFrame& FileTypeFrame() const { return *fileTypeFrame_; }
  TDatabaseFrame& DatabaseFrame() const { return *databaseFrame_; }
  TFieldsFrame& DatabaseFieldsFrame() const { return *fieldsFrame_; }
  QGroupBox* DatabaseArchitectureGroup() const { return architectureGroup_; }
  QRadioButton* CloningRadio() const { return cloningRadio_; }
  TWindowsBinaryOutputFilesFrame& VclOutputFilesFrame() const { return *vclOutputFilesFrame_; }
  TDrcFileFrame& DrcFileFrame() const { return *drcFileFrame_; }
  TVclOptionsFrame& VclOptionsFrame() const { return *vclOptionsFrame_; }
  TWindowsResourcesFrame& WindowsResourcesFrame() const { return *windowsResourcesFrame_; }
  TNetProjectFileFrame& NetProjectFileFrame() const { return *netProjectFileFrame_; }
  TSourceCodeFrame& SourceCodeFrame() const { return *sourceCodeFrame_; }
  QComboBox* SymbianSdkCombo() const { return symbianSdkCombo_; }
  QComboBox* SymbianDefineCombo() const { return symbianDefineCombo_; }
  TSymbianTasksFrame& SymbianTasksFrame() const { return *symbianTasksFrame_; }
  TXmlOptionsFrame& XmlOptionsFrame() const { return *xmlOptionsFrame_; }
  TLocalizedMultilingualOutputFilesFrame& XmlOutputFilesFrame() const { return *xmlOutputFilesFrame_; }
  QCheckBox* XmlSegmentationCheck() const { return xmlSegmentationCheck_; }
  TKeyFormatFrame& KeyFrame() const { return *keyFrame_; }
  QTreeWidget* ImportTree() const { return importTree_; }
  TGsButton* ImportAddButton() const { return importAddButton_; }
  TGsButton* ImportRemoveButton() const { return importRemoveButton_; }
  TGsButton* ImportRemoveAllButton() const { return importRemoveAllButton_; }
  // The Import page's Add for chosen files, under the selected language.
  void AddImportFiles(const std::vector<std::string>& files);
  // The listed import files with their language codes.
  std::vector<std::pair<AnsiString, std::string>> ImportFiles() const;
  QLineEdit* AuthorEdit() const { return authorEdit_; }
  QLineEdit* OrganizationEdit() const { return organizationEdit_; }
  QPlainTextEdit* DescriptionMemo() const { return descriptionMemo_; }
  // Shown only when a service is configured.
  TSelectServiceFrame* ServiceFrame() const { return serviceFrame_; }

  // New-project mode, after Finish: the languages and the summary go into
  // the own document, which is handed over.
  std::unique_ptr<TDocument> CreateDocument();
  // In target mode: the targets built, handed over for the open project.
  std::vector<std::unique_ptr<TTarget>> TakeTargets();
  // After the caller has scanned the new project: the Import page's files
  // into the first target.
  void ImportTranslations(TDocument& document);

  void Retranslate() override;

 protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPages();
  void WizardValidatePage(int page, bool& valid);
  void WizardNext(int page, int& next);
  void WizardBeforeNext(int page, bool& allow);
  void WizardAfterNext();
  void WizardPageChange(int oldPage);
  void FormClose();
  void ArrangeTablesPage();
  void CreateDatabaseTarget();
  void UpdateImportButtons();
  void ImportAddClick();
  void ImportRemoveClick();
  QString ImportLanguageOf(QTreeWidgetItem* item) const;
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
  TSelectFileFrame* selectFileFrame_ = nullptr;
  TSelectFileTypeFrame* fileTypeFrame_ = nullptr;
  QLabel* databaseLabel_ = nullptr;
  QGroupBox* databaseGroup_ = nullptr;
  TDatabaseFrame* databaseFrame_ = nullptr;
  QLabel* tablesLabel_ = nullptr;
  QGroupBox* tablesGroup_ = nullptr;
  TFieldsFrame* fieldsFrame_ = nullptr;
  QGroupBox* architectureGroup_ = nullptr;
  QRadioButton* fieldRadio_ = nullptr;
  QRadioButton* cloningRadio_ = nullptr;
  QLabel* vclLabel_ = nullptr;
  TWindowsBinaryOutputFilesFrame* vclOutputFilesFrame_ = nullptr;
  TDrcFileFrame* drcFileFrame_ = nullptr;
  TVclOptionsFrame* vclOptionsFrame_ = nullptr;
  QLabel* windowsResourcesLabel_ = nullptr;
  TWindowsResourcesFrame* windowsResourcesFrame_ = nullptr;
  QLabel* netLabel_ = nullptr;
  TNetProjectFileFrame* netProjectFileFrame_ = nullptr;
  QLabel* sourceLabel_ = nullptr;
  TSourceCodeFrame* sourceCodeFrame_ = nullptr;
  QLabel* symbianLabel_ = nullptr;
  QLabel* symbianSdkLabel_ = nullptr;
  QComboBox* symbianSdkCombo_ = nullptr;
  QLabel* symbianDefineLabel_ = nullptr;
  QComboBox* symbianDefineCombo_ = nullptr;
  TSymbianTasksFrame* symbianTasksFrame_ = nullptr;
  QGroupBox* xmlTagsGroup_ = nullptr;
  TXmlOptionsFrame* xmlOptionsFrame_ = nullptr;
  TLocalizedMultilingualOutputFilesFrame* xmlOutputFilesFrame_ = nullptr;
  QGroupBox* xmlSegmentationGroup_ = nullptr;
  QCheckBox* xmlSegmentationCheck_ = nullptr;
  QLabel* keyLabel_ = nullptr;
  TKeyFormatFrame* keyFrame_ = nullptr;
  QLabel* streamServeLabel_ = nullptr;
  TLocalizedMultilingualOutputFilesFrame* streamServeOutputFilesFrame_ = nullptr;
  TLanguageCodesFrame* streamServeLanguageFrame_ = nullptr;
  TGsButton* importAddButton_ = nullptr;
  TGsButton* importRemoveButton_ = nullptr;
  TGsButton* importRemoveAllButton_ = nullptr;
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
  QLabel* serviceLabel_ = nullptr;
  TSelectServiceFrame* serviceFrame_ = nullptr;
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

// The wizard in target mode, as the project's new-target command asks for it.
class TTargetWizardDialog : public IProjectWizard {
 public:
  explicit TTargetWizardDialog(QWidget* parent = nullptr);
  ~TTargetWizardDialog() override;
  void SetFileName(const std::string& fileName) override;
  void SetDocument(TDocument& document) override;
  void AddLanguage(const TLanguage& language) override;
  bool Execute() override;
  std::vector<std::unique_ptr<TTarget>> TakeTargets() override;
  TProjectWizard& Wizard() { return *wizard_; }

 private:
  std::unique_ptr<TProjectWizard> wizard_;
};

// Registers the target-mode wizard with the program's dialogs.
void RegisterProjectWizard();

}  // namespace gs
