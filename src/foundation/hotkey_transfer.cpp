/*
 * Takes hotkey markers and end punctuation off a text, and puts them back on another.
 * StripTextMarks reduces a text to its bare wording, while RestoreTextMarks compares a native text
 * with a found one and adds what the found one lacks: first the marker through AddHotkey, then
 * dots, colon and outer blanks. The remaining functions answer questions about a marker or delete
 * it. No state is kept between calls, so each result depends on the arguments alone.
 */
#include "foundation/hotkey_transfer.h"

#include "foundation/string_utils.h"

namespace gs {

namespace {

bool Contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  // The size test must come first: with a shorter text the subtraction would wrap around and
  // substr would throw.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::u16string_view WithoutTrailingSpaces(std::u16string_view text) {
  while (!text.empty() && IsWideSpace(text.back())) text.remove_suffix(1);
  return text;
}

constexpr char16_t kEllipsis = u'\u2026';
constexpr char16_t kFullWidthColon = u'\uFF1A';

bool IsColon(char16_t c) { return c == u':' || c == kFullWidthColon; }
// A text ending in one of these has its dots, in whatever form.
bool IsStop(char16_t c) { return c == u'.' || c == kEllipsis || c == u'\u3002' || c == u'\uFF0E'; }

}  // namespace

bool HasHotkeyMarker(std::u16string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      // Stepping over the second '&' keeps it from being taken for a marker of its own: "&&File"
      // has none, while "&&&File" has one at the third '&'.
      ++i;  // a literal ampersand
      continue;
    }
    if (!IsWideSpace(text[i + 1])) return true;
  }
  return false;
}

WideString StripTextMarks(const WideString& text) {
  WideString result = text;
  WideTrimInPlace(result);
  std::size_t amp = result.find(u'&');
  if (amp != WideString::npos && amp + 1 < result.size() && result[amp + 1] != u'&' && !IsWideSpace(result[amp + 1]))
    result.erase(amp, 1);
  std::size_t colon = result.find(u':');
  // The colon goes before the dots are looked for, so "Open...:" ends as "Open". In "Open:..." the
  // colon is not last at this point and stays.
  if (colon != WideString::npos && colon + 1 == result.size()) result.erase(colon, 1);
  // An ellipsis found first at the end leaves no ".." run before it, so the
  // two-dot test only matters when the ellipsis test failed.
  std::size_t dots = result.find(u"...");
  if (dots != WideString::npos && dots + 3 == result.size()) {
    result.erase(dots, 3);
  } else {
    dots = result.find(u"..");
    if (dots != WideString::npos && dots + 2 == result.size()) result.erase(dots, 2);
  }
  return WideTrimInPlace(result);
}

WideString AddHotkey(const WideString& text) {
  std::size_t open = text.find(u'(');
  if (open != WideString::npos && open + 2 < text.size() && text[open + 2] == u')') {
    WideString result = text;
    // "Open (O)" becomes "Open (&O)"; the test above guarantees exactly one character between the
    // parentheses.
    result.insert(open + 1, 1, u'&');
    return result;
  }
  return u"&" + text;
}

bool HasHotkey(std::u16string_view text, std::u16string_view other) {
  std::size_t amp = text.find(u'&');
  if (amp == std::u16string_view::npos || amp + 1 >= text.size()) return false;
  return text[amp + 1] != u'&' && !Contains(other, u"&");
}

WideString RemoveHotkeys(const WideString& text) {
  WideString result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      if (text[i + 1] == u'&') {
        result += u"&&";
        ++i;
      }
      continue;
    }
    result += text[i];
  }
  return result;
}

bool IsValidHotkeyPosition(std::u16string_view text) {
  std::size_t amp = text.find(u'&');
  return amp == std::u16string_view::npos || amp + 1 < text.size();
}

// Marks are taken from the native's ends only: a colon or dots inside a
// message ("failed to read: %s") are part of its text, and the found text
// has its own form of them.
WideString RestoreTextMarks(const WideString& native, const WideString& found, bool hotkeys) {
  if (found.empty()) return found;
  WideString result = found;
  if (hotkeys && HasHotkeyMarker(native) && !Contains(result, u"&")) result = AddHotkey(result);

  // The native's end: an optional colon after optional dots.
  std::u16string_view nativeEnd = WithoutTrailingSpaces(native);
  const bool nativeColon = !nativeEnd.empty() && nativeEnd.back() == u':';
  // With the colon cut off, the tests below see the dots in front of it, as in "Save as...:".
  if (nativeColon) nativeEnd.remove_suffix(1);
  std::u16string_view nativeDots;
  if (EndsWith(nativeEnd, u"..."))
    nativeDots = u"...";
  else if (EndsWith(nativeEnd, std::u16string_view(&kEllipsis, 1)))
    nativeDots = std::u16string_view(&kEllipsis, 1);
  else if (EndsWith(nativeEnd, u".."))
    nativeDots = u"..";

  // The found text is split into body, colon and trailing blanks so that dots can go between body
  // and colon: native "Open..." and found "Avaa:" give "Avaa...:".
  const std::size_t bodyEnd = WithoutTrailingSpaces(result).size();
  const WideString trailing = result.substr(bodyEnd);
  WideString body = result.substr(0, bodyEnd);
  WideString colon;
  if (!body.empty() && IsColon(body.back())) {
    colon.assign(1, body.back());
    body.pop_back();
  }
  if (!nativeDots.empty() && !body.empty() && !IsStop(body.back())) body.append(nativeDots);
  if (nativeColon && colon.empty()) colon = u":";
  result = body + colon + trailing;

  WideString leading = WideLeadingSpaces(native);
  // Blanks are added only where the found text has none at that end; its own are kept even if
  // their number differs from the native's.
  if (!leading.empty() && !result.empty() && !IsWideSpace(result.front())) result = leading + result;
  WideString nativeTrailing = WideTrailingSpaces(native);
  if (!nativeTrailing.empty() && !result.empty() && !IsWideSpace(result.back())) result += nativeTrailing;
  return result;
}

}  // namespace gs
