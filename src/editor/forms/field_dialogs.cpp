/*
 * Lets a translator edit a string beside its native text, or the four styles of a font, and offers
 * both dialogs through the dialog registry. Each registered adapter owns its form, so a caller
 * fills the adapter, runs Execute and reads the result from the same object. The string form takes
 * its look from the options once, in its constructor, and its script from the language it is
 * given. Captions are set in Retranslate, which both form constructors call last, once the widgets
 * exist.
 */
#include "editor/forms/field_dialogs.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/forms/forms_strings.h"
#include "editor/views/environment.h"
#include "platform/dialog_registry.h"
#include "project/document/tree_dialogs.h"
#include "project/model/typed_fields.h"
#include "project/options/options.h"
#include "uikit/qt_text.h"
#include "uikit/wide_edit.h"

namespace gs {

namespace {

// The grid's font and its hidden-characters option, as the view settings
// of the options hold them (the defaults without options).
struct TGridLook {
  QFont Font;
  bool ShowHidden = false;
};

TGridLook GridLook() {
  TEnvironment environment;
  if (const TOptions* options = GlobalOptions()) LoadEnvironmentFromOptions(environment, *options);
  TGridLook look;
  look.Font = QFont(ToQString(environment.Grid.Font.Name));
  // QFont accepts only a pixel size above zero, so a height of 0 or -3 becomes 1 here, while 13
  // stays 13.
  look.Font.setPixelSize(std::max(environment.Grid.Font.PixelHeight(), 1));
  look.ShowHidden = environment.Grid.Has(egoShowHidden);
  return look;
}

}  // namespace

// ---- TStringTranslationDialog --------------------------------------------------------

TStringTranslationDialog::TStringTranslationDialog(QWidget* parent) : TTranslationDialog(parent) {
  setObjectName(QStringLiteral("StringTranslationDialog"));
  const TGridLook look = GridLook();
  // Relies on the base class having given each group box a QVBoxLayout: the static_cast checks
  // nothing, so another kind of layout, or none, would break the calls on it.
  auto make = [&](QGroupBox* group, const char* name) {
    auto* edit = new TWideEdit(group);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFont(look.Font);
    edit->TextArea().SetShowHidden(look.ShowHidden);
    edit->SetScrollBars(ssVertical);
    auto* layout = static_cast<QVBoxLayout*>(group->layout());
    const int gap = Spacing();
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->addWidget(edit);
    return edit;
  };
  nativeEdit_ = make(NativeGroupBox(), "NativeEdit");
  translationEdit_ = make(TranslationGroupBox(), "TranslationEdit");
  nativeEdit_->ReadOnly = true;
  QPalette face = nativeEdit_->palette();
  // The read-only side takes the button colour as its background, unlike the editable one. The
  // viewport is a widget of its own, so it is given the same palette.
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  nativeEdit_->setPalette(face);
  nativeEdit_->viewport()->setPalette(face);
  setFocusProxy(translationEdit_);
  TStringTranslationDialog::Retranslate();
}

void TStringTranslationDialog::Retranslate() {
  TTranslationDialog::Retranslate();
  setWindowTitle(ToQString(SStringDialogCaption));
}

void TStringTranslationDialog::LanguageChanged() {
  TTranslationDialog::LanguageChanged();
  const TGsProjectLanguage* language = Language();
  // Without a language the editors keep their previous settings. The editor pointers start as
  // null, so a call that comes before the constructor has made them ends here too.
  if (!language || !nativeEdit_) return;
  for (TWideEdit* edit : {nativeEdit_, translationEdit_}) {
    TWideLanguage& wide = edit->GetLanguage();
    wide.SetLanguage(language->GetPrimaryLanguageId());
    wide.Charset = language->GetCharset();
    wide.CodePage = language->GetCodePage();
    wide.ReadingOrder = language->IsRightToLeft() ? 1 : 0;
  }
}

void TStringTranslationDialog::SetNative(const WideString& text) { nativeEdit_->SetText(text); }

void TStringTranslationDialog::SetTranslation(const WideString& text) { translationEdit_->SetText(text); }

WideString TStringTranslationDialog::GetTranslation() const { return translationEdit_->GetText(); }

void TStringTranslationDialog::ClearButtonClick() { translationEdit_->Clear(); }

void TStringTranslationDialog::FormShow() {
  TTranslationDialog::FormShow();
  translationEdit_->setFocus();
  // The caret goes behind the existing translation, so typing continues the text.
  translationEdit_->CaretToEnd();
}

// ---- TFontStyleDialog ------------------------------------------------------------------

TFontStyleDialog::TFontStyleDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("FontStyleDialog"));
  SetDesignSize(313, 137);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  group_ = new QGroupBox(ClientArea());
  group_->setObjectName(QStringLiteral("StyleGroupBox"));
  auto* inner = new QVBoxLayout(group_);
  const char* names[4] = {"BoldCheckBox", "ItalicCheckBox", "UnderlineCheckBox", "StrikeoutCheckBox"};
  // The index doubles as the TFontStyle value in SetStyle, GetStyle and StyleBox, so these names
  // must follow the order of the enumeration. With boxes 0 and 2 checked, GetStyle returns the
  // styles of value 0 and 2.
  for (int i = 0; i < 4; ++i) {
    boxes_[i] = new QCheckBox(group_);
    boxes_[i]->setObjectName(QString::fromLatin1(names[i]));
    inner->addWidget(boxes_[i]);
  }
  layout->addWidget(group_);
  layout->addStretch(1);
  TFontStyleDialog::Retranslate();
}

void TFontStyleDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SFontStyleCaption));
  SetCaption(group_, ToQString(SFontStyleGroup));
  SetCaption(boxes_[fsBold], ToQString(SFontStyleBold));
  SetCaption(boxes_[fsItalic], ToQString(SFontStyleItalic));
  SetCaption(boxes_[fsUnderline], ToQString(SFontStyleUnderline));
  SetCaption(boxes_[fsStrikeOut], ToQString(SFontStyleStrikeout));
}

void TFontStyleDialog::SetStyle(TFontStyles style) {
  for (int i = 0; i < 4; ++i) boxes_[i]->setChecked(style.Has(static_cast<TFontStyle>(i)));
}

TFontStyles TFontStyleDialog::GetStyle() const {
  TFontStyles style;
  for (int i = 0; i < 4; ++i)
    if (boxes_[i]->isChecked()) style.Include(static_cast<TFontStyle>(i));
  return style;
}

// ---- the registry's side -----------------------------------------------------------------

namespace {

class TQtStringTranslationDialog : public IStringTranslationDialog {
 public:
  void SetLanguage(const TGsProjectLanguage* language) override {
    // The caller's language lives only for the call that fills the dialog.
    language_ = language ? language->CloneLanguage() : nullptr;
    // The assignment above has already destroyed the clone of an earlier call, so the form must
    // get the new pointer at once, or null when there is no language.
    form_.SetLanguage(language_.get());
  }
  void SetNative(const WideString& text) override { form_.SetNative(text); }
  void SetTranslation(const WideString& text) override { form_.SetTranslation(text); }
  WideString GetTranslation() const override { return form_.GetTranslation(); }
  // After a cancel the form still holds what was typed and GetTranslation would return it, so
  // callers must check this result first.
  bool Execute() override { return form_.ShowModal() == QDialog::Accepted; }

 private:
  // Declared before the form and therefore destroyed after it, so the language is still there
  // while the form is torn down.
  std::unique_ptr<TGsProjectLanguage> language_;
  TStringTranslationDialog form_;
};

class TQtFontStyleDialog : public IFontStyleDialog {
 public:
  void SetStyle(TFontStyles style) override { form_.SetStyle(style); }
  TFontStyles GetStyle() const override { return form_.GetStyle(); }
  bool Execute() override { return form_.ShowModal() == QDialog::Accepted; }

 private:
  TFontStyleDialog form_;
};

}  // namespace

void RegisterFieldDialogs() {
  // Each run of the factory builds a new adapter with its own form, so no text carries over from
  // an earlier dialog.
  Dialogs().Register<IStringTranslationDialog>([] { return std::make_unique<TQtStringTranslationDialog>(); });
  Dialogs().Register<IFontStyleDialog>([] { return std::make_unique<TQtFontStyleDialog>(); });
}

}  // namespace gs
