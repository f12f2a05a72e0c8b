// Readers of the developer's .NET project files: Visual Studio projects
// (the 2002/2003 format and MSBuild), Delphi .NET and C#Builder projects
// (.bdsproj), solutions (.sln), project groups (.bdsgroup) and the
// AssemblyInfo sources that carry an assembly's version. They only read;
// the project files are never changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "foundation/xml_document.h"
#include "platform/text_types.h"
#include "project/targets/language_definitions.h"

namespace gs {

// An element with content or an empty one.
inline bool IsXmlElementNode(TGsXmlNodeKind kind) { return kind == xnElement || kind == xnEmptyElement; }

// Stored by name ("vsnpCSharp").
enum TVisualStudioNetProject : std::uint8_t {
  vsnpCSharp,
  vsnpVisualBasic,
  vsnpJSharp,
  vsnpEmbeddedCSharp,
  vsnpEmbeddedVisualBasic,
};
extern const TGsTypeInfo VisualStudioNetProjectType;

// By the extension, ignoring case; any other extension is C#.
TVisualStudioNetProject ProjectKindOfFile(const std::string& file);
// The section of a 2002/2003 project that holds the settings and files.
WideString ProjectLanguageElement(TVisualStudioNetProject kind);
// The index of the designer-source extension (1 ".cs", 2 ".vb", 3 ".jsl").
int DesignerKindOfProject(TVisualStudioNetProject kind);
TSourceCodeLanguage SourceCodeLanguageOfProject(TVisualStudioNetProject kind);
// The file name without folder is the kind's AssemblyInfo source.
bool IsAssemblyInfoFile(const std::string& file, TVisualStudioNetProject kind);
// A .resx or .txt file with the build action "None" or "EmbeddedResource".
bool IsResourceItem(const std::string& file, std::u16string_view buildAction);

// Nothing happens unless the file exists and the language element is
// given; the results keep their values where nothing is found. Both
// default to the project file's base name.
void ReadVsProjectSettings(const std::string& file, const WideString& languageElement, WideString& assemblyName,
                           WideString& rootNamespace);
// The AssemblyInfo source and the resource files (absolute, neutral ones
// only) of a Visual Studio project.
void ReadVsProject(const std::string& file, const WideString& languageElement, TVisualStudioNetProject kind,
                   std::string& assemblyInfoFile, std::vector<std::string>& resourceFiles);

// Major, minor, build and revision; -1 for an unknown or starred part.
struct TNetAssemblyVersion {
  int Major = 1;
  int Minor = -1;
  int Build = -1;
  int Revision = -1;
};
// The last AssemblyVersion attribute of an AssemblyInfo source. A missing
// file gives a warning and leaves the version; a major part that is no
// number raises the conversion error.
void ReadAssemblyVersion(const std::string& file, TNetAssemblyVersion& version);
// The parts joined by "."; an unknown part is the replacement character,
// and with "*" nothing follows a starred part.
WideString FormatAssemblyVersion(WideChar replacement, const TNetAssemblyVersion& version);

inline constexpr const char16_t* kDelphiPersonality = u"DelphiDotNet.Personality";
inline constexpr const char16_t* kCSharpPersonality = u"CSharp.Personality";
WideString ReadBdsPersonality(const std::string& file);
// The designer-source index of a personality (4 Delphi, 1 C#, else 0).
int PersonalityKind(const WideString& personality);
bool IsDelphiPersonality(const WideString& personality);
void ReadBdsProjectSettings(const std::string& file, const WideString& personality, bool isDelphi,
                            WideString& rootNamespace, WideString& assemblyName);
void ReadBdsProjectResources(const std::string& file, const WideString& personality,
                             std::vector<std::string>& resourceFiles);

// The member projects (absolute names) of a solution: only those that are
// existing XML files. And those of a project group: its .bdsproj files.
void ReadSolutionProjects(const std::string& solutionFile, std::vector<std::string>& list);
void ReadProjectGroupProjects(const std::string& groupFile, std::vector<std::string>& list);

// The project kinds an assembly may come from, in search order: their
// display names and extension lists ("csproj;csdproj").
struct TNetProjectKindInfo {
  WideString Name;
  const char* Extensions;
};
const std::vector<TNetProjectKindInfo>& NetProjectKinds();

}  // namespace gs
