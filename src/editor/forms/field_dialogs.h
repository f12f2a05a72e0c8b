// The dialogs the typed fields open to edit a value: "String", a translation
// beside its native text in two Unicode editors set to the language's
// script, and "Font Style", the four style check boxes.
#pragma once

#include <QCheckBox>
#include <QGroupBox>

#include "platform/canvas.h"
#include "uikit/forms.h"
#include "uikit/translation_dialogs.h"

namespace gs {

class TWideEdit;

class TStringTranslationDialog : public TTranslationDialog {
 public:
  explicit TStringTranslationDialog(QWidget* parent = nullptr);

  // Both editors take the language's primary id, character set and code
  // page, so that they show and accept its script.
  void LanguageChanged() override;
  void SetNative(const WideString& text);
  void SetTranslation(const WideString& text);
  WideString GetTranslation() const;
  void Retranslate() override;

  TWideEdit* NativeEdit() const { return nativeEdit_; }
  TWideEdit* TranslationEdit() const { return translationEdit_; }

 protected:
  void ClearButtonClick() override;
  void FormShow() override;

 private:
  TWideEdit* nativeEdit_ = nullptr;
  TWideEdit* translationEdit_ = nullptr;
};

class TFontStyleDialog : public TGsDefaultDialog {
 public:
  explicit TFontStyleDialog(QWidget* parent = nullptr);
  void SetStyle(TFontStyles style);
  TFontStyles GetStyle() const;
  // Unchecks every box.
  void SetDefaults() override { SetStyle(TFontStyles()); }
  void Retranslate() override;

  QGroupBox* StyleGroup() const { return group_; }
  // Bold, italic, underline and strike-out, in the order of the styles.
  QCheckBox* StyleBox(TFontStyle style) const { return boxes_[style]; }

 private:
  QGroupBox* group_;
  QCheckBox* boxes_[4];
};

// "TStringTranslationDialog" and "TFontStyleDialog" in the program's
// registry (idempotent).
void RegisterFieldDialogs();

}  // namespace gs
