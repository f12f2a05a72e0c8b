// The form model's side of the component mapping: what a class is (found by
// making a temporary instance of it) and the class lookups of the form
// readers, which know the parent a component is read into.
#pragma once

#include <string>

#include "project/targets/rad_target.h"

namespace gs {

class TGraph;

// The mapping layer's view of a registered form-model class; unknown for a
// name that is not a registered component class.
TRadClassInfo InspectFormModelClass(const std::string& className);

// The class a form reader creates for a component of the class name read
// into parent. Unmapped classes inside a hidden or generic visible
// component become hidden components.
std::string RadComponentClassFor(TRadTarget& target, const TGraph* parent, const std::string& className,
                                 bool& excluded, const std::string& forcedClass = {});

}  // namespace gs
