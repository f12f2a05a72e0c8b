// Typing in the grid: the editor over the current cell, its limits and
// filters, the status rules at the end of an edit and the edit's undo.
#include <QTest>

#include "editor/grid/grid_cell_edit.h"
#include "editor/grid/grid_events.h"
#include "editor/grid/grid_selection.h"
#include "grid_test_support.h"
#include "project/document/undo.h"

namespace gs::testing {
namespace {

// Sends real key events to the grid and to its editor widget. The row and translation helpers
// dereference what they look up, so a test calls ShowMain, or sets up a grid itself, before it
// uses them.
class GridEditTest : public GridTest {
 protected:
  // The Main section's rows with the German column current.
  void ShowMain() {
    TIniTarget* target = ScanIni();
    MakeGrid();
    grid->SetNode(target->FindNode(u"Main"));
    // A fatal assertion in a helper leaves only the helper; the calling test goes on after it.
    ASSERT_EQ(grid->GetRowCount(), 2);
    TTranslationCol* german = grid->FindLanguageColumn(doc->GetLanguage(0));
    ASSERT_NE(german, nullptr);
    grid->SetCurrentCol(german->GetIndex());
    grid->SetCurrentRow(0);
  }
  TRow& Row(int index) { return *grid->GetRow(index).Row(); }
  TTranslation& German(int row) { return *Row(row).GetTranslation(0); }
  // A translation without a value reads as an empty string, so this helper does not tell a missing
  // value from an empty one.
  WideString GermanText(int row) {
    TTranslation& t = German(row);
    return t.GetValue() ? t.GetValue()->GetAsText() : WideString();
  }
  // The first character goes to the grid, which opens the editor, and the rest to the editor,
  // which is there only from then on. The text must not be empty and has to start with a
  // single-byte character, since text[0] is sent as it is.
  void Type(const char* text) {
    QTest::keyClick(grid.get(), text[0]);
    ASSERT_TRUE(grid->IsEditing());
    QTest::keyClicks(grid->Editor(), QString::fromUtf8(text + 1));
  }
  TUndoStack& Undo() { return doc->UndoStack(); }
};

TEST_F(GridEditTest, TypingAndEnterStoresTheTextRaisesTheStatusAndIsUndoneInItsLanguage) {
  ShowMain();
  ASSERT_EQ(German(0).GetStatus(), tsNotReady);
  Type("abc");
  // The cell follows the typing, the status waits for the end of the edit.
  EXPECT_EQ(GermanText(0), u"abc");
  EXPECT_EQ(German(0).GetStatus(), tsNotReady);
  QTest::keyClick(grid->Editor(), Qt::Key_Return);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(GermanText(0), u"abc");
  EXPECT_EQ(German(0).GetStatus(), tsTranslated);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 1);  // confirm and next
  // Three typed letters and the change of status are one entry on the undo stack.
  ASSERT_EQ(Undo().Count(), 1);
  EXPECT_EQ(Undo().GetUndoEvent()->GetCaption(), u"Typing \"abc\"");

  // Another language is made current so that the undo has to switch back to German as well as
  // restore the text and the row.
  doc->SetCurrentLanguageIndex(1);
  Undo().Undo();
  EXPECT_EQ(GermanText(0), u"");
  EXPECT_EQ(doc->GetCurrentLanguageIndex(), 0);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 0);
  Undo().Redo();
  EXPECT_EQ(GermanText(0), u"abc");
}

TEST_F(GridEditTest, EscapeRestoresTheTextAndRecordsNothing) {
  ShowMain();
  // A best guess differs from both the status of an empty translation and the one typing leads to,
  // so a status that was not restored would show.
  Translate(Row(0), 0, u"Hallo", tsBestGuess);
  Type("xy");
  EXPECT_EQ(GermanText(0), u"xy");
  QTest::keyClick(grid->Editor(), Qt::Key_Escape);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(GermanText(0), u"Hallo");
  EXPECT_EQ(German(0).GetStatus(), tsBestGuess);
  // The stack is empty even after the direct Translate call, which therefore records no entry of
  // its own.
  EXPECT_EQ(Undo().Count(), 0);
}

TEST_F(GridEditTest, EmptyingATranslationMakesItNotReady) {
  ShowMain();
  Translate(Row(0), 0, u"Hallo", tsTranslated);
  QTest::keyClick(grid.get(), Qt::Key_F2);
  ASSERT_TRUE(grid->IsEditing());
  // The text is emptied inside the editor, so the fall from translated to not ready comes from the
  // rules at the end of the edit.
  grid->Editor()->SelectAll();
  grid->Editor()->DeleteSelection();
  grid->EndEdit(true);
  EXPECT_EQ(German(0).GetStatus(), tsNotReady);
}

TEST_F(GridEditTest, F2AndEnterWithoutTypingRecordsOneUnchangedEdit) {
  ShowMain();
  Translate(Row(0), 0, u"Hallo", tsBestGuess);
  QTest::keyClick(grid.get(), Qt::Key_F2);
  ASSERT_TRUE(grid->IsEditing());
  EXPECT_EQ(grid->Editor()->GetText(), u"Hallo");
  QTest::keyClick(grid->Editor(), Qt::Key_Return);
  ASSERT_EQ(Undo().Count(), 1);
  auto* event = dynamic_cast<TGridEditEvent*>(Undo().GetUndoEvent());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->OldText(), event->NewText());
  // Confirming an unchanged text leaves the status alone: a best guess is not raised to translated
  // just by opening and closing the cell.
  EXPECT_EQ(German(0).GetStatus(), tsBestGuess);
  // A commit without an edit in progress adds nothing.
  doc->PostEdit();
  EXPECT_EQ(Undo().Count(), 1);
}

TEST_F(GridEditTest, LosingTheFocusCommitsTheEditOnce) {
  ShowMain();
  Type("ab");
  grid->CommitEdit(false);
  // The second commit finds no edit in progress and must not add another entry.
  grid->CommitEdit(false);
  EXPECT_EQ(Undo().Count(), 1);
  EXPECT_EQ(German(0).GetStatus(), tsTranslated);
}

TEST_F(GridEditTest, ALongCaptionIsShortened) {
  // Of the 25 letters a to y the caption keeps at least the first twenty, up to t. The word
  // "Typing" contains no u, so searching for that letter tests the shortened text alone.
  TGridEditEvent event(nullptr, u"abcdefghijklmnopqrstuvwxy", u"", 0, 0);
  EXPECT_EQ(event.GetCaption(), u"Typing \"" + TUndoEvent::ShortenText(u"abcdefghijklmnopqrstuvwxy") + u"\"");
  EXPECT_NE(event.GetCaption().find(u"abcdefghijklmnopqrst"), WideString::npos);
  EXPECT_EQ(event.GetCaption().find(u"u"), WideString::npos);
}

TEST_F(GridEditTest, RowLimitsBecomeTheEditorsMaximumLength) {
  struct Case {
    // The pixel limit counts as maxPixels / average whole characters: 120 / 6 = 20 narrows 40 to
    // 20, 600 / 6 = 100 leaves 10 as it is, and 5 / 6 = 0 is ignored. An expected 0 means no
    // limit.
    int model, maxChars, maxPixels, average, expected;
  } cases[] = {
      {40, 40, 120, 6, 20},  // the pixel limit narrows the character limit
      {0, 0, 120, 6, 0},     // but sets none of its own
      {10, 10, 0, 6, 10},
      {10, 10, 600, 6, 10},  // a wider pixel limit changes nothing
      {0, 40, 120, 6, 20},   // without a model limit the row's characters
      {40, 40, 5, 6, 40},    // less than one character: no narrowing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.model << " " << c.maxChars << " " << c.maxPixels);
    EXPECT_EQ(TGrid::EditMaxLength(c.model, c.maxChars, c.maxPixels, c.average), c.expected);
  }
}

TEST_F(GridEditTest, ATranslationLongerThanTheLimitIsCutWhenTheEditorOpens) {
  ShowMain();
  Row(0).SetMaxChars(10);
  // Fifteen characters against a limit of ten; "fifteen ch" is what remains, the space included.
  Translate(Row(0), 0, u"fifteen chars!!");
  ASSERT_TRUE(grid->BeginEdit(false));
  EXPECT_EQ(grid->Editor()->MaxLength, 10);
  EXPECT_EQ(grid->Editor()->GetText(), u"fifteen ch");
  // Nothing was typed, yet the shortened text is stored: opening the editor and ending the edit is
  // enough to cut the translation.
  grid->EndEdit(false);
  EXPECT_EQ(GermanText(0), u"fifteen ch");
}

TEST_F(GridEditTest, NumericRowsFilterTypedCharacters) {
  struct Case {
    TCellNumericMode mode;
    char16_t c;
    bool accepted;
  } cases[] = {
      {nmInteger, u'x', false}, {nmInteger, u'-', true}, {nmInteger, u'1', true},  {nmInteger, u'2', true},
      {nmInteger, u'.', false}, {nmDecimal, u'.', true}, {nmDecimal, u'+', true},  {nmDecimal, u'e', false},
      {nmText, u'x', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << char(c.c));
    EXPECT_EQ(TCellEdit::AcceptsChar(c.mode, c.c, u'.'), c.accepted);
  }
  // Through the editor: "-12" passes, "x" does not.
  ShowMain();
  ASSERT_TRUE(grid->BeginEdit(true));
  // The mode is set on the open editor because the scanned rows hold plain text.
  grid->Editor()->NumericMode = nmInteger;
  // The x is dropped and typing goes on behind it, so "-1x2" becomes "-12".
  QTest::keyClicks(grid->Editor(), QStringLiteral("-1x2"));
  EXPECT_EQ(grid->Editor()->GetText(), u"-12");
  grid->CancelEdit(false);
}

TEST_F(GridEditTest, ReadOnlyCellsStartNoEdit) {
  ShowMain();
  // Only row 0 is disabled. The column checks below ask about row 1, so their answer comes from
  // the column and not from the row.
  Row(0).SetEnabled(false);
  QTest::keyClick(grid.get(), 'a');
  EXPECT_FALSE(grid->IsEditing());
  // The native column and another language's column are read-only too.
  EXPECT_TRUE(grid->IsCellReadOnly(grid->FindColumnKind(gkNative)->GetIndex(), 1));
  doc->SetCurrentLanguageIndex(1);
  EXPECT_TRUE(grid->IsCellReadOnly(grid->FindLanguageColumn(doc->GetLanguage(0))->GetIndex(), 1));
}

TEST_F(GridEditTest, AMultiLineNativeTakesEnterAsALineBreak) {
  TIniTarget* target = ScanIni("[Main]\nCaption=Hello\nTitle=Main window\n");
  MakeGrid();
  grid->SetNode(target->FindNode(u"Main"));
  grid->SetCurrentCol(grid->FindLanguageColumn(doc->GetLanguage(0))->GetIndex());
  // The line break has to be in the native before the edit begins; it is what makes Enter insert a
  // line here, where other cells confirm and move on.
  grid->GetRow(0).Row()->GetNative()->SetAsText(u"two\r\nlines");
  ASSERT_TRUE(grid->BeginEdit(true));
  QTest::keyClicks(grid->Editor(), QStringLiteral("a"));
  QTest::keyClick(grid->Editor(), Qt::Key_Return);
  EXPECT_TRUE(grid->IsEditing());
  // The typed "a" and the empty line after it.
  EXPECT_EQ(grid->Editor()->GetLineCount(), 2);
  grid->EndEdit(false);
}

TEST_F(GridEditTest, LeftAtTheStartOfTheTextLeavesTheCell) {
  ShowMain();
  Translate(Row(0), 0, u"Hallo");
  const int col = grid->GetCurrentColIndex();
  ASSERT_TRUE(grid->BeginEdit(false));
  grid->Editor()->SetCaretIndex(2);
  QTest::keyClick(grid->Editor(), Qt::Key_Left);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(grid->Editor()->CaretIndex(), 1);
  grid->Editor()->SetCaretIndex(0);
  QTest::keyClick(grid->Editor(), Qt::Key_Left);
  EXPECT_FALSE(grid->IsEditing());
  // Columns are ordered by caption within the languages, so the one to the left of German is
  // Arabic. Away from the start of the text the same key only moves the caret.
  EXPECT_EQ(grid->GetCurrentColIndex(), col - 1);
}

}  // namespace
}  // namespace gs::testing
