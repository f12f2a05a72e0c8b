/*
 * Connects one kind of project target to shared .NET helpers: the files base class supplies the
 * general behaviour, and the functions here add .NET settings, language detection and per-file
 * work. Settings pass through copy, compare, write and read steps that must cover the same parts,
 * or a target would differ from its own copy or saved form. During a run CountFile announces the
 * work for a file and ProcessFile does it. Both rely on IsLocalizedFileName to pass over files
 * that are themselves translations.
 */
#include "targets/windows/dotnet/net_resource_target.h"

#include <algorithm>

#include "foundation/file_utils.h"
#include "foundation/format_items.h"
#include "foundation/text_renderers.h"
#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resource_files.h"

namespace gs {

TNetResourceTarget::TNetResourceTarget() {
  CreateComponents();
  SetDefaults();
}

TNetResourceTarget::~TNetResourceTarget() = default;

const TGsFieldTable* TNetResourceTarget::GetFieldTable() const {
  // Both tables are static because callers receive a pointer that must outlive the call. The base
  // table is linked in as the parent, so inherited fields stay reachable.
  static const TGsPersistentField fields[] = {
      NetSettingsField(0), NetSettingsField(1), NetSettingsField(2), NetSettingsField(3),
      NetSettingsField(4), NetSettingsField(5), NetSettingsField(6), NetSettingsField(7),
  };
  static const TGsFieldTable table{TFilesTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TNetResourceTarget::Assign(const TGsObject& source) {
  TFilesTarget::Assign(source);
  // A source of another class still hands over its base settings; only the .NET part is left
  // alone. The three flags must match those in HasSameSettings.
  if (const auto* s = dynamic_cast<const TNetResourceTarget*>(&source)) CopyNetSettings(*s, false, true, true);
}

bool TNetResourceTarget::HasSameSettings(const TNode& other) const {
  if (!TFilesTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TNetResourceTarget*>(&other);
  return o && SameNetSettings(*o, false, true, true);
}

void TNetResourceTarget::WriteChildren(TGsXmlFile& file) const {
  WriteNetChildren(file, GetDocument(), false, true);
  TFilesTarget::WriteChildren(file);
}

void TNetResourceTarget::ReadFromTag(TGsXmlTag& tag) {
  // The base part is read first, then the .NET children, with the same two flags that
  // WriteChildren passes.
  TFilesTarget::ReadFromTag(tag);
  ReadNetChildren(tag, false, true);
}

void TNetResourceTarget::BeforeCreateChild(AnsiString& className, const WideString&, TGsXmlTag& tag) {
  className = RenamedNetResourceFolder(className, tag);
}

const TBitmap* TNetResourceTarget::GetBitmap() const { return ProgramBitmap("Net"); }

// Index 1 selects entry 61 and any other index entry 67, so no index is rejected here.
const TFileData& TNetResourceTarget::GetFileType(int index) const { return FileTypeTable[index == 1 ? 61 : 67]; }

WideString TNetResourceTarget::GetKindName() const { return LoadResString(SNetResourceFileKind); }

std::string TNetResourceTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  // Only kind 2 is searched for; any other kind gives an empty path.
  if (kind != 2) return {};
  return FindInputFile(folder, GetFileMasks(), {}, fileName);
}

bool TNetResourceTarget::IsMessageString(const WideString& text) const { return HasNetFormat(text); }

void TNetResourceTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  ParseNetFormat(text, items);
}

void TNetResourceTarget::DetectLanguages(std::vector<AnsiString>& codes) {
  TGsProjectLanguages languages;
  DetectResourceLanguages(GetFileName(), languages);
  for (int i = 0; i < languages.Count(); ++i) {
    const AnsiString code = languages.GetLanguage(i)->GetFullLocaleCode();
    // The list may already hold codes on entry, so a code is appended only when it is missing, and
    // the existing order is kept.
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
}

void TNetResourceTarget::FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) {
  const TDocument* document = GetDocument();
  // Without a document a language cannot be turned into its code, so the list stays as it was.
  if (!document) return;
  std::vector<TLocalizedResourceFile> found;
  FindLocalizedResourceFiles(*this, GetFileName(), GetSubdirs(), found);
  for (const TLocalizedResourceFile& entry : found)
    list.emplace_back(WideToUtf8(document->GetLanguageCode(entry.Language)), entry.File);
}

AnsiString TNetResourceTarget::GetFileLanguage(const std::string& fileName) { return GetFileLocaleCode(fileName); }

bool TNetResourceTarget::IsLocalizedFileName(const std::string& fileName) const {
  return !GetFileLocaleCode(fileName).empty();
}

void TNetResourceTarget::AddOutputFileFilters(WideString& filter, const TGsProjectLanguage* language) const {
  AddResourceFileFilter(filter, language);
}

void TNetResourceTarget::CountFile(const std::string& fileName, bool build) {
  // The same test as in ProcessFile, so no work is announced for a file that is then passed over.
  if (IsLocalizedFileName(fileName)) return;
  AddWork(build ? 130 : 110);
}

void TNetResourceTarget::ProcessFile(const std::string& fileName, bool build) {
  // The base step runs for localized files too; only the resource processing after it is limited
  // to neutral ones.
  TFilesTarget::ProcessFile(fileName, build);
  if (IsLocalizedFileName(fileName)) return;
  TNetResourceFileOptions options;
  options.DeleteResx = HasNetOption(noDeleteResx);
  options.CompileResx = HasNetOption(noCompileResource);
  ProcessResourceFile(fileName, GetDirectory(), *this, options);
}

}  // namespace gs
