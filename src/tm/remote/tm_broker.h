// The one request broker of the process for remote memories: started by the
// first client and stopped when the last one goes (clients count their
// uses), the module it lives in opened only then, the names its naming
// service listed, and the lock that serialises remote calls.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "tm/remote/corba_module.h"

namespace gs {

// The server's exception where it reaches the caller as it came: its
// message is the server's text.
class ETMRemoteException : public Exception {
 public:
  using Exception::Exception;
};

// A system exception of the request broker (no connection, no object, an
// unknown operation...): its message names it as the broker does.
class ETmBrokerException : public Exception {
 public:
  using Exception::Exception;
};

// Starts the broker for the naming service at host:port unless it runs,
// and counts one more user of it. Raises "Could not get the Name Service",
// "No servants were found on the network", or the broker's own failure;
// after a failure nothing runs and nothing is counted.
void StartBrokerThread(const std::string& host, const std::string& port);
// One user fewer; the last one shuts the broker down and waits for it.
void StopBrokerThread();
// The running broker, nullptr when none runs.
corba_module::IBroker* BrokerThread();
// The names the naming service listed when the broker started; nullptr
// when none runs.
const std::vector<std::string>* GetServerNames();

// Whether the broker module and the broker it links can be opened here;
// tried once per process.
bool IsCorbaSupportAvailable();

// Held around every remote call of the process.
std::mutex& RemoteCallLock();

// Runs a call across the module boundary, turning its failures into ours:
// the server's exception as ETMRemoteException, a broker failure as
// ETmBrokerException.
template <typename F>
auto CallBroker(F&& body) -> decltype(body());
[[noreturn]] void RaiseBrokerFailure(const corba_module::TCallFailure& failure);

template <typename F>
auto CallBroker(F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const corba_module::TCallFailure& failure) {
    RaiseBrokerFailure(failure);
  }
}

}  // namespace gs
