/*
 * Tests what the grid shows and how it moves: which rows a node yields, column order and widths,
 * sorting, paging, the link between current column and current language, and the saved desktop
 * state. Tests mostly scan an ini text into a document, build the grid over it and select a node,
 * in that order. Mouse tests work out their points from the column edges and the header height and
 * send them to the viewport. The later tests replace overridable methods and callbacks to see what
 * keys and the header menu set off, and change languages or desktop state around a layout.
 */
#include <QTest>

#include "editor/grid/grid_strings.h"
#include "grid_test_support.h"
#include "project/document/undo.h"
#include "tools/expect_throw.h"

namespace gs::testing {
namespace {

class GridModelTest : public GridTest {};

TEST_F(GridModelTest, RowsOfATargetComeDepthFirstWithoutTransientChildren) {
  TIniTarget* target = ScanIni();
  TNode* main = target->FindNode(u"Main");
  // On failure the log of the scan is printed, since a missing section usually means that the scan
  // went wrong.
  ASSERT_NE(main, nullptr) << ::testing::PrintToString(LogLines());
  TNode* transient = AddTransient(*main, u"Preview", u"Sample", u"Transient text");
  MakeGrid();

  grid->SetNode(target);
  EXPECT_EQ(Contexts(), (std::vector<std::string>{"Main.Caption", "Main.Title", "Other.Hint"}));
  EXPECT_EQ(grid->GetCurrentRowIndex(), 0);

  // Below the section the prefix is gone; the transient node shows its own
  // rows only when it is selected, without a prefix.
  grid->SetNode(main);
  EXPECT_EQ(Contexts(), (std::vector<std::string>{"Caption", "Title"}));
  grid->SetNode(transient);
  ASSERT_EQ(transient->GetRowCount(), 1);
  ASSERT_NE(transient->GetRow(0)->GetNative(), nullptr);
  EXPECT_EQ(WideToUtf8(transient->GetRow(0)->GetNative()->GetAsText()), "Transient text");
  EXPECT_EQ(Contexts(), (std::vector<std::string>{"Sample"}));
}

TEST_F(GridModelTest, NodeWithoutRowsLeavesNoCurrentRow) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  ASSERT_GT(grid->GetRowCount(), 0);
  grid->SetNode(doc->FindNode(u"nothing-here"));
  EXPECT_EQ(grid->GetRowCount(), 0);
  // Gives the grid rows again, so that the missing current row below is the work of the empty node
  // and not left over from before.
  grid->SetNode(target->FindNode(u"Main"));
  auto empty = std::make_unique<TTransientGridNode>();
  empty->SetName(u"Empty");
  TNode* emptyNode = target->AddChild(std::move(empty));
  grid->SetNode(emptyNode);
  EXPECT_EQ(grid->GetCurrentRow(), nullptr);
  grid->LoadRows();
  // The index is 0 even though there is no row, so only GetCurrentRow tells whether a current row
  // exists.
  EXPECT_EQ(grid->GetCurrentRowIndex(), 0);
  EXPECT_EQ(grid->GetCurrentRow(), nullptr);
}

TEST_F(GridModelTest, VisibleColumnsAreOrderedByKindThenCaption) {
  ScanIni();
  MakeGrid();
  // All fixed columns are shown; together with the three languages that gives the seventeen
  // captions below. The languages are sorted by caption among themselves, although the document
  // holds German, Japanese, Arabic.
  for (int i = 0; i < grid->GetFixedColumnCount(); ++i) grid->GetFixedColumn(i)->SetVisible(true);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Index", "Data type", "Component", "Property", "Context", "Native",
                                                  "Old native", "Arabic", "German", "Japanese",
                                                  "Translation comment", "Translation status", "Max characters",
                                                  "Max pixels", "Message string", "Row comment", "Row status"}));
  // The current language's column is the current column.
  EXPECT_EQ(WideToUtf8(grid->GetCurrentColumn()->GetCaption()), "German");
}

TEST_F(GridModelTest, TranslateOnlyProjectHidesRowsWhoseShownTranslationsAreAllHidden) {
  TIniTarget* target = ScanIni();
  TNode* main = target->FindNode(u"Main");
  TRow& title = RowOf(*main, u"Title");
  // Title is hidden in all three languages, Caption in German alone, so the two rows part ways
  // once the flags count.
  for (int language = 0; language < 3; ++language) title.GetTranslation(language)->SetHidden(true);
  TRow& caption = RowOf(*main, u"Caption");
  caption.GetTranslation(0)->SetHidden(true);  // Japanese and Arabic still show it
  MakeGrid();

  grid->SetNode(main);
  EXPECT_EQ(Contexts(), (std::vector<std::string>{"Caption", "Title"}));
  // Until now the hidden flags had no effect and both rows were listed; the exchanged state makes
  // them count at the next Reload.
  doc->SetExchanged(true);
  grid->Reload();
  EXPECT_EQ(Contexts(), (std::vector<std::string>{"Caption"}));
  // With only the German column shown, the caption's shown translation is
  // hidden too.
  grid->FindLanguageColumn(doc->GetLanguage(1))->SetVisible(false);
  // Only shown language columns are asked. With Japanese and Arabic gone, German alone decides,
  // and there the caption is hidden.
  grid->FindLanguageColumn(doc->GetLanguage(2))->SetVisible(false);
  grid->Reload();
  EXPECT_TRUE(Contexts().empty());
  // A row hidden by its own flag is hidden whatever its translations say.
  grid->FindLanguageColumn(doc->GetLanguage(1))->SetVisible(true);
  caption.SetHidden(true);
  grid->Reload();
  EXPECT_TRUE(Contexts().empty());
}

TEST_F(GridModelTest, FourColumnsFillTheClientWidthAndResizingMovesOnlyTheRightOnes) {
  TIniTarget* target = ScanIni();
  // Without Arabic four columns remain: Context, Native, German and Japanese.
  doc->GetLanguage(2)->SetColumnVisible(false);
  MakeGrid(1012);
  grid->SetNode(target);
  ASSERT_EQ(grid->viewport()->width(), 1012);
  ASSERT_EQ(grid->GetColumnCount(), 4);
  int sum = 0;
  for (int i = 0; i < 4; ++i) sum += grid->GetColumn(i)->GetWidth();
  // Twelve pixels to the left of the first column belong to no column, so a viewport of 1012
  // leaves 1000 to share, 250 for each of the four.
  EXPECT_EQ(grid->GetColumn(0)->GetLeft(), 12);
  EXPECT_EQ(sum, 1000);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(grid->GetColumn(i)->GetLeft(), grid->GetColumn(i - 1)->GetRight());

  const int firstWidth = grid->GetColumn(0)->GetWidth();
  grid->ResizeColumn(*grid->GetColumn(1), 300);
  EXPECT_EQ(grid->GetColumn(0)->GetWidth(), firstWidth);
  EXPECT_EQ(grid->GetColumn(1)->GetWidth(), 300);
  // The columns to the right share what is left: 1000 - 250 - 300 = 450, which makes 225 each. The
  // first column lies to the left and keeps its width.
  EXPECT_EQ(grid->GetColumn(2)->GetWidth(), 225);
  EXPECT_EQ(grid->GetColumn(3)->GetRight(), 1012);

  // Showing one more column makes them all equally wide again.
  grid->FindColumnByClassName("TIndexCol")->SetVisible(true);
  ASSERT_EQ(grid->GetColumnCount(), 5);
  // Five columns share the 1000 pixels; the width of 300 set by hand is given up.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid->GetColumn(i)->GetWidth(), 200) << i;
}

TEST_F(GridModelTest, DraggingABorderKeepsFifteenPixelsEachSide) {
  TIniTarget* target = ScanIni();
  doc->GetLanguage(2)->SetColumnVisible(false);
  MakeGrid(1012);
  grid->SetNode(target);
  TGridCol* second = grid->GetColumn(1);
  // The right edge of the second column, with two more columns beyond it that have to keep their
  // minimum during the drag.
  const int border = second->GetRight();
  QWidget* surface = grid->viewport();
  const int y = grid->GetHeaderHeight() / 2;
  // One pixel left of the edge still grabs the border; the second drag below starts two pixels to
  // the right of it and takes hold of the same column.
  QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(border - 1, y));
  ASSERT_TRUE(grid->Sizing().Active);
  QTest::mouseMove(surface, QPoint(0, y));
  EXPECT_EQ(grid->Sizing().CurrentX, second->GetLeft() + 15 - 1);
  QTest::mouseMove(surface, QPoint(1011, y));
  // Both columns to the right need 15 pixels, so the line stops at 1012 - 30 - 1 = 981 however far
  // the mouse goes.
  EXPECT_EQ(grid->Sizing().CurrentX, 1012 - 2 * 15 - 1);
  QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(1011, y));
  EXPECT_FALSE(grid->Sizing().Active);
  EXPECT_EQ(grid->GetColumn(2)->GetWidth(), 15);
  EXPECT_EQ(grid->GetColumn(3)->GetWidth(), 15);
  EXPECT_EQ(grid->GetColumn(3)->GetRight(), 1012);
  // The narrowest the dragged column itself gets.
  const int right = second->GetRight();
  QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(right + 2, y));
  QTest::mouseMove(surface, QPoint(0, y));
  QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(0, y));
  EXPECT_EQ(second->GetWidth(), 15);
}

TEST_F(GridModelTest, HeaderClicksCycleAscendingDescendingAndTreeOrder) {
  TIniTarget* target = ScanIni("[Main]\nB=beta\nA=Alpha\nC=gamma\n");
  MakeGrid();
  grid->SetNode(target->FindNode(u"Main"));
  TGridCol* native = grid->FindColumnKind(gkNative);
  auto natives = [this] {
    std::vector<std::string> out;
    for (int i = 0; i < grid->GetRowCount(); ++i)
      out.push_back(WideToUtf8(grid->GetRow(i).Row()->GetNative()->GetAsText()));
    return out;
  };
  // Taken from the grid before any sorting, so the third click is compared with the order actually
  // loaded.
  const std::vector<std::string> treeOrder = natives();
  QWidget* surface = grid->viewport();
  // The middle of the header cell, well away from the borders, where a press would start resizing.
  const QPoint header((native->GetScreenLeft() + native->GetScreenRight()) / 2, grid->GetHeaderHeight() / 2);
  QTest::mouseClick(surface, Qt::LeftButton, {}, header);
  EXPECT_EQ(natives(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  QTest::mouseClick(surface, Qt::LeftButton, {}, header);
  EXPECT_EQ(natives(), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
  QTest::mouseClick(surface, Qt::LeftButton, {}, header);
  EXPECT_EQ(natives(), treeOrder);
  // After ascending and descending the third click ends the sorting, so the next one would begin a
  // new round.
  EXPECT_EQ(native->GetSorting(), gsNone);
}

TEST_F(GridModelTest, PagingStopsAtTheEnds) {
  std::string ini = "[Main]\n";
  // The keys run from K100 to K159, more rows than fit into a grid 200 pixels high, so paging has
  // to scroll.
  for (int i = 0; i < 60; ++i) ini += "K" + std::to_string(100 + i) + "=Text " + std::to_string(i) + "\n";
  TIniTarget* target = ScanIni(ini);
  MakeGrid(600, 200);
  grid->SetNode(target->FindNode(u"Main"));
  ASSERT_EQ(grid->GetRowCount(), 60);
  QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 59);
  QTest::keyClick(grid.get(), Qt::Key_PageDown);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 59);
  // Asked before the key is pressed, because the size of a page is measured back from row 59.
  const int page = grid->GetVertPageBefore(59);
  QTest::keyClick(grid.get(), Qt::Key_PageUp);
  // A page moves one row less than it holds, so one row stays in view as a link, but it moves by
  // at least one row.
  EXPECT_EQ(grid->GetCurrentRowIndex(), 59 - std::max(page - 1, 1));
  QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(grid.get(), Qt::Key_PageUp);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 0);
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(grid->GetCurrentRowIndex(), 1);
  QTest::keyClick(grid.get(), Qt::Key_PageDown);
  EXPECT_GT(grid->GetCurrentRowIndex(), 1);
  // Paging down from row 1 puts that row at the top, unless the last possible scroll position
  // comes first.
  EXPECT_EQ(grid->FirstShownRow(), std::min(1, grid->VertLimit()));
}

TEST_F(GridModelTest, HidingTheCurrentLanguageMakesTheLastShownLanguageCurrent) {
  ScanIni();
  MakeGrid();
  ASSERT_EQ(doc->GetCurrentLanguageIndex(), 0);
  const int before = doc->UndoStack().Count();
  grid->FindLanguageColumn(doc->GetLanguage(0))->SetVisible(false);
  // Last means last in document order: index 2 is Arabic, although Japanese stands furthest right
  // in the grid.
  EXPECT_EQ(doc->GetCurrentLanguageIndex(), 2);
  // Hiding the column and changing the language are recorded as two entries, so it takes two undos
  // to get German back as the current language.
  EXPECT_EQ(doc->UndoStack().Count(), before + 2);
  doc->UndoStack().Undo();
  doc->UndoStack().Undo();
  EXPECT_EQ(doc->GetCurrentLanguageIndex(), 0);
}

TEST_F(GridModelTest, ClickingATranslationColumnSwitchesTheCurrentLanguage) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  TTranslationCol* japanese = grid->FindLanguageColumn(doc->GetLanguage(1));
  int row = -1, col = -1;
  // A few pixels below the header, which is inside the first row.
  const int y = grid->GetHeaderHeight() + 3;
  ASSERT_TRUE(grid->CellAt(japanese->GetScreenLeft() + 5, y, row, col));
  EXPECT_EQ(col, japanese->GetIndex());
  // The click moves the current column and the document's language together; the checks before it
  // show that the point lies in the Japanese column.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(japanese->GetScreenLeft() + 5, y));
  EXPECT_EQ(grid->GetCurrentColIndex(), japanese->GetIndex());
  EXPECT_EQ(doc->GetCurrentLanguageIndex(), 1);
}

TEST_F(GridModelTest, DesktopStateRestoresColumnsWidthsAndFilter) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  grid->FindColumnByClassName("TRowCommentCol")->SetVisible(true);
  grid->FindLanguageColumn(doc->GetLanguage(2))->SetVisible(false);
  grid->Filter().TextOptions.Include(toCaseSensitive);
  TGridDesktopState state;
  grid->SaveToDesktop(state);
  // Only shown columns are saved: Context, Native and Row comment among the fixed ones, German and
  // Japanese among the languages.
  ASSERT_EQ(state.Columns.size(), 3u);
  EXPECT_EQ(state.Columns[2].Name, "TRowCommentCol");
  ASSERT_EQ(state.Languages.size(), 2u);

  // Each saved change is reversed first, so what is found after loading has come from the state.
  grid->Filter().SetDefaults();
  grid->FindColumnByClassName("TRowCommentCol")->SetVisible(false);
  grid->FindLanguageColumn(doc->GetLanguage(2))->SetVisible(true);
  grid->LoadFromDesktop(state);
  EXPECT_TRUE(grid->Filter().TextOptions.Has(toCaseSensitive));
  EXPECT_TRUE(grid->FindColumnByClassName("TRowCommentCol")->IsVisible());
  EXPECT_FALSE(grid->FindLanguageColumn(doc->GetLanguage(2))->IsVisible());
  // Three fixed columns and two languages.
  EXPECT_EQ(grid->GetColumnCount(), 5);
}

TEST_F(GridModelTest, WithoutDocumentNothingIsShownAndTheChangeIsReported) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  int changes = 0;
  // Installed after the node was selected, so it counts only what removing the document reports.
  grid->OnChange = [&changes](TGrid&) { ++changes; };
  grid->SetDocument(nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(grid->GetRowCount(), 0);
  EXPECT_EQ(grid->GetCurrentRow(), nullptr);
  EXPECT_EQ(grid->GetTranslationColumnCount(), 0);
  grid->repaint();  // paints the background alone
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

// A grid that records where editing and the selection would act.
class TRecordingGrid : public TGrid {
 public:
  // One entry per call in the order of the calls, with row and column where the hook acts on the
  // current cell.
  std::vector<std::string> Calls;

 protected:
  // The selection hooks note the current cell at the moment of the call and do not pass on to the
  // base class. The cell therefore tells whether a hook runs before or after the cursor moves.
  void SelectionAnchorToCurrent() override { Calls.push_back("anchor " + Cell()); }
  void SelectionExtendToCurrent() override { Calls.push_back("extend " + Cell()); }
  void SelectionSelectCurrent() override { Calls.push_back("select " + Cell()); }
  // Returning true reports the key as handled, and no editor is opened that would take the keys
  // that follow.
  bool BeginTypedEdit(const QString& text) override {
    Calls.push_back("type " + text.toStdString());
    return true;
  }
  bool BeginKeptEdit() override {
    Calls.push_back("keep");
    return true;
  }
  bool ClearSelectedCells() override {
    Calls.push_back("clear");
    return true;
  }

 private:
  std::string Cell() const { return std::to_string(GetCurrentRowIndex()) + "," + std::to_string(GetCurrentColIndex()); }
};

class GridHooksTest : public GridTest {};

TEST_F(GridHooksTest, KeysReachTheSelectionAndEditingHooks) {
  std::string ini = "[Main]\n";
  for (int i = 0; i < 8; ++i) ini += "K" + std::to_string(i) + "=Text " + std::to_string(i) + "\n";
  TIniTarget* target = ScanIni(ini);
  // Set up by hand because the grid has to be of the recording class. The raw pointer is kept for
  // the checks, as ownership moves to the fixture's grid below.
  auto recording = std::make_unique<TRecordingGrid>();
  TRecordingGrid* raw = recording.get();
  recording->resize(600, 300);
  gui_testing::ShowForTest(*recording);
  recording->SetDocument(doc.get());
  recording->SetNode(target->FindNode(u"Main"));
  recording->SetCurrentRow(2);
  grid = std::move(recording);
  // Drops what selecting the node and the row may have recorded.
  raw->Calls.clear();
  // The first Shift+Down anchors at row 2 before moving and then extends to row 3; the next two
  // only extend, to 4 and 5. Down without Shift starts a new selection at row 6. Column 3 is
  // German, after Context, Native and Arabic.
  for (int i = 0; i < 3; ++i) QTest::keyClick(raw, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(raw, Qt::Key_Down);
  // The German column is current (the current language's).
  EXPECT_EQ(raw->Calls,
            (std::vector<std::string>{"anchor 2,3", "extend 3,3", "extend 4,3", "extend 5,3", "select 6,3"}))
      << ::testing::PrintToString(raw->Calls);
  raw->Calls.clear();
  QTest::keyClick(raw, Qt::Key_A);
  QTest::keyClick(raw, Qt::Key_F2);
  QTest::keyClick(raw, Qt::Key_Delete);
  QTest::keyClick(raw, Qt::Key_Backspace);
  // Delete clears the cells, while Backspace arrives as typed text holding the character \b.
  EXPECT_EQ(raw->Calls, (std::vector<std::string>{"type a", "keep", "clear", "type \b"}));
}

TEST_F(GridHooksTest, SwappingTheOnlyLanguageColumnKeepsItsWidth) {
  TIniTarget* target = ScanIni();
  doc->GetLanguage(1)->SetColumnVisible(false);
  doc->GetLanguage(2)->SetColumnVisible(false);
  MakeGrid();
  grid->SetNode(target);
  TTranslationCol* german = grid->FindLanguageColumn(doc->GetLanguage(0));
  // Moves the first border so that German no longer has an even third; a column that was simply
  // laid out afresh would then show a different width.
  grid->ResizeColumn(*grid->GetColumn(0), 200);
  const int width = german->GetWidth();
  grid->SwapLanguageColumn(doc->GetLanguage(0), doc->GetLanguage(2));
  EXPECT_FALSE(german->IsVisible());
  TTranslationCol* arabic = grid->FindLanguageColumn(doc->GetLanguage(2));
  EXPECT_TRUE(arabic->IsVisible());
  EXPECT_EQ(grid->GetVisibleTranslationColumnCount(), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Context", "Native", "Arabic"}));
  // The new column takes over the width of the one it replaces, give or take a pixel.
  EXPECT_NEAR(arabic->GetWidth(), width, 1);
}

TEST_F(GridHooksTest, HeaderMenuHideGoesThroughTheUndoHook) {
  ScanIni();
  MakeGrid();
  std::vector<std::string> hidden;
  // The menu entry only calls this handler; the handler hides the column itself, which lets its
  // owner put the step on an undo stack.
  grid->OnHideColumn = [&hidden](TGridCol& column) {
    hidden.push_back(column.ClassName());
    column.SetVisible(false);
  };
  // Keeps the action of the hide entry and ignores the others. Submenus return the menu itself, so
  // an entry nested in one would be found as well.
  struct TMenu : IGsPopupMenu {
    std::function<void()> hide;
    void AddItem(const TEntry& entry) override {
      if (entry.HelpTopic == "GridColHide") hide = entry.Action;
    }
    void AddSeparator() override {}
    IGsPopupMenu& AddSubmenu(const WideString&, const std::string&) override { return *this; }
  } menu;
  grid->FindColumnKind(gkContext)->BuildPopupMenu(menu);
  ASSERT_TRUE(menu.hide);
  menu.hide();
  EXPECT_EQ(hidden, (std::vector<std::string>{"TContextCol"}));
  // Looking up by kind finds shown columns only, so a hidden one gives null.
  EXPECT_EQ(grid->FindColumnKind(gkContext), nullptr);
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

TEST_F(GridHooksTest, ADeletedLanguageTakesItsColumnAlongWhileTheLayoutWaits) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target);
  ASSERT_EQ(grid->GetTranslationColumnCount(), 3);
  // The layout is held back while the language disappears; its column still has to go at once,
  // because it belongs to a language the document no longer has.
  grid->SuspendLayout();
  doc->DeleteLanguage(1);
  grid->LanguagesChanged();
  EXPECT_EQ(grid->GetTranslationColumnCount(), 2);
  for (int i = 0; i < grid->GetColumnCount(); ++i) EXPECT_NE(WideToUtf8(grid->GetColumn(i)->GetCaption()), "Japanese");
  // Painting before the layout resumes must manage with the two remaining language columns.
  grid->repaint();
  grid->ResumeLayout();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Context", "Native", "Arabic", "German"}));
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

TEST_F(GridHooksTest, AFreshDesktopAfterANarrowStartShowsEvenColumns) {
  // The grid first lays its columns out in a narrow window, then the
  // program applies a desktop that lists only the fixed columns.
  TIniTarget* target = ScanIni();
  MakeGrid(30, 100);
  grid->SetNode(target);
  TGridDesktopState fresh;
  // No language is listed in this state, and the current one, German, is shown all the same.
  fresh.Columns = {{"TContextCol", 100}, {"TNativeCol", 100}};
  grid->LoadFromDesktop(fresh);
  // Less the 12 pixels at the left, 612 leaves 600 for three columns, 200 each. The widths from
  // the 30 pixel start must not carry over into the shares.
  grid->resize(612, 300);
  // Lets outstanding resize and layout events arrive before the widths are read.
  QApplication::processEvents();
  ASSERT_EQ(grid->viewport()->width(), 612);
  ASSERT_EQ(Captions(), (std::vector<std::string>{"Context", "Native", "German"}));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(grid->GetColumn(i)->GetWidth(), 200, 1) << i;
}

}  // namespace
}  // namespace gs::testing
