// How a property read from a source form becomes a link and a row of a
// component, and how the components of inherited forms and inline frames
// are merged in memory with those of the forms they come from.
#include <algorithm>

#include "formmodel/components/components.h"
#include "formmodel/components/controls.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/components/platform_values.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "project/targets/rad_target.h"
#include "project/targets/targets.h"

namespace gs {

namespace {

// Nil also for a target without a component mapping, so callers need only one test before asking
// it about a property.
const TRadTarget* MappingTarget(const TRadComponent& component) {
  const auto* target = dynamic_cast<const TRadTarget*>(component.GetItemTarget());
  return target && target->Components() ? target : nullptr;
}

// Compares the text of the class names. It guards the copying and row sharing below, where two
// items of the same name may be of different classes.
bool SameClass(const TGsObject& a, const TGsObject& b) { return std::string_view(a.ClassName()) == b.ClassName(); }

bool Building(const TRadComponent& component) {
  TDocument* document = component.GetDocument();
  return document && document->IsBuilding();
}

// A plain property (not inside a collection or a list) of that name.
bool IsPlain(const TRadProperty& property) { return property.GetIndexedPath() == property.GetName(); }

// Each platform keeps a boolean elsewhere: VCL in its own field, which GetInteger does not read,
// and .NET as text in which anything but "0" is true. Other properties count as true when their
// integer is not 0.
bool BooleanOf(const TRadProperty& property) {
  if (const auto* vcl = dynamic_cast<const TVclProperty*>(&property)) return vcl->Boolean;
  if (const auto* net = dynamic_cast<const TNetProperty*>(&property)) return net->GetBoolean();
  return property.GetInteger() != 0;
}

}  // namespace

// The native text is taken before the output text replaces it in the property; the other way round
// a translation would be stored as native. Marking the property handled makes NeedsRow refuse it,
// so the text gets no second row.
void LocalizeStringProperty(TStringLink& link, TRadProperty& property) {
  link.SetNative(property.GetString());
  if (link.WritesBack()) property.SetString(link.GetOutputText());
  property.MarkHandled();
}

// --- the class hooks of the base ---------------------------------------------------------------

void TRadComponent::ReadVclProperty(TRadProperty& property) {
  const AnsiString path = property.GetPath();
  // A non-visual component takes its position from Left and Top here. The properties are not
  // marked handled, so NeedsRow still decides about them.
  if (IsNonVisual()) {
    if (path == "Left") LeftProperty()->SetValue(static_cast<int>(property.GetInteger()));
    if (path == "Top") TopProperty()->SetValue(static_cast<int>(property.GetInteger()));
  }
  // IsPlain keeps out a Caption or Text inside a collection or list, which would otherwise
  // overwrite the component's own link. Such properties go on to NeedsRow and can get a row under
  // their indexed path.
  if ((path == "caption" || path == "Caption") && IsPlain(property) && !property.GetString().empty())
    LocalizeStringProperty(*caption_, property);
  else if (path == "Text" && IsPlain(property) && !property.GetString().empty())
    LocalizeStringProperty(*text_, property);
  else if (path == "Action")
    actionName_->SetValue(property.GetString());
  else if (path == "Enabled")
    enabled_->SetValue(BooleanOf(property));
}

void TRadComponent::ReadVbProperty(TRadProperty& property) {
  if (property.GetName() == "Caption")
    LocalizeStringProperty(*caption_, property);
  else if (property.GetName() == "Text")
    LocalizeStringProperty(*text_, property);
}

// The qualified call runs this class's version even when a derived class has its own
// ReadVbProperty.
void TRadComponent::ReadNetProperty(TRadProperty& property) { TRadComponent::ReadVbProperty(property); }

void TRadAction::ReadVclProperty(TRadProperty& property) {
  // The base hook runs first, so captions and the other common properties are read as for any
  // component. ShortCut is then marked handled because its own link has read it.
  TRadCustomHiddenComponent::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "ShortCut") {
    shortCut_->ReadProperty(property);
    property.MarkHandled();
  } else if (path == "ImageIndex") {
    imageIndex_->SetValue(static_cast<int>(property.GetInteger()));
  }
}

// --- entry points ---------------------------------------------------------------------------------

bool TRadComponent::IsPropertyLocalized(TRadProperty& property) {
  // Not a pure query: the target's verdict is stored in the property before the property is asked.
  // Without a mapping the property's own setting stands. An excluded component localizes nothing,
  // whatever the verdict.
  if (const TRadTarget* target = MappingTarget(*this))
    property.SetUnlocalized(!target->IsPropertyLocalized(GetTypeName(), property.GetPath()));
  return !IsExcluded() && property.IsLocalized();
}

// Decides whether a property that no class hook has dealt with gets a row of its own. A link made
// by the constructor rules it out, while a dynamic link from an earlier read does not, so reading
// again finds the same row. Font parts are accepted before the text tests, so an empty or excluded
// text does not stop them. Text needs content that the document does not exclude; other values
// need the target's mapping to include them.
bool TRadComponent::NeedsRow(const TRadProperty& property) const {
  if (property.IsHandled() || !property.GetLinkClass()) return false;
  const WideString name = Utf8ToWide(property.GetIndexedPath());
  if (const TLink* link = FindLink(name); link && !link->IsDynamic()) return false;
  if (property.IsFontPart()) return true;
  if (property.IsText()) {
    const WideString text = property.GetString();
    if (text.empty()) return false;
    TDocument* document = GetDocument();
    return !(document && document->IsExcludedText(text));
  }
  const TRadTarget* target = MappingTarget(*this);
  return target && target->IsPropertyIncluded(GetTypeName(), property.GetName());
}

// The indexed path is the key, so items of a list get separate links. A link that already exists
// is marked used; otherwise one is made of the property's link class.
TLink* TRadComponent::BindPropertyToRow(TRadProperty& property) {
  const WideString name = Utf8ToWide(property.GetIndexedPath());
  TLink* link = FindLink(name);
  if (link)
    link->MarkUsed();
  else
    link = FindOrCreateLink(name, property.GetLinkClass());
  if (link->IsStringLink())
    link->UpdateExclusion(property.GetString());
  else
    link->UpdateExclusion(WideString());
  // Outside a scan no value object exists and nothing is bound.
  TField* native = link->GetNativeField();
  if (!native) return link;
  // The source value must reach the native field before the output field is read back, since
  // ReadFromField overwrites the property. In a build, a native "Open" with the translation
  // "Öffnen" leaves "Open" in the row and "Öffnen" in the property. Without a translation the
  // property keeps its source value.
  property.WriteToField(native);
  if (Building(*this) && link->HasAnyTranslation()) property.ReadFromField(link->GetOutputField());
  return link;
}

void TRadComponent::ApplyVclProperty(TRadProperty& property) {
  const bool localized = IsPropertyLocalized(property);
  // Font.Charset goes on even when it is not localized, because ReadFontCharset may have to adapt
  // it in a build. The test is for the whole path, so the charset of a font with another name gets
  // no such exception.
  if (!localized && property.GetPath() != "Font.Charset") {
    ReadUnlocalizedVclProperty(property);
    return;
  }
  ReadVclProperty(property);
  if (!NeedsRow(property)) return;
  if (property.IsFontPart())
    ReadFontPart(property);
  else
    BindPropertyToRow(property);
}

// Unlike the VCL path, a property that is not localized is dropped without a hook, and font parts
// are bound as ordinary rows. The class hook comes before NeedsRow because it may mark the
// property handled.
void TRadComponent::ApplyVbProperty(TRadProperty& property) {
  if (!IsPropertyLocalized(property)) return;
  ReadVbProperty(property);
  if (NeedsRow(property)) BindPropertyToRow(property);
}

void TRadComponent::ApplyNetProperty(TRadProperty& property) {
  if (!IsPropertyLocalized(property)) return;
  ReadNetProperty(property);
  if (NeedsRow(property)) BindPropertyToRow(property);
}

// Matches the end of the path, so "TitleFont.Color" is treated like "Font.Color". Charset and
// pitch make no link. Every path through here marks the property handled, also when no link could
// be made.
void TRadComponent::ReadFontPart(TRadProperty& property) {
  const AnsiString path = property.GetPath();
  auto endsWith = [&path](std::string_view tail) {
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (endsWith("Font.Charset")) {
    ReadFontCharset(property, nullptr);
    return;
  }
  if (endsWith("Font.Pitch")) {
    property.MarkHandled();
    return;
  }
  const WideString name = Utf8ToWide(property.GetIndexedPath());
  TTarget* target = GetItemTarget();
  auto partLink = [&](TLinkClass linkClass, TFieldClass fieldClass) -> TLink* {
    // Nil means the part gets no link: the target excludes its data type, or a constructor's link
    // of another class holds the name.
    if (target && target->ExcludesDataType(fieldClass)) return nullptr;
    TLink* link = FindLink(name);
    // The callers cast the result statically, so a link whose class name differs must not be
    // returned.
    if (link && std::string_view(link->ClassName()) != linkClass->Name) {
      // A link the constructor made is kept; one of another class made by
      // reading gives way.
      if (!link->IsDynamic()) return nullptr;
      RemoveLink(link);
      link = nullptr;
    }
    return link ? link : FindOrCreateLink(name, linkClass);
  };
  const bool building = Building(*this);
  if (endsWith("Font.Color")) {
    if (auto* link = static_cast<TFontColorLink*>(
            partLink(LinkClassOf<TFontColorLink>(), TFontColorField::StaticFieldClass()))) {
      link->SetNative(property.GetColor());
      if (building && link->HasAnyTranslation()) property.SetColor(link->GetValue());
    }
  } else if (endsWith("Font.Height")) {
    if (auto* link =
            static_cast<TFontSizeLink*>(partLink(LinkClassOf<TFontSizeLink>(), TFontSizeField::StaticFieldClass()))) {
      // A form's font height may be negative, so the sign is dropped and the link holds a plain
      // point size. A translated size is turned back into a height by PointSizeToHeight.
      link->SetNative(std::abs(HeightToPointSize(static_cast<int>(property.GetInteger()))));
      if (building && link->HasAnyTranslation()) property.SetInteger(PointSizeToHeight(link->GetValue()));
    }
  } else if (endsWith("Font.Name")) {
    if (auto* link =
            static_cast<TFontNameLink*>(partLink(LinkClassOf<TFontNameLink>(), TFontNameField::StaticFieldClass()))) {
      // The name is stored as ANSI text; the same code page argument is used both ways so that it
      // converts back alike.
      link->SetNative(WideToAnsiCP(property.GetString(), 0));
      if (building && link->HasAnyTranslation()) property.SetString(AnsiToWideCP(link->GetValue(), 0));
    }
  } else if (endsWith("Font.Style")) {
    if (auto* link = static_cast<TFontStyleLink*>(
            partLink(LinkClassOf<TFontStyleLink>(), TFontStyleField::StaticFieldClass()))) {
      auto* vcl = dynamic_cast<TVclProperty*>(&property);
      // A property without a member list is recorded as having no styles.
      link->SetNativeFromNames(vcl && vcl->Members ? *vcl->Members : std::vector<WideString>());
      if (building && link->HasAnyTranslation() && vcl) {
        // The member list may not exist yet and is dereferenced next, so BeginSet has to create
        // it. Clearing it drops the native style names before the translated ones go in.
        if (!vcl->Members) vcl->BeginSet();
        vcl->Members->clear();
        link->GetValueNames(*vcl->Members);
      }
    }
  }
  property.MarkHandled();
}

void TRadComponent::ReadFontCharset(TRadProperty& property, const TValueFont* font) {
  TDocument* document = GetDocument();
  const IRadFormSettings* settings = RadFormSettingsOf(GetItemTarget());
  const TChangeFonts* replacement = settings ? settings->GetFontReplacement() : nullptr;
  auto* vcl = dynamic_cast<TVclProperty*>(&property);
  // The property changes only in a build whose target has font replacement switched on; otherwise
  // it is just marked handled.
  if (document && document->IsBuilding() && replacement && replacement->FontChange != fcNone) {
    const std::uint8_t charset =
        vcl ? vcl->GetCharset() : static_cast<std::uint8_t>(property.GetInteger());
    const std::uint8_t nativeCharset = LanguageCharset(document->DocumentLanguage());
    // Only the default charset (1) and the native language's own are replaced. With native charset
    // 204 and a current language of 128, both 1 and 204 become 128, while 2 stays.
    const bool keep = charset != 1 && charset != nativeCharset;
    // The font test needs a font; ReadFontPart passes nil, so from there the charset alone
    // decides. The settings cannot be nil here, as the replacement came from them.
    if (!keep && !(font && settings->IsFixedCharsetFont(font->Name))) {
      TLanguage* current = document->GetCurrentLanguage();
      const std::uint8_t target = current ? LanguageCharset(*current) : charset;
      if (vcl)
        vcl->SetCharset(target);
      else
        property.SetInteger(target);
    }
  }
  property.MarkHandled();
}

// --- inheritance ---------------------------------------------------------------------------------

std::unique_ptr<TRadComponent> TRadComponent::Clone() const {
  // Creating by class name gives the clone the real class of this component, which SameClass
  // relies on later.
  std::unique_ptr<TRadComponent> clone = CreateRadComponent(ClassName());
  clone->Assign(*this);
  return clone;
}

// The frame's form is looked for among the siblings of this component's node. The result is nil
// without a node or parent, or when the sibling found holds no form.
TRadComponent* TRadComponent::FindFrameForm(std::u16string_view name) const {
  TNode* node = GetNode();
  TNode* parent = node ? node->GetParent() : nullptr;
  TNode* sibling = parent ? parent->FindNode(name) : nullptr;
  auto* form = sibling ? dynamic_cast<TRadComponent*>(sibling->GetDataObject()) : nullptr;
  return form && form->IsForm() ? form : nullptr;
}

// Gives each inline child the content of the frame form its type names. The frame's own ancestors
// are merged for the time of the copy, so their content comes along, and taken out again
// afterwards. A form is never copied into itself.
void TRadComponent::MergeInlineFrames() {
  for (int i = 0; i < GetCount(); ++i) {
    TRadComponent* child = GetComponent(i);
    if (!child || child->GetPrefix() != cpInline) continue;
    TRadComponent* frame = FindFrameForm(Utf8ToWide(child->GetTypeName()));
    if (!frame || frame == this) continue;
    frame->MergeInherited();
    child->CopyFrom(*frame);
    frame->UnmergeInherited();
  }
}

// Here the source wins: its changed properties and filled links replace those of this component,
// whereas InheritFrom fills only gaps. Links share the source's row instead of copying it.
void TRadComponent::CopyFrom(const TRadComponent& source) {
  for (int i = 0; i < source.PropertyCount(); ++i) {
    const TProperty* theirs = source.GetProperty(i);
    if (theirs->IsUnchanged()) continue;
    TProperty* mine = FindProperty(theirs->GetName());
    if (mine && SameClass(*mine, *theirs)) mine->CopyFrom(*theirs);
  }
  for (int i = 0; i < source.LinkCount(); ++i) {
    TLink* theirs = source.GetLink(i);
    if (theirs->IsEmpty()) continue;
    TLink* mine = FindLink(theirs->GetName());
    if (mine && SameClass(*mine, *theirs)) mine->ShareRowOf(*theirs);
  }
  for (int i = 0; i < source.GetCount(); ++i) {
    const TRadComponent* child = source.GetComponent(i);
    if (!child) continue;
    std::unique_ptr<TRadComponent> clone = child->Clone();
    clone->SetNode(GetNode());
    // This mark is what RemoveInherited goes by when it takes the clones out again.
    clone->SetPrefix(cpCopied);
    // Adopt takes over the clone, so from here on only the returned pointer may be used.
    TRadComponent* added = Adopt(std::move(clone));
    if (child->GetView() && !added->GetView()) added->SetView(child->GetView());
    // The recursion brings over the links and the children further down.
    added->CopyFrom(*child);
  }
}

// Fills what this component leaves open from its ancestor; a changed property or a filled link of
// its own stays. Inline frames are merged first, so their values take precedence over the
// ancestor's.
void TRadComponent::InheritFrom(TRadComponent& ancestor) {
  MergeInlineFrames();
  for (int i = 0; i < PropertyCount(); ++i) {
    TProperty* mine = GetProperty(i);
    if (!mine->IsUnchanged()) continue;
    const TProperty* theirs = ancestor.FindProperty(mine->GetName());
    if (theirs && SameClass(*mine, *theirs) && !theirs->IsUnchanged()) mine->CopyFrom(*theirs);
  }
  for (int i = 0; i < LinkCount(); ++i) {
    TLink* mine = GetLink(i);
    if (!mine->IsEmpty()) continue;
    TLink* theirs = ancestor.FindLink(mine->GetName());
    if (theirs && SameClass(*mine, *theirs) && !theirs->IsEmpty()) mine->ShareRowOf(*theirs);
  }
  const int ancestorCount = ancestor.GetCount();
  for (int i = 0; i < ancestorCount; ++i) {
    const TRadComponent* child = ancestor.GetComponent(i);
    // A child that already exists under this name is not cloned; if it is marked inherited or
    // copied, the last loop merges it.
    if (!child || FindComponent(child->GetName())) continue;
    std::unique_ptr<TRadComponent> clone = child->Clone();
    clone->SetNode(GetNode());
    clone->SetPrefix(cpCopied);
    TRadComponent* added = Adopt(std::move(clone));
    // Only properties are copied here. The clone is marked cpCopied, so the loop below visits it
    // too and adds its links and children.
    for (int p = 0; p < child->PropertyCount(); ++p) {
      const TProperty* theirs = child->GetProperty(p);
      TProperty* mine = added->FindProperty(theirs->GetName());
      if (mine && SameClass(*mine, *theirs) && !theirs->IsUnchanged()) mine->CopyFrom(*theirs);
    }
  }
  for (int i = 0; i < GetCount(); ++i) {
    TRadComponent* child = GetComponent(i);
    // Children with another prefix belong to this form alone or are inline frames, merged above,
    // and take nothing from the ancestor.
    if (!child || (child->GetPrefix() != cpInherited && child->GetPrefix() != cpCopied)) continue;
    auto* theirs = dynamic_cast<TRadComponent*>(ancestor.FindGraphDeep(child->GetName(), GraphClassOf<TRadComponent>()));
    if (theirs && SameClass(*child, *theirs)) child->InheritFrom(*theirs);
  }
}

// Undoes InheritFrom and CopyFrom: copied properties revert, shared rows are detached and cloned
// children are removed.
void TRadComponent::RemoveInherited() {
  for (int i = 0; i < PropertyCount(); ++i) GetProperty(i)->RevertCopy();
  for (int i = 0; i < LinkCount(); ++i)
    if (TLink* link = GetLink(i); link->IsShared()) link->DetachShared();
  // Runs backwards because a removal shifts the children after it.
  for (int i = GetCount() - 1; i >= 0; --i) {
    TRadComponent* child = GetComponent(i);
    if (child && child->GetPrefix() == cpCopied) RemoveChild(child);  // the held child is freed here
  }
  // Comes after the removal, so only the children that stay are visited.
  for (int i = 0; i < GetCount(); ++i)
    if (TRadComponent* child = GetComponent(i)) child->RemoveInherited();
}

}  // namespace gs
