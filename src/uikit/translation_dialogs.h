// The dialogs that edit a binary or picture value of a row beside its native
// value: two group boxes side by side (native, and the translation headed by
// its language), OK, Cancel, Clear and Help.
#pragma once

#include <QDialog>

#include "foundation/picture.h"
#include "foundation/project_languages.h"
#include "uikit/forms.h"
#include "uikit/picture_control.h"

class QGroupBox;
class QPlainTextEdit;

namespace gs {

class TTranslationDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TTranslationDialog(QWidget* parent = nullptr);

  // The language the translation is in (not owned).
  void SetLanguage(const TGsProjectLanguage* language);
  const TGsProjectLanguage* Language() const { return language_; }
  // The translation's group box is headed by the language's localized name.
  virtual void LanguageChanged();
  void Retranslate() override;

  QGroupBox* NativeGroupBox() const { return nativeGroup_; }
  QGroupBox* TranslationGroupBox() const { return translationGroup_; }
  QPushButton* ClearButton() const { return clearButton_; }

 protected:
  virtual void ClearButtonClick() {}

 private:
  const TGsProjectLanguage* language_ = nullptr;
  QGroupBox* nativeGroup_;
  QGroupBox* translationGroup_;
  QPushButton* clearButton_;
};

class TBinaryTranslationDialog : public TTranslationDialog {
  Q_OBJECT

 public:
  explicit TBinaryTranslationDialog(QWidget* parent = nullptr);
  void SetNativeText(const AnsiString& text);
  void SetTranslationText(const AnsiString& text);
  AnsiString GetTranslationText() const;
  void Retranslate() override;

  QPlainTextEdit* NativeMemo() const { return nativeMemo_; }
  QPlainTextEdit* TranslationMemo() const { return translationMemo_; }

 protected:
  void ClearButtonClick() override;

 private:
  QPlainTextEdit* nativeMemo_;
  QPlainTextEdit* translationMemo_;
};

class TPictureTranslationDialog : public TTranslationDialog {
  Q_OBJECT

 public:
  explicit TPictureTranslationDialog(QWidget* parent = nullptr);
  void SetNativePicture(const TGsPicture& picture);
  void SetTranslationPicture(const TGsPicture& picture);
  // The translation control's picture; the caller copies it.
  const TGsPicture& GetTranslationPicture() const;
  void Retranslate() override;

  TMyImage* NativeImage() const { return nativeImage_; }
  TMyImage* TranslationImage() const { return translationImage_; }

 protected:
  void ClearButtonClick() override;

 private:
  TMyImage* nativeImage_;
  TMyImage* translationImage_;
};

}  // namespace gs
