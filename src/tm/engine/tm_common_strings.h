// User-visible texts of the translation-memory tables, objects and their
// shared services.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// A const object at namespace scope is private to its source file unless declared extern, so a new
// text needs both a declaration here and a definition under the same name. A declaration alone
// compiles, then fails to link once used.
extern const ResourceString STmStatusInvalid;
extern const ResourceString STmStatusTranslated;
extern const ResourceString STmStatusQAed;
extern const ResourceString STmStatusReady;
extern const ResourceString STmUserDisabled;
extern const ResourceString STmUserEnabled;
// Carries one %s, so it is formatted with one argument before being shown.
extern const ResourceString STmTimeLeft;
extern const ResourceString STmDatabaseBusy;
extern const ResourceString STmLockFailed;
extern const ResourceString STmPolicyReadOnly;
extern const ResourceString STmPolicyReadWrite;
extern const ResourceString STmPolicyAdministrator;
extern const ResourceString STmPolicyCustom;
extern const ResourceString STmRightRead;
extern const ResourceString STmRightUpdate;
extern const ResourceString STmRightInsert;
extern const ResourceString STmRightDelete;
extern const ResourceString STmRightDrop;
extern const ResourceString STmRightMap;
extern const ResourceString STmRightLock;
extern const ResourceString STmRightAdministrator;
// C++ leaves the order of dynamic initialization between source files open, so a static
// initializer elsewhere should not read these texts unless they are constant-initialized.
extern const ResourceString SImportGlossantProject;
extern const ResourceString SImportGlossantDictionary;
extern const ResourceString SImportText;
extern const ResourceString SImportTmx;
extern const ResourceString SImportMsGlossary;
extern const ResourceString SImportFileTarget;
extern const ResourceString SImportDatabaseField;
extern const ResourceString SImportXliff;
extern const ResourceString SImportBorlandRepository;
extern const ResourceString SImportGlossantTmExchange;
extern const ResourceString SImportOracleBuilder;
extern const ResourceString SImportTbx;

}  // namespace gs
