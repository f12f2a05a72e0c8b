// The hand-off file to the memory manager: private, in the runtime folder,
// without a password, and gone once read. Starting the manager from the
// program folder on it, once per memory while it runs.
#include "tm/engine/tm_handoff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/program_folders.h"
#include "platform/folders.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/bridge/engine_memory.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Follows one hand-off file through its life: refused while the memory is closed, written once it
// is open, checked on disk, then consumed by TakeManagerHandOff.
TEST(TmHandOff, IsPrivateHoldsNoPasswordAndIsDeletedByItsReader) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const fs::path dir = testing_tools::MakeUniqueTestDir("tm-handoff-");
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because setenv may invalidate the storage getenv returned; old is later
  // only tested for null.
  const std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
  fs::create_directories(dir / "run");
  {
    // The inner block ends the memory's life before the environment is restored and the folder
    // with its database is removed.
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir / "tm").string()), u"", u"", u"", u"",
                                            false);
    TEngineTranslationMemory memory(std::move(db), tmoFuzzy, false);
    memory.Name = u"Team";
    memory.Password = u"never-written";
    EXPECT_THROW(WriteManagerHandOff(memory.Engine(), memory.UserName, memory.Name), TmException) << "a closed memory has nothing to hand over";
    memory.Open(true, false);
    const std::string file = WriteManagerHandOff(memory.Engine(), memory.UserName, memory.Name);
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(ProgramRuntimeFolder()));
    // rfind with start 0 can match only at the beginning, so the result is 0 for the prefix tms
    // and npos otherwise.
    EXPECT_EQ(fs::path(file).filename().string().rfind("tms", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 means the owner may read and write, while group and
    // others get nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = testing_tools::ReadFileBytes(file);
    EXPECT_EQ(text.find("never-written"), std::string::npos);
    // Not even a field name may hint at a password, so the word itself is searched for as well as
    // the value.
    EXPECT_EQ(text.find("password"), std::string::npos) << text;
    EXPECT_NE(text.find("<tm "), std::string::npos) << text;
    EXPECT_NE(text.find("user=\"glossant\""), std::string::npos) << text;
    EXPECT_NE(text.find((dir / "tm").string()), std::string::npos) << text;

    EXPECT_EQ(TakeManagerHandOff(file), text);
    EXPECT_FALSE(fs::exists(file));
    // Only the runtime folder's hand-off files are taken.
    std::ofstream(dir / "tmsother") << "x";
    // The name carries the right prefix, so only its folder, dir instead of dir/run, can be what
    // gets it refused.
    EXPECT_THROW(TakeManagerHandOff((dir / "tmsother").string()), TmException);
    // A refused file must stay in place: the reader deletes only what it accepts.
    EXPECT_TRUE(fs::exists(dir / "tmsother"));
    memory.Close();
  }
  // A variable that was unset is unset again, since setting it to an empty text would leave it
  // defined.
  if (old)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  SetUserInterface(nullptr);
  fs::remove_all(dir);
}

// Points the program folder, the runtime folder and the data folder at a
// test folder for one test.
class MemvaultLaunch : public ::testing::Test {
 protected:
  // Redirects the folders first and opens the memory last, so everything the memory writes or
  // starts lies under dir_. TearDown undoes this in turn.
  void SetUp() override {
    SetUserInterface(&ui_);
    dir_ = testing_tools::MakeUniqueTestDir("tm-memvault-");
    // Read before InitProgramFolders replaces it; TearDown needs the old folder.
    programDir_ = ProgramDir();
    // The argument is the path of a program, not of a folder. No glossant file has to exist in bin
    // for these tests.
    InitProgramFolders((dir_ / "bin" / "glossant").string());
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "run");
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Kept apart from runtime_ so that TearDown can tell an unset variable from an empty one.
    hadRuntime_ = old != nullptr;
    if (old) runtime_ = old;
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir_ / "tm").string()), u"", u"", u"", u"",
                                            false);
    memory_ = std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false);
    memory_->Name = u"Team";
    memory_->Open(true, false);
  }
  void TearDown() override {
    std::ofstream(dir_ / "stop") << "";
    // Waits at most 400 times 10 ms, about 4 seconds, and leaves as soon as the manager has ended.
    for (int i = 0; i < 400 && memory_->IsMemvaultRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The memory goes before remove_all deletes the database below it.
    memory_.reset();
    // A file name is appended because the saved value is a folder and the call takes a program
    // path.
    InitProgramFolders(programDir_ + "/gs_tm_tests");
    if (hadRuntime_)
      setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    SetUserInterface(nullptr);
    fs::remove_all(dir_);
  }
  // A stand-in manager: notes each start with the hand-off file's text,
  // takes the file as the real one does, marks the start as complete and
  // runs until told to stop.
  void InstallManager() {
    const fs::path script = dir_ / "bin" / "memvault";
    // The order in the script matters: the text is logged, the file removed and only then the
    // marker written, so a counted start proves both earlier steps. The loop ends by itself after
    // 1000 sleeps of 0.01 s, roughly 10 seconds, if no stop file appears.
    std::ofstream(script) << "#!/bin/sh\n"
                             "cat \"$1\" >> '" << (dir_ / "starts.log").string() << "'\n"
                             "rm -f \"$1\"\n"
                             "echo '#taken#' >> '" << (dir_ / "starts.log").string() << "'\n"
                             "i=0\n"
                             "while [ ! -e '" << (dir_ / "stop").string() << "' ] && [ $i -lt 1000 ]; do\n"
                             "  sleep 0.01; i=$((i+1))\n"
                             "done\n";
    // Without the execute permission the script could not be started as a program.
    fs::permissions(script, fs::perms::owner_all);
  }
  // Counts the markers in the log and gives 0 while no log exists. The script appends, so two
  // starts leave two markers and give 2.
  int Starts() const {
    const std::string log = fs::exists(dir_ / "starts.log") ? testing_tools::ReadFileBytes(dir_ / "starts.log") : "";
    int n = 0;
    // A start counts once the manager has read and removed its file.
    for (std::size_t at = log.find("#taken#"); at != std::string::npos; at = log.find("#taken#", at + 1)) ++n;
    return n;
  }
  // Hand-off files left in the runtime folder (which also holds locks).
  static int HandOffFiles() {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(ProgramRuntimeFolder()))
      if (entry.path().filename().string().rfind("tms", 0) == 0) ++n;
    return n;
  }
  // Polls for up to 500 times 10 ms, about 5 seconds. It returns silently when the time is up, so
  // callers check Starts() themselves.
  void WaitForStarts(int n) const {
    for (int i = 0; i < 500 && Starts() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  TScriptedUserInterface ui_;
  fs::path dir_;
  std::string programDir_, runtime_;
  bool hadRuntime_ = false;
  std::unique_ptr<TEngineTranslationMemory> memory_;
};

// The bin folder exists but holds no memvault, as InstallManager is not called. The message must
// name the full path that was looked for.
TEST_F(MemvaultLaunch, WithoutTheManagerInstalledItSaysSoAndWritesNothing) {
  if (auto e = testing_tools::ExpectThrows<TmException>([&] { memory_->OpenInMemvault(); }, "started")) {
    EXPECT_EQ(WideToUtf8(e->Message()),
              "The translation memory manager is not installed: " + (dir_ / "bin" / "memvault").string() +
                  " was not found");
  }
  EXPECT_FALSE(memory_->IsMemvaultRunning());
  EXPECT_EQ(HandOffFiles(), 0) << "no hand-off file is left";
}

TEST_F(MemvaultLaunch, TheManagerStartsOnceWhileItRunsAndAgainAfterItEnded) {
  InstallManager();
  EXPECT_TRUE(memory_->OpenInMemvault());
  WaitForStarts(1);
  ASSERT_EQ(Starts(), 1);
  // The log now holds the text of the hand-off file followed by the marker, so what the manager
  // received can be checked although the file is gone.
  const std::string handedOver = testing_tools::ReadFileBytes(dir_ / "starts.log");
  EXPECT_NE(handedOver.find("user=\"glossant\""), std::string::npos) << handedOver;
  EXPECT_NE(handedOver.find((dir_ / "tm").string()), std::string::npos) << handedOver;
  EXPECT_TRUE(memory_->IsMemvaultRunning());

  // A second request while it runs starts nothing.
  EXPECT_FALSE(memory_->OpenInMemvault());
  // Gives a wrongly started second manager time to write its marker before the count is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(HandOffFiles(), 0) << "the manager took its file";

  std::ofstream(dir_ / "stop") << "";
  for (int i = 0; i < 500 && memory_->IsMemvaultRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(memory_->IsMemvaultRunning());
  fs::remove(dir_ / "stop");
  EXPECT_TRUE(memory_->OpenInMemvault()) << "the manager ended: a new one starts";
  WaitForStarts(2);
  EXPECT_EQ(Starts(), 2);
}

TEST_F(MemvaultLaunch, ARunningManagerIsRaisedOrTheUserIsToldWhyNot) {
  InstallManager();
  EXPECT_TRUE(memory_->OpenInMemvault());
  WaitForStarts(1);
  // A display without xdotool on the search path.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* display = std::getenv("DISPLAY");
  const std::string savedDisplay = display ? display : "";
  setenv("PATH", (dir_ / "bin").c_str(), 1);
  setenv("DISPLAY", ":987", 1);
  EXPECT_FALSE(memory_->OpenInMemvault()) << "no second manager";
  // Both variables are restored before the ASSERT below, which leaves the test when it fails.
  setenv("PATH", path.c_str(), 1);
  if (display)
    setenv("DISPLAY", savedDisplay.c_str(), 1);
  else
    unsetenv("DISPLAY");
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_EQ(ui_.shown.back().kind, "information");
  EXPECT_EQ(WideToUtf8(ui_.shown.back().message),
            "The translation memory manager runs already; it cannot be brought to the front because xdotool is not "
            "installed");
  EXPECT_EQ(Starts(), 1);
}

}  // namespace
}  // namespace gs
