// The two small windows of the database layer: the log-in that asks for a
// user name and a password (and whether to keep the password), and the
// modeless "Please wait..." window shown while a connection opens, a memory
// is made or a TMX file is read.
#pragma once

#include "db/login_dialogs.h"
#include "exchange/package/service_plugins.h"
#include "uikit/forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace gs {

class TGsPasswordDialog : public TGsStandardDialog, public IGsPasswordDialog, public IServiceLoginDialog {
  Q_OBJECT

 public:
  explicit TGsPasswordDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  void SetCaption(const WideString& caption) override;
  void SetUserName(const WideString& name) override;
  WideString GetUserName() const override;
  // The password is held by the edit only: it is never logged or shown.
  void SetPassword(const WideString& password) override;
  WideString GetPassword() const override;
  void SetSavePassword(bool save) override;
  bool GetSavePassword() const override;
  bool Execute() override;

  QLineEdit* UserNameEdit() const { return userNameEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QCheckBox* SavePasswordCheck() const { return savePasswordCheck_; }

 protected:
  void FormShow() override;

 private:
  QGroupBox* groupBox_;
  QLabel* userNameLabel_;
  QLineEdit* userNameEdit_;
  QLabel* passwordLabel_;
  QLineEdit* passwordEdit_;
  QCheckBox* savePasswordCheck_;
  bool captionSet_ = false;
};

class TGsConnectingDialog : public TGsForm, public IGsConnectingDialog {
  Q_OBJECT

 public:
  explicit TGsConnectingDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  void Show() override;
  void SetMessage(const WideString& text) override;
  void Close() override;

  QLabel* MsgLabel() const { return msgLabel_; }
  // Whether the animation runs (from showing to closing).
  bool IsAnimating() const;

 protected:
  void FormShow() override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QProgressBar* animate_;
  QLabel* msgLabel_;
  bool closing_ = false;
};

}  // namespace gs
