// User-visible texts of the toolkit's printing, start-page list, picture
// control and translation dialogs.
#pragma once

#include <span>

#include "platform/resource_string.h"

namespace gs {

// Printing.
extern const ResourceString SPrintingCaption;
extern const ResourceString SPrintCancelButton;
extern const ResourceString SPreviewName;

// The start page's list of recent projects.
extern const ResourceString SRecentProjects;
extern const ResourceString SRecentName;
extern const ResourceString SRecentModified;
extern const ResourceString SRecentNotAvailable;
extern const ResourceString SRecentNewButton;
extern const ResourceString SRecentOpenButton;
extern const ResourceString SRecentManualButton;

// The translation dialogs and the picture control.
extern const ResourceString STranslationDialogCaption;
extern const ResourceString STranslationNativeGroup;
extern const ResourceString STranslationTranslationGroup;
extern const ResourceString STranslationLanguageGroup;  // " %s ": the language's name
extern const ResourceString STranslationClearButton;
extern const ResourceString SBinaryDialogCaption;
extern const ResourceString SPictureDialogCaption;
extern const ResourceString SPictureNone;
extern const ResourceString SPictureLoadItem;
extern const ResourceString SPictureSaveItem;
extern const ResourceString SPictureCutItem;
extern const ResourceString SPictureCopyItem;
extern const ResourceString SPicturePasteItem;
extern const ResourceString SPictureClearItem;
extern const ResourceString SPictureFilesFilter;
extern const ResourceString SPictureControlName;


// Every text above, for tools and tests that walk the table.
std::span<const ResourceString* const> ToolkitStrings();

}  // namespace gs
