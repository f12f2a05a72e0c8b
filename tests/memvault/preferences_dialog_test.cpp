// The preferences dialog: the session's settings shown and written back on
// OK, the rules that tie the restore boxes to autosave, the match threshold
// and its wheel, the three fonts each kept apart unless one is applied to
// all, and the main form taking the chosen fonts.
#include "memvault/preferences_dialog.h"

#include <gtest/gtest.h>

#include <QFontDialog>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include <filesystem>

#include "memvault/main_form.h"
#include "memvault/memvault_session.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Drives the preferences dialog through its own widgets and compares the settings with what the
// widgets were made to say. The first fixture fills the language list before a test shows the
// settings, because the session stores a language code that has to be found among the combo's
// rows. Where a click opens a further modal dialog, its handlers are queued beforehand, since the
// click does not return until that dialog is closed. The second fixture goes in from the outside:
// it triggers the main form's action, answers the dialog and reads the fonts off the form's trees.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto session = std::make_unique<TMemvaultSession>();
    session->Name = u"Team";
    session->Language = "de";
    // The session keeps the threshold as a fraction and the track bar counts whole percent: 0.85
    // is shown as 85, and a bar left at 40 is written back as 0.4.
    session->Match = 0.85;
    session->FuzzyType = fmtCloseToMatch;
    session->Login = true;
    settings_.SetCurrent(settings_.AddSession(std::move(session)));
    dialog_.SetLanguages({{u"English", "en"}, {u"German", "de"}, {u"French", "fr"}});
  }
  // Declared before the dialog and so destroyed after it; the dialog is handed a plain pointer to
  // these settings.
  TMemvaultSettings settings_;
  TTmEditorPreferencesDialog dialog_;
};

TEST_F(PreferencesTest, ShowsTheSessionAndWritesItBackOnOk) {
  dialog_.SetSettings(&settings_);
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Editor Preferences"));
  EXPECT_EQ(dialog_.SessionNameEdit()->text(), QStringLiteral("Team"));
  EXPECT_EQ(dialog_.NativeLanguageCombo()->currentText(), QStringLiteral("German"));
  EXPECT_TRUE(dialog_.LogInCheck()->isChecked());
  EXPECT_TRUE(dialog_.FuzzyFrame()->CloseToCheck()->isChecked());
  EXPECT_EQ(dialog_.FuzzyFrame()->FuzzyTrackBar()->value(), 85);
  EXPECT_EQ(dialog_.FuzzyFrame()->MatchLabel()->text(), QStringLiteral("Match percentage:  85"));
  EXPECT_TRUE(dialog_.TranslationLookupGroup()->isHidden()) << "the lookup settings are not offered";
  EXPECT_EQ(dialog_.PageControl()->currentIndex(), 0);

  dialog_.FuzzyFrame()->FuzzyTrackBar()->setValue(40);
  EXPECT_EQ(dialog_.FuzzyFrame()->MatchLabel()->text(), QStringLiteral("Match percentage:  40"));
  dialog_.FuzzyFrame()->CloseToCheck()->setChecked(false);
  // The rows keep the order given in SetUp, so index 2 is French and the session must receive its
  // code "fr", not the shown name.
  dialog_.NativeLanguageCombo()->setCurrentIndex(2);
  dialog_.LoadSelectCheck()->setChecked(true);
  dialog_.SessionNameEdit()->clear();
  ASSERT_TRUE(gui_testing::AcceptDialog(dialog_));
  const TMemvaultSession& s = *settings_.Current();
  EXPECT_DOUBLE_EQ(s.Match, 0.4);
  EXPECT_EQ(s.FuzzyType, fmtPercentage);
  EXPECT_EQ(s.Language, "fr");
  EXPECT_TRUE(s.LoadSelected);
  EXPECT_TRUE(s.Name.starts_with(u"TMSession ")) << "an empty name is named after the day";
}

TEST_F(PreferencesTest, CancelChangesNothing) {
  dialog_.SetSettings(&settings_);
  dialog_.SessionSaveCheck()->setChecked(false);
  dialog_.FuzzyFrame()->FuzzyTrackBar()->setValue(10);
  // The result is set directly instead of pressing a button. The widgets already hold autosave off
  // and 10 percent, yet the settings must still read true and 0.85.
  dialog_.SetModalResult(mrCancel);
  EXPECT_TRUE(settings_.AutoSave);
  EXPECT_DOUBLE_EQ(settings_.Current()->Match, 0.85);
}

TEST_F(PreferencesTest, AnUnknownLanguageLeavesTheChoiceAndTheLastOfTwoWins) {
  // Starts from a known row, so that the unmatched code "xx" can be seen to leave index 0 in
  // place.
  dialog_.NativeLanguageCombo()->setCurrentIndex(0);
  settings_.Current()->Language = "xx";
  dialog_.SetSettings(&settings_);
  EXPECT_EQ(dialog_.NativeLanguageCombo()->currentIndex(), 0);
  // Both rows carry the code "de". The second one is expected, so the search has to go on past its
  // first hit.
  dialog_.SetLanguages({{u"Deutsch", "de"}, {u"German", "de"}});
  settings_.Current()->Language = "de";
  dialog_.SetSettings(&settings_);
  EXPECT_EQ(dialog_.NativeLanguageCombo()->currentText(), QStringLiteral("German"));
}

TEST_F(PreferencesTest, RestoreFollowsAutosaveAndTheRestOfTheGroupFollowsRestore) {
  settings_.Restore = true;
  dialog_.SetSettings(&settings_);
  EXPECT_TRUE(dialog_.SessionRestoreCheck()->isEnabled());
  EXPECT_TRUE(dialog_.LogInCheck()->isEnabled());
  // click() toggles the box and also emits clicked(), as a user's press does; setChecked() would
  // emit only toggled().
  dialog_.SessionSaveCheck()->click();  // autosave off
  EXPECT_FALSE(dialog_.SessionRestoreCheck()->isEnabled());
  EXPECT_FALSE(dialog_.SessionRestoreCheck()->isChecked());
  EXPECT_FALSE(dialog_.LogInCheck()->isEnabled());
  EXPECT_FALSE(dialog_.LoadSelectCheck()->isEnabled());
  dialog_.SessionSaveCheck()->click();  // on again: restore may be chosen, but is not
  EXPECT_TRUE(dialog_.SessionRestoreCheck()->isEnabled());
  EXPECT_FALSE(dialog_.SessionRestoreCheck()->isChecked());
  EXPECT_FALSE(dialog_.LogInCheck()->isEnabled());
  // Restore was true when the dialog was filled. Switching autosave off cleared its box and
  // switching it on again did not tick it, so OK writes false although autosave ends where it
  // began.
  ASSERT_TRUE(gui_testing::AcceptDialog(dialog_));
  EXPECT_TRUE(settings_.AutoSave);
  EXPECT_FALSE(settings_.Restore);

  // Settings read with autosave off show restore off from the start.
  TTmEditorPreferencesDialog again;
  settings_.AutoSave = false;
  settings_.Restore = true;
  again.SetSettings(&settings_);
  EXPECT_FALSE(again.SessionRestoreCheck()->isChecked());
  EXPECT_FALSE(again.LogInCheck()->isEnabled());
}

TEST_F(PreferencesTest, TheWheelMovesTheThresholdOneANotchWithinItsRange) {
  QSlider* bar = dialog_.FuzzyFrame()->FuzzyTrackBar();
  // Builds a wheel event with only an angle delta, DefaultDeltasPerStep (120) a notch, so -3
  // notches give -360. sendEvent delivers it before returning and does not take ownership, which
  // is why the event may live on the stack and the value can be read at once.
  auto turn = [](QWidget* target, int notches) {
    const QPointF at(5, 5);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
  };
  bar->setValue(50);
  turn(dialog_.FuzzyFrame(), 1);
  EXPECT_EQ(bar->value(), 51);
  // A plain QSlider multiplies each notch by the desktop's scroll lines. Here three notches must
  // take 51 to 48, the same step as over the frame.
  turn(bar, -3);
  EXPECT_EQ(bar->value(), 48) << "over the track bar too, one a notch";
  // 99 + 5 would be 104 and stops at 100; 2 - 4 would be -2 and stops at 1, so the lower end is 1
  // and not 0.
  bar->setValue(99);
  turn(bar, 5);
  EXPECT_EQ(bar->value(), 100);
  bar->setValue(2);
  turn(dialog_.FuzzyFrame(), -4);
  EXPECT_EQ(bar->value(), 1);
}

// A font dialog handler that confirms the given font.
gui_testing::TModalHandler ChooseFont(const QFont& font) {
  // The font is captured by value because the handler runs later, when the dialog opens. The cast
  // is unchecked, so queue this only for a click that opens a font dialog.
  return [font](QDialog& d) {
    auto& dialog = static_cast<QFontDialog&>(d);
    dialog.setCurrentFont(font);
    dialog.accept();
    return static_cast<int>(QDialog::Accepted);
  };
}

TEST_F(PreferencesTest, EachElementKeepsItsFontUnlessOneIsAppliedToAll) {
  QFont big = dialog_.font();
  big.setPointSize(18);
  QFont small = dialog_.font();
  small.setPointSize(7);
  small.setItalic(true);
  dialog_.SetNativeFont(dialog_.font());
  {
    // The handlers answer in the order they were queued: the native button gets the 18 point font,
    // the translation button the 7 point italic one.
    gui_testing::TModalScript script;
    script.Then(ChooseFont(big)).Then(ChooseFont(small));
    dialog_.FontButton(TTmEditorPreferencesDialog::feNative)->click();
    dialog_.FontButton(TTmEditorPreferencesDialog::feTranslation)->click();
  }
  // The result must be tested before it is dereferenced; it is empty for an element whose font was
  // never chosen.
  ASSERT_TRUE(dialog_.ChosenFont(TTmEditorPreferencesDialog::feNative));
  ASSERT_TRUE(dialog_.ChosenFont(TTmEditorPreferencesDialog::feTranslation));
  EXPECT_EQ(dialog_.ChosenFont(TTmEditorPreferencesDialog::feNative)->pointSize(), 18);
  EXPECT_TRUE(dialog_.ChosenFont(TTmEditorPreferencesDialog::feTranslation)->italic());
  EXPECT_FALSE(dialog_.ChosenFont(TTmEditorPreferencesDialog::feEditor)) << "never set";
  QLabel* translationLabel = dialog_.FontLabel(TTmEditorPreferencesDialog::feTranslation);
  EXPECT_TRUE(translationLabel->font().italic());
  // The font was sized in points, so QFont::pixelSize() would return -1. QFontInfo gives the pixel
  // size of the font really used.
  EXPECT_EQ(dialog_.FontLabel(TTmEditorPreferencesDialog::feNative)->height(), QFontInfo(big).pixelSize() + 2)
      << "the font's height + 2";
  // Applied to all, the other labels show the native font; off again, their own.
  dialog_.ApplyToAllCheckBox()->click();
  // The label shows 18 points while the translation's own 7 point italic font is kept underneath;
  // that is what lets it come back when the box is cleared.
  EXPECT_EQ(translationLabel->font().pointSize(), 18);
  EXPECT_EQ(dialog_.FontLabel(TTmEditorPreferencesDialog::feEditor)->font().pointSize(), 18);
  dialog_.ApplyToAllCheckBox()->click();
  EXPECT_TRUE(translationLabel->font().italic());
  // Cancelling the font dialog keeps the font.
  {
    gui_testing::TModalScript script;
    script.Then([](QDialog& d) {
      d.reject();
      return static_cast<int>(QDialog::Rejected);
    });
    dialog_.FontButton(TTmEditorPreferencesDialog::feNative)->click();
  }
  EXPECT_EQ(dialog_.ChosenFont(TTmEditorPreferencesDialog::feNative)->pointSize(), 18);
  dialog_.SetSettings(&settings_);
  dialog_.PageControl()->setCurrentIndex(1);
  gui_testing::GrabToGallery(dialog_, "memvault", "preferences_visual");
  dialog_.PageControl()->setCurrentIndex(0);
  gui_testing::GrabToGallery(dialog_, "memvault", "preferences_session");
  for (int page : {0, 1}) {
    dialog_.PageControl()->setCurrentIndex(page);
    const std::vector<std::string> cut = gui_testing::FindCutOffTexts(dialog_);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(cut.empty()) << cut.front();
  }
}

class PreferencesFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMemvault();
    SetUserInterface(&ui_);
    files_.SettingsFile = (dir_ / "memvault.gso").string();
    files_.ToolbarFile = (dir_ / "toolbar").string();
  }
  // Runs before the fixture's members are destroyed, so the pointer to ui_ is withdrawn while ui_
  // still exists.
  void TearDown() override { SetUserInterface(nullptr); }
  TScriptedUserInterface ui_;
  fs::path dir_ = testing_tools::MakeUniqueTestDir("memvault-prefs-");
  TMemvaultFiles files_;
};

TEST_F(PreferencesFormTest, TheTreesAndTheEditorTakeTheChosenFonts) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "applied to all" : "each its own");
    TTmEditorDialog form("", files_);
    QFont first = form.font();
    first.setPointSize(21);
    QFont second = form.font();
    second.setPointSize(13);
    gui_testing::TModalScript script;
    // Captures by reference, which holds because the handler runs inside trigger() below, while
    // the fonts and the flag are still in scope.
    script.Then([&](QDialog& d) {
      auto& prefs = static_cast<TTmEditorPreferencesDialog&>(d);
      EXPECT_GT(prefs.NativeLanguageCombo()->count(), 0) << "the languages the engine stems";
      // The font dialogs open while the preferences dialog is still modal, so they need a script
      // of their own, nested in the outer handler and finished before it returns.
      gui_testing::TModalScript fonts;
      fonts.Then(ChooseFont(first)).Then(ChooseFont(second));
      prefs.FontButton(TTmEditorPreferencesDialog::feNative)->click();
      prefs.FontButton(TTmEditorPreferencesDialog::feTranslation)->click();
      if (all) prefs.ApplyToAllCheckBox()->click();
      prefs.OkBtn()->click();
      return prefs.ModalResult();
    });
    form.Action("EditorSettingsAction")->trigger();
    EXPECT_EQ(form.NativeFrame()->VT()->font().pointSize(), 21);
    // Only the click on the apply-to-all box differs between the two passes: without it the
    // translation tree keeps its own 13 points, with it the native 21 win.
    EXPECT_EQ(form.TranslationFrame()->VT()->font().pointSize(), all ? 21 : 13);
    if (all) {
      EXPECT_EQ(form.OutplaceEditor()->font().pointSize(), 21);
    }
  }
}

}  // namespace
}  // namespace gs
