// Case folding of ASCII letters only, for names a file or a format defines
// (keywords, extensions, locale codes, key names): what a byte or code unit
// outside 'A'..'Z' is stays as it is. Text a user reads is folded by the
// Unicode rules of unicode_case.h instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gs {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

inline std::string AsciiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}
inline std::u16string AsciiLowerCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = AsciiLower(c);
  return out;
}
inline std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}
inline std::u16string AsciiUpperCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = AsciiUpper(c);
  return out;
}

// Negative, zero or positive as A sorts before, with or after B when ASCII
// letters are compared without their case.
template <class Char>
constexpr int CompareAsciiText(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
constexpr int CompareAsciiText(std::string_view a, std::string_view b) { return CompareAsciiText<char>(a, b); }
constexpr int CompareAsciiText(std::u16string_view a, std::u16string_view b) {
  return CompareAsciiText<char16_t>(a, b);
}

constexpr bool SameAsciiText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareAsciiText(a, b) == 0;
}
constexpr bool SameAsciiText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareAsciiText(a, b) == 0;
}

// Whether TEXT begins with PREFIX, ASCII letters compared without case.
constexpr bool StartsWithAsciiText(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && SameAsciiText(text.substr(0, prefix.size()), prefix);
}

}  // namespace gs
