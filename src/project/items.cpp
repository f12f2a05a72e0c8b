/*
 * Keeps named properties and links inside project items and carries them through editing, scanning
 * and XML storage. Names are the key of both lists: the item's CompareNames decides what counts as
 * equal and in which order entries stand, so a rename has to take an entry out and put it back. A
 * scan runs BeginScan, then MarkUsed on what is met again, then EndScan, which turns the rest
 * unused; RemoveUnused and AcceptStatuses act on that result. Elements repeat these passes over
 * their child elements. Changes travel from property to item to document through Modified.
 */
#include "project/items.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/code_pages.h"
#include "foundation/xliff_file.h"
#include "project/document_base.h"
#include "project/links.h"
#include "project/nodes.h"
#include "project/project_strings.h"
#include "project/rows.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// One fixed locale for name comparison, so the order of a sorted list does not vary with the
// user's settings.
constexpr std::uint32_t kNameLocale = 0x0409;

// Shifts only A to Z by 32, whatever the locale: "FontSize" becomes "fontsize", while an accented
// capital stays as it is. Attribute names in stored files depend on this result.
WideString AsciiLowerCase(std::u16string_view s) {
  WideString r(s);
  for (char16_t& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return r;
}

bool HasAttribute(const TGsXmlTag& tag, std::u16string_view name) { return tag.Attributes.Find(name) != nullptr; }

}  // namespace

// Compares code units and reduces the result to -1, 0 or 1. Capitals come before small letters
// here: "B" sorts before "a".
int WideCompareStr(std::u16string_view a, std::u16string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int WideCompareText(std::u16string_view a, std::u16string_view b) {
  // Equal strings need neither the two copies nor the locale comparison.
  if (a == b) return 0;
  return WideLocaleCompare(WideString(a), WideString(b), kNameLocale, true);
}

// ---------------------------------------------------------------------------
// TProperty

TProperty::TProperty() = default;
TProperty::~TProperty() = default;

void TProperty::Assign(const TGsObject& source) {
  const auto& s = GsCast<TProperty>(source);
  tracksChanges_ = s.tracksChanges_;
  unchanged_ = s.unchanged_;
  name_ = s.name_;
}

// Follows the owner's rule, the same one that FindByName searches with. A property without an
// owner is compared as text.
int TProperty::Compare(const TGsObject& other) const {
  const auto& o = GsCast<TProperty>(other);
  return owner_ ? owner_->CompareNames(name_, o.name_) : WideCompareText(name_, o.name_);
}

WideString TProperty::GetFullName() const {
  if (owner_) {
    WideString full = owner_->GetFullName();
    if (!full.empty()) return full + u"." + name_;
  }
  return name_;
}

WideString TProperty::GetAttributeName() const { return AsciiLowerCase(name_); }

// An owned property is taken out and added again, because its place in the list depends on its
// name. The duplicate check comes first, so a refused name leaves the property where it was.
// Finding the property itself is allowed: with case-insensitive names, "Caption" can become
// "caption".
void TProperty::SetName(const WideString& name) {
  if (name.empty()) throw Exception(SNameCanNotBeNull, {ClassName()});
  if (name == name_) return;
  if (!owner_) {
    name_ = name;
    return;
  }
  // RemoveProperty clears owner_, so the item has to be remembered for the return.
  TItem* owner = owner_;
  if (TProperty* other = owner->FindProperty(name); other && other != this)
    throw Exception(SPropertyAlreadyExists, {name});
  std::unique_ptr<TProperty> self = owner->RemoveProperty(this);
  name_ = name;
  owner->AddProperty(std::move(self));
}

// Returns whatever ownership is left with the caller. For a property already in an item, the
// pointer comes back from RemoveProperty; after joining a new item the result is null, since the
// item holds it. A null item just detaches.
std::unique_ptr<TProperty> TProperty::SetOwner(TItem* item, std::unique_ptr<TProperty> self) {
  if (name_.empty()) throw Exception(SNameIsEmpty, {ClassName()});
  if (item == owner_) return self;
  if (item && item->FindProperty(name_)) throw Exception(SPropertyAlreadyExists, {name_});
  if (owner_) self = owner_->RemoveProperty(this);
  if (item) {
    item->AddProperty(std::move(self));
    return nullptr;
  }
  return self;
}

void TProperty::Changed() {
  if (OnChange) OnChange(*this);
  if (tracksChanges_ && owner_) owner_->Modified();
}

// A copy never replaces a value of the property's own. Assign also takes over the source's
// unchanged_, so the separate copied_ flag is what tells RevertCopy and WriteAttributes that the
// value was borrowed.
void TProperty::CopyFrom(const TProperty& property) {
  if (!unchanged_) return;
  Assign(property);
  copied_ = true;
}

void TProperty::RevertCopy() {
  if (!copied_) return;
  ResetQuietly();
  unchanged_ = true;
  copied_ = false;
}

// The copy is undone first, which sets unchanged_ again; thus only a property with a value of its
// own is marked as still to be visited.
void TProperty::BeginScan() {
  RevertCopy();
  unvisited_ = !unchanged_;
}

// A property that still carries the mark was not met during the scan and loses its value.
void TProperty::EndScan() {
  if (!unvisited_) return;
  Reset();
  unvisited_ = false;
}

// ---------------------------------------------------------------------------
// TItem

// The name index of an item with many case-sensitive link names: their
// names compare as plain strings, so equal names are equal strings. Keys
// view the links' own names, which change only while out of the list.
struct TItem::TLinkIndex {
  std::unordered_map<std::u16string_view, TLink*> byName;
};

namespace {
// From this many links on, an item with case-sensitive names keeps an index.
constexpr int kIndexedLinks = 256;
}  // namespace

// FindByName halves the range at each step and needs both lists in name order.
TItem::TItem() {
  properties_.SetSorted(true);
  links_.SetSorted(true);
}

TItem::~TItem() { FreeLinks(); }

void TItem::FreeLinks() {
  // Each link is detached before it is freed, so that its destructor does
  // not look for itself in the list.
  linkIndex_.reset();
  // Drops a pending merge, whose start position would mean nothing once the list is empty.
  orderedLinks_ = -1;
  while (links_.Count() > 0) {
    TGsHeld<TGsObject> held = links_.Extract(links_.Count() - 1);
    auto* link = static_cast<TLink*>(held.get());
    // A link added by reference may belong to another item and then keeps it.
    if (link && link->GetItem() == this) link->SetItemDirect(nullptr);
  }
}

// Merges the links that InsertLink appended behind the sorted part. With orderedLinks_ at 300 and
// 350 links, positions 300 to 349 are merged into the first 300. The plain comparison agrees with
// CompareNames, because links are appended this way only when an index exists, and that requires
// case-sensitive names.
void TItem::OrderLinks() const {
  if (orderedLinks_ < 0) return;
  const int from = orderedLinks_;
  orderedLinks_ = -1;
  links_.MergeTail(from, [](const TGsObject* a, const TGsObject* b) {
    return static_cast<const TLink*>(a)->GetName() < static_cast<const TLink*>(b)->GetName();
  });
}

void TItem::Assign(const TGsObject& source) {
  const auto& s = GsCast<TItem>(source);
  name_ = s.name_;
  status_ = s.status_;
}

int TItem::Compare(const TGsObject& other) const { return CompareNames(name_, GsCast<TItem>(other).name_); }

// Defines both order and identity of names in this item. Its answer must not change while the
// lists are filled, or the searches would run over a list sorted by another rule.
int TItem::CompareNames(std::u16string_view a, std::u16string_view b) const {
  return CaseSensitiveNames() ? WideCompareStr(a, b) : WideCompareText(a, b);
}

TLinkClass TItem::GetLinkClass() const { return LinkClassOf<TStringLink>(); }

TDocument* TItem::GetDocument() const {
  TNode* node = GetNode();
  return node ? node->GetDocument() : nullptr;
}

void TItem::CheckName(const WideString& name) const {
  if (name.empty()) throw Exception(SNameCanNotBeNull, {ClassName()});
}

void TItem::SetName(const WideString& name) {
  CheckName(name);
  if (name != name_) name_ = name;
}

// By default an old row's id serves directly as its name; ReadLinkElement calls this for the older
// row forms.
AnsiString TItem::MapOldRowName(const AnsiString& id, const AnsiString&) const { return id; }

void TItem::GetOldRowLinkClass(AnsiString&, const AnsiString&) const {}

void TItem::Modified() {
  if (TDocument* doc = GetDocument()) doc->Modified();
}

// Setting the same status again does not mark the document modified. ReadFromTag, EndScan and
// Clear write status_ directly and so bypass the Invalidate call here.
void TItem::SetStatus(TRowStatus status) {
  if (status == status_) return;
  status_ = status;
  Modified();
  Invalidate();
}

// Only rsUnused goes back to rsInUse; another status, such as rsNew, survives being met in a scan.
void TItem::MarkUsed() {
  unvisited_ = false;
  if (status_ == rsUnused) SetStatus(rsInUse);
}

// Binary search; the list must be in CompareNames order. On a miss, found is false and the result
// is the place where the name would go: for "d" in "a", "c", "e", the search passes "c" and "e"
// and returns 2.
template <class T>
static int FindByName(const TMyList& list, std::u16string_view name, const TItem& owner, bool& found) {
  int lo = 0, hi = list.Count() - 1;
  found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = owner.CompareNames(static_cast<const T*>(list.GetItem(mid))->GetName(), name);
    if (c == 0) {
      found = true;
      return mid;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return lo;
}

TProperty* TItem::FindProperty(std::u16string_view name) const {
  bool found;
  int i = FindByName<TProperty>(properties_, name, *this, found);
  return found ? GetProperty(i) : nullptr;
}

void TItem::AddProperty(std::unique_ptr<TProperty> property) {
  if (FindProperty(property->GetName())) throw Exception(SPropertyAlreadyExists, {property->GetName()});
  // Set before the insertion, because Compare asks the owner which name rule applies.
  property->owner_ = this;
  properties_.Add(std::move(property));
}

// Searches by address, so it does not depend on the name order. Null means the property was not in
// this item.
std::unique_ptr<TProperty> TItem::RemoveProperty(TProperty* property) {
  for (int i = 0; i < properties_.Count(); ++i)
    if (properties_.GetItem(i) == property) {
      auto held = properties_.Extract(i);
      property->owner_ = nullptr;
      return std::unique_ptr<TProperty>(static_cast<TProperty*>(TakeOwnership(std::move(held)).release()));
    }
  return nullptr;
}

// An index is a position in name order, so appended links must be merged first. Adding or removing
// a link can shift positions; keep the pointer, not the index, across such a call.
TLink* TItem::GetLink(int index) const {
  OrderLinks();
  return static_cast<TLink*>(links_.GetItem(index));
}

// The index answers without forcing a merge. Without it the list has no unmerged tail, since
// orderedLinks_ is set only while an index exists, and the binary search can run directly.
TLink* TItem::FindLink(std::u16string_view name) const {
  if (linkIndex_) {
    auto it = linkIndex_->byName.find(name);
    return it == linkIndex_->byName.end() ? nullptr : it->second;
  }
  bool found;
  int i = FindByName<TLink>(links_, name, *this, found);
  return found ? GetLink(i) : nullptr;
}

// A null owned pointer means the list gets only a reference. Once an index exists, links go to the
// end and are merged at the next ordered access, so adding many in a row does not cost a sorted
// insertion each.
void TItem::InsertLink(TLink* link, std::unique_ptr<TLink> owned) {
  if (linkIndex_) {
    // Only the first append records the position: three links added to 256 sorted ones leave it at
    // 256, with the tail reaching to 258.
    if (orderedLinks_ < 0) orderedLinks_ = links_.Count();
    links_.SetSorted(false);
    if (owned)
      links_.Add(std::unique_ptr<TGsObject>(owned.release()));
    else
      links_.Add(static_cast<TGsObject*>(link));
    links_.SetSorted(true);
    linkIndex_->byName.emplace(link->GetName(), link);
    return;
  }
  if (owned)
    links_.Add(std::unique_ptr<TGsObject>(owned.release()));
  else
    links_.Add(static_cast<TGsObject*>(link));
  // The index starts when the count reaches 256 and stays even if links are removed later. The
  // reserve for twice the count lets the map grow to 512 names without rehashing.
  if (CaseSensitiveNames() && links_.Count() >= kIndexedLinks) {
    linkIndex_ = std::make_unique<TLinkIndex>();
    linkIndex_->byName.reserve(static_cast<std::size_t>(links_.Count()) * 2);
    for (int i = 0; i < links_.Count(); ++i) {
      auto* each = static_cast<TLink*>(links_.GetItem(i));
      linkIndex_->byName.emplace(each->GetName(), each);
    }
  }
}

// The name is checked before anything is touched. The link learns its item before it enters the
// list, and the raw pointer is kept because the move empties link.
void TItem::AddLink(std::unique_ptr<TLink> link) {
  if (FindLink(link->GetName())) throw Exception(SLinkAlreadyExists, {link->GetName()});
  link->SetItemDirect(this);
  TLink* raw = link.get();
  InsertLink(raw, std::move(link));
}

// Takes no ownership and leaves the link's own item as it is, which is why the removal code
// compares GetItem with this before clearing it.
void TItem::AddLinkReference(TLink* link) {
  if (FindLink(link->GetName())) throw Exception(SLinkAlreadyExists, {link->GetName()});
  InsertLink(link, nullptr);
}

// Returns the link only if the list owned it. Null can therefore mean either that the link was
// absent or that it was held by reference.
std::unique_ptr<TLink> TItem::RemoveLink(TLink* link) {
  OrderLinks();
  // Names are unique in the list, so the search by name finds the link
  // unless it is not there; the walk covers a name changed in place.
  bool found;
  int index = FindByName<TLink>(links_, link->GetName(), *this, found);
  if (!found || links_.GetItem(index) != link) {
    index = -1;
    for (int i = links_.Count(); i-- > 0;)
      if (links_.GetItem(i) == link) {
        index = i;
        break;
      }
    if (index < 0) return nullptr;
  }
  // The index entry goes before the link leaves, as its key views the link's name. If that name no
  // longer leads to the link, the entry is looked up by address.
  if (linkIndex_) {
    auto& byName = linkIndex_->byName;
    auto it = byName.find(link->GetName());
    if (it == byName.end() || it->second != link)
      it = std::find_if(byName.begin(), byName.end(), [link](const auto& entry) { return entry.second == link; });
    if (it != byName.end()) byName.erase(it);
  }
  auto held = links_.Extract(index);
  bool owned = held.get_deleter().owns;
  TGsObject* raw = held.release();
  if (link->GetItem() == this) link->SetItemDirect(nullptr);
  return owned ? std::unique_ptr<TLink>(static_cast<TLink*>(raw)) : nullptr;
}

// An existing link is returned whatever linkClass asks for, and is marked used so that EndScan
// does not retire it. A new one is marked dynamic, which lets Clear remove it.
TLink* TItem::FindOrCreateLink(const WideString& name, TLinkClass linkClass) {
  if (TLink* link = FindLink(name)) {
    link->MarkUsed();
    return link;
  }
  std::unique_ptr<TLink> link = linkClass->Create();
  link->SetName(name);
  link->SetDynamic(true);
  TLink* raw = link.get();
  raw->SetItem(this, std::move(link));
  return raw;
}

TStringLink* TItem::FindOrCreateStringLink(const WideString& name) {
  TLink* link = FindOrCreateLink(name, LinkClassOf<TStringLink>());
  return &GsCast<TStringLink>(*link);
}

TStringLink* TItem::AddStringLink(const WideString& name, const WideString& native) {
  TStringLink* link = FindOrCreateStringLink(name);
  link->SetNative(native);
  return link;
}

// The link gets its name before it joins the item, whose list is keyed by names, and joins before
// it reads the tag, so that it already has its item while reading.
TLink* TItem::CreateLinkFromTag(TGsXmlTag& tag, const AnsiString& className, const WideString& name) {
  std::unique_ptr<TLink> link = CreateLinkByName(className);
  link->SetName(name);
  TLink* raw = link.get();
  raw->SetItem(this, std::move(link));
  raw->SetDynamic(true);
  raw->LoadFromTag(&tag);
  return raw;
}

TTarget* TItem::GetItemTarget() const {
  TNode* node = GetNode();
  return node ? node->GetTarget() : nullptr;
}

// Writes nothing for an empty link or for a field class outside the document's data types. A
// missing native or comment becomes an empty string, as does an empty current field.
void TItem::WriteXliffUnit(TXliffFile& file, const TLink* link) const {
  if (!link || link->IsEmpty()) return;
  TDocument* doc = GetDocument();
  if (!doc || !doc->DataTypes().Contains(link->GetFieldClass())) return;
  TField* native = link->GetNativeField();
  TField* current = link->GetCurrentField();
  WideString target = current && !current->IsEmpty() ? current->GetAsText() : WideString();
  WideString note = link->GetRow() ? link->GetRow()->GetComment() : WideString();
  file.WriteTransUnit(link->GetName(), native ? native->GetAsText() : WideString(), note, target);
}

void TItem::CollectRows(TRowList& rows) const {
  for (int i = 0; i < LinkCount(); ++i)
    if (TRow* row = GetLink(i)->GetRow()) rows.Add(row);
}

// Marks the item and passes the call on. An item that MarkUsed does not reach before EndScan ends
// up as rsUnused.
void TItem::BeginScan() {
  unvisited_ = true;
  for (int i = 0; i < PropertyCount(); ++i) GetProperty(i)->BeginScan();
  for (int i = 0; i < LinkCount(); ++i) GetLink(i)->BeginScan();
}

void TItem::EndScan() {
  if (unvisited_) {
    // An item already unused is left alone, so repeated scans do not mark the document modified
    // again.
    if (status_ != rsUnused) {
      status_ = rsUnused;
      Modified();
    }
    unvisited_ = false;
  }
  for (int i = 0; i < PropertyCount(); ++i) GetProperty(i)->EndScan();
  for (int i = 0; i < LinkCount(); ++i) GetLink(i)->EndScan();
}

void TItem::AcceptStatuses(TRowStatuses statuses) {
  if (statuses.Has(status_)) SetStatus(rsInUse);
  for (int i = 0; i < LinkCount(); ++i) GetLink(i)->AcceptStatuses(statuses);
}

// Runs from the end, so that a link leaving the list does not shift those still to be visited.
void TItem::RemoveUnused() {
  for (int i = LinkCount() - 1; i >= 0; --i) GetLink(i)->RemoveUnused();
}

// Links that are not dynamic stay with the item; only the dynamic ones go.
void TItem::Clear() {
  for (int i = LinkCount() - 1; i >= 0; --i) {
    TLink* link = GetLink(i);
    if (!link->IsDynamic()) continue;
    RemoveLink(link);  // an owned link is freed here
  }
  status_ = rsNew;
}

// ---------------------------------------------------------------------------
// Persistence

void TItem::WriteBaseAttributes(TGsXmlAttributes& attributes) const {
  if (StoresName()) attributes.WriteString(u"name", name_);
  if (StoresClassName()) attributes.WriteString(u"class", Utf8ToWide(ClassName()));
  // ReadFromTag falls back to the same rsInUse when the attribute is absent, so both places must
  // change together.
  attributes.WriteInteger(u"status", status_, rsInUse);
}

void TItem::WriteAttributes(TGsXmlAttributes& attributes) const {
  for (int i = 0; i < PropertyCount(); ++i) {
    const TProperty* p = GetProperty(i);
    // Borrowed values are left out along with untouched and default ones; stored, they would come
    // back as the property's own.
    if (p->IsUnchanged() || p->IsCopied() || p->IsDefault()) continue;
    attributes.WriteString(p->GetAttributeName(), p->GetValueText(), WideString(), false);
  }
}

void TItem::WriteChildren(TGsXmlFile& file) const {
  for (int i = 0; i < LinkCount(); ++i) {
    const TLink* link = GetLink(i);
    if (link->IsStored() && !link->IsEmpty() && !link->IsShared()) link->WriteToXml(file);
  }
}

// A property without an attribute keeps its present value, but a missing status becomes rsInUse.
// Child elements other than "field" and "row" are passed over.
void TItem::ReadFromTag(TGsXmlTag& tag) {
  if (const TGsXmlAttribute* a = tag.Attributes.Find(u"name")) SetName(a->Value);
  status_ = static_cast<TRowStatus>(tag.Attributes.ReadEnum(u"status", rsInUse, &RowStatusType));
  for (int i = 0; i < PropertyCount(); ++i) {
    TProperty* p = GetProperty(i);
    if (const TGsXmlAttribute* a = tag.Attributes.Find(p->GetAttributeName())) p->SetValueText(a->Value);
  }
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    if (child->Name == u"field")
      ReadLinkElement(*child, false);
    else if (child->Name == u"row")
      ReadLinkElement(*child, true);
  }
}

// Finds or creates the link for one stored element. A field is matched by name. A row first has
// its name and id worked out from the attribute layout; then a given class creates a link at once,
// while a row without class is matched by id or name before one is created.
void TItem::ReadLinkElement(TGsXmlTag& child, bool isRow) {
  const TGsXmlAttributes& attrs = child.Attributes;
  AnsiString className = WideToUtf8(attrs.ReadString(u"class"));
  WideString name = attrs.ReadString(u"name");
  TLink* link = nullptr;
  if (!isRow) {
    link = FindLink(name);
    if (link) {
      // The search may ignore case, so the link takes the spelling found in the element.
      link->SetName(name);
      link->LoadFromTag(&child);
    } else {
      if (className.empty()) className = GetLinkClass()->Name;
      link = CreateLinkFromTag(child, className, name);
    }
    return;
  }
  WideString id = attrs.ReadString(u"id");
  // Attribute order tells the row forms apart. With id first, or right after class, the id is
  // really the name: id "12" and name "OK" give the name "12" under the default mapping, and no
  // id. With name first, the id stays an id.
  bool idFirst = attrs.Count() > 0 && attrs.GetItem(0)->Name == u"id";
  bool idAfterClass = attrs.Count() > 1 && attrs.GetItem(0)->Name == u"class" && attrs.GetItem(1)->Name == u"id";
  if (idFirst || idAfterClass) {
    name = name.empty() ? id : Utf8ToWide(MapOldRowName(WideToUtf8(id), WideToUtf8(name)));
    id.clear();
  }
  // Here the name attribute supplies the id and the property supplies the name: name "Button1"
  // with property "Caption" gives id "Button1" and name "Caption" under the default mapping.
  if (const TGsXmlAttribute* property = attrs.Find(u"property")) {
    id = Utf8ToWide(MapOldRowName(WideToUtf8(name), WideToUtf8(property->Value)));
    name = property->Value;
  }
  if (!className.empty()) {
    if (TDocument* doc = GetDocument()) className = doc->MapClassName(className);
    link = CreateLinkFromTag(child, className, name);
  } else {
    // A row with an id is matched by id alone; if no link has it, a new link is created without
    // trying the name.
    if (!id.empty()) {
      for (int i = 0; i < LinkCount() && !link; ++i)
        if (GetLink(i)->GetId() == id) link = GetLink(i);
    } else {
      link = FindLink(name);
    }
    if (link) {
      link->SetName(name);
      link->LoadFromTag(&child);
    } else {
      className = GetLinkClass()->Name;
      GetOldRowLinkClass(className, WideToUtf8(name));
      link = CreateLinkFromTag(child, className, name);
    }
  }
  // The link's own reading takes the written name; the old formats decide
  // it here.
  if (link->GetName() != name) link->SetName(name);
  // Set last, so the id worked out above stands whatever the link's own reading stored.
  if (!id.empty()) link->SetId(id);
}

// ---------------------------------------------------------------------------
// TElement

void TElement::Assign(const TGsObject& source) {
  // Takes over name, status and type name; child elements are not copied.
  TItem::Assign(source);
  typeName_ = GsCast<TElement>(source).typeName_;
}

void TElement::WriteBaseAttributes(TGsXmlAttributes& attributes) const {
  TItem::WriteBaseAttributes(attributes);
  attributes.WriteString(u"type", Utf8ToWide(typeName_));
}

void TElement::ReadFromTag(TGsXmlTag& tag) {
  TItem::ReadFromTag(tag);
  // A "source" attribute wins over "type", even when empty. Writing uses "type" only, so the next
  // save changes the form.
  if (HasAttribute(tag, u"source"))
    typeName_ = WideToUtf8(tag.Attributes.ReadString(u"source"));
  else
    typeName_ = WideToUtf8(tag.Attributes.ReadString(u"type"));
}

TTarget* TElement::GetTarget() const { return node_ ? node_->GetTarget() : nullptr; }

void TElement::SetTypeName(const AnsiString& typeName) {
  if (typeName == typeName_) return;
  typeName_ = typeName;
  // A temporary element changes its type without marking the document modified.
  if (!IsTemporary()) Modified();
}

// The element's own rows come before those of its children, depth first; ShowFirstRow relies on
// this order.
void TElement::CollectRows(TRowList& rows) const {
  TItem::CollectRows(rows);
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->CollectRows(rows);
}

void TElement::BeginScan() {
  TItem::BeginScan();
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->BeginScan();
}

void TElement::EndScan() {
  TItem::EndScan();
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->EndScan();
}

void TElement::Loaded() {
  TItem::Loaded();
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->Loaded();
}

void TElement::AcceptStatuses(TRowStatuses statuses) {
  TItem::AcceptStatuses(statuses);
  for (int i = 0; i < GetElementCount(); ++i) GetElement(i)->AcceptStatuses(statuses);
}

// An unused child goes with everything below it, without a look at the statuses inside. The loop
// runs backwards because FreeElement shifts later positions.
void TElement::RemoveUnused() {
  TItem::RemoveUnused();
  bool freed = false;
  for (int i = GetElementCount() - 1; i >= 0; --i) {
    TElement* child = GetElement(i);
    if (child->GetStatus() == rsUnused) {
      FreeElement(i);
      Modified();
      freed = true;
    } else {
      child->RemoveUnused();
    }
  }
  // Called once after the loop, when the list of children is final, not after each removal.
  if (freed) Loaded();
}

// Tries the rows in turn and stops at the first one the document agrees to show.
void TElement::ShowFirstRow() {
  TDocument* doc = GetDocument();
  if (!doc) return;
  TRowList rows;
  CollectRows(rows);
  for (int i = 0; i < rows.Count(); ++i)
    if (doc->ShowRow(*rows.GetRow(i), false, 7, true)) return;
}

}  // namespace gs
