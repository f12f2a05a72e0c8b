#include "project/model/links.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "document_double.h"
#include "document_test_support.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

using testing::TTestDocument;
using testing::TTestNode;
using testing::TTestTarget;

class LinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = testing::MakeDocument();
    target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<TTestNode>(u"Form");
    node->SetStatus(rsInUse);
  }
  TStringLink* Add(const char16_t* name, const char16_t* native) {
    doc->SetState(dsScan);
    TStringLink* link = node->AddStringLink(name, native);
    doc->SetState(dsIdle);
    return link;
  }
  // A scan of the target that reads one text again.
  TStringLink* Rescan(const char16_t* name, const char16_t* native) {
    doc->SetState(dsScan);
    target->BeginScan();
    TStringLink* link = node->AddStringLink(name, native);
    target->EndScan();
    doc->SetState(dsIdle);
    return link;
  }
  // The node's element without the declaration.
  std::string NodeXml() {
    std::string xml = testing::WriteXml(*node, u"");
    return xml.substr(xml.find("<node"));
  }
  std::unique_ptr<TTestDocument> doc;
  TTestTarget* target = nullptr;
  TTestNode* node = nullptr;
};

// A scan makes a link and a row per string by the hundred thousand: their
// sizes are the project's memory per row, so growing them is a choice to
// make on purpose.
TEST(LinkSizes, StringLinkAndRowStayWithinTheirBudget) {
  EXPECT_LE(sizeof(TStringLink), 48u);
  EXPECT_LE(sizeof(TRow), 56u);
  EXPECT_LE(sizeof(TStringField), 24u);
}

// The id, the private value, the kept native and the handlers share one
// block: setting or clearing one of them leaves the others as they are.
TEST_F(LinksTest, IdPrivateValueKeptNativeAndHandlersStayApart) {
  TStringLink* link = Add(u"Caption", u"OK");
  link->SetId(u"IDC_OK");
  int changes = 0;
  link->OnChange() = [&changes](TLink&) { ++changes; };
  doc->ExcludedNatives().AddString(u"-");
  Rescan(u"Caption", u"-");
  ASSERT_NE(link->GetPrivateValue(), nullptr);
  EXPECT_EQ(link->GetNative(), u"-");
  EXPECT_EQ(link->GetId(), u"IDC_OK");
  ASSERT_TRUE(link->OnChange());
  link->OnChange()(*link);
  EXPECT_EQ(changes, 1);
  link->OnChange() = nullptr;
  EXPECT_FALSE(link->OnChange());
  EXPECT_EQ(link->GetPrivateValue()->GetAsText(), u"-");
  EXPECT_EQ(link->GetId(), u"IDC_OK");

  // Not excluded again: the private value goes, the row comes back.
  doc->ExcludedNatives().Clear();
  Rescan(u"Caption", u"OK");
  EXPECT_EQ(link->GetPrivateValue(), nullptr);
  ASSERT_NE(link->GetRow(), nullptr);
  EXPECT_EQ(link->GetNative(), u"OK");
  EXPECT_EQ(link->GetId(), u"IDC_OK");

  // Without a row a string link keeps its native itself; a copy takes it
  // and compares equal, another text does not.
  TStringLink* kept = node->AddStringLink(u"Kept", u"kept text");  // idle: no row
  ASSERT_EQ(kept->GetRow(), nullptr);
  EXPECT_EQ(kept->GetKeptText(), u"kept text");
  EXPECT_EQ(kept->GetNative(), u"kept text");
  EXPECT_EQ(kept->GetPrivateValue(), nullptr);
  TStringLink copy;
  EXPECT_EQ(copy.GetKeptText(), u"");
  EXPECT_FALSE(copy.IsEqual(*kept));
  copy.Assign(*kept);
  EXPECT_EQ(copy.GetKeptText(), u"kept text");
  EXPECT_TRUE(copy.IsEqual(*kept));
  kept->SetNative(u"");
  EXPECT_EQ(kept->GetKeptText(), u"");
  EXPECT_FALSE(copy.IsEqual(*kept));
  copy.Assign(*kept);  // an empty text clears the copy's
  EXPECT_EQ(copy.GetKeptText(), u"");
  EXPECT_TRUE(copy.IsEqual(*kept));
}

TEST_F(LinksTest, ElementFormsOfRows) {
  struct Case {
    const char* what;
    std::function<void(TStringLink&)> setup;
    const char* expected;
  };
  const Case cases[] = {
      {"native only", [](TStringLink&) {}, "  <row name=\"Caption\">OK</row>\r\n"},
      {"settings",
       [](TStringLink& l) {
         TRow* r = l.GetRow();
         r->SetComment(u"c<");
         r->SetMaxChars(10);
         r->SetMaxPixels(80);
         r->SetMessageString(msNo);
         r->SetEnabled(false);
         r->SetHidden(true);
         r->SetStatus(rsNew);
       },
       "  <row name=\"Caption\" comment=\"c&lt;\" chars=\"10\" pixels=\"80\" messagestring=\"2\" enabled=\"0\" "
       "hidden=\"1\" status=\"0\">OK</row>\r\n"},
      {"comment only translation",
       [](TStringLink& l) { l.GetRow()->GetTranslation(1)->SetComment(u"note"); },
       "  <row name=\"Caption\">\r\n    <native>OK</native>\r\n"
       "    <lang id=\"fr\" comment=\"note\" status=\"0\"></lang>\r\n  </row>\r\n"},
      {"translation and pseudo translation",
       [](TStringLink& l) {
         TTranslation* t = l.GetRow()->GetTranslation(0);
         t->GetValue()->SetAsText(u"Gut");
         t->SetStatus(tsReady);
         t->SetPercent(90);
         l.GetRow()->GetTranslation(2)->ApplyPseudoTest();
       },
       "  <row name=\"Caption\">\r\n    <native>OK</native>\r\n    <lang id=\"de\" percent=\"90\">Gut</lang>\r\n"
       "    <lang id=\"ja\" status=\"0\" test=\"1\"/>\r\n  </row>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    TStringLink* link = Add(u"Caption", u"OK");
    link->GetRow()->SetStatus(rsInUse);
    c.setup(*link);
    EXPECT_EQ(NodeXml(), std::string("<node name=\"Form\" class=\"TTestNode\">\r\n") + c.expected + "</node>\r\n");

    // Read back into a fresh document and written again the same.
    std::string all = testing::WriteXml(*doc);
    auto back = testing::MakeDocument();
    testing::ReadXml(*back, all);
    EXPECT_EQ(testing::FirstDifference(testing::Dump(*doc), testing::Dump(*back)), "");
    EXPECT_EQ(testing::WriteXml(*back), all);
  }
}

TEST_F(LinksTest, PseudoTranslationIsRebuiltFromTheNativeOnLoad) {
  auto back = testing::MakeDocument();
  testing::ReadXml(*back,
                   "<document name=\"P\"><node name=\"App\" class=\"TTestTarget\">"
                   "<node name=\"Form\" class=\"TTestNode\"><row name=\"a\"><native>Hi</native>"
                   "<lang id=\"fr\" test=\"1\"/><lang id=\"xx\">ignored</lang></row></node></node></document>");
  TRow* row = back->FindNode(u"App")->FindNode(u"Form")->FindLink(u"a")->GetRow();
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->GetTranslation(1)->IsTest());
  EXPECT_EQ(row->GetTranslation(1)->GetValue()->GetAsText(), u"[Hi]");
  EXPECT_TRUE(row->GetTranslation(0)->IsEmpty());
  EXPECT_TRUE(row->GetTranslation(2)->IsEmpty());
}

TEST_F(LinksTest, OldFormatRowsLoadAsSpecified) {
  auto back = testing::MakeDocument();
  testing::ReadXml(*back,
                   "<document name=\"P\"><node name=\"App\" class=\"TTestTarget\">"
                   "<node name=\"Form\" class=\"TTestNode\">"
                   "<row id=\"Id1\" name=\"Label1\">first</row>"
                   "<row class=\"TStringData\" id=\"Id2\">second</row>"
                   "<row name=\"Button1\" property=\"Caption\">third</row>"
                   "<row name=\"r1\" readonly=\"1\">ro1</row>"
                   "<row name=\"r0\" readonly=\"0\">ro0</row>"
                   "<row name=\"ex\" excluded=\"1\">x</row>"
                   "</node></node></document>");
  TNode* form = back->FindNode(u"App")->FindNode(u"Form");
  ASSERT_NE(form->FindLink(u"Id1"), nullptr);  // MapOldRowName gives the id
  EXPECT_EQ(form->FindLink(u"Id1")->GetId(), u"Id1");
  EXPECT_EQ(form->FindLink(u"Label1"), nullptr);
  TLink* second = form->FindLink(u"Id2");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(dynamic_cast<TStringLink*>(second), nullptr);
  TLink* third = form->FindLink(u"Caption");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetId(), u"Button1");
  EXPECT_EQ(third->GetRow()->GetNative()->GetAsText(), u"third");
  EXPECT_TRUE(form->FindLink(u"r1")->GetRow()->IsEnabled());
  EXPECT_FALSE(form->FindLink(u"r0")->GetRow()->IsEnabled());
  EXPECT_TRUE(back->IsContextExcluded(u"App.Form.ex"));

  // Written again in the current format: the id only where it differs.
  std::string xml = testing::WriteXml(*form, u"");
  EXPECT_NE(xml.find("<row name=\"Caption\" id=\"Button1\">third</row>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<row name=\"Id1\">first</row>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<row name=\"Id2\">second</row>"), std::string::npos) << xml;
}

// Each of the document's exclusion settings keeps a scanned text out of the
// rows on its own; with none that applies, the scan makes a row.
TEST_F(LinksTest, EachExclusionSettingKeepsAScannedTextOutOfTheRows) {
  struct Case {
    const char* what;
    std::function<void(TDocument&)> set;
    const char16_t* native;
    bool excluded;
  };
  const Case cases[] = {
      {"nothing applies", [](TDocument&) {}, u"OK", false},
      {"an excluded native", [](TDocument& d) { d.ExcludedNatives().AddString(u"OK"); }, u"OK", true},
      {"another excluded native", [](TDocument& d) { d.ExcludedNatives().AddString(u"-"); }, u"OK", false},
      {"an excluded context", [](TDocument& d) { d.AddExcludedContext(u"App.Form.Caption"); }, u"OK", true},
      {"another context", [](TDocument& d) { d.AddExcludedContext(u"App.Form.Hint"); }, u"OK", false},
      {"only excluded characters",
       [](TDocument& d) {
         d.UseExcludeChars = true;
         d.ExcludeChars = u"-.";
       },
       u"-.-", true},
      {"excluded characters off",
       [](TDocument& d) {
         d.UseExcludeChars = false;
         d.ExcludeChars = u"-.";
       },
       u"-.-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    doc->UseExcludeChars = false;
    c.set(*doc);
    TStringLink* link = Rescan(u"Caption", c.native);
    EXPECT_EQ(link->IsExcluded(c.native), c.excluded);
    EXPECT_EQ(link->GetRow() == nullptr, c.excluded);
    EXPECT_EQ(link->GetPrivateValue() != nullptr, c.excluded);
    EXPECT_EQ(link->GetNative(), c.native);
  }
}

TEST_F(LinksTest, ExcludedNativeBecomesAPrivateFieldAndItsRowGoesUnused) {
  TStringLink* link = Add(u"Caption", u"OK");
  link->GetRow()->SetStatus(rsInUse);
  doc->ExcludedNatives().AddString(u"-");
  Rescan(u"Caption", u"-");
  ASSERT_NE(link->GetPrivateValue(), nullptr);
  EXPECT_EQ(link->GetPrivateValue()->GetAsText(), u"-");
  EXPECT_EQ(link->GetRow()->GetStatus(), rsUnused);
  EXPECT_EQ(link->GetRow()->GetNative()->GetAsText(), u"OK");  // an excluded value does not touch the row
  // Until the unused row is removed its settings stand on the field element.
  EXPECT_NE(NodeXml().find("<field name=\"Caption\" status=\"1\">-</field>"), std::string::npos) << NodeXml();
  node->RemoveUnused();
  EXPECT_EQ(link->GetRow(), nullptr);
  EXPECT_EQ(node->GetRowCount(), 0);

  // Read back: the private value returns.
  auto back = testing::MakeDocument();
  testing::ReadXml(*back, testing::WriteXml(*doc));
  TLink* again = back->FindNode(u"App")->FindNode(u"Form")->FindLink(u"Caption");
  ASSERT_NE(again->GetPrivateValue(), nullptr);
  EXPECT_EQ(again->GetRow(), nullptr);
}

TEST_F(LinksTest, SharedRowsDetachAtScanAndAreNotWrittenTwice) {
  TStringLink* owner = Add(u"a", u"Same");
  doc->SetState(dsScan);
  auto* other = node->FindOrCreateStringLink(u"b");
  doc->SetState(dsIdle);
  int shared = 0;
  other->OnShare() = [&](TLink&) { ++shared; };
  other->ShareRowOf(*owner);
  EXPECT_EQ(shared, 1);
  EXPECT_TRUE(other->IsShared());
  EXPECT_EQ(other->GetRow(), owner->GetRow());
  EXPECT_EQ(owner->GetRow()->SharedLinkCount(), 1);
  EXPECT_EQ(NodeXml().find("name=\"b\""), std::string::npos);

  doc->SetState(dsScan);
  node->BeginScan();
  EXPECT_FALSE(other->IsShared());
  EXPECT_EQ(other->GetRow(), nullptr);
  EXPECT_EQ(owner->GetRow()->SharedLinkCount(), 0);
  node->EndScan();
  doc->SetState(dsIdle);

  // A freed owner leaves no dangling sharer.
  other->ShareRowOf(*owner);
  std::unique_ptr<TLink> freed = node->RemoveLink(owner);
  freed.reset();
  EXPECT_EQ(other->GetRow(), nullptr);
  EXPECT_FALSE(other->IsShared());
}

// The id is the first name a link was given: a rename gives it a text of
// its own, and only then is it written.
TEST_F(LinksTest, TheIdKeepsTheFirstNameThroughRenames) {
  TStringLink* link = Add(u"First", u"Text");
  EXPECT_EQ(link->GetId(), u"First");
  EXPECT_EQ(NodeXml().find(" id="), std::string::npos);
  link->SetName(u"Second");
  link->SetName(u"Third");
  EXPECT_EQ(link->GetName(), u"Third");
  EXPECT_EQ(link->GetId(), u"First");
  EXPECT_NE(NodeXml().find("<row name=\"Third\" id=\"First\""), std::string::npos) << NodeXml();

  // An id cleared on purpose is given by the next name.
  link->SetId(u"");
  EXPECT_EQ(link->GetId(), u"");
  link->SetName(u"Fourth");
  EXPECT_EQ(link->GetId(), u"Fourth");
  link->SetId(u"Other");
  link->SetName(u"Fifth");
  EXPECT_EQ(link->GetId(), u"Other");
}

TEST_F(LinksTest, HandlersAreCalledUntilCleared) {
  TStringLink* link = Add(u"a", u"Text");
  int changes = 0;
  link->DoChange();  // none set
  link->OnChange() = [&](TLink& l) {
    EXPECT_EQ(&l, link);
    ++changes;
  };
  EXPECT_TRUE(static_cast<bool>(link->OnChange()));
  link->DoChange();
  EXPECT_EQ(changes, 1);
  link->OnChange() = nullptr;
  link->DoChange();
  link->OnChange() = std::function<void(TLink&)>();
  EXPECT_FALSE(static_cast<bool>(link->OnChange()));
  link->DoChange();
  EXPECT_EQ(changes, 1);
}

TEST_F(LinksTest, ChecksRaiseTheirMessages) {
  TStringLink loose;
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* message;
  };
  const Case cases[] = {
      {"no parent", [&] { loose.CheckParent(); }, "TStringLink Parent is nil"},
      {"no name", [&] { loose.CheckHasName(); }, "TStringLink: Name is empty"},
      {"empty name", [&] { loose.SetName(u""); }, "TStringLink.Name can not be null"},
      {"duplicate", [&] {
         doc->SetState(dsScan);
         node->AddStringLink(u"x", u"1");
         doc->SetState(dsIdle);
         node->FindOrCreateStringLink(u"y")->SetName(u"X");
       },
       "Link \"X\" allready exists"},
      {"no native", [&] { node->FindOrCreateStringLink(u"z")->CheckNative(); }, "Native \"z\" has not been assigned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (auto e = testing_tools::ExpectThrows<Exception>([&] { c.run(); }, "no exception")) {
      EXPECT_STREQ(e->what(), c.message);
    }
  }
  EXPECT_NE(node->FindLink(u"y"), nullptr);  // the refused rename left it as it was
}

TEST_F(LinksTest, OutputTextAndWriteBackWhenBuilding) {
  TStringLink* link = Add(u"Caption", u"OK");
  doc->SetCurrentLanguageIndex(0);
  EXPECT_EQ(link->GetOutputText(), u"OK");
  EXPECT_TRUE(link->IsUntranslated());
  EXPECT_TRUE(link->TranslationEqualsNative());
  link->GetRow()->GetTranslation(0)->GetValue()->SetAsText(u"Gut");
  EXPECT_EQ(link->GetOutputText(), u"Gut");
  EXPECT_FALSE(link->WritesBack());
  doc->SetState(dsScan);
  doc->SetBuilding(true);
  EXPECT_TRUE(link->WritesBack());
  doc->SetBuilding(false);
  doc->SetState(dsIdle);
  link->ClearTranslation();
  EXPECT_FALSE(link->IsTranslated());
  EXPECT_EQ(link->GetLocalContext(), u"Caption");
  EXPECT_EQ(link->GetContext(), u"App.Form.Caption");
  link->SetUnnamed(true);
  EXPECT_EQ(link->GetLocalContext(), u"");
}

}  // namespace
}  // namespace gs

namespace gs::testing {
namespace {

// Removing unused items over a saved project: what a rescan no longer met
// leaves the file, an excluded value stays as its field without the unused
// row's settings, and everything still in use keeps its translations.
class RemoveUnusedFileTest : public DocumentTest {
 protected:
  std::string Saved(TDocument& document, const std::string& name) {
    EXPECT_TRUE(document.SaveToFile(Path(name)));
    return std::regex_replace(ReadFile(Path(name)), std::regex(" date=\"[0-9]+\""), "");
  }
};

TEST_F(RemoveUnusedFileTest, RemovedRowsLeaveNoElementAndTheRestRoundTrips) {
  TDocument doc;
  doc.AddLanguageCode("de");
  TDocTestTarget* target =
      AddTestTarget(doc, u"App", {{u"keep", u"Keep"}, {u"gone", u"Gone"}, {u"excl", u"Excluded"}, {u"blank", u""}});
  doc.Scan();
  for (const char16_t* name : {u"keep", u"gone"}) {
    TTranslation* t = target->FindLink(name)->GetRow()->GetTranslation(0);
    t->CreateValue();
    t->GetValue()->SetAsText(WideString(name) + u" (de)");
    t->SetStatusDirect(tsTranslated);
  }
  target->FindLink(u"excl")->GetRow()->SetComment(u"note");

  // The next scan no longer meets "gone" and finds "excl" excluded.
  target->Strings = {{u"keep", u"Keep"}, {u"excl", u"Excluded"}, {u"blank", u""}};
  doc.ExcludedNatives().AddString(u"Excluded");
  doc.Scan();
  const std::string before = Saved(doc, "before.gpr");
  EXPECT_NE(before.find("name=\"gone\""), std::string::npos) << before;
  EXPECT_NE(before.find("comment=\"note\""), std::string::npos) << before;

  doc.RemoveUnused(false);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(target->GetRowCount(), 1);
  const std::string after = Saved(doc, "after.gpr");
  EXPECT_EQ(after.find("name=\"gone\""), std::string::npos) << after;
  EXPECT_EQ(after.find("comment=\"note\""), std::string::npos) << after;
  EXPECT_EQ(after.find("status=\"1\""), std::string::npos) << after;  // nothing unused is left
  EXPECT_NE(after.find("<field name=\"excl\">Excluded</field>"), std::string::npos) << after;
  EXPECT_NE(after.find("keep (de)"), std::string::npos) << after;
  // An empty text is never translated: it stays, still met, as its field.
  EXPECT_NE(after.find("<field name=\"blank\"></field>"), std::string::npos) << after;

  // Loaded again: no link is left without its value, and saving gives the
  // same file.
  TDocument loaded;
  loaded.LoadFromFile(Path("after.gpr"));
  TTarget* back = loaded.FindTargetByName(u"App");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->FindLink(u"gone"), nullptr);
  EXPECT_EQ(back->LinkCount(), 3);
  for (int i = 0; i < back->LinkCount(); ++i) {
    SCOPED_TRACE(WideToUtf8(back->GetLink(i)->GetName()));
    EXPECT_TRUE(back->GetLink(i)->GetRow() || back->GetLink(i)->GetPrivateValue());
  }
  EXPECT_EQ(back->GetRowCount(), 1);
  EXPECT_EQ(WideToUtf8(back->FindLink(u"keep")->GetRow()->GetTranslation(0)->GetValue()->GetAsText()), "keep (de)");
  EXPECT_EQ(Saved(loaded, "again.gpr"), after);
}

}  // namespace
}  // namespace gs::testing
