// Small text helpers the XML engine's units share: identifier and hex
// tests, decimal parsing and ASCII case for the typed attribute reads, the
// entity writer and the declaration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/xml_document.h"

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

inline WideString AsciiLower(std::u16string_view s) {
  WideString r(s);
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return r;
}

}  // namespace gs::xml_detail
