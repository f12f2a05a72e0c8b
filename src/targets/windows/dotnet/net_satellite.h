// Satellite assemblies and the running of .NET applications: where a
// satellite of a language goes, the assembly linker run that embeds the
// compiled resources of that language, where a project's built executable
// lies, and the language parameter a localized application is started with.
#pragma once

#include <string>
#include <vector>

#include "foundation/project_languages.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TLocalizedFile;

// assemblyName (the project file's base name when empty) + ".resources.dll"
// in the project file's folder, localized for the language in culture-folder
// layout with the settings' coding; the folder is created.
std::string SatelliteFileName(const std::string& projectFile, const WideString& assemblyName,
                              const TGsProjectLanguage* language, const TLocalizedFile& localizedFile);

// The newest assemblyName + ".exe" in the folder, "bin", "bin/Debug" and
// "bin/Release"; empty when there is none.
std::string FindBuiltExecutable(const WideString& assemblyName, const std::string& folder);
// The first of those folders that holds the executable; empty when none.
std::string FindOutputFolder(const WideString& assemblyName, const std::string& folder);

struct TSatelliteBuild {
  std::string Output;      // the satellite file
  std::string WorkFolder;  // the linker's current folder; files are relative to it
  const TGsProjectLanguage* Language = nullptr;
  WideString AlParameters;
  bool DeleteResources = true;
  bool PrivateResources = false;
  std::vector<WideString> Names;  // manifest names; an empty one is made from the file
  std::vector<std::string> Files;  // neutral .resources names, relative to WorkFolder
  WideString Version;
};

// The linker's argument vector for a build (the files and names localized
// for the language). Raises gs::Exception for parameters that cannot be
// split into arguments.
std::vector<std::string> SatelliteLinkerArguments(const TSatelliteBuild& build);
// Links the localized .resources files into the satellite with the
// assembly linker of the .NET options. The satellite appears only once the
// linker succeeded; a failed run leaves no file behind. False when nothing
// was linked.
bool BuildSatelliteAssembly(const TSatelliteBuild& build);

// The user's extra linker parameters as separate arguments: split at
// blanks, double quotes group (and are removed). Raises for an unclosed
// quote.
std::vector<std::string> SplitLinkerParameters(const WideString& parameters);

// The arguments of the format: empty without "%"; else the first "%"
// becomes the language's .NET culture name (empty without a language).
WideString FormatLanguageParameter(const WideString& format, const TGsProjectLanguage* language);

// Asks for the language-parameter format of an application before it is
// run localized; false when the user cancels.
class INetLanguageParameterDialog {
 public:
  static constexpr const char* kDialogName = "NetLanguageParameter";
  virtual ~INetLanguageParameterDialog() = default;
  // Shown with the default format "-lang:%"; on OK the edited format.
  virtual bool Execute(WideString& format) = 0;
};

// Starts the executable without waiting. With a language and no stored
// format, the dialog asks for one (nothing runs when it is cancelled, and
// without a dialog, as in the console builder, the empty format is used);
// an edited format is stored through languageParameter and the document
// marked modified. The arguments are split at blanks.
void RunNetApplication(TDocument* document, const std::string& executable, WideString& languageParameter,
                       const TGsProjectLanguage* language);

}  // namespace gs
