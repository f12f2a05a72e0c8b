// The package builder: a filtered copy of the open project, marked as
// exchanged, packed with extra files into a ZIP archive - the translator
// package itself (.gpk), or carried with the program files and the
// uninstaller as resources of a copy of the setup program (a self-installing
// package, .exe). The package is put in place only when complete: a failed
// build leaves an existing package as it was.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/import_workers.h"
#include "foundation/project_languages.h"
#include "foundation/statuses.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;

// The resource type and names a self-installing package adds to the setup program.
inline constexpr char16_t kPackageResourceType[] = u"GLOSSANT";
inline constexpr char16_t kPackageInfoResource[] = u"INFO";
inline constexpr char16_t kPackageArchiveResource[] = u"PACKAGE";
inline constexpr char16_t kPackageApplicationResource[] = u"APPLICATION";
inline constexpr char16_t kPackageUninstallResource[] = u"UNINSTALL";

class TExchanger;

// The wizard that collects a package build's settings and runs Exchange.
class IExchangeWizard {
 public:
  static constexpr const char* kDialogName = "TExchangeWizard";
  virtual ~IExchangeWizard() = default;
  virtual void Execute(TExchanger& exchanger) = 0;
};

class TExchanger {
 public:
  explicit TExchanger(TDocument* document = nullptr);

  // The menu command: for a project opened from a package only the advice
  // to send it back ("Send %s file to the developer."); otherwise the
  // exchange wizard. True in both cases.
  bool Run();

  // Writes FileName. Languages: the project languages packed (empty: all);
  // Filter: rows and translations it rejects are packed hidden. An empty
  // PackageName packs no project. Password protects the package archive
  // only (AES-256). ExtraFiles are packed under their bare names beside the
  // project; ProgramFiles make the application archive of a self-installing
  // package. Which nodes are packed is each node's included flag; every
  // node is included again afterwards.
  void Exchange(const std::string& fileName, bool selfInstalling, const TGsProjectLanguages& languages,
                TFilter& filter, const WideString& packageName, const WideString& description,
                const WideString& author, const std::string& password, const std::vector<std::string>& extraFiles,
                const std::vector<std::string>& programFiles);

  // The project copy as Exchange packs it (the bytes of its project file).
  std::string ExchangedProject(const TGsProjectLanguages& languages, TFilter& filter);

  TDocument* Document = nullptr;
  TStepper Stepper;
  // The setup program a self-installing package is made from, and the
  // uninstaller it carries; by default GsSetup.exe and GsUninstall.exe of
  // the program's folder.
  std::string SetupProgramFile;
  std::string UninstallerFile;
  // The file name the project entry is named after when the package is
  // written somewhere else first (a delivery to a service); empty: FileName.
  std::string DeliveryName;
};

// Creates an exchanger for the document and runs it.
bool ExchangeDocument(TDocument& document);

// The info file of a self-installing package: the root "info" with the
// package name, the description and the author when not empty, and the
// creation time as yyyymmddhhnnsszzz.
std::string PackageInfoXml(const WideString& packageName, const WideString& description, const WideString& author,
                           const std::string& created);
// Local time now as yyyymmddhhnnsszzz.
std::string PackageTimeStamp();

}  // namespace gs
