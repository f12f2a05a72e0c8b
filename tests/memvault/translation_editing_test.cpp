// Local edits of translations and their commit to a real embedded memory:
// the undo stack's order and refusal while an entry is out, what each edit
// records, and the rows the memory holds after Update, counted by the
// sqlite3 tool itself.
#include "memvault/translation_editing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "memvault/memory_fixture.h"
#include "memvault/tm_browser.h"
#include "platform/unicode.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using memvault_test::TMemoryFixture;

// Pop hands the newest entry to the caller, and from then on Push returns false until Release is
// called. That keeps a new edit from landing on the stack while an older one is still being
// undone.
TEST(UndoStackTest, PopsNewestFirstAndRefusesPushesWhileAnEntryIsOut) {
  TTmEditorUndoStack stack;
  TTmEditNode a, b;
  EXPECT_TRUE(stack.Push({ukStatus, &a, esTranslated, u"", 0}));
  EXPECT_TRUE(stack.Push({ukText, &b, esReady, u"old", u'o'}));
  // Both accepted pushes count, so the b entry lies on top and must come out first.
  EXPECT_EQ(stack.Count(), 2);
  auto entry = stack.Pop();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Node, &b);
  EXPECT_EQ(entry->OldText, u"old");
  EXPECT_FALSE(stack.Push({ukStatus, &a, esTranslated, u"", 0})) << "refused until the entry is released";
  stack.Release(std::move(entry));
  // The same kind of push that was refused above succeeds now, so the earlier refusal came from
  // the outstanding entry and not from the values pushed.
  EXPECT_TRUE(stack.Push({ukStatus, &a, esQAed, u"", 0}));
  EXPECT_EQ(stack.Pop()->OldStatus, esQAed);
  // The test kept no pointer to the popped entry, so it passes null; Release accepts that, and the
  // next Pop reaches the oldest entry, the one for a.
  stack.Release(nullptr);
  EXPECT_EQ(stack.Pop()->Node, &a);
  stack.Release(nullptr);
  EXPECT_FALSE(stack.Pop());
  EXPECT_TRUE(stack.IsEmpty());
}

// Each test starts from three stored German translations in a real memory, with the browser's
// trees loaded from it. Edits go through editor_, and Sql looks at the database behind the memory,
// so a test can tell a change in the tree from a change in the rows.
class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    auto doc = memory_.Document(u"setup.rc");
    // The ampersand marks the hotkey letter. The tests find this node as "Öffnen", because a
    // node's Text carries no marker.
    memory_.Add(*doc, u"&Open", u"Ö&ffnen", "de");
    memory_.Add(*doc, u"Close", u"Schließen", "de");
    memory_.Add(*doc, u"Save", u"Speichern", "de");
    // The memory has to be set before anything is loaded, and the documents are selected before
    // LoadDocuments runs.
    browser_.SetMemory(&memory_.Tm());
    browser_.LoadDocumentList();
    browser_.LoadLanguages();
    browser_.LoadUsers();
    browser_.SelectAllDocuments();
    browser_.LoadDocuments();
  }
  // ui_ dies with the fixture while the installed pointer is global, so it must be taken out
  // again.
  void TearDown() override { SetUserInterface(nullptr); }

  // Goes from locale code to language id and from there to the top node with that id. Null means
  // either that the browser doesn't list the language or that the tree has no group for it.
  TTmEditNode* Language(const AnsiString& code) {
    for (const auto& l : browser_.Languages())
      if (l.Language->GetLocaleCode() == code)
        for (auto& top : browser_.TranslationTree().Root().Children)
          if (top->LanguageId == l.Language->Id) return top.get();
    return nullptr;
  }
  // The walk doesn't stop at a hit, so with duplicate texts the last match wins. Tests that create
  // a second node with the same text therefore keep the pointer they fetched earlier.
  TTmEditNode* Translation(const WideString& text) {
    TTmEditNode* found = nullptr;
    browser_.TranslationTree().ForEach([&](TTmEditNode& n) {
      if (n.Kind == nkTranslation && n.Text == text) found = &n;
    });
    return found;
  }
  TTmEditNode* Native(const WideString& text) {
    TTmEditNode* found = nullptr;
    browser_.NativeTree().ForEach([&](TTmEditNode& n) {
      if (n.Kind == nkNative && n.Text == text) found = &n;
    });
    return found;
  }
  std::string Sql(const std::string& query) { return memory_.Sql(query); }

  // Declaration order matters: members are destroyed in reverse, so the editor goes before the
  // browser it refers to, and the browser before the memory it was given.
  TScriptedUserInterface ui_;
  TMemoryFixture memory_;
  TTmBrowser browser_;
  TTmTranslationEditor editor_{browser_};
};

TEST_F(EditingTest, EditAddDeleteAndStatusReachTheMemoryOnCommit) {
  if (!TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
  ASSERT_EQ(Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=0"), "3");
  TTmEditNode* close = Translation(u"Schließen");
  TTmEditNode* save = Translation(u"Speichern");
  TTmEditNode* open = Translation(u"Öffnen");
  ASSERT_TRUE(close && save && open);
  EXPECT_TRUE(editor_.NewText(*close, u"&Schließen"));
  EXPECT_EQ(close->Text, u"Schließen");
  // "&Schließen" is split on entry: the marker leaves the text, and the letter after it becomes
  // the hotkey.
  EXPECT_EQ(close->Hotkey, u'S');
  EXPECT_EQ(close->Status, esEdited);
  EXPECT_FALSE(editor_.NewText(*close, u"")) << "an empty text changes nothing";
  editor_.DeleteTranslations({save}, nullptr);
  EXPECT_EQ(save->Status, esDeleted);
  editor_.SetStatuses({open}, esReady, nullptr);
  TTmEditNode* fr = Language("fr");
  ASSERT_TRUE(fr == nullptr) << "no French yet";
  TTmEditNode* de = Language("de");
  ASSERT_TRUE(de);
  TTmEditNode* added = editor_.AddTranslation(*de, *Native(u"Close"), -1, 46000);
  // An id of -1 marks a node that has no row in the memory yet.
  EXPECT_EQ(added->Id, -1);
  EXPECT_EQ(added->Status, esNew);
  EXPECT_TRUE(editor_.NewText(*added, u"Schl&ießen"));
  // The four entries are the new text of close, the deletion of save, the status of open, and a
  // single one for the added node, although that took both AddTranslation and NewText. The refused
  // empty text left none.
  EXPECT_EQ(editor_.UndoStack().Count(), 4);
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=0"), "3") << "nothing reaches the memory before Update";

  EXPECT_TRUE(editor_.CommitChanges(memory_.Tm(), false, nullptr));
  EXPECT_TRUE(editor_.UndoStack().IsEmpty());
  EXPECT_TRUE(editor_.Pending().empty());
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=0"), "3") << "one added, one deleted";
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Speichern'"), "0");
  EXPECT_EQ(Sql("SELECT STATUS FROM GSSEGMENT WHERE DATA='Öffnen'"), std::to_string(tmsReady));
  // One row is the edited translation, the other the added one; both texts lose their ampersand
  // before they are stored.
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Schließen' AND NATIVE=0"), "2");
  EXPECT_EQ(Sql("SELECT HOTKEY FROM GSSEGMENT WHERE ID=" + std::to_string(close->Id)), "S")
      << "the committed text carries its hotkey whatever the view shows";
  EXPECT_NE(added->Id, -1) << "the new row's id comes back";
  EXPECT_EQ(Translation(u"Speichern"), nullptr) << "the deleted node leaves the tree";
  EXPECT_EQ(close->Status, esTranslated) << "an edited node becomes Translated";
  EXPECT_TRUE(close->Modified) << "an online commit keeps the nodes Modified";
}

TEST_F(EditingTest, UndoRestoresOneEntryAtATimeNewestFirst) {
  TTmEditNode* close = Translation(u"Schließen");
  TTmEditNode* save = Translation(u"Speichern");
  // One call pushes an entry per node in list order, close and then save. With the text change
  // below, the stack holds three, which come back as close's text, save's status, close's status.
  editor_.SetStatuses({close, save}, esQAed, nullptr);
  EXPECT_TRUE(editor_.NewText(*close, u"Zu"));
  EXPECT_EQ(editor_.Undo(), close);
  EXPECT_EQ(close->Text, u"Schließen");
  // The text entry also remembers the status before the edit, so undoing it brings back esQAed and
  // not the original esTranslated.
  EXPECT_EQ(close->Status, esQAed) << "the text change undone first";
  EXPECT_EQ(editor_.Undo(), save);
  EXPECT_EQ(save->Status, esTranslated);
  EXPECT_EQ(close->Status, esQAed) << "one entry at a time";
  EXPECT_EQ(editor_.Undo(), close);
  EXPECT_EQ(close->Status, esTranslated);
  EXPECT_TRUE(close->Modified) << "an undone node stays Modified";
  // An empty stack gives null and isn't an error.
  EXPECT_EQ(editor_.Undo(), nullptr);

  // A New translation given a text and undone disappears.
  TTmEditNode* de = close->Parent;
  const std::size_t before = de->Children.size();
  TTmEditNode* added = editor_.AddTranslation(*de, *Native(u"Save"), -1, 0);
  editor_.NewText(*added, u"Sichern");
  bool removed = false;
  // Null is also the answer when undoing made the node disappear, so the flag is what tells this
  // case from an empty stack. The added pointer must not be used afterwards.
  EXPECT_EQ(editor_.Undo(&removed), nullptr);
  EXPECT_TRUE(removed);
  EXPECT_EQ(de->Children.size(), before);
}

TEST_F(EditingTest, DeletingAnUnstoredTranslationOnlyRemovesTheNode) {
  TTmEditNode* de = Translation(u"Speichern")->Parent;
  TTmEditNode* added = editor_.AddTranslation(*de, *Native(u"Save"), -1, 0);
  editor_.NewText(*added, u"Sichern");
  editor_.DeleteTranslations({added}, nullptr);
  // Counted after the add and the delete but before the commit, so a row inserted or removed by
  // the commit would show as a difference.
  const int rows = memory_.Tm().CountAllRecords();
  EXPECT_TRUE(editor_.CommitChanges(memory_.Tm(), false, nullptr));
  EXPECT_EQ(memory_.Tm().CountAllRecords(), rows) << "no memory call for a row never stored";
  EXPECT_EQ(Translation(u"Sichern"), nullptr);
}

TEST_F(EditingTest, AStoppedCommitLeavesTheRestPending) {
  std::vector<TTmEditNode*> all;
  browser_.TranslationTree().ForEach([&](TTmEditNode& n) {
    if (n.Kind == nkTranslation) all.push_back(&n);
  });
  ASSERT_EQ(all.size(), 3u);
  editor_.SetStatuses(all, esInvalid, nullptr);
  int calls = 0;
  // The callback returns false at its first call, since calls becomes 1 and 1 < 1 fails. One entry
  // has been written by then, which leaves 3 - 1 = 2 pending.
  EXPECT_FALSE(editor_.CommitChanges(memory_.Tm(), true, [&](double) { return ++calls < 1; }));
  EXPECT_EQ(editor_.Pending().size(), 2u) << "the first written, the others still pending";
  // The stack is flushed newest first, so the last change goes first.
  EXPECT_FALSE(all[2]->Modified) << "a commit from offline clears Modified";
  EXPECT_TRUE(all[0]->Modified);
  // A second commit without a callback picks up what the stopped one left, so stopping loses no
  // change.
  EXPECT_TRUE(editor_.CommitChanges(memory_.Tm(), true, nullptr));
  EXPECT_TRUE(editor_.Pending().empty());
}

TEST_F(EditingTest, NativeDocumentOfNodeFindsTheSegmentsDocument) {
  TTmEditNode* native = Native(u"Close");
  ASSERT_TRUE(native);
  EXPECT_EQ(editor_.NativeDocumentOfNode(native->Node), native->Parent->DocumentId);
  // An id that belongs to no segment gives -1.
  EXPECT_EQ(editor_.NativeDocumentOfNode(-12345), -1);
}

}  // namespace
}  // namespace gs
