/*
 * Implements what the localization targets share: native language and encoding, encodings per
 * language, the search for an input file, storage through a field table and XML, and the registry
 * of target classes. A target lives under a document, which is told when it comes and goes;
 * without one, lookups that need it answer an empty or default value. Per-language encodings are a
 * list of exceptions to a computed default. Derived classes supply the file types and the
 * processing, and the factory picks a class for a file by creating trial targets and asking them
 * to locate it.
 */
#include "project/targets/targets.h"

#include <algorithm>
#include <filesystem>

#include "foundation/char_utils.h"
#include "foundation/language_tables.h"
#include "foundation/xliff_file.h"
#include "project/document/document.h"
#include "project/document/document_strings.h"
#include "project/options/options.h"
#include "project/document/task.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// Being noreturn, it lets the non-void defaults below end without a return statement.
[[noreturn]] void RaiseAbstract(const TTarget& target, const char* operation) {
  throw Exception(SAbstractTargetOperation, {target.ClassName(), operation});
}

// Empty parts are dropped: "rc;;dlg" gives "rc" and "dlg", and an empty text gives no parts.
// Without a further ';' the end is the text's size, so pos becomes size + 1 and the loop stops
// after the last part.
std::vector<std::string> SplitMasks(const std::string& masks) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= masks.size()) {
    std::size_t end = masks.find(';', pos);
    if (end == std::string::npos) end = masks.size();
    if (end > pos) out.push_back(masks.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

// The sizes must be compared first, because std::equal is given no end for b and would read past a
// shorter one.
bool SameTextAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowCaseChar(x) == LowCaseChar(y);
         });
}

// The extension comes without its dot, to compare with the masks: "a.tar.gz" gives "gz". A name
// without an extension is answered before substr(1), which throws on an empty string.
std::string ExtensionOf(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  return ext.empty() ? ext : ext.substr(1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

TTarget::TTarget() : nativeLanguage_(std::make_unique<TLanguage>()) {
  // The handler captures this target, so it must be gone before the target is; the destructor
  // clears it.
  nativeLanguage_->OnChange = [this](TGsCulture*) { Modified(); };
  // Virtual calls made in a constructor reach TTarget's own versions, so a derived class's
  // encoding families do not count yet. They do once SetNativeLanguage computes the encoding
  // again.
  nativeEncoding_ = GetDefaultEncoding(nativeLanguage_->GetFullLocaleCode());
}

// A closing document is not told, as it is taking down its targets itself. The language's handler
// is cleared last because it points back to this object.
TTarget::~TTarget() {
  TDocument* doc = GetDocument();
  if (doc && !doc->IsClosing()) doc->TargetRemoved(*this);
  nativeLanguage_->OnChange = nullptr;
}

TDocument* TTarget::GetDocument() const { return GetParent() ? GetParent()->GetDocument() : nullptr; }

// Empty when the program has no global options; the "native" field uses it when a project names no
// language.
AnsiString TTarget::DefaultNativeCode() {
  TOptions* options = GlobalOptions();
  return options ? WideToUtf8(options->Languages.Native) : AnsiString();
}

void TTarget::Assign(const TGsObject& source) {
  const auto& s = GsCast<TTarget>(source);
  TNode::Assign(source);
  // The edit key has no entry in TTarget's field table, so it is copied by hand.
  editKey_ = s.editKey_;
}

// Items are compared by position, so the same encodings entered in another order count as
// different.
bool TTarget::SameEncodings(const TTarget& other) const {
  if (EncodingCount() != other.EncodingCount()) return false;
  for (int i = 0; i < EncodingCount(); ++i)
    if (!GetEncodingItem(i)->IsEqual(*other.GetEncodingItem(i))) return false;
  return true;
}

bool TTarget::HasSameSettings(const TNode& other) const {
  const TTarget* t = const_cast<TNode&>(other).AsTarget();
  if (!t) return false;
  const TGsFieldTable* node = TNode::GetFieldTable();
  const TGsFieldTable* theirs = t->GetFieldTable();
  // Every table from the target's own class up to, but not including, TNode's must also be in the
  // other target's chain if it has a field that takes part in comparison. This has to come before
  // GsFieldsEqual, since compare hooks like those in GetFieldTable cast the other object without
  // checking its class.
  for (const TGsFieldTable* table = GetFieldTable(); table && table != node; table = table->Base) {
    bool compares = false;
    for (std::size_t i = 0; i < table->Count; ++i) compares = compares || (table->Fields[i].Uses & fuCompare);
    if (compares && !GsTableInChain(theirs, table)) return false;
  }
  return GsFieldsEqual(GetFieldTable(), *this, *t, node);
}

// ---------------------------------------------------------------------------
// The interface's defaults

WideString TTarget::GetTaskCaption() const {
  TDocument* doc = GetDocument();
  if (!doc) return {};
  // Any mode other than a build is captioned as a scan.
  return Format(doc->GetMode() == pmBuild ? SBuildingTarget : SScanningTarget, {GetName()});
}

// The defaults that raise stand for operations a concrete target has to override before they are
// reached, which can happen indirectly: GetFileMasks asks GetFileTypeCount, and the default
// LocateFile asks GetFileMasks for kind 0.
std::uint16_t TTarget::GetFileCategories() const { RaiseAbstract(*this, "GetFileCategories"); }
WideString TTarget::GetFilesLabel() const { return LoadResString(SFilesLabel); }
int TTarget::GetFileTypeCount() const { RaiseAbstract(*this, "GetFileTypeCount"); }
const TFileData& TTarget::GetFileType(int) const { RaiseAbstract(*this, "GetFileType"); }
WideString TTarget::GetKindName() const { RaiseAbstract(*this, "GetKindName"); }
WideString TTarget::GetOriginalName() const { RaiseAbstract(*this, "GetOriginalName"); }
bool TTarget::Prepare(bool, int&) { RaiseAbstract(*this, "Prepare"); }
void TTarget::Process(bool) { RaiseAbstract(*this, "Process"); }

double TTarget::GetLocalizedDate() const {
  using namespace std::chrono;
  // Days since 30 December 1899, the date-time form of the file helpers.
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Adding the zone's offset turns UTC seconds into local wall-clock time. 25569 is the day number
  // of 1 January 1970, so noon UTC on that day in a zone two hours ahead gives 50400 / 86400 +
  // 25569, about 25569.583.
  double seconds = static_cast<double>(t + local.tm_gmtoff);
  return seconds / 86400.0 + 25569.0;
}

TGsEncodingFamily TTarget::GetEncodingFamily() const {
  TGsEncodingFamilies families = GetEncodingFamilies();
  // With several families the lowest-numbered one wins; an empty set falls through to efAnsi.
  for (int f = efUtf8; f <= efOther; ++f)
    if (families & (1u << f)) return static_cast<TGsEncodingFamily>(f);
  return efAnsi;
}

void TTarget::BeginTask() {
  TTask* task = GlobalTask();
  // An empty line separates the targets in the task's output, so the first gets none. A global
  // task must exist when this is called.
  if (GetIndex() > 0) task->WriteLine({});
  task->WriteLine(GetTaskCaption());
}

std::string TTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  // The default knows kind 0 only. FindClassForFile also asks for kinds 1 and 2, which an override
  // can use for weaker matches; an empty answer means the file is not for this target.
  if (kind != 0) return {};
  std::string masks = GetFileMasks();
  if (masks.empty()) return {};
  return FindInputFile(folder, masks, {}, fileName);
}

// ---------------------------------------------------------------------------
// Document

std::unique_ptr<TTarget> TTarget::SetParent(TDocument* document, std::unique_ptr<TTarget> self) {
  TDocument* old = GetDocument();
  // Nothing to do, so the caller gets its ownership back and the document hears nothing.
  if (document == old && GetParent() == document) return self;
  // The old document is told while the target still hangs under it; after TNode::SetParent,
  // GetDocument no longer leads there.
  if (old) old->TargetRemoved(*this);
  std::unique_ptr<TNode> back = TNode::SetParent(document, std::unique_ptr<TNode>(self.release()));
  if (document) {
    // The target gets to adjust to its new document before the document announces it as added.
    AttachedToDocument();
    document->TargetAdded(*this);
  }
  return std::unique_ptr<TTarget>(static_cast<TTarget*>(back.release()));
}

// ---------------------------------------------------------------------------
// Languages and encodings

void TTarget::SetNativeLanguage(const TGsProjectLanguage& language) {
  AnsiString before = nativeLanguage_->GetFullLocaleCode();
  // The handler is taken out while the language is assigned, so the assignment does not mark the
  // project modified by itself. Modified is then called once, and only when the locale code really
  // differs.
  auto handler = std::move(nativeLanguage_->OnChange);
  nativeLanguage_->OnChange = nullptr;
  // The qualified call copies just the project-language part and bypasses any override in
  // TLanguage.
  nativeLanguage_->TGsProjectLanguage::Assign(language);
  nativeLanguage_->OnChange = std::move(handler);
  if (nativeLanguage_->GetFullLocaleCode() != before) Modified();
  // The encoding is reset even when the language stays the same. Callers that want another
  // encoding must therefore set it after the language.
  nativeEncoding_ = GetDefaultEncoding(nativeLanguage_->GetFullLocaleCode());
}

void TTarget::SetEncoding(const AnsiString& name) {
  if (name == nativeEncoding_) return;
  nativeEncoding_ = name;
  Modified();
}

std::uint32_t TTarget::GetNativeCodePage() const {
  AnsiString name = nativeEncoding_.empty() ? GetDefaultEncoding(nativeLanguage_->GetFullLocaleCode())
                                            : nativeEncoding_;
  return CodePageFromName(name);
}

TLanguage* TTarget::GetDefaultLanguage() const {
  TDocument* doc = GetDocument();
  int index = GetDefaultLanguageIndex();
  // An index of -1, or one beyond the document's languages, means there is no default language.
  if (!doc || index < 0 || index >= doc->GetLanguageCount()) return nullptr;
  return doc->GetLanguage(index);
}

void TTarget::ResolveDefaultLanguage() {
  TDocument* doc = GetDocument();
  // The index is derived from the code, which is kept even while there is no document, so it can
  // be resolved again later; until then the index is -1.
  defaultLanguageIndex_ = doc && !defaultLanguageCode_.empty() ? doc->IndexOfLanguage(defaultLanguageCode_) : -1;
}

void TTarget::SetDefaultLanguageCode(const AnsiString& code) {
  if (code == defaultLanguageCode_) return;
  defaultLanguageCode_ = code;
  ResolveDefaultLanguage();
  Modified();
}

void TTarget::SetDefaultLanguageIndex(int index) {
  if (index == defaultLanguageIndex_) return;
  defaultLanguageIndex_ = index;
  TDocument* doc = GetDocument();
  // The reverse of ResolveDefaultLanguage: the code follows the index. An index that names no
  // language of the document leaves the code empty.
  defaultLanguageCode_ = doc && index >= 0 && index < doc->GetLanguageCount()
                             ? doc->GetLanguage(index)->GetFullLocaleCode()
                             : AnsiString();
  Modified();
}

AnsiString TTarget::GetDefaultEncoding(const AnsiString& languageCode) const {
  AnsiString code = languageCode.empty() ? AnsiString("en") : languageCode;
  // UTF-16 serves every script: a UTF-16 target stays UTF-16 in its byte
  // order rather than falling back to UTF-8.
  if (GetEncodingFamily() == efUtf16Le) return "unicode";
  if (GetEncodingFamily() == efUtf16Be) return "unicodeFFFE";
  // The code page is chosen by the language's script within the target's encoding family. If the
  // family has none for that script, UTF-8 is used.
  AnsiString name = ScriptCodePageName(DefaultScriptOfCode(code), FamilySet({GetEncodingFamily()}));
  return name.empty() ? AnsiString("utf-8") : name;
}

// Codes must match exactly: an item for "de" is not found for "de-DE".
TEncodingItem* TTarget::FindEncodingItem(const AnsiString& languageCode) const {
  for (int i = 0; i < EncodingCount(); ++i)
    if (GetEncodingItem(i)->LanguageCode == languageCode) return GetEncodingItem(i);
  return nullptr;
}

AnsiString TTarget::GetEncoding(const AnsiString& languageCode) const {
  if (const TEncodingItem* item = FindEncodingItem(languageCode)) return item->EncodingName;
  return GetDefaultEncoding(languageCode);
}

void TTarget::SetLanguageEncoding(const AnsiString& languageCode, const AnsiString& name) {
  // Only deviations from the default are stored. If the default for "de" is "utf-8", setting
  // "iso-8859-2" adds an item, and setting "utf-8" again deletes it, so the language then follows
  // the default even if that changes later.
  if (GetEncoding(languageCode) == name) return;
  bool isDefault = name == GetDefaultEncoding(languageCode);
  if (TEncodingItem* item = FindEncodingItem(languageCode)) {
    if (!isDefault) {
      item->EncodingName = name;
    } else {
      for (int i = 0; i < EncodingCount(); ++i)
        if (GetEncodingItem(i) == item) {
          encodings_.Delete(i);
          // The item was owned by the list and is gone now, and the indexes have shifted, so the
          // loop must not go on.
          break;
        }
    }
  } else if (!isDefault) {
    encodings_.Add(std::make_unique<TEncodingItem>(languageCode, name));
  } else {
    return;
  }
  Modified();
}

AnsiString TTarget::GetCurrentEncoding() const {
  TDocument* doc = GetDocument();
  // Without a document the empty code is looked up, for which GetDefaultEncoding uses English.
  return GetEncoding(doc ? doc->GetCurrentLanguageCode() : AnsiString());
}

std::uint32_t TTarget::GetCurrentCodePage() const { return CodePageFromName(GetCurrentEncoding()); }

// ---------------------------------------------------------------------------
// Files

std::string TTarget::GetFileMasks() const {
  std::string masks;
  for (int i = 0; i < GetFileTypeCount(); ++i) {
    const char* ext = GetFileType(i).Extensions;
    // File types without an extension add nothing, so the list has no empty parts. An entry may
    // itself hold several extensions, as the joined text is split at each ';' again.
    if (!ext || !*ext) continue;
    if (!masks.empty()) masks += ';';
    masks += ext;
  }
  return masks;
}

// Turns the masks into a dialog-style filter: "rc;dlg" becomes "*.rc;*.dlg".
std::string TTarget::GetFileFilterMasks() const {
  std::string out;
  for (const std::string& ext : SplitMasks(GetFileMasks())) {
    if (!out.empty()) out += ';';
    out += "*." + ext;
  }
  return out;
}

// Works in three ways. Without a file name it searches the folder by the masks. With a name and
// masks it accepts the name if its extension is among the masks, without checking that the file
// exists. With a name and no masks the file has to exist. Second masks ask for a companion file in
// the same folder as a further condition. Empty means nothing suitable.
std::string TTarget::FindInputFile(const std::string& folder, const std::string& masks,
                                   const std::string& secondMasks, const std::string& fileName) const {
  namespace fs = std::filesystem;
  auto firstOfMasks = [this, &folder](const std::string& list) -> std::string {
    std::error_code ec;
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty listing instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
      std::error_code typeError;
      if (entry.is_regular_file(typeError)) names.push_back(entry.path().filename().string());
    }
    // The listing order of the file system the projects come from: by name.
    std::sort(names.begin(), names.end());
    // The order of the masks outranks that of the names: for "rc;dlg" and the files a.dlg and
    // b.rc, b.rc is chosen.
    for (const std::string& ext : SplitMasks(list)) {
      std::vector<std::string> matching;
      for (const std::string& name : names)
        if (SameTextAscii(ExtensionOf(name), ext)) matching.push_back(name);
      if (matching.empty()) continue;
      for (const std::string& name : matching) {
        std::string path = (fs::path(folder) / name).string();
        // Files a build wrote are passed over, so that an output is not taken for an input.
        if (!IsLocalizedFileName(path)) return path;
      }
      // The first mask with a matching file decides. When all its files are localized outputs the
      // answer is empty, and later masks are not tried.
      return {};
    }
    return {};
  };
  std::string result;
  if (fileName.empty()) {
    result = firstOfMasks(masks);
  } else if (!masks.empty()) {
    std::string ext = ExtensionOf(fileName);
    for (const std::string& m : SplitMasks(masks))
      if (SameTextAscii(m, ext)) {
        result = gs::MakeAbsolutePath(fileName, folder, false);
        break;
      }
  } else {
    std::string path = gs::MakeAbsolutePath(fileName, folder, false);
    std::error_code ec;
    if (fs::exists(path, ec)) result = path;
  }
  // The companion is looked for in the folder argument, even if the file name led elsewhere.
  if (!result.empty() && !secondMasks.empty() && firstOfMasks(secondMasks).empty()) result.clear();
  return result;
}

// A bare file name gives an empty folder, which the search in FindInputFile reads as the current
// one.
std::string TTarget::LocateFileInPath(const std::string& path, int kind) {
  std::filesystem::path p(path);
  return LocateFile(p.parent_path().string(), p.filename().string(), kind);
}

std::string TTarget::LocateFileInFolder(const std::string& folder, int kind) { return LocateFile(folder, {}, kind); }

void TTarget::ScanCommand() {
  if (TDocument* doc = GetDocument()) doc->ScanTarget(this);
}

void TTarget::BuildCommand() {
  if (TDocument* doc = GetDocument()) doc->BuildTarget(this, doc->GetCurrentLanguageIndex());
}

void TTarget::BuildPopupMenu(IGsPopupMenu& menu) {
  TNode::BuildPopupMenu(menu);
  menu.AddSeparator();
  // The menu actions hold this target's pointer, so the menu must not be used after the target is
  // gone.
  menu.AddItem({LoadResString(SScanMenu), "ProjectScanMenu", [this] { ScanCommand(); }});
  menu.AddItem({LoadResString(SBuildLocalizedItemMenu), "ProjectBuildLocalizedItemMenu", [this] { BuildCommand(); }});
}

void TTarget::WriteXliff(TXliffFile& file) const {
  TDocument* doc = GetDocument();
  TLanguage* current = doc ? doc->GetCurrentLanguage() : nullptr;
  // The target language is written as its base code, the native one as its full locale code;
  // without a current language the target stays empty.
  WideString target = current ? Utf8ToWide(GetCultureBaseCode(*current)) : WideString();
  // GetOriginalName raises by default, so a target that is exported to XLIFF has to override it.
  file.BeginFile(GetOriginalName(), TXliffFile::DataTypeIndex(Utf8ToWide(GetXliffDataType())),
                 Utf8ToWide(nativeLanguage_->GetFullLocaleCode()), target);
  file.BeginBody();
  TGsXmlAttributes attributes;
  // The target's own units come first, then those of its child nodes, all within one file body.
  WriteXliffUnits(file);
  for (int i = 0; i < GetNodeCount(); ++i) GetChild(i)->WriteXliff(file);
  file.EndBody();
  file.EndFile();
}

// ---------------------------------------------------------------------------
// XML

const TGsFieldTable* TTarget::GetFieldTable() const {
  // Of the hooks in this method, the first four write, read, copy and compare a field, and the
  // last one gives it a different value. A null hook leaves the field out of that operation.
  static const TGsFieldHooks native{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"native", Utf8ToWide(static_cast<const TTarget&>(o).nativeLanguage_->GetFullLocaleCode()));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        AnsiString code = WideToUtf8(a.ReadString(u"native", Utf8ToWide(DefaultNativeCode())));
        // Reading goes through the setter, which also resets the encoding; a stored encoding has
        // to be read afterwards.
        static_cast<TTarget&>(o).SetNativeLanguage(*TGsProjectLanguage::CreateFromCode(code));
      },
      // Setting the language resets the encoding, which follows it.
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TTarget&>(o).SetNativeLanguage(*static_cast<const TTarget&>(s).nativeLanguage_);
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TTarget&>(a).nativeLanguage_->GetFullLocaleCode() ==
               static_cast<const TTarget&>(b).nativeLanguage_->GetFullLocaleCode();
      },
      nullptr,
      [](TGsObject& o) { static_cast<TTarget&>(o).SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("fi-FI")); },
  };
  static const TGsFieldHooks encoding{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& t = static_cast<const TTarget&>(o);
        a.WriteString(u"encoding", Utf8ToWide(t.nativeEncoding_),
                      Utf8ToWide(t.GetDefaultEncoding(t.nativeLanguage_->GetFullLocaleCode())));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& t = static_cast<TTarget&>(o);
        // The default depends on the native language, so that must have been read already.
        const AnsiString def = t.GetDefaultEncoding(t.nativeLanguage_->GetFullLocaleCode());
        t.nativeEncoding_ = WideToUtf8(a.ReadString(u"encoding", Utf8ToWide(def)));
      },
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TTarget&>(o).nativeEncoding_ = static_cast<const TTarget&>(s).nativeEncoding_;
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TTarget&>(a).nativeEncoding_ == static_cast<const TTarget&>(b).nativeEncoding_;
      },
      nullptr,
      [](TGsObject& o) { static_cast<TTarget&>(o).nativeEncoding_ = "iso-8859-15"; },
  };
  // The document's language the target starts in: neither copied nor
  // compared.
  static const TGsFieldHooks defaultLanguage{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"defaultlanguage", Utf8ToWide(static_cast<const TTarget&>(o).defaultLanguageCode_));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& t = static_cast<TTarget&>(o);
        // With the code cleared, the setter sees any stored code as a change and resolves its
        // index against the document, even if the target had the same code before.
        t.defaultLanguageCode_.clear();
        t.SetDefaultLanguageCode(WideToUtf8(a.ReadString(u"defaultlanguage")));
      },
      nullptr,
      nullptr,
      nullptr,
      [](TGsObject& o) { static_cast<TTarget&>(o).defaultLanguageCode_ = "sv"; },
  };
  // Bit i stands for output item i; written only when the set differs from
  // the class's default.
  static const TGsFieldHooks outputItems{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& t = static_cast<const TTarget&>(o);
        TOutputItems items = t.GetOutputItems();
        if (!(items == t.GetDefaultOutputItems())) a.WriteInteger(u"outputitems", static_cast<int>(items.Bits()));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& t = static_cast<TTarget&>(o);
        TOutputItems items = t.GetDefaultOutputItems();
        // A missing attribute means the class's default, whereas a stored 0 means no output items
        // at all, so presence is tested and not the value.
        if (a.Find(u"outputitems")) {
          const int bits = a.ReadInteger(u"outputitems");
          // Each of the three items is set or cleared explicitly, whatever the default holds: 5
          // includes items 0 and 2 and excludes item 1. Higher bits are ignored.
          for (int i = 0; i < 3; ++i) {
            if (bits & (1 << i))
              items.Include(static_cast<TOutputItem>(i));
            else
              items.Exclude(static_cast<TOutputItem>(i));
          }
        }
        t.SetOutputItems(items);
      },
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TTarget&>(o).SetOutputItems(static_cast<const TTarget&>(s).GetOutputItems());
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TTarget&>(a).GetOutputItems() == static_cast<const TTarget&>(b).GetOutputItems();
      },
      nullptr,
      [](TGsObject& o) {
        auto& t = static_cast<TTarget&>(o);
        TOutputItems items = t.GetDefaultOutputItems();
        // Flipping one item guarantees a set that differs from the default and is therefore
        // written.
        if (items.Has(oiMultilingualFile))
          items.Exclude(oiMultilingualFile);
        else
          items.Include(oiMultilingualFile);
        t.SetOutputItems(items);
      },
  };
  // The "encodings" child element: copied (marking the project modified)
  // and compared only.
  static const TGsFieldHooks encodings{
      nullptr,
      nullptr,
      [](TGsObject& o, const TGsObject& s) {
        auto& t = static_cast<TTarget&>(o);
        const auto& source = static_cast<const TTarget&>(s);
        // Besides sparing a needless change mark, this protects an assignment from the target
        // itself, where the Clear below would empty the source too.
        if (t.SameEncodings(source)) return;
        t.encodings_.Clear();
        for (int i = 0; i < source.EncodingCount(); ++i) {
          const TEncodingItem* item = source.GetEncodingItem(i);
          // Each target owns its items, so new ones are made instead of sharing the source's.
          t.encodings_.Add(std::make_unique<TEncodingItem>(item->LanguageCode, item->EncodingName));
        }
        t.Modified();
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TTarget&>(a).SameEncodings(static_cast<const TTarget&>(b));
      },
      nullptr,
      [](TGsObject& o) { static_cast<TTarget&>(o).SetLanguageEncoding("de", "iso-8859-2"); },
  };
  // "native" stands before "encoding" because its read and copy hooks reset the encoding; the
  // other way round, the encoding just set would be lost.
  static const TGsPersistentField fields[] = {
      GsHookField(u"native", &native),
      GsHookField(u"encoding", &encoding),
      GsHookField(u"defaultlanguage", &defaultLanguage),
      GsHookField(u"outputitems", &outputItems),
      GsHookField(u"encodings", &encodings),
  };
  // The table is built once and chained to TNode's; HasSameSettings walks this chain through Base.
  static const TGsFieldTable table{TNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TTarget::WriteChildren(TGsXmlFile& file) const {
  // Targets that use the default encoding for every language get no "encodings" element.
  if (EncodingCount() > 0) {
    file.WriteStartTag(u"encodings");
    for (int i = 0; i < EncodingCount(); ++i) {
      TGsXmlAttributes attributes;
      attributes.AddString(u"language", Utf8ToWide(GetEncodingItem(i)->LanguageCode));
      attributes.AddString(u"encoding", Utf8ToWide(GetEncodingItem(i)->EncodingName));
      file.WriteEmptyTag(u"item", &attributes);
    }
    file.WriteEndTag();
  }
  TNode::WriteChildren(file);
}

void TTarget::ReadFromTag(TGsXmlTag& tag) {
  TNode::ReadFromTag(tag);
  // The list is replaced, not merged: a tag without "encodings" leaves it empty.
  encodings_.Clear();
  if (TGsXmlTag* list = tag.FindTag(u"encodings")) {
    for (int i = 0; i < list->ChildCount(); ++i) {
      TGsXmlTag* item = list->GetChild(i);
      // Text and other nodes between the items are skipped.
      if (item->Kind != xnElement && item->Kind != xnEmptyElement) continue;
      // The setter drops an item that equals the present default, and of two items for one
      // language the later one wins.
      SetLanguageEncoding(WideToUtf8(item->Attributes.ReadString(u"language")),
                          WideToUtf8(item->Attributes.ReadString(u"encoding")));
    }
  }
}

// ---------------------------------------------------------------------------
// Registry

namespace {
// The slot is null until the first RegisterTarget, so Instance can answer nullptr before that.
TTargetFactory*& FactorySlot() {
  static TTargetFactory* factory = nullptr;
  return factory;
}
}  // namespace

TTargetFactory* TTargetFactory::Instance() { return FactorySlot(); }

TTargetClass TTargetFactory::FindClass(std::string_view name) const {
  for (TTargetClass c : classes_)
    if (name == c->Name) return c;
  return nullptr;
}

void TTargetFactory::Add(TTargetClass targetClass) {
  // Names must be unique, since FindClass answers the first match.
  if (FindClass(targetClass->Name)) throw Exception(STargetAllreadyRegistered, {targetClass->Name});
  classes_.push_back(targetClass);
}

// Changes the factory's list only; the name stays in the general class registry.
void TTargetFactory::Remove(TTargetClass targetClass) { std::erase(classes_, targetClass); }

void TTargetFactory::Replace(TTargetClass registered, TTargetClass with) {
  // The new class takes over the old one's place, which keeps its precedence in FindClassForFile.
  // The registered class has to be in the list, or the list stays as it was while the class
  // registry changes.
  std::replace(classes_.begin(), classes_.end(), registered, with);
  TGsObject::ClassRegistry().Unregister(registered->Name);
  auto create = with->Create;
  TGsObject::ClassRegistry().Register(with->Name, [create] { return std::unique_ptr<TGsObject>(create().release()); });
}

TTargetClass TTargetFactory::FindClassForFile(const std::string& fileName) const {
  std::filesystem::path p(fileName);
  // The pass is the outer loop, so a match of kind 0 in any class beats one of kind 1 in a class
  // registered earlier; within a pass, registration order decides. The probes have no document, so
  // LocateFile must work without one.
  for (int pass = 0; pass < 3; ++pass)
    for (TTargetClass c : classes_) {
      std::unique_ptr<TTarget> probe = c->Create();
      if (!probe->LocateFile(p.parent_path().string(), p.filename().string(), pass).empty()) return c;
    }
  return nullptr;
}

void RegisterTarget(TTargetClass targetClass) {
  static TTargetFactory factory;
  if (!FactorySlot()) FactorySlot() = &factory;
  // Add raises on a duplicate name before the class registry below is touched.
  FactorySlot()->Add(targetClass);
  auto create = targetClass->Create;
  TGsObject::ClassRegistry().Register(targetClass->Name,
                                      [create] { return std::unique_ptr<TGsObject>(create().release()); });
}

}  // namespace gs
