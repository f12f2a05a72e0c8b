// The Windows target dialogs on a program built with mingw-w64's windres
// and gcc: its resource types, the rescan note, the round trip, the output
// and resource-file options, the platform page and the Delphi .drc file.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <filesystem>

#include "editor/properties/localized_file_frame.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/windows_target_dialogs.h"
#include "editor/wizard/select_file_frames.h"
#include "editor/wizard/target_option_frames.h"
#include "platform/unicode.h"
#include "target_dialogs_fixture.h"
#include "targets/windows/rc/rc_target.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "tools/gui_test_support.h"
#include "tools/pe_fixture_builder.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using namespace testing_tools;

// Supplies a real Windows program to the tests that need one; the resource script test writes its
// own input and runs without the compiler.
class WindowsDialogTest : public editor_testing::TargetDialogTest {
 protected:
  // The fixture program, or '' (and the test skipped) without mingw-w64.
  std::string Program() {
    // Missing names the tool that isn't there and gives an empty string when all is present. The
    // empty return here makes REQUIRE_PROGRAM skip the test.
    if (const std::string missing = Missing(PeArch::kX64); !missing.empty()) return {};
    const PeFixture fixture = CopyOrBuild(PeArch::kX64, dir_ / "pe");
    // A build that fails with the tools installed is recorded as a test failure, unlike missing
    // tools. The path is still returned empty, so the test body doesn't go on without a program.
    EXPECT_TRUE(fixture.ok()) << fixture.error;
    return fixture.ok() ? fixture.exe : std::string();
  }
};

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so it must expand in the
// test body itself, where it also declares the variable. It expands to more than one statement, so
// it can't be the body of an if without braces.
#define REQUIRE_PROGRAM(var)                                           \
  const std::string var = Program();                                  \
  if (var.empty()) GTEST_SKIP() << "mingw-w64 windres/gcc not installed"

// Collects the row texts for the failure messages, so a wrong count also tells which resource
// types were listed.
std::vector<std::string> ResourceRows(const QListWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
  return rows;
}

// Checks three saves in turn: one without a change, one that changes a type with Existing set, and
// one that changes a type with Existing cleared. Only the middle one may write to the log.
TEST_F(WindowsDialogTest, ListsTheProgramsResourceTypesAndNotesAChangedChoice) {
  REQUIRE_PROGRAM(exe);
  auto* target = AddTarget<TWindowsResourceBinaryTarget>(exe);
  TWindowsResourceBinaryTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_EQ(task_.GetLineCount(), 0) << "confirming unchanged types writes nothing";
  QListWidget* types = dialog.ResourcesFrame->ListBox();
  ASSERT_GT(types->count(), 3) << ::testing::PrintToString(ResourceRows(types));
  EXPECT_TRUE(dialog.IsPageVisible(dialog.ResourcesSheet));

  types->item(0)->setCheckState(Qt::Unchecked);
  // Must be set before the save, because the dialog writes the note about changed types only for a
  // target that already exists.
  dialog.Existing = true;
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->DisabledResources().Count(), 1u);
  EXPECT_GT(task_.GetLineCount(), 0);
  EXPECT_NE(task_.GetText().find(u"You have changed localization of one or more resource types."), WideString::npos);

  // Into a working copy (Existing false) the note is not written.
  task_.ClearLog();
  // Unchecks a further type, so this save has a real change to report too. The empty log is then
  // due to Existing alone.
  types->item(1)->setCheckState(Qt::Unchecked);
  dialog.Existing = false;
  dialog.SaveToNode(*target);
  EXPECT_EQ(task_.GetLineCount(), 0);
}

// Switches the resource output off and on again and checks that the dependent options lose only
// their enabled state, not their check marks.
TEST_F(WindowsDialogTest, ResourceFileOptionsFollowTheResourceOutputAndKeepTheirStates) {
  REQUIRE_PROGRAM(exe);
  auto* target = AddTarget<TWindowsResourceBinaryTarget>(exe);
  TWindowsResourceBinaryTargetDialog dialog;
  dialog.LoadFromNode(*target);
  dialog.ShowOutputItems(TOutputItems{oiLocalizedFile, oiResourceLibrary});
  // The enabled states are brought up to date by hand here, since the output items were set by
  // code and not by a click. The clicks further down need no such call.
  dialog.UpdateControls();
  dialog.WriteEmbeddedResourceFileCheck->setChecked(true);
  EXPECT_TRUE(dialog.CopyAllResourcesCheck->isEnabled());
  // Turns the resource output off. The two options below it go grey, yet the checked one stays
  // checked, so the user's choice is there again when the output comes back.
  dialog.OutputFilesFrame->ResourceCheck()->click();
  EXPECT_FALSE(dialog.CopyAllResourcesCheck->isEnabled());
  EXPECT_FALSE(dialog.WriteEmbeddedResourceFileCheck->isEnabled());
  EXPECT_TRUE(dialog.WriteEmbeddedResourceFileCheck->isChecked());
  EXPECT_EQ(dialog.GetOutputItems(), TOutputItems{oiLocalizedFile});

  // Brings the resource output back and adds the multilingual one, which makes three items in the
  // saved set. The option checked before the switch-off must now reach the target without being
  // checked again.
  dialog.OutputFilesFrame->ResourceCheck()->click();
  dialog.OutputFilesFrame->MultilingualCheck()->click();
  dialog.Existing = true;
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetOutputItems(), (TOutputItems{oiLocalizedFile, oiResourceLibrary, oiMultilingualFile}));
  EXPECT_TRUE(target->GetWriteEmbeddedResourceFile());
}

// A page that isn't shown still takes part in loading and saving. The test changes controls on
// hidden pages and looks for the result in the target.
TEST_F(WindowsDialogTest, PlatformPageIsHiddenButTravelsAndVisualBasicHasNoFontsPage) {
  REQUIRE_PROGRAM(exe);
  auto* target = AddTarget<TVisualBasicBinaryTarget>(exe);
  // The entry is compared as text only; no such file is written. It has to pass through the load
  // and both saves unaltered.
  target->CpuFiles = {"arm/app.exe"};
  TVisualBasicBinaryTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_FALSE(dialog.IsPageVisible(dialog.PlatformSheet));
  EXPECT_FALSE(dialog.IsPageVisible(dialog.FontsSheet));
  EXPECT_EQ(dialog.CpuFilesFrame->PlatformList->count(), 1);
  // Set by code, as the page is hidden from the user. The save must still carry the choice over,
  // or a stored platform would get lost.
  dialog.CeRadio->setChecked(true);
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetPlatform(), bpCe);
  EXPECT_EQ(target->CpuFiles, (std::vector<std::string>{"arm/app.exe"}));
  // "Default" still resets the fonts it loaded.
  dialog.FontsFrame->SetMode(fcNone);
  // Resets two hidden pages at once: the font mode, moved to fcNone just before, and the platform,
  // still on CE from the earlier step.
  dialog.SetDefaults();
  EXPECT_EQ(dialog.FontsFrame->GetMode(), fcExactMatch);
  EXPECT_TRUE(dialog.WindowsRadio->isChecked());
}

TEST_F(WindowsDialogTest, ResourceScriptRoundTrip) {
  // A string table and a dialog, one block each, give exactly the two resource types the list is
  // expected to show.
  const std::string rc = Write("app.rc",
                               "STRINGTABLE\nBEGIN\n  1, \"Hello\"\nEND\n"
                               "1 DIALOG 0, 0, 100, 50\nCAPTION \"Main\"\nBEGIN\n  LTEXT \"Name\", 10, 5, 5, 40, 8\nEND\n");
  auto* target = AddTarget<TWinRcTarget>(rc);
  TWinRcTargetDialog dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Windown Resource Target");
  ExpectRoundTripKeepsTarget(dialog, *target);
  QListWidget* types = dialog.ResourcesFrame->ListBox();
  ASSERT_EQ(types->count(), 2) << ::testing::PrintToString(ResourceRows(types));
  // Leaves the first type on and turns the second off, so the saved target has one disabled type
  // out of two.
  types->item(1)->setCheckState(Qt::Unchecked);
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->DisabledResources().Count(), 1u);
}

// The .drc name follows the program name only if such a file is on disk. Both cases are tried,
// first without and then with the file.
TEST_F(WindowsDialogTest, DelphiDrcFileFollowsTheFileNameOnlyWhenOneExists) {
  REQUIRE_PROGRAM(exe);
  auto* target = AddTarget<TDelphiBinaryTarget>(exe);
  TDelphiBinaryTargetDialog dialog;
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Delphi Target");
  EXPECT_EQ(dialog.GetFileDialogTitle(), u"Select a Delphi Binary File");
  // A name unlike any the dialog could derive, so it is clear whether the field was left alone or
  // filled anew.
  dialog.DrcFileFrame->SetFileName("kept.drc");
  const std::string other = Write("other/App.exe", "MZ");
  dialog.SetFileName(other);
  EXPECT_EQ(dialog.DrcFileFrame->GetFileName(), "kept.drc") << "no App.drc beside it";
  // Written before the name is set, because the dialog looks for the file at that moment. Tool.exe
  // itself is never created: the lookup needs only the .drc beside it.
  const std::string drc = Write("other/Tool.drc", "");
  dialog.SetFileName((fs::path(drc).parent_path() / "Tool.exe").string());
  EXPECT_EQ(dialog.DrcFileFrame->GetFileName(), drc);
}

TEST_F(WindowsDialogTest, EmbeddedResourceNoteOnlyWhenCheckedAfterShowing) {
  REQUIRE_PROGRAM(exe);
  TCBuilderBinaryTargetDialog dialog;
  dialog.LoadFromNode(*AddTarget<TCBuilderBinaryTarget>(exe));
  // The embedded resource option needs the resource output. Qt ignores click() on a disabled
  // button, so without these two calls the clicks below would do nothing.
  dialog.ShowOutputItems(TOutputItems{oiResourceLibrary});
  dialog.UpdateControls();
  // No script is running yet, so a box opened here would have nobody to close it. Two clicks bring
  // the check back to where it started.
  dialog.WriteEmbeddedResourceFileCheck->click();  // not shown yet: no note
  dialog.WriteEmbeddedResourceFileCheck->click();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  gui_testing::TModalScript script;
  // One answer is queued for the one box expected; the count of box texts then shows that
  // unchecking opened no second one.
  script.Then(gui_testing::Click("OkButton"));
  dialog.WriteEmbeddedResourceFileCheck->click();  // checked: the note
  dialog.WriteEmbeddedResourceFileCheck->click();  // unchecked: nothing
  ASSERT_EQ(script.BoxTexts().size(), 1u);
  EXPECT_EQ(script.BoxTexts()[0].substr(0, 39), "You must call ExtractResourceDlls funct");
}

}  // namespace
}  // namespace gs
