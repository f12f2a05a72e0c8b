// Unpacking a translator package next to itself: a plain package (a ZIP
// archive) or a self-installing one (the archive is its PACKAGE resource).
// Every entry name is checked before anything is written: absolute names,
// drive letters, ".." segments, links and anything that would land outside
// the package's folder make the whole package refused.
#pragma once

#include <functional>
#include <string>

namespace gs {

// The dialog that asks a package password: OK only with a password typed.
class IPackagePasswordDialog {
 public:
  static constexpr const char* kDialogName = "TPackagePasswordDialog";
  virtual ~IPackagePasswordDialog() = default;
  // True for OK.
  virtual bool Execute() = 0;
  virtual std::string GetPassword() const = 0;
};

class TExpander {
 public:
  // Asked before an existing file is replaced; true replaces it. Without a
  // handler the user is asked (yes/no box).
  std::function<bool(const std::string& destination, bool isProject)> OnOverwrite;
  // Asked when an encrypted entry does not open with the password set;
  // false (cancel) skips the entry. Without a handler the password dialog
  // asks; without one either, the entry is skipped.
  std::function<bool(std::string& password)> OnBadPassword;

  // The full path of the project file extracted (the last entry with the
  // extension .gpr), or empty when the package held none or it was not
  // written. Raises for a package that cannot be read or is refused.
  std::string Expand(const std::string& packageFile);

  // The destination path of the last project entry met.
  std::string ProjectFile;

 private:
  bool AskPassword(std::string& password);
};

std::string ExpandPackage(const std::string& packageFile);

// The package archive of a package file's bytes: the bytes themselves, or
// the PACKAGE resource of a self-installing package (empty when it has none).
std::string PackageArchiveOf(const std::string& bytes, const std::string& fileName);

}  // namespace gs
