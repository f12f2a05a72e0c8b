/*
 * Turns one .NET project into a scan or build pass over its resource files. Prepare has the
 * derived class read the project's names, then counts the progress steps; Process reads the file
 * list again, sends it through ProcessNetResourceFiles and, while building, hands the resulting
 * names to BuildSatellite. The Visual Studio and Borland classes supply the steps that depend on
 * the project format, and the base class does the rest. ReadSettings has to run before Process,
 * because the pass uses the root namespace and project kind it leaves behind. Ordinary exceptions
 * are logged, whereas a cancel is passed on to the caller.
 */
#include "targets/windows/dotnet/net_project_targets.h"

#include <filesystem>

#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/format_items.h"
#include "foundation/text_renderers.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/dotnet/net_resource_target.h"
#include "targets/windows/dotnet/net_satellite.h"

namespace gs {

namespace fs = std::filesystem;

namespace net_project_targets {

// These are positions in FileTypeTable, so they have to change together with the order of that
// table.
constexpr int kCSharpFileType = 70;
constexpr int kJSharpFileType = 71;
constexpr int kVisualBasicFileType = 72;
constexpr int kBdsProjectFileType = 73;
constexpr int kResxFileType = 67;
constexpr int kTextFileType = 61;

// Drops the folder and the last extension only: "src/App.Core.csproj" gives "App.Core". The result
// stands in for an assembly name that is not stored.
WideString BaseNameOf(const std::string& file) {
  return Utf8ToWide(fs::path(NormalizePathSeparators(file)).stem().string());
}

// The error_code overload makes an unreadable or malformed path count as "no file" instead of
// throwing.
bool IsFile(const std::string& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// Null for a node outside a document, and callers pass that null on as the language.
const TGsProjectLanguage* CurrentLanguage(const TNode& node) {
  const TDocument* document = node.GetDocument();
  return document ? document->GetCurrentLanguage() : nullptr;
}

bool Building(const TNode& node) {
  const TDocument* document = node.GetDocument();
  return document && document->IsBuilding();
}

}  // namespace net_project_targets

// --- shared steps --------------------------------------------------------------------

std::vector<WideString> ProcessNetResourceFiles(const std::vector<std::string>& files, const TNetProjectPass& pass) {
  TTask* task = GlobalTask();
  std::vector<WideString> names;
  TNetResourceFileOptions options;
  options.StepLine = pass.StepLine;
  options.DeleteResx = pass.DeleteResx;
  options.CompileResx = pass.CompileResx;
  options.SourceKind = pass.DesignerKind;
  options.RootNamespace = pass.RootNamespace;
  for (const std::string& file : files) {
    // Declared inside the loop so that a file that fails leaves an empty name, not the name of the
    // file before it.
    WideString name;
    try {
      // Checked up front so that a missing file gets the plain message; with MissingFileError off,
      // ProcessResourceFile meets the missing file itself.
      if (pass.MissingFileError && !net_project_targets::IsFile(file)) {
        task->Error(LoadResString(SNetFileDoesNotExist));
      } else {
        name = ProcessResourceFile(file, pass.BaseFolder, *pass.Node, options);
      }
    } catch (const ECancelException&) {
      // A cancel ends the whole pass. Other standard exceptions cost just the file that raised
      // them.
      throw;
    } catch (const std::exception& e) {
      task->LogException(e);
    }
    // Added for failed files too, so that names[i] belongs to files[i]; BuildSatellite passes both
    // lists on side by side.
    names.push_back(name);
  }
  return names;
}

// Only the last extension is replaced and the subfolder stays: "/app/Forms/Main.resx" with the
// folder "/app" gives "Forms/Main.resources". The order of the input is kept, which the pairing
// with the names relies on.
std::vector<std::string> CompiledResourceNames(const std::vector<std::string>& files, const std::string& folder) {
  std::vector<std::string> out;
  for (const std::string& file : files)
    out.push_back(fs::path(MakeRelativePath(file, folder)).replace_extension(".resources").string());
  return out;
}

void AddResourceFileFilter(WideString& filter, const TGsProjectLanguage* language) {
  if (!language) return;
  const WideString code = Utf8ToWide(AsciiLowerCase(TLocalizedFile::LocaleCode(*language, lfcNet, "-")));
  // A language without a country also takes in its country variants: "de" gives "*.de*.resx",
  // while "de-AT" gives "*.de-at.resx".
  const WideString mask = u"*." + code + (language->GetCountryCode().empty() ? u"*" : u"") + u".resx";
  // A dialog filter is a chain of "text|mask" pairs, so a further pair needs a separator, but the
  // first must not start with one.
  if (!filter.empty()) filter += u"|";
  filter += Format(SNetResourceFilesFilter, {language->GetDisplayName(false)}) + u" (" + mask + u")|" + mask;
}

// --- TNetProjectTarget ----------------------------------------------------------------

TNetProjectTarget::TNetProjectTarget() {
  CreateComponents();
  // Virtual calls made during this constructor stop at this class, so a derived GetFieldTable is
  // not reached yet. The derived constructors call SetDefaults again for that reason.
  SetDefaults();
}

TNetProjectTarget::~TNetProjectTarget() = default;

const TGsFieldTable* TNetProjectTarget::GetFieldTable() const {
  static const TGsFieldHooks assemblyName{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& t = static_cast<const TNetProjectTarget&>(o);
        // For "App.csproj" the name "App" is not written, since GetAssemblyName yields the same
        // text from an empty field.
        if (!t.assemblyName_.empty() && t.assemblyName_ != net_project_targets::BaseNameOf(t.GetFileName()))
          a.WriteString(u"assemblyname", t.assemblyName_);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        static_cast<TNetProjectTarget&>(o).assemblyName_ = a.ReadString(u"assemblyname");
      },
      nullptr,
      nullptr,
      [](TGsObject& o) { static_cast<TNetProjectTarget&>(o).assemblyName_.clear(); },
      [](TGsObject& o) { static_cast<TNetProjectTarget&>(o).assemblyName_ = u"Other"; },
  };
  static const TGsPersistentField fields[] = {
      NetSettingsField(0), NetSettingsField(1), NetSettingsField(2), NetSettingsField(3), NetSettingsField(4),
      NetSettingsField(5), NetSettingsField(6), NetSettingsField(7), NetSettingsField(8), NetSettingsField(9),
      GsHookField(u"assemblyname", &assemblyName),
      GsUses(GsField(u"rootnamespace", &TNetProjectTarget::rootNamespace_), 0),
  };
  // Built once, on the first call, and linked to the parent's table; the returned pointer stays
  // valid because the table is static.
  static const TGsFieldTable table{TProjectTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TNetProjectTarget::Assign(const TGsObject& source) {
  TProjectTarget::Assign(source);
  // A source of another class hands over just the inherited part. The file list and the version
  // are not copied here; Prepare and Process fill them anew.
  if (const auto* s = dynamic_cast<const TNetProjectTarget*>(&source)) CopyNetSettings(*s, true, true, true);
}

// A node that is not a .NET project target never counts as equal, even if the inherited settings
// match.
bool TNetProjectTarget::HasSameSettings(const TNode& other) const {
  if (!TProjectTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TNetProjectTarget*>(&other);
  return o && SameNetSettings(*o, true, true, true);
}

void TNetProjectTarget::WriteChildren(TGsXmlFile& file) const {
  WriteNetChildren(file, GetDocument(), true, true);
  TProjectTarget::WriteChildren(file);
}

void TNetProjectTarget::ReadFromTag(TGsXmlTag& tag) {
  TProjectTarget::ReadFromTag(tag);
  ReadNetChildren(tag, true, true);
}

// className is both input and result: the name put here replaces the one the child would have been
// created with.
void TNetProjectTarget::BeforeCreateChild(AnsiString& className, const WideString&, TGsXmlTag& tag) {
  className = RenamedNetResourceFolder(className, tag);
}

// An empty field means "same as the project file", so the name follows when the file is renamed:
// "App.csproj" gives "App", "Tool.csproj" then gives "Tool".
WideString TNetProjectTarget::GetAssemblyName() const {
  return assemblyName_.empty() ? net_project_targets::BaseNameOf(GetFileName()) : assemblyName_;
}

void TNetProjectTarget::SetAssemblyName(const WideString& name) {
  // Leaving early on an equal value lets ReadSettings set the names on every Prepare without
  // reporting a change that did not happen.
  if (name == assemblyName_) return;
  assemblyName_ = name;
  Modified();
}

void TNetProjectTarget::SetRootNamespace(const WideString& name) {
  if (name == rootNamespace_) return;
  rootNamespace_ = name;
  Modified();
}

// Both versions start the same executable, so one must have been found for the assembly name; they
// differ in the language handed over at the start.
bool TNetProjectTarget::CanRunOriginal() const { return !GetViewFileName().empty(); }
bool TNetProjectTarget::CanRunLocalized() const { return !GetViewFileName().empty(); }

double TNetProjectTarget::GetLocalizedDate() const { return GetFileDateTime(GetOutputFileName(), true); }

std::string TNetProjectTarget::GetOutputFileName() const {
  return SatelliteFileName(GetFileName(), GetAssemblyName(), net_project_targets::CurrentLanguage(*this),
                           LocalizedFile());
}

std::string TNetProjectTarget::GetViewFileName() const { return FindBuiltExecutable(GetAssemblyName(), GetDirectory()); }

const TFileData* TNetProjectTarget::GetLocalizedFileType(int index) const {
  // Index 1 is the text file type; every other index, including one out of range, falls back to
  // .resx.
  return &FileTypeTable[index == 1 ? net_project_targets::kTextFileType : net_project_targets::kResxFileType];
}

bool TNetProjectTarget::Prepare(bool build, int& subSteps) {
  // Has to come before ReadProject, which for Visual Studio picks the project section by the kind
  // set here.
  ReadSettings();
  std::string assemblyInfo;
  resourceFiles_.clear();
  ReadProject(resourceFiles_, assemblyInfo);
  const int files = static_cast<int>(resourceFiles_.size());
  // Three files give 330 steps for a scan. A build adds 60, and another 10 if the satellite is to
  // be created, 400 in all; those 10 are what BuildSatellite reports at its end.
  subSteps = 110 * files;
  if (build) {
    subSteps += 20 * files;
    if (HasNetOption(noCreateAssemblies)) subSteps += 10;
  }
  return true;
}

void TNetProjectTarget::Process(bool build) {
  TTask* task = GlobalTask();
  try {
    // The satellite's name is worked out only for a build; a scan passes an empty one, which
    // BuildSatellite does not use because it returns first.
    const std::string satellite = build ? GetOutputFileName() : std::string();
    std::vector<std::string> files;
    std::string assemblyInfo;
    ReadProject(files, assemblyInfo);
    version_ = TNetAssemblyVersion();
    if (!assemblyInfo.empty()) ReadVersion(assemblyInfo);
    TNetProjectPass pass;
    pass.Node = this;
    pass.BaseFolder = GetDirectory();
    pass.DeleteResx = HasNetOption(noDeleteResx);
    pass.CompileResx = HasNetOption(noCompileResource);
    pass.DesignerKind = GetDesignerKind();
    pass.RootNamespace = rootNamespace_;
    const std::vector<WideString> names = ProcessNetResourceFiles(files, pass);
    BuildSatellite(files, names, satellite, GetFileName());
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception& e) {
    task->LogException(e);
  }
}

void TNetProjectTarget::BuildSatellite(const std::vector<std::string>& files, const std::vector<WideString>& names,
                                       const std::string& output, const std::string& projectFile) {
  // The document's own building state decides here, not the flag given to Process, so a node
  // without a document links nothing.
  if (!net_project_targets::Building(*this) || !HasNetOption(noCreateAssemblies)) return;
  TSatelliteBuild build;
  build.Output = output;
  build.WorkFolder = fs::path(NormalizePathSeparators(projectFile)).parent_path().string();
  build.Language = net_project_targets::CurrentLanguage(*this);
  build.AlParameters = NetSettings().AlParameters;
  build.DeleteResources = HasNetOption(noDeleteResources);
  build.PrivateResources = HasNetOption(noPrivateResource);
  build.Names = names;
  build.Files = CompiledResourceNames(files, GetDirectory());
  build.Version = FormatAssemblyVersion(u'0', version_);
  BuildSatelliteAssembly(build);
  GlobalTask()->StepBy(10);
}

std::string TNetProjectTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  // Kind 1 is the one category this target declares in GetFileCategories; for others the empty
  // result means nothing was located.
  if (kind != 1) return {};
  return FindInputFile(folder, GetFileMasks(), {}, fileName);
}

void TNetProjectTarget::RunOriginal() {
  WideString none;
  RunNetApplication(GetDocument(), GetViewFileName(), none, nullptr);
}

void TNetProjectTarget::RunLocalized() {
  WideString parameter = NetSettings().LanguageParameter;
  RunNetApplication(GetDocument(), GetViewFileName(), parameter, net_project_targets::CurrentLanguage(*this));
  // The call works on a local copy of the parameter, so storing it afterwards keeps a value that
  // was altered while starting the application.
  SetLanguageParameter(parameter);
}

bool TNetProjectTarget::IsMessageString(const WideString& text) const { return HasNetFormat(text); }

void TNetProjectTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  ParseNetFormat(text, items);
}

void TNetProjectTarget::FileNameChanged() {
  TProjectTarget::FileNameChanged();
  // The output folder is derived again from the new project file, replacing the previous one. The
  // inherited step runs first, so that GetBaseDirectory sees the updated state.
  LocalizedFile().OutputDir = GetBaseDirectory();
}

void TNetProjectTarget::DetectLanguages(std::vector<AnsiString>& codes) {
  std::vector<std::string> files;
  std::string assemblyInfo;
  ReadProject(files, assemblyInfo);
  for (const std::string& file : files) {
    TGsProjectLanguages languages;
    DetectResourceLanguages(file, languages);
    for (int i = 0; i < languages.Count(); ++i) {
      const AnsiString code = languages.GetLanguage(i)->GetFullLocaleCode();
      // Codes already in the caller's list are skipped as well, and the order of first discovery
      // is kept: files with de, fr and then fr, ja give de, fr, ja.
      if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
  }
}

void TNetProjectTarget::FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) {
  const TDocument* document = GetDocument();
  // The language codes come from the document, so without one the list is left untouched.
  if (!document) return;
  std::vector<std::string> files;
  std::string assemblyInfo;
  ReadProject(files, assemblyInfo);
  for (const std::string& file : files) {
    std::vector<TLocalizedResourceFile> found;
    FindLocalizedResourceFiles(*this, file, false, found);
    for (const TLocalizedResourceFile& entry : found)
      list.emplace_back(WideToUtf8(document->GetLanguageCode(entry.Language)), entry.File);
  }
}

// The caller owns the new target, which has its file name but is not yet attached to any document
// here.
std::unique_ptr<TStorageTarget> TNetProjectTarget::CreateForFile(const std::string& fileName) const {
  auto target = std::make_unique<TNetResourceTarget>();
  target->SetFileName(fileName);
  return target;
}

void TNetProjectTarget::AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const {
  AddResourceFileFilter(filter, language);
}

// --- TVisualStudioNetProjectTarget -------------------------------------------------------

TVisualStudioNetProjectTarget::TVisualStudioNetProjectTarget() { SetDefaults(); }

const TGsFieldTable* TVisualStudioNetProjectTarget::GetFieldTable() const {
  static const TGsFieldHooks kind{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& t = static_cast<const TVisualStudioNetProjectTarget&>(o);
        a.WriteEnum(u"projecttype", t.kind_, &VisualStudioNetProjectType, ProjectKindOfFile(t.GetFileName()));
      },
      // The kind follows the file's extension whenever the settings are read.
      nullptr,
      nullptr,
      nullptr,
      [](TGsObject& o) { static_cast<TVisualStudioNetProjectTarget&>(o).kind_ = vsnpCSharp; },
      nullptr,
  };
  static const TGsPersistentField fields[] = {GsHookField(u"projecttype", &kind)};
  static const TGsFieldTable table{TNetProjectTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

const TBitmap* TVisualStudioNetProjectTarget::GetBitmap() const { return ProgramBitmap("VisulStudioNet"); }

WideString TVisualStudioNetProjectTarget::GetKindName() const { return LoadResString(SNetVsProjectKind); }

const TFileData& TVisualStudioNetProjectTarget::GetFileType(int index) const {
  // The order matches the first three values of TVisualStudioNetProject, not the numbers of the
  // constants: index 1 is Visual Basic (72) and index 2 is J# (71). Other indexes give C#.
  static const int types[] = {net_project_targets::kCSharpFileType, net_project_targets::kVisualBasicFileType,
                              net_project_targets::kJSharpFileType};
  return FileTypeTable[types[index >= 0 && index < 3 ? index : 0]];
}

// Tries the folder of the built executable, then a known output folder, and last the project's own
// folder, so a project that was never built still gets a usable place.
std::string TVisualStudioNetProjectTarget::GetBaseDirectory() const {
  const std::string executable = FindBuiltExecutable(GetAssemblyName(), GetDirectory());
  if (!executable.empty()) return fs::path(executable).parent_path().string();
  const std::string folder = FindOutputFolder(GetAssemblyName(), GetDirectory());
  return folder.empty() ? GetDirectory() : folder;
}

TSourceCodeLanguage TVisualStudioNetProjectTarget::GetSourceCodeLanguage() const {
  // Taken from the extension directly, so the answer does not depend on ReadSettings having run,
  // unlike GetDesignerKind, which uses kind_.
  return SourceCodeLanguageOfProject(ProjectKindOfFile(GetFileName()));
}

int TVisualStudioNetProjectTarget::GetDesignerKind() const { return DesignerKindOfProject(kind_); }

void TVisualStudioNetProjectTarget::ReadVersion(const std::string& assemblyInfoFile) {
  ReadAssemblyVersion(assemblyInfoFile, version_);
}

void TVisualStudioNetProjectTarget::ReadProject(std::vector<std::string>& resourceFiles,
                                                std::string& assemblyInfoFile) {
  // ReadVsProject takes the AssemblyInfo result before the resource list, the reverse of this
  // method's own parameters.
  ReadVsProject(GetFileName(), ProjectLanguageElement(kind_), kind_, assemblyInfoFile, resourceFiles);
}

void TVisualStudioNetProjectTarget::ReadSettings() {
  kind_ = ProjectKindOfFile(GetFileName());
  // The current names are the starting values because the reader leaves them alone when the
  // project file does not exist; an absent file therefore does not wipe them.
  WideString assemblyName = GetAssemblyName();
  WideString rootNamespace = GetRootNamespace();
  ReadVsProjectSettings(GetFileName(), ProjectLanguageElement(kind_), assemblyName, rootNamespace);
  // A name equal to the base name is stored as empty, which keeps it tied to the file name and out
  // of the saved attributes.
  SetAssemblyName(assemblyName == net_project_targets::BaseNameOf(GetFileName()) ? WideString() : assemblyName);
  SetRootNamespace(rootNamespace);
}

// --- TBorlandNetProjectTarget ------------------------------------------------------------

TBorlandNetProjectTarget::TBorlandNetProjectTarget() { SetDefaults(); }

const TBitmap* TBorlandNetProjectTarget::GetBitmap() const { return ProgramBitmap("CSharpBuilder"); }

WideString TBorlandNetProjectTarget::GetKindName() const { return LoadResString(SNetBorlandProjectKind); }

const TFileData& TBorlandNetProjectTarget::GetFileType(int) const {
  return FileTypeTable[net_project_targets::kBdsProjectFileType];
}

// Unlike the Visual Studio version, this does not look for an executable first; it goes from the
// output folder straight to the project's folder.
std::string TBorlandNetProjectTarget::GetBaseDirectory() const {
  const std::string folder = FindOutputFolder(GetAssemblyName(), GetDirectory());
  return folder.empty() ? GetDirectory() : folder;
}

const WideString& TBorlandNetProjectTarget::GetPersonality() const {
  // An empty answer is not remembered, so the file is read again on the next call; a found
  // personality is kept for the life of the object.
  if (personality_.empty()) personality_ = ReadBdsPersonality(GetFileName());
  return personality_;
}

TSourceCodeLanguage TBorlandNetProjectTarget::GetSourceCodeLanguage() const {
  // Every personality other than Delphi counts as C#, whereas GetDesignerKind returns 0 for one it
  // does not know.
  return IsDelphiPersonality(GetPersonality()) ? sclPascal : sclCSharp;
}

int TBorlandNetProjectTarget::GetDesignerKind() const { return PersonalityKind(GetPersonality()); }

void TBorlandNetProjectTarget::ReadProject(std::vector<std::string>& resourceFiles, std::string&) {
  ReadBdsProjectResources(GetFileName(), GetPersonality(), resourceFiles);
}

void TBorlandNetProjectTarget::ReadSettings() {
  WideString rootNamespace = GetRootNamespace();
  // Starts from the stored name, which may be empty, not from the base name as the Visual Studio
  // version does. The reader also takes the namespace before the assembly name here.
  WideString assemblyName = GetStoredAssemblyName();
  const WideString& personality = GetPersonality();
  ReadBdsProjectSettings(GetFileName(), personality, IsDelphiPersonality(personality), rootNamespace, assemblyName);
  SetAssemblyName(assemblyName == net_project_targets::BaseNameOf(GetFileName()) ? WideString() : assemblyName);
  SetRootNamespace(rootNamespace);
}

}  // namespace gs
