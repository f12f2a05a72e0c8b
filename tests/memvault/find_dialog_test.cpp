// The find dialog: its option bits, the match function it hands over, its
// Find Next bound to the main form's action (and that action's key inside
// the dialog), Mark All, and the main form searching with its text.
#include "memvault/find_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <filesystem>

#include "memvault/doc_select_dialog.h"
#include "memvault/main_form.h"
#include "memvault/memory_fixture.h"
#include "platform/folders.h"
#include "tm/engine/tm_handoff.h"
#include "memvault/tm_browser.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

TEST(FindDialogTest, TheOptionBitsFollowTheControls) {
  TFindDialogW dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find"));
  EXPECT_EQ(dialog.Options(), foDown) << "down only at creation";
  EXPECT_TRUE(dialog.DownRadio()->isChecked());
  // Uses click so that the button's whole handling runs as for a user. The two directions exclude
  // each other: foUp replaces foDown instead of joining it.
  dialog.UpRadio()->click();
  EXPECT_EQ(dialog.Options(), foUp);
  dialog.DownRadio()->click();
  EXPECT_EQ(dialog.Options(), foDown);
  dialog.MatchWordCheckBox()->click();
  dialog.MatchCaseCheckBox()->click();
  dialog.WrapCheckBox()->click();
  EXPECT_EQ(dialog.Options(), foDown | foWholeWord | foMatchCase | foWrap);
  // An exact phrase greys whole word and case out and keeps their bits.
  dialog.MatchExactCheckBox()->click();
  EXPECT_FALSE(dialog.MatchWordCheckBox()->isEnabled());
  EXPECT_FALSE(dialog.MatchCaseCheckBox()->isEnabled());
  EXPECT_TRUE(dialog.MatchWordCheckBox()->isChecked());
  // The greyed boxes keep their checks and still count in Options. It is left to the match
  // function to disregard them when foExactPhrase is set.
  EXPECT_EQ(dialog.Options(), foDown | foWholeWord | foMatchCase | foWrap | foExactPhrase);
  dialog.MatchExactCheckBox()->click();
  EXPECT_TRUE(dialog.MatchWordCheckBox()->isEnabled());
  EXPECT_EQ(dialog.Options(), foDown | foWholeWord | foMatchCase | foWrap);
  dialog.SetSearchText(u"cat");
  gui_testing::ShowForTest(dialog);
  const std::vector<std::string> cut = gui_testing::FindCutOffTexts(dialog);
  EXPECT_TRUE(cut.empty()) << cut.front();
  gui_testing::GrabToGallery(dialog, "memvault", "find_dialog");
}

TEST(FindDialogTest, TheMatchFunctionItHandsOver) {
  TFindDialogW dialog;
  // The constructor sets the function, so an owner can search with it without supplying one.
  ASSERT_NE(dialog.MatchText, nullptr);
  // The pattern is "cat" in every row; only the text and the option bits vary.
  struct Case {
    const char16_t* text;
    std::uint8_t options;
    bool match;
  };
  // Whole word takes spaces and the ends of the text as borders but not a comma, so "cat, dog"
  // fails where "cat sat" passes. Without options the match is a substring search that ignores
  // case. Exact phrase wants the whole text equal, case included.
  const Case cases[] = {
      {u"the cat sat", foWholeWord, true}, {u"cat sat", foWholeWord, true},  {u"the cat", foWholeWord, true},
      {u"cat", foWholeWord, true},         {u"concat", foWholeWord, false},  {u"cat, dog", foWholeWord, false},
      {u"concat", 0, true},                {u"The CAT", 0, true},            {u"The CAT", foMatchCase, false},
      {u"cat", foExactPhrase, true},
      {u"the cat", foExactPhrase, false},  {u"Cat", foExactPhrase, false},
      {u"ca", 0, false},  // a pattern longer than the text never matches
  };
  for (const Case& c : cases) {
    // The options are cast to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(testing::Message() << WideToUtf8(c.text) << " options " << int(c.options));
    EXPECT_EQ(dialog.MatchText(u"cat", c.text, c.options), c.match);
  }
  // With exact phrase the case option counts for nothing.
  EXPECT_FALSE(dialog.MatchText(u"cat", u"CAT", foExactPhrase));
  EXPECT_FALSE(dialog.MatchText(u"cat", u"CAT", foExactPhrase | foMatchCase));
}

TEST(FindDialogTest, FindNextRunsTheBoundActionAlsoByItsKeyAndMarkAllTheEvent) {
  TFindDialogW dialog;
  std::vector<bool> finds;
  // The flag tells the two commands apart: false for Find Next, true for Mark All.
  dialog.OnFind = [&](TFindDialogW&, bool markAll) { finds.push_back(markAll); };
  dialog.FindNextBtn()->click();
  dialog.MarkAllBtn()->click();
  EXPECT_EQ(finds, (std::vector<bool>{false, true})) << "without an action Find Next raises the event";
  QAction next;
  // The action is added to no widget, so Qt's own shortcut handling does not run it. Only the
  // dialog comparing the pressed key with this shortcut can raise the count.
  next.setShortcut(QKeySequence(Qt::Key_F3));
  int runs = 0;
  QObject::connect(&next, &QAction::triggered, [&] { ++runs; });
  dialog.SetFindNextAction(&next);
  dialog.FindNextBtn()->click();
  EXPECT_EQ(runs, 1);
  QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &f3);
  EXPECT_EQ(runs, 2) << "F3 inside the dialog clicks Find Next";
  QKeyEvent shiftF3(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier);
  QApplication::sendEvent(&dialog, &shiftF3);
  EXPECT_EQ(runs, 2) << "with a modifier it is another key";
  // Still the two events from before the binding: once an action is set, Find Next triggers it in
  // place of the event, not in addition to it.
  EXPECT_EQ(finds.size(), 2u);
}

TEST(FindDialogTest, TheMainFormMakesItOnceAndSearchesWithItsTextAndOptions) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const auto dir = testing_tools::MakeUniqueTestDir("memvault-find-");
  // The form's files go to a fresh directory, so no saved layout or setting can influence the
  // defaults checked below.
  TMemvaultFiles files{(dir / "memvault.gso").string(), (dir / "toolbar").string()};
  {
    TTmEditorDialog form("", files);
    // The command depends on the find dialog existing, not on there being anything to search; it
    // becomes enabled below with no memory open.
    EXPECT_FALSE(form.Action("EditorFindNextAction")->isEnabled()) << "no find dialog yet";
    form.ShowFindDialog();
    TFindDialogW* find = form.FindDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_TRUE(form.Action("EditorFindNextAction")->isEnabled());
    form.ShowFindDialog();
    EXPECT_EQ(form.FindDialog(), find) << "made once";
    EXPECT_EQ(find->FindNextAction(), form.Action("EditorFindNextAction"));
    // Find Next takes the dialog's text and options; with nothing to
    // search it reports the end.
    find->SetSearchText(u"  Open ");
    find->WrapCheckBox()->click();
    find->FindNextBtn()->click();
    // The spaces around the word are kept, as they may be a part of what is sought.
    EXPECT_EQ(form.SearchText, u"  Open ");
    EXPECT_EQ(form.SearchOptions, foDown | foWrap);
    EXPECT_EQ(ui.shown.size(), 1u) << "Finished searching the document";
    find->MarkAllBtn()->click();
    EXPECT_EQ(ui.shown.size(), 2u) << "Mark All searches to the end and says so";
    // Closing only hides the dialog: the pointer is used again on the next line, and the form
    // keeps the object.
    find->close();
    EXPECT_FALSE(find->isVisible());
  }
  // Done after the block, so the form is destroyed while the scripted interface is still
  // installed.
  SetUserInterface(nullptr);
}

TEST(FindDialogTest, FindNextSelectsTheMatchingSegmentAndMarkAllBookmarksIt) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  std::filesystem::create_directories(ProgramRuntimeFolder());
  const auto dir = testing_tools::MakeUniqueTestDir("memvault-find-memory-");
  TMemvaultFiles files{(dir / "memvault.gso").string(), (dir / "toolbar").string()};
  {
    // Declared before the form, so the memory outlives the form that is connected to it.
    memvault_test::TMemoryFixture memory;
    auto doc = memory.Document(u"setup.rc");
    memory.Add(*doc, u"Open file", u"Datei öffnen", "de");
    memory.Add(*doc, u"Close all", u"Alles schließen", "de");
    // The form is given the hand-off as its start argument and must be connected once constructed.
    // Everything below relies on that, hence the ASSERT.
    TTmEditorDialog form(WriteManagerHandOff(&memory.Tm(), u"glossant", u"Team"), files);
    ASSERT_TRUE(form.IsConnected());
    {
      // SelectDocuments blocks while its dialog is open, so the answer has to be queued before the
      // call. The block ends the script once the dialog is done.
      gui_testing::TModalScript script;
      script.Then([](QDialog& dialog) {
        // The cast relies on the document selection being the first modal dialog to open.
        auto& select = static_cast<TTmDocSelectDialog&>(dialog);
        select.SelectAll(true);
        select.OkBtn()->click();
        return select.ModalResult();
      });
      form.SelectDocuments();
    }
    form.ShowFindDialog();
    TFindDialogW* find = form.FindDialog();
    find->SetSearchText(u"CLOSE");
    find->MatchWordCheckBox()->click();
    find->FindNextBtn()->click();
    // The hit is read from the selection of the native tree, which is how the form presents what
    // it has found.
    TTmEditNode* found = form.NativeFrame()->Model()->Tree().FirstSelected();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Text, u"Close all") << "whole word, case ignored, inside the collapsed document";
    EXPECT_TRUE(ui.shown.empty());
    // "CLOSE" now has to match in case as well, and the segment reads "Close all", so the search
    // ends with the message.
    find->MatchCaseCheckBox()->click();
    find->FindNextBtn()->click();
    EXPECT_EQ(ui.shown.size(), 1u) << "with the case it matches nothing";
    // Whole word and case are both still on, and "Close" satisfies them. The segment is already
    // the selected one and Wrap is off, yet Mark All must still bookmark it.
    find->SetSearchText(u"Close");
    find->MarkAllBtn()->click();
    EXPECT_TRUE(found->Bookmarked);
  }
  SetUserInterface(nullptr);
}

}  // namespace
}  // namespace gs
