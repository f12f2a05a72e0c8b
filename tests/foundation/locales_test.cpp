/*
 * Checks how language and locale objects derive codes, scripts, names, code pages and ids from a
 * built-in table, and how lists of them are stored in a languages file. A locale takes its
 * language part from the language that owns it, so many tests set up an owner first and then
 * attach a locale to it. Single languages make the round trip through XML text in memory, with
 * Element writing and ReadLanguage reading; whole lists are saved to and loaded from real files in
 * a directory made for the test. The fixture also turns on a global XML switch that decides what
 * gets written, and puts it back afterwards.
 */
#include "foundation/locales.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs {
namespace {

class Locales : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLocaleNames();
    // The switch is global, so the value found is kept and restored in TearDown; otherwise it
    // would leak into tests that run later in the same process.
    saved_ = OmitDefaultAttributes;
    OmitDefaultAttributes = true;
    dir_ = testing_tools::MakeUniqueTestDir("locales-");
  }
  void TearDown() override {
    OmitDefaultAttributes = saved_;
    std::filesystem::remove_all(dir_);
  }
  static std::string ReadAll(const std::filesystem::path& p) {
    // Binary mode keeps line ends and the byte order mark as they are on disk, which the
    // comparison of two saved files needs.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // One language written as an element and read back from it.
  static std::string Element(const TGsXmlObject& object) {
    TGsXmlFile file;
    std::ostringstream out;
    file.BeginWriteStream(out);
    object.WriteToXml(file);
    file.EndWrite();
    return out.str();
  }
  // ASSERT macros need a function that returns void, and a failing one leaves only this helper:
  // the calling test goes on with a language that was never loaded.
  static void ReadLanguage(TGsSystemLanguage& language, const std::string& xml) {
    TGsXmlFile file;
    ASSERT_TRUE(file.LoadFromString(xml));
    ASSERT_NE(file.Root, nullptr);
    language.LoadFromTag(file.Root);
  }
  bool saved_ = true;
  std::filesystem::path dir_;
};

TEST_F(Locales, LanguageFromALocaleCodeKeepsItsScript) {
  // The region only selects the script and is then dropped: TW gives Traditional Chinese, the
  // country stays empty, and the culture code carries the script as "zh.tra" instead.
  TGsLanguage language("zh_TW");
  EXPECT_EQ(language.Language, "zh");
  EXPECT_EQ(language.GetCountryCode(), "");
  EXPECT_EQ(language.Script, kScriptChineseTraditional);
  EXPECT_EQ(GetCultureCode(language), "zh.tra");
  EXPECT_EQ(GetCultureBaseCode(language), "zh");
  EXPECT_EQ(language.GetDisplayName(false), u"Chinese, Traditional");
  EXPECT_EQ(language.GetCodePage(), 950u);
  EXPECT_EQ(language.GetCharset(), 136);
  EXPECT_EQ(language.GetLcid(), 0x0404u);

  // Latin is not the default script for Serbian, so the suffix survives in the culture code while
  // SP is lost. Locale id and code page follow the script too: 1250 has U+0161 at byte 9A, which
  // is checked in both directions.
  TGsLanguage serbian("sr_SP.lat");
  EXPECT_EQ(GetCultureCode(serbian), "sr.lat");
  EXPECT_EQ(serbian.GetLocaleId(), 0x081Au);
  EXPECT_EQ(serbian.GetCodePage(), 1250u);
  EXPECT_EQ(serbian.ToAnsi(u"\u0161"), "\x9A");
  EXPECT_EQ(serbian.ToWide("\x9A"), u"\u0161");
}

TEST_F(Locales, ANewLanguageCodeOutsideAnUpdateTakesItsDefaultScript) {
  TGsLanguage language("ru");
  EXPECT_EQ(language.Script, kScriptCyrillic);
  // Set alone, the language code replaces the script as well, so the Cyrillic brought by "ru"
  // gives way to Latin.
  language.SetLanguageCode("en");
  EXPECT_EQ(language.Script, kScriptLatin);
  language.SetCode("sr.lat");  // inside SetCode the parsed script stays
  EXPECT_EQ(language.Script, kScriptLatin);
  // The Latin script from the previous code is not carried over: without a suffix Serbian falls
  // back to Cyrillic.
  language.SetCode("sr");
  EXPECT_EQ(language.Script, kScriptCyrillic);
}

TEST_F(Locales, MatchLevelsAndNeutrals) {
  // Level 2 means language and country agree, 1 that only the language does, 0 that the languages
  // differ. Despite its name deAt is a plain "de" like the first, hence the 2 below.
  TGsLanguage de("de"), deAt("de"), fr("fr");
  EXPECT_EQ(de.MatchLevel(deAt), 2);
  EXPECT_EQ(de.MatchLevel(fr), 0);
  TGsSystemLanguage owner;
  owner.SetCode("de");
  TGsSystemLocale at(&owner, "AT");
  EXPECT_EQ(de.MatchLevel(at), 1);
  // The relation has one direction: the language without a country is neutral to the locale, not
  // the other way round.
  EXPECT_TRUE(de.IsNeutralOf(at));
  EXPECT_FALSE(at.IsNeutralOf(de));
  EXPECT_EQ(GetCultureCode(at), "de_AT");
  // The sublanguage sits above the ten bits of the primary id: Austria is 3, German is 7, and 3 *
  // 0x400 + 7 = 0x0C07.
  EXPECT_EQ(at.GetLcid(), 0x0C07u);
}

TEST_F(Locales, ALocaleWithoutOwner) {
  TGsSystemLocale locale(nullptr, "US");
  EXPECT_EQ(locale.GetLanguageCode(), "");
  EXPECT_EQ(locale.GetScript(), 0);
  // Without an owner there is no language to change, so the call passes without an error and the
  // code still reads as empty.
  locale.SetLanguageCode("en");
  EXPECT_EQ(locale.GetLanguageCode(), "");
  EXPECT_EQ(locale.GetPrimaryLanguageId(), 0);
}

TEST_F(Locales, SettingTheSameCodeChangesNothing) {
  TGsSystemLanguage owner;
  owner.SetCode("fr");
  TGsSystemLocale locale(&owner, "CA");
  int changes = 0;
  // The callback counts notifications. "fr_CA" is what owner and country already give, so it stays
  // silent; "fr_BE" changes the country and reports once, although the code sets two parts.
  locale.OnChange = [&](TGsCulture*) { ++changes; };
  locale.SetCode("fr_CA");
  EXPECT_EQ(changes, 0);
  locale.SetCode("fr_BE");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(locale.Country, "BE");
}

TEST_F(Locales, ALanguageElementWithOnlyItsIdIsCompletedFromTheTable) {
  TGsSystemLanguage ru;
  ReadLanguage(ru, "<language id=\"ru\"/>");
  EXPECT_EQ(ru.PrimaryLanguage, 0x19);
  EXPECT_EQ(ru.CodePage, 1251u);
  EXPECT_EQ(ru.SymbianLanguage, slRussian);
  EXPECT_EQ(ru.PalmLanguage, plRussian);
  EXPECT_EQ(ru.SymbianInstall, "RU");
  EXPECT_EQ(ru.OracleLanguage, "ru");
  EXPECT_EQ(ru.LocalizedName, "Russian");
  EXPECT_EQ(ru.WinCode, "RU");
  EXPECT_EQ(ru.NativeName, u"\u0440\u0443\u0441\u0441\u043A\u0438\u0439");
  std::string written = Element(ru);
  // Values equal to the table's are left out, so the id alone remains. This keeps files short and
  // lets a reader fill in the rest again.
  EXPECT_NE(written.find("<language id=\"ru\">\r\n</language>"), std::string::npos) << written;

  // A value that differs from the table is written, and read back.
  ru.OracleLanguage = "xx";
  ru.LocalizedName = "Russisch";
  written = Element(ru);
  EXPECT_NE(written.find("oracle=\"xx\""), std::string::npos) << written;
  TGsSystemLanguage back;
  // Parsing starts at the element itself, which makes it the root that LoadFromTag receives.
  ReadLanguage(back, written.substr(written.find("<language")));
  EXPECT_EQ(back.OracleLanguage, "xx");
  EXPECT_EQ(back.LocalizedName, "Russisch");
  EXPECT_TRUE(back.IsEqual(ru));
}

TEST_F(Locales, LanguagesWithoutTableRowWriteTheirPrimaryId) {
  TGsSystemLanguage unknown;
  // No table row can supply the primary id or the native name for this code, so both must come
  // from the attributes and be written again. The script falls back to Latin.
  ReadLanguage(unknown, "<language id=\"xq\" primary=\"127\" native=\"Xq\"/>");
  EXPECT_EQ(unknown.PrimaryLanguage, 127);
  EXPECT_EQ(unknown.Script, kScriptLatin);
  std::string written = Element(unknown);
  EXPECT_NE(written.find("primary=\"127\""), std::string::npos) << written;
  EXPECT_NE(written.find("native=\"Xq\""), std::string::npos) << written;
}

TEST_F(Locales, LocalesBelongToTheirLanguage) {
  TGsSystemLanguage de;
  // 0x0407 splits into primary id 7, German, and sublanguage 1, Germany, so a single call fills
  // the language and adds one locale to it.
  ASSERT_TRUE(de.LoadFromWindows(0x0407));
  EXPECT_EQ(de.Language, "de");
  ASSERT_EQ(de.Locales.Count(), 1);
  TGsSystemLocale* germany = de.Locales.GetLocale(0);
  EXPECT_EQ(germany->Owner, &de);
  EXPECT_EQ(germany->Country, "DE");
  EXPECT_EQ(germany->SubLanguage, 1);
  EXPECT_EQ(germany->LocalizedName, u"Germany");
  EXPECT_EQ(germany->NativeName, u"Deutschland");
  EXPECT_EQ(germany->SymbianInstall, "GE");
  // A locale the language already has is refused with a null result, and the count stays at 1.
  EXPECT_EQ(de.AddLocale(*germany), nullptr);
  EXPECT_EQ(de.Locales.Count(), 1);
  TGsSystemLocale austria(nullptr, "AT");
  // AddLocale stores an object of its own and returns it, with Owner set to this language.
  TGsSystemLocale* added = de.AddLocale(austria);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Owner, &de);
  EXPECT_EQ(austria.Owner, nullptr);  // the caller keeps its object
  EXPECT_EQ(GetCultureCode(*added), "de_AT");

  auto copy = de.CloneLanguage();
  EXPECT_TRUE(copy->IsEqual(de));
  // Cloned locales must point at the clone; still pointing at the source, they would take their
  // language from the wrong object and dangle once it is gone.
  EXPECT_EQ(copy->Locales.GetLocale(1)->Owner, copy.get());
  // Unlike CloneLanguage, CopyOf leaves the locales behind.
  EXPECT_EQ(de.CopyOf()->Locales.Count(), 0);

  TGsSystemLocale hindi(nullptr);
  EXPECT_FALSE(hindi.LoadFromWindows(0x0439));  // a locale without ANSI code page
  TGsSystemLanguage none;
  EXPECT_FALSE(none.LoadFromWindows(0x7F));
}

TEST_F(Locales, SplitNameAndQualifierCases) {
  // The last case has two blanks before the bracket and one closing bracket too many; neither may
  // end up in the name or the qualifier.
  for (auto [text, name, qualifier] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
           {"Chinese (Simplified)", "Chinese", "Simplified"}, {"German", "German", ""}, {"A  (B))", "A", "B"}}) {
    AnsiString n, q;
    SplitNameAndQualifier(text, n, q);
    EXPECT_EQ(n, name);
    EXPECT_EQ(q, qualifier);
  }
}

TEST_F(Locales, TheLanguagesFileIsCreatedAndWrittenBackUnchanged) {
  TGsSystemLanguages languages;
  // The folder "sub" does not exist yet, so loading has to create it before the new file can be
  // saved.
  languages.FileName = (dir_ / "sub" / "glossant.gsl").string();
  languages.FallbackFileName = (dir_ / "none.gsl").string();
  languages.Load();  // no file: built from the platform and saved
  ASSERT_TRUE(std::filesystem::exists(languages.FileName));
  EXPECT_GT(languages.Count(), 80);
  TGsSystemLanguage* sr = languages.Find("sr", kScriptLatin, "");
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->Locales.Count(), 2);
  ASSERT_NE(languages.Find("es", kScriptLatin, "MOD"), nullptr);
  // Comparing each entry with the one before it is enough to show that the whole list is in
  // ascending order.
  for (int i = 1; i < languages.Count(); ++i)
    EXPECT_LE(languages.GetLanguage(i - 1)->Compare(*languages.GetLanguage(i)), 0);
  const std::string first = ReadAll(languages.FileName);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix: the UTF-8 byte order mark followed by the XML declaration.
  EXPECT_EQ(first.rfind("\xEF\xBB\xBF<?xml", 0), 0u);
  EXPECT_NE(first.find("<language id=\"de\">"), std::string::npos);

  TGsSystemLanguages again;
  again.FileName = languages.FileName;
  again.Load();
  EXPECT_EQ(again.Count(), languages.Count());
  for (int i = 0; i < again.Count(); ++i) EXPECT_TRUE(again.GetLanguage(i)->IsEqual(*languages.GetLanguage(i)));
  // Loading and saving without a change must give the same bytes, so that merely opening the file
  // never alters it.
  again.Save();
  EXPECT_EQ(ReadAll(again.FileName), first);

  // A file written by hand keeps what it holds; a merge on load adds the rest.
  std::ofstream(languages.FileName, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<languages version=\"2\">\r\n"
         "  <language id=\"de\" localized=\"Deutsch\">\r\n    <locale id=\"CH\"/>\r\n  </language>\r\n</languages>\r\n";
  TGsSystemLanguages small;
  small.FileName = languages.FileName;
  small.Load();
  ASSERT_EQ(small.Count(), 1);
  EXPECT_EQ(small.Version, "2");
  // What the file states wins over the table, while what it omits is completed: the locale has
  // only the id CH and still gets its name.
  EXPECT_EQ(small.GetLanguage(0)->LocalizedName, "Deutsch");
  EXPECT_EQ(small.GetLanguage(0)->Locales.GetLocale(0)->LocalizedName, u"Switzerland");
  TGsSystemLanguages merged;
  merged.FileName = languages.FileName;
  merged.MergeOnLoad = true;
  merged.Load();
  EXPECT_EQ(merged.Count(), languages.Count());
  EXPECT_EQ(merged.Find("de", kScriptLatin, "")->LocalizedName, "Deutsch");
  // One locale, CH, comes from the file and the merge adds the other four; the name given in the
  // file is kept.
  EXPECT_EQ(merged.Find("de", kScriptLatin, "")->Locales.Count(), 5);
}

// Switching a language or a locale off survives the languages file; an
// entry left on writes nothing, so files of entries that are all on stay as
// they were.
TEST_F(Locales, TheEnabledFlagIsStoredOnlyWhenOff) {
  TGsSystemLanguages languages;
  languages.FileName = (dir_ / "glossant.gsl").string();
  TGsSystemLanguage german;
  german.LoadFromWindows(0x0407);
  // The second call adds Austria to the same language instead of starting afresh, which gives the
  // two locales asserted next.
  german.LoadFromWindows(0x0C07);
  ASSERT_EQ(german.Locales.Count(), 2);
  languages.Add(german);
  languages.Save();
  EXPECT_EQ(ReadAll(languages.FileName).find("enabled"), std::string::npos);

  struct Case {
    bool Language, Germany, Austria;
    int Written;  // enabled="0" attributes in the file
  };
  for (const Case& c : {Case{false, true, true, 1}, Case{true, false, true, 1}, Case{false, true, false, 2}}) {
    SCOPED_TRACE(std::to_string(c.Language) + std::to_string(c.Germany) + std::to_string(c.Austria));
    TGsSystemLanguage* entry = languages.GetLanguage(0);
    // The entry is reused in each round, so all three flags are set every time and nothing carries
    // over from the round before.
    entry->Enabled = c.Language;
    entry->Locales.GetLocale(entry->Locales.IndexOf(TGsSystemLocale(entry, "DE")))->Enabled = c.Germany;
    entry->Locales.GetLocale(entry->Locales.IndexOf(TGsSystemLocale(entry, "AT")))->Enabled = c.Austria;
    languages.Save();
    const std::string text = ReadAll(languages.FileName);
    int written = 0;
    for (std::size_t at = text.find("enabled=\"0\""); at != std::string::npos; at = text.find("enabled=\"0\"", at + 1))
      ++written;
    EXPECT_EQ(written, c.Written) << text;
    // A fresh list is loaded, so the flags seen below can come only from the file.
    TGsSystemLanguages again;
    again.FileName = languages.FileName;
    again.Load();
    ASSERT_EQ(again.Count(), 1);
    const TGsSystemLanguage& read = *again.GetLanguage(0);
    EXPECT_EQ(read.Enabled, c.Language);
    // A key without an owner finds the locale just as the attached keys above did.
    EXPECT_EQ(read.Locales.GetLocale(read.Locales.IndexOf(TGsSystemLocale(nullptr, "DE")))->Enabled, c.Germany);
    EXPECT_EQ(read.Locales.GetLocale(read.Locales.IndexOf(TGsSystemLocale(nullptr, "AT")))->Enabled, c.Austria);
    EXPECT_TRUE(read.IsEqual(*entry));
    // A copy keeps the flags; a differing flag makes the entries differ.
    EXPECT_TRUE(read.CloneLanguage()->IsEqual(read));
    EXPECT_EQ(read.CopyOf()->Enabled, c.Language);
  }
  TGsSystemLanguage other;
  // After Assign the two are equal, which leaves the flipped flag as the only difference.
  other.Assign(*languages.GetLanguage(0));
  other.Enabled = !other.Enabled;
  EXPECT_FALSE(other.IsEqual(*languages.GetLanguage(0)));
}

TEST_F(Locales, ALocaleReadFromALineOfFields) {
  TGsSystemLanguage owner;
  owner.SetCode("de");
  TGsSystemLocale locale(&owner, "CH");
  // The second field becomes the sublanguage and the last one the native name. Byte FC is u with
  // umlaut in code page 1252; the localized name does not come from the line at all.
  TGsAnsiParser line("7;2;99;a;b;c;Schw\xFCiz", ';');
  locale.ReadFromLine(line);
  EXPECT_EQ(locale.SubLanguage, 2);
  EXPECT_EQ(locale.NativeName, u"Schw\u00FCiz");  // from the locale's code page, 1252
  EXPECT_EQ(locale.LocalizedName, u"Switzerland");
  // A first field that is not a number raises a conversion error.
  TGsAnsiParser bad("x;2;0;a;b;c;d", ';');
  EXPECT_THROW(locale.ReadFromLine(bad), EConvertError);
}

TEST_F(Locales, TheCodePageLayerMapsLocaleIdsThroughTheTable) {
  InstallLocaleTableMappings();
  EXPECT_EQ(LcidToIcuLocale(0x0407), "de_DE");
  EXPECT_EQ(LcidToIcuLocale(0x081A), "sr_Latn_RS");
  EXPECT_EQ(LocaleDefaultAnsiCodePage(0x0419), 1251u);
  EXPECT_EQ(LocaleDefaultAnsiCodePage(0x0439), 0u);
  // The mappings are process-wide, so they are removed again for later tests. The checks above use
  // EXPECT, which lets the test reach this point even when one fails.
  SetLcidToLocaleMapping(nullptr);
  SetLocaleDefaultAnsiCodePageMapping(nullptr);
}

TEST_F(Locales, AShippedLanguagesFileIsReadWhenTheUsersOneIsMissing) {
  const std::string shipped = (dir_ / "shipped.gsl").string();
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before Load opens it.
  std::ofstream(shipped, std::ios::binary) << "<languages><language id=\"fr\"/></languages>";
  TGsSystemLanguages languages;
  languages.FileName = (dir_ / "config" / "glossant.gsl").string();
  languages.FallbackFileName = shipped;
  languages.Load();
  ASSERT_EQ(languages.Count(), 1);
  EXPECT_EQ(languages.GetLanguage(0)->Language, "fr");
  EXPECT_FALSE(std::filesystem::exists(languages.FileName));  // the shipped file is only read
  languages.Save();
  EXPECT_TRUE(std::filesystem::exists(languages.FileName));
}

}  // namespace
}  // namespace gs
