/*
 * Builds a small message window without a close box, and a scope object that keeps it on screen:
 * the object's constructor shows the window and sets the text, its destructor hides it.
 */
#include "memvault/connecting_dialog.h"

#include <QBoxLayout>

#include "memvault/memvault_strings.h"
#include "uikit/qt_text.h"

namespace gs {

TTmConnectingDialog::TTmConnectingDialog(QWidget* parent)
    : TTmBaseForm(parent), msgLabel_(new QLabel(BasePanel())) {
  setObjectName("TmConnectingDialog");
  msgLabel_->setObjectName("MsgLabel");
  msgLabel_->setWordWrap(true);
  auto* layout = new QHBoxLayout(BasePanel());
  layout->addWidget(msgLabel_, 1);
  setMinimumSize(346, 109);
  // No close box: the window goes when the operation ends.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  TTmConnectingDialog::Retranslate();
}

void TTmConnectingDialog::Retranslate() {
  TTmBaseForm::Retranslate();
  setWindowTitle(ToQString(SPleaseWait));
}

void TTmConnectingDialog::SetMessage(const WideString& text) {
  msgLabel_->setText(ToQString(text));
  // Paints at once instead of waiting for the event loop, which does not run while a long
  // operation blocks this thread.
  repaint();
}

TTmPleaseWait::TTmPleaseWait(QWidget* owner, const WideString& message) : window_(owner) {
  window_.setWindowModality(Qt::NonModal);
  window_.show();
  window_.SetMessage(message);
}

TTmPleaseWait::~TTmPleaseWait() { window_.hide(); }

}  // namespace gs
