// Names and messages of the validation rules.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The extern keyword gives these const objects one shared definition; without it every including
// file would need its own initializer.
extern const ResourceString SValTranslationName;
extern const ResourceString SValTranslationMessage;
extern const ResourceString SValFormatName;
extern const ResourceString SValFormatMessage;
extern const ResourceString SValNewLineName;
extern const ResourceString SValNewLineMessage;
extern const ResourceString SValWhiteSpaceName;
extern const ResourceString SValWhiteSpaceMessage;
extern const ResourceString SValTabName;
// Pass two strings, the native text before the translation.
extern const ResourceString SValTabMessage;
extern const ResourceString SValSymbolName;
// Pass the text first, then the symbol that it lacks.
extern const ResourceString SValSymbolMessage;
extern const ResourceString SValMissingPeriod;
extern const ResourceString SValExtraPeriod;
extern const ResourceString SValMissingPeriods;
extern const ResourceString SValExtraPeriods;
extern const ResourceString SValMissingColon;
extern const ResourceString SValExtraColon;
// Both mark messages take the checked text and then the mark, so a caller can switch between them
// without reordering arguments.
extern const ResourceString SValMissingMarkMessage;
extern const ResourceString SValExtraMarkMessage;
extern const ResourceString SValHotkeyCountName;
extern const ResourceString SValHotkeyMissingMessage;
// Pass the native text first, although the sentence names the translation first.
extern const ResourceString SValHotkeyExtraMessage;
extern const ResourceString SValHotkeyCharacterName;
// Pass the hotkey character first, then the text that contains it.
extern const ResourceString SValHotkeyCharacterMessage;
extern const ResourceString SValHotkeyPositionName;
extern const ResourceString SValHotkeyPositionMessage;
extern const ResourceString SValHotkeyNativePositionMessage;
extern const ResourceString SValDuplicateHotkeyName;
// Pass the form first, then the duplicate hotkeys as one string.
extern const ResourceString SValDuplicateHotkeyMessage;
extern const ResourceString SValUnknownComponentName;
extern const ResourceString SValUnknownComponentMessage;
extern const ResourceString SValOverlappingName;
extern const ResourceString SValOverlappingMessage;
extern const ResourceString SValOutOfClientName;
extern const ResourceString SValOutOfClientMessage;
extern const ResourceString SValMovedName;
extern const ResourceString SValMovedMessage;
extern const ResourceString SValResizedName;
extern const ResourceString SValResizedMessage;
extern const ResourceString SValTextWidthName;
// Takes five arguments in this order: string, integer, string, string, integer.
extern const ResourceString SValTextWidthMessage;
extern const ResourceString SValRevertMenu;
extern const ResourceString SValRevertAllMenu;
extern const ResourceString SValAskRevertAll;

}  // namespace gs
