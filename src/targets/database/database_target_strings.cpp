/*
 * Holds the user-visible texts of the database target as constants, each pairing a lookup key,
 * spelled like the constant itself, with its English wording. Texts with one argument use a plain
 * %s or %d, while those with more number them from zero, so a translation can reorder the words
 * without a change to the calling code. The position of an argument is therefore a contract with
 * the callers: swapping two strings still compiles but names the wrong thing.
 */
#include "targets/database/database_target_strings.h"

namespace gs {

const ResourceString SDatabaseKind{"SDatabaseKind", u"Database"};
const ResourceString SDatabaseCopyFailed{"SDatabaseCopyFailed",
                                         u"There was an unknown error when creating the localized file"};
const ResourceString SDatabaseUpdatingVersion{"SDatabaseUpdatingVersion", u"Updating the %0:s version of \"%1:s\""};
const ResourceString SDatabaseInterrupted{"SDatabaseInterrupted", u"Interrupted due to fatal errors"};
const ResourceString SDatabaseUpdatingColumns{"SDatabaseUpdatingColumns", u"Updating localized columns in table '%s'"};
// The table being written comes first and the table it translates second.
const ResourceString SDatabaseUpdatingLanguageTable{"SDatabaseUpdatingLanguageTable",
                                                    u"Updating table '%0:s', localized version of '%1:s'"};
const ResourceString SDatabaseUpdatingRows{"SDatabaseUpdatingRows", u"Updating localized rows in table '%s'"};
const ResourceString SDatabaseUpdatingTable{"SDatabaseUpdatingTable", u"Updating table '%s'"};
const ResourceString SDatabaseScanningLanguageTable{"SDatabaseScanningLanguageTable",
                                                    u"Scanning table '%s' for existing data"};
// Table first, then language, the reverse of SDatabaseNoLanguageTable below.
const ResourceString SDatabaseScanningLanguageRows{"SDatabaseScanningLanguageRows",
                                                   u"Scanning localized rows in table '%0:s' for existing %1:s data"};
const ResourceString SDatabaseProcessed{"SDatabaseProcessed", u"Processed successfully %d rows "};
const ResourceString SDatabaseSkipped{"SDatabaseSkipped", u"%d rows skipped because incomplete"};
const ResourceString SDatabaseAdded{"SDatabaseAdded", u"%d rows where not found: added "};
// With the arguments de, Title and Books this says that column Title of table Books has no column
// for language de.
const ResourceString SDatabaseNoLanguageColumn{
    "SDatabaseNoLanguageColumn",
    u"There is no column associated with language '%0:s' for the native column '%1:s' in table '%2:s'. Ignored"};
const ResourceString SDatabaseNoLanguageTable{"SDatabaseNoLanguageTable",
                                              u"There is no table associated with language '%0:s' for table '%1:s'. Ignored"};
const ResourceString SDatabaseNoOracleCode{"SDatabaseNoOracleCode",
                                           u"The language code '%s' has no corresponding code in Oracle. Ignored"};
const ResourceString SDatabaseTooLong{
    "SDatabaseTooLong", u"The translation for column '%0:s(%1:s)' with id '%2:s' is too long. Using native instead"};
// This text and the next two state that nothing was read or written, so they fit only checks made
// before the first statement runs on the table.
const ResourceString SDatabaseUnknownTable{"SDatabaseUnknownTable",
                                           u"The database has no table named '%s'; nothing was read or written"};
const ResourceString SDatabaseUnknownColumn{"SDatabaseUnknownColumn",
                                            u"Table '%0:s' has no column named '%1:s'; nothing was read or written"};
const ResourceString SDatabaseBadLanguageCode{
    "SDatabaseBadLanguageCode",
    u"'%s' is not a locale code (letters, digits, '_' and '-' only); nothing was read or written"};
const ResourceString SDatabaseNoKey{"SDatabaseNoKey", u"Table '%s' has neither a primary key nor a unique index"};

}  // namespace gs
