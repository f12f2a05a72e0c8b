// .NET project targets built into satellite assemblies: a C# project
// scanned and built for German with Mono's resgen and al, the satellite
// read back by Mono and used by the application, and the failures that
// must leave nothing half-written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/xml_document.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/dotnet/net_satellite.h"
#include "targets/windows/dotnet_satellite_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing::DotNetAppTest;

// Takes project targets through scan, translation and build, and checks the satellite assembly
// that results or the state left behind when it cannot be made. The tests on this fixture write
// the sample application, add a target, and read results from the task's log and the folder tree.
// Further groups check the linker's argument list and the language parameter as plain functions,
// the search for built executables, and the start of a program with its language argument. That
// last group uses a shell script that records its arguments, and a scripted dialog in place of a
// real one.
class DotNetProjectTargetTest : public DotNetAppTest {};

TEST_F(DotNetProjectTargetTest, CSharpProjectBuildsTheGermanSatelliteMonoLoads) {
  if (const std::string missing = MissingMono(); !missing.empty()) GTEST_SKIP() << missing;
  const std::string project = WriteApp();
  // Built before the target is added, so bin/Debug exists and becomes the base directory. Without
  // a built executable the satellite goes below the project folder, as the next test shows.
  const std::string exe = BuildAppExe();
  // The reference run: with no satellite present, even a German culture shows the neutral texts.
  // The same call after the build must differ.
  EXPECT_EQ(RunApp(exe, "de-DE"), "Hello|Main window\n");

  auto* target = AddTarget<TVisualStudioNetProjectTarget>(project);
  EXPECT_EQ(target->GetBaseDirectory(), Path("App/bin/Debug"));
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  ASSERT_TRUE(target->FindNode(u"Forms") && target->FindNode(u"Forms")->FindNode(u"App.Form1"))
      << WideToUtf8(task.GetText());
  ASSERT_TRUE(target->FindNode(u"Strings") && target->FindNode(u"Strings")->FindNode(u"App.Strings"));
  EXPECT_EQ(target->GetRootNamespace(), u"App");
  // Exactly one row must match each text; zero would mean that the scan missed it, and the build
  // below would then prove nothing.
  ASSERT_EQ(TranslateNative(u"Hello", u"Hallo"), 1);
  ASSERT_EQ(TranslateNative(u"Main window", u"Hauptfenster"), 1);

  Build();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  const std::string satellite = Path("App/bin/Debug/de-DE/App.resources.dll");
  ASSERT_TRUE(fs::exists(satellite)) << WideToUtf8(task.GetText());
  EXPECT_EQ(target->GetOutputFileName(), satellite);
  // "deleteresx" is off and "deleteresources" on.
  EXPECT_TRUE(fs::exists(Path("App/Form1.de-DE.resx")));
  EXPECT_TRUE(fs::exists(Path("App/Strings.de-DE.resx")));
  EXPECT_FALSE(fs::exists(Path("App/Form1.de-DE.resources")));
  EXPECT_FALSE(fs::exists(Path("App/Strings.de-DE.resources")));
  // The staging folder used during the build must be gone afterwards, on success as well as on
  // failure.
  EXPECT_EQ(StagingFolders(folder), 0);
  // The culture stands inside each resource name, between the base name and ".resources", as the
  // runtime looks it up for a satellite.
  EXPECT_EQ(ManifestNames(satellite), "App.Form1.de-DE.resources\nApp.Strings.de-DE.resources\n");
  EXPECT_EQ(RunApp(exe, "de-DE"), "Hallo|Hauptfenster\n");
  // There is no French satellite, so the runtime falls back to the neutral texts. This shows that
  // the German ones did not end up in the application itself.
  EXPECT_EQ(RunApp(exe, "fr-FR"), "Hello|Main window\n");
}

TEST_F(DotNetProjectTargetTest, WithoutTheLinkerTheBuildFailsAndWritesNoSatellite) {
  const std::string project = WriteApp();
  auto* target = AddTarget<TVisualStudioNetProjectTarget>(project);
  Scan();
  ASSERT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  TranslateNative(u"Hello", u"Hallo");
  const std::string satellite = target->GetOutputFileName();
  EXPECT_EQ(satellite, Path("App/de-DE/App.resources.dll"));

  struct Case {
    const char* name;
    std::string linker;
    const char* message;
  };
  // An empty path and a path to nothing stop with the same message before any linker runs.
  // /bin/false does start and exits with 1, which is the error code quoted in the third message.
  const Case cases[] = {
      {"not configured", "", ".NET assembly generation tool is not defined. Can't create the satellite assembly dll!"},
      {"not installed", Path("no/al"), ".NET assembly generation tool is not defined."},
      {"failing", "/bin/false", "Could not create the assembly file. Error code 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options->Net.AlPath = c.linker;
    Build();
    EXPECT_GT(task.GetErrors(), 0);
    EXPECT_TRUE(LogHas(c.message)) << WideToUtf8(task.GetText());
    // Checked after each failure, so neither a missing linker nor a failing one may leave a
    // partial file under the final name.
    EXPECT_FALSE(fs::exists(satellite));
    EXPECT_EQ(StagingFolders(folder), 0);
  }
}

TEST_F(DotNetProjectTargetTest, AFailedLinkKeepsTheSatelliteOfTheLastGoodBuild) {
  const std::string project = WriteApp();
  auto* target = AddTarget<TVisualStudioNetProjectTarget>(project);
  Scan();
  const std::string satellite = target->GetOutputFileName();
  // Plain text stands in for an earlier satellite; it only has to be recognizable. The build must
  // not delete or truncate it before the new one is complete.
  WriteFile(satellite, "previous satellite");
  options->Net.AlPath = "/bin/false";
  Build();
  EXPECT_EQ(ReadFile(satellite), "previous satellite");
}

TEST_F(DotNetProjectTargetTest, WithoutCreateAssembliesTheBuildStopsAtTheCompiledResources) {
  const std::string project = WriteApp();
  auto* target = AddTarget<TVisualStudioNetProjectTarget>(project);
  // Clears one bit and keeps the others. The complement widens the value to unsigned int, so it is
  // cast back to the eight bits the setter takes.
  target->SetOptions(static_cast<std::uint8_t>(target->NetSettings().Options & ~(1u << noCreateAssemblies)));
  // A linker that always fails: if the build called it after all, the error count below would not
  // be zero.
  options->Net.AlPath = "/bin/false";
  Scan();
  TranslateNative(u"Hello", u"Hallo");
  Build();
  EXPECT_EQ(task.GetErrors(), 0) << WideToUtf8(task.GetText());
  // The compiled file stays, since it is the end product here, whereas a build that goes on to
  // link deletes it under the default options.
  EXPECT_TRUE(fs::exists(Path("App/Strings.de-DE.resources")));
  EXPECT_FALSE(fs::exists(target->GetOutputFileName()));
}

TEST_F(DotNetProjectTargetTest, AMissingResourceFileIsAnErrorAndTheOthersGoOn) {
  Write("App/Strings.resx", std::string(testing::kResxHead) + testing::kAppStringsResx);
  // Gone.resx is never written and stands first in the list, so finding Strings afterwards proves
  // that the scan went on past the error.
  const std::string project =
      Write("App/App.csproj", testing::MsBuildProject({"Gone.resx", "Strings.resx"}, "App"));
  auto* target = AddTarget<TVisualStudioNetProjectTarget>(project);
  Scan();
  EXPECT_EQ(task.GetErrors(), 1);
  EXPECT_TRUE(LogHas("The file does not exist")) << WideToUtf8(task.GetText());
  EXPECT_TRUE(target->FindNode(u"Strings") && target->FindNode(u"Strings")->FindNode(u"App.Strings"));
}

TEST_F(DotNetProjectTargetTest, SettingsAreStoredAsDifferencesAndReadBack) {
  const std::string project = WriteApp();
  auto* target = AddTarget<TVisualStudioNetProjectTarget>(project);
  // One option is switched on and another off, so that both directions of a difference from the
  // defaults are tested.
  target->SetOptions(static_cast<std::uint8_t>((target->NetSettings().Options | (1u << noPrivateResource)) &
                                               ~(1u << noDeleteResources)));
  target->SetAlParameters(u"/keyfile:\"my key.snk\"");
  target->SetLanguageParameter(u"-lang:%");
  target->SetAssemblyName(u"App");
  target->SetRootNamespace(u"App");
  TTargetExcludeProperties excludes;
  excludes.Add(u"*.Font");
  target->SetExcludeProperties(excludes);
  doc->SaveToFile(Path("project.gpr"));
  const std::string saved = ReadFile(Path("project.gpr"));
  EXPECT_NE(saved.find("privateresource=\"1\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("deleteresources=\"0\""), std::string::npos) << saved;
  // Image scanning was left at its default, so nothing about it may appear in the saved project.
  EXPECT_EQ(saved.find("scanimages"), std::string::npos) << saved;
  // The quotes inside the value must be escaped in the attribute; the reload below checks that
  // they come back as plain quotes.
  EXPECT_NE(saved.find("alparameters=\"/keyfile:&quot;my key.snk&quot;\""), std::string::npos) << saved;
  // The project's base name is not written as the assembly name.
  EXPECT_EQ(saved.find("assemblyname"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<excludes>"), std::string::npos) << saved;

  // A second document is read from the file, so nothing can match just because it is still in
  // memory.
  auto reloaded = std::make_unique<TDocument>();
  reloaded->LoadFromFile(Path("project.gpr"));
  ASSERT_EQ(reloaded->GetTargetCount(), 1);
  auto* copy = dynamic_cast<TVisualStudioNetProjectTarget*>(reloaded->GetTarget(0));
  ASSERT_TRUE(copy);
  // Compares the settings as a whole; the checks after it name single values, so that a failure
  // points at the one that was lost.
  EXPECT_TRUE(copy->HasSameSettings(*target));
  EXPECT_EQ(copy->NetSettings().AlParameters, u"/keyfile:\"my key.snk\"");
  EXPECT_EQ(copy->NetSettings().Excludes.Count(), 1);
  EXPECT_EQ(copy->GetRootNamespace(), u"App");
  // The document is handed to Release instead of being left to the unique_ptr's own destructor.
  TDocument::Release(std::move(reloaded));
}

// The linker's arguments, one each: nothing a value holds can become an
// argument of its own.
TEST(DotNetSatellite, LinkerArgumentsNameTheLocalizedFilesAndResources) {
  TGsProjectLanguages languages;
  const TGsProjectLanguage* german = languages.AddCode("de_DE");
  TSatelliteBuild build;
  build.Output = "/out dir/de-DE/App.resources.dll";
  build.WorkFolder = "/src/App";
  build.Language = german;
  build.Version = u"1.0.0.0";
  // Files and Names belong together by index. An empty name falls back to the file's own:
  // Sub/Strings.resources is embedded as Strings.de-DE.resources, without the folder, while the
  // path in front of the comma keeps it.
  build.Files = {"Form1.resources", "Sub/Strings.resources"};
  build.Names = {u"App.Form1", u""};
  // The output path contains a blank and still forms one argument without quotes, because the list
  // is passed on as separate arguments. The culture is put in front of the extension of both the
  // file and the resource name.
  EXPECT_EQ(SatelliteLinkerArguments(build),
            (std::vector<std::string>{"/out:/out dir/de-DE/App.resources.dll", "/v:1.0.0.0", "/c:de-DE",
                                      "/embed:Form1.de-DE.resources,App.Form1.de-DE.resources",
                                      "/embed:Sub/Strings.de-DE.resources,Strings.de-DE.resources"}));
  build.PrivateResources = true;
  // Quotes hold a blank together and are then removed. The double blank and the one at the end
  // must not produce empty arguments.
  build.AlParameters = u"/keyfile:\"my key.snk\"  /delaysign+ ";
  const std::vector<std::string> args = SatelliteLinkerArguments(build);
  // Output, version, culture and two embedded files make five; the two extra parameters follow at
  // 5 and 6.
  ASSERT_EQ(args.size(), 7u);
  EXPECT_EQ(args[3], "/embed:Form1.de-DE.resources,App.Form1.de-DE.resources,Private");
  EXPECT_EQ(args[5], "/keyfile:my key.snk");
  EXPECT_EQ(args[6], "/delaysign+");
  // A quote that is never closed raises an error, so the build does not run with a guessed split.
  build.AlParameters = u"/keyfile:\"open";
  EXPECT_THROW(SatelliteLinkerArguments(build), Exception);
}

TEST(DotNetSatellite, LanguageParameterTakesTheCultureName) {
  TGsProjectLanguages languages;
  const TGsProjectLanguage* german = languages.AddCode("de_DE");
  EXPECT_EQ(FormatLanguageParameter(u"-lang:%", german), u"-lang:de-DE");
  EXPECT_EQ(FormatLanguageParameter(u"/culture %", german), u"/culture de-DE");
  // Without a language the percent sign is replaced by nothing and the rest stays. A format with
  // no percent sign, as on the next line, gives an empty string instead.
  EXPECT_EQ(FormatLanguageParameter(u"-lang:%", nullptr), u"-lang:");
  EXPECT_EQ(FormatLanguageParameter(u"-lang", german), u"");
  // Only the first "%" is the culture; the rest stands as written.
  EXPECT_EQ(FormatLanguageParameter(u"%s 100%", german), u"de-DEs 100%");
}

class DotNetBuiltExecutableTest : public testing::DocumentTest {};

TEST_F(DotNetBuiltExecutableTest, NewestExecutableAndFirstOutputFolder) {
  // With no output folder at all, both searches answer with an empty string and raise no error.
  EXPECT_EQ(FindBuiltExecutable(u"App", folder.string()), "");
  EXPECT_EQ(FindOutputFolder(u"App", folder.string()), "");
  fs::create_directories(folder / "bin/Debug");
  fs::create_directories(folder / "bin/Release");
  WriteFile(Path("bin/Release/App.exe"), "MZ");
  WriteFile(Path("bin/Debug/App.exe"), "MZ");
  // The time is set explicitly, one hour back, because two files written in a row may carry the
  // same time stamp.
  fs::last_write_time(Path("bin/Debug/App.exe"), fs::last_write_time(Path("bin/Release/App.exe")) - std::chrono::hours(1));
  EXPECT_EQ(FindBuiltExecutable(u"App", folder.string()), Path("bin/Release/App.exe"));
  // The output folder does not follow the file times: Debug is returned although its executable is
  // the older one.
  EXPECT_EQ(FindOutputFolder(u"App", folder.string()), Path("bin/Debug"));
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// The language parameter asked for before an application runs localized.
class TScriptedLanguageParameterDialog : public INetLanguageParameterDialog {
 public:
  // The factory makes a new dialog for every request, so what was shown is kept in a list the test
  // owns; that list has to outlive the dialogs.
  TScriptedLanguageParameterDialog(bool ok, WideString answer, std::vector<WideString>& shown)
      : ok_(ok), answer_(std::move(answer)), shown_(shown) {}
  // Notes the format it was offered before changing anything. On cancel the caller's format stays
  // as it was, and the configured answer is ignored.
  bool Execute(WideString& format) override {
    shown_.push_back(format);
    if (ok_) format = answer_;
    return ok_;
  }

 private:
  bool ok_;
  WideString answer_;
  std::vector<WideString>& shown_;
};

// Starts a shell script in place of a .NET application, so these tests need no Mono.
class DotNetRunTest : public DotNetAppTest {
 protected:
  // A program that writes its arguments, one a line, to App.exe.args; the
  // file appears whole, once written.
  std::string WriteRecorder() {
    const std::string script = Write(
        "run/App.exe", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n");
    // A newly written file is not executable, and the start would fail without this.
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  // What the program was started with. The program runs on its own, so a
  // start is waited for up to half a minute (a loaded machine starts a shell
  // slowly); where no start is expected, a moment.
  std::string Recorded(const std::string& script, bool started = true) {
    const std::string file = script + ".args";
    // Steps of 10 milliseconds: 3000 of them are 30 seconds, 20 of them 200 milliseconds. The loop
    // ends as soon as the file appears, so a normal start does not use up the limit.
    const int steps = started ? 3000 : 20;
    for (int i = 0; i < steps && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The text keeps two cases apart: a program that never ran, and one that ran without arguments
    // and left an empty file.
    return fs::exists(file) ? ReadFile(file) : "not started";
  }
};

TEST_F(DotNetRunTest, TheDialogAsksForTheParameterOnceAndItIsStored) {
  const std::string program = WriteRecorder();
  std::vector<WideString> shown;
  {
    TScopedDialog<INetLanguageParameterDialog> dialog(
        [&] { return std::make_unique<TScriptedLanguageParameterDialog>(false, u"", shown); });
    WideString parameter;
    // Cleared first, so the check after the cancelled dialog can tell that cancelling does not
    // mark the project as changed.
    doc->SetModified(false);
    RunNetApplication(doc.get(), program, parameter, doc->GetCurrentLanguage());
    // With nothing stored, the dialog is offered "-lang:%" as its starting value.
    EXPECT_EQ(shown, std::vector<WideString>{u"-lang:%"});
    EXPECT_EQ(Recorded(program, false), "not started");
    EXPECT_TRUE(parameter.empty());
    EXPECT_FALSE(doc->IsModified());
  }
  {
    TScopedDialog<INetLanguageParameterDialog> dialog(
        [&] { return std::make_unique<TScriptedLanguageParameterDialog>(true, u"--culture %", shown); });
    WideString parameter;
    RunNetApplication(doc.get(), program, parameter, doc->GetCurrentLanguage());
    // The format is filled in and then split at the blank, so "--culture %" reaches the program as
    // two arguments.
    EXPECT_EQ(Recorded(program), "--culture\nde-DE\n");
    EXPECT_EQ(parameter, u"--culture %");
    EXPECT_TRUE(doc->IsModified());
    // A stored format is used without asking.
    fs::remove(program + ".args");
    // Emptied so that any entry found after the next run must come from a dialog that should not
    // have been opened.
    shown.clear();
    RunNetApplication(doc.get(), program, parameter, doc->GetCurrentLanguage());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Recorded(program), "--culture\nde-DE\n");
  }
}

TEST_F(DotNetRunTest, WithoutAPercentOrADialogTheApplicationStartsWithoutArguments) {
  const std::string program = WriteRecorder();
  // A format without a percent sign has no place for the culture, so it yields nothing at all and
  // "-verbose" is not passed either.
  WideString parameter = u"-verbose";
  RunNetApplication(doc.get(), program, parameter, doc->GetCurrentLanguage());
  EXPECT_EQ(Recorded(program), "");
  // The console builder has no dialog: an empty format gives no arguments.
  fs::remove(program + ".args");
  WideString none;
  RunNetApplication(doc.get(), program, none, doc->GetCurrentLanguage());
  EXPECT_EQ(Recorded(program), "");
  // The default offered by the dialog must not be stored when no dialog was there to confirm it.
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

TEST_F(DotNetProjectTargetTest, LocalizedResourceFilesBesideTheProjectsOnesGiveLanguagesAndFiles) {
  const std::string project = WriteApp();
  Write("App/Strings.de.resx", std::string(testing::kResxHead) + testing::kAppStringsResx);
  Write("App/Strings.fr-FR.resx", std::string(testing::kResxHead) + testing::kAppStringsResx);
  auto* target = AddTarget<TVisualStudioNetProjectTarget>(project);
  std::vector<AnsiString> codes;
  // No scan has run; the languages are found from the files lying beside the project's own
  // resource files.
  target->DetectLanguages(codes);
  // Sorted because the order in which the files are found is not part of the check. The culture
  // fr-FR in a file name comes back as the code fr_FR.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<AnsiString>{"de", "fr_FR"}));
  // German (Germany) has no file of its own: the neutral German one stands in.
  std::vector<std::pair<AnsiString, std::string>> found;
  target->FindLocalizedFiles(found);
  // The French file is not reported, since only the current language is looked up.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].second, Path("App/Strings.de.resx"));
  WideString filter;
  target->AddOutputFileFilters(filter, doc->GetCurrentLanguage());
  // The filter is a description and a pattern joined by a bar, with the culture in lower case in
  // both.
  EXPECT_EQ(filter, u"German (Germany) resource files (*.de-de.resx)|*.de-de.resx");
}

}  // namespace
}  // namespace gs
