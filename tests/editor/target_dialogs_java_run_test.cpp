// The run dialogs the Java targets' run commands (Project | Run Native and
// Run Translated) open when a run lacks its class, emulator or virtual
// machine, and what their answers change.
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/target_dialogs/java_frames.h"
#include "platform/unicode.h"
#include "target_dialogs_fixture.h"
#include "targets/other/java/java_run_options.h"
#include "targets/other/java/java_targets.h"
#include "tools/gui_test_support.h"
#include "uikit/combo_routines.h"

namespace gs {
namespace {

using gui_testing::Click;
using gui_testing::TModalScript;

// Runs Java targets through the document and checks which dialog opens, what its answers change
// and what the started program receives. A TModalScript holds the answers and has to exist before
// RunOriginal, which does not return while a dialog is open. FakeProgram takes the place of the
// emulator or virtual machine and records its arguments, which ReadAll brings back for the checks.
// JavaRunOptions is shared by the whole process, so it is reset around each test.
class JavaRunCommandTest : public editor_testing::TargetDialogTest {
 protected:
  void SetUp() override {
    TargetDialogTest::SetUp();
    // The run settings start empty, whatever an earlier test left.
    JavaRunOptions().SetDefaults();
  }
  void TearDown() override {
    // Without this, the path of a fake program in this test's directory would stay in the shared
    // settings for later tests, including those of other fixtures.
    JavaRunOptions().SetDefaults();
    TargetDialogTest::TearDown();
  }
  // A program that writes its arguments, one a line, to the file given.
  std::string FakeProgram(const std::string& name, const std::string& output) {
    // The quoted "$@" keeps an argument with spaces on one line, so each line of the output is
    // exactly one argument. The output path stands in single quotes and must not contain one
    // itself. The redirection creates the file even when there are no arguments.
    const std::string path = Write(name, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + output + "'\n");
    // A freshly written file has no execute permission, and without it the run could not start the
    // script.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  static std::string ReadAll(const std::string& path) {
    // A file that cannot be opened gives an empty string, so the searches in the tests fail with
    // an empty message instead of stopping the program.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(JavaRunCommandTest, J2meRunWithoutClassAndEmulatorAsksForThemAndRuns) {
  auto* target = AddTarget<TJavaBinaryTarget>(Write("lib/game.jar", "PK"));
  target->SetKind(jkMe);
  const std::string args = (dir_ / "args.txt").string();
  const std::string emulator = FakeProgram("wtk/emulator", args);
  // Setting up the target may have marked the document. Clearing the mark here means that a mark
  // seen later comes from the run.
  doc_->SetModified(false);
  {
    TModalScript script;
    script.Then([&](QDialog& dialog) {
      auto& run = static_cast<TJ2MeRunDialog&>(dialog);
      EXPECT_TRUE(run.PageControl->isTabVisible(0)) << "no main class yet";
      EXPECT_TRUE(run.PageControl->isTabVisible(1)) << "no emulator yet";
      // OK without a class is refused on the Application page.
      TModalScript refusal;
      // The refusal opens a message box of its own from inside SetModalResult, so this inner
      // script has to be ready before that call.
      refusal.Then(Click("OkButton"));
      run.SetModalResult(mrOk);
      EXPECT_EQ(refusal.BoxTexts(), std::vector<std::string>{"You must select the application class."});
      // The refused OK left the dialog open, so the same dialog is now filled in and confirmed a
      // second time.
      run.ApplicationFrame->SetMainClass(u"com.x.Game");
      run.ApplicationFrame->SetParameters(u"-Xheapsize 1M");
      run.EmulatorFrame->SetEmulator(Utf8ToWide(emulator));
      run.SetModalResult(mrOk);
      return run.ModalResult();
    });
    doc_->RunOriginal();  // what Project | Run Native runs
    // One title in the list also proves that the run asked for everything in a single dialog.
    EXPECT_EQ(script.Titles(), std::vector<std::string>{"J2ME Run Information"});
  }
  // The answers go to two places: class and parameters to the target, which marks the document,
  // and the emulator to the shared run settings.
  EXPECT_EQ(target->GetMainClass(), "com.x.Game");
  EXPECT_EQ(target->GetParameters(), "-Xheapsize 1M");
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(JavaRunOptions().J2Me.GetApplication(), emulator);
  // The file is read without polling, unlike in the J2SE test, so this relies on the emulator
  // having ended before RunOriginal returns.
  const std::string ran = ReadAll(args);
  EXPECT_NE(ran.find("com.x.Game"), std::string::npos) << ran;
  EXPECT_NE(ran.find((dir_ / "lib/game.jar").string()), std::string::npos) << ran;

  // Now nothing is missing: the next run asks nothing.
  std::filesystem::remove(args);
  {
    // A script without steps: this run is expected to open no dialog.
    TModalScript none;
    doc_->RunOriginal();
  }
  // The file was removed before the second run, so finding it again proves that the program was
  // started once more.
  EXPECT_TRUE(std::filesystem::exists(args));
}

TEST_F(JavaRunCommandTest, CancelEndsTheRunAndKeepsTheSettings) {
  auto* target = AddTarget<TJavaBinaryTarget>(Write("lib/game.jar", "PK"));
  target->SetKind(jkMe);
  // The class is set and the emulator is not, so the dialog has only its second page to ask for.
  target->SetMainClass("com.x.Game");
  doc_->SetModified(false);
  {
    TModalScript script;
    script.Then([](QDialog& dialog) {
      auto& run = static_cast<TJ2MeRunDialog&>(dialog);
      EXPECT_FALSE(run.PageControl->isTabVisible(0)) << "the class is known";
      EXPECT_EQ(run.PageControl->currentWidget(), run.EmulatorSheet);
      // The frame is changed although its tab is hidden, so that Cancel has a new value to throw
      // away.
      run.ApplicationFrame->SetMainClass(u"other.Main");
      run.SetModalResult(mrCancel);
      return run.ModalResult();
    });
    doc_->RunOriginal();
  }
  EXPECT_EQ(target->GetMainClass(), "com.x.Game");
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(JavaRunOptions().J2Me.GetApplication(), "");
}

TEST_F(JavaRunCommandTest, J2seProjectRunAsksForTheVirtualMachine) {
  // The main class com.x.App comes from the project file's runtime property, which leaves only the
  // virtual machine to ask for.
  auto* target = AddTarget<TJBuilderTarget>(Write("app/app.jpx",
                                                  "<?xml version=\"1.0\"?><project>"
                                                  "<property category=\"runtime.0\" name=\"application.class\" "
                                                  "value=\"com.x.App\"/></project>"));
  (void)target;
  const std::string args = (dir_ / "vm-args.txt").string();
  const std::string vm = FakeProgram("jvm/bin/java", args);
  {
    TModalScript script;
    script.Then([](QDialog& dialog) {
      auto& run = static_cast<TJ2SeRunDialog&>(dialog);
      // The first run is cancelled to show that the second one still has to ask.
      run.SetModalResult(mrCancel);
      return run.ModalResult();
    });
    doc_->RunOriginal();
  }
  EXPECT_EQ(JavaRunOptions().J2Se.GetApplication(), "") << "Cancel stores nothing";
  {
    TModalScript script;
    script.Then([&](QDialog& dialog) {
      auto& run = static_cast<TJ2SeRunDialog&>(dialog);
      EXPECT_EQ(run.windowTitle().toStdString(), "J2SE Run Information");
      SetComboText(run.Frame->VirtualMachineCombo, Utf8ToWide(vm), kComboAddMissing | kComboMoveToTop);
      run.SetModalResult(mrOk);
      return run.ModalResult();
    });
    doc_->RunOriginal();
  }
  EXPECT_EQ(JavaRunOptions().J2Se.GetApplication(), vm);
  // The machine is started without waiting for it.
  for (int i = 0; i < 100 && !std::filesystem::exists(args); ++i) QTest::qWait(50);
  // The wait above lasts at most 100 times 50 ms, five seconds. If the file has not appeared by
  // then, the text is empty and both searches fail.
  const std::string ran = ReadAll(args);
  // The line breaks in the pattern prove that the switch and the folder arrived as two
  // neighbouring arguments. The folder is the one that holds the project file.
  EXPECT_NE(ran.find("-classpath\n" + (dir_ / "app").string() + "\n"), std::string::npos) << ran;
  EXPECT_NE(ran.find("com.x.App"), std::string::npos) << ran;
}

}  // namespace
}  // namespace gs
