/*
 * Unpacks the zip archives appended to the setup program into the install folder, then adds
 * shortcuts, an options file, registry entries and help integration for the Borland IDEs, noting
 * in a log what an uninstaller needs. The TInstaller constructor turns the payload's resources
 * into components; InstallComponents then checks the archives, opens the log and hands each
 * component down through InstallComponent and ExtractComponent to UnpackArchive. These steps share
 * CurrentResource, Cancel, password_ and progressBase_. SetInstallDir has to be called before
 * InstallComponents, since the target paths and the log's own path come from it.
 */
#include "setup/installer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "foundation/byte_reader.h"
#include "foundation/file_utils.h"
#include "foundation/progress.h"
#include "foundation/string_utils.h"
#include "foundation/system_info.h"
#include "foundation/text_file.h"
#include "foundation/xml_document.h"
#include "foundation/zip_archive.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "setup/setup_strings.h"

namespace gs {

namespace {

namespace fs = std::filesystem;

// Caption wins over FixedCaption, which is read only when Caption is null, so a row needs one of
// the two. Description is always dereferenced and must be set in each row.
struct TComponentText {
  const char* Name;
  const ResourceString* Caption;  // nullptr: a fixed caption
  const char16_t* FixedCaption;
  const char* Folder;  // nullptr: the default folder
  const ResourceString* Description;
};

// Looked up by resource name in the TInstaller constructor. A visible resource without a row still
// becomes a component, with its own name as caption and no description; its folder is then
// CapitalizeWord of the name, as it is for a row whose Folder is null. Two components may share a
// folder: VCLDB unpacks into VCL.
const TComponentText kVisibleComponents[] = {
    {"VCL", &SComponentVcl, nullptr, nullptr, &SComponentVclDescription},
    {"VCLDB", &SComponentVclDb, nullptr, "VCL", &SComponentVclDbDescription},
    {"NET", nullptr, u".NET", nullptr, &SComponentNetDescription},
    {"NETDELPHI", nullptr, u"Delphi .NET", "NET", &SComponentNetDelphiDescription},
    {"VCPP", nullptr, u"Visual C++", nullptr, &SComponentVcppDescription},
    {"VB", nullptr, u"Visual Basic", nullptr, &SComponentVbDescription},
    {"EVB", nullptr, u"Embedded Visual Basic", nullptr, &SComponentEvbDescription},
    {"EVC", nullptr, u"Embedded Visual C++", nullptr, &SComponentEvcDescription},
    {"PALM", nullptr, u"Palm", nullptr, &SComponentPalmDescription},
    {"SYMBIAN", nullptr, u"Symbian", nullptr, &SComponentSymbianDescription},
    {"MOBILEVB", nullptr, u"MobileVB", nullptr, &SComponentMobileVbDescription},
    {"JAVA", nullptr, u"Java", nullptr, &SComponentJavaDescription},
    {"J2ME", nullptr, u"J2ME", nullptr, &SComponentJ2meDescription},
    {"XML", nullptr, u"XML", nullptr, &SComponentXmlDescription},
    {"XLIFF", nullptr, u"XLIFF", nullptr, &SComponentXliffDescription},
    {"DATA", &SComponentData, nullptr, nullptr, &SComponentDataDescription},
    {"DB", &SComponentDb, nullptr, nullptr, &SComponentDbDescription},
};

// The extension alone decides, not the content. CheckPayload and UnpackArchive both use this to
// recognise a nested archive, so they have to keep agreeing on it.
bool IsZipName(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  return SameAsciiText(ext, ".zip");
}

// A program is made executable when it is unpacked: the archive does not
// carry the mode, the content says it (an ELF image or a script).
bool LooksExecutable(const std::string& bytes) {
  // The literal is split after \x7f because a hex escape takes in every hex digit that follows:
  // unsplit, the E of ELF would become part of the number.
  return (bytes.size() >= 4 && bytes.compare(0, 4, "\x7f" "ELF") == 0) || (bytes.size() >= 2 && bytes.compare(0, 2, "#!") == 0);
}

// Unset, empty and relative values all come back as an empty string, so callers test for that
// alone. HOME=work counts as no HOME.
std::string EnvFolder(const char* name) {
  const char* value = std::getenv(name);
  return value && *value == '/' ? std::string(value) : std::string();
}

// A desktop entry's Exec argument, quoted as the entry format asks.
std::string QuoteExecArgument(const std::string& path) {
  // A percent sign is doubled because a single one starts a field code in Exec; the other four
  // characters take a backslash. The path /a$b%c becomes "/a\$b%%c", quotes included.
  std::string out = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

// A value of a desktop entry: line breaks and backslashes escaped.
std::string EntryValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// A stat that fails for whatever reason counts as "not there" and gives 0, so look at exists
// before using the time. As stat follows links, a dangling link is "not there" too.
std::time_t FileMTime(const std::string& path, bool& exists) {
  struct stat info{};
  exists = ::stat(path.c_str(), &info) == 0;
  return exists ? info.st_mtime : 0;
}

}  // namespace

std::string UserProgramsFolder() { return UserDataHome() + "/applications"; }

// An absolute XDG_DESKTOP_DIR wins, then Desktop below HOME, then Desktop below the temporary
// folder. The result need not exist; InstallComponents tests for that before it puts an icon
// there.
std::string UserDesktopFolder() {
  const std::string desktop = EnvFolder("XDG_DESKTOP_DIR");
  if (!desktop.empty()) return desktop;
  const std::string home = EnvFolder("HOME");
  return (home.empty() ? TempFolder() : home) + "/Desktop";
}

std::string DefaultInstallFolder() { return UserDataHome() + "/Glossant 6"; }

TGsSetupComponent::TGsSetupComponent(std::string resourceName, WideString caption, std::string folder)
    : ResourceName(std::move(resourceName)), Caption(std::move(caption)), Folder(std::move(folder)) {}

// ---- TGsInstaller --------------------------------------------------------------

TGsInstaller::TGsInstaller(TAppendedResources resources) : resources_(std::move(resources)) {}

TGsInstaller::~TGsInstaller() = default;

// Opens the log under the name SetInstallDir gave it, so that call has to come first. Cancel is
// cleared so that an earlier cancelled run does not stop this one.
void TGsInstaller::Install() {
  log_.Open();
  Cancel = false;
}

// Keeps the folder without a trailing separator, which is why paths are built from it with
// AddBackslash. The log moves with the folder, so a change after Install() would leave the open
// log and the new name apart.
void TGsInstaller::SetInstallDir(const std::string& folder) {
  installDir_ = RemoveBackslash(folder);
  log_.SetFileName(AddBackslash(installDir_) + GetLogFileName());
}

// Looks at the top components only: the name of a subcomponent gives nullptr. The object stays
// owned by components_.
TGsTopComponent* TGsInstaller::FindComponent(const std::string& resourceName) const {
  for (const auto& c : components_)
    if (c->ResourceName == resourceName) return c.get();
  return nullptr;
}

// False for an unselected component and also for one the payload does not carry, so one test
// covers both cases.
bool TGsInstaller::IsSelected(const std::string& resourceName) const {
  const TGsTopComponent* c = FindComponent(resourceName);
  return c && c->Selected;
}

bool TGsInstaller::HasResource(const std::string& resourceName) const {
  return resources_.Find(kSetupResourceType, resourceName) != nullptr;
}

// A missing resource gives an empty string, not an error; ask HasResource first where the
// difference matters. A damaged one is reported as ESetupPayloadError with the resource's name in
// the message.
std::string TGsInstaller::ReadResource(const std::string& name) const {
  const TAppendedResourceEntry* entry = resources_.Find(kSetupResourceType, name);
  if (!entry) return std::string();
  try {
    return resources_.Read(*entry);
  } catch (const EFormatError& e) {
    throw ESetupPayloadError(Format(SSetupDamagedPayload, {name, e.Message()}));
  }
}

// Lists what the outer archive holds, without folders. A nested zip appears under its own name,
// not as the files inside it.
std::vector<std::string> TGsInstaller::ArchiveFileNames(const std::string& resourceName) const {
  std::vector<std::string> names;
  if (!HasResource(resourceName)) return names;
  try {
    TZipArchiveReader archive(ReadResource(resourceName), resourceName);
    for (const auto& e : archive.Entries())
      if (!e.Directory) names.push_back(e.Name);
  } catch (const EZipError& e) {
    throw ESetupPayloadError(Format(SSetupDamagedPayload, {resourceName, e.Message()}));
  }
  return names;
}

// Reads the archives of the uninstaller, the components and their subcomponents without writing
// anything, and throws ESetupPayloadError at the first bad one. Names that have no resource are
// passed over, so the component list may hold more than the payload does.
void TGsInstaller::CheckPayload() const {
  std::vector<std::string> names{kUninstallResource};
  for (const auto& c : components_) {
    names.push_back(c->ResourceName);
    for (const auto& sub : c->SubComponents) names.push_back(sub->ResourceName);
  }
  for (const std::string& name : names) {
    if (!HasResource(name)) continue;
    // A std::function and not auto, because the lambda calls itself for a nested archive and needs
    // a declared type to do so.
    std::function<void(const std::string&, const std::string&, int)> check = [&](const std::string& bytes,
                                                                                  const std::string& label, int depth) {
      try {
        TZipArchiveReader archive(bytes, label);
        archive.CheckLimits();
        for (std::size_t i = 0; i < archive.Entries().size(); ++i) {
          const auto& e = archive.Entries()[i];
          const std::string reason = TZipArchiveReader::UnsafeReason(e);
          if (!reason.empty()) throw ESetupPayloadError(Format(SSetupUnsafeEntry, {e.Name, reason}));
          // A nested archive is unpacked into the same folder: its entries
          // are checked the same way (one level, as the setup unpacks).
          if (!e.Directory && IsZipName(e.Name) && depth == 0 && !e.Encrypted) {
            std::string inner;
            // The empty password will do here, as the condition above lets no encrypted entry
            // through.
            archive.Read(static_cast<int>(i), std::string(), inner);
            // The label grows with the nesting, for example VCL/help.zip, so that an error names
            // the inner archive and not just the resource.
            check(inner, label + "/" + e.Name, depth + 1);
          }
        }
      } catch (const EZipError& e) {
        throw ESetupPayloadError(Format(SSetupDamagedPayload, {label, e.Message()}));
      }
    };
    check(ReadResource(name), name, 0);
  }
}

// Installs the component, then its subcomponents by calling itself; the recursion ends at a
// component that is not a TGsTopComponent. The early return leaves out the subcomponents as well,
// whatever their own Selected flags say.
void TGsInstaller::InstallComponent(TGsSetupComponent& component) {
  if (!HasResource(component.ResourceName) || !component.Selected) return;
  CurrentComponent = &component;
  if (OnComponent) OnComponent(*this, component);
  ExtractComponent(component.ResourceName, component.Folder, component.OverwriteMode);
  if (auto* top = dynamic_cast<TGsTopComponent*>(&component))
    for (const auto& sub : top->SubComponents) InstallComponent(*sub);
}

// Makes a single level, so the parent has to exist. Callers test fs::exists first, because a
// folder that is already there passes as EEXIST and would still be logged as made by the setup.
void TGsInstaller::CreateFolder(const std::string& folder) {
  if (folder.empty()) return;
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    throw EInOutError(Format(SSetupWriteFile, {folder, SystemErrorMessage(errno)}));
  log_.AddDir(folder);
}

// An empty folder means the install folder itself, an absolute one is taken as it is, and any
// other lies below the install folder: with /opt/g, "Bin" becomes /opt/g/Bin.
void TGsInstaller::ExtractComponent(const std::string& resourceName, const std::string& folder, int overwriteMode) {
  std::string target;
  if (folder.empty())
    target = installDir_;
  else if (folder.front() == '/')
    target = RemoveBackslash(folder);
  else
    target = AddBackslash(installDir_) + folder;
  std::error_code ec;
  if (!fs::exists(target, ec)) CreateFolder(target);
  // Set before unpacking because OnFile and AfterFile use it to tell which resource a file belongs
  // to. It keeps the outer resource's name while nested archives are unpacked.
  CurrentResource = resourceName;
  UnpackArchive(ReadResource(resourceName), resourceName, target, overwriteMode, false);
  // An archive is worth 100 steps whatever its size; UnpackArchive adds its own percentage to this
  // base.
  progressBase_ += 100;
}

// Handles the entries in stored order: test the name, report progress, ask OnFile, make the
// folders, read, then write. A nested zip goes through the same method with the same target. Write
// errors throw and end the installation, while a declined file, a cancel, a failed password or a
// kept existing file only skips the entry.
void TGsInstaller::UnpackArchive(const std::string& bytes, const std::string& archiveName, const std::string& target,
                                 int overwriteMode, bool nested) {
  TZipArchiveReader archive(bytes, archiveName);
  archive.CheckLimits();
  const auto& entries = archive.Entries();
  std::uint64_t total = 0, done = 0;
  for (const auto& e : entries) total += e.Size;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    // Has to come before the name is joined to the target, as from there on it is used as a path.
    if (!TZipArchiveReader::UnsafeReason(e).empty())
      throw ESetupPayloadError(Format(SSetupUnsafeEntry, {e.Name, TZipArchiveReader::UnsafeReason(e)}));
    // Folder entries in a zip end in a slash. Without it docs/ becomes docs, and PathFolder(path)
    // is the parent and not the folder itself.
    std::string relative = NormalizePathSeparators(e.Name);
    while (!relative.empty() && relative.back() == '/') relative.pop_back();
    const std::string path = AddBackslash(target) + relative;
    // The percentage covers the entries before this one: sizes of 300 and 100 report 0 and then
    // 75. An archive with only empty entries has a total of 0, hence the test before dividing. A
    // nested archive does not report, since its own size is already part of the outer total.
    if (Progress && !nested) {
      Cancel = Progress->SetPosition(progressBase_ + (total ? static_cast<std::int64_t>(done * 100 / total) : 0));
    }
    done += e.Size;
    if (e.Directory) {
      std::error_code ec;
      if (!fs::exists(path, ec)) {
        // CreateFolder makes one level only, and an archive may list a folder without listing its
        // parents.
        ForceDirectoryPath(PathFolder(path));
        CreateFolder(path);
      }
      continue;
    }
    const bool zip = IsZipName(e.Name);
    // OnFile is not asked about a nested archive, which never lands on disk itself; its files are
    // asked about one by one when it is unpacked.
    if (!zip) {
      bool skip = false;
      if (OnFile) OnFile(*this, CurrentResource, skip, path);
      if (skip) continue;
    }
    // Tested after OnFile, so a handler that sets Cancel already stops the file it was asked
    // about. The loop runs on, but files are neither read nor written while Cancel is set.
    if (Cancel) continue;
    // The folders of the entry, outermost first, each logged when made.
    const std::string folder = PathFolder(path);
    // For /opt/g/Bin the prefixes are an empty one, which is skipped, then /opt, /opt/g and
    // /opt/g/Bin. A prefix ending in a colon is skipped as a drive name. At the end start becomes
    // folder.size() + 1, which ends the loop.
    std::string partial;
    std::size_t start = 0;
    while (start <= folder.size()) {
      std::size_t slash = folder.find('/', start);
      if (slash == std::string::npos) slash = folder.size();
      partial = folder.substr(0, slash);
      start = slash + 1;
      if (partial.empty() || partial.back() == ':') continue;
      std::error_code ec;
      if (!fs::exists(partial, ec)) CreateFolder(partial);
    }
    std::string content;
    std::string password = password_;
    // The last password that worked is tried first, so entries sharing one password lead to a
    // single question. After that the user is asked once per entry; an empty answer, a missing
    // OnPassword or a second wrong password skips the entry without an error. password_ changes
    // only after a successful read.
    if (archive.Read(static_cast<int>(i), password, content) == TZipArchiveReader::rrWrongPassword) {
      password = OnPassword ? OnPassword() : std::string();
      if (password.empty() ||
          archive.Read(static_cast<int>(i), password, content) == TZipArchiveReader::rrWrongPassword)
        continue;
      password_ = password;
    }
    if (zip) {
      // Its files go into this archive's folder; the archive itself is
      // neither written nor logged.
      UnpackArchive(content, archiveName + "/" + e.Name, target, overwriteMode, true);
      continue;
    }
    bool exists = false;
    const std::time_t existing = FileMTime(path, exists);
    (void)existing;
    // Together with the next test this means that only mode 0 replaces an existing file.
    if (exists && overwriteMode == 2) continue;
    // No time is carried per entry: "only with a newer file" keeps an
    // existing one as well.
    if (exists && overwriteMode != 0 && overwriteMode != 2) continue;
    // Logged before the write, so the path is already in the log if the write throws.
    log_.AddFile(path, false);
    const int mode = LooksExecutable(content) ? 0755 : 0644;
    if (const int error = WriteFileAtomically(path, content, mode))
      throw EInOutError(Format(SSetupWriteFile, {path, SystemErrorMessage(error)}));
    // Reached only by files written in this run, not by skipped or kept ones.
    AfterFile(path);
  }
}

// An executable target becomes an Application entry with a command line, and anything else, such
// as a manual, a Link entry with a file URL. The choice reads the mode on disk, which
// UnpackArchive sets, so the target has to be unpacked before this is called.
void TGsInstaller::CreateShortcut(const std::string& folder, const std::string& file, const WideString& description,
                                  const std::string& linkPath) {
  const std::string target = AddBackslash(folder) + file;
  std::string entry = "[Desktop Entry]\n";
  const bool program = ::access(target.c_str(), X_OK) == 0;
  entry += program ? "Type=Application\n" : "Type=Link\n";
  // The visible name comes from the link file, not from the target: Glossant.desktop shows as
  // Glossant.
  entry += "Name=" + EntryValue(RemoveFileExt(PathName(linkPath))) + "\n";
  if (!description.empty()) entry += "Comment=" + EntryValue(WideToUtf8(description)) + "\n";
  if (program) {
    // Two layers of escaping, and the order matters: the reader undoes the entry's escapes first
    // and the Exec quoting second. A dollar sign becomes \$ in the first step and \\$ in the file.
    entry += "Exec=" + EntryValue(QuoteExecArgument(target)) + "\n";
    entry += "Path=" + EntryValue(folder) + "\n";
  } else {
    entry += "URL=file://" + EntryValue(target) + "\n";
  }
  if (const int error = WriteFileAtomically(linkPath, entry, 0644))
    throw EInOutError(Format(SSetupWriteFile, {linkPath, SystemErrorMessage(error)}));
  log_.AddFile(linkPath, false);
}

// ShortcutFolder has to be set first. False means that the target is missing, that the link is
// already there and was left alone, or that writing failed; the error is swallowed so that a
// shortcut cannot stop the installation.
bool TGsInstaller::CreateShortcutIfNew(const std::string& folder, const std::string& file,
                                       const std::string& linkName) {
  const std::string linkPath = AddBackslash(ShortcutFolder) + linkName;
  std::error_code ec;
  if (!fs::exists(AddBackslash(folder) + file, ec) || fs::exists(linkPath, ec)) return false;
  try {
    CreateShortcut(folder, file, WideString(), linkPath);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TGsInstaller::RegisterHelpFile(const std::string& helpFile) {
  // Declared before registry and therefore destroyed after it, so the default store outlives the
  // object working on it.
  TRegistryStoreAccess store = DefaultRegistryStore();
  TRegistry registry(Registry ? *Registry : *store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  // Opened without creating: a store that has no Help key is left as it is.
  if (!registry.OpenKey("\\SOFTWARE\\Microsoft\\Windows\\Help", false)) return;
  const std::string name = PathName(helpFile);
  const std::string folder = PathFolder(helpFile);
  // The log is called before the write, while the old value can still be read from the registry.
  // The same order is kept for the other logged values.
  log_.AddChangedRegValue(registry, name, folder);
  registry.WriteString(name, folder);
}

// ---- TInstaller ------------------------------------------------------------------

TInstaller::TInstaller(TAppendedResources resources) : TGsInstaller(std::move(resources)) {
  ProgramsFolder = UserProgramsFolder();
  DesktopFolder = UserDesktopFolder();
  // ReadInfo has to run before the loop below, which takes the package's folder from PackageName.
  // InstallType becomes 1 for a package, but 2 at the end as soon as there is a visible component,
  // package or not.
  if (HasResource(kPackageResource)) {
    ReadInfo();
    InstallType = 1;
  }
  for (const std::string& name : Resources().Names(kSetupResourceType)) {
    // Neither is a component: InstallComponents extracts the uninstaller on its own, and ReadInfo
    // reads the info.
    if (name == kUninstallResource || name == kInfoResource) continue;
    std::unique_ptr<TGsTopComponent> component;
    if (name == kPackageResource) {
      component = std::make_unique<TGsHiddenComponent>(name, WideString(), WideToUtf8(PackageName));
    } else if (name == kApplicationResource || name == kLanguageFilesResource || name == kMemvaultResource) {
      component = std::make_unique<TGsHiddenComponent>(name, WideString(), "Bin");
    } else {
      const TComponentText* text = nullptr;
      for (const TComponentText& t : kVisibleComponents)
        if (name == t.Name) text = &t;
      WideString caption = Utf8ToWide(name);
      WideString description;
      std::string folder = CapitalizeWord(name);
      if (text) {
        caption = text->Caption ? LoadResString(*text->Caption) : WideString(text->FixedCaption);
        description = LoadResString(*text->Description);
        if (text->Folder) folder = text->Folder;
      }
      auto visible = std::make_unique<TVisibleComponent>(name, caption, folder, description);
      // A plain pointer beside the owner: the unique_ptr is moved into the component list below,
      // which does not move the object, so the pointer stays valid as long as the component is
      // kept there.
      VisibleComponents.push_back(visible.get());
      component = std::move(visible);
    }
    try {
      std::uint64_t size = 0;
      TZipArchiveReader archive(ReadResource(name), name);
      for (const auto& e : archive.Entries()) size += e.Size;
      // Capped because TotalSize has 32 bits: a sum of 5 GiB shows as 4294967295 and does not wrap
      // round to 1 GiB.
      component->TotalSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
    } catch (const EZipError&) {
      // A damaged archive is refused when the installation checks the payload.
    }
    AddComponent(std::move(component));
  }
  if (!VisibleComponents.empty()) InstallType = 2;
}

// The log bears the uninstaller's name, so the two lie side by side in the install folder.
std::string TInstaller::GetLogFileName() const { return std::string(kUninstallProgram) + ".dat"; }

// Remembers the package's project file; with several .gpr files the last one written wins. Files
// from a nested archive count too, as CurrentResource does not change for them.
void TInstaller::AfterFile(const std::string& filePath) {
  if (CurrentResource == kPackageResource && SameAsciiText(fs::path(filePath).extension().string(), ".gpr"))
    ProjectFile = filePath;
}

void TInstaller::ReadInfo() {
  TGsXmlFile xml;
  try {
    // Information that does not load or has no root element leaves the package fields as they are,
    // without an error.
    if (!xml.LoadFromString(ReadResource(kInfoResource)) || !xml.Root) return;
  } catch (const ESetupPayloadError&) {
    // This error already names the damaged resource; the handler below would wrap it a second
    // time.
    throw;
  } catch (const Exception& e) {
    throw ESetupPayloadError(Format(SSetupDamagedPayload, {kInfoResource, e.Message()}));
  }
  PackageName = xml.Root->Attributes.ReadString(u"packagename");
  Description = xml.Root->Attributes.ReadString(u"description");
  Author = xml.Root->Attributes.ReadString(u"author");
  Created = WideToUtf8(xml.Root->Attributes.ReadString(u"created"));
  // The package's folder name comes from outside: one plain folder name.
  const std::string folder = WideToUtf8(PackageName);
  // The name becomes a folder in ExtractComponent, where a leading slash would even make it
  // absolute. An empty name passes: the package is then unpacked into the install folder itself.
  if (!folder.empty() && !UnsafeEntryReason(folder).empty())
    throw ESetupPayloadError(Format(SSetupUnsafeEntry, {folder, UnsafeEntryReason(folder)}));
}

void TInstaller::InstallComponents() {
  // Nothing is written before every archive passed its checks.
  CheckPayload();
  // Opens the log only now, so a payload that fails its check throws before there is a log.
  TGsInstaller::Install();
  int archives = 0;
  for (const auto& c : Components())
    if (HasResource(c->ResourceName)) ++archives;
  progressBase_ = 0;
  // Three archives give a range of 301, each of them moving the position on by 100.
  if (Progress) Progress->Start(1 + 100 * archives);
  ForceDirectoryPath(InstallDir());
  // Mode 0 replaces an uninstaller left by an earlier installation. InstallDir() is taken as it
  // stands when it is absolute.
  ExtractComponent(kUninstallResource, InstallDir(), 0);
  progressBase_ = 0;  // the uninstaller is not counted
  for (const auto& c : Components()) InstallComponent(*c);

  const std::string bin = AddBackslash(InstallDir()) + "Bin";
  // CreateShortcutIfNew puts its links here, so the value decides where the calls below write; it
  // is switched to the desktop further down.
  ShortcutFolder = AddBackslash(ProgramsFolder) + StartMenuFolder;
  std::error_code ec;
  if (!fs::exists(ShortcutFolder, ec)) {
    // The shared programs folder is made without a log entry; only the product's own folder goes
    // through CreateFolder and into the log.
    ForceDirectoryPath(ProgramsFolder);
    CreateFolder(ShortcutFolder);
  }
  const std::string ext = ".desktop";
  CreateShortcutIfNew(bin, kEditorProgram, std::string(kProductName) + ext);
  CreateShortcutIfNew(bin, kMemvaultProgram, "Translation Memory Manager" + ext);
  // Documents the payload did not bring are simply passed over, as CreateShortcutIfNew tests for
  // the target.
  CreateShortcutIfNew(bin, "Glossant.chm", WideToUtf8(LoadResString(SSetupHelpLink)) + ext);
  CreateShortcutIfNew(bin, "Glossant.pdf", WideToUtf8(LoadResString(SSetupManualLink)) + ext);
  CreateShortcutIfNew(bin, "Readme.htm", WideToUtf8(LoadResString(SSetupReadMeLink)) + ext);
  CreateShortcutIfNew(InstallDir(), kUninstallProgram, WideToUtf8(LoadResString(SSetupUninstallLink)) + ext);
  if (DesktopIcon) {
    ShortcutFolder = DesktopFolder;
    // A missing desktop folder is not created; the icon is then left out.
    if (fs::is_directory(ShortcutFolder, ec)) CreateShortcutIfNew(bin, kEditorProgram, std::string(kProductName) + ext);
  }

  // A first, empty options file.
  const std::string options = AddBackslash(bin) + "Glossant.gso";
  // Has to come before the file is made: afterwards a new file could not be told from one that was
  // already there. An existing options file keeps its content.
  Log().AddNewFile(options, false);
  if (!fs::exists(options, ec)) {
    ForceDirectoryPath(bin);
    if (const int error = WriteFileAtomically(options, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options/>\r\n", 0644))
      throw EInOutError(Format(SSetupWriteFile, {options, SystemErrorMessage(error)}));
  }

  TRegistryStoreAccess store = DefaultRegistryStore();
  // One store serves all the blocks below. Each block has its own TRegistry, because the root key
  // and the open key are state of that object.
  TRegistryStore& target = Registry ? *Registry : *store;
  {
    TRegistry registry(target);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Called before OpenKey creates the key, while its absence can still be seen.
    Log().AddNewRegKey(registry, kProductKey);
    registry.OpenKey(kProductKey, true);
    Log().AddChangedRegValue(registry, "InstallDir", InstallDir());
    registry.WriteString("InstallDir", InstallDir());
  }
  {
    TRegistry registry(target);
    registry.SetRootKey(HKEY_CURRENT_USER);
    registry.OpenKey("\\Software\\Borland\\Locales", true);
    const std::string program = MakeAbsolutePath(AddBackslash(bin) + kEditorProgram, std::string(), false);
    // Borland programs look here for their language under their own full path, hence the absolute
    // value name. Without a chosen language, a value from an earlier installation is removed so
    // that it no longer applies.
    if (!DefaultLanguage.empty())
      registry.WriteString(program, DefaultLanguage);
    else if (registry.ValueExists(program))
      registry.DeleteValue(program);
  }
  {
    TRegistry registry(target);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.OpenKey(kUninstallEntryKey, true);
    registry.WriteString("DisplayName", kProductName);
    registry.WriteString("UninstallString", AddBackslash(InstallDir()) + kUninstallProgram);
  }
  try {
    struct TAssociation {
      const char* Extension;
      const char* TypeName;
      const char* Description;
      int Icon;
    };
    const std::string program = "\"" + AddBackslash(bin) + kEditorProgram + "\"";
    TRegistry registry(target);
    registry.SetRootKey(HKEY_CLASSES_ROOT);
    // Sets the default value of a key, the one with the empty name, and logs the key and the value
    // before each changes. The key is closed again because the calls share one TRegistry.
    auto setDefault = [&](const std::string& key, const std::string& value) {
      Log().AddNewRegKey(registry, key);
      registry.OpenKey(key, true);
      Log().AddChangedRegValue(registry, "", value);
      registry.WriteString("", value);
      registry.CloseKey();
    };
    for (const TAssociation& a : {TAssociation{".gpr", "GlossantProject", "Glossant project file", 1},
                                  TAssociation{".gpk", "GlossantPackage", "Glossant package file", 2}}) {
      setDefault(std::string("\\") + a.Extension, a.TypeName);
      setDefault(std::string("\\") + a.TypeName, a.Description);
      // program carries its own quotes, so the icon index stands outside them. In the command
      // below, %1 gets quotes as well, since a document's path may contain spaces.
      setDefault(std::string("\\") + a.TypeName + "\\DefaultIcon", program + "," + std::to_string(a.Icon));
      setDefault(std::string("\\") + a.TypeName + "\\Shell\\Open\\Command", program + " \"%1\"");
    }
  } catch (const ECancelException&) {
    // Handlers are tried in order, so this one has to stand first: the general one below would
    // swallow the cancel.
    throw;
  } catch (const Exception&) {
    // The associations are a convenience: the installation stands without them.
  }

  if (IsSelected("VCL")) {
    const std::string vcl = AddBackslash(InstallDir()) + "VCL";
    RegisterHelpFile(AddBackslash(vcl) + "GsVcl.hlp");
    RegisterHelpFile(AddBackslash(vcl) + "GsVcl.cnt");
    struct TIde {
      const char* Key;
      const char* HelpName;
      const char* LibraryKey;
    };
    // HelpName is the base name of the IDE's help files and cannot be derived from the key: Delphi
    // 7 uses D7. The keys have no leading backslash; it is added where they are opened.
    for (const TIde& ide : {TIde{"SOFTWARE\\Borland\\Delphi\\5.0", "Delphi5", "SOFTWARE\\Borland\\Delphi\\5.0\\Library"},
                            TIde{"SOFTWARE\\Borland\\Delphi\\6.0", "Delphi6", "SOFTWARE\\Borland\\Delphi\\6.0\\Library"},
                            TIde{"SOFTWARE\\Borland\\Delphi\\7.0", "D7", "SOFTWARE\\Borland\\Delphi\\7.0\\Library"},
                            TIde{"SOFTWARE\\Borland\\C++Builder\\5.0", "BCB5", "SOFTWARE\\Borland\\C++Builder\\5.0\\Library"},
                            TIde{"SOFTWARE\\Borland\\C++Builder\\6.0", "BCB6", "SOFTWARE\\Borland\\C++Builder\\6.0\\Library"}}) {
      TRegistry registry(target);
      registry.SetRootKey(HKEY_LOCAL_MACHINE);
      // A missing key means that this IDE is not installed, so its help and library path are left
      // alone.
      if (!registry.KeyExists(std::string("\\") + ide.Key)) continue;
      IntegrateOpenHelp(ide.Key, ide.HelpName);
      AddToLibraryPath(ide.LibraryKey, vcl);
    }
  }
}

void TInstaller::IntegrateOpenHelp(const std::string& ideKey, const std::string& name) {
  TRegistryStoreAccess store = DefaultRegistryStore();
  TRegistry registry(Registry ? *Registry : *store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKey("\\" + ideKey, false)) return;
  const std::string help = AddBackslash(NormalizePathSeparators(registry.ReadString("RootDir"))) + "Help";
  AddHelpFileLine(AddBackslash(help) + name + ".ohc", "GsVcl.cnt", ":INCLUDE ");
  AddHelpFileLine(AddBackslash(help) + name + ".ohi", "GsVcl.hlp", ":INDEX Glossant Help=");
  AddHelpFileLine(AddBackslash(help) + name + ".ohl", "GsVcl.hlp", ":LINK ");
  ::unlink((AddBackslash(help) + name + ".gid").c_str());
}

// Rewrites the file with the new line after the last line of text. Older lines that mention
// helpName are dropped, so a repeated installation does not add a second one. A Ctrl-Z line is
// dropped too, because old programs take it as the end of the file and would not read past it.
void TInstaller::AddHelpFileLine(const std::string& file, const std::string& helpName, const std::string& prefix) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  const std::string line = prefix + helpName;
  Log().AddNewLine(file, line);
  std::vector<WideString> kept;
  // Counts empty lines whose place is not yet known. If text follows, they go back in front of it;
  // those left at the end are written after the new line. So A, empty, B, empty, empty becomes A,
  // empty, B, the new line and two line breaks.
  int heldBack = 0;
  {
    // Lives in its own block so that the reader is gone before the same file is rewritten below.
    TGsTextFile in(file);
    const WideString help = Utf8ToWide(helpName);
    while (!in.Eof()) {
      const WideString text = in.ReadLine();
      if (text == u"\x1a" || text.find(help) != WideString::npos) continue;
      if (text.empty()) {
        ++heldBack;
        continue;
      }
      for (; heldBack > 0; --heldBack) kept.emplace_back();
      kept.push_back(text);
    }
  }
  TGsTextFile out;
  out.SetCodePage(0);
  out.SetLineBreakStyle(3);
  out.Rewrite(file);
  for (const WideString& t : kept) out.WriteLine(t);
  out.Write(Utf8ToWide(line));
  for (; heldBack > 0; --heldBack) out.WriteLineBreak();
  out.Close();
}

// Appends the folder to the user's search path, so "a;b" becomes "a;b;" followed by the folder. A
// path that already contains it stays as it is, which keeps repeated installations from adding it
// again; without the Library key nothing happens.
void TInstaller::AddToLibraryPath(const std::string& libraryKey, const std::string& vclFolder) {
  TRegistryStoreAccess store = DefaultRegistryStore();
  TRegistry registry(Registry ? *Registry : *store);
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKey("\\" + libraryKey, false)) return;
  const std::string path = registry.ReadString("Search Path");
  if (path.find(vclFolder) == std::string::npos) registry.WriteString("Search Path", path + ";" + vclFolder);
}

}  // namespace gs
