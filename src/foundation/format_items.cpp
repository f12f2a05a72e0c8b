/*
 * Finds the placeholders of a text in Delphi, C, Java or .NET notation and compares the
 * placeholders of two texts. Each notation is a pair of functions, a quick test and a parser that
 * appends to a TGsFormatItems; FormatSyntax picks the pair. The percent notations share
 * ParsePercent, which records position and length, while the brace notations share ParseBraces,
 * which passes on just index and type. The lookups by position rely on the items standing in
 * ascending order, as ParsePercent adds them.
 */
#include "foundation/format_items.h"

#include <vector>

#include "foundation/code_pages.h"
#include "foundation/string_utils.h"

namespace gs {

void TGsFormatItem::Assign(const TGsObject& source) {
  const TGsFormatItem& s = GsCast<TGsFormatItem>(source);
  Index = s.Index;
  Type = s.Type;
  Position = s.Position;
  Length = s.Length;
}

bool TGsFormatItem::IsEqual(const TGsObject& other) const {
  const TGsFormatItem* o = dynamic_cast<const TGsFormatItem*>(&other);
  return o && Index == o->Index && Type == o->Type && Position == o->Position && Length == o->Length;
}

// The list takes over the item; the pointer returned is taken before the move, which empties the
// local owner.
TGsFormatItem* TGsFormatItems::Add(int index, const AnsiString& type, int position, int length) {
  auto item = std::make_unique<TGsFormatItem>(index, type);
  item->Position = position;
  item->Length = length;
  TGsFormatItem* p = item.get();
  List().Add(std::move(item));
  return p;
}

// Positions count from 1 and both ends belong to the item: "%5d" in "a%5d" has position 2 and
// length 3, so it covers 2 to 4. The first item that starts after p ends the search, which needs
// ascending positions.
bool TGsFormatItems::IsInside(const WideString& /*text*/, int p) const {
  for (int i = 0; i < Count(); ++i) {
    const TGsFormatItem* item = GetItem(i);
    if (item->Position > p) break;
    if (p <= item->Position + item->Length - 1) return true;
  }
  return false;
}

// Answers for the first character of an item only; a position further inside it gives 0, unlike
// IsInside.
int TGsFormatItems::LengthAt(const WideString& /*text*/, int p) const {
  for (int i = 0; i < Count(); ++i) {
    const TGsFormatItem* item = GetItem(i);
    if (item->Position > p) break;
    if (item->Position == p) return item->Length;
  }
  return 0;
}

bool IsInside(const TGsFormatItems* items, const WideString& text, int p) {
  return items && items->IsInside(text, p);
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

AnsiString TypeText(std::u16string_view type) {
  return type.empty() ? AnsiString() : WideToAnsiCP(WideString(type), kCpAcp);
}

// Walks a text with percent placeholders; Read parses what follows a '%'
// (starting at the index after it) and returns the index of the type
// character, or text.size() when the text ends first.
template <class ReadPlaceholder>
void ParsePercent(const WideString& text, TGsFormatItems& items, ReadPlaceholder read) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  int running = 0;
  while (i < n) {
    if (text[i] != u'%') {
      ++i;
      continue;
    }
    // A doubled percent sign is literal text: it adds no item and does not advance the running
    // number.
    if (i + 1 < n && text[i + 1] == u'%') {
      i += 2;
      continue;
    }
    std::size_t start = i;
    int index = 0;
    std::size_t typeAt = read(text, i + 1, running, index);
    // When the text ends before a type character, the item reaches to the end and its type is
    // empty; "50%" gives position 3 and length 1.
    std::size_t end = typeAt < n ? typeAt + 1 : n;
    AnsiString type = typeAt < n ? TypeText(std::u16string_view(text).substr(typeAt, 1)) : AnsiString();
    items.Add(index, type, static_cast<int>(start) + 1, static_cast<int>(end - start));
    ++running;
    i = end;
  }
}

std::size_t SkipDigits(const WideString& text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// A quick test that may promise too much: "100%%" passes, yet ParsePercent finds no item in it.
// HasBraces likewise ignores the order of the braces.
bool HasPercent(const WideString& text) { return text.find(u'%') != WideString::npos; }
bool HasBraces(const WideString& text) {
  return text.find(u'{') != WideString::npos && text.find(u'}') != WideString::npos;
}

}  // namespace

bool HasNoFormat(const WideString& /*text*/) { return false; }
void ParseNoFormat(const WideString& /*text*/, TGsFormatItems& /*items*/) {}

bool HasDelphiFormat(const WideString& text) { return HasPercent(text); }

void ParseDelphiFormat(const WideString& text, TGsFormatItems& items) {
  ParsePercent(text, items, [](const WideString& t, std::size_t i, int, int& index) {
    const std::size_t n = t.size();
    // Digits are an index only when a colon follows. "%1:8.2f" has index 1, then width 8 and
    // precision 2 are skipped, and the type is "f"; in "%8d" the 8 is a width and the index stays
    // 0.
    if (i < n && IsDigit(t[i])) {
      std::size_t end = SkipDigits(t, i);
      if (end < n && t[end] == u':') {
        long long value = 0;
        TryStrToInt(std::u16string_view(t).substr(i, end - i), value);
        index = static_cast<int>(value);
        i = end + 1;
      } else {
        i = end;  // it was the width
      }
    }
    if (i < n && t[i] == u'-') ++i;
    // Reads a width after an index or a minus sign; for "%8d" the digits are already consumed and
    // this stays put.
    i = SkipDigits(t, i);
    if (i < n && t[i] == u'.') i = SkipDigits(t, i + 1);
    return i;
  });
}

bool HasCFormat(const WideString& text) { return HasPercent(text); }

void ParseCFormat(const WideString& text, TGsFormatItems& items) {
  ParsePercent(text, items, [](const WideString& t, std::size_t i, int running, int& index) {
    const std::size_t n = t.size();
    // C placeholders are numbered by their order from 0: "%d%%%s" gives 0 and 1.
    index = running;
    while (i < n && (t[i] == u' ' || t[i] == u'#' || t[i] == u'+' || t[i] == u'-')) ++i;
    if (i < n && t[i] == u'*')
      ++i;
    else
      i = SkipDigits(t, i);
    if (i < n && t[i] == u'.' && i + 1 < n && (t[i + 1] == u'*' || IsDigit(t[i + 1]))) {
      i = t[i + 1] == u'*' ? i + 2 : SkipDigits(t, i + 1);
    }
    while (i < n && (t[i] == u'F' || t[i] == u'L' || t[i] == u'N' || t[i] == u'h' || t[i] == u'l')) ++i;
    // Size prefixes have been passed, so "%ld" and "%d" both get the type "d".
    return i;
  });
}

bool HasJavaFormat(const WideString& text) { return HasBraces(text); }

namespace {

// The brace notations. Java: { index [, format [, style]] }. .NET composite
// formats also write { index [, alignment] [: format] } and double a brace
// to write it literally; the Java parser alone would take "{0:N2}" for a
// pair whose index is no number.
void ParseBraces(const WideString& text, TGsFormatItems& items, bool net) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i + 1 < n) {  // a '{' in the last position starts nothing
    // Must come before the test for a single '{', or "{{" would open a placeholder.
    if (net && (text[i] == u'}' || text[i] == u'{') && text[i + 1] == text[i]) {
      i += 2;
      continue;
    }
    if (text[i] != u'{') {
      ++i;
      continue;
    }
    std::size_t close = text.find(u'}', i + 1);
    WideString content = close == WideString::npos ? WideString() : text.substr(i + 1, close - i - 1);
    // Without a closing brace the content is empty and this round is the last.
    i = close == WideString::npos ? n : close + 1;
    // Spaces go before the split, so "{ 0 , number }" and "{0,number}" give the same item.
    WideString packed;
    for (char16_t c : content)
      if (c != u' ') packed += c;
    std::size_t end = packed.find_first_of(net ? u",:" : u",");
    WideString first = packed.substr(0, end);
    WideString second;
    if (end != WideString::npos) {
      // Keeping the colon tells a format from an alignment: "{0:5}" has the type ":5", "{0,5}" the
      // type "5".
      if (packed[end] == u':')
        second = packed.substr(end);  // "{0:N2}" has the type ":N2"
      else
        second = packed.substr(end + 1);
      // Java's style is dropped: "{0,number,#.##}" has the type "number".
      if (!net) second = second.substr(0, second.find(u','));
    }
    int index = StrToInt(std::u16string_view(first));
    items.Add(index, TypeText(second));
  }
}

}  // namespace

void ParseJavaFormat(const WideString& text, TGsFormatItems& items) { ParseBraces(text, items, false); }

bool HasNetFormat(const WideString& text) { return HasBraces(text); }
void ParseNetFormat(const WideString& text, TGsFormatItems& items) { ParseBraces(text, items, true); }

TGsFormatSyntax FormatSyntax(TGsFormatNotation notation) {
  switch (notation) {
    case fnDelphi:
      return {HasDelphiFormat, ParseDelphiFormat};
    case fnC:
      return {HasCFormat, ParseCFormat};
    case fnJava:
      return {HasJavaFormat, ParseJavaFormat};
    case fnNet:
      return {HasNetFormat, ParseNetFormat};
    case fnNone:
      break;
  }
  // fnNone and values outside the enumeration get functions that find nothing, so callers need no
  // null test.
  return {HasNoFormat, ParseNoFormat};
}

// The order of the items does not matter, as a translation may rearrange them. With equal counts,
// a partner for each native item leaves no translation item over.
bool SameFormatItems(const TGsFormatItems& native, const TGsFormatItems& translation) {
  if (native.Count() != translation.Count()) return false;
  std::vector<bool> used(static_cast<std::size_t>(translation.Count()), false);
  for (int i = 0; i < native.Count(); ++i) {
    bool found = false;
    for (int j = 0; j < translation.Count() && !found; ++j) {
      // A translation item serves once; otherwise one could answer for two equal native items.
      if (used[j] || !native.GetItem(i)->SameAs(*translation.GetItem(j))) continue;
      used[j] = true;
      found = true;
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace gs
