// Texts of the component-mapping commands.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SComponentMappingCaption;

}  // namespace gs
