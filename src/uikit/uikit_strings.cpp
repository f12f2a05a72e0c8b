/*
 * Defines the toolkit's user-visible texts, each pairing an id with its built-in English wording,
 * and gathers them in one table. A language file finds a text by its id, so an id must stay as it
 * is while the wording may change. UikitStrings hands the table out to code that walks all the
 * texts; a text added here reaches such code only when its address is also put in the table.
 */
#include "uikit/uikit_strings.h"

namespace gs {

// A const at namespace scope is private to its source file unless an extern declaration comes
// first. The header supplies these, so a text left out there could not be linked from other units.
const ResourceString SOkButton{"SOkButton", u"OK"};
const ResourceString SCancelButton{"SCancelButton", u"Cancel"};
// The ampersand marks the next letter as the keyboard shortcut, here H.
const ResourceString SHelpButton{"SHelpButton", u"&Help"};
const ResourceString SHelpButtonHint{"SHelpButtonHint", u"Press Help to get more information"};
const ResourceString SDefaultButton{"SDefaultButton", u"&Default"};
const ResourceString SYesButton{"SYesButton", u"&Yes"};
const ResourceString SNoButton{"SNoButton", u"&No"};

const ResourceString SErrorCaption{"SErrorCaption", u"Error"};
const ResourceString SInformationCaption{"SInformationCaption", u"Information"};
const ResourceString SConfirmCaption{"SConfirmCaption", u"Confirm"};

const ResourceString SWizardBack{"SWizardBack", u"&Back"};
const ResourceString SWizardNext{"SWizardNext", u"&Next"};
const ResourceString SWizardFinish{"SWizardFinish", u"&Finish"};
const ResourceString SWizardSameButtons{"SWizardSameButtons",
                                        u"Cannot set ButtonNext and ButtonBack to the same value."};
const ResourceString SWizardInvalidPage{"SWizardInvalidPage", u"Invalid Page Control"};
const ResourceString SWizardNoPageControl{"SWizardNoPageControl", u"No page control or notebook control assigned."};
const ResourceString SWizardHistoryEmpty{"SWizardHistoryEmpty", u"Cannot go back, history is empty"};
const ResourceString SWizardPagesName{"SWizardPagesName", u"Pages"};

const ResourceString SHelpFileMissing{"SHelpFileMissing", u"Help file \"%s\" does not exist"};
// The placeholders carry argument numbers, so a translation may put them in another order.
// Arguments "a" and "b" give "Unknown topic: a->b.htm".
const ResourceString SHelpUnknownTopic{"SHelpUnknownTopic", u"Unknown topic: %0:s->%1:s.htm"};

const ResourceString SSelectFile{"SSelectFile", u"Select a File"};
// Filters alternate a description and its pattern, divided by bars; this one holds two such pairs.
const ResourceString SExecutableFilesFilter{"SExecutableFilesFilter",
                                            u"Executable files (*.exe)|*.exe|All files (*.*)|*.*"};
// Argument 1 is used twice, once to show and once as pattern: "Text" and "*.txt" give "Text
// (*.txt)|*.txt|". The closing bar lets entries be strung together.
const ResourceString SFilterEntry{"SFilterEntry", u"%0:s (%1:s)|%1:s|"};
const ResourceString SFileExistsReplace{"SFileExistsReplace", u"%s already exists.\r\nDo you want to replace it?"};

const ResourceString SBrowseDirectoryCaption{"SBrowseDirectoryCaption", u"Browse Directory"};
const ResourceString SFolderTreeName{"SFolderTreeName", u"Folders"};

const ResourceString SFontDialogCaption{"SFontDialogCaption", u"Font"};
const ResourceString SFontScriptGroup{"SFontScriptGroup", u" Script "};
const ResourceString SFontValueGroup{"SFontValueGroup", u" &Value "};
const ResourceString SFontSizeLabel{"SFontSizeLabel", u"&Size:"};
const ResourceString SFontSample{"SFontSample", u"AaBbYyZz"};
// Argument 0 is the lower limit and argument 1 the upper one: 8 and 72 read "between 8 and 72".
const ResourceString SFontSizeRange{"SFontSizeRange", u"Font size must be between %0:d and %1:d!"};
const ResourceString SFontNameName{"SFontNameName", u"Font name"};
const ResourceString SFontSampleName{"SFontSampleName", u"Sample"};

const ResourceString SClipboardNotOpened{"SClipboardNotOpened", u"Clipboard has not opened"};
const ResourceString SEditUndo{"SEditUndo", u"Undo"};
const ResourceString SEditCut{"SEditCut", u"Cut"};
const ResourceString SEditCopy{"SEditCopy", u"Copy"};
const ResourceString SEditPaste{"SEditPaste", u"Paste"};
const ResourceString SEditDelete{"SEditDelete", u"Delete"};
const ResourceString SEditSelectAll{"SEditSelectAll", u"SelectAll"};

const ResourceString STextEditorName{"STextEditorName", u"Text"};
const ResourceString SListName{"SListName", u"List"};
const ResourceString STreeName{"STreeName", u"Tree"};
const ResourceString SHintName{"SHintName", u"Hint"};

// The adjacent literals join into one text, so a line ends only where \r\n stands.
const ResourceString SResourceVersionMismatch{
    "SResourceVersionMismatch",
    u"The resource DLL file \"%0:s\" does not have the same\r\nversion number as the application file \"%1:s\".\r\n"
    u"It is not safe to run the application because the old resource DLL may cause an application error.\r\n"
    u"To fix this close the application and update the resource DLL file or delete it, or\r\n"
    u"Press OK to use the original English user interface instead the localized one."};

namespace {
// Holds addresses, not copies, so a walker sees the very objects the program uses. SAllFilesFilter
// is listed too, although it is declared by the foundation's strings.
const ResourceString* const kUikitStrings[] = {
    &SOkButton,          &SCancelButton,        &SHelpButton,          &SHelpButtonHint,
    &SDefaultButton,     &SYesButton,           &SNoButton,            &SErrorCaption,
    &SInformationCaption, &SConfirmCaption,     &SWizardBack,          &SWizardNext,
    &SWizardFinish,      &SWizardSameButtons,   &SWizardInvalidPage,   &SWizardNoPageControl,
    &SWizardHistoryEmpty, &SWizardPagesName,    &SHelpFileMissing,     &SHelpUnknownTopic,
    &SSelectFile,        &SAllFilesFilter,      &SExecutableFilesFilter, &SFilterEntry,
    &SFileExistsReplace, &SBrowseDirectoryCaption, &SFolderTreeName,   &SFontDialogCaption,
    &SFontScriptGroup,   &SFontValueGroup,      &SFontSizeLabel,       &SFontSample,
    &SFontSizeRange,     &SFontNameName,        &SFontSampleName,      &SClipboardNotOpened,
    &SEditUndo,          &SEditCut,             &SEditCopy,            &SEditPaste,
    &SEditDelete,        &SEditSelectAll,       &STextEditorName,      &SListName,
    &STreeName,          &SHintName,            &SResourceVersionMismatch,
};
}  // namespace

// The span takes its length from the array, which lives as long as the program, so callers may
// keep it.
std::span<const ResourceString* const> UikitStrings() { return kUikitStrings; }

}  // namespace gs
