/*
 * Reads Visual Studio and Borland project files, solutions and project groups, and takes from them
 * the member projects, resource files, assembly name, root namespace and assembly version. The
 * file extension picks a row of a fixed table, and that row supplies the XML element, designer
 * kind and assembly info name for the later calls. The XML readers go through LoadXml and Child,
 * where a missing file or element ends as null; a reader then stops and its outputs keep what they
 * hold so far. Relative names are resolved against the folder of the file that contains them.
 * Apart from one list built at first use, nothing is kept between calls.
 */
#include "targets/windows/dotnet/net_project_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/debug_log.h"
#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/task.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_resource_files.h"

namespace gs {

namespace fs = std::filesystem;

// The names stand in the order of the enum and are what is stored for the project type, so
// renaming one affects saved projects.
const TGsTypeInfo VisualStudioNetProjectType{
    u"TVisualStudioNetProject",
    TGsTypeInfo::kEnumeration,
    {u"vsnpCSharp", u"vsnpVisualBasic", u"vsnpJSharp", u"vsnpEmbeddedCSharp", u"vsnpEmbeddedVisualBasic"}};

namespace net_project_files {

struct TKindRow {
  const char* Extension;
  const char16_t* LanguageElement;
  int DesignerKind;
  const char* AssemblyInfo;
  TSourceCodeLanguage Language;
};

// The row number is the enum value: ProjectKindOfFile turns the index into a kind and Row does the
// reverse. A new kind needs the same position here, in the enum and in VisualStudioNetProjectType.
// The element names must keep their exact case, because Child compares them exactly.
constexpr TKindRow kKinds[] = {
    {".csproj", u"CSHARP", 1, "AssemblyInfo.cs", sclCSharp},
    {".vbproj", u"VisualBasic", 2, "AssemblyInfo.vb", sclBasic},
    {".vjsproj", u"VISUALJSHARP", 3, "AssemblyInfo.jsl", sclJava},
    {".csdproj", u"ECSHARP", 1, "AssemblyInfo.cs", sclCSharp},
    {".vbdproj", u"EVisualBasic", 2, "AssemblyInfo.vb", sclBasic},
};

// A value outside the table gets the C# row, so callers need no check of their own.
const TKindRow& Row(TVisualStudioNetProject kind) {
  return kKinds[kind < std::size(kKinds) ? kind : vsnpCSharp];
}

// The error code overload makes an unreachable path count as missing instead of throwing. A
// directory is no file either.
bool FileExists(const std::string& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

std::string BaseName(const std::string& file) { return fs::path(NormalizePathSeparators(file)).stem().string(); }

std::string FolderOf(const std::string& file) { return fs::path(NormalizePathSeparators(file)).parent_path().string(); }

// A name from a project file, made absolute against the project's folder.
std::string Absolute(const WideString& name, const std::string& projectFile) {
  // Forms\Main.resx in C:\App\App.csproj becomes C:\App\Forms\Main.resx.
  return MakeAbsolutePath(NormalizePathSeparators(WideToUtf8(name)), FolderOf(projectFile), false);
}

// Nil unless the file can be read as XML; a syntax error raises the
// reader's exception.
std::unique_ptr<TGsXmlFile> LoadXml(const std::string& file) {
  if (!FileExists(file)) return nullptr;
  auto xml = std::make_unique<TGsXmlFile>();
  if (!xml->LoadFromFile(file) || !xml->Root) return nullptr;
  return xml;
}

// The first child element of that name (exact), nil when none.
TGsXmlTag* Child(TGsXmlTag* tag, std::u16string_view name) {
  // Accepting null lets lookups be nested, as in Build and then Settings, with a single check at
  // the end.
  if (!tag) return nullptr;
  for (int i = 0; i < tag->ChildCount(); ++i) {
    if (!IsXmlElementNode(tag->ChildKind(i))) continue;
    TGsXmlTag* child = tag->GetChild(i);
    if (child && child->Name == name) return child;
  }
  return nullptr;
}

// A file with a locale code in its name, such as Main.de.resx, counts as a translation. Both
// project readers leave it out, since it would otherwise be taken as an original to localize.
bool CarriesLocale(const std::string& file) { return !GetFileLocaleCode(file).empty(); }

bool HasExtensionIgnoringCase(const std::string& file, std::string_view extension) {
  return SameAsciiText(fs::path(file).extension().string(), extension);
}

}  // namespace net_project_files


// Compares without regard to ASCII case, so App.VBPROJ is row 1, Visual Basic. An unknown
// extension counts as C#.
TVisualStudioNetProject ProjectKindOfFile(const std::string& file) {
  const std::string extension = fs::path(NormalizePathSeparators(file)).extension().string();
  for (std::size_t i = 0; i < std::size(net_project_files::kKinds); ++i)
    if (SameAsciiText(extension, net_project_files::kKinds[i].Extension)) return static_cast<TVisualStudioNetProject>(i);
  return vsnpCSharp;
}

WideString ProjectLanguageElement(TVisualStudioNetProject kind) { return net_project_files::Row(kind).LanguageElement; }

int DesignerKindOfProject(TVisualStudioNetProject kind) { return net_project_files::Row(kind).DesignerKind; }

TSourceCodeLanguage SourceCodeLanguageOfProject(TVisualStudioNetProject kind) { return net_project_files::Row(kind).Language; }

// Compares the file name alone, so Properties\AssemblyInfo.cs matches as well as one beside the
// project.
bool IsAssemblyInfoFile(const std::string& file, TVisualStudioNetProject kind) {
  return SameAsciiText(fs::path(NormalizePathSeparators(file)).filename().string(), net_project_files::Row(kind).AssemblyInfo);
}

// Needs both a matching extension and a matching action: Strings.txt is taken as None or
// EmbeddedResource, but not as Content.
bool IsResourceItem(const std::string& file, std::u16string_view buildAction) {
  const std::string extension = AsciiLowerCase(fs::path(file).extension().string());
  if (extension != ".resx" && extension != ".txt") return false;
  return SameAsciiText(buildAction, u"None") || SameAsciiText(buildAction, u"EmbeddedResource");
}

// Handles two formats: the older one with a language element under the root, and the one with
// PropertyGroup elements. When neither is found, or the file is missing, both names stay as the
// caller passed them.
void ReadVsProjectSettings(const std::string& file, const WideString& languageElement, WideString& assemblyName,
                           WideString& rootNamespace) {
  if (languageElement.empty() || !net_project_files::FileExists(file)) return;
  std::unique_ptr<TGsXmlFile> xml = net_project_files::LoadXml(file);
  if (!xml) return;
  const WideString base = Utf8ToWide(net_project_files::BaseName(file));
  // The presence of the language element decides the format. From here on the second format is not
  // tried, even when Settings is missing.
  if (TGsXmlTag* language = net_project_files::Child(xml->Root, languageElement)) {
    TGsXmlTag* settings = net_project_files::Child(net_project_files::Child(language, u"Build"), u"Settings");
    if (!settings) return;
    assemblyName = settings->Attributes.ReadString(u"AssemblyName", base);
    rootNamespace = settings->Attributes.ReadString(u"RootNamespace", base);
    return;
  }
  // Looks at the first PropertyGroup alone; a name missing there falls back to the file's base
  // name.
  TGsXmlTag* group = net_project_files::Child(xml->Root, u"PropertyGroup");
  if (!group) return;
  if (DebugLogRunning())
    LogDebug(WideToUtf8(Format(u"Getting RootNamespace and AssmeblyName from: %s ", {file})), 3);
  TGsXmlTag* ns = net_project_files::Child(group, u"RootNamespace");
  TGsXmlTag* name = net_project_files::Child(group, u"AssemblyName");
  rootNamespace = ns ? WideString(ns->Value) : base;
  assemblyName = name ? WideString(name->Value) : base;
  if (DebugLogRunning())
    LogDebug(WideToUtf8(Format(u"Successfully got \"%s\" and \"%s\".", {rootNamespace, assemblyName})), 3);
}

// Appends to the resource list and does not clear it. The assembly info path is set when such an
// item turns up and otherwise left alone.
void ReadVsProject(const std::string& file, const WideString& languageElement, TVisualStudioNetProject kind,
                   std::string& assemblyInfoFile, std::vector<std::string>& resourceFiles) {
  std::unique_ptr<TGsXmlFile> xml = net_project_files::LoadXml(file);
  if (!xml) return;
  TGsXmlTag* root = xml->Root;
  // Sorts one project item. The assembly info test comes first, since that file is no resource;
  // with several matches the last one counts. Items that are neither are dropped.
  auto take = [&](const WideString& relative, std::u16string_view buildAction) {
    if (relative.empty()) return;
    const std::string name = net_project_files::Absolute(relative, file);
    if (IsAssemblyInfoFile(name, kind)) {
      assemblyInfoFile = name;
    } else if (!net_project_files::CarriesLocale(name) && IsResourceItem(name, buildAction)) {
      resourceFiles.push_back(name);
    }
  };
  // A root named Project means the newer format; any other root is read as the older one, with
  // File items under Files and Include.
  if (!SameAsciiText(std::u16string_view(WideString(root->Name)), u"Project")) {
    TGsXmlTag* include = net_project_files::Child(net_project_files::Child(net_project_files::Child(root, languageElement), u"Files"), u"Include");
    for (int i = 0; include && i < include->ChildCount(); ++i) {
      if (!IsXmlElementNode(include->ChildKind(i))) continue;
      TGsXmlTag* item = include->GetChild(i);
      if (!SameAsciiText(std::u16string_view(WideString(item->Name)), u"File")) continue;
      // The view points into a temporary string that lives until this call ends, so it must not be
      // kept in a variable first.
      take(item->Attributes.ReadString(u"RelPath"), std::u16string_view(item->Attributes.ReadString(u"BuildAction")));
    }
    return;
  }
  TGsXmlTag* first = net_project_files::Child(root, u"PropertyGroup");
  if (!first) return;
  // A missing ProductVersion leads to a warning, and the items are read all the same.
  if (!net_project_files::Child(first, u"ProductVersion")) GlobalTask()->Warning(Format(SNetNoProductVersion, {file}));
  for (int i = 0; i < root->ChildCount(); ++i) {
    if (!IsXmlElementNode(root->ChildKind(i))) continue;
    TGsXmlTag* group = root->GetChild(i);
    if (group->Name != u"ItemGroup") continue;
    for (int j = 0; j < group->ChildCount(); ++j) {
      if (!IsXmlElementNode(group->ChildKind(j))) continue;
      TGsXmlTag* item = group->GetChild(j);
      // In this format the element name is itself the build action, and the path is in Include.
      if (item->Name == u"EmbeddedResource") take(item->Attributes.ReadString(u"Include"), u"EmbeddedResource");
    }
  }
}

namespace net_project_files {

// A version part: -1 for "*", a missing part or no number; the major part
// must be a number.
int VersionPart(const std::string& text, bool required) {
  if (!required && (text.empty() || text[0] == '*')) return -1;
  std::size_t used = 0;
  int value = 0;
  try {
    // Throws when there are no digits and also when the number is too large for an int; both count
    // as no number.
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    if (required) throw EConvertError(Format(SNetBadVersionNumber, {text}));
    return -1;
  }
  // The conversion stops at the first character that is no digit and reports no error, so 12abc
  // would pass as 12. Comparing the used length rejects it.
  if (used != text.size()) {
    if (required) throw EConvertError(Format(SNetBadVersionNumber, {text}));
    return -1;
  }
  return value;
}

}  // namespace net_project_files

// The version changes just when a line has been read completely; with several matching lines the
// last one counts. A bad major number raises EConvertError, which leaves this function.
void ReadAssemblyVersion(const std::string& file, TNetAssemblyVersion& version) {
  if (!net_project_files::FileExists(file)) {
    GlobalTask()->Warning(Format(SNetAssemblyFileMissing, {file}));
    return;
  }
  TGsTextFile in(file);
  while (!in.Eof()) {
    const std::string line = AsciiLowerCase(WideToUtf8(in.ReadLine()));
    // Skips one character, the bracket of C# or the angle sign of Visual Basic, and expects the
    // keyword right after it. A line commented out with slashes therefore does not match. The
    // length test covers that one character and the nine compared.
    if (line.size() < 10 || line.compare(1, 9, "assembly:") != 0) continue;
    const std::size_t at = line.find("assemblyversion");
    if (at == std::string::npos) continue;
    // The 2 steps over the opening parenthesis and quote: in [assembly: AssemblyVersion("1.2.*")]
    // the text then runs from 1 to the star, up to the closing quote.
    const std::size_t start = at + std::strlen("assemblyversion") + 2;
    // A start beyond the end would make substr throw; a start exactly at the end gives an empty
    // text.
    if (start > line.size()) continue;
    const std::size_t quote = line.find('"', start);
    const std::string text = line.substr(start, quote == std::string::npos ? std::string::npos : quote - start);
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
      const std::size_t dot = text.find('.', from);
      parts.push_back(text.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
      if (dot == std::string::npos) break;
      from = dot + 1;
    }
    // Pads missing parts with empty strings and cuts extra ones. 1.2.* has three parts, gets an
    // empty fourth and is read as 1, 2, -1, -1.
    parts.resize(4);
    // Filled separately, so an exception from the major part leaves the caller's version whole.
    TNetAssemblyVersion read;
    read.Major = net_project_files::VersionPart(parts[0], true);
    read.Minor = net_project_files::VersionPart(parts[1], false);
    read.Build = net_project_files::VersionPart(parts[2], false);
    read.Revision = net_project_files::VersionPart(parts[3], false);
    version = read;
  }
}

WideString FormatAssemblyVersion(WideChar replacement, const TNetAssemblyVersion& version) {
  const int parts[] = {version.Major, version.Minor, version.Build, version.Revision};
  WideString text;
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    if (i > 0) text += u'.';
    if (parts[i] >= 0) {
      text += Utf8ToWide(std::to_string(parts[i]));
    } else {
      text += replacement;
      if (replacement == u'*') break;
    }
  }
  return text;
}

// The Personality option decides when there is one. Without it, a C# element under the root means
// C#, and everything else, a file that cannot be loaded included, counts as Delphi.
WideString ReadBdsPersonality(const std::string& file) {
  std::unique_ptr<TGsXmlFile> xml = net_project_files::LoadXml(file);
  if (!xml) return kDelphiPersonality;
  WideString personality = net_project_files::Child(xml->Root, kCSharpPersonality) ? kCSharpPersonality : kDelphiPersonality;
  TGsXmlTag* option = net_project_files::Child(net_project_files::Child(xml->Root, u"PersonalityInfo"), u"Option");
  for (int i = 0; option && i < option->ChildCount(); ++i) {
    if (!IsXmlElementNode(option->ChildKind(i))) continue;
    TGsXmlTag* child = option->GetChild(i);
    if (child->Attributes.ReadString(u"Name") == u"Personality") return child->Value;
  }
  return personality;
}

// Uses the same numbers as the DesignerKind column of kKinds, where 1 is C# too; 4 for Delphi
// appears in no row there. An unknown personality gives 0.
int PersonalityKind(const WideString& personality) {
  if (personality == kDelphiPersonality) return 4;
  if (personality == kCSharpPersonality) return 1;
  return 0;
}

// An unknown personality counts as Delphi here, although PersonalityKind gives it 0.
bool IsDelphiPersonality(const WideString& personality) { return personality != kCSharpPersonality; }

// The assembly name is set as soon as the file exists, even if nothing more can be read: empty for
// Delphi, the base name otherwise. The root namespace keeps the caller's value when there is no
// file list.
void ReadBdsProjectSettings(const std::string& file, const WideString& personality, bool isDelphi,
                            WideString& rootNamespace, WideString& assemblyName) {
  if (!net_project_files::FileExists(file)) return;
  const WideString base = Utf8ToWide(net_project_files::BaseName(file));
  assemblyName = isDelphi ? WideString() : base;
  std::unique_ptr<TGsXmlFile> xml = net_project_files::LoadXml(file);
  if (!xml) return;
  TGsXmlTag* list = net_project_files::Child(net_project_files::Child(xml->Root, personality), u"FileList");
  if (!list) return;
  bool found = false;
  for (int i = 0; i < list->ChildCount() && !found; ++i) {
    if (!IsXmlElementNode(list->ChildKind(i))) continue;
    WideString rootClass = list->GetChild(i)->Attributes.ReadString(u"RootComponentClassName");
    if (rootClass.empty()) continue;
    // MyApp.MainForm gives MyApp. The first item with a class name decides, and the loop then
    // ends.
    rootNamespace = WideCutUntilChars(rootClass, u".");
    found = true;
  }
  // Without any class name C# falls back to the base name, while Delphi keeps the value passed in.
  if (!found && !isDelphi) rootNamespace = base;
}

void ReadBdsProjectResources(const std::string& file, const WideString& personality,
                             std::vector<std::string>& resourceFiles) {
  std::unique_ptr<TGsXmlFile> xml = net_project_files::LoadXml(file);
  if (!xml) return;
  TGsXmlTag* list = net_project_files::Child(net_project_files::Child(xml->Root, personality), u"FileList");
  for (int i = 0; list && i < list->ChildCount(); ++i) {
    if (!IsXmlElementNode(list->ChildKind(i))) continue;
    TGsXmlTag* item = list->GetChild(i);
    if (!SameAsciiText(std::u16string_view(WideString(item->Name)), u"File")) continue;
    const WideString relative = item->Attributes.ReadString(u"FileName");
    if (relative.empty()) continue;
    const std::string name = net_project_files::Absolute(relative, file);
    if (net_project_files::CarriesLocale(name)) continue;
    // Either mark is enough to make the item a resource file; the extension is not looked at.
    if (SameAsciiText(std::u16string_view(item->Attributes.ReadString(u"ContainerId")), u"ResXCompiler") ||
        SameAsciiText(std::u16string_view(item->Attributes.ReadString(u"FileType")), u"ResXFileType"))
      resourceFiles.push_back(name);
  }
}

// Appends the projects in file order. From a line such as Project("{T}") = "App",
// "App\App.csproj", "{G}" it takes the field between the first two commas, trims it and removes
// the quotes, which leaves App\App.csproj.
void ReadSolutionProjects(const std::string& solutionFile, std::vector<std::string>& list) {
  if (!net_project_files::FileExists(solutionFile)) return;
  TGsTextFile in(solutionFile);
  while (!in.Eof()) {
    const WideString line = in.ReadLine();
    if (line.rfind(u"Project(", 0) != 0) continue;
    std::size_t comma = line.find(u',');
    if (comma == WideString::npos) continue;
    const std::size_t next = line.find(u',', comma + 1);
    WideString field = WideTrimCopy(std::u16string_view(line).substr(
        comma + 1, next == WideString::npos ? WideString::npos : next - comma - 1));
    // Without this test the length minus two below would wrap around for a field shorter than its
    // quotes.
    if (field.size() < 2) continue;
    field = field.substr(1, field.size() - 2);
    if (field.empty()) continue;
    const std::string project = net_project_files::Absolute(field, solutionFile);
    // Web and other non-XML project references name no XML file here.
    if (!net_project_files::FileExists(project)) continue;
    // Checks the first line alone, which is enough to tell XML from other project formats without
    // parsing the file.
    std::ifstream probe(project, std::ios::binary);
    std::string first;
    std::getline(probe, first);
    // A UTF-8 byte order mark stands before the first angle sign; left in place, it would make an
    // XML project look like something else.
    if (first.compare(0, 3, "\xEF\xBB\xBF") == 0) first.erase(0, 3);
    if (!first.empty() && first[0] == '<') list.push_back(project);
  }
}

// Unlike the solution reader it does not test whether a listed project exists; the project readers
// return early for a missing one.
void ReadProjectGroupProjects(const std::string& groupFile, std::vector<std::string>& list) {
  std::unique_ptr<TGsXmlFile> xml = net_project_files::LoadXml(groupFile);
  if (!xml) return;
  TGsXmlTag* projects = net_project_files::Child(net_project_files::Child(xml->Root, u"Default.Personality"), u"Projects");
  for (int i = 0; projects && i < projects->ChildCount(); ++i) {
    if (!IsXmlElementNode(projects->ChildKind(i))) continue;
    const WideString text = projects->GetChild(i)->Value;
    // Entries with another extension are passed over, as Projects can hold values that are no
    // project files.
    if (net_project_files::HasExtensionIgnoringCase(WideToUtf8(text), ".bdsproj")) list.push_back(net_project_files::Absolute(text, groupFile));
  }
}

// Built at the first call, so the captions keep the text loaded then, and the returned reference
// stays valid until the program ends.
const std::vector<TNetProjectKindInfo>& NetProjectKinds() {
  static const std::vector<TNetProjectKindInfo> kinds = {
      {LoadResString(SFileType70), "csproj;csdproj"},
      {LoadResString(SFileType72), "vbproj;vbdproj"},
      {LoadResString(SFileType71), "vjsproj"},
      {LoadResString(SFileType73), "bdsproj"},
  };
  return kinds;
}

}  // namespace gs
