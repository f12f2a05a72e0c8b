/*
 * Defines the message texts of the service layer, each stored with its own identifier as its key.
 */
#include "exchange/package/service_strings.h"

namespace gs {

// #name turns the identifier into the key string, so renaming a constant also changes its key. The
// extern declarations in the header give these const objects external linkage.
#define GS_RS(name, text) const ResourceString name{#name, text}

GS_RS(SServiceUnknownName, u"Unknown");
GS_RS(SServiceLoginCaption, u"Login");
GS_RS(SServiceMissingFunction, u"Service DLL \"%0:s\" does not contain %1:s function!");
GS_RS(SServiceConnectionFailed, u"Connection failed");
GS_RS(SServiceFileInfoError, u"[%0:s] Error getting file information about %1:s.%2:s file");
GS_RS(SServiceUploadError, u"[%0:s] Error uploading the %1:s file: %2:d");
GS_RS(SServiceDownloadError, u"[%0:s] Error downloading the %1:s file: %2:d");
GS_RS(SServiceUnknownFileKind, u"Unknown file file: %s");
GS_RS(SPmServiceName, u"Project Manager");
GS_RS(SPmWriteError, u"Could not write PM file %s: %d");
GS_RS(SPmFileMissing, u"PM file %s does not exists!");
GS_RS(SPmInvalidName, u"Invalid project or file name \"%s\": names may not hold path separators, \"..\" or NUL");

#undef GS_RS

}  // namespace gs
