/*
 * Defines the English texts of the grid, its menus, dialogs, printing and undo entries as
 * constants, each pairing a string identifier with its UTF-16 text. The include is what gives them
 * external linkage: a namespace-scope const is otherwise private to its source file, so a constant
 * defined here without its extern declaration could not be linked from elsewhere. Placeholders
 * such as %s and %d belong to the contract with the code that formats the text and must survive
 * any rewording.
 */
#include "editor/grid/grid_strings.h"

namespace gs {

// The identifier repeats the constant's name throughout. The compiler does not compare the two, so
// a renamed constant needs its string changed by hand.
const ResourceString SGridColIndex{"SGridColIndex", u"Index"};
const ResourceString SGridColDataType{"SGridColDataType", u"Data type"};
const ResourceString SGridColComponent{"SGridColComponent", u"Component"};
const ResourceString SGridColProperty{"SGridColProperty", u"Property"};
const ResourceString SGridColContext{"SGridColContext", u"Context"};
const ResourceString SGridColNative{"SGridColNative", u"Native"};
const ResourceString SGridColOldNative{"SGridColOldNative", u"Old native"};
const ResourceString SGridColTranslationComment{"SGridColTranslationComment", u"Translation comment"};
const ResourceString SGridColTranslationStatus{"SGridColTranslationStatus", u"Translation status"};
const ResourceString SGridColMaxChars{"SGridColMaxChars", u"Max characters"};
const ResourceString SGridColMaxPixels{"SGridColMaxPixels", u"Max pixels"};
const ResourceString SGridColMessageString{"SGridColMessageString", u"Message string"};
const ResourceString SGridColRowComment{"SGridColRowComment", u"Row comment"};
const ResourceString SGridColRowStatus{"SGridColRowStatus", u"Row status"};
// A message rather than a caption; %s stands for one string argument that identifies the column.
const ResourceString SGridColumnRegistered{"SGridColumnRegistered", u"Grid column %s has allready been registered"};

// Menu texts start here; unlike most dialog options below, they mark no access key with an
// ampersand.
const ResourceString SGridColSortNone{"SGridColSortNone", u"No Sorting"};
const ResourceString SGridColSortAsc{"SGridColSortAsc", u"Sort Ascending"};
const ResourceString SGridColSortDesc{"SGridColSortDesc", u"Sort Descending"};
const ResourceString SGridColHide{"SGridColHide", u"Hide"};
const ResourceString SGridColSelectAll{"SGridColSelectAll", u"Select All"};
const ResourceString SGridColRun{"SGridColRun", u"Run"};
const ResourceString SGridColBuild{"SGridColBuild", u"Build"};
const ResourceString SGridColTranslate{"SGridColTranslate", u"Translate"};
// This text and the next are worded to read on from Translate.
const ResourceString SGridColTranslateMemory{"SGridColTranslateMemory", u"Using Translation Memory"};
const ResourceString SGridColTranslateMachine{"SGridColTranslateMachine", u"Using Machine Translation"};
const ResourceString SGridColTranslateDuplicates{"SGridColTranslateDuplicates", u"Duplicates"};
// The three dots follow the usual convention for commands that ask for more input before acting;
// Remove Pseudo Translation has none.
const ResourceString SGridColFillPseudo{"SGridColFillPseudo", u"Fill Pseudo Translation..."};
const ResourceString SGridColRemovePseudo{"SGridColRemovePseudo", u"Remove Pseudo Translation"};
const ResourceString SGridColImport{"SGridColImport", u"Import..."};
const ResourceString SGridColProperties{"SGridColProperties", u"Properties..."};

const ResourceString SGridColsDialogCaption{"SGridColsDialogCaption", u"Grid Columns"};
const ResourceString SGridLanguagesDialogCaption{"SGridLanguagesDialogCaption", u"Grid Languages"};
const ResourceString SGridOptionsDialogCaption{"SGridOptionsDialogCaption", u"Grid Options"};
// The user sees Log here and in STaskPageCaption, while the constants say Task.
const ResourceString STaskViewOptionsDialogCaption{"STaskViewOptionsDialogCaption", u"Log View Options"};
// The spaces at both ends are part of the text, as in the other group captions of this file; keep
// them when rewording.
const ResourceString SGridFontGroup{"SGridFontGroup", u" Font "};
// The ampersand marks the access key, here N. The one in the next text marks S, so both can be
// reached in the same dialog.
const ResourceString SGridFontName{"SGridFontName", u"&Name:"};
const ResourceString SGridFontSize{"SGridFontSize", u"&Size:"};
const ResourceString SGridOptionsGroup{"SGridOptionsGroup", u" Options "};
const ResourceString SGridSettingsGroup{"SGridSettingsGroup", u" Settings "};
const ResourceString SGridLongThreshold{"SGridLongThreshold", u"&Threshold:"};
// A bare percent sign to be shown as it is. It is not a placeholder and must not be used as a
// format string.
const ResourceString SGridPercent{"SGridPercent", u"%"};
const ResourceString SGridPageCaption{"SGridPageCaption", u"Grid"};
const ResourceString STaskPageCaption{"STaskPageCaption", u"Log page"};

const ResourceString SGridFilterCaption{"SGridFilterCaption", u"Grid Filter"};
const ResourceString SGridFilterDataTypes{"SGridFilterDataTypes", u"Data Types"};
const ResourceString SGridFilterTranslationStatuses{"SGridFilterTranslationStatuses", u"Translation Statuses"};
const ResourceString SGridFilterRowStatuses{"SGridFilterRowStatuses", u"Row Statuses"};
const ResourceString SGridFilterPriorities{"SGridFilterPriorities", u"Priorities"};
const ResourceString SGridFilterOthers{"SGridFilterOthers", u"Others"};
const ResourceString SGridFilterText{"SGridFilterText", u"Text"};
const ResourceString SGridFilterCustom{"SGridFilterCustom", u"Custom"};
// The three priority names carry no ampersand, unlike the filter choices further down.
const ResourceString SGridFilterPriorityLow{"SGridFilterPriorityLow", u"Low"};
const ResourceString SGridFilterPriorityNormal{"SGridFilterPriorityNormal", u"Normal"};
const ResourceString SGridFilterPriorityHigh{"SGridFilterPriorityHigh", u"High"};
// The visible text is Do Not Translate, although the constant's name speaks of Enabled.
const ResourceString SGridFilterEnabledGroup{"SGridFilterEnabledGroup", u" Do Not Translate "};
// This and the next two texts use N, T and U as access keys; keep them distinct when rewording.
const ResourceString SGridFilterNoFilter{"SGridFilterNoFilter", u"&No filter"};
const ResourceString SGridFilterTranslatableOnly{"SGridFilterTranslatableOnly", u"&Translatable only"};
const ResourceString SGridFilterUntranslatableOnly{"SGridFilterUntranslatableOnly", u"&Untranslatable only"};
const ResourceString SGridFilterNativeGroup{"SGridFilterNativeGroup", u" Native "};
const ResourceString SGridFilterTranslationGroup{"SGridFilterTranslationGroup", u" Translation "};
const ResourceString SGridFilterOptionsGroup{"SGridFilterOptionsGroup", u" Options "};
// The same wording and access keys, C and W, return in the search options, so a change here is
// usually wanted there as well.
const ResourceString SGridFilterCaseSensitive{"SGridFilterCaseSensitive", u"&Case sensitive"};
const ResourceString SGridFilterWholeString{"SGridFilterWholeString", u"&Whole string only"};
const ResourceString SGridFilterCustomGroup{"SGridFilterCustomGroup", u" Filter "};
const ResourceString SGridFilterCustomNone{"SGridFilterCustomNone", u"&None"};
// The access key sits inside the sentence, on the d of duplicate, which keeps it apart from the N
// of None.
const ResourceString SGridFilterCustomDuplicates{"SGridFilterCustomDuplicates",
                                                 u"Show &duplicate rows which has been translated differentlly"};

// This text and the next take one string each, while the page text takes an integer.
const ResourceString SGridPrintProject{"SGridPrintProject", u"Project: %s"};
const ResourceString SGridPrintTarget{"SGridPrintTarget", u"Target: %s"};
const ResourceString SGridPrintPage{"SGridPrintPage", u"Page: %d"};

const ResourceString SGridAccessibleName{"SGridAccessibleName", u"Translation grid"};

// The escaped quotes are shown to the user: the argument abc gives Typing "abc".
const ResourceString SGridUndoTyping{"SGridUndoTyping", u"Typing \"%s\""};
// This and the next four are complete as they stand and take no argument.
const ResourceString SGridUndoClear{"SGridUndoClear", u"Clear"};
const ResourceString SGridUndoCut{"SGridUndoCut", u"Cut"};
const ResourceString SGridUndoPaste{"SGridUndoPaste", u"Paste"};
const ResourceString SGridUndoColumnHide{"SGridUndoColumnHide", u"Column Hide"};
const ResourceString SGridUndoColumnWidth{"SGridUndoColumnWidth", u"Column Width"};
// The single quotes around %s are part of the message, so the argument is passed without quotes of
// its own.
const ResourceString SGridSearchNotFound{"SGridSearchNotFound", u"Search string '%s' not found."};
// Unlike the search message above, this one has no placeholder.
const ResourceString SGridLocateNotFound{"SGridLocateNotFound", u"No rows has been found by the given parameters."};
// Takes one string, shown between single quotes.
const ResourceString SGridReplaceQuestion{"SGridReplaceQuestion", u"Replace this occurrence of '%s'"};
const ResourceString SGridSearchBlank{"SGridSearchBlank", u"The search string cannot be blank."};

const ResourceString SGridFindDialogCaption{"SGridFindDialogCaption", u"Find Text"};
const ResourceString SGridReplaceDialogCaption{"SGridReplaceDialogCaption", u"Replace Text"};
const ResourceString SGridLocateDialogCaption{"SGridLocateDialogCaption", u"Locate Row"};
const ResourceString SGridFindTextGroup{"SGridFindTextGroup", u" Text to find "};
const ResourceString SGridReplaceWithGroup{"SGridReplaceWithGroup", u" Replace with "};
const ResourceString SGridSearchOptionsGroup{"SGridSearchOptionsGroup", u" Options "};
const ResourceString SGridSearchCaseSensitive{"SGridSearchCaseSensitive", u"&Case sensitive"};
const ResourceString SGridSearchWholeString{"SGridSearchWholeString", u"&Whole string only"};
const ResourceString SGridSearchPromptOnReplace{"SGridSearchPromptOnReplace", u"&Prompt on replace"};
// The ampersand stands before the second word, so the access key is A and not R.
const ResourceString SGridSearchReplaceAll{"SGridSearchReplaceAll", u"Replace &All"};
const ResourceString SGridSearchDirection{"SGridSearchDirection", u" Direction "};
// Each pair of choices from here to Entire scope has two different keys: U and D, S and A, F and
// E.
const ResourceString SGridSearchUp{"SGridSearchUp", u"&Up"};
const ResourceString SGridSearchDown{"SGridSearchDown", u"&Down"};
const ResourceString SGridSearchScope{"SGridSearchScope", u" Scope "};
const ResourceString SGridSearchSelectedColumn{"SGridSearchSelectedColumn", u"&Selected column"};
const ResourceString SGridSearchAllColumns{"SGridSearchAllColumns", u"&All columns"};
const ResourceString SGridSearchOrigin{"SGridSearchOrigin", u" Origin "};
const ResourceString SGridSearchFromCursor{"SGridSearchFromCursor", u"&From cursor"};
const ResourceString SGridSearchEntireScope{"SGridSearchEntireScope", u"&Entire scope"};
const ResourceString SGridLocateStatusGroup{"SGridLocateStatusGroup", u" Status "};
const ResourceString SGridLocateNew{"SGridLocateNew", u"&New"};
const ResourceString SGridLocateUnused{"SGridLocateUnused", u"&Unused"};
const ResourceString SGridLocateInUse{"SGridLocateInUse", u"&In Use"};
const ResourceString SGridLocateChanged{"SGridLocateChanged", u"&Changed"};

}  // namespace gs
