/*
 * Asks for a user name and password in a modal dialog, and shows a small modeless window while a
 * connection is being made. The login dialog keeps its values in its controls: the caller sets
 * them, runs Execute and reads them back if it returns true. The connecting window is driven by a
 * caller that keeps the thread busy, so Show and SetMessage paint and process events themselves.
 * Its bar's range doubles as the animation state, and it stays up until the caller's Close.
 */
#include "editor/exchange/login_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "editor/exchange/exchange_strings.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"

namespace gs {

// ---------------------------------------------------------------------------
// TGsPasswordDialog

TGsPasswordDialog::TGsPasswordDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("GsPasswordDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  groupBox_ = new QGroupBox(ClientArea());
  groupBox_->setObjectName(QStringLiteral("GroupBox"));
  auto* grid = new QGridLayout(groupBox_);
  userNameLabel_ = new QLabel(groupBox_);
  userNameLabel_->setObjectName(QStringLiteral("UserNameLabel"));
  userNameLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  userNameEdit_ = new QLineEdit(groupBox_);
  userNameEdit_->setObjectName(QStringLiteral("UserNameEdit"));
  // With a buddy set, the label's shortcut key moves the focus into the edit.
  userNameLabel_->setBuddy(userNameEdit_);
  passwordLabel_ = new QLabel(groupBox_);
  passwordLabel_->setObjectName(QStringLiteral("PasswordLabel"));
  passwordLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  passwordEdit_ = new QLineEdit(groupBox_);
  passwordEdit_->setObjectName(QStringLiteral("PasswordEdit"));
  passwordEdit_->setEchoMode(QLineEdit::Password);
  // What is typed here stays out of input-method history and the clipboard.
  passwordEdit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
  passwordLabel_->setBuddy(passwordEdit_);
  savePasswordCheck_ = new QCheckBox(groupBox_);
  savePasswordCheck_->setObjectName(QStringLiteral("SavePasswordCheck"));
  grid->addWidget(userNameLabel_, 0, 0);
  grid->addWidget(userNameEdit_, 0, 1);
  grid->addWidget(passwordLabel_, 1, 0);
  grid->addWidget(passwordEdit_, 1, 1);
  grid->addWidget(savePasswordCheck_, 2, 1);
  grid->setColumnStretch(1, 1);
  layout->addWidget(groupBox_);
  // Takes up spare height, so the group keeps its size at the top when the dialog is made taller.
  layout->addStretch();
  SetDesignSize(267, 145);
  SetTabOrderChain({userNameEdit_, passwordEdit_, savePasswordCheck_, OkButton(), CancelButton(), HelpButton()});
  TGsPasswordDialog::Retranslate();
}

void TGsPasswordDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  // A caption given by the caller stays when the interface language changes.
  if (!captionSet_) setWindowTitle(ToQString(SLoginCaption));
  // The gs:: is needed: inside this class the member SetCaption hides the function of the same
  // name in the namespace, and it takes a single argument.
  gs::SetCaption(groupBox_, ToQString(SLoginUserGroup));
  gs::SetCaption(userNameLabel_, ToQString(SLoginUserName));
  gs::SetCaption(passwordLabel_, ToQString(SLoginPassword));
  gs::SetCaption(savePasswordCheck_, ToQString(SLoginSavePassword));
}

// Sets the window title. An empty caption returns to the standard one, which Retranslate then
// keeps translated.
void TGsPasswordDialog::SetCaption(const WideString& caption) {
  captionSet_ = !caption.empty();
  setWindowTitle(captionSet_ ? ToQString(caption) : ToQString(SLoginCaption));
}

// Best set before Execute, as FormShow picks the first field to focus by whether this one is
// empty.
void TGsPasswordDialog::SetUserName(const WideString& name) { userNameEdit_->setText(ToQString(name)); }
WideString TGsPasswordDialog::GetUserName() const { return FromQString(userNameEdit_->text()); }
void TGsPasswordDialog::SetPassword(const WideString& password) { passwordEdit_->setText(ToQString(password)); }
WideString TGsPasswordDialog::GetPassword() const { return FromQString(passwordEdit_->text()); }
void TGsPasswordDialog::SetSavePassword(bool save) { savePasswordCheck_->setChecked(save); }
bool TGsPasswordDialog::GetSavePassword() const { return savePasswordCheck_->isChecked(); }

// After a cancel the edits still hold what was typed, so callers have to look at the result before
// they use the getters.
bool TGsPasswordDialog::Execute() { return ShowModal() == mrOk; }

// Starts at the first field still to be filled: the password if a user name is already there, else
// the user name. The focus is set after the base class has run, so that this choice is the one
// that lasts.
void TGsPasswordDialog::FormShow() {
  TGsStandardDialog::FormShow();
  QLineEdit* first = userNameEdit_->text().isEmpty() ? userNameEdit_ : passwordEdit_;
  first->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// TGsConnectingDialog

TGsConnectingDialog::TGsConnectingDialog(QWidget* parent) : TGsForm(parent) {
  setObjectName(QStringLiteral("GsConnectingDialog"));
  // A fixed border and no close box: the caller ends the window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  // Modeless, so that Show returns at once and the caller can get on with connecting.
  setModal(false);
  auto* layout = new QHBoxLayout(this);
  // Stands in for the connection animation: a busy bar that runs while shown.
  animate_ = new QProgressBar(this);
  animate_->setObjectName(QStringLiteral("Animate"));
  animate_->setOrientation(Qt::Vertical);
  animate_->setTextVisible(false);
  animate_->setFixedSize(ScaleToScreen(48), ScaleToScreen(48));
  // A range of 0 to 1 is the resting state. Qt shows a moving busy bar for the range 0 to 0, which
  // FormShow sets.
  animate_->setRange(0, 1);
  msgLabel_ = new QLabel(this);
  msgLabel_->setObjectName(QStringLiteral("MsgLabel"));
  msgLabel_->setWordWrap(true);
  msgLabel_->setMinimumSize(ScaleToScreen(217), ScaleToScreen(49));
  msgLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(animate_, 0, Qt::AlignTop);
  layout->addWidget(msgLabel_, 1);
  SetDesignSize(291, 65);
  TGsConnectingDialog::Retranslate();
}

void TGsConnectingDialog::Retranslate() { setWindowTitle(ToQString(SConnectingCaption)); }

// Centres over the parent's top-level window; without a parent the placement is left to the
// system. The size is settled first, as the position depends on it: for a main window at 100,100
// of 800 by 600 and a box of 291 by 65, the centres 499,399 and 145,32 give 354,367.
void TGsConnectingDialog::Show() {
  if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
    adjustSize();
    move(main->geometry().center() - rect().center());
  }
  show();
  // Sets the same text again for the sake of its side effect: show alone only schedules the
  // painting, while SetMessage does it now.
  SetMessage(FromQString(msgLabel_->text()));
}

void TGsConnectingDialog::SetMessage(const WideString& text) {
  msgLabel_->setText(ToQString(text));
  // The caller keeps the thread busy: paint now, not when it returns.
  if (isVisible()) repaint();
  // User input is held back, so a click or key cannot start something else in the middle of the
  // caller's work. Timers and other events do run here, so their handlers must cope with that.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Hides the window and leaves the object alive for its owner. With closing_ set, a close event
// that arrives later is let through.
void TGsConnectingDialog::Close() {
  closing_ = true;
  animate_->setRange(0, 1);
  hide();
}

// Reads the state from the bar, so no separate flag has to be kept in step: the maximum is 0 while
// busy and 1 at rest.
bool TGsConnectingDialog::IsAnimating() const { return animate_->maximum() == 0; }

void TGsConnectingDialog::FormShow() {
  TGsForm::FormShow();
  animate_->setRange(0, 0);
}

// An ignored close event leaves the window open in Qt.
void TGsConnectingDialog::closeEvent(QCloseEvent* event) {
  // Only the caller closes it.
  if (!closing_) {
    event->ignore();
    return;
  }
  animate_->setRange(0, 1);
  TGsForm::closeEvent(event);
}

// Needed beside closeEvent, since a QDialog answers Escape by rejecting itself. Accepting the
// event also keeps the key from travelling on to the parent.
void TGsConnectingDialog::keyPressEvent(QKeyEvent* event) {
  // Escape would close a dialog; this one is not the user's to close.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  TGsForm::keyPressEvent(event);
}

}  // namespace gs
