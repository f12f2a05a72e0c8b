// Texts of the stem map's errors.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SMapNoDuplicates;
extern const ResourceString SMapDataTruncated;  // %s: the map file or "database copy"

}  // namespace gs
