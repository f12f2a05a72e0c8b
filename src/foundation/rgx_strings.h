// User-visible texts of the RGX picture format.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SRgxOnly2Bit;
extern const ResourceString SRgxLoadFromClipboard;
extern const ResourceString SRgxSaveToClipboard;
// The description of the picture file format in file filters.
extern const ResourceString SRgxDescription;

}  // namespace gs
