/*
 * Checks RunGsbuild from typed parameters to exit code, with workers that record their calls in
 * place of real project work. The fixture's Run hands over the words, the recorder, a new task and
 * the test's folder; afterwards Steps tells which workers ran and in what order, and Out what was
 * printed. The recorder lives as long as the test while the output is cleared by every Run, so a
 * test that compares steps after several runs clears the calls itself. Steps that log errors or
 * are unavailable come from other workers, passed to RunGsbuild directly.
 */
#include "console/builder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "console/recording_workers.h"
#include "foundation/program_folders.h"
#include "project/document/task.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing::TRecordingWorkers;
using Calls = std::vector<std::string>;

class GsbuildRunner : public ::testing::Test {
 protected:
  // The tests pass "p", which resolves to this file; without it a run would end before anything is
  // opened.
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("gsbuild-");
    Touch("p.gpr");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  int Run(std::vector<std::string> params) {
    // The stream outlives the run, so earlier text has to go or the exact comparisons would see
    // both.
    out_.str("");
    // A new task per run keeps errors counted in one run from failing the next.
    TTask task(host_);
    task_errors_ = 0;
    const int code = RunGsbuild(params, workers_, task, out_, dir_.string());
    task_errors_ = task.GetErrors();
    return code;
  }
  // The calls without the language look-ups.
  Calls Steps() const {
    Calls steps;
    // rfind with position 0 matches only at the start of the call, so the other steps stay, in
    // their order.
    for (const std::string& c : workers_.calls)
      if (c.rfind("FindLanguage", 0) != 0) steps.push_back(c);
    return steps;
  }
  std::string Out() const { return out_.str(); }

  fs::path dir_;
  TConsoleTaskHost host_;
  TRecordingWorkers workers_;
  std::ostringstream out_;
  int task_errors_ = 0;
};

const std::string kBanner = "Gsbuild Version 6.2.17 - builds Glossant projects from the command line\n";

// x.rc is never created, so the run must reach Add without testing for it, whereas in.gpr has to
// exist. The modified flag brings in Save, and one memory turns the plain t into
// TranslateWithMemory.
TEST_F(GsbuildRunner, StepsRunInTheirFixedOrderWhateverTheTypedOrder) {
  Touch("in.gpr");
  workers_.modified = true;
  workers_.memories = 1;
  EXPECT_EQ(0, Run({"build", "exc", "pk.gpk", "e", "out.tmx", "i", "in.gpr", "t", "r", "s", "a", "x.rc", "p"}));
  EXPECT_EQ((Calls{"Load", "Add", "Scan", "RemoveUnused", "TranslateWithMemory", "Import", "ExportTmx",
                   "Exchange", "BuildAll", "Save", "Release"}),
            Steps());
  EXPECT_EQ(Path("p.gpr"), workers_.lastSettings.ProjectFile);
}

// No command at all means build; add and remove bring a scan with them even when s is not typed.
// An export picks its worker by extension, with text for a name that has none, while csv reaches
// no worker and still returns 0.
TEST_F(GsbuildRunner, StepSelection) {
  struct Case {
    std::vector<std::string> params;
    Calls steps;
  } cases[] = {
      {{"p"}, {"Load", "BuildAll", "Release"}},
      {{"remove", "p"}, {"Load", "Scan", "RemoveUnused", "Release"}},
      {{"add", "x.rc", "p.gpr"}, {"Load", "Add", "Scan", "Release"}},
      {{"s", "b", "p"}, {"Load", "Scan", "BuildAll", "Release"}},
      {{"t", "-dup", "p"}, {"Load", "TranslateDuplicates", "Release"}},
      {{"t", "-native", "p"}, {"Load", "TranslateWithNative", "Release"}},
      {{"t", "-mt", "p"}, {"Load", "Release"}},  // no machine translator configured
      {{"t", "p"}, {"Load", "Release"}},         // no translation memory configured
      {{"e", "out.txt", "p"}, {"Load", "ExportText", "Release"}},
      {{"e", "out", "p"}, {"Load", "ExportText", "Release"}},
      {{"e", "out.csv", "p"}, {"Load", "Release"}},
      {{"exc", "pk.gpk", "-appfiles", "p"}, {"Load", "StorageTargetFiles", "Exchange", "Release"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.front());
    workers_.calls.clear();
    EXPECT_EQ(0, Run(c.params));
    EXPECT_EQ(c.steps, Steps());
  }
}

// The scan that r brings along prints no progress line of its own. The missing memory, the unknown
// export file and the unsupported options are only notes: the run goes on to Save and returns 0.
TEST_F(GsbuildRunner, ConsoleLinesOfTheSteps) {
  workers_.modified = true;
  EXPECT_EQ(0, Run({"r", "-smart", "-make", "b", "t", "e", "x.gsd", "p"}));
  EXPECT_EQ(kBanner +
                "Opening the project file ... OK\n"
                "The smart scan feature is not currently supported. Scanning all.\n"
                "Removing the unused items ... OK\n"
                "Translating the project ... \n"
                "No translation memory defined. Open Glossant and add a translation memory\n"
                "OK\n"
                "Unknown export file " + Path("x.gsd") + "\n"
                "Make feature is not currently supported. Building all.\n"
                "Saving the project ... OK\n",
            Out());
}

TEST_F(GsbuildRunner, MachineTranslationWithoutTranslators) {
  EXPECT_EQ(0, Run({"-q", "t", "-mt", "p"}));
  EXPECT_EQ("", Out());
  EXPECT_EQ(0, Run({"t", "-mt", "p"}));
  EXPECT_NE(std::string::npos,
            Out().find("No machine translator defined. Open Glossant and add a machine translator\n"));
  workers_.machineTranslators = 1;
  workers_.calls.clear();
  EXPECT_EQ(0, Run({"t", "-mt", "p"}));
  EXPECT_EQ((Calls{"Load", "TranslateWithMachine", "Release"}), Steps());
}

// The list fr;xx;de;fr gives builds of fr and de: the second fr is dropped, xx is reported, and
// the order is the typed one, not that of the project, which has de first.
TEST_F(GsbuildRunner, LanguagesAreResolvedOnceEachAndBuiltInTheGivenOrder) {
  workers_.languages = {"de", "fr", "fi"};
  // A code the project lacks is an error; the others are still built.
  EXPECT_EQ(1, Run({"-lang:fr;xx;de;fr", "p"}));
  EXPECT_EQ((Calls{"Load", "BuildLanguage fr", "BuildLanguage de", "Release"}), Steps());
  EXPECT_NE(std::string::npos, Out().find("Error: the project does not contain 'xx' language\n"));
}

TEST_F(GsbuildRunner, ChosenLanguagesReachTheWorkers) {
  EXPECT_EQ(0, Run({"e", "o.txt", "-lang:fr", "p"}));
  EXPECT_EQ((TChosenLanguages{1}), workers_.lastLanguages);
}

// A list in which no code is known must not fall back to building everything, as a run without
// -lang does.
TEST_F(GsbuildRunner, NoChosenLanguageBuildsNothing) {
  EXPECT_EQ(1, Run({"b", "-lang:xx", "p"}));
  EXPECT_EQ((Calls{"Load", "Release"}), Steps());
  EXPECT_NE(std::string::npos, Out().find("Language doesn't exist in project.\n"));
}

// Each case ends before Load. A failed file check or a bad value puts its message on the first
// line, without the banner; help requests, incomplete command lines and an unknown option start
// with the banner, and of these only the unknown option returns 1.
TEST_F(GsbuildRunner, ChecksBeforeTheRun) {
  struct Case {
    const char* name;
    std::vector<std::string> params;
    int code;
    std::string firstLine;  // of the output
  } cases[] = {
      {"project missing", {"b", "missing"}, 1, "Could not find the project file: " + Path("missing.gpr")},
      {"project given as a folder", {"sub.gpr"}, 1, "Could not find the project file: " + Path("sub.gpr")},
      {"import file missing", {"i", "none.txt", "p"}, 1, "Could not find the import file: " + Path("none.txt")},
      {"import without file", {"i", "-q", "p"}, 0, kBanner.substr(0, kBanner.size() - 1)},
      {"exchange without file", {"exc", "-q", "p"}, 0, kBanner.substr(0, kBanner.size() - 1)},
      {"no project", {"scan"}, 0, kBanner.substr(0, kBanner.size() - 1)},
      {"help asked", {"-h"}, 0, kBanner.substr(0, kBanner.size() - 1)},
      {"unknown option", {"-bogus", "p"}, 1, kBanner.substr(0, kBanner.size() - 1)},
      {"bad option value", {"-format:7", "p"}, 1, "Invalid -format option value: 7"},
      {"two project files", {"p.gpr", "q.gpr"}, 1, "Only one project file can be given, not both p.gpr and q.gpr"},
  };
  // A folder that carries the project's name must count as missing, so a test for mere existence
  // would not do.
  fs::create_directories(dir_ / "sub.gpr");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workers_.calls.clear();
    EXPECT_EQ(c.code, Run(c.params));
    EXPECT_EQ(c.firstLine, Out().substr(0, Out().find('\n')));
    EXPECT_TRUE(workers_.calls.empty());  // nothing was opened
  }
}

// The -q after i leaves the import without a file, which ends in its help text. That text is
// printed although -q was given, and the s typed beside it gets none.
TEST_F(GsbuildRunner, ImportHelpOnlyForAnImportWithoutFile) {
  Run({"i", "-q", "s", "p"});
  EXPECT_NE(std::string::npos, Out().find("Import a file to the project."));
  EXPECT_EQ(std::string::npos, Out().find("Scan and save the project."));
}

TEST_F(GsbuildRunner, WildcardImportFileSkipsTheExistenceTest) {
  EXPECT_EQ(0, Run({"i", "*.txt", "p"}));
  EXPECT_EQ((Calls{"Load", "Import", "Release"}), Steps());
}

TEST_F(GsbuildRunner, QuietRunWritesNothing) {
  workers_.modified = true;
  EXPECT_EQ(0, Run({"-q", "s", "p"}));
  EXPECT_EQ("", Out());
}

TEST_F(GsbuildRunner, SavesOnlyAModifiedProject) {
  EXPECT_EQ(0, Run({"s", "p"}));
  EXPECT_EQ((Calls{"Load", "Scan", "Release"}), Steps());
}

// The cases run the same command and differ in where it fails. Release follows whatever failed,
// even Load, and Save is skipped once an earlier step failed. The message starts on a new line
// because a progress line may still be open.
TEST_F(GsbuildRunner, FailingStepReleasesWithoutSavingAndFailsTheRun) {
  struct Case {
    const char* failAt;
    Calls steps;
    std::string tail;  // the end of the output
  } cases[] = {
      {"Load", {"Load", "Release"}, "Opening the project file ... \nLoad failed\n"},
      {"Scan", {"Load", "Scan", "Release"}, "Opening the project file ... OK\nScan failed\n"},
      {"RemoveUnused", {"Load", "Scan", "RemoveUnused", "Release"}, "Removing the unused items ... \nRemoveUnused failed\n"},
      {"Save", {"Load", "Scan", "RemoveUnused", "Save", "Release"}, "Saving the project ... \nSave failed\n"},
      // A failing release fails the run too.
      {"Release", {"Load", "Scan", "RemoveUnused", "Save", "Release"}, "Saving the project ... OK\nRelease failed\n"},
  };
  workers_.modified = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failAt);
    workers_.calls.clear();
    workers_.failAt = c.failAt;
    EXPECT_EQ(1, Run({"r", "p"}));
    EXPECT_EQ(c.steps, Steps());
    const std::string out = Out();
    // The sizes are unsigned, so with an output shorter than the tail the subtraction below would
    // wrap; ASSERT leaves the test first.
    ASSERT_GE(out.size(), c.tail.size());
    EXPECT_EQ(c.tail, out.substr(out.size() - c.tail.size()));
  }
}

TEST_F(GsbuildRunner, ErrorsLoggedByAStepFailTheRun) {
  // BuildAll reports to the task and returns normally, so the exit code 1 has to come from the
  // errors counted there, not from an exception.
  class TErrorWorkers : public TRecordingWorkers {
   public:
    void BuildAll(const TGsbuildSettings&) override { GlobalTaskOf->Error(u"target failed"); }
    TTask* GlobalTaskOf = nullptr;
  };
  TErrorWorkers workers;
  TTask task(host_);
  workers.GlobalTaskOf = &task;
  std::ostringstream out;
  EXPECT_EQ(1, RunGsbuild({"p"}, workers, task, out, dir_.string()));
  EXPECT_NE(std::string::npos, out.str().find("Error: target failed\n"));
  // Nor does a language the project lacks; with a stream of its own for
  // errors, the error lines go there too.
  std::ostringstream err;
  EXPECT_EQ(1, RunGsbuild({"-lang:xx;de", "p"}, workers_, task, out, err, dir_.string()));
  EXPECT_EQ("Error: the project does not contain 'xx' language\n", err.str());
}

TEST_F(GsbuildRunner, StepsNotAvailableStopTheRunWithOneLine) {
  TUnavailableWorkers workers;
  TTask task(host_);
  std::ostringstream out;
  EXPECT_EQ(1, RunGsbuild({"s", "p"}, workers, task, out, dir_.string()));
  EXPECT_EQ(kBanner + "Opening the project file ... \nThe open step is not available yet\n", out.str());
}

TEST_F(GsbuildRunner, UnavailableTranslateFromMemoryNamesItsStep) {
  class TLoadOnly : public TUnavailableWorkers {
   public:
    // Opening succeeds here so that the run gets as far as the translation, which is still
    // unavailable.
    void Load(const TGsbuildSettings&) override {}
  };
  TLoadOnly workers;
  TTask task(host_);
  std::ostringstream out;
  EXPECT_EQ(1, RunGsbuild({"-q", "t", "p"}, workers, task, out, dir_.string()));
  EXPECT_EQ("The translate (translation memory) step is not available yet\n", out.str());
}

// An exe extension in either letter case makes the exchange self-installing and offers the program
// and the manual; -nomanual drops the pdf, and a gpk offers neither. Of the storage files only
// app.rc reaches the exchange, because gone.rc is never created.
TEST_F(GsbuildRunner, SelfInstallingExchangeOffersTheProgramFilesOfTheRoot) {
  // The root is the parent of the program's folder.
  fs::create_directories(dir_ / "root" / "bin");
  std::ofstream(dir_ / "root" / "Glossant.exe") << "x";
  std::ofstream(dir_ / "root" / "Glossant.pdf") << "x";
  Touch("app.rc");
  InitProgramFolders((dir_ / "root" / "bin" / "gsbuild").string());
  workers_.storageFiles = {Path("app.rc"), Path("gone.rc")};

  struct Case {
    std::vector<std::string> params;
    bool selfInstalling;
    std::vector<std::pair<std::string, int>> programFiles;
    std::vector<std::string> applicationFiles;
  } cases[] = {
      {{"exc", "pk.EXE", "p"},
       true,
       {{(dir_ / "root" / "Glossant.exe").string(), 0}, {(dir_ / "root" / "Glossant.pdf").string(), 1}},
       {}},
      {{"exc", "pk.exe", "-nomanual", "-appfiles", "p"},
       true,
       {{(dir_ / "root" / "Glossant.exe").string(), 0}},
       {Path("app.rc")}},
      {{"exc", "pk.gpk", "p"}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params[1]);
    EXPECT_EQ(0, Run(c.params));
    // The recorder is shared by the runs, so the gpk case also shows that nothing of the exe cases
    // before it carries over.
    EXPECT_EQ(c.selfInstalling, workers_.lastExchange.SelfInstalling);
    EXPECT_EQ(c.programFiles, workers_.lastExchange.ProgramFiles);
    EXPECT_EQ(c.applicationFiles, workers_.lastExchange.ApplicationFiles);
  }
  // The EXPECTs above do not leave the function, so a mismatch cannot skip this call and leave the
  // folders set for later tests.
  DoneProgramFolders();
}

}  // namespace
}  // namespace gs
