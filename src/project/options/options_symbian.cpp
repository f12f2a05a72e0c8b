/*
 * Finds installed Symbian SDKs by probing the disk and keeps them as an ordered list that is saved
 * to and read from XML. A version index from 0 to 2 picks a row of a static table; the environment
 * object turns it into a root folder and tests the row's paths below it, and CreateForVersion
 * gathers the results in one description. All discovery shares the single SymbianEnvironment()
 * object and the process variable EPOCROOT. Discovery has to fill the list before ReadFromTag
 * runs, because reading merges the stored SDKs with those already present.
 */
#include "project/options/options_symbian.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "project/options/options_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// One row for each SDK version. The paths start with '/' because they are appended directly to a
// root that has no trailing slash.
struct VersionData {
  const char16_t* text;
  const ResourceString* display;
  const ResourceString* product;
  const char* exampleFolder;
  const char16_t* number;
  // The shared root is the parent of the EPOCROOT folder for rows 0 and 1 but the SDK folder
  // itself for row 2, which is why only the first two rows start with /shared.
  const char* preprocessor;      // below the shared root
  const char* resourceCompiler;  // below the shared root
  std::vector<const char*> emulators;        // below the SDK root, in order
  std::vector<const char*> applicationDirs;  // below the SDK root, in order
};

const VersionData& Version(int index) {
  static const VersionData table[kSymbianVersionCount] = {
      {u"6", &SSymbianDisplay60, &SSymbianProduct60, "NokiaEx", u"6.0", "/shared/epoc32/gcc/bin/cpp.exe",
       "/shared/epoc32/tools/rcomp.exe", {"/epoc32/release/wins/udeb/epoc.exe"},
       {"/epoc32/release/wins/udeb/z/system/apps"}},
      {u"6.1", &SSymbianDisplay61, &SSymbianProduct61, "Series60Ex", u"6.1", "/shared/epoc32/gcc/bin/cpp.exe",
       "/shared/epoc32/tools/rcomp.exe",
       {"/epoc32/release/wins/udeb/epoc.exe", "/epoc32/release/winsb/udeb/epoc.exe"},
       {"/epoc32/release/wins/udeb/z/system/apps", "/epoc32/release/winsb/udeb/z/system/apps"}},
      {u"7", &SSymbianDisplay70, &SSymbianProduct70, "UIQExamples", u"7.0", "/epoc32/gcc/bin/cpp.exe",
       "/epoc32/tools/rcomp.exe", {"/epoc32/release/winscw/udeb/epoc.exe"},
       {"/epoc32/release/winscw/udeb/z/system/apps"}},
  };
  // An index outside 0 to 2 gets row 1, the same fallback that SymbianVersionIndex uses, so
  // callers may pass an index unchecked.
  return table[index >= 0 && index < kSymbianVersionCount ? index : 1];
}

// Exactly two levels deep: TSymbianSdk::GetSdkRoot goes up two parents from the include folder to
// find the SDK root again.
constexpr const char* kIncludeFolder = "/epoc32/Include";
constexpr const char* kUiqKitName = "Symbian OS Kit Installer UIQ_70";
constexpr const char16_t* kUiqDevice = u"UIQ_70:com.symbian.UIQ";

// The error_code overload makes an unreadable or malformed path count as absent instead of
// throwing.
bool IsSymbianFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool IsSymbianFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::string Slashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// A lone "/" is kept, so the file-system root does not turn into an empty path, which the callers
// take as not found.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The uninstall entries of the registry store: the first key whose
// DisplayName is the name gives its Target value.
std::string RegistryUninstallTarget(const std::string& displayName) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  const std::string base = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  if (!registry.OpenKeyReadOnly(base)) return std::string();
  for (const std::string& key : registry.GetKeyNames()) {
    TRegistry entry;
    entry.SetRootKey(HKEY_LOCAL_MACHINE);
    // An entry that cannot be opened is skipped, so it does not end the search for the others.
    if (!entry.OpenKeyReadOnly(base + "\\" + key)) continue;
    if (entry.ReadString("DisplayName") == displayName) return entry.ReadString("Target");
  }
  return std::string();
}

}  // namespace

WideString SymbianVersionText(int index) { return Version(index).text; }

// Compares with the text column, not the number column: "6" gives 0, while "6.0" matches nothing
// and gives 1.
int SymbianVersionIndex(std::u16string_view text) {
  for (int i = 0; i < kSymbianVersionCount; ++i)
    if (text == Version(i).text) return i;
  return 1;
}

WideString SymbianDisplayText(int index) { return LoadResString(*Version(index).display); }

// --- environment -----------------------------------------------------------------

TSymbianEnvironment::TSymbianEnvironment() : Roots{"/"}, FindUninstallTarget(RegistryUninstallTarget) {}

TSymbianEnvironment& SymbianEnvironment() {
  // Built on the first call and shared from then on, so a change to Roots or FindUninstallTarget
  // affects every later discovery in the process.
  static TSymbianEnvironment environment;
  return environment;
}

// An unset variable and an empty one both give an empty string, so callers cannot tell them apart.
std::string TSymbianEnvironment::GetVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::string();
  std::string text(value);
  if (text.size() > 257) text.resize(257);
  return text;
}

// An empty value removes the variable instead of setting it to nothing. The change applies to this
// process and is inherited by the child processes it starts afterwards.
void TSymbianEnvironment::SetVariable(const std::string& name, const std::string& value) {
  if (value.empty())
    unsetenv(name.c_str());
  else
    setenv(name.c_str(), value.c_str(), 1);
}

void TSymbianEnvironment::SetEpocRoot(const std::string& value) {
  if (value != GetEpocRoot()) SetVariable("EPOCROOT", value);
}

void TSymbianEnvironment::SetEpocDevice(const std::string& value) {
  if (value != GetEpocDevice()) SetVariable("EPOCDEVICE", value);
}

// Joins each root with EPOCROOT and returns the first folder that exists, without a trailing
// slash. With the root "/mnt/c/" and EPOCROOT "\Symbian\6.1\Series60\", the candidate is
// "/mnt/c/Symbian/6.1/Series60/" and the result "/mnt/c/Symbian/6.1/Series60".
std::string TSymbianEnvironment::FindEpocRootFolder() const {
  std::string epocRoot = Slashes(GetEpocRoot());
  // An empty EPOCROOT adds nothing, so the candidate is then the root folder itself; a relative
  // value gets the separating '/'.
  std::string relative = epocRoot.empty() || epocRoot.front() == '/' ? std::string() : std::string(1, '/');
  relative += epocRoot;
  for (const std::string& root : Roots) {
    std::string base = root;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string candidate = base;
    candidate += relative;
    // The root "/" was stripped to an empty base above, so with EPOCROOT unset the slash has to be
    // put back.
    if (candidate.empty()) candidate.push_back('/');
    if (IsSymbianFolder(candidate)) return WithoutTrailingSlash(candidate);
  }
  return std::string();
}

std::string TSymbianEnvironment::GetEpocRootParent() const {
  std::string folder = FindEpocRootFolder();
  if (folder.empty()) return folder;
  // Works only because FindEpocRootFolder strips the trailing slash: the parent of "/a/b/" would
  // be "/a/b", whereas the parent of "/a/b" is "/a".
  return fs::path(folder).parent_path().string();
}

std::string TSymbianEnvironment::FindUiqFolder() const {
  // An empty FindUninstallTarget is allowed and means that no kit is found.
  return FindUninstallTarget ? WithoutTrailingSlash(Slashes(FindUninstallTarget(kUiqKitName))) : std::string();
}

std::string TSymbianEnvironment::GetSharedRoot(int version) const {
  // Version 2 has its tools inside the kit folder, so this is the same folder as GetSdkRoot; for
  // the others the tools sit in a folder beside the SDK.
  return version == 2 ? FindUiqFolder() : GetEpocRootParent();
}

std::string TSymbianEnvironment::GetSdkRoot(int version) const {
  return version == 2 ? FindUiqFolder() : FindEpocRootFolder();
}

// Takes the last component of EPOCROOT as text, without looking at the disk:
// "\Symbian\6.1\Series60\" gives "Series60". A value of slashes alone, or none, gives the default.
WideString TSymbianEnvironment::GetEpocRootName(const WideString& def) const {
  std::string epocRoot = Slashes(GetEpocRoot());
  while (!epocRoot.empty() && epocRoot.back() == '/') epocRoot.pop_back();
  auto slash = epocRoot.rfind('/');
  std::string name = slash == std::string::npos ? epocRoot : epocRoot.substr(slash + 1);
  return name.empty() ? def : Utf8ToWide(name);
}

WideString TSymbianEnvironment::GetSdkName(int version) const {
  const VersionData& data = Version(version);
  std::string root = GetSdkRoot(version);
  // The example folder tells the product apart. Without it the name is built from the version
  // number alone.
  if (!root.empty() && IsSymbianFolder(root + "/" + data.exampleFolder)) return LoadResString(*data.product);
  return Format(SSymbianVersionName, {data.number});
}

WideString TSymbianEnvironment::GetDevice(int version, const WideString& def) const {
  return version == 2 ? WideString(kUiqDevice) : def;
}

std::string TSymbianEnvironment::GetPreprocessor(int version, const std::string& def) const {
  std::string root = GetSharedRoot(version);
  std::string path = root + Version(version).preprocessor;
  // The root is tested first because with an empty one the path would be "/shared/epoc32/...",
  // which could match an unrelated file below the file-system root.
  return !root.empty() && IsSymbianFile(path) ? path : def;
}

std::string TSymbianEnvironment::GetResourceCompiler(int version, const std::string& def) const {
  std::string root = GetSharedRoot(version);
  std::string path = root + Version(version).resourceCompiler;
  return !root.empty() && IsSymbianFile(path) ? path : def;
}

std::string TSymbianEnvironment::GetIncludeDir(int version, const std::string& def) const {
  std::string root = GetSdkRoot(version);
  std::string path = root + kIncludeFolder;
  return !root.empty() && IsSymbianFolder(path) ? path : def;
}

std::string TSymbianEnvironment::GetEmulator(int version, const std::string& def) const {
  std::string root = GetSdkRoot(version);
  if (root.empty()) return def;
  // The table order decides when several exist: for 6.1 the emulator below wins is preferred to
  // the one below winsb.
  for (const char* candidate : Version(version).emulators)
    if (IsSymbianFile(root + candidate)) return root + candidate;
  return def;
}

std::string TSymbianEnvironment::GetApplicationDir(int version, const std::string& def) const {
  std::string root = GetSdkRoot(version);
  if (root.empty()) return def;
  for (const char* candidate : Version(version).applicationDirs)
    if (IsSymbianFolder(root + candidate)) return root + candidate;
  return def;
}

std::string TSymbianEnvironment::StripRoot(const std::string& path) const {
  for (const std::string& root : Roots) {
    std::string base = root;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The character after the root must be '/', so the root "/mnt/c" does not match "/mnt/cd/x". A
    // path equal to the root stays whole, and the root "/" has an empty base and is skipped, since
    // nothing needs removing.
    if (!base.empty() && path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
        path[base.size()] == '/')
      return path.substr(base.size());
  }
  return path;
}

// --- one SDK ---------------------------------------------------------------------

void TSymbianSdk::Assign(const TGsObject& source) {
  const auto& o = GsCast<TSymbianSdk>(source);
  Name = o.Name;
  Version = o.Version;
  Preprocessor = o.Preprocessor;
  IncludeDir = o.IncludeDir;
  ResourceCompiler = o.ResourceCompiler;
  Device = o.Device;
  Emulator = o.Emulator;
  ApplicationDir = o.ApplicationDir;
  Default = o.Default;
}

// The default flag is left out because TSymbianSdks::WriteChildren recomputes it from DefaultIndex
// on each save.
bool TSymbianSdk::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TSymbianSdk*>(&other);
  return o && o->Name == Name && o->Version == Version && o->Preprocessor == Preprocessor &&
         o->IncludeDir == IncludeDir && o->ResourceCompiler == ResourceCompiler && o->Device == Device &&
         o->Emulator == Emulator && o->ApplicationDir == ApplicationDir;
}

void TSymbianSdk::WriteAttributes(TGsXmlAttributes& a) const {
  a.WriteString(u"name", Name);
  // The default text passed here has to stay the same as the one in ReadFromTag, or a stored SDK
  // could come back as another version.
  a.WriteString(u"version", SymbianVersionText(Version), SymbianVersionText(1));
  a.WriteString(u"preprocessor", Utf8ToWide(Preprocessor));
  a.WriteString(u"includedir", Utf8ToWide(IncludeDir));
  a.WriteString(u"resourcecompiler", Utf8ToWide(ResourceCompiler));
  a.WriteString(u"device", Device);
  a.WriteString(u"emulator", Utf8ToWide(Emulator));
  a.WriteString(u"applicationdir", Utf8ToWide(ApplicationDir));
  a.WriteBoolean(u"default", Default, false);
}

void TSymbianSdk::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  Name = a.ReadString(u"name");
  Version = SymbianVersionIndex(a.ReadString(u"version", SymbianVersionText(1)));
  Preprocessor = WideToUtf8(a.ReadString(u"preprocessor"));
  IncludeDir = WideToUtf8(a.ReadString(u"includedir"));
  ResourceCompiler = WideToUtf8(a.ReadString(u"resourcecompiler"));
  Device = a.ReadString(u"device");
  Emulator = WideToUtf8(a.ReadString(u"emulator"));
  ApplicationDir = WideToUtf8(a.ReadString(u"applicationdir"));
  Default = a.ReadBoolean(u"default", false);
}

// Does not check that the version is installed: a part that is not found becomes an empty path,
// and the matching Has method then answers false.
std::unique_ptr<TSymbianSdk> TSymbianSdk::CreateForVersion(int version) {
  const TSymbianEnvironment& env = SymbianEnvironment();
  auto sdk = std::make_unique<TSymbianSdk>();
  sdk->Version = version;
  sdk->Name = env.GetSdkName(version);
  sdk->Preprocessor = env.GetPreprocessor(version, "");
  sdk->IncludeDir = env.GetIncludeDir(version, "");
  sdk->ResourceCompiler = env.GetResourceCompiler(version, "");
  sdk->Device = env.GetDevice(version, u"");
  sdk->Emulator = env.GetEmulator(version, "");
  sdk->ApplicationDir = env.GetApplicationDir(version, "");
  return sdk;
}

std::unique_ptr<TSymbianSdk> TSymbianSdk::CreateBest() {
  for (int version = 2; version >= 0; --version)
    if (TSymbianSdks::IsSdkInstalled(version)) return CreateForVersion(version);
  return std::make_unique<TSymbianSdk>();
}

// These look at the disk on each call, so a path read from a settings file is checked against the
// current machine.
bool TSymbianSdk::HasPreprocessor() const { return IsSymbianFile(Preprocessor); }
bool TSymbianSdk::HasIncludeDir() const { return IsSymbianFolder(IncludeDir); }
bool TSymbianSdk::HasResourceCompiler() const { return IsSymbianFile(ResourceCompiler); }
bool TSymbianSdk::HasEmulator() const { return IsSymbianFile(Emulator); }
bool TSymbianSdk::HasApplicationDir() const { return IsSymbianFolder(ApplicationDir); }

std::string TSymbianSdk::GetSdkRoot() const {
  if (IncludeDir.empty()) return std::string();
  // The trailing slash has to go first, or the first parent step would remove only that.
  // "/mnt/c/Symbian/6.1/Series60/epoc32/Include" becomes "/mnt/c/Symbian/6.1/Series60", and the
  // slash is added below.
  fs::path root = fs::path(WithoutTrailingSlash(Slashes(IncludeDir))).parent_path().parent_path();
  std::string text = root.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

std::string TSymbianSdk::GetEpocRootValue() const {
  if (Version >= 2) return std::string();
  std::string root = GetSdkRoot();
  // With the root "/mnt/c", the SDK root "/mnt/c/Symbian/6.1/Series60/" becomes
  // "/Symbian/6.1/Series60/", a value that FindEpocRootFolder resolves to the same folder again.
  return root.empty() ? root : SymbianEnvironment().StripRoot(root);
}

// --- the list ----------------------------------------------------------------------

TSymbianSdks::TSymbianSdks(const TSymbianSdks& other) : TOptionsObject(other), DefaultIndex(other.DefaultIndex) {
  // The list owns its descriptions through unique_ptr, so each one is cloned and the two lists can
  // change independently.
  for (const auto& sdk : other.sdks_) sdks_.push_back(CloneAs(*sdk));
}

const TGsFieldTable* TSymbianSdks::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsField(u"default", &TSymbianSdks::DefaultIndex, 0)};
  static const TGsFieldTable table{TOptionsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TSymbianSdks::Assign(const TGsObject& source) {
  const auto& other = GsCast<TSymbianSdks>(source);
  // Without this, clearing the list below would also empty the source.
  if (&other == this) return;
  TOptionsObject::Assign(other);
  sdks_.clear();
  for (const auto& sdk : other.sdks_) sdks_.push_back(CloneAs(*sdk));
}

bool TSymbianSdks::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TSymbianSdks*>(&other);
  if (!o || !TOptionsObject::IsEqual(*o) || o->sdks_.size() != sdks_.size()) return false;
  // Compares position by position, so the same SDKs in another order count as different, as fits a
  // default that is stored as an index.
  for (size_t i = 0; i < sdks_.size(); ++i)
    if (!sdks_[i]->IsEqual(*o->sdks_[i])) return false;
  return true;
}

void TSymbianSdks::SetDefaults() {
  sdks_.clear();
  for (int version = 2; version >= 0; --version)
    if (IsSdkInstalled(version)) Add(CreateDetected(version));
}

void TSymbianSdks::WriteChildren(TGsXmlFile& xml) const {
  for (size_t i = 0; i < sdks_.size(); ++i) {
    // Possible in a const method because the descriptions are reached through pointers. Setting
    // the flag on every item clears an old one when the default has moved.
    sdks_[i]->Default = static_cast<int>(i) == DefaultIndex;
    sdks_[i]->WriteToXml(xml);
  }
}

void TSymbianSdks::ReadFromTag(TGsXmlTag& tag) {
  TOptionsObject::ReadFromTag(tag);
  std::vector<TGsXmlTag*> items = ChildElements(tag, u"item");
  // Without stored items the discovered list stays as it is.
  if (items.empty()) return;
  std::vector<std::unique_ptr<TSymbianSdk>> stored;
  for (TGsXmlTag* item : items) {
    stored.push_back(std::make_unique<TSymbianSdk>());
    stored.back()->ReadFromTag(*item);
  }
  // Discovered SDKs A and B with stored B and C give B, C, A. The check also covers the ones
  // appended so far, so of two discovered SDKs with the same name only the first is kept.
  for (auto& discovered : sdks_) {
    bool known = false;
    for (const auto& s : stored) known = known || SameAsciiText(s->Name, discovered->Name);
    if (!known) stored.push_back(std::move(discovered));
  }
  // Needed even when nothing was appended: the moves above leave null pointers in sdks_, which
  // this replaces.
  sdks_ = std::move(stored);
}

// GetSdk(2) on an empty list creates three descriptions. Growth moves only the owning pointers, so
// descriptions handed out earlier stay where they are.
TSymbianSdk* TSymbianSdks::GetSdk(int index) {
  if (index < 0) return nullptr;
  while (static_cast<int>(sdks_.size()) <= index) sdks_.push_back(std::make_unique<TSymbianSdk>());
  return sdks_[static_cast<size_t>(index)].get();
}

void TSymbianSdks::Add(std::unique_ptr<TSymbianSdk> sdk) {
  if (sdk) sdks_.push_back(std::move(sdk));
}

// Corrects DefaultIndex itself, which is why it is not const: with three SDKs an index of 5
// becomes 2, and -1 becomes 0. An empty list leaves the index alone.
TSymbianSdk* TSymbianSdks::GetDefault() {
  if (sdks_.empty()) return nullptr;
  if (DefaultIndex >= Count()) DefaultIndex = Count() - 1;
  if (DefaultIndex < 0) DefaultIndex = 0;
  return sdks_[static_cast<size_t>(DefaultIndex)].get();
}

WideString TSymbianSdks::GetDefaultName() {
  TSymbianSdk* sdk = GetDefault();
  return sdk ? sdk->Name : WideString();
}

TSymbianSdk* TSymbianSdks::FindByName(const WideString& name, bool orFirst) const {
  for (const auto& sdk : sdks_)
    if (SameAsciiText(sdk->Name, name)) return sdk.get();
  // Can still be null with orFirst, when the list is empty.
  return orFirst ? First() : nullptr;
}

// The resource compiler on disk is the evidence for an installation.
bool TSymbianSdks::IsSdkInstalled(int version) {
  const TSymbianEnvironment& env = SymbianEnvironment();
  if (env.GetResourceCompiler(version, "").empty()) return false;
  // Versions 0 and 1 share one compiler path, so the file alone cannot separate them. The folder
  // name of EPOCROOT rules one out: "Series60" excludes 6.0 and "NokiaCPP" excludes 6.1, while
  // with another name both count as installed.
  const WideString rootName = env.GetEpocRootName(WideString());
  if (version == 1 && SameAsciiText(rootName, u"NokiaCPP")) return false;
  if (version == 0 && SameAsciiText(rootName, u"Series60")) return false;
  return true;
}

// Gives null when the compiler is absent, which Add ignores. The folder name rule of
// IsSdkInstalled is not applied here.
std::unique_ptr<TSymbianSdk> TSymbianSdks::CreateDetected(int version) {
  if (SymbianEnvironment().GetResourceCompiler(version, "").empty()) return nullptr;
  return TSymbianSdk::CreateForVersion(version);
}

// --- section ------------------------------------------------------------------------

bool TSymbianOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TSymbianOptions*>(&other);
  return o && Sdks.IsEqual(o->Sdks);
}

void TSymbianOptions::SetPlatformDefaults() {
  // Discovery clears the list, so it runs only when there is nothing to lose.
  if (Sdks.Count() == 0) Sdks.SetDefaults();
}

int TSymbianOptions::GetResourceKind(std::u16string_view keyword) {
  // A prefix test, so "TBUF16" also gives 0; the keywords below must match exactly and in upper
  // case. substr shortens itself to the text, so a keyword under four characters is no problem.
  if (keyword.substr(0, 4) == u"TBUF") return 0;
  if (keyword == u"MENU_BAR") return 1;
  if (keyword == u"MENU_PANE") return 2;
  if (keyword == u"ARRAY") return 3;
  if (keyword == u"HOTKEYS") return 4;
  return 5;
}

}  // namespace gs
