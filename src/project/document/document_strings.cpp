/*
 * Pairs each text constant with a key spelled like its identifier and an English default text.
 * Plain texts are read through LoadResString, while those with placeholders go through Format, so
 * the number, order and kind of the placeholders must match the arguments at the calling places.
 */
#include "project/document/document_strings.h"

namespace gs {

const ResourceString STargetAllreadyRegistered{"STargetAllreadyRegistered", u"Target %s has allready been registered"};
const ResourceString SAbstractTargetOperation{"SAbstractTargetOperation", u"Abstract error: %s.%s"};
const ResourceString SScanningTarget{"SScanningTarget", u"Scanning target \"%s\""};
const ResourceString SBuildingTarget{"SBuildingTarget", u"Building target \"%s\""};
// The ampersand marks the letter after it as the access key of the label.
const ResourceString SFilesLabel{"SFilesLabel", u"&Files:"};
const ResourceString SScanMenu{"SScanMenu", u"Scan"};
const ResourceString SBuildLocalizedItemMenu{"SBuildLocalizedItemMenu", u"Build Localized Item"};
const ResourceString STargetOfWrongClass{"STargetOfWrongClass", u"Class %s is not a target class"};
const ResourceString SDocumentAll{"SDocumentAll", u"All"};
const ResourceString SUntitled{"SUntitled", u"Untitled"};
// Takes four arguments, the third of them an integer; reordering the text without indexed
// placeholders would mismatch them.
const ResourceString SDuplicateLanguage{"SDuplicateLanguage", u"Duplicate language %s, %s, %d, %s"};
const ResourceString SAskRescan{"SAskRescan", u"The project needs to be rescanned to take the changes into use.\r\nDo you want to rescan the project?"};
const ResourceString SAskClearStatuses{"SAskClearStatuses", u"Are you sure that you want to clear the statuses?"};
const ResourceString SAskRemoveUnused{"SAskRemoveUnused", u"Are you sure that you want to remove unused items?"};
const ResourceString SAskRemoveTarget{"SAskRemoveTarget", u"Are you sure that you want to remove the target \"%s\"?"};
// RunLocalized shows this and stops when the project has no file name yet.
const ResourceString SSaveBeforeRun{"SSaveBeforeRun", u"You have to save the project first in order to run the localized target."};
const ResourceString SNewTargetMenu{"SNewTargetMenu", u"New Target..."};
const ResourceString SAddTargetMenu{"SAddTargetMenu", u"Add Target..."};
const ResourceString SRemoveTargetMenu{"SRemoveTargetMenu", u"Remove Target"};
const ResourceString SValidateTask{"SValidateTask", u"Validate"};
// Title of the task that EditLanguageProperties runs when the test type of a language has changed.
const ResourceString SUpdatePseudoTask{"SUpdatePseudoTask", u"Update Pseudo Translation"};
const ResourceString SScanTask{"SScanTask", u"Scan"};
const ResourceString SBuildTask{"SBuildTask", u"Build"};
const ResourceString SNotInScanMode{"SNotInScanMode", u"Document is not in a scan mode"};
const ResourceString SScanningCancelled{"SScanningCancelled", u"Scanning cancelled"};
// This count and the two below take integers, unlike the names and paths passed to %s elsewhere.
const ResourceString SNewItems{"SNewItems", u"New items: %d"};
const ResourceString SUnusedItems{"SUnusedItems", u"Unused items: %d"};
const ResourceString SChangedItems{"SChangedItems", u"Changed items: %d"};
const ResourceString SSaveTask{"SSaveTask", u"Save"};
const ResourceString SLoadTask{"SLoadTask", u"Load"};
const ResourceString SAskSaveToMemory{"SAskSaveToMemory", u"Do you want to save the translations to the translation memory?"};
const ResourceString SSavingFailed{"SSavingFailed", u"Saving the file \"%s\" failed!"};
// Used for two refusals: saving a project loaded as read-only under its own name, and a commit
// that fails because the target is read-only.
const ResourceString SProjectIsReadOnly{"SProjectIsReadOnly", u"The project file \"%s\" is read-only. Save the project under another name."};
// LoadFromFile replaces many kinds of load errors by this text. For XML errors it adds a carriage
// return and the parser's own message.
const ResourceString SNotValidProject{"SNotValidProject", u"%s is not a valid Glossant project file or it is corrupted!"};
const ResourceString SUpgradeCaption{"SUpgradeCaption", u"Upgrade Information"};
// The placeholder takes the version found in the old project, or 5 when its VERSION element is
// missing or empty. The text names the Continue button, so it has to agree with SUpgradeContinue,
// the caption given to that button.
const ResourceString SUpgradeQuestion{"SUpgradeQuestion", u"This project was created with Glossant %s.\r\nIt will be upgraded to current Glossant project format.\r\nPress Continue to proceed. Press Help to get more information."};
const ResourceString SUpgradeContinue{"SUpgradeContinue", u"Continue"};
// Goes to the task's log with the same version as the question, also in console mode, where the
// question is skipped.
const ResourceString SUpgradeLog{"SUpgradeLog", u"This project was created with Glossant %s. It will be upgraded to current Glossant project format."};
// LoadFromFile recognizes this error by comparing the start of the message with this text
// formatted for the same path, and then passes it on unchanged. Formatting it differently at the
// throw would turn it into SNotValidProject.
const ResourceString SUpgradeNotAvailable{"SUpgradeNotAvailable", u"%s is a project of an older Glossant format, and old-format projects cannot be upgraded yet."};
// Thrown with the class name when a loaded target has neither a name nor a caption to use in its
// place.
const ResourceString STargetNameMustBeGiven{"STargetNameMustBeGiven", u"%s.Name must be given in ReadXml-procedure"};
// CheckFileVersion shows this for files above version 6.2: 6.3 and 7.0 bring it up, 6.2 does not.
// Console runs skip it.
const ResourceString SNewerVersion{"SNewerVersion", u"The document was made with a newer version (%s) of Glossant.\r\nIt may be readed incorrectly. Please upgrade your software."};
// The placeholders are indexed: 0 is the status to be replaced and 1 the new one. A translation
// may therefore swap them without a change to the caller.
const ResourceString SAskReplaceStatus{"SAskReplaceStatus", u"Do you want to change \"%0:s\" statuses to \"%1:s\"?"};
const ResourceString SValidationAllreadyRegistered{"SValidationAllreadyRegistered", u"Validation %s has allready been registered"};
const ResourceString SAskFixAll{"SAskFixAll", u"Are you sure that you want to fix all items?"};
const ResourceString SValidationReportMissing{"SValidationReportMissing", u"Validation report %s does not exists"};
const ResourceString SFixMenu{"SFixMenu", u"Fix"};
const ResourceString SFixAllMenu{"SFixAllMenu", u"Fix All"};
const ResourceString SExcludeMenu{"SExcludeMenu", u"Exclude"};
const ResourceString SMapComponentExists{"SMapComponentExists", u"Component %s allready exists"};
const ResourceString SMapKeywordExists{"SMapKeywordExists", u"Keyword %s allready exists"};
const ResourceString SMapPropertyExists{"SMapPropertyExists", u"Property '%s' allready exists"};
const ResourceString SNoPropertiesInFile{"SNoPropertiesInFile", u"The file does not contain properties"};
const ResourceString SNoKeywordsInFile{"SNoKeywordsInFile", u"The file does not contain keywords"};
const ResourceString SNoComponentsInFile{"SNoComponentsInFile", u"The file does not contain components"};
const ResourceString SComponentsMenu{"SComponentsMenu", u"Components..."};

}  // namespace gs
