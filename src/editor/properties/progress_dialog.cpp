/*
 * Shows progress without an event loop of its own: it stays responsive because SetProgress and
 * IsCancelled dispatch pending messages inside the caller's work. A Cancel click or Escape handled
 * there sets a flag that stays set for the life of the object, and the caller must poll it.
 */
#include "editor/properties/progress_dialog.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/properties/properties_strings.h"
#include "platform/ui_services.h"
#include "uikit/qt_services.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

TGsProgressDialog::TGsProgressDialog(QWidget* parent)
    : TGsDialog(parent, TButtonPlacement::BottomRow),
      progressBar_(new QProgressBar(ClientArea())),
      cancelButton_(new TGsButton(this)) {
  setObjectName("GsProgressDialog");
  progressBar_->setObjectName("ProgressBar");
  cancelButton_->setObjectName("CancelButton");
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(progressBar_);
  AddButtonStretch();
  AddButton(cancelButton_);
  AddButtonStretch();
  AlignButtons(TButtonAlignment::Spread);
  connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  // The Cancel button must take clicks while the operation lets events through.
  AllowInputWhileBusy(this);
  SetDesignSize(320, 90);
  TGsProgressDialog::Retranslate();
}

void TGsProgressDialog::Retranslate() {
  TGsDialog::Retranslate();
  setWindowTitle(QStringLiteral("dummy"));
  SetCaption(cancelButton_, ToQString(SCancelButton));
}

void TGsProgressDialog::Start(const WideString& caption, int maximum) {
  setWindowTitle(ToQString(caption));
  progressBar_->setMaximum(maximum);
  show();
}

void TGsProgressDialog::SetProgress(int percentage) {
  // Widened before multiplying so that a large maximum cannot overflow int. The division
  // truncates: 50 with a maximum of 250 gives 125, and 33 with a maximum of 10 gives 3.
  const long long position = static_cast<long long>(percentage) * progressBar_->maximum() / 100;
  progressBar_->setValue(static_cast<int>(position));
  ProcessMessages();
}

bool TGsProgressDialog::IsCancelled() {
  ProcessMessages();
  return cancelled_;
}

// Qt reports a child as not visible while its window is hidden, so before Start this is false and
// ProcessMessages does nothing.
bool TGsProgressDialog::CanCancel() const { return cancelButton_->isVisible(); }

void TGsProgressDialog::CancelButtonClick() { cancelled_ = true; }

void TGsProgressDialog::ProcessMessages() {
  if (!CanCancel()) return;
  bool escaped = false;
  UserInterface().DispatchMessagesUntilEscape(escaped);
  // Never assigned false, because a Cancel click may have set the flag during the dispatch.
  if (escaped) cancelled_ = true;
}

}  // namespace gs
