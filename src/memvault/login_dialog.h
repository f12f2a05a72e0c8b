// The log-in of a memory with users: user name, password and whether the
// session keeps the password. The check runs inside the dialog, so a wrong
// password keeps it open with its fields for another try.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>

#include "memvault/memvault_forms.h"
#include "platform/text_types.h"

namespace gs {

class IGsTranslationMemory;
class TTmUserObject;

class TTmLogDialog : public TTmBaseDialog {
  Q_OBJECT

 public:
  explicit TTmLogDialog(IGsTranslationMemory* tm, QWidget* parent = nullptr);
  ~TTmLogDialog() override;
  void Retranslate() override;

  WideString UserName() const;
  void SetUserName(const WideString& name);
  WideString Password() const;
  // Checks "Save password" exactly when the password is not empty.
  void SetPassword(const WideString& password);
  bool SavePassword() const { return savePasswordCheck_->isChecked(); }
  // The user the accepted log-in found.
  const TTmUserObject* User() const { return user_.get(); }

  QLineEdit* UserEdit() const { return userEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QCheckBox* SavePasswordCheck() const { return savePasswordCheck_; }

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  IGsTranslationMemory* tm_;
  std::unique_ptr<TTmUserObject> user_;
  QLineEdit* userEdit_;
  QLineEdit* passwordEdit_;
  QCheckBox* savePasswordCheck_;
  QLabel* userLabel_;
  QLabel* passwordLabel_;
};

}  // namespace gs
