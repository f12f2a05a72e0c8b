// The popup menu builder, the menu control, the owner-drawn list with rows of
// their own heights, the hint window and the control bases they stand on.
#include <QAccessible>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "uikit/html_help.h"
#include "uikit/list_controls.h"
#include "uikit/popup_menu.h"

namespace gs {
namespace {

// ---- the popup menu builder ------------------------------------------------------------------

std::vector<std::string> Captions(const QMenu& menu) {
  // Lists a single level, with "-" for a separator. Submenus appear by their caption and are
  // checked by passing their own menu.
  std::vector<std::string> captions;
  for (QAction* item : menu.actions()) captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
  return captions;
}

// The builder keeps track of the open level: BeginSubMenu goes one down, EndSubMenu one up, and
// AddItem adds wherever that leaves it. So "Second" lands beside "Deeper" and not inside it.
TEST(PopupMenuTest, ItemsGoToTheOpenSubMenuAndBackToTheLevelAbove) {
  TGsPopupMenu menu;
  int clicked = 0;
  menu.AddItem(u"Open", "", [&] { ++clicked; });
  menu.BeginSubMenu(u"More", "");
  menu.AddItem(u"First", "", nullptr);
  menu.BeginSubMenu(u"Deeper", "");
  menu.AddItem(u"Inner", "", nullptr);
  menu.EndSubMenu();
  menu.AddItem(u"Second", "", nullptr);
  menu.EndSubMenu();
  menu.AddSeparator();
  // The values after the handler are enabled, checked, radio and tag; the checks below read back
  // disabled, checked and 7.
  menu.AddItem(u"Close", "", nullptr, false, true, false, 7);
  menu.EndSubMenu();  // unpaired: stays at the root
  menu.AddItem(u"Last", "", nullptr);

  EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Open", "More", "-", "Close", "Last"}));
  QMenu* more = menu.actions()[1]->menu();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(Captions(*more), (std::vector<std::string>{"First", "Deeper", "Second"}));
  EXPECT_EQ(Captions(*more->actions()[1]->menu()), (std::vector<std::string>{"Inner"}));
  auto* close = static_cast<TGsMenuItem*>(menu.actions()[3]);
  EXPECT_FALSE(close->isEnabled());
  EXPECT_TRUE(close->isChecked());
  EXPECT_EQ(close->Tag, 7);
  menu.actions()[0]->trigger();
  EXPECT_EQ(clicked, 1);
}

// The context is looked up when a name is set, not when it is read. After the map changes,
// ProjectTree still gives 120, while a different name is looked up afresh and gives 0 when the map
// lacks it.
TEST(PopupMenuTest, HelpNamesGiveTheContextOfTheMapAndAreLookedUpOnce) {
  HtmlHelp().LoadMapFromText("ProjectTree=120\nGridCell=130\n");
  TGsPopupMenu menu;
  TGsMenuItem* known = menu.AddItem(u"Tree", "ProjectTree", nullptr);
  TGsMenuItem* unknown = menu.AddItem(u"Other", "NoSuchTopic", nullptr);
  EXPECT_EQ(known->HelpContext(), 120);
  EXPECT_EQ(unknown->HelpContext(), 0);
  HtmlHelp().LoadMapFromText("ProjectTree=999\n");
  known->SetHelpName("ProjectTree");  // the same name: the map is not asked again
  EXPECT_EQ(known->HelpContext(), 120);
  known->SetHelpName("Unmapped");
  EXPECT_EQ(known->HelpContext(), 0);
  // The map belongs to the shared help object, so it is emptied for the tests that follow.
  HtmlHelp().LoadMapFromText("");
}

TEST(PopupMenuTest, RadioItemsOfOneLevelExcludeEachOther) {
  TGsPopupMenu menu;
  // The item starts out checked, so triggering the other one has a mark to remove. No action group
  // is set up here; the menu has to link its radio items itself.
  TGsMenuItem* a = menu.AddItem(u"A", "", nullptr, true, true, true);
  TGsMenuItem* b = menu.AddItem(u"B", "", nullptr, true, false, true);
  b->trigger();
  EXPECT_TRUE(b->isChecked());
  EXPECT_FALSE(a->isChecked());
}

// ---- the owner-drawn list ----------------------------------------------------------------------

class TSampleList : public TMyListControl {
 public:
  // The model of the list: its size is the row count and each entry a row's own height. The
  // control adds 2 to each, so 18 makes a row of 20. Call Refill after changing it, so the scroll
  // range and the picture follow.
  std::vector<int> heights;
  int changes = 0;
  int menus = 0;
  std::vector<std::pair<int, bool>> drawn;  // index, selected
  int GetCount() const override { return static_cast<int>(heights.size()); }
  int GetItemHeight(int index) const override { return heights[static_cast<std::size_t>(index)]; }
  void Refill() {
    UpdateScrollBars();
    viewport()->update();
  }

 protected:
  void SelectionChanged() override { ++changes; }
  void FillMenu(TGsPopupMenu& menu) override {
    // Counted before the caption is made, so the first menu reads "Item 1". The number is a single
    // character, which limits it to nine builds.
    ++menus;
    menu.AddItem(WideString(u"Item ") + static_cast<char16_t>(u'0' + menus), "", nullptr);
  }
  void DrawItem(QPainter& canvas, int index, int margin, bool, bool selected, int height, int width, int top) override {
    drawn.emplace_back(index, selected);
    canvas.drawText(QRect(margin, top, width, height), Qt::AlignLeft, QString::number(index));
  }
};

class ListControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame is added on both sides so that the viewport is exactly 100 high. The row and page
    // numbers in the tests rest on that.
    list_.resize(200, 100 + 2 * list_.frameWidth());
    list_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list_));
  }
  void Key(Qt::Key key) { QTest::keyClick(&list_, key); }
  TSampleList list_;
};

TEST_F(ListControlTest, AnEmptyListSelectsNothingWhateverHappens) {
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home}) {
    Key(key);
    EXPECT_EQ(list_.ItemIndex(), -1);
  }
  QTest::mouseClick(list_.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(list_.ItemIndex(), -1);
  // With no rows the page sizes are 0 rather than negative, so a page key has nowhere to go.
  EXPECT_EQ(list_.GetVertPageBefore(0), 0);
  EXPECT_EQ(list_.GetVertPageAfter(0), 0);
}

TEST_F(ListControlTest, KeysMoveByRowsAndByCountedPages) {
  // The current row counts as part of the page, so a full page moves four rows: from 1, rows 1 to
  // 5 fit and PageDown lands on 5. The next press reaches 9, the last row, where Down stays. The
  // letter key at the end changes nothing.
  list_.heights = std::vector<int>(10, 18);  // rows of 20: five on a page
  list_.Refill();
  list_.SetItemIndex(0);
  struct Step {
    Qt::Key key;
    int expected;
  } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_PageDown, 5}, {Qt::Key_PageDown, 9}, {Qt::Key_Down, 9},
               {Qt::Key_PageUp, 5}, {Qt::Key_Up, 4}, {Qt::Key_Home, 0}, {Qt::Key_End, 9}, {Qt::Key_A, 9}};
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(list_.ItemIndex(), step.expected) << QTest::toString(step.key);
  }
  // The position is counted in rows. Five of ten rows fit, so with row 9 selected the first row
  // shown is 5.
  EXPECT_EQ(list_.VertPos(), 5);  // the current row stays in view
  EXPECT_GT(list_.changes, 0);
}

TEST_F(ListControlTest, ARowTallerThanTheListMakesPagesOfOneRow) {
  // Row 1 is taller than the 100 pixel viewport, so not even one row fits a page. The page size
  // still comes out as 1, otherwise the page keys would be stuck on that row.
  list_.heights = {30, 300, 30};
  list_.Refill();
  EXPECT_EQ(list_.GetVertPageBefore(1), 1);
  EXPECT_EQ(list_.GetVertPageAfter(1), 1);
  list_.SetItemIndex(1);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(list_.ItemIndex(), 2);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(list_.ItemIndex(), 1);
}

TEST_F(ListControlTest, ClicksSelectTheRowUnderThePointAndItemAtCountsHeights) {
  // The rows cover 0 to 9, 10 to 39, 40 to 49 and 50 to 59. The checks take both edges of the
  // second row, and 65 lies below the last row and gives -1.
  list_.heights = {8, 28, 8, 8};  // rows 10, 30, 10, 10
  list_.Refill();
  EXPECT_EQ(list_.ItemAt(5), 0);
  EXPECT_EQ(list_.ItemAt(10), 1);
  EXPECT_EQ(list_.ItemAt(39), 1);
  EXPECT_EQ(list_.ItemAt(45), 2);
  EXPECT_EQ(list_.ItemAt(65), -1);
  // The right button selects too, so that the menu applies to the row under the pointer.
  QTest::mouseClick(list_.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 20));
  EXPECT_EQ(list_.ItemIndex(), 1);
  EXPECT_TRUE(list_.hasFocus());
  if (list_.Menu()) list_.Menu()->hide();
}

TEST_F(ListControlTest, EachRightClickBuildsTheMenuAnew) {
  list_.heights = {18, 18};
  list_.Refill();
  QTest::mouseClick(list_.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_NE(list_.Menu(), nullptr);
  EXPECT_EQ(list_.Menu()->actions()[0]->text(), QStringLiteral("Item 1"));
  list_.Menu()->hide();
  QTest::mouseClick(list_.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  // The changed caption proves that the old items were replaced; a menu that was merely added to
  // would still begin with "Item 1".
  EXPECT_EQ(list_.Menu()->actions()[0]->text(), QStringLiteral("Item 2"));
  list_.Menu()->hide();
  EXPECT_EQ(list_.menus, 2);
}

// The colour of a pixel of the selected row, drawn without the focus.
QColor UnfocusedSelectionColour(TSampleList& list) {
  list.clearFocus();
  QImage image(list.viewport()->size(), QImage::Format_RGB32);
  // Rendering into an image paints at once, with no wait for a paint event. With rows of 20, y =
  // 25 lies in row 1, and x = 150 is well clear of the number drawn at the left.
  list.viewport()->render(&image);
  return image.pixelColor(150, 25);
}

// Three looks without the focus: ShowSelection keeps the full active highlight, HideSelection
// without it leaves the row white, and with both off the row is still marked in some colour other
// than white.
TEST_F(ListControlTest, ShowSelectionKeepsTheHighlightWithoutTheFocusAndHideSelectionHidesIt) {
  list_.heights = {18, 18, 18};
  list_.Refill();
  list_.SetItemIndex(1);
  const QColor highlight = list_.palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_EQ(UnfocusedSelectionColour(list_), highlight);
  list_.SetShowSelection(false);
  list_.SetHideSelection(true);
  EXPECT_EQ(UnfocusedSelectionColour(list_), QColor(Qt::white));
  list_.SetHideSelection(false);
  EXPECT_NE(UnfocusedSelectionColour(list_), QColor(Qt::white));
}

TEST_F(ListControlTest, TheWheelScrollsThreeRowsAndTheBarFollowsTheModel) {
  list_.heights = std::vector<int>(40, 18);
  list_.Refill();
  ASSERT_TRUE(list_.VertBarShown());
  // An angle of -120 is one notch of a usual wheel, turned towards the user, and moves the list
  // three rows down.
  QWheelEvent wheel(QPointF(10, 10), list_.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(list_.viewport(), &wheel);
  EXPECT_EQ(list_.VertPos(), 3);
  EXPECT_EQ(list_.verticalScrollBar()->value(), 3);
  // The other direction: moving the bar has to move the list as well, so the two cannot drift
  // apart.
  list_.verticalScrollBar()->setValue(20);
  EXPECT_EQ(list_.VertPos(), 20);
  list_.VertScroll(scBottom);
  // Of 40 rows five fit, so the furthest first row is 40 - 5 = 35.
  EXPECT_EQ(list_.VertPos(), 35);
}

TEST_F(ListControlTest, TheMiddleButtonDoesNotTakeTheFocus) {
  list_.heights = {18};
  list_.Refill();
  list_.clearFocus();
  QTest::mouseClick(list_.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_FALSE(list_.hasFocus());
  // The left click is the counter-check: without it the test would also pass on a list that took
  // no focus from the mouse at all.
  QTest::mouseClick(list_.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(list_.hasFocus());
}

// The list paints its own rows, so it has to tell assistive tools through its accessible interface
// what it is.
TEST_F(ListControlTest, ScreenReadersSeeAList) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list_);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::List);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("List"));
}

TEST(HintWindowTest, LinesArePaintedOnTheTooltipColourInsideTheBorder) {
  TMyHintWindow hint;
  hint.Lines = {u"first line", u"\u05E9\u05DC\u05D5\u05DD"};
  hint.resize(120, 50);
  QImage image(hint.size(), QImage::Format_RGB32);
  hint.render(&image);
  // The border differs by side: the bottom right corner is black and the top left one light grey.
  // The point (110, 45) lies inside it and past the text, so it shows the plain background.
  EXPECT_EQ(image.pixelColor(119, 49), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(image.pixelColor(110, 45), hint.palette().color(QPalette::ToolTipBase));
  bool ink = false;
  // Looks for one fully black pixel where the first line is drawn. The search starts 4 pixels in,
  // so that the black border cannot be taken for text, and stops at the first hit.
  for (int x = 4; x < 60 && !ink; ++x)
    for (int y = 4; y < 20 && !ink; ++y) ink = image.pixelColor(x, y) == QColor(Qt::black);
  EXPECT_TRUE(ink);
  EXPECT_TRUE(hint.windowFlags() & Qt::ToolTip);
}

}  // namespace
}  // namespace gs
