#include "db/client_libraries.h"

#include <map>
#include <mutex>

#include "platform/exception.h"
#include "platform/firebird_library.h"
#include "platform/mariadb_library.h"
#include "platform/odbc_client_library.h"
#include "platform/sqlite_library.h"

namespace gs {

namespace {

struct TClientLibrary {
  const char* Name;      // the name the back end tries first
  void (*Load)();        // binds the back end's functions; raises when it cannot
};

const TClientLibrary kSqlite{"libsqlite3.so.0", [] { SqliteLibrary(); }};
const TClientLibrary kFirebird{"libfbclient.so.2", [] { FirebirdLibrary(); }};
const TClientLibrary kMariaDb{"libmariadb.so.3", [] { MariaDbLibrary(); }};
const TClientLibrary kOdbc{"libodbc.so.2", [] { OdbcClientLibrary(); }};

const TClientLibrary* LibraryOf(TGsDatabaseType type) {
  switch (ProviderKindOfType(type)) {
    case pkDBISAM: return &kSqlite;
    case pkMySQL: return &kMariaDb;
    case pkADO: return &kOdbc;
    case pkDBExpress:
      if (type == dtInterbase) return &kFirebird;
      if (type == dtMySQL322 || type == dtMySQL323) return &kMariaDb;
      return nullptr;
    default: return nullptr;
  }
}

struct TState {
  std::mutex Lock;
  TClientLibraryProbe Probe;
  std::map<std::string, bool> Found;  // by library name, while no probe is set
};

TState& State() {
  static TState state;
  return state;
}

}  // namespace

std::string ClientLibraryOf(TGsDatabaseType type) {
  const TClientLibrary* library = LibraryOf(type);
  return library ? library->Name : std::string();
}

bool IsClientLibraryAvailable(TGsDatabaseType type) {
  const TClientLibrary* library = LibraryOf(type);
  if (!library) return false;
  TState& state = State();
  std::lock_guard<std::mutex> lock(state.Lock);
  if (state.Probe) return state.Probe(library->Name);
  auto found = state.Found.find(library->Name);
  if (found != state.Found.end()) return found->second;
  bool loads = true;
  try {
    library->Load();
  } catch (const Exception&) {
    // A missing library, or one without a function the back end needs.
    loads = false;
  }
  state.Found.emplace(library->Name, loads);
  return loads;
}

bool IsDatabaseTypeAvailable(TGsDatabaseType type) {
  if (IsBdeType(type)) return IsBdeAvailable();
  return IsClientLibraryAvailable(type);
}

void SetClientLibraryProbe(TClientLibraryProbe probe) {
  TState& state = State();
  std::lock_guard<std::mutex> lock(state.Lock);
  state.Probe = std::move(probe);
}

}  // namespace gs
