/*
 * Implements the environment pages of the options dialog: general settings, default languages,
 * style sheets, graph, the views' pages and the database type. Each page copies values from
 * TOptions into its controls in LoadOptions and back in SaveOptions, while SetDefaults changes the
 * controls alone. Some values are kept in the options as a stored TEnvironment. The pages that
 * edit those unpack it into a temporary object, change their own part and put the whole back, so
 * the parts of the other pages survive.
 */
#include "editor/options/environment_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "db/client_libraries.h"
#include "db/db_types.h"
#include "editor/grid/grid_dialogs.h"
#include "editor/options/file_associations.h"
#include "editor/options/options_dialog_strings.h"
#include "editor/properties/languages_frame.h"
#include "editor/views/environment.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "foundation/project_languages.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/browse_dialogs.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"
#include "uikit/ui_language.h"

namespace gs {

// Builds a new environment from what the options hold. The caller owns it, and changes to it reach
// the options only through PutEnvironmentIntoOptions.
std::unique_ptr<TEnvironment> EnvironmentOfOptions(const TOptions& options) {
  auto environment = std::make_unique<TEnvironment>();
  LoadEnvironmentFromOptions(*environment, options);
  return environment;
}

void PutEnvironmentIntoOptions(const TEnvironment& environment, TOptions& options) {
  StoreEnvironmentInOptions(environment, options);
}

namespace {

// A combo box that IGsValueList fills: captions shown, values kept as data.
class TComboValueList : public IGsValueList {
 public:
  // The box is borrowed, not owned. The adapter has no state besides the pointer, so it can be
  // made for a single fill and thrown away.
  explicit TComboValueList(QComboBox* box) : box_(box) {}
  void Clear() override { box_->clear(); }
  int Count() const override { return box_->count(); }
  void Insert(int index, const AnsiString& caption, const AnsiString& value) override {
    AddComboValue(box_, Utf8ToWide(caption), value, index);
  }
  int IndexOfValue(const AnsiString& value) const override { return IndexOfComboValue(box_, value); }
  bool Sorted() const override { return IsComboSorted(box_); }
  void SetSorted(bool sorted) override { SetComboSorted(box_, sorted); }

 private:
  QComboBox* box_;
};

bool IsExistingFolder(const std::string& path) {
  std::error_code error;
  // The overload with an error code is used so that an unreadable path counts as missing instead
  // of throwing. An empty path is refused before the file system is asked.
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

// --- Settings ------------------------------------------------------------------

TOptionsEnvironmentSettingsFrame::TOptionsEnvironmentSettingsFrame(QWidget* parent)
    : TOptionsFrame(parent), associations_(std::make_unique<TGsFileAssociations>()) {
  setObjectName(QStringLiteral("OptionsEnvironmentSettingsFrame"));
  auto* layout = new QVBoxLayout(this);
  // The index gives the group its role in the rest of the class: 0 settings, 1 restore, 2 other, 3
  // file associations.
  for (QGroupBox*& group : groups_) group = new QGroupBox(this);

  auto* settings = new QGridLayout(groups_[0]);
  DefaultDirectoryCombo = new QComboBox(groups_[0]);
  DefaultDirectoryCombo->setObjectName(QStringLiteral("DefaultDirectoryCombo"));
  DefaultDirectoryCombo->setEditable(true);
  // Typed text does not enter the list by itself; SaveOptions inserts it when it is new.
  DefaultDirectoryCombo->setInsertPolicy(QComboBox::NoInsert);
  DefaultDirectoryButton = new QPushButton(QStringLiteral("..."), groups_[0]);
  DefaultDirectoryButton->setObjectName(QStringLiteral("DefaultDirectoryButton"));
  DefaultDirectoryButton->setFixedWidth(25);
  DefaultNativeLanguageCombo = new QComboBox(groups_[0]);
  DefaultNativeLanguageCombo->setObjectName(QStringLiteral("DefaultNativeLanguageCombo"));
  DetectNativeLanguageCheck = new QCheckBox(groups_[0]);
  DetectNativeLanguageCheck->setObjectName(QStringLiteral("DetectNativeLanguageCheck"));
  UserInterfaceLanguageCombo = new QComboBox(groups_[0]);
  UserInterfaceLanguageCombo->setObjectName(QStringLiteral("UserInterfaceLanguageCombo"));
  for (QLabel*& label : labels_) label = new QLabel(groups_[0]);
  // The labels follow the rows: 0 directory, 1 native language, 2 user-interface language.
  // Retranslate relies on the same order.
  labels_[0]->setBuddy(DefaultDirectoryCombo);
  labels_[1]->setBuddy(DefaultNativeLanguageCombo);
  labels_[2]->setBuddy(UserInterfaceLanguageCombo);
  settings->addWidget(labels_[0], 0, 0);
  settings->addWidget(DefaultDirectoryCombo, 0, 1);
  settings->addWidget(DefaultDirectoryButton, 0, 2);
  settings->addWidget(labels_[1], 1, 0);
  settings->addWidget(DefaultNativeLanguageCombo, 1, 1, 1, 2);
  settings->addWidget(DetectNativeLanguageCheck, 2, 1, 1, 2);
  settings->addWidget(labels_[2], 3, 0);
  settings->addWidget(UserInterfaceLanguageCombo, 3, 1, 1, 2);
  settings->setColumnStretch(1, 1);
  layout->addWidget(groups_[0]);

  auto* middle = new QHBoxLayout;
  auto* restore = new QVBoxLayout(groups_[1]);
  RestoreDesktopCheck = new QCheckBox(groups_[1]);
  RestoreDesktopCheck->setObjectName(QStringLiteral("RestoreDesktopCheck"));
  RestoreProjectCheck = new QCheckBox(groups_[1]);
  RestoreProjectCheck->setObjectName(QStringLiteral("RestoreProjectCheck"));
  restore->addWidget(RestoreDesktopCheck);
  restore->addWidget(RestoreProjectCheck);
  restore->addStretch(1);
  middle->addWidget(groups_[1]);
  auto* other = new QGridLayout(groups_[2]);
  // The table holds the addresses of the member pointers, so the loop below can create the boxes
  // and assign the members in one go. The names underneath have to stay in the same order.
  QCheckBox** others[] = {&EnableHintCheck, &ShowLogFormCheck, &UseBackupCheck, &ShowTipsCheck,
                          &LiveLogCheck,    &PopupLogMessagesCheck, &AutoBuildCheck, &AutoSaveCheck};
  const char* otherNames[] = {"EnableHintCheck", "ShowLogFormCheck", "UseBackupCheck", "ShowTipsCheck",
                              "LiveLogCheck",    "PopupLogMessagesCheck", "AutoBuildCheck", "AutoSaveCheck"};
  for (int i = 0; i < 8; ++i) {
    *others[i] = new QCheckBox(groups_[2]);
    (*others[i])->setObjectName(QString::fromLatin1(otherNames[i]));
    // Four rows, filled column by column: box 5, PopupLogMessagesCheck, lands in row 5 % 4 = 1 and
    // column 5 / 4 = 1.
    other->addWidget(*others[i], i % 4, i / 4);
  }
  middle->addWidget(groups_[2], 1);
  layout->addLayout(middle);

  auto* associations = new QVBoxLayout(groups_[3]);
  // The position is the index passed to TGsFileAssociations, and it also selects the caption in
  // ShowAssociations. A new type has to be added at the same place in each list.
  const char* associationNames[] = {"GprCheck", "GpkCheck", "TmxCheck", "XliffCheck"};
  for (int i = 0; i < 4; ++i) {
    AssociationChecks[i] = new QCheckBox(groups_[3]);
    AssociationChecks[i]->setObjectName(QString::fromLatin1(associationNames[i]));
    associations->addWidget(AssociationChecks[i]);
  }
  layout->addWidget(groups_[3]);
  layout->addStretch(1);

  // The question is kept in a replaceable function, so the button can work without this dialog. An
  // empty result means that nothing was chosen.
  AskDirectory = [this](const std::string& start) {
    TGsBrowseDirectoryDialog dialog(this);
    // A folder that cannot be shown starts the dialog at the current one.
    std::error_code error;
    dialog.SetDirectory(IsExistingFolder(start) ? start : std::filesystem::current_path(error).string());
    if (ExecModal(dialog) != QDialog::Accepted) return std::string();
    return dialog.GetDirectory();
  };
  connect(DefaultDirectoryCombo, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { DefaultDirectoryComboSelect(index); });
  connect(DefaultDirectoryButton, &QPushButton::clicked, this, [this] { DefaultDirectoryButtonClick(); });
  // The signal comes from a choice of the user and not from setCurrentIndex, and loading_ guards
  // it further. The page does not switch the language itself: it tells the user, and SaveOptions
  // stores the code.
  connect(UserInterfaceLanguageCombo, qOverload<int>(&QComboBox::activated), this, [this] {
    if (!loading_) UserInterface().ShowInformation(LoadResString(SOptionsUiLanguageNextStart));
  });
  // This first call also fills the two language lists, which are empty until now.
  Retranslate();
}

TOptionsEnvironmentSettingsFrame::~TOptionsEnvironmentSettingsFrame() = default;

// Takes over the object and destroys the former one. It must not be null, since the page uses it
// without asking. The captions and check marks follow at the next LoadOptions.
void TOptionsEnvironmentSettingsFrame::SetAssociations(std::unique_ptr<TGsFileAssociations> associations) {
  associations_ = std::move(associations);
}

void TOptionsEnvironmentSettingsFrame::Retranslate() {
  groups_[0]->setTitle(ToQString(SOptionsSettingsGroup));
  groups_[1]->setTitle(ToQString(SOptionsRestoreGroup));
  groups_[2]->setTitle(ToQString(SOptionsOtherGroup));
  groups_[3]->setTitle(ToQString(SOptionsAssociationsGroup));
  labels_[0]->setText(ToQString(SOptionsDefaultDirectory));
  labels_[1]->setText(ToQString(SOptionsDefaultNativeLanguage));
  labels_[2]->setText(ToQString(SOptionsUserInterfaceLanguage));
  DetectNativeLanguageCheck->setText(ToQString(SOptionsDetectNativeLanguage));
  RestoreDesktopCheck->setText(ToQString(SOptionsRestoreDesktop));
  RestoreProjectCheck->setText(ToQString(SOptionsRestoreProject));
  EnableHintCheck->setText(ToQString(SOptionsEnableHint));
  EnableHintCheck->setToolTip(ToQString(SOptionsEnableHintHint));
  ShowLogFormCheck->setText(ToQString(SOptionsShowLog));
  UseBackupCheck->setText(ToQString(SOptionsUseBackup));
  ShowTipsCheck->setText(ToQString(SOptionsShowTips));
  LiveLogCheck->setText(ToQString(SOptionsLiveLog));
  PopupLogMessagesCheck->setText(ToQString(SOptionsPopupLogMessages));
  AutoBuildCheck->setText(ToQString(SOptionsAutoBuild));
  AutoSaveCheck->setText(ToQString(SOptionsAutoSave));
  ShowAssociations();
  // The language lists carry captions of their own.
  const AnsiString native = GetComboValue(DefaultNativeLanguageCombo);
  // Filling clears the list and with it the selection. The chosen code was read beforehand and is
  // selected again afterwards; the user-interface language below is treated the same way.
  FillLanguages();
  SetComboValue(DefaultNativeLanguageCombo, native, 0);
  const int ui = GetComboInteger(UserInterfaceLanguageCombo);
  FillUiLanguages();
  SetComboInteger(UserInterfaceLanguageCombo, ui, false);
}

void TOptionsEnvironmentSettingsFrame::FillLanguages() {
  // The adapter can go at the end of this call, because the entries are kept by the combo box.
  TComboValueList list(DefaultNativeLanguageCombo);
  FillLanguageComboBox(list, WideToUtf8(LoadResString(SOptionsSelectEachTime)), nullptr);
}

void TOptionsEnvironmentSettingsFrame::FillUiLanguages() {
  QComboBox* box = UserInterfaceLanguageCombo;
  box->clear();
  // The fixed entries come first: 0 for no stored language and 9 for English. LoadOptions falls
  // back to the first of them when the stored language is not in the list.
  AddComboInteger(box, LoadResString(SOptionsUiDefault), 0);
  AddComboInteger(box, LoadResString(SOptionsUiEnglish), 9);
  std::vector<std::uint32_t> locales;
  GetAvailableUiLocales(locales, std::string(), true);
  for (std::uint32_t lcid : locales) {
    // These two are in the list already and would otherwise appear twice.
    if (lcid == 0 || lcid == 9) continue;
    TGsSystemLanguage language;
    // A locale that the language tables cannot describe is left out, as there would be no name to
    // show.
    if (!language.LoadFromWindows(lcid)) continue;
    WideString name = language.NativeName.empty() ? language.GetDisplayName(true) : language.NativeName;
    // A locale of a country shows the country too.
    if (language.Locales.Count() > 0 && (lcid >> 10) != 0) {
      // The bits above the low ten tell a country's locale from a bare language: 0x040B >> 10 is
      // 1, so its country is added in brackets, while 0x000B >> 10 is 0 and shows the language
      // name alone.
      const TGsSystemLocale& locale = *language.Locales.GetLocale(0);
      if (!locale.NativeName.empty()) name += u" (" + locale.NativeName + u")";
    }
    AddComboInteger(box, name, static_cast<int>(lcid));
  }
}

void TOptionsEnvironmentSettingsFrame::ShowAssociations() {
  const ResourceString* captions[] = {&SOptionsAssociateGpr, &SOptionsAssociateGpk, &SOptionsAssociateTmx,
                                      &SOptionsAssociateXliff};
  for (int i = 0; i < 4; ++i) {
    WideString caption = LoadResString(*captions[i]);
    // State 2 means that another program is registered for the type; its name is added to the
    // caption. associationStates_ is filled by LoadOptions, so the captions have to be renewed
    // after it changes.
    if (associationStates_[i] == 2)
      caption = Format(SOptionsCurrentlyAssociated, {caption, Utf8ToWide(associations_->GetRegisteredProgram(i))});
    AssociationChecks[i]->setText(ToQString(caption));
  }
}

// Copies the options into the controls. loading_ is set meanwhile, so that no change made here is
// taken for a choice of the user.
void TOptionsEnvironmentSettingsFrame::LoadOptions(TOptions& options) {
  loading_ = true;
  DefaultDirectoryCombo->clear();
  std::vector<std::string> folders = options.Settings.Directories;
  // With no folders stored, the list starts with the program folder: the one of the options if it
  // is set, else the one this page already has.
  if (folders.empty()) folders.push_back(options.ProgramFolder.empty() ? ProgramFolder : options.ProgramFolder);
  for (const std::string& folder : folders) DefaultDirectoryCombo->addItem(Utf8ToQString(folder));
  // The first folder is the default one; the others are those used before it.
  DefaultDirectoryCombo->setCurrentIndex(0);
  // Remembered for SetDefaults, which gets no options. A folder that is already set is kept.
  if (ProgramFolder.empty()) ProgramFolder = options.ProgramFolder;

  // The stored code selects its item exactly; else nothing.
  const int native = IndexOfComboValue(DefaultNativeLanguageCombo, WideToUtf8(options.Languages.Native));
  // An unknown code gives -1, which clears the selection; SaveOptions then stores an empty code.
  DefaultNativeLanguageCombo->setCurrentIndex(native);
  DetectNativeLanguageCheck->setChecked(options.Languages.DetectNative);
  const std::uint32_t ui = options.Languages.Ui.empty() ? 0 : LocaleCodeToLcid(WideToUtf8(options.Languages.Ui));
  SetComboInteger(UserInterfaceLanguageCombo, static_cast<int>(ui), false);
  // A language whose resource is not available has no entry, so the first one, the default, is
  // selected instead.
  if (UserInterfaceLanguageCombo->currentIndex() < 0) UserInterfaceLanguageCombo->setCurrentIndex(0);

  // This flag is part of the stored environment, unlike the project flag below, which is an option
  // of its own.
  RestoreDesktopCheck->setChecked(EnvironmentOfOptions(options)->Restore);
  RestoreProjectCheck->setChecked(options.Projects.Restore);
  const TSettingsOptions& s = options.Settings;
  EnableHintCheck->setChecked(s.Hint);
  ShowLogFormCheck->setChecked(s.ShowLog);
  UseBackupCheck->setChecked(s.UseBackup);
  ShowTipsCheck->setChecked(s.ShowTips);
  LiveLogCheck->setChecked(s.LiveLog);
  PopupLogMessagesCheck->setChecked(s.PopupLogMessages);
  AutoBuildCheck->setChecked(s.AutoBuild);
  AutoSaveCheck->setChecked(s.AutoSave);

  for (int i = 0; i < 4; ++i) {
    associationStates_[i] = associations_->GetState(i);
    // The box is checked only for state 1, when the type belongs to this program. A type of
    // another program starts unchecked and has that program's name in its caption.
    AssociationChecks[i]->setChecked(associationStates_[i] == 1);
  }
  ShowAssociations();
  loading_ = false;
}

void TOptionsEnvironmentSettingsFrame::SaveOptions(TOptions& options) {
  const QString text = DefaultDirectoryCombo->currentText();
  // A folder typed by hand goes to the front, which makes it the default. One that is in the list
  // already is not added a second time.
  if (DefaultDirectoryCombo->findText(text) < 0) DefaultDirectoryCombo->insertItem(0, text);
  std::vector<std::string> folders;
  for (int i = 0; i < DefaultDirectoryCombo->count(); ++i)
    folders.push_back(QStringToUtf8(DefaultDirectoryCombo->itemText(i)));
  // The whole list is stored in its shown order, so the order carries the choice of the default
  // folder.
  options.Settings.SetDirectories(folders);

  options.Languages.Native =
      DefaultNativeLanguageCombo->currentIndex() >= 0 ? Utf8ToWide(GetComboValue(DefaultNativeLanguageCombo)) : u"";
  options.Languages.DetectNative = DetectNativeLanguageCheck->isChecked();
  const int ui = GetComboInteger(UserInterfaceLanguageCombo);
  // 0 is stored as an empty text and not as a code; LoadOptions turns the empty text back into 0.
  options.Languages.Ui = ui == 0 ? WideString() : Utf8ToWide(LcidToLocaleCode(static_cast<std::uint32_t>(ui)));

  // The environment is unpacked, changed in one field and written back, which leaves the settings
  // of the view, grid and graph pages as they are.
  std::unique_ptr<TEnvironment> environment = EnvironmentOfOptions(options);
  environment->Restore = RestoreDesktopCheck->isChecked();
  PutEnvironmentIntoOptions(*environment, options);
  options.Projects.Restore = RestoreProjectCheck->isChecked();
  TSettingsOptions& s = options.Settings;
  s.Hint = EnableHintCheck->isChecked();
  s.ShowLog = ShowLogFormCheck->isChecked();
  s.UseBackup = UseBackupCheck->isChecked();
  s.ShowTips = ShowTipsCheck->isChecked();
  s.LiveLog = LiveLogCheck->isChecked();
  s.PopupLogMessages = PopupLogMessagesCheck->isChecked();
  s.AutoBuild = AutoBuildCheck->isChecked();
  s.AutoSave = AutoSaveCheck->isChecked();

  // A box of another program's type that stays unchecked changes nothing.
  for (int i = 0; i < 4; ++i) {
    // The state is read again here, since it may have changed after the page was loaded. A checked
    // box registers its type in any state, while an unchecked one removes only a registration that
    // is this program's own.
    const int state = associations_->GetState(i);
    if (AssociationChecks[i]->isChecked())
      associations_->Register(i);
    else if (state == 1)
      associations_->Unregister(i);
  }
}

// Lets the user leave only when the default folder exists. Otherwise the page's node is selected
// in the tree again, the combo box gets the focus and a message names the folder. The node may be
// null; the tree is then left alone.
bool TOptionsEnvironmentSettingsFrame::CanLeave(QTreeWidgetItem* node) {
  const QString text = DefaultDirectoryCombo->currentText();
  if (IsExistingFolder(QStringToUtf8(text))) return true;
  if (node && node->treeWidget()) node->treeWidget()->setCurrentItem(node);
  DefaultDirectoryCombo->setFocus();
  UserInterface().ShowInformation(Format(SOptionsDirectoryMissing, {FromQString(text)}));
  return false;
}

// Sets the controls and leaves the options untouched until SaveOptions. The user-interface
// language and the file associations keep what they show.
void TOptionsEnvironmentSettingsFrame::SetDefaults() {
  const QString folder = Utf8ToQString(ProgramFolder);
  const int at = DefaultDirectoryCombo->findText(folder);
  // An existing entry is removed first, so the program folder moves to the front and is not listed
  // twice. The other folders stay behind it.
  if (at >= 0) DefaultDirectoryCombo->removeItem(at);
  DefaultDirectoryCombo->insertItem(0, folder);
  DefaultDirectoryCombo->setCurrentIndex(0);
  DefaultNativeLanguageCombo->setCurrentIndex(0);
  DetectNativeLanguageCheck->setChecked(false);
  RestoreDesktopCheck->setChecked(true);
  RestoreProjectCheck->setChecked(false);
  for (QCheckBox* box : {EnableHintCheck, ShowLogFormCheck, UseBackupCheck, ShowTipsCheck, LiveLogCheck,
                         PopupLogMessagesCheck, AutoBuildCheck, AutoSaveCheck})
    box->setChecked(true);
}

// Moves the picked folder to the front, because the first entry is the default. From A, B, C,
// picking index 2 gives C, A, B. Index 0 is in place already, and a negative one means no entry.
void TOptionsEnvironmentSettingsFrame::DefaultDirectoryComboSelect(int index) {
  if (index <= 0) return;
  // The text has to be read before the entry is removed.
  const QString text = DefaultDirectoryCombo->itemText(index);
  DefaultDirectoryCombo->removeItem(index);
  DefaultDirectoryCombo->insertItem(0, text);
  DefaultDirectoryCombo->setCurrentIndex(0);
}

// Asks for a folder, starting from the text in the box, typed or picked. The answer goes to the
// front of the list in the same way as a picked entry; an empty one changes nothing.
void TOptionsEnvironmentSettingsFrame::DefaultDirectoryButtonClick() {
  if (!AskDirectory) return;
  const std::string folder = AskDirectory(QStringToUtf8(DefaultDirectoryCombo->currentText()));
  if (folder.empty()) return;
  const QString text = Utf8ToQString(folder);
  const int at = DefaultDirectoryCombo->findText(text);
  if (at >= 0) DefaultDirectoryCombo->removeItem(at);
  DefaultDirectoryCombo->insertItem(0, text);
  DefaultDirectoryCombo->setCurrentIndex(0);
}

// --- Default languages -----------------------------------------------------------------

TOptionsEnvironmentLanguagesFrame::TOptionsEnvironmentLanguagesFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsEnvironmentLanguagesFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Frame = new TLanguagesFrame(this);
  layout->addWidget(Frame);
}

// Empty codes are dropped here, so a blank entry in the options adds no language to the list.
void TOptionsEnvironmentLanguagesFrame::AddLanguageCode(const AnsiString& code) {
  if (!code.empty()) Frame->AddLanguageCode(code);
}

void TOptionsEnvironmentLanguagesFrame::ClearLanguages() { Frame->ClearLanguages(); }

std::vector<AnsiString> TOptionsEnvironmentLanguagesFrame::GetLanguageCodes() const {
  std::vector<AnsiString> codes;
  // The codes are derived anew from the language objects in the frame, in the order shown; the
  // texts that were loaded are not kept.
  for (int i = 0; i < Frame->LanguageCount(); ++i) codes.push_back(GetCultureCode(*Frame->GetLanguage(i)));
  return codes;
}

void TOptionsEnvironmentLanguagesFrame::LoadOptions(TOptions& options) {
  // The list is replaced, not extended, so loading twice gives no duplicates.
  ClearLanguages();
  for (const WideString& code : options.Languages.Languages) AddLanguageCode(WideToUtf8(code));
  if (Frame->LanguageCount() > 0) Frame->LanguageView()->setCurrentRow(0);
  // Called last, so that the frame's controls match the new list and its selected row.
  Frame->UpdateControls();
}

void TOptionsEnvironmentLanguagesFrame::SaveOptions(TOptions& options) {
  // AddLanguage is called once per code below, so the old list has to be emptied first or the
  // languages would pile up with each save.
  options.Languages.ClearLanguages();
  for (const AnsiString& code : GetLanguageCodes()) options.Languages.AddLanguage(Utf8ToWide(code));
}

// The default is an empty list. The controls are updated because the frame was changed from
// outside.
void TOptionsEnvironmentLanguagesFrame::SetDefaults() {
  ClearLanguages();
  Frame->UpdateControls();
}

// --- Style sheets --------------------------------------------------------------------

TOptionsEnvironmentStyleSheetsFrame::TOptionsEnvironmentStyleSheetsFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsEnvironmentStyleSheetsFrame"));
  auto* layout = new QVBoxLayout(this);
  group_ = new QGroupBox(this);
  auto* grid = new QGridLayout(group_);
  // Row 0 is the document style sheet and row 1 the one for reports. The arrays and labels_ share
  // this index.
  QLineEdit** edits[] = {&DocumentStyleSheetEdit, &ReportStyleSheetEdit};
  QPushButton** buttons[] = {&DocumentStyleSheetButton, &ReportStyleSheetButton};
  const char* editNames[] = {"DocumentStyleSheetEdit", "ReportStyleSheetEdit"};
  const char* buttonNames[] = {"DocumentStyleSheetButton", "ReportStyleSheetButton"};
  for (int i = 0; i < 2; ++i) {
    *edits[i] = new QLineEdit(group_);
    (*edits[i])->setObjectName(QString::fromLatin1(editNames[i]));
    *buttons[i] = new QPushButton(QStringLiteral("..."), group_);
    (*buttons[i])->setObjectName(QString::fromLatin1(buttonNames[i]));
    (*buttons[i])->setFixedWidth(25);
    labels_[i] = new QLabel(group_);
    labels_[i]->setBuddy(*edits[i]);
    grid->addWidget(labels_[i], i, 0);
    grid->addWidget(*edits[i], i, 1);
    grid->addWidget(*buttons[i], i, 2);
  }
  layout->addWidget(group_);
  layout->addStretch(1);
  // Can be replaced like AskDirectory on the settings page. The current file name is passed in as
  // the starting point, and an empty result means that the user cancelled.
  AskStyleSheet = [this](const std::string& fileName) {
    std::string chosen = fileName;
    if (!BrowseOpenFile(WideString(), LoadResString(SOptionsStyleSheetFilter), chosen, this)) return std::string();
    return chosen;
  };
  connect(DocumentStyleSheetButton, &QPushButton::clicked, this, [this] { DocumentStyleSheetButtonClick(); });
  connect(ReportStyleSheetButton, &QPushButton::clicked, this, [this] { ReportStyleSheetButtonClick(); });
  Retranslate();
}

void TOptionsEnvironmentStyleSheetsFrame::Retranslate() {
  group_->setTitle(ToQString(SOptionsStyleSheetsGroup));
  labels_[0]->setText(ToQString(SOptionsDocumentStyleSheet));
  labels_[1]->setText(ToQString(SOptionsReportStyleSheet));
}

void TOptionsEnvironmentStyleSheetsFrame::LoadOptions(TOptions& options) {
  DocumentStyleSheetEdit->setText(ToQString(options.Settings.DocumentStyleSheet));
  ReportStyleSheetEdit->setText(ToQString(options.Settings.ReportStyleSheet));
}

void TOptionsEnvironmentStyleSheetsFrame::SaveOptions(TOptions& options) {
  // The text is stored as it stands in the box; it may be empty, which is also the default.
  options.Settings.DocumentStyleSheet = FromQString(DocumentStyleSheetEdit->text());
  options.Settings.ReportStyleSheet = FromQString(ReportStyleSheetEdit->text());
}

void TOptionsEnvironmentStyleSheetsFrame::SetDefaults() {
  DocumentStyleSheetEdit->clear();
  ReportStyleSheetEdit->clear();
}

void TOptionsEnvironmentStyleSheetsFrame::Browse(QLineEdit* edit) {
  if (!AskStyleSheet) return;
  const std::string chosen = AskStyleSheet(QStringToUtf8(edit->text()));
  // An empty answer keeps the name that was there, so cancelling does not clear the field.
  if (!chosen.empty()) edit->setText(Utf8ToQString(chosen));
}

void TOptionsEnvironmentStyleSheetsFrame::DocumentStyleSheetButtonClick() { Browse(DocumentStyleSheetEdit); }
void TOptionsEnvironmentStyleSheetsFrame::ReportStyleSheetButtonClick() { Browse(ReportStyleSheetEdit); }

// --- Graph -----------------------------------------------------------------------

TOptionsEnvironmentGraphFrame::TOptionsEnvironmentGraphFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsEnvironmentGraphFrame"));
  auto* layout = new QVBoxLayout(this);
  gridGroup_ = new QGroupBox(this);
  auto* grid = new QGridLayout(gridGroup_);
  VisibleCheckBox = new QCheckBox(gridGroup_);
  VisibleCheckBox->setObjectName(QStringLiteral("VisibleCheckBox"));
  SnapCheckBox = new QCheckBox(gridGroup_);
  SnapCheckBox->setObjectName(QStringLiteral("SnapCheckBox"));
  CXEdit = new QLineEdit(gridGroup_);
  CXEdit->setObjectName(QStringLiteral("CXEdit"));
  CYEdit = new QLineEdit(gridGroup_);
  CYEdit->setObjectName(QStringLiteral("CYEdit"));
  cxLabel_ = new QLabel(gridGroup_);
  cxLabel_->setBuddy(CXEdit);
  cyLabel_ = new QLabel(gridGroup_);
  cyLabel_->setBuddy(CYEdit);
  grid->addWidget(VisibleCheckBox, 0, 0);
  grid->addWidget(SnapCheckBox, 1, 0);
  grid->addWidget(cxLabel_, 0, 1);
  grid->addWidget(CXEdit, 0, 2);
  grid->addWidget(cyLabel_, 1, 1);
  grid->addWidget(CYEdit, 1, 2);
  layout->addWidget(gridGroup_);
  optionsGroup_ = new QGroupBox(this);
  auto* options = new QVBoxLayout(optionsGroup_);
  OptionsListBox = new QListWidget(optionsGroup_);
  OptionsListBox->setObjectName(QStringLiteral("OptionsListBox"));
  // One row per entry of GraphOptionTable, in its order, because the row number is also the bit
  // number in the option set. The rows get their texts in Retranslate.
  for (int i = 0; i < GraphOptionTable.Count; ++i) {
    auto* item = new QListWidgetItem(OptionsListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  options->addWidget(OptionsListBox);
  layout->addWidget(optionsGroup_, 1);
  Retranslate();
}

void TOptionsEnvironmentGraphFrame::Retranslate() {
  gridGroup_->setTitle(ToQString(SOptionsGraphGridGroup));
  optionsGroup_->setTitle(ToQString(SOptionsOptionsGroup));
  VisibleCheckBox->setText(ToQString(SOptionsGraphDisplayGrid));
  SnapCheckBox->setText(ToQString(SOptionsGraphSnap));
  cxLabel_->setText(ToQString(SOptionsGraphXSize));
  cyLabel_->setText(ToQString(SOptionsGraphYSize));
  // Bounded by the table and by the list, since item() gives null for a row that does not exist.
  for (int i = 0; i < GraphOptionTable.Count && i < OptionsListBox->count(); ++i)
    OptionsListBox->item(i)->setText(ToQString(ViewOptionLabel(GraphOptionTable, i)));
}

// Packs the check marks into bits, row i into bit i: rows 0 and 2 checked give 1 + 4 = 5. A 32-bit
// set has room for rows 0 to 31.
std::uint32_t TOptionsEnvironmentGraphFrame::GetOptionSet() const {
  std::uint32_t set = 0;
  for (int i = 0; i < OptionsListBox->count(); ++i)
    if (OptionsListBox->item(i)->checkState() == Qt::Checked) set |= 1u << i;
  return set;
}

// The reverse of GetOptionSet: 5 checks rows 0 and 2 and unchecks the rest. Bits beyond the last
// row are ignored, so they are gone from the set the next time it is read from the list.
void TOptionsEnvironmentGraphFrame::SetOptionSet(std::uint32_t set) {
  for (int i = 0; i < OptionsListBox->count(); ++i)
    OptionsListBox->item(i)->setCheckState((set >> i) & 1u ? Qt::Checked : Qt::Unchecked);
}

void TOptionsEnvironmentGraphFrame::LoadFrom(const TEnvironment& environment) {
  const TEnvironmentGraph& graph = environment.Graph.Values;
  SetOptionSet(graph.Options);
  VisibleCheckBox->setChecked(graph.Grid.Visible);
  SnapCheckBox->setChecked(graph.Grid.Snap);
  CXEdit->setText(QString::number(graph.Grid.HorzSpacing));
  CYEdit->setText(QString::number(graph.Grid.VertSpacing));
}

void TOptionsEnvironmentGraphFrame::SaveTo(TEnvironment& environment) const {
  auto whole = [](const QLineEdit* edit) {
    bool ok = false;
    // Blanks around the number are allowed: " 8 " gives 8, while "8.5" or an empty field raises
    // the exception with the text as typed.
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok) throw Exception(SOptionsNotAnInteger, {FromQString(edit->text())});
    return value;
  };
  // Both sizes are checked before anything changes.
  const int cx = whole(CXEdit);
  const int cy = whole(CYEdit);
  TEnvironmentGraph& graph = environment.Graph.Values;
  graph.Options = GetOptionSet();
  graph.Grid.Visible = VisibleCheckBox->isChecked();
  graph.Grid.Snap = SnapCheckBox->isChecked();
  graph.Grid.HorzSpacing = cx;
  graph.Grid.VertSpacing = cy;
}

void TOptionsEnvironmentGraphFrame::LoadOptions(TOptions& options) { LoadFrom(*EnvironmentOfOptions(options)); }

void TOptionsEnvironmentGraphFrame::SaveOptions(TOptions& options) {
  std::unique_ptr<TEnvironment> environment = EnvironmentOfOptions(options);
  // If a size is not a number this throws, and the options are left as they were, because the
  // write-back below is not reached.
  SaveTo(*environment);
  PutEnvironmentIntoOptions(*environment, options);
}

// The grid is hidden by default, but snapping is on, with a spacing of 8 both ways.
void TOptionsEnvironmentGraphFrame::SetDefaults() {
  SetOptionSet(TEnvironmentGraph::kDefaultOptions);
  VisibleCheckBox->setChecked(false);
  SnapCheckBox->setChecked(true);
  CXEdit->setText(QStringLiteral("8"));
  CYEdit->setText(QStringLiteral("8"));
}

// Puts the graph page's frame into a dialog of its own, so both places share the same controls and
// the same defaults. The dialog itself neither loads nor saves; the frame's LoadFrom and SaveTo do
// that on an environment.
TGraphOptionsDialog::TGraphOptionsDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("GraphOptionsDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TOptionsEnvironmentGraphFrame(ClientArea());
  frame_->setObjectName(QStringLiteral("Frame"));
  layout->addWidget(frame_);
  Retranslate();
}

void TGraphOptionsDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SOptionsGraphDialogCaption));
}

void TGraphOptionsDialog::SetDefaults() { frame_->SetDefaults(); }

// --- The views' pages -----------------------------------------------------------------

TOptionsEnvironmentViewPage::TOptionsEnvironmentViewPage(TViewPageKind kind, QWidget* parent)
    : TOptionsFrame(parent), kind_(kind), defaults_(std::make_unique<TEnvironment>()) {
  const char* names[] = {"OptionsEnvironmentTreeFrame", "OptionsEnvironmentValidateFrame",
                         "OptionsEnvironmentStatusFrame", "OptionsEnvironmentNodeFrame"};
  // The kind is used as an index, so the names have to follow the order of TViewPageKind.
  setObjectName(QString::fromLatin1(names[kind]));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The frame is built over a section of defaults_, which is a member so that the section stays
  // valid while the page is in use. SettingsOf needs kind_, which the initialiser list has already
  // set.
  frame_ = new TOptionsEnvironmentViewFrame(SettingsOf(*defaults_), this);
  layout->addWidget(frame_);
}

// Defined here because destroying the unique_ptr needs the complete TEnvironment.
TOptionsEnvironmentViewPage::~TOptionsEnvironmentViewPage() = default;

// Picks the part of the environment that this page edits. The result refers into the environment
// passed in and is valid only as long as that lives. The node view is also the answer for a kind
// the switch does not list, so there is always a result.
TEnvironmentFontControl& TOptionsEnvironmentViewPage::SettingsOf(TEnvironment& environment) const {
  switch (kind_) {
    case vpTree: return environment.Tree;
    case vpValidate: return environment.Page.ValidateView;
    case vpStatus: return environment.Page.StatusView;
    case vpNode: break;
  }
  return environment.Page.NodeView;
}

void TOptionsEnvironmentViewPage::LoadOptions(TOptions& options) {
  std::unique_ptr<TEnvironment> environment = EnvironmentOfOptions(options);
  frame_->LoadOptions(SettingsOf(*environment));
}

void TOptionsEnvironmentViewPage::SaveOptions(TOptions& options) {
  std::unique_ptr<TEnvironment> environment = EnvironmentOfOptions(options);
  // Writes into the section of the local copy, so that the write-back that follows carries the
  // page's changes together with everything else.
  frame_->SaveOptions(SettingsOf(*environment));
  PutEnvironmentIntoOptions(*environment, options);
}

void TOptionsEnvironmentViewPage::SetDefaults() { frame_->SetDefaults(); }
void TOptionsEnvironmentViewPage::Retranslate() { frame_->Retranslate(); }

TOptionsEnvironmentGridPage::TOptionsEnvironmentGridPage(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsEnvironmentGridFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TOptionsEnvironmentGridFrame(this);
  layout->addWidget(frame_);
}

void TOptionsEnvironmentGridPage::LoadOptions(TOptions& options) {
  // The temporary environment lives until the end of this statement, which covers the whole call.
  frame_->LoadOptions(EnvironmentOfOptions(options)->Grid);
}

void TOptionsEnvironmentGridPage::SaveOptions(TOptions& options) {
  std::unique_ptr<TEnvironment> environment = EnvironmentOfOptions(options);
  frame_->SaveOptions(environment->Grid);
  PutEnvironmentIntoOptions(*environment, options);
}

void TOptionsEnvironmentGridPage::SetDefaults() { frame_->SetDefaults(); }
void TOptionsEnvironmentGridPage::Retranslate() { frame_->Retranslate(); }

TOptionsEnvironmentTaskPage::TOptionsEnvironmentTaskPage(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsEnvironmentTaskFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TOptionsEnvironmentTaskFrame(this);
  layout->addWidget(frame_);
}

void TOptionsEnvironmentTaskPage::LoadOptions(TOptions& options) {
  frame_->LoadOptions(EnvironmentOfOptions(options)->Page.TaskView);
}

void TOptionsEnvironmentTaskPage::SaveOptions(TOptions& options) {
  std::unique_ptr<TEnvironment> environment = EnvironmentOfOptions(options);
  // Only the task view's part is changed; the rest of the environment is written back as it was
  // read.
  frame_->SaveOptions(environment->Page.TaskView);
  PutEnvironmentIntoOptions(*environment, options);
}

void TOptionsEnvironmentTaskPage::SetDefaults() { frame_->SetDefaults(); }
void TOptionsEnvironmentTaskPage::Retranslate() { frame_->Retranslate(); }

// --- Database ---------------------------------------------------------------------

TOptionsDatabaseFrame::TOptionsDatabaseFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsDatabaseFrame"));
  auto* layout = new QVBoxLayout(this);
  group_ = new QGroupBox(this);
  auto* form = new QFormLayout(group_);
  DefaultDatabaseTypeCombo = new QComboBox(group_);
  DefaultDatabaseTypeCombo->setObjectName(QStringLiteral("DefaultDatabaseTypeCombo"));
  label_ = new QLabel(group_);
  label_->setBuddy(DefaultDatabaseTypeCombo);
  form->addRow(label_, DefaultDatabaseTypeCombo);
  layout->addWidget(group_);
  layout->addStretch(1);
  Retranslate();
}

// Builds the list in the current language and keeps the selected type. It serves both the first
// fill and each change of language, through Retranslate.
void TOptionsDatabaseFrame::FillTypes() {
  const int selected = GetComboInteger(DefaultDatabaseTypeCombo);
  // The selection is noted apart from the value, because a box without a selection has to stay
  // that way after the refill.
  const bool any = DefaultDatabaseTypeCombo->currentIndex() >= 0;
  DefaultDatabaseTypeCombo->clear();
  // The types the database frames offer for database targets, in their order.
  const struct {
    TGsDatabaseType Type;
    const ResourceString* Name;
  } types[] = {{dtDBISAM, &SOptionsDbDbisam},     {dtDB2, &SOptionsDbDb2},       {dtInterbase, &SOptionsDbInterbase},
               {dtOracle, &SOptionsDbOracle},     {dtMySQL, &SOptionsDbMySql},   {dtParadox, &SOptionsDbParadox},
               {dtDBase, &SOptionsDbDbase},       {dtBDE, &SOptionsDbBde},       {dtADO, &SOptionsDbAdo}};
  // Types that are not available on this machine are left out, so the position in the list says
  // nothing about the type. The type itself is stored with each entry and is used to find it
  // again.
  for (const auto& type : types)
    if (IsDatabaseTypeAvailable(type.Type)) AddComboInteger(DefaultDatabaseTypeCombo, LoadResString(*type.Name), type.Type);
  if (any) SetComboInteger(DefaultDatabaseTypeCombo, selected, false);
}

void TOptionsDatabaseFrame::Retranslate() {
  group_->setTitle(ToQString(SOptionsSettingsGroup));
  label_->setText(ToQString(SOptionsDefaultDatabaseType));
  FillTypes();
}

void TOptionsDatabaseFrame::LoadOptions(TOptions& options) {
  // A stored type that is not in the list leaves the box without a selection.
  SetComboInteger(DefaultDatabaseTypeCombo, static_cast<int>(options.Database.DatabaseType), false);
}

void TOptionsDatabaseFrame::SaveOptions(TOptions& options) {
  // A type the list lacks was shown as no selection; it is stored as 0.
  const int type = DefaultDatabaseTypeCombo->currentIndex() >= 0 ? GetComboInteger(DefaultDatabaseTypeCombo) : 0;
  options.Database.DatabaseType = static_cast<TOptionsDatabaseType>(type);
}

// Goes by the type and not by the position, since the first entry may be another type when DBISAM
// is not available.
void TOptionsDatabaseFrame::SetDefaults() { SetComboInteger(DefaultDatabaseTypeCombo, dtDBISAM, false); }

}  // namespace gs
