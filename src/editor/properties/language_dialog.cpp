/*
 * Moves the settings of one project language into widgets and back. The caller first adds the
 * project's languages and sets the default font, then loads a language, because loading builds the
 * country list and fills the font frame from them. The loaded code, script, country and variant
 * stay in members while the user edits, and the language object is not touched until saving writes
 * the widgets into the one it is given. AddLanguage, Select and Store are the interface names for
 * the same add, load and save steps.
 */
#include "editor/properties/language_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/options/test_frame.h"
#include "editor/properties/default_font_frame.h"
#include "editor/properties/properties_strings.h"
#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "foundation/project_languages.h"
#include "platform/unicode.h"
#include "project/model/rows.h"
#include "uikit/combo_routines.h"
#include "uikit/font_dialog.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The position in this table is the integer kept with each combo item and cast to TImeMode on
// saving, so the order has to follow that enum. Retranslate also takes it as the item index, so
// the combo must not be sorted or given extra items.
const ResourceString* const kImeModeNames[] = {&SImeDisable, &SImeClose,    &SImeOpen,  &SImeDontCare,
                                              &SImeSAlpha,  &SImeAlpha,    &SImeHira,  &SImeSKata,
                                              &SImeKata,    &SImeChinese,  &SImeSHanguel, &SImeHanguel};

// Looks at the language code alone; script and country play no part in whether the input method
// row is shown.
bool IsFarEastern(const AnsiString& code) { return code == "zh" || code == "ja" || code == "ko"; }

// Packs country and variant into one combo value, which SaveLanguage splits again at the first
// underscore. Country "ES" with variant "T" gives "ES_T"; without a variant the value is plain
// "ES".
AnsiString CountryValue(const AnsiString& country, const AnsiString& variant) {
  return variant.empty() ? country : country + "_" + variant;
}

}  // namespace

// Members are initialized in the order the class declares them, so there the sheets must stay
// ahead of the groups, and the groups ahead of the labels and frames that take them as parent. The
// registry is held by reference: one passed in has to outlive the dialog, and null selects the
// system languages.
TLanguageDialog::TLanguageDialog(QWidget* parent, const TGsSystemLanguages* registry)
    : TGsPageControlDialog(parent),
      registry_(registry ? *registry : SystemLanguages()),
      languageSheet_(AddPage("LanguageSheet")),
      fontSheet_(AddPage("FontSheet")),
      testSheet_(AddPage("TestSheet")),
      languageGroup_(new QGroupBox(languageSheet_)),
      languageLabel_(new QLabel(languageGroup_)),
      scriptGroup_(new QGroupBox(languageSheet_)),
      scriptLabel_(new QLabel(scriptGroup_)),
      countryLabel_(new QLabel(languageSheet_)),
      countryCombo_(new QComboBox(languageSheet_)),
      imeLabel_(new QLabel(languageSheet_)),
      imeCombo_(new QComboBox(languageSheet_)),
      fontGroup_(new QGroupBox(fontSheet_)),
      useDefaultFontCheck_(new QCheckBox(fontGroup_)),
      fontFrame_(new TDefaultFontFrame(fontGroup_)),
      testFrame_(new TTestFrame(testSheet_)) {
  setObjectName("LanguageDialog");
  languageGroup_->setObjectName("LanguageGroup");
  languageLabel_->setObjectName("LanguageLabel");
  scriptGroup_->setObjectName("ScriptGroup");
  scriptLabel_->setObjectName("ScriptLabel");
  countryLabel_->setObjectName("CountryLabel");
  countryCombo_->setObjectName("CountryCombo");
  imeLabel_->setObjectName("ImeLabel");
  imeCombo_->setObjectName("ImeCombo");
  fontGroup_->setObjectName("FontGroup");
  useDefaultFontCheck_->setObjectName("UseDefaultFontCheck");
  fontFrame_->setObjectName("FontFrame");
  testFrame_->setObjectName("TestFrame");
  countryLabel_->setBuddy(countryCombo_);
  imeLabel_->setBuddy(imeCombo_);
  countryCombo_->setMaxVisibleItems(16);
  for (int mode = 0; mode < static_cast<int>(std::size(kImeModeNames)); ++mode)
    AddComboInteger(imeCombo_, LoadResString(*kImeModeNames[mode]), mode);

  (new QVBoxLayout(languageGroup_))->addWidget(languageLabel_);
  (new QVBoxLayout(scriptGroup_))->addWidget(scriptLabel_);
  auto* fields = new QFormLayout;
  fields->addRow(countryLabel_, countryCombo_);
  fields->addRow(imeLabel_, imeCombo_);
  auto* language = new QVBoxLayout(languageSheet_);
  language->addWidget(languageGroup_);
  language->addWidget(scriptGroup_);
  language->addLayout(fields);
  language->addStretch(1);
  auto* fontLayout = new QVBoxLayout(fontGroup_);
  fontLayout->addWidget(useDefaultFontCheck_);
  fontLayout->addWidget(fontFrame_, 1);
  (new QVBoxLayout(fontSheet_))->addWidget(fontGroup_);
  (new QVBoxLayout(testSheet_))->addWidget(testFrame_);
  // Qt emits clicked for the user's action but not for setChecked, so LoadLanguage can set the box
  // without this handler replacing the font.
  connect(useDefaultFontCheck_, &QCheckBox::clicked, this, [this] { UseDefaultFontCheckClick(); });
  SetDesignSize(460, 420);
  // Has to run after the input method items are added, since it sets their texts by index.
  TLanguageDialog::Retranslate();
}

void TLanguageDialog::Retranslate() {
  TGsPageControlDialog::Retranslate();
  setWindowTitle(ToQString(SLanguageDialogCaption));
  PageControl()->setTabText(PageControl()->indexOf(languageSheet_), ToQString(SLanguageSheet));
  PageControl()->setTabText(PageControl()->indexOf(fontSheet_), ToQString(SLanguageFontSheet));
  PageControl()->setTabText(PageControl()->indexOf(testSheet_), ToQString(SLanguageTestSheet));
  SetCaption(languageGroup_, ToQString(SLanguagePropertiesGroup));
  SetCaption(scriptGroup_, ToQString(SLanguageScriptGroup));
  SetCaption(countryLabel_, ToQString(SLanguageCountry));
  SetCaption(imeLabel_, ToQString(SLanguageIme));
  SetCaption(fontGroup_, ToQString(SLanguageEditFontGroup));
  SetCaption(useDefaultFontCheck_, ToQString(SLanguageUseDefaultFont));
  for (int i = 0; i < imeCombo_->count(); ++i) imeCombo_->setItemText(i, ToQString(*kImeModeNames[i]));
}

// On the test page the topic follows the inner tab: an inner page with the object name "X" gives
// "TestLanguageX". Without an inner page control or a current page there, the base class chooses
// the topic.
std::string TLanguageDialog::GetHelpTopic() const {
  if (PageControl()->currentWidget() == testSheet_ && testFrame_->TestPageControl &&
      testFrame_->TestPageControl->currentWidget())
    return "TestLanguage" + testFrame_->TestPageControl->currentWidget()->objectName().toStdString();
  return TGsPageControlDialog::GetHelpTopic();
}

void TLanguageDialog::AddProjectLanguage(const TGsProjectLanguage& language) { projectLanguages_.push_back(&language); }

// Rebuilds the list from the loaded members, so they must be set before the call. A language that
// the registry does not find gets the neutral entry and its current value only.
void TLanguageDialog::FillCountries() {
  countryCombo_->clear();
  AddComboValue(countryCombo_, LoadResString(SLanguageNeutral), AnsiString());
  const AnsiString current = GetCultureCode(*TGsProjectLanguage::CreateFromParts(code_, script_, country_));
  if (const TGsSystemLanguage* language = registry_.Find(code_, script_, AnsiString())) {
    std::vector<std::pair<QString, AnsiString>> items;
    for (int i = 0; i < language->Locales.Count(); ++i) {
      const TGsSystemLocale* locale = language->Locales.GetLocale(i);
      const AnsiString variant = locale->GetVariant();
      // Project languages with the same culture code as the loaded one do not count, otherwise the
      // language would hide its own country when the caller adds it along with the rest.
      bool used = false;
      for (const TGsProjectLanguage* other : projectLanguages_)
        if (GetCultureCode(*other) != current && other->Country == locale->Country) used = true;
      if (used) continue;
      // The caption falls back step by step: localized name, default localized name, country name
      // from the tables, and at last the bare country code, so an entry is readable even for a
      // locale with no names.
      WideString caption = locale->LocalizedName.empty() ? locale->GetDefaultLocalizedName() : locale->LocalizedName;
      if (caption.empty()) caption = AnsiToWideCP(GetCountryName(code_, locale->Country, script_), kCpAcp);
      if (caption.empty()) caption = Utf8ToWide(locale->Country);
      if (!variant.empty()) caption += u", " + Utf8ToWide(variant);
      items.emplace_back(ToQString(caption), CountryValue(locale->Country, variant));
    }
    // The neutral entry is already in the combo and so stays on top. Captions that differ only in
    // case keep the registry's order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0; });
    for (const auto& [caption, value] : items) AddComboValue(countryCombo_, FromQString(caption), value);
  }
  // The loaded value may not be among the items, for instance when the registry does not know the
  // language, hence the flag for missing values.
  SetComboValue(countryCombo_, CountryValue(country_, variant_), kComboAddMissing);
  countryCombo_->setEnabled(!code_.empty());
}

// Can be called again for another language, as it resets the members and every page. The members
// come first because FillCountries reads them.
void TLanguageDialog::LoadLanguage(const TGsProjectLanguage& language) {
  code_ = language.Language;
  script_ = language.Script;
  country_ = language.Country;
  variant_ = language.Variant;
  // An empty code marks the neutral language. It has no country or pseudo translation to edit, so
  // just the font page stays visible.
  native_ = code_.empty();
  testFrame_->SetScript(script_);
  FillCountries();
  const int languagePage = PageControl()->indexOf(languageSheet_);
  const int testPage = PageControl()->indexOf(testSheet_);
  PageControl()->setTabVisible(languagePage, !native_);
  PageControl()->setTabVisible(testPage, !native_);
  if (native_) {
    languageLabel_->setText(ToQString(SLanguageNeutral));
    scriptLabel_->setText(ToQString(SLanguageNoScript));
  } else {
    languageLabel_->setText(ToQString(AnsiToWideCP(GetLanguageName(code_, script_, AnsiString()), kCpAcp)));
    scriptLabel_->setText(ToQString(AnsiToWideCP(GetScriptData(script_).DisplayName, kCpAcp)));
  }
  const bool ime = IsFarEastern(code_);
  imeLabel_->setVisible(ime);
  imeCombo_->setVisible(ime);
  // Set even when the row is hidden, because SaveLanguage reads this combo for every language.
  SetComboInteger(imeCombo_, static_cast<int>(language.ImeMode), false);
  useDefaultFontCheck_->setChecked(language.Font.IsDefault());
  fontFrame_->DefaultFontName = DefaultFontName;
  fontFrame_->DefaultFontSize = DefaultFontSize;
  fontFrame_->SetScript(script_ == kScriptDefault ? kScriptLatin : script_);
  if (language.Font.IsDefault()) {
    ShowDefaultFont();
  } else {
    fontFrame_->FontFrame()->SetFontName(Utf8ToWide(language.Font.Name));
    // The frame takes whole sizes, so the stored size is rounded to the nearest: 9.4 becomes 9 and
    // 9.5 becomes 10.
    fontFrame_->FontFrame()->SetFontSize(static_cast<int>(language.Font.Size + 0.5));
  }
  testFrame_->SetTest(language.Test);
  UpdateControls();
}

// Writes the widgets' state, whichever pages are visible, between BeginUpdate and EndUpdate. The
// language code comes from the member set on loading, as no widget edits it.
void TLanguageDialog::SaveLanguage(TGsProjectLanguage& language) {
  language.BeginUpdate();
  language.SetLanguageCode(code_);
  const AnsiString value = GetComboValue(countryCombo_);
  // Without an underscore the whole value is the country and the variant is cleared. "ES_T" has it
  // at 2, giving "ES" and "T".
  const std::size_t bar = value.find('_');
  language.SetCountryCode(bar == AnsiString::npos ? value : value.substr(0, bar));
  language.SetVariant(bar == AnsiString::npos ? AnsiString() : value.substr(bar + 1));
  // No selection is saved as imDisable, and a negative item value is raised to 0 before the cast.
  language.ImeMode = imeCombo_->currentIndex() < 0 ? TImeMode::imDisable
                                                   : static_cast<TImeMode>(std::max(0, GetComboInteger(imeCombo_)));
  language.UpdateNames(false);
  // The default font is saved as an empty name and size 0, not as a copy of the font on display.
  if (useDefaultFontCheck_->isChecked()) {
    language.Font.Name.clear();
    language.Font.Size = 0;
  } else {
    language.Font.Name = WideToUtf8(fontFrame_->FontFrame()->GetFontName());
    language.Font.Size = fontFrame_->FontFrame()->GetFontSize();
  }
  language.SetTest(testFrame_->GetTest());
  language.EndUpdate();
}

// Hands over the font fields again before resetting the frame, so a SetFont call made since
// loading takes effect.
void TLanguageDialog::ShowDefaultFont() {
  fontFrame_->DefaultFontName = DefaultFontName;
  fontFrame_->DefaultFontSize = DefaultFontSize;
  fontFrame_->SetDefaults();
}

void TLanguageDialog::UseDefaultFontCheckClick() {
  if (useDefaultFontCheck_->isChecked()) {
    ShowDefaultFont();
  } else {
    fontFrame_->FontFrame()->SetDefaults();
  }
  UpdateControls();
}

void TLanguageDialog::SetDefaults() {
  TGsPageControlDialog::SetDefaults();
  // Goes back to the country and variant that were loaded, not to the neutral entry.
  SetComboValue(countryCombo_, CountryValue(country_, variant_), kComboAddMissing);
  ShowDefaultFont();
}

void TLanguageDialog::UpdateControls() {
  TGsPageControlDialog::UpdateControls();
  fontFrame_->SetFrameEnabled(!useDefaultFontCheck_->isChecked());
}

// Only stores the values; the frame receives them at the next LoadLanguage or ShowDefaultFont. A
// size of 8.25 is kept as 8.
void TLanguageDialog::SetFont(const WideString& name, double size) {
  DefaultFontName = name;
  DefaultFontSize = static_cast<int>(size + 0.5);
}

void TLanguageDialog::AddLanguage(const TLanguage& language) { AddProjectLanguage(language); }

void TLanguageDialog::Select(const TLanguage& language) { LoadLanguage(language); }

void TLanguageDialog::Store(TLanguage& language) { SaveLanguage(language); }

}  // namespace gs
