/*
 * Walks a Visual Basic project line by line, gives each listed file that is neither disabled nor
 * excluded a node under a folder for its kind, and has that node process the file. When building,
 * the same pass rewrites the file references and collects the lines in memory; the project is
 * written at the end and only then handed to the compiler. Prepare announces the number of steps
 * that this pass later reports. Form files without a project skip the project pass and go straight
 * to a form or a form node. RegisterVisualBasicTargets makes all these targets known.
 */
#include "targets/windows/vb/vb_targets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/code_pages.h"
#include "foundation/debug_log.h"
#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/scope_exit.h"
#include "foundation/system_info.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/data_nodes.h"
#include "project/options/options.h"
#include "targets/windows/vb/mobilevb_target.h"
#include "targets/windows/vb/vb_strings.h"

namespace gs {

namespace vb_targets {

namespace fs = std::filesystem;

// Rows of the program's file-type table.
constexpr int kVbProjectFileType = 20;   // vbp
constexpr int kVbFormFileType = 22;      // frm
constexpr int kVbControlFileType = 24;   // ctl
constexpr int kVbPageFileType = 25;      // pag
constexpr int kEvbProjectFileType = 29;  // ebp

// Indexed by TVbResource, as are the two arrays below, so all three must keep the order of the
// enum. These names are also what the "disabledresources" attribute stores, so changing one makes
// saved settings unreadable for that kind.
constexpr const char* kResourceNames[] = {"vrUnknown",  "vrForm",   "vrUserControl", "vrPropertyPage",
                                          "vrDesigner", "vrModule", "vrClass"};
constexpr const char* kResourceKeys[] = {"", "Form", "UserControl", "PropertyPage", "Designer", "Module", "Class"};
// FindOrCreateNodeOf looks a folder up by this name, so a changed name no longer matches a folder
// that already exists.
constexpr const char16_t* kFolderNames[] = {u"",          u"Forms",   u"UserControls", u"PropertyPages",
                                            u"Designers", u"Modules", u"Classes"};

// One line in the bytes of the project file, with its line break kept apart so that the output can
// repeat it unchanged.
struct TByteLine {
  std::string Text;
  std::string Break;
};

// Throws EInOutError with the system's message when the file cannot be read, so an empty result
// does not stand for a failed read.
std::vector<TByteLine> ReadLines(const std::string& file) {
  std::string bytes;
  if (const int error = ReadFileContents(file, bytes); error != 0)
    throw EInOutError(SCannotOpenFile, {file, SystemErrorMessage(error)});
  std::vector<std::string> texts, breaks;
  SplitVbLines(bytes, texts, breaks);
  std::vector<TByteLine> lines;
  lines.reserve(texts.size());
  // Pairs the two vectors by index, which relies on SplitVbLines giving a break entry, even an
  // empty one, for each text.
  for (std::size_t i = 0; i < texts.size(); ++i) lines.push_back({std::move(texts[i]), std::move(breaks[i])});
  return lines;
}

void Debug(const std::string& text) {
  if (DebugLogRunning()) LogDebug(text, 3);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The kind's own picture; the program's picture of targets until the
// program has one of that name.
const TBitmap* ClassPicture(const TNode& node, std::string_view name) {
  if (const TBitmap* picture = DataFormatBitmap(name)) return picture;
  // The qualified name bypasses the virtual call. The GetBitmap overrides call this function, so a
  // plain node.GetBitmap() would recurse without end.
  return node.TNode::GetBitmap();
}

}  // namespace vb_targets

// A value above vrClass gets the name of vrUnknown instead of reading past the array.
const char* VbResourceName(TVbResource kind) {
  return kind <= vrClass ? vb_targets::kResourceNames[kind] : vb_targets::kResourceNames[0];
}

TVbResource VbResourceOfKey(std::string_view key) {
  // Starts at vrForm, so the empty key of a line such as "=x" does not match the empty entry of
  // vrUnknown.
  for (int kind = vrForm; kind <= vrClass; ++kind)
    if (SameAsciiText(key, vb_targets::kResourceKeys[kind])) return static_cast<TVbResource>(kind);
  return vrUnknown;
}

// --- TVbTarget -----------------------------------------------------------------------------------

TVbTarget::TVbTarget() { CreateComponents(); }

TVbTarget::~TVbTarget() { FreeLinks(); }

// The tables are static, so they are built on the first call and shared by all instances; the
// parent's table is chained in to keep the inherited fields.
const TGsFieldTable* TVbTarget::GetFieldTable() const {
  // The hooks turn the set into text and back, copy it and compare it. The last two differ: one
  // empties the set, the other leaves just vrModule in it.
  static const TGsFieldHooks disabled{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const TVbResources kinds = static_cast<const TVbTarget&>(o).disabled_;
        WideString names;
        // Joins the names with semicolons in enum order: a set of vrModule and vrForm becomes
        // "vrForm;vrModule".
        for (int kind = vrUnknown; kind <= vrClass; ++kind)
          if (kinds.Has(static_cast<TVbResource>(kind)))
            names += (names.empty() ? u"" : u";") + Utf8ToWide(vb_targets::kResourceNames[kind]);
        a.WriteString(u"disabledresources", names, u"", true);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        TVbResources kinds;
        const std::string names = WideToUtf8(a.ReadString(u"disabledresources", u""));
        std::size_t start = 0;
        // For "vrForm;vrModule", 15 characters long, the names are cut at 0 to 6 and 7 to 15;
        // start then becomes 16 and the loop ends. Empty text takes one pass with an empty name,
        // and names that match no kind are ignored.
        while (start <= names.size()) {
          std::size_t end = names.find(';', start);
          // Without this, npos + 1 would wrap to 0 and the loop would start over for ever.
          if (end == std::string::npos) end = names.size();
          const std::string_view name = std::string_view(names).substr(start, end - start);
          for (int kind = vrUnknown; kind <= vrClass; ++kind)
            if (SameAsciiText(name, vb_targets::kResourceNames[kind])) kinds.Include(static_cast<TVbResource>(kind));
          start = end + 1;
        }
        // Replaces the whole set, so an absent attribute leaves no kind disabled.
        static_cast<TVbTarget&>(o).disabled_ = kinds;
      },
      GsCopyMember<&TVbTarget::disabled_>,
      GsEqualMember<&TVbTarget::disabled_>,
      [](TGsObject& o) { static_cast<TVbTarget&>(o).disabled_ = TVbResources(); },
      [](TGsObject& o) { static_cast<TVbTarget&>(o).disabled_ = TVbResources{vrModule}; },
  };
  static const TGsPersistentField fields[] = {
      GsHookField(u"disabledresources", &disabled),
      GsFlagField<&TVbTarget::options_, voShowWysiwyg>(u"showwysiwyg", true),
      GsFlagField<&TVbTarget::options_, voCompile>(u"compile", true),
  };
  static const TGsFieldTable table{TProjectTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TVbTarget::SetDisabledResources(TVbResources kinds) {
  // Setting the same value again must not mark the project as modified.
  if (kinds == disabled_) return;
  disabled_ = kinds;
  Modified();
}

void TVbTarget::SetOptions(TVbTargetOptions options) {
  if (options == options_) return;
  options_ = options;
  Modified();
}

// ProcessProject steps the task once per line whether or not it builds, so the flag is ignored; if
// that loop changes, this count has to follow.
bool TVbTarget::Prepare(bool, int& subSteps) {
  // One step per line of the project file.
  subSteps = TGsTextFile::CountLines(GetFileName());
  return true;
}

std::string TVbTarget::GetViewFileName() const {
  const std::string output = GetOutputFileName();
  // Expects the executable beside the localized project under the same base name, as "App.exe" for
  // "App.vbp".
  const std::string exe = RemoveFileExt(output) + ".exe";
  return IsVbFile(exe) ? exe : output;
}

// Paths are handled as UTF-8, but lines stay in the bytes of the project's code page, so each path
// is converted on the way in and back on the way out.
void TVbTarget::ProcessProject(bool build) {
  TTask* task = GlobalTask();
  const std::string project = GetFileName();
  const std::string projectFolder = GetDirectory();
  const std::uint32_t codePage = GetNativeCodePage();
  std::string outputProject, outputFolder, output;
  if (build) {
    outputProject = GetOutputFileName();
    outputFolder = std::filesystem::path(outputProject).parent_path().string();
    vb_targets::Debug("Attempt to create output dir: " + outputFolder);
    // The folder has to exist by the time closeOutput writes into it.
    ForceDirectoryPath(outputFolder);
    vb_targets::Debug("Attempt to create output project file: " + outputProject);
  }
  // Read before the guard below exists, so an unreadable project throws without leaving an output
  // file.
  const std::vector<vb_targets::TByteLine> lines = vb_targets::ReadLines(project);
  // Lines already written stay in the output when a file fails.
  bool written = false;
  auto closeOutput = [&] {
    if (!build || written) return;
    // Set before the write, so that a write that throws is not tried again by the guard while the
    // exception unwinds.
    written = true;
    vb_targets::Debug("Attempt to close output project file");
    WriteFileAtomic(outputProject, output);
  };
  // Covers the exits by exception; after a normal run closeOutput has already been called and does
  // nothing here.
  TGsScopeExit guard([&] { closeOutput(); });

  for (const vb_targets::TByteLine& projectLine : lines) {
    std::string line = projectLine.Text;
    vb_targets::Debug("Start processing project line: " + vb_targets::Quoted(line));
    const std::size_t equals = line.find('=');
    // A line without "=" or with another key is vrUnknown; it skips the block below and is copied
    // to the output as it was read.
    const TVbResource kind = equals == std::string::npos ? vrUnknown : VbResourceOfKey(line.substr(0, equals));
    std::string path, moduleName;
    if (kind != vrUnknown) {
      const std::string key = line.substr(0, equals);
      std::string value = line.substr(equals + 1);
      // Module and class lines hold a name before the path: "Module=Main; Main.bas" gives the
      // module name "Main" and, once the blanks are skipped, the value "Main.bas".
      if (kind >= vrModule) {
        const std::size_t semicolon = value.find(';');
        moduleName = value.substr(0, semicolon);
        value = semicolon == std::string::npos ? std::string() : value.substr(semicolon + 1);
        const std::size_t first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
      }
      // Decoding comes before the separators are normalized, because in a double-byte code page
      // such as 932 the second byte of a character can equal a backslash.
      path = ::gs::MakeAbsolutePath(NormalizePathSeparators(WideToUtf8(AnsiToWideCP(value, codePage))), projectFolder,
                                    false);
      const bool excluded = IsExcluded(path);
      if (build) {
        // A disabled kind gets no localized copy, so its line keeps naming
        // the file that was read, as an excluded file's does.
        const bool copied = !excluded && !disabled_.Has(kind);
        const std::string referenced = copied ? LocalizedFile().GetFileNameFor(path, false) : path;
        // Relative to the output folder, not the source folder, because that is where the new
        // project file stands. With the output one folder below the source, a file that is not
        // copied is named through the parent folder.
        const std::string relative =
            WideToAnsiCP(Utf8ToWide(::gs::MakeRelativePath(referenced, outputFolder)), codePage);
        // The key is repeated as read, including its case; module and class lines get their name
        // back, followed by "; ".
        line = kind >= vrModule ? key + "=" + moduleName + "; " + relative : key + "=" + relative;
      }
      if (!disabled_.Has(kind) && !excluded) {
        // Reached only for files that are processed, so a kind whose files are all disabled or
        // excluded gets no new folder.
        auto* folder = FindOrCreateNodeOf<TVbFolder>(vb_targets::kFolderNames[kind]);
        // The name is relative to the project, so the node is found again after the whole project
        // moves, and a file listed twice under one kind shares one node.
        const WideString name = Utf8ToWide(::gs::MakeRelativePath(path, projectFolder));
        // Relies on the enum order: kinds 1 to 4 are read as forms, 5 and 6 as modules.
        if (kind <= vrDesigner) {
          auto* node = folder->FindOrCreateNodeOf<TVbFormNode>(name);
          // The node was found by name alone, so it must be told its file before it processes it.
          node->SetFile(path);
          try {
            node->ProcessFile(build);
          } catch (const ECancelException&) {
            // A cancel passes on without a log entry; this handler has to stay ahead of the
            // general one.
            throw;
          } catch (const Exception& e) {
            vb_targets::Debug("Error scanning form: " + WideToUtf8(folder->GetName()) + " / " + path + " (" + e.what() +
                              ")");
            // Ends the whole pass. The current line has not been added to the output yet, so the
            // project that the guard writes stops at the line before it.
            throw;
          }
        } else {
          auto* node = folder->FindOrCreateNodeOf<TVbModuleNode>(name);
          node->SetFile(path);
          try {
            node->ProcessModule(build);
          } catch (const ECancelException&) {
            throw;
          } catch (const Exception& e) {
            vb_targets::Debug("Error scanning module: " + WideToUtf8(folder->GetName()) + " / " + path + " (" +
                              e.what() + ")");
            throw;
          }
        }
      }
    }
    if (build) {
      vb_targets::Debug("Attempt to write project line: " + vb_targets::Quoted(line));
      // Reuses the break read with this line, so mixed line ends and a last line without one
      // survive.
      output += line + projectLine.Break;
    }
    if (task) task->Step();
  }
  // Called here and not left to the guard, because Compile needs the finished project on disk.
  closeOutput();
  if (build && GetCompile()) Compile(outputProject);
}

void TVbTarget::RunIde(const std::string& ide, const std::string& project, const ResourceString& missingHint) {
  TTask* task = GlobalTask();
  // Also catches the empty path that the Compile methods pass when there are no options.
  if (!IsVbFile(ide)) {
    if (task) task->Hint(LoadResString(missingHint));
    return;
  }
  if (task) task->Write(LoadResString(SVbCompilingProject));
  // Waits for the process to end, so the result is known before the task is told.
  const TProcessResult result = ExecuteProcess(
      ide, {"/make", project}, std::filesystem::path(project).parent_path().string(), rpWait | rpHidden, false);
  if (!task) return;
  if (!result.started)
    task->Error(Utf8ToWide(SystemErrorMessage(result.startError)));
  else
    task->Ok();
}

// --- the project kinds -------------------------------------------------------------------------

const TBitmap* TVisualBasicProjectTarget::GetBitmap() const { return vb_targets::ClassPicture(*this, "VisualBasic"); }

WideString TVisualBasicProjectTarget::GetKindName() const { return LoadResString(SVbProjectKind); }

const TFileData& TVisualBasicProjectTarget::GetFileType(int) const {
  return FileTypeTable[vb_targets::kVbProjectFileType];
}

std::string TVisualBasicProjectTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  // Answers for kind 0 only; TVisualBasicFormTarget answers for kind 1.
  if (kind != 0) return {};
  if (!fileName.empty()) {
    // A named file that turns out to be a MobileVB project is refused, not replaced by another one
    // from the folder.
    const std::string found = FindInputFile(folder, GetFileMasks(), {}, fileName);
    return found.empty() || TMobileVbTarget::IsMobileVbProject(found) ? std::string() : found;
  }
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty range instead of
  // an exception, and the result is an empty path.
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError) && SameAsciiText(entry.path().extension().string(), ".vbp"))
      names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting makes the choice repeatable. It compares bytes, so
  // "B.vbp" comes before "a.vbp".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = (std::filesystem::path(folder) / name).string();
    // Localized projects are passed over, so the output of an earlier build is not taken for a
    // source.
    if (!IsLocalizedFileName(path) && !TMobileVbTarget::IsMobileVbProject(path)) return path;
  }
  return {};
}

void TVisualBasicProjectTarget::Compile(const std::string& project) {
  TOptions* options = GlobalOptions();
  RunIde(options ? options->Vb.VbPath : std::string(), project, SVbNoIdePath);
}

const TBitmap* TEmbeddedVisualBasicProjectTarget::GetBitmap() const {
  return vb_targets::ClassPicture(*this, "EmbeddedVisualBasic");
}

WideString TEmbeddedVisualBasicProjectTarget::GetKindName() const { return LoadResString(SEmbeddedVbProjectKind); }

const TFileData& TEmbeddedVisualBasicProjectTarget::GetFileType(int) const {
  return FileTypeTable[vb_targets::kEvbProjectFileType];
}

void TEmbeddedVisualBasicProjectTarget::Compile(const std::string& project) {
  TOptions* options = GlobalOptions();
  RunIde(options ? options->Vb.EvbPath : std::string(), project, SEmbeddedVbNoIdePath);
}

// --- form files ---------------------------------------------------------------------------------

TVisualBasicFormTarget::TVisualBasicFormTarget() : form_(std::make_unique<TVbForm>()) {
  form_->SetNode(this);
  CreateComponents();
}

TVisualBasicFormTarget::~TVisualBasicFormTarget() {
  // The form's rows are listed by this target: free them while it is whole.
  form_.reset();
  FreeLinks();
}

const TBitmap* TVisualBasicFormTarget::GetBitmap() const { return vb_targets::ClassPicture(*this, "VisualBasic"); }

WideString TVisualBasicFormTarget::GetKindName() const { return LoadResString(SVbFormFileKind); }

const TFileData& TVisualBasicFormTarget::GetFileType(int index) const {
  static const int kTypes[] = {vb_targets::kVbFormFileType, vb_targets::kVbControlFileType,
                               vb_targets::kVbPageFileType};
  // Keeps the index inside kTypes; the limit, the array and GetFileTypeCount have to change
  // together.
  if (index < 0 || index > 2) throw Exception(SVbNoFileType, {index});
  return FileTypeTable[kTypes[index]];
}

std::string TVisualBasicFormTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  if (kind != 1) return {};
  return FindInputFile(folder, GetFileMasks(), {}, fileName);
}

// The target's own file fills form_ and gets no child node; another file gets a node named by its
// path relative to the target's folder. The test compares the path text exactly, so both must be
// spelled alike.
void TVisualBasicFormTarget::ProcessFile(const std::string& fileName, bool build) {
  TFilesTarget::ProcessFile(fileName, build);
  if (fileName == GetFileName()) {
    TVbFormNode::ProcessFormFile(fileName, build, *form_, *this);
    return;
  }
  auto* node = FindOrCreateNodeOf<TVbFormNode>(Utf8ToWide(::gs::MakeRelativePath(fileName, GetDirectory())));
  node->SetFile(fileName);
  node->ProcessFile(build);
}

void TVisualBasicFormTarget::Loaded() {
  TFilesTarget::Loaded();
  // Runs after the inherited Loaded and works on form_, the same form that ProcessFile fills.
  TVbFormNode::AddMenuNodes(*this, *form_);
}

// ---------------------------------------------------------------------------

void RegisterVisualBasicTargets() {
  // A local static is initialized once, even when threads race; if a registration throws, the next
  // call runs the whole block again.
  static const bool once = [] {
    RegisterVbFormClasses();
    RegisterNode<TVbFolder>();
    RegisterTarget<TVisualBasicProjectTarget>();
    RegisterTarget<TEmbeddedVisualBasicProjectTarget>();
    RegisterTarget<TVisualBasicFormTarget>();
    RegisterMobileVbTarget();
    return true;
  }();
  (void)once;
}

}  // namespace gs
