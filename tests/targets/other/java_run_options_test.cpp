/*
 * Checks how the Java run settings become a command line and how they are stored. The first half
 * works on the emulator classes alone: class names, locale arguments, virtual machines found on
 * disk, default class paths and the XML element they write. The second half puts the same settings
 * into a program options file, reads them through the section registered as java, and shows that a
 * target runs with that very object. Those later tests replace global state, which their fixture
 * sets up before the options are read and clears again afterwards.
 */
#include "targets/other/java/java_run_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "foundation/xml_document.h"
#include "java_test_support.h"
#include "platform/registry_store.h"
#include "project/options/options.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

class JavaRunOptionsTest : public JavaTargetTest {
 protected:
  // The element the settings write, read back into a fresh object.
  template <class T>
  static std::unique_ptr<TGsXmlTag> Written(const T& settings) {
    TGsXmlFile xml;
    std::ostringstream out;
    xml.SetWriteBom(false);
    xml.BeginWriteStream(out);
    settings.WriteToXml(xml);
    xml.EndWrite();
    TGsXmlFile parsed;
    // A parse failure is recorded but cannot end a function that returns a value. The empty tag
    // keeps the callers, which dereference the result, from a null pointer.
    EXPECT_TRUE(parsed.LoadFromString(out.str())) << out.str();
    if (!parsed.Root) return std::make_unique<TGsXmlTag>();
    return parsed.Root->CloneTag();
  }
};

// Names are parts joined by single dots, and a part may start with a letter or $ but not with a
// digit. So com..App and com.x. fail on an empty part and 1App on its digit. Refusing the hyphen
// keeps -version and -Dx=y from reaching java as options.
TEST(JavaClassNames, OnlyDottedIdentifiersPass) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"com.x.App", true},  {"App", true},          {"$Inner_1", true},   {"-version", false},
               {"com..App", false},  {"com.x.", false},      {"1App", false},      {"App Main", false},
               {"", false},          {"-Dx=y", false},       {"a/b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsJavaClassName(c.name), c.valid);
  }
}

TEST_F(JavaRunOptionsTest, J2seRunClassPassesTheLocaleOfTheLanguage) {
  const TGsProjectLanguage* german = doc->GetLanguage(0);
  // The class comes last because java takes what follows it as the program's own arguments. German
  // gives its language, its country and an empty variant; with no language, just an empty
  // user.language is passed.
  EXPECT_EQ(TJ2SeEmulator::RunClassArguments("/app/classes", "com.x.App", german),
            (std::vector<std::string>{"-classpath", "/app/classes", "-Duser.language=de", "-Duser.country=DE",
                                      "-Duser.variant=", "com.x.App"}));
  EXPECT_EQ(TJ2SeEmulator::RunClassArguments("/app", "App", nullptr),
            (std::vector<std::string>{"-classpath", "/app", "-Duser.language=", "App"}));
  // A main class that the virtual machine would take for an option is
  // refused.
  EXPECT_THROW(TJ2SeEmulator::RunClassArguments("/app", "-version", german), Exception);
}

TEST_F(JavaRunOptionsTest, JavaRunsAClassWithTheLocalizedArguments) {
  if (!HaveJdk()) GTEST_SKIP() << "the JDK (javac, java) is not installed";
  WriteFile(Path("ShowLocale.java"),
            "public class ShowLocale {\n"
            "  public static void main(String[] a) {\n"
            "    System.out.println(java.util.Locale.getDefault());\n"
            "  }\n"
            "}\n");
  TProcessResult javac = RunTool("javac", {"-d", Path("classes"), Path("ShowLocale.java")});
  ASSERT_EQ(javac.exitCode, 0) << javac.standardError;
  // ShowLocale prints the default locale, so de_DE proves that the properties took effect; the
  // empty variant adds nothing to the name.
  TProcessResult run =
      RunTool("java", TJ2SeEmulator::RunClassArguments(Path("classes"), "ShowLocale", doc->GetLanguage(0)));
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(Lines(run.standardOutput), (std::vector<std::string>{"de_DE"}));

  // The installed machines are found, each with a version.
  std::vector<std::pair<std::string, int>> machines;
  TJ2SeEmulator::ListVirtualMachines(machines);
  ASSERT_FALSE(machines.empty());
  for (const auto& [java, version] : machines) {
    EXPECT_GT(version, 0) << java;
    TJ2SeEmulator vm;
    vm.SetApplication(java);
    EXPECT_TRUE(vm.ApplicationExists());
  }
}

TEST_F(JavaRunOptionsTest, VirtualMachinesAreFoundWithTheirVersions) {
  // Two folders must not be listed: no-release has bin/java but no release file, and no-java, made
  // further down, has a release file but no bin/java.
  for (const auto& [name, version] : std::vector<std::pair<std::string, std::string>>{
           {"jdk-1.3.1", "1.3.1"}, {"jdk-1.4.2", "1.4.2_05"}, {"jre-17", "17.0.2"}, {"no-release", ""}}) {
    fs::create_directories(Path("jvm/" + name + "/bin"));
    WriteFile(Path("jvm/" + name + "/bin/java"), "");
    if (!version.empty()) WriteFile(Path("jvm/" + name + "/release"), "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"" + version + "\"\n");
  }
  fs::create_directories(Path("jvm/no-java"));
  WriteFile(Path("jvm/no-java/release"), "JAVA_VERSION=\"11\"\n");
  std::vector<std::pair<std::string, int>> machines;
  TJ2SeEmulator::ListVirtualMachines(machines, Path("jvm"));
  // The leading numbers of a version count 100, 10 and 1: 1.3.1 gives 131, and 17.0.2 gives 1700 +
  // 0 + 2 = 1702. A part that is not a plain number counts as 0, so the 2_05 in 1.4.2_05 leaves
  // 140, and x.4.y below gives 40.
  EXPECT_EQ(machines, (std::vector<std::pair<std::string, int>>{{Path("jvm/jdk-1.3.1/bin/java"), 131},
                                                                {Path("jvm/jdk-1.4.2/bin/java"), 140},
                                                                {Path("jvm/jre-17/bin/java"), 1702}}));
  EXPECT_EQ(TJ2SeEmulator::VersionNumber("1.4.2"), 142);
  EXPECT_EQ(TJ2SeEmulator::VersionNumber("1"), 10 * 10);
  EXPECT_EQ(TJ2SeEmulator::VersionNumber("x.4.y"), 40);
}

TEST_F(JavaRunOptionsTest, DefaultClassPathLiesBesideTheApplicationFolder) {
  fs::create_directories(Path("wtk/bin"));
  WriteFile(Path("wtk/bin/emulator.exe"), "");
  TJ2MeEmulator emulator;
  emulator.SetApplication(Path("wtk/bin/emulator.exe"));
  // Neither classes nor lib exists beside bin yet, so there is no default to offer. Once both
  // exist, lib wins over classes.
  EXPECT_EQ(emulator.GetClassPath(), "");
  fs::create_directories(Path("wtk/classes"));
  EXPECT_EQ(TJavaEmulator::GetDefaultClassPath(Path("wtk/bin/emulator.exe")), Path("wtk/classes"));
  fs::create_directories(Path("wtk/lib"));
  TJ2MeEmulator fresh;
  fresh.SetApplication(Path("wtk/bin/emulator.exe"));
  EXPECT_EQ(fresh.GetClassPath(), Path("wtk/lib"));
  EXPECT_TRUE(fresh.ApplicationExists());
}

TEST_F(JavaRunOptionsTest, SettingsWriteOnlyWhatDiffersFromTheApplicationDefaults) {
  TJ2MeEmulator nokia;
  nokia.SetApplication("C:/nokia/bin/7210.exe");
  // Start and Language are given the values this application has by default, esJad and elNokia, so
  // neither is written. The fallback text absent tells a missing attribute from an empty one.
  // Reading works both out again from the application, which is why the copy is equal.
  nokia.Start = TJ2MeEmulator::GetDefaultStart(nokia.GetApplication());
  nokia.Language = TJ2MeEmulator::GetDefaultLanguage(nokia.GetApplication());
  EXPECT_EQ(nokia.Start, esJad);
  EXPECT_EQ(nokia.Language, elNokia);
  std::unique_ptr<TGsXmlTag> tag = Written(nokia);
  EXPECT_EQ(tag->Name, u"j2me");
  EXPECT_EQ(tag->Attributes.ReadString(u"start", u"absent"), u"absent");
  EXPECT_EQ(tag->Attributes.ReadString(u"language", u"absent"), u"absent");
  TJ2MeEmulator read;
  read.ReadFromTag(*tag);
  EXPECT_TRUE(read.IsEqual(nokia));

  TJ2MeEmulator midp;
  midp.SetApplication("/opt/midp/bin/midp.exe");
  // For this application esJad is not the default, so start is written this time.
  midp.Start = esJad;
  midp.SetParameters("-Xheapsize:1M");
  tag = Written(midp);
  EXPECT_EQ(tag->Attributes.ReadString(u"start"), u"esJad");
  EXPECT_EQ(tag->Attributes.ReadString(u"parameters"), u"-Xheapsize:1M");

  TJavaOptions options;
  options.J2Me.Assign(midp);
  options.J2Se.SetApplication("/usr/bin/java");
  tag = Written(options);
  TJavaOptions back;
  back.ReadFromTag(*tag);
  EXPECT_TRUE(back.IsEqual(options));
}

TEST_F(JavaRunOptionsTest, J2meRunNamesTheClassOrADescriptor) {
  TJ2MeEmulator emulator;
  emulator.SetApplication("/opt/wtk/bin/emulator");
  emulator.SetClassPath("/opt/wtk/lib/midp.jar");
  EXPECT_EQ(emulator.RunArguments("Game", "/apps/Game.jar", "com.x.Game", nullptr, Path("")),
            (std::vector<std::string>{"-classpath", "/apps/Game.jar:/opt/wtk/lib/midp.jar", "com.x.Game"}));

  emulator.Start = esJad;
  emulator.Language = elNokia;
  // With esJad the call also writes Game.jad into the given folder, and its path takes the place
  // of the class name. The name thus becomes a file name, so ../Game would land outside the
  // folder.
  const std::vector<std::string> args =
      emulator.RunArguments("Game", "/apps/Game.jar", "com.x.Game", doc->GetLanguage(0), folder.string());
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[2], "-language");
  EXPECT_NE(args[3].find("German"), std::string::npos);
  EXPECT_EQ(args[4], Path("Game.jad"));
  EXPECT_EQ(ReadFile(Path("Game.jad")), "MIDlet-1: Game, , com.x.Game\r\n");
  // A name that is a path, or a class that is an option, is refused.
  EXPECT_THROW(emulator.RunArguments("../Game", "/apps/Game.jar", "com.x.Game", nullptr, folder.string()),
               Exception);
  EXPECT_THROW(emulator.RunArguments("Game", "/apps/Game.jar", "-jar", nullptr, folder.string()), Exception);
}

// The "java" section as part of the program's options: read from the file,
// written back, and the settings the targets run with.
class JavaOptionsFileTest : public JavaTargetTest {
 protected:
  // The base fixture comes first, as Path is needed at once. The rest keeps the machine's own
  // configuration, registry and Symbian kits out of the options, whose saved text is compared in
  // full.
  void SetUp() override {
    JavaTargetTest::SetUp();
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    unsetenv("EPOCROOT");
    SetDefaultRegistryStore(&registry);
    SymbianEnvironment().Roots = {Path("none")};
  }
  // The tests pass plain pointers to objects they own, so the globals are cleared here; registry
  // is a member and still alive at this point.
  void TearDown() override {
    SetGlobalOptions(nullptr);
    SetDefaultRegistryStore(nullptr);
    SymbianEnvironment() = TSymbianEnvironment();
    JavaTargetTest::TearDown();
  }
  // The options file as the writer lays it out, with the java section's
  // lines in their place.
  static std::string OptionsFile(const std::vector<std::string>& javaLines) {
    // The version is asked from TOptions so that the expected text follows it. Tests compare the
    // saved file with this text as a whole, which makes the section order, the byte order mark and
    // the CR LF line ends part of the expectation.
    std::vector<std::string> lines{"<options version=\"" + WideToUtf8(TOptions::GetVersion()) + "\">",
                                   "  <settings/>", "  <database/>", "  <environment/>", "  <projects/>",
                                   "  <languages/>", "  <net/>", "  <vb/>", "  <xliff/>"};
    lines.insert(lines.end(), javaLines.begin(), javaLines.end());
    for (const char* line : {"  <palm/>", "  <symbian>", "    <sdk/>", "  </symbian>", "  <mobilevb/>", "  <import/>",
                             "  <tms/>", "  <mts/>", "</options>"})
      lines.push_back(line);
    std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
  // The options of a file read the way start-up reads them, without the
  // program folder as the fallback recent directory.
  std::unique_ptr<TOptions> Read(const std::string& name) {
    // The defaults go in before Load, so what the file states replaces them. A name with no file
    // behind it is accepted too: a later test reads missing.gso to start from defaults.
    auto options = std::make_unique<TOptions>();
    options->ProgramFolder.clear();
    options->FileName = Path(name);
    options->SetPlatformDefaults();
    options->Load();
    return options;
  }
  std::string Saved(TOptions& options, const std::string& name) {
    options.FileName = Path(name);
    EXPECT_TRUE(options.Save());
    return ReadFile(Path(name));
  }

  TMemoryRegistryStore registry;
};

TEST_F(JavaOptionsFileTest, TheSectionIsReadIntoTheRunSettingsAndWrittenBackUnchanged) {
  fs::create_directories(Path("wtk/bin"));
  fs::create_directories(Path("wtk/lib"));
  const std::string text = OptionsFile({
      "  <java>",
      "    <j2me application=\"" + Path("wtk/bin/7210.exe") + "\" classpath=\"/opt/extra.jar\" "
      "parameters=\"-Xheapsize:1M\" start=\"esDirect\"/>",
      "    <j2se application=\"/usr/lib/jvm/jdk/bin/java\"/>",
      "  </java>",
  });
  WriteFile(Path("in.gso"), text);
  std::unique_ptr<TOptions> options = Read("in.gso");
  auto* java = dynamic_cast<TJavaOptions*>(options->Java.get());
  ASSERT_NE(java, nullptr);
  EXPECT_EQ(java->J2Me.GetApplication(), Path("wtk/bin/7210.exe"));
  EXPECT_EQ(java->J2Me.GetClassPath(), "/opt/extra.jar");
  EXPECT_EQ(java->J2Me.GetParameters(), "-Xheapsize:1M");
  // Written against the 7210's own default; the language falls back to it.
  EXPECT_EQ(java->J2Me.Start, esDirect);
  EXPECT_EQ(java->J2Me.Language, elNokia);
  // The class path the file left out is the application's default one.
  EXPECT_EQ(java->J2Se.GetApplication(), "/usr/lib/jvm/jdk/bin/java");
  EXPECT_EQ(java->J2Se.GetClassPath(), "");
  // start is written back because esDirect differs from the 7210's esJad, while the language,
  // equal to its default, stays out as it was in the input.
  EXPECT_EQ(Saved(*options, "out.gso"), text);

  // The targets run with what was read.
  SetGlobalOptions(options.get());
  // The addresses are compared, not the values: a target has to see later changes to the options
  // without a new hand-over.
  EXPECT_EQ(&JavaRunOptions(), java);
}

TEST_F(JavaOptionsFileTest, FreshOptionsWriteBothEmulatorElements) {
  // The section writes its two elements even with nothing set; their
  // attributes are what differs from the defaults, so here none.
  TOptions options;
  EXPECT_EQ(Saved(options, "fresh.gso"), OptionsFile({"  <java>", "    <j2me/>", "    <j2se/>", "  </java>"}));
  // An earlier file without a java section leaves the defaults.
  WriteFile(Path("old.gso"), OptionsFile({}));
  std::unique_ptr<TOptions> read = Read("old.gso");
  TJavaOptions defaults;
  EXPECT_TRUE(read->Java->IsEqual(defaults));
}

TEST_F(JavaOptionsFileTest, ASectionClassIsRegisteredOnce) {
  // The factory's null result does not matter, as the name java is already taken.
  // RegisterJavaTargets can be called twice all the same, so it must not simply register the
  // section again.
  EXPECT_THROW(RegisterOptionsSection("java", [] { return std::unique_ptr<TOptionsObject>(); }), Exception);
  // Registering the Java classes again changes nothing.
  RegisterJavaTargets();
  EXPECT_NE(dynamic_cast<TJavaOptions*>(CreateOptionsSection("java").get()), nullptr);
  // A section no library claims is kept as read.
  EXPECT_NE(dynamic_cast<TKeptSection*>(CreateOptionsSection("mobilevb").get()), nullptr);
}

TEST_F(JavaOptionsFileTest, AChangedSettingReachesTheTargetsCommandLine) {
  // The "emulator" records its arguments, one a line.
  const std::string emulator = Path("wtk/bin/emulator");
  fs::create_directories(Path("wtk/bin"));
  // The > empties args.txt at each run, so the second read shows the second run alone. The file is
  // read straight after RunOriginal, which therefore has to wait for the script to end.
  WriteFile(emulator, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + Path("args.txt") +
                          "\"\n");
  fs::permissions(emulator, fs::perms::owner_all);

  std::unique_ptr<TOptions> options = Read("missing.gso");
  SetGlobalOptions(options.get());
  auto& java = dynamic_cast<TJavaOptions&>(*options->Java);
  java.J2Me.SetApplication(emulator);
  java.J2Me.SetClassPath("/opt/wtk/lib/midp.jar");

  auto* target = AddTarget<TJavaBinaryTarget>(Path("Game.jar"));
  target->SetKind(jkMe);
  target->SetMainClass("com.x.Game");
  target->RunOriginal();
  EXPECT_EQ(Lines(ReadFile(Path("args.txt"))),
            (std::vector<std::string>{"-classpath", Path("Game.jar") + ":/opt/wtk/lib/midp.jar", "com.x.Game"}));

  // A class path changed through the options is the next run's.
  java.J2Me.SetClassPath("/opt/other.jar");
  target->RunOriginal();
  EXPECT_EQ(Lines(ReadFile(Path("args.txt"))),
            (std::vector<std::string>{"-classpath", Path("Game.jar") + ":/opt/other.jar", "com.x.Game"}));
  // And what the options write is the changed value.
  EXPECT_NE(Saved(*options, "changed.gso").find("classpath=\"/opt/other.jar\""), std::string::npos);
}

}  // namespace
}  // namespace gs::testing
