/*
 * Provides the widgets for choosing and editing a Symbian SDK and for choosing the define of the
 * native language. The SDK choice lists the names from the options and opens the SDK dialog on the
 * selected entry, or on a new one if the list is empty. That dialog edits a copy held by its
 * frame, and the SDK itself is written only after OK. The define choice shows readable captions
 * but keeps the plain define as each entry's value. Both choices report a user's selection through
 * Changed().
 */
#include "editor/target_dialogs/symbian_frames.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/target_dialogs/target_dialogs_strings.h"
#include "foundation/language_tables.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/options.h"
#include "targets/other/symbian/symbian_target.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"

namespace gs {

// --- the SDK dialog ---------------------------------------------------------------------

TSymbianSdkDialog::TSymbianSdkDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("SymbianSdkDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  Frame = new TOptionsSymbianSdkFrame(ClientArea());
  Frame->setObjectName(QStringLiteral("Frame"));
  layout->addWidget(Frame);
  layout->addStretch(1);
  SetDesignSize(420, 160);
  TSymbianSdkDialog::Retranslate();
}

void TSymbianSdkDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SSymbianSdkDialogCaption));
}

void TSymbianSdkDialog::LoadFromSdk(const TSymbianSdk& sdk) {
  Frame->Sdk().Assign(sdk);
  Frame->SetSdkName(sdk.Name);
}

void TSymbianSdkDialog::SaveToSdk(TSymbianSdk& sdk) const {
  // The default flag belongs to the target SDK, not to the edit, so it is kept across Assign: a
  // default SDK stays the default whatever the frame's copy holds.
  const bool isDefault = sdk.Default;
  sdk.Assign(Frame->Sdk());
  sdk.Default = isDefault;
}

void TSymbianSdkDialog::FormCloseQuery(bool& canClose) {
  // Closing with anything but OK discards the edit, so an incomplete SDK must not block it.
  if (ModalResult() != mrOk) return;
  const TSymbianSdk& sdk = Frame->Sdk();
  if (!sdk.HasPreprocessor()) {
    UserInterface().ShowInformation(LoadResString(SSymbianNoPreprocessor));
    canClose = false;
    return;
  }
  if (!sdk.HasIncludeDir()) {
    UserInterface().ShowInformation(LoadResString(SSymbianNoIncludeDir));
    canClose = false;
    return;
  }
  // What is missing only for compiling or running may be left out on purpose.
  const std::pair<bool, const ResourceString*> optional[] = {
      {sdk.HasResourceCompiler(), &SSymbianNoResourceCompiler},
      {sdk.HasDevice(), &SSymbianNoDevice},
      {sdk.HasEmulator(), &SSymbianNoEmulator},
      {sdk.HasApplicationDir(), &SSymbianNoApplicationDir},
  };
  // Asks about the first missing item only, and the answer decides whether the dialog closes. With
  // both device and emulator missing, the question is about the device.
  for (const auto& [present, text] : optional) {
    if (present) continue;
    canClose = UserInterface().AskYesNo(LoadResString(*text), std::string());
    return;
  }
}

// --- the SDK choice -----------------------------------------------------------------------

TSymbianSdkNameFrame::TSymbianSdkNameFrame(QWidget* parent, TOptions* options)
    : TGsFrame(parent), options_(options) {
  setObjectName(QStringLiteral("SdkFrame"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  SdkCombo = new QComboBox(this);
  SdkCombo->setObjectName(QStringLiteral("SdkCombo"));
  Button = new TGsButton(this);
  Button->setObjectName(QStringLiteral("Button"));
  layout->addWidget(SdkCombo, 1);
  layout->addWidget(Button);
  TSymbianSdks& sdks = Sdks();
  for (int i = 0; i < sdks.Count(); ++i) SdkCombo->addItem(ToQString(sdks.GetSdk(i)->Name));
  connect(SdkCombo, &QComboBox::activated, this, [this] { Changed(); });
  connect(Button, &QPushButton::clicked, this, [this] { ButtonClick(); });
  // The button's caption depends on the number of entries, so the combo has to be filled first.
  TSymbianSdkNameFrame::Retranslate();
  SelectSdk(sdks.Count() > 0 ? sdks.GetDefaultName() : WideString());
}

TSymbianSdks& TSymbianSdkNameFrame::Sdks() {
  // Options passed to the constructor take precedence over the global ones. If neither exist, a
  // static empty list keeps the returned reference valid; it is shared by the frames in that
  // situation.
  TOptions* options = options_ ? options_ : GlobalOptions();
  if (options) return options->Symbian.Sdks;
  static TSymbianSdks none;
  return none;
}

void TSymbianSdkNameFrame::Retranslate() {
  SetCaption(Button, ToQString(SdkCombo->count() == 0 ? SSymbianSdkAdd : SSymbianSdkEdit));
}

WideString TSymbianSdkNameFrame::GetSdkName() const {
  return SdkCombo->currentIndex() >= 0 ? FromQString(SdkCombo->currentText()) : WideString();
}

int TSymbianSdkNameFrame::SdkCount() const { return SdkCombo->count(); }

void TSymbianSdkNameFrame::SelectSdk(const WideString& name) {
  const QString wanted = ToQString(name);
  for (int i = 0; i < SdkCombo->count(); ++i) {
    // Names match regardless of case. A match returns without calling Changed(); an unknown name
    // falls through to the first entry, if there is one, and does call it.
    if (SdkCombo->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
      SdkCombo->setCurrentIndex(i);
      return;
    }
  }
  if (SdkCombo->count() > 0) SdkCombo->setCurrentIndex(0);
  Changed();
}

void TSymbianSdkNameFrame::SetDefaults() {
  TGsFrame::SetDefaults();
  SelectSdk(Sdks().Count() > 0 ? Sdks().GetDefaultName() : WideString());
}

void TSymbianSdkNameFrame::ButtonClick() {
  TSymbianSdks& sdks = Sdks();
  const bool adding = SdkCombo->count() == 0;
  std::unique_ptr<TSymbianSdk> created;
  TSymbianSdk* sdk = nullptr;
  if (!adding) {
    sdk = sdks.FindByName(GetSdkName(), true);
  }
  // Reached when the combo is empty or no SDK has the selected name. Versions are tried from 2
  // down to 0 and the first one created ends the loop: with 2 absent and 1 installed, 0 is not
  // tried. If none is found, editing starts from a blank SDK.
  if (!sdk) {
    for (int version = 2; version >= 0 && !created; --version)
      if (TSymbianSdks::IsSdkInstalled(version)) created = TSymbianSdks::CreateDetected(version);
    if (!created) created = std::make_unique<TSymbianSdk>();
    sdk = created.get();
  }
  TSymbianSdkDialog dialog(this);
  dialog.LoadFromSdk(*sdk);
  // Cancelling leaves an existing SDK untouched, and a new one is destroyed with its unique_ptr.
  if (dialog.ShowModal() != mrOk) return;
  dialog.SaveToSdk(*sdk);
  if (created) {
    // The name is copied before the move, since created is null afterwards.
    const WideString name = created->Name;
    sdks.Add(std::move(created));
    SdkCombo->addItem(ToQString(name));
    SdkCombo->setCurrentIndex(0);
    // The combo now has an entry, so the button changes from adding to editing.
    Retranslate();
  } else if (SdkCombo->currentIndex() >= 0) {
    // The next click looks the SDK up by the combo's text, so a rename has to be shown here as
    // well.
    SdkCombo->setItemText(SdkCombo->currentIndex(), ToQString(sdk->Name));
  }
  // The combo's activated signal fires only on user action, so a change made in code has to be
  // reported explicitly.
  Changed();
}

// --- the native-language define -------------------------------------------------------------

TSymbianNativeLanguageDefineFrame::TSymbianNativeLanguageDefineFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("DefineFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  DefineCombo = new QComboBox(this);
  DefineCombo->setObjectName(QStringLiteral("DefineCombo"));
  Label1->setBuddy(DefineCombo);
  layout->addWidget(Label1);
  layout->addWidget(DefineCombo);
  connect(DefineCombo, &QComboBox::activated, this, [this] { Changed(); });
  TSymbianNativeLanguageDefineFrame::Retranslate();
}

void TSymbianNativeLanguageDefineFrame::Retranslate() { SetCaption(Label1, ToQString(SSymbianDefineLabel)); }

WideString TSymbianNativeLanguageDefineFrame::DefineCaption(const WideString& define) {
  // Falls back to the bare define if it has no language or the language has no display name. A
  // define ABC whose locale is displayed as Finnish becomes "ABC", three spaces, "Finnish".
  const AnsiString locale = TSymbianTarget::GetLanguageOfDefine(define);
  if (locale.empty()) return define;
  const AnsiString name = GetLocaleDisplayName(locale);
  return name.empty() ? define : define + u"   " + Utf8ToWide(name);
}

void TSymbianNativeLanguageDefineFrame::SetDefines(const std::vector<WideString>& defines) {
  // Has to run before clear(), while the entries and their values still exist.
  ClearComboObjects(DefineCombo);
  DefineCombo->clear();
  AddComboValue(DefineCombo, LoadResString(SSymbianNoDefine), AnsiString());
  for (const WideString& define : defines) AddComboValue(DefineCombo, DefineCaption(define), WideToUtf8(define));
  DefineCombo->model()->sort(0);
  SelectFirst();
}

WideString TSymbianNativeLanguageDefineFrame::GetDefine() const {
  // With no entry selected there is no stored value to read, so the combo's text is used.
  if (DefineCombo->currentIndex() < 0) return FromQString(DefineCombo->currentText());
  return Utf8ToWide(GetComboValueAt(DefineCombo, DefineCombo->currentIndex()));
}

void TSymbianNativeLanguageDefineFrame::SetDefine(const WideString& define) {
  const AnsiString value = WideToUtf8(define);
  int index = IndexOfComboValue(DefineCombo, value);
  // A define not in the list is added rather than dropped. Sorting can move it, say from the end
  // at 5 to 2, so its index is looked up again before it is selected.
  if (index < 0) {
    AddComboValue(DefineCombo, DefineCaption(define), value);
    DefineCombo->model()->sort(0);
    index = IndexOfComboValue(DefineCombo, value);
  }
  DefineCombo->setCurrentIndex(index);
}

void TSymbianNativeLanguageDefineFrame::SelectFirst() {
  // An index of -1 means no selection, which is what an empty combo gets.
  DefineCombo->setCurrentIndex(DefineCombo->count() > 0 ? 0 : -1);
}

}  // namespace gs
