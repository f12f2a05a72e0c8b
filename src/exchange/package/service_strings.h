// User-visible texts of the online-service layer: plug-in services and the
// built-in local service.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SServiceUnknownName;
extern const ResourceString SServiceLoginCaption;
extern const ResourceString SServiceMissingFunction;
extern const ResourceString SServiceConnectionFailed;
extern const ResourceString SServiceFileInfoError;
extern const ResourceString SServiceUploadError;
extern const ResourceString SServiceDownloadError;
extern const ResourceString SServiceUnknownFileKind;
extern const ResourceString SPmServiceName;
extern const ResourceString SPmWriteError;
extern const ResourceString SPmFileMissing;
extern const ResourceString SPmInvalidName;

}  // namespace gs
