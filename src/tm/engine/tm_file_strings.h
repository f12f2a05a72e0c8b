// User-visible texts of moving memories in and out of files: the TMX
// import, the backup and restore, the TMX export.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString STmxUnknownError;
extern const ResourceString STmxImporting;
// Has a %d place, so it must go through Format before it is shown.
extern const ResourceString STmxSegmentsProcessed;
extern const ResourceString STmxAborting;
extern const ResourceString STmxImportSummary;
extern const ResourceString STmxImportFailed;
extern const ResourceString STmBackupWarning;
extern const ResourceString STmBackupServerMultiUser;
// This text and STmBackupAskFuzzy ask whether to go on; STmBackupServerMultiUser refuses outright.
extern const ResourceString STmBackupAskMultiUser;
extern const ResourceString STmBackupAskFuzzy;
extern const ResourceString STmCanceledByUser;
extern const ResourceString STmBackupNotABackup;
extern const ResourceString STmBackupUnknownClass;
// States that nothing was restored, so it fits only a check made before the first record is
// written; STmBackupNoVersion says the same.
extern const ResourceString STmBackupIncomplete;
extern const ResourceString STmBackupRowOutsideTable;
extern const ResourceString STmBackupBadRow;
extern const ResourceString STmBackupNoVersion;
extern const ResourceString STmRestoreFailed;
extern const ResourceString STmOptionsCannotBeAdded;
extern const ResourceString STmExportSkippedSegments;
// Serves both sides of the hand-off. Its second argument is the system's error text, or a fixed
// phrase when the name is refused.
extern const ResourceString STmHandOffFailed;
extern const ResourceString STmManagerNotInstalled;
extern const ResourceString STmManagerNotStarted;
extern const ResourceString STmManagerNotRaised;

}  // namespace gs
