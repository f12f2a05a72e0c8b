// The exchange wizard: which languages and items of the open project go
// into a translator package, which rows are editable, the package's
// information and password, whether it is a plain package or a
// self-installing one, the extra files, and where it goes (a file or an
// online service). Its last page builds the package.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "exchange/package/package_exchanger.h"
#include "uikit/wizard.h"

// Forward declarations are enough here because the header only holds and returns pointers to these
// widgets; a source file that calls their methods has to include the Qt headers itself.
// QPushButton is used below but not declared in this list, so it has to arrive through the headers
// included above.
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TDocument;
class TFilterFrame;
class TNode;
class TSelectUploadPackageFrame;

// Numbering starts at 0 and runs without gaps, so xwPageCount comes out as 9, the number of pages
// before it. A new page has to be inserted above xwPageCount to keep that true. The enum is
// unscoped over int, so its values compare directly with the int page arguments of the handlers
// below.
enum TExchangeWizardPage : int {
  xwDelivery = 0,
  xwLanguages,
  xwRows,
  xwInformation,
  xwApplication,
  xwIncludeFiles,
  xwFile,
  xwService,
  xwPackageFile,
  xwPageCount
};

// It is a dialog and an IExchangeWizard at once, so code that knows only the interface can start
// it through Execute with the exchanger it should serve. As a QObject class with Q_OBJECT it needs
// moc, and TGsWizardDialog has to stay the first base, because moc expects the QObject branch
// there.
class TExchangeWizard : public TGsWizardDialog, public IExchangeWizard {
  Q_OBJECT

 public:
  explicit TExchangeWizard(QWidget* parent = nullptr);
  ~TExchangeWizard() override;
  void Retranslate() override;

  void Execute(TExchanger& exchanger) override;
  void SetExchanger(TExchanger& exchanger);
  void SetDocument(TDocument& document);
  void ChooseFile();
  void ChooseService();

  // 0 the project file, 1 self-installing.
  int PackageType() const;
  void SetPackageType(int type);
  // The items tree's exclude marks: the node or an ancestor is excluded.
  bool IsExcluded(QTreeWidgetItem* item) const;
  void ToggleExclude(QTreeWidgetItem* item);
  QTreeWidgetItem* ItemOf(const TNode* node) const;
  // Adds a file the user chose; false (after the message) when the package
  // already holds it.
  bool AddIncludedFile(const std::string& file);
  void RemoveIncludedFile();
  void CreatePackage();

  // Both lists are returned by reference to the members, so a caller sees later additions and
  // removals, and must copy a list to keep it beyond the wizard's lifetime.
  const std::vector<std::string>& ExtraFiles() const { return extraFiles_; }
  const std::vector<std::pair<std::string, int>>& ProgramFiles() const { return programFiles_; }
  // The accessors from here on hand out the wizard's live widgets, not copies of their values. The
  // const covers only the pointer member: a caller can still change the text, selection or check
  // state through it, and Qt then emits the usual change signals.
  QListWidget* LanguageList() const { return languageList_; }
  QTreeWidget* ItemsTree() const { return itemsTree_; }
  TFilterFrame* FilterFrame() const { return filterFrame_; }
  QLineEdit* PackageNameEdit() const { return packageNameEdit_; }
  QPlainTextEdit* DescriptionMemo() const { return descriptionMemo_; }
  QLineEdit* AuthorEdit() const { return authorEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QLineEdit* RetypePasswordEdit() const { return retypeEdit_; }
  QRadioButton* ProjectFileRadio() const { return projectRadio_; }
  QRadioButton* SelfInstallingRadio() const { return setupRadio_; }
  QCheckBox* TargetFilesCheck() const { return targetFilesCheck_; }
  QCheckBox* ManualCheck() const { return manualCheck_; }
  QCheckBox* MemvaultCheck() const { return memvaultCheck_; }
  QListWidget* IncludedFileList() const { return includedList_; }
  QPushButton* AddFileButton() const { return addFileButton_; }
  QPushButton* RemoveFileButton() const { return removeFileButton_; }
  QLabel* FileDescriptionLabel() const { return descriptionLabel_; }
  QLabel* PackageFileLabel() const { return packageFileLabel_; }
  QLineEdit* PackageFileEdit() const { return packageFileEdit_; }
  QLabel* ProgressLabel() const { return progressLabel_; }
  QLabel* ResultLabel() const { return resultLabel_; }
  TSelectUploadPackageFrame* UploadFrame() const { return uploadFrame_; }

 protected:
  // Qt calls this only for objects on which the wizard was installed as an event filter. Returning
  // true swallows the event before the watched object gets it, so events that are not handled must
  // go on to the base class.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPages();
  // The handlers here and below answer through their reference parameter: valid says whether the
  // page is complete, next which page follows, allow whether the move may happen.
  void WizardValidatePage(int page, bool& valid);
  void WizardNext(int page, int& next);
  void WizardBeforeNext(int page, bool& allow);
  void WizardAfterNext();
  void WizardPageChange();
  void PackageTypeGroupClick();
  void FillProgramFiles();
  void FillIncludedFiles();
  void IncludedFileListClick();
  void LanguageListClick();
  void AddNodes(QTreeWidgetItem* parent, TNode& node);
  void RefreshItem(QTreeWidgetItem* item);
  int SelectedLanguageCount() const;
  std::string ProjectFolder() const;
  void AddListEntry(const std::string& name);

  // Raw pointers that start out null. They are filled from references, so the exchanger and the
  // document have to outlive their use by the wizard.
  TExchanger* exchanger_ = nullptr;
  TDocument* document_ = nullptr;
  int delivery_ = 0;
  bool packageCreated_ = false;
  std::vector<std::string> extraFiles_;
  std::vector<std::pair<std::string, int>> programFiles_;

  // The widget pointers start as null, which lets a handler that fires while pages are still being
  // built test whether its widget exists yet.
  QLabel* deliveryLabel_ = nullptr;
  QPushButton* fileButton_ = nullptr;
  QLabel* fileButtonLabel_ = nullptr;
  QPushButton* serviceButton_ = nullptr;
  QLabel* serviceButtonLabel_ = nullptr;
  QLabel* languagesLabel_ = nullptr;
  QGroupBox* languagesGroup_ = nullptr;
  QListWidget* languageList_ = nullptr;
  QGroupBox* itemsGroup_ = nullptr;
  QTreeWidget* itemsTree_ = nullptr;
  QLabel* rowsLabel_ = nullptr;
  TFilterFrame* filterFrame_ = nullptr;
  QLabel* informationLabel_ = nullptr;
  QLabel* packageNameLabel_ = nullptr;
  QLineEdit* packageNameEdit_ = nullptr;
  QLabel* descriptionTitle_ = nullptr;
  QPlainTextEdit* descriptionMemo_ = nullptr;
  QLabel* authorLabel_ = nullptr;
  QLineEdit* authorEdit_ = nullptr;
  QLabel* protectLabel_ = nullptr;
  QLabel* passwordLabel_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QLabel* retypeLabel_ = nullptr;
  QLineEdit* retypeEdit_ = nullptr;
  QGroupBox* typeGroup_ = nullptr;
  QRadioButton* projectRadio_ = nullptr;
  QRadioButton* setupRadio_ = nullptr;
  QGroupBox* itemsToAddGroup_ = nullptr;
  QCheckBox* targetFilesCheck_ = nullptr;
  QCheckBox* manualCheck_ = nullptr;
  QCheckBox* memvaultCheck_ = nullptr;
  QLabel* includeLabel_ = nullptr;
  QListWidget* includedList_ = nullptr;
  QPushButton* addFileButton_ = nullptr;
  QPushButton* removeFileButton_ = nullptr;
  QLabel* descriptionLabel_ = nullptr;
  QLabel* packageFileLabel_ = nullptr;
  QLineEdit* packageFileEdit_ = nullptr;
  QPushButton* packageFileButton_ = nullptr;
  QLabel* serviceLabel_ = nullptr;
  TSelectUploadPackageFrame* uploadFrame_ = nullptr;
  QLabel* progressLabel_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* resultLabel_ = nullptr;
};

}  // namespace gs
