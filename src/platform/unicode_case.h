// Case mapping of single characters and case-insensitive comparison of
// texts (ICU's simple mappings and default case folding).
#pragma once

#include "platform/text_types.h"

namespace gs {

// Negative, 0 or positive; equal ignoring case gives 0.
int CompareTextNoCase(std::u16string_view a, std::u16string_view b);

// The character's simple upper and lower case; a character whose mapping
// lies outside the basic plane (or a lone surrogate) stays as it is.
char16_t UpperCaseChar(char16_t c);
char16_t LowerCaseChar(char16_t c);
// The character's default case folding.
char32_t FoldCaseChar(char16_t c);
// The text's full default case folding: two texts are equal ignoring case
// (CompareTextNoCase) exactly when their foldings are equal, so the folding
// serves as a key where such texts are hashed.
WideString FoldCaseText(std::u16string_view text);

}  // namespace gs
