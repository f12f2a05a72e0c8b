// The export wizard: where the export goes (a file or an online service),
// the format (TMX or delimited text) with its options, and for a project
// the range, the languages and the row filter. RunExport shows it and runs
// the chosen export, as File | Export does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/project_languages.h"
#include "uikit/wizard.h"

// The header holds the Qt controls as pointers, so these declarations are enough. A source file
// that calls one of them includes its Qt header itself.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace gs {

class TDocument;
class TFilter;
class TFilterFrame;
class TSelectUploadPackageFrame;
class TTranslationMemory;

// ewPageCount closes the list and so equals the number of pages before it, 4 here. A new page goes
// in front of it and shifts the values of the pages that follow.
enum TExportWizardPage : int { ewTarget = 0, ewFile, ewService, ewOptions, ewPageCount };
// The format tabs, in tab order.
enum TExportFormat : int { efXliff = 0, efTmx, efTbx, efText, efMemory };

// An instance can be bound to a project through SetDocument or to a memory through SetMemory. The
// getters in the middle give the export its values, and the controls group below hands out the
// widgets themselves.
class TExportWizard : public TGsWizardDialog {
  Q_OBJECT

 public:
  explicit TExportWizard(QWidget* parent = nullptr);
  ~TExportWizard() override;
  void Retranslate() override;
  void UpdateControls() override;
  std::string GetHelpTopic() const override;

  // Takes a reference while the member is a plain pointer, so the caller passes a live object and
  // keeps it alive while the wizard uses it.
  void SetDocument(TDocument& document);
  void SetMemory(TTranslationMemory& memory);
  void SetFileName(const std::string& name);
  // The Target page's buttons.
  void ChooseFile();
  void ChooseService();

  // ---- the values the export runs with
  TExportFormat Format() const;
  void SetFormat(TExportFormat format);
  std::string FileName() const;
  // Starts at 0, the initial value of delivery_.
  int Delivery() const { return delivery_; }
  int TmxVersionIndex() const;
  int TmxEncoding() const;
  int TmxLangCase() const;
  int TmxDtdMode() const;
  AnsiString AdminLanguage() const;
  AnsiString SourceLanguage() const;
  std::uint8_t TmxOptions() const;
  int TextCharacterSet() const;
  bool TextSignature() const;
  char16_t TextSeparator() const;
  int TextQuoteMode() const;
  int TextContextColumn() const;
  bool TextCommentColumn() const;
  int Range() const;
  // Unlike the getters around it this one is not const and returns a reference that can be
  // changed, so it cannot be called on a const wizard.
  TFilter& Filter();
  bool SortData() const;
  // The selected languages, filled when the wizard closes with OK.
  const TGsProjectLanguages& Languages() const { return languages_; }
  TSelectUploadPackageFrame* UploadFrame() const { return uploadFrame_; }
  // The file kind of the format on a service (TMX 3, text 4).
  int ServiceFileKind() const;

  // ---- controls
  QLineEdit* FileNameEdit() const { return fileNameEdit_; }
  QTabWidget* FormatTabs() const { return formatTabs_; }
  QComboBox* VersionCombo() const { return versionCombo_; }
  QComboBox* TmxFormatCombo() const { return tmxFormatCombo_; }
  QComboBox* SourceCombo() const { return sourceCombo_; }
  QComboBox* LangCaseCombo() const { return langCaseCombo_; }
  QComboBox* DtdCombo() const { return dtdCombo_; }
  QComboBox* AdminCombo() const { return adminCombo_; }
  QCheckBox* EmptyCheck() const { return emptyCheck_; }
  QCheckBox* CommentCheck() const { return commentCheck_; }
  QCheckBox* ContextCheck() const { return contextCheck_; }
  QCheckBox* StatusCheck() const { return statusCheck_; }
  QPlainTextEdit* TmxSample() const { return tmxSample_; }
  // The index goes straight into a four-element array, so only 0 to 3 are valid.
  QRadioButton* CharsetRadio(int index) const { return charsetRadios_[index]; }
  QCheckBox* SignatureCheck() const { return signatureCheck_; }
  QComboBox* DelimiterCombo() const { return delimiterCombo_; }
  QComboBox* QuoteCombo() const { return quoteCombo_; }
  // The same rule as for CharsetRadio: the array has four elements and the index must be 0 to 3.
  QRadioButton* ContextRadio(int index) const { return contextRadios_[index]; }
  QCheckBox* CommentColumnCheck() const { return commentColumnCheck_; }
  QLabel* TextSample() const { return textSample_; }
  QRadioButton* WholeProjectRadio() const { return wholeRadio_; }
  QRadioButton* CurrentNodeRadio() const { return nodeRadio_; }
  QGroupBox* LanguagesGroup() const { return languagesGroup_; }
  QListWidget* LanguageList() const { return languageList_; }
  TFilterFrame* FilterFrame() const { return filterFrame_; }
  QCheckBox* SortCheck() const { return sortCheck_; }

 protected:
  void FormShow() override;
  // In Qt both accept() and reject() end in done(), so this override sees OK and Cancel alike and
  // the result tells them apart.
  void done(int result) override;

 private:
  void BuildPages();
  // The page is judged through the reference argument; there is no return value to look at.
  void WizardValidatePage(int page, bool& valid);
  void WizardNext(int page, int& next);
  void WizardBeforeNext(int page, bool& allow);
  void WizardAfterNext();
  void FileNameChanged();
  void FilePageChange();
  void RangeClick();
  void BrowseClick();
  void ShowFormatTabs();
  void FillLanguageCombos();
  // A bound document wins: with both pointers set this is false, and with neither set it is false
  // too. Only a memory on its own makes a memory export.
  bool IsMemoryExport() const { return document_ == nullptr && memory_ != nullptr; }
  WideString TmxSampleText() const;
  WideString TextSampleText() const;

  // Both bindings start as null, and IsMemoryExport reads them to tell the two kinds of export
  // apart.
  TDocument* document_ = nullptr;
  TTranslationMemory* memory_ = nullptr;
  int delivery_ = 0;
  std::string shownFileName_;
  // Languages() returns this member by reference, so a caller that needs the list after the wizard
  // is gone has to copy it.
  TGsProjectLanguages languages_;
  bool filled_ = false;

  // The widget pointers from here on start as null, and their getters return them as they are. A
  // getter therefore gives null until its control has been created.
  QLabel* targetLabel_ = nullptr;
  QPushButton* fileButton_ = nullptr;
  QLabel* fileButtonLabel_ = nullptr;
  QPushButton* serviceButton_ = nullptr;
  QLabel* serviceButtonLabel_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QGroupBox* fileGroup_ = nullptr;
  QLineEdit* fileNameEdit_ = nullptr;
  QPushButton* browseButton_ = nullptr;
  QTabWidget* formatTabs_ = nullptr;
  // Five entries, as many as TExportFormat has values. The size is a plain number, so adding a
  // format means raising it by hand.
  QWidget* tabs_[5] = {};
  QLabel* versionLabel_ = nullptr;
  QComboBox* versionCombo_ = nullptr;
  QLabel* tmxFormatLabel_ = nullptr;
  QComboBox* tmxFormatCombo_ = nullptr;
  QLabel* sourceLabel_ = nullptr;
  QComboBox* sourceCombo_ = nullptr;
  QLabel* langCaseLabel_ = nullptr;
  QComboBox* langCaseCombo_ = nullptr;
  QLabel* dtdLabel_ = nullptr;
  QComboBox* dtdCombo_ = nullptr;
  QLabel* adminLabel_ = nullptr;
  QComboBox* adminCombo_ = nullptr;
  QCheckBox* emptyCheck_ = nullptr;
  QCheckBox* commentCheck_ = nullptr;
  QCheckBox* contextCheck_ = nullptr;
  QCheckBox* statusCheck_ = nullptr;
  QGroupBox* tmxSampleGroup_ = nullptr;
  QPlainTextEdit* tmxSample_ = nullptr;
  QGroupBox* charsetGroup_ = nullptr;
  QRadioButton* charsetRadios_[4] = {};
  QCheckBox* signatureCheck_ = nullptr;
  QGroupBox* delimiterGroup_ = nullptr;
  QComboBox* delimiterCombo_ = nullptr;
  QGroupBox* quoteGroup_ = nullptr;
  QComboBox* quoteCombo_ = nullptr;
  QGroupBox* contextGroup_ = nullptr;
  QRadioButton* contextRadios_[4] = {};
  QCheckBox* commentColumnCheck_ = nullptr;
  QGroupBox* firstLineGroup_ = nullptr;
  QLabel* textSample_ = nullptr;
  QLabel* serviceLabel_ = nullptr;
  TSelectUploadPackageFrame* uploadFrame_ = nullptr;
  QGroupBox* rangeGroup_ = nullptr;
  QRadioButton* wholeRadio_ = nullptr;
  QRadioButton* nodeRadio_ = nullptr;
  QGroupBox* languagesGroup_ = nullptr;
  QListWidget* languageList_ = nullptr;
  TFilterFrame* filterFrame_ = nullptr;
  QCheckBox* sortCheck_ = nullptr;
};

// File | Export for a project, or the export of a memory: the wizard, the
// export it describes and, for a service, the upload. False when the
// wizard was cancelled or the export was.
bool RunExport(TDocument* document, TTranslationMemory* memory, QWidget* parent);

}  // namespace gs
