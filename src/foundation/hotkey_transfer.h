// Hotkey markers and end punctuation carried between a native text and a
// text found for it in another source (a translation memory, a machine
// translator, an import file): stripped before the lookup, put back on the
// match. The small hotkey helpers here are shared with the validation rules.
#pragma once

#include <string_view>

#include "platform/text_types.h"

namespace gs {

// The text trimmed, without its first '&' hotkey marker (an '&' before
// white space or another '&' is none), a final ':', and a final "..." or
// "..", trimmed again.
WideString StripTextMarks(const WideString& text);
// The found text with the native's decorations added where the found text
// lacks them: its hotkey marker (only with hotkeys: a platform whose texts
// carry none gets none), and the ':', "...", "…" or ".." the native ends
// with and the leading and trailing blanks it has. A mark the found text
// already ends with in any form ("…" for "...", a full stop for the dots,
// a full-width colon) is not added again. An empty found text stays empty.
WideString RestoreTextMarks(const WideString& native, const WideString& found, bool hotkeys = true);
// Whether the text carries a hotkey marker: an '&' before a character that
// is neither white space nor '&' ("&&" is a literal ampersand).
bool HasHotkeyMarker(std::u16string_view text);
// '&' in front of the text, or after the '(' of a "(X)" group (the first
// '(' only).
WideString AddHotkey(const WideString& text);
// Whether TEXT carries a hotkey that OTHER lacks: its first '&' stands
// before its last character and is not doubled, and OTHER has no '&' at all.
bool HasHotkey(std::u16string_view text, std::u16string_view other);
// Deletes every '&' that is followed by another character than '&'; a
// doubled "&&" stays as it is, and so does a final '&'.
WideString RemoveHotkeys(const WideString& text);
// The hotkey position of a text is valid when its first '&' is not its last
// character (a text without '&' is valid).
bool IsValidHotkeyPosition(std::u16string_view text);

}  // namespace gs
