// The languages frame (the tree of the system's languages, adding with the
// country questions, removing, moving, the native pseudo-language), the
// "Languages" dialog, the flags and their drawing, the default-font frame
// and the progress dialog.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "editor/options/languages_list.h"
#include "editor/options/test_frame.h"
#include "editor/properties/default_font_frame.h"
#include "editor/properties/language_dialog.h"
#include "editor/properties/language_flags.h"
#include "editor/properties/languages_frame.h"
#include "editor/properties/progress_dialog.h"
#include "foundation/locales.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/model/rows.h"
#include "tools/gui_test_support.h"
#include "uikit/font_dialog.h"
#include "uikit/qt_services.h"
#include "uikit/qt_text.h"

namespace gs {
namespace {

// A flag picture of one colour.
QImage FlagPicture(QRgb colour) {
  // 24 by 12 is the size behind the numbers in the flag tests: framed 26 by 14, item height 16.
  QImage image(24, 12, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Gives each test a languages frame over a fixed set of system locales, with scripted answers in
// place of message boxes and a counter for change signals.
class LanguagesFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user interface is a global pointer. It is set before the frame exists and taken back in
    // TearDown, before ui_ is destroyed.
    SetUserInterface(&ui_);
    TLanguagesAndLocalesList list;
    // English and French come with two locales each and German with one, which gives the tree both
    // of its shapes.
    list.Update({0x0409, 0x0809, 0x040C, 0x0C0C, 0x0407});
    // The frame is handed registry_ on construction, so the list has to be stored there first.
    list.SaveToRegistry(registry_);
    // The flags share one colour, because the tests ask whether a flag is there and not which one.
    for (const char* name : {"E", "Q", "US", "GB", "FR", "DE"}) flags_.AddFlag(name, FlagPicture(qRgb(0, 0, 200)));
    frame_ = std::make_unique<TLanguagesFrame>(nullptr, &registry_, &flags_);
    // Connected after the construction, so filling the frame does not count as a change.
    frame_->OnChange = [this](TGsFrame&) { ++changes_; };
  }
  void TearDown() override {
    // The frame goes first, while the interface, the registry and the flags it was given still
    // exist.
    frame_.reset();
    SetUserInterface(nullptr);
  }
  // A failing ASSERT leaves this helper and not the calling test; the test then goes on with the
  // old tree selection.
  void SelectTree(const char* code) {
    QTreeWidgetItem* node = frame_->FindTreeNode(code);
    ASSERT_NE(node, nullptr) << code;
    frame_->SystemLanguagesView()->setCurrentItem(node);
  }
  // The codes in list order; the native pseudo-language appears as an empty string.
  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (int i = 0; i < frame_->LanguageCount(); ++i) codes.push_back(GetCultureCode(*frame_->GetLanguage(i)));
    return codes;
  }

  TScriptedUserInterface ui_;
  TGsSystemLanguages registry_;
  TGsFlags flags_;
  std::unique_ptr<TLanguagesFrame> frame_;
  int changes_ = 0;
};

TEST_F(LanguagesFrameTest, TheTreeOffersNeutralLanguagesWithTheirCountriesSortedByText) {
  QTreeWidget* tree = frame_->SystemLanguagesView();
  std::vector<std::string> top;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) top.push_back(tree->topLevelItem(i)->text(0).toStdString());
  EXPECT_EQ(top, (std::vector<std::string>{"English", "French", "German"}));
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0) << "one locale gives the neutral form only";
  EXPECT_FALSE(tree->topLevelItem(2)->icon(0).isNull()) << "a single-locale language shows its flag";
  // A flag "E" is loaded for English, but a language with two countries shows none in the tree.
  EXPECT_TRUE(tree->topLevelItem(0)->icon(0).isNull());
  // Nothing is selected in the tree or in the list yet, so no button has anything to act on.
  EXPECT_FALSE(frame_->AddLanguageButton()->isEnabled());
  for (QPushButton* button : {frame_->RemoveButton(), frame_->UpButton(), frame_->DownButton()})
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(LanguagesFrameTest, AddingACountryFormAsksAboutTheNeutralLanguage) {
  // With neutral English listed: the first question; No adds nothing and
  // fires no change.
  SelectTree("en");
  frame_->AddSelected();
  EXPECT_EQ(Codes(), std::vector<std::string>{"en"});
  EXPECT_EQ(changes_, 1);
  SelectTree("en_US");
  // Answers are queued before the call that asks, since the question is answered while
  // AddSelected() runs.
  ui_.answers = {false};
  frame_->AddSelected();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].detail, "LanguageVsSublanguage");
  // rfind with position 0 can match at the very start alone, so a result of 0 means that the
  // message begins with this text.
  EXPECT_EQ(WideToUtf8(ui_.shown[0].message).rfind("You have already added support for the English (United States) column "
                                                   "through the English column. \r\n",
                                                   0),
            0u)
      << WideToUtf8(ui_.shown[0].message);
  EXPECT_EQ(Codes(), std::vector<std::string>{"en"});
  EXPECT_EQ(changes_, 1);
  ui_.answers = {true};
  frame_->AddSelected();
  // Yes keeps both forms side by side; the country form does not replace the neutral one.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"en", "en_US"}));
  EXPECT_EQ(changes_, 2);
}

TEST_F(LanguagesFrameTest, AddingACountryFormWithoutItsLanguageOffersTheNeutralInstead) {
  SelectTree("fr_CA");
  ui_.answers = {true};
  frame_->AddSelected();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_NE(WideToUtf8(ui_.shown[0].message).find("Do you want to add the French language instead?"), std::string::npos)
      << WideToUtf8(ui_.shown[0].message);
  EXPECT_EQ(Codes(), std::vector<std::string>{"fr"});
  // No refuses the neutral form and adds the chosen country form itself, unlike the question in
  // the test before, where No adds nothing.
  ui_.answers = {false};
  SelectTree("en_GB");
  frame_->AddSelected();
  EXPECT_EQ(Codes(), (std::vector<std::string>{"fr", "en_GB"}));
}

TEST_F(LanguagesFrameTest, ALanguageAlreadyListedAddsNothingButStillSignalsAChange) {
  SelectTree("de");
  frame_->AddSelected();
  frame_->AddSelected();
  EXPECT_EQ(Codes(), std::vector<std::string>{"de"});
  // The second call finds "de" in the list and leaves it alone, yet OnChange fires, so a listener
  // cannot take the signal as proof of a new entry.
  EXPECT_EQ(changes_, 2);
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(LanguagesFrameTest, InsertingWithASelectionPutsTheLanguageAfterItAndSelectsTheLastItem) {
  frame_->AddLanguageCode("de");
  frame_->AddLanguageCode("fr");
  frame_->LanguageView()->setCurrentRow(0);
  SelectTree("en");
  frame_->AddSelected();
  EXPECT_EQ(Codes(), (std::vector<std::string>{"de", "en", "fr"}));
  // The new language went to row 1, but the selection moves to the last row, which is "fr".
  EXPECT_EQ(frame_->LanguageView()->currentRow(), 2);
}

TEST_F(LanguagesFrameTest, RemovingAsksAndKeepsTheSelectionInRange) {
  frame_->AddLanguageCode("de");
  frame_->AddLanguageCode("fr");
  frame_->AddLanguageCode("de");  // found: not added twice
  ASSERT_EQ(frame_->LanguageCount(), 2);
  // Clears the selection that adding may have left behind, so the call below has nothing to
  // remove.
  frame_->LanguageView()->setCurrentRow(-1);
  frame_->RemoveSelected(true);
  EXPECT_EQ(frame_->LanguageCount(), 2) << "nothing selected, nothing asked";
  EXPECT_TRUE(ui_.shown.empty());
  frame_->LanguageView()->setCurrentRow(1);
  ui_.answers = {false};
  frame_->RemoveButton()->click();
  EXPECT_EQ(frame_->LanguageCount(), 2);
  EXPECT_EQ(WideToUtf8(ui_.shown.back().message), "Are you sure that you want to remove the language?");
  ui_.answers = {true};
  frame_->RemoveButton()->click();
  EXPECT_EQ(Codes(), std::vector<std::string>{"de"});
  // Row 1 was removed and no longer exists, so the selection falls back to row 0.
  EXPECT_EQ(frame_->LanguageView()->currentRow(), 0) << "the new last item";
  frame_->ConfirmRemove = false;
  // The number of questions so far; it has to stay the same when the next removal runs without
  // confirmation.
  const std::size_t asked = ui_.shown.size();
  frame_->RemoveButton()->click();
  EXPECT_EQ(frame_->LanguageCount(), 0);
  EXPECT_EQ(ui_.shown.size(), asked);
}

TEST_F(LanguagesFrameTest, TheNativePseudoLanguageCannotBeMovedAndMovesSignalNoChange) {
  // A default-constructed language has no code, and that makes it the native pseudo-language.
  TGsProjectLanguage native;
  frame_->AddLanguage(native);
  frame_->AddLanguageCode("de");
  frame_->AddLanguageCode("fr");
  // Adding languages signals changes as well, so the counter starts afresh for the moves.
  changes_ = 0;
  frame_->LanguageView()->setCurrentRow(0);
  EXPECT_FALSE(frame_->UpButton()->isEnabled());
  EXPECT_FALSE(frame_->DownButton()->isEnabled()) << "Native stays in its place";
  frame_->LanguageView()->setCurrentRow(2);
  EXPECT_TRUE(frame_->UpButton()->isEnabled());
  // Control with Up does the same as the Up button: "de" and "fr" change places and the selection
  // goes along to row 1.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
  QApplication::sendEvent(frame_->LanguageView(), &up);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"", "fr", "de"}));
  EXPECT_EQ(frame_->LanguageView()->currentRow(), 1);
  EXPECT_FALSE(frame_->UpButton()->isEnabled()) << "nothing moves above Native";
  EXPECT_EQ(changes_, 0);
  EXPECT_TRUE(frame_->CanReorder() || !frame_->isVisible());
}

TEST_F(LanguagesFrameTest, DropsAddRemoveWithoutAskingAndReorder) {
  gui_testing::ShowForTest(*frame_);
  TGsProjectLanguage native;
  frame_->AddLanguage(native);
  frame_->AddLanguageCode("de");
  frame_->AddLanguageCode("fr");
  SelectTree("en");
  frame_->DropTreeNodeOnList();
  EXPECT_EQ(Codes(), (std::vector<std::string>{"", "de", "fr", "en"}));
  // Takes the item in row 3 and puts it at row 1: "en" leaves the end and the items from row 1 on
  // shift down by one.
  EXPECT_TRUE(frame_->DropListItemAt(3, 1));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"", "en", "de", "fr"}));
  EXPECT_EQ(frame_->LanguageView()->currentRow(), 1);
  EXPECT_FALSE(frame_->DropListItemAt(2, 0)) << "nothing goes before Native";
  EXPECT_FALSE(frame_->DropListItemAt(0, 2)) << "Native is not dragged";
  frame_->LanguageView()->setCurrentRow(2);
  // Dropping a list item on the tree removes the current one, here "de" in row 2, although
  // ConfirmRemove has not been switched off.
  frame_->DropListItemOnTree();
  EXPECT_EQ(Codes(), (std::vector<std::string>{"", "en", "fr"}));
  EXPECT_TRUE(ui_.shown.empty()) << "no question for a drag";
}

TEST_F(LanguagesFrameTest, GetLanguagesCopiesInOrderAndSetLanguagesReplaces) {
  frame_->AddLanguageCode("fr_CA");
  frame_->AddLanguageCode("de");
  const TGsProjectLanguages& list = frame_->GetLanguages();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetLanguage(0)->GetFullLocaleCode(), "fr_CA");
  EXPECT_NE(frame_->FindLanguage("de"), nullptr);
  EXPECT_EQ(frame_->FindLanguage("en"), nullptr);
  TGsProjectLanguages other;
  // Japanese is not among the system locales of this fixture; SetLanguages takes it all the same
  // and drops both earlier entries.
  other.AddCode("ja");
  frame_->SetLanguages(other);
  EXPECT_EQ(Codes(), std::vector<std::string>{"ja"});
}

TEST_F(LanguagesFrameTest, TheDialogRefusesOkWithoutALanguage) {
  TLanguagesDialog dialog(nullptr, &registry_, &flags_);
  EXPECT_EQ(dialog.windowTitle(), "Languages");
  // OK is refused and the dialog can go on being used: the same object is accepted below once it
  // has a language.
  EXPECT_FALSE(gui_testing::AcceptDialog(dialog));
  EXPECT_EQ(WideToUtf8(ui_.shown.back().message), "You have to select at least one language!");
  TLanguage german;
  german.SetCode("de");
  dialog.AddLanguage(german);
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
  ASSERT_EQ(dialog.Count(), 1);
  EXPECT_EQ(dialog.Get(0).GetFullLocaleCode(), "de");
}


// ---- language properties ----------------------------------------------------------------

class LanguageDialogTest : public ::testing::Test {
 protected:
  // French and German share Switzerland, so a country can be taken away from one language by the
  // other.
  void SetUp() override {
    TLanguagesAndLocalesList list;
    // French of France, Canada and Switzerland; German of Germany and
    // Switzerland; Japanese.
    list.Update({0x040C, 0x0C0C, 0x100C, 0x0407, 0x0807, 0x0411});
    list.SaveToRegistry(registry_);
    swissGerman_.SetCode("de_CH");
    french_.SetCode("fr");
  }
  // Reads the stored values and not the shown texts, so Neutral appears as an empty string.
  std::vector<std::string> Countries(const TLanguageDialog& dialog) const {
    std::vector<std::string> values;
    for (int i = 0; i < dialog.CountryCombo()->count(); ++i) values.push_back(GetComboValueAt(dialog.CountryCombo(), i));
    return values;
  }
  TGsSystemLanguages registry_;
  TLanguage swissGerman_, french_;
};

TEST_F(LanguageDialogTest, ACountryAnotherProjectLanguageUsesIsNotOffered) {
  TLanguageDialog dialog(nullptr, &registry_);
  // Both languages are added before Select(), because the countries offered depend on what the
  // other project languages use.
  dialog.AddLanguage(swissGerman_);
  dialog.AddLanguage(french_);
  dialog.Select(french_);
  EXPECT_EQ(dialog.windowTitle(), "Language Properties");
  const std::vector<std::string> values = Countries(dialog);
  EXPECT_EQ(values.front(), "") << "Neutral first";
  EXPECT_EQ(dialog.CountryCombo()->itemText(0), "Neutral");
  EXPECT_NE(std::find(values.begin(), values.end(), "CA"), values.end());
  EXPECT_NE(std::find(values.begin(), values.end(), "FR"), values.end());
  // French of Switzerland is installed, so it is missing for one reason: de_CH is in the project.
  EXPECT_EQ(std::find(values.begin(), values.end(), "CH"), values.end()) << "Switzerland is German's here";
  EXPECT_EQ(GetComboValue(dialog.CountryCombo()), "");
  // The dialog has not been shown, so visibility is asked relative to it.
  EXPECT_FALSE(dialog.ImeCombo()->isVisibleTo(&dialog));
  // Choosing Canada and saving sets the country; the script stays.
  SetComboValue(dialog.CountryCombo(), "CA", 0);
  // Storing goes into a copy; french_ keeps its neutral form and can be compared with the result.
  TLanguage saved;
  saved.Assign(french_);
  dialog.Store(saved);
  EXPECT_EQ(saved.GetFullLocaleCode(), "fr_CA");
  EXPECT_EQ(saved.Script, french_.Script);
  // Default goes back to the loaded country.
  dialog.DefaultButton()->click();
  EXPECT_EQ(GetComboValue(dialog.CountryCombo()), "");
}

TEST_F(LanguageDialogTest, TheNativePseudoLanguageShowsOnlyTheFontPage) {
  TLanguage native;
  TLanguageDialog dialog(nullptr, &registry_);
  dialog.AddLanguage(native);
  dialog.Select(native);
  QTabWidget* pages = dialog.PageControl();
  // With no language there is no country to choose and nothing to test, which leaves the font as
  // the one thing to edit.
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(dialog.LanguageSheet())));
  EXPECT_TRUE(pages->isTabVisible(pages->indexOf(dialog.FontSheet())));
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(dialog.TestSheet())));
  EXPECT_EQ(dialog.LanguageLabel()->text(), "Neutral");
  EXPECT_EQ(dialog.ScriptLabel()->text(), "N/A");
  EXPECT_FALSE(dialog.CountryCombo()->isEnabled());
  // The current page and the help topic are checked on a visible dialog; the topic names the page
  // that is in front.
  gui_testing::ShowForTest(dialog);
  EXPECT_EQ(pages->currentWidget(), dialog.FontSheet());
  EXPECT_EQ(dialog.GetHelpTopic(), "LanguageDialogFontSheet");
  dialog.hide();
}

TEST_F(LanguageDialogTest, JapaneseHasAnInputMethodAndTheDefaultFontBoxClearsTheFont) {
  TLanguage japanese;
  japanese.SetCode("ja");
  japanese.ImeMode = TImeMode::imHira;
  // A font of its own makes the language differ from the default and leaves the "use default" box
  // unchecked.
  japanese.Font.Name = "Sans";
  japanese.Font.Size = 12;
  TLanguageDialog dialog(nullptr, &registry_);
  // The dialog's default font, set before the language is selected. It differs from the language's
  // font in name and size.
  dialog.SetFont(u"Serif", 10);
  dialog.AddLanguage(japanese);
  dialog.Select(japanese);
  EXPECT_TRUE(dialog.ImeCombo()->isVisibleTo(&dialog));
  EXPECT_EQ(GetComboInteger(dialog.ImeCombo()), static_cast<int>(TImeMode::imHira));
  EXPECT_FALSE(dialog.UseDefaultFontCheck()->isChecked());
  EXPECT_TRUE(dialog.FontFrame()->FontFrame()->isEnabled());
  // A click rather than setChecked(), so the dialog reacts as it does for a user and disables the
  // font controls.
  dialog.UseDefaultFontCheck()->click();
  EXPECT_FALSE(dialog.FontFrame()->FontFrame()->isEnabled());
  TLanguage saved;
  saved.Assign(japanese);
  dialog.Store(saved);
  // The copy still held "Sans" 12 before Store(), so an emptied font shows that the box clears it;
  // the input mode is kept.
  EXPECT_TRUE(saved.Font.IsDefault());
  EXPECT_EQ(saved.ImeMode, TImeMode::imHira);
}

// ---- flags ------------------------------------------------------------------------------

TEST(FlagsTest, NamesAndLookups) {
  // French of Canada and neutral English have special one-letter names. Otherwise the country
  // gives the name, and without a country it comes from the language, as "FI" for "fi".
  EXPECT_EQ(TGsFlags::FlagName("fr", "CA", kScriptLatin), "q");
  EXPECT_EQ(TGsFlags::FlagName("en", "", kScriptLatin), "e");
  EXPECT_EQ(TGsFlags::FlagName("de", "AT", kScriptLatin), "AT");
  EXPECT_EQ(TGsFlags::FlagName("fi", "", kScriptLatin), "FI");
  TGsFlags flags;
  EXPECT_EQ(flags.FlagWidth(), 0);
  // Four pixels are added to the picture height: 0 + 4 without flags, 12 + 4 = 16 once there are
  // some.
  EXPECT_EQ(flags.ItemHeight(), 4);
  flags.AddFlag("FI", FlagPicture(qRgb(255, 255, 255)));
  flags.AddFlag("E", FlagPicture(qRgb(255, 0, 0)));
  // "FI" was added first but ends up at index 1, with "E" at 0. An index therefore can shift when
  // a flag is added and should not be kept. The lookup ignores letter case.
  EXPECT_EQ(flags.IndexOfFlag("fi"), 1);
  EXPECT_EQ(flags.IndexOfFlag(""), -1);
  EXPECT_EQ(flags.IndexOfFlag("xx"), -1);
  EXPECT_EQ(flags.FlagIndex("en", "", kScriptLatin), 0);
  EXPECT_EQ(flags.ItemHeight(), 16);
  // The frame adds one pixel on each side: 24 + 2 by 12 + 2.
  EXPECT_EQ(flags.FramedFlag(0).size(), QSize(26, 14));
}

TEST(FlagsTest, ALanguageWithoutAFlagDrawsItsTextWhereOneWithAFlagDoes) {
  // Draws one item and returns the column where its text begins, or -1 if no dark pixel is found.
  auto textLeft = [](const QImage* picture) {
    QImage canvas(120, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
      // The inner block ends the painter before the pixels of the image are read.
      QPainter painter(&canvas);
      painter.setPen(Qt::black);
      painter.setBrush(Qt::white);
      DrawFlagItem(painter, QRect(0, 0, 120, 18), QStringLiteral("W"), picture, true);
    }
    // The first dark pixel right of the flag's frame.
    for (int x = 29; x < canvas.width(); ++x)
      for (int y = 0; y < canvas.height(); ++y)
        if (qGray(canvas.pixel(x, y)) < 128) return x;
    return -1;
  };
  const QImage flag = FlagPicture(qRgb(0, 0, 200));
  const int with = textLeft(&flag);
  // Also rules out -1; without this, two drawings with no text at all would count as equal.
  EXPECT_GE(with, 31);
  EXPECT_EQ(textLeft(nullptr), with);
}

// ---- default-font frame --------------------------------------------------------------------

TEST(DefaultFontFrameTest, DefaultIsDisabledWhileTheDefaultFontIsShown) {
  TDefaultFontFrame frame;
  QComboBox* names = frame.FontFrame()->NameCombo();
  // The test needs a real font name, so it cannot run where the script has no fonts.
  if (names->count() == 0) GTEST_SKIP() << "no fonts for the script on this system";
  // A name taken from the combo is certain to be selectable, whatever fonts the system has.
  frame.DefaultFontName = FromQString(names->itemText(names->count() - 1));
  frame.DefaultFontSize = 10;
  frame.SetDefaults();
  EXPECT_EQ(frame.FontFrame()->GetFontSize(), 10);
  EXPECT_FALSE(frame.DefaultFontButton()->isEnabled())
      << WideToUtf8(frame.FontFrame()->GetFontName()) << " " << frame.FontFrame()->GetFontSize() << " "
      << WideToUtf8(frame.EffectiveDefaultName());
  frame.FontFrame()->SetFontSize(14);
  // Setting the size by code is followed by an explicit update, so the button state is computed
  // from the new size.
  frame.UpdateControls();
  EXPECT_TRUE(frame.DefaultFontButton()->isEnabled());
  frame.DefaultFontButton()->click();
  EXPECT_EQ(frame.FontFrame()->GetFontSize(), 10);
  frame.SetFrameEnabled(false);
  EXPECT_FALSE(frame.FontFrame()->isEnabled());
}

// ---- progress dialog -------------------------------------------------------------------------

TEST(ProgressDialogTest, ThePercentageIsScaledToTheMaximum) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  // Two maxima tell a percentage from a plain value: 50 gives 50 of 100 but 200 of 400.
  for (int maximum : {100, 400}) {
    TGsProgressDialog dialog;
    // The placeholder title stays until Start() sets the real one.
    EXPECT_EQ(dialog.windowTitle(), "dummy");
    dialog.Start(u"Exporting", maximum);
    EXPECT_EQ(dialog.windowTitle(), "Exporting");
    dialog.SetProgress(50);
    EXPECT_EQ(dialog.ProgressBar()->value(), maximum / 2);
    EXPECT_EQ(dialog.ProgressBar()->maximum(), maximum);
  }
  SetUserInterface(nullptr);
}

TEST(ProgressDialogTest, EscapeOrCancelSetCancelled) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  TGsProgressDialog dialog;
  dialog.Start(u"Reading", 100);
  ASSERT_TRUE(dialog.CanCancel());
  EXPECT_FALSE(dialog.IsCancelled());
  // One Escape is waiting in the scripted interface; IsCancelled() itself looks for it, so a long
  // operation has to call it repeatedly to notice a cancel.
  ui.pendingEscapes = 1;
  EXPECT_TRUE(dialog.IsCancelled());
  // The first dialog is cancelled already, so the button is tried on a fresh one.
  TGsProgressDialog other;
  other.Start(u"Reading", 100);
  other.CancelButton()->click();
  EXPECT_TRUE(other.IsCancelled());
  SetUserInterface(nullptr);
}


TEST(ProgressDialogTest, EscapeCancelsAndReachesNoWindow) {
  TQtServices services;
  // Counts the key presses that reach an ordinary window, to show that the dialog has consumed the
  // Escape.
  struct TProbe : QWidget {
    int keys = 0;
    void keyPressEvent(QKeyEvent*) override { ++keys; }
  } probe;
  gui_testing::ShowForTest(probe);
  TGsProgressDialog dialog;
  dialog.Start(u"Reading", 100);
  // Posted and not sent, so the key waits in the event queue until IsCancelled() looks there. The
  // queue takes ownership of the event, which is why it is created with new.
  QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_TRUE(dialog.IsCancelled());
  // Delivers whatever is still queued; an Escape left behind would arrive at the probe now and
  // raise keys to 1.
  QApplication::processEvents();
  EXPECT_EQ(probe.keys, 0);
}

}  // namespace
}  // namespace gs
