/*
 * Runs the wizard that packs a project for exchange, as a package or a self-installing setup, and
 * saves it to a file or uploads it to a service. SetExchanger binds the exchanger and loads its
 * document into the pages; the wizard's callbacks then choose the next page, check the current
 * one, store its choices and prepare the page that follows. The last page calls CreatePackage,
 * which hands the collected choices to TExchanger::Exchange. The pages share two file lists:
 * extraFiles_, which comes from the document and goes back to it, and programFiles_, which is
 * rebuilt from the program folder.
 */
#include "editor/exchange/exchange_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "editor/dialogs/filter_frame.h"
#include "editor/exchange/exchange_strings.h"
#include "editor/exchange/service_frames.h"
#include "exchange/package/service_plugins.h"
#include "foundation/file_utils.h"
#include "foundation/locales.h"
#include "foundation/program_folders.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/targets/file_targets.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// Tree items carry a raw pointer to their node and an exclude mark of their own. The tree does not
// own the nodes, so the document has to stay alive while the wizard uses them.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kExcludedRole = Qt::UserRole + 1;

bool SameName(const std::string& a, const std::string& b) { return SameAsciiText(a, b); }

std::string BareName(const std::string& path) { return fs::path(path).filename().string(); }

// Where the manual and the memory manager are looked for: the program
// folder, the installation's docs folder, the installation root.
std::string FindDocFile(const std::string& name) {
  const fs::path program = ProgramDir();
  const fs::path root = program.parent_path();
  for (const fs::path& folder : {program, root / "docs", root}) {
    std::error_code ec;
    // With an error_code a folder that cannot be read counts as a miss and the next one is tried,
    // where the plain overload would throw.
    if (fs::is_regular_file(folder / name, ec)) return (folder / name).string();
  }
  return std::string();
}

// Whole names are tested before extensions, so that Glossant.exe gets the application's own text
// and another .exe the general one. For data/demo.gpr the extension .gpr loses its dot and the
// project text is returned. An unknown kind gives an empty text.
WideString FileDescription(const std::string& file) {
  const std::string name = BareName(file);
  std::string extension = fs::path(name).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  if (SameName(name, "Glossant.exe") || SameName(name, "glossant")) return LoadResString(SExchangeDescApplication);
  if (SameName(name, "Glossant.chm")) return LoadResString(SExchangeDescHelp);
  if (SameName(name, "Glossant.pdf")) return LoadResString(SExchangeDescManual);
  if (SameName(extension, "gsl")) return LoadResString(SExchangeDescLanguages);
  if (SameName(extension, "gpr")) return LoadResString(SExchangeDescProject);
  for (const char* e : {"exe", "dll", "ocx"})
    if (SameName(extension, e)) return LoadResString(SExchangeDescAppFile);
  for (const char* e : {"hlp", "cnt"})
    if (SameName(extension, e)) return LoadResString(SExchangeDescAppHelp);
  return WideString();
}

}  // namespace

TExchangeWizard::TExchangeWizard(QWidget* parent) : TGsWizardDialog(parent) {
  setObjectName(QStringLiteral("ExchangeWizard"));
  SetDesignSize(560, 440);
  BuildPages();
  TGsWizard* wizard = Wizard();
  wizard->OnNext = [this](TGsWizard&, int page, int& next) { WizardNext(page, next); };
  wizard->OnBeforeNext = [this](TGsWizard&, int page, bool& allow) { WizardBeforeNext(page, allow); };
  wizard->OnAfterNext = [this](TGsWizard&) { WizardAfterNext(); };
  wizard->OnValidatePage = [this](TGsWizard&, int page, bool& valid) { WizardValidatePage(page, valid); };
  wizard->OnPageChange = [this](TGsWizard&, int) {
    WizardPageChange();
    TGsWizardDialog::WizardPageChange();
  };
  const bool services = GlobalServices().Count() > 0;
  serviceButton_->setEnabled(services);
  serviceButtonLabel_->setEnabled(services);
  uploadFrame_->SetOptions(TSelectServiceFrame::soShowProject);
  uploadFrame_->OnChange = [this](TGsFrame&) { ValidateWizard(); };
  // setChecked does not emit clicked, so PackageTypeGroupClick does not run here; it runs when the
  // application page is shown.
  projectRadio_->setChecked(true);
  removeFileButton_->setEnabled(false);
  TExchangeWizard::Retranslate();
}

TExchangeWizard::~TExchangeWizard() = default;

// Pages are addressed by position through the xw constants, so the names below, the caption array
// in Retranslate and the constants have to keep the same order and count. The name and file edits
// are connected through textChanged, which also fires when the wizard fills them in, so a proposed
// text is validated like a typed one.
void TExchangeWizard::BuildPages() {
  for (const char* name : {"DeliverySheet", "LanguagesSheet", "RowsSheet", "InformationSheet", "ApplicationSheet",
                           "IncludeSheet", "FileSheet", "ServiceSheet", "PackageSheet"})
    AddPage(QString::fromUtf8(name));
  auto sheet = [this](int index) { return PageControl()->Page(index); };
  // Delivery method.
  {
    auto* grid = new QGridLayout(sheet(xwDelivery));
    deliveryLabel_ = WrappedLabel(sheet(xwDelivery), "DeliveryLabel");
    fileButton_ = new TGsButton(sheet(xwDelivery));
    fileButton_->setObjectName(QStringLiteral("FileButton"));
    fileButtonLabel_ = WrappedLabel(sheet(xwDelivery), "FileButtonLabel");
    serviceButton_ = new TGsButton(sheet(xwDelivery));
    serviceButton_->setObjectName(QStringLiteral("ServiceButton"));
    serviceButtonLabel_ = WrappedLabel(sheet(xwDelivery), "ServiceButtonLabel");
    grid->addWidget(deliveryLabel_, 0, 0, 1, 2);
    grid->addWidget(fileButton_, 1, 0);
    grid->addWidget(fileButtonLabel_, 1, 1);
    grid->addWidget(serviceButton_, 2, 0);
    grid->addWidget(serviceButtonLabel_, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    connect(fileButton_, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(serviceButton_, &QPushButton::clicked, this, [this] { ChooseService(); });
  }
  // Languages and items.
  {
    auto* grid = new QGridLayout(sheet(xwLanguages));
    languagesLabel_ = WrappedLabel(sheet(xwLanguages), "LanguagesLabel");
    languagesGroup_ = new QGroupBox(sheet(xwLanguages));
    languageList_ = new QListWidget(languagesGroup_);
    languageList_->setObjectName(QStringLiteral("LanguageList"));
    languageList_->setSelectionMode(QAbstractItemView::MultiSelection);
    languageList_->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(languagesGroup_))->addWidget(languageList_);
    itemsGroup_ = new QGroupBox(sheet(xwLanguages));
    itemsTree_ = new QTreeWidget(itemsGroup_);
    itemsTree_->setObjectName(QStringLiteral("ItemsTree"));
    itemsTree_->setHeaderHidden(true);
    (new QVBoxLayout(itemsGroup_))->addWidget(itemsTree_);
    grid->addWidget(languagesLabel_, 0, 0, 1, 2);
    grid->addWidget(languagesGroup_, 1, 0);
    grid->addWidget(itemsGroup_, 1, 1);
    grid->setColumnStretch(1, 1);
    connect(languageList_, &QListWidget::itemSelectionChanged, this, [this] { LanguageListClick(); });
    // An entry is offered when it would change something: with 3 of 5 languages selected both
    // appear, with 5 of 5 just the one that clears. exec blocks until the menu closes, so the menu
    // can live on the stack. The position arrives in viewport coordinates, hence the mapping.
    connect(languageList_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      QMenu menu(this);
      const int selected = SelectedLanguageCount();
      if (selected < languageList_->count())
        connect(menu.addAction(ToQString(SExchangeSelectAll)), &QAction::triggered, this, [this] { languageList_->selectAll(); });
      if (selected > 0)
        connect(menu.addAction(ToQString(SExchangeUnselectAll)), &QAction::triggered, this,
                [this] { languageList_->clearSelection(); });
      menu.exec(languageList_->viewport()->mapToGlobal(at));
    });
    connect(itemsTree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ToggleExclude(item); });
  }
  // Translations and rows.
  {
    auto* layout = new QVBoxLayout(sheet(xwRows));
    rowsLabel_ = WrappedLabel(sheet(xwRows), "RowsLabel");
    filterFrame_ = new TFilterFrame(sheet(xwRows));
    filterFrame_->setObjectName(QStringLiteral("FilterFrame"));
    layout->addWidget(rowsLabel_);
    layout->addWidget(filterFrame_, 1);
  }
  // Information.
  {
    auto* grid = new QGridLayout(sheet(xwInformation));
    informationLabel_ = WrappedLabel(sheet(xwInformation), "InformationLabel");
    packageNameLabel_ = new QLabel(sheet(xwInformation));
    packageNameEdit_ = new QLineEdit(sheet(xwInformation));
    packageNameEdit_->setObjectName(QStringLiteral("PackageNameEdit"));
    descriptionTitle_ = new QLabel(sheet(xwInformation));
    descriptionMemo_ = new QPlainTextEdit(sheet(xwInformation));
    descriptionMemo_->setObjectName(QStringLiteral("DescriptionMemo"));
    authorLabel_ = new QLabel(sheet(xwInformation));
    authorEdit_ = new QLineEdit(sheet(xwInformation));
    authorEdit_->setObjectName(QStringLiteral("AuthorEdit"));
    protectLabel_ = WrappedLabel(sheet(xwInformation), "ProtectLabel");
    passwordLabel_ = new QLabel(sheet(xwInformation));
    passwordEdit_ = new QLineEdit(sheet(xwInformation));
    passwordEdit_->setObjectName(QStringLiteral("PasswordEdit"));
    retypeLabel_ = new QLabel(sheet(xwInformation));
    retypeEdit_ = new QLineEdit(sheet(xwInformation));
    retypeEdit_->setObjectName(QStringLiteral("RetypePasswordEdit"));
    for (QLineEdit* e : {passwordEdit_, retypeEdit_}) {
      e->setEchoMode(QLineEdit::Password);
      e->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    }
    packageNameLabel_->setBuddy(packageNameEdit_);
    descriptionTitle_->setBuddy(descriptionMemo_);
    authorLabel_->setBuddy(authorEdit_);
    passwordLabel_->setBuddy(passwordEdit_);
    retypeLabel_->setBuddy(retypeEdit_);
    grid->addWidget(informationLabel_, 0, 0, 1, 2);
    grid->addWidget(packageNameLabel_, 1, 0);
    grid->addWidget(packageNameEdit_, 1, 1);
    grid->addWidget(descriptionTitle_, 2, 0, Qt::AlignTop);
    grid->addWidget(descriptionMemo_, 2, 1);
    grid->addWidget(authorLabel_, 3, 0);
    grid->addWidget(authorEdit_, 3, 1);
    grid->addWidget(protectLabel_, 4, 0, 1, 2);
    grid->addWidget(passwordLabel_, 5, 0);
    grid->addWidget(passwordEdit_, 5, 1);
    grid->addWidget(retypeLabel_, 6, 0);
    grid->addWidget(retypeEdit_, 6, 1);
    connect(packageNameEdit_, &QLineEdit::textChanged, this, [this] { ValidateWizard(); });
  }
  // Application.
  {
    auto* layout = new QVBoxLayout(sheet(xwApplication));
    typeGroup_ = new QGroupBox(sheet(xwApplication));
    projectRadio_ = new QRadioButton(typeGroup_);
    projectRadio_->setObjectName(QStringLiteral("ProjectFileRadio"));
    setupRadio_ = new QRadioButton(typeGroup_);
    setupRadio_->setObjectName(QStringLiteral("SelfInstallingRadio"));
    auto* type = new QVBoxLayout(typeGroup_);
    type->addWidget(projectRadio_);
    type->addWidget(setupRadio_);
    itemsToAddGroup_ = new QGroupBox(sheet(xwApplication));
    targetFilesCheck_ = new QCheckBox(itemsToAddGroup_);
    targetFilesCheck_->setObjectName(QStringLiteral("TargetFilesCheck"));
    manualCheck_ = new QCheckBox(itemsToAddGroup_);
    manualCheck_->setObjectName(QStringLiteral("ManualCheck"));
    memvaultCheck_ = new QCheckBox(itemsToAddGroup_);
    memvaultCheck_->setObjectName(QStringLiteral("MemvaultCheck"));
    auto* items = new QVBoxLayout(itemsToAddGroup_);
    for (QCheckBox* c : {targetFilesCheck_, manualCheck_, memvaultCheck_}) items->addWidget(c);
    layout->addWidget(typeGroup_);
    layout->addWidget(itemsToAddGroup_);
    layout->addStretch(1);
    for (QRadioButton* r : {projectRadio_, setupRadio_})
      connect(r, &QRadioButton::clicked, this, [this] { PackageTypeGroupClick(); });
  }
  // Include files.
  {
    auto* grid = new QGridLayout(sheet(xwIncludeFiles));
    includeLabel_ = WrappedLabel(sheet(xwIncludeFiles), "IncludeLabel");
    includedList_ = new QListWidget(sheet(xwIncludeFiles));
    includedList_->setObjectName(QStringLiteral("IncludedFileList"));
    includedList_->installEventFilter(this);
    addFileButton_ = new TGsButton(sheet(xwIncludeFiles));
    addFileButton_->setObjectName(QStringLiteral("AddFileButton"));
    removeFileButton_ = new TGsButton(sheet(xwIncludeFiles));
    removeFileButton_->setObjectName(QStringLiteral("RemoveFileButton"));
    descriptionLabel_ = new QLabel(sheet(xwIncludeFiles));
    descriptionLabel_->setObjectName(QStringLiteral("DescriptionLabel"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addFileButton_);
    buttons->addWidget(removeFileButton_);
    buttons->addStretch(1);
    grid->addWidget(includeLabel_, 0, 0, 1, 2);
    grid->addWidget(includedList_, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(descriptionLabel_, 2, 0, 1, 2);
    connect(includedList_, &QListWidget::currentRowChanged, this, [this] { IncludedFileListClick(); });
    connect(addFileButton_, &QPushButton::clicked, this, [this] {
      std::string chosen;
      if (BrowseOpenFile(LoadResString(SExchangeIncludeFileTitle), LoadResString(SExchangeAllFilesFilter), chosen, this))
        AddIncludedFile(chosen);
    });
    connect(removeFileButton_, &QPushButton::clicked, this, [this] { RemoveIncludedFile(); });
  }
  // File.
  {
    auto* grid = new QGridLayout(sheet(xwFile));
    packageFileLabel_ = new QLabel(sheet(xwFile));
    packageFileEdit_ = new QLineEdit(sheet(xwFile));
    packageFileEdit_->setObjectName(QStringLiteral("PackageFileEdit"));
    packageFileLabel_->setBuddy(packageFileEdit_);
    packageFileButton_ = new QPushButton(QStringLiteral("..."), sheet(xwFile));
    packageFileButton_->setObjectName(QStringLiteral("PackageFileButton"));
    packageFileButton_->setFixedWidth(28);
    grid->addWidget(packageFileLabel_, 0, 0, 1, 2);
    grid->addWidget(packageFileEdit_, 1, 0);
    grid->addWidget(packageFileButton_, 1, 1);
    grid->setRowStretch(2, 1);
    connect(packageFileEdit_, &QLineEdit::textChanged, this, [this] { ValidateWizard(); });
    connect(packageFileButton_, &QPushButton::clicked, this, [this] {
      const bool setup = PackageType() == 1;
      const char* extension = setup ? "exe" : "gpk";
      const WideString filter = gs::Format(setup ? SExchangeSetupFilter : SExchangePackageFilter,
                                           {Utf8ToWide(extension), Utf8ToWide(extension)});
      std::string chosen;
      if (BrowseSaveFile(LoadResString(SExchangePackageTitle), filter, extension, chosen, this, 1, ProgramDir(),
                         QStringToUtf8(packageFileEdit_->text()))
              .empty())
        return;
      // Adds the extension when the name has none: demo becomes demo.gpk, while demo.v2 already
      // counts as having one and stays as it is.
      if (fs::path(chosen).extension().empty()) chosen += std::string(".") + extension;
      packageFileEdit_->setText(Utf8ToQString(chosen));
    });
  }
  // Service.
  {
    auto* layout = new QVBoxLayout(sheet(xwService));
    serviceLabel_ = WrappedLabel(sheet(xwService), "ServiceLabel");
    uploadFrame_ = new TSelectUploadPackageFrame(sheet(xwService));
    layout->addWidget(serviceLabel_);
    layout->addWidget(uploadFrame_, 1);
  }
  // Package file.
  {
    auto* layout = new QVBoxLayout(sheet(xwPackageFile));
    progressLabel_ = WrappedLabel(sheet(xwPackageFile), "ProgressLabel");
    progressBar_ = new QProgressBar(sheet(xwPackageFile));
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setRange(0, 100);
    resultLabel_ = WrappedLabel(sheet(xwPackageFile), "ResultLabel");
    resultLabel_->setVisible(false);
    layout->addWidget(progressLabel_);
    layout->addWidget(progressBar_);
    layout->addWidget(resultLabel_);
    layout->addStretch(1);
  }
}

void TExchangeWizard::Retranslate() {
  TGsWizardDialog::Retranslate();
  Wizard()->SetCaption(LoadResString(SExchangeWizardCaption));
  // Indexed by page number, in the order in which BuildPages adds the pages; the loop below needs
  // xwPageCount entries.
  const ResourceString* pages[] = {&SExchangePageDelivery, &SExchangePageLanguages, &SExchangePageRows,
                                   &SExchangePageInformation, &SExchangePageApplication, &SExchangePageInclude,
                                   &SExchangePageFile, &SExchangePageService, &SExchangePagePackage};
  for (int i = 0; i < xwPageCount; ++i) PageControl()->Page(i)->SetCaption(ToQString(*pages[i]));
  deliveryLabel_->setText(ToQString(SExchangeDeliveryText));
  SetCaption(fileButton_, ToQString(SExportFileButton));
  fileButtonLabel_->setText(ToQString(SExchangeFileButtonText));
  SetCaption(serviceButton_, ToQString(SExportServiceButton));
  serviceButtonLabel_->setText(ToQString(SExchangeServiceButtonText));
  languagesLabel_->setText(ToQString(SExchangeLanguagesText));
  SetCaption(languagesGroup_, ToQString(SExportLanguagesGroup));
  SetCaption(itemsGroup_, ToQString(SExchangeItemsGroup));
  rowsLabel_->setText(ToQString(SExchangeRowsText));
  informationLabel_->setText(ToQString(SExchangeInformationText));
  SetCaption(packageNameLabel_, ToQString(SExchangePackageName));
  SetCaption(descriptionTitle_, ToQString(SExchangeDescription));
  SetCaption(authorLabel_, ToQString(SExchangeAuthor));
  protectLabel_->setText(ToQString(SExchangeProtectText));
  SetCaption(passwordLabel_, ToQString(SExchangePassword));
  SetCaption(retypeLabel_, ToQString(SExchangeRetypePassword));
  SetCaption(typeGroup_, ToQString(SExchangeTypeGroup));
  SetCaption(projectRadio_, ToQString(SExchangeProjectFile));
  SetCaption(setupRadio_, ToQString(SExchangeSelfInstalling));
  SetCaption(itemsToAddGroup_, ToQString(SExchangeItemsToAdd));
  SetCaption(targetFilesCheck_, ToQString(SExchangeTargetFiles));
  SetCaption(manualCheck_, ToQString(SExchangeManual));
  SetCaption(memvaultCheck_, ToQString(SExchangeMemvault));
  includeLabel_->setText(ToQString(SExchangeIncludeText));
  SetCaption(addFileButton_, ToQString(SExchangeAdd));
  SetCaption(removeFileButton_, ToQString(SExchangeRemove));
  SetCaption(packageFileLabel_, ToQString(PackageType() == 1 ? SExchangeSetupFileLabel : SExchangePackageFileLabel));
  serviceLabel_->setText(ToQString(SExportServiceText));
}

// ---- binding -----------------------------------------------------------------------

void TExchangeWizard::Execute(TExchanger& exchanger) {
  SetExchanger(exchanger);
  ShowModal();
}

// Keeps a pointer, so the exchanger must stay alive while the dialog runs. It may come without a
// document: in a fresh wizard the lists then stay empty, no language is selected and the route
// leads to a setup of the program alone.
void TExchangeWizard::SetExchanger(TExchanger& exchanger) {
  exchanger_ = &exchanger;
  if (exchanger.Document) SetDocument(*exchanger.Document);
}

// Adds the children of a node depth first, each under the item of its parent, and skips a null
// child. New items start without an exclude mark.
void TExchangeWizard::AddNodes(QTreeWidgetItem* parent, TNode& node) {
  for (int i = 0; i < node.GetNodeCount(); ++i) {
    TNode* child = node.GetChild(i);
    if (!child) continue;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(itemsTree_);
    item->setText(0, ToQString(child->GetName()));
    item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(child)));
    item->setData(0, kExcludedRole, false);
    AddNodes(item, *child);
  }
}

// Fills the pages from a document. Binding the same document again returns at once, so exclusions,
// selected languages and typed texts survive. For another document the lists are rebuilt with all
// languages selected and nothing excluded.
void TExchangeWizard::SetDocument(TDocument& document) {
  if (document_ == &document) return;
  document_ = &document;
  descriptionMemo_->setPlainText(ToQString(document.Summary().Description));
  authorEdit_->setText(ToQString(document.Summary().Author));
  languageList_->clear();
  for (int i = 0; i < document.GetLanguageCount(); ++i) {
    auto* item = new QListWidgetItem(ToQString(document.GetLanguage(i)->GetDisplayName(false)), languageList_);
    // The document index identifies the language later, when the selected items are turned back
    // into TLanguage objects.
    item->setData(Qt::UserRole, i);
  }
  languageList_->selectAll();
  itemsTree_->clear();
  for (int t = 0; t < document.GetTargetCount(); ++t) {
    TTarget* target = document.GetTarget(t);
    auto* item = new QTreeWidgetItem(itemsTree_);
    item->setText(0, ToQString(target->GetName()));
    item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(target)));
    item->setData(0, kExcludedRole, false);
    AddNodes(item, *target);
  }
  itemsTree_->expandAll();
  // Starts from the files kept in the document; CreatePackage stores the list back after Exchange
  // has succeeded.
  extraFiles_ = document.GetExchangeFiles();
  includedList_->clear();
  for (const std::string& file : extraFiles_) AddListEntry(file);
  ValidateWizard();
}

int TExchangeWizard::SelectedLanguageCount() const { return static_cast<int>(languageList_->selectedItems().size()); }

int TExchangeWizard::PackageType() const { return setupRadio_->isChecked() ? 1 : 0; }

// setChecked on a radio button does not emit clicked, so the dependent controls are refreshed by
// an explicit call.
void TExchangeWizard::SetPackageType(int type) {
  (type == 1 ? setupRadio_ : projectRadio_)->setChecked(true);
  PackageTypeGroupClick();
}

std::string TExchangeWizard::ProjectFolder() const {
  return document_ ? fs::path(document_->GetFileNameValue()).parent_path().string() : std::string();
}

// ---- the items tree ----------------------------------------------------------------

bool TExchangeWizard::IsExcluded(QTreeWidgetItem* item) const {
  // An item counts as excluded when it or an ancestor carries the mark. Marks are not copied
  // downwards, so including a parent again brings its children back with the marks they had of
  // their own.
  for (; item; item = item->parent())
    if (item->data(0, kExcludedRole).toBool()) return true;
  return false;
}

void TExchangeWizard::RefreshItem(QTreeWidgetItem* item) {
  // An excluded item and everything below it look disabled.
  const bool excluded = IsExcluded(item);
  item->setForeground(0, excluded ? palette().brush(QPalette::Disabled, QPalette::Text) : palette().brush(QPalette::Text));
  for (int i = 0; i < item->childCount(); ++i) RefreshItem(item->child(i));
}

// Flips the item's own mark and nothing below it. An item under an excluded parent still counts as
// excluded after its own mark is cleared. The page is validated again because it may need an
// included target.
void TExchangeWizard::ToggleExclude(QTreeWidgetItem* item) {
  if (!item) return;
  item->setData(0, kExcludedRole, !item->data(0, kExcludedRole).toBool());
  RefreshItem(item);
  ValidateWizard();
}

QTreeWidgetItem* TExchangeWizard::ItemOf(const TNode* node) const {
  for (QTreeWidgetItemIterator it(itemsTree_); *it; ++it)
    if ((*it)->data(0, kNodeRole).value<void*>() == node) return *it;
  return nullptr;
}

void TExchangeWizard::LanguageListClick() {
  // With no language selected the wizard makes a setup of the program alone, in which the
  // project's items have no part.
  itemsGroup_->setVisible(SelectedLanguageCount() > 0);
  ValidateWizard();
}

// ---- files -------------------------------------------------------------------------

void TExchangeWizard::AddListEntry(const std::string& name) {
  // Compares the full names held as item data, not the bare names shown, so a/readme.txt and
  // b/readme.txt both get an entry while a repeated path does not. Callers can therefore pass
  // overlapping lists.
  for (int i = 0; i < includedList_->count(); ++i)
    if (SameName(QStringToUtf8(includedList_->item(i)->data(Qt::UserRole).toString()), name)) return;
  auto* item = new QListWidgetItem(Utf8ToQString(BareName(name)), includedList_);
  item->setData(Qt::UserRole, Utf8ToQString(name));
  item->setToolTip(Utf8ToQString(name));
}

// Adjusts what depends on the package type. The manual and the memory manager can be chosen for a
// setup, and then if their file is found. The manual's tick is set again on each run, including
// when the application page is shown. The memory manager's tick is left as it is; FillProgramFiles
// ignores both for a project package.
void TExchangeWizard::PackageTypeGroupClick() {
  const bool setup = PackageType() == 1;
  manualCheck_->setEnabled(setup && !FindDocFile("Glossant.pdf").empty());
  memvaultCheck_->setEnabled(setup && !FindDocFile("memvault").empty());
  manualCheck_->setChecked(manualCheck_->isEnabled() && setup);
  SetCaption(packageFileLabel_, ToQString(setup ? SExchangeSetupFileLabel : SExchangePackageFileLabel));
  ValidateWizard();
}

// Rebuilds the list of the program's own files for a setup; a project package gets none. The
// second value of a pair tells whether the user may take the file out: 0 for the executable and
// the files named after it, 1 for the chosen additions. For an executable Glossant.exe the first
// three names tried are Glossant.exe, Glossant.chm and Glossant.gsl. A name not found in the
// program folder is passed over.
void TExchangeWizard::FillProgramFiles() {
  programFiles_.clear();
  if (PackageType() != 1) return;
  const fs::path program = ProgramDir();
  auto add = [this, &program](const std::string& name, int flag) {
    std::error_code ec;
    if (fs::is_regular_file(program / name, ec)) programFiles_.emplace_back((program / name).string(), flag);
  };
  const std::string executable = fs::path(QApplication::applicationFilePath().toStdString()).filename().string();
  add(executable, 0);
  add(fs::path(executable).replace_extension(".chm").string(), 0);
  add(fs::path(executable).replace_extension(".gsl").string(), 0);
  if (manualCheck_->isChecked()) add("Glossant.pdf", 1);
  if (memvaultCheck_->isChecked()) {
    add("memvault", 1);
    add("memvault.chm", 1);
  }
}

// Lists the project file first, under the package name: DemoDe gives DemoDe.gpr. This method puts
// that entry in neither file list, and IncludedFileListClick allows removal based on those lists.
// The other entries come from extraFiles_ and programFiles_, so the latter has to be filled
// beforehand.
void TExchangeWizard::FillIncludedFiles() {
  AddListEntry(WideToUtf8(packageNameEdit_->text().toStdU16String()) + ".gpr");
  if (targetFilesCheck_->isChecked() && document_) {
    for (int i = 0; i < document_->GetTargetCount(); ++i) {
      auto* storage = dynamic_cast<TStorageTarget*>(document_->GetTarget(i));
      if (!storage) continue;
      const std::string file = storage->GetFileName();
      const bool listed = std::any_of(extraFiles_.begin(), extraFiles_.end(),
                                      [&](const std::string& f) { return SameName(f, file); });
      // The file joins the user's own list, so it can be removed like an added one and is stored
      // with the document. The check before keeps a second visit to the page from adding it twice.
      if (!listed) extraFiles_.push_back(file);
    }
  }
  for (const std::string& file : extraFiles_) AddListEntry(file);
  for (const auto& [file, flag] : programFiles_) AddListEntry(file);
}

// Decides whether the current entry may be removed: an extra file may, and a program file with the
// value 1. The executable and the files named after it have 0 and stay. RemoveIncludedFile relies
// on the button state set here.
void TExchangeWizard::IncludedFileListClick() {
  QListWidgetItem* item = includedList_->currentItem();
  if (!item) {
    descriptionLabel_->clear();
    removeFileButton_->setEnabled(false);
    return;
  }
  const std::string file = QStringToUtf8(item->data(Qt::UserRole).toString());
  descriptionLabel_->setText(ToQString(FileDescription(file)));
  bool removable = std::any_of(extraFiles_.begin(), extraFiles_.end(), [&](const std::string& f) { return SameName(f, file); });
  for (const auto& [f, flag] : programFiles_)
    if (flag == 1 && SameName(f, file)) removable = true;
  removeFileButton_->setEnabled(removable);
}

bool TExchangeWizard::AddIncludedFile(const std::string& file) {
  bool present = std::any_of(extraFiles_.begin(), extraFiles_.end(), [&](const std::string& f) { return SameName(f, file); });
  for (const auto& [f, flag] : programFiles_)
    if (SameName(f, file)) present = true;
  if (present) {
    UserInterface().ShowInformation(LoadResString(SExchangeAlreadyContains));
    return false;
  }
  extraFiles_.push_back(file);
  AddListEntry(file);
  return true;
}

void TExchangeWizard::RemoveIncludedFile() {
  const int row = includedList_->currentRow();
  // The button state is tested because the Delete key reaches this method too, without going
  // through the button.
  if (row < 0 || !removeFileButton_->isEnabled()) return;
  const std::string file = QStringToUtf8(includedList_->item(row)->data(Qt::UserRole).toString());
  // takeItem hands the item over to the caller, who has to delete it, so the name was read before.
  // The row above becomes current: after removing row 3 it is row 2, after row 0 it is the new row
  // 0.
  delete includedList_->takeItem(row);
  includedList_->setCurrentRow(row > 0 ? row - 1 : 0);
  auto extra = std::find_if(extraFiles_.begin(), extraFiles_.end(), [&](const std::string& f) { return SameName(f, file); });
  // The extra files are searched first and the program files after that; a program file with the
  // value 0 is not erased even if its name matches.
  if (extra != extraFiles_.end()) {
    extraFiles_.erase(extra);
  } else {
    programFiles_.erase(std::remove_if(programFiles_.begin(), programFiles_.end(),
                                       [&](const auto& p) { return p.second == 1 && SameName(p.first, file); }),
                        programFiles_.end());
  }
  IncludedFileListClick();
}

// ---- the pages ---------------------------------------------------------------------

void TExchangeWizard::ChooseFile() {
  // 0 stands for a file and 1 for a service; WizardNext and CreatePackage branch on it.
  // WizardValidatePage reports the delivery page as not valid, so the two choice buttons call Next
  // themselves.
  delivery_ = 0;
  Wizard()->Next();
}

void TExchangeWizard::ChooseService() {
  delivery_ = 1;
  Wizard()->Next();
}

// The value in next is changed where the route branches and otherwise left alone. Without a
// language the pages on rows, information, application and included files are passed over. The
// file and service pages are alternatives, so both lead to the package page; by position the
// service page would follow the file page.
void TExchangeWizard::WizardNext(int page, int& next) {
  switch (page) {
    case xwLanguages: next = SelectedLanguageCount() > 0 ? xwRows : xwFile; break;
    case xwIncludeFiles: next = delivery_ == 1 ? xwService : xwFile; break;
    case xwFile:
    case xwService: next = xwPackageFile; break;
    default: break;
  }
}

void TExchangeWizard::WizardValidatePage(int page, bool& valid) {
  switch (page) {
    case xwDelivery: valid = false; break;
    case xwLanguages: {
      // No selected language is allowed, as it means a setup of the program alone. Otherwise at
      // least one target must be included; looking at the top level is enough, because an excluded
      // target excludes all below it. One language with both of two targets excluded gives false.
      valid = SelectedLanguageCount() == 0;
      for (int i = 0; i < itemsTree_->topLevelItemCount() && !valid; ++i)
        if (!IsExcluded(itemsTree_->topLevelItem(i))) valid = true;
      break;
    }
    case xwInformation: valid = !packageNameEdit_->text().isEmpty(); break;
    case xwFile: valid = !packageFileEdit_->text().trimmed().isEmpty(); break;
    case xwService: valid = uploadFrame_->IsValidUpload(); break;
    case xwPackageFile: valid = packageCreated_; break;
    default: valid = true; break;
  }
}

void TExchangeWizard::WizardBeforeNext(int page, bool& allow) {
  switch (page) {
    case xwLanguages:
      // Writes the choices into the document's nodes. IsExcluded supplies the effective state, so
      // a child of an excluded item is written as not included even without a mark of its own.
      for (QTreeWidgetItemIterator it(itemsTree_); *it; ++it)
        if (auto* node = static_cast<TNode*>((*it)->data(0, kNodeRole).value<void*>())) node->SetIncluded(!IsExcluded(*it));
      if (SelectedLanguageCount() == 0) {
        // A setup of the program without a project.
        SetPackageType(1);
        // The application and include pages are skipped on this route, so their work is done here.
        // The type has to be set first, because FillProgramFiles leaves the list empty for a
        // project package and because setting it ticks the manual when one is found.
        FillProgramFiles();
        includedList_->clear();
        for (const auto& [file, flag] : programFiles_) AddListEntry(file);
      }
      break;
    case xwInformation:
      // Two empty fields are equal and pass, so a password is optional.
      if (passwordEdit_->text() != retypeEdit_->text()) {
        UserInterface().ShowInformation(LoadResString(SExchangePasswordsDiffer));
        passwordEdit_->setFocus();
        allow = false;
      }
      break;
    case xwFile: {
      const std::string file = QStringToUtf8(packageFileEdit_->text().trimmed());
      std::error_code ec;
      if (fs::exists(file, ec) &&
          !UserInterface().AskYesNo(gs::Format(SExchangeFileExists, {Utf8ToWide(file)}), std::string())) {
        packageFileEdit_->setFocus();
        allow = false;
      }
      break;
    }
    default: break;
  }
}

// Prepares the page that has just been reached; PageIndex already names the new one. The proposals
// are computed anew each time, so a text typed earlier into the name or file edit is replaced.
void TExchangeWizard::WizardAfterNext() {
  switch (Wizard()->PageIndex()) {
    case xwInformation: {
      // Joins the stem of the project file and the base codes of the selected languages: demo.gpr
      // with de and fr gives DemoDeFr when each part gets a capital. Without a document the list
      // has no items, so the loop does not touch document_.
      std::string name = CapitalizeWord(fs::path(document_ ? document_->GetFileNameValue() : std::string()).stem().string());
      for (int i = 0; i < languageList_->count(); ++i)
        if (languageList_->item(i)->isSelected())
          if (TLanguage* language = document_->GetLanguage(languageList_->item(i)->data(Qt::UserRole).toInt()))
            name += CapitalizeWord(GetCultureBaseCode(*language));
      packageNameEdit_->setText(Utf8ToQString(name));
      uploadFrame_->SetPackageName(Utf8ToWide(name));
      break;
    }
    case xwIncludeFiles:
      includedList_->clear();
      // The program files are collected before the entries are made, since FillIncludedFiles reads
      // both file lists.
      FillProgramFiles();
      FillIncludedFiles();
      break;
    case xwFile: {
      const bool setup = PackageType() == 1;
      SetCaption(packageFileLabel_, ToQString(setup ? SExchangeSetupFileLabel : SExchangePackageFileLabel));
      std::string name = QStringToUtf8(packageNameEdit_->text());
      // The route without a language skips the information page, so the name may still be empty
      // and a fixed one is used for the setup.
      if (setup && name.empty()) name = "GS60PK";
      // For a project in /work and the name DemoDe this gives /work/DemoDe.gpk, or
      // /work/DemoDe.exe for a setup. Without a document the folder is empty and the bare file
      // name remains.
      packageFileEdit_->setText(Utf8ToQString((fs::path(ProjectFolder()) / (name + (setup ? ".exe" : ".gpk"))).string()));
      break;
    }
    case xwPackageFile:
      // Creation runs within this call with both buttons off. CreatePackage turns Next on again
      // when it succeeds, while Back stays off.
      BackButton()->setEnabled(false);
      NextButton()->setEnabled(false);
      CreatePackage();
      break;
    default: break;
  }
}

// Refreshes the dependent controls of the page now shown. The application page has no case in
// WizardAfterNext, so its check boxes get their state from here.
void TExchangeWizard::WizardPageChange() {
  switch (Wizard()->PageIndex()) {
    case xwApplication: PackageTypeGroupClick(); break;
    case xwIncludeFiles: IncludedFileListClick(); break;
    case xwFile: ValidateWizard(); break;
    default: break;
  }
}

// Collects the choices of the pages into one call of Exchange and, for a service, uploads the
// result. Without an exchanger it does nothing, and packageCreated_ is not set, so the last page
// does not become valid.
void TExchangeWizard::CreatePackage() {
  if (!exchanger_) return;
  progressLabel_->setText(ToQString(SExchangeCreating));
  UserInterface().SetBusyCursor(true);
  exchanger_->Stepper.OnProgress = [this](void*, int percent, bool&) {
    progressBar_->setValue(percent);
    // Lets the bar repaint during the work. User input is held back, so a click or key cannot
    // start something in the middle of it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  TGsProjectLanguages languages;
  // Items exist in this list once a document has been set, so document_ needs no test in the loop.
  for (int i = 0; i < languageList_->count(); ++i)
    if (languageList_->item(i)->isSelected())
      if (TLanguage* language = document_->GetLanguage(languageList_->item(i)->data(Qt::UserRole).toInt()))
        languages.AddCopy(*language, true);
  const bool service = delivery_ == 1;
  // For a service the package goes to a temporary file that is deleted below, otherwise to the
  // path from the file page, trimmed as in that page's checks.
  const std::string file = service ? CreateTempFileName("GS") : QStringToUtf8(packageFileEdit_->text().trimmed());
  // Runs after success, cancel or error, and after the upload has had the temporary file. The
  // progress callback captures this wizard, so it must not stay in an exchanger that lives longer.
  // Declared after file and service, the guard is executed while both still exist.
  TGsScopeExit always([&] {
    if (service) {
      std::error_code ec;
      fs::remove(file, ec);
    }
    exchanger_->Stepper.OnProgress = nullptr;
    UserInterface().SetBusyCursor(false);
  });
  try {
    // The password protects only when it was typed the same twice.
    const std::string password =
        passwordEdit_->text() == retypeEdit_->text() ? QStringToUtf8(passwordEdit_->text()) : std::string();
    std::vector<std::string> programs;
    for (const auto& [name, flag] : programFiles_) programs.push_back(name);
    exchanger_->Exchange(file, PackageType() == 1, languages, filterFrame_->GetFilter(),
                         FromQString(packageNameEdit_->text()), FromQString(descriptionMemo_->toPlainText()),
                         FromQString(authorEdit_->text()), password, extraFiles_, programs);
    // Reached after Exchange has returned, so a package that failed or was cancelled there leaves
    // the document's stored list as it was.
    if (document_) document_->SetExchangeFiles(extraFiles_);
    packageCreated_ = true;
    if (service) {
      progressLabel_->setText(ToQString(SExchangeUploading));
      TGsService* target = uploadFrame_->GetSelectedService();
      const WideString package = uploadFrame_->GetPackageName();
      const bool setup = PackageType() == 1;
      if (target && target->Upload(uploadFrame_->GetProject(), package, file, setup ? sfkSetupPackage : sfkPackage))
        progressLabel_->setText(ToQString(gs::Format(SExchangeUploaded, {package})));
    } else {
      progressLabel_->setText(ToQString(PackageType() == 1 ? SExchangeSetupCreated : SExchangePackageCreated));
      resultLabel_->setText(ToQString(gs::Format(SExchangeSendTo, {Utf8ToWide(file)})));
      resultLabel_->setVisible(true);
    }
    // With the package made there is nothing left to cancel, so the way on is opened and the
    // cancel button switched off.
    NextButton()->setEnabled(true);
    CancelButton()->setEnabled(false);
  } catch (const ECancelException&) {
    // A cancelled run ends without a message and, like an error, leaves Back and Next off; the
    // cancel button is not switched off in either case.
    BackButton()->setEnabled(false);
    NextButton()->setEnabled(false);
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
    BackButton()->setEnabled(false);
    NextButton()->setEnabled(false);
  }
}

// Delete in the file list acts as the remove button. Returning true ends the key press here, so
// the list does not see it; other events go on to the base class.
bool TExchangeWizard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == includedList_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    RemoveIncludedFile();
    return true;
  }
  return TGsWizardDialog::eventFilter(watched, event);
}

}  // namespace gs
