/*
 * Handles Windows programs built with Delphi or C++Builder on top of the general Windows binary
 * target. The shared base class keeps the form, scaling and input mode settings, and finds, dates
 * and runs localized output. The two derived classes decide which programs they accept and where
 * the list of resource DLL languages is read from. The Delphi one also keeps the .drc path both as
 * entered and as resolved; it loads that file in BeginResourceType, answers lookups of string
 * numbers from it, and drops it in EndResourceType.
 */
#include "targets/windows/vcl/vcl_binary_targets.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "foundation/file_utils.h"
#include "foundation/format_items.h"
#include "foundation/language_tables.h"
#include "foundation/string_utils.h"
#include "foundation/text_renderers.h"
#include "foundation/xml_document.h"
#include "foundation/xml_object.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/registry_store.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/document_commands.h"
#include "project/document/task.h"
#include "project/options/options.h"
#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "targets/windows/vcl/report_target.h"
#include "targets/windows/vcl/vcl_form_nodes.h"
#include "targets/windows/vcl/vcl_projects.h"
#include "targets/windows/vcl/vcl_strings.h"

namespace gs {

namespace vcl_binary_targets {

// An empty path, a folder and a path that cannot be queried all count as not existing; the error
// code overload keeps the query from throwing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A file that starts with the two bytes of an executable.
bool StartsWithMz(const std::string& path) {
  std::string bytes;
  if (ReadFileContents(path, bytes) != 0) return false;
  return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

std::string Trim(std::string s) {
  TrimInPlace(s);
  return s;
}

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// Type 10 is RT_RCDATA, and DVCLAL is a resource that Delphi and C++Builder link into their
// programs. A file that cannot be loaded as a module counts as not having it, so a search goes on
// to a plain "not found"; a cancel by the user is passed on.
bool HasDvclal(const std::string& file) {
  try {
    std::unique_ptr<PeModule> module = PeModule::LoadFromFile(file, PeData::OnDemand);
    return module->Find(TWinResourcePointer(std::uint16_t{10}), TWinResourcePointer::FromName(u"DVCLAL")) != nullptr;
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

bool FolderHoldsExtension(const std::string& folder, std::string_view extension) {
  std::error_code ec;
  // An empty folder means the current one. A folder that cannot be opened yields no entries, and
  // so false.
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec))
    if (SameAsciiText(entry.path().extension().string(), extension)) return true;
  return false;
}

// The language's code in the Windows naming of localized files ("DEU").
AnsiString WindowsCode(const TGsProjectLanguage& language) {
  // A language without such a code gives an empty text here instead of an exception.
  try {
    return TLocalizedFile::LocaleCode(language, lfcWindows, "");
  } catch (const ELocalizedFileError&) {
    return {};
  }
}

}  // namespace vcl_binary_targets


// ---------------------------------------------------------------------------
// The .drc file

void TVclDrcFile::LoadFromFile(const std::string& fileName) { LoadFromLines(ReadTextLines(fileName)); }

// Replaces the items with those of the "#define" lines and skips all other lines. "#define
// _Sysconst_SRangeError 65300" gives the unit "_Sysconst", the name "SRangeError" and the id
// 65300.
void TVclDrcFile::LoadFromLines(const std::vector<std::string>& lines) {
  items_.clear();
  for (const std::string& raw : lines) {
    std::string line = raw;
    TrimLeftInPlace(line);
    if (line.rfind("#define", 0) != 0) continue;
    std::string text = vcl_binary_targets::Trim(line.substr(7));
    std::string unit;
    // Leading underscores belong to the unit. They are moved over first, so that the next
    // underscore found is the one between unit and name.
    while (!text.empty() && text.front() == '_') {
      unit += '_';
      text.erase(0, 1);
    }
    const std::size_t underscore = text.find('_');
    const std::size_t blank = text.find_first_of(" \t");
    TVclDrcItem item;
    unit += text.substr(0, underscore);
    item.Unit = Utf8ToWide(unit);
    if (underscore != std::string::npos && (blank == std::string::npos || underscore < blank))
      item.Name = Utf8ToWide(text.substr(underscore + 1, blank == std::string::npos ? std::string::npos : blank - underscore - 1));
    item.Id = StrToInt(blank == std::string::npos ? std::string() : vcl_binary_targets::Trim(text.substr(blank + 1)));
    items_.push_back(std::move(item));
  }
  // Sorting by name brings equal names together, whatever their ASCII case, with the lower id
  // first. Each repeat then gets a Duplicate one higher than the item before it: of two equal
  // names with the ids 12 and 40, the one with 40 is the repeat.
  auto key = [](const TVclDrcItem& item) { return AsciiLowerCase(item.Unit + u"_" + item.Name); };
  std::stable_sort(items_.begin(), items_.end(), [&](const TVclDrcItem& a, const TVclDrcItem& b) {
    const WideString ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a.Id < b.Id;
  });
  for (std::size_t i = 1; i < items_.size(); ++i)
    if (key(items_[i]) == key(items_[i - 1])) items_[i].Duplicate = items_[i - 1].Duplicate + 1;
  // The final order has to be by id, because FindById does a binary search. Duplicates must be
  // numbered before this, while equal names are still neighbours.
  std::stable_sort(items_.begin(), items_.end(), [](const TVclDrcItem& a, const TVclDrcItem& b) { return a.Id < b.Id; });
}

// Nil when the id is not there; if several items share an id, the first is returned. The pointer
// leads into items_ and is valid only until the next load.
const TVclDrcItem* TVclDrcFile::FindById(std::int32_t id) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), id, [](const TVclDrcItem& item, std::int32_t v) { return item.Id < v; });
  return it != items_.end() && it->Id == id ? &*it : nullptr;
}

// ---------------------------------------------------------------------------
// TVclBinaryTarget

TVclBinaryTarget::TVclBinaryTarget() {
  // During construction a virtual call reaches this class's version at most, so overrides in the
  // Delphi and C++Builder classes take no part in these defaults.
  RecreateFontChanges();
  CreateComponents();
  imeModes_.SetDefaults();
  SetOutputItems(GetDefaultOutputItems());
}
TVclBinaryTarget::~TVclBinaryTarget() = default;

const TGsFieldTable* TVclBinaryTarget::GetFieldTable() const {
  // The table is chained to the base class's table. Scaling is not in it, because it is stored by
  // name and handled in WriteAttributes and ReadFromTag.
  static const TGsPersistentField fields[] = {
      GsField(u"scanimages", &TVclBinaryTarget::scanImages_, true),
      GsField(u"setbidi", &TVclBinaryTarget::setBidi_, true),
      GsField(u"mirrorforms", &TVclBinaryTarget::mirrorForms_, false),
  };
  static const TGsFieldTable table{TWindowsBinaryTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TVclBinaryTarget::WriteAttributes(TGsXmlAttributes& attributes) const {
  TWindowsBinaryTarget::WriteAttributes(attributes);
  if (scaling_ != vsSetScaledFalse) attributes.WriteString(u"scaling", VclScalingType.Identifiers[scaling_], WideString(), false);
}

void TVclBinaryTarget::ReadFromTag(TGsXmlTag& tag) {
  const WideString name = tag.Attributes.ReadString(u"scaling");
  bool named = false;
  // The position in the identifier list is taken as the enum value, so both must keep the same
  // order. The "checkscaled" flag counts only when no known scaling name was found; with neither,
  // scaling_ stays as it is.
  for (std::size_t i = 0; i < VclScalingType.Identifiers.size(); ++i)
    if (!name.empty() && SameAsciiText(name, VclScalingType.Identifiers[i])) {
      scaling_ = static_cast<TVclScaling>(i);
      named = true;
    }
  if (!named && tag.Attributes.ReadBoolean(u"checkscaled", false)) scaling_ = vsSetScaledFalse;
  TWindowsBinaryTarget::ReadFromTag(tag);
}

void TVclBinaryTarget::Assign(const TGsObject& source) {
  TWindowsBinaryTarget::Assign(source);
  if (const auto* s = dynamic_cast<const TVclBinaryTarget*>(&source)) {
    // The two setters call Modified only when the value differs, while the input modes are copied
    // without that check.
    SetFormOptions(s->GetFormOptions());
    SetScalingOption(s->scaling_);
    imeModes_.Assign(s->imeModes_);
  }
}

bool TVclBinaryTarget::HasSameSettings(const TNode& other) const {
  if (!TWindowsBinaryTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TVclBinaryTarget*>(&other);
  return o && o->GetFormOptions() == GetFormOptions() && o->scaling_ == scaling_ && o->imeModes_.IsEqual(imeModes_);
}

TGsEncodingFamily TVclBinaryTarget::GetEncodingFamily() const { return efAnsi; }
TGsEncodingFamilies TVclBinaryTarget::GetEncodingFamilies() const { return FamilySet({efUtf8, efUtf16Le, efAnsi}); }
bool TVclBinaryTarget::IsMessageString(const WideString& native) const { return HasDelphiFormat(native); }
void TVclBinaryTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  ParseDelphiFormat(text, items);
}

std::unique_ptr<TChangeFonts> TVclBinaryTarget::CreateFontChanges() const {
  auto fonts = std::make_unique<TChangeFonts>(fpVcl);
  if (const TOptions* options = GlobalOptions()) options->Vcl.LoadFontsInto(*fonts);
  return fonts;
}

// Packs the three flags into a bit set, using the enum values as bit positions. SetFormOptions is
// the reverse, and a new flag has to be added to both, or it is lost when settings are copied.
unsigned TVclBinaryTarget::GetFormOptions() const {
  return (scanImages_ ? 1u << foScanImages : 0u) | (setBidi_ ? 1u << foSetBidi : 0u) |
         (mirrorForms_ ? 1u << foMirrorForms : 0u);
}

void TVclBinaryTarget::SetFormOptions(unsigned options) {
  // Without this test, copying equal settings would mark the target as modified. Bits other than
  // the three known ones are not kept.
  if (options == GetFormOptions()) return;
  scanImages_ = options & (1u << foScanImages);
  setBidi_ = options & (1u << foSetBidi);
  mirrorForms_ = options & (1u << foMirrorForms);
  Modified();
}

void TVclBinaryTarget::SetScalingOption(TVclScaling scaling) {
  if (scaling == scaling_) return;
  scaling_ = scaling;
  Modified();
}

// Appends one language for each value of the form name*locale*extension*directory:
// "German*1031*DEU*C:\App" gives the locale 1031 and the extension "DEU". If a number raises an
// error, the languages added before it stay in the list, and the caller has to clear them.
void TVclBinaryTarget::ParseIteLanguages(const std::vector<std::string>& values, std::vector<TIteLanguage>& list) {
  for (const std::string& value : values) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t star = value.find('*', start);
      fields.push_back(value.substr(start, star == std::string::npos ? std::string::npos : star - start));
      if (star == std::string::npos) break;
      start = star + 1;
    }
    // Missing fields are filled with empty texts so that the four accesses below stay in range;
    // fields after the fourth are ignored.
    fields.resize(std::max<std::size_t>(fields.size(), 4));
    TIteLanguage language;
    language.Name = Utf8ToWide(fields[0]);
    language.LocaleId = StrToInt(vcl_binary_targets::Trim(fields[1]));
    language.Extension = Utf8ToWide(fields[2]);
    language.Directory = Utf8ToWide(fields[3]);
    list.push_back(std::move(language));
  }
}

AnsiString TVclBinaryTarget::RunExtension(const TGsProjectLanguage& language) {
  // The abbreviation of a neutral locale is one letter shorter already.
  return LcidAbbreviation(language.GetLcid());
}

// Picks the file to start, in a fixed order: the localized program, the program itself with a
// resource DLL, then the multilingual program. In the DLL case the flag is set and the target's
// own file is returned, because the program loads the DLL itself. Empty when none of these outputs
// is chosen.
std::string TVclBinaryTarget::GetOutputToRun(bool& resourceDllMode) const {
  resourceDllMode = false;
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  const TOutputItems items = GetOutputItems();
  if (items.Has(oiLocalizedFile)) return OutputFileNameFor(0, language);
  if (items.Has(oiResourceLibrary) && GetRootResources()) {
    resourceDllMode = true;
    return GetFileName();
  }
  if (items.Has(oiMultilingualFile)) return OutputFileNameFor(2, nullptr);
  return {};
}

bool TVclBinaryTarget::CanRunLocalized() const {
  bool dll = false;
  return vcl_binary_targets::Exists(GetOutputToRun(dll));
}

double TVclBinaryTarget::GetLocalizedDate() const {
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  // The first file that exists gives the date, whatever outputs are chosen. Without root resources
  // the DLL entry is an empty path, which Exists rejects. With no output at all, the date is that
  // of the target's own file.
  for (const std::string& candidate :
       {OutputFileNameFor(0, language), GetRootResources() ? OutputFileNameFor(1, language) : std::string(),
        OutputFileNameFor(2, nullptr)})
    if (vcl_binary_targets::Exists(candidate)) return GetFileDateTime(candidate, true);
  return GetFileDateTime(GetFileName(), true);
}

void TVclBinaryTarget::RunOriginal() {
  bool dll = false;
  // Only the flag is of interest here. In DLL mode the resource DLLs of all the document's
  // languages are deleted, since the Delphi runtime could otherwise load one of them and show a
  // translation. A file that cannot be deleted is passed over, and a build is needed to get the
  // DLLs back.
  GetOutputToRun(dll);
  if (dll)
    if (TDocument* doc = GetDocument())
      for (int i = 0; i < doc->LanguageCount(); ++i) {
        std::error_code ec;
        std::filesystem::remove(OutputFileNameFor(1, doc->GetLanguage(i)), ec);
      }
  TWindowsBinaryTarget::RunOriginal();
}

void TVclBinaryTarget::RunLocalized() {
  bool dll = false;
  const std::string output = GetOutputToRun(dll);
  if (output.empty()) return;
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  // The Delphi runtime looks under this key for a value named by the program's full path, and
  // takes its text as the extension of the resource DLL to load. So the value must be written
  // before the program starts. If the key cannot be opened, the program is started anyway.
  if (dll && language) {
    TRegistry registry;
    if (registry.OpenKey("\\Software\\Borland\\Locales", true))
      registry.WriteString(std::filesystem::absolute(GetFileName()).string(), RunExtension(*language));
  }
  OpenWithViewer(output);
}

// Adds the codes of the languages the program already exists in, leaving out those in the list
// already. The project's own list of resource DLLs comes first; the files beside the program are
// searched only when it has no entries.
void TVclBinaryTarget::DetectLanguages(std::vector<AnsiString>& codes) {
  std::vector<TIteLanguage> ite;
  try {
    GetIteLanguages(ite);
  } catch (const ECancelException&) {
    throw;
  } catch (const EConvertError&) {
    // One number that cannot be converted discards the whole list, partly read entries included,
    // and the search by file name takes over.
    ite.clear();
  }
  for (const TIteLanguage& language : ite) {
    TGsProjectLanguage l;
    l.SetLcid(static_cast<std::uint32_t>(language.LocaleId));
    const AnsiString code = l.GetFullLocaleCode();
    if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  if (!ite.empty()) return;
  std::vector<std::uint32_t> locales;
  GetSupportedLocales(locales);
  const std::filesystem::path exe(GetFileName());
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(exe.parent_path(), ec)) {
    const std::filesystem::path p = entry.path();
    // A candidate has the program's name with another extension and starts like an executable. The
    // file is read last, after the cheap name tests.
    if (p == exe || p.stem() != exe.stem() || p.extension().empty() || !vcl_binary_targets::StartsWithMz(p.string())) continue;
    const std::string extension = p.extension().string().substr(1);
    for (std::uint32_t lcid : locales) {
      const AnsiString abbreviation = LcidAbbreviation(lcid);
      TGsProjectLanguage l;
      bool match = false;
      // The full abbreviation stands for the exact locale and its first two letters for the
      // language alone. With 1031 (0x407, "DEU"), app.deu gives 1031, while app.de gives 0x407 &
      // 0x3FF = 7, which is German without a country. The first locale that matches ends the
      // search for this file.
      if (SameAsciiText(extension, abbreviation)) {
        l.SetLcid(lcid);
        match = true;
      } else if (abbreviation.size() >= 2 && SameAsciiText(extension, abbreviation.substr(0, 2))) {
        l.SetLcid(lcid & 0x3FF);
        match = true;
      }
      if (!match) continue;
      const AnsiString code = l.GetFullLocaleCode();
      if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
      break;
    }
  }
}

// Adds at most one existing file for each document language. For German (Germany) it tries
// app.DEU, then app.DE, and then an executable whose path begins with app.DE, such as app.DEA.
void TVclBinaryTarget::FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) {
  TDocument* doc = GetDocument();
  if (!doc) return;
  for (int i = 0; i < doc->LanguageCount(); ++i) {
    const TLanguage* language = doc->GetLanguage(i);
    if (!language) continue;
    std::string path = ChangeFileExtension(GetFileName(), "." + vcl_binary_targets::WindowsCode(*language));
    // Chinese gets the exact test only: CHS and CHT differ just in the last letter, so a shortened
    // code would mix Simplified and Traditional.
    if (!vcl_binary_targets::Exists(path) && language->Language != "zh") {
      if (!language->Country.empty()) path.pop_back();
      if (!vcl_binary_targets::Exists(path)) {
        const std::filesystem::path prefix(path);
        std::error_code ec;
        std::string found;
        // Directory entries come in no fixed order, so with several matches any of them may be
        // taken. With none the path becomes empty and the test below drops the language.
        for (const auto& entry : std::filesystem::directory_iterator(prefix.parent_path(), ec))
          if (entry.path().string().rfind(path, 0) == 0 && vcl_binary_targets::StartsWithMz(entry.path().string())) {
            found = entry.path().string();
            break;
          }
        path = found;
      }
    }
    if (vcl_binary_targets::Exists(path)) list.emplace_back(language->GetFullLocaleCode(), path);
  }
}

void TVclBinaryTarget::AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const {
  if (!language) return;
  const WideString code = Utf8ToWide(AsciiLowerCase(vcl_binary_targets::WindowsCode(*language)));
  // A code of two letters also has to match the longer extensions of its countries: "de" gives
  // "*.de*", while "deu" gives "*.deu".
  const WideString mask = u"*." + code + (code.size() == 2 ? u"*" : u"");
  if (!filter.empty()) filter += u"|";
  // Caption and mask form a pair divided by "|", the same sign that divides this pair from filters
  // already in the text.
  filter += Format(SVclResourceDllFilter, {language->GetDefaultLocalizedName()}) + u" (" + mask + u")|" + mask;
}

// ---------------------------------------------------------------------------
// TDelphiBinaryTarget

TDelphiBinaryTarget::TDelphiBinaryTarget() = default;
TDelphiBinaryTarget::~TDelphiBinaryTarget() = default;

WideString TDelphiBinaryTarget::GetKindName() const { return LoadResString(SVclDelphiKind); }

const TBitmap* TDelphiBinaryTarget::GetBitmap() const {
  if (const TBitmap* bitmap = ProgramBitmap("Delphi")) return bitmap;
  return ProgramBitmap("Vcl");
}

std::string TDelphiBinaryTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  // An empty result means that this kind does not take the file. Only kind 0 is served, and a file
  // that is found must also hold the DVCLAL resource.
  if (kind != 0) return {};
  const std::string found = FindInputFile(folder, GetFileMasks(), {}, fileName);
  return !found.empty() && vcl_binary_targets::HasDvclal(found) ? found : std::string();
}

std::string TDelphiBinaryTarget::FindDrcFile() const {
  const std::string drc = ChangeFileExtension(GetFileName(), ".drc");
  return vcl_binary_targets::Exists(drc) ? drc : std::string();
}

// A relative entry is taken from the program's folder. This has to run after each change of
// drcFile_, since loading and comparing go by the resolved path.
void TDelphiBinaryTarget::Resolve() {
  resolvedDrcFile_ = drcFile_.empty() ? std::string() : AbsolutePathAgainst(vcl_binary_targets::FolderOf(GetFileName()), drcFile_);
}

void TDelphiBinaryTarget::SetDrcFile(const std::string& fileName) {
  // The resolved paths are compared, so entering the same file in another way, relative instead of
  // absolute, does not mark the target as modified.
  const std::string before = resolvedDrcFile_;
  drcFile_ = fileName;
  Resolve();
  if (before != resolvedDrcFile_) Modified();
}

void TDelphiBinaryTarget::WriteAttributes(TGsXmlAttributes& attributes) const {
  TVclBinaryTarget::WriteAttributes(attributes);
  // A .drc in the default place, beside the program with the same name, is written as empty text,
  // and ReadFromTag looks it up again. Another existing file is written relative to the program's
  // folder: out/p.drc for C:/app/out/p.drc and C:/app/p.exe. If no relative path exists the
  // resolved one is written, and an entry whose file is missing is kept as it was entered.
  std::string value;
  const std::string byDefault = FindDrcFile();
  if (vcl_binary_targets::Exists(resolvedDrcFile_)) {
    if (!SameAsciiText(resolvedDrcFile_, byDefault)) {
      std::error_code ec;
      value = std::filesystem::path(resolvedDrcFile_).lexically_relative(vcl_binary_targets::FolderOf(GetFileName())).generic_string();
      if (value.empty()) value = resolvedDrcFile_;
    }
  } else {
    value = drcFile_;
  }
  attributes.WriteString(u"drcfile", Utf8ToWide(value));
}

void TDelphiBinaryTarget::ReadFromTag(TGsXmlTag& tag) {
  TVclBinaryTarget::ReadFromTag(tag);
  std::string entered = WideToUtf8(tag.Attributes.ReadString(u"drcfile"));
  if (entered.empty()) entered = FindDrcFile();
  drcFile_ = entered;
  Resolve();
}

void TDelphiBinaryTarget::Assign(const TGsObject& source) {
  TVclBinaryTarget::Assign(source);
  if (const auto* s = dynamic_cast<const TDelphiBinaryTarget*>(&source)) SetDrcFile(s->drcFile_);
}

bool TDelphiBinaryTarget::HasSameSettings(const TNode& other) const {
  const auto* o = dynamic_cast<const TDelphiBinaryTarget*>(&other);
  return o && TVclBinaryTarget::HasSameSettings(other) && o->resolvedDrcFile_ == resolvedDrcFile_;
}

void TDelphiBinaryTarget::FileNameChanged() {
  TVclBinaryTarget::FileNameChanged();
  // A .drc beside the renamed program replaces the current entry, even one the user set; without
  // one the entry is kept. FileNameAssigned is more careful and only fills an empty entry.
  const std::string drc = FindDrcFile();
  if (!drc.empty()) SetDrcFile(drc);
}

void TDelphiBinaryTarget::FileNameAssigned() {
  TVclBinaryTarget::FileNameAssigned();
  if (drcFile_.empty())
    if (const std::string drc = FindDrcFile(); !drc.empty()) SetDrcFile(drc);
}

std::unique_ptr<TStorageTarget> TDelphiBinaryTarget::CreateForFile(const std::string& fileName) const {
  std::unique_ptr<TStorageTarget> made = TVclBinaryTarget::CreateForFile(fileName);
  // The new target may lie in another folder, where a relative entry would lead elsewhere, so it
  // gets the resolved path in both fields. They are set directly, which avoids SetDrcFile and its
  // Modified.
  if (auto* delphi = dynamic_cast<TDelphiBinaryTarget*>(made.get())) {
    delphi->drcFile_ = resolvedDrcFile_;
    delphi->resolvedDrcFile_ = resolvedDrcFile_;
  }
  return made;
}

void TDelphiBinaryTarget::BeginResourceType(const TWinResourcePointer&) {
  // The old table goes first, so that a missing or unreadable file leaves no names from an earlier
  // one. The new table is stored only after it has loaded completely.
  drc_.reset();
  const std::string file = resolvedDrcFile_.empty() ? FindDrcFile() : resolvedDrcFile_;
  if (!vcl_binary_targets::Exists(file)) return;
  auto drc = std::make_unique<TVclDrcFile>();
  try {
    drc->LoadFromFile(file);
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception& e) {
    // The strings are then named by their numbers.
    if (TTask* task = GlobalTask()) task->LogException(e);
    return;
  }
  drc_ = std::move(drc);
}

void TDelphiBinaryTarget::EndResourceType(const TWinResourcePointer&) { drc_.reset(); }

bool TDelphiBinaryTarget::LookupResourceString(std::uint32_t id, WideString& unit, WideString& name,
                                               int& duplicate) const {
  // On false the three output arguments are left untouched. This is also the result outside
  // BeginResourceType and EndResourceType, when no table is loaded.
  if (!drc_) return false;
  const TVclDrcItem* item = drc_->FindById(static_cast<std::int32_t>(id));
  if (!item) return false;
  unit = item->Unit;
  name = item->Name;
  duplicate = item->Duplicate;
  return true;
}

int TDelphiBinaryTarget::GetCompilerVersion() const {
  const std::string file = resolvedDrcFile_.empty() ? FindDrcFile() : resolvedDrcFile_;
  if (!vcl_binary_targets::Exists(file)) return 0;
  std::string bytes;
  if (ReadFileContents(file, bytes) != 0) return 0;
  const std::string line = bytes.substr(0, bytes.find('\r'));
  if (line.find("VER") == std::string::npos) return 0;
  std::string digits;
  for (char c : line)
    if (c >= '0' && c <= '9') digits += c;
  return StrToIntDef(Utf8ToWide(digits), 0);
}

void TDelphiBinaryTarget::GetIteLanguages(std::vector<TIteLanguage>& list) const {
  TVclIniFile dof;
  // Without a readable .dof beside the program the list stays as it was, and DetectLanguages goes
  // on to search the folder.
  if (!dof.LoadFromFile(ChangeFileExtension(GetFileName(), ".dof"))) return;
  ParseIteLanguages(dof.ReadSectionValues("Resource DLL Projects"), list);
}

// ---------------------------------------------------------------------------
// TCBuilderBinaryTarget

WideString TCBuilderBinaryTarget::GetKindName() const { return LoadResString(SVclCBuilderKind); }

const TBitmap* TCBuilderBinaryTarget::GetBitmap() const {
  if (const TBitmap* bitmap = ProgramBitmap("CBuilder")) return bitmap;
  return ProgramBitmap("Vcl");
}

std::string TCBuilderBinaryTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  // DVCLAL alone does not tell the two kinds apart, so a C++Builder project file in the folder is
  // required as well.
  if (kind != 0 || !vcl_binary_targets::FolderHoldsExtension(folder, ".bpr")) return {};
  const std::string found = FindInputFile(folder, GetFileMasks(), {}, fileName);
  return !found.empty() && vcl_binary_targets::HasDvclal(found) ? found : std::string();
}

void TCBuilderBinaryTarget::GetIteLanguages(std::vector<TIteLanguage>& list) const {
  const std::string bpr = ChangeFileExtension(GetFileName(), ".bpr");
  if (!vcl_binary_targets::Exists(bpr)) return;
  std::string bytes;
  if (ReadFileContents(bpr, bytes) != 0) return;
  // A .bpr that does not begin with "<" after blanks is not XML and gives no languages; nor does
  // one that fails to parse or lacks the options element.
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || bytes[first] != '<') return;
  TGsXmlFile xml;
  if (!xml.LoadFromString(bytes)) return;
  TGsXmlTag* options = FindElement(xml.Root, u"IDEOPTIONS");
  if (!options) return;
  // The IDE options are an INI text inside the element.
  TVclIniFile ini;
  ini.LoadFromText(WideToUtf8(options->GetText()));
  ParseIteLanguages(ini.ReadSectionValues("Resource DLL Projects"), list);
}

// ---------------------------------------------------------------------------

void RegisterVclTargets(TOldDictionaryTest oldDictionary) {
  // This is outside the one-time block, so a later call can still set another test, while null
  // keeps the one in place.
  if (oldDictionary) SetOldDictionaryTest(oldDictionary);
  // The initializer of a local static runs once, so repeated calls do not register the classes
  // again.
  static const bool once = [] {
    RegisterWindowsBinaryClasses();
    RegisterVclFormClasses();
    RegisterNode<TReportBuilderNode>();
    // A C++Builder program holds what a Delphi program does: its kind asks
    // first.
    RegisterTarget<TCBuilderBinaryTarget>();
    RegisterTarget<TDelphiBinaryTarget>();
    RegisterTarget<TReportBuilderTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
