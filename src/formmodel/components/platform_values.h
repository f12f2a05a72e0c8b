// The value conversions of the platform form properties: colours as VCL
// form streams (identifiers such as clBtnFace, or "$8000000F") and Visual
// Basic forms ("&H8000000F&") write them; .NET shortcut names ("CtrlF1")
// and VCL shortcuts; the .NET IME-mode and reading-order values and the
// program's enumerations.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/statuses.h"
#include "platform/canvas.h"
#include "project/targets/vcl_text_forms.h"

namespace gs {

// --- VCL ------------------------------------------------------------------------
// A colour identifier, else '$' and eight upper-case hexadecimal digits.
WideString VclColorToText(TColor color);
// An identifier (IdentToColor) or a number; EConvertError otherwise.
TColor VclTextToColor(std::u16string_view text);

// The charset identifiers of VCL form streams (ANSI_CHARSET ... OEM_CHARSET);
// false for a name or number without one.
bool IdentToCharset(std::u16string_view ident, std::uint8_t& charset);
bool CharsetToIdent(std::uint8_t charset, WideString& ident);

// --- Visual Basic -------------------------------------------------------------------
// "&H", eight upper-case hexadecimal digits, "&".
WideString VbColorToText(TColor color);
// Text beginning with "&": the eight characters from the third on as a
// hexadecimal number; else a decimal integer. EConvertError otherwise.
TColor VbTextToColor(std::u16string_view text);
// A Visual Basic integer that is not a number reads as 0.
std::int64_t VbTextToInteger(std::u16string_view text);

// --- .NET shortcuts -------------------------------------------------------------------
// "Alt", "Ctrl", "Shift" at the front (each as often as it appears), then
// "None", "Bksp", "Del", "Ins" (without regard to case), "F" and a number
// (function key), or a character whose code is the key.
TShortCut ShortcutFromName(std::u16string_view text);
// "Alt", "Ctrl", "Shift" for the modifiers present, then "None", "Bksp",
// "Ins", "Del", "F1".."F12" or the key's character.
WideString ShortcutToName(TShortCut shortCut);

// --- .NET enumerations ----------------------------------------------------------------
// The .NET names in the order of their bytes.
extern const TGsTypeInfo NetImeModeType;       // Inherit, NoControl, On, ...
extern const TGsTypeInfo NetReadingOrderType;  // Inherit, No, Yes
// The byte of a .NET name (exact); EConvertError "'%s' is not a value of
// %s" for an unknown one.
std::uint8_t NetEnumByte(const TGsTypeInfo& type, std::u16string_view name);
// The name of a byte; EConvertError for a byte outside the enumeration.
WideString NetEnumName(const TGsTypeInfo& type, std::uint8_t value);

TGsImeMode NetImeToMode(std::uint8_t value);
std::uint8_t ModeToNetIme(TGsImeMode mode);
TReadingOrder NetReadingOrderToOrder(std::uint8_t value);
std::uint8_t OrderToNetReadingOrder(TReadingOrder order);

}  // namespace gs
