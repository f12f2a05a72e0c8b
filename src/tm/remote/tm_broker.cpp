// The process's request broker for remote memories, in the broker module
// opened the first time it is started.
#include "tm/remote/tm_broker.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>
#include <memory>

#include "platform/shared_library.h"
#include "platform/unicode.h"
#include "tm/remote/tm_corba_strings.h"

namespace gs {

namespace {

// The module beside the executable (an installed program), else the one of
// the build tree the program was built in.
std::vector<std::string> CorbaModuleCandidates() {
#ifdef GS_TM_CORBA_MODULE_PATH
  return ProgramModuleCandidates(corba_module::kFileName, GS_TM_CORBA_MODULE_PATH);
#else
  return ProgramModuleCandidates(corba_module::kFileName, nullptr);
#endif
}

TSharedLibrary& CorbaLibrary() {
  // Built on the first call; later calls share the same object.
  static TSharedLibrary library(CorbaModuleCandidates());
  return library;
}

corba_module::IModule& CorbaModule() {
  // The entry point is handed kVersion and answers null when it does not accept it. If this
  // initialiser throws, the static stays unset and the next call runs it again.
  static corba_module::IModule* const module = [] {
    corba_module::TEntryPoint entry = nullptr;
    CorbaLibrary().Bind(entry, corba_module::kEntryPoint);
    corba_module::IModule* m = entry(corba_module::kVersion);
    if (!m) throw Exception(Utf8ToWide("The library " + CorbaLibrary().Name() + " is of another version"));
    return m;
  }();
  return *module;
}

struct TRemoteBrokerState {
  std::mutex lock;
  std::unique_ptr<corba_module::IBroker> broker;
  int users = 0;
};

TRemoteBrokerState& BrokerState() {
  static TRemoteBrokerState state;
  return state;
}

}  // namespace

// The three fixed messages drop the failure's own text; only the remote and system kinds carry it
// on. An unknown Kind is treated as a system failure.
void RaiseBrokerFailure(const corba_module::TCallFailure& failure) {
  switch (failure.Kind) {
    case corba_module::fkRemote: throw ETMRemoteException(Utf8ToWide(failure.what()));
    case corba_module::fkNoNameService: throw Exception(STmNoNameService);
    case corba_module::fkNoServants: throw Exception(STmNoServants);
    case corba_module::fkNotFound: throw Exception(STmImplementationNotFound);
    case corba_module::fkSystem:
    default: throw ETmBrokerException(Utf8ToWide(failure.what()));
  }
}

void StartBrokerThread(const std::string& host, const std::string& port) {
  TRemoteBrokerState& state = BrokerState();
  // Held through the whole start, so a second client arriving meanwhile waits and then shares the
  // broker instead of starting another.
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.broker) {
    // Host "tmhost" and port "2809" give "NameService=corbaloc::1.2@tmhost:2809/NameService".
    const corba_module::TStrings arguments = {"-ORBInitRef",
                                              "NameService=corbaloc::1.2@" + host + ":" + port + "/NameService"};
    corba_module::IModule& module = CorbaModule();
    state.broker = CallBroker([&] { return module.StartBroker(arguments); });
    // The event loop gets going before the first remote call.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Reached only once a broker exists, so a throw above leaves the count as it was.
  ++state.users;
}

void StopBrokerThread() {
  TRemoteBrokerState& state = BrokerState();
  std::unique_ptr<corba_module::IBroker> stopped;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    // A call with no users counted is ignored, which keeps the count from going negative.
    if (state.users == 0 || --state.users > 0) return;
    // Moved out under the lock but destroyed after it is released, so BrokerThread returns null at
    // once and does not wait for the shutdown.
    stopped = std::move(state.broker);
  }
  stopped.reset();
}

// The lock covers only the reading of the pointer. The caller must hold a counted use for as long
// as it works with the result.
corba_module::IBroker* BrokerThread() {
  TRemoteBrokerState& state = BrokerState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.broker.get();
}

const std::vector<std::string>* GetServerNames() {
  corba_module::IBroker* broker = BrokerThread();
  // Points into the broker, so the list must not be used after the caller's StopBrokerThread.
  return broker ? &broker->ServerNames() : nullptr;
}

bool IsCorbaSupportAvailable() {
  static const bool available = CorbaLibrary().TryLoad();
  return available;
}

std::mutex& RemoteCallLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace gs
