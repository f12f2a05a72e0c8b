// The users of a memory with users, for its administrator: the list, the
// details page with the policy and its implied rights, adding, applying
// and deleting, and the dialog that asks for a new user.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "memvault/memvault_forms.h"
#include "platform/text_types.h"

namespace gs {

class IGsTranslationMemory;
class TTmUserObject;

// The policy after a rights box was checked or unchecked: rights imply
// each other (Lock needs Update, Insert and Delete; losing Update loses
// Drop, Lock and Administrator, ...). bit: the right's bit number.
std::uint8_t RightsCheckPolicy(std::uint8_t policy, int bit, bool checked);
// 0 Read only, 1 Read/Write, 2 Administrator, 3 Custom.
int PolicyPresetIndex(std::uint8_t policy);
std::uint8_t PolicyPresetValue(int index);
WideString PolicyDisplayName(std::uint8_t policy);
// The memory's built-in user, which keeps its name, policy and account.
bool IsBuiltInUser(const WideString& name);

class TTmAddUserDialog : public TTmBaseDialog {
  Q_OBJECT

 public:
  explicit TTmAddUserDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  QLineEdit* UserEdit() const { return userEdit_; }
  QLineEdit* FullNameEdit() const { return fullNameEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QLineEdit* ConfirmPasswordEdit() const { return confirmEdit_; }

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  QLineEdit* userEdit_;
  QLineEdit* fullNameEdit_;
  QLineEdit* passwordEdit_;
  QLineEdit* confirmEdit_;
  std::vector<QLabel*> labels_;
};

class TTmUserDialog : public TTmBaseDialog {
  Q_OBJECT

 public:
  TTmUserDialog(IGsTranslationMemory* tm, QWidget* parent = nullptr);
  ~TTmUserDialog() override;
  void Retranslate() override;
  void UpdateControls() override;

  void RefreshUsers();
  void UpdateDetails();
  bool IsModified() const;
  std::uint8_t GetPolicy() const;
  void ShowPolicy(std::uint8_t policy);
  void SelectPolicy(std::uint8_t policy);
  // Selects the listed user of that name (nullptr-free: false when none).
  bool SelectUser(const WideString& name);
  const TTmUserObject* SelectedUser() const { return selected_; }
  const std::vector<std::unique_ptr<TTmUserObject>>& Users() const { return users_; }

  void AddUser();
  void DeleteUser();
  void ApplyUser();

  QTreeWidget* UserTree() const { return userTree_; }
  QTabWidget* PageControl() const { return pages_; }
  QLineEdit* UserEdit() const { return userEdit_; }
  QLineEdit* FullNameEdit() const { return fullNameEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QLineEdit* ConfirmPasswordEdit() const { return confirmEdit_; }
  QCheckBox* EnabledCheck() const { return enabledCheck_; }
  QCheckBox* RightsCheck(int bit) const;
  QButtonGroup* PolicyGroup() const { return policyGroup_; }
  QGroupBox* RightsGroupBox() const { return rightsBox_; }
  QPushButton* ApplyBtn() const { return applyBtn_; }
  // A click on a preset (as the radio group's click).
  void PolicyGroupClick(int index);
  // A click on a rights box (its state already changed).
  void RightsCheckClick(int bit);
  // A header click: the sort column's own reverses the order; others do nothing.
  void UserTreeHeaderClick(int column);
  // A cell's new text from in-place editing: it names that user in the list.
  void UserTreeNewText(QTreeWidgetItem* item, int column);
  QAction* Action(const char* name) const;
  QMenu* PopupMenu() const { return popup_; }

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  void FillDetails();
  void UserChange();
  bool ConfirmLosingChanges();
  TTmUserObject* UserOfItem(QTreeWidgetItem* item) const;
  void ShowUserRow(QTreeWidgetItem* item, const TTmUserObject& user);

  IGsTranslationMemory* tm_;
  std::vector<std::unique_ptr<TTmUserObject>> users_;
  TTmUserObject* selected_ = nullptr;
  QTabWidget* pages_;
  QWidget* usersSheet_;
  QWidget* detailsSheet_;
  QTreeWidget* userTree_;
  QPushButton* addBtn_;
  QPushButton* deleteBtn_;
  QLineEdit* userEdit_;
  QLineEdit* fullNameEdit_;
  QLineEdit* passwordEdit_;
  QLineEdit* confirmEdit_;
  QCheckBox* enabledCheck_;
  QGroupBox* policyBox_;
  QButtonGroup* policyGroup_;
  QGroupBox* rightsBox_;
  std::vector<std::pair<int, QCheckBox*>> rights_;
  QPushButton* applyBtn_;
  std::vector<QLabel*> labels_;
  bool filling_ = false;
  bool listing_ = false;
  int lastPage_ = 0;
  QMenu* popup_ = nullptr;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace gs
