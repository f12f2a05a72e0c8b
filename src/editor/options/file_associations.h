// Which program opens Glossant's file types on the desktop. Each kind is a
// shared-mime-info package (the type and its glob) in the user's XDG data
// folder, plus the editor's desktop entry listing the type, made the default
// application through xdg-mime. Associations of other programs are read but
// never changed.
#pragma once

#include <string>

namespace gs {

struct TGsFileAssociation {
  const char* Extension;    // ".gpr"
  const char* MimeType;     // "application/x-glossant-project"
  const char* Description;  // the comment of the type
};

class TGsFileAssociations {
 public:
  static constexpr int kKindCount = 4;
  static constexpr const char* kDesktopFile = "glossant.desktop";

  // The program registered; empty: the running executable.
  explicit TGsFileAssociations(std::string program = std::string());

  static const TGsFileAssociation& Kind(int kind);

  // Writes the package, adds the type to the desktop entry and makes the
  // entry the type's default, replacing what was there.
  void Register(int kind);
  // 0 not associated, 1 associated with this program, 2 with another one.
  int GetState(int kind) const;
  // The program that opens the kind; empty when none.
  std::string GetRegisteredProgram(int kind) const;
  // Removes this program's association; another program's stays.
  void Unregister(int kind);

  std::string PackageFile(int kind) const;
  std::string DesktopFile() const;

 private:
  std::string DefaultDesktopEntry(int kind) const;
  std::string program_;
};

}  // namespace gs
