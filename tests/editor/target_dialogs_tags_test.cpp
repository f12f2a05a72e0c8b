// The tagged-source target dialogs: source code and Symbian targets, the
// Java archive dialog and the round trips of each.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "editor/target_dialogs/java_frames.h"
#include "editor/target_dialogs/java_target_dialog.h"
#include "editor/target_dialogs/palm_target_dialog.h"
#include "editor/target_dialogs/symbian_frames.h"
#include "editor/target_dialogs/tag_frames.h"
#include "editor/target_dialogs/tag_target_dialogs.h"
#include "editor/wizard/source_code_frames.h"
#include "editor/wizard/target_option_frames.h"
#include "project/targets/source_target.h"
#include "target_dialogs_fixture.h"
#include "targets/other/java/java_targets.h"
#include "targets/other/palm/palm_target.h"
#include "targets/other/symbian/symbian_target.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Adds nothing to the shared fixture; the own type gives these tests their own suite name.
class TagDialogTest : public editor_testing::TargetDialogTest {};

// Takes the text from the label, so quotes, assignment sign and comment mark are compared just as
// they are displayed.
std::string TagSample(const TTagsFrame* frame) { return frame->SampleLabel->text().toStdString(); }

// Makes two edits with a save after each, so the second must mark the project again although the
// dialog has already been saved once.
TEST_F(TagDialogTest, SourceDialogRoundTripAndEachChangeMarks) {
  auto* target = AddTarget<TSourceTarget>(Write("src/app.cpp", "s = \"Hello\"; // gsz\n"));
  TSourceTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  // A click toggles the box. The target reads false after the save, so the box was checked when
  // the target was loaded.
  dialog.ShowWysiwygCheck->click();
  ExpectChangeMarks(dialog, *target);
  EXPECT_FALSE(target->GetShowWysiwyg());
  dialog.TagsFrame->CommentTagsFrame->SetTags(u"gsz;todo");
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetCommentTags(), u"gsz;todo");
}

// The target starts as C++, and the first sample check pins that state, so the Pascal samples
// further down can only come from the new file name.
TEST_F(TagDialogTest, ANewPatternSwitchesTheLanguageAndTheSamples) {
  auto* target = AddTarget<TSourceTarget>(Write("src/app.cpp", ""));
  TSourceTargetDialog dialog;
  dialog.LoadFromNode(*target);
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  EXPECT_EQ(TagSample(dialog.TagsFrame->CommentTagsFrame), "s = \"GS picks this up\"; //gsz Comment MaxChars=9");
  // A pattern is enough, no .pas file is written: the extension decides the language. Both sample
  // frames must follow, with ":=" and single quotes in place of "=" and double quotes.
  dialog.SetFileName((dir_ / "src/*.pas").string());
  EXPECT_EQ(dialog.SourceCodeFrame->GetLanguage(), sclPascal);
  EXPECT_EQ(TagSample(dialog.TagsFrame->CommentTagsFrame), "s := 'GS picks this up'; //gsz Comment MaxChars=9");
  EXPECT_EQ(TagSample(dialog.TagsFrame->ExcludeTagsFrame), "s := 'GS does not pick this string up'; //nogsz");
}

// File name and stored language disagree on purpose, .cpp against Java, which shows who wins when:
// loading keeps the stored Java, while SetDefaults goes back to what the name says.
TEST_F(TagDialogTest, LoadingKeepsTheStoredLanguage) {
  auto* target = AddTarget<TSourceTarget>(Write("src/app.cpp", ""));
  TSourceCode code;
  code.Language = sclJava;
  target->SetSourceCode(code);
  TSourceTargetDialog dialog;
  dialog.LoadFromNode(*target);
  EXPECT_EQ(dialog.SourceCodeFrame->GetLanguage(), sclJava);
  // The tags frame keeps a language of its own for its samples, so it has to receive the stored
  // one as well as the source code frame.
  EXPECT_EQ(dialog.TagsFrame->CommentTagsFrame->SourceLanguage, sclJava);
  // Both tags are moved off their defaults, one to empty and one to a different word, so that
  // SetDefaults has something to restore in each.
  dialog.TagsFrame->CommentTagsFrame->SetTags(u"");
  dialog.TagsFrame->ExcludeTagsFrame->SetTags(u"x");
  dialog.SetDefaults();
  EXPECT_EQ(dialog.TagsFrame->CommentTagsFrame->GetTags(), u"gsz");
  EXPECT_EQ(dialog.TagsFrame->ExcludeTagsFrame->GetTags(), u"nogsz");
  EXPECT_EQ(dialog.SourceCodeFrame->GetLanguage(), sclCpp) << "the file name's language";
}

TEST_F(TagDialogTest, SymbianDialogRoundTripKeepsTagsOnDefaultAndListsTheDefines) {
  // The project file below names app.rss as its resource, so the script is written first. Its two
  // conditions use different forms, #ifdef and defined(), and both symbols must be found: with the
  // "No define" entry that makes 3.
  Write("app.rss", "#ifdef LANGUAGE_01\n#include \"en.rls\"\n#elif defined(LANGUAGE_03)\n#endif\n");
  auto* target = AddTarget<TSymbianTarget>(Write("app.mmp", "TARGET hello.app\r\nRESOURCE app.rss\r\n"));
  target->SetCommentTags(u"sym");
  // Clears the modified flag after the tag was set on the target, so the round trip starts from an
  // unmodified document.
  doc_->SetModified(false);
  TSymbianTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_EQ(dialog.DefineFrame->DefineCombo->count(), 3) << "No define and the two symbols";
  EXPECT_EQ(TagSample(dialog.TagsFrame->CommentTagsFrame), "txt=\"Sample string\" //sym Comment MaxChars=9");
  // The stored tag "sym" must survive the reset. This differs from the source code dialog, where
  // SetDefaults puts back "gsz".
  dialog.SetDefaults();
  EXPECT_EQ(dialog.TagsFrame->CommentTagsFrame->GetTags(), u"sym") << "a tag project keeps its tags";

  dialog.DefineFrame->SetDefine(u"LANGUAGE_03");
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetDefine(), u"LANGUAGE_03");
  // The task was on when the dialog loaded, so the click takes sbtCreatePkg out of the build
  // tasks.
  dialog.TasksFrame->Check(3)->click();
  ExpectChangeMarks(dialog, *target);
  EXPECT_FALSE(target->GetBuildTasks().Has(sbtCreatePkg));
}

// The file holds just the two letters "PK", not a readable archive, so the test rests on values
// set on the target and not on anything read from the file.
TEST_F(TagDialogTest, JavaArchiveDialogKeepsTheOutputFolderAndTheKind) {
  auto* target = AddTarget<TJavaBinaryTarget>(Write("lib/app.jar", "PK"));
  target->SetKind(jkMe);
  target->SetMainClass("com.x.App");
  TJavaBinaryTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_EQ(dialog.RunFrame->GetMainClass(), u"com.x.App");
  dialog.RunFrame->SetParameters(u"-Xmx1M");
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetParameters(), "-Xmx1M");
  // No control was touched for the kind. It was loaded with the rest and has to come back
  // unchanged when only the parameters are edited.
  EXPECT_EQ(target->GetKind(), jkMe);
}

// Follows one option through its states: disabled while only the localized file is written,
// enabled by the overlay output, then saved and finally reset.
TEST_F(TagDialogTest, PalmOverlayOptionsFollowTheOverlayOutput) {
  auto* target = AddTarget<TPalmPRCTarget>(Write("app.prc", "prc"));
  TPalmPRCTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_EQ(dialog.GetOutputItems(), TOutputItems{oiLocalizedFile});
  EXPECT_FALSE(dialog.StrippedCheck->isEnabled());
  dialog.OutputFilesFrame->OverlayCheck()->click();
  EXPECT_TRUE(dialog.StrippedCheck->isEnabled()) << "enabled at once";
  // The value 3 is binary 11: the item that was already on and the overlay item just added, with
  // no other output set.
  EXPECT_EQ(dialog.GetOutputItems().Bits(), 3u);
  dialog.StrippedCheck->setChecked(true);
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetOverlayOptions(), 1);
  // Checked only so that SetDefaults has both boxes to clear; the stripped box is still on from
  // the step before.
  dialog.UseEmulatorFirstCheck->setChecked(true);
  dialog.SetDefaults();
  EXPECT_FALSE(dialog.StrippedCheck->isChecked());
  EXPECT_FALSE(dialog.UseEmulatorFirstCheck->isChecked());
}

}  // namespace
}  // namespace gs
