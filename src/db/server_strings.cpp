/*
 * Defines the message texts as constants, each pairing a key equal to the constant's own name with
 * its text. Arguments fill the marks, so a reworded text must keep their number and meaning.
 */
#include "db/server_strings.h"

namespace gs {

const ResourceString SServerBadIdentifier{
    "SServerBadIdentifier", u"'%s' is not a valid name of a table, column, schema or user"};
// The database comes first, the reason second.
const ResourceString SServerConnectFailed{"SServerConnectFailed", u"Could not connect to the database %s: %s"};
const ResourceString SServerError{"SServerError", u"Database error: %s"};
const ResourceString SServerConnectionLost{"SServerConnectionLost",
                                           u"The connection to the database server was lost: %s"};
const ResourceString SServerNoDatabase{"SServerNoDatabase", u"No database name given"};
const ResourceString SOdbcDriverNotSupported{
    "SOdbcDriverNotSupported", u"The ODBC driver '%s' is currently not supported. Please use the native drivers."};
const ResourceString SOdbcNoDataSource{"SOdbcNoDataSource", u"Could not find the data source name '%s'"};
// The marks pick arguments by index, so a rewording may name the table (1) before the receiver of
// the right (0).
const ResourceString SOdbcGrantFailed{"SOdbcGrantFailed", u"Could not give %0:s the access right for the %1:s table"};
const ResourceString SDbExpressUnknownType{"SDbExpressUnknownType", u"Unknown dbExpress type!"};
const ResourceString SServerRebuildingIndex{"SServerRebuildingIndex", u"Now rebuilding index: %s"};

}  // namespace gs
