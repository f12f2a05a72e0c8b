/*
 * Models a list view and a progress bar of a form: it reads their settings from VCL, VB and .NET
 * properties, paints a preview, and saves and loads the list view's columns and items as XML.
 * Columns and items are blocks found or created by name, so the property readers, the XML loader
 * and the sample all fill the same two lists. Texts pass through string links: a reader stores the
 * native text, and a build puts the link's output text back into the property or its binary data.
 * The VCL reader depends on order, because a "Columns" property selects the column that the
 * following sub-properties change.
 */
#include "formmodel/controls/list_view_controls.h"

#include <cstdlib>

#include "formmodel/components/control_strings.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_model_support.h"
#include "formmodel/controls/extended_control_strings.h"
#include "formmodel/controls/item_data_streams.h"
#include "formmodel/controls/net_item_scanner.h"
#include "formmodel/graph/look.h"
#include "foundation/byte_reader.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"

namespace gs {

// The position of a name is the ordinal kept in the ViewStyle property. Painting compares that
// ordinal with vsReport, so the names must stay in the order of the constants.
const TGsTypeInfo ViewStyleType{
    u"TViewStyle", TGsTypeInfo::kEnumeration, {u"vsIcon", u"vsSmallIcon", u"vsList", u"vsReport"}};
const TGsTypeInfo ProgressBarOrientationType{
    u"TProgressBarOrientation", TGsTypeInfo::kEnumeration, {u"pbHorizontal", u"pbVertical"}};


// --- column and item ---------------------------------------------------------------------

TRadListColumn::TRadListColumn() {
  alignment_ = AddEnumProperty(*this, u"Alignment", AlignmentType, 0);
  autoSize_ = AddBooleanProperty(*this, u"AutoSize", false);
  // As usual in the VCL, an image index of -1 means no image.
  imageIndex_ = AddIntegerProperty(*this, u"ImageIndex", -1);
  caption_ = FindOrCreateStringLink(u"Caption");
  caption_->SetDynamic(false);
  // The lambda captures this, so the link must not call it once the column is gone.
  caption_->OnChange() = [this](TLink&) { Invalidate(); };
  // The unchecked cast holds because the link is requested with the class of TIntegerLink in the
  // same call.
  width_ = static_cast<TIntegerLink*>(FindOrCreateLink(u"Width", LinkClassOf<TIntegerLink>()));
  width_->SetDynamic(false);
  // Stands until a reader or a loaded file supplies another width.
  width_->SetNative(50);
}

// The field takes the link that RenamedLink returns, so a pointer fetched before the call may be
// stale. The readers therefore rename first and call GetCaptionLink afterwards.
void TRadListColumn::RenameCaptionLink(const WideString& name) { caption_ = RenamedLink(*this, caption_, name); }
void TRadListColumn::RenameWidthLink(const WideString& name) { width_ = RenamedLink(*this, width_, name); }

// The stored width is in form units and is scaled by the control for the view. A column without a
// control returns it unscaled.
int TRadListColumn::GetViewWidth() const {
  TRadBlockControl* control = GetControl();
  return control ? control->ToViewX(width_->GetValue()) : width_->GetValue();
}

TRadListItem::TRadListItem() {
  imageIndex_ = AddIntegerProperty(*this, u"ImageIndex", 0);
  overlayIndex_ = AddIntegerProperty(*this, u"OverlayIndex", 0);
  stateIndex_ = AddIntegerProperty(*this, u"StateIndex", -1);
  caption_ = FindOrCreateStringLink(u"Caption");
  caption_->SetDynamic(false);
  caption_->OnChange() = [this](TLink&) { Invalidate(); };
}

// Returns an existing sub-item or fills the gap up to the index, as sub-items are addressed by
// position. With one link present, index 3 creates SubItems[1], SubItems[2] and SubItems[3] and
// returns the last. The index must not be negative.
TStringLink* TRadListItem::GetSubItem(int index) {
  if (index < GetSubItemCount()) {
    TStringLink* link = subItems_[static_cast<std::size_t>(index)];
    link->MarkUsed();
    return link;
  }
  while (GetSubItemCount() <= index) {
    // The current count serves as the next index, so each link has to be appended before the next
    // name is formed.
    TStringLink* link = FindOrCreateStringLink(Format(u"SubItems[%d]", {GetSubItemCount()}));
    link->MarkUsed();
    link->SetStored(false);  // written by the item, in order
    link->OnChange() = [this](TLink&) { Invalidate(); };
    subItems_.push_back(link);
  }
  return subItems_.back();
}

// The sub-item links are not stored by the base class, so they are written here in vector order,
// which is the order ReadFromTag counts on. An item without sub-items gets no "subitems" tag.
void TRadListItem::WriteChildren(TGsXmlFile& file) const {
  TRadBlock::WriteChildren(file);
  if (subItems_.empty()) return;
  file.WriteStartTag(u"subitems");
  for (const TStringLink* link : subItems_) link->WriteToXml(file);
  file.WriteEndTag();
}

void TRadListItem::ReadFromTag(TGsXmlTag& tag) {
  TRadBlock::ReadFromTag(tag);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* element = tag.GetChild(i);
    if (element->Kind != xnElement || element->Name != u"subitems") continue;
    // Forgets only the pointers. GetSubItem then finds or creates the links again by name,
    // starting at SubItems[0].
    subItems_.clear();
    int j = 0;
    for (int k = 0; k < element->ChildCount(); ++k) {
      TGsXmlTag* child = element->GetChild(k);
      // Text and comments between the tags are passed over without advancing j, so they leave no
      // gaps in the numbering.
      if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
      GetSubItem(j++)->LoadFromTag(child);
    }
  }
}

// --- list view ---------------------------------------------------------------------------

TRadListView::TRadListView() {
  SetDefaultWidth(250);
  SetDefaultHeight(150);
  viewStyle_ = AddEnumProperty(*this, u"ViewStyle", ViewStyleType, vsIcon);
}

// Frees the blocks while the list view they refer to is still whole, before its members are
// destroyed.
TRadListView::~TRadListView() { ClearBlocks(); }

WideString TRadListView::GetDisplayName() const { return LoadResString(SRadListViewName); }

// readColumn_ points into columns_, so it is reset along with the list. Pointers to columns or
// items held elsewhere are invalid after this.
void TRadListView::ClearBlocks() {
  readColumn_ = nullptr;
  columns_.clear();
  items_.clear();
}

// Lookup by name lets VCL names such as Columns[0], VB column headers and .NET component names
// share one list.
TRadListColumn* TRadListView::FindOrCreateColumn(const WideString& name) {
  return FindOrCreateBlock(columns_, this, name);
}
// The index only becomes part of a name; it is not looked up as a position in columns_.
TRadListColumn* TRadListView::GetColumnByIndex(int index) {
  return FindOrCreateColumn(Format(u"Columns[%d]", {index}));
}
TRadListItem* TRadListView::FindOrCreateItem(const WideString& name) { return FindOrCreateBlock(items_, this, name); }
TRadListItem* TRadListView::GetItemByIndex(int index) { return FindOrCreateItem(Format(u"Items[%d]", {index})); }

// Takes the item texts and image indexes out of the binary data and, when needed, encodes them
// again with the output texts. The wide flag tells "Items.ItemData" from "Items.Data" and selects
// how texts are decoded and encoded.
void TRadListView::ReadItemData(TVclProperty& property, bool wide) {
  const TListItemData data = DecodeListItemData(property.Data, wide, WideToUtf8(GetFullName()) + "." + property.GetName());
  const bool building = IsDocumentBuilding(*this);
  // Starts as a full copy, so whatever is not replaced below goes back as it was read, while data
  // stays unchanged for the encoder.
  TListItemData out = data;
  const std::uint32_t outCodePage = GetCodePage();
  for (std::size_t i = 0; i < data.Items.size(); ++i) {
    const TListItemRecord& record = data.Items[i];
    TRadListItem* item = GetItemByIndex(static_cast<int>(i));
    item->GetCaptionLink()->SetNative(ItemTextFromBytes(record.Caption, wide, 0));
    item->ImageIndexProperty()->SetValue(record.ImageIndex);
    item->StateIndexProperty()->SetValue(record.StateIndex);
    item->OverlayIndexProperty()->SetValue(record.OverlayIndex);
    for (std::size_t j = 0; j < record.SubItems.size(); ++j)
      item->GetSubItem(static_cast<int>(j))->SetNative(ItemTextFromBytes(record.SubItems[j], wide, 0));
    // Narrow data outside a build is only read. Wide data is encoded again in either case.
    if (!building && !wide) continue;
    TListItemRecord& target = out.Items[i];
    target.Caption = ItemTextBytes(item->GetCaptionLink()->GetOutputText(), wide, outCodePage);
    // SubItemAt is enough here, because the reading loop above has already created each of these
    // indexes.
    for (std::size_t j = 0; j < record.SubItems.size(); ++j)
      target.SubItems[j] = ItemTextBytes(item->SubItemAt(static_cast<int>(j))->GetOutputText(), wide, outCodePage);
  }
  // Must match the test that skips the loop's second half; otherwise texts would be replaced and
  // then dropped, or data encoded for nothing.
  if (building || wide) property.Data = EncodeListItemData(out, data);
}

void TRadListView::ReadVclProperty(TRadProperty& property) {
  TRadWindowControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  // Sub-properties go to the column selected last. Only when none is selected does the collection
  // index in the property decide.
  auto column = [&]() -> TRadListColumn* {
    return readColumn_ ? readColumn_ : GetColumnByIndex(CollectionIndex(property));
  };
  if (path == "Columns") {
    // Has to run for each new column before its sub-properties arrive, or they would land in the
    // previous one.
    readColumn_ = GetColumnByIndex(CollectionIndex(property));
  } else if (path == "Columns.Alignment") {
    ReadEnumValue(*column()->AlignmentProperty(), property);
  } else if (path == "Columns.AutoSize") {
    column()->AutoSizeProperty()->SetValue(PropertyBoolean(property));
  } else if (path == "Columns.ImageIndex") {
    column()->ImageIndexProperty()->SetValue(static_cast<int>(property.GetInteger()));
  } else if (path == "Columns.Caption") {
    LocalizeStringProperty(*column()->GetCaptionLink(), property);
  } else if (path == "Columns.Width") {
    LocalizeIntegerProperty(*column()->GetWidthLink(), property);
  } else if (path == "ViewStyle") {
    ReadEnumValue(*viewStyle_, property);
  } else if (path == "Items.Data" || path == "Items.ItemData") {
    // Only a VCL property carries the raw data; another kind is just marked handled.
    if (auto* vcl = dynamic_cast<TVclProperty*>(&property)) ReadItemData(*vcl, path == "Items.ItemData");
    property.MarkHandled();
  }
}

void TRadListView::ReadVbProperty(TRadProperty& property) {
  TRadWindowControl::ReadVbProperty(property);
  const AnsiString name = property.GetName();
  if (name == "View") {
    // VB numbers its views from 0 for icon to 3 for report, the same order as ViewStyleType, so
    // the value needs no mapping.
    viewStyle_->SetValue(static_cast<int>(property.GetInteger()));
  } else if (name.rfind("ColumnHeader", 0) == 0) {
    // The first dot ends the column name. "ColumnHeader(1).Object.Width" splits into
    // "ColumnHeader(1)" and "Object.Width", whose own dot must stay in the rest.
    const std::size_t dot = name.find('.');
    if (dot == AnsiString::npos) return;
    TRadListColumn* c = FindOrCreateColumn(Utf8ToWide(name.substr(0, dot)));
    const AnsiString rest = name.substr(dot + 1);
    if (rest == "Text") {
      c->RenameCaptionLink(u"Text");
      LocalizeStringProperty(*c->GetCaptionLink(), property);
    } else if (rest == "Object.Width") {
      c->RenameWidthLink(u"Object.Width");
      LocalizeIntegerProperty(*c->GetWidthLink(), property);
    }
  }
}

void TRadListView::ReadNetProperty(TRadProperty& property) {
  TRadComponent* owner = property.GetComponent();
  // In .NET a column is a component of its own, so its properties are recognised by their owner's
  // class and not by a path.
  if (owner && std::string_view(owner->ClassName()) == "TNetListViewColumn") {
    TRadListColumn* c = FindOrCreateColumn(owner->GetName());
    readColumn_ = c;
    const AnsiString name = property.GetName();
    if (name == "Text") {
      c->RenameCaptionLink(u"Text");
      LocalizeStringProperty(*c->GetCaptionLink(), property);
    } else if (name == "Width") {
      c->RenameWidthLink(u"Width");
      LocalizeIntegerProperty(*c->GetWidthLink(), property);
    } else if (name == "TextAlign") {
      const WideString value = property.GetString();
      // Maps the .NET names to the VCL alignment ordinals, where right is 1 and center is 2. Left
      // and unknown values become 0.
      c->AlignmentProperty()->SetValue(value == u"Center" ? 2 : value == u"Right" ? 1 : 0);
    }
    owner->MarkUsed();
    // Leaves before the base reader, which would otherwise take the column's Text or Width for the
    // list view's own.
    return;
  }
  TRadWindowControl::ReadNetProperty(property);
  const AnsiString name = property.GetName();
  auto* net = dynamic_cast<TNetProperty*>(&property);
  if (net && net->Kind == nkBinary && name.rfind("Items", 0) == 0) ReadSerializedItem(*net);
  if (name == "View") viewStyle_->SetValue(static_cast<int>(property.GetInteger()));
}

// Lets the scanner unpack one serialized .NET item, copies its texts into links and, in a build,
// fetches the changed item back. Without a usable scanner the property stays unhandled.
void TRadListView::ReadSerializedItem(TNetProperty& property) {
  INetItemScanner* scanner = NetItemScanner();
  if (!scanner || scanner->IsDisabled(INetItemScanner::kListViewDisabled)) return;
  // "Items", "Items1", ...: the item's index follows the name.
  const AnsiString suffix = property.GetName().substr(5);
  const int index = suffix.empty() ? 0 : std::atoi(suffix.c_str());
  try {
    // The scanner keeps the loaded item between calls, so this must come before the count, the
    // texts and the final GetListViewItemData.
    scanner->SetListViewItemData(property.Value);
    const int count = scanner->GetListViewItemSubItemCount();
    TRadListItem* item = GetItemByIndex(index);
    const bool building = IsDocumentBuilding(*this);
    // The first text is the item's caption, the others its sub-items.
    for (int i = 0; i < count; ++i) {
      TStringLink* link = i == 0 ? item->GetCaptionLink() : item->GetSubItem(i - 1);
      link->SetNative(scanner->GetListViewItemSubItem(i));
      if (building) scanner->SetListViewItemSubItem(i, link->GetOutputText());
    }
    // Assigned only after all texts are replaced, so a failure halfway leaves the property's
    // original value in place.
    if (building) property.Value = scanner->GetListViewItemData();
  } catch (const ECancelException&) {
    // Caught ahead of the general handler, so that cancelling ends the work and does not turn into
    // a warning.
    throw;
  } catch (const Exception&) {
    GlobalTask()->Warning(Format(SNetListViewItemsFailed, {scanner->GetLastError()}));
    // Later items then return at the check on entry, so one failure does not repeat its warning
    // for each of them.
    scanner->Disable(INetItemScanner::kListViewDisabled);
    scanner->Reset();
  }
  property.MarkHandled();
}

void TRadListView::CreateSample() {
  TRadWindowControl::CreateSample();
  // Report is the one style in which PaintControl draws columns and sub-items, so the sample needs
  // it to show them. The caption fills the first of the three columns and two sub-items fill the
  // others.
  viewStyle_->SetValue(vsReport);
  for (int i = 0; i < 3; ++i)
    GetColumnByIndex(i)->GetCaptionLink()->SetNative(Format(LoadResString(SSampleColumn), {i}));
  for (int i = 0; i < 3; ++i) {
    TRadListItem* item = GetItemByIndex(i);
    item->GetCaptionLink()->SetNative(Format(LoadResString(SSampleItem), {i}));
    for (int j = 0; j < 2; ++j) item->GetSubItem(j)->SetNative(Format(LoadResString(SSampleSubItem), {j}));
  }
}

void TRadListView::PaintControl() {
  TRadWindowControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  const TRect r = GetViewRect();
  look->DrawListView(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, GetBorderSpace(), GetColor(),
                     GetStyleFlags());
  PrepareCanvas();
  // One digit's height, measured after the canvas is prepared, sets the height of the header and
  // of each row.
  const int h = TextHeight(u"0");
  const int left = GetViewClientLeft();
  const int top = GetViewClientTop();
  const int clientWidth = GetViewClientWidth();
  if (viewStyle_->GetValue() == vsReport) {
    int x = 0;
    for (const std::unique_ptr<TRadListColumn>& column : columns_) {
      const int width = column->GetViewWidth();
      // Cuts the header at the client edge. With a client width of 200, x at 150 and a column of
      // 80, 230 passes the edge and 50 is shown.
      const int shown = x + width >= clientWidth ? clientWidth - x : width;
      look->DrawButtonFrame(left + x, top, shown, h + 4, 0);
      DrawBlockText(*this, *column->GetCaptionLink(), left + x + kTextMarginX, top + 2, shown - kTextMarginX, h,
                    dtSingleLine);
      x += width;
      if (x > clientWidth) break;
    }
    // Fills the rest of the header row. With no columns x is still 0, so an empty header spans the
    // full client width.
    if (x < clientWidth) look->DrawButtonFrame(left + x, top, clientWidth - x, h + 4, 0);
    // Rows begin below the header, which is h + 4 high. With h at 13 the first row is at top + 18
    // + kTextMarginY.
    int y = top + h + 4 + kTextMarginY + 1;
    for (const std::unique_ptr<TRadListItem>& item : items_) {
      DrawBlockText(*this, *item->GetCaptionLink(), left + kTextMarginX, y, clientWidth, h, dtSingleLine);
      int columnX = left + kTextMarginX;
      // Sub-item j belongs to column j + 1, as the caption takes column 0, so three columns show
      // at most two sub-items. Adding the width of column j first gives the left edge: widths 50
      // and 60 put the sub-items at offsets 50 and 110.
      for (int j = 0; j < item->GetSubItemCount() && j + 1 < GetColumnCount(); ++j) {
        columnX += GetColumn(j)->GetViewWidth();
        DrawBlockText(*this, *item->SubItemAt(j), columnX, y, clientWidth, h, dtSingleLine);
      }
      y += h + kTextMarginY;
    }
    return;
  }
  // The icon, small icon and list styles share one simple preview, a single column of captions.
  int y = top + kTextMarginY;
  for (const std::unique_ptr<TRadListItem>& item : items_) {
    DrawBlockText(*this, *item->GetCaptionLink(), left + kTextMarginX, y, clientWidth, h, dtSingleLine);
    y += h + kTextMarginY;
  }
}

// Columns and items are written as nested tags, so the element must be a block as soon as there is
// one of either.
TGsXmlTagKind TRadListView::GetTagKind() const {
  if (!columns_.empty() || !items_.empty()) return xkBlock;
  return TRadWindowControl::GetTagKind();
}

void TRadListView::WriteChildren(TGsXmlFile& file) const {
  TRadWindowControl::WriteChildren(file);
  for (const std::unique_ptr<TRadListColumn>& column : columns_) column->WriteToXml(file);
  for (const std::unique_ptr<TRadListItem>& item : items_) item->WriteToXml(file);
}

void TRadListView::ReadFromTag(TGsXmlTag& tag) {
  TRadWindowControl::ReadFromTag(tag);
  // The tag's columns and items replace the present ones instead of merging with blocks of the
  // same name.
  ClearBlocks();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    // An unnamed block is named after the current count: with two columns loaded, the next becomes
    // Columns[2].
    const WideString name = child->Attributes.ReadString(u"name");
    if (child->Name == u"column")
      FindOrCreateColumn(name.empty() ? Format(u"Columns[%d]", {GetColumnCount()}) : name)->LoadFromTag(child);
    else if (child->Name == u"item")
      FindOrCreateItem(name.empty() ? Format(u"Items[%d]", {GetItemCount()}) : name)->LoadFromTag(child);
  }
}

// --- progress bar --------------------------------------------------------------------------

TRadProgressBar::TRadProgressBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(16);
  max_ = AddIntegerProperty(*this, u"Max", 100);
  min_ = AddIntegerProperty(*this, u"Min", 0);
  orientation_ = AddEnumProperty(*this, u"Orientation", ProgressBarOrientationType, 0);
  position_ = AddIntegerProperty(*this, u"Position", 0);
  smooth_ = AddBooleanProperty(*this, u"Smooth", false);
  step_ = AddIntegerProperty(*this, u"Step", 10);
}

WideString TRadProgressBar::GetDisplayName() const { return LoadResString(SRadProgressBarName); }

// These are plain values without links, so they are copied in and a build has nothing to write
// back here.
void TRadProgressBar::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Max")
    max_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "Min")
    min_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "Position")
    position_->SetValue(static_cast<int>(property.GetInteger()));
  else if (path == "Smooth")
    smooth_->SetValue(PropertyBoolean(property));
  else if (path == "Step")
    step_->SetValue(static_cast<int>(property.GetInteger()));
}

void TRadProgressBar::PaintControl() {
  TRadControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  // Range and position go to the look as stored, without clamping or scaling here.
  look->DrawProgressBar(GetViewLeft(), GetViewTop(), GetViewWidth(), GetViewHeight(), GetColor(), min_->GetValue(),
                        max_->GetValue(), position_->GetValue(), smooth_->GetValue());
}

}  // namespace gs
