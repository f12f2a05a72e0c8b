#include "project/model/data_nodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "document_test_support.h"
#include "foundation/xliff_file.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

class TTestDataNode : public TDataNode {
  GS_OBJECT(TTestDataNode)
 public:
  AnsiString GetXliffDataType() const override { return "key"; }
};

class DataNodeTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    static const bool registered = (RegisterNode<TTestDataNode>(), true);  // once per process
    (void)registered;
    doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de");
    doc->SetState(dsScan);
    target = AddTestTarget(*doc, u"App");
    node = target->FindOrCreateNodeOf<TTestDataNode>(u"Strings");
  }
  void TearDown() override {
    doc.reset();
    DocumentTest::TearDown();
  }
  static void Translate(TStringLink& link, const WideString& text) {
    TTranslation* translation = link.GetRow()->GetTranslation(0);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
  }
  std::unique_ptr<TDocument> doc;
  TDocTestTarget* target = nullptr;
  TTestDataNode* node = nullptr;
};

TEST_F(DataNodeTest, AddStringFindsByExactNameAndSetsTheNative) {
  TStringLink* ok = node->AddString(u"Ok", u"OK");
  TStringLink* cancel = node->AddString(u"Cancel", u"Cancel");
  EXPECT_EQ(node->StringLinkCount(), 2);
  ASSERT_NE(ok->GetRow(), nullptr);  // created while the document scans

  // The same name gives the same link with the new native text.
  EXPECT_EQ(node->AddString(u"Ok", u"Okay"), ok);
  EXPECT_EQ(ok->GetNative(), u"Okay");
  EXPECT_EQ(node->StringLinkCount(), 2);

  EXPECT_EQ(node->FindStringLink(u"Cancel"), cancel);
  EXPECT_EQ(node->FindStringLink(u"cancel"), nullptr);  // exact: letter case counts
  EXPECT_EQ(node->FindStringLink(u"Close"), nullptr);
  // Links are listed in name order.
  EXPECT_EQ(node->GetStringLink(0), cancel);
  EXPECT_EQ(node->GetStringLink(1), ok);
}

TEST_F(DataNodeTest, FileNameIsStoredAsGivenAndOmittedWhenEmpty) {
  const std::string dataFile = "C:\\elsewhere\\strings.properties";
  node->SetFileName(dataFile);
  node->AddString(u"Greeting", u"Hello");
  TTestDataNode* empty = target->FindOrCreateNodeOf<TTestDataNode>(u"Empty");
  empty->AddString(u"Other", u"Other");
  doc->SetState(dsIdle);
  Translate(*node->FindStringLink(u"Greeting"), u"Hallo");

  ASSERT_TRUE(doc->SaveToFile(Path("p.gpr")));
  const std::string xml = ReadFile(Path("p.gpr"));
  EXPECT_NE(xml.find("filename=\"C:\\elsewhere\\strings.properties\">"), std::string::npos)
      << xml;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<node name=\"Empty\"[^>]*>")));
  EXPECT_EQ(std::string(m[0]).find("filename"), std::string::npos) << m[0];

  TDocument loaded;
  loaded.LoadFromFile(Path("p.gpr"));
  auto* back = dynamic_cast<TTestDataNode*>(loaded.GetTarget(0)->FindNode(u"Strings"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFileName(), dataFile);
  ASSERT_EQ(back->StringLinkCount(), 1);
  TStringLink* link = back->FindStringLink(u"Greeting");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetNative(), u"Hello");
  EXPECT_EQ(link->GetRow()->GetTranslation(0)->GetValue()->GetAsText(), u"Hallo");
  auto* backEmpty = dynamic_cast<TTestDataNode*>(loaded.GetTarget(0)->FindNode(u"Empty"));
  ASSERT_NE(backEmpty, nullptr);
  EXPECT_EQ(backEmpty->GetFileName(), "");
}

TEST_F(DataNodeTest, XliffHasOneUnitPerStringAndNoGroupForTheNode) {
  TStringLink* yes = node->AddString(u"Yes", u"Yes");
  TStringLink* no = node->AddString(u"No", u"No");
  doc->SetState(dsIdle);
  doc->SetCurrentLanguageIndex(0);
  yes->GetRow()->SetComment(u"answer");
  Translate(*yes, u"Ja");

  const std::string path = Path("n.xlf");
  {
    TXliffFile file;
    file.BeginWrite(path, 1);
    file.BeginFile(u"app", 0, u"en", u"de");
    file.BeginBody();
    node->WriteXliff(file);
    file.EndBody();
    file.EndFile();
    file.EndWrite();
  }
  const std::string xml = ReadFile(path);
  EXPECT_EQ(xml.find("<group"), std::string::npos) << xml;
  const std::string yesUnit = std::regex_replace(xml, std::regex("[\\s\\S]*(<trans-unit id=\"Yes\">[\\s\\S]*?</trans-unit>)[\\s\\S]*"), "$1");
  EXPECT_EQ(std::regex_replace(yesUnit, std::regex("\\s+"), ""),
            "<trans-unitid=\"Yes\"><source>Yes</source><target>Ja</target><note>answer</note></trans-unit>")
      << xml;
  EXPECT_NE(xml.find("<trans-unit id=\"No\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<target>" + WideToUtf8(no->GetDisplayText()) + "</target>"), std::string::npos) << xml;
  EXPECT_LT(xml.find("id=\"No\""), xml.find("id=\"Yes\""));
}

// ---------------------------------------------------------------------------

std::string AttributesOf(const TDataFormat& format) {
  TGsXmlAttributes attributes;
  format.WriteAttributes(attributes);
  std::string text;
  for (int i = 0; i < attributes.Count(); ++i) {
    const TGsXmlAttribute* a = attributes.GetItem(i);
    text += (text.empty() ? "" : " ") + WideToUtf8(a->Name) + "=" + WideToUtf8(a->Value);
  }
  return text;
}

TEST(DataFormatTest, TextFormatWritesItsKindAndEncodingByName) {
  struct Case {
    TGsTextFileFormat format;
    const char* expected;
  } cases[] = {
      {tffAnsi, "datatype=dfkText format=tffAnsi"},
      {tffUtf8, "datatype=dfkText format=tffUtf8"},
      {tffUtf16Le, "datatype=dfkText format=tffUtf16Le"},
      {tffUtf16Be, "datatype=dfkText format=tffUtf16Be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TTextDataFormat format;
    format.Format = c.format;
    EXPECT_EQ(AttributesOf(format), c.expected);
    TGsXmlAttributes attributes;
    format.WriteAttributes(attributes);
    TTextDataFormat back;
    back.Format = tffUtf8;
    back.ReadAttributes(attributes);
    EXPECT_EQ(back.Format, c.format);
    EXPECT_EQ(TDataFormat::ReadKind(attributes), dfkText);
  }
}

TEST(DataFormatTest, UnknownOrAbsentEncodingReadsAsAnsi) {
  struct Case {
    const char16_t* value;  // nullptr: no attribute
    TGsTextFileFormat expected;
  } cases[] = {
      {nullptr, tffAnsi}, {u"tffUtf32", tffAnsi}, {u"utf-8", tffAnsi},
      {u"TFFUTF8", tffUtf8},  // names compare without regard to case
      {u"3", tffUtf16Be},     // a number stands for its value
      {u"9", tffAnsi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? WideToUtf8(c.value) : "absent");
    TGsXmlAttributes attributes;
    attributes.WriteString(u"datatype", u"dfkText");
    if (c.value) attributes.WriteString(u"format", c.value);
    TTextDataFormat format;
    format.Format = tffUtf16Le;
    format.ReadAttributes(attributes);
    EXPECT_EQ(format.Format, c.expected);
  }
}

TEST(DataFormatTest, SourceFormatWritesOnlyItsKindAndComparesTheDefinitions) {
  TSourceDataFormat format;
  format.SourceCode().Language = sclPascal;
  EXPECT_EQ(AttributesOf(format), "datatype=dfkSource");
  EXPECT_EQ(format.GetKind(), dfkSource);

  TSourceDataFormat copy;
  EXPECT_FALSE(copy.IsEqual(format));
  copy.Assign(format);
  EXPECT_TRUE(copy.IsEqual(format));
  EXPECT_EQ(copy.SourceCode().Language, sclPascal);
  auto clone = CloneAs(format);
  EXPECT_TRUE(clone->IsEqual(format));
  clone->SourceCode().StringChar = u'`';
  clone->SourceCode().Language = sclCustom;
  EXPECT_FALSE(clone->IsEqual(format));

  TTextDataFormat text;
  EXPECT_FALSE(text.IsEqual(format));
  EXPECT_FALSE(format.IsEqual(text));
  TTextDataFormat utf8;
  utf8.Format = tffUtf8;
  EXPECT_FALSE(text.IsEqual(utf8));
  text.Assign(utf8);
  EXPECT_TRUE(text.IsEqual(utf8));
  EXPECT_THROW(text.Assign(format), EInvalidCast);
}

TEST(DataFormatTest, KindsHaveTheirDisplayNamesAndAreReadByName) {
  const char* names[] = {"Binary", "Image", "Text", "Source code"};
  const char16_t* stored[] = {u"dfkPlain", u"dfkImage", u"dfkText", u"dfkSource"};
  for (int i = 0; i < kDataFormatKindCount; ++i) {
    SCOPED_TRACE(i);
    const auto kind = static_cast<TDataFormatKind>(i);
    EXPECT_EQ(WideToUtf8(TDataFormat::GetKindName(kind)), names[i]);
    TGsXmlAttributes attributes;
    attributes.WriteString(u"datatype", stored[i]);
    EXPECT_EQ(TDataFormat::ReadKind(attributes), kind);
  }
  TGsXmlAttributes none;
  EXPECT_EQ(TDataFormat::ReadKind(none), dfkPlain);
  none.WriteString(u"datatype", u"dfkMovie");
  EXPECT_EQ(TDataFormat::ReadKind(none), dfkPlain);
}

}  // namespace
}  // namespace gs::testing
