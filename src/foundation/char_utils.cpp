/*
 * Converts case, searches text, converts numbers, moves bytes, decodes UTF-8 and scrambles text to
 * hexadecimal. The two PosText forms fold both texts and rely on folding to keep the length, so a
 * position found in the folded copy also holds in the original. ScrambleText and UnscrambleText
 * share one start key and step it through NextKey in the same way, which is what makes them
 * inverse.
 */
#include "foundation/char_utils.h"

#include <cstdlib>
#include <cstring>

#include "foundation/code_pages.h"
#include "foundation/file_strings.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"

namespace gs {
namespace {

// Stored text can be read back only with the same start key, multiplier and addend, so changing
// one of them makes what was saved before unreadable.
const std::uint16_t kScrambleKey = 0x4A7B;
const std::uint16_t kScrambleK1 = 52845;
const std::uint16_t kScrambleK2 = 22719;

// In 32 unsigned bits: two 16-bit values promote to int, whose product
// would overflow. Only the low 16 bits are kept, as the cipher defines.
std::uint16_t NextKey(std::uint16_t key, std::uint8_t out) {
  const std::uint32_t sum = static_cast<std::uint16_t>(key + out);
  return static_cast<std::uint16_t>(sum * std::uint32_t{kScrambleK1} + std::uint32_t{kScrambleK2});
}

int HexNibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// True for an empty string as well.
bool IsAllDigits(const std::string& s) {
  for (char c : s)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

WideChar UpCaseChar(WideChar c) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return UpperCaseChar(c);
}

WideChar LowCaseChar(WideChar c) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return LowerCaseChar(c);
}

// 8-bit text is cased in the system code page: through UTF-16 and back.
namespace {
AnsiString AnsiCase(const AnsiString& s, bool upper) {
  bool ascii = true;
  for (unsigned char c : s) ascii = ascii && c < 0x80;
  // Pure ASCII text skips the round trip through the code page. On both paths the result has the
  // length of s, which PosText and the one-character forms count on.
  if (ascii) {
    AnsiString out = s;
    for (auto& c : out) {
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  WideString w = AnsiToWideCP(s, 0);
  for (auto& c : w) c = upper ? UpCaseChar(c) : LowCaseChar(c);
  AnsiString back = WideToAnsiCP(w, 0);
  return back.size() == s.size() ? back : s;  // a character the page cannot hold stays as it was
}
}  // namespace

char UpCaseChar(char c) { return AnsiCase(AnsiString(1, c), true)[0]; }
char LowCaseChar(char c) { return AnsiCase(AnsiString(1, c), false)[0]; }

int PosText(const WideString& sub, const WideString& s) {
  WideString a = sub, b = s;
  for (auto& c : a) c = LowCaseChar(c);
  for (auto& c : b) c = LowCaseChar(c);
  std::size_t pos = b.find(a);
  // find counts from 0 and the result from 1: "lo" in "Hello" is found at 3 and returned as 4. An
  // empty sub gives 1.
  return pos == WideString::npos ? 0 : static_cast<int>(pos) + 1;
}

int PosText(const std::string& sub, const std::string& s) {
  const std::string a = AnsiCase(sub, false), b = AnsiCase(s, false);
  std::size_t pos = b.find(a);
  return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
}

double StrToFloatDot(const std::string& s) {
  double value = 0;
  if (!TryStrToFloat(Utf8ToWide(s), value)) throw EConvertError(SInvalidFloat, {s});
  return value;
}

std::string FloatToStrDot(double x) { return WideToUtf8(FloatToStr(x)); }

void FillBytes(void* buffer, std::uint8_t value, std::size_t count) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  for (std::size_t i = 0; i < count; ++i) p[i] = value;
}

// Copies upwards byte by byte, so overlapping ranges come out right only if dest does not lie
// above source.
void CopyBytes(void* dest, const void* source, std::size_t count) {
  auto* d = static_cast<std::uint8_t*>(dest);
  const auto* s = static_cast<const std::uint8_t*>(source);
  for (std::size_t i = 0; i < count; ++i) d[i] = s[i];
}

std::uintptr_t ElementAddress(std::uintptr_t base, std::size_t index, std::size_t size) {
  std::size_t offset = 0;
  std::uintptr_t address = 0;
  // Both builtins return true on overflow, so the sum with base is checked as well as the product.
  if (__builtin_mul_overflow(index, size, &offset) || __builtin_add_overflow(base, offset, &address))
    throw EIntOverflow(SIntOverflow);
  return address;
}

void SwapWideBytes(WideString& s) {
  for (auto& c : s) c = static_cast<WideChar>((c >> 8) | (c << 8));
}

bool Utf8ToWideStr(const std::string& s, WideString& w) {
  w.clear();
  w.reserve(s.size());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int extra;
    std::uint32_t cp;
    if (b < 0x80) {
      extra = 0;
      cp = b;
    } else if (b >= 0xC0 && b <= 0xDF) {
      extra = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n) return false;
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      if (c < 0x80 || c > 0xBF) return false;
      // Each continuation byte adds 6 bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    // A lead byte of F4 can still reach 0x13FFFF, past the last code point.
    if (cp > 0x10FFFF) return false;
    if (cp >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600; its upper 10 bits 0x3D give 0xD83D and its lower 10 bits
      // 0x200 give 0xDE00.
      cp -= 0x10000;
      w += static_cast<WideChar>(0xD800 + (cp >> 10));
      w += static_cast<WideChar>(0xDC00 + (cp & 0x3FF));
    } else {
      w += static_cast<WideChar>(cp);
    }
    i += extra + 1;
  }
  return true;
}

std::string ScrambleToHex(const std::string& s, std::uint16_t key) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char b : s) {
    // The key's high byte masks the text byte: with key 0x4A7B, 'A' (0x41) becomes 0x0B, written
    // "0B". The next key is made from this output byte, which the reverse direction also has at
    // hand.
    const std::uint8_t o = static_cast<std::uint8_t>(b ^ (key >> 8));
    out += hex[o >> 4];
    out += hex[o & 15];
    key = NextKey(key, o);
  }
  return out;
}

std::string UnscrambleFromHex(const std::string& s, std::uint16_t key) {
  std::string out;
  // A pair with a character that is no hex digit counts as byte 0, and a last unpaired character
  // is ignored. The key steps on o, the scrambled byte, as in ScrambleToHex.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    const int hi = HexNibble(s[i]), lo = HexNibble(s[i + 1]);
    const std::uint8_t o = (hi < 0 || lo < 0) ? 0 : static_cast<std::uint8_t>(hi * 16 + lo);
    out += static_cast<char>(o ^ (key >> 8));
    key = NextKey(key, o);
  }
  return out;
}

std::string ScrambleText(const std::string& s) { return s.empty() ? s : ScrambleToHex(s, kScrambleKey); }
std::string UnscrambleText(const std::string& s) { return s.empty() ? s : UnscrambleFromHex(s, kScrambleKey); }

}  // namespace gs
