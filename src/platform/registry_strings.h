// User-visible texts of the registry store.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SRegInvalidDataType;
extern const ResourceString SRegNoKeyOpen;
extern const ResourceString SRegReadOnlyKey;
extern const ResourceString SRegFileDamaged;
extern const ResourceString SRegFileNotWritten;

}  // namespace gs
