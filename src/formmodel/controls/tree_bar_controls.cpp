/*
 * Models the tree view, the tool bar with its buttons, and the status bar with its panels: reads
 * their properties, links their texts for translation, paints them and stores them as XML. Nodes
 * and panels are named blocks owned by their control, while tool buttons are child components of
 * the bar. Reading finds or creates the item by name, sets the native text on its link and, while
 * the document builds, writes the link's output text back into the property. Tool buttons take
 * their size and picture from the bar, so the bar's Refresh and AlignChildren decide what they
 * show.
 */
#include "formmodel/controls/tree_bar_controls.h"

#include <cstdlib>

#include "formmodel/components/control_strings.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_model_support.h"
#include "formmodel/controls/extended_control_strings.h"
#include "formmodel/controls/item_data_streams.h"
#include "formmodel/controls/net_item_scanner.h"
#include "formmodel/graph/image_list.h"
#include "formmodel/graph/look.h"
#include "foundation/picture.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"

namespace gs {

// The position of a name is its ordinal, so the order has to match the tbs constants that the
// button code switches on.
const TGsTypeInfo ToolButtonStyleType{u"TToolButtonStyle",
                                      TGsTypeInfo::kEnumeration,
                                      {u"tbsButton", u"tbsCheck", u"tbsDropDown", u"tbsSeparator", u"tbsDivider"}};
// The panel constructor passes 0 as the default of both panel enumerations, which makes the first
// name, pbNone here and psText below, the default.
const TGsTypeInfo StatusPanelBevelType{
    u"TStatusPanelBevel", TGsTypeInfo::kEnumeration, {u"pbNone", u"pbLowered", u"pbRaised"}};
const TGsTypeInfo StatusPanelStyleType{u"TStatusPanelStyle", TGsTypeInfo::kEnumeration, {u"psText", u"psOwnerDraw"}};

namespace {

// The node of that name in the list (exact, case-sensitive); nil when none.
TRadTreeNode* FindNodeIn(const std::vector<std::unique_ptr<TRadTreeNode>>& list, const WideString& name) {
  return FindBlock(list, name);
}

// A number after a prefix and before ".": "Buttons.Button3.Caption" gives
// "Buttons.Button3" and "Caption"; false when the name is not of that form.
bool SplitNumberedName(const AnsiString& name, const AnsiString& prefix, AnsiString& head, AnsiString& rest) {
  // rfind with position 0 tests for the prefix at the very start and does not search further.
  if (name.rfind(prefix, 0) != 0) return false;
  std::size_t i = prefix.size();
  while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
  // At least one digit and a following dot are required: "Buttons.Button.Caption" and
  // "Buttons.Button3" both fail. For "Buttons.Button12.Caption" the scan runs from 14 to 16, where
  // the dot is. On failure head and rest stay as they were.
  if (i == prefix.size() || i >= name.size() || name[i] != '.') return false;
  head = name.substr(0, i);
  rest = name.substr(i + 1);
  return true;
}

// Loads the child elements of one name into a list of blocks. The list is not emptied here; the
// caller does that first. An element without a name gets one from the current list size, so after
// two panels the next unnamed one becomes "Panels[2]".
template <class List>
void ReadBlockTags(TGsXmlTag& tag, const char16_t* element, const char16_t* pattern, List& list,
                   TRadBlockControl* control) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if ((child->Kind != xnElement && child->Kind != xnEmptyElement) || child->Name != element) continue;
    WideString name = child->Attributes.ReadString(u"name");
    if (name.empty()) name = Format(pattern, {static_cast<int>(list.size())});
    FindOrCreateBlock(list, control, name)->LoadFromTag(child);
  }
}

}  // namespace

// --- tree node ---------------------------------------------------------------------------------

TRadTreeNode::TRadTreeNode() {
  imageIndex_ = AddIntegerProperty(*this, u"ImageIndex", 0);
  stateIndex_ = AddIntegerProperty(*this, u"StateIndex", -1);
  text_ = FindOrCreateStringLink(u"Text");
  text_->SetDynamic(false);
  // The handler captures this, so a node must keep its address. It does, because the lists hold
  // nodes through unique_ptr and a growing vector moves just the pointers.
  text_->OnChange() = [this](TLink&) { Invalidate(); };
}

TRadTreeNode::~TRadTreeNode() = default;

// Names are looked up among siblings, so the same name can occur under several parents and the
// path tells them apart: "Items[2]" under "Items[0]" gives "Items[0].Items[2]".
WideString TRadTreeNode::GetBlockName() const {
  return parent_ ? parent_->GetBlockName() + u"." + GetName() : GetName();
}

// Looks at the direct children and does not descend.
TRadTreeNode* TRadTreeNode::FindItem(const WideString& name) const { return FindNodeIn(children_, name); }

// A node that already exists is marked as used. A new one gets its parent, name and control before
// it joins the list, so it can already give its full block name there.
TRadTreeNode* TRadTreeNode::FindOrCreateItem(const WideString& name) {
  if (TRadTreeNode* node = FindItem(name)) {
    node->MarkUsed();
    return node;
  }
  auto node = std::make_unique<TRadTreeNode>();
  node->parent_ = this;
  node->SetName(name);
  node->SetControl(GetControl());
  children_.push_back(std::move(node));
  return children_.back().get();
}

// The index is turned into a name and is not a position: on a node without children, index 3
// creates the single child "Items[3]", which then stands at position 0.
TRadTreeNode* TRadTreeNode::GetItemByIndex(int index) { return FindOrCreateItem(Format(u"Items[%d]", {index})); }

void TRadTreeNode::WriteChildren(TGsXmlFile& file) const {
  TRadBlock::WriteChildren(file);
  for (const std::unique_ptr<TRadTreeNode>& child : children_) child->WriteToXml(file);
}

void TRadTreeNode::ReadFromTag(TGsXmlTag& tag) {
  TRadBlock::ReadFromTag(tag);
  // Frees the whole old subtree, so node pointers taken before loading are no longer valid.
  children_.clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if ((child->Kind != xnElement && child->Kind != xnEmptyElement) || child->Name != u"item") continue;
    const WideString name = child->Attributes.ReadString(u"name");
    // An unnamed item is numbered by the children read so far: after two of them it becomes
    // "Items[2]". LoadFromTag then reads the item's own contents.
    FindOrCreateItem(name.empty() ? Format(u"Items[%d]", {GetItemCount()}) : name)->LoadFromTag(child);
  }
}

// --- tree view ---------------------------------------------------------------------------------

TRadTreeView::TRadTreeView() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}

// Emptied in the destructor body, so the nodes, which point back to this view, go while the view
// is still complete.
TRadTreeView::~TRadTreeView() { nodes_.clear(); }

WideString TRadTreeView::GetDisplayName() const { return LoadResString(SRadTreeViewName); }

TRadTreeNode* TRadTreeView::FindItem(const WideString& name) const { return FindNodeIn(nodes_, name); }

// Works like the node's method of the same name but sets no parent, so the block name of a
// top-level node is its plain name.
TRadTreeNode* TRadTreeView::FindOrCreateItem(const WideString& name) {
  if (TRadTreeNode* node = FindItem(name)) {
    node->MarkUsed();
    return node;
  }
  auto node = std::make_unique<TRadTreeNode>();
  node->SetName(name);
  node->SetControl(this);
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

TRadTreeNode* TRadTreeView::GetItemByIndex(int index) { return FindOrCreateItem(Format(u"Items[%d]", {index})); }

// Copies one decoded record into its node and then does the same for the children, matched by
// index. Image and state come from Values[0] and Values[2]; Values[1] is not used and stays in the
// record as it was.
void TRadTreeView::ReadNode(TRadTreeNode& node, TTreeNodeRecord& record, bool wide, bool building) {
  node.GetTextLink()->SetNative(ItemTextFromBytes(record.Text, wide, 0));
  node.ImageIndexProperty()->SetValue(record.Values[0]);
  node.StateIndexProperty()->SetValue(record.Values[2]);
  // Must follow SetNative, since the output text comes from the link. The record is changed just
  // for a build; otherwise the pass only reads.
  if (building) record.Text = ItemTextBytes(node.GetTextLink()->GetOutputText(), wide, GetCodePage());
  for (std::size_t i = 0; i < record.Children.size(); ++i)
    ReadNode(*node.GetItemByIndex(static_cast<int>(i)), record.Children[i], wide, building);
}

void TRadTreeView::ReadNodeData(TVclProperty& property, bool wide) {
  const TTreeNodeData data =
      DecodeTreeNodeData(property.Data, wide, WideToUtf8(GetFullName()) + "." + property.GetName());
  const bool building = IsDocumentBuilding(*this);
  // The walk changes this copy. The decoded original is kept because EncodeTreeNodeData takes
  // both.
  TTreeNodeData out = data;
  for (std::size_t i = 0; i < out.Nodes.size(); ++i)
    ReadNode(*GetItemByIndex(static_cast<int>(i)), out.Nodes[i], wide, building);
  if (building) property.Data = EncodeTreeNodeData(out, data);
}

// The scanner is a cursor that stands on this node at entry. SetSubNode moves it to a child, and
// the call for that child moves it back up before returning, so the next SetSubNode again counts
// from this node.
void TRadTreeView::ReadSerializedNode(TRadTreeNode& node, INetItemScanner& scanner, bool building, int depth) {
  // The scanner refuses deeper walks itself; this bounds our own recursion.
  if (depth > 4096) throw Exception(LoadResString(SNetTreeViewNodesFailed));
  node.GetTextLink()->SetNative(scanner.GetTreeNodeText());
  if (building) scanner.SetTreeNodeText(node.GetTextLink()->GetOutputText());
  const int count = scanner.GetTreeNodeCount();
  for (int i = 0; i < count; ++i) {
    scanner.SetSubNode(i);
    ReadSerializedNode(*node.GetItemByIndex(i), scanner, building, depth + 1);
  }
  // Without this step the next sibling would be looked for below the node just read. The node at
  // depth 0 is where the walk began, so there is no way back up to take.
  if (depth > 0) scanner.SetParentNode();
}

// Handles binary properties whose name begins with "Nodes", each holding one top-level node with
// its subtree. They are marked as handled even when there is no scanner or it has been disabled,
// in which case their value stays untouched.
void TRadTreeView::ReadNetProperty(TRadProperty& property) {
  TRadWindowControl::ReadNetProperty(property);
  auto* net = dynamic_cast<TNetProperty*>(&property);
  const AnsiString name = property.GetName();
  if (!net || net->Kind != nkBinary || name.rfind("Nodes", 0) != 0) return;
  INetItemScanner* scanner = NetItemScanner();
  if (scanner && !scanner->IsDisabled(INetItemScanner::kTreeViewDisabled)) {
    // "Nodes", "Nodes1", ...: the top-level node's index follows the name.
    const AnsiString suffix = name.substr(5);
    // "Nodes" gives 0 and "Nodes12" gives 12.
    const int index = suffix.empty() ? 0 : std::atoi(suffix.c_str());
    try {
      scanner->SetTreeNodeData(net->Value);
      const bool building = IsDocumentBuilding(*this);
      ReadSerializedNode(*GetItemByIndex(index), *scanner, building, 0);
      // Comes last, after the whole subtree has been walked, so an exception on the way leaves the
      // property with its old value.
      if (building) net->Value = scanner->GetTreeNodeData();
    } catch (const ECancelException&) {
      // Cancelling has to reach the caller; the general handler below would turn it into a warning
      // and let the reading go on.
      throw;
    } catch (const Exception&) {
      // One failure switches tree scanning off, so later "Nodes" properties skip the scanner
      // instead of failing and warning again. Reset drops the state of the walk that was broken
      // off.
      GlobalTask()->InlineWarning(LoadResString(SNetTreeViewNodesFailed) + u" ");
      scanner->Disable(INetItemScanner::kTreeViewDisabled);
      scanner->Reset();
    }
  }
  property.MarkHandled();
}

// Both paths carry the whole tree in one binary value; "Items.NodeData" is the one read as wide
// text.
void TRadTreeView::ReadVclProperty(TRadProperty& property) {
  TRadWindowControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Items.Data" || path == "Items.NodeData") {
    if (auto* vcl = dynamic_cast<TVclProperty*>(&property)) ReadNodeData(*vcl, path == "Items.NodeData");
    property.MarkHandled();
  }
}

// Makes 12 nodes: three at the top with three children each.
void TRadTreeView::CreateSample() {
  TRadWindowControl::CreateSample();
  for (int i = 0; i < 3; ++i) {
    TRadTreeNode* node = GetItemByIndex(i);
    node->GetTextLink()->SetNative(Format(LoadResString(SSampleItem), {i}));
    for (int j = 0; j < 3; ++j)
      node->GetItemByIndex(j)->GetTextLink()->SetNative(Format(LoadResString(SSampleChildItem), {i, j}));
  }
}

void TRadTreeView::PaintControl() {
  TRadWindowControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect r = GetViewRect();
  look->DrawTreeView(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, GetBorderSpace(), GetColor(),
                     GetStyleFlags());
  PrepareCanvas();
  const int indent = 2 * TextWidth(u" ");
  const int lineHeight = TextHeight(u" ");
  const int left = GetViewClientLeft() + 4;
  const int bottom = GetViewClientBottom();
  int y = GetViewClientTop() + 2;
  // A std::function, because the lambda has to call itself. Nodes are drawn depth first, all
  // sharing y, so each takes the next line whatever its level.
  std::function<void(const TRadTreeNode&, int)> draw = [&](const TRadTreeNode& node, int level) {
    // A line that would not fit completely is left out. With a bottom of 97 and a line height of
    // 13, the last possible y is 84. Since y no longer grows after that, the remaining nodes
    // return here too.
    if (bottom - lineHeight < y) return;
    DrawBlockText(*this, *node.GetTextLink(), left + level * indent, y, GetViewClientWidth(), lineHeight,
                  dtSingleLine);
    y += lineHeight;
    for (int i = 0; i < node.GetItemCount(); ++i) draw(*node.GetItem(i), level + 1);
  };
  for (const std::unique_ptr<TRadTreeNode>& node : nodes_) draw(*node, 0);
}

// With nodes present the element must be able to hold child elements; without them the inherited
// choice stands.
TGsXmlTagKind TRadTreeView::GetTagKind() const {
  return nodes_.empty() ? TRadWindowControl::GetTagKind() : xkBlock;
}

void TRadTreeView::WriteChildren(TGsXmlFile& file) const {
  TRadWindowControl::WriteChildren(file);
  for (const std::unique_ptr<TRadTreeNode>& node : nodes_) node->WriteToXml(file);
}

void TRadTreeView::ReadFromTag(TGsXmlTag& tag) {
  TRadWindowControl::ReadFromTag(tag);
  // The nodes are replaced, not merged. Unnamed items are numbered by count, as in the node's own
  // ReadFromTag.
  nodes_.clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if ((child->Kind != xnElement && child->Kind != xnEmptyElement) || child->Name != u"item") continue;
    const WideString name = child->Attributes.ReadString(u"name");
    FindOrCreateItem(name.empty() ? Format(u"Items[%d]", {GetItemCount()}) : name)->LoadFromTag(child);
  }
}

// --- tool button ---------------------------------------------------------------------------------

TRadToolButton::TRadToolButton() {
  SetDefaultWidth(16);
  SetDefaultHeight(16);
  imageIndex_ = AddIntegerProperty(*this, u"ImageIndex", 0);
  style_ = AddEnumProperty(*this, u"Style", ToolButtonStyleType, tbsButton);
}

WideString TRadToolButton::GetDisplayName() const { return LoadResString(SRadToolButtonName); }

void TRadToolButton::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "ImageIndex")
    imageIndex_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "Style")
    ReadEnumValue(*style_, property);
}

// Keeps the bar at hand for measuring and painting. The pointer is nil while the parent is
// something other than a tool bar, and it does not own the bar.
void TRadToolButton::ParentChanged() {
  TRadControl::ParentChanged();
  toolBar_ = dynamic_cast<TRadToolBar*>(GetParent());
}

// An assigned action takes precedence over the button's own ImageIndex.
int TRadToolButton::GetImageIndex() const {
  if (TRadAction* action = GetAction()) return action->ImageIndexProperty()->GetValue();
  return imageIndex_->GetValue();
}

// Gives nil when there is no bar or image list, when the index lies outside 0 to count - 1, or
// when the picture holds no graphic. Callers then leave out the image.
const TGraphic* TRadToolButton::GetGraphic() const {
  TRadImageList* list = toolBar_ ? toolBar_->GetImageList() : nullptr;
  const int index = GetImageIndex();
  if (!list || index < 0 || index >= list->GetImageCount()) return nullptr;
  const TGsPicture* picture = list->GetImageLink(index)->GetPicture();
  return picture && picture->HasGraphic() ? picture->Graphic() : nullptr;
}

// Centres the image, or the image with its caption below it and a gap of 2. In a button 40 high
// with an image of 16 and text of 13, the image starts at (40 - 31) / 2 = 4 and the text at 16 + 4
// + 2 = 22. Outside a tool bar the inherited layout stands.
void TRadToolButton::Measure() {
  TRadControl::Measure();
  if (!toolBar_) return;
  TTextLink* text = GetShownTextLink();
  if (const TGraphic* graphic = GetGraphic()) {
    imageLeft_ = (GetWidth() - graphic->Width()) / 2;
    if (toolBar_->GetShowCaptions()) {
      imageTop_ = (GetHeight() - (text->TextHeight + graphic->Height() + 2)) / 2;
      text->TextLeft = (GetWidth() - text->TextWidth) / 2;
      text->TextTop = graphic->Height() + imageTop_ + 2;
    } else {
      imageTop_ = (GetHeight() - graphic->Height()) / 2;
    }
  }
  // Both links are set, also without an image, so the bar's ShowCaptions decides for either of
  // them whether it is drawn.
  GetCaptionLink()->Drawn = toolBar_->GetShowCaptions();
  GetTextLink()->Drawn = toolBar_->GetShowCaptions();
}

void TRadToolButton::PaintControl() {
  TRadControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const bool flat = toolBar_ && toolBar_->GetFlat();
  switch (GetStyle()) {
    case tbsButton:
    case tbsCheck: {
      look->DrawToolButton(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), flat, GetStyle());
      if (const TGraphic* graphic = GetGraphic()) {
        const TBitmap bitmap = GraphicToBitmap(*graphic, ColorToRGB(GetColor()));
        // The offsets come from Measure, which therefore has to run before painting.
        if (!bitmap.Empty()) look->Draw(GetViewLeft() + imageLeft_, GetViewTop() + imageTop_, bitmap);
      }
      break;
    }
    case tbsSeparator:
      // Covers half the width plus one: a separator 8 wide is drawn 5 wide.
      look->DrawToolButton(GetViewLeft(), GetViewTop(), GetViewWidth() / 2 + 1, GetViewHeight(), flat, GetStyle());
      break;
    default:
      break;
  }
}

// --- tool bar ----------------------------------------------------------------------------------

TRadToolBar::TRadToolBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(34);
  buttonHeight_ = AddIntegerProperty(*this, u"ButtonHeight", 23);
  buttonWidth_ = AddIntegerProperty(*this, u"ButtonWidth", 22);
  flat_ = AddBooleanProperty(*this, u"Flat", false);
  images_ = AddStoredProperty<TStringProperty>(*this, u"Images");
  showCaptions_ = AddBooleanProperty(*this, u"ShowCaptions", false);
  SetEdgeBordersDefault(kTopEdge);
}

WideString TRadToolBar::GetDisplayName() const { return LoadResString(SRadToolBarName); }

void TRadToolBar::ReadVclProperty(TRadProperty& property) {
  TRadEdgeBar::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "ButtonHeight")
    buttonHeight_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "ButtonWidth")
    buttonWidth_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "Flat")
    flat_->SetValue(PropertyBoolean(property));
  else if (path == "Images")
    images_->SetValue(property.GetString());
  else if (path == "ShowCaptions")
    showCaptions_->SetValue(PropertyBoolean(property));
}

// Style 1 means flat. A name such as "Buttons.Button3.Caption" leads to the component
// "Buttons.Button3", which is created when missing, whichever of its properties arrives first; of
// those, Caption is the one taken over here.
void TRadToolBar::ReadVbProperty(TRadProperty& property) {
  TRadEdgeBar::ReadVbProperty(property);
  const AnsiString name = property.GetName();
  AnsiString head, rest;
  if (name == "Style") {
    flat_->SetValue(property.GetInteger() == 1);
  } else if (SplitNumberedName(name, "Buttons.Button", head, rest)) {
    const WideString buttonName = Utf8ToWide(head);
    auto* button = dynamic_cast<TRadToolButton*>(FindComponent(buttonName));
    if (!button) {
      auto made = std::make_unique<TRadToolButton>();
      made->SetNode(GetNode());
      made->SetName(buttonName);
      // The new button has its node and name before the bar takes ownership; made is empty
      // afterwards, so the code goes on with the returned pointer.
      button = Adopt(std::move(made));
    }
    if (rest == "Caption") LocalizeStringProperty(*button->GetCaptionLink(), property);
  }
}

void TRadToolBar::Refresh() {
  TRadEdgeBar::Refresh();
  // Cleared first, so that an emptied Images name, or one that no longer leads to an image list,
  // leaves no old pointer for the buttons to use.
  imageList_ = nullptr;
  if (!images_->GetValue().empty())
    imageList_ = dynamic_cast<TRadImageList*>(FindGraphInRoot(images_->GetValue()));
}

// Lays the children out in one row from the left, without wrapping. At the default button width of
// 22, the sequence button, separator, button starts at 0, 22 and 30.
void TRadToolBar::AlignChildren() {
  TRadEdgeBar::AlignChildren();
  int x = 0;
  for (int i = 0; i < GetCount(); ++i) {
    TGraph* child = GetGraph(i);
    if (auto* control = dynamic_cast<TRadControl*>(child)) {
      control->SetForcedLeft(x);
      control->SetForcedTop(0);
    }
    if (auto* button = dynamic_cast<TRadToolButton*>(child)) {
      const TToolButtonStyle style = button->GetStyle();
      button->SetAutoWidth(style == tbsSeparator || style == tbsDivider ? 8 : GetButtonWidth());
      button->SetAutoHeight(GetButtonHeight());
    }
    // Has to come after the automatic width is set, as the next child starts where this one ends.
    x += child->GetWidth();
  }
}

void TRadToolBar::CreateSample() {
  TRadEdgeBar::CreateSample();
  SetEdgeBorders(kAllEdges);
}

// A frame width of 1 gives an inset of 2, or 4 when the tested edge has a border. The top inset
// works the same way.
int TRadToolBar::GetInsetLeft() const { return 2 * GetFrameWidth() + ((GetEdgeBorders() & 0x01) ? 2 : 0); }
int TRadToolBar::GetInsetTop() const { return 2 * GetFrameWidth() + ((GetEdgeBorders() & kTopEdge) ? 2 : 0); }

// --- status panel and bar --------------------------------------------------------------------------

TRadStatusPanel::TRadStatusPanel() {
  alignment_ = AddEnumProperty(*this, u"Alignment", AlignmentType, 0);
  bevel_ = AddEnumProperty(*this, u"Bevel", StatusPanelBevelType, 0);
  style_ = AddEnumProperty(*this, u"Style", StatusPanelStyleType, 0);
  text_ = FindOrCreateStringLink(u"Text");
  text_->SetDynamic(false);
  text_->OnChange() = [this](TLink&) { Invalidate(); };
  width_ = static_cast<TIntegerLink*>(FindOrCreateLink(u"Width", LinkClassOf<TIntegerLink>()));
  width_->SetDynamic(false);
  width_->SetNative(50);
}

// Takes over the link that RenamedLink returns, so a pointer got earlier from GetTextLink should
// not be kept across this call. The width link below follows the same rule.
void TRadStatusPanel::RenameTextLink(const WideString& name) { text_ = RenamedLink(*this, text_, name); }
void TRadStatusPanel::RenameWidthLink(const WideString& name) { width_ = RenamedLink(*this, width_, name); }

// Scales the width to the view through the control; a panel without a control gives the unscaled
// value.
int TRadStatusPanel::GetViewWidth() const {
  TRadBlockControl* control = GetControl();
  return control ? control->ToViewX(width_->GetValue()) : width_->GetValue();
}

TRadStatusBar::TRadStatusBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(19);
  AlignProperty()->SetDefault(alBottom);
  simplePanel_ = AddBooleanProperty(*this, u"SimplePanel", true);
  simpleText_ = FindOrCreateStringLink(u"SimpleText");
  simpleText_->SetDynamic(false);
}

TRadStatusBar::~TRadStatusBar() {
  // readPanel_ points into panels_ without owning anything, so it is cleared before the panels are
  // freed.
  readPanel_ = nullptr;
  panels_.clear();
}

WideString TRadStatusBar::GetDisplayName() const { return LoadResString(SRadStatusBarName); }

TRadStatusPanel* TRadStatusBar::FindPanel(const WideString& name) const {
  return FindBlock(panels_, name);
}

TRadStatusPanel* TRadStatusBar::FindOrCreatePanel(const WideString& name) {
  return FindOrCreateBlock(panels_, this, name);
}

TRadStatusPanel* TRadStatusBar::GetPanelByIndex(int index) {
  return FindOrCreatePanel(Format(u"Panels[%d]", {index}));
}

void TRadStatusBar::ReadVclProperty(TRadProperty& property) {
  TRadBlockControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  // A "Panels" entry selects the panel that the following "Panels.…" values belong to. The index
  // of the value itself is used when no panel has been selected yet.
  auto panel = [&]() { return readPanel_ ? readPanel_ : GetPanelByIndex(CollectionIndex(property)); };
  if (path == "Panels")
    readPanel_ = GetPanelByIndex(CollectionIndex(property));
  else if (path == "Panels.Alignment")
    ReadEnumValue(*panel()->AlignmentProperty(), property);
  else if (path == "Panels.Bevel")
    ReadEnumValue(*panel()->BevelProperty(), property);
  else if (path == "Panels.Style")
    ReadEnumValue(*panel()->StyleProperty(), property);
  else if (path == "Panels.Text")
    LocalizeStringProperty(*panel()->GetTextLink(), property);
  else if (path == "Panels.Width")
    LocalizeIntegerProperty(*panel()->GetWidthLink(), property);
  else if (path == "SimplePanel")
    simplePanel_->SetValue(PropertyBoolean(property));
  else if (path == "SimpleText")
    LocalizeStringProperty(*simpleText_, property);
}

// Here the panel comes from the name, "Panels.Panel2" for instance, and it also becomes the
// selected panel.
void TRadStatusBar::ReadVbProperty(TRadProperty& property) {
  TRadBlockControl::ReadVbProperty(property);
  const AnsiString name = property.GetName();
  AnsiString head, rest;
  if (name == "Style") {
    simplePanel_->SetValue(property.GetInteger() == 1);
  } else if (SplitNumberedName(name, "Panels.Panel", head, rest)) {
    TRadStatusPanel* p = FindOrCreatePanel(Utf8ToWide(head));
    readPanel_ = p;
    if (rest == "Text") {
      // The value is not stored; the panel text is taken from "TextSave".
      property.MarkHandled();
    } else if (rest == "TextSave") {
      // Renamed before it is localized, so the link already bears the name of the property it
      // stands for. "MinWidth" is treated alike.
      p->RenameTextLink(u"TextSave");
      LocalizeStringProperty(*p->GetTextLink(), property);
    } else if (rest == "MinWidth") {
      p->RenameWidthLink(u"MinWidth");
      LocalizeIntegerProperty(*p->GetWidthLink(), property);
    }
  }
}

void TRadStatusBar::CreateSample() {
  TRadBlockControl::CreateSample();
  for (int i = 0; i < 3; ++i) GetPanelByIndex(i)->GetTextLink()->SetNative(Format(LoadResString(SSamplePanel), {i}));
}

// Needs a look with a canvas, which PaintControl has checked. Without a panel it draws just the
// frame. Text is centred vertically: at a height of 19, text of 13 starts 3 down.
void TRadStatusBar::DrawPanel(const TRadStatusPanel* panel, int x, int width) {
  TLook* look = GetLook();
  PrepareCanvas();
  look->DrawStatusPanel(GetViewClientLeft() + x, GetViewClientTop(), width, GetViewHeight());
  if (!panel) return;
  const int textHeight = TextHeight(panel->GetTextLink()->GetDisplayText());
  DrawBlockText(*this, *panel->GetTextLink(), GetViewClientLeft() + x + 3,
                GetViewClientTop() + (GetViewHeight() - textHeight) / 2, width, GetViewHeight(), 0);
}

void TRadStatusBar::PaintControl() {
  TRadBlockControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  look->DrawStatusBar(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetColor());
  if (panels_.empty()) {
    DrawPanel(nullptr, 0, GetViewClientWidth());
    return;
  }
  int x = 0;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    const TRadStatusPanel* panel = panels_[i].get();
    // The last panel takes the space that is left, whatever its own width. With 150 to fill and
    // three panels of 50, they start at 0, 52 and 104, and the last one is 46 wide; the steps
    // include a gap of 2.
    const int width = i + 1 == panels_.size() ? GetViewClientWidth() - x : panel->GetViewWidth();
    DrawPanel(panel, x, width);
    x += panel->GetViewWidth() + 2;
  }
}

TGsXmlTagKind TRadStatusBar::GetTagKind() const {
  return panels_.empty() ? TRadBlockControl::GetTagKind() : xkBlock;
}

void TRadStatusBar::WriteChildren(TGsXmlFile& file) const {
  TRadBlockControl::WriteChildren(file);
  for (const std::unique_ptr<TRadStatusPanel>& panel : panels_) panel->WriteToXml(file);
}

void TRadStatusBar::ReadFromTag(TGsXmlTag& tag) {
  TRadBlockControl::ReadFromTag(tag);
  // Must be cleared along with the list, or the next "Panels.…" value would go to a panel that has
  // been freed.
  readPanel_ = nullptr;
  panels_.clear();
  ReadBlockTags(tag, u"panel", u"Panels[%d]", panels_, this);
}

}  // namespace gs
