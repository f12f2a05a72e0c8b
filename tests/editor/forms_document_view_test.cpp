// The document view hosts the editor a node gives beside the grid, and the
// grid alone for the nodes that give none.
#include "editor/forms/node_editor_host.h"
#include "editor/views/document_view.h"
#include "forms_sample.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

TEST(FormsDocumentViewTest, TheNodesEditorIsShownBesideTheGrid) {
  auto sample = forms_testing::MakeFormSample();
  TDocumentView view;
  view.resize(900, 600);
  ASSERT_TRUE(gui_testing::ShowForTest(view));
  view.SetDocument(&sample->Document());
  view.SetNode(&sample->FormNode());
  EXPECT_EQ(view.GetMode(), 2);
  auto* hosted = dynamic_cast<TNodeEditorWidget*>(view.GetNodeEdit()->GetEditor());
  ASSERT_NE(hosted, nullptr);
  EXPECT_EQ(forms_testing::TFormSampleHandle::HostedForm(hosted), sample->Form());
  EXPECT_TRUE(hosted->isVisibleTo(&view));
  EXPECT_TRUE(view.GetGrid()->Widget()->isVisibleTo(&view));
  // A node without an editor: the grid alone, the old editor gone.
  view.SetNode(&sample->Target());
  EXPECT_EQ(view.GetMode(), 1);
  EXPECT_EQ(view.GetNodeEdit()->GetEditor(), nullptr);
  view.SetDocument(nullptr);
}

}  // namespace
}  // namespace gs
