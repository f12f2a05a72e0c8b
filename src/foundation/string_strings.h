// User-visible texts of the string, tokenizer and time-stamp helpers.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SInvalidInteger;   // %s: the text
extern const ResourceString SDateEncodeError;
extern const ResourceString STimeEncodeError;

}  // namespace gs
