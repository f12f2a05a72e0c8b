/*
 * Defines the texts of the validation results: short names for the kinds of problem, longer
 * messages with placeholders, and the captions and question of the revert commands. Each entry
 * pairs a key, spelled like its variable, with a UTF-16 default text. The code holds data only;
 * filling in the placeholders is left to whoever shows a message. Plain %s and the indexed form
 * %1:s follow the style of Delphi's Format, where the index counts arguments from zero.
 */
#include "exchange/validation/validation_rules_strings.h"

namespace gs {

// A const object at namespace scope is private to its source file unless an extern declaration was
// seen first. The included header supplies that declaration, so a text added here needs one there
// too.
const ResourceString SValTranslationName{"SValTranslationName", u"Missing translation"};
const ResourceString SValTranslationMessage{"SValTranslationMessage", u"'%s' has not translation"};
const ResourceString SValFormatName{"SValFormatName", u"Inconsistent format string"};
const ResourceString SValFormatMessage{"SValFormatMessage",
                                       u"The format string '%s' contains inconsistent placeholder values"};
const ResourceString SValNewLineName{"SValNewLineName", u"Invalid amount of new lines"};
// Only the differing text is an argument; the native string is mentioned in words, so one
// placeholder is enough.
const ResourceString SValNewLineMessage{
    "SValNewLineMessage", u"'%s' contains different amount of new line characters than the native string"};
const ResourceString SValWhiteSpaceName{"SValWhiteSpaceName", u"Invalid amount of white spaces"};
const ResourceString SValWhiteSpaceMessage{
    "SValWhiteSpaceMessage", u"'%s' contains different amount of white space characters than the native string"};
const ResourceString SValTabName{"SValTabName", u"Missing tab"};
// Argument 0 is the native text and argument 1 the translation.
const ResourceString SValTabMessage{"SValTabMessage",
                                    u"Native string '%0:s' has a tab, but it is missing of the translation '%1:s'."};
const ResourceString SValSymbolName{"SValSymbolName", u"Missing symbol"};
const ResourceString SValSymbolMessage{"SValSymbolMessage", u"'%0:s' has no '%1:s' symbol"};
// The period and colon entries are names only. The wording with placeholders is in the two mark
// messages below, which take the mark itself as an argument.
const ResourceString SValMissingPeriod{"SValMissingPeriod", u"Missing period"};
const ResourceString SValExtraPeriod{"SValExtraPeriod", u"Extra period"};
const ResourceString SValMissingPeriods{"SValMissingPeriods", u"Missing periods"};
const ResourceString SValExtraPeriods{"SValExtraPeriods", u"Extra periods"};
const ResourceString SValMissingColon{"SValMissingColon", u"Missing colon"};
const ResourceString SValExtraColon{"SValExtraColon", u"Extra colon"};
// Argument 0 is the text and argument 1 the mark: 'Save' and ':' give "'Save' has no ':' string".
const ResourceString SValMissingMarkMessage{"SValMissingMarkMessage", u"'%0:s' has no '%1:s' string"};
const ResourceString SValExtraMarkMessage{"SValExtraMarkMessage", u"'%0:s' has extra '%1:s' string"};
const ResourceString SValHotkeyCountName{"SValHotkeyCountName", u"Inconsistent hotkey"};
const ResourceString SValHotkeyMissingMessage{"SValHotkeyMissingMessage",
                                              u"'%0:s' has a translation of '%1:s' but it does not have a hotkey"};
// The indexes let the sentence start with the translation while argument 0 stays the native text,
// the same argument order as in the message above.
const ResourceString SValHotkeyExtraMessage{"SValHotkeyExtraMessage",
                                            u"Translation '%1:s' has a hotkey, but native string '%0:s' does not."};
const ResourceString SValHotkeyCharacterName{"SValHotkeyCharacterName", u"Invalid hotkey character"};
const ResourceString SValHotkeyCharacterMessage{"SValHotkeyCharacterMessage",
                                                u"The hotkey character '%0:s' of '%1:s' is invalid"};
const ResourceString SValHotkeyPositionName{"SValHotkeyPositionName", u"Invalid hotkey position"};
// One position name serves two messages: this one for the translation, the next for the native
// text.
const ResourceString SValHotkeyPositionMessage{"SValHotkeyPositionMessage",
                                               u"The hotkey position of the translation '%s' is invalid"};
const ResourceString SValHotkeyNativePositionMessage{"SValHotkeyNativePositionMessage",
                                                     u"The hotkey position of the native '%s' is invalid"};
const ResourceString SValDuplicateHotkeyName{"SValDuplicateHotkeyName", u"Duplicate form hotkey"};
const ResourceString SValDuplicateHotkeyMessage{"SValDuplicateHotkeyMessage",
                                                u"'%0:s' form contains duplicate hotkeys '%1:s'"};
const ResourceString SValUnknownComponentName{"SValUnknownComponentName", u"Unknown component"};
const ResourceString SValUnknownComponentMessage{"SValUnknownComponentMessage",
                                                 u"The component '%s' has not been mapped"};
const ResourceString SValOverlappingName{"SValOverlappingName", u"Overlapping controls"};
const ResourceString SValOverlappingMessage{"SValOverlappingMessage", u"The '%s' contains overlapping controls"};
const ResourceString SValOutOfClientName{"SValOutOfClientName", u"Out of client"};
// The control is described by two arguments joined with a colon; the moved and resized messages
// use the same pair.
const ResourceString SValOutOfClientMessage{"SValOutOfClientMessage",
                                            u"The control '%0:s: %1:s' is out of client area"};
const ResourceString SValMovedName{"SValMovedName", u"Moved control"};
const ResourceString SValMovedMessage{"SValMovedMessage", u"The control '%0:s: %1:s' has been moved"};
const ResourceString SValResizedName{"SValResizedName", u"Resized control"};
const ResourceString SValResizedMessage{"SValResizedMessage", u"The control '%0:s: %1:s' has been resized"};
const ResourceString SValTextWidthName{"SValTextWidthName", u"Text too wide"};
// Arguments 1 and 4 are integers, the others strings. With 'Save', 120, 'Button1', 'OK' and 80 it
// says that 'Save' needs 120 units but the control 'Button1: OK' is 80 units wide.
const ResourceString SValTextWidthMessage{"SValTextWidthMessage",
                                          u"'%0:s' needs %1:d units but the control '%2:s: %3:s' is %4:d units wide"};
const ResourceString SValRevertMenu{"SValRevertMenu", u"Revert"};
const ResourceString SValRevertAllMenu{"SValRevertAllMenu", u"Revert All"};
const ResourceString SValAskRevertAll{"SValAskRevertAll",
                                      u"Are you sure that you want to revert the native bounds of all controls?"};

}  // namespace gs
