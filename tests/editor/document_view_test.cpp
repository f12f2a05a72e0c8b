// The document view: binding a project, the modes of the node view, the
// pane percentages and the info page.
#include <QTest>

#include "editor/views/document_view.h"
#include "editor/views/environment.h"
#include "editor/views/task_view.h"
#include "exchange/program_classes.h"
#include "project/document_double.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

using testing::TTestDocument;
using testing::TTestTarget;

// Drives TDocumentView against a small two-language document: binding and unbinding, which panes
// the selected node brings up, and how pane percentages and the info page pass through
// TEnvironment. The fixture builds a fresh document and view for each test and shows the view
// before the test body runs, while the tests that need a document bind it themselves. The view is
// declared after the document, so it is destroyed first and never outlives what it is bound to.
// The last test checks the percentage arithmetic without a window.
std::unique_ptr<TTestDocument> TwoTargets() {
  RegisterProgramClasses();
  auto doc = testing::MakeDocument({u"de", u"fr"});
  doc->FindOrCreateNodeOf<TTestTarget>(u"Target0")->FindOrCreateNodeOf<testing::TTestNode>(u"Node");
  doc->FindOrCreateNodeOf<TTestTarget>(u"Target1");
  return doc;
}

class DocumentViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.resize(800, 600);
    view_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
  }
  std::unique_ptr<TTestDocument> doc_ = TwoTargets();
  TDocumentView view_;
};

TEST_F(DocumentViewTest, BeforeTheFirstNodeNothingIsShownAndEditingDoesNothing) {
  EXPECT_EQ(view_.GetMode(), 0);
  EXPECT_FALSE(view_.CanCut());
  EXPECT_FALSE(view_.CanCopy());
  EXPECT_FALSE(view_.CanPaste());
  view_.ClearSelection();
  view_.PasteFromClipboard();
  // isVisibleTo asks about the hidden flags up to the view, so the answer does not depend on the
  // window being on screen.
  EXPECT_FALSE(view_.GetNodeEdit()->isVisibleTo(&view_));
  EXPECT_FALSE(view_.GetGrid()->Widget()->isVisibleTo(&view_));
}

TEST_F(DocumentViewTest, BindingMakesTheFirstLanguageCurrentAndExpandsTheTargets) {
  view_.SetDocument(doc_.get());
  EXPECT_EQ(doc_->GetView(), &view_);
  EXPECT_EQ(doc_->GetCurrentLanguageIndex(), 0);
  EXPECT_TRUE(doc_->GetTarget(0)->IsExpanded());
  // The same document again changes nothing.
  doc_->SetCurrentLanguage(1);
  // Binding resets the language to index 0, so the test moves to 1 first. A second full binding
  // would show up as 0.
  view_.SetDocument(doc_.get());
  EXPECT_EQ(doc_->GetCurrentLanguageIndex(), 1);
  // Unbinding has to clear both directions, the document's pointer to the view and the tree's
  // pointer to the document.
  view_.SetDocument(nullptr);
  EXPECT_EQ(doc_->GetView(), nullptr);
  EXPECT_EQ(view_.GetTree()->GetDocument(), nullptr);
}

TEST_F(DocumentViewTest, ANodeWithoutEditorShowsTheGridAlone) {
  view_.SetDocument(doc_.get());
  doc_->SelectNode(doc_->GetTarget(1));
  EXPECT_EQ(view_.GetMode(), 1);
  EXPECT_EQ(view_.GetGrid()->GetNode(), doc_->GetTarget(1));
  EXPECT_TRUE(view_.GetGrid()->Widget()->isVisibleTo(&view_));
  EXPECT_FALSE(view_.GetNodeEdit()->isVisibleTo(&view_));
  // Clearing the node empties the grid but leaves the mode at 1.
  view_.SetNode(nullptr);
  EXPECT_EQ(view_.GetMode(), 1);
  EXPECT_EQ(view_.GetGrid()->GetNode(), nullptr);
}

TEST_F(DocumentViewTest, PanePercentagesAreClamped) {
  view_.SetDocument(doc_.get());
  struct Case {
    int stored, applied;
  };
  for (const Case& c : {Case{5, 10}, Case{95, 90}, Case{40, 40}}) {
    SCOPED_TRACE(c.stored);
    TEnvironment environment;
    environment.Tree.Width = c.stored;
    environment.Page.Height = c.stored;
    view_.ApplyEnvironment(environment);
    // The new sizes reach the widgets through pending events, so these are handled before anything
    // is measured.
    QApplication::processEvents();
    EXPECT_EQ(view_.GetTree()->GetWidthPercent(), c.applied);
    const TFrameSplitter* frame = view_.FrameSplitter();
    EXPECT_EQ(frame->PaneSize(), PercentOf(frame->Total(), c.applied));
    EXPECT_EQ(view_.PageSplitter()->Percent(), c.applied);
    TEnvironment stored;
    // The clamped value is what gets stored: 5 is applied as 10 and comes back as 10.
    view_.StoreEnvironment(stored);
    EXPECT_EQ(stored.Tree.Width, c.applied);
    EXPECT_EQ(stored.Page.Height, c.applied);
  }
}

TEST_F(DocumentViewTest, TheInfoPageAndItsSplitterHideTogether) {
  view_.SetInfoPageVisible(false);
  EXPECT_FALSE(view_.GetInfoPageVisible());
  // The hidden page keeps its place in the splitter, which still reports two sizes.
  EXPECT_EQ(view_.PageSplitter()->sizes().size(), 2);
  view_.SetInfoPageVisible(true);
  EXPECT_TRUE(view_.GetInfoPageVisible());
  TEnvironment environment;
  environment.Page.Visible = false;
  environment.Page.Mode = pmStatus;
  // The sheet is taken over although the page is hidden, and it survives storing.
  view_.ApplyEnvironment(environment);
  EXPECT_FALSE(view_.GetInfoPageVisible());
  TEnvironment stored;
  view_.StoreEnvironment(stored);
  EXPECT_FALSE(stored.Page.Visible);
  EXPECT_EQ(stored.Page.Mode, pmStatus);
}

TEST(PercentTest, RoundsHalvesToEven) {
  // The two halves together fix the rule: rounding up would give 13 here, cutting off would give
  // 17 on the next line.
  EXPECT_EQ(PercentOf(50, 25), 12);   // 12.5
  EXPECT_EQ(PercentOf(70, 25), 18);   // 17.5
  EXPECT_EQ(PercentOf(1000, 33), 330);
  EXPECT_EQ(PercentFrom(125, 1000), 12);  // 12.5
  // A total of zero answers 0 instead of dividing by it.
  EXPECT_EQ(PercentFrom(0, 0), 0);
  EXPECT_EQ(ClampPercent(5), 10);
  EXPECT_EQ(ClampPercent(95), 90);
}

}  // namespace
}  // namespace gs
