#include "project/model/nodes.h"
#include "project/model/row_storage.h"

#include <gtest/gtest.h>

#include "document_double.h"
#include "project/document/project_strings.h"
#include "platform/ui_services.h"
#include "foundation/xliff_file.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <algorithm>
#include <vector>

namespace gs {
namespace {

using testing::TOtherNode;
using testing::TTestDocument;
using testing::TTestFolder;
using testing::TTestNode;
using testing::TTestTarget;

WideString W(const std::string& s) { return Utf8ToWide(s); }

// Two targets, three node levels below each, 10,000 string rows over three
// languages with comments, limits, every row status and every translation
// status, old natives, pseudo translations and hidden translations.
std::unique_ptr<TTestDocument> GenerateTree() {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  int rowNumber = 0;
  for (int t = 0; t < 2; ++t) {
    auto* target = doc->FindOrCreateNodeOf<TTestTarget>(W("Target" + std::to_string(t)));
    target->SetPriority(t == 0 ? tpHigh : tpLow);
    for (int a = 0; a < 5; ++a) {
      auto* folder = target->FindOrCreateNodeOf<TTestNode>(W("Folder" + std::to_string(a)));
      if (a == 1) folder->SetCaption(u"Caption & <one>");
      if (a == 2) folder->SetStates(TNodeStates{nsExport, nsValidate});
      if (a == 3) folder->SetEnabled(false);
      for (int b = 0; b < 5; ++b) {
        auto* leaf = folder->FindOrCreateNodeOf<TTestNode>(W("Leaf" + std::to_string(b)));
        leaf->SetDefaultMaxChars(b);
        for (int r = 0; r < 200; ++r, ++rowNumber) {
          WideString native = W("Text " + std::to_string(rowNumber));
          if (r % 17 == 0) native += u"\r\nsecond line\t&<>\"'";
          TStringLink* link = leaf->AddStringLink(W("S" + std::to_string(r)), native);
          TRow* row = link->GetRow();
          if (r % 4 == 1) row->SetComment(W("comment " + std::to_string(r)));
          if (r % 5 == 2) row->SetMaxChars(60);
          if (r % 6 == 3) row->SetMaxPixels(120);
          if (r % 7 == 4) row->SetMessageString(static_cast<TMessageString>(1 + r % 2));
          if (r % 11 == 5) row->SetEnabled(false);
          if (r % 13 == 6) row->SetHidden(true);
          switch (r % 4) {
            case 0: row->SetStatus(rsInUse); break;
            case 1: break;  // rsNew
            case 2: row->SetStatus(rsUnused); break;
            case 3: link->SetNative(native + u" changed"); break;  // rsChanged with the old native
          }
          // Line breaks in the native's style: that is how they read back.
          std::string lineBreak = r % 17 == 0 ? "\r\n" : "\n";
          for (int l = 0; l < 3; ++l) {
            TTranslation* tr = row->GetTranslation(l);
            int k = (r + l) % 9;
            if (k < 6) {
              tr->GetValue()->SetAsText(W("T" + std::to_string(l) + " " + std::to_string(rowNumber) +
                                          (k == 2 ? lineBreak + "line" : "")));
              tr->SetStatus(static_cast<TTranslationStatus>(k));
              if (k == 4) tr->SetPercent(87);
            } else if (k == 6) {
              tr->SetComment(u"only a comment");
            } else if (k == 7 && b == 0) {
              // Pseudo translations are rebuilt on load, before the limits
              // are read: only unlimited rows give back the same text.
              tr->ApplyPseudoTest();
            } else {
              tr->SetHidden(true);
            }
          }
        }
      }
    }
  }
  doc->SetState(dsIdle);
  return doc;
}


// Within a target's read scope the nodes below it answer from what the
// scope keeps; the answers must be those of the walk up the tree for its
// own nodes, for nodes of another target (which must not take the scope's
// answer), for the target and document themselves, in a nested scope, and
// again once the scope has ended and a node moved.
TEST(TargetReadScopeTest, NodesAnswerTheirOwnTargetAndDocument) {
  auto doc = testing::MakeDocument();
  auto* first = doc->FindOrCreateNodeOf<TTestTarget>(u"First");
  auto* second = doc->FindOrCreateNodeOf<TTestTarget>(u"Second");
  auto* a = first->FindOrCreateNodeOf<TTestNode>(u"A");
  auto* deep = a->FindOrCreateNodeOf<TTestNode>(u"Deep");
  auto* b = second->FindOrCreateNodeOf<TTestNode>(u"B");
  TLink* link = deep->FindOrCreateStringLink(u"Caption");
  auto expectAll = [&](TTestTarget* aTarget) {
    for (int round = 0; round < 2; ++round) {  // asked again: the kept answer
      EXPECT_EQ(a->GetTarget(), aTarget);
      EXPECT_EQ(deep->GetTarget(), aTarget);
      EXPECT_EQ(deep->GetDocument(), doc.get());
      EXPECT_EQ(link->GetTarget(), aTarget);
      EXPECT_EQ(link->GetDocument(), doc.get());
      EXPECT_EQ(b->GetTarget(), second);
      EXPECT_EQ(b->GetDocument(), doc.get());
      EXPECT_EQ(first->GetTarget(), first);
      EXPECT_EQ(second->GetTarget(), second);
      EXPECT_EQ(static_cast<TNode*>(doc.get())->GetTarget(), nullptr);
      EXPECT_EQ(doc->GetDocument(), doc.get());
    }
  };
  {
    const TTargetReadScope scope(*first);
    expectAll(first);
    {
      const TTargetReadScope inner(*second);
      expectAll(first);
      auto* made = second->FindOrCreateNodeOf<TTestNode>(u"Made");
      EXPECT_EQ(made->GetTarget(), second);
      EXPECT_EQ(made->GetDocument(), doc.get());
    }
    // The outer scope's answers are back.
    expectAll(first);
  }
  // After the scope a move is seen at once.
  EXPECT_EQ(deep->GetTarget(), first);
  std::unique_ptr<TNode> held = a->RemoveChild(deep);
  b->AddChild(std::move(held));
  EXPECT_EQ(deep->GetTarget(), second);
  EXPECT_EQ(link->GetTarget(), second);
  // A node taken out of the tree has neither.
  held = b->RemoveChild(deep);
  EXPECT_EQ(deep->GetTarget(), nullptr);
  EXPECT_EQ(deep->GetDocument(), nullptr);
  {
    const TTargetReadScope scope(*first);
    EXPECT_EQ(deep->GetTarget(), nullptr);
    EXPECT_EQ(deep->GetDocument(), nullptr);
    EXPECT_EQ(a->GetDocument(), doc.get());
  }
}

TEST(NodesTest, GeneratedTreeRoundTripsByteIdentically) {
  auto doc = GenerateTree();
  ASSERT_EQ(doc->TotalRowCount(), 10000);
  std::string first = testing::WriteXml(*doc);

  auto back = testing::MakeDocument();
  testing::ReadXml(*back, first);
  EXPECT_EQ(back->TotalRowCount(), 10000);
  EXPECT_EQ(testing::FirstDifference(testing::Dump(*doc), testing::Dump(*back)), "");
  EXPECT_FALSE(back->IsModified());  // loading never marks the project modified
  std::string second = testing::WriteXml(*back);
  EXPECT_EQ(testing::FirstDifference(first, second), "");

  // Spot checks of the statuses the generator set.
  auto* leaf = back->FindNode(u"Target0")->FindNode(u"Folder0")->FindNode(u"Leaf0");
  struct Case {
    const char16_t* link;
    TRowStatus status;
    bool old;
  };
  for (const Case& c : {Case{u"S0", rsInUse, false}, Case{u"S1", rsNew, false}, Case{u"S2", rsUnused, false},
                        Case{u"S3", rsChanged, true}}) {
    SCOPED_TRACE(WideToUtf8(c.link));
    TRow* row = leaf->FindLink(c.link)->GetRow();
    EXPECT_EQ(row->GetStatus(), c.status);
    EXPECT_EQ(row->GetOldNative() != nullptr, c.old);
  }
  EXPECT_EQ(leaf->FindLink(u"S3")->GetRow()->GetOldNative()->GetAsText(), u"Text 3");
  EXPECT_EQ(leaf->FindLink(u"S0")->GetRow()->GetNative()->GetAsText(), u"Text 0\r\nsecond line\t&<>\"'");
  TTranslation* pseudo = leaf->FindLink(u"S7")->GetRow()->GetTranslation(0);  // (7 + 0) % 9 == 7
  EXPECT_TRUE(pseudo->IsTest());
  EXPECT_EQ(pseudo->GetValue()->GetAsText(), u"[Text 7 changed]");
}

TEST(NodesTest, DefaultNodeWritesNameAndClassOnlyAndStatesAsNames) {
  auto doc = testing::MakeDocument();
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  target->SetStatus(rsInUse);
  std::string xml = testing::WriteXml(*target, u"");
  EXPECT_NE(xml.find("<node name=\"App\" class=\"TTestTarget\">\r\n</node>"), std::string::npos) << xml;

  target->SetStates(TNodeStates{nsValidate, nsExport});
  target->SetPriority(tpLow);
  target->SetEnabled(false);
  target->SetDefaultMaxChars(12);
  target->SetStatus(rsNew);
  xml = testing::WriteXml(*target, u"");
  EXPECT_NE(xml.find("<node name=\"App\" class=\"TTestTarget\" status=\"0\" enabled=\"0\" priority=\"0\" "
                     "defaultmaxchars=\"12\" states=\"nsExport,nsValidate\">"),
            std::string::npos)
      << xml;
}

TEST(NodesTest, ReadsStatesByNameSkipsChildrenWithoutClassAndTakesOldCaptions) {
  auto doc = testing::MakeDocument();
  testing::ReadXml(*doc,
                   "<document name=\"P\">"
                   "<node name=\"App\" class=\"TTestTarget\" states=\"nsValidate nsExchange\" priority=\"tpHigh\">"
                   "<node name=\"NoClass\"/>"
                   "<node name=\"Old\" class=\"TTestNode\" text=\"Old caption\" status=\"rsUnused\"/>"
                   "</node></document>");
  TNode* app = doc->FindNode(u"App");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->GetStates(), (TNodeStates{nsExchange, nsValidate}));
  EXPECT_EQ(app->GetPriority(), tpHigh);
  EXPECT_EQ(app->GetStatus(), rsInUse);  // no status attribute
  EXPECT_EQ(app->GetNodeCount(), 1);
  auto* old = dynamic_cast<TTestNode*>(app->FindNode(u"Old"));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetCaption(), u"Old caption");
  EXPECT_EQ(old->GetStatus(), rsUnused);
}

// The description and caption are written only when set; "text", the
// caption's older name, wins over "caption" when a file has both. A copy
// takes both, including their absence.
TEST(NodesTest, CustomNodeTextsRoundTripAndCopyIncludingTheirAbsence) {
  auto doc = testing::MakeDocument();
  auto* app = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  auto* plain = app->FindOrCreateNodeOf<TTestNode>(u"Plain");
  auto* told = app->FindOrCreateNodeOf<TTestNode>(u"Told");
  plain->SetStatus(rsInUse);
  told->SetStatus(rsInUse);
  told->SetDescription(u"What it is");
  told->SetCaption(u"Shown");
  EXPECT_EQ(told->GetCaption(), u"Shown");
  EXPECT_EQ(plain->GetCaption(), u"Plain");
  EXPECT_EQ(plain->GetDescription(), u"");
  EXPECT_NE(testing::WriteXml(*plain, u"").find("<node name=\"Plain\" class=\"TTestNode\">"), std::string::npos);
  const std::string xml = testing::WriteXml(*told, u"");
  EXPECT_NE(xml.find("<node name=\"Told\" class=\"TTestNode\" description=\"What it is\" caption=\"Shown\">"),
            std::string::npos)
      << xml;

  auto back = testing::MakeDocument();
  testing::ReadXml(*back,
                   "<document name=\"P\"><node name=\"App\" class=\"TTestTarget\">"
                   "<node name=\"Both\" class=\"TTestNode\" caption=\"New\" text=\"Old\"/>"
                   "<node name=\"New\" class=\"TTestNode\" caption=\"New\" description=\"d\"/>"
                   "</node></document>");
  auto* both = dynamic_cast<TCustomNode*>(back->FindNode(u"App")->FindNode(u"Both"));
  auto* fresh = dynamic_cast<TCustomNode*>(back->FindNode(u"App")->FindNode(u"New"));
  ASSERT_NE(both, nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(both->GetCaptionText(), u"Old");
  EXPECT_EQ(fresh->GetCaptionText(), u"New");
  EXPECT_EQ(fresh->GetDescription(), u"d");

  fresh->Assign(*plain);
  EXPECT_EQ(fresh->GetCaptionText(), u"");
  EXPECT_EQ(fresh->GetDescription(), u"");
  plain->Assign(*told);
  EXPECT_EQ(plain->GetCaptionText(), u"Shown");
  EXPECT_EQ(plain->GetDescription(), u"What it is");
  EXPECT_TRUE(plain->IsEqual(*told));
  EXPECT_FALSE(fresh->IsEqual(*told));
}

TEST(NodesTest, LoadErrorsCarryTheirMessages) {
  struct Case {
    const char* xml;
    const char* message;
  };
  const Case cases[] = {
      {"<document><node class=\"TTestNode\"/></document>", "TTestNode.Name must be given in ReadXml-procedure"},
      {"<document><node name=\"a\" class=\"TTestNode\"/><node name=\"A\" class=\"TTestNode\"/></document>",
       "Node \"P.A\" allready exists"},
      {"<document><node name=\"a\" class=\"TNoSuchNode\"/></document>", "Class TNoSuchNode not found"},
      {"<document><node name=\"a\" class=\"TStringLink\"/></document>", "Class TStringLink is not a node class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto doc = testing::MakeDocument();
    doc->SetName(u"P");
    if (auto e = testing_tools::ExpectThrows<Exception>([&] { testing::ReadXml(*doc, c.xml); }, "no exception")) {
      EXPECT_STREQ(e->what(), c.message);
    }
  }
}

// Sections of a file in no order: each new node joins at its place in
// name order, knows its parent and index, and marks the project modified;
// asked for again in other letters, the same node answers.
TEST(NodesTest, NodesMadeInNoOrderJoinInNameOrder) {
  auto doc = testing::MakeDocument();
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  doc->SetModified(false);
  std::vector<TNode*> made;
  for (int i = 0; i < 60; ++i) made.push_back(target->FindOrCreateNodeOf<TTestNode>(W("Section" + std::to_string(i * 37 % 60))));
  EXPECT_TRUE(doc->IsModified());
  ASSERT_EQ(target->GetNodeCount(), 60);
  for (int i = 0; i < target->GetNodeCount(); ++i) {
    TNode* child = target->GetChild(i);
    EXPECT_EQ(child->GetParent(), target);
    EXPECT_EQ(child->GetIndex(), i);
    if (i > 0) {
      EXPECT_LT(WideCompareText(target->GetChild(i - 1)->GetName(), child->GetName()), 0) << i;
    }
  }
  for (int i = 0; i < 60; ++i)
    EXPECT_EQ(target->FindOrCreateNodeOf<TTestNode>(W("SECTION" + std::to_string(i * 37 % 60))), made[static_cast<std::size_t>(i)]);
  EXPECT_EQ(target->GetNodeCount(), 60);
}

// Thousands of sections in no order, as a scan of a hand-edited file makes
// them (the list keeps a name index from some hundreds on): each is found
// again in other letters, the list reads in name order with the right
// indexes once the scan is over, and a name the index cannot hold (not
// ASCII), a removed child and a renamed one keep every search right.
TEST(NodesTest, ManyChildrenInNoOrderAreFoundAgainAndReadInNameOrder) {
  for (const bool scanning : {false, true}) {
    SCOPED_TRACE(scanning ? "during a scan" : "outside a scan");
    auto doc = testing::MakeDocument();
    auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
    if (scanning) doc->SetState(dsScan);
    constexpr int kCount = 3000;
    std::vector<TNode*> made;
    // One name unlike the others: they share no start, and thousands of
    // them are alike over their first eight characters.
    target->FindOrCreateNodeOf<TTestNode>(u"Alpha");
    for (int i = 0; i < kCount; ++i)
      made.push_back(target->FindOrCreateNodeOf<TTestNode>(W("Section" + std::to_string(i * 1237 % kCount))));
    for (int i = 0; i < kCount; ++i)
      ASSERT_EQ(target->FindOrCreateNodeOf<TTestNode>(W("SECTION" + std::to_string(i * 1237 % kCount))),
                made[static_cast<std::size_t>(i)]);
    for (int i = 1; i < target->GetNodeCount(); ++i) {
      ASSERT_LT(WideCompareText(target->GetChild(i - 1)->GetName(), target->GetChild(i)->GetName()), 0) << i;
    }
    // A name of another class is refused from the index as from the list.
    EXPECT_THROW(target->FindOrCreateNodeOf<TOtherNode>(u"section17"), Exception);
    ASSERT_NE(target->FindNode(u"Section17"), nullptr);
    EXPECT_EQ(target->FindNode(u"SECTION17"), target->FindNode(u"Section17"));
    TNode* accented = target->FindOrCreateNodeOf<TTestNode>(u"Sektion \u00C4");
    EXPECT_EQ(target->FindOrCreateNodeOf<TTestNode>(u"SEKTION \u00E4"), accented);
    EXPECT_EQ(target->FindOrCreateNodeOf<TTestNode>(u"Section5"), target->FindNode(u"section5"));
    // Out of the list and renamed: found by the new name only.
    TNode* gone = target->FindNode(u"Section10");
    ASSERT_NE(gone, nullptr);
    std::unique_ptr<TNode> removed = target->RemoveChild(gone);
    EXPECT_EQ(removed.get(), gone);
    EXPECT_EQ(target->FindNode(u"Section10"), nullptr);
    target->FindNode(u"Section11")->SetName(u"Renamed");
    EXPECT_EQ(target->FindNode(u"Section11"), nullptr);
    ASSERT_NE(target->FindNode(u"renamed"), nullptr);
    EXPECT_EQ(target->FindNode(u"renamed")->GetName(), u"Renamed");
    target->FindOrCreateNodeOf<TTestNode>(u"Section10");
    if (scanning) {
      doc->SetState(dsIdle);
      target->Renumber();
    }
    ASSERT_EQ(target->GetNodeCount(), kCount + 2);
    for (int i = 0; i < target->GetNodeCount(); ++i) {
      TNode* child = target->GetChild(i);
      ASSERT_EQ(child->GetParent(), target);
      ASSERT_EQ(child->GetIndex(), i);
      if (i > 0) {
        ASSERT_LT(WideCompareText(target->GetChild(i - 1)->GetName(), child->GetName()), 0) << i;
      }
    }
    EXPECT_EQ(target->FirstChild()->GetName(), u"Alpha");
    EXPECT_EQ(target->LastChild()->GetName(), u"Sektion \u00C4");
    EXPECT_EQ(target->FindNode(u"Section10")->NextSibling(), target->FindNode(u"Section100"));
  }
}

TEST(NodesTest, FindOrCreateNodeReusesMarksUsedAndRefusesANameOfAnotherClass) {
  auto doc = testing::MakeDocument();
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  auto* a = target->FindOrCreateNodeOf<TTestNode>(u"Forms");
  a->SetStatus(rsUnused);
  EXPECT_EQ(target->FindOrCreateNodeOf<TTestNode>(u"FORMS"), a);
  EXPECT_EQ(a->GetStatus(), rsInUse);
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { target->FindOrCreateNodeOf<TOtherNode>(u"Forms"); }, "no exception")) {
    EXPECT_STREQ(e->what(), "Node \"App.Forms\" allready exists");
  }
  // The refused node does not stay behind.
  EXPECT_EQ(target->GetNodeCount(), 1);
  EXPECT_EQ(target->FindNode(u"Forms", NodeClassOf<TOtherNode>()), nullptr);
  EXPECT_EQ(target->FindNode(u"Forms", NodeClassOf<TTestNode>()), a);
}

TEST(NodesTest, ChildrenStaySortedAndSiblingsFollowTheOrder) {
  auto doc = testing::MakeDocument();
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  for (const char16_t* name : {u"m", u"B", u"a", u"z"}) target->FindOrCreateNodeOf<TTestNode>(name);
  std::vector<WideString> names;
  for (TNode* n = target->FirstChild(); n; n = n->NextSibling()) names.push_back(n->GetName());
  EXPECT_EQ(names, (std::vector<WideString>{u"a", u"B", u"m", u"z"}));
  EXPECT_EQ(target->LastChild()->PrevSibling()->GetName(), u"m");
  for (int i = 0; i < target->GetNodeCount(); ++i) EXPECT_EQ(target->GetChild(i)->GetIndex(), i);
  target->FindNode(u"m")->SetName(u"0");
  EXPECT_EQ(target->FirstChild()->GetName(), u"0");
  EXPECT_EQ(target->FindNode(u"a")->GetLevel(), 2);
}

TEST(NodesTest, ContextsFollowCaptionsAndRelativePaths) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  auto* folder = target->FindOrCreateNodeOf<TTestFolder>(u"STRINGTABLE");
  auto* leaf = folder->FindOrCreateNodeOf<TTestNode>(u"Table1");
  TStringLink* link = leaf->AddStringLink(u"Id5", u"Hello");
  EXPECT_EQ(leaf->GetFullName(), u"App.Strings.Table1");
  EXPECT_EQ(link->GetRow()->GetContext(), u"App.Strings.Table1.Id5");
  EXPECT_EQ(link->GetRow()->GetRelativeContext(target), u"Id5");
  EXPECT_EQ(link->GetRow()->GetRelativeContext(folder), u"STRINGTABLE.Table1.Id5");
}

TEST(NodesTest, ScanMarksUnusedAndRemoveUnusedFreesExactlyThose) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  auto scan = [&](const std::vector<const char16_t*>& nodes, const std::vector<const char16_t*>& links) {
    target->BeginScan();
    for (const char16_t* n : nodes) {
      auto* node = target->FindOrCreateNodeOf<TTestNode>(n);
      node->FindOrCreateNodeOf<TTestNode>(u"child");
      for (const char16_t* l : links) node->AddStringLink(l, l);
    }
    target->EndScan();
  };
  scan({u"A", u"B"}, {u"x", u"y"});
  scan({u"A"}, {u"x"});
  TNode* a = target->FindNode(u"A");
  TNode* b = target->FindNode(u"B");
  EXPECT_EQ(b->GetStatus(), rsUnused);
  EXPECT_EQ(b->FindNode(u"child")->GetStatus(), rsUnused);
  EXPECT_EQ(a->FindLink(u"x")->GetRow()->GetStatus(), rsNew);
  EXPECT_EQ(a->FindLink(u"y")->GetRow()->GetStatus(), rsUnused);
  EXPECT_EQ(b->FindLink(u"x")->GetRow()->GetStatus(), rsUnused);

  // Seen again: back in use.
  scan({u"A"}, {u"x", u"y"});
  EXPECT_EQ(a->FindLink(u"y")->GetRow()->GetStatus(), rsInUse);
  scan({u"A"}, {u"x"});

  doc->SetState(dsIdle);
  doc->SetModified(false);
  target->RemoveUnused();
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(target->FindNode(u"B"), nullptr);
  EXPECT_EQ(a->FindLink(u"y")->GetRow(), nullptr);
  EXPECT_NE(a->FindLink(u"x")->GetRow(), nullptr);
  EXPECT_EQ(target->TotalRowCount(), 1);
  // A link without row is not written.
  EXPECT_EQ(testing::WriteXml(*a, u"").find("name=\"y\""), std::string::npos);
}

// Rows stay in arrival order; FindRow must find each one whether or not
// SortRows ran, also a row added after the sort and names whose order by
// code unit differs from the node's case-insensitive comparison.
TEST(NodesTest, FindRowFindsEveryRowBeforeAndAfterSorting) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* node = doc->FindOrCreateNodeOf<TTestTarget>(u"App")->FindOrCreateNodeOf<TTestNode>(u"Strings");
  const std::vector<const char16_t*> names = {u"Zeta", u"alpha", u"Mid", u"beta", u"_x", u"Alpha2"};
  for (const char16_t* n : names) node->AddStringLink(n, n);
  auto expectAllFound = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const char16_t* n : names) {
      TRow* row = node->FindRow(n);
      ASSERT_NE(row, nullptr) << WideToUtf8(n);
      EXPECT_EQ(row->GetLocalContext(), n);
    }
    EXPECT_NE(node->FindRow(u"ZETA"), nullptr);  // names compare without regard to case
    EXPECT_EQ(node->FindRow(u"missing"), nullptr);
  };
  EXPECT_FALSE(node->RowsSorted());
  EXPECT_EQ(node->GetRow(0)->GetLocalContext(), u"Zeta");  // arrival order
  expectAllFound("unsorted");

  doc->FindNode(u"App")->SortRows();
  EXPECT_TRUE(node->RowsSorted());
  expectAllFound("sorted");

  // A row that arrives after the sort is found too: the list is no longer
  // taken as ordered.
  node->AddStringLink(u"aaa", u"late");
  EXPECT_FALSE(node->RowsSorted());
  ASSERT_NE(node->FindRow(u"aaa"), nullptr);
  expectAllFound("after an addition");
  doc->SetState(dsIdle);
}

// A node that is freed lets go of its rows at once; the rows of nodes that
// stay, and a row a live node loses alone, keep the lists right. The links
// come in an order other than their names', as an unsorted file gives them.
TEST(NodesTest, FreeingANodeReleasesItsRowsAndLeavesTheOthersListed) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  auto* gone = target->FindOrCreateNodeOf<TTestNode>(u"Gone");
  auto* kept = target->FindOrCreateNodeOf<TTestNode>(u"Kept");
  const std::vector<const char16_t*> names = {u"m", u"c", u"x", u"a", u"q", u"b", u"z", u"k"};
  for (const char16_t* n : names) {
    gone->AddStringLink(n, n);
    kept->AddStringLink(n, n);
  }
  gone->FindOrCreateNodeOf<TTestNode>(u"Child")->AddStringLink(u"deep", u"deep");
  doc->SetState(dsIdle);
  ASSERT_EQ(target->TotalRowCount(), 17);

  // A live node that loses one link loses exactly its row.
  std::unique_ptr<TLink> lost = kept->RemoveLink(kept->FindLink(u"q"));
  lost.reset();
  ASSERT_EQ(kept->GetRowCount(), 7);
  for (int i = 0; i < kept->GetRowCount(); ++i) EXPECT_NE(kept->GetRow(i)->GetLocalContext(), u"q");

  target->RemoveChild(gone).reset();
  EXPECT_EQ(target->FindNode(u"Gone"), nullptr);
  EXPECT_EQ(target->TotalRowCount(), 7);
  for (const char16_t* n : names) {
    SCOPED_TRACE(WideToUtf8(n));
    TLink* link = kept->FindLink(n);
    if (std::u16string_view(n) == u"q") {
      EXPECT_EQ(link, nullptr);
      continue;
    }
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->GetRow(), nullptr);
    EXPECT_EQ(link->GetRow()->GetNode(), kept);
    EXPECT_EQ(kept->FindRow(n), link->GetRow());
  }
}

// A file of many sections in no order: freeing their parent frees every
// section with its links and rows, whatever the order they go in, and a
// link that shares the row of a link in another section (made before it or
// after it, or in the same section) is left without it, not with a row
// already freed.
TEST(NodesTest, ManySectionsInNoOrderAreFreedWithEveryRowAndShare) {
  auto doc = testing::MakeDocument();
  const std::size_t before = RowStorageStats().BlocksInUse;
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  auto* keptNode = target->FindOrCreateNodeOf<TTestNode>(u"Kept");
  std::vector<int> order(400);
  for (int i = 0; i < 400; ++i) order[static_cast<std::size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(62));
  auto* folder = target->FindOrCreateNodeOf<TTestNode>(u"Sections");
  doc->SetState(dsScan);
  std::vector<TTestNode*> sections;
  for (int i : order) {
    auto* section = folder->FindOrCreateNodeOf<TTestNode>(u"Section" + Utf8ToWide(std::to_string(i)));
    for (const char16_t* key : {u"Title", u"Caption", u"Hint", u"Alpha"}) section->AddStringLink(key, key);
    sections.push_back(section);
  }
  doc->SetState(dsIdle);
  ASSERT_EQ(folder->GetNodeCount(), 400);
  ASSERT_EQ(folder->TotalRowCount(), 1600);
  // Shares across sections both ways, inside one section, and from outside.
  for (std::size_t i = 0; i + 1 < sections.size(); i += 2) {
    sections[i]->FindOrCreateStringLink(u"Shared")->ShareRowOf(*sections[i + 1]->FindLink(u"Title"));
    sections[i + 1]->FindOrCreateStringLink(u"Back")->ShareRowOf(*sections[i]->FindLink(u"Hint"));
    sections[i]->FindOrCreateStringLink(u"Self")->ShareRowOf(*sections[i]->FindLink(u"Caption"));
  }
  TStringLink* outside = keptNode->FindOrCreateStringLink(u"Outside");
  outside->ShareRowOf(*sections[7]->FindLink(u"Alpha"));
  ASSERT_TRUE(outside->IsShared());
  target->RemoveChild(folder).reset();
  EXPECT_FALSE(outside->IsShared());
  EXPECT_EQ(outside->GetRow(), nullptr);
  EXPECT_EQ(target->TotalRowCount(), 0);
  keptNode->RemoveLink(outside).reset();
  EXPECT_EQ(RowStorageStats().BlocksInUse, before);
}

// Many names in no order, as an unsorted file gives them: the links end up
// in the order of the names' comparison, whatever the names hold (a long
// shared start, letter case, one name the start of another, characters
// outside ASCII, differences past the eighth character after the shared
// start), and each is found by its name.
TEST(NodesTest, ManyLinksAddedOutOfOrderEndInNameOrder) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* node = doc->FindOrCreateNodeOf<TTestTarget>(u"App")->FindOrCreateNodeOf<TTestNode>(u"Strings");
  std::vector<WideString> names;
  for (int i = 0; i < 1009; ++i) {
    const int n = i * 7919 % 1009;  // every number below 1009 once, shuffled
    WideString name = u"Section.Key_" + W(std::to_string(n));
    switch (n % 4) {
      case 1: name += u"_abcdefghij_" + W(std::to_string(n % 3)); break;  // past the key's eight characters
      case 2: name = u"section.key_" + W(std::to_string(n)) + u"x"; break;  // another letter case
      default: break;  // and numbers that start others ("1", "10", "100")
    }
    names.push_back(name);
  }
  // Names outside ASCII last: a search for one puts the links in order.
  for (int i = 0; i < 5; ++i) names.push_back(u"Section.Key_" + W(std::to_string(i * 211)) + u"\x00e4");
  for (const WideString& name : names) node->AddStringLink(name, name);
  doc->SetState(dsIdle);
  ASSERT_EQ(node->LinkCount(), static_cast<int>(names.size()));
  for (int i = 1; i < node->LinkCount(); ++i)
    EXPECT_LT(WideCompareText(node->GetLink(i - 1)->GetName(), node->GetLink(i)->GetName()), 0)
        << WideToUtf8(node->GetLink(i - 1)->GetName()) << " before " << WideToUtf8(node->GetLink(i)->GetName());
  for (const WideString& name : names) {
    TLink* link = node->FindLink(name);
    ASSERT_NE(link, nullptr) << WideToUtf8(name);
    EXPECT_EQ(link->GetName(), name);
  }
}

// Names that all share a long start but for two, which leave it early and
// lie where a look at a few names spread over the list does not see them:
// the order still follows the names' comparison.
TEST(NodesTest, NamesThatLeaveASharedStartEarlyAreOrderedWhereverTheyLie) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* node = doc->FindOrCreateNodeOf<TTestTarget>(u"App")->FindOrCreateNodeOf<TTestNode>(u"Strings");
  std::vector<WideString> names;
  for (int i = 3000; i-- > 0;) {
    // Appended past the first 256 in place, the list's places follow the
    // additions: these two go between the places looked at.
    if (names.size() == 1001) names.push_back(u"Dialog.Zulu");
    if (names.size() == 2002) names.push_back(u"dialz");
    char number[8];
    std::snprintf(number, sizeof number, "%04d", i);
    names.push_back(u"Dialog.Buttons.Caption_" + W(number));
  }
  for (const WideString& name : names) node->AddStringLink(name, name);
  doc->SetState(dsIdle);
  ASSERT_EQ(node->LinkCount(), static_cast<int>(names.size()));
  std::vector<WideString> expected = names;
  std::sort(expected.begin(), expected.end(),
            [](const WideString& a, const WideString& b) { return WideCompareText(a, b) < 0; });
  for (int i = 0; i < node->LinkCount(); ++i)
    ASSERT_EQ(node->GetLink(i)->GetName(), expected[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(node->FindLink(u"DIALOG.ZULU")->GetName(), u"Dialog.Zulu");
}

TEST(NodesTest, IncludedFalseLeavesTheSubtreeOut) {
  auto doc = testing::MakeDocument();
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  auto* a = target->FindOrCreateNodeOf<TTestNode>(u"A");
  a->FindOrCreateNodeOf<TTestNode>(u"A1");
  target->FindOrCreateNodeOf<TTestNode>(u"B");
  a->SetIncluded(false);
  std::string xml = testing::WriteXml(*doc);
  EXPECT_EQ(xml.find("name=\"A\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("name=\"A1\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("\"B\""), std::string::npos);
  doc->SetIncludedAll();
  EXPECT_TRUE(a->IsIncluded());
}

TEST(NodesTest, SettingsAllRunInsideOneUpdateAndReachEveryRow) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  auto* a = target->FindOrCreateNodeOf<TTestNode>(u"A");
  a->AddStringLink(u"x", u"1");
  a->FindOrCreateNodeOf<TTestNode>(u"A1")->AddStringLink(u"y", u"2");
  doc->SetState(dsIdle);
  int repaints = doc->RepaintedRows;
  target->SetEnabledAll(false);
  EXPECT_FALSE(doc->IsUpdating());
  EXPECT_EQ(doc->RepaintedRows, repaints);  // no row repaint inside the update
  ForEachRow(*target, [](TRow& row) { EXPECT_FALSE(row.IsEnabled()); });
  EXPECT_FALSE(a->FindNode(u"A1")->IsEnabled());
  target->SetStatusAll(rsNew);
  ForEachRow(*target, [](TRow& row) { EXPECT_EQ(row.GetStatus(), rsNew); });
  target->ClearNewStatus();
  ForEachRow(*target, [](TRow& row) { EXPECT_EQ(row.GetStatus(), rsInUse); });
  EXPECT_EQ(a->GetStatus(), rsInUse);
}

TEST(NodesTest, ExpandingNeedsChildrenAndTheDocumentStaysOpen) {
  auto doc = testing::MakeDocument();
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  target->SetExpanded(true);
  EXPECT_FALSE(target->IsExpanded());
  auto* a = target->FindOrCreateNodeOf<TTestNode>(u"A");
  a->FindOrCreateNodeOf<TTestNode>(u"A1")->FindOrCreateNodeOf<TTestNode>(u"A2");
  a->FindNode(u"A1")->FindNode(u"A2")->ExpandParents();
  EXPECT_TRUE(target->IsExpanded());
  EXPECT_TRUE(a->IsExpanded());
  doc->CollapseAll(true);
  EXPECT_TRUE(doc->IsExpanded());
  EXPECT_FALSE(a->IsExpanded());
}

TEST(NodesTest, TrimTranslationsAsksFirst) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  auto doc = testing::MakeDocument();
  auto* target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
  ui.answers = {false};
  target->TrimTranslations();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"Are you sure that you want to trim the translations?");
  SetUserInterface(nullptr);
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST(NodesXliffTest, GroupsPerNodeAndUnitsForTranslatedDataTypes) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* target = doc->FindOrCreateNodeOf<testing::TTestTarget>(u"App");
  auto* form = target->FindOrCreateNodeOf<testing::TTestNode>(u"Form");
  TStringLink* link = form->AddStringLink(u"Caption", u"OK");
  form->AddStringLink(u"Empty", u"");
  doc->SetState(dsIdle);
  link->GetRow()->SetComment(u"button");
  doc->SetCurrentLanguageIndex(0);
  link->GetRow()->GetTranslation(0)->GetValue()->SetAsText(u"Gut");

  std::string path = ::testing::TempDir() + "tree_test.xlf";
  auto write = [&] {
    TXliffFile file;
    file.BeginWrite(path, 1);
    file.BeginFile(u"app.exe", 0, u"en", u"de");
    file.BeginBody();
    target->WriteXliff(file);
    file.EndBody();
    file.EndFile();
    file.EndWrite();
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::string xml = write();
  EXPECT_NE(xml.find("<group id=\"App\" datatype=\"test\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<group id=\"Form\" datatype=\"node\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("id=\"Caption\""), std::string::npos) << xml;
  EXPECT_NE(xml.find(">OK<"), std::string::npos) << xml;
  EXPECT_NE(xml.find(">Gut<"), std::string::npos) << xml;
  EXPECT_NE(xml.find(">button<"), std::string::npos) << xml;

  // A data type the project does not translate gives no units.
  doc->DataTypes().Clear();
  xml = write();
  EXPECT_EQ(xml.find("id=\"Caption\""), std::string::npos) << xml;
  std::remove(path.c_str());
}

TEST(LanguageTest, PseudoFlagIsStoredAfterTheLanguageAttributes) {
  TLanguage language;
  language.SetLanguageCode("de");
  language.Pseudo = true;
  std::string xml = testing::WriteXml(language, u"language");
  EXPECT_NE(xml.find("pseudo=\"1\""), std::string::npos) << xml;
  TGsXmlFile file;
  file.LoadFromString(xml);
  TLanguage back;
  back.LoadFromTag(file.Root);
  EXPECT_TRUE(back.Pseudo);
  EXPECT_EQ(back.GetLanguageCode(), "de");
  back.Pseudo = false;
  EXPECT_EQ(testing::WriteXml(back, u"language").find("pseudo"), std::string::npos);
  back.SetColumnWidth(0);
  EXPECT_EQ(back.GetColumnWidth(), 1);
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

std::vector<std::string> TextLines(const TRecordingCanvas& canvas) {
  std::vector<std::string> lines;
  for (const std::string& line : canvas.Lines)
    if (line.rfind("TextOut", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(NodesPaintTest, LinesCaptionsStylesAndShortening) {
  auto doc = testing::MakeDocument();
  doc->SetStatus(rsInUse);
  auto* target = doc->FindOrCreateNodeOf<testing::TTestTarget>(u"App");
  target->SetStatus(rsInUse);
  auto* fresh = target->FindOrCreateNodeOf<testing::TTestNode>(u"New");
  auto* unused = target->FindOrCreateNodeOf<testing::TTestNode>(u"Old");
  unused->SetStatus(rsUnused);
  auto* wide = target->FindOrCreateNodeOf<testing::TTestNode>(u"Wide0123456789ABCDEFGHIJ");
  wide->SetStatus(rsInUse);
  wide->SetEnabled(false);
  fresh->FindOrCreateNodeOf<testing::TTestNode>(u"Hidden");  // collapsed: not painted
  target->SetExpanded(true);

  TRecordingCanvas canvas;
  TTreePaintContext context;
  context.Canvas = &canvas;
  context.ClientWidth = 300;
  context.Selected = target;
  // Pictures first: each node's stands left of its caption and moves it by
  // its width; the rest of the test looks at lines and captions alone.
  int y = 0;
  doc->PaintTree(context, 0, y, 16);
  EXPECT_NE(canvas.Text().find("Draw 14,0 16x16\nTextOut 35,0 \"Project\""), std::string::npos) << canvas.Text();
  canvas.Lines.clear();
  context.ShowImages = false;
  y = 0;
  doc->PaintTree(context, 0, y, 16);
  EXPECT_EQ(y, 5 * 16);  // document, target and its three children
  std::vector<std::string> texts = TextLines(canvas);
  ASSERT_EQ(texts.size(), 5u) << canvas.Text();
  // Each caption starts 19 pixels right of its indentation, centred in the row.
  EXPECT_EQ(texts[0].substr(0, 22), "TextOut 19,0 \"Project\"");
  EXPECT_EQ(texts[1].substr(0, 19), "TextOut 35,16 \"App\"") << texts[1];
  // The selected caption is written in the selection's text colour.
  EXPECT_NE(texts[1].find(",clHighlightText "), std::string::npos) << texts[1];
  EXPECT_EQ(texts[0].find(",clHighlightText "), std::string::npos) << texts[0];
  EXPECT_NE(texts[2].find("\"New\""), std::string::npos);
  EXPECT_NE(texts[2].find(",[B],"), std::string::npos) << texts[2];
  EXPECT_NE(texts[3].find("\"Old\""), std::string::npos);
  EXPECT_NE(texts[3].find(",[B],"), std::string::npos) << texts[3];
  EXPECT_EQ(texts[4].find(",[B],"), std::string::npos) << texts[4];
  // 300 - 32 - 16 - 8 = 244 pixels for the caption: 24 characters of 8
  // pixels fit whole; narrower clients shorten in the middle.
  EXPECT_NE(texts[4].find("\"Wide0123456789ABCDEFGHIJ\""), std::string::npos) << texts[4];
  // The node with children has a box; the selected one its background.
  EXPECT_NE(canvas.Text().find("Rectangle 30,36,39,45"), std::string::npos) << canvas.Text();
  EXPECT_NE(canvas.Text().find("FillRect 33,14"), std::string::npos) << canvas.Text();

  canvas.Lines.clear();
  context.ClientWidth = 200;  // 144 pixels: 18 characters
  y = 0;
  doc->PaintTree(context, 0, y, 16);
  texts = TextLines(canvas);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_NE(texts[4].find("\"Wide0123...DEFGHIJ\""), std::string::npos) << texts[4];
  EXPECT_EQ(wide->GetTreeWidth(canvas, 16), 24 * 8 + 32 + 16 + 10);
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST(NodesMenuTest, EntriesFollowTheNodeAndRunTheirCommands) {
  auto doc = testing::MakeDocument();
  doc->SetState(dsScan);
  auto* target = doc->FindOrCreateNodeOf<testing::TTestTarget>(u"App");
  target->FindOrCreateNodeOf<testing::TTestNode>(u"A")->AddStringLink(u"x", u"1");
  doc->SetState(dsIdle);
  testing::TRecordingMenu menu;
  target->BuildPopupMenu(menu);
  EXPECT_EQ(menu.Captions(), (std::vector<WideString>{u"Clear New Status", u"Status", u"Priority", u"Do Not Translate",
                                                       u"-", u"Expand All", u"Collapse All", u"-",
                                                       u"Trim Translations"}));
  EXPECT_EQ(menu.Entries[0].HelpTopic, "NodeClearNewStatus");
  testing::TRecordingMenu* status = menu.Submenu(u"Status");
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(status->Entries.size(), 4u);
  EXPECT_TRUE(status->Entries[rsNew].Checked);
  EXPECT_FALSE(status->Entries[rsUnused].Enabled);
  status->Entries[rsChanged].Action();
  EXPECT_EQ(target->GetStatus(), rsChanged);
  ForEachRow(*target, [](TRow& row) { EXPECT_EQ(row.GetStatus(), rsChanged); });
  testing::TRecordingMenu* priority = menu.Submenu(u"Priority");
  ASSERT_NE(priority, nullptr);
  EXPECT_TRUE(priority->Entries[tpNormal].Checked);
  priority->Entries[tpHigh].Action();
  EXPECT_EQ(target->GetPriority(), tpHigh);
  menu.Entries[3].Action();  // Do Not Translate
  EXPECT_FALSE(target->FindNode(u"A")->IsEnabled());

  testing::TRecordingMenu again;
  target->BuildPopupMenu(again);
  EXPECT_EQ(again.Captions().front(), u"Status");  // no longer new
  EXPECT_TRUE(again.Entries[2].Checked);             // disabled now
}

}  // namespace
}  // namespace gs

// ---------------------------------------------------------------------------
// Properties dialogs

#include "project/document/task.h"
#include "tools/expect_throw.h"
#include "tree_dialog_doubles.h"

namespace gs {
namespace {

using testing::TNodeDialogScript;
using testing::TScriptedNodeDialog;

class ExchangedDocument : public TTestDocument {
 public:
  bool IsExchanged() const override { return true; }
};

class NodeDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = testing::MakeDocument();
    target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
    custom = target->FindOrCreateNodeOf<TTestNode>(u"Form");
    target->SetStatus(rsInUse);
    SetUserInterface(&ui);
    SetGlobalTask(&task);
  }
  void TearDown() override {
    SetGlobalTask(nullptr);
    SetUserInterface(nullptr);
  }
  TDialogFactory<INodeDialog> Factory() {
    return [this] { return std::make_unique<TScriptedNodeDialog>(script); };
  }

  std::unique_ptr<TTestDocument> doc;
  TTestTarget* target = nullptr;
  TTestNode* custom = nullptr;
  TScriptedUserInterface ui;
  TTask task;
  TNodeDialogScript script;
};

TEST_F(NodeDialogsTest, TheDialogIsTheOneNamedAfterTheClassAndOffersTheMenuEntry) {
  EXPECT_FALSE(target->GetDialogClass());
  EXPECT_FALSE(target->EditProperties());
  testing::TRecordingMenu without;
  target->BuildPopupMenu(without);
  EXPECT_EQ(without.Captions().front(), u"Status");

  TScopedDialog<INodeDialog> targetDialog(Factory(), "TTestTargetDialog");
  EXPECT_EQ(target->GetDialogClass().Name, "TTestTargetDialog");
  // Custom nodes share one dialog whatever their class.
  EXPECT_FALSE(custom->GetDialogClass());
  TScopedDialog<INodeDialog> customDialog(Factory(), "TCustomNodeDialog");
  EXPECT_EQ(custom->GetDialogClass().Name, "TCustomNodeDialog");

  testing::TRecordingMenu menu;
  target->BuildPopupMenu(menu);
  ASSERT_FALSE(menu.Entries.empty());
  EXPECT_EQ(menu.Entries[0].Caption, u"Properties...");
  EXPECT_EQ(menu.Entries[0].HelpTopic, "NodeProperties");
  menu.Entries[0].Action();
  EXPECT_EQ(script.Calls, (std::vector<std::string>{"load App", "execute", "apply App"}));

  // A translator's project offers no properties.
  ExchangedDocument exchanged;
  exchanged.SetName(u"Project");
  auto* other = exchanged.FindOrCreateNodeOf<TTestTarget>(u"App");
  testing::TRecordingMenu exchangedMenu;
  other->BuildPopupMenu(exchangedMenu);
  EXPECT_EQ(exchangedMenu.Captions().front(), u"-");
}

TEST_F(NodeDialogsTest, OkAppliesInsideATaskAndTellsWhenItLogged) {
  TScopedDialog<INodeDialog> registered(Factory(), "TTestTargetDialog");
  const WideString changed = LoadResString(STargetPropertiesChanged);

  // Nothing logged: no message.
  bool running = false;
  script.OnApply = [&](TNode&) { running = task.IsRunning(); };
  EXPECT_TRUE(target->EditProperties());
  EXPECT_TRUE(running);
  EXPECT_FALSE(task.IsRunning());
  EXPECT_EQ(task.GetTitle(), u"Target Properties");
  EXPECT_TRUE(ui.shown.empty());

  script.OnApply = [&](TNode&) { task.Warning(u"The output folder moved."); };
  EXPECT_TRUE(target->EditProperties());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "information");
  EXPECT_EQ(ui.shown[0].message, changed);
  EXPECT_EQ(changed, u"The target properties have been changed. Read the log to get more information.");

  // Cancel applies nothing.
  script.Calls.clear();
  script.Ok = false;
  EXPECT_FALSE(target->EditProperties());
  EXPECT_EQ(script.Calls, (std::vector<std::string>{"load App", "execute"}));
}

TEST_F(NodeDialogsTest, AFailingApplyEndsTheTaskAndPropagates) {
  TScopedDialog<INodeDialog> registered(Factory(), "TTestTargetDialog");
  script.OnApply = [](TNode&) { throw Exception(u"bad folder"); };
  EXPECT_THROW(target->EditProperties(), Exception);
  EXPECT_FALSE(task.IsRunning());
  EXPECT_TRUE(ui.shown.empty());

  // Without a task the dialog still applies.
  SetGlobalTask(nullptr);
  script.OnApply = nullptr;
  script.Calls.clear();
  EXPECT_TRUE(target->EditProperties());
  EXPECT_EQ(script.Calls.back(), "apply App");
}

}  // namespace
}  // namespace gs
