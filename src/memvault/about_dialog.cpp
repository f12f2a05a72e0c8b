/*
 * Builds the about box and fills its labels. The constructor creates and lays out the widgets
 * without texts, then Retranslate writes them all. The two lines about the open memory arrive
 * through SetTmVersion and SetTmOptions, which keep the bare text so that Retranslate can put it
 * into the sentence of the current language again.
 */
#include "memvault/about_dialog.h"

#include <QBoxLayout>
#include <QFont>

#include "gs_version.h"
#include "memvault/memvault_strings.h"
#include "platform/format.h"
#include "uikit/qt_text.h"

namespace gs {

TTmEditorAboutDialog::TTmEditorAboutDialog(QWidget* parent)
    : TTmForm(parent),
      company_(new QLabel(ClientPanel())),
      trademark_(new QLabel(ClientPanel())),
      product_(new QLabel(ClientPanel())),
      version_(new QLabel(ClientPanel())),
      tmVersion_(new QLabel(ClientPanel())),
      tmOptions_(new QLabel(ClientPanel())),
      licence_(new QPlainTextEdit(ClientPanel())),
      closeBtn_(new TGsButton(ClientPanel())) {
  setObjectName("TmEditorAboutDialog");
  company_->setObjectName("CompanyLabel");
  trademark_->setObjectName("TradeMarkLabel");
  product_->setObjectName("ProductLabel");
  version_->setObjectName("VersionLabel");
  tmVersion_->setObjectName("TMVersionLabel");
  tmOptions_->setObjectName("TmOptionsLabel");
  licence_->setObjectName("LicenceMemo");
  closeBtn_->setObjectName("CloseBtn");
  QFont big(QStringLiteral("Arial"));
  big.setBold(true);
  big.setPixelSize(28);
  company_->setFont(big);
  // setFont took a copy, so changing big here leaves the company label at 28 pixels.
  big.setPixelSize(21);
  product_->setFont(big);
  product_->setAlignment(Qt::AlignCenter);
  product_->setWordWrap(true);
  licence_->setReadOnly(true);
  licence_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(ClientPanel());
  auto* title = new QHBoxLayout;
  title->addStretch(1);
  title->addWidget(company_);
  // Aligned to the top, the mark stands raised beside the larger company name.
  title->addWidget(trademark_, 0, Qt::AlignTop);
  title->addStretch(1);
  layout->addLayout(title);
  layout->addWidget(product_);
  layout->addWidget(version_);
  layout->addWidget(tmVersion_);
  layout->addWidget(tmOptions_);
  layout->addWidget(licence_, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(closeBtn_);
  layout->addLayout(row);
  SetButtonModalResult(closeBtn_, mrCancel);
  SetCancelControl(closeBtn_);
  StatusBar()->hide();
  SetDesignSize(420, 380);
  // Set before Retranslate, which shows these two texts; they stand until a setter replaces them.
  tmVersionText_ = tmOptionsText_ = LoadResString(SNotAvailable);
  // Named with its class, since a virtual call in a constructor reaches no further than this class
  // anyway.
  TTmEditorAboutDialog::Retranslate();
}

void TTmEditorAboutDialog::Retranslate() {
  TTmForm::Retranslate();
  setWindowTitle(ToQString(SAboutCaption));
  company_->setText(ToQString(SAboutCompany));
  trademark_->setText(ToQString(SAboutTrademark));
  product_->setText(ToQString(SAboutProduct));
  version_->setText(ToQString(SAboutVersion) + u' ' + QString::fromLatin1(kProgramVersionText) +
                    QStringLiteral("  ") + ToQString(SAboutCopyright));
  SetCaption(closeBtn_, ToQString(SCloseButton));
  // Reduces the line ends to the single character that Qt's text widgets use.
  licence_->setPlainText(ToQString(SAboutLicence).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Passes the kept text through its own setter, so the wording around it is built in one place.
  SetTmVersion(tmVersionText_);
  SetTmOptions(tmOptionsText_);
}

void TTmEditorAboutDialog::SetTmVersion(const WideString& text) {
  tmVersionText_ = text;
  tmVersion_->setText(ToQString(Format(SAboutTmVersion, {text})));
}

void TTmEditorAboutDialog::SetTmOptions(const WideString& text) {
  tmOptionsText_ = text;
  tmOptions_->setText(ToQString(Format(SAboutTmOptions, {text})));
}

}  // namespace gs
