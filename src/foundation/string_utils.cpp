/*
 * Cuts, trims, quotes, matches, parses and escapes text, in a narrow and a wide flavour that
 * mostly share one template per task. Thin public functions at the end pick the character type,
 * the white-space test or the case folding and hand over to the helpers in the unnamed namespace.
 * Positions are 1-based at the public surface and become offsets in ClipRange, which also absorbs
 * out-of-range requests. Escaping and unescaping must change together, and the XML pair builds on
 * the plain '#' notation by adding forms of its own. No state is kept between calls, but many
 * functions edit their argument in place.
 */
#include "foundation/string_utils.h"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <vector>

#include "foundation/string_strings.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode_case.h"

namespace gs {
namespace {

// Clips a 1-based (index, count) pair to [0, size) the way a substring copy
// does; returns false when nothing is selected.
bool ClipRange(std::size_t size, long long index, long long count, std::size_t& start,
               std::size_t& length) {
  // Positions before the text use up part of the count: index -1 with count 5 becomes index 1 with
  // count 3.
  if (index < 1) {
    count += index - 1;
    index = 1;
  }
  const long long n = static_cast<long long>(size);
  // An empty text ends here too, since index is at least 1 by now. The outputs stay unset on
  // false, so callers must test the result before reading them.
  if (count <= 0 || index > n) return false;
  start = static_cast<std::size_t>(index - 1);
  // Compares against what is left instead of adding index and count, which could overflow with the
  // huge count of the copy-to-end functions. With size 5, index 4 and count 10 the length is 2.
  length = static_cast<std::size_t>(std::min(count, n - index + 1));
  return true;
}

template <class S>
S CopyRange(const S& s, long long index, long long count) {
  std::size_t start, length;
  if (!ClipRange(s.size(), index, count, start, length)) return S();
  return s.substr(start, length);
}

// A count of zero or less gives an empty text, and one at or past the length gives the whole text.
// That second test also keeps the unsigned subtraction from wrapping round.
template <class S>
S LastCharsOf(const S& s, int count) {
  if (count <= 0) return S();
  if (static_cast<std::size_t>(count) >= s.size()) return s;
  return s.substr(s.size() - static_cast<std::size_t>(count));
}

// Takes the selected range out of s and returns it. When the range selects nothing, s stays as it
// was and the result is empty.
template <class S>
S CutRange(S& s, long long index, long long count) {
  std::size_t start, length;
  if (!ClipRange(s.size(), index, count, start, length)) return S();
  S cut = s.substr(start, length);
  s.erase(start, length);
  return cut;
}

// Counts first and erases once, so the rest of the text is shifted a single time. The reference
// returned is s itself, which lets the trims be chained.
template <class S, class IsSpace>
S& TrimLeftWith(S& s, IsSpace isSpace) {
  std::size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  s.erase(0, i);
  return s;
}

template <class S, class IsSpace>
S& TrimRightWith(S& s, IsSpace isSpace) {
  std::size_t e = s.size();
  while (e > 0 && isSpace(s[e - 1])) --e;
  s.erase(e);
  return s;
}

std::size_t LeadingSpaceCount(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsWideSpace(s[i])) ++i;
  return i;
}

// Gives the offset where the trailing white space begins: the size when there is none, and 0 for a
// text that is blank throughout.
std::size_t TrailingSpaceStart(std::u16string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsWideSpace(s[e - 1])) --e;
  return e;
}

// Adds the outer quotes and leaves quotes inside the text alone; doubling those is the separate
// job of DoubleQuotesOf. A mode without a quote character returns the text unchanged.
template <class S>
S QuoteWith(const S& s, TGsQuoteType mode) {
  const auto q = static_cast<typename S::value_type>(QuoteChar(mode));
  if (q == 0) return s;
  S out;
  out.reserve(s.size() + 2);
  out.push_back(q);
  out += s;
  out.push_back(q);
  return out;
}

// Writes a second copy after every quote character, so a"b becomes a""b in double-quote mode. No
// outer quotes are added.
template <class S>
S DoubleQuotesOf(const S& s, TGsQuoteType mode) {
  const auto q = static_cast<typename S::value_type>(QuoteChar(mode));
  if (q == 0) return s;
  S out;
  out.reserve(s.size() + 8);
  for (auto c : s) {
    out.push_back(c);
    if (c == q) out.push_back(c);
  }
  return out;
}

// Reverses DoubleQuotesOf by keeping a quote and stepping over the character behind it: a""b
// becomes a"b. A quote at the very end is kept, the extra step merely ending the loop.
template <class S>
S UndoubleQuotesOf(const S& s, TGsQuoteType mode) {
  const auto q = static_cast<typename S::value_type>(QuoteChar(mode));
  if (q == 0) return s;
  S out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (s[i] == q) ++i;  // the follower goes, doubled quote or not
  }
  return out;
}

// --- Wildcards ---------------------------------------------------------------
//
// The matching rules, applied recursively, are: a pattern without wildcards
// compares equal; a pattern of one star matches anything; otherwise an empty
// text fails; a leading ordinary character (or '?') must match the first text
// character; a pattern that starts but does not end with a star must match its
// last character against the text's last one; a pattern that starts and ends
// with a star either lets its second character match the first text character
// (the rest of the pattern then matching the rest of the text) or lets the
// star swallow the first text character.
//
// Done literally that is exponential. Unrolled, it is an ordinary glob over a
// token list in which the character right after every star of the inner part
// is taken as a plain character, even when it is a star itself. So the
// pattern is first rewritten into tokens, then matched by the usual single
// backtrack point algorithm, which is O(pattern x text) at worst.

struct Token {
  // Tells how the token matches; ch has meaning for kChar alone and is 0 in the other two kinds.
  enum Kind : unsigned char { kStar, kAny, kChar } kind;
  char32_t ch;  // folded when matching ignores case
};

template <class C, class Fold>
void PushChar(std::vector<Token>& tokens, C c, Fold fold) {
  // The question mark keeps its meaning even right behind a star; it is the star that turns into
  // an ordinary character here.
  if (c == C('?'))
    tokens.push_back({Token::kAny, 0});
  else
    tokens.push_back({Token::kChar, fold(c)});  // a star here is a plain character
}

// Splits the pattern at its first and last star into a head, an inner part and a tail. The pattern
// a**b*c gives a, star, a literal '*', b, star, c: the second star directly follows the first and
// so is taken as a character.
template <class C, class Fold>
std::vector<Token> Tokenize(std::basic_string_view<C> p, Fold fold) {
  std::vector<Token> tokens;
  tokens.reserve(p.size());
  const C star = C('*');
  std::size_t i = 0;
  const std::size_t n = p.size();
  while (i < n && p[i] != star) PushChar(tokens, p[i++], fold);
  // Without a star the tokens must cover the text one for one, so such a pattern matches only
  // texts of its own length.
  if (i == n) return tokens;
  std::size_t j = n;
  while (p[j - 1] != star) --j;  // p[i] is a star, so this stops at j > i
  // From here k stands on a star at the top of the loop, and j is one past the last star.
  std::size_t k = i;
  while (k < j) {
    tokens.push_back({Token::kStar, 0});
    // The last star has no inner character behind it. What follows belongs to the tail, and taking
    // it here would push it twice.
    if (k == j - 1) break;
    // Pushed without looking for a star, which is what makes the character behind a star literal.
    // The index is in range because k is below j - 1.
    PushChar(tokens, p[k + 1], fold);
    k += 2;
    while (k < j && p[k] != star) PushChar(tokens, p[k++], fold);
  }
  for (std::size_t s = j; s < n; ++s) PushChar(tokens, p[s], fold);
  return tokens;
}

// Walks text and tokens together and remembers the latest star. On a mismatch that star swallows
// one more character and matching resumes behind it. For a*b on acb the star first takes nothing,
// b fails against c, the star takes c, and b then matches. Going back to an earlier star is never
// needed, since the latest one can absorb whatever the earlier one would have.
template <class C, class Fold>
bool MatchTokens(const std::vector<Token>& tokens, std::basic_string_view<C> t, Fold fold) {
  const std::size_t np = tokens.size();
  std::size_t pi = 0, ti = 0;
  std::size_t starPi = np, starTi = 0;  // np: no star seen yet
  while (ti < t.size()) {
    // The kind is tested before the character because a star token carries ch 0 and would
    // otherwise equal a NUL in the text.
    if (pi < np && tokens[pi].kind != Token::kStar &&
        (tokens[pi].kind == Token::kAny || tokens[pi].ch == fold(t[ti]))) {
      ++pi;
      ++ti;
    } else if (pi < np && tokens[pi].kind == Token::kStar) {
      // The star starts out matching nothing; starTi marks the text position up to which it has
      // swallowed.
      starPi = pi++;
      starTi = ti;
    } else if (starPi != np) {
      // Everything matched since the star is thrown away and tried again one character further on.
      // starTi grows each time, so the loop ends.
      pi = starPi + 1;
      ti = ++starTi;
    } else {
      // Mismatch with no star to fall back on, which includes text left over after the last token.
      return false;
    }
  }
  while (pi < np && tokens[pi].kind == Token::kStar) ++pi;
  // The text is used up, so leftover stars may match nothing, but any other leftover token means
  // failure.
  return pi == np;
}

// Pattern and text go through the same fold, so the tokens compare directly with folded text
// characters.
template <class C, class Fold>
bool Match(std::basic_string_view<C> p, std::basic_string_view<C> t, Fold fold) {
  return MatchTokens(Tokenize(p, fold), t, fold);
}

// Going through unsigned char keeps bytes from 0x80 up in the range 0x80 to 0xFF where char is
// signed.
char32_t AnsiSame(char c) { return static_cast<unsigned char>(c); }
// Folds the ASCII letters alone, 'A' (65) to 'a' (97); bytes from 0x80 up compare exactly,
// whatever the code page.
char32_t AnsiFold(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? u + 32 : u;
}
char32_t WideSame(char16_t c) { return c; }
// Folding and matching work on single UTF-16 code units, so a character stored as a surrogate pair
// needs two question marks.
char32_t WideFold(char16_t c) { return FoldCaseChar(c); }

// --- The '#' notation --------------------------------------------------------

template <class C>
bool Contains(std::basic_string_view<C> set, C c) {
  return set.find(c) != std::basic_string_view<C>::npos;
}

// Writes control characters as '#' and a letter or digit, and doubles '#' itself so that the
// result can be read back. Only tab, carriage return and line feed can be exempted through keep.
// hexChar names one further character to write in hexadecimal; it is tested last, so the named
// forms win, and 0 switches it off because NUL has been dealt with before.
template <class S, class C>
S EscapeWith(std::basic_string_view<C> s, std::basic_string_view<C> keep, bool merge, C hexChar) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  S out;
  out.reserve(s.size() + s.size() / 8 + 4);
  const C cr = C('\r'), lf = C('\n'), tab = C('\t'), hash = C('#');
  for (std::size_t i = 0; i < s.size(); ++i) {
    const C c = s[i];
    if (c == C(0)) {
      out.push_back(hash);
      out.push_back(C('0'));
    } else if (c == tab) {
      if (Contains(keep, tab)) {
        out.push_back(c);
      } else {
        out.push_back(hash);
        out.push_back(C('T'));
      }
    } else if (c == lf || c == cr) {
      const C other = c == lf ? cr : lf;
      if (Contains(keep, c)) {
        out.push_back(c);
      } else if (merge) {
        out.push_back(hash);
        out.push_back(C('N'));
        // Takes the other half of a two-character break in either order, so CR LF gives one #N.
        // Two line feeds are two breaks and give #N#N.
        if (i + 1 < s.size() && s[i + 1] == other) ++i;
      } else {
        out.push_back(hash);
        out.push_back(c == lf ? C('L') : C('C'));
      }
    } else if (c == hash) {
      out.push_back(hash);
      out.push_back(hash);
    } else if (c == hexChar) {
      out.push_back(hash);
      // Upper-case hexadecimal, at least two digits.
      unsigned code = static_cast<std::make_unsigned_t<C>>(c);
      char digits[8];
      int n = 0;
      do {
        // Digits arrive lowest first and are written out backwards: 0xE9 is stored as 9, E and
        // leaves as #E9.
        digits[n++] = kHex[code & 0xF];
        code >>= 4;
      } while (code != 0);
      // Pads to the two digits the reader expects, so code 9 would be written 09.
      if (n < 2) digits[n++] = '0';
      while (n > 0) out.push_back(C(digits[--n]));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for anything else, which callers
// test to reject an escape.
template <class C>
int EscapeHexValue(C c) {
  if (c >= C('0') && c <= C('9')) return c - C('0');
  if (c >= C('A') && c <= C('F')) return c - C('A') + 10;
  if (c >= C('a') && c <= C('f')) return c - C('a') + 10;
  return -1;
}

// Reads the '#' notation back, with newLine choosing what #N turns into. It is strict: a malformed
// escape becomes '?', whereas WideUnescapeTextFromXml leaves such text as it stands.
template <class S>
S UnescapeWith(const S& s, TGsNewLine newLine) {
  using C = typename S::value_type;
  const C hash = C('#');
  if (s.find(hash) == S::npos) return s;
  // Every escape is at least as long as what it stands for, except "#N" as
  // two characters, which is exactly as long; so the input length suffices.
  S out(s.size(), C(0));
  std::size_t w = 0;
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] != hash) {
      out[w++] = s[i];
      continue;
    }
    if (i + 1 >= n) break;  // a lone final '#' is dropped
    const C e = s[++i];
    // The named forms are tried before hexadecimal, so #C is a carriage return even when a
    // hexadecimal digit follows.
    switch (e) {
      case C('#'): out[w++] = hash; break;
      case C('0'): out[w++] = C(0); break;
      case C('C'): out[w++] = C('\r'); break;
      case C('L'): out[w++] = C('\n'); break;
      case C('T'): out[w++] = C('\t'); break;
      case C('N'):
        switch (newLine) {
          case nlLf: out[w++] = C('\n'); break;
          case nlCr: out[w++] = C('\r'); break;
          case nlLfCr: out[w++] = C('\n'); out[w++] = C('\r'); break;
          case nlCrLf: out[w++] = C('\r'); out[w++] = C('\n'); break;
        }
        break;
      default: {
        // Two hexadecimal digits, clipped at the end of the text like a
        // substring copy; anything else gives '?'.
        const std::size_t digits = std::min<std::size_t>(2, n - i);
        int value = 0;
        bool ok = true;
        for (std::size_t d = 0; d < digits; ++d) {
          const int h = EscapeHexValue(s[i + d]);
          if (h < 0) ok = false;
          value = value * 16 + (h < 0 ? 0 : h);
        }
        // One bad digit spoils the whole escape: #41 gives 'A', while #4G gives a single '?' and
        // both characters are consumed.
        out[w++] = ok ? static_cast<C>(value) : C('?');
        // i already stands on the first digit and the loop adds one more, so only a second digit
        // is left to skip.
        i += digits - 1;
        break;
      }
    }
  }
  // Drops the unused end of the buffer, which was sized for the longest possible result.
  out.resize(w);
  return out;
}

// Maps each byte to the code unit of the same number. The unsigned loop variable matters: a signed
// char would turn 0xE9 into 0xFFE9.
WideString Latin1ToWide(std::string_view s) {
  WideString w;
  w.reserve(s.size());
  for (unsigned char c : s) w.push_back(c);
  return w;
}

// Parses into 64 bits and then checks the range, so 2147483648 is refused rather than wrapped.
// value is written on success only.
bool TryStrToInt32(std::u16string_view s, int& value) {
  long long v = 0;
  if (!TryStrToInt(s, v) || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

// Returns 0 for a mode without quotes, which the quoting functions take as the sign to return the
// text unchanged.
char QuoteChar(TGsQuoteType mode) {
  switch (mode) {
    case qtSingle: return '\'';
    case qtDouble: return '"';
    default: return 0;
  }
}

// --- Copying and cutting -----------------------------------------------------

AnsiString CopyToEnd(const AnsiString& s, int index) { return CopyRange(s, index, LLONG_MAX / 2); }
// The count only has to exceed any possible length; ClipRange cuts it down to what is there.
WideString WideCopyToEnd(const WideString& s, int index) { return CopyRange(s, index, LLONG_MAX / 2); }
AnsiString LeftChars(const AnsiString& s, int count) { return CopyRange(s, 1, count); }
AnsiString LastChars(const AnsiString& s, int count) { return LastCharsOf(s, count); }
WideString WideLastChars(const WideString& s, int count) { return LastCharsOf(s, count); }

// The separator appears only between two non-empty parts, so a list can be built from an empty
// start without a stray leading separator.
AnsiString JoinWithSeparator(const AnsiString& a, const AnsiString& b, char sep) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  AnsiString out;
  out.reserve(a.size() + b.size() + 1);
  out += a;
  out.push_back(sep);
  out += b;
  return out;
}

// Drops the part that was cut and returns s itself. A count past the end empties s, and zero or
// less leaves it alone.
AnsiString& DeleteLeftChars(AnsiString& s, int count) {
  CutRange(s, 1, count);
  return s;
}
WideString& WideDeleteLeftChars(WideString& s, int count) {
  CutRange(s, 1, count);
  return s;
}
AnsiString CutLeftChars(AnsiString& s, int count) { return CutRange(s, 1, count); }
WideString WideCutLeftChars(WideString& s, int count) { return CutRange(s, 1, count); }
// index is 1-based: cutting 2 characters at index 3 from abcdef returns cd and leaves abef.
AnsiString CutSubString(AnsiString& s, int index, int count) { return CutRange(s, index, count); }
WideString WideCutSubString(WideString& s, int index, int count) { return CutRange(s, index, count); }

// Stops in front of the first character found in chars and leaves that character in s; a caller
// that loops must remove it to make progress. With no such character the whole text is taken.
WideString WideCutUntilChars(WideString& s, std::u16string_view chars) {
  std::size_t i = 0;
  while (i < s.size() && chars.find(s[i]) == std::u16string_view::npos) ++i;
  WideString cut = s.substr(0, i);
  s.erase(0, i);
  return cut;
}

// White space at the start gives an empty word, but the rest is then trimmed, so the next call
// returns the real first word.
AnsiString CutFirstWord(AnsiString& s) {
  std::size_t i = 0;
  while (i < s.size() && !IsAnsiSpace(s[i])) ++i;
  AnsiString word = s.substr(0, i);
  s.erase(0, i);
  TrimLeftInPlace(s);
  return word;
}

// With trimRest false the rest keeps its leading white space, and calling again without removing
// it returns an empty word and moves nothing.
WideString WideCutFirstWord(WideString& s, bool trimRest) {
  std::size_t i = 0;
  while (i < s.size() && !IsWideSpace(s[i])) ++i;
  WideString word = s.substr(0, i);
  s.erase(0, i);
  if (trimRest) WideTrimLeftInPlace(s);
  return word;
}

// Cutting "a, b" at ", " returns "a, " and leaves "b" with includeDelim, or returns "a" and leaves
// ", b" without it. When the delimiter is missing the whole text is returned and s ends up empty.
AnsiString CutUntilStr(AnsiString& s, std::string_view delim, bool includeDelim) {
  const std::size_t at = s.find(delim);
  if (at == AnsiString::npos) {
    AnsiString all;
    all.swap(s);
    return all;
  }
  const std::size_t cut = includeDelim ? at + delim.size() : at;
  AnsiString head = s.substr(0, cut);
  s.erase(0, cut);
  return head;
}

int WideCharCount(std::u16string_view s, char16_t c) {
  return static_cast<int>(std::count(s.begin(), s.end(), c));
}

// Lower-cases everything first, so capitals further on are lost: hELLO wORLD becomes Hello world.
AnsiString CapitalizeWord(const AnsiString& s) {
  AnsiString out = AsciiLowerCase(s);
  if (!out.empty()) out[0] = AsciiUpper(out[0]);
  return out;
}

// --- Trimming and white space ------------------------------------------------

bool IsAnsiSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
// Counts the no-break space U+00A0 as white space, which IsAnsiSpace does not do for the byte
// 0xA0. The wide trims, word cuts and blank test all depend on this set.
bool IsWideSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u'\u00A0';
}
// An empty text counts as blank, both sides being 0.
bool IsWideBlank(std::u16string_view s) { return LeadingSpaceCount(s) == s.size(); }

AnsiString& TrimLeftInPlace(AnsiString& s) { return TrimLeftWith(s, IsAnsiSpace); }
AnsiString& TrimRightInPlace(AnsiString& s) { return TrimRightWith(s, IsAnsiSpace); }
// Trims the right end first, so the left trim has fewer characters to shift.
AnsiString& TrimInPlace(AnsiString& s) { return TrimLeftInPlace(TrimRightInPlace(s)); }
WideString& WideTrimLeftInPlace(WideString& s) { return TrimLeftWith(s, IsWideSpace); }
WideString& WideTrimRightInPlace(WideString& s) { return TrimRightWith(s, IsWideSpace); }
WideString& WideTrimInPlace(WideString& s) { return WideTrimLeftInPlace(WideTrimRightInPlace(s)); }
// For a blank text the offset equals the size, which substr accepts and answers with an empty
// text.
WideString WideTrimLeftCopy(const WideString& s) { return s.substr(LeadingSpaceCount(s)); }

WideString WideTrimCopy(std::u16string_view s) {
  WideString t(s);
  WideTrimInPlace(t);
  return t;
}

// Removes the leading white space and hands it back, so a caller can work on the bare text and put
// the space back later. On a blank text this takes everything, leaving nothing for
// WideCutTrailingSpaces.
WideString WideCutLeadingSpaces(WideString& s) {
  const std::size_t n = LeadingSpaceCount(s);
  WideString lead = s.substr(0, n);
  s.erase(0, n);
  return lead;
}

WideString WideCutTrailingSpaces(WideString& s) {
  const std::size_t e = TrailingSpaceStart(s);
  WideString trail = s.substr(e);
  s.erase(e);
  return trail;
}

// Unlike the cutting pair, this and WideTrailingSpaces leave the source alone, so for a blank text
// both return the whole of it. Joining the two results around a trimmed text would then double the
// space.
WideString WideLeadingSpaces(std::u16string_view s) { return WideString(s.substr(0, LeadingSpaceCount(s))); }
WideString WideTrailingSpaces(std::u16string_view s) { return WideString(s.substr(TrailingSpaceStart(s))); }

WideString& WideRemoveSpaces(WideString& s) {
  std::erase_if(s, IsWideSpace);
  return s;
}

AnsiString& TrimRightChar(AnsiString& s, char c) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == c) --e;
  s.erase(e);
  return s;
}

AnsiString& RemoveChar(AnsiString& s, char c) {
  std::erase(s, c);
  return s;
}
WideString& WideRemoveChar(WideString& s, char16_t c) {
  std::erase(s, c);
  return s;
}

// Returns how many characters matched, so zero means s is unchanged. The length stays the same.
int ReplaceChar(AnsiString& s, char oldChar, char newChar) {
  int n = 0;
  for (char& c : s)
    if (c == oldChar) {
      c = newChar;
      ++n;
    }
  return n;
}

int WideReplaceChar(WideString& s, char16_t oldChar, char16_t newChar) {
  int n = 0;
  for (char16_t& c : s)
    if (c == oldChar) {
      c = newChar;
      ++n;
    }
  return n;
}

// --- Quoting -----------------------------------------------------------------

AnsiString QuoteStr(const AnsiString& s, TGsQuoteType mode) { return QuoteWith(s, mode); }
WideString WideQuoteStr(const WideString& s, TGsQuoteType mode) { return QuoteWith(s, mode); }

// Handles the two ends independently, so a quote on one side alone is removed too. Doubled quotes
// inside stay doubled.
AnsiString UnquoteStr(const AnsiString& s, TGsQuoteType mode) {
  const char q = QuoteChar(mode);
  if (q == 0) return s;
  std::size_t b = 0, e = s.size();
  if (b < e && s[b] == q) ++b;
  // The range is checked again because the first step may have used up the text: a lone quote
  // counts as the opening one and gives an empty result.
  if (b < e && s[e - 1] == q) --e;
  return s.substr(b, e - b);
}

AnsiString DoubleQuoteChars(const AnsiString& s, TGsQuoteType mode) { return DoubleQuotesOf(s, mode); }
WideString WideDoubleQuoteChars(const WideString& s, TGsQuoteType mode) { return DoubleQuotesOf(s, mode); }
AnsiString UndoubleQuoteChars(const AnsiString& s, TGsQuoteType mode) { return UndoubleQuotesOf(s, mode); }
WideString WideUndoubleQuoteChars(const WideString& s, TGsQuoteType mode) {
  return UndoubleQuotesOf(s, mode);
}

// --- Wildcards ---------------------------------------------------------------

bool StrHasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }
bool WideStrHasWildcards(std::u16string_view s) { return s.find_first_of(u"*?") != std::u16string_view::npos; }

bool WildcardMatch(std::string_view pattern, std::string_view text, bool ignoreCase) {
  return ignoreCase ? Match(pattern, text, AnsiFold) : Match(pattern, text, AnsiSame);
}

bool WideWildcardMatch(std::u16string_view pattern, std::u16string_view text, bool ignoreCase) {
  return ignoreCase ? Match(pattern, text, WideFold) : Match(pattern, text, WideSame);
}

// --- Integers ----------------------------------------------------------------

int StrToInt(std::u16string_view s) {
  int value = 0;
  // Text that does not parse and numbers outside the int range raise the same error, with the text
  // in its message.
  if (!TryStrToInt32(s, value)) throw EConvertError(SInvalidInteger, {s});
  return value;
}

int StrToInt(std::string_view s) { return StrToInt(Latin1ToWide(s)); }

// Never raises for bad input; a number too large for int yields the default just as unreadable
// text does.
int StrToIntDef(std::u16string_view s, int defaultValue) {
  int value = 0;
  return TryStrToInt32(s, value) ? value : defaultValue;
}

int StrToIntDef(std::string_view s, int defaultValue) { return StrToIntDef(Latin1ToWide(s), defaultValue); }

// --- The '#' notation --------------------------------------------------------

AnsiString AnsiEscapeControlChars(std::string_view s, std::string_view keep, bool mergeLineBreaks,
                                  char hexChar) {
  return EscapeWith<AnsiString>(s, keep, mergeLineBreaks, hexChar);
}

WideString WideEscapeControlChars(std::u16string_view s, std::u16string_view keep,
                                  bool mergeLineBreaks, char16_t hexChar) {
  return EscapeWith<WideString>(s, keep, mergeLineBreaks, hexChar);
}

AnsiString AnsiUnescapeControlChars(const AnsiString& s, TGsNewLine newLine) {
  return UnescapeWith(s, newLine);
}

WideString WideUnescapeControlChars(const WideString& s, TGsNewLine newLine) {
  return UnescapeWith(s, newLine);
}

namespace {
// Tab, line feed and carriage return are the control characters below 0x20 that XML 1.0 allows, so
// they are left out here.
bool IsXmlForbiddenControl(char16_t c) { return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; }

// Code units XML holds in no form: the two non-characters at the end of the
// plane and surrogates that are not half of a pair.
bool IsUnpairedOrNonCharacter(std::u16string_view s, std::size_t i) {
  const char16_t c = s[i];
  if (c >= 0xFFFE) return true;
  // A high surrogate needs a low one directly behind it, and at the end of the text it counts as
  // unpaired.
  if (c >= 0xD800 && c <= 0xDBFF) return i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF;
  // The mirror case: a low surrogate needs a high one directly before it.
  if (c >= 0xDC00 && c <= 0xDFFF) return i == 0 || s[i - 1] < 0xD800 || s[i - 1] > 0xDBFF;
  return false;
}

bool NeedsXmlEscape(std::u16string_view s, std::size_t i) {
  return IsXmlForbiddenControl(s[i]) || IsUnpairedOrNonCharacter(s, i);
}
}  // namespace

// Runs the plain escaping first, then gives the remaining code units that XML refuses a '#' form.
// The order matters: every '#' of the source is already doubled, so the marks added afterwards
// cannot be confused with text, and a NUL has already become #0.
WideString WideEscapeTextForXml(std::u16string_view s, std::u16string_view keep, bool mergeLineBreaks) {
  WideString escaped = WideEscapeControlChars(s, keep, mergeLineBreaks, 0);
  bool any = false;
  // A scan ahead of the rewrite lets ordinary text return without a second copy being built.
  for (std::size_t i = 0; i < escaped.size() && !any; ++i) any = NeedsXmlEscape(escaped, i);
  if (!any) return escaped;
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  WideString out;
  out.reserve(escaped.size() + 8);
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char16_t c = escaped[i];
    if (IsXmlForbiddenControl(c)) {
      // "#0" is NUL and reads first, so codes below 0x10 cannot take the
      // plain two-digit form: they are written "#U" and two digits.
      out.push_back(u'#');
      if (c < 0x10) out.push_back(u'U');
      // High digit first: 0x1B gives #1B, and 0x05 gives #U05 with the extra letter.
      out.push_back(kHex[(c >> 4) & 0xF]);
      out.push_back(kHex[c & 0xF]);
    } else if (IsUnpairedOrNonCharacter(escaped, i)) {
      // "#W" and four digits: a code unit of its own.
      out += u"#W";
      // Shifts of 12, 8, 4 and 0 take the digits from the top, so a lone 0xD83D is written #WD83D.
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Reverses WideEscapeTextForXml and is lenient: a '#' that starts no known form stays in the text.
// The one-letter forms are tried first, then #W, #U and plain two-digit hexadecimal; neither W nor
// U is a hexadecimal digit, so these three cannot collide.
WideString WideUnescapeTextFromXml(const WideString& s, TGsNewLine newLine) {
  if (s.find(u'#') == WideString::npos) return s;
  WideString out;
  out.reserve(s.size());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    if (c != u'#' || i + 1 >= n) {
      out.push_back(c);  // a final '#' too
      continue;
    }
    const char16_t e = s[i + 1];
    switch (e) {
      // The continue belongs to the for loop. The extra step covers the letter, and the loop's own
      // step covers the '#'.
      case u'#': out.push_back(u'#'); ++i; continue;
      case u'0': out.push_back(0); ++i; continue;
      case u'C': out.push_back(u'\r'); ++i; continue;
      case u'L': out.push_back(u'\n'); ++i; continue;
      case u'T': out.push_back(u'\t'); ++i; continue;
      case u'N':
        switch (newLine) {
          case nlLf: out.push_back(u'\n'); break;
          case nlCr: out.push_back(u'\r'); break;
          case nlLfCr: out += u"\n\r"; break;
          case nlCrLf: out += u"\r\n"; break;
        }
        ++i;
        continue;
      default:
        break;
    }
    // Needs four digits at i + 2 to i + 5, hence i + 5 < n. The length test must stay in front, as
    // it guards the reads behind it.
    if (e == u'W' && i + 5 < n && EscapeHexValue(s[i + 2]) >= 0 && EscapeHexValue(s[i + 3]) >= 0 && EscapeHexValue(s[i + 4]) >= 0 &&
        EscapeHexValue(s[i + 5]) >= 0) {
      // Reassembles the code unit digit by digit: D, 8, 3, D give 0xD83D. It is added alone, with
      // no check for a partner.
      out.push_back(static_cast<char16_t>(EscapeHexValue(s[i + 2]) << 12 | EscapeHexValue(s[i + 3]) << 8 |
                                          EscapeHexValue(s[i + 4]) << 4 | EscapeHexValue(s[i + 5])));
      i += 5;
      continue;
    }
    // Two digits after the letter: #U05 gives 0 * 16 + 5 = 5.
    if (e == u'U' && i + 3 < n && EscapeHexValue(s[i + 2]) >= 0 && EscapeHexValue(s[i + 3]) >= 0) {
      out.push_back(static_cast<char16_t>(EscapeHexValue(s[i + 2]) * 16 + EscapeHexValue(s[i + 3])));
      i += 3;
      continue;
    }
    // Plain form: #1B gives 1 * 16 + 11 = 27. Codes starting with 0 or an upper-case C never get
    // here, as the switch has already taken them.
    if (i + 2 < n && EscapeHexValue(e) >= 0 && EscapeHexValue(s[i + 2]) >= 0) {
      out.push_back(static_cast<char16_t>(EscapeHexValue(e) * 16 + EscapeHexValue(s[i + 2])));
      i += 2;
      continue;
    }
    // i is not moved past the next character, so the following round copies it as ordinary text
    // and #x comes out as #x.
    out.push_back(c);  // no escape: the '#' as typed
  }
  return out;
}

}  // namespace gs
