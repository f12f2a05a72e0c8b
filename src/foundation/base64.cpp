/*
 * Turns bytes into Base64 text and back, with stream versions on top. Encoding makes four
 * characters of every three bytes; decoding is one template for narrow and UTF-16 text that shifts
 * six bits per character through a small buffer. Decoding raises no error for odd input: a
 * character outside the alphabet, a line break included, counts as six zero bits, and the result's
 * length follows from the text's length and final padding alone.
 */
#include "foundation/base64.h"

#include <array>
#include <istream>
#include <iterator>
#include <type_traits>

namespace gs {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::u16string_view kAlphabetWithPad = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Six bits per byte value; every byte outside the alphabet (padding too)
// gives 0.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> t{};
  for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
  return t;
}
constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

template <class C>
std::vector<std::uint8_t> Decode(std::basic_string_view<C> text) {
  const std::size_t len = text.size();
  // "TWE=" has 4 characters, giving 3, less one for the padding: the 2 bytes of "Ma". Unpadded
  // "TWE" gives 3, the last being a zero fill.
  std::size_t size = (len + 3) / 4 * 3;
  if (len >= 1 && text[len - 1] == C('=')) --size;
  if (len >= 2 && text[len - 2] == C('=')) --size;
  std::vector<std::uint8_t> out;
  // Padding decodes like the other characters and may add two bytes more.
  out.reserve(size + 2);
  unsigned bits = 0;
  int held = 0;
  for (C c : text) {
    // A plain char may be negative; made unsigned, it can index the table.
    const auto u = static_cast<std::make_unsigned_t<C>>(c);
    bits = (bits << 6) | (u < 256 ? kDecode[u] : 0);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> held));
      // Keeps only the bits not yet written, at most 4 here, so the buffer never exceeds 10 bits.
      bits &= (1u << held) - 1;
    }
  }
  // The counted size rules: surplus bytes from padding are cut, and a text
  // without its padding is filled with zero bytes.
  out.resize(size, 0);
  return out;
}

void WriteAndRewind(const std::vector<std::uint8_t>& bytes, std::iostream& stream) {
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  stream.seekp(0);
  stream.seekg(0);
}

}  // namespace

AnsiString Base64Encode(const void* buffer, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  AnsiString out;
  out.reserve(4 * ((count + 2) / 3));
  std::size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
    const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  // Two bytes fill 16 of the 18 bits in three characters, the rest being zero, so "Ma" becomes
  // "TWE=".
  if (count - i == 2) {
    const unsigned v = (p[i] << 16) | (p[i + 1] << 8);
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back('=');
  } else if (count - i == 1) {
    const unsigned v = p[i] << 16;
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.append("==");
  }
  return out;
}

AnsiString StreamToBase64(std::istream& stream) {
  // A stream already read to its end has failbit set, and seekg would then do nothing.
  stream.clear();
  stream.seekg(0);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  return Base64Encode(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) { return Decode(text); }
std::vector<std::uint8_t> Base64Decode(std::u16string_view text) { return Decode(text); }

void Base64ToStream(std::string_view text, std::iostream& stream) { WriteAndRewind(Decode(text), stream); }
void Base64ToStream(std::u16string_view text, std::iostream& stream) { WriteAndRewind(Decode(text), stream); }

// Accepts the padding sign but no white space.
bool IsBase64Char(char16_t c) { return kAlphabetWithPad.find(c) != std::u16string_view::npos; }

}  // namespace gs
