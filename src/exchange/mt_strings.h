// User-visible texts of the machine translators and of the loading of
// outside libraries (translation engines, service plug-ins).
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SNoPtApiLibrary;
extern const ResourceString SPtApiMissingFunction;
extern const ResourceString SPtDirectionNotInstalled;
extern const ResourceString SPtPairNotSupported;
extern const ResourceString SPtTranslationError;

extern const ResourceString SLibraryNotAbsolute;
extern const ResourceString SLibraryOutsideFolder;
extern const ResourceString SLibraryNotFound;
extern const ResourceString SLibraryNotRegular;
extern const ResourceString SLibraryWritableByOthers;
extern const ResourceString SLibraryForeignOwner;
extern const ResourceString SLibraryLoadFailed;
extern const ResourceString SLibraryFolderWritableByOthers;
extern const ResourceString SLibraryFolderForeignOwner;

}  // namespace gs
