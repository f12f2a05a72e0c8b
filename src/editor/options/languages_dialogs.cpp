/*
 * Lets the user edit a working copy of the program's languages and locales, which goes back to the
 * registry after OK. The main dialog's tree shows list_, and its items hold raw pointers into that
 * list, so FillTree must run after entries come or go. Adding, editing and cloning open one of two
 * smaller dialogs, which load an entry, check the input on closing and write it back after OK. In
 * those two, loading_ mutes change handlers while code sets the fields, so it must be cleared on
 * each way out. Defaults come from the locale table and the system.
 */
#include "editor/options/languages_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

#include "editor/options/options_dialog_strings.h"
#include "editor/properties/language_flags.h"
#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "foundation/parser.h"
#include "foundation/xml_document.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/system_locales.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/browse_dialogs.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"
#include "uikit/ui_language.h"

namespace gs {

namespace {

// The position of a name is the id saved as the language's PalmLanguage: English is 0, Japanese 6.
// Names can therefore not be sorted, removed or inserted, and an unused place keeps its entry. The
// constructor reads kPalmLanguageCount names, so the table may not be shorter than that.
const char* const kPalmLanguageNames[] = {
    "English", "French", "German", "Italian", "Spanish", "Unused", "Japanese", "Dutch", "Afar", "Abkhazian",
    "Afrikaans", "Amharic", "Arabic", "Assamese", "Aymara", "Azerbaijani", "Bashkir", "Byelorussian",
    "Bulgarian", "Bihari", "Bislama", "Bengali", "Tibetan", "Breton", "Catalan", "Corsican", "Czech", "Welsh",
    "Danish", "Bhutani", "Greek", "Esperanto", "Estonian", "Basque", "Persian", "Finnish", "Fiji", "Faroese",
    "Frisian", "Irish", "Scots Gaelic", "Galician", "Guarani", "Gujarati", "Hausa", "Hindi", "Croatian",
    "Hungarian", "Armenian", "Interlingua", "Interlingue", "Inupiak", "Indonesian", "Icelandic", "Hebrew",
    "Yiddish", "Javanese", "Georgian", "Kazakh", "Greenlandic", "Cambodian", "Kannada", "Korean", "Kashmiri",
    "Kurdish", "Kirghiz", "Latin", "Lingala", "Laothian", "Lithuanian", "Latvian", "Malagasy", "Maori",
    "Macedonian", "Malayalam", "Mongolian", "Moldavian", "Marathi", "Malay", "Maltese", "Burmese", "Nauru",
    "Nepali", "Norwegian", "Occitan", "Afan", "Oriya", "Punjabi", "Polish", "Pashto", "Portuguese", "Quechua",
    "Rhaeto Romance", "Kurundi", "Romanian", "Russian", "Kinyarwanda", "Sanskrit", "Sindhi", "Sangho",
    "Serbo Croatian", "Singhalese", "Slovak", "Slovenian", "Samoan", "Shona", "Somali", "Albanian", "Serbian",
    "Siswati", "Sesotho", "Sudanese", "Swedish", "Swahili", "Tamil", "Telugu", "Tajik", "Thai", "Tigrinya",
    "Turkmen", "Tagalog", "Setswana", "Tonga", "Turkish", "Tsonga", "Tatar", "Twi", "Ukrainian", "Urdu",
    "Uzbek", "Vietnamese", "Volapuk", "Wolof", "Xhosa", "Yoruba", "Chinese", "Zulu",
};
// Also indexed by the saved id: Test is 0, English 1, French 2. The dialog shows the id behind the
// name, as in "French - 2", and the SymbianLanguage of a locale table row refers to the same
// numbers.
const char* const kSymbianLanguageNames[] = {
    "Test", "English", "French", "German", "Spanish", "Italian", "Swedish", "Danish", "Norwegian", "Finnish",
    "American", "Swiss French", "Swiss German", "Portuguese", "Turkish", "Icelandic", "Russian", "Hungarian",
    "Dutch", "Belgian Flemish", "Australian", "Belgian French", "Austrian", "New Zealand",
    "International French", "Czech", "Slovak", "Polish", "Slovenian", "Taiwan Chinese", "Hong Kong Chinese",
    "Prc Chinese", "Japanese", "Thai", "Afrikaans", "Albanian", "Amharic", "Arabic", "Armenian",
    "Azerbaijani", "Belarussian", "Bengali", "Bulgarian", "Burmese", "Catalan", "Croatian",
    "Canadian English", "International English", "South African English", "Estonian", "Farsi",
    "Canadian French", "Scots Gaelic", "Georgian", "Greek", "Cyprus Greek", "Gujarati", "Hebrew", "Hindi",
    "Indonesian", "Irish", "Swiss Italian", "Kannada", "Kazakh", "Khmer", "Korean", "Lao", "Latvian",
    "Lithuanian", "Macedonian", "Malay", "Malayalam", "Marathi", "Moldavian", "Mongolian",
    "Norwegian Nynorsk", "Brazilian Portuguese", "Punjabi", "Romanian", "Serbian", "Sinhalese", "Somali",
    "International Spanish", "Latin American Spanish", "Swahili", "Finland Swedish", "Tajik", "Tamil",
    "Telugu", "Tibetan", "Tigrinya", "Cyprus Turkish", "Turkmen", "Ukrainian", "Urdu", "Uzbek", "Vietnamese",
    "Welsh", "Zulu", "Other",
};

WideString Ascii(const AnsiString& text) { return Utf8ToWide(text); }

// The locale id of the program's texts; the built-in ones are English.
std::uint32_t UiTextLocale() {
  const std::uint32_t ui = UiLocale();
  return ui != 0 ? ui : MakeLangId(9, 1);
}

// The name of the language the program's texts are in.
WideString UiLanguageName() {
  const std::uint32_t lcid = UiTextLocale();
  // The table's own name for the exact locale comes first. If it has none, the name is looked up
  // by language code, and last by the locale id.
  if (const TGsLocaleData* row = FindLocaleDataById(PrimaryLangId(lcid), SubLangId(lcid));
      row && !row->LanguageName.empty())
    return Ascii(row->LanguageName);
  const AnsiString name = GetLanguageName(PrimaryIdToLanguageCode(PrimaryLangId(lcid)), 0, "");
  return Ascii(name.empty() ? LcidLanguageName(lcid) : name);
}

// The system's spelling of that language, in which it names countries.
std::string UiDisplayLocale() {
  const std::string id = LcidToIcuLocale(UiTextLocale());
  // An id without a usable system locale, empty or the neutral "root", falls back to English, so
  // the caller has a language to ask for names in.
  return id.empty() || id == "root" ? std::string("en") : id;
}

// Letters typed into an edit or combo become lower or upper case. A combo's
// edit shows its items' longer captions, so its limit applies to typing only.
void ForceCase(QLineEdit* edit, bool upper, int typedLimit = 0) {
  // textEdited comes from typing and not from setText, so the handler doesn't call itself and text
  // set by code keeps its case. setText moves the cursor to the end, hence the saved position.
  // With a limit of 2 and lower case, "ENG" becomes "en".
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, upper, typedLimit](const QString& text) {
    QString cased = upper ? text.toUpper() : text.toLower();
    if (typedLimit > 0 && cased.size() > typedLimit) cased.truncate(typedLimit);
    if (cased == text) return;
    const int at = edit->cursorPosition();
    edit->setText(cased);
    edit->setCursorPosition(at);
  });
}

QComboBox* NewCombo(QWidget* parent, const char* name, bool editable) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(editable);
  // Without NoInsert, Enter would add the typed text as an item with no value behind it, and the
  // getters that tell items from typed text could take it for a list entry.
  if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

}  // namespace

// --- The language dialog ----------------------------------------------------------------

TSystemLanguageDialog::TSystemLanguageDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  // The widgets come first, then the lists, then the handlers, so that filling the combos asks no
  // questions. Retranslate follows because it needs the widgets; it also fills ScriptCombo, whose
  // choice FillCodePages depends on.
  setObjectName(QStringLiteral("SystemLanguageDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(ClientArea());
  PageControl->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(PageControl);
  auto* codes = new QWidget(PageControl);
  codes->setObjectName(QStringLiteral("CodesSheet"));
  auto* other = new QWidget(PageControl);
  other->setObjectName(QStringLiteral("OtherSheet"));
  PageControl->addTab(codes, QString());
  PageControl->addTab(other, QString());
  for (QLabel*& label : labels_) label = new QLabel(codes);

  auto* codesLayout = new QGridLayout(codes);
  // groups_ 0 to 3 lie on the codes page and 4 to 6 on the other one. Retranslate sets the titles
  // by the same indexes, so a new group has to go into both places.
  for (int i = 0; i < 4; ++i) groups_[i] = new QGroupBox(codes);
  auto* iso = new QFormLayout(groups_[0]);
  LanguageCombo = NewCombo(groups_[0], "LanguageCombo", true);
  ForceCase(LanguageCombo->lineEdit(), false, 2);
  VariantCombo = NewCombo(groups_[0], "VariantCombo", true);
  ScriptCombo = NewCombo(groups_[0], "ScriptCombo", false);
  iso->addRow(labels_[0], LanguageCombo);
  iso->addRow(labels_[1], VariantCombo);
  iso->addRow(labels_[2], ScriptCombo);
  auto* windows = new QFormLayout(groups_[1]);
  PrimaryCombo = NewCombo(groups_[1], "PrimaryCombo", true);
  CodepageCombo = NewCombo(groups_[1], "CodepageCombo", false);
  WindowsCodeEdit = NewEdit(groups_[1], "WindowsCodeEdit");
  // A language keeps the first two letters of a three-letter Windows code, such as EN of ENU; the
  // whole code belongs to a locale.
  WindowsCodeEdit->setMaxLength(2);
  ForceCase(WindowsCodeEdit, true);
  windows->addRow(labels_[3], PrimaryCombo);
  windows->addRow(labels_[4], CodepageCombo);
  windows->addRow(labels_[5], WindowsCodeEdit);
  auto* localized = new QFormLayout(groups_[2]);
  LocalizedNameEdit = NewEdit(groups_[2], "LocalizedNameEdit");
  LocalizedVariantNameEdit = NewEdit(groups_[2], "LocalizedVariantNameEdit");
  localized->addRow(labels_[6], LocalizedNameEdit);
  localized->addRow(labels_[7], LocalizedVariantNameEdit);
  auto* native = new QFormLayout(groups_[3]);
  NativeNameEdit = NewEdit(groups_[3], "NativeNameEdit");
  NativeVariantNameEdit = NewEdit(groups_[3], "NativeVariantNameEdit");
  native->addRow(labels_[8], NativeNameEdit);
  native->addRow(labels_[9], NativeVariantNameEdit);
  EnabledCheck = new QCheckBox(codes);
  EnabledCheck->setObjectName(QStringLiteral("EnabledCheck"));
  EnabledCheck->setChecked(true);
  codesLayout->addWidget(groups_[0], 0, 0);
  codesLayout->addWidget(groups_[1], 0, 1);
  codesLayout->addWidget(EnabledCheck, 1, 0, 1, 2);
  codesLayout->addWidget(groups_[2], 2, 0);
  codesLayout->addWidget(groups_[3], 2, 1);

  auto* otherLayout = new QVBoxLayout(other);
  for (int i = 4; i < 7; ++i) groups_[i] = new QGroupBox(other);
  PalmCombo = NewCombo(groups_[4], "PalmCombo", true);
  (new QVBoxLayout(groups_[4]))->addWidget(PalmCombo);
  auto* symbian = new QFormLayout(groups_[5]);
  SymbianCombo = NewCombo(groups_[5], "SymbianCombo", true);
  SymbianInstallationCombo = NewCombo(groups_[5], "SymbianInstallationCombo", true);
  labels_[10]->setParent(groups_[5]);
  labels_[11]->setParent(groups_[5]);
  symbian->addRow(labels_[10], SymbianCombo);
  symbian->addRow(labels_[11], SymbianInstallationCombo);
  OracleCombo = NewCombo(groups_[6], "OracleCombo", true);
  (new QVBoxLayout(groups_[6]))->addWidget(OracleCombo);
  for (int i = 4; i < 7; ++i) otherLayout->addWidget(groups_[i]);
  otherLayout->addStretch(1);

  QComboBox* buddies[] = {LanguageCombo, VariantCombo, ScriptCombo, PrimaryCombo, CodepageCombo};
  for (int i = 0; i < 5; ++i) labels_[i]->setBuddy(buddies[i]);
  labels_[5]->setBuddy(WindowsCodeEdit);
  labels_[6]->setBuddy(LocalizedNameEdit);
  labels_[7]->setBuddy(LocalizedVariantNameEdit);
  labels_[8]->setBuddy(NativeNameEdit);
  labels_[9]->setBuddy(NativeVariantNameEdit);
  labels_[10]->setBuddy(SymbianCombo);
  labels_[11]->setBuddy(SymbianInstallationCombo);

  // The lists come from the locale table and the platforms' id tables.
  TGsLocaleRows rows;
  ListLanguages(rows);
  for (const TGsLocaleData* row : rows) {
    AddComboValue(LanguageCombo, Format(u"%s - %s", {Ascii(row->LanguageName), Ascii(row->Language)}), row->Language);
    AddComboInteger(PrimaryCombo, Format(u"%s - %d", {Ascii(row->LanguageName), row->PrimaryLanguage}),
                    row->PrimaryLanguage);
  }
  SetComboSorted(LanguageCombo, true);
  SetComboSorted(PrimaryCombo, true);
  for (int id = 0; id < kSymbianLanguageCount; ++id)
    AddComboInteger(SymbianCombo, Format(u"%s - %d", {Ascii(kSymbianLanguageNames[id]), id}), id);
  for (int id = 0; id < kPalmLanguageCount; ++id)
    AddComboInteger(PalmCombo, Format(u"%s - %d", {Ascii(kPalmLanguageNames[id]), id}), id);
  rows.clear();
  ListSymbianInstallLanguages(rows);
  for (const TGsLocaleData* row : rows)
    AddComboValue(SymbianInstallationCombo,
                  Format(u"%s - %s", {Ascii(LanguageDisplayName(row->Language, row->Script, row->Country, true,
                                                                row->VariantName, row->LanguageName, row->Variant)),
                                      Ascii(row->SymbianInstall)}),
                  row->SymbianInstall);
  rows.clear();
  ListOracleLanguages(rows);
  for (const TGsLocaleData* row : rows)
    AddComboValue(OracleCombo,
                  Format(u"%s - %s", {Ascii(LanguageDisplayName(row->Language, row->Script, row->Country, true,
                                                                row->VariantName, row->LanguageName, row->Variant)),
                                      Ascii(row->OracleLanguage)}),
                  row->OracleLanguage);
  for (QComboBox* combo : {SymbianCombo, PalmCombo, SymbianInstallationCombo, OracleCombo}) SetComboSorted(combo, true);

  // This fires on each keystroke as well as on a choice from the list. LanguageCodeChanged sorts
  // out the changes that leave the code the same.
  connect(LanguageCombo, &QComboBox::currentTextChanged, this, [this] {
    if (!loading_) LanguageCodeChanged();
  });
  // activated is sent for a choice by the user and not when code sets the index, so the questions
  // below don't come up while a language is loaded.
  connect(ScriptCombo, qOverload<int>(&QComboBox::activated), this, [this] { ScriptChanged(true); });
  connect(VariantCombo, &QComboBox::currentTextChanged, this, [this] { UpdateControls(); });
  // This and the handlers below share a pattern: if the table's value differs from the choice, the
  // user is asked whether to take the standard value, and No keeps the choice. Without a standard
  // value there is nothing to compare and nothing is asked.
  connect(PrimaryCombo, qOverload<int>(&QComboBox::activated), this, [this] {
    const TGsLocaleData* row = DefaultRow();
    if (loading_ || !row || GetComboInteger(PrimaryCombo) == row->PrimaryLanguage) return;
    if (AskDefault(Format(SLangDefaultPrimary, {CodeDisplayName(), row->PrimaryLanguage}), "DefaultPrimary"))
      SetComboInteger(PrimaryCombo, row->PrimaryLanguage, false);
  });
  connect(CodepageCombo, qOverload<int>(&QComboBox::activated), this, [this] {
    std::vector<std::uint32_t> pages;
    if (loading_ || ListLanguageCodePages(GetLanguageCode(), pages) == 0) return;
    const auto chosen = static_cast<std::uint32_t>(GetComboInteger(CodepageCombo));
    // A language can have several standard code pages and each is accepted; the question offers
    // the first one.
    if (std::find(pages.begin(), pages.end(), chosen) != pages.end()) return;
    if (AskDefault(Format(SLangDefaultCodePage, {CodeDisplayName(), CodePageDisplayName(pages.front())}),
                   "DefaultCodePage"))
      SetComboInteger(CodepageCombo, static_cast<int>(pages.front()), false);
  });
  connect(SymbianCombo, qOverload<int>(&QComboBox::activated), this, [this] {
    const TGsLocaleData* row = DefaultRow();
    // slOther in the row counts as having no Symbian id, so there is no default to offer.
    if (loading_ || !row || row->SymbianLanguage == slOther || GetComboInteger(SymbianCombo) == row->SymbianLanguage)
      return;
    if (AskDefault(Format(SLangDefaultSymbian, {CodeDisplayName(), row->SymbianLanguage}), "DefaultSymbian"))
      SetComboInteger(SymbianCombo, row->SymbianLanguage, false);
  });
  connect(SymbianInstallationCombo, qOverload<int>(&QComboBox::activated), this, [this] {
    const TGsLocaleData* row = DefaultRow();
    if (loading_ || !row || row->SymbianInstall.empty() ||
        GetComboValue(SymbianInstallationCombo) == row->SymbianInstall)
      return;
    if (AskDefault(Format(SLangDefaultSymbianInstall, {CodeDisplayName(), Ascii(row->SymbianInstall)}),
                   "DefaultSymbianInstallation"))
      SetComboValue(SymbianInstallationCombo, row->SymbianInstall, 0);
  });
  connect(PalmCombo, qOverload<int>(&QComboBox::activated), this, [this] {
    const TGsLocaleData* row = DefaultRow();
    // Zero in the row counts as having no Palm id, so the choice is then accepted without a
    // question.
    if (loading_ || !row || row->PalmLanguage == 0 || GetComboInteger(PalmCombo) == row->PalmLanguage) return;
    if (AskDefault(Format(SLangDefaultPalm, {CodeDisplayName(), row->PalmLanguage}), "DefaultPalm"))
      SetComboInteger(PalmCombo, row->PalmLanguage, false);
  });
  connect(OracleCombo, qOverload<int>(&QComboBox::activated), this, [this] {
    const TGsLocaleData* row = DefaultRow();
    if (loading_ || !row || row->OracleLanguage.empty() || GetComboValue(OracleCombo) == row->OracleLanguage)
      return;
    if (AskDefault(Format(SLangDefaultOracle, {CodeDisplayName(), Ascii(row->OracleLanguage)}), "DefaultOracle"))
      SetComboValue(OracleCombo, row->OracleLanguage, 0);
  });
  Retranslate();
  loading_ = true;
  ScriptCombo->setCurrentIndex(0);
  FillCodePages();
  loading_ = false;
  UpdateControls();
}

void TSystemLanguageDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SLangLanguageCaption));
  PageControl->setTabText(0, ToQString(SLangCodesPage));
  PageControl->setTabText(1, ToQString(SLangOtherPage));
  // The titles follow the indexes of groups_, and the captions below those of labels_; a changed
  // order puts a caption on the wrong control.
  const ResourceString* groups[] = {&SLangIsoGroup,     &SLangWindowsGroup, &SLangLocalizedNamesGroup,
                                    &SLangNativeNamesGroup, &SLangPalmGroup, &SLangSymbianGroup,
                                    &SLangOracleGroup};
  for (int i = 0; i < 7; ++i) groups_[i]->setTitle(ToQString(*groups[i]));
  const ResourceString* labels[] = {&SLangLanguage,   &SLangVariant,      &SLangScript,
                                    &SLangPrimary,    &SLangCodePage,     &SLangWindowsCode,
                                    &SLangLocalizedLanguage, &SLangLocalizedVariant, &SLangNativeLanguage,
                                    &SLangNativeVariant, &SLangSymbianId, &SLangSymbianInstall};
  for (int i = 0; i < 12; ++i) labels_[i]->setText(ToQString(*labels[i]));
  EnabledCheck->setText(ToQString(SLangEnabled));
  // Script 0 is "Other"; the others are the script table's names.
  const int script = ScriptCombo->currentIndex();
  // clear also drops the selection, so the index read above is put back once the names are in. On
  // the first run the combo is empty and the index is -1, which becomes 0.
  ScriptCombo->clear();
  AddComboInteger(ScriptCombo, LoadResString(SLangScriptOther), 0);
  for (int i = 1; i < kScriptCount; ++i)
    AddComboInteger(ScriptCombo, Ascii(GetScriptData(static_cast<TGsScriptIndex>(i)).DisplayName), i);
  ScriptCombo->setCurrentIndex(script < 0 ? 0 : script);
}

AnsiString TSystemLanguageDialog::GetLanguageCode() const {
  // A list item yields its stored value; anything else is typed text, trimmed and lowered.
  // "English - en" gives en, and a typed " EO" gives eo.
  const int index = ComboItemIndex(LanguageCombo);
  if (index >= 0) return GetComboValueAt(LanguageCombo, index);
  return QStringToUtf8(LanguageCombo->currentText().trimmed().toLower());
}

TGsScriptIndex TSystemLanguageDialog::GetScript() const {
  return static_cast<TGsScriptIndex>(std::max(0, GetComboInteger(ScriptCombo)));
}

AnsiString TSystemLanguageDialog::GetVariant() const { return QStringToUtf8(VariantCombo->currentText().trimmed()); }

// Looks for the row whose defaults apply: first with the chosen variant, then without one, both
// with the chosen script. The checks on the found row turn down a near match, so nullptr means the
// table has no defaults for this choice. That also disables the Default button and silences most
// questions.
const TGsLocaleData* TSystemLanguageDialog::DefaultRow() const {
  const AnsiString code = GetLanguageCode();
  if (code.empty()) return nullptr;
  if (const TGsLocaleData* row = FindLocaleData(code, "", GetVariant(), GetScript())) {
    if (row->Variant == GetVariant()) return row;
  }
  const TGsLocaleData* row = FindLocaleData(code, "", "", GetScript());
  return row && row->Language == code ? row : nullptr;
}

WideString TSystemLanguageDialog::CodeDisplayName() const {
  // The plain language is looked up, without script or variant; a code the table lacks is shown by
  // the name typed into the dialog.
  const TGsLocaleData* row = FindLocaleData(GetLanguageCode(), "", "", 0);
  if (row && row->Language == GetLanguageCode()) return Ascii(row->LanguageName);
  return FromQString(LocalizedNameEdit->text());
}

void TSystemLanguageDialog::FillCodePages() {
  // The old page is remembered because the list is rebuilt for the present script. If the new list
  // has it, it stays selected; otherwise the language's first standard page is taken, then the
  // script's default, and at last the first item.
  const auto selected = static_cast<std::uint32_t>(GetComboInteger(CodepageCombo));
  CodepageCombo->clear();
  std::vector<const TGsCodePageData*> pages;
  ListCodePages(pages, ScriptSet({GetScript()}), FamilySet({efAnsi}), true);
  for (const TGsCodePageData* page : pages)
    AddComboInteger(CodepageCombo, Format(u"%s - %d", {page->Description, page->CodePage}),
                    static_cast<int>(page->CodePage));
  SetComboSorted(CodepageCombo, true);
  // A script without ANSI pages gets a single disabled item with value 0, so SaveLanguage stores 0
  // as the code page.
  if (CodepageCombo->count() == 0) {
    AddComboInteger(CodepageCombo, LoadResString(SLangNoCodePage), 0);
    CodepageCombo->setEnabled(false);
    CodepageCombo->setCurrentIndex(0);
    return;
  }
  CodepageCombo->setEnabled(true);
  std::uint32_t wanted = selected;
  if (IndexOfComboValue(CodepageCombo, std::to_string(wanted)) < 0) {
    std::vector<std::uint32_t> defaults;
    ListLanguageCodePages(GetLanguageCode(), defaults);
    wanted = defaults.empty() ? ScriptDefaultCodePage(GetScript()) : defaults.front();
  }
  SetComboInteger(CodepageCombo, static_cast<int>(wanted), false);
  if (CodepageCombo->currentIndex() < 0) CodepageCombo->setCurrentIndex(0);
}

bool TSystemLanguageDialog::AskDefault(const WideString& question, const char* topic) {
  return UserInterface().AskYesNo(question, topic);
}

void TSystemLanguageDialog::LanguageCodeChanged() {
  const AnsiString code = GetLanguageCode();
  // The text can change while the code doesn't, as from a typed "en" to the item "English - en".
  // Returning here keeps the fields the user has already edited.
  if (code == lastCode_) return;
  lastCode_ = code;
  loading_ = true;
  const TGsLocaleData* row = FindLocaleData(code, "", "", 0);
  // A row found for another language must not supply defaults, so it counts as none.
  if (row && row->Language != code) row = nullptr;
  SetComboInteger(ScriptCombo, row ? row->Script : DefaultScriptOfCode(code), false);
  if (ScriptCombo->currentIndex() < 0) ScriptCombo->setCurrentIndex(0);
  VariantCombo->setCurrentText(QString());
  // If finding an id for a new language throws, loading_ has to be cleared first, or the handlers
  // would stay mute for the rest of the dialog's life.
  try {
    const int primary = row ? row->PrimaryLanguage : NewPrimaryLanguageId(others_, code);
    SetComboInteger(PrimaryCombo, primary, false);
  } catch (...) {
    loading_ = false;
    throw;
  }
  FillCodePages();
  WindowsCodeEdit->setText(row ? Utf8ToQString(row->WinCode.substr(0, 2)) : QString());
  SetComboInteger(SymbianCombo, row ? row->SymbianLanguage : static_cast<int>(slOther), false);
  SetComboValue(SymbianInstallationCombo, row ? row->SymbianInstall : AnsiString(), 0);
  SetComboInteger(PalmCombo, row ? row->PalmLanguage : 0, false);
  SetComboValue(OracleCombo, row ? row->OracleLanguage : AnsiString(), 0);
  // Names: the table's, else the code itself.
  TGsSystemLanguage probe;
  // A scratch language takes the chosen codes so that the native name can be asked of it. Without
  // a table row both names become the code itself: an unknown "qq" is named qq until the user
  // types something better.
  probe.Language = code;
  probe.Script = GetScript();
  probe.PrimaryLanguage = GetComboInteger(PrimaryCombo);
  const AnsiString localized = row ? row->LanguageName : AnsiString();
  LocalizedNameEdit->setText(Utf8ToQString(localized.empty() ? code : localized));
  const WideString nativeName = row ? probe.GetDefaultNativeName() : WideString();
  NativeNameEdit->setText(ToQString(nativeName.empty() ? Ascii(code) : nativeName));
  loading_ = false;
  UpdateControls();
}

void TSystemLanguageDialog::ScriptChanged(bool ask) {
  if (loading_) return;
  const AnsiString code = GetLanguageCode();
  const TGsScripts scripts = LanguageScripts(code);
  // scripts is a bit set in which bit n stands for script n: scripts 1 and 3 make 10 in decimal,
  // and choosing script 2 finds its bit clear and asks. An empty set means nothing is known of the
  // language, so the choice is accepted.
  if (ask && scripts != 0 && !((scripts >> GetScript()) & 1u)) {
    const TGsScriptIndex standard = DefaultScriptOfCode(code);
    if (AskDefault(Format(SLangDefaultScript, {CodeDisplayName(), Ascii(GetScriptData(standard).DisplayName)}),
                   "DefaultScript"))
      SetComboInteger(ScriptCombo, standard, false);
  }
  loading_ = true;
  FillCodePages();
  loading_ = false;
  UpdateControls();
}

// Fills the controls from a language. With keep set, its code, script and variant are remembered
// so that Default returns to them; a clone passes false, as it has to get other codes.
void TSystemLanguageDialog::LoadLanguage(const TGsSystemLanguage& language, bool keep) {
  loading_ = true;
  kept_ = keep;
  if (keep) {
    keptCode_ = language.Language;
    keptScript_ = language.Script;
    keptVariant_ = language.Variant;
  }
  EnabledCheck->setChecked(language.Enabled);
  SetComboValue(LanguageCombo, language.Language, 0);
  // Marks the code as handled, so a later text change that gives the same code doesn't replace the
  // loaded fields by defaults.
  lastCode_ = language.Language;
  SetComboInteger(ScriptCombo, language.Script, false);
  if (ScriptCombo->currentIndex() < 0) ScriptCombo->setCurrentIndex(0);
  VariantCombo->setCurrentText(Utf8ToQString(language.Variant));
  SetComboInteger(PrimaryCombo, language.PrimaryLanguage, false);
  // The order counts: the script decides which pages are listed, and the language's own page can
  // be selected once the list is there.
  FillCodePages();
  SetComboInteger(CodepageCombo, static_cast<int>(language.CodePage), false);
  WindowsCodeEdit->setText(Utf8ToQString(language.WinCode));
  LocalizedNameEdit->setText(Utf8ToQString(language.LocalizedName));
  LocalizedVariantNameEdit->setText(Utf8ToQString(language.LocalizedVariantName));
  NativeNameEdit->setText(ToQString(language.NativeName));
  NativeVariantNameEdit->setText(ToQString(language.NativeVariantName));
  SetComboInteger(SymbianCombo, language.SymbianLanguage, false);
  SetComboValue(SymbianInstallationCombo, language.SymbianInstall, 0);
  SetComboInteger(PalmCombo, language.PalmLanguage, false);
  SetComboValue(OracleCombo, language.OracleLanguage, 0);
  loading_ = false;
  UpdateControls();
}

void TSystemLanguageDialog::SaveLanguage(TGsSystemLanguage& language) const {
  // The fields are set as one update, and ResetCache runs inside it because cached values may come
  // from the old codes. SetDefaults and FormCloseQuery also call this method to fill a scratch
  // language, which they then ask for default names.
  language.BeginUpdate();
  language.Language = GetLanguageCode();
  language.Script = GetScript();
  language.Variant = GetVariant();
  language.PrimaryLanguage = GetComboInteger(PrimaryCombo);
  language.CodePage = static_cast<std::uint32_t>(GetComboInteger(CodepageCombo));
  language.WinCode = QStringToUtf8(WindowsCodeEdit->text());
  language.LocalizedName = QStringToUtf8(LocalizedNameEdit->text());
  language.LocalizedVariantName = QStringToUtf8(LocalizedVariantNameEdit->text());
  language.NativeName = FromQString(NativeNameEdit->text());
  language.NativeVariantName = FromQString(NativeVariantNameEdit->text());
  language.SymbianLanguage = static_cast<std::uint8_t>(GetComboInteger(SymbianCombo));
  language.SymbianInstall = GetComboValue(SymbianInstallationCombo);
  language.PalmLanguage = static_cast<std::uint8_t>(GetComboInteger(PalmCombo));
  language.OracleLanguage = GetComboValue(OracleCombo);
  language.Enabled = EnabledCheck->isChecked();
  language.ResetCache();
  language.EndUpdate();
}

void TSystemLanguageDialog::UpdateControls() {
  const bool variant = !VariantCombo->currentText().trimmed().isEmpty();
  // Names of a variant make sense just with a variant, so both fields and their labels follow the
  // variant's text.
  for (QWidget* w : std::initializer_list<QWidget*>{LocalizedVariantNameEdit, NativeVariantNameEdit, labels_[7], labels_[9]})
    w->setEnabled(variant);
  DefaultButton()->setEnabled(DefaultRow() != nullptr);
}

void TSystemLanguageDialog::FormShow() {
  TGsDefaultDialog::FormShow();
  PageControl->setCurrentIndex(0);
  if (LanguageCombo->currentText().isEmpty()) LanguageCombo->setFocus();
}

// Puts the table's values back. After LoadLanguage with keep, the original code, script and
// variant return first; otherwise the present code stays, the script becomes that code's default
// and the variant is emptied. Nothing happens if the table has no row for the present choice.
void TSystemLanguageDialog::SetDefaults() {
  if (!DefaultRow()) return;
  loading_ = true;
  if (kept_) SetComboValue(LanguageCombo, keptCode_, 0);
  lastCode_ = GetLanguageCode();
  const AnsiString code = GetLanguageCode();
  SetComboInteger(ScriptCombo, kept_ ? keptScript_ : DefaultScriptOfCode(code), false);
  VariantCombo->setCurrentText(kept_ ? Utf8ToQString(keptVariant_) : QString());
  loading_ = false;
  // The codes may have changed just above, so the row is looked up again. DefaultRow reads the
  // controls, which is why they are set first.
  const TGsLocaleData* row = DefaultRow();
  if (!row) return;
  loading_ = true;
  std::vector<std::uint32_t> pages;
  ListLanguageCodePages(code, pages);
  FillCodePages();
  if (!pages.empty()) SetComboInteger(CodepageCombo, static_cast<int>(pages.front()), false);
  WindowsCodeEdit->setText(Utf8ToQString(row->WinCode.substr(0, 2)));
  LocalizedNameEdit->setText(Utf8ToQString(row->LanguageName));
  TGsSystemLanguage probe;
  SaveLanguage(probe);
  NativeNameEdit->setText(ToQString(probe.GetDefaultNativeName()));
  SetComboInteger(SymbianCombo, row->SymbianLanguage, false);
  SetComboValue(SymbianInstallationCombo, row->SymbianInstall, 0);
  SetComboInteger(PalmCombo, row->PalmLanguage, false);
  SetComboValue(OracleCombo, row->OracleLanguage, 0);
  EnabledCheck->setChecked(true);
  loading_ = false;
  UpdateControls();
}

// Shows why OK is refused and moves to the control. The first page is opened because the controls
// that FormCloseQuery refuses lie there. The result is false in every case, and the callers
// discard it.
bool TSystemLanguageDialog::Refuse(QWidget* control, const WideString& message) {
  UserInterface().ShowInformation(message);
  PageControl->setCurrentIndex(0);
  control->setFocus();
  return false;
}

void TSystemLanguageDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  // Starts from a refusal, so each early return below keeps the dialog open; the last line is the
  // one that lets it close. Leaving without OK is not checked at all.
  canClose = false;
  const AnsiString code = GetLanguageCode();
  const QString winCode = WindowsCodeEdit->text();
  if (code.empty()) return (void)Refuse(LanguageCombo, LoadResString(SLangSelectLanguage));
  if (winCode.isEmpty()) return (void)Refuse(WindowsCodeEdit, LoadResString(SLangEnterWindowsCode));
  if (winCode.size() != 2) return (void)Refuse(WindowsCodeEdit, LoadResString(SLangWindowsCodeLength));
  if (LocalizedNameEdit->text().isEmpty()) return (void)Refuse(LocalizedNameEdit, LoadResString(SLangEnterLocalizedName));
  if (NativeNameEdit->text().isEmpty()) return (void)Refuse(NativeNameEdit, LoadResString(SLangEnterNativeName));
  // others_ holds the languages besides the one being edited, so an unchanged language doesn't
  // clash with itself. Code, script and variant together make the key: the same code with another
  // script is allowed.
  if (const TGsSystemLanguage* same = others_.Find(code, GetScript(), GetVariant())) {
    WideString name = same->GetDisplayName(false);
    if (name.empty()) name = Ascii(same->LocalizedName);
    return (void)Refuse(LanguageCombo, Format(SLangAlreadyInList, {name}));
  }
  // At most one question: the first name or code that differs from its default.
  TGsSystemLanguage probe;
  SaveLanguage(probe);
  const WideString localizedDefault = Ascii(probe.GetDefaultLocalizedName());
  // Without a table row there is no native default to compare with, so a name of the user's own
  // passes unquestioned.
  const WideString nativeDefault = DefaultRow() ? probe.GetDefaultNativeName() : WideString();
  const WideString winDefault = Ascii(probe.GetDefaultWinCode());
  QWidget* asked = nullptr;
  WideString question;
  if (!localizedDefault.empty() && localizedDefault != FromQString(LocalizedNameEdit->text())) {
    asked = LocalizedNameEdit;
    question = Format(SLangLocalizedNameDiffers, {FromQString(LocalizedNameEdit->text()), localizedDefault});
  } else if (!nativeDefault.empty() && nativeDefault != FromQString(NativeNameEdit->text())) {
    asked = NativeNameEdit;
    question = LoadResString(SLangNativeNameDiffers);
  } else if (!winDefault.empty() && winDefault != FromQString(winCode)) {
    asked = WindowsCodeEdit;
    question = Format(SLangWindowsCodeDiffers, {FromQString(winCode), winDefault});
  }
  // Yes keeps the unusual value and closes; No returns to the field in question.
  if (asked && !UserInterface().AskYesNo(question, GetHelpTopic())) {
    PageControl->setCurrentIndex(0);
    asked->setFocus();
    return;
  }
  canClose = true;
}

// --- The locale dialog -----------------------------------------------------------------

TLocaleDialog::TLocaleDialog(QWidget* parent)
    : TGsDefaultDialog(parent), language_(std::make_unique<TGsSystemLanguage>()) {
  // language_ starts as an empty language, so Retranslate and UpdateControls work before
  // SetLanguage or LoadLocale gives the real one. The language's own properties are shown as
  // labels, since here they are fixed; the locale's fields are controls.
  setObjectName(QStringLiteral("LocaleDialog"));
  auto* layout = new QGridLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  for (QGroupBox*& group : groups_) group = new QGroupBox(ClientArea());
  for (int i = 0; i < 4; ++i) labels_[i] = new QLabel(groups_[i]);
  auto label = [](QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto* iso = new QFormLayout(groups_[0]);
  LanguageLabel = label(groups_[0], "LanguageLabel");
  CountryCombo = NewCombo(groups_[0], "CountryCombo", true);
  ForceCase(CountryCombo->lineEdit(), true, 2);
  VariantLabel = label(groups_[0], "VariantLabel");
  ScriptLabel = label(groups_[0], "ScriptLabel");
  iso->addRow(LanguageLabel);
  iso->addRow(labels_[0], CountryCombo);
  iso->addRow(VariantLabel);
  iso->addRow(ScriptLabel);
  auto* windows = new QFormLayout(groups_[1]);
  PrimaryLabel = label(groups_[1], "PrimaryLabel");
  SubCombo = NewCombo(groups_[1], "SubCombo", true);
  WindowsCodeEdit = NewEdit(groups_[1], "WindowsCodeEdit");
  WindowsCodeEdit->setMaxLength(3);
  ForceCase(WindowsCodeEdit, true);
  CodePageLabel = label(groups_[1], "CodePageLabel");
  windows->addRow(PrimaryLabel);
  windows->addRow(labels_[1], SubCombo);
  // This label has no place in labels_; Retranslate finds it by its object name, so the name must
  // stay the same in both places.
  auto* codeLabel = label(groups_[1], "WindowsCodeLabel");
  codeLabel->setBuddy(WindowsCodeEdit);
  windows->addRow(codeLabel, WindowsCodeEdit);
  windows->addRow(CodePageLabel);
  EnabledCheck = new QCheckBox(ClientArea());
  EnabledCheck->setObjectName(QStringLiteral("EnabledCheck"));
  EnabledCheck->setChecked(true);
  auto* localized = new QFormLayout(groups_[2]);
  LocalizedLanguageNameLabel = label(groups_[2], "LocalizedLanguageNameLabel");
  LocalizedCountryName = NewEdit(groups_[2], "LocalizedCountryName");
  localized->addRow(LocalizedLanguageNameLabel);
  localized->addRow(labels_[2], LocalizedCountryName);
  auto* native = new QFormLayout(groups_[3]);
  NativeLanguageNameLabel = label(groups_[3], "NativeLanguageNameLabel");
  NativeCountryName = NewEdit(groups_[3], "NativeCountryName");
  native->addRow(NativeLanguageNameLabel);
  native->addRow(labels_[3], NativeCountryName);
  labels_[0]->setBuddy(CountryCombo);
  labels_[1]->setBuddy(SubCombo);
  labels_[2]->setBuddy(LocalizedCountryName);
  labels_[3]->setBuddy(NativeCountryName);
  layout->addWidget(groups_[0], 0, 0);
  layout->addWidget(groups_[1], 0, 1);
  layout->addWidget(EnabledCheck, 1, 0, 1, 2);
  layout->addWidget(groups_[2], 2, 0);
  layout->addWidget(groups_[3], 2, 1);
  connect(CountryCombo, &QComboBox::currentTextChanged, this, [this] {
    if (!loading_) CountryChanged();
  });
  Retranslate();
  UpdateControls();
}

void TLocaleDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  groups_[0]->setTitle(ToQString(SLangIsoGroup));
  groups_[1]->setTitle(ToQString(SLangWindowsGroup));
  labels_[0]->setText(ToQString(SLocaleCountry));
  labels_[1]->setText(ToQString(SLocaleSub));
  labels_[2]->setText(ToQString(SLocaleLocalizedCountry));
  labels_[3]->setText(ToQString(SLocaleNativeCountry));
  if (auto* codeLabel = findChild<QLabel*>(QStringLiteral("WindowsCodeLabel")))
    codeLabel->setText(ToQString(SLangWindowsCode));
  LocalizedCountryName->setToolTip(ToQString(SLocaleLocalizedCountryHint));
  NativeCountryName->setToolTip(ToQString(SLocaleNativeCountryHint));
  EnabledCheck->setText(ToQString(SLangEnabled));
  TakeLanguage(*language_);
}

void TLocaleDialog::TakeLanguage(const TGsSystemLanguage& language) {
  // Retranslate passes language_ itself, and the test avoids assigning the object to itself.
  // Otherwise the fields are taken over, so the dialog works on its own language and not on the
  // caller's.
  if (&language != language_.get()) language_->AssignFields(language);
  const TGsSystemLanguage& l = *language_;
  const WideString name = Ascii(l.LocalizedName);
  LanguageLabel->setText(ToQString(Format(SLocaleLanguageLabel, {name})));
  ScriptLabel->setText(ToQString(Format(SLocaleScriptLabel, {Ascii(GetScriptData(l.Script).DisplayName)})));
  // The variant's localized name is preferred, then its code; a dash stands for no variant.
  const AnsiString variant = !l.LocalizedVariantName.empty() ? l.LocalizedVariantName
                             : !l.Variant.empty()            ? l.Variant
                                                             : AnsiString("-");
  VariantLabel->setText(ToQString(Format(SLocaleVariantLabel, {Ascii(variant)})));
  PrimaryLabel->setText(ToQString(Format(SLocalePrimaryLabel, {l.PrimaryLanguage})));
  CodePageLabel->setText(ToQString(Format(SLocaleCodePageLabel, {l.CodePage})));
  LocalizedLanguageNameLabel->setText(ToQString(Format(SLocaleLanguageLabel, {name})));
  NativeLanguageNameLabel->setText(ToQString(Format(SLocaleLanguageLabel, {l.NativeName})));
  groups_[2]->setTitle(ToQString(Format(SLocaleNamesGroup, {UiLanguageName()})));
  groups_[3]->setTitle(ToQString(Format(SLocaleNamesGroup, {name})));
}

// Both combos get their items from the same table rows, so a country in one has its sub id in the
// other. A row with an empty country, or one that begins with a space, is left out of both.
void TLocaleDialog::FillCombos() {
  CountryCombo->clear();
  SubCombo->clear();
  TGsLocaleRows rows;
  ListLanguageCountries(rows, language_->Language, language_->Script, language_->Variant);
  for (const TGsLocaleData* row : rows) {
    if (row->Country.empty() || row->Country[0] == ' ') continue;
    AddComboValue(CountryCombo, Format(u"%s (%s)", {Ascii(row->Country), Ascii(row->CountryName)}), row->Country);
    AddComboInteger(SubCombo, Format(u"%d (%s)", {row->SubLanguage, Ascii(row->CountryName)}), row->SubLanguage);
  }
  SetComboSorted(CountryCombo, true);
}

void TLocaleDialog::SetLanguage(const TGsSystemLanguage& language) {
  loading_ = true;
  TakeLanguage(language);
  FillCombos();
  // A combo takes its first item as current when items are added. The index and the text are
  // cleared so that a new locale starts without a country.
  CountryCombo->setCurrentIndex(-1);
  CountryCombo->setCurrentText(QString());
  SubCombo->setCurrentText(QString());
  EnabledCheck->setChecked(true);
  loading_ = false;
  UpdateControls();
}

void TLocaleDialog::LoadLocale(const TGsSystemLocale& locale) {
  loading_ = true;
  // The language has to be known before FillCombos, which lists its countries. A locale without an
  // owner is shown under the language already held.
  if (locale.Owner) TakeLanguage(*locale.Owner);
  FillCombos();
  SetComboValue(CountryCombo, locale.Country, 0);
  SetComboInteger(SubCombo, locale.SubLanguage, false);
  WindowsCodeEdit->setText(Utf8ToQString(locale.WinCode));
  EnabledCheck->setChecked(locale.Enabled);
  LocalizedCountryName->setText(ToQString(locale.LocalizedName));
  NativeCountryName->setText(ToQString(locale.NativeName));
  loading_ = false;
  UpdateControls();
}

void TLocaleDialog::SaveLocale(TGsSystemLocale& locale) const {
  locale.BeginUpdate();
  // The language's codes are passed on just when the locale has an owner; the other fields are
  // written in either case.
  if (locale.Owner) {
    locale.SetLanguageCode(language_->Language);
    locale.SetScript(language_->Script);
    locale.SetVariant(language_->Variant);
    locale.SetPrimaryLanguageId(language_->PrimaryLanguage);
  }
  locale.Country = GetCountry();
  locale.SubLanguage = GetComboInteger(SubCombo);
  locale.WinCode = QStringToUtf8(WindowsCodeEdit->text());
  locale.LocalizedName = FromQString(LocalizedCountryName->text());
  locale.NativeName = FromQString(NativeCountryName->text());
  locale.Enabled = EnabledCheck->isChecked();
  locale.ResetCache();
  locale.EndUpdate();
}

AnsiString TLocaleDialog::GetCountry() const {
  // As in the language dialog, an item gives its stored code and typed text is trimmed and cased,
  // here to upper case: "us" becomes US.
  const int index = ComboItemIndex(CountryCombo);
  if (index >= 0) return GetComboValueAt(CountryCombo, index);
  return QStringToUtf8(CountryCombo->currentText().trimmed().toUpper());
}

const TGsLocaleData* TLocaleDialog::TableRow(const AnsiString& country) const {
  if (country.empty()) return nullptr;
  // The found row counts just if language and country match exactly. nullptr tells the callers
  // that ids and names have to come from elsewhere.
  const TGsLocaleData* row = FindLocaleData(language_->Language, country, language_->Variant, language_->Script);
  return row && row->Language == language_->Language && row->Country == country ? row : nullptr;
}

void TLocaleDialog::CountryChanged() {
  const AnsiString country = GetCountry();
  loading_ = true;
  // The table's sub id belongs to the table's primary id. If the language has another primary id,
  // the pair would mean something else, so a free id is sought instead.
  if (const TGsLocaleData* row = TableRow(country); row && row->PrimaryLanguage == language_->PrimaryLanguage) {
    SetComboInteger(SubCombo, row->SubLanguage, false);
  } else {
    // The first id from 32 on that no other locale of the language uses; an
    // id of a locale of the same country counts as free.
    int id = 32;
    // With other countries on 32 and 33 and nothing on 34, the search stops at 34. locales_ holds
    // copies of the language's locales, which the caller puts in before showing the dialog.
    for (;; ++id) {
      bool used = false;
      for (int i = 0; i < locales_.Count() && !used; ++i)
        used = locales_.GetLocale(i)->SubLanguage == id && locales_.GetLocale(i)->Country != country;
      if (!used) break;
    }
    // A sub id has six bits, so 63 is the largest. loading_ is cleared before the throw so that
    // the combo keeps reacting.
    if (id >= 64) {
      loading_ = false;
      throw Exception(WideString());
    }
    SubCombo->setCurrentText(QString::number(id));
  }
  // A country the table lacks gets its code as both names, a starting point for the user.
  if (!TableRow(country)) {
    LocalizedCountryName->setText(Utf8ToQString(country));
    NativeCountryName->setText(Utf8ToQString(country));
  }
  loading_ = false;
  UpdateControls();
}

void TLocaleDialog::UpdateControls() {
  const AnsiString country = GetCountry();
  WideString caption = LoadResString(SLocaleNewCaption);
  // The title names the language and, in brackets, the country, as in "English (Canada)"; before a
  // language is set it says that the locale is new.
  if (!language_->Language.empty()) {
    caption = Ascii(language_->LocalizedName);
    const WideString countryName = FromQString(LocalizedCountryName->text());
    if (!countryName.empty()) caption += u" (" + countryName + u")";
  }
  setWindowTitle(ToQString(caption));
  // The callers set NewLocale after loading, so they have to run UpdateControls once more. The
  // country of an existing locale is fixed.
  CountryCombo->setEnabled(NewLocale);
  labels_[0]->setEnabled(NewLocale);
  // The sub id is open just for a new locale whose country the table lacks; otherwise the user
  // can't change it.
  const bool freeSub = NewLocale && !TableRow(country);
  SubCombo->setEnabled(freeSub);
  labels_[1]->setEnabled(freeSub);
  // Default takes what the system knows of the locale, so it asks the system.
  const bool known = !country.empty() &&
                     !SystemLocaleOf(language_->Language, country, language_->Variant, language_->Script).empty();
  DefaultButton()->setEnabled(known);
}

void TLocaleDialog::FormShow() {
  TGsDefaultDialog::FormShow();
  if (CountryCombo->currentText().isEmpty()) CountryCombo->setFocus();
}

void TLocaleDialog::SetDefaults() {
  const AnsiString country = GetCountry();
  const TGsLocaleData* row = TableRow(country);
  // With a table row both ids come from the table, otherwise from the language and the combo. The
  // result also appears in the message for a locale the system doesn't know.
  const std::uint32_t lcid = row ? MakeLangId(row->PrimaryLanguage, row->SubLanguage)
                                 : MakeLangId(language_->PrimaryLanguage, GetComboInteger(SubCombo));
  const std::string systemLocale =
      country.empty() ? std::string()
                      : SystemLocaleOf(language_->Language, country, language_->Variant, language_->Script);
  if (systemLocale.empty()) {
    UserInterface().ShowInformation(Format(SLocaleUnknown, {lcid}));
    return;
  }
  // The scratch locale gets an owner of its own, a copy, so that loading defaults can't alter
  // language_. The copy is declared first and so outlives the locale that refers to it.
  auto owner = language_->CopyOf();
  TGsSystemLocale locale(owner.get());
  if (row && locale.LoadFromWindows(lcid)) {
    locale.SubLanguage = SubLangId(lcid);
    locale.CompleteDefaults();
  } else {
    // A locale the system has and the table lacks: the system's names; the
    // ids and the Windows code stay as chosen.
    locale.Country = country;
    locale.SubLanguage = GetComboInteger(SubCombo);
    locale.WinCode = QStringToUtf8(WindowsCodeEdit->text());
    // The country is named twice: in the language of the program's texts, then in the locale's
    // own. Where the system supplies no name, the field's present text stays.
    locale.LocalizedName = SystemCountryName(systemLocale, UiDisplayLocale());
    locale.NativeName = SystemCountryName(systemLocale, systemLocale);
    if (locale.LocalizedName.empty()) locale.LocalizedName = FromQString(LocalizedCountryName->text());
    if (locale.NativeName.empty()) locale.NativeName = FromQString(NativeCountryName->text());
  }
  loading_ = true;
  SetComboValue(CountryCombo, locale.Country, 0);
  SetComboInteger(SubCombo, locale.SubLanguage, false);
  WindowsCodeEdit->setText(Utf8ToQString(locale.WinCode));
  LocalizedCountryName->setText(ToQString(locale.LocalizedName));
  NativeCountryName->setText(ToQString(locale.NativeName));
  EnabledCheck->setChecked(true);
  loading_ = false;
  UpdateControls();
}

bool TLocaleDialog::Refuse(QWidget* control, const WideString& message) {
  UserInterface().ShowInformation(message);
  control->setFocus();
  return false;
}

void TLocaleDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  canClose = false;
  const AnsiString country = GetCountry();
  const QString winCode = WindowsCodeEdit->text();
  if (country.empty()) return (void)Refuse(CountryCombo, LoadResString(SLocaleSetCountry));
  if (country.size() != 2) return (void)Refuse(CountryCombo, LoadResString(SLocaleCountryLength));
  if (GetComboInteger(SubCombo) == 0) return (void)Refuse(SubCombo, LoadResString(SLocaleSetSub));
  if (winCode.isEmpty()) return (void)Refuse(WindowsCodeEdit, LoadResString(SLocaleSetWindowsCode));
  if (winCode.size() != 3) return (void)Refuse(WindowsCodeEdit, LoadResString(SLocaleWindowsCodeLength));
  // An edited locale is itself among locales_ and its country can't be changed, so the test for
  // duplicates applies to new ones only.
  if (NewLocale)
    for (int i = 0; i < locales_.Count(); ++i)
      if (const TGsSystemLocale& other = *locales_.GetLocale(i); other.Country == country) {
        const WideString name = Ascii(language_->LocalizedName) + u" (" + other.LocalizedName + u")";
        return (void)Refuse(CountryCombo, Format(SLocaleAlreadyInList, {name}));
      }
  canClose = true;
}

// --- The languages and locales dialog --------------------------------------------------------

namespace {
// Each item keeps a raw pointer to its language and, for a locale, one to the locale as well; the
// objects live in list_. A pointer is good until its entry is removed, and FillTree then replaces
// the items.
constexpr int kLanguageRole = Qt::UserRole + 11;
constexpr int kLocaleRole = Qt::UserRole + 12;
}  // namespace

// The commands come from one table that makes a button and a menu item for each, so both run the
// same code. Without flags from the caller, those of Flags() are used.
TLanguagesAndLocalesDialog::TLanguagesAndLocalesDialog(QWidget* parent, const TGsFlags* flags)
    : TGsStandardDialog(parent), flags_(flags ? *flags : Flags()) {
  setObjectName(QStringLiteral("LanguagesAndLocalesDialog"));
  auto* layout = new QHBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  TreeView = new QTreeWidget(ClientArea());
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->setHeaderHidden(true);
  TreeView->setIndentation(19);
  if (flags_.Count() > 0) TreeView->setIconSize(flags_.FramedFlag(0).size());
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  // A locale dragged onto another language is copied there; the tree's own
  // moving of items never runs.
  TreeView->setDragDropMode(QAbstractItemView::DragDrop);
  TreeView->setDefaultDropAction(Qt::CopyAction);
  // Key presses reach the tree, drag events its viewport, so the filter is needed on both.
  TreeView->installEventFilter(this);
  TreeView->viewport()->installEventFilter(this);
  layout->addWidget(TreeView, 1);
  auto* buttons = new QVBoxLayout;
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  struct TCommand {
    QPushButton** Button;
    const char* Name;
    void (TLanguagesAndLocalesDialog::*Run)();
  };
  // The order here is also the order in Retranslate and PopupMenuPopup, where buttons and menu
  // items are matched by index. A new command has to be added at the same place in all three, and
  // the count of their loops raised.
  const TCommand commands[] = {
      {&EditButton, "EditButton", &TLanguagesAndLocalesDialog::EditClick},
      {&NewLanguageButton, "NewLanguageButton", &TLanguagesAndLocalesDialog::NewLanguageClick},
      {&NewLocaleButton, "NewLocaleButton", &TLanguagesAndLocalesDialog::NewLocaleClick},
      {&CloneButton, "CloneButton", &TLanguagesAndLocalesDialog::CloneClick},
      {&CopyButton, "CopyButton", &TLanguagesAndLocalesDialog::CopyClick},
      {&PasteButton, "PasteButton", &TLanguagesAndLocalesDialog::PasteClick},
      {&RemoveButton, "RemoveButton", &TLanguagesAndLocalesDialog::RemoveClick},
      {&UpdateButton, "UpdateButton", &TLanguagesAndLocalesDialog::UpdateClick},
      {&ImportButton, "ImportButton", &TLanguagesAndLocalesDialog::ImportClick},
      {&ExportButton, "ExportButton", &TLanguagesAndLocalesDialog::ExportClick},
      {&ClearButton, "ClearButton", &TLanguagesAndLocalesDialog::ClearClick},
  };
  for (const TCommand& command : commands) {
    *command.Button = new QPushButton(ClientArea());
    (*command.Button)->setObjectName(QString::fromLatin1(command.Name));
    buttons->addWidget(*command.Button);
    QAction* item = PopupMenu->addAction(QString());
    item->setObjectName(QString::fromLatin1(command.Name).replace(QStringLiteral("Button"), QStringLiteral("Menu")));
    // command is captured by value, since the table is gone when the constructor ends and the
    // handlers run later.
    auto run = [this, command] {
      // Exceptions have to end here, as Qt doesn't support throwing through its event loop. A
      // cancel is silent, and so is an Exception with an empty message. UpdateControls runs after
      // either, because a command may have changed part of the list before it failed.
      try {
        (this->*command.Run)();
      } catch (const ECancelException&) {
      } catch (const Exception& e) {
        if (!e.Message().empty()) UserInterface().ShowError(e.Message());
      }
      UpdateControls();
    };
    connect(*command.Button, &QPushButton::clicked, this, run);
    connect(item, &QAction::triggered, this, run);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { UpdateControls(); });
  // Going through the button gives the double click the same error handling, and a disabled button
  // ignores click().
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { EditButton->click(); });
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
  connect(TreeView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(TreeView->viewport()->mapToGlobal(at)); });
  // The choice of a file is held in replaceable functions. An empty name means that the user gave
  // up; ImportClick and ExportClick then do nothing.
  AskImportFile = [this] {
    std::string chosen;
    if (!BrowseOpenFile(LoadResString(SLangImportTitle), LoadResString(SLangImportFilter), chosen, this))
      return std::string();
    return chosen;
  };
  AskExportFile = [this] {
    std::string chosen;
    BrowseSaveFile(LoadResString(SLangExportTitle), LoadResString(SLangExportFilter), "gsl", chosen, this);
    return chosen;
  };
  SetDesignSize(460, 380);
  Retranslate();
  UpdateControls();
}

TLanguagesAndLocalesDialog::~TLanguagesAndLocalesDialog() = default;

void TLanguagesAndLocalesDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SLangDialogCaption));
  const ResourceString* captions[] = {&SLangEdit,   &SLangNewLanguage, &SLangNewLocale, &SLangClone,
                                      &SLangCopy,   &SLangPaste,       &SLangRemove,    &SLangUpdate,
                                      &SLangImport, &SLangExport,      &SLangClear};
  QPushButton* ordered[] = {EditButton, NewLanguageButton, NewLocaleButton, CloneButton, CopyButton,  PasteButton,
                            RemoveButton, UpdateButton,    ImportButton,    ExportButton, ClearButton};
  for (int i = 0; i < 11; ++i) {
    ordered[i]->setText(ToQString(*captions[i]));
    PopupMenu->actions().at(i)->setText(ToQString(*captions[i]));
  }
}

TGsSystemLanguage* TLanguagesAndLocalesDialog::LanguageOf(QTreeWidgetItem* node) const {
  if (!node) return nullptr;
  // Language and locale items both carry their language, so this works for any item of the tree.
  return static_cast<TGsSystemLanguage*>(node->data(0, kLanguageRole).value<void*>());
}

TGsSystemLocale* TLanguagesAndLocalesDialog::LocaleOf(QTreeWidgetItem* node) const {
  if (!node) return nullptr;
  // A language item has no data under this role, which reads as a null pointer. Callers use that
  // to tell the two kinds of item apart.
  return static_cast<TGsSystemLocale*>(node->data(0, kLocaleRole).value<void*>());
}

QTreeWidgetItem* TLanguagesAndLocalesDialog::FindNode(const WideString& text, QTreeWidgetItem* parent) const {
  const QString wanted = ToQString(text);
  const int count = parent ? parent->childCount() : TreeView->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* node = parent ? parent->child(i) : TreeView->topLevelItem(i);
    if (node->text(0) == wanted) return node;
  }
  return nullptr;
}

QTreeWidgetItem* TLanguagesAndLocalesDialog::SelectedLanguageNode() const {
  QTreeWidgetItem* node = TreeView->currentItem();
  // The tree has two levels, so a parent, if there is one, is the language.
  return node && node->parent() ? node->parent() : node;
}

// Rebuilds the whole tree from list_ and selects the given language, or its locale with the given
// country. If nothing matches, the first language is selected. The language is matched by its
// culture and not by its address, so it may be an entry of the list or a separate object.
void TLanguagesAndLocalesDialog::FillTree(const TGsSystemLanguage* language, const AnsiString& country) {
  TGsSystemLanguages& list = list_.Languages();
  list.Sort();
  const TGsFlags& flags = flags_;
  // Keeps currentItemChanged from firing while items are deleted, when old items may point to
  // entries already removed. UpdateControls isn't triggered either, so it has to be run
  // afterwards.
  const QSignalBlocker block(TreeView);
  TreeView->clear();
  QTreeWidgetItem* select = nullptr;
  for (int i = 0; i < list.Count(); ++i) {
    TGsSystemLanguage* entry = list.GetLanguage(i);
    auto* node = new QTreeWidgetItem(TreeView);
    // A language takes drops but can't be dragged; a locale below is the opposite. CanDropLocale
    // relies on the same split.
    node->setFlags((node->flags() | Qt::ItemIsDropEnabled) & ~Qt::ItemIsDragEnabled);
    node->setText(0, ToQString(entry->GetDisplayName(false)));
    node->setData(0, kLanguageRole, QVariant::fromValue(static_cast<void*>(entry)));
    const bool wanted = language && entry->MatchesCulture(*language);
    if (wanted && country.empty()) select = node;
    for (int j = 0; j < entry->Locales.Count(); ++j) {
      TGsSystemLocale* locale = entry->Locales.GetLocale(j);
      auto* child = new QTreeWidgetItem(node);
      child->setFlags((child->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
      child->setText(0, ToQString(locale->LocalizedName.empty() ? Ascii(locale->Country) : locale->LocalizedName));
      child->setData(0, kLanguageRole, QVariant::fromValue(static_cast<void*>(entry)));
      child->setData(0, kLocaleRole, QVariant::fromValue(static_cast<void*>(locale)));
      // A locale shows the flag of its country; a language shows none.
      const int flag = flags.FlagIndex(locale->GetLanguageCode(), locale->Country, locale->GetScript());
      if (flag >= 0) child->setIcon(0, QIcon(flags.FramedFlag(flag)));
      if (wanted && locale->Country == country) select = child;
    }
    node->sortChildren(0, Qt::AscendingOrder);
  }
  TreeView->sortItems(0, Qt::AscendingOrder);
  if (!select && TreeView->topLevelItemCount() > 0) select = TreeView->topLevelItem(0);
  TreeView->setCurrentItem(select);
  if (select && select->parent()) select->parent()->setExpanded(true);
}

void TLanguagesAndLocalesDialog::FillFromRegistry(const TGsSystemLanguages& registry) {
  list_.FillFromRegistry(registry);
  FillTree();
  UpdateControls();
}

void TLanguagesAndLocalesDialog::SaveToRegistry(TGsSystemLanguages& registry) const { list_.SaveToRegistry(registry); }

void TLanguagesAndLocalesDialog::UpdateControls() {
  QTreeWidgetItem* node = TreeView->currentItem();
  const bool any = TreeView->topLevelItemCount() > 0;
  EditButton->setEnabled(node);
  NewLocaleButton->setEnabled(node);
  CloneButton->setEnabled(node);
  // Copy needs a locale, whereas Paste works on any item, since a locale stands for its language
  // there.
  CopyButton->setEnabled(LocaleOf(node) != nullptr);
  PasteButton->setEnabled(copied_ != nullptr && node);
  RemoveButton->setEnabled(node);
  ExportButton->setEnabled(any);
  ClearButton->setEnabled(any);
}

void TLanguagesAndLocalesDialog::PopupMenuPopup() {
  UpdateControls();
  QPushButton* ordered[] = {EditButton, NewLanguageButton, NewLocaleButton, CloneButton, CopyButton,  PasteButton,
                            RemoveButton, UpdateButton,    ImportButton,    ExportButton, ClearButton};
  // A command that isn't available is hidden in the menu, while its button is merely greyed.
  // UpdateControls above must run first, as the buttons hold the answer.
  for (int i = 0; i < 11; ++i) PopupMenu->actions().at(i)->setVisible(ordered[i]->isEnabled());
}

void TLanguagesAndLocalesDialog::EditClick() {
  QTreeWidgetItem* node = TreeView->currentItem();
  TGsSystemLanguage* language = LanguageOf(node);
  if (!language) return;
  if (TGsSystemLocale* locale = LocaleOf(node)) {
    TLocaleDialog dialog(this);
    // The dialog gets copies of all the language's locales, the edited one included. Its duplicate
    // test applies just with NewLocale set, which isn't done here.
    for (int i = 0; i < language->Locales.Count(); ++i) dialog.Locales().Add(CloneSystemLocale(*language->Locales.GetLocale(i)));
    dialog.LoadLocale(*locale);
    if (dialog.ShowModal() != mrOk) return;
    dialog.SaveLocale(*locale);
    // The list keeps its shape, so the item is updated in place and its pointers stay good.
    node->setText(0, ToQString(locale->LocalizedName));
    return;
  }
  TSystemLanguageDialog dialog(this);
  TGsSystemLanguages& list = list_.Languages();
  // The edited language is left out of the others, else OK would refuse it as already in the list.
  for (int i = 0; i < list.Count(); ++i)
    if (!list.GetLanguage(i)->MatchesCulture(*language)) dialog.Others().Add(*list.GetLanguage(i)->CopyOf());
  dialog.LoadLanguage(*language, true);
  if (dialog.ShowModal() != mrOk) return;
  dialog.SaveLanguage(*language);
  // The locales may have cached values that come from their language's codes, which may just have
  // changed.
  for (int i = 0; i < language->Locales.Count(); ++i) language->Locales.GetLocale(i)->ResetCache();
  FillTree(language);
}

void TLanguagesAndLocalesDialog::NewLanguageClick() {
  TSystemLanguageDialog dialog(this);
  TGsSystemLanguages& list = list_.Languages();
  for (int i = 0; i < list.Count(); ++i) dialog.Others().Add(*list.GetLanguage(i)->CopyOf());
  if (dialog.ShowModal() != mrOk) return;
  TGsSystemLanguage language;
  dialog.SaveLanguage(language);
  TGsSystemLanguage* added = list.Add(language);
  FillTree(added);
}

void TLanguagesAndLocalesDialog::NewLocaleClick() {
  QTreeWidgetItem* languageNode = SelectedLanguageNode();
  TGsSystemLanguage* language = LanguageOf(languageNode);
  if (!language) return;
  TLocaleDialog dialog(this);
  for (int i = 0; i < language->Locales.Count(); ++i) dialog.Locales().Add(CloneSystemLocale(*language->Locales.GetLocale(i)));
  dialog.SetLanguage(*language);
  // The flag is set after SetLanguage, whose own UpdateControls ran without it; the second call
  // opens the country field.
  dialog.NewLocale = true;
  dialog.UpdateControls();
  if (dialog.ShowModal() != mrOk) return;
  TGsSystemLocale locale(language);
  dialog.SaveLocale(locale);
  language->AddLocale(locale);
  FillTree(language, locale.Country);
}

void TLanguagesAndLocalesDialog::CloneClick() {
  QTreeWidgetItem* node = TreeView->currentItem();
  TGsSystemLanguage* language = LanguageOf(node);
  if (!language) return;
  if (TGsSystemLocale* locale = LocaleOf(node)) {
    TLocaleDialog dialog(this);
    for (int i = 0; i < language->Locales.Count(); ++i) dialog.Locales().Add(CloneSystemLocale(*language->Locales.GetLocale(i)));
    dialog.LoadLocale(*locale);
    dialog.NewLocale = true;
    dialog.UpdateControls();
    if (dialog.ShowModal() != mrOk) return;
    TGsSystemLocale copy(language);
    // Assign first takes over what the dialog doesn't show, then the owner is set again in case
    // Assign replaced it, and SaveLocale puts the user's values on top.
    copy.Assign(*locale);
    copy.Owner = language;
    dialog.SaveLocale(copy);
    language->AddLocale(copy);
    FillTree(language, copy.Country);
    return;
  }
  TSystemLanguageDialog dialog(this);
  TGsSystemLanguages& list = list_.Languages();
  // Here the source itself is among the others, so the clone is refused until its code, script or
  // variant differs.
  for (int i = 0; i < list.Count(); ++i) dialog.Others().Add(*list.GetLanguage(i)->CopyOf());
  dialog.LoadLanguage(*language, false);
  if (dialog.ShowModal() != mrOk) return;
  TGsSystemLanguage clone;
  dialog.SaveLanguage(clone);
  FillTree(list.Add(clone));
}

void TLanguagesAndLocalesDialog::CopyClick() {
  // A copy is kept, so the locale can be edited or removed and still be pasted, also several
  // times.
  if (TGsSystemLocale* locale = LocaleOf(TreeView->currentItem())) copied_ = CloneSystemLocale(*locale);
}

void TLanguagesAndLocalesDialog::PasteClick() {
  TGsSystemLanguage* language = LanguageOf(SelectedLanguageNode());
  if (!language || !copied_) return;
  if (language->Locales.IndexOf(*copied_) >= 0) {
    UserInterface().ShowInformation(Format(SLangAlreadyHasLocale, {copied_->LocalizedName}));
    return;
  }
  language->AddLocale(*copied_);
  FillTree(language, copied_->Country);
}

bool TLanguagesAndLocalesDialog::CanDropLocale(QTreeWidgetItem* locale, QTreeWidgetItem* target) const {
  const TGsSystemLocale* dragged = LocaleOf(locale);
  TGsSystemLanguage* language = LanguageOf(target);
  // A drop needs a locale as source and a language of the top level as target. LanguageOf also
  // answers for locale items, which is why the parent is tested separately.
  if (!dragged || !target || target->parent() || !language) return false;
  if (locale->parent() == target) return false;
  // Unlike PasteClick this refuses without a message, since it runs on every drag move.
  return language->Locales.IndexOf(*dragged) < 0;
}

bool TLanguagesAndLocalesDialog::DropLocale(QTreeWidgetItem* locale, QTreeWidgetItem* target) {
  if (!CanDropLocale(locale, target)) return false;
  TGsSystemLanguage* language = LanguageOf(target);
  // The copy is made while the items still exist; FillTree deletes them, so locale and target must
  // not be used after it.
  const std::unique_ptr<TGsSystemLocale> copy = CloneSystemLocale(*LocaleOf(locale));
  language->AddLocale(*copy);
  FillTree(language, copy->Country);
  return true;
}

void TLanguagesAndLocalesDialog::RemoveClick() {
  QTreeWidgetItem* node = TreeView->currentItem();
  TGsSystemLanguage* language = LanguageOf(node);
  if (!language) return;
  TGsSystemLanguages& list = list_.Languages();
  if (TGsSystemLocale* locale = LocaleOf(node)) {
    // The item's pointer is stale after the deletion; FillTree follows at once and builds the tree
    // without it. Removing a locale leaves its language selected, removing a language goes back to
    // the first.
    language->Locales.Delete(language->Locales.IndexOf(*locale));
    FillTree(language);
    return;
  }
  list.Delete(list.IndexOf(*language));
  FillTree();
}

void TLanguagesAndLocalesDialog::UpdateClick() {
  const WideString report = list_.Update();
  FillTree();
  UserInterface().ShowInformation(report);
}

// Merges the read list into the dialog's. A language that already exists keeps its fields and just
// gains locales; a null from AddLocale means that nothing was added, so it isn't counted. added
// counts languages and locales together: one new language with two new locales gives 3.
WideString TLanguagesAndLocalesDialog::AddImported(TGsSystemLanguages& read, int& added) {
  WideString names;
  auto note = [&](const WideString& name) {
    if (added > 0) names += u",\n";
    names += name;
    ++added;
  };
  TGsSystemLanguages& list = list_.Languages();
  for (int i = 0; i < read.Count(); ++i) {
    const TGsSystemLanguage& language = *read.GetLanguage(i);
    TGsSystemLanguage* existing = list.Find(language.Language, language.Script, language.Variant);
    if (!existing) {
      existing = list.Add(*language.CopyOf());
      note(existing->GetDisplayName(false));
    }
    for (int j = 0; j < language.Locales.Count(); ++j)
      if (TGsSystemLocale* locale = existing->AddLocale(*language.Locales.GetLocale(j)))
        note(locale->LocalizedName);
  }
  return names;
}

// Finds or makes the language in read that a pair of Windows ids belongs to. If the table knows
// the ids, an entry already read is used, then a copy of the user's own, then one built from the
// ids. nullptr means that no language was found, and ImportFile reports the ids.
TGsSystemLanguage* TLanguagesAndLocalesDialog::ImportedLanguageOf(TGsSystemLanguages& read, int primary,
                                                                   int sub) const {
  const TGsSystemLanguages& list = list_.Languages();
  AnsiString code, country, variant;
  TGsScriptIndex script = 0;
  if (FindLocaleCodesById(primary, sub, code, country, script, variant)) {
    if (TGsSystemLanguage* found = read.Find(code, script, variant)) return found;
    // The copy carries the user's codes, so AddImported later finds the same language in list_ and
    // adds just the locale to it.
    if (const TGsSystemLanguage* known = list.Find(code, script, variant)) return read.Add(*known->CopyOf());
    TGsSystemLanguage language;
    if (!language.LoadFromWindows(MakeLangId(primary, sub))) return nullptr;
    return read.Add(*language.CopyOf());
  }
  // Ids the table lacks: a language of the user's own with that primary id.
  for (const TGsSystemLanguages* languages : {static_cast<const TGsSystemLanguages*>(&read), &list})
    for (int i = 0; i < languages->Count(); ++i)
      if (const TGsSystemLanguage* language = languages->GetLanguage(i); language->PrimaryLanguage == primary)
        return languages == &read ? read.GetLanguage(i) : read.Add(*language->CopyOf());
  return nullptr;
}

WideString TLanguagesAndLocalesDialog::ImportFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw Exception(SLangCannotRead, {Utf8ToWide(fileName)});
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = buffer.str();
  const WideString name = Utf8ToWide(fileName);
  // Everything is read into a list of its own first and added only when the
  // whole file was understood, so a damaged file changes nothing.
  TGsSystemLanguages read;
  // The first byte that is neither blank nor part of a UTF-8 byte order mark decides: an opening
  // angle bracket means XML, anything else tab-separated lines. An empty file goes the second way,
  // yields no lines and ends in the message that nothing was added.
  if (!bytes.empty() && bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF") != std::string::npos &&
      bytes[bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF")] == '<') {
    TGsXmlFile xml;
    // A list from elsewhere reads no outside entity or document type.
    xml.EntityKinds = {ekPredefined, ekInternal};
    xml.IgnoreExternalDtd = true;
    bool loaded = false;
    try {
      loaded = xml.LoadFromString(bytes);
    } catch (const ECancelException&) {
      // A cancel passes unchanged, so that it isn't reported as a damaged file.
      throw;
    } catch (const Exception& e) {
      // The reader's message says where; this one says which file.
      throw Exception(SLangCannotReadBecause, {name, e.Message()});
    }
    if (!loaded || !xml.Root) throw Exception(SLangCannotRead, {name});
    int localeElements = 0;
    for (int i = 0; i < xml.Root->ChildCount(); ++i) {
      TGsXmlTag* tag = xml.Root->GetChild(i);
      if (tag->Kind != xnElement && tag->Kind != xnEmptyElement) continue;
      if (tag->Name == u"language") {
        TGsSystemLanguage language;
        language.LoadFromTag(tag);
        TGsSystemLanguage* entry = read.Add(language);
        for (int j = 0; j < language.Locales.Count(); ++j) entry->AddLocale(*language.Locales.GetLocale(j));
      } else if (tag->Name == u"LOCALE") {
        // One locale named by its Windows ids, filed under their language.
        ++localeElements;
        const TGsXmlAttributes& a = tag->Attributes;
        const int primary = a.ReadInteger(u"primary", 0), sub = a.ReadInteger(u"sub", 0);
        // A Windows language id holds ten bits of primary and six bits of sub id, hence 1023 and
        // 63. A missing attribute reads as 0 and is refused too. The message counts the LOCALE
        // elements from 1 to help find the place.
        if (primary < 1 || primary > 1023 || sub < 1 || sub > 63)
          throw Exception(SLangLocaleWithoutIds, {name, localeElements});
        TGsSystemLanguage* language = ImportedLanguageOf(read, primary, sub);
        if (!language) throw Exception(SLangLocaleUnknownIds, {name, localeElements, primary, sub});
        // Without a country of its own it has the table's for its ids; the
        // element then reads as if it named it, so the other defaults follow.
        if (a.ReadString(u"id").empty()) {
          AnsiString country, variant;
          TGsScriptIndex script = 0;
          FindLocaleBySubId(primary, sub, country, script, variant);
          if (country.empty()) throw Exception(SLangLocaleWithoutCountry, {name, localeElements});
          tag->Attributes.WriteString(u"id", Utf8ToWide(country), WideString(), false);
        }
        TGsSystemLocale locale(language);
        locale.LoadFromTag(tag);
        // The sub id that was checked is set again after LoadFromTag, and the cache is dropped so
        // that CompleteDefaults starts from it.
        locale.SubLanguage = sub;
        locale.ResetCache();
        locale.CompleteDefaults();
        language->AddLocale(locale);
      }
    }
  } else {
    // Lines of tab-separated locale fields: the Windows ids pick the language.
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
      // Files with CRLF line ends leave the CR here, as getline removes the LF alone.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      TGsAnsiParser parser(line, '\t');
      // ReadFromLine fills the locale and, through it, this scratch owner, which exists to receive
      // the primary id.
      TGsSystemLanguage owner;
      TGsSystemLocale locale(&owner);
      locale.ReadFromLine(parser);
      TGsSystemLanguage language;
      // Ids that can't be loaded skip the line, whereas the XML form throws.
      if (!language.LoadFromWindows(MakeLangId(owner.PrimaryLanguage, locale.SubLanguage))) continue;
      // Of the line's texts just the native name is kept; the rest comes from the ids.
      if (language.Locales.Count() > 0 && !locale.NativeName.empty())
        language.Locales.GetLocale(0)->NativeName = locale.NativeName;
      TGsSystemLanguage* entry = read.Add(language);
      for (int j = 0; j < language.Locales.Count(); ++j) entry->AddLocale(*language.Locales.GetLocale(j));
    }
  }
  int added = 0;
  const WideString names = AddImported(read, added);
  FillTree();
  // Up to 19 additions are listed by name; from 20 on the number alone is shown, which keeps the
  // message short.
  if (added == 0) return LoadResString(SLanguagesNoneAdded);
  if (added >= 20) return Format(SLanguagesAddedCount, {added});
  return Format(SLanguagesAddedList, {added, names});
}

void TLanguagesAndLocalesDialog::ImportClick() {
  const std::string fileName = AskImportFile ? AskImportFile() : std::string();
  if (fileName.empty()) return;
  UserInterface().ShowInformation(ImportFile(fileName));
}

void TLanguagesAndLocalesDialog::ExportClick() {
  const std::string fileName = AskExportFile ? AskExportFile() : std::string();
  if (!fileName.empty()) list_.Export(fileName);
}

void TLanguagesAndLocalesDialog::ClearClick() {
  // Asks first, as clearing can be taken back just by leaving the whole dialog without OK.
  if (!UserInterface().AskYesNo(LoadResString(SLangClearQuestion), GetHelpTopic())) return;
  list_.Languages().Clear();
  FillTree();
}

bool TLanguagesAndLocalesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeView->viewport() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
    // Drag enter and drag move events derive from QDropEvent in Qt, so the one cast fits all
    // three.
    auto* drag = static_cast<QDropEvent*>(event);
    // Only the selected locale is dragged, and only from this tree.
    QTreeWidgetItem* source = drag->source() == TreeView ? TreeView->currentItem() : nullptr;
    QTreeWidgetItem* target = TreeView->itemAt(drag->position().toPoint());
    // On entering, just the source is judged: refusing there would keep further moves from
    // arriving, though a good target may lie further on.
    const bool allowed = event->type() == QEvent::DragEnter ? LocaleOf(source) != nullptr : CanDropLocale(source, target);
    if (!allowed) {
      drag->ignore();
      // True stops the event here, so the tree's own drop code doesn't see it.
      return true;
    }
    // A copy action tells the tree, as the source of the drag, to leave the dragged item alone;
    // after a move it would remove it.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (event->type() == QEvent::Drop) {
      DropLocale(source, target);
      UpdateControls();
    }
    return true;
  }
  if (watched == TreeView && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // Uses the button so that the key is ignored while Remove is disabled and errors are handled
    // alike.
    RemoveButton->click();
    return true;
  }
  return TGsStandardDialog::eventFilter(watched, event);
}

// --- Registration ------------------------------------------------------------------------

namespace {

// Adapts the dialog to the interface under which ExecuteLanguagesAndLocalesDialog asks for it. The
// dialog is a member, so it is created and destroyed with the adapter.
class TQtLanguagesAndLocalesDialog : public ILanguagesAndLocalesDialog {
 public:
  void FillFromRegistry(const TGsSystemLanguages& registry) override { dialog_.FillFromRegistry(registry); }
  bool Execute() override { return dialog_.ShowModal() == mrOk; }
  void SaveToRegistry(TGsSystemLanguages& registry) override { dialog_.SaveToRegistry(registry); }

 private:
  TLanguagesAndLocalesDialog dialog_;
};

}  // namespace

void RegisterLanguagesDialogs(TDialogRegistry& registry) {
  // The factory makes a new dialog for each request, so no state is carried from one run to the
  // next.
  registry.Register<ILanguagesAndLocalesDialog>([] { return std::make_unique<TQtLanguagesAndLocalesDialog>(); });
}

// Returns true after OK and a saved registry, false when the dialog is left without OK, in which
// case nothing is written to the registry. The busy cursor covers filling and saving, and is off
// while the user works in the dialog.
bool ExecuteLanguagesAndLocalesDialog(TGsSystemLanguages& registry, TDialogRegistry& dialogs) {
  std::unique_ptr<ILanguagesAndLocalesDialog> dialog;
  UserInterface().SetBusyCursor(true);
  try {
    dialog = dialogs.Create<ILanguagesAndLocalesDialog>();
    dialog->FillFromRegistry(registry);
  } catch (...) {
    // The cursor would stay busy if the exception left without this reset.
    UserInterface().SetBusyCursor(false);
    throw;
  }
  UserInterface().SetBusyCursor(false);
  if (!dialog->Execute()) return false;
  UserInterface().SetBusyCursor(true);
  try {
    dialog->SaveToRegistry(registry);
    registry.Save();
  } catch (...) {
    UserInterface().SetBusyCursor(false);
    throw;
  }
  UserInterface().SetBusyCursor(false);
  return true;
}

}  // namespace gs
