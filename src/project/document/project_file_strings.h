// User-visible texts of saving and locking the project file.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SSavingFailedBecause;
extern const ResourceString SBackupFailed;
extern const ResourceString SProjectInUseBy;
extern const ResourceString SProjectInUse;

}  // namespace gs
