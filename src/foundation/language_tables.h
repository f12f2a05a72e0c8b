// The fixed language data of the system and the lookups over it: scripts,
// the locale table (language and country codes, Windows language ids,
// charsets, encodings, Palm OS, Symbian and Oracle codes, display names), the
// encoding choices, the font-signature charsets and the Palm OS and Symbian
// language enumerations.
//
// Every language and locale is named by a locale code
//   language[_COUNTRY[_VARIANT]][.script]     (zh_TW, sr_SP.lat, no__NYNORSK)
// where the script part stands only when it differs from the default script
// of the code without it.
//
// Windows national-language data (locale ids, abbreviations, native names,
// default ANSI code page, font signature) does not exist on Linux. The locale
// table is our stand-in for it: the "platform" answers below come from
// checked-in data, so files written from them are the same on every machine.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "foundation/code_pages.h"
#include "platform/text_types.h"

namespace gs {

// --- Scripts ---------------------------------------------------------------

constexpr int kScriptCount = 24;

struct TGsScriptData {
  AnsiString DisplayName;
  AnsiString Keyword;  // lower case
  AnsiString Code;     // three letters, the script part of a locale code
};

// --- Encodings and charsets --------------------------------------------------

// The encoding names a locale offers, one per family ('' where it has none).
using LocaleEncodingNames = std::array<const char*, 10>;

struct TGsEncodingData {
  AnsiString Name;
  AnsiString Description;
  TGsEncodingFamily Family = efUtf8;
};

struct TGsFontSignatureCharset {
  std::uint8_t Charset;
  std::uint32_t CodePage;
  std::uint8_t RightToLeft;
};

constexpr std::uint8_t kAnsiCharset = 0;
constexpr std::uint8_t kDefaultCharset = 1;

using TGsCharsets = std::bitset<256>;

// --- Palm OS and Symbian languages ------------------------------------------

enum TGsPalmLanguageType : std::uint8_t {
  plEnglish, plFrench, plGerman, plItalian, plSpanish, plUnused, plJapanese, plDutch, plAfar,
  plAbkhazian, plAfrikaans, plAmharic, plArabic, plAssamese, plAymara, plAzerbaijani, plBashkir,
  plByelorussian, plBulgarian, plBihari, plBislama, plBengali, plTibetan, plBreton, plCatalan,
  plCorsican, plCzech, plWelsh, plDanish, plBhutani, plGreek, plEsperanto, plEstonian, plBasque,
  plPersian, plFinnish, plFiji, plFaroese, plFrisian, plIrish, plScotsGaelic, plGalician,
  plGuarani, plGujarati, plHausa, plHindi, plCroatian, plHungarian, plArmenian, plInterlingua,
  plInterlingue, plInupiak, plIndonesian, plIcelandic, plHebrew, plYiddish, plJavanese,
  plGeorgian, plKazakh, plGreenlandic, plCambodian, plKannada, plKorean, plKashmiri, plKurdish,
  plKirghiz, plLatin, plLingala, plLaothian, plLithuanian, plLatvian, plMalagasy, plMaori,
  plMacedonian, plMalayalam, plMongolian, plMoldavian, plMarathi, plMalay, plMaltese, plBurmese,
  plNauru, plNepali, plNorwegian, plOccitan, plAfan, plOriya, plPunjabi, plPolish, plPashto,
  plPortuguese, plQuechua, plRhaetoRomance, plKurundi, plRomanian, plRussian, plKinyarwanda,
  plSanskrit, plSindhi, plSangho, plSerboCroatian, plSinghalese, plSlovak, plSlovenian,
  plSamoan, plShona, plSomali, plAlbanian, plSerbian, plSiswati, plSesotho, plSudanese,
  plSwedish, plSwahili, plTamil, plTelugu, plTajik, plThai, plTigrinya, plTurkmen, plTagalog,
  plSetswana, plTonga, plTurkish, plTsonga, plTatar, plTwi, plUkrainian, plUrdu, plUzbek,
  plVietnamese, plVolapuk, plWolof, plXhosa, plYoruba, plChinese, plZulu
};
constexpr int kPalmLanguageCount = 137;

enum TGsSymbianLanguage : std::uint8_t {
  slTest, slEnglish, slFrench, slGerman, slSpanish, slItalian, slSwedish, slDanish, slNorwegian,
  slFinnish, slAmerican, slSwissFrench, slSwissGerman, slPortuguese, slTurkish, slIcelandic,
  slRussian, slHungarian, slDutch, slBelgianFlemish, slAustralian, slBelgianFrench, slAustrian,
  slNewZealand, slInternationalFrench, slCzech, slSlovak, slPolish, slSlovenian,
  slTaiwanChinese, slHongKongChinese, slPrcChinese, slJapanese, slThai, slAfrikaans,
  slAlbanian, slAmharic, slArabic, slArmenian, slAzerbaijani, slBelarussian, slBengali,
  slBulgarian, slBurmese, slCatalan, slCroatian, slCanadianEnglish, slInternationalEnglish,
  slSouthAfricanEnglish, slEstonian, slFarsi, slCanadianFrench, slScotsGaelic, slGeorgian,
  slGreek, slCyprusGreek, slGujarati, slHebrew, slHindi, slIndonesian, slIrish, slSwissItalian,
  slKannada, slKazakh, slKhmer, slKorean, slLao, slLatvian, slLithuanian, slMacedonian,
  slMalay, slMalayalam, slMarathi, slMoldavian, slMongolian, slNorwegianNynorsk,
  slBrazilianPortuguese, slPunjabi, slRomanian, slSerbian, slSinhalese, slSomali,
  slInternationalSpanish, slLatinAmericanSpanish, slSwahili, slFinlandSwedish, slTajik,
  slTamil, slTelugu, slTibetan, slTigrinya, slCyprusTurkish, slTurkmen, slUkrainian, slUrdu,
  slUzbek, slVietnamese, slWelsh, slZulu, slOther
};
constexpr int kSymbianLanguageCount = 100;

// --- The locale table ---------------------------------------------------------

struct TGsLocaleData {
  AnsiString LanguageName;  // user-visible names, set by InitLocaleNames
  AnsiString CountryName;
  AnsiString VariantName;
  AnsiString Language;  // lower case, two or three letters
  AnsiString Country;   // upper case; '' or two blanks for none
  AnsiString Variant;
  TGsScriptIndex Script = kScriptLatin;
  const LocaleEncodingNames* Encodings = nullptr;
  int PrimaryLanguage = 0;
  int SubLanguage = 0;
  AnsiString WinCode;  // the Windows three-letter abbreviation
  std::uint8_t Charset = kDefaultCharset;
  std::uint8_t PalmLanguage = plEnglish;
  std::uint8_t PalmCountry = 0;
  std::uint8_t SymbianLanguage = slOther;
  AnsiString SymbianInstall;
  AnsiString OracleLanguage;
  AnsiString OracleLanguageName;
  AnsiString OracleTerritory;
};

constexpr int kLocaleRowCount = 165;
constexpr int kLanguageCount = 83;

// The whole table: kLocaleRowCount rows and the sentinel row (empty
// Language) after them.
const std::vector<TGsLocaleData>& LocaleTable();

using TGsLocaleRows = std::vector<const TGsLocaleData*>;

// --- Codes and rows -------------------------------------------------------------

AnsiString JoinLocaleCode(const AnsiString& language, const AnsiString& country,
                          const AnsiString& variant, const AnsiString& separator);
// The first three fields of the code split at the separator.
void SplitLocaleCode(const AnsiString& code, const AnsiString& separator, AnsiString& language,
                     AnsiString& country, AnsiString& variant);
AnsiString MakeLocaleCode(const AnsiString& language, const AnsiString& country,
                          const AnsiString& variant, TGsScriptIndex script);
void ParseLocaleCode(const AnsiString& code, AnsiString& language, AnsiString& country,
                     AnsiString& variant, TGsScriptIndex& script);

// Empty arguments (and script 0) match any value.
const TGsLocaleData* FindLocaleData(const AnsiString& language, const AnsiString& country,
                                    const AnsiString& variant, TGsScriptIndex script);
const TGsLocaleData* FindLocaleDataOfCode(const AnsiString& code);
bool IsUnknownLocale(const AnsiString& language, const AnsiString& country,
                     const AnsiString& variant, TGsScriptIndex script);
const TGsLocaleData* FindLocaleDataById(int primary, int sub);
bool IsUnknownLanguageId(int primary, int sub);
int ListLanguages(TGsLocaleRows& list);
int ListLanguageCountries(TGsLocaleRows& list, const AnsiString& language, TGsScriptIndex script,
                          const AnsiString& variant);
int ListOracleLanguages(TGsLocaleRows& list);
int ListSymbianInstallLanguages(TGsLocaleRows& list);
TGsScripts LanguageScripts(const AnsiString& language);
TGsCharsets LanguageCharsets(const AnsiString& language);
int ListLanguageCodePages(const AnsiString& language, std::vector<std::uint32_t>& list);
// The language part of a code: the text up to the first '_' or '.'.
AnsiString LanguagePartOfCode(const AnsiString& code);

// --- Scripts ------------------------------------------------------------------

TGsScriptData GetScriptData(TGsScriptIndex script);
AnsiString GetScriptName(TGsScriptIndex script);
// The ISO 15924 code of a script ("Latn", "Hant"); '' for the default row.
const char* GetScriptIsoCode(TGsScriptIndex script);
TGsScriptIndex ScriptFromName(const AnsiString& text, TGsScriptIndex defaultScript);
TGsScriptIndex DefaultScript(const AnsiString& language, const AnsiString& country,
                             const AnsiString& variant);
TGsScriptIndex DefaultScriptOfCode(const AnsiString& code);
bool IsRightToLeftScript(TGsScriptIndex script);
int ScriptWritingClass(TGsScriptIndex script);
int LanguageWritingClass(const AnsiString& language);

// --- Windows ids ----------------------------------------------------------------

constexpr std::uint32_t MakeLangId(int primary, int sub) {
  return static_cast<std::uint32_t>((primary & 0x3FF) | (sub << 10)) & 0xFFFF;
}
constexpr int PrimaryLangId(std::uint32_t lcid) { return static_cast<int>(lcid & 0x3FF); }
constexpr int SubLangId(std::uint32_t lcid) { return static_cast<int>((lcid >> 10) & 0x3F); }

AnsiString LcidToLocaleCode(std::uint32_t lcid);
std::uint32_t CultureToLangId(const AnsiString& language, const AnsiString& country,
                              TGsScriptIndex script, const AnsiString& variant);
std::uint32_t LocaleCodeToLcid(const AnsiString& code);
std::uint32_t CultureLcid(std::uint32_t langId, const AnsiString& language,
                          const AnsiString& country, TGsScriptIndex script,
                          const AnsiString& variant);
int CultureSubLanguageId(const AnsiString& language, const AnsiString& country, int primary,
                         const AnsiString& variant, TGsScriptIndex script);
AnsiString PrimaryIdToLanguageCode(int primary);
int LanguageCodeToPrimaryId(const AnsiString& language);
// Leaves Country untouched when Primary is below 1 or Sub is 0.
void SubIdToCountryCode(int primary, int sub, AnsiString& country);
bool FindLocaleBySubId(int primary, int sub, AnsiString& country, TGsScriptIndex& script,
                       AnsiString& variant);
bool FindLocaleCodesById(int primary, int sub, AnsiString& language, AnsiString& country,
                         TGsScriptIndex& script, AnsiString& variant);
AnsiString LcidAbbreviation(std::uint32_t lcid);
// Extension with its leading dot: ".FRC" gives the French Canadian locale.
std::uint32_t LcidOfAbbreviation(const AnsiString& extension);
std::uint32_t LcidOfFileExtension(const std::string& fileName);
int GetSupportedLocales(std::vector<std::uint32_t>& list);
int CultureSupport(const AnsiString& language, const AnsiString& country,
                   const AnsiString& variant, TGsScriptIndex script);
// The locale of the system's own locale data (ICU's id) that stands for the
// codes: the one of the table's locale id for them when the system has data
// for it, else the one the codes spell; '' when the system knows neither.
std::string SystemLocaleOf(const AnsiString& language, const AnsiString& country,
                           const AnsiString& variant, TGsScriptIndex script);

// The locale information the platform gives for a locale id. The answers
// come from the locale table (see the unit comment); a neutral id (sub
// language 0) answers for the language's first row.
enum TGsLocaleInfo {
  liEnglishLanguageName,
  liEnglishCountryName,
  liLanguageName,  // in the user-interface language
  liCountryName,
  liNativeLanguageName,
  liNativeCountryName,
  liAbbreviatedLanguageName,
  liDefaultAnsiCodePage,  // decimal text, "0" for a Unicode-only locale
  liIso639LanguageName,
  liIso3166CountryName,
};
// False (and Value untouched) when the platform has no such locale or no
// such information for it.
bool GetPlatformLocaleInfo(std::uint32_t lcid, TGsLocaleInfo info, WideString& value);
// The platform's text, or Default. The code page is kept for callers that
// pass it; the platform texts are Unicode already.
WideString GetLocaleStringW(std::uint32_t lcid, TGsLocaleInfo info, const WideString& defaultText,
                            std::uint32_t codePage);

// --- Names ------------------------------------------------------------------------

AnsiString GetLanguageName(const AnsiString& language, TGsScriptIndex script,
                           const AnsiString& variant);
AnsiString GetCountryName(const AnsiString& language, const AnsiString& country,
                          TGsScriptIndex script);
AnsiString GetDefaultCountryCode(const AnsiString& language, TGsScriptIndex script);
AnsiString LcidLanguageName(std::uint32_t lcid);
WideString LcidNativeLanguageName(std::uint32_t lcid, std::uint32_t codePage);
// The display names take the platform's English language name while the
// table's names are not loaded (the console builder never loads them).
AnsiString LanguageDisplayName(const AnsiString& language, TGsScriptIndex script,
                               const AnsiString& country, bool withQualifier,
                               const AnsiString& variantName, const AnsiString& languageName,
                               const AnsiString& variant);
AnsiString CountryDisplayName(const AnsiString& language, const AnsiString& country,
                              TGsScriptIndex script, const AnsiString& countryName,
                              const AnsiString& variant);
AnsiString LocaleDisplayName(const AnsiString& language, const AnsiString& country,
                             TGsScriptIndex script, bool withQualifier,
                             const AnsiString& variantName, const AnsiString& countryName,
                             const AnsiString& languageName, const AnsiString& variant);
AnsiString CultureDisplayName(const AnsiString& language, const AnsiString& country,
                              TGsScriptIndex script, const AnsiString& variant);
AnsiString GetLocaleDisplayName(const AnsiString& code);
AnsiString LocaleCodeDisplayName(const AnsiString& code, const AnsiString& languageName,
                                 const AnsiString& countryName, bool withQualifier,
                                 const AnsiString& variantName);
// Leave Code untouched when no row matches.
void LocaleCodeOfName(const AnsiString& name, AnsiString& code);
void LanguageCodeOfName(const AnsiString& name, AnsiString& language);

// --- Encodings, charsets and code pages ----------------------------------------------

std::uint32_t CultureCodePage(const AnsiString& language, TGsScriptIndex script,
                              const AnsiString& country, const AnsiString& variant);
AnsiString FindLocaleEncodingName(const AnsiString& language, const AnsiString& country,
                                  const AnsiString& variant, TGsEncodingFamilies families,
                                  TGsScriptIndex script);
AnsiString LocaleCodeEncodingName(const AnsiString& code, TGsEncodingFamilies families);
bool GetEncodingData(const AnsiString& name, TGsEncodingData& data);
TGsEncodingData EncodingDataFromCodePage(const TGsCodePageData& row);
const std::array<TGsEncodingData, 4>& EncodingTable();
std::uint32_t LocaleCodeCharsetCodePage(const AnsiString& code);
const std::array<TGsFontSignatureCharset, 32>& FontSignatureCharsets();
std::uint8_t CodePageCharset(std::uint32_t codePage);
std::uint32_t CharsetCodePage(std::uint8_t charset);
std::uint8_t ScriptCharset(TGsScriptIndex script);
TGsFontSignatureCharset GetLocaleFontInfo(std::uint32_t lcid);
std::uint8_t LocaleCharset(std::uint32_t lcid);
std::uint8_t LocaleRightToLeft(std::uint32_t lcid);
std::uint8_t CultureCharset(const AnsiString& language, const AnsiString& country,
                            const AnsiString& variant, TGsScriptIndex script);
bool IsCodePageInstalled(std::uint32_t codePage);

// --- Platform codes ------------------------------------------------------------------

AnsiString FindOracleLanguage(const AnsiString& language, const AnsiString& country,
                              TGsScriptIndex script, const AnsiString& variant);
AnsiString LocaleCodeToOracleLanguage(const AnsiString& code);
TGsSymbianLanguage CultureSymbianLanguage(const AnsiString& language, const AnsiString& country,
                                          TGsScriptIndex script, const AnsiString& variant);
AnsiString SymbianLanguageToLocaleCode(TGsSymbianLanguage symbian);
AnsiString SymbianLanguageName(TGsSymbianLanguage symbian);
int NeutralLanguageVariant(const AnsiString& language, TGsScriptIndex script,
                           const AnsiString& variant);

// --- Keyboard ------------------------------------------------------------------------
// Linux has no per-process keyboard-layout switching that a program may
// drive; both calls do nothing and report no previous layout (0).
std::uintptr_t ActivateKeyboardLayoutFor(std::uint32_t langId);
std::uintptr_t RestoreKeyboardLayout();

// --- Start-up --------------------------------------------------------------------------

void SetLocaleNames(const AnsiString& language, const AnsiString& country,
                    const AnsiString& languageName, const AnsiString& variantName,
                    const AnsiString& variant, TGsScriptIndex script,
                    const AnsiString& countryName);
// Names of the locale rows and descriptions of the encoding rows from the
// string table, in the current user-interface language.
void InitLocaleNames();
// Clears them again (the state before InitLocaleNames; the console builder's).
void ClearLocaleNames();
// Lets the code-page layer map locale ids to ICU locale names and default
// ANSI code pages through the locale table.
void InstallLocaleTableMappings();

}  // namespace gs
