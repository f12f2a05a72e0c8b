// Unicode case mapping of single UTF-16 code units and case-insensitive
// comparison of texts (ICU's simple mappings and default case folding).
#pragma once

#include "platform/text_types.h"

namespace gs {

WideChar UpperCaseChar(WideChar c);
// Negative, 0 or positive; equal ignoring case gives 0.
int CompareTextNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace gs
