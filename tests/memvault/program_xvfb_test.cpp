// The memvault program itself under a virtual display: it restores its last
// session (a memory filled from the system's German catalogues, its
// documents loaded at the start), and a screenshot of the screen is kept
// among the artifacts. Skipped where xvfb-run, ImageMagick's import or the
// catalogues are missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "memvault/catalogue_memory.h"
#include "memvault/memvault_session.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

class TEnvironmentValue {
 public:
  TEnvironmentValue(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (old) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~TEnvironmentValue() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(MemvaultProgram, ShowsAMemoryOfGermanCataloguesUnderXvfb) {
#ifndef GS_MEMVAULT_PATH
  GTEST_SKIP() << "the memvault program is not built with the tests";
#else
  const std::string xvfb = testing_tools::FindTool("xvfb-run");
  const std::string import = testing_tools::FindTool("import");
  if (xvfb.empty() || import.empty()) GTEST_SKIP() << "xvfb-run or ImageMagick's import is not installed";
  if (memvault_test::GermanCatalogues().empty()) GTEST_SKIP() << "no German message catalogues on this system";
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const fs::path dir = testing_tools::MakeUniqueTestDir("memvault-xvfb-");
  TEnvironmentValue config("XDG_CONFIG_HOME", (dir / "config").string());
  {
    memvault_test::TMemoryFixture memory("memvault-de-");
    ASSERT_GT(memvault_test::FillFromCatalogues(memory, 12, 60), 100);
    // The last session: this memory, logged in and its documents loaded.
    TMemvaultSettings settings;
    auto session = std::make_unique<TMemvaultSession>();
    session->Name = u"Catalogues";
    session->Login = true;
    session->LoadSelected = true;
    session->StoreConnection(&memory.Tm());
    settings.SetCurrent(settings.AddSession(std::move(session)));
    fs::create_directories(ProgramConfigFolder());
    settings.Save((fs::path(ProgramConfigFolder()) / "memvault.gso").string(), nullptr);
  }
  const fs::path shot = dir / "memvault.png";
  // The program runs until the screen is taken, then ends.
  const std::string script =
      "QT_QPA_PLATFORM=xcb \"$1\" & pid=$!; sleep 4; \"$2\" -window root \"$3\"; kill $pid; wait $pid; exit 0";
  TProcessResult r = ExecuteProcess(
      xvfb, {"-a", "-n", "200", "-s", "-screen 0 1024x768x24", "sh", "-c", script, "sh", GS_MEMVAULT_PATH, import, shot.string()},
      "", rpWait, true);
  ASSERT_TRUE(r.started);
  ASSERT_TRUE(fs::exists(shot)) << r.standardError;
  EXPECT_GT(fs::file_size(shot), 10000u) << "a screen with the form on it";
  fs::copy_file(shot, gui_testing::ArtifactFolder("memvault") / "memvault_xvfb_german_catalogues.png",
                fs::copy_options::overwrite_existing);
  SetUserInterface(nullptr);
#endif
}

}  // namespace
}  // namespace gs
