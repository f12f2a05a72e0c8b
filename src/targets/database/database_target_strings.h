// User-visible texts of the database target.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SDatabaseKind;
extern const ResourceString SDatabaseCopyFailed;
extern const ResourceString SDatabaseUpdatingVersion;
extern const ResourceString SDatabaseInterrupted;
extern const ResourceString SDatabaseUpdatingColumns;
extern const ResourceString SDatabaseUpdatingLanguageTable;
extern const ResourceString SDatabaseUpdatingRows;
extern const ResourceString SDatabaseUpdatingTable;
extern const ResourceString SDatabaseScanningLanguageTable;
extern const ResourceString SDatabaseScanningLanguageRows;
extern const ResourceString SDatabaseProcessed;
extern const ResourceString SDatabaseSkipped;
extern const ResourceString SDatabaseAdded;
extern const ResourceString SDatabaseNoLanguageColumn;
extern const ResourceString SDatabaseNoLanguageTable;
extern const ResourceString SDatabaseNoOracleCode;
extern const ResourceString SDatabaseTooLong;
// Names from the project that the database does not have, or that no
// statement may carry.
extern const ResourceString SDatabaseUnknownTable;
extern const ResourceString SDatabaseUnknownColumn;
extern const ResourceString SDatabaseBadLanguageCode;
extern const ResourceString SDatabaseNoKey;

}  // namespace gs
