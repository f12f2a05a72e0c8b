/*
 * Collects the choices for exporting a project or a translation memory, then runs the export and,
 * if wanted, uploads the result. RunExport binds the wizard to a document or a memory, proposes a
 * file name and shows the dialog; after mrOk it hands the getters' values to TExporter. The way
 * through the pages depends on delivery_ (0 file, 1 service) and on which source is bound. The
 * widgets hold the state, and several getters return plain item indexes, so item order matters.
 * The source must be bound before the first FormShow, which fills tabs and language combos once.
 */
#include "editor/exchange/export_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "editor/dialogs/filter_frame.h"
#include "editor/exchange/database_frames.h"
#include "editor/exchange/exchange_strings.h"
#include "editor/exchange/service_frames.h"
#include "exchange/export/export_worker.h"
#include "exchange/package/service_plugins.h"
#include "foundation/code_pages.h"
#include "foundation/file_utils.h"
#include "foundation/locales.h"
#include "foundation/scope_exit.h"
#include "platform/format.h"
#include "foundation/program_folders.h"
#include "platform/paths.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/options/translation_memory.h"
#include "tm/engine/import_items.h"
#include "uikit/browse_dialogs.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Marks the entry for all source languages. It is stored as item data in the source combo, found
// again there to preselect that entry, and returned by SourceLanguage when nothing is selected.
constexpr const char* kAllLanguages = "*all*";

// The import/export item kind behind a format tab; -1 for none.
int ItemKindOfFormat(TExportFormat format) {
  // A format is recognised by the first extension of an item kind. With a list such as "tmx;xml",
  // find returns 3 and substr keeps "tmx"; without a semicolon find returns npos and the whole
  // string stays. A null list becomes an empty string, which matches no format.
  for (int kind = 0; kind < kImportItemCount; ++kind) {
    const char* extensions = ImportItemData(kind).Extensions;
    const std::string first = extensions ? std::string(extensions).substr(0, std::string(extensions).find(';')) : "";
    if ((format == efTmx && first == "tmx") || (format == efText && first == "txt") ||
        (format == efXliff && first == "xlf") || (format == efTbx && first == "tbx") ||
        (format == efMemory && first == "gtm"))
      return kind;
  }
  // ShowFormatTabs takes a negative kind as "not offered" and so never uses it as an index into
  // the item table.
  return -1;
}

// The dot is part of the result. FilePageChange compares it with path::extension(), which also
// keeps the dot, while BrowseClick cuts it off with substr(1) and therefore needs a non-empty
// result. The empty string is left for values outside the five formats.
const char* FormatExtension(TExportFormat format) {
  switch (format) {
    case efTmx: return ".tmx";
    case efText: return ".txt";
    case efXliff: return ".xlf";
    case efTbx: return ".tbx";
    case efMemory: return ".gtm";
  }
  return "";
}

}  // namespace

// The order matters: BuildPages creates the widgets, the hooks are attached, Retranslate fills the
// combos, and only then can default entries be selected.
TExportWizard::TExportWizard(QWidget* parent) : TGsWizardDialog(parent) {
  // GetHelpTopic builds the file page's topic from this name, so renaming the dialog changes which
  // help page opens.
  setObjectName(QStringLiteral("ExportWizard"));
  SetDesignSize(560, 460);
  BuildPages();
  TGsWizard* wizard = Wizard();
  wizard->OnNext = [this](TGsWizard&, int page, int& next) { WizardNext(page, next); };
  wizard->OnBeforeNext = [this](TGsWizard&, int page, bool& allow) { WizardBeforeNext(page, allow); };
  wizard->OnAfterNext = [this](TGsWizard&) { WizardAfterNext(); };
  wizard->OnValidatePage = [this](TGsWizard&, int page, bool& valid) { WizardValidatePage(page, valid); };
  // FormCreate: a service needs one configured; the defaults.
  const bool services = GlobalServices().Count() > 0;
  serviceButton_->setEnabled(services);
  serviceButtonLabel_->setEnabled(services);
  uploadFrame_->SetOptions(TSelectServiceFrame::soShowProject);
  uploadFrame_->OnChange = [this](TGsFrame&) { ValidateWizard(); };
  // The class is named explicitly because virtual dispatch does not reach beyond this class during
  // construction. The call fills most of the combos whose indexes are set next.
  TExportWizard::Retranslate();
  // Index 4 is "1.4", the last of the five versions that BuildPages adds.
  versionCombo_->setCurrentIndex(4);
  tmxFormatCombo_->setCurrentIndex(1);
  langCaseCombo_->setCurrentIndex(0);
  dtdCombo_->setCurrentIndex(0);
  commentCheck_->setChecked(true);
  contextCheck_->setChecked(true);
  statusCheck_->setChecked(true);
  // Radio 1 is UTF-8. Checking it emits toggled, so UpdateControls already runs here and needs all
  // the widgets it reads.
  charsetRadios_[1]->setChecked(true);
  signatureCheck_->setChecked(true);
  delimiterCombo_->setCurrentIndex(0);
  quoteCombo_->setCurrentIndex(0);
  contextRadios_[0]->setChecked(true);
  wholeRadio_->setChecked(true);
  // This switches from the first tab to TMX and so runs FilePageChange. The file name is still
  // empty at this point, so only the samples are refreshed and no extension is written.
  formatTabs_->setCurrentIndex(efTmx);
}

TExportWizard::~TExportWizard() = default;

void TExportWizard::BuildPages() {
  // Pages are addressed by position, so these names must stay in the order of ewTarget, ewFile,
  // ewService and ewOptions, and the captions in Retranslate must follow the same order.
  for (const char* name : {"TargetSheet", "FileSheet", "ServiceSheet", "OptionsSheet"}) AddPage(QString::fromUtf8(name));
  auto sheet = [this](int index) { return PageControl()->Page(index); };
  // Target.
  {
    auto* grid = new QGridLayout(sheet(ewTarget));
    targetLabel_ = WrappedLabel(sheet(ewTarget), "TargetLabel");
    fileButton_ = new TGsButton(sheet(ewTarget));
    fileButton_->setObjectName(QStringLiteral("FileButton"));
    fileButtonLabel_ = WrappedLabel(sheet(ewTarget), "FileButtonLabel");
    serviceButton_ = new TGsButton(sheet(ewTarget));
    serviceButton_->setObjectName(QStringLiteral("ServiceButton"));
    serviceButtonLabel_ = WrappedLabel(sheet(ewTarget), "ServiceButtonLabel");
    grid->addWidget(targetLabel_, 0, 0, 1, 2);
    grid->addWidget(fileButton_, 1, 0);
    grid->addWidget(fileButtonLabel_, 1, 1);
    grid->addWidget(serviceButton_, 2, 0);
    grid->addWidget(serviceButtonLabel_, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    connect(fileButton_, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(serviceButton_, &QPushButton::clicked, this, [this] { ChooseService(); });
  }
  // File: the name and the format tabs.
  {
    auto* layout = new QVBoxLayout(sheet(ewFile));
    fileLabel_ = WrappedLabel(sheet(ewFile), "FileLabel");
    fileGroup_ = new QGroupBox(sheet(ewFile));
    fileGroup_->setObjectName(QStringLiteral("FileGroup"));
    auto* fileRow = new QHBoxLayout(fileGroup_);
    fileNameEdit_ = new QLineEdit(fileGroup_);
    fileNameEdit_->setObjectName(QStringLiteral("FileNameEdit"));
    browseButton_ = new QPushButton(QStringLiteral("..."), fileGroup_);
    browseButton_->setObjectName(QStringLiteral("BrowseButton"));
    browseButton_->setFixedWidth(28);
    fileRow->addWidget(fileNameEdit_, 1);
    fileRow->addWidget(browseButton_);
    formatTabs_ = new QTabWidget(sheet(ewFile));
    formatTabs_->setObjectName(QStringLiteral("FormatTabs"));
    const char* tabNames[] = {"XliffSheet", "TmxSheet", "TbxSheet", "TextSheet", "TmSheet"};
    // The tab position is the TExportFormat value: Format() casts the current index, and tabs_ is
    // indexed with efTmx and efText. Moving a tab without changing the enum would export in the
    // wrong format. The titles stay empty until Retranslate sets them.
    for (int i = 0; i < 5; ++i) {
      tabs_[i] = new QWidget(formatTabs_);
      tabs_[i]->setObjectName(QString::fromUtf8(tabNames[i]));
      formatTabs_->addTab(tabs_[i], QString());
    }
    // TMX.
    {
      auto* grid = new QGridLayout(tabs_[efTmx]);
      auto combo = [this](const char* name) {
        auto* c = new QComboBox(tabs_[efTmx]);
        c->setObjectName(QString::fromUtf8(name));
        return c;
      };
      versionLabel_ = new QLabel(tabs_[efTmx]);
      versionCombo_ = combo("VersionCombo");
      // The index of an entry is the version number handed to the exporter, and TmxSampleText
      // repeats the same list. A version added here has to be added there at the same position.
      for (const char* v : {"1.0", "1.1", "1.2", "1.3", "1.4"}) versionCombo_->addItem(QString::fromUtf8(v));
      tmxFormatLabel_ = new QLabel(tabs_[efTmx]);
      tmxFormatCombo_ = combo("FormatCombo");
      sourceLabel_ = new QLabel(tabs_[efTmx]);
      sourceCombo_ = combo("SourceCombo");
      langCaseLabel_ = new QLabel(tabs_[efTmx]);
      langCaseCombo_ = combo("LangCaseCombo");
      dtdLabel_ = new QLabel(tabs_[efTmx]);
      dtdCombo_ = combo("DtdCombo");
      adminLabel_ = new QLabel(tabs_[efTmx]);
      adminCombo_ = combo("AdminCombo");
      int row = 0;
      // One row per pair, with row advancing after the box is placed. The buddy link lets a
      // label's shortcut key move the focus to its combo. Every change ends in UpdateControls, so
      // the sample follows at once.
      for (auto [label, box] : std::initializer_list<std::pair<QLabel*, QComboBox*>>{
               {versionLabel_, versionCombo_}, {tmxFormatLabel_, tmxFormatCombo_}, {sourceLabel_, sourceCombo_},
               {langCaseLabel_, langCaseCombo_}, {dtdLabel_, dtdCombo_}, {adminLabel_, adminCombo_}}) {
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
      }
      auto check = [this](const char* name) {
        auto* c = new QCheckBox(tabs_[efTmx]);
        c->setObjectName(QString::fromUtf8(name));
        connect(c, &QCheckBox::toggled, this, [this] { UpdateControls(); });
        return c;
      };
      emptyCheck_ = check("EmptyCheck");
      commentCheck_ = check("CommentCheck");
      contextCheck_ = check("ContextCheck");
      statusCheck_ = check("StatusCheck");
      for (QCheckBox* c : {emptyCheck_, commentCheck_, contextCheck_, statusCheck_}) grid->addWidget(c, row++, 0, 1, 2);
      tmxSampleGroup_ = new QGroupBox(tabs_[efTmx]);
      auto* sample = new QVBoxLayout(tmxSampleGroup_);
      tmxSample_ = new QPlainTextEdit(tmxSampleGroup_);
      tmxSample_->setObjectName(QStringLiteral("TmxSample"));
      tmxSample_->setReadOnly(true);
      tmxSample_->setLineWrapMode(QPlainTextEdit::NoWrap);
      sample->addWidget(tmxSample_);
      // By now row is 10, six combos and four check boxes, so the sample spans the full height
      // beside them. A row added after this line would not be covered.
      grid->addWidget(tmxSampleGroup_, 0, 2, row, 1);
      grid->setColumnStretch(2, 1);
    }
    // Text.
    {
      auto* grid = new QGridLayout(tabs_[efText]);
      charsetGroup_ = new QGroupBox(tabs_[efText]);
      auto* charset = new QVBoxLayout(charsetGroup_);
      // The position in this list is the character set number that TextCharacterSet returns: 0
      // ANSI, 1 UTF-8, 2 UTF-16 little endian, 3 big endian. The captions in Retranslate use the
      // same order.
      const char* names[] = {"AnsiRadio", "Utf8Radio", "Utf16LeRadio", "Utf16BeRadio"};
      for (int i = 0; i < 4; ++i) {
        charsetRadios_[i] = new QRadioButton(charsetGroup_);
        charsetRadios_[i]->setObjectName(QString::fromUtf8(names[i]));
        charset->addWidget(charsetRadios_[i]);
        connect(charsetRadios_[i], &QRadioButton::toggled, this, [this] { UpdateControls(); });
      }
      signatureCheck_ = new QCheckBox(charsetGroup_);
      signatureCheck_->setObjectName(QStringLiteral("SignatureCheck"));
      charset->addWidget(signatureCheck_);
      delimiterGroup_ = new QGroupBox(tabs_[efText]);
      delimiterCombo_ = new QComboBox(delimiterGroup_);
      delimiterCombo_->setObjectName(QStringLiteral("DelimiterCombo"));
      (new QVBoxLayout(delimiterGroup_))->addWidget(delimiterCombo_);
      quoteGroup_ = new QGroupBox(tabs_[efText]);
      quoteCombo_ = new QComboBox(quoteGroup_);
      quoteCombo_->setObjectName(QStringLiteral("QuoteCombo"));
      (new QVBoxLayout(quoteGroup_))->addWidget(quoteCombo_);
      contextGroup_ = new QGroupBox(tabs_[efText]);
      auto* context = new QVBoxLayout(contextGroup_);
      // The index is the place of the context column: 0 none, 1 first, 2 after the native text, 3
      // last. TextSampleText and the exporter both receive this number.
      for (int i = 0; i < 4; ++i) {
        contextRadios_[i] = new QRadioButton(contextGroup_);
        contextRadios_[i]->setObjectName(QStringLiteral("ContextRadio%1").arg(i));
        context->addWidget(contextRadios_[i]);
        connect(contextRadios_[i], &QRadioButton::toggled, this, [this] { UpdateControls(); });
      }
      commentColumnCheck_ = new QCheckBox(tabs_[efText]);
      commentColumnCheck_->setObjectName(QStringLiteral("CommentColumnCheck"));
      firstLineGroup_ = new QGroupBox(tabs_[efText]);
      textSample_ = new QLabel(firstLineGroup_);
      textSample_->setObjectName(QStringLiteral("TextSample"));
      // Plain text is needed because UpdateControls writes tabs as "<tab>"; with automatic
      // detection the label could take that for markup and not show it.
      textSample_->setTextFormat(Qt::PlainText);
      (new QVBoxLayout(firstLineGroup_))->addWidget(textSample_);
      grid->addWidget(charsetGroup_, 0, 0, 2, 1);
      grid->addWidget(delimiterGroup_, 0, 1);
      grid->addWidget(quoteGroup_, 1, 1);
      grid->addWidget(contextGroup_, 0, 2, 2, 1);
      grid->addWidget(commentColumnCheck_, 2, 0);
      grid->addWidget(firstLineGroup_, 3, 0, 1, 3);
      grid->setRowStretch(4, 1);
      for (QComboBox* c : {delimiterCombo_, quoteCombo_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
      for (QCheckBox* c : {signatureCheck_, commentColumnCheck_})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    }
    layout->addWidget(fileLabel_);
    layout->addWidget(fileGroup_);
    layout->addWidget(formatTabs_, 1);
    // FileNameChanged comes first because it may switch the format tab; the validation then judges
    // the page in its new state.
    connect(fileNameEdit_, &QLineEdit::textChanged, this, [this] {
      FileNameChanged();
      ValidateWizard();
    });
    connect(browseButton_, &QPushButton::clicked, this, [this] { BrowseClick(); });
    // Connected only after the tabs exist. The first addTab makes its tab current and emits
    // currentChanged, which would otherwise run FilePageChange on a half-built page.
    connect(formatTabs_, &QTabWidget::currentChanged, this, [this] { FilePageChange(); });
  }
  // Service.
  {
    auto* layout = new QVBoxLayout(sheet(ewService));
    serviceLabel_ = WrappedLabel(sheet(ewService), "ServiceLabel");
    uploadFrame_ = new TSelectUploadPackageFrame(sheet(ewService));
    layout->addWidget(serviceLabel_);
    layout->addWidget(uploadFrame_, 1);
  }
  // Options.
  {
    auto* grid = new QGridLayout(sheet(ewOptions));
    rangeGroup_ = new QGroupBox(sheet(ewOptions));
    rangeGroup_->setObjectName(QStringLiteral("RangeGroup"));
    auto* range = new QVBoxLayout(rangeGroup_);
    wholeRadio_ = new QRadioButton(rangeGroup_);
    wholeRadio_->setObjectName(QStringLiteral("WholeProjectRadio"));
    nodeRadio_ = new QRadioButton(rangeGroup_);
    nodeRadio_->setObjectName(QStringLiteral("CurrentNodeRadio"));
    range->addWidget(wholeRadio_);
    range->addWidget(nodeRadio_);
    languagesGroup_ = new QGroupBox(sheet(ewOptions));
    languagesGroup_->setObjectName(QStringLiteral("LanguagesGroup"));
    languageList_ = new QListWidget(languagesGroup_);
    languageList_->setObjectName(QStringLiteral("LanguageList"));
    // WizardValidatePage asks for this mode before it insists on a selected language, and
    // FileNameChanged sets it again.
    languageList_->setSelectionMode(QAbstractItemView::MultiSelection);
    (new QVBoxLayout(languagesGroup_))->addWidget(languageList_);
    filterFrame_ = new TFilterFrame(sheet(ewOptions));
    filterFrame_->setObjectName(QStringLiteral("FilterFrame"));
    sortCheck_ = new QCheckBox(sheet(ewOptions));
    sortCheck_->setObjectName(QStringLiteral("SortCheck"));
    grid->addWidget(rangeGroup_, 0, 0);
    grid->addWidget(languagesGroup_, 1, 0);
    grid->addWidget(filterFrame_, 0, 1, 2, 1);
    grid->addWidget(sortCheck_, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    // clicked is emitted for user action, not for setChecked, so checking the default in the
    // constructor does not run RangeClick.
    for (QRadioButton* r : {wholeRadio_, nodeRadio_})
      connect(r, &QRadioButton::clicked, this, [this] { RangeClick(); });
    connect(languageList_, &QListWidget::itemSelectionChanged, this, [this] { ValidateWizard(); });
    filterFrame_->OnChange = [this](TGsFrame&) {
      UpdateControls();
      ValidateWizard();
    };
  }
}

// Runs from the constructor and again whenever the texts have to be renewed, so it must keep the
// user's choices: combos are refilled around their saved index, and the file page's texts depend
// on delivery_ just as in WizardAfterNext.
void TExportWizard::Retranslate() {
  TGsWizardDialog::Retranslate();
  Wizard()->SetCaption(LoadResString(SExportWizardCaption));
  const ResourceString* pages[] = {&SExportPageTarget, &SExportPageFile, &SExportPageService, &SExportPageOptions};
  for (int i = 0; i < ewPageCount; ++i) PageControl()->Page(i)->SetCaption(ToQString(*pages[i]));
  targetLabel_->setText(ToQString(SExportTargetText));
  SetCaption(fileButton_, ToQString(SExportFileButton));
  fileButtonLabel_->setText(ToQString(SExportFileButtonText));
  SetCaption(serviceButton_, ToQString(SExportServiceButton));
  serviceButtonLabel_->setText(ToQString(SExportServiceButtonText));
  fileLabel_->setText(ToQString(delivery_ == 1 ? SExportTypeText : SExportFileText));
  SetCaption(fileGroup_, ToQString(delivery_ == 1 ? SExportTypeLabel : SExportFileGroup));
  const ResourceString* tabs[] = {&SExportTabXliff, &SExportTabTmx, &SExportTabTbx, &SExportTabText, &SExportTabTm};
  for (int i = 0; i < 5; ++i) formatTabs_->setTabText(i, ToQString(*tabs[i]));
  SetCaption(versionLabel_, ToQString(SExportTmxVersion));
  SetCaption(tmxFormatLabel_, ToQString(SExportTmxFormat));
  SetCaption(sourceLabel_, ToQString(SExportTmxSource));
  SetCaption(langCaseLabel_, ToQString(SExportTmxLangCase));
  SetCaption(dtdLabel_, ToQString(SExportTmxDtd));
  SetCaption(adminLabel_, ToQString(SExportTmxAdmin));
  SetCaption(emptyCheck_, ToQString(SExportTmxEmpty));
  SetCaption(commentCheck_, ToQString(SExportTmxComment));
  SetCaption(contextCheck_, ToQString(SExportTmxContext));
  SetCaption(statusCheck_, ToQString(SExportTmxStatus));
  SetCaption(tmxSampleGroup_, ToQString(SExportSampleGroup));
  // Clearing a combo resets its index to -1, so the index is read first and restored after the
  // refill. The blocker keeps UpdateControls from running on a half-filled combo. On the first
  // call the combo is empty, its index is -1, and the fallback is chosen; later a choice of 2
  // stays 2.
  auto refill = [](QComboBox* combo, std::initializer_list<QString> items, int fallback) {
    const int index = combo->currentIndex();
    const QSignalBlocker block(combo);
    combo->clear();
    for (const QString& item : items) combo->addItem(item);
    combo->setCurrentIndex(index < 0 ? fallback : index);
  };
  // The order equals the encoding numbers tested in TmxSampleText, where 1 is UTF-8, 2 and 3 are
  // the UTF-16 forms and 0 falls to the ANSI default.
  const QString encodings[] = {ToQString(TextFileFormatName(tffAnsi)), ToQString(TextFileFormatName(tffUtf8)),
                               ToQString(TextFileFormatName(tffUtf16Le)), ToQString(TextFileFormatName(tffUtf16Be))};
  refill(tmxFormatCombo_, {encodings[0], encodings[1], encodings[2], encodings[3]}, 1);
  refill(langCaseCombo_, {ToQString(SExportCaseDefault), ToQString(SExportCaseLower), ToQString(SExportCaseUpper)}, 0);
  refill(dtdCombo_, {ToQString(SExportDtdNo), ToQString(SExportDtdLocal), ToQString(SExportDtdUrl)}, 0);
  SetCaption(charsetGroup_, ToQString(SExportCharsetGroup));
  const ResourceString* charsets[] = {&SExportCharsetAnsi, &SExportCharsetUtf8, &SExportCharsetUtf16Le, &SExportCharsetUtf16Be};
  for (int i = 0; i < 4; ++i) SetCaption(charsetRadios_[i], ToQString(*charsets[i]));
  SetCaption(delimiterGroup_, ToQString(SExportDelimiterGroup));
  {
    // Done by hand instead of through refill because each entry also carries its character code as
    // item data. TextSeparator reads that code, not the position, so choosing the comma (position
    // 2) yields 44.
    const int index = delimiterCombo_->currentIndex();
    const QSignalBlocker block(delimiterCombo_);
    delimiterCombo_->clear();
    const std::pair<const ResourceString*, int> delimiters[] = {
        {&SDelimiterTab, 9}, {&SDelimiterSpace, 32}, {&SDelimiterComma, 44}, {&SDelimiterColon, 58}, {&SDelimiterSemicolon, 59}};
    for (const auto& [caption, code] : delimiters) delimiterCombo_->addItem(ToQString(*caption), code);
    delimiterCombo_->setCurrentIndex(index < 0 ? 0 : index);
  }
  SetCaption(quoteGroup_, ToQString(SExportQuoteGroup));
  refill(quoteCombo_, {ToQString(SQuoteNone), ToQString(SQuoteSingle), ToQString(SQuoteDouble)}, 0);
  SetCaption(contextGroup_, ToQString(SExportContextGroup));
  const ResourceString* contexts[] = {&SExportContextNo, &SExportContextFirst, &SExportContextAfterNative, &SExportContextLast};
  for (int i = 0; i < 4; ++i) SetCaption(contextRadios_[i], ToQString(*contexts[i]));
  SetCaption(commentColumnCheck_, ToQString(SExportCommentColumn));
  SetCaption(firstLineGroup_, ToQString(SExportFirstLineGroup));
  serviceLabel_->setText(ToQString(SExportServiceText));
  SetCaption(rangeGroup_, ToQString(SExportRangeGroup));
  SetCaption(wholeRadio_, ToQString(SExportWholeProject));
  SetCaption(nodeRadio_, ToQString(SExportCurrentNode));
  SetCaption(languagesGroup_, ToQString(SExportLanguagesGroup));
  SetCaption(sortCheck_, ToQString(SExportSortData));
}

// ---- binding -----------------------------------------------------------------------

void TExportWizard::SetDocument(TDocument& document) {
  // Binding the same document again changes nothing, which keeps the current language selection.
  // For another document memory_ is cleared, so that at most one source is bound.
  if (document_ == &document) return;
  document_ = &document;
  memory_ = nullptr;
  languageList_->clear();
  for (int i = 0; i < document.GetLanguageCount(); ++i) {
    TLanguage* language = document.GetLanguage(i);
    // Passing the list as parent appends the item and gives the list ownership. The item stores
    // the language's index, which RangeClick compares and done() uses to look the language up.
    auto* item = new QListWidgetItem(ToQString(language->GetDisplayName(false)), languageList_);
    item->setData(Qt::UserRole, i);
  }
  // Everything starts selected, so the options page has its required language without any click.
  languageList_->selectAll();
}

// The reverse of SetDocument. The language list is left as it is, since done() collects languages
// only when a document is bound and WizardNext skips the options page for a memory.
void TExportWizard::SetMemory(TTranslationMemory& memory) {
  memory_ = &memory;
  document_ = nullptr;
}

void TExportWizard::SetFileName(const std::string& name) {
  // An equal name is not set again, because QLineEdit::setText drops the undo history and moves
  // the cursor.
  if (QStringToUtf8(fileNameEdit_->text()) != name) fileNameEdit_->setText(Utf8ToQString(name));
}

void TExportWizard::ShowFormatTabs() {
  // A tab is shown if an item kind exists for its format, that kind may be exported from the
  // current source, and a writer is available. ExportFrom is a bit mask, so a kind may allow both
  // sources. Positions stay fixed when tabs are hidden, so the match with TExportFormat holds.
  const std::uint8_t scope = IsMemoryExport() ? kScopeTm : kScopeProject;
  for (int f = efXliff; f <= efMemory; ++f) {
    const int kind = ItemKindOfFormat(static_cast<TExportFormat>(f));
    bool allowed = kind >= 0 && (ImportItemData(kind).ExportFrom & scope) != 0;
    // Only TMX and text have writers here.
    if (f != efTmx && f != efText) allowed = false;
    // RunExport calls ExportText only with a document, so a memory is left with TMX at most.
    if (f == efText && IsMemoryExport()) allowed = false;
    formatTabs_->setTabVisible(f, allowed);
  }
}

void TExportWizard::FillLanguageCombos() {
  // Signals are not blocked here, so UpdateControls may run while a combo is empty. AdminLanguage
  // and SourceLanguage then return their fallbacks, which keeps the sample readable.
  sourceCombo_->clear();
  adminCombo_->clear();
  if (document_) {
    sourceCombo_->addItem(ToQString(SExportNeutral), QString::fromUtf8(kAllLanguages));
    for (int i = 0; i < document_->GetLanguageCount(); ++i) {
      TLanguage* language = document_->GetLanguage(i);
      // The source entry uses a code rebuilt from language and country alone, whereas the
      // administration entry keeps the full locale code. The same language can therefore carry
      // different data in the two combos, and an item found in one need not be found in the other.
      auto withoutScript = TGsProjectLanguage::CreateFromParts(language->Language, 0, language->Country);
      const QString code = Utf8ToQString(withoutScript->GetFullLocaleCode());
      sourceCombo_->addItem(ToQString(language->GetDisplayName(false)), code);
      adminCombo_->addItem(ToQString(language->GetDisplayName(false)), Utf8ToQString(language->GetFullLocaleCode()));
    }
  } else {
    const TGsSystemLanguages& system = SystemLanguages();
    for (int i = 0; i < system.Count(); ++i) {
      const TGsSystemLanguage* language = system.GetLanguage(i);
      // An entry without a language code would put an empty value into the administration
      // language, so it is skipped together with its locales.
      if (!language || language->Language.empty()) continue;
      adminCombo_->addItem(ToQString(language->GetDisplayName(false)), Utf8ToQString(language->Language));
      for (int l = 0; l < language->Locales.Count(); ++l)
        if (const TGsSystemLocale* locale = language->Locales.GetLocale(l))
          adminCombo_->addItem(ToQString(CultureCaption(GetCultureCode(*locale))), Utf8ToQString(GetCultureCode(*locale)));
    }
    // A memory offers just two sources, all languages or its own. If nothing is bound, the source
    // combo copies the administration entries, which is why the loop above has to run first.
    if (memory_) {
      sourceCombo_->addItem(ToQString(SExportAll), QString::fromUtf8(kAllLanguages));
      sourceCombo_->addItem(Utf8ToQString(memory_->Language), Utf8ToQString(memory_->Language));
    } else {
      for (int i = 0; i < adminCombo_->count(); ++i) sourceCombo_->addItem(adminCombo_->itemText(i), adminCombo_->itemData(i));
    }
  }
  // "en" is the administration language unless the list lacks it.
  int admin = adminCombo_->findData(QStringLiteral("en"));
  // findData gives -1 when no entry has exactly "en". With a project of German and French only,
  // "en" is appended as the third entry and count() - 1 selects index 2.
  if (admin < 0) {
    adminCombo_->addItem(QStringLiteral("en"), QStringLiteral("en"));
    admin = adminCombo_->count() - 1;
  }
  adminCombo_->setCurrentIndex(admin);
  // If the entry for all languages is absent, findData returns -1 and max turns that into the
  // first entry.
  sourceCombo_->setCurrentIndex(std::max(0, sourceCombo_->findData(QString::fromUtf8(kAllLanguages))));
}

void TExportWizard::FormShow() {
  // Filling happens on the first showing only, so a later one keeps the user's choices. The tabs
  // are settled before FilePageChange matches the name to the current one: a proposed demo.xlf
  // becomes demo.tmx while TMX is current. shownFileName_ is recorded after that correction.
  if (!filled_) {
    filled_ = true;
    ShowFormatTabs();
    FilePageChange();
    FillLanguageCombos();
    shownFileName_ = QStringToUtf8(fileNameEdit_->text());
  }
  TGsWizardDialog::FormShow();
}

// ---- the pages ---------------------------------------------------------------------

void TExportWizard::ChooseFile() {
  // delivery_ has to be set before Next(), because the wizard's hooks read it to choose the
  // following page and its texts.
  delivery_ = 0;
  Wizard()->Next();
}

void TExportWizard::ChooseService() {
  delivery_ = 1;
  // The recorded name is preferred because the edit may already hold a temporary name from an
  // earlier visit. From demo.tmx the stem "demo" becomes the proposed package name.
  const std::string shown = shownFileName_.empty() ? QStringToUtf8(fileNameEdit_->text()) : shownFileName_;
  uploadFrame_->SetPackageName(Utf8ToWide(std::filesystem::path(shown).stem().string()));
  // The export goes to a temporary file that RunExport removes after the upload. Blocking the
  // signals keeps this name from reaching FileNameChanged, which could switch the format tab.
  const QSignalBlocker block(fileNameEdit_);
  fileNameEdit_->setText(Utf8ToQString(CreateTempFileName("GS")));
  Wizard()->Next();
}

void TExportWizard::WizardNext(int page, int& next) {
  // A file export of a project goes from the file page to the options, a service export passes
  // through the service page first. For a memory the sequence ends, marked by -1, after the file
  // or the service page, so it never reaches the options.
  if (page == ewFile) next = delivery_ == 1 ? ewService : IsMemoryExport() ? -1 : ewOptions;
  if (page == ewService) next = IsMemoryExport() ? -1 : ewOptions;
}

void TExportWizard::WizardValidatePage(int page, bool& valid) {
  switch (page) {
    // The target page is never complete by itself: its two buttons set delivery_ and call Next()
    // on their own.
    case ewTarget: valid = false; break;
    case ewFile: valid = !fileNameEdit_->text().trimmed().isEmpty(); break;
    case ewService: valid = uploadFrame_->IsValidUpload(); break;
    case ewOptions: {
      bool languages = true;
      // A selected language is required only when the whole project is exported; RangeClick makes
      // the selection itself for the current node. The filter condition below applies to both
      // ranges and needs at least one status, one row status or the do-not-translate choice.
      if (wholeRadio_->isChecked() && languageList_->selectionMode() == QAbstractItemView::MultiSelection)
        languages = !languageList_->selectedItems().isEmpty();
      const bool filter = filterFrame_->GetStatuses() != 0 || filterFrame_->GetRowStatuses() != 0 ||
                          filterFrame_->GetDoNotTranslate();
      valid = languages && filter;
      break;
    }
    default: valid = true; break;
  }
}

void TExportWizard::WizardBeforeNext(int page, bool& allow) {
  // Only a name the user chose for a file export is checked. On the service path the name comes
  // from CreateTempFileName and is not shown.
  if (page != ewFile || delivery_ != 0) return;
  const std::string name = FileName();
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as not existing
  // and goes on to the name check. An existing file needs a yes, and any other answer keeps the
  // user on the page.
  if (std::filesystem::exists(name, ec) &&
      !UserInterface().AskYesNo(gs::Format(SExportFileExists, {Utf8ToWide(name)}), std::string())) {
    allow = false;
    return;
  }
  if (!IsValidFileName(name)) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), ToQString(SExportInvalidFileName), QMessageBox::Ok | QMessageBox::Help,
                    this);
    box.button(QMessageBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    box.button(QMessageBox::Help)->setObjectName(QStringLiteral("HelpButton"));
    // Help opens the topic but does not accept the name: for both buttons the focus returns to the
    // edit and the move is refused.
    if (ExecModal(box) == QMessageBox::Help) ShowHelpTopic("InvalidFileName");
    fileNameEdit_->setFocus();
    allow = false;
  }
}

void TExportWizard::WizardAfterNext() {
  // This runs after the move, so PageIndex() is the page just reached. The texts are set on each
  // arrival because the user may have gone back and chosen the other delivery.
  if (Wizard()->PageIndex() != ewFile) return;
  const bool service = delivery_ == 1;
  fileLabel_->setText(ToQString(service ? SExportTypeText : SExportFileText));
  SetCaption(fileGroup_, ToQString(service ? SExportTypeLabel : SExportFileGroup));
  // For a service only the format is still to be chosen, so the name and its browse button
  // disappear.
  fileNameEdit_->setVisible(!service);
  browseButton_->setVisible(!service);
}

std::string TExportWizard::GetHelpTopic() const {
  // The file page has one topic per format, joined from object names: on the TMX tab the result is
  // "ExportWizardFileTmxSheet". Other pages use the base class's topic.
  if (PageControl()->ActivePageIndex() == ewFile && formatTabs_->isVisible())
    return objectName().toStdString() + "File" + formatTabs_->currentWidget()->objectName().toStdString();
  return TGsWizardDialog::GetHelpTopic();
}

void TExportWizard::FileNameChanged() {
  // Runs on every edit of the name. A half-typed extension such as ".tm" matches nothing and
  // leaves the tab alone, and a hidden tab is never selected. Switching the tab calls
  // FilePageChange, which finds the extension already right, so the two handlers do not chase each
  // other.
  const std::string name = QStringToUtf8(fileNameEdit_->text());
  const std::string extension = std::filesystem::path(name).extension().string();
  if (SameAsciiText(extension, ".tmx") && formatTabs_->isTabVisible(efTmx))
    formatTabs_->setCurrentIndex(efTmx);
  else if (SameAsciiText(extension, ".txt") && formatTabs_->isTabVisible(efText))
    formatTabs_->setCurrentIndex(efText);
  // Both formats may carry several languages.
  languageList_->setSelectionMode(QAbstractItemView::MultiSelection);
  SetCaption(languagesGroup_, ToQString(SExportLanguagesGroup));
  UpdateControls();
}

void TExportWizard::FilePageChange() {
  // Gives the name the extension of the chosen format: demo.tmx becomes demo.txt on the text tab,
  // and a name without an extension gains one. An empty name stays empty, and a service's
  // temporary name is kept as created.
  if (delivery_ != 1 && !fileNameEdit_->text().isEmpty()) {
    std::filesystem::path path(QStringToUtf8(fileNameEdit_->text()));
    const std::string wanted = FormatExtension(Format());
    if (!SameAsciiText(path.extension().string(), wanted)) {
      path.replace_extension(wanted);
      fileNameEdit_->setText(Utf8ToQString(path.string()));
    }
  }
  UpdateControls();
}

void TExportWizard::RangeClick() {
  const bool whole = wholeRadio_->isChecked();
  languagesGroup_->setVisible(whole);
  filterFrame_->setVisible(whole);
  sortCheck_->setVisible(whole);
  // For the current node just the document's current language stays selected. done() then collects
  // that one, so the exporter gets its languages the same way in both ranges.
  if (!whole && document_) {
    const int current = document_->GetCurrentLanguageIndex();
    for (int i = 0; i < languageList_->count(); ++i)
      languageList_->item(i)->setSelected(languageList_->item(i)->data(Qt::UserRole).toInt() == current);
  }
  ValidateWizard();
}

void TExportWizard::BrowseClick() {
  const TExportFormat format = Format();
  const WideString name = LoadResString(format == efText ? SExportTextFiles : SExportTmxFiles);
  // For TMX the pattern is "*.tmx", while the default extension below is passed without its dot,
  // as "tmx".
  const WideString pattern = Utf8ToWide(std::string("*") + FormatExtension(format));
  const WideString filter = gs::Format(SExportFilterEntry, {name, pattern});
  std::string chosen;
  const std::string extension = std::string(FormatExtension(format)).substr(1);
  // An empty result leaves the name unchanged. Otherwise SetFileName triggers the text handler,
  // which selects the tab that fits the chosen extension.
  if (!BrowseSaveFile(LoadResString(SExportBrowseTitle), filter, extension, chosen, this, 1, std::string(),
                      QStringToUtf8(fileNameEdit_->text()))
           .empty())
    SetFileName(chosen);
}

// ---- samples -------------------------------------------------------------------------

WideString TExportWizard::TmxSampleText() const {
  static const char* versions[] = {"1.0", "1.1", "1.2", "1.3", "1.4"};
  const int encoding = TmxEncoding();
  std::string declared;
  // Cases 1 to 3 follow the encoding combo. The default takes ANSI, and also -1 while the combo is
  // still empty.
  switch (encoding) {
    case 1: declared = "utf-8"; break;
    case 2: declared = "unicode"; break;
    case 3: declared = "UTF-16"; break;
    default: declared = CodePageName(1252); break;
  }
  // The clamp covers index -1, which the combo reports when nothing is selected. From index 3,
  // version 1.3, the sample writes xml:lang instead of lang.
  const char* version = versions[std::clamp(TmxVersionIndex(), 0, 4)];
  const bool xmlLang = TmxVersionIndex() >= 3;
  const char* lang = xmlLang ? "xml:lang" : "lang";
  auto cased = [this](std::string code) {
    for (char& c : code) {
      // The cast to unsigned char is required because std::tolower and std::toupper are undefined
      // for negative char values. For "en-US" mode 1 gives "en-us", mode 2 gives "EN-US" and mode
      // 0 keeps it.
      if (TmxLangCase() == 1) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (TmxLangCase() == 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
  };
  std::string text = "<?xml version=\"1.0\" encoding=\"" + declared + "\"?>\n";
  // Characters 0 and 2 of the version skip its dot, so "1.4" yields "tmx14.dtd".
  if (TmxDtdMode() == 1) text += std::string("<!DOCTYPE tmx SYSTEM \"tmx") + version[0] + version[2] + ".dtd\">\n";
  if (TmxDtdMode() == 2) text += "<!DOCTYPE tmx SYSTEM \"http://www.lisa.org/tmx/tmx14.dtd\">\n";
  text += std::string("<tmx version=\"") + version + "\">\n  <header adminlang=\"" + cased(AdminLanguage()) +
          "\" srclang=\"" + cased(SourceLanguage()) + "\"/>\n  <body>\n    <tu>\n";
  const std::uint8_t options = TmxOptions();
  if (options & kExportTmxComments) text += "      <note>Comment</note>\n";
  if (options & kExportTmxContext) text += "      <prop type=\"context\">Form1.Button1.Caption</prop>\n";
  text += std::string("      <tuv ") + lang + "=\"" + cased("en-US") + "\"><seg>Open</seg></tuv>\n";
  text += std::string("      <tuv ") + lang + "=\"" + cased("de-DE") + "\">";
  if (options & kExportTmxStatus) text += "<prop type=\"status\">tsTranslated</prop>";
  // The literal is split because a hex escape takes as many hex digits as follow; unsplit, the two
  // f's would become part of \x96. The two bytes are the UTF-8 form of the capital O with umlaut.
  text += "<seg>\xC3\x96" "ffnen</seg></tuv>\n";
  if (options & kExportTmxEmpty) text += std::string("      <tuv ") + lang + "=\"" + cased("fr-FR") + "\"><seg></seg></tuv>\n";
  text += "    </tu>\n  </body>\n</tmx>";
  return Utf8ToWide(text);
}

// The column order mirrors the context setting: with 2 and a comment column the line is native,
// context, translation 1, translation 2, comment. Each column is escaped with the chosen separator
// and quote mode, so the preview reacts to both.
WideString TExportWizard::TextSampleText() const {
  std::vector<WideString> columns;
  const int context = TextContextColumn();
  if (context == 1) columns.push_back(LoadResString(SExportSampleContext));
  columns.push_back(LoadResString(SExportSampleNative));
  if (context == 2) columns.push_back(LoadResString(SExportSampleContext));
  columns.push_back(LoadResString(SExportSampleTranslation1));
  columns.push_back(LoadResString(SExportSampleTranslation2));
  if (context == 3) columns.push_back(LoadResString(SExportSampleContext));
  if (TextCommentColumn()) columns.push_back(LoadResString(SExportSampleComment));
  WideString line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) line += TextSeparator();
    line += EscapeExportColumn(columns[i], TextSeparator(), TextQuoteMode());
  }
  return line;
}

void TExportWizard::UpdateControls() {
  TGsWizardDialog::UpdateControls();
  // Signals can arrive while BuildPages is still creating widgets; without the sample box there is
  // nothing to refresh yet.
  if (!tmxSample_) return;
  tmxSample_->setPlainText(ToQString(TmxSampleText()));
  QString sample = ToQString(TextSampleText());
  sample.replace(u'\t', QStringLiteral("<tab>"));
  textSample_->setText(sample);
  const bool memory = IsMemoryExport();
  // These three choices are hidden for a memory. Hiding does not clear a check box, so TmxOptions
  // goes on reporting its state.
  commentCheck_->setVisible(!memory);
  emptyCheck_->setVisible(!memory);
  contextCheck_->setVisible(!memory);
  const int charset = TextCharacterSet();
  // ANSI text has no signature. UTF-8 and the two UTF-16 forms share the one check box, whose
  // caption names the matching mark: FF FE for little endian, FE FF for big endian.
  signatureCheck_->setVisible(charset != 0);
  if (charset == 1) SetCaption(signatureCheck_, ToQString(SExportUtf8Signature));
  if (charset == 2) SetCaption(signatureCheck_, ToQString(gs::Format(SExportByteOrderMark, {WideString(u"<FF><FE>")})));
  if (charset == 3) SetCaption(signatureCheck_, ToQString(gs::Format(SExportByteOrderMark, {WideString(u"<FE><FF>")})));
  const TExportFormat format = Format();
  // Sorting is offered only for the whole project and while the filter's duplicates setting is 0.
  // SortData looks at this visibility too, so withdrawing the box also switches sorting off.
  sortCheck_->setVisible((format == efText || format == efTmx) && filterFrame_->GetDuplicates() == 0 &&
                         wholeRadio_->isChecked());
}

// ---- values ------------------------------------------------------------------------

TExportFormat TExportWizard::Format() const { return static_cast<TExportFormat>(formatTabs_->currentIndex()); }
// Changing the tab also runs FilePageChange, so the file name takes on the new format's extension.
void TExportWizard::SetFormat(TExportFormat format) { formatTabs_->setCurrentIndex(format); }
// Trimmed in the same way as in WizardValidatePage, so the name that was checked is the name that
// is written.
std::string TExportWizard::FileName() const { return QStringToUtf8(fileNameEdit_->text().trimmed()); }
int TExportWizard::TmxVersionIndex() const { return versionCombo_->currentIndex(); }
int TExportWizard::TmxEncoding() const { return tmxFormatCombo_->currentIndex(); }
int TExportWizard::TmxLangCase() const { return langCaseCombo_->currentIndex(); }
int TExportWizard::TmxDtdMode() const { return dtdCombo_->currentIndex(); }

AnsiString TExportWizard::AdminLanguage() const {
  // Without a selection, as while the combo is being filled, "en" is used, the same code
  // FillLanguageCombos preselects.
  return adminCombo_->currentIndex() < 0 ? AnsiString("en") : QStringToUtf8(adminCombo_->currentData().toString());
}

AnsiString TExportWizard::SourceLanguage() const {
  return sourceCombo_->currentIndex() < 0 ? AnsiString(kAllLanguages) : QStringToUtf8(sourceCombo_->currentData().toString());
}

std::uint8_t TExportWizard::TmxOptions() const {
  // Each checked box contributes one bit, so the exporter and TmxSampleText can test the options
  // independently.
  std::uint8_t bits = 0;
  if (emptyCheck_->isChecked()) bits |= kExportTmxEmpty;
  if (commentCheck_->isChecked()) bits |= kExportTmxComments;
  if (contextCheck_->isChecked()) bits |= kExportTmxContext;
  if (statusCheck_->isChecked()) bits |= kExportTmxStatus;
  return bits;
}

int TExportWizard::TextCharacterSet() const {
  for (int i = 0; i < 4; ++i)
    if (charsetRadios_[i]->isChecked()) return i;
  // Reached only when no radio is checked, as before the constructor sets its default; UTF-8 is
  // that default.
  return 1;
}

// The character set is tested first because the check box keeps its state while hidden for ANSI.
bool TExportWizard::TextSignature() const { return TextCharacterSet() != 0 && signatureCheck_->isChecked(); }
char16_t TExportWizard::TextSeparator() const {
  // The item data holds the character code; with no selection the tab, 9, is used.
  return static_cast<char16_t>(delimiterCombo_->currentIndex() < 0 ? 9 : delimiterCombo_->currentData().toInt());
}
int TExportWizard::TextQuoteMode() const { return std::max(0, quoteCombo_->currentIndex()); }

int TExportWizard::TextContextColumn() const {
  for (int i = 0; i < 4; ++i)
    if (contextRadios_[i]->isChecked()) return i;
  return 0;
}

bool TExportWizard::TextCommentColumn() const { return commentColumnCheck_->isChecked(); }
int TExportWizard::Range() const { return nodeRadio_->isChecked() ? 1 : 0; }
// Hands out a reference, not a copy. RunExport uses it while the wizard is still alive.
TFilter& TExportWizard::Filter() { return filterFrame_->GetFilter(); }
// RunExport asks after the dialog has closed, when isVisible() would be false for every child.
// isVisibleTo instead tells whether the box would show if the wizard did, so only a box that was
// withdrawn counts as off.
bool TExportWizard::SortData() const { return sortCheck_->isVisibleTo(const_cast<TExportWizard*>(this)) && sortCheck_->isChecked(); }
int TExportWizard::ServiceFileKind() const { return Format() == efText ? sfkText : sfkTmx; }

void TExportWizard::done(int result) {
  // FormClose: the selected languages, each once.
  if (result == mrOk && document_) {
    // Cleared first so that repeated confirmation does not add up. The languages are copied, and
    // an index the document no longer resolves is skipped. Cancelling leaves the list untouched.
    languages_.Clear();
    for (int i = 0; i < languageList_->count(); ++i)
      if (languageList_->item(i)->isSelected())
        if (TLanguage* language = document_->GetLanguage(languageList_->item(i)->data(Qt::UserRole).toInt()))
          languages_.AddCopy(*language, true);
  }
  TGsWizardDialog::done(result);
}

// ---- the command -------------------------------------------------------------------

bool RunExport(TDocument* document, TTranslationMemory* memory, QWidget* parent) {
  TExportWizard wizard(parent);
  // The folder for proposed names when the source has no path of its own: a memory, or a project
  // that has not been saved.
  const std::filesystem::path root = std::filesystem::path(ProgramDir()).parent_path();
  std::string proposed;
  if (memory) {
    wizard.SetMemory(*memory);
    // A memory takes precedence if both sources are given. One named Main is proposed as Main.tmx.
    proposed = (root / (WideToUtf8(memory->Name) + ".tmx")).string();
  } else if (document) {
    wizard.SetDocument(*document);
    const std::string file = document->GetFileNameValue();
    // An unsaved document is proposed as Unknown.xlf. The extension is provisional, since FormShow
    // replaces it with that of the current tab.
    std::filesystem::path path = file.empty() ? root / "Unknown" : std::filesystem::path(file);
    path.replace_extension(".xlf");
    proposed = path.string();
  } else {
    return false;
  }
  // Set after the source is bound and before the dialog is shown, because the first FormShow
  // adjusts this name and records it for the service path.
  wizard.SetFileName(proposed);
  if (wizard.ShowModal() != mrOk) return false;
  TExporter exporter(document);
  exporter.Memory = memory;
  const std::string fileName = wizard.FileName();
  bool done = false;
  UserInterface().SetBusyCursor(true);
  // The guard needs a name: an unnamed object would be destroyed at once and restore the cursor
  // before the export starts. It lives until the function returns, so the upload is covered as
  // well.
  TGsScopeExit normal([] { UserInterface().SetBusyCursor(false); });
  // Everything except text from a document is written as TMX, and that includes every memory
  // export.
  if (wizard.Format() == efText && document) {
    done = exporter.ExportText(fileName, wizard.TextCharacterSet(), wizard.TextSignature(), wizard.TextSeparator(),
                               wizard.TextQuoteMode(), wizard.TextContextColumn(), wizard.TextCommentColumn(),
                               wizard.Languages(), wizard.Range(), wizard.Filter(), wizard.SortData());
  } else {
    done = exporter.ExportTmx(fileName, wizard.TmxVersionIndex(), wizard.TmxDtdMode(), wizard.TmxEncoding(),
                              wizard.TmxLangCase(), wizard.AdminLanguage(), wizard.SourceLanguage(), wizard.TmxOptions(),
                              wizard.Languages(), wizard.Range(), wizard.Filter(), wizard.SortData());
  }
  if (done && wizard.Delivery() == 1) {
    // Declared before the upload, so the temporary file is deleted when this block ends, even if
    // Upload throws. Upload must therefore have finished with the file when it returns. The
    // error_code form keeps a failed deletion from throwing inside the cleanup.
    TGsScopeExit remove([&] {
      std::error_code ec;
      std::filesystem::remove(fileName, ec);
    });
    if (TGsService* service = wizard.UploadFrame()->GetSelectedService())
      service->Upload(wizard.UploadFrame()->GetProject(), wizard.UploadFrame()->GetPackageName(), fileName,
                      wizard.ServiceFileKind());
  }
  // Reports whether the export succeeded; the upload has no influence on it.
  return done;
}

}  // namespace gs
