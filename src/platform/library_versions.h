// The versions of the libraries the program runs on, as the system
// information shows them.
#pragma once

#include <string>

namespace gs {

// ICU's version ("72.1").
std::string IcuVersion();
// The embedded database engine's version ("3.40.1"); empty when its
// library cannot be loaded.
std::string SqliteVersion();

}  // namespace gs
