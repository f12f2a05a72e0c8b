// The placeholders of message strings: the items of a text in one of five
// notations (none, Delphi, C, Java, .NET), each with a quick test and a
// parser. A target kind names its notation; translations are checked for the
// same placeholders, and the pseudo-translation leaves them untouched.
#pragma once

#include <memory>
#include <string_view>

#include "foundation/objects.h"
#include "platform/text_types.h"

namespace gs {

class TGsFormatItem : public TGsObject {
  GS_OBJECT(TGsFormatItem)
 public:
  TGsFormatItem() = default;
  TGsFormatItem(int index, AnsiString type) : Index(index), Type(std::move(type)) {}

  int Index = 0;    // the argument the placeholder refers to
  AnsiString Type;  // conversion character, or the second field of a brace pair
  int Position = 0; // 1-based index of the first character; 0 for brace pairs
  int Length = 0;   // characters of the placeholder; 0 for brace pairs

  // Same Index and Type; Position and Length do not count.
  bool SameAs(const TGsFormatItem& other) const { return Index == other.Index && Type == other.Type; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
};

// The items of one text, in the order they occur in it.
class TGsFormatItems : public TGsItems {
  GS_OBJECT(TGsFormatItems)
 public:
  TGsFormatItem* GetItem(int i) const { return ItemAs<TGsFormatItem>(i); }
  TGsFormatItem* Add(int index, const AnsiString& type, int position = 0, int length = 0);

  // Whether the 1-based position P lies inside an item.
  bool IsInside(const WideString& text, int p) const;
  // The Length of the item that starts at P, 0 when none does.
  int LengthAt(const WideString& text, int p) const;
};

bool IsInside(const TGsFormatItems* items, const WideString& text, int p);

// The five notations: quick test and parser. The parsers add to the list.
bool HasNoFormat(const WideString& text);
void ParseNoFormat(const WideString& text, TGsFormatItems& items);
bool HasDelphiFormat(const WideString& text);
void ParseDelphiFormat(const WideString& text, TGsFormatItems& items);
bool HasCFormat(const WideString& text);
void ParseCFormat(const WideString& text, TGsFormatItems& items);
bool HasJavaFormat(const WideString& text);
// Raises EConvertError when the first field of a brace pair is no integer;
// the items found before stay in the list.
void ParseJavaFormat(const WideString& text, TGsFormatItems& items);
bool HasNetFormat(const WideString& text);
// The Java form, plus the .NET spellings: "{0:N2}" (type ":N2") and the
// doubled braces "{{" and "}}", which are literal.
void ParseNetFormat(const WideString& text, TGsFormatItems& items);

enum TGsFormatNotation { fnNone, fnDelphi, fnC, fnJava, fnNet };

// The pair of operations of a notation.
struct TGsFormatSyntax {
  bool (*HasFormat)(const WideString& text);
  void (*ParseFormat)(const WideString& text, TGsFormatItems& items);
};
TGsFormatSyntax FormatSyntax(TGsFormatNotation notation);

// The comparison of the format validation: the same number of items and
// every item of one list matched by a distinct SameAs item of the other;
// order and positions do not count.
bool SameFormatItems(const TGsFormatItems& native, const TGsFormatItems& translation);

}  // namespace gs
