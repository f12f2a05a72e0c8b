#include "db/client_libraries.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/shared_library.h"

namespace gs {

namespace {

// The names each back end opens its library by (platform/*_library.cpp),
// the first one the one it is known by. The client headers stay out of
// this unit: their macros clash with one another in a unity batch.
struct TClientLibrary {
  std::vector<std::string> Names;
};

const TClientLibrary kSqlite{{"libsqlite3.so.0", "libsqlite3.so"}};
const TClientLibrary kFirebird{{"libfbclient.so.2", "libfbclient.so"}};
const TClientLibrary kMariaDb{{"libmariadb.so.3", "libmariadb.so"}};
const TClientLibrary kOdbc{{"libodbc.so.2", "libodbc.so"}};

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
  return library ? library->Names.front() : std::string();
}

bool IsClientLibraryAvailable(TGsDatabaseType type) {
  const TClientLibrary* library = LibraryOf(type);
  if (!library) return false;
  TState& state = State();
  std::lock_guard<std::mutex> lock(state.Lock);
  const std::string& name = library->Names.front();
  if (state.Probe) return state.Probe(name);
  auto found = state.Found.find(name);
  if (found != state.Found.end()) return found->second;
  TSharedLibrary probe(library->Names);
  const bool loads = probe.TryLoad();
  state.Found.emplace(name, loads);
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
