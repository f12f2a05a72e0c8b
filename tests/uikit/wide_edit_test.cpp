// The Unicode editor as a translator uses it: typing, deleting and moving
// over combining marks, surrogate pairs, right-to-left text and CR LF
// breaks; words, undo, the clipboard, input methods, the menu and the keys.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "platform/dialog_registry.h"
#include "uikit/qt_services.h"
#include "uikit/wide_edit.h"

namespace gs {
namespace {

// Gives each test a shown, focused editor and a clipboard in memory, so that copying in one test
// does not reach another or the desktop.
class WideEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClipboard(&clipboard_);
    edit_ = std::make_unique<TWideEdit>();
    edit_->resize(300, 120);
    edit_->show();
    edit_->activateWindow();
    edit_->setFocus();
    // Key and mouse events are sent to a window, so a test does not start before the editor is
    // really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit_.get()));
  }
  void TearDown() override {
    // The editor goes first, while the clipboard it may use is still set. After that the global
    // pointer must not keep pointing at the fixture's member.
    edit_.reset();
    SetClipboard(nullptr);
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(edit_.get(), key, modifiers);
  }
  // Hands the whole string over in one call without key events, so it can enter marks and pairs
  // that no single key gives.
  void Type(const WideString& text) { edit_->TypeText(text); }
  // Caret positions visited by repeated presses until the caret stops.
  std::vector<int> Walk(Qt::Key key) {
    // The starting position counts as the first stop.
    std::vector<int> visited{edit_->CaretIndex()};
    // The limit keeps a caret that never comes to rest from hanging the test. The longest text
    // used has nine stops.
    for (int i = 0; i < 20; ++i) {
      Key(key);
      if (edit_->CaretIndex() == visited.back()) break;
      visited.push_back(edit_->CaretIndex());
    }
    return visited;
  }

  // Declared before the editor, so it is also destroyed after it.
  TMemoryClipboard clipboard_;
  std::unique_ptr<TWideEdit> edit_;
};

// Positions count UTF-16 units. A letter with its mark, a surrogate pair and a CR LF break each
// take two units but only one step, so "a\r\nb" stops at 0, 1, 3 and 4. In Hebrew text the Right
// key still moves forward in the order of the text.
TEST_F(WideEditTest, ArrowsStepOverWholeClustersPairsAndBreaks) {
  struct Case {
    const char16_t* text;
    std::vector<int> stops;
  } cases[] = {
      {u"e\u0301x", {0, 2, 3}},
      {u"\U0001F600\U0001F600", {0, 2, 4}},
      {u"a\r\nb", {0, 1, 3, 4}},
      {u"\u05E9\u05DC\u05D5\u05DD abc", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    edit_->Clear();
    edit_->SetText(c.text);
    edit_->CaretToStart();
    EXPECT_EQ(Walk(Qt::Key_Right), c.stops);
    // Starts where the walk to the right ended, so the reversed list must hold the same stops.
    std::vector<int> back = Walk(Qt::Key_Left);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, c.stops);
  }
}

// Backspace and Delete take away as much as an arrow key steps over. Backspace at 3 in "a\r\nb"
// removes both units of the break and leaves the caret at 1.
TEST_F(WideEditTest, DeletingRemovesWholeClustersAndBreaks) {
  struct Case {
    const char16_t* text;
    int caret;
    Qt::Key key;
    const char16_t* after;
    int caretAfter;
  } cases[] = {
      {u"ae\u0301", 3, Qt::Key_Backspace, u"a", 1},
      {u"e\u0301b", 0, Qt::Key_Delete, u"b", 0},
      {u"\U0001F600b", 2, Qt::Key_Backspace, u"b", 0},
      {u"a\U0001F600", 1, Qt::Key_Delete, u"a", 1},
      {u"a\r\nb", 3, Qt::Key_Backspace, u"ab", 1},
      {u"a\r\nb", 1, Qt::Key_Delete, u"ab", 1},
      {u"\u05E9\u05DC abc", 2, Qt::Key_Backspace, u"\u05E9 abc", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::u16string(c.text).size() << " units, caret " << c.caret);
    edit_->Clear();
    edit_->SetText(c.text);
    edit_->SetCaretIndex(c.caret);
    Key(c.key);
    EXPECT_EQ(edit_->GetText(), c.after);
    EXPECT_EQ(edit_->CaretIndex(), c.caretAfter);
  }
}

TEST_F(WideEditTest, TypingAMarkAfterALetterLeavesTheCaretAfterTheCluster) {
  QTest::keyClicks(edit_.get(), "e");
  Type(u"\u0301");
  // The letter and its mark stay two units; they are not joined into the single é.
  EXPECT_EQ(edit_->GetText(), u"e\u0301");
  EXPECT_EQ(edit_->CaretIndex(), 2);
  // A caret put inside the cluster is moved to its end.
  edit_->SetCaretIndex(1);
  EXPECT_EQ(edit_->CaretIndex(), 2);
  // é typed on a keyboard that has it.
  QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00E9"));
  QCoreApplication::sendEvent(edit_.get(), &typed);
  // The é in one unit stays beside the one in two units, so neither form is turned into the other.
  EXPECT_EQ(edit_->GetText(), u"e\u0301\u00E9");
}

TEST_F(WideEditTest, EnterInsertsTheNewLineSequenceAndLeftStepsBackOverIt) {
  struct Case {
    TGsNewLine newLine;
    const char16_t* text;
  } cases[] = {{nlCrLf, u"a\r\n"}, {nlLf, u"a\n"}, {nlCr, u"a\r"}, {nlLfCr, u"a\n\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newLine);
    edit_->Clear();
    edit_->NewLine = c.newLine;
    Type(u"a");
    Key(Qt::Key_Return);
    EXPECT_EQ(edit_->GetText(), c.text);
    EXPECT_EQ(edit_->CaretLine(), 1);
    // A single step goes back over the whole sequence, whether it has one unit or two.
    Key(Qt::Key_Left);
    EXPECT_EQ(edit_->CaretIndex(), 1);
  }
  // Without WantReturns a plain Return is left unused, and only Ctrl+Return makes a new line.
  edit_->WantReturns = false;
  edit_->Clear();
  Key(Qt::Key_Return);
  EXPECT_EQ(edit_->GetText(), u"");
  Key(Qt::Key_Return, Qt::ControlModifier);
  // NewLine still has the value of the last case above, nlLfCr; Clear does not reset it.
  EXPECT_EQ(edit_->GetText(), u"\n\r");
}

// Index 8 lies in the second Arabic word, which starts at 6. Japanese has no spaces, so the word
// at index 5 is the run of katakana from 4 to 7, which ends where the script changes.
TEST_F(WideEditTest, WordsAreSelectedByDoubleClickInLatinArabicAndCjkText) {
  struct Case {
    const char16_t* text;
    int at;
    const char16_t* word;
  } cases[] = {
      {u"hello world", 7, u"world"},
      {u"hello world", 5, u" "},  // a space selects itself only
      {u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", 8, u"\u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
      {u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8", 5, u"\u30C6\u30AD\u30B9\u30C8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    edit_->Clear();
    edit_->SetText(c.text);
    edit_->SelectWordAt(c.at);
    EXPECT_EQ(edit_->GetSelText(), c.word);
  }
  // With the mouse: a double click on the second word.
  edit_->Clear();
  edit_->SetText(u"hello world");
  const TWideChar& w = edit_->TextArea().GetChar(8);
  // Character positions are relative to the text, mouse positions to the viewport, so the margins
  // are added. Index 8 is the "r" of "world", and two pixels down lies inside its line.
  const QPoint at(w.Centre() + edit_->Margins().x(), w.Top + edit_->Margins().y() + 2);
  QTest::mouseDClick(edit_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(edit_->GetSelText(), u"world");
}

// The words start at 0, 5 and 9. A step to the right skips both spaces and stops at the next
// word's first letter, and the steps to the left visit the same starts.
TEST_F(WideEditTest, CtrlArrowsMoveByWords) {
  edit_->SetText(u"one  two three");
  edit_->CaretToStart();
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(edit_->CaretIndex(), 5);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(edit_->CaretIndex(), 9);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(edit_->CaretIndex(), 5);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(edit_->CaretIndex(), 0);
}

TEST_F(WideEditTest, ShiftArrowsSelectAndAPlainArrowEndsTheSelection) {
  edit_->SetText(u"a\U0001F600b");
  edit_->CaretToStart();
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  // Two key presses select three units, as the second takes the whole surrogate pair.
  EXPECT_EQ(edit_->GetSelText(), u"a\U0001F600");
  Key(Qt::Key_Right);
  EXPECT_FALSE(edit_->HasSelection());
}

TEST_F(WideEditTest, OneUndoStepAndTheSecondUndoTakesItBack) {
  // Two separate calls still make one undo step, because nothing comes between them to close it.
  Type(u"a");
  Type(u"b");
  edit_->Undo();
  EXPECT_EQ(edit_->GetText(), u"");
  edit_->Undo();  // the redo
  EXPECT_EQ(edit_->GetText(), u"ab");
  EXPECT_EQ(edit_->CaretIndex(), 2);

  // A caret move with Left closes the step: undo takes only the third letter.
  edit_->Clear();
  // Forgets the earlier steps, including the clearing, so that the undo below can only meet the
  // typing that follows.
  edit_->DiscardUndo();
  Type(u"a");
  Type(u"b");
  Key(Qt::Key_Left);
  // The text is now "acb", with the new letter between the two old ones.
  Type(u"c");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit_->GetText(), u"ab");

  // A click does not: one undo takes all three.
  edit_->Clear();
  edit_->DiscardUndo();
  Type(u"a");
  Type(u"b");
  QTest::mouseClick(edit_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 3));
  Type(u"c");
  edit_->Undo();
  EXPECT_EQ(edit_->GetText(), u"");
}

TEST_F(WideEditTest, AnInputMethodCompositionShowsAtTheCaretAndCommitsAsOneUndoStep) {
  edit_->GetLanguage().SetLanguage(0x0411);  // Japanese
  Type(u"ab");
  // An event with a preedit text and no commit string is a composition in progress.
  QInputMethodEvent start(QStringLiteral("\u306B\u307B"), {});
  QCoreApplication::sendEvent(edit_.get(), &start);
  EXPECT_EQ(edit_->Composition(), QStringLiteral("\u306B\u307B"));
  EXPECT_EQ(edit_->GetText(), u"ab");  // not yet part of the text
  EXPECT_TRUE(edit_->Ime().CompositionPlaced());
  const QRect cursor = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // The input method places its candidate window by this rectangle, which must follow the caret
  // behind "ab" and not stay at the left edge.
  EXPECT_GT(cursor.x(), 0);

  // The preedit text of this event is empty, so it ends the composition and inserts the final text
  // at the same time.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("\u65E5\u672C"));
  QCoreApplication::sendEvent(edit_.get(), &commit);
  EXPECT_EQ(edit_->GetText(), u"ab\u65E5\u672C");
  EXPECT_EQ(edit_->CaretIndex(), 4);
  EXPECT_TRUE(edit_->Composition().isEmpty());
  EXPECT_FALSE(edit_->Ime().CompositionPlaced());

  edit_->Undo();
  // The commit is a step of its own: "ab", typed just before, stays.
  EXPECT_EQ(edit_->GetText(), u"ab");
  edit_->Undo();
  EXPECT_EQ(edit_->GetText(), u"ab\u65E5\u672C");
}

TEST_F(WideEditTest, CopyAndPasteRoundTripThroughTheProgramsClipboard) {
  edit_->SetText(u"e\u0301 \U0001F600 \u05E9\u05DC\u05D5\u05DD");
  edit_->SelectAll();
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard_.GetAsWideText(), u"e\u0301 \U0001F600 \u05E9\u05DC\u05D5\u05DD");
  TWideEdit other;
  // Deletes the source text, which shows that the clipboard holds a copy and not a reference to
  // the editor.
  Key(Qt::Key_Delete);
  EXPECT_EQ(edit_->GetText(), u"");
  other.PasteFromClipboard();
  EXPECT_EQ(other.GetText(), u"e\u0301 \U0001F600 \u05E9\u05DC\u05D5\u05DD");

  // 8-bit text alone is read in the language's code page.
  clipboard_.Clear();
  clipboard_.SetAsText("caf\xE9");
  other.Clear();
  // German uses code page 1252, in which the byte E9 is é.
  other.GetLanguage().SetLanguage(0x0407);
  other.PasteFromClipboard();
  EXPECT_EQ(other.GetText(), u"caf\u00E9");

  // Copying without a selection empties the clipboard.
  other.ClearSelection();
  other.CopyToClipboard();
  EXPECT_FALSE(clipboard_.HasText());
}

TEST_F(WideEditTest, PlainTextGoesToAndComesFromTheSystemClipboard) {
  TQtClipboard system;
  SetClipboard(&system);
  QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere \u00E9\r\nline"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit_->GetText(), u"from elsewhere \u00E9\r\nline");
  edit_->SetSelection(0, 4);
  edit_->CutToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("from"));
  EXPECT_EQ(edit_->GetText(), u" elsewhere \u00E9\r\nline");
  // The local clipboard is about to go out of scope, and the editor lives on until TearDown.
  SetClipboard(&clipboard_);
}

TEST_F(WideEditTest, MaxLengthBeepsOnTypingButNotOnPasting) {
  // The limit also cuts text set by the program: seven letters become five.
  edit_->MaxLength = 5;
  edit_->SetText(u"abcdefg");
  EXPECT_EQ(edit_->GetText(), u"abcde");
  edit_->SelectAll();
  // Typing is refused at the limit even though it would replace the whole selection and shorten
  // the text. The selection survives, so the paste below replaces everything.
  Type(u"x");
  EXPECT_EQ(edit_->GetText(), u"abcde");
  clipboard_.SetAsWideText(u"xyz");
  edit_->PasteFromClipboard();
  EXPECT_EQ(edit_->GetText(), u"xyz");
}

TEST_F(WideEditTest, ReadOnlyEnablesOnlyCopyAndSelectAllInTheMenu) {
  edit_->SetText(u"text");
  edit_->ReadOnly = true;
  // With a selection present, Cut and Delete are disabled because of ReadOnly and not for want of
  // something to act on.
  edit_->SetSelection(0, 2);
  edit_->ShowContextMenu(5, 5);
  ASSERT_NE(edit_->ContextMenu(), nullptr);
  std::vector<std::pair<QString, bool>> items;
  for (QAction* item : edit_->ContextMenu()->actions())
    if (!item->isSeparator()) items.emplace_back(item->text(), item->isEnabled());
  edit_->ContextMenu()->hide();
  const std::vector<std::pair<QString, bool>> expected = {{"Undo", false}, {"Cut", false},  {"Copy", true},
                                                          {"Paste", false}, {"Delete", false}, {"SelectAll", true}};
  EXPECT_EQ(items, expected);
  Type(u"x");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(edit_->GetText(), u"text");
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard_.GetAsWideText(), u"te");
}

TEST_F(WideEditTest, EndStaysOnAWrappedLineAndHomeOnTheNextLineKeepsTheIndex) {
  const int w = QFontMetrics(edit_->font()).horizontalAdvance(QStringLiteral("abcd"));
  // Leaves room for about four letters after both margins and both frame edges are taken off, so
  // "abc def" has to wrap after the space.
  edit_->resize(w + 2 * edit_->Margins().x() + 2 * edit_->frameWidth() + 4, 120);
  edit_->SetText(u"abc def");
  ASSERT_EQ(edit_->GetLineCount(), 2);
  edit_->CaretToStart();
  Key(Qt::Key_End);
  EXPECT_EQ(edit_->CaretIndex(), 4);
  // Index 4 is both the end of the first line and the start of the second. This flag tells them
  // apart, and without it End would seem to jump a line down.
  EXPECT_TRUE(edit_->CaretAtLineEnd());
  EXPECT_EQ(edit_->CaretLine(), 0);
  Key(Qt::Key_Down);
  Key(Qt::Key_Home);
  EXPECT_EQ(edit_->CaretIndex(), 4);
  EXPECT_EQ(edit_->CaretLine(), 1);
  EXPECT_EQ(edit_->CaretX(), 0);
}

TEST_F(WideEditTest, EndOfALineWithABreakStopsBeforeTheBreak) {
  edit_->SetText(u"ab\r\ncd");
  edit_->CaretToStart();
  Key(Qt::Key_End);
  // Stops before the CR at index 2. Behind the break the caret would be on the next line, and the
  // "x" typed below would land there.
  EXPECT_EQ(edit_->CaretIndex(), 2);
  Type(u"x");
  EXPECT_EQ(edit_->GetText(), u"abx\r\ncd");
}

TEST_F(WideEditTest, ClicksBelowAndDragsAboveLandOnTheLastAndFirstLines) {
  edit_->SetText(u"first\r\nsecond");
  const int lineHeight = edit_->TextArea().LineHeight();
  QTest::mouseClick(edit_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 3 * lineHeight + 10));
  EXPECT_EQ(edit_->CaretLine(), 1);
  // Five letters, two units of break and six letters make 13, the end of the text, as the click is
  // also right of the last letter.
  EXPECT_EQ(edit_->CaretIndex(), 13);
  QTest::mousePress(edit_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, lineHeight + 3));
  // Built by hand to give a point above the viewport and the left button as held, which makes the
  // move a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(edit_->Margins().x() + 1, -20), edit_->viewport()->mapToGlobal(QPointF(1, -20)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit_->viewport(), &move);
  QTest::mouseRelease(edit_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edit_->Margins().x() + 1, -20));
  EXPECT_EQ(edit_->CaretLine(), 0);
  EXPECT_EQ(edit_->GetSelText(), u"first\r\nsecond");
}

TEST_F(WideEditTest, TabsGoToTheEditorOnlyWhenItWantsThem) {
  QWidget form;
  // The form owns both editors as their parent and deletes them with itself.
  auto* edit = new TWideEdit(&form);
  auto* next = new TWideEdit(&form);
  edit->move(0, 0);
  next->move(0, 100);
  form.show();
  form.activateWindow();
  edit->setFocus();
  // A widget gets the keyboard focus only in an active window, so the Tab key has to wait for
  // that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(edit->GetText(), u"");
  next->SetWantTabs(true);
  QTest::keyClick(next, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(next->GetText(), u"\t");
}

TEST_F(WideEditTest, ScreenReadersSeeAnEditableTextWithItsValue) {
  edit_->SetText(u"Datei");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit_.get());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  // The name says what the control is and stays apart from the value, which carries the text being
  // edited.
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Text"));
  EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("Datei"));
}

TEST_F(WideEditTest, FocusWithAutoKeyboardAsksForTheLayoutAndOpensTheInputMethodOfFarEasternLanguages) {
  TWideEdit edit;
  // Set before the editor gets the focus, as it is the change of focus that acts on both settings.
  edit.AutoKeyboard = true;
  edit.AutoIme = true;
  // 17 is the primary id of Japanese, without a country.
  edit.GetLanguage().SetLanguage(17);
  edit.show();
  edit.activateWindow();
  edit.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
  QTRY_VERIFY(edit.hasFocus());
  // At least one, since a window may gain the focus more than once while it is being activated.
  EXPECT_GE(edit.GetLanguage().KeyboardRequests(), 1);
  EXPECT_TRUE(edit.Ime().GetOpen());
  EXPECT_TRUE(edit.CaretVisible());
}

TEST_F(WideEditTest, TheCaretLineStaysInViewAndPageKeysMoveByWholePages) {
  edit_->SetScrollBars(ssVertical);
  WideString text;
  // Forty breaks make 41 lines, numbered 0 to 40, of which the last is empty.
  for (int i = 0; i < 40; ++i) text += u"line\r\n";
  edit_->SetText(text);
  const int page = edit_->GetVertPageSize();
  // Page keys move by one line less than a page, so a very small page would hardly show a
  // movement.
  ASSERT_GT(page, 2);
  EXPECT_TRUE(edit_->VertBarShown());
  edit_->CaretToEnd();
  EXPECT_EQ(edit_->CaretLine(), 40);
  // The last line sits at the bottom of the view. With a page of 7 lines the top one is 40 - 6 =
  // 34.
  EXPECT_EQ(edit_->VertPos(), 40 - (page - 1));
  edit_->CaretToStart();
  EXPECT_EQ(edit_->VertPos(), 0);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(edit_->CaretLine(), page - 1);
  Key(Qt::Key_PageDown);
  // One line of each page stays in view on the next: with 7 lines the caret goes from 6 to 12.
  EXPECT_EQ(edit_->CaretLine(), 2 * (page - 1));
  Key(Qt::Key_PageUp);
  EXPECT_EQ(edit_->CaretLine(), page - 1);
  Key(Qt::Key_Down);
  EXPECT_EQ(edit_->CaretLine(), page);
  EXPECT_EQ(edit_->CaretColumn(), 0);
}

TEST_F(WideEditTest, ModifiedAndOnChangeFollowEveryChange) {
  int changes = 0;
  edit_->OnChange = [&](TWideEdit*) { ++changes; };
  Type(u"ab");
  EXPECT_TRUE(edit_->Modified);
  // Two letters given in one call count as one change.
  EXPECT_EQ(changes, 1);
  // Cleared by hand, so that the Backspace has to set it again.
  edit_->Modified = false;
  Key(Qt::Key_Backspace);
  EXPECT_TRUE(edit_->Modified);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace gs
