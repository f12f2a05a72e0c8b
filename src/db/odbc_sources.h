// The data sources offered in the database frames: ODBC data source names
// (from the driver manager) for the ADO types, and database aliases of the
// BDE, which this system does not have.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "db/db_types.h"

namespace gs {

struct TODBCDataSourceInfo {
  std::string Name;
  std::string Description;
};

// The data sources, read once when made, in the driver manager's order.
class TODBCEnvironment {
 public:
  TODBCEnvironment();
  int Count() const { return static_cast<int>(items_.size()); }
  const TODBCDataSourceInfo& Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<TODBCDataSourceInfo> items_;
};

// The process's environment, made on first use.
const TODBCEnvironment& OdbcEnvironment();
bool IsOdbcSupported();

enum TAliasKind : int { akStandard = 0, akOdbcAlias = 1, akOther = 2 };

// Appends (name, alias kind). sources: a set of provider kinds as bits
// (1 << pkADO for the ODBC data sources, 1 << pkBDE for BDE aliases);
// aliasKinds: bits of TAliasKind filtering the BDE aliases.
void ListDataSources(std::vector<std::pair<std::string, int>>& list, unsigned sources, unsigned aliasKinds);

}  // namespace gs
