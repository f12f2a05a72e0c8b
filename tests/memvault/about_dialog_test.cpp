// The about box: the program's version and the memory's version and
// options, "N/A" without a memory.
#include "memvault/about_dialog.h"

#include <gtest/gtest.h>

#include "gs_version.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

TEST(AboutDialogTest, ShowsTheVersionsAndNotAvailableWithoutAMemory) {
  TTmEditorAboutDialog about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Memvault"));
  EXPECT_EQ(about.TmVersionLabel()->text(), QStringLiteral("Current TM Version: N/A"));
  EXPECT_EQ(about.TmOptionsLabel()->text(), QStringLiteral("Current TM Options: N/A"));
  EXPECT_TRUE(about.VersionLabel()->text().contains(QString::fromLatin1(kProgramVersionText)));
  EXPECT_TRUE(about.StatusBar()->isHidden());
  about.SetTmVersion(u"3.00.009");
  EXPECT_EQ(about.TmVersionLabel()->text(), QStringLiteral("Current TM Version: 3.00.009"));
  gui_testing::GrabToGallery(about, "memvault", "about_dialog");
}

}  // namespace
}  // namespace gs
