// User-visible texts of the form model.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SLookAllreadyRegistered;
extern const ResourceString SWindowsLookName;

}  // namespace gs
