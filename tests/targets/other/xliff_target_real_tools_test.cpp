// XLIFF files written by outside tools from a real German catalogue of the
// system (Linux-PAM's): translate-toolkit's po2xliff and Qt's lconvert.
// Their scans give one row per message; a German build fills every target,
// passes xmllint and reads back through xliff2po with the same
// translations; an untranslated build adds no target and changes nothing
// but the target language. Files that already hold the German targets give
// them to the rows, with the status their state says, and a German build
// of them gives them back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "targets/other/xliff_target_test_support.h"

namespace gs::testing {
namespace {

const char kCatalogue[] = "/usr/share/locale/de/LC_MESSAGES/Linux-PAM.mo";

// msgid -> the translations by plural form, as translate-toolkit reads a
// catalogue (the header left out); the plural msgids go to plurals.
using TMessages = std::map<std::string, std::vector<std::string>>;

const char kReadCatalogue[] =
    "import sys\n"
    "from translate.storage import factory\n"
    "out = []\n"
    "for u in factory.getobject(sys.argv[1]).units:\n"
    "    if u.isheader() or not u.source: continue\n"
    "    s = u.source.strings if u.hasplural() else [str(u.source)]\n"
    "    t = u.target.strings if u.hasplural() else [str(u.target or '')]\n"
    "    out.append(s[0] + '\\x1e' + (s[1] if len(s) > 1 else '') + '\\x1e' + '\\x1d'.join(t))\n"
    "sys.stdout.write('\\x1f'.join(out))\n";

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

TMessages ReadMessages(const std::string& po, std::set<std::string>* plurals = nullptr) {
  // The interpreter translate-toolkit is installed for.
  const TProcessResult r = RunTool("/usr/bin/python3", {"-c", kReadCatalogue, po});
  EXPECT_TRUE(r.started && r.exitCode == 0) << r.standardError;
  TMessages messages;
  if (r.standardOutput.empty()) return messages;
  for (const std::string& record : Split(r.standardOutput, '\037')) {
    const std::vector<std::string> fields = Split(record, '\036');
    if (fields.size() != 3) continue;
    messages[fields[0]] = Split(fields[2], '\035');
    if (plurals && !fields[1].empty()) plurals->insert(fields[1]);
  }
  return messages;
}

int ParseNumberOr(const WideString& text) {
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// The file without its target elements and target-language attributes.
std::string WithoutTargets(std::string text) {
  for (std::size_t at = 0; (at = text.find("<target", at)) != std::string::npos;) {
    const std::size_t close = text.find('>', at);
    if (close == std::string::npos) break;
    std::size_t end = close + 1;
    if (text[close - 1] != '/') {
      const std::size_t endTag = text.find("</target>", close);
      if (endTag == std::string::npos) break;
      end = endTag + 9;
    }
    text.erase(at, end - at);
  }
  for (std::size_t at = 0; (at = text.find(" target-language=\"", at)) != std::string::npos;)
    text.erase(at, text.find('"', at + 18) + 1 - at);
  return text;
}

class XliffRealTools : public XliffTargetTest {
 protected:
  // The German catalogue and the same catalogue untranslated, made once.
  static void SetUpTestSuite() {
    missing.clear();
    if (!std::filesystem::exists(kCatalogue)) {
      missing = std::string(kCatalogue) + " is missing (package libpam-runtime)";
      return;
    }
    for (const char* tool : {"msgunfmt", "msgfilter", "po2xliff", "xliff2po", "xmllint", "python3"})
      if (FindTool(tool).empty()) {
        missing = std::string(tool) + " is missing (gettext, translate-toolkit, libxml2-utils)";
        return;
      }
    catalogues = testing_tools::TestTempRoot() / ("gs_xliff_catalogues_" + std::to_string(::getpid()));
    std::filesystem::create_directories(catalogues);
    const std::string de = (catalogues / "de.po").string(), en = (catalogues / "en.po").string();
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"msgunfmt", kCatalogue, "-o", de},
          // sed reads each translation whole (a filter that does not may break
          // msgfilter's pipe) and gives nothing back.
          std::vector<std::string>{"msgfilter", "--keep-header", "-i", de, "-o", en, "sed", "-e", "d"}}) {
      const TProcessResult r = RunTool(command[0], {command.begin() + 1, command.end()});
      if (r.exitCode != 0) {
        missing = command[0] + " failed: " + r.standardError;
        return;
      }
    }
    german = ReadMessages(de, &plurals);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!catalogues.empty()) std::filesystem::remove_all(catalogues, ec);
  }
  void SetUp() override {
    XliffTargetTest::SetUp();
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_GT(german.size(), 50u);
    std::filesystem::copy_file(catalogues / "en.po", Path("en.po"));
  }

  // Every native of the target's rows.
  static std::multiset<std::string> Natives(const TNode& node) {
    std::multiset<std::string> natives;
    for (const auto& [id, native] : Rows(node)) natives.insert(native);
    for (int i = 0; i < node.GetNodeCount(); ++i)
      for (const std::string& native : Natives(*node.GetChild(i))) natives.insert(native);
    return natives;
  }
  // The catalogue's messages, singular and plural, as rows should have them.
  std::multiset<std::string> Expected() const {
    std::multiset<std::string> expected;
    for (const auto& [id, forms] : german) expected.insert(id);
    for (const std::string& plural : plurals) expected.insert(plural);
    return expected;
  }
  // Gives every row the German text of its message (plural units by the
  // form in their id).
  void TranslateAll(const TNode& node) {
    auto* xliff = dynamic_cast<const TXliffNode*>(&node);
    for (int i = 0; i < node.LinkCount(); ++i) {
      auto* link = dynamic_cast<TXliffLink*>(node.GetLink(i));
      if (!link || !xliff) continue;
      const WideString& id = link->GetName();
      std::size_t form = 0;
      std::string msgid = WideToUtf8(link->GetNative());
      const std::size_t open = id.rfind(u'[');
      if (open != WideString::npos && id.back() == u']') {
        form = static_cast<std::size_t>(ParseNumberOr(id.substr(open + 1, id.size() - open - 2)));
        if (const TXliffLink* first = xliff->FindUnitLink(id.substr(0, open) + u"[0]"))
          msgid = WideToUtf8(first->GetNative());
      }
      const auto found = german.find(msgid);
      if (found != german.end() && form < found->second.size() && !found->second[form].empty())
        Translate(link, Utf8ToWide(found->second[form]));
    }
    for (int i = 0; i < node.GetNodeCount(); ++i) TranslateAll(*node.GetChild(i));
  }
  static int XPathCount(const std::string& file, const std::string& expression) {
    const TProcessResult r = RunTool("xmllint", {"--nonet", "--xpath", "count(" + expression + ")", file});
    return r.exitCode == 0 ? std::stoi(r.standardOutput) : -1;
  }
  // Builds German and checks what every build must give.
  std::string BuildGerman(TXliffTarget& target) {
    Build();
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
    const std::string output = OutputOf(target);
    const TProcessResult lint = RunTool("xmllint", {"--nonet", "--noout", output});
    EXPECT_EQ(lint.exitCode, 0) << lint.standardError;
    EXPECT_EQ(XPathCount(output, "//*[local-name()='file'][@target-language='de-DE']"),
              XPathCount(output, "//*[local-name()='file']"));
    return output;
  }

  static inline std::string missing;
  static inline std::filesystem::path catalogues;
  static inline TMessages german;
  static inline std::set<std::string> plurals;
};

TEST_F(XliffRealTools, Po2XliffFileScansBuildsAndReadsBack) {
  ASSERT_EQ(RunTool("po2xliff", {Path("en.po"), Path("pam.xlf")}).exitCode, 0);
  TXliffTarget* target = AddTargetFor(Path("pam.xlf"));
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  // One row per message and plural form, besides the catalogue header.
  TXliffNode* file = NodeAt<TXliffFileNode>(*target, {u"en.po"});
  ASSERT_TRUE(file);
  std::multiset<std::string> natives = Natives(*file);
  for (const auto& [id, native] : Rows(*file))
    if (Unit(*file, Utf8ToWide(id))->ResType == u"x-gettext-domain-header") natives.erase(natives.find(native));
  std::set<std::string> distinct(natives.begin(), natives.end());
  const std::multiset<std::string> expected = Expected();
  EXPECT_EQ(distinct, std::set<std::string>(expected.begin(), expected.end()));

  TranslateAll(*file);
  const std::string output = BuildGerman(*target);
  ASSERT_EQ(RunTool("xliff2po", {output, Path("back.po")}).exitCode, 0);
  const TMessages back = ReadMessages(Path("back.po"));
  int compared = 0;
  for (const auto& [id, forms] : german) {
    SCOPED_TRACE(id);
    const auto found = back.find(id);
    ASSERT_NE(found, back.end());
    EXPECT_EQ(found->second, forms);
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(german.size()));
}

TEST_F(XliffRealTools, LconvertFileFromATsCatalogueScansAndBuilds) {
  const std::string lconvert = FindTool("lconvert");
  if (lconvert.empty()) GTEST_SKIP() << "lconvert is missing (qt6-l10n-tools)";
  ASSERT_EQ(RunTool(lconvert, {"-i", Path("en.po"), "-o", Path("pam.ts")}).exitCode, 0);
  ASSERT_EQ(RunTool(lconvert, {"-i", Path("pam.ts"), "-o", Path("qt.xlf")}).exitCode, 0);
  TXliffTarget* target = AddTargetFor(Path("qt.xlf"));
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  // Qt's file names no original and gathers plural forms in nameless
  // groups: the rows are those of the file node.
  TXliffNode* file = NodeAt<TXliffFileNode>(*target, {u"qt.xlf"});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->GetNodeCount(), 0);
  const std::multiset<std::string> natives = Natives(*file);
  const std::multiset<std::string> expected = Expected();
  EXPECT_EQ(std::set<std::string>(natives.begin(), natives.end()),
            std::set<std::string>(expected.begin(), expected.end()));
  TranslateAll(*file);
  const std::string output = BuildGerman(*target);
  // Qt reads the German file back with the translations.
  ASSERT_EQ(RunTool(lconvert, {"-i", output, "-o", Path("back.po")}).exitCode, 0);
  const TMessages back = ReadMessages(Path("back.po"));
  for (const auto& [id, forms] : german) {
    SCOPED_TRACE(id);
    const auto found = back.find(id);
    ASSERT_NE(found, back.end());
    EXPECT_EQ(found->second[0], forms[0]);
  }
}

TEST_F(XliffRealTools, UntranslatedBuildChangesOnlyTargetsAndTargetLanguage) {
  std::vector<std::pair<std::string, std::string>> files;
  ASSERT_EQ(RunTool("po2xliff", {Path("en.po"), Path("pam.xlf")}).exitCode, 0);
  files.emplace_back("po2xliff", Path("pam.xlf"));
  if (const std::string lconvert = FindTool("lconvert"); !lconvert.empty()) {
    ASSERT_EQ(RunTool(lconvert, {"-i", Path("en.po"), "-o", Path("pam.ts")}).exitCode, 0);
    ASSERT_EQ(RunTool(lconvert, {"-i", Path("pam.ts"), "-o", Path("qt.xlf")}).exitCode, 0);
    files.emplace_back("lconvert", Path("qt.xlf"));
  }
  for (const auto& [tool, path] : files) {
    SCOPED_TRACE(tool);
    TXliffTarget* target = AddTargetFor(path);
    Scan();
    const std::string output = BuildGerman(*target);
    const std::string input = ReadFile(path);
    const std::string built = ReadFile(output);
    EXPECT_NE(built, input);
    const std::string a = WithoutTargets(input), b = WithoutTargets(built);
    EXPECT_TRUE(a == b) << "first difference at byte "
                        << std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    // The units keep the targets they had: none is filled with its source,
    // which other tools would count as translated.
    EXPECT_EQ(XPathCount(output, "//*[local-name()='target'][normalize-space()!='']"),
              XPathCount(path, "//*[local-name()='target'][normalize-space()!='']"));
    std::unique_ptr<TNode> done = doc->RemoveChild(target);
  }
}

TEST_F(XliffRealTools, TargetsOfAGermanFileAreTheGermanTranslationsAndStay) {
  const std::string de = (catalogues / "de.po").string();
  std::vector<std::pair<std::string, std::string>> files;
  ASSERT_EQ(RunTool("po2xliff", {de, Path("pam.xlf")}).exitCode, 0);
  files.emplace_back("po2xliff", Path("pam.xlf"));
  const std::string lconvert = FindTool("lconvert");
  if (!lconvert.empty()) {
    // German by name: lconvert keeps the plural forms of the language.
    ASSERT_EQ(RunTool(lconvert, {"-target-language", "de", "-i", de, "-o", Path("pam.ts")}).exitCode, 0);
    ASSERT_EQ(RunTool(lconvert, {"-i", Path("pam.ts"), "-o", Path("qt.xlf")}).exitCode, 0);
    files.emplace_back("lconvert", Path("qt.xlf"));
  }
  for (const auto& [tool, path] : files) {
    SCOPED_TRACE(tool);
    const std::string input = ReadFile(path);
    TXliffTarget* target = AddTargetFor(path);
    Scan();
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
    // Every approved or translated target is the German translation of its
    // row, counted as translated.
    int translated = 0;
    std::vector<const TNode*> nodes{target};
    while (!nodes.empty()) {
      const TNode* node = nodes.back();
      nodes.pop_back();
      for (int i = 0; i < node->GetNodeCount(); ++i) nodes.push_back(node->GetChild(i));
      for (int i = 0; i < node->LinkCount(); ++i) {
        auto* link = dynamic_cast<TXliffLink*>(node->GetLink(i));
        if (!link || link->ResType == u"x-gettext-domain-header") continue;
        const TTranslation* translation = link->GetRow()->GetTranslation(0);
        if (translation->IsValueEmpty()) continue;
        ++translated;
        EXPECT_EQ(static_cast<int>(translation->GetStatus()), static_cast<int>(tsTranslated))
            << WideToUtf8(link->GetName());
        const auto found = german.find(WideToUtf8(link->GetNative()));
        if (found == german.end() || link->GetName().find(u'[') != WideString::npos) continue;
        EXPECT_EQ(WideToUtf8(translation->GetValue()->GetAsText()), found->second[0]);
      }
    }
    EXPECT_GE(translated, static_cast<int>(german.size()));
    // German built from German is the file itself, but for the target
    // language po2xliff leaves out.
    Build();
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
    std::string built = ReadFile(OutputOf(*target));
    if (tool == "po2xliff") {
      const std::size_t at = built.find(" target-language=\"de-DE\"");
      ASSERT_NE(at, std::string::npos);
      built.erase(at, 24);
    }
    const std::size_t differs =
        std::mismatch(input.begin(), input.end(), built.begin(), built.end()).first - input.begin();
    EXPECT_TRUE(built == input) << "first difference at byte " << differs << ": "
                                << built.substr(differs < 40 ? 0 : differs - 40, 120);
    // The tool that wrote the file reads the same German back.
    const std::string back = Path(tool + "-back.po");
    if (tool == "po2xliff")
      ASSERT_EQ(RunTool("xliff2po", {OutputOf(*target), back}).exitCode, 0);
    else
      ASSERT_EQ(RunTool(lconvert, {"-i", OutputOf(*target), "-o", back}).exitCode, 0);
    const TMessages messages = ReadMessages(back);
    for (const auto& [id, forms] : german) {
      SCOPED_TRACE(id);
      const auto found = messages.find(id);
      ASSERT_NE(found, messages.end());
      EXPECT_EQ(found->second[0], forms[0]);
    }
    std::unique_ptr<TNode> done = doc->RemoveChild(target);
  }
}

}  // namespace
}  // namespace gs::testing
