// The installing engine of the setup: the components it carries (ZIP
// archives appended to its own program file), unpacked into the install
// folder with every change recorded in the uninstall log, the uninstaller
// put beside them, menu and desktop entries, a first options file, the
// product's registry keys and file associations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/appended_resources.h"
#include "platform/text_types.h"
#include "setup/uninstall_file.h"

namespace gs {

class TGsProgress;
class TRegistryStore;

// The resource type of the setup's payload, and the names the exchange step
// and the setup agree on.
inline constexpr char kSetupResourceType[] = "GLOSSANT";
inline constexpr char kSetupLanguageResourceType[] = "LANGUAGEDLL";
inline constexpr char kInfoResource[] = "INFO";
inline constexpr char kPackageResource[] = "PACKAGE";
inline constexpr char kApplicationResource[] = "APPLICATION";
inline constexpr char kUninstallResource[] = "UNINSTALL";
inline constexpr char kLanguageFilesResource[] = "LANGUAGEFILES";
inline constexpr char kMemvaultResource[] = "MEMVAULT";
// This system's names of the programs the setup installs and links to.
inline constexpr char kEditorProgram[] = "glossant";
inline constexpr char kMemvaultProgram[] = "memvault";
inline constexpr char kUninstallProgram[] = "gsuninstall";
inline constexpr char kProductKey[] = "\\Software\\Glossant\\Glossant\\6.2";
inline constexpr char kUninstallEntryKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Glossant 6.2";
inline constexpr char kProductName[] = "Glossant 6.2";

class TGsSetupComponent {
 public:
  TGsSetupComponent(std::string resourceName, WideString caption, std::string folder);
  virtual ~TGsSetupComponent() = default;
  std::string ResourceName;
  WideString Caption;
  std::string Folder;  // relative to the install folder, absolute, or empty
  int OverwriteMode = 0;  // 0 always, 2 never, else only with a newer file
  std::uint32_t TotalSize = 0;
  bool Selected = true;
};

class TGsTopComponent : public TGsSetupComponent {
 public:
  using TGsSetupComponent::TGsSetupComponent;
  std::vector<std::unique_ptr<TGsSetupComponent>> SubComponents;
};

class TGsHiddenComponent : public TGsTopComponent {
 public:
  using TGsTopComponent::TGsTopComponent;
};

class TGsVisibleComponent : public TGsTopComponent {
 public:
  TGsVisibleComponent(std::string resourceName, WideString caption, std::string folder, WideString description)
      : TGsTopComponent(std::move(resourceName), std::move(caption), std::move(folder)),
        Description(std::move(description)) {}
  WideString Description;
};

class TVisibleComponent : public TGsVisibleComponent {
 public:
  using TGsVisibleComponent::TGsVisibleComponent;
};

// A refusal of the payload (an entry that would land outside its folder, a
// link, an archive over the limits, damaged bytes): raised before anything
// is written.
class ESetupPayloadError : public Exception {
 public:
  using Exception::Exception;
};

class TGsInstaller {
 public:
  explicit TGsInstaller(TAppendedResources resources);
  virtual ~TGsInstaller();
  TGsInstaller(const TGsInstaller&) = delete;
  TGsInstaller& operator=(const TGsInstaller&) = delete;

  virtual std::string GetLogFileName() const = 0;
  virtual void AfterFile(const std::string& filePath) { (void)filePath; }
  // Opens the log and clears the cancel flag.
  virtual void Install();

  void SetInstallDir(const std::string& folder);
  const std::string& InstallDir() const { return installDir_; }
  std::string StartMenuFolder;
  std::string ShortcutFolder;
  const std::vector<std::unique_ptr<TGsTopComponent>>& Components() const { return components_; }
  TGsTopComponent* FindComponent(const std::string& resourceName) const;
  bool IsSelected(const std::string& resourceName) const;
  bool HasResource(const std::string& resourceName) const;
  void InstallComponent(TGsSetupComponent& component);
  void ExtractComponent(const std::string& resourceName, const std::string& folder, int overwriteMode);
  void CreateFolder(const std::string& folder);
  void CreateShortcut(const std::string& folder, const std::string& file, const WideString& description,
                      const std::string& linkPath);
  bool CreateShortcutIfNew(const std::string& folder, const std::string& file, const std::string& linkName);
  void RegisterHelpFile(const std::string& helpFile);
  // The names of an archive's files (for the wizard's language list).
  std::vector<std::string> ArchiveFileNames(const std::string& resourceName) const;
  // Every archive the installation will unpack is opened and each of its
  // entries checked (names, links, sizes, nested archives); raises
  // ESetupPayloadError naming the first refusal.
  void CheckPayload() const;

  TGsUninstallFile& Log() { return log_; }
  TGsSetupComponent* CurrentComponent = nullptr;
  std::string CurrentResource;
  bool Cancel = false;
  std::function<void(TGsInstaller& sender, TGsSetupComponent& component)> OnComponent;
  std::function<void(TGsInstaller& sender, const std::string& resourceName, bool& skip, const std::string& path)>
      OnFile;
  // Asked for the password of an encrypted entry; an empty answer skips it.
  std::function<std::string()> OnPassword;
  // The progress shown while archives are unpacked (none: not shown) and the
  // registry written to (none: the process's store).
  TGsProgress* Progress = nullptr;
  TRegistryStore* Registry = nullptr;

 protected:
  const TAppendedResources& Resources() const { return resources_; }
  std::string ReadResource(const std::string& name) const;
  void AddComponent(std::unique_ptr<TGsTopComponent> component) { components_.push_back(std::move(component)); }
  std::int64_t progressBase_ = 0;

 private:
  void UnpackArchive(const std::string& bytes, const std::string& archiveName, const std::string& target,
                     int overwriteMode, bool nested);

  TAppendedResources resources_;
  std::vector<std::unique_ptr<TGsTopComponent>> components_;
  std::string installDir_;
  TGsUninstallFile log_;
  std::string password_;
};

class TInstaller : public TGsInstaller {
 public:
  explicit TInstaller(TAppendedResources resources);

  std::string GetLogFileName() const override;
  void AfterFile(const std::string& filePath) override;
  void Install() override { InstallComponents(); }
  void InstallComponents();

  std::string ProjectFile;
  std::string DefaultLanguage;
  bool DesktopIcon = true;
  int InstallType = 0;
  std::vector<TVisibleComponent*> VisibleComponents;
  WideString PackageName;
  WideString Description;
  WideString Author;
  std::string Created;  // yyyymmddhhnnss[zzz] as the exchange step writes it
  // Where menu entries and the desktop entry go (defaults: the XDG folders).
  std::string ProgramsFolder;
  std::string DesktopFolder;

  void ReadInfo();
  void IntegrateOpenHelp(const std::string& ideKey, const std::string& name);
  void AddHelpFileLine(const std::string& file, const std::string& helpName, const std::string& prefix);
  void AddToLibraryPath(const std::string& libraryKey, const std::string& vclFolder);
};

// The menu folder of the user's programs ($XDG_DATA_HOME/applications) and
// the desktop folder ($XDG_DESKTOP_DIR, else ~/Desktop).
std::string UserProgramsFolder();
std::string UserDesktopFolder();
// The default install folder: $XDG_DATA_HOME (default ~/.local/share)
// followed by "Glossant 6".
std::string DefaultInstallFolder();

}  // namespace gs
