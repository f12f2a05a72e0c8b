/*
 * Tests the frame that edits a font's name and size, and the dialog around it, with a renderer
 * that supplies its own short font list, so the results do not depend on the installed fonts. The
 * renderer decides which names are offered and whether the size is typed or picked from a list;
 * the purpose of the font decides whether other names can be entered. The renderer is set before
 * the font throughout. In the dialog, OK checks the size and Cancel does not.
 */
#include "uikit/font_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "foundation/text_renderers.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

using gui_testing::ShowForTest;

// Three scalable fonts and one that exists in three sizes only.
class TFixedSizeRenderer : public TTextRenderer {
 public:
  WideString GetName() const override { return u"Test renderer"; }
  bool DrawsBitmapFonts() const override { return false; }
  int TextHeight(TCanvas&) override { return 10; }
  void TextOut(TCanvas& canvas, const WideString& text, int& x, int& y) override {
    canvas.TextOut(x, y, text);
    // Six units per character, the same width TextExtent reports, so drawing and measuring agree:
    // "arial" moves x by 30.
    x += 6 * static_cast<int>(text.size());
    ++drawn;
  }
  void DrawTextRect(TCanvas&, const WideString&, int, int, int, int, int, int) override { ++drawn; }
  void ListFonts(TGsWideStringList& list, TGsScripts) override {
    // Neither sorted nor in uniform case, so the tests can see that the frame sorts the names
    // itself.
    for (const char16_t* name : {u"Verdana", u"arial", u"Fixed Sys", u"Courier"}) list.Add(name);
  }
  bool HasFixedSizes(const WideString& fontName) override { return fontName == u"Fixed Sys"; }
  void ListSizes(const WideString& fontName, std::vector<int>& list) override {
    // For a scalable font the list is left as it was passed in.
    if (HasFixedSizes(fontName)) list = {8, 10, 12};
  }
  void ListStyles(const WideString&, int, std::vector<int>&) override {}
  void TextExtent(TCanvas&, const WideString& text, int& height, int& width) override {
    height = 10;
    width = 6 * static_cast<int>(text.size());
  }
  // Counts the calls of both drawing methods, so a test can tell that the sample went through the
  // renderer without looking at pixels.
  int drawn = 0;
};

std::vector<std::string> ComboTexts(const QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  return items;
}

class FontFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { frame_.SetRenderer(&renderer_); }
  TPurposeFont Font(TFontPurpose purpose, const char16_t* name, double size) {
    TPurposeFont font(purpose, kScriptLatin);
    font.SetName(name);
    font.SetSize(size);
    return font;
  }
  // Declared before the frame on purpose: members are destroyed in reverse order, so the renderer
  // outlives the frame that was given its address.
  TFixedSizeRenderer renderer_;
  TFontFrame frame_;
};

TEST_F(FontFrameTest, TheNamesOfTheRendererSortedAndTheFontShown) {
  frame_.SetFont(Font(fpWindows, u"Courier", 10));
  // The order ignores case; by character code "arial" would come last.
  EXPECT_EQ(ComboTexts(frame_.NameCombo()), (std::vector<std::string>{"arial", "Courier", "Fixed Sys", "Verdana"}));
  EXPECT_EQ(frame_.GetFontName(), u"Courier");
  EXPECT_EQ(frame_.GetFontSize(), 10);
  EXPECT_EQ(frame_.SizeEdit()->text().toStdString(), "10");
  EXPECT_FALSE(frame_.SizeListShown());
  // A name that is not installed is added to an open list, in its place.
  EXPECT_TRUE(frame_.NameCombo()->isEditable());
  frame_.SetFontName(u"Tahoma");
  EXPECT_EQ(ComboTexts(frame_.NameCombo()),
            (std::vector<std::string>{"arial", "Courier", "Fixed Sys", "Tahoma", "Verdana"}));
  EXPECT_EQ(frame_.GetFontName(), u"Tahoma");
  // GetFont combines the new name with the size still shown in the edit.
  const TPurposeFont& font = frame_.GetFont();
  EXPECT_EQ(font.Name, u"Tahoma");
  EXPECT_EQ(font.Size, 10);
}

TEST_F(FontFrameTest, ThePalmsNamesAreFixed) {
  // With this purpose the name list is closed: an unknown name is not added, the count stays at 4,
  // and the selection and the name read back become empty.
  frame_.SetFont(Font(fpPalm, u"Courier", 9));
  EXPECT_FALSE(frame_.NameCombo()->isEditable());
  frame_.SetFontName(u"Tahoma");
  EXPECT_EQ(frame_.NameCombo()->count(), 4);
  EXPECT_EQ(frame_.NameCombo()->currentIndex(), -1);
  EXPECT_EQ(frame_.GetFontName(), u"");
}

TEST_F(FontFrameTest, AFontOfFixedSizesSwapsTheEditForTheListAndKeepsTheSize) {
  frame_.SetFont(Font(fpWindows, u"arial", 10));
  // The frame must be shown, because isVisible is false for the children of a hidden window and
  // the checks below would pass without proving anything.
  ASSERT_TRUE(ShowForTest(frame_));
  int changes = 0;
  // Attached only after the font has been set, so the counter sees just the changes made from here
  // on.
  frame_.OnChange = [&](TGsFrame&) { ++changes; };
  frame_.NameCombo()->setCurrentText("Fixed Sys");
  EXPECT_TRUE(frame_.SizeListShown());
  EXPECT_FALSE(frame_.SizeEdit()->isVisible());
  EXPECT_FALSE(frame_.SizeUpDown()->isVisible());
  EXPECT_EQ(ComboTexts(frame_.SizeCombo()), (std::vector<std::string>{"8", "10", "12"}));
  EXPECT_EQ(frame_.GetFontSize(), 10);
  EXPECT_GT(changes, 0);
  // The label's shortcut key must lead to the control that is visible, so the buddy changes along
  // with the swap.
  EXPECT_EQ(frame_.SizeLabel()->buddy(), frame_.SizeCombo());
  // A size the font lacks shows the next larger one.
  frame_.SetFontSize(11);
  EXPECT_EQ(frame_.GetFontSize(), 12);
  frame_.NameCombo()->setCurrentText("Verdana");
  EXPECT_FALSE(frame_.SizeListShown());
  // The 12 picked from the list is carried back into the edit when a scalable font returns.
  EXPECT_EQ(frame_.GetFontSize(), 12);
}

TEST_F(FontFrameTest, TheSizeEditTakesTwoDigitsAndTheUpDownItsLimits) {
  frame_.SetFont(Font(fpWindows, u"arial", 29));
  EXPECT_EQ(frame_.SizeEdit()->maxLength(), 2);
  frame_.SizeEdit()->clear();
  // Typed key by key, because the length limit then drops the third digit: "123" ends as "12".
  QTest::keyClicks(frame_.SizeEdit(), "123");
  EXPECT_EQ(frame_.SizeEdit()->text().toStdString(), "12");
  frame_.SetFontSize(29);
  EXPECT_EQ(frame_.SizeUpDown()->Position(), 29);
  // One step from 29 reaches the upper limit of 30, where the second click has no effect.
  frame_.SizeUpDown()->UpButton()->click();
  EXPECT_EQ(frame_.GetFontSize(), 30);
  frame_.SizeUpDown()->UpButton()->click();  // no wrap
  EXPECT_EQ(frame_.GetFontSize(), 30);
  QTest::keyClick(frame_.SizeEdit(), Qt::Key_Down);
  EXPECT_EQ(frame_.GetFontSize(), 29);
  // Nothing in the edit: the font's own size.
  frame_.SetFontSize(0);
  EXPECT_EQ(frame_.SizeEdit()->text().toStdString(), "");
  EXPECT_EQ(frame_.GetFontSize(), 29);
}

TEST_F(FontFrameTest, TheControlsFollowTheFramesEnabledState) {
  frame_.SetFont(Font(fpWindows, u"arial", 10));
  frame_.setEnabled(false);
  // The size list is checked although it is not in use for this font; isEnabled does not depend on
  // whether a control is visible.
  for (QWidget* w : {static_cast<QWidget*>(frame_.NameCombo()), static_cast<QWidget*>(frame_.SizeLabel()),
                     static_cast<QWidget*>(frame_.SizeEdit()), static_cast<QWidget*>(frame_.SizeUpDown()),
                     static_cast<QWidget*>(frame_.SizeCombo())})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  frame_.setEnabled(true);
  EXPECT_TRUE(frame_.NameCombo()->isEnabled());
}

TEST_F(FontFrameTest, TheSampleIsDrawnWithTheRenderer) {
  frame_.SetFont(Font(fpWindows, u"arial", 10));
  ASSERT_TRUE(ShowForTest(frame_));
  // Switched on beforehand so that the check below can show that painting the sample turns it off.
  renderer_.Markup = true;
  // repaint draws at once, while update would only schedule it, so the counter can be read on the
  // next line.
  frame_.SamplePaintBox()->repaint();
  EXPECT_GT(renderer_.drawn, 0);
  EXPECT_FALSE(renderer_.Markup);
  EXPECT_EQ(frame_.SamplePaintBox()->accessibleName().toStdString(), "Sample");
}

TEST(FontDialogTest, OkNeedsASizeWithinTheLimitsCancelDoesNot) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  TFixedSizeRenderer renderer;
  TGsFontDialog dialog;
  dialog.FontFrame()->SetRenderer(&renderer);
  TPurposeFont font(fpWindows, kScriptLatin);
  font.SetName(u"arial");
  font.SetSize(10);
  dialog.FontFrame()->SetFont(font);
  // The dialog has to be active, not just visible: without an active window QApplication has no
  // focus widget, and the focus check below would fail.
  ASSERT_TRUE(gui_testing::ActivateForTest(dialog));
  // Two digits fit the edit, so 40 can be entered although the limit is 30. It is OK that refuses
  // it: the dialog stays open, one message appears and the focus returns to the edit.
  dialog.FontFrame()->SizeEdit()->setText("40");
  dialog.OkButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "information");
  EXPECT_EQ(WideToUtf8(ui.shown[0].message), "Font size must be between 4 and 30!");
  EXPECT_EQ(QApplication::focusWidget(), dialog.FontFrame()->SizeEdit());
  // The edit still holds the invalid 40; Cancel closes the dialog without another message.
  dialog.CancelButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ModalResult(), mrCancel);
  EXPECT_EQ(ui.shown.size(), 1u);
  dialog.FontFrame()->SizeEdit()->setText("12");
  ASSERT_TRUE(ShowForTest(dialog));
  dialog.OkButton()->click();
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(dialog.FontFrame()->GetFont().Size, 12);
  // The interface is a local variable, so the global pointer must not outlive this test.
  SetUserInterface(nullptr);
}

TEST(FontDialogTest, CaptionsScriptDefaultsAndOrder) {
  TFixedSizeRenderer renderer;
  TGsFontDialog dialog;
  dialog.FontFrame()->SetRenderer(&renderer);
  TPurposeFont font(fpWindows, kScriptLatin);
  font.SetName(u"Courier");
  font.SetSize(20);
  dialog.FontFrame()->SetFont(font);
  ASSERT_TRUE(ShowForTest(dialog));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Font");
  EXPECT_EQ(dialog.ScriptGroup()->title().toStdString(), "Script");
  EXPECT_EQ(dialog.FontGroup()->title().toStdString(), "&Value");
  EXPECT_EQ(dialog.FontFrame()->SizeLabel()->text().toStdString(), "&Size:");
  // The accessible name is the label's text without the ampersand of its shortcut key.
  EXPECT_EQ(dialog.FontFrame()->SizeEdit()->accessibleName().toStdString(), "Size:");
  EXPECT_EQ(dialog.ScriptLabel()->text().toStdString(), "Latin");
  // The size list is missing from the chain because Courier is scalable and the edit is shown in
  // its place.
  EXPECT_EQ(gui_testing::FocusChain(dialog), (std::vector<std::string>{"OkButton", "CancelButton", "DefaultButton",
                                                                        "HelpButton", "NameCombo", "SizeEdit"}));
  dialog.DefaultButton()->click();
  // The expected size comes from a new font of the same purpose and script, so the test does not
  // depend on a particular default.
  const TPurposeFont defaults(fpWindows, kScriptLatin);
  EXPECT_EQ(dialog.FontFrame()->GetFontSize(), defaults.GetRoundedSize());
}

}  // namespace
}  // namespace gs
