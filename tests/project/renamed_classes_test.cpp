#include "project/document/renamed_classes.h"

#include <gtest/gtest.h>

#include "document_double.h"

namespace gs {
namespace {

TEST(RenamedClassesTest, TableHoldsEveryPairSortedAndMapsOnce) {
  TDocumentClassList table;
  EXPECT_EQ(table.Count(), 97);
  for (int i = 1; i < table.Count(); ++i) EXPECT_LT(table.GetItem(i - 1)->OldName, table.GetItem(i)->OldName);
  struct Case {
    const char* oldName;
    const char* newName;
  };
  const Case cases[] = {
      {"TStringData", "TStringLink"},
      {"TReadingOrderData", "TReadingOrderLink"},
      {"TWinIconFolder", "TWinBinaryIconFolder"},
      {"TWinCppFormNode", "TWinBinaryDialogNode"},
      {"TWinCppMenuFolder", "TWinBinaryMenuFolder"},
      {"TWinBinaryVclNode", "TVclFormNode"},
      {"TWinVclFormNode", "TVclFormNode"},
      {"TWinBinaryVclFolder", "TVclFormFolder"},
      {"TRadPage", "TRadNotebookPage"},
      {"TRadDBImage", "TRadImage"},
      {"TRadFcColorList", "TRadColorListBox"},
      {"TRadDefaultComponent", "TRadVisibleComponent"},
      {"TRadWwDBLookupComboDlg", "TRadVisibleComponent"},
      // Not in the table, or in other letter case: unchanged.
      {"TRADPAGE", "TRADPAGE"},
      {"TStringLink", "TStringLink"},
      // A new name is never looked up again.
      {"TVclFormNode", "TVclFormNode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oldName);
    EXPECT_EQ(table.MapClassName(c.oldName), c.newName);
  }
  int visible = 0;
  for (int i = 0; i < table.Count(); ++i) visible += table.GetItem(i)->NewName == "TRadVisibleComponent";
  EXPECT_EQ(visible, 54);
}

TEST(RenamedClassesTest, OldNodeClassesLoadAsTheirNewClass) {
  auto doc = testing::MakeDocument();
  ReadXml(*doc,
          "<document name=\"P\" class=\"TTestDocument\">"
          "<node name=\"App\" class=\"TTestTarget\">"
          "<node name=\"A\" class=\"TWinBinaryVclNode\"/>"
          "<node name=\"B\" class=\"TWinVclFormNode\"/>"
          "</node></document>");
  TNode* target = doc->FindNode(u"App");
  ASSERT_NE(target, nullptr);
  EXPECT_NE(dynamic_cast<testing::TTestVclFormNode*>(target->FindNode(u"A")), nullptr);
  EXPECT_NE(dynamic_cast<testing::TTestVclFormNode*>(target->FindNode(u"B")), nullptr);
}

TEST(DocumentSummaryTest, WritesOnlyFilledAttributesWithTheirCapitalisation) {
  TDocumentSummary summary;
  EXPECT_TRUE(summary.IsEmpty());
  summary.Description = u"d & more";
  std::string xml = testing::WriteXml(summary, u"");
  EXPECT_NE(xml.find("<summary Description=\"d &amp; more\"/>"), std::string::npos) << xml;
  summary.Author = u"a";
  summary.Organization = u"o";
  xml = testing::WriteXml(summary, u"");
  EXPECT_NE(xml.find("<summary author=\"a\" Organization=\"o\" Description=\"d &amp; more\"/>"), std::string::npos)
      << xml;

  TGsXmlFile file;
  file.LoadFromString(xml);
  TDocumentSummary back;
  back.Author = u"stale";
  back.LoadFromTag(file.Root);
  EXPECT_TRUE(back.IsEqual(summary));
  TDocumentSummary copy;
  copy.Assign(summary);
  EXPECT_TRUE(copy.IsEqual(summary));
}

TEST(EncodingItemTest, FamilyFromTheCodePageTableAnsiWhenUnknown) {
  EXPECT_EQ(TEncodingItem("de", "utf-8").GetEncodingFamily(), FindCodePageByName("utf-8")
                                                                   ? FindCodePageByName("utf-8")->Family
                                                                   : efAnsi);
  EXPECT_EQ(TEncodingItem("de", "no-such-encoding").GetEncodingFamily(), efAnsi);
  EXPECT_TRUE(TEncodingItem("de", "x").IsEqual(TEncodingItem("de", "x")));
  EXPECT_FALSE(TEncodingItem("de", "x").IsEqual(TEncodingItem("de", "X")));
}

}  // namespace
}  // namespace gs
