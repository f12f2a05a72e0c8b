// The import wizard: the kind of source (a file, a database or a service),
// the source and the settings its kind needs, which of its languages go
// into which project languages, and the merge options. TImporter::Run shows
// it and, on OK, takes the options, the languages and the source from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/import/importer.h"
#include "exchange/import/import_targets.h"
#include "foundation/project_languages.h"
#include "project/options/options_import.h"
#include "uikit/wizard.h"

// Forward declarations are enough because the class holds these controls by pointer only. Code
// that calls into a control it got from a getter has to include that control's own Qt header.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace gs {

// The frames and the document are likewise held by pointer, which keeps their headers out of this
// one. Types held by value, such as TImportLanguages and TGsProjectLanguages, need the full
// includes above.
class TDocument;
class TGsLanguageFrame;
class TConnectionFrame;
class TFieldFrame;
class TLanguageFieldFrame;
class TSelectDownloadPackageFrame;
class TSelectFileFrame;
class TSymbianNativeLanguageDefineFrame;
class TSymbianSdkNameFrame;
class TTextOptionsFrame;

// Pages count up from 0 without gaps, so iwPageCount, being last, equals the number of pages:
// iwOptions is 13 and iwPageCount is 14. A new page belongs before iwPageCount, and inserting one
// shifts the number of each page after it.
enum TImportWizardPage : int {
  iwSource = 0,
  iwFile,
  iwFileType,
  iwText,
  iwCsv,
  iwDelphi,
  iwNet,
  iwSymbian,
  iwDatabase,
  iwService,
  iwLanguages,
  iwLanguage,
  iwColumn,
  iwOptions,
  iwPageCount
};

// The role of a column of a delimited text source.
enum TTextColumnRole : int { tcrNative = 0, tcrContext = 1, tcrComment = 2, tcrIgnore = 3, tcrLanguage = 4 };

// Joins two roles: the dialog base supplies the page mechanism, while IImportWizard is the side
// the importer talks to, so the importer needs no knowledge of widgets. What is imported into (a
// memory or a document) has to be set before Execute, because the mode is worked out from
// document_ and languageIndex_.
class TImportWizard : public TGsWizardDialog, public IImportWizard {
  Q_OBJECT

 public:
  explicit TImportWizard(QWidget* parent = nullptr);
  ~TImportWizard() override;
  void Retranslate() override;

  // ---- what the importer asks
  void SetMemory(TTranslationMemory& memory) override;
  // Takes a reference while the class keeps a plain pointer, document_, so the document must
  // outlive the wizard's use of it.
  void SetDocument(TDocument& document) override;
  void SetDocumentLanguage(TDocument& document, int languageIndex) override;
  // Only records the flag. Nothing on screen is refreshed by this call, so it belongs before the
  // wizard is shown.
  void SetHasNetTargets(bool hasNetTargets) override { hasNetTargets_ = hasNetTargets; }
  bool Execute() override;
  // Fills an object the caller owns, instead of returning a new one.
  void StoreOptions(TImportOptions& options) override;
  // The caller becomes the owner of the returned target, through the unique_ptr.
  std::unique_ptr<TTarget> CreateImportTarget() override;
  // Returns a reference and not a value, so finish with the result, or copy it, before the wizard
  // is destroyed.
  TImportLanguages& BuildImportLanguages() override;

  // A missing document is what marks a memory import; memory_ is not looked at. A wizard that has
  // been given neither therefore also answers true, since document_ starts as null.
  bool IsMemoryImport() const { return document_ == nullptr; }
  // Worked out anew at each call from the current document and language index, so there is no
  // stored mode that could go stale after one of the setters. Before any setter has run, the
  // importer's function receives a null document and index -1.
  int ImportMode() const { return TImporter::ImportMode(document_, languageIndex_); }

  // ---- the Source page's buttons: set the kind, then step on
  void ChooseFile();
  void ChooseDatabase();
  void ChooseService();

  // ---- the controls tests and the importer's caller drive
  TSelectFileFrame* SelectFileFrame() const { return selectFileFrame_; }
  QListWidget* FileTypeList() const { return fileTypeList_; }
  // Counts the stored class names and not the rows of the list control, so it relies on the two
  // being filled together.
  int FileTypeCount() const { return static_cast<int>(fileTypes_.size()); }
  // The kind chosen on the File Type page; its class name, '' when none.
  std::string SelectedClassName() const;
  void SelectFileType(const std::string& className);
  QListWidget* TextList() const { return textList_; }
  TTextOptionsFrame* TextOptionsFrame() const { return textOptionsFrame_; }
  QLabel* TextFirstLineLabel() const { return firstLineLabel_; }
  QLabel* TextSampleLabel() const { return sampleLabel_; }
  TGsLanguageFrame* CsvLanguageFrame() const { return csvLanguageFrame_; }
  QComboBox* CsvSeparatorCombo() const { return csvSeparatorCombo_; }
  QLineEdit* DrcFileEdit() const { return drcFileEdit_; }
  QLineEdit* NetNamespaceEdit() const { return netNamespaceEdit_; }
  TSymbianSdkNameFrame* SymbianSdkFrame() const { return symbianSdkFrame_; }
  TSymbianNativeLanguageDefineFrame* SymbianDefineFrame() const { return symbianDefineFrame_; }
  QComboBox* NativeLanguageCombo() const { return nativeLanguageCombo_; }
  QListWidget* LanguageList() const { return languageList_; }
  QLabel* LanguagesLabel() const { return languagesLabel_; }
  QComboBox* LanguageCombo() const { return languageCombo_; }
  QComboBox* ColumnCombo() const { return columnCombo_; }
  QComboBox* MethodCombo() const { return methodCombo_; }
  QCheckBox* ContextAndNativeMatchCheck() const { return contextAndNativeMatchCheck_; }
  QCheckBox* OnlyStringsCheck() const { return onlyStringsCheck_; }
  QComboBox* OverwriteCombo() const { return overwriteCombo_; }
  QCheckBox* IfNotNullCheck() const { return ifNotNullCheck_; }
  QCheckBox* IfDiffersCheck() const { return ifDiffersCheck_; }
  QCheckBox* OverwritePromptCheck() const { return overwritePromptCheck_; }
  QGroupBox* StatusGroup() const { return statusGroup_; }
  QRadioButton* KeepStatusRadio() const { return keepStatusRadio_; }
  QRadioButton* ImportStatusRadio() const { return importStatusRadio_; }
  QRadioButton* SetStatusRadio() const { return setStatusRadio_; }
  QComboBox* StatusCombo() const { return statusCombo_; }
  QCheckBox* DoNotTranslateCheck() const { return doNotTranslateCheck_; }
  QCheckBox* MaxLengthCheck() const { return maxLengthCheck_; }
  QGroupBox* CommentGroup() const { return commentGroup_; }
  // The enumerator itself is the array index and is not range checked, so TImportComment values
  // passed here must lie within 0 to 2. A further comment mode needs a larger commentRadios_ as
  // well.
  QRadioButton* CommentRadio(TImportComment comment) const { return commentRadios_[comment]; }
  QPushButton* ServiceButton() const { return serviceButton_; }
  TConnectionFrame* DatabaseFrame() const { return databaseFrame_; }
  QComboBox* FieldTableCombo() const { return fieldTableCombo_; }
  TLanguageFieldFrame* NativeFieldFrame() const { return nativeFieldFrame_; }
  TLanguageFieldFrame* ImportFieldFrame() const { return importFieldFrame_; }
  TFieldFrame* CommentFieldFrame() const { return commentFieldFrame_; }
  TSelectDownloadPackageFrame* ServiceFrame() const { return serviceFrame_; }

  // Text columns.
  void AddTextColumn(TTextColumnRole role, const TGsProjectLanguage* language = nullptr);
  // "Add &language...": the language selection dialog, then a new column.
  void AddLanguageColumn();
  TTextColumnRole TextColumnRole(int row) const;
  void MoveTextColumn(int delta);
  void RemoveTextColumn();
  // The caption line of the sample with the current options.
  WideString TextSampleText() const;

  // The one-language question's answer: the project language whose data is
  // imported into the chosen one; -1 none.
  int OtherLanguageIndex() const { return otherLanguageIndex_; }
  bool HasContexts() const { return hasContexts_; }
  int Features() const { return features_; }

 protected:
  void FormShow() override;
  // Qt drops an event when this returns true, so events that are not dealt with here have to be
  // passed on to the base class.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One column of the text source. It starts as tcrIgnore, so a column without an assigned role is
  // skipped and not imported by accident. Language may be null, and as the column owns it, a
  // TColumn can be moved but not copied: reordering columns_ has to move or swap the entries.
  struct TColumn {
    TTextColumnRole Role = tcrIgnore;
    std::unique_ptr<TGsProjectLanguage> Language;
  };

  void BuildPages();
  // The handlers for page changes answer through their reference parameter (valid, next or allow),
  // as their return type is void. The next page is therefore decided by code at run time and need
  // not be the following value of TImportWizardPage.
  void WizardValidatePage(int page, bool& valid);
  void WizardNext(int page, int& next);
  void WizardBeforeNext(int page, bool& allow);
  void WizardAfterNext();
  int AfterSourcePages();
  int AfterFileType();
  void PrepareSource();
  void OneLanguageCheck();
  void NativeLanguageComboChange();
  void UpdateOptionControls();
  void FillFileTypes();
  // The file chosen on the File page; '' when none (or a folder).
  std::string ChosenFileName() const;
  void RefreshTextColumns();
  // The text page's options from the chosen file: character set, quote and
  // delimiter, and its first line shown.
  void ExamineTextFile();
  void UpdateTextPage();
  void ShowTextColumnMenu(const QPoint& at);
  void SetTextColumnRole(int row, TTextColumnRole role);
  void StackOptionGroups();
  void DatabaseChanged();
  void DatabaseConnected();
  void TableChanged();
  // The project language a source language goes into: the same full code,
  // else the same code without country; -1 none.
  int ProjectColumnOf(const TGsProjectLanguage& language) const;
  bool DocumentHas(const TGsProjectLanguage& language) const;
  // The raw pointer returned carries no ownership. The holder is a reference to the caller's
  // unique_ptr, which has to stay alive for as long as the result is used.
  TImportTarget* ProbeImportTarget(std::unique_ptr<TTarget>& holder);

  TTranslationMemory* memory_ = nullptr;
  // Null means that a translation memory is the destination, see IsMemoryImport.
  TDocument* document_ = nullptr;
  // Index of one chosen document language. As 0 is a valid index, -1 stands for no single
  // language.
  int languageIndex_ = -1;
  int sourceKind_ = 0;
  bool hasContexts_ = false;
  bool hasNetTargets_ = false;
  bool nativeFound_ = false;
  int otherLanguageIndex_ = -1;
  int features_ = 0;
  TImportLanguages importLanguages_;
  TGsProjectLanguages nativeLanguages_;
  TGsProjectLanguages sourceLanguages_;
  // Each language sits in its own unique_ptr, so a pointer to one stays valid when the vector
  // grows and moves its elements.
  std::vector<std::unique_ptr<TGsProjectLanguage>> systemLanguages_;
  // Runs parallel to the rows of fileTypeList_, so sorting, adding or removing in one has to be
  // done in the other too.
  std::vector<std::string> fileTypes_;  // class names, as listed
  std::vector<TColumn> columns_;
  std::string lastFolder_;
  bool started_ = false;

  // From here on come the controls. Each starts as null and the getters return it unchecked, so a
  // getter is of use only once the pages have been built.
  QLabel* sourceLabel_ = nullptr;
  QPushButton* fileButton_ = nullptr;
  QPushButton* databaseButton_ = nullptr;
  QPushButton* serviceButton_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  TSelectFileFrame* selectFileFrame_ = nullptr;
  QLabel* fileTypeLabel_ = nullptr;
  QListWidget* fileTypeList_ = nullptr;
  QLabel* textLabel_ = nullptr;
  QListWidget* textList_ = nullptr;
  QPushButton* addLanguageButton_ = nullptr;
  QPushButton* addOtherButton_ = nullptr;
  QPushButton* upButton_ = nullptr;
  QPushButton* downButton_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QGroupBox* textOptionsGroup_ = nullptr;
  TTextOptionsFrame* textOptionsFrame_ = nullptr;
  QLabel* firstLineTitle_ = nullptr;
  QLabel* firstLineLabel_ = nullptr;
  QLabel* sampleTitle_ = nullptr;
  QLabel* sampleLabel_ = nullptr;
  QLabel* csvLabel_ = nullptr;
  TGsLanguageFrame* csvLanguageFrame_ = nullptr;
  QLabel* csvSeparatorLabel_ = nullptr;
  QComboBox* csvSeparatorCombo_ = nullptr;
  QLabel* drcLabel_ = nullptr;
  QLineEdit* drcFileEdit_ = nullptr;
  QLabel* netLabel_ = nullptr;
  QLineEdit* netNamespaceEdit_ = nullptr;
  QLabel* symbianLabel_ = nullptr;
  TSymbianSdkNameFrame* symbianSdkFrame_ = nullptr;
  TSymbianNativeLanguageDefineFrame* symbianDefineFrame_ = nullptr;
  QLabel* databaseLabel_ = nullptr;
  TConnectionFrame* databaseFrame_ = nullptr;
  QWidget* fieldSheet_ = nullptr;
  QLabel* itemLabel_ = nullptr;
  QLabel* tableLabel_ = nullptr;
  QComboBox* fieldTableCombo_ = nullptr;
  QGroupBox* nativeFieldGroup_ = nullptr;
  TLanguageFieldFrame* nativeFieldFrame_ = nullptr;
  QGroupBox* importFieldGroup_ = nullptr;
  TLanguageFieldFrame* importFieldFrame_ = nullptr;
  QGroupBox* commentFieldGroup_ = nullptr;
  TFieldFrame* commentFieldFrame_ = nullptr;
  QLabel* serviceLabel_ = nullptr;
  TSelectDownloadPackageFrame* serviceFrame_ = nullptr;
  QLabel* nativeLanguageLabel_ = nullptr;
  QComboBox* nativeLanguageCombo_ = nullptr;
  QLabel* languagesLabel_ = nullptr;
  QListWidget* languageList_ = nullptr;
  QLabel* languageLabel_ = nullptr;
  QComboBox* languageCombo_ = nullptr;
  QLabel* columnLabel_ = nullptr;
  QComboBox* columnCombo_ = nullptr;
  QGroupBox* methodGroup_ = nullptr;
  QComboBox* methodCombo_ = nullptr;
  QCheckBox* contextAndNativeMatchCheck_ = nullptr;
  QCheckBox* onlyStringsCheck_ = nullptr;
  QGroupBox* overwriteGroup_ = nullptr;
  QComboBox* overwriteCombo_ = nullptr;
  QCheckBox* ifNotNullCheck_ = nullptr;
  QCheckBox* ifDiffersCheck_ = nullptr;
  QCheckBox* overwritePromptCheck_ = nullptr;
  QGroupBox* statusGroup_ = nullptr;
  QRadioButton* keepStatusRadio_ = nullptr;
  QRadioButton* importStatusRadio_ = nullptr;
  QRadioButton* setStatusRadio_ = nullptr;
  QComboBox* statusCombo_ = nullptr;
  QCheckBox* doNotTranslateCheck_ = nullptr;
  QCheckBox* maxLengthCheck_ = nullptr;
  QGroupBox* commentGroup_ = nullptr;
  // Indexed by TImportComment in CommentRadio; the empty braces set all three pointers to null.
  QRadioButton* commentRadios_[3] = {};
};

}  // namespace gs
