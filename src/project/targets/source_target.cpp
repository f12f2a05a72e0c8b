/*
 * Keeps source files as trees of code and string segments, and writes the files again with
 * translated strings. TSourceTarget::ProcessFile picks the root item for a file and ScanFile runs
 * a scanner over it, whose events add or update segments by name. Equal texts share one string
 * link, which belongs to the root and not to the segment, so lookups from a segment go through
 * GetRoot. While building, the same string event also hands the scanner the text to write. The
 * language definition lives in the target and has to be read before the segments, which take their
 * default quote from it.
 */
#include "project/targets/source_target.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "foundation/file_utils.h"
#include "foundation/format_items.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/targets/source_editor.h"
#include "project/targets/source_scanner.h"
#include "project/targets/source_target_strings.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// Counts CR LF, LF CR, CR and LF, a pair as one break.
int CountLineBreaks(std::u16string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    WideChar c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    ++count;
    if (i + 1 < text.size()) {
      WideChar next = text[i + 1];
      // Only two different characters make a pair: "\r\n" counts one and skips the second, while
      // "\n\n" counts two. For "\r\n\r" the pair gives one and the last CR another, so the result
      // is 2.
      if ((next == u'\r' || next == u'\n') && next != c) ++i;
    }
  }
  return count;
}

// GetLinkName uses this escaping as well as the XML attributes, so a change here also changes the
// names under which links are looked up.
WideString ToNotation(const WideString& text) { return WideEscapeTextForXml(text, u"\t", false); }
WideString FromNotation(const WideString& text) { return WideUnescapeTextFromXml(text, nlCrLf); }

// Compares the spelling after normalizing, without touching the disk: "a/./b.c" equals "a/b.c",
// but a relative path does not equal its absolute form and symbolic links are not followed.
bool SamePath(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// The file types in the order of the target's list, found in the program's
// file-type table by extension.
constexpr std::array<const char*, 13> kSourceExtensions = {"cpp", "c",  "hpp", "h",    "bas", "vbs", "vb",
                                                           "cls", "pas", "cs", "java", "js",  "pl"};

const TFileData& SourceFileType(int index) {
  // The table is searched once, at the first call, and the pointers are kept for later calls. A
  // type that was not found stays null and is reported when it is asked for.
  static const std::array<const TFileData*, 13> types = [] {
    std::array<const TFileData*, 13> found{};
    for (std::size_t i = 0; i < kSourceExtensions.size(); ++i)
      for (const TFileData& data : FileTypeTable)
        if (std::strcmp(data.Extensions, kSourceExtensions[i]) == 0) {
          // The whole Extensions text has to match, so an entry that lists further extensions
          // beside this one is passed over. The first match wins.
          found[i] = &data;
          break;
        }
    return found;
  }();
  // A negative index turns into a huge unsigned one, so at() throws for it just as for an index
  // past the end.
  const TFileData* data = types.at(static_cast<std::size_t>(index));
  if (!data) throw Exception(WideString(u"No file type for ") + Utf8ToWide(kSourceExtensions[static_cast<std::size_t>(index)]));
  return *data;
}

}  // namespace

// ---------------------------------------------------------------------------
// TSourceItem

TSourceItem::TSourceItem() = default;
TSourceItem::~TSourceItem() {
  // Segments added by FindOrAddSegment share the editor of their parent, so freeing one must not
  // tell the editor that its root is gone; only the item it is bound to does.
  if (auto* editor = dynamic_cast<TSourceEditor*>(GetEditor()); editor && editor->GetRoot() == this) editor->RootFreed();
}

WideString TSourceItem::GetTagName() const {
  // ReadFromTag accepts children by the name "segment", so the two have to stay in step.
  return dynamic_cast<const TSourceItem*>(GetParentItem()) ? u"segment" : u"segments";
}

// An item with neither segments, links nor text gives xkNone; text alone fits into the attributes
// and needs no block.
TGsXmlTagKind TSourceItem::GetTagKind() const {
  if (ChildCount() > 0 || LinkCount() > 0) return xkBlock;
  if (!text_.empty()) return xkEmpty;
  return xkNone;
}

void TSourceItem::WriteAttributes(TGsXmlAttributes& attributes) const {
  TParentItem::WriteAttributes(attributes);
  if (isCode_) {
    attributes.WriteString(u"code", ToNotation(text_));
    return;
  }
  // With a link the text is left out here, because the link carries it as its native text;
  // AdoptLinksOf takes it back from there when reading.
  if (LinkCount() == 0) attributes.WriteString(u"string", ToNotation(text_));
  if (ChildCount() == 0 && separator_ != 0) {
    const TSourceCode* definition = GetSourceCode();
    // The definition's own quote is left out, and ReadFromTag fills it in again. Without a
    // definition there is nothing to compare with, so the quote is written.
    if (!definition || separator_ != definition->GetStringQuote())
      attributes.WriteString(u"separator", WideString(1, separator_));
  }
}

void TSourceItem::WriteChildren(TGsXmlFile& file) const {
  TParentItem::WriteChildren(file);
  for (int i = 0; i < ChildCount(); ++i) GetSegment(i)->WriteToXml(file);
}

void TSourceItem::ReadFromTag(TGsXmlTag& tag) {
  ClearChildren();
  // The index of names still describes the cleared children; -1 matches no child count and so
  // forces a rebuild at the next lookup.
  indexedCount_ = -1;
  TParentItem::ReadFromTag(tag);
  const TGsXmlAttributes& attrs = tag.Attributes;
  if (const TGsXmlAttribute* code = attrs.Find(u"code")) {
    isCode_ = true;
    text_ = FromNotation(code->Value);
  } else if (const TGsXmlAttribute* text = attrs.Find(u"string")) {
    isCode_ = false;
    text_ = FromNotation(text->Value);
  }
  if (const TGsXmlAttribute* separator = attrs.Find(u"separator"); separator && !separator->Value.empty()) {
    separator_ = separator->Value[0];
  } else if (const TSourceCode* definition = GetSourceCode()) {
    // This goes through the root to the target, so the item must already have its node or its
    // parent when it is read.
    separator_ = definition->GetStringQuote();
  }
  int position = 0;
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if ((child->Kind != xnElement && child->Kind != xnEmptyElement) || child->Name != u"segment") continue;
    auto segment = std::make_unique<TSourceItem>();
    TSourceItem* raw = segment.get();
    // Node, name and parent are set before the segment reads its tag, because its default quote is
    // found through the root's node.
    raw->SetNode(GetNode());
    // Names come from the position among the segment elements, other children not counted, so the
    // third segment is "2", matching the scanner's numbering from "0".
    raw->SetNameDirect(Utf8ToWide(std::to_string(position++)));
    AddSegment(std::move(segment));
    raw->LoadFromTag(child);
    AdoptLinksOf(*raw);
  }
}

// Moves the string links read with a segment to the root, where equal texts share one. Each turn
// takes one link off the segment, whether it is moved or dropped, so the loop ends.
void TSourceItem::AdoptLinksOf(TSourceItem& segment) {
  TSourceItem* root = GetRoot();
  while (segment.LinkCount() > 0) {
    auto* link = dynamic_cast<TStringLink*>(segment.GetLink(0));
    if (!link) {
      segment.RemoveLink(segment.GetLink(0));
      continue;
    }
    WideString native = link->GetNative();
    segment.isCode_ = false;
    segment.text_ = native;
    WideString name = GetLinkName(native);
    // The first link for a text stays. If segments "1" and "3" both bring a link for "OK", the one
    // of "1" moves to the root and the one of "3" is dropped.
    if (root->FindLink(name)) {
      segment.RemoveLink(link);
    } else {
      // held owns the link between the two items. It is renamed before it joins the root, so the
      // root receives it under the name later lookups use.
      std::unique_ptr<TLink> held = segment.RemoveLink(link);
      link->SetName(name);
      link->SetItem(root, std::move(held));
    }
  }
}

void TSourceItem::AddSegment(std::unique_ptr<TSourceItem> segment) {
  // The move empties segment, so the plain pointer has to be taken first.
  TSourceItem* raw = segment.get();
  std::unique_ptr<TParentItem> rest = raw->SetParentItem(this, std::move(segment));
  (void)rest;
}

void TSourceItem::FreeElement(int index) {
  // Removing a child shifts the indexes of those after it, so the index of names is given up.
  indexedCount_ = -1;
  TSourceItem* segment = GetSegment(index);
  // Detaching hands the ownership back, and the segment is destroyed when freed goes out of scope.
  std::unique_ptr<TParentItem> freed = segment->SetParentItem(nullptr);
}

WideString TSourceItem::GetItemName() const { return ChildCount() > 0 ? WideString() : GetName(); }

// A segment shows itself; the root looks for the first string segment whose text is the row's
// native text. When none matches, neither the scroll position nor the selected row changes.
void TSourceItem::FocusLink(TRow& row) {
  THotspotEditor* editor = GetEditor();
  if (!editor) return;
  TSourceItem* target = this;
  if (!GetParentItem()) {
    target = nullptr;
    WideString native = row.GetNative() ? row.GetNative()->GetAsText() : WideString();
    for (int i = 0; i < ChildCount() && !target; ++i) {
      TSourceItem* segment = GetSegment(i);
      if (!segment->isCode_ && segment->text_ == native) target = segment;
    }
    if (!target) return;
  }
  editor->ScrollIntoView(target->GetPosition());
  editor->SetSelectedRow(&row);
}

void TSourceItem::SetCode(const WideString& code) {
  // Modified is called only for a real change, so scanning an unchanged file again does not mark
  // anything as changed. SetString and SetSeparator keep the same rule.
  if (!isCode_ || code != text_) {
    isCode_ = true;
    text_ = code;
    Modified();
  }
  if (LinkCount() > 0) RemoveLink(GetLink(0));
}

void TSourceItem::SetString(const WideString& text) {
  if (isCode_ || text != text_) {
    isCode_ = false;
    text_ = text;
    Modified();
  }
}

void TSourceItem::SetSeparator(WideChar quote) {
  if (quote == separator_) return;
  separator_ = quote;
  Modified();
}

WideString TSourceItem::GetCode() const { return isCode_ ? text_ : WideString(); }

WideString TSourceItem::GetDisplayText() const {
  if (isCode_) return {};
  if (TStringLink* link = GetStringLink()) return link->GetDisplayText();
  return text_;
}

// A string without a link gives its own text. A missing row, a language index out of range and an
// empty translation each fall back to the native text, so a gap in the translations never yields
// an empty string by itself.
WideString TSourceItem::GetTranslation(int languageIndex) const {
  if (isCode_) return {};
  TStringLink* link = GetStringLink();
  if (!link) return text_;
  TRow* row = link->GetRow();
  if (!row || languageIndex < 0 || languageIndex >= row->GetTranslationCount()) return link->GetNative();
  TTranslation* translation = row->GetTranslation(languageIndex);
  if (!translation || translation->IsValueEmpty()) return link->GetNative();
  return translation->GetValue()->GetAsText();
}

TStringLink* TSourceItem::GetStringLink() const {
  if (LinkCount() > 0) return dynamic_cast<TStringLink*>(GetLink(0));
  // The usual case after reading or scanning: the segment holds no link, and its escaped text is
  // the name of the shared one on the root.
  return GetRoot()->FindLinkOf<TStringLink>(GetLinkName(text_));
}

WideString TSourceItem::GetLinkName(const WideString& text) { return ToNotation(text); }

int TSourceItem::LineCount() const {
  // String text adds nothing, because its escapes are already read: a literal "a\nb" holds a break
  // here although it stands on one line of the file.
  int count = isCode_ ? CountLineBreaks(text_) : 0;
  for (int i = 0; i < ChildCount(); ++i) count += GetSegment(i)->LineCount();
  return count;
}

// Climbs as long as the parent is a source item, so the root gives itself. The cast lets const
// lookups return an item that can be changed.
TSourceItem* TSourceItem::GetRoot() const {
  const TSourceItem* item = this;
  while (auto* parent = dynamic_cast<const TSourceItem*>(item->GetParentItem())) item = parent;
  return const_cast<TSourceItem*>(item);
}

TSourceItem* TSourceItem::FindSegment(const WideString& name) const {
  // Segments are numbered in file order, so the name is nearly always the
  // index; the index of names covers the rest.
  int guess = StrToIntDef(name, -1);
  // A name that is not a number gives -1 and skips this. The name is compared as well, since an
  // index in range may hold a differently named segment.
  if (guess >= 0 && guess < ChildCount() && GetSegment(guess)->GetName() == name) return GetSegment(guess);
  // The first round trusts the index of names when its count fits. A hit that turns out to be
  // stale leads to a second round, which rebuilds the index first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (indexedCount_ != ChildCount() || attempt > 0) {
      segmentIndex_.clear();
      for (int i = 0; i < ChildCount(); ++i) segmentIndex_.emplace(GetSegment(i)->GetName(), i);
      indexedCount_ = ChildCount();
    }
    const auto it = segmentIndex_.find(name);
    // A miss is final once the count fits. Code that replaces children without changing their
    // number must therefore set indexedCount_ to -1.
    if (it == segmentIndex_.end()) return nullptr;
    if (it->second < ChildCount() && GetSegment(it->second)->GetName() == name) return GetSegment(it->second);
  }
  return nullptr;
}

TSourceItem* TSourceItem::FindOrAddSegment(const WideString& name) {
  if (TSourceItem* found = FindSegment(name)) {
    found->MarkUsed();
    return found;
  }
  auto segment = std::make_unique<TSourceItem>();
  TSourceItem* raw = segment.get();
  raw->SetNode(GetNode());
  raw->SetNameDirect(name);
  raw->SetEditor(GetEditor());
  // Remembered before the child is added, because afterwards the counts differ. An index that was
  // complete is extended by one entry below instead of being rebuilt, which matters when a new
  // file adds segment after segment.
  const bool indexed = indexedCount_ == ChildCount();
  AddSegment(std::move(segment));
  if (indexed && ChildCount() > 0 && GetSegment(ChildCount() - 1) == raw) {
    segmentIndex_.emplace(name, ChildCount() - 1);
    indexedCount_ = ChildCount();
  }
  Modified();
  return raw;
}

TSourceItem* TSourceItem::AddCode(const WideString& name, const WideString& code) {
  TSourceItem* segment = FindOrAddSegment(name);
  // GetCode is empty for a string segment, so without the second test empty code would leave such
  // a segment a string.
  if (segment->GetCode() != code || !segment->isCode_) segment->SetCode(code);
  return segment;
}

TSourceItem* TSourceItem::AddString(const WideString& name, const WideString& text, int maxPixels, int maxChars,
                                    WideChar separator, const WideString& comment) {
  TSourceItem* segment = nullptr;
  TStringLink* link = AddStringSegment(name, text, separator, &segment);
  // ApplyTag takes the characters first and this method the pixels first. Both are int, so the
  // compiler would not notice a swap.
  ApplyTag(*link, comment, maxChars, maxPixels);
  return segment;
}

// Updates the segment but leaves the row's comment and limits alone, so that ScanFile can apply
// them after the whole file is read. AddString does both at once.
TStringLink* TSourceItem::AddStringSegment(const WideString& name, const WideString& text, WideChar separator,
                                           TSourceItem** segment) {
  TSourceItem* found = FindOrAddSegment(name);
  found->SetString(text);
  found->SetSeparator(separator);
  if (segment) *segment = found;
  // The link is added to the root under the escaped text, so a second segment with the same text
  // shares its row.
  return GetRoot()->AddStringLink(GetLinkName(text), text);
}

void TSourceItem::ApplyTag(TStringLink& link, const WideString& comment, int maxChars, int maxPixels) {
  if (TRow* row = link.GetRow()) {
    // Empty values are set too, so a comment or limit taken out of the source also disappears from
    // the row.
    row->SetComment(comment);
    row->SetMaxChars(maxChars);
    row->SetMaxPixels(maxPixels);
  }
}

// Gives null while the item has no node, or when the node's target is not a source target; callers
// have to check.
const TSourceCode* TSourceItem::GetSourceCode() const {
  const TSourceItem* root = GetRoot();
  TNode* node = root->GetNode();
  TTarget* target = node ? node->GetTarget() : nullptr;
  if (auto* source = dynamic_cast<TSourceTarget*>(target)) return &source->SourceCode();
  return nullptr;
}

// ---------------------------------------------------------------------------
// TSourceNode

TSourceNode::TSourceNode() : rootItem_(std::make_unique<TSourceItem>()) { rootItem_->SetNode(this); }

TSourceNode::~TSourceNode() {
  // The rows of the root's links are listed by this node: free them while
  // it is whole.
  rootItem_.reset();
}

std::unique_ptr<TSourceEditor> TSourceNode::CreateEditor(INodeEditorHost* host) {
  // The definition and the display setting belong to the target, so the node only supplies itself
  // and its root.
  auto* target = dynamic_cast<TSourceTarget*>(GetTarget());
  if (!target) return nullptr;
  return target->CreateEditorFor(host, *this, *rootItem_);
}

// ---------------------------------------------------------------------------
// TSourceTarget

TSourceTarget::TSourceTarget()
    : sourceCode_(std::make_unique<TSourceCode>()), rootItem_(std::make_unique<TSourceItem>()) {
  rootItem_->SetNode(this);
  // Needs sourceCode_, which the initializer list has created. The qualified name shows that no
  // override of a derived class runs during construction.
  TSourceTarget::SetDefaults();
}

TSourceTarget::~TSourceTarget() {
  // The rows are released while the root and the target are still whole. The root is then freed
  // here, before the remaining members and the base class go.
  ReleaseRows();
  rootItem_.reset();
}

void TSourceTarget::SetDefaults() {
  TFilesTarget::SetDefaults();
  TSourceCode defaults;
  sourceCode_->Assign(defaults);
  showWysiwyg_ = true;
}

void TSourceTarget::Assign(const TGsObject& source) {
  TFilesTarget::Assign(source);
  if (const auto* other = dynamic_cast<const TSourceTarget*>(&source)) {
    // The setters compare first, so assigning equal settings does not mark the target as modified.
    SetSourceCode(*other->sourceCode_);
    SetShowWysiwyg(other->showWysiwyg_);
  }
}

void TSourceTarget::WriteAttributes(TGsXmlAttributes& attributes) const {
  TFilesTarget::WriteAttributes(attributes);
  // The default given here has to stay the same as the one ReadFromTag passes and the one
  // SetDefaults sets.
  attributes.WriteBoolean(u"showwysiwyg", showWysiwyg_, true);
}

void TSourceTarget::WriteChildren(TGsXmlFile& file) const {
  if (sourceCode_->IsOtherLanguageThanFile(GetFileName())) sourceCode_->WriteToXml(file);
  TFilesTarget::WriteChildren(file);
}

void TSourceTarget::ReadFromTag(TGsXmlTag& tag) {
  // The segments read below take their default quote from the definition,
  // so it is read first; the language follows the file name unless the
  // element names another one.
  TSourceCode defaults;
  // Starting from the defaults keeps nothing of a former definition. The element is loaded after
  // the file name, so what it says wins.
  sourceCode_->Assign(defaults);
  sourceCode_->SetLanguageFromFileName(WideToUtf8(tag.Attributes.ReadString(u"filename")));
  sourceCode_->LoadFromChildTag(&tag, u"sourcecode");
  showWysiwyg_ = tag.Attributes.ReadBoolean(u"showwysiwyg", true);
  // Reading the base part can assign the file name, and FileNameAssigned would then replace a
  // language the element has chosen. The scope exit clears the flag even when reading throws.
  reading_ = true;
  TGsScopeExit done([this] { reading_ = false; });
  TFilesTarget::ReadFromTag(tag);
}

// Once the target has child nodes, each file's segments belong to a node of its own, and the
// target offers no item. CreateEditorFor applies the same test.
TGsXmlObject* TSourceTarget::GetDataObject() const { return GetNodeCount() > 0 ? nullptr : rootItem_.get(); }

AnsiString TSourceTarget::GetXliffDataType() const {
  switch (sourceCode_->Language) {
    case sclBasic: return "vbscript";
    case sclCpp: return "cpp";
    case sclCSharp: return "csharp";
    case sclJava: return "javaclass";
    case sclJavaScript: return "javascript";
    case sclPascal: return "pascal";
    default: return "sourcecode";
  }
}

bool TSourceTarget::HasSameSettings(const TNode& other) const {
  if (!TFilesTarget::HasSameSettings(other)) return false;
  const auto* source = dynamic_cast<const TSourceTarget*>(&other);
  return source && sourceCode_->IsEqual(*source->sourceCode_) && showWysiwyg_ == source->showWysiwyg_;
}

int TSourceTarget::GetFileTypeCount() const { return static_cast<int>(kSourceExtensions.size()); }

const TFileData& TSourceTarget::GetFileType(int index) const { return SourceFileType(index); }

WideString TSourceTarget::GetKindName() const { return LoadResString(SSourceCodeFileKind); }

void TSourceTarget::BeginTask() {
  GlobalTask()->WriteLine({});
}

std::string TSourceTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  if (kind != 2) return {};
  return FindInputFile(folder, GetFileMasks(), {}, fileName);
}

bool TSourceTarget::IsMessageString(const WideString& text) const {
  TGsFormatNotation notation = SourceFormatNotation(sourceCode_->Language);
  // A language without a format notation has no message strings, and GetFormatItems leaves its
  // list untouched.
  if (notation == fnNone) return false;
  return FormatSyntax(notation).HasFormat(text);
}

void TSourceTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  TGsFormatNotation notation = SourceFormatNotation(sourceCode_->Language);
  if (notation == fnNone) return;
  FormatSyntax(notation).ParseFormat(text, items);
}

void TSourceTarget::FileNameAssigned() {
  TFilesTarget::FileNameAssigned();
  // While a project is read, the definition was read with the target.
  if (!reading_) sourceCode_->SetLanguageFromFileName(GetFileName());
}

// Tells whether a file is an output of this target, so that it is not taken for an input. For each
// language it works back to the input name, then forward again through the naming, and only a full
// match counts.
bool TSourceTarget::IsLocalizedFileName(const std::string& fileName) const {
  namespace fs = std::filesystem;
  TDocument* doc = GetDocument();
  if (!doc) return false;
  const TLocalizedFile& naming = LocalizedFile();
  // The folder of the input whose output lies in a folder: the output
  // folder stands for the base folder, sub-folders kept.
  auto inputFolder = [&](const fs::path& outputFolder) {
    const std::string base = GetBaseDirectory();
    if (naming.OutputDir.empty() || SamePath(naming.OutputDir, base)) return outputFolder;
    // With base "/src" and output folder "/out", the folder "/out/sub" gives the relative path
    // "sub" and so "/src/sub". A path that begins with ".." lies outside the output folder and is
    // returned as it is.
    fs::path relative = outputFolder.lexically_normal().lexically_relative(fs::path(naming.OutputDir).lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return outputFolder;
    return fs::path(base) / relative;
  };
  const fs::path file(fileName);
  const fs::path folder = file.parent_path();
  for (int i = 0; i < doc->LanguageCount(); ++i) {
    const TLanguage* language = doc->GetLanguage(i);
    try {
      const std::string locale = TLocalizedFile::LocaleCode(*language, naming.Coding, naming.CountrySeparator);
      fs::path candidate;
      // The locale is the last folder here: for "/out/sub/de/a.cpp" and the code "de", the parent
      // "/out/sub" is mapped back to the input folder and the file name is kept.
      if (naming.Kind == lfkDirectory && folder.filename() == locale) {
        candidate = inputFolder(folder.parent_path()) / file.filename();
      } else if (naming.Kind == lfkBundle) {
        const std::string suffix =
            (naming.LocaleSeparator.empty() ? DefaultLocaleSeparator(naming.Coding) : naming.LocaleSeparator) + locale;
        const std::string stem = file.stem().string();
        // The locale is the end of the stem here: with the suffix "_de", "Main_de.java" leads back
        // to "Main.java". The stem must be longer than the suffix, or no name would be left.
        if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
          candidate = inputFolder(folder) / (stem.substr(0, stem.size() - suffix.size()) + file.extension().string());
      }
      // Only a name the naming really gives counts.
      if (!candidate.empty() && SamePath(naming.GetFileNameForLanguage(candidate.string(), language, false), fileName))
        return true;
    } catch (const ECancelException&) {
      // A cancel has to leave the loop; the handler below would otherwise swallow it and go on
      // with the next language.
      throw;
    } catch (const Exception&) {
      // A language whose code cannot name a file has no outputs.
    }
  }
  return false;
}

void TSourceTarget::SetSourceCode(const TSourceCode& definition) {
  if (sourceCode_->IsEqual(definition)) return;
  sourceCode_->Assign(definition);
  Modified();
}

void TSourceTarget::SetShowWysiwyg(bool show) {
  if (show == showWysiwyg_) return;
  showWysiwyg_ = show;
  Modified();
}

void TSourceTarget::CountFile(const std::string& fileName, bool build) {
  (void)build;
  // The scanner steps the progress once per line.
  AddWork(TGsTextFile::CountLines(fileName));
}

void TSourceTarget::ProcessFile(const std::string& fileName, bool build) {
  TFilesTarget::ProcessFile(fileName, build);
  TTask* task = GlobalTask();
  std::string output;
  if (build) {
    // The output name also serves as the build switch: ScanFile builds when it is not empty.
    output = LocalizedFile().GetFileNameFor(fileName, false);
    TDocument* doc = GetDocument();
    TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
    task->WriteCreatingVersion(fileName, output, false, language ? language->GetDisplayName(false) : WideString());
  } else {
    task->WriteScanning(fileName, false);
  }

  TSourceItem* root = nullptr;
  // The target's own file fills the target's root. Another file gets a child node named by its
  // relative path, which is found again at the next scan.
  if (SamePath(fileName, GetFileName())) {
    root = rootItem_.get();
  } else {
    auto* node = FindOrCreateNodeOf<TSourceNode>(Utf8ToWide(MakeRelativePath(fileName)));
    root = &node->RootItem();
  }
  currentItem_ = root;
  root->MarkUsed();
  std::vector<WideString> errors;
  {
    // currentItem_ is valid only during the scan and is cleared even when the scan throws.
    TGsScopeExit done([this] { currentItem_ = nullptr; });
    errors = ScanFile(fileName, output, *root);
  }
  if (errors.empty()) {
    task->Ok();
    return;
  }
  task->Failed();
  for (const WideString& error : errors) task->Error(error);
}

std::vector<WideString> TSourceTarget::ScanFile(const std::string& fileName, const std::string& outputFileName,
                                                TSourceItem& root) {
  const bool building = !outputFileName.empty();
  TSourceScanner scanner;
  scanner.SetSourceCode(*sourceCode_);
  // The events hold references to root and to the local tags. That works because the scanner is
  // local too and does not outlive them.
  scanner.OnCode = [&root](TSourceScanner&, const WideString& name, const WideString& code) {
    root.AddCode(name, code);
  };
  // The row of a text that occurs several times takes the tag of the last
  // occurrence. The tags are put on the rows once the file is read, so a
  // rescan of an unchanged file does not change a row back and forth.
  struct TTag {
    WideString Comment;
    int MaxChars = 0;
    int MaxPixels = 0;
  };
  std::vector<std::pair<TStringLink*, TTag>> tags;
  scanner.OnString = [&root, &tags, building](TSourceScanner&, const WideString& name, const WideString& text,
                                              const WideString& comment, WideChar quote, int maxChars, int maxPixels,
                                              WideString& translation) {
    TSourceItem* segment = nullptr;
    TStringLink* link = root.AddStringSegment(name, text, quote, &segment);
    tags.push_back({link, TTag{comment, maxChars, maxPixels}});
    // AddStringSegment has already stored the new text and link, so the segment answers with the
    // translation for this very text. Without a build the translation stays empty.
    if (building) translation = segment->GetDisplayText();
  };
  // The leading "Attribute " lines are reported as code, so a quoted value in a line such as
  // Attribute VB_Name = "Form1" does not become a string to translate.
  if (sourceCode_->Language == sclBasic)
    scanner.OnLine = [](TSourceScanner&, const WideString& line) { return line.rfind(u"Attribute ", 0) == 0; };
  // A byte order mark is written for UTF-8 and UTF-16 outputs, except that
  // a UTF-8 source without one stays without one: compilers such as javac
  // refuse a UTF-8 mark in a source file. (An output that follows the
  // input's own encoding takes its mark from the input anyway.)
  int bomMode = 1;
  if (building && GetCurrentEncodingName() == "utf-8" && TGsTextFile::DetectFileBom(fileName) == 0) bomMode = 2;
  scanner.Open(this, fileName, bomMode, outputFileName);
  scanner.Scan();
  std::unordered_map<TStringLink*, const TTag*> last;
  last.reserve(tags.size());
  // The map points into tags, so it is filled only after the scan, when the vector no longer grows
  // and moves its elements. Later entries overwrite earlier ones.
  for (const auto& [link, tag] : tags) last[link] = &tag;
  // Walks the vector and not the map, so the rows change in file order. If "OK" occurs with the
  // comments A and then B, the entry with A is skipped and B is applied once.
  for (const auto& [link, tag] : tags)
    if (last[link] == &tag) TSourceItem::ApplyTag(*link, tag.Comment, tag.MaxChars, tag.MaxPixels);
  if (!scanner.UnencodableTexts.empty()) {
    // The output was dropped; each text that did not fit is named.
    TDocument* doc = GetDocument();
    TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
    const WideString languageName = language ? language->GetDisplayName(false) : WideString();
    const WideString encoding = Utf8ToWide(scanner.Output ? WideToUtf8(scanner.Output->GetEncodingName())
                                                          : GetCurrentEncodingName());
    std::vector<WideString> lines;
    for (const auto& text : scanner.UnencodableTexts)
      lines.push_back(Format(SUnencodableTranslation, {Utf8ToWide(fileName), text.Position.Line, languageName,
                                                       text.Native, encoding, text.Translation}));
    // A non-empty result makes ProcessFile report the file as failed. The segments and tags
    // collected so far stay in the root.
    return lines;
  }
  return {};
}

std::unique_ptr<TSourceEditor> TSourceTarget::CreateEditor(INodeEditorHost* host) {
  return CreateEditorFor(host, *this, *rootItem_);
}

// Serves both the target and its nodes. Callers must expect null: for an exchanged document with
// the visual display switched off, and for a node that has child nodes.
std::unique_ptr<TSourceEditor> TSourceTarget::CreateEditorFor(INodeEditorHost* host, TNode& node, TSourceItem& root) {
  TDocument* doc = GetDocument();
  if (doc && doc->IsExchanged() && !showWysiwyg_) return nullptr;
  if (node.GetNodeCount() > 0) return nullptr;
  auto editor = std::make_unique<TSourceEditor>(*sourceCode_);
  editor->SetHost(host);
  editor->SetNode(&node);
  editor->Bind(&root);
  return editor;
}

// ---------------------------------------------------------------------------

void RegisterSourceTarget() {
  // The initializer of a local static runs once, even with several threads, so further calls
  // register nothing again.
  static const bool once = [] {
    RegisterNode<TSourceNode>();
    RegisterTarget<TSourceTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs
