// The project tree: rows, selection by keyboard and mouse, expander boxes,
// paths and the popup menu.
#include <QMenu>
#include <QTest>

#include <vector>

#include "editor/views/document_view.h"
#include "editor/views/node_tree.h"
#include "exchange/program_classes.h"
#include "project/document_double.h"
#include "tools/gui_test_support.h"
#include "uikit/popup_menu.h"

namespace gs {
namespace {

using testing::TTestDocument;
using testing::TTestNode;
using testing::TTestTarget;

// All / Target0 (collapsed) / Folder0, Folder1 / Leaf; Target1 without children.
struct Tree {
  // The program's classes first: the test double's stand-ins are entered
  // only where the program has none.
  static std::unique_ptr<TTestDocument> Make() {
    RegisterProgramClasses();
    return testing::MakeDocument();
  }
  // This initializer runs before the constructor body, so the classes are registered and the
  // document exists when the body creates nodes in it.
  std::unique_ptr<TTestDocument> doc = Make();
  TNode* target0;
  TNode* folder0;
  TNode* folder1;
  TNode* leaf;
  TNode* target1;
  Tree() {
    target0 = doc->FindOrCreateNodeOf<TTestTarget>(u"Target0");
    folder0 = target0->FindOrCreateNodeOf<TTestNode>(u"Folder0");
    folder1 = target0->FindOrCreateNodeOf<TTestNode>(u"Folder1");
    leaf = folder0->FindOrCreateNodeOf<TTestNode>(u"Leaf");
    target1 = doc->FindOrCreateNodeOf<TTestTarget>(u"Target1");
    // The document itself is not in this list and stays expanded, so a fresh tree shows three
    // rows: the document, Target0 and Target1.
    for (TNode* n : {target0, folder0, folder1, leaf, target1}) n->SetExpanded(false);
  }
};

class NodeTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size matters to the tests that use fixed points: x = 290 must still lie inside the view,
    // and the rows must fit without scrolling.
    view_.resize(300, 400);
    view_.show();
    // A fatal failure here makes the test framework skip the test body, so no test sends input to
    // a window that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    tree_ = &view_;
    tree_->SetDocument(t_.doc.get());
  }
  // Keys go to the tree widget itself, while the mouse clicks below go to its viewport, whose
  // coordinates the points use.
  void Key(int key) { QTest::keyClick(tree_, static_cast<Qt::Key>(key)); }
  // The centre of a visible node's row, at x inside its caption or its box.
  QPoint CaptionPoint(TNode* node) {
    // The row is the node's index among the visible nodes, counted from the top with no scroll
    // offset. Target1 in the collapsed tree has index 2, so a row height of 20 would give y = 2 *
    // 20 + 10 = 50. A node hidden under a collapsed parent is not found and yields the row below
    // the last one, so expand its parents first.
    const std::vector<TNode*> nodes = tree_->VisibleNodes();
    const int row = static_cast<int>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
    const int rh = tree_->GetRowHeight();
    // Each level indents by one row height; the 20 pixels beyond that reach into the caption.
    return QPoint(node->GetLevel() * rh + 20, row * rh + rh / 2);
  }
  QPoint BoxPoint(TNode* node) {
    QPoint p = CaptionPoint(node);
    // Same row as the caption, but 18 pixels plus one image width further left, which lands 2
    // pixels inside the expander box.
    p.setX(node->GetLevel() * tree_->GetRowHeight() + 2 - TNodeTree::kImageWidth);
    return p;
  }

  // Declared before the view, so it is destroyed after it and the document outlives the tree that
  // shows it.
  Tree t_;
  TNodeTree view_;
  TNodeTree* tree_ = nullptr;
};

TEST_F(NodeTreeTest, VisibleNodesFollowTheExpandedOnes) {
  EXPECT_EQ(tree_->VisibleNodes(), (std::vector<TNode*>{t_.doc.get(), t_.target0, t_.target1}));
  // The node is expanded directly, not through the tree, and the tree's list must follow without a
  // further call. Folder0 stays collapsed, so Leaf is missing from the expected rows.
  t_.target0->SetExpanded(true);
  EXPECT_EQ(tree_->VisibleNodes(),
            (std::vector<TNode*>{t_.doc.get(), t_.target0, t_.folder0, t_.folder1, t_.target1}));
  EXPECT_EQ(tree_->GetVertCount(), 5);
}

TEST_F(NodeTreeTest, KeysWalkTheVisibleNodes) {
  tree_->SelectNode(t_.doc.get());
  struct Step {
    int key;
    // A pointer to member lets the table name a node of the fixture's tree; the loop resolves it
    // against t_.
    TNode* Tree::*expected;
  };
  // Home, then Down onto the collapsed target; Right expands it, Right again
  // enters it; Up to the parent; End onto the last target; Down stays.
  const Step steps[] = {{Qt::Key_Down, &Tree::target0}, {Qt::Key_Right, &Tree::target0},
                        {Qt::Key_Right, &Tree::folder0}, {Qt::Key_Down, &Tree::folder1},
                        {Qt::Key_Up, &Tree::folder0},    {Qt::Key_Left, &Tree::target0},
                        {Qt::Key_End, &Tree::target1},   {Qt::Key_Down, &Tree::target1},
                        {Qt::Key_Right, &Tree::target1}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    Key(s.key);
    EXPECT_EQ(tree_->GetSelectedNode(), t_.*s.expected);
  }
  // The Left step began on the collapsed Folder0, so it only moved to the parent and left Target0
  // expanded.
  EXPECT_TRUE(t_.target0->IsExpanded());
  // Left collapses an expanded node before it moves to the parent.
  tree_->SelectNode(t_.target0);
  Key(Qt::Key_Left);
  EXPECT_FALSE(t_.target0->IsExpanded());
  EXPECT_EQ(tree_->GetSelectedNode(), t_.target0);
  Key(Qt::Key_Home);
  EXPECT_EQ(tree_->GetSelectedNode(), t_.doc.get());
  Key(Qt::Key_Left);  // nothing at the document
  EXPECT_EQ(tree_->GetSelectedNode(), t_.doc.get());
  EXPECT_TRUE(t_.doc->IsExpanded());
}

TEST_F(NodeTreeTest, SelectingADeepNodeExpandsItsParents) {
  tree_->SelectNode(t_.leaf);
  EXPECT_TRUE(t_.target0->IsExpanded());
  EXPECT_TRUE(t_.folder0->IsExpanded());
  // Rows count from 0: document 0, Target0 1, Folder0 2, Leaf 3.
  EXPECT_EQ(tree_->GetSelectedRow(), 3);
}

TEST_F(NodeTreeTest, AClickInTheExpanderBoxOnlyToggles) {
  tree_->SelectNode(t_.target0);
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, BoxPoint(t_.target0));
  EXPECT_TRUE(t_.target0->IsExpanded());
  EXPECT_EQ(tree_->GetSelectedNode(), t_.target0);
  // The point is computed after the expansion, which is what gives Folder1 a row at all, here row
  // 3.
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, CaptionPoint(t_.folder1));
  EXPECT_EQ(tree_->GetSelectedNode(), t_.folder1);
  // The box must toggle Target0 although another node, Folder1, is selected.
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, BoxPoint(t_.target0));
  EXPECT_FALSE(t_.target0->IsExpanded());
  // Far right of every caption: nothing.
  EXPECT_EQ(tree_->NodeAtPoint(290, CaptionPoint(t_.target0).y()), nullptr);
}

TEST_F(NodeTreeTest, AClickRightOfTheBoxExpandsWhenTheOptionSaysSo) {
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, CaptionPoint(t_.target0));
  EXPECT_FALSE(t_.target0->IsExpanded());
  tree_->SetTreeOptions(TNodeTree::kExpandOnClick);
  // Moves the selection away first, so that finding Target0 selected below proves the second click
  // did it.
  tree_->SelectNode(t_.target1);
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, CaptionPoint(t_.target0));
  EXPECT_TRUE(t_.target0->IsExpanded());
  EXPECT_EQ(tree_->GetSelectedNode(), t_.target0);
}

TEST_F(NodeTreeTest, ATreeWithoutDocumentIgnoresKeysAndClicks) {
  tree_->SetDocument(nullptr);
  Key(Qt::Key_Down);
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, QPoint(30, 5));
  EXPECT_EQ(tree_->GetSelectedNode(), nullptr);
  EXPECT_EQ(tree_->GetVertCount(), 0);
  EXPECT_EQ(tree_->GetContentWidth(), 0);
}

// Pixels of the viewport that are not white.
int InkedPixels(TNodeTree& tree) {
  // Grabbing renders the viewport at once, so no paint event has to be awaited after the document
  // changes.
  const QImage image = tree.viewport()->grab().toImage();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++inked;
  return inked;
}

TEST_F(NodeTreeTest, TheNodesPaintTheirLinesAndNoDocumentPaintsNothing) {
  // The bound is loose because the exact number of pixels depends on the font and how it is drawn.
  EXPECT_GT(InkedPixels(*tree_), 50);
  tree_->SetDocument(nullptr);
  EXPECT_EQ(InkedPixels(*tree_), 0);
}

TEST_F(NodeTreeTest, RowsAreEvenAndAtLeastAsHighAsTheImages) {
  for (int size : {6, 7, 8, 9, 10, 11, 12, 14}) {
    SCOPED_TRACE(size);
    TCanvasFont font;
    font.Size = size;
    tree_->SetTreeFont(font);
    // The height without images is measured first; the round before left the images switched on.
    tree_->SetShowImages(false);
    const int plain = tree_->GetRowHeight();
    EXPECT_EQ(plain % 2, 0);
    tree_->SetShowImages(true);
    // Images only ever raise the row: if they were 16 high, a plain height of 14 would become 16
    // and one of 20 would stay.
    EXPECT_EQ(tree_->GetRowHeight(), std::max(plain, TNodeTree::kImageHeight));
  }
}

TEST_F(NodeTreeTest, PathsGoBackToTheDeepestNodeThatExists) {
  tree_->SelectNode(t_.leaf);
  std::vector<WideString> path;
  tree_->WritePath(path);
  EXPECT_EQ(path, (std::vector<WideString>{t_.doc->GetName(), u"Target0", u"Folder0", u"Leaf"}));
  tree_->SelectNode(t_.target1);
  // Index 2 is Folder0's place. The walk matches the document and Target0, then stops at the
  // unknown name, and the Leaf entry after it no longer counts. Target1 was selected first so that
  // the move to Target0 shows.
  path[2] = u"Gone";
  tree_->GoToPath(path);
  EXPECT_EQ(tree_->GetSelectedNode(), t_.target0);
  // An empty path names no node, so the selection stays where it was.
  tree_->GoToPath({});
  EXPECT_EQ(tree_->GetSelectedNode(), t_.target0);
}

TEST(DocumentTreeTest, ThePopupMenuEndsWithTheTreeOptions) {
  Tree t;
  TDocumentTree tree;
  tree.resize(200, 200);
  tree.SetDocument(t.doc.get());
  // The call has to return while the menu is still open, since the checks below read its actions.
  tree.ShowPopup(5, 500);  // below every node: the document's items, then the tree's
  ASSERT_NE(tree.GetPopupMenu(), nullptr);
  const QList<QAction*> actions = tree.GetPopupMenu()->actions();
  ASSERT_FALSE(actions.isEmpty());
  EXPECT_EQ(actions.back()->text().toStdString(), "Options...");
  EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
  tree.GetPopupMenu()->close();
}

}  // namespace
}  // namespace gs
