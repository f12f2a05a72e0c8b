/*
 * Defines the texts of the main window, its menus and the start page, each as a key equal to the
 * variable's name plus a UTF-16 text. Const objects at namespace scope are local to their file in
 * C++ unless declared extern beforehand, so this include is what lets other files link to them.
 * Texts with placeholders are patterns for Format, as the splash form shows with SMainCaption.
 */
#include "editor/main/main_strings.h"

namespace gs {

const ResourceString SMainCaption{"SMainCaption", u"Glossant %d.%d"};
const ResourceString SMainProjectCaption{"SMainProjectCaption", u"%s - %s"};
const ResourceString SMainReadOnlyCaption{"SMainReadOnlyCaption", u"%s - (%s)"};
const ResourceString SMainReadOnly{"SMainReadOnly", u"Read only"};
const ResourceString SMainSaveChanges{"SMainSaveChanges", u"Save changes to document %s?"};
const ResourceString SMainUntitled{"SMainUntitled", u"Untitled"};
const ResourceString SMainFileFilterGroup{"SMainFileFilterGroup", u"Glossant files"};
const ResourceString SMainFileFilterProject{"SMainFileFilterProject", u"Glossant project"};
const ResourceString SMainFileFilterPackage{"SMainFileFilterPackage", u"Glossant package"};
const ResourceString SMainUpgradeFailed{"SMainUpgradeFailed", u"Could not upgrade the project"};
const ResourceString SMainReopenItem{"SMainReopenItem", u"%d %s"};
const ResourceString SMainRowPosition{"SMainRowPosition", u"%d: %d"};
// The doubled sign yields one literal percent sign: 40 gives "40 %".
const ResourceString SMainPercent{"SMainPercent", u"%d %%"};
const ResourceString SMainWindowsVersion{"SMainWindowsVersion", u"You need to have Windows 2000 or later to run Glossant"};
// Unlike SMenuEditUndo, this one needs a string for its placeholder.
const ResourceString SMainUndo{"SMainUndo", u"&Undo %s"};
const ResourceString SMainRedo{"SMainRedo", u"&Redo %s"};

// An ampersand makes the next letter the item's keyboard mnemonic. The letters differ within each
// menu, for example N, O, R, S, A, C and x under File, so a new item needs an unused one.
const ResourceString SMenuFile{"SMenuFile", u"&File"};
const ResourceString SMenuEdit{"SMenuEdit", u"&Edit"};
const ResourceString SMenuView{"SMenuView", u"&View"};
const ResourceString SMenuHelp{"SMenuHelp", u"&Help"};
const ResourceString SMenuFileNew{"SMenuFileNew", u"&New..."};
const ResourceString SMenuFileOpen{"SMenuFileOpen", u"&Open..."};
const ResourceString SMenuFileReopen{"SMenuFileReopen", u"&Reopen"};
const ResourceString SMenuFileSave{"SMenuFileSave", u"&Save"};
const ResourceString SMenuFileSaveAs{"SMenuFileSaveAs", u"Save &As..."};
const ResourceString SMenuFileClose{"SMenuFileClose", u"&Close"};
const ResourceString SMenuFileExit{"SMenuFileExit", u"E&xit"};
const ResourceString SMenuEditUndo{"SMenuEditUndo", u"&Undo"};
const ResourceString SMenuEditRedo{"SMenuEditRedo", u"&Redo"};
const ResourceString SMenuEditLanguage{"SMenuEditLanguage", u"Edit &Language"};
const ResourceString SMenuViewToolBar{"SMenuViewToolBar", u"&Tool Bar"};
const ResourceString SMenuViewStatusBar{"SMenuViewStatusBar", u"&Status Bar"};
const ResourceString SMenuViewInfoPage{"SMenuViewInfoPage", u"&Info Page"};
const ResourceString SMenuHelpGuide{"SMenuHelpGuide", u"&Localization Guide"};

// These carry no ampersands, which is why SStartManual exists beside SMenuHelpGuide for the same
// words.
const ResourceString SStartRecent{"SStartRecent", u"Recent projects"};
const ResourceString SStartNew{"SStartNew", u"New project..."};
const ResourceString SStartOpen{"SStartOpen", u"Open another project..."};
const ResourceString SStartManual{"SStartManual", u"Localization Guide"};
const ResourceString SStartRemove{"SStartRemove", u"Remove from list"};

}  // namespace gs
