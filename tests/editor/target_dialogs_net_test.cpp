// The .NET target dialogs: the options byte and what it shows, the round
// trips of a project and a resource-file target.
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

#include "editor/target_dialogs/net_frames.h"
#include "editor/target_dialogs/net_binary_target_dialog.h"
#include "editor/target_dialogs/net_target_dialogs.h"
#include "editor/wizard/target_option_frames.h"
#include "target_dialogs_fixture.h"
#include "targets/windows/dotnet/net_binary_target.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resource_target.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Checks how the .NET target dialogs carry their settings to and from a target. A test first runs
// ExpectRoundTripKeepsTarget, which brings the target's values into the dialog, then works the
// controls and calls ExpectChangeMarks before it reads the new values from the target. Controls
// are clicked or triggered rather than set, so the dialog reacts as it would to a user.
class NetDialogTest : public editor_testing::TargetDialogTest {
 protected:
  // The project names Form1.resx as an embedded resource, but only the project file itself is
  // written to disk.
  TVisualStudioNetProjectTarget* AddProject() {
    return AddTarget<TVisualStudioNetProjectTarget>(Write(
        "App/App.csproj",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Project DefaultTargets=\"Build\" xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n"
        "  <PropertyGroup>\n    <ProductVersion>8.0.50727</ProductVersion>\n"
        "    <RootNamespace>App</RootNamespace>\n  </PropertyGroup>\n"
        "  <ItemGroup>\n    <EmbeddedResource Include=\"Form1.resx\" />\n  </ItemGroup>\n</Project>\n"));
  }
};

TEST_F(NetDialogTest, ProjectDialogStartsAt155AndCompileHidesTheOutputPage) {
  auto* target = AddProject();
  TVisualStudioNetProjectTargetDialog dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Visual Studio .NET Project Target");
  ExpectRoundTripKeepsTarget(dialog, *target);
  TNetOptionsFrame& options = *dialog.Pages().OptionsFrame;
  // 155 is 0x9B, so bits are set in both halves of the byte: 0x90 in the upper one and 0x0B in the
  // lower one.
  EXPECT_EQ(options.GetOptions(), 155);
  EXPECT_TRUE(dialog.IsPageVisible(dialog.OutputSheet()));
  options.CompileResourceCheck->click();
  EXPECT_FALSE(dialog.IsPageVisible(dialog.OutputSheet()));
  // Switching Compile off clears the upper four bits, 0x90 at the start. The lower half is not
  // checked here.
  EXPECT_EQ(options.GetOptions() & 0xF0, 0);
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->NetSettings().Options, options.GetOptions());
  // With Compile on again the output page returns, and flipping CreateAssemblyCheck does not hide
  // it.
  options.CompileResourceCheck->click();
  options.CreateAssemblyCheck->click();
  EXPECT_TRUE(dialog.IsPageVisible(dialog.OutputSheet()));

  // The menu action writes a parameter with a placeholder value into the frame, and the target
  // then holds it with its quotes.
  dialog.Pages().AlParametersFrame->AddCompanyNameMenu->trigger();
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->NetSettings().AlParameters, u"/comp:\"text\"");
  dialog.Pages().ExcludePropertiesFrame->ImageItem->trigger();
  ExpectChangeMarks(dialog, *target);
  // The whole list is compared, so an extra or repeated mask would fail as well.
  EXPECT_EQ(target->NetSettings().Excludes.Masks, (std::vector<WideString>{u"*.Image"}));
}

TEST_F(NetDialogTest, ResourceDialogRoundTripAndExcludedProperties) {
  auto* target = AddTarget<TNetResourceTarget>(Write("App/Strings.resx", "<root></root>\n"));
  TNetResourceTargetDialog dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), ".NET Resource Target");
  ExpectRoundTripKeepsTarget(dialog, *target);
  dialog.ExcludePropertiesFrame->IconItem->trigger();
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->NetSettings().Excludes.Masks, (std::vector<WideString>{u"*.Icon"}));
  dialog.SetDefaults();
  // Only the dialog's own list is checked after the defaults; the target is not read again.
  EXPECT_EQ(dialog.ExcludePropertiesFrame->GetProperties().Count(), 0);
}

TEST_F(NetDialogTest, AssemblyDialogRoundTripAndItsProjectFile) {
  // The program lies two folders below App, and no project file exists yet, so the first load
  // finds none.
  auto* target = AddTarget<TNetBinaryTarget>(Write("App/bin/Release/App.exe", "MZ"));
  ASSERT_NE(target, nullptr);
  TNetBinaryTargetDialog dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), ".NET Assembly Target");
  ExpectRoundTripKeepsTarget(dialog, *target);
  EXPECT_FALSE(dialog.IsPageVisible(dialog.VclSheet)) << "no VCL.NET project";
  // The project is found above the bin folders.
  const std::string project = Write("App/App.csproj", "<Project/>\n");
  // The project file is written only after the round trip, so the name can come only from the
  // search made by SetDefaults. From App/bin/Release it has to climb to App.
  dialog.SetDefaults();
  EXPECT_EQ(dialog.ProjectFileFrame->GetFileName(), project);
  ExpectChangeMarks(dialog, *target);
  EXPECT_EQ(target->GetProjectFile(), project);
  gui_testing::GrabToGallery(dialog, "editor", "target_net_binary");
}

}  // namespace
}  // namespace gs
