// Real source files through the built gsbuild: each file is added to a
// project with one language, built untranslated (the copy must be the input
// byte for byte), then given translations through the project file and
// built again. Where a compiler or checker of the language is installed it
// reads the input and every output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exchange/program_classes.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

const char kProject[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<document name=\"All\" class=\"TDocument\" version=\"6.2.17\">\n"
    "  <lang id=\"de\"/>\n"
    "</document>\n";

class GsbuildRealFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    dir_ = testing_tools::MakeUniqueTestDir("gsbuild-real-files");
    ::setenv("XDG_CONFIG_HOME", (dir_ / ".config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / ".state").c_str(), 1);
    Write("P.gpr", kProject);
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir_, ec);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return testing_tools::ReadFileBytes(dir_ / name); }
  TProcessResult Run(const std::string& exe, const std::vector<std::string>& args) const {
    return ExecuteProcess(exe, args, dir_.string(), rpWait, true);
  }
  TProcessResult Gsbuild(const std::vector<std::string>& args) const { return Run(GSBUILD_PATH, args); }

  // Adds the file and builds it untranslated: the German copy is the input.
  void AddAndBuildUntranslated(const std::string& file) {
    TProcessResult add = Gsbuild({"-q", "add", file, "P.gpr"});
    ASSERT_EQ(add.exitCode, 0) << add.standardOutput << add.standardError;
    TProcessResult build = Gsbuild({"-q", "P.gpr"});
    ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
    EXPECT_EQ(build.standardError, "");
    EXPECT_EQ(Read("de/" + file), Read(file)) << "the untranslated build of " << file << " changed it";
  }

  // The native texts of the project's rows.
  std::vector<WideString> Rows() const {
    TDocument doc;
    doc.LoadFromFile((dir_ / "P.gpr").string());
    std::vector<WideString> natives;
    ForEachRow(doc, [&](TRow& row) { natives.push_back(row.GetNative() ? row.GetNative()->GetAsText() : WideString()); });
    return natives;
  }

  // Gives rows German translations as a translator would, and saves.
  void Translate(const std::vector<std::pair<WideString, WideString>>& pairs) const {
    TDocument doc;
    doc.LoadFromFile((dir_ / "P.gpr").string());
    int done = 0;
    ForEachRow(doc, [&](TRow& row) {
      for (const auto& [native, translation] : pairs) {
        if (!row.GetNative() || row.GetNative()->GetAsText() != native) continue;
        TTranslation* t = row.GetTranslation(0);
        t->CreateValue();
        t->GetValue()->SetAsText(translation);
        t->SetStatusDirect(tsTranslated);
        ++done;
      }
    });
    EXPECT_EQ(done, static_cast<int>(pairs.size())) << "a row to translate is missing";
    ASSERT_TRUE(doc.SaveToFile((dir_ / "P.gpr").string()));
    if (testing_tools::HaveTool("xmllint")) {
      EXPECT_TRUE(testing_tools::XmlLintAccepts((dir_ / "P.gpr").string())) << Read("P.gpr");
    }
  }

  // Runs a checker of the language when it is installed.
  void Check(const std::string& tool, const std::vector<std::string>& args) const {
    if (!testing_tools::HaveTool(tool)) return;
    TProcessResult r = Run(tool, args);
    EXPECT_EQ(r.exitCode, 0) << tool << ": " << r.standardOutput << r.standardError;
  }

  fs::path dir_;
};

bool Has(const std::vector<WideString>& rows, const WideString& text) {
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

const char kCSource[] =
    "/* \xC3\x9C" "bersicht */\n"
    "const char *a = \"\xC3\x9C" "bersicht\";\n"
    "const char *b = \"a\" \"b\";\n"
    "const char *c = \"\\101 \\x42\";\n"
    "const char *d = \"Nr. 1\";\n";

TEST_F(GsbuildRealFiles, Utf8CWithoutAMarkIsReadAndWrittenAsUtf8) {
  Write("u.c", kCSource);
  Check("gcc", {"-fsyntax-only", "u.c"});
  ASSERT_NO_FATAL_FAILURE(AddAndBuildUntranslated("u.c"));
  const std::vector<WideString> rows = Rows();
  EXPECT_TRUE(Has(rows, u"\u00DCbersicht"));
  EXPECT_TRUE(Has(rows, u"ab"));     // adjacent literals are one text
  EXPECT_TRUE(Has(rows, u"A B"));    // and the escapes are read

  Translate({{u"\u00DCbersicht", u"\u00DCberblick \u2713"}, {u"ab", u"xy"}});
  TProcessResult build = Gsbuild({"-q", "P.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  const std::string de = Read("de/u.c");
  EXPECT_NE(de.find("\"\xC3\x9C" "berblick \xE2\x9C\x93\""), std::string::npos) << de;
  EXPECT_NE(de.find("\"xy\";"), std::string::npos) << de;
  EXPECT_NE(de.find("\"\\101 \\x42\""), std::string::npos) << "an untranslated literal keeps its escapes: " << de;
  EXPECT_NE(de.rfind("/* \xC3\x9C" "bersicht */", 0), std::string::npos) << "no mark, UTF-8 code: " << de;
  Check("gcc", {"-fsyntax-only", "de/u.c"});
}

TEST_F(GsbuildRealFiles, Utf8CWithAMarkKeepsItsMark) {
  Write("m.c", std::string("\xEF\xBB\xBF") + kCSource);
  ASSERT_NO_FATAL_FAILURE(AddAndBuildUntranslated("m.c"));
  Translate({{u"\u00DCbersicht", u"\u00DCberblick"}});
  TProcessResult build = Gsbuild({"-q", "P.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  const std::string de = Read("de/m.c");
  EXPECT_EQ(de.rfind("\xEF\xBB\xBF/* \xC3\x9C" "bersicht */", 0), 0u) << de;
  EXPECT_NE(de.find("\"\xC3\x9C" "berblick\""), std::string::npos) << de;
}

TEST_F(GsbuildRealFiles, Latin1CWithCrLfStaysLatin1AndUnencodableTextsFailTheBuild) {
  if (!testing_tools::HaveTool("iconv")) GTEST_SKIP() << "iconv is missing";
  std::string crlf;
  for (char c : std::string(kCSource)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  Write("utf8.txt", crlf);
  TProcessResult iconv = Run("iconv", {"-f", "UTF-8", "-t", "LATIN1", "-o", "l.c", "utf8.txt"});
  ASSERT_EQ(iconv.exitCode, 0) << iconv.standardError;
  ASSERT_NE(Read("l.c").find("\"\xDC" "bersicht\";\r\n"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(AddAndBuildUntranslated("l.c"));
  EXPECT_TRUE(Has(Rows(), u"\u00DCbersicht")) << "a Latin-1 file reads in its code page";

  Translate({{u"\u00DCbersicht", u"\u00DCberblick"}});
  TProcessResult build = Gsbuild({"-q", "P.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  const std::string good = Read("de/l.c");
  EXPECT_NE(good.find("\"\xDC" "berblick\";\r\n"), std::string::npos) << good;

  // Characters cp1252 lacks: an error naming the file, the line and the
  // language on standard error, a non-zero exit, and the old copy stays.
  Translate({{u"\u00DCbersicht", u"Pfeil \u2192 \u0142 \u2713"}});
  build = Gsbuild({"-q", "P.gpr"});
  EXPECT_NE(build.exitCode, 0) << build.standardOutput;
  EXPECT_NE(build.standardError.find((dir_ / "l.c").string() + "\" line 2"), std::string::npos) << build.standardError;
  EXPECT_NE(build.standardError.find("German"), std::string::npos) << build.standardError;
  EXPECT_NE(build.standardError.find("Pfeil \xE2\x86\x92 \xC5\x82 \xE2\x9C\x93"), std::string::npos)
      << build.standardError;
  EXPECT_EQ(Read("de/l.c"), good);
}

TEST_F(GsbuildRealFiles, JavaUnicodeEscapesAndTextBlocks) {
  const std::string java =
      "public class Cafe {\n"
      "  static final String NAME = \"Caf\\u00e9\";\n"
      "  static final String BLOCK = \"\"\"\n"
      "      Hello\n"
      "        World\\s\n"
      "      \"\"\";\n"
      "  static final String JOINED = \"a\" + \"b\";\n"
      "  public static void main(String[] args) { System.out.print(NAME + BLOCK + JOINED); }\n"
      "}\n";
  Write("Cafe.java", java);
  Check("javac", {"-encoding", "UTF-8", "-d", "in", "Cafe.java"});
  ASSERT_NO_FATAL_FAILURE(AddAndBuildUntranslated("Cafe.java"));
  const std::vector<WideString> rows = Rows();
  EXPECT_TRUE(Has(rows, u"Caf\u00E9"));
  EXPECT_TRUE(Has(rows, u"Hello\n  World \n")) << "a text block's value as javac reads it";
  EXPECT_TRUE(Has(rows, u"ab"));

  Translate({{u"Caf\u00E9", u"Kaffee \u2615"}, {u"Hello\n  World \n", u"Hallo\n  Welt\n"}});
  TProcessResult build = Gsbuild({"-q", "P.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  const std::string de = Read("de/Cafe.java");
  EXPECT_NE(de.find("\"Hallo\\n  Welt\\n\""), std::string::npos) << de;
  EXPECT_NE(de.find("\"a\" + \"b\""), std::string::npos) << de;
  fs::create_directories(dir_ / "de/out");
  Check("javac", {"-encoding", "UTF-8", "-d", "de/out", "de/Cafe.java"});
}

TEST_F(GsbuildRealFiles, JavaScriptRegexAndTemplateLiteralsAreCode) {
  const std::string js =
      "const word = /\"[a-z]+\"/g;\n"
      "const half = 10 / 2, third = 9 / 3;\n"
      "function greet(name) { return `It's ${name + \"!\"} and ${`nested ${name}`}`; }\n"
      "const title = 'Welcome';\n"
      "if (word.test(\"\\\"ab\\\"\")) console.log(greet(title), half / third);\n";
  Write("g.js", js);
  Check("node", {"--check", "g.js"});
  ASSERT_NO_FATAL_FAILURE(AddAndBuildUntranslated("g.js"));
  const std::vector<WideString> rows = Rows();
  EXPECT_EQ(rows, (std::vector<WideString>{u"\"ab\"", u"Welcome"}));

  Translate({{u"Welcome", u"Willkommen \u2192"}});
  TProcessResult build = Gsbuild({"-q", "P.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  const std::string de = Read("de/g.js");
  EXPECT_NE(de.find("'Willkommen \xE2\x86\x92'"), std::string::npos) << de;
  Check("node", {"--check", "de/g.js"});
}

TEST_F(GsbuildRealFiles, PascalCommentsOfBothKindsHoldNoStrings) {
  const std::string pas =
      "program Hello;\n"
      "{ a brace comment with 'quoted' text }\n"
      "(* a parenthesis comment with 'quoted' text\n"
      "   over two lines *)\n"
      "begin\n"
      "  WriteLn('Hello'#13#10'World');\n"
      "  WriteLn('It''s'); // 'not this'\n"
      "end.\n";
  Write("hello.pas", pas);
  ASSERT_NO_FATAL_FAILURE(AddAndBuildUntranslated("hello.pas"));
  EXPECT_EQ(Rows(), (std::vector<WideString>{u"Hello\r\nWorld", u"It's"}));
  Translate({{u"It's", u"Das ist's"}});
  TProcessResult build = Gsbuild({"-q", "P.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  EXPECT_NE(Read("de/hello.pas").find("WriteLn('Das ist''s');"), std::string::npos) << Read("de/hello.pas");
  if (testing_tools::HaveTool("fpc")) {
    Check("fpc", {"-ohello-in", "hello.pas"});
    Check("fpc", {"-ode/hello-de", "de/hello.pas"});
  }
}

// What a translator types reaches the output as typed, '#' and control
// characters included, through saving and loading the project.
TEST_F(GsbuildRealFiles, EveryTypedCharacterSurvivesTheProjectFile) {
  Write("t.c", "const char *a = \"Nr. 1\";\nconst char *b = \"Bell\";\nconst char *c = \"Tab\";\n");
  ASSERT_NO_FATAL_FAILURE(AddAndBuildUntranslated("t.c"));
  Translate({{u"Nr. 1", u"Nr. #1 und #X ##L #"},
             {u"Bell", WideString(u"a\u0001b\u001Fc\u0008d")},
             {u"Tab", u"T\tab #T"}});
  TProcessResult build = Gsbuild({"-q", "P.gpr"});
  ASSERT_EQ(build.exitCode, 0) << build.standardOutput << build.standardError;
  const std::string de = Read("de/t.c");
  EXPECT_NE(de.find("\"Nr. #1 und #X ##L #\""), std::string::npos) << de;
  EXPECT_NE(de.find(std::string("\"a\x01" "b\x1F" "c\\bd\"")), std::string::npos) << de;
  EXPECT_NE(de.find("\"T\\tab #T\""), std::string::npos) << de;
}

// A library holding its strings in German and English, added with German
// as the options' native language: the scan inside "add" reads the German
// strings, as a later scan does, which then finds nothing changed.
TEST_F(GsbuildRealFiles, AddReadsTheOptionsNativeLanguage) {
  using testing_tools::PeArch;
  const std::string missing = testing_tools::Missing(PeArch::kX64);
  if (!missing.empty()) GTEST_SKIP() << missing;
  const std::string prefix = testing_tools::MingwPrefix(PeArch::kX64);
  Write("hello.rc",
        "#include <windows.h>\n"
        "LANGUAGE LANG_GERMAN, SUBLANG_GERMAN\n"
        "STRINGTABLE\nBEGIN\n  1 \"Hallo, Welt\"\n  2 \"Datei\"\nEND\n"
        "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n"
        "STRINGTABLE\nBEGIN\n  1 \"Hello, world\"\n  2 \"File\"\nEND\n");
  Write("hello.c", "int hello_value = 1;\n");
  ASSERT_EQ(Run(prefix + "windres", {"hello.rc", "-O", "coff", "-o", "hello.res"}).exitCode, 0);
  ASSERT_EQ(Run(prefix + "gcc", {"-shared", "-o", "hello.dll", "hello.c", "hello.res"}).exitCode, 0);
  fs::create_directories(dir_ / ".config" / "glossant");
  {
    // The editor's options, which gsbuild reads.
    TOptions options(omEditor);
    options.FileName = (dir_ / ".config" / "glossant" / "glossant.gso").string();
    options.Languages.Native = u"de_DE";
    ASSERT_TRUE(options.Save());
  }
  TProcessResult add = Gsbuild({"-q", "add", "hello.dll", "P.gpr"});
  ASSERT_EQ(add.exitCode, 0) << add.standardOutput << add.standardError;
  std::vector<WideString> natives = Rows();
  std::sort(natives.begin(), natives.end());
  EXPECT_EQ(natives, (std::vector<WideString>{u"Datei", u"Hallo, Welt"}));
  TProcessResult scan = Gsbuild({"-q", "scan", "P.gpr"});
  ASSERT_EQ(scan.exitCode, 0) << scan.standardOutput << scan.standardError;
  TDocument doc;
  doc.LoadFromFile((dir_ / "P.gpr").string());
  int changed = 0;
  ForEachRow(doc, [&](TRow& row) { changed += row.GetStatus() == rsChanged ? 1 : 0; });
  EXPECT_EQ(changed, 0);
}

// A desktop entry and a comma-separated file are added as the INI and key
// files they are; built with what they hold, they come back unchanged.
TEST_F(GsbuildRealFiles, DesktopEntriesAndCsvFilesAreRecognised) {
  for (const char* file : {"/usr/share/applications/vim.desktop", "/usr/share/distro-info/debian.csv"}) {
    SCOPED_TRACE(file);
    if (!fs::exists(file)) GTEST_SKIP() << file << " is missing (packages vim-common, distro-info-data)";
    fs::copy_file(file, dir_ / fs::path(file).filename(), fs::copy_options::overwrite_existing);
    AddAndBuildUntranslated(fs::path(file).filename().string());
  }
  TDocument doc;
  doc.LoadFromFile((dir_ / "P.gpr").string());
  std::vector<std::string> kinds;
  for (int i = 0; i < doc.GetTargetCount(); ++i) kinds.push_back(doc.GetTarget(i)->ClassName());
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"TIniTarget", "TKeyTarget"}));
}

}  // namespace
}  // namespace gs
