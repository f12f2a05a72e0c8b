/*
 * Holds, compares, edits and stores the rules that tie source component classes to form-model
 * classes. A mapping set owns a component list and a keyword list, and each component owns its own
 * property list. Writing works by difference: a parent lends a child list or entry a borrowed
 * reference pointer, the child writes only what deviates from it, and the parent clears the
 * pointer again. Reading works by merging: elements update entries of the same name, add new ones
 * or delete, so a difference file makes sense only when read over the entries it was written
 * against. Class names read from XML pass through one check, which uses the installed inspector.
 */
#include "project/options/component_mapping.h"

#include "foundation/string_utils.h"
#include "project/document/document_strings.h"
#include "project/model/items.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"

namespace gs {

const TGsTypeInfo MapPropertyModeType{u"TMapPropertyMode", TGsTypeInfo::kEnumeration, {u"pmExcluded", u"pmIncluded"}};

namespace {
int CompareNames(const std::string& a, const std::string& b) {
  // Sorting through the Compare methods and lookup through IndexOf both come here. They must keep
  // using the same comparison, or the binary search in TMapComponents would miss entries that are
  // present.
  return WideCompareText(Utf8ToWide(a), Utf8ToWide(b));
}

// Both kinds count, because an entry without children is written as an empty element while one
// with properties is a block. Other nodes between the elements are skipped.
bool IsMappingElement(const TGsXmlTag* tag) { return tag->Kind == xnElement || tag->Kind == xnEmptyElement; }

// Shared by the whole program. While it is null, ReadClass falls back to the general class
// registry.
TRadClassInspector gInspector = nullptr;

// A class named in a mapping must be a component class of the form model
// (once the form model is there to say so), never just any class this
// program registers: the name comes from a file.
std::string ReadClass(const TGsXmlAttributes& attributes, const std::string& current) {
  std::string name = WideToUtf8(attributes.ReadString(u"class"));
  if (name.empty()) return current;
  // The fallback lets mappings be read before the form model has installed its inspector.
  // InspectRadClass has no such fallback, so in that state a name can be accepted here and still
  // be reported there as not known.
  const bool known = gInspector ? gInspector(name).Known : TGsObject::ClassRegistry().IsRegistered(name);
  if (!known) throw EClassNotFound(SClassNotFound, {name});
  return name;
}
}  // namespace

void SetRadClassInspector(TRadClassInspector inspector) { gInspector = inspector; }

TRadClassInfo InspectRadClass(const std::string& className) {
  // The default result reads as not known, non-visual, no control and no display name, so callers
  // need no separate test for a missing inspector.
  if (!gInspector || className.empty()) return {};
  return gInspector(className);
}

void TMapItem::Assign(const TGsObject& source) {
  // State is not among the declared fields, so the field copy below would leave it behind.
  State = GsCast<TMapItem>(source).State;
  GsAssignFields(GetFieldTable(), *this, source);
}

const char* TMapItem::GetBitmap() const {
  switch (State) {
    case 1: return kModifiedMappingBitmap;
    case 2: return kCustomMappingBitmap;
    // Covers 0, an entry equal to its reference, which shows no bitmap.
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Entries

const TGsFieldTable* TMapProperty::GetFieldTable() const {
  // The array and the table are static because callers receive a bare pointer to them. They are
  // built once and shared by all instances, so they must hold nothing that belongs to one object.
  static const TGsPersistentField fields[] = {
      GsAlwaysWritten(GsUtf8Field(u"name", &TMapProperty::Name)),
      GsEnumField<&TMapProperty::Mode>(u"mode", &MapPropertyModeType, pmExcluded),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

int TMapProperty::Compare(const TGsObject& other) const {
  return CompareNames(Name, GsCast<TMapProperty>(other).Name);
}

WideString TMapKeyword::ComponentDisplayName(const std::string& className) {
  return InspectRadClass(className).DisplayName;
}

const TGsFieldTable* TMapKeyword::GetFieldTable() const {
  // The class needs hooks instead of a plain text field because reading has to go through
  // ReadClass, which rejects unknown names by throwing EClassNotFound.
  static const TGsFieldHooks componentClass{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.AddString(u"class", Utf8ToWide(static_cast<const TMapKeyword&>(o).ComponentClass));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& keyword = static_cast<TMapKeyword&>(o);
        keyword.ComponentClass = ReadClass(a, keyword.ComponentClass);
      },
      GsCopyMember<&TMapKeyword::ComponentClass>,
      GsEqualMember<&TMapKeyword::ComponentClass>,
      [](TGsObject& o) { static_cast<TMapKeyword&>(o).ComponentClass.clear(); },
      [](TGsObject& o) { static_cast<TMapKeyword&>(o).ComponentClass = "TMyList"; },
  };
  static const TGsPersistentField fields[] = {
      GsAlwaysWritten(GsUtf8Field(u"name", &TMapKeyword::Name)),
      GsHookField(u"class", &componentClass),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

int TMapKeyword::Compare(const TGsObject& other) const { return CompareNames(Name, GsCast<TMapKeyword>(other).Name); }

void TMapComponent::Assign(const TGsObject& source) {
  // The base call carries State over. Reference is deliberately absent below: it is lent only for
  // the length of a write and says nothing about the entry itself.
  TMapItem::Assign(source);
  const auto& s = GsCast<TMapComponent>(source);
  Name = s.Name;
  ComponentClass = s.ComponentClass;
  Auto = s.Auto;
  Excluded = s.Excluded;
  NotUsed = s.NotUsed;
  Properties.Assign(s.Properties);
}

bool TMapComponent::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TMapComponent*>(&other);
  return o && o->Auto == Auto && o->ComponentClass == ComponentClass && o->Excluded == Excluded && o->Name == Name &&
         o->Properties.IsEqual(Properties);
}

int TMapComponent::Compare(const TGsObject& other) const {
  return CompareNames(Name, GsCast<TMapComponent>(other).Name);
}

TGsXmlTagKind TMapComponent::GetTagKind() const {
  // This must stay the same test as in WriteChildren. If they disagreed, an element could be
  // announced as empty and still get children. An entry with no properties is still a block when
  // its reference has some, since "delete" elements must then be written.
  const TMapProperties* reference = Reference ? &Reference->Properties : nullptr;
  return Properties.IsDefaultAgainst(reference) ? xkEmpty : xkBlock;
}

const char* TMapComponent::GetBitmap() const { return Auto ? kAutoMappingBitmap : TMapItem::GetBitmap(); }

void TMapComponent::SetAuto(bool value) {
  if (value == Auto) return;
  Auto = value;
  // An automatic entry counts as custom. Switching Auto off leaves State as it is, so the entry
  // stays custom until something recomputes it.
  if (value) State = 2;
}

void TMapComponent::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.AddString(u"name", Utf8ToWide(Name));
  attributes.AddString(u"class", Utf8ToWide(ComponentClass));
  if (Auto) attributes.AddString(u"auto", u"1");
  if (Excluded) attributes.AddString(u"excluded", u"1");
  if (NotUsed) attributes.AddString(u"unused", u"1");
}

void TMapComponent::WriteChildren(TGsXmlFile& file) const {
  const TMapProperties* reference = Reference ? &Reference->Properties : nullptr;
  if (Properties.IsDefaultAgainst(reference)) return;
  Properties.SetReference(reference);
  Properties.WriteToXml(file);
  Properties.SetReference(nullptr);
}

// Also used to update an entry already in a list. A missing class attribute keeps the present
// class, but the three flags fall back to false when absent, and properties are merged into those
// already held.
void TMapComponent::ReadFromTag(TGsXmlTag& tag) {
  Name = WideToUtf8(tag.Attributes.ReadString(u"name"));
  ComponentClass = ReadClass(tag.Attributes, ComponentClass);
  Auto = tag.Attributes.ReadBoolean(u"auto", false);
  Excluded = tag.Attributes.ReadBoolean(u"excluded", false);
  NotUsed = tag.Attributes.ReadBoolean(u"unused", false);
  if (TGsXmlTag* properties = tag.FindTag(u"properties")) Properties.ReadFromTag(*properties);
  // The older forms: lists of added and removed property names.
  for (auto [element, mode] : {std::pair{u"excluded", pmExcluded}, std::pair{u"included", pmIncluded}}) {
    TGsXmlTag* list = tag.FindTag(element);
    if (!list) continue;
    for (int i = 0; i < list->ChildCount(); ++i) {
      TGsXmlTag* child = list->GetChild(i);
      if (!IsMappingElement(child)) continue;
      std::string name = WideToUtf8(child->Value);
      int index = Properties.IndexOf(name);
      if (child->Name == u"add" && index < 0)
        Properties.AddNew(name, mode);
      else if (child->Name == u"remove" && index >= 0)
        Properties.Delete(index);
    }
  }
}

// ---------------------------------------------------------------------------
// Lists

int TMapList::IndexOf(const std::string& name) const {
  // A linear search, so it also works for the keyword list, which is not sorted.
  for (int i = 0; i < Count(); ++i)
    if (CompareNames(GetItem(i)->GetName(), name) == 0) return i;
  return -1;
}

TMapItem* TMapList::FindItem(const std::string& name) const {
  int index = IndexOf(name);
  return index < 0 ? nullptr : GetItem(index);
}

int TMapList::AddItem(std::unique_ptr<TMapItem> item) {
  // Checked before ownership moves to the list. On a duplicate the exception leaves the list
  // unchanged and the rejected item is destroyed with its pointer.
  if (IndexOf(item->GetName()) >= 0) throw Exception(DuplicateMessage(), {item->GetName()});
  return items_.Add(std::unique_ptr<TGsObject>(item.release()));
}

void TMapList::Assign(const TGsObject& source) {
  const auto& s = GsCast<TMapList>(source);
  // The source must be a different list, since this empties the present one before anything is
  // copied. Entries are then cloned, so the two lists share no items.
  Clear();
  for (int i = 0; i < s.Count(); ++i) {
    std::unique_ptr<TMapItem> item = NewItem();
    item->Assign(*s.GetItem(i));
    items_.Add(std::unique_ptr<TGsObject>(item.release()));
  }
}

bool TMapList::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TMapList*>(&other);
  if (!o || o->Count() != Count()) return false;
  // Entries are compared position by position, so two keyword lists with the same entries in a
  // different order are unequal. That order matters to FindByTail.
  for (int i = 0; i < Count(); ++i)
    if (!GetItem(i)->IsEqual(*o->GetItem(i))) return false;
  return true;
}

bool TMapList::IsDefaultAgainst(const TMapList* reference) const {
  return reference ? IsEqual(*reference) : Count() == 0;
}

void TMapList::WriteEntry(TGsXmlFile& file, const TMapItem& item, const TMapItem*) const { item.WriteToXml(file); }

// Example: the reference holds A, B and C, and this list holds A, a changed B and a new D. A is
// skipped, B and D are written, then C is written as "delete". Without a reference all entries are
// written and no "delete" appears.
void TMapList::WriteChildren(TGsXmlFile& file) const {
  for (int i = 0; i < Count(); ++i) {
    const TMapItem* item = GetItem(i);
    const TMapItem* reference = reference_ ? reference_->FindItem(item->GetName()) : nullptr;
    if (reference && item->IsEqual(*reference)) continue;
    WriteEntry(file, *item, reference);
  }
  if (!reference_) return;
  for (int i = 0; i < reference_->Count(); ++i)
    if (IndexOf(reference_->GetItem(i)->GetName()) < 0)
      file.WriteTextElement(u"delete", Utf8ToWide(reference_->GetItem(i)->GetName()));
}

void TMapList::ReadFromTag(TGsXmlTag& tag) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsMappingElement(child)) continue;
    if (child->Name == u"item") {
      std::string name = WideToUtf8(child->Attributes.ReadString(u"name"));
      if (TMapItem* existing = FindItem(name)) {
        existing->ReadFromTag(*child);
      } else {
        std::unique_ptr<TMapItem> item = NewItem();
        // The item is read before it is added because the duplicate check and the sort position
        // both depend on its name.
        item->ReadFromTag(*child);
        AddItem(std::move(item));
      }
    } else if (child->Name == u"delete") {
      int index = IndexOf(WideToUtf8(child->Value));
      // Deleting a name that is not held is silently ignored.
      if (index >= 0) Delete(index);
    }
  }
}

void TMapList::SaveToFile(const std::string& fileName) const {
  TGsXmlFile file;
  file.BeginWrite(fileName);
  // A saved file must stand alone, so all entries are written, not just differences.
  SetReference(nullptr);
  WriteToXml(file);
  file.EndWrite();
}

void TMapList::LoadFromFile(const std::string& fileName) {
  TGsXmlFile file;
  file.LoadFromFile(fileName);
  // Tested before anything is read, so a file of the wrong kind leaves the list untouched. A
  // proper file is merged into the present entries; call Clear first to replace them.
  if (!file.Root || file.Root->Name != GetTagName()) throw Exception(WrongFileMessage());
  ReadFromTag(*file.Root);
}

TMapProperty* TMapProperties::AddNew(const std::string& name, TMapPropertyMode mode) {
  auto item = std::make_unique<TMapProperty>();
  item->Name = name;
  item->Mode = mode;
  // Taken before the move, since the list owns the item afterwards. The returned pointer is valid
  // only while the entry stays in the list.
  TMapProperty* raw = item.get();
  AddItem(std::move(item));
  return raw;
}

bool TMapProperties::HasMatch(const std::string& path, TMapPropertyMode mode) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->Mode == mode && WildcardMatch(Get(i)->Name, path, true)) return true;
  return false;
}

WideString TMapProperties::GetSummary() const {
  WideString out;
  // No separator is added: an excluded Caption followed by an included Hint gives "-Caption+Hint".
  for (int i = 0; i < Count(); ++i) out += (Get(i)->Mode == pmExcluded ? u"-" : u"+") + Utf8ToWide(Get(i)->Name);
  return out;
}

const ResourceString& TMapProperties::DuplicateMessage() const { return SMapPropertyExists; }
const ResourceString& TMapProperties::WrongFileMessage() const { return SNoPropertiesInFile; }

TMapKeyword* TMapKeywords::AddNew(const std::string& name, const std::string& componentClass) {
  auto item = std::make_unique<TMapKeyword>();
  item->Name = name;
  item->ComponentClass = componentClass;
  TMapKeyword* raw = item.get();
  AddItem(std::move(item));
  return raw;
}

// The first match wins, so a longer tail must come before a shorter one that also fits it, such as
// "BitButton" before "Button". For "TMyLabel" and the tail "Label", comparison starts at 8 - 5 =
// 3. The size test comes first because that subtraction is unsigned and would wrap for a longer
// tail. An empty keyword name matches every class.
TMapKeyword* TMapKeywords::FindByTail(const std::string& className) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& tail = Get(i)->Name;
    if (tail.size() <= className.size() && className.compare(className.size() - tail.size(), tail.size(), tail) == 0)
      return Get(i);
  }
  return nullptr;
}

const ResourceString& TMapKeywords::DuplicateMessage() const { return SMapKeywordExists; }
const ResourceString& TMapKeywords::WrongFileMessage() const { return SNoKeywordsInFile; }

// Needs the list sorted by name, so renaming an entry in place with SetName can break later
// lookups. With five entries the search starts at index 2 and continues in 0 to 1 or 3 to 4. For
// an empty list hi is -1 and the loop never runs.
int TMapComponents::IndexOf(const std::string& name) const {
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareNames(Get(mid)->Name, name);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

void TMapComponents::WriteEntry(TGsXmlFile& file, const TMapItem& item, const TMapItem* reference) const {
  const auto& component = static_cast<const TMapComponent&>(item);
  // Set for the whole write because GetTagKind and WriteChildren both consult it. It points into
  // another list that may not outlive this one, hence the reset afterwards.
  component.Reference = static_cast<const TMapComponent*>(reference);
  component.WriteToXml(file);
  component.Reference = nullptr;
}

bool TMapComponents::Edit(TRadOptions& options, const TRadMappings* reference) {
  std::unique_ptr<IMapComponentsDialog> dialog = Dialogs().TryCreate<IMapComponentsDialog>();
  return dialog && dialog->Execute(*this, options, reference);
}

void TMapComponents::LoadFromFile(const std::string& fileName) {
  TGsXmlFile file;
  file.LoadFromFile(fileName);
  // A whole mapping file is accepted too. From it this branch takes the "component" elements
  // directly under the root, updating entries of the same name and adding the rest.
  if (file.Root && file.Root->Name == u"mappings") {
    for (int i = 0; i < file.Root->ChildCount(); ++i) {
      TGsXmlTag* child = file.Root->GetChild(i);
      if (!IsMappingElement(child) || child->Name != u"component") continue;
      std::string name = WideToUtf8(child->Attributes.ReadString(u"name"));
      if (TMapComponent* existing = Find(name)) {
        existing->ReadFromTag(*child);
      } else {
        auto item = std::make_unique<TMapComponent>();
        item->ReadFromTag(*child);
        AddItem(std::move(item));
      }
    }
    return;
  }
  if (!file.Root || file.Root->Name != GetTagName()) throw Exception(SNoComponentsInFile);
  ReadFromTag(*file.Root);
}

const ResourceString& TMapComponents::DuplicateMessage() const { return SMapComponentExists; }
const ResourceString& TMapComponents::WrongFileMessage() const { return SNoComponentsInFile; }

// ---------------------------------------------------------------------------
// Mappings

void TRadMappings::Assign(const TGsObject& source) {
  const auto& s = GsCast<TRadMappings>(source);
  AutoMap = s.AutoMap;
  Components.Assign(s.Components);
  Keywords.Assign(s.Keywords);
}

bool TRadMappings::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TRadMappings*>(&other);
  return o && o->AutoMap == AutoMap && o->Components.IsEqual(Components) && o->Keywords.IsEqual(Keywords);
}

bool TRadMappings::IsDefaultAgainst(const TRadMappings* reference) const {
  return reference ? IsEqual(*reference) : Components.Count() == 0 && Keywords.Count() == 0;
}

void TRadMappings::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteBoolean(u"automap", AutoMap, true);
}

void TRadMappings::WriteChildren(TGsXmlFile& file) const {
  const TMapList* components = reference_ ? &reference_->Components : nullptr;
  // A list equal to its reference gets no element at all. Components and keywords are judged
  // separately, so a change in one does not cause the other to be written.
  if (!Components.IsDefaultAgainst(components)) {
    Components.SetReference(components);
    Components.WriteToXml(file);
    Components.SetReference(nullptr);
  }
  const TMapList* keywords = reference_ ? &reference_->Keywords : nullptr;
  if (!Keywords.IsDefaultAgainst(keywords)) {
    Keywords.SetReference(keywords);
    Keywords.WriteToXml(file);
    Keywords.SetReference(nullptr);
  }
}

void TRadMappings::ReadFromTag(TGsXmlTag& tag) {
  AutoMap = tag.Attributes.ReadBoolean(u"automap", true);
  if (TGsXmlTag* c = tag.FindTag(u"components")) Components.ReadFromTag(*c);
  if (TGsXmlTag* k = tag.FindTag(u"keywords")) Keywords.ReadFromTag(*k);
  // Component elements standing directly under the mapping are read after the nested lists, so
  // where both name the same component, these values are applied last.
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsMappingElement(child) || child->Name != u"component") continue;
    std::string name = WideToUtf8(child->Attributes.ReadString(u"name"));
    if (TMapComponent* existing = Components.Find(name)) {
      existing->ReadFromTag(*child);
    } else {
      auto item = std::make_unique<TMapComponent>();
      item->ReadFromTag(*child);
      Components.AddItem(std::move(item));
    }
  }
}

}  // namespace gs
