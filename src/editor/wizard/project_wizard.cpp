/*
 * Leads the user through choosing files or a database, and builds the matching targets in a
 * private document, document_. WizardNext picks the route: source pages, then an options page that
 * fits the kind of target, then information, languages and, for file targets, import. The targets
 * are made on leaving the source pages; after that WizardAfterNext fills an entered options page
 * from FirstTarget(), and WizardBeforeNext writes the page being left back to it or refuses to go
 * on. For a new project the results come out through CreateDocument, a scan and
 * ImportTranslations, in that order. For an existing project TTargetWizardDialog takes just the
 * targets and leaves the private document behind.
 */
#include "editor/wizard/project_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "editor/exchange/service_frames.h"
#include "editor/wizard/database_frame.h"
#include "editor/wizard/fields_frame.h"
#include "editor/wizard/ini_frame.h"
#include "editor/wizard/key_format_frame.h"
#include "editor/wizard/language_codes_frame.h"
#include "editor/wizard/select_file_frames.h"
#include "editor/wizard/source_code_frames.h"
#include "editor/wizard/streamserve_page.h"
#include "editor/wizard/target_option_frames.h"
#include "editor/wizard/wizard_strings.h"
#include "editor/wizard/xml_frame.h"
#include "foundation/language_tables.h"
#include "foundation/project_languages.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/options.h"
#include "project/targets/file_targets.h"
#include "db/database.h"
#include "exchange/import/importer.h"
#include "exchange/package/service_plugins.h"
#include "project/options/options_symbian.h"
#include "project/targets/source_target.h"
#include "targets/database/database_target.h"
#include "targets/other/symbian/symbian_target.h"
#include "targets/other/text/ini_target.h"
#include "targets/windows/resources/windows_target.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "uikit/filter_formatter.h"
#include "targets/other/text/key_target.h"
#include "targets/other/xml/xml_target.h"
#include "targets/windows/dotnet/net_binary_target.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// A row's position in the table is its page index: BuildPages adds the sheets in table order, and
// Retranslate reads kPages[i] for Page(i). The rows must therefore stay in the order of the pw
// constants, or controls and captions land on the wrong sheet.
struct TPageInfo {
  const char* Name;
  const char16_t* Caption;
};

// Sheet names and captions; a page's help topic is the form's name and the
// sheet's.
constexpr TPageInfo kPages[pwPageCount] = {
    {"TargetTypeSheet", u"Target Type"},
    {"FileTargetSheet", u"File Target"},
    {"FileTypeSheet", u"File Type"},
    {"DatabaseSheet", u"Database"},
    {"TablesSheet", u"Tables"},
    {"VclSheet", u"VCL Options"},
    {"WindowsResourcesSheet", u"Windows Resource Types"},
    {"NetSheet", u".NET"},
    {"SourceSheet", u"Source"},
    {"SymbianSheet", u"Symbian"},
    {"XmlSheet", u"XML"},
    {"IniSheet", u"Ini"},
    {"KeySheet", u"Key"},
    {"StreamServeSheet", u"StreamServe"},
    {"InformationSheet", u"Information"},
    {"LanguagesSheet", u"Languages"},
    {"ImportSheet", u"Import"},
    {"FinishSheet", u"Finish"},
};

// Item data role that holds a language code in the languages list and on the top rows of the
// import tree. The native language combo keeps its codes under Qt::UserRole instead, the default
// role of addItem and findData.
constexpr int kClassRole = Qt::UserRole + 1;

}  // namespace

// The document exists before the body runs and the pages are built first, because the later steps
// use both: FillNativeLanguages fills widgets and validates the wizard, and Retranslate sets texts
// on nearly all the controls.
TProjectWizard::TProjectWizard(QWidget* parent) : TGsWizardDialog(parent), document_(std::make_unique<TDocument>()) {
  setObjectName("ProjectWizard");
  SetDesignSize(600, 460);
  BuildPages();
  TGsWizard* wizard = Wizard();
  // The handlers capture this and are held by the wizard control, so they serve for the life of
  // the dialog. Those with a reference argument answer through it: the next page, whether leaving
  // is allowed, whether the page is valid.
  wizard->OnNext = [this](TGsWizard&, int page, int& next) { WizardNext(page, next); };
  wizard->OnBeforeNext = [this](TGsWizard&, int page, bool& allow) { WizardBeforeNext(page, allow); };
  wizard->OnAfterNext = [this](TGsWizard&) { WizardAfterNext(); };
  wizard->OnValidatePage = [this](TGsWizard&, int page, bool& valid) { WizardValidatePage(page, valid); };
  wizard->OnPageChange = [this](TGsWizard&, int oldPage) { WizardPageChange(oldPage); };
  wizard->OnFinish = [this](TGsWizard&) { WizardFinish(); };
  // May be overridden later: WizardNext falls back to the current directory when this folder is
  // empty or no longer exists.
  if (const TOptions* options = GlobalOptions()) lastFolder_ = options->Settings.GetLastDirectory();
  FillNativeLanguages();
  TProjectWizard::Retranslate();
}

// Disconnects the database before the document and its targets go. After CreateDocument the
// pointer is null, as the caller then owns the document, so there is nothing left to release.
TProjectWizard::~TProjectWizard() {
  FormClose();
  if (document_) TDocument::Release(std::move(document_));
}

// Runs from the destructor as well, so it can be called more than once for the same dialog.
void TProjectWizard::FormClose() {
  if (databaseFrame_) databaseFrame_->Disconnect();
}

namespace {

// Puts content into a new group box and makes the box its parent. Callers may thus create the
// content without a parent; from here on Qt deletes it together with the group.
QGroupBox* FramedGroup(QWidget* parent, const char* name, QWidget* content) {
  auto* group = new QGroupBox(parent);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(group);
  content->setParent(group);
  layout->addWidget(content);
  return group;
}

}  // namespace

// Adds the empty sheets first, since each block below looks up its sheet by index. The blocks
// share no local widgets, but some handlers use frames of other pages through members, which is
// fine as they run on user events, after the whole method is done.
void TProjectWizard::BuildPages() {
  for (const TPageInfo& info : kPages) AddPage(info.Name);
  auto sheet = [this](int index) { return PageControl()->Page(index); };
  // Shared change handler for frames whose content decides whether their page is valid; see
  // WizardValidatePage for the conditions.
  auto validate = [this](TGsFrame&) { ValidateWizard(); };

  // Target type.
  {
    auto* layout = new QVBoxLayout(sheet(pwTargetType));
    welcomeLabel1_ = WrappedLabel(sheet(pwTargetType), "WelcomeLabel1");
    welcomeLabel2_ = WrappedLabel(sheet(pwTargetType), "WelcomeLabel2");
    fileButton_ = new TGsButton(sheet(pwTargetType));
    fileButton_->setObjectName("FileButton");
    databaseButton_ = new TGsButton(sheet(pwTargetType));
    databaseButton_->setObjectName("DatabaseButton");
    layout->addWidget(welcomeLabel1_);
    layout->addWidget(welcomeLabel2_);
    layout->addWidget(fileButton_);
    layout->addWidget(databaseButton_);
    layout->addStretch(1);
    connect(fileButton_, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(databaseButton_, &QPushButton::clicked, this, [this] { ChooseDatabase(); });
  }
  // File target.
  {
    auto* layout = new QVBoxLayout(sheet(pwFileTarget));
    fileTargetLabel_ = WrappedLabel(sheet(pwFileTarget), "FileTargetLabel");
    selectFileFrame_ = new TSelectFileFrame(sheet(pwFileTarget));
    layout->addWidget(fileTargetLabel_);
    layout->addWidget(selectFileFrame_, 1);
    selectFileFrame_->OnChange = validate;
  }
  // File type.
  {
    auto* layout = new QVBoxLayout(sheet(pwFileType));
    fileTypeFrame_ = new TSelectFileTypeFrame(sheet(pwFileType));
    fileTypeFrame_->setObjectName("FileTypeFrame");
    layout->addWidget(fileTypeFrame_, 1);
    fileTypeFrame_->OnChange = validate;
  }
  // Database.
  {
    auto* layout = new QVBoxLayout(sheet(pwDatabase));
    databaseLabel_ = WrappedLabel(sheet(pwDatabase), "DatabaseLabel");
    databaseFrame_ = new TDatabaseFrame();
    databaseGroup_ = FramedGroup(sheet(pwDatabase), "DatabaseGroup", databaseFrame_);
    layout->addWidget(databaseLabel_);
    layout->addWidget(databaseGroup_, 1);
    // The tables in the fields frame were read through the previous connection settings, so any
    // change to these drops them. fieldsFrame_ is created in the next block; the handler reads the
    // member when it runs, not here.
    databaseFrame_->OnChange = [this](TGsFrame&) {
      fieldsFrame_->ClearTree();
      ValidateWizard();
    };
    // Connecting reads the table structure at once, so that the Tables page has content when it is
    // reached. The fields frame gets a pointer to the database frame's own object and so depends
    // on that frame staying alive.
    databaseFrame_->OnConnect = [this](TDatabaseFrame& frame) {
      fieldsFrame_->Database = &frame.GetDatabase();
      try {
        // A cancelled analysis ends quietly, while another error is shown. Neither leaves the
        // handler, so the connection itself stands.
        fieldsFrame_->Analyze();
      } catch (const ECancelException&) {
      } catch (const Exception& e) {
        UserInterface().ShowError(e.Message());
      }
    };
  }
  // Tables and fields.
  {
    auto* layout = new QVBoxLayout(sheet(pwTables));
    tablesLabel_ = WrappedLabel(sheet(pwTables), "TablesLabel");
    architectureGroup_ = new QGroupBox(sheet(pwTables));
    architectureGroup_->setObjectName("DatabaseArchitectureGroup");
    auto* architecture = new QVBoxLayout(architectureGroup_);
    fieldRadio_ = new QRadioButton(architectureGroup_);
    fieldRadio_->setObjectName("FieldArchitectureRadio");
    // Checked before the toggled signal is connected, so the default choice does not call the
    // handler below.
    fieldRadio_->setChecked(true);
    cloningRadio_ = new QRadioButton(architectureGroup_);
    cloningRadio_->setObjectName("CloningArchitectureRadio");
    architecture->addWidget(fieldRadio_);
    architecture->addWidget(cloningRadio_);
    fieldsFrame_ = new TFieldsFrame();
    fieldsFrame_->setObjectName("DatabaseFieldsFrame");
    tablesGroup_ = FramedGroup(sheet(pwTables), "TablesGroup", fieldsFrame_);
    layout->addWidget(tablesLabel_);
    layout->addWidget(architectureGroup_);
    layout->addWidget(tablesGroup_, 1);
    fieldsFrame_->OnChange = validate;
    // One connection covers both radios: buttons with the same parent exclude each other, so
    // choosing the field radio unchecks this one and toggled arrives with false.
    connect(cloningRadio_, &QRadioButton::toggled, this, [this](bool cloning) {
      fieldsFrame_->SetMultilingualArchitecture(!cloning);
      ValidateWizard();
    });
  }
  // VCL options.
  {
    auto* layout = new QGridLayout(sheet(pwVcl));
    vclLabel_ = WrappedLabel(sheet(pwVcl), "VclLabel");
    vclOutputFilesFrame_ = new TWindowsBinaryOutputFilesFrame(sheet(pwVcl));
    vclOutputFilesFrame_->setObjectName("VclOutputFilesFrame");
    drcFileFrame_ = new TDrcFileFrame(sheet(pwVcl));
    vclOptionsFrame_ = new TVclOptionsFrame(sheet(pwVcl));
    layout->addWidget(vclLabel_, 0, 0, 1, 2);
    layout->addWidget(vclOutputFilesFrame_, 1, 0);
    layout->addWidget(vclOptionsFrame_, 1, 1, 2, 1);
    layout->addWidget(drcFileFrame_, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    vclOutputFilesFrame_->OnChange = validate;
  }
  // Windows resource types.
  {
    auto* layout = new QVBoxLayout(sheet(pwWindowsResources));
    windowsResourcesLabel_ = WrappedLabel(sheet(pwWindowsResources), "WindowsResourcesLabel");
    windowsResourcesFrame_ = new TWindowsResourcesFrame(sheet(pwWindowsResources));
    layout->addWidget(windowsResourcesLabel_);
    layout->addWidget(windowsResourcesFrame_, 1);
  }
  // .NET.
  {
    auto* layout = new QVBoxLayout(sheet(pwNet));
    netLabel_ = WrappedLabel(sheet(pwNet), "NetLabel");
    netProjectFileFrame_ = new TNetProjectFileFrame(sheet(pwNet));
    layout->addWidget(netLabel_);
    layout->addWidget(netProjectFileFrame_);
    layout->addStretch(1);
  }
  // Source.
  {
    auto* layout = new QVBoxLayout(sheet(pwSource));
    sourceLabel_ = WrappedLabel(sheet(pwSource), "SourceLabel");
    sourceCodeFrame_ = new TSourceCodeFrame(sheet(pwSource));
    layout->addWidget(sourceLabel_);
    layout->addWidget(sourceCodeFrame_, 1);
  }
  // Symbian.
  {
    auto* layout = new QGridLayout(sheet(pwSymbian));
    symbianLabel_ = WrappedLabel(sheet(pwSymbian), "SymbianLabel");
    symbianSdkLabel_ = new QLabel(sheet(pwSymbian));
    symbianSdkCombo_ = new QComboBox(sheet(pwSymbian));
    symbianSdkCombo_->setObjectName("SymbianSdkFrame");
    symbianDefineLabel_ = new QLabel(sheet(pwSymbian));
    symbianDefineCombo_ = new QComboBox(sheet(pwSymbian));
    symbianDefineCombo_->setObjectName("SymbianDefineFrame");
    symbianSdkLabel_->setBuddy(symbianSdkCombo_);
    symbianDefineLabel_->setBuddy(symbianDefineCombo_);
    symbianTasksFrame_ = new TSymbianTasksFrame(sheet(pwSymbian));
    layout->addWidget(symbianLabel_, 0, 0, 1, 2);
    layout->addWidget(symbianSdkLabel_, 1, 0);
    layout->addWidget(symbianSdkCombo_, 1, 1);
    layout->addWidget(symbianDefineLabel_, 2, 0);
    layout->addWidget(symbianDefineCombo_, 2, 1);
    layout->addWidget(symbianTasksFrame_, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);
    // Also fires while WizardAfterNext refills the combo. That is harmless, as the handler just
    // validates the page again.
    connect(symbianSdkCombo_, &QComboBox::currentIndexChanged, this, [this] { ValidateWizard(); });
  }
  // XML tags.
  {
    auto* layout = new QGridLayout(sheet(pwXml));
    xmlLabel_ = WrappedLabel(sheet(pwXml), "XmlLabel");
    xmlFrame_ = new TXmlFrame();
    xmlTagsGroup_ = FramedGroup(sheet(pwXml), "XmlTagsGroup", xmlFrame_);
    xmlOptionsFrame_ = new TXmlOptionsFrame(sheet(pwXml));
    xmlOutputFilesFrame_ = new TLocalizedMultilingualOutputFilesFrame(sheet(pwXml));
    xmlOutputFilesFrame_->setObjectName("XmlOutputFilesFrame");
    // Has no parent yet; FramedGroup gives it one.
    xmlSegmentationCheck_ = new QCheckBox();
    xmlSegmentationCheck_->setObjectName("XmlSegmentationCheck");
    xmlSegmentationGroup_ = FramedGroup(sheet(pwXml), "XmlSegmentationGroup", xmlSegmentationCheck_);
    auto* side = new QVBoxLayout();
    side->addWidget(xmlOptionsFrame_);
    side->addWidget(xmlOutputFilesFrame_);
    side->addStretch(1);
    layout->addWidget(xmlLabel_, 0, 0, 1, 2);
    layout->addWidget(xmlTagsGroup_, 1, 0);
    layout->addWidget(xmlSegmentationGroup_, 2, 0);
    layout->addLayout(side, 1, 1, 2, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);
  }
  // INI keys.
  {
    auto* layout = new QVBoxLayout(sheet(pwIni));
    iniLabel_ = WrappedLabel(sheet(pwIni), "IniLabel");
    iniFrame_ = new TIniFrame(sheet(pwIni));
    layout->addWidget(iniLabel_);
    layout->addWidget(iniFrame_, 1);
  }
  // Key file format.
  {
    auto* layout = new QVBoxLayout(sheet(pwKey));
    keyLabel_ = WrappedLabel(sheet(pwKey), "KeyLabel");
    keyFrame_ = new TKeyFormatFrame(sheet(pwKey));
    keyFrame_->setObjectName("KeyFrame");
    layout->addWidget(keyLabel_);
    layout->addWidget(keyFrame_, 1);
  }
  // StreamServe.
  {
    auto* layout = new QVBoxLayout(sheet(pwStreamServe));
    streamServeLabel_ = WrappedLabel(sheet(pwStreamServe), "StreamServeLabel");
    streamServeOutputFilesFrame_ = new TLocalizedMultilingualOutputFilesFrame(sheet(pwStreamServe));
    streamServeOutputFilesFrame_->setObjectName("StreamServeOutputFilesFrame");
    streamServeLanguageFrame_ = new TLanguageCodesFrame(sheet(pwStreamServe));
    streamServeLanguageFrame_->setObjectName("StreamServeLanguageFrame");
    layout->addWidget(streamServeLabel_);
    layout->addWidget(streamServeLanguageFrame_, 1);
    layout->addWidget(streamServeOutputFilesFrame_);
  }
  // Information.
  {
    auto* layout = new QGridLayout(sheet(pwInformation));
    informationLabel_ = WrappedLabel(sheet(pwInformation), "InformationLabel");
    authorLabel_ = new QLabel(sheet(pwInformation));
    organizationLabel_ = new QLabel(sheet(pwInformation));
    descriptionLabel_ = new QLabel(sheet(pwInformation));
    authorEdit_ = new QLineEdit(sheet(pwInformation));
    authorEdit_->setObjectName("AuthorNameEdit");
    organizationEdit_ = new QLineEdit(sheet(pwInformation));
    organizationEdit_->setObjectName("OrganizationEdit");
    descriptionMemo_ = new QPlainTextEdit(sheet(pwInformation));
    descriptionMemo_->setObjectName("ProjectDescriptionMemo");
    authorLabel_->setBuddy(authorEdit_);
    organizationLabel_->setBuddy(organizationEdit_);
    descriptionLabel_->setBuddy(descriptionMemo_);
    layout->addWidget(informationLabel_, 0, 0, 1, 2);
    layout->addWidget(authorLabel_, 1, 0);
    layout->addWidget(authorEdit_, 1, 1);
    layout->addWidget(organizationLabel_, 2, 0);
    layout->addWidget(organizationEdit_, 2, 1);
    layout->addWidget(descriptionLabel_, 3, 0, Qt::AlignTop);
    layout->addWidget(descriptionMemo_, 3, 1);
    layout->setRowStretch(3, 1);
    serviceLabel_ = new QLabel(sheet(pwInformation));
    serviceLabel_->setObjectName("ServiceLabel");
    serviceFrame_ = new TSelectServiceFrame(sheet(pwInformation));
    serviceFrame_->setObjectName("ServiceFrame");
    serviceLabel_->setBuddy(serviceFrame_->ServiceCombo());
    layout->addWidget(serviceLabel_, 4, 0, Qt::AlignTop);
    layout->addWidget(serviceFrame_, 4, 1);
    // Without a configured service the description takes the room.
    const bool services = GlobalServices().Count() > 0;
    // Decided once, when the pages are built. A service configured while the wizard is open does
    // not bring the row up.
    serviceLabel_->setVisible(services);
    serviceFrame_->setVisible(services);
  }
  // Languages.
  {
    auto* layout = new QVBoxLayout(sheet(pwLanguages));
    languagesLabel_ = WrappedLabel(sheet(pwLanguages), "LanguagesLabel");
    languagesList_ = new QListWidget(sheet(pwLanguages));
    languagesList_->setObjectName("LanguagesFrame");
    nativeLanguageLabel_ = new QLabel(sheet(pwLanguages));
    nativeLanguageCombo_ = new QComboBox(sheet(pwLanguages));
    nativeLanguageCombo_->setObjectName("NativeLanguageCombo");
    nativeLanguageCombo_->setMaxVisibleItems(30);
    nativeLanguageLabel_->setBuddy(nativeLanguageCombo_);
    layout->addWidget(languagesLabel_);
    layout->addWidget(languagesList_, 1);
    layout->addWidget(nativeLanguageLabel_);
    layout->addWidget(nativeLanguageCombo_);
  }
  // Import.
  {
    auto* layout = new QGridLayout(sheet(pwImport));
    importLabel_ = WrappedLabel(sheet(pwImport), "ImportLabel");
    importTree_ = new QTreeWidget(sheet(pwImport));
    importTree_->setObjectName("ImportTree");
    importTree_->setHeaderHidden(true);
    // Lets eventFilter see the tree's key presses, so that Delete removes the current file.
    importTree_->installEventFilter(this);
    importAddButton_ = new TGsButton(sheet(pwImport));
    importAddButton_->setObjectName("ImportAddButton");
    importRemoveButton_ = new TGsButton(sheet(pwImport));
    importRemoveButton_->setObjectName("ImportRemoveButton");
    importRemoveAllButton_ = new TGsButton(sheet(pwImport));
    importRemoveAllButton_->setObjectName("ImportRemoveAllButton");
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(importAddButton_);
    buttons->addWidget(importRemoveButton_);
    buttons->addWidget(importRemoveAllButton_);
    buttons->addStretch(1);
    layout->addWidget(importLabel_, 0, 0, 1, 2);
    layout->addWidget(importTree_, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->setRowStretch(1, 1);
    connect(importTree_, &QTreeWidget::currentItemChanged, this, [this] { UpdateImportButtons(); });
    connect(importTree_, &QTreeWidget::itemClicked, this, [this] { UpdateImportButtons(); });
    connect(importAddButton_, &QPushButton::clicked, this, [this] { ImportAddClick(); });
    connect(importRemoveButton_, &QPushButton::clicked, this, [this] { ImportRemoveClick(); });
    connect(importRemoveAllButton_, &QPushButton::clicked, this, [this] {
      // takeChildren detaches the file rows and passes their ownership to the caller, so they have
      // to be deleted here. The language rows stay, ready for new files.
      for (int i = 0; i < importTree_->topLevelItemCount(); ++i) qDeleteAll(importTree_->topLevelItem(i)->takeChildren());
      UpdateImportButtons();
    });
  }
  // Finish.
  {
    auto* layout = new QVBoxLayout(sheet(pwFinish));
    finishLabel_ = WrappedLabel(sheet(pwFinish), "FinishLabel");
    layout->addWidget(finishLabel_);
    layout->addStretch(1);
  }
}

// Delete in the import tree does the same as the Remove button. Returning true keeps the key from
// the tree; other events take the base class's way.
bool TProjectWizard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == importTree_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    ImportRemoveClick();
    return true;
  }
  return TGsWizardDialog::eventFilter(watched, event);
}

// Sets the texts again for the current interface language and mode. It runs from the constructor,
// on show and from SetExistingProject, so it has to work at any point and must not change what the
// user entered.
void TProjectWizard::Retranslate() {
  TGsWizardDialog::Retranslate();
  for (int i = 0; i < pwPageCount; ++i) PageControl()->Page(i)->SetCaption(QString::fromStdU16String(kPages[i].Caption));
  // The caption, the welcome texts and the finish text exist in two versions, one for adding
  // targets and one for a new project.
  const bool target = TargetMode();
  Wizard()->SetCaption(LoadResString(target ? SWizardTargetCaption : SWizardProjectCaption));
  welcomeLabel1_->setText(ToQString(target ? SWizardWelcomeTarget1 : SWizardWelcomeProject1));
  welcomeLabel2_->setText(ToQString(target ? SWizardWelcomeTarget2 : SWizardWelcomeProject2));
  finishLabel_->setText(ToQString(target ? SWizardFinishTarget : SWizardFinishProject));
  SetCaption(fileButton_, ToQString(SWizardFileButton));
  SetCaption(databaseButton_, ToQString(SWizardDatabaseButton));
  fileTargetLabel_->setText(ToQString(SWizardFileTargetText));
  databaseLabel_->setText(ToQString(SWizardDatabaseText));
  SetCaption(databaseGroup_, ToQString(SWizardDatabaseGroup));
  tablesLabel_->setText(ToQString(SWizardTablesText));
  SetCaption(tablesGroup_, ToQString(SWizardTablesGroup));
  SetCaption(architectureGroup_, ToQString(SWizardArchitectureGroup));
  SetCaption(fieldRadio_, ToQString(SWizardArchitectureField));
  SetCaption(cloningRadio_, ToQString(SWizardArchitectureCloning));
  vclLabel_->setText(ToQString(SWizardVclText));
  windowsResourcesLabel_->setText(ToQString(SWizardWindowsResourcesText));
  netLabel_->setText(ToQString(SWizardNetText));
  sourceLabel_->setText(ToQString(SWizardSourceText));
  symbianLabel_->setText(ToQString(SWizardSymbianText));
  SetCaption(symbianSdkLabel_, ToQString(SWizardSymbianSdkLabel));
  SetCaption(symbianDefineLabel_, ToQString(SWizardSymbianDefineLabel));
  xmlLabel_->setText(ToQString(SWizardXmlText));
  SetCaption(xmlTagsGroup_, ToQString(SWizardXmlTagsGroup));
  SetCaption(xmlSegmentationGroup_, ToQString(SWizardSegmentationGroup));
  SetCaption(xmlSegmentationCheck_, ToQString(SWizardSegmentationCheck));
  iniLabel_->setText(ToQString(SWizardIniText));
  iniFrame_->Retranslate();
  keyLabel_->setText(ToQString(SWizardKeyText));
  streamServeLabel_->setText(ToQString(SWizardStreamServeText));
  informationLabel_->setText(ToQString(SWizardInformationText));
  SetCaption(authorLabel_, ToQString(SWizardAuthorLabel));
  SetCaption(organizationLabel_, ToQString(SWizardOrganizationLabel));
  SetCaption(descriptionLabel_, ToQString(SWizardDescriptionLabel));
  SetCaption(serviceLabel_, ToQString(SWizardServiceLabel));
  serviceFrame_->Retranslate();
  languagesLabel_->setText(ToQString(SWizardLanguagesText));
  SetCaption(nativeLanguageLabel_, ToQString(SWizardNativeLanguageLabel));
  SetCaption(importAddButton_, ToQString(SWizardImportAdd));
  SetCaption(importRemoveButton_, ToQString(SWizardImportRemove));
  SetCaption(importRemoveAllButton_, ToQString(SWizardImportRemoveAll));
  // The same choice as in UpdateImportButtons, repeated here so that a language switch keeps the
  // text in step with the tree.
  importLabel_->setText(ToQString(ImportFiles().empty() ? SWizardImportEmpty : SWizardImportFilled));
}

void TProjectWizard::FormShow() {
  Retranslate();
  TGsWizardDialog::FormShow();
}

// Takes over the project's file name and languages, and keeps a plain pointer to it for the name
// check on the File Target page. The wizard does not own the project, which must outlive its use
// here. Null is accepted and copies nothing.
void TProjectWizard::SetExistingProject(TDocument* project) {
  existingProject_ = project;
  if (project) {
    document_->SetFileName(project->GetFileNameValue());
    for (int i = 0; i < project->GetLanguageCount(); ++i)
      AddLanguage(GetCultureCode(*project->GetLanguage(i)));
  }
  // Needed after the project is stored, because the constructor has already set the texts once
  // without it.
  Retranslate();
}

// Fills the native language combo with display names, each carrying its locale code as data, and
// puts the languages from the options into the project list. The table has a row per locale, so a
// language listed for three countries is pushed three times by the first loop and has to be
// reduced to one.
void TProjectWizard::FillNativeLanguages() {
  std::vector<std::pair<QString, QString>> entries;
  std::vector<AnsiString> codes;
  // Every language alone, then every language of a country.
  for (const TGsLocaleData& row : LocaleTable()) codes.push_back(row.Language);
  for (const TGsLocaleData& row : LocaleTable())
    codes.push_back(MakeLocaleCode(row.Language, row.Country, row.Variant, row.Script));
  // unique drops equal neighbours only, so the codes must be sorted before it.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  for (const AnsiString& code : codes)
    if (!code.empty()) entries.emplace_back(QString::fromStdString(GetLocaleDisplayName(code)), QString::fromStdString(code));
  // Sorts again, now by display name, as this is the order the user reads. Equal names fall back
  // to the order of their codes.
  std::sort(entries.begin(), entries.end());
  for (const auto& [name, code] : entries) nativeLanguageCombo_->addItem(name, code);
  // Qt selects the first item added to an empty combo. Clearing that keeps NativeLanguage() empty
  // until a language is really chosen or preset.
  nativeLanguageCombo_->setCurrentIndex(-1);
  if (const TOptions* options = GlobalOptions()) {
    // AddLanguage skips a code already listed, so repeated entries in the options do no harm.
    for (const WideString& code : options->Languages.Languages) AddLanguage(WideToUtf8(code));
  }
}

// ---- Targets ----------------------------------------------------------------------

TTarget* TProjectWizard::FirstTarget() const {
  // The target with the lowest name, not the first in the document: with targets named B, A and C
  // this is A. Equal names keep the earlier one. Returns null while the document has no targets,
  // and callers rely on dynamic_cast turning that into null as well.
  TTarget* first = nullptr;
  for (int i = 0; i < document_->GetTargetCount(); ++i) {
    TTarget* target = document_->GetTarget(i);
    if (!first || target->GetName() < first->GetName()) first = target;
  }
  return first;
}

// Detaching a target hands back its ownership, and the returned pointer is dropped at once, which
// destroys the target. Pointers from FirstTarget() are invalid afterwards. The loop ends because
// each detached target lowers the count.
void TProjectWizard::RemoveTargets() {
  while (document_->GetTargetCount() > 0) document_->GetTarget(document_->GetTargetCount() - 1)->SetParent(nullptr);
}

// Replaces the document's targets with one for each selected file, all of the class chosen on the
// File Type page. Starting from an empty document means that going back and forth does not pile up
// targets. Without a chosen class the document stays empty.
void TProjectWizard::CreateFileTargets() {
  RemoveTargets();
  const TTargetClass targetClass = GetFileType();
  if (!targetClass) return;
  const std::vector<std::string> files = SelectedFiles();
  // "All files" needs exactly one selected file, since its folder and extension make the pattern.
  // With several files the option is ignored and each becomes its own target.
  const bool allFiles = fileTypeFrame_->AllFiles() && files.size() == 1;
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    std::unique_ptr<TTarget> made = targetClass->Create();
    TTarget* target = made.get();
    // The plain pointer is taken before the move, so the target can still be set up after the
    // document owns it.
    target->SetParent(document_.get(), std::move(made));
    auto* storage = dynamic_cast<TStorageTarget*>(target);
    // A target that is not stored in a file stays in the document, just without a file name.
    if (!storage) continue;
    if (auto* multi = dynamic_cast<TFilesTarget*>(target)) {
      if (allFiles) {
        const std::filesystem::path path(*it);
        storage->SetFileName((path.parent_path() / ("*" + path.extension().string())).string());
      } else {
        storage->SetFileName(*it);
        target->FileNameChanged();
      }
      // Subfolders make sense only together with a pattern, so the check box has no effect on
      // single files.
      multi->SetSubdirs(allFiles && fileTypeFrame_->SubDirectories());
    } else {
      storage->SetFileName(*it);
      target->FileNameChanged();
    }
  }
}

// Builds the target from the connected database and the chosen tables, and attaches it to the
// document last. If a step throws before that, the half-made target is destroyed and the document
// is left empty.
void TProjectWizard::CreateDatabaseTarget() {
  RemoveTargets();
  auto made = std::make_unique<TDatabaseTarget>();
  TDatabaseTarget* target = made.get();
  TGsDatabase& database = databaseFrame_->GetDatabase();
  target->SetDatabase(database);
  target->SetTables(fieldsFrame_->GetTables());
  target->SetFirstScan(true);
  target->FileNameChanged();
  // A first value from the options. The Languages page replaces it with the user's choice when
  // that page is left.
  if (const TOptions* options = GlobalOptions()) {
    if (auto native = TGsProjectLanguage::CreateFromCode(WideToUtf8(options->Languages.Native)))
      target->SetNativeLanguage(*native);
  }
  try {
    // The name is a convenience, so failing to get it is not an error. The cancel handler stands
    // first so that a cancel goes on to the caller instead of being swallowed by the broader
    // handler below.
    target->SetName(database.GetDisplayName());
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    // Left unnamed.
  }
  target->SetParent(document_.get(), std::move(made));
}

// Hands the targets to the caller and leaves the document without any. They are taken from the
// end, so the indexes of the rest do not move, and the final reverse restores the document's
// order: A, B, C is taken as C, B, A.
std::vector<std::unique_ptr<TTarget>> TProjectWizard::TakeTargets() {
  std::vector<std::unique_ptr<TTarget>> targets;
  while (document_->GetTargetCount() > 0)
    targets.push_back(document_->GetTarget(document_->GetTargetCount() - 1)->SetParent(nullptr));
  std::reverse(targets.begin(), targets.end());
  return targets;
}

// ---- Page 0 and the file pages ----------------------------------------------------------

void TProjectWizard::ChooseFile() {
  // Must be set before Next(), because WizardNext reads it to choose between the file and the
  // database route. The same holds for ChooseDatabase.
  targetKind_ = TWizardTargetKind::File;
  Wizard()->Next();
}

void TProjectWizard::ChooseDatabase() {
  targetKind_ = TWizardTargetKind::Database;
  Wizard()->Next();
}

// Selects files from code rather than by a click, and validates at once because the File Target
// page depends on the file name.
void TProjectWizard::SetSelectedFiles(const std::vector<std::string>& files) {
  selectFileFrame_->SelectFiles(files);
  ValidateWizard();
}

std::vector<std::string> TProjectWizard::SelectedFiles() const {
  std::vector<std::string> files;
  for (int i = 0; i < selectFileFrame_->GetFileCount(); ++i) files.push_back(selectFileFrame_->GetFile(i));
  return files;
}

std::string TProjectWizard::GetFileName() const { return selectFileFrame_->GetFileName(); }

// Passes the current file selection to the type frame and returns how many types fit. WizardNext
// skips the File Type page when there is nothing to choose, so this has to run again after the
// selection changes.
int TProjectWizard::BuildFileTypeList() {
  fileTypeFrame_->Fill(selectFileFrame_);
  return fileTypeFrame_->BuildList();
}

int TProjectWizard::FileTypeCount() const { return fileTypeFrame_->Count(); }

TTargetClass TProjectWizard::GetFileType() const { return fileTypeFrame_->GetFileType(); }

// Selects the first item with this class; a class that is not listed clears the selection, which
// makes the File Type page invalid.
void TProjectWizard::SelectFileType(TTargetClass targetClass) {
  for (int i = 0; i < fileTypeFrame_->Count(); ++i)
    if (fileTypeFrame_->GetItem(i)->GetTargetClass() == targetClass) return fileTypeFrame_->SelectItem(i);
  fileTypeFrame_->SelectItem(-1);
}

bool TProjectWizard::IsMultiFileKind() const { return fileTypeFrame_->IsMultiFileKind(); }

// ---- Languages -------------------------------------------------------------------

void TProjectWizard::AddLanguage(const AnsiString& code) {
  // A language can be listed once, so callers may add from several sources (options, existing
  // project, database fields, detected files) without checking. The order of the first additions
  // is kept.
  for (const AnsiString& listed : Languages())
    if (SameAsciiText(listed, code)) return;
  auto* item = new QListWidgetItem(QString::fromStdString(GetLocaleDisplayName(code)), languagesList_);
  // The code travels with the item, since the visible text is a display name from which the code
  // cannot be read back.
  item->setData(kClassRole, QString::fromStdString(code));
  ValidateWizard();
}

// The list widget is the only store of the project languages; there is no second copy to keep in
// step.
std::vector<AnsiString> TProjectWizard::Languages() const {
  std::vector<AnsiString> codes;
  for (int i = 0; i < languagesList_->count(); ++i)
    codes.push_back(languagesList_->item(i)->data(kClassRole).toString().toStdString());
  return codes;
}

// An unknown code gives index -1 from findData and so clears the selection. NativeLanguage() then
// returns an empty string, and the Languages page cannot be left forward.
void TProjectWizard::SetNativeLanguage(const AnsiString& code) {
  nativeLanguageCombo_->setCurrentIndex(nativeLanguageCombo_->findData(QString::fromStdString(code)));
}

AnsiString TProjectWizard::NativeLanguage() const {
  return nativeLanguageCombo_->currentIndex() < 0 ? AnsiString()
                                                 : nativeLanguageCombo_->currentData().toString().toStdString();
}

// ---- Import page -------------------------------------------------------------------

void TProjectWizard::RebuildImportTree() {
  // Builds a tree of two levels: a row for each project language, carrying its code, and under it
  // the localized files the first target finds. It starts from nothing, so files added by hand on
  // an earlier visit go too. A found file whose language is not in the project is left out.
  importTree_->clear();
  TTarget* first = FirstTarget();
  std::vector<std::pair<AnsiString, std::string>> found;
  if (first) first->FindLocalizedFiles(found);
  for (const AnsiString& code : Languages()) {
    auto* root = new QTreeWidgetItem(importTree_, QStringList{QString::fromStdString(GetLocaleDisplayName(code))});
    root->setData(0, kClassRole, QString::fromStdString(code));
    for (const auto& [language, file] : found)
      if (SameAsciiText(language, code)) new QTreeWidgetItem(root, QStringList{Utf8ToQString(file)});
  }
  // With a language current, the Add button has somewhere to put files right from the start.
  if (importTree_->topLevelItemCount() > 0) importTree_->setCurrentItem(importTree_->topLevelItem(0));
  importTree_->expandAll();
  UpdateImportButtons();
}

// Gives the language code for either kind of row: a file row answers with its parent's code. No
// row gives an empty string.
QString TProjectWizard::ImportLanguageOf(QTreeWidgetItem* item) const {
  if (!item) return QString();
  return (item->parent() ? item->parent() : item)->data(0, kClassRole).toString();
}

// Reads the pairs of language code and file path back from the tree. The path is the visible text
// of the row, so a row must show the full path and nothing else.
std::vector<std::pair<AnsiString, std::string>> TProjectWizard::ImportFiles() const {
  std::vector<std::pair<AnsiString, std::string>> files;
  for (int i = 0; i < importTree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = importTree_->topLevelItem(i);
    for (int f = 0; f < root->childCount(); ++f)
      files.emplace_back(root->data(0, kClassRole).toString().toStdString(), QStringToUtf8(root->child(f)->text(0)));
  }
  return files;
}

void TProjectWizard::UpdateImportButtons() {
  QTreeWidgetItem* current = importTree_->currentItem();
  QTreeWidgetItem* language = current ? (current->parent() ? current->parent() : current) : nullptr;
  TTarget* first = FirstTarget();
  // A limit of 0 means no limit. With a limit of 1, a language that already has one file turns the
  // Add button off, while another language without files turns it on again.
  const int limit = first ? first->GetMaxFileCount() : 0;
  importAddButton_->setEnabled(language && (limit == 0 || language->childCount() < limit));
  // Only file rows have a parent, so a language row cannot be removed.
  importRemoveButton_->setEnabled(current && current->parent());
  importRemoveAllButton_->setEnabled(!ImportFiles().empty());
  importLabel_->setText(ToQString(ImportFiles().empty() ? SWizardImportEmpty : SWizardImportFilled));
}

void TProjectWizard::AddImportFiles(const std::vector<std::string>& files) {
  QTreeWidgetItem* current = importTree_->currentItem();
  // Fixed before the loop on purpose: the loop makes each new file the current row, but the files
  // must all go under the language that was current at the start.
  QTreeWidgetItem* language = current ? (current->parent() ? current->parent() : current) : nullptr;
  if (!language) return;
  for (const std::string& file : files) {
    // Duplicates are looked for within this language only, so the same file may stand under two
    // languages. A duplicate is reported and skipped, and the remaining files are still added.
    bool listed = false;
    for (int i = 0; i < language->childCount(); ++i)
      listed = listed || SameAsciiText(QStringToUtf8(language->child(i)->text(0)), file);
    if (listed) {
      UserInterface().ShowInformation(Format(SWizardImportDuplicate, {Utf8ToWide(file)}));
      continue;
    }
    auto* item = new QTreeWidgetItem(language, QStringList{Utf8ToQString(file)});
    language->setExpanded(true);
    importTree_->setCurrentItem(item);
  }
  UpdateImportButtons();
}

// Asks for one or more files for the current language and adds them. The dialog opens in the
// folder of the first target's own file, if the target has one.
void TProjectWizard::ImportAddClick() {
  TTarget* first = FirstTarget();
  if (!first) return;
  const AnsiString code = ImportLanguageOf(importTree_->currentItem()).toStdString();
  TGsFilterFormater formatter(first->GetKindName());
  WideString filter;
  std::string folder;
  if (auto* storage = dynamic_cast<TStorageTarget*>(first)) {
    folder = std::filesystem::path(storage->GetFileName()).parent_path().string();
    std::unique_ptr<TGsProjectLanguage> language = TGsProjectLanguage::CreateFromCode(code);
    storage->AddOutputFileFilters(filter, language.get());
  }
  // Used when the target offered no filters of its own: the list is then made from its file types,
  // with the kind's name standing in for a missing description.
  if (filter.empty()) {
    for (int i = 0; i < first->GetFileTypeCount(); ++i) {
      const TFileData& type = first->GetFileType(i);
      formatter.Add(type.Description ? LoadResString(*type.Description) : first->GetKindName(),
                    Utf8ToWide(type.Extensions ? type.Extensions : ""));
    }
    filter = formatter.GetFilter();
  }
  std::vector<std::string> files;
  // A cancelled dialog adds nothing.
  if (BrowseFiles(files, LoadResString(SWizardImportBrowseTitle), filter, this, 1, folder)) AddImportFiles(files);
}

// Serves the Remove button and the Delete key. The key works whatever the button's state, so the
// check for a file row has to be repeated here.
void TProjectWizard::ImportRemoveClick() {
  QTreeWidgetItem* current = importTree_->currentItem();
  if (!current || !current->parent()) return;
  // Deleting a tree item also takes it out of its parent, so no separate removal is needed.
  delete current;
  UpdateImportButtons();
}

// Imports the files of the Import page into the finished document. The document is a parameter
// because CreateDocument has already given document_ away; for the same reason the lowest named
// target is searched here again instead of through FirstTarget().
void TProjectWizard::ImportTranslations(TDocument& document) {
  TTarget* first = nullptr;
  for (int i = 0; i < document.GetTargetCount(); ++i)
    if (!first || document.GetTarget(i)->GetName() < first->GetName()) first = document.GetTarget(i);
  // Also null when the document has no targets, so one test covers both cases.
  auto* storage = dynamic_cast<TStorageTarget*>(first);
  if (!storage) return;
  for (const auto& [code, file] : ImportFiles()) {
    // Position of the language in the document, which the importer needs instead of a code. It
    // stays -1 when the document lacks the language, and the file is then skipped.
    int index = -1;
    for (int i = 0; i < document.GetLanguageCount(); ++i)
      if (SameAsciiText(GetCultureCode(*document.GetLanguage(i)), code)) index = i;
    // With an error code exists() does not throw, so an unreachable path counts as a missing file
    // and the other files still get their turn.
    std::error_code ec;
    if (index < 0 || !std::filesystem::exists(file, ec)) continue;
    // A target of the same kind reading the localized file. Null means the file cannot be used
    // this way, and it is skipped.
    std::unique_ptr<TStorageTarget> localized = storage->CreateForFile(file);
    if (!localized) continue;
    TImporter importer;
    importer.Document = &document;
    importer.ImportFromTarget(std::move(localized), *storage, index);
  }
}

// ---- The wizard's events --------------------------------------------------------------

void TProjectWizard::WizardValidatePage(int page, bool& valid) {
  // Cheap conditions for moving on, asked again whenever a control reports a change. The first
  // page is never valid, as it is left through its two buttons, which call Next() themselves.
  // Pages that need an explanation when something is missing, such as XML, Ini and the native
  // language, pass here and are refused with a message in WizardBeforeNext.
  switch (page) {
    case pwTargetType: valid = false; break;
    case pwFileTarget: valid = !GetFileName().empty(); break;
    case pwFileType: valid = GetFileType() != nullptr; break;
    case pwDatabase: valid = databaseFrame_->IsConnected(); break;
    case pwTables: valid = fieldsFrame_->IsValid(); break;
    case pwVcl: valid = vclOutputFilesFrame_->ItemCount() > 0; break;
    case pwSymbian: valid = !symbianSdkCombo_->currentText().isEmpty(); break;
    case pwLanguages: valid = languagesList_->count() > 0; break;
    default: valid = true; break;
  }
}

// Picks the options page by the class of the first target. The order of the tests counts when a
// target fits more than one: VCL comes before plain Windows, and its page leads on to the Windows
// resources page anyway. No target, or a kind without options, goes straight to FinishPage().
int TProjectWizard::PageAfterTargets() const {
  TTarget* first = FirstTarget();
  if (dynamic_cast<TVclBinaryTarget*>(first)) return pwVcl;
  if (dynamic_cast<TWindowsTarget*>(first)) return pwWindowsResources;
  if (dynamic_cast<TNetBinaryTarget*>(first)) return pwNet;
  // A StreamServe target reads its files as source, but has its own page
  // after the languages.
  if (IsStreamServeTarget(first)) return FinishPage();
  if (dynamic_cast<TSourceTarget*>(first)) return pwSource;
  if (dynamic_cast<TSymbianTarget*>(first)) return pwSymbian;
  if (dynamic_cast<TXmlTarget*>(first)) return pwXml;
  if (dynamic_cast<TIniTarget*>(first)) return pwIni;
  if (dynamic_cast<TKeyTarget*>(first)) return pwKey;
  return FinishPage();
}

// Sets the page that follows the current one; a page not named here keeps the proposed next. A
// single file with a page of its own goes, for example, from pwFileTarget to pwXml to
// FinishPage(). From pwInformation on the order is languages, then StreamServe or import where
// they apply, then finish.
void TProjectWizard::WizardNext(int page, int& next) {
  switch (page) {
    case pwTargetType:
      if (targetKind_ == TWizardTargetKind::Database) {
        next = pwDatabase;
      } else {
        selectFileFrame_->Fill(document_.get(), -1);
        std::error_code ec;
        // The remembered folder may have been deleted or lie on a missing drive. The error code
        // overloads keep such a folder from raising an exception.
        if (lastFolder_.empty() || !std::filesystem::is_directory(lastFolder_, ec))
          lastFolder_ = std::filesystem::current_path(ec).string();
        selectFileFrame_->SetPath(lastFolder_);
        next = pwFileTarget;
      }
      break;
    case pwFileTarget:
      // The order in the condition matters: BuildFileTypeList fills the frame that IsMultiFileKind
      // then asks. With one possible type and no multi-file kind there is nothing to choose, so
      // the targets are made at once and the File Type page is skipped.
      if (BuildFileTypeList() > 1 || IsMultiFileKind()) {
        next = pwFileType;
      } else {
        CreateFileTargets();
        next = PageAfterTargets();
      }
      break;
    case pwFileType:
      // Made again on each pass, so a changed type replaces the targets of an earlier visit
      // together with the options set on them.
      CreateFileTargets();
      next = PageAfterTargets();
      break;
    case pwDatabase: next = pwTables; break;
    case pwTables:
    case pwWindowsResources:
    case pwNet:
    case pwSource:
    case pwSymbian:
    case pwXml:
    case pwIni:
    case pwKey: next = FinishPage(); break;
    case pwVcl: next = pwWindowsResources; break;
    case pwStreamServe: next = pwFinish; break;
    case pwInformation: next = pwLanguages; break;
    case pwLanguages:
      if (IsStreamServeTarget(FirstTarget()))
        next = pwStreamServe;
      else
        next = dynamic_cast<TStorageTarget*>(FirstTarget()) ? pwImport : pwFinish;
      break;
    case pwImport: next = pwFinish; break;
    default: break;
  }
}

// Stores the page being left in the first target, the reverse of WizardAfterNext. Setting allow to
// false keeps the user on the page; those cases return before anything is written. The casts guard
// against a target of another class, for which the page has nothing to store.
void TProjectWizard::WizardBeforeNext(int page, bool& allow) {
  TTarget* first = FirstTarget();
  switch (page) {
    case pwFileTarget:
      // Asked this early so the user learns of the clash before filling in the other pages.
      if (existingProject_) {
        const WideString name = Utf8ToWide(GetFileName());
        if (existingProject_->FindTargetByName(name)) {
          UserInterface().ShowInformation(Format(SWizardTargetExists, {name}));
          allow = false;
          return;
        }
      }
      fileTypeFrame_->Fill(selectFileFrame_);
      break;
    // The target is made only when the table selection is complete, so leaving this page again
    // builds it anew from the current choice.
    case pwTables: CreateDatabaseTarget(); break;
    case pwVcl:
      if (auto* vcl = dynamic_cast<TVclBinaryTarget*>(first)) {
        vcl->SetOutputItems(vclOutputFilesFrame_->GetItems());
        vcl->SetFormOptions(vclOptionsFrame_->GetOptions());
        vcl->SetScalingOption(static_cast<TVclScaling>(vclOptionsFrame_->GetScaling()));
        if (auto* delphi = dynamic_cast<TDelphiBinaryTarget*>(vcl)) {
          const std::string drc = drcFileFrame_->GetFileName();
          std::error_code ec;
          // A notice, not a refusal: app.exe without an existing DRC file brings up the message,
          // app.dll does not, and in both cases the path is stored as entered.
          if (SameAsciiText(std::filesystem::path(delphi->GetFileName()).extension().string(), ".exe") &&
              (drc.empty() || !std::filesystem::exists(drc, ec)))
            UserInterface().ShowInformationWithHelp(
                Format(SWizardNoDrcFile, {Utf8ToWide(std::filesystem::path(delphi->GetFileName()).filename().string())}),
                "DrcFile");
          delphi->SetDrcFile(drc);
        }
      }
      break;
    case pwWindowsResources:
      // The frame writes the excluded types into the target's own set, which is passed to it
      // directly.
      if (auto* windows = dynamic_cast<TWindowsTarget*>(first))
        windowsResourcesFrame_->GetExcluded(windows->DisabledResources());
      break;
    case pwNet:
      if (auto* net = dynamic_cast<TNetBinaryTarget*>(first)) {
        const std::string project = netProjectFileFrame_->GetFileName();
        std::error_code ec;
        // As with the DRC file, a missing project file is pointed out but does not hold the user
        // back.
        if (project.empty() || !std::filesystem::is_regular_file(project, ec))
          UserInterface().ShowInformationWithHelp(
              Format(SWizardNoNetProject, {Utf8ToWide(std::filesystem::path(net->GetFileName()).filename().string())}),
              "NetProjectFile");
        net->SetProjectFile(project);
      }
      break;
    case pwSource:
      if (auto* source = dynamic_cast<TSourceTarget*>(first)) source->SetSourceCode(sourceCodeFrame_->GetSourceCode());
      break;
    case pwSymbian:
      if (auto* symbian = dynamic_cast<TSymbianTarget*>(first)) {
        // An empty combo leaves the SDK the target already has.
        if (!symbianSdkCombo_->currentText().isEmpty()) symbian->SetSdk(FromQString(symbianSdkCombo_->currentText()));
        // Entry 0 is the "no define" line that WizardAfterNext puts first, so it is stored as an
        // empty define and its caption never reaches the target.
        symbian->SetDefine(symbianDefineCombo_->currentIndex() > 0 ? FromQString(symbianDefineCombo_->currentText())
                                                                    : WideString());
        symbian->SetBuildTasks(TSymbianBuildTasks::FromBits(symbianTasksFrame_->GetFlags()));
      }
      break;
    case pwXml: {
      const TXmlTagKey& key = xmlFrame_->GetKey();
      // At least one tag must be marked. The test comes before the target is touched.
      if (xmlFrame_->MarkCount() == 0) {
        UserInterface().ShowInformation(LoadResString(SWizardNoXmlTags));
        allow = false;
        return;
      }
      if (auto* target = dynamic_cast<TXmlTarget*>(first)) {
        target->SetKey(key);
        target->SetOutputItems(xmlOutputFilesFrame_->GetItems());
        target->SetFormatOptions(TXmlFormatOptions::FromBits(xmlOptionsFrame_->GetOptions()));
        // Works on a copy of the target's segmentation and changes just the switch, so the other
        // settings survive.
        TXmlSegmentation segmentation(target->Segmentation());
        segmentation.Enabled = xmlSegmentationCheck_->isChecked();
        target->SetSegmentation(segmentation);
        // Read again on entering the Languages page, where a multilingual file takes its languages
        // from the XML frame instead of from detection.
        target->SetMultilingual(xmlFrame_->IsMultilingual());
        const WideString language = xmlFrame_->GetFirstLanguage();
        // A language found in the file serves as the native one for now; the choice on the
        // Languages page overrides it.
        if (!language.empty()) {
          if (auto native = TGsProjectLanguage::CreateFromCode(WideToUtf8(language))) target->SetNativeLanguage(*native);
        }
      }
      break;
    }
    case pwIni: {
      const TIniKeys& keys = iniFrame_->GetKeys();
      if (keys.Count() == 0) {
        UserInterface().ShowInformation(LoadResString(SWizardNoIniKeys));
        allow = false;
        return;
      }
      if (auto* target = dynamic_cast<TIniTarget*>(first)) target->SetKeys(keys);
      break;
    }
    case pwKey:
      if (auto* key = dynamic_cast<TKeyTarget*>(first)) keyFrame_->SaveToTarget(*key);
      break;
    case pwStreamServe: SaveStreamServePage(*streamServeLanguageFrame_, *streamServeOutputFilesFrame_, first); break;
    case pwLanguages: {
      // A native language is required: it is stored in the first target below. Focus goes to the
      // combo so the user can fix it right away.
      const AnsiString native = NativeLanguage();
      if (native.empty()) {
        UserInterface().ShowInformation(LoadResString(SWizardNoNativeLanguage));
        nativeLanguageCombo_->setFocus();
        allow = false;
        return;
      }
      if (first) {
        if (auto language = TGsProjectLanguage::CreateFromCode(native)) first->SetNativeLanguage(*language);
      }
      // The languages are settled at this point, so the tree can get its rows. It is built even
      // when the Import page is going to be skipped, and is then simply made of the files that
      // were found.
      RebuildImportTree();
      break;
    }
    default: break;
  }
}

// Offers the choice between fields and cloning only for a database that can be cloned; otherwise
// the radios are hidden.
void TProjectWizard::ArrangeTablesPage() {
  architectureGroup_->setVisible(databaseFrame_->CanCloneDatabase());
}

void TProjectWizard::WizardAfterNext() {
  // PageIndex() is already the page just entered. Its controls are loaded from the first target,
  // so that defaults of the target show up and WizardBeforeNext writes back the same values if the
  // user changes nothing.
  TTarget* first = FirstTarget();
  switch (Wizard()->PageIndex()) {
    case pwFileTarget: selectFileFrame_->FileList()->setFocus(); break;
    case pwTables: ArrangeTablesPage(); break;
    case pwVcl:
      if (auto* vcl = dynamic_cast<TVclBinaryTarget*>(first)) {
        vclOutputFilesFrame_->SetItems(vcl->GetOutputItems());
        vclOptionsFrame_->SetOptions(vcl->GetFormOptions());
        vclOptionsFrame_->SetScaling(vcl->GetScalingOption());
        auto* delphi = dynamic_cast<TDelphiBinaryTarget*>(vcl);
        // The DRC file belongs to Delphi targets, so the frame is hidden for the others. Setting
        // it both ways matters, as the page may be entered again with another target.
        drcFileFrame_->setVisible(delphi != nullptr);
        if (delphi) drcFileFrame_->SetFileName(delphi->GetDrcFile());
      }
      // SetItems has changed the number of output files, on which this page's validity depends.
      ValidateWizard();
      break;
    case pwWindowsResources:
      if (auto* windows = dynamic_cast<TWindowsTarget*>(first)) {
        try {
          // Reads the resource types from the file and then marks the excluded ones. A read error
          // is shown and the page stays usable; a cancel is passed on.
          windowsResourcesFrame_->LoadTypes(*windows);
          windowsResourcesFrame_->SetExcluded(windows->DisabledResources());
        } catch (const ECancelException&) {
          throw;
        } catch (const Exception& e) {
          UserInterface().ShowError(e.Message());
        }
      }
      break;
    case pwNet:
      if (auto* net = dynamic_cast<TNetBinaryTarget*>(first)) netProjectFileFrame_->SetFileName(net->GetProjectFile());
      break;
    case pwSource:
      if (auto* source = dynamic_cast<TSourceTarget*>(first)) sourceCodeFrame_->SetSourceCode(source->SourceCode());
      break;
    case pwSymbian:
      if (auto* symbian = dynamic_cast<TSymbianTarget*>(first)) {
        symbianSdkCombo_->clear();
        if (TOptions* options = GlobalOptions()) {
          for (int i = 0; i < options->Symbian.Sdks.Count(); ++i)
            if (!options->Symbian.Sdks.GetSdk(i)->Name.empty())
              symbianSdkCombo_->addItem(ToQString(options->Symbian.Sdks.GetSdk(i)->Name));
        }
        // MatchFixedString compares whole texts without regard to case. A target whose SDK is not
        // configured falls back to the first SDK, or to no selection when the combo is empty.
        const int sdk = symbianSdkCombo_->findText(ToQString(symbian->GetSdkName()), Qt::MatchFixedString);
        symbianSdkCombo_->setCurrentIndex(sdk >= 0 ? sdk : (symbianSdkCombo_->count() > 0 ? 0 : -1));
        std::vector<WideString> defines;
        try {
          symbian->GetLanguageDefines(defines);
        } catch (const ECancelException&) {
          throw;
        } catch (const Exception&) {
          // A project file that cannot be read offers no defines.
        }
        symbianDefineCombo_->clear();
        symbianDefineCombo_->addItem(ToQString(SWizardSymbianNoDefine));
        for (const WideString& define : defines) symbianDefineCombo_->addItem(ToQString(define));
        if (!symbian->GetDefine().empty()) {
          int index = symbianDefineCombo_->findText(ToQString(symbian->GetDefine()));
          // A define the project file does not list is added, so it is not lost on leaving the
          // page. With defines A and B the combo holds 3 entries; a target using C gets it
          // appended as index 3.
          if (index < 0) {
            symbianDefineCombo_->addItem(ToQString(symbian->GetDefine()));
            index = symbianDefineCombo_->count() - 1;
          }
          symbianDefineCombo_->setCurrentIndex(index);
        }
        symbianTasksFrame_->SetFlags(symbian->GetBuildTasks().Bits());
        // Without an SDK the page cannot become valid, so the user is told why Next stays off.
        if (symbianSdkCombo_->count() == 0) UserInterface().ShowInformation(LoadResString(SWizardNoSymbianSdk));
      }
      ValidateWizard();
      break;
    case pwXml:
      if (auto* target = dynamic_cast<TXmlTarget*>(first)) {
        // The file has to be loaded first, because the next statement asks the frame whether the
        // file is multilingual. If it is, the multilingual file is the one output offered.
        xmlFrame_->LoadFile(target->GetFileName());
        xmlOutputFilesFrame_->SetItems(xmlFrame_->IsMultilingual() ? TOutputItems{oiMultilingualFile}
                                                                   : target->GetOutputItems());
        xmlOptionsFrame_->SetOptions(target->GetFormatOptions().Bits());
        xmlOptionsFrame_->SetEntities(target->GetEntities().Bits());
        xmlSegmentationCheck_->setChecked(target->Segmentation().Enabled);
      }
      break;
    case pwIni:
      if (auto* target = dynamic_cast<TIniTarget*>(first)) {
        // Each way out of the load has to put the cursor back: cancel, error and success do so
        // separately.
        UserInterface().SetBusyCursor(true);
        try {
          iniFrame_->LoadFile(target->GetFileName());
        } catch (const ECancelException&) {
          UserInterface().SetBusyCursor(false);
          throw;
        } catch (const Exception& e) {
          UserInterface().SetBusyCursor(false);
          UserInterface().ShowInformation(e.Message());
          // Leaves the whole switch, not just the handler, so the target's keys are not set on a
          // frame whose file failed to load.
          break;
        }
        UserInterface().SetBusyCursor(false);
        iniFrame_->SetKeys(target->GetKeys());
      }
      break;
    case pwKey:
      if (auto* key = dynamic_cast<TKeyTarget*>(first)) {
        // The target's format goes in first as a base; what the file itself shows then replaces
        // it.
        keyFrame_->LoadFromTarget(*key);
        try {
          keyFrame_->SetFromFile(key->GetFileName());
        } catch (const ECancelException&) {
          throw;
        } catch (const Exception&) {
          // A file that cannot be read keeps the target's own format.
        }
      }
      break;
    case pwStreamServe:
      ShowStreamServePage(*streamServeLanguageFrame_, *streamServeOutputFilesFrame_, Languages(), first);
      break;
    case pwLanguages: {
      // Presets the native language from the options each time the page is entered with Next, in
      // place of an earlier choice.
      if (const TOptions* options = GlobalOptions()) SetNativeLanguage(WideToUtf8(options->Languages.Native));
      std::vector<AnsiString> found;
      UserInterface().SetBusyCursor(true);
      // Unlike the options pages, this looks at all the targets, since any of them may already
      // have translations.
      for (int i = 0; i < document_->GetTargetCount(); ++i) {
        TTarget* target = document_->GetTarget(i);
        auto* xml = dynamic_cast<TXmlTarget*>(target);
        if (xml && xml->IsMultilingual()) {
          // Starts at 1, so the file's language 0 is not offered as a translation.
          for (int l = 1; l < xmlFrame_->LanguageCount(); ++l) found.push_back(WideToUtf8(xmlFrame_->GetLanguage(l)));
        } else {
          target->DetectLanguages(found);
        }
      }
      UserInterface().SetBusyCursor(false);
      WideString list;
      std::vector<AnsiString> named;
      for (const AnsiString& code : found) {
        const AnsiString name = GetLocaleDisplayName(code);
        // Codes without a display name are dropped, and a code found by several targets is listed
        // once.
        if (name.empty() || std::find(named.begin(), named.end(), code) != named.end()) continue;
        named.push_back(code);
        list += u" - " + Utf8ToWide(name) + u"\r\n";
      }
      if (!named.empty() &&
          UserInterface().AskYesNo(Format(SWizardPreviousTranslations, {list}), "ImportExistingTranslations")) {
        // A yes replaces the whole list with the languages found, including those preset from the
        // options. The native language is left out, as it is the source and not a translation.
        languagesList_->clear();
        for (const AnsiString& code : named)
          if (!SameAsciiText(code, NativeLanguage())) AddLanguage(code);
      }
      break;
    }
    case pwImport:
      importTree_->expandAll();
      UpdateImportButtons();
      break;
    default: break;
  }
}

// Runs on page changes and knows the page that was left, for work that does not belong to a single
// options page.
void TProjectWizard::WizardPageChange(int oldPage) {
  TGsWizardDialog::WizardPageChange();
  const int page = Wizard()->PageIndex();
  if (oldPage == pwDatabase) {
    // The fields frame's languages become the project languages.
    for (const AnsiString& code : fieldsFrame_->Languages()) AddLanguage(code);
  }
  // Back on the first page the user may take the other route, so the targets of the abandoned one
  // are removed.
  if (page == pwTargetType) RemoveTargets();
  // Passes the project languages to the fields frame; the loop above brings that frame's languages
  // back once the Database page is left.
  if (page == pwDatabase) fieldsFrame_->SetLanguages(Languages());
  if (page == pwStreamServe) {
    // SetLanguages makes rows without codes, so SetDefaults has to follow it to fill them.
    streamServeLanguageFrame_->SetLanguages(Languages());
    streamServeLanguageFrame_->SetDefaults();
  }
}

// ---- Results -------------------------------------------------------------------

std::unique_ptr<TDocument> TProjectWizard::CreateDocument() {
  // Completes the document with the languages and the summary and gives it to the caller. It works
  // once: document_ is null afterwards, and methods that read it, such as FirstTarget(), must not
  // be called any more.
  for (const AnsiString& code : Languages()) document_->AddLanguageCode(code);
  document_->Summary().Author = FromQString(authorEdit_->text());
  document_->Summary().Organization = FromQString(organizationEdit_->text());
  document_->Summary().Description = FromQString(descriptionMemo_->toPlainText());
  return std::move(document_);
}

// Runs the wizard for a new project; cancel returns null. The wizard object has to live until the
// end, because ImportTranslations reads the file list from its import tree after the document has
// been handed over and scanned.
std::unique_ptr<TDocument> RunNewProjectWizard(QWidget* parent) {
  TProjectWizard wizard(parent);
  if (wizard.ShowModal() != mrOk) return nullptr;
  std::unique_ptr<TDocument> document = wizard.CreateDocument();
  document->Scan();
  wizard.ImportTranslations(*document);
  return document;
}

// Adapts the wizard to the interface other code uses for adding targets. Each method forwards to
// one TProjectWizard, which this object owns.
TTargetWizardDialog::TTargetWizardDialog(QWidget* parent) : wizard_(std::make_unique<TProjectWizard>(parent)) {}

TTargetWizardDialog::~TTargetWizardDialog() = default;

// Names the wizard's private document. SetDocument sets the same name from the project, so the
// later of the two calls wins.
void TTargetWizardDialog::SetFileName(const std::string& fileName) { wizard_->OwnDocument().SetFileName(fileName); }

void TTargetWizardDialog::SetDocument(TDocument& document) {
  // The languages come one by one; only the project is taken here.
  wizard_->SetExistingProject(&document);
}

void TTargetWizardDialog::AddLanguage(const TLanguage& language) { wizard_->AddLanguage(GetCultureCode(language)); }

// True only after the wizard was finished with OK. The targets stay in the wizard until
// TakeTargets is called.
bool TTargetWizardDialog::Execute() { return wizard_->ShowModal() == mrOk; }

// Passes ownership to the caller. A second call returns an empty list, since the document has no
// targets left.
std::vector<std::unique_ptr<TTarget>> TTargetWizardDialog::TakeTargets() { return wizard_->TakeTargets(); }

// Registers a factory rather than a dialog: each request gets a fresh wizard, and the active
// window is looked up at that moment to serve as its parent.
void RegisterProjectWizard() {
  Dialogs().Register<IProjectWizard>(
      []() -> std::unique_ptr<IProjectWizard> { return std::make_unique<TTargetWizardDialog>(QApplication::activeWindow()); });
}

}  // namespace gs
