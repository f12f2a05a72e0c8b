// The StreamServe target: quoted texts of .sls files found with "//" tags,
// built into localized copies, and the language coding kept in the project
// file.
#include "targets/other/text/streamserve_target.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/file_utils.h"
#include "project/document_test_support.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

class StreamServeTargetTest : public OneLanguageProjectTest {
 protected:
  void SetUp() override {
    // This calls DocumentTest's setup directly, so the project is opened here, after the
    // registrations. Loading a project and the class registry both need the target class
    // registered first.
    DocumentTest::SetUp();
    RegisterLinkClasses();
    RegisterStreamServeTarget();
    OpenProject("de");
  }
  // The document takes ownership of the target; the returned pointer is valid only while that
  // document lives. Source and output are both set to UTF-8, so a build keeps the encoding.
  TStreamServeTarget* Add(const std::string& name) {
    auto target = std::make_unique<TStreamServeTarget>();
    TStreamServeTarget* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(Path(name));
    raw->SetEncoding("utf-8");
    raw->SetLanguageEncoding(doc->GetCurrentLanguageCode(), "utf-8");
    return raw;
  }
  // Names come in the item's link order, which is not the order in the file: "Not a comment" is
  // expected before "Total", though its line comes later.
  static std::vector<std::string> Rows(const TItem& item) {
    std::vector<std::string> out;
    for (int i = 0; i < item.LinkCount(); ++i) out.push_back(WideToUtf8(item.GetLink(i)->GetName()));
    return out;
  }
  // Index 0 is the project's only language. The value has to be created before its text can be
  // set, and the status marks the row as translated for the build.
  static void Translate(TStringLink& link, const WideString& text) {
    TTranslation* translation = link.GetRow()->GetTranslation(0);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  }
  std::string Log() const { return ::testing::PrintToString(LogLines()); }
};

const char kTexts[] =
    "// texts of the invoice\n"
    "greeting en \"Dear customer\" // gsz: Salutation maxchars=20\n"
    "it's en \"Total\"\n"
    "internal en \"INV-01\" // nogsz\n"
    "/* en \"Not a comment\"\n";

TEST_F(StreamServeTargetTest, QuotedTextsAreRowsTagsApplyAndTheBuildTranslatesThem) {
  WriteFile(Path("invoice.sls"), kTexts);
  TStreamServeTarget* target = Add("invoice.sls");
  Scan();
  // The apostrophe outside a text and "/*" are plain text: only line
  // comments exist, and only double quotes open a text.
  EXPECT_EQ(Rows(target->RootItem()), (std::vector<std::string>{"Dear customer", "Not a comment", "Total"})) << Log();
  TRow* greeting = target->RootItem().FindLinkOf<TStringLink>(u"Dear customer")->GetRow();
  // The "maxchars=20" part is taken out of the tag and becomes the limit, so only "Salutation" is
  // left as the comment.
  EXPECT_EQ(greeting->GetComment(), u"Salutation");
  EXPECT_EQ(greeting->GetMaxChars(), 20);

  Translate(*target->RootItem().FindLinkOf<TStringLink>(u"Total"), u"Summe");
  Build();
  // Only the translated text changes. Rows without a translation keep their source text, and
  // comments, tags and the excluded "INV-01" are copied as they stand.
  EXPECT_EQ(ReadFile(Path("de/invoice.sls")),
            "// texts of the invoice\n"
            "greeting en \"Dear customer\" // gsz: Salutation maxchars=20\n"
            "it's en \"Summe\"\n"
            "internal en \"INV-01\" // nogsz\n"
            "/* en \"Not a comment\"\n")
      << Log();
}

TEST_F(StreamServeTargetTest, LanguageCodesAndOutputItemsRoundTripThroughTheProjectFile) {
  WriteFile(Path("invoice.sls"), kTexts);
  TStreamServeTarget* target = Add("invoice.sls");
  Scan();
  ASSERT_TRUE(doc->SaveToFile(Path("plain.gpr")));
  const std::string plain = ReadFile(Path("plain.gpr"));
  EXPECT_EQ(plain.find("<languagecodes"), std::string::npos) << "the default coding is not written";
  EXPECT_EQ(plain.find("<sourcecode"), std::string::npos) << "the kind's definition is its own";

  TStreamServeLanguageCodes codes;
  codes.Coding = 2;
  codes.Codes.push_back({"de", "GERMAN_CUSTOM"});
  // Cleared first, so that the flag checked next can come only from SetLanguageCodes.
  doc->SetModified(false);
  target->SetLanguageCodes(codes);
  EXPECT_TRUE(doc->IsModified());
  doc->SetModified(false);
  target->SetLanguageCodes(codes);
  EXPECT_FALSE(doc->IsModified()) << "the same codes again change nothing";
  // Two items differ from the default, a localized file alone, so the loaded value must have come
  // from the project file.
  target->SetOutputItems({oiLocalizedFile, oiMultilingualFile});
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  const std::string xml = ReadFile(Path("project.gpr"));
  EXPECT_NE(xml.find("<languagecodes coding=\"2\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<code language=\"de\" code=\"GERMAN_CUSTOM\"/>"), std::string::npos) << xml;

  // The old document goes away together with its target, so from here on only the loaded target
  // may be used.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  ASSERT_EQ(doc->GetTargetCount(), 1);
  auto* loaded = dynamic_cast<TStreamServeTarget*>(doc->GetTarget(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->LanguageCodes(), codes);
  EXPECT_EQ(loaded->LanguageCodes().FindCode("de"), "GERMAN_CUSTOM");
  EXPECT_EQ(loaded->GetOutputItems(), (TOutputItems{oiLocalizedFile, oiMultilingualFile}));
  EXPECT_TRUE(loaded->SourceCode().IsEqual(TStreamServeTarget::StreamServeSourceCode()));
  EXPECT_EQ(Rows(loaded->RootItem()), (std::vector<std::string>{"Dear customer", "Not a comment", "Total"}));
  // Loading calls the setters too, but must not leave the new document marked as changed.
  EXPECT_FALSE(doc->IsModified());
  // Saved again, the target is written as it was (the document's own
  // date is the time of saving).
  ASSERT_TRUE(doc->SaveToFile(Path("again.gpr")));
  const std::string again = ReadFile(Path("again.gpr"));
  // The comparison runs from the first "<target" to the end, which skips the date in the head. If
  // the tag were missing, substr would throw and the test would fail.
  EXPECT_EQ(again.substr(again.find("<target")), xml.substr(xml.find("<target")));

  TStreamServeTarget copy;
  copy.Assign(*loaded);
  EXPECT_EQ(copy.LanguageCodes(), codes);
  EXPECT_TRUE(copy.HasSameSettings(*loaded));
  // The file name is set equal, so the difference must come from other settings such as the codes
  // and output items.
  TStreamServeTarget fresh;
  fresh.SetFileName(loaded->GetFileName());
  EXPECT_FALSE(fresh.HasSameSettings(*loaded));
}

TEST_F(StreamServeTargetTest, KindAnswers) {
  TStreamServeTarget target;
  ASSERT_EQ(target.GetFileTypeCount(), 1);
  // Comparing addresses proves that the kind refers to the shared table entry itself and not to an
  // equal copy.
  EXPECT_EQ(&target.GetFileType(0), &FileTypeTable[77]);
  EXPECT_STREQ(target.GetFileType(0).Extensions, "sls");
  EXPECT_EQ(target.GetKindName(), u"StreamServe file");
  EXPECT_EQ(target.GetOutputItems(), TOutputItems{oiLocalizedFile});
  // A name with another extension does not switch the definition.
  target.SetFileName(Path("texts.cpp"));
  EXPECT_TRUE(target.SourceCode().IsEqual(TStreamServeTarget::StreamServeSourceCode()));
  // Creation by name works only because SetUp registered the class; the cast checks that the name
  // leads to the right type.
  std::unique_ptr<TGsObject> made = TGsObject::ClassRegistry().Create("TStreamServeTarget");
  EXPECT_NE(dynamic_cast<TStreamServeTarget*>(made.get()), nullptr);
}

}  // namespace
}  // namespace gs::testing
