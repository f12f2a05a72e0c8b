// The bases of the manager's windows: the spacing unit, the dialog's
// button row (also without its OK button) and the font name a dialog hands
// to its frames.
#include "memvault/memvault_forms.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "tools/gui_test_support.h"
#include "uikit/screen_scale.h"

namespace gs {
namespace {

TEST(MemvaultForms, SpacingFollowsTheScreen) {
  for (const auto& [dpi, spacing] : {std::pair{96, 8}, std::pair{120, 10}, std::pair{144, 12}}) {
    TScopedScreenPixelsPerInch scale(dpi);
    EXPECT_EQ(TGsWForm::Spacing(), spacing) << dpi;
    EXPECT_EQ(TGsWFrame::Spacing(), spacing) << dpi;
  }
}

TEST(MemvaultForms, TheDialogsButtonsAndTheirResults) {
  TTmBaseDialog dialog;
  EXPECT_EQ(dialog.OkBtn()->text(), QStringLiteral("Ok"));
  EXPECT_EQ(dialog.CancelBtn()->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(dialog.HelpBtn()->text(), QStringLiteral("Help"));
  EXPECT_EQ(dialog.HelpBtn()->toolTip(), QStringLiteral("Press Help to get more information"));
  EXPECT_TRUE(dialog.OkBtn()->isDefault());
  EXPECT_EQ(ButtonModalResult(dialog.OkBtn()), mrOk);
  EXPECT_EQ(ButtonModalResult(dialog.CancelBtn()), mrCancel);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
  gui_testing::ShowForTest(dialog);
  // Ok, Cancel and Help from the left, in one row.
  EXPECT_LT(dialog.OkBtn()->x(), dialog.CancelBtn()->x());
  EXPECT_LT(dialog.CancelBtn()->x(), dialog.HelpBtn()->x());
  EXPECT_EQ(dialog.OkBtn()->y(), dialog.HelpBtn()->y());

  dialog.RemoveOkButton();
  EXPECT_EQ(dialog.OkBtn(), nullptr);
  dialog.Retranslate();  // still works without it
  dialog.CancelBtn()->click();
  EXPECT_EQ(dialog.ModalResult(), mrCancel);
}

TEST(MemvaultForms, SetFontNameReachesFramesNotControlsWithAFontOfTheirOwn) {
  TTmBaseDialog dialog;
  auto* frame = new TGsWFrame(dialog.ClientArea());
  auto* label = new QLabel(dialog.ClientArea());
  QFont own(QStringLiteral("Courier"), 13);
  label->setFont(own);
  auto* layout = new QVBoxLayout(dialog.ClientArea());
  layout->addWidget(frame);
  layout->addWidget(label);
  const int size = frame->font().pointSize();
  dialog.SetFontName(QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(dialog.font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(frame->font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(frame->font().pointSize(), size) << "only the name changes";
  EXPECT_EQ(label->font().family(), QStringLiteral("Courier"));
}

}  // namespace
}  // namespace gs
