// Test runs of Palm databases: which tester runs, "Palm Run Options" when
// none is set up, the tester started with its arguments (a stand-in program
// records them), and the models of the tester frame and the entry dialog.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "targets/other/file_target_test_support.h"
#include "targets/other/palm/palm_run.h"
#include "targets/other/palm/palm_target.h"
#include "targets/other/palm_test_support.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// A program standing in for a tester: it writes its arguments, one a line.
std::string MakeStandIn(const fs::path& dir, const std::string& name) {
  // The record path is the program path plus ".args"; RecordedArguments builds the same name from
  // the returned string, so both must change together.
  const fs::path program = dir / name;
  const fs::path record = dir / (name + ".args");
  // The script prints its arguments to a ".tmp" file and then renames it, so the record appears
  // under its final name only when it is complete. The stream is a temporary that closes at the
  // end of this statement, so the script is fully written before it is made executable and
  // started.
  std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << ".tmp'\nmv '"
                         << record.string() << ".tmp' '" << record.string() << "'\n";
  ::chmod(program.c_str(), 0755);
  return program.string();
}

// The arguments the stand-in recorded; it runs on its own, so the test waits.
std::string RecordedArguments(const std::string& program) {
  const fs::path record = program + ".args";
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return testing_tools::ReadFileBytes(record);
}

std::string ExistingFile(const fs::path& dir, const std::string& name) {
  // One byte of content is enough where a test only needs the path to exist. The temporary stream
  // is closed before the path is returned.
  std::ofstream(dir / name) << "x";
  return (dir / name).string();
}

TEST(PalmRunOptionsTest, TheCheckNamesWhatIsMissing) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("palm-run-check-");
  TPalmEmulator emulator;
  TPalmSimulator simulator;
  // The sheet starts on the other tester, so finding ptmEmulator after the first check proves that
  // the check wrote it.
  TPalmTesterMode sheet = ptmSimulator;
  EXPECT_EQ(CheckPalmRunOptions(true, emulator, simulator, sheet), u"You must set the emulator application.");
  EXPECT_EQ(sheet, ptmEmulator);
  // A path that is set but was never created tells "does not exists" apart from "must set", which
  // an empty path gives.
  emulator.Executable = (dir / "missing").string();
  EXPECT_EQ(CheckPalmRunOptions(true, emulator, simulator, sheet), u"The emulator does not exists.");
  emulator.Executable = ExistingFile(dir, "emulator");
  EXPECT_EQ(CheckPalmRunOptions(true, emulator, simulator, sheet), u"");
  // The emulator is valid by now, yet the result is about the simulator: the first argument alone
  // picks which tester is checked, and the sheet follows it.
  EXPECT_EQ(CheckPalmRunOptions(false, emulator, simulator, sheet), u"You must set the simulator application.");
  EXPECT_EQ(sheet, ptmSimulator);
  simulator.Executable = (dir / "missing").string();
  EXPECT_EQ(CheckPalmRunOptions(false, emulator, simulator, sheet), u"The simulator does not exists.");
}

// The "Palm Run Options" dialog of a test: OK with the settings it is given
// (a simulator at a path), or Cancel.
class TScriptedPalmRunDialog : public IPalmRunOptionsDialog {
 public:
  // The fields are static because the code under test gets its dialog from the registered factory,
  // so a test never holds the instance. Ok and Simulator keep their values from one test to the
  // next; only Shown is reset in SetUp, so a test sets the other two before the dialog appears.
  static inline bool Ok = true;
  static inline std::string Simulator;
  static inline int Shown = 0;
  bool Execute(TPalmEmulator&, TPalmSimulator& simulator, bool& useEmulatorFirst) override {
    ++Shown;
    // Cancel returns before anything is written, so the caller's settings can only change through
    // OK.
    if (!Ok) return false;
    simulator.Executable = Simulator;
    useEmulatorFirst = false;
    return true;
  }
};

// Each test gets a fresh scripted user interface, folder and options. No dialog is registered
// here; a test that wants one does it itself.
class PalmTesterChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui);
    dir = testing_tools::MakeUniqueTestDir("palm-run-choice-");
    TScriptedPalmRunDialog::Shown = 0;
  }
  // The interface was set to the address of a member, so it is taken back before the fixture and
  // that member are destroyed.
  void TearDown() override { SetUserInterface(nullptr); }
  TScriptedUserInterface ui;
  fs::path dir;
  TPalmOptions options;
};

TEST_F(PalmTesterChoiceTest, ExistingTestersAreTakenWithoutAsking) {
  options.Emulator.Executable = ExistingFile(dir, "emulator");
  options.Simulator.Executable = ExistingFile(dir, "simulator");
  // The addresses are compared, not the contents: the choice must point into the given options
  // rather than at a copy.
  EXPECT_EQ(ChoosePalmTester(false, options), &options.Simulator);
  EXPECT_EQ(ChoosePalmTester(true, options), &options.Emulator);
  options.Simulator.Executable.clear();
  EXPECT_EQ(ChoosePalmTester(false, options), nullptr);  // the emulator is taken only when preferred
  // Of the three calls only the last failed, so a single message proves that the two successful
  // choices showed nothing.
  EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_F(PalmTesterChoiceTest, WithoutTestersAndDialogTheRunIsNotAvailable) {
  // Preferring the emulator makes its check the one that speaks, hence the emulator message below
  // although the simulator is not set either.
  EXPECT_EQ(ChoosePalmTester(true, options), nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "information");
  EXPECT_EQ(ui.shown[0].message, u"You must set the emulator application.");
}

TEST_F(PalmTesterChoiceTest, TheDialogSetsUpTheTesterOrCancels) {
  // The factory makes a new dialog for each request, so the scripted answers and the counter have
  // to live in the static fields to carry across both calls below.
  TScopedDialog<IPalmRunOptionsDialog> dialog([] { return std::make_unique<TScriptedPalmRunDialog>(); });
  TScriptedPalmRunDialog::Ok = false;
  EXPECT_EQ(ChoosePalmTester(false, options), nullptr);
  EXPECT_TRUE(options.Simulator.Executable.empty());
  // Nothing in this test has set EmulatorChosen yet, so true is its initial value, kept through
  // the cancelled dialog.
  EXPECT_TRUE(options.EmulatorChosen);
  TScriptedPalmRunDialog::Ok = true;
  TScriptedPalmRunDialog::Simulator = ExistingFile(dir, "simulator");
  // The simulator path is still empty after the cancel, so the dialog comes up a second time. OK
  // then writes the path and a false emulator choice, and both must arrive in the options, not
  // just in the returned tester.
  EXPECT_EQ(ChoosePalmTester(false, options), &options.Simulator);
  EXPECT_EQ(options.Simulator.Executable, TScriptedPalmRunDialog::Simulator);
  EXPECT_FALSE(options.EmulatorChosen);
  EXPECT_EQ(TScriptedPalmRunDialog::Shown, 2);
  EXPECT_TRUE(ui.shown.empty());
}

class PalmTargetRunTest : public FileTargetTest {
 protected:
  void RegisterClasses() override { RegisterPalmTarget(); }
};

TEST_F(PalmTargetRunTest, TheEmulatorRunsTheOriginalWithTheApplicationsName) {
  const std::string file = Path("Sample.prc");
  const PalmBytes bytes = PalmSampleDatabase();
  WriteFile(file, std::string(bytes.begin(), bytes.end()));
  TPalmPRCTarget* target = AddFileTarget<TPalmPRCTarget>(file);
  target->SetUseEmulator(true);
  // No scan or build comes first: running the original needs just the file itself and a tester.
  const std::string emulator = MakeStandIn(folder, "emulator");
  options->Palm.Emulator.Executable = emulator;
  // An empty language marks the default entry. It is the only session here, so its path must be
  // the one after -psf.
  options->Palm.Emulator.AddFile(ExistingFile(folder, "default.psf"), u"");
  EXPECT_TRUE(target->CanRunOriginal());
  target->RunOriginal();
  EXPECT_EQ(RecordedArguments(emulator), "-psf\n" + Path("default.psf") + "\n-load_apps\n" + file +
                                             "\n-run_app\nSample\n-quit_on_exit\n");
}

TEST_F(PalmTargetRunTest, TheSimulatorRunsTheLocalizedDatabaseFromItsAutoRunFolder) {
  const std::string file = Path("Sample.prc");
  const PalmBytes bytes = PalmSampleDatabase();
  WriteFile(file, std::string(bytes.begin(), bytes.end()));
  TPalmPRCTarget* target = AddFileTarget<TPalmPRCTarget>(file);
  Scan();
  // The localized run needs a built file, so the scan and build come before CanRunLocalized is
  // asked.
  Build();
  ASSERT_TRUE(target->CanRunLocalized());
  // The simulator gets a folder of its own, so the AutoRun folder expected beside the program can
  // be told from the test folder that holds the source database.
  fs::create_directories(folder / "sim");
  const std::string simulator = MakeStandIn(folder / "sim", "simulator");
  options->Palm.Simulator.Executable = simulator;
  options->Palm.Simulator.Close = false;
  options->Palm.Simulator.AddFile(ExistingFile(folder, "Palm_deDE.rom"), u"de_DE");
  target->RunLocalized();
  // The ROM is the only argument. The database is not named on the command line; it reaches the
  // simulator through the AutoRun folder checked next.
  EXPECT_EQ(RecordedArguments(simulator), "-rom:" + Path("Palm_deDE.rom") + "\n");
  EXPECT_TRUE(fs::exists(folder / "sim" / "AutoRun" / "Sample.prc"));
}

// --- the tester frame and the entry dialog --------------------------------------

TEST(PalmTesterFrameTest, LoadingAndStoringKeepTheEntries) {
  TPalmEmulator emulator;
  emulator.Executable = "/opt/pose";
  emulator.Close = false;
  emulator.AddFile("/s/default.psf", u"");
  emulator.AddFile("/s/German.psf", u"de");
  TPalmTesterFrameModel frame(ptmEmulator);
  frame.LoadTester(emulator);
  ASSERT_EQ(frame.Count(), 2);
  EXPECT_EQ(frame.RowCaption(0), u"Default language");
  EXPECT_EQ(frame.Application, "/opt/pose");
  EXPECT_FALSE(frame.Close);
  // The stored result below still has two entries and equals the loaded emulator, so the first
  // entry of a language, German.psf, wins over a later one.
  frame.AddRow(TPalmItem("/s/other.psf", u"de"));  // the language is there already
  TPalmEmulator stored;
  // The target starts with a French entry of its own. Two entries after saving, not three, show
  // that storing replaces the old list.
  stored.AddFile("/old.psf", u"fr");
  frame.SaveTester(stored);
  EXPECT_EQ(stored.Count(), 2);
  EXPECT_TRUE(stored.IsEqual(emulator));
  EXPECT_TRUE(frame.EditEnabled(1));
  // A row of -1 means that no row is selected.
  EXPECT_FALSE(frame.EditEnabled(-1));
  EXPECT_TRUE(frame.EditOpensDefault(0));
  EXPECT_FALSE(frame.EditOpensDefault(1));
  EXPECT_EQ(frame.OtherRows(1).size(), 2u);
}

TEST(PalmTesterFrameTest, TheDefaultEntryGoesLast) {
  for (TPalmTesterMode mode : {ptmEmulator, ptmSimulator}) {
    SCOPED_TRACE(mode);
    TPalmTesterFrameModel frame(mode);
    frame.AddRow(TPalmItem("/default", u""));
    frame.AddRow(TPalmItem("/german", u"de"));
    WideString refusal;
    // Row 0 is the default entry and cannot go while the German row exists. Once row 1 is removed
    // the same call succeeds, so the order of the removals below matters.
    EXPECT_FALSE(frame.Remove(0, refusal));
    EXPECT_EQ(refusal, mode == ptmEmulator
                           ? u"You can not remove the default session if there exist a language specific session."
                           : u"You can not remove the default ROM image if there exist a language specific ROM image.");
    EXPECT_TRUE(frame.Remove(1, refusal));
    EXPECT_TRUE(frame.Remove(0, refusal));
    EXPECT_EQ(frame.Count(), 0);
    // With no rows left, the next entry to add has to be the default one again.
    EXPECT_TRUE(frame.AddOpensDefault());
  }
}

TEST(PalmItemDialogTest, LanguagesAreGuessedFromTheFileName) {
  // The expected numbers below are positions in this list: 0 German, 1 German (Germany), 2 English
  // (United States), 3 Japanese (Japan), 4 French.
  TGsValueList languages;
  languages.Items = {{"German", "de"}, {"German (Germany)", "de_DE"}, {"English (United States)", "en_US"},
                     {"Japanese (Japan)", "ja_JP"}, {"French", "fr"}};
  TPalmItemDialogModel rom(ptmSimulator);
  struct Case {
    const char* file;
    // "jpJP" still finds ja_JP although the language letters differ, "de" takes the entry without
    // a country, and "frXX" falls back to plain French because no entry has that country. A name
    // without a suffix, or with an unknown one, gives -1.
    int index;
  } cases[] = {{"/r/Palm_jpJP.rom", 3}, {"/r/Palm_enUS.rom", 2}, {"/r/Palm_de.rom", 0},
               {"/r/Palm_frXX.rom", 4}, {"/r/Palm.rom", -1},      {"/r/Palm_xxYY.rom", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(rom.GuessLanguage(c.file, languages), c.index);
  }
  TPalmItemDialogModel session(ptmEmulator);
  // Sessions are matched by language name without regard to case, and "german" takes the plain
  // entry 0 rather than "German (Germany)".
  EXPECT_EQ(session.GuessLanguage("/s/german.psf", languages), 0);
  EXPECT_EQ(session.GuessLanguage("/s/Klingon.psf", languages), -1);
  EXPECT_EQ(session.FileFilter(), u"Palm Emulator Session files (*.psf)|*.psf|All files (*.*)|*.*");
  EXPECT_EQ(rom.BrowseTitle(), u"Simulator ROM Image");
}

TEST(PalmItemDialogTest, OkChecksFileThenLanguage) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("palm-item-");
  const std::string existing = ExistingFile(dir, "German.psf");
  const std::vector<TPalmItem> others = {TPalmItem("/s/default.psf", u""), TPalmItem("/s/de.psf", u"de")};
  TPalmItemDialogModel session(ptmEmulator);
  TPalmItemDialogModel rom(ptmSimulator);
  // -1 is neither field, so the 0 (file) and 1 (language) seen after the checks must have been
  // written by them.
  int field = -1;
  EXPECT_EQ(session.Check("", false, u"fr", u"French", others, field), u"You have to give the sessions file!");
  EXPECT_EQ(field, 0);
  EXPECT_EQ(rom.Check((dir / "none.rom").string(), true, u"", u"", others, field),
            u"The ROM image file \"" + Utf8ToWide((dir / "none.rom").string()) + u"\" does not exist!");
  // With the default flag set the language is not asked for, and the default entry already in the
  // list is no obstacle.
  EXPECT_EQ(session.Check(existing, true, u"", u"", others, field), u"");
  EXPECT_EQ(session.Check(existing, false, u"", u"", others, field), u"You have to select the language!");
  EXPECT_EQ(field, 1);
  // "DE" collides with the existing "de", so codes are compared without regard to case; the
  // message uses the display name, not the code.
  EXPECT_EQ(session.Check(existing, false, u"DE", u"German", others, field), u"A session for \"German\" already exist!");
  EXPECT_EQ(rom.Check(existing, false, u"de", u"German", others, field), u"A ROM image for \"German\" already exist!");
  EXPECT_EQ(session.Check(existing, false, u"fr", u"French", others, field), u"");
}

}  // namespace
}  // namespace gs::testing
