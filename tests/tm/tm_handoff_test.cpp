// The hand-off file to the memory manager: private, in the runtime folder,
// without a password, and gone once read.
#include "tm/engine/tm_handoff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/folders.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/engine_memory.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

TEST(TmHandOff, IsPrivateHoldsNoPasswordAndIsDeletedByItsReader) {
  TScriptedUserInterface ui;
  // The interface is registered by address and lives on this stack frame, so it is taken out again
  // before the test returns.
  SetUserInterface(&ui);
  const fs::path dir = testing_tools::MakeUniqueTestDir("tm-handoff-");
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied before setenv can invalidate the pointer; old itself is later used only to tell set
  // from unset.
  const std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
  fs::create_directories(dir / "run");
  {
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir / "tm").string()), u"", u"", u"", u"",
                                            false);
    TEngineTranslationMemory memory(std::move(db), tmoFuzzy, false);
    memory.Name = u"Team";
    memory.Password = u"never-written";
    // Tried before Open, since the hand-off needs an open memory.
    EXPECT_THROW(WriteManagerHandOff(memory), TmException) << "a closed memory has nothing to hand over";
    memory.Open(true, false);
    const std::string file = WriteManagerHandOff(memory);
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(ProgramRuntimeFolder()));
    // rfind with position 0 matches only at the start, so 0 means the name begins with "tms".
    EXPECT_EQ(fs::path(file).filename().string().rfind("tms", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = testing_tools::ReadFileBytes(file);
    EXPECT_EQ(text.find("never-written"), std::string::npos);
    // Not even an empty password attribute may appear.
    EXPECT_EQ(text.find("password"), std::string::npos) << text;
    EXPECT_NE(text.find("<tm "), std::string::npos) << text;
    EXPECT_NE(text.find("user=\"glossant\""), std::string::npos) << text;
    EXPECT_NE(text.find((dir / "tm").string()), std::string::npos) << text;

    // Taking the file returns the text that was written and deletes the file in the same call.
    EXPECT_EQ(TakeManagerHandOff(file), text);
    EXPECT_FALSE(fs::exists(file));
    // Only the runtime folder's hand-off files are taken.
    std::ofstream(dir / "tmsother") << "x";
    // The name begins with "tms" like a real hand-off, but the file lies beside "run" and not in
    // it, so the folder decides. A refused file must also stay on disk.
    EXPECT_THROW(TakeManagerHandOff((dir / "tmsother").string()), TmException);
    EXPECT_TRUE(fs::exists(dir / "tmsother"));
    memory.Close();
  }
  if (old)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  SetUserInterface(nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gs
