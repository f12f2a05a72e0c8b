// User-visible texts of the file, folder, resource, system and debug-log helpers.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SAssertionFailure;
extern const ResourceString SLogEventWriterNotFreed;
extern const ResourceString SLogEventDispatcherNotFreed;

}  // namespace gs
