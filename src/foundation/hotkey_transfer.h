// Hotkey markers and end punctuation carried between a native text and a
// text found for it in another source (a translation memory, a machine
// translator, an import file): stripped before the lookup, put back on the
// match. The small hotkey helpers here are shared with the validation rules.
#pragma once

#include <string_view>

#include "platform/text_types.h"

namespace gs {

// The text trimmed, without its first '&' hotkey marker, a final ':', and a
// final "..." or "..", trimmed again.
WideString StripTextMarks(const WideString& text);
// The found text with the native's hotkey marker, ':', "..." or ".." and
// leading and trailing blanks added where the found text lacks them. An
// empty found text stays empty.
WideString RestoreTextMarks(const WideString& native, const WideString& found);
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
