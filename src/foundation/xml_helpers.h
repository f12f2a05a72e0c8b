// Small text helpers the XML engine's units share: identifier and hex
// tests, decimal parsing and ASCII case for the typed attribute reads, the
// entity writer and the declaration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/xml_document.h"
#include "platform/ascii_text.h"

namespace gs::xml_detail {

inline constexpr char16_t kPredefinedChars[kPredefinedCount] = {u'&', u'\'', u'"', u'>', u'<'};
inline constexpr const char16_t* kPredefinedNames[kPredefinedCount] = {u"amp", u"apos", u"quot", u"gt", u"lt"};

inline bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
inline bool IsIdentStart(char16_t c) { return IsAsciiLetter(c) || c == u'_'; }
inline bool IsIdentChar(char16_t c) {
  return IsIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u':';
}

inline int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

inline WideString AsciiToWide(std::string_view s) { return WideString(s.begin(), s.end()); }
inline WideString IntToWide(std::int64_t v) { return AsciiToWide(std::to_string(v)); }

// A whole decimal number with an optional sign; false on anything else or
// on overflow.
bool ParseDecimal(std::u16string_view text, std::int64_t& value);


// Tab, line feed, carriage return, blank and the no-break space, told by one
// compare and a bit test for the common case.
inline constexpr std::uint64_t kSpaceBits = (1ull << u' ') | (1ull << u'\t') | (1ull << u'\n') | (1ull << u'\r');
inline bool IsSpace(char16_t c) { return c <= u' ' ? ((kSpaceBits >> c) & 1) != 0 : c == 0xA0; }

// Names that begin with "http://", in any case.
bool IsHttp(std::u16string_view name);
bool IsHttp(std::string_view name);
// name made absolute against base ('/' for separators; '\\' read as one).
std::string MakeAbsolute(const std::string& name, const std::string& base);
// 8-bit text decoded: UTF-8 when the bytes are valid UTF-8 and the file is
// UTF-8, else the code page.
WideString DecodeBytes(std::string_view bytes, TGsTextFileFormat format, int codePage);

}  // namespace gs::xml_detail
