/*
 * Layers the targets that are read from files: first a file name and scan date, then the naming of
 * localized output and comment tags, then exclusion masks, then a walk over the files that match a
 * pattern. Plain values are stored through field tables, each chained to its parent's, while
 * nested elements go through WriteChildren and ReadFromTag, which call the parent too. In the last
 * layer counting, processing and finding the first file share Walk, so the same pattern and
 * exclusion rules hold for all three. Setters call Modified only on a real change.
 */
#include "project/targets/file_targets.h"


#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "foundation/system_info.h"
#include "foundation/time_stamp.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/document_commands.h"
#include "project/document/document_strings.h"
#include "project/document/task.h"
#include "project/targets/file_target_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

bool FileExistsPath(const std::string& name) {
  // The error code overload keeps a failing lookup from throwing; the answer is then false, as it
  // is for a folder.
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(name, ec);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// File dates go through the project file as whole seconds.
long long DateSeconds(double date) { return std::llround(date * 86400.0); }

// Falls back to the language name when there is no display name; no language gives an empty
// caption.
WideString LanguageCaption(const TGsProjectLanguage* language) {
  if (!language) return {};
  WideString name = language->GetDisplayName(false);
  return name.empty() ? language->GetLanguageName() : name;
}

}  // namespace

// ---------------------------------------------------------------------------
// TStorageTarget

TStorageTarget::TStorageTarget() = default;
TStorageTarget::~TStorageTarget() = default;

// The tables are static: built on the first call and shared by all targets. The hooks therefore
// hold no object and get it as an argument.
const TGsFieldTable* TStorageTarget::GetFieldTable() const {
  static const TGsFieldHooks fileName{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& t = static_cast<const TStorageTarget&>(o);
        TDocument* document = t.GetDocument();
        // Stored relative to the project where there is a document, and made absolute again on
        // reading, so a project can move along with its files.
        std::string name = document ? document->MakeRelativePath(t.fileName_) : t.fileName_;
        a.WriteString(u"filename", Utf8ToWide(name));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& t = static_cast<TStorageTarget&>(o);
        std::string name = NormalizePathSeparators(WideToUtf8(a.ReadString(u"filename")));
        TDocument* document = t.GetDocument();
        // Set directly, so FileNameAssigned does not run while a project loads.
        t.fileName_ = name.empty() || !document ? name : document->MakeAbsolutePath(name);
      },
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TStorageTarget&>(o).fileName_ = static_cast<const TStorageTarget&>(s).fileName_;
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TStorageTarget&>(a).fileName_ == static_cast<const TStorageTarget&>(b).fileName_;
      },
      nullptr,
      [](TGsObject& o) { static_cast<TStorageTarget&>(o).fileName_ = "folder/input.txt"; },
  };
  // Whole seconds, always written.
  static const TGsFieldHooks date{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteDateTime(u"date", static_cast<const TStorageTarget&>(o).scanDate_, 0, false);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        static_cast<TStorageTarget&>(o).scanDate_ = a.ReadDateTime(u"date", 0);
      },
      nullptr,
      nullptr,
      [](TGsObject& o) { static_cast<TStorageTarget&>(o).scanDate_ = 0; },
      // 2000-01-01 12:00:00.
      [](TGsObject& o) { static_cast<TStorageTarget&>(o).scanDate_ = 36526.5; },
  };
  static const TGsPersistentField fields[] = {
      GsHookField(u"filename", &fileName),
      GsHookField(u"date", &date),
  };
  static const TGsFieldTable table{TRadTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// Compares the file's date with that of the scan before, then stores the new one; storing it
// earlier would hide every change.
void TStorageTarget::EndScan() {
  TRadTarget::EndScan();
  double current = GetFileDateTime(fileName_, true);
  // Zero means no earlier scan, so there is nothing to compare.
  if (scanDate_ != 0) {
    TTask* task = GlobalTask();
    // Both sides are rounded to seconds because the stored date has no fraction. Otherwise an
    // unchanged file could seem newer after the project was loaded.
    long long now = DateSeconds(current), before = DateSeconds(scanDate_);
    if (now > before) task->Note(Format(SFileChangedSinceScan, {Utf8ToWide(fileName_)}));
    if (now < before) task->Warning(Format(SFileOlderThanScan, {Utf8ToWide(fileName_)}));
  }
  scanDate_ = current;
}

WideString TStorageTarget::GetCaption() const {
  TDocument* document = GetDocument();
  return Utf8ToWide(document ? document->MakeRelativePath(fileName_) : fileName_);
}

std::string TStorageTarget::GetDefaultProjectFileName() const {
  if (dynamic_cast<const TFileTarget*>(this) && FileNameHasWildcards(fileName_))
    return AddBackslash(GetDirectory()) + WideToUtf8(LoadResString(SUntitled)) + ".gpr";
  return fs::path(fileName_).replace_extension(".gpr").string();
}

void TStorageTarget::UpdateNameFromFile() {
  if (fileName_.empty()) return;
  TDocument* document = GetDocument();
  std::string name = document ? document->MakeRelativePath(fileName_) : NameOf(fileName_);
  // The bare file name stands in when the relative path comes out empty.
  if (name.empty()) name = NameOf(fileName_);
  SetName(Utf8ToWide(name));
}

// The relative name depends on the document, so it is worked out again once the target has one.
void TStorageTarget::AttachedToDocument() {
  TRadTarget::AttachedToDocument();
  UpdateNameFromFile();
}

// Makes a new target of the same class and passes it to the caller. Apart from the file name it
// keeps the settings it was created with.
std::unique_ptr<TStorageTarget> TStorageTarget::CreateForFile(const std::string& fileName) const {
  std::unique_ptr<TGsObject> object = CreateSameClass();
  auto* storage = dynamic_cast<TStorageTarget*>(object.get());
  if (!storage) return nullptr;
  // Ownership moves over after the cast has succeeded; on a failed cast the first pointer still
  // deletes the object.
  object.release();
  std::unique_ptr<TStorageTarget> target(storage);
  target->SetFileName(fileName);
  return target;
}

void TStorageTarget::SetFileName(const std::string& fileName) {
  if (fileName == fileName_) return;
  fileName_ = fileName;
  // Runs after the new name is in place, and not at all when the name is unchanged.
  FileNameAssigned();
}

std::string TStorageTarget::GetDirectory() const { return RemoveBackslash(PathFolder(fileName_)); }

std::string TStorageTarget::MakeRelativePath(const std::string& path) const {
  // The leading :: is needed: without it the member of the same name would be found. Paths are
  // relative to the folder of this file, not to the project.
  return ::gs::MakeRelativePath(path, GetDirectory());
}

std::string TStorageTarget::MakeAbsolutePath(const std::string& path) const {
  return ::gs::MakeAbsolutePath(path, GetDirectory(), false);
}

// ---------------------------------------------------------------------------
// TFileTarget

TFileTarget::TFileTarget() : localizedFile_(std::make_unique<TLocalizedFile>()) {
  localizedFile_->Owner = this;
  // No override of a derived class can run during construction, so these are the defaults of this
  // class.
  TFileTarget::SetDefaults();
}

// The naming settings point back to this target through Owner, so they go first, while the other
// members still exist.
TFileTarget::~TFileTarget() { localizedFile_.reset(); }

const TGsFieldTable* TFileTarget::GetFieldTable() const {
  // Has no hooks for writing and reading attributes: the settings are a nested element, handled by
  // WriteLocalizedFile and ReadFromTag. Copying goes through SetLocalizedFile, which reports a
  // change only if the settings differ.
  static const TGsFieldHooks localizedFile{
      nullptr,
      nullptr,
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TFileTarget&>(o).SetLocalizedFile(*static_cast<const TFileTarget&>(s).localizedFile_);
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TFileTarget&>(b).localizedFile_->IsEqual(*static_cast<const TFileTarget&>(a).localizedFile_);
      },
      nullptr,
      [](TGsObject& o) {
        TLocalizedFile& file = *static_cast<TFileTarget&>(o).localizedFile_;
        GsSetFieldsNonDefault(file.GetFieldTable(), file);
      },
  };
  static const TGsPersistentField fields[] = {
      GsOldName(GsField(u"commenttags", &TFileTarget::commentTags_, u"gsz"), u"includetags"),
      GsField(u"excludetags", &TFileTarget::excludeTags_, u"nogsz"),
      GsHookField(u"localizedfile", &localizedFile),
  };
  static const TGsFieldTable table{TStorageTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The two tag texts also stand as defaults in the field table and must be kept equal to those.
void TFileTarget::SetDefaults() {
  localizedFile_->ApplyPreset(GetLocalizedFilePreset());
  commentTags_ = u"gsz";
  excludeTags_ = u"nogsz";
}

void TFileTarget::WriteLocalizedFile(TGsXmlFile& file) const {
  const int preset = GetLocalizedFilePreset();
  // Settings equal to the preset are left out of the file; a new target starts from its preset, so
  // they need no element.
  if (localizedFile_->IsPreset(preset)) return;
  // A named object, so that the preset stays in force until WriteToXml has returned.
  TLocalizedFileWriterPresetScope scope(preset);
  localizedFile_->WriteToXml(file);
}

void TFileTarget::WriteChildren(TGsXmlFile& file) const {
  WriteLocalizedFile(file);
  TStorageTarget::WriteChildren(file);
}

void TFileTarget::ReadFromTag(TGsXmlTag& tag) {
  TStorageTarget::ReadFromTag(tag);
  if (TGsXmlTag* child = tag.FindTag(u"localizedfile")) localizedFile_->LoadFromTag(child);
  // Also applies when the element is missing: an empty output folder becomes the base directory.
  if (localizedFile_->OutputDir.empty()) localizedFile_->OutputDir = GetBaseDirectory();
}

// Without a document the parent's caption is used, and outside a build the scanning text. In a
// build the output item picks the text, and the arguments must follow the indexes in it.
WideString TFileTarget::GetTaskCaption() const {
  TDocument* document = GetDocument();
  if (!document) return TStorageTarget::GetTaskCaption();
  const WideString file = Utf8ToWide(GetFileName());
  if (document->GetMode() != pmBuild) return Format(SScanningFile, {file});
  const WideString output = Utf8ToWide(GetOutputFileName());
  const WideString language = LanguageCaption(document->GetCurrentLanguage());
  switch (document->GetOutputItem()) {
    case oiResourceLibrary: return Format(SBuildingResourceFile, {output, language, file});
    case oiMultilingualFile:
      // One pass covers all languages, so the caption names none; otherwise it tells which
      // language's part is being built.
      if (MultilingualInOnePass()) return Format(SBuildingMultilingualFile, {output, file});
      return Format(SBuildingMultilingualPart, {language, output, file});
    default: return Format(SBuildingLocalizedVersion, {output, language, file});
  }
}

bool TFileTarget::CanRunOriginal() const { return FileExistsPath(GetFileName()); }

bool TFileTarget::CanRunLocalized() const {
  return FileExistsPath(GetFileName()) || FileExistsPath(GetViewFileName());
}

void TFileTarget::RunOriginal() {
  // A missing original is passed over in silence; the message appears when the file exists but
  // could not be opened.
  if (CanRunOriginal() && !OpenWithViewer(GetFileName())) UserInterface().ShowError(LoadResString(SNoFileViewer));
}

void TFileTarget::RunLocalized() {
  if (CanRunLocalized() && !OpenWithViewer(GetViewFileName())) UserInterface().ShowError(LoadResString(SNoFileViewer));
}

double TFileTarget::GetLocalizedDate() const { return GetFileDateTime(GetOutputFileName(), true); }

WideString TFileTarget::GetOriginalName() const { return Utf8ToWide(MakeRelativePath(GetFileName())); }

// Appends pairs of language index and file name for the files that exist. The list is not cleared
// first, and languages without a file leave gaps in the indexes.
void TFileTarget::FindLocalizedFiles(const TGsProjectLanguages& languages,
                                     std::vector<std::pair<int, std::string>>& list) const {
  for (int i = 0; i < languages.Count(); ++i) {
    std::string name = localizedFile_->GetFileNameForLanguage(GetFileName(), languages.GetLanguage(i), false);
    if (FileExistsPath(name)) list.emplace_back(i, name);
  }
}

// Like the form above, but takes the languages of the document and pairs each file with its
// language code. Without a document the list stays as it is.
void TFileTarget::FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) {
  TDocument* document = GetDocument();
  if (!document) return;
  for (int i = 0; i < document->GetLanguageCount(); ++i) {
    std::string name = localizedFile_->GetFileNameForLanguage(GetFileName(), document->GetLanguage(i), false);
    if (FileExistsPath(name)) list.emplace_back(WideToUtf8(document->GetLanguageCode(i)), name);
  }
}

void TFileTarget::ListFiles(std::vector<std::string>& list) const {
  TDocument* document = GetDocument();
  // The original is listed while no language is current, or when there is no document.
  if (!document || !document->GetCurrentLanguage()) list.push_back(GetFileName());
}

std::string TFileTarget::GetOutputFileName() const { return localizedFile_->GetOutputFileName(); }

// Writes the caption, then reports either one error or Ok. Creating the folder may throw, while
// copying reports through the error code, so both ways are handled.
bool TFileTarget::CopyFile(const std::string& source, const std::string& destination) const {
  TTask* task = GlobalTask();
  task->Write(Format(SCopyingFile, {Utf8ToWide(source), Utf8ToWide(destination)}));
  std::error_code ec;
  try {
    std::string folder = PathFolder(destination);
    if (!folder.empty()) ForceDirectoryPath(folder);
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing, ec);
    // A read-only original gives a read-only copy; the copy is ours to
    // rewrite, so it becomes writable. The original is left as it is.
    if (!ec) fs::permissions(destination, fs::perms::owner_write, fs::perm_options::add, ec);
  } catch (const std::exception& e) {
    task->Error(Utf8ToWide(e.what()));
    return false;
  }
  // Holds a failure of the copy or, if that worked, of the change of permissions. In the second
  // case the copy exists although the answer is false.
  if (ec) {
    task->Error(Utf8ToWide(SystemErrorMessage(ec.value())));
    return false;
  }
  task->Ok();
  return true;
}

void TFileTarget::SetCommentTags(const WideString& tags) {
  // Setting the same tags again must not mark the project as changed.
  if (tags == commentTags_) return;
  commentTags_ = tags;
  Modified();
}

void TFileTarget::SetExcludeTags(const WideString& tags) {
  if (tags == excludeTags_) return;
  excludeTags_ = tags;
  Modified();
}

// The tags are kept as one text and split on each call, so an index holds good only until that
// text changes.
int TFileTarget::CommentTagCount() const { return TagCount(commentTags_); }
WideString TFileTarget::GetCommentTag(int index) const { return GetTag(commentTags_, index); }
int TFileTarget::ExcludeTagCount() const { return TagCount(excludeTags_); }
WideString TFileTarget::GetExcludeTag(int index) const { return GetTag(excludeTags_, index); }

void TFileTarget::SetLocalizedFile(const TLocalizedFile& settings) {
  if (localizedFile_->IsEqual(settings)) return;
  localizedFile_->Assign(settings);
  Modified();
}

bool TFileTarget::NativeEncodingNamed() const {
  const AnsiString& name = GetNativeEncoding();
  // An encoding equal to the default of the native locale counts as not named, and so does an
  // empty one.
  return !name.empty() && name != GetDefaultEncoding(NativeLanguage().GetFullLocaleCode());
}

bool TFileTarget::CurrentEncodingNamed() const {
  TDocument* document = GetDocument();
  return document && FindEncodingItem(document->GetCurrentLanguageCode()) != nullptr;
}

bool TFileTarget::IsBuilding() const {
  TDocument* document = GetDocument();
  return document && document->IsBuilding();
}

// ---------------------------------------------------------------------------
// TExcludeTarget

TExcludeTarget::TExcludeTarget() = default;
TExcludeTarget::~TExcludeTarget() = default;

void TExcludeTarget::WriteChildren(TGsXmlFile& file) const {
  // No element is written for an empty list, which ReadFromTag turns back into an empty list.
  if (!excludedFiles_.empty()) {
    file.WriteStartTag(u"excludefiles");
    for (const std::string& mask : excludedFiles_) file.WriteTextElement(u"file", Utf8ToWide(mask));
    file.WriteEndTag();
  }
  TFileTarget::WriteChildren(file);
}

void TExcludeTarget::ReadFromTag(TGsXmlTag& tag) {
  TFileTarget::ReadFromTag(tag);
  // Cleared after the parent has read its part, so loading replaces the masks instead of adding to
  // them.
  excludedFiles_.clear();
  if (TGsXmlTag* list = tag.FindTag(u"excludefiles")) {
    for (int i = 0; i < list->ChildCount(); ++i) {
      TGsXmlTag* item = list->GetChild(i);
      // Passes over nodes that are not elements, such as comments, and elements of other names.
      // Blank masks are dropped below.
      if ((item->Kind != xnElement && item->Kind != xnEmptyElement) || item->Name != u"file") continue;
      std::string mask = WideToUtf8(item->GetTextWithoutSpaces());
      if (!mask.empty()) excludedFiles_.push_back(mask);
    }
  }
}

void TExcludeTarget::SetExcludedFiles(const std::vector<std::string>& masks) {
  if (masks == excludedFiles_) return;
  excludedFiles_ = masks;
  Modified();
}

bool TExcludeTarget::IsExcluded(const std::string& fileName) const {
  // Keeps the localized files of a build from being taken as originals. The target's own file is
  // exempt, even if its name looks like a localized one.
  if (fileName != GetFileName() && IsLocalizedFileName(fileName)) return true;
  const std::string name = NameOf(fileName);
  for (const std::string& entry : excludedFiles_) {
    // Masks are kept as entered and brought to '/' for matching. "old/a.txt" is held against the
    // whole path, while "a.txt" also matches "src/a.txt" by its name.
    const std::string mask = NormalizePathSeparators(entry);
    if (WildcardMatch(mask, fileName, true)) return true;
    // A mask without a folder stands for a file name anywhere.
    if (mask.find('/') == std::string::npos && WildcardMatch(mask, name, true)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// TFilesTarget

TFilesTarget::TFilesTarget() = default;
TFilesTarget::~TFilesTarget() = default;

const TGsFieldTable* TFilesTarget::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsUses(GsField(u"subdirs", &TFilesTarget::subdirs_, false), 0)};
  static const TGsFieldTable table{TExcludeTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TFilesTarget::SetSubdirs(bool subdirs) {
  if (subdirs == subdirs_) return;
  subdirs_ = subdirs;
  Modified();
}

// Calls fn for each regular file that matches the pattern and is not excluded. Returns false as
// soon as fn does, which ends the walk in the outer folders too. A folder that cannot be read ends
// its listing without an error.
bool TFilesTarget::Walk(const std::string& folder, const std::string& pattern,
                        const std::function<bool(const std::string&)>& fn) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  // Subfolders are gathered and entered after the files of this folder. The pattern is not applied
  // to their names.
  std::vector<std::string> subfolders;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code statusError;
    // A link to a folder is never entered: a link loop would walk forever.
    if (entry.is_symlink(statusError) && entry.is_directory(statusError)) continue;
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(statusError)) {
      if (subdirs_ && name != "." && name != "..") subfolders.push_back(entry.path().string());
      continue;
    }
    if (!entry.is_regular_file(statusError) || !WildcardMatch(pattern, name, true)) continue;
    // Files of the current folder get their bare name, without the "." used to open it.
    const std::string path = folder.empty() ? name : AddBackslash(folder) + name;
    // Set before the exclusion test, so it changes for excluded files too. The callers clear it
    // when the walk is over.
    SetCurrentFile(path);
    if (IsExcluded(path)) continue;
    if (!fn(path)) return false;
  }
  for (const std::string& sub : subfolders)
    if (!Walk(sub, pattern, fn)) return false;
  return true;
}

// Starts from zero on every call, so the result does not add up over repeated counts.
bool TFilesTarget::CountWork(bool build, int& count) {
  workCount_ = 0;
  Walk(GetDirectory(), NameOf(GetFileName()), [&](const std::string& file) {
    CountFile(file, build);
    return true;
  });
  SetCurrentFile({});
  count = workCount_;
  return true;
}

void TFilesTarget::Process(bool build) {
  // A named file that is gone fails the target before anything is touched:
  // its rows stay as they were instead of turning unused.
  const std::string& fileName = GetFileName();
  // A plain name must exist, whereas a pattern that matches nothing simply processes no file.
  if (fileName.find_first_of("*?") == std::string::npos && !FileExistsPath(fileName))
    throw Exception(Format(SCannotOpenFile, {Utf8ToWide(fileName), Utf8ToWide(SystemErrorMessage(ENOENT))}));
  // Clears the current file even when ProcessFile throws.
  TGsScopeExit done([this] { SetCurrentFile({}); });
  Walk(GetDirectory(), NameOf(GetFileName()), [&](const std::string& file) {
    ProcessFile(file, build);
    return true;
  });
}

// Every file weighs the same here, whatever its size.
void TFilesTarget::CountFile(const std::string&, bool) { AddWork(100); }

void TFilesTarget::ProcessFile(const std::string& fileName, bool) { SetCurrentFile(fileName); }

// Returning false from the callback stops the walk at the first match. The directory listing has
// no fixed order, so this need not be the first by name. Without a match the result is empty.
std::string TFilesTarget::FindFirstFile() {
  std::string found;
  Walk(GetDirectory(), NameOf(GetFileName()), [&](const std::string& file) {
    found = file;
    return false;
  });
  SetCurrentFile({});
  return found;
}

}  // namespace gs
