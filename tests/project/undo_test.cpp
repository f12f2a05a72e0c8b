/*
 * Checks a document's undo stack, the bookmark that carries a view position across changes to the
 * tree, and the delayed freeing of documents. The stack test pushes events that write into one
 * shared log, so the order of undo and redo calls can be compared as a single list. The bookmark
 * test sets the fields of a fake view by hand before each save and restore. The last test counts
 * live targets to see when a released document is really destroyed.
 */
#include "project/document/undo.h"

#include <gtest/gtest.h>

#include "document_test_support.h"

namespace gs::testing {
namespace {

// Records its undo and redo in a shared log.
class TLogEvent : public TUndoEvent {
 public:
  // The log is held by reference, so the vector has to be alive whenever Undo or Redo runs.
  TLogEvent(std::string name, std::vector<std::string>& log, bool empty = false)
      : name_(std::move(name)), log_(log), empty_(empty) {}
  WideString GetCaption() const override { return Utf8ToWide(name_); }
  bool IsEmpty() const override { return empty_; }
  void Undo() override { log_.push_back("undo " + name_); }
  void Redo() override { log_.push_back("redo " + name_); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  bool empty_;
};

class TBookmarkNode : public TCustomNode {
  GS_OBJECT(TBookmarkNode)
 public:
  AnsiString GetXliffDataType() const override { return "node"; }
};

class UndoTest : public DocumentTest {};

TEST_F(UndoTest, PushUndoRedoAndCutOff) {
  TDocument doc;
  int changes = 0;
  doc.OnChange = [&](TDocument&) { ++changes; };
  std::vector<std::string> log;
  TUndoStack& stack = doc.UndoStack();

  stack.Undo();
  stack.Redo();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(changes, 0);
  // An event that reports itself empty is dropped by Push: the count stays 0 and OnChange is not
  // called.
  stack.Push(std::make_unique<TLogEvent>("empty", log, true));
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(changes, 0);

  stack.Push(std::make_unique<TLogEvent>("a", log));
  stack.Push(std::make_unique<TLogEvent>("b", log));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(stack.GetUndoEvent()->GetCaption(), u"b");
  stack.Redo();  // nothing after the last
  stack.Undo();
  EXPECT_TRUE(stack.CanRedo());
  EXPECT_EQ(stack.GetRedoEvent()->GetCaption(), u"b");
  // With "b" undone, this push cuts it off. The stack then holds "a" and "c", and there is nothing
  // left to redo.
  stack.Push(std::make_unique<TLogEvent>("c", log));
  EXPECT_EQ(stack.Count(), 2);
  EXPECT_EQ(stack.GetEvent(1)->GetCaption(), u"c");
  EXPECT_FALSE(stack.CanRedo());
  stack.Undo();
  stack.Undo();
  EXPECT_FALSE(stack.CanUndo());
  stack.Redo();
  // Pushing does not run an event, and the Redo made while "b" was the last event leaves no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"undo b", "undo c", "undo a", "redo a"}));
  EXPECT_EQ(stack.GetEvent(0)->GetDocument(), &doc);
}

TEST_F(UndoTest, ShortenText) {
  EXPECT_EQ(TUndoEvent::ShortenText(u"12345678901234567890"), u"12345678901234567890");
  // Twenty characters are the limit: the 21st is cut, and the three dots come on top of the
  // twenty.
  EXPECT_EQ(TUndoEvent::ShortenText(u"123456789012345678901"), u"12345678901234567890...");
}

TEST_F(UndoTest, SelectingALanguageIsUndone) {
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.AddLanguageCode("fr");
  doc.SetCurrentLanguage(0);
  doc.SelectLanguage(1);
  EXPECT_EQ(doc.GetCurrentLanguageIndex(), 1);
  doc.UndoStack().Undo();
  EXPECT_EQ(doc.GetCurrentLanguageIndex(), 0);
  doc.UndoStack().Redo();
  EXPECT_EQ(doc.GetCurrentLanguageIndex(), 1);
  // A scan clears the stack.
  doc.Scan();
  EXPECT_EQ(doc.UndoStack().Count(), 0);
}

TEST_F(UndoTest, BookmarkReturnsToTheDeepestNodeThatStillExists) {
  TDocument doc;
  TFakeView view;
  doc.SetView(&view);
  TDocTestTarget* target = AddTestTarget(doc, u"App");
  TNode* form = target->FindOrCreateNodeOf<TBookmarkNode>(u"Form");
  TNode* panel = form->FindOrCreateNodeOf<TBookmarkNode>(u"Panel");
  view.Selected = panel;
  view.Rows = 10;
  view.CurrentRow = 7;
  view.CurrentColumn = 2;
  doc.SaveBookmark();
  EXPECT_EQ(doc.Bookmark().Path, (std::vector<WideString>{u"All", u"App", u"Form", u"Panel"}));
  EXPECT_EQ(view.Selected, nullptr);

  // The parent gives up ownership here and the reset destroys the node. The last step of the saved
  // path then leads nowhere, so the restore stops at Form.
  std::unique_ptr<TNode> removed = panel->SetParent(nullptr);
  removed.reset();
  view.Rows = 4;
  view.Columns = 2;
  view.CurrentColumn = 0;
  doc.RestoreBookmark();
  EXPECT_EQ(view.Selected, form);
  // The saved row 7 is beyond the 4 rows now shown, so the last one, 3, is taken.
  EXPECT_EQ(view.CurrentRow, 3);
  EXPECT_EQ(view.CurrentColumn, 0);  // the saved column is no longer shown
  EXPECT_TRUE(target->IsExpanded());

  // A saved row context is found again wherever the row went.
  view.Contexts = {u"a", u"b", u"c", u"d"};
  view.CurrentRow = 1;
  doc.SaveBookmark();
  // Context "b" was saved at row 1 and is now at row 0, so the context wins over the saved row
  // number.
  view.Contexts = {u"b", u"x", u"y", u"z"};
  view.CurrentRow = 3;
  doc.RestoreBookmark();
  EXPECT_EQ(view.CurrentRow, 0);
  // The view is declared after the document and so is destroyed first; it has to be detached
  // before that.
  doc.SetView(nullptr);
}

TEST_F(UndoTest, ReleasedDocumentsAreFreedLaterWithoutDetachEvents) {
  // Compared as a difference, because targets of other tests may still be counted.
  int before = LiveTestTargets();
  auto doc = std::make_unique<TDocument>();
  int removedEvents = 0;
  doc->OnTargetRemoved = [&](TTarget&) { ++removedEvents; };
  AddTestTarget(*doc, u"A");
  AddTestTarget(*doc, u"B");
  ReleaseDocumentLater(std::move(doc));
  EXPECT_EQ(LiveTestTargets(), before + 2);
  EXPECT_EQ(PendingReleasedDocuments(), 1);
  EXPECT_EQ(FreeReleasedDocuments(), 1);
  EXPECT_EQ(LiveTestTargets(), before);
  EXPECT_EQ(removedEvents, 0);
  EXPECT_EQ(PendingReleasedDocuments(), 0);
}

}  // namespace
}  // namespace gs::testing
