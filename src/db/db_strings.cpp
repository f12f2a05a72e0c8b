/*
 * Defines the database layer's user-visible texts, each as a key equal to its own identifier and
 * the English wording. The provider type table in db_types.cpp points at the caption objects, so
 * they must stay objects with a fixed address.
 */
#include "db/db_strings.h"

namespace gs {

// The captions label the two input fields of a database type; "&" marks the letter that serves as
// the keyboard shortcut.
const ResourceString SDbDirectoryCaption{"SDbDirectoryCaption", u"&Directory:"};
const ResourceString SDbAddressCaption{"SDbAddressCaption", u"&Address:"};
const ResourceString SDbDatabaseCaption{"SDbDatabaseCaption", u"&Database:"};
const ResourceString SDbConnectionStringCaption{"SDbConnectionStringCaption", u"&Connection string:"};
const ResourceString SDbAliasCaption{"SDbAliasCaption", u"&Alias:"};
const ResourceString SDbPortCaption{"SDbPortCaption", u"&Port:"};
const ResourceString SDbNoUserName{"SDbNoUserName", u"No user name given"};
const ResourceString SDbNoPassword{"SDbNoPassword", u"No password given"};
// Takes one argument for %s, the database type; a changed wording must keep the placeholder.
const ResourceString SDbEngineNotAvailable{"SDbEngineNotAvailable",
                                           u"The database type %s is not available on this system"};
const ResourceString SDbBdeNotAvailable{
    "SDbBdeNotAvailable",
    u"The database type %s (BDE) is not supported on this system; choose another database type"};
const ResourceString SDbNotConnected{"SDbNotConnected", u"The database is not connected"};
// The quotes belong to the text, so the name is passed without any. The same holds for the table
// and parameter messages below.
const ResourceString SDbFieldNotFound{"SDbFieldNotFound", u"Field '%s' not found"};
const ResourceString SDbTableNotFound{"SDbTableNotFound", u"Table '%s' does not exist"};
const ResourceString SDbParamNotFound{"SDbParamNotFound", u"Parameter '%s' not found"};
const ResourceString SDbNotEditing{"SDbNotEditing", u"Dataset not in edit or insert mode"};
const ResourceString SDbNoCurrentRecord{"SDbNoCurrentRecord", u"No current record"};
const ResourceString SDbReadOnly{"SDbReadOnly", u"Cannot modify a read-only dataset"};
const ResourceString SDbDirectoryMissing{"SDbDirectoryMissing", u"Directory %s does not exist"};
const ResourceString SDbDatasetClosed{"SDbDatasetClosed", u"Cannot perform this operation on a closed dataset"};
const ResourceString SDbLoginCaption{"SDbLoginCaption", u"Login"};
const ResourceString SDbPleaseWait{"SDbPleaseWait", u"Please wait..."};
const ResourceString SDbSecretMissing{"SDbSecretMissing",
                                      u"The stored password of this connection is missing; type it again"};

}  // namespace gs
