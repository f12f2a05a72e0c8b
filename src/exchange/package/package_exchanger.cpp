/*
 * Builds a translator package in memory and writes it out in one step at the end. TExchanger::Run
 * hands the exchanger to the wizard, and Exchange does the work: it takes the project text from
 * ExchangedProject, zips it with the extra files, and either writes that archive or embeds it in a
 * setup program. ExchangedProject changes the live document while it writes and puts it back
 * through a scope guard. Failures are raised as exceptions, and Stepper carries the progress
 * through all stages.
 */
#include "exchange/package/package_exchanger.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "exchange/package/package_zip.h"
#include "foundation/appended_resources.h"
#include "foundation/file_utils.h"
#include "foundation/program_folders.h"
#include "foundation/scope_exit.h"
#include "foundation/system_info.h"
#include "foundation/xml_document.h"
#include "platform/atomic_file.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/paths.h"
#include "platform/resource_string.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "targets/windows/resources/pe_resources.h"

namespace gs {

namespace {

const ResourceString SPackageNoProject{"SPackageNoProject", u"There is no project to pack"};
const ResourceString SPackageSameName{"SPackageSameName",
                                      u"Two files of the package have the same name %s: %s and %s"};
const ResourceString SPackageReadFile{"SPackageReadFile", u"Cannot read the file %s: %s"};
const ResourceString SPackageWriteFile{"SPackageWriteFile", u"Cannot write the package %s: %s"};
const ResourceString SPackageFolder{"SPackageFolder", u"Cannot create the folder %s: %s"};
const ResourceString SSendToDeveloper{"SSendToDeveloper", u"Send %s file to the developer."};
const ResourceString SSetupUpdateError{"SSetupUpdateError", u"Error updating the setup EXE: %s"};

// Name is the entry name inside the archive, Path the source shown in error messages. Bytes holds
// the whole content until ZipInputs moves it out.
struct TPackedFile {
  std::string Name;
  std::string Path;
  std::string Bytes;
  std::time_t ModificationTime = 0;
};

TPackedFile ReadPackedFile(const std::string& path) {
  TPackedFile file;
  file.Path = path;
  file.Name = PathName(path);
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) throw EInOutError(SPackageReadFile, {path, SystemErrorMessage(errno)});
  // stat follows links, so a link to a regular file is packed with its target's content. Folders,
  // pipes and devices stop here, before a read that could block.
  if (!S_ISREG(info.st_mode)) throw EInOutError(SPackageReadFile, {path, SystemErrorMessage(EISDIR)});
  file.ModificationTime = info.st_mtime;
  if (const int error = ReadFileContents(path, file.Bytes))
    throw EInOutError(SPackageReadFile, {path, SystemErrorMessage(error)});
  return file;
}

// Moves the contents instead of copying them, so afterwards the files still have their names and
// paths but their bytes must not be used again.
std::vector<TZipInput> ZipInputs(std::vector<TPackedFile>& files) {
  std::vector<TZipInput> inputs;
  inputs.reserve(files.size());
  for (TPackedFile& f : files) inputs.push_back({f.Name, std::move(f.Bytes), f.ModificationTime});
  return inputs;
}

// Two files that expand to the same name would lose one of them.
void RefuseSameNames(const std::vector<TPackedFile>& files) {
  // The pointers refer into the caller's vector, which stays unchanged during the loop.
  std::map<std::string, const TPackedFile*> seen;
  for (const TPackedFile& f : files) {
    auto [at, inserted] = seen.emplace(f.Name, &f);
    // emplace leaves an existing key alone, so at->second is still the first file with this name
    // and the message can show both paths.
    if (!inserted) throw EPackageError(SPackageSameName, {f.Name, at->second->Path, f.Path});
  }
}

void WritePackage(const std::string& fileName, std::string_view bytes, int mode = TAtomicFile::kKeepMode) {
  const int error = WriteFileAtomically(fileName, bytes, mode);
  if (error != 0) throw EInOutError(SPackageWriteFile, {fileName, SystemErrorMessage(error)});
}

// The name an extra file is packed under: its path from the project's
// folder when it lies below it (so the package expands into the folders the
// project names), else its bare name.
std::string PackedNameOf(const std::string& path, const std::string& projectFolder) {
  // Without a project folder there is nothing to be relative to. Otherwise, with the folder
  // /w/app, the file /w/app/res/a.txt becomes res/a.txt, while /w/other/b.txt gives
  // ../other/b.txt, starts with ".." and is packed as b.txt.
  if (projectFolder.empty()) return PathName(path);
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::absolute(path, ec).lexically_normal();
  const std::filesystem::path folder = std::filesystem::absolute(projectFolder, ec).lexically_normal();
  const std::filesystem::path relative = file.lexically_relative(folder);
  if (ec || relative.empty() || relative.is_absolute() || *relative.begin() == "..") return PathName(path);
  return relative.generic_string();
}

// This system's program of that name beside ours, else the Windows one (a
// PE setup program keeps its resources in the PE resource section).
std::string ProgramFileOf(const std::string& name, const std::string& windowsName) {
  // The Windows name is returned without a look at the disk. If that file is missing too, the
  // error comes from ReadPackedFile, and only when a self-installing package is built.
  const std::string own = ProgramFilePath(name);
  struct stat info{};
  if (::stat(own.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return own;
  return ProgramFilePath(windowsName);
}

// Expects a bare file name, since a dot in a folder name would be taken for the extension. Only
// the last one is replaced: "a.b.gpk" with ".gpr" gives "a.b.gpr". A name whose only dot comes
// first is kept whole, and an empty extension just strips.
std::string ChangeExtension(const std::string& name, const std::string& extension) {
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + extension;
}

}  // namespace

std::string PackageTimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder is the part within the second: 1700000000123 ms gives 123. A clock set before
  // 1970 can make it negative, which is printed as 0 to keep three digits without a sign.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. 5 March 2024,
  // 14:07:09.045 becomes 20240305140709045.
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis < 0 ? 0 : millis));
  return text;
}

std::string PackageInfoXml(const WideString& packageName, const WideString& description, const WideString& author,
                           const std::string& created) {
  std::ostringstream out;
  TGsXmlFile xml;
  xml.BeginWriteStream(out);
  TGsXmlAttributes attributes;
  // The package name is written even when empty, unlike the two optional attributes after it.
  attributes.AddString(u"packagename", packageName);
  if (!description.empty()) attributes.AddString(u"description", description);
  if (!author.empty()) attributes.AddString(u"author", author);
  attributes.AddString(u"created", Utf8ToWide(created));
  xml.WriteEmptyTag(u"info", &attributes);
  xml.EndWrite();
  return out.str();
}

// The setup program and the uninstaller are looked up separately, once, at construction. Both
// fields are public, so a caller can set other paths before Exchange reads them.
TExchanger::TExchanger(TDocument* document)
    : Document(document),
      SetupProgramFile(ProgramFileOf("gssetup", "GsSetup.exe")),
      UninstallerFile(ProgramFileOf("gsuninstall", "GsUninstall.exe")) {}

bool TExchanger::Run() {
  if (!Document) throw Exception(SPackageNoProject, {});
  if (Document->IsExchanged()) {
    UserInterface().ShowInformation(Format(SSendToDeveloper, {Document->GetFileNameValue()}));
    return true;
  }
  std::unique_ptr<IExchangeWizard> wizard = Dialogs().Create<IExchangeWizard>();
  // The wizard gets a reference to this object, which ExchangeDocument keeps on its stack, so it
  // must not hold on to it after Execute returns.
  wizard->Execute(*this);
  return true;
}

bool ExchangeDocument(TDocument& document) {
  TExchanger exchanger(&document);
  return exchanger.Run();
}

// Writes the live document, not a copy: its language flags, exchange mark, filter and state are
// changed for the write and reset when the function is left, normally or by an exception.
std::string TExchanger::ExchangedProject(const TGsProjectLanguages& languages, TFilter& filter) {
  if (!Document) throw Exception(SPackageNoProject, {});
  TDocument& doc = *Document;
  // Taken before the first change below, because the guard puts these values back.
  const bool wasExchanged = doc.IsExchanged();
  const bool wasModified = doc.IsModified();
  const TDocumentState state = doc.GetState();
  for (int i = 0; i < doc.GetLanguageCount(); ++i) {
    TLanguage* language = doc.GetLanguage(i);
    language->Included = languages.Count() == 0 || languages.AcceptsLanguage(*language);
  }
  // The document leaves its exchange state whatever happens to the write.
  TGsScopeExit restore([&] {
    // Earlier Included values are not remembered; every language simply ends up included.
    for (int i = 0; i < doc.GetLanguageCount(); ++i) doc.GetLanguage(i)->Included = true;
    doc.SetIncludedAll();
    doc.SetExchanged(wasExchanged);
    doc.SetPackageFilter(nullptr);
    doc.SetState(state);
    // Comes last so that it overrides whatever the setters above do to the modified flag. Packing
    // alone must not make the project look edited.
    doc.SetModified(wasModified);
  });
  doc.SetExchanged(true);
  filter.ClearSeen();
  // The document only borrows the caller's filter for this write. The guard sets the pointer back
  // to null, so none is left to a filter that may be gone later.
  doc.SetPackageFilter(&filter);
  doc.SetState(dsSave);
  std::ostringstream bytes;
  TGsXmlFile xml;
  xml.BeginWriteStream(bytes);
  try {
    doc.WriteToXml(xml, u"document");
  } catch (...) {
    // The unfinished output is dropped and the error passed on; the guard then restores the
    // document while the stack unwinds.
    xml.CancelWrite();
    throw;
  }
  xml.EndWrite();
  return bytes.str();
}

// Gathers every part first and writes last. The branches must advance Stepper by the same amounts
// as the total set at the start, and an error at any point leaves through an exception with only
// the target folder possibly created.
void TExchanger::Exchange(const std::string& fileName, bool selfInstalling, const TGsProjectLanguages& languages,
                          TFilter& filter, const WideString& packageName, const WideString& description,
                          const WideString& author, const std::string& password,
                          const std::vector<std::string>& extraFiles, const std::vector<std::string>& programFiles) {
  // A package without a name is named after the project: a package
  // without its project would hold nothing a translator can open.
  WideString name = packageName;
  if (name.empty() && Document && !Document->GetFileNameValue().empty())
    name = Utf8ToWide(ChangeExtension(PathName(Document->GetFileNameValue()), std::string()));
  const bool withProject = !name.empty();
  // A plain package takes 100 for the project and 100 for its archive. A self-installing one with
  // a project takes 1 + 4 x 100 + 1 + 7 = 409: setup read, project, three archives, info,
  // embedding. Without a project one archive falls away, which leaves 309.
  Stepper.Start(selfInstalling ? (withProject ? 409 : 309) : 200);

  const std::string folder = PathFolder(fileName);
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw EInOutError(SPackageFolder, {folder, ec.message()});
  }

  std::string setup;
  if (selfInstalling) {
    // Read ahead of the project, so a missing setup program is reported before the costly work
    // starts.
    setup = ReadPackedFile(SetupProgramFile).Bytes;
    Stepper.Advance(1);
  }

  // The project and the extra files, read before anything is written.
  std::vector<TPackedFile> packed;
  if (withProject) {
    TPackedFile project;
    // The entry is named after the package, not after the project file: /out/demo_de.gpk holds
    // demo_de.gpr. No such file exists on disk, so Path just repeats the name for the message in
    // RefuseSameNames.
    project.Name = ChangeExtension(PathName(DeliveryName.empty() ? fileName : DeliveryName), ".gpr");
    project.Path = project.Name;
    project.Bytes = ExchangedProject(languages, filter);
    project.ModificationTime = std::time(nullptr);
    packed.push_back(std::move(project));
  }
  // Counted even when no project was packed, because both totals include this step.
  Stepper.Step(100);
  // A plain package is always an archive, if need be an empty one. A self-installing package
  // without a project carries none, and the extra files are then not read.
  const bool withArchive = withProject || !selfInstalling;
  std::string packageArchive;
  if (withArchive) {
    const std::string projectFolder = Document ? PathFolder(Document->GetFileNameValue()) : std::string();
    for (const std::string& extra : extraFiles) {
      packed.push_back(ReadPackedFile(extra));
      // Replaces the bare name set by ReadPackedFile. This has to precede RefuseSameNames, so that
      // res/a.txt and doc/a.txt do not count as the same name.
      packed.back().Name = PackedNameOf(extra, projectFolder);
    }
    RefuseSameNames(packed);
    packageArchive = BuildZipArchive(ZipInputs(packed), password, [this](int p) { Stepper.SetSubPosition(p); });
    Stepper.Step(100);
  }
  if (!selfInstalling) {
    WritePackage(fileName, packageArchive);
    return;
  }

  std::vector<TPackedFile> uninstaller{ReadPackedFile(UninstallerFile)};
  uninstaller[0].Name = PathName(UninstallerFile);
  const std::string uninstallArchive =
      BuildZipArchive(ZipInputs(uninstaller), std::string(), [this](int p) { Stepper.SetSubPosition(p); });
  Stepper.Step(100);

  std::vector<TPackedFile> programs;
  for (const std::string& file : programFiles) programs.push_back(ReadPackedFile(file));
  RefuseSameNames(programs);
  // An empty program list is no error: BuildZipArchive returns an archive without entries, and
  // that is embedded like any other.
  const std::string applicationArchive =
      BuildZipArchive(ZipInputs(programs), std::string(), [this](int p) { Stepper.SetSubPosition(p); });
  Stepper.Step(100);

  std::string info;
  if (withProject) info = PackageInfoXml(name, description, author, PackageTimeStamp());
  Stepper.Advance(1);

  // A setup program of this system carries its payload appended to its
  // file; a Windows one in its PE resources.
  if (IsElfImage({reinterpret_cast<const std::uint8_t*>(setup.data()), setup.size()})) {
    std::vector<TAppendedResource> payload;
    const std::string type = WideToUtf8(kPackageResourceType);
    if (withProject) payload.push_back({type, WideToUtf8(kPackageInfoResource), info});
    if (withArchive) payload.push_back({type, WideToUtf8(kPackageArchiveResource), packageArchive});
    payload.push_back({type, WideToUtf8(kPackageApplicationResource), applicationArchive});
    payload.push_back({type, WideToUtf8(kPackageUninstallResource), uninstallArchive});
    Stepper.Advance(4);
    std::string image;
    try {
      image = AppendResources(setup, payload);
    } catch (const EFormatError& e) {
      throw EPackageError(SSetupUpdateError, {e.Message()});
    }
    // The result is a program, so it gets execute permission instead of the default mode.
    WritePackage(fileName, image, 0755);
    Stepper.Advance(3);
    return;
  }

  // The setup program's own resources stay; ours are added (or replace
  // earlier ones of the same name).
  std::unique_ptr<PeModule> module;
  try {
    module = PeModule::LoadFromBytes(std::vector<std::uint8_t>(setup.begin(), setup.end()), SetupProgramFile);
  } catch (const ECancelException&) {
    // Caught ahead of the general handler so that a cancel passes through unchanged and is not
    // reported as a setup error.
    throw;
  } catch (const Exception& e) {
    throw EPackageError(SSetupUpdateError, {e.Message()});
  }
  std::vector<PeResource> resources;
  const TWinResourcePointer type = TWinResourcePointer::FromName(kPackageResourceType);
  // Matches only the four names under our type in language 0. A resource of the same type with
  // another name or language stays in the setup program.
  auto ours = [&](const PeResource& r) {
    if (!(r.type == type) || r.language != 0) return false;
    for (const char16_t* name : {kPackageInfoResource, kPackageArchiveResource, kPackageApplicationResource,
                                 kPackageUninstallResource})
      if (r.name == TWinResourcePointer::FromName(name)) return true;
    return false;
  };
  // All four names are dropped, even those not added again below. A setup file that already
  // carries a project thus does not pass its old INFO and PACKAGE on to a package without one.
  for (const PeResource& r : module->Resources())
    if (!ours(r)) resources.push_back(r);
  auto add = [&](const char16_t* name, const std::string& bytes) {
    PeResource r;
    r.type = type;
    r.name = TWinResourcePointer::FromName(name);
    r.language = 0;
    // The span points into the string without copying it, so info and the three archives must stay
    // alive and unchanged until ReplacePeResources has returned.
    r.data = ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    resources.push_back(r);
  };
  if (withProject) add(kPackageInfoResource, info);
  Stepper.Advance(1);
  if (withArchive) add(kPackageArchiveResource, packageArchive);
  Stepper.Advance(1);
  add(kPackageApplicationResource, applicationArchive);
  Stepper.Advance(1);
  add(kPackageUninstallResource, uninstallArchive);
  Stepper.Advance(1);
  std::vector<std::uint8_t> image;
  try {
    image = ReplacePeResources(*module, resources);
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    throw EPackageError(SSetupUpdateError, {e.Message()});
  }
  WritePackage(fileName, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
  // These three and the four advances between the resources make 7, the same as the 4 + 3 of the
  // appended variant, so both reach the total.
  Stepper.Advance(1);
  Stepper.Advance(1);
  Stepper.Advance(1);
}

}  // namespace gs
