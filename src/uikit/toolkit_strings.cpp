/*
 * Defines the toolkit's user-visible texts as constant resource strings and lists their addresses
 * in one table. The dialogs read a string by its own name; code that must visit them all goes
 * through ToolkitStrings. The extern declarations in the header give these constants external
 * linkage, so the include has to stay.
 */
#include "uikit/toolkit_strings.h"

namespace gs {

const ResourceString SPrintingCaption{"SPrintingCaption", u"Printing"};
const ResourceString SPrintCancelButton{"SPrintCancelButton", u"Cancel"};
const ResourceString SPreviewName{"SPreviewName", u"Print preview"};

const ResourceString SRecentProjects{"SRecentProjects", u"Projects"};
const ResourceString SRecentName{"SRecentName", u"Name"};
const ResourceString SRecentModified{"SRecentModified", u"Modified"};
const ResourceString SRecentNotAvailable{"SRecentNotAvailable", u"N/A"};
const ResourceString SRecentNewButton{"SRecentNewButton", u"Create New Project"};
const ResourceString SRecentOpenButton{"SRecentOpenButton", u"Open Another Project"};
const ResourceString SRecentManualButton{"SRecentManualButton", u"Read Manual"};

const ResourceString STranslationDialogCaption{"STranslationDialogCaption", u"Edit Translation"};
const ResourceString STranslationNativeGroup{"STranslationNativeGroup", u" Native "};
const ResourceString STranslationTranslationGroup{"STranslationTranslationGroup", u" Translation "};
// The %s takes the language's localized name in TTranslationDialog::LanguageChanged, so a language
// named German heads the box as " German ". A translated text has to keep the placeholder or the
// name is lost.
const ResourceString STranslationLanguageGroup{"STranslationLanguageGroup", u" %s "};
const ResourceString STranslationClearButton{"STranslationClearButton", u"&Clear"};
const ResourceString SBinaryDialogCaption{"SBinaryDialogCaption", u"Binary"};
const ResourceString SPictureDialogCaption{"SPictureDialogCaption", u"Picture"};
const ResourceString SPictureNone{"SPictureNone", u"(None)"};
const ResourceString SPictureLoadItem{"SPictureLoadItem", u"Load..."};
const ResourceString SPictureSaveItem{"SPictureSaveItem", u"Save..."};
const ResourceString SPictureCutItem{"SPictureCutItem", u"Cut"};
const ResourceString SPictureCopyItem{"SPictureCopyItem", u"Copy"};
const ResourceString SPicturePasteItem{"SPicturePasteItem", u"Paste"};
const ResourceString SPictureClearItem{"SPictureClearItem", u"Clear"};
// Labels and patterns alternate between the bars, two pairs in all. The extension list stands in
// both the first label and its patterns, so a change belongs in both.
const ResourceString SPictureFilesFilter{"SPictureFilesFilter",
                                         u"Pictures (*.bmp;*.ico;*.png;*.gif;*.jpg;*.jpeg;*.rgx)|"
                                         u"*.bmp;*.ico;*.png;*.gif;*.jpg;*.jpeg;*.rgx|All files (*.*)|*.*"};
const ResourceString SPictureControlName{"SPictureControlName", u"Picture"};


namespace {
// Kept by hand: nothing ties the table to the definitions, so a string left out still compiles but
// is missed by whoever walks the table.
const ResourceString* const kToolkitStrings[] = {
    &SPrintingCaption, &SPrintCancelButton, &SPreviewName, &SRecentProjects, &SRecentName, &SRecentModified,
    &SRecentNotAvailable, &SRecentNewButton, &SRecentOpenButton, &SRecentManualButton, &STranslationDialogCaption,
    &STranslationNativeGroup, &STranslationTranslationGroup, &STranslationLanguageGroup, &STranslationClearButton,
    &SBinaryDialogCaption, &SPictureDialogCaption, &SPictureNone, &SPictureLoadItem, &SPictureSaveItem,
    &SPictureCutItem, &SPictureCopyItem, &SPicturePasteItem, &SPictureClearItem, &SPictureFilesFilter,
    &SPictureControlName,
};
}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const ResourceString* const> ToolkitStrings() { return kToolkitStrings; }

}  // namespace gs
