// The ODBC driver manager (unixODBC's libodbc), bound by name when first
// asked for, so the program runs on machines without it. Only the listing of
// data sources is used.
#pragma once

#include <string>
#include <vector>

namespace gs {

struct TOdbcDataSource {
  std::string Name;
  std::string Description;
};

// True when the driver manager library could be loaded and every entry point
// the program binds was found. A library lacking one raises "<name> function
// not found".
bool LoadOdbcLibrary();
// The data sources in the order the driver manager reports them (user, then
// system ones, as ODBCINI and ODBCSYSINI point); empty without the library.
std::vector<TOdbcDataSource> ReadOdbcDataSources();

}  // namespace gs
