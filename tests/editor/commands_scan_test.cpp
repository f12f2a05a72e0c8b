// A long scan started from the menu: the task's progress reaches the status
// bar while it runs, Escape stops it within a second, and the project is
// left open, idle, usable and as it was before the scan.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/main/main_form.h"
#include "editor_test_support.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/fields.h"
#include "project/model/rows.h"
#include "project/targets/targets.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using gui_testing::Click;
using gui_testing::TModalScript;
using Clock = std::chrono::steady_clock;

class CommandsScanTest : public editor_testing::EditorTest {};

TEST_F(CommandsScanTest, EscapeStopsALongScanWithinASecondAndKeepsTheProject) {
  const std::string project = CopyDemoProject();
  // The demo's source, grown to a hundred thousand strings.
  fs::create_directories(dir_ / "src");
  {
    std::ofstream source(dir_ / "src/hello.c");
    source << "#include <stdio.h>\n";
    for (int i = 0; i < 100000; ++i) source << "static const char *s" << i << " = \"Text number " << i << "\";\n";
    source << "int main(void) { return 0; }\n";
  }
  TMainForm form(*options_);
  ASSERT_TRUE(gui_testing::ShowForTest(form));
  form.OpenProject(project);
  TDocument* document = form.GetDocument();
  ASSERT_NE(document, nullptr);
  const int rowsBefore = document->TotalRowCount();
  const int targetsBefore = document->GetTargetCount();
  ASSERT_GT(targetsBefore, 0);
  const WideString targetBefore = document->GetTarget(0)->GetName();
  auto natives = [&] {
    std::vector<WideString> list;
    ForEachRow(*document, [&list](TRow& row) { list.push_back(row.GetNative() ? row.GetNative()->GetAsText() : u""); });
    return list;
  };
  const std::vector<WideString> nativesBefore = natives();
  ASSERT_FALSE(document->IsModified());

  QString progressSeen;
  bool busySeen = false;
  Clock::time_point escaped{};
  // Escape once the scan shows progress: the key goes through the event
  // queue as a user's would.
  QTimer watcher;
  watcher.setInterval(20);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (escaped != Clock::time_point{}) return;
    if (document->GetState() != dsIdle) busySeen = true;
    const QString percent = form.StatusPanel(2)->text();
    if (busySeen && !percent.isEmpty()) {
      progressSeen = percent;
      escaped = Clock::now();
      QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    }
  });
  watcher.start();
  TModalScript script;
  script.Then(Click("YesButton"));  // "stop the operation?"
  const Clock::time_point started = Clock::now();
  form.Action("ProjectScanMenu")->trigger();
  const Clock::time_point ended = Clock::now();
  watcher.stop();

  ASSERT_NE(escaped, Clock::time_point{}) << "the scan ended after "
                                          << std::chrono::duration_cast<std::chrono::milliseconds>(ended - started).count()
                                          << " ms without showing progress";
  EXPECT_TRUE(busySeen);
  EXPECT_FALSE(progressSeen.isEmpty());
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - escaped).count(), 1000);
  EXPECT_EQ(form.GetDocument(), document);
  EXPECT_EQ(document->GetState(), dsIdle);
  // The rows the scan had found so far were taken back.
  EXPECT_EQ(document->TotalRowCount(), rowsBefore);
  EXPECT_EQ(document->GetTargetCount(), targetsBefore);
  EXPECT_EQ(document->GetTarget(0)->GetName(), targetBefore);
  EXPECT_EQ(natives(), nativesBefore);
  EXPECT_FALSE(document->IsModified());
  EXPECT_TRUE(form.menuBar()->isEnabled());
  EXPECT_TRUE(form.Action("ProjectScanMenu")->isEnabled());
}

}  // namespace
}  // namespace gs
