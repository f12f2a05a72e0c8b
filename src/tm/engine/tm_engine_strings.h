// User-visible texts of the translation-memory engine: its interface, the
// database engine, the schema and its upgrades, users and sessions.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The text CheckRight reports when a right is missing: it goes to the error event if one is set
// and is thrown as a TmException if not.
extern const ResourceString STmNoPermission;
extern const ResourceString STmUserNotFound;
extern const ResourceString STmDoesNotExist;
extern const ResourceString STmCouldNotLogIn;
// Thrown by Translate for a fuzzy search, minMatch below 1.0, while IsMapping holds; a search at
// 1.0 goes on.
extern const ResourceString STmRemapping;
extern const ResourceString STmCannotRepair;
extern const ResourceString STmNotAccessDatabase;
extern const ResourceString STmNotSqlServerDatabase;
extern const ResourceString STmOptionsNotAvailable;
extern const ResourceString STmOptionsNone;
extern const ResourceString STmOptionMultiUser;
extern const ResourceString STmOptionFuzzy;
// GetOptionsText fills this when a memory has both options: the multi-user text first, then the
// fuzzy one.
extern const ResourceString STmOptionsJoin;
extern const ResourceString STmInvalidPassword;
extern const ResourceString STmSameLanguage;
extern const ResourceString STmClearingMaps;
extern const ResourceString STmNotCreated;
extern const ResourceString STmNotInitialized;
extern const ResourceString STmServerReported;
extern const ResourceString STmInvalid;
extern const ResourceString STmUpgradeFailed;
// Takes the display name of the database type as its one argument.
extern const ResourceString STmEngineNotAvailable;
extern const ResourceString STm51Preparing;
extern const ResourceString STm51Importing;
extern const ResourceString STm51NotOpened;
extern const ResourceString STmCorrelatorNotCreated;
extern const ResourceString STmRepairingTable;
extern const ResourceString STmDefaultUserFullName;

}  // namespace gs
