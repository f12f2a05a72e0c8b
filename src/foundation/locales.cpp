/*
 * Describes languages and their country locales, fills in what is missing from a built-in table or
 * the platform, and keeps the list in an XML file. A culture finds its table row from its
 * language, country, variant and script codes and caches it, so a change to a code must be
 * followed by ResetCache. Setters can be grouped between BeginUpdate and EndUpdate, and the
 * outermost EndUpdate completes the blank fields. A system locale holds only its country and reads
 * the other codes from the language that owns it. Load fills the list from the file, or from the
 * platform when there is none.
 */
#include "foundation/locales.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "foundation/code_pages.h"
#include "foundation/program_folders.h"
#include "foundation/scope_exit.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// Compares byte by byte, folding only A to Z, so the order does not depend on the system locale.
// Folding to lower case puts '_' (95) before the letters (97 and up). When one text is the start
// of the other, the shorter comes first.
int CompareText(const AnsiString& a, const AnsiString& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca += 32;
    if (cb >= 'A' && cb <= 'Z') cb += 32;
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

WideString AnsiWide(const AnsiString& s) { return s.empty() ? WideString() : AnsiToWideCP(s, kCpAcp); }
AnsiString WideAnsi(const WideString& s) { return s.empty() ? AnsiString() : WideToAnsiCP(s, kCpAcp); }

WideString TrimTrailingNuls(WideString s) {
  while (!s.empty() && s.back() == 0) s.pop_back();
  return s;
}

// The platform's answer, or empty.
WideString Platform(std::uint32_t lcid, TGsLocaleInfo info, std::uint32_t codePage = 0) {
  return GetLocaleStringW(lcid, info, WideString(), codePage);
}

// Tells two zeros apart: known is false when the platform gives no number at all, while known with
// 0 means it reported code page 0. Callers treat the two differently.
std::uint32_t PlatformAnsiCodePage(std::uint32_t lcid, bool& known) {
  WideString text = Platform(lcid, liDefaultAnsiCodePage);
  long long value = 0;
  known = !text.empty() && TryStrToInt(text, value);
  return known ? static_cast<std::uint32_t>(value) : 0;
}

WideString AsciiW(const AnsiString& s) { return Utf8ToWide(s); }

}  // namespace

// --- TGsCulture ----------------------------------------------------------------

const TGsLocaleData* TGsCulture::GetLocaleData() const {
  if (!cacheValid_) {
    cachedRow_ = FindLocaleData(GetLanguageCode(), GetCountryCode(), GetVariant(), GetScript());
    cacheValid_ = true;
  }
  return cachedRow_;
}

void TGsCulture::LanguageChanged() {
  // Within an update the script is left alone, since EndUpdate supplies a default if it is still
  // 0.
  if (Updating()) return;
  // The first reset lets the default script be looked up for the new language; the second drops
  // the row that lookup cached under the old script.
  ResetCache();
  SetScript(GetDefaultScript());
  ResetCache();
}

void TGsCulture::DoChange() {
  if (OnChange) OnChange(this);
}

TGsScriptIndex TGsCulture::GetDefaultScript() const {
  if (const TGsLocaleData* row = GetLocaleData()) return row->Script;
  bool known = false;
  std::uint32_t cp = PlatformAnsiCodePage(GetLocaleId(), known);
  // No answer and an answer of 0 both fall back to code page 1252.
  return CodePageScript(known && cp != 0 ? cp : 1252);
}

int TGsCulture::GetPrimaryLanguageId() const { return LanguageCodeToPrimaryId(GetLanguageCode()); }

// The id is not stored here but translated into a language code, from which GetPrimaryLanguageId
// derives it again.
void TGsCulture::SetPrimaryLanguageId(int id) {
  if (id != GetPrimaryLanguageId()) SetLanguageCode(PrimaryIdToLanguageCode(id));
}

int TGsCulture::GetTablePrimaryId() const {
  const TGsLocaleData* row = GetLocaleData();
  return row ? row->PrimaryLanguage : 0;
}

int TGsCulture::GetSubLanguageId() const { return GetTableSubId(); }

void TGsCulture::SetSubLanguageId(int id) {
  if (id == GetSubLanguageId()) return;
  AnsiString country, variant;
  TGsScriptIndex script = 0;
  // An id with no match clears country, variant and script together, so that nothing from the
  // former sub-language or a partial lookup remains.
  if (!FindLocaleBySubId(GetPrimaryLanguageId(), id, country, script, variant)) {
    country.clear();
    variant.clear();
    script = 0;
  }
  SetScript(script);
  SetCountryCode(country);
  SetVariant(variant);
}

int TGsCulture::GetTableSubId() const {
  return CultureSubLanguageId(GetLanguageCode(), GetCountryCode(), GetPrimaryLanguageId(), GetVariant(),
                              GetScript());
}

AnsiString TGsCulture::GetDefaultWinCode() const {
  const TGsLocaleData* row = GetLocaleData();
  return row ? row->WinCode : AnsiString();
}

// The two ids are used only if both are nonzero; otherwise the number is looked up from the codes.
std::uint32_t TGsCulture::GetLcid() const {
  int primary = GetPrimaryLanguageId(), sub = GetSubLanguageId();
  if (primary != 0 && sub != 0) return MakeLangId(primary, sub);
  return CultureToLangId(GetLanguageCode(), GetCountryCode(), GetScript(), GetVariant());
}

std::uint32_t TGsCulture::GetLocaleId() const {
  return CultureLcid(GetLcid(), GetLanguageCode(), GetCountryCode(), GetScript(), GetVariant());
}

std::uint32_t TGsCulture::GetCodePage() const {
  return CultureCodePage(GetLanguageCode(), GetScript(), GetCountryCode(), GetVariant());
}

// Only the script is kept, so GetCodePage, which works from the codes, need not return the number
// that was set.
void TGsCulture::SetCodePage(std::uint32_t codePage) { SetScript(CodePageScript(codePage)); }

std::uint8_t TGsCulture::GetCharset() const { return CodePageCharset(GetCodePage()); }

void TGsCulture::CompleteDefaults() {
  // The script has to come first, because it is part of the key that finds the row holding the
  // default Windows code. Values already set are left as they are.
  if (GetScript() == 0) SetScript(GetDefaultScript());
  if (GetWinCode().empty()) SetWinCode(GetDefaultWinCode());
}

void TGsCulture::EndUpdate() {
  // Updates nest, and only the last EndUpdate completes the defaults. The check keeps a surplus
  // call from taking the counter below zero.
  if (updating_ > 0) --updating_;
  if (updating_ == 0) CompleteDefaults();
}

// Replaces all four codes as one change. A code without a script leaves script 0, which the
// closing EndUpdate turns into the language's default, unless an outer update is still open.
void TGsCulture::SetCode(const AnsiString& code) {
  if (code == GetCultureCode(*this)) return;
  AnsiString language, country, variant;
  TGsScriptIndex script = 0;
  ParseLocaleCode(code, language, country, variant, script);
  BeginUpdate();
  {
    // The scope guard closes the update even if a setter throws.
    TGsScopeExit cleanUp([&] { EndUpdate(); });
    SetLanguageCode(language);
    SetCountryCode(country);
    SetVariant(variant);
    SetScript(script);
  }
}

WideString TGsCulture::ToWide(const AnsiString& text) const { return AnsiToWideCP(text, GetCodePage()); }
AnsiString TGsCulture::ToAnsi(const WideString& text) const { return WideToAnsiCP(text, GetCodePage()); }

// True for a culture without a country when the other has one and both share language and script.
// Variants are not compared.
bool TGsCulture::IsNeutralOf(const TGsCulture& other) const {
  return GetCountryCode().empty() && !other.GetCountryCode().empty() &&
         GetLanguageCode() == other.GetLanguageCode() && GetScript() == other.GetScript();
}

// Derived classes hold the codes and copy them after this call. The cached row can be taken over
// because it belongs to those same codes.
void TGsCulture::Assign(const TGsObject& source) {
  const TGsCulture& s = GsCast<TGsCulture>(source);
  updating_ = s.updating_;
  cachedRow_ = s.cachedRow_;
  cacheValid_ = s.cacheValid_;
}

// Two cultures are equal here when their four codes match exactly, letter case included; any other
// kind of object is simply unequal.
bool TGsCulture::IsEqual(const TGsObject& other) const {
  const TGsCulture* o = dynamic_cast<const TGsCulture*>(&other);
  return o && GetLanguageCode() == o->GetLanguageCode() && GetCountryCode() == o->GetCountryCode() &&
         GetVariant() == o->GetVariant() && GetScript() == o->GetScript();
}

// Orders by the full code without regard to ASCII case, so two cultures can compare as 0 while
// IsEqual tells them apart.
int TGsCulture::Compare(const TGsObject& other) const {
  return CompareText(GetCultureCode(*this), GetCultureCode(GsCast<TGsCulture>(other)));
}

void TGsCulture::SetDefaults() {
  updating_ = 0;
  ResetCache();
}

AnsiString GetCultureCode(const TGsCulture& c) {
  return MakeLocaleCode(c.GetLanguageCode(), c.GetCountryCode(), c.GetVariant(), c.GetScript());
}
AnsiString GetCultureBaseCode(const TGsCulture& c) { return GetCultureCodeWith(c, "_"); }
AnsiString GetCultureCodeWith(const TGsCulture& c, const AnsiString& separator) {
  return JoinLocaleCode(c.GetLanguageCode(), c.GetCountryCode(), c.GetVariant(), separator);
}

// Splits at the first parenthesis: "Norwegian (Nynorsk)" gives "Norwegian" and "Nynorsk". Text
// without one becomes the name unchanged, with an empty qualifier.
void SplitNameAndQualifier(const AnsiString& text, AnsiString& name, AnsiString& qualifier) {
  std::size_t p = text.find('(');
  if (p == AnsiString::npos) {
    name = text;
    qualifier.clear();
    return;
  }
  name = text.substr(0, p);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  qualifier = text.substr(p + 1);
  while (!qualifier.empty() && qualifier.back() == ')') qualifier.pop_back();
}

// --- TGsLocale ---------------------------------------------------------------------

void TGsLocale::SetCountryCode(const AnsiString& value) {
  if (value == Country) return;
  Country = value;
  // The reset comes before the notification, so a handler that asks for table data gets the row of
  // the new country.
  ResetCache();
  DoChange();
}

// No cache reset is needed, as the row is found by codes and not by this id.
void TGsLocale::SetSubLanguageId(int id) {
  if (id == SubLanguage) return;
  SubLanguage = id;
  DoChange();
}

WideString TGsLocale::GetDisplayName(bool native) const { return native ? NativeName : LocalizedName; }

WideString TGsLocale::GetDefaultLocalizedName() const {
  if (const TGsLocaleData* row = GetLocaleData()) return AnsiWide(row->CountryName);
  return TrimTrailingNuls(Platform(GetLcid(), liCountryName));
}

WideString TGsLocale::GetDefaultNativeName() const {
  return TrimTrailingNuls(Platform(GetLcid(), liNativeCountryName));
}

// The last argument is the attribute's default. ReadFromTag passes the same default for each name,
// so the two methods have to be changed together.
void TGsLocale::WriteAttributes(TGsXmlAttributes& a) const {
  a.WriteString(u"id", AsciiW(Country), u"");
  a.WriteInteger(u"sub", SubLanguage, GetTableSubId());
  a.WriteString(u"wincode", AsciiW(WinCode), AsciiW(GetDefaultWinCode()));
  a.WriteString(u"localized", LocalizedName, GetDefaultLocalizedName());
  a.WriteString(u"native", NativeName, GetDefaultNativeName());
}

void TGsLocale::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  BeginUpdate();
  Country = WideAnsi(a.ReadString(u"id", u""));
  // The country must be in place and the old row dropped before going on, because the defaults
  // below are worked out from the new row. Assigning the field directly also avoids a change
  // notification.
  ResetCache();
  SubLanguage = a.ReadInteger(u"sub", GetTableSubId());
  WinCode = WideAnsi(a.ReadString(u"wincode", AsciiW(GetDefaultWinCode())));
  LocalizedName = a.ReadString(u"localized", GetDefaultLocalizedName());
  NativeName = a.ReadString(u"native", GetDefaultNativeName());
  // Derived attributes are read inside the update, so they are present when EndUpdate fills the
  // blanks.
  ReadPlatformAttributes(a);
  EndUpdate();
}

void TGsLocale::Assign(const TGsObject& source) {
  TGsCulture::Assign(source);
  const TGsLocale& s = GsCast<TGsLocale>(source);
  Country = s.Country;
  SubLanguage = s.SubLanguage;
  WinCode = s.WinCode;
  LocalizedName = s.LocalizedName;
  NativeName = s.NativeName;
}

bool TGsLocale::IsEqual(const TGsObject& other) const {
  const TGsLocale* o = dynamic_cast<const TGsLocale*>(&other);
  return o && TGsCulture::IsEqual(other) && Country == o->Country;
}

void TGsLocale::SetDefaults() {
  TGsCulture::SetDefaults();
  Country.clear();
  SubLanguage = 0;
  WinCode.clear();
  LocalizedName.clear();
  NativeName.clear();
}

// --- TGsSystemLocale -----------------------------------------------------------------

AnsiString TGsSystemLocale::GetLanguageCode() const { return Owner ? Owner->GetLanguageCode() : AnsiString(); }
// Writes through to the owning language, so every locale of that language sees the change. Without
// an owner the value is dropped.
void TGsSystemLocale::SetLanguageCode(const AnsiString& value) {
  if (Owner && value != Owner->GetLanguageCode()) Owner->SetLanguageCode(value);
  // Done even if the owner already had this value, since the row cached here may date from before
  // the owner got it.
  ResetCache();
}
AnsiString TGsSystemLocale::GetVariant() const { return Owner ? Owner->GetVariant() : AnsiString(); }
void TGsSystemLocale::SetVariant(const AnsiString& value) {
  if (Owner && value != Owner->GetVariant()) Owner->SetVariant(value);
  ResetCache();
}
TGsScriptIndex TGsSystemLocale::GetScript() const { return Owner ? Owner->GetScript() : 0; }
void TGsSystemLocale::SetScript(TGsScriptIndex value) {
  if (Owner && value != Owner->GetScript()) Owner->SetScript(value);
  ResetCache();
}
int TGsSystemLocale::GetPrimaryLanguageId() const { return Owner ? Owner->GetPrimaryLanguageId() : 0; }
void TGsSystemLocale::SetPrimaryLanguageId(int id) {
  if (Owner && id != Owner->GetPrimaryLanguageId()) Owner->SetPrimaryLanguageId(id);
}

WideString TGsSystemLocale::GetLanguageLocalizedName() const {
  return Owner ? AnsiWide(Owner->LocalizedName) : WideString();
}
WideString TGsSystemLocale::GetLanguageNativeName() const { return Owner ? Owner->NativeName : WideString(); }
WideString TGsSystemLocale::GetLanguageVariantName() const {
  return Owner ? AnsiWide(Owner->LocalizedVariantName) : WideString();
}

// Without a table row the answer is slOther, the marker that a system language treats as not yet
// filled in.
std::uint8_t TGsCulture::GetDefaultSymbianLanguage() const {
  const TGsLocaleData* row = GetLocaleData();
  return row ? row->SymbianLanguage : static_cast<std::uint8_t>(slOther);
}
AnsiString TGsCulture::GetDefaultSymbianInstall() const {
  const TGsLocaleData* row = GetLocaleData();
  return row ? row->SymbianInstall : AnsiString();
}
std::uint8_t TGsCulture::GetDefaultPalmLanguage() const {
  const TGsLocaleData* row = GetLocaleData();
  return row ? row->PalmLanguage : 0;
}
AnsiString TGsCulture::GetDefaultOracleLanguage() const {
  const TGsLocaleData* row = GetLocaleData();
  return row ? row->OracleLanguage : AnsiString();
}

void TGsSystemLocale::CompleteDefaults() {
  TGsLocale::CompleteDefaults();
  std::uint32_t lcid = GetLcid();
  // If the platform does not know the locale, the fields below stay as they are, even those the
  // table could supply.
  if (lcid == 0 || Platform(lcid, liEnglishLanguageName).empty()) return;
  if (SubLanguage == 0) SubLanguage = GetTableSubId();
  // Reached only when the table gave no code in the base call. A locale keeps the whole
  // abbreviation, while a language keeps its first two letters.
  if (WinCode.empty()) WinCode = WideAnsi(Platform(lcid, liAbbreviatedLanguageName));
  if (LocalizedName.empty()) LocalizedName = GetDefaultLocalizedName();
  if (NativeName.empty()) NativeName = GetDefaultNativeName();
  if (SymbianLanguage == 0) SymbianLanguage = GetDefaultSymbianLanguage();
  if (SymbianInstall.empty()) SymbianInstall = GetDefaultSymbianInstall();
  if (PalmLanguage == 0) PalmLanguage = GetDefaultPalmLanguage();
  if (OracleLanguage.empty()) OracleLanguage = GetDefaultOracleLanguage();
}

// Every check that can fail comes before the first assignment, so a false result leaves this
// locale and its owner unchanged.
bool TGsSystemLocale::LoadFromWindows(std::uint32_t lcid) {
  if (Platform(lcid, liEnglishLanguageName).empty()) return false;
  bool known = false;
  std::uint32_t acp = PlatformAnsiCodePage(lcid, known);
  // A reported code page of 0 means the locale has no ANSI code page, and it is refused; a missing
  // answer is let through and treated as 1252 below.
  if (known && acp == 0) return false;
  AnsiString language, country, variant;
  TGsScriptIndex script = 0;
  // The table's codes are preferred. The platform's ISO names serve only for ids the table does
  // not list, with the script inferred from the code page.
  if (const TGsLocaleData* row = FindLocaleDataById(PrimaryLangId(lcid), SubLangId(lcid))) {
    language = row->Language;
    country = row->Country;
    variant = row->Variant;
    script = row->Script;
  } else {
    language = WideAnsi(Platform(lcid, liIso639LanguageName));
    country = WideAnsi(Platform(lcid, liIso3166CountryName));
    script = CodePageScript(known && acp ? acp : 1252);
  }
  if (language.empty() || country.empty()) return false;
  BeginUpdate();
  // Language goes before script: the owner may not be in an update of its own, and then a new
  // language resets its script to the default, which SetScript must override.
  SetLanguageCode(language);
  Country = country;
  SetVariant(variant);
  SetScript(script);
  ResetCache();
  LocalizedName = Platform(lcid, liCountryName);
  NativeName = Platform(lcid, liNativeCountryName);
  EndUpdate();
  return true;
}

void TGsSystemLocale::ReadFromLine(TGsAnsiParser& tokenizer) {
  // The language has to be set before the native name is read, because ToWide picks the code page
  // from it.
  SetPrimaryLanguageId(tokenizer.NextInteger());
  SubLanguage = tokenizer.NextInteger();
  // The results of this call and the next three are ignored; they only move the tokenizer on to
  // the native name.
  tokenizer.NextInteger();
  tokenizer.NextToken();
  tokenizer.NextToken();
  tokenizer.NextToken();
  NativeName = ToWide(tokenizer.NextToken());
  CompleteDefaults();
}

void TGsSystemLocale::WriteAttributes(TGsXmlAttributes& a) const {
  TGsLocale::WriteAttributes(a);
  a.WriteInteger(u"symbian", SymbianLanguage, GetDefaultSymbianLanguage());
  a.WriteString(u"symins", AsciiW(SymbianInstall), AsciiW(GetDefaultSymbianInstall()));
  a.WriteInteger(u"palm", PalmLanguage, GetDefaultPalmLanguage());
  a.WriteString(u"oracle", AsciiW(OracleLanguage), AsciiW(GetDefaultOracleLanguage()));
  a.WriteBoolean(u"enabled", Enabled, true);
}

// Runs inside TGsLocale::ReadFromTag after the country is set, so the defaults come from the right
// row. They mirror those in WriteAttributes.
void TGsSystemLocale::ReadPlatformAttributes(const TGsXmlAttributes& a) {
  SymbianLanguage = static_cast<std::uint8_t>(a.ReadInteger(u"symbian", GetDefaultSymbianLanguage()));
  SymbianInstall = WideAnsi(a.ReadString(u"symins", AsciiW(GetDefaultSymbianInstall())));
  PalmLanguage = static_cast<std::uint8_t>(a.ReadInteger(u"palm", GetDefaultPalmLanguage()));
  OracleLanguage = WideAnsi(a.ReadString(u"oracle", AsciiW(GetDefaultOracleLanguage())));
  Enabled = a.ReadBoolean(u"enabled", true);
}

void TGsSystemLocale::Assign(const TGsObject& source) {
  TGsLocale::Assign(source);
  const TGsSystemLocale& s = GsCast<TGsSystemLocale>(source);
  // The owner is a plain pointer and not owned, so the copy refers to the same language until
  // AddLocale points it at another.
  Owner = s.Owner;
  SymbianLanguage = s.SymbianLanguage;
  SymbianInstall = s.SymbianInstall;
  PalmLanguage = s.PalmLanguage;
  OracleLanguage = s.OracleLanguage;
  Enabled = s.Enabled;
}

bool TGsSystemLocale::IsEqual(const TGsObject& other) const {
  // A system locale is equal only with all its fields.
  const TGsSystemLocale* o = dynamic_cast<const TGsSystemLocale*>(&other);
  return o && TGsLocale::IsEqual(other) && SubLanguage == o->SubLanguage && WinCode == o->WinCode &&
         LocalizedName == o->LocalizedName && NativeName == o->NativeName && SymbianLanguage == o->SymbianLanguage &&
         SymbianInstall == o->SymbianInstall && PalmLanguage == o->PalmLanguage &&
         OracleLanguage == o->OracleLanguage && Enabled == o->Enabled;
}

std::unique_ptr<TGsSystemLocale> CloneSystemLocale(const TGsSystemLocale& locale) {
  return CloneAs<TGsSystemLocale>(locale);
}

// Within one language the country alone identifies a locale; names and ids do not count.
int TGsSystemLocales::IndexOf(const TGsSystemLocale& locale) const {
  for (int i = 0; i < Count(); ++i)
    if (GetLocale(i)->Country == locale.Country) return i;
  return -1;
}

// Returns null for a null pointer or a country already present, and the rejected locale is
// destroyed. Otherwise the list owns it and the returned pointer only refers to it.
TGsSystemLocale* TGsSystemLocales::Add(std::unique_ptr<TGsSystemLocale> locale) {
  if (!locale || IndexOf(*locale) >= 0) return nullptr;
  TGsSystemLocale* p = locale.get();
  List().Add(std::move(locale));
  return p;
}

// --- TGsLanguage ---------------------------------------------------------------------

TGsLanguage::TGsLanguage(const AnsiString& code) {
  // During construction the setters reached from SetCode are those of this class, since no derived
  // part exists yet.
  if (!code.empty()) SetCode(code);
}

void TGsLanguage::SetLanguageCode(const AnsiString& value) {
  if (value == Language) return;
  Language = value;
  LanguageChanged();
  // Needed as well as the resets in LanguageChanged, which returns early during an update and
  // would leave the old language's row cached.
  ResetCache();
}

void TGsLanguage::SetVariant(const AnsiString& value) {
  if (value == Variant) return;
  Variant = value;
  ResetCache();
}

void TGsLanguage::SetScript(TGsScriptIndex value) {
  if (value == Script) return;
  Script = value;
  ResetCache();
}

AnsiString TGsLanguage::GetDefaultWinCode() const {
  const TGsLocaleData* row = GetLocaleData();
  // The table's code is cut to two letters for a language, so DEU would give DE.
  return row ? row->WinCode.substr(0, 2) : AnsiString();
}

WideString TGsLanguage::GetDisplayName(bool /*native*/) const {
  return AnsiWide(LanguageDisplayName(Language, Script, "", true, "", "", Variant));
}

void TGsLanguage::Clear() {
  Language.clear();
  Script = 0;
  Variant.clear();
  WinCode.clear();
  ResetCache();
}

// Gives 2 for the same full code, 1 when only language and script agree, and 0 otherwise. A plain
// language measured against the same language with a country therefore scores 1.
int TGsLanguage::MatchLevel(const TGsCulture& other) const {
  if (GetCultureCode(*this) == GetCultureCode(other)) return 2;
  if (Language == other.GetLanguageCode() && Script == other.GetScript()) return 1;
  return 0;
}

void TGsLanguage::Assign(const TGsObject& source) {
  TGsCulture::Assign(source);
  const TGsLanguage& s = GsCast<TGsLanguage>(source);
  Language = s.Language;
  Script = s.Script;
  Variant = s.Variant;
  WinCode = s.WinCode;
}

bool TGsLanguage::IsEqual(const TGsObject& other) const {
  return TGsCulture::IsEqual(other);
}

void TGsLanguage::SetDefaults() {
  TGsCulture::SetDefaults();
  Clear();
}

// --- TGsSystemLanguage -----------------------------------------------------------------

TGsSystemLanguage::TGsSystemLanguage() = default;

TGsScriptIndex TGsSystemLanguage::GetDefaultScript() const {
  // Searches by language alone. The cached row will not do, as it was found with the current
  // script, the very value being chosen.
  if (const TGsLocaleData* row = FindLocaleData(Language, "", "", 0)) return row->Script;
  return CodePageScript(CodePage);
}

// Built from the stored primary id and not from the language code, so that id must be filled
// before the platform is asked about this language.
std::uint32_t TGsSystemLanguage::GetLcid() const { return MakeLangId(PrimaryLanguage, GetSubLanguageId()); }

std::uint32_t TGsSystemLanguage::GetDefaultCodePage() const {
  const TGsLocaleData* row = GetLocaleData();
  // A result of 0 tells CompleteDefaults to go on and ask for the locale's code page.
  return row ? CharsetCodePage(row->Charset) : 0;
}
AnsiString TGsSystemLanguage::GetDefaultLocalizedName() const {
  if (const TGsLocaleData* row = GetLocaleData()) return row->LanguageName;
  return WideAnsi(Platform(GetLocaleId(), liLanguageName));
}
AnsiString TGsSystemLanguage::GetDefaultLocalizedVariantName() const {
  const TGsLocaleData* row = GetLocaleData();
  // With no row the bare variant code stands in for a readable name.
  return row ? row->VariantName : Variant;
}
WideString TGsSystemLanguage::GetDefaultNativeName() const {
  return Platform(GetLocaleId(), liNativeLanguageName, CodePage);
}
WideString TGsSystemLanguage::GetDefaultNativeVariantName() const {
  if (Language == "no" && Variant == "NYNORSK") return u"nynorsk";
  return AsciiW(Variant);
}

WideString TGsSystemLanguage::GetDisplayName(bool native) const {
  if (native) return NativeName;
  return AnsiWide(LanguageDisplayName(Language, Script, "", true, LocalizedVariantName, LocalizedName, Variant));
}

void TGsSystemLanguage::CompleteDefaults() {
  TGsLanguage::CompleteDefaults();
  // The order matters: the locale id depends on the primary id, the second code page step needs
  // the locale id, and the default native name is fetched with the code page.
  if (PrimaryLanguage == 0) PrimaryLanguage = GetTablePrimaryId();
  if (CodePage == 0) CodePage = GetDefaultCodePage();
  if (CodePage == 0) CodePage = LocaleCodePage(GetLocaleId());
  if (SymbianLanguage == slOther) SymbianLanguage = GetDefaultSymbianLanguage();
  if (SymbianInstall.empty()) SymbianInstall = GetDefaultSymbianInstall();
  if (PalmLanguage == 0) PalmLanguage = GetDefaultPalmLanguage();
  if (OracleLanguage.empty()) OracleLanguage = GetDefaultOracleLanguage();
  if (LocalizedName.empty()) LocalizedName = GetDefaultLocalizedName();
  if (LocalizedVariantName.empty()) LocalizedVariantName = GetDefaultLocalizedVariantName();
  if (NativeName.empty()) NativeName = GetDefaultNativeName();
  if (NativeVariantName.empty()) NativeVariantName = GetDefaultNativeVariantName();
}

// Loads the language and adds the one locale that the id stands for. Fields are overwritten before
// the last check, so a false result can leave this object partly filled; MergeSystemLocales loads
// into a temporary for that reason.
bool TGsSystemLanguage::LoadFromWindows(std::uint32_t lcid) {
  WideString english = Platform(lcid, liEnglishLanguageName);
  if (english.empty()) return false;
  const int primary = PrimaryLangId(lcid), sub = SubLangId(lcid);
  AnsiString language, tableCountry, variant;
  TGsScriptIndex script = 0;
  bool hasIds = FindLocaleCodesById(primary, sub, language, tableCountry, script, variant);
  AnsiString country = WideAnsi(Platform(lcid, liIso3166CountryName));
  BeginUpdate();
  PrimaryLanguage = primary;
  // The search leaves the country out because a language row is wanted. A row counts only if the
  // ids themselves were found in the table.
  if (const TGsLocaleData* row = FindLocaleData(language, "", variant, script); row && hasIds) {
    Language = row->Language;
    Variant = row->Variant;
    Script = row->Script;
    LocalizedName = row->LanguageName;
    LocalizedVariantName = row->VariantName;
    SymbianLanguage = row->SymbianLanguage;
    SymbianInstall = row->SymbianInstall;
    PalmLanguage = row->PalmLanguage;
    OracleLanguage = row->OracleLanguage;
  } else {
    Language = WideAnsi(Platform(lcid, liIso639LanguageName));
    // Without a row the platform's English name supplies both parts: "Norwegian (Nynorsk)" gives
    // the name Norwegian and the variant NYNORSK.
    SplitNameAndQualifier(WideAnsi(english), LocalizedName, LocalizedVariantName);
    Variant = AsciiUpperCase(LocalizedVariantName);
    // Script 0 is a blank that EndUpdate fills. With no table row for the language,
    // GetDefaultScript uses CodePage, so the code page has to be set before the update ends.
    Script = 0;
    SymbianLanguage = slOther;
    SymbianInstall.clear();
    PalmLanguage = 0;
    OracleLanguage.clear();
  }
  // When the ids are in the table, its country wins over the platform's.
  if (hasIds) country = tableCountry;
  ResetCache();
  // A locale cannot be filed without a usable country; the test for empty must come before the
  // look at the first character.
  if (Language.empty() || country.empty() || country[0] == ' ') {
    EndUpdate();
    return false;
  }
  bool known = false;
  CodePage = PlatformAnsiCodePage(lcid, known);
  // Only a missing answer becomes 1252. A reported 0 stays and is treated as blank by
  // CompleteDefaults.
  if (!known) CodePage = 1252;
  NativeName = Platform(lcid, liNativeLanguageName, CodePage);
  if (Language == "no" && Variant == "NYNORSK") NativeVariantName = u"nynorsk";
  WinCode = WideAnsi(Platform(lcid, liAbbreviatedLanguageName)).substr(0, 2);
  // The update ends before the locale is built, because the locale reads language, variant and
  // script from this object and needs the completed script.
  EndUpdate();
  TGsSystemLocale locale(this, country);
  locale.SubLanguage = sub;
  locale.CompleteDefaults();
  AddLocale(locale);
  return true;
}

// Stores a copy, so the caller keeps its own locale. Returns null if the country is already
// listed, in which case the first entry stays.
TGsSystemLocale* TGsSystemLanguage::AddLocale(const TGsSystemLocale& locale) {
  if (Locales.IndexOf(locale) >= 0) return nullptr;
  std::unique_ptr<TGsSystemLocale> copy = CloneSystemLocale(locale);
  copy->Owner = this;
  // The copied row was found through the former owner's codes and must be looked up afresh.
  copy->ResetCache();
  return Locales.Add(std::move(copy));
}

bool TGsSystemLanguage::MatchesCulture(const TGsCulture& culture) const {
  return Language == culture.GetLanguageCode() && Script == culture.GetScript() &&
         Variant == culture.GetVariant();
}

std::unique_ptr<TGsSystemLanguage> TGsSystemLanguage::CloneLanguage() const {
  auto copy = std::make_unique<TGsSystemLanguage>();
  copy->Assign(*this);
  return copy;
}

// Copies the language's own fields but none of its locales, unlike CloneLanguage.
std::unique_ptr<TGsSystemLanguage> TGsSystemLanguage::CopyOf() const {
  auto copy = std::make_unique<TGsSystemLanguage>();
  copy->AssignFields(*this);
  return copy;
}

void TGsSystemLanguage::AssignFields(const TGsSystemLanguage& s) {
  TGsLanguage::Assign(s);
  PrimaryLanguage = s.PrimaryLanguage;
  CodePage = s.CodePage;
  SymbianLanguage = s.SymbianLanguage;
  SymbianInstall = s.SymbianInstall;
  PalmLanguage = s.PalmLanguage;
  OracleLanguage = s.OracleLanguage;
  LocalizedName = s.LocalizedName;
  LocalizedVariantName = s.LocalizedVariantName;
  NativeName = s.NativeName;
  NativeVariantName = s.NativeVariantName;
  Enabled = s.Enabled;
}

void TGsSystemLanguage::Assign(const TGsObject& source) {
  const TGsSystemLanguage& s = GsCast<TGsSystemLanguage>(source);
  // Clearing the locales below would destroy the source's own if both were the same object.
  if (&s == this) return;
  AssignFields(s);
  Locales.Clear();
  // Going through AddLocale makes this language the owner of every copied locale.
  for (int i = 0; i < s.Locales.Count(); ++i) AddLocale(*s.Locales.GetLocale(i));
}

bool TGsSystemLanguage::IsEqual(const TGsObject& other) const {
  const TGsSystemLanguage* o = dynamic_cast<const TGsSystemLanguage*>(&other);
  if (!o || !TGsLanguage::IsEqual(other)) return false;
  if (WinCode != o->WinCode || PrimaryLanguage != o->PrimaryLanguage || CodePage != o->CodePage || SymbianLanguage != o->SymbianLanguage ||
      SymbianInstall != o->SymbianInstall || PalmLanguage != o->PalmLanguage ||
      OracleLanguage != o->OracleLanguage || LocalizedName != o->LocalizedName ||
      LocalizedVariantName != o->LocalizedVariantName || NativeName != o->NativeName ||
      NativeVariantName != o->NativeVariantName || Enabled != o->Enabled || Locales.Count() != o->Locales.Count())
    return false;
  // Locales are compared position by position, so the same set in a different order counts as
  // unequal.
  for (int i = 0; i < Locales.Count(); ++i)
    if (!Locales.GetLocale(i)->IsEqual(*o->Locales.GetLocale(i))) return false;
  return true;
}

void TGsSystemLanguage::SetDefaults() {
  TGsLanguage::SetDefaults();
  PrimaryLanguage = 0;
  CodePage = 0;
  // Blank is slOther here and not 0, matching the test in CompleteDefaults.
  SymbianLanguage = slOther;
  SymbianInstall.clear();
  PalmLanguage = 0;
  OracleLanguage.clear();
  LocalizedName.clear();
  LocalizedVariantName.clear();
  NativeName.clear();
  NativeVariantName.clear();
  Enabled = true;
  Locales.Clear();
}

void TGsSystemLanguage::WriteAttributes(TGsXmlAttributes& a) const {
  a.WriteString(u"id", AsciiW(GetCultureCode(*this)), u"");
  const bool hasRow = GetLocaleData() != nullptr;
  a.WriteInteger(u"primary", PrimaryLanguage, GetTablePrimaryId(), hasRow);
  // An unknown code page is not written, so reading the file back falls to the table's default.
  if (CodePage != 0) a.WriteInteger(u"codepage", static_cast<int>(CodePage), static_cast<int>(GetDefaultCodePage()));
  a.WriteString(u"wincode", AsciiW(WinCode), AsciiW(GetDefaultWinCode()));
  a.WriteInteger(u"symbian", SymbianLanguage, GetDefaultSymbianLanguage());
  a.WriteString(u"symins", AsciiW(SymbianInstall), AsciiW(GetDefaultSymbianInstall()));
  a.WriteInteger(u"palm", PalmLanguage, GetDefaultPalmLanguage());
  a.WriteString(u"oracle", AsciiW(OracleLanguage), AsciiW(GetDefaultOracleLanguage()));
  a.WriteString(u"localized", AnsiWide(LocalizedName), AnsiWide(GetDefaultLocalizedName()));
  a.WriteString(u"localizedvar", AnsiWide(LocalizedVariantName), AnsiWide(GetDefaultLocalizedVariantName()));
  a.WriteString(u"native", NativeName, GetDefaultNativeName());
  a.WriteString(u"nativevar", NativeVariantName, GetDefaultNativeVariantName());
  a.WriteBoolean(u"enabled", Enabled, true);
}

void TGsSystemLanguage::WriteChildren(TGsXmlFile& file) const {
  for (int i = 0; i < Locales.Count(); ++i) Locales.GetLocale(i)->WriteToXml(file);
}

void TGsSystemLanguage::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  BeginUpdate();
  // Runs as a nested update: its own EndUpdate only lowers the counter, and blanks are completed
  // after all attributes and locales have been read.
  SetCode(WideAnsi(a.ReadString(u"id", u"")));
  ResetCache();
  PrimaryLanguage = a.ReadInteger(u"primary", GetTablePrimaryId());
  CodePage = static_cast<std::uint32_t>(a.ReadInteger(u"codepage", static_cast<int>(GetDefaultCodePage())));
  WinCode = WideAnsi(a.ReadString(u"wincode", AsciiW(GetDefaultWinCode())));
  SymbianLanguage = static_cast<std::uint8_t>(a.ReadInteger(u"symbian", GetDefaultSymbianLanguage()));
  SymbianInstall = WideAnsi(a.ReadString(u"symins", AsciiW(GetDefaultSymbianInstall())));
  PalmLanguage = static_cast<std::uint8_t>(a.ReadInteger(u"palm", GetDefaultPalmLanguage()));
  OracleLanguage = WideAnsi(a.ReadString(u"oracle", AsciiW(GetDefaultOracleLanguage())));
  LocalizedName = WideAnsi(a.ReadString(u"localized", AnsiWide(GetDefaultLocalizedName())));
  LocalizedVariantName = WideAnsi(a.ReadString(u"localizedvar", AnsiWide(GetDefaultLocalizedVariantName())));
  NativeName = a.ReadString(u"native", GetDefaultNativeName());
  NativeVariantName = a.ReadString(u"nativevar", GetDefaultNativeVariantName());
  Enabled = a.ReadBoolean(u"enabled", true);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Both forms of element are accepted, with and without content; other nodes, such as text
    // between elements, are passed over.
    if (!child || (child->Kind != xnElement && child->Kind != xnEmptyElement)) continue;
    if (child->Name != u"locale") continue;
    // The locale gets its owner before loading because its defaults depend on the language's
    // codes, which are already set at this point. If a country appears twice, the first one is
    // kept.
    TGsSystemLocale locale(this);
    locale.LoadFromTag(child);
    AddLocale(locale);
  }
  EndUpdate();
}

// --- TGsSystemLanguages ---------------------------------------------------------------------

TGsSystemLanguages::TGsSystemLanguages() { UseProgramFiles("glossant"); }

// Sets one path in the configuration folder, where Save writes, and one beside the program's
// files, which Load uses only if the first does not exist.
void TGsSystemLanguages::UseProgramFiles(const std::string& programName) {
  FileName = ConfigDir() + "/" + programName + ".gsl";
  FallbackFileName = ProgramFilePath(programName + ".gsl");
}

int TGsSystemLanguages::IndexOf(const TGsSystemLanguage& language) const {
  return IndexOf(language.Language, language.Script, language.Variant);
}

// Code, script and variant together form the key, so one language written in two scripts takes two
// entries.
int TGsSystemLanguages::IndexOf(const AnsiString& code, TGsScriptIndex script, const AnsiString& variant) const {
  for (int i = 0; i < Count(); ++i) {
    const TGsSystemLanguage* l = GetLanguage(i);
    if (l->Language == code && l->Variant == variant && l->Script == script) return i;
  }
  return -1;
}

TGsSystemLanguage* TGsSystemLanguages::Find(const AnsiString& code, TGsScriptIndex script,
                                            const AnsiString& variant) const {
  int i = IndexOf(code, script, variant);
  return i >= 0 ? GetLanguage(i) : nullptr;
}

// A language already listed is returned unchanged and the argument's other fields and locales are
// ignored. Otherwise a full copy is stored, and the list owns what the result points to.
TGsSystemLanguage* TGsSystemLanguages::Add(const TGsSystemLanguage& language) {
  int i = IndexOf(language);
  if (i >= 0) return GetLanguage(i);
  std::unique_ptr<TGsSystemLanguage> copy = language.CloneLanguage();
  TGsSystemLanguage* p = copy.get();
  List().Add(std::move(copy));
  return p;
}

void TGsSystemLanguages::Sort() {
  TGsItems::Sort();
  for (int i = 0; i < Count(); ++i) GetLanguage(i)->Locales.Sort();
}

// Each platform locale is loaded as a language with a single locale, and those sharing a key
// gather under one entry. With replaceExisting false, German for Germany followed by German for
// Austria gives one new language with two locales, and added is 1.
void TGsSystemLanguages::MergeSystemLocales(int& added, int& updated, bool replaceExisting) {
  added = updated = 0;
  std::vector<std::uint32_t> locales;
  GetSupportedLocales(locales);
  for (std::uint32_t lcid : locales) {
    TGsSystemLanguage temporary;
    // Ids that cannot be loaded are skipped and appear in neither count.
    if (!temporary.LoadFromWindows(lcid) || temporary.Language.empty()) continue;
    TGsSystemLanguage* existing = Find(temporary.Language, temporary.Script, temporary.Variant);
    if (!existing) {
      Add(temporary);
      ++added;
      continue;
    }
    if (replaceExisting) {
      existing->Assign(temporary);
      ++updated;
    }
    for (int i = 0; i < temporary.Locales.Count(); ++i) existing->AddLocale(*temporary.Locales.GetLocale(i));
  }
  if (added > 0) Sort();
}

// Entries read from the file join those already in the list, which is not cleared first; on a
// shared key the existing entry stays.
void TGsSystemLanguages::Load() {
  std::string source = FileName;
  if (!std::filesystem::exists(source) && !FallbackFileName.empty() && std::filesystem::exists(FallbackFileName))
    source = FallbackFileName;
  if (std::filesystem::exists(source)) {
    TGsXmlFile file(u"languages");
    file.LoadFromFile(source);
    if (file.Root) {
      Version = WideAnsi(file.Root->Attributes.ReadString(u"version", u""));
      for (int i = 0; i < file.Root->ChildCount(); ++i) {
        TGsXmlTag* child = file.Root->GetChild(i);
        if (!child || child->Name != u"language") continue;
        TGsSystemLanguage language;
        language.LoadFromTag(child);
        Add(language);
      }
    }
    // The merge can bring in languages the platform has but the file lacks. The file is rewritten
    // only if there were some.
    if (MergeOnLoad) {
      int added = 0, updated = 0;
      MergeSystemLocales(added, updated, false);
      if (added > 0) {
        Sort();
        // Written to FileName even if the list came from the fallback, so the next Load finds the
        // merged copy first.
        Save();
      }
    }
    return;
  }
  // With neither file present the list is built from the platform alone and saved for the next
  // run.
  int added = 0, updated = 0;
  MergeSystemLocales(added, updated, false);
  Save();
}

// Produces the same document as Save but in memory, so a change to the layout belongs in both.
std::string TGsSystemLanguages::SaveToString() const {
  TGsXmlFile file(u"languages");
  std::ostringstream out;
  file.BeginWriteStream(out);
  TGsXmlAttributes attributes;
  if (!Version.empty()) attributes.AddString(u"version", AsciiW(Version));
  file.WriteStartTag(u"languages", &attributes);
  for (int i = 0; i < Count(); ++i) GetLanguage(i)->WriteToXml(file);
  file.WriteEndTag();
  // Writing must be finished before the text is taken from the stream.
  file.EndWrite();
  return out.str();
}

void TGsSystemLanguages::Save() const {
  std::filesystem::path path(FileName);
  // A bare file name has no parent folder, and there is nothing to create for it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  TGsXmlFile file(u"languages");
  file.BeginWrite(FileName);
  TGsXmlAttributes attributes;
  if (!Version.empty()) attributes.AddString(u"version", AsciiW(Version));
  file.WriteStartTag(u"languages", &attributes);
  for (int i = 0; i < Count(); ++i) GetLanguage(i)->WriteToXml(file);
  file.WriteEndTag();
  file.EndWrite();
}

TGsSystemLanguages& SystemLanguages() {
  // Built on the first call and shared from then on. The constructor only sets the file paths, so
  // the list stays empty until Load or another method fills it.
  static TGsSystemLanguages languages;
  return languages;
}

}  // namespace gs
