// The forms an XML file keeps through a build: character references stay
// references in an untranslated build, a UTF-16 file stays UTF-16 without a
// declaration it never had, and in a file of several languages text mixed
// with elements is one value whether sentences are cut or not.
#include <gtest/gtest.h>

#include "targets/other/xml_target_test_support.h"

namespace gs::testing {
namespace {

// UTF-16 bytes of ASCII text, with a byte order mark.
std::string Utf16Bytes(const std::string& text, bool bigEndian) {
  std::string out = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
  for (char c : text) {
    if (bigEndian) out.push_back('\0');
    out.push_back(c);
    if (!bigEndian) out.push_back('\0');
  }
  return out;
}

TEST_F(XmlTargetTest, CharacterReferencesStayReferencesInAnUntranslatedBuild) {
  const std::string input =
      "<doc>\n"
      "  <t>caf&#233; &#x263A;</t>\n"
      "  <t note=\"&#169; 2024\">&#8364;5 off</t>\n"
      "  <u>na&#239;ve &#x1F600;</u>\n"
      "</doc>\n";
  TXmlTarget* target = AddTarget("refs.xml", input);
  target->SetKey(*Rules(u"doc", {u"t", u"t.=note"}));
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << ::testing::PrintToString(LogLines());
  EXPECT_EQ(FindRow(*target, "refs.xml.doc.t[0]")->GetNative()->GetAsText(), u"caf\u00e9 \u263a");
  EXPECT_EQ(FindRow(*target, "refs.xml.doc.t[1].=note")->GetNative()->GetAsText(), u"\u00a9 2024");
  Build();
  EXPECT_EQ(ReadFile(OutputOf(*target)), input);

  // A build that changes a text writes the file anew: every character
  // stands as itself, and the file reads as the input with that text.
  if (!HaveXmlLint()) return;
  Translate(FindRow(*target, "refs.xml.doc.t[1]"), u"5\u20ac Rabatt");
  Build();
  std::string expected = input;
  expected.replace(expected.find("&#8364;5 off"), 12, "5\xE2\x82\xAC Rabatt");
  WriteFile(Path("expected.xml"), expected);
  EXPECT_EQ(Canonical(OutputOf(*target)), Canonical(Path("expected.xml")));
  EXPECT_NE(ReadFile(OutputOf(*target)).find(">5\xE2\x82\xAC Rabatt</t>"), std::string::npos);
}

TEST_F(XmlTargetTest, Utf16FileWithoutDeclarationBuildsWithoutOneInUtf16) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
    const std::string name = bigEndian ? "be.xml" : "le.xml";
    // Texts of their own: the first file's translation is no duplicate here.
    const std::string close = bigEndian ? "Shut" : "Close";
    const std::string input =
        Utf16Bytes("<doc>\r\n  <t>Open</t>\r\n  <t>" + close + "</t>\r\n</doc>\r\n", bigEndian);
    TXmlTarget* target = AddTarget(name, input);
    target->SetKey(*Rules(u"doc", {u"t"}));
    Scan();
    ASSERT_EQ(task.GetErrors(), 0) << ::testing::PrintToString(LogLines());
    EXPECT_EQ(target->GetEncodingFamily(), bigEndian ? efUtf16Be : efUtf16Le);
    Build();
    EXPECT_EQ(ReadFile(OutputOf(*target)), input);
    Translate(FindRow(*target, name + ".doc.t[1]"), u"Zu");
    Build();
    EXPECT_EQ(ReadFile(OutputOf(*target)),
              Utf16Bytes("<doc>\r\n  <t>Open</t>\r\n  <t>Zu</t>\r\n</doc>\r\n", bigEndian));
  }
}

const char kMixed[] =
    "<component>\n"
    "  <description>\n"
    "    <p>The <em>x</em> tool. It reads files.</p>\n"
    "    <p xml:lang=\"fr\">L'outil <em>x</em>. Il lit des fichiers.</p>\n"
    "    <p xml:lang=\"es\">La herramienta <em>x</em>. Lee archivos.</p>\n"
    "  </description>\n"
    "</component>\n";

// Sentences or not, the paragraph is one value: the English one is never
// changed, the translated copy holds the whole translated content.
TEST_F(XmlTargetTest, MixedContentOfAMultilingualFileIsOneValueAlsoWhenSentencesAreCut) {
  if (!HaveXmlLint()) GTEST_SKIP() << "xmllint is not installed";
  for (const bool sentences : {false, true}) {
    SCOPED_TRACE(sentences ? "segmentation on" : "segmentation off");
    const std::string name = sentences ? "cut.metainfo.xml" : "whole.metainfo.xml";
    TXmlTarget* target = AddTarget(name, kMixed);
    target->SetKey(*Rules(u"component", {u"description.p"}));
    TXmlSegmentation segmentation;
    segmentation.Enabled = sentences;
    target->SetSegmentation(segmentation);
    Scan();
    ASSERT_EQ(task.GetErrors(), 0) << ::testing::PrintToString(LogLines());
    EXPECT_TRUE(target->IsMultilingual());
    const std::map<std::string, std::string> rows{
        {name + ".component.description[0].p[0]", "The <em>x</em> tool. It reads files."}};
    EXPECT_EQ(Rows(*target), rows);
    TRow* row = FindRow(*target, name + ".component.description[0].p[0]");
    ASSERT_TRUE(row);
    Translate(row, u"Das Werkzeug <em>x</em>. Es liest Dateien.");
    doc->BuildAll();
    const std::string output = ReadFile(OutputOf(*target, true));
    EXPECT_NE(output.find("    <p>The <em>x</em> tool. It reads files.</p>\n"), std::string::npos) << output;
    EXPECT_NE(output.find("<p xml:lang=\"de\">Das Werkzeug <em>x</em>. Es liest Dateien.</p>"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("<em xml:lang"), std::string::npos) << output;
    EXPECT_TRUE(testing_tools::XmlLintAccepts(OutputOf(*target, true)));
  }
}

}  // namespace
}  // namespace gs::testing
