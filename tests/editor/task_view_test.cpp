// The log view: scrolling by keys, its popup menu and what it hands on.
#include <QTest>

#include <filesystem>

#include "editor/views/task_view.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"
#include "project/document/task.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"
#include "uikit/popup_menu.h"
#include "uikit/qt_services.h"

namespace gs {
namespace {

// Stands in for the main window: it leads the task to the view under test and counts how often the
// task asked for the log to be shown.
class Page : public ITaskPage {
 public:
  explicit Page(TTaskView& view) : view_(view) {}
  void ShowLogSheet() override { ++shown; }
  ITaskView* GetLogView() override { return &view_; }
  int shown = 0;

 private:
  TTaskView& view_;
};

// Joins a real view and a real task through the page, so whatever the tests write to the task
// arrives in the view.
class TaskViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.show();
    // Sizes are read only once the window is on screen; before that the height and the viewport
    // may not be final.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    // Room for exactly ten lines.
    const int frame = view_.height() - view_.viewport()->height();
    // The frame is what the widget needs beyond its viewport. Adding it to both margins and ten
    // rows leaves the viewport room for just those: with rows of 15, margins of 2 and a frame of 2
    // the height is 4 + 150 + 2 = 156.
    view_.resize(400, 2 * TTaskView::kMargin + 10 * view_.RowHeight() + frame);
    QApplication::processEvents();
    task_.SetPage(&page_);
  }
  // Runs a whole task, since scrolling to the end is expected once it has finished. The log can
  // hold more lines than were asked for, so the tests use GetLineCount.
  void Fill(int lines) {
    task_.Start(u"Run", 1, true);
    for (int i = 0; i < lines; ++i) task_.WriteLine(u"line " + Utf8ToWide(std::to_string(i)));
    task_.Finish();
  }

  // The order matters: page_ refers to view_ and task_ to host_, so the ones referred to come
  // first and are destroyed last.
  TTaskView view_;
  Page page_{view_};
  TConsoleTaskHost host_;
  TTask task_{host_};
};

TEST_F(TaskViewTest, KeysMoveByPagesAndLines) {
  ASSERT_EQ(view_.GetVertPageSize(), 10);
  Fill(40);
  EXPECT_EQ(page_.shown, 1);
  struct Step {
    int from;
    int key;
    int to;
  };
  // A page key moves nine lines, one less than the ten shown, so one line stays in sight: 20 goes
  // to 11 and 0 to 9.
  const Step steps[] = {{20, Qt::Key_PageUp, 11}, {0, Qt::Key_PageDown, 9}, {5, Qt::Key_Up, 4},
                        {5, Qt::Key_Down, 6},     {5, Qt::Key_Home, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.from);
    view_.SetVertPos(s.from);
    QTest::keyClick(&view_, static_cast<Qt::Key>(s.key));
    EXPECT_EQ(view_.VertPos(), s.to);
  }
  // End goes as far as the last full page allows.
  QTest::keyClick(&view_, Qt::Key_End);
  EXPECT_EQ(view_.VertPos(), view_.VertLimit());
}

TEST_F(TaskViewTest, AFinishedTaskScrollsToItsEnd) {
  Fill(40);
  // The last ten lines fill the view, so its top line is the line count less 10.
  EXPECT_EQ(view_.VertPos(), task_.GetLineCount() - 10);
  EXPECT_GT(view_.GetMaxWidth(), 0);
  EXPECT_FALSE(view_.ScrollBarsLocked());
}

TEST_F(TaskViewTest, TheMenuOffersTheLogCommandsOnlyWithLines) {
  // Builds a new menu for each call, so entries of an earlier call can't mix in, and writes
  // separators as "-" to make their places comparable.
  auto captions = [this] {
    TGsPopupMenu menu;
    view_.FillMenu(menu);
    std::vector<std::string> texts;
    for (QAction* a : menu.actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
  };
  EXPECT_EQ(captions(), (std::vector<std::string>{"-", "Options..."}));
  Fill(2);
  EXPECT_EQ(captions(), (std::vector<std::string>{"-", "Save...", "Print...", "Copy to Clipboard", "Clear", "-",
                                                  "Options..."}));
}

TEST_F(TaskViewTest, CopySaveAndClear) {
  TQtServices services;
  Fill(2);
  view_.CopyToClipboard();
  const WideString copied = Clipboard().GetAsWideText();
  // Lines are joined with CR LF on the clipboard, while the saved file checked below has a bare
  // LF.
  EXPECT_NE(copied.find(u"line 0\r\nline 1"), WideString::npos);
  const auto file = testing_tools::MakeUniqueTestDir("taskview") / "log.txt";
  ASSERT_TRUE(view_.SaveToFile(file.string()));
  EXPECT_NE(testing_tools::ReadFileBytes(file).find("line 0\nline 1"), std::string::npos);
  view_.Clear();
  EXPECT_LE(task_.GetLineCount(), 1);
}

}  // namespace
}  // namespace gs
