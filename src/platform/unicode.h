// UTF-8 <-> UTF-16 conversion, the one place in the system that does it.
// Characters outside the Basic Multilingual Plane travel as surrogate pairs in
// UTF-16 and as four-byte sequences in UTF-8. Malformed input (bad bytes, lone
// surrogates) becomes U+FFFD rather than being dropped silently.
#pragma once

#include "platform/text_types.h"

namespace gs {

WideString Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
// The size of WideToUtf8(text), without making it.
std::size_t Utf8Size(std::u16string_view text);

// UTF-32 code point helpers for code that walks characters.
std::u32string WideToUtf32(std::u16string_view text);
WideString Utf32ToWide(std::u32string_view text);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view text);
// Appends well-formed UTF-8 decoded; for any other text appends nothing and
// gives false.
bool AppendValidUtf8(WideString& out, std::string_view text);

}  // namespace gs
