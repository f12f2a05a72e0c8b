/*
 * Walks each text once from left to right and cuts it into tokens, set members or quoted pieces.
 * TextToSet hands its text to TMySetParser, which pulls tokens from a TMyParser and matches them
 * against the type's identifiers; SetToText goes the other way, from bits to ordinals to names.
 * The tokenizer keeps its position between calls, so SetText has to come before a NextToken loop,
 * which an empty token ends.
 */
#include "foundation/token_parsers.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <cstring>

namespace gs {

TMyParser::TMyParser() { SetDelimiters("\n\r "); }

void TMyParser::SetDelimiters(std::string_view characters) {
  Delimiters.reset();
  for (char c : characters) Delimiters.set(static_cast<unsigned char>(c));
}

void TMyParser::SetText(const AnsiString& value) {
  Text = value;
  Position = 1;
}

// The result refers to Token, which the next call overwrites. On " ab c" the first call skips
// position 1, takes positions 2 and 3 and leaves Position at 4, on the delimiter that the next
// call skips.
const AnsiString& TMyParser::NextToken() {
  Token.clear();
  const int length = static_cast<int>(Text.size());
  if (Position < 1) Position = 1;
  if (Position > length) return Token;
  while (Position <= length && IsDelimiter(Text[static_cast<std::size_t>(Position - 1)])) ++Position;
  const int start = Position;
  while (Position <= length && !IsDelimiter(Text[static_cast<std::size_t>(Position - 1)])) ++Position;
  Token = Text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(Position - start));
  return Token;
}

namespace {

// An identifier of a type (wide) and a token (bytes) name the same thing.
bool SameIdentifier(const WideString& a, const AnsiString& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(static_cast<char16_t>(static_cast<unsigned char>(b[i])))) return false;
  return true;
}

AnsiString Identifier(const TGsTypeInfo* info, int ordinal) {
  // An ordinal without an identifier gives an empty name, and GetText still puts its comma.
  if (!info || ordinal < 0 || ordinal >= static_cast<int>(info->Identifiers.size())) return AnsiString();
  AnsiString name;
  for (char16_t c : info->Identifiers[static_cast<std::size_t>(ordinal)]) name.push_back(static_cast<char>(c));
  return name;
}

}  // namespace

AnsiString TMySetParser::GetText() const {
  AnsiString text = "[";
  for (std::size_t i = 0; i < Values.size(); ++i) {
    if (i) text += ",";
    text += Identifier(TypeInfo, Values[i]);
  }
  return text + "]";
}

void TMySetParser::SetText(const AnsiString& value) {
  Clear();
  if (!TypeInfo) return;
  TMyParser parser;
  parser.SetDelimiters(" ,[]");
  parser.SetText(value);
  for (const AnsiString* token = &parser.NextToken(); !token->empty(); token = &parser.NextToken()) {
    const auto& ids = TypeInfo->Identifiers;
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (SameIdentifier(ids[i], *token)) {
        Add(static_cast<int>(i));
        break;
      }
  }
}

AnsiString SetToText(const void* setValue, std::size_t size, const TGsTypeInfo& typeInfo) {
  TMySetParser parser(&typeInfo);
  const auto* bytes = static_cast<const unsigned char*>(setValue);
  const std::size_t count = typeInfo.Identifiers.size();
  for (std::size_t n = 0; n < count && n / 8 < size; ++n)
    if (bytes[n / 8] & (1u << (n % 8))) parser.Add(static_cast<int>(n));
  return parser.GetText();
}

void TextToSet(void* setValue, std::size_t size, const TGsTypeInfo& typeInfo, const AnsiString& text) {
  unsigned char set[32] = {};
  TMySetParser parser(&typeInfo);
  parser.SetText(text);
  // The buffer's 32 bytes hold 256 bits, so a larger ordinal has no place in it.
  for (int ordinal : parser.Values)
    if (ordinal >= 0 && ordinal <= 255) set[ordinal / 8] |= static_cast<unsigned char>(1u << (ordinal % 8));
  // The set is built aside and copied over, so no old bit stays in the bytes copied. With size 1
  // just the ordinals 0 to 7 arrive.
  std::memcpy(setValue, set, std::min<std::size_t>(size, sizeof set));
}

void TStringParser::SetText(const WideString& value) {
  // split_ tells a first call with an empty text from a repeated one.
  if (split_ && value == Text) return;
  Text = value;
  split_ = true;
  Items.clear();
  WideString piece;
  bool quoted = false;
  auto end = [&](bool asQuoted) {
    if (!piece.empty()) Items.push_back({piece, asQuoted});
    piece.clear();
  };
  for (char16_t c : value) {
    if (c == u'\'' && quoted) {
      piece.push_back(c);
      end(true);
      quoted = false;
    } else if (c == u'\'') {
      // An opening quote ends the plain piece before it: "a'b'c" gives a, 'b' and c, the second
      // one marked as quoted.
      end(false);
      quoted = true;
      piece.push_back(c);
    } else if (c != u'\r' && c != u'\n') {
      piece.push_back(c);
    }
  }
  end(quoted);
}

}  // namespace gs
