/*
 * Tells the component mapping what a registered class is, by questioning a throwaway instance, and
 * asks the target which class to create for a component under a given parent.
 */
#include "formmodel/mapping/component_mapping_lookup.h"

#include "formmodel/components/components.h"
#include "formmodel/components/controls.h"

namespace gs {

TRadClassInfo InspectFormModelClass(const std::string& className) {
  TRadClassInfo info;
  // Tested first, so an unregistered name creates nothing and returns the default info.
  if (!TRadComponentFactory::Instance().IsRegistered(className)) return info;
  std::unique_ptr<TRadComponent> sample = CreateRadComponent(className);
  info.Known = true;
  info.NonVisual = sample->IsNonVisual();
  info.Control = dynamic_cast<const TRadControl*>(sample.get()) != nullptr;
  info.DisplayName = sample->GetDisplayName();
  return info;
}

std::string RadComponentClassFor(TRadTarget& target, const TGraph* parent, const std::string& className,
                                 bool& excluded, const std::string& forcedClass) {
  // A null parent fails both casts and so counts as not hidden.
  const bool hiddenParent =
      dynamic_cast<const TRadVisibleComponent*>(parent) || dynamic_cast<const TRadHiddenComponent*>(parent);
  return target.GetComponentClass(className, excluded, forcedClass, hiddenParent);
}

}  // namespace gs
