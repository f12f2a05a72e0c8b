/*
 * Checks the locale table and the lookups built on it: locale codes, scripts, Windows language
 * ids, Palm, Symbian and Oracle codes, code pages, encodings and display names. Most tests run a
 * list of cases through one function and compare the result with a literal, and some turn a code
 * into its parts and back. The names attached to the table are shared state that one test clears
 * and partly refills, so the fixture loads them anew around its tests. The last test compares the
 * table's codes with the iso-codes data and is skipped where that data is missing.
 */
#include "foundation/language_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace gs {
namespace {

// Names are reloaded after a test as well as before it, so tests outside this fixture also find
// them loaded after a test that cleared them.
class LanguageTables : public ::testing::Test {
 protected:
  void SetUp() override { InitLocaleNames(); }
  void TearDown() override { InitLocaleNames(); }
};

// Turns a row into its code so that a failed comparison prints something readable. A null row
// becomes "<nil>", which makes a lookup that finds nothing fail the comparison instead of crashing
// the test.
AnsiString Code(const TGsLocaleData* row) {
  return row ? MakeLocaleCode(row->Language, row->Country, row->Variant, row->Script) : "<nil>";
}

TEST_F(LanguageTables, TableHasItsRowsLanguagesAndSentinel) {
  const auto& table = LocaleTable();
  // The extra row is the sentinel: it stands last, has an empty language and carries slOther. Code
  // that walks the table by its size has to leave it out.
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kLocaleRowCount + 1));
  EXPECT_TRUE(table.back().Language.empty());
  EXPECT_EQ(table.back().SymbianLanguage, slOther);
  TGsLocaleRows languages;
  EXPECT_EQ(ListLanguages(languages), kLanguageCount);
  // The rows of one language are contiguous.
  std::set<AnsiString> seen;
  // insert reports false in second for a language already in the set, so a language that is listed
  // twice fails here with its code as the message.
  for (const TGsLocaleData* row : languages) EXPECT_TRUE(seen.insert(row->Language).second) << row->Language;
  // Stops at kLocaleRowCount, one short of the table's size, so the sentinel is not held to the
  // rules for real rows.
  for (int i = 0; i < kLocaleRowCount; ++i) {
    const TGsLocaleData& row = table[i];
    SCOPED_TRACE(Code(&row));
    EXPECT_FALSE(row.LanguageName.empty());
    EXPECT_EQ(CharsetCodePage(row.Charset) == 0, false);
    // The encoding names are C strings, so they are compared by content; EXPECT_EQ would compare
    // the pointers.
    EXPECT_STREQ((*row.Encodings)[efUtf8], "utf-8");
    EXPECT_STREQ((*row.Encodings)[efUnicodeEscape], "unicode-escape");
  }
}

TEST_F(LanguageTables, JoinSplitMakeAndParseCodes) {
  // An empty country in front of a variant keeps its separator. The double underscore lets the
  // split below put NYNORSK back in the third place and not in the country. A country of blanks
  // counts as empty.
  EXPECT_EQ(JoinLocaleCode("no", "", "NYNORSK", "_"), "no__NYNORSK");
  EXPECT_EQ(JoinLocaleCode("ts", "  ", "", "_"), "ts");
  EXPECT_EQ(JoinLocaleCode("de", "CH", "", "-"), "de-CH");
  EXPECT_EQ(JoinLocaleCode("no", "NO", "NYNORSK", "_"), "no_NO_NYNORSK");

  // Parts go by position, and a fourth one is dropped: a_b_c_d gives a, b and c.
  struct SplitCase { const char* code; const char* l; const char* c; const char* v; };
  for (const SplitCase& k : {SplitCase{"zh_TW", "zh", "TW", ""}, SplitCase{"no__NYNORSK", "no", "", "NYNORSK"},
                             SplitCase{"no_NO_NYNORSK", "no", "NO", "NYNORSK"},
                             SplitCase{"a_b_c_d", "a", "b", "c"}, SplitCase{"kok", "kok", "", ""}}) {
    SCOPED_TRACE(k.code);
    // The outputs start with "x" so that a part missing from the code has to be cleared, not
    // merely left alone.
    AnsiString l = "x", c = "x", v = "x";
    SplitLocaleCode(k.code, "_", l, c, v);
    EXPECT_EQ(l, k.l);
    EXPECT_EQ(c, k.c);
    EXPECT_EQ(v, k.v);
  }

  // The part after the dot names the script, in either case of letters. Without it, or with an
  // unknown one such as xyz, the default of the culture applies: Cyrillic for sr_SP, simplified
  // for zh, Latin for en_US and for the unknown language xx.
  struct ParseCase { const char* code; const char* l; const char* c; const char* v; TGsScriptIndex s; };
  for (const ParseCase& k : {ParseCase{"sr_SP.lat", "sr", "SP", "", kScriptLatin},
                             ParseCase{"sr_SP", "sr", "SP", "", kScriptCyrillic},
                             ParseCase{"zh.TRA", "zh", "", "", kScriptChineseTraditional},
                             ParseCase{"zh", "zh", "", "", kScriptChineseSimplified},
                             ParseCase{"en_US.xyz", "en", "US", "", kScriptLatin},
                             ParseCase{"no_NO_NYNORSK", "no", "NO", "NYNORSK", kScriptLatin},
                             ParseCase{"xx", "xx", "", "", kScriptLatin},
                             ParseCase{"az_AZ.cyr", "az", "AZ", "", kScriptCyrillic}}) {
    SCOPED_TRACE(k.code);
    AnsiString l, c, v;
    TGsScriptIndex s = 99;
    ParseLocaleCode(k.code, l, c, v, s);
    EXPECT_EQ(l, k.l);
    EXPECT_EQ(c, k.c);
    EXPECT_EQ(v, k.v);
    EXPECT_EQ(s, k.s);
    // Making the code again gives the canonical form back.
    if (std::string(k.code) != "zh.TRA" && std::string(k.code) != "en_US.xyz") {
      // Two inputs are left out because they are not canonical: zh.TRA comes back in lower case as
      // zh.tra, and en_US.xyz loses a suffix that named no script.
      EXPECT_EQ(MakeLocaleCode(l, c, v, s), k.code);
    }
  }
  // The suffix is written where the script differs from the default of language and country
  // together. Traditional is not the default of zh alone, so it needs .tra, but it is the default
  // of zh_TW and is left out there.
  EXPECT_EQ(MakeLocaleCode("zh", "", "", kScriptChineseTraditional), "zh.tra");
  EXPECT_EQ(MakeLocaleCode("zh", "TW", "", kScriptChineseTraditional), "zh_TW");
  EXPECT_EQ(MakeLocaleCode("", "US", "", kScriptLatin), "_US");
  EXPECT_EQ(MakeLocaleCode("sr", "SP", "", kScriptLatin), "sr_SP.lat");
}

// The language ends at the separator, not after two letters: cutting kok_IN by length would give
// ko, which is Korean.
TEST_F(LanguageTables, LanguagePartOfCodeKeepsThreeLetterLanguages) {
  for (auto [code, part] : std::initializer_list<std::pair<const char*, const char*>>{
           {"kok_IN", "kok"}, {"syr", "syr"}, {"div_MV", "div"}, {"zh.tra", "zh"}, {"en_US", "en"}, {"", ""}})
    EXPECT_EQ(LanguagePartOfCode(code), part) << code;
}

TEST_F(LanguageTables, FindsRowsByCodeAndScript) {
  // With no language, the script alone can select a row, so Hebrew leads to he_IL. With neither
  // there is nothing to search for and the result is null.
  EXPECT_EQ(FindLocaleData("", "", "", 0), nullptr);
  EXPECT_EQ(Code(FindLocaleData("", "", "", kScriptHebrew)), "he_IL");
  // Script 0 leaves the script open. Two rows match sr and SP, and the Cyrillic one is returned
  // unless Latin is asked for.
  EXPECT_EQ(Code(FindLocaleData("sr", "SP", "", 0)), "sr_SP");
  EXPECT_EQ(Code(FindLocaleData("sr", "SP", "", kScriptLatin)), "sr_SP.lat");
  EXPECT_EQ(Code(FindLocaleData("es", "ES", "MOD", 0)), "es_ES_MOD");
  EXPECT_EQ(Code(FindLocaleDataOfCode("uz_UZ.cyr")), "uz_UZ.cyr");
  EXPECT_EQ(FindLocaleData("en", "XX", "", 0), nullptr);
  EXPECT_TRUE(IsUnknownLocale("xx", "", "", 0));
  // Croatian and Serbian share the primary id 0x1A, so the sub id has to tell them apart: 3 gives
  // sr_SP, and 0, which names no country, gives hr_HR.
  EXPECT_EQ(Code(FindLocaleDataById(0x1A, 0)), "hr_HR");
  EXPECT_EQ(Code(FindLocaleDataById(0x1A, 3)), "sr_SP");
  EXPECT_TRUE(IsUnknownLanguageId(0x7F, 0));
  EXPECT_EQ(GetDefaultCountryCode("de", 0), "DE");
  EXPECT_EQ(GetDefaultCountryCode("xx", 0), "");

  TGsLocaleRows rows;
  EXPECT_EQ(ListLanguageCountries(rows, "sr", 0, ""), 2);  // SP and BA, once each
  // Emptied between queries so that the counts and rows[0] cannot come from an earlier one.
  rows.clear();
  EXPECT_EQ(ListLanguageCountries(rows, "sr", kScriptLatin, ""), 2);
  EXPECT_EQ(Code(rows[0]), "sr_SP.lat");
  rows.clear();
  EXPECT_EQ(ListLanguageCountries(rows, "se", 0, "LULE"), 2);
  rows.clear();
  EXPECT_EQ(ListSymbianInstallLanguages(rows), 33);  // IF, NO and PO once
  rows.clear();
  ListOracleLanguages(rows);
  std::set<AnsiString> oracle;
  for (auto* r : rows) EXPECT_TRUE(oracle.insert(r->OracleLanguage).second);
  EXPECT_TRUE(oracle.count("zhs") && oracle.count("esa") && oracle.count("eg"));

  EXPECT_EQ(LanguageScripts("sr"), ScriptSet({kScriptLatin, kScriptCyrillic}));
  std::vector<std::uint32_t> pages;
  EXPECT_EQ(ListLanguageCodePages("sr", pages), 2);
  // Comparing vectors checks the order as well: 1251 of the Cyrillic rows comes before 1250 of the
  // Latin ones.
  EXPECT_EQ(pages, (std::vector<std::uint32_t>{1251, 1250}));  // charsets 204, 238
}

TEST_F(LanguageTables, ScriptsAndDefaults) {
  EXPECT_EQ(GetScriptName(kScriptCyrillic), "cyr");
  EXPECT_EQ(GetScriptData(kScriptDhivesAkuru).DisplayName, "Dhives akuru");
  EXPECT_EQ(GetScriptData(kScriptDhivesAkuru).Keyword, "dhives");
  EXPECT_EQ(ScriptFromName("GUJ", 0), kScriptGujarati);
  // An empty name hands back the second argument, which serves as the default script.
  EXPECT_EQ(ScriptFromName("", 5), 5);
  EXPECT_EQ(DefaultScript("", "", ""), kScriptLatin);
  EXPECT_EQ(DefaultScript("sr", "SP", ""), kScriptCyrillic);
  EXPECT_EQ(DefaultScript("zh", "", ""), kScriptChineseSimplified);
  // The country can change the default: zh alone is simplified, zh with TW traditional. An unknown
  // language such as qq falls back to Latin.
  EXPECT_EQ(DefaultScript("zh", "TW", ""), kScriptChineseTraditional);
  EXPECT_EQ(DefaultScript("az", "", ""), kScriptLatin);
  EXPECT_EQ(DefaultScript("qq", "", ""), kScriptLatin);
  EXPECT_EQ(DefaultScriptOfCode("div_MV"), kScriptDhivesAkuru);
  EXPECT_EQ(ScriptWritingClass(kScriptHebrew), 2);
  EXPECT_EQ(ScriptWritingClass(kScriptKorean), 1);
  EXPECT_EQ(ScriptWritingClass(kScriptThai), 0);
  EXPECT_TRUE(IsRightToLeftScript(kScriptArabic));
  EXPECT_EQ(LanguageWritingClass("ja"), 1);
  EXPECT_EQ(LanguageWritingClass("he"), 2);
}

TEST_F(LanguageTables, WindowsIds) {
  struct LcidCase { std::uint32_t lcid; const char* code; };
  // An LCID holds the primary id in its low ten bits and the sub id above them: 0x081A is 2 *
  // 0x400 + 0x1A, Serbian in Latin script, and 0x0C1A has sub id 3, the Cyrillic one. The variant
  // is not part of the answer: 0x0814, the id of the NYNORSK culture below, gives plain no_NO.
  for (const LcidCase& k : {LcidCase{0x0409, "en_US"}, LcidCase{0x0814, "no_NO"}, LcidCase{0x1C1A, "sr_BA"},
                            LcidCase{0x0C1A, "sr_SP"}, LcidCase{0x081A, "sr_SP.lat"}, LcidCase{0x001A, "hr"},
                            LcidCase{0x0431, "ts"}, LcidCase{0, ""}, LcidCase{0x0404, "zh_TW"}}) {
    EXPECT_EQ(LcidToLocaleCode(k.lcid), k.code) << std::hex << k.lcid;
  }
  struct IdCase { const char* l; const char* c; TGsScriptIndex s; const char* v; std::uint32_t id; };
  // Without a country the id is usually the bare primary id, 0x000C for fr. The row of ts has no
  // country but a full id, so 0x0431 comes back even then. An unknown language gives 0.
  for (const IdCase& k : {IdCase{"fr", "", 0, "", 0x000C}, IdCase{"fr", "CA", 0, "", 0x0C0C},
                          IdCase{"sr", "SP", kScriptLatin, "", 0x081A}, IdCase{"sr", "", kScriptLatin, "", 0x001A},
                          IdCase{"xx", "", 0, "", 0}, IdCase{"no", "NO", kScriptLatin, "NYNORSK", 0x0814},
                          IdCase{"no", "NO", kScriptLatin, "", 0x0414}, IdCase{"ts", "", 0, "", 0x0431}}) {
    SCOPED_TRACE(k.l);
    EXPECT_EQ(CultureToLangId(k.l, k.c, k.s, k.v), k.id);
  }
  EXPECT_EQ(LocaleCodeToLcid("sr_SP.lat"), 0x081Au);
  // A neutral id is completed from variant or script where these matter: 0x3B with LULE becomes
  // 0x103B, sub id 4, and 0x001A with Latin Serbian becomes 0x081A, sub id 2. German needs nothing
  // and keeps 0x0007. The call that names a country gets its id back as passed.
  EXPECT_EQ(CultureLcid(0x3B, "se", "", kScriptLatin, "LULE"), 0x103Bu);
  EXPECT_EQ(CultureLcid(0x1234, "se", "NO", kScriptLatin, "LULE"), 0x1234u);
  EXPECT_EQ(CultureLcid(0x0004, "zh", "", kScriptChineseTraditional, ""), 0x0404u);
  EXPECT_EQ(CultureLcid(0x001A, "sr", "", kScriptLatin, ""), 0x081Au);
  EXPECT_EQ(CultureLcid(0x0007, "de", "", kScriptLatin, ""), 0x0007u);
  EXPECT_EQ(CultureSubLanguageId("zh", "", 4, "", kScriptChineseTraditional), 1);
  EXPECT_EQ(CultureSubLanguageId("zh", "", 4, "", kScriptChineseSimplified), 0);
  // A country made of digits is taken as the sub id itself.
  EXPECT_EQ(CultureSubLanguageId("xx", "17", 0x7F, "", kScriptLatin), 17);
  // An id without a language is written as decimal digits, 0x7F as "127", and the digits are read
  // back as the same id. Text that is neither a known code nor a number gives 0.
  EXPECT_EQ(PrimaryIdToLanguageCode(0x7F), "127");
  EXPECT_EQ(PrimaryIdToLanguageCode(0x1A), "hr");
  EXPECT_EQ(LanguageCodeToPrimaryId("EN"), 9);
  EXPECT_EQ(LanguageCodeToPrimaryId("127"), 127);
  EXPECT_EQ(LanguageCodeToPrimaryId("abc"), 0);
  // The start value shows that sub id 0 leaves the argument untouched. A sub id that no French row
  // has, 40, is written as its digits.
  AnsiString country = "keep";
  SubIdToCountryCode(0, 1, country);
  EXPECT_EQ(country, "keep");
  SubIdToCountryCode(0x0C, 3, country);
  EXPECT_EQ(country, "CA");
  SubIdToCountryCode(0x0C, 40, country);
  EXPECT_EQ(country, "40");
  AnsiString l, v;
  TGsScriptIndex s = 0;
  // Unlike FindLocaleDataById, which answers hr_HR for the same pair, this lookup refuses sub id
  // 0. Sub id 6 is sr_BA in Latin script, while 7, in 0x1C1A above, is the Cyrillic one.
  EXPECT_FALSE(FindLocaleCodesById(0x1A, 0, l, country, s, v));
  EXPECT_TRUE(FindLocaleCodesById(0x1A, 6, l, country, s, v));
  EXPECT_EQ(l + "_" + country, "sr_BA");
  EXPECT_EQ(s, kScriptLatin);
}

TEST_F(LanguageTables, AbbreviationsAndFileExtensions) {
  EXPECT_EQ(LcidAbbreviation(0x0409), "ENU");
  // A neutral id gives two letters, an id with a country three.
  EXPECT_EQ(LcidAbbreviation(0x0009), "EN");
  EXPECT_EQ(LcidAbbreviation(0x0814), "NON");
  EXPECT_EQ(LcidAbbreviation(0x0C0A), "ESN");
  // The leading dot is skipped and case does not matter. FRC is French, 0x0C, with sub id 3: 3 *
  // 0x400 + 0x0C = 0x0C0C. An unknown or empty abbreviation gives 0.
  EXPECT_EQ(LcidOfAbbreviation(".FRC"), 0x0C0Cu);
  EXPECT_EQ(LcidOfAbbreviation(".fr"), 0x000Cu);
  EXPECT_EQ(LcidOfAbbreviation(".QQQ"), 0u);
  EXPECT_EQ(LcidOfAbbreviation("."), 0u);
  EXPECT_EQ(LcidOfFileExtension("/tmp/app.DEU"), 0x0407u);
  std::vector<std::uint32_t> locales;
  EXPECT_EQ(GetSupportedLocales(locales), kLocaleRowCount);
  // is_sorted accepts equal neighbours, so rows sharing an id would not fail here.
  EXPECT_TRUE(std::is_sorted(locales.begin(), locales.end()));
  EXPECT_EQ(CultureSupport("de", "DE", "", kScriptLatin), 3);
  EXPECT_EQ(CultureSupport("xx", "", "", kScriptLatin), 0);
}

TEST_F(LanguageTables, PalmAndSymbianCodes) {
  struct PalmCase { const char* code; int palmCountry; int palmLanguage; };
  // Country and language are separate codes: zu_ZA and na_ZA share country 236 but differ in
  // language, and en_CB has country 0 while its language is still English.
  for (const PalmCase& k : {PalmCase{"en_US", 23, plEnglish}, PalmCase{"en_GB", 22, plEnglish},
                            PalmCase{"gd_GB", 22, plScotsGaelic}, PalmCase{"de_DE", 8, plGerman},
                            PalmCase{"ja_JP", 13, plJapanese}, PalmCase{"ar_SA", 188, plArabic},
                            PalmCase{"zu_ZA", 236, plZulu}, PalmCase{"na_ZA", 236, plSesotho},
                            PalmCase{"sr_SP", 235, plSerboCroatian}, PalmCase{"en_CB", 0, plEnglish},
                            PalmCase{"kok_IN", 24, plEnglish}}) {
    SCOPED_TRACE(k.code);
    const TGsLocaleData* row = FindLocaleDataOfCode(k.code);
    // Has to be an ASSERT: the row is dereferenced next, and a null one must end the test first.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PalmCountry, k.palmCountry);
    EXPECT_EQ(row->PalmLanguage, k.palmLanguage);
  }
  // An unknown country falls back to a general answer for the language, American for en. An
  // unknown language gives slOther, and so does Welsh, which is in the table.
  EXPECT_EQ(CultureSymbianLanguage("en", "XX", kScriptLatin, ""), slAmerican);
  EXPECT_EQ(CultureSymbianLanguage("xx", "", kScriptLatin, ""), slOther);
  EXPECT_EQ(CultureSymbianLanguage("fr", "CA", kScriptLatin, ""), slCanadianFrench);
  EXPECT_EQ(CultureSymbianLanguage("no", "NO", kScriptLatin, "NYNORSK"), slNorwegianNynorsk);
  EXPECT_EQ(CultureSymbianLanguage("cs", "CZ", kScriptLatin, ""), slCzech);
  EXPECT_EQ(CultureSymbianLanguage("cy", "GB", kScriptLatin, ""), slOther);
  EXPECT_EQ(SymbianLanguageName(slSwissGerman), "ELangSwissGerman");
  EXPECT_EQ(SymbianLanguageName(slTest), "ELangTest");
  EXPECT_EQ(SymbianLanguageToLocaleCode(slPrcChinese), "zh_CN");
  // slTest has a name but stands for no locale, so its code is empty.
  EXPECT_EQ(SymbianLanguageToLocaleCode(slTest), "");
  EXPECT_EQ(FindLocaleDataOfCode("fr_LU")->SymbianInstall, "IF");
  EXPECT_EQ(LocaleCodeToOracleLanguage("es_ES_MOD"), "e");
  EXPECT_EQ(LocaleCodeToOracleLanguage("ar_EG"), "eg");
  EXPECT_EQ(FindOracleLanguage("", "", 0, ""), "");
  EXPECT_EQ(FindLocaleDataOfCode("en_US")->OracleTerritory, "AMERICA");
  EXPECT_EQ(FindLocaleDataOfCode("bn_IN")->OracleTerritory, "INDIA");
  // The two Oracle fields are filled independently: bn_IN has a territory and no language.
  EXPECT_EQ(FindLocaleDataOfCode("bn_IN")->OracleLanguage, "");
  // The numbers agree with sub ids in the WindowsIds test: 1 for traditional Chinese in 0x0404, 2
  // for Nynorsk in 0x0814.
  EXPECT_EQ(NeutralLanguageVariant("zh", kScriptChineseTraditional, ""), 1);
  EXPECT_EQ(NeutralLanguageVariant("uz", kScriptCyrillic, ""), 2);
  EXPECT_EQ(NeutralLanguageVariant("no", kScriptLatin, "NYNORSK"), 2);
}

TEST_F(LanguageTables, CodePagesAndCharsetsOfCultures) {
  struct CpCase { const char* code; std::uint32_t codePage; };
  // The script decides where a language has two: sr_SP is 1251 and sr_SP.lat 1250. A code without
  // a country still finds its page. 0 means there is none, either because the culture has no such
  // page, as hi_IN, or because the language is unknown.
  for (const CpCase& k : {CpCase{"ru_RU", 1251}, CpCase{"hi_IN", 0}, CpCase{"sr_SP.lat", 1250},
                          CpCase{"sr_SP", 1251}, CpCase{"ja", 932}, CpCase{"as_IN", 1252},
                          CpCase{"zh_TW", 950}, CpCase{"zh", 936}, CpCase{"ko", 949}, CpCase{"th", 874},
                          CpCase{"vi", 1258}, CpCase{"et", 1257}, CpCase{"az_AZ.cyr", 1251},
                          CpCase{"xx", 0}}) {
    SCOPED_TRACE(k.code);
    AnsiString l, c, v;
    TGsScriptIndex s;
    ParseLocaleCode(k.code, l, c, v, s);
    EXPECT_EQ(CultureCodePage(l, s, c, v), k.codePage);
  }
  EXPECT_EQ(CodePageCharset(1256), 178);
  // Unknown values fall back differently: a code page gives the default charset, a charset gives
  // page 0, and an unknown locale id gives page 1252 further down.
  EXPECT_EQ(CodePageCharset(12345), kDefaultCharset);
  EXPECT_EQ(CharsetCodePage(130), 1361u);
  EXPECT_EQ(CharsetCodePage(77), 0u);
  EXPECT_EQ(ScriptCharset(kScriptCyrillic), 204);
  TGsFontSignatureCharset vi = GetLocaleFontInfo(0x042A);
  EXPECT_EQ(vi.Charset, 163);
  EXPECT_EQ(vi.CodePage, 1258u);
  EXPECT_EQ(LocaleRightToLeft(0x040D), 1);
  EXPECT_EQ(LocaleRightToLeft(0x0409), 0);
  EXPECT_EQ(GetLocaleFontInfo(0x7F).CodePage, 1252u);
  EXPECT_EQ(CultureCharset("ja", "", "", kScriptJapanese), 128);
  EXPECT_EQ(LocaleCodeCharsetCodePage("el_GR"), 1253u);
  EXPECT_EQ(LocaleCodeCharsetCodePage("xx"), 0u);
  // The set limits which encoding families may answer. Hindi has neither an ANSI nor an ISO
  // encoding, so the name is empty. An unknown language is answered through its script, Greek
  // giving windows-1253, but an empty set finds nothing even then.
  EXPECT_EQ(FindLocaleEncodingName("ru", "RU", "", FamilySet({efOther}), 0), "koi8-r");
  EXPECT_EQ(FindLocaleEncodingName("uk", "", "", FamilySet({efMac}), 0), "x-mac-ukraine");
  EXPECT_EQ(FindLocaleEncodingName("hi", "", "", FamilySet({efAnsi, efIso}), 0), "");
  EXPECT_EQ(FindLocaleEncodingName("xx", "", "", FamilySet({efAnsi}), kScriptGreek), "windows-1253");
  EXPECT_EQ(FindLocaleEncodingName("", "", "", 0, kScriptGreek), "");
  EXPECT_EQ(LocaleCodeEncodingName("ja", 0), "utf-8");
  TGsEncodingData data;
  ASSERT_TRUE(GetEncodingData("unicode-escape", data));
  EXPECT_EQ(data.Family, efUnicodeEscape);
  EXPECT_EQ(data.Description, "Unicode escape");
  ASSERT_TRUE(GetEncodingData("koi8-r", data));
  EXPECT_EQ(data.Family, efOther);
  EXPECT_FALSE(GetEncodingData("nonsense", data));
  EXPECT_TRUE(IsCodePageInstalled(0));
}

TEST_F(LanguageTables, DisplayNames) {
  // The fourth argument decides whether the script is added to the name.
  EXPECT_EQ(LanguageDisplayName("sr", kScriptCyrillic, "", true, "", "", ""), "Serbian, Cyrillic");
  EXPECT_EQ(LanguageDisplayName("sr", kScriptCyrillic, "", false, "", "", ""), "Serbian");
  EXPECT_EQ(LanguageDisplayName("no", 0, "", true, "Nynorsk", "", "NYNORSK"), "Norwegian, Nynorsk");
  // With no display name passed for the variant, its code is shown as it is. MOD further down
  // still appears as Modern.
  EXPECT_EQ(LanguageDisplayName("se", 0, "", true, "", "", "LULE"), "Sami, LULE");
  EXPECT_EQ(LocaleDisplayName("zh", "TW", kScriptChineseTraditional, true, "", "", "", ""),
            "Chinese, Traditional (Taiwan)");
  EXPECT_EQ(LocaleDisplayName("es", "ES", kScriptLatin, true, "", "", "", "MOD"), "Spanish, Modern (Spain)");
  EXPECT_EQ(LocaleDisplayName("de", "AT", kScriptLatin, true, "", "", "", ""), "German (Austria)");
  EXPECT_EQ(GetLocaleDisplayName("sr_BA.lat"), "Serbian (Bosnia and Herzegovina)");
  EXPECT_EQ(GetLocaleDisplayName("zh.tra"), "Chinese, Traditional");
  EXPECT_EQ(GetLocaleDisplayName("qq"), "");
  EXPECT_EQ(LocaleCodeDisplayName("fr_CA", "Français", "", true, ""), "Français (Canada)");
  EXPECT_EQ(GetCountryName("fr", "MC", 0), "Principality of Monaco");
  EXPECT_EQ(GetLanguageName("bs", 0, ""), "Bosanski");
  EXPECT_EQ(LcidLanguageName(0x0419), "Russian");
  EXPECT_EQ(LcidNativeLanguageName(0x0414, 0), u"norsk");
  EXPECT_EQ(LcidNativeLanguageName(0x0407, 0), u"Deutsch");
  // A name that matches nothing leaves the argument as it was, so callers can pass a default in
  // it. Matching ignores case, and a full display name leads back to the code with its country.
  AnsiString code = "keep";
  LocaleCodeOfName("Nothing like it", code);
  EXPECT_EQ(code, "keep");
  LocaleCodeOfName("german", code);
  EXPECT_EQ(code, "de");
  LocaleCodeOfName("Chinese, Traditional (Taiwan)", code);
  EXPECT_EQ(code, "zh_TW");
  LanguageCodeOfName("SCOTS GAELIC", code);
  EXPECT_EQ(code, "gd");
}

TEST_F(LanguageTables, WithoutLoadedNamesTheLookupsFallBack) {
  // Empties the shared names; TearDown loads them again. Native language names and encoding
  // descriptions are then empty, while the English names asked for by LCID remain.
  ClearLocaleNames();
  EXPECT_EQ(GetLanguageName("de", 0, ""), "");
  EXPECT_EQ(GetCountryName("de", "AT", 0), "Austria");  // the platform's English name
  EXPECT_EQ(LcidLanguageName(0x0407), "German");
  EXPECT_EQ(EncodingTable()[0].Description, "");
  // Fills the de_AT row alone. A language name asked for without a country comes from the first
  // German row, de_DE, and so stays empty, while the country name is now the loaded one instead of
  // Austria.
  SetLocaleNames("de", "AT", "Deutsch", "", "", 0, "Oesterreich");
  EXPECT_EQ(GetLanguageName("de", 0, ""), "");  // the first de row is de_DE
  EXPECT_EQ(GetLanguageName("de", 0, "") + GetCountryName("de", "AT", 0), "Oesterreich");
}

// Every language and country code of the table is an ISO code, checked
// against the iso-codes data. CB (Caribbean), SP (Serbia and Montenegro) and
// TA (Tatarstan) are the Windows pseudo-regions of their rows.
std::set<std::string> IsoCodes(const char* file, const char* key) {
  // A file that cannot be opened yields no text and so an empty set, which the caller takes as the
  // sign to skip.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::set<std::string> codes;
  // Picks the values out by pattern instead of parsing the JSON. For alpha_2 it matches "alpha_2":
  // "DE" and captures DE, and it relies on exactly one space after the colon.
  std::regex re(std::string("\"") + key + "\": \"([A-Za-z]+)\"");
  // Kept in a variable because the regex iterator points into the string; a temporary would be
  // gone before the loop ran.
  std::string s = text.str();
  for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) codes.insert((*it)[1]);
  return codes;
}

// Which of the system's locales stands for a culture: variants are found
// through the table's locale id, everything else by its codes; what the
// system's locale data lacks gives none.
TEST_F(LanguageTables, SystemLocalesOfCultures) {
  struct Case {
    const char* Language;
    const char* Country;
    const char* Variant;
    TGsScriptIndex Script;
    const char* Expected;
  };
  const Case cases[] = {
      {"de", "DE", "", kScriptLatin, "de_DE"},
      {"de", "BE", "", kScriptLatin, "de_Latn_BE"},  // not in the table
      {"zh", "TW", "", kScriptChineseTraditional, "zh_Hant_TW"},
      {"sr", "RS", "", kScriptCyrillic, "sr_Cyrl_RS"},
      {"es", "ES", "MOD", kScriptLatin, "es_ES"},
      {"no", "NO", "NYNORSK", kScriptLatin, "nn_NO"},
      {"de", "QX", "", kScriptLatin, ""},
      {"en", "CB", "", kScriptLatin, ""},
      {"", "DE", "", 0, ""},
  };
  // An empty expectation means no system locale: the country is not known to the system, as QX and
  // CB, or the language is empty. NYNORSK leads to nn_NO, whose language differs from the no
  // passed in.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + "_" + c.Country + "_" + c.Variant);
    EXPECT_EQ(SystemLocaleOf(c.Language, c.Country, c.Variant, c.Script), c.Expected);
  }
  EXPECT_STREQ(GetScriptIsoCode(kScriptCyrillic), "Cyrl");
  // Script 0 must give an empty string and not null, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(GetScriptIsoCode(0), "");
}

// Needs no fixture, as it reads the codes of the rows and none of the loaded names.
TEST(LanguageTablesIso, CodesAreIsoCodes) {
  const char* dir = "/usr/share/iso-codes/json/";
  std::set<std::string> countries = IsoCodes((std::string(dir) + "iso_3166-1.json").c_str(), "alpha_2");
  std::set<std::string> lang2 = IsoCodes((std::string(dir) + "iso_639-2.json").c_str(), "alpha_2");
  std::set<std::string> lang3 = IsoCodes((std::string(dir) + "iso_639-3.json").c_str(), "alpha_3");
  // One missing list is enough to skip; otherwise the rows depending on it would fail for want of
  // data.
  if (countries.empty() || lang2.empty() || lang3.empty())
    GTEST_SKIP() << "iso-codes JSON data not installed under " << dir;
  const std::set<std::string> pseudoRegions = {"CB", "SP", "TA"};
  for (int i = 0; i < kLocaleRowCount; ++i) {
    const TGsLocaleData& row = LocaleTable()[i];
    SCOPED_TRACE(row.Language + "_" + row.Country);
    // Two-letter codes are looked up in ISO 639-2, and longer ones such as kok in the three-letter
    // list of ISO 639-3.
    if (row.Language.size() == 2)
      EXPECT_TRUE(lang2.count(row.Language));
    else
      EXPECT_TRUE(lang3.count(row.Language));
    // Rows with an empty or blank country have nothing to look up, and the pseudo-regions are not
    // in ISO 3166. Their language has been checked by now.
    if (row.Country.empty() || row.Country[0] == ' ' || pseudoRegions.count(row.Country)) continue;
    EXPECT_TRUE(countries.count(row.Country));
  }
}

}  // namespace
}  // namespace gs
