// The class hooks of TRadControl: how the properties every control has
// (position, size, colour, font, IME mode, reading order and the stored
// settings) are bound when a VCL, Visual Basic or .NET form is read, and
// written back when it is built.
#include <cstdlib>

#include "formmodel/components/controls.h"
#include "formmodel/components/platform_properties.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/rows.h"

namespace gs {

namespace {

// A control that belongs to no document counts as not building, so its properties are then only
// read and never written back through this test.
bool IsBuilding(const TRadControl& control) {
  TDocument* document = control.GetDocument();
  return document && document->IsBuilding();
}

// The comparison is exact, including case, so a path or type name matches only when it is spelled
// as in the list.
bool OneOf(const AnsiString& value, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (value == name) return true;
  return false;
}

// Native from the property's integer; a build with a translation writes the
// shown value back.
void LocalizeInteger(TIntegerLink* link, TRadProperty& property) {
  // The native is set on every read, and the property is changed only when the link itself reports
  // that it writes back. The property is marked handled in both cases.
  link->SetNative(static_cast<int>(property.GetInteger()));
  if (link->WritesBack()) property.SetInteger(link->GetValue());
  property.MarkHandled();
}

// Cuts the text into exactly five fields, padding with empty ones when there are fewer, so callers
// may index 0 to 4 without a check. restStart receives the position of the tab after the fifth
// field, or npos when nothing follows it. "A\t10\tName\tF\tG\tX" gives A, 10, Name, F, G and
// restStart 13, the tab before X.
std::vector<WideString> SplitAtTabs(const WideString& text, std::size_t& restStart) {
  std::vector<WideString> fields;
  std::size_t start = 0;
  restStart = WideString::npos;
  while (fields.size() < 5) {
    const std::size_t tab = text.find(u'\t', start);
    fields.push_back(text.substr(start, tab == WideString::npos ? WideString::npos : tab - start));
    if (tab == WideString::npos) {
      start = text.size();
      break;
    }
    // Tested before start moves past the tab, so that restStart points at the tab itself and the
    // remainder keeps its own separator.
    if (fields.size() == 5) {
      restStart = tab;
      break;
    }
    start = tab + 1;
  }
  while (fields.size() < 5) fields.emplace_back();
  return fields;
}

// The ordinal of an identifier; -1 for a name the type does not have.
int IdentIndex(const TGsTypeInfo& type, const WideString& name) {
  for (std::size_t i = 0; i < type.Identifiers.size(); ++i)
    if (type.Identifiers[i] == name) return static_cast<int>(i);
  // Callers must test for this before storing the result; they keep the old brush or pen setting
  // when a name is unknown.
  return -1;
}

// A property that is not a VCL one has no item index and counts as item 0.
int ItemIndex(const TRadProperty& property) {
  const auto* vcl = dynamic_cast<const TVclProperty*>(&property);
  return vcl ? vcl->Index : 0;
}

}  // namespace

// Binds one part of the font to its own link. Each branch works in the same order: the native is
// taken from the property, translations are taken over from the whole-font link where the part has
// none, and a build then writes the part's value back. The copy must come before the write,
// because it can be what gives the part a translation.
void TRadControl::ReadVclFontPart(TRadProperty& property) {
  const AnsiString path = property.GetPath();
  const bool building = IsBuilding(*this);
  // A part that already has a translation keeps it; the whole-font link is only a fallback.
  auto copyParts = [this](TLink* part, auto copy) {
    if (!part->HasAnyTranslation() && font_->HasAnyTranslation()) copy();
  };
  if (path == "Font.Color") {
    fontColor_->SetNative(property.GetColor());
    copyParts(fontColor_, [&] { fontColor_->CopyFromFontLink(*font_); });
    if (building && fontColor_->HasAnyTranslation()) property.SetColor(fontColor_->GetValue());
  } else if (path == "Font.Height") {
    // The link holds a point size without a sign, whereas a VCL font height may be negative.
    fontSize_->SetNative(std::abs(HeightToPointSize(static_cast<int>(property.GetInteger()))));
    copyParts(fontSize_, [&] { fontSize_->CopyFromFontLink(*font_); });
    // Written only with a translation, so an untranslated height stays exactly as read instead of
    // passing through two conversions.
    if (building && fontSize_->HasAnyTranslation()) property.SetInteger(PointSizeToHeight(fontSize_->GetValue()));
  } else if (path == "Font.Name") {
    fontName_->SetNative(WideToAnsiCP(property.GetString(), 0));
    copyParts(fontName_, [&] { fontName_->CopyFromFontLink(*font_); });
    if (building && fontName_->HasAnyTranslation()) property.SetString(AnsiToWideCP(fontName_->GetValue(), 0));
  } else if (path == "Font.Style") {
    auto* vcl = dynamic_cast<TVclProperty*>(&property);
    // Without a member list the native becomes the empty style.
    fontStyle_->SetNativeFromNames(vcl && vcl->Members ? *vcl->Members : std::vector<WideString>());
    copyParts(fontStyle_, [&] { fontStyle_->CopyFromFontLink(*font_); });
    if (building && fontStyle_->HasAnyTranslation() && vcl) {
      // Members can be null here, and the lines below dereference it, so the set has to be started
      // first.
      if (!vcl->Members) vcl->BeginSet();
      // Emptied so that names of the native style cannot remain beside the translated ones.
      vcl->Members->clear();
      fontStyle_->GetValueNames(*vcl->Members);
    }
  }
  property.MarkHandled();
}

// Each item is a tab-separated record of which the third field is bound as a caption and the fifth
// as a group. The item index is part of the link name, so item 2 uses "Selected[2].Caption" and
// "Selected[2].Group".
void TRadControl::ReadSelectedStrings(TRadProperty& property) {
  const WideString item = property.GetString();
  std::size_t restStart = 0;
  std::vector<WideString> fields = SplitAtTabs(item, restStart);
  const int index = ItemIndex(property);
  TStringLink* caption = nullptr;
  TStringLink* group = nullptr;
  // An empty field gets no link, which is why both pointers are tested for null during the build.
  if (!fields[2].empty()) {
    caption = FindOrCreateStringLink(Format(u"Selected[%d].Caption", {index}));
    caption->SetNative(fields[2]);
  }
  if (!fields[4].empty()) {
    group = FindOrCreateStringLink(Format(u"Selected[%d].Group", {index}));
    group->SetNative(fields[4]);
  }
  if (IsBuilding(*this)) {
    bool changed = false;
    if (caption && caption->HasAnyTranslation()) {
      fields[2] = caption->GetOutputText();
      changed = true;
    }
    if (group && group->HasAnyTranslation()) {
      fields[4] = group->GetOutputText();
      changed = true;
    }
    // Without a translated field the item is not reassembled and stays as read.
    if (changed) {
      // All five fields are joined again, so a shorter item gains empty ones: "A\t10\tName" with
      // the caption translated to "Nom" becomes "A\t10\tNom\t\t".
      WideString text = fields[0];
      for (std::size_t i = 1; i < 5; ++i) text += u"\t" + fields[i];
      // The remainder starts with its tab, so none is added here.
      if (restStart != WideString::npos) text += item.substr(restStart);
      property.SetString(text);
    }
  }
  property.MarkHandled();
}

// Only the part before the first '=' is bound for translation, and the rest is put back unchanged.
// "Sky=FFCC00" has the native "Sky"; with the translation "Ciel" a build writes "Ciel=FFCC00". An
// item without '=' is taken as a name in full.
void TRadControl::ReadCustomColors(TRadProperty& property) {
  const WideString item = property.GetString();
  const std::size_t equals = item.find(u'=');
  const WideString name = item.substr(0, equals);
  TStringLink* link = FindOrCreateStringLink(Format(u"CustomColor[%d]", {ItemIndex(property)}));
  link->SetNative(name);
  if (IsBuilding(*this) && link->HasAnyTranslation())
    property.SetString(link->GetOutputText() + (equals == WideString::npos ? WideString() : item.substr(equals)));
  property.MarkHandled();
}

// The base hook runs first, then the path selects at most one branch here. Some branches, such as
// Align, BorderStyle and TabOrder, only store the value for the control and do not mark the
// property handled.
void TRadControl::ReadVclProperty(TRadProperty& property) {
  TRadComponent::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  const bool building = IsBuilding(*this);
  auto* vcl = dynamic_cast<TVclProperty*>(&property);
  if (path == "Left") {
    left_->SetNative(static_cast<int>(property.GetInteger()));
    // With the mirror option set, the link's value is written even when Left has no translation;
    // Top has no such case.
    if (building && (left_->HasAnyTranslation() || (GetFormOptions() & (1u << foMirrorForms))))
      property.SetInteger(left_->GetValue());
    property.MarkHandled();
  } else if (path == "Top") {
    LocalizeInteger(top_, property);
  } else if (path == "Width" || path == "Height") {
    TIntegerLink* link = path == "Width" ? width_ : height_;
    link->SetNative(static_cast<int>(property.GetInteger()));
    // A translated size takes precedence. Otherwise the native size may be scaled by the ratio of
    // the two text heights: a width of 100 with heights 16 and 13 becomes 123. A stored height of
    // 0 is excluded because it would be the divisor.
    int textHeight = 0, storedTextHeight = 0;
    if (building && link->HasAnyTranslation())
      property.SetInteger(link->GetValue());
    else if (building && ScalesWhenBuilt(textHeight, storedTextHeight) && storedTextHeight != 0)
      property.SetInteger(MulDiv(link->GetNative(), textHeight, storedTextHeight));
    property.MarkHandled();
  } else if (path == "ClientLeft") {
    LocalizeInteger(clientLeft_, property);
  } else if (path == "ClientTop") {
    LocalizeInteger(clientTop_, property);
  } else if (path == "ClientWidth") {
    LocalizeInteger(clientWidth_, property);
  } else if (path == "ClientHeight") {
    LocalizeInteger(clientHeight_, property);
  } else if (path == "Align") {
    align_->SetValueText(property.GetString());
  } else if (path == "BorderStyle") {
    borderStyle_->SetValueText(property.GetString());
  } else if (OneOf(path, {"AutoSize", "Ctl3D", "ParentColor", "ParentFont", "Transparent"})) {
    // The property is looked up under the same name as the path; a control that has no such
    // property ignores the value.
    auto* p = FindPropertyOf<TBooleanProperty>(Utf8ToWide(path));
    if (p) p->SetValue(vcl ? vcl->Boolean : property.GetInteger() != 0);
  } else if (path == "BorderWidth") {
    borderWidth_->SetValue(static_cast<int>(property.GetInteger()));
  } else if (path == "TabOrder") {
    tabOrder_->SetValue(static_cast<int>(property.GetInteger()));
  } else if (path == "BiDiMode") {
    // Any other mode leaves the reading order link as it was.
    if (property.GetString() == u"bdLeftToRight") readingOrder_->SetNative(rorLeftToRight);
  } else if (path == "Color") {
    color_->ReadProperty(property);
    property.MarkHandled();
  } else if (OneOf(path, {"Brush.Color", "Brush.Style"}) && brush_) {
    // Reached only by controls that have a brush. An unknown style name leaves the current style.
    if (path == "Brush.Color")
      brush_->Color = property.GetColor();
    else if (int v = IdentIndex(VclBrushStyleType, property.GetString()); v >= 0)
      brush_->Style = v;
  } else if (OneOf(path, {"Pen.Color", "Pen.Mode", "Pen.Style", "Pen.Width"}) && pen_) {
    if (path == "Pen.Color") {
      pen_->Color = property.GetColor();
    } else if (path == "Pen.Width") {
      pen_->Width = static_cast<int>(property.GetInteger());
    } else {
      // Mode and style share this path and differ only in the identifier list searched and the
      // field set.
      const TGsTypeInfo& type = path == "Pen.Mode" ? VclPenModeType : VclPenStyleType;
      if (int v = IdentIndex(type, property.GetString()); v >= 0) (path == "Pen.Mode" ? pen_->Mode : pen_->Style) = v;
    }
  } else if (path == "Font.Charset") {
    ReadFontCharset(property, &currentFont_);
  } else if (OneOf(path, {"Font.Color", "Font.Height", "Font.Name", "Font.Style"})) {
    ReadVclFontPart(property);
  } else if (path == "Font.Pitch") {
    // No link is made for the pitch; it is merely marked as dealt with.
    property.MarkHandled();
  } else if (path == "Selected.Strings" &&
             OneOf(GetTypeName(), {"TwwLookupDialog", "TwwDBGrid", "TwwDBLookupComboDlg", "TwwRecordViewPanel"})) {
    // Only the grid and lookup classes named above use this record layout; in other classes
    // Selected.Strings is not bound here.
    ReadSelectedStrings(property);
  } else if (path == "CustomColors.Strings" && OneOf(GetTypeName(), {"TfcColorList", "TfcColorCombo"})) {
    ReadCustomColors(property);
  }
}

void TRadControl::ReadVbProperty(TRadProperty& property) {
  TRadComponent::ReadVbProperty(property);
  const AnsiString& name = property.GetName();
  // The bounds differ only in name and link, so a table drives them. The names are distinct, and
  // the first match ends the method.
  const std::pair<const char*, TIntegerLink*> bounds[] = {
      {"Left", left_},           {"Top", top_},           {"Width", width_},
      {"Height", height_},       {"ClientLeft", clientLeft_}, {"ClientTop", clientTop_},
      {"ClientWidth", clientWidth_}, {"ClientHeight", clientHeight_}};
  for (const auto& [boundName, link] : bounds)
    if (name == boundName) {
      LocalizeInteger(link, property);
      return;
    }
  if (name == "BackColor") {
    color_->ReadProperty(property);
    property.MarkHandled();
  }
}

void TRadControl::ReadNetProperty(TRadProperty& property) {
  TRadComponent::ReadNetProperty(property);
  auto* net = dynamic_cast<TNetProperty*>(&property);
  // The base hook has already run; everything below needs the .NET value fields.
  if (!net) return;
  const AnsiString& name = property.GetName();
  const bool building = IsBuilding(*this);
  auto translated = [](const TLink* link) { return link->HasAnyTranslation(); };
  if (name == "Location") {
    // One Location property carries both coordinates, so the two links take the names of its
    // halves.
    left_->SetName(u"Location.X");
    top_->SetName(u"Location.Y");
    left_->SetNative(net->Point.X);
    top_->SetNative(net->Point.Y);
    // The point is written as a whole: a translation of either coordinate, or the mirror option
    // bit, is enough to write both.
    if (building && (translated(left_) || (TNetProperty::GetFormOptions(GetItemTarget()) & (1u << noMirrorForms)) || translated(top_)))
      net->Point = TGsPoint{left_->GetValue(), top_->GetValue()};
    property.MarkHandled();
  } else if (name == "Size" || name == "ClientSize") {
    const bool client = name == "ClientSize";
    TIntegerLink* w = client ? clientWidth_ : width_;
    TIntegerLink* h = client ? clientHeight_ : height_;
    w->SetName(client ? u"ClientSize.Width" : u"Size.Width");
    h->SetName(client ? u"ClientSize.Height" : u"Size.Height");
    w->SetNative(net->Size.Width);
    h->SetNative(net->Size.Height);
    // While AutoSize is on, a translated Size is not written; ClientSize is written regardless.
    if (building && (translated(w) || translated(h)) && (client || !autoSize_->GetValue()))
      net->Size = TGsSize{w->GetValue(), h->GetValue()};
    property.MarkHandled();
  } else if (name == "AutoSize") {
    autoSize_->SetValue(net->GetBoolean());
  } else if (name == "ImageAlign") {
    const std::uint8_t a = net->ContentAlignment;
    // The three centred alignments give bimCenter, and every other one gives bimTile.
    backgroundImageMode_->SetValue(a == caBottomCenter || a == caMiddleCenter || a == caTopCenter ? bimCenter : bimTile);
  } else if (name == "BackgroundImage" && net->Kind == nkBinary) {
    net->ReadPicture(*backgroundImage_);
  } else if (name == "Font") {
    const TValueFont* font = net->GetFont();
    // A font without a name does not replace a native font already held; it is used only when
    // there is none.
    if (font && !font->Name.empty()) {
      font_->SetNative(*font);
    } else if (const TValueFont* kept = font_->GetNative()) {
      // Copied first, since SetNative would otherwise be handed a reference into the very link it
      // changes.
      const TValueFont copy = *kept;
      font_->SetNative(copy);
    } else {
      font_->SetNative(font ? *font : TValueFont());
    }
    if (building) {
      const TValueFont* shown = net->GetFontForLink(*font_);
      TValueFont mine;
      const bool hasMine = shown != nullptr;
      // Copied before the parent's font is asked for, so the comparison does not rely on the first
      // pointer staying valid.
      if (shown) mine = *shown;
      bool inherits = false;
      if (const auto* parent = dynamic_cast<const TRadControl*>(GetParent()); parent && hasMine)
        if (const TValueFont* theirs = net->GetFontForLink(*parent->FontLink())) inherits = theirs->IsEqual(mine);
      // A font equal to the parent control's is not written, which leaves the property as read.
      // Without a parent control the font is written whenever there is one.
      if (hasMine && !inherits) net->SetFont(mine);
    }
    property.MarkHandled();
  } else if (name == "ImeMode") {
    ime_->SetName(u"ImeMode");
    ime_->SetNative(net->GetIme());
    if (building) net->SetIme(net->GetImeForLink(*ime_));
    property.MarkHandled();
  } else if (name == "RightToLeft") {
    readingOrder_->SetName(u"RightToLeft");
    readingOrder_->SetNative(net->GetReadingOrder());
    if (building) {
      // A translated order wins. Otherwise a right-to-left target with the option bit set turns
      // the order into rorRightToLeft, except that rorInherit is kept. The result is written on
      // every build, translated or not.
      TReadingOrder order = readingOrder_->GetNative();
      if (translated(readingOrder_))
        order = readingOrder_->GetValue();
      else if (IsRightToLeft() && order != rorInherit && (TNetProperty::GetFormOptions(GetItemTarget()) & (1u << noSetRightToLeft)))
        order = rorRightToLeft;
      net->SetReadingOrder(order);
    }
    property.MarkHandled();
  } else if (name == "BackColor") {
    // A colour given explicitly means the control no longer takes its parent's.
    parentColor_->SetValue(false);
    color_->SetNative(net->GetColor());
    property.MarkHandled();
  } else if (name == "ForeColor") {
    // The text colour has no link of its own here; it is stored in the native font, provided there
    // is one.
    if (TValueFont* native = font_->GetNative()) native->Color = net->GetColor();
    property.MarkHandled();
  }
}

}  // namespace gs
