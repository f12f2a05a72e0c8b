// The stored layout of a translation memory: its 23 tables with their
// columns, keys and indexes, which of them the options call for, the order
// they are created and dropped in, and the table builder that makes one.
#pragma once

#include <string>
#include <vector>

#include "db/database.h"
#include "tm/engine/tm_interface.h"

namespace gs {

// Which memories have a table, column or index.
enum TTmSchemaScope : std::uint8_t { ssAll = 0, ssFuzzy = 1, ssMultiUser = 2 };

struct TTmColumnDef {
  const char* Name;
  TFieldType Type;
  int Size;  // -1: the engine's longest short text
  bool Required;
};

struct TTmIndexDef {
  std::vector<std::string> Fields;
  int Options;  // ixUnique, ixCaseInsensitive
  TTmSchemaScope Scope = ssAll;
  // The embedded engine: no query of its own needs the index, so its
  // memories do without it and their inserts without its upkeep.
  bool NotEmbedded = false;
  // The embedded engine indexes only the rows that meet the condition; the
  // queries that use the index imply it.
  const char* EmbeddedWhere = nullptr;
};

struct TTmTableDef {
  const char* Name;
  TTmSchemaScope Scope;
  std::vector<TTmColumnDef> Columns;
  std::vector<std::string> Key;
  std::vector<TTmIndexDef> Indexes;
  // On the local engine the link tables keep two single-column indexes in
  // place of the composite key.
  bool IndexesInsteadOfKey = false;
  bool HasColumn(std::string_view name) const;
};

// Every table in creation order.
const std::vector<TTmTableDef>& TmSchema();
const TTmTableDef* FindTmTableDef(std::string_view name);
bool IsTmTableInScope(TTmSchemaScope scope, TTmOptions options);
// The tables a memory of the options has, in creation order.
std::vector<const TTmTableDef*> TmSchemaTables(TTmOptions options);
// The tables in the order Clear drops them.
std::vector<const char*> TmDropOrder(TTmOptions options);
// Creates the table through the connection's table builder.
void CreateTmTable(TGsDatabase& database, const TTmTableDef& table, TTmOptions options, int maxDataLength);
// Server engines keep case-insensitive indexes in forms of their own; the
// tables of a memory made before they did are brought in line. The embedded
// engine's memories get the indexes its tables have today.
void MatchTmIndexes(TGsDatabase& database, TTmOptions options, int maxDataLength);
// Keeps each text of the memory once: natives stored more than once become
// their oldest row, which takes the translations and document links of the
// others; then each translation repeated in a node becomes its oldest row.
// Runs in the caller's transaction; returns the number of rows removed.
int MergeDuplicateTmSegments(TGsDatabase& database);

}  // namespace gs
