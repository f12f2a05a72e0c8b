#include "targets/other/xml/xml_target.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <system_error>
#include <unordered_map>

#include "foundation/file_utils.h"
#include "foundation/scope_exit.h"
#include "platform/atomic_file.h"
#include "foundation/locales.h"
#include "platform/ascii_text.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/unicode.h"
#include "targets/other/xml/xml_editor.h"
#include "targets/other/xml/xml_target_strings.h"

namespace gs {

namespace {

bool IsXmlElement(const TGsXmlTag& tag) { return tag.Kind == xnElement || tag.Kind == xnEmptyElement; }


// The first three fields of a locale code (missing ones empty).
struct TLocaleParts {
  WideString Part[3];
};

TLocaleParts SplitLocale(std::u16string_view code, char16_t separator) {
  TLocaleParts parts;
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    if (start > code.size()) break;
    const std::size_t end = code.find(separator, start);
    parts.Part[i] = WideString(code.substr(start, end == std::u16string_view::npos ? code.size() - start : end - start));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// 0 different, 1 equal, 2 equal only ignoring case.
int CompareLocale(const TLocaleParts& a, const TLocaleParts& b) {
  bool exact = true;
  for (int i = 0; i < 3; ++i) {
    if (a.Part[i] == b.Part[i]) continue;
    exact = false;
    if (!SameAsciiText(a.Part[i], b.Part[i])) return 0;
  }
  return exact ? 1 : 2;
}

const TFileData& XmlFileType() {
  static const TFileData* found = [] {
    for (const TFileData& data : FileTypeTable)
      if (std::strcmp(data.Extensions, "xml") == 0) return &data;
    return static_cast<const TFileData*>(nullptr);
  }();
  if (!found) throw Exception(WideString(u"No file type for xml"));
  return *found;
}

TGsEncodingFamily FamilyOfFile(const TGsXmlFile& file) {
  switch (file.Encoding()) {
    case tffUtf8: return efUtf8;
    case tffUtf16Le: return efUtf16Le;
    case tffUtf16Be: return efUtf16Be;
    default: return CodePageFamily(static_cast<std::uint32_t>(file.CodePage()));
  }
}

// The ASCII text in the file's encoding.
std::string EncodedAscii(std::string_view text, TGsTextFileFormat encoding) {
  if (encoding != tffUtf16Le && encoding != tffUtf16Be) return std::string(text);
  std::string out;
  for (char c : text) {
    if (encoding == tffUtf16Be) out.push_back('\0');
    out.push_back(c);
    if (encoding == tffUtf16Le) out.push_back('\0');
  }
  return out;
}

// Takes the declaration the writer put in front of the document (and the
// line break after it) out of the bytes.
void RemoveDeclaration(std::string& bytes, TGsTextFileFormat encoding) {
  std::size_t start = 0;
  if (encoding == tffUtf8 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  if (encoding == tffUtf16Le && bytes.compare(0, 2, "\xFF\xFE") == 0) start = 2;
  if (encoding == tffUtf16Be && bytes.compare(0, 2, "\xFE\xFF") == 0) start = 2;
  const std::string open = EncodedAscii("<?xml", encoding);
  if (bytes.compare(start, open.size(), open) != 0) return;
  const std::string close = EncodedAscii("?>", encoding);
  // A match must start on a unit boundary.
  const std::size_t unit = open.size() / 5;
  std::size_t end = bytes.find(close, start);
  while (end != std::string::npos && (end - start) % unit != 0) end = bytes.find(close, end + 1);
  if (end == std::string::npos) return;
  end += close.size();
  for (const char* lineBreak : {"\r", "\n"}) {
    const std::string encoded = EncodedAscii(lineBreak, encoding);
    if (bytes.compare(end, encoded.size(), encoded) == 0) end += encoded.size();
  }
  bytes.erase(start, end - start);
}

// More than one distinct xml:lang value below the element.
bool HoldsSeveralLanguages(const TGsXmlTag& root) {
  std::vector<const TGsXmlTag*> pending{&root};
  WideString first;
  while (!pending.empty()) {
    const TGsXmlTag* tag = pending.back();
    pending.pop_back();
    if (!IsXmlElement(*tag)) continue;
    const WideString language = tag->GetLanguage();
    if (!language.empty()) {
      if (first.empty())
        first = language;
      else if (!SameAsciiText(first, language))
        return true;
    }
    for (int i = 0; i < tag->ChildCount(); ++i) pending.push_back(tag->GetChild(i));
  }
  return false;
}

}  // namespace

const TGsTypeInfo& EncodingFamilyTypeInfo() {
  static const TGsTypeInfo info{u"TGsEncodingFamily",
                                TGsTypeInfo::kEnumeration,
                                {u"efUtf8", u"efUtf16Le", u"efUtf16Be", u"efUnicodeEscape", u"efAnsi", u"efIso", u"efMac",
                                 u"efOem", u"efEbcdic", u"efOther"}};
  return info;
}

TXmlTarget::TXmlTarget()
    : key_(std::make_unique<TXmlTagKey>()),
      segmentation_(std::make_unique<TXmlSegmentation>()),
      tagTree_(std::make_unique<TXmlTag>()) {
  tagTree_->SetNode(this);
}

std::unique_ptr<TNodeEditor> TXmlTarget::CreateEditor(INodeEditorHost& host) {
  auto editor = std::make_unique<TXmlEditor>();
  editor->SetHost(&host);
  editor->SetNode(this);
  editor->SetTree(tagTree_.get());
  return editor;
}

TXmlTarget::~TXmlTarget() {
  // A view still showing the tree lets go of it first.
  if (auto* editor = dynamic_cast<TXmlEditor*>(tagTree_->GetEditor())) editor->TreeFreed();
  // The rows of the tree's links are listed by this node: free them while
  // it is whole.
  tagTree_.reset();
}

// --- settings -------------------------------------------------------------------

void TXmlTarget::SetKey(const TXmlTagKey& key) {
  if (key_->IsEqual(key)) return;
  key_->Assign(key);
  tagTree_->RebindData();
  Modified();
}

void TXmlTarget::SetSegmentation(const TXmlSegmentation& segmentation) {
  if (segmentation_->IsEqual(segmentation)) return;
  segmentation_->Assign(segmentation);
  Modified();
}

void TXmlTarget::SetFormatOptions(TXmlFormatOptions options) {
  if (options == formatOptions_) return;
  formatOptions_ = options;
  Modified();
}

void TXmlTarget::SetEntities(TXmlEntityOptions entities) {
  if (entities == entities_) return;
  entities_ = entities;
  Modified();
}

void TXmlTarget::SetMultilingual(bool multilingual) {
  if (multilingual == multilingual_) return;
  multilingual_ = multilingual;
  Modified();
}

void TXmlTarget::SetOutputItems(TOutputItems items) {
  if (items == outputItems_) return;
  outputItems_ = items;
  Modified();
}

// --- node and target overrides -------------------------------------------------------

const TGsFieldTable* TXmlTarget::GetFieldTable() const {
  // The "key" and "segmentation" child elements: copied (marking the
  // project modified) and compared only.
  static const TGsFieldHooks key{
      nullptr,
      nullptr,
      [](TGsObject& o, const TGsObject& s) { static_cast<TXmlTarget&>(o).SetKey(*static_cast<const TXmlTarget&>(s).key_); },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TXmlTarget&>(a).key_->IsEqual(*static_cast<const TXmlTarget&>(b).key_);
      },
      nullptr,
      [](TGsObject& o) {
        TXmlTagKey key;
        key.Name = u"root";
        static_cast<TXmlTarget&>(o).SetKey(key);
      },
  };
  static const TGsFieldHooks segmentation{
      nullptr,
      nullptr,
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TXmlTarget&>(o).SetSegmentation(*static_cast<const TXmlTarget&>(s).segmentation_);
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TXmlTarget&>(a).segmentation_->IsEqual(*static_cast<const TXmlTarget&>(b).segmentation_);
      },
      nullptr,
      [](TGsObject& o) {
        TXmlSegmentation& segmentation = *static_cast<TXmlTarget&>(o).segmentation_;
        GsSetFieldsNonDefault(segmentation.GetFieldTable(), segmentation);
      },
  };
  // Written only when it is not UTF-8. It is read ahead of the target's
  // fields (ReadEncodingFamily): the default of the native encoding follows
  // it.
  static const TGsFieldHooks encodingFamily{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteEnum(u"encodingfamily", static_cast<const TXmlTarget&>(o).encodingFamily_, &EncodingFamilyTypeInfo(),
                    efUtf8);
      },
      nullptr,
      GsCopyMember<&TXmlTarget::encodingFamily_>,
      GsEqualMember<&TXmlTarget::encodingFamily_>,
      [](TGsObject& o) { static_cast<TXmlTarget&>(o).encodingFamily_ = efUtf8; },
      [](TGsObject& o) { static_cast<TXmlTarget&>(o).encodingFamily_ = efAnsi; },
  };
  static const TGsPersistentField fields[] = {
      GsHookField(u"key", &key),
      GsHookField(u"segmentation", &segmentation),
      GsField(u"multilingual", &TXmlTarget::multilingual_, false),
      GsHookField(u"encodingfamily", &encodingFamily),
      GsFlagField<&TXmlTarget::formatOptions_, xfoKeepFormat>(u"keepformat", true),
      GsFlagField<&TXmlTarget::formatOptions_, xfoRemoveWhiteSpaces>(u"removewhitespaces", false),
      GsFlagField<&TXmlTarget::entities_, xeoPredefinedEntities>(u"predefined", true),
      GsFlagField<&TXmlTarget::entities_, xeoStringEntities>(u"string", true),
      GsFlagField<&TXmlTarget::entities_, xeoFileEntities>(u"file", false),
  };
  static const TGsFieldTable table{TFileTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TXmlTarget::WriteChildren(TGsXmlFile& file) const {
  key_->WriteToXml(file, u"key");
  segmentation_->WriteToXml(file);
  TFileTarget::WriteChildren(file);
}

// Older files name the ANSI family "efWindows"; a file without the
// attribute keeps the family in hand.
void TXmlTarget::ReadEncodingFamily(const TGsXmlAttributes& a) {
  const TGsXmlAttribute* family = a.Find(u"encodingfamily");
  if (!family) return;
  if (family->Value == u"efWindows")
    encodingFamily_ = efAnsi;
  else
    encodingFamily_ = static_cast<TGsEncodingFamily>(a.ReadEnum(u"encodingfamily", encodingFamily_, &EncodingFamilyTypeInfo()));
}

void TXmlTarget::ReadFromTag(TGsXmlTag& tag) {
  ReadEncodingFamily(tag.Attributes);
  // The other declared fields are read with the file target's; the tree points into the rules: it lets go of the old ones first.
  key_ = std::make_unique<TXmlTagKey>();
  tagTree_->RebindData();
  key_->LoadFromChildTag(&tag, u"key");
  segmentation_->SetDefaults();
  segmentation_->LoadFromChildTag(&tag, u"segmentation");
  TFileTarget::ReadFromTag(tag);
  tagTree_->ApplyLinkNaming();
  tagTree_->RebindData();
}

const TBitmap* TXmlTarget::GetBitmap() const { return DataFormatBitmap("Xml"); }

const TFileData& TXmlTarget::GetFileType(int index) const {
  (void)index;
  return XmlFileType();
}

WideString TXmlTarget::GetKindName() const { return LoadResString(SXmlFileKind); }

TGsEncodingFamilies TXmlTarget::GetEncodingFamilies() const {
  return static_cast<TGsEncodingFamilies>(((1u << (efOther + 1)) - 1) & ~(1u << efUnicodeEscape));
}

void TXmlTarget::BeginTask() { GlobalTask()->WriteLine({}); }

bool TXmlTarget::Prepare(bool build, int& subSteps) {
  (void)build;
  subSteps = 200;
  return true;
}

std::string TXmlTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  if (kind == 0) return {};
  return FindInputFile(folder, "xml", {}, fileName);
}

std::string TXmlTarget::GetOutputFileName() const {
  TDocument* doc = GetDocument();
  if (doc && doc->IsBuilding() && doc->GetOutputItem() == oiMultilingualFile)
    return LocalizedFile().GetFileNameForLanguage(GetFileName(), nullptr, false);
  return LocalizedFile().GetFileNameForLanguage(GetFileName(), doc ? doc->GetCurrentLanguage() : nullptr, false);
}

std::string TXmlTarget::GetViewFileName() const {
  TDocument* doc = GetDocument();
  if (outputItems_.Has(oiLocalizedFile))
    return LocalizedFile().GetFileNameForLanguage(GetFileName(), doc ? doc->GetCurrentLanguage() : nullptr, false);
  if (outputItems_.Has(oiMultilingualFile)) return LocalizedFile().GetFileNameForLanguage(GetFileName(), nullptr, false);
  return {};
}

// --- scan and build ----------------------------------------------------------------

void TXmlTarget::ConfigureReader(TGsXmlFile& file) const {
  TGsXmlFormatOptions format;
  if (formatOptions_.Has(xfoKeepFormat)) format.Include(xfKeepWhiteSpace);
  if (formatOptions_.Has(xfoRemoveWhiteSpaces)) format.Include(xfTrimText);
  file.FormatOptions = format;
  TGsXmlEntityKinds kinds;
  if (entities_.Has(xeoPredefinedEntities)) kinds.Include(ekPredefined);
  // References to the entities the file declares itself stay references,
  // so that a value nobody translated is written back as it stood; the
  // rows read what they stand for (ExpandReferences).
  if (entities_.Has(xeoFileEntities)) kinds.Include(ekExternal);
  file.EntityKinds = kinds;
  // Files named by entities are read only when the target asks for them,
  // and then only below the file's own folder; never over the network.
  file.Entities.ExternalAccess = entities_.Has(xeoFileEntities) ? eaLocal : eaNone;
  file.IgnoreExternalDtd = !entities_.Has(xeoFileEntities);
  file.OnProgress = [](TGsXmlFile&, int, bool&, std::int64_t) {};
  // Characters are written as characters (no-break spaces too), as the
  // files this target reads mostly hold them: an untouched file stays as
  // it was.
  file.EscapeMode = 0;
}

void TXmlTarget::Process(bool build) {
  TTask* task = GlobalTask();
  task->Write(GetTaskCaption() + u" ... ");
  languageMismatch_ = false;
  caseMismatch_ = false;
  languages_.clear();
  std::string output;
  if (build) output = GetOutputFileName();

  TGsXmlFile file;
  ConfigureReader(file);
  file.LoadFromFile(GetFileName(), false);
  readEntities_ = &file.Entities;
  TGsScopeExit forget([this] { readEntities_ = nullptr; });
  const TGsTextFileFormat inputFormat = file.Encoding();
  SetEncoding(WideToUtf8(file.GetEncodingName()));
  encodingFamily_ = FamilyOfFile(file);

  // The output's form is known before the walk: the language's encoding,
  // a byte order mark where the input had one or the output turns UTF-16,
  // and a declaration only where the file had one or needs one.
  bool declared = false;
  for (int i = 0; i < file.NodeCount(); ++i) declared = declared || file.GetNode(i)->Kind == xnDeclaration;
  const int inputCodePage = file.CodePage();
  auto serialized = [&file, declared] {
    std::string bytes = file.SaveToString();
    const bool utf16 = file.Encoding() == tffUtf16Le || file.Encoding() == tffUtf16Be;
    // A Unicode file without a declaration gets none: its byte order mark
    // or its first characters tell the encoding, and it reads the same.
    if (!declared && (file.Encoding() == tffUtf8 || utf16)) RemoveDeclaration(bytes, file.Encoding());
    return bytes;
  };
  std::string input, untouched;
  if (build) {
    file.SetEncodingName(Utf8ToWide(GetCurrentEncoding()));
    const bool utf16 = file.Encoding() == tffUtf16Le || file.Encoding() == tffUtf16Be;
    const bool inputUtf16 = inputFormat == tffUtf16Le || inputFormat == tffUtf16Be;
    file.SetWriteBom(file.BomFound() || (utf16 && !inputUtf16));
    // The writer puts characters where the file had character references;
    // a build that changes nothing gives the file back as it was.
    const bool sameForm = file.Encoding() == inputFormat && file.CodePage() == inputCodePage;
    if (sameForm && ReadFileContents(GetFileName(), input) == 0 &&
        input.find(EncodedAscii("&#", inputFormat)) != std::string::npos)
      untouched = serialized();
  }

  // A file that holds elements in more than one language is multilingual,
  // as the project wizard finds when it looks at it: its language
  // elements are the translations of the native ones.
  if (!multilingual_ && file.Root && HoldsSeveralLanguages(*file.Root)) SetMultilingual(true);
  // A document element without content gives nothing to walk.
  if (file.Root && file.Root->Kind == xnElement) ScanNode(*file.Root, nullptr, 0, nullptr, 0, nullptr);
  if (languages_.size() > 1) SetOutputItems({oiMultilingualFile});

  if (build) {
    const std::string folder = PathFolder(output);
    if (!folder.empty()) ForceDirectoryPath(folder);
    const bool unicode = file.Encoding() == tffUtf8 || file.Encoding() == tffUtf16Le || file.Encoding() == tffUtf16Be;
    std::string bytes;
    if (!untouched.empty()) {
      bytes = serialized();
      if (bytes == untouched) bytes = std::move(input);
    }
    if (bytes.empty() && (declared || !unicode)) {
      file.SaveToFile(output);
    } else {
      if (bytes.empty()) bytes = serialized();
      if (const int error = WriteFileAtomically(output, bytes))
        throw Exception(WideString(u"Cannot write ") + Utf8ToWide(output) + u": " +
                        Utf8ToWide(std::generic_category().message(error)));
    }
  }
  task->Ok();
  if (languageMismatch_) task->Warning(LoadResString(SXmlLanguageMismatch));
  if (caseMismatch_) task->Warning(LoadResString(SXmlCaseMismatch));
}

bool TXmlTarget::AcceptsLanguage(const WideString& language) {
  const TLocaleParts native = SplitLocale(Utf8ToWide(GetCultureCode(NativeLanguage())), u'_');
  int match = CompareLocale(native, SplitLocale(language, u'-'));
  if (match == 0) match = CompareLocale(native, SplitLocale(language, u'_'));
  if (match == 2) caseMismatch_ = true;
  return match != 0;
}

WideString TXmlTarget::ExpandReferences(const WideString& text) const { return ExpandReferences(text, 0); }

WideString TXmlTarget::ExpandReferences(const WideString& text, int depth) const {
  // Entities within entities, as deep as anyone nests them; a loop ends.
  constexpr int kMaxDepth = 16;
  if (!readEntities_ || !entities_.Has(xeoStringEntities) || depth > kMaxDepth || text.find(u'&') == WideString::npos)
    return text;
  WideString out;
  std::size_t copied = 0;
  for (std::size_t at = text.find(u'&'); at != WideString::npos; at = text.find(u'&', at + 1)) {
    const std::size_t semi = text.find(u';', at + 1);
    if (semi == WideString::npos) break;
    const std::u16string_view name(text.data() + at + 1, semi - at - 1);
    if (name.empty() || !readEntities_->IsKept(name)) continue;
    const TGsXmlEntity* entity = readEntities_->Find(name);
    if (!entity || entity->EntityKind != ekInternal || entity->Unresolved) continue;
    out.append(text, copied, at - copied);
    out += ExpandReferences(WideString(entity->Value), depth + 1);
    copied = semi + 1;
    at = semi;
  }
  if (copied == 0) return text;
  out.append(text, copied, WideString::npos);
  return out;
}

bool TXmlTarget::IsScanned(const TGsXmlTag& element) {
  if (!IsXmlElement(element)) return element.Kind == xnText;
  const WideString language = element.GetLanguage();
  if (language.empty()) return true;
  const bool caseMismatch = caseMismatch_;
  const bool accepted = AcceptsLanguage(language);
  caseMismatch_ = caseMismatch;
  return accepted;
}

namespace {

// The text a tag item's value had: its value link's native.
WideString XmlItemValueText(const TXmlTag& item) {
  const auto* link = item.LinkCount() > 0 ? dynamic_cast<const TStringLink*>(item.GetLink(0)) : nullptr;
  return link ? link->GetNative() : item.GetText();
}

WideString XmlElementValueText(const TGsXmlTag& element) {
  if (element.ChildCount() == 0 && element.HasText) return element.Value;
  return IsMarkupValue(element) ? MarkupOf(element) : WideString();
}

}  // namespace

std::vector<TXmlTag*> TXmlTarget::MatchChildTags(TXmlTag& parent, const WideString& name,
                                                 const std::vector<TGsXmlTag*>& elements) {
  // The parent's items of the name: those at the same position with the
  // same text first, then those with the same text wherever they stood
  // (an element inserted or removed before them moves no translation),
  // then those at the same position whose text changed.
  std::vector<TXmlTag*> items;
  for (int i = 0; i < parent.TagCount(); ++i) {
    TXmlTag* tag = parent.GetTag(i);
    if (tag->GetName() == name && !tag->IsTextNode()) items.push_back(tag);
  }
  std::vector<TXmlTag*> assigned(elements.size(), nullptr);
  if (items.empty()) return assigned;
  std::vector<bool> taken(items.size(), false);
  std::vector<WideString> texts;
  texts.reserve(elements.size());
  for (const TGsXmlTag* element : elements) texts.push_back(XmlElementValueText(*element));
  // The items by position and by text, so that long lists match in one go.
  std::vector<int> atPosition(elements.size(), -1);
  std::unordered_map<WideString, std::vector<std::size_t>> byText;
  for (std::size_t i = items.size(); i-- > 0;) {
    const int position = items[i]->Index;
    if (position >= 0 && position < static_cast<int>(elements.size())) atPosition[static_cast<std::size_t>(position)] =
        static_cast<int>(i);
    byText[XmlItemValueText(*items[i])].push_back(i);
  }
  auto take = [&](std::size_t e, std::size_t i) {
    assigned[e] = items[i];
    taken[i] = true;
  };
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const int i = atPosition[e];
    if (i >= 0 && !taken[static_cast<std::size_t>(i)] && XmlItemValueText(*items[static_cast<std::size_t>(i)]) == texts[e])
      take(e, static_cast<std::size_t>(i));
  }
  for (std::size_t e = 0; e < elements.size(); ++e) {
    if (assigned[e]) continue;
    auto found = byText.find(texts[e]);
    if (found == byText.end()) continue;
    // Lists were filled back to front: the earliest item is last.
    std::vector<std::size_t>& candidates = found->second;
    while (!candidates.empty() && taken[candidates.back()]) candidates.pop_back();
    if (candidates.empty()) continue;
    take(e, candidates.back());
    candidates.pop_back();
  }
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const int i = atPosition[e];
    if (!assigned[e] && i >= 0 && !taken[static_cast<std::size_t>(i)]) take(e, static_cast<std::size_t>(i));
  }
  // Items that moved take their new positions; those no element took make
  // room, so that no two items of the parent share a name.
  int spare = static_cast<int>(elements.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!taken[i] && items[i]->Index < spare) items[i]->Index = spare++;
  for (std::size_t e = 0; e < elements.size(); ++e)
    if (assigned[e] && assigned[e]->Index != static_cast<int>(e)) {
      assigned[e]->Index = static_cast<int>(e);
      Modified();
    }
  return assigned;
}

void TXmlTarget::ScanNode(TGsXmlTag& node, TGsXmlTag* previousSibling, int childIndex, TXmlTag* parent,
                          int occurrence, TXmlTag* matched) {
  const bool element = IsXmlElement(node);
  if (!element && node.Kind != xnText) return;
  if (element) {
    const WideString language = node.GetLanguage();
    if (!language.empty()) {
      if (std::none_of(languages_.begin(), languages_.end(),
                       [&](const WideString& seen) { return SameAsciiText(seen, language); }))
        languages_.push_back(language);
      if (!AcceptsLanguage(language)) {
        languageMismatch_ = true;
        return;
      }
    }
  }
  const WideString name = element ? WideString(node.Name) : u"#" + Utf8ToWide(std::to_string(occurrence));

  TXmlTag* item = nullptr;
  if (!parent) {
    item = tagTree_.get();
    if (item->GetName() != name) item->SetName(name);
    item->MarkUsed();
  } else {
    item = matched;
    if (!item && !element) item = parent->FindChildTag(name);
    if (item) {
      item->MarkUsed();
    } else {
      auto created = std::make_unique<TXmlTag>();
      created->SetNode(this);
      created->SetName(name);
      created->Index = occurrence;
      item = parent->InsertTag(std::move(created), childIndex);
      Modified();
    }
  }

  // Copies for the languages are appended while the walk goes: only the
  // attributes and children the input had are walked.
  const int attributeCount = node.Attributes.Count();
  for (int i = 0; i < attributeCount; ++i) {
    TGsXmlAttribute* attribute = node.Attributes.GetItem(i);
    TXmlAttribute* attributeItem = item->FindAttribute(attribute->Name);
    if (attributeItem) {
      attributeItem->MarkUsed();
    } else {
      auto created = std::make_unique<TXmlAttribute>();
      created->SetNode(this);
      created->SetName(attribute->Name);
      attributeItem = item->InsertAttribute(std::move(created), i);
      Modified();
    }
    attributeItem->ProcessValue(*attribute, key_->FindKey(attributeItem->GetPath()), nullptr, *segmentation_);
  }
  // Content read as one value has no items of its own.
  if (item->ProcessValue(node, key_->FindKey(item->GetPath()), previousSibling, *segmentation_)) return;

  std::vector<TGsXmlTag*> children;
  children.reserve(static_cast<std::size_t>(node.ChildCount()));
  for (int i = 0; i < node.ChildCount(); ++i) children.push_back(node.GetChild(i));
  // Occurrences count the elements the walk takes: siblings in other
  // languages are passed over, as they are when the project is read.
  std::vector<int> occurrences(children.size(), -1);
  std::map<WideString, std::vector<std::size_t>> byName;
  int textCount = 0;
  for (std::size_t c = 0; c < children.size(); ++c) {
    TGsXmlTag* child = children[c];
    if (IsXmlElement(*child)) {
      if (!IsScanned(*child)) continue;
      std::vector<std::size_t>& same = byName[WideString(child->Name)];
      occurrences[c] = static_cast<int>(same.size());
      same.push_back(c);
    } else if (child->Kind == xnText) {
      occurrences[c] = textCount++;
    }
  }
  std::vector<TXmlTag*> matches(children.size(), nullptr);
  for (const auto& [childName, positions] : byName) {
    std::vector<TGsXmlTag*> elements;
    for (std::size_t c : positions) elements.push_back(children[c]);
    const std::vector<TXmlTag*> assigned = MatchChildTags(*item, childName, elements);
    for (std::size_t k = 0; k < positions.size(); ++k) matches[positions[k]] = assigned[k];
  }
  int index = 0;
  TGsXmlTag* previous = nullptr;
  for (std::size_t c = 0; c < children.size(); ++c) {
    TGsXmlTag* child = children[c];
    if (IsXmlElement(*child) || child->Kind == xnText) {
      // Elements in other languages still meet the language filter.
      ScanNode(*child, previous, index++, item, occurrences[c] < 0 ? 0 : occurrences[c], matches[c]);
    }
    previous = child;
  }
}

// ---------------------------------------------------------------------------

void RegisterXmlTarget() {
  static const bool once = [] {
    RegisterTarget<TXmlTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
