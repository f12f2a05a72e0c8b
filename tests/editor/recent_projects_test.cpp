// The start page of the main window over the recent projects of the options.
#include <QTest>

#include <algorithm>

#include "editor/main/main_form.h"
#include "editor/main/start_page.h"
#include "editor_test_support.h"
#include "project/document/document.h"
#include "tools/gui_test_support.h"
#include "uikit/recent_files.h"

namespace gs {
namespace {

using RecentProjectsTest = editor_testing::EditorTest;

TEST_F(RecentProjectsTest, AProjectWhoseFileIsGoneLeavesTheOptionsAfterItsCheck) {
  const std::string kept = CopyDemoProject("Kept.gpr");
  const std::string gone = CopyDemoProject("Gone.gpr");
  // The file is deleted before the window exists, so the path goes into the options already dead.
  std::filesystem::remove(gone);
  options_->Projects.AddRecent(gone);
  options_->Projects.AddRecent(kept);
  TMainForm form(*options_);
  // The window is there at once; the check reports later.
  TStartPage* page = form.GetStartPage();
  ASSERT_NE(page, nullptr);
  // The check's result arrives through the event loop, which this macro keeps running until the
  // count is 1 or its time runs out. A plain comparison could run too early.
  QTRY_COMPARE(page->Count(), 1);
  EXPECT_EQ(page->GetPath(0), kept);
  const auto& recent = options_->Projects.Recent;
  EXPECT_EQ(std::count(recent.begin(), recent.end(), gone), 0);
  EXPECT_EQ(std::count(recent.begin(), recent.end(), kept), 1);
  // The file's time is waited for in the same way, as it may not be filled in yet.
  QTRY_VERIFY(page->List()->GetFile(0).Modified > 0);
}

TEST_F(RecentProjectsTest, ClickingANameOpensItsProject) {
  const std::string path = CopyDemoProject("Clicked.gpr");
  options_->Projects.AddRecent(path);
  TMainForm form(*options_);
  // A fixed size and a shown window give the list a settled layout, so the click at x 10, y 46 in
  // the list's own coordinates lands on the first name.
  form.resize(1024, 720);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  TGsRecentFiles* list = form.GetStartPage()->List();
  ASSERT_TRUE(list->isVisible());
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, 40 + 6));
  ASSERT_NE(form.GetDocument(), nullptr);
  EXPECT_EQ(form.GetDocument()->GetFileNameValue(), path);
}

}  // namespace
}  // namespace gs
