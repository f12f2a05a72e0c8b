// The VCL form nodes' tree dialogs: the components of a form stream as a
// nested, expanded tree, and the Select Node tree of form nodes with their
// derived nodes below them.
#include "editor/forms/vcl_tree_dialogs.h"

#include <gtest/gtest.h>

#include "exchange/program_classes.h"
#include "platform/dialog_registry.h"
#include "project/document_double.h"
#include "targets/windows/vcl/vcl_form_nodes.h"
#include "uikit/qt_text.h"

namespace gs {
namespace {

// Properties and objects are plain items alike, so Button1 has two children: its Left property and
// the Inner panel.
TEST(VclComponentsDialogTest, ShowsTheStreamsItemsNestedAndExpanded) {
  std::vector<TVclComponentItem> items{
      {u"Caption = 'Main'", {}},
      {u"object Button1: TButton", {{u"Left = 8", {}}, {u"object Inner: TPanel", {{u"Top = 2", {}}}}}},
  };
  TVclComponentsDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("VCL Components"));
  dialog.Load(u"object Form1: TForm1", items);
  // The caption passed to Load replaces the general title the dialog starts with.
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("object Form1: TForm1"));
  QTreeWidget* tree = dialog.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* button = tree->topLevelItem(1);
  ASSERT_EQ(button->childCount(), 2);
  // The path is Button1, its second child Inner, then Inner's first child, so the third level is
  // checked as well.
  EXPECT_EQ(button->child(1)->child(0)->text(0), QStringLiteral("Top = 2"));
  EXPECT_TRUE(button->isExpanded());
  EXPECT_TRUE(button->child(1)->isExpanded());
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
  // An empty stream leaves the tree empty.
  dialog.Load({}, {});
  EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST(VclTreeDialogTest, DerivedNodesBelowTheirAncestorAndTheFocusedOneSelected) {
  RegisterProgramClasses();
  auto doc = testing::MakeDocument({u"de"});
  TNode* target = doc->FindOrCreateNodeOf<testing::TTestTarget>(u"Program");
  auto* base = target->FindOrCreateNodeOf<TVclFormNode>(u"TBaseForm");
  auto* derived = target->FindOrCreateNodeOf<TVclFormNode>(u"TDerivedForm");
  auto* other = target->FindOrCreateNodeOf<TVclFormNode>(u"TOtherForm");
  // This link alone puts the derived form below the base form in the tree.
  derived->SetAncestorNode(base);
  TVclTreeDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Node"));
  // The derived node is not in the list handed over. The dialog reaches it through its ancestor,
  // and still selects it as the focused node.
  dialog.Load({base, other}, derived);
  QTreeWidget* tree = dialog.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), ToQString(derived->GetCaption()));
  EXPECT_EQ(dialog.GetSelectedNode(), derived);
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(dialog.GetSelectedNode(), other);
  // Without a current item the dialog gives no node, so a caller has to expect null.
  tree->setCurrentItem(nullptr);
  EXPECT_EQ(dialog.GetSelectedNode(), nullptr);
  // The link between the two nodes is undone before the document that owns them goes away.
  derived->SetAncestorNode(nullptr);
}

TEST(VclTreeDialogTest, RegisteredForTheFormNodesCommands) {
  // The commands ask the registry for a dialog by its interface, so both interfaces must have a
  // creator after this call.
  RegisterVclTreeDialogs();
  EXPECT_NE(Dialogs().TryCreate<IVclComponentsDialog>(), nullptr);
  EXPECT_NE(Dialogs().TryCreate<IVclTreeDialog>(), nullptr);
}

}  // namespace
}  // namespace gs
