/*
 * Turns the value of a parsed XML node into links and rows and, during a build, writes the
 * translations back into that node or into elements and attributes per language. ProcessValue is
 * the entry: it takes the data type from the key rule and hands the node to the text, binary or
 * source path, which stores the native value first and edits the document afterwards. The build
 * mode comes from the owning document through BuildStateOf. TXmlTag adds the tree on top: its
 * attribute and tag lists only point at items that the base class owns, so adding, moving and
 * freeing items must keep lists and ownership in step.
 */
#include "targets/other/xml/xml_target_tree.h"

#include <algorithm>
#include <sstream>

#include "foundation/locales.h"
#include "foundation/picture.h"
#include "foundation/picture_strings.h"
#include "foundation/string_utils.h"
#include "project/document/document.h"
#include "project/targets/hotspot_editor.h"
#include "targets/other/xml/xml_editor.h"
#include "project/model/links.h"
#include "project/options/options.h"
#include "project/model/rows.h"
#include "project/targets/source_scanner.h"
#include "project/targets/source_target.h"
#include "project/model/typed_fields.h"
#include "project/model/typed_links.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "targets/other/xml/sentence_segmentation.h"
#include "targets/other/xml/xml_target.h"
#include "targets/other/xml/xml_target_strings.h"
#include "targets/other/text/locale_tags.h"

namespace gs {

namespace {

// Nil for an attribute, which is how the code below tells attributes from tree nodes.
TGsXmlTag* AsTag(TGsXmlItem& node) { return dynamic_cast<TGsXmlTag*>(&node); }

// Accepts nil, so the result of AsTag can be passed straight in.
bool IsTreeElement(const TGsXmlTag* tag) { return tag && (tag->Kind == xnElement || tag->Kind == xnEmptyElement); }

// The value of a node: an attribute's value, a text node's text, the text of
// an element that holds text only; empty for an element with child nodes.
WideString NodeText(TGsXmlItem& node) {
  TGsXmlTag* tag = AsTag(node);
  if (!tag || tag->Kind == xnText) return node.Value;
  if (tag->ChildCount() == 0 && tag->HasText) return node.Value;
  return {};
}

// An element without text that is given an empty string keeps its form, so <a/> does not turn into
// <a></a>. With real text an empty element must change its kind, as it then needs an end tag.
void SetNodeText(TGsXmlItem& node, const WideString& text) {
  TGsXmlTag* tag = AsTag(node);
  if (tag && IsTreeElement(tag)) {
    if (!tag->HasText && text.empty()) return;
    tag->HasText = true;
    if (tag->Kind == xnEmptyElement && !text.empty()) tag->Kind = xnElement;
  }
  node.SetValue(text);
}

// Borrows a temporary attribute for its hex and Base64 decoders. An encoding other than xdeHex is
// read as Base64, and WriteBytes makes the same choice in the other direction. The result may hold
// zero bytes, so its length counts, not a terminator.
std::string DecodeBytes(const WideString& text, TXmlDataEncoding encoding) {
  TGsXmlAttribute holder(u"value", text);
  std::vector<std::uint8_t> bytes = encoding == xdeHex ? holder.GetHexData() : holder.GetBase64Data();
  return std::string(bytes.begin(), bytes.end());
}

// A translation's field in a language, or nil when it is empty.
TField* TranslationField(const TLink& link, int languageIndex) {
  TRow* row = link.GetRow();
  // A link without a row, or an index outside the row's translations, counts as untranslated and
  // is not an error.
  if (!row || languageIndex < 0 || languageIndex >= row->GetTranslationCount()) return nullptr;
  TTranslation* translation = row->GetTranslation(languageIndex);
  if (!translation || translation->IsValueEmpty()) return nullptr;
  return translation->GetValue();
}

WideString TextInLanguage(const TStringLink& link, int languageIndex) {
  if (TField* field = TranslationField(link, languageIndex)) return field->GetAsText();
  return link.GetNative();
}

std::string PictureBytes(const TGsPicture* picture) { return picture ? GraphicToString(*picture) : std::string(); }

// The bytes of the translation, or the native bytes where the language has none. A link that is
// neither a picture nor a binary link gives an empty string.
std::string BytesInLanguage(const TLink& link, int languageIndex) {
  if (const auto* picture = dynamic_cast<const TPictureLink*>(&link)) {
    if (auto* field = dynamic_cast<TPictureField*>(TranslationField(link, languageIndex)))
      return PictureBytes(field->GetAsPicture());
    return PictureBytes(picture->GetNativePicture());
  }
  if (const auto* binary = dynamic_cast<const TBinaryLink*>(&link)) {
    if (TField* field = TranslationField(link, languageIndex)) return field->GetAsBinary();
    return binary->GetNative();
  }
  return {};
}

// Writes the low byte first whatever the machine's own byte order: U+20AC becomes AC 20. A
// surrogate pair goes through as two separate units.
std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// The casts to an unsigned byte keep values from 0x80 up from being sign-extended over the other
// half of the unit; AC 20 gives 0x20AC again. A single byte left at the end is dropped.
WideString FromUtf16Le(std::string_view bytes) {
  WideString text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                         (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  return text;
}

// What the walk's document is doing.
struct TBuildState {
  // Nil for an item outside a document; both flags are then false and the language count is 0, so
  // the callers' language loops do nothing.
  TDocument* Document = nullptr;
  bool Building = false;
  bool Multilingual = false;
  // During a build exactly one of Localized and Multilingual holds, and during a scan neither
  // does. The processing methods rely on this to edit the node in place or to add copies, but not
  // both.
  bool Localized() const { return Building && !Multilingual; }
  int LanguageCount() const { return Document ? Document->LanguageCount() : 0; }
};

TBuildState BuildStateOf(const TItem& item) {
  TBuildState state;
  state.Document = item.GetDocument();
  state.Building = state.Document && state.Document->IsBuilding();
  state.Multilingual = state.Building && state.Document->GetOutputItem() == oiMultilingualFile;
  return state;
}

// Elements without child nodes are copied whole; attributes only on
// elements whose copies would not hold them.
bool IsCopiedPerLanguage(TGsXmlItem& node) {
  // In <a title="x">text</a> the copy of the element carries the title along, so the attribute
  // gets no copy of its own. In <a title="x"><b/></a> the element is not copied and the attribute
  // is. A text node is a tag but no tree element, so it gives false.
  if (TGsXmlTag* tag = AsTag(node)) return IsTreeElement(tag) && tag->ChildCount() == 0;
  return node.Parent && node.Parent->ChildCount() > 0;
}

void EscapeMarkupText(WideString& out, std::u16string_view text, bool attribute) {
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"':
        if (attribute) {
          out += u"&quot;";
          break;
        }
        // Outside an attribute value a quote needs no escape and is copied as it is.
        [[fallthrough]];
      default: out.push_back(c);
    }
  }
}

// Writes a node with its subtree as markup. Node values are stored unescaped, so text is escaped
// again here, while CDATA and comments go out as they stand. Kinds not listed add nothing.
void AppendMarkup(WideString& out, const TGsXmlTag& node) {
  switch (node.Kind) {
    case xnText:
    case xnWhiteSpace: EscapeMarkupText(out, node.Value.View(), false); return;
    case xnCData: out += u"<![CDATA[" + WideString(node.Value.View()) + u"]]>"; return;
    case xnComment: out += u"<!--" + WideString(node.Value.View()) + u"-->"; return;
    case xnElement:
    case xnEmptyElement: break;
    default: return;
  }
  out += u"<" + WideString(node.Name);
  for (int i = 0; i < node.Attributes.Count(); ++i) {
    const TGsXmlAttribute* attribute = node.Attributes.GetItem(i);
    out += u" " + WideString(attribute->Name) + u"=\"";
    EscapeMarkupText(out, attribute->Value.View(), true);
    out += u"\"";
  }
  // HasText separates the two empty forms: an element that held an empty text is written as
  // <a></a>, one without text as <a/>.
  if (node.ChildCount() == 0 && !node.HasText) {
    out += u"/>";
    return;
  }
  out += u">";
  // The text of an element without child nodes sits in its own Value, not in a text node below it,
  // so the loop that follows would miss it.
  if (node.ChildCount() == 0) EscapeMarkupText(out, node.Value.View(), false);
  for (int i = 0; i < node.ChildCount(); ++i) AppendMarkup(out, *node.GetChild(i));
  out += u"</" + WideString(node.Name) + u">";
}

// The element's content becomes the markup; markup that does not parse is
// taken as text.
void SetElementMarkup(TGsXmlTag& element, const WideString& markup) {
  // The markup may be several nodes side by side, such as "Press <b>OK</b>", and a document needs
  // one root, so it is parsed inside a helper element whose children are then moved over. White
  // space is kept because a space between two inline elements belongs to the text. Only the
  // predefined entities are known and no external DTD is read, so the result depends on the markup
  // string alone.
  TGsXmlFile parsed;
  parsed.FormatOptions = TGsXmlFormatOptions{xfKeepWhiteSpace};
  parsed.EntityKinds = TGsXmlEntityKinds{ekPredefined};
  parsed.Entities.ExternalAccess = eaNone;
  parsed.IgnoreExternalDtd = true;
  parsed.OnProgress = [](TGsXmlFile&, int, bool&, std::int64_t) {};
  bool ok = false;
  try {
    ok = parsed.LoadFromString(WideToUtf8(u"<m>" + markup + u"</m>"), false) && parsed.Root;
  } catch (const std::exception&) {
    ok = false;
  }
  while (element.ChildCount() > 0) element.DeleteChild(element.ChildCount() - 1);
  // The old children are gone by now on both paths, so the text fallback replaces the content and
  // does not add to it.
  if (!ok) {
    SetNodeText(element, markup);
    return;
  }
  // Clears the text-only state before the new content is set; otherwise an element that receives
  // child nodes would still count as one holding its own text.
  element.SetValue(WideString());
  element.HasText = false;
  if (parsed.Root->ChildCount() == 0) {
    SetNodeText(element, parsed.Root->Value);
    return;
  }
  // An element about to receive children cannot stay of the empty kind. The loop takes child 0
  // until none is left, which keeps the order while ownership passes from the helper root to the
  // element.
  if (element.Kind == xnEmptyElement) element.Kind = xnElement;
  while (parsed.Root->ChildCount() > 0) element.AddChild(parsed.Root->ExtractChild(0));
}

// The project language's sibling of an element in a file of several
// languages: among the same-named siblings whose xml:lang is the tag that
// stands for the language, the one at the element's position among its own.
TGsXmlTag* LanguageSibling(TGsXmlTag& element, const TLanguage& language, int position) {
  TGsXmlTag* parent = element.Parent;
  if (!parent || position < 0) return nullptr;
  // Works in two passes: the first gathers the distinct language tags of the same-named siblings,
  // so FindLocaleTag can pick the one that fits the language; the second counts the elements with
  // exactly that tag. With siblings en, de, en, de and position 1, the counter passes the first de
  // element and returns the second.
  std::vector<WideString> tags;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    TGsXmlTag* child = parent->GetChild(i);
    if (!IsTreeElement(child) || child->Name != element.Name) continue;
    const WideString tag = child->GetLanguage();
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  }
  const WideString tag = FindLocaleTag(language, tags);
  if (tag.empty()) return nullptr;
  // The counter moves only on elements that pass the filter, so the position is relative to one
  // language and not to the parent's children.
  int seen = 0;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    TGsXmlTag* child = parent->GetChild(i);
    if (!IsTreeElement(child) || child->Name != element.Name || child->GetLanguage() != tag) continue;
    if (seen++ == position) return child;
  }
  return nullptr;
}

// The tag a new element of the language gets, in the convention of the
// file's tags: the separator they use ("-" when they say nothing), and the
// country always when every tag has one ("de_DE"), else only where another
// project language shares the language ("pt-BR").
WideString NewLanguageTag(const TGsXmlTag& element, const TDocument& document, int languageIndex) {
  char16_t separator = 0;
  bool allWithCountry = true;
  bool any = false;
  if (const TGsXmlTag* parent = element.Parent)
    for (int i = 0; i < parent->ChildCount(); ++i) {
      const WideString tag = parent->GetChild(i)->GetLanguage();
      if (tag.empty()) continue;
      any = true;
      // The first separator met decides for the new tag, and one tag without a separator is enough
      // to clear allWithCountry. Among "en_US" and "fr_FR", a German language with the country DE
      // gets "de_DE"; with a plain "fr" present the choice goes to NewLocaleTag, still with the
      // underscore.
      const std::size_t at = tag.find_first_of(u"_-");
      if (at == WideString::npos) allWithCountry = false;
      if (!separator && at != WideString::npos) separator = tag[at];
    }
  if (!separator) separator = u'-';
  const TLanguage* language = document.GetLanguage(languageIndex);
  if (any && allWithCountry && language && !language->GetCountryCode().empty())
    return Utf8ToWide(language->GetLanguageCode()) + separator + Utf8ToWide(language->GetCountryCode());
  return NewLocaleTag(document, languageIndex, separator);
}

// A new element of the language after the element and the translations that
// follow it, with a copy of the white space before the element.
TGsXmlTag* AddLanguageElement(TGsXmlTag& element, TGsXmlTag* previousSibling, const WideString& tag) {
  // The element must have a parent; the caller checks this before the call.
  TGsXmlTag* parent = element.Parent;
  int index = -1;
  for (int i = 0; i < parent->ChildCount(); ++i)
    if (parent->GetChild(i) == &element) index = i;
  if (index < 0) return nullptr;
  int last = index;
  // Steps over white space and same-named elements that carry a language, and stops at the first
  // other node. White space after the run does not move the mark. With the element at 1, a
  // translation at 3 and another element at 5, last is 3: the copied white space goes to 4 and the
  // new element to 5.
  for (int i = index + 1; i < parent->ChildCount(); ++i) {
    TGsXmlTag* child = parent->GetChild(i);
    if (child->Kind == xnWhiteSpace) continue;
    if (!IsTreeElement(child) || child->Name != element.Name || child->GetLanguage().empty()) break;
    last = i;
  }
  int at = last + 1;
  if (previousSibling && previousSibling->Kind == xnWhiteSpace) parent->InsertChild(previousSibling->CloneTag(), at++);
  TGsXmlTag* copy = parent->InsertChild(element.CloneTag(), at);
  // The clone still holds the native content. The caller compares that with the translation and
  // replaces it where they differ.
  copy->SetLanguage(tag);
  return copy;
}

}  // namespace

// Needs both real text and a child element. <p>Press <b>OK</b></p> qualifies, while an element
// whose children are separated by white space nodes alone does not and stays a plain container.
bool IsMarkupValue(const TGsXmlTag& element) {
  if (element.Kind != xnElement || element.ChildCount() == 0) return false;
  bool text = false;
  bool child = false;
  for (int i = 0; i < element.ChildCount(); ++i) {
    const TGsXmlTag* node = element.GetChild(i);
    if (node->Kind == xnText || node->Kind == xnCData) text = true;
    if (IsTreeElement(node)) child = true;
  }
  return text && child;
}

// The content without the element's own tags, so that SetElementMarkup can put the string back
// into an element of that kind.
WideString MarkupOf(const TGsXmlTag& element) {
  WideString out;
  for (int i = 0; i < element.ChildCount(); ++i) AppendMarkup(out, *element.GetChild(i));
  return out;
}

// ---------------------------------------------------------------------------
// TXmlItem

TXmlItem::TXmlItem() = default;
TXmlItem::~TXmlItem() = default;

// Depends on dataType_, so ProcessValue sets that before a path asks for its link. Source code
// falls under the string default, though its texts live in the source item.
TLinkClass TXmlItem::GetLinkClass() const {
  switch (dataType_) {
    case xdtBinary: return LinkClassOf<TBinaryLink>();
    case xdtImage: return LinkClassOf<TPictureLink>();
    default: return LinkClassOf<TStringLink>();
  }
}

TGsXmlTagKind TXmlItem::GetTagKind() const {
  return LinkCount() > 0 || ChildCount() > 0 ? xkBlock : xkEmpty;
}

void TXmlItem::WriteAttributes(TGsXmlAttributes& attributes) const {
  TParentItem::WriteAttributes(attributes);
  // Holds a value that has no rows, for display. The processing methods clear it once links or
  // segments carry the value, and ReadFromTag undoes the escaping.
  if (!text_.empty()) attributes.WriteString(u"value", WideEscapeTextForXml(text_, u"\t", false));
}

void TXmlItem::WriteChildren(TGsXmlFile& file) const {
  TParentItem::WriteChildren(file);
  if (sourceItem_) sourceItem_->WriteToXml(file);
}

void TXmlItem::FocusLink(TRow& row) {
  // The tags above the item are opened first, because the editor is then asked to scroll to the
  // item's position.
  ExpandPath();
  TParentItem::FocusLink(row);
  if (THotspotEditor* editor = GetEditor()) {
    editor->ScrollIntoView(GetPosition());
    editor->SetSelectedRow(&row);
  }
}

// The old owner drops its list pointer before the base class moves or releases the item; otherwise
// its lists would keep pointing at an item that is no longer its child. With the same parent the
// entry stays.
std::unique_ptr<TParentItem> TXmlItem::SetParentItem(TParentItem* parent, std::unique_ptr<TParentItem> self) {
  if (auto* owner = dynamic_cast<TXmlTag*>(GetParentItem()); owner && owner != parent) owner->Forget(this);
  return TParentItem::SetParentItem(parent, std::move(self));
}

// Joins the path elements from the top with dots: an owner path "a.b" and the element "c" give
// "a.b.c". An item with an empty element shares its owner's path. RebindData looks up the key rule
// by this string.
WideString TXmlItem::GetPath() const {
  WideString own = GetPathElement();
  const TXmlTag* owner = GetOwnerTag();
  if (!owner) return own;
  WideString path = owner->GetPath();
  if (own.empty()) return path;
  return path + u"." + own;
}

TXmlTag* TXmlItem::GetOwnerTag() const { return dynamic_cast<TXmlTag*>(GetParentItem()); }

TXmlTarget* TXmlItem::GetXmlTarget() const { return dynamic_cast<TXmlTarget*>(GetTarget()); }

void TXmlItem::SetText(const WideString& text) {
  if (text == text_) return;
  text_ = text;
  Modified();
}

// The order of the checks matters: a source item wins over the data type, and the link count is
// looked at last, where more than one link means a text cut into sentences.
int TXmlItem::ViewKind() const {
  if (sourceItem_) return 2;
  if (dataType_ == xdtImage) return 3;
  if (dataType_ == xdtBinary) return 4;
  if (LinkCount() > 1) return 1;
  return 0;
}

bool TXmlItem::HasNoValue() const { return !sourceItem_ && LinkCount() == 0; }

int TXmlItem::Depth() const {
  int depth = 0;
  for (const TParentItem* p = GetParentItem(); p; p = p->GetParentItem()) ++depth;
  return depth;
}

// data_ points into the target's rule tree, so it has to be looked up again when that tree is
// replaced. Without a matching rule it becomes nil, which the processing code accepts.
void TXmlItem::RebindData() {
  TXmlTarget* target = GetXmlTarget();
  const TXmlKey* key = target ? target->Key().FindKey(GetPath()) : nullptr;
  data_ = key ? &key->Data() : nullptr;
  if (!key || !sourceItem_) return;
  // String segments without a separator take the quote of the rule's source settings. Code
  // segments and segments that already have a separator are left alone.
  const WideChar quote = key->Data().SourceCode().GetStringQuote();
  for (int i = 0; i < sourceItem_->ChildCount(); ++i) {
    TSourceItem* segment = sourceItem_->GetSegment(i);
    if (!segment->IsCode() && segment->GetSeparator() == 0) segment->SetSeparator(quote);
  }
}

void TXmlItem::ApplyLinkNaming() {
  // Several links are numbered sentences and need their names to be told apart.
  if (LinkCount() != 1) return;
  TXmlTarget* target = GetXmlTarget();
  // The value link of a whole value (text mixed with elements is one even
  // while sentences are cut) stays unnamed; a single sentence keeps its name.
  TLink* link = GetLink(0);
  link->SetUnnamed(link->GetName() == u"Value" || !(target && target->Segmentation().Enabled));
}

void TXmlItem::ReadSourceItem(TGsXmlTag& tag) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsTreeElement(child) || child->Name != u"segments") continue;
    auto item = std::make_unique<TSourceItem>();
    TSourceItem* raw = item.get();
    raw->SetNode(GetNode());
    // Adopted before it is loaded, so the item already has its parent and editor while its
    // segments are read.
    AdoptSourceItem(std::move(item));
    raw->LoadFromTag(child);
    return;
  }
}

void TXmlItem::ClearSourceItem() {
  if (!sourceItem_) return;
  TSourceItem* item = sourceItem_;
  // The pointer is cleared before the item is released, so nothing that runs during the release
  // can reach it through this item. The returned owner frees it at the end of the block.
  sourceItem_ = nullptr;
  std::unique_ptr<TParentItem> freed = item->SetParentItem(nullptr);
}

void TXmlItem::AdoptSourceItem(std::unique_ptr<TSourceItem> item) {
  ClearSourceItem();
  TSourceItem* raw = item.get();
  std::unique_ptr<TParentItem> rest = raw->SetParentItem(this, std::move(item));
  sourceItem_ = raw;
  raw->SetEditor(GetEditor());
}

// Keeps an existing source item across scans and marks it as used, so its segments are not rebuilt
// from nothing. Only a newly created one marks the project item as modified.
TSourceItem& TXmlItem::EnsureSourceItem() {
  if (sourceItem_) {
    sourceItem_->MarkUsed();
    return *sourceItem_;
  }
  auto item = std::make_unique<TSourceItem>();
  item->SetNode(GetNode());
  AdoptSourceItem(std::move(item));
  Modified();
  return *sourceItem_;
}

// Returns a link of exactly the class that the data type needs, because ProcessBinary casts the
// result without a check. A first link of the right class is reused whatever its name; one left
// from an earlier data type is removed, as its rows hold another kind of value.
TLink* TXmlItem::EnsureValueLink() {
  TLinkClass linkClass = GetLinkClass();
  if (LinkCount() > 0 && std::string_view(GetLink(0)->ClassName()) == linkClass->Name) return GetLink(0);
  if (LinkCount() > 0) RemoveLink(GetLink(0));
  // A link named "Value" of another class (further down the list) goes as well.
  if (TLink* stale = FindLink(u"Value"); stale && std::string_view(stale->ClassName()) != linkClass->Name)
    RemoveLink(stale);
  TLink* link = FindOrCreateLink(u"Value", linkClass);
  link->SetUnnamed(true);
  return link;
}

bool TXmlItem::ProcessValue(TGsXmlItem& node, const TXmlKey* rule, TGsXmlTag* previousSibling,
                            const TXmlSegmentation& segmentation) {
  // ProcessText sets this again when text mixed with elements is taken as one value. The result
  // tells the caller that the child nodes already belong to this value.
  takesContent_ = false;
  data_ = rule ? &rule->Data() : nullptr;
  // A node without a rule is handled as text, and ProcessText then keeps its value for display
  // without making a link.
  dataType_ = data_ ? data_->GetDataType() : xdtText;
  switch (dataType_) {
    case xdtText: ProcessText(node, rule, previousSibling, segmentation); break;
    case xdtBinary: ProcessBinary(node, previousSibling, false); break;
    case xdtImage: ProcessBinary(node, previousSibling, true); break;
    case xdtSource: ProcessSource(node, previousSibling); break;
    default: throw Exception(SXmlScanningNotImplemented);
  }
  const TBuildState state = BuildStateOf(*this);
  TGsXmlTag* tag = AsTag(node);
  // Relabels an element that states its language. This comes last because ProcessText finds
  // translations by the siblings' languages, and an element relabelled earlier would be counted
  // among them.
  if (state.Localized() && IsTreeElement(tag) && !tag->GetLanguage().empty()) {
    if (TLanguage* language = state.Document->GetCurrentLanguage())
      tag->SetLanguage(Utf8ToWide(language->GetFullLocaleCode()));
  }
  return takesContent_;
}

void TXmlItem::ProcessText(TGsXmlItem& node, const TXmlKey* rule, TGsXmlTag* previousSibling,
                           const TXmlSegmentation& segmentation) {
  const TBuildState state = BuildStateOf(*this);
  const auto* tagRule = dynamic_cast<const TXmlTagKey*>(rule);
  // A rule of this kind selects the element for what lies below it, so its own text gets no row.
  const bool containerOnly = tagRule && tagRule->IsContainerOnly();
  TGsXmlTag* tag = AsTag(node);
  TXmlTarget* target = GetXmlTarget();
  const bool multilingualFile = target && target->IsMultilingual();
  // In a file of several languages, text mixed with elements is one value:
  // the language's element holds the whole of it. Sentences are not cut
  // there, as the elements inside would then be copied per language into
  // the native element.
  const bool markup = multilingualFile && rule && !containerOnly && tag && IsMarkupValue(*tag);
  takesContent_ = markup;
  // References to the file's own entities stay references in the file; the
  // rows hold what they stand for.
  const WideString text = markup ? MarkupOf(*tag) : (target ? target->ExpandReferences(NodeText(node)) : NodeText(node));

  if (segmentation.Enabled && rule && !containerOnly && !markup) {
    std::vector<TStringLink*> sentences;
    WideString output;
    std::u16string_view rest(text);
    // Each round takes one sentence off the front. If NextSentenceLength returns 4 for "Hi. Go.",
    // link "0" gets "Hi. " and the loop goes on with "Go.".
    for (int counter = 0; !rest.empty(); ++counter) {
      int length = segmentation.NextSentenceLength(rest);
      // A length that is not positive or runs past the end takes the whole rest, so the loop
      // always advances and ends.
      if (length <= 0 || static_cast<std::size_t>(length) > rest.size()) length = static_cast<int>(rest.size());
      const WideString name = Utf8ToWide(std::to_string(counter));
      TLink* found = FindLink(name);
      // A link with the sentence's number but another class is removed, since the cast below needs
      // a string link.
      if (found && !dynamic_cast<TStringLink*>(found)) {
        RemoveLink(found);
        found = nullptr;
      }
      auto* link = static_cast<TStringLink*>(FindOrCreateLink(name, LinkClassOf<TStringLink>()));
      link->SetNative(WideString(rest.substr(0, static_cast<std::size_t>(length))));
      // The sentences cover the text without gaps, so their display texts are joined without a
      // separator.
      if (state.Building) output += link->GetDisplayText();
      sentences.push_back(link);
      rest.remove_prefix(static_cast<std::size_t>(length));
    }
    if (state.Localized()) SetNodeText(node, output);
    if (state.Multilingual && IsCopiedPerLanguage(node)) {
      for (int i = 0; i < state.LanguageCount(); ++i) {
        WideString joined;
        bool translated = false;
        for (TStringLink* link : sentences) {
          joined += TextInLanguage(*link, i);
          // One translated sentence is enough for a copy; the others in it fall back to their
          // native text. A language without translations here gets no copy.
          translated = translated || TranslationField(*link, i);
        }
        if (!translated) continue;
        if (TGsXmlItem* copy = CopyForLanguage(node, i, previousSibling)) SetNodeText(*copy, joined);
      }
    }
    SetText({});
    return;
  }

  // The text is kept for display only and no link is made.
  if (text.empty() || !rule || containerOnly) {
    SetText(text);
    return;
  }
  TStringLink* link = LinkCount() > 0 ? dynamic_cast<TStringLink*>(GetLink(0)) : nullptr;
  if (!link) link = static_cast<TStringLink*>(EnsureValueLink());
  link->SetNative(text);

  // Attributes have no index and get -1. The lookups below raise a negative position to 0, so such
  // a node is paired with the language's first element.
  const int position = dynamic_cast<TXmlTag*>(this) ? static_cast<TXmlTag*>(this)->Index : -1;
  // Runs on scans and builds alike and before both build branches, so that the import has been
  // done when they read the translations.
  if (IsTreeElement(tag) && tag->Parent && multilingualFile && state.Document) {
    // Translations already in the file: the element of each language at
    // this element's position among that language's same-named siblings.
    for (int i = 0; i < state.LanguageCount(); ++i) {
      const TLanguage* language = state.Document->GetLanguage(i);
      TGsXmlTag* sibling = language ? LanguageSibling(*tag, *language, std::max(position, 0)) : nullptr;
      if (sibling)
        ImportFileTranslation(*link, i,
                              IsMarkupValue(*sibling) ? MarkupOf(*sibling) : target->ExpandReferences(NodeText(*sibling)));
    }
  }
  if (state.Localized()) {
    if (markup) {
      const WideString display = link->GetDisplayText();
      if (display != text) SetElementMarkup(*tag, display);
    } else if (const WideString display = link->GetDisplayText(); display != text) {
      // An unchanged value keeps the form it had (its references among it).
      SetNodeText(node, display);
    }
  }
  // A language gets its element only where it has a translation.
  if (state.Multilingual && (IsCopiedPerLanguage(node) || markup)) {
    for (int i = 0; i < state.LanguageCount() && link->GetRow(); ++i) {
      if (!TranslationField(*link, i)) continue;
      const WideString translation = TextInLanguage(*link, i);
      const TLanguage* language = state.Document->GetLanguage(i);
      // In a file of several languages the existing element is updated in place and a new one is
      // added only where the language has none. The sibling is looked up again for each language
      // because an element added in an earlier round has changed the parent's children.
      if (multilingualFile && tag && tag->Parent && language) {
        TGsXmlTag* sibling = LanguageSibling(*tag, *language, std::max(position, 0));
        if (!sibling)
          sibling = AddLanguageElement(*tag, previousSibling, NewLanguageTag(*tag, *state.Document, i));
        if (!sibling) continue;
        const WideString current =
            IsMarkupValue(*sibling) ? MarkupOf(*sibling) : target->ExpandReferences(NodeText(*sibling));
        // An equal value is left untouched, which keeps its written form, such as entity
        // references.
        if (current == translation) continue;
        // Markup on either side needs the parser: the new value may contain elements, or the old
        // child nodes have to be removed.
        if (markup || IsMarkupValue(*sibling))
          SetElementMarkup(*sibling, translation);
        else
          SetNodeText(*sibling, translation);
        continue;
      }
      if (TGsXmlItem* copy = CopyForLanguage(node, i, previousSibling)) SetNodeText(*copy, translation);
    }
  }
  SetText({});
}

void TXmlItem::WriteBytes(TGsXmlItem& node, const std::string& bytes) const {
  TGsXmlAttribute holder;
  // Without rule data the bytes are written as Base64, the same default with which ProcessBinary
  // decodes them.
  if (data_ && data_->GetEncoding() == xdeHex)
    holder.SetHexData(bytes.data(), bytes.size());
  else
    holder.SetBase64Data(bytes.data(), bytes.size());
  SetNodeText(node, holder.Value);
}

void TXmlItem::ProcessBinary(TGsXmlItem& node, TGsXmlTag* previousSibling, bool picture) {
  const TBuildState state = BuildStateOf(*this);
  TLink* link = EnsureValueLink();
  const std::string bytes = DecodeBytes(NodeText(node), data_ ? data_->GetEncoding() : xdeBase64);
  if (picture) {
    auto* pictureLink = static_cast<TPictureLink*>(link);
    pictureLink->UpdateExclusion(WideString());
    TGsPicture native;
    if (!bytes.empty()) {
      // An empty value stays an empty native picture. Bytes that cannot be read as a picture raise
      // an exception instead of becoming a blank image.
      std::istringstream stream(bytes);
      if (!native.LoadFromGraphicStream(stream)) throw EInvalidGraphic(SInvalidGraphicFormat);
    }
    pictureLink->SetNative(native);
  } else {
    static_cast<TBinaryLink*>(link)->SetNative(bytes);
    link->MarkUsed();
  }
  // Bytes that did not change keep the text as it stood (line breaks of
  // wrapped Base64, digit case of hex).
  if (state.Localized()) {
    const std::string value = picture ? PictureBytes(static_cast<TPictureLink*>(link)->GetPicture())
                                      : static_cast<TBinaryLink*>(link)->GetValue();
    if (value != bytes) WriteBytes(node, value);
  }
  if (state.Multilingual) {
    // Unlike text, every language gets its element here even without a translation, because the
    // copy is made before the values are compared. The bytes are written only where they differ
    // from the native ones.
    for (int i = 0; i < state.LanguageCount(); ++i) {
      const std::string value = BytesInLanguage(*link, i);
      if (TGsXmlItem* copy = CopyForLanguage(node, i, previousSibling); copy && value != bytes) WriteBytes(*copy, value);
    }
  }
  SetText({});
}

void TXmlItem::ProcessSource(TGsXmlItem& node, TGsXmlTag* previousSibling) {
  const TBuildState state = BuildStateOf(*this);
  TSourceItem& source = EnsureSourceItem();
  // The scanner works on byte streams, so the value goes in as UTF-16 bytes and its output is
  // turned back the same way.
  const std::string input = Utf16LeBytes(NodeText(node));
  TXmlTarget* target = GetXmlTarget();

  // One pass of the source scanner; languageIndex -1 writes the display
  // texts, another index that language's texts.
  auto scan = [&](bool write, int languageIndex) {
    TSourceScanner scanner;
    if (data_) scanner.SetSourceCode(data_->SourceCode());
    scanner.OnCode = [&source](TSourceScanner&, const WideString& name, const WideString& code) {
      source.AddCode(name, code);
    };
    scanner.OnString = [&source, write, languageIndex](TSourceScanner&, const WideString& name, const WideString& text,
                                                       const WideString&, WideChar quote, int, int,
                                                       WideString& translation) {
      TSourceItem* segment = nullptr;
      source.AddStringSegment(name, text, quote, &segment);
      // The scanner takes its replacement from this output parameter. Only a writing pass fills it
      // in; a plain scan just records the segments.
      if (write) translation = languageIndex < 0 ? segment->GetDisplayText() : segment->GetTranslation(languageIndex);
    };
    TScanTargetSettings settings;
    settings.NativeEncodingName = "unicode";
    settings.CurrentEncodingName = "unicode";
    settings.Building = write;
    if (target) {
      settings.CommentTags = target->GetCommentTags();
      settings.ExcludeTags = target->GetExcludeTags();
    }
    std::istringstream in(input);
    std::ostringstream out;
    // Without writing there is no output stream, so the lambda returns an empty string and its
    // result is ignored.
    scanner.OpenStreams(&settings, in, 2, "unicode", write ? &out : nullptr, "unicode");
    scanner.Scan();
    return FromUtf16Le(out.str());
  };

  // Taken before anything is written, as it decides below whether an output is a change.
  const WideString original = NodeText(node);
  if (state.Localized()) {
    const WideString output = scan(true, -1);
    if (output != original) SetNodeText(node, output);
  } else {
    // A multilingual build also starts with this pass, so the segments are recorded before one
    // writing pass per language asks for their translations.
    scan(false, -1);
  }
  if (state.Multilingual) {
    for (int i = 0; i < state.LanguageCount(); ++i) {
      const WideString output = scan(true, i);
      if (TGsXmlItem* copy = CopyForLanguage(node, i, previousSibling); copy && output != original)
        SetNodeText(*copy, output);
    }
  }
  SetText({});
}

TGsXmlItem* TXmlItem::CopyForLanguage(TGsXmlItem& node, int languageIndex, TGsXmlTag* previousSibling) {
  TDocument* document = GetDocument();
  TLanguage* language = document ? document->GetLanguage(languageIndex) : nullptr;
  // Nil means that no copy was made; the callers test for it before they write.
  if (!language) return nullptr;
  const WideString locale = Utf8ToWide(language->GetFullLocaleCode());
  TGsXmlTag* tag = AsTag(node);
  if (!tag) {
    TGsXmlTag* element = node.Parent;
    auto* attribute = dynamic_cast<TGsXmlAttribute*>(&node);
    if (!element || !attribute) return nullptr;
    std::unique_ptr<TGsXmlAttribute> copy = attribute->CloneAttribute();
    // A second attribute of the same name is not allowed on an element, so the locale is appended:
    // "title" with the locale "de-DE" becomes "title_de-DE".
    copy->Name = WideString(attribute->Name) + u"_" + locale;
    TGsXmlAttribute* raw = copy.get();
    element->Attributes.Add(std::move(copy));
    return raw;
  }
  // The document element has no siblings to stand beside.
  TGsXmlTag* parent = tag->Parent;
  if (!parent) return nullptr;
  TGsXmlTag* result = nullptr;
  TXmlTarget* target = GetXmlTarget();
  if (target && target->IsMultilingual()) {
    // A multilingual target first looks for an element of the same name in the language's base
    // code and reuses it; a clone is added only when that finds nothing.
    const WideString base = Utf8ToWide(GetCultureBaseCode(*language));
    if (!base.empty()) result = parent->FindTag(tag->Name, -1, base);
  }
  if (!result) {
    // The white space before the original is repeated before the clone, which gives the new
    // element the same line break and indent.
    if (previousSibling && previousSibling->Kind == xnWhiteSpace)
      parent->AddChildBeforeTrailingSpace(previousSibling->CloneTag());
    result = parent->AddChildBeforeTrailingSpace(tag->CloneTag());
  }
  // A copied element brings its attributes along with native values. Those with a row get the
  // language's value here, which is why IsCopiedPerLanguage gives them no copies of their own.
  if (auto* self = dynamic_cast<TXmlTag*>(this)) {
    for (int i = 0; i < result->Attributes.Count(); ++i) {
      TGsXmlAttribute* attribute = result->Attributes.GetItem(i);
      TXmlAttribute* item = self->FindAttribute(attribute->Name);
      TLink* link = item && item->LinkCount() > 0 ? item->GetLink(0) : nullptr;
      if (!link || !link->GetRow()) continue;
      if (auto* text = dynamic_cast<TStringLink*>(link)) {
        attribute->SetValue(TextInLanguage(*text, languageIndex));
      } else {
        const std::string bytes = BytesInLanguage(*link, languageIndex);
        // Compares decoded bytes, not characters, so a value that differs only in line breaks or
        // digit case keeps its text.
        if (bytes != DecodeBytes(attribute->Value, item->GetData() ? item->GetData()->GetEncoding() : xdeBase64))
          item->WriteBytes(*attribute, bytes);
      }
    }
  }
  // Set after the attributes, so that no attribute row can overwrite the language.
  result->SetLanguage(locale);
  return result;
}

// ---------------------------------------------------------------------------
// TXmlAttribute

void TXmlAttribute::ReadFromTag(TGsXmlTag& tag) {
  TXmlItem::ReadFromTag(tag);
  SetText(WideUnescapeTextFromXml(tag.Attributes.ReadString(u"value"), nlCrLf));
  ReadSourceItem(tag);
}

int TXmlAttribute::GetElementCount() const { return GetSourceItem() ? 1 : 0; }

TElement* TXmlAttribute::GetElement(int index) const { return index == 0 ? GetSourceItem() : nullptr; }

void TXmlAttribute::FreeElement(int index) {
  if (index == 0) ClearSourceItem();
}

void TXmlAttribute::ExpandPath() {
  if (TXmlTag* owner = GetOwnerTag()) owner->ExpandPath();
}

// ---------------------------------------------------------------------------
// TXmlTag

TXmlTag::TXmlTag() = default;

TXmlTag::~TXmlTag() {
  // The children go with the base; the lists only point at them.
  attributes_.clear();
  tags_.clear();
}

// Same-named siblings are told apart by their index, as in "item[0]" and "item[1]". Text nodes and
// tags without an index show the plain name. FindChildTag compares with this form, so its argument
// must include the index.
WideString TXmlTag::GetItemName() const {
  if (Index < 0 || IsTextNode()) return GetName();
  return GetName() + u"[" + Utf8ToWide(std::to_string(Index)) + u"]";
}

void TXmlTag::WriteAttributes(TGsXmlAttributes& attributes) const {
  TXmlItem::WriteAttributes(attributes);
  // The default of true must match the one in ReadFromTag.
  attributes.WriteBoolean(u"expanded", expanded_, true);
}

void TXmlTag::WriteChildren(TGsXmlFile& file) const {
  TXmlItem::WriteChildren(file);
  for (const TXmlAttribute* attribute : attributes_) attribute->WriteToXml(file);
  for (const TXmlTag* tag : tags_) tag->WriteToXml(file);
}

// The order counts: the child gets its node, parent and editor before it is loaded, and its links
// are named last, since ApplyLinkNaming needs both the loaded links and the target that is reached
// through the parent.
template <class T>
T* TXmlTag::ReadChild(TGsXmlTag& element) {
  auto item = std::make_unique<T>();
  T* raw = item.get();
  raw->SetNode(GetNode());
  std::unique_ptr<TParentItem> rest = raw->SetParentItem(this, std::move(item));
  raw->SetEditor(GetEditor());
  raw->LoadFromTag(&element);
  raw->ApplyLinkNaming();
  return raw;
}

void TXmlTag::ReadFromTag(TGsXmlTag& tag) {
  // Reading replaces the tree, so a second read does not add to the first.
  ClearTree();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (IsTreeElement(child) && child->Name == u"attribute") ReadChild<TXmlAttribute>(*child);
  }
  TXmlItem::ReadFromTag(tag);
  SetText(WideUnescapeTextFromXml(tag.Attributes.ReadString(u"value"), nlCrLf));
  ReadSourceItem(tag);
  expanded_ = tag.Attributes.ReadBoolean(u"expanded", true);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsTreeElement(child) || child->Name != u"tag") continue;
    TXmlTag* item = ReadChild<TXmlTag>(*child);
    // The index is not read but counted again from the order: the search runs backwards to the
    // nearest earlier tag of the same name and adds one. Tags a, b, a get 0, 0, 1. The new tag is
    // already in the list by now and has to be passed over.
    item->Index = 0;
    for (auto it = tags_.rbegin(); it != tags_.rend(); ++it)
      if (*it != item && (*it)->GetName() == item->GetName()) {
        item->Index = (*it)->Index + 1;
        break;
      }
  }
}

int TXmlTag::GetElementCount() const {
  return (GetSourceItem() ? 1 : 0) + static_cast<int>(attributes_.size() + tags_.size());
}

// The numbering runs over the source item, then the attributes, then the tags. With a source item
// and two attributes, index 3 drops to 2, passes the attributes, drops to 0 and gives the first
// tag. An index out of range gives nil.
TElement* TXmlTag::GetElement(int index) const {
  if (GetSourceItem()) {
    if (index == 0) return GetSourceItem();
    --index;
  }
  if (index < 0) return nullptr;
  if (static_cast<std::size_t>(index) < attributes_.size()) return attributes_[static_cast<std::size_t>(index)];
  index -= static_cast<int>(attributes_.size());
  if (static_cast<std::size_t>(index) < tags_.size()) return tags_[static_cast<std::size_t>(index)];
  return nullptr;
}

void TXmlTag::FreeElement(int index) {
  TElement* element = GetElement(index);
  if (!element) return;
  if (element == GetSourceItem()) {
    ClearSourceItem();
    return;
  }
  // After the source item the lists hold only XML items, so the cast holds. Detaching makes the
  // item remove itself from the list through Forget, and the returned owner then frees it.
  auto* item = static_cast<TXmlItem*>(element);
  std::unique_ptr<TParentItem> freed = item->SetParentItem(nullptr);
}

void TXmlTag::RebindData() {
  TXmlItem::RebindData();
  for (TXmlAttribute* attribute : attributes_) attribute->RebindData();
  for (TXmlTag* tag : tags_) tag->RebindData();
}

void TXmlTag::ExpandPath() {
  for (TXmlTag* tag = this; tag; tag = tag->GetOwnerTag()) tag->SetExpanded(true);
}

// Enters a new child in the list of its kind, at the end and without duplicates. A source item is
// a child too but belongs in neither list; sourceItem_ points at it.
void TXmlTag::AfterAddChild(TParentItem& child) {
  if (auto* tag = dynamic_cast<TXmlTag*>(&child)) {
    if (std::find(tags_.begin(), tags_.end(), tag) == tags_.end()) tags_.push_back(tag);
  } else if (auto* attribute = dynamic_cast<TXmlAttribute*>(&child)) {
    if (std::find(attributes_.begin(), attributes_.end(), attribute) == attributes_.end())
      attributes_.push_back(attribute);
  }
  // A new item is shown by the view of its tree.
  if (GetEditor() && child.GetEditor() != GetEditor()) child.SetEditor(GetEditor());
  TreeChanged();
}

// Drops the pointer only and does not free the item; SetParentItem calls this while the item is
// still alive.
void TXmlTag::Forget(TXmlItem* item) {
  tags_.erase(std::remove(tags_.begin(), tags_.end(), item), tags_.end());
  attributes_.erase(std::remove(attributes_.begin(), attributes_.end(), item), attributes_.end());
  TreeChanged();
}

void TXmlTag::TreeChanged() {
  // The view drops what points into the tree before the item goes.
  if (auto* view = dynamic_cast<TXmlEditor*>(GetEditor())) view->TreeChanged();
}

void TXmlTag::SetExpanded(bool expanded) {
  // An unchanged state returns early, so ExpandPath does not refresh the view for tags that are
  // already open.
  if (expanded == expanded_) return;
  expanded_ = expanded;
  // The view that shows the tree lays its lines out again.
  if (THotspotEditor* editor = GetEditor()) editor->RefreshContent();
}

TXmlTag* TXmlTag::FindChildTag(std::u16string_view displayName) const {
  for (TXmlTag* tag : tags_)
    if (tag->GetItemName() == displayName) return tag;
  return nullptr;
}

TXmlAttribute* TXmlTag::FindAttribute(std::u16string_view name) const {
  for (TXmlAttribute* attribute : attributes_)
    if (attribute->GetName() == name) return attribute;
  return nullptr;
}

// Taking the parent puts the tag at the end of the list through AfterAddChild, so it is removed
// there and inserted again at the wanted place. A negative index means the front and one past the
// end means the end. The tag's own Index stays as the caller set it.
TXmlTag* TXmlTag::InsertTag(std::unique_ptr<TXmlTag> tag, int index) {
  TXmlTag* raw = tag.get();
  std::unique_ptr<TParentItem> rest = raw->SetParentItem(this, std::move(tag));
  raw->SetEditor(GetEditor());
  tags_.erase(std::remove(tags_.begin(), tags_.end(), raw), tags_.end());
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), tags_.size());
  tags_.insert(tags_.begin() + static_cast<std::ptrdiff_t>(at), raw);
  return raw;
}

// Places the attribute as InsertTag places a tag, with the same limits on the index.
TXmlAttribute* TXmlTag::InsertAttribute(std::unique_ptr<TXmlAttribute> attribute, int index) {
  TXmlAttribute* raw = attribute.get();
  std::unique_ptr<TParentItem> rest = raw->SetParentItem(this, std::move(attribute));
  raw->SetEditor(GetEditor());
  attributes_.erase(std::remove(attributes_.begin(), attributes_.end(), raw), attributes_.end());
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), attributes_.size());
  attributes_.insert(attributes_.begin() + static_cast<std::ptrdiff_t>(at), raw);
  return raw;
}

// The view is told first, while its pointers are still valid. The lists and the source item go
// before the children, because they point at items that ClearChildren frees.
void TXmlTag::ClearTree() {
  TreeChanged();
  attributes_.clear();
  tags_.clear();
  ClearSourceItem();
  ClearChildren();
  while (LinkCount() > 0) RemoveLink(GetLink(LinkCount() - 1));
}

}  // namespace gs
