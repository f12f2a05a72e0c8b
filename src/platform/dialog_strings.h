// User-visible texts of the dialog registry.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SDialogNotAvailable;

}  // namespace gs
