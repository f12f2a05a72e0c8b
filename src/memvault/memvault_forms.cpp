/*
 * Builds the common windows that the manager's forms and dialogs derive from. A base panel fills
 * each window; the form variant puts a client panel and a status bar on it, the dialog variant a
 * client area and a row of buttons. Each constructor relies on the panel made by the one below it.
 * Captions are set in Retranslate, which runs the base version first and then puts its own title
 * over it, so it can be called again after a language change.
 */
#include "memvault/memvault_forms.h"

#include <QBoxLayout>
#include <QFont>

#include "memvault/memvault_strings.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

TGsWForm::TGsWForm(QWidget* parent) : TGsForm(parent) { SetDesignSize(435, 300); }

TTmBaseForm::TTmBaseForm(QWidget* parent) : TGsWForm(parent), basePanel_(new QWidget(this)) {
  setObjectName("TmBaseForm");
  basePanel_->setObjectName("BasePanel");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(basePanel_);
  // The call names its class because a virtual call in a constructor would not reach a derived
  // override anyway. Each derived constructor therefore calls its own version once its controls
  // exist.
  TTmBaseForm::Retranslate();
}

void TTmBaseForm::Retranslate() { setWindowTitle(ToQString(STmBaseFormCaption)); }

TTmForm::TTmForm(QWidget* parent)
    : TTmBaseForm(parent), clientPanel_(new QWidget(BasePanel())), statusBar_(new QStatusBar(BasePanel())) {
  setObjectName("TmForm");
  clientPanel_->setObjectName("ClientPanel");
  statusBar_->setObjectName("StatusBar");
  statusBar_->setSizeGripEnabled(false);
  auto* layout = new QVBoxLayout(BasePanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The stretch of 1 gives spare height to the client panel, and the status bar keeps its own.
  layout->addWidget(clientPanel_, 1);
  layout->addWidget(statusBar_);
  TTmForm::Retranslate();
}

void TTmForm::Retranslate() {
  TTmBaseForm::Retranslate();
  setWindowTitle(ToQString(STmFormCaption));
}

TTmBaseDialog::TTmBaseDialog(QWidget* parent)
    : TTmBaseForm(parent),
      clientArea_(new QWidget(BasePanel())),
      okBtn_(new TGsButton(BasePanel())),
      cancelBtn_(new TGsButton(BasePanel())),
      helpBtn_(new TGsButton(BasePanel())) {
  setObjectName("TmBaseDialog");
  clientArea_->setObjectName("ClientArea");
  okBtn_->setObjectName("OkBtn");
  cancelBtn_->setObjectName("CancelBtn");
  helpBtn_->setObjectName("HelpBtn");
  SetDesignSize(346, 182);
  BasePanel()->setMinimumSize(346, 182);
  auto* layout = new QVBoxLayout(BasePanel());
  layout->addWidget(clientArea_, 1);
  // Ok, Cancel and Help in one row at the bottom right.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : {okBtn_, cancelBtn_, helpBtn_}) {
    b->setMinimumSize(75, 25);
    row->addWidget(b);
  }
  layout->addLayout(row);
  okBtn_->setDefault(true);
  SetButtonModalResult(okBtn_, mrOk);
  SetButtonModalResult(cancelBtn_, mrCancel);
  SetCancelControl(cancelBtn_);
  connect(helpBtn_, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  // Starts from the present flags so that unrelated ones survive. Qt hides a visible window when
  // its flags change, so this belongs here, before the dialog is shown.
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint) &
                 ~Qt::WindowMaximizeButtonHint);
  // Help first, then Ok and Cancel.
  setTabOrder(helpBtn_, okBtn_);
  setTabOrder(okBtn_, cancelBtn_);
  TTmBaseDialog::Retranslate();
}

void TTmBaseDialog::Retranslate() {
  TTmBaseForm::Retranslate();
  setWindowTitle(ToQString(STmDialogCaption));
  // Null once RemoveOkButton has run; the other two buttons stay for the dialog's life.
  if (okBtn_) SetCaption(okBtn_, ToQString(STmOkButton));
  SetCaption(cancelBtn_, ToQString(STmCancelButton));
  SetCaption(helpBtn_, ToQString(STmHelpButton));
  helpBtn_->setToolTip(ToQString(SHelpButtonHint));
}

// Deleting the button also takes it out of its parent and the row layout. The pointer is cleared
// for Retranslate's test, and the tab order is joined again from Help straight to Cancel.
void TTmBaseDialog::RemoveOkButton() {
  delete okBtn_;
  okBtn_ = nullptr;
  setTabOrder(helpBtn_, cancelBtn_);
}

void TTmBaseDialog::HelpBtnClick() { ShowHelpTopic(GetHelpTopic()); }

// Changes the family alone, on a copy of the current font, so size and style stay. The search for
// frames is recursive and also reaches nested ones, each keeping its own size.
void TTmBaseDialog::SetFontName(const QString& name) {
  QFont f = font();
  f.setFamily(name);
  setFont(f);
  // Frames placed on the dialog follow; other controls keep their own font.
  for (TGsFrame* frame : findChildren<TGsFrame*>()) {
    QFont ff = frame->font();
    ff.setFamily(name);
    frame->setFont(ff);
  }
}

TGsWFrame::TGsWFrame(QWidget* parent) : TGsFrame(parent) { SetDesignSize(318, 238); }

}  // namespace gs
