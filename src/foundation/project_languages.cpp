/*
 * Keeps one language of a project, with its codes, names, code page, font and input mode, together
 * with the list of such languages and the filling of a language chooser. Most properties have a
 * default derived from the language, country, variant and script; overrides hold ids that the
 * codes cannot express. Changing a code therefore has to reset the cached lookup before names or
 * ids are derived again. XML reading and writing rely on the same defaults, and the list finds its
 * entries by match level or by culture code.
 */
#include "foundation/project_languages.h"

#include <algorithm>
#include <cmath>

#include "foundation/code_pages.h"
#include "foundation/language_strings.h"
#include "platform/resource_string.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// A text that begins with a blank counts as empty.
AnsiString BlankToEmpty(const AnsiString& s) { return (!s.empty() && s[0] == ' ') ? AnsiString() : s; }

WideString LanguageAnsiWide(const AnsiString& s) { return s.empty() ? WideString() : AnsiToWideCP(s, kCpAcp); }
AnsiString LanguageWideAnsi(const WideString& s) { return s.empty() ? AnsiString() : WideToAnsiCP(s, kCpAcp); }
WideString LanguageAsciiW(const AnsiString& s) { return Utf8ToWide(s); }

// Returns the text before the first c, or the whole text when c does not occur.
WideString UpTo(const WideString& s, char16_t c) {
  std::size_t p = s.find(c);
  return p == WideString::npos ? s : s.substr(0, p);
}

}  // namespace

TGsProjectLanguage::TGsProjectLanguage() = default;

std::unique_ptr<TGsProjectLanguage> TGsProjectLanguage::CreateFromCode(const AnsiString& code) {
  auto language = std::make_unique<TGsProjectLanguage>();
  language->SetCode(code);
  return language;
}

std::unique_ptr<TGsProjectLanguage> TGsProjectLanguage::CreateFromParts(const AnsiString& language,
                                                                       TGsScriptIndex script,
                                                                       const AnsiString& country) {
  auto result = std::make_unique<TGsProjectLanguage>();
  result->Language = language;
  result->Country = country;
  result->Script = script;
  // The fields were set directly, without the setters, so the cache is reset by hand before the
  // defaults are derived from them. A script of 0 is filled in by the next call.
  result->ResetCache();
  result->CompleteDefaults();
  return result;
}

// The cleaned value is compared first, so setting the same code again neither rebuilds the names
// nor reports a change. During an update the names stay as they are.
void TGsProjectLanguage::SetLanguageCode(const AnsiString& value) {
  AnsiString clean = BlankToEmpty(value);
  if (clean == Language) return;
  Language = clean;
  ResetCache();
  LanguageChanged();  // outside an update the script follows the new code
  // False overwrites both names, including ones entered by hand, because they described the former
  // language.
  if (!Updating()) UpdateNames(false);
  DoChange();
}

void TGsProjectLanguage::SetCountryCode(const AnsiString& value) {
  AnsiString clean = BlankToEmpty(value);
  if (clean == Country) return;
  Country = clean;
  ResetCache();
  if (!Updating()) UpdateNames(false);
  DoChange();
}

void TGsProjectLanguage::SetScript(TGsScriptIndex value) {
  if (value == Script) return;
  Script = value;
  ResetCache();
  SyncFontScript();
}

// A nonzero override wins; zero means that the id is derived from the language code.
int TGsProjectLanguage::GetPrimaryLanguageId() const {
  return PrimaryOverride != 0 ? PrimaryOverride : LanguageCodeToPrimaryId(Language);
}

// An id that is unknown, or one set on an unknown locale, is kept as a number in the override. Any
// other id is translated into a language code, and the cache is reset because the lookup depends
// on that code.
void TGsProjectLanguage::SetPrimaryLanguageId(int id) {
  if (IsUnknownLanguageId(id, 0) || IsUnknownLocale(Language, Country, Variant, Script)) {
    PrimaryOverride = id;
  } else {
    Language = PrimaryIdToLanguageCode(id);
    ResetCache();
  }
}

int TGsProjectLanguage::GetSubLanguageId() const {
  if (SubOverride != 0) return SubOverride;
  return CultureSubLanguageId(Language, Country, GetPrimaryLanguageId(), Variant, Script);
}

void TGsProjectLanguage::SetSubLanguageId(int id) {
  // The sub-id has meaning only together with its primary id, so the pair is tested and translated
  // together.
  const int primary = GetPrimaryLanguageId();
  if (IsUnknownLanguageId(primary, id) || IsUnknownLocale(Language, Country, Variant, Script)) {
    SubOverride = id;
  } else {
    // Country is passed in to receive the code found for the pair.
    SubIdToCountryCode(primary, id, Country);
    ResetCache();
  }
}

std::uint32_t TGsProjectLanguage::GetLcid() const { return MakeLangId(GetPrimaryLanguageId(), GetSubLanguageId()); }

std::uint32_t TGsProjectLanguage::GetLocaleId() const {
  return CultureLcid(GetLcid(), Language, Country, Script, Variant);
}

TImeMode TGsProjectLanguage::DefaultImeMode() const {
  if (Language == "zh") return TImeMode::imChinese;
  if (Language == "ja") return TImeMode::imHira;
  if (Language == "ko") return TImeMode::imHanguel;
  return TImeMode::imDisable;
}

// Fills only what is still unset: script 0, input mode imDisable and empty names. The script comes
// first because the names are derived from it. Since imDisable counts as unset, a Japanese
// language with that mode ends up with imHira.
void TGsProjectLanguage::CompleteDefaults() {
  TGsLanguage::CompleteDefaults();
  if (Script == 0) Script = DefaultScript(Language, Country, Variant);
  if (ImeMode == TImeMode::imDisable) ImeMode = DefaultImeMode();
  ResetCache();
  UpdateNames(true);
  SyncFontScript();
}

void TGsProjectLanguage::AssignFromSystemLanguage(const TGsSystemLanguage& s) {
  TGsLanguage::Assign(s);
  Country = s.GetCountryCode();
  LocalizedName = LanguageAnsiWide(s.LocalizedName);
  NativeName = s.NativeName;
  // The system's ids are stored as overrides, so a nonzero id is later returned as the system gave
  // it and not derived from the codes.
  PrimaryOverride = s.GetPrimaryLanguageId();
  SubOverride = s.GetSubLanguageId();
  CodePage = s.GetCodePage();
  LocalizedVariantName = s.LocalizedVariantName;
  NativeVariantName = s.NativeVariantName;
  ResetCache();
}

std::unique_ptr<TGsProjectLanguage> TGsProjectLanguage::CloneLanguage() const {
  return CloneAs<TGsProjectLanguage>(*this);
}

// Leaves the input mode, the font and the test settings alone; SetDefaults resets those as well.
void TGsProjectLanguage::Clear() {
  Country.clear();
  PrimaryOverride = 0;
  SubOverride = 0;
  CodePage = 0;
  LocalizedName.clear();
  NativeName.clear();
  LocalizedVariantName.clear();
  NativeVariantName.clear();
  ResetCache();
}

WideString TGsProjectLanguage::GetLanguageName() const { return LanguageAnsiWide(gs::GetLanguageName(Language, Script, "")); }

// Supplies a country where the script alone tells the variants apart, without touching the stored
// fields. Traditional Chinese without a country gets TW and other Chinese CN; Cyrillic "uz" gives
// the parts uz, UZ and CYR. A country already set is used as it stands.
AnsiString TGsProjectLanguage::GetFullLocaleCode() const {
  AnsiString country = Country, variant = Variant;
  if (country.empty()) {
    if (Language == "zh") {
      country = Script == kScriptChineseTraditional ? "TW" : "CN";
    } else if ((Language == "az" || Language == "uz") && Script == kScriptCyrillic) {
      country = Language == "az" ? "AZ" : "UZ";
      variant = "CYR";
    }
  }
  return JoinLocaleCode(Language, country, variant, "_");
}

void TGsProjectLanguage::SetLcid(std::uint32_t lcid) {
  const int primary = PrimaryLangId(lcid), sub = SubLangId(lcid);
  Language = PrimaryIdToLanguageCode(primary);
  // Cleared first so that the old country cannot survive if the sub-id yields none.
  Country.clear();
  SubIdToCountryCode(primary, sub, Country);
  Variant.clear();
  ResetCache();
  Script = GetDefaultScript();
  // The second reset is needed because the script has changed since the first one, which let the
  // default script be derived from the new codes.
  ResetCache();
}

std::uint8_t TGsProjectLanguage::GetRightToLeftFlag() const { return LocaleRightToLeft(GetLcid()); }

WideString TGsProjectLanguage::GetDefaultLocalizedName() const {
  if (Language.empty()) return LoadResString(SNativeLanguage);
  return LanguageAnsiWide(LocaleDisplayName(Language, Country, Script, true, "", "", "", Variant));
}

// The result depends on CodePage, so that has to be set before the name is derived. With a country
// the form is "language (country)" and the variant is not added; without one the name is shortened
// and a variant follows after a comma.
WideString TGsProjectLanguage::GetDefaultNativeName() const {
  if (Language.empty()) return LoadResString(SNativeLanguage);
  const std::uint32_t id = GetLocaleId();
  WideString language = GetLocaleStringW(id, liNativeLanguageName, WideString(), CodePage);
  if (!Country.empty()) {
    WideString country = GetLocaleStringW(id, liNativeCountryName, WideString(), CodePage);
    // Returns before the shortening below, which applies only to a language without a country.
    return language + u" (" + country + u")";
  }
  // The language name as its display name without qualifier shows it.
  if (Language == "no" || Language == "es" || Language == "sr" || Language == "az" || Language == "uz")
    language = UpTo(language, u' ');
  else if (Language == "zh" || Language == "ko")
    language = UpTo(language, u'(');
  if (!Variant.empty()) language += u", " + LanguageAsciiW(Variant);
  return language;
}

// Prefers the name in the locale table and falls back to the bare variant code when the table has
// no row.
AnsiString TGsProjectLanguage::GetDefaultLocalizedVariantName() const {
  if (const TGsLocaleData* row = GetLocaleData()) return row->VariantName;
  return Variant;
}

WideString TGsProjectLanguage::GetDefaultNativeVariantName() const {
  if (Language == "no" && Variant == "NYNORSK") return u"nynorsk";
  return LanguageAsciiW(Variant);
}

std::uint32_t TGsProjectLanguage::GetDefaultCodePage() const {
  const TGsLocaleData* row = GetLocaleData();
  return row ? CharsetCodePage(row->Charset) : 0;
}

// With onlyEmpty the names already present are kept, as when a language is completed after
// loading; without it both are derived anew.
void TGsProjectLanguage::UpdateNames(bool onlyEmpty) {
  if (!onlyEmpty || LocalizedName.empty()) LocalizedName = GetDefaultLocalizedName();
  if (!onlyEmpty || NativeName.empty()) NativeName = GetDefaultNativeName();
}

// Has to use the same condition as WriteChildren: a block tag is needed exactly when the test
// settings are written as a child.
TGsXmlTagKind TGsProjectLanguage::GetTagKind() const { return Test.IsDefault() ? xkEmpty : xkBlock; }

// Each default passed here has to be the one ReadFromTag uses for the same attribute; otherwise a
// value would change between saving and loading.
void TGsProjectLanguage::WriteAttributes(TGsXmlAttributes& a) const {
  a.WriteString(u"id", LanguageAsciiW(GetCultureCode(*this)), u"");
  const bool hasRow = GetLocaleData() != nullptr;
  a.WriteInteger(u"primary", GetPrimaryLanguageId(), GetTablePrimaryId(), hasRow);
  // Zero means that no code page was set, so the attribute is left out and reading falls back to
  // the table's default.
  if (CodePage != 0) a.WriteInteger(u"codepage", static_cast<int>(CodePage), static_cast<int>(GetDefaultCodePage()));
  a.WriteString(u"wincode", LanguageAsciiW(GetWinCode()), LanguageAsciiW(GetDefaultWinCode()));
  a.WriteString(u"localized", LocalizedName, GetDefaultLocalizedName());
  a.WriteString(u"localizedvar", LanguageAnsiWide(LocalizedVariantName), LanguageAnsiWide(GetDefaultLocalizedVariantName()));
  a.WriteString(u"native", NativeName, GetDefaultNativeName());
  a.WriteString(u"nativevar", NativeVariantName, GetDefaultNativeVariantName());
  a.WriteInteger(u"ime", static_cast<int>(ImeMode), static_cast<int>(DefaultImeMode()));
  if (!HasDefaultFont()) {
    a.WriteString(u"fontname", LanguageAnsiWide(Font.Name), u"");
    // The size is stored as a whole number, halves rounded away from zero: 9.5 is written as 10.
    a.WriteInteger(u"fontsize", static_cast<int>(std::lround(Font.Size)), 0);
  }
}

void TGsProjectLanguage::WriteChildren(TGsXmlFile& file) const {
  if (!Test.IsDefault()) Test.WriteToXml(file, u"test");
}

void TGsProjectLanguage::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  // The id must be read first, since the defaults of the attributes below are derived from the
  // codes it sets.
  SetCode(LanguageWideAnsi(a.ReadString(u"id", u"")));
  PrimaryOverride = a.ReadInteger(u"primary", 0);
  // An id equal to the table's own is no real override; zero lets it be derived again if the
  // language code changes later.
  if (PrimaryOverride == GetTablePrimaryId() && GetLocaleData()) PrimaryOverride = 0;
  CodePage = static_cast<std::uint32_t>(a.ReadInteger(u"codepage", static_cast<int>(GetDefaultCodePage())));
  SetWinCode(LanguageWideAnsi(a.ReadString(u"wincode", LanguageAsciiW(GetDefaultWinCode()))));
  LocalizedName = a.ReadString(u"localized", GetDefaultLocalizedName());
  LocalizedVariantName = LanguageWideAnsi(a.ReadString(u"localizedvar", LanguageAnsiWide(GetDefaultLocalizedVariantName())));
  NativeName = a.ReadString(u"native", GetDefaultNativeName());
  NativeVariantName = a.ReadString(u"nativevar", GetDefaultNativeVariantName());
  int ime = a.ReadInteger(u"ime", static_cast<int>(DefaultImeMode()));
  // A number outside 0 to imHanguel is not cast to the enumeration but replaced by the language's
  // default mode.
  ImeMode = ime >= 0 && ime <= static_cast<int>(TImeMode::imHanguel) ? static_cast<TImeMode>(ime) : DefaultImeMode();
  Font.Name = LanguageWideAnsi(a.ReadString(u"fontname", u""));
  Font.Size = a.ReadInteger(u"fontsize", 0);
  // Runs after the attributes are in place, so it only fills the gaps they left.
  CompleteDefaults();
  Test.LoadFromChildTag(&tag, u"test");
}

void TGsProjectLanguage::Assign(const TGsObject& source) {
  TGsLanguage::Assign(source);
  const TGsProjectLanguage& s = GsCast<TGsProjectLanguage>(source);
  Country = s.Country;
  LocalizedName = s.LocalizedName;
  NativeName = s.NativeName;
  ImeMode = s.ImeMode;
  PrimaryOverride = s.PrimaryOverride;
  SubOverride = s.SubOverride;
  Font = s.Font;
  Test.Assign(s.Test);
  SetCodePage(s.GetCodePage());
  LocalizedVariantName = s.LocalizedVariantName;
  NativeVariantName = s.NativeVariantName;
  // The copied codes differ from those the cache was built for, so it is reset once everything is
  // in place.
  ResetCache();
}

bool TGsProjectLanguage::IsEqual(const TGsObject& other) const {
  // An object of another class gives a null pointer here and so compares as unequal without
  // raising anything.
  const TGsProjectLanguage* o = dynamic_cast<const TGsProjectLanguage*>(&other);
  return o && TGsCulture::IsEqual(other) && Country == o->Country && LocalizedName == o->LocalizedName &&
         NativeName == o->NativeName && ImeMode == o->ImeMode && PrimaryOverride == o->PrimaryOverride &&
         SubOverride == o->SubOverride && CodePage == o->CodePage &&
         LocalizedVariantName == o->LocalizedVariantName && NativeVariantName == o->NativeVariantName &&
         Font == o->Font && Test.IsEqual(o->Test);
}

// Orders by localized name alone, so different languages with the same name compare as 0. Use
// IsEqual to test identity.
int TGsProjectLanguage::Compare(const TGsObject& other) const {
  const TGsProjectLanguage& o = GsCast<TGsProjectLanguage>(other);
  const AnsiString a = LanguageWideAnsi(LocalizedName), b = LanguageWideAnsi(o.LocalizedName);
  int result = AnsiLocaleCompare(a, b, 0, false);
  // A result of -2 is not treated as an order; plain byte order then decides, reduced to -1, 0 or
  // 1.
  if (result == -2) result = a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return result;
}

void TGsProjectLanguage::SetDefaults() {
  TGsLanguage::SetDefaults();
  Clear();
  // This is the unset value, so a later CompleteDefaults can pick the mode that suits the
  // language.
  ImeMode = TImeMode::imDisable;
  Font = TGsLanguageFont();
  Test.SetDefaults();
}

bool IsNeutralLanguage(const TGsProjectLanguage& language) { return language.Country.empty(); }

// --- the list ----------------------------------------------------------------------

TGsProjectLanguage* TGsProjectLanguages::AddCode(const AnsiString& code) {
  auto language = TGsProjectLanguage::CreateFromCode(code);
  // The pointer is taken before the move empties the owner; the list owns the object afterwards.
  // No search for an equal entry is made.
  TGsProjectLanguage* p = language.get();
  List().Add(std::move(language));
  return p;
}

// With reuse, an entry at match level 2 is returned in place of a new copy; without it the list
// may receive duplicates.
TGsProjectLanguage* TGsProjectLanguages::AddCopy(const TGsProjectLanguage& language, bool reuse) {
  if (reuse) {
    for (int i = 0; i < Count(); ++i)
      if (GetLanguage(i)->MatchLevel(language) == 2) return GetLanguage(i);
  }
  auto copy = language.CloneLanguage();
  TGsProjectLanguage* p = copy.get();
  List().Add(std::move(copy));
  return p;
}

TGsProjectLanguage* TGsProjectLanguages::AddOwned(std::unique_ptr<TGsProjectLanguage> language) {
  // When an entry already matches, that one is returned and the object passed in is destroyed on
  // return, so callers must go on with the returned pointer.
  for (int i = 0; i < Count(); ++i)
    if (GetLanguage(i)->MatchLevel(*language) == 2) return GetLanguage(i);
  TGsProjectLanguage* p = language.get();
  List().Add(std::move(language));
  return p;
}

int TGsProjectLanguages::IndexOfCulture(const TGsCulture& culture, bool exactOnly) const {
  // Two passes let a full match later in the list win over a partial one before it: with match
  // levels 1 and 2 in that order, the result is index 1.
  for (int i = 0; i < Count(); ++i)
    if (GetLanguage(i)->MatchLevel(culture) == 2) return i;
  if (exactOnly) return -1;
  for (int i = 0; i < Count(); ++i)
    if (GetLanguage(i)->MatchLevel(culture) == 1) return i;
  return -1;
}

int TGsProjectLanguages::IndexOfCode(const AnsiString& code, bool exactOnly) const {
  auto temporary = TGsProjectLanguage::CreateFromCode(code);
  return IndexOfCulture(*temporary, exactOnly);
}

bool TGsProjectLanguages::AcceptsLanguage(const TGsCulture& language) const {
  // An empty list sets no restriction and accepts every language. Otherwise the culture codes must
  // be identical; a partial match is not enough.
  if (Count() == 0) return true;
  const AnsiString code = GetCultureCode(language);
  for (int i = 0; i < Count(); ++i)
    if (GetCultureCode(*GetLanguage(i)) == code) return true;
  return false;
}

// --- the language chooser ---------------------------------------------------------------

void TGsValueList::Insert(int index, const AnsiString& caption, const AnsiString& value) {
  // A sorted list ignores the index. The new item goes after those with an equal caption, which is
  // the order SetSorted's stable sort would give too.
  if (IsSorted) {
    auto at = std::upper_bound(Items.begin(), Items.end(), caption,
                               [](const AnsiString& c, const Item& item) { return c < item.Caption; });
    Items.insert(at, Item{caption, value});
    return;
  }
  // Any index outside the list appends, which is why callers pass -1 to add at the end.
  if (index < 0 || index > Count())
    Items.push_back(Item{caption, value});
  else
    Items.insert(Items.begin() + index, Item{caption, value});
}

int TGsValueList::IndexOfValue(const AnsiString& value) const {
  for (int i = 0; i < Count(); ++i)
    if (Items[static_cast<std::size_t>(i)].Value == value) return i;
  return -1;
}

void TGsValueList::SetSorted(bool sorted) {
  // Switching sorting off leaves the items in their present order, so entries can then be put at a
  // chosen place.
  IsSorted = sorted;
  if (sorted)
    std::stable_sort(Items.begin(), Items.end(), [](const Item& a, const Item& b) { return a.Caption < b.Caption; });
}

// Offers the system's languages, each followed by its locales, leaving out codes already in the
// box or in the project's list. The code is the item's value, and the caption is only for display.
void FillLanguageComboBox(IGsValueList& box, const AnsiString& firstItemText, const TGsProjectLanguages* languages,
                          const TGsSystemLanguages& systemLanguages) {
  box.Clear();
  const bool sorted = box.Sorted();
  // An unsorted box takes the extra first item now. A sorted one would move it among the others by
  // caption, so there it is added at the end.
  if (!sorted && !firstItemText.empty()) box.Insert(-1, firstItemText, "");
  auto listed = [&](const AnsiString& code) {
    if (!languages) return false;
    for (int i = 0; i < languages->Count(); ++i)
      if (GetCultureCode(*languages->GetLanguage(i)) == code) return true;
    return false;
  };
  // Captions pass through the system code page, as the control shows them.
  auto caption = [](const AnsiString& text) { return LanguageWideAnsi(LanguageAnsiWide(text)); };
  for (int i = 0; i < systemLanguages.Count(); ++i) {
    const TGsSystemLanguage* language = systemLanguages.GetLanguage(i);
    const AnsiString code = GetCultureCode(*language);
    if (box.IndexOfValue(code) < 0 && !listed(code))
      box.Insert(-1,
                 caption(LanguageDisplayName(language->Language, language->Script, "", true,
                                             language->LocalizedVariantName, language->LocalizedName,
                                             language->Variant)),
                 code);
    for (int j = 0; j < language->Locales.Count(); ++j) {
      const TGsSystemLocale* locale = language->Locales.GetLocale(j);
      const AnsiString localeCode = MakeLocaleCode(language->Language, locale->Country, language->Variant, language->Script);
      // Skips only this locale; the language's other locales are still offered.
      if (box.IndexOfValue(localeCode) >= 0 || listed(localeCode)) continue;
      box.Insert(-1,
                 caption(LocaleDisplayName(language->Language, locale->Country, language->Script, true,
                                           language->LocalizedVariantName, LanguageWideAnsi(locale->LocalizedName),
                                           language->LocalizedName, language->Variant)),
                 localeCode);
    }
  }
  if (sorted) {
    // Sorting has to be off before the insertion, or index 0 would be ignored and the first item
    // placed by its caption.
    box.SetSorted(false);
    if (!firstItemText.empty()) box.Insert(0, firstItemText, "");
  }
}

}  // namespace gs
