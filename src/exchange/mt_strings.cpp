/*
 * Defines the message texts that the header declares, each as a constant whose resource key is its
 * own variable name. Placeholders such as %s are filled in by the code that raises the message.
 */
#include "exchange/mt_strings.h"

namespace gs {

// #name turns the identifier into the key, so renaming a constant also changes its key. A const at
// namespace scope is normally local to its file; the extern declarations in the included header
// make these visible to other files.
#define GS_RS(name, text) const ResourceString name{#name, text}

GS_RS(SNoPtApiLibrary, u"No PTAPI DLL \"%s\" found!");
GS_RS(SPtApiMissingFunction, u"PTAPI DLL does not contain %s function!");
GS_RS(SPtDirectionNotInstalled, u"Translation direction %s has not been installed");
GS_RS(SPtPairNotSupported, u"%s to %s translation is not supported");
GS_RS(SPtTranslationError, u"Translation error %0:d with translation \"%1:s\"");

GS_RS(SLibraryNotAbsolute, u"The library \"%s\" is refused: only libraries named by an absolute path are loaded");
GS_RS(SLibraryOutsideFolder, u"The library \"%0:s\" is refused: it does not lie in the program's library folder %1:s");
GS_RS(SLibraryNotFound, u"The library \"%s\" does not exist");
GS_RS(SLibraryNotRegular, u"The library \"%s\" is refused: it is not a regular file");
GS_RS(SLibraryWritableByOthers, u"The library \"%s\" is refused: it can be written by its group or by other users");
GS_RS(SLibraryForeignOwner, u"The library \"%s\" is refused: it is owned neither by you nor by root");
GS_RS(SLibraryLoadFailed, u"The library \"%0:s\" could not be loaded: %1:s");
GS_RS(SLibraryFolderWritableByOthers, u"The library folder %s is refused: it can be written by its group or by other users");
GS_RS(SLibraryFolderForeignOwner, u"The library folder %s is refused: it is owned neither by you nor by root");

#undef GS_RS

}  // namespace gs
