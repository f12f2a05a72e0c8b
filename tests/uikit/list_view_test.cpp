// The owner-drawn list view and tree view: columns by weight, sort marks,
// the selection by keys and clicks, the owner's events; the tree's nodes,
// rows, keys, clicks and connector lines.
#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "foundation/objects.h"
#include "uikit/list_view.h"
#include "uikit/tree_view.h"

namespace gs {
namespace {

// ---- the list view -----------------------------------------------------------------------------

class ListViewTest : public ::testing::Test {
 protected:
  // The view stores plain pointers while objects_ owns the items. The width adds the frame on both
  // sides so that the viewport comes out at exactly 400 pixels, the figure the tests of widths,
  // grips and text cells build on. The window has to be exposed before keys and clicks are sent to
  // it.
  void SetUp() override {
    for (int i = 0; i < 10; ++i) objects_.push_back(std::make_unique<TGsObject>());
    view_.OnText = [this](int col, int row, TGsObject*, WideString& text) {
      // One character is built from the row number, so this works for rows 0 to 9, which is what
      // the ten items need. The other columns show the same text in every row.
      text = col == 0 ? u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + row)) : texts_[static_cast<std::size_t>(col)];
    };
    view_.OnClick = [this] { ++clicks_; };
    view_.OnItemEdit = [this](TGsObject* item) { edited_ = item; };
    view_.OnItemDelete = [this](TGsObject* item) { deleted_ = item; };
    for (int weight : {2, 1, 1}) view_.AddColumn()->Weight = weight;
    for (auto& object : objects_) view_.AddItem(object.get());
    view_.resize(400 + 2 * view_.frameWidth(), 200);
    view_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    view_.Changed();
  }
  void Key(Qt::Key key) { QTest::keyClick(&view_, key); }
  // The point is in viewport coordinates and holds while the list is not scrolled: with a row
  // height of 20, row 3 would give y = 60 + 10 = 70. The x of 20 lies in the first column.
  QPoint RowPoint(int row) const { return QPoint(20, view_.RowHeight() * row + view_.RowHeight() / 2); }

  // Declared before view_ and therefore destroyed after it, so the view's item pointers stay valid
  // for its whole life.
  std::vector<std::unique_ptr<TGsObject>> objects_;
  std::vector<WideString> texts_{u"", u"second", u"a text far too wide for its narrow column"};
  TMyListView view_;
  int clicks_ = 0;
  TGsObject* edited_ = nullptr;
  TGsObject* deleted_ = nullptr;
};

// The weights 2, 1 and 1 add up to 4, so of 400 pixels the first column gets 400 * 2 / 4 = 200 and
// the others 100 each.
TEST_F(ListViewTest, WeightsSpreadTheWidthAndTheLastColumnEndsAtTheRightEdge) {
  ASSERT_EQ(view_.viewport()->width(), 400);
  EXPECT_EQ(view_.GetColumn(0)->Width, 200);
  EXPECT_EQ(view_.GetColumn(1)->Width, 100);
  EXPECT_EQ(view_.GetColumn(2)->Width, 100);
  EXPECT_EQ(view_.GetColumn(2)->GetRight(), 400);
  // A width under the minimum is raised, not refused: 3 becomes 10, and the header enforces the
  // same limit when a user drags an edge.
  view_.GetColumn(1)->SetWidth(3);
  EXPECT_EQ(view_.GetColumn(1)->Width, 10);  // never below two grips
  EXPECT_EQ(view_.header()->minimumSectionSize(), 10);
}

// Positions count from the left of the view, not of the column. The first inner edge is at 200, so
// 197 and 202 are 3 and 2 pixels away and within a grip of 5 (the minimum width of 10 is two
// grips), while 250 is mid-column. The outer edges at 0 and 400 give the plain arrow although the
// pointer is just as close to them.
TEST_F(ListViewTest, TheResizeCursorShowsWithinAGripOfInnerEdges) {
  const TMyListColumn& first = *view_.GetColumn(0);
  const TMyListColumn& middle = *view_.GetColumn(1);
  const TMyListColumn& last = *view_.GetColumn(2);
  EXPECT_EQ(first.GetCursorAt(2), Qt::ArrowCursor);  // the first column's left edge
  EXPECT_EQ(first.GetCursorAt(197), Qt::SizeHorCursor);
  EXPECT_EQ(middle.GetCursorAt(202), Qt::SizeHorCursor);
  EXPECT_EQ(middle.GetCursorAt(250), Qt::ArrowCursor);
  EXPECT_EQ(last.GetCursorAt(398), Qt::ArrowCursor);  // the last column's right edge
}

TEST_F(ListViewTest, HeaderClicksCycleTheSortStateOfOneColumnOnlyWhenSortingIsOn) {
  // Twenty pixels into the section keeps the click clear of the grips at its edges, where a press
  // would start a resize instead of a sort.
  const int x = view_.header()->sectionViewportPosition(1) + 20;
  QTest::mouseClick(view_.header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
  EXPECT_EQ(view_.GetColumn(1)->SortState(), 0);
  view_.CanSort = true;
  std::vector<int> states;
  for (int i = 0; i < 3; ++i) {
    QTest::mouseClick(view_.header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
    states.push_back(view_.GetColumn(1)->SortState());
  }
  // The states run from unsorted through 1 and 2 back to unsorted, so the third click takes the
  // sorting off again.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 0}));
  view_.GetColumn(1)->SetSortState(2);
  view_.GetColumn(0)->SetSortState(1);
  // Marking column 0 has cleared the mark of column 1: at most one column carries a sort state,
  // and the header's own indicator follows it.
  EXPECT_EQ(view_.GetColumn(1)->SortState(), 0);
  EXPECT_TRUE(view_.header()->isSortIndicatorShown());
  EXPECT_EQ(view_.header()->sortIndicatorSection(), 0);
}

TEST_F(ListViewTest, PageDownSelectsTheLastRowOfThePageThatStartsAtTheCurrentRow) {
  // The height is made up of the header, four rows and the frame at top and bottom, so that the
  // page size is 4 whatever the font gives as row height.
  view_.resize(view_.width(), view_.header()->height() + 4 * view_.RowHeight() + 2 * view_.frameWidth());
  ASSERT_EQ(view_.GetVertPageSize(), 4);
  view_.SetItemIndex(2);
  Key(Qt::Key_PageDown);
  // The current row counts as the first of the page, so the step is one less than the page size: 2
  // + 4 - 1 = 5. From row 8 the sum 11 is cut to the last row, 9, and Page Up goes back by the
  // same 3 to row 6.
  EXPECT_EQ(view_.ItemIndex(), 5);
  view_.SetItemIndex(8);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(view_.ItemIndex(), 9);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(view_.ItemIndex(), 6);
  struct Step {
    Qt::Key key;
    int expected;
  } steps[] = {{Qt::Key_Home, 0}, {Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 9}};
  // Each key starts from the row the one before it left, so the order of the steps matters. Left
  // and Right move by one row like Up and Down, and Left on row 0 stays there.
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(view_.ItemIndex(), step.expected);
  }
}

TEST_F(ListViewTest, ADoubleClickSelectsAndAsksForAnEdit) {
  // Counting restarts here, so that the check below covers the double click alone. The whole
  // double click has to reach the owner as one OnClick.
  clicks_ = 0;
  QTest::mouseDClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(3));
  EXPECT_EQ(view_.ItemIndex(), 3);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(edited_, objects_[3].get());
  EXPECT_EQ(view_.GetSelected(), objects_[3].get());
  EXPECT_EQ(view_.GetSelectedText(), u"Row 3");
}

TEST_F(ListViewTest, DeleteAsksTheOwnerOnlyWithASelection) {
  // Nothing is selected yet, so the key must not call OnItemDelete with a null item; deleted_
  // would stay null in that case too.
  Key(Qt::Key_Delete);
  EXPECT_EQ(deleted_, nullptr);
  view_.SelectItem(objects_[4].get());
  Key(Qt::Key_Delete);
  EXPECT_EQ(deleted_, objects_[4].get());
  EXPECT_EQ(view_.GetCount(), 10);  // the view never removes an item itself
  // DeleteItem takes a row index and drops the row from the view; the object itself still belongs
  // to objects_. As the selected row is the one removed, the selection becomes -1 and does not
  // move on to a neighbour.
  view_.DeleteItem(4);
  EXPECT_EQ(view_.GetCount(), 9);
  EXPECT_EQ(view_.ItemIndex(), -1);
  // Nine rows are left, so 42 is out of range and selects nothing.
  view_.SetItemIndex(42);
  EXPECT_EQ(view_.ItemIndex(), -1);
}

TEST_F(ListViewTest, ARightReleaseOnARowLetsTheOwnerFillTheMenu) {
  TGsObject* menuItem = nullptr;
  view_.OnItemMenu = [&](TGsObject* item, TGsPopupMenu& menu) {
    menuItem = item;
    menu.AddItem(u"Edit", "", nullptr);
  };
  // The click returns while the menu can still be examined, so the menu must not block in a loop
  // of its own. The owner's handler has run by then, as it supplies the entry counted below.
  QTest::mouseClick(view_.viewport(), Qt::RightButton, Qt::NoModifier, RowPoint(2));
  EXPECT_EQ(menuItem, objects_[2].get());
  ASSERT_NE(view_.ItemMenu(), nullptr);
  EXPECT_EQ(view_.ItemMenu()->actions().size(), 1);
  // Closes the popup before the fixture is torn down, so that it does not hold the mouse and
  // keyboard for the next test.
  view_.ItemMenu()->hide();
}

TEST_F(ListViewTest, ATooWideTextEndsInDotsWithinTheCell) {
  const QFontMetrics metrics(view_.font());
  // The narrow column is 100 pixels wide and 8 are taken off for the space around the text, which
  // leaves the 92 checked below.
  const WideString shown = ShortenTextToWidth(metrics, texts_[2], 100 - 8);
  ASSERT_EQ(shown.substr(shown.size() - 3), u"...");
  EXPECT_LE(metrics.horizontalAdvance(QString::fromStdU16String(shown)), 92);
  EXPECT_EQ(ShortenTextToWidth(metrics, u"short", 200), u"short");
  // The dots are kept even where they do not fit: a width of 1 pixel still gives all three, so the
  // result can be wider than asked for.
  EXPECT_EQ(ShortenTextToWidth(metrics, u"\U0001F600\U0001F600\U0001F600", 1), u"...");
  // Never half a surrogate pair.
  const WideString emoji = ShortenTextToWidth(metrics, u"\U0001F600\U0001F600\U0001F600\U0001F600", metrics.horizontalAdvance(QString::fromUtf16(u"\U0001F600...")) + 2);
  // The four emoji take 8 UTF-16 units. The width allows one emoji, the dots and 2 spare pixels,
  // so 2 units remain; a cut by single units could leave 3, the last one half a character.
  EXPECT_EQ(emoji, u"\U0001F600...");
}

TEST_F(ListViewTest, AViewNoTallerThanItsHeaderHasNoPage) {
  // The header takes up all the height inside the frame, so no row has room. The page size must
  // then be 0 and not negative.
  view_.resize(view_.width(), view_.header()->height() + 2 * view_.frameWidth());
  EXPECT_EQ(view_.GetVertPageSize(), 0);
}

TEST_F(ListViewTest, ItIsReachedByClickNotByTab) {
  EXPECT_EQ(view_.focusPolicy(), Qt::ClickFocus);
  // Qt keeps the interface in its own cache, so the test must not delete it.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view_);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("List"));
}

// ---- the tree view -----------------------------------------------------------------------------

class TreeViewTest : public ::testing::Test {
 protected:
  // a (a1, a2 (a21)), b, c (c1)
  void SetUp() override {
    // The fixture holds on to the returned pointers while further children are added, so adding a
    // node must not move the existing ones in memory.
    a_ = tree_.Root().AddChild(u"a");
    a1_ = a_->AddChild(u"a1");
    a2_ = a_->AddChild(u"a2");
    a21_ = a2_->AddChild(u"a21");
    b_ = tree_.Root().AddChild(u"b");
    c_ = tree_.Root().AddChild(u"c");
    c1_ = c_->AddChild(u"c1");
    tree_.resize(200, 300);
    tree_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree_));
  }
  void Key(Qt::Key key) { QTest::keyClick(&tree_, key); }
  // The item's rectangle starts at the label, right of the indentation, so 5 pixels in hits the
  // text. A node under a collapsed parent has no valid rectangle, so its parents must be expanded
  // before this is called.
  QPoint LabelPoint(TMyTreeNode* node) const {
    const QRect rect = tree_.visualRect(tree_.IndexOf(node));
    return QPoint(rect.left() + 5, rect.center().y());
  }
  // The middle of the expand column is half an indentation left of the label. This holds for
  // left-to-right layout; the right-to-left test works out the mirrored point itself.
  QPoint BoxPoint(TMyTreeNode* node) const {
    const QRect rect = tree_.visualRect(tree_.IndexOf(node));
    return QPoint(rect.left() - tree_.Ident() / 2, rect.center().y());
  }

  TMyTreeView tree_;
  TMyTreeNode *a_, *a1_, *a2_, *a21_, *b_, *c_, *c1_;
};

TEST_F(TreeViewTest, NodesKnowTheirPlaceAndExpandAllShowsEveryRow) {
  // The hidden root is level 0, so a is 1, a2 is 2 and a21 is 3.
  EXPECT_EQ(a21_->Level(), 3);
  EXPECT_EQ(a2_->Index(), 1);
  EXPECT_EQ(a2_->PrevSibling(), a1_);
  EXPECT_EQ(a2_->NextSibling(), nullptr);
  EXPECT_EQ(a_->FirstChild(), a1_);
  EXPECT_EQ(a_->LastChild(), a2_);
  EXPECT_EQ(tree_.GetVertCount(), 3);
  tree_.ExpandAll();
  EXPECT_EQ(tree_.GetVertCount(), 7);
  tree_.SetSelected(a21_);
  // Rows count the visible nodes from the top: a 0, a1 1, a2 2, a21 3, then b, c and c1, which
  // makes the 7 rows above.
  EXPECT_EQ(tree_.SelectedRow(), 3);
  EXPECT_TRUE(tree_.isExpanded(tree_.IndexOf(a2_)));
  b_->SetExpanded(true);  // a node without children stays collapsed
  EXPECT_FALSE(b_->Expanded());
}

TEST_F(TreeViewTest, SelectingANodeExpandsItsParents) {
  // Both a and a2 are still collapsed. They have to open, in the nodes and in the Qt view alike,
  // or the current index would point at a row nobody can see.
  tree_.SetSelected(a21_);
  EXPECT_TRUE(a_->Expanded());
  EXPECT_TRUE(a2_->Expanded());
  EXPECT_TRUE(tree_.isExpanded(tree_.IndexOf(a_)));
  EXPECT_EQ(tree_.currentIndex(), tree_.IndexOf(a21_));
}

TEST_F(TreeViewTest, KeysWalkTheVisibleNodes) {
  tree_.SetSelected(a_);
  struct Step {
    Qt::Key key;
    TMyTreeNode* expected;
    const char* what;
  } steps[] = {
      {Qt::Key_Left, a_, "a collapsed node of level 1 stays"},
      {Qt::Key_Right, a_, "a collapsed node expands and stays selected"},
      {Qt::Key_Right, a1_, "an expanded node goes to its first child"},
      {Qt::Key_Right, a1_, "a leaf does nothing"},
      {Qt::Key_Down, a2_, ""},
      {Qt::Key_Down, b_, "a collapsed node is passed over"},
      {Qt::Key_Up, a2_, ""},
      {Qt::Key_Left, a_, "from level 2 on, the parent"},
      {Qt::Key_Left, a_, "an expanded node collapses"},
      {Qt::Key_Down, b_, ""},
      {Qt::Key_End, c_, "the last node, not into a collapsed one"},
      {Qt::Key_Down, c_, "the last node gives itself"},
      {Qt::Key_Home, a_, ""},
      {Qt::Key_Up, a_, "the first node gives itself"},
  };
  // Each key works on the state left by the one before: the first Right opens a and the second one
  // therefore enters it. Taking out or moving a step changes what the later ones should give.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Key(step.key);
    EXPECT_EQ(tree_.Selected(), step.expected) << QString::fromStdU16String(tree_.Selected()->Text()).toStdString();
  }
  // The second Left closed a, and none of the later steps that leave it or come back to it may
  // open it again.
  EXPECT_FALSE(a_->Expanded());
}

TEST_F(TreeViewTest, ClicksOnTheBoxToggleAndOnTheLabelSelect) {
  // This click also makes the row of a1 visible, which the next clicks need to find their points.
  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, Qt::NoModifier, BoxPoint(a_));
  EXPECT_TRUE(a_->Expanded());
  EXPECT_EQ(tree_.Selected(), nullptr);
  // The expand column of a leaf: nothing.
  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, Qt::NoModifier, BoxPoint(a1_));
  EXPECT_EQ(tree_.Selected(), nullptr);
  EXPECT_FALSE(a1_->Expanded());
  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, Qt::NoModifier, LabelPoint(a1_));
  EXPECT_EQ(tree_.Selected(), a1_);
  // Right clicks select only when asked to.
  QTest::mouseClick(tree_.viewport(), Qt::RightButton, Qt::NoModifier, LabelPoint(b_));
  EXPECT_EQ(tree_.Selected(), a1_);
  tree_.SetRightClickSelect(true);
  QTest::mouseClick(tree_.viewport(), Qt::RightButton, Qt::NoModifier, LabelPoint(b_));
  EXPECT_EQ(tree_.Selected(), b_);
  // A double click toggles.
  QTest::mouseDClick(tree_.viewport(), Qt::LeftButton, Qt::NoModifier, LabelPoint(c_));
  EXPECT_EQ(tree_.Selected(), c_);
  // c starts collapsed, so the double click must toggle it an odd number of times; if both presses
  // toggled, it would end up closed again.
  EXPECT_TRUE(c_->Expanded());
}

TEST_F(TreeViewTest, RightToLeftTheBoxIsRightOfTheLabel) {
  tree_.setLayoutDirection(Qt::RightToLeft);
  // Read after the direction is changed, since the mirrored layout moves the label.
  const QRect label = tree_.visualRect(tree_.IndexOf(a_));
  const QPoint box(label.right() + tree_.Ident() / 2, label.center().y());
  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, Qt::NoModifier, box);
  EXPECT_TRUE(a_->Expanded());
  EXPECT_EQ(tree_.Selected(), nullptr);
  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(label.right() - 5, label.center().y()));
  EXPECT_EQ(tree_.Selected(), a_);
}

TEST_F(TreeViewTest, WithAutoExpandAClickOnACollapsedLabelExpandsAndSelects) {
  tree_.SetAutoExpand(true);
  // The point is on the label and not on the box, so the expanding comes from the auto-expand
  // setting.
  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, Qt::NoModifier, LabelPoint(c_));
  EXPECT_EQ(tree_.Selected(), c_);
  EXPECT_TRUE(c_->Expanded());
}

TEST_F(TreeViewTest, UnicodeTextIsShownAsItIsAndScreenReadersSeeATree) {
  // The emoji lies outside the basic plane and takes a surrogate pair, and the Hebrew letters are
  // in logical order: the model must hand out the same units without reversing or splitting them.
  TMyTreeNode* hebrew = tree_.Root().AddChild(u"\u05E9\u05DC\u05D5\u05DD \U0001F600");
  EXPECT_EQ(tree_.model()->data(tree_.IndexOf(hebrew), Qt::DisplayRole).toString(), QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD \U0001F600"));
  hebrew->SetFontColor(Qt::red);
  EXPECT_EQ(tree_.model()->data(tree_.IndexOf(hebrew), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&tree_);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Tree);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Tree"));
}

TEST_F(TreeViewTest, TheFirstNodeHasNoLineAboveItAndALastChildNoneBelow) {
  tree_.ExpandAll();
  // RGB32 pixels are opaque, so they can be compared for equality with the opaque grey of the
  // lines.
  QImage image(tree_.viewport()->size(), QImage::Format_RGB32);
  tree_.viewport()->render(&image);
  // Searches one pixel column from top up to, but not including, bottom. QRect::bottom() is the
  // last row inside the rectangle, hence the + 1 where the search should include it.
  auto greyIn = [&](int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      if (image.pixelColor(x, y) == QColor(0x80, 0x80, 0x80)) return true;
    return false;
  };
  const QRect first = tree_.visualRect(tree_.IndexOf(a_));
  // The expand column begins one indentation left of the label, and the vertical line runs 9
  // pixels into it.
  const int guide = first.left() - tree_.Ident() + 9;
  EXPECT_FALSE(greyIn(guide, first.top(), first.top() + 3));  // above the first box
  EXPECT_TRUE(greyIn(guide, first.bottom() - 3, first.bottom() + 1));  // a has siblings below
  const QRect lastChild = tree_.visualRect(tree_.IndexOf(a21_));
  const int childGuide = lastChild.left() - tree_.Ident() + 9;
  EXPECT_TRUE(greyIn(childGuide, lastChild.top(), lastChild.center().y()));
  // The line of a last child ends at its middle. The search starts 3 pixels lower, so what is
  // drawn at the middle itself does not count.
  EXPECT_FALSE(greyIn(childGuide, lastChild.center().y() + 3, lastChild.bottom() + 1));
}

}  // namespace
}  // namespace gs
