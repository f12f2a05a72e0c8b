/*
 * Implements the components of a form: their text links, XML storage, XLIFF export, painting,
 * popup menu and the registry that creates them by class name. Loading walks the nested component
 * tags, maps each class name, creates the object through the registry and lets it load itself. A
 * changed text is measured by its link, which then has the component repainted and arranged.
 * Actions are stored by name and become pointers in Refresh. Classes must be registered before the
 * first creation by name, which a static object at the end does at start-up.
 */
#include "formmodel/components/components.h"

#include <functional>

#include "formmodel/mapping/component_mapping_lookup.h"
#include "formmodel/components/component_strings.h"
#include "foundation/object_strings.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel/graph/look.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/components/controls.h"
#include "foundation/xliff_file.h"
#include "platform/dialog_registry.h"
#include "foundation/statuses.h"
#include "foundation/scope_exit.h"
#include "project/document/document.h"
#include "project/targets/targets.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "platform/unicode.h"

namespace gs {

// Writing and reading the prefix attribute both use this one table, so its entries have to stay in
// step with TRadComponentPrefix.
const TGsTypeInfo RadComponentPrefixType{
    u"TRadComponentPrefix", TGsTypeInfo::kEnumeration, {u"cpObject", u"cpInherited", u"cpInline", u"cpCopied"}};

// --- TTextLink -----------------------------------------------------------------------------

TTextLink::TTextLink() = default;

// A source of another link class passes on only what the base class copies; alignment and layout
// are taken only from another TTextLink.
void TTextLink::Assign(const TGsObject& source) {
  TStringLink::Assign(source);
  if (const auto* s = dynamic_cast<const TTextLink*>(&source)) {
    Alignment = s->Alignment;
    Layout = s->Layout;
  }
}

// Null when the link's item is not a TRadComponent, which is why the callers test the result.
TRadComponent* TTextLink::GetComponent() const { return dynamic_cast<TRadComponent*>(GetItem()); }

void TTextLink::DoChange() {
  TStringLink::DoChange();
  TRadComponent* component = GetComponent();
  if (!component) return;
  TDocument* document = component->GetDocument();
  // While the document loads, texts change one after another, so measuring and arranging are
  // skipped.
  if (document && document->IsLoading()) return;
  Measure();
  // Invalidated before and after Arrange, so that both the old and the new area are repainted if
  // the component moves or changes size.
  component->Invalidate();
  component->Arrange();
  component->Invalidate();
}

// Sets up the canvas as for drawing and then measures the display text. Without a look or a canvas
// the previous size stays.
void TTextLink::Measure() {
  TRadComponent* component = GetComponent();
  TLook* look = component ? component->GetLook() : nullptr;
  if (!look || !look->Canvas) return;
  // Comes first, so that the link's own brush and font settings are applied on top of it.
  component->PrepareCanvas();
  TBrush& brush = look->GetBrush();
  brush.Color = component->GetColor();
  brush.Style = BrushStyle;
  if (Font) {
    TCanvasFont& font = look->GetFont();
    font.Color = Font->Color;
    if (!Font->Name.empty()) font.Name = Font->Name;
    // An empty name or a size of 0 means "not set" and keeps what the canvas font already has.
    if (Font->GetRoundedSize() != 0) font.Size = Font->GetRoundedSize();
    font.Style = Font->Style;
  }
  const WideString text = GetDisplayText();
  if (WordWrap) {
    // With word wrap TextWidth is an input and only the height is computed: a width of 100 stays
    // 100 while the height grows with the number of lines.
    TextHeight = component->CalcTextHeight(TextWidth, text, dtWordBreak);
  } else {
    TSize size = component->CalcTextSize(text, 0);
    TextWidth = size.cx;
    TextHeight = size.cy;
  }
}

// Draws the text in the rectangle that Measure and the layout have set, relative to the client
// origin of the component.
void TTextLink::Draw() {
  TRadComponent* component = GetComponent();
  TLook* look = component ? component->GetLook() : nullptr;
  if (!look || !look->Canvas) return;
  const WideString text = GetDisplayText();
  if (text.empty()) return;
  unsigned flags = dtWordBreak;
  if (!ShowPrefix) flags |= dtNoPrefix;
  // Alignment 0 is the leading side, 1 the trailing side and 2 the centre. Right-to-left mirrors
  // the sides: 0 sets dtRight there, while 1 sets it in left-to-right.
  if (!look->IsRightToLeft()) {
    if (Alignment == 1) flags |= dtRight;
    if (Alignment == 2) flags |= dtCenter;
  } else {
    if (Alignment == 0) flags |= dtRight;
    if (Alignment == 2) flags |= dtCenter;
  }
  // As in Win32 DrawText, vertical centring and bottom alignment work only for single-line text,
  // so both layouts add dtSingleLine.
  if (Layout == 1) flags |= dtSingleLine | dtVCenter;
  if (Layout == 2) flags |= dtSingleLine | dtBottom;
  TCanvasFont& font = look->GetFont();
  if (Font) {
    font.Color = Font->Color;
    if (!Font->Name.empty()) font.Name = Font->Name;
    if (Font->GetRoundedSize() != 0) font.Size = Font->GetRoundedSize();
    font.Style = Font->Style;
  }
  TDocument* document = component->GetGraphDocument();
  // The special colour needs a row and is not used while the document shows native texts; having
  // no document counts as not showing them.
  const bool untranslated = GetRow() && IsUntranslated() && !(document && document->GetViewNatives());
  if (untranslated) font.Color = EnvironmentGraph().UntranslatedFontColor;
  look->GetBrush().Style = BrushStyle;
  const int x = component->GetViewClientLeft() + TextLeft;
  const int y = component->GetViewClientTop() + TextTop;
  const std::uint32_t codePage = component->GetCodePage();
  // Disabled text is drawn twice for an engraved effect: a text at (10, 5) first appears in the
  // highlight colour at (11, 6), then in its final colour at (10, 5).
  if (!component->EnabledProperty()->GetValue()) {
    font.Color = SystemColor(20);  // clBtnHighlight
    look->DrawTextXYWH(x + 1, y + 1, TextWidth, TextHeight, text, flags, codePage);
    // An untranslated text keeps its marking colour even when the component is disabled.
    font.Color = untranslated ? EnvironmentGraph().UntranslatedFontColor : clGrayText;
  }
  look->DrawTextXYWH(x, y, TextWidth, TextHeight, text, flags, codePage);
}

// --- TRadComponent ------------------------------------------------------------------------

TRadComponent::TRadComponent() {
  left_ = AddStoredProperty<TIntegerProperty>(*this, u"Left");
  top_ = AddStoredProperty<TIntegerProperty>(*this, u"Top");
  actionName_ = AddStoredProperty<TStringProperty>(*this, u"Action");
  enabled_ = AddStoredProperty<TBooleanProperty>(*this, u"Enabled");
  // A file without this attribute has to read as enabled, since an absent attribute takes the
  // default.
  enabled_->SetDefault(true);
  tag_ = AddStoredProperty<TIntegerProperty>(*this, u"Tag");
  // The cast is unchecked: it relies on the links named Caption and Text being of class TTextLink.
  caption_ = static_cast<TTextLink*>(FindOrCreateLink(u"Caption", LinkClassOf<TTextLink>()));
  text_ = static_cast<TTextLink*>(FindOrCreateLink(u"Text", LinkClassOf<TTextLink>()));
  // Links of the constructor are found again by name when a file is read.
  caption_->SetDynamic(false);
  text_->SetDynamic(false);
  // PaintForeground skips links that are not Drawn, so neither text is painted until Drawn is
  // switched on.
  caption_->Drawn = false;
  text_->Drawn = false;
  // The handlers capture this, so the links must not call them once the component is gone.
  caption_->OnChange() = [this](TLink&) { CaptionChanged(); };
  text_->OnChange() = [this](TLink&) { TextChanged(); };
}

// Frees the links while this part of the object still exists, because their change handlers refer
// to it.
TRadComponent::~TRadComponent() { FreeLinks(); }

// The action pointer is not copied here; Refresh finds it again from the stored name.
void TRadComponent::Assign(const TGsObject& source) {
  TGraph::Assign(source);
  if (const auto* s = dynamic_cast<const TRadComponent*>(&source)) {
    excluded_ = s->excluded_;
    replaced_ = s->replaced_;
    prefix_ = s->prefix_;
  }
}

void TRadComponent::SetExcluded(bool excluded) {
  // Setting the same value again must not mark the component as modified.
  if (excluded == excluded_) return;
  excluded_ = excluded;
  Modified();
}

// The pointer is not owned. Passing null clears it and leaves the caption's row as it is.
void TRadComponent::SetAction(TRadAction* action) {
  if (action == action_) return;
  action_ = action;
  ActionChanged();
}

void TRadComponent::ActionChanged() {
  if (!action_) return;
  TTextLink* source = action_->GetCaptionLink();
  // The caption shares the row of the action's caption, so both show one translation. Nothing is
  // shared if the action has no row yet or if the source is this very caption.
  if (source && source->GetRow() && source != caption_) caption_->ShareRowOf(*source);
}

// Decides between a tag with content and an empty one. A component with no stored child, and whose
// links are all unstored, empty or shared, gets the empty tag.
TGsXmlTagKind TRadComponent::GetTagKind() const {
  for (int i = 0; i < LinkCount(); ++i) {
    const TLink* link = GetLink(i);
    if (link->IsStored() && !link->IsEmpty() && !link->IsShared()) return xkBlock;
  }
  for (int i = 0; i < GetCount(); ++i)
    if (const TRadComponent* child = GetComponent(i); child && child->IsStored()) return xkBlock;
  return xkEmpty;
}

void TRadComponent::WriteBaseAttributes(TGsXmlAttributes& attributes) const {
  TGraph::WriteBaseAttributes(attributes);
  // The defaults false and cpObject must match those in ReadFromTag, because an omitted attribute
  // is read back as the default.
  attributes.WriteBoolean(u"excluded", excluded_, false);
  attributes.WriteEnum(u"prefix", prefix_, &RadComponentPrefixType, cpObject);
}

void TRadComponent::WriteChildren(TGsXmlFile& file) const {
  TGraph::WriteChildren(file);
  for (int i = 0; i < GetCount(); ++i) {
    const TRadComponent* child = GetComponent(i);
    // The same test as in GetTagKind; if they differed, a child could be written into a tag
    // announced as empty.
    if (child && child->IsStored()) child->WriteToXml(file);
  }
}

void TRadComponent::ReadFromTag(TGsXmlTag& tag) {
  TGraph::ReadFromTag(tag);
  // A property whose attribute is absent takes its default and counts as
  // seen, as the typed read does.
  for (int i = 0; i < PropertyCount(); ++i) {
    TProperty* p = GetProperty(i);
    if (!tag.Attributes.Find(p->GetAttributeName())) p->ReadAttribute(tag.Attributes);
  }
  excluded_ = tag.Attributes.ReadBoolean(u"excluded", false);
  prefix_ = static_cast<TRadComponentPrefix>(tag.Attributes.ReadEnum(u"prefix", cpObject, &RadComponentPrefixType));
  for (int i = 0; i < tag.ChildCount(); ++i) {
    // Other child tags are passed over here; only component elements become children.
    TGsXmlTag* child = tag.GetChild(i);
    if ((child->Kind == xnElement || child->Kind == xnEmptyElement) && child->Name == u"component")
      ReadChildComponent(*child);
  }
}

// Creates one child from its tag. A tag without a name, or whose class stays unknown, is skipped
// without an error.
void TRadComponent::ReadChildComponent(TGsXmlTag& child) {
  const WideString name = child.Attributes.ReadString(u"name");
  AnsiString className = WideToUtf8(child.Attributes.ReadString(u"class"));
  if (TDocument* document = GetDocument()) className = document->MapClassName(className);
  std::unique_ptr<TGraph> graph;
  if (className.empty()) {
    // With no class in the tag, the default child class supplies both the object and the class
    // name; that object is reused below instead of creating a second one.
    if (TGraphFactory factory = GetChildClass()) {
      graph = factory();
      if (graph) className = graph->ClassName();
    }
  }
  if (name.empty() || className.empty()) return;
  if (!graph) graph = CreateRadComponent(className);
  // Set before loading, so that the child already belongs to this node when its own content is
  // read.
  if (TElement* element = dynamic_cast<TElement*>(graph.get())) element->SetNode(GetNode());
  // Ownership passes to Adopt and the returned pointer is only borrowed. Adopting before loading
  // gives the child its parent while its nested components are read.
  TGraph* added = Adopt(std::move(graph));
  added->LoadFromTag(&child);
}

WideString TRadComponent::GetFullName() const {
  // Built from the inside out, stopping below the picture: Button1, then Panel1.Button1, then
  // Form1.Panel1.Button1.
  WideString result;
  for (const TGraph* g = this; g && !dynamic_cast<const TGraphPicture*>(g); g = g->GetParent())
    result = result.empty() ? g->GetName() : g->GetName() + u"." + result;
  return result;
}

// Maps a row of an older form, stored with id Text but named Caption, to the Caption link; other
// ids pass unchanged.
AnsiString TRadComponent::MapOldRowName(const AnsiString& id, const AnsiString& name) const {
  if (id == "Text" && name == "Caption") return "Caption";
  return id;
}

void TRadComponent::GetOldRowLinkClass(AnsiString& className, const AnsiString& name) const {
  if (name == "Font") className = TFontLink::StaticClassName();
}

// A non-visual component ignores the focus request, except for TRadVisibleComponent and its
// descendants.
void TRadComponent::FocusLink(TRow& row) {
  if (!IsNonVisual() || dynamic_cast<TRadVisibleComponent*>(this)) TGraph::FocusLink(row);
}

void TRadComponent::ShowProperties() {
  std::unique_ptr<IComponentPropertiesDialog> dialog = Dialogs().TryCreate<IComponentPropertiesDialog>();
  // Null when no such dialog is available; the command then does nothing.
  if (!dialog) return;
  TDocument* document = GetDocument();
  dialog->Execute(*this, document ? document->GetCurrentLanguageIndex() : 0);
}

void TRadComponent::OpenMapping() {
  auto* editor = dynamic_cast<IComponentMappingEditor*>(GetItemTarget());
  // The type name is passed, not the component, so the mapping is edited for the type.
  if (editor && editor->HasComponentMapping()) editor->EditComponentMapping(GetTypeName());
}

void TRadComponent::BuildPopupMenu(IGsPopupMenu& menu) {
  TGraph::BuildPopupMenu(menu);
  TGraphView* view = GetView();
  if (!view) return;
  if (view->SelectionCount() == 1) {
    // Mapping is offered for a single selected component only, and not for the form itself or an
    // unmapped one.
    if (!IsForm() && !IsUnmapped())
      menu.AddItem({LoadResString(SMapComponentMenu), "ComponentMapping", [this] { OpenMapping(); }});
    menu.AddItem({LoadResString(SComponentPropertiesMenu), "ComponentProperties", [this] { ShowProperties(); }});
  }
  // The commands act on the selection as it is when they are chosen.
  auto eachSelected = [view](const std::function<void(TGraph&)>& act) {
    // Works on a copy, because an action may change the selection while the loop runs. The view is
    // captured as a plain pointer and must outlive the menu.
    const std::vector<TGraph*> selected = view->Selection();
    for (TGraph* graph : selected) act(*graph);
  };
  // The item depends on the status of this component, but the command then handles the whole
  // selection.
  if (GetStatus() == rsNew) {
    menu.AddItem({LoadResString(SClearNewStatusMenu), "ComponentClearNewStatus", [this, eachSelected] {
                    TDocument* document = GetDocument();
                    if (document) document->BeginUpdate();
                    // Ends the update even if accepting a status throws, so BeginUpdate and
                    // EndUpdate stay paired.
                    TGsScopeExit endUpdate([document] {
                      if (document) document->EndUpdate();
                    });
                    eachSelected([](TGraph& graph) { graph.AcceptStatuses(TRowStatuses{rsNew}); });
                  }});
  }
  IGsPopupMenu& statuses = menu.AddSubmenu(LoadResString(SComponentStatusMenu), "ComponentStatus");
  // The check mark shows the status of this component, while choosing an entry sets it on each
  // selected one. The callback captures status by value, since the loop variable is gone by then.
  for (TRowStatus status : {rsNew, rsUnused, rsInUse, rsChanged}) {
    IGsPopupMenu::TEntry entry{RowStatusNames[status], "ComponentStatus",
                               [status, eachSelected] { eachSelected([status](TGraph& graph) { graph.SetStatus(status); }); }};
    entry.Checked = GetStatus() == status;
    // Unused is listed so that it can be shown as the current status, but it cannot be chosen.
    entry.Enabled = status != rsUnused;
    entry.Tag = static_cast<int>(status);
    statuses.AddItem(entry);
  }
}

void TRadComponent::Refresh() {
  TGraph::Refresh();
  // Cleared before the search, so an unknown name leaves no old pointer behind. It also keeps
  // SetAction from returning early when the same action is found, so the caption row is shared
  // anew.
  action_ = nullptr;
  const WideString& actionName = actionName_->GetValue();
  if (actionName.empty()) return;
  // The search starts at the root because the action may sit anywhere in the tree.
  if (auto* action = dynamic_cast<TRadAction*>(GetRoot()->FindGraphDeep(actionName))) SetAction(action);
}

void TRadComponent::WriteXliffAttributes(TGsXmlAttributes& attributes) const {
  attributes.AddString(u"id", GetName());
  attributes.AddString(u"restype", Utf8ToWide(GetTypeKeyword()));
  attributes.AddString(u"resname", GetName());
}

void TRadComponent::WriteXliffUnits(TXliffFile& file) const {
  for (int i = 0; i < LinkCount(); ++i) WriteXliffUnit(file, GetLink(i));
}

// Writes the component's own units and then one group per child, recursively. The top component
// gets no group here; that is left to the caller.
void TRadComponent::WriteXliff(TXliffFile& file) const {
  WriteXliffUnits(file);
  for (int i = 0; i < GetCount(); ++i) {
    const TRadComponent* child = GetComponent(i);
    if (!child) continue;
    TGsXmlAttributes attributes;
    child->WriteXliffAttributes(attributes);
    file.BeginGroup(attributes);
    child->WriteXliff(file);
    file.EndGroup();
  }
}

bool TRadComponent::IsVisible() const {
  // Non-visual components appear only while goShowComponents is on; an excluded component is
  // hidden in either case.
  if (IsNonVisual() && !EnvironmentGraph().Has(goShowComponents)) return false;
  return TGraph::IsVisible() && !excluded_;
}

void TRadComponent::Measure() {
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* link = dynamic_cast<TTextLink*>(GetLink(i))) link->Measure();
  TGraph::Measure();
}

void TRadComponent::PaintForeground() {
  TGraph::PaintForeground();
  // Unused components keep their shape but show no text.
  if (GetStatus() == rsUnused) return;
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* link = dynamic_cast<TTextLink*>(GetLink(i)); link && link->Drawn) link->Draw();
}

void TRadComponent::PaintControl() {
  // Only non-visual components get the generic drawing; for visual ones nothing is painted here.
  if (!IsNonVisual()) return;
  TLook* look = GetLook();
  if (!look) return;
  TRect r = GetViewRect();
  look->DrawComponent(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TRadComponent::PaintOverlay() {
  // The status and "Inherited" marks are bitmaps of the program's resources,
  // drawn by the view's painter.
}

// Width and height are ignored, as only a position is stored at this level.
void TRadComponent::SetBounds(int left, int top, int, int) {
  // Applies only to a component outside a document; inside one the call has no effect.
  if (GetDocument()) return;
  if (left == GetLeft() && top == GetTop()) return;
  // Invalidated at the old position and, after the two values change, again at the new one.
  Invalidate();
  left_->SetValue(left);
  top_->SetValue(top);
  Invalidate();
}

// Null also for a child that is a graph but not a TRadComponent, so loops over children must test
// it.
TRadComponent* TRadComponent::GetComponent(int index) const { return dynamic_cast<TRadComponent*>(GetGraph(index)); }

// Looks at direct children only and returns the first match; an empty class name matches any type.
TRadComponent* TRadComponent::FindComponent(std::u16string_view name, const AnsiString& className) const {
  for (int i = 0; i < GetCount(); ++i) {
    TRadComponent* c = GetComponent(i);
    if (!c || std::u16string_view(c->GetName()) != name) continue;
    if (!className.empty() && c->GetTypeName() != className) continue;
    return c;
  }
  return nullptr;
}

// The search begins with the component itself, so a form returns itself; null means there is no
// form above.
TRadComponent* TRadComponent::GetForm() {
  for (TGraph* g = this; g; g = g->GetParent())
    if (auto* c = dynamic_cast<TRadComponent*>(g); c && c->IsForm()) return c;
  return nullptr;
}

unsigned TRadComponent::GetFormOptions() const {
  if (const IRadFormSettings* settings = RadFormSettingsOf(GetItemTarget())) return settings->GetRadFormOptions();
  // Used when the target has no form settings. Each option is a bit at its ordinal: ordinals 1 and
  // 3 would give 2 + 8 = 10.
  return (1u << foScanImages) | (1u << foSetBidi);
}

void TRadComponent::SetStoredText(const WideString& text) {
  // Outside a scan or a load no row is made: the text stays in the link.
  text_->SetNative(text);
}

// The caption wins; the text link counts only while the caption shows nothing.
TTextLink* TRadComponent::GetShownTextLink() const { return caption_->GetDisplayText().empty() ? text_ : caption_; }

// Returns the character after the first ampersand: "&File" gives F.
char16_t TRadComponent::GetHotKey() const {
  const WideString text = GetShownTextLink()->GetDisplayText();
  const std::size_t amp = text.find(u'&');
  // No ampersand, or one at the very end with nothing after it, means no hotkey.
  if (amp == WideString::npos || amp + 1 >= text.size()) return 0;
  const char16_t next = text[amp + 1];
  // A doubled ampersand stands for a literal one, so "R&&D" gives 0.
  return next == u'&' ? 0 : next;
}

bool TRadComponent::TextIsNative() const {
  // A translation equal to the native text counts as native, just like a missing one.
  auto native = [](const TTextLink* link) { return !link->IsTranslated() || link->TranslationEqualsNative(); };
  return native(caption_) && native(text_);
}

void TRadComponent::ClearTextTranslations() {
  caption_->ClearTranslation();
  text_->ClearTranslation();
}

// Clears all links, not only caption and text, and goes down through the children.
void TRadComponent::ClearTranslations() {
  for (int i = 0; i < LinkCount(); ++i) GetLink(i)->ClearTranslation();
  for (int i = 0; i < GetCount(); ++i)
    if (TRadComponent* c = GetComponent(i)) c->ClearTranslations();
  if (GetView()) Invalidate();
}

// --- the small classes -------------------------------------------------------------------------

WideString TRadTemporaryComponent::GetDisplayName() const { return LoadResString(STemporaryComponentName); }
// The display names are looked up at each call and not kept in the object.
WideString TRadHiddenComponent::GetDisplayName() const { return LoadResString(SHiddenComponentName); }
WideString TRadHiddenComponent::GetDescription() const { return LoadResString(SHiddenComponentDescription); }
WideString TRadVisibleComponent::GetDisplayName() const { return LoadResString(SVisibleComponentName); }
WideString TRadVisibleComponent::GetDescription() const { return LoadResString(SVisibleComponentDescription); }
WideString TRadActionList::GetDisplayName() const { return LoadResString(SActionListName); }
WideString TRadField::GetDisplayName() const { return LoadResString(SFieldName); }

TRadAction::TRadAction() {
  imageIndex_ = AddStoredProperty<TIntegerProperty>(*this, u"ImageIndex");
  shortCut_ = static_cast<TShortCutLink*>(FindOrCreateLink(u"ShortCut", LinkClassOf<TShortCutLink>()));
  shortCut_->SetDynamic(false);
}

WideString TRadAction::GetDisplayName() const { return LoadResString(SActionName); }

// The base class handles the new parent first; list_ is a typed shortcut to a parent that is an
// action list.
void TRadAction::ParentChanged() {
  TRadCustomHiddenComponent::ParentChanged();
  if (auto* list = dynamic_cast<TRadActionList*>(GetParent())) list_ = list;
}

// --- registry ------------------------------------------------------------------------------------

TRadComponentFactory& TRadComponentFactory::Instance() {
  // Created on first use, which matters because registration already runs from a static
  // initializer.
  static TRadComponentFactory factory;
  return factory;
}

// Compares names exactly and returns null for an unknown class.
TRadComponentClass TRadComponentFactory::Find(std::string_view name) const {
  for (TRadComponentClass c : classes_)
    if (name == c->Name) return c;
  return nullptr;
}

// Enters the class in two places: the list used by Find, and the general object registry from
// which CreateRadComponent creates. Registering a name twice throws. The list keeps the pointer,
// so the class record must stay alive.
void RegisterRadComponent(TRadComponentClass componentClass) {
  TRadComponentFactory& factory = TRadComponentFactory::Instance();
  if (factory.IsRegistered(componentClass->Name))
    throw Exception(SComponentAllreadyRegistered, {Utf8ToWide(componentClass->Name)});
  factory.classes_.push_back(componentClass);
  auto& registry = TGsObject::ClassRegistry();
  // The class may already be known to the general registry without being in the component list, so
  // this is tested separately.
  if (!registry.IsRegistered(componentClass->Name)) {
    // Copies the creation function, so the registered lambda does not refer to the class record.
    auto create = componentClass->Create;
    registry.Register(componentClass->Name, [create] { return std::unique_ptr<TGsObject>(create()); });
  }
}

void RegisterComponentClasses() {
  RegisterTypedLinks();
  auto& registry = TGsObject::ClassRegistry();
  if (!registry.IsRegistered(TTextLink::StaticClassName())) TGsObject::RegisterClass<TTextLink>();
  auto add = [](TRadComponentClass c) {
    // Skipping known classes lets the whole function run again without RegisterRadComponent
    // throwing.
    if (!TRadComponentFactory::Instance().IsRegistered(c->Name)) RegisterRadComponent(c);
  };
  add(RadComponentClassOf<TRadDefaultControl>());
  add(RadComponentClassOf<TRadBorderControl>());
  add(RadComponentClassOf<TRadBasicControl>());
  add(RadComponentClassOf<TRadHiddenComponent>());
  add(RadComponentClassOf<TRadVisibleComponent>());
  add(RadComponentClassOf<TRadAction>());
  add(RadComponentClassOf<TRadActionList>());
  add(RadComponentClassOf<TRadField>());
  SetRadClassInspector(InspectFormModelClass);
}

std::unique_ptr<TRadComponent> CreateRadComponent(const AnsiString& className) {
  std::unique_ptr<TGsObject> object = TGsObject::CreateGsObject(className);
  auto* component = dynamic_cast<TRadComponent*>(object.get());
  // Reached both when nothing was created and when the class is not a component; in the second
  // case the unique_ptr still frees the object.
  if (!component) throw EInvalidCast(SInvalidCast);
  // Released only after the cast has succeeded; the new unique_ptr takes over the same object
  // under its component type.
  object.release();
  return std::unique_ptr<TRadComponent>(component);
}

namespace {

// Its constructor runs during static initialization, so the component classes are normally
// registered before main starts.
struct TComponentRegistration {
  TComponentRegistration() { RegisterComponentClasses(); }
} gComponentRegistration;

}  // namespace

}  // namespace gs
