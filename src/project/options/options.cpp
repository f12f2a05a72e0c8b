/*
 * Holds the program's settings as option sections under one root object and moves them to and from
 * an XML file. CreateProgramOptions builds the root, sets the platform defaults and then loads the
 * file, so what is read lands on top of the defaults. Loading hands child tags to the sections by
 * name; saving writes the sections in a fixed order. Plain values go through static field tables,
 * while lists of folders, recent projects and languages are handled by hand. Shared state is the
 * section registry, the translation memory reader and the global options pointer, and sections
 * must be registered before a root is built.
 */
#include "project/options/options.h"


#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "gs_version.h"
#include "platform/ascii_text.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/translation_strings.h"
#include "project/options/options_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// Not owned: SetGlobalOptions only stores the pointer, and the destructor of TOptions resets it
// when the object it points to goes away.
TOptions* globalOptions = nullptr;

const TGsTypeInfo& ClearNewStringFlagsInfo() {
  static const TGsTypeInfo info{u"TClearNewStringFlags", TGsTypeInfo::kEnumeration,
                                {u"cnsfByCommand", u"cnsfOnScan"}};
  return info;
}

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// Resolves the Linux link to the running binary. On failure the result is empty, and Load then
// adds no program folder to the directories.
std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

TOptions* GlobalOptions() { return globalOptions; }
void SetGlobalOptions(TOptions* options) { globalOptions = options; }

// --- settings ----------------------------------------------------------------------

void TSettingsOptions::SetDefaults() {
  // Goes through Assign rather than a plain copy, so LastPicked survives a reset to defaults.
  TSettingsOptions fresh;
  Assign(fresh);
  Directories.clear();
}

void TSettingsOptions::Assign(const TGsObject& source) {
  const auto& o = GsCast<TSettingsOptions>(source);
  if (&o == this) return;
  // The whole-object copy below overwrites LastPicked too, so it is saved first and put back
  // afterwards. It belongs to this object and is not taken from the source.
  std::string lastPicked = LastPicked;
  *this = o;
  LastPicked = lastPicked;
}

// Lists the members stored as plain values and links to the base class table. Both statics are
// built on the first call, so the returned pointer stays valid for every later one. Directories is
// a list and has no entry here, which is why the comparing, writing and reading methods below deal
// with it themselves.
const TGsFieldTable* TSettingsOptions::GetFieldTable() const {
  using T = TSettingsOptions;
  const TGsTypeInfo* status = &TranslationStatusTypeInfo();
  static const TGsPersistentField fields[] = {
      GsField(u"hint", &T::Hint, true),
      GsField(u"livelog", &T::LiveLog, true),
      GsField(u"popuplogmessages", &T::PopupLogMessages, true),
      GsField(u"showlog", &T::ShowLog, true),
      GsField(u"showtips", &T::ShowTips, true),
      GsField(u"tipindex", &T::TipIndex, -1),
      GsField(u"usebackup", &T::UseBackup, true),
      GsField(u"autobuild", &T::AutoBuild, true),
      GsField(u"autorescan", &T::AutoRescan, true),
      GsField(u"autosave", &T::AutoSave, true),
      GsField(u"autoclearcomment", &T::AutoClearComment, false),
      GsField(u"autoclearnewstatus", &T::AutoClearNewStatus, false),
      GsField(u"autoclearchangedstatus", &T::AutoClearChangedStatus, false),
      GsField(u"autotranslateduplicates", &T::AutoTranslateDuplicates, true),
      GsField(u"automodifystatus", &T::AutoModifyStatus, true),
      GsField(u"autoselectstatus", &T::AutoSelectStatus, false),
      GsField(u"autoloadstatus", &T::AutoLoadStatus, false),
      GsEnumField<&T::ModifyStatus>(u"modifystatus", status, 3),
      GsEnumField<&T::SelectStatus>(u"selectstatus", status, 0),
      GsEnumField<&T::LoadStatus>(u"loadstatus", status, 0),
      GsEnumField<&T::ImportStatus>(u"importstatus", status, 2),
      GsField(u"documentstylesheet", &T::DocumentStyleSheet),
      GsField(u"reportstylesheet", &T::ReportStyleSheet),
      GsEnumField<&T::ClearNewStringsFlags>(u"clearnewstringsflags", &ClearNewStringFlagsInfo(), cnsfByCommand)};
  static const TGsFieldTable table{TOptionsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

bool TSettingsOptions::IsEqual(const TGsObject& other) const {
  // The pointer cast gives null for an object of another type, which then compares as unequal
  // instead of throwing.
  const auto* o = dynamic_cast<const TSettingsOptions*>(&other);
  return o && TOptionsObject::IsEqual(*o) && Directories == o->Directories;
}

void TSettingsOptions::WriteChildren(TGsXmlFile& xml) const {
  if (Directories.empty()) return;
  xml.WriteStartTag(u"dirs");
  int written = 0;
  for (const std::string& dir : Directories) {
    // The count is tested before it is raised, so exactly kMaxDirectoriesWritten entries are
    // written. With a limit of 3, the values 0, 1 and 2 pass and the fourth folder stops the loop.
    // The entries beyond it stay in memory but are gone after the next load.
    if (written++ == kMaxDirectoriesWritten) break;
    xml.WriteTextElement(u"item", Utf8ToWide(dir));
  }
  xml.WriteEndTag();
}

void TSettingsOptions::ReadFromTag(TGsXmlTag& tag) {
  TOptionsObject::ReadFromTag(tag);
  // Without a dirs element the current list stays as it is. With one, the list is replaced, and
  // folders that no longer exist are dropped, so it may end up empty.
  if (TGsXmlTag* dirs = ChildElement(tag, u"dirs")) {
    Directories.clear();
    for (TGsXmlTag* item : ElementChildren(*dirs)) {
      std::string dir = WideToUtf8(item->Value);
      if (IsFolder(dir)) Directories.push_back(dir);
    }
  }
}

// --- projects ------------------------------------------------------------------------

const TGsFieldTable* TProjectsOptions::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsField(u"restore", &TProjectsOptions::Restore, false),
                                              GsField(u"active", &TProjectsOptions::Active, false)};
  static const TGsFieldTable table{TOptionsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TProjectsOptions::Assign(const TGsObject& source) {
  const auto& o = GsCast<TProjectsOptions>(source);
  TOptionsObject::Assign(o);
  // Recent and Maximum are not in the field table, so they have to be copied here.
  Recent = o.Recent;
  Maximum = o.Maximum;
}

bool TProjectsOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TProjectsOptions*>(&other);
  return o && TOptionsObject::IsEqual(*o) && Recent == o->Recent;
}

void TProjectsOptions::WriteChildren(TGsXmlFile& xml) const {
  for (const std::string& path : Recent) xml.WriteTextElement(u"item", Utf8ToWide(path));
}

void TProjectsOptions::ReadFromTag(TGsXmlTag& tag) {
  TOptionsObject::ReadFromTag(tag);
  // Cleared first so that reading twice does not double the list. A list longer than Maximum is
  // not cut here; the next AddRecent does that.
  Recent.clear();
  for (TGsXmlTag* item : ChildElements(tag, u"item")) Recent.push_back(WideToUtf8(item->Value));
}

// Removing the path first moves a known project to the front instead of listing it twice. With
// Maximum 3 and the list a, b, c, adding b gives b, a, c, while adding d gives d, a, b because the
// oldest entry falls off the end.
void TProjectsOptions::AddRecent(const std::string& path) {
  RemoveRecent(path);
  Recent.insert(Recent.begin(), path);
  while (static_cast<int>(Recent.size()) > Maximum) Recent.pop_back();
  Active = true;
}

void TProjectsOptions::RemoveRecent(const std::string& path) {
  for (auto it = Recent.begin(); it != Recent.end(); ++it)
    if (SameAsciiText(*it, path)) {
      // Erasing invalidates the iterator, so the loop must end here. One removal is enough for
      // AddRecent, which never puts in a path without removing its match first.
      Recent.erase(it);
      return;
    }
}

// --- languages ----------------------------------------------------------------------

const TGsFieldTable* TLanguagesOptions::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsField(u"native", &TLanguagesOptions::Native),
                                              GsField(u"detectnative", &TLanguagesOptions::DetectNative, false),
                                              GsField(u"ui", &TLanguagesOptions::Ui)};
  static const TGsFieldTable table{TOptionsObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TLanguagesOptions::Assign(const TGsObject& source) {
  const auto& o = GsCast<TLanguagesOptions>(source);
  TOptionsObject::Assign(o);
  Languages = o.Languages;
}

bool TLanguagesOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TLanguagesOptions*>(&other);
  return o && TOptionsObject::IsEqual(*o) && Languages == o->Languages;
}

void TLanguagesOptions::WriteChildren(TGsXmlFile& xml) const {
  for (const WideString& code : Languages) {
    TGsXmlAttributes attributes;
    attributes.AddString(u"id", code);
    xml.WriteEmptyTag(u"item", &attributes);
  }
}

void TLanguagesOptions::ReadFromTag(TGsXmlTag& tag) {
  TOptionsObject::ReadFromTag(tag);
  // Replaces the list instead of adding to it, so the two languages a console object starts with
  // do not mix with those from the file.
  Languages.clear();
  for (TGsXmlTag* item : ChildElements(tag, u"item")) Languages.push_back(item->Attributes.ReadString(u"id"));
}

// --- the options ---------------------------------------------------------------------

namespace {
// The registry is created on first use, so a section may be registered during static
// initialisation, whatever the order in which source files are initialised.
TGsClassRegistry<TOptionsObject>& OptionsSections() {
  static TGsClassRegistry<TOptionsObject> registry(SOptionsSectionAlreadyRegistered);
  return registry;
}
}  // namespace

void RegisterOptionsSection(const std::string& tagName, TOptionsSectionFactory factory) {
  OptionsSections().Register(tagName, std::move(factory));
}

// Never returns null: a tag name with no registered factory gets a TKeptSection. That is why Xliff
// and Java can be used without a null test. A factory registered after a TOptions was built does
// not change the sections that object already has.
std::unique_ptr<TOptionsObject> CreateOptionsSection(const std::string& tagName) {
  if (std::unique_ptr<TOptionsObject> section = OptionsSections().Create(tagName)) return section;
  return std::make_unique<TKeptSection>(Utf8ToWide(tagName));
}

TOptions::TOptions(TOptionsMode mode)
    : ProgramFolder(ExecutableFolder()), Xliff(CreateOptionsSection("xliff")), Java(CreateOptionsSection("java")),
      mode_(mode) {
  if (mode_ == omConsole) {
    MachineTranslators.SetQuiet(true);
    Languages.AddLanguage(u"en");
    Languages.AddLanguage(u"fi");
  }
}

TOptions::~TOptions() {
  // Only the object that is the global one clears the pointer, so destroying a temporary options
  // object leaves the global one in place.
  if (globalOptions == this) globalOptions = nullptr;
}

WideString TOptions::GetVersion() { return Format(u"%d.%d.%d", {kProgramVersionMajor, kProgramVersionMinor, kProgramVersionBuild}); }

TRadOptions* TOptions::GetRadOptions(int platform) {
  // The mask drops the top bit, so a number with that bit set selects the same section: 0x80000002
  // becomes 2 and gives Net. Callers must expect null, both for unknown numbers and for 5 when the
  // Xliff section is not a TRadOptions.
  switch (platform & 0x7FFFFFFF) {
    case 1: return &Vcl;
    case 2: return &Net;
    case 3: return &Vb;
    case 4: return &Windows;
    case 5: return dynamic_cast<TRadOptions*>(Xliff.get());
    default: return nullptr;
  }
}

void TOptions::SetPlatformDefaults() {
  Net.SetPlatformDefaults();
  Vb.SetPlatformDefaults();
  Vcl.SetPlatformDefaults();
  Windows.SetPlatformDefaults();
  // Xliff and Java are held by their base type and may be kept sections, so the defaults are set
  // only where the object really is a TPlatformOptions.
  if (auto* xliff = dynamic_cast<TPlatformOptions*>(Xliff.get())) xliff->SetPlatformDefaults();
  if (auto* java = dynamic_cast<TPlatformOptions*>(Java.get())) java->SetPlatformDefaults();
  Palm.SetPlatformDefaults();
  Symbian.SetPlatformDefaults();
  MobileVb.SetPlatformDefaults();
}

void TOptions::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"version", GetVersion());
}

void TOptions::WriteChildren(TGsXmlFile& xml) const {
  Settings.WriteToXml(xml);
  Database.WriteToXml(xml);
  Environment.WriteToXml(xml);
  Projects.WriteToXml(xml);
  Languages.WriteToXml(xml);
  Net.WriteToXml(xml);
  Vb.WriteToXml(xml);
  // Vcl and Windows are left out of the file while they equal their defaults; the other sections
  // are asked to write themselves in every case.
  if (!Vcl.IsDefault()) Vcl.WriteToXml(xml);
  if (!Windows.IsDefault()) Windows.WriteToXml(xml);
  Xliff->WriteToXml(xml);
  Java->WriteToXml(xml);
  Palm.WriteToXml(xml);
  Symbian.WriteToXml(xml);
  MobileVb.WriteToXml(xml);
  Import.WriteToXml(xml);
  TranslationMemories.WriteToXml(xml);
  MachineTranslators.WriteToXml(xml);
}

// ---------------------------------------------------------------------------
// Translation memories

TStoredTranslationMemory::TStoredTranslationMemory(const TGsXmlTag& element) {
  // The element is kept along with the two attributes read from it, so an entry without a working
  // engine still has its source data. A missing attribute leaves the member's initial value.
  element_.Keep(element);
  Name = element.Attributes.ReadString(u"name", Name);
  Language = WideToUtf8(element.Attributes.ReadString(u"language", Utf8ToWide(Language)));
}

// A stored entry only stands in the list under its name; opening it always fails with an error
// that gives that name.
void TStoredTranslationMemory::Open(bool, bool) { throw TmException(STmEngineMissing, {Name}); }

// Kept elements count as content too: with no memories but one kept element the tag must still be
// a block, or that element would be lost on saving.
TOptionsTagKind TTranslationMemoriesOptions::GetTagKind() const {
  return List.Count() == 0 && others_.empty() ? okEmpty : okBlock;
}

namespace {
// Empty until SetTranslationMemoryItemReader is called; ReadFromTag tests for that and then stores
// the items unopened.
TTranslationMemoryItemReader& ItemReader() {
  static TTranslationMemoryItemReader reader;
  return reader;
}
}  // namespace

void SetTranslationMemoryItemReader(TTranslationMemoryItemReader reader) { ItemReader() = std::move(reader); }

void TTranslationMemoriesOptions::WriteChildren(TGsXmlFile& xml) const {
  // Memories come first and the other kept elements after them, so a mixed order in the file is
  // not preserved: comment, item, comment is written back as item, comment, comment.
  for (int i = 0; i < List.Count(); ++i) List.Items(i).WriteItem(xml);
  for (const TKeptElement& other : others_) other.Write(xml);
}

void TTranslationMemoriesOptions::ReadFromTag(TGsXmlTag& tag) {
  while (List.Count() > 0) List.Delete(List.Count() - 1);
  others_.clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (child->Kind == xnWhiteSpace) continue;  // the writer lays the file out itself
    if (IsElement(*child) && child->Name == u"item") {
      std::unique_ptr<TTranslationMemory> memory;
      // An item this program cannot make a memory of is kept as it was.
      if (ItemReader()) {
        try {
          // The second argument is true only while the list is still empty, that is, for the first
          // item.
          memory = ItemReader()(*child, List.Count() == 0);
        } catch (const ECancelException&) {
          // Handlers are tried in order, so this one must stay ahead of the general one: a cancel
          // has to end the whole load, not turn the item into a stored entry.
          throw;
        } catch (const Exception&) {
          memory.reset();
        }
      }
      // Reached with no reader set, with a reader that threw, and with one that returned null. In
      // each case the item keeps its place in the list.
      if (!memory) memory = std::make_unique<TStoredTranslationMemory>(*child);
      List.Add(std::move(memory));
    } else {
      others_.emplace_back();
      others_.back().Keep(*child);
    }
  }
  List.ReadSettings(tag.Attributes);
}

// The names must match the tags the sections write. Children are looked up by name, so their order
// in the file does not matter, and the version attribute is not consulted here.
void TOptions::ReadFromTag(TGsXmlTag& tag) {
  Settings.LoadFromChildTag(&tag, u"settings");
  Database.LoadFromChildTag(&tag, u"database");
  Environment.LoadFromChildTag(&tag, u"environment");
  Projects.LoadFromChildTag(&tag, u"projects");
  Languages.LoadFromChildTag(&tag, u"languages");
  Net.LoadFromChildTag(&tag, u"net");
  Vb.LoadFromChildTag(&tag, u"vb");
  Vcl.LoadFromChildTag(&tag, u"vcl");
  Windows.LoadFromChildTag(&tag, u"windows");
  Xliff->LoadFromChildTag(&tag, u"xliff");
  Java->LoadFromChildTag(&tag, u"java");
  Palm.LoadFromChildTag(&tag, u"palm");
  Symbian.LoadFromChildTag(&tag, u"symbian");
  MobileVb.LoadFromChildTag(&tag, u"mobilevb");
  Import.LoadFromChildTag(&tag, u"import");
  TranslationMemories.LoadFromChildTag(&tag, u"tms");
  MachineTranslators.LoadFromChildTag(&tag, u"mts");
}

void TOptions::Load() {
  std::error_code ec;
  // A missing, unnamed or non-XML file is no error: the method returns quietly and the values set
  // before the call remain.
  if (FileName.empty() || !fs::is_regular_file(FileName, ec) || !TGsXmlFile::IsXmlFile(FileName)) return;
  TGsXmlFile xml;
  xml.LoadFromFile(FileName);
  TGsXmlTag* root = xml.Root;
  if (!root || root->Name != u"options") return;
  ReadFromTag(*root);
  // Runs after reading, so it also covers a file whose folders have all disappeared. It is skipped
  // when no options file was read.
  if (Settings.Directories.empty() && !ProgramFolder.empty()) Settings.Directories.push_back(ProgramFolder);
}

bool TOptions::Save() {
  // These two cases return false without calling OnError, so false alone does not mean that a
  // write failed.
  if (mode_ == omConsole || FileName.empty()) return false;
  std::error_code ec;
  fs::path folder = fs::path(FileName).parent_path();
  // The error code is not examined; saving goes on to BeginWrite, whose exceptions are reported
  // below.
  if (!folder.empty()) fs::create_directories(folder, ec);
  TGsXmlFile xml;
  try {
    xml.BeginWrite(FileName);
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    if (OnError) OnError(Format(SOptionsSaveFailed, {FileName}));
    return false;
  }
  try {
    WriteToXml(xml);
  } catch (...) {
    // Once BeginWrite has succeeded, an exception of any type must abandon the write before it
    // travels on. Unlike failures in BeginWrite and EndWrite, it reaches the caller instead of
    // OnError.
    xml.CancelWrite();
    throw;
  }
  try {
    xml.EndWrite();
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    if (OnError) OnError(Format(SOptionsSaveFailed, {FileName}));
    return false;
  }
  return true;
}

// Reads up to three parts separated by dots, and a part that is missing or not a plain number
// stays 0. "5.2.17" gives 5, 2, 17; "5.x" gives 5, 0, 0; "5..2" gives 5, 0, 2; a fourth part is
// ignored.
TVersionNumbers ParseVersion(const WideString& text) {
  int parts[3] = {0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 3 && start <= text.size(); ++i) {
    size_t dot = text.find(u'.', start);
    std::u16string_view part = std::u16string_view(text).substr(start, dot == WideString::npos ? WideString::npos
                                                                                                : dot - start);
    long long value = 0;
    bool digits = !part.empty();
    // Requires digits throughout, so a part with a sign or a space counts as 0 whatever
    // TryStrToInt would accept.
    for (char16_t c : part) digits = digits && c >= u'0' && c <= u'9';
    if (digits && TryStrToInt(part, value)) parts[i] = static_cast<int>(value);
    if (dot == WideString::npos) break;
    // After a trailing dot start equals the text's size, which substr still allows; the part is
    // then empty and stays 0.
    start = dot + 1;
  }
  return TVersionNumbers{parts[0], parts[1], parts[2]};
}

std::string ConfigurationFolder() { return ProgramConfigFolder(); }

// The user's own file wins if it exists. The fallback is chosen only when it is a real file;
// otherwise the own path is returned although nothing is there yet, so that a later save can
// create it.
std::string OptionsFileName(const std::string& programName, const std::string& fallbackFolder) {
  std::string own = ConfigurationFolder() + "/" + programName + ".gso";
  std::error_code ec;
  if (!fs::exists(own, ec) && !fallbackFolder.empty()) {
    std::string fallback = fallbackFolder + "/" + programName + ".gso";
    if (fs::is_regular_file(fallback, ec)) return fallback;
  }
  return own;
}

std::unique_ptr<TOptions> CreateProgramOptions(TOptionsMode mode, const std::string& fileName) {
  auto options = std::make_unique<TOptions>(mode);
  options->FileName = fileName;
  // Must come before Load, or the defaults would overwrite what was read from the file. FileName
  // also has to be set by then, since Load does nothing without it.
  options->SetPlatformDefaults();
  options->Load();
  return options;
}

}  // namespace gs
