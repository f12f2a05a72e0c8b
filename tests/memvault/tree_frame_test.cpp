// The tree frames: a long native text takes several lines while focused
// and one again after, long translations always do, hidden nodes are not
// rows, and the header's click reverses the order.
#include "memvault/tree_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>

#include "memvault/tm_browser.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

const WideString kLong =
    u"A message long enough to need more than one line in a narrow column of the tree, and then some more words";

// The parent takes ownership, so the returned pointer is good as long as the tree keeps the node.
// The status follows the kind, as a native text has no translation status.
TTmEditNode* Item(TTmEditNode& parent, TTmNodeKind kind, const WideString& text) {
  auto n = std::make_unique<TTmEditNode>();
  n->Kind = kind;
  n->Text = text;
  n->Status = kind == nkNative ? esNative : esTranslated;
  return parent.AddChild(std::move(n));
}

// The group is created expanded, because rows under a collapsed one would have no rectangle to
// measure.
TTmEditNode* Group(TTmNodeTree& tree, TTmNodeKind kind, const WideString& text) {
  auto n = std::make_unique<TTmEditNode>();
  n->Kind = kind;
  n->Text = text;
  n->Expanded = true;
  return tree.AddTop(std::move(n));
}

// A view lays out lazily, so the layout is forced before measuring; otherwise visualRect could
// still give the height from before the focus moved. Column 1 holds the text.
int RowHeight(TTmVirtualTreeFrame& frame, TTmEditNode* node) {
  frame.VT()->doItemsLayout();
  return frame.VT()->visualRect(frame.Model()->IndexOf(node, 1)).height();
}

TEST(TreeFrame, AFocusedLongNativeTextTakesSeveralLinesAndShrinksAfter) {
  TTmBrowser browser;
  TTmNodeTree& tree = browser.NativeTree();
  TTmEditNode* doc = Group(tree, nkDocument, u"doc {English}");
  TTmEditNode* longNode = Item(*doc, nkNative, kLong);
  TTmEditNode* shortNode = Item(*doc, nkNative, u"Short");
  TTmVirtualTreeFrame frame(browser, tree, false);
  // The frame is kept narrow so that kLong can't fit on one line.
  frame.resize(220, 300);
  gui_testing::ShowForTest(frame);
  frame.Refresh();
  frame.FitColumns();
  // The short row serves as the unit of height, which keeps the test independent of font and
  // style.
  const int single = RowHeight(frame, shortNode);
  EXPECT_EQ(RowHeight(frame, longNode), single);
  // Making the long node current is what lets it grow; moving to the short one below must shrink
  // it again.
  frame.VT()->setCurrentIndex(frame.Model()->IndexOf(longNode, 1));
  EXPECT_GT(RowHeight(frame, longNode), 2 * single) << "several lines while focused";
  frame.VT()->setCurrentIndex(frame.Model()->IndexOf(shortNode, 1));
  EXPECT_EQ(RowHeight(frame, longNode), single) << "one line again";
}

TEST(TreeFrame, TranslationsWrapAlwaysAndHiddenNodesAreNoRows) {
  TTmBrowser browser;
  TTmNodeTree& tree = browser.TranslationTree();
  TTmEditNode* german = Group(tree, nkLanguage, u"German");
  TTmEditNode* longNode = Item(*german, nkTranslation, kLong);
  Item(*german, nkTranslation, u"Zwei")->Visible = false;
  Item(*german, nkTranslation, u"Drei");
  TTmVirtualTreeFrame frame(browser, tree, true);
  frame.resize(220, 300);
  gui_testing::ShowForTest(frame);
  frame.Refresh();
  frame.FitColumns();
  // The group has three children, but the hidden "Zwei" gets no row, which leaves two.
  ASSERT_EQ(frame.Model()->rowCount(frame.Model()->IndexOf(german, 0)), 2);
  // The group's own row is a single line and serves as the measure here.
  EXPECT_GT(RowHeight(frame, longNode), 2 * RowHeight(frame, german));

  // The header's click on the text column sorts the other way round.
  frame.VT()->header()->sectionClicked(1);
  EXPECT_EQ(frame.SortDirection(), Qt::DescendingOrder);
  // Sorting reorders the nodes themselves, hidden ones included: descending gives "Zwei", "Drei"
  // and then kLong, which starts with "A".
  EXPECT_EQ(german->Children.front()->Text, u"Zwei");
  EXPECT_EQ(german->Children.back()->Text, kLong);
}

TEST(TreeFrame, RowsReadLaterReachTheViewWithTheGroupsTheyBring) {
  TTmBrowser browser;
  TTmNodeTree& tree = browser.NativeTree();
  TTmEditNode* english = Group(tree, nkDocument, u"doc {English}");
  Item(*english, nkNative, u"One");
  TTmTreeModel model(browser, tree, false);
  Item(*english, nkNative, u"Two");
  // The node is added to the tree first and the model told afterwards, with the index of the first
  // new child: "One" is 0, so "Two" starts at 1.
  model.RowsAppended(english, 1);
  EXPECT_EQ(model.rowCount(model.IndexOf(english, 0)), 2);
  TTmEditNode* german = Group(tree, nkDocument, u"doc {German}");
  Item(*german, nkNative, u"Eins");
  // The German group is new to the model as well. Reporting its children from index 0 must also
  // bring in the group's own top row.
  model.RowsAppended(german, 0);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("doc {German}"));
  EXPECT_EQ(model.rowCount(model.index(1, 0)), 1);
}

}  // namespace
}  // namespace gs
