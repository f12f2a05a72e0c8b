#include "project/model/rows.h"

#include <gtest/gtest.h>

#include "document_double.h"

namespace gs {
namespace {

using testing::TTestDocument;
using testing::TTestNode;
using testing::TTestTarget;

class RowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = testing::MakeDocument();
    target = doc->FindOrCreateNodeOf<TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<TTestNode>(u"Form");
  }
  // One scan of the node that meets exactly these values.
  void Scan(const std::vector<std::pair<const char16_t*, const char16_t*>>& values) {
    doc->SetState(dsScan);
    target->BeginScan();
    for (auto [name, native] : values) node->AddStringLink(name, native);
    target->EndScan();
    doc->SetState(dsIdle);
  }
  TRow* Row(const char16_t* name) { return node->FindLink(name)->GetRow(); }

  std::unique_ptr<TTestDocument> doc;
  TTestTarget* target = nullptr;
  TTestNode* node = nullptr;
};

TEST_F(RowsTest, ScanStatusTable) {
  Scan({{u"a", u"OK"}, {u"b", u"Keep"}});
  EXPECT_EQ(Row(u"a")->GetStatus(), rsNew);
  EXPECT_EQ(Row(u"a")->GetOldNative(), nullptr);
  doc->SetModified(false);

  Scan({{u"a", u"Cancel"}, {u"b", u"Keep"}});
  EXPECT_EQ(Row(u"a")->GetStatus(), rsChanged);
  ASSERT_NE(Row(u"a")->GetOldNative(), nullptr);
  EXPECT_EQ(Row(u"a")->GetOldNative()->GetAsText(), u"OK");
  EXPECT_EQ(Row(u"a")->GetNative()->GetAsText(), u"Cancel");
  EXPECT_EQ(Row(u"b")->GetStatus(), rsNew);  // met again unchanged: keeps its status
  EXPECT_TRUE(doc->IsModified());

  Scan({{u"b", u"Keep"}});
  EXPECT_EQ(Row(u"a")->GetStatus(), rsUnused);
  doc->SetModified(false);
  // Unused and still not met: not modified again.
  Scan({{u"b", u"Keep"}});
  EXPECT_FALSE(doc->IsModified());

  Scan({{u"a", u"Cancel"}, {u"b", u"Keep"}});
  EXPECT_EQ(Row(u"a")->GetStatus(), rsInUse);

  Row(u"a")->SetStatus(rsChanged);
  doc->AcceptStatuses(TRowStatuses{rsChanged});
  EXPECT_EQ(Row(u"a")->GetStatus(), rsInUse);
  Scan({{u"a", u"Again"}, {u"b", u"Keep"}});
  ASSERT_NE(Row(u"a")->GetOldNative(), nullptr);
  doc->AcceptStatuses(TRowStatuses{rsChanged});
  EXPECT_EQ(Row(u"a")->GetStatus(), rsInUse);
  EXPECT_EQ(Row(u"a")->GetOldNative(), nullptr);  // leaving rsChanged frees the old native
}

TEST_F(RowsTest, NativeChangesInsideABatchUpdateOrWhileLoadingKeepTheStatus) {
  Scan({{u"a", u"OK"}});
  Row(u"a")->SetStatus(rsInUse);
  for (bool loading : {false, true}) {
    SCOPED_TRACE(loading);
    doc->SetState(loading ? dsLoad : dsScan);
    if (!loading) doc->BeginUpdate(false);
    node->AddStringLink(u"a", loading ? u"Loaded" : u"Batch");
    if (!loading) doc->EndUpdate();
    doc->SetState(dsIdle);
    EXPECT_EQ(Row(u"a")->GetStatus(), rsInUse);
    EXPECT_EQ(Row(u"a")->GetOldNative(), nullptr);
  }
}

TEST_F(RowsTest, TranslationStatusNeedsDataUnlessNotReady) {
  Scan({{u"a", u"OK"}});
  TTranslation* t = Row(u"a")->GetTranslation(0);
  t->SetStatus(tsTranslated);
  EXPECT_EQ(t->GetStatus(), tsNotReady);
  t->SetComment(u"note");
  t->SetStatus(tsTranslated);
  EXPECT_EQ(t->GetStatus(), tsTranslated);
  t->CycleStatus();
  EXPECT_EQ(t->GetStatus(), tsQAed);
  t->CycleStatus();
  t->CycleStatus();
  EXPECT_EQ(t->GetStatus(), tsNotReady);
}

TEST_F(RowsTest, EditedTranslationsFollowTheOptions) {
  Scan({{u"a", u"OK"}});
  TTranslation* t = Row(u"a")->GetTranslation(0);
  TTranslationSettings& s = doc->TranslationSettings();
  s.AutoModifyStatus = true;
  s.ModifyStatus = tsTranslated;
  struct Case {
    TTranslationStatus before;
    TTranslationStatus after;
  };
  for (const Case& c : {Case{tsBestGuess, tsTranslated}, Case{tsQAed, tsQAed}, Case{tsTranslated, tsTranslated}}) {
    SCOPED_TRACE(static_cast<int>(c.before));
    t->GetValue()->SetAsText(u"x");
    t->SetStatusDirect(c.before);
    t->GetValue()->SetAsText(u"y" + std::u16string(1, static_cast<char16_t>(u'0' + c.before)));
    t->GetValue()->Changed();
    EXPECT_EQ(t->GetStatus(), c.after);
  }
  // Emptied: not ready, and the comment goes with autoclearcomment.
  t->SetComment(u"note");
  t->GetValue()->SetAsText(u"");
  t->GetValue()->Changed();
  EXPECT_EQ(t->GetStatus(), tsNotReady);
  EXPECT_EQ(t->GetComment(), u"note");
  s.AutoClearComment = true;
  t->GetValue()->SetAsText(u"z");
  t->GetValue()->SetAsText(u"");
  t->GetValue()->Changed();
  EXPECT_EQ(t->GetComment(), u"");

  s.AutoTranslateDuplicates = true;
  t->GetValue()->SetAsText(u"w");
  t->GetValue()->Changed();
  EXPECT_EQ(doc->SameNativeCalls, 1);
}

TEST_F(RowsTest, OutputAndDisplayValuesFallBackInOrder) {
  Scan({{u"a", u"Native"}});
  TRow* row = Row(u"a");
  doc->SetCurrentLanguageIndex(0);
  doc->Fallback = 1;
  target->DefaultLanguage = 2;
  EXPECT_EQ(row->GetOutputValue()->GetAsText(), u"Native");
  row->GetTranslation(2)->GetValue()->SetAsText(u"default");
  EXPECT_EQ(row->GetOutputValue()->GetAsText(), u"default");
  row->GetTranslation(1)->GetValue()->SetAsText(u"fallback");
  EXPECT_EQ(row->GetOutputValue()->GetAsText(), u"fallback");
  EXPECT_EQ(row->GetDisplayValue()->GetAsText(), u"Native");  // display ignores fallbacks
  row->GetTranslation(0)->GetValue()->SetAsText(u"current");
  EXPECT_EQ(row->GetOutputValue()->GetAsText(), u"current");
  EXPECT_EQ(row->GetDisplayValue()->GetAsText(), u"current");
  doc->SetViewNatives(true);
  EXPECT_EQ(row->GetOutputValue()->GetAsText(), u"Native");
  doc->SetViewNatives(false);
  row->SetEnabled(false);
  EXPECT_EQ(row->GetOutputValue()->GetAsText(), u"Native");
  EXPECT_EQ(row->GetDisplayValue()->GetAsText(), u"Native");
}

TEST_F(RowsTest, LanguagesAddedDeletedAndMovedKeepTranslationsAligned) {
  Scan({{u"a", u"A"}, {u"b", u"B"}});
  for (const char16_t* name : {u"a", u"b"})
    for (int l = 0; l < 3; ++l)
      Row(name)->GetTranslation(l)->GetValue()->SetAsText(std::u16string(name) + u":" + doc->GetLanguageCode(l));
  auto check = [&] {
    for (const char16_t* name : {u"a", u"b"}) {
      TRow* row = Row(name);
      ASSERT_EQ(row->GetTranslationCount(), doc->LanguageCount());
      for (int l = 0; l < doc->LanguageCount(); ++l) {
        TTranslation* t = row->GetTranslation(l);
        EXPECT_EQ(t->GetLanguageIndex(), l);
        if (doc->GetLanguageCode(l) != u"es")
          EXPECT_EQ(t->GetValue()->GetAsText(), std::u16string(name) + u":" + doc->GetLanguageCode(l));
        else
          EXPECT_TRUE(t->IsEmpty());
      }
    }
  };
  doc->AddLanguage(u"es");
  check();
  doc->DeleteLanguage(0);
  check();
  doc->MoveLanguage(2, 0);  // es fr ja
  check();
  doc->MoveLanguage(0, 2);  // fr ja es
  check();

  // Written and read back, the values stay with their language codes.
  auto back = testing::MakeDocument({u"ja", u"es", u"fr"});
  testing::ReadXml(*back, testing::WriteXml(*doc));
  TRow* row = back->FindNode(u"App")->FindNode(u"Form")->FindLink(u"b")->GetRow();
  EXPECT_EQ(row->GetTranslation(0)->GetValue()->GetAsText(), u"b:ja");
  EXPECT_TRUE(row->GetTranslation(1)->IsEmpty());
  EXPECT_EQ(row->GetTranslation(2)->GetValue()->GetAsText(), u"b:fr");
}

// A scan makes no translations; asking for one makes an empty one, which
// reads and writes exactly as no translation.
TEST_F(RowsTest, TranslationsAreMadeWhenFirstAskedForAndReadAsEmptyUntilThen) {
  Scan({{u"a", u"A"}, {u"b", u"B"}});
  doc->SetCurrentLanguageIndex(1);
  TRow* row = Row(u"a");
  ASSERT_EQ(row->GetTranslationCount(), 3);
  for (int l = 0; l < 3; ++l) EXPECT_EQ(row->FindTranslation(l), nullptr) << l;
  EXPECT_FALSE(row->IsTranslated());
  EXPECT_FALSE(row->IsTranslatedInFallback());
  EXPECT_FALSE(row->HasTranslations());
  EXPECT_FALSE(row->AllTranslationsHaveData());
  EXPECT_EQ(row->GetDisplayValue(), row->GetNative());
  EXPECT_EQ(row->GetOutputValue(), row->GetNative());
  EXPECT_EQ(node->FindLink(u"a")->GetTagKind(), xkInline);
  // None of those questions made one.
  for (int l = 0; l < 3; ++l) EXPECT_EQ(row->FindTranslation(l), nullptr) << l;
  const std::string untouched = testing::WriteXml(*doc);

  TTranslation* t = row->GetTranslation(1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(row->FindTranslation(1), t);
  EXPECT_EQ(row->FindTranslation(0), nullptr);
  EXPECT_EQ(t->GetRow(), row);
  EXPECT_EQ(t->GetLanguageIndex(), 1);
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_EQ(t->GetStatus(), tsNotReady);
  ASSERT_NE(t->GetValue(), nullptr);
  EXPECT_STREQ(t->GetValue()->ClassName(), "TStringField");
  EXPECT_EQ(row->GetCurrentValue(), t->GetValue());
  EXPECT_EQ(testing::WriteXml(*doc), untouched);

  t->GetValue()->SetAsText(u"Ah");
  EXPECT_TRUE(row->IsTranslated());
  EXPECT_EQ(row->GetDisplayValue()->GetAsText(), u"Ah");
  EXPECT_NE(testing::WriteXml(*doc), untouched);
}

// Languages added, deleted and moved while only some translations exist.
TEST_F(RowsTest, LanguageChangesKeepMissingTranslationsInTheirPlace) {
  Scan({{u"a", u"A"}});
  TRow* row = Row(u"a");
  row->GetTranslation(1)->GetValue()->SetAsText(u"fr");  // de fr ja: only fr exists
  auto holds = [&](std::vector<const char16_t*> expected) {
    ASSERT_EQ(row->GetTranslationCount(), static_cast<int>(expected.size()));
    for (int l = 0; l < row->GetTranslationCount(); ++l) {
      SCOPED_TRACE(l);
      const TTranslation* t = row->FindTranslation(l);
      if (!expected[l]) {
        EXPECT_EQ(t, nullptr);
        continue;
      }
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->GetLanguageIndex(), l);
      EXPECT_EQ(t->GetValue()->GetAsText(), expected[l]);
    }
  };
  doc->AddLanguage(u"es");  // de fr ja es
  holds({nullptr, u"fr", nullptr, u""});
  doc->DeleteLanguage(0);  // fr ja es
  holds({u"fr", nullptr, u""});
  doc->MoveLanguage(0, 2);  // ja es fr
  holds({nullptr, u"", u"fr"});

  TRow copy;
  copy.Assign(*row);
  ASSERT_EQ(copy.GetTranslationCount(), 3);
  EXPECT_EQ(copy.FindTranslation(0), nullptr);
  ASSERT_NE(copy.FindTranslation(2), nullptr);
  EXPECT_EQ(copy.FindTranslation(2)->GetRow(), &copy);
  EXPECT_EQ(copy.FindTranslation(2)->GetValue()->GetAsText(), u"fr");

  EXPECT_THROW(row->DeleteTranslation(3), EListError);
  EXPECT_THROW(row->MoveTranslation(0, 3), EListError);
  EXPECT_THROW(row->GetTranslation(3), std::out_of_range);
}

// The list of slots waits for the first translation: a row without one
// holds no list however its languages change, still answers every slot of
// the document's languages (and only those), and a translation made later
// lands in the slot of its language.
TEST_F(RowsTest, RowsWithoutTranslationsHoldNoListUntilTheFirstIsMade) {
  Scan({{u"a", u"A"}, {u"b", u"B"}, {u"c", u"C"}});
  TRow* row = Row(u"a");
  const std::size_t scanned = RowStorageStats().BlocksInUse;
  doc->MoveLanguage(0, 2);  // fr ja de
  doc->DeleteLanguage(1);   // fr de
  EXPECT_EQ(RowStorageStats().BlocksInUse, scanned);
  ASSERT_EQ(row->GetTranslationCount(), 2);
  EXPECT_EQ(row->FindTranslation(1), nullptr);
  EXPECT_THROW(row->FindTranslation(2), std::out_of_range);
  EXPECT_THROW(row->FindTranslation(-1), std::out_of_range);
  EXPECT_THROW(row->GetTranslation(2), std::out_of_range);
  EXPECT_FALSE(row->AllTranslationsHaveData());
  EXPECT_EQ(RowStorageStats().BlocksInUse, scanned);

  // The first translation brings the list: one block more than the second.
  Row(u"c")->GetTranslation(1);
  const std::size_t first = RowStorageStats().BlocksInUse - scanned;
  Row(u"c")->GetTranslation(0);
  const std::size_t second = RowStorageStats().BlocksInUse - scanned - first;
  EXPECT_EQ(first, second + 1);

  TTranslation* de = row->GetTranslation(1);
  de->GetValue()->SetAsText(u"de");
  EXPECT_EQ(row->FindTranslation(0), nullptr);
  EXPECT_EQ(row->FindTranslation(1), de);
  doc->MoveLanguage(1, 0);  // de fr
  EXPECT_EQ(row->FindTranslation(0), de);
  EXPECT_EQ(de->GetLanguageIndex(), 0);
  EXPECT_EQ(row->FindTranslation(1), nullptr);
  doc->DeleteLanguage(0);  // fr: the list holds only an empty slot again
  ASSERT_EQ(row->GetTranslationCount(), 1);
  EXPECT_EQ(row->FindTranslation(0), nullptr);
  // The other row never had a list and follows the same count.
  ASSERT_EQ(Row(u"b")->GetTranslationCount(), 1);
  EXPECT_THROW(Row(u"b")->FindTranslation(1), std::out_of_range);

  // Copies keep the count whether the source had a list or not.
  TRow copy;
  copy.Assign(*Row(u"b"));
  EXPECT_EQ(copy.GetTranslationCount(), 1);
  EXPECT_EQ(copy.FindTranslation(0), nullptr);
  row->GetTranslation(0)->GetValue()->SetAsText(u"fr");
  copy.Assign(*row);
  ASSERT_NE(copy.FindTranslation(0), nullptr);
  EXPECT_EQ(copy.FindTranslation(0)->GetValue()->GetAsText(), u"fr");
  copy.Assign(*Row(u"b"));
  EXPECT_EQ(copy.GetTranslationCount(), 1);
  EXPECT_EQ(copy.FindTranslation(0), nullptr);
}

// Whether every slot has data, for rows with no slots, slots never made and
// slots made.
TEST_F(RowsTest, AllTranslationsHaveDataCountsSlotsNeverMade) {
  TRow bare;  // no link, no native
  EXPECT_FALSE(bare.AllTranslationsHaveData());
  Scan({{u"a", u"A"}});
  TRow* row = Row(u"a");
  EXPECT_FALSE(row->AllTranslationsHaveData());
  for (int l = 0; l < 2; ++l) row->GetTranslation(l)->GetValue()->SetAsText(u"x");
  EXPECT_FALSE(row->AllTranslationsHaveData());  // the third slot is empty
  row->GetTranslation(2)->GetValue()->SetAsText(u"x");
  EXPECT_TRUE(row->AllTranslationsHaveData());
  for (int l = 2; l >= 0; --l) row->DeleteTranslation(l);
  EXPECT_EQ(row->GetTranslationCount(), 0);
  EXPECT_TRUE(row->AllTranslationsHaveData());  // as for any row with no slots
}

// A row keeps its comment and old native apart from its other members:
// a copy takes them, and a copy from a row without them drops the ones it
// had; the row's own fields name the copy.
TEST_F(RowsTest, CopiesTakeAndDropTheCommentAndOldNative) {
  Scan({{u"a", u"OK"}, {u"b", u"Keep"}});
  Scan({{u"a", u"Cancel"}, {u"b", u"Keep"}});
  TRow* changed = Row(u"a");
  changed->SetComment(u"Button caption");
  TRow* plain = Row(u"b");
  ASSERT_EQ(plain->GetComment(), u"");
  ASSERT_EQ(plain->GetOldNative(), nullptr);

  TRow copy;
  copy.Assign(*changed);
  EXPECT_EQ(copy.GetComment(), u"Button caption");
  ASSERT_NE(copy.GetOldNative(), nullptr);
  EXPECT_NE(copy.GetOldNative(), changed->GetOldNative());
  EXPECT_EQ(copy.GetOldNative()->GetAsText(), u"OK");
  EXPECT_EQ(copy.GetOldNative()->GetRow(), &copy);
  EXPECT_EQ(copy.GetNative()->GetRow(), &copy);
  EXPECT_EQ(copy.SharedLinkCount(), 0);

  copy.Assign(*plain);
  EXPECT_EQ(copy.GetComment(), u"");
  EXPECT_EQ(copy.GetOldNative(), nullptr);
  EXPECT_EQ(copy.GetNative()->GetAsText(), u"Keep");
  EXPECT_FALSE(copy.HasData());
  // Setting an empty comment on a row without one changes nothing.
  doc->SetModified(false);
  plain->SetComment(u"");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(changed->GetComment(), u"Button caption");
}

TEST_F(RowsTest, FilterDuplicatesModeOnePassesOnlyCustomizedDuplicates) {
  Scan({{u"a", u"Same"}, {u"b", u"Same"}, {u"c", u"Same"}});
  Row(u"c")->SetMaxChars(5);
  TFilter filter;
  filter.Duplicates = 1;
  EXPECT_TRUE(Row(u"a")->PassesFilter(filter, true));
  EXPECT_FALSE(Row(u"b")->PassesFilter(filter, true));
  EXPECT_TRUE(Row(u"c")->PassesFilter(filter, true));
  filter.Duplicates = 2;
  EXPECT_FALSE(Row(u"c")->PassesFilter(filter, true));
}

TEST_F(RowsTest, RowListSearchesLinearlyOnceUnsorted) {
  Scan({{u"a", u"zeta"}, {u"b", u"alpha"}, {u"c", u"mid"}});
  TRowList list;
  node->CollectRows(list);
  list.SortByNative();
  EXPECT_TRUE(list.IsSorted());
  EXPECT_EQ(list.GetRow(0), Row(u"b"));
  TStringField probe;
  probe.SetAsText(u"mid");
  EXPECT_EQ(list.FindByNative(probe), Row(u"c"));
  list.Add(Row(u"a"));
  EXPECT_FALSE(list.IsSorted());
  probe.SetAsText(u"zeta");
  EXPECT_EQ(list.FindByNative(probe), Row(u"a"));
  list.SortByContext();
  EXPECT_EQ(list.FindByContext(u"App.Form.c"), Row(u"c"));
  list.SetReferenceNode(target);
  list.SortByContext();
  EXPECT_EQ(list.FindByContext(u"b"), Row(u"b"));
}

// Sorted by native, every native is found, a native shared by rows gives
// the first of them in the list's order, and texts that differ only in
// letter case or length are told apart.
TEST_F(RowsTest, RowListSortedByNativeFindsEachNativeExactly) {
  Scan({{u"a", u"zeta"}, {u"b", u"Same"}, {u"c", u"alpha"}, {u"d", u"Same"}, {u"e", u"same"}, {u"f", u"Sam"}});
  TRowList list;
  node->CollectRows(list);
  list.SortByNative();
  struct Case {
    const char16_t* Native;
    const char16_t* Row;  // null: none
  };
  const Case cases[] = {{u"zeta", u"a"}, {u"Same", u"b"}, {u"same", u"e"}, {u"Sam", u"f"},
                        {u"alpha", u"c"}, {u"Alpha", nullptr}, {u"Samee", nullptr}, {u"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Native));
    TStringField probe;
    probe.SetAsText(c.Native);
    EXPECT_EQ(list.FindByNative(probe), c.Row ? Row(c.Row) : nullptr);
  }
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_LE(list.GetRow(i - 1)->GetNative()->GetAsText(), list.GetRow(i)->GetNative()->GetAsText());
}

TEST_F(RowsTest, ExclusionCaptionsShortenLongTexts) {
  doc->SetState(dsScan);
  auto* deep = node->FindOrCreateNodeOf<TTestNode>(u"01234567890123456789012345678901");
  TStringLink* link = deep->AddStringLink(u"Caption", u"A native text longer than thirty characters");
  doc->SetState(dsIdle);
  TRow* row = link->GetRow();
  ASSERT_EQ(row->GetContext().size(), 49u);
  EXPECT_EQ(row->ExcludeContextCaption(1), u"Exclude Context \"..." + row->GetContext().substr(19) + u"\"");
  EXPECT_EQ(row->ExcludeContextCaption(2), u"Exclude Contexts");
  EXPECT_EQ(row->ExcludeNativeCaption(1), u"Exclude Native \"A native text longer than thir...\"");
  EXPECT_EQ(row->ExcludeNativeCaption(0), u"Exclude Natives");

  row->ExcludeNative();
  EXPECT_NE(doc->ExcludedNatives().FindByText(u"A native text longer than thirty characters"), nullptr);
  row->ExcludeContext();
  EXPECT_TRUE(doc->IsContextExcluded(row->GetContext()));
}

TEST_F(RowsTest, RowsAreCreatedOnlyWhileBusyAndCountData) {
  node->AddStringLink(u"idle", u"x");
  EXPECT_EQ(node->FindLink(u"idle")->GetRow(), nullptr);
  EXPECT_EQ(node->FindLink(u"idle")->IsEmpty(), true);
  Scan({{u"a", u"A"}});
  TRow* row = Row(u"a");
  EXPECT_FALSE(row->HasData());
  EXPECT_FALSE(row->HasTranslations());
  row->GetTranslation(1)->SetComment(u"c");
  EXPECT_TRUE(row->HasData());
  EXPECT_TRUE(row->HasTranslations());
  EXPECT_FALSE(row->AllTranslationsHaveData());
  row->Reset();
  EXPECT_FALSE(row->HasData());
  EXPECT_EQ(row->GetStatus(), rsNew);
}

TEST_F(RowsTest, ChangedNotifiesLinksAndTheGridOnlyOutsideScans) {
  Scan({{u"a", u"A"}});
  TLink* link = node->FindLink(u"a");
  int changes = 0;
  link->OnChange() = [&](TLink&) { ++changes; };
  Row(u"a")->SetComment(u"one");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(doc->RepaintedRows, 1);
  doc->SetState(dsScan);
  Row(u"a")->SetComment(u"two");
  doc->SetState(dsIdle);
  EXPECT_EQ(changes, 1);
  doc->BeginUpdate(false);
  Row(u"a")->SetComment(u"three");
  doc->EndUpdate();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(doc->RepaintedRows, 1);
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST(PseudoRowsTest, MessageStringsNeedThePassingMessageTest) {
  struct Case {
    const char* what;
    TGsTestType mode;
    int script;
    TGsTestOptions options;
    TGsTestOptions capabilities;
    bool messages;  // message rows pseudo-translated
  };
  const Case cases[] = {
      {"mode 0", ttNone, 0, {}, {}, true},
      {"mode 1", ttCover, 0, {}, {}, false},
      {"mode 3, capable", ttPseudo, 0, {toEnclose}, {toEnclose, toDiacritic}, true},
      {"mode 3, flag the target cannot carry", ttPseudo, 0, {toEnclose, toDiacritic}, {toEnclose}, false},
      {"mode 3, script 5", ttPseudo, 5, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = testing::MakeDocument();
    doc->Test.Type = c.mode;
    doc->Test.Options = c.options;
    doc->Script = c.script;
    doc->SetCurrentLanguageIndex(1);
    doc->SetState(dsScan);
    auto* target = doc->FindOrCreateNodeOf<testing::TTestTarget>(u"App");
    target->Capabilities = c.capabilities;
    auto* node = target->FindOrCreateNodeOf<testing::TTestNode>(u"Form");
    TRow* plain = node->AddStringLink(u"plain", u"Hello")->GetRow();
    TRow* automatic = node->AddStringLink(u"auto", u"%d files")->GetRow();
    TRow* yes = node->AddStringLink(u"yes", u"Plain but marked")->GetRow();
    TRow* no = node->AddStringLink(u"no", u"%s forced")->GetRow();
    TRow* done = node->AddStringLink(u"done", u"Done")->GetRow();
    TRow* off = node->AddStringLink(u"off", u"Off")->GetRow();
    doc->SetState(dsIdle);
    yes->SetMessageString(msYes);
    no->SetMessageString(msNo);
    done->GetTranslation(1)->GetValue()->SetAsText(u"Fertig");
    off->SetEnabled(false);

    target->PseudoTranslateRows();
    EXPECT_TRUE(plain->GetTranslation(1)->IsTest());
    EXPECT_EQ(plain->GetTranslation(1)->GetValue()->GetAsText(), u"[Hello]");
    EXPECT_TRUE(plain->GetTranslation(0)->IsEmpty());  // only the current language
    EXPECT_TRUE(no->GetTranslation(1)->IsTest());
    EXPECT_EQ(automatic->GetTranslation(1)->IsTest(), c.messages);
    EXPECT_EQ(yes->GetTranslation(1)->IsTest(), c.messages);
    EXPECT_EQ(done->GetTranslation(1)->GetValue()->GetAsText(), u"Fertig");
    EXPECT_FALSE(off->GetTranslation(1)->IsTest());

    target->ClearPseudoRows();
    EXPECT_FALSE(plain->GetTranslation(1)->IsTest());
    EXPECT_TRUE(plain->GetTranslation(1)->IsValueEmpty());
    EXPECT_EQ(done->GetTranslation(1)->GetValue()->GetAsText(), u"Fertig");
  }
}

}  // namespace
}  // namespace gs

// ---------------------------------------------------------------------------
// Editing dialogs and the export selection

#include "tree_dialog_doubles.h"

namespace gs {
namespace {

using testing::TIntegerDialogScript;
using testing::TScriptedCommentDialog;
using testing::TScriptedIntegerDialog;
using testing::TScriptedStringDialog;
using testing::TTextDialogScript;

class RowDialogsTest : public RowsTest {
 protected:
  void SetUp() override {
    RowsTest::SetUp();
    Scan({{u"a", u"OK"}});
    row = Row(u"a");
    doc->SetModified(false);
  }
  TRow* row = nullptr;
  TTextDialogScript text;
  TIntegerDialogScript number;
  TScopedDialog<ICommentDialog> comments{[this] { return std::make_unique<TScriptedCommentDialog>(text); }};
  TScopedDialog<IIntegerValueDialog> numbers{[this] { return std::make_unique<TScriptedIntegerDialog>(number); }};
};

TEST_F(RowDialogsTest, CommentsAreShownAndTakenOnOk) {
  row->SetComment(u"row note");
  row->GetTranslation(0)->SetComment(u"\u0416 note");
  doc->SetModified(false);

  text.Out = u"new \u0416";
  EXPECT_TRUE(row->EditComment());
  EXPECT_EQ(text.Caption, u"Row Comment");
  EXPECT_EQ(text.In, u"row note");
  EXPECT_EQ(row->GetComment(), u"new \u0416");

  text.Out = u"translator \u4E2D";
  EXPECT_TRUE(row->GetTranslation(0)->EditComment());
  EXPECT_EQ(text.Caption, u"Translation Comment");
  // Characters outside any 8-bit code page reach the dialog unchanged.
  EXPECT_EQ(text.In, u"\u0416 note");
  EXPECT_EQ(row->GetTranslation(0)->GetComment(), u"translator \u4E2D");
  EXPECT_TRUE(doc->IsModified());

  doc->SetModified(false);
  text.Ok = false;
  text.Out = u"dropped";
  EXPECT_FALSE(row->EditComment());
  EXPECT_FALSE(row->GetTranslation(0)->EditComment());
  EXPECT_EQ(row->GetComment(), u"new \u0416");
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(RowDialogsTest, LimitsAreShownAndNeverNegative) {
  struct Case {
    const char* name;
    bool (TRow::*edit)();
    int (TRow::*get)() const;
    const char16_t* caption;
    int answer;
    int expected;
  };
  const Case cases[] = {
      {"chars", &TRow::EditMaxChars, &TRow::GetMaxChars, u"Max Characters", 12, 12},
      {"chars below 0", &TRow::EditMaxChars, &TRow::GetMaxChars, u"Max Characters", -3, 0},
      {"pixels", &TRow::EditMaxPixels, &TRow::GetMaxPixels, u"Max Pixels", 240, 240},
      {"pixels below 0", &TRow::EditMaxPixels, &TRow::GetMaxPixels, u"Max Pixels", -1, 0},
  };
  // Calls through the member pointers go through a local: g++ 12 with
  // -fsanitize=vptr computes the fixture's base-class address only on the
  // virtual arm of the member-pointer call when the object is a fixture
  // member, and then reads that address uninitialised on the other arm.
  TRow* const target = row;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row->SetMaxChars(7);
    row->SetMaxPixels(70);
    int before = (target->*c.get)();
    number.Ok = true;
    number.Out = c.answer;
    EXPECT_TRUE((target->*c.edit)());
    EXPECT_EQ(number.Caption, c.caption);
    EXPECT_EQ(number.In, before);
    EXPECT_EQ((target->*c.get)(), c.expected);

    number.Ok = false;
    number.Out = 99;
    EXPECT_FALSE((target->*c.edit)());
    EXPECT_EQ((target->*c.get)(), c.expected);
  }
}

TEST_F(RowDialogsTest, ValueEditGoesThroughTheCurrentValuesEditor) {
  // No current language: nothing to edit.
  EXPECT_FALSE(row->EditValue());

  doc->SetCurrentLanguageIndex(2);
  doc->TranslationSettings().AutoModifyStatus = true;
  TTextDialogScript strings;
  TScopedDialog<IStringTranslationDialog> registered(
      [&strings] { return std::make_unique<TScriptedStringDialog>(strings); });
  strings.Out = u"\u306F\u3044";
  EXPECT_TRUE(row->EditValue());
  EXPECT_EQ(strings.LanguageCode, "ja");
  EXPECT_EQ(strings.Native, u"OK");
  EXPECT_EQ(row->GetCurrentValue()->GetAsText(), u"\u306F\u3044");
  // The translation was told of the user's change.
  EXPECT_EQ(row->GetCurrentTranslation()->GetStatus(), tsTranslated);

  strings.Ok = false;
  EXPECT_FALSE(row->EditValue());
}

TEST_F(RowDialogsTest, MissingDialogsAreReported) {
  Dialogs().Unregister<ICommentDialog>();
  Dialogs().Unregister<IIntegerValueDialog>();
  EXPECT_THROW(row->EditComment(), EDialogNotAvailable);
  EXPECT_THROW(row->EditMaxChars(), EDialogNotAvailable);
}

TEST_F(RowsTest, IsSelectedNeedsAnAcceptedLanguageWithATakenStatus) {
  Scan({{u"a", u"One"}, {u"b", u"Two"}, {u"c", u"Three"}, {u"d", u"One"}});
  // Languages de, fr, ja; the French translation of a is ready.
  Row(u"a")->GetTranslation(1)->SetStatusDirect(tsReady);
  Row(u"b")->SetEnabled(false);
  Row(u"b")->GetTranslation(1)->SetStatusDirect(tsReady);
  Row(u"c")->SetStatus(rsUnused);
  Row(u"c")->GetTranslation(1)->SetStatusDirect(tsReady);
  Row(u"d")->GetTranslation(1)->SetStatusDirect(tsReady);

  TGsProjectLanguages all;
  TGsProjectLanguages french;
  french.AddCode("fr");
  TGsProjectLanguages japanese;
  japanese.AddCode("ja");

  struct Case {
    const char* name;
    const TGsProjectLanguages* languages;
    TTranslationStatuses statuses;
    const char16_t* row;
    bool expected;
  };
  const Case cases[] = {
      {"any language, ready taken", &all, {tsReady}, u"a", true},
      {"french list", &french, {tsReady}, u"a", true},
      {"japanese list: its translation is not ready", &japanese, {tsReady}, u"a", false},
      {"japanese list, not-ready taken", &japanese, {tsNotReady}, u"a", true},
      {"disabled row", &all, kAllTranslationStatuses, u"b", false},
      {"unused row", &all, kAllTranslationStatuses, u"c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFilter filter;
    filter.Statuses = c.statuses;
    EXPECT_EQ(Row(c.row)->IsSelected(*c.languages, filter), c.expected);
  }

  // A selected row records its native, so a later duplicate can be left out;
  // a row rejected by its languages records nothing.
  TFilter filter;
  filter.Statuses = {tsReady};
  filter.Duplicates = 2;
  EXPECT_FALSE(Row(u"a")->IsSelected(japanese, filter));
  EXPECT_FALSE(filter.IsSeen(u"One"));
  EXPECT_TRUE(Row(u"a")->IsSelected(french, filter));
  EXPECT_TRUE(filter.IsSeen(u"One"));
  EXPECT_FALSE(Row(u"d")->IsSelected(french, filter));
}

}  // namespace
}  // namespace gs
