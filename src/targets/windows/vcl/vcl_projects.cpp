/*
 * Reads the project files, ".dof" settings and unit sources of Delphi and C++Builder programs to
 * find a program's output file and which form class descends from which. TVclProject holds the
 * forms; Load and AddForm must come before ResolveAncestors. That call asks three sources in turn:
 * the project's units, its search path and the IDE's library path from the registry. It hands each
 * one to LinkForms as a lookup from class name to ancestor class name. A form linked through one
 * source leaves the top-level list, so later sources see only the forms still open.
 */
#include "targets/windows/vcl/vcl_projects.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/object_strings.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "project/document/task.h"
#include "targets/windows/vcl/vcl_limits.h"

namespace gs {

namespace vcl_projects {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The folder of a path with '\' or '/' separators, without the separator.
std::string FolderOf(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

// The last dot ends the name, so "C:\p\App.v2.dpr" gives "App.v2". The folder is cut off first;
// otherwise a dot in a folder name could be taken for the start of the extension.
std::string BaseNameOf(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  std::string name = at == std::string::npos ? path : path.substr(at + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtensionOf(const std::string& path) {
  // A dot left of the last separator belongs to a folder: "my.app/main" has its dot at 2 and its
  // slash at 6, so the result is empty. Otherwise the dot is part of the result, as in ".dpr".
  const std::size_t slash = path.find_last_of("\\/");
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : path.substr(dot);
}

// Folders are written with '/', the separator of the system.
std::string Normalized(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string Trimmed(std::string_view s) {
  std::string t(s);
  TrimInPlace(t);
  return t;
}

// Case-sensitive, unlike FindNoCase: the clause words of a project file match in lower case only.
bool ContainsText(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Case-blind search of a needle in a line.
std::size_t FindNoCase(const std::string& text, const std::string& needle, std::size_t from = 0) {
  // FindAncestor cuts the original line at the returned position, so lower-casing must leave each
  // byte in its place.
  const std::string lower = AsciiLowerCase(text);
  return lower.find(AsciiLowerCase(needle), from);
}

bool FileExists(const std::string& path) {
  // With an error code argument, a missing or unreachable path gives false instead of an
  // exception. A folder gives false as well.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Raises on a read failure, with the file name and the system's message, whereas
// TVclIniFile::LoadFromFile reports the same failure through its result.
std::string ReadText(const std::string& fileName) {
  std::string bytes;
  const int error = ReadFileContents(fileName, bytes);
  if (error != 0)
    throw ETextFileError(STextOpenError, {Utf8ToWide(fileName), Utf8ToWide(std::generic_category().message(error))});
  return bytes;
}

// A line is stored when its line break is met, so blank lines keep their place: "a\r\n\nb" gives
// "a", "" and "b". Once kMaxVclProjectLines lines are stored, the rest of the text is dropped
// without an error.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (lines.size() >= limits::kMaxVclProjectLines) return lines;
    } else {
      line += c;
    }
  }
  // Keeps a last line that has no line break. A text that ends in one gets no extra empty line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

int VersionField(const std::string& version, std::size_t field) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < field; ++i) {
    start = version.find('.', start);
    if (start == std::string::npos) return -1;
    ++start;
  }
  const std::size_t end = version.find('.', start);
  return StrToInt(Trimmed(version.substr(start, end == std::string::npos ? std::string::npos : end - start)));
}

}  // namespace vcl_projects


// ---------------------------------------------------------------------------
// Small helpers

std::vector<std::string> ReadTextLines(const std::string& fileName) { return vcl_projects::SplitLines(vcl_projects::ReadText(fileName)); }

// The new extension brings its own dot: "/p/App.dpr" with ".dof" loses its last four characters
// and becomes "/p/App.dof". A name without an extension just gets the new one appended.
std::string ChangeFileExtension(const std::string& fileName, const std::string& extension) {
  const std::string current = vcl_projects::ExtensionOf(fileName);
  return fileName.substr(0, fileName.size() - current.size()) + extension;
}

// A path that starts with a separator or has ':' as its second character counts as absolute, and
// only its separators change. Others are joined to the folder, and ".." is resolved in the text
// without looking at the disk: "/p/src" and "..\lib\U.pas" give "/p/lib/U.pas". With a relative
// folder the result stays relative.
std::string AbsolutePathAgainst(const std::string& folder, const std::string& path) {
  std::string p = vcl_projects::Normalized(path);
  if (!p.empty() && (p[0] == '/' || (p.size() > 1 && p[1] == ':'))) return p;
  const std::filesystem::path joined = std::filesystem::path(vcl_projects::Normalized(folder)) / p;
  return joined.lexically_normal().string();
}

// Finishes one child's whole subtree before the next child, so a deep match in an early branch
// wins over a shallow one in a later branch. A null tag gives null, so callers can pass a root
// without checking it.
TGsXmlTag* FindElement(TGsXmlTag* tag, std::u16string_view name) {
  if (!tag) return nullptr;
  if (tag->Name == name) return tag;
  for (int i = 0; i < tag->ChildCount(); ++i)
    if (TGsXmlTag* found = FindElement(tag->GetChild(i), name)) return found;
  return nullptr;
}

// Replaces the earlier entries. Lines before the first section header get an empty section name,
// and repeated names are all kept in file order.
void TVclIniFile::LoadFromText(std::string_view text) {
  entries_.clear();
  std::string section;
  for (const std::string& raw : vcl_projects::SplitLines(text)) {
    const std::string line = vcl_projects::Trimmed(raw);
    if (line.empty() || line[0] == ';') continue;
    // One character cannot be both brackets, so the line has at least two here and size() - 2
    // cannot wrap.
    if (line.front() == '[' && line.back() == ']') {
      section = vcl_projects::Trimmed(line.substr(1, line.size() - 2));
      continue;
    }
    // Only the first '=' splits, so "A=b=c" has the name "A" and the value "b=c". Lines without
    // one are skipped.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries_.push_back({section, vcl_projects::Trimmed(line.substr(0, equals)), vcl_projects::Trimmed(line.substr(equals + 1))});
  }
}

bool TVclIniFile::LoadFromFile(const std::string& fileName) {
  // Clearing before the checks means a failed load leaves no entries, and ReadString then returns
  // its defaults. TDelphiProjectFile::Parse relies on this and ignores the result.
  entries_.clear();
  if (!vcl_projects::FileExists(fileName)) return false;
  std::string bytes;
  if (ReadFileContents(fileName, bytes) != 0) return false;
  LoadFromText(bytes);
  return true;
}

// The first match wins when a name is repeated. An entry with an empty value returns that empty
// value, not the default.
std::string TVclIniFile::ReadString(std::string_view section, std::string_view name, const std::string& def) const {
  for (const TEntry& e : entries_)
    if (SameAsciiText(e.Section, section) && SameAsciiText(e.Name, name)) return e.Value;
  return def;
}

std::vector<std::string> TVclIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> values;
  for (const TEntry& e : entries_)
    if (SameAsciiText(e.Section, section)) values.push_back(e.Value);
  return values;
}

// ---------------------------------------------------------------------------
// Project files

TVclProjectFile::~TVclProjectFile() = default;

void TVclProjectFile::Load(const std::string& fileName) {
  fileName_ = fileName;
  if (fileName.empty()) return;
  // Parse appends to items_ and sets the output file only when it finds one, so without this step
  // results of the previous project would remain.
  items_.clear();
  outputFileName_.clear();
  Parse();
}

std::string TVclProjectFile::GetProjectName() const { return vcl_projects::BaseNameOf(fileName_); }

// The first item of that class wins. The pointer refers into items_, so it must not be kept across
// another Load.
const TVclProjectItem* TVclProjectFile::FindItem(const AnsiString& className) const {
  for (const TVclProjectItem& item : items_)
    if (SameAsciiText(item.ClassName, className)) return &item;
  return nullptr;
}

std::string TDelphiProjectFile::GetSearchPath() const {
  TVclIniFile dof;
  if (!dof.LoadFromFile(ChangeFileExtension(fileName_, ".dof"))) return {};
  return dof.ReadString("Directories", "SearchPath");
}

// Both loops share the index i. The first stops on the line with the clause word without consuming
// it, and the second starts on that same line, so a unit named there is still read.
void TDelphiProjectFile::Parse() {
  const std::vector<std::string> lines = ReadTextLines(fileName_);
  const std::string folder = vcl_projects::FolderOf(fileName_);
  std::size_t i = 0;
  // 1. The output file, up to the uses clause.
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (vcl_projects::ContainsText(line, "uses") || vcl_projects::ContainsText(line, "contains")) break;
    const std::string trimmed = vcl_projects::Trimmed(line);
    std::string extension;
    // Searching backwards from position 0 tests only the start of the line. Lines that begin with
    // neither word set no output file.
    if (trimmed.rfind("program", 0) == 0)
      extension = ".exe";
    else if (trimmed.rfind("library", 0) == 0)
      extension = ".dll";
    if (extension.empty()) continue;
    TVclIniFile dof;
    dof.LoadFromFile(ChangeFileExtension(fileName_, ".dof"));
    const std::string outputDir = dof.ReadString("Directories", "OutputDir");
    const std::string base = vcl_projects::BaseNameOf(fileName_);
    // An empty directory puts the output beside the project file. A relative one starts at the
    // project's folder: "bin" with "/p/App.dpr" gives "/p/bin/App.exe". An absolute one is used as
    // it stands.
    if (outputDir.empty())
      outputFileName_ = ChangeFileExtension(fileName_, extension);
    else if (!vcl_projects::IsSeparator(outputDir[0]) && !(outputDir.size() > 1 && outputDir[1] == ':'))
      outputFileName_ = AbsolutePathAgainst(folder, outputDir + "/" + base + extension);
    else
      outputFileName_ = vcl_projects::Normalized(outputDir + "/" + base + extension);
  }
  // 2. The units, up to the line that ends the clause.
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // In a line such as "Unit1 in 'src\Unit1.pas' {Form1: TFrame}," the quotes hold the unit's
    // path, and the name in braces gives the class "TForm1". A line without a brace after the path
    // adds no item.
    const std::size_t open = line.find('\'');
    const std::size_t close = open == std::string::npos ? std::string::npos : line.find('\'', open + 1);
    if (close != std::string::npos) {
      const std::string unit = AbsolutePathAgainst(folder, line.substr(open + 1, close - open - 1));
      const std::size_t brace = line.find('{', close);
      if (brace != std::string::npos) {
        const std::size_t end = line.find('}', brace);
        const std::size_t colon = line.find(':', brace);
        // A colon ends the name only when it comes before the closing brace. With neither of them,
        // the name runs to the end of the line.
        const std::size_t stop = colon != std::string::npos && (end == std::string::npos || colon < end) ? colon : end;
        TVclProjectItem item;
        item.FormFile = ChangeFileExtension(unit, ".dfm");
        item.ClassName = "T" + vcl_projects::Trimmed(line.substr(brace + 1, stop == std::string::npos ? std::string::npos : stop - brace - 1));
        item.AncestorClassName = FindAncestor(unit, item.ClassName);
        items_.push_back(std::move(item));
      }
    }
    // Tested after the unit is taken, since the last unit usually shares its line with the
    // semicolon.
    if (vcl_projects::ContainsText(line, ";")) break;
  }
}

AnsiString TDelphiProjectFile::FindAncestor(const std::string& unitFile, const AnsiString& className) {
  if (!vcl_projects::FileExists(unitFile)) return {};
  const std::vector<std::string> lines = ReadTextLines(unitFile);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::size_t at = std::string::npos;
    // A name followed by a blank also turns up in other code, so this form counts only on a line
    // that holds "class". A tab or '=' after the name is accepted without that condition.
    if (vcl_projects::FindNoCase(line, "class") != std::string::npos) at = vcl_projects::FindNoCase(line, className + " ");
    if (at == std::string::npos) at = vcl_projects::FindNoCase(line, className + "\t");
    if (at == std::string::npos) at = vcl_projects::FindNoCase(line, className + "=");
    if (at == std::string::npos) continue;
    std::string text = line.substr(at);
    // A declaration may run over several lines, so the following ones are joined on until a ')' or
    // ';' closes it.
    for (std::size_t j = i + 1; j < lines.size() && !vcl_projects::ContainsText(text, ")") && !vcl_projects::ContainsText(text, ";"); ++j)
      text += lines[j];
    // In "TForm1 = class(TForm)" p starts at 6, after the name, moves to the '=' at 7, "class" at
    // 9 and '(' at 14, and ends at 15, where "TForm" begins.
    std::size_t p = className.size();
    auto skipBlanks = [&] {
      while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    };
    skipBlanks();
    p += 1;  // "="
    skipBlanks();
    p += 5;  // "class"
    skipBlanks();
    p += 1;  // "("
    // substr raises an exception for a start beyond the end, so a text that is too short must be
    // dropped here.
    if (p > text.size()) continue;
    const std::size_t close = text.find(')', p);
    const AnsiString ancestor = vcl_projects::Trimmed(text.substr(p, close == std::string::npos ? std::string::npos : close - p));
    // The forward declaration "TForm1 = class;" has 15 characters and leaves nothing from position
    // 15 on, so the search continues to the full declaration further down.
    if (!ancestor.empty()) return ancestor;
  }
  return {};
}

// Load has already cleared the output name, so it stays empty when the XML does not load or has no
// MACROS element. The first PROJECT child decides. This reader fills no items.
void TCBuilderProjectFile::Parse() {
  TGsXmlFile xml;
  if (!xml.LoadFromFile(fileName_)) return;
  TGsXmlTag* macros = FindElement(xml.Root, u"MACROS");
  if (!macros) return;
  for (int i = 0; i < macros->ChildCount(); ++i) {
    TGsXmlTag* child = macros->GetChild(i);
    if (child && child->Name == u"PROJECT") {
      outputFileName_ = AbsolutePathAgainst(vcl_projects::FolderOf(fileName_), WideToUtf8(child->Attributes.ReadString(u"value")));
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Search paths

void TVclSearchPath::ScanUnitText(const std::string& unitFile, const std::string& text,
                                  std::vector<TVclPathItem>& items) {
  // The search resumes one character after each hit, so every occurrence is tested. One without
  // '=' before it, as in "class procedure", is dropped.
  for (std::size_t at = text.find("class"); at != std::string::npos; at = text.find("class", at + 1)) {
    // Back from the character before "class": only blanks before an "=".
    std::size_t p = at;
    while (p > 0 && text[p - 1] == ' ') --p;
    if (p == 0 || text[p - 1] != '=') continue;
    --p;
    while (p > 0 && text[p - 1] == ' ') --p;
    std::size_t start = p;
    // The name is the unbroken run of characters before the '=', so "  TForm2 = class(TForm1)"
    // yields the name "TForm2" and the parent "TForm1".
    while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\n' && text[start - 1] != '\r' &&
           text[start - 1] != '\t')
      --start;
    const std::string name = vcl_projects::Trimmed(text.substr(start, p - start));
    // Forward from the sixth character after the start of "class".
    const std::size_t open = text.find('(', at + 5);
    if (open == std::string::npos) continue;
    const std::size_t close = text.find(')', open + 1);
    if (close == std::string::npos) continue;
    if (name.empty()) continue;
    items.push_back({unitFile, name, vcl_projects::Trimmed(text.substr(open + 1, close - open - 1))});
  }
}

// Replaces both lists. Form files are collected in the order of the path's folders and scanned in
// that order, which decides which of two classes of the same name FindItem returns.
void TVclSearchPath::Load(const std::string& searchPath) {
  items_.clear();
  formFiles_.clear();
  const std::string base = vcl_projects::FolderOf(baseFileName_);
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    const std::size_t end = searchPath.find(';', start);
    const std::string entry = vcl_projects::Trimmed(searchPath.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // After the last entry start becomes size() + 1 and ends the loop. A start equal to size() is
    // still allowed and yields the empty entry after a trailing ';', which is skipped.
    start = end == std::string::npos ? searchPath.size() + 1 : end + 1;
    if (entry.empty()) continue;
    // Without a base folder, relative entries are taken from the current directory.
    const std::string folder = AbsolutePathAgainst(base.empty() ? "." : base, entry);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) continue;
    std::vector<std::string> found;
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
      const std::string name = file.path().filename().string();
      if (file.is_regular_file(ec) && SameAsciiText(vcl_projects::ExtensionOf(name), ".dfm")) found.push_back(folder + "/" + name);
    }
    // A directory iterator promises no order. Sorting within each folder keeps the result the same
    // from run to run, while the folders keep the order of the path.
    std::sort(found.begin(), found.end());
    formFiles_.insert(formFiles_.end(), found.begin(), found.end());
  }
  for (const std::string& form : formFiles_) {
    // Only a unit beside a form file of the same name is scanned; a ".pas" without its ".dfm" is
    // left out.
    const std::string unit = ChangeFileExtension(form, ".pas");
    if (!vcl_projects::FileExists(unit)) continue;
    ScanUnitText(unit, vcl_projects::ReadText(unit), items_);
  }
}

const TVclPathItem* TVclSearchPath::FindItem(const AnsiString& className) const {
  for (const TVclPathItem& item : items_)
    if (SameAsciiText(item.ClassName, className)) return &item;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Development projects

TVclProject::TVclProject() = default;
TVclProject::~TVclProject() = default;

void TVclProject::Load(const std::string& fileName) {
  if (fileName == fileName_) return;
  fileName_ = fileName;
  const std::string extension = AsciiLowerCase(vcl_projects::ExtensionOf(fileName));
  if (extension == ".dpr") {
    // This kind stands unless the ".dof" file gives major version 6. A missing file, an empty
    // version or another number leaves it unchanged.
    kind_ = vpkDelphi7;
    TVclIniFile dof;
    if (dof.LoadFromFile(ChangeFileExtension(fileName, ".dof"))) {
      const std::string version = dof.ReadString("FileVersion", "Version");
      if (!version.empty()) {
        const int major = vcl_projects::VersionField(version, 0);
        if (major == 6) kind_ = vpkDelphi6;
        if (major == 7) kind_ = vpkDelphi7;
      }
    }
  } else if (extension == ".bpr") {
    kind_ = vpkCBuilder6;
    TGsXmlFile xml;
    if (vcl_projects::FileExists(fileName) && xml.LoadFromFile(fileName))
      if (TGsXmlTag* macros = FindElement(xml.Root, u"MACROS"))
        for (int i = 0; i < macros->ChildCount(); ++i) {
          TGsXmlTag* child = macros->GetChild(i);
          if (!child || child->Name != u"VERSION") continue;
          const std::string version = WideToUtf8(child->Attributes.ReadString(u"value"));
          if (version.find('.') == std::string::npos) break;
          // The number wanted is the second field: "BCB.05.03" gives "05" and so vpkCBuilder5.
          // Numbers other than 5 leave vpkCBuilder6 in place.
          const int minor = vcl_projects::VersionField(version, 1);
          if (minor == 5) kind_ = vpkCBuilder5;
          if (minor == 6) kind_ = vpkCBuilder6;
          break;
        }
  } else if (extension == ".bdsproj") {
    kind_ = vpkBds;
  } else {
    kind_ = vpkNone;
  }
}

std::string TVclProject::MainFileName() const {
  return kind_ == vpkBds ? ChangeFileExtension(fileName_, ".dpr") : fileName_;
}

// The forms are held through unique_ptr, so the raw pointers in topLevel_, Ancestor and Derived
// stay valid when forms_ grows. Each form starts at the top level until LinkForms finds its
// ancestor.
TVclProjectForm* TVclProject::AddForm(const WideString& name, bool inherited) {
  auto form = std::make_unique<TVclProjectForm>();
  form->Name = name;
  form->Inherited = inherited;
  TVclProjectForm* raw = form.get();
  forms_.push_back(std::move(form));
  topLevel_.push_back(raw);
  return raw;
}

TVclProjectForm* TVclProject::FindForm(const WideString& name) const {
  for (const auto& form : forms_)
    if (SameAsciiText(form->Name, name)) return form.get();
  return nullptr;
}

// find turns a form's name into its ancestor's class name, or into an empty string when the source
// does not know it; the form then stays at the top level for the next source. Form names must
// therefore be class names as the units write them. The ancestor is looked up among all forms, so
// it may already be linked itself.
template <class Find>
void TVclProject::LinkForms(const Find& find) {
  TTask* task = GlobalTask();
  // Runs from the end so that erasing element i shifts only elements already handled. Derived
  // therefore receives the forms in reverse of their top-level order.
  for (std::size_t i = topLevel_.size(); i-- > 0;) {
    if (task) task->Step();
    TVclProjectForm* form = topLevel_[i];
    if (!form->Inherited) continue;
    const AnsiString ancestorClass = find(WideToUtf8(form->Name));
    if (ancestorClass.empty()) continue;
    TVclProjectForm* ancestor = FindForm(Utf8ToWide(ancestorClass));
    if (!ancestor || ancestor == form) continue;
    // A form never becomes its own ancestor's ancestor.
    bool loop = false;
    // If B already has A as its ancestor and A is now to go under B, the walk from B reaches A and
    // the link is refused. Since no link closes a circle, this walk always ends.
    for (TVclProjectForm* a = ancestor; a; a = a->Ancestor) loop = loop || a == form;
    if (loop) continue;
    form->Ancestor = ancestor;
    ancestor->Derived.push_back(form);
    topLevel_.erase(topLevel_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::string TVclProject::LibraryKey(TVclProjectKind kind) {
  switch (kind) {
    case vpkCBuilder5: return "\\Software\\Borland\\C++Builder\\5.0\\Library";
    case vpkCBuilder6: return "\\Software\\Borland\\C++Builder\\6.0\\Library";
    case vpkDelphi6: return "\\Software\\Borland\\Delphi\\6.0\\Library";
    case vpkDelphi7: return "\\Software\\Borland\\Delphi\\7.0\\Library";
    case vpkBds: return "\\Software\\Borland\\BDS\\2.0\\Library";
    default: return {};
  }
}

// The order of the sources sets their priority: the first one that leads to a known form fixes the
// link, and later passes do not visit that form again.
void TVclProject::ResolveAncestors() {
  const std::string main = MainFileName();
  TDelphiProjectFile project;
  // When the main file is missing the project has no items, and the first pass links nothing.
  if (vcl_projects::FileExists(main)) project.Load(main);
  // 1. The forms of the project file.
  LinkForms([&](const AnsiString& name) {
    const TVclProjectItem* item = project.FindItem(name);
    return item ? item->AncestorClassName : AnsiString();
  });
  // 2. The project's search path.
  TVclSearchPath searchPath(main);
  searchPath.Load(project.GetSearchPath());
  LinkForms([&](const AnsiString& name) {
    const TVclPathItem* item = searchPath.FindItem(name);
    return item ? item->ParentClassName : AnsiString();
  });
  // 3. The IDE's library path.
  const std::string key = LibraryKey(kind_);
  // vpkNone has no key, so such a project is resolved from the first two sources only.
  if (key.empty()) return;
  TRegistry registry;
  if (!registry.OpenKeyReadOnly(key)) return;
  // Relative folders of the library path start at the project's folder, as those of the search
  // path do.
  TVclSearchPath library(main);
  library.Load(registry.ReadString("Search Path"));
  LinkForms([&](const AnsiString& name) {
    const TVclPathItem* item = library.FindItem(name);
    return item ? item->ParentClassName : AnsiString();
  });
}

}  // namespace gs
