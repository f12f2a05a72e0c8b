// User-visible texts of the editor's project dialogs: validation options,
// the exclusion lists, the value and comment editors and the choice among
// translation-memory matches.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SValidateDialogCaption;
extern const ResourceString SValidateTypesSheet;
extern const ResourceString SValidateReportSheet;
extern const ResourceString SValidateTypesLabel;
extern const ResourceString SValidateAll;
extern const ResourceString SValidateNone;
extern const ResourceString SValidateReportLabel;
extern const ResourceString SValidateGenerate;
extern const ResourceString SValidateFileGroup;
extern const ResourceString SValidateViewReport;
extern const ResourceString SValidateOptionsGroup;
extern const ResourceString SValidateLegend;
extern const ResourceString SValidateFormatGroup;
extern const ResourceString SValidateCompact;
extern const ResourceString SValidateDetailed;

extern const ResourceString SExcludedContextsCaption;
extern const ResourceString SExcludedNativesCaption;
extern const ResourceString SExcludedValidationsCaption;
// From here to the import text the buttons belong to the shared base dialog; the export and import
// texts are used only where the list has an item file.
extern const ResourceString SExcludedRemove;
extern const ResourceString SExcludedRemoveAll;
extern const ResourceString SExcludedExport;
extern const ResourceString SExcludedImport;
extern const ResourceString SExcludedAskRemoveAll;
extern const ResourceString SExcludedItemsFilter;
// An error text, not a caption: it reaches the user through the exception that reading a contexts
// file throws.
extern const ResourceString SExcludedNoContexts;
// The three column texts are given to the view in this order, which has to match the column
// numbers of ListViewText: 0, 1, 2.
extern const ResourceString SExcludedColumnValidation;
extern const ResourceString SExcludedColumnContext;
extern const ResourceString SExcludedColumnNative;

extern const ResourceString SValueDialogCaption;
extern const ResourceString SValueGroup;
extern const ResourceString SCommentDialogCaption;
extern const ResourceString SCommentClear;

extern const ResourceString SSelectTranslationCaption;
// A format pattern and not finished text; it needs two strings before it is shown.
extern const ResourceString SSelectTranslationLanguage;
extern const ResourceString SSelectTranslationMessage;
extern const ResourceString SSelectTranslationRemember;
extern const ResourceString SSelectTranslationRememberHint;
extern const ResourceString SSelectTranslationSkip;
extern const ResourceString SSelectTranslationFirst;
// Also a pattern, needing a string and a floating-point number in that order.
extern const ResourceString SSelectTranslationSource;

extern const ResourceString SFilterTranslationGroup;
extern const ResourceString SFilterReady;
extern const ResourceString SFilterQAed;
extern const ResourceString SFilterTranslated;
extern const ResourceString SFilterAutoTranslated;
extern const ResourceString SFilterBestGuess;
extern const ResourceString SFilterNotReady;
extern const ResourceString SFilterRowGroup;
extern const ResourceString SFilterInUse;
extern const ResourceString SFilterChanged;
extern const ResourceString SFilterNew;
extern const ResourceString SFilterUnused;
extern const ResourceString SFilterDoNotTranslate;
extern const ResourceString SFilterDuplicateGroup;
// This and the next two are alternatives for handling equal strings, from the widest to the
// narrowest.
extern const ResourceString SFilterDuplicatesAll;
extern const ResourceString SFilterDuplicatesCustomized;
extern const ResourceString SFilterDuplicatesFirst;

}  // namespace gs
