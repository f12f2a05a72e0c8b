// Solutions with a C# and a Visual Basic member: one folder per member,
// members read afresh at every scan, a satellite per member, and the
// member that the selection names as the one to run.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/unicode.h"
#include "targets/windows/dotnet/net_group_targets.h"
#include "targets/windows/dotnet_satellite_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Checks the targets that gather several .NET projects, a solution file or a project group, under
// one node. Each test writes its member projects and the group file into the test's folder, adds a
// target over the group file, scans, and then looks at the folders made below the target. The
// first test goes on to build one satellite per member, the second rewrites the solution between
// two scans, the third drives the choice of executable through a fake view's selection.
// WriteSolution and WriteLib supply the input, and FolderNames turns the scanned tree into
// something comparable.
class DotNetSolutionTest : public testing::DotNetAppTest {
 protected:
  // Gives the second member exactly one translatable string, Title with the value "Library", so
  // later counts of its rows can be exact. kResxHead leaves its root element open, hence the
  // closing tag here.
  std::string WriteLib() {
    Write("Lib/Strings.resx", std::string(testing::kResxHead) + R"(  <data name="Title" xml:space="preserve">
    <value>Library</value>
  </data>
</root>
)");
    return Write("Lib/Lib.vbproj", testing::MsBuildProject({"Strings.resx"}, "Lib"));
  }
  // Each call overwrites the same All.sln, which is how a test changes the members under an
  // existing target. Pairs are name and file; the file is written with backslashes, while the
  // scanned folder names use forward slashes.
  std::string WriteSolution(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string text = "Microsoft Visual Studio Solution File, Format Version 9.00\n";
    for (const auto& [name, file] : members)
      text += "Project(\"{FAE04EC0-301F-11D3-BF4B-00C04F79EFBC}\") = \"" + name + "\", \"" + file +
              "\", \"{0}\"\nEndProject\n";
    return Write("All.sln", text + "Global\nEndGlobal\n");
  }
  // Only direct children that are project folders count, in tree order, so comparing the whole
  // vector also checks that there is no extra member and no change of order.
  std::vector<std::string> FolderNames(const TNode& group) const {
    std::vector<std::string> names;
    for (int i = 0; i < group.GetNodeCount(); ++i)
      if (dynamic_cast<const TNetProjectFolder*>(group.GetChild(i))) names.push_back(WideToUtf8(group.GetChild(i)->GetName()));
    return names;
  }
};

TEST_F(DotNetSolutionTest, CSharpAndVisualBasicMembersGetAFolderAndASatelliteEach) {
  WriteApp();
  WriteLib();
  const std::string solution = WriteSolution({{"App", "App\\App.csproj"}, {"Lib", "Lib\\Lib.vbproj"}});
  auto* target = AddTarget<TVisualStudioNetSolutionTarget>(solution);
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  ASSERT_EQ(FolderNames(*target), (std::vector<std::string>{"App/App.csproj", "Lib/Lib.vbproj"}));
  auto* app = dynamic_cast<TVisualStudioNetProjectFolder*>(target->FindNode(u"App/App.csproj"));
  auto* lib = dynamic_cast<TVisualStudioNetProjectFolder*>(target->FindNode(u"Lib/Lib.vbproj"));
  ASSERT_TRUE(app && lib);
  // 1 stands for the C# designer source and 2 for the Visual Basic one, the same numbers
  // DesignerKindOfProject gives for these extensions.
  EXPECT_EQ(app->GetDesignerKind(), 1);
  EXPECT_EQ(lib->GetDesignerKind(), 2);
  EXPECT_EQ(lib->GetRootNamespace(), u"Lib");
  ASSERT_TRUE(lib->FindNode(u"Strings") && lib->FindNode(u"Strings")->FindNode(u"Lib.Strings"));
  ASSERT_TRUE(app->FindNode(u"Forms") && app->FindNode(u"Forms")->FindNode(u"App.Form1"));
  // The rows of the members' forms use the group's .NET settings.
  EXPECT_EQ(RadFormSettingsOf(app->GetTarget()), static_cast<const IRadFormSettings*>(target));

  // The skip comes after the scan checks so that those still run on a machine without Mono; only
  // the build below needs it.
  if (const std::string missing = MissingMono(); !missing.empty()) GTEST_SKIP() << missing;
  TranslateNative(u"Hello", u"Hallo");
  TranslateNative(u"Library", u"Bibliothek");
  Build();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  EXPECT_EQ(ManifestNames(Path("App/de-DE/App.resources.dll")),
            "App.Form1.de-DE.resources\nApp.Strings.de-DE.resources\n");
  EXPECT_EQ(ManifestNames(Path("Lib/de-DE/Lib.resources.dll")), "Lib.Strings.de-DE.resources\n");
  EXPECT_TRUE(LogHas("Creating \"" + Path("Lib/de-DE/Lib.resources.dll") + "\"")) << WideToUtf8(task.GetText());
}

TEST_F(DotNetSolutionTest, MembersAreReadAfreshAtEveryScan) {
  WriteApp();
  WriteLib();
  const std::string solution = WriteSolution({{"App", "App\\App.csproj"}});
  auto* target = AddTarget<TVisualStudioNetSolutionTarget>(solution);
  Scan();
  EXPECT_EQ(FolderNames(*target), std::vector<std::string>{"App/App.csproj"});

  // Same path as before, so the target finds App gone and Lib new without being told.
  WriteSolution({{"Lib", "Lib\\Lib.vbproj"}});
  Scan();
  ASSERT_EQ(FolderNames(*target), (std::vector<std::string>{"App/App.csproj", "Lib/Lib.vbproj"}));
  // The member that left keeps its folder, whose rows are now unused.
  std::vector<TRow*> rows;
  CollectRows(*target->FindNode(u"App/App.csproj"), rows);
  ASSERT_FALSE(rows.empty());
  for (TRow* row : rows) EXPECT_EQ(row->GetStatus(), rsUnused);
  rows.clear();
  CollectRows(*target->FindNode(u"Lib/Lib.vbproj"), rows);
  // Lib has one string, so one row; a count of two would mean that something besides Title was
  // picked up.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0]->GetStatus(), rsUnused);
}

TEST_F(DotNetSolutionTest, TheSelectedMemberIsTheOneToRun) {
  WriteApp();
  WriteLib();
  const std::string solution = WriteSolution({{"App", "App\\App.csproj"}, {"Lib", "Lib\\Lib.vbproj"}});
  auto* target = AddTarget<TVisualStudioNetSolutionTarget>(solution);
  Scan();
  fs::create_directories(Path("Lib/bin/Release"));
  // Made after the scan, so the run file has to be looked up when it is asked for. The content is
  // never executed here.
  WriteFile(Path("Lib/bin/Release/Lib.exe"), "MZ");
  testing::TFakeView view;
  doc->SetView(&view);
  // The selection is a node inside the member, not the member's folder, so the target has to work
  // out which folder it belongs to.
  view.Selected = target->FindNode(u"Lib/Lib.vbproj")->FindNode(u"Strings");
  EXPECT_TRUE(target->GetSelectedFolder() == target->FindNode(u"Lib/Lib.vbproj"));
  EXPECT_EQ(target->GetRunFile(), Path("Lib/bin/Release/Lib.exe"));
  EXPECT_TRUE(target->CanRunLocalized());
  // The group itself stands for its first member, which has no executable.
  view.Selected = target;
  EXPECT_TRUE(target->GetSelectedFolder() == target->FindNode(u"App/App.csproj"));
  EXPECT_FALSE(target->CanRunOriginal());
  // The view is a local variable while the document belongs to the fixture, so it is detached
  // before it goes out of scope.
  doc->SetView(nullptr);
}

TEST_F(DotNetSolutionTest, ProjectGroupTakesOnlyItsBdsProjects) {
  Write("G/Shop/Strings.resx", std::string(testing::kResxHead) + testing::kAppStringsResx);
  Write("G/Shop/Shop.bdsproj", R"(<BorlandProject><CSharp.Personality><FileList>
<File FileName="Strings.resx" ContainerId="ResXCompiler" />
<File FileName="Strings.de.resx" ContainerId="ResXCompiler" />
</FileList></CSharp.Personality></BorlandProject>)");
  const std::string group = Write("G/All.bdsgroup", R"(<BorlandProject><Default.Personality><Projects>
<Projects Name="Pkg.dll">Pkg.dpk</Projects><Projects Name="Shop.exe">Shop\Shop.bdsproj</Projects>
</Projects></Default.Personality></BorlandProject>)");
  auto* target = AddTarget<TBorlandNetProjectGroupTarget>(group);
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  // Pkg.dpk is listed first in the group but is no .bdsproj file, so it gets no folder.
  ASSERT_EQ(FolderNames(*target), std::vector<std::string>{"Shop/Shop.bdsproj"});
  auto* shop = dynamic_cast<TBorlandNetProjectFolder*>(target->FindNode(u"Shop/Shop.bdsproj"));
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->GetDesignerKind(), 1);
  // No file entry carries a RootComponentClassName, and the resource name still starts with the
  // project's base name.
  ASSERT_TRUE(shop->FindNode(u"Strings") && shop->FindNode(u"Strings")->FindNode(u"Shop.Strings"));
}

}  // namespace
}  // namespace gs
