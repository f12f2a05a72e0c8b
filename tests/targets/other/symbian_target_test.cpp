// The Symbian project target: its project file, its settings in the
// project, the SDK tools it runs (the real `cpp` where the system has one,
// stand-in scripts for the rest), the skeleton package and AIF sources, the
// language defines and the emulator.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/file_utils.h"
#include "project/document/document.h"
#include "symbian_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Splits at LF and drops one CR before it, so files with either kind of line break compare alike.
// A final break adds no empty last line, but empty lines in between are kept: "a\r\n\r\nb" gives
// "a", "" and "b". An empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // When the last line has no break, end was set to the size, so start now lies past it and the
    // loop stops.
    start = end + 1;
  }
  return lines;
}

// Compares whole lines, so that "-C" is not found inside a longer argument.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The keywords are written in mixed letter case and the file has CR LF breaks; neither may matter.
// "missing" is named in the project file but never created, while only_here.rss exists in the
// group folder alone, which forces the second place of the search.
TEST_F(SymbianTest, ProjectFileGivesScriptsIncludeFoldersNamesAndUids) {
  fs::create_directories(folder / "group");
  fs::create_directories(folder / "inc");
  fs::create_directories(folder / "sdk" / "epoc32" / "data");
  fs::create_directories(folder / "local");
  WriteFile(Path("group/only_here.rss"), "");
  WriteFile(Path("app.rss"), "");
  TSymbianTarget* target = AddProject("app.mmp",
                                      "// the project\r\n"
                                      "TARGET        hello.app\r\n"
                                      "TARGETTYPE    app\r\n"
                                      "targetpath    \\system\\apps\\hello\r\n"
                                      "UID           0x100039CE 0x10005B91\r\n"
                                      "SOURCEPATH    group\r\n"
                                      "RESOURCE      app.rss\r\n"
                                      "resource      only_here.rss\r\n"
                                      "SYSTEMRESOURCE /abs/sys.rss\r\n"
                                      "USERINCLUDE   . inc missing // inc\r\n"
                                      "SYSTEMINCLUDE \\epoc32\\include local\r\n"
                                      "SYSTEMINCLUDE epoc32/data\r\n");
  target->ReadMmp();
  EXPECT_EQ(target->GetTargetName(), "hello.app");
  // Of \system\apps\hello the last part is kept.
  EXPECT_EQ(target->GetTargetPath(), "hello");
  EXPECT_EQ(target->GetUid1(), "0x100039CE");
  EXPECT_EQ(target->GetUid2(), "0x10005B91");
  // A relative script is found beside the project file, else in the source
  // folder; an absolute one stays as it is.
  EXPECT_EQ(target->GetResourceFiles(),
            (std::vector<std::string>{Path("app.rss"), Path("group/only_here.rss"), "/abs/sys.rss"}));
  // "." and missing folders add nothing, "//" ends the list; system folders
  // are found below the SDK's root first, then below the project's folder.
  EXPECT_EQ(target->GetIncludeFolders(), (std::vector<std::pair<std::string, int>>{{Path("inc"), 0},
                                                                                    {Path("sdk/epoc32/include"), 1},
                                                                                    {Path("local"), 1},
                                                                                    {Path("sdk/epoc32/data"), 1}}));
  // The application's name follows the project file, app.mmp, and not the TARGET statement, which
  // says hello.app.
  EXPECT_EQ(target->GetApplicationName(), u"app");
  EXPECT_EQ(target->GetInstallationName(), u"app application");

  // Read once: a changed file is not read again by the same target.
  WriteFile(Path("app.mmp"), "UID 1 2\n");
  // Had the new content been read, the first UID would now be 1.
  target->ReadMmp();
  EXPECT_EQ(target->GetUid1(), "0x100039CE");
}

// The factory has to pick the class by the file's extension; the rest asks a target that belongs
// to no document for its fixed properties.
TEST_F(SymbianTest, TheKindTakesProjectFilesAndListsItsScripts) {
  TTargetFactory* factory = TTargetFactory::Instance();
  WriteFile(Path("app.mmp"), "");
  WriteFile(Path("app.rss"), "");
  TTargetClass found = factory->FindClassForFile(Path("app.mmp"));
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->Name, "TSymbianTarget");
  TSymbianTarget target;
  EXPECT_EQ(target.GetFileCategories(), 16);
  EXPECT_EQ(target.GetKindName(), u"Symbian project file");
  EXPECT_STREQ(target.GetFileType(0).Extensions, "mmp");
  ASSERT_EQ(target.GetLocalizedFileTypeCount(), 1);
  EXPECT_STREQ(target.GetLocalizedFileType(0)->Extensions, "rss");
  // A new target has all four tasks switched on. The project file relies on this default: it
  // records the tasks that are off.
  EXPECT_EQ(target.GetBuildTasks(), (TSymbianBuildTasks{sbtCompile, sbtCopyRsc, sbtCreateAif, sbtCreatePkg}));
}

// Two targets are saved, one with an SDK set and one without. After loading, the first must keep
// its own SDK although another one is the default by then, and the second must get the default.
TEST_F(SymbianTest, SettingsReadBackAndAnAbsentSdkIsTheDefaultOne) {
  auto second = std::make_unique<TSymbianSdk>();
  second->Name = u"Other SDK";
  options->Symbian.Sdks.Add(std::move(second));
  options->Symbian.Sdks.DefaultIndex = 1;
  TSymbianTarget* withSdk = AddProject("app.mmp", "");
  withSdk->SetBuildTasks({sbtCopyRsc});
  // Added without the project helper, so no SDK is chosen for it, and its tasks stay at their
  // defaults.
  auto* withoutSdk = AddFileTarget<TSymbianTarget>(Path("other.mmp"));
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  const std::string saved = ReadFile(Path("project.gpr"));
  // The first target has copyrsc alone, so compile is written as "0". No copyrsc attribute may
  // appear at all, since that task is on in both targets.
  EXPECT_NE(saved.find("compile=\"0\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("copyrsc="), std::string::npos) << saved;
  (void)withoutSdk;

  // The first document is released before the file is loaded, so withSdk and withoutSdk must not
  // be used any more.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  auto* first = dynamic_cast<TSymbianTarget*>(doc->GetTarget(0));
  auto* other = dynamic_cast<TSymbianTarget*>(doc->GetTarget(1));
  ASSERT_TRUE(first && other);
  EXPECT_EQ(first->GetSdkName(), u"Test SDK");
  EXPECT_EQ(first->GetBuildTasks(), (TSymbianBuildTasks{sbtCopyRsc}));
  EXPECT_FALSE(first->GetCompileTask());
  EXPECT_EQ(other->GetSdkName(), u"Other SDK");
  // The SDK is the very entry of the options' list at index 1, not just one with the same name.
  EXPECT_EQ(other->GetSdk(), options->Symbian.Sdks.GetSdk(1));
}

TEST_F(SymbianTest, ChangingTheSdkResetsEncodingsOutsideTheTargetsFamilies) {
  TSymbianTarget* target = AddProject("app.mmp", "");
  // The two encodings are chosen to part ways when the SDK changes: utf-8 is reset to the default
  // of de_DE, while windows-1250 is allowed for this target and stays with fr_FR.
  target->SetLanguageEncoding("de_DE", "utf-8");
  target->SetLanguageEncoding("fr_FR", "windows-1250");
  target->SetSdk(u"Test SDK");  // unchanged: nothing happens
  EXPECT_EQ(target->GetEncoding("de_DE"), "utf-8");
  target->SetSdk(u"Other SDK");
  EXPECT_EQ(target->GetSdkName(), u"Other SDK");
  EXPECT_EQ(target->GetEncoding("de_DE"), target->GetDefaultEncoding("de_DE"));
  EXPECT_EQ(target->GetEncoding("fr_FR"), "windows-1250");
}

TEST_F(SymbianTest, ToolsRunInTheScriptsFolderWithTheSdkEnvironment) {
  ::setenv("EPOCROOT", "before", 1);
  ::unsetenv("EPOCDEVICE");
  // A folder that does not exist is left out of the include list, so inc has to be there for its
  // -I to appear.
  fs::create_directories(folder / "inc");
  TSymbianTarget* target =
      AddProject("app.mmp", "USERINCLUDE inc\nSYSTEMINCLUDE \\epoc32\\include\nRESOURCE app.rss\n");
  WriteFile(Path("app.rss"), "RESOURCE TBUF r_a { buf = \"A\"; }\n");
  Build();
  EXPECT_EQ(ErrorCount(), 0) << Log();
  // The record starts with 17 arguments that are known beforehand. The entry after them is the
  // output file, whose name differs from run to run, and then comes EPOCROOT.
  const std::vector<std::string> cpp = Lines(ReadFile(Path("copy_cpp.sh.args")));
  ASSERT_GE(cpp.size(), 17u);
  // The order matters to cpp: folders before -I- serve includes in quotes, folders after it serve
  // those in angle brackets as well. Therefore inc stands before it and the SDK's include folder
  // after it.
  const std::vector<std::string> expected{"-undef", "-nostdinc", "-I", ".", "-I", "..", "-I", "inc", "-isystem",
                                          "sdk/epoc32/include", "-I-", "-I", "sdk/epoc32/include", "-D_UNICODE",
                                          "-DLANGUAGE_SC", "-C", "app.rss"};
  EXPECT_EQ(std::vector<std::string>(cpp.begin(), cpp.begin() + 17), expected);
  // The output is a temporary file, gone after the run.
  EXPECT_EQ(cpp[17].rfind(Path("tmp/sym"), 0), 0u) << cpp[17];
  // The name was recorded by the tool, so this checks the very file it was told to write.
  EXPECT_FALSE(fs::exists(cpp[17]));
  EXPECT_EQ(cpp[18], "EPOCROOT=" + Sdk().GetEpocRootValue());

  const std::vector<std::string> rcomp = Lines(ReadFile(Path("rcomp.sh.args")));
  // The compiler runs in the folder of the localized copy; its record begins with that folder, and
  // the file names in its arguments are relative to it.
  const std::string output = fs::path(GermanCopy()).parent_path().string();
  EXPECT_EQ(rcomp, (std::vector<std::string>{output, "-u", "-oapp.rsc", "-hglossant.tmp", "-iapp.rss", "-sapp.rpp",
                                             "EPOCROOT=" + Sdk().GetEpocRootValue(), "EPOCDEVICE=test-device"}));
  // The compiled file and its copy with the language's extension (German
  // is Symbian language 3); the header file the compiler wrote is gone.
  EXPECT_TRUE(fs::exists(output + "/app.rsc"));
  // The extension is "r" and the language number in two digits: 3 gives r03. The content must be
  // that of the compiled file.
  EXPECT_EQ(ReadFile(output + "/app.r03"), ReadFile(output + "/app.rsc"));
  EXPECT_FALSE(fs::exists(output + "/glossant.tmp"));
  EXPECT_TRUE(LogHas("-> Compiling 'app.rpp' to 'app.rsc' ... OK")) << Log();
  EXPECT_TRUE(LogHas("-> Copying the resource file to \"app.r03\" that uses the German (Germany) language "
                     "extension ... OK"))
      << Log();
  // Both variables are as they were.
  EXPECT_STREQ(std::getenv("EPOCROOT"), "before");
  // The variable was not set before the build, so it must be unset again and not merely empty;
  // getenv tells the two apart.
  EXPECT_EQ(std::getenv("EPOCDEVICE"), nullptr);
  EXPECT_EQ(TemporaryFiles(), 0);

  // A native-language define replaces LANGUAGE_SC; SDK 6.0 keeps no comments.
  target->SetDefine(u"LANGUAGE_03");
  Sdk().Version = 0;
  // The scan runs the preprocessor once more, which replaces the record read above.
  Scan();
  const std::vector<std::string> again = Lines(ReadFile(Path("copy_cpp.sh.args")));
  EXPECT_TRUE(Contains(again, "-DLANGUAGE_03"));
  EXPECT_FALSE(Contains(again, "-DLANGUAGE_SC"));
  EXPECT_FALSE(Contains(again, "-C"));
}

// A script that does not compile must not stop the rest of the build. The second half shows the
// opposite case, where nothing is compiled because the task is off.
TEST_F(SymbianTest, CompilerFailuresAreLoggedAndTheBuildGoesOn) {
  TSymbianTarget* target = AddScript("RESOURCE TBUF r_a { buf = \"A\"; }\n");
  WriteFile(Path("rcomp.sh.fail"), "app.rpp(1) : Unknown struct\n");
  Build();
  EXPECT_TRUE(LogHas("-> Compiling 'app.rpp' to 'app.rsc' ... Could not compile the resource file: app.rpp(1) : "
                     "Unknown struct"))
      << Log();
  EXPECT_EQ(ErrorCount(), 1) << Log();
  // The command is kept beside the copy; the package is still written.
  const std::string output = fs::path(GermanCopy()).parent_path().string();
  // The record holds the full command line and ends with CR LF, as a batch file does.
  EXPECT_EQ(ReadFile(output + "/gsbuild.bat"),
            Path("rcomp.sh") + " -u -oapp.rsc -hglossant.tmp -iapp.rss -sapp.rpp\r\n");
  // The copy with the language's extension is made from the compiled file, so a failed compilation
  // must not leave one.
  EXPECT_FALSE(fs::exists(output + "/app.r03"));
  EXPECT_TRUE(fs::exists(Path("app.pkg.gs")));

  // Without the compile task nothing is compiled.
  fs::remove(Path("rcomp.sh.fail"));
  // The record and the package of the first build are deleted; if either exists after the second
  // build, that build made it.
  fs::remove(Path("rcomp.sh.args"));
  target->SetBuildTasks({});
  fs::remove(Path("app.pkg.gs"));
  Build();
  EXPECT_FALSE(fs::exists(Path("rcomp.sh.args")));
  EXPECT_FALSE(fs::exists(Path("app.pkg.gs")));
  // The localized copy does not depend on a task: it is written even when the set is empty.
  EXPECT_TRUE(fs::exists(GermanCopy()));
}

// Calls the compile step directly, so that each condition can be taken away alone. The compiled
// file needs just the SDK; the copy with the language's extension also needs the copy task, a
// language and a Symbian number for it.
TEST_F(SymbianTest, CompilingWithoutAnSdkOrALanguageNumber) {
  TSymbianTarget* target = AddScript("");
  WriteFile(Path("app.rpp"), "");
  struct Case {
    const char* name;
    const char* languageCode;  // nullptr: no language
    bool sdk;
    bool copy;
    const char* extension;  // the copy made, or nullptr
  } cases[] = {
      {"German", "de_DE", true, true, "app.r03"},
      {"no copy task", "de_DE", true, false, nullptr},
      {"no language", nullptr, true, true, nullptr},
      {"no Symbian number", "eo", true, true, nullptr},
      {"no SDK", "de_DE", false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Results of the case before are removed, so the checks for existence speak of this case
    // alone. Removing a file that is not there does no harm.
    for (const char* name : {"app.rsc", "app.r03", "rcomp.sh.args"}) fs::remove(Path(name));
    task.ClearLog();
    // No SDK is configured under the name "None", which leaves the target without one.
    target->SetSdk(c.sdk ? u"Test SDK" : u"None");
    target->SetBuildTasks(c.copy ? TSymbianBuildTasks{sbtCompile, sbtCopyRsc} : TSymbianBuildTasks{sbtCompile});
    // Without a code the pointer stays null, which CompileResource has to accept as "no language".
    std::unique_ptr<TGsProjectLanguage> language =
        c.languageCode ? TGsProjectLanguage::CreateFromCode(c.languageCode) : nullptr;
    // The last argument is false because app.rpp counts as already preprocessed; the test that
    // compiles app.rss passes true.
    target->CompileResource(Path("app.rpp"), language.get(), false);
    EXPECT_EQ(fs::exists(Path("app.rsc")), c.sdk);
    EXPECT_EQ(fs::exists(Path("app.r03")), c.extension != nullptr);
    if (!c.sdk) {
      EXPECT_TRUE(LogHas("Can not compile the localized resource file: No Symbian SDK specified.")) << Log();
    }
  }
  // An SDK without its compiler: the reason the compiler did not start.
  target->SetSdk(u"Test SDK");
  // The last case took the SDK away, so it is set again before its compiler is pointed at a path
  // that does not exist. The log must then carry the system's reason.
  Sdk().ResourceCompiler = Path("missing/rcomp");
  task.ClearLog();
  target->CompileResource(Path("app.rpp"), nullptr, false);
  EXPECT_TRUE(LogHas("-> Compiling 'app.rpp' to 'app.rsc' ... Could not compile the resource file: No such file"))
      << Log();
}

// The target keeps the name of an SDK that is not configured. The scan has to stop with a message
// before the preprocessor is started, which the missing argument record proves.
TEST_F(SymbianTest, WithoutItsSdkTheTargetCannotScan) {
  TSymbianTarget* target = AddScript("RESOURCE TBUF r_a { buf = \"A\"; }\n");
  target->SetSdk(u"Removed SDK");
  Scan();
  EXPECT_TRUE(LogHas("No Symbian SDK defined. Can not scan resource files.")) << Log();
  EXPECT_EQ(FileNode(*target), nullptr);
  EXPECT_FALSE(fs::exists(Path("copy_cpp.sh.args")));
}

TEST_F(SymbianTest, ExcludedScriptsAreNeitherPreprocessedNorScanned) {
  WriteFile(Path("app.rss"), "RESOURCE TBUF r_a { buf = \"A\"; }\n");
  WriteFile(Path("skip_me.rss"), "RESOURCE TBUF r_b { buf = \"B\"; }\n");
  TSymbianTarget* target = AddProject("app.mmp", "RESOURCE app.rss\nRESOURCE skip_me.rss\n");
  // The pattern names no folder and is matched against the script's file name: skip*.rss takes
  // skip_me.rss and leaves app.rss.
  target->SetExcludedFiles({"skip*.rss"});
  Scan();
  EXPECT_NE(FileNode(*target), nullptr) << Log();
  EXPECT_EQ(FileNode(*target, u"skip_me.rss"), nullptr);
  EXPECT_EQ(TemporaryFiles(), 0);
}

class SymbianCppTest : public SymbianTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the folder and the SDK used below come from it.
    SymbianTest::SetUp();
    cpp_ = SystemCpp();
    // The skip also returns from SetUp, so the files are not written and the test's body does not
    // run.
    if (cpp_.empty()) GTEST_SKIP() << "no C preprocessor (cpp) on this system";
    Sdk().Preprocessor = cpp_;
    fs::create_directories(folder / "inc");
    WriteFile(Path("inc/app.rls"),
              "// LOCALISE: the application's strings\n"
              "rls_string STR_r_title \"Hello \\\"you\\\"\" // LOCALISE: title\n"
              "/* LOCALISE: the menu */\n"
              "rls_string STR_r_open 'O'\n");
    WriteFile(Path("inc/app.hrh"), "enum TAppCommands { ECmdOpen = 0x6000 };\n");
    // Each part depends on the preprocessor in its own way: a header from the SDK, two headers
    // found in inc, a text that comes from a macro, and a resource whose branch is chosen by the
    // language define.
    WriteFile(Path("app.rss"),
              "NAME HELO\n"
              "#include <eikon.rh>\n"
              "#include \"app.hrh\"\n"
              "#include \"app.rls\"\n"
              "#define TITLE_TEXT \"Defined\"\n"
              "RESOURCE RSS_SIGNATURE { }\n"
              "RESOURCE TBUF r_title { buf = STR_r_title; }\n"
              "RESOURCE TBUF r_defined { buf = TITLE_TEXT; }\n"
              "#ifdef LANGUAGE_SC\n"
              "RESOURCE TBUF r_language { buf = \"Native\"; }\n"
              "#elif defined(LANGUAGE_03)\n"
              "RESOURCE TBUF r_language { buf = \"German\"; }\n"
              "#endif\n"
              "RESOURCE MENU_BAR r_menubar { titles = { MENU_TITLE { menu_pane = r_menu; txt = \"File\"; } }; }\n"
              "RESOURCE MENU_PANE r_menu\n"
              "  {\n"
              "  items =\n"
              "    {\n"
              "    MENU_ITEM { command = ECmdOpen; txt = STR_r_open; },\n"
              "    MENU_ITEM { command = EEikCmdExit; txt = \"Exit\"; }\n"
              "    };\n"
              "  }\n");
  }
  // Without the USERINCLUDE line app.hrh and app.rls would not be found, as they lie in inc and
  // not beside the script.
  TSymbianTarget* AddApp() { return AddProject("app.mmp", "USERINCLUDE inc\nRESOURCE app.rss\n"); }

  std::string cpp_;
};

TEST_F(SymbianCppTest, PreprocessedScriptsScanIntoRows) {
  TSymbianTarget* target = AddApp();
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << Log();
  TSymbianResourceFileNode* node = FileNode(*target);
  ASSERT_NE(node, nullptr);
  // LANGUAGE_SC is defined unless another define is set, so the first branch is taken and
  // r_language reads "Native". r_defined has the text of TITLE_TEXT, because the macro is expanded
  // before the scan.
  EXPECT_EQ(Rows(*node), (std::vector<std::string>{"r_defined=Defined", "r_language=Native",
                                                   "r_title=Hello \"you\""}));
  auto* menuNode = dynamic_cast<TSymbianMenuNode*>(Child(Child(node, u"Menus"), u"r_menubar"));
  ASSERT_NE(menuNode, nullptr);
  TRadMenuItem* title = menuNode->Menu().GetMenuItem(0);
  ASSERT_EQ(title->GetItemCount(), 2);
  // Macros of the SDK's headers are expanded: the item is named by value.
  EXPECT_EQ(title->GetMenuItem(0)->GetName(), u"ECmdOpen");
  EXPECT_EQ(title->GetMenuItem(1)->GetName(), u"0x100");
  EXPECT_EQ(Native(title->GetMenuItem(0), u"txt"), "O");
  EXPECT_EQ(TemporaryFiles(), 0);

  // The define of another native language picks its branch.
  target->SetDefine(u"LANGUAGE_03");
  Scan();
  // With LANGUAGE_03 set, LANGUAGE_SC is no longer defined, so the #ifdef fails and the #elif
  // branch is read.
  EXPECT_EQ(Native(FileNode(*target), u"r_language"), "German");
}

// The test goes round in a circle: scan, translate, build, then scan the copy as if it were a
// source script. If the rows of the second scan match, the copy has kept its structure and the
// translations were escaped correctly.
TEST_F(SymbianCppTest, GermanBuildHasTheStructureOfTheScriptWithTheTranslations) {
  TSymbianTarget* target = AddApp();
  Scan();
  TSymbianResourceFileNode* node = FileNode(*target);
  ASSERT_NE(node, nullptr) << Log();
  Translate(Row(node, u"r_title"), u"Hallo \"du\"");
  // The native text came from a macro. The translation goes into the preprocessed copy, where the
  // macro is already a literal.
  Translate(Row(node, u"r_defined"), u"Definiert");
  auto* menuNode = dynamic_cast<TSymbianMenuNode*>(Child(Child(node, u"Menus"), u"r_menubar"));
  TRadMenuItem* title = menuNode->Menu().GetMenuItem(0);
  Translate(Row(title, u"txt"), u"Datei");
  Translate(Row(title->GetMenuItem(1), u"txt"), u"Beenden");
  Build();
  ASSERT_EQ(ErrorCount(), 0) << Log();
  const std::string copy = ReadFile(GermanCopy());
  EXPECT_EQ(copy.find("rls_string"), std::string::npos) << copy;
  EXPECT_NE(copy.find("buf = \"Hallo \\\"du\\\"\";"), std::string::npos) << copy;

  // The copy read as a script of its own gives the same rows, with the
  // translations as their texts.
  Sdk().Preprocessor = Path("copy_cpp.sh");
  WriteFile(Path("check.rss"), copy);
  // The node and the menu items above go with this document. title is fetched again from the new
  // one before it is used.
  TDocument::Release(std::move(doc));
  OpenProject("de_DE");
  TSymbianTarget* check = AddProject("check.mmp", "RESOURCE check.rss\n");
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << Log();
  TSymbianResourceFileNode* checked = FileNode(*check, u"check.rss");
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(Rows(*checked), (std::vector<std::string>{"r_defined=Definiert", "r_language=Native",
                                                      "r_title=Hallo \"du\""}));
  title = dynamic_cast<TSymbianMenuNode*>(Child(Child(checked, u"Menus"), u"r_menubar"))->Menu().GetMenuItem(0);
  EXPECT_EQ(Native(title, u"txt"), "Datei");
  ASSERT_EQ(title->GetItemCount(), 2);
  // This item got no translation, so the copy has the native text, taken from the rls string.
  EXPECT_EQ(Native(title->GetMenuItem(0), u"txt"), "O");
  EXPECT_EQ(Native(title->GetMenuItem(1), u"txt"), "Beenden");
}

// -nostdinc hides the host's own headers, so even a header as common as stdio.h must fail. A
// failed run leaves its command behind in gspre.bat but no temporary file.
TEST_F(SymbianCppTest, HostHeadersAreNotFoundAndAFailedRunIsKept) {
  WriteFile(Path("app.rss"), "#include <stdio.h>\nRESOURCE TBUF r_a { buf = \"A\"; }\n");
  TSymbianTarget* target = AddApp();
  Scan();
  EXPECT_EQ(FileNode(*target), nullptr);
  EXPECT_TRUE(LogHas("Could not preprocess " + Path("app.rss") + " resource file: ")) << Log();
  EXPECT_TRUE(LogHas("stdio.h")) << Log();
  const std::vector<std::string> record = Lines(ReadFile(Path("gspre.bat")));
  // Two lines are needed, since both are read by index: a remark and the command.
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[0], "rem GS version 6.2.17");
  // Searching backwards from position 0 can match at the start alone, so this tests a prefix. The
  // project has no SYSTEMINCLUDE statement and hence no -isystem; the SDK's include folder follows
  // -I- all the same.
  EXPECT_EQ(record[1].rfind(cpp_ + " -undef -nostdinc -I . -I .. -I inc -I- -I sdk/epoc32/include", 0), 0u)
      << record[1];
  EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(SymbianCppTest, ScriptsAreCompiledFromTheirSourceWhenNotPreprocessed) {
  TSymbianTarget* target = AddApp();
  // CompileResource is called here without a scan or a build, so the project file has to be read
  // first to supply the include folders.
  target->ReadMmp();
  target->CompileResource(Path("app.rss"), nullptr, true);
  // The compiler got the preprocessed text, which is gone again.
  EXPECT_TRUE(fs::exists(Path("app.rsc")));
  EXPECT_NE(ReadFile(Path("app.rsc")).find("RESOURCE TBUF r_title { buf = STR_r_title; }"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("app.rpp")));
  EXPECT_FALSE(fs::exists(Path("glossant.tmp")));
}

TEST_F(SymbianTest, SkeletonPackageAndAifNameLanguagesFilesAndUid) {
  doc->AddLanguageCode("fr_FR");
  doc->AddLanguageCode("eo");
  TSymbianTarget* target = AddProject("app.mmp",
                                      "TARGET hello.app\nTARGETPATH \\system\\apps\\hello\nUID 0x100039CE\n"
                                      "RESOURCE app.rss\n");
  WriteFile(Path("app.rss"), "RESOURCE TBUF r_a { buf = \"A\"; }\n");
  Scan();
  Translate(Row(target, u"GsInstallationName"), u"Hallo-Anwendung");
  Build();
  ASSERT_EQ(ErrorCount(), 0) << Log();
  // One word after "uid" is the UID; a language without an installation
  // code is warned about.
  EXPECT_EQ(Lines(ReadFile(Path("app.pkg.gs"))),
            (std::vector<std::string>{
                "; A skeleton installation package file created by Glossant", "",
                "; Languages",
                "; Warning: Language eo does not have a Symbian installation code. Using ??.",
                "&GE,FR,??", "", "; Installation header",
                "#{\"Hallo-Anwendung\", \"Hallo-Anwendung\", \"Hallo-Anwendung\"},(0x100039CE),1,0,0,TYPE=SISAPP", "",
                "; Files to be installed", "\"hello.app\"-\"!:\\system\\apps\\hello\\hello.app\"", "",
                "; List of files of which only one will be installed", "{", "\"de_DE/app.rsc\"",
                "\"fr_FR/app.rsc\"", "\"eo/app.rsc\"", "}-\"!:\\system\\apps\\hello\\hello.rsc\""}));
  EXPECT_EQ(Lines(ReadFile(Path("appaif.rss.gs"))),
            (std::vector<std::string>{"#include <aiftool.rh>", "", "RESOURCE AIF_DATA", "{", "  app_uid=0x100039CE;",
                                      "  caption_list=", "  {",
                                      "    CAPTION { code=ELangFrench; caption=\"app\"; },",
                                      "    CAPTION { code=??; caption=\"app\"; }", "  };", "  num_icons=2;",
                                      "  embeddability=KAppNotEmbeddable;", "  newfile=KAppDoesNotSupportNewFile;",
                                      "}"}));
  EXPECT_TRUE(LogHas("Creating \"" + Path("app.pkg.gs") + "\", a skeleton installation package file ... OK")) << Log();
}

TEST_F(SymbianTest, PackageWithoutUidWarnsAndSkipsALanguageLikeTheNative) {
  doc->AddLanguageCode("en_US");
  // Of two UIDs the second is the component's, so 0x10005B91 must appear in the header; a single
  // UID would be used itself.
  TSymbianTarget* target = AddProject("app.mmp", "UID 0x100039CE 0x10005B91\nRESOURCE app.rss\n");
  WriteFile(Path("app.rss"), "");
  target->CreatePkg();
  std::vector<std::string> lines = Lines(ReadFile(Path("app.pkg.gs")));
  // A later language equal to the native one: the list starts at index 1.
  EXPECT_TRUE(Contains(lines, "&AM")) << ::testing::PrintToString(lines);
  // CreatePkg runs here without a scan before it, and the installation name comes out as an empty
  // string.
  EXPECT_TRUE(Contains(lines, "#{\"\"},(0x10005B91),1,0,0,TYPE=SISAPP")) << ::testing::PrintToString(lines);

  auto* bare = AddProject("bare.mmp", "RESOURCE app.rss\n");
  bare->CreatePkg();
  lines = Lines(ReadFile(Path("bare.pkg.gs")));
  EXPECT_TRUE(Contains(lines, "; Warning: No component UID specified in the project file. Using 0x\?\?\?\?\?\?\?\?."));
  EXPECT_TRUE(Contains(lines, "#{\"\"},(0x\?\?\?\?\?\?\?\?),1,0,0,TYPE=SISAPP"))
      << ::testing::PrintToString(lines);
}

// The result is in the order of reading: strings.rls is entered at its #include, so LANGUAGE_10
// comes before the defines that follow in app.rss. LANGUAGE_77 stands in app.rh and is not
// expected. LANGUAGE_01 appears twice and is listed once, and _DEBUG is no language define.
TEST_F(SymbianTest, LanguageDefinesAreCollectedThroughIncludedFiles) {
  fs::create_directories(folder / "inc");
  WriteFile(Path("app.rss"),
            "#include <eikon.rh>\n"
            "#include \"app.rh\"\n"
            "#include \"strings.rls\"\n"
            "#ifdef LANGUAGE_01\n"
            "  #elif defined(LANGUAGE_03)\n"
            "#elif defined LANGUAGE_02 // two\n"
            "#ifdef _DEBUG\n"
            "#ifdef LANGUAGE_01\n");
  WriteFile(Path("app.rh"), "#ifdef LANGUAGE_77\n");
  // Found in an include folder; it includes the script again.
  WriteFile(Path("inc/strings.rls"), "#ifdef LANGUAGE_10\n#include \"../app.rss\"\n");
  TSymbianTarget* target = AddProject("app.mmp", "USERINCLUDE inc\nRESOURCE app.rss\n");
  std::vector<WideString> defines;
  // strings.rls includes app.rss again, so the search must notice files it has already entered or
  // it would never return.
  target->GetLanguageDefines(defines);
  EXPECT_EQ(defines, (std::vector<WideString>{u"LANGUAGE_10", u"LANGUAGE_01", u"LANGUAGE_03", u"LANGUAGE_02"}));

  // The number is taken from the define wherever it stands: X7Y gives 7, which is Danish. A define
  // without a number, or with a number that has no language, gives an empty locale.
  struct Case {
    const char16_t* define;
    const char* locale;
  } cases[] = {{u"LANGUAGE_03", "de_DE"}, {u"LANGUAGE_02", "fr_FR"}, {u"LANGUAGE", ""},
               {u"LANGUAGE_99", ""},      {u"LANGUAGE_250", ""},   {u"X7Y", "da_DK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.define));
    EXPECT_EQ(TSymbianTarget::GetLanguageOfDefine(c.define), c.locale);
  }
}

// Goes through three states in turn: no emulator set up, no folder for the application, and a
// complete setup. The first throws, the second shows a message, and the third copies the file and
// starts the emulator.
TEST_F(SymbianTest, EmulatorGetsTheCompiledScriptsAndStarts) {
  TSymbianTarget* target = AddScript("RESOURCE TBUF r_a { buf = \"A\"; }\n");
  // The emulator and its application folder are set further down, so at this point there is
  // nothing to run.
  EXPECT_THROW(target->RunInEmulator(nullptr), Exception);
  fs::create_directories(folder / "emulator" / "apps");
  // The script leaves a file named after itself, epoc.sh.ran, as proof that it was started.
  WriteScript("epoc.sh", "#!/bin/sh\ntouch \"$0.ran\"\n");
  Sdk().Emulator = Path("epoc.sh");
  Sdk().ApplicationDir = Path("emulator/apps");
  Scan();
  // The application's folder is missing: nothing is started.
  target->RunInEmulator(nullptr);
  // The message is asserted to exist before it is read; this failure goes to the user interface
  // and is not thrown.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(WideToUtf8(ui.shown[0].message), "Could not copy the compiled Symbian resource file " + Path("app.rsc") +
                                                 " to the emulator directory " + Path("emulator/apps/app"));
  // The target does not create this folder itself, as the failure above shows, so the test has to.
  fs::create_directories(folder / "emulator" / "apps" / "app");
  target->RunInEmulator(nullptr);
  EXPECT_TRUE(fs::exists(Path("emulator/apps/app/app.rsc")));
  // The emulator runs beside the test, so its mark may appear after the call has returned. The
  // loop waits for it, at most 100 times 20 milliseconds, which is about two seconds.
  for (int i = 0; i < 100 && !fs::exists(Path("epoc.sh.ran")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(fs::exists(Path("epoc.sh.ran")));
}

}  // namespace
}  // namespace gs::testing
