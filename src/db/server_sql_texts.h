// The statements the providers of servers whose clients this system does not
// have (Oracle, DB2, SQL Server) send, built as text so they can be checked
// without those servers. Every schema, table and user name is checked as an
// identifier and quoted in the server's way; no value is ever part of them
// (values are bound). Opening such a database reports the engine as not
// available.
#pragma once

#include <string>

#include "db/db_types.h"

namespace gs {

// The working schema after connecting: Oracle "ALTER SESSION SET
// CURRENT_SCHEMA = ...", DB2 "SET SCHEMA ..."; empty for other types.
// GsDBException for a name that is no identifier.
std::string WorkingSchemaStatement(TGsDatabaseType type, const std::string& schema);
// DB2: the user's schema made before the first table.
std::string CreateSchemaStatement(const std::string& user);
// The read right on a new table for the connection's user (ADO engines).
std::string GrantSelectStatement(TGsDatabaseType type, const std::string& table, const std::string& user);
// Oracle: the tables of the SYSTEM table space, left out of the table list.
std::string OracleSystemTablesQuery();
// SQL Server: a row insert that gives the ID the IDENTITY column made for it
// inside the inserting statement.
std::string SqlServerInsertReturningId(const std::string& table, const std::string& columns,
                                       const std::string& markers);
// SQL Server: a cached lookup that asks for its first row fast.
std::string SqlServerFastFirstRow(const std::string& select);
// An identifier quoted for the type's server (Oracle and DB2 keep names in
// upper case, SQL Server uses brackets); GsDBException when the name fails
// the identifier check.
std::string QuoteServerIdentifier(TGsDatabaseType type, const std::string& name);

}  // namespace gs
