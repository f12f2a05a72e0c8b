// The escape with which a project file keeps row texts: what a translator
// types comes back exactly after saving and loading, and the file stays
// XML that xmllint accepts, control characters included.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "document_test_support.h"
#include "foundation/string_utils.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/targets/source_target.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

TEST(ProjectTextEscape, RoundTripsEveryTypedCharacter) {
  struct Case {
    const char* name;
    WideString text;
    WideString written;  // as the project file holds it (translation form)
  };
  WideString controls;
  // Line breaks of a translation take the native's style, so they are
  // left to the case of their own.
  for (char16_t c = 1; c < 0x20; ++c)
    if (c != u'\n' && c != u'\r') controls.push_back(c);
  const Case cases[] = {
      {"hash sequences", u"Nr. #1 und #X ##L #", u"Nr. ##1 und ##X ####L ##"},
      {"control characters", WideString(u"a\u0001b\u001F\u0008"), u"a#U01b#1F#U08"},
      {"NUL", WideString(u"x\0y", 3), u"x#0y"},
      {"tab kept, breaks merged", u"T\tab\r\nc", u"T\tab#Nc"},
      {"every C0 control", controls, u""},
      {"plain", u"\u00DCbersicht \u2192", u"\u00DCbersicht \u2192"},
      // XML has no form for these, not even a reference; a pair stays.
      {"non-characters and lone surrogates",
       WideString(u"a\uFFFEb\uFFFF") + char16_t(0xD800) + u"x" + char16_t(0xDC00) + u"\U0001F600" + char16_t(0xDBFF),
       WideString(u"a#WFFFEb#WFFFF#WD800x#WDC00\U0001F600#WDBFF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WideString written = WideEscapeTextForXml(c.text, u"\t", true);
    if (!c.written.empty()) {
      EXPECT_EQ(written, c.written);
    }
    for (char16_t ch : written) EXPECT_TRUE((ch >= 0x20 && ch < 0xFFFE) || ch == u'\t') << "a character XML 1.0 lacks";
    EXPECT_EQ(WideUnescapeTextFromXml(written, nlCrLf), c.text);
  }
}

TEST(ProjectTextEscape, AHashThatStartsNoEscapeStaysAsTyped) {
  // A text put into a project by hand or by another tool.
  EXPECT_EQ(WideUnescapeTextFromXml(u"Nr. #1 und #X", nlCrLf), u"Nr. #1 und #X");
  EXPECT_EQ(WideUnescapeTextFromXml(u"#", nlCrLf), u"#");
  EXPECT_EQ(WideUnescapeTextFromXml(u"#4", nlCrLf), u"#4");
  EXPECT_EQ(WideUnescapeTextFromXml(u"#41#N", nlLf), u"A\n");
  EXPECT_EQ(WideUnescapeTextFromXml(u"#U0", nlLf), u"#U0");
  EXPECT_EQ(WideUnescapeTextFromXml(u"#WFFF", nlLf), u"#WFFF");
  EXPECT_EQ(WideUnescapeTextFromXml(u"#Wort", nlLf), u"#Wort");
}

class SourceTextEscapeDocument : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterSourceTarget();
  }
  std::unique_ptr<TDocument> NewDocument() {
    auto doc = std::make_unique<TDocument>();
    doc->SetFileName(Path("P.gpr"));
    return doc;
  }
};

TEST_F(SourceTextEscapeDocument, ControlCharactersKeepTheProjectFileWellFormed) {
  std::ofstream(Path("t.c"), std::ios::binary) << "const char *a = \"Bell\\001 #1\";\n";
  const WideString native(u"Bell\u0001 #1");
  const WideString translation =
      WideString(u"B\u0001e\u0002l\u001Fl #1 #X \uFFFF") + char16_t(0xDC01) + u"\U0001F600";
  {
    std::unique_ptr<TDocument> doc = NewDocument();
    doc->AddLanguageCode("de");
    auto target = std::make_unique<TSourceTarget>();
    TSourceTarget* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(Path("t.c"));
    doc->Scan();
    int rows = 0;
    ForEachRow(*doc, [&](TRow& row) {
      ++rows;
      EXPECT_EQ(row.GetNative()->GetAsText(), native);
      TTranslation* t = row.GetTranslation(0);
      t->CreateValue();
      t->GetValue()->SetAsText(translation);
    });
    ASSERT_EQ(rows, 1);
    ASSERT_TRUE(doc->SaveToFile(Path("P.gpr")));
    TDocument::Release(std::move(doc));
  }
  EXPECT_TRUE(testing_tools::XmlLintAccepts(Path("P.gpr"))) << testing_tools::ReadFileBytes(Path("P.gpr"));
  std::unique_ptr<TDocument> back = NewDocument();
  back->LoadFromFile(Path("P.gpr"));
  int rows = 0;
  ForEachRow(*back, [&](TRow& row) {
    ++rows;
    EXPECT_EQ(row.GetNative()->GetAsText(), native);
    EXPECT_EQ(row.GetTranslation(0)->GetValue()->GetAsText(), translation);
  });
  EXPECT_EQ(rows, 1);
  TDocument::Release(std::move(back));
}

}  // namespace
}  // namespace gs::testing
