/*
 * Builds the locale table in memory and answers lookups on it: between locale codes such as
 * "en_US", Windows language ids, scripts, charsets, code pages, encodings and display names. The
 * rows are made from the source table on first use and keep its order, so a row's index also finds
 * its source. Most searches walk the rows from the top and take the first match, which makes the
 * row order part of the behaviour. Display names start out empty: InitLocaleNames or
 * SetLocaleNames fills them, and until then the name functions fall back on the English texts of
 * the source rows. InstallLocaleTableMappings gives the platform layer two callbacks that read the
 * same table.
 */
#include "foundation/language_tables.h"

#include <algorithm>
#include <filesystem>

#include "foundation/language_data.h"
#include "foundation/language_strings.h"
#include "platform/ascii_text.h"
#include "platform/resource_string.h"
#include "platform/system_locales.h"
#include "platform/unicode.h"

namespace gs {

namespace {

using language_data::kLocaleRows;
using language_data::LocaleRowSource;

// --- small text helpers (codes are ASCII) -----------------------------------


AnsiString DecimalText(long long value) { return std::to_string(value); }

// The whole text as a decimal number (an optional sign, then digits).
bool ReadDecimal(const AnsiString& text, long long& value) {
  // On failure value stays as it was. A lone sign, a blank or trailing text makes the whole number
  // invalid, so "12a" is refused rather than read as 12.
  if (text.empty()) return false;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Checking after each digit keeps the next multiplication far inside 64 bits. The limit
    // applies to the magnitude, before the sign, so -2147483647 is the lowest number accepted.
    if (v > 0x7FFFFFFF) return false;
  }
  value = text[0] == '-' ? -v : v;
  return true;
}

// The cast cannot lose anything, because ReadDecimal refuses magnitudes above 2147483647. A result
// of 0 may mean either "0" or text that is not a number.
int DecimalOrZero(const AnsiString& text) {
  long long v = 0;
  return ReadDecimal(text, v) ? static_cast<int>(v) : 0;
}

// Converts with the active ANSI code page, so the bytes of a non-ASCII name depend on the
// machine's setting.
AnsiString ToAnsi(const WideString& text) { return text.empty() ? AnsiString() : WideToAnsiCP(text, kCpAcp); }
AnsiString ResAnsi(const ResourceString& rs) { return ToAnsi(LoadResString(rs)); }

// The text before the first occurrence of Separator; all of it without one.
AnsiString UpToChar(const AnsiString& text, char separator) {
  // The separator itself is dropped: "Spanish (Spain)" cut at a blank gives "Spanish". A text that
  // begins with the separator gives an empty result.
  std::size_t p = text.find(separator);
  return p == AnsiString::npos ? text : text.substr(0, p);
}

// --- scripts ------------------------------------------------------------------

struct ScriptRow {
  const ResourceString* displayName;
  // Only handed out through GetScriptData; parsing a locale code does not look at it.
  const char* keyword;
  // The spelling that follows the dot in a locale code. MakeLocaleCode writes it and
  // ScriptFromName reads it back, so changing one breaks codes already stored.
  const char* code;
};

// Indexed directly by TGsScriptIndex, so the order must follow the script constants and the list
// in GetScriptIsoCode. Row 0 stands for no particular script and also serves indexes that are out
// of range.
const ScriptRow kScripts[kScriptCount] = {
    {&SScriptDefault, "default", "def"},
    {&SScriptLatin, "latin", "lat"},
    {&SScriptGreek, "greek", "gre"},
    {&SScriptCyrillic, "cyrillic", "cyr"},
    {&SScriptArabic, "arabic", "ara"},
    {&SScriptHebrew, "hebrew", "heb"},
    {&SScriptJapanese, "japanese", "jap"},
    {&SScriptChineseTraditional, "chinesetraditional", "tra"},
    {&SScriptChineseSimplified, "chinesesimplified", "sim"},
    {&SScriptKorean, "korean", "kor"},
    {&SScriptThai, "thai", "tha"},
    {&SScriptArmenian, "armenian", "arm"},
    {&SScriptGeorgian, "georgian", "geo"},
    {&SScriptSyriac, "syriac", "syr"},
    {&SScriptDhivesAkuru, "dhives", "dhi"},
    {&SScriptDevanagari, "devanagari", "dev"},
    {&SScriptBengali, "bengali", "ben"},
    {&SScriptGurmukhi, "gurmukhi", "gur"},
    {&SScriptOriya, "oriya", "ori"},
    {&SScriptTamil, "tamil", "tam"},
    {&SScriptTelugu, "telugu", "tel"},
    {&SScriptKannada, "kannada", "kan"},
    {&SScriptMalayalam, "malayalam", "mal"},
    {&SScriptGujarati, "gujarati", "guj"},
};

// --- encoding sets ------------------------------------------------------------

#define GS_UNICODE_NAMES "utf-8", "unicode", "unicodeFFFE", "unicode-escape"
// Rows follow the EncodingSet enum and columns follow TGsEncodingFamily, so neither can be
// reordered alone. The macro fills the four Unicode columns that the sets have in common. An empty
// string means that the set has no encoding of that family, and searches pass over it.
const LocaleEncodingNames kEncodingSets[language_data::kEncodingSetCount] = {
    {GS_UNICODE_NAMES, "", "", "", "", "", ""},
    {GS_UNICODE_NAMES, "windows-1252", "iso-8859-1", "macintosh", "ibm850", "ebcdic-1047", ""},
    {GS_UNICODE_NAMES, "windows-1252", "iso-8859-1", "x-mac-icelandic", "ibm861",
     "x-ebcdic-icelandic-euro", ""},
    {GS_UNICODE_NAMES, "windows-1250", "iso-8859-2", "macintosh", "ibm852", "CP870", ""},
    {GS_UNICODE_NAMES, "windows-1257", "iso-8859-4", "x-mac-latin", "ibm852", "CP870", ""},
    {GS_UNICODE_NAMES, "windows-1254", "iso-8859-9", "x-mac-turkish", "ibm857", "CP1026", ""},
    {GS_UNICODE_NAMES, "windows-1253", "iso-8859-7", "x-mac-greek", "ibm869", "x-EBCDIC-Greek", ""},
    {GS_UNICODE_NAMES, "windows-1251", "iso-8859-5", "x-mac-cyrillic", "ibm855",
     "x-EBCDIC-CyrillicRussian", "koi8-r"},
    {GS_UNICODE_NAMES, "windows-1251", "iso-8859-5", "x-mac-ukraine", "ibm855",
     "x-EBCDIC-CyrillicRussian", "koi8-u"},
    {GS_UNICODE_NAMES, "windows-1256", "iso-8859-6", "x-mac-arabic", "DOS-864", "x-EBCDIC-Arabic", ""},
    {GS_UNICODE_NAMES, "windows-1255", "iso-8859-8", "x-mac-hebrew", "DOS-862", "x-EBCDIC-Hebrew", ""},
    {GS_UNICODE_NAMES, "big5", "iso-2022-tw", "x-mac-chinesetrad", "", "x-EBCDIC-TraditionalChinese",
     ""},
    {GS_UNICODE_NAMES, "gb2312", "iso-2022-cn", "x-mac-chinesesimp", "", "x-EBCDIC-SimplifiedChinese",
     "GB18030"},
    {GS_UNICODE_NAMES, "shift_jis", "iso-2022-jp", "x-mac-japanese", "", "x-EBCDIC-JapaneseAndKana",
     "euc-jp"},
    {GS_UNICODE_NAMES, "ks_c_5601-1987", "iso-2022-kr", "x-mac-korean", "",
     "x-EBCDIC-KoreanAndKoreanExtended", "euc-kr"},
    {GS_UNICODE_NAMES, "windows-874", "", "x-mac-thai", "", "x-EBCDIC-Thai", ""},
    {GS_UNICODE_NAMES, "windows-1258", "", "", "", "", ""},
};
#undef GS_UNICODE_NAMES

// Parallel to EncodingSet. For example kCentralEuropean is index 3 and gives charset 238, which
// kFontSignatureCharsets pairs with code page 1250, the same one its encoding set names as
// windows-1250.
const std::uint8_t kEncodingSetCharsets[language_data::kEncodingSetCount] = {
    0, 0, 0, 238, 186, 162, 161, 204, 204, 178, 177, 136, 134, 128, 129, 222, 163};

// The position is the bit number in a font signature, and each entry holds charset, code page and
// right-to-left flag. Entries with code page 0 are unassigned bits that keep the later ones in
// place, such as Thai at bit 16. Charset 0 occurs in those as well, so searches by charset rely on
// the 1252 entry coming first.
const std::array<TGsFontSignatureCharset, 32> kFontSignatureCharsets = {{
    {0, 1252, 0},   {238, 1250, 0}, {204, 1251, 0}, {161, 1253, 0}, {162, 1254, 0},
    {177, 1255, 1}, {178, 1256, 1}, {186, 1257, 0}, {163, 1258, 0}, {0, 0, 0},
    {0, 0, 0},      {0, 0, 0},      {0, 0, 0},      {0, 0, 0},      {0, 0, 0},
    {0, 0, 0},      {222, 874, 0},  {128, 932, 0},  {134, 936, 0},  {129, 949, 0},
    {136, 950, 0},  {130, 1361, 0}, {0, 0, 0},      {0, 0, 0},      {0, 0, 0},
    {0, 0, 0},      {0, 0, 0},      {0, 0, 0},      {0, 0, 0},      {0, 0, 0},
    {0, 0, 0},      {0, 0, 0},
}};

// Indexed by the Symbian language number, so a name may not be inserted or removed in the middle.
// SymbianLanguageName puts "ELang" in front: number 10 becomes "ELangAmerican".
const char* const kSymbianNames[kSymbianLanguageCount] = {
    "Test", "English", "French", "German", "Spanish", "Italian", "Swedish", "Danish", "Norwegian",
    "Finnish", "American", "SwissFrench", "SwissGerman", "Portuguese", "Turkish", "Icelandic",
    "Russian", "Hungarian", "Dutch", "BelgianFlemish", "Australian", "BelgianFrench", "Austrian",
    "NewZealand", "InternationalFrench", "Czech", "Slovak", "Polish", "Slovenian", "TaiwanChinese",
    "HongKongChinese", "PrcChinese", "Japanese", "Thai", "Afrikaans", "Albanian", "Amharic",
    "Arabic", "Armenian", "Azerbaijani", "Belarussian", "Bengali", "Bulgarian", "Burmese",
    "Catalan", "Croatian", "CanadianEnglish", "InternationalEnglish", "SouthAfricanEnglish",
    "Estonian", "Farsi", "CanadianFrench", "ScotsGaelic", "Georgian", "Greek", "CyprusGreek",
    "Gujarati", "Hebrew", "Hindi", "Indonesian", "Irish", "SwissItalian", "Kannada", "Kazakh",
    "Khmer", "Korean", "Lao", "Latvian", "Lithuanian", "Macedonian", "Malay", "Malayalam",
    "Marathi", "Moldavian", "Mongolian", "NorwegianNynorsk", "BrazilianPortuguese", "Punjabi",
    "Romanian", "Serbian", "Sinhalese", "Somali", "InternationalSpanish", "LatinAmericanSpanish",
    "Swahili", "FinlandSwedish", "Tajik", "Tamil", "Telugu", "Tibetan", "Tigrinya",
    "CyprusTurkish", "Turkmen", "Ukrainian", "Urdu", "Uzbek", "Vietnamese", "Welsh", "Zulu",
    "Other"};

struct EncodingRowSource {
  const char* name;
  // Kept as a resource pointer, not as text, so that InitLocaleNames can load the description when
  // the resources are ready.
  const ResourceString* description;
  TGsEncodingFamily family;
};
// The same order as the array in MutableEncodingTable, which is filled from here by index.
const EncodingRowSource kEncodingRows[4] = {
    {"utf-8", &SEncodingUtf8, efUtf8},
    {"unicode", &SEncodingUtf16Le, efUtf16Le},
    {"unicodeFFFE", &SEncodingUtf16Be, efUtf16Be},
    {"unicode-escape", &SEncodingUnicodeEscape, efUnicodeEscape},
};

// --- the table ------------------------------------------------------------------

std::vector<TGsLocaleData> BuildTable() {
  std::vector<TGsLocaleData> rows;
  // One more than the source rows, for the sentinel.
  rows.reserve(kLocaleRowCount + 1);
  for (const LocaleRowSource& src : kLocaleRows) {
    TGsLocaleData row;
    row.Language = src.language;
    row.Country = src.country;
    row.Variant = src.variant;
    row.Script = src.script;
    // Points into a static array, so rows can be copied freely and nobody has to free the set.
    row.Encodings = &kEncodingSets[src.encodings];
    // The low 10 bits are the primary language and the rest the sub-language: 0x0C0A splits into
    // primary 0x0A and sub 3.
    row.PrimaryLanguage = src.langId & 0x3FF;
    row.SubLanguage = src.langId >> 10;
    row.WinCode = src.winCode;
    // The charset has no source field of its own. It follows from the encoding set, which keeps
    // the two from disagreeing.
    row.Charset = kEncodingSetCharsets[src.encodings];
    row.PalmLanguage = src.palmLanguage;
    row.PalmCountry = src.palmCountry;
    row.SymbianLanguage = src.symbianLanguage;
    row.SymbianInstall = src.symbianInstall;
    row.OracleLanguage = src.oracleLanguage;
    row.OracleLanguageName = src.oracleLanguageName;
    row.OracleTerritory = src.oracleTerritory;
    rows.push_back(std::move(row));
  }
  // The sentinel is meant for users of LocaleTable who walk until Language is empty. The searches
  // here stop at RowsEnd and do not reach it.
  TGsLocaleData sentinel;  // empty Language ends every walk
  sentinel.Script = kScriptLatin;
  // A real set rather than null, so that code reading the encodings of the sentinel finds valid,
  // mostly empty names.
  sentinel.Encodings = &kEncodingSets[language_data::kUnicodeOnly];
  sentinel.Charset = kDefaultCharset;
  sentinel.SymbianLanguage = slOther;
  rows.push_back(std::move(sentinel));
  return rows;
}

// Built on the first call, so other static initialisers may use it in any order. Nothing here adds
// or removes rows afterwards, which is what keeps the row pointers given to callers valid. Only
// the name fields change later.
std::vector<TGsLocaleData>& MutableTable() {
  static std::vector<TGsLocaleData> table = BuildTable();
  return table;
}

// Holds names and families from the start, but the descriptions stay empty until InitLocaleNames
// loads them.
std::array<TGsEncodingData, 4>& MutableEncodingTable() {
  static std::array<TGsEncodingData, 4> table = [] {
    std::array<TGsEncodingData, 4> t;
    for (int i = 0; i < 4; ++i) {
      t[i].Name = kEncodingRows[i].name;
      t[i].Family = kEncodingRows[i].family;
    }
    return t;
  }();
  return table;
}

// The rows proper (without the sentinel).
const TGsLocaleData* RowsBegin() { return MutableTable().data(); }
// Counts from the source row total and not from the vector's size, which is one larger because of
// the sentinel.
const TGsLocaleData* RowsEnd() { return MutableTable().data() + kLocaleRowCount; }
// The pointer must come from this table. The result is also the index into kLocaleRows, because
// BuildTable adds the rows in source order.
int RowIndex(const TGsLocaleData* row) { return static_cast<int>(row - RowsBegin()); }

// A country that begins with a blank (the Tsonga row) counts as none.
AnsiString RowCountry(const TGsLocaleData& row) {
  // Functions that compare row.Country directly still see the blank. Those that go through here
  // let an empty country match such a row exactly.
  return (!row.Country.empty() && row.Country[0] == ' ') ? AnsiString() : row.Country;
}

// Script 0 in the request means any script, but a row with script 0 does not match a request for a
// specific one.
bool ScriptMatches(const TGsLocaleData& row, TGsScriptIndex script) {
  return script == 0 || row.Script == script;
}

const TGsLocaleData* FirstRowOfLanguage(const AnsiString& language) {
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    if (r->Language == language) return r;
  return nullptr;
}

// The row the platform answers for: the exact pair of ids, or for a neutral
// id the first row of the primary language.
const TGsLocaleData* PlatformRow(std::uint32_t lcid) {
  int primary = PrimaryLangId(lcid);
  int sub = SubLangId(lcid);
  // Primary 0 is refused before the search. A sub-language that the table does not list also gives
  // null; there is no step back to the neutral language.
  if (primary == 0) return nullptr;
  return FindLocaleDataById(primary, sub);
}

// Gives 0 for a set without an ANSI name, such as kUnicodeOnly, so callers must take 0 as "none"
// and not as a code page.
std::uint32_t RowAnsiCodePage(const TGsLocaleData& row) {
  const char* name = (*row.Encodings)[efAnsi];
  return name[0] ? CodePageFromName(name) : 0;
}

AnsiString Qualifier(const ResourceString& rs) { return ResAnsi(rs); }

AnsiString VariantNameOr(const AnsiString& variantName, const AnsiString& text) {
  return variantName.empty() ? text : variantName;
}

}  // namespace

// The result includes the sentinel, so its size is one more than the number of locales.
const std::vector<TGsLocaleData>& LocaleTable() { return MutableTable(); }

// --- codes and rows -------------------------------------------------------------

AnsiString JoinLocaleCode(const AnsiString& language, const AnsiString& country,
                          const AnsiString& variant, const AnsiString& separator) {
  // A variant follows a country directly, as in "es_ES_MOD". A country that is empty or starts
  // with a blank counts as missing.
  AnsiString code = language;
  if (!country.empty() && country[0] != ' ') {
    code += separator + country;
    if (!variant.empty()) code += separator + variant;
  } else if (!variant.empty()) {
    // The doubled separator holds the place of the missing country: "no__NYNORSK". With a single
    // one SplitLocaleCode would read the variant as a country.
    code += separator + separator + variant;
  }
  return code;
}

void SplitLocaleCode(const AnsiString& code, const AnsiString& separator, AnsiString& language,
                     AnsiString& country, AnsiString& variant) {
  // The outputs are cleared before code is read, so code must not be one of the three output
  // strings.
  AnsiString* fields[3] = {&language, &country, &variant};
  for (AnsiString* f : fields) f->clear();
  // An empty separator would be found at every position and cut only empty pieces, so the whole
  // code becomes the language.
  if (separator.empty()) {
    language = code;
    return;
  }
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // For "no__NYNORSK" the first cut ends at 2, the second starts and ends at 3 and leaves the
    // country empty, and the third starts at 4 and takes the rest. Text after a third separator is
    // dropped.
    std::size_t p = code.find(separator, start);
    *fields[i] = code.substr(start, p == AnsiString::npos ? AnsiString::npos : p - start);
    if (p == AnsiString::npos) return;
    start = p + separator.size();
  }
}

AnsiString MakeLocaleCode(const AnsiString& language, const AnsiString& country,
                          const AnsiString& variant, TGsScriptIndex script) {
  AnsiString code = JoinLocaleCode(language, country, variant, "_");
  // The script is written only when it differs from what ParseLocaleCode would assume anyway, so
  // the usual code stays short and still reads back to the same script. A code that is empty gets
  // no suffix, because a bare ".cyr" would name no language.
  if (!code.empty() && script != 0 && script != DefaultScriptOfCode(code))
    code += "." + GetScriptName(script);
  return code;
}

void ParseLocaleCode(const AnsiString& code, AnsiString& language, AnsiString& country,
                     AnsiString& variant, TGsScriptIndex& script) {
  // For "sr_SP.cyr" the base is "sr_SP" and the script part "cyr". Without a dot the base is the
  // whole code. Anything after a second dot is ignored.
  std::size_t dot = code.find('.');
  AnsiString base = code.substr(0, dot);
  AnsiString scriptPart;
  if (dot != AnsiString::npos) scriptPart = UpToChar(code.substr(dot + 1), '.');
  SplitLocaleCode(base, "_", language, country, variant);
  // A missing or unknown script part becomes the default script of the other three fields, which
  // is not 0. Only an explicit ".def" yields script 0, which later searches take as any script.
  script = ScriptFromName(scriptPart, DefaultScript(language, country, variant));
}

const TGsLocaleData* FindLocaleData(const AnsiString& language, const AnsiString& country,
                                    const AnsiString& variant, TGsScriptIndex script) {
  // With neither language nor script, each row could match and the first would be returned as if
  // it had been asked for, so such a request finds nothing.
  if (language.empty() && script == 0) return nullptr;
  // Empty fields and script 0 are wildcards, and the first row that fits wins. A request with only
  // a language therefore gets that language's first row, whatever its country or variant. Callers
  // that need an exact row must compare the fields again, as SystemLocaleOf does.
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (!language.empty() && r->Language != language) continue;
    if (!country.empty() && r->Country != country) continue;
    if (!variant.empty() && r->Variant != variant) continue;
    if (!ScriptMatches(*r, script)) continue;
    return r;
  }
  return nullptr;
}

const TGsLocaleData* FindLocaleDataOfCode(const AnsiString& code) {
  AnsiString l, c, v;
  TGsScriptIndex s;
  // Parsing fills in a default script when the code has none, so the search is limited by script
  // even for a plain code like "en_US".
  ParseLocaleCode(code, l, c, v, s);
  return FindLocaleData(l, c, v, s);
}

bool IsUnknownLocale(const AnsiString& language, const AnsiString& country,
                     const AnsiString& variant, TGsScriptIndex script) {
  return FindLocaleData(language, country, variant, script) == nullptr;
}

const TGsLocaleData* FindLocaleDataById(int primary, int sub) {
  // Sub-language 0 matches any row of the primary language, so the neutral id gets the first one
  // in table order.
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    if (r->PrimaryLanguage == primary && (sub == 0 || r->SubLanguage == sub)) return r;
  return nullptr;
}

bool IsUnknownLanguageId(int primary, int sub) { return FindLocaleDataById(primary, sub) == nullptr; }

int ListLanguages(TGsLocaleRows& list) {
  int count = 0;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    // Compares with the neighbour only, so rows of one language must stand together or the
    // language is listed twice. The first test keeps the first row from looking before the start
    // of the table.
    if (r != RowsBegin() && (r - 1)->Language == r->Language) continue;
    // Appends without clearing, and the count covers only what this call added.
    list.push_back(r);
    ++count;
  }
  return count;
}

int ListLanguageCountries(TGsLocaleRows& list, const AnsiString& language, TGsScriptIndex script,
                          const AnsiString& variant) {
  int count = 0;
  const TGsLocaleData* previous = nullptr;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    // The variant must match exactly here, unlike in FindLocaleData: an empty variant lists only
    // rows that have none.
    if (r->Language != language || !ScriptMatches(*r, script) || r->Variant != variant) continue;
    // Only the row listed last is compared, so a country is merged with its repeats just when no
    // other country was listed between them.
    if (previous && previous->Country == r->Country) continue;
    list.push_back(r);
    previous = r;
    ++count;
  }
  return count;
}

int ListOracleLanguages(TGsLocaleRows& list) {
  int count = 0;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (r->OracleLanguage.empty()) continue;
    // Rows sharing an Oracle language may be far apart, so the whole list is searched. It includes
    // what the caller put there before, and those entries may be null. A language already present
    // is neither added nor counted.
    bool present = std::any_of(list.begin(), list.end(), [&](const TGsLocaleData* x) {
      return x && x->OracleLanguage == r->OracleLanguage;
    });
    if (present) continue;
    list.push_back(r);
    ++count;
  }
  return count;
}

int ListSymbianInstallLanguages(TGsLocaleRows& list) {
  int count = 0;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (r->SymbianInstall.empty()) continue;
    // The same rule as in ListOracleLanguages, with the Symbian install code as the key: entries
    // the caller already has, null ones included, are respected.
    bool present = std::any_of(list.begin(), list.end(), [&](const TGsLocaleData* x) {
      return x && x->SymbianInstall == r->SymbianInstall;
    });
    if (present) continue;
    list.push_back(r);
    ++count;
  }
  return count;
}

TGsScripts LanguageScripts(const AnsiString& language) {
  // Bit n stands for script n, so a language with rows in Latin (1) and Cyrillic (3) gives binary
  // 1010, or 10. The mask with 31 keeps the shift within 32 bits. An unknown language gives 0.
  TGsScripts set = 0;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    if (r->Language == language) set |= 1u << (r->Script & 31);
  return set;
}

TGsCharsets LanguageCharsets(const AnsiString& language) {
  // One bit per charset number, so rows that share a charset count once.
  TGsCharsets set;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    if (r->Language == language) set.set(r->Charset);
  return set;
}

int ListLanguageCodePages(const AnsiString& language, std::vector<std::uint32_t>& list) {
  // Going through the set removes duplicates and orders the result by charset number, not by row:
  // charsets 0 and 238 give 1252 and then 1250.
  TGsCharsets charsets = LanguageCharsets(language);
  int count = 0;
  for (int c = 0; c < 256; ++c) {
    if (!charsets.test(c)) continue;
    list.push_back(CharsetCodePage(static_cast<std::uint8_t>(c)));
    ++count;
  }
  return count;
}

AnsiString LanguagePartOfCode(const AnsiString& code) {
  // Stops at whichever mark comes first, so both "zh_TW.tra" and "zh.tra" give "zh".
  std::size_t p = code.find_first_of("_.");
  return p == AnsiString::npos ? code : code.substr(0, p);
}

// --- scripts ------------------------------------------------------------------

TGsScriptData GetScriptData(TGsScriptIndex script) {
  // An index beyond the table is treated as script 0 instead of reading past the array.
  const ScriptRow& row = kScripts[script < kScriptCount ? script : 0];
  return TGsScriptData{ResAnsi(*row.displayName), row.keyword, row.code};
}

// Returns the three-letter code and not the display name, because the result goes into locale
// codes and must be readable by ScriptFromName.
AnsiString GetScriptName(TGsScriptIndex script) {
  return kScripts[script < kScriptCount ? script : 0].code;
}

const char* GetScriptIsoCode(TGsScriptIndex script) {
  // In the order of kScripts. The first entry is empty because script 0 has no ISO code, and
  // SystemLocaleOf tests for that before it adds a script part.
  static constexpr const char* kIsoCodes[kScriptCount] = {
      "",     "Latn", "Grek", "Cyrl", "Arab", "Hebr", "Jpan", "Hant", "Hans", "Kore", "Thai", "Armn",
      "Geor", "Syrc", "Thaa", "Deva", "Beng", "Guru", "Orya", "Taml", "Telu", "Knda", "Mlym", "Gujr"};
  return kIsoCodes[script < kScriptCount ? script : 0];
}

TGsScriptIndex ScriptFromName(const AnsiString& text, TGsScriptIndex defaultScript) {
  // Only the code column is compared: "lat" is found, while the keyword "latin" falls through to
  // the default. The text "def" matches row 0 and returns 0, not defaultScript.
  for (int i = 0; i < kScriptCount; ++i)
    if (SameAsciiText(kScripts[i].code, text)) return static_cast<TGsScriptIndex>(i);
  return defaultScript;
}

TGsScriptIndex DefaultScript(const AnsiString& language, const AnsiString& country,
                             const AnsiString& variant) {
  if (language.empty()) return kScriptLatin;
  // Each step asks a wider question, first without the variant and then without the country, and
  // the first row with a script of its own decides. An unknown country of a known language thus
  // gets the script of that language's first row. The result is not 0, since Latin is the last
  // resort.
  const TGsLocaleData* r = FindLocaleData(language, country, variant, 0);
  if (!r || r->Script == 0) r = FindLocaleData(language, country, "", 0);
  if (!r || r->Script == 0) r = FindLocaleData(language, "", "", 0);
  if (!r || r->Script == 0) return kScriptLatin;
  return r->Script;
}

TGsScriptIndex DefaultScriptOfCode(const AnsiString& code) {
  AnsiString l, c, v;
  // Expects a code without a script part. In "sr.cyr" the dot would stay in the language, no row
  // would match and the answer would be Latin.
  SplitLocaleCode(code, "_", l, c, v);
  return DefaultScript(l, c, v);
}

bool IsRightToLeftScript(TGsScriptIndex script) {
  return script == kScriptArabic || script == kScriptHebrew;
}

int ScriptWritingClass(TGsScriptIndex script) {
  // Class 2 is right to left and class 1 East Asian. The range test below needs Japanese, both
  // Chinese scripts and Korean to keep neighbouring indexes.
  if (script == kScriptArabic || script == kScriptHebrew) return 2;
  if (script >= kScriptJapanese && script <= kScriptKorean) return 1;
  return 0;
}

int LanguageWritingClass(const AnsiString& language) {
  // Uses the class numbers of ScriptWritingClass but goes by the language code alone, so the
  // script a text is written in has no influence.
  if (language == "zh" || language == "ja" || language == "ko") return 1;
  if (language == "ar" || language == "he") return 2;
  return 0;
}

// --- Windows ids ------------------------------------------------------------------

AnsiString LcidToLocaleCode(std::uint32_t lcid) {
  int primary = PrimaryLangId(lcid);
  int sub = SubLangId(lcid);
  const TGsLocaleData* first = FindLocaleDataById(primary, 0);
  if (!first) return "";
  // These are the answer if no row has the sub-language: the language of the first row without a
  // country.
  AnsiString language = first->Language, country;
  TGsScriptIndex script = first->Script;
  // The walk ends where the primary id changes, so rows with the same primary id have to be
  // adjacent. The language is taken from the matching row, because several languages can share one
  // primary id.
  for (const TGsLocaleData* r = first; r != RowsEnd() && r->PrimaryLanguage == primary; ++r) {
    if (r->SubLanguage == sub) {
      language = r->Language;
      country = r->Country;
      script = r->Script;
      break;
    }
  }
  return MakeLocaleCode(language, country, "", script);
}

std::uint32_t CultureToLangId(const AnsiString& language, const AnsiString& country,
                              TGsScriptIndex script, const AnsiString& variant) {
  // An unknown language gives 0, which PlatformRow in turn treats as no locale.
  const TGsLocaleData* first = FirstRowOfLanguage(language);
  if (!first) return 0;
  for (const TGsLocaleData* r = first; r != RowsEnd() && r->Language == language; ++r) {
    // An exact comparison: an empty country or variant means none, not any. Only script 0 is a
    // wildcard.
    if (RowCountry(*r) == country && r->Variant == variant && ScriptMatches(*r, script))
      return MakeLangId(r->PrimaryLanguage, r->SubLanguage);
  }
  // The language is known but not this combination, so the neutral id is returned: the primary
  // language with sub-language 0.
  return MakeLangId(first->PrimaryLanguage, 0);
}

std::uint32_t LocaleCodeToLcid(const AnsiString& code) {
  AnsiString l, c, v;
  TGsScriptIndex s;
  ParseLocaleCode(code, l, c, v, s);
  return CultureToLangId(l, c, s, v);
}

std::uint32_t CultureLcid(std::uint32_t langId, const AnsiString& language,
                          const AnsiString& country, TGsScriptIndex script,
                          const AnsiString& variant) {
  // A country already settles the id, so langId passes through unchanged. Without one, the
  // languages below need a sub-language that expresses their script or variant, because the
  // neutral id cannot tell these apart.
  if (!country.empty()) return langId;
  int sub;
  if (language == "es")
    sub = variant == "MOD" ? 3 : 0;
  else if (language == "no")
    sub = variant == "NYNORSK" ? 2 : 0;
  else if (language == "zh")
    sub = script == kScriptChineseTraditional ? 1 : 2;
  else if (language == "sr")
    sub = script == kScriptLatin ? 2 : 3;
  else if (language == "bs")
    sub = 5;
  else if (language == "az" || language == "uz")
    sub = script == kScriptCyrillic ? 2 : 1;
  else if (language == "se")
    sub = variant == "NORTHERN" ? 1
          : variant == "LULE"   ? 4
          : variant == "SOUTHERN" ? 6
          : variant == "SKOLT"  ? 8
                                : 9;
  else
    return langId;
  // Reached only by a branch that set sub, since the last one returns. For "zh" in the traditional
  // script the primary id 4 and sub 1 make 4 + 1024 = 0x0404; the langId passed in is not used.
  return MakeLangId(LanguageCodeToPrimaryId(language), sub);
}

int CultureSubLanguageId(const AnsiString& language, const AnsiString& country, int primary,
                         const AnsiString& variant, TGsScriptIndex script) {
  // A language alone in its usual script is the neutral one. In another script the search goes on,
  // so that the script can pick a sub-language.
  if (country.empty() && script == DefaultScript(language, "", "")) return 0;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (r->PrimaryLanguage != primary) continue;
    if (!language.empty() && r->Language != language) continue;
    if (!country.empty() && r->Country != country) continue;
    if (!variant.empty() && r->Variant != variant) continue;
    if (!ScriptMatches(*r, script)) continue;
    return r->SubLanguage;
  }
  // SubIdToCountryCode writes an unknown sub-language as a number in place of the country, and
  // this reads it back: "12" gives 12, while an unknown "XX" gives 0.
  return DecimalOrZero(country);
}

AnsiString PrimaryIdToLanguageCode(int primary) {
  const TGsLocaleData* r = FindLocaleDataById(primary, 0);
  // An id outside the table becomes its decimal text, which LanguageCodeToPrimaryId turns back
  // into the same number.
  return r ? r->Language : DecimalText(primary);
}

int LanguageCodeToPrimaryId(const AnsiString& language) {
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    if (SameAsciiText(r->Language, language)) return r->PrimaryLanguage;
  // Accepts the numeric form that PrimaryIdToLanguageCode makes for unknown ids. Any other unknown
  // code gives 0.
  return DecimalOrZero(language);
}

void SubIdToCountryCode(int primary, int sub, AnsiString& country) {
  // With a neutral or invalid id country is left as the caller had it, not cleared.
  if (primary <= 0 || sub == 0) return;
  const TGsLocaleData* r = FindLocaleDataById(primary, sub);
  country = r ? r->Country : DecimalText(sub);
}

bool FindLocaleBySubId(int primary, int sub, AnsiString& country, TGsScriptIndex& script,
                       AnsiString& variant) {
  // Sub-language 0 is refused because FindLocaleDataById would take it as a wildcard and report
  // the first row's country as if it had been asked for. The outputs are written only on success.
  if (primary < 1 || sub == 0) return false;
  const TGsLocaleData* r = FindLocaleDataById(primary, sub);
  if (!r) return false;
  country = r->Country;
  script = r->Script;
  variant = r->Variant;
  return true;
}

bool FindLocaleCodesById(int primary, int sub, AnsiString& language, AnsiString& country,
                         TGsScriptIndex& script, AnsiString& variant) {
  if (!FindLocaleBySubId(primary, sub, country, script, variant)) return false;
  // This lookup cannot be null: the call above has just found a row for the same two ids.
  language = FindLocaleDataById(primary, sub)->Language;
  return true;
}

AnsiString LcidAbbreviation(std::uint32_t lcid) {
  WideString abbreviation;
  if (!GetPlatformLocaleInfo(lcid, liAbbreviatedLanguageName, abbreviation)) return "";
  AnsiString text = ToAnsi(abbreviation);
  // The third letter stands for the country, so a neutral id drops it: "ENU" becomes "EN".
  if (SubLangId(lcid) == 0 && !text.empty()) text.pop_back();
  return text;
}

std::uint32_t LcidOfAbbreviation(const AnsiString& extension) {
  // The extension is expected with its dot, so anything shorter than two characters holds no
  // abbreviation.
  if (extension.size() < 2) return 0;
  AnsiString text = extension.substr(1);
  std::vector<std::uint32_t> locales;
  GetSupportedLocales(locales);
  // The ids come in ascending order, which decides between locales that fit equally well.
  for (std::uint32_t lcid : locales) {
    AnsiString abbreviation = LcidAbbreviation(lcid);
    if (abbreviation.empty()) continue;
    if (SameAsciiText(abbreviation, text)) return lcid;
    // A two-letter extension names the language only. For ".EN" the first locale that starts with
    // these letters is enough, and the result is its primary id without a sub-language.
    if (SameAsciiText(abbreviation.substr(0, 2), text)) return static_cast<std::uint32_t>(PrimaryLangId(lcid));
  }
  return 0;
}

std::uint32_t LcidOfFileExtension(const std::string& fileName) {
  // Only the last extension counts: "app.ENU" passes ".ENU" on. A name without an extension passes
  // an empty text and gives 0.
  return LcidOfAbbreviation(std::filesystem::path(fileName).extension().string());
}

int GetSupportedLocales(std::vector<std::uint32_t>& list) {
  // Sorted and made unique in a vector of its own, so entries the caller already has in list are
  // neither moved nor merged. Rows may share an id, so the count can be lower than the number of
  // rows.
  std::vector<std::uint32_t> ids;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    ids.push_back(MakeLangId(r->PrimaryLanguage, r->SubLanguage));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  list.insert(list.end(), ids.begin(), ids.end());
  return static_cast<int>(ids.size());
}

int CultureSupport(const AnsiString& language, const AnsiString& country,
                   const AnsiString& variant, TGsScriptIndex script) {
  bool row = FindLocaleData(language, country, variant, script) != nullptr;
  WideString name;
  // An unknown combination of a known language falls back to the neutral id here, so the platform
  // part can succeed without a row.
  bool platform = GetPlatformLocaleInfo(CultureToLangId(language, country, script, variant),
                                        liEnglishLanguageName, name) &&
                  !name.empty();
  // The sum works as two flags: 1 for a matching row, 2 for a platform name. A known language with
  // an unlisted country gives 2, and an unknown language gives 0.
  return (row ? 1 : 0) + (platform ? 2 : 0);
}

std::string SystemLocaleOf(const AnsiString& language, const AnsiString& country,
                           const AnsiString& variant, TGsScriptIndex script) {
  if (language.empty()) return std::string();
  // The table's locale id names variants (sorts, Sami languages) the way the
  // system does.
  const TGsLocaleData* row = FindLocaleData(language, country, variant, script);
  // FindLocaleData treats empty fields as wildcards, so the row found may be more specific than
  // the request. Its id is used only when all three fields are the same.
  if (row && row->Language == language && row->Country == country && row->Variant == variant) {
    std::string byId = LcidToIcuLocale(MakeLangId(row->PrimaryLanguage, row->SubLanguage));
    // ICU puts keywords such as a sort order after the "@". Only the part before it names the
    // locale whose data is looked for.
    if (const std::size_t keywords = byId.find('@'); keywords != std::string::npos) byId.erase(keywords);
    if (SystemHasLocaleData(byId)) return byId;
  }
  // Second attempt, spelling the name from the fields: "sr", Cyrillic and "RS" make "sr_Cyrl_RS".
  // Without a country the variant gets two underscores, as in "no_Latn__NYNORSK", so that it is
  // not read as a country.
  std::string spelled = AsciiLowerCase(language);
  if (const char* iso = GetScriptIsoCode(script); *iso) spelled += std::string("_") + iso;
  if (!country.empty()) spelled += "_" + AsciiUpperCase(country);
  if (!variant.empty()) spelled += (country.empty() ? "__" : "_") + AsciiUpperCase(variant);
  return SystemHasLocaleData(spelled) ? spelled : std::string();
}

bool GetPlatformLocaleInfo(std::uint32_t lcid, TGsLocaleInfo info, WideString& value) {
  const TGsLocaleData* row = PlatformRow(lcid);
  if (!row) return false;
  // The resource pointers and native names are not copied into the table, so they are fetched from
  // the source row with the same index.
  const LocaleRowSource& src = kLocaleRows[RowIndex(row)];
  switch (info) {
    case liEnglishLanguageName:
      // The English names take the text stored in the resource itself, while the plain names below
      // go through LoadResString. When false is returned, value has not been touched.
      value = src.languageName->text;
      return true;
    case liEnglishCountryName:
      if (!src.countryName) return false;
      value = src.countryName->text;
      return true;
    case liLanguageName:
      value = LoadResString(*src.languageName);
      return true;
    case liCountryName:
      if (!src.countryName) return false;
      value = LoadResString(*src.countryName);
      return true;
    case liNativeLanguageName:
      value = Utf8ToWide(src.nativeLanguageName);
      return true;
    case liNativeCountryName:
      // Here an empty string marks a missing country, whereas countryName uses a null pointer for
      // that.
      if (!src.nativeCountryName[0]) return false;
      value = Utf8ToWide(src.nativeCountryName);
      return true;
    case liAbbreviatedLanguageName:
      if (row->WinCode.empty()) return false;
      value = Utf8ToWide(row->WinCode);
      return true;
    case liDefaultAnsiCodePage:
      // A row without an ANSI encoding answers with the text "0" and still counts as success.
      value = Utf8ToWide(DecimalText(RowAnsiCodePage(*row)));
      return true;
    case liIso639LanguageName:
      value = Utf8ToWide(row->Language);
      return true;
    case liIso3166CountryName:
      // A country that starts with a blank is reported as missing and not passed on as a code.
      if (RowCountry(*row).empty()) return false;
      value = Utf8ToWide(row->Country);
      return true;
  }
  return false;
}

WideString GetLocaleStringW(std::uint32_t lcid, TGsLocaleInfo info, const WideString& defaultText,
                            std::uint32_t /*codePage*/) {
  WideString value;
  // The default is used only when the lookup fails. An empty value that was found is returned as
  // it is.
  return GetPlatformLocaleInfo(lcid, info, value) ? value : defaultText;
}

// --- names ------------------------------------------------------------------------

AnsiString GetLanguageName(const AnsiString& language, TGsScriptIndex script,
                           const AnsiString& variant) {
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (r->Language != language || !ScriptMatches(*r, script)) continue;
    // An empty variant accepts any row. The first match is returned even if its name is still
    // empty, which tells DisplayLanguageName to look elsewhere.
    if (!variant.empty() && r->Variant != variant) continue;
    return r->LanguageName;
  }
  return "";
}

AnsiString GetCountryName(const AnsiString& language, const AnsiString& country,
                          TGsScriptIndex script) {
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (r->Language != language || r->Country != country || !ScriptMatches(*r, script)) continue;
    if (!r->CountryName.empty()) return r->CountryName;
    // The first matching row decides. If its name has not been loaded, the English platform name
    // is used instead of searching further rows.
    break;
  }
  return ToAnsi(GetLocaleStringW(CultureToLangId(language, country, script, ""),
                                 liEnglishCountryName, u"", 0));
}

AnsiString GetDefaultCountryCode(const AnsiString& language, TGsScriptIndex script) {
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    if (r->Language == language && ScriptMatches(*r, script)) return r->Country;
  return "";
}

AnsiString LcidLanguageName(std::uint32_t lcid) {
  int primary = PrimaryLangId(lcid);
  if (primary == 0) return "";
  const TGsLocaleData* r = FindLocaleDataById(primary, SubLangId(lcid));
  // A loaded name comes first, so what SetLocaleNames stored overrides the platform's English
  // name.
  if (r && !r->LanguageName.empty()) return r->LanguageName;
  return ToAnsi(GetLocaleStringW(lcid, liEnglishLanguageName, u"", 0));
}

WideString LcidNativeLanguageName(std::uint32_t lcid, std::uint32_t codePage) {
  // Bokmål and Nynorsk share this primary id, and both answer with the plain name of the language.
  if (PrimaryLangId(lcid) == 0x14) return u"norsk";
  return GetLocaleStringW(lcid, liNativeLanguageName, u"", codePage);
}

namespace {

// The language part of a display name: the given name, else the table's
// (set by InitLocaleNames), else the platform's English name of the
// language's own first row in that script. The console builder never loads
// the table's names and so shows the English ones.
AnsiString DisplayLanguageName(const AnsiString& language, TGsScriptIndex script,
                               const AnsiString& languageName) {
  if (!languageName.empty()) return languageName;
  AnsiString name = GetLanguageName(language, script, "");
  if (!name.empty()) return name;
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (r->Language != language || !ScriptMatches(*r, script)) continue;
    // Uses the id of this row and not the neutral one. Languages such as Croatian and Serbian
    // share a primary id, and the neutral id would give the name of whichever comes first in the
    // table.
    return ToAnsi(GetLocaleStringW(MakeLangId(r->PrimaryLanguage, r->SubLanguage), liEnglishLanguageName,
                                   u"", 0));
  }
  return "";
}

}  // namespace

AnsiString LanguageDisplayName(const AnsiString& language, TGsScriptIndex script,
                               const AnsiString& country, bool withQualifier,
                               const AnsiString& variantName, const AnsiString& languageName,
                               const AnsiString& variant) {
  AnsiString name = DisplayLanguageName(language, script, languageName);
  AnsiString qualifier;
  if (language == "no" || language == "es") {
    // The stored name may carry an addition after the language, which would repeat what the
    // variant or country says, so only the first word is kept.
    name = UpToChar(name, ' ');
  } else if (language == "zh") {
    name = UpToChar(name, '(');
    // Script or country is enough to make it simplified. Everything else counts as traditional,
    // including script 0 without a country.
    qualifier = (script == kScriptChineseSimplified || country == "CN" || country == "SG")
                    ? Qualifier(SQualifierSimplified)
                    : Qualifier(SQualifierTraditional);
  } else if (language == "ko") {
    name = UpToChar(name, '(');
    if (variant == "JOHAB") qualifier = Qualifier(SQualifierJohab);
  } else if (language == "sr" || language == "az" || language == "uz") {
    name = UpToChar(name, ' ');
    // Anything but Cyrillic is called Latin, also when no script was given.
    qualifier = script == kScriptCyrillic ? Qualifier(SQualifierCyrillic) : Qualifier(SQualifierLatin);
  }
  // The variant comes before the qualifier, and it is added even when withQualifier is false.
  if (!variant.empty()) name += ", " + VariantNameOr(variantName, variant);
  if (withQualifier && !qualifier.empty()) name += ", " + qualifier;
  return name;
}

AnsiString CountryDisplayName(const AnsiString& language, const AnsiString& country,
                              TGsScriptIndex script, const AnsiString& countryName,
                              const AnsiString& /*variant*/) {
  return countryName.empty() ? GetCountryName(language, country, script) : countryName;
}

AnsiString LocaleDisplayName(const AnsiString& language, const AnsiString& country,
                             TGsScriptIndex script, bool withQualifier,
                             const AnsiString& variantName, const AnsiString& countryName,
                             const AnsiString& languageName, const AnsiString& variant) {
  // The layout is "name, qualifier (country)". Norwegian with variant NYNORSK and a variantName
  // "X" gives "Norwegian, X (Norway)". Without withQualifier the name is neither shortened nor
  // extended, so it can still carry its own addition.
  AnsiString name = DisplayLanguageName(language, script, languageName);
  AnsiString countryText = countryName.empty() ? GetCountryName(language, country, script) : countryName;
  AnsiString qualifier;
  if (withQualifier) {
    if (language == "no") {
      name = UpToChar(name, ' ');
      // A variantName from the caller replaces the built-in text. Other variants of this language
      // add nothing here.
      if (variant == "NYNORSK") qualifier = VariantNameOr(variantName, Qualifier(SQualifierNynorsk));
    } else if (language == "es") {
      name = UpToChar(name, ' ');
      if (variant == "MOD") qualifier = VariantNameOr(variantName, Qualifier(SQualifierModern));
    } else if (language == "zh") {
      name = UpToChar(name, '(');
      qualifier = (script == kScriptChineseSimplified || country == "CN" || country == "SG")
                      ? Qualifier(SQualifierSimplified)
                      : Qualifier(SQualifierTraditional);
    } else if (language == "ko") {
      name = UpToChar(name, '(');
      if (variant == "JOHAB") qualifier = VariantNameOr(variantName, Qualifier(SQualifierJohab));
    } else if (language == "az" || language == "uz") {
      name = UpToChar(name, ' ');
      qualifier = script == kScriptCyrillic ? Qualifier(SQualifierCyrillic) : Qualifier(SQualifierLatin);
    } else if (!variant.empty()) {
      // Languages without a rule of their own show the variant, by its given name or else by its
      // code.
      qualifier = VariantNameOr(variantName, variant);
    }
  }
  if (!qualifier.empty()) name += ", " + qualifier;
  // The country code decides whether the brackets appear, not the country's name.
  if (!country.empty()) name += " (" + countryText + ")";
  return name;
}

AnsiString CultureDisplayName(const AnsiString& language, const AnsiString& country,
                              TGsScriptIndex script, const AnsiString& variant) {
  // The variant plays no part in choosing the row; it is only passed on for the text. The row
  // supplies the loaded names, and if they are empty the functions called fall back on the English
  // ones.
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (r->Language != language) continue;
    if (!country.empty() && r->Country != country) continue;
    if (!ScriptMatches(*r, script)) continue;
    if (!country.empty())
      return LocaleDisplayName(language, country, script, true, "", r->CountryName,
                               r->LanguageName, variant);
    // Without a country the result is the language's own name, and the variant is left out.
    return LanguageDisplayName(language, script, "", true, "", r->LanguageName, "");
  }
  return "";
}

AnsiString GetLocaleDisplayName(const AnsiString& code) {
  AnsiString l, c, v;
  TGsScriptIndex s;
  ParseLocaleCode(code, l, c, v, s);
  return CultureDisplayName(l, c, s, v);
}

AnsiString LocaleCodeDisplayName(const AnsiString& code, const AnsiString& languageName,
                                 const AnsiString& countryName, bool withQualifier,
                                 const AnsiString& variantName) {
  AnsiString l, c, v;
  TGsScriptIndex s;
  ParseLocaleCode(code, l, c, v, s);
  // Names given by the caller win over those of the table; empty ones are looked up.
  return LocaleDisplayName(l, c, s, withQualifier, variantName, countryName, languageName, v);
}

void LocaleCodeOfName(const AnsiString& name, AnsiString& code) {
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    // A plain language name is tried first in each row and gives only the language code. The full
    // display name gives the complete code. If nothing matches, code keeps its old value.
    if (!r->LanguageName.empty() && SameAsciiText(r->LanguageName, name)) {
      code = r->Language;
      return;
    }
    // Built without the variant, so rows that differ only in that have the same text and the first
    // of them is taken.
    AnsiString display = CultureDisplayName(r->Language, r->Country, r->Script, "");
    if (!display.empty() && SameAsciiText(display, name)) {
      code = MakeLocaleCode(r->Language, r->Country, r->Variant, r->Script);
      return;
    }
  }
}

void LanguageCodeOfName(const AnsiString& name, AnsiString& language) {
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    // Compares loaded names only, so before InitLocaleNames or SetLocaleNames nothing matches and
    // language stays unchanged.
    if (!r->LanguageName.empty() && SameAsciiText(r->LanguageName, name)) {
      language = r->Language;
      return;
    }
  }
}

// --- encodings, charsets and code pages ----------------------------------------------

std::uint32_t CultureCodePage(const AnsiString& language, TGsScriptIndex script,
                              const AnsiString& country, const AnsiString& variant) {
  // Gives up the variant first and then the country, but not the script, because the script
  // determines which code page can hold the text. The result is 0 if no row fits or the row has no
  // ANSI encoding.
  const TGsLocaleData* r = FindLocaleData(language, country, variant, script);
  if (!r) r = FindLocaleData(language, country, "", script);
  if (!r) r = FindLocaleData(language, "", "", script);
  return r ? RowAnsiCodePage(*r) : 0;
}

AnsiString FindLocaleEncodingName(const AnsiString& language, const AnsiString& country,
                                  const AnsiString& variant, TGsEncodingFamilies families,
                                  TGsScriptIndex script) {
  if (language.empty()) return "";
  const TGsLocaleData* r = FindLocaleData(language, country, variant, script);
  if (!r) {
    // For an unknown locale any row in the same script will do, as its encodings can hold that
    // script.
    for (const TGsLocaleData* x = RowsBegin(); x != RowsEnd(); ++x)
      if (x->Script == script) {
        r = x;
        break;
      }
  }
  if (!r) return "";
  for (int f = efUtf8; f <= efOther; ++f) {
    // A mask of 0 allows all families. The lowest allowed family that has a name wins, so 0 gives
    // "utf-8", and a mask with several bits does not express a preference.
    if (families != 0 && !(families & (1u << f))) continue;
    const char* name = (*r->Encodings)[f];
    if (name[0]) return name;
  }
  return "";
}

AnsiString LocaleCodeEncodingName(const AnsiString& code, TGsEncodingFamilies families) {
  AnsiString l, c, v;
  TGsScriptIndex s;
  ParseLocaleCode(code, l, c, v, s);
  return FindLocaleEncodingName(l, c, v, families, s);
}

bool GetEncodingData(const AnsiString& name, TGsEncodingData& data) {
  // The code page table is asked first. The four Unicode rows serve only names it does not know,
  // and data is not changed if both fail.
  if (const TGsCodePageData* row = FindCodePageByName(name)) {
    data = EncodingDataFromCodePage(*row);
    return true;
  }
  for (const TGsEncodingData& e : EncodingTable()) {
    if (e.Name == name) {
      data = e;
      return true;
    }
  }
  return false;
}

TGsEncodingData EncodingDataFromCodePage(const TGsCodePageData& row) {
  return TGsEncodingData{row.Name, ToAnsi(row.Description), row.Family};
}

const std::array<TGsEncodingData, 4>& EncodingTable() { return MutableEncodingTable(); }

std::uint32_t LocaleCodeCharsetCodePage(const AnsiString& code) {
  AnsiString l, c, v;
  TGsScriptIndex s;
  ParseLocaleCode(code, l, c, v, s);
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r) {
    if (r->Language != l) continue;
    if (!c.empty() && r->Country != c) continue;
    if (!v.empty() && r->Variant != v) continue;
    if (!ScriptMatches(*r, s)) continue;
    // Goes through the charset and not through the encoding names. A Unicode-only row has charset
    // 0 and so gives 1252 here, while CultureCodePage gives 0 for it.
    return CharsetCodePage(r->Charset);
  }
  return 0;
}

const std::array<TGsFontSignatureCharset, 32>& FontSignatureCharsets() { return kFontSignatureCharsets; }

std::uint8_t CodePageCharset(std::uint32_t codePage) {
  // Code page 0 matches the first unassigned entry and gives charset 0. A code page that is not
  // listed gives kDefaultCharset.
  for (const TGsFontSignatureCharset& row : kFontSignatureCharsets)
    if (row.CodePage == codePage) return row.Charset;
  return kDefaultCharset;
}

std::uint32_t CharsetCodePage(std::uint8_t charset) {
  // Charset 0 stops at the first entry and gives 1252, before the unassigned entries are reached.
  // An unlisted charset gives 0.
  for (const TGsFontSignatureCharset& row : kFontSignatureCharsets)
    if (row.Charset == charset) return row.CodePage;
  return 0;
}

std::uint8_t ScriptCharset(TGsScriptIndex script) {
  return CodePageCharset(ScriptDefaultCodePage(script));
}

TGsFontSignatureCharset GetLocaleFontInfo(std::uint32_t lcid) {
  // The platform's font signature of a locale has the bit of the locale's
  // charset set; the lowest such bit is the first row with that charset.
  const TGsLocaleData* row = PlatformRow(lcid);
  if (row) {
    // Unassigned entries also carry charset 0, so the code page test keeps them from matching.
    for (const TGsFontSignatureCharset& entry : kFontSignatureCharsets)
      if (entry.CodePage != 0 && entry.Charset == row->Charset) return entry;
  }
  // Unknown locales get the Western entry: charset 0, code page 1252, left to right.
  return kFontSignatureCharsets[0];
}

std::uint8_t LocaleCharset(std::uint32_t lcid) { return GetLocaleFontInfo(lcid).Charset; }
std::uint8_t LocaleRightToLeft(std::uint32_t lcid) { return GetLocaleFontInfo(lcid).RightToLeft; }

std::uint8_t CultureCharset(const AnsiString& language, const AnsiString& country,
                            const AnsiString& variant, TGsScriptIndex script) {
  // If no row fits, the id of the language decides. An unknown language becomes id 0 and ends up
  // with charset 0.
  if (const TGsLocaleData* r = FindLocaleData(language, country, variant, script)) return r->Charset;
  return LocaleCharset(CultureToLangId(language, country, script, variant));
}

bool IsCodePageInstalled(std::uint32_t codePage) {
  // Code page 0 is no page of its own, so there is nothing to look up and it counts as present.
  if (codePage == 0) return true;
  return (CodePageAvailability(codePage) & cpaWindows) != 0;
}

// --- platform codes ------------------------------------------------------------------

AnsiString FindOracleLanguage(const AnsiString& language, const AnsiString& country,
                              TGsScriptIndex script, const AnsiString& variant) {
  if (language.empty()) return "";
  // Country and variant have to match exactly, blanks included; only script 0 is open. There is no
  // fallback to the language alone.
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    if (r->Language == language && r->Country == country && ScriptMatches(*r, script) &&
        r->Variant == variant)
      return r->OracleLanguage;
  return "";
}

AnsiString LocaleCodeToOracleLanguage(const AnsiString& code) {
  AnsiString l, c, v;
  TGsScriptIndex s;
  ParseLocaleCode(code, l, c, v, s);
  return FindOracleLanguage(l, c, s, v);
}

TGsSymbianLanguage CultureSymbianLanguage(const AnsiString& language, const AnsiString& country,
                                          TGsScriptIndex script, const AnsiString& variant) {
  const TGsLocaleData* first = FirstRowOfLanguage(language);
  if (!first) return slOther;
  // Matches as CultureToLangId does and likewise needs a language's rows to be adjacent. An
  // unlisted combination takes the value of the language's first row, below.
  for (const TGsLocaleData* r = first; r != RowsEnd() && r->Language == language; ++r)
    if (RowCountry(*r) == country && r->Variant == variant && ScriptMatches(*r, script))
      return static_cast<TGsSymbianLanguage>(r->SymbianLanguage);
  return static_cast<TGsSymbianLanguage>(first->SymbianLanguage);
}

AnsiString SymbianLanguageToLocaleCode(TGsSymbianLanguage symbian) {
  // Several rows can share a number and the first one stands for it. The result holds language and
  // country only, without script or variant.
  for (const TGsLocaleData* r = RowsBegin(); r != RowsEnd(); ++r)
    if (r->SymbianLanguage == symbian) return r->Language + "_" + r->Country;
  return "";
}

AnsiString SymbianLanguageName(TGsSymbianLanguage symbian) {
  // Numbers beyond the list are shown as slOther, which keeps the index inside the array.
  int index = symbian < kSymbianLanguageCount ? symbian : slOther;
  return AnsiString("ELang") + kSymbianNames[index];
}

int NeutralLanguageVariant(const AnsiString& language, TGsScriptIndex script,
                           const AnsiString& variant) {
  // The numbers are the sub-languages that CultureLcid picks for the same languages when no
  // country is given.
  if (language == "zh") return script == kScriptChineseTraditional ? 1 : 2;
  if (language == "no") return variant == "NYNORSK" ? 2 : 0;
  if (language == "az" || language == "uz") return script == kScriptCyrillic ? 2 : 1;
  return 0;
}

// --- keyboard ------------------------------------------------------------------------

std::uintptr_t ActivateKeyboardLayoutFor(std::uint32_t /*langId*/) { return 0; }
std::uintptr_t RestoreKeyboardLayout() { return 0; }

// --- start-up --------------------------------------------------------------------------

void SetLocaleNames(const AnsiString& language, const AnsiString& country,
                    const AnsiString& languageName, const AnsiString& variantName,
                    const AnsiString& variant, TGsScriptIndex script,
                    const AnsiString& countryName) {
  const TGsLocaleData* found = FindLocaleData(language, country, variant, script);
  if (!found) return;
  // The search returns a constant row, so the writable one is reached through its index. Only the
  // first match is renamed, and empty fields in the request match any row.
  TGsLocaleData& row = MutableTable()[RowIndex(found)];
  row.LanguageName = languageName;
  row.CountryName = countryName;
  row.VariantName = variantName;
}

void InitLocaleNames() {
  // Needs the string resources to be available. It overwrites all names, so calls to
  // SetLocaleNames must come afterwards, and it can be run again to reload the texts. The sentinel
  // is outside the loop and keeps empty names.
  std::vector<TGsLocaleData>& table = MutableTable();
  for (int i = 0; i < kLocaleRowCount; ++i) {
    const LocaleRowSource& src = kLocaleRows[i];
    table[i].LanguageName = ResAnsi(*src.languageName);
    table[i].CountryName = src.countryName ? ResAnsi(*src.countryName) : AnsiString();
    table[i].VariantName = src.variantName ? ResAnsi(*src.variantName) : AnsiString();
  }
  std::array<TGsEncodingData, 4>& encodings = MutableEncodingTable();
  for (int i = 0; i < 4; ++i) encodings[i].Description = ResAnsi(*kEncodingRows[i].description);
}

void ClearLocaleNames() {
  // Codes and ids stay, so lookups go on working, and the display functions return to the English
  // names. The loop includes the sentinel, which does no harm as its names are empty.
  for (TGsLocaleData& row : MutableTable()) {
    row.LanguageName.clear();
    row.CountryName.clear();
    row.VariantName.clear();
  }
  for (TGsEncodingData& e : MutableEncodingTable()) e.Description.clear();
}

void InstallLocaleTableMappings() {
  // The callback captures nothing and reads the table when it is called, so it stays usable after
  // this function has returned. An id without a row gives an empty name.
  SetLcidToLocaleMapping([](std::uint32_t lcid) -> std::string {
    const TGsLocaleData* row = PlatformRow(lcid);
    if (!row) return "";
    // ICU spells a few of the table's codes differently.
    std::string language = row->Language == "div" ? "dv" : row->Language == "na" ? "nso" : row->Language;
    // These languages are written in two scripts, so the name has to say which one is meant.
    if (row->Language == "sr" || row->Language == "az" || row->Language == "uz")
      language += row->Script == kScriptCyrillic ? "_Cyrl" : "_Latn";
    std::string country = RowCountry(*row);
    // Replaces the table's own country codes by those ICU knows; 029 is the numeric region code
    // for the Caribbean. A Cyrillic Serbian row with "SP" becomes "sr_Cyrl_RS".
    if (country == "SP") country = "RS";
    else if (country == "CB") country = "029";
    else if (country == "TA") country = "RU";
    return country.empty() ? language : language + "_" + country;
  });
  SetLocaleDefaultAnsiCodePageMapping([](std::uint32_t lcid) -> std::uint32_t {
    const TGsLocaleData* row = PlatformRow(lcid);
    // A result of 0 covers both an unknown locale and one without an ANSI code page.
    return row ? RowAnsiCodePage(*row) : 0;
  });
}

}  // namespace gs
