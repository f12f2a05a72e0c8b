// Outside libraries the program binds at run time (the machine-translation
// engine, service plug-ins). They are loaded only from the program's library
// folder, by absolute path, and only when the file is a regular file owned by
// this user or root that neither its group nor other users may write, in a
// folder of the same kind: a library runs with the user's rights, so whoever
// can change it, or put another file in its place, could run code as the
// user.
#pragma once

#include <string>

#include "platform/text_types.h"

namespace gs {

// <installation root>/lib/glossant unless set (tests, start-up of programs
// that live elsewhere). Without a final '/'.
std::string ProgramLibraryFolder();
void SetProgramLibraryFolder(const std::string& folder);  // empty: the default again
// ProgramLibraryFolder()/name.
std::string ProgramLibraryPath(const std::string& name);

// Raises the message that says why the file may not be loaded; returns when
// it may: an absolute path directly in the library folder, an existing
// regular file (a link to one is followed), owned by the user or root, not
// writable by group or others, in a folder owned and protected alike.
void CheckLibraryFile(const std::string& path);

class TGsLibrary {
 public:
  TGsLibrary() = default;
  ~TGsLibrary() { Unload(); }
  TGsLibrary(const TGsLibrary&) = delete;
  TGsLibrary& operator=(const TGsLibrary&) = delete;

  // Loads the library after CheckLibraryFile; raises on refusal or failure.
  // A loaded library is unloaded first.
  void Load(const std::string& path);
  void Unload();
  bool IsLoaded() const { return handle_ != nullptr; }
  const std::string& Path() const { return path_; }
  // The address of an exported function; nullptr when missing or unloaded.
  void* Symbol(const char* name) const;
  template <class Fn>
  Fn Function(const char* name) const {
    return reinterpret_cast<Fn>(Symbol(name));
  }

 private:
  void* handle_ = nullptr;
  std::string path_;
};

}  // namespace gs
