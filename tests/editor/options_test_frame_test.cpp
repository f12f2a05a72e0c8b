// The pseudo-translation settings frame: the page of each test type and
// script, what is read back for each type, and the sample.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

#include "editor/options/test_frame.h"
#include "platform/ui_services.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Fixture that records the frame's messages in ui.shown. The frame is a member, so it is already
// built when SetUp registers ui and is destroyed only after TearDown has unregistered it.
class TestFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&ui); }
  void TearDown() override { SetUserInterface(nullptr); }
  TScriptedUserInterface ui;
  TTestFrame frame;
};

TEST_F(TestFrameTest, NewFrameShowsNoneWithoutSamplesAndCoverShowsTheCoveredSample) {
  // Qt reports a child as not visible while its parent is hidden, so without this call the checks
  // for visible groups could not succeed.
  frame.show();
  EXPECT_EQ(frame.TestSelectCombo->currentText(), "None");
  EXPECT_EQ(frame.TestPageControl->currentIndex(), 0);
  EXPECT_FALSE(frame.NativeGroup->isVisible());
  EXPECT_FALSE(frame.TranslatedGroup->isVisible());
  frame.TestSelectCombo->setCurrentIndex(ttCover);
  EXPECT_EQ(frame.TestPageControl->currentIndex(), 1);
  EXPECT_TRUE(frame.NativeGroup->isVisible());
  EXPECT_TRUE(frame.TranslatedGroup->isVisible());
  TGsTest cover(ttCover);
  // The expected text comes from a separate test object of the same type applied to the same
  // sample, so the covering rule is not spelled out here.
  EXPECT_EQ(frame.TranslatedLabel->text(), ToQString(cover.Apply(u"This is a sample text", kScriptLatin)));
  EXPECT_EQ(frame.NativeLabel->text(), "This is a sample text");
}

TEST_F(TestFrameTest, PseudoLanguageShowsThePageOfTheScriptFamily) {
  struct Case {
    TGsScriptIndex script;
    int page;
  } cases[] = {{kScriptLatin, 3}, {kScriptJapanese, 4}, {kScriptKorean, 4}, {kScriptHebrew, 5}, {kScriptArabic, 5},
               {kScriptCyrillic, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    frame.SetScript(c.script);
    frame.SetTestType(ttPseudo);
    EXPECT_EQ(frame.TestPageControl->currentIndex(), c.page);
  }
  // Only the script changes here, with no new call to SetTestType, and the sample label has to
  // follow it. Going back to Latin checks that right-to-left does not stick.
  frame.SetScript(kScriptHebrew);
  EXPECT_EQ(frame.TranslatedLabel->layoutDirection(), Qt::RightToLeft);
  frame.SetScript(kScriptLatin);
  EXPECT_EQ(frame.TranslatedLabel->layoutDirection(), Qt::LeftToRight);
}

TEST_F(TestFrameTest, UncheckingExpandDisablesItsGroupsAndKeepsTheirValues) {
  frame.SetTestType(ttPseudo);
  frame.ExpandCheck->setChecked(true);
  EXPECT_TRUE(frame.ExpandPercentGroup->isEnabled());
  frame.PercentEdits[0]->setText("150");
  frame.ExpandCheck->setChecked(false);
  EXPECT_FALSE(frame.ExpandCharsGroup->isEnabled());
  EXPECT_FALSE(frame.ExpandPercentGroup->isEnabled());
  // The 150 typed into the first edit is still read back although its group is now disabled.
  EXPECT_EQ(frame.GetTest().Percent1To5, 150);
}

TEST_F(TestFrameTest, SetTestShowsTheReductionTextWithTheRightRadio) {
  TGsTest test(ttMinimum);
  test.ReductionText = u"ab";
  frame.SetTest(test);
  EXPECT_TRUE(frame.ReduceToCustomRadio->isChecked());
  EXPECT_TRUE(frame.ReductionCharacter->isEnabled());
  EXPECT_EQ(frame.ReductionCharacter->text(), "ab");
  // The custom text "ab" comes first, so the empty text has to undo it: the radio switches, and
  // the edit is emptied and disabled.
  test.ReductionText.clear();
  frame.SetTest(test);
  EXPECT_TRUE(frame.ReduceToFirstRadio->isChecked());
  EXPECT_FALSE(frame.ReductionCharacter->isEnabled());
  EXPECT_EQ(frame.ReductionCharacter->text(), "");
}

TEST_F(TestFrameTest, ReadingACoverTestLeavesThePseudoFieldsAsTheyWere) {
  TGsTest test(ttCover);
  test.Percent6To10 = 77;
  test.Options = TGsTestOptions{toUpperCase};
  frame.SetTest(test);
  // For a cover test, GetTest takes the replacement character from the frame, where an empty edit
  // reads as '.'. The percentage stays at the 77 given to SetTest despite the 5 typed here, and
  // the upper case option stays on despite the cleared box.
  frame.PercentEdits[1]->setText("5");
  frame.UpperCaseCheck->setChecked(false);
  frame.ReplaceCharacter->setText("");
  const TGsTest& read = frame.GetTest();
  EXPECT_EQ(read.Type, ttCover);
  EXPECT_EQ(read.ReplaceChar, u'.');
  EXPECT_EQ(read.Percent6To10, 77);
  EXPECT_TRUE(read.Options == TGsTestOptions{toUpperCase});
}

TEST_F(TestFrameTest, PseudoFieldsAreReadBackWithFallbacksForEmptyCharacters) {
  frame.SetTestType(ttPseudo);
  frame.ExpandCheck->setChecked(true);
  frame.AlternateCaseCheck->setChecked(true);
  frame.DiacriticsCheck->setChecked(false);
  frame.ExpandCharEdit->setText("");
  frame.ExpandLastCharEdit->setText("!");
  frame.PercentEdits[5]->setText("12");
  frame.DoubleByteRadios[1]->setChecked(true);
  const TGsTest& read = frame.GetTest();
  // toEnclose is on without this test setting it, while diacritics were switched off above and so
  // are absent.
  EXPECT_TRUE(read.Options == (TGsTestOptions{toExpand, toEnclose, toAlternateCase}));
  // An empty expand character falls back to '_', whereas the '!' typed as last character is taken
  // as it is.
  EXPECT_EQ(read.ExpandChar, '_');
  EXPECT_EQ(read.LastChar, '!');
  EXPECT_EQ(read.PercentOver50, 12);
  EXPECT_TRUE(read.DoubleByte);
}

TEST_F(TestFrameTest, APercentageThatIsNoNumberIsReportedAndTheSampleStays) {
  frame.SetTestType(ttPseudo);
  frame.ExpandCheck->setChecked(true);
  // Taken with expansion already on, so that the only later change is the bad key.
  const QString before = frame.TranslatedLabel->text();
  EXPECT_FALSE(before.isEmpty());
  frame.show();
  frame.PercentEdits[2]->setFocus();
  // Puts the cursor behind the existing digits without selecting them, so the key is appended:
  // "70" becomes "70a", the text quoted in the error.
  frame.PercentEdits[2]->end(false);
  QTest::keyClick(frame.PercentEdits[2], Qt::Key_A);
  // Asserted because the next lines index the first entry; one keystroke must give one report.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "error");
  EXPECT_EQ(ui.shown[0].message, u"'70a' is not a valid integer value");
  EXPECT_EQ(frame.TranslatedLabel->text(), before);
}

TEST_F(TestFrameTest, Gallery) {
  // The dialog brings its own Frame, so the fixture's frame plays no part in the picture.
  TTestDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Pseudo Translation");
  dialog.Frame->SetTestType(ttPseudo);
  EXPECT_FALSE(gui_testing::GrabToGallery(dialog, "editor", "pseudo_translation_dialog").empty());
}

}  // namespace
}  // namespace gs
