/*
 * Writes option objects as XML elements, reads them back, and supplies the bases that option
 * sections build on. WriteToXml drives the writing: it asks the object for its kind, gathers the
 * attributes, then lets the object write its children between the tags. Reading enters through
 * LoadFromTag or LoadFromChildTag and ends in the virtual ReadFromTag. TKeptElement and
 * TKeptSection hold clones of parsed elements, and TGuiOptions keeps its font list in the same
 * way.
 */
#include "project/options/options_platform.h"
#include "platform/ascii_text.h"

#include <filesystem>
#include <system_error>

namespace gs {

// --- protocol -----------------------------------------------------------------

void TOptionsObject::WriteToXml(TGsXmlFile& xml, const WideString& tagName) const {
  if (GetTagKind() == okNone) return;
  const WideString name = tagName.empty() ? GetTagName() : tagName;
  TGsXmlAttributes attributes;
  // Attributes are collected before any output because they are written as part of the opening
  // tag.
  WriteBaseAttributes(attributes);
  WriteAttributes(attributes);
  // okEmpty skips WriteChildren, so an override of GetTagKind must not return it while there are
  // children to write. The start and end tag of one case get the same flag: false for inline, true
  // for block.
  switch (GetTagKind()) {
    case okNone:
      break;
    case okEmpty:
      xml.WriteEmptyTag(name, &attributes);
      break;
    case okInline:
      xml.WriteStartTag(name, &attributes, false);
      WriteChildren(xml);
      xml.WriteEndTag(false);
      break;
    case okBlock:
      xml.WriteStartTag(name, &attributes, true);
      WriteChildren(xml);
      xml.WriteEndTag(true);
      break;
  }
}

void TOptionsObject::LoadFromChildTag(TGsXmlTag* tag, std::u16string_view name) {
  if (!tag) return;
  // An empty name means that the object's data sits on the given tag itself. Otherwise
  // ChildElement may yield nullptr, which LoadFromTag ignores.
  if (name.empty()) {
    LoadFromTag(tag);
    return;
  }
  LoadFromTag(ChildElement(*tag, name));
}

// Both element kinds count, so an element without content is found just like one with children.
bool IsElement(const TGsXmlTag& tag) { return tag.Kind == xnElement || tag.Kind == xnEmptyElement; }

// Looks at direct children only and returns a pointer into the given tree, not a copy.
TGsXmlTag* ChildElement(TGsXmlTag& tag, std::u16string_view name) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (IsElement(*child) && child->Name == name) return child;
  }
  return nullptr;
}

// The pointers refer to the children themselves, so the vector must not be used after the tree is
// gone.
std::vector<TGsXmlTag*> ChildElements(TGsXmlTag& tag, std::u16string_view name) {
  std::vector<TGsXmlTag*> out;
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (IsElement(*child) && child->Name == name) out.push_back(child);
  }
  return out;
}

std::vector<TGsXmlTag*> ElementChildren(TGsXmlTag& tag) {
  std::vector<TGsXmlTag*> out;
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (IsElement(*child)) out.push_back(child);
  }
  return out;
}

namespace {

// Two parsed elements with the same name, attributes and children.
bool SameTag(const TGsXmlTag& a, const TGsXmlTag& b) {
  if (a.Name != b.Name || a.Kind != b.Kind || a.Value != b.Value) return false;
  // Equal counts let the loops below index both tags with one counter. Attributes are compared by
  // position, so a="1" b="2" differs from b="2" a="1".
  if (a.Attributes.Count() != b.Attributes.Count() || a.ChildCount() != b.ChildCount()) return false;
  for (int i = 0; i < a.Attributes.Count(); ++i) {
    const TGsXmlAttribute* x = a.Attributes.GetItem(i);
    const TGsXmlAttribute* y = b.Attributes.GetItem(i);
    if (x->Name != y->Name || x->Value != y->Value) return false;
  }
  for (int i = 0; i < a.ChildCount(); ++i)
    if (!SameTag(*a.GetChild(i), *b.GetChild(i))) return false;
  return true;
}

}  // namespace



// --- kept elements and sections --------------------------------------------------

TKeptElement& TKeptElement::operator=(const TKeptElement& other) {
  // The clone gives this object its own tree, and copying from an empty element empties this one.
  // The copy constructor runs through here too.
  if (this != &other) tag_ = other.tag_ ? other.tag_->CloneTag() : nullptr;
  return *this;
}

void TKeptElement::Write(TGsXmlFile& xml) const {
  if (tag_) xml.WriteNode(*tag_, true);
}

bool TKeptElement::operator==(const TKeptElement& other) const {
  // Two empty elements are equal, an empty and a filled one are not; past this line both pointers
  // can be dereferenced.
  if (!tag_ || !other.tag_) return !tag_ && !other.tag_;
  return SameTag(*tag_, *other.tag_);
}

TKeptSection& TKeptSection::operator=(const TKeptSection& other) {
  if (this == &other) return *this;
  tagName_ = other.tagName_;
  attributes_ = other.attributes_;
  children_ = other.children_;
  return *this;
}

// Takes over the content but not tagName_, unlike operator=, so the section goes on writing under
// its own name. IsEqual likewise leaves the name out.
void TKeptSection::Assign(const TGsObject& source) {
  const auto& other = GsCast<TKeptSection>(source);
  attributes_ = other.attributes_;
  children_ = other.children_;
}

bool TKeptSection::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TKeptSection*>(&other);
  return o && attributes_ == o->attributes_ && children_ == o->children_;
}

void TKeptSection::SetDefaults() {
  attributes_.clear();
  children_.clear();
}

void TKeptSection::WriteAttributes(TGsXmlAttributes& attributes) const {
  for (const auto& [name, value] : attributes_) attributes.AddString(name, value);
}

void TKeptSection::WriteChildren(TGsXmlFile& xml) const {
  for (const TKeptElement& child : children_) child.Write(xml);
}

void TKeptSection::ReadFromTag(TGsXmlTag& tag) {
  // Both lists are emptied first, so reading a second time replaces the content and does not add
  // to it.
  attributes_.clear();
  children_.clear();
  for (int i = 0; i < tag.Attributes.Count(); ++i) {
    const TGsXmlAttribute* a = tag.Attributes.GetItem(i);
    attributes_.emplace_back(a->Name, a->Value);
  }
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (child->Kind == xnWhiteSpace) continue;  // the writer lays the file out itself
    children_.emplace_back();
    // Keep clones the child, so the section does not depend on the parsed document afterwards.
    // Text and comments are kept as well, since only white space is skipped.
    children_.back().Keep(*child);
  }
}

// --- platform bases ----------------------------------------------------------------

bool TPlatformOptions::IsFileMissing(const std::string& path) {
  if (path.empty()) return true;
  std::error_code ec;
  // A folder, or a path whose query fails, counts as missing, since is_regular_file then returns
  // false.
  return !std::filesystem::is_regular_file(path, ec);
}

void TGuiOptions::Assign(const TGsObject& source) {
  // The fonts lie outside the field table and need their own copy.
  fonts_ = GsCast<TGuiOptions>(source).fonts_;
  GsAssignFields(GetFieldTable(), *this, source);
}

bool TGuiOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TGuiOptions*>(&other);
  return o && fonts_ == o->fonts_ && TOptionsObject::IsEqual(other);
}

void TGuiOptions::WriteChildren(TGsXmlFile& xml) const { fonts_.Write(xml); }

void TGuiOptions::LoadFontsInto(TPurposeFonts& fonts) const {
  // With no fonts kept, Get returns nullptr and there would be nothing to clone.
  if (fonts_.Empty()) return;
  // Reading takes a mutable element; the kept one stays as read.
  std::unique_ptr<TGsXmlTag> copy = fonts_.Get()->CloneTag();
  fonts.LoadFromTag(copy.get());
}

void TGuiOptions::ReadFromTag(TGsXmlTag& tag) {
  GsReadFields(*this, tag.Attributes);
  // The list is stored as a clone and not interpreted. When the tag has no fonts element, an
  // earlier list stays in place.
  if (TGsXmlTag* fonts = ChildElement(tag, u"fonts")) fonts_.Keep(*fonts);
}

// --- database ------------------------------------------------------------------------

const TGsTypeInfo& DatabaseTypeInfo() {
  // The names must follow the order of TOptionsDatabaseType, because ReadFromTag casts the number
  // it gets straight to that enum: dtOracle is at index 4, the value of odtOracle.
  static const TGsTypeInfo info{u"TGsDatabaseType",
                                TGsTypeInfo::kEnumeration,
                                {u"dtDbisam", u"dtInterbase", u"dtMySql322", u"dtMySql323", u"dtOracle", u"dtDb2",
                                 u"dtAccess", u"dtAdo", u"dtParadox", u"dtDbase", u"dtBde", u"dtMySQL",
                                 u"dtZeosDriver", u"dtTradOS", u"dtGsTMServer"}};
  return info;
}

void TDatabaseOptions::Assign(const TGsObject& source) {
  DatabaseType = GsCast<TDatabaseOptions>(source).DatabaseType;
}

bool TDatabaseOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TDatabaseOptions*>(&other);
  return o && o->DatabaseType == DatabaseType;
}

void TDatabaseOptions::WriteAttributes(TGsXmlAttributes& attributes) const {
  // odtDbisam is passed as the default here and is also what ReadFromTag falls back on, so the two
  // must change together.
  attributes.WriteInteger(u"databasetype", DatabaseType, odtDbisam);
}

void TDatabaseOptions::ReadFromTag(TGsXmlTag& tag) {
  int value = tag.Attributes.ReadEnum(u"databasetype", odtDbisam, &DatabaseTypeInfo());
  // The range is checked before the cast: 14 becomes odtGsTMServer, while 15 or -1 becomes
  // odtDbisam. A type added at the end of the enum needs this upper bound moved.
  DatabaseType = value >= odtDbisam && value <= odtGsTMServer ? static_cast<TOptionsDatabaseType>(value) : odtDbisam;
}

}  // namespace gs
