// The AppStream metadata of the appstream package itself: 40 languages of
// names, summaries and paragraphs, one of them mixing text with an <em>.
// Each German element is the German translation of the English one at the
// same position; a German build of what the file holds is the file again;
// rescans make no rows; a new German text goes beside its English element,
// tagged "de" as the file tags, and appstreamcli still accepts the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "targets/other/xml_target_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;
using testing_tools::FindTool;
using testing_tools::RunTool;

const char kAppStreamMetainfo[] = "/usr/share/metainfo/org.freedesktop.appstream.cli.metainfo.xml";

class XmlTargetAppStream : public XmlTargetTest {
 protected:
  void SetUp() override {
    XmlTargetTest::SetUp();
    if (!fs::exists(kAppStreamMetainfo)) GTEST_SKIP() << kAppStreamMetainfo << " is missing (package appstream)";
    if (FindTool("xmllint").empty()) GTEST_SKIP() << "xmllint is missing (package libxml2-utils)";
    input_ = testing_tools::ReadFileBytes(kAppStreamMetainfo);
    target_ = AddTarget("appstream.metainfo.xml", input_);
    target_->SetKey(*Rules(u"component", {u"name", u"summary", u"description.p", u"releases.release.description.p",
                                          u"releases.release.description.ul.li"}));
  }
  static std::string XPath(const std::string& file, const std::string& expression) {
    const TProcessResult r = RunTool("xmllint", {"--nonet", "--xpath", expression, file});
    std::string out = r.exitCode == 0 ? r.standardOutput : std::string();
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  TRow* Row(const std::string& path) { return FindRow(*target_, "appstream.metainfo.xml.component." + path); }

  std::string input_;
  TXmlTarget* target_ = nullptr;
};

TEST_F(XmlTargetAppStream, GermanElementsAreTheTranslationsAndABuildKeepsThem) {
  Scan();
  EXPECT_EQ(task.GetErrors(), 0) << ::testing::PrintToString(LogLines());
  EXPECT_TRUE(target_->IsMultilingual());
  const std::string file = Path("appstream.metainfo.xml");
  // Each German element is the translation of the English one at its
  // position: the second paragraph is the second German one, <em> and all.
  EXPECT_EQ(WideToUtf8(TranslationOf(Row("name[0]"))), XPath(file, "string(/component/name[@xml:lang='de'])"));
  EXPECT_EQ(WideToUtf8(TranslationOf(Row("summary[0]"))), XPath(file, "string(/component/summary[@xml:lang='de'])"));
  EXPECT_EQ(WideToUtf8(TranslationOf(Row("description[0].p[0]"))),
            XPath(file, "string(/component/description/p[@xml:lang='de'][1])"));
  ASSERT_TRUE(Row("description[0].p[1]"));
  const std::string mixed = WideToUtf8(TranslationOf(Row("description[0].p[1]")));
  EXPECT_EQ(mixed.rfind("Das Kommandozeilen-Werkzeug <em>appstreamcli</em> erm\xC3\xB6glicht das Lesen", 0), 0u) << mixed;
  EXPECT_EQ(mixed.substr(mixed.size() - 13), "installieren.");
  const std::string english = "\n      The <em>appstreamcli</em> command-line tool allows to read, write";
  EXPECT_EQ(WideToUtf8(Row("description[0].p[1]")->GetNative()->GetAsText()).rfind(english, 0), 0u);
  const std::map<std::string, std::string> rows = Rows(*target_);

  // German from what the file holds: the file itself.
  doc->BuildAll();
  const std::string output = OutputOf(*target_, true);
  EXPECT_TRUE(ReadFile(output) == input_) << "first difference at byte "
                                          << std::mismatch(input_.begin(), input_.end(), ReadFile(output).begin(),
                                                           ReadFile(output).end())
                                                     .first -
                                                 input_.begin();
  // An unchanged file makes no rows on a rescan, nor after the project was
  // saved and read again.
  Scan();
  EXPECT_EQ(Rows(*target_), rows);
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  doc->SetCurrentLanguageIndex(0);
  target_ = dynamic_cast<TXmlTarget*>(doc->GetTarget(0));
  ASSERT_TRUE(target_);
  Scan();
  EXPECT_EQ(Rows(*target_), rows);

  // New German texts: the name changes in place; a release note gets its
  // German paragraph beside it. The English paragraphs keep their content.
  Translate(Row("name[0]"), u"AppStream-Befehlszeile");
  const std::string note = "releases[0].release[0].description[0].p[0]";
  ASSERT_TRUE(Row(note));
  Translate(Row(note), u"Eine Fehlerbehebung.");
  doc->BuildAll();
  EXPECT_EQ(XPath(output, "string(/component/name[@xml:lang='de'])"), "AppStream-Befehlszeile");
  EXPECT_EQ(XPath(output, "string(/component/name[not(@xml:lang)])"), "AppStream CLI");
  EXPECT_EQ(XPath(output, "string(/component/releases/release[1]/description/p[2][@xml:lang='de'])"),
            "Eine Fehlerbehebung.");
  EXPECT_EQ(XPath(output, "count(//p[not(@xml:lang)]//*[@xml:lang])"), "0");
  EXPECT_NE(ReadFile(output).find("<p>" + english), std::string::npos);
  const std::string validate = FindTool("appstreamcli");
  if (!validate.empty()) {
    const TProcessResult r = RunTool(validate, {"validate", "--no-net", output});
    EXPECT_EQ(r.exitCode, 0) << r.standardOutput << r.standardError;
  }
}

// Inserting one item before others moves no translation onto its neighbour.
TEST_F(XmlTargetAppStream, AnInsertedItemMovesNoTranslation) {
  Scan();
  const std::string first = "releases[0].release[0].description[0].ul[0].li[";
  ASSERT_TRUE(Row(first + "0]"));
  const WideString second = Row(first + "1]")->GetNative()->GetAsText();
  Translate(Row(first + "1]"), u"Zweiter Punkt");
  // A new first item in the first list of the first release.
  std::string changed = input_;
  const std::size_t at = changed.find("<li>", changed.find("<releases>"));
  ASSERT_NE(at, std::string::npos);
  changed.insert(at, "<li>A new first item</li>\n          ");
  WriteFile(Path("appstream.metainfo.xml"), changed);
  Scan();
  EXPECT_EQ(Row(first + "0]")->GetNative()->GetAsText(), u"A new first item");
  EXPECT_EQ(TranslationOf(Row(first + "0]")), u"");
  EXPECT_EQ(Row(first + "2]")->GetNative()->GetAsText(), second);
  EXPECT_EQ(TranslationOf(Row(first + "2]")), u"Zweiter Punkt");
}

}  // namespace
}  // namespace gs::testing
