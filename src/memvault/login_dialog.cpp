/*
 * Builds the log-in dialog and checks the entered name and password against the memory when the
 * dialog closes with OK. The caller fills the fields with SetUserName and SetPassword, runs the
 * dialog and reads the fields back. FormCloseQuery does the check and keeps the found user in
 * user_, so a refused log-in leaves the dialog open and an accepted one leaves User() set.
 */
#include "memvault/login_dialog.h"

#include <QFormLayout>
#include <QLabel>

#include "memvault/memvault_strings.h"
#include "platform/ui_services.h"
#include "tm/engine/tm_interface.h"
#include "uikit/qt_text.h"

namespace gs {

TTmLogDialog::TTmLogDialog(IGsTranslationMemory* tm, QWidget* parent)
    : TTmBaseDialog(parent),
      tm_(tm),
      userEdit_(new QLineEdit(ClientArea())),
      passwordEdit_(new QLineEdit(ClientArea())),
      savePasswordCheck_(new QCheckBox(ClientArea())),
      userLabel_(new QLabel(ClientArea())),
      passwordLabel_(new QLabel(ClientArea())) {
  setObjectName("TmLogDialog");
  userEdit_->setObjectName("UserEdit");
  passwordEdit_->setObjectName("PasswordEdit");
  passwordEdit_->setEchoMode(QLineEdit::Password);
  savePasswordCheck_->setObjectName("SavePasswordCheck");
  savePasswordCheck_->setChecked(true);
  userLabel_->setObjectName("UserLabel");
  passwordLabel_->setObjectName("PasswordLabel");
  userLabel_->setBuddy(userEdit_);
  passwordLabel_->setBuddy(passwordEdit_);
  auto* form = new QFormLayout(ClientArea());
  form->addRow(userLabel_, userEdit_);
  form->addRow(passwordLabel_, passwordEdit_);
  form->addRow(QString(), savePasswordCheck_);
  SetDesignSize(279, 174);
  BasePanel()->setMinimumSize(279, 150);
  setWindowFlags((windowFlags() & ~Qt::WindowMinimizeButtonHint) | Qt::WindowSystemMenuHint);
  // The class name in the call keeps it from dispatching virtually while the object is still being
  // built.
  TTmLogDialog::Retranslate();
}

TTmLogDialog::~TTmLogDialog() = default;

void TTmLogDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SLogDialogCaption));
  SetCaption(userLabel_, ToQString(SLogUserLabel));
  SetCaption(passwordLabel_, ToQString(SLogPasswordLabel));
  SetCaption(savePasswordCheck_, ToQString(SLogSavePassword));
}

WideString TTmLogDialog::UserName() const { return FromQString(userEdit_->text()); }
void TTmLogDialog::SetUserName(const WideString& name) { userEdit_->setText(ToQString(name)); }
WideString TTmLogDialog::Password() const { return FromQString(passwordEdit_->text()); }

void TTmLogDialog::SetPassword(const WideString& password) {
  passwordEdit_->setText(ToQString(password));
  savePasswordCheck_->setChecked(!password.empty());
}

void TTmLogDialog::FormCloseQuery(bool& canClose) {
  // A close by any other result passes unchecked, so the user can cancel without a memory or a
  // valid password.
  if (ModalResult() != mrOk) return;
  if (!tm_) {
    // Raised through a button's click this would cross the toolkit's
    // event loop; the dialog says it and stays instead.
    UserInterface().ShowError(LoadResString(SLogNoMemory));
    canClose = false;
    return;
  }
  // The user of an earlier try goes first: if FindUser throws, User() returns null and not a stale
  // match.
  user_.reset();
  user_ = tm_->FindUser(UserName(), Password());
  canClose = user_ != nullptr;
  // An empty password leaves nothing to save, so the box is cleared even when the log-in is
  // accepted.
  if (passwordEdit_->text().isEmpty()) savePasswordCheck_->setChecked(false);
  if (!canClose) UserInterface().ShowError(LoadResString(SLogFailed));
}

}  // namespace gs
