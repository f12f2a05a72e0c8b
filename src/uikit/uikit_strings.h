// User-visible texts of the user-interface toolkit: the captions of the base
// dialogs and the wizard, the browse, font and help messages.
#pragma once

#include <span>

#include "foundation/file_strings.h"  // SAllFilesFilter
#include "platform/resource_string.h"

namespace gs {

// Buttons of the base dialogs and message boxes.
extern const ResourceString SOkButton;
extern const ResourceString SCancelButton;
extern const ResourceString SHelpButton;
extern const ResourceString SHelpButtonHint;
extern const ResourceString SDefaultButton;
extern const ResourceString SYesButton;
extern const ResourceString SNoButton;

// Captions of the message boxes.
extern const ResourceString SErrorCaption;
extern const ResourceString SInformationCaption;
extern const ResourceString SConfirmCaption;

// The wizard.
extern const ResourceString SWizardBack;
extern const ResourceString SWizardNext;
extern const ResourceString SWizardFinish;
extern const ResourceString SWizardSameButtons;
extern const ResourceString SWizardInvalidPage;
extern const ResourceString SWizardNoPageControl;
extern const ResourceString SWizardHistoryEmpty;
extern const ResourceString SWizardPagesName;

// Help.
extern const ResourceString SHelpFileMissing;
extern const ResourceString SHelpUnknownTopic;

// File dialogs and their filters.
extern const ResourceString SSelectFile;
extern const ResourceString SExecutableFilesFilter;
extern const ResourceString SFilterEntry;
extern const ResourceString SFileExistsReplace;

// The folder dialog.
extern const ResourceString SBrowseDirectoryCaption;
extern const ResourceString SFolderTreeName;

// The font frame and dialog.
extern const ResourceString SFontDialogCaption;
extern const ResourceString SFontScriptGroup;
extern const ResourceString SFontValueGroup;
extern const ResourceString SFontSizeLabel;
extern const ResourceString SFontSample;
extern const ResourceString SFontSizeRange;
extern const ResourceString SFontNameName;
extern const ResourceString SFontSampleName;

// The clipboard and the Unicode editor's menu.
extern const ResourceString SClipboardNotOpened;
extern const ResourceString SEditUndo;
extern const ResourceString SEditCut;
extern const ResourceString SEditCopy;
extern const ResourceString SEditPaste;
extern const ResourceString SEditDelete;
extern const ResourceString SEditSelectAll;

// What screen readers call the custom controls until their owner names them.
extern const ResourceString STextEditorName;
extern const ResourceString SListName;
extern const ResourceString STreeName;
extern const ResourceString SHintName;

// Shown when a user-interface language file does not fit the program. It is
// read from the built-in text only (never from a language file): the file it
// warns about may be the one that is broken.
extern const ResourceString SResourceVersionMismatch;

// Every text above, for tools and tests that walk the table.
std::span<const ResourceString* const> UikitStrings();

}  // namespace gs
