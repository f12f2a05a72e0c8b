// The start-up and shut-down of Glossant: program folders, class families,
// the options file, the user-interface language, the translation memories
// and the main window, then the event loop; on the way out the window saves
// the desktop, its placement and the options.
#pragma once

#include <cstdint>

namespace gs {

class TOptions;

// Applies the options' user-interface language once at start-up; another
// version's resource file is refused with the English message and the
// built-in texts are used.
void SelectUiLanguage(const TOptions& options);
// Switches the texts to the locale (0: the built-in ones) and rebuilds every
// table that keeps texts of the string table.
void ReloadResourceTables(std::uint32_t locale);

// The whole program; its exit code.
int RunGlossant(int argc, char** argv);

}  // namespace gs
