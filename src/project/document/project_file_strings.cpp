/*
 * Defines the message patterns for a failed save, a failed backup and a locked project, whose %s
 * places callers fill in the order shown.
 */
#include "project/document/project_file_strings.h"

namespace gs {

const ResourceString SSavingFailedBecause{"SSavingFailedBecause", u"Saving the file \"%s\" failed: %s."};
const ResourceString SBackupFailed{
    "SBackupFailed",
    u"The backup copy \"%s\" could not be written: %s. The project was not saved; the file and its older backup are as they were."};
// Takes the project first and the holder second; SProjectInUse takes the project alone.
const ResourceString SProjectInUseBy{
    "SProjectInUseBy", u"The project \"%s\" is in use by %s. Close it there, or wait until that run ends, and try again."};
const ResourceString SProjectInUse{
    "SProjectInUse", u"The project \"%s\" is in use by another program. Close it there, or wait until that run ends, and try again."};

}  // namespace gs
