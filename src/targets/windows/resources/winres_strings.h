// User-visible texts of the resource formats: string tables, message
// tables, version information and picture resources.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SStringTableNotNumbered;
extern const ResourceString SStringEntryTooLong;
extern const ResourceString SMessageEntryTooLong;
extern const ResourceString SMessageTableTooLarge;
extern const ResourceString SVersionBlockTooLong;
extern const ResourceString SVersionBlockTooShort;
extern const ResourceString SIconImageUnknown;
extern const ResourceString SCursorImageTooShort;

}  // namespace gs
