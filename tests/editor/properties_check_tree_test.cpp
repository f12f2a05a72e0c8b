// The include/exclude check tree: which nodes may carry a mark (parents and
// descendants), "Select all" and "Unselect all", selection of hidden nodes,
// key navigation, the scroll bar and the grayed drawing of exclude mode.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "editor/properties/check_tree.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Builds one small tree for the tests; branches start collapsed, and a test that needs a1 or a21
// as a visible row expands them itself.
class CheckTreeTest : public ::testing::Test {
 protected:
  // a (a1, a2 (a21)), b; with the root's AddChild, so they are siblings.
  void SetUp() override {
    // The frame owns the tree, and the tree owns its nodes; the pointers kept here are borrowed
    // and valid as long as frame_.
    tree_ = frame_.TreeView();
    tree_->resize(200, 300);
    a_ = Add(tree_->Root(), u"a");
    a1_ = Add(a_, u"a1");
    a2_ = Add(a_, u"a2");
    a21_ = Add(a2_, u"a21");
    b_ = Add(tree_->Root(), u"b");
    // Logs the text of each node that reports a check change, in the order of the calls.
    tree_->OnCheck = [this](TGsTreeView&, TGsTreeNode* node) { checks_.push_back(WideToUtf8(node->GetText())); };
  }
  // AddChild gives the node a parent, here often the root, unlike AddNode(nullptr), which makes a
  // parentless one.
  static TGsTreeNode* Add(TGsTreeNode* parent, const char16_t* text) {
    TGsTreeNode* node = parent->AddChild();
    node->SetText(text);
    return node;
  }
  // sendEvent delivers the key directly and returns after it was handled, so the tree needs
  // neither focus nor a visible window.
  void Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(tree_, &event);
  }
  std::string SelectedText() const {
    return tree_->Selected() ? WideToUtf8(tree_->Selected()->GetText()) : std::string("(none)");
  }

  TTreeViewFrame frame_;
  TGsTreeView* tree_ = nullptr;
  TGsTreeNode *a_ = nullptr, *a1_ = nullptr, *a2_ = nullptr, *a21_ = nullptr, *b_ = nullptr;
  std::vector<std::string> checks_;
};

TEST_F(CheckTreeTest, ACheckedParentUnchecksItsDescendantsAndBlocksThem) {
  a1_->SetChecked(true);
  a21_->SetChecked(true);
  // Drops the two entries made by the preparation, so the log holds just what checking "a" causes.
  checks_.clear();
  a_->SetChecked(true);
  EXPECT_FALSE(a1_->Checked());
  EXPECT_FALSE(a21_->Checked());
  // a2 was not checked before, so nothing changes for it and it is missing from the log.
  EXPECT_EQ(checks_, (std::vector<std::string>{"a", "a1", "a21"})) << "each change fires OnCheck, depth first";
  EXPECT_FALSE(a1_->CanCheck());
  EXPECT_FALSE(a21_->CanCheck());
  EXPECT_TRUE(b_->CanCheck());
  a_->SetChecked(false);
  EXPECT_TRUE(a21_->CanCheck());
}

TEST_F(CheckTreeTest, TheCheckItemsSettingDecidesWhatCanCarryAMark) {
  // a2 serves as the parent, because it holds a21, and a21 as the leaf. No ancestor is checked, so
  // the setting alone decides.
  struct Case {
    TGsCheckItems items;
    bool parent, leaf;
  } cases[] = {{tvcNone, false, false}, {tvcLeaves, false, true}, {tvcAll, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    tree_->SetCheckItems(c.items);
    EXPECT_EQ(a2_->CanCheck(), c.parent);
    EXPECT_EQ(a21_->CanCheck(), c.leaf);
    EXPECT_EQ(a2_->IsGrayed(), !c.parent);
  }
}

TEST_F(CheckTreeTest, SelectAllMarksEveryEnabledNodeTopDownAndUnselectAllClearsThem) {
  b_->Enabled = false;
  // Going top down matters: checking a parent clears its descendants, so marks set on children
  // first would be lost when their parent followed.
  frame_.SelectAllButton()->click();
  for (TGsTreeNode* node : {tree_->Root(), a_, a1_, a2_, a21_}) EXPECT_TRUE(node->Checked()) << WideToUtf8(node->GetText());
  EXPECT_FALSE(b_->Checked()) << "a disabled node is skipped";
  // The root is marked too, so its top-level nodes cannot be toggled.
  EXPECT_FALSE(a_->CanCheck());
  // Five nodes carry a mark here, yet the count is 1, so it is not a plain tally of Checked().
  EXPECT_EQ(tree_->CheckedCount(), 1);
  frame_.ClearAllButton()->click();
  for (TGsTreeNode* node : {tree_->Root(), a_, a1_, a2_, a21_}) EXPECT_FALSE(node->Checked());
  EXPECT_TRUE(a_->CanCheck());
}

TEST_F(CheckTreeTest, ADoubleClickTogglesTheSelectedNodeOnlyWhenItMayBeMarked) {
  gui_testing::ShowForTest(frame_);
  // a1 needs a visible row before a click position can be worked out for it.
  a_->SetExpanded(true);
  tree_->Select(a1_);
  // The vertical middle of the row: row 2 with a height of 18 gives 2 * 18 + 9 = 45.
  const int y = tree_->RowOf(a1_) * tree_->RowHeight() + tree_->RowHeight() / 2;
  const QPoint point(tree_->TextLeft(*a1_) + 2, y);
  // A scroll area receives its mouse events through the viewport, so the double click goes there.
  QTest::mouseDClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  EXPECT_TRUE(a1_->Checked());
  // Checking "a" clears the mark of a1, so a mark found afterwards could only come from the second
  // double click.
  a_->SetChecked(true);
  tree_->Select(a1_);
  QTest::mouseDClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  EXPECT_FALSE(a1_->Checked()) << "below a checked parent nothing can be marked";
}

TEST_F(CheckTreeTest, SelectingANodeInACollapsedBranchLeavesNoSelection) {
  std::vector<std::string> events;
  tree_->OnBeforeChange = [&](TGsTreeView&, TGsTreeNode*) { events.push_back("before"); };
  tree_->OnAfterChange = [&](TGsTreeView&, TGsTreeNode*) { events.push_back("after"); };
  tree_->Select(b_);
  EXPECT_EQ(SelectedText(), "b");
  // a21 lies below "a", which is still collapsed. The selection of b is lost, and both change
  // events fire although no node ends up selected.
  tree_->Select(a21_);
  EXPECT_EQ(tree_->Selected(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after", "before", "after"}));
}

TEST_F(CheckTreeTest, KeysWalkTheVisibleNodesAndStopAtTheEnds) {
  tree_->Select(a_);
  Key(Qt::Key_Up);
  EXPECT_EQ(SelectedText(), "a") << "Up on the first node keeps it";
  // Right has two steps: it expands a collapsed node first and moves to the first child on the
  // next press.
  Key(Qt::Key_Right);
  EXPECT_TRUE(a_->Expanded());
  Key(Qt::Key_Right);
  EXPECT_EQ(SelectedText(), "a1");
  Key(Qt::Key_Down);
  EXPECT_EQ(SelectedText(), "a2");
  Key(Qt::Key_Down);
  EXPECT_EQ(SelectedText(), "b") << "a2 is collapsed";
  Key(Qt::Key_Down);
  EXPECT_EQ(SelectedText(), "b") << "Down on the last node keeps it";
  a2_->SetExpanded(true);
  Key(Qt::Key_Up);
  EXPECT_EQ(SelectedText(), "a21") << "the previous sibling's last visible descendant";
  Key(Qt::Key_Left);
  EXPECT_EQ(SelectedText(), "a2");
  // Left is the mirror image: from a leaf it goes to the parent, as above, and on an expanded node
  // it collapses it.
  Key(Qt::Key_Left);
  EXPECT_FALSE(a2_->Expanded());
  Key(Qt::Key_Home);
  EXPECT_EQ(SelectedText(), "a");
  Key(Qt::Key_End);
  EXPECT_EQ(SelectedText(), "b");
}

TEST_F(CheckTreeTest, TopLevelNodesWithoutAParentHaveNoSiblingsToWalkTo) {
  TGsTreeView view;
  // Without a parent there is no child list to find a neighbour in, so NextSibling() is null and
  // Down stays put. End still reaches the last node.
  TGsTreeNode* first = view.AddNode(nullptr);
  first->SetText(u"first");
  TGsTreeNode* second = view.AddNode(nullptr);
  second->SetText(u"second");
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(first->NextSibling(), nullptr);
  view.Select(first);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&view, &down);
  EXPECT_EQ(view.Selected(), first);
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(&view, &end);
  EXPECT_EQ(view.Selected(), second);
  EXPECT_TRUE(second->CanCheck()) << "parentless";
}

TEST_F(CheckTreeTest, TheScrollBarShowsOnlyWhenTheRowsDoNotFit) {
  gui_testing::ShowForTest(frame_);
  // Showing the frame can lay out the tree again, so the size is set once more before the rows are
  // measured.
  tree_->resize(200, 300);
  tree_->UpdateScrollBar();
  EXPECT_EQ(tree_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Rows are at least 18 pixels high, so 40 of them need 720 pixels or more, against a tree height
  // of 300. No UpdateScrollBar() follows: adding nodes has to update the bar itself.
  for (int i = 0; i < 40; ++i) Add(tree_->Root(), u"row");
  EXPECT_EQ(tree_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  tree_->Select(tree_->Root()->LastChild());
  EXPECT_GT(tree_->TopRow(), 0) << "the selection is scrolled into view";
  // The last row sits at the bottom edge: with 45 rows and 16 visible the top row would be 29.
  EXPECT_EQ(tree_->TopRow(), tree_->TotalRows() - tree_->VisibleRows());
}

TEST_F(CheckTreeTest, InExcludeModeACheckedNodeIsGrayedAndShowsTheExcludeMark) {
  tree_->SetCheckMode(cmExclude);
  b_->SetChecked(true);
  EXPECT_TRUE(b_->IsGrayed());
  // Compares addresses: the node hands out the shared image itself, not an equal copy.
  EXPECT_EQ(&b_->GetCheckImage(), &TGsTreeView::ExcludeImage());
  EXPECT_FALSE(a_->IsGrayed());
  tree_->SetCheckMode(cmInclude);
  EXPECT_FALSE(b_->IsGrayed());
  EXPECT_EQ(&b_->GetCheckImage(), &TGsTreeView::IncludeImage());
  EXPECT_EQ(TGsTreeView::IncludeImage().size(), QSize(17, 18));
  EXPECT_EQ(tree_->RowHeight() % 2, 0);
  // The mark is 18 pixels high, so a lower row would cut it off.
  EXPECT_GE(tree_->RowHeight(), 18);
}

TEST_F(CheckTreeTest, AFrameLoadsItsFileOnceForEachNewName) {
  struct TCountingFrame : TTreeViewFrame {
    int loads = 0;
    void LoadFile() override { ++loads; }
  } frame;
  frame.SetFileName("a.xml");
  frame.SetFileName("a.xml");
  frame.Reload();
  // The first SetFileName loads, the repeated name does not, and Reload() loads regardless of the
  // name: 1 + 0 + 1.
  EXPECT_EQ(frame.loads, 2);
}

}  // namespace
}  // namespace gs
