/*
 * Defines the texts shown while memories move through TMX files, backups and the hand-off to the
 * memory manager, each with its own name as key. The %d and %s places are filled by position, so a
 * reworded text must keep their number, kind and order. The header has to be included here: a
 * const at namespace scope is local to its file unless an extern declaration comes first, and
 * other files would then fail to link.
 */
#include "tm/engine/tm_file_strings.h"

namespace gs {

const ResourceString STmxUnknownError{"STmxUnknownError", u"Unknown error"};
const ResourceString STmxImporting{"STmxImporting", u"Importing translations..."};
const ResourceString STmxSegmentsProcessed{"STmxSegmentsProcessed",
                                           u"~ %d segments processed.\r\nPress Esc to interrupt"};
const ResourceString STmxAborting{"STmxAborting", u"Aborting import...\r\nPlease wait"};
// Three counts in this order: 10, 7 and 3 give "10 translation pairs read, 7 added, 3 skipped".
const ResourceString STmxImportSummary{"STmxImportSummary",
                                       u"%d translation pairs read, %d added, %d skipped"};
const ResourceString STmxImportFailed{"STmxImportFailed", u"The TMX file %s could not be imported: %s"};
const ResourceString STmBackupWarning{"STmBackupWarning",
                                      u"WARNING: this is a Glossant TM Backup file. Don't edit it outside Glossant"};
const ResourceString STmBackupServerMultiUser{
    "STmBackupServerMultiUser",
    u"This is a server translation memory backup with multi user options and cannot be restored on a local "
    u"translation memory"};
// Ends in a question, so whoever shows it needs a yes or no answer. The break before the question
// is a lone \r, not the \r\n of the progress texts.
const ResourceString STmBackupAskMultiUser{
    "STmBackupAskMultiUser",
    u"This translation memory backup was created with multi user support. If you continue, multi user support "
    u"must be added to the current translation memory.\rContinue?"};
const ResourceString STmBackupAskFuzzy{
    "STmBackupAskFuzzy",
    u"This translation memory backup was created with fuzzy matching support. If you continue, fuzzy matching "
    u"support must be added to the current translation memory.\rContinue?"};
const ResourceString STmCanceledByUser{"STmCanceledByUser", u"Canceled by the user"};
const ResourceString STmBackupNotABackup{"STmBackupNotABackup", u"%s is not a translation memory backup file"};
const ResourceString STmBackupUnknownClass{"STmBackupUnknownClass",
                                           u"The backup names the record class %s, which is no table of a "
                                           u"translation memory"};
// The file comes first, then the records found, then those expected: 90 and 100 give "90 of 100
// records were found".
const ResourceString STmBackupIncomplete{
    "STmBackupIncomplete", u"The backup file %s is incomplete: %d of %d records were found; nothing was restored"};
const ResourceString STmBackupRowOutsideTable{"STmBackupRowOutsideTable",
                                              u"The backup file has a row outside a table (line %d)"};
const ResourceString STmBackupBadRow{"STmBackupBadRow", u"The backup file has an unreadable row in table %s: %s"};
const ResourceString STmBackupNoVersion{
    "STmBackupNoVersion", u"The backup file %s does not hold the memory's version; nothing was restored"};
const ResourceString STmRestoreFailed{"STmRestoreFailed",
                                      u"The restore operation failed for the following reason:\r\n%s"};
const ResourceString STmOptionsCannotBeAdded{
    "STmOptionsCannotBeAdded",
    u"The support this backup needs cannot be added to an existing translation memory here; restore it into a new "
    u"translation memory that has it"};
// The place in brackets is the folder when no file could be made there, and the file's own name
// when writing, closing or taking it fails. The reason follows.
const ResourceString STmHandOffFailed{"STmHandOffFailed",
                                      u"The memory could not be handed to the memory manager (%s): %s"};
const ResourceString STmManagerNotInstalled{
    "STmManagerNotInstalled", u"The translation memory manager is not installed: %s was not found"};
const ResourceString STmManagerNotStarted{"STmManagerNotStarted",
                                          u"The translation memory manager (%s) could not be started: %s"};
const ResourceString STmManagerNotRaised{
    "STmManagerNotRaised", u"The translation memory manager runs already; it cannot be brought to the front because %s is not installed"};
const ResourceString STmExportSkippedSegments{"STmExportSkippedSegments",
                                              u"%d segments of an unknown language were left out"};

}  // namespace gs
