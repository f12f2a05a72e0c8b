// User-visible texts of the database layer.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Declares the texts that db_strings.cpp defines. The extern matters: a const object at namespace
// scope is otherwise local to its source file, and the addresses kept in the database type table
// would not be those of shared objects. A new text needs a line here and a definition there.
extern const ResourceString SDbDirectoryCaption;
extern const ResourceString SDbAddressCaption;
extern const ResourceString SDbDatabaseCaption;
extern const ResourceString SDbConnectionStringCaption;
extern const ResourceString SDbAliasCaption;
extern const ResourceString SDbPortCaption;
extern const ResourceString SDbNoUserName;
extern const ResourceString SDbNoPassword;
extern const ResourceString SDbEngineNotAvailable;
extern const ResourceString SDbBdeNotAvailable;
extern const ResourceString SDbNotConnected;
extern const ResourceString SDbFieldNotFound;
extern const ResourceString SDbTableNotFound;
extern const ResourceString SDbParamNotFound;
extern const ResourceString SDbNotEditing;
extern const ResourceString SDbNoCurrentRecord;
extern const ResourceString SDbReadOnly;
extern const ResourceString SDbDirectoryMissing;
extern const ResourceString SDbDatasetClosed;
extern const ResourceString SDbLoginCaption;
extern const ResourceString SDbPleaseWait;
extern const ResourceString SDbSecretMissing;

}  // namespace gs
