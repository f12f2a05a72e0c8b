/*
 * Leads the user from a source, which is a file, a database field or a package of an online
 * service, to the languages and options of an import into a memory, a project or one language of a
 * project. The first page sets sourceKind_, and WizardNext then picks each following page, leaving
 * out those that have nothing to ask. When the source pages are done, AfterSourcePages has
 * PrepareSource build a temporary source object and fill the language and option controls from it.
 * The controls hold the state: CreateImportTarget, StoreOptions and BuildImportLanguages read them
 * back. The memory or document must be bound before the wizard is shown.
 */
#include "editor/exchange/import_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "editor/exchange/database_frames.h"
#include "editor/exchange/exchange_strings.h"
#include "editor/exchange/information_dialogs.h"
#include "editor/exchange/service_frames.h"
#include "editor/target_dialogs/symbian_frames.h"
#include "editor/wizard/select_file_frames.h"
#include "editor/wizard/text_options_frames.h"
#include "exchange/import/import_files.h"
#include "exchange/package/service_plugins.h"
#include "foundation/locales.h"
#include "foundation/statuses.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "project/targets/file_targets.h"
#include "targets/other/symbian/symbian_target.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Caption points to the resource string instead of holding text, so Retranslate can look it up
// again each time it runs.
struct TPageInfo {
  const char* Name;
  const ResourceString* Caption;
};

// The order must match the iw page constants, because BuildPages adds the pages in this order and
// the other methods reach them by constant. The array has iwPageCount elements, so an entry left
// out would leave null pointers at the end, and Retranslate dereferences Caption.
const TPageInfo kPages[iwPageCount] = {
    {"SourceSheet", &SImportPageSource},       {"FileSheet", &SImportPageFile},
    {"FileTypeSheet", &SImportPageFileType},   {"TextSheet", &SImportPageText},
    {"CsvSheet", &SImportPageCsv},             {"DelphiSheet", &SImportPageDelphi},
    {"NetSheet", &SImportPageNet},             {"SymbianSheet", &SImportPageSymbian},
    {"DatabaseSheet", &SImportPageDatabase},   {"ServiceSheet", &SImportPageService},
    {"LanguagesSheet", &SImportPageLanguages}, {"LanguageSheet", &SImportPageLanguage},
    {"ColumnSheet", &SImportPageColumn},       {"OptionsSheet", &SImportPageOptions},
};

// The comparison is exact and case-sensitive. An empty name, which SelectedClassName returns when
// nothing is chosen, matches none of the class names used here.
bool IsClass(const std::string& name, const char* className) { return name == className; }

// Whether the kind lists the file's extension among its file types.
bool ListsExtension(const TTarget& sample, const std::string& extension) {
  // Without this test a file that has no extension would match an empty entry in a list, such as
  // the one between the semicolons in "abc;;def".
  if (extension.empty()) return false;
  for (int i = 0; i < sample.GetFileTypeCount(); ++i) {
    // A string_view must not be built from a null pointer, so a file type without extensions is
    // treated as an empty list.
    std::string_view list = sample.GetFileType(i).Extensions ? sample.GetFileType(i).Extensions : "";
    while (!list.empty()) {
      // When no semicolon is left, find returns npos and min turns it into the length of the rest.
      // For "abc;de" the first round compares "abc" and removes 4 characters, the second compares
      // "de" and removes min(3, 2) = 2, which empties the view and ends the loop.
      const std::size_t end = std::min(list.find(';'), list.size());
      if (SameAsciiText(list.substr(0, end), extension)) return true;
      list.remove_prefix(std::min(end + 1, list.size()));
    }
  }
  return false;
}

// A language without a display name is shown by its locale code, so an entry in the lists does not
// come out blank for that reason.
WideString LanguageCaption(const TGsProjectLanguage& language) {
  const WideString name = language.GetDisplayName(false);
  return name.empty() ? Utf8ToWide(language.GetFullLocaleCode()) : name;
}

// The quote character of a quoting mode; 0 for none.
char16_t SampleQuote(TGsQuoteType quote) { return quote == qtSingle ? u'\'' : quote == qtDouble ? u'"' : 0; }

}  // namespace

// BuildPages has to run first, because the code after it uses the controls it creates. The
// handlers capture this and pass the reference arguments on, so the Wizard methods answer by
// writing into next, allow and valid.
TImportWizard::TImportWizard(QWidget* parent) : TGsWizardDialog(parent) {
  setObjectName(QStringLiteral("ImportWizard"));
  SetDesignSize(560, 440);
  BuildPages();
  TGsWizard* wizard = Wizard();
  wizard->OnNext = [this](TGsWizard&, int page, int& next) { WizardNext(page, next); };
  wizard->OnBeforeNext = [this](TGsWizard&, int page, bool& allow) { WizardBeforeNext(page, allow); };
  wizard->OnAfterNext = [this](TGsWizard&) { WizardAfterNext(); };
  wizard->OnValidatePage = [this](TGsWizard&, int page, bool& valid) { WizardValidatePage(page, valid); };
  // The last folder is read here once and serves in FormShow as the fallback for the start folder.
  // Without program options it stays as it was.
  if (const TOptions* options = GlobalOptions()) lastFolder_ = options->Settings.GetLastDirectory();
  // FormCreate: services, the CSV frame, the statuses.
  serviceButton_->setEnabled(GlobalServices().Count() > 0);
  csvLanguageFrame_->Fill();
  // Runs after BuildPages since it writes to the controls. The class name is spelled out because a
  // virtual call from a constructor would not reach an override in a derived class anyway.
  TImportWizard::Retranslate();
}

TImportWizard::~TImportWizard() = default;

// Adds the pages in kPages order and then fills each one. The widgets get a page or a group as
// parent, so Qt deletes them with it and the pointers kept here own nothing. The handlers mostly
// end in ValidateWizard, which has the current page judged again.
void TImportWizard::BuildPages() {
  for (const TPageInfo& info : kPages) AddPage(QString::fromUtf8(info.Name));
  auto sheet = [this](int index) { return PageControl()->Page(index); };

  // Source.
  {
    auto* layout = new QVBoxLayout(sheet(iwSource));
    sourceLabel_ = WrappedLabel(sheet(iwSource), "SourceLabel");
    layout->addWidget(sourceLabel_);
    fileButton_ = new TGsButton(sheet(iwSource));
    fileButton_->setObjectName(QStringLiteral("FileButton"));
    databaseButton_ = new TGsButton(sheet(iwSource));
    databaseButton_->setObjectName(QStringLiteral("DatabaseButton"));
    serviceButton_ = new TGsButton(sheet(iwSource));
    serviceButton_->setObjectName(QStringLiteral("ServiceButton"));
    for (QPushButton* b : {fileButton_, databaseButton_, serviceButton_}) layout->addWidget(b, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(fileButton_, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(databaseButton_, &QPushButton::clicked, this, [this] { ChooseDatabase(); });
    connect(serviceButton_, &QPushButton::clicked, this, [this] { ChooseService(); });
  }
  // File: the folder's files, every file listed, filtered by the kinds the
  // import reads.
  {
    auto* layout = new QVBoxLayout(sheet(iwFile));
    fileLabel_ = WrappedLabel(sheet(iwFile), "FileLabel");
    selectFileFrame_ = new TSelectFileFrame(sheet(iwFile));
    selectFileFrame_->setObjectName(QStringLiteral("SelectFileFrame"));
    selectFileFrame_->ImportMode = true;
    layout->addWidget(fileLabel_);
    layout->addWidget(selectFileFrame_, 1);
    // The page can be left only with a file name, so each change in the frame has to lead to a new
    // check.
    selectFileFrame_->OnChange = [this](TGsFrame&) { ValidateWizard(); };
  }
  // File type.
  {
    auto* layout = new QVBoxLayout(sheet(iwFileType));
    fileTypeLabel_ = WrappedLabel(sheet(iwFileType), "FileTypeLabel");
    fileTypeList_ = new QListWidget(sheet(iwFileType));
    fileTypeList_->setObjectName(QStringLiteral("FileTypeList"));
    // The buddy of a label receives the focus when the label's shortcut key is pressed; the other
    // pages do the same for their fields.
    fileTypeLabel_->setBuddy(fileTypeList_);
    layout->addWidget(fileTypeLabel_);
    layout->addWidget(fileTypeList_, 1);
    // Fires for changes made by code too, so the row that FillFileTypes selects is also followed
    // by a check.
    connect(fileTypeList_, &QListWidget::currentRowChanged, this, [this] { ValidateWizard(); });
  }
  // Text: the columns, the options, the file's first line and a sample.
  {
    auto* grid = new QGridLayout(sheet(iwText));
    textLabel_ = WrappedLabel(sheet(iwText), "TextLabel");
    textList_ = new QListWidget(sheet(iwText));
    textList_->setObjectName(QStringLiteral("TextList"));
    // With this policy Qt emits customContextMenuRequested, which is connected below to
    // ShowTextColumnMenu.
    textList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sends the list's events through eventFilter first, which turns the Delete key into the
    // removal of a column.
    textList_->installEventFilter(this);
    addLanguageButton_ = new TGsButton(sheet(iwText));
    addLanguageButton_->setObjectName(QStringLiteral("AddLanguageButton"));
    addOtherButton_ = new TGsButton(sheet(iwText));
    addOtherButton_->setObjectName(QStringLiteral("AddOtherButton"));
    upButton_ = new TGsButton(sheet(iwText));
    upButton_->setObjectName(QStringLiteral("UpButton"));
    downButton_ = new TGsButton(sheet(iwText));
    downButton_->setObjectName(QStringLiteral("DownButton"));
    removeButton_ = new TGsButton(sheet(iwText));
    removeButton_->setObjectName(QStringLiteral("RemoveButton"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {addLanguageButton_, addOtherButton_, upButton_, downButton_, removeButton_})
      buttons->addWidget(b);
    buttons->addStretch(1);
    textOptionsGroup_ = new QGroupBox(sheet(iwText));
    textOptionsGroup_->setObjectName(QStringLiteral("TextOptionsGroup"));
    textOptionsFrame_ = new TTextOptionsFrame(textOptionsGroup_);
    (new QVBoxLayout(textOptionsGroup_))->addWidget(textOptionsFrame_);
    // Each column of an Ansi file is read in its own language's code page,
    // so the import has no use for an encoding family.
    textOptionsFrame_->EncodingCombo()->setVisible(false);
    // The label is looked up by object name, and the test covers the case that the frame has no
    // child of that name.
    if (auto* label = textOptionsFrame_->findChild<QLabel*>(QStringLiteral("EncodingLabel"))) label->setVisible(false);
    // This handler is set before sampleLabel_ is created a few lines below, which is why
    // UpdateTextPage starts with a test of that pointer.
    textOptionsFrame_->OnChange = [this](TGsFrame&) { UpdateTextPage(); };
    firstLineTitle_ = new QLabel(sheet(iwText));
    firstLineLabel_ = new QLabel(sheet(iwText));
    firstLineLabel_->setObjectName(QStringLiteral("FirstLineLabel"));
    // The label shows raw text from the file, and ExamineTextFile writes tabs as "<tab>". With
    // Qt's automatic format detection, text with angle brackets could be taken for markup and
    // vanish from view.
    firstLineLabel_->setTextFormat(Qt::PlainText);
    sampleTitle_ = new QLabel(sheet(iwText));
    sampleLabel_ = new QLabel(sheet(iwText));
    sampleLabel_->setObjectName(QStringLiteral("SampleLabel"));
    // Plain text for the same reason as the first line above: the sample also contains "<tab>" and
    // whatever comment prefix the user typed.
    sampleLabel_->setTextFormat(Qt::PlainText);
    grid->addWidget(textLabel_, 0, 0, 1, 3);
    grid->addWidget(textList_, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(textOptionsGroup_, 1, 2);
    grid->addWidget(firstLineTitle_, 2, 0, 1, 3);
    grid->addWidget(firstLineLabel_, 3, 0, 1, 3);
    grid->addWidget(sampleTitle_, 4, 0, 1, 3);
    grid->addWidget(sampleLabel_, 5, 0, 1, 3);
    // Gives the spare width to the column list, while the buttons and the options keep the width
    // they need.
    grid->setColumnStretch(0, 1);
    connect(textList_, &QListWidget::currentRowChanged, this, [this] { UpdateTextPage(); });
    connect(textList_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowTextColumnMenu(at); });
    connect(addLanguageButton_, &QPushButton::clicked, this, [this] { AddLanguageColumn(); });
    connect(addOtherButton_, &QPushButton::clicked, this, [this] {
      QMenu menu(this);
      const std::pair<const ResourceString*, TTextColumnRole> items[] = {{&SImportAddNativeColumn, tcrNative},
                                                                         {&SImportAddContextColumn, tcrContext},
                                                                         {&SImportAddIgnoreColumn, tcrIgnore},
                                                                         {&SImportAddCommentColumn, tcrComment}};
      for (const auto& [caption, role] : items) {
        QAction* action = menu.addAction(ToQString(*caption));
        // A C++17 lambda cannot capture a structured binding, so the role is first copied into an
        // ordinary variable.
        const TTextColumnRole r = role;
        connect(action, &QAction::triggered, this, [this, r] { AddTextColumn(r); });
      }
      // Opens the menu at the lower left corner of the button. exec returns only after the menu
      // has closed, so the menu can live on the stack and its actions run while it still exists.
      menu.exec(addOtherButton_->mapToGlobal(QPoint(0, addOtherButton_->height())));
    });
    connect(upButton_, &QPushButton::clicked, this, [this] { MoveTextColumn(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { MoveTextColumn(1); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { RemoveTextColumn(); });
    // Programmatic changes of the delimiter and the quote do not fire the
    // frame's change event.
    for (QComboBox* combo : {textOptionsFrame_->DelimiterCombo(), textOptionsFrame_->QuoteCombo()})
      connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateTextPage(); });
  }
  // Microsoft glossary.
  {
    auto* layout = new QVBoxLayout(sheet(iwCsv));
    csvLabel_ = WrappedLabel(sheet(iwCsv), "CsvLabel");
    csvLanguageFrame_ = new TGsLanguageFrame(sheet(iwCsv));
    csvLanguageFrame_->setObjectName(QStringLiteral("CsvLanguageFrame"));
    csvSeparatorLabel_ = new QLabel(sheet(iwCsv));
    csvSeparatorCombo_ = new QComboBox(sheet(iwCsv));
    csvSeparatorCombo_->setObjectName(QStringLiteral("CsvSeparatorCombo"));
    csvSeparatorLabel_->setBuddy(csvSeparatorCombo_);
    layout->addWidget(csvLabel_);
    layout->addWidget(csvLanguageFrame_, 1);
    layout->addWidget(csvSeparatorLabel_);
    layout->addWidget(csvSeparatorCombo_);
    // The page passes only with a language chosen, so a change in the frame has to trigger the
    // check.
    csvLanguageFrame_->OnChange = [this](TGsFrame&) { ValidateWizard(); };
  }
  // Delphi: the string resource file of the binary.
  {
    auto* layout = new QVBoxLayout(sheet(iwDelphi));
    drcLabel_ = WrappedLabel(sheet(iwDelphi), "DrcLabel");
    drcFileEdit_ = new QLineEdit(sheet(iwDelphi));
    drcFileEdit_->setObjectName(QStringLiteral("DrcFileEdit"));
    drcLabel_->setBuddy(drcFileEdit_);
    layout->addWidget(drcLabel_);
    layout->addWidget(drcFileEdit_);
    layout->addStretch(1);
  }
  // .NET: the namespace of the resource file.
  {
    auto* layout = new QVBoxLayout(sheet(iwNet));
    netLabel_ = WrappedLabel(sheet(iwNet), "NetLabel");
    netNamespaceEdit_ = new QLineEdit(sheet(iwNet));
    netNamespaceEdit_->setObjectName(QStringLiteral("NetNamespaceEdit"));
    netLabel_->setBuddy(netNamespaceEdit_);
    layout->addWidget(netLabel_);
    layout->addWidget(netNamespaceEdit_);
    layout->addStretch(1);
  }
  // Symbian.
  {
    auto* layout = new QVBoxLayout(sheet(iwSymbian));
    symbianLabel_ = WrappedLabel(sheet(iwSymbian), "SymbianLabel");
    symbianSdkFrame_ = new TSymbianSdkNameFrame(sheet(iwSymbian));
    symbianSdkFrame_->setObjectName(QStringLiteral("SymbianSdkFrame"));
    symbianDefineFrame_ = new TSymbianNativeLanguageDefineFrame(sheet(iwSymbian));
    symbianDefineFrame_->setObjectName(QStringLiteral("SymbianDefineFrame"));
    layout->addWidget(symbianLabel_);
    layout->addWidget(symbianSdkFrame_);
    layout->addWidget(symbianDefineFrame_);
    layout->addStretch(1);
  }
  // Database: the connection, then the single-field choice.
  {
    auto* layout = new QVBoxLayout(sheet(iwDatabase));
    databaseLabel_ = WrappedLabel(sheet(iwDatabase), "DatabaseLabel");
    databaseFrame_ = new TConnectionFrame(sheet(iwDatabase));
    databaseFrame_->setObjectName(QStringLiteral("DatabaseFrame"));
    // The table and field choice sits in one container, so a single call shows or hides all of it
    // depending on the connection.
    fieldSheet_ = new QWidget(sheet(iwDatabase));
    fieldSheet_->setObjectName(QStringLiteral("DatabaseFieldSheet"));
    auto* fields = new QGridLayout(fieldSheet_);
    fields->setContentsMargins(0, 0, 0, 0);
    itemLabel_ = WrappedLabel(fieldSheet_, "ItemLabel");
    tableLabel_ = new QLabel(fieldSheet_);
    fieldTableCombo_ = new QComboBox(fieldSheet_);
    fieldTableCombo_->setObjectName(QStringLiteral("FieldTableCombo"));
    tableLabel_->setBuddy(fieldTableCombo_);
    nativeFieldGroup_ = new QGroupBox(fieldSheet_);
    nativeFieldFrame_ = new TLanguageFieldFrame(nativeFieldGroup_);
    nativeFieldFrame_->setObjectName(QStringLiteral("NativeFieldFrame"));
    (new QVBoxLayout(nativeFieldGroup_))->addWidget(nativeFieldFrame_);
    importFieldGroup_ = new QGroupBox(fieldSheet_);
    importFieldFrame_ = new TLanguageFieldFrame(importFieldGroup_);
    importFieldFrame_->setObjectName(QStringLiteral("ImportFieldFrame"));
    (new QVBoxLayout(importFieldGroup_))->addWidget(importFieldFrame_);
    commentFieldGroup_ = new QGroupBox(fieldSheet_);
    commentFieldFrame_ = new TFieldFrame(commentFieldGroup_);
    commentFieldFrame_->setObjectName(QStringLiteral("CommentFieldFrame"));
    (new QVBoxLayout(commentFieldGroup_))->addWidget(commentFieldFrame_);
    fields->addWidget(itemLabel_, 0, 0, 1, 3);
    fields->addWidget(tableLabel_, 1, 0);
    fields->addWidget(fieldTableCombo_, 1, 1, 1, 2);
    fields->addWidget(nativeFieldGroup_, 2, 0);
    fields->addWidget(importFieldGroup_, 2, 1);
    fields->addWidget(commentFieldGroup_, 2, 2);
    layout->addWidget(databaseLabel_);
    layout->addWidget(databaseFrame_);
    layout->addWidget(fieldSheet_, 1);
    fieldSheet_->setVisible(false);
    // A changed connection empties the tables and fields, and a connection that has been made
    // fills them. The two handlers must stay separate, because the first one discards what the
    // second one loads.
    databaseFrame_->OnChange = [this](TGsFrame&) { DatabaseChanged(); };
    databaseFrame_->OnConnect = [this] { DatabaseConnected(); };
    // activated is emitted only for a choice made by the user. DatabaseConnected selects the first
    // table in code and so has to call TableChanged itself.
    connect(fieldTableCombo_, &QComboBox::activated, this, [this] { TableChanged(); });
    // The casts give the braced list a single element type; the frames have different classes and
    // the type could not be deduced otherwise.
    for (TFieldFrame* frame : {static_cast<TFieldFrame*>(nativeFieldFrame_), static_cast<TFieldFrame*>(importFieldFrame_),
                               commentFieldFrame_})
      frame->OnChange = [this](TGsFrame&) { ValidateWizard(); };
  }
  // Service.
  {
    auto* layout = new QVBoxLayout(sheet(iwService));
    serviceLabel_ = WrappedLabel(sheet(iwService), "ServiceLabel");
    serviceFrame_ = new TSelectDownloadPackageFrame(sheet(iwService));
    serviceFrame_->setObjectName(QStringLiteral("ServiceFrame"));
    // Memories and TMX files are what a service offers for import.
    serviceFrame_->FileKinds.set(sfkMemory);
    serviceFrame_->FileKinds.set(sfkTmx);
    serviceFrame_->SetOptions(TSelectServiceFrame::soShowProject);
    serviceFrame_->OnChange = [this](TGsFrame&) { ValidateWizard(); };
    layout->addWidget(serviceLabel_);
    layout->addWidget(serviceFrame_, 1);
  }
  // Languages.
  {
    auto* layout = new QGridLayout(sheet(iwLanguages));
    nativeLanguageLabel_ = new QLabel(sheet(iwLanguages));
    nativeLanguageCombo_ = new QComboBox(sheet(iwLanguages));
    nativeLanguageCombo_->setObjectName(QStringLiteral("NativeLanguageCombo"));
    nativeLanguageLabel_->setBuddy(nativeLanguageCombo_);
    languagesLabel_ = WrappedLabel(sheet(iwLanguages), "LanguagesLabel");
    languageList_ = new QListWidget(sheet(iwLanguages));
    languageList_->setObjectName(QStringLiteral("LanguageList"));
    // In this mode a click turns one row on or off and leaves the others alone, which suits a list
    // that starts with everything selected.
    languageList_->setSelectionMode(QAbstractItemView::MultiSelection);
    languagesLabel_->setBuddy(languageList_);
    layout->addWidget(nativeLanguageLabel_, 0, 0);
    layout->addWidget(nativeLanguageCombo_, 0, 1);
    layout->addWidget(languagesLabel_, 1, 0, 1, 2);
    layout->addWidget(languageList_, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    // Only a choice by the user arrives here; PrepareSource sets the index in code and calls the
    // method itself.
    connect(nativeLanguageCombo_, &QComboBox::activated, this, [this] { NativeLanguageComboChange(); });
    connect(languageList_, &QListWidget::itemSelectionChanged, this, [this] { ValidateWizard(); });
  }
  // Language.
  {
    auto* layout = new QVBoxLayout(sheet(iwLanguage));
    languageLabel_ = WrappedLabel(sheet(iwLanguage), "LanguageLabel");
    languageCombo_ = new QComboBox(sheet(iwLanguage));
    languageCombo_->setObjectName(QStringLiteral("LanguageCombo"));
    languageLabel_->setBuddy(languageCombo_);
    layout->addWidget(languageLabel_);
    layout->addWidget(languageCombo_);
    layout->addStretch(1);
  }
  // Column.
  {
    auto* layout = new QVBoxLayout(sheet(iwColumn));
    columnLabel_ = WrappedLabel(sheet(iwColumn), "ColumnLabel");
    columnCombo_ = new QComboBox(sheet(iwColumn));
    columnCombo_->setObjectName(QStringLiteral("ColumnCombo"));
    columnLabel_->setBuddy(columnCombo_);
    layout->addWidget(columnLabel_);
    layout->addWidget(columnCombo_);
    layout->addStretch(1);
  }
  // Options.
  {
    auto* layout = new QVBoxLayout(sheet(iwOptions));
    methodGroup_ = new QGroupBox(sheet(iwOptions));
    methodGroup_->setObjectName(QStringLiteral("MethodGroup"));
    auto* method = new QVBoxLayout(methodGroup_);
    methodCombo_ = new QComboBox(methodGroup_);
    methodCombo_->setObjectName(QStringLiteral("MethodCombo"));
    contextAndNativeMatchCheck_ = new QCheckBox(methodGroup_);
    contextAndNativeMatchCheck_->setObjectName(QStringLiteral("ContextAndNativeMatchCheck"));
    onlyStringsCheck_ = new QCheckBox(methodGroup_);
    onlyStringsCheck_->setObjectName(QStringLiteral("OnlyStringsCheck"));
    method->addWidget(methodCombo_);
    method->addWidget(contextAndNativeMatchCheck_);
    method->addWidget(onlyStringsCheck_);
    overwriteGroup_ = new QGroupBox(sheet(iwOptions));
    overwriteGroup_->setObjectName(QStringLiteral("OverwriteGroup"));
    auto* overwrite = new QVBoxLayout(overwriteGroup_);
    overwriteCombo_ = new QComboBox(overwriteGroup_);
    overwriteCombo_->setObjectName(QStringLiteral("OverwriteCombo"));
    ifNotNullCheck_ = new QCheckBox(overwriteGroup_);
    ifNotNullCheck_->setObjectName(QStringLiteral("IfNotNullCheck"));
    ifDiffersCheck_ = new QCheckBox(overwriteGroup_);
    ifDiffersCheck_->setObjectName(QStringLiteral("IfDiffersCheck"));
    overwritePromptCheck_ = new QCheckBox(overwriteGroup_);
    overwritePromptCheck_->setObjectName(QStringLiteral("OverwritePromptCheck"));
    // The combo box and the check boxes have different classes, so the element type is written out
    // as QWidget*.
    for (QWidget* w : std::initializer_list<QWidget*>{overwriteCombo_, ifNotNullCheck_, ifDiffersCheck_, overwritePromptCheck_})
      overwrite->addWidget(w);
    statusGroup_ = new QGroupBox(sheet(iwOptions));
    statusGroup_->setObjectName(QStringLiteral("StatusGroup"));
    auto* status = new QGridLayout(statusGroup_);
    keepStatusRadio_ = new QRadioButton(statusGroup_);
    keepStatusRadio_->setObjectName(QStringLiteral("KeepStatusRadio"));
    importStatusRadio_ = new QRadioButton(statusGroup_);
    importStatusRadio_->setObjectName(QStringLiteral("ImportStatysRadio"));
    setStatusRadio_ = new QRadioButton(statusGroup_);
    setStatusRadio_->setObjectName(QStringLiteral("SetStatusRadio"));
    statusCombo_ = new QComboBox(statusGroup_);
    statusCombo_->setObjectName(QStringLiteral("StatusCombo"));
    // The row number and the item data are both the status value 0 to 5. PrepareSource limits the
    // saved status to that range, and StoreOptions saves the row as the status.
    for (int s = 0; s < 6; ++s) statusCombo_->addItem(ToQString(TranslationStatusNames[static_cast<std::size_t>(s)]), s);
    doNotTranslateCheck_ = new QCheckBox(statusGroup_);
    doNotTranslateCheck_->setObjectName(QStringLiteral("DoNotTranslateCheck"));
    maxLengthCheck_ = new QCheckBox(statusGroup_);
    maxLengthCheck_->setObjectName(QStringLiteral("MaxLengthCheck"));
    status->addWidget(keepStatusRadio_, 0, 0);
    status->addWidget(importStatusRadio_, 0, 1);
    status->addWidget(setStatusRadio_, 0, 2);
    status->addWidget(statusCombo_, 0, 3);
    status->addWidget(doNotTranslateCheck_, 1, 0, 1, 4);
    status->addWidget(maxLengthCheck_, 2, 0, 1, 4);
    commentGroup_ = new QGroupBox(sheet(iwOptions));
    commentGroup_->setObjectName(QStringLiteral("CommentGroup"));
    auto* comment = new QVBoxLayout(commentGroup_);
    // The radios are stored under their TImportComment value, which lets StoreOptions turn the
    // checked index straight back into the option. This needs the values from icNo to icAll to be
    // consecutive.
    for (int c = icNo; c <= icAll; ++c) {
      commentRadios_[c] = new QRadioButton(commentGroup_);
      comment->addWidget(commentRadios_[c]);
    }
    commentRadios_[icNo]->setObjectName(QStringLiteral("CommentNoRadio"));
    commentRadios_[icEmpty]->setObjectName(QStringLiteral("CommentEmptyRadio"));
    commentRadios_[icAll]->setObjectName(QStringLiteral("CommentAllRadio"));
    // The visible groups stack from the top with the standard spacing.
    layout->setSpacing(Spacing());
    for (QGroupBox* g : {methodGroup_, overwriteGroup_, statusGroup_, commentGroup_}) layout->addWidget(g);
    layout->addStretch(1);
    connect(methodCombo_, &QComboBox::activated, this, [this] {
      // UpdateOptionControls only disables this box, and StoreOptions reads it whether it is
      // enabled or not. Clearing it here keeps a hidden leftover tick from being stored with the
      // value method.
      if (methodCombo_->currentData().toInt() == imValue) contextAndNativeMatchCheck_->setChecked(false);
      UpdateOptionControls();
    });
    // Switching radios emits toggled twice, once for the one going off and once for the one going
    // on. The update only derives control states from the current choice, so running it twice does
    // no harm.
    for (QRadioButton* r : {keepStatusRadio_, importStatusRadio_, setStatusRadio_})
      connect(r, &QRadioButton::toggled, this, [this] { UpdateOptionControls(); });
  }
}

// Sets the texts for the constructor and again whenever it is called later, so it must leave the
// user's choices as they are. The combo and the column list that are rebuilt here therefore
// restore their current row.
void TImportWizard::Retranslate() {
  TGsWizardDialog::Retranslate();
  Wizard()->SetCaption(LoadResString(SImportWizardCaption));
  for (int i = 0; i < iwPageCount; ++i) PageControl()->Page(i)->SetCaption(ToQString(*kPages[i].Caption));
  sourceLabel_->setText(ToQString(SImportSourceText));
  SetCaption(fileButton_, ToQString(SImportFileButton));
  SetCaption(databaseButton_, ToQString(SImportDatabaseButton));
  SetCaption(serviceButton_, ToQString(SImportServiceButton));
  SetCaption(fileLabel_, ToQString(SImportFileText));
  SetCaption(fileTypeLabel_, ToQString(SImportFileTypeText));
  textLabel_->setText(ToQString(SImportTextText));
  SetCaption(addLanguageButton_, ToQString(SImportAddLanguage));
  SetCaption(addOtherButton_, ToQString(SImportAddOther));
  SetCaption(upButton_, ToQString(SImportUp));
  SetCaption(downButton_, ToQString(SImportDown));
  SetCaption(removeButton_, ToQString(SImportRemove));
  SetCaption(textOptionsGroup_, ToQString(SImportTextOptionsGroup));
  SetCaption(firstLineTitle_, ToQString(SImportFirstLine));
  SetCaption(sampleTitle_, ToQString(SImportSample));
  csvLabel_->setText(ToQString(SImportCsvText));
  SetCaption(csvSeparatorLabel_, ToQString(SImportCsvSeparator));
  {
    // The index is kept because clear() resets it to -1. On the first run the combo is empty, the
    // index is -1 and the automatic entry 0 is selected; on a later run a choice such as 2, the
    // comma, is set again. CreateImportTarget passes the index on as SeparatorMode, so the order
    // of these four entries carries meaning.
    const int separator = csvSeparatorCombo_->currentIndex();
    csvSeparatorCombo_->clear();
    for (const ResourceString* s : {&SCsvSeparatorAutomatic, &SCsvSeparatorNone, &SCsvSeparatorComma, &SCsvSeparatorSemicolon})
      csvSeparatorCombo_->addItem(ToQString(*s));
    csvSeparatorCombo_->setCurrentIndex(separator < 0 ? 0 : separator);
  }
  SetCaption(drcLabel_, ToQString(SImportDrcText));
  SetCaption(netLabel_, ToQString(SImportNetText));
  symbianLabel_->setText(ToQString(SImportSymbianText));
  databaseLabel_->setText(ToQString(SImportDatabaseText));
  itemLabel_->setText(ToQString(SImportItemText));
  SetCaption(tableLabel_, ToQString(SImportTableLabel));
  SetCaption(nativeFieldGroup_, ToQString(SImportNativeField));
  SetCaption(importFieldGroup_, ToQString(SImportImportField));
  SetCaption(commentFieldGroup_, ToQString(SImportCommentField));
  serviceLabel_->setText(ToQString(SImportServiceText));
  SetCaption(nativeLanguageLabel_, ToQString(SImportNativeLanguage));
  SetCaption(languageLabel_, ToQString(SImportLanguageText));
  SetCaption(columnLabel_, ToQString(SImportColumnText));
  SetCaption(methodGroup_, ToQString(SImportMethodGroup));
  SetCaption(contextAndNativeMatchCheck_, ToQString(SImportContextAndNative));
  SetCaption(onlyStringsCheck_, ToQString(SImportOnlyStrings));
  SetCaption(overwriteGroup_, ToQString(SImportOverwriteGroup));
  SetCaption(ifNotNullCheck_, ToQString(SImportIfNotNull));
  SetCaption(ifDiffersCheck_, ToQString(SImportIfDiffers));
  SetCaption(overwritePromptCheck_, ToQString(SImportOverwritePrompt));
  SetCaption(statusGroup_, ToQString(SImportStatusGroup));
  SetCaption(keepStatusRadio_, ToQString(SImportStatusNo));
  SetCaption(importStatusRadio_, ToQString(SImportStatusYes));
  SetCaption(setStatusRadio_, ToQString(SImportStatusSet));
  SetCaption(doNotTranslateCheck_, ToQString(SImportDoNotTranslate));
  SetCaption(maxLengthCheck_, ToQString(SImportMaxLength));
  SetCaption(commentGroup_, ToQString(SImportCommentGroup));
  SetCaption(commentRadios_[icNo], ToQString(SImportCommentNo));
  SetCaption(commentRadios_[icEmpty], ToQString(SImportCommentEmpty));
  SetCaption(commentRadios_[icAll], ToQString(SImportCommentAll));
  // The names of the columns come from resource strings too, so the list and the sample are built
  // again.
  RefreshTextColumns();
}

// ---- binding -----------------------------------------------------------------------

void TImportWizard::SetMemory(TTranslationMemory& memory) {
  // Binds the memory and lets go of a document, because many methods take a non-null document_ as
  // the sign of a project import. The wizard keeps only a pointer, so the memory must outlive it.
  memory_ = &memory;
  document_ = nullptr;
  languageIndex_ = -1;
  // CreateImportTarget reads the comment field only for a project, and DatabaseConnected applies
  // the same rule when it shows the group.
  commentFieldGroup_->setVisible(false);
}

// Binds the whole project; languageIndex_ at -1 means that no single language is the goal. The
// document is held by pointer and must outlive the wizard.
void TImportWizard::SetDocument(TDocument& document) {
  document_ = &document;
  languageIndex_ = -1;
  columnCombo_->clear();
  // The item data holds the index of the language in the document, which can differ from the row
  // because null languages are skipped. If language 1 of 3 is null, rows 0 and 1 carry 0 and 2.
  for (int i = 0; i < document.GetLanguageCount(); ++i)
    if (TLanguage* language = document.GetLanguage(i)) columnCombo_->addItem(ToQString(LanguageCaption(*language)), i);
  columnCombo_->setCurrentIndex(columnCombo_->count() > 0 ? 0 : -1);
  nativeFieldFrame_->SetLanguageVisible(false);
}

void TImportWizard::SetDocumentLanguage(TDocument& document, int languageIndex) {
  // SetDocument resets languageIndex_ to -1, so the index must be stored after it and not before.
  SetDocument(document);
  languageIndex_ = languageIndex;
}

// Blocks until the dialog is closed and is true only for OK. The controls still hold the choices
// afterwards, so the caller can ask for the source, the options and the languages.
bool TImportWizard::Execute() { return ShowModal() == mrOk; }

void TImportWizard::FormShow() {
  // The preparation runs once. Showing the wizard again keeps the folder and the text columns the
  // user has set up.
  if (!started_) {
    started_ = true;
    // Uses the bound document and language, so SetDocument, SetDocumentLanguage or SetMemory has
    // to come before the first show.
    selectFileFrame_->Fill(document_, languageIndex_);
    std::error_code ec;
    std::string folder;
    if (const TOptions* options = GlobalOptions()) folder = options->Settings.GetStartDirectory();
    // Tries the start folder from the settings, then the last folder, then the current directory,
    // and moves on when one is empty or no longer exists. The error_code forms are used so that an
    // unreadable path counts as missing and does not throw.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) folder = lastFolder_;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) folder = std::filesystem::current_path(ec).string();
    selectFileFrame_->SetPath(folder);
    // Gives the text page one column to start from unless columns exist already: the native text
    // for a project, English for a memory. AddTextColumn clones the language, so the temporary
    // object may go away afterwards.
    if (columns_.empty()) {
      if (document_) {
        AddTextColumn(tcrNative);
      } else {
        auto en = TGsProjectLanguage::CreateFromCode("en");
        AddTextColumn(tcrLanguage, en.get());
      }
    }
  }
  TGsWizardDialog::FormShow();
}

// ---- the Source page ---------------------------------------------------------------

void TImportWizard::ChooseFile() {
  // sourceKind_ is 0 for a file, 1 for a database and 2 for a service. It has to be set before
  // Next(), since WizardNext reads it to choose the page.
  sourceKind_ = 0;
  Wizard()->Next();
}

void TImportWizard::ChooseDatabase() {
  // With this kind SelectedClassName gives the field import class straight away, so the file type
  // page is not needed.
  sourceKind_ = 1;
  Wizard()->Next();
}

void TImportWizard::ChooseService() {
  sourceKind_ = 2;
  Wizard()->Next();
}

// ---- the file type -----------------------------------------------------------------

void TImportWizard::FillFileTypes() {
  // Lists the kinds that can read the chosen file. It creates a sample object of each registered
  // class to ask for its modes, name and extensions, sorts the result by caption, and fills
  // fileTypes_ and the visible list side by side.
  fileTypeList_->clear();
  fileTypes_.clear();
  const std::string fileName = ChosenFileName();
  // extension() includes the dot, while the lists of the kinds are compared without it, so
  // "strings.abc" gives "abc". A file without an extension leaves this empty and matches no kind.
  std::string extension = std::filesystem::path(fileName).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  struct TEntry {
    std::string ClassName;
    WideString Caption;
    bool Matches;
  };
  std::vector<TEntry> entries;
  const int mode = ImportMode();
  if (TImportTargetFactory* factory = TImportTargetFactory::Instance()) {
    for (int i = 0; i < factory->Count(); ++i) {
      TImportTargetClass cls = factory->GetClass(i);
      std::unique_ptr<TImportTarget> sample = cls->Create();
      // Leaves out classes that do not take part in the current mode and those without file types,
      // which could not be matched to a file.
      if (!sample->AcceptsMode(mode) || sample->GetFileTypeCount() == 0) continue;
      entries.push_back({cls->Name, sample->GetKindName(), ListsExtension(*sample, extension)});
    }
  }
  // A localized copy of one of the project's kinds is a source too.
  if (document_) {
    if (TTargetFactory* factory = TTargetFactory::Instance()) {
      for (int i = 0; i < factory->Count(); ++i) {
        std::unique_ptr<TTarget> sample = factory->GetClass(i)->Create();
        // From the project's kinds only those that store to a file are used. Import kinds are
        // passed over here because the loop above deals with them.
        if (!dynamic_cast<TStorageTarget*>(sample.get()) || dynamic_cast<TImportTarget*>(sample.get())) continue;
        entries.push_back({factory->GetClass(i)->Name, sample->GetKindName(), ListsExtension(*sample, extension)});
      }
    }
  }
  // If at least one kind lists the extension, only the matching kinds are shown; if none does, all
  // of them are, so that an unusual extension does not block the import. With 12 kinds and 2
  // matches the list has 2 rows, with no match it has 12.
  const bool anyMatch = std::any_of(entries.begin(), entries.end(), [](const TEntry& e) { return e.Matches; });
  // A stable sort keeps the order of registration for kinds that have the same caption.
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.Caption < b.Caption; });
  for (const TEntry& entry : entries) {
    if (anyMatch && !entry.Matches) continue;
    // Row i of the list stands for fileTypes_[i]. Both must grow together, because
    // SelectedClassName turns the row into a class name by index.
    fileTypes_.push_back(entry.ClassName);
    fileTypeList_->addItem(ToQString(entry.Caption));
  }
  // The first row is selected even when the page will not be shown: with a single kind WizardNext
  // skips the page, and SelectedClassName still reads the current row.
  fileTypeList_->setCurrentRow(fileTypes_.empty() ? -1 : 0);
  SetCaption(fileTypeLabel_, ToQString(Format(SImportFileTypeOf, {Utf8ToWide(fileName)})));
}

std::string TImportWizard::ChosenFileName() const { return selectFileFrame_->GetFileName(); }

// Derives the class from the kind of source. An empty string means that nothing usable is chosen;
// the file type and service pages do not pass with it, and CreateImportTarget returns null for it.
std::string TImportWizard::SelectedClassName() const {
  if (sourceKind_ == 1) return "TFieldImportTarget";
  // A downloaded TMX file is read as one; a memory file has no import kind.
  if (sourceKind_ == 2)
    return serviceFrame_->Downloaded && serviceFrame_->GetFileKind() == sfkTmx ? "TTmxImportTarget" : std::string();
  // The current row is -1 when the list is empty or nothing is selected, so it is tested before it
  // becomes an index.
  const int row = fileTypeList_->currentRow();
  return row >= 0 && row < static_cast<int>(fileTypes_.size()) ? fileTypes_[static_cast<std::size_t>(row)] : std::string();
}

// Works on the list as FillFileTypes left it, so it has an effect only after that call. A name
// that is not listed leaves the selection unchanged.
void TImportWizard::SelectFileType(const std::string& className) {
  for (std::size_t i = 0; i < fileTypes_.size(); ++i)
    if (fileTypes_[i] == className) fileTypeList_->setCurrentRow(static_cast<int>(i));
}

// ---- the source object -------------------------------------------------------------

std::unique_ptr<TTarget> TImportWizard::CreateImportTarget() {
  // Builds a new source object from the pages as they stand and gives it to the caller; nothing is
  // kept here. The result is null when no class is selected or neither factory knows the name, so
  // callers have to test it.
  const std::string name = SelectedClassName();
  std::unique_ptr<TTarget> target;
  if (name.empty()) return target;
  // The import factory is asked first and the project's factory second, since FillFileTypes offers
  // class names from both.
  if (TImportTargetFactory* factory = TImportTargetFactory::Instance())
    if (TImportTargetClass cls = factory->FindClass(name)) target = cls->Create();
  if (!target)
    if (TTargetFactory* factory = TTargetFactory::Instance())
      if (TTargetClass cls = factory->FindClass(name)) target = cls->Create();
  if (!target) return target;
  // A service import reads the temporary file of the download, and the other sources take the name
  // from the file page.
  const std::string fileName =
      sourceKind_ == 2 ? serviceFrame_->TempFileName : ChosenFileName();
  // Import kinds and project kinds take the file name through different setters. The cast finds
  // out which one applies, and an object that is neither gets no file name.
  if (auto* file = dynamic_cast<TFileImportTarget*>(target.get()))
    file->SetImportFileName(fileName);
  else if (auto* storage = dynamic_cast<TStorageTarget*>(target.get()))
    storage->SetFileName(fileName);
  if (auto* text = dynamic_cast<TTextImportTarget*>(target.get())) {
    text->Options.Format = textOptionsFrame_->GetFormat();
    text->Options.Delimiter = static_cast<char>(textOptionsFrame_->GetDelimiter());
    text->Options.Quote = textOptionsFrame_->GetQuote();
    text->Options.IgnoreCount = textOptionsFrame_->GetIgnoreCount();
    text->Options.CommentPrefix = textOptionsFrame_->GetComment();
    text->Columns.clear();
    for (const TColumn& c : columns_) {
      TImportTextColumn column;
      // Each role is translated to the importer's own column kind by name, so the two enumerations
      // need not share their values.
      switch (c.Role) {
        case tcrNative: column.Kind = TImportTextColumn::ckNative; break;
        case tcrContext: column.Kind = TImportTextColumn::ckContext; break;
        case tcrComment: column.Kind = TImportTextColumn::ckComment; break;
        case tcrIgnore: column.Kind = TImportTextColumn::ckIgnore; break;
        case tcrLanguage: column.Kind = TImportTextColumn::ckLanguage; break;
      }
      // Only a column with a language has a code; for the other roles it stays empty.
      if (c.Language) column.Code = c.Language->GetFullLocaleCode();
      text->Columns.push_back(column);
    }
  } else if (auto* csv = dynamic_cast<TCsvImportTarget*>(target.get())) {
    csv->LanguageCode = csvLanguageFrame_->GetLanguageCode();
    // The row of the combo is the separator mode itself. The max turns -1, no selection, into 0,
    // the automatic mode.
    csv->SeparatorMode = static_cast<std::uint8_t>(std::max(0, csvSeparatorCombo_->currentIndex()));
  } else if (auto* delphi = dynamic_cast<TDelphiBinaryTarget*>(target.get())) {
    // A blank or whitespace-only field sets no DRC file at all.
    if (!drcFileEdit_->text().trimmed().isEmpty()) delphi->SetDrcFile(QStringToUtf8(drcFileEdit_->text().trimmed()));
  } else if (auto* symbian = dynamic_cast<TSymbianTarget*>(target.get())) {
    symbian->SetSdk(symbianSdkFrame_->GetSdkName());
    symbian->SetDefine(symbianDefineFrame_->GetDefine());
  } else if (auto* field = dynamic_cast<TFieldImportTarget*>(target.get())) {
    field->Database = databaseFrame_->GetDatabase();
    field->TableName = FromQString(fieldTableCombo_->currentText());
    field->NativeField.Assign(nativeFieldFrame_->GetField());
    field->ImportField.Assign(importFieldFrame_->GetField());
    // The comment field is offered only in a project import, so for a memory the field object
    // keeps its default.
    if (document_) field->CommentField.Assign(commentFieldFrame_->GetField());
  }
  return target;
}

// ---- page flow ---------------------------------------------------------------------

int TImportWizard::AfterFileType() {
  // Sends the kinds that need more details to their own page. The remaining kinds have nothing to
  // ask and go on as if such a page had been completed.
  const std::string name = SelectedClassName();
  if (IsClass(name, "TTextImportTarget")) return iwText;
  if (IsClass(name, "TCsvImportTarget")) return iwCsv;
  if (IsClass(name, "TDelphiBinaryTarget")) return iwDelphi;
  if (IsClass(name, "TNetResourceTarget") && hasNetTargets_) {
    // The namespace of the designer source beside the file; found, the
    // .NET page has nothing to ask.
    WideString found;
    // An exception counts as no namespace found, so the user is asked on the .NET page and the
    // wizard does not stop.
    try {
      found = ResolveResourceNamespace(ChosenFileName(), WideString());
    } catch (const Exception&) {
      found.clear();
    }
    // Written even when nothing was found, so that a namespace from a file chosen earlier does not
    // stay in the field.
    netNamespaceEdit_->setText(ToQString(found));
    if (found.empty()) return iwNet;
    return AfterSourcePages();
  }
  if (IsClass(name, "TSymbianTarget") || IsClass(name, "TSymbianProjectTarget")) return iwSymbian;
  return AfterSourcePages();
}

// The common end of the source pages: prepares the source and returns the next page. The work
// happens while the next page is being chosen, because the choice depends on the languages the
// source turns out to contain.
int TImportWizard::AfterSourcePages() {
  UserInterface().SetBusyCursor(true);
  // The destructor takes the busy cursor away on every way out, including the early returns and an
  // exception while the source is read.
  struct TRestore {
    ~TRestore() { UserInterface().SetBusyCursor(false); }
  } restore;
  PrepareSource();
  languageList_->selectAll();
  const std::string name = SelectedClassName();
  // For these two kinds the language was chosen on their own page, so the language pages are
  // passed over. A memory import gets -1, which is no page index, in place of the options page.
  if (IsClass(name, "TCsvImportTarget") || IsClass(name, "TFieldImportTarget"))
    return IsMemoryImport() ? -1 : iwOptions;
  // Needs the language combo that PrepareSource has just filled, so the order of the two calls
  // matters.
  OneLanguageCheck();
  const int mode = ImportMode();
  const bool noLanguages = sourceLanguages_.Count() == 0;
  // The source does not name its language and the project has several, so the user must say which
  // column receives the text. With a single project language the first entry of the column combo,
  // selected by SetDocument, is used without asking.
  if (mode == 1 && noLanguages && document_->GetLanguageCount() >= 2) return iwColumn;
  // For one project language the question is which source language to read, and it is asked only
  // when there is a choice. A source with German and Swedish leads to iwLanguage, one with Swedish
  // alone goes directly to the options.
  if (mode == 2 || noLanguages) return mode == 2 && languageCombo_->count() > 1 ? iwLanguage : iwOptions;
  return iwLanguages;
}

// Writes the following page into next; a page without a case keeps the value the wizard passed in.
// The pages that describe a source all meet in AfterSourcePages, so that the source is prepared
// once its description is complete.
void TImportWizard::WizardNext(int page, int& next) {
  switch (page) {
    case iwSource: next = sourceKind_ == 1 ? iwDatabase : sourceKind_ == 2 ? iwService : iwFile; break;
    // A choice is offered only with more than one kind. With one kind the row selected by
    // FillFileTypes is taken as it is.
    case iwFile: next = fileTypes_.size() > 1 ? iwFileType : AfterFileType(); break;
    case iwFileType: next = AfterFileType(); break;
    case iwText:
    case iwCsv:
    case iwDelphi:
    case iwNet:
    case iwSymbian:
    case iwDatabase:
    case iwService: next = AfterSourcePages(); break;
    case iwLanguages:
    case iwLanguage:
    case iwColumn: next = IsMemoryImport() ? -1 : iwOptions; break;
    default: break;
  }
}

// Does not hold the user back, so allow is left alone. The list of kinds is filled on leaving the
// file page because WizardNext needs its size to decide whether to show the next page.
void TImportWizard::WizardBeforeNext(int page, bool& allow) {
  (void)allow;
  if (page == iwFile) FillFileTypes();
}

void TImportWizard::WizardValidatePage(int page, bool& valid) {
  switch (page) {
    // The page is left through its three buttons, which record the kind of source and call Next()
    // themselves, so the ordinary Next stays off.
    case iwSource: valid = false; break;
    case iwFile: valid = !ChosenFileName().empty(); break;
    case iwFileType: valid = !SelectedClassName().empty(); break;
    case iwCsv: valid = !csvLanguageFrame_->GetLanguageCode().empty(); break;
    case iwDatabase: {
      const std::string native = nativeFieldFrame_->GetFieldName(), imported = importFieldFrame_->GetFieldName();
      // Needs a live connection, a table and two different fields, because one field cannot be
      // both the original text and its translation. The comment field is optional and is not
      // tested.
      valid = databaseFrame_->IsConnected() && fieldTableCombo_->currentIndex() >= 0 && !native.empty() &&
              !imported.empty() && native != imported;
      break;
    }
    case iwService: valid = !SelectedClassName().empty(); break;
    case iwLanguages: {
      // The native language is required only where the page shows it: for a memory import from
      // something other than a project file. PrepareSource hides the combo by the matching rule,
      // so the two must be changed together.
      const bool projectFile = IsClass(SelectedClassName(), "TProjectImportTarget");
      valid = !languageList_->selectedItems().isEmpty();
      if (IsMemoryImport() && !projectFile && nativeLanguageCombo_->currentIndex() < 0) valid = false;
      break;
    }
    // The pages not listed can be passed as they are.
    default: valid = true; break;
  }
}

// Prepares the page that has just been reached, using the file chosen earlier. It runs each time
// the user moves forward to the page, so coming back with another file updates the proposals.
void TImportWizard::WizardAfterNext() {
  switch (Wizard()->PageIndex()) {
    case iwText: {
      ExamineTextFile();
      break;
    }
    case iwCsv: {
      // The language suggested by the file name is taken over only if there is one and it differs
      // from the current choice. Otherwise the user's selection stays.
      const AnsiString code = TGsCsvFile::LanguageFromFileName(ChosenFileName());
      if (!code.empty() && code != csvLanguageFrame_->GetLanguageCode()) csvLanguageFrame_->SelectLanguage(code);
      csvLanguageFrame_->Languages()->setFocus();
      break;
    }
    case iwDelphi: {
      // This object exists only to look for the DRC file that belongs to the binary. If none is
      // found, the text in the field is left alone.
      TDelphiBinaryTarget target;
      target.SetFileName(ChosenFileName());
      const std::string drc = target.FindDrcFile();
      if (!drc.empty()) drcFileEdit_->setText(Utf8ToQString(drc));
      break;
    }
    case iwSymbian: {
      // The symbols that select a language in the project's scripts.
      TSymbianTarget target;
      target.SetFileName(ChosenFileName());
      std::vector<WideString> defines;
      // When the scripts cannot be read, the error is shown and the page goes on with the defines
      // collected so far, which may be none.
      try {
        target.GetLanguageDefines(defines);
      } catch (const Exception& e) {
        UserInterface().ShowError(e.Message());
      }
      symbianDefineFrame_->SetDefines(defines);
      symbianDefineFrame_->SelectFirst();
      break;
    }
    case iwOptions: UpdateOptionControls(); break;
    default: break;
  }
}

// Proposes the reading options from the file's contents and shows its first line, so the user can
// compare it with the sample built from the chosen columns.
void TImportWizard::ExamineTextFile() {
  const std::string file = ChosenFileName();
  textOptionsFrame_->SetFromFile(file);
  // A file without a byte-order mark that is valid UTF-8 is read as UTF-8.
  if (textOptionsFrame_->GetFormat() == tffAnsi && TGsTextFile::IsValidUtf8File(file))
    textOptionsFrame_->SetFormat(tffUtf8);
  // The first non-empty line, tabs shown as "<tab>".
  QString first = ToQString(TGsTextFile::ReadFirstLine(file));
  // A tab would look like ordinary space in the label, so "Open", a tab and "Avaa" are shown as
  // "Open<tab>Avaa".
  first.replace(u'\t', QStringLiteral("<tab>"));
  firstLineLabel_->setText(first);
  UpdateTextPage();
}

// ---- preparing the source ------------------------------------------------------------

bool TImportWizard::DocumentHas(const TGsProjectLanguage& language) const {
  // Uses the same matching as ProjectColumnOf, so a language with a country also counts as present
  // when the project has it without one.
  return ProjectColumnOf(language) >= 0;
}

// Returns the index of the project language that receives the given source language, or -1 if
// there is none or no project is bound.
int TImportWizard::ProjectColumnOf(const TGsProjectLanguage& language) const {
  if (!document_) return -1;
  const AnsiString code = language.GetFullLocaleCode();
  // The exact code is searched through all languages before the general one, or a general column
  // standing earlier would win. With Swedish at 0 and Swedish of Finland at 1, a source in Swedish
  // of Finland goes to 1.
  for (int i = 0; i < document_->GetLanguageCount(); ++i)
    if (document_->GetLanguage(i)->GetFullLocaleCode() == code) return i;
  // The second search drops the country and keeps the script. Swedish of Finland then finds a
  // plain Swedish column, but not one for Swedish of Sweden, since the project's codes are
  // compared whole.
  auto withoutCountry = TGsProjectLanguage::CreateFromParts(language.Language, language.Script, AnsiString());
  const AnsiString base = withoutCountry->GetFullLocaleCode();
  for (int i = 0; i < document_->GetLanguageCount(); ++i)
    if (document_->GetLanguage(i)->GetFullLocaleCode() == base) return i;
  return -1;
}

// Builds the source once to learn its features and languages, fills the language and option
// controls, and discards the object. It runs whenever the source pages are left forward, so
// earlier choices on the later pages are replaced by the detected languages and the saved options.
void TImportWizard::PrepareSource() {
  std::unique_ptr<TTarget> target = CreateImportTarget();
  auto* source = dynamic_cast<TImportTarget*>(target.get());
  // A localized file of one of the project's own kinds is not an import target and cannot be
  // asked. It counts as a source with contexts only, and no languages are detected for it.
  features_ = source ? source->GetFeatures() : kImportContext;
  hasContexts_ = (features_ & kImportContext) != 0;
  nativeFound_ = false;
  nativeLanguages_.Clear();
  sourceLanguages_.Clear();
  // Emptying the combos matters beyond tidiness: NativeLanguageComboChange fills the language
  // controls when languageCombo_ is empty, even if the source names no native language.
  nativeLanguageCombo_->clear();
  languageCombo_->clear();
  languageList_->clear();
  if (source) {
    source->DetectNativeLanguages(nativeLanguages_);
    for (int i = 0; i < nativeLanguages_.Count(); ++i) {
      const TGsProjectLanguage* language = nativeLanguages_.GetLanguage(i);
      // The locale code travels as item data, so the later methods compare codes and do not depend
      // on the translated captions.
      nativeLanguageCombo_->addItem(ToQString(LanguageCaption(*language)), Utf8ToQString(language->GetFullLocaleCode()));
    }
    TGsProjectLanguages found;
    source->DetectImportLanguages(found);
    for (int i = 0; i < found.Count(); ++i) {
      const TGsProjectLanguage* language = found.GetLanguage(i);
      // A language without a code is not offered as a choice. It is only remembered in
      // nativeFound_, which stops OneLanguageCheck from asking about another language.
      if (language->GetLanguageCode().empty()) {
        nativeFound_ = true;
        continue;
      }
      sourceLanguages_.AddCopy(*language, false);
    }
  }
  // The source does not say what its native language is, so the system's languages are offered.
  if (nativeLanguageCombo_->count() == 0) {
    const TGsSystemLanguages& system = SystemLanguages();
    for (int i = 0; i < system.Count(); ++i) {
      const TGsSystemLanguage* language = system.GetLanguage(i);
      if (language && !language->Language.empty())
        nativeLanguageCombo_->addItem(ToQString(language->GetDisplayName(false)), Utf8ToQString(language->Language));
    }
    // Qt selects the first item added to an empty combo box. Going back to -1 makes the user
    // choose, and a memory import does not pass the languages page before that.
    nativeLanguageCombo_->setCurrentIndex(-1);
    NativeLanguageComboChange();
  } else {
    nativeLanguageCombo_->setCurrentIndex(0);
    NativeLanguageComboChange();
  }
  const bool projectFile = IsClass(SelectedClassName(), "TProjectImportTarget");
  // Asking for the native language makes sense only for a memory, and not for a project file.
  // BuildImportLanguages likewise passes a native language on only for a memory import.
  const bool hideNative = document_ || projectFile;
  nativeLanguageLabel_->setVisible(!hideNative);
  nativeLanguageCombo_->setVisible(!hideNative);
  languagesLabel_->setText(ToQString(hideNative || nativeLanguageCombo_->currentIndex() >= 0 ? SImportSelectLanguages
                                                                                           : SImportSelectNativeAndLanguages));
  const TOptions* programOptions = GlobalOptions();
  TImportOptions defaults;
  // Refers to the program's options or, without them, to the local defaults, which is why the
  // defaults object has to live as long as the reference is used.
  const TImportOptions& saved = programOptions ? programOptions->Import : defaults;
  onlyStringsCheck_->setChecked(projectFile ? false : saved.OnlyStrings);
  // The options page from the saved options and the source's features.
  methodCombo_->clear();
  // The rows offered vary with the source, so the enum value is stored as item data and the row
  // number has no meaning of its own.
  methodCombo_->addItem(ToQString(ImportMethodName(imValue)), static_cast<int>(imValue));
  if (hasContexts_) {
    methodCombo_->addItem(ToQString(ImportMethodName(imContext)), static_cast<int>(imContext));
    methodCombo_->addItem(ToQString(ImportMethodName(imContextFirstThenValue)), static_cast<int>(imContextFirstThenValue));
    // findData gives -1 if the saved method is not among the rows, and max then selects the first
    // one, the value method.
    methodCombo_->setCurrentIndex(std::max(0, methodCombo_->findData(static_cast<int>(saved.Method))));
  } else {
    methodCombo_->setCurrentIndex(0);
  }
  contextAndNativeMatchCheck_->setEnabled(hasContexts_);
  contextAndNativeMatchCheck_->setChecked(hasContexts_ && saved.ContextAndNativeMatch);
  const bool statuses = (features_ & kImportStatuses) != 0;
  overwriteCombo_->clear();
  overwriteCombo_->addItem(ToQString(ImportOverwriteName(ioNever)), static_cast<int>(ioNever));
  // The two rules that compare statuses make sense only for a source that brings statuses, so the
  // combo has four rows with them and two without.
  if (statuses) {
    overwriteCombo_->addItem(ToQString(ImportOverwriteName(ioAtLeastEqualStatus)), static_cast<int>(ioAtLeastEqualStatus));
    overwriteCombo_->addItem(ToQString(ImportOverwriteName(ioGreaterStatus)), static_cast<int>(ioGreaterStatus));
  }
  overwriteCombo_->addItem(ToQString(ImportOverwriteName(ioAlways)), static_cast<int>(ioAlways));
  // A source without statuses starts at the first row, ioNever, whatever was saved.
  overwriteCombo_->setCurrentIndex(statuses ? std::max(0, overwriteCombo_->findData(static_cast<int>(saved.Overwrite))) : 0);
  ifNotNullCheck_->setChecked(saved.Flags.Has(ifNotEmpty));
  ifDiffersCheck_->setChecked(saved.Flags.Has(ifDiffers));
  overwritePromptCheck_->setChecked(saved.Flags.Has(ifPromptOverwrite));
  statusGroup_->setVisible(statuses);
  doNotTranslateCheck_->setEnabled((features_ & kImportDoNotTranslate) != 0);
  maxLengthCheck_->setEnabled((features_ & kImportMaxLengths) != 0);
  // Qt keeps one radio of a group checked, so the calls with false leave the current mark in place
  // and the one call with true moves it.
  keepStatusRadio_->setChecked(saved.Status == isNo);
  importStatusRadio_->setChecked(saved.Status == isYes);
  setStatusRadio_->setChecked(saved.Status == isSet);
  // The combo has six rows, so a saved value outside 0 to 5 is moved to the nearest end.
  statusCombo_->setCurrentIndex(std::clamp(saved.TranslationStatus, 0, 5));
  // The saved value is set even if the box was disabled above, and StoreOptions reads it all the
  // same. The setting thus survives an import from a source that does not support it.
  doNotTranslateCheck_->setChecked(saved.RowFlags.Has(irDoNotTranslate));
  maxLengthCheck_->setChecked(saved.RowFlags.Has(irMaxLength));
  commentGroup_->setVisible((features_ & kImportComments) != 0);
  // The value becomes an array index here, so it is first limited to the three radios.
  commentRadios_[std::clamp(static_cast<int>(saved.Comment), 0, 2)]->setChecked(true);
  // Comes last because it derives the state of other controls from the method and the status
  // radios set above.
  UpdateOptionControls();
}

// Fills the two language controls with the source's languages for the chosen native language.
// PrepareSource calls it after setting the combo, and the combo calls it when the user picks
// another entry.
void TImportWizard::NativeLanguageComboChange() {
  // If the source names its native languages, the lists leave out the chosen one and must follow
  // every change. If the choice comes from the system's languages, the lists do not depend on it,
  // and once filled they stay, together with the user's selection.
  if (nativeLanguages_.Count() > 0 || nativeLanguageCombo_->count() == 0 || languageCombo_->count() == 0) {
    const AnsiString native = QStringToUtf8(nativeLanguageCombo_->currentData().toString());
    languageCombo_->clear();
    languageList_->clear();
    for (int i = 0; i < sourceLanguages_.Count(); ++i) {
      const TGsProjectLanguage* language = sourceLanguages_.GetLanguage(i);
      // The native language is not a translation to import. With English as native and English,
      // German and Swedish in the source, German and Swedish remain.
      if (nativeLanguages_.Count() > 0 && language->GetFullLocaleCode() == native) continue;
      const QString caption = ToQString(LanguageCaption(*language));
      const QString code = Utf8ToQString(language->GetFullLocaleCode());
      languageCombo_->addItem(caption, code);
      // The combo takes every language, while the list for a project takes only those that have a
      // column to go to. From German, French and Swedish a project with German and Swedish lists
      // two.
      if (!document_ || DocumentHas(*language)) {
        auto* item = new QListWidgetItem(caption, languageList_);
        item->setData(Qt::UserRole, code);
      }
    }
    languageList_->selectAll();
  }
  // Qt reports a widget as visible only while its page is shown too. During PrepareSource the
  // label is set there instead; this branch answers the user's choice on the page.
  if (nativeLanguageCombo_->isVisible())
    languagesLabel_->setText(ToQString(nativeLanguageCombo_->currentIndex() >= 0 ? SImportSelectLanguages
                                                                                 : SImportSelectNativeAndLanguages));
  ValidateWizard();
}

// For an import into one project language, selects the source language that fits it. When none
// fits, it asks whether another language's data should go into that column.
void TImportWizard::OneLanguageCheck() {
  if (ImportMode() != 2 || languageCombo_->count() == 0) return;
  otherLanguageIndex_ = -1;
  const TLanguage* target = document_->GetLanguage(languageIndex_);
  if (!target) return;
  int found = -1;
  // Looks for the same code first; the loop condition ends the search at the first hit.
  for (int i = 0; i < languageCombo_->count() && found < 0; ++i)
    if (QStringToUtf8(languageCombo_->itemData(i).toString()) == target->GetFullLocaleCode()) found = i;
  // Runs only if no code was equal, and takes the first language in source order that matches the
  // target at level 1 or higher, without comparing the levels of several candidates.
  for (int i = 0; i < languageCombo_->count() && found < 0; ++i) {
    auto language = TGsProjectLanguage::CreateFromCode(QStringToUtf8(languageCombo_->itemData(i).toString()));
    if (language->MatchLevel(*target) >= 1) found = i;
  }
  if (found >= 0) {
    languageCombo_->setCurrentIndex(found);
    return;
  }
  languageCombo_->setCurrentIndex(-1);
  // The source also contains text without a language code, so the question about another language
  // is left out and no entry is selected.
  if (nativeFound_) return;
  WideString names;
  const int count = languageCombo_->count();
  for (int i = 0; i < count; ++i) {
    // Joins the names with commas and puts the text of SImportOr between the last two. For three
    // names the separators are a comma and then SImportOr, for two names only SImportOr, and for
    // one name none.
    if (i > 0) names += i == count - 1 ? LoadResString(SImportOr) : u", ";
    names += FromQString(languageCombo_->itemText(i));
  }
  // Yes records the project language as the receiver and proposes the first source language. After
  // No nothing is selected, and unless the user picks one on the language page,
  // BuildImportLanguages gives each source language a null target.
  if (UserInterface().AskYesNo(Format(SImportOtherLanguage, {LanguageCaption(*target), names}), std::string())) {
    otherLanguageIndex_ = languageIndex_;
    languageCombo_->setCurrentIndex(0);
  }
}

// Brings the dependent controls in line with the method and the status choice. It changes only
// whether they are enabled or visible and leaves the ticks and values as they are.
void TImportWizard::UpdateOptionControls() {
  const int method = methodCombo_->currentData().toInt();
  contextAndNativeMatchCheck_->setEnabled(hasContexts_ && method != imValue);
  // The box appears only if the source supports it and the method uses contexts; matching by value
  // alone hides it.
  onlyStringsCheck_->setVisible((features_ & kImportOnlyStrings) != 0 &&
                                (method == imContext || method == imContextFirstThenValue));
  statusCombo_->setEnabled(setStatusRadio_->isChecked());
}

// ---- what the importer reads -------------------------------------------------------

void TImportWizard::StoreOptions(TImportOptions& options) {
  // Copies the option controls into the given object. PrepareSource must have filled the combos
  // before, because the data of an empty combo reads as 0 and not as an error.
  options.Method = static_cast<TImportMethod>(methodCombo_->currentData().toInt());
  options.ContextAndNativeMatch = contextAndNativeMatchCheck_->isChecked();
  options.OnlyStrings = onlyStringsCheck_->isChecked();
  options.Overwrite = static_cast<TImportOverwrite>(overwriteCombo_->currentData().toInt());
  // Starts from an empty set, so flags already present in the given options do not remain when
  // their box is off. RowFlags is treated the same way below.
  options.Flags = TImportFlags();
  if (ifNotNullCheck_->isChecked()) options.Flags.Include(ifNotEmpty);
  if (ifDiffersCheck_->isChecked()) options.Flags.Include(ifDiffers);
  if (overwritePromptCheck_->isChecked()) options.Flags.Include(ifPromptOverwrite);
  // isYes is the remaining case: it is stored when neither the keep radio nor the set radio is on.
  options.Status = keepStatusRadio_->isChecked() ? isNo : setStatusRadio_->isChecked() ? isSet : isYes;
  options.TranslationStatus = std::max(0, statusCombo_->currentIndex());
  options.RowFlags = TImportRowFlags();
  if (doNotTranslateCheck_->isChecked()) options.RowFlags.Include(irDoNotTranslate);
  if (maxLengthCheck_->isChecked()) options.RowFlags.Include(irMaxLength);
  // Without a checked radio the loop changes nothing, and the comment option keeps the value it
  // came with.
  for (int c = icNo; c <= icAll; ++c)
    if (commentRadios_[c]->isChecked()) options.Comment = static_cast<TImportComment>(c);
}

// Describes which source language goes to which project language. Languages that are not wanted
// still get an entry, with an empty code or a null target, so the entries keep the order of the
// lists they come from. The result is a member that the next call clears and fills again, so the
// reference shows only the latest state.
TImportLanguages& TImportWizard::BuildImportLanguages() {
  importLanguages_.Clear();
  // Filled only for a memory import with a native language chosen; in all other cases it is empty.
  importLanguages_.NativeLanguage =
      IsMemoryImport() && nativeLanguageCombo_->currentIndex() >= 0 ? FromQString(nativeLanguageCombo_->currentData().toString())
                                                                    : WideString();
  const int mode = ImportMode();
  if (mode == 0) {
    // A memory has no columns, so the targets are null and the code alone marks a choice. With
    // German and Swedish selected and French not, the codes are German, empty, Swedish.
    for (int i = 0; i < languageList_->count(); ++i) {
      QListWidgetItem* item = languageList_->item(i);
      const WideString code = item->isSelected() ? FromQString(item->data(Qt::UserRole).toString()) : WideString();
      importLanguages_.Add(nullptr, code);
    }
  } else if (mode == 1) {
    if (sourceLanguages_.Count() > 0) {
      // Goes through the source's languages and not the visible list, since the list leaves out
      // those the project lacks. For a source with German, French and Swedish and a project with
      // Swedish at 0 and German at 1, all listed ones selected, the columns are 1, -1 and 0.
      for (int i = 0; i < sourceLanguages_.Count(); ++i) {
        const TGsProjectLanguage* language = sourceLanguages_.GetLanguage(i);
        const QString code = Utf8ToQString(language->GetFullLocaleCode());
        bool selected = false;
        for (int j = 0; j < languageList_->count(); ++j)
          if (languageList_->item(j)->data(Qt::UserRole).toString() == code && languageList_->item(j)->isSelected())
            selected = true;
        const int column = selected ? ProjectColumnOf(*language) : -1;
        importLanguages_.AddColumn(column >= 0 ? document_->GetLanguage(column) : nullptr, FromQString(code), column);
      }
    } else {
      // The source names no language, so its text goes to the column picked on the column page or
      // to the first one by default. The item data is the index in the document; an empty combo
      // has none, and 0 is used.
      const int column = columnCombo_->currentData().isValid() ? columnCombo_->currentData().toInt() : 0;
      TLanguage* language = document_->GetLanguage(column);
      importLanguages_.AddColumn(language, language ? Utf8ToWide(language->GetFullLocaleCode()) : WideString(), column);
    }
  } else {
    if (languageCombo_->count() > 0) {
      // Every source language gets an entry, but only the one selected in the combo is tied to the
      // project language. The others have a null target and column -1.
      for (int i = 0; i < languageCombo_->count(); ++i) {
        WideString code = FromQString(languageCombo_->itemData(i).toString());
        if (i == languageCombo_->currentIndex()) {
          TLanguage* target = document_->GetLanguage(languageIndex_);
          TGsObject* language = target;
          // The other language's data goes into the chosen column: it is
          // read under its own code, stored as the project language.
          if (otherLanguageIndex_ >= 0) language = document_->GetLanguage(otherLanguageIndex_);
          importLanguages_.AddColumn(language, code, languageIndex_);
        } else {
          importLanguages_.AddColumn(nullptr, code, -1);
        }
      }
    } else {
      // With no languages named by the source, a single entry carries the project language's own
      // code.
      TLanguage* language = document_->GetLanguage(languageIndex_);
      importLanguages_.AddColumn(language, language ? Utf8ToWide(language->GetFullLocaleCode()) : WideString(),
                                 languageIndex_);
    }
  }
  return importLanguages_;
}

// ---- the text page -----------------------------------------------------------------

void TImportWizard::AddTextColumn(TTextColumnRole role, const TGsProjectLanguage* language) {
  TColumn column;
  column.Role = role;
  // The column keeps its own copy, so the caller's language may be deleted right after the call. A
  // language passed with another role is ignored.
  if (role == tcrLanguage && language) column.Language = language->CloneLanguage();
  columns_.push_back(std::move(column));
  RefreshTextColumns();
  // RefreshTextColumns restores the earlier row, so the new last column has to be selected after
  // it.
  textList_->setCurrentRow(static_cast<int>(columns_.size()) - 1);
}

// For a project the dialog offers the project languages that no column uses yet. For a memory the
// offered list stays empty.
void TImportWizard::AddLanguageColumn() {
  TSelectLanguageDialog dialog(this);
  std::vector<const TGsProjectLanguage*> offered;
  if (document_) {
    for (int i = 0; i < document_->GetLanguageCount(); ++i) {
      const TLanguage* language = document_->GetLanguage(i);
      bool used = false;
      for (const TColumn& c : columns_)
        if (c.Language && c.Language->GetFullLocaleCode() == language->GetFullLocaleCode()) used = true;
      if (!used) offered.push_back(language);
    }
    // Stops before the dialog opens, because an empty list is what a memory import passes and
    // would not tell the dialog that every project language is taken.
    if (offered.empty()) return;
  }
  if (!dialog.Execute(offered)) return;
  // The chosen language is reached through the dialog, and AddTextColumn clones it before the
  // dialog goes out of scope.
  if (const TGsProjectLanguage* chosen = dialog.LanguageFrame()->GetLanguage()) AddTextColumn(tcrLanguage, chosen);
}

// A row outside the list, including -1 for no selection, is answered with tcrIgnore, so callers
// need no check of their own.
TTextColumnRole TImportWizard::TextColumnRole(int row) const {
  return row >= 0 && row < static_cast<int>(columns_.size()) ? columns_[static_cast<std::size_t>(row)].Role : tcrIgnore;
}

// The order of columns_ is the order of the fields in a line of the file, so moving a column
// changes how the file is read. A move past either end does nothing: row 0 with delta -1 gives -1
// and returns.
void TImportWizard::MoveTextColumn(int delta) {
  const int row = textList_->currentRow();
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= static_cast<int>(columns_.size())) return;
  std::swap(columns_[static_cast<std::size_t>(row)], columns_[static_cast<std::size_t>(to)]);
  RefreshTextColumns();
  textList_->setCurrentRow(to);
}

void TImportWizard::RemoveTextColumn() {
  const int row = textList_->currentRow();
  if (row < 0 || row >= static_cast<int>(columns_.size())) return;
  columns_.erase(columns_.begin() + row);
  RefreshTextColumns();
  // Selects the column that moved into the gap or, at the end, the new last one. Removing row 2 of
  // 3 selects min(2, 1) = 1, and removing the only column gives -1, no selection.
  textList_->setCurrentRow(std::min(row, static_cast<int>(columns_.size()) - 1));
}

// Does not check whether another column already has the role; the context menu leaves such roles
// out before it gets here.
void TImportWizard::SetTextColumnRole(int row, TTextColumnRole role) {
  if (row < 0 || row >= static_cast<int>(columns_.size())) return;
  columns_[static_cast<std::size_t>(row)].Role = role;
  RefreshTextColumns();
  textList_->setCurrentRow(row);
}

// Offers the roles the current column can change to, and its removal. A language column offers
// only the removal, since its role is tied to the language it holds.
void TImportWizard::ShowTextColumnMenu(const QPoint& at) {
  const int row = textList_->currentRow();
  if (row < 0) return;
  const TTextColumnRole role = TextColumnRole(row);
  QMenu menu(this);
  // The current row is left out of the search, so a column that already is the context still shows
  // that entry, with its check mark.
  auto roleTaken = [&](TTextColumnRole r) {
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (static_cast<int>(i) != row && columns_[i].Role == r) return true;
    return false;
  };
  bool any = false;
  if (role != tcrLanguage) {
    // Context and comment are offered only while no other column has them. Ignore is added without
    // such a test, because several fields of a line may be skipped.
    for (auto [r, caption] : {std::pair{tcrContext, &SImportColumnContext}, std::pair{tcrComment, &SImportColumnComment}}) {
      if (roleTaken(r)) continue;
      QAction* action = menu.addAction(ToQString(*caption));
      action->setCheckable(true);
      action->setChecked(role == r);
      const TTextColumnRole chosen = r;
      connect(action, &QAction::triggered, this, [this, row, chosen] { SetTextColumnRole(row, chosen); });
      any = true;
    }
    QAction* ignore = menu.addAction(ToQString(SImportColumnIgnore));
    ignore->setCheckable(true);
    ignore->setChecked(role == tcrIgnore);
    connect(ignore, &QAction::triggered, this, [this, row] { SetTextColumnRole(row, tcrIgnore); });
    any = true;
  }
  if (any) menu.addSeparator();
  connect(menu.addAction(ToQString(SImportColumnDelete)), &QAction::triggered, this, [this] { RemoveTextColumn(); });
  // For a scrolling view Qt gives the position relative to the viewport and not the widget, so the
  // viewport has to convert it.
  menu.exec(textList_->viewport()->mapToGlobal(at));
}

// Rebuilds the visible list from columns_, which is the real data. Every change of the columns
// ends here, and so does a change of the interface language.
void TImportWizard::RefreshTextColumns() {
  if (!textList_) return;
  const int row = textList_->currentRow();
  // Clearing and filling the list would emit currentRowChanged and run UpdateTextPage on a
  // half-filled list. The signals stay blocked until the method returns, so the update is called
  // once by hand at the end.
  const QSignalBlocker block(textList_);
  textList_->clear();
  for (const TColumn& c : columns_) {
    QString caption;
    switch (c.Role) {
      case tcrNative: caption = ToQString(SImportColumnNative); break;
      case tcrContext: caption = ToQString(SImportColumnContextName); break;
      case tcrComment: caption = ToQString(SImportColumnCommentName); break;
      case tcrIgnore: caption = ToQString(SImportColumnIgnoreName); break;
      case tcrLanguage: caption = c.Language ? ToQString(LanguageCaption(*c.Language)) : QString(); break;
    }
    textList_->addItem(caption);
  }
  // Keeps the earlier row if it still exists: row 4 becomes 3 when four entries are left, and -1
  // stays -1.
  textList_->setCurrentRow(std::min(row, textList_->count() - 1));
  UpdateTextPage();
}

// Shows what a file with these settings would look like: one line for each ignored line, a comment
// line if there is a prefix, and then the columns. With two columns A and B, a semicolon and
// double quotes the last line is "A";"B".
WideString TImportWizard::TextSampleText() const {
  const char16_t separator = static_cast<char16_t>(textOptionsFrame_->GetDelimiter());
  const char16_t quote = SampleQuote(textOptionsFrame_->GetQuote());
  WideString text;
  for (int i = 0; i < textOptionsFrame_->GetIgnoreCount(); ++i) text += LoadResString(SImportSampleIgnoreLine) + u"\n";
  const WideString prefix = textOptionsFrame_->GetComment();
  if (!prefix.empty()) text += prefix + LoadResString(SImportSampleComment) + u"\n";
  WideString line;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const TColumn& c = columns_[i];
    WideString caption;
    switch (c.Role) {
      case tcrNative: caption = LoadResString(SImportColumnNative); break;
      case tcrContext: caption = LoadResString(SImportColumnContextName); break;
      case tcrComment: caption = LoadResString(SImportColumnCommentName); break;
      case tcrIgnore: caption = LoadResString(SImportColumnIgnoreName); break;
      case tcrLanguage: caption = Format(SImportColumnLanguageString, {c.Language ? LanguageCaption(*c.Language) : WideString()}); break;
    }
    // The quote is 0 when quoting is off, and the caption then stays as it is.
    if (quote) caption = WideString(1, quote) + caption + WideString(1, quote);
    if (i > 0) line += separator;
    line += caption;
  }
  return text + line;
}

void TImportWizard::UpdateTextPage() {
  // The handler set in BuildPages can bring a call here before the label has been created, and the
  // sample needs it.
  if (!sampleLabel_) return;
  QString sample = ToQString(TextSampleText());
  sample.replace(u'\t', QStringLiteral("<tab>"));
  sampleLabel_->setText(sample);
  const int row = textList_->currentRow();
  // With no selection the row is -1 and all three buttons are off. The first row cannot move up
  // and the last cannot move down; a single row can only be removed.
  upButton_->setEnabled(row > 0);
  downButton_->setEnabled(row >= 0 && row < textList_->count() - 1);
  removeButton_->setEnabled(row >= 0);
  // For a memory a language can be added at any time. For a project the button stays on only while
  // at least one language with a code has no column yet.
  bool languageLeft = !document_;
  if (document_) {
    for (int i = 0; i < document_->GetLanguageCount(); ++i) {
      const TLanguage* language = document_->GetLanguage(i);
      if (language->GetLanguageCode().empty()) continue;
      bool used = false;
      for (const TColumn& c : columns_)
        if (c.Language && c.Language->GetFullLocaleCode() == language->GetFullLocaleCode()) used = true;
      if (!used) languageLeft = true;
    }
  }
  addLanguageButton_->setEnabled(languageLeft);
}

// ---- the database page -------------------------------------------------------------

void TImportWizard::DatabaseChanged() {
  // Tables and fields belong to the previous connection, so they are dropped as soon as the
  // connection changes. The page then fails its check until a table and fields are chosen again.
  fieldTableCombo_->clear();
  for (TFieldFrame* frame : {static_cast<TFieldFrame*>(nativeFieldFrame_), static_cast<TFieldFrame*>(importFieldFrame_),
                             commentFieldFrame_})
    frame->ClearFields();
  fieldSheet_->setVisible(databaseFrame_->IsConnected());
  ValidateWizard();
}

// Loads the tables of the new connection and selects the first, so the fields are listed without a
// further click.
void TImportWizard::DatabaseConnected() {
  fieldSheet_->setVisible(true);
  commentFieldGroup_->setVisible(document_ != nullptr);
  fieldTableCombo_->clear();
  std::vector<std::string> tables;
  try {
    // If the tables cannot be read, the error is shown and the list may stay empty. Without a
    // table the page does not pass, so the user can try another connection.
    databaseFrame_->GetDatabase()->GetTableNames(tables);
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
  for (const std::string& table : tables) fieldTableCombo_->addItem(Utf8ToQString(table));
  if (fieldTableCombo_->count() > 0) {
    fieldTableCombo_->setCurrentIndex(0);
    // Called by hand because setCurrentIndex does not emit activated, the signal connected in
    // BuildPages.
    TableChanged();
  }
  ValidateWizard();
}

// Loads the text fields of the selected table into the three frames. They are cleared first, so an
// early return or an error does not leave the fields of another table behind.
void TImportWizard::TableChanged() {
  for (TFieldFrame* frame : {static_cast<TFieldFrame*>(nativeFieldFrame_), static_cast<TFieldFrame*>(importFieldFrame_),
                             commentFieldFrame_})
    frame->ClearFields();
  const std::string table = QStringToUtf8(fieldTableCombo_->currentText());
  if (table.empty()) return;
  std::vector<std::pair<std::string, int>> fields;
  try {
    ListTextFields(*databaseFrame_->GetDatabase(), table, fields);
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
  // The comment is optional: its list starts with an empty name, and SelectFirst below then stands
  // for no comment field.
  commentFieldFrame_->AddField(std::string(), 0);
  for (const auto& [name, type] : fields) {
    nativeFieldFrame_->AddField(name, type);
    importFieldFrame_->AddField(name, type);
    commentFieldFrame_->AddField(name, type);
  }
  // The native and import frames hold the same fields in the same order and both start on the
  // first. Validation wants two different fields, so the user has to change one of them before
  // going on.
  nativeFieldFrame_->SelectFirst();
  importFieldFrame_->SelectFirst();
  commentFieldFrame_->SelectFirst();
  ValidateWizard();
}

// Handles only the Delete key pressed in the column list, and returning true keeps the list from
// seeing that key. All other events go to the base class, so its own filtering keeps working.
bool TImportWizard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == textList_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    RemoveTextColumn();
    return true;
  }
  return TGsWizardDialog::eventFilter(watched, event);
}

}  // namespace gs
