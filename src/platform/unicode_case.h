// Case-insensitive comparison of texts (ICU's default case folding), for
// the engines below the foundation.
#pragma once

#include "platform/text_types.h"

namespace gs {

// Negative, 0 or positive; equal ignoring case gives 0.
int CompareTextNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace gs
