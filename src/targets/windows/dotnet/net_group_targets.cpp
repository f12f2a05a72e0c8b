/*
 * Scans and builds the member projects of a solution or project group, with one folder under the
 * group target for each member. The group reads the member list from its file, finds or makes the
 * folder, and hands over to ProcessProject, which reads the settings, the resource list and the
 * version, runs the resource files, and in a build may go on to a satellite assembly. Settings
 * come first because the assembly name decides the output folder and the satellite path. The .NET
 * options live in the group, so a folder without one does nothing. Run and output file names
 * depend on the node selected in the document.
 */
#include "targets/windows/dotnet/net_group_targets.h"

#include <filesystem>

#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/format_items.h"
#include "foundation/text_renderers.h"
#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/dotnet/net_resource_target.h"
#include "targets/windows/dotnet/net_satellite.h"

namespace gs {

namespace fs = std::filesystem;

namespace net_group_targets {

// Drops just the last extension, so C:\Work\App.Web.csproj gives App.Web. Separators are
// normalized first because project paths may be written with backslashes.
WideString BaseNameOf(const std::string& file) {
  return Utf8ToWide(fs::path(NormalizePathSeparators(file)).stem().string());
}

// Null when the node has no document; ProcessProject then reports an empty language name.
const TGsProjectLanguage* CurrentLanguage(const TNode& node) {
  const TDocument* document = node.GetDocument();
  return document ? document->GetCurrentLanguage() : nullptr;
}

}  // namespace net_group_targets

// --- TNetProjectFolder ---------------------------------------------------------------

TNetProjectFolder::TNetProjectFolder() { SetDefaults(); }

TNetProjectFolder::~TNetProjectFolder() = default;

// The assembly name goes through hooks because its default is not a constant but depends on the
// folder's file name. The tables are static since the caller gets a pointer to them.
const TGsFieldTable* TNetProjectFolder::GetFieldTable() const {
  static const TGsFieldHooks assemblyName{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& f = static_cast<const TNetProjectFolder&>(o);
        // For App.csproj a stored name of App is left out and App.Core is written.
        if (!f.assemblyName_.empty() && f.assemblyName_ != net_group_targets::BaseNameOf(f.GetFileName()))
          a.WriteString(u"assemblyname", f.assemblyName_);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        // Stores the value directly instead of through SetAssemblyName, so loading does not call
        // Modified.
        static_cast<TNetProjectFolder&>(o).assemblyName_ = a.ReadString(u"assemblyname");
      },
      nullptr,
      nullptr,
      [](TGsObject& o) { static_cast<TNetProjectFolder&>(o).assemblyName_.clear(); },
      [](TGsObject& o) { static_cast<TNetProjectFolder&>(o).assemblyName_ = u"Other"; },
  };
  static const TGsPersistentField fields[] = {
      GsHookField(u"assemblyname", &assemblyName),
      GsUses(GsField(u"rootnamespace", &TNetProjectFolder::rootNamespace_), 0),
  };
  static const TGsFieldTable table{TProjectFolder::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The class name is a reference, so the replacement takes effect before the child is made.
void TNetProjectFolder::BeforeCreateChild(AnsiString& className, const WideString&, TGsXmlTag& tag) {
  className = RenamedNetResourceFolder(className, tag);
}

// Null when the folder is under no target or under one of another kind; callers must check.
TNetProjectGroupTarget* TNetProjectFolder::GetNetGroup() const {
  return dynamic_cast<TNetProjectGroupTarget*>(GetTarget());
}

// An empty stored name stands for the file's base name, so the result follows the file when the
// folder gets another one.
WideString TNetProjectFolder::GetAssemblyName() const {
  return assemblyName_.empty() ? net_group_targets::BaseNameOf(GetFileName()) : assemblyName_;
}

// ReadSettings calls this at each scan and build; the early return keeps an unchanged name from
// marking the document as modified.
void TNetProjectFolder::SetAssemblyName(const WideString& name) {
  if (name == assemblyName_) return;
  assemblyName_ = name;
  Modified();
}

void TNetProjectFolder::SetRootNamespace(const WideString& name) {
  if (name == rootNamespace_) return;
  rootNamespace_ = name;
  Modified();
}

// The file name must be set first, because GetOutputBaseFolder works from the folder's own
// directory and, for Visual Studio members, its assembly name.
void TNetProjectFolder::SetMemberFile(const std::string& fileName) {
  SetFileName(fileName);
  LocalizedFile().OutputDir = GetOutputBaseFolder();
}

// An output folder that is neither empty nor the member's own folder is kept. Once it has moved
// from C:\App to C:\App\bin\Debug it no longer equals the directory, so later runs leave it there.
void TNetProjectFolder::FollowOutputBase() {
  std::string& output = LocalizedFile().OutputDir;
  if (output.empty() || output == GetDirectory()) output = GetOutputBaseFolder();
}

std::string TNetProjectFolder::GetSatelliteFile() const {
  return SatelliteFileName(GetFileName(), GetAssemblyName(), net_group_targets::CurrentLanguage(*this),
                           LocalizedFile());
}

std::string TNetProjectFolder::GetRunFile() const { return FindBuiltExecutable(GetAssemblyName(), GetDirectory()); }

// Handles one member from start to end. An error is logged here and not passed on, so the group
// goes on with its next member; Ok is reached just when all steps went through.
void TNetProjectFolder::ProcessProject(bool build) {
  TTask* task = GlobalTask();
  TNetProjectGroupTarget* group = GetNetGroup();
  if (!group) return;
  try {
    ReadSettings();
    // Must follow ReadSettings and come before GetSatelliteFile: the executable is looked up by
    // the assembly name just read, and the satellite path uses the resulting output folder.
    FollowOutputBase();
    std::string satellite;
    if (build) {
      satellite = GetSatelliteFile();
      const TGsProjectLanguage* language = net_group_targets::CurrentLanguage(*this);
      task->WriteCreatingVersion(GetFileName(), satellite, true,
                                 language ? language->GetDisplayName(false) : WideString());
    } else {
      task->WriteScanning(GetFileName(), true);
    }
    std::vector<std::string> files;
    std::string assemblyInfo;
    ReadProject(GetFileName(), files, assemblyInfo);
    // ReadVersion leaves the version alone when it finds no version attribute, so without this
    // reset the value of an earlier run would stay.
    version_ = TNetAssemblyVersion{0, 0, 0, 0};
    if (!assemblyInfo.empty()) ReadVersion(assemblyInfo);
    TNetProjectPass pass;
    pass.Node = this;
    pass.BaseFolder = GetDirectory();
    // The prefix "no" belongs to the option names and is no negation: DeleteResx is on when
    // noDeleteResx is set, and likewise for the others.
    pass.DeleteResx = group->HasNetOption(noDeleteResx);
    pass.CompileResx = group->HasNetOption(noCompileResource);
    pass.DesignerKind = GetDesignerKind();
    pass.RootNamespace = rootNamespace_;
    pass.MissingFileError = false;
    const std::vector<WideString> names = ProcessNetResourceFiles(files, pass);
    // Called in a scan too, with an empty output path; BuildSatellite itself returns when the
    // document is not building.
    BuildSatellite(files, names, satellite);
    task->Ok();
  } catch (const ECancelException&) {
    // A cancel has to end the whole run, so it passes on instead of being logged like other
    // errors.
    throw;
  } catch (const std::exception& e) {
    task->LogException(e);
  }
}

// Does nothing unless the document is building and the group has noCreateAssemblies set. The names
// come from the processing pass, the compiled file names are worked out again from the same
// resource list.
void TNetProjectFolder::BuildSatellite(const std::vector<std::string>& files, const std::vector<WideString>& names,
                                       const std::string& output) {
  TNetProjectGroupTarget* group = GetNetGroup();
  const TDocument* document = GetDocument();
  if (!group || !document || !document->IsBuilding() || !group->HasNetOption(noCreateAssemblies)) return;
  TSatelliteBuild build;
  build.Output = output;
  build.WorkFolder = GetDirectory();
  build.Language = net_group_targets::CurrentLanguage(*this);
  build.AlParameters = group->NetSettings().AlParameters;
  build.DeleteResources = group->HasNetOption(noDeleteResources);
  build.PrivateResources = group->HasNetOption(noPrivateResource);
  build.Names = names;
  build.Files = CompiledResourceNames(files, GetDirectory());
  // Parts read as -1 become 0 here: a source version of 1.2.* is held as 1, 2, -1, -1 and gives
  // 1.2.0.0.
  build.Version = FormatAssemblyVersion(u'0', version_);
  BuildSatelliteAssembly(build);
}

// --- the member kinds ------------------------------------------------------------------

TVisualStudioNetProjectFolder::TVisualStudioNetProjectFolder() { SetDefaults(); }

// The kind is written with the kind implied by the file extension as its default. There is no read
// hook; ReadSettings sets kind_ from the file name.
const TGsFieldTable* TVisualStudioNetProjectFolder::GetFieldTable() const {
  static const TGsFieldHooks kind{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& f = static_cast<const TVisualStudioNetProjectFolder&>(o);
        a.WriteEnum(u"projecttype", f.kind_, &VisualStudioNetProjectType, ProjectKindOfFile(f.GetFileName()));
      },
      nullptr,
      nullptr,
      nullptr,
      [](TGsObject& o) { static_cast<TVisualStudioNetProjectFolder&>(o).kind_ = vsnpCSharp; },
      nullptr,
  };
  static const TGsPersistentField fields[] = {GsHookField(u"projecttype", &kind)};
  static const TGsFieldTable table{TNetProjectFolder::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// Takes the kind from the file passed in and not from kind_, because FindLocalizedFiles calls this
// on a new folder that has no file name yet.
void TVisualStudioNetProjectFolder::ReadProject(const std::string& file, std::vector<std::string>& resourceFiles,
                                                std::string& assemblyInfoFile) {
  const TVisualStudioNetProject kind = ProjectKindOfFile(file);
  ReadVsProject(file, ProjectLanguageElement(kind), kind, assemblyInfoFile, resourceFiles);
}

// The current values are passed in and out, so a project that cannot be loaded keeps the names it
// had.
void TVisualStudioNetProjectFolder::ReadSettings() {
  kind_ = ProjectKindOfFile(GetFileName());
  WideString assemblyName = GetAssemblyName();
  WideString rootNamespace = GetRootNamespace();
  ReadVsProjectSettings(GetFileName(), ProjectLanguageElement(kind_), assemblyName, rootNamespace);
  // The base name is stored as empty, which keeps it out of the saved attributes and lets it
  // follow the file: for App.csproj, App becomes empty and App.Core stays.
  SetAssemblyName(assemblyName == net_group_targets::BaseNameOf(GetFileName()) ? WideString() : assemblyName);
  SetRootNamespace(rootNamespace);
}

void TVisualStudioNetProjectFolder::ReadVersion(const std::string& assemblyInfoFile) {
  ReadAssemblyVersion(assemblyInfoFile, version_);
}

int TVisualStudioNetProjectFolder::GetDesignerKind() const {
  return DesignerKindOfProject(ProjectKindOfFile(GetFileName()));
}

// The result depends on the assembly name. A new member is first searched under its file's base
// name, since SetMemberFile runs before ReadSettings; FollowOutputBase repeats the search with the
// real name if the first one found nothing.
std::string TVisualStudioNetProjectFolder::GetOutputBaseFolder() const {
  const std::string executable = FindBuiltExecutable(GetAssemblyName(), GetDirectory());
  return executable.empty() ? GetDirectory() : fs::path(executable).parent_path().string();
}

TBorlandNetProjectFolder::TBorlandNetProjectFolder() { SetDefaults(); }

// Read at the first call and then kept. The file name must be set before that, or the Delphi
// default that ReadBdsPersonality gives for a file it cannot load would be kept instead.
const WideString& TBorlandNetProjectFolder::GetPersonality() const {
  if (personality_.empty()) personality_ = ReadBdsPersonality(GetFileName());
  return personality_;
}

// A file other than the folder's own gets its personality read directly, so that it does not end
// up in the cached one. The assembly info argument stays untouched, so the version of these
// members remains 0.0.0.0.
void TBorlandNetProjectFolder::ReadProject(const std::string& file, std::vector<std::string>& resourceFiles,
                                           std::string&) {
  ReadBdsProjectResources(file, file == GetFileName() ? GetPersonality() : ReadBdsPersonality(file), resourceFiles);
}

// ReadBdsProjectSettings gives an empty assembly name for Delphi and the base name for C#, and
// both are stored as empty. A name stored earlier survives only when the project file is gone.
void TBorlandNetProjectFolder::ReadSettings() {
  WideString rootNamespace = GetRootNamespace();
  WideString assemblyName = GetStoredAssemblyName();
  const WideString& personality = GetPersonality();
  ReadBdsProjectSettings(GetFileName(), personality, IsDelphiPersonality(personality), rootNamespace, assemblyName);
  SetAssemblyName(assemblyName == net_group_targets::BaseNameOf(GetFileName()) ? WideString() : assemblyName);
  SetRootNamespace(rootNamespace);
}

int TBorlandNetProjectFolder::GetDesignerKind() const { return PersonalityKind(GetPersonality()); }

// --- TNetProjectGroupTarget -------------------------------------------------------------

TNetProjectGroupTarget::TNetProjectGroupTarget() { CreateComponents(); }

TNetProjectGroupTarget::~TNetProjectGroupTarget() = default;

const TGsFieldTable* TNetProjectGroupTarget::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      NetSettingsField(0), NetSettingsField(1), NetSettingsField(2), NetSettingsField(3), NetSettingsField(4),
      NetSettingsField(5), NetSettingsField(6), NetSettingsField(7), NetSettingsField(8), NetSettingsField(9),
  };
  static const TGsFieldTable table{TProjectGroupTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The base copies first; a source of another class gives just its common part.
void TNetProjectGroupTarget::Assign(const TGsObject& source) {
  TProjectGroupTarget::Assign(source);
  if (const auto* s = dynamic_cast<const TNetProjectGroupTarget*>(&source)) CopyNetSettings(*s, true, true, false);
}

// The three switches must match those in Assign, or a target would differ from its own copy.
bool TNetProjectGroupTarget::HasSameSettings(const TNode& other) const {
  if (!TProjectGroupTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TNetProjectGroupTarget*>(&other);
  return o && SameNetSettings(*o, true, true, false);
}

void TNetProjectGroupTarget::WriteChildren(TGsXmlFile& file) const {
  WriteNetChildren(file, GetDocument(), true, true);
  TProjectGroupTarget::WriteChildren(file);
}

void TNetProjectGroupTarget::ReadFromTag(TGsXmlTag& tag) {
  TProjectGroupTarget::ReadFromTag(tag);
  ReadNetChildren(tag, true, true);
}

// Answers for kind 2 alone; other kinds get an empty string.
std::string TNetProjectGroupTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  if (kind != 2) return {};
  return FindInputFile(folder, GetFileMasks(), {}, fileName);
}

// Climbs from the selected node to the nearest member folder or group, so a selected resource or
// string leads to its project. A selected group stands for its first member; an empty group, no
// selection or no document gives null.
TNetProjectFolder* TNetProjectGroupTarget::GetSelectedFolder() const {
  const TDocument* document = GetDocument();
  TNode* node = document ? document->GetSelectedNode() : nullptr;
  while (node && !dynamic_cast<TNetProjectGroupTarget*>(node) && !dynamic_cast<TNetProjectFolder*>(node))
    node = node->GetParent();
  if (auto* group = dynamic_cast<TNetProjectGroupTarget*>(node); group && group->GetNodeCount() > 0)
    node = group->GetChild(0);
  return dynamic_cast<TNetProjectFolder*>(node);
}

// CanRunOriginal and CanRunLocalized test this for empty, so without a selected member or a built
// executable neither run is offered.
std::string TNetProjectGroupTarget::GetRunFile() const {
  const TNetProjectFolder* folder = GetSelectedFolder();
  return folder ? folder->GetRunFile() : std::string();
}

std::string TNetProjectGroupTarget::GetOutputFileName() const {
  const TNetProjectFolder* folder = GetSelectedFolder();
  return folder ? folder->GetSatelliteFile() : std::string();
}

// Null as the language asks for the original. The parameter is a local copy and, unlike in
// RunLocalized, is not stored back.
void TNetProjectGroupTarget::RunOriginal() {
  WideString parameter = NetSettings().LanguageParameter;
  RunNetApplication(GetDocument(), GetRunFile(), parameter, nullptr);
}

void TNetProjectGroupTarget::RunLocalized() {
  WideString parameter = NetSettings().LanguageParameter;
  RunNetApplication(GetDocument(), GetRunFile(), parameter, net_group_targets::CurrentLanguage(*this));
  // Stores what the call left in the local copy, so a changed parameter is there for the next run.
  SetLanguageParameter(parameter);
}

bool TNetProjectGroupTarget::IsMessageString(const WideString& text) const { return HasNetFormat(text); }

void TNetProjectGroupTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  ParseNetFormat(text, items);
}

// Works on temporary folders that never join the group, so a search leaves the document as it was.
// Members whose file does not exist are skipped, and pairs of language code and file are appended
// to the list.
void TNetProjectGroupTarget::FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) {
  const TDocument* document = GetDocument();
  if (!document) return;
  std::vector<std::string> members;
  ReadMembers(GetFileName(), members);
  for (const std::string& member : members) {
    std::error_code ec;
    if (!fs::is_regular_file(member, ec)) continue;
    std::unique_ptr<TNetProjectFolder> folder = NewFolder();
    std::vector<std::string> files;
    std::string assemblyInfo;
    folder->ReadProject(member, files, assemblyInfo);
    for (const std::string& file : files) {
      std::vector<TLocalizedResourceFile> found;
      FindLocalizedResourceFiles(*this, file, false, found);
      for (const TLocalizedResourceFile& entry : found)
        list.emplace_back(WideToUtf8(document->GetLanguageCode(entry.Language)), entry.File);
    }
  }
}

std::unique_ptr<TStorageTarget> TNetProjectGroupTarget::CreateForFile(const std::string& fileName) const {
  auto target = std::make_unique<TNetResourceTarget>();
  target->SetFileName(fileName);
  return target;
}

void TNetProjectGroupTarget::AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const {
  AddResourceFileFilter(filter, language);
}

// Reports through created whether the folder is new, which Process needs to decide about MarkUsed.
TNetProjectFolder* TNetProjectGroupTarget::FindOrCreateMember(const std::string& memberFile, bool& created) {
  created = false;
  if (auto* existing = dynamic_cast<TNetProjectFolder*>(FindFolder(memberFile))) return existing;
  std::unique_ptr<TNetProjectFolder> folder = NewFolder();
  // Named before it joins, so that it takes its place in name order.
  folder->SetName(Utf8ToWide(MakeRelativePath(memberFile)));
  // The group owns the folder from here on. The static cast relies on AddChild returning the node
  // it was given, which NewFolder made as a TNetProjectFolder.
  auto* added = static_cast<TNetProjectFolder*>(AddChild(std::move(folder)));
  added->SetMemberFile(memberFile);
  created = true;
  return added;
}

// Makes the member folders and counts the progress steps. A member with three resource files adds
// 330 in a scan; in a build it adds 330 and 60, and 10 more when assemblies are created, 400 in
// all.
bool TNetProjectGroupTarget::Prepare(bool build, int& subSteps) {
  std::vector<std::string> members;
  ReadMembers(GetFileName(), members);
  subSteps = 0;
  for (const std::string& member : members) {
    bool created = false;
    TNetProjectFolder* folder = FindOrCreateMember(member, created);
    folder->ReadSettings();
    std::vector<std::string> files;
    std::string assemblyInfo;
    folder->ReadProject(member, files, assemblyInfo);
    const int count = static_cast<int>(files.size());
    subSteps += 110 * count;
    if (build) {
      subSteps += 20 * count;
      if (HasNetOption(noCreateAssemblies)) subSteps += 10;
    }
  }
  return true;
}

// Reads the member list again and handles it in file order. A folder that was already there is
// marked as used when its project is still listed; one whose project has left the group file gets
// no mark.
void TNetProjectGroupTarget::Process(bool build) {
  std::vector<std::string> members;
  ReadMembers(GetFileName(), members);
  for (const std::string& member : members) {
    bool created = false;
    TNetProjectFolder* folder = FindOrCreateMember(member, created);
    if (!created) folder->MarkUsed();
    folder->ProcessProject(build);
  }
}

// --- the two kinds -----------------------------------------------------------------------

const TBitmap* TVisualStudioNetSolutionTarget::GetBitmap() const { return ProgramBitmap("VisulStudioNet"); }
WideString TVisualStudioNetSolutionTarget::GetKindName() const { return LoadResString(SNetSolutionKind); }
const TFileData& TVisualStudioNetSolutionTarget::GetFileType(int) const { return FileTypeTable[69]; }
// Goes together with NewFolder below: the projects listed here must be of a kind that the folder
// made there can read.
void TVisualStudioNetSolutionTarget::ReadMembers(const std::string& groupFile, std::vector<std::string>& list) const {
  ReadSolutionProjects(groupFile, list);
}
std::unique_ptr<TNetProjectFolder> TVisualStudioNetSolutionTarget::NewFolder() const {
  return std::make_unique<TVisualStudioNetProjectFolder>();
}

const TBitmap* TBorlandNetProjectGroupTarget::GetBitmap() const { return ProgramBitmap("CSharpBuilder"); }
WideString TBorlandNetProjectGroupTarget::GetKindName() const { return LoadResString(SNetProjectGroupKind); }
const TFileData& TBorlandNetProjectGroupTarget::GetFileType(int) const { return FileTypeTable[74]; }
// Lists .bdsproj projects, which is the format the folder made by NewFolder reads.
void TBorlandNetProjectGroupTarget::ReadMembers(const std::string& groupFile, std::vector<std::string>& list) const {
  ReadProjectGroupProjects(groupFile, list);
}
std::unique_ptr<TNetProjectFolder> TBorlandNetProjectGroupTarget::NewFolder() const {
  return std::make_unique<TBorlandNetProjectFolder>();
}

}  // namespace gs
