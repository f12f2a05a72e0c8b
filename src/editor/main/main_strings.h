// User-visible texts of the main window and the start page.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Each name needs its definition in main_strings.cpp: a declaration alone compiles but fails to
// link once used. This pattern takes two whole numbers, major before minor.
extern const ResourceString SMainCaption;
// Takes two strings, joined by a dash in the order given.
extern const ResourceString SMainProjectCaption;
// Takes two strings; the pattern itself puts the second in parentheses.
extern const ResourceString SMainReadOnlyCaption;
extern const ResourceString SMainReadOnly;
extern const ResourceString SMainSaveChanges;
extern const ResourceString SMainUntitled;
extern const ResourceString SMainFileFilterGroup;
extern const ResourceString SMainFileFilterProject;
extern const ResourceString SMainFileFilterPackage;
extern const ResourceString SMainUpgradeFailed;
// Takes a whole number, then a string; the order must match the pattern.
extern const ResourceString SMainReopenItem;
// Takes two whole numbers: 12 and 3 give "12: 3".
extern const ResourceString SMainRowPosition;
extern const ResourceString SMainPercent;
extern const ResourceString SMainWindowsVersion;
// Takes one string, as SMainRedo does; SMenuEditUndo and SMenuEditRedo take none.
extern const ResourceString SMainUndo;
extern const ResourceString SMainRedo;

// Menus and commands.
extern const ResourceString SMenuFile;
extern const ResourceString SMenuEdit;
extern const ResourceString SMenuView;
extern const ResourceString SMenuHelp;
extern const ResourceString SMenuFileNew;
extern const ResourceString SMenuFileOpen;
extern const ResourceString SMenuFileReopen;
extern const ResourceString SMenuFileSave;
extern const ResourceString SMenuFileSaveAs;
extern const ResourceString SMenuFileClose;
extern const ResourceString SMenuFileExit;
extern const ResourceString SMenuEditUndo;
extern const ResourceString SMenuEditRedo;
extern const ResourceString SMenuEditLanguage;
extern const ResourceString SMenuViewToolBar;
extern const ResourceString SMenuViewStatusBar;
extern const ResourceString SMenuViewInfoPage;
extern const ResourceString SMenuHelpGuide;

// The start page.
extern const ResourceString SStartRecent;
extern const ResourceString SStartNew;
extern const ResourceString SStartOpen;
extern const ResourceString SStartManual;
extern const ResourceString SStartRemove;

}  // namespace gs
