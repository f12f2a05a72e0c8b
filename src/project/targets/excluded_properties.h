// The component properties a target does not localize, as masks with '*'
// and '?' (Font.*, *.Hint).
#pragma once

#include <vector>

#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

class TTargetExcludeProperties : public TGsXmlObject {
  GS_OBJECT(TTargetExcludeProperties)
 public:
  void Assign(const TGsObject& source) override;
  // Same class and equal masks, in order.
  bool IsEqual(const TGsObject& other) const override;
  // Nothing is written without masks.
  TGsXmlTagKind GetTagKind() const override { return Masks.empty() ? xkNone : xkBlock; }
  void WriteChildren(TGsXmlFile& file) const override;
  // Appends the text of every "item" child.
  void ReadFromTag(TGsXmlTag& tag) override;

  bool IsExcluded(const WideString& propertyName) const;
  void Add(const WideString& mask) { Masks.push_back(mask); }
  void Clear() { Masks.clear(); }
  int Count() const { return static_cast<int>(Masks.size()); }
  const WideString& Get(int index) const { return Masks.at(static_cast<std::size_t>(index)); }

  // Not stored.
  bool CaseSensitive = true;
  std::vector<WideString> Masks;
};

}  // namespace gs
