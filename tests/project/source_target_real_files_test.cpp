// Real source files through the document's scan and build: the rows of a
// source-code target are held against xgettext's list of literals, and a
// German build must still compile and scan back to the same code.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "document_test_support.h"
#include "tools/test_files.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/targets/source_target.h"
#include "platform/process.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

using testing_tools::RunTool;

namespace fs = std::filesystem;

// The msgid lines of a PO file as xgettext writes them with --no-wrap: the
// quoted text with the PO escapes, compared as written.
std::set<std::string> MsgIds(const std::string& po) {
  std::set<std::string> ids;
  std::istringstream in(po);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("msgid \"", 0) == 0) ids.insert(line.substr(6));
  return ids;
}

// Texts in xgettext's written form: each becomes a C literal of a small
// file that xgettext reads back, so both sides share one notation.
std::set<std::string> AsMsgIds(const std::vector<WideString>& texts, const fs::path& dir) {
  std::string source;
  for (const WideString& t : texts) source += "f(" + WideToUtf8(QuoteCString(t, u'"')) + ");\n";
  const fs::path c = dir / "ours.c", po = dir / "ours.po";
  std::ofstream(c, std::ios::binary) << source;
  TProcessResult r = RunTool("xgettext", {"-a", "--omit-header", "--no-location", "--no-wrap", "-L", "C",
                                      "--from-code=UTF-8", "-o", po.string(), c.string()});
  EXPECT_EQ(r.exitCode, 0) << r.standardError;
  return MsgIds(testing_tools::ReadFileBytes(po));
}

std::string Show(const std::set<std::string>& set) {
  std::string s;
  for (const std::string& t : set) s += t + " ";
  return s;
}

struct RealFile {
  const char* name;
  const char* fileName;  // of the copy
  // Copies the original into the folder; a text saying why when it cannot.
  std::string (*fetch)(const fs::path& dir);
  AnsiString encoding;
  const char* xgettextLanguage;  // "" when xgettext has no reader
  // The differences to xgettext -a, as texts: ours only, and xgettext's
  // only (in its written form).
  std::vector<WideString> onlyOurs;
  std::set<std::string> onlyTheirs;
  // Compiles a file of the folder; not started when the tool is missing.
  TProcessResult (*compile)(const fs::path& dir, const std::string& file);
};

void PrintTo(const RealFile& file, std::ostream* os) { *os << file.name; }

std::string CopyIn(const char* source, const fs::path& target, const char* package) {
  if (!fs::exists(source)) return std::string(source) + " is missing (package " + package + ")";
  std::error_code ec;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  return ec ? ec.message() : std::string();
}

const char kJdk[] = "/usr/lib/jvm/openjdk-17/lib/src.zip";

std::vector<RealFile> RealFiles() {
  return {
      {"C", "minigzip.c",
       [](const fs::path& dir) {
         return CopyIn("/usr/share/doc/zlib1g-dev/examples/minigzip.c", dir / "minigzip.c", "zlib1g-dev");
       },
       "windows-1252", "C",
       // Character literals are rows here, no literals to xgettext: '\0',
       // '\n', '\r', ' ', the option letters and digits, '-' and '/'.
       {WideString(1, u'\0'), u"\n", u"\r", u" ", u"-", u"/", u"1", u"9", u"R", u"f", u"h", u"w"},
       // An empty literal is code here: there is nothing to translate.
       {"\"\""},
       [](const fs::path& dir, const std::string& file) { return RunTool("gcc", {"-fsyntax-only", file}, dir); }},
      {"Java", "Properties.java",
       [](const fs::path& dir) -> std::string {
         if (!fs::exists(kJdk)) return std::string(kJdk) + " is missing (package openjdk-17-source)";
         TProcessResult r = RunTool("unzip", {"-o", "-q", kJdk, "java.base/java/util/Properties.java", "-d", dir.string()});
         if (!r.started) return "unzip is missing";
         if (r.exitCode != 0) return "unzip failed: " + r.standardError;
         fs::rename(dir / "java.base/java/util/Properties.java", dir / "Properties.java");
         return {};
       },
       "utf-8", "Java",
       // Character literals again: the white space and separators of the
       // properties syntax, the hexadecimal digits, the escape letters and
       // '\u00ff' ('=' and '#' stand in string literals too, so both lists
       // have them).
       {u"\t", u"\n", u"\f", u"\r", u" ", u"!", u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u":",
        u"A", u"B", u"C", u"D", u"E", u"F", u"\\", u"a", u"b", u"c", u"d", u"e", u"f", u"n", u"r", u"t", u"u",
        u"\u00ff"},
       {},
       [](const fs::path& dir, const std::string& file) {
         // A class of java.base compiles as a patch of that module.
         fs::create_directories(dir / "patch/java/util");
         fs::copy_file(dir / file, dir / "patch/java/util" / file, fs::copy_options::overwrite_existing);
         return RunTool("javac", {"-encoding", "UTF-8", "-nowarn", "--patch-module", "java.base=patch", "-d", "classes",
                              "patch/java/util/" + file},
                    dir);
       }},
      {"Pascal", "custapp.pas",
       [](const fs::path& dir) {
         return CopyIn("/usr/share/fpcsrc/3.2.2/packages/fcl-base/src/custapp.pp", dir / "custapp.pas", "fpc-source");
       },
       // xgettext reads no Pascal; the compiler's table of resource strings
       // is held against the rows instead.
       "windows-1252", "", {}, {},
       [](const fs::path& dir, const std::string& file) {
         fs::create_directories(dir / "units");
         return RunTool("fpc", {"-s", "-FUunits", file}, dir);
       }},
      {"JavaScript", "sphinx_highlight.js",
       [](const fs::path& dir) {
         return CopyIn("/usr/share/javascript/sphinxdoc/1.0/sphinx_highlight.js", dir / "sphinx_highlight.js",
                       "libjs-sphinxdoc");
       },
       "utf-8", "JavaScript",
       // JavaScript's single quotes make strings, so both lists agree but for
       // the empty literals, which are code here.
       {}, {"\"\""},
       [](const fs::path& dir, const std::string& file) { return RunTool("node", {"--check", file}, dir); }},
  };
}

class SourceTargetRealFiles : public DocumentTest, public ::testing::WithParamInterface<RealFile> {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterSourceTarget();
  }

  // A document with German and one source target on the file.
  std::unique_ptr<TDocument> Open(const std::string& file, TSourceTarget*& target) {
    auto doc = std::make_unique<TDocument>();
    doc->SetFileName((fs::path(file).parent_path() / "project.gpr").string());
    doc->AddLanguageCode("de");
    doc->SetCurrentLanguageIndex(0);
    auto owned = std::make_unique<TSourceTarget>();
    target = owned.get();
    target->SetParent(doc.get(), std::move(owned));
    target->SetFileName(file);
    target->SetEncoding(GetParam().encoding);
    target->SetLanguageEncoding(doc->GetCurrentLanguageCode(), GetParam().encoding);
    return doc;
  }

  // A character literal of C and Java holds one character, so it cannot
  // take "Ä:" and keeps its native; Pascal writes its Char constants like
  // strings of one character, so those keep theirs too.
  static bool KeepsNative(const WideString& text) {
    return text.size() == 1 && GetParam().xgettextLanguage != std::string("JavaScript");
  }
};

TEST_P(SourceTargetRealFiles, ScanAgainstXgettextAndBuildGermanThatCompiles) {
  const RealFile& real = GetParam();
  if (std::string why = real.fetch(folder); !why.empty()) GTEST_SKIP() << why;
  const std::string original = Path(real.fileName);

  TSourceTarget* target = nullptr;
  std::unique_ptr<TDocument> doc = Open(original, target);
  doc->Scan();
  ASSERT_EQ(task.GetErrors(), 0) << ::testing::PrintToString(LogLines());
  std::vector<WideString> rows;
  std::set<WideString> ours;
  for (int i = 0; i < target->RootItem().LinkCount(); ++i) {
    auto* link = dynamic_cast<TStringLink*>(target->RootItem().GetLink(i));
    ASSERT_NE(link, nullptr);
    rows.push_back(link->GetNative());
    ours.insert(link->GetNative());
  }
  ASSERT_EQ(ours.size(), rows.size());  // one row per distinct text
  ASSERT_FALSE(rows.empty());

  // Our distinct literals against xgettext -a, but for the differences the
  // table names.
  if (*real.xgettextLanguage) {
    const fs::path po = folder / "theirs.po";
    TProcessResult r = RunTool("xgettext", {"-a", "--omit-header", "--no-location", "--no-wrap", "-L",
                                        real.xgettextLanguage, "--from-code=UTF-8", "-o", po.string(), original});
    ASSERT_TRUE(r.started) << "xgettext is missing (package gettext)";
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    std::set<std::string> theirs = MsgIds(ReadFile(po.string()));
    for (const std::string& id : real.onlyTheirs) {
      EXPECT_EQ(theirs.count(id), 1u) << id;
      theirs.erase(id);
    }
    std::vector<WideString> shared;
    for (const WideString& text : rows) {
      const bool onlyOurs =
          std::find(real.onlyOurs.begin(), real.onlyOurs.end(), text) != real.onlyOurs.end();
      if (!onlyOurs) shared.push_back(text);
    }
    EXPECT_EQ(shared.size() + real.onlyOurs.size(), rows.size()) << "an explained difference is no row";
    const std::set<std::string> sharedIds = AsMsgIds(shared, folder);
    std::set<std::string> missing, extra;
    std::set_difference(theirs.begin(), theirs.end(), sharedIds.begin(), sharedIds.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(sharedIds.begin(), sharedIds.end(), theirs.begin(), theirs.end(),
                        std::inserter(extra, extra.end()));
    EXPECT_TRUE(missing.empty()) << "xgettext's only: " << Show(missing);
    EXPECT_TRUE(extra.empty()) << "ours only: " << Show(extra);
  }

  // German: every translation is "Ä:" and the native. Texts the project
  // does not translate (blanks, digits and signs only) have no row.
  std::set<WideString> translated;
  for (int i = 0; i < target->RootItem().LinkCount(); ++i) {
    auto* link = dynamic_cast<TStringLink*>(target->RootItem().GetLink(i));
    if (KeepsNative(link->GetNative()) || !link->GetRow()) continue;
    translated.insert(link->GetNative());
    TTranslation* translation = link->GetRow()->GetTranslation(0);
    translation->CreateValue();
    translation->GetValue()->SetAsText(u"\u00c4:" + link->GetNative());
    translation->SetStatus(tsTranslated);
  }
  task.ClearLog();
  doc->BuildTarget(nullptr, 0);
  ASSERT_EQ(task.GetErrors(), 0) << ::testing::PrintToString(LogLines());
  const std::string german = Path(std::string("de/") + real.fileName);
  ASSERT_TRUE(fs::exists(german));

  // The German copy scans to the same segments: the code between the
  // literals is the same text in the same encoding, byte for byte, and each
  // string is its translation.
  TSourceTarget* germanTarget = nullptr;
  std::unique_ptr<TDocument> germanDoc = Open(german, germanTarget);
  germanDoc->Scan();
  const TSourceItem& was = target->RootItem();
  const TSourceItem& now = germanTarget->RootItem();
  ASSERT_EQ(now.ChildCount(), was.ChildCount());
  for (int i = 0; i < was.ChildCount(); ++i) {
    const TSourceItem& a = *was.GetSegment(i);
    const TSourceItem& b = *now.GetSegment(i);
    SCOPED_TRACE("segment " + WideToUtf8(a.GetName()));
    ASSERT_EQ(b.IsCode(), a.IsCode());
    EXPECT_EQ(b.GetName(), a.GetName());
    const bool german = !a.IsCode() && translated.count(a.GetText());
    EXPECT_EQ(b.GetText(), german ? u"\u00c4:" + a.GetText() : a.GetText());
  }
  TDocument::Release(std::move(germanDoc));

  // Both the original and the German copy compile.
  TProcessResult before = real.compile(folder, real.fileName);
  if (!before.started) GTEST_SKIP() << "no compiler for " << real.name;
  ASSERT_EQ(before.exitCode, 0) << "the original does not compile here: " << before.standardOutput
                                << before.standardError;
  TProcessResult after = real.compile(folder / "de", real.fileName);
  EXPECT_EQ(after.exitCode, 0) << after.standardOutput << after.standardError;

  // Pascal: every resource string the compiler lists is a row.
  if (std::string(real.name) == "Pascal") {
    const fs::path rsj = folder / "units" / "custapp.rsj";
    ASSERT_TRUE(fs::exists(rsj));
    const fs::path po = folder / "rsj.po";
    TProcessResult r = RunTool("xgettext", {"--omit-header", "--no-location", "--no-wrap", "-L", "RSJ", "-o",
                                        po.string(), rsj.string()});
    ASSERT_TRUE(r.started) << "xgettext is missing (package gettext)";
    ASSERT_EQ(r.exitCode, 0) << r.standardError;
    const std::set<std::string> resourceStrings = MsgIds(ReadFile(po.string()));
    const std::set<std::string> ids = AsMsgIds(rows, folder);
    EXPECT_FALSE(resourceStrings.empty());
    for (const std::string& id : resourceStrings) EXPECT_EQ(ids.count(id), 1u) << id;
  }
  TDocument::Release(std::move(doc));
}

INSTANTIATE_TEST_SUITE_P(Files, SourceTargetRealFiles, ::testing::ValuesIn(RealFiles()),
                         [](const ::testing::TestParamInfo<RealFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gs::testing
