// The one place that says where the program keeps its files for this user,
// by the XDG base-directory rules: configuration (options, languages, the
// registry store, keys), data (translation memories), state (debug logs) and
// runtime (locks and hand-off files). A variable that is unset, empty or not
// an absolute path is passed over, as the rules ask.
#pragma once

#include <string>

namespace gs {

// The temporary folder: $TMPDIR (or $TMP, $TEMP, $TEMPDIR) when it names a
// folder, else /tmp.
std::string TempFolder();

// The user's base folders: $XDG_CONFIG_HOME (~/.config), $XDG_DATA_HOME
// (~/.local/share), $XDG_STATE_HOME (~/.local/state). Home is $HOME, else the
// user's entry in the password database, else the temporary folder.
std::string UserConfigHome();
std::string UserDataHome();
std::string UserStateHome();
// $XDG_RUNTIME_DIR, else a folder of this user's own (mode 0700) in the
// temporary folder.
std::string UserRuntimeDir();

// The program's subfolder "glossant" of each; not created.
std::string ProgramConfigFolder();
std::string ProgramDataFolder();
std::string ProgramStateFolder();
std::string ProgramRuntimeFolder();

// Creates the folder (its parent must exist) with mode 0700 when it is
// missing; false when it is neither made nor there.
bool CreatePrivateFolder(const std::string& folder);

}  // namespace gs
