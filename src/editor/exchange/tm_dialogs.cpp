/*
 * Lets the user manage translation memories: create or connect them, edit their users, block words
 * and documents, and run maintenance such as backup, repair and import. The main dialog works on a
 * list owned by its caller; the selected row of its list box decides which memory the pages show
 * and the buttons act on. Long operations run between BeginOperation and EndOperation, which route
 * progress into the dialog, and Run turns exceptions into message boxes. Most settings are loaded
 * by ReadFromList and stored by WriteToList after OK, while some go into the list at once.
 */
#include "editor/exchange/tm_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "editor/exchange/database_frames.h"
#include "editor/exchange/exchange_strings.h"
#include "editor/exchange/export_wizard.h"
#include "editor/exchange/login_dialogs.h"
#include "editor/exchange/tm_statistics_dialog.h"
#include "exchange/reports/report_strings.h"
#include "exchange/reports/tm_statistics_memory.h"
#include "foundation/program_folders.h"
#include "foundation/locales.h"
#include "foundation/scope_exit.h"
#include "foundation/statuses.h"
#include "foundation/string_utils.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/bridge/engine_memory.h"
#include "exchange/import/importer.h"
#include "tm/bridge/tmx_memory_import.h"
#include "tm/engine/tm51_reader.h"
#include "tm/engine/tm_backup.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"
#include "tm/engine/import_items.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

QLineEdit* PasswordLineEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setEchoMode(QLineEdit::Password);
  // Besides hiding the characters, asks input methods not to predict from the password or keep it.
  edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
  return edit;
}

// Both ends are included. The status number is stored as item data, because the row differs from
// it whenever the range does not start at zero; readers must therefore use currentData and not the
// row.
void FillStatuses(QComboBox* combo, int first, int last) {
  combo->clear();
  for (int s = first; s <= last; ++s) combo->addItem(ToQString(TranslationStatusNames[static_cast<std::size_t>(s)]), s);
}

// A value that is not in the combo gives -1 from findData, which max turns into 0, so the first
// entry is chosen instead of none.
void SelectData(QComboBox* combo, int value) { combo->setCurrentIndex(std::max(0, combo->findData(value))); }

}  // namespace

// ---------------------------------------------------------------------------
// TTranslationMemoryDialog

TTranslationMemoryDialog::TTranslationMemoryDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("TranslationMemoryDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  nameGroup_ = new QGroupBox(ClientArea());
  nameEdit_ = new QLineEdit(nameGroup_);
  nameEdit_->setObjectName(QStringLiteral("NameEdit"));
  (new QVBoxLayout(nameGroup_))->addWidget(nameEdit_);
  languageGroup_ = new QGroupBox(ClientArea());
  languageCombo_ = new QComboBox(languageGroup_);
  languageCombo_->setObjectName(QStringLiteral("LanguageComboBox"));
  (new QVBoxLayout(languageGroup_))->addWidget(languageCombo_);
  optionsGroup_ = new QGroupBox(ClientArea());
  multiUserCheck_ = new QCheckBox(optionsGroup_);
  multiUserCheck_->setObjectName(QStringLiteral("MultiUserCheckBox"));
  fuzzyCheck_ = new QCheckBox(optionsGroup_);
  fuzzyCheck_->setObjectName(QStringLiteral("FuzzyCheckBox"));
  auto* options = new QHBoxLayout(optionsGroup_);
  options->addWidget(multiUserCheck_);
  options->addWidget(fuzzyCheck_);
  databaseGroup_ = new QGroupBox(ClientArea());
  databaseFrame_ = new TConnectionFrame(databaseGroup_);
  (new QVBoxLayout(databaseGroup_))->addWidget(databaseFrame_);
  for (QWidget* w : std::initializer_list<QWidget*>{nameGroup_, languageGroup_, optionsGroup_, databaseGroup_})
    layout->addWidget(w);
  layout->addStretch(1);
  // The system languages with their locales.
  const TGsSystemLanguages& system = SystemLanguages();
  // Each language is followed by its locales, and the item data holds the code that ends up in the
  // memory's Language. Languages without a code are skipped, since such an entry could not be
  // stored.
  for (int i = 0; i < system.Count(); ++i) {
    const TGsSystemLanguage* language = system.GetLanguage(i);
    if (!language || language->Language.empty()) continue;
    languageCombo_->addItem(ToQString(language->GetDisplayName(false)), Utf8ToQString(language->Language));
    for (int l = 0; l < language->Locales.Count(); ++l)
      if (const TGsSystemLocale* locale = language->Locales.GetLocale(l))
        languageCombo_->addItem(ToQString(CultureCaption(GetCultureCode(*locale))), Utf8ToQString(GetCultureCode(*locale)));
  }
  // Makes sure the default code has an entry even if the system list lacks it; otherwise the
  // search for it below would give -1 and leave the combo without a choice.
  if (languageCombo_->findData(QStringLiteral("en")) < 0) languageCombo_->addItem(QStringLiteral("en"), QStringLiteral("en"));
  SelectData(languageCombo_, -1);
  languageCombo_->setCurrentIndex(languageCombo_->findData(QStringLiteral("en")));
  // The options on offer and the OK button depend on the database type and its connection, so a
  // change in the connection frame has to update this dialog too.
  databaseFrame_->OnChange = [this](TGsFrame&) { UpdateControls(); };
  connect(nameEdit_, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  TTranslationMemoryDialog::Retranslate();
  TTranslationMemoryDialog::UpdateControls();
}

TTranslationMemoryDialog::~TTranslationMemoryDialog() = default;

void TTranslationMemoryDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(STmWinDialogCaption));
  SetCaption(nameGroup_, ToQString(STmNameGroup));
  SetCaption(languageGroup_, ToQString(STmLanguageGroup));
  SetCaption(optionsGroup_, ToQString(STmOptionsGroup));
  SetCaption(multiUserCheck_, ToQString(STmMultiUser));
  SetCaption(fuzzyCheck_, ToQString(STmFuzzy));
  SetCaption(databaseGroup_, ToQString(STmDatabaseGroup));
}

void TTranslationMemoryDialog::UpdateControls() {
  // A new memory: the options the database type offers, as its defaults.
  const TTmOptions defaults = GetDefaultTmOptions(databaseFrame_->GetDatabaseType());
  multiUserCheck_->setEnabled(defaults & tmoMultiUser);
  fuzzyCheck_->setEnabled(defaults & tmoFuzzy);
  // A box that is disabled is also cleared, so GetFlags cannot return an option the database type
  // does not offer. The reverse does not happen here: after a change to a type with more options
  // the boxes stay clear until the user or SetDefaults ticks them.
  if (!multiUserCheck_->isEnabled()) multiUserCheck_->setChecked(false);
  if (!fuzzyCheck_->isEnabled()) fuzzyCheck_->setChecked(false);
  // A TM server has to be connected before OK is possible. Other database types can be confirmed
  // unconnected, and FormCloseQuery then opens those that need a log-in.
  OkButton()->setEnabled(databaseFrame_->IsConnected() || databaseFrame_->GetDatabaseType() != dtTMServer);
}

void TTranslationMemoryDialog::SetDefaults() {
  const TTmOptions defaults = GetDefaultTmOptions(databaseFrame_->GetDatabaseType());
  multiUserCheck_->setChecked(defaults & tmoMultiUser);
  fuzzyCheck_->setChecked(defaults & tmoFuzzy);
}

TTmOptions TTranslationMemoryDialog::GetFlags() const {
  return static_cast<TTmOptions>((multiUserCheck_->isChecked() ? tmoMultiUser : 0) | (fuzzyCheck_->isChecked() ? tmoFuzzy : 0));
}

// Does the real work of the dialog: on OK it opens or creates the memory, and the dialog closes
// only if that succeeds. canClose is set to false first, so each early return keeps the window
// open with the user's entries. Other results, such as cancel, pass through at once.
void TTranslationMemoryDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  canClose = false;
  if (nameEdit_->text().trimmed().isEmpty()) {
    UserInterface().ShowError(LoadResString(STmTypeName));
    return;
  }
  TGsDatabase* database = databaseFrame_->GetDatabase();
  // A server asks for its log-in here; a refused one keeps the dialog open
  // with the error the connection reported.
  if ((DatabaseData(database->GetDatabaseType()).Flags & dfServer) && !database->IsConnected()) {
    bool connected = false;
    try {
      connected = database->Open();
    } catch (const ECancelException&) {
      return;
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
      return;
    }
    if (!connected) return;
  }
  bool exists = false;
  try {
    // A check that throws is treated as no memory there, which leads to the question whether to
    // create one and not to a silent creation.
    exists = TranslationMemoryExists(*database);
  } catch (const Exception&) {
    exists = false;
  }
  const bool create = !exists;
  if (create && !UserInterface().AskYesNo(LoadResString(STmCreateQuestion), std::string())) return;
  // The memory gets its own copy of the database settings, so it does not depend on the connection
  // frame, which goes away with the dialog.
  auto memory = std::make_unique<TEngineTranslationMemory>(databaseFrame_->CreateDatabaseCopy(), GetFlags(), false);
  memory->Name = FromQString(nameEdit_->text().trimmed());
  memory->Language = QStringToUtf8(languageCombo_->currentData().toString());
  if (memory->Language.empty()) memory->Language = "en";
  memory->Mapped = false;
  TGsConnectingDialog wait(this);
  // The wait window is shown only for a creation, but it is closed on each path out of the
  // opening, before any error box appears.
  if (create) {
    wait.SetMessage(gs::Format(STmCreating, {database->GetDisplayName()}));
    wait.Show();
  }
  // The frame's own connection is given up before the memory opens the database through its copy.
  // The display name for the wait message is read earlier, while the frame's database is still in
  // its former state.
  databaseFrame_->Disconnect();
  try {
    memory->Open(create, true);
  } catch (const ECancelException&) {
    wait.Close();
    return;
  } catch (const Exception& e) {
    wait.Close();
    UserInterface().ShowError(e.Message());
    return;
  }
  wait.Close();
  // Open may also return without an exception and without an open memory. The dialog then stays,
  // and the unopened object is destroyed with the local pointer.
  if (!memory->IsOpen()) return;
  // Only an open memory reaches the member, from which AddMemory takes it over with TakeMemory
  // after the dialog has closed.
  memory_ = std::move(memory);
  canClose = true;
}

// ---------------------------------------------------------------------------
// TTmUserDialog

TTmUserDialog::TTmUserDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("TmUserDialog"));
  auto* grid = new QGridLayout(ClientArea());
  grid->setContentsMargins(0, 0, 0, 0);
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(ClientArea());
    e->setObjectName(QString::fromUtf8(name));
    return e;
  };
  userNameLabel_ = new QLabel(ClientArea());
  userNameEdit_ = edit("UserNameEdit");
  fullNameLabel_ = new QLabel(ClientArea());
  fullNameEdit_ = edit("FullNameEdit");
  passwordLabel_ = new QLabel(ClientArea());
  passwordEdit_ = PasswordLineEdit(ClientArea(), "PasswordEdit");
  confirmLabel_ = new QLabel(ClientArea());
  confirmEdit_ = PasswordLineEdit(ClientArea(), "ConfirmPasswordEdit");
  enabledCheck_ = new QCheckBox(ClientArea());
  enabledCheck_->setObjectName(QStringLiteral("EnabledCheck"));
  enabledCheck_->setChecked(true);
  for (auto [label, e] : {std::pair{userNameLabel_, userNameEdit_}, std::pair{fullNameLabel_, fullNameEdit_},
                          std::pair{passwordLabel_, passwordEdit_}, std::pair{confirmLabel_, confirmEdit_}})
    label->setBuddy(e);
  policyGroup_ = new QGroupBox(ClientArea());
  policyGroup_->setObjectName(QStringLiteral("PolicyGroup"));
  auto* policies = new QGridLayout(policyGroup_);
  for (int i = 0; i < 4; ++i) {
    policyRadios_[i] = new QRadioButton(policyGroup_);
    policyRadios_[i]->setObjectName(QStringLiteral("PolicyRadio%1").arg(i));
    // Places the four radios in two columns: number 2 goes to row 1, column 0, and number 3 to row
    // 1, column 1.
    policies->addWidget(policyRadios_[i], i / 2, i % 2);
    // Listens to clicked and not to toggled. SetPolicyFromRights checks a radio from code, which
    // raises only toggled; reacting to that would overwrite the rights just loaded with those of
    // the policy.
    connect(policyRadios_[i], &QRadioButton::clicked, this, [this, i] { PolicyClick(i); });
  }
  policyRadios_[0]->setChecked(true);
  rightsGroup_ = new QGroupBox(ClientArea());
  rightsGroup_->setObjectName(QStringLiteral("RightsGroup"));
  auto* rights = new QGridLayout(rightsGroup_);
  auto box = [this, rights](const char* name, int row, int column) {
    auto* c = new QCheckBox(rightsGroup_);
    c->setObjectName(QString::fromUtf8(name));
    rights->addWidget(c, row, column);
    // Again clicked, because SetRights changes several boxes from code and must not start
    // RightsCheckClick for each of them.
    connect(c, &QCheckBox::clicked, this, [this, c] { RightsCheckClick(c); });
    return c;
  };
  updateCheck_ = box("UpdateCheck", 0, 0);
  insertCheck_ = box("InsertCheck", 0, 1);
  deleteCheck_ = box("DeleteCheck", 1, 0);
  dropCheck_ = box("DropCheck", 1, 1);
  lockCheck_ = box("LockCheck", 2, 0);
  adminCheck_ = box("AdministratorCheck", 2, 1);
  grid->addWidget(userNameLabel_, 0, 0);
  grid->addWidget(userNameEdit_, 0, 1);
  grid->addWidget(fullNameLabel_, 1, 0);
  grid->addWidget(fullNameEdit_, 1, 1);
  grid->addWidget(passwordLabel_, 2, 0);
  grid->addWidget(passwordEdit_, 2, 1);
  grid->addWidget(confirmLabel_, 3, 0);
  grid->addWidget(confirmEdit_, 3, 1);
  grid->addWidget(enabledCheck_, 4, 1);
  grid->addWidget(policyGroup_, 5, 0, 1, 2);
  grid->addWidget(rightsGroup_, 6, 0, 1, 2);
  // Starts with the rights that belong to the first policy radio, so the boxes and the radios
  // agree before any user is loaded.
  SetRights(kPolicyReadOnly);
  TTmUserDialog::Retranslate();
  TTmUserDialog::UpdateControls();
}

void TTmUserDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(mode_ == umAdd ? STmUserAddCaption : mode_ == umEdit ? STmUserEditCaption : STmUserCaption));
  SetCaption(userNameLabel_, ToQString(STmUserName));
  SetCaption(fullNameLabel_, ToQString(STmUserFullName));
  SetCaption(passwordLabel_, ToQString(STmUserPassword));
  SetCaption(confirmLabel_, ToQString(STmUserConfirm));
  SetCaption(enabledCheck_, ToQString(STmWinUserEnabled));
  SetCaption(policyGroup_, ToQString(STmUserPolicyGroup));
  // The order has to match the radio numbers that PolicyIndex, PolicyClick and SetPolicyFromRights
  // use; the custom policy is number 3.
  const ResourceString* policies[] = {&STmWinPolicyReadOnly, &STmWinPolicyReadWrite, &STmWinPolicyAdministrator, &STmWinPolicyCustom};
  for (int i = 0; i < 4; ++i) SetCaption(policyRadios_[i], ToQString(*policies[i]));
  SetCaption(rightsGroup_, ToQString(STmUserRightsGroup));
  SetCaption(updateCheck_, ToQString(STmWinRightUpdate));
  SetCaption(insertCheck_, ToQString(STmWinRightInsert));
  SetCaption(deleteCheck_, ToQString(STmWinRightDelete));
  SetCaption(dropCheck_, ToQString(STmWinRightDrop));
  SetCaption(lockCheck_, ToQString(STmWinRightLock));
  SetCaption(adminCheck_, ToQString(STmWinRightAdministrator));
}

// Expects a single right bit. A combination of bits, or zero, matches no case and gives null, so
// callers have to check the result.
QCheckBox* TTmUserDialog::RightsCheck(int bit) const {
  switch (bit) {
    case tmrUpdate: return updateCheck_;
    case tmrInsert: return insertCheck_;
    case tmrDelete: return deleteCheck_;
    case tmrDrop: return dropCheck_;
    case tmrLock: return lockCheck_;
    case tmrAdministrator: return adminCheck_;
    default: return nullptr;
  }
}

// Switches the title and locks the name edit when an existing user is edited. For a new user it
// also makes the object that FillUser later fills, which is why Engine has to be assigned first:
// setting the same mode again returns early and would not make up for it.
void TTmUserDialog::SetMode(TMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (mode == umAdd) {
    user_.reset();
    // The engine is asked first, so the object has the type that engine works with. Without an
    // engine, or if it returns nothing, a plain user object is made.
    if (Engine)
      if (auto object = Engine->CreateObject(TTmUserObject::StaticClassName()))
        user_.reset(static_cast<TTmUserObject*>(object.release()));
    if (!user_) user_ = CreateTmObject<TTmUserObject>();
  }
  userNameEdit_->setEnabled(mode != umEdit);
  Retranslate();
}

// Edits a clone, so the object in the caller's user list stays unchanged if the dialog is
// cancelled. The policy radio and the boxes are both derived from the same stored mask.
void TTmUserDialog::SetUser(const TTmUserObject& user) {
  user_.reset(static_cast<TTmUserObject*>(CloneTmObject(user).release()));
  userNameEdit_->setText(ToQString(user.Name));
  fullNameEdit_->setText(ToQString(user.FullName));
  // The stored form is a hash: the edits start empty and an empty entry
  // keeps the password as it is.
  passwordEdit_->clear();
  confirmEdit_->clear();
  enabledCheck_->setChecked(user.Active);
  SetPolicyFromRights(user.Policy);
  SetRights(user.Policy);
}

std::uint8_t TTmUserDialog::GetRights() const {
  // The read-only policy is the base of each result, because it has no box of its own: with all
  // six boxes clear the result is still kPolicyReadOnly and not zero.
  std::uint8_t rights = kPolicyReadOnly;
  if (updateCheck_->isChecked()) rights |= tmrUpdate;
  if (insertCheck_->isChecked()) rights |= tmrInsert;
  if (deleteCheck_->isChecked()) rights |= tmrDelete;
  if (lockCheck_->isChecked()) rights |= tmrLock;
  if (dropCheck_->isChecked()) rights |= tmrDrop;
  if (adminCheck_->isChecked()) rights |= tmrAdministrator;
  return rights;
}

void TTmUserDialog::SetRights(std::uint8_t rights) {
  updateCheck_->setChecked(rights & tmrUpdate);
  insertCheck_->setChecked(rights & tmrInsert);
  deleteCheck_->setChecked(rights & tmrDelete);
  dropCheck_->setChecked(rights & tmrDrop);
  lockCheck_->setChecked(rights & tmrLock);
  adminCheck_->setChecked(rights & tmrAdministrator);
}

void TTmUserDialog::SetPolicyFromRights(std::uint8_t rights) {
  // A named policy is recognised only if the whole mask matches. Any other combination, even one
  // bit more or less than a named policy, selects number 3, and UpdateControls then opens the
  // rights boxes for editing.
  const int index = rights == kPolicyReadOnly ? 0 : rights == kPolicyReadWrite ? 1 : rights == kPolicyAdministrator ? 2 : 3;
  policyRadios_[index]->setChecked(true);
  UpdateControls();
}

int TTmUserDialog::PolicyIndex() const {
  for (int i = 0; i < 4; ++i)
    if (policyRadios_[i]->isChecked()) return i;
  return 0;
}

// Choosing a policy replaces the ticks with its fixed rights. The last entry is 0, so choosing the
// custom policy starts with all boxes clear, and the user builds the set up from there.
void TTmUserDialog::PolicyClick(int policy) {
  static const std::uint8_t rights[] = {kPolicyReadOnly, kPolicyReadWrite, kPolicyAdministrator, 0};
  SetRights(rights[policy]);
  UpdateControls();
}

// Keeps the rights consistent: ticking a box also grants the rights it rests on, and clearing one
// also takes away the rights that rest on it. The result is written back through SetRights, so
// several boxes may change after one click.
void TTmUserDialog::RightsCheckClick(QCheckBox* box) {
  struct TRule {
    QCheckBox* Box;
    std::uint8_t Add, Remove;
  };
  // Add is merged into the mask and Remove is cut out of it. From mask 1, ticking the drop box
  // gives 1 | 31 = 31. Clearing the update box then gives 31 & ~210 = 13: bit 2 goes, and with it
  // bit 16, whose Add value 31 contains bit 2. A new right needs both values worked out against
  // all the other rows.
  const TRule rules[] = {{updateCheck_, 3, 210}, {insertCheck_, 5, 212}, {deleteCheck_, 9, 216},
                         {dropCheck_, 31, 144},  {lockCheck_, 79, 192},  {adminCheck_, 255, 128}};
  std::uint8_t rights = GetRights();
  for (const TRule& rule : rules) {
    if (rule.Box != box) continue;
    if (box->isChecked())
      rights |= rule.Add;
    else
      rights &= static_cast<std::uint8_t>(~rule.Remove);
  }
  SetRights(rights);
}

// With PasswordOnly set, the policy, the enabled box and the full name are locked, while the
// password edits stay usable. The rights boxes are open only for the custom policy, since a named
// policy fixes them.
void TTmUserDialog::UpdateControls() {
  policyGroup_->setEnabled(!PasswordOnly);
  enabledCheck_->setEnabled(!PasswordOnly);
  fullNameEdit_->setEnabled(!PasswordOnly);
  const bool custom = PolicyIndex() == 3 && !PasswordOnly;
  rightsGroup_->setEnabled(custom);
}

// Copies the controls into the user object just before it is stored. For a new user the password
// is set even when empty, because there is no earlier one to keep.
void TTmUserDialog::FillUser() {
  user_->Policy = GetRights();
  user_->Name = FromQString(userNameEdit_->text());
  user_->FullName = FromQString(fullNameEdit_->text());
  if (!passwordEdit_->text().isEmpty() || mode_ == umAdd) user_->SetPassword(FromQString(passwordEdit_->text()));
  user_->Active = enabledCheck_->isChecked();
}

// Validates and stores the user on OK. The dialog closes only after the engine has been given the
// object, and each failed check returns with canClose still false.
void TTmUserDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  canClose = false;
  if (passwordEdit_->text() != confirmEdit_->text()) {
    UserInterface().ShowError(LoadResString(STmVerifyPassword));
    return;
  }
  // Without an engine or a user object there is nowhere to store anything, so OK leaves the window
  // open.
  if (!Engine || !user_) return;
  std::vector<std::unique_ptr<TTmUserObject>> users;
  // Reads the users again at this moment, so the test for a taken name and the Id used for an
  // update come from the current state and not from the list the main dialog loaded earlier.
  Engine->GetUsers(users);
  const WideString name = FromQString(userNameEdit_->text());
  auto byName = [&](const WideString& n) -> TTmUserObject* {
    for (auto& u : users)
      if (u->Name == n) return u.get();
    return nullptr;
  };
  if (mode_ == umAdd) {
    if (byName(name)) {
      UserInterface().ShowError(LoadResString(STmUserExists));
      return;
    }
    FillUser();
    Engine->AddObject(*user_);
    canClose = true;
    return;
  }
  // An engine may report the log-in name in different letter case, so the test whether users edit
  // themselves ignores case, unlike the exact comparison in byName.
  const bool self = QString::compare(ToQString(user_->Name), ToQString(Engine->GetUserName()), Qt::CaseInsensitive) == 0;
  if (self) {
    // Users who lower their own rights are asked first. The new and stored masks are compared as
    // numbers, so 79 against a stored 255 brings the question. A no puts the stored policy and
    // boxes back and keeps the dialog open.
    if (GetRights() < user_->Policy && !UserInterface().AskYesNo(LoadResString(STmLowerPolicy), std::string())) {
      SetPolicyFromRights(user_->Policy);
      SetRights(user_->Policy);
      return;
    }
    // Asks only when an active user is about to disable their own account; an account that was
    // already inactive brings no question.
    if (user_->Active && !enabledCheck_->isChecked() &&
        !UserInterface().AskYesNo(LoadResString(STmDisableSelf), std::string())) {
      enabledCheck_->setChecked(true);
      return;
    }
  }
  if (TTmUserObject* stored = byName(user_->Name)) {
    // The Id is taken from the freshly read object, so UpdateObject addresses the row that exists
    // now. If the name is no longer in the list, nothing is written and the dialog closes.
    user_->Id = stored->Id;
    FillUser();
    Engine->UpdateObject(*user_);
  }
  canClose = true;
}

// ---------------------------------------------------------------------------
// TGsChangePasswordDialog

TGsChangePasswordDialog::TGsChangePasswordDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("GsChangePasswordDialog"));
  auto* grid = new QGridLayout(ClientArea());
  grid->setContentsMargins(0, 0, 0, 0);
  userLabel_ = new QLabel(ClientArea());
  userLabel_->setObjectName(QStringLiteral("UserLabel"));
  oldLabel_ = new QLabel(ClientArea());
  oldEdit_ = PasswordLineEdit(ClientArea(), "OldPasswordEdit");
  newLabel_ = new QLabel(ClientArea());
  newEdit_ = PasswordLineEdit(ClientArea(), "NewPasswordEdit");
  confirmLabel_ = new QLabel(ClientArea());
  confirmEdit_ = PasswordLineEdit(ClientArea(), "ConfirmNewPasswordEdit");
  oldLabel_->setBuddy(oldEdit_);
  newLabel_->setBuddy(newEdit_);
  confirmLabel_->setBuddy(confirmEdit_);
  grid->addWidget(userLabel_, 0, 0, 1, 2);
  grid->addWidget(oldLabel_, 1, 0);
  grid->addWidget(oldEdit_, 1, 1);
  grid->addWidget(newLabel_, 2, 0);
  grid->addWidget(newEdit_, 2, 1);
  grid->addWidget(confirmLabel_, 3, 0);
  grid->addWidget(confirmEdit_, 3, 1);
  grid->setRowStretch(4, 1);
  TGsChangePasswordDialog::Retranslate();
}

void TGsChangePasswordDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  // The title contains the user name once it is known, which is why SetUserName runs Retranslate
  // again after storing a new name.
  setWindowTitle(userName_.empty() ? ToQString(SChangePasswordCaption)
                                   : ToQString(gs::Format(SChangePasswordFor, {userName_})));
  SetCaption(oldLabel_, ToQString(SOldPassword));
  SetCaption(newLabel_, ToQString(SNewPassword));
  SetCaption(confirmLabel_, ToQString(SConfirmNewPassword));
}

void TGsChangePasswordDialog::SetUserName(const WideString& name) {
  if (name == userName_) return;
  userName_ = name;
  userLabel_->setText(ToQString(name));
  Retranslate();
}

WideString TGsChangePasswordDialog::GetOldPassword() const { return FromQString(oldEdit_->text()); }
WideString TGsChangePasswordDialog::GetNewPassword() const { return FromQString(newEdit_->text()); }

// Refuses an empty new password and one that differs from its confirmation. The old password is
// not checked here: it goes to the memory's ChangePassword, which decides. canClose is touched
// only to refuse.
void TGsChangePasswordDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  if (newEdit_->text().isEmpty() || newEdit_->text() != confirmEdit_->text()) {
    UserInterface().ShowError(LoadResString(STmVerifyPassword));
    canClose = false;
  }
}

// ---------------------------------------------------------------------------
// TTm51ImportDialog

TTm51ImportDialog::TTm51ImportDialog(QWidget* parent) : TGsStandardDialog(parent), frame_(new TConnectionFrame(ClientArea())) {
  setObjectName(QStringLiteral("Tm51ImportDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  layout->addStretch(1);
  TTm51ImportDialog::Retranslate();
}

void TTm51ImportDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(STm51Caption));
}

// Lets the dialog close with OK only if the chosen database passes IsTm51Database. A test that
// throws, for instance because the database cannot be read, counts as a failed test and brings the
// same message.
void TTm51ImportDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  bool is51 = false;
  try {
    is51 = IsTm51Database(*frame_->GetDatabase());
  } catch (const Exception&) {
    is51 = false;
  }
  if (!is51) {
    UserInterface().ShowError(LoadResString(STm51NotA51));
    canClose = false;
  }
}

// ---------------------------------------------------------------------------
// TTranslationMemoriesDialog

TTranslationMemoriesDialog::TTranslationMemoriesDialog(TTranslationMemories& list, QWidget* parent)
    : TGsDefaultDialog(parent), list_(list) {
  setObjectName(QStringLiteral("TranslationMemoriesDialog"));
  auto* grid = new QGridLayout(ClientArea());
  grid->setContentsMargins(0, 0, 0, 0);
  listBox_ = new QListWidget(ClientArea());
  listBox_->setObjectName(QStringLiteral("ListBox"));
  listBox_->setContextMenuPolicy(Qt::CustomContextMenu);
  listBox_->setMinimumWidth(ScaleToScreen(170));
  listBox_->setMaximumWidth(ScaleToScreen(220));
  pages_ = new QTabWidget(ClientArea());
  pages_->setObjectName(QStringLiteral("PageControl"));
  // The names are in the order of the TPage values, because the page widgets, the tab indexes and
  // the titles in Retranslate are all addressed by that number.
  const char* names[] = {"GeneralSheet", "DocumentsSheet", "BlockWordsSheet", "MatchSheet", "UsersSheet", "MaintenanceSheet"};
  for (int i = 0; i < 6; ++i) {
    pageWidgets_[i] = new QWidget(pages_);
    pageWidgets_[i]->setObjectName(QString::fromUtf8(names[i]));
    pages_->addTab(pageWidgets_[i], QString());
  }
  BuildGeneralPage(pageWidgets_[tpGeneral]);
  BuildDocumentsPage(pageWidgets_[tpDocuments]);
  BuildBlockWordsPage(pageWidgets_[tpBlockWords]);
  BuildMatchPage(pageWidgets_[tpMatch]);
  BuildUsersPage(pageWidgets_[tpUsers]);
  BuildMaintenancePage(pageWidgets_[tpMaintenance]);
  progressBar_ = new QProgressBar(ClientArea());
  progressBar_->setObjectName(QStringLiteral("ProgressBar"));
  progressBar_->setRange(0, 100);
  progressBar_->setVisible(false);
  operationLabel_ = new QLabel(ClientArea());
  operationLabel_->setObjectName(QStringLiteral("OperationLabel"));
  operationLabel_->setVisible(false);
  etlLabel_ = new QLabel(ClientArea());
  etlLabel_->setObjectName(QStringLiteral("ETLLabel"));
  etlLabel_->setVisible(false);
  grid->addWidget(listBox_, 0, 0, 4, 1);
  grid->addWidget(pages_, 0, 1);
  grid->addWidget(operationLabel_, 1, 1);
  grid->addWidget(progressBar_, 2, 1);
  grid->addWidget(etlLabel_, 3, 1);
  grid->setColumnStretch(1, 1);
  connect(listBox_, &QListWidget::currentRowChanged, this, [this](int row) {
    // busy_ is set while code rebuilds or moves the list, so only a choice by the user selects a
    // memory here. Row -1 comes when the list is cleared and is ignored.
    if (!busy_ && row >= 0) SelectMemory(row);
  });
  connect(listBox_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu is built anew at each request, so its captions and ticks follow the state of the
    // memory at that moment. It lives on the stack, which works because exec returns only after
    // the menu has closed.
    QMenu menu(this);
    TTranslationMemory* memory = Selected();
    if (memory) {
      connect(menu.addAction(ToQString(memory->IsOpen() ? STmPopupDisconnect : STmPopupConnect)), &QAction::triggered,
              this, [this] { ConnectMemory(); });
      QAction* def = menu.addAction(ToQString(STmSetAsDefault));
      def->setCheckable(true);
      def->setChecked(listBox_->currentRow() == list_.GetDefaultIndex());
      connect(def, &QAction::triggered, this, [this] { SetAsDefault(); });
    }
    menu.addSeparator();
    connect(menu.addAction(ToQString(STmAdd)), &QAction::triggered, this, [this] { AddMemory(); });
    QAction* remove = menu.addAction(ToQString(STmRemove));
    // Two different ideas meet here: the list's default index is a choice the user can move to any
    // row, while a memory that reports IsDefaultMemory cannot be removed at all.
    remove->setEnabled(memory && !memory->IsDefaultMemory());
    connect(remove, &QAction::triggered, this, [this] { RemoveMemory(); });
    menu.exec(listBox_->viewport()->mapToGlobal(at));
  });
  SetDesignSize(640, 460);
  // Comes last because Retranslate captions the controls of all pages and ends with
  // UpdateControls, so each page must have been built.
  TTranslationMemoriesDialog::Retranslate();
}

TTranslationMemoriesDialog::~TTranslationMemoriesDialog() {
  // The progress handler captures this dialog, while the memory belongs to the caller's list and
  // lives on. Clearing it keeps the memory from calling into a dialog that no longer exists.
  if (TTranslationMemory* memory = Selected()) memory->OnProgress = nullptr;
}

void TTranslationMemoriesDialog::BuildGeneralPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  saveModeGroup_ = new QGroupBox(page);
  auto* save = new QVBoxLayout(saveModeGroup_);
  // The number of a save mode radio is its SaveMode value: ReadFromList checks the radio by that
  // number, and WriteToList casts the number back. Their order must not be changed on its own.
  for (int i = 0; i < 3; ++i) {
    saveModeRadios_[i] = new QRadioButton(saveModeGroup_);
    saveModeRadios_[i]->setObjectName(QStringLiteral("SaveModeRadio%1").arg(i));
    save->addWidget(saveModeRadios_[i]);
  }
  saveStatusLabel_ = WrappedLabel(page, "SaveStatusLabel");
  saveStatusCombo_ = new QComboBox(page);
  saveStatusCombo_->setObjectName(QStringLiteral("SaveStatusCombo"));
  FillStatuses(saveStatusCombo_, tsTranslated, tsReady);
  saveStatusLabel_->setBuddy(saveStatusCombo_);
  maxCountLabel_ = new QLabel(page);
  maxCountSpin_ = new QSpinBox(page);
  maxCountSpin_->setObjectName(QStringLiteral("MaxTranslationCountEdit"));
  maxCountSpin_->setRange(1, 10);
  maxCountLabel_->setBuddy(maxCountSpin_);
  overwriteGroup_ = new QGroupBox(page);
  auto* overwrite = new QGridLayout(overwriteGroup_);
  for (int i = 0; i < 4; ++i) {
    overwriteRadios_[i] = new QRadioButton(overwriteGroup_);
    overwriteRadios_[i]->setObjectName(QStringLiteral("OverwriteRadio%1").arg(i));
    overwrite->addWidget(overwriteRadios_[i], i, 0);
    // Uses toggled, so the status combo and the log box follow also when ReadFromList or
    // SetDefaults checks a radio from code.
    connect(overwriteRadios_[i], &QRadioButton::toggled, this, [this] { UpdateControls(); });
  }
  overwriteStatusCombo_ = new QComboBox(overwriteGroup_);
  overwriteStatusCombo_->setObjectName(QStringLiteral("OverwriteStatusCombo"));
  FillStatuses(overwriteStatusCombo_, tsNotReady, tsReady);
  // Row 1 puts the combo beside the radio that makes use of it, the one for overwriting by status.
  overwrite->addWidget(overwriteStatusCombo_, 1, 1);
  overwriteLogCheck_ = new QCheckBox(page);
  overwriteLogCheck_->setObjectName(QStringLiteral("OverwriteLogCheck"));
  infoGroup_ = new QGroupBox(page);
  auto* info = new QVBoxLayout(infoGroup_);
  for (int i = 0; i < 4; ++i) {
    infoLabels_[i] = new QLabel(infoGroup_);
    infoLabels_[i]->setObjectName(QStringLiteral("InfoLabel%1").arg(i));
    // The lines contain names of databases and versions. As plain text, a name with angle brackets
    // is shown as it is and not taken for markup.
    infoLabels_[i]->setTextFormat(Qt::PlainText);
    info->addWidget(infoLabels_[i]);
  }
  auto button = [page](const char* name) {
    auto* b = new TGsButton(page);
    b->setObjectName(QString::fromUtf8(name));
    return b;
  };
  addButton_ = button("AddButton");
  removeButton_ = button("RemoveButton");
  defaultButton_ = button("SetAsDefaultButton");
  connectButton_ = button("ConnectButton");
  memvaultButton_ = button("MemvaultButton");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {addButton_, removeButton_, defaultButton_, connectButton_, memvaultButton_}) buttons->addWidget(b);
  grid->addWidget(saveModeGroup_, 0, 0, 1, 2);
  grid->addWidget(saveStatusLabel_, 1, 0);
  grid->addWidget(saveStatusCombo_, 1, 1);
  grid->addWidget(maxCountLabel_, 2, 0);
  grid->addWidget(maxCountSpin_, 2, 1);
  grid->addWidget(overwriteGroup_, 3, 0, 1, 2);
  grid->addWidget(overwriteLogCheck_, 4, 0, 1, 2);
  grid->addWidget(infoGroup_, 5, 0, 1, 2);
  grid->addLayout(buttons, 6, 0, 1, 2);
  grid->setRowStretch(7, 1);
  connect(addButton_, &QPushButton::clicked, this, [this] { AddMemory(); });
  connect(removeButton_, &QPushButton::clicked, this, [this] { RemoveMemory(); });
  connect(defaultButton_, &QPushButton::clicked, this, [this] { SetAsDefault(); });
  connect(connectButton_, &QPushButton::clicked, this, [this] { ConnectMemory(); });
  connect(memvaultButton_, &QPushButton::clicked, this, [this] {
    // Only an engine memory offers this action; for another kind the cast gives null and the click
    // does nothing.
    if (TEngineTranslationMemory* engine = SelectedEngine()) Run([engine] { engine->OpenInMemvault(); });
  });
}

void TTranslationMemoriesDialog::BuildDocumentsPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  documentsList_ = new QTreeWidget(page);
  documentsList_->setObjectName(QStringLiteral("DocumentsListView"));
  documentsList_->setRootIsDecorated(false);
  // Several documents can be selected together, and RemoveDocuments then goes through all selected
  // lines.
  documentsList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  documentsList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  documentsList_->setColumnCount(3);
  addDocumentButton_ = new TGsButton(page);
  addDocumentButton_->setObjectName(QStringLiteral("AddDocumentButton"));
  removeDocumentButton_ = new TGsButton(page);
  removeDocumentButton_->setObjectName(QStringLiteral("RemoveDocumentButton"));
  addTmxButton_ = new TGsButton(page);
  addTmxButton_->setObjectName(QStringLiteral("AddTmxButton"));
  importGroup_ = new QGroupBox(page);
  auto* import = new QGridLayout(importGroup_);
  maxImportLabel_ = new QLabel(importGroup_);
  maxImportSpin_ = new QSpinBox(importGroup_);
  maxImportSpin_->setObjectName(QStringLiteral("MaxImportLengthEdit"));
  maxImportSpin_->setRange(1, 1024);
  importStatusLabel_ = new QLabel(importGroup_);
  importStatusCombo_ = new QComboBox(importGroup_);
  importStatusCombo_->setObjectName(QStringLiteral("ImportStatusCombo"));
  FillStatuses(importStatusCombo_, tsTranslated, tsReady);
  discardEqualsCheck_ = new QCheckBox(importGroup_);
  discardEqualsCheck_->setObjectName(QStringLiteral("DiscardEqualsCheck"));
  stripAmpersandsCheck_ = new QCheckBox(importGroup_);
  stripAmpersandsCheck_->setObjectName(QStringLiteral("StripAmpersandsCheck"));
  stripAmpersandsCheck_->setEnabled(false);
  import->addWidget(maxImportLabel_, 0, 0);
  import->addWidget(maxImportSpin_, 0, 1);
  import->addWidget(importStatusLabel_, 1, 0);
  import->addWidget(importStatusCombo_, 1, 1);
  import->addWidget(discardEqualsCheck_, 2, 0, 1, 2);
  import->addWidget(stripAmpersandsCheck_, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {addDocumentButton_, removeDocumentButton_, addTmxButton_}) buttons->addWidget(b);
  grid->addWidget(documentsList_, 0, 0);
  grid->addLayout(buttons, 1, 0);
  grid->addWidget(importGroup_, 2, 0);
  connect(removeDocumentButton_, &QPushButton::clicked, this, [this] { RemoveDocuments(); });
  connect(addTmxButton_, &QPushButton::clicked, this, [this] { AddTmxFile(); });
  connect(addDocumentButton_, &QPushButton::clicked, this, [this] { AddDocument(); });
  connect(documentsList_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  // These act at once.
  connect(maxImportSpin_, &QSpinBox::valueChanged, this, [this](int v) { list_.MaxImportLength = v; });
  // Because these handlers write to the list directly, a change made here stays even if the dialog
  // is cancelled. The combo uses activated, so loading it from code does not write back; the spin
  // box and the check boxes react to code too, which is why ReadFromList blocks their signals.
  connect(importStatusCombo_, &QComboBox::activated, this,
          [this] { list_.ImportStatus = static_cast<TTranslationStatus>(importStatusCombo_->currentData().toInt()); });
  connect(discardEqualsCheck_, &QCheckBox::toggled, this, [this](bool on) { list_.DiscardEquals = on; });
  connect(stripAmpersandsCheck_, &QCheckBox::toggled, this, [this](bool on) { list_.StripAmpersands = on; });
}

void TTranslationMemoriesDialog::BuildBlockWordsPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  blockLanguageLabel_ = new QLabel(page);
  blockLanguageCombo_ = new QComboBox(page);
  blockLanguageCombo_->setObjectName(QStringLiteral("BlockLanguageCombo"));
  blockLanguageLabel_->setBuddy(blockLanguageCombo_);
  blockList_ = new QListWidget(page);
  blockList_->setObjectName(QStringLiteral("BlockListBox"));
  // New words can simply be added: the list puts each one in its sorted place. A row number is
  // therefore valid only until the next insertion.
  blockList_->setSortingEnabled(true);
  newWordLabel_ = new QLabel(page);
  newWordEdit_ = new QLineEdit(page);
  newWordEdit_->setObjectName(QStringLiteral("NewWordEdit"));
  newWordLabel_->setBuddy(newWordEdit_);
  addWordButton_ = new TGsButton(page);
  addWordButton_->setObjectName(QStringLiteral("AddWordButton"));
  removeWordButton_ = new TGsButton(page);
  removeWordButton_->setObjectName(QStringLiteral("RemoveWordButton"));
  clearWordsButton_ = new TGsButton(page);
  clearWordsButton_->setObjectName(QStringLiteral("ClearWordsButton"));
  importWordsButton_ = new TGsButton(page);
  importWordsButton_->setObjectName(QStringLiteral("ImportWordsButton"));
  grid->addWidget(blockLanguageLabel_, 0, 0);
  grid->addWidget(blockLanguageCombo_, 0, 1);
  grid->addWidget(blockList_, 1, 0, 1, 2);
  grid->addWidget(newWordLabel_, 2, 0);
  grid->addWidget(newWordEdit_, 2, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {addWordButton_, removeWordButton_, clearWordsButton_, importWordsButton_}) buttons->addWidget(b);
  grid->addLayout(buttons, 3, 0, 1, 2);
  // Only a choice by the user triggers this. FillBlockLanguages sets the index from code and so
  // loads the words itself.
  connect(blockLanguageCombo_, &QComboBox::activated, this, [this] { FillBlockWords(); });
  connect(newWordEdit_, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(blockList_, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  connect(addWordButton_, &QPushButton::clicked, this, [this] { AddBlockWord(); });
  connect(removeWordButton_, &QPushButton::clicked, this, [this] { RemoveBlockWord(); });
  connect(clearWordsButton_, &QPushButton::clicked, this, [this] { ClearBlockWords(); });
  connect(importWordsButton_, &QPushButton::clicked, this, [this] {
    std::string file;
    if (BrowseOpenFile(LoadResString(STmImportWords), LoadResString(STmWordsFilter), file, this)) ImportBlockWords(file);
  });
}

void TTranslationMemoriesDialog::BuildMatchPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  lookUpGroup_ = new QGroupBox(page);
  auto* look = new QVBoxLayout(lookUpGroup_);
  matchSlider_ = new QSlider(Qt::Horizontal, lookUpGroup_);
  matchSlider_->setObjectName(QStringLiteral("MatchTrackBar"));
  // The slider counts whole percent, while the list stores the minimum match as a fraction from 0
  // to 1; ReadFromList and WriteToList convert between the two.
  matchSlider_->setRange(0, 100);
  matchLabel_ = new QLabel(lookUpGroup_);
  matchLabel_->setObjectName(QStringLiteral("MatchLabel"));
  closeToCheck_ = new QCheckBox(lookUpGroup_);
  closeToCheck_->setObjectName(QStringLiteral("CloseToMatchCheck"));
  stopOnPerfectCheck_ = new QCheckBox(lookUpGroup_);
  stopOnPerfectCheck_->setObjectName(QStringLiteral("StopOnPerfectCheck"));
  for (QWidget* w : std::initializer_list<QWidget*>{matchLabel_, matchSlider_, closeToCheck_, stopOnPerfectCheck_})
    look->addWidget(w);
  advancedGroup_ = new QGroupBox(page);
  auto* advanced = new QGridLayout(advancedGroup_);
  thresholdLabel_ = new QLabel(advancedGroup_);
  thresholdSpin_ = new QSpinBox(advancedGroup_);
  thresholdSpin_->setObjectName(QStringLiteral("ThresholdEdit"));
  thresholdSpin_->setRange(1, 200);
  minStatusLabel_ = new QLabel(advancedGroup_);
  minStatusCombo_ = new QComboBox(advancedGroup_);
  minStatusCombo_->setObjectName(QStringLiteral("MinimumTmStatusCombo"));
  mappedCheck_ = new QCheckBox(advancedGroup_);
  mappedCheck_->setObjectName(QStringLiteral("MappedCheck"));
  bidirectionalCheck_ = new QCheckBox(advancedGroup_);
  bidirectionalCheck_->setObjectName(QStringLiteral("BidirectionalCheck"));
  advanced->addWidget(thresholdLabel_, 0, 0);
  advanced->addWidget(thresholdSpin_, 0, 1);
  advanced->addWidget(minStatusLabel_, 1, 0);
  advanced->addWidget(minStatusCombo_, 1, 1);
  advanced->addWidget(mappedCheck_, 2, 0, 1, 2);
  advanced->addWidget(bidirectionalCheck_, 3, 0, 1, 2);
  layout->addWidget(lookUpGroup_);
  layout->addWidget(advancedGroup_);
  layout->addStretch(1);
  // UpdateControls also writes the percentage caption above the slider, so moving the slider
  // refreshes the text.
  connect(matchSlider_, &QSlider::valueChanged, this, [this] { UpdateControls(); });
  // Takes effect at once, like the import settings, so a cancel does not undo it.
  connect(thresholdSpin_, &QSpinBox::valueChanged, this, [this](int v) { list_.Threshold = v; });
  // Each of the three stores the map flag into the current memory.
  for (QCheckBox* c : {mappedCheck_, stopOnPerfectCheck_, bidirectionalCheck_})
    connect(c, &QCheckBox::clicked, this, [this] { list_.SetMapped(mappedCheck_->isChecked()); });
}

void TTranslationMemoriesDialog::BuildUsersPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  usersList_ = new QTreeWidget(page);
  usersList_->setObjectName(QStringLiteral("UsersListView"));
  usersList_->setRootIsDecorated(false);
  usersList_->setColumnCount(4);
  auto* buttons = new QHBoxLayout;
  auto button = [page, buttons](const char* name) {
    auto* b = new TGsButton(page);
    b->setObjectName(QString::fromUtf8(name));
    buttons->addWidget(b);
    return b;
  };
  addUserButton_ = button("AddUserButton");
  removeUserButton_ = button("RemoveUserButton");
  editUserButton_ = button("EditUserButton");
  defaultUserButton_ = button("DefaultUserButton");
  layout->addWidget(usersList_, 1);
  layout->addLayout(buttons);
  connect(usersList_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  connect(addUserButton_, &QPushButton::clicked, this, [this] { AddUser(); });
  connect(editUserButton_, &QPushButton::clicked, this, [this] { EditUser(); });
  connect(removeUserButton_, &QPushButton::clicked, this, [this] { RemoveUser(); });
  connect(defaultUserButton_, &QPushButton::clicked, this, [this] {
    QTreeWidgetItem* item = usersList_->currentItem();
    TTranslationMemory* memory = Selected();
    // The button needs both a selected line and a memory. The name is then copied out of the line,
    // since the refresh at the end deletes all lines of the user list.
    if (!item || !memory) return;
    if (!UserInterface().AskYesNo(LoadResString(STmReconnectAs), std::string())) return;
    const WideString name = FromQString(item->text(0));
    bool ok = false;
    Run([&] { ok = memory->SetDefaultUser(name, WideString()); });
    if (ok)
      pages_->setCurrentWidget(pageWidgets_[tpUsers]);
    else
      UserInterface().ShowError(LoadResString(STmCouldNotSetUser));
    // Reconnecting as another user can change the rights and the pages on offer, so everything
    // shown is read again whether the change worked or not.
    ShowMemory(memory);
  });
}

void TTranslationMemoriesDialog::BuildMaintenancePage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  // The order of these entries must match the table of texts in Retranslate, which finds the
  // caption of each button by position and not by name.
  const std::pair<const char*, std::pair<const ResourceString*, const ResourceString*>> entries[] = {
      {"ClearButton", {&STmClear, &STmClearText}},       {"BackupButton", {&STmBackup, &STmBackupText}},
      {"RestoreButton", {&STmRestore, &STmRestoreText}}, {"RepairButton", {&STmRepair, &STmRepairText}},
      {"ChangePasswordButton", {&STmChangePassword, &STmChangePasswordText}},
      {"Import51Button", {&STmImport51, &STmImport51Text}},
      {"StatisticsButton", {&STmStatistics, &STmStatisticsText}},
      {"ExportButton", {&STmExport, &STmExportText}}};
  int row = 0;
  for (const auto& [name, texts] : entries) {
    auto* button = new TGsButton(page);
    button->setObjectName(QString::fromUtf8(name));
    auto* label = WrappedLabel(page, "MaintenanceLabel");
    grid->addWidget(button, row, 0);
    // The row moves on only after both widgets of an entry have been placed. The eight entries
    // take rows 0 to 7 and leave row at 8, which then receives the stretch below.
    grid->addWidget(label, row++, 1);
    maintenance_.emplace_back(button, label);
  }
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
  connect(MaintenanceButton("ClearButton"), &QPushButton::clicked, this, [this] { ClearMemory(); });
  connect(MaintenanceButton("BackupButton"), &QPushButton::clicked, this, [this] { BackupMemory(); });
  connect(MaintenanceButton("RestoreButton"), &QPushButton::clicked, this, [this] { RestoreMemory(); });
  connect(MaintenanceButton("RepairButton"), &QPushButton::clicked, this, [this] { RepairMemory(); });
  connect(MaintenanceButton("ChangePasswordButton"), &QPushButton::clicked, this, [this] { ChangePassword(); });
  connect(MaintenanceButton("Import51Button"), &QPushButton::clicked, this, [this] { Import51(); });
  connect(MaintenanceButton("StatisticsButton"), &QPushButton::clicked, this, [this] { MemoryStatistics(); });
  connect(MaintenanceButton("ExportButton"), &QPushButton::clicked, this, [this] { ExportMemory(); });
}

// Finds a button by its object name, with a linear search that is short enough for eight entries.
// An unknown name gives null; the connections made at the end of BuildMaintenancePage use the
// result unchecked, so the spelling there has to match the table.
QPushButton* TTranslationMemoriesDialog::MaintenanceButton(const char* name) const {
  for (const auto& [button, label] : maintenance_)
    if (button->objectName() == QString::fromUtf8(name)) return button;
  return nullptr;
}

void TTranslationMemoriesDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(STmsCaption));
  const ResourceString* titles[] = {&STmPageGeneral, &STmPageDocuments, &STmPageBlockWords,
                                    &STmPageMatch,   &STmPageUsers,     &STmPageMaintenance};
  for (int i = 0; i < 6; ++i) {
    pageTitles_[i] = ToQString(*titles[i]);
    pages_->setTabText(i, pageTitles_[i]);
  }
  SetCaption(saveModeGroup_, ToQString(STmSaveModeGroup));
  const ResourceString* saves[] = {&STmSaveManual, &STmSavePrompt, &STmSaveAuto};
  for (int i = 0; i < 3; ++i) SetCaption(saveModeRadios_[i], ToQString(*saves[i]));
  SetCaption(saveStatusLabel_, ToQString(STmSaveStatus));
  SetCaption(maxCountLabel_, ToQString(STmMaxCount));
  SetCaption(overwriteGroup_, ToQString(STmOverwriteGroup));
  const ResourceString* overwrites[] = {&STmOverwriteNever, &STmOverwriteStatus, &STmOverwritePrompt, &STmOverwriteAlways};
  for (int i = 0; i < 4; ++i) SetCaption(overwriteRadios_[i], ToQString(*overwrites[i]));
  SetCaption(overwriteLogCheck_, ToQString(STmOverwriteLog));
  SetCaption(infoGroup_, ToQString(STmInfoGroup));
  SetCaption(addButton_, ToQString(STmAdd));
  SetCaption(removeButton_, ToQString(STmRemove));
  SetCaption(defaultButton_, ToQString(STmSetAsDefault));
  SetCaption(memvaultButton_, ToQString(STmMemvault));
  documentsList_->setHeaderLabels({ToQString(STmColumnId), ToQString(STmColumnName), ToQString(STmColumnType)});
  SetCaption(addDocumentButton_, ToQString(STmAdd));
  SetCaption(removeDocumentButton_, ToQString(STmRemove));
  SetCaption(addTmxButton_, ToQString(STmAddTmx));
  SetCaption(importGroup_, ToQString(STmImportGroup));
  SetCaption(maxImportLabel_, ToQString(STmMaxImport));
  SetCaption(importStatusLabel_, ToQString(STmImportStatus));
  SetCaption(discardEqualsCheck_, ToQString(STmDiscardEquals));
  SetCaption(stripAmpersandsCheck_, ToQString(STmStripAmpersands));
  SetCaption(blockLanguageLabel_, ToQString(STmBlockLanguage));
  SetCaption(newWordLabel_, ToQString(STmNewWord));
  SetCaption(addWordButton_, ToQString(STmAdd));
  SetCaption(removeWordButton_, ToQString(STmRemove));
  SetCaption(clearWordsButton_, ToQString(STmClearWords));
  SetCaption(importWordsButton_, ToQString(STmImportWords));
  SetCaption(lookUpGroup_, ToQString(STmLookUpGroup));
  SetCaption(closeToCheck_, ToQString(STmCloseTo));
  SetCaption(stopOnPerfectCheck_, ToQString(STmStopOnPerfect));
  SetCaption(advancedGroup_, ToQString(STmAdvancedGroup));
  SetCaption(thresholdLabel_, ToQString(STmThreshold));
  SetCaption(minStatusLabel_, ToQString(STmMinStatus));
  {
    // The statuses of this combo are filled only here, so each change of language clears and
    // rebuilds them, and the chosen row is carried over by number. On the first run the row is -1
    // and stays so until ReadFromList sets it. WriteToList casts the row to TTmStatus, so the
    // order of the captions matters.
    const int index = minStatusCombo_->currentIndex();
    minStatusCombo_->clear();
    for (const ResourceString* s : {&STmWinStatusInvalid, &STmWinStatusTranslated, &STmWinStatusQAed, &STmWinStatusReady})
      minStatusCombo_->addItem(ToQString(*s));
    minStatusCombo_->setCurrentIndex(index);
  }
  SetCaption(mappedCheck_, ToQString(STmMapped));
  SetCaption(bidirectionalCheck_, ToQString(STmBidirectional));
  usersList_->setHeaderLabels(
      {ToQString(STmColumnName), ToQString(STmColumnFullName), ToQString(STmColumnPolicy), ToQString(STmColumnStatus)});
  SetCaption(addUserButton_, ToQString(STmAdd));
  SetCaption(removeUserButton_, ToQString(STmRemove));
  SetCaption(editUserButton_, ToQString(STmEdit));
  SetCaption(defaultUserButton_, ToQString(STmSetAsDefault));
  const std::pair<const ResourceString*, const ResourceString*> texts[] = {
      {&STmClear, &STmClearText}, {&STmBackup, &STmBackupText}, {&STmRestore, &STmRestoreText},
      {&STmRepair, &STmRepairText}, {&STmChangePassword, &STmChangePasswordText}, {&STmImport51, &STmImport51Text},
      {&STmStatistics, &STmStatisticsText}, {&STmExport, &STmExportText}};
  // Pairs button and text by position. Each entry in maintenance_ needs its counterpart in the
  // table above, or the index would run past its end.
  for (std::size_t i = 0; i < maintenance_.size(); ++i) {
    SetCaption(maintenance_[i].first, ToQString(*texts[i].first));
    maintenance_[i].second->setText(ToQString(*texts[i].second));
  }
  UpdateControls();
}

// ---- the list ----------------------------------------------------------------------

TTranslationMemory* TTranslationMemoriesDialog::Selected() const {
  // List box rows match indexes in list_. The pointer belongs to the list and must not be used
  // after the memory has been deleted; no selection, or a row beyond the list, gives null.
  const int row = listBox_->currentRow();
  return row >= 0 && row < list_.Count() ? &list_.Items(row) : nullptr;
}

TEngineTranslationMemory* TTranslationMemoriesDialog::SelectedEngine() const {
  // Null both when nothing is selected and when the memory is of another kind, so callers that
  // need the engine test just one pointer.
  return dynamic_cast<TEngineTranslationMemory*>(Selected());
}

std::uint8_t TTranslationMemoriesDialog::Rights() const {
  TEngineTranslationMemory* engine = SelectedEngine();
  // A closed memory has no known user, so the result is 0 and UpdateControls disables each action
  // that asks for a right.
  return engine && engine->IsOpen() && engine->Engine() ? engine->Engine()->GetUserRights() : 0;
}

QString TTranslationMemoriesDialog::LineText(int index) const {
  // Builds the text of one line: the bare name while closed, an online form while open, and the
  // user name as well if the memory has the multi-user option. The list's default memory gets a
  // tick mark at the end.
  if (index < 0 || index >= list_.Count()) return QString();
  TTranslationMemory& memory = list_.Items(index);
  QString text = ToQString(memory.Name);
  if (memory.IsOpen()) {
    auto* engine = dynamic_cast<TEngineTranslationMemory*>(&memory);
    const bool multi = engine && (engine->GetOptions() & tmoMultiUser);
    text = multi ? ToQString(gs::Format(STmOnlineAs, {memory.Name, engine->Engine()->GetUserName()}))
                 : ToQString(gs::Format(STmOnline, {memory.Name}));
  }
  if (index == list_.GetDefaultIndex()) text += QStringLiteral("  \u2713");
  return text;
}

// Rebuilds all lines, because opening, closing or a new default can change the texts of several at
// once. The selected row is read before clearing and set again afterwards, with busy_ keeping this
// from selecting a memory anew.
void TTranslationMemoriesDialog::FillList() {
  busy_ = true;
  const int row = listBox_->currentRow();
  listBox_->clear();
  for (int i = 0; i < list_.Count(); ++i) {
    auto* item = new QListWidgetItem(LineText(i), listBox_);
    // All lines except the selected one are grey, so the memory the pages refer to stands out.
    if (i != row) item->setForeground(QColor(0x80, 0x80, 0x80));
  }
  listBox_->setCurrentRow(row);
  busy_ = false;
}

// Loads the dialog from the list. EditTranslationMemories calls it once before showing the window,
// since the constructor leaves the list box empty and the settings unset.
void TTranslationMemoriesDialog::ReadFromList() {
  busy_ = true;
  listBox_->clear();
  for (int i = 0; i < list_.Count(); ++i) listBox_->addItem(LineText(i));
  // Brings a stored index into range: with three memories an index of 5 becomes 2. For an empty
  // list the upper bound is max(0, -1) = 0, which selects nothing because there is no such row.
  listBox_->setCurrentRow(std::clamp(list_.GetCurrentIndex(), 0, std::max(0, list_.Count() - 1)));
  busy_ = false;
  try {
    ShowMemory(Selected());
  } catch (const Exception&) {
    // If showing the remembered memory fails, the first one is taken instead. An exception from
    // this second attempt is not caught here and reaches the caller.
    list_.SetCurrentIndex(0);
    busy_ = true;
    listBox_->setCurrentRow(0);
    busy_ = false;
    ShowMemory(Selected());
  }
  // The clamp keeps a stored value outside the known modes from indexing past the three radios.
  saveModeRadios_[std::clamp(static_cast<int>(list_.SaveMode), 0, 2)]->setChecked(true);
  SelectData(saveStatusCombo_, list_.SaveStatus);
  maxCountSpin_->setValue(list_.MaxTranslationCount);
  overwriteRadios_[std::clamp(static_cast<int>(list_.OverwriteMode), 0, 3)]->setChecked(true);
  SelectData(overwriteStatusCombo_, list_.OverwriteStatus);
  overwriteLogCheck_->setChecked(list_.OverwriteLog);
  {
    // These controls write to the list as soon as they change. Blocking their signals keeps the
    // loading from writing values back while others are still to be read.
    const QSignalBlocker b1(thresholdSpin_), b2(maxImportSpin_), b3(discardEqualsCheck_), b4(stripAmpersandsCheck_);
    thresholdSpin_->setValue(list_.Threshold);
    maxImportSpin_->setValue(list_.MaxImportLength);
    discardEqualsCheck_->setChecked(list_.DiscardEquals);
    stripAmpersandsCheck_->setChecked(list_.StripAmpersands);
  }
  SelectData(importStatusCombo_, list_.ImportStatus);
  // Adding 0.5 rounds to the nearest percent. In double arithmetic 0.29 * 100 comes out slightly
  // below 29, and the cast alone would cut it to 28; with each opening and saving the value could
  // drift down.
  matchSlider_->setValue(static_cast<int>(list_.MinimumMatch * 100 + 0.5));
  closeToCheck_->setChecked(list_.MatchType == fmtCloseToMatch);
  stopOnPerfectCheck_->setChecked(list_.StopOnPerfect);
  minStatusCombo_->setCurrentIndex(list_.MinimumTmStatus);
  mappedCheck_->setChecked(list_.GetMapped());
  bidirectionalCheck_->setChecked(list_.Bidirectional);
  FillList();
  UpdateControls();
}

// Stores the controls in the list after OK. Those settings that already went there at once are
// written again with the same values, which does no harm and keeps this the one complete list of
// what is saved.
void TTranslationMemoriesDialog::WriteToList() {
  for (int i = 0; i < 3; ++i)
    if (saveModeRadios_[i]->isChecked()) list_.SaveMode = static_cast<TTaskActivation>(i);
  list_.SaveStatus = static_cast<TTranslationStatus>(saveStatusCombo_->currentData().toInt());
  list_.MaxTranslationCount = maxCountSpin_->value();
  list_.Threshold = thresholdSpin_->value();
  list_.DiscardEquals = discardEqualsCheck_->isChecked();
  list_.StripAmpersands = stripAmpersandsCheck_->isChecked();
  list_.MaxImportLength = maxImportSpin_->value();
  for (int i = 0; i < 4; ++i)
    if (overwriteRadios_[i]->isChecked()) list_.OverwriteMode = static_cast<TTranslationOverwrite>(i);
  list_.OverwriteStatus = static_cast<TTranslationStatus>(overwriteStatusCombo_->currentData().toInt());
  list_.OverwriteLog = overwriteLogCheck_->isChecked();
  list_.MatchType = closeToCheck_->isChecked() ? fmtCloseToMatch : fmtPercentage;
  // Affects the current memory and not a setting of the whole list. FormCloseQuery has by then
  // made the selected row the current one, so the flag goes to the memory the user sees.
  list_.SetMapped(mappedCheck_->isChecked());
  list_.MinimumMatch = matchSlider_->value() / 100.0;
  // The combo may have no row chosen, and -1 is not a status; it is stored as 0, the first one.
  list_.MinimumTmStatus = static_cast<TTmStatus>(std::max(0, minStatusCombo_->currentIndex()));
  list_.ImportStatus = static_cast<TTranslationStatus>(importStatusCombo_->currentData().toInt());
  list_.Bidirectional = bidirectionalCheck_->isChecked();
  list_.StopOnPerfect = stopOnPerfectCheck_->isChecked();
}

// Fills the pages for one memory, or empties them for null. The documents are read from any open
// memory, while users and block words need an engine with the matching option.
void TTranslationMemoriesDialog::ShowMemory(TTranslationMemory* memory) {
  auto* engine = dynamic_cast<TEngineTranslationMemory*>(memory);
  const bool open = memory && memory->IsOpen();
  // Everything is cleared before the test for open, so a closed memory does not keep showing the
  // content of the one before it. users_ goes together with its list, because EditUser and
  // RemoveUser look up the selected name in it.
  documentsList_->clear();
  usersList_->clear();
  users_.clear();
  if (open) {
    FillDocuments();
    if (engine && (engine->GetOptions() & tmoMultiUser)) FillUsers();
    if (engine && (engine->GetOptions() & tmoFuzzy)) FillBlockLanguages();
  }
  const QString na = ToQString(STmWinNotAvailable);
  // Version and options need an open engine, as they come from the engine itself. The database
  // name and type below are known from the settings and are shown for a closed memory too.
  infoLabels_[0]->setText(ToQString(gs::Format(STmInfoVersion, {open && engine ? engine->Engine()->GetVersionText() : FromQString(na)})));
  infoLabels_[1]->setText(ToQString(gs::Format(STmInfoOptions, {open && engine ? engine->Engine()->GetOptionsText() : FromQString(na)})));
  infoLabels_[2]->setText(ToQString(gs::Format(STmInfoDatabase, {engine ? engine->Database().GetDisplayName() : FromQString(na)})));
  infoLabels_[3]->setText(ToQString(gs::Format(
      STmInfoType, {engine ? Utf8ToWide(DatabaseData(engine->Database().GetDatabaseType()).DisplayName) : FromQString(na)})));
  UpdateControls();
}

void TTranslationMemoriesDialog::FillDocuments() {
  TTranslationMemory* memory = Selected();
  if (!memory) return;
  TTmDocumentList documents;
  // If reading fails, Run shows the error and the list stays as far as it was filled, so the page
  // still opens.
  Run([&] { memory->GetDocuments(documents); });
  for (const TTmDocument& document : documents) {
    std::string extension = fs::path(WideToUtf8(document.Name)).extension().string();
    // The type column is derived from the document's name, not read from the memory.
    const int kind = ImportItemKindOf(WideToUtf8(document.Name), 4, kScopeTm);
    (void)extension;
    auto* item = new QTreeWidgetItem(documentsList_, {QString::number(document.Id), ToQString(document.Name),
                                                      ToQString(LoadResString(*ImportItemData(kind).Caption))});
    // RemoveDocuments reads the id from this role and so does not have to turn the displayed text
    // back into a number.
    item->setData(0, Qt::UserRole, document.Id);
  }
}

void TTranslationMemoriesDialog::FillUsers() {
  TEngineTranslationMemory* engine = SelectedEngine();
  if (!engine || !engine->Engine()) return;
  Run([&] { engine->Engine()->GetUsers(users_); });
  // Sorts by the name's character codes, so upper-case letters come before lower-case ones. users_
  // keeps owning the objects; the lines show only text taken from them.
  std::sort(users_.begin(), users_.end(), [](const auto& a, const auto& b) { return a->Name < b->Name; });
  const WideString self = engine->Engine()->GetUserName();
  for (const auto& user : users_) {
    auto* item = new QTreeWidgetItem(usersList_, {ToQString(user->Name), ToQString(user->FullName), ToQString(user->PolicyName()),
                                                  ToQString(user->Active ? STmUserActive : STmUserInactive)});
    // The line of the user who is logged in is set in bold in all four columns.
    if (user->Name == self) {
      QFont bold = item->font(0);
      bold.setBold(true);
      for (int c = 0; c < 4; ++c) item->setFont(c, bold);
    }
  }
}

void TTranslationMemoriesDialog::FillBlockLanguages() {
  TEngineTranslationMemory* engine = SelectedEngine();
  blockLanguageCombo_->clear();
  if (!engine) return;
  std::vector<AnsiString> codes;
  Run([&] { engine->GetLanguageCodes(codes); });
  // std::unique removes only neighbours that are equal, so the codes have to be sorted first. The
  // codes en, de, en become de, en, en and then de, en.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  for (const AnsiString& code : codes) {
    auto language = TGsProjectLanguage::CreateFromCode(code);
    const WideString name = language->GetDisplayName(false);
    // A code without a known display name is shown as the code itself, so the entry is still
    // readable and can be chosen.
    blockLanguageCombo_->addItem(name.empty() ? Utf8ToQString(code) : ToQString(name), Utf8ToQString(code));
  }
  blockLanguageCombo_->setCurrentIndex(blockLanguageCombo_->count() > 0 ? 0 : -1);
  // Prefers the memory's own language over the first entry. With the codes de and en and a memory
  // in en, row 1 is chosen; a language that is not in the list leaves row 0.
  const int own = blockLanguageCombo_->findData(Utf8ToQString(engine->Language));
  if (own >= 0) blockLanguageCombo_->setCurrentIndex(own);
  // Setting the index from code does not raise activated, so the words have to be loaded by this
  // call.
  FillBlockWords();
}

void TTranslationMemoriesDialog::FillBlockWords() {
  blockList_->clear();
  TTranslationMemory* memory = Selected();
  // An empty combo has no code to ask for, so the list just stays empty.
  if (!memory || blockLanguageCombo_->currentIndex() < 0) return;
  std::vector<WideString> words;
  const AnsiString code = QStringToUtf8(blockLanguageCombo_->currentData().toString());
  Run([&] { memory->GetBlockWords(code, words); });
  for (const WideString& word : words) blockList_->addItem(ToQString(word));
  UpdateControls();
}

// Uses the page number as the tab index, which holds because the constructor adds the tabs in that
// order. Hiding a tab does not shift the indexes of the others.
void TTranslationMemoriesDialog::SetPageVisible(TPage page, bool visible) { pages_->setTabVisible(page, visible); }

bool TTranslationMemoriesDialog::IsPageVisible(TPage page) const { return pages_->isTabVisible(page); }

// Derives the state of all pages from the selected memory, its options and the rights of its user,
// so it can be called after any change. It reads no documents, words or users; filling the lists
// is left to ShowMemory.
void TTranslationMemoriesDialog::UpdateControls() {
  TGsDefaultDialog::UpdateControls();
  // The lines below use controls of all pages, so a call that comes before this combo exists stops
  // here.
  if (!overwriteStatusCombo_) return;
  TTranslationMemory* memory = Selected();
  auto* engine = dynamic_cast<TEngineTranslationMemory*>(memory);
  const bool open = memory && memory->IsOpen();
  const TTmOptions options = engine ? engine->GetOptions() : 0;
  const bool fuzzy = (options & tmoFuzzy) != 0;
  const bool multi = (options & tmoMultiUser) != 0;
  const std::uint8_t rights = Rights();
  const bool admin = open && memory->IsAdministrator();
  overwriteStatusCombo_->setEnabled(overwriteRadios_[toStatus]->isChecked());
  overwriteLogCheck_->setEnabled(!overwriteRadios_[toNever]->isChecked());
  // Without overwriting there is nothing to log, so the box is cleared as well as disabled, and
  // WriteToList then stores false.
  if (overwriteRadios_[toNever]->isChecked()) overwriteLogCheck_->setChecked(false);
  SetCaption(connectButton_, ToQString(open || !memory ? STmDisconnect : STmConnect));
  connectButton_->setEnabled(memory != nullptr);
  removeButton_->setEnabled(memory && !memory->IsDefaultMemory());
  // A memory without an engine is given a type that counts as local; only a TM server and a Trados
  // database count as not local, and for those the file-based maintenance is off.
  const TGsDatabaseType type = engine ? engine->Database().GetDatabaseType() : TGsDatabaseType(dtDBISAM);
  const bool local = type != dtTMServer && type != dtTrados;
  std::error_code ec;
  // The button needs an open local memory and the program itself at the path. The error code keeps
  // an unreadable path from throwing out of this method.
  memvaultButton_->setEnabled(open && local && fs::exists(TEngineTranslationMemory::MemvaultPath(), ec));
  SetPageVisible(tpDocuments, open);
  // Removing needs the delete right, and adding needs the insert right. Both are 0 for a closed
  // memory, so the same tests cover that case.
  removeDocumentButton_->setEnabled((rights & tmrDelete) && !documentsList_->selectedItems().isEmpty());
  addDocumentButton_->setEnabled((rights & tmrInsert) != 0);
  addTmxButton_->setEnabled((rights & tmrInsert) != 0);
  SetPageVisible(tpBlockWords, open && fuzzy);
  addWordButton_->setEnabled((rights & tmrInsert) && !newWordEdit_->text().trimmed().isEmpty());
  removeWordButton_->setEnabled((rights & tmrDelete) && blockList_->currentRow() >= 0);
  clearWordsButton_->setEnabled((rights & tmrDelete) && blockList_->count() > 0);
  importWordsButton_->setEnabled((rights & tmrInsert) != 0);
  // Unlike the other pages, this one depends only on the fuzzy option and not on an open
  // connection.
  SetPageVisible(tpMatch, fuzzy);
  SetPageVisible(tpUsers, open && multi && admin);
  QTreeWidgetItem* user = usersList_->currentItem();
  const WideString self = open && engine && engine->Engine() ? engine->Engine()->GetUserName() : WideString();
  const WideString chosen = user ? FromQString(user->text(0)) : WideString();
  // Neither the built-in user nor the one logged in can be removed, which would take away the
  // account in use. Editing stays possible for any selected user.
  removeUserButton_->setEnabled(user && chosen != TTmTranslationMemory::kDefaultUserName && chosen != self);
  defaultUserButton_->setEnabled(user && chosen != self);
  editUserButton_->setEnabled(user != nullptr);
  SetPageVisible(tpMaintenance, open);
  if (QPushButton* b = MaintenanceButton("ClearButton")) b->setEnabled(admin);
  if (QPushButton* b = MaintenanceButton("BackupButton")) b->setEnabled(local);
  if (QPushButton* b = MaintenanceButton("ExportButton")) b->setEnabled(local);
  if (QPushButton* b = MaintenanceButton("RestoreButton")) b->setEnabled(local && admin);
  if (QPushButton* b = MaintenanceButton("RepairButton")) b->setEnabled(local && admin);
  // Follows the slider on each call, which is how both the user's movements and the values set by
  // ReadFromList reach the caption.
  matchLabel_->setText(ToQString(gs::Format(STmMatchingPercentage, {matchSlider_->value()})));
}

// Takes the default values from a freshly made list, so they are defined in one place only.
// Threshold, import length and the two import check boxes go into list_ at once through their
// change signals; the other settings wait for OK.
void TTranslationMemoriesDialog::SetDefaults() {
  TTranslationMemories defaults;
  saveModeRadios_[defaults.SaveMode]->setChecked(true);
  SelectData(saveStatusCombo_, defaults.SaveStatus);
  maxCountSpin_->setValue(defaults.MaxTranslationCount);
  overwriteRadios_[defaults.OverwriteMode]->setChecked(true);
  SelectData(overwriteStatusCombo_, defaults.OverwriteStatus);
  overwriteLogCheck_->setChecked(defaults.OverwriteLog);
  matchSlider_->setValue(static_cast<int>(defaults.MinimumMatch * 100 + 0.5));
  closeToCheck_->setChecked(defaults.MatchType == fmtCloseToMatch);
  mappedCheck_->setChecked(true);
  thresholdSpin_->setValue(defaults.Threshold);
  discardEqualsCheck_->setChecked(defaults.DiscardEquals);
  stripAmpersandsCheck_->setChecked(defaults.StripAmpersands);
  maxImportSpin_->setValue(defaults.MaxImportLength);
  minStatusCombo_->setCurrentIndex(defaults.MinimumTmStatus);
  SelectData(importStatusCombo_, defaults.ImportStatus);
  bidirectionalCheck_->setChecked(defaults.Bidirectional);
  for (QLabel* label : infoLabels_) label->setText(ToQString(STmWinNotAvailable));
}

// ---- operations --------------------------------------------------------------------

bool TTranslationMemoriesDialog::Run(const std::function<void()>& call) {
  // Runs an engine call and reports whether it went through. A cancel gives false without a
  // message, and another Exception is shown in a box. Values the call is meant to produce must be
  // set beforehand, since after a failure the lambda may not have assigned them.
  try {
    call();
    return true;
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
  return false;
}

// Shows the progress controls and routes the selected memory's progress into OperationProgress.
// Each call needs a matching EndOperation, also after a failure, or the busy cursor and the
// handler would stay. The selection must not change in between, because EndOperation clears the
// handler of whatever memory is selected then.
void TTranslationMemoriesDialog::BeginOperation(bool cancellable, const WideString& text) {
  cancellable_ = cancellable;
  progressBar_->setValue(0);
  progressBar_->setVisible(true);
  operationLabel_->setText(ToQString(text));
  operationLabel_->setVisible(true);
  etlLabel_->setVisible(false);
  if (TTranslationMemory* memory = Selected())
    memory->OnProgress = [this](const WideString& t, int position, int maximum) { return OperationProgress(t, position, maximum); };
  UserInterface().SetBusyCursor(true);
}

void TTranslationMemoriesDialog::EndOperation() {
  if (TTranslationMemory* memory = Selected()) memory->OnProgress = nullptr;
  progressBar_->setVisible(false);
  operationLabel_->setVisible(false);
  etlLabel_->setVisible(false);
  UserInterface().SetBusyCursor(false);
}

// Common target of the progress callbacks. Returning false asks the running operation to stop,
// which happens only after Escape and a yes to the question.
bool TTranslationMemoriesDialog::OperationProgress(const WideString& text, int position, int maximum) {
  // A maximum of 0 means the operation does not know its total, and the bar keeps the range it
  // had.
  if (maximum > 0) progressBar_->setMaximum(maximum);
  if (!text.empty() && ToQString(text) != operationLabel_->text()) operationLabel_->setText(ToQString(text));
  progressBar_->setValue(position);
  if (cancellable_) {
    bool escaped = false;
    // Messages are handled only for operations that can be cancelled, so user input can arrive in
    // the middle of the work. The others just update the bar and run to their end.
    UserInterface().DispatchMessagesUntilEscape(escaped);
    if (escaped && UserInterface().AskYesNo(LoadResString(STmCancelOperation), std::string())) return false;
  }
  return true;
}

// Makes a row the current memory of the list and shows it. An index out of range, such as -1 from
// an empty list box, is ignored.
void TTranslationMemoriesDialog::SelectMemory(int index) {
  if (index < 0 || index >= list_.Count()) return;
  list_.SetCurrentIndex(index);
  UserInterface().SetBusyCursor(true);
  // Restores the cursor also if ShowMemory throws.
  TGsScopeExit normal([] { UserInterface().SetBusyCursor(false); });
  ShowMemory(&list_.Items(index));
  // Most pages are hidden for a closed memory, so the dialog goes to the general page, where the
  // connect button is.
  if (!list_.Items(index).IsOpen()) pages_->setCurrentIndex(tpGeneral);
  // The grey and normal text colours depend on the selected row, so the lines are rebuilt after
  // each selection.
  FillList();
}

void TTranslationMemoriesDialog::AddMemory() {
  TTranslationMemoryDialog dialog(this);
  dialog.setWindowTitle(ToQString(STmNewCaption));
  if (dialog.ShowModal() != mrOk) return;
  std::unique_ptr<TEngineTranslationMemory> memory = dialog.TakeMemory();
  if (!memory) return;
  // The list now owns the memory, and its new row is the last one.
  list_.Add(std::move(memory));
  busy_ = true;
  // The line is added empty, because the FillList at the end of SelectMemory writes all texts.
  // busy_ keeps the row change from calling SelectMemory a first time before that.
  listBox_->addItem(QString());
  listBox_->setCurrentRow(list_.Count() - 1);
  busy_ = false;
  SelectMemory(list_.Count() - 1);
}

void TTranslationMemoriesDialog::RemoveMemory() {
  TTranslationMemory* memory = Selected();
  if (!memory || memory->IsDefaultMemory()) return;
  if (!UserInterface().AskYesNo(gs::Format(STmRemoveQuestion, {memory->Name}), std::string())) return;
  const int row = listBox_->currentRow();
  // Has to be found out before the deletion, while the row and the default index still refer to
  // the same memories. After Delete the memory pointer must not be used any more.
  const bool wasDefault = row == list_.GetDefaultIndex();
  list_.Delete(row);
  if (wasDefault)
    list_.SetDefaultIndex(0);
  else if (list_.GetDefaultIndex() > row)
    list_.SetDefaultIndex(list_.GetDefaultIndex() - 1);
  busy_ = true;
  // takeItem hands the line over to the caller, so it has to be deleted here.
  delete listBox_->takeItem(row);
  // Stays at the same row, which now holds the next memory. If the last of three was removed, row
  // 2 becomes min(2, 1) = 1.
  listBox_->setCurrentRow(std::min(row, list_.Count() - 1));
  busy_ = false;
  SelectMemory(listBox_->currentRow());
}

// Opens a closed memory or closes an open one; the button and the popup entry both lead here. The
// pages and lines are refreshed even if opening failed, so the display shows the real state.
void TTranslationMemoriesDialog::ConnectMemory() {
  TTranslationMemory* memory = Selected();
  if (!memory) return;
  // The engine's errors come as boxes while the user connects.
  const TTranslationMemory::TErrorHandler saved = memory->GetErrorHandler();
  memory->SetErrorHandler([](const WideString& message) { UserInterface().ShowError(message); });
  // Puts the earlier handler back on each way out, so message boxes for engine errors are limited
  // to this connect.
  TGsScopeExit restore([&] { memory->SetErrorHandler(saved); });
  if (memory->IsOpen())
    memory->Close();
  else
    Run([&] { memory->Open(memory->IsDefaultMemory(), true); });
  ShowMemory(memory);
  FillList();
}

void TTranslationMemoriesDialog::SetAsDefault() {
  list_.SetDefaultIndex(listBox_->currentRow());
  FillList();
  UpdateControls();
}

void TTranslationMemoriesDialog::ClearMemory() {
  TTranslationMemory* memory = Selected();
  if (!memory) return;
  if (!UserInterface().AskYesNo(gs::Format(STmClearQuestion, {memory->Name}), std::string())) return;
  BeginOperation(false, LoadResString(STmClearing));
  const bool done = Run([&] { memory->Clear(); });
  EndOperation();
  // After a failure or a cancel, Run has already told the user what there was to tell, so neither
  // the success message nor the closing below takes place.
  if (!done) return;
  UserInterface().ShowInformation(gs::Format(STmCleared, {memory->Name}));
  ShowMemory(memory);
  // A cleared memory is closed, and the user has to connect it again. The pages are therefore
  // filled once more for the closed state, and the list line loses its online form.
  memory->Close();
  ShowMemory(memory);
  FillList();
}

void TTranslationMemoriesDialog::RepairMemory() {
  TTranslationMemory* memory = Selected();
  if (!memory) return;
  if (!UserInterface().AskYesNo(gs::Format(STmRepairQuestion, {memory->Name}), std::string())) return;
  BeginOperation(false, WideString());
  bool done = false;
  // Does not use Run, so that the operation ends before each message: the bar is hidden and the
  // cursor normal by the time the box waits for the user.
  try {
    memory->Repair();
    done = true;
  } catch (const TmException& e) {
    EndOperation();
    UserInterface().ShowError(e.Message());
    return;
  } catch (const Exception& e) {
    EndOperation();
    UserInterface().ShowError(e.Message());
    return;
  }
  EndOperation();
  if (done) UserInterface().ShowInformation(LoadResString(STmRepairComplete));
  ShowMemory(memory);
}

void TTranslationMemoriesDialog::BackupMemory() {
  TEngineTranslationMemory* engine = SelectedEngine();
  // A backup reads through the engine object, so the memory needs one even though the button's
  // state depends only on the database type.
  if (!engine || !engine->Engine()) return;
  // Proposes the memory's name with the current day, so a memory called Main gives Main_ followed
  // by eight digits for year, month and day. Names made this way sort by date.
  const std::string proposed = WideToUtf8(engine->Name) + "_" + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
  std::string file;
  if (BrowseSaveFile(LoadResString(STmBackupTitle), LoadResString(STmBackupFilter), "gtm", file, this, 1, std::string(), proposed)
          .empty())
    return;
  BeginOperation(true, gs::Format(STmCreatingBackup, {Utf8ToWide(file)}));
  TTmBackup backup(*engine->Engine(), engine->Name);
  // A backup that is stopped need not throw, so Run may still return true. This flag remembers the
  // stop and holds back the message about a completed backup.
  bool cancelled = false;
  backup.OnProgress = [this, &cancelled](int position, int total) {
    if (!OperationProgress(WideString(), position, total)) cancelled = true;
    // Once set, the flag stays set, so each later callback also asks the backup to stop.
    return !cancelled;
  };
  const bool done = Run([&] { backup.Backup(file); });
  EndOperation();
  if (done && !cancelled) UserInterface().ShowInformation(LoadResString(STmBackupCompleted));
  ShowMemory(engine);
}

void TTranslationMemoriesDialog::RestoreMemory() {
  TEngineTranslationMemory* engine = SelectedEngine();
  if (!engine || !engine->Engine()) return;
  if (!UserInterface().AskYesNo(gs::Format(STmRestoreQuestion, {engine->Name}), std::string())) return;
  std::string file;
  if (!BrowseOpenFile(LoadResString(STmRestore), LoadResString(STmRestoreFilter), file, this)) return;
  // A restore replaces the content of the memory and is not offered for cancelling once it has
  // begun, unlike a backup.
  BeginOperation(false, gs::Format(STmRestoring, {Utf8ToWide(file)}));
  // Handled here and not by Run, because the message adds that the restore failed, and the
  // progress display should be gone before it appears.
  try {
    TTmBackup backup(*engine->Engine(), engine->Name);
    backup.Restore(file);
    EndOperation();
    UserInterface().ShowInformation(LoadResString(STmRestored));
  } catch (const Exception& e) {
    EndOperation();
    UserInterface().ShowError(gs::Format(STmWinRestoreFailed, {e.Message()}));
  }
  // Reached after success and failure alike, because a failed restore may also have changed what
  // the memory holds.
  ShowMemory(engine);
}

void TTranslationMemoriesDialog::ChangePassword() {
  TTranslationMemory* memory = Selected();
  if (!memory) return;
  TGsChangePasswordDialog dialog(this);
  dialog.SetUserName(memory->UserName);
  if (dialog.ShowModal() != mrOk) return;
  bool changed = false;
  // The dialog has checked only the new password against its confirmation. The memory receives
  // both and decides; changed stays false if it refuses or throws, and then no success message
  // follows.
  Run([&] { changed = memory->ChangePassword(dialog.GetOldPassword(), dialog.GetNewPassword()); });
  if (changed) UserInterface().ShowInformation(LoadResString(STmPasswordChanged));
}

void TTranslationMemoriesDialog::MemoryStatistics() {
  TEngineTranslationMemory* engine = SelectedEngine();
  if (!engine || !engine->Engine() || !engine->IsOpen()) return;
  TTmStatisticsDialog dialog(this);
  dialog.SetFileName((std::filesystem::path(ProgramDir()) / (WideToUtf8(engine->Name) + "_Statistics.xml")).string());
  if (dialog.ShowModal() != mrOk) return;
  // Presents the engine to the report as a source of statistics. It refers to the engine object,
  // so the memory has to stay open until the report has been saved.
  TEngineStatisticsMemory view(*engine->Engine());
  TTmStatistics report(view);
  report.ReportType = "tmstatistics";
  report.Title = LoadResString(STmStatisticsTitle);
  report.Legend = (dialog.GetOptions() & TTmStatisticsDialog::kLegend) != 0;
  // Without a style sheet from the dialog, the report keeps the one it sets for itself.
  if (!dialog.GetStyleSheet().empty()) report.StyleSheet = dialog.GetStyleSheet();
  // Passes the return value on, so an Escape confirmed in OperationProgress stops the report. The
  // handler is set before BeginOperation but first used by SaveToFile.
  report.OnProgress = [this](void*, TTmStatistics&, int current, int total) {
    return OperationProgress(WideString(), current, total);
  };
  BeginOperation(true, LoadResString(STmGeneratingStatistics));
  const bool done = Run([&] { report.SaveToFile(dialog.GetFileName()); });
  EndOperation();
  // The file is opened for viewing only if it was written without an exception and the user asked
  // for it.
  if (done && (dialog.GetOptions() & TTmStatisticsDialog::kView)) report.Show();
}

void TTranslationMemoriesDialog::ExportMemory() {
  if (TTranslationMemory* memory = Selected()) Run([&] { RunExport(nullptr, memory, this); });
}

void TTranslationMemoriesDialog::Import51() {
  TEngineTranslationMemory* engine = SelectedEngine();
  if (!engine || !engine->Engine()) return;
  TTm51ImportDialog dialog(this);
  if (dialog.ShowModal() != mrOk) return;
  BeginOperation(true, WideString());
  TTm51Reader reader;
  reader.OnProgress = [this](TTm51Reader&, const WideString& text, int position, int total) {
    return OperationProgress(text, position, total);
  };
  // Reads from the database chosen in the dialog into the selected memory. The dialog is closed
  // but still exists, as it lives on the stack, so its connection frame and database remain valid
  // during the import.
  Run([&] { reader.Import(*dialog.DatabaseFrame()->GetDatabase(), *engine->Engine()); });
  EndOperation();
  ShowMemory(engine);
}

void TTranslationMemoriesDialog::AddTmxFile() {
  std::string file;
  if (!BrowseOpenFile(LoadResString(STmAddTmx), LoadResString(STmTmxFilter), file, this)) return;
  AddTmxFile(file);
}

// Can also be called with a known file name, without the file dialog. The wait window, the
// importer and its callbacks all live in this method, so the references they capture stay valid
// throughout the import.
void TTranslationMemoriesDialog::AddTmxFile(const std::string& fileName) {
  TTranslationMemory* memory = Selected();
  if (!memory || !memory->IsOpen()) return;
  TGsConnectingDialog wait(this);
  TTmTMXImporter importer(fileName, *memory);
  // The importer reports its phases as text, and an empty text means that the current phase needs
  // no window any more. A later text shows the window again.
  importer.OnStatus = [&wait](const WideString& text) {
    if (text.empty()) {
      wait.Close();
      return;
    }
    if (!wait.isVisible()) wait.Show();
    wait.SetMessage(text);
  };
  // Needs no position: the callback serves only to handle messages and give the user a chance to
  // stop the import with Escape.
  importer.OnProgress = [](std::int64_t, bool& abort) {
    bool escaped = false;
    UserInterface().DispatchMessagesUntilEscape(escaped);
    if (escaped && UserInterface().AskYesNo(LoadResString(STmCancelOperation), std::string())) abort = true;
  };
  UserInterface().SetBusyCursor(true);
  bool done = false;
  Run([&] { done = importer.Import(); });
  // Closes the window also when the importer threw before it could send its final empty text.
  wait.Close();
  UserInterface().SetBusyCursor(false);
  // Reports an import that ended without success but left a summary. The memory is shown again in
  // either case, since part of the file may have been read.
  if (!done && !importer.Summary().empty()) UserInterface().ShowError(importer.Summary());
  ShowMemory(memory);
}

void TTranslationMemoriesDialog::AddDocument() {
  TTranslationMemory* memory = Selected();
  if (!memory || !memory->IsOpen()) return;
  // The import runs its own windows; afterwards the pages are read again whether it finished or
  // was cancelled.
  Run([&] { ImportIntoMemory(*memory); });
  ShowMemory(memory);
}

void TTranslationMemoriesDialog::RemoveDocuments() {
  TTranslationMemory* memory = Selected();
  if (!memory || documentsList_->selectedItems().isEmpty()) return;
  if (!UserInterface().AskYesNo(LoadResString(STmRemoveDocumentQuestion), std::string())) return;
  BeginOperation(true, LoadResString(STmRemovingDocument));
  // Each document on its own: one the engine cannot remove keeps its line,
  // the others still go.
  for (QTreeWidgetItem* item : documentsList_->selectedItems()) {
    bool removed = false;
    // removed is set for each document separately and stays false when the engine refuses or
    // throws. selectedItems returns a list by value, so deleting a line does not disturb the loop
    // that runs over it.
    Run([&] { removed = memory->RemoveDocument(item->data(0, Qt::UserRole).toInt()); });
    if (removed) delete item;
  }
  EndOperation();
  UpdateControls();
}

void TTranslationMemoriesDialog::AddBlockWord() {
  TTranslationMemory* memory = Selected();
  // Words are trimmed and put into lower case before anything else, so the exact search for
  // duplicates below also finds a word typed with capitals.
  const QString word = newWordEdit_->text().trimmed().toLower();
  if (!memory || word.isEmpty() || blockLanguageCombo_->currentIndex() < 0) return;
  if (!blockList_->findItems(word, Qt::MatchExactly).isEmpty()) return;
  const AnsiString code = QStringToUtf8(blockLanguageCombo_->currentData().toString());
  // The memory comes first and the list box second, so a word the engine rejects does not appear
  // and stays in the edit for correction.
  if (!Run([&] { memory->AddBlockWord(code, FromQString(word)); })) return;
  blockList_->addItem(word);
  newWordEdit_->clear();
  UpdateControls();
}

void TTranslationMemoriesDialog::RemoveBlockWord() {
  TTranslationMemory* memory = Selected();
  const int row = blockList_->currentRow();
  if (!memory || row < 0) return;
  const AnsiString code = QStringToUtf8(blockLanguageCombo_->currentData().toString());
  // The word is read from the line while it still exists; the line goes only after the memory has
  // removed the word.
  if (!Run([&] { memory->RemoveBlockWord(code, FromQString(blockList_->item(row)->text())); })) return;
  delete blockList_->takeItem(row);
  // Selects the word that moved into the freed row, or the last one if the end was removed. With
  // no words left the result is -1, which UpdateControls takes as no selection.
  blockList_->setCurrentRow(std::min(row, blockList_->count() - 1));
  UpdateControls();
}

void TTranslationMemoriesDialog::ClearBlockWords() {
  TTranslationMemory* memory = Selected();
  if (!memory || blockLanguageCombo_->currentIndex() < 0) return;
  if (!UserInterface().AskYesNo(gs::Format(STmClearBlockWordsQuestion, {FromQString(blockLanguageCombo_->currentText())}),
                                std::string()))
    return;
  const AnsiString code = QStringToUtf8(blockLanguageCombo_->currentData().toString());
  // The display is emptied only if the memory really cleared the words; after an error it still
  // shows what is stored.
  if (Run([&] { memory->ClearBlockWords(code); })) blockList_->clear();
  UpdateControls();
}

// Reads one word per line from a UTF-8 text file into the block words of the chosen language,
// skipping empty lines and words already listed.
void TTranslationMemoriesDialog::ImportBlockWords(const std::string& fileName) {
  TTranslationMemory* memory = Selected();
  if (!memory || blockLanguageCombo_->currentIndex() < 0) return;
  const AnsiString code = QStringToUtf8(blockLanguageCombo_->currentData().toString());
  QFile file(Utf8ToQString(fileName));
  if (!file.open(QIODevice::ReadOnly)) {
    UserInterface().ShowError(gs::Format(STmCannotRead, {Utf8ToWide(fileName)}));
    return;
  }
  BeginOperation(true, gs::Format(STmImportingWords, {Utf8ToWide(fileName)}));
  // At least 1, because the progress below divides by it.
  const qint64 size = std::max<qint64>(1, file.size());
  bool stopped = false;
  while (!file.atEnd() && !stopped) {
    QString line = QString::fromUtf8(file.readLine());
    // A byte order mark at the start would otherwise become an invisible part of the first word.
    if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    // Only the text before the first equals sign counts: the line The=x becomes the=x in lower
    // case and then gives the word the. A line without the sign is taken whole, and trimming
    // removes its line end.
    const QString word = line.toLower().section(u'=', 0, 0).trimmed();
    if (!word.isEmpty() && blockList_->findItems(word, Qt::MatchExactly).isEmpty()) {
      if (!Run([&] { memory->AddBlockWord(code, FromQString(word)); })) break;
      blockList_->addItem(word);
    }
    // Turns the file position into percent: 512 bytes read of 2048 give 25. The return value is
    // false after a confirmed Escape and ends the loop; words added before that stay in the
    // memory.
    stopped = !OperationProgress(WideString(), static_cast<int>(file.pos() * 100 / size), 100);
  }
  EndOperation();
  UserInterface().ShowInformation(LoadResString(STmImportComplete));
  // Has the memory load its words anew, and then fills the list box from that state instead of
  // relying on the lines added during the loop.
  Run([&] { memory->ReloadBlockWords(); });
  FillBlockWords();
}

void TTranslationMemoriesDialog::AddUser() {
  TEngineTranslationMemory* engine = SelectedEngine();
  if (!engine || !engine->Engine()) return;
  TTmUserDialog dialog(this);
  // Has to come before SetMode, which asks this engine to make the new user object.
  dialog.Engine = engine->Engine();
  dialog.SetMode(TTmUserDialog::umAdd);
  if (dialog.ShowModal() == mrOk) ShowMemory(engine);
}

void TTranslationMemoriesDialog::EditUser() {
  TEngineTranslationMemory* engine = SelectedEngine();
  QTreeWidgetItem* item = usersList_->currentItem();
  if (!engine || !engine->Engine() || !item) return;
  const WideString name = FromQString(item->text(0));
  // The list line carries only text, so the full object is looked up by name in users_, which
  // ShowMemory filled together with the lines.
  auto user = std::find_if(users_.begin(), users_.end(), [&](const auto& u) { return u->Name == name; });
  if (user == users_.end()) return;
  TTmUserDialog dialog(this);
  dialog.Engine = engine->Engine();
  if (name == TTmTranslationMemory::kDefaultUserName) {
    UserInterface().ShowInformation(LoadResString(STmOnlyPassword));
    // For the built-in user only the password can be changed. The flag is a plain field without a
    // setter, so the controls follow it only when UpdateControls runs, as it does below.
    dialog.PasswordOnly = true;
  }
  dialog.SetMode(TTmUserDialog::umEdit);
  dialog.SetUser(**user);
  dialog.UpdateControls();
  if (dialog.ShowModal() == mrOk) ShowMemory(engine);
}

void TTranslationMemoriesDialog::RemoveUser() {
  TEngineTranslationMemory* engine = SelectedEngine();
  QTreeWidgetItem* item = usersList_->currentItem();
  if (!engine || !engine->Engine() || !item) return;
  const WideString name = FromQString(item->text(0));
  // ShowMemory empties users_, so it is called only after the loop has ended. A deletion that
  // fails is reported by Run, and the refreshed list still shows the user.
  for (auto& user : users_)
    if (user->Name == name) Run([&] { engine->Engine()->DeleteObject(*user, nullptr, nullptr); });
  ShowMemory(engine);
}

// Makes the selected memory the current one on OK and offers to open it if it is closed. The
// window closes whatever the answer or the outcome, since canClose is not changed.
void TTranslationMemoriesDialog::FormCloseQuery(bool& canClose) {
  (void)canClose;
  if (ModalResult() != mrOk) return;
  const int row = listBox_->currentRow();
  if (row >= 0) list_.SetCurrentIndex(row);
  TTranslationMemory* memory = list_.Current();
  if (memory && !memory->IsOpen() && UserInterface().AskYesNo(LoadResString(STmNotOnline), std::string()))
    Run([&] { memory->Open(memory->IsDefaultMemory(), true); });
}

// Runs the dialog over the caller's list: load, show, and store only on OK. False means cancelled,
// but memories added or removed meanwhile and the settings that act at once have already changed
// the list.
bool EditTranslationMemories(TTranslationMemories& list, QWidget* parent) {
  TTranslationMemoriesDialog dialog(list, parent);
  dialog.ReadFromList();
  if (dialog.ShowModal() != mrOk) return false;
  dialog.WriteToList();
  return true;
}

}  // namespace gs
