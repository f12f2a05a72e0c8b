#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"

namespace gs {
namespace {

constexpr const char* kProgramFolder = "glossant";

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  passwd entry {};
  passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return TempFolder();
}

std::string FromVariable(const char* variable, const char* underHome) {
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  return JoinPath(HomeFolder(), underHome);
}

}  // namespace

std::string TempFolder() {
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : temp.string();
}

std::string UserConfigHome() { return FromVariable("XDG_CONFIG_HOME", ".config"); }
std::string UserDataHome() { return FromVariable("XDG_DATA_HOME", ".local/share"); }
std::string UserStateHome() { return FromVariable("XDG_STATE_HOME", ".local/state"); }

std::string UserRuntimeDir() {
  if (const char* value = std::getenv("XDG_RUNTIME_DIR"); value && *value == '/') return value;
  const std::string own = JoinPath(TempFolder(), "glossant-runtime-" + std::to_string(::getuid()));
  CreatePrivateFolder(own);
  // The shared temporary folder is anyone's: a folder of that name is used
  // only when it is ours and closed to others.
  struct stat st {};
  if (::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
    return own;
  static const std::string fresh = [] {
    std::string pattern = JoinPath(TempFolder(), "glossant-runtime-XXXXXX");
    return ::mkdtemp(pattern.data()) ? pattern : TempFolder();
  }();
  return fresh;
}

std::string ProgramConfigFolder() { return JoinPath(UserConfigHome(), kProgramFolder); }
std::string ProgramDataFolder() { return JoinPath(UserDataHome(), kProgramFolder); }
std::string ProgramStateFolder() { return JoinPath(UserStateHome(), kProgramFolder); }
std::string ProgramRuntimeFolder() { return JoinPath(UserRuntimeDir(), kProgramFolder); }

bool CreatePrivateFolder(const std::string& folder) { return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST; }

}  // namespace gs
