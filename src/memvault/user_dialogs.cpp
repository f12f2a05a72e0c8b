/*
 * Lets an administrator list, add, change and delete the users of a translation memory. The dialog
 * holds its own copies in users_, and selected_ points into them, so every reload must drop it
 * first. Selecting a row fills the details page, edits there only enable Apply, and ApplyUser
 * writes them to the memory. A user's rights are bits of one byte, shown twice: as a preset radio
 * button and as single check boxes. The free functions near the top keep the two views and the
 * dependencies between the rights consistent.
 */
#include "memvault/user_dialogs.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

#include <utility>

#include "memvault/memvault_strings.h"
#include "memvault/tree_images.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Bit is a bit number, while Adds and Removes are masks. Adds holds the right itself and those it
// needs; Removes holds the right and those that need it. The two sides must agree: 6 adds 0x4F,
// which includes bits 1, 2 and 3, so the masks removed with each of those include bit 6.
struct TRightRule {
  int Bit;
  std::uint8_t Adds, Removes;
};
// What checking and unchecking each box brings along.
constexpr TRightRule kRightRules[] = {
    {1, 0x03, 0xD2}, {2, 0x05, 0xD4}, {3, 0x09, 0xD8}, {4, 0x1F, 0x90}, {6, 0x4F, 0xC0}, {7, 0xFF, 0x80},
};

// The positions are the ids of the first three policy radio buttons, and PolicyDisplayName and
// Retranslate list their captions in the same order. Index 3 stands for a custom policy.
constexpr std::uint8_t kPresets[] = {kPolicyReadOnly, kPolicyReadWrite, kPolicyAdministrator};

// Clone hands back a base object. The cast is unchecked and relies on the clone having the type of
// its source.
std::unique_ptr<TTmUserObject> CopyUser(const TTmUserObject& user) {
  return std::unique_ptr<TTmUserObject>(static_cast<TTmUserObject*>(user.Clone().release()));
}

QLineEdit* PasswordField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

// A row of the user list: its cells sort as text without regard to case.
class TUserItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Compares in the column the tree is sorted by, or column 0 for an item outside a tree.
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return CompareTextNoCase(FromQString(text(column)), FromQString(other.text(column))) < 0;
  }
};

QLineEdit* TextField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

// Checking bit 4 in 0x21 gives 0x21 | 0x1F = 0x3F. Unchecking bit 1 in that clears 0xD2 and leaves
// 0x2D, so bit 4 goes as well because it needs bit 1. A bit without a rule leaves the policy as it
// is.
std::uint8_t RightsCheckPolicy(std::uint8_t policy, int bit, bool checked) {
  for (const TRightRule& r : kRightRules)
    if (r.Bit == bit) return checked ? static_cast<std::uint8_t>(policy | r.Adds) : static_cast<std::uint8_t>(policy & ~r.Removes);
  return policy;
}

// Only an exact match counts as a preset; a single differing bit makes the policy custom.
int PolicyPresetIndex(std::uint8_t policy) {
  for (int i = 0; i < 3; ++i)
    if (kPresets[i] == policy) return i;
  return 3;
}

// Index 3 yields 0, so choosing the custom policy starts with all boxes empty.
std::uint8_t PolicyPresetValue(int index) { return index >= 0 && index < 3 ? kPresets[index] : 0; }

WideString PolicyDisplayName(std::uint8_t policy) {
  static const ResourceString* const names[] = {&SPolicyReadOnly, &SPolicyReadWrite, &SPolicyAdministrator,
                                                &SPolicyCustom};
  return LoadResString(*names[PolicyPresetIndex(policy)]);
}

bool IsBuiltInUser(const WideString& name) { return CompareTextNoCase(name, TTmTranslationMemory::kDefaultUserName) == 0; }

// ---- adding a user ----

TTmAddUserDialog::TTmAddUserDialog(QWidget* parent)
    : TTmBaseDialog(parent),
      userEdit_(TextField(ClientArea(), "UserEdit")),
      fullNameEdit_(TextField(ClientArea(), "FullNameEdit")),
      passwordEdit_(PasswordField(ClientArea(), "PasswordEdit")),
      confirmEdit_(PasswordField(ClientArea(), "ConfirmPasswordEdit")) {
  setObjectName("TmAddUserDialog");
  auto* form = new QFormLayout(ClientArea());
  // The labels are stored in the order of the fields, and Retranslate pairs them with its captions
  // by position. A new field needs its place in both lists.
  for (QLineEdit* e : {userEdit_, fullNameEdit_, passwordEdit_, confirmEdit_}) {
    auto* label = new QLabel(ClientArea());
    label->setBuddy(e);
    labels_.push_back(label);
    form->addRow(label, e);
  }
  // Runs last, as it needs the labels made above. The class name is spelled out because a call
  // from a constructor does not reach an override in a derived class.
  TTmAddUserDialog::Retranslate();
}

void TTmAddUserDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SAddUserCaption));
  const ResourceString* captions[] = {&SUserNameLabel, &SFullNameLabel, &SUserPasswordLabel, &SConfirmPasswordLabel};
  for (std::size_t i = 0; i < labels_.size(); ++i) SetCaption(labels_[i], ToQString(*captions[i]));
}

// Checks the input only when the dialog closes with OK, so Cancel works with empty fields. The
// first failing field decides the message, and canClose is only ever set to false here.
void TTmAddUserDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  const ResourceString* error = nullptr;
  if (userEdit_->text().isEmpty())
    error = &SUserEnterName;
  else if (fullNameEdit_->text().isEmpty())
    error = &SUserEnterFullName;
  else if (passwordEdit_->text().isEmpty() || confirmEdit_->text().isEmpty() ||
           passwordEdit_->text() != confirmEdit_->text())
    error = &SUserEnterPassword;
  if (error) {
    UserInterface().ShowError(LoadResString(*error));
    canClose = false;
  }
}

// ---- the users dialog ----

TTmUserDialog::TTmUserDialog(IGsTranslationMemory* tm, QWidget* parent)
    : TTmBaseDialog(parent), tm_(tm), pages_(new QTabWidget(ClientArea())) {
  setObjectName("TmUserDialog");
  pages_->setObjectName("PageControl");
  usersSheet_ = new QWidget(pages_);
  usersSheet_->setObjectName("UsersSheet");
  detailsSheet_ = new QWidget(pages_);
  detailsSheet_->setObjectName("DetailsSheet");
  pages_->addTab(usersSheet_, QString());
  pages_->addTab(detailsSheet_, QString());
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(pages_);

  // The list with its tool bar.
  auto* ul = new QVBoxLayout(usersSheet_);
  auto* bar = new QHBoxLayout;
  addBtn_ = new QPushButton(usersSheet_);
  addBtn_->setObjectName("UsersAddButton");
  deleteBtn_ = new QPushButton(usersSheet_);
  deleteBtn_->setObjectName("UsersDeleteButton");
  bar->addWidget(addBtn_);
  bar->addWidget(deleteBtn_);
  bar->addStretch(1);
  ul->addLayout(bar);
  userTree_ = new QTreeWidget(usersSheet_);
  userTree_->setObjectName("UserTree");
  userTree_->setColumnCount(4);
  userTree_->setRootIsDecorated(false);
  userTree_->header()->setSectionsClickable(true);
  userTree_->header()->setSortIndicatorShown(true);
  userTree_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
  userTree_->setContextMenuPolicy(Qt::CustomContextMenu);
  ul->addWidget(userTree_, 1);

  // The details page.
  auto* dl = new QVBoxLayout(detailsSheet_);
  auto* form = new QFormLayout;
  userEdit_ = TextField(detailsSheet_, "UserEdit");
  fullNameEdit_ = TextField(detailsSheet_, "FullNameEdit");
  passwordEdit_ = PasswordField(detailsSheet_, "PasswordEdit");
  confirmEdit_ = PasswordField(detailsSheet_, "ConfirmPasswordEdit");
  for (QLineEdit* e : {userEdit_, fullNameEdit_, passwordEdit_, confirmEdit_}) {
    auto* label = new QLabel(detailsSheet_);
    label->setBuddy(e);
    labels_.push_back(label);
    form->addRow(label, e);
    // textEdited reports typing but not setText, so filling the fields does not count as a change.
    connect(e, &QLineEdit::textEdited, this, [this] { UserChange(); });
  }
  enabledCheck_ = new QCheckBox(detailsSheet_);
  enabledCheck_->setObjectName("EnabledCheck");
  form->addRow(QString(), enabledCheck_);
  connect(enabledCheck_, &QCheckBox::clicked, this, [this] { UserChange(); });
  dl->addLayout(form);
  policyBox_ = new QGroupBox(detailsSheet_);
  policyBox_->setObjectName("PolicyGroup");
  policyGroup_ = new QButtonGroup(this);
  auto* pg = new QGridLayout(policyBox_);
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(policyBox_);
    radio->setObjectName(QStringLiteral("PolicyItem%1").arg(i));
    // The button id doubles as the preset index. The grid fills by columns: 0 and 1 on the left, 2
    // and 3 on the right.
    policyGroup_->addButton(radio, i);
    pg->addWidget(radio, i % 2, i / 2);
  }
  connect(policyGroup_, &QButtonGroup::idClicked, this, [this](int id) { PolicyGroupClick(id); });
  dl->addWidget(policyBox_);
  rightsBox_ = new QGroupBox(detailsSheet_);
  rightsBox_->setObjectName("RightsGroupBox");
  auto* rg = new QGridLayout(rightsBox_);
  // The number is the bit in the policy. Bits 0 and 5 have no box, because GetPolicy always sets
  // them. Retranslate relies on this order for its captions and hints.
  const std::pair<int, const char*> boxes[] = {{1, "UpdateCheck"}, {2, "InsertCheck"}, {3, "DeleteCheck"},
                                               {4, "DropCheck"},   {6, "LockCheck"},   {7, "AdminCheck"}};
  int n = 0;
  for (const auto& [bit, name] : boxes) {
    auto* box = new QCheckBox(rightsBox_);
    box->setObjectName(name);
    rights_.push_back({bit, box});
    rg->addWidget(box, n % 3, n / 3);
    ++n;
    // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
    const int b = bit;
    connect(box, &QCheckBox::clicked, this, [this, b] { RightsCheckClick(b); });
  }
  dl->addWidget(rightsBox_);
  applyBtn_ = new QPushButton(detailsSheet_);
  applyBtn_->setObjectName("ApplyBtn");
  auto* ar = new QHBoxLayout;
  ar->addStretch(1);
  ar->addWidget(applyBtn_);
  dl->addLayout(ar);
  dl->addStretch(1);

  RemoveOkButton();
  // The commands, on the buttons and in the list's popup menu.
  const std::pair<const char*, const char*> actions[] = {
      {"UsersAddAction", "Ctrl+A"}, {"UsersDeleteAction", ""}, {"UsersApplyAction", ""}, {"UsersEditAction", "F2"}};
  for (const auto& [name, shortcut] : actions) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    if (*shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // The shortcuts work while the focus is anywhere in this dialog, for which the action must
    // also be added to it.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  // Wraps a command so that these exceptions do not escape into Qt's event loop, which does not
  // support that. A cancelled command ends quietly; other errors are shown.
  auto run = [this](auto f) {
    return [this, f] {
      try {
        f();
      } catch (const ECancelException&) {
      } catch (const Exception& e) {
        UserInterface().ShowError(e.Message());
      }
    };
  };
  connect(Action("UsersAddAction"), &QAction::triggered, this, run([this] { AddUser(); }));
  connect(Action("UsersDeleteAction"), &QAction::triggered, this, run([this] { DeleteUser(); }));
  connect(Action("UsersApplyAction"), &QAction::triggered, this, run([this] { ApplyUser(); }));
  connect(Action("UsersEditAction"), &QAction::triggered, this, [this] { UpdateDetails(); });
  // The buttons trigger the actions instead of calling the methods, so button, menu and shortcut
  // share one path and its error handling.
  connect(addBtn_, &QPushButton::clicked, Action("UsersAddAction"), &QAction::trigger);
  connect(deleteBtn_, &QPushButton::clicked, Action("UsersDeleteAction"), &QAction::trigger);
  connect(applyBtn_, &QPushButton::clicked, Action("UsersApplyAction"), &QAction::trigger);
  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu");
  popup_->addAction(Action("UsersAddAction"));
  popup_->addAction(Action("UsersDeleteAction"));
  popup_->addAction(Action("UsersEditAction"));
  connect(userTree_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(userTree_->viewport()->mapToGlobal(at)); });
  connect(userTree_->header(), &QHeaderView::sectionClicked, this, [this](int column) { UserTreeHeaderClick(column); });
  // Qt sends itemChanged for texts set by code too; listing_ keeps ShowUserRow and RefreshUsers
  // from being taken for the user's typing.
  connect(userTree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (!listing_) UserTreeNewText(item, column);
  });
  connect(userTree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The order matters: FillDetails reads selected_ and sets the policy button, which
    // UpdateDetails then reads to enable the rights.
    selected_ = UserOfItem(item);
    FillDetails();
    UpdateDetails();
  });
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    // Leaving the details with unapplied changes needs a Yes.
    if (lastPage_ == 1 && index != 1 && IsModified() && !ConfirmLosingChanges()) {
      // Signals are blocked while going back, or this handler would run again. lastPage_ stays 1,
      // so the next attempt to leave asks again.
      const QSignalBlocker block(pages_);
      pages_->setCurrentIndex(1);
      return;
    }
    // After a Yes this throws the changes away by loading the fields from the selected user again.
    if (lastPage_ == 1 && index != 1) FillDetails();
    lastPage_ = index;
    if (index == 1) FillDetails();
  });
  SetDesignSize(420, 400);
  // Retranslate needs all widgets and actions to exist, so it follows their creation. No user is
  // selected at the end, and UpdateDetails therefore hides the details tab.
  TTmUserDialog::Retranslate();
  RefreshUsers();
  pages_->setCurrentIndex(0);
  UpdateDetails();
}

TTmUserDialog::~TTmUserDialog() = default;

void TTmUserDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SUsersCaption));
  SetCaption(CancelBtn(), ToQString(SCloseButton));
  pages_->setTabText(0, ToQString(SUsersSheet));
  pages_->setTabText(1, ToQString(SDetailsSheet));
  userTree_->setHeaderLabels({ToQString(SUserColName), ToQString(SUserColFullName), ToQString(SUserColPolicy),
                              ToQString(SUserColStatus)});
  const ResourceString* captions[] = {&SUserNameLabel, &SFullNameLabel, &SUserPasswordLabel, &SConfirmPasswordLabel};
  for (std::size_t i = 0; i < labels_.size(); ++i) SetCaption(labels_[i], ToQString(*captions[i]));
  SetCaption(enabledCheck_, ToQString(SEnabledCheck));
  SetCaption(policyBox_, ToQString(SPolicyGroup));
  const ResourceString* presets[] = {&SPolicyReadOnly, &SPolicyReadWrite, &SPolicyAdministrator, &SPolicyCustom};
  for (int i = 0; i < 4; ++i) SetCaption(policyGroup_->button(i), ToQString(*presets[i]));
  SetCaption(rightsBox_, ToQString(SRightsGroup));
  const std::pair<const ResourceString*, const ResourceString*> texts[] = {
      {&SRightUpdate, &SHintRightUpdate}, {&SRightInsert, &SHintRightInsert}, {&SRightDelete, &SHintRightDelete},
      {&SRightDrop, &SHintRightDrop},     {&SRightLock, &SHintRightLock},     {&SRightAdministrator, &SHintRightAdministrator}};
  for (std::size_t i = 0; i < rights_.size(); ++i) {
    SetCaption(rights_[i].second, ToQString(*texts[i].first));
    rights_[i].second->setToolTip(ToQString(*texts[i].second));
  }
  SetCaption(applyBtn_, ToQString(SUsersApply));
  SetCaption(addBtn_, ToQString(SUsersAdd));
  SetCaption(deleteBtn_, ToQString(SUsersDelete));
  Action("UsersAddAction")->setText(ToQString(SUsersAdd));
  Action("UsersDeleteAction")->setText(ToQString(SUsersDelete));
  Action("UsersApplyAction")->setText(ToQString(SUsersApply));
  Action("UsersEditAction")->setText(ToQString(SUsersEdit));
}

// Finds an action by the object name given in the constructor, among direct children only. An
// unknown name yields null, which callers do not test, so the names must match exactly.
QAction* TTmUserDialog::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TTmUserDialog::ShowUserRow(QTreeWidgetItem* item, const TTmUserObject& u) {
  // The old value is put back instead of false, because RefreshUsers calls this with listing_
  // already set and still needs it afterwards.
  const bool was = std::exchange(listing_, true);
  item->setText(0, ToQString(u.Name));
  item->setText(1, ToQString(u.FullName));
  item->setText(2, ToQString(PolicyDisplayName(u.Policy)));
  item->setText(3, ToQString(u.Active ? SUserEnabled : SUserDisabled));
  item->setIcon(0, QIcon(TTmEditData::Instance().StatusImage(7)));
  // The built-in user is greyed and keeps its name.
  const bool builtIn = IsBuiltInUser(u.Name);
  const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
  for (int c = 0; c < 4; ++c) item->setForeground(c, builtIn ? QBrush(grey) : QBrush());
  // The flag is set as well as cleared, so a row that is filled again always ends up with the
  // state that fits its current name.
  item->setFlags(builtIn ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
  listing_ = was;
}

void TTmUserDialog::UserTreeHeaderClick(int column) {
  if (column != userTree_->sortColumn()) {
    // Only the sort column's header turns the order round.
    userTree_->header()->setSortIndicator(userTree_->sortColumn(), sortOrder_);
    return;
  }
  sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  userTree_->sortItems(column, sortOrder_);
}

void TTmUserDialog::UserTreeNewText(QTreeWidgetItem* item, int column) {
  TTmUserObject* user = UserOfItem(item);
  if (!user || IsBuiltInUser(user->Name)) return;
  // The list only: the memory hears of it through Apply.
  user->Name = FromQString(item->text(column));
  ShowUserRow(item, *user);
}

// Gives null for a bit without a box, such as 0 or 5.
QCheckBox* TTmUserDialog::RightsCheck(int bit) const {
  for (const auto& [b, box] : rights_)
    if (b == bit) return box;
  return nullptr;
}

// The item carries its user's position in users_, not its row, so sorting the list does not
// disturb the link.
TTmUserObject* TTmUserDialog::UserOfItem(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const auto index = item->data(0, Qt::UserRole).toULongLong();
  return index < users_.size() ? users_[index].get() : nullptr;
}

// Reloads the list from the memory. selected_ is reset first, since clearing users_ destroys the
// object it points to; callers follow up with UpdateDetails. Without a memory the list stays
// empty.
void TTmUserDialog::RefreshUsers() {
  selected_ = nullptr;
  const bool was = std::exchange(listing_, true);
  userTree_->clear();
  users_.clear();
  if (tm_) tm_->GetUsers(users_);
  for (std::size_t i = 0; i < users_.size(); ++i) {
    auto* item = new TUserItem(userTree_);
    // The position is stored before the rows are sorted and stays true as long as users_ is not
    // reordered.
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    ShowUserRow(item, *users_[i]);
  }
  sortOrder_ = Qt::AscendingOrder;
  userTree_->sortItems(0, sortOrder_);
  listing_ = was;
}

// Needs the exact name, including case. Making the row current also sets selected_ and fills the
// details through currentItemChanged.
bool TTmUserDialog::SelectUser(const WideString& name) {
  for (int i = 0; i < userTree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = userTree_->topLevelItem(i);
    if (TTmUserObject* u = UserOfItem(item); u && u->Name == name) {
      userTree_->setCurrentItem(item);
      return true;
    }
  }
  return false;
}

// Sets what can be used, not what is shown. The single rights are open only under the custom
// policy and never for the built-in user; with no user selected the whole details tab is hidden.
void TTmUserDialog::UpdateDetails() {
  const bool builtIn = selected_ && IsBuiltInUser(selected_->Name);
  pages_->setTabVisible(1, selected_ != nullptr);
  policyBox_->setEnabled(!builtIn);
  enabledCheck_->setEnabled(!builtIn);
  const bool custom = policyGroup_->checkedId() == 3 && !builtIn;
  rightsBox_->setEnabled(custom);
  for (const auto& r : rights_) r.second->setEnabled(custom);
}

void TTmUserDialog::UpdateControls() { UpdateDetails(); }

// Loads the fields from selected_ and so discards what was typed. With no selection the old
// contents stay. While filling_ is set, UserChange leaves the Apply button alone.
void TTmUserDialog::FillDetails() {
  if (!selected_) return;
  filling_ = true;
  userEdit_->setText(ToQString(selected_->Name));
  fullNameEdit_->setText(ToQString(selected_->FullName));
  // Passwords are kept as hashes: the fields start empty and stay empty to
  // keep the current password.
  passwordEdit_->clear();
  confirmEdit_->clear();
  enabledCheck_->setChecked(selected_->Active);
  const bool builtIn = IsBuiltInUser(selected_->Name);
  userEdit_->setEnabled(!builtIn);
  fullNameEdit_->setEnabled(!builtIn);
  applyBtn_->setEnabled(false);
  SelectPolicy(selected_->Policy);
  ShowPolicy(selected_->Policy);
  filling_ = false;
}

// Builds the byte from the boxes on top of 0x21, the bits 0 and 5 that have no box. With boxes 1
// and 2 checked it is 0x21 | 0x02 | 0x04 = 0x27.
std::uint8_t TTmUserDialog::GetPolicy() const {
  std::uint8_t policy = 0x21;
  for (const auto& [bit, box] : rights_)
    if (box->isChecked()) policy = static_cast<std::uint8_t>(policy | (1u << bit));
  return policy;
}

// setChecked does not emit clicked, so setting the boxes does not start RightsCheckClick again.
void TTmUserDialog::ShowPolicy(std::uint8_t policy) {
  for (const auto& [bit, box] : rights_) box->setChecked(policy & (1u << bit));
}

void TTmUserDialog::SelectPolicy(std::uint8_t policy) { policyGroup_->button(PolicyPresetIndex(policy))->setChecked(true); }

// Stored passwords cannot be compared with the input, so any text in either password field counts
// as a change.
bool TTmUserDialog::IsModified() const {
  if (!selected_) return false;
  return FromQString(userEdit_->text()) != selected_->Name || FromQString(fullNameEdit_->text()) != selected_->FullName ||
         !passwordEdit_->text().isEmpty() || !confirmEdit_->text().isEmpty() ||
         enabledCheck_->isChecked() != selected_->Active || GetPolicy() != selected_->Policy;
}

void TTmUserDialog::UserChange() {
  if (!filling_) applyBtn_->setEnabled(IsModified());
}

void TTmUserDialog::PolicyGroupClick(int index) {
  policyGroup_->button(index)->setChecked(true);
  // The boxes are set before UserChange, which reads the policy back from them. UpdateDetails then
  // opens the boxes if the custom policy was chosen.
  ShowPolicy(PolicyPresetValue(index));
  UserChange();
  UpdateDetails();
}

// Qt has already switched the box when clicked arrives, so GetPolicy includes the new state.
// Checking bit 6 alone gives 0x61, which the rule raises to 0x6F, and boxes 1, 2 and 3 become
// checked too. Unchecking 2 afterwards goes from 0x6B to 0x2B, leaving 1 and 3.
void TTmUserDialog::RightsCheckClick(int bit) {
  QCheckBox* box = RightsCheck(bit);
  if (!box) return;
  ShowPolicy(RightsCheckPolicy(GetPolicy(), bit, box->isChecked()));
  UserChange();
}

bool TTmUserDialog::ConfirmLosingChanges() { return UserInterface().AskYesNo(LoadResString(SUserModified), "TmUserDialog"); }

// Asks only when there are changes not yet applied; a No keeps the dialog open.
void TTmUserDialog::FormCloseQuery(bool& canClose) {
  if (selected_ && IsModified() && !ConfirmLosingChanges()) canClose = false;
}

// The add dialog checks its fields itself, so after mrOk none of them is empty and the passwords
// match.
void TTmUserDialog::AddUser() {
  TTmAddUserDialog add(this);
  add.SetFontName(font().family());
  if (ExecModal(add) != mrOk || !tm_) return;
  const WideString name = FromQString(add.UserEdit()->text());
  // A name already taken is refused before any object is made.
  if (tm_->Find("TTmUserObject", "NAME", {TGsValue::Wide(name)}, false)) {
    UserInterface().ShowError(LoadResString(SUserExists));
    return;
  }
  std::unique_ptr<TTmBaseObject> object = tm_->CreateObject("TTmUserObject");
  auto* user = dynamic_cast<TTmUserObject*>(object.get());
  if (!user) return;
  user->Id = -1;
  user->Name = name;
  user->FullName = FromQString(add.FullNameEdit()->text());
  user->SetPassword(FromQString(add.PasswordEdit()->text()));
  // A new user starts enabled but with read-only rights; more are granted afterwards on the
  // details page.
  user->Policy = kPolicyReadOnly;
  user->Active = true;
  tm_->AddObject(*user);
  // The list is read again instead of extended, so it shows the user as the memory stored it. This
  // also drops the selection.
  RefreshUsers();
  UpdateDetails();
}

// The built-in user and the one logged in are turned away first. All questions come before the
// first change, so a No leaves the memory untouched.
void TTmUserDialog::DeleteUser() {
  if (!selected_ || !tm_) return;
  if (IsBuiltInUser(selected_->Name)) {
    UserInterface().ShowInformation(LoadResString(SUserCannotBeDeleted));
    return;
  }
  if (selected_->Name == tm_->GetUserName()) {
    UserInterface().ShowInformation(LoadResString(SUserLoggedAsThis));
    return;
  }
  const int locks = tm_->CountLockedSegments(selected_->Id);
  const int edited = tm_->Count(tiSegment, "EDITORID", "", {TGsValue::Integer(selected_->Id)});
  // The question appears only if the user holds locks or has edited segments; others are deleted
  // without asking.
  if ((locks > 0 || edited > 0) &&
      !UserInterface().AskYesNo(Format(SUserAskDeleteOwner, {edited, locks}), "TmUserDialog"))
    return;
  // Locks and edited objects are dealt with while the user still exists, as both calls need its id
  // or object.
  tm_->ReleaseLocks(selected_->Id);
  // The objects the user edited pass to the one deleting it.
  std::unique_ptr<TTmUserObject> me;
  for (const auto& u : users_)
    if (u->Name == tm_->GetUserName()) me = CopyUser(*u);
  tm_->ReassignUser(selected_, me.get());
  // If the memory refuses, the list and the selection stay as they are.
  if (!tm_->DeleteObject(*selected_, nullptr, nullptr)) return;
  RefreshUsers();
  UpdateDetails();
}

// Checks the input, asks before users restrict themselves, and then writes a changed copy to the
// memory.
void TTmUserDialog::ApplyUser() {
  if (!selected_ || !tm_) return;
  if (userEdit_->text().isEmpty()) {
    UserInterface().ShowInformation(LoadResString(SUserEnterUsername));
    return;
  }
  // Both password fields empty keep the stored password.
  if (passwordEdit_->text() != confirmEdit_->text()) {
    UserInterface().ShowInformation(LoadResString(SUserEnterPassword));
    return;
  }
  // The stored name is compared, not the one in the field, so renaming oneself still counts as
  // changing oneself.
  const bool me = CompareTextNoCase(selected_->Name, tm_->GetUserName()) == 0;
  if (me) {
    // The policies are compared as numbers: going from 0x27 to 0x25 asks, the other way does not.
    // A No puts the policy back but keeps the other edits in the fields.
    if (GetPolicy() < selected_->Policy &&
        !UserInterface().AskYesNo(LoadResString(SUserLowerPolicy), "TmUserDialog")) {
      SelectPolicy(selected_->Policy);
      ShowPolicy(selected_->Policy);
      UpdateDetails();
      return;
    }
    if (selected_->Active && !enabledCheck_->isChecked() &&
        !UserInterface().AskYesNo(LoadResString(SUserDisabledSelf), "TmUserDialog")) {
      enabledCheck_->setChecked(true);
      return;
    }
  }
  // The changes go into a copy, so the user in the list keeps its old values if the update fails
  // or throws.
  std::unique_ptr<TTmUserObject> copy = CopyUser(*selected_);
  copy->Name = FromQString(userEdit_->text());
  copy->FullName = FromQString(fullNameEdit_->text());
  if (!passwordEdit_->text().isEmpty()) copy->SetPassword(FromQString(passwordEdit_->text()));
  copy->Active = enabledCheck_->isChecked();
  copy->Policy = GetPolicy();
  const WideString name = selected_->Name;
  if (tm_->UpdateObject(*copy)) {
    // Assign changes the object in place, which keeps selected_ and the entry in users_ valid.
    // FillDetails then empties the password fields, so the dialog no longer counts as modified.
    selected_->Assign(*copy);
    if (QTreeWidgetItem* item = userTree_->currentItem()) ShowUserRow(item, *selected_);
    FillDetails();
  }
  applyBtn_->setEnabled(false);
  UpdateDetails();
}

}  // namespace gs
