// User-visible texts of the file targets and of the naming of localized
// files.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Display names of the naming kinds and codings, in their order.
extern const ResourceString SLocalizedFileKindDirectory;
extern const ResourceString SLocalizedFileKindBundle;
extern const ResourceString SLocalizedFileKindExtension;
extern const ResourceString SLocalizedFileCodingGlossant;
extern const ResourceString SLocalizedFileCodingIso;
extern const ResourceString SLocalizedFileCodingNet;
extern const ResourceString SLocalizedFileCodingWindows;

// Names that cannot be used.
extern const ResourceString SLocaleCodeNotFileName;
extern const ResourceString SOutputOutsideProject;
extern const ResourceString SLocalizedFilePresetRange;

// The file-date check at the end of a scan.
extern const ResourceString SFileChangedSinceScan;
extern const ResourceString SFileOlderThanScan;

// Task captions.
extern const ResourceString SScanningFile;
extern const ResourceString SBuildingResourceFile;
extern const ResourceString SBuildingMultilingualFile;
extern const ResourceString SBuildingMultilingualPart;
extern const ResourceString SBuildingLocalizedVersion;

extern const ResourceString SCopyingFile;
extern const ResourceString SNoFileViewer;

}  // namespace gs
