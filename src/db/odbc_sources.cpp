/*
 * Reads the ODBC data sources into one shared list and copies their names into a caller's list
 * when the pkADO bit asks for them.
 */
#include "db/odbc_sources.h"

#include "platform/odbc_library.h"

namespace gs {

TODBCEnvironment::TODBCEnvironment() {
  for (const TOdbcDataSource& s : ReadOdbcDataSources()) items_.push_back({s.Name, s.Description});
}

const TODBCEnvironment& OdbcEnvironment() {
  // Read once per process; sources added later do not show until a restart.
  static const TODBCEnvironment environment;
  return environment;
}

bool IsOdbcSupported() { return true; }

void ListDataSources(std::vector<std::pair<std::string, int>>& list, unsigned sources, unsigned) {
  if (IsOdbcSupported() && (sources & (1u << pkADO))) {
    const TODBCEnvironment& env = OdbcEnvironment();
    for (int i = 0; i < env.Count(); ++i) list.emplace_back(env.Items(i).Name, akOther);
  }
  // BDE aliases: the BDE is never available here (IsBdeAvailable).
}

}  // namespace gs
