/*
 * Drives the form and dialog bases through real Qt events and checks what a user or a derived
 * class would notice: sizes at several screen densities, help keywords, button layout, modal
 * results and file browsing. Small derived classes count the virtual calls they receive, so the
 * tests can tell when and how often the bases call them. Some dialogs are shown without blocking
 * and then clicked or sent keys, while those that run modally are answered by a script that has to
 * be set up beforehand. The density and the user interface are program-wide settings, so a test
 * that replaces one puts it back before it ends.
 */
#include "uikit/forms.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <climits>

#include "foundation/char_utils.h"
#include "platform/ui_services.h"
#include "tools/gui_test_support.h"
#include "uikit/screen_scale.h"

namespace gs {
namespace {

using gui_testing::Click;
using gui_testing::FocusChain;
using gui_testing::ShowForTest;
using gui_testing::TModalScript;

// Scaling is value * dpi / 96 with the fraction dropped: 75 at 120 dpi is 93.75 and gives 93, and
// at 144 dpi 112.5 gives 112. A dpi of 0 counts as 96, so the last row repeats the first.
TEST(ScreenScaleTest, SpacingAndSizesFollowTheProgramsDpi) {
  struct Case {
    int dpi;
    int spacing;
    int button;  // 75 at 96 dpi
  } cases[] = {{96, 8, 75}, {120, 10, 93}, {144, 12, 112}, {0, 8, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    // The override lasts for one pass of the loop, which is why the check after the loop finds 96
    // again.
    TScopedScreenPixelsPerInch dpi(c.dpi);
    EXPECT_EQ(TGsForm::Spacing(), c.spacing);
    EXPECT_EQ(TGsFrame::Spacing(), c.spacing);
    EXPECT_EQ(ScaleToScreen(75), c.button);
  }
  EXPECT_EQ(ScreenPixelsPerInch(), 96);
}

TEST(ScreenScaleTest, AnOverflowingProductRaises) {
  TScopedScreenPixelsPerInch dpi(144);
  // INT_MAX / 100 is 21474836, and times 144 that makes 3092376384, which is past INT_MAX. The
  // final result after dividing by 96 would fit in an int, so this pins down that the product
  // itself is range checked.
  EXPECT_THROW(ScaleToScreen(INT_MAX / 100), EIntOverflow);
  EXPECT_EQ(ScaleToScreen(-8), -12);
}

TEST(FrameTest, FitsTheControlRightOfAndBelowItself) {
  QWidget control;
  control.resize(300, 200);
  TGsFrame frame(&control);
  // The position has to be set before fitting, because the fitted size is what remains to the
  // right of and below it. At 96 dpi the margin is 8: 300 - 16 - 8 = 276 wide and 200 - 10 - 8 =
  // 182 high.
  frame.move(16, 10);
  frame.FitWidthToControl(&control);
  EXPECT_EQ(frame.width(), 276);
  frame.FitToControl(&control);
  EXPECT_EQ(frame.size(), QSize(276, 182));
  // The frame stays at (16, 10) and only the margin grows, from 8 to 10, so both measures shrink
  // by 2.
  TScopedScreenPixelsPerInch dpi(120);
  frame.FitToControl(&control);
  EXPECT_EQ(frame.size(), QSize(274, 180));
}

// Counts its updates in a public field, so that a change handler can read how many had happened
// when it ran.
class TFormsTestFrame : public TGsFrame {
 public:
  int updates = 0;
  void UpdateControls() override { ++updates; }
};

TEST(FrameTest, ChangedFiresOnChangeThenUpdatesTheControls) {
  TFormsTestFrame frame;
  std::vector<std::string> order;
  frame.OnChange = [&](TGsFrame& sender) {
    EXPECT_EQ(&sender, &frame);
    // The text carries the update count at the time of the call. "change0" therefore proves that
    // the handler ran before UpdateControls; the other order would record "change1".
    order.push_back("change" + std::to_string(frame.updates));
  };
  frame.Changed();
  // Refreshing updates the controls without reporting a change: the count reaches 2 while the
  // order list keeps its single entry.
  frame.RefreshControls();
  EXPECT_EQ(order, std::vector<std::string>{"change0"});
  EXPECT_EQ(frame.updates, 2);
}

// Gives a help topic of its own once the field is filled, and otherwise falls back to the base's
// answer, so one object can show both cases.
class TTopicDialog : public TGsOkDialog {
 public:
  TTopicDialog() { setObjectName("TopicDialog"); }
  std::string topic;
  std::string GetHelpTopic() const override { return topic.empty() ? TGsOkDialog::GetHelpTopic() : topic; }
};

TEST(FormTest, TheHelpKeywordIsTheFormsNameUnlessTheClassSaysOtherwise) {
  TGsForm plain;
  EXPECT_EQ(plain.HelpKeyword(), "GsForm");
  TTopicDialog dialog;
  EXPECT_EQ(dialog.HelpKeyword(), "TopicDialog");
  dialog.topic = "OwnTopic";
  // The topic changed after the keyword was first read, so the form is told to work it out again
  // from GetHelpTopic.
  dialog.UpdateHelpKeyword();
  EXPECT_EQ(dialog.HelpKeyword(), "OwnTopic");
  dialog.SetHelpKeyword("Set");
  // A keyword set stays when the form is shown.
  ASSERT_TRUE(ShowForTest(dialog));
  EXPECT_EQ(dialog.HelpKeyword(), "Set");
}

// Notes the modal result that stands while the close query runs, since a refused close resets it
// and a later look would miss it. Setting refuse vetoes the close.
class TCountingDialog : public TGsOkCancelDialog {
 public:
  int updates = 0;
  bool refuse = false;
  int askedWith = mrNone;
  void UpdateControls() override { ++updates; }

 protected:
  void FormCloseQuery(bool& canClose) override {
    askedWith = ModalResult();
    if (refuse) canClose = false;
  }
};

TEST(FormTest, EveryShowUpdatesTheControls) {
  TCountingDialog dialog;
  EXPECT_EQ(dialog.updates, 0);
  ASSERT_TRUE(ShowForTest(dialog));
  EXPECT_EQ(dialog.updates, 1);
  // Hiding comes first because a widget that is already visible gets no new show event, and the
  // second update depends on one.
  dialog.hide();
  ASSERT_TRUE(ShowForTest(dialog));
  EXPECT_EQ(dialog.updates, 2);
}

// The buttons each base adds, in tab order, with caption, modal result and
// accessible name; the default dialog moves them into a row.
TEST(DialogBasesTest, ButtonsCaptionsResultsAndOrder) {
  // What one button is expected to look like. The accessible name is the caption without its
  // ampersand, as the mnemonic mark is no part of what a screen reader should say.
  struct Button {
    const char* name;
    const char* caption;
    const char* accessible;
    int modalResult;
  };
  const Button ok{"OkButton", "OK", "OK", mrOk};
  const Button cancel{"CancelButton", "Cancel", "Cancel", mrCancel};
  const Button help{"HelpButton", "&Help", "Help", mrNone};
  const Button defaults{"DefaultButton", "&Default", "Default", mrNone};
  struct Case {
    const char* name;
    // A factory rather than an object, as widgets cannot be copied and each case needs a fresh
    // dialog of its own class.
    std::function<std::unique_ptr<TGsDialog>()> make;
    std::vector<Button> buttons;
    bool row;
  } cases[] = {
      {"GsOkDialog", [] { return std::make_unique<TGsOkDialog>(); }, {ok}, false},
      {"GsOkCancelDialog", [] { return std::make_unique<TGsOkCancelDialog>(); }, {ok, cancel}, false},
      {"GsStandardDialog", [] { return std::make_unique<TGsStandardDialog>(); }, {ok, cancel, help}, false},
      {"GsDefaultDialog", [] { return std::make_unique<TGsDefaultDialog>(); }, {ok, cancel, defaults, help}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TGsDialog> dialog = c.make();
    ASSERT_TRUE(ShowForTest(*dialog));
    EXPECT_EQ(dialog->objectName().toStdString(), c.name);
    std::vector<std::string> names;
    for (const Button& b : c.buttons) names.push_back(b.name);
    // Both lists are compared whole, so an additional control in the tab order fails the case just
    // as a missing or misplaced button does.
    EXPECT_EQ(FocusChain(*dialog), names);
    // Starts outside the dialog so that the first button passes the "further on" check, while the
    // alignment checks skip it because they need a previous coordinate of at least 0.
    QPoint previous(-1, -1);
    for (const Button& b : c.buttons) {
      SCOPED_TRACE(b.name);
      auto* button = dialog->findChild<QPushButton*>(b.name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text().toStdString(), b.caption);
      EXPECT_EQ(button->accessibleName().toStdString(), b.accessible);
      EXPECT_EQ(ButtonModalResult(button), b.modalResult);
      EXPECT_GE(button->width(), 75);
      // This compares pointers, not text. It works because the buttons in the table are copies of
      // the constants above and share their name pointers; a row that spelled out "OkButton" again
      // might not match.
      EXPECT_EQ(button->isDefault(), b.name == ok.name);
      // A column keeps its buttons one above the other at the right of the
      // client area; a row keeps them side by side below it.
      const QPoint at = button->mapTo(dialog.get(), QPoint(0, 0));
      // Buttons and client area may have different parents, so both positions are mapped to the
      // dialog before they are compared.
      const QPoint client = dialog->ClientArea()->mapTo(dialog.get(), QPoint(0, 0));
      if (c.row) {
        EXPECT_GT(at.x(), previous.x());
        if (previous.y() >= 0) {
          EXPECT_EQ(at.y(), previous.y());
        }
        EXPECT_GE(at.y(), client.y() + dialog->ClientArea()->height());
      } else {
        EXPECT_GT(at.y(), previous.y());
        if (previous.x() >= 0) {
          EXPECT_EQ(at.x(), previous.x());
        }
        EXPECT_GE(at.x(), client.x() + dialog->ClientArea()->width());
      }
      previous = at;
    }
  }
}

TEST(DialogBasesTest, TheHelpButtonCarriesItsHint) {
  TGsStandardDialog dialog;
  EXPECT_EQ(dialog.HelpButton()->toolTip().toStdString(), "Press Help to get more information");
}

TEST(DialogBasesTest, ButtonsCloseWithTheirModalResult) {
  {
    TGsOkCancelDialog dialog;
    TModalScript script;
    // The click is queued before ShowModal, which does not return until the dialog is closed.
    script.Then(Click("OkButton"));
    EXPECT_EQ(dialog.ShowModal(), mrOk);
  }
  {
    TGsOkCancelDialog dialog;
    TModalScript script;
    script.Then(Click("CancelButton"));
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
  }
}

// A plain QDialog rejects on Escape. Here the key acts through the Cancel button, so a dialog with
// OK alone stays open and keeps mrNone.
TEST(DialogBasesTest, EscapeClicksCancelAndDoesNothingWithoutOne) {
  TGsOkCancelDialog dialog;
  ASSERT_TRUE(gui_testing::ActivateForTest(dialog));
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ModalResult(), mrCancel);

  TGsOkDialog okOnly;
  ASSERT_TRUE(gui_testing::ActivateForTest(okOnly));
  QTest::keyClick(&okOnly, Qt::Key_Escape);
  EXPECT_TRUE(okOnly.isVisible());
  EXPECT_EQ(okOnly.ModalResult(), mrNone);
  // Closing the window is a cancel.
  okOnly.close();
  EXPECT_FALSE(okOnly.isVisible());
  EXPECT_EQ(okOnly.ModalResult(), mrCancel);
}

// A refused close must leave no stale result behind: the query sees mrOk, the form stays visible
// and the result returns to mrNone. Once the refusal is lifted, the same dialog closes normally
// with mrCancel.
TEST(DialogBasesTest, CloseQuerySeesTheResultAndMayKeepTheFormOpen) {
  TCountingDialog dialog;
  dialog.refuse = true;
  ASSERT_TRUE(ShowForTest(dialog));
  dialog.OkButton()->click();
  EXPECT_EQ(dialog.askedWith, mrOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  EXPECT_FALSE(gui_testing::AcceptDialog(dialog));
  dialog.refuse = false;
  dialog.CancelButton()->click();
  EXPECT_EQ(dialog.askedWith, mrCancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ModalResult(), mrCancel);
}

// Separate counters show that a confirmed click both restores the defaults and refreshes the
// controls, and that a declined one does neither.
class TDefaultsDialog : public TGsDefaultDialog {
 public:
  int defaults = 0;
  int updates = 0;
  void SetDefaults() override { ++defaults; }
  void UpdateControls() override { ++updates; }
};

TEST(DefaultDialogTest, DefaultButtonAsksTheConfirmationWhenThereIsOne) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  TDefaultsDialog dialog;
  EXPECT_TRUE(dialog.ConfirmationText.empty());
  dialog.DefaultButton()->click();
  EXPECT_EQ(dialog.defaults, 1);
  EXPECT_EQ(dialog.updates, 1);
  EXPECT_TRUE(ui.shown.empty());

  dialog.ConfirmationText = u"Restore the defaults?";
  // The answers are used up in order: the first click is declined and changes nothing, the second
  // is accepted and raises both counters to 2.
  ui.answers = {false, true};
  dialog.DefaultButton()->click();
  EXPECT_EQ(dialog.defaults, 1);
  EXPECT_EQ(dialog.updates, 1);
  dialog.DefaultButton()->click();
  EXPECT_EQ(dialog.defaults, 2);
  EXPECT_EQ(dialog.updates, 2);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].kind, "question");
  EXPECT_EQ(ui.shown[0].message, u"Restore the defaults?");
  // The scripted interface is a local object, so the global pointer to it is cleared before it
  // goes out of scope.
  SetUserInterface(nullptr);
}

TEST(FormTest, BrowseExecutableReplacesTheEditsTextWithTheChosenFile) {
  TGsStandardDialog dialog;
  QLineEdit edit(QStringLiteral("/opt/tools/old.exe"));
  {
    // The inner block ends the first script before the second one is set up for the next file
    // dialog.
    TModalScript script;
    script.Then([](QDialog& fileDialog) {
      fileDialog.reject();
      return static_cast<int>(QDialog::Rejected);
    });
    // A cancelled dialog returns false and leaves the edit's text as it was.
    EXPECT_FALSE(dialog.BrowseExecutable(&edit, u"Tool", "/opt", u""));
    EXPECT_EQ(edit.text().toStdString(), "/opt/tools/old.exe");
  }
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("uikit-browse-exe");
  testing_tools::WriteFileBytes(dir / "new.exe", "MZ");
  TModalScript script;
  script.Then([&](QDialog& fileDialog) {
    EXPECT_EQ(fileDialog.windowTitle().toStdString(), "Tool");
    EXPECT_EQ(static_cast<QFileDialog&>(fileDialog).defaultSuffix().toStdString(), "exe");
    // ChooseFiles returns a step, which is called at once on the same dialog. That lets the checks
    // and the choice run as one scripted step, whose result is passed on.
    return gui_testing::ChooseFiles({(dir / "new.exe").string()})(fileDialog);
  });
  EXPECT_TRUE(dialog.BrowseExecutable(&edit, u"Tool", "/opt", u""));
  EXPECT_EQ(edit.text().toStdString(), (dir / "new.exe").string());
}

}  // namespace
}  // namespace gs
