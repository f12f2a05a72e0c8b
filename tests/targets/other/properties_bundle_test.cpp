#include "targets/other/java/properties_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "java_test_support.h"
#include "targets/other/java/java_targets.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

TEST(PropertiesEscapes, UnescapeResolvesJavaEscapes) {
  struct Case {
    const char16_t* raw;
    const char16_t* text;
  } cases[] = {
      {u"caf\\u00e9", u"caf\u00e9"},
      {u"a\\tb\\nc\\rd\\fe\\bf", u"a\tb\nc\rd\fe\bf"},
      {u"C:\\\\temp", u"C:\\temp"},
      {u"x\\=y\\:z\\#", u"x=y:z#"},  // any other escaped character stands for itself
      {u"\\101\\060", u"A0"},        // three octal digits
      {u"\\\"\\'", u"\"'"},
      {u"end\\", u"end"},             // a lone final backslash stands for nothing
      {u"\\u00e", u"\u000e"},         // fewer than four digits at the end
      {u"\\ lead", u" lead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.raw));
    EXPECT_EQ(UnescapePropertiesValue(c.raw), c.text);
  }
}

TEST(PropertiesEscapes, BadUnicodeEscapeRaisesWithTheDigits) {
  try {
    UnescapePropertiesValue(u"x\\u12g4");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"'$12g4' is not a valid integer value");
  }
  EXPECT_THROW(UnescapePropertiesValue(u"\\u"), Exception);
}

TEST(PropertiesEscapes, OutputEscapesWhatJavaWouldReadOtherwise) {
  struct Case {
    const char16_t* text;
    bool ansi;
    const char16_t* written;
  } cases[] = {
      // A line break, a backslash and leading blanks in every encoding.
      {u"two\nlines", false, u"two\\nlines"},
      {u"two\r\nlines", true, u"two\\r\\nlines"},
      {u"C:\\dir\\", false, u"C:\\\\dir\\\\"},
      {u"  indented", false, u"\\ \\ indented"},
      {u"\tx", true, u"\\tx"},
      {u"inner  blanks ", false, u"inner  blanks "},
      // Beyond ASCII: escaped only for an ANSI output, in lower-case hex.
      {u"\u00c6gypten \u20ac", true, u"\\u00c6gypten \\u20ac"},
      {u"\u00c6gypten \u20ac", false, u"\u00c6gypten \u20ac"},
      // Quotes are escaped for ANSI outputs; '=' and ':' need no escape in
      // a value.
      {u"say \"hi\" it's a=b:c", true, u"say \\\"hi\\\" it\\'s a=b:c"},
      // Java reads "\b" as "b": a backspace stays a character.
      {u"a\bb", true, u"a\bb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(EscapePropertiesValue(c.text, c.ansi), c.written);
    // What is written reads back as the text.
    EXPECT_EQ(UnescapePropertiesValue(EscapePropertiesValue(c.text, c.ansi)), c.text);
  }
}

TEST(BundleNames, SplitFindsTheFirstOccurrenceThatIsALocale) {
  struct Case {
    const char* name;
    bool found;
    const char* base;
    const char* language;
    const char* country;
    const char* variant;
  } cases[] = {
      {"Messages_de_DE.properties", true, "Messages.properties", "de", "DE", ""},
      {"Messages_de.properties", true, "Messages.properties", "de", "", ""},
      {"Messages_fr_CA_WIN.properties", true, "Messages.properties", "fr", "CA", "WIN"},
      {"My_Messages.properties", false, "My_Messages.properties", "", "", ""},
      {"My_Messages_fr.properties", true, "My_Messages.properties", "fr", "", ""},
      // A three-letter part is passed over; the search goes on.
      {"Messages_deu_DE.properties", true, "Messages_deu.properties", "DE", "", ""},
      {"/work/a_de/Messages.properties", false, "/work/a_de/Messages.properties", "", "", ""},
      {"/work/a/Messages_de_DE.java", true, "/work/a/Messages.java", "de", "DE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string base;
    AnsiString language, country, variant;
    EXPECT_EQ(TBundleTarget::SplitBundleName(c.name, "_", "_", base, language, country, variant), c.found);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(language, c.language);
    EXPECT_EQ(country, c.country);
    EXPECT_EQ(variant, c.variant);
  }
}

class PropertiesScanTest : public JavaTargetTest {
 protected:
  TJavaResourceTarget* Bundle(const std::string& text, const std::string& name = "Messages.properties") {
    WriteFile(Path(name), text);
    return AddTarget<TJavaResourceTarget>(Path(name));
  }
  std::string Output(const std::string& name = "Messages_de_DE.properties") { return ReadFile(Path(name)); }
};

TEST_F(PropertiesScanTest, MeFilesAreToldByTheirFirstDataLine) {
  struct Case {
    const char* text;
    bool me;
  } cases[] = {
      {"# comment\n\nkey\tvalue=x\n", true},
      {"key=value\n", false},
      {"key value\n", true},
      {"\xEF\xBB\xBFkey=value\n", true},
      {"#only comments\n", false},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = Path("me" + std::to_string(i++) + ".properties");
    WriteFile(file, c.text);
    EXPECT_EQ(TJavaMePropertiesScanner::IsMeFile(file), c.me);
  }
  WriteFile(Path("me.txt"), "key\tvalue\n");
  EXPECT_FALSE(TJavaMePropertiesScanner::IsMeFile(Path("me.txt")));
  EXPECT_FALSE(TJavaMePropertiesScanner::IsMeFile(Path("missing.properties")));
}

TEST_F(PropertiesScanTest, ScanMakesOneRowPerEntry) {
  TJavaResourceTarget* target = Bundle(
      "# a comment\n"
      "key = value \n"
      "! not a comment line: it has no separator and is dropped\n"
      "empty=\n"
      "multi=first \\\n"
      "     second\n"
      "path=C:\\\\dir\\\\\n"
      "next=after an escaped backslash\n"
      "unicode=caf\\u00e9\n"
      "noseparator\n");
  Scan();
  const std::map<WideString, WideString> expected{
      // The key keeps its blank; the value starts after the blanks that
      // follow the separator, as Java reads it.
      {u"key ", u"value "},
      {u"multi", u"first second"},
      // The even run of backslashes does not swallow the next entry.
      {u"path", u"C:\\dir\\"},
      {u"next", u"after an escaped backslash"},
      {u"unicode", u"caf\u00e9"},
  };
  EXPECT_EQ(Rows(*target), expected);
  EXPECT_EQ(target->GetNodeCount(), 0);
}

TEST_F(PropertiesScanTest, BytesThatAreNoUtf8ReadAsLatin1) {
  TJavaResourceTarget* latin = Bundle("word=caf\xE9\n", "Latin.properties");
  TJavaResourceTarget* utf8 = Bundle("word=caf\xC3\xA9\n", "Utf8.properties");
  Scan();
  EXPECT_EQ(Rows(*latin), (std::map<WideString, WideString>{{u"word", u"caf\u00e9"}}));
  EXPECT_EQ(Rows(*utf8), (std::map<WideString, WideString>{{u"word", u"caf\u00e9"}}));
}

TEST_F(PropertiesScanTest, BuildWritesOnlyEntriesThatDiffer) {
  TJavaResourceTarget* target = Bundle("# head\n\nkey = value\nsame=Same\nuntranslated=Text\n");
  Scan();
  Translate(*target->FindLink(u"key "), u"Wert\nzwei");
  Translate(*target->FindLink(u"same"), u"Same");
  Build();
  // Comments and blank lines are left out, the key keeps its blank, and
  // rows without a differing translation are not written. Each written
  // line ends in the input's break; only the pending end of the file has
  // none.
  EXPECT_EQ(Output(), "key =Wert\\nzwei\n") << Log();
}

TEST_F(PropertiesScanTest, CopyFlagsKeepCommentsAndBlankLines) {
  TJavaResourceTarget* target = Bundle("# head\n  \nkey=value\n");
  target->SetCopyFlags(kBundleCopyComments | kBundleCopyEmpty);
  Scan();
  Translate(*target->FindLink(u"key"), u"\u00c6rger");
  Build();
  EXPECT_EQ(Output(), "# head\n  \nkey=\\u00c6rger");
}

TEST_F(PropertiesScanTest, CopyFlagsAreWrittenAsAttributes) {
  TJavaResourceTarget* target = Bundle("key=value\n");
  TGsXmlAttributes attributes;
  target->WriteAttributes(attributes);
  EXPECT_EQ(attributes.ReadString(u"comment", u"absent"), u"absent");
  target->SetCopyFlags(kBundleCopyEmpty);
  TGsXmlAttributes withFlag;
  target->WriteAttributes(withFlag);
  EXPECT_EQ(withFlag.ReadString(u"empty"), u"1");
  EXPECT_EQ(withFlag.ReadString(u"comment", u"absent"), u"absent");
}

TEST_F(PropertiesScanTest, MeBundlesSplitAtTheTab) {
  TJavaResourceTarget* target = Bundle("title\tHello = World\n");
  EXPECT_TRUE(target->IsMeFormat());
  EXPECT_EQ(target->GetKeySeparator(), u'\t');
  Scan();
  EXPECT_EQ(Rows(*target), (std::map<WideString, WideString>{{u"title", u"Hello = World"}}));
}

TEST_F(PropertiesScanTest, LocalizedBundlesAreFoundAndNamed) {
  Bundle("key=value\n");
  WriteFile(Path("Messages_de.properties"), "key=Wert\n");
  WriteFile(Path("Messages_fr.properties"), "key=valeur\n");
  auto* target = static_cast<TJavaResourceTarget*>(doc->GetTarget(0));
  std::vector<AnsiString> languages;
  target->DetectLanguages(languages);
  EXPECT_EQ(languages, (std::vector<AnsiString>{"de", "fr"}));
  // de-DE has no Messages_de_DE.properties: the neutral file stands in.
  std::vector<std::pair<AnsiString, std::string>> found;
  target->FindLocalizedFiles(found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].second, Path("Messages_de.properties"));
  EXPECT_TRUE(target->IsLocalizedFileName(Path("Messages_de.properties")));
  EXPECT_FALSE(target->IsLocalizedFileName(Path("My_Messages.properties")));
  EXPECT_EQ(TJavaResourceTarget::GetFileLocale("a/Messages_pt_BR.properties"), "pt_BR");
}

// The proof: java.util.Properties reads the base file as we scanned it and
// our German file as translated.
TEST_F(PropertiesScanTest, JavaLoadsTheLocalizedFileAsTranslated) {
  if (!HaveJdk()) GTEST_SKIP() << "the JDK (javac, java) is not installed";
  const std::string checker = CompileChecker();
  // The base file is made by Properties.store itself.
  const std::vector<std::pair<WideString, WideString>> natives{
      {u"multi", u"first line\nsecond line"},
      {u"path", u"C:\\Program Files\\App\\"},
      {u"ops", u"a=b:c # not a comment"},
      {u"lead", u"   three blanks"},
      {u"wide", u"Gr\u00fc\u00dfe \u20ac \u65e5\u672c"},
      {u"tabbed", u"col1\tcol2"},
  };
  std::vector<std::string> args{"-cp", checker, "PropsCheck", "store", Path("Messages.properties")};
  for (const auto& [key, value] : natives) {
    args.push_back(HexUnits(key));
    args.push_back(HexUnits(value));
  }
  TProcessResult stored = RunTool("java", args);
  ASSERT_EQ(stored.exitCode, 0) << stored.standardError;

  auto* target = AddTarget<TJavaResourceTarget>(Path("Messages.properties"));
  Scan();
  EXPECT_EQ(HexLines(Rows(*target)), JavaLoad(checker, Path("Messages.properties")));
  ASSERT_EQ(Rows(*target).size(), natives.size());

  const std::map<WideString, WideString> translations{
      {u"multi", u"erste Zeile\nzweite Zeile\r\ndritte"},
      {u"path", u"C:\\Programme\\App\\"},
      {u"ops", u"x=y:z ! kein Kommentar"},
      {u"lead", u"  \t zwei Leerzeichen"},
      {u"wide", u"\u00c4rger \u20ac \u0416 \U0001F600"},
      {u"tabbed", u"Spalte1\tSpalte2\\"},
  };
  for (const auto& [key, text] : translations) Translate(*target->FindLink(key), text);
  Build();
  const std::string german = Path("Messages_de_DE.properties");
  ASSERT_TRUE(fs::exists(german));
  EXPECT_EQ(JavaLoad(checker, german), HexLines(translations));
  EXPECT_EQ(JavaBundle(checker, folder.string(), "Messages", "de", "DE"), HexLines(translations));
}

// A properties file of the JDK's own installation scans into the rows
// java.util.Properties reads from it.
TEST_F(PropertiesScanTest, JdkPropertiesFilesScanAsJavaReadsThem) {
  if (!HaveJdk()) GTEST_SKIP() << "the JDK (javac, java) is not installed";
  std::error_code ec;
  const fs::path home = fs::canonical("/usr/bin/java", ec).parent_path().parent_path();
  int checked = 0;
  const std::string checker = CompileChecker();
  for (const char* name : {"net.properties", "logging.properties", "sound.properties"}) {
    const fs::path source = home / "conf" / name;
    if (!fs::exists(source)) continue;
    SCOPED_TRACE(name);
    fs::copy_file(source, Path(name), fs::copy_options::overwrite_existing);
    auto* target = AddTarget<TJavaResourceTarget>(Path(name));
    Scan();
    const std::vector<std::string> java = JavaLoad(checker, Path(name));
    // Entries with empty values have no row; a key keeps the blanks before
    // the separator, which Java drops.
    std::vector<std::string> nonEmpty;
    for (const std::string& line : java)
      if (line.back() != '=') nonEmpty.push_back(line);
    std::map<WideString, WideString> rows;
    for (const auto& [name, value] : Rows(*target)) {
      WideString key = name;
      while (!key.empty() && key.back() == u' ') key.pop_back();
      rows[key] = value;
    }
    EXPECT_EQ(HexLines(rows), nonEmpty);
    checked += static_cast<int>(nonEmpty.size());
  }
  if (checked == 0) GTEST_SKIP() << "no entries in the properties files of " << home;
}

}  // namespace
}  // namespace gs::testing
