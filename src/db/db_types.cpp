/*
 * Describes the known database types in one constant table and answers questions about them by
 * looking up the type number or the short name. Numbers outside the table are accepted and get a
 * fallback instead of an error.
 */
#include "db/db_types.h"

#include "db/db_strings.h"
#include "platform/ascii_text.h"

namespace gs {

namespace {

// Rows stand in the order of the type numbers, because the lookups use the number as index. Flags
// add up TGsDatabaseFlag bits: 0x99 is dfParams, dfBrowse, dfServer and dfNeedsLogin (0x80 + 0x10
// + 0x08 + 0x01).
const TGsDatabaseData kTypes[kDatabaseTypeCount] = {
    {"DBISAM", "DBISAM", nullptr, &SDbDirectoryCaption, 0, pkDBISAM, 0x50, ""},
    {"Interbase", "Interbase", &SDbAddressCaption, &SDbDatabaseCaption, 1, pkDBExpress, 0x99, "gdb"},
    {"MySQL 3.22", "MySQL 3.22", &SDbAddressCaption, &SDbDatabaseCaption, 2, pkDBExpress, 0x8D, ""},
    {"MySQL 3.23 or higher", "MySQL 3.23", &SDbAddressCaption, &SDbDatabaseCaption, 3, pkDBExpress, 0x8D, ""},
    {"Oracle", "Oracle", &SDbAddressCaption, &SDbDatabaseCaption, 4, pkDBExpress, 0x89, ""},
    {"DB2", "DB2", &SDbAddressCaption, &SDbDatabaseCaption, 5, pkDBExpress, 0x89, ""},
    {"MS Access", "Access", nullptr, &SDbConnectionStringCaption, 6, pkADO, 0x1F, ""},
    {"ADO Compatible", "ADO", nullptr, &SDbConnectionStringCaption, 7, pkADO, 0x1F, ""},
    {"Paradox", "Paradox", nullptr, &SDbDirectoryCaption, 8, pkBDE, 0x50, ""},
    {"dBase", "dBase", nullptr, &SDbDirectoryCaption, 9, pkBDE, 0x50, ""},
    {"BDE Compatible", "BDE", nullptr, &SDbAliasCaption, 10, pkBDE, 0x8D, ""},
    {"MySQL", "MySQL", &SDbAddressCaption, &SDbDatabaseCaption, 11, pkMySQL, 0x89, ""},
    {"Direct", "Direct", &SDbAddressCaption, &SDbDatabaseCaption, 12, pkNone, 0x99, ""},
    {"TRADOS Translation Memory", "TRADOS", &SDbDirectoryCaption, &SDbDatabaseCaption, 13, pkTrados, 0x11, "tmw"},
    {"Glossant TM Server", "TMServer", &SDbAddressCaption, &SDbPortCaption, 14, pkTMServer, 0x01, "tmw"},
};


}  // namespace

const TGsDatabaseData& DatabaseData(TGsDatabaseType type) {
  return kTypes[type < kDatabaseTypeCount ? type : 0];
}

TGsProviderKind ProviderKindOfType(TGsDatabaseType type) {
  // Unlike DatabaseData, which falls back to the DBISAM row, an unknown number has no provider
  // here.
  return type < kDatabaseTypeCount ? kTypes[type].Kind : pkNone;
}

TGsDatabaseType DatabaseTypeFromShortName(const std::string& text) {
  for (const TGsDatabaseData& d : kTypes)
    if (SameAsciiText(d.ShortName, text)) return d.Type;
  return dtDBISAM;
}

bool IsBdeAvailable() { return false; }
bool IsBdeType(TGsDatabaseType type) { return ProviderKindOfType(type) == pkBDE; }

bool IsDatabaseTypeOffered(TGsDatabaseType type) {
  // The range check must come first: an unknown number is no BDE type, so the last line would
  // offer it.
  if (type >= kDatabaseTypeCount || type == dtDirect) return false;
  return !IsBdeType(type) || IsBdeAvailable();
}

}  // namespace gs
