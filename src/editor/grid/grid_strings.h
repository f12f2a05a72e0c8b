// User-visible texts of the translation grid: column captions, the option
// names, the header menus, the grid dialogs and the filter dialog.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Column captions.
extern const ResourceString SGridColIndex;
// Extern gives these constants external linkage, so all users share the one object defined in the
// source file. Each new text needs both the declaration here and a definition there; a declaration
// alone compiles but fails to link once it is used.
extern const ResourceString SGridColDataType;
extern const ResourceString SGridColComponent;
extern const ResourceString SGridColProperty;
extern const ResourceString SGridColContext;
extern const ResourceString SGridColNative;
// Separate from the Native caption, so the two columns can be told apart in the header.
extern const ResourceString SGridColOldNative;
extern const ResourceString SGridColTranslationComment;
extern const ResourceString SGridColTranslationStatus;
extern const ResourceString SGridColMaxChars;
extern const ResourceString SGridColMaxPixels;
extern const ResourceString SGridColMessageString;
extern const ResourceString SGridColRowComment;
extern const ResourceString SGridColRowStatus;
// Not a caption but a message with one %s for a string argument.
extern const ResourceString SGridColumnRegistered;

// Header menus.
extern const ResourceString SGridColSortNone;
// The sort texts form a set of three: none, ascending and descending.
extern const ResourceString SGridColSortAsc;
extern const ResourceString SGridColSortDesc;
extern const ResourceString SGridColHide;
extern const ResourceString SGridColSelectAll;
extern const ResourceString SGridColRun;
extern const ResourceString SGridColBuild;
extern const ResourceString SGridColTranslate;
// Worded, like the machine translation text after it, as a continuation of Translate.
extern const ResourceString SGridColTranslateMemory;
extern const ResourceString SGridColTranslateMachine;
extern const ResourceString SGridColTranslateDuplicates;
extern const ResourceString SGridColFillPseudo;
extern const ResourceString SGridColRemovePseudo;
extern const ResourceString SGridColImport;
extern const ResourceString SGridColProperties;

// Dialogs and frames.
extern const ResourceString SGridColsDialogCaption;
extern const ResourceString SGridLanguagesDialogCaption;
extern const ResourceString SGridOptionsDialogCaption;
// Shown as Log View Options; the word Task appears only in the name.
extern const ResourceString STaskViewOptionsDialogCaption;
extern const ResourceString SGridFontGroup;
extern const ResourceString SGridFontName;
extern const ResourceString SGridFontSize;
extern const ResourceString SGridOptionsGroup;
extern const ResourceString SGridSettingsGroup;
extern const ResourceString SGridLongThreshold;
// Just the percent sign, for display and not for formatting.
extern const ResourceString SGridPercent;
extern const ResourceString SGridPageCaption;
// Shown as Log page, in line with the options caption above.
extern const ResourceString STaskPageCaption;

// The filter dialog.
extern const ResourceString SGridFilterCaption;
extern const ResourceString SGridFilterDataTypes;
extern const ResourceString SGridFilterTranslationStatuses;
extern const ResourceString SGridFilterRowStatuses;
extern const ResourceString SGridFilterPriorities;
extern const ResourceString SGridFilterOthers;
extern const ResourceString SGridFilterText;
extern const ResourceString SGridFilterCustom;
// Names of the three priorities, from low to high.
extern const ResourceString SGridFilterPriorityLow;
extern const ResourceString SGridFilterPriorityNormal;
extern const ResourceString SGridFilterPriorityHigh;
// Shown as Do Not Translate, so go by the text and not by the name when placing it.
extern const ResourceString SGridFilterEnabledGroup;
extern const ResourceString SGridFilterNoFilter;
extern const ResourceString SGridFilterTranslatableOnly;
extern const ResourceString SGridFilterUntranslatableOnly;
extern const ResourceString SGridFilterNativeGroup;
extern const ResourceString SGridFilterTranslationGroup;
extern const ResourceString SGridFilterOptionsGroup;
extern const ResourceString SGridFilterCaseSensitive;
extern const ResourceString SGridFilterWholeString;
extern const ResourceString SGridFilterCustomGroup;
extern const ResourceString SGridFilterCustomNone;
// A whole sentence with its own access key, much longer than the other choices; leave room for it
// in the layout.
extern const ResourceString SGridFilterCustomDuplicates;

// Printing.
extern const ResourceString SGridPrintProject;
// Takes one string, as the project text does.
extern const ResourceString SGridPrintTarget;
// The placeholder is %d, so the argument must be an integer.
extern const ResourceString SGridPrintPage;

// Screen readers.
extern const ResourceString SGridAccessibleName;

// Takes one string, shown in double quotes; the other undo texts below are used without arguments.
extern const ResourceString SGridUndoTyping;
extern const ResourceString SGridUndoClear;
extern const ResourceString SGridUndoCut;
extern const ResourceString SGridUndoPaste;
extern const ResourceString SGridUndoColumnHide;
extern const ResourceString SGridUndoColumnWidth;
// Takes the search string as its one argument.
extern const ResourceString SGridSearchNotFound;
// Complete without arguments, as is the message about a blank search string.
extern const ResourceString SGridLocateNotFound;
// Takes one string, which the text puts in single quotes itself.
extern const ResourceString SGridReplaceQuestion;
extern const ResourceString SGridSearchBlank;

// The captions and options from here on serve finding, replacing and locating; several repeat
// filter texts under their own identifiers, so each can be reworded or translated separately.
extern const ResourceString SGridFindDialogCaption;
extern const ResourceString SGridReplaceDialogCaption;
extern const ResourceString SGridLocateDialogCaption;
extern const ResourceString SGridFindTextGroup;
extern const ResourceString SGridReplaceWithGroup;
extern const ResourceString SGridSearchOptionsGroup;
extern const ResourceString SGridSearchCaseSensitive;
extern const ResourceString SGridSearchWholeString;
// This and the next text concern replacing only.
extern const ResourceString SGridSearchPromptOnReplace;
extern const ResourceString SGridSearchReplaceAll;
// Direction, scope and origin each have a group caption followed by two choices.
extern const ResourceString SGridSearchDirection;
extern const ResourceString SGridSearchUp;
extern const ResourceString SGridSearchDown;
extern const ResourceString SGridSearchScope;
extern const ResourceString SGridSearchSelectedColumn;
extern const ResourceString SGridSearchAllColumns;
extern const ResourceString SGridSearchOrigin;
extern const ResourceString SGridSearchFromCursor;
extern const ResourceString SGridSearchEntireScope;
// Caption of the status group, followed by four statuses with different access keys.
extern const ResourceString SGridLocateStatusGroup;
extern const ResourceString SGridLocateNew;
extern const ResourceString SGridLocateUnused;
extern const ResourceString SGridLocateInUse;
extern const ResourceString SGridLocateChanged;

}  // namespace gs
