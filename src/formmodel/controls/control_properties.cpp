/*
 * Describes the platform enumerations by their member names and turns them into typed properties
 * of an item. The Add functions create a property, attach its type where it has one, and set its
 * default; the Read functions later move a form value into it. Sets are kept as bytes with one bit
 * for each member, and the position of a name in its list is what links identifier, ordinal and
 * bit.
 */
#include "formmodel/controls/control_properties.h"

namespace gs {

// The order must match the enum values in the header: taCenter is third here and 2 there. Moving a
// name would change the meaning of defaults given as numbers.
const TGsTypeInfo AlignmentType{
    u"TAlignment", TGsTypeInfo::kEnumeration, {u"taLeftJustify", u"taRightJustify", u"taCenter"}};
const TGsTypeInfo LeftRightType{u"TLeftRight", TGsTypeInfo::kEnumeration, {u"taLeftJustify", u"taRightJustify"}};
const TGsTypeInfo TextLayoutType{u"TTextLayout", TGsTypeInfo::kEnumeration, {u"tlTop", u"tlCenter", u"tlBottom"}};
const TGsTypeInfo BevelCutType{
    u"TBevelCut", TGsTypeInfo::kEnumeration, {u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace"}};
const TGsTypeInfo BevelKindType{u"TBevelKind", TGsTypeInfo::kEnumeration, {u"bkNone", u"bkTile", u"bkSoft", u"bkFlat"}};
const TGsTypeInfo BevelEdgeType{u"TBevelEdge", TGsTypeInfo::kEnumeration, {u"beLeft", u"beTop", u"beRight", u"beBottom"}};
// The set refers to its element type by address. beTop is the second name, so it has bit 1, the
// header's kTopEdge of 0x02, and the four edges together make 0x0F.
const TRadSetTypeInfo BevelEdgesType{u"TBevelEdges", TRadSetTypeInfo::kSet, &BevelEdgeType};
const TGsTypeInfo EdgeBorderType{u"TEdgeBorder", TGsTypeInfo::kEnumeration, {u"ebLeft", u"ebTop", u"ebRight", u"ebBottom"}};
const TRadSetTypeInfo EdgeBordersType{u"TEdgeBorders", TRadSetTypeInfo::kSet, &EdgeBorderType};
const TGsTypeInfo ScrollStyleType{
    u"TScrollStyle", TGsTypeInfo::kEnumeration, {u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth"}};
const TGsTypeInfo StaticBorderStyleType{
    u"TStaticBorderStyle", TGsTypeInfo::kEnumeration, {u"sbsNone", u"sbsSingle", u"sbsSunken"}};
const TGsTypeInfo ComboBoxStyleType{
    u"TComboBoxStyle",
    TGsTypeInfo::kEnumeration,
    {u"csDropDown", u"csSimple", u"csDropDownList", u"csOwnerDrawFixed", u"csOwnerDrawVariable"}};
const TGsTypeInfo ScrollBarKindType{u"TScrollBarKind", TGsTypeInfo::kEnumeration, {u"sbHorizontal", u"sbVertical"}};
const TGsTypeInfo BitBtnKindType{u"TBitBtnKind",
                                 TGsTypeInfo::kEnumeration,
                                 {u"bkCustom", u"bkOK", u"bkCancel", u"bkHelp", u"bkYes", u"bkNo", u"bkClose",
                                  u"bkAbort", u"bkRetry", u"bkIgnore", u"bkAll"}};
const TGsTypeInfo ButtonLayoutType{
    u"TButtonLayout", TGsTypeInfo::kEnumeration, {u"blGlyphLeft", u"blGlyphRight", u"blGlyphTop", u"blGlyphBottom"}};
const TGsTypeInfo ShapeTypeType{
    u"TShapeType",
    TGsTypeInfo::kEnumeration,
    {u"stRectangle", u"stSquare", u"stRoundRect", u"stRoundSquare", u"stEllipse", u"stCircle"}};
const TGsTypeInfo BevelStyleType{u"TBevelStyle", TGsTypeInfo::kEnumeration, {u"bsLowered", u"bsRaised"}};
const TGsTypeInfo TabStyleType{u"TTabStyle", TGsTypeInfo::kEnumeration, {u"tsTabs", u"tsButtons", u"tsFlatButtons"}};
const TGsTypeInfo TabPositionType{
    u"TTabPosition", TGsTypeInfo::kEnumeration, {u"tpTop", u"tpBottom", u"tpLeft", u"tpRight"}};

TEnumProperty* AddEnumProperty(TItem& owner, const WideString& name, const TGsTypeInfo& type, int def) {
  TEnumProperty* p = AddStoredProperty<TEnumProperty>(owner, name);
  p->SetTypeInfo(&type);
  p->SetDefault(def);
  return p;
}

TBooleanProperty* AddBooleanProperty(TItem& owner, const WideString& name, bool def) {
  TBooleanProperty* p = AddStoredProperty<TBooleanProperty>(owner, name);
  p->SetDefault(def);
  return p;
}

TIntegerProperty* AddIntegerProperty(TItem& owner, const WideString& name, int def) {
  TIntegerProperty* p = AddStoredProperty<TIntegerProperty>(owner, name);
  p->SetDefault(def);
  return p;
}

TSetProperty* AddSetProperty(TItem& owner, const WideString& name, const TRadSetTypeInfo& type, std::uint8_t def) {
  TSetProperty* p = AddStoredProperty<TSetProperty>(owner, name);
  // One byte has room for eight members. A larger set has to be built with its own size, as the
  // data navigator does for its ten buttons.
  p->SetSize(1);
  p->SetTypeInfo(&type);
  SetSetDefaultByte(*p, def);
  return p;
}

void SetSetByte(TSetProperty& property, std::uint8_t bits) {
  // The braces zero the whole array first, so bytes after the first never carry stray members into
  // the property.
  TSetProperty::TSetBytes bytes{};
  bytes[0] = bits;
  property.SetValue(bytes);
}

void SetSetDefaultByte(TSetProperty& property, std::uint8_t bits) {
  TSetProperty::TSetBytes bytes{};
  bytes[0] = bits;
  property.SetDefault(bytes.data());
}

void ReadEnumValue(TEnumProperty& target, const TRadProperty& property) { target.SetValueText(property.GetString()); }

void ReadBooleanValue(TBooleanProperty& target, const TRadProperty& property) {
  // A VCL flag may be stored as a number, so Integer is used unless the kind is vkBoolean; 1 and
  // -1 both give true.
  if (const auto* vcl = dynamic_cast<const TVclProperty*>(&property))
    target.SetValue(vcl->Kind == vkBoolean ? vcl->Boolean : vcl->Integer != 0);
  else if (const auto* net = dynamic_cast<const TNetProperty*>(&property))
    target.SetValue(net->GetBoolean());
  else
    target.SetValue(property.GetInteger() != 0);
}

void ReadIntegerValue(TIntegerProperty& target, const TRadProperty& property) {
  target.SetValue(static_cast<int>(property.GetInteger()));
}

void ReadSetValue(TSetProperty& target, const TRadProperty& property) {
  const auto* vcl = dynamic_cast<const TVclProperty*>(&property);
  // A property of another platform, or one without a member list, is read as an empty list of
  // names.
  target.SetFromNames(vcl && vcl->Members ? *vcl->Members : std::vector<WideString>());
}

int ListItemIndex(const TRadProperty& property) {
  const auto* vcl = dynamic_cast<const TVclProperty*>(&property);
  // Unlike CollectionIndex, this does not turn to the parent: a plain property gives 0 even inside
  // a collection element.
  return vcl && vcl->Mode != vmPlain ? vcl->Index : 0;
}

}  // namespace gs
