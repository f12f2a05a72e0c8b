#include "project/options.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/folders.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/options_strings.h"
#include "project/translation_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

TOptions* globalOptions = nullptr;

constexpr int kVersionMajor = 6;
constexpr int kVersionMinor = 2;
constexpr int kVersionBuild = 17;

const TGsTypeInfo& ClearNewStringFlagsInfo() {
  static const TGsTypeInfo info{u"TClearNewStringFlags", TGsTypeInfo::kEnumeration,
                                {u"cnsfByCommand", u"cnsfOnScan"}};
  return info;
}

int ReadStatus(const TGsXmlAttributes& a, std::u16string_view name, int def) {
  int value = a.ReadEnum(name, def, &TranslationStatusTypeInfo());
  return value >= 0 && value <= 5 ? value : def;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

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
  TSettingsOptions fresh;
  Assign(fresh);
  Directories.clear();
}

void TSettingsOptions::Assign(const TGsObject& source) {
  const auto& o = GsCast<TSettingsOptions>(source);
  if (&o == this) return;
  std::string lastPicked = LastPicked;
  *this = o;
  LastPicked = lastPicked;
}

bool TSettingsOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TSettingsOptions*>(&other);
  return o && Hint == o->Hint && LiveLog == o->LiveLog && PopupLogMessages == o->PopupLogMessages &&
         ShowLog == o->ShowLog && ShowTips == o->ShowTips && TipIndex == o->TipIndex &&
         UseBackup == o->UseBackup && AutoBuild == o->AutoBuild && AutoRescan == o->AutoRescan &&
         AutoSave == o->AutoSave && AutoClearComment == o->AutoClearComment &&
         AutoClearNewStatus == o->AutoClearNewStatus && AutoClearChangedStatus == o->AutoClearChangedStatus &&
         AutoTranslateDuplicates == o->AutoTranslateDuplicates && AutoModifyStatus == o->AutoModifyStatus &&
         AutoSelectStatus == o->AutoSelectStatus && AutoLoadStatus == o->AutoLoadStatus &&
         ModifyStatus == o->ModifyStatus && SelectStatus == o->SelectStatus && LoadStatus == o->LoadStatus &&
         ImportStatus == o->ImportStatus && DocumentStyleSheet == o->DocumentStyleSheet &&
         ReportStyleSheet == o->ReportStyleSheet && ClearNewStringsFlags == o->ClearNewStringsFlags &&
         Directories == o->Directories;
}

void TSettingsOptions::WriteAttributes(TGsXmlAttributes& a) const {
  const TGsTypeInfo* status = &TranslationStatusTypeInfo();
  a.WriteBoolean(u"hint", Hint, true);
  a.WriteBoolean(u"livelog", LiveLog, true);
  a.WriteBoolean(u"popuplogmessages", PopupLogMessages, true);
  a.WriteBoolean(u"showlog", ShowLog, true);
  a.WriteBoolean(u"showtips", ShowTips, true);
  a.WriteInteger(u"tipindex", TipIndex, -1);
  a.WriteBoolean(u"usebackup", UseBackup, true);
  a.WriteBoolean(u"autobuild", AutoBuild, true);
  a.WriteBoolean(u"autorescan", AutoRescan, true);
  a.WriteBoolean(u"autosave", AutoSave, true);
  a.WriteBoolean(u"autoclearcomment", AutoClearComment, false);
  a.WriteBoolean(u"autoclearnewstatus", AutoClearNewStatus, false);
  a.WriteBoolean(u"autoclearchangedstatus", AutoClearChangedStatus, false);
  a.WriteBoolean(u"autotranslateduplicates", AutoTranslateDuplicates, true);
  a.WriteBoolean(u"automodifystatus", AutoModifyStatus, true);
  a.WriteBoolean(u"autoselectstatus", AutoSelectStatus, false);
  a.WriteBoolean(u"autoloadstatus", AutoLoadStatus, false);
  a.WriteEnum(u"modifystatus", ModifyStatus, status, 3);
  a.WriteEnum(u"selectstatus", SelectStatus, status, 0);
  a.WriteEnum(u"loadstatus", LoadStatus, status, 0);
  a.WriteEnum(u"importstatus", ImportStatus, status, 2);
  a.WriteString(u"documentstylesheet", DocumentStyleSheet);
  a.WriteString(u"reportstylesheet", ReportStyleSheet);
  a.WriteEnum(u"clearnewstringsflags", ClearNewStringsFlags, &ClearNewStringFlagsInfo(), cnsfByCommand);
}

void TSettingsOptions::WriteChildren(TGsXmlFile& xml) const {
  if (Directories.empty()) return;
  xml.WriteStartTag(u"dirs");
  int written = 0;
  for (const std::string& dir : Directories) {
    if (written++ == kMaxDirectoriesWritten) break;
    xml.WriteTextElement(u"item", Utf8ToWide(dir));
  }
  xml.WriteEndTag();
}

void TSettingsOptions::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  Hint = a.ReadBoolean(u"hint", true);
  LiveLog = a.ReadBoolean(u"livelog", true);
  PopupLogMessages = a.ReadBoolean(u"popuplogmessages", true);
  ShowLog = a.ReadBoolean(u"showlog", true);
  ShowTips = a.ReadBoolean(u"showtips", true);
  TipIndex = a.ReadInteger(u"tipindex", -1);
  UseBackup = a.ReadBoolean(u"usebackup", true);
  AutoBuild = a.ReadBoolean(u"autobuild", true);
  AutoRescan = a.ReadBoolean(u"autorescan", true);
  AutoSave = a.ReadBoolean(u"autosave", true);
  AutoClearComment = a.ReadBoolean(u"autoclearcomment", false);
  AutoClearNewStatus = a.ReadBoolean(u"autoclearnewstatus", false);
  AutoClearChangedStatus = a.ReadBoolean(u"autoclearchangedstatus", false);
  AutoTranslateDuplicates = a.ReadBoolean(u"autotranslateduplicates", true);
  AutoModifyStatus = a.ReadBoolean(u"automodifystatus", true);
  AutoSelectStatus = a.ReadBoolean(u"autoselectstatus", false);
  AutoLoadStatus = a.ReadBoolean(u"autoloadstatus", false);
  ModifyStatus = ReadStatus(a, u"modifystatus", 3);
  SelectStatus = ReadStatus(a, u"selectstatus", 0);
  LoadStatus = ReadStatus(a, u"loadstatus", 0);
  ImportStatus = ReadStatus(a, u"importstatus", 2);
  DocumentStyleSheet = a.ReadString(u"documentstylesheet");
  ReportStyleSheet = a.ReadString(u"reportstylesheet");
  ClearNewStringsFlags =
      a.ReadEnum(u"clearnewstringsflags", cnsfByCommand, &ClearNewStringFlagsInfo()) == cnsfOnScan ? cnsfOnScan
                                                                                                    : cnsfByCommand;
  if (TGsXmlTag* dirs = ChildElement(tag, u"dirs")) {
    Directories.clear();
    for (TGsXmlTag* item : ElementChildren(*dirs)) {
      std::string dir = WideToUtf8(item->Value);
      if (IsFolder(dir)) Directories.push_back(dir);
    }
  }
}

// --- projects ------------------------------------------------------------------------

void TProjectsOptions::Assign(const TGsObject& source) {
  const auto& o = GsCast<TProjectsOptions>(source);
  Restore = o.Restore;
  Active = o.Active;
  Recent = o.Recent;
  Maximum = o.Maximum;
}

bool TProjectsOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TProjectsOptions*>(&other);
  return o && Restore == o->Restore && Active == o->Active && Recent == o->Recent;
}

void TProjectsOptions::WriteAttributes(TGsXmlAttributes& a) const {
  a.WriteBoolean(u"restore", Restore, false);
  a.WriteBoolean(u"active", Active, false);
}

void TProjectsOptions::WriteChildren(TGsXmlFile& xml) const {
  for (const std::string& path : Recent) xml.WriteTextElement(u"item", Utf8ToWide(path));
}

void TProjectsOptions::ReadFromTag(TGsXmlTag& tag) {
  Restore = tag.Attributes.ReadBoolean(u"restore", false);
  Active = tag.Attributes.ReadBoolean(u"active", false);
  Recent.clear();
  for (TGsXmlTag* item : ChildElements(tag, u"item")) Recent.push_back(WideToUtf8(item->Value));
}

void TProjectsOptions::AddRecent(const std::string& path) {
  RemoveRecent(path);
  Recent.insert(Recent.begin(), path);
  while (static_cast<int>(Recent.size()) > Maximum) Recent.pop_back();
  Active = true;
}

void TProjectsOptions::RemoveRecent(const std::string& path) {
  for (auto it = Recent.begin(); it != Recent.end(); ++it)
    if (SameTextNoCase(*it, path)) {
      Recent.erase(it);
      return;
    }
}

// --- languages ----------------------------------------------------------------------

void TLanguagesOptions::Assign(const TGsObject& source) {
  const auto& o = GsCast<TLanguagesOptions>(source);
  Native = o.Native;
  DetectNative = o.DetectNative;
  Ui = o.Ui;
  Languages = o.Languages;
}

bool TLanguagesOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TLanguagesOptions*>(&other);
  return o && Native == o->Native && DetectNative == o->DetectNative && Ui == o->Ui && Languages == o->Languages;
}

void TLanguagesOptions::WriteAttributes(TGsXmlAttributes& a) const {
  a.WriteString(u"native", Native);
  a.WriteBoolean(u"detectnative", DetectNative, false);
  a.WriteString(u"ui", Ui);
}

void TLanguagesOptions::WriteChildren(TGsXmlFile& xml) const {
  for (const WideString& code : Languages) {
    TGsXmlAttributes attributes;
    attributes.AddString(u"id", code);
    xml.WriteEmptyTag(u"item", &attributes);
  }
}

void TLanguagesOptions::ReadFromTag(TGsXmlTag& tag) {
  Native = tag.Attributes.ReadString(u"native");
  DetectNative = tag.Attributes.ReadBoolean(u"detectnative", false);
  Ui = tag.Attributes.ReadString(u"ui");
  Languages.clear();
  for (TGsXmlTag* item : ChildElements(tag, u"item")) Languages.push_back(item->Attributes.ReadString(u"id"));
}

// --- the options ---------------------------------------------------------------------

TOptions::TOptions(TOptionsMode mode) : ProgramFolder(ExecutableFolder()), mode_(mode) {
  if (mode_ == omConsole) {
    Languages.AddLanguage(u"en");
    Languages.AddLanguage(u"fi");
  }
}

TOptions::~TOptions() {
  if (globalOptions == this) globalOptions = nullptr;
}

WideString TOptions::GetVersion() { return Format(u"%d.%d.%d", {kVersionMajor, kVersionMinor, kVersionBuild}); }

TOptionsObject* TOptions::GetRadOptions(int platform) {
  switch (platform & 0x7FFFFFFF) {
    case 1: return &Vcl;
    case 2: return &Net;
    case 3: return &Vb;
    case 4: return &Windows;
    case 5: return &Xliff;
    default: return nullptr;
  }
}

void TOptions::SetPlatformDefaults() {
  Windows.SetPlatformDefaults();
  Palm.SetPlatformDefaults();
  Symbian.SetPlatformDefaults();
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
  if (Vcl.HasContent()) Vcl.WriteToXml(xml);
  if (!Windows.IsDefault()) Windows.WriteToXml(xml);
  Xliff.WriteToXml(xml);
  Java.WriteToXml(xml);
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
  element_.Keep(element);
  Name = element.Attributes.ReadString(u"name", Name);
  Language = WideToUtf8(element.Attributes.ReadString(u"language", Utf8ToWide(Language)));
}

void TStoredTranslationMemory::Open(bool, bool) { throw TmException(STmEngineMissing, {Name}); }

TOptionsTagKind TTranslationMemoriesOptions::GetTagKind() const {
  return List.Count() == 0 && others_.empty() ? okEmpty : okBlock;
}

void TTranslationMemoriesOptions::WriteChildren(TGsXmlFile& xml) const {
  for (int i = 0; i < List.Count(); ++i)
    if (const auto* stored = dynamic_cast<const TStoredTranslationMemory*>(&List.Items(i)))
      stored->Element().Write(xml);
  for (const TKeptElement& other : others_) other.Write(xml);
}

void TTranslationMemoriesOptions::ReadFromTag(TGsXmlTag& tag) {
  while (List.Count() > 0) List.Delete(List.Count() - 1);
  others_.clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (child->Kind == xnWhiteSpace) continue;  // the writer lays the file out itself
    if (IsElement(*child) && child->Name == u"item") {
      List.Add(std::make_unique<TStoredTranslationMemory>(*child));
    } else {
      others_.emplace_back();
      others_.back().Keep(*child);
    }
  }
  List.ReadSettings(tag.Attributes);
}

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
  Xliff.LoadFromChildTag(&tag, u"xliff");
  Java.LoadFromChildTag(&tag, u"java");
  Palm.LoadFromChildTag(&tag, u"palm");
  Symbian.LoadFromChildTag(&tag, u"symbian");
  MobileVb.LoadFromChildTag(&tag, u"mobilevb");
  Import.LoadFromChildTag(&tag, u"import");
  TranslationMemories.LoadFromChildTag(&tag, u"tms");
  MachineTranslators.LoadFromChildTag(&tag, u"mts");
}

void TOptions::Load() {
  std::error_code ec;
  if (FileName.empty() || !fs::is_regular_file(FileName, ec) || !TGsXmlFile::IsXmlFile(FileName)) return;
  TGsXmlFile xml;
  xml.LoadFromFile(FileName);
  TGsXmlTag* root = xml.Root;
  if (!root || root->Name != u"options") return;
  ReadFromTag(*root);
  if (Settings.Directories.empty() && !ProgramFolder.empty()) Settings.Directories.push_back(ProgramFolder);
}

bool TOptions::Save() {
  if (mode_ == omConsole || FileName.empty()) return false;
  std::error_code ec;
  fs::path folder = fs::path(FileName).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  TGsXmlFile xml;
  try {
    xml.BeginWrite(FileName);
  } catch (const Exception&) {
    if (OnError) OnError(Format(SOptionsSaveFailed, {FileName}));
    return false;
  }
  try {
    WriteToXml(xml);
  } catch (...) {
    xml.CancelWrite();
    throw;
  }
  try {
    xml.EndWrite();
  } catch (const Exception&) {
    if (OnError) OnError(Format(SOptionsSaveFailed, {FileName}));
    return false;
  }
  return true;
}

TVersionNumbers ParseVersion(const WideString& text) {
  int parts[3] = {0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 3 && start <= text.size(); ++i) {
    size_t dot = text.find(u'.', start);
    std::u16string_view part = std::u16string_view(text).substr(start, dot == WideString::npos ? WideString::npos
                                                                                                : dot - start);
    long long value = 0;
    bool digits = !part.empty();
    for (char16_t c : part) digits = digits && c >= u'0' && c <= u'9';
    if (digits && TryStrToInt(part, value)) parts[i] = static_cast<int>(value);
    if (dot == WideString::npos) break;
    start = dot + 1;
  }
  return TVersionNumbers{parts[0], parts[1], parts[2]};
}

std::string ConfigurationFolder() { return ProgramConfigFolder(); }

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
  options->SetPlatformDefaults();
  options->Load();
  return options;
}

}  // namespace gs
