/*
 * Builds the dialogs for editing a binary or picture translation next to its native value. The
 * base constructor makes two group boxes with empty layouts and the buttons; each descendant then
 * puts one control into each box and supplies the action of Clear. Captions come from Retranslate,
 * where a descendant calls its base first and then sets its own title. Values go in through the
 * setters, and the edited translation is read back through the getter.
 */
#include "uikit/translation_dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/code_pages.h"
#include "platform/format.h"
#include "uikit/qt_text.h"
#include "uikit/toolkit_strings.h"

namespace gs {

// ---- TTranslationDialog ---------------------------------------------------------------

TTranslationDialog::TTranslationDialog(QWidget* parent) : TGsStandardDialog(parent, TButtonPlacement::BottomRow) {
  setObjectName(QStringLiteral("TranslationDialog"));
  SetDesignSize(745, 417);
  auto* layout = new QHBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  nativeGroup_ = new QGroupBox(ClientArea());
  nativeGroup_->setObjectName(QStringLiteral("NativeGroupBox"));
  translationGroup_ = new QGroupBox(ClientArea());
  translationGroup_->setObjectName(QStringLiteral("TranslationGroupBox"));
  for (QGroupBox* g : {nativeGroup_, translationGroup_}) {
    g->setMinimumSize(361, 369);
    // Constructed with the box as parent, the layout installs itself there; descendants fetch it
    // through parentWidget()->layout().
    new QVBoxLayout(g);
    layout->addWidget(g, 1);
  }
  clearButton_ = new TGsButton(this);
  clearButton_->setObjectName(QStringLiteral("ClearButton"));
  // OK, Cancel, Clear, Help from the right half on; OK is not the default.
  AlignButtons(TButtonAlignment::End);
  AddButton(clearButton_, 2);  // before Help
  OkButton()->setDefault(false);
  // A QDialog can treat an auto-default button as its default, so clearing the default flag alone
  // would not be enough.
  OkButton()->setAutoDefault(false);
  // The virtual call is made at click time, when the whole object exists, so the descendant's
  // override runs.
  connect(clearButton_, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
  // Qualified because a base constructor cannot reach descendant overrides; each descendant's
  // constructor calls its own version once its controls exist.
  TTranslationDialog::Retranslate();
}

void TTranslationDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(STranslationDialogCaption));
  SetCaption(nativeGroup_, ToQString(STranslationNativeGroup));
  SetCaption(clearButton_, ToQString(STranslationClearButton));
  LanguageChanged();
}

// Keeps only the pointer, which a later Retranslate reads again, so the language must live as long
// as it is set here; null brings back the general heading.
void TTranslationDialog::SetLanguage(const TGsProjectLanguage* language) {
  language_ = language;
  LanguageChanged();
}

void TTranslationDialog::LanguageChanged() {
  if (language_)
    SetCaption(translationGroup_, ToQString(Format(STranslationLanguageGroup, {language_->LocalizedName})));
  else
    SetCaption(translationGroup_, ToQString(STranslationTranslationGroup));
}

// ---- TBinaryTranslationDialog ---------------------------------------------------------

TBinaryTranslationDialog::TBinaryTranslationDialog(QWidget* parent) : TTranslationDialog(parent) {
  setObjectName(QStringLiteral("BinaryTranslationDialog"));
  nativeMemo_ = new QPlainTextEdit(NativeGroupBox());
  nativeMemo_->setObjectName(QStringLiteral("NativeMemo"));
  nativeMemo_->setReadOnly(true);
  QPalette face = nativeMemo_->palette();
  // The window colour as text background makes the read-only memo look like part of the dialog.
  // The palette is a copy and takes effect only through setPalette.
  face.setColor(QPalette::Base, face.color(QPalette::Window));
  nativeMemo_->setPalette(face);
  translationMemo_ = new QPlainTextEdit(TranslationGroupBox());
  translationMemo_->setObjectName(QStringLiteral("TranslationMemo"));
  for (QPlainTextEdit* memo : {nativeMemo_, translationMemo_}) {
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->parentWidget()->layout()->addWidget(memo);
  }
  translationMemo_->setFocus();
  TBinaryTranslationDialog::Retranslate();
}

void TBinaryTranslationDialog::Retranslate() {
  TTranslationDialog::Retranslate();
  // Comes after the base call, which has just set the general title.
  setWindowTitle(ToQString(SBinaryDialogCaption));
}

void TBinaryTranslationDialog::SetNativeText(const AnsiString& text) {
  nativeMemo_->setPlainText(ToQString(AnsiToWideCP(text, 0)));
}

void TBinaryTranslationDialog::SetTranslationText(const AnsiString& text) {
  translationMemo_->setPlainText(ToQString(AnsiToWideCP(text, 0)));
}

AnsiString TBinaryTranslationDialog::GetTranslationText() const {
  // Converts with the same code page argument, 0, as the setters, so text goes back the way it
  // came in.
  return WideToAnsiCP(FromQString(translationMemo_->toPlainText()), 0);
}

void TBinaryTranslationDialog::ClearButtonClick() { translationMemo_->clear(); }

// ---- TPictureTranslationDialog --------------------------------------------------------

TPictureTranslationDialog::TPictureTranslationDialog(QWidget* parent) : TTranslationDialog(parent) {
  setObjectName(QStringLiteral("PictureTranslationDialog"));
  nativeImage_ = new TMyImage(NativeGroupBox());
  nativeImage_->setObjectName(QStringLiteral("NativeImage"));
  nativeImage_->SetColor(palette().color(QPalette::Window));
  translationImage_ = new TMyImage(TranslationGroupBox());
  translationImage_->setObjectName(QStringLiteral("TranslationImage"));
  for (TMyImage* image : {nativeImage_, translationImage_}) {
    image->setMinimumSize(345, 345);
    image->parentWidget()->layout()->addWidget(image);
  }
  translationImage_->setFocus();
  TPictureTranslationDialog::Retranslate();
}

void TPictureTranslationDialog::Retranslate() {
  TTranslationDialog::Retranslate();
  setWindowTitle(ToQString(SPictureDialogCaption));
}

void TPictureTranslationDialog::SetNativePicture(const TGsPicture& picture) { nativeImage_->SetPicture(picture); }

void TPictureTranslationDialog::SetTranslationPicture(const TGsPicture& picture) {
  translationImage_->SetPicture(picture);
}

const TGsPicture& TPictureTranslationDialog::GetTranslationPicture() const { return translationImage_->Picture(); }

// Empties the translation only; the native picture stays for comparison.
void TPictureTranslationDialog::ClearButtonClick() { translationImage_->Clear(); }

}  // namespace gs
