// The XML target in the project file: its settings, rules, segmentation and
// tag tree written and read back.
#include <gtest/gtest.h>

#include "targets/other/xml_target_test_support.h"

namespace gs::testing {
namespace {

// The tests save a document and load it into a fresh one; two of them also patch the saved text in
// between, to feed the reader input that the writer did not produce here.
class XmlTargetProject : public XmlTargetTest {
 protected:
  // Saves the project and loads it into a new document; returns its first
  // target.
  TXmlTarget* Reload() {
    EXPECT_TRUE(doc->SaveToFile(Path("project.gpr")));
    // The old document is given away here, so a target, row or tag pointer taken before Reload
    // must not be used after it. Tests copy what they want to compare first.
    TDocument::Release(std::move(doc));
    doc = std::make_unique<TDocument>();
    doc->LoadFromFile(Path("project.gpr"));
    EXPECT_EQ(doc->GetTargetCount(), 1);
    // An empty project and a first target of another class both give nullptr, so callers assert
    // the result before they use it.
    return doc->GetTargetCount() > 0 ? dynamic_cast<TXmlTarget*>(doc->GetTarget(0)) : nullptr;
  }
  // The text runs from "<target" up to, but without, "</target>". With no target the whole project
  // is returned, so that a failing check prints it.
  std::string TargetElement() const {
    const std::string project = ReadFile(Path("project.gpr"));
    const std::size_t start = project.find("<target");
    return start == std::string::npos ? project : project.substr(start, project.find("</target>") - start);
  }
};

TEST_F(XmlTargetProject, DefaultsAreNotWritten) {
  TXmlTarget* target = AddTarget("a.xml", "<r><t>x</t></r>");
  target->SetKey(*Rules(u"r", {u"t"}));
  Scan();
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  const std::string element = TargetElement();
  // The search covers the nested rules and tags as well as the target's own attributes, so a
  // default written at any depth fails here.
  for (const char* absent : {"multilingual=", "encodingfamily=", "keepformat=", "removewhitespaces=", "predefined=",
                             "string=", "file=", "<segmentation", "class=\"TXmlTag\"", "expanded="})
    EXPECT_EQ(element.find(absent), std::string::npos) << absent << "\n" << element;
  // The bracket right after the name shows that the root rule carries no further attribute. The
  // tag check below leaves it out and so allows more attributes.
  EXPECT_NE(element.find("<key name=\"r\">"), std::string::npos) << element;
  EXPECT_NE(element.find("<tag name=\"r\""), std::string::npos) << element;
  // The key rules come first, the tag tree last.
  EXPECT_LT(element.find("<key"), element.find("<tag"));
}

TEST_F(XmlTargetProject, SettingsRulesAndTreeRoundTrip) {
  TXmlTarget* target = AddTarget("catalog.xml",
                                 "<catalog>\n  <item label=\"Open\" id=\"7\">File</item>\n  <item>Edit</item>\n"
                                 "  <p>Hello <b>there</b>. Bye. </p>\n</catalog>\n");
  auto rules = Rules(u"catalog", {u"item.=label", u"item", u"p"});
  // The cast is needed because the data is reached as const here. The change comes before SetKey
  // so that the target and the later comparison with rules start from the same settings.
  const_cast<TXmlData&>(rules->FindKey(u"catalog.item")->Data()).SetChoiceIndex(0);
  target->SetKey(*rules);
  TXmlSegmentation segmentation;
  segmentation.Enabled = true;
  segmentation.AddException(u"Dr.");
  target->SetSegmentation(segmentation);
  target->SetMultilingual(true);
  target->SetFormatOptions({xfoKeepFormat, xfoRemoveWhiteSpaces});
  target->SetEntities({xeoPredefinedEntities, xeoFileEntities});
  Scan();
  // This has to follow the scan, which fills the tag tree. Tag 0 is item[0], the "File" element.
  target->TagTree().GetTag(0)->SetExpanded(false);
  // With segmentation on, a row's context ends in the number of its sentence, so even the single
  // word "Edit" is item[1].0 and not item[1].
  Translate(FindRow(*target, "catalog.xml.catalog.item[1].0"), u"Bearbeiten");
  // Rows returns a map of plain strings, which outlives the document that Reload releases.
  const auto rowsBefore = Rows(*target);

  TXmlTarget* back = Reload();
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->IsMultilingual());
  EXPECT_EQ(back->GetFormatOptions(), (TXmlFormatOptions{xfoKeepFormat, xfoRemoveWhiteSpaces}));
  EXPECT_EQ(back->GetEntities(), (TXmlEntityOptions{xeoPredefinedEntities, xeoFileEntities}));
  EXPECT_TRUE(back->Key().IsEqual(*rules));
  EXPECT_TRUE(back->Segmentation().IsEqual(segmentation));
  EXPECT_EQ(Rows(*back), rowsBefore);
  EXPECT_EQ(TranslationOf(FindRow(*back, "catalog.xml.catalog.item[1].0")), u"Bearbeiten");
  TXmlTag& root = back->TagTree();
  // The three are item[0], item[1] and p; the line breaks and indents between them add no tags.
  ASSERT_EQ(root.TagCount(), 3);
  EXPECT_EQ(root.GetTag(1)->GetItemName(), u"item[1]");
  EXPECT_FALSE(root.GetTag(0)->IsExpanded());
  // No rule selects id, yet its text comes back from the project, before any new scan of the file.
  EXPECT_EQ(root.GetTag(0)->FindAttribute(u"id")->GetText(), u"7");
  // The data settings are bound to the rules read.
  EXPECT_EQ(root.GetTag(0)->FindAttribute(u"label")->GetData(), &back->Key().FindKey(u"catalog.item.=label")->Data());
  // An attribute without a rule has no data settings to point at, unlike label above, which must
  // share the very object held by the loaded rules.
  EXPECT_EQ(root.GetTag(0)->FindAttribute(u"id")->GetData(), nullptr);
  // A rescan of the unchanged file finds the same rows.
  Scan();
  EXPECT_EQ(Rows(*back), rowsBefore);
}

// Segmentation stays off here, so the text is one link without a name and the context stops at
// t[0], with no sentence number after it.
TEST_F(XmlTargetProject, SingleLinksAreUnnamedWithoutSentences) {
  TXmlTarget* target = AddTarget("a.xml", "<r><t>x</t></r>");
  target->SetKey(*Rules(u"r", {u"t"}));
  Scan();
  TXmlTarget* back = Reload();
  ASSERT_TRUE(back);
  TXmlTag* t = back->TagTree().GetTag(0);
  ASSERT_EQ(t->LinkCount(), 1);
  EXPECT_TRUE(t->GetLink(0)->IsUnnamed());
  EXPECT_EQ(WideToUtf8(t->GetLink(0)->GetRow()->GetContext()), "a.xml.r.t[0]");
}

TEST_F(XmlTargetProject, OlderFamilyNameAndRebinding) {
  TXmlTarget* target = AddTarget("a.xml", "<r><t>x</t></r>");
  target->SetKey(*Rules(u"r", {u"t"}));
  Scan();
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  std::string project = ReadFile(Path("project.gpr"));
  // The 8 is the length of "<target " with its space, so the attribute is inserted and the rest
  // stays. If the text were not found, replace would throw and the test would fail.
  project.replace(project.find("<target "), 8, "<target encodingfamily=\"efWindows\" ");
  WriteFile(Path("project.gpr"), project);
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  auto* back = dynamic_cast<TXmlTarget*>(doc->GetTarget(0));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetEncodingFamily(), efAnsi);
  // A removed rule leaves its items without data settings.
  TXmlTag* t = back->TagTree().GetTag(0);
  EXPECT_NE(t->GetData(), nullptr);
  // Only the root rule is left. The tag itself survives SetKey, and its data pointer must be
  // cleared because the rule it was bound to is gone.
  back->SetKey(*Rules(u"r", {}));
  EXPECT_EQ(t->GetData(), nullptr);
}

TEST_F(XmlTargetProject, InvalidRuleEncodingFailsTheLoad) {
  TXmlTarget* target = AddTarget("a.xml", "<r><t>x</t></r>");
  target->SetKey(*Rules(u"r", {u"t"}));
  // No scan is needed, since the rules alone are what the load has to refuse.
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  std::string project = ReadFile(Path("project.gpr"));
  // The 13 characters replaced are the opening of the rule for t. Its new type and encoding do not
  // go together, and the load must throw instead of dropping the rule.
  project.replace(project.find("<key name=\"t\""), 13, "<key name=\"t\" type=\"xdtImage\" encoding=\"xdeNone\"");
  WriteFile(Path("project.gpr"), project);
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  EXPECT_ANY_THROW(doc->LoadFromFile(Path("project.gpr")));
}

TEST_F(XmlTargetProject, KindAndFiles) {
  TXmlTarget* target = AddTarget("a.xml", "<r/>");
  EXPECT_EQ(target->GetKindName(), u"XML file");
  EXPECT_EQ(target->GetFileCategories(), 128);
  EXPECT_STREQ(target->GetFileType(0).Extensions, "xml");
  EXPECT_EQ(target->GetEncodingFamilies(), 1015);
  EXPECT_FALSE(target->NativeEncodingEditable());
  EXPECT_TRUE(target->MultilingualInOnePass());
  // Index 0 gives an empty name and index 1 the file in the folder.
  EXPECT_EQ(target->LocateFile(folder.string(), "", 0), "");
  EXPECT_EQ(target->LocateFile(folder.string(), "", 1), Path("a.xml"));
  EXPECT_EQ(target->GetViewFileName(), OutputOf(*target));
  // The view file follows the output items: the localized file of language 0 at first, the
  // multilingual file when only that is chosen, and an empty name when nothing is built.
  target->SetOutputItems({oiMultilingualFile});
  EXPECT_EQ(target->GetViewFileName(), OutputOf(*target, true));
  target->SetOutputItems({});
  EXPECT_EQ(target->GetViewFileName(), "");
  ASSERT_TRUE(TTargetFactory::Instance()->FindClass("TXmlTarget"));
}

}  // namespace
}  // namespace gs::testing
