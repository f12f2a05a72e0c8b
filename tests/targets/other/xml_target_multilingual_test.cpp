// Multilingual XML files (AppStream metadata and the like): the rows of the
// native elements, the switch to the multilingual output, element copies per
// language, and sentence rows.
#include <gtest/gtest.h>

#include "targets/other/xml_target_test_support.h"

namespace gs::testing {
namespace {

const char kMetainfo[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- Copyright 2024 The Viewer authors -->\n"
    "<component type=\"desktop-application\">\n"
    "  <id>org.example.Viewer</id>\n"
    "  <metadata_license>CC0-1.0</metadata_license>\n"
    "  <name>Viewer</name>\n"
    "  <name xml:lang=\"fr\">Visionneuse</name>\n"
    "  <name xml:lang=\"es\">Visor</name>\n"
    "  <summary>Look at your pictures</summary>\n"
    "  <summary xml:lang=\"fr\">Regarder vos images</summary>\n"
    "  <description>\n"
    "    <p>A small &amp; quick viewer.</p>\n"
    "    <p xml:lang=\"fr\">Un petit visionneur.</p>\n"
    "  </description>\n"
    "  <url type=\"homepage\">https://example.org/</url>\n"
    "</component>\n";

class XmlTargetMultilingual : public XmlTargetTest {
 protected:
  TXmlTarget* AddMetainfo() {
    TXmlTarget* target = AddTarget("org.example.Viewer.metainfo.xml", kMetainfo);
    target->SetKey(*Rules(u"component", {u"name", u"summary"}));
    return target;
  }
  static constexpr const char* kName = "org.example.Viewer.metainfo.xml.component.name[0]";
  static constexpr const char* kSummary = "org.example.Viewer.metainfo.xml.component.summary[0]";
};

TEST_F(XmlTargetMultilingual, NativeElementsBecomeRowsAndTheOutputTurnsMultilingual) {
  TXmlTarget* target = AddMetainfo();
  Scan();
  const std::map<std::string, std::string> expected{{kName, "Viewer"}, {kSummary, "Look at your pictures"}};
  EXPECT_EQ(Rows(*target), expected);
  EXPECT_EQ(target->GetOutputItems(), TOutputItems{oiMultilingualFile});
  EXPECT_TRUE(target->LanguageMismatch());
  EXPECT_TRUE(LogHas("Warning: One or more tags were not scanned")) << ::testing::PrintToString(LogLines());
  // Every scan switches again.
  target->SetOutputItems({oiLocalizedFile});
  Scan();
  EXPECT_EQ(target->GetOutputItems(), TOutputItems{oiMultilingualFile});
}

// The German copy differs from the original in the selected texts only.
TEST_F(XmlTargetMultilingual, LocalizedBuildChangesOnlyTheSelectedTexts) {
  if (!HaveXmlLint()) GTEST_SKIP() << "xmllint is not installed";
  TXmlTarget* target = AddMetainfo();
  Scan();
  target->SetOutputItems({oiLocalizedFile});
  Translate(FindRow(*target, kName), u"Betrachter");
  Translate(FindRow(*target, kSummary), u"Bilder ansehen & zeigen");
  Build();
  const std::string before = Canonical(target->GetFileName());
  const std::string after = Canonical(OutputOf(*target));
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  const std::vector<std::string> expected{"-  <name>Viewer</name>",
                                          "+  <name>Betrachter</name>",
                                          "-  <summary>Look at your pictures</summary>",
                                          "+  <summary>Bilder ansehen &amp; zeigen</summary>"};
  EXPECT_EQ(LineDiff(before, after), expected);
}

TEST_F(XmlTargetMultilingual, MultilingualBuildWritesTranslatedLanguagesBesideTheirElements) {
  doc->AddLanguageCode("fr_FR");
  TXmlTarget* target = AddMetainfo();
  Scan();
  // The file's French elements are the French translations.
  EXPECT_TRUE(target->IsMultilingual());
  EXPECT_EQ(TranslationOf(FindRow(*target, kName), 1), u"Visionneuse");
  EXPECT_EQ(TranslationOf(FindRow(*target, kSummary), 1), u"Regarder vos images");
  Translate(FindRow(*target, kName), u"Betrachter", 0);
  Translate(FindRow(*target, kSummary), u"Bilder ansehen", 0);
  task.ClearLog();
  doc->BuildAll();
  // The German elements follow their element's languages, tagged as the
  // file tags them; the French ones, unchanged, stay as they were; a
  // language without a translation gets no element.
  std::string expected = kMetainfo;
  expected.replace(expected.find("  <summary>"), 0, "  <name xml:lang=\"de\">Betrachter</name>\n");
  expected.replace(expected.find("  <description>"), 0, "  <summary xml:lang=\"de\">Bilder ansehen</summary>\n");
  EXPECT_EQ(ReadFile(OutputOf(*target, true)), expected);
  EXPECT_TRUE(testing_tools::XmlLintAccepts(OutputOf(*target, true)) || !HaveXmlLint());
}

TEST_F(XmlTargetMultilingual, ExistingLanguageElementsAreReusedAndImported) {
  const std::string input =
      "<labels>\n"
      "  <label>OK</label>\n"
      "  <label xml:lang=\"de_DE\">Gut</label>\n"
      "  <title>Main</title>\n"
      "</labels>\n";
  TXmlTarget* target = AddTarget("labels.xml", input);
  target->SetKey(*Rules(u"labels", {u"label", u"title"}));
  target->SetMultilingual(true);
  target->SetOutputItems({oiMultilingualFile});
  Scan();
  TRow* label = FindRow(*target, "labels.xml.labels.label[0]");
  ASSERT_TRUE(label);
  EXPECT_EQ(TranslationOf(label), u"Gut");
  EXPECT_EQ(label->GetTranslation(0)->GetStatus(), tsAutoTranslated);
  // A translation already made is not replaced by the file's.
  Translate(label, u"Okay");
  Translate(FindRow(*target, "labels.xml.labels.title[0]"), u"Haupt");
  Scan();
  EXPECT_EQ(TranslationOf(label), u"Okay");
  doc->BuildAll();
  EXPECT_EQ(ReadFile(OutputOf(*target, true)),
            "<labels>\n"
            "  <label>OK</label>\n"
            "  <label xml:lang=\"de_DE\">Okay</label>\n"
            "  <title>Main</title>\n"
            "  <title xml:lang=\"de_DE\">Haupt</title>\n"
            "</labels>\n");
}

TEST_F(XmlTargetMultilingual, AttributesOfElementsWithChildrenGetLanguageCopies) {
  const std::string input = "<dialog label=\"Options\"><button caption=\"Save\">Save</button></dialog>";
  TXmlTarget* target = AddTarget("dialog.xml", input);
  target->SetKey(*Rules(u"dialog", {u"=label", u"button.=caption", u"button"}));
  target->SetOutputItems({oiMultilingualFile});
  Scan();
  Translate(FindRow(*target, "dialog.xml.dialog.=label"), u"Optionen");
  Translate(FindRow(*target, "dialog.xml.dialog.button[0].=caption"), u"Speichern");
  Translate(FindRow(*target, "dialog.xml.dialog.button[0]"), u"Sichern");
  doc->BuildAll();
  const std::string output = ReadFile(OutputOf(*target, true));
  // The attribute of a childless element is translated inside its copy.
  EXPECT_NE(output.find("<dialog label=\"Options\" label_de_DE=\"Optionen\"><button caption=\"Save\">Save</button>"
                        "<button xml:lang=\"de_DE\" caption=\"Speichern\">Sichern</button></dialog>"),
            std::string::npos)
      << output;
}

TEST_F(XmlTargetMultilingual, SentencesBecomeRowsOfTheirOwn) {
  const std::string input = "<doc><t>One. Two. </t></doc>";
  TXmlTarget* target = AddTarget("s.xml", input);
  target->SetKey(*Rules(u"doc", {u"t"}));
  TXmlSegmentation segmentation;
  segmentation.Enabled = true;
  target->SetSegmentation(segmentation);
  Scan();
  const std::map<std::string, std::string> expected{{"s.xml.doc.t[0].0", "One. "}, {"s.xml.doc.t[0].1", "Two. "}};
  EXPECT_EQ(Rows(*target), expected);
  EXPECT_EQ(target->TagTree().GetTag(0)->ViewKind(), 1);
  // A translation without its trailing blank joins the next one directly.
  Translate(FindRow(*target, "s.xml.doc.t[0].0"), u"Eins.");
  Build();
  EXPECT_NE(ReadFile(OutputOf(*target)).find("<t>Eins.Two. </t>"), std::string::npos);

  // Without segmentation the first sentence's link is the value link.
  segmentation.Enabled = false;
  target->SetSegmentation(segmentation);
  Scan();
  TRow* first = FindRow(*target, "s.xml.doc.t[0].0");
  ASSERT_TRUE(first);
  EXPECT_EQ(WideToUtf8(first->GetNative()->GetAsText()), "One. Two. ");
  EXPECT_EQ(FindRow(*target, "s.xml.doc.t[0].1")->GetStatus(), rsUnused);
  EXPECT_NE(first->GetStatus(), rsUnused);
}

TEST_F(XmlTargetMultilingual, TwelveSentencesKeepTheirOrder) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "S" + std::to_string(i) + ". ";
  TXmlTarget* target = AddTarget("twelve.xml", "<doc>\n  <t>" + text + "</t>\n</doc>\n");
  target->SetKey(*Rules(u"doc", {u"t"}));
  TXmlSegmentation segmentation;
  segmentation.Enabled = true;
  target->SetSegmentation(segmentation);
  target->SetOutputItems({oiMultilingualFile});
  Scan();
  ASSERT_EQ(Rows(*target).size(), 12u);
  for (int i = 0; i < 12; ++i)
    Translate(FindRow(*target, "twelve.xml.doc.t[0]." + std::to_string(i)), Utf8ToWide("D" + std::to_string(i) + ". "));
  doc->BuildAll();
  std::string translated;
  for (int i = 0; i < 12; ++i) translated += "D" + std::to_string(i) + ". ";
  EXPECT_NE(ReadFile(OutputOf(*target, true)).find("  <t xml:lang=\"de_DE\">" + translated + "</t>\n</doc>"),
            std::string::npos)
      << ReadFile(OutputOf(*target, true));
}

}  // namespace
}  // namespace gs::testing
