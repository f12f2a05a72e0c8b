/*
 * Opens translator packages, either to unpack them beside themselves or to fetch just the
 * project's bytes. Both ways get the ZIP archive from PackageArchiveOf and read it through
 * TZipArchiveReader. TExpander::Expand goes through the entries twice, first to check them all and
 * then to write them, asking about overwriting and passwords through its handlers or the user
 * interface. PackageProjectBytes writes nothing to disk and raises an error where Expand would
 * skip an entry.
 */
#include "exchange/package/package_expander.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "exchange/package/package_exchanger.h"
#include "exchange/package/package_zip.h"
#include "foundation/file_utils.h"
#include "foundation/system_info.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/resource_string.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "targets/windows/resources/pe_resources.h"

namespace gs {

namespace {

namespace fs = std::filesystem;

const ResourceString SOverwriteProject{"SOverwriteProject",
                                       u"The project file '%s' already exists!\r\nDo you want to overwrite it?"};
const ResourceString SOverwriteFile{"SOverwriteFile",
                                    u"The file '%s' already exists!\r\nDo you want to overwrite it?"};
const ResourceString SPackageUnsafeEntry{"SPackageUnsafeEntry",
                                         u"The package %s is refused: its entry '%s' is unsafe (%s)"};
const ResourceString SPackageOpen{"SPackageOpen", u"Cannot read the package %s: %s"};
const ResourceString SPackageExtract{"SPackageExtract", u"Cannot write the file %s: %s"};
const ResourceString SPackageHoldsNoProject{"SPackageHoldsNoProject", u"The package %s holds no project"};
const ResourceString SPackageNoPassword{"SPackageNoPassword",
                                        u"The project of the package %s is encrypted; no password opens it"};

// Only the text from the last dot on is compared, so "a.gpr.bak" is no project, nor is
// "x.gpr/readme", whose tail is ".gpr/readme".
bool IsProjectName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  return SameAsciiText(std::string_view(name).substr(dot), ".gpr");
}

// Makes "res\a.txt" land in the folder res. The check and the write must both use this form, or
// they would speak of different paths.
std::string Slashed(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// True when path lies inside folder once the links on its way are resolved.
bool Inside(const fs::path& folder, const fs::path& path) {
  std::error_code ec;
  // weakly_canonical resolves the part that exists and only normalizes the rest, so the path may
  // still be missing. A path that cannot be resolved counts as outside.
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto b = base.begin(), r = resolved.begin();
  // Compared component by component, not as text: /a/pkg2/x begins with the letters of /a/pkg but
  // differs at pkg2. The folder itself does not count as inside.
  for (; b != base.end(); ++b, ++r)
    if (r == resolved.end() || *b != *r) return false;
  return r != resolved.end();
}

}  // namespace

std::string PackageArchiveOf(const std::string& bytes, const std::string& fileName) {
  // Windows programs start with "MZ". Anything else is handed on unchanged, and the ZIP reader
  // decides whether it is an archive.
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') return bytes;
  auto module = PeModule::LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), fileName);
  const PeResource* resource = module->Find(TWinResourcePointer::FromName(kPackageResourceType),
                                            TWinResourcePointer::FromName(kPackageArchiveResource));
  if (!resource) return std::string();
  return std::string(reinterpret_cast<const char*>(resource->data.data()), resource->data.size());
}

// False means give up on this entry. With the dialog, password is changed only after OK.
bool TExpander::AskPassword(std::string& password) {
  if (OnBadPassword) return OnBadPassword(password);
  std::unique_ptr<IPackagePasswordDialog> dialog = Dialogs().TryCreate<IPackagePasswordDialog>();
  if (!dialog || !dialog->Execute()) return false;
  password = dialog->GetPassword();
  return true;
}

std::string TExpander::Expand(const std::string& packageFile) {
  // Reset so that a second call on the same object cannot return the project of the previous
  // package.
  ProjectFile.clear();
  std::string bytes;
  if (const int error = ReadFileContents(packageFile, bytes))
    throw EInOutError(SPackageOpen, {packageFile, SystemErrorMessage(error)});
  const std::string archive = PackageArchiveOf(std::move(bytes), packageFile);
  // A program without the archive resource is not an error here; the caller just gets an empty
  // path.
  if (archive.empty()) return std::string();
  TZipArchiveReader reader(archive, packageFile);
  const fs::path folder = fs::absolute(fs::path(PathFolderOrCurrent(packageFile)));

  // The whole package is checked before the first file is written: every
  // entry's name and kind, and what it all expands to.
  for (const TZipArchiveReader::Entry& entry : reader.Entries()) {
    std::string reason = TZipArchiveReader::UnsafeReason(entry);
    // Catches names that look harmless but lead out through a link already present in the folder.
    if (reason.empty() && !Inside(folder, folder / Slashed(entry.Name))) reason = "outside the folder";
    if (!reason.empty()) throw EPackageError(SPackageUnsafeEntry, {packageFile, entry.Name, reason});
  }
  reader.CheckLimits();

  // Kept across entries: once a password has opened one entry, the next is tried with it first and
  // the user is asked again only if it fails.
  std::string password;
  for (int i = 0; i < static_cast<int>(reader.Entries().size()); ++i) {
    const TZipArchiveReader::Entry& entry = reader.Entries()[static_cast<std::size_t>(i)];
    const fs::path destination = folder / Slashed(entry.Name);
    std::error_code ec;
    if (entry.Directory) {
      fs::create_directories(destination, ec);
      if (ec) throw EInOutError(SPackageExtract, {destination.string(), ec.message()});
      continue;
    }
    const bool isProject = IsProjectName(entry.Name);
    // Set before the overwrite question, so when the user keeps the existing file its path is
    // still returned. With several project entries the last one counts.
    if (isProject) ProjectFile = destination.string();
    // symlink_status does not follow links, so even a link whose target is missing counts as an
    // existing file and leads to the question.
    if (fs::exists(fs::symlink_status(destination, ec))) {
      bool replace = false;
      if (OnOverwrite)
        replace = OnOverwrite(destination.string(), isProject);
      else
        replace = UserInterface().AskYesNo(
            Format(isProject ? SOverwriteProject : SOverwriteFile, {destination.string()}), "");
      // Asked before reading, so no password is requested for an entry whose file is kept.
      if (!replace) continue;
    }
    std::string bytes;
    bool skip = false;
    for (;;) {
      if (reader.Read(i, password, bytes) == TZipArchiveReader::rrOk) break;
      std::string answer = password;
      // Stops on cancel, on an empty answer and on a repeated one; a handler that keeps giving the
      // same wrong password would otherwise loop forever.
      if (!AskPassword(answer) || answer == password || answer.empty()) {
        skip = true;
        break;
      }
      password = answer;
    }
    if (skip) continue;
    // Folders inside the package's folder, checked again now that they exist.
    fs::create_directories(destination.parent_path(), ec);
    if (ec) throw EInOutError(SPackageExtract, {destination.string(), ec.message()});
    if (!Inside(folder, destination)) throw EPackageError(SPackageUnsafeEntry, {packageFile, entry.Name, "outside the folder"});
    // The content has been read completely by now, so an entry that cannot be decoded leaves an
    // existing file as it was. Files written for earlier entries stay if this one fails.
    const int error = WriteFileAtomically(destination.string(), bytes, 0644);
    if (error != 0) throw EInOutError(SPackageExtract, {destination.string(), SystemErrorMessage(error)});
  }
  std::error_code ec;
  return !ProjectFile.empty() && fs::exists(ProjectFile, ec) ? ProjectFile : std::string();
}

std::string ExpandPackage(const std::string& packageFile) {
  TExpander expander;
  return expander.Expand(packageFile);
}

std::string PackageProjectBytes(const std::string& packageFile,
                                const std::function<bool(std::string& password)>& onBadPassword) {
  std::ifstream in(packageFile, std::ios::binary);
  if (!in) throw EInOutError(SPackageOpen, {packageFile, SystemErrorMessage(errno)});
  std::ostringstream read;
  read << in.rdbuf();
  const std::string archive = PackageArchiveOf(std::move(read).str(), packageFile);
  if (archive.empty()) throw EPackageError(SPackageHoldsNoProject, {packageFile});
  TZipArchiveReader reader(archive, packageFile);
  int project = -1;
  for (int i = 0; i < static_cast<int>(reader.Entries().size()); ++i) {
    const TZipArchiveReader::Entry& entry = reader.Entries()[static_cast<std::size_t>(i)];
    // The last match wins, as in Expand; folders and links are passed over.
    if (!entry.Directory && !entry.Link && IsProjectName(entry.Name)) project = i;
  }
  if (project < 0) throw EPackageError(SPackageHoldsNoProject, {packageFile});
  reader.CheckLimits();
  std::string password, bytes;
  while (reader.Read(project, password, bytes) != TZipArchiveReader::rrOk) {
    std::string answer = password;
    // With no handler, a cancel, or an empty or repeated answer there is nothing to return, so
    // this ends in an error.
    if (!onBadPassword || !onBadPassword(answer) || answer == password || answer.empty())
      throw EPackageError(SPackageNoPassword, {packageFile});
    password = answer;
  }
  return bytes;
}

}  // namespace gs
