/*
 * Builds the statements as plain strings. Names pass through QuoteServerIdentifier, which throws
 * before any text is returned, while column lists, markers and whole selects are joined in as
 * given.
 */
#include "db/server_sql_texts.h"

#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "db/dataset.h"
#include "db/server_provider.h"
#include "db/server_strings.h"

namespace gs {

std::string QuoteServerIdentifier(TGsDatabaseType type, const std::string& name) {
  // Oracle is held to a shorter limit, so a name that DB2 takes can be refused here.
  const std::size_t limit = type == dtOracle ? 30 : type == dtDB2 ? 128 : 128;
  if (!IsPlainIdentifier(name, limit)) throw GsDBException(SServerBadIdentifier, {Utf8ToWide(name)});
  // The case is kept here: Words gives [Words] for ADO but "WORDS" for Oracle.
  if (type == dtADO || type == dtAccess) return "[" + name + "]";
  // Unquoted names of these servers are upper case; quoting keeps that.
  return "\"" + AsciiUpperCase(name) + "\"";
}

std::string WorkingSchemaStatement(TGsDatabaseType type, const std::string& schema) {
  if (type == dtOracle) return "ALTER SESSION SET CURRENT_SCHEMA = " + QuoteServerIdentifier(type, schema);
  if (type == dtDB2) return "SET SCHEMA " + QuoteServerIdentifier(type, schema);
  return std::string();
}

std::string CreateSchemaStatement(const std::string& user) {
  return "CREATE SCHEMA " + QuoteServerIdentifier(dtDB2, user);
}

std::string GrantSelectStatement(TGsDatabaseType type, const std::string& table, const std::string& user) {
  return "GRANT SELECT ON " + QuoteServerIdentifier(type, table) + " TO " + QuoteServerIdentifier(type, user);
}

std::string OracleSystemTablesQuery() {
  return "SELECT TABLE_NAME, TABLESPACE_NAME FROM SYS.ALL_ALL_TABLES WHERE TABLESPACE_NAME = 'SYSTEM'";
}

// The columns must come quoted already and match the markers in number and order.
std::string SqlServerInsertReturningId(const std::string& table, const std::string& columns,
                                       const std::string& markers) {
  return "INSERT INTO " + QuoteServerIdentifier(dtADO, table) + " (" + columns + ") OUTPUT INSERTED.ID VALUES (" +
         markers + ")";
}

// OPTION ends a statement, so the select must be complete, with any ORDER BY in it.
std::string SqlServerFastFirstRow(const std::string& select) { return select + " OPTION (FAST 1)"; }

}  // namespace gs
