// User-visible texts of the source-code target and its editor.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The kind's name in the target lists.
extern const ResourceString SSourceCodeFileKind;

}  // namespace gs
