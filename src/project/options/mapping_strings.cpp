/*
 * Defines the caption text for component mapping as a resource string.
 */
#include "project/options/mapping_strings.h"

namespace gs {

const ResourceString SComponentMappingCaption{"SComponentMappingCaption", u"Component Mapping"};

}  // namespace gs
