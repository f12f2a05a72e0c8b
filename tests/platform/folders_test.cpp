#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace gs
