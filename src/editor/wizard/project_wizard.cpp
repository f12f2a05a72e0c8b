#include "editor/wizard/project_wizard.h"

#include <QCheckBox>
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

#include "editor/wizard/ini_frame.h"
#include "editor/wizard/wizard_strings.h"
#include "editor/wizard/xml_frame.h"
#include "foundation/language_tables.h"
#include "foundation/project_languages.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/options.h"
#include "project/targets/file_targets.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"
#include "targets/other/xml/xml_target.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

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

constexpr int kClassRole = Qt::UserRole + 1;

QLabel* WrappedLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

std::unique_ptr<TTarget> MakeSample(TTargetClass targetClass) {
  return targetClass ? targetClass->Create() : nullptr;
}

// Whether the kind lists the file's extension among its file types.
bool KindListsExtension(const TTarget& sample, const std::string& extension) {
  if (extension.empty()) return false;
  for (int i = 0; i < sample.GetFileTypeCount(); ++i) {
    std::string_view list = sample.GetFileType(i).Extensions ? sample.GetFileType(i).Extensions : "";
    while (!list.empty()) {
      const std::size_t end = std::min(list.find(';'), list.size());
      if (SameAsciiText(list.substr(0, end), extension)) return true;
      list.remove_prefix(std::min(end + 1, list.size()));
    }
  }
  return false;
}

}  // namespace

TProjectWizard::TProjectWizard(QWidget* parent) : TGsWizardDialog(parent), document_(std::make_unique<TDocument>()) {
  setObjectName("ProjectWizard");
  SetDesignSize(560, 420);
  BuildPages();
  TGsWizard* wizard = Wizard();
  wizard->OnNext = [this](TGsWizard&, int page, int& next) { WizardNext(page, next); };
  wizard->OnBeforeNext = [this](TGsWizard&, int page, bool& allow) { WizardBeforeNext(page, allow); };
  wizard->OnAfterNext = [this](TGsWizard&) { WizardAfterNext(); };
  wizard->OnValidatePage = [this](TGsWizard&, int page, bool& valid) { WizardValidatePage(page, valid); };
  wizard->OnPageChange = [this](TGsWizard&, int oldPage) { WizardPageChange(oldPage); };
  wizard->OnFinish = [this](TGsWizard&) { WizardFinish(); };
  if (const TOptions* options = GlobalOptions()) lastFolder_ = options->Settings.GetLastDirectory();
  FillNativeLanguages();
  TProjectWizard::Retranslate();
}

TProjectWizard::~TProjectWizard() {
  if (document_) TDocument::Release(std::move(document_));
}

void TProjectWizard::BuildPages() {
  for (const TPageInfo& info : kPages) AddPage(info.Name);
  auto sheet = [this](int index) { return PageControl()->Page(index); };

  // Target type.
  {
    auto* layout = new QVBoxLayout(sheet(pwTargetType));
    welcomeLabel1_ = WrappedLabel(sheet(pwTargetType), "WelcomeLabel1");
    welcomeLabel2_ = WrappedLabel(sheet(pwTargetType), "WelcomeLabel2");
    fileButton_ = new TGsButton(sheet(pwTargetType));
    fileButton_->setObjectName("FileButton");
    databaseButton_ = new TGsButton(sheet(pwTargetType));
    databaseButton_->setObjectName("DatabaseButton");
    // The database pages need the connection frame, which this program does
    // not offer yet.
    databaseButton_->setEnabled(false);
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
    fileList_ = new QListWidget(sheet(pwFileTarget));
    fileList_->setObjectName("FileList");
    fileBrowseButton_ = new TGsButton(sheet(pwFileTarget));
    fileBrowseButton_->setObjectName("FileBrowseButton");
    layout->addWidget(fileTargetLabel_);
    layout->addWidget(fileList_, 1);
    layout->addWidget(fileBrowseButton_, 0, Qt::AlignLeft);
    connect(fileBrowseButton_, &QPushButton::clicked, this, [this] {
      std::vector<std::string> files;
      if (BrowseFiles(files, LoadResString(SWizardFileTargetText), u"*.*", this, 1, lastFolder_))
        SetSelectedFiles(files);
    });
  }
  // File type.
  {
    auto* layout = new QVBoxLayout(sheet(pwFileType));
    fileTypeLabel_ = WrappedLabel(sheet(pwFileType), "FileLabel");
    fileTypeList_ = new QListWidget(sheet(pwFileType));
    fileTypeList_->setObjectName("FileTypeList");
    fileTypeLabel_->setBuddy(fileTypeList_);
    allFilesCheck_ = new QCheckBox(sheet(pwFileType));
    allFilesCheck_->setObjectName("AllFilesCheck");
    subDirsCheck_ = new QCheckBox(sheet(pwFileType));
    subDirsCheck_->setObjectName("SubDirsCheck");
    layout->addWidget(fileTypeLabel_);
    layout->addWidget(fileTypeList_, 1);
    layout->addWidget(allFilesCheck_);
    layout->addWidget(subDirsCheck_);
    auto update = [this] {
      const bool multi = IsMultiFileKind() && SelectedFiles().size() == 1;
      allFilesCheck_->setVisible(multi);
      subDirsCheck_->setVisible(multi);
      subDirsCheck_->setEnabled(allFilesCheck_->isChecked());
      const std::string extension = std::filesystem::path(GetFileName()).extension().string();
      SetCaption(allFilesCheck_, QStringLiteral("Localize also &all other %1 files in the directory")
                                     .arg(QString::fromStdString(extension)));
      ValidateWizard();
    };
    connect(fileTypeList_, &QListWidget::currentRowChanged, this, update);
    connect(allFilesCheck_, &QCheckBox::toggled, this, update);
  }
  // Database: the connection frame is not part of this program yet.
  {
    auto* layout = new QVBoxLayout(sheet(pwDatabase));
    databaseLabel_ = WrappedLabel(sheet(pwDatabase), "DatabaseLabel");
    layout->addWidget(databaseLabel_);
    layout->addStretch(1);
  }
  // XML tags.
  {
    auto* layout = new QVBoxLayout(sheet(pwXml));
    xmlLabel_ = WrappedLabel(sheet(pwXml), "XmlLabel");
    xmlFrame_ = new TXmlFrame(sheet(pwXml));
    layout->addWidget(xmlLabel_);
    layout->addWidget(xmlFrame_, 1);
  }
  // INI keys.
  {
    auto* layout = new QVBoxLayout(sheet(pwIni));
    iniLabel_ = WrappedLabel(sheet(pwIni), "IniLabel");
    iniFrame_ = new TIniFrame(sheet(pwIni));
    layout->addWidget(iniLabel_);
    layout->addWidget(iniFrame_, 1);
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
    auto* layout = new QVBoxLayout(sheet(pwImport));
    importLabel_ = WrappedLabel(sheet(pwImport), "ImportLabel");
    importTree_ = new QTreeWidget(sheet(pwImport));
    importTree_->setObjectName("ImportTree");
    importTree_->setHeaderHidden(true);
    layout->addWidget(importLabel_);
    layout->addWidget(importTree_, 1);
  }
  // Finish.
  {
    auto* layout = new QVBoxLayout(sheet(pwFinish));
    finishLabel_ = WrappedLabel(sheet(pwFinish), "FinishLabel");
    layout->addWidget(finishLabel_);
    layout->addStretch(1);
  }
}

void TProjectWizard::Retranslate() {
  TGsWizardDialog::Retranslate();
  for (int i = 0; i < pwPageCount; ++i) PageControl()->Page(i)->SetCaption(QString::fromStdU16String(kPages[i].Caption));
  const bool target = TargetMode();
  Wizard()->SetCaption(LoadResString(target ? SWizardTargetCaption : SWizardProjectCaption));
  welcomeLabel1_->setText(ToQString(target ? SWizardWelcomeTarget1 : SWizardWelcomeProject1));
  welcomeLabel2_->setText(ToQString(target ? SWizardWelcomeTarget2 : SWizardWelcomeProject2));
  finishLabel_->setText(ToQString(target ? SWizardFinishTarget : SWizardFinishProject));
  SetCaption(fileButton_, ToQString(SWizardFileButton));
  SetCaption(databaseButton_, ToQString(SWizardDatabaseButton));
  fileTargetLabel_->setText(ToQString(SWizardFileTargetText));
  fileBrowseButton_->setText(QStringLiteral("&Browse..."));
  databaseLabel_->setText(ToQString(SWizardDatabaseText));
  xmlLabel_->setText(ToQString(SWizardXmlText));
  iniLabel_->setText(ToQString(SWizardIniText));
  iniFrame_->Retranslate();
  informationLabel_->setText(ToQString(SWizardInformationText));
  SetCaption(authorLabel_, ToQString(SWizardAuthorLabel));
  SetCaption(organizationLabel_, ToQString(SWizardOrganizationLabel));
  SetCaption(descriptionLabel_, ToQString(SWizardDescriptionLabel));
  languagesLabel_->setText(ToQString(SWizardLanguagesText));
  SetCaption(nativeLanguageLabel_, ToQString(SWizardNativeLanguageLabel));
  importLabel_->setText(ToQString(importTree_->topLevelItemCount() > 0 ? SWizardImportFilled : SWizardImportEmpty));
}

void TProjectWizard::FormShow() {
  Retranslate();
  TGsWizardDialog::FormShow();
}

void TProjectWizard::SetExistingProject(TDocument* project) {
  existingProject_ = project;
  if (project) {
    document_->SetFileName(project->GetFileNameValue());
    for (int i = 0; i < project->GetLanguageCount(); ++i)
      AddLanguage(GetCultureCode(*project->GetLanguage(i)));
  }
  Retranslate();
}

void TProjectWizard::FillNativeLanguages() {
  std::vector<std::pair<QString, QString>> entries;
  std::vector<AnsiString> codes;
  // Every language alone, then every language of a country.
  for (const TGsLocaleData& row : LocaleTable()) codes.push_back(row.Language);
  for (const TGsLocaleData& row : LocaleTable())
    codes.push_back(MakeLocaleCode(row.Language, row.Country, row.Variant, row.Script));
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  for (const AnsiString& code : codes)
    if (!code.empty()) entries.emplace_back(QString::fromStdString(GetLocaleDisplayName(code)), QString::fromStdString(code));
  std::sort(entries.begin(), entries.end());
  for (const auto& [name, code] : entries) nativeLanguageCombo_->addItem(name, code);
  nativeLanguageCombo_->setCurrentIndex(-1);
  if (const TOptions* options = GlobalOptions()) {
    for (const WideString& code : options->Languages.Languages) AddLanguage(WideToUtf8(code));
  }
}

// ---- Targets ----------------------------------------------------------------------

TTarget* TProjectWizard::FirstTarget() const {
  TTarget* first = nullptr;
  for (int i = 0; i < document_->GetTargetCount(); ++i) {
    TTarget* target = document_->GetTarget(i);
    if (!first || target->GetName() < first->GetName()) first = target;
  }
  return first;
}

void TProjectWizard::RemoveTargets() {
  while (document_->GetTargetCount() > 0) document_->GetTarget(document_->GetTargetCount() - 1)->SetParent(nullptr);
}

void TProjectWizard::CreateFileTargets() {
  RemoveTargets();
  const TTargetClass targetClass = GetFileType();
  if (!targetClass) return;
  const std::vector<std::string> files = SelectedFiles();
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    std::unique_ptr<TTarget> made = targetClass->Create();
    TTarget* target = made.get();
    target->SetParent(document_.get(), std::move(made));
    auto* storage = dynamic_cast<TStorageTarget*>(target);
    if (!storage) continue;
    if (auto* multi = dynamic_cast<TFilesTarget*>(target)) {
      if (allFilesCheck_->isChecked() && files.size() == 1) {
        const std::filesystem::path path(*it);
        storage->SetFileName((path.parent_path() / ("*" + path.extension().string())).string());
      } else {
        storage->SetFileName(*it);
        target->FileNameChanged();
      }
      multi->SetSubdirs(allFilesCheck_->isChecked() && subDirsCheck_->isChecked());
    } else {
      storage->SetFileName(*it);
      target->FileNameChanged();
    }
  }
}

std::vector<std::unique_ptr<TTarget>> TProjectWizard::TakeTargets() {
  std::vector<std::unique_ptr<TTarget>> targets;
  while (document_->GetTargetCount() > 0)
    targets.push_back(document_->GetTarget(document_->GetTargetCount() - 1)->SetParent(nullptr));
  std::reverse(targets.begin(), targets.end());
  return targets;
}

// ---- Page 0 and the file pages ----------------------------------------------------------

void TProjectWizard::ChooseFile() {
  targetKind_ = TWizardTargetKind::File;
  Wizard()->Next();
}

void TProjectWizard::ChooseDatabase() {
  targetKind_ = TWizardTargetKind::Database;
  Wizard()->Next();
}

void TProjectWizard::SetSelectedFiles(const std::vector<std::string>& files) {
  fileList_->clear();
  for (const std::string& file : files) fileList_->addItem(Utf8ToQString(file));
  if (!files.empty()) fileList_->setCurrentRow(0);
  ValidateWizard();
}

std::vector<std::string> TProjectWizard::SelectedFiles() const {
  std::vector<std::string> files;
  for (int i = 0; i < fileList_->count(); ++i) files.push_back(fileList_->item(i)->text().toStdString());
  return files;
}

std::string TProjectWizard::GetFileName() const {
  if (fileList_->count() == 0) return {};
  std::string name = fileList_->item(0)->text().toStdString();
  std::error_code ec;
  return std::filesystem::is_directory(name, ec) ? std::string() : name;
}

int TProjectWizard::BuildFileTypeList() {
  fileTypeList_->clear();
  fileTypes_.clear();
  const std::string fileName = GetFileName();
  SetCaption(fileTypeLabel_, SelectedFiles().size() == 1 ? ToQString(Format(SWizardFileTypeOfLabel, {Utf8ToWide(fileName)}))
                                                         : ToQString(SWizardFileTypeLabel));
  std::string extension = std::filesystem::path(fileName).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  struct TEntry {
    TTargetClass Class;
    WideString Description;
    bool Matches;
  };
  std::vector<TEntry> entries;
  if (TTargetFactory* factory = TTargetFactory::Instance()) {
    for (int i = 0; i < factory->Count(); ++i) {
      std::unique_ptr<TTarget> sample = MakeSample(factory->GetClass(i));
      if (!dynamic_cast<TStorageTarget*>(sample.get())) continue;
      entries.push_back({factory->GetClass(i), sample->GetKindName(), KindListsExtension(*sample, extension)});
    }
  }
  const bool anyMatch = std::any_of(entries.begin(), entries.end(), [](const TEntry& e) { return e.Matches; });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.Description < b.Description; });
  for (const TEntry& entry : entries) {
    if (anyMatch && !entry.Matches) continue;
    fileTypes_.push_back(entry.Class);
    fileTypeList_->addItem(ToQString(entry.Description));
  }
  // More than one: the kind that recognizes the file in the earliest pass.
  int selected = fileTypes_.empty() ? -1 : 0;
  if (fileTypes_.size() > 1) {
    const std::filesystem::path path(fileName);
    bool found = false;
    for (int pass = 0; pass < 3 && !found; ++pass) {
      for (std::size_t i = 0; i < fileTypes_.size() && !found; ++i) {
        try {
          std::unique_ptr<TTarget> sample = MakeSample(fileTypes_[i]);
          if (!sample->LocateFile(path.parent_path().string(), path.filename().string(), pass).empty()) {
            selected = static_cast<int>(i);
            found = true;
          }
        } catch (const ECancelException&) {
          throw;
        } catch (const Exception&) {
          // A kind that cannot read the file does not recognize it.
        }
      }
    }
  }
  fileTypeList_->setCurrentRow(selected);
  return FileTypeCount();
}

int TProjectWizard::FileTypeCount() const { return static_cast<int>(fileTypes_.size()); }

TTargetClass TProjectWizard::GetFileType() const {
  const int row = fileTypeList_->currentRow();
  return row >= 0 && row < FileTypeCount() ? fileTypes_[static_cast<std::size_t>(row)] : nullptr;
}

void TProjectWizard::SelectFileType(TTargetClass targetClass) {
  const auto it = std::find(fileTypes_.begin(), fileTypes_.end(), targetClass);
  fileTypeList_->setCurrentRow(it == fileTypes_.end() ? -1 : static_cast<int>(it - fileTypes_.begin()));
}

bool TProjectWizard::IsMultiFileKind() const {
  std::unique_ptr<TTarget> sample = MakeSample(GetFileType());
  return dynamic_cast<TFilesTarget*>(sample.get()) != nullptr;
}

// ---- Languages -------------------------------------------------------------------

void TProjectWizard::AddLanguage(const AnsiString& code) {
  for (const AnsiString& listed : Languages())
    if (SameAsciiText(listed, code)) return;
  auto* item = new QListWidgetItem(QString::fromStdString(GetLocaleDisplayName(code)), languagesList_);
  item->setData(kClassRole, QString::fromStdString(code));
  ValidateWizard();
}

std::vector<AnsiString> TProjectWizard::Languages() const {
  std::vector<AnsiString> codes;
  for (int i = 0; i < languagesList_->count(); ++i)
    codes.push_back(languagesList_->item(i)->data(kClassRole).toString().toStdString());
  return codes;
}

void TProjectWizard::SetNativeLanguage(const AnsiString& code) {
  nativeLanguageCombo_->setCurrentIndex(nativeLanguageCombo_->findData(QString::fromStdString(code)));
}

AnsiString TProjectWizard::NativeLanguage() const {
  return nativeLanguageCombo_->currentIndex() < 0 ? AnsiString()
                                                 : nativeLanguageCombo_->currentData().toString().toStdString();
}

void TProjectWizard::RebuildImportTree() {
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
  importTree_->expandAll();
}

// ---- The wizard's events --------------------------------------------------------------

void TProjectWizard::WizardValidatePage(int page, bool& valid) {
  switch (page) {
    case pwTargetType: valid = false; break;
    case pwFileTarget: valid = !GetFileName().empty(); break;
    case pwFileType: valid = GetFileType() != nullptr; break;
    // No connection frame yet: the database pages cannot be passed.
    case pwDatabase:
    case pwTables: valid = false; break;
    case pwLanguages: valid = languagesList_->count() > 0; break;
    default: valid = true; break;
  }
}

int TProjectWizard::PageAfterTargets() const {
  TTarget* first = FirstTarget();
  if (dynamic_cast<TXmlTarget*>(first)) return pwXml;
  if (dynamic_cast<TIniTarget*>(first)) return pwIni;
  if (dynamic_cast<TKeyTarget*>(first)) return pwKey;
  return FinishPage();
}

void TProjectWizard::WizardNext(int page, int& next) {
  switch (page) {
    case pwTargetType:
      if (targetKind_ == TWizardTargetKind::Database) {
        next = pwDatabase;
      } else {
        std::error_code ec;
        if (lastFolder_.empty() || !std::filesystem::is_directory(lastFolder_, ec))
          lastFolder_ = std::filesystem::current_path(ec).string();
        next = pwFileTarget;
      }
      break;
    case pwFileTarget:
      if (BuildFileTypeList() > 1 || IsMultiFileKind()) {
        next = pwFileType;
      } else {
        CreateFileTargets();
        next = PageAfterTargets();
      }
      break;
    case pwFileType:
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
      next = dynamic_cast<TStorageTarget*>(FirstTarget()) ? pwImport : pwFinish;
      break;
    case pwImport: next = pwFinish; break;
    default: break;
  }
}

void TProjectWizard::WizardBeforeNext(int page, bool& allow) {
  switch (page) {
    case pwFileTarget:
      if (existingProject_) {
        const WideString name = Utf8ToWide(GetFileName());
        if (existingProject_->FindTargetByName(name)) {
          UserInterface().ShowInformation(Format(SWizardTargetExists, {name}));
          allow = false;
        }
      }
      break;
    case pwXml: {
      const TXmlTagKey& key = xmlFrame_->GetKey();
      if (xmlFrame_->MarkCount() == 0) {
        UserInterface().ShowInformation(LoadResString(SWizardNoXmlTags));
        allow = false;
        return;
      }
      if (auto* target = dynamic_cast<TXmlTarget*>(FirstTarget())) {
        target->SetKey(key);
        target->SetMultilingual(xmlFrame_->IsMultilingual());
        const WideString language = xmlFrame_->GetFirstLanguage();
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
      if (auto* target = dynamic_cast<TIniTarget*>(FirstTarget())) target->SetKeys(keys);
      break;
    }
    case pwLanguages: {
      const AnsiString native = NativeLanguage();
      if (native.empty()) {
        UserInterface().ShowInformation(LoadResString(SWizardNoNativeLanguage));
        nativeLanguageCombo_->setFocus();
        allow = false;
        return;
      }
      if (TTarget* first = FirstTarget()) {
        if (auto language = TGsProjectLanguage::CreateFromCode(native)) first->SetNativeLanguage(*language);
      }
      RebuildImportTree();
      break;
    }
    default: break;
  }
}

void TProjectWizard::WizardAfterNext() {
  switch (Wizard()->PageIndex()) {
    case pwFileTarget: fileList_->setFocus(); break;
    case pwXml:
      if (auto* target = dynamic_cast<TXmlTarget*>(FirstTarget())) {
        UserInterface().SetBusyCursor(true);
        xmlFrame_->LoadFile(target->GetFileName());
        UserInterface().SetBusyCursor(false);
      }
      break;
    case pwIni:
      if (auto* target = dynamic_cast<TIniTarget*>(FirstTarget())) {
        UserInterface().SetBusyCursor(true);
        try {
          iniFrame_->LoadFile(target->GetFileName());
        } catch (const ECancelException&) {
          UserInterface().SetBusyCursor(false);
          throw;
        } catch (const Exception& e) {
          UserInterface().SetBusyCursor(false);
          UserInterface().ShowInformation(e.Message());
          break;
        }
        UserInterface().SetBusyCursor(false);
        iniFrame_->SetKeys(target->GetKeys());
      }
      break;
    case pwLanguages: {
      if (const TOptions* options = GlobalOptions()) SetNativeLanguage(WideToUtf8(options->Languages.Native));
      std::vector<AnsiString> found;
      UserInterface().SetBusyCursor(true);
      for (int i = 0; i < document_->GetTargetCount(); ++i) {
        TTarget* target = document_->GetTarget(i);
        auto* xml = dynamic_cast<TXmlTarget*>(target);
        if (xml && xml->IsMultilingual()) {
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
        if (name.empty() || std::find(named.begin(), named.end(), code) != named.end()) continue;
        named.push_back(code);
        list += u" - " + Utf8ToWide(name) + u"\r\n";
      }
      if (!named.empty() &&
          UserInterface().AskYesNo(Format(u"The application has found previous translations:\r\n%sDo you want to add "
                                          u"these languages?",
                                          {list}),
                                   "ImportExistingTranslations")) {
        languagesList_->clear();
        for (const AnsiString& code : named)
          if (!SameAsciiText(code, NativeLanguage())) AddLanguage(code);
      }
      break;
    }
    case pwImport:
      importTree_->expandAll();
      Retranslate();
      break;
    default: break;
  }
}

void TProjectWizard::WizardPageChange(int /*oldPage*/) {
  TGsWizardDialog::WizardPageChange();
  if (Wizard()->PageIndex() == pwTargetType) RemoveTargets();
}

// ---- Results -------------------------------------------------------------------

std::unique_ptr<TDocument> TProjectWizard::CreateDocument() {
  for (const AnsiString& code : Languages()) document_->AddLanguageCode(code);
  document_->Summary().Author = FromQString(authorEdit_->text());
  document_->Summary().Organization = FromQString(organizationEdit_->text());
  document_->Summary().Description = FromQString(descriptionMemo_->toPlainText());
  return std::move(document_);
}

std::unique_ptr<TDocument> RunNewProjectWizard(QWidget* parent) {
  TProjectWizard wizard(parent);
  if (wizard.ShowModal() != mrOk) return nullptr;
  std::unique_ptr<TDocument> document = wizard.CreateDocument();
  document->Scan();
  return document;
}

}  // namespace gs
