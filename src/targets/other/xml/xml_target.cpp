#include "targets/other/xml/xml_target.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "foundation/file_utils.h"
#include "foundation/locales.h"
#include "platform/ascii_text.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/unicode.h"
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

TXmlTarget::~TXmlTarget() {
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

void TXmlTarget::Assign(const TGsObject& source) {
  TFileTarget::Assign(source);
  const auto* other = dynamic_cast<const TXmlTarget*>(&source);
  if (!other) return;
  SetKey(*other->key_);
  SetSegmentation(*other->segmentation_);
  SetFormatOptions(other->formatOptions_);
  SetEntities(other->entities_);
  encodingFamily_ = other->encodingFamily_;
  multilingual_ = other->multilingual_;
}

bool TXmlTarget::HasSameSettings(const TNode& other) const {
  if (!TFileTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TXmlTarget*>(&other);
  return o && key_->IsEqual(*o->key_) && segmentation_->IsEqual(*o->segmentation_) &&
         formatOptions_ == o->formatOptions_ && entities_ == o->entities_ && encodingFamily_ == o->encodingFamily_ &&
         multilingual_ == o->multilingual_;
}

void TXmlTarget::WriteAttributes(TGsXmlAttributes& attributes) const {
  TFileTarget::WriteAttributes(attributes);
  attributes.WriteBoolean(u"multilingual", multilingual_, false);
  if (encodingFamily_ != efUtf8)
    attributes.WriteEnum(u"encodingfamily", encodingFamily_, &EncodingFamilyTypeInfo(), efUtf8, false);
  attributes.WriteBoolean(u"keepformat", formatOptions_.Has(xfoKeepFormat), true);
  attributes.WriteBoolean(u"removewhitespaces", formatOptions_.Has(xfoRemoveWhiteSpaces), false);
  attributes.WriteBoolean(u"predefined", entities_.Has(xeoPredefinedEntities), true);
  attributes.WriteBoolean(u"string", entities_.Has(xeoStringEntities), true);
  attributes.WriteBoolean(u"file", entities_.Has(xeoFileEntities), false);
}

void TXmlTarget::WriteChildren(TGsXmlFile& file) const {
  key_->WriteToXml(file, u"key");
  segmentation_->WriteToXml(file);
  TFileTarget::WriteChildren(file);
}

void TXmlTarget::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  multilingual_ = a.ReadBoolean(u"multilingual", false);
  if (const TGsXmlAttribute* family = a.Find(u"encodingfamily")) {
    if (family->Value == u"efWindows")
      encodingFamily_ = efAnsi;
    else
      encodingFamily_ =
          static_cast<TGsEncodingFamily>(a.ReadEnum(u"encodingfamily", encodingFamily_, &EncodingFamilyTypeInfo()));
  }
  formatOptions_ = TXmlFormatOptions{};
  if (a.ReadBoolean(u"keepformat", true)) formatOptions_.Include(xfoKeepFormat);
  if (a.ReadBoolean(u"removewhitespaces", false)) formatOptions_.Include(xfoRemoveWhiteSpaces);
  entities_ = TXmlEntityOptions{};
  if (a.ReadBoolean(u"predefined", true)) entities_.Include(xeoPredefinedEntities);
  if (a.ReadBoolean(u"string", true)) entities_.Include(xeoStringEntities);
  if (a.ReadBoolean(u"file", false)) entities_.Include(xeoFileEntities);

  // The tree points into the rules: it lets go of the old ones first.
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
  if (entities_.Has(xeoStringEntities)) kinds.Include(ekInternal);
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
  const TGsTextFileFormat inputFormat = file.Encoding();
  SetEncoding(WideToUtf8(file.GetEncodingName()));
  encodingFamily_ = FamilyOfFile(file);

  // A document element without content gives nothing to walk.
  if (file.Root && file.Root->Kind == xnElement) ScanNode(*file.Root, nullptr, 0, nullptr, 0);
  if (languages_.size() > 1) SetOutputItems({oiMultilingualFile});

  if (build) {
    file.SetEncodingName(Utf8ToWide(GetCurrentEncoding()));
    const bool utf16 = file.Encoding() == tffUtf16Le || file.Encoding() == tffUtf16Be;
    const bool inputUtf16 = inputFormat == tffUtf16Le || inputFormat == tffUtf16Be;
    file.SetWriteBom(file.BomFound() || (utf16 && !inputUtf16));
    const std::string folder = PathFolder(output);
    if (!folder.empty()) ForceDirectoryPath(folder);
    file.SaveToFile(output);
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

void TXmlTarget::ScanNode(TGsXmlTag& node, TGsXmlTag* previousSibling, int childIndex, TXmlTag* parent,
                          int occurrence) {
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
    const WideString key = element ? name + u"[" + Utf8ToWide(std::to_string(occurrence)) + u"]" : name;
    item = parent->FindChildTag(key);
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
  item->ProcessValue(node, key_->FindKey(item->GetPath()), previousSibling, *segmentation_);

  std::vector<TGsXmlTag*> children;
  children.reserve(static_cast<std::size_t>(node.ChildCount()));
  for (int i = 0; i < node.ChildCount(); ++i) children.push_back(node.GetChild(i));
  std::map<WideString, int> elementCounts;
  int textCount = 0;
  int index = 0;
  TGsXmlTag* previous = nullptr;
  for (TGsXmlTag* child : children) {
    if (IsXmlElement(*child) || child->Kind == xnText) {
      const int occurrence = IsXmlElement(*child) ? elementCounts[WideString(child->Name)]++ : textCount++;
      ScanNode(*child, previous, index++, item, occurrence);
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
