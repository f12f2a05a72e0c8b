/*
 * Scans or builds one compiled .NET assembly by way of .resx files that the scanner extracts into
 * a working folder. Prepare extracts once to count the steps, and Process extracts again and sends
 * each file either to the ordinary resource reader or, when a _VCLForms.resx is present, to the
 * two VCL readers. While building, those readers put the translations into the XML tree, save a
 * localized .resx and compile it, and Process may then link the results into a satellite assembly.
 * The working folder is shared state with a fixed path, emptied before an extraction and deleted
 * when the caller's scope ends. The rest stores the target's settings, finds the project belonging
 * to the assembly and runs the program.
 */
#include "targets/windows/dotnet/net_binary_target.h"

#include <algorithm>
#include <filesystem>

#include "foundation/base64.h"
#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "foundation/debug_log.h"
#include "foundation/file_utils.h"
#include "foundation/format_items.h"
#include "foundation/text_renderers.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/document/task_strings.h"
#include "project/model/links.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_project_files.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resource_files.h"
#include "targets/windows/dotnet/net_satellite.h"
#include "targets/windows/dotnet/net_scanner_library.h"
#include "targets/windows/resources/pe_probes.h"

namespace gs {

namespace fs = std::filesystem;

namespace net_binary_target {

// The error-code overload makes an unreadable or missing path answer false instead of throwing,
// and an empty name is refused before the disk is asked.
bool IsFile(const std::string& file) {
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

// Drops the folder and the last extension, so "bin/My.App.exe" gives "My.App".
WideString BaseNameOf(const std::string& file) {
  return Utf8ToWide(fs::path(NormalizePathSeparators(file)).stem().string());
}

// Null when the node belongs to no document; LanguageName turns that into an empty text.
const TGsProjectLanguage* CurrentLanguage(const TNode& node) {
  const TDocument* document = node.GetDocument();
  return document ? document->GetCurrentLanguage() : nullptr;
}

WideString LanguageName(const TNode& node) {
  const TGsProjectLanguage* language = CurrentLanguage(node);
  return language ? language->GetDisplayName(false) : WideString();
}

// The console builder keeps the extracted files of its last run for a look.
bool KeepsExtractedFiles() { return DebugLogRunning(); }

// The .resx files of a folder, in the order it lists them.
std::vector<std::string> ResxFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // Both the constructor and increment report through ec, so a missing or unreadable folder ends
  // the loop with the files found so far rather than an exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // symlink_status describes the link itself, so a symbolic link to a .resx is skipped, as is an
    // entry whose status cannot be read.
    if (!fs::is_regular_file(it->symlink_status(sec))) continue;
    if (SameAsciiText(it->path().extension().string(), ".resx")) files.push_back(it->path().string());
  }
  return files;
}

// Throws for a file that does not load or has no root element, so callers may use Root without
// testing it.
std::unique_ptr<TGsXmlFile> LoadResx(const std::string& file) {
  auto xml = std::make_unique<TGsXmlFile>();
  xml->FormatOptions = {};
  if (!xml->LoadFromFile(file) || !xml->Root) throw Exception(Format(SNetCannotReadResx, {file}));
  return xml;
}

// Deletes the extraction folder on leaving the enclosing block, which covers early returns and
// exceptions alike. Declare it before the work that needs the extracted files, since they are gone
// once it is destroyed.
class TExtractFolderScope {
 public:
  ~TExtractFolderScope() {
    if (!KeepsExtractedFiles()) DeleteDirectoryTree(TNetBinaryTarget::ExtractFolder());
  }
};

}  // namespace net_binary_target

TNetBinaryTarget::TNetBinaryTarget() {
  CreateComponents();
  SetDefaults();
}

TNetBinaryTarget::~TNetBinaryTarget() = default;

std::string TNetBinaryTarget::ExtractFolder() { return ProgramRuntimeFolder() + "/GsNet"; }

std::string TNetBinaryTarget::AssembliesFolder() { return ProgramRuntimeFolder() + "/Assemblies"; }

// The tables are static because the returned pointer must outlive the call; they hold member
// pointers and hooks, not values of one object, so all instances share them. The project file
// needs hooks because it is stored as a relative path and has a default computed from the
// assembly's name.
const TGsFieldTable* TNetBinaryTarget::GetFieldTable() const {
  static const TGsFieldHooks projectFile{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& t = static_cast<const TNetBinaryTarget&>(o);
        // A project that FindProjectOfAssembly would find again is not stored, so the attribute
        // appears just for one chosen elsewhere.
        if (t.projectFile_.empty() || SameAsciiText(t.projectFile_, FindProjectOfAssembly(t.GetFileName()))) return;
        a.WriteString(u"projectfile", Utf8ToWide(t.MakeRelativePath(t.projectFile_)));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& t = static_cast<TNetBinaryTarget&>(o);
        const std::string stored = NormalizePathSeparators(WideToUtf8(a.ReadString(u"projectfile")));
        // An absent attribute leaves projectFile_ as it is. A stored one goes through the setter,
        // which also resets the fonts.
        if (!stored.empty()) t.SetProjectFile(t.MakeAbsolutePath(stored));
      },
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TNetBinaryTarget&>(o).SetProjectFile(static_cast<const TNetBinaryTarget&>(s).projectFile_);
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TNetBinaryTarget&>(a).projectFile_ ==
               static_cast<const TNetBinaryTarget&>(b).projectFile_;
      },
      nullptr,
      [](TGsObject& o) { static_cast<TNetBinaryTarget&>(o).projectFile_ = "/other/App.csproj"; },
  };
  static const TGsPersistentField fields[] = {
      GsField(u"vclproject", &TNetBinaryTarget::vclProject_, false),
      GsHookField(u"projectfile", &projectFile),
      NetSettingsField(0), NetSettingsField(1), NetSettingsField(2), NetSettingsField(3), NetSettingsField(4),
      NetSettingsField(5), NetSettingsField(6), NetSettingsField(7), NetSettingsField(8), NetSettingsField(9),
  };
  static const TGsFieldTable table{TFileTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The VCL flags and the scaling have no entry in the field table, so they are copied here by hand.
// A setting added outside the table must be added here, in HasSameSettings and in the child tag
// code. A source of another class passes on just what the base class takes.
void TNetBinaryTarget::Assign(const TGsObject& source) {
  TFileTarget::Assign(source);
  if (const auto* s = dynamic_cast<const TNetBinaryTarget*>(&source)) {
    CopyNetSettings(*s, true, true, false);
    vclFlags_ = s->vclFlags_;
    scaling_ = s->scaling_;
  }
}

// Compares what Assign copies by hand, with the same three arguments to the settings call; keep
// the two in step, or a fresh copy could count as different.
bool TNetBinaryTarget::HasSameSettings(const TNode& other) const {
  if (!TFileTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TNetBinaryTarget*>(&other);
  return o && SameNetSettings(*o, true, true, false) && o->vclFlags_ == vclFlags_ && o->scaling_ == scaling_;
}

void TNetBinaryTarget::WriteChildren(TGsXmlFile& file) const {
  WriteNetChildren(file, GetDocument(), true, true);
  // The tag is left out while both values are the defaults, 3 (bits 1 and 2) and vsSetScaledFalse.
  // Flags of 5, for example, are 1 + 4: scanimages true, setbidi false, mirrorforms true.
  if (vclFlags_ != 3 || scaling_ != vsSetScaledFalse) {
    TGsXmlAttributes attributes;
    attributes.WriteBoolean(u"scanimages", (vclFlags_ & 1) != 0, true);
    attributes.WriteBoolean(u"setbidi", (vclFlags_ & 2) != 0, true);
    attributes.WriteBoolean(u"mirrorforms", (vclFlags_ & 4) != 0, false);
    if (scaling_ != vsSetScaledFalse)
      attributes.WriteString(u"scaling", VclScalingType.Identifiers[scaling_], WideString(), false);
    file.WriteEmptyTag(u"vcloptions", &attributes);
  }
  TFileTarget::WriteChildren(file);
}

void TNetBinaryTarget::ReadFromTag(TGsXmlTag& tag) {
  TFileTarget::ReadFromTag(tag);
  ReadNetChildren(tag, true, true);
  // The defaults given here must match those in WriteChildren, since together they restore the
  // flags: a tag that carries just mirrorforms="true" gives 1 + 2 + 4 = 7. Without the tag the
  // members keep their present values.
  if (TGsXmlTag* vcl = tag.FindTag(u"vcloptions")) {
    vclFlags_ = static_cast<std::uint8_t>((vcl->Attributes.ReadBoolean(u"scanimages", true) ? 1 : 0) |
                                          (vcl->Attributes.ReadBoolean(u"setbidi", true) ? 2 : 0) |
                                          (vcl->Attributes.ReadBoolean(u"mirrorforms", false) ? 4 : 0));
    const WideString name = vcl->Attributes.ReadString(u"scaling");
    // Set first so that a missing or unknown name ends as the default. The loop casts the position
    // in the identifier list to the enum, so the list must stay in the order of the enum's values.
    scaling_ = vsSetScaledFalse;
    for (std::size_t i = 0; i < VclScalingType.Identifiers.size(); ++i)
      if (!name.empty() && SameAsciiText(name, VclScalingType.Identifiers[i])) scaling_ = static_cast<TVclScaling>(i);
  }
}

void TNetBinaryTarget::BeforeCreateChild(AnsiString& className, const WideString&, TGsXmlTag& tag) {
  className = RenamedNetResourceFolder(className, tag);
}

const TBitmap* TNetBinaryTarget::GetBitmap() const { return ProgramBitmap("Net"); }

// Maps this target's own index, 0 or 1, to entries 4 and 5 of the shared table; an index other
// than 1 gives entry 4.
const TFileData& TNetBinaryTarget::GetFileType(int index) const { return FileTypeTable[index == 1 ? 5 : 4]; }

WideString TNetBinaryTarget::GetKindName() const { return LoadResString(SNetAssemblyFileKind); }

unsigned TNetBinaryTarget::GetRadFormOptions() const {
  return vclProject_ ? vclFlags_ : TNetSettingsHolder::GetRadFormOptions();
}

// For "/src/App/bin/Debug/App.exe" the places are "/src/App/bin/Debug" and then "/src/App", once
// for "/bin/Debug" and once more for "/bin". The base name "App" is tried in each with the known
// project extensions, and the first existing file wins, so a project beside the assembly goes
// before one above bin.
std::string TNetBinaryTarget::FindProjectOfAssembly(const std::string& assembly) {
  const std::string path = NormalizePathSeparators(assembly);
  const fs::path file(path);
  std::vector<std::string> places{file.parent_path().string()};
  for (const char* marker : {"/bin/Release", "/bin/Debug", "/bin"}) {
    const std::size_t at = path.find(marker);
    if (at != std::string::npos) places.push_back(path.substr(0, at));
  }
  const std::string base = file.stem().string();
  for (const std::string& place : places)
    for (const TNetProjectKindInfo& kind : NetProjectKinds()) {
      std::string extensions = kind.Extensions;
      std::size_t start = 0;
      // Walks a list separated by semicolons: "a;bc" gives "a", then start becomes 2 and "bc" is
      // taken up to the end, where npos stops the loop.
      while (start <= extensions.size()) {
        const std::size_t semicolon = extensions.find(';', start);
        const std::string extension = extensions.substr(start, semicolon - start);
        // A bare file name has an empty parent folder; leaving out the slash keeps the candidate
        // relative instead of pointing at the file system root.
        const std::string candidate = (place.empty() ? std::string() : place + "/") + base + "." + extension;
        if (net_binary_target::IsFile(candidate)) return candidate;
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
      }
    }
  return {};
}

bool TNetBinaryTarget::IsVclNetProject(const std::string& projectFile) {
  if (!SameAsciiText(fs::path(projectFile).extension().string(), ".bdsproj")) return false;
  std::vector<std::string> files;
  ReadBdsProjectResources(projectFile, kDelphiPersonality, files);
  // none_of is true for an empty list, so a .bdsproj that yields no resource files counts as VCL
  // too.
  return std::none_of(files.begin(), files.end(), [](const std::string& f) {
    return SameAsciiText(fs::path(f).extension().string(), ".resx");
  });
}

TFontPurpose TNetBinaryTarget::GetFontPurpose(const std::string& projectFile) {
  return IsVclNetProject(projectFile) ? fpNetVcl : fpNet;
}

// The early return matters beyond the modified mark: setting the same project again must not throw
// away the font settings, which ResetFonts replaces to suit the kind of project.
void TNetBinaryTarget::SetProjectFile(const std::string& projectFile) {
  if (projectFile == projectFile_) return;
  projectFile_ = projectFile;
  Modified();
  NetSettings().ResetFonts(GetFontPurpose(projectFile));
}

// Process calls this on each run, so an unchanged value must return early or a plain rescan would
// mark the document modified.
void TNetBinaryTarget::SetVclProject(bool vclProject) {
  if (vclProject == vclProject_) return;
  vclProject_ = vclProject;
  Modified();
}

void TNetBinaryTarget::SetVclFlags(std::uint8_t flags) {
  if (flags == vclFlags_) return;
  vclFlags_ = flags;
  Modified();
}

void TNetBinaryTarget::SetScaling(TVclScaling scaling) {
  if (scaling == scaling_) return;
  scaling_ = scaling;
  Modified();
}

// Accepts kind 0 alone and answers with an empty string for no match, for a file that is not a
// .NET assembly and for one that cannot be examined. Cancelling is the one standard exception
// passed on, so that the user's stop is not taken for "not found".
std::string TNetBinaryTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  if (kind != 0) return {};
  const std::string found = FindInputFile(folder, GetFileMasks(), {}, fileName);
  if (found.empty()) return {};
  try {
    return IsDotNetAssembly(found) ? found : std::string();
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    // A file that is no PE image is another kind's to refuse.
    return {};
  }
}

void TNetBinaryTarget::RunOriginal() {
  // A copy, because the call may change the parameter; here the result is dropped, while
  // RunLocalized stores it back.
  WideString parameter = NetSettings().LanguageParameter;
  RunNetApplication(GetDocument(), GetFileName(), parameter, nullptr);
}

void TNetBinaryTarget::RunLocalized() {
  WideString parameter = NetSettings().LanguageParameter;
  // Passing the current language is what sets this apart from RunOriginal, which passes null.
  RunNetApplication(GetDocument(), GetFileName(), parameter, net_binary_target::CurrentLanguage(*this));
  SetLanguageParameter(parameter);
}

double TNetBinaryTarget::GetLocalizedDate() const {
  // Builds the name with the same arguments as Process, so the date is that of the satellite a
  // build writes.
  return GetFileDateTime(SatelliteFileName(GetFileName(), net_binary_target::BaseNameOf(GetFileName()),
                                           net_binary_target::CurrentLanguage(*this), LocalizedFile()),
                         true);
}

bool TNetBinaryTarget::IsMessageString(const WideString& text) const { return HasNetFormat(text); }

void TNetBinaryTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  ParseNetFormat(text, items);
}

// Assigns the member directly, so following the assembly to its project neither resets the fonts
// nor calls Modified() here as SetProjectFile would. When no project is found the previous one
// stays.
void TNetBinaryTarget::FileNameChanged() {
  TFileTarget::FileNameChanged();
  const std::string project = FindProjectOfAssembly(GetFileName());
  if (!project.empty()) projectFile_ = project;
}

void TNetBinaryTarget::AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const {
  AddResourceFileFilter(filter, language);
}

std::string TNetBinaryTarget::GetOutputFileName() const {
  // The extension is replaced before the naming rules apply: "App.exe" goes in as
  // "App.resources.dll".
  return LocalizedFile().GetFileNameFor(RemoveFileExt(GetFileName()) + ".resources.dll", false);
}

bool TNetBinaryTarget::Extract() {
  const std::string folder = ExtractFolder();
  // The folder has a fixed path, so files left by an earlier run, perhaps of another assembly,
  // must go first or they would be scanned as this one's resources.
  DeleteDirectoryTree(folder);
  // The folders are the user's own (mode 0700), never shared with others.
  CreatePrivateFolder(ProgramRuntimeFolder());
  // The parent is made beforehand because this folder lies inside it. Failure here is raised,
  // since extraction has nowhere to write without it.
  if (!CreatePrivateFolder(folder)) throw EInOutError(Format(SNetCannotWriteFile, {folder}));
  CreatePrivateFolder(AssembliesFolder());
  return TGsNetScanner::Instance().ExtractResources(GetFileName(), folder, AssembliesFolder());
}

// Sets subSteps to the number of extracted .resx files. A failed extraction writes the scanner's
// message and returns false, whereas an exception other than cancelling leaves subSteps at 0 and
// returns true, so that Process runs and reports it.
bool TNetBinaryTarget::Prepare(bool, int& subSteps) {
  subSteps = 0;
  // The files are deleted again on return; Process does not rely on them and extracts its own.
  const net_binary_target::TExtractFolderScope scope;
  try {
    if (!Extract()) {
      GlobalTask()->WriteLine(TGsNetScanner::Instance().GetLastError());
      return false;
    }
    subSteps = static_cast<int>(net_binary_target::ResxFiles(ExtractFolder()).size());
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    // The scan itself reports what is missing.
  }
  return true;
}

void TNetBinaryTarget::Process(bool build) {
  TTask* task = GlobalTask();
  // Stands outside the try block so that the folder lasts through the linking at the end, and
  // through the handlers too.
  const net_binary_target::TExtractFolderScope scope;
  std::string satellite;
  if (build) {
    satellite = SatelliteFileName(GetFileName(), net_binary_target::BaseNameOf(GetFileName()),
                                  net_binary_target::CurrentLanguage(*this), LocalizedFile());
    task->WriteCreatingResourceFile(GetFileName(), satellite, true, net_binary_target::LanguageName(*this));
  } else {
    task->WriteScanning(GetFileName(), true);
  }
  try {
    if (!Extract()) {
      task->Failed(Format(SNetCouldNotExtract, {TGsNetScanner::Instance().GetLastError()}));
      return;
    }
    const std::string folder = ExtractFolder();
    const std::vector<std::string> resx = net_binary_target::ResxFiles(folder);
    // Needs a pass of its own: the folder lists files in no fixed order, and the loop below must
    // know about VCL before it handles the first one.
    bool vcl = false;
    for (const std::string& file : resx)
      if (SameAsciiText(fs::path(file).filename().string(), "_VCLForms.resx")) vcl = true;
    // Set before the forms are read, because GetRadFormOptions answers with the VCL flags just
    // while this is true.
    SetVclProject(vcl);
    std::vector<std::string> files;
    std::vector<WideString> names;
    TNetResourceFileOptions options;
    options.DeleteResx = true;
    options.CompileResx = true;
    for (const std::string& file : resx) {
      const std::string name = fs::path(file).filename().string();
      try {
        // In a VCL application the two special resources are handled and the other .resx files
        // passed over.
        if (vcl) {
          if (SameAsciiText(name, "_VCLForms.resx")) {
            files.push_back(file);
            // Keeps names and files the same length, as names[i] belongs to files[i] when they are
            // linked; the special resources get an empty name.
            names.emplace_back();
            ProcessVclFormsResx(file);
          } else if (SameAsciiText(name, "_ResourceStrings.resx")) {
            files.push_back(file);
            names.emplace_back();
            ProcessResourceStringsResx(file);
          }
          continue;
        }
        if (!build) task->WriteFmt(LoadResString(STaskFileStep), {fs::path(file).stem().string()});
        // Comes before the file is added, so if it throws neither list has grown and the two still
        // match.
        names.push_back(ProcessResourceFile(file, folder, *this, options));
        files.push_back(file);
        if (!build) task->Ok();
      } catch (const ECancelException&) {
        throw;
      } catch (const std::exception& e) {
        task->LogException(e);
        // The first failing resource ends the loop after being logged; later ones are not read.
        break;
      }
    }
    if (build && HasNetOption(noCreateAssemblies)) {
      TSatelliteBuild link;
      link.Output = satellite;
      link.WorkFolder = GetDirectory();
      link.Language = net_binary_target::CurrentLanguage(*this);
      link.AlParameters = NetSettings().AlParameters;
      link.DeleteResources = HasNetOption(noDeleteResources);
      link.PrivateResources = HasNetOption(noPrivateResource);
      link.Names = names;
      // The list holds the .resx names, while the link needs the compiled files made from them.
      link.Files = CompiledResourceNames(files, GetDirectory());
      link.Version = u"1.0.0.0";
      BuildSatelliteAssembly(link);
    }
    task->Ok();
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception& e) {
    task->LogException(e);
    task->Warning(LoadResString(SNetScannerNotAvailable));
  }
}

std::string TNetBinaryTarget::LocalizedResx(const std::string& file) const {
  return TLocalizedFile::MakeFileName(file, net_binary_target::CurrentLanguage(*this), "all", false, "", "", "-",
                                      ".", lfcNet, lfkBundle);
}

// Reads each data element of the .resx as one form, named by its name attribute and holding a
// Base64 form stream. Scanning fills the form nodes; building also writes the translated streams
// back into the XML tree, which is then saved under the localized name and compiled.
void TNetBinaryTarget::ProcessVclFormsResx(const std::string& file) {
  TTask* task = GlobalTask();
  const TDocument* document = GetDocument();
  const bool build = document && document->IsBuilding();
  const std::string output = build ? LocalizedResx(file) : std::string();
  auto* folder = FindOrCreateNodeOf<TVclFormFolder>(u"Forms");
  std::unique_ptr<TGsXmlFile> xml = net_binary_target::LoadResx(file);
  for (int i = 0; i < xml->Root->ChildCount(); ++i) {
    if (!IsXmlElementNode(xml->Root->ChildKind(i))) continue;
    TGsXmlTag* data = xml->Root->GetChild(i);
    // Other elements, such as the headers, are not touched and so reach the saved copy as they
    // were.
    if (data->Name != u"data") continue;
    const WideString formName = data->Attributes.ReadString(u"name");
    auto* node = folder->FindOrCreateNodeOf<TVclFormNode>(formName);
    if (build)
      task->WriteFmt(LoadResString(SNetCreatingVersionOf), {net_binary_target::LanguageName(*this), formName});
    else
      task->WriteFmt(LoadResString(STaskFileStep), {formName});
    try {
      TGsXmlTag* value = data->FindTag(u"value");
      if (!value) continue;
      const std::vector<std::uint8_t> bytes = Base64Decode(std::u16string_view(WideString(value->Value)));
      // TPF0 is the signature that opens a Delphi binary form. Data without it, or shorter than
      // four bytes, is left unchanged and still reported as done.
      if (bytes.size() >= 4 && bytes[0] == 'T' && bytes[1] == 'P' && bytes[2] == 'F' && bytes[3] == '0') {
        ByteReader input(ByteSpan(bytes.data() + 4, bytes.size() - 4), file);
        ByteWriter out;
        // The reader starts behind the signature, so it has to be written by hand or the rebuilt
        // stream would lack its first four bytes.
        out.WriteBytes(std::span<const std::uint8_t>(bytes.data(), 4));
        // Without a writer the call just reads; with one it also produces the localized stream.
        node->Form().ProcessStream(build, input, build ? &out : nullptr);
        if (build) value->Value = Utf8ToWide(Base64Encode(out.Data().data(), out.Data().size()));
      }
      task->Ok();
    } catch (const ECancelException&) {
      throw;
    } catch (const std::exception& e) {
      task->LogException(e);
      break;
    }
  }
  if (!build) return;
  task->WriteFmt(LoadResString(SNetCreatingVersionOf), {net_binary_target::LanguageName(*this), output});
  // Saving must follow the loop, which changes values in memory, and precede the compiler, which
  // reads the file. The localized .resx is a mere intermediate and is removed afterwards; the
  // error code keeps a failed removal from ending the build.
  xml->SaveToFile(output);
  task->Ok();
  task->Step();
  CompileResources(output, false);
  std::error_code ec;
  fs::remove(output, ec);
  task->Step();
}

// Works like ProcessVclFormsResx, but on plain texts: data elements are grouped into one node per
// unit, and their values become string links.
void TNetBinaryTarget::ProcessResourceStringsResx(const std::string& file) {
  TTask* task = GlobalTask();
  const TDocument* document = GetDocument();
  const bool build = document && document->IsBuilding();
  const std::string output = build ? LocalizedResx(file) : std::string();
  if (build)
    task->WriteFmt(LoadResString(SNetCreatingVersionOf), {net_binary_target::LanguageName(*this), file});
  else
    task->WriteFmt(LoadResString(STaskFileStep), {LoadResString(SNetResourceStrings)});
  auto* strings = FindOrCreateNodeOf<TNetStringFolder>(u"Strings");
  std::unique_ptr<TGsXmlFile> xml = net_binary_target::LoadResx(file);
  for (int i = 0; i < xml->Root->ChildCount(); ++i) {
    if (!IsXmlElementNode(xml->Root->ChildKind(i))) continue;
    TGsXmlTag* data = xml->Root->GetChild(i);
    if (data->Name != u"data") continue;
    WideString stringName = data->Attributes.ReadString(u"name");
    // Splits at the first colon: "Unit1:SHello" gives unit "Unit1" and string "SHello", and
    // "A:B:C" gives "A" and "B:C". A name without a colon serves as both unit and string.
    const std::size_t colon = stringName.find(u':');
    const WideString unit = colon == WideString::npos ? stringName : stringName.substr(0, colon);
    if (colon != WideString::npos) stringName.erase(0, colon + 1);
    auto* node = strings->FindOrCreateNodeOf<TNetStringNode>(unit);
    TGsXmlTag* value = data->FindTag(u"value");
    TStringLink* link = node->AddString(stringName, value ? WideString(value->Value) : WideString());
    link->MarkUsed();
    // An untranslated string, or one whose display text is empty, keeps its original value in the
    // output, so the localized resource still holds an entry for it.
    if (build && value && link->IsTranslated()) {
      const WideString shown = link->GetDisplayText();
      if (!shown.empty()) value->Value = shown;
    }
  }
  task->Ok();
  if (!build) return;
  // While scanning the method has already returned, so the extracted file is read but nothing is
  // written.
  xml->SaveToFile(output);
  task->Step();
  CompileResources(output, false);
  std::error_code ec;
  fs::remove(output, ec);
  task->Step();
}

}  // namespace gs
