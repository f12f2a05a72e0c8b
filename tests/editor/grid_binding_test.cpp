/*
 * Checks that the grid and the view interface around it stay in step. A document, node,
 * environment, desktop or command goes in through the view and its effect is read from the bound
 * TGrid, or the grid is changed and the view is asked. GridOfView gives the grid behind a view, so
 * both sides can be compared. The tests scan the INI document first and give the view its document
 * before its node.
 */
#include "editor/grid/grid_view_binding.h"

#include "editor/grid/grid_selection.h"

#include "editor/views/desktop.h"
#include "editor/views/document_view.h"
#include "editor/views/environment.h"
#include "grid_test_support.h"

namespace gs::testing {
namespace {

class GridBindingTest : public GridTest {};

TEST_F(GridBindingTest, TheDocumentViewShowsTheSelectedNodesRowsInTheGrid) {
  TIniTarget* target = ScanIni();
  TDocumentView view;
  view.resize(900, 600);
  gui_testing::ShowForTest(view);
  view.SetDocument(doc.get());
  TGrid* bound = GridOfView(view.GetGrid());
  ASSERT_NE(bound, nullptr);
  view.SetNode(target->FindNode(u"Main"));
  EXPECT_EQ(bound->GetRowCount(), 2);
  EXPECT_EQ(view.GetGrid()->GetRowCount(), 2);
  EXPECT_EQ(view.GetGrid()->GetCurrentRow(), 0);
  EXPECT_EQ(WideToUtf8(view.GetGrid()->GetCurrentRowContext()), "Caption");
  // Contexts are bare here because the node is Main itself. With the whole target as the node, the
  // desktop test below gets "Other.Hint" for its row.
  EXPECT_EQ(view.GetGrid()->FindRowByContext(u"Title"), 1);
  EXPECT_EQ(WideToUtf8(view.GetGrid()->GetCurrentRowObject()->GetNative()->GetAsText()), "Main window");

  // The view's language switches reach the columns.
  EXPECT_TRUE(view.GetGrid()->IsLanguageVisible(2));
  view.GetGrid()->SetLanguageVisible(2, false);
  EXPECT_FALSE(bound->FindLanguageColumn(doc->GetLanguage(2))->IsVisible());
  // Taking the document away must also empty the grid, with no separate call to reset the node.
  view.SetDocument(nullptr);
  EXPECT_EQ(bound->GetRowCount(), 0);
}

TEST_F(GridBindingTest, SettingsAndDesktopGoThroughTheViewsForms) {
  TIniTarget* target = ScanIni();
  TGrid* bound = nullptr;
  QWidget parent;
  IGridView* view = CreateTranslationGridView(&parent);
  bound = GridOfView(view);
  ASSERT_NE(bound, nullptr);
  parent.resize(800, 400);
  bound->resize(800, 400);
  gui_testing::ShowForTest(parent);
  view->SetDocument(doc.get());
  view->SetNode(target);

  TEnvironment environment;
  environment.Grid.Options = 0x01;
  environment.Grid.LongThreshold = 45;
  // The font is changed in a local copy and handed back through StoreFont before the environment
  // is applied.
  TCanvasFont font = environment.Grid.Font;
  font.Name = u"Courier New";
  font.Size = 12;
  environment.Grid.StoreFont(font);
  view->ApplyEnvironment(environment);
  EXPECT_EQ(bound->GetOptions(), 0x01);
  EXPECT_EQ(bound->GetLongThreshold(), 45);
  EXPECT_EQ(bound->GetFontName(), u"Courier New");
  EXPECT_EQ(bound->GetFontSize(), 12);
  // A fresh environment, so the changed values found in it can only have come from the grid.
  TEnvironment stored;
  view->StoreEnvironment(stored);
  EXPECT_EQ(stored.Grid.LongThreshold, 45);
  EXPECT_EQ(stored.Grid.Font.Name, u"Courier New");

  // Every setting is moved off its default before storing: a column shown, a language hidden, the
  // filter narrowed and the last of the three rows made current.
  bound->FindColumnByClassName("TRowStatusCol")->SetVisible(true);
  bound->FindLanguageColumn(doc->GetLanguage(1))->SetVisible(false);
  bound->Filter().TranslationStatuses = TTranslationStatuses{tsNotReady};
  bound->SetCurrentRow(2);
  TDesktop desktop;
  view->StoreDesktop(desktop);
  // The two default fields, TContextCol and TNativeCol, plus the status column just shown, which
  // therefore has index 2.
  ASSERT_EQ(desktop.FieldCount(), 3);
  EXPECT_EQ(desktop.GetField(2).Class, "TRowStatusCol");
  // Language 1 is hidden and left out, so entry 1 of the desktop is language 2 of the document.
  ASSERT_EQ(desktop.LanguageCount(), 2);
  EXPECT_EQ(desktop.GetLanguage(1).Lang, doc->GetLanguage(2)->GetFullLocaleCode());
  EXPECT_EQ(WideToUtf8(desktop.Row), "Other.Hint");

  // The settings are put back by hand first; otherwise the checks below would pass even if
  // ApplyDesktop did nothing.
  bound->FindColumnByClassName("TRowStatusCol")->SetVisible(false);
  bound->FindLanguageColumn(doc->GetLanguage(1))->SetVisible(true);
  bound->Filter().SetDefaults();
  view->ApplyDesktop(desktop);
  EXPECT_TRUE(bound->FindColumnByClassName("TRowStatusCol")->IsVisible());
  EXPECT_FALSE(bound->FindLanguageColumn(doc->GetLanguage(1))->IsVisible());
  EXPECT_EQ(bound->Filter().TranslationStatuses, TTranslationStatuses{tsNotReady});

  // A fresh desktop lists the columns the grid shows by default.
  EXPECT_EQ(DefaultDesktopFields(), (std::vector<AnsiString>{"TContextCol", "TNativeCol"}));
}

// The main window's commands act on the real grid through the view: the
// rows of the selection, the kind and sorting of a column, the filter's
// state, and the row and column selections of the Row and Column menus.
TEST_F(GridBindingTest, TheMainWindowsCommandsReachTheGrid) {
  TIniTarget* target = ScanIni();
  QWidget parent;
  IGridView* view = CreateTranslationGridView(&parent);
  TGrid* bound = GridOfView(view);
  ASSERT_NE(bound, nullptr);
  parent.resize(800, 400);
  bound->resize(800, 400);
  gui_testing::ShowForTest(parent);
  view->SetDocument(doc.get());
  view->SetNode(target);
  ASSERT_EQ(view->GetRowCount(), 3);
  EXPECT_EQ(view->GetRowObject(1), bound->GetRow(1).Row());
  // One past the last row gives null.
  EXPECT_EQ(view->GetRowObject(3), nullptr);

  int changes = 0;
  view->OnChange = [&] { ++changes; };
  view->SetCurrentRow(1);
  ASSERT_TRUE(view->CanRunCommand(gcSelectRow));
  view->RunCommand(gcSelectRow);
  EXPECT_TRUE(bound->Selection().ContainsRow(1));
  EXPECT_FALSE(bound->Selection().ContainsRow(0));
  EXPECT_TRUE(bound->Selection().ContainsCell(bound->GetColumnCount() - 1, 1));
  EXPECT_EQ(view->GetSelectedRows(), std::vector<TRow*>{bound->GetRow(1).Row()});
  view->SelectAll();
  // The current row 1 leads the list although row 0 stands above it, so callers can't take the
  // result to be in grid order.
  const std::vector<TRow*> all = view->GetSelectedRows();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], bound->GetRow(1).Row());  // the current row first

  int native = -1;
  // The native column is looked up by kind, so the test doesn't depend on its position.
  for (int i = 0; i < view->GetColumnCount(); ++i)
    if (view->GetColumnKind(i) == gckNative) native = i;
  ASSERT_GE(native, 0);
  EXPECT_TRUE(view->IsColumnReadOnly(native));
  EXPECT_EQ(view->GetColumnKind(view->GetColumnCount()), gckNone);
  // The sort commands act on the current column, so it has to be set first.
  view->SetCurrentColumn(native);
  view->RunCommand(gcSortDescending);
  EXPECT_EQ(view->GetSortOrder(native), gsoDescending);
  // Descending puts "Main window" above "Hello", so the row of Title moves from index 1 to 0.
  EXPECT_EQ(WideToUtf8(bound->GetRow(0).Row()->GetNative()->GetAsText()), "Main window");

  EXPECT_FALSE(view->IsFilterChanged());
  EXPECT_FALSE(view->CanRunCommand(gcDefaultFilter));
  // The filter is changed on the grid directly; the view must notice it and offer the command that
  // resets it.
  bound->Filter().TranslationStatuses = TTranslationStatuses{tsNotReady};
  EXPECT_TRUE(view->IsFilterChanged());
  EXPECT_TRUE(view->CanRunCommand(gcDefaultFilter));
  view->RunCommand(gcDefaultFilter);
  EXPECT_FALSE(view->IsFilterChanged());
  // Only a lower bound, so one step may report more than one change.
  EXPECT_GE(changes, 3);
}

}  // namespace
}  // namespace gs::testing
