// The two string kinds the whole system uses.
// WideString is UTF-16 (every "wide" string); AnsiString holds the bytes of a
// code page. File names and OS calls use UTF-8 std::string.
#pragma once

#include <string>
#include <string_view>

namespace gs {

using WideString = std::u16string;
using AnsiString = std::string;
using WideChar = char16_t;
using AnsiChar = char;

}  // namespace gs
