// User-visible texts of the delimited-text options: the names of the column
// roles.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SColumnNative;
extern const ResourceString SColumnContext;
extern const ResourceString SColumnComment;
extern const ResourceString SColumnIgnore;
// A column of translations: the language's name.
extern const ResourceString SColumnLanguage;

}  // namespace gs
