// The ReportBuilder target dialog: its registration, the round trip of its
// fonts page, "Default" taking the VCL options' fonts, and its gallery grab.
#include <QTabWidget>

#include "editor/options/options_frames.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/report_target_dialog.h"
#include "platform/unicode.h"
#include "target_dialogs_fixture.h"
#include "targets/windows/vcl/report_target.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Checks the ReportBuilder dialog from its lookup through the target class to its saved fonts. The
// round trip test sets fonts on the target, edits them in the dialog, reads them back from the
// target and loads them into a second dialog. The defaults test stores VCL fonts in the shared
// options first, because that is where SetDefaults takes them from. The last test grabs the
// visible pages for the gallery.
class ReportDialogTest : public editor_testing::TargetDialogTest {
 protected:
  TReportBuilderTarget* AddReport() { return AddTarget<TReportBuilderTarget>(Write("reports/invoice.rtm", "TPF0")); }
};

TEST_F(ReportDialogTest, TheTargetFindsTheDialogWithItsCaptionAndFontsPage) {
  // The target belongs to no document: finding its dialog class has to work without one.
  TReportBuilderTarget target;
  TNodeDialogClass found = target.GetDialogClass();
  ASSERT_TRUE(found);
  auto dialog = found.Create();
  // The raw pointer only borrows the dialog, which dialog keeps alive until the end of the test.
  auto* report = dynamic_cast<TReportBuilderTargetDialog*>(dialog.get());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "ReportBuilder Target");
  // indexOf gives -1 when the sheet is not a page of this control, so the index is checked before
  // the tab text is read.
  const int page = report->PageControl()->indexOf(report->FontsSheet);
  ASSERT_GE(page, 0);
  EXPECT_EQ(report->PageControl()->tabText(page).toStdString(), "Fonts");
  EXPECT_TRUE(report->AllowsWildcards()) << "a report target names a pattern of files";
}

TEST_F(ReportDialogTest, RoundTripKeepsTheTargetAndEachFontChangeMarksIt) {
  TReportBuilderTarget* target = AddReport();
  // These values are put on the target before the dialog exists, so seeing them in the frame
  // proves that they were loaded.
  target->FontChanges().FontChange = fcNameMatch;
  target->FontChanges().GetFont(kScriptJapanese)->SetName(u"MS Gothic");
  TReportBuilderTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_EQ(dialog.FontsFrame->GetMode(), fcNameMatch);
  ASSERT_NE(dialog.FontsFrame->RowOfScript(kScriptJapanese), nullptr) << "the project has Japanese";

  dialog.FontsFrame->SetMode(fcAll);
  // Each edit gets its own check, so the mark for the mode cannot hide a missing mark for the font
  // that follows.
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->FontChanges().FontChange, fcAll);

  // The font is built apart from the frame with purpose, script, name and size, and is then handed
  // over for its script.
  TPurposeFont latin(fpVcl, kScriptLatin);
  latin.SetName(u"Verdana");
  latin.SetSize(11);
  dialog.FontsFrame->SetFont(kScriptLatin, latin);
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->FontChanges().GetFont(kScriptLatin)->Name, u"Verdana");
  EXPECT_EQ(target->FontChanges().GetFont(kScriptJapanese)->Name, u"MS Gothic") << "other scripts stay";

  // What was saved is read back by a fresh dialog.
  TReportBuilderTargetDialog again;
  // The second dialog starts with no values of its own, so the mode read from it below must have
  // come through the target.
  ExpectRoundTripKeepsTarget(again, *target);
  EXPECT_EQ(again.FontsFrame->GetMode(), fcAll);
}

TEST_F(ReportDialogTest, DefaultTakesTheVclOptionsFontsAndExactMatch) {
  TPurposeFonts vcl(fpVcl);
  vcl.GetFont(kScriptLatin)->SetName(u"Tahoma");
  vcl.GetFont(kScriptLatin)->SetSize(10);
  // The fonts must be in the options before SetDefaults is called, since it reads them from there.
  VclFontsKind().Save(*options_, vcl);

  TReportBuilderTarget* target = AddReport();
  // The mode and the font differ from the expected defaults, so fcExactMatch and Tahoma cannot
  // simply be left over from the target.
  target->FontChanges().FontChange = fcNone;
  target->FontChanges().GetFont(kScriptLatin)->SetName(u"Arial");
  TReportBuilderTargetDialog dialog;
  dialog.LoadFromNode(*target);
  // The name is taken after the load and before the defaults, so the last check compares the same
  // dialog with itself.
  const std::string fileName = dialog.GetFileName();
  dialog.SetDefaults();
  EXPECT_EQ(dialog.FontsFrame->GetMode(), fcExactMatch);
  TPurposeFonts& fonts = dialog.FontsFrame->GetFonts();
  EXPECT_EQ(fonts.GetFont(kScriptLatin)->Name, u"Tahoma");
  EXPECT_EQ(fonts.GetFont(kScriptLatin)->Size, 10);
  EXPECT_EQ(dialog.GetFileName(), fileName) << "Default keeps the file name";
}

TEST_F(ReportDialogTest, Gallery) {
  TReportBuilderTargetDialog dialog;
  dialog.LoadFromNode(*AddReport());
  QTabWidget* pages = dialog.PageControl();
  for (int i = 0; i < pages->count(); ++i) {
    // Pages that the dialog hides are not grabbed.
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    const std::string name = "target_report_" + pages->widget(i)->objectName().toStdString();
    SCOPED_TRACE(name);
    // The size is worked out again for each page, never below 520 by 360: a hint of 600 by 300
    // gives 600 by 360.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(520, 360)));
    EXPECT_FALSE(gui_testing::GrabToGallery(dialog, "editor", name).empty());
    EXPECT_EQ(gui_testing::FindCutOffTexts(dialog), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gs
