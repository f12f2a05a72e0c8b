// Characters, numbers and byte order: digit and identifier classes, case
// conversion, numbers with '.' as decimal separator, byte swapping, UTF-8
// decoding, and the scrambling of stored service passwords.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/geometry.h"
#include "platform/text_types.h"

namespace gs {

class EIntOverflow : public Exception {
 public:
  using Exception::Exception;
};

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsWideDigit(WideChar c) { return c >= u'0' && c <= u'9'; }
inline bool IsWideOctalDigit(WideChar c) { return c >= u'0' && c <= u'7'; }
inline bool IsWideHexDigit(WideChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
inline bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool IsWideIdentStart(WideChar c) { return c < 0x80 && IsIdentStart(static_cast<char>(c)); }
inline bool IsIdentChar(char c) { return IsIdentStart(c) || IsAsciiDigit(c); }
inline bool IsWideIdentChar(WideChar c) { return c < 0x80 && IsIdentChar(static_cast<char>(c)); }
bool IsAllDigits(const std::string& s);
inline int DigitValue(char c) { return c - '0'; }
// 'A'..'F' give 10..15; any other character C - '0' (lower case is not hex here).
inline int HexDigitValue(char c) { return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : c - '0'; }
// Case conversion of one UTF-16 unit by the Unicode rules (ICU); 8-bit
// characters and texts are taken in the system code page.
WideChar UpCaseChar(WideChar c);
WideChar LowCaseChar(WideChar c);
char UpCaseChar(char c);
char LowCaseChar(char c);
// 1-based position of Sub in S compared in lower case; 0 when absent.
int PosText(const WideString& sub, const WideString& s);
int PosText(const std::string& sub, const std::string& s);
// '.' as decimal separator whatever the locale (no process-wide state is
// touched); StrToFloatDot raises EConvertError for a text that is no number.
double StrToFloatDot(const std::string& s);
std::string FloatToStrDot(double x);
inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }
void FillBytes(void* buffer, std::uint8_t value, std::size_t count);
void CopyBytes(void* dest, const void* source, std::size_t count);
// Base + Index * Size; raises EIntOverflow when the offset overflows.
std::uintptr_t ElementAddress(std::uintptr_t base, std::size_t index, std::size_t size);
inline void AssignPoint(int x, int y, TPoint& point) { point = {x, y}; }
constexpr std::uint16_t SwapWord(std::uint16_t w) { return static_cast<std::uint16_t>((w >> 8) | (w << 8)); }
constexpr std::uint32_t SwapDWord(std::uint32_t d) {
  return (d >> 24) | ((d >> 8) & 0xFF00u) | ((d << 8) & 0xFF0000u) | (d << 24);
}
inline void SwapWordVar(std::uint16_t& w) { w = SwapWord(w); }
inline void SwapDWordVar(std::uint32_t& d) { d = SwapDWord(d); }
void SwapWideBytes(WideString& s);
// Decodes UTF-8 of one to four bytes (four-byte sequences become surrogate
// pairs). False at a bad lead or continuation byte; W then holds what was
// decoded so far. Overlong forms are decoded as they stand.
bool Utf8ToWideStr(const std::string& s, WideString& w);
// The reversible scrambling of stored service passwords, as hexadecimal text.
std::string ScrambleToHex(const std::string& s, std::uint16_t key);
std::string UnscrambleFromHex(const std::string& s, std::uint16_t key);
std::string ScrambleText(const std::string& s);
std::string UnscrambleText(const std::string& s);

}  // namespace gs
