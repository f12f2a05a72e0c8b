/*
 * Keeps the options of the form-based platforms: their component and keyword mappings, their fonts
 * and the paths of external tools. TRadOptions builds the mappings on first use by asking the
 * concrete class through FillDefaults, and compares them with a second, untouched set so that only
 * changes are saved. Assigning, comparing and reading go through the base class first and then
 * handle the class's own members. The DetectToolPaths methods look up folders in a registry store,
 * test candidates on disk and replace only paths whose file is missing. TMobileVbOptions has no
 * mappings and keeps font elements instead.
 */
#include "project/options/rad_options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/ascii_text.h"
#include "project/options/mapping_tables.h"
#include "platform/unicode.h"

namespace gs {

namespace fs = std::filesystem;

// --- the base of the form platforms ----------------------------------------------------

namespace {
// Relies on the FillDefaults of the concrete class, so it has to run after construction: a call
// from the base constructor would not reach the derived override. Building on demand ensures this.
std::unique_ptr<TRadMappings> FilledMappings(const TRadOptions& options) {
  auto mappings = std::make_unique<TRadMappings>();
  options.FillDefaults(*mappings);
  return mappings;
}
}  // namespace

TRadMappings& TRadOptions::Mappings() {
  if (!mappings_) mappings_ = FilledMappings(*this);
  return *mappings_;
}

// Reading through a const object can build the mappings too, so a built object does not mean that
// something was changed; MappingsChanged answers that.
const TRadMappings& TRadOptions::Mappings() const {
  if (!mappings_) mappings_ = FilledMappings(*this);
  return *mappings_;
}

// A separate object, handed out only as const, so edits made through Mappings() cannot alter what
// they are compared with.
const TRadMappings& TRadOptions::DefaultMappings() const {
  if (!defaultMappings_) defaultMappings_ = FilledMappings(*this);
  return *defaultMappings_;
}

bool TRadOptions::MappingsChanged() const {
  // Mappings that were never built count as unchanged, and neither set is built to find out.
  return mappings_ && !mappings_->IsDefaultAgainst(&DefaultMappings());
}

bool TRadOptions::HasChildren() const { return HasChangedFonts() || MappingsChanged(); }

void TRadOptions::Assign(const TGsObject& source) {
  TGuiOptions::Assign(source);
  const auto& o = GsCast<TRadOptions>(source);
  // A source without built mappings stands for the defaults. If this side has none either, nothing
  // is done and both stay unbuilt.
  if (o.mappings_)
    Mappings().Assign(*o.mappings_);
  else if (mappings_)
    // Back to the defaults in place: references to the built object stay
    // valid.
    mappings_->Assign(o.DefaultMappings());
}

bool TRadOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TRadOptions*>(&other);
  // The dynamic_cast alone would accept a derived class, whose defaults can differ; the typeid
  // test demands the same concrete class and makes the comparison symmetric.
  if (!o || typeid(*o) != typeid(*this) || !TGuiOptions::IsEqual(*o)) return false;
  // Two unbuilt sides both hold the defaults.
  return (!mappings_ && !o->mappings_) || Mappings().IsEqual(o->Mappings());
}

void TRadOptions::WriteChildren(TGsXmlFile& xml) const {
  TGuiOptions::WriteChildren(xml);
  // Also guards the lines below, since mappings_ can be null only when this returns.
  if (!MappingsChanged()) return;
  // The defaults are attached only for the duration of the write and detached afterwards, so the
  // mappings keep no pointer to them.
  mappings_->SetReference(&DefaultMappings());
  mappings_->WriteToXml(xml);
  mappings_->SetReference(nullptr);
}

void TRadOptions::ReadFromTag(TGsXmlTag& tag) {
  TGuiOptions::ReadFromTag(tag);
  // Mappings() builds the defaults first, so the element is read over a filled table.
  if (TGsXmlTag* mappings = ChildElement(tag, u"mappings")) Mappings().ReadFromTag(*mappings);
  // The older form of the excluded flags.
  if (TGsXmlTag* excluded = ChildElement(tag, u"excludedcomponents")) {
    // An "add" child marks the component named by its text as excluded, a "remove" child includes
    // it again, and unknown names are skipped. Since this comes after the mappings element, it
    // wins where both name a component.
    for (TGsXmlTag* child : ElementChildren(*excluded)) {
      TMapComponent* entry = Mappings().Components.Find(WideToUtf8(child->Value));
      if (!entry) continue;
      if (child->Name == u"add")
        entry->Excluded = true;
      else if (child->Name == u"remove")
        entry->Excluded = false;
    }
  }
}

// --- VCL -------------------------------------------------------------------------------

TVclOptions::TVclOptions() : FixedCharsetFonts(DefaultFixedCharsetFonts()) {}

// The constructor, HasChildren, WriteChildren and ReadFromTag all use this one list. Because only
// differences from it are saved, changing it also changes what existing files mean.
const std::vector<WideString>& TVclOptions::DefaultFixedCharsetFonts() {
  static const std::vector<WideString> fonts = {u"Webdings", u"WingDings", u"Wingdings 2", u"Wingdings 3"};
  return fonts;
}

namespace {
bool ContainsName(const std::vector<WideString>& list, const WideString& name) {
  return std::any_of(list.begin(), list.end(), [&](const WideString& item) { return SameAsciiText(item, name); });
}
}  // namespace

bool TVclOptions::IsFixedCharsetFont(const WideString& fontName) const {
  return ContainsName(FixedCharsetFonts, fontName);
}

void TVclOptions::FillDefaults(TRadMappings& mappings) const {
  AddKeywords(VclMappingKeywords(), mappings.Keywords);
  AddMappingPages(VclMappingPages(), mappings.Components);
}

void TVclOptions::Assign(const TGsObject& source) {
  TRadOptions::Assign(source);
  const auto& o = GsCast<TVclOptions>(source);
  FixedCharsetFonts = o.FixedCharsetFonts;
  NetVclFonts = o.NetVclFonts;
}

bool TVclOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TVclOptions*>(&other);
  return o && TRadOptions::IsEqual(*o) && FixedCharsetFonts == o->FixedCharsetFonts && NetVclFonts == o->NetVclFonts;
}

bool TVclOptions::HasChildren() const {
  // Has to cover what WriteChildren can write, so a new child element needs a condition here as
  // well.
  return TRadOptions::HasChildren() || FixedCharsetFonts != DefaultFixedCharsetFonts() || !NetVclFonts.Empty();
}

void TVclOptions::WriteChildren(TGsXmlFile& xml) const {
  TRadOptions::WriteChildren(xml);
  const std::vector<WideString>& defaults = DefaultFixedCharsetFonts();
  if (FixedCharsetFonts != defaults) {
    xml.WriteStartTag(u"fixedcharsetfonts");
    // Saves the list as differences from the defaults. With Webdings, WingDings, Wingdings 2 and
    // Symbol it writes an "add" for Symbol and a "delete" for Wingdings 3.
    for (const WideString& name : FixedCharsetFonts)
      if (!ContainsName(defaults, name)) xml.WriteTextElement(u"add", name);
    for (const WideString& name : defaults)
      if (!ContainsName(FixedCharsetFonts, name)) xml.WriteTextElement(u"delete", name);
    xml.WriteEndTag();
  }
  NetVclFonts.Write(xml);
}

void TVclOptions::ReadFromTag(TGsXmlTag& tag) {
  TRadOptions::ReadFromTag(tag);
  // Starts from the defaults and not from the current list, because the element holds only
  // differences. An "add" of Symbol and a "delete" of Wingdings 3 then give the three remaining
  // defaults followed by Symbol.
  FixedCharsetFonts = DefaultFixedCharsetFonts();
  if (TGsXmlTag* fonts = ChildElement(tag, u"fixedcharsetfonts")) {
    for (TGsXmlTag* child : ElementChildren(*fonts)) {
      const WideString& name = child->Value;
      if (child->Name == u"add") {
        // A name already present, compared by SameAsciiText, is not added twice.
        if (!ContainsName(FixedCharsetFonts, name)) FixedCharsetFonts.push_back(name);
      } else if (child->Name == u"delete") {
        std::erase_if(FixedCharsetFonts, [&](const WideString& item) { return SameAsciiText(item, name); });
      }
    }
  }
  // Cleared first so that a tag without the element does not leave the previous content behind.
  NetVclFonts.Clear();
  if (TGsXmlTag* netFonts = ChildElement(tag, u"netfonts")) NetVclFonts.Keep(*netFonts);
}

// --- tool paths --------------------------------------------------------------------------

namespace {

// Registry values may hold Windows paths; inside the program '/' separates.
std::string Slashed(std::string path) {
  // "C:\Tools\" becomes "C:/Tools", so callers can append "/..." without doubling the separator. A
  // lone "/" is kept.
  std::replace(path.begin(), path.end(), '\\', '/');
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsFile(const std::string& path) { return !TPlatformOptions::IsFileMissing(path); }

// A number such as "1.1" or "2", the whole text; 0 for anything else.
double VersionNumber(std::string_view text) {
  double value = 0;
  // from_chars ignores the locale, so the decimal point is a '.' everywhere. It stops at the first
  // character it cannot use, hence the check of the end: "1.1" gives 1.1, but "1.1b" and "1e3"
  // give 0.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Characters 2 to 4 of a folder name such as "v1.1.4322".
double FolderVersion(const std::string& name) { return VersionNumber(std::string_view(name).substr(1, 3)); }

// The highest version wins; the first of equal ones stays.
struct TBestCandidate {
  std::string path;
  double version = 0;
  void Offer(const std::string& candidate, double candidateVersion) {
    // The first candidate is taken even with version 0, so a tool in a folder without a readable
    // number is still found when it is the only one. The strict comparison keeps the earlier of
    // two equal versions.
    if (path.empty() || candidateVersion > version) {
      path = candidate;
      version = candidateVersion;
    }
  }
};

// The subfolder names of a folder, sorted (the order the file system lists
// them on Windows), without following links out of it.
std::vector<std::string> SubfolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing or unreadable folder ends the loop through the error code and gives an empty list
  // instead of an exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) names.push_back(it->path().filename().string());
  // The iterator has no specified order, and TBestCandidate keeps the first of equal versions, so
  // sorting makes the choice repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// A key that cannot be opened gives an empty text. An empty value name asks for the default value
// of the key, as TVbOptions does.
std::string ReadValue(TRegistryStore& store, TRootKey root, const std::string& key, const std::string& value) {
  TRegistry registry(store);
  registry.SetRootKey(root);
  if (!registry.OpenKeyReadOnly(key)) return {};
  return registry.ReadString(value);
}

// The values of a key whose names begin with sdkInstallRoot (with letter
// case), in the order the store lists them: name and folder.
std::vector<std::pair<std::string, std::string>> SdkRoots(TRegistryStore& store, const std::string& key) {
  std::vector<std::pair<std::string, std::string>> roots;
  TRegistry registry(store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly(key)) return roots;
  static constexpr std::string_view kPrefix = "sdkInstallRoot";
  for (const std::string& name : registry.GetValueNames()) {
    // "sdkInstallRootv1.1" passes and "SDKInstallRoot" does not. A name shorter than the prefix
    // simply compares as different.
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    roots.emplace_back(name, Slashed(registry.ReadString(name)));
  }
  return roots;
}

const char* const kFrameworkKey = "\\SOFTWARE\\Microsoft\\.NETFramework";
const char* const kCompactFrameworkKey = "\\SOFTWARE\\Microsoft\\.NETCompactFramework";

// The framework folder: the store's InstallRoot, else the Windows folder
// (the SystemRoot the store records) and Microsoft.NET/Framework.
std::string FrameworkFolder(TRegistryStore& store) {
  TRegistry registry(store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  // The key alone decides: once it opens, its InstallRoot is the answer, and SystemRoot is
  // consulted only when the key cannot be opened.
  if (registry.OpenKeyReadOnly(kFrameworkKey)) return Slashed(registry.ReadString("InstallRoot"));
  const std::string windows =
      Slashed(ReadValue(store, HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot"));
  // "C:\WINDOWS" gives "C:/WINDOWS/Microsoft.NET/Framework". An empty folder is passed on as
  // empty, or the result would be a path below the file-system root.
  return windows.empty() ? std::string() : windows + "/Microsoft.NET/Framework";
}

std::string DetectAssemblyLinker(TRegistryStore& store) {
  const std::string folder = FrameworkFolder(store);
  if (folder.empty()) return {};
  TBestCandidate best;
  for (const std::string& name : SubfolderNames(folder)) {
    const std::string candidate = folder + "/" + name + "/AL.exe";
    // Only folders that really hold the linker compete, so with AL.exe in v1.1.4322 but not in
    // v2.0.50727 the version 1.1 path is chosen.
    if (IsFile(candidate)) best.Offer(candidate, FolderVersion(name));
  }
  return best.path;
}

std::string DetectResourceGenerator(TRegistryStore& store) {
  TBestCandidate best;
  for (const auto& [name, folder] : SdkRoots(store, kFrameworkKey)) {
    const std::string candidate = folder + "/Bin/ResGen.exe";
    if (!IsFile(candidate)) continue;
    // The name after sdkInstallRoot and one more letter; none counts as 1.
    const std::string_view tail = name.size() > 15 ? std::string_view(name).substr(15) : std::string_view();
    // The prefix has 14 characters and the letter makes 15, so "sdkInstallRootv2.0" leaves "2.0"
    // and beats the plain "sdkInstallRoot" at 1.0. A tail that is not a number counts as 0.
    best.Offer(candidate, name.size() <= 15 ? 1.0 : VersionNumber(tail));
  }
  return best.path;
}

// Looks one level deeper than DetectResourceGenerator: the version comes from the subfolder of
// each SDK root, and the name of the registry value plays no part.
std::string DetectCompactResourceGenerator(TRegistryStore& store) {
  TBestCandidate best;
  for (const auto& [name, folder] : SdkRoots(store, kCompactFrameworkKey)) {
    for (const std::string& entry : SubfolderNames(folder)) {
      // Besides filtering, this protects FolderVersion, whose substr(1, 3) would throw on an empty
      // name.
      if (entry.empty() || entry[0] != 'v') continue;
      const std::string candidate = folder + "/" + entry + "/Bin/CfResGen.exe";
      if (IsFile(candidate)) best.Offer(candidate, FolderVersion(entry));
    }
  }
  return best.path;
}

// Keeps a path whose file exists. A missing one takes the detected path even when that is empty,
// so an outdated path is cleared. The detection has already run by then, since its result is an
// argument.
void Replace(std::string& path, const std::string& detected) {
  if (TPlatformOptions::IsFileMissing(path)) path = detected;
}

}  // namespace

// --- .NET --------------------------------------------------------------------------------

TNetOptions::TNetOptions() = default;

void TNetOptions::FillDefaults(TRadMappings& mappings) const {
  AddKeywords(NetMappingKeywords(), mappings.Keywords);
  AddMappingPages(NetMappingGroups(), mappings.Components);
}

const TGsFieldTable* TNetOptions::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsKeptWhenMissing(GsUtf8Field(u"al", &TNetOptions::AlPath)),
      GsKeptWhenMissing(GsUtf8Field(u"resgen", &TNetOptions::ResGenPath)),
      GsKeptWhenMissing(GsUtf8Field(u"cfresgen", &TNetOptions::CfResGenPath)),
  };
  // Chained to the table of the base class, so the inherited fields stay included. It is static
  // because callers receive a pointer to it.
  static const TGsFieldTable table{TRadOptions::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TNetOptions::DetectToolPaths(TRegistryStore& store) {
  Replace(AlPath, DetectAssemblyLinker(store));
  Replace(ResGenPath, DetectResourceGenerator(store));
  Replace(CfResGenPath, DetectCompactResourceGenerator(store));
}

// --- Visual Basic ------------------------------------------------------------------------

TVbOptions::TVbOptions() = default;

// Adds component pages only and no keywords, unlike the VCL and .NET versions.
void TVbOptions::FillDefaults(TRadMappings& mappings) const { AddMappingPages(VbMappingGroups(), mappings.Components); }

const TGsFieldTable* TVbOptions::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsKeptWhenMissing(GsUtf8Field(u"vb", &TVbOptions::VbPath)),
      GsKeptWhenMissing(GsUtf8Field(u"ebv", &TVbOptions::EvbPath)),
  };
  static const TGsFieldTable table{TRadOptions::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TVbOptions::DetectToolPaths(TRegistryStore& store) {
  // An existing file ends the detection before the registry is read.
  if (!IsFileMissing(VbPath)) return;
  // The open command of the IDE, without its document argument: everything
  // from the character before "%1" on.
  std::string command = ReadValue(store, HKEY_CLASSES_ROOT, "\\Applications\\vb6.exe\\shell\\open\\command", "");
  const size_t argument = command.find("%1");
  // Cutting from the character before "%1" also removes its opening quote: C:\VB98\vb6.exe "%1"
  // leaves the program and a space, which the loop below trims. The test for 0 prevents the
  // subtraction from wrapping around. The loop's cast to unsigned keeps bytes above 127 from
  // comparing as negative and being trimmed.
  if (argument != std::string::npos) command.erase(argument == 0 ? 0 : argument - 1);
  while (!command.empty() && static_cast<unsigned char>(command.back()) <= ' ') command.pop_back();
  VbPath = command;
}

// --- Windows -----------------------------------------------------------------------------

const std::vector<TWindowsKeywordMapping>& WindowsDefaultKeywordMappings() {
  // Group and GroupBox both lead to TRadGroupBox, so a class name does not identify a single
  // keyword.
  static const std::vector<TWindowsKeywordMapping> table = {
      {u"Button", "TRadButton"},       {u"CheckBox", "TRadCheckBox"}, {u"ComboBox", "TRadComboBox"},
      {u"Edit", "TRadEdit"},           {u"Group", "TRadGroupBox"},    {u"GroupBox", "TRadGroupBox"},
      {u"Label", "TRadLabel"},         {u"ListBox", "TRadListBox"},   {u"Memo", "TRadMemo"},
      {u"RadioButton", "TRadRadioButton"}, {u"Panel", "TRadPanel"},
  };
  return table;
}

TWindowsOptions::TWindowsOptions() = default;

void TWindowsOptions::FillDefaults(TRadMappings& mappings) const {
  // Fills keywords only; no component pages are added for this platform.
  for (const TWindowsKeywordMapping& m : WindowsDefaultKeywordMappings())
    mappings.Keywords.AddNew(WideToUtf8(m.keyword), m.className);
}

// --- MobileVB ----------------------------------------------------------------------------

const char16_t* TMobileVbOptions::FontSetTag(int index) {
  // Runs parallel to the purposes in FontSetPurpose: index 3 is uiqfonts here and fpUiq there, so
  // a new set needs the same position in both. The index is not checked and has to be from 0 to
  // kFontSetCount - 1.
  static const char16_t* const tags[kFontSetCount] = {u"palmfonts", u"series60fonts", u"series80fonts", u"uiqfonts",
                                                      u"cefonts"};
  return tags[index];
}

TFontPurpose TMobileVbOptions::FontSetPurpose(int index) {
  static const TFontPurpose purposes[kFontSetCount] = {fpPalm, fpSeries60, fpSeries80, fpUiq, fpCe};
  return purposes[index];
}

// The compiler path is an attribute and needs no block; one non-empty font set is enough for one.
TOptionsTagKind TMobileVbOptions::GetTagKind() const {
  for (const TKeptElement& fonts : FontSets)
    if (!fonts.Empty()) return okBlock;
  return okEmpty;
}

void TMobileVbOptions::Assign(const TGsObject& source) {
  const auto& o = GsCast<TMobileVbOptions>(source);
  CompilerPath = o.CompilerPath;
  for (int i = 0; i < kFontSetCount; ++i) FontSets[i] = o.FontSets[i];
}

bool TMobileVbOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TMobileVbOptions*>(&other);
  if (!o || o->CompilerPath != CompilerPath) return false;
  for (int i = 0; i < kFontSetCount; ++i)
    if (!(FontSets[i] == o->FontSets[i])) return false;
  return true;
}

void TMobileVbOptions::WriteAttributes(TGsXmlAttributes& attributes) const {
  if (!CompilerPath.empty()) attributes.AddString(u"compiler", Utf8ToWide(CompilerPath));
}

void TMobileVbOptions::WriteChildren(TGsXmlFile& xml) const {
  for (const TKeptElement& fonts : FontSets) fonts.Write(xml);
}

void TMobileVbOptions::ReadFromTag(TGsXmlTag& tag) {
  CompilerPath = WideToUtf8(tag.Attributes.ReadString(u"compiler"));
  // Each set is found by its own tag, so the order of the elements in the file does not matter.
  for (int i = 0; i < kFontSetCount; ++i)
    if (TGsXmlTag* fonts = ChildElement(tag, FontSetTag(i))) FontSets[i].Keep(*fonts);
}

void TMobileVbOptions::DetectToolPaths(TRegistryStore& store) {
  if (!IsFileMissing(CompilerPath)) return;
  const std::string root = Slashed(ReadValue(store, HKEY_LOCAL_MACHINE, "\\SOFTWARE\\AppForge", "ROOTDIR"));
  const std::string candidate = root + "/VB Toolkit/bin/afvbc.exe";
  // The root is tested because an empty one would turn the candidate into a path below the
  // file-system root. When nothing is found, the outdated path is cleared.
  CompilerPath = !root.empty() && IsFile(candidate) ? candidate : std::string();
}

}  // namespace gs
