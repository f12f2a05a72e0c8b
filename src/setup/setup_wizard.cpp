/*
 * Runs the setup as a wizard of pages that collect the user's choices and hand them to an install
 * engine. InitWizard reads the resources appended to the program file and builds the engine, whose
 * InstallType decides which pages and texts are shown. Wizard callbacks pick the next page, check
 * the destination and act on arrival at a page; arriving at the install page runs the engine. The
 * widgets hold the choices until RunInstallation copies them to the engine, while its file
 * callback reads the language ticks during the run. The free functions list running programs and
 * unpack the setup's own language libraries to a temporary folder.
 */
#include "setup/setup_wizard.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "foundation/file_utils.h"
#include "foundation/language_tables.h"
#include "foundation/progress.h"
#include "foundation/shell_utils.h"
#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "setup/setup_strings.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"
#include "uikit/ui_language.h"

namespace gs {

namespace {

namespace fs = std::filesystem;

constexpr int kLanguageRole = Qt::UserRole + 1;
constexpr int kComponentRole = Qt::UserRole + 2;
// A bare language number with nothing above its low 10 bits, so LanguageTitle shows it without a
// country.
constexpr std::uint32_t kEnglish = 9;

// A label that opens its web address when clicked.
class TWebLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The shown text is also the address that is opened, so it must be kept without a scheme; the
    // scheme is put in front here.
    if (event->button() == Qt::LeftButton) ShellExecuteFile("http://" + text().toStdString(), "open");
  }
};

// The name a language is shown with: its own name, and its country's in
// parentheses for a language of a country.
QString NativeLanguageTitle(std::uint32_t lcid) {
  // The name from LcidLanguageName is the fallback, handed over for a locale whose native name
  // can't be had.
  WideString name = GetLocaleStringW(lcid, liNativeLanguageName, Utf8ToWide(LcidLanguageName(lcid)), 0);
  if (name == u"suomi") name = u"Suomi";
  // The low 10 bits of an lcid are the language and the bits above them the country variant:
  // 0x0C07 >> 10 is 3, so a country is looked up, while plain 7 gives 0 and gets none.
  if ((lcid >> 10) != 0) {
    const WideString country = GetLocaleStringW(lcid, liNativeCountryName, WideString(), 0);
    if (!country.empty()) name += u" (" + country + u")";
  }
  return ToQString(name);
}

// The name a product language is listed with, in the setup's language.
QString LanguageTitle(std::uint32_t lcid) {
  // The name is asked for the bare language, so that the locale's own text can't bring in a
  // country that is added again below: 0x0C07 & 0x3FF is 7.
  WideString name = GetLocaleStringW(lcid & 0x3FF, liLanguageName, Utf8ToWide(LcidLanguageName(lcid & 0x3FF)), 0);
  if ((lcid >> 10) != 0) {
    const WideString country = GetLocaleStringW(lcid, liCountryName, WideString(), 0);
    if (!country.empty()) name += u" (" + country + u")";
  }
  return ToQString(name);
}

// The language of a file the setup carries: its extension, or for a
// compiled help file the text between its first and second '_'.
std::uint32_t FileLanguage(const std::string& path) {
  // Returns 0 when no language can be told, which InitWizard takes as "don't list it" and
  // FileStarting as "don't decide about it". Both go through this function, so a file that added a
  // language to the list is later matched to the same number.
  const std::string name = PathName(path);
  std::string abbreviation;
  const std::string ext = fs::path(name).extension().string();
  if (SameAsciiText(ext, ".chm")) {
    const std::string base = RemoveFileExt(name);
    const std::size_t first = base.find('_');
    if (first == std::string::npos) return 0;
    const std::size_t second = base.find('_', first + 1);
    // For "help_deu_1.chm" the underscores are at 4 and 8, so 3 characters from position 5 give
    // "deu". With no second underscore the rest of the name is taken.
    abbreviation = base.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  } else if (ext.size() > 1) {
    abbreviation = ext.substr(1);
  }
  if (abbreviation.empty()) return 0;
  std::vector<std::uint32_t> locales;
  GetSupportedLocales(locales);
  for (std::uint32_t lcid : locales)
    if (SameAsciiText(LcidAbbreviation(lcid), abbreviation)) return lcid;
  // Tried only after no abbreviation matched in full. A two-letter text names a language without a
  // country, so the country bits are dropped: if "de" meets an abbreviation "DEU" with lcid 0x407,
  // the result is 7.
  for (std::uint32_t lcid : locales)
    if (abbreviation.size() == 2 && SameAsciiText(LcidAbbreviation(lcid).substr(0, 2), abbreviation)) return lcid & 0x3FF;
  return 0;
}

// Set once the temporary folder exists, and read by the exit handler, which can take no arguments.
// While it is empty there is nothing to delete.
std::string PrivateLanguageFolder;

void RemoveLanguageFolder() {
  if (!PrivateLanguageFolder.empty()) DeleteDirectoryTree(PrivateLanguageFolder);
}

}  // namespace

// Gives one name for each process that can be read, with duplicates kept, because
// CheckRunningPrograms counts how many times the setup appears. If /proc can't be opened, the
// error code makes the loop end at once and the list is empty.
std::vector<std::string> ListProcessFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    // Only the entries of /proc whose names are all digits are processes; the others are kernel
    // information.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code linkError;
    // The link gives the real file name of the program. Each entry has its own error code, so one
    // process that has ended or can't be read doesn't stop the listing.
    const fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
    if (!linkError) {
      std::string name = exe.filename().string();
      const std::string deleted = " (deleted)";
      // Linux adds this suffix to the link when the program's file has been removed or replaced
      // while it runs. "gssetup (deleted)" has 17 characters and the suffix 10, so the first 7,
      // "gssetup", remain and still match by name.
      if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
        name.resize(name.size() - deleted.size());
      files.push_back(name);
      continue;
    }
    // Another user's process: its command name is what can be read.
    std::string comm;
    // The kernel ends the name with a newline, which has to go before names can be compared. A
    // process that has ended in the meantime fails here too and is left out.
    if (ReadFileContents((entry.path() / "comm").string(), comm) == 0) {
      while (!comm.empty() && comm.back() == '\n') comm.pop_back();
      files.push_back(comm);
    }
  }
  return files;
}

// Writes each language library the setup carries as "program.extension" into a private folder,
// then points the interface language code at a program path in that folder. Returns the folder, or
// an empty string when there are no libraries or the folder can't be made; in those cases the
// interface language is left as it was.
std::string ExtractLanguageLibraries(const TAppendedResources& resources, const std::string& programName) {
  const std::vector<std::string> names = resources.Names(kSetupLanguageResourceType);
  if (names.empty()) return std::string();
  std::string pattern = TempFolder() + "/gssetup-languages-XXXXXX";
  // mkdtemp replaces the six X characters in place, so from here on the pattern holds the real
  // folder name. The folder is open to its owner alone.
  if (!::mkdtemp(pattern.data())) return std::string();
  PrivateLanguageFolder = pattern;
  // Registered after the global string was constructed, so at exit the handler runs before that
  // string is destroyed.
  std::atexit(RemoveLanguageFolder);
  for (const std::string& extension : names) {
    // Names are locale abbreviations; anything else would name another file.
    if (extension.empty() || extension.size() > 8 || extension.find_first_not_of(
                                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") !=
                                                         std::string::npos)
      continue;
    // The name comes from Names for the same resource type, and the entry is used without a null
    // check on that ground.
    const TAppendedResourceEntry* entry = resources.Find(kSetupLanguageResourceType, extension);
    WriteFileAtomically(pattern + "/" + programName + "." + extension, resources.Read(*entry), 0600);
  }
  const std::string program = pattern + "/" + programName;
  // This path serves as the base name beside which the libraries lie; no program is written there.
  // It must be set before InitUiLanguage, which is called to choose the language anew from this
  // place.
  SetUiProgramFile(program);
  InitUiLanguage();
  return pattern;
}

// ---- TBaseWizard ------------------------------------------------------------------

TBaseWizard::TBaseWizard(QWidget* parent)
    : TGsWizardDialog(parent),
      picture_(new QLabel(this)),
      companyLabel_(new QLabel(this)),
      webLabel_(new TWebLabel(this)) {
  setObjectName("BaseWizard");
  SetDesignSize(530, 322);
  HelpButton()->hide();
  // The side panel left of the pages: the picture, a bevel, the publisher.
  auto* side = new QVBoxLayout;
  picture_->setObjectName("SidePicture");
  picture_->setFixedWidth(ScaleToScreen(140));
  picture_->setMinimumHeight(ScaleToScreen(220));
  // A label doesn't paint its own background by default; without this the Window colour set below
  // wouldn't show.
  picture_->setAutoFillBackground(true);
  QPalette palette = picture_->palette();
  palette.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x79));
  palette.setColor(QPalette::WindowText, Qt::white);
  picture_->setPalette(palette);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setText(QStringLiteral("Glossant"));
  QFont big = picture_->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  picture_->setFont(big);
  side->addWidget(picture_, 1);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  side->addWidget(bevel);
  companyLabel_->setObjectName("CompanyLabel");
  companyLabel_->setText(QString::fromUtf8(kPublisherName));
  webLabel_->setObjectName("WebLabel");
  webLabel_->setText(QString::fromUtf8(kPublisherWebAddress));
  webLabel_->setCursor(Qt::PointingHandCursor);
  side->addWidget(companyLabel_);
  side->addWidget(webLabel_);
  // The pages move right of the side panel.
  auto* client = static_cast<QVBoxLayout*>(ClientArea()->layout());
  QWidget* pages = PageControl();
  // The page control has to leave the old layout before it enters the new row, as a widget belongs
  // to one layout at a time. Removing it doesn't delete it. The cast above relies on the client
  // area having a vertical box layout.
  client->removeWidget(pages);
  auto* row = new QHBoxLayout;
  row->addLayout(side);
  row->addWidget(pages, 1);
  client->addLayout(row);
  SetCancelControl(CancelButton());
  // Named with its class because virtual calls made in a constructor don't reach a derived class.
  // TMainWizard calls its own version once its pages exist; the other dialogs here do the same.
  TBaseWizard::Retranslate();
}

void TBaseWizard::Retranslate() {
  TGsWizardDialog::Retranslate();
  SetCaption(CancelButton(), ToQString(SSetupCancelButton));
  // These texts are only stored in the wizard. Once it has started, its buttons must be told to
  // take them over, which the last line does.
  Wizard()->BackText = LoadResString(SSetupBackButton);
  Wizard()->NextText = LoadResString(SSetupNextButton);
  Wizard()->FinishText = LoadResString(SSetupFinishButton);
  if (Started()) Wizard()->UpdateButtonTexts();
}

// ---- small dialogs ------------------------------------------------------------------

TExitDialog::TExitDialog(QWidget* parent)
    : TGsDialog(parent, TButtonPlacement::BottomRow),
      text1_(WrappedLabel(ClientArea(), "ExitText1")),
      text2_(WrappedLabel(ClientArea(), "ExitText2")),
      text3_(WrappedLabel(ClientArea(), "ExitText3")),
      resume_(new TGsButton(this)),
      exit_(new TGsButton(this)) {
  setObjectName("ExitDialog");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->addWidget(text1_);
  layout->addWidget(text2_);
  layout->addWidget(text3_);
  resume_->setObjectName("ResumeButton");
  exit_->setObjectName("ExitButton");
  AlignButtons(TButtonAlignment::End);
  AddButton(resume_);
  AddButton(exit_);
  resume_->setDefault(true);
  // Enter and Escape both lead to the resume button, as it is the default and the cancel control,
  // so leaving the setup takes a deliberate choice. FormCloseQuery lets the wizard close only on
  // mrOk.
  SetButtonModalResult(resume_, mrCancel);
  SetButtonModalResult(exit_, mrOk);
  SetCancelControl(resume_);
  setMinimumWidth(ScaleToScreen(380));
  TExitDialog::Retranslate();
}

void TExitDialog::Retranslate() {
  TGsDialog::Retranslate();
  setWindowTitle(ToQString(SExitCaption));
  SetCaption(text1_, ToQString(SExitText1));
  SetCaption(text2_, ToQString(SExitText2));
  SetCaption(text3_, ToQString(SExitText3));
  SetCaption(resume_, ToQString(SExitResume));
  SetCaption(exit_, ToQString(SExitSetup));
}

TBrowseDirectoryDialog::TBrowseDirectoryDialog(QWidget* parent) : TGsBrowseDirectoryDialog(parent) {
  setObjectName("BrowseDirectoryDialog");
  TBrowseDirectoryDialog::Retranslate();
}

void TBrowseDirectoryDialog::Retranslate() {
  TGsBrowseDirectoryDialog::Retranslate();
  setWindowTitle(ToQString(SSetupBrowseDirectoryCaption));
}

// Asks for the password the engine wants. The OnPassword callback in InitWizard reads the edit
// after mrOk and answers with an empty string after any other result.
TPasswordDialog::TPasswordDialog(QWidget* parent)
    : TGsOkCancelDialog(parent),
      text_(WrappedLabel(ClientArea(), "PasswordText")),
      label_(new QLabel(ClientArea())),
      edit_(new QLineEdit(ClientArea())) {
  setObjectName("PasswordDialog");
  label_->setObjectName("PasswordLabel");
  edit_->setObjectName("PasswordEdit");
  edit_->setEchoMode(QLineEdit::Password);
  label_->setBuddy(edit_);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->addWidget(text_);
  layout->addWidget(label_);
  layout->addWidget(edit_);
  layout->addStretch();
  TPasswordDialog::Retranslate();
}

void TPasswordDialog::Retranslate() {
  TGsOkCancelDialog::Retranslate();
  setWindowTitle(ToQString(SPasswordCaption));
  SetCaption(text_, ToQString(SPasswordText));
  SetCaption(label_, ToQString(SPasswordLabel));
}

// ---- TMainWizard ------------------------------------------------------------------

TMainWizard::TMainWizard(std::string programFile, QWidget* parent)
    : TBaseWizard(parent), programFile_(std::move(programFile)) {
  setObjectName("MainWizard");
  // Used at once to list the existing menu folders, and read again by RunInstallation, which hands
  // both folders to the engine only when the install starts.
  ProgramsFolder = UserProgramsFolder();
  DesktopFolder = UserDesktopFolder();
  BuildPages();
  TGsWizard* wizard = Wizard();
  wizard->Options = woAutoFocusControl | woUseDefaultBitmaps | woDisableBackOnFinish;
  wizard->OnNext = [this](TGsWizard&, int page, int& next) { WizardNext(page, next); };
  wizard->OnBeforeNext = [this](TGsWizard&, int page, bool& allow) { WizardBeforeNext(page, allow); };
  wizard->OnAfterNext = [this](TGsWizard&) { WizardAfterNext(); };
  wizard->OnValidatePage = [this](TGsWizard&, int page, bool& valid) { WizardValidatePage(page, valid); };
  wizard->OnPageChange = [this](TGsWizard&, int) { WizardPageChange(); };
  wizard->OnFinish = [this](TGsWizard&) { WizardFinishClick(); };

  // FormCreate: the setup's own languages, the default folders, the
  // existing menu folders.
  languageList_->addItem(ToQString(SEnglishName));
  // The first row stands for the built-in English texts and carries 0 instead of an lcid;
  // LanguageListClick passes that 0 to SetUiLanguage.
  languageList_->item(0)->setData(kLanguageRole, 0u);
  std::vector<std::uint32_t> locales;
  GetAvailableUiLocales(locales, std::string(), true);
  for (std::uint32_t lcid : locales) {
    auto* item = new QListWidgetItem(NativeLanguageTitle(lcid), languageList_);
    item->setData(kLanguageRole, lcid);
  }
  languageList_->setCurrentRow(0);
  // Row 0 stays current unless a listed language is the one in use now. The group is hidden below
  // when English is the only row, as there is then nothing to choose.
  for (int i = 0; i < languageList_->count(); ++i)
    if (languageList_->item(i)->data(kLanguageRole).toUInt() == UiLocale()) languageList_->setCurrentRow(i);
  languageGroup_->setVisible(languageList_->count() > 1);
  programFolderEdit_->setText(QStringLiteral("Glossant 6"));
  destinationEdit_->setText(Utf8ToQString(DefaultInstallFolder()));
  FillExistingFolders();
  progressLabel_->clear();
  InitWizard();
  connect(languageList_, &QListWidget::itemClicked, this, [this] { LanguageListClick(); });
  TMainWizard::Retranslate();
}

TMainWizard::~TMainWizard() {
  // The log reaches its place when the engine goes.
  try {
    // The engine's callbacks capture this wizard, so it is let go here, while the members and
    // widgets they use still exist.
    installer_.reset();
  } catch (...) {
  }
}

void TMainWizard::BuildPages() {
  // Each block below adds one page, and their order has to match the pg constants: Retranslate,
  // WizardNext and the other callbacks address the pages by those numbers.
  auto addPage = [this](const char* name) {
    TGsTabSheet* page = AddPage(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return std::make_pair(page, layout);
  };
  {
    auto [page, layout] = addPage("WelcomeSheet");
    welcome1_ = WrappedLabel(page, "WelcomeLabel1");
    welcome2_ = WrappedLabel(page, "WelcomeLabel2");
    welcome3_ = WrappedLabel(page, "WelcomeLabel3");
    welcome4_ = WrappedLabel(page, "WelcomeLabel4");
    for (QLabel* l : {welcome1_, welcome2_, welcome3_, welcome4_}) layout->addWidget(l);
    languageGroup_ = new QGroupBox(page);
    languageGroup_->setObjectName("LanguageGroup");
    auto* groupLayout = new QVBoxLayout(languageGroup_);
    languageList_ = new QListWidget(languageGroup_);
    languageList_->setObjectName("LanguageList");
    groupLayout->addWidget(languageList_);
    layout->addWidget(languageGroup_);
    layout->addStretch();
  }
  {
    auto [page, layout] = addPage("ComponentSheet");
    componentLabel_ = WrappedLabel(page, "ComponentLabel1");
    layout->addWidget(componentLabel_);
    auto* row = new QHBoxLayout;
    componentsList_ = new QListWidget(page);
    componentsList_->setObjectName("ComponentsCheckList");
    // Sorting means that a row number says nothing about the order of the engine's components, so
    // each item carries a pointer to its component instead.
    componentsList_->setSortingEnabled(true);
    row->addWidget(componentsList_, 1);
    descriptionGroup_ = new QGroupBox(page);
    descriptionGroup_->setObjectName("ComponentDescriptionGroup");
    auto* groupLayout = new QVBoxLayout(descriptionGroup_);
    descriptionLabel_ = WrappedLabel(descriptionGroup_, "ComponentDescriptionLabel");
    groupLayout->addWidget(descriptionLabel_);
    groupLayout->addStretch();
    row->addWidget(descriptionGroup_, 1);
    layout->addLayout(row, 1);
    auto* space = new QGridLayout;
    spaceRequiredCaption_ = new QLabel(page);
    spaceRequired_ = new QLabel(page);
    spaceRequired_->setObjectName("SpaceRequiredLabel");
    spaceAvailableCaption_ = new QLabel(page);
    spaceAvailable_ = new QLabel(page);
    spaceAvailable_->setObjectName("SpaceAvailableLabel");
    space->addWidget(spaceRequiredCaption_, 0, 0);
    space->addWidget(spaceRequired_, 0, 1, Qt::AlignRight);
    space->addWidget(spaceAvailableCaption_, 1, 0);
    space->addWidget(spaceAvailable_, 1, 1, Qt::AlignRight);
    layout->addLayout(space);
    // Both a changed tick and a changed row lead to the same refresh, as it computes the needed
    // space and the description together. It uses the engine, so the list must stay empty until
    // one exists.
    connect(componentsList_, &QListWidget::itemChanged, this, [this] { UpdateComponentInfo(); });
    connect(componentsList_, &QListWidget::currentRowChanged, this, [this] { UpdateComponentInfo(); });
  }
  {
    auto [page, layout] = addPage("LanguagesSheet");
    languagesLabel_ = WrappedLabel(page, "LanguageLabel");
    layout->addWidget(languagesLabel_);
    languagesList_ = new QListWidget(page);
    languagesList_->setObjectName("LanguagesCheckList");
    layout->addWidget(languagesList_, 1);
    defaultLanguageLabel_ = new QLabel(page);
    defaultLanguageLabel_->setObjectName("DefaultLanguageLabel");
    defaultLanguage_ = new QComboBox(page);
    defaultLanguage_->setObjectName("DefaultLanguageCombo");
    defaultLanguageLabel_->setBuddy(defaultLanguage_);
    layout->addWidget(defaultLanguageLabel_);
    layout->addWidget(defaultLanguage_);
    connect(languagesList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { LanguagesItemChanged(item); });
  }
  {
    auto [page, layout] = addPage("DestinationSheet");
    destination1_ = WrappedLabel(page, "DestinationLabel1");
    destination2_ = WrappedLabel(page, "DestinationLabel2");
    destination3_ = WrappedLabel(page, "DestinationLabel3");
    destination4_ = WrappedLabel(page, "DestinationLabel4");
    for (QLabel* l : {destination1_, destination2_, destination3_, destination4_}) layout->addWidget(l);
    layout->addStretch();
    destinationGroup_ = new QGroupBox(page);
    destinationGroup_->setObjectName("DestinationGroup");
    auto* row = new QHBoxLayout(destinationGroup_);
    destinationEdit_ = new QLineEdit(destinationGroup_);
    destinationEdit_->setObjectName("DestinationEdit");
    destinationButton_ = new QPushButton(QStringLiteral("..."), destinationGroup_);
    destinationButton_->setObjectName("DestinationButton");
    row->addWidget(destinationEdit_, 1);
    row->addWidget(destinationButton_);
    layout->addWidget(destinationGroup_);
    // Each edit has the wizard ask WizardValidatePage again, so an emptied field is noticed while
    // typing. The program folder edit does the same.
    connect(destinationEdit_, &QLineEdit::textChanged, this, [this] { ValidateWizard(); });
    connect(destinationButton_, &QPushButton::clicked, this, [this] { DestinationButtonClick(); });
  }
  {
    auto [page, layout] = addPage("FolderSheet");
    folderLabel_ = WrappedLabel(page, "FolderLabel");
    layout->addWidget(folderLabel_);
    programFolderLabel_ = new QLabel(page);
    programFolderEdit_ = new QLineEdit(page);
    programFolderEdit_->setObjectName("ProgramFolderEdit");
    programFolderLabel_->setBuddy(programFolderEdit_);
    existingFoldersLabel_ = new QLabel(page);
    existingFolders_ = new QListWidget(page);
    existingFolders_->setObjectName("ExistingFoldersList");
    existingFoldersLabel_->setBuddy(existingFolders_);
    createIcon_ = new QCheckBox(page);
    createIcon_->setObjectName("CreateIconCheck");
    createIcon_->setChecked(true);
    layout->addWidget(programFolderLabel_);
    layout->addWidget(programFolderEdit_);
    layout->addWidget(existingFoldersLabel_);
    layout->addWidget(existingFolders_, 1);
    layout->addWidget(createIcon_);
    connect(programFolderEdit_, &QLineEdit::textChanged, this, [this] { ValidateWizard(); });
    // Setting the text also raises textChanged, so a picked folder is validated just like a typed
    // one.
    connect(existingFolders_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { programFolderEdit_->setText(item->text()); });
  }
  {
    auto [page, layout] = addPage("InstallSheet");
    installLabel_ = WrappedLabel(page, "InstallLabel1");
    progressLabel_ = new QLabel(page);
    progressLabel_->setObjectName("ProgressBarLabel");
    progressBar_ = new QProgressBar(page);
    progressBar_->setObjectName("ProgressBar");
    // Matches the percentages that RunInstallation's progress callback passes on unchanged.
    progressBar_->setRange(0, 100);
    layout->addWidget(installLabel_);
    layout->addStretch();
    layout->addWidget(progressLabel_);
    layout->addWidget(progressBar_);
    layout->addStretch();
  }
  {
    auto [page, layout] = addPage("CompleteSheet");
    complete1_ = WrappedLabel(page, "CompleteLabel");
    complete2_ = WrappedLabel(page, "CompleteLabel2");
    readmeCheck_ = new QCheckBox(page);
    readmeCheck_->setObjectName("ReadmeCheck");
    readmeCheck_->setChecked(true);
    applicationCheck_ = new QCheckBox(page);
    applicationCheck_->setObjectName("ApplicationCheck");
    applicationCheck_->setChecked(true);
    complete3_ = WrappedLabel(page, "CompleteLabel3");
    layout->addWidget(complete1_);
    layout->addWidget(complete2_);
    layout->addWidget(readmeCheck_);
    layout->addWidget(applicationCheck_);
    layout->addStretch();
    layout->addWidget(complete3_);
  }
}

// Sets every text again, from the constructor and at the end of InitWizard, since some depend on
// the engine: InstallType 1 is a package with its own welcome, completion and caption. Without an
// engine the general texts are used and the wizard's caption is left alone.
void TMainWizard::Retranslate() {
  TBaseWizard::Retranslate();
  PageControl()->Page(pgWelcome)->SetCaption(ToQString(SWelcomePage));
  PageControl()->Page(pgComponents)->SetCaption(ToQString(SComponentPage));
  PageControl()->Page(pgLanguages)->SetCaption(ToQString(SLanguagesPage));
  PageControl()->Page(pgDestination)->SetCaption(ToQString(SDestinationPage));
  PageControl()->Page(pgFolder)->SetCaption(ToQString(SFolderPage));
  PageControl()->Page(pgInstall)->SetCaption(ToQString(SInstallPage));
  PageControl()->Page(pgComplete)->SetCaption(ToQString(SCompletePage));
  const bool package = installer_ && installer_->InstallType == 1;
  SetCaption(welcome1_, ToQString(package ? SWelcomePackageLabel1 : SWelcomeLabel1));
  SetCaption(welcome2_, ToQString(SWelcomeLabel2));
  SetCaption(welcome3_, ToQString(SWelcomeLabel3));
  if (installer_ && installer_->InstallType == 1) {
    std::string created = installer_->Created;
    // The stamp is 14 digits without separators: "12345678901234" would be shown as "1234-56-78
    // 90:12:34". A shorter one is shown as it is, which also keeps substr within the string.
    if (created.size() >= 14)
      created = created.substr(0, 4) + "-" + created.substr(4, 2) + "-" + created.substr(6, 2) + " " +
                created.substr(8, 2) + ":" + created.substr(10, 2) + ":" + created.substr(12, 2);
    SetCaption(welcome4_, ToQString(Format(SWelcomePackageInfo, {installer_->Description, installer_->Author, created})));
  } else {
    SetCaption(welcome4_, ToQString(SWelcomeNotice));
  }
  SetCaption(languageGroup_, ToQString(SLanguageGroup));
  SetCaption(componentLabel_, ToQString(SComponentLabel1));
  SetCaption(descriptionGroup_, ToQString(SComponentDescriptionGroup));
  SetCaption(spaceRequiredCaption_, ToQString(SSpaceRequired));
  SetCaption(spaceAvailableCaption_, ToQString(SSpaceAvailable));
  SetCaption(languagesLabel_, ToQString(SLanguagesLabel));
  SetCaption(defaultLanguageLabel_, ToQString(SDefaultLanguageLabel));
  SetCaption(destination1_, ToQString(SDestinationLabel1));
  SetCaption(destination2_, ToQString(SDestinationLabel2));
  SetCaption(destination3_, ToQString(SDestinationLabel3));
  SetCaption(destination4_, ToQString(SDestinationLabel4));
  SetCaption(destinationGroup_, ToQString(SDestinationGroup));
  SetCaption(folderLabel_, ToQString(SFolderLabel));
  SetCaption(programFolderLabel_, ToQString(SProgramFolderLabel));
  SetCaption(existingFoldersLabel_, ToQString(SExistingFoldersLabel));
  SetCaption(createIcon_, ToQString(SCreateIconCheck));
  SetCaption(installLabel_, ToQString(SInstallLabel1));
  SetCaption(complete1_, ToQString(SCompleteLabel));
  SetCaption(complete2_, ToQString(package ? SCompletePackageLabel2 : SCompleteLabel2));
  SetCaption(complete3_, ToQString(SCompleteLabel3));
  SetCaption(readmeCheck_, ToQString(SReadmeCheck));
  SetCaption(applicationCheck_, ToQString(SApplicationCheck));
  if (installer_) {
    const WideString caption = Format(installer_->InstallType == 1 ? SSetupPackageCaption : SSetupCaption,
                                      {Utf8ToWide(kProductName)});
    Wizard()->SetCaption(caption);
  }
  if (Started()) Wizard()->UpdateCaption();
}

// Lists the folders and files of the programs folder as suggestions for the folder name. A folder
// that is missing or can't be opened gives an empty list, not an error.
void TMainWizard::FillExistingFolders() {
  existingFolders_->clear();
  std::set<std::string> seen;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(ProgramsFolder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string shown = entry.is_directory(ec) ? name : RemoveFileExt(name);
    // Names differing only in ASCII case count as one. A folder "Tools" and a file "tools.desktop"
    // both give the key "tools", so only the one met first is listed.
    if (!seen.insert(AsciiLowerCase(shown)).second) continue;
    existingFolders_->addItem(Utf8ToQString(shown));
  }
}

// Makes a new engine from the program file and fits the pages to it. It runs at the start and
// after each change of the setup's language, so it must be repeatable: the old engine goes first,
// and the product languages are listed afresh with all of them ticked, whatever was chosen before.
void TMainWizard::InitWizard() {
  installer_.reset();
  TAppendedResources resources;
  resources = TAppendedResources::ReadFromFile(programFile_);
  installer_ = std::make_unique<TInstaller>(std::move(resources));
  installer_->OnComponent = [this](TGsInstaller&, TGsSetupComponent& component) {
    progressLabel_->setText(ToQString(Format(SInstallingFiles, {component.Caption.empty()
                                                                    ? Utf8ToWide(component.ResourceName)
                                                                    : component.Caption})));
  };
  // Called by the engine for a file it is about to install; FileStarting sets skip for the files
  // of unticked languages.
  installer_->OnFile = [this](TGsInstaller&, const std::string& resource, bool& skip, const std::string& path) {
    FileStarting(resource, skip, path);
  };
  // Cancelling the dialog is reported to the engine as an empty password.
  installer_->OnPassword = [this] {
    TPasswordDialog dialog(this);
    return ExecModal(dialog) == mrOk ? dialog.PasswordEdit()->text().toStdString() : std::string();
  };
  const bool package = installer_->InstallType == 1;
  welcome4_->setVisible(installer_->InstallType != 0);
  applicationCheck_->setVisible(!package);
  readmeCheck_->setVisible(!package);
  // A package has no readme to offer. The box is unticked as well as hidden, so WizardFinishClick
  // won't open one.
  if (package) readmeCheck_->setChecked(false);

  // Signals are held while the list is filled. Otherwise the first setData on the English row,
  // which isn't ticked yet at that moment, would reach LanguagesItemChanged and bring up its
  // message.
  languagesList_->blockSignals(true);
  languagesList_->clear();
  auto addLanguage = [this](std::uint32_t lcid) {
    auto* item = new QListWidgetItem(LanguageTitle(lcid), languagesList_);
    item->setData(kLanguageRole, lcid);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  };
  // English must be row 0: LanguagesItemChanged keeps that row ticked, and RebuildDefaultLanguages
  // treats it apart from the others.
  addLanguage(kEnglish);
  if (installer_->FindComponent(kLanguageFilesResource))
    for (const std::string& file : installer_->ArchiveFileNames(kLanguageFilesResource))
      if (const std::uint32_t lcid = FileLanguage(file)) addLanguage(lcid);
  languagesList_->blockSignals(false);
  RebuildDefaultLanguages();
  TMainWizard::Retranslate();
}

// Offers the default entry and the ticked languages. With two further languages ticked the entries
// are default, English, first, second; with none there is only the default, and English isn't
// offered separately. An earlier choice is dropped, as the list starts again at entry 0.
void TMainWizard::RebuildDefaultLanguages() {
  defaultLanguage_->clear();
  defaultLanguage_->addItem(ToQString(SDefaultLanguageItem), 0u);
  for (int i = 1; i < languagesList_->count(); ++i)
    if (languagesList_->item(i)->checkState() == Qt::Checked)
      defaultLanguage_->addItem(languagesList_->item(i)->text(), languagesList_->item(i)->data(kLanguageRole));
  // More than one entry means a further language was added above. English then goes in at 1,
  // behind the default entry, which must keep index 0 because RunInstallation reads that index as
  // "no language named".
  if (defaultLanguage_->count() > 1)
    defaultLanguage_->insertItem(1, languagesList_->item(0)->text(), languagesList_->item(0)->data(kLanguageRole));
  defaultLanguage_->setCurrentIndex(0);
}

void TMainWizard::LanguagesItemChanged(QListWidgetItem* item) {
  if (languagesList_->row(item) == 0 && item->checkState() != Qt::Checked) {
    UserInterface().ShowInformation(LoadResString(SEnglishAlways));
    // Ticking the box again would raise itemChanged and call this method from within itself.
    languagesList_->blockSignals(true);
    item->setCheckState(Qt::Checked);
    languagesList_->blockSignals(false);
  }
  RebuildDefaultLanguages();
}

void TMainWizard::LanguageListClick() {
  QListWidgetItem* item = languageList_->currentItem();
  if (!item) return;
  hide();
  // The engine is built again after a successful change, so what it and the lists say comes in the
  // new language. This also ticks all product languages again, while the destination and program
  // folder edits keep their text.
  if (SetUiLanguage(item->data(kLanguageRole).toUInt(), true)) InitWizard();
  show();
}

void TMainWizard::DestinationButtonClick() {
  TBrowseDirectoryDialog dialog(this);
  dialog.SetDirectory(destinationEdit_->text().toStdString());
  if (ExecModal(dialog) == mrOk) destinationEdit_->setText(Utf8ToQString(RemoveBackslash(dialog.GetDirectory())));
}

// Decides for one file of the language component whether the engine leaves it out. Files of other
// components, files whose language can't be told and languages not in the list keep the skip value
// the engine passed in.
void TMainWizard::FileStarting(const std::string& resourceName, bool& skip, const std::string& path) {
  if (resourceName != kLanguageFilesResource) return;
  const std::uint32_t lcid = FileLanguage(path);
  if (!lcid) return;
  for (int i = 0; i < languagesList_->count(); ++i)
    if (languagesList_->item(i)->data(kLanguageRole).toUInt() == lcid) {
      skip = languagesList_->item(i)->checkState() != Qt::Checked;
      return;
    }
}

// Carries the ticks over to the engine's components, adds up the space they need and shows the
// description of the current row. The Selected flags are set here and nowhere else in the wizard,
// so it has to run after each change to the list.
void TMainWizard::UpdateComponentInfo() {
  std::uint64_t required = 0;
  for (const auto& c : installer_->Components())
    if (dynamic_cast<const TGsHiddenComponent*>(c.get())) required += c->TotalSize;
  for (int i = 0; i < componentsList_->count(); ++i) {
    QListWidgetItem* item = componentsList_->item(i);
    auto* component = static_cast<TVisibleComponent*>(item->data(kComponentRole).value<void*>());
    // An item without a pointer yet is passed over.
    if (!component) continue;
    component->Selected = item->checkState() == Qt::Checked;
    if (component->Selected) required += component->TotalSize;
  }
  // Counts a megabyte as 1,000,000 bytes: 12,345,678 is shown as "12.3 MB".
  spaceRequired_->setText(QString::asprintf("%0.1f MB", static_cast<double>(required) / 1000000.0));
  QListWidgetItem* current = componentsList_->currentItem();
  const auto* selected = current ? static_cast<TVisibleComponent*>(current->data(kComponentRole).value<void*>()) : nullptr;
  descriptionLabel_->setText(selected ? ToQString(selected->Description) : QString());
}

void TMainWizard::WizardNext(int page, int& next) {
  switch (page) {
    case pgWelcome:
      // InstallType 2 is the one that lets the user choose components; the other types go straight
      // to the destination.
      next = installer_->InstallType == 2 ? pgComponents : pgDestination;
      break;
    case pgComponents:
      // English is always listed, so two rows are the least that leaves a real choice. With
      // English alone the page is passed over.
      next = languagesList_->count() >= 2 ? pgLanguages : pgDestination;
      break;
    default:
      break;
  }
}

void TMainWizard::WizardBeforeNext(int page, bool& allow) {
  if (page != pgDestination) return;
  // Write access: the folder made when missing, a file written and
  // deleted, the folder removed again when it was made for the test.
  const std::string folder = RemoveBackslash(destinationEdit_->text().toStdString());
  // The folders that are missing now, innermost first: made for the test
  // and removed after it.
  std::vector<std::string> made;
  // With /a existing and /a/b/c wanted, the loop collects /a/b/c and then /a/b, and stops at /a.
  // It also ends at the root, or at the empty parent of a relative path.
  std::error_code ec;
  for (fs::path p(folder); !p.empty() && p != p.root_path() && !fs::exists(p, ec); p = p.parent_path())
    made.push_back(p.string());
  bool writable = false;
  try {
    if (!made.empty()) ForceDirectoryPath(folder);
    std::string probe = AddBackslash(folder) + ".gssetup-XXXXXX";
    // mkstemp picks an unused name by filling in the X characters, so the test can't overwrite a
    // file that is already there. Success alone answers the question; the file is closed and
    // deleted straight away.
    const int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.c_str());
      writable = true;
    }
  } catch (const Exception&) {
  }
  // The innermost folder goes first, as rmdir removes only empty folders. For the same reason
  // nothing that has gained other content is lost, and a folder that was never made just gives an
  // ignored error.
  for (const std::string& dir : made) ::rmdir(dir.c_str());
  if (!writable) {
    UserInterface().ShowInformation(Format(SNoWriteAccess, {folder}));
    destinationEdit_->setFocus();
    // Keeps the wizard on the destination page, with the focus where the path can be corrected.
    allow = false;
  }
}

// Does the work that belongs to arriving at a page. It can be entered again from within itself,
// since the component and install branches may call Next, so nothing that relies on the old page
// may follow the switch.
void TMainWizard::WizardAfterNext() {
  struct statvfs fsInfo{};
  const std::string probe = PathFolder(destinationEdit_->text().toStdString());
  // Measures the file system of the folder that holds the destination, as the destination itself
  // may not exist yet. If that fails, the current directory is measured instead.
  if (::statvfs(probe.empty() ? "." : probe.c_str(), &fsInfo) == 0 || ::statvfs(".", &fsInfo) == 0) {
    // f_bavail counts the blocks open to ordinary users. Multiplying as doubles avoids integer
    // overflow: 1,000,000 blocks of 4096 bytes are 4,096,000,000 bytes, shown as "4096 MB".
    const double free = static_cast<double>(fsInfo.f_bavail) * static_cast<double>(fsInfo.f_frsize);
    spaceAvailable_->setText(QString::asprintf("%d MB", static_cast<int>(std::lround(free / 1000000.0))));
  }
  ValidateWizard();
  switch (Wizard()->PageIndex()) {
    case pgComponents: {
      // Without this, setData and setCheckState would each run UpdateComponentInfo on a
      // half-filled list; it is called once at the end instead.
      componentsList_->blockSignals(true);
      componentsList_->clear();
      for (TVisibleComponent* component : installer_->VisibleComponents) {
        if (!installer_->HasResource(component->ResourceName)) continue;
        auto* item = new QListWidgetItem(ToQString(component->Caption) + "\t" +
                                             QString::asprintf("%u KB", component->TotalSize / 1000),
                                         componentsList_);
        // Stored as a void pointer to exactly a TVisibleComponent, because UpdateComponentInfo
        // casts it back to that type. The pointer comes from the current engine; InitWizard
        // replaces the engine, and each arrival at this page fills the list afresh.
        item->setData(kComponentRole, QVariant::fromValue(static_cast<void*>(component)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
      }
      componentsList_->blockSignals(false);
      if (componentsList_->count() > 0) componentsList_->setCurrentRow(0);
      UpdateComponentInfo();
      // With nothing to choose the page is passed over at once.
      if (componentsList_->count() == 0) Wizard()->Next();
      break;
    }
    case pgInstall:
      RunInstallation();
      break;
    case pgComplete:
      // Checked only now, because the readme exists only if the install put it there.
      readmeCheck_->setVisible(installer_->InstallType != 1 && fs::exists(ReadmeFile()));
      break;
    default:
      break;
  }
}

void TMainWizard::WizardValidatePage(int page, bool& valid) {
  // Only these two pages have a field that must be filled; for the others the value passed in
  // stands.
  if (page == pgDestination) valid = !destinationEdit_->text().isEmpty();
  if (page == pgFolder) valid = !programFolderEdit_->text().isEmpty();
}

void TMainWizard::WizardPageChange() {
  const bool complete = Wizard()->PageIndex() == pgComplete;
  // After the install there is nothing to go back to or cancel, and during it Cancel is disabled
  // too.
  if (complete) BackButton()->setEnabled(false);
  CancelButton()->setEnabled(!complete && !(Wizard()->PageIndex() == pgInstall));
}

// Runs the engine once, on the calling thread, with the choices read from the pages. Success moves
// on to the last page; a failure closes the wizard with mrAbort.
void TMainWizard::RunInstallation() {
  // The flag is never cleared, so arriving at the install page again can't start a second install.
  if (installed_) return;
  installed_ = true;
  UserInterface().SetBusyCursor(true);
  BackButton()->setEnabled(false);
  TGsProgress progress;
  progress.OnProgress = [this](TGsProgress&, int percent, bool&) {
    progressBar_->setValue(percent);
    // The install keeps the event loop from running, so pending events are handled here to let the
    // page repaint. User input is held back, so no click can act on the wizard in the middle of
    // the install.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  installer_->Progress = &progress;
  installer_->Registry = Registry;
  installer_->ProgramsFolder = ProgramsFolder;
  installer_->DesktopFolder = DesktopFolder;
  installer_->SetInstallDir(destinationEdit_->text().toStdString());
  installer_->StartMenuFolder = programFolderEdit_->text().toStdString();
  installer_->DesktopIcon = createIcon_->isChecked();
  const std::uint32_t lcid = defaultLanguage_->currentData().toUInt();
  // Entry 0 is the default entry and an index of -1 means no selection; both give the engine an
  // empty string, that is, no language named.
  installer_->DefaultLanguage = defaultLanguage_->currentIndex() <= 0 ? std::string() : LocaleFileExtension(lcid);
  bool failed = false;
  try {
    installer_->Install();
  } catch (const ECancelException&) {
    failed = true;
  } catch (const Exception& e) {
    failed = true;
    // The normal cursor comes back before the message opens, as the user has to answer it.
    UserInterface().SetBusyCursor(false);
    UserInterface().ShowError(Format(SSetupFailed, {e.Message()}));
  }
  // The progress object lives only as long as this call while the engine lives on, so the engine
  // mustn't keep its address.
  installer_->Progress = nullptr;
  if (!failed) UserInterface().SetBusyCursor(false);
  if (failed) {
    // What was installed so far stays and is logged when the engine goes.
    finishing_ = true;
    done(mrAbort);
    return;
  }
  Wizard()->Next();
}

std::string TMainWizard::ReadmeFile() const {
  return AddBackslash(destinationEdit_->text().toStdString()) + "Bin/Readme.htm";
}

void TMainWizard::WizardFinishClick() {
  // Visibility is asked relative to the wizard, so a box hidden by InitWizard or WizardAfterNext
  // doesn't count even though it is still ticked. The file is looked up again because it may have
  // gone since the page was shown.
  if (readmeCheck_->isChecked() && readmeCheck_->isVisibleTo(this) && fs::exists(ReadmeFile())) {
    if (StartPrograms) ShellExecuteFile(ReadmeFile(), "open");
  }
  const std::string editor = AddBackslash(destinationEdit_->text().toStdString()) + "Bin/" + kEditorProgram;
  // A package starts the editor without asking, since its check box is hidden.
  const bool start = installer_->InstallType == 1 || applicationCheck_->isChecked();
  if (start && ::access(editor.c_str(), X_OK) == 0) {
    // The command is recorded even when StartPrograms is off, and then nothing is launched. The
    // program itself is the first element, so only the elements after it are passed as arguments.
    StartedCommand = {editor};
    if (!installer_->ProjectFile.empty()) StartedCommand.push_back(installer_->ProjectFile);
    if (StartPrograms)
      RunProgram(editor, std::vector<std::string>(StartedCommand.begin() + 1, StartedCommand.end()),
                 PathFolder(editor), rpDetached);
  }
  finishing_ = true;
  done(mrOk);
}

// Returns false, after telling the user why, when the editor or another setup is running.
bool TMainWizard::CheckRunningPrograms() {
  int setups = 0;
  const std::string self = PathName(programFile_);
  for (const std::string& name : ListProcessFiles()) {
    if (name == kEditorProgram) {
      UserInterface().ShowInformation(LoadResString(SEditorRunning));
      return false;
    }
    // Counts the usual program name and the name this setup was started under, so a renamed copy
    // is found too.
    if (name == "gssetup" || (!self.empty() && name == self)) ++setups;
  }
  // This process is in the list itself, so a count of 1 is normal and 2 means another setup is
  // running.
  if (setups >= 2) {
    UserInterface().ShowInformation(LoadResString(SSetupRunning));
    return false;
  }
  return true;
}

void TMainWizard::FormShow() {
  TBaseWizard::FormShow();
}

void TMainWizard::FormCloseQuery(bool& canClose) {
  // Set by WizardFinishClick and by a failed install, where the end is already decided; the value
  // passed in then stands and no question is asked.
  if (finishing_) return;
  TExitDialog dialog(this);
  canClose = ExecModal(dialog) == mrOk;
}

}  // namespace gs
