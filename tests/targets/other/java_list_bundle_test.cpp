/*
 * Takes ListResourceBundle sources through scan, translation and build, and checks the rows that
 * come out and the localized source that is written. A test writes its source, adds it as a target
 * and scans; the German twin is built beside the source with _de_DE in its name. With a JDK
 * installed, the sources are compiled and the strings the classes answer are compared with the
 * rows or translations. Two tests take their input from the JDK's own sources, and two feed in
 * sources that must end in an error.
 */
#include "targets/other/java/java_list_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "java_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Adds a way to ask the compiled classes what a bundle holds, so that expectations do not rest on
// the scanner alone. A test has to assign checker_ from CompileChecker() before it calls
// CompileAndLoad.
class ListBundleTest : public JavaTargetTest {
 protected:
  // javac, then the checker's view of the bundle for a locale.
  std::vector<std::string> CompileAndLoad(const std::vector<std::string>& sources, const std::string& baseName,
                                          const std::string& language, const std::string& country) {
    const std::string classes = Path("classes");
    fs::create_directories(classes);
    std::vector<std::string> args{"-encoding", "UTF-8", "-d", classes};
    args.insert(args.end(), sources.begin(), sources.end());
    TProcessResult r = RunTool("javac", args);
    // ASSERT_EQ needs a function that returns void, so a failed compile is recorded here with
    // javac's messages and the load is still tried.
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    return JavaBundle(checker_, classes, baseName, language, country);
  }
  std::string checker_;
};

// The entries differ in form: a key given by a constant, a value joined from two literals, a tag
// in a trailing comment, and a Unicode escape. The doubled backslash puts the escape itself into
// the Java file, so the scan has to decode it.
const char kMessages[] =
    "package demo;\n"
    "\n"
    "import java.util.ListResourceBundle;\n"
    "\n"
    "/** The messages of the demo; \"quoted\" {braces} in a comment. */\n"
    "public class Messages extends ListResourceBundle {\n"
    "    static final String GREETING = \"greeting\";\n"
    "    private static final Object[][] contents = {\n"
    "        // first the greeting\n"
    "        {GREETING, \"Hello\"},\n"
    "        {\"split\", \"one \" +\n"
    "                  \"two\"},\n"
    "        {\"same\", \"Same\"},  // gsz: Equal maxchars=20\n"
    "        {\"quote\", \"it's caf\\u00e9\"},\n"
    "    };\n"
    "\n"
    "    @Override\n"
    "    protected Object[][] getContents() {\n"
    "        return contents; // the table\n"
    "    }\n"
    "}\n";

TEST_F(ListBundleTest, ScanMakesOneRowPerEntry) {
  fs::create_directories(Path("demo"));
  WriteFile(Path("demo/Messages.java"), kMessages);
  auto* target = AddTarget<TJavaResourceTarget>(Path("demo/Messages.java"));
  Scan();
  // A row is named by the key as the source spells it. The unquoted GREETING gives a row GREETING,
  // not greeting, which is the constant's value and the key the compiled class answers.
  const std::map<WideString, WideString> expected{
      {u"GREETING", u"Hello"}, {u"split", u"one two"}, {u"same", u"Same"}, {u"quote", u"it's caf\u00e9"}};
  EXPECT_EQ(Rows(*target), expected) << Log();
  // The tag on the entry's line reaches its row.
  TRow* same = target->FindLink(u"same")->GetRow();
  EXPECT_EQ(same->GetComment(), u"Equal");
  EXPECT_EQ(same->GetMaxChars(), 20);
  EXPECT_EQ(target->FindLink(u"split")->GetRow()->GetComment(), u"");
  EXPECT_EQ(target->GetXliffDataType(), "javalistresourcebundle");
}

TEST_F(ListBundleTest, LocalizedSourceHoldsTheDifferingEntriesAndCompiles) {
  fs::create_directories(Path("demo"));
  WriteFile(Path("demo/Messages.java"), kMessages);
  auto* target = AddTarget<TJavaResourceTarget>(Path("demo/Messages.java"));
  Scan();
  Translate(*target->FindLink(u"GREETING"), u"Hallo");
  Translate(*target->FindLink(u"split"), u"eins zwei");
  // This translation equals the original, so the entry is left out of the built array. The lookup
  // further down still gets Same, because a Java bundle asks its parent, here demo.Messages, for a
  // key it lacks.
  Translate(*target->FindLink(u"same"), u"Same");
  Translate(*target->FindLink(u"quote"), u"l'\u00e9t\u00e9 \"gut\"");
  // The build replaces what stands between the array's outer braces, so the comment before the
  // greeting and the gsz tag are gone from the twin. The two joined literals become the single
  // "eins zwei", and GREETING can stay a constant because the twin declares it too.
  Build();
  const std::string output = Path("demo/Messages_de_DE.java");
  ASSERT_TRUE(fs::exists(output)) << Log();
  // The class is renamed, the array holds the differing entries on lines
  // of their own, and everything outside the array stands as it was.
  EXPECT_EQ(ReadFile(output),
            "package demo;\n"
            "\n"
            "import java.util.ListResourceBundle;\n"
            "\n"
            "/** The messages of the demo; \"quoted\" {braces} in a comment. */\n"
            "public class Messages_de_DE extends ListResourceBundle {\n"
            "    static final String GREETING = \"greeting\";\n"
            "    private static final Object[][] contents = {\n"
            "      {GREETING, \"Hallo\"},\n"
            "      {\"split\", \"eins zwei\"},\n"
            "      {\"quote\", \"l\\'\\u00e9t\\u00e9 \\\"gut\\\"\"}};\n"
            "\n"
            "    @Override\n"
            "    protected Object[][] getContents() {\n"
            "        return contents; // the table\n"
            "    }\n"
            "}\n");

  // The text comparison above needs no JDK, so the skip comes after it and leaves out just the
  // compile and lookup.
  if (!HaveJdk()) GTEST_SKIP() << "the JDK (javac, java) is not installed";
  checker_ = CompileChecker();
  const std::vector<std::string> lines =
      CompileAndLoad({Path("demo/Messages.java"), output}, "demo.Messages", "de", "DE");
  EXPECT_EQ(lines, HexLines({{u"greeting", u"Hallo"},
                             {u"split", u"eins zwei"},
                             {u"same", u"Same"},
                             {u"quote", u"l'\u00e9t\u00e9 \"gut\""}}));
}

// G is no hexadecimal digit, so the escape cannot be read. The message shows the four characters
// after a dollar sign instead of the backslash and u, hence the search for '$12G4'.
TEST_F(ListBundleTest, BadUnicodeEscapeStopsTheFileWithAnError) {
  WriteFile(Path("Bad.java"),
            "public class Bad extends java.util.ListResourceBundle {\n"
            "  static final Object[][] c = {{\"k\", \"\\u12G4\"}};\n}\n");
  AddTarget<TJavaResourceTarget>(Path("Bad.java"));
  Scan();
  EXPECT_NE(Log().find("'$12G4' is not a valid integer value"), std::string::npos) << Log();
}

// A ListResourceBundle source of the JDK itself: it scans into the entries
// the compiled class answers, and its German twin compiles and answers the
// translations.
TEST_F(ListBundleTest, JdkSourceScansAndItsLocalizedClassAnswersLookups) {
  if (!HaveJdk() || !IsOnSearchPath("unzip")) GTEST_SKIP() << "the JDK or unzip is not installed";
  std::string sourceZip;
  // The loop runs on after a hit, so with both archives present the second path is used.
  for (const char* candidate :
       {"/usr/lib/jvm/openjdk-17/lib/src.zip", "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip"})
    if (fs::exists(candidate)) sourceZip = candidate;
  if (sourceZip.empty()) GTEST_SKIP() << "the JDK sources (openjdk-17-source) are not installed";
  TProcessResult unzip = RunTool("unzip", {"-p", sourceZip, "java.base/sun/security/util/AuthResources.java"});
  ASSERT_EQ(unzip.exitCode, 0) << unzip.standardError;
  // The class moves to a package of its own so that javac takes it outside
  // the JDK's module; nothing else changes.
  std::string source = unzip.standardOutput;
  const std::string packageLine = "package sun.security.util;";
  const std::size_t at = source.find(packageLine);
  ASSERT_NE(at, std::string::npos);
  source.replace(at, packageLine.size(), "package jdkres;");
  fs::create_directories(Path("jdkres"));
  WriteFile(Path("jdkres/AuthResources.java"), source);

  auto* target = AddTarget<TJavaResourceTarget>(Path("jdkres/AuthResources.java"));
  Scan();
  const std::map<WideString, WideString> rows = Rows(*target);
  checker_ = CompileChecker();
  // Just the base class has been compiled so far, so a lookup for en falls back to it and answers
  // the original strings.
  EXPECT_EQ(HexLines(rows), CompileAndLoad({Path("jdkres/AuthResources.java")}, "jdkres.AuthResources", "en", ""));
  // Guards the comparison above, which two empty results would also pass.
  EXPECT_GT(rows.size(), 20u);

  std::map<WideString, WideString> translations;
  for (const auto& [key, native] : rows) {
    // The prefix makes each translation differ from its original, so no entry is dropped from the
    // twin and the base class cannot answer in its place.
    translations[key] = u"\u00dcbersetzt: " + native;
    Translate(*target->FindLink(key), translations[key]);
  }
  Build();
  const std::string output = Path("jdkres/AuthResources_de_DE.java");
  ASSERT_TRUE(fs::exists(output)) << Log();
  EXPECT_EQ(CompileAndLoad({Path("jdkres/AuthResources.java"), output}, "jdkres.AuthResources", "de", "DE"),
            HexLines(translations));
}

// The JDK's own form: a final class whose getContents method returns a new
// array ("return new Object[][] { ... };"). Its German twin is a class of
// the German name that javac compiles and that answers the translations;
// untranslated, it is an empty bundle that still compiles.
TEST_F(ListBundleTest, JdkGetContentsFormBuildsAClassThatCompiles) {
  if (!HaveJdk() || !IsOnSearchPath("unzip")) GTEST_SKIP() << "the JDK or unzip is not installed";
  std::string sourceZip;
  for (const char* candidate :
       {"/usr/lib/jvm/openjdk-17/lib/src.zip", "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip"})
    if (fs::exists(candidate)) sourceZip = candidate;
  if (sourceZip.empty()) GTEST_SKIP() << "the JDK sources (openjdk-17-source) are not installed";
  TProcessResult unzip = RunTool("unzip", {"-p", sourceZip, "java.desktop/sun/awt/resources/awt.java"});
  ASSERT_EQ(unzip.exitCode, 0) << unzip.standardError;
  std::string source = unzip.standardOutput;
  ASSERT_NE(source.find("public final class awt extends ListResourceBundle"), std::string::npos);
  ASSERT_NE(source.find("return new Object[][] {"), std::string::npos);
  const std::string packageLine = "package sun.awt.resources;";
  const std::size_t at = source.find(packageLine);
  ASSERT_NE(at, std::string::npos);
  source.replace(at, packageLine.size(), "package jdkres;");
  fs::create_directories(Path("jdkres"));
  WriteFile(Path("jdkres/awt.java"), source);

  auto* target = AddTarget<TJavaResourceTarget>(Path("jdkres/awt.java"));
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << Log();
  const std::map<WideString, WideString> rows = Rows(*target);
  EXPECT_GT(rows.size(), 30u);
  EXPECT_EQ(rows.count(u"{"), 0u);

  // Untranslated: the class of the German name, with an empty array.
  const std::string output = Path("jdkres/awt_de_DE.java");
  // Nothing is translated yet, so no entry differs and the array comes out empty.
  Build();
  EXPECT_EQ(ErrorCount(), 0) << Log();
  ASSERT_TRUE(fs::exists(output)) << Log();
  EXPECT_NE(ReadFile(output).find("public final class awt_de_DE extends ListResourceBundle {\n"
                                  "    protected final Object[][] getContents() {\n"
                                  "        return new Object[][] {};\n"
                                  "    }\n"
                                  "}\n"),
            std::string::npos)
      << ReadFile(output);

  // Starts from the originals because the base class answers the untouched keys; the three keys
  // below then get new values, and the German class holds those three.
  std::map<WideString, WideString> translations = rows;
  for (const WideString key : {u"AWT.HandCursor", u"AWT.Less", u"AWT.MoveCursor"}) {
    ASSERT_TRUE(target->FindLink(key)) << WideToUtf8(key);
    translations[key] = u"\u00dcbersetzt: " + rows.at(key);
    Translate(*target->FindLink(key), translations[key]);
  }
  Build();
  checker_ = CompileChecker();
  EXPECT_EQ(CompileAndLoad({Path("jdkres/awt.java"), output}, "jdkres.awt", "de", "DE"), HexLines(translations));
  // The rows are the entries the compiled class answers, and only those.
  EXPECT_EQ(HexLines(rows), JavaBundle(checker_, Path("classes"), "jdkres.awt", "en", ""));
}

TEST_F(ListBundleTest, SourceThatCannotBeRewrittenIsAnErrorNamingTheFileAndLine) {
  struct Case {
    const char* Name;
    const char* Source;
    const char* Reason;
    int Line;
  };
  const Case cases[] = {
      {"Open.java",
       "public class Open extends java.util.ListResourceBundle {\n"
       "  protected Object[][] getContents() {\n"
       "    return new Object[][] { {\"a\", \"A\"} };\n",
       "the braces do not close", 2},
      {"NoClass.java", "interface NoClass { Object[][] C = { {\"a\", \"A\"} }; }\n", "no class declaration", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(Path(c.Name), c.Source);
    auto* target = AddTarget<TJavaResourceTarget>(Path(c.Name));
    Scan();
    Translate(*target->FindLink(u"a"), u"Ah");
    Build();
    const std::string base = std::string(c.Name).substr(0, std::string(c.Name).size() - 5);
    EXPECT_FALSE(fs::exists(Path(base + "_de_DE.java")));
    const std::string expected = "The localized source of \"" + Path(c.Name) + "\" cannot be written (line " +
                                 std::to_string(c.Line) + "): " + c.Reason;
    EXPECT_NE(Log().find(expected), std::string::npos) << Log();
    // RemoveChild hands the target back in a unique_ptr that ends with this pass, so the next scan
    // and build do not meet it again. target must not be used afterwards.
    std::unique_ptr<TNode> done = doc->RemoveChild(target);
  }
}

}  // namespace
}  // namespace gs::testing
