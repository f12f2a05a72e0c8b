// The StreamServe target dialog: tags with StreamServe samples, the
// language coding, the output files and its check for empty codes.
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <string>

#include "editor/target_dialogs/tag_frames.h"
#include "editor/target_dialogs/tag_target_dialogs.h"
#include "editor/wizard/language_codes_frame.h"
#include "editor/wizard/target_option_frames.h"
#include "target_dialogs_fixture.h"
#include "targets/other/text/streamserve_target.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

using gui_testing::Click;
using gui_testing::TModalScript;

// Gives the tests one kind of target to work on; the dialogs are created by the tests themselves,
// so each can change the target before a dialog loads it.
class StreamServeDialogTest : public editor_testing::TargetDialogTest {
 protected:
  // The single line holds what the dialog deals with: a language id, a quoted text and the gsz
  // comment tag. The returned pointer is the target the dialog loads from and is saved into.
  TStreamServeTarget* AddStreamServe() {
    return AddTarget<TStreamServeTarget>(Write("texts/invoice.sls", "greeting en \"Dear customer\" // gsz\n"));
  }
};

// Reads the label itself, so the tests compare the sample line as the user sees it and not the
// settings it was made from.
std::string Sample(const TTagsFrame* frame) { return frame->SampleLabel->text().toStdString(); }

// Coding, code and tag are set on the target before the dialog loads it, so the round trip runs on
// stored values and a field lost between load and save would show.
TEST_F(StreamServeDialogTest, RoundTripKeepsTheTargetAndEachChangeMarksOnce) {
  TStreamServeTarget* target = AddStreamServe();
  TStreamServeLanguageCodes codes;
  codes.Coding = 1;
  // Only Japanese gets a custom code. German has none, so its row must fall back to what coding 1
  // gives, and the two rows show both cases.
  codes.Codes.push_back({"ja", "JPN"});
  target->SetLanguageCodes(codes);
  target->SetCommentTags(u"ss");
  TStreamServeTargetDialog dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "StreamServe File Target");
  ExpectRoundTripKeepsTarget(dialog, *target);
  // The rows are the project languages; the stored coding and custom code
  // show, the other row has the coding's own code (the Windows id of
  // neutral German).
  ASSERT_EQ(dialog.LanguageCodesFrame->RowCount(), 2);
  EXPECT_TRUE(dialog.LanguageCodesFrame->CodingRadio(1)->isChecked());
  EXPECT_EQ(dialog.LanguageCodesFrame->RowCode(0), "7");
  EXPECT_EQ(dialog.LanguageCodesFrame->RowCode(1), "JPN");
  EXPECT_EQ(dialog.TagsFrame->CommentTagsFrame->GetTags(), u"ss");

  // Only the German row is edited. The check on "ja" afterwards proves that saving one changed row
  // leaves the other custom code in place.
  dialog.LanguageCodesFrame->SetRowCode(0, "GER");
  // The target is read after this call, because an edit stays in the dialog's controls until the
  // dialog is saved into the target.
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->LanguageCodes().FindCode("de"), "GER");
  EXPECT_EQ(target->LanguageCodes().FindCode("ja"), "JPN");

  // The click adds to the outputs already chosen, so the localized file stays in the set beside
  // the multilingual one.
  dialog.OutputFilesFrame->MultilingualCheck()->click();
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetOutputItems(), (TOutputItems{oiLocalizedFile, oiMultilingualFile}));

  dialog.TagsFrame->ExcludeTagsFrame->SetTags(u"skip");
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetExcludeTags(), u"skip");
}

// Sets one tag and empties the other, so a single load shows both forms of the sample: with "ss"
// the line ends in "//ss Comment MaxChars=9", with no tag the comment part is gone altogether.
TEST_F(StreamServeDialogTest, SamplesAreStreamServeLinesAndDefaultRestoresTagsAndCoding) {
  TStreamServeTarget* target = AddStreamServe();
  target->SetCommentTags(u"ss");
  target->SetExcludeTags(u"");
  TStreamServeTargetDialog dialog;
  dialog.LoadFromNode(*target);
  EXPECT_EQ(Sample(dialog.TagsFrame->CommentTagsFrame), "id en A sample string //ss Comment MaxChars=9");
  EXPECT_EQ(Sample(dialog.TagsFrame->ExcludeTagsFrame), "id en GS does not pick this string up")
      << "no tag: the bare statement";
  // Moves the coding away from 0 first; otherwise the check for 0 after SetDefaults would hold
  // even if the coding were never reset.
  dialog.LanguageCodesFrame->SetCoding(2);
  dialog.SetDefaults();
  EXPECT_EQ(dialog.TagsFrame->CommentTagsFrame->GetTags(), u"gsz");
  EXPECT_EQ(dialog.TagsFrame->ExcludeTagsFrame->GetTags(), u"nogsz");
  EXPECT_EQ(dialog.LanguageCodesFrame->GetCoding(), 0);
  // The row code follows the coding: under the restored coding 0 the German row shows "de".
  EXPECT_EQ(dialog.LanguageCodesFrame->RowCode(0), "de");
  EXPECT_EQ(dialog.GetOutputItems(), TOutputItems{oiLocalizedFile});
}

TEST_F(StreamServeDialogTest, AnEmptyCodeKeepsTheDialogOpenOnTheLanguagePage) {
  TStreamServeTarget* target = AddStreamServe();
  TStreamServeTargetDialog dialog;
  dialog.LoadFromNode(*target);
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  // Puts the dialog on a known page before the accept, so the page found afterwards can be
  // compared with LanguageSheet.
  dialog.PageControl()->setCurrentIndex(0);
  dialog.LanguageCodesFrame->SetRowCode(1, "");
  {
    // The script must be in place before AcceptDialog, since the message box is modal and the call
    // can't return until something presses its button. The block ends the script before the second
    // accept, which expects no box.
    TModalScript script;
    script.Then(Click("OkButton"));
    EXPECT_FALSE(gui_testing::AcceptDialog(dialog));
    ASSERT_EQ(script.BoxTexts().size(), 1u);
    EXPECT_EQ(script.BoxTexts()[0], "The language list contains an empty language code. Enter a code!");
  }
  EXPECT_EQ(dialog.PageControl()->currentWidget(), dialog.LanguageSheet);
  QTreeWidget* list = dialog.LanguageCodesFrame->List();
  // Row 0 still has its code and row 1 was emptied, so the selection must land on index 1 and not
  // simply on the top row.
  EXPECT_EQ(list->currentItem(), list->topLevelItem(1)) << "the first language without a code";
  EXPECT_TRUE(list->hasFocus());
  EXPECT_TRUE(dialog.isVisible());

  // With every language coded the dialog closes.
  dialog.LanguageCodesFrame->SetRowCode(1, "JPN");
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
}

// Walks through the pages of a loaded dialog, saves a picture of each and looks for texts that
// don't fit.
TEST_F(StreamServeDialogTest, Gallery) {
  TStreamServeTarget* target = AddStreamServe();
  TStreamServeTargetDialog dialog;
  dialog.LoadFromNode(*target);
  // Takes the larger value in each direction: a hint of 480 by 400 would give 520 by 400. The
  // dialog is never smaller than its own hint.
  dialog.resize(dialog.sizeHint().expandedTo(QSize(520, 360)));
  QTabWidget* pages = dialog.PageControl();
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    // The page's object name becomes part of the picture name, which keeps the pages apart and
    // tells in the trace which page failed.
    const std::string name = "target_streamserve_" + pages->widget(i)->objectName().toStdString();
    SCOPED_TRACE(name);
    EXPECT_FALSE(gui_testing::GrabToGallery(dialog, "editor", name).empty());
    EXPECT_EQ(gui_testing::FindCutOffTexts(dialog), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gs
