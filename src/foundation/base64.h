// Base64 (RFC 4648 alphabet, '=' padding, no line breaks) for binary data
// carried inside XML text: pictures and streamed property values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "platform/text_types.h"

namespace gs {

// 4 x ((count + 2) / 3) characters.
AnsiString Base64Encode(const void* buffer, std::size_t count);
// The whole content of the stream, read from its start.
AnsiString StreamToBase64(std::istream& stream);

// The decoded bytes. Their number is computed from the text's length and its
// padding: (length + 3) / 4 * 3, less one for a final '=' and one for a
// second-to-last '='. Characters outside the alphabet count as zero bits and
// are not skipped, so callers remove white space first.
std::vector<std::uint8_t> Base64Decode(std::string_view text);
std::vector<std::uint8_t> Base64Decode(std::u16string_view text);
// Decodes Text, writes the bytes at the stream's position and rewinds it to 0.
void Base64ToStream(std::string_view text, std::iostream& stream);
void Base64ToStream(std::u16string_view text, std::iostream& stream);

// One of the 64 alphabet characters or '='.
bool IsBase64Char(char16_t c);

}  // namespace gs
