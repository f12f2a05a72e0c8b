// User-visible texts of the XLIFF target.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SXliffFileKind;
extern const ResourceString SXliffFormName;

}  // namespace gs
