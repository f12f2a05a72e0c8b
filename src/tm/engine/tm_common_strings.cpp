/*
 * Defines the user-visible texts of the translation memory, from statuses, policies and rights to
 * the names of import sources. Each constant pairs a key, spelt exactly like the constant itself,
 * with its English text as a UTF-16 literal. The include is needed for linkage: the extern
 * declarations in the header make these const objects visible to other sources, which otherwise
 * could not link to them.
 */
#include "tm/engine/tm_common_strings.h"

namespace gs {

const ResourceString STmStatusInvalid{"STmStatusInvalid", u"Invalid"};
const ResourceString STmStatusTranslated{"STmStatusTranslated", u"Translated"};
const ResourceString STmStatusQAed{"STmStatusQAed", u"QAed"};
const ResourceString STmStatusReady{"STmStatusReady", u"Ready"};
const ResourceString STmUserDisabled{"STmUserDisabled", u"Disabled"};
const ResourceString STmUserEnabled{"STmUserEnabled", u"Enabled"};
// The %s takes the remaining time already turned into text: given "5 min", the message reads "Time
// left: 5 min". A reworded text has to keep this one placeholder.
const ResourceString STmTimeLeft{"STmTimeLeft", u"Time left: %s"};
const ResourceString STmDatabaseBusy{"STmDatabaseBusy", u"DB is busy"};
// The text is nothing but a placeholder, so the whole message comes from the argument.
const ResourceString STmLockFailed{"STmLockFailed", u"%s"};
const ResourceString STmPolicyReadOnly{"STmPolicyReadOnly", u"Read only"};
const ResourceString STmPolicyReadWrite{"STmPolicyReadWrite", u"Read/Write"};
const ResourceString STmPolicyAdministrator{"STmPolicyAdministrator", u"Administrator"};
const ResourceString STmPolicyCustom{"STmPolicyCustom", u"Custom"};
const ResourceString STmRightRead{"STmRightRead", u"Read"};
const ResourceString STmRightUpdate{"STmRightUpdate", u"Update"};
const ResourceString STmRightInsert{"STmRightInsert", u"Insert"};
const ResourceString STmRightDelete{"STmRightDelete", u"Delete"};
const ResourceString STmRightDrop{"STmRightDrop", u"Drop"};
const ResourceString STmRightMap{"STmRightMap", u"Map"};
const ResourceString STmRightLock{"STmRightLock", u"Lock"};
// Reads the same as STmPolicyAdministrator but has a key of its own, so the two remain separate
// entries.
const ResourceString STmRightAdministrator{"STmRightAdministrator", u"Administrator"};
const ResourceString SImportGlossantProject{"SImportGlossantProject", u"Glossant Project"};
const ResourceString SImportGlossantDictionary{"SImportGlossantDictionary", u"Glossant Dictionary"};
const ResourceString SImportText{"SImportText", u"Text"};
const ResourceString SImportTmx{"SImportTmx", u"Translation Memory eXchange (TMX)"};
const ResourceString SImportMsGlossary{"SImportMsGlossary", u"Microsoft Glossary"};
const ResourceString SImportFileTarget{"SImportFileTarget", u"File target"};
const ResourceString SImportDatabaseField{"SImportDatabaseField", u"Database field"};
const ResourceString SImportXliff{"SImportXliff", u"XML Localization Interchange File Format (XLIFF)"};
const ResourceString SImportBorlandRepository{"SImportBorlandRepository", u"Borland Translation Repository"};
const ResourceString SImportGlossantTmExchange{"SImportGlossantTmExchange", u"Glossant Translation Memory Exchange"};
const ResourceString SImportOracleBuilder{"SImportOracleBuilder", u"Oracle Translation Builder"};
const ResourceString SImportTbx{"SImportTbx", u"TermBase eXchange (TBX)"};

}  // namespace gs
