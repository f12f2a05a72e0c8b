/*
 * Drives a wizard mostly through its real buttons and checks what each step does to the page, the
 * captions, the button states, the focus and the history of visited pages. Most tests share a
 * three-page dialog that records the wizard's events and still passes page changes and finishing
 * on to the handlers the dialog had installed. Handlers set before the dialog is shown can skip
 * pages, refuse steps or call a page invalid. The last tests use a bare wizard or a single-page
 * dialog to check wiring errors, deleted buttons and the state right after loading.
 */
#include "uikit/wizard.h"

#include <QLineEdit>
#include <QPushButton>

#include "tools/gui_test_support.h"

namespace gs {
namespace {

using gui_testing::ShowForTest;
using gui_testing::TModalScript;

// A wizard dialog with three pages, each with an edit, and a record of the
// wizard's events.
class TThreePageWizard : public TGsWizardDialog {
 public:
  TThreePageWizard() {
    // The object name is the first half of the help keyword: with the page name it gives
    // "ImportWizardSourcePage".
    setObjectName("ImportWizard");
    const char* names[] = {"SourcePage", "OptionsPage", "FinishPage"};
    const char* captions[] = {"Source", "Options", "Finish"};
    for (int i = 0; i < 3; ++i) {
      TGsTabSheet* page = AddPage(names[i]);
      page->SetCaption(captions[i]);
      // Each page needs a control that can take the focus; the walking test compares these edits
      // with focusWidget() to see the focus follow the page.
      auto* edit = new QLineEdit(page);
      edit->setObjectName(QString(names[i]) + "Edit");
      edits.push_back(edit);
    }
    Wizard()->OnAfterNext = [this](TGsWizard&) { events.push_back("after next"); };
    Wizard()->OnAfterBack = [this](TGsWizard&) { events.push_back("after back"); };
    // The dialog has already installed a handler here. It is saved and called after recording,
    // since plain replacement would cut off the dialog's own reaction to a page change. OnFinish
    // below is wrapped for the same reason.
    auto pageChange = Wizard()->OnPageChange;
    Wizard()->OnPageChange = [this, pageChange](TGsWizard& w, int old) {
      events.push_back("page " + std::to_string(old) + ">" + std::to_string(w.PageIndex()));
      pageChange(w, old);
    };
    auto finish = Wizard()->OnFinish;
    Wizard()->OnFinish = [this, finish](TGsWizard& w) {
      events.push_back("finish");
      finish(w);
    };
  }
  std::vector<QLineEdit*> edits;
  std::vector<std::string> events;
};

// Converted to std::string so that captions compare with plain literals and print readably when a
// check fails. The '&' of the shortcut stays in.
std::string NextCaption(const TGsWizardDialog& w) { return w.NextButton()->text().toStdString(); }

TEST(WizardTest, NextAndBackWalkThePagesWithTheirCaptionsAndStates) {
  TThreePageWizard wizard;
  ASSERT_TRUE(ShowForTest(wizard));
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 0);
  EXPECT_EQ(NextCaption(wizard), "&Next");
  EXPECT_EQ(wizard.BackButton()->text().toStdString(), "&Back");
  EXPECT_FALSE(wizard.BackButton()->isEnabled());
  EXPECT_TRUE(wizard.NextButton()->isEnabled());
  EXPECT_EQ(wizard.HelpKeyword(), "ImportWizardSourcePage");

  wizard.NextButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 1);
  EXPECT_TRUE(wizard.BackButton()->isEnabled());
  EXPECT_EQ(NextCaption(wizard), "&Next");
  wizard.NextButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 2);
  EXPECT_EQ(NextCaption(wizard), "&Finish");
  EXPECT_EQ(wizard.NextButton()->accessibleName().toStdString(), "Finish");
  EXPECT_TRUE(wizard.BackButton()->isEnabled());
  // The help topic and the focus follow the page.
  EXPECT_EQ(wizard.GetHelpTopic(), "ImportWizardFinishPage");
  EXPECT_EQ(wizard.HelpKeyword(), "ImportWizardFinishPage");
  // focusWidget() names the child that holds the focus within this window, so the check does not
  // need the window to be the active one.
  EXPECT_EQ(wizard.focusWidget(), wizard.edits[2]);

  wizard.BackButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 1);
  EXPECT_EQ(NextCaption(wizard), "&Next");
  wizard.BackButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 0);
  EXPECT_FALSE(wizard.BackButton()->isEnabled());
  EXPECT_EQ(wizard.focusWidget(), wizard.edits[0]);
  // Showing the dialog counts as a change from -1 to 0, without an "after" event. In each later
  // step the page change comes before "after next" or "after back", so those handlers already see
  // the new page.
  EXPECT_EQ(wizard.events, (std::vector<std::string>{"page -1>0", "page 0>1", "after next", "page 1>2", "after next",
                                                     "page 2>1", "after back", "page 1>0", "after back"}));
}

TEST(WizardTest, FinishOnTheLastPageClosesWithOk) {
  TThreePageWizard wizard;
  TModalScript script;
  // The script is set up before ShowModal, which does not return until the dialog is closed. The
  // cast holds because the only dialog shown while it waits is the three-page one.
  script.Then([](QDialog& dialog) {
    auto& w = static_cast<TThreePageWizard&>(dialog);
    ShowForTest(w);
    w.NextButton()->click();
    w.NextButton()->click();
    // The first two clicks lead to pages 1 and 2; on the last page the same button finishes and
    // closes the dialog.
    w.NextButton()->click();  // Finish
    return w.result();
  });
  EXPECT_EQ(wizard.ShowModal(), mrOk);
  EXPECT_EQ(wizard.events.back(), "finish");
  TThreePageWizard cancelled;
  TModalScript cancel;
  cancel.Then(gui_testing::Click("CancelButton"));
  EXPECT_EQ(cancelled.ShowModal(), mrCancel);
}

TEST(WizardTest, AnInvalidPageDisablesNextUntilItIsValid) {
  TThreePageWizard wizard;
  bool optionsValid = false;
  wizard.Wizard()->OnValidatePage = [&](TGsWizard&, int page, bool& valid) {
    // Only page 1 is judged. For the others valid keeps the value it came with, which must be
    // true, as the click on page 0 gets through.
    if (page == 1) valid = optionsValid;
  };
  ASSERT_TRUE(ShowForTest(wizard));
  wizard.NextButton()->click();
  EXPECT_FALSE(wizard.NextButton()->isEnabled());
  EXPECT_FALSE(wizard.NextButton()->isDefault());
  optionsValid = true;
  // The wizard cannot notice that the captured flag changed; Validate() asks the handler again and
  // updates the button, both its enabled and its default state.
  wizard.Wizard()->Validate();
  EXPECT_TRUE(wizard.NextButton()->isEnabled());
  EXPECT_TRUE(wizard.NextButton()->isDefault());
  // Every refresh of the dialog validates again.
  optionsValid = false;
  wizard.UpdateControls();
  EXPECT_FALSE(wizard.NextButton()->isEnabled());
}

TEST(WizardTest, OnNextSkipsPagesAndBackReturnsToWhereTheUserCameFrom) {
  TThreePageWizard wizard;
  // next arrives holding the usual following page, and the handler overrides it for page 0 alone.
  // Back goes by the history of pages shown and not by index - 1, so from page 2 it returns to 0
  // and leaves the history empty.
  wizard.Wizard()->OnNext = [](TGsWizard&, int page, int& next) {
    if (page == 0) next = 2;
  };
  ASSERT_TRUE(ShowForTest(wizard));
  wizard.NextButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 2);
  EXPECT_EQ(NextCaption(wizard), "&Finish");
  wizard.BackButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 0);
  EXPECT_EQ(wizard.Wizard()->HistoryCount(), 0);
}

TEST(WizardTest, ANegativeNextPageFinishesWithoutShowingAPage) {
  TThreePageWizard wizard;
  wizard.Wizard()->OnNext = [](TGsWizard&, int, int& next) { next = -1; };
  ASSERT_TRUE(ShowForTest(wizard));
  // Drops the "page -1>0" recorded while showing, so the list afterwards holds just what the click
  // caused.
  wizard.events.clear();
  wizard.NextButton()->click();
  // Finishing this way leaves no page current: the index is -1 and ActivePage() is null, so code
  // running after the finish must not count on a page. No page change is announced either, only
  // "finish".
  EXPECT_EQ(wizard.Wizard()->PageIndex(), -1);
  EXPECT_EQ(wizard.PageControl()->ActivePage(), nullptr);
  EXPECT_EQ(wizard.events, std::vector<std::string>{"finish"});
  EXPECT_EQ(wizard.ModalResult(), mrOk);
}

TEST(WizardTest, ARefusedStepChangesNothing) {
  TThreePageWizard wizard;
  bool allowNext = true;
  bool allowBack = true;
  std::vector<int> askedOn;
  wizard.Wizard()->OnBeforeNext = [&](TGsWizard&, int page, bool& allow) {
    askedOn.push_back(page);
    allow = allowNext;
  };
  wizard.Wizard()->OnBeforeBack = [&](TGsWizard&, int, bool& allow) { allow = allowBack; };
  ASSERT_TRUE(ShowForTest(wizard));
  wizard.NextButton()->click();
  allowNext = false;
  wizard.NextButton()->click();
  // The handler was asked on page 0, where it agreed, and on page 1, where it refused. The refused
  // step must not have added to the history, which still holds the single entry from the first
  // step.
  EXPECT_EQ(askedOn, (std::vector<int>{0, 1}));
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 1);
  EXPECT_EQ(wizard.Wizard()->HistoryCount(), 1);
  allowBack = false;
  wizard.BackButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 1);
  // One Back still returns to the first page, which has nothing before it.
  allowBack = true;
  // Had the refused Back already taken the entry from the history, this click would have no page 0
  // to return to.
  wizard.BackButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 0);
  EXPECT_FALSE(wizard.BackButton()->isEnabled());
}

TEST(WizardTest, BackCanBeDisabledOnTheLastPage) {
  TThreePageWizard wizard;
  // The option is added with |= to keep those already set. It concerns the last page only: on page
  // 1 Back is still enabled.
  wizard.Wizard()->Options |= woDisableBackOnFinish;
  ASSERT_TRUE(ShowForTest(wizard));
  wizard.NextButton()->click();
  EXPECT_TRUE(wizard.BackButton()->isEnabled());
  wizard.NextButton()->click();
  EXPECT_FALSE(wizard.BackButton()->isEnabled());
}

TEST(WizardTest, TheCaptionFollowsThePage) {
  TThreePageWizard wizard;
  // %s stands for the caption of the current page. It is filled in at once, before the dialog is
  // shown, and again after each step.
  wizard.Wizard()->SetCaption(u"Import Wizard - %s");
  EXPECT_EQ(wizard.windowTitle().toStdString(), "Import Wizard - Source");
  ASSERT_TRUE(ShowForTest(wizard));
  wizard.NextButton()->click();
  EXPECT_EQ(wizard.windowTitle().toStdString(), "Import Wizard - Options");
}

TEST(WizardTest, WiringMistakesRaise) {
  TGsWizard wizard;
  QPushButton back, next;
  wizard.SetBackButton(&back);
  // One button cannot play both roles, whichever is set first. The refused call leaves the next
  // role free, so the following line can still fill it.
  EXPECT_THROW(wizard.SetNextButton(&back), EGsWizardError);
  wizard.SetNextButton(&next);
  EXPECT_THROW(wizard.SetBackButton(&next), EGsWizardError);
  // Pages can be counted only once a page control is set; until then the call raises instead of
  // answering 0.
  EXPECT_THROW(wizard.PageCount(), EGsWizardError);
  TGsPageControl pages;
  pages.AddPage("One");
  wizard.SetPageControl(&pages);
  // With a single page the only valid index is 0. The history is still empty at this point, so
  // popping it raises as well.
  EXPECT_THROW(wizard.ShowPage(1, false), EGsWizardError);
  EXPECT_THROW(wizard.PopHistory(), EGsWizardError);
  // A button forgets what it did before it became the wizard's.
  int clicked = 0;
  QPushButton other;
  QObject::connect(&other, &QPushButton::clicked, [&] { ++clicked; });
  // Taking over a button drops the connections made to it earlier, so connect extra slots after
  // this call and not before.
  wizard.SetNextButton(&other);
  wizard.Loaded();
  other.click();
  EXPECT_EQ(clicked, 0);
}

TEST(WizardTest, AButtonThatGoesAwayIsForgotten) {
  TThreePageWizard wizard;
  ASSERT_TRUE(ShowForTest(wizard));
  wizard.NextButton()->click();
  // The button is destroyed behind the wizard's back. The wizard must clear its pointer, because
  // the next step would otherwise update the state of a deleted button.
  delete wizard.BackButton();
  EXPECT_EQ(wizard.Wizard()->BackButton(), nullptr);
  wizard.NextButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 2);
  // Without a button, Back() is called directly; the history works the same way and leads from
  // page 2 to page 1.
  wizard.Wizard()->Back();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 1);
}

TEST(WizardTest, ASinglePageWizardShowsFinishOnceLoaded) {
  TGsWizardDialog wizard;
  wizard.AddPage("OnlyPage");
  ASSERT_TRUE(ShowForTest(wizard));
  // While loading the page did not count as the last one; the next step does.
  EXPECT_EQ(NextCaption(wizard), "&Next");
  // The caption is worked out again here, now that loading is over, and page 0 of 1 is recognised
  // as the last.
  wizard.Wizard()->UpdatePage(true);
  EXPECT_EQ(NextCaption(wizard), "&Finish");
}

}  // namespace
}  // namespace gs
