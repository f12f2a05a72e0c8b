// The platform enumerations and sets the control models keep as typed
// properties, and the small helpers that make such properties and read
// their values from a VCL form property.
#pragma once

#include <cstdint>

#include "formmodel/components/platform_properties.h"
#include "formmodel/components/rad_properties.h"

namespace gs {

extern const TGsTypeInfo AlignmentType;          // taLeftJustify, taRightJustify, taCenter
extern const TGsTypeInfo LeftRightType;          // taLeftJustify, taRightJustify
extern const TGsTypeInfo TextLayoutType;         // tlTop, tlCenter, tlBottom
extern const TGsTypeInfo BevelCutType;           // bvNone, bvLowered, bvRaised, bvSpace
extern const TGsTypeInfo BevelKindType;          // bkNone, bkTile, bkSoft, bkFlat
extern const TGsTypeInfo BevelEdgeType;          // beLeft, beTop, beRight, beBottom
extern const TRadSetTypeInfo BevelEdgesType;
extern const TGsTypeInfo EdgeBorderType;         // ebLeft, ebTop, ebRight, ebBottom
extern const TRadSetTypeInfo EdgeBordersType;
extern const TGsTypeInfo ScrollStyleType;        // ssNone, ssHorizontal, ssVertical, ssBoth
extern const TGsTypeInfo StaticBorderStyleType;  // sbsNone, sbsSingle, sbsSunken
extern const TGsTypeInfo ComboBoxStyleType;      // csDropDown, csSimple, csDropDownList, ...
extern const TGsTypeInfo ScrollBarKindType;      // sbHorizontal, sbVertical
extern const TGsTypeInfo BitBtnKindType;         // bkCustom, bkOK, ... bkAll
extern const TGsTypeInfo ButtonLayoutType;       // blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom
extern const TGsTypeInfo ShapeTypeType;          // stRectangle, stSquare, stRoundRect, ...
extern const TGsTypeInfo BevelStyleType;         // bsLowered, bsRaised
extern const TGsTypeInfo TabStyleType;           // tsTabs, tsButtons, tsFlatButtons
extern const TGsTypeInfo TabPositionType;        // tpTop, tpBottom, tpLeft, tpRight

enum TAlignmentValue : int { taLeftJustify, taRightJustify, taCenter };
enum TTextLayoutValue : int { tlTop, tlCenter, tlBottom };
enum TBevelCutValue : int { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKindValue : int { bkNone, bkTile, bkSoft, bkFlat };
// The scroll styles are TScrollStyle's (ssNone ... ssBoth).
enum TComboBoxStyleValue : int { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TScrollBarKindValue : int { sbHorizontal, sbVertical };
enum TBitBtnKindValue : int { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayoutValue : int { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TShapeTypeValue : int { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TBevelStyleValue : int { bsLowered, bsRaised };
enum TTabStyleValue : int { tsTabs, tsButtons, tsFlatButtons };
enum TTabPositionValue : int { tpTop, tpBottom, tpLeft, tpRight };

// All four edges of a bevel or an edge bar.
constexpr std::uint8_t kAllEdges = 0x0F;
constexpr std::uint8_t kTopEdge = 0x02;

TEnumProperty* AddEnumProperty(TItem& owner, const WideString& name, const TGsTypeInfo& type, int def);
TBooleanProperty* AddBooleanProperty(TItem& owner, const WideString& name, bool def);
TIntegerProperty* AddIntegerProperty(TItem& owner, const WideString& name, int def);
// A one-byte set.
TSetProperty* AddSetProperty(TItem& owner, const WideString& name, const TRadSetTypeInfo& type, std::uint8_t def);
inline std::uint8_t SetByte(const TSetProperty& property) { return property.GetBytes()[0]; }
void SetSetByte(TSetProperty& property, std::uint8_t bits);
void SetSetDefaultByte(TSetProperty& property, std::uint8_t bits);

// A VCL value into a typed property: an identifier (unknown ones change
// nothing), a flag, a number, or a set's member list (unknown members are
// skipped).
void ReadEnumValue(TEnumProperty& target, const TRadProperty& property);
void ReadBooleanValue(TBooleanProperty& target, const TRadProperty& property);
void ReadIntegerValue(TIntegerProperty& target, const TRadProperty& property);
void ReadSetValue(TSetProperty& target, const TRadProperty& property);

// The element index of a property read as one item of a list (0 outside
// a list).
int ListItemIndex(const TRadProperty& property);

}  // namespace gs
