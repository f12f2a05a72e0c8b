#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tools/test_files.h"

namespace gs {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FoldersTest, BaseFoldersFollowTheXdgRules) {
  struct Case {
    const char* variable;
    std::string (*folder)();
    std::string (*program)();
    const char* underHome;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", UserConfigHome, ProgramConfigFolder, "/home/u/.config"},
      {"XDG_DATA_HOME", UserDataHome, ProgramDataFolder, "/home/u/.local/share"},
      {"XDG_STATE_HOME", UserStateHome, ProgramStateFolder, "/home/u/.local/state"},
  };
  ScopedEnv home("HOME", "/home/u");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    {
      ScopedEnv set(c.variable, "/x/y");
      EXPECT_EQ(c.folder(), "/x/y");
      EXPECT_EQ(c.program(), "/x/y/glossant");
    }
    // Unset, empty and relative values are passed over.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
      ScopedEnv set(c.variable, value);
      EXPECT_EQ(c.folder(), c.underHome);
    }
  }
}

TEST(FoldersTest, RuntimeFolderIsTheUsersOwn) {
  {
    ScopedEnv set("XDG_RUNTIME_DIR", "/run/user/7");
    EXPECT_EQ(UserRuntimeDir(), "/run/user/7");
    EXPECT_EQ(ProgramRuntimeFolder(), "/run/user/7/glossant");
  }
  ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
  const std::string own = UserRuntimeDir();
  struct stat st {};
  ASSERT_EQ(::lstat(own.c_str(), &st), 0) << own;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, ::getuid());
  EXPECT_EQ(st.st_mode & 077, 0u);
}

// The temporary folder follows $TMPDIR while it names a folder; a private
// folder is made closed to others, an existing one is taken as it is, and
// one whose parent is missing is refused.
TEST(FoldersTest, TemporaryAndPrivateFolders) {
  const std::string root = testing_tools::MakeUniqueTestDir("folders-").string();
  {
    ScopedEnv set("TMPDIR", root.c_str());
    EXPECT_EQ(TempFolder(), root);
  }
  {
    ScopedEnv set("TMPDIR", (root + "/missing").c_str());
    ScopedEnv tmp("TMP", nullptr);
    ScopedEnv temp("TEMP", nullptr);
    ScopedEnv tempDir("TEMPDIR", nullptr);
    EXPECT_EQ(TempFolder(), "/tmp");
  }
  const std::string own = root + "/own";
  ASSERT_TRUE(CreatePrivateFolder(own));
  struct stat st {};
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(CreatePrivateFolder(own));
  EXPECT_FALSE(CreatePrivateFolder(root + "/none/inner"));
}

}  // namespace
}  // namespace gs
