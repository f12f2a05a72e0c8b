/*
 * Gives the editor's project dialogs their default English texts, each tied to a key that repeats
 * the constant's own name. The dialogs read these constants when they build their captions and
 * again in Retranslate, so a text is changed here and not at the widget. An ampersand marks the
 * letter that follows it as the keyboard shortcut of the control.
 */
#include "editor/dialogs/dialogs_strings.h"

namespace gs {

const ResourceString SValidateDialogCaption{"SValidateDialogCaption", u"Validation Options"};
const ResourceString SValidateTypesSheet{"SValidateTypesSheet", u"Types"};
const ResourceString SValidateReportSheet{"SValidateReportSheet", u"Report"};
const ResourceString SValidateTypesLabel{"SValidateTypesLabel", u"Select the validation tests:"};
const ResourceString SValidateAll{"SValidateAll", u"&All"};
const ResourceString SValidateNone{"SValidateNone", u"&None"};
// A full sentence shown as a label, so it has no ampersand, unlike the captions of the controls
// around it.
const ResourceString SValidateReportLabel{"SValidateReportLabel",
                                          u"Check the check box below to create also a validation report file."};
const ResourceString SValidateGenerate{"SValidateGenerate", u"&Generate report"};
// The blank at each end belongs to the text, as in the other group titles here; a new wording
// should keep both.
const ResourceString SValidateFileGroup{"SValidateFileGroup", u" &File name "};
const ResourceString SValidateViewReport{"SValidateViewReport", u"&View report immediately"};
const ResourceString SValidateOptionsGroup{"SValidateOptionsGroup", u" Options "};
const ResourceString SValidateLegend{"SValidateLegend", u"Include legend in the report"};
const ResourceString SValidateFormatGroup{"SValidateFormatGroup", u" Format "};
const ResourceString SValidateCompact{"SValidateCompact", u"&Compact"};
const ResourceString SValidateDetailed{"SValidateDetailed", u"&Detailed"};

// Used twice by its dialog: as the window title and as the accessible name of the list. The
// natives caption below is used the same way.
const ResourceString SExcludedContextsCaption{"SExcludedContextsCaption", u"Excluded Contexts"};
const ResourceString SExcludedNativesCaption{"SExcludedNativesCaption", u"Excluded Natives"};
const ResourceString SExcludedValidationsCaption{"SExcludedValidationsCaption", u"Excluded Validations"};
// Remove and Remove All are set by the base class, so these two texts appear in all three
// exclusion dialogs.
const ResourceString SExcludedRemove{"SExcludedRemove", u"&Remove"};
const ResourceString SExcludedRemoveAll{"SExcludedRemoveAll", u"Remove &All"};
// The dots tell the user that a file dialog comes first, before anything is written. Import below
// works alike.
const ResourceString SExcludedExport{"SExcludedExport", u"&Export..."};
const ResourceString SExcludedImport{"SExcludedImport", u"&Import..."};
// Asked before the list is emptied; any answer but yes leaves it untouched.
const ResourceString SExcludedAskRemoveAll{"SExcludedAskRemoveAll",
                                           u"Are you sure that you want to remove all items?"};
// Only the descriptive part of the file filter; the gsi extension is joined to it in code.
const ResourceString SExcludedItemsFilter{"SExcludedItemsFilter", u"Glossant items"};
// The message of the exception thrown when the root element is missing or has another name. A file
// with the right root and no items does not raise it.
const ResourceString SExcludedNoContexts{"SExcludedNoContexts", u"The file does not contain contexts"};
const ResourceString SExcludedColumnValidation{"SExcludedColumnValidation", u"Validation"};
const ResourceString SExcludedColumnContext{"SExcludedColumnContext", u"Context"};
const ResourceString SExcludedColumnNative{"SExcludedColumnNative", u"Native"};

const ResourceString SValueDialogCaption{"SValueDialogCaption", u"Value"};
const ResourceString SValueGroup{"SValueGroup", u" Value "};
const ResourceString SCommentDialogCaption{"SCommentDialogCaption", u"Comment"};
const ResourceString SCommentClear{"SCommentClear", u"&Clear"};

const ResourceString SSelectTranslationCaption{"SSelectTranslationCaption", u"Select Translation"};
// Takes two strings, so a translation has to keep both placeholders.
const ResourceString SSelectTranslationLanguage{"SSelectTranslationLanguage", u"%s - %s"};
const ResourceString SSelectTranslationMessage{
    "SSelectTranslationMessage", u"Multiple translations found. Select the translation you want to use."};
const ResourceString SSelectTranslationRemember{"SSelectTranslationRemember",
                                                u"Remember my answer for this translation"};
const ResourceString SSelectTranslationRememberHint{"SSelectTranslationRememberHint",
                                                    u"If checked the last choice of the same native willl be used"};
const ResourceString SSelectTranslationSkip{"SSelectTranslationSkip", u"&Skip"};
const ResourceString SSelectTranslationFirst{"SSelectTranslationFirst", u"First for All"};
// Takes a string and then a floating-point number; a translation has to keep both, in this order.
const ResourceString SSelectTranslationSource{"SSelectTranslationSource", u"%s (Match: %f)"};

const ResourceString SFilterTranslationGroup{"SFilterTranslationGroup", u" Translation status "};
const ResourceString SFilterReady{"SFilterReady", u"&Ready items"};
const ResourceString SFilterQAed{"SFilterQAed", u"&QAed items"};
const ResourceString SFilterTranslated{"SFilterTranslated", u"&Translated items"};
const ResourceString SFilterAutoTranslated{"SFilterAutoTranslated", u"&Auto translated items"};
const ResourceString SFilterBestGuess{"SFilterBestGuess", u"&Best guess items"};
const ResourceString SFilterNotReady{"SFilterNotReady", u"&Not ready items"};
const ResourceString SFilterRowGroup{"SFilterRowGroup", u" Row status "};
const ResourceString SFilterInUse{"SFilterInUse", u"&Rows in use"};
const ResourceString SFilterChanged{"SFilterChanged", u"&Changed rows"};
// The shortcut is E because N already marks the not ready items above.
const ResourceString SFilterNew{"SFilterNew", u"N&ew rows"};
const ResourceString SFilterUnused{"SFilterUnused", u"&Unused rows"};
const ResourceString SFilterDoNotTranslate{"SFilterDoNotTranslate", u"&Do not translate marked rows"};
// The shortcut is P because D already marks the rows not to be translated.
const ResourceString SFilterDuplicateGroup{"SFilterDuplicateGroup", u" Du&plicate strings "};
const ResourceString SFilterDuplicatesAll{"SFilterDuplicatesAll", u"Process all strings"};
// The middle one of three choices. With three equal strings of which only the third has customized
// properties, this one covers the first and third, the choice above all three, and the one below
// only the first.
const ResourceString SFilterDuplicatesCustomized{"SFilterDuplicatesCustomized", u"Process the first string and all the other strings having customized properties"};
const ResourceString SFilterDuplicatesFirst{"SFilterDuplicatesFirst", u"Process only the first string"};

}  // namespace gs
