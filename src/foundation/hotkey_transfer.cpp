#include "foundation/hotkey_transfer.h"

#include "foundation/string_utils.h"

namespace gs {

namespace {

bool Contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

}  // namespace

WideString StripTextMarks(const WideString& text) {
  WideString result = text;
  WideTrimInPlace(result);
  std::size_t amp = result.find(u'&');
  if (amp != WideString::npos && amp + 1 < result.size() && result[amp + 1] != u'&') result.erase(amp, 1);
  std::size_t colon = result.find(u':');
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

WideString RestoreTextMarks(const WideString& native, const WideString& found) {
  if (found.empty()) return found;
  WideString result = found;
  if (Contains(native, u"&") && !Contains(result, u"&")) result = AddHotkey(result);
  if (Contains(native, u":") && !Contains(result, u":")) result += u':';
  if (Contains(native, u"...")) {
    if (!Contains(result, u"...")) result += u"...";
  } else if (Contains(native, u"..") && !Contains(result, u"..")) {
    result += u"..";
  }
  WideString leading = WideLeadingSpaces(native);
  if (!leading.empty() && !IsWideSpace(result.front())) result = leading + result;
  WideString trailing = WideTrailingSpaces(native);
  if (!trailing.empty() && !IsWideSpace(result.back())) result += trailing;
  return result;
}

}  // namespace gs
