/*
 * Finds, stores and starts the outside programs that a built Palm program is tried in. TPalmTester
 * holds an executable path and a list of files looked up by language; the emulator and simulator
 * classes add their own search for defaults and their own way to start. TPalmOptions owns one of
 * each and passes copying, comparing, reading and writing on to them. Run needs Executable to name
 * an existing file, which the emulator's LocateDefaults tries to arrange from the registry, and
 * then picks the session or ROM file through FindFileForLanguage.
 */
#include "project/options/options_palm.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "platform/ascii_text.h"
#include "platform/process.h"
#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "project/options/options_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload turns a failed query into false instead of an exception; a folder
  // gives false as well.
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::string DefaultIconOfSessionFiles() {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly("\\SOFTWARE\\Classes\\psffile\\DefaultIcon")) return std::string();
  return registry.ReadString("");
}

// The static is created on the first call and returned by reference, so a replacement set later is
// what LocateDefaults calls.
TPalmRegistryLookup& RegistryLookup() {
  static TPalmRegistryLookup lookup = DefaultIconOfSessionFiles;
  return lookup;
}

}  // namespace

// An empty function puts the registry read back, so the stored lookup can be called without a
// check.
void SetPalmEmulatorRegistryLookup(TPalmRegistryLookup lookup) {
  RegistryLookup() = lookup ? std::move(lookup) : TPalmRegistryLookup(DefaultIconOfSessionFiles);
}

// --- items -------------------------------------------------------------------------

const TGsFieldTable* TPalmItem::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsField(u"lang", &TPalmItem::Language),
                                              GsUtf8Field(u"filename", &TPalmItem::File)};
  static const TGsFieldTable table{TOptionsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

WideString TPalmItem::GetLanguageName() const {
  if (Language.empty()) return LoadResString(SPalmDefaultLanguage);
  return AnsiToWideCP(GetLocaleDisplayName(WideToUtf8(Language)), 0);
}

WideString TPalmItem::LanguageFromFileName(const std::string& path) {
  // stem drops the folder and only the last extension, so "German.v2.psf" gives "German.v2", not
  // "German".
  const std::string base = fs::path(path).stem().string();
  for (const TGsLocaleData& row : LocaleTable()) {
    if (row.Language.empty()) break;  // the sentinel row
    if (!row.LanguageName.empty() && SameAsciiText(row.LanguageName, base)) return Utf8ToWide(row.Language);
  }
  return WideString();
}

// --- testers -----------------------------------------------------------------------

TPalmTester::TPalmTester(const TPalmTester& other)
    : TOptionsObject(other), Executable(other.Executable), Close(other.Close) {
  // The list holds unique_ptr, so each entry is cloned and the two testers own separate items.
  for (const auto& item : other.items_) items_.push_back(CloneAs(*item));
}

const TGsFieldTable* TPalmTester::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsUtf8Field(u"filename", &TPalmTester::Executable),
                                              GsField(u"close", &TPalmTester::Close, true)};
  static const TGsFieldTable table{TOptionsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TPalmTester::Assign(const TGsObject& source) {
  const auto& other = GsCast<TPalmTester>(source);
  // Without this check, assigning an object to itself would clear the very list it is about to
  // copy.
  if (&other == this) return;
  TOptionsObject::Assign(other);
  items_.clear();
  for (const auto& item : other.items_) items_.push_back(CloneAs(*item));
}

// Entries are compared position by position, so the same files in another order are unequal. The
// order has meaning, since FindFileForLanguage lets later entries win among near matches.
bool TPalmTester::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TPalmTester*>(&other);
  if (!o || !TOptionsObject::IsEqual(*o) || o->items_.size() != items_.size()) return false;
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->IsEqual(*o->items_[i])) return false;
  return true;
}

void TPalmTester::SetDefaults() {
  GsSetFieldDefaults(GetFieldTable(), *this);
  // The field table covers only the executable and the close flag, so the list is emptied
  // separately.
  items_.clear();
}

void TPalmTester::WriteChildren(TGsXmlFile& xml) const {
  if (items_.empty()) return;
  xml.WriteStartTag(u"items");
  for (const auto& item : items_) item->WriteToXml(xml);
  xml.WriteEndTag();
}

void TPalmTester::ReadFromTag(TGsXmlTag& tag) {
  TOptionsObject::ReadFromTag(tag);
  // An items element replaces the whole list, while a tag without one leaves the list as it was.
  // Entries go through AddItem, so of two with the same language the first in the document is
  // kept.
  if (TGsXmlTag* list = ChildElement(tag, u"items")) {
    items_.clear();
    for (TGsXmlTag* child : ChildElements(*list, u"item")) {
      auto item = std::make_unique<TPalmItem>();
      item->ReadFromTag(*child);
      AddItem(std::move(item));
    }
  }
}

// The match ignores ASCII case, so "DE" finds an entry stored as "de". An empty code finds the
// default entry.
int TPalmTester::IndexOfLanguage(const WideString& code) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (SameAsciiText(items_[i]->Language, code)) return static_cast<int>(i);
  return -1;
}

// A language already listed keeps its earlier file and the new one is dropped without a report, so
// the order of calls decides which file stays.
void TPalmTester::AddFile(const std::string& file, const WideString& language) {
  if (IndexOfLanguage(language) < 0) items_.push_back(std::make_unique<TPalmItem>(file, language));
}

void TPalmTester::AddItem(std::unique_ptr<TPalmItem> item) {
  if (item && IndexOfLanguage(item->Language) < 0) items_.push_back(std::move(item));
}

// Walks the list once, returning on an exact code and remembering weaker matches on the way. With
// existing files for "", "de" and "de-AT", asking for "de-CH" lets "de-AT" replace "de" as the
// same-language match and returns its file; asking for "fr" returns the default file.
std::string TPalmTester::FindFileForLanguage(const WideString& code) const {
  const TPalmItem* sameLanguage = nullptr;
  const TPalmItem* fallback = nullptr;
  for (const auto& item : items_) {
    // Entries whose file is gone are passed over, so a weaker match with a real file beats an
    // exact code without one.
    if (!FileExists(item->File)) continue;
    if (item->Language == code) return item->File;
    if (item->Language.empty())
      fallback = item.get();
    else if (item->Language.size() >= 2 && code.size() >= 2 && item->Language.compare(0, 2, code, 0, 2) == 0)
      sameLanguage = item.get();
  }
  if (sameLanguage) return sameLanguage->File;
  return fallback ? fallback->File : std::string();
}

// --- emulator --------------------------------------------------------------------------

std::vector<std::string> TPalmEmulator::BuildArguments(const std::string& programFile,
                                                       const WideString& applicationName,
                                                       const WideString& languageCode) const {
  std::vector<std::string> args;
  std::string session = FindFileForLanguage(languageCode);
  // With no session file the -psf pair is left out altogether. For App in a.prc with s.psf and
  // Close set, the list is -psf, s.psf, -load_apps, a.prc, -run_app, App, -quit_on_exit.
  if (!session.empty()) args.insert(args.end(), {"-psf", session});
  args.insert(args.end(), {"-load_apps", programFile, "-run_app", WideToUtf8(applicationName)});
  if (Close) args.push_back("-quit_on_exit");
  return args;
}

bool TPalmEmulator::Run(const std::string& programFile, const WideString& applicationName,
                        const WideString& languageCode) {
  if (!Exists()) return false;
  return RunProgram(Executable, BuildArguments(programFile, applicationName, languageCode), "", 0) == 0;
}

void TPalmEmulator::LocateDefaults() {
  if (TPlatformOptions::IsFileMissing(Executable)) {
    std::string icon = RegistryLookup()();
    // An icon value may carry an index after a comma: "C:\Emu\Emulator.exe,1" is cut to
    // "C:\Emu\Emulator.exe". Without a comma, find gives npos and the whole string is kept; an
    // empty value stays empty and ends the search at the next check.
    Executable = icon.substr(0, icon.find(','));
  }
  // A list that already has entries is left alone, so files chosen earlier are not mixed with
  // found ones.
  if (!Exists() || !items_.empty()) return;
  const fs::path folder = fs::path(Executable).parent_path();
  // The first of these that exists becomes the entry for any language. The scan below can add it
  // again under its own code, since AddFile compares languages, not paths: with only German.psf
  // present, the list ends as "" and "de", both naming that file.
  for (const char* name : {"English", "German", "French"}) {
    fs::path candidate = folder / (std::string(name) + ".psf");
    if (FileExists(candidate.string())) {
      AddFile(candidate.string(), WideString());
      break;
    }
  }
  std::error_code ec;
  std::vector<fs::path> sessions;
  // If the folder cannot be opened, ec is set and the loop sees no entries.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".psf" && entry.is_regular_file(ec)) sessions.push_back(entry.path());
  std::sort(sessions.begin(), sessions.end());  // a stable order where the folder listing has none
  for (const fs::path& session : sessions) {
    WideString language = TPalmItem::LanguageFromFileName(session.string());
    // A base name that is no known language is skipped, because an empty language would stand for
    // the default entry.
    if (!language.empty()) AddFile(session.string(), language);
  }
}

// --- simulator -----------------------------------------------------------------------------

std::vector<std::string> TPalmSimulator::BuildArguments(const WideString& languageCode) const {
  std::string rom = FindFileForLanguage(languageCode);
  // Option and path form a single argument here, as in "-rom:x.rom"; without a ROM file the
  // simulator starts with no arguments.
  if (rom.empty()) return {};
  return {"-rom:" + rom};
}

bool TPalmSimulator::Run(const std::string& programFile, const WideString&, const WideString& languageCode) {
  if (!Exists()) return false;
  // The program is handed over through a folder beside the simulator, not as an argument. Both
  // possible folders are removed first, because Close may have changed since the last run and the
  // other folder would still hold the earlier program.
  const fs::path folder = fs::path(Executable).parent_path();
  std::error_code ec;
  // remove_all deletes links themselves, never what they point to.
  fs::remove_all(folder / "AutoRunAndQuit", ec);
  fs::remove_all(folder / "AutoRun", ec);
  const fs::path autoRun = folder / (Close ? "AutoRunAndQuit" : "AutoRun");
  // Errors from the removals are not checked, as this call sets ec anew; failing to create the
  // folder or to copy the program stops the run.
  fs::create_directories(autoRun, ec);
  if (ec) return false;
  fs::copy_file(programFile, autoRun / fs::path(programFile).filename(), fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  return RunProgram(Executable, BuildArguments(languageCode), "", 0) == 0;
}

void TPalmSimulator::LocateDefaults() {
  // No search is made here: a path that no longer names a file is dropped, and the file list is
  // kept.
  if (TPlatformOptions::IsFileMissing(Executable)) Executable.clear();
}

// --- section ---------------------------------------------------------------------------------

TOptionsTagKind TPalmOptions::GetTagKind() const {
  TPalmEmulator freshEmulator;
  TPalmSimulator freshSimulator;
  // This condition has to match what WriteChildren puts out, because WriteToXml does not call
  // WriteChildren for okEmpty.
  bool children = HasChangedFonts() || !Emulator.IsEqual(freshEmulator) || !Simulator.IsEqual(freshSimulator);
  return children ? okBlock : okEmpty;
}

void TPalmOptions::Assign(const TGsObject& source) {
  const auto& other = GsCast<TPalmOptions>(source);
  TGuiOptions::Assign(other);
  Emulator.Assign(other.Emulator);
  Simulator.Assign(other.Simulator);
}

bool TPalmOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TPalmOptions*>(&other);
  return o && TGuiOptions::IsEqual(*o) && Emulator.IsEqual(o->Emulator) && Simulator.IsEqual(o->Simulator);
}

void TPalmOptions::WriteChildren(TGsXmlFile& xml) const {
  TGuiOptions::WriteChildren(xml);
  if (!Emulator.IsEqual(TPalmEmulator())) Emulator.WriteToXml(xml);
  if (!Simulator.IsEqual(TPalmSimulator())) Simulator.WriteToXml(xml);
}

void TPalmOptions::ReadFromTag(TGsXmlTag& tag) {
  TGuiOptions::ReadFromTag(tag);
  // A tester at its defaults is left out of the file, so loading into an object with other
  // settings keeps those; start from a fresh object to get exactly what was saved.
  Emulator.LoadFromChildTag(&tag, u"emulator");
  Simulator.LoadFromChildTag(&tag, u"simulator");
}

void TPalmOptions::SetPlatformDefaults() {
  Emulator.LocateDefaults();
  Simulator.LocateDefaults();
}

}  // namespace gs
