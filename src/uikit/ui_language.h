// The program's own user-interface language. Its texts are resource strings
// (platform/resource_string.h); a language is a resource-string file next to
// the program, named like it with the language's Windows abbreviation as
// extension (glossant.DEU for German, glossant.DE for German of any
// country). Loading one makes its texts the overrides of the built-in ones
// and retranslates every open form in place; locale 0 returns to the
// built-in texts.
//
// A resource-string file is XML in UTF-8:
//   <resources version="6.2.17.0">
//     <string id="SOkButton">OK</string> ...
//   </resources>
// Its version must equal the program's: the texts of another version may
// miss placeholders the program fills.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

// Major, minor, release, build.
using TModuleVersion = std::array<int, 4>;

// The program's version (the project version, build 0); a program without
// one (tests) accepts every file.
std::optional<TModuleVersion> ProgramResourceVersion();
void SetProgramResourceVersion(std::optional<TModuleVersion> version);
// "6.2.17.0"; a text that is not four numbers gives nothing.
std::string ModuleVersionText(const TModuleVersion& version);
std::optional<TModuleVersion> ParseModuleVersion(const std::string& text);

// A damaged resource-string file: not XML, another root, a string without id.
class EResourceFileError : public Exception {
 public:
  using Exception::Exception;
};

class TResourceStringFile {
 public:
  std::optional<TModuleVersion> Version;
  std::map<std::string, WideString> Strings;  // by resource-string id

  // Raises EResourceFileError (or the file error) when it cannot be read.
  void LoadFromFile(const std::string& fileName);
  void LoadFromString(std::string_view bytes, const std::string& fileName);
  // Through a temporary file renamed over the target.
  void SaveToFile(const std::string& fileName) const;
  std::string SaveToString() const;
};

// The file the resource files belong to: the running executable unless the
// program (or a test) names another; '' returns to the executable.
std::string UiProgramFile();
void SetUiProgramFile(const std::string& fileName);

// The locale id of the resource file in use; 0 for the built-in texts.
std::uint32_t UiLocale();

// '' for 0; the three-letter abbreviation (DEU), or its first two letters
// for a primary language id (7 gives DE).
AnsiString LocaleFileExtension(std::uint32_t lcid);
// The file name with its extension replaced by '.' and LocaleFileExtension.
std::string ResourceFileName(const std::string& fileName, std::uint32_t lcid);
// The locale when its three-letter file exists (for a locale with a
// sub-language); else, when primary ids are allowed or the locale is one,
// the primary id when its two-letter file exists; else 0.
std::uint32_t FindResourceLocale(const std::string& fileName, std::uint32_t lcid, bool allowPrimary);

// The language registered for the program (a value named by the program's
// path under HKEY_CURRENT_USER Software\Borland\Locales, holding an
// abbreviation); 0 when none is.
std::uint32_t GetRegisteredUiLocale();
std::uint32_t ReadRegisteredLocale(const std::string& modulePath);
// Computed once: the registered locale when its file exists, else the
// thread locale (a primary-language file will do); kept in UiLocale;
// returns it, or Default when it is 0.
std::uint32_t GetStartupUiLocale(std::uint32_t defaultLocale);

// What the program does first, before any form: the start-up language
// (GetStartupUiLocale) is loaded when it has a file. Its version is checked
// by the caller (LoadedResourceVersionMatches). Returns UiLocale.
std::uint32_t InitUiLanguage();

// A resource file loaded as data.
struct TLoadedResourceFile {
  std::string FileName;
  std::uint32_t Locale = 0;
  TResourceStringFile File;
};
// The file with the extension, else the same name in the fallback folder;
// nullptr when neither can be read. UiLocale becomes the locale when one was
// read.
std::unique_ptr<TLoadedResourceFile> LoadResourceFile(const std::string& fileName, const AnsiString& extension,
                                                      std::uint32_t lcid);
// The fallback folder: "Glossant" in the user's documents folder.
std::string ResourceFallbackFolder();
// The folders of the shell's ids: 5 documents, 0x10 desktop, 0x1A the
// configuration home, 0x1C the data home, 0x28 home; '' for others.
std::string GetSpecialFolder(int folderId);

// Locale 0 frees the loaded file (true); another locale loads its file (the
// three-letter one first for a locale with a sub-language, the two-letter one
// first for a primary id) and makes its texts current; false when none was
// found, the texts in use staying.
bool LoadResourceModule(std::uint32_t lcid);
bool ResourceModuleLoaded();
const TLoadedResourceFile* LoadedResourceModule();

// LoadResourceModule; with SetLocale the thread locale and the format
// settings follow; then every open form is retranslated. False when nothing
// was loaded.
bool SetUiLanguage(std::uint32_t lcid, bool setLocale);

// True when the program or the file has no version, or both are equal.
bool ResourceVersionMatches(const TResourceStringFile& file);
// The program's file for the locale: it matches when it is missing or has the
// program's version; a damaged file does not.
bool ResourceFileVersionMatches(std::uint32_t lcid);
bool LoadedResourceVersionMatches();

// Switches to the locale when its file has the program's version; otherwise
// returns to the built-in texts and tells the user so (the message naming
// the file and the program, always in English). False when refused.
bool SetUiLanguageChecked(std::uint32_t lcid);

// The locale ids for which resource files of the file (the program when '')
// exist, in the program's folder or else in the fallback folder; with
// SameCodePageOnly only locales of the system's ANSI code page.
int GetAvailableUiLocales(std::vector<std::uint32_t>& list, const std::string& fileName, bool sameCodePageOnly);

// Forgets the start-up locale and the loaded file (tests).
void ResetUiLanguageState();

}  // namespace gs
