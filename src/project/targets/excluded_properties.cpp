/*
 * Holds an ordered list of wildcard masks, stores it as "item" elements and tells whether a
 * property name matches one of them.
 */
#include "project/targets/excluded_properties.h"

#include "foundation/string_utils.h"

namespace gs {

void TTargetExcludeProperties::Assign(const TGsObject& source) {
  // CaseSensitive keeps its value here, and IsEqual ignores it as well.
  Masks = GsCast<TTargetExcludeProperties>(source).Masks;
}

bool TTargetExcludeProperties::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TTargetExcludeProperties*>(&other);
  return o && std::string_view(o->ClassName()) == ClassName() && o->Masks == Masks;
}

void TTargetExcludeProperties::WriteChildren(TGsXmlFile& file) const {
  for (const WideString& mask : Masks) file.WriteTextElement(u"item", mask);
}

void TTargetExcludeProperties::ReadFromTag(TGsXmlTag& tag) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (child->Name == u"item") Masks.push_back(child->GetText());
  }
}

// The first matching mask decides; without masks nothing is excluded.
bool TTargetExcludeProperties::IsExcluded(const WideString& propertyName) const {
  for (const WideString& mask : Masks)
    if (WideWildcardMatch(mask, propertyName, !CaseSensitive)) return true;
  return false;
}

}  // namespace gs
