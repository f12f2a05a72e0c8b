// Three small text parsers: a tokenizer over a set of delimiter characters
// (lists kept in option and project files), the bracketed text form of a
// set of enumeration values ("[fsBold,fsItalic]"), and the split of a
// message into the pieces outside and inside single quotes.
#pragma once

#include <bitset>
#include <cstddef>
#include <vector>

#include "foundation/xml_document.h"
#include "platform/text_types.h"

namespace gs {

// Splits a byte text into tokens separated by any of the delimiters.
class TMyParser {
 public:
  TMyParser();
  // Stores the text and starts over at its first character.
  void SetText(const AnsiString& value);
  // The next token, also kept in Token; empty when the text is used up.
  const AnsiString& NextToken();
  void SetDelimiters(std::string_view characters);

  int Position = 1;  // 1-based: the next character to read
  AnsiString Text;
  AnsiString Token;
  std::bitset<256> Delimiters;  // LF, CR and space to begin with

 private:
  bool IsDelimiter(char c) const { return Delimiters.test(static_cast<unsigned char>(c)); }
};

// The values of a set of an enumeration and their text "[name,name]".
class TMySetParser {
 public:
  explicit TMySetParser(const TGsTypeInfo* typeInfo = nullptr) : TypeInfo(typeInfo) {}

  int GetCount() const { return static_cast<int>(Values.size()); }
  int GetValue(int index) const { return Values.at(static_cast<std::size_t>(index)); }
  void Add(int ordinal) { Values.push_back(ordinal); }
  void Clear() { Values.clear(); }
  // "[" identifiers in list order, joined by ",", "]".
  AnsiString GetText() const;
  // Clears, then adds the ordinal of every token that names an identifier
  // of the enumeration (ASCII case ignored); other tokens are skipped.
  void SetText(const AnsiString& value);

  std::vector<int> Values;
  const TGsTypeInfo* TypeInfo;
};

// The bracketed text of a set value of size bytes: bit n of the value is
// bit n mod 8 of byte n div 8; identifiers in ascending order.
AnsiString SetToText(const void* setValue, std::size_t size, const TGsTypeInfo& typeInfo);
// Parses the text into the set value's size bytes (at most 32); unknown
// names are ignored, an empty or unparsable text gives the empty set.
void TextToSet(void* setValue, std::size_t size, const TGsTypeInfo& typeInfo, const AnsiString& text);

struct TStringItem {
  WideString Text;
  bool Quoted = false;
};

// Cuts a text into pieces outside and inside single quotes; a quoted piece
// keeps both quote characters, line breaks are dropped, empty pieces are
// left out and an unclosed quote runs to the end.
class TStringParser {
 public:
  // Splits the text unless it is the one split last.
  void SetText(const WideString& value);
  int GetCount() const { return static_cast<int>(Items.size()); }
  const TStringItem& GetItem(int index) const { return Items.at(static_cast<std::size_t>(index)); }

  WideString Text;
  std::vector<TStringItem> Items;

 private:
  bool split_ = false;
};

}  // namespace gs
