#include "platform/unicode.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gs {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::uint64_t kHighBits8 = 0x8080808080808080ull;
constexpr std::uint64_t kHighBits16 = 0xFF80FF80FF80FF80ull;

// Length of the run of ASCII bytes at the start of s[0..n), eight at a time.
std::size_t AsciiRun(const unsigned char* s, std::size_t n) {
  std::size_t i = 0;
  while (i + 8 <= n) {
    std::uint64_t w;
    std::memcpy(&w, s + i, 8);
    if (w & kHighBits8) break;
    i += 8;
  }
  while (i < n && s[i] < 0x80) ++i;
  return i;
}

// The same for UTF-16 units below U+0080, four at a time.
std::size_t AsciiRun(const char16_t* s, std::size_t n) {
  std::size_t i = 0;
  while (i + 4 <= n) {
    std::uint64_t w;
    std::memcpy(&w, s + i, 8);
    if (w & kHighBits16) break;
    i += 4;
  }
  while (i < n && s[i] < 0x80) ++i;
  return i;
}

void AppendUtf16(WideString& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns kReplacement for
// a malformed sequence, consuming only its first byte (or the valid prefix).
char32_t DecodeUtf8(std::string_view text, size_t& i, bool& ok) {
  ok = true;
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2; cp = b0 & 0x1F; min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3; cp = b0 & 0x0F; min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4; cp = b0 & 0x07; min = 0x10000;
  } else {
    ++i;
    ok = false;
    return kReplacement;
  }
  size_t j = i + 1;
  for (int k = 1; k < len; ++k, ++j) {
    if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
      i = j;
      ok = false;
      return kReplacement;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
  }
  i = j;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ok = false;
    return kReplacement;
  }
  return cp;
}

}  // namespace

// Decodes into o, which has room for text.size() units: every sequence,
// malformed ones included, yields no more UTF-16 units than it has bytes.
// With stopAtError, returns null at the first malformed sequence; else
// writes U+FFFD for it and goes on. Returns the end of the units written.
static char16_t* DecodeUtf8Into(std::string_view text, char16_t* o, bool stopAtError) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  bool ok = true;
  while (i < n) {
#if defined(__SSE2__)
    // Sixteen ASCII bytes widened at once.
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      if (_mm_movemask_epi8(bytes) != 0) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(bytes, zero));
      o += 16;
      i += 16;
    }
#endif
    const std::size_t run = AsciiRun(s + i, n - i);
    for (std::size_t k = 0; k < run; ++k) o[k] = s[i + k];
    o += run;
    i += run;
    if (i >= n) break;
    const char32_t cp = DecodeUtf8(text, i, ok);
    if (!ok && stopAtError) return nullptr;
    if (cp < 0x10000) {
      *o++ = static_cast<char16_t>(cp);
    } else {
      *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return o;
}

// Units decoded per step into a scratch block on the stack, then appended:
// the string grows by what was decoded and is never filled ahead of it.
constexpr std::size_t kDecodeStep = 1024;

// A cut near `at` that no sequence crosses: the nearest of at, at-1, at-2,
// at-3 that is not a continuation byte. Where all four are, a decode reaches
// at most the first of them as a stray byte, so `at` itself is safe.
static std::size_t SequenceCut(const unsigned char* s, std::size_t at) {
  for (std::size_t back = 0; back < 4; ++back)
    if ((s[at - back] & 0xC0) != 0x80) return at - back;
  return at;
}

// Appends text decoded to out. With stopAtError, gives false at the first
// malformed sequence and leaves out as it was.
static bool AppendDecoded(WideString& out, std::string_view text, bool stopAtError) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t old = out.size();
  out.reserve(old + text.size());
  char16_t scratch[kDecodeStep];
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t cut = text.size() - i <= kDecodeStep ? text.size() : SequenceCut(s, i + kDecodeStep);
    char16_t* end = DecodeUtf8Into(text.substr(i, cut - i), scratch, stopAtError);
    if (!end) {
      out.resize(old);
      return false;
    }
    out.append(scratch, static_cast<std::size_t>(end - scratch));
    i = cut;
  }
  return true;
}

WideString Utf8ToWide(std::string_view text) {
  WideString out;
  AppendDecoded(out, text, false);
  // Text of many multi-byte characters leaves much unused room behind.
  if (out.size() < text.size() / 2) out.shrink_to_fit();
  return out;
}

bool AppendValidUtf8(WideString& out, std::string_view text) { return AppendDecoded(out, text, true); }

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  bool ok = true;
  while (i < text.size()) {
    i += AsciiRun(s + i, text.size() - i);
    if (i >= text.size()) break;
    DecodeUtf8(text, i, ok);
    if (!ok) return false;
  }
  return true;
}

std::u32string WideToUtf32(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out.push_back(kReplacement);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

WideString Utf32ToWide(std::u32string_view text) {
  WideString out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    AppendUtf16(out, cp);
  }
  return out;
}

namespace {

// The code point of the unit at text[i] (a valid surrogate pair is joined,
// a lone surrogate is U+FFFD); advances i past what it used.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
  const char16_t c = text[i++];
  if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i++] - 0xDC00);
  if (c >= 0xD800 && c <= 0xDFFF) return kReplacement;
  return c;
}

std::size_t Utf8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

}  // namespace

std::size_t Utf8Size(std::u16string_view text) {
  const std::size_t n = text.size();
  std::size_t length = 0;
  for (std::size_t i = 0; i < n;) {
    const std::size_t run = AsciiRun(text.data() + i, n - i);
    length += run;
    i += run;
    if (i < n) length += Utf8Length(NextCodePoint(text, i));
  }
  return length;
}

// Two passes: the exact length first, then the bytes written in place.
std::string WideToUtf8(std::u16string_view text) {
  const std::size_t n = text.size();
  std::string out(Utf8Size(text), '\0');
  char* o = out.data();
  for (std::size_t i = 0; i < n;) {
    const std::size_t run = AsciiRun(text.data() + i, n - i);
    for (std::size_t k = 0; k < run; ++k) o[k] = static_cast<char>(text[i + k]);
    o += run;
    i += run;
    if (i >= n) break;
    const char32_t cp = NextCodePoint(text, i);
    if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace gs
