// String helpers used throughout the system: cutting, trimming, quoting,
// wildcard matching and the '#' notation for control characters in one-line
// texts. Most come in pairs, an 8-bit form (text in the system code page) and
// a Wide form (UTF-16) that behave alike. Indexes are 1-based; helpers that
// work in place take the string by reference, change it and return it.
// Code-page conversion and locale comparison live in code_pages.h.
#pragma once

#include <string_view>

#include "platform/text_types.h"

namespace gs {

// Whether a field or value is enclosed in quotes, and by which character.
enum TGsQuoteType { qtNone = 0, qtSingle = 1, qtDouble = 2 };

// The characters a decoded "#N" stands for.
enum TGsNewLine { nlLf = 0, nlCr = 1, nlLfCr = 2, nlCrLf = 3 };

// The quote character of a mode; 0 for qtNone.
char QuoteChar(TGsQuoteType mode);

// --- Copying and cutting ---------------------------------------------------
// Indexes and counts beyond the string are clipped the way a substring copy
// clips them: an index below 1 shortens the count by the missing part, an
// index past the end or a count below 1 gives an empty text.

AnsiString CopyToEnd(const AnsiString& s, int index);
WideString WideCopyToEnd(const WideString& s, int index);
AnsiString LeftChars(const AnsiString& s, int count);
AnsiString LastChars(const AnsiString& s, int count);
WideString WideLastChars(const WideString& s, int count);

// A + Sep + B; the separator is left out when A or B is empty.
AnsiString JoinWithSeparator(const AnsiString& a, const AnsiString& b, char sep);

// Deletes the first Count characters and returns what is left.
AnsiString& DeleteLeftChars(AnsiString& s, int count);
WideString& WideDeleteLeftChars(WideString& s, int count);

// Returns the first Count characters and deletes them from S.
AnsiString CutLeftChars(AnsiString& s, int count);
WideString WideCutLeftChars(WideString& s, int count);

// Returns the Count characters from Index and deletes exactly those from S.
AnsiString CutSubString(AnsiString& s, int index, int count);
WideString WideCutSubString(WideString& s, int index, int count);

// Cuts the characters before the first one that occurs in Chars and returns
// them; when none occurs, all of S is returned and S becomes empty.
WideString WideCutUntilChars(WideString& s, std::u16string_view chars);

// Cuts the characters before the first white space and returns them; the
// leading white space of the rest is trimmed (for the Wide form only when
// TrimRest is set).
AnsiString CutFirstWord(AnsiString& s);
WideString WideCutFirstWord(WideString& s, bool trimRest);

// When Delim occurs: returns the text before it (with Delim when
// IncludeDelim) and leaves the rest in S (starting with Delim when not
// IncludeDelim). Otherwise returns all of S and leaves S empty.
AnsiString CutUntilStr(AnsiString& s, std::string_view delim, bool includeDelim);

int WideCharCount(std::u16string_view s, char16_t c);

// S lower-cased, then its first character upper-cased (ASCII letters).
AnsiString CapitalizeWord(const AnsiString& s);

// --- Trimming and white space ----------------------------------------------
// White space is tab, LF, CR and space; the Wide forms add the no-break
// space U+00A0.

bool IsAnsiSpace(char c);
bool IsWideSpace(char16_t c);
bool IsWideBlank(std::u16string_view s);

AnsiString& TrimLeftInPlace(AnsiString& s);
AnsiString& TrimRightInPlace(AnsiString& s);
AnsiString& TrimInPlace(AnsiString& s);
WideString& WideTrimLeftInPlace(WideString& s);
WideString& WideTrimRightInPlace(WideString& s);
WideString& WideTrimInPlace(WideString& s);
WideString WideTrimLeftCopy(const WideString& s);
WideString WideTrimCopy(std::u16string_view s);

// The text without the characters BLANK accepts at either end (TrimIf) or at
// its end only (TrimRightIf); TrimChars and TrimRightChars take the set of
// characters as a string (spell a NUL with an explicit length).
template <class Char, class Blank>
std::basic_string_view<Char> TrimRightIf(std::basic_string_view<Char> s, Blank blank) {
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}
template <class Char, class Blank>
std::basic_string_view<Char> TrimIf(std::basic_string_view<Char> s, Blank blank) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  return TrimRightIf(s, blank);
}
inline std::string_view TrimChars(std::string_view s, std::string_view chars) {
  return TrimIf(s, [chars](char c) { return chars.find(c) != std::string_view::npos; });
}
inline std::u16string_view TrimChars(std::u16string_view s, std::u16string_view chars) {
  return TrimIf(s, [chars](char16_t c) { return chars.find(c) != std::u16string_view::npos; });
}
inline std::string_view TrimRightChars(std::string_view s, std::string_view chars) {
  return TrimRightIf(s, [chars](char c) { return chars.find(c) != std::string_view::npos; });
}
inline std::u16string_view TrimRightChars(std::u16string_view s, std::u16string_view chars) {
  return TrimRightIf(s, [chars](char16_t c) { return chars.find(c) != std::u16string_view::npos; });
}

// Remove the leading / trailing white space from S and return it, in the
// order in which it stood.
WideString WideCutLeadingSpaces(WideString& s);
WideString WideCutTrailingSpaces(WideString& s);
WideString WideLeadingSpaces(std::u16string_view s);
WideString WideTrailingSpaces(std::u16string_view s);
WideString& WideRemoveSpaces(WideString& s);

AnsiString& TrimRightChar(AnsiString& s, char c);
AnsiString& RemoveChar(AnsiString& s, char c);
WideString& WideRemoveChar(WideString& s, char16_t c);
// Replaces every Old by New; returns the number replaced.
int ReplaceChar(AnsiString& s, char oldChar, char newChar);
int WideReplaceChar(WideString& s, char16_t oldChar, char16_t newChar);

// --- Quoting ---------------------------------------------------------------

// Encloses S in the quote character of the mode; qtNone returns S.
AnsiString QuoteStr(const AnsiString& s, TGsQuoteType mode);
WideString WideQuoteStr(const WideString& s, TGsQuoteType mode);
// Removes one leading and then one trailing quote character, each only when
// present.
AnsiString UnquoteStr(const AnsiString& s, TGsQuoteType mode);
// Writes every quote character of the mode twice.
AnsiString DoubleQuoteChars(const AnsiString& s, TGsQuoteType mode);
WideString WideDoubleQuoteChars(const WideString& s, TGsQuoteType mode);
// Copies S; the character after each quote character is skipped, whatever
// it is (so a lone quote swallows its follower).
AnsiString UndoubleQuoteChars(const AnsiString& s, TGsQuoteType mode);
WideString WideUndoubleQuoteChars(const WideString& s, TGsQuoteType mode);

// --- Wildcards -------------------------------------------------------------

bool StrHasWildcards(std::string_view s);
bool WideStrHasWildcards(std::u16string_view s);

// '*' matches any run of characters (also none), '?' one character; no
// escape, no classes. A star directly after a leading or inner star is
// compared as an ordinary character, so "**" matches only texts that end in
// '*'. The 8-bit form folds case over ASCII letters, the Wide form by
// Unicode simple case folding of each UTF-16 unit.
bool WildcardMatch(std::string_view pattern, std::string_view text, bool ignoreCase);
bool WideWildcardMatch(std::u16string_view pattern, std::u16string_view text, bool ignoreCase);

// --- Integers ------------------------------------------------------------
// The text of a 32-bit integer: decimal, or hexadecimal after '$' or "0x",
// with an optional sign and surrounding spaces. StrToInt raises EConvertError
// ("'%s' is not a valid integer value") for anything else, StrToIntDef gives
// the default. The 8-bit forms take the bytes as Latin-1 for the message.

int StrToInt(std::u16string_view s);
int StrToInt(std::string_view s);
int StrToIntDef(std::u16string_view s, int defaultValue);
int StrToIntDef(std::string_view s, int defaultValue);

// --- The '#' notation ------------------------------------------------------
// "##" '#', "#0" NUL, "#T" tab, "#L" LF, "#C" CR, "#N" a line break, and '#'
// with two hexadecimal digits for the one chosen HexChar.

// Characters in Keep (tab, LF, CR) stay as they are. With MergeLineBreaks a
// CR LF or LF CR pair, or a single CR or LF, becomes "#N". HexChar (0 for
// none) is written as '#' and its code in upper-case hexadecimal.
AnsiString AnsiEscapeControlChars(std::string_view s, std::string_view keep, bool mergeLineBreaks,
                                  char hexChar);
WideString WideEscapeControlChars(std::u16string_view s, std::u16string_view keep,
                                  bool mergeLineBreaks, char16_t hexChar);

// Decodes the notation; "#N" becomes the characters of NewLine. An unknown
// letter after '#' starts a two-digit hexadecimal code ('?' when the digits
// are not hexadecimal); a final lone '#' is dropped.
AnsiString AnsiUnescapeControlChars(const AnsiString& s, TGsNewLine newLine);
WideString WideUnescapeControlChars(const WideString& s, TGsNewLine newLine);

// The notation as project files keep texts: WideEscapeControlChars, and
// besides every control character XML 1.0 cannot hold (U+0001 to U+001F
// but tab, LF and CR) as '#' and its two upper-case hexadecimal digits
// ("#1F"), or "#U" and the two digits below 0x10 ("#U01": "#0" is NUL), so
// the file stays well-formed XML.
WideString WideEscapeTextForXml(std::u16string_view s, std::u16string_view keep, bool mergeLineBreaks);
// Reads that back exactly. A '#' that starts no escape (a text written into
// a project by hand or by another tool: "Nr. #1") stays as it stands, with
// the characters after it, instead of turning into '?'.
WideString WideUnescapeTextFromXml(const WideString& s, TGsNewLine newLine);

}  // namespace gs
