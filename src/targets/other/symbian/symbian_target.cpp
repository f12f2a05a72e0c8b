/*
 * Reads a Symbian project file, preprocesses the resource scripts it lists and passes each result
 * to a resource file node for scanning or building. ReadMmp fills the state the rest depends on:
 * the scripts, the include folders, the UIDs and a list of preprocessed files that runs parallel
 * to the scripts. CountWork may preprocess ahead to measure the work, and Process then takes those
 * files over or makes the ones it lacks. After the scripts, Process stores two names as string
 * links and, on a build, creates the package and AIF files the tasks ask for. GetLanguageDefines
 * goes its own way and searches the unpreprocessed scripts and their includes for conditional
 * defines.
 */
#include "targets/other/symbian/symbian_target.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/file_utils.h"
#include "foundation/format_limits.h"
#include "foundation/language_tables.h"
#include "foundation/scope_exit.h"
#include "foundation/file_strings.h"
#include "foundation/string_utils.h"
#include "foundation/system_info.h"
#include "foundation/text_file.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/targets/file_target_strings.h"
#include "project/model/links.h"
#include "project/options/options.h"
#include "project/options/options_symbian.h"
#include "project/model/rows.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/text/delimited_scanner.h"
#include "targets/other/symbian/symbian_nodes.h"
#include "targets/other/symbian/symbian_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// Rows of the program's file-type table.
constexpr int kSymbianResourceFileType = 37;  // rss
constexpr int kSymbianProjectFileType = 39;   // mmp

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

std::string TrimmedBytes(std::string_view text) { return std::string(TrimChars(text, " \t\r\n")); }

// Splits at runs of blanks and tabs and never yields an empty word: "0x10", two blanks and "0x20"
// give two words. Empty or blank text gives an empty list.
std::vector<std::string> SplitBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlankChar(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsBlankChar(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The lines of a text file as bytes; a file that cannot be read gives none.
std::vector<std::string> ReadByteLines(const std::string& fileName) {
  std::vector<std::string> lines;
  std::string bytes;
  if (ReadFileContents(fileName, bytes) != 0) return lines;
  std::size_t start = 0;
  // A line break at the very end adds no empty line: "a\r\nb\n" gives "a" and "b". Empty lines in
  // between are kept.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The error code overload makes a path that cannot be examined count as not there instead of
// throwing. A folder is not a regular file and gives false too.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

// ---------------------------------------------------------------------------

TSymbianTarget::TSymbianTarget() : tasks_{sbtCompile, sbtCopyRsc, sbtCreateAif, sbtCreatePkg} {}

// Files that CountWork preprocessed stay on disk until Process takes them, so a target destroyed
// in between has to delete them here.
TSymbianTarget::~TSymbianTarget() {
  RemovePreprocessedFiles();
  FreeLinks();
}

// The tables are static because the field table keeps pointers to them; they are built on the
// first call and serve all targets. The SDK name needs hooks of its own, since a project without
// the attribute takes the default SDK name of the options, or an empty name when there are no
// options.
const TGsFieldTable* TSymbianTarget::GetFieldTable() const {
  static const TGsFieldHooks sdk{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"sdk", static_cast<const TSymbianTarget&>(o).sdk_, u"", true);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        TOptions* options = GlobalOptions();
        const WideString fallback = options ? options->Symbian.Sdks.GetDefaultName() : WideString();
        static_cast<TSymbianTarget&>(o).sdk_ = a.ReadString(u"sdk", fallback);
      },
      GsCopyMember<&TSymbianTarget::sdk_>,
      GsEqualMember<&TSymbianTarget::sdk_>,
      [](TGsObject& o) { static_cast<TSymbianTarget&>(o).sdk_.clear(); },
      [](TGsObject& o) { static_cast<TSymbianTarget&>(o).sdk_ = u"Series 60"; },
  };
  static const TGsPersistentField fields[] = {
      GsHookField(u"sdk", &sdk),
      GsField(u"define", &TSymbianTarget::define_),
      GsFlagField<&TSymbianTarget::tasks_, sbtCompile>(u"compile", true),
      GsFlagField<&TSymbianTarget::tasks_, sbtCopyRsc>(u"copyrsc", true),
      GsFlagField<&TSymbianTarget::tasks_, sbtCreateAif>(u"createaif", true),
      GsFlagField<&TSymbianTarget::tasks_, sbtCreatePkg>(u"createpkg", true),
  };
  static const TGsFieldTable table{TProjectTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

const TBitmap* TSymbianTarget::GetBitmap() const { return DataFormatBitmap("Symbian"); }

WideString TSymbianTarget::GetKindName() const { return LoadResString(SSymbianProjectKind); }

const TFileData& TSymbianTarget::GetFileType(int) const { return FileTypeTable[kSymbianProjectFileType]; }

const TFileData* TSymbianTarget::GetLocalizedFileType(int) const { return &FileTypeTable[kSymbianResourceFileType]; }

WideString TSymbianTarget::GetTaskCaption() const { return Format(SScanningFile, {Utf8ToWide(GetFileName())}); }

// --- settings -----------------------------------------------------------------

void TSymbianTarget::SetSdk(const WideString& name) {
  // An unchanged value returns before Modified, here as in the setters below, so setting the same
  // value again does not mark the project as changed.
  if (name == sdk_) return;
  sdk_ = name;
  // Asked for after sdk_ is assigned, so that an answer which depends on the SDK is that of the
  // new one.
  const TGsEncodingFamilies allowed = GetEncodingFamilies();
  for (int i = 0; i < EncodingCount(); ++i) {
    TEncodingItem* item = GetEncodingItem(i);
    if (!item) continue;
    const unsigned family = item->GetEncodingFamily();
    // The families form a bit set with one bit per family number. With allowed = 5 (bits 0 and 2),
    // an item of family 1 gives (5 >> 1) & 1 = 0 and falls through to the default encoding of its
    // language; families 0 and 2 keep their encoding.
    if ((allowed >> family) & 1u) continue;
    item->EncodingName = GetDefaultEncoding(item->LanguageCode);
  }
  Modified();
}

// Null when there are no options, so callers test the result before they use it.
TSymbianSdk* TSymbianTarget::GetSdk() const {
  TOptions* options = GlobalOptions();
  return options ? options->Symbian.Sdks.FindByName(sdk_, false) : nullptr;
}

void TSymbianTarget::SetDefine(const WideString& define) {
  if (define == define_) return;
  define_ = define;
  Modified();
}

void TSymbianTarget::SetBuildTasks(TSymbianBuildTasks tasks) {
  if (tasks == tasks_) return;
  tasks_ = tasks;
  Modified();
}

WideString TSymbianTarget::GetApplicationName() const { return Utf8ToWide(ExtractFileBaseName(GetFileName())); }

WideString TSymbianTarget::GetInstallationName() const {
  return Format(SSymbianApplicationName, {GetApplicationName()});
}

// --- the project file ------------------------------------------------------------

void TSymbianTarget::ReadMmp() {
  // A first UID or a resource script marks the project file as read, so every method that needs
  // its contents can call this first at little cost. A project file that gave neither is read
  // again on the next call.
  if (!uid1_.empty() || !resourceFiles_.empty()) return;
  includeFolders_.clear();
  preprocessedFiles_.clear();
  const std::string mmp = GetFileName();
  if (!FileExists(mmp)) throw EInOutError(SCannotOpenFile, {mmp, SystemErrorMessage(ENOENT)});
  const std::string folder = GetDirectory();
  const TSymbianSdk* sdk = GetSdk();
  std::string sourceFolder;
  for (const std::string& line : ReadByteLines(mmp)) {
    const std::string text = TrimmedBytes(line);
    // The keyword is the first word, compared without regard to case; the value is all the rest of
    // the line, so a value may contain blanks.
    std::size_t end = 0;
    while (end < text.size() && !IsBlankChar(text[end])) ++end;
    const std::string keyword = AsciiLowerCase(text.substr(0, end));
    const std::string value = TrimmedBytes(std::string_view(text).substr(end));
    if (keyword == "target") {
      targetName_ = value;
    } else if (keyword == "targetpath") {
      const std::string path = NormalizePathSeparators(value);
      const std::size_t slash = path.rfind('/');
      // Only the last part of the path is kept: "system/apps/demo" gives "demo".
      targetPath_ = slash == std::string::npos ? path : path.substr(slash + 1);
    } else if (keyword == "uid") {
      const std::vector<std::string> words = SplitBlanks(value);
      // One or two UIDs may stand on the line. A missing one becomes an empty string, which also
      // clears what an earlier line set.
      uid1_ = words.size() > 0 ? words[0] : std::string();
      uid2_ = words.size() > 1 ? words[1] : std::string();
    } else if (keyword == "sourcepath") {
      const std::string path = NormalizePathSeparators(value);
      // Applies to the resource lines that follow, until the next such statement; the order of the
      // lines in the project file therefore matters.
      sourceFolder = IsRelativePath(path) ? ::gs::MakeAbsolutePath(path, folder, true) : path;
    } else if (keyword == "resource" || keyword == "systemresource") {
      const std::string name = NormalizePathSeparators(value);
      if (name.empty()) continue;
      std::string script = name;
      if (IsRelativePath(name)) {
        // A relative script is looked for below the project file's folder first and below the
        // source folder second. If neither has it, the path below the source folder is kept, and
        // the script is listed even though it does not exist.
        script = ::gs::MakeAbsolutePath(name, folder, false);
        if (!FileExists(script) && !sourceFolder.empty()) script = ::gs::MakeAbsolutePath(name, sourceFolder, false);
      }
      resourceFiles_.push_back(script);
    } else if (keyword == "userinclude") {
      AddIncludeFolders(value, 0, sdk);
    } else if (keyword == "systeminclude") {
      AddIncludeFolders(value, 1, sdk);
    }
  }
  // Keeps one entry per script, at the same index. An empty entry means that no preprocessed file
  // is held for that script; CountWork and Process index both lists with the same number.
  preprocessedFiles_.assign(resourceFiles_.size(), std::string());
}

// Kind 0 fields are taken relative to the project file's folder; kind 1 fields are resolved
// through the SDK and are dropped without one. A word that starts with "//" begins a comment and
// ends the list. Folders that do not exist are left out, and the order of the rest is the order
// CollectDefines searches them in.
void TSymbianTarget::AddIncludeFolders(const std::string& value, int kind, const TSymbianSdk* sdk) {
  for (const std::string& word : SplitBlanks(value)) {
    if (word.rfind("//", 0) == 0) break;
    if (word == ".") continue;
    const std::string field = NormalizePathSeparators(word);
    std::string folder;
    if (kind == 0)
      folder = IsRelativePath(field) ? ::gs::MakeAbsolutePath(field, GetDirectory(), true) : field;
    else if (sdk)
      folder = ResolveSystemInclude(field, *sdk);
    if (!folder.empty() && IsDirectoryPath(folder)) includeFolders_.emplace_back(RemoveBackslash(folder), kind);
  }
}

// A system folder is looked for below the SDK first: the SDK root for a
// relative field (the current folder for an SDK without one), the SDK root
// and the root folder it lies below for an absolute one (\epoc32\include);
// then below the project file's folder.
std::string TSymbianTarget::ResolveSystemInclude(const std::string& field, const TSymbianSdk& sdk) const {
  const std::string root = RemoveBackslash(sdk.GetSdkRoot());
  const std::string project = GetDirectory();
  std::vector<std::string> candidates;
  if (IsRelativePath(field)) {
    if (sdk.Version < 2 && !root.empty()) candidates.push_back(root + "/" + field);
    std::error_code ec;
    if (sdk.Version >= 2) candidates.push_back((fs::current_path(ec) / field).string());
    candidates.push_back(project + "/" + field);
  } else {
    if (!root.empty()) candidates.push_back(root + field);
    for (const std::string& drive : SymbianEnvironment().Roots) {
      const std::string base = RemoveBackslash(drive);
      // With the root "/sdk/s60", a root folder "/sdk" and the field "/epoc32/include", this adds
      // "/sdk/epoc32/include". The base "/" is replaced by an empty string because the field
      // already starts with a slash.
      if (root.compare(0, base.size(), base) == 0) candidates.push_back((base == "/" ? std::string() : base) + field);
    }
    candidates.push_back(field);
    candidates.push_back(project + field);
  }
  // The first existing folder wins, so the order of the candidates above is the search order. An
  // empty result tells AddIncludeFolders to skip the field.
  for (const std::string& candidate : candidates)
    if (IsDirectoryPath(candidate)) return ::gs::MakeAbsolutePath(candidate, std::string(), false);
  return std::string();
}

// --- languages -------------------------------------------------------------------

void TSymbianTarget::GetLanguageDefines(std::vector<WideString>& defines) {
  // Must come first: it fills both the scripts and the include folders that CollectDefines
  // searches. The visited list is shared by all scripts, so a header they have in common is read
  // once.
  ReadMmp();
  std::vector<std::string> visited;
  for (const std::string& script : resourceFiles_) CollectDefines(script, defines, visited, 0);
}

// Walks a script and its includes depth first and appends each define where it is first met, so
// the list has no duplicates and follows the reading order. Files are told apart by their path as
// text.
void TSymbianTarget::CollectDefines(const std::string& file, std::vector<WideString>& defines,
                                    std::vector<std::string>& visited, int depth) {
  // Files including each other are read once; the depth bounds a chain.
  if (depth > limits::kMaxNestingDepth) return;
  for (const std::string& seen : visited)
    if (seen == file) return;
  visited.push_back(file);
  const std::string folder = fs::path(file).parent_path().string();
  for (const std::string& raw : ReadByteLines(file)) {
    const std::string line = TrimmedBytes(raw);
    std::string rest;
    if (line.rfind("#ifdef", 0) == 0)
      rest = line.substr(6);
    else if (line.rfind("#elif defined", 0) == 0)
      rest = line.substr(13);
    // The character after the directive must be a blank or a parenthesis, so a longer word that
    // merely starts the same way is not taken for it.
    if (!rest.empty() && (IsBlankChar(rest.front()) || rest.front() == '(')) {
      std::string define = TrimmedBytes(rest);
      // Only the first define of a condition is taken. "(LANGUAGE_02) || defined(X)" is cut at the
      // blank to "(LANGUAGE_02)", and the steps below remove the parentheses.
      define = define.substr(0, define.find_first_of(" \t"));
      // "#elif defined(LANGUAGE_02)" names the define in parentheses.
      if (!define.empty() && define.front() == '(') define.erase(0, 1);
      define = define.substr(0, define.find(')'));
      // Names that contain "debug" in any case are not offered as languages.
      if (define.empty() || AsciiLowerCase(define).find("debug") != std::string::npos) continue;
      const WideString wide = Utf8ToWide(define);
      bool known = false;
      for (const WideString& d : defines) known = known || d == wide;
      if (!known) defines.push_back(wide);
      continue;
    }
    if (line.rfind("#include", 0) != 0) continue;
    // Only names in double quotes are followed; an include in angle brackets has no quote and is
    // passed over.
    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) continue;
    const std::string name = NormalizePathSeparators(line.substr(open + 1, close - open - 1));
    const std::string extension = AsciiLowerCase(fs::path(name).extension().string());
    // Headers with these extensions are not searched for defines.
    if (name.empty() || extension == ".rh" || extension == ".rsg" || extension == ".hrh") continue;
    // The folder of the including file comes before the include folders, and the first file found
    // ends the search. User and system folders are treated alike here.
    std::vector<std::string> candidates{::gs::MakeAbsolutePath(name, folder, false)};
    for (const auto& [include, kind] : includeFolders_) {
      (void)kind;
      candidates.push_back(::gs::MakeAbsolutePath(name, include, false));
    }
    for (const std::string& candidate : candidates)
      if (FileExists(candidate)) {
        CollectDefines(candidate, defines, visited, depth + 1);
        break;
      }
  }
}

// Takes the first run of digits in the name as the Symbian language number: "LANGUAGE_02" gives 2.
// A name without digits goes into the range test as 99. The result is empty when the number is
// that of slOther or lies outside the language table.
AnsiString TSymbianTarget::GetLanguageOfDefine(const WideString& define) {
  std::size_t i = 0;
  while (i < define.size() && !(define[i] >= u'0' && define[i] <= u'9')) ++i;
  int number = 99;
  if (i < define.size()) {
    number = 0;
    // The bound keeps a long run of digits from overflowing the integer: "123456" stops at 1234.
    for (; i < define.size() && define[i] >= u'0' && define[i] <= u'9' && number < 1000; ++i)
      number = number * 10 + (define[i] - u'0');
  }
  if (number == slOther || number >= kSymbianLanguageCount) return AnsiString();
  return SymbianLanguageToLocaleCode(static_cast<TGsSymbianLanguage>(number));
}

int TSymbianTarget::SymbianNumberOf(const TGsProjectLanguage& language) {
  return CultureSymbianLanguage(language.GetLanguageCode(), language.GetCountryCode(), language.GetScript(),
                                language.GetVariant());
}

// --- scan and build --------------------------------------------------------------------

void TSymbianTarget::RemovePreprocessedFiles() {
  for (std::string& file : preprocessedFiles_) {
    if (file.empty()) continue;
    std::error_code ec;
    fs::remove(file, ec);
    file.clear();
  }
}

bool TSymbianTarget::CountWork(bool build, int& count) {
  count = 0;
  ReadMmp();
  // Files of an earlier count that were never processed are deleted before their entries are
  // overwritten below.
  RemovePreprocessedFiles();
  // Without an SDK nothing can be preprocessed; Process reports it.
  if (!GetSdk()) return true;
  try {
    for (std::size_t i = 0; i < resourceFiles_.size(); ++i) {
      if (IsExcluded(resourceFiles_[i])) continue;
      preprocessedFiles_[i] = Preprocess(resourceFiles_[i]);
      // Each script counts one step for itself, one per preprocessed line and one more on a build:
      // 200 lines make 201 steps for a scan and 202 for a build.
      count += 1 + CountFileLines(preprocessedFiles_[i]) + (build ? 1 : 0);
    }
  } catch (...) {
    // A script that fails leaves none of the files made before it behind; the error itself goes on
    // to the caller.
    RemovePreprocessedFiles();
    throw;
  }
  return true;
}

void TSymbianTarget::Process(bool build) {
  // Set up before anything can throw, so files still listed for scripts not yet reached are
  // deleted on every way out.
  TGsScopeExit cleanUp([this] { RemovePreprocessedFiles(); });
  if (!GetSdk()) throw Exception(SNoSymbianSdkToScan);
  ReadMmp();
  for (std::size_t i = 0; i < resourceFiles_.size(); ++i) {
    const std::string& script = resourceFiles_[i];
    if (IsExcluded(script)) continue;
    auto* node = FindOrCreateNodeOf<TSymbianResourceFileNode>(Utf8ToWide(MakeRelativePath(script)));
    // Empty when CountWork did not run before; otherwise the file it made is used and the
    // preprocessor does not run twice.
    if (preprocessedFiles_[i].empty()) preprocessedFiles_[i] = Preprocess(script);
    const std::string preprocessed = preprocessedFiles_[i];
    // The file node deletes the file, whatever happens.
    preprocessedFiles_[i].clear();
    node->ProcessFile(script, preprocessed);
  }
  // Stored on a scan as well as on a build, and before the package and AIF files are created.
  // TargetRowText can read them back by these names.
  AddStringLink(u"GsInstallationName", GetInstallationName());
  AddStringLink(u"GsApplicationName", GetApplicationName());
  if (!build) return;
  if (tasks_.Has(sbtCreatePkg)) CreatePkg();
  if (tasks_.Has(sbtCreateAif)) CreateAif();
}

// A null language stands for the original; RunLocalized passes null as well when the target has no
// document.
void TSymbianTarget::RunOriginal() { RunInEmulator(nullptr); }

void TSymbianTarget::RunLocalized() {
  TDocument* document = GetDocument();
  RunInEmulator(document ? document->GetCurrentLanguage() : nullptr);
}

// Empty when there is no link of that name or when the link is not a string link.
WideString TSymbianTarget::TargetRowText(const WideString& name) const {
  const auto* link = dynamic_cast<const TStringLink*>(FindLink(name));
  return link ? link->GetDisplayText() : WideString();
}

// ---------------------------------------------------------------------------

void RegisterSymbianTarget() {
  // The initializer of a local static runs once, even with calls from several threads, so repeated
  // calls do not register the nodes and the target again.
  static const bool once = [] {
    RegisterSymbianNodes();
    RegisterTarget<TSymbianTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
