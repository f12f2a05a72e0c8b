// User-visible texts of the Palm OS target: format errors of resource
// databases, the folders of the project tree, the build's log lines and the
// texts of the test runs.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Format errors (the reason part of EFormatError).
extern const ResourceString SPalmDataInDirectory;       // offset, end of the directory
extern const ResourceString SPalmOverlappingResources;  // offset, offset of the resource before
extern const ResourceString SPalmDuplicateResource;     // type, id
extern const ResourceString SPalmBitmapDepth;           // pixel size
extern const ResourceString SPalmBitmapCompression;     // compression type
extern const ResourceString SPalmBitmapEmpty;
extern const ResourceString SPalmBitmapRowBytes;        // row bytes, width
extern const ResourceString SPalmBitmapOverlap;         // next offset, bytes of this bitmap
// Errors of reading and writing databases.
extern const ResourceString SPalmCannotReadFile;        // file, reason
extern const ResourceString SPalmDatabaseTooLarge;      // file
extern const ResourceString SPalmTooManyResources;      // file
extern const ResourceString SPalmBitmapTooLarge;        // file, resource id

// The target and its tree.
extern const ResourceString SPalmFileKind;
extern const ResourceString SPalmTableName;
extern const ResourceString SPalmFormsFolder;
extern const ResourceString SPalmAlertsFolder;
extern const ResourceString SPalmMenusFolder;
extern const ResourceString SPalmBitmapsFolder;
extern const ResourceString SPalmAppIconBitmapsFolder;
extern const ResourceString SPalmIconNamesFolder;
extern const ResourceString SPalmAppDefaultCategoryFolder;
extern const ResourceString SPalmAppInfoStringsFolder;
extern const ResourceString SPalmStringsFolder;
extern const ResourceString SPalmStringListsFolder;
extern const ResourceString SPalmVersionsFolder;

// Log lines and task captions of scans and builds.
extern const ResourceString SPalmResourceStep;          // type, id
extern const ResourceString SPalmGeneratingOverlay;     // overlay, language, original
extern const ResourceString SPalmCreatingStrippedBase;  // output, original
extern const ResourceString SPalmBuildingOverlay;       // overlay, language, original
extern const ResourceString SPalmBuildingAllOverlays;   // language, original

// Test runs: "Palm Run Options", the tester frames and the entry dialogs.
extern const ResourceString SPalmRunOptionsCaption;
extern const ResourceString SPalmEmulatorSheet;
extern const ResourceString SPalmSimulatorSheet;
extern const ResourceString SPalmUseEmulatorFirst;
extern const ResourceString SPalmEmulatorGroup;
extern const ResourceString SPalmQuitEmulator;
extern const ResourceString SPalmSessionsGroup;
extern const ResourceString SPalmSimulatorGroup;
extern const ResourceString SPalmQuitSimulator;
extern const ResourceString SPalmRomImagesGroup;
extern const ResourceString SPalmSetEmulator;
extern const ResourceString SPalmNoEmulator;
extern const ResourceString SPalmSetSimulator;
extern const ResourceString SPalmNoSimulator;
extern const ResourceString SPalmKeepDefaultSession;
extern const ResourceString SPalmKeepDefaultRomImage;
extern const ResourceString SPalmItemFilter;            // file kind, extension
extern const ResourceString SPalmSessionFileKind;
extern const ResourceString SPalmRomImageFileKind;
extern const ResourceString SPalmSessionBrowseTitle;
extern const ResourceString SPalmRomImageBrowseTitle;
extern const ResourceString SPalmNoSessionFile;
extern const ResourceString SPalmNoRomImageFile;
extern const ResourceString SPalmMissingSessionFile;    // file
extern const ResourceString SPalmMissingRomImageFile;   // file
extern const ResourceString SPalmSelectLanguage;
extern const ResourceString SPalmSessionTaken;          // language name
extern const ResourceString SPalmRomImageTaken;         // language name

}  // namespace gs
