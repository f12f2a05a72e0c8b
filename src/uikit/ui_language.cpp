#include "uikit/ui_language.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "foundation/debug_log.h"
#include "foundation/language_tables.h"
#include "foundation/xml_document.h"
#include "gs_version.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/registry_store.h"
#include "platform/resource_string.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/forms.h"
#include "uikit/html_help.h"
#include "uikit/locale_formats.h"
#include "uikit/uikit_strings.h"

namespace gs {
namespace fs = std::filesystem;

namespace {

const char16_t kRootName[] = u"resources";
const char16_t kStringName[] = u"string";
const char kRegisteredLocalesKey[] = "\\Software\\Borland\\Locales";

struct UiLanguageState {
  std::optional<TModuleVersion> programVersion =
      TModuleVersion{kProgramVersionMajor, kProgramVersionMinor, kProgramVersionBuild, 0};
  std::string programFile;
  std::uint32_t uiLocale = 0;
  bool startupComputed = false;
  std::unique_ptr<TLoadedResourceFile> loaded;
};

UiLanguageState& State() {
  static UiLanguageState state;
  return state;
}

bool IsFile(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(name, ec);
}

// The file name with its extension replaced by '.' and the given one.
std::string ChangeExtension(const std::string& fileName, const AnsiString& extension) {
  fs::path path(fileName);
  path.replace_extension(extension.empty() ? std::string() : "." + extension);
  return path.string();
}

std::uint32_t PrimaryOf(std::uint32_t lcid) { return static_cast<std::uint32_t>(PrimaryLangId(lcid)); }

// The three-letter abbreviation, also of a primary id (7 gives DEU).
AnsiString FullAbbreviation(std::uint32_t lcid) {
  if (SubLangId(lcid) != 0) return LcidAbbreviation(lcid);
  WideString abbreviation;
  if (lcid == 0 || !GetPlatformLocaleInfo(lcid, liAbbreviatedLanguageName, abbreviation)) return AnsiString();
  return WideToUtf8(abbreviation);
}

// The two-letter extension of the locale's language.
AnsiString PrimaryExtension(std::uint32_t lcid) { return FullAbbreviation(lcid).substr(0, 2); }

void ApplyLoadedStrings() {
  const TLoadedResourceFile* loaded = State().loaded.get();
  SetResourceStringOverrides(loaded ? loaded->File.Strings : std::map<std::string, WideString>());
}

// Reads the XML document of a resource file: no DTD, no external entities.
void ReadDocument(TGsXmlFile& xml, TResourceStringFile& file, const std::string& fileName) {
  TGsXmlTag* root = xml.Root;
  if (!root || root->Name != kRootName)
    throw EResourceFileError(Utf8ToWide("\"" + fileName + "\" is no resource-string file"));
  file.Version.reset();
  file.Strings.clear();
  if (TGsXmlAttribute* version = root->Attributes.Find(u"version")) {
    file.Version = ParseModuleVersion(WideToUtf8(version->Value));
    if (!file.Version)
      throw EResourceFileError(Utf8ToWide("\"" + fileName + "\": version \"" + WideToUtf8(version->Value) +
                                          "\" is not four numbers"));
  }
  for (int i = 0; i < root->ChildCount(); ++i) {
    if (root->ChildKind(i) != xnElement) continue;
    TGsXmlTag* tag = root->GetChild(i);
    if (tag->Name != kStringName) continue;
    const WideString id = tag->Attributes.ReadString(u"id");
    if (id.empty()) throw EResourceFileError(Utf8ToWide("\"" + fileName + "\": a string without id"));
    file.Strings[WideToUtf8(id)] = tag->GetText();
  }
}

std::unique_ptr<TLoadedResourceFile> ReadResourceFile(const std::string& fileName, std::uint32_t lcid) {
  if (!IsFile(fileName)) return nullptr;
  auto loaded = std::make_unique<TLoadedResourceFile>();
  loaded->FileName = fileName;
  loaded->Locale = lcid;
  try {
    loaded->File.LoadFromFile(fileName);
  } catch (const Exception& e) {
    // A damaged file is passed over like a missing one; the log says why.
    if (DebugLogRunning()) LogDebug("User-interface language file not loaded: " + std::string(e.what()), 1);
    return nullptr;
  }
  return loaded;
}

}  // namespace

// ---- versions ------------------------------------------------------------------------

std::optional<TModuleVersion> ProgramResourceVersion() { return State().programVersion; }
void SetProgramResourceVersion(std::optional<TModuleVersion> version) { State().programVersion = version; }

std::string ModuleVersionText(const TModuleVersion& v) {
  return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
}

std::optional<TModuleVersion> ParseModuleVersion(const std::string& text) {
  TModuleVersion version{};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t end = text.find('.', pos);
    if ((end == std::string::npos) != (i == 3)) return std::nullopt;
    const std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    version[static_cast<std::size_t>(i)] = std::stoi(part);
    pos = end + 1;
  }
  return version;
}

// ---- the file ------------------------------------------------------------------------

void TResourceStringFile::LoadFromFile(const std::string& fileName) {
  TGsXmlFile xml;
  xml.FormatOptions = {};  // texts keep their blanks (" Script ")
  xml.EntityKinds = {ekPredefined, ekInternal};
  xml.IgnoreExternalDtd = true;
  xml.LoadFromFile(fileName);
  ReadDocument(xml, *this, fileName);
}

void TResourceStringFile::LoadFromString(std::string_view bytes, const std::string& fileName) {
  TGsXmlFile xml;
  xml.FormatOptions = {};
  xml.EntityKinds = {ekPredefined, ekInternal};
  xml.IgnoreExternalDtd = true;
  xml.LoadFromString(bytes);
  ReadDocument(xml, *this, fileName);
}

std::string TResourceStringFile::SaveToString() const {
  std::ostringstream out;
  TGsXmlFile xml;
  xml.SetEncoding(tffUtf8);
  xml.BeginWriteStream(out);
  TGsXmlAttributes rootAttributes;
  if (Version) rootAttributes.AddString(u"version", Utf8ToWide(ModuleVersionText(*Version)));
  xml.WriteStartTag(kRootName, &rootAttributes);
  for (const auto& [id, text] : Strings) {
    TGsXmlAttributes attributes;
    attributes.AddString(u"id", Utf8ToWide(id));
    xml.WriteTextElementWithAttributes(kStringName, text, &attributes);
  }
  xml.WriteEndTag();
  xml.EndWrite();
  return out.str();
}

void TResourceStringFile::SaveToFile(const std::string& fileName) const {
  if (const int error = WriteFileAtomically(fileName, SaveToString()))
    throw EResourceFileError(Utf8ToWide("Cannot write \"" + fileName + "\": " + std::generic_category().message(error)));
}

// ---- naming ----------------------------------------------------------------------------

std::string UiProgramFile() {
  if (!State().programFile.empty()) return State().programFile;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

void SetUiProgramFile(const std::string& fileName) { State().programFile = fileName; }

std::uint32_t UiLocale() { return State().uiLocale; }

AnsiString LocaleFileExtension(std::uint32_t lcid) {
  if (lcid == 0) return AnsiString();
  // The abbreviation of a primary id is its language's two letters already.
  return LcidAbbreviation(lcid);
}

std::string ResourceFileName(const std::string& fileName, std::uint32_t lcid) {
  return ChangeExtension(fileName, LocaleFileExtension(lcid));
}

std::uint32_t FindResourceLocale(const std::string& fileName, std::uint32_t lcid, bool allowPrimary) {
  const bool hasSub = SubLangId(lcid) != 0;
  if (hasSub && IsFile(ResourceFileName(fileName, lcid))) return lcid;
  if ((allowPrimary || !hasSub) && lcid != 0 && IsFile(ChangeExtension(fileName, PrimaryExtension(lcid))))
    return PrimaryOf(lcid);
  return 0;
}

std::uint32_t ReadRegisteredLocale(const std::string& modulePath) {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(kRegisteredLocalesKey)) return 0;
  if (!registry.ValueExists(modulePath)) return 0;
  std::string abbreviation;
  try {
    abbreviation = registry.ReadString(modulePath);
  } catch (const Exception&) {
    return 0;  // a value of another type names no language
  }
  return LocaleFromAbbreviation(abbreviation);
}

std::uint32_t GetRegisteredUiLocale() { return ReadRegisteredLocale(UiProgramFile()); }

std::uint32_t GetStartupUiLocale(std::uint32_t defaultLocale) {
  UiLanguageState& state = State();
  if (!state.startupComputed) {
    state.startupComputed = true;
    const std::string program = UiProgramFile();
    std::uint32_t lcid = FindResourceLocale(program, GetRegisteredUiLocale(), false);
    if (lcid == 0) lcid = FindResourceLocale(program, ThreadLocale(), true);
    state.uiLocale = lcid;
  }
  return state.uiLocale != 0 ? state.uiLocale : defaultLocale;
}

std::uint32_t InitUiLanguage() {
  const std::uint32_t lcid = GetStartupUiLocale(0);
  if (lcid != 0 && !LoadResourceModule(lcid)) State().uiLocale = 0;
  return UiLocale();
}

// ---- loading ---------------------------------------------------------------------------

std::string GetSpecialFolder(int folderId) {
  const char* home = std::getenv("HOME");
  const std::string homeDir = home && *home == '/' ? home : TempFolder();
  auto userDir = [&](const char* key, const char* fallback) -> std::string {
    // The folders xdg-user-dirs keeps in $XDG_CONFIG_HOME/user-dirs.dirs, as
    // lines XDG_DOCUMENTS_DIR="$HOME/Documents"; unset, the home folder.
    std::ifstream in(UserConfigHome() + "/user-dirs.dirs");
    std::string line;
    const std::string prefix = std::string(key) + "=\"";
    while (std::getline(in, line)) {
      if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
        continue;
      std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
      if (value.compare(0, 5, "$HOME") == 0) value = homeDir + value.substr(5);
      if (!value.empty() && value[0] == '/') return value;
    }
    return fallback ? homeDir + fallback : homeDir;
  };
  switch (folderId) {
    case 0x05: return userDir("XDG_DOCUMENTS_DIR", nullptr);
    case 0x10: return userDir("XDG_DESKTOP_DIR", "/Desktop");
    case 0x1A: return UserConfigHome();
    case 0x1C: return UserDataHome();
    case 0x28: return homeDir;
    default: return std::string();
  }
}

std::string ResourceFallbackFolder() {
  const std::string documents = GetSpecialFolder(0x05);
  return documents.empty() ? std::string() : documents + "/Glossant";
}

std::unique_ptr<TLoadedResourceFile> LoadResourceFile(const std::string& fileName, const AnsiString& extension,
                                                      std::uint32_t lcid) {
  const std::string name = ChangeExtension(fileName, extension);
  std::unique_ptr<TLoadedResourceFile> loaded = ReadResourceFile(name, lcid);
  if (!loaded) {
    const std::string fallback = ResourceFallbackFolder();
    if (!fallback.empty()) loaded = ReadResourceFile(fallback + "/" + fs::path(name).filename().string(), lcid);
  }
  if (loaded) State().uiLocale = lcid;
  return loaded;
}

bool LoadResourceModule(std::uint32_t lcid) {
  UiLanguageState& state = State();
  if (lcid == 0) {
    state.loaded.reset();
    state.uiLocale = 0;
    ApplyLoadedStrings();
    return true;
  }
  // One module, the program: packages of their own do not exist here.
  const std::string program = UiProgramFile();
  if (!IsFile(program)) return false;
  const std::uint32_t primary = PrimaryOf(lcid);
  std::unique_ptr<TLoadedResourceFile> loaded;
  if (SubLangId(lcid) != 0) {
    loaded = LoadResourceFile(program, LocaleFileExtension(lcid), lcid);
    if (!loaded) loaded = LoadResourceFile(program, PrimaryExtension(lcid), primary);
  } else {
    loaded = LoadResourceFile(program, PrimaryExtension(lcid), primary);
    if (!loaded) loaded = LoadResourceFile(program, FullAbbreviation(lcid), lcid);
  }
  if (!loaded) return false;
  state.loaded = std::move(loaded);
  ApplyLoadedStrings();
  return true;
}

bool ResourceModuleLoaded() { return State().loaded != nullptr; }
const TLoadedResourceFile* LoadedResourceModule() { return State().loaded.get(); }

bool SetUiLanguage(std::uint32_t lcid, bool setLocale) {
  if (!LoadResourceModule(lcid)) return false;
  if (setLocale) {
    // Back to the built-in texts, the formats are the user's own again.
    const std::uint32_t formats = lcid != 0 ? lcid : UserDefaultLocale();
    SetThreadLocale(formats);
    SetLocaleFormats(formats);
  }
  // Help follows the language as the texts do.
  UpdateHelpFileName();
  ReinitializeForms();
  return true;
}

// ---- versions of files -----------------------------------------------------------------

bool ResourceVersionMatches(const TResourceStringFile& file) {
  const std::optional<TModuleVersion> program = ProgramResourceVersion();
  if (!program || !file.Version) return true;
  return *program == *file.Version;
}

bool ResourceFileVersionMatches(std::uint32_t lcid) {
  const std::string name = ResourceFileName(UiProgramFile(), lcid);
  if (!IsFile(name)) return true;
  TResourceStringFile file;
  try {
    file.LoadFromFile(name);
  } catch (const Exception&) {
    return false;
  }
  return ResourceVersionMatches(file);
}

bool LoadedResourceVersionMatches() {
  const TLoadedResourceFile* loaded = LoadedResourceModule();
  return !loaded || ResourceVersionMatches(loaded->File);
}

bool SetUiLanguageChecked(std::uint32_t lcid) {
  if (lcid != 0 && !ResourceFileVersionMatches(lcid)) {
    SetUiLanguage(0, true);
    const std::string program = UiProgramFile();
    // The built-in text: a language file may not override this warning.
    UserInterface().ShowInformation(
        Format(std::u16string_view(SResourceVersionMismatch.text), {ResourceFileName(program, lcid), program}));
    return false;
  }
  return SetUiLanguage(lcid, true);
}

// ---- available languages ---------------------------------------------------------------

namespace {

void AddAvailableLocale(std::vector<std::uint32_t>& list, const std::string& fileName, std::uint32_t lcid,
                        const AnsiString& extension, bool unique, bool sameCodePageOnly) {
  if (extension.empty() || !IsFile(ChangeExtension(fileName, extension))) return;
  if (sameCodePageOnly && !LocaleUsesSystemCodePage(lcid)) return;
  if (unique && std::find(list.begin(), list.end(), lcid) != list.end()) return;
  list.push_back(lcid);
}

void EnumAvailableLocales(std::vector<std::uint32_t>& list, const std::string& fileName, bool sameCodePageOnly) {
  std::vector<std::uint32_t> locales;
  GetSupportedLocales(locales);
  for (std::uint32_t lcid : locales) {
    if (SubLangId(lcid) == 0) continue;  // the system lists the locales of countries
    AddAvailableLocale(list, fileName, lcid, LocaleFileExtension(lcid), false, sameCodePageOnly);
    AddAvailableLocale(list, fileName, PrimaryOf(lcid), PrimaryExtension(lcid), true, sameCodePageOnly);
  }
}

}  // namespace

int GetAvailableUiLocales(std::vector<std::uint32_t>& list, const std::string& fileName, bool sameCodePageOnly) {
  const std::string file = fileName.empty() ? UiProgramFile() : fileName;
  const std::size_t before = list.size();
  EnumAvailableLocales(list, file, sameCodePageOnly);
  if (list.size() == before) {
    const std::string fallback = ResourceFallbackFolder();
    if (!fallback.empty()) EnumAvailableLocales(list, fallback + "/" + fs::path(file).filename().string(), sameCodePageOnly);
  }
  return static_cast<int>(list.size() - before);
}

void ResetUiLanguageState() {
  UiLanguageState& state = State();
  state.loaded.reset();
  state.uiLocale = 0;
  state.startupComputed = false;
  ApplyLoadedStrings();
}

}  // namespace gs
