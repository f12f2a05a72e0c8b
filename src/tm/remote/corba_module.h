// The boundary between the remote memory's client and its broker module
// (libgs_tm_corba.so), the only code that links the request broker. The
// client opens the module the first time a remote memory is made, so runs
// that never reach a remote memory do not map the broker at all.
//
// Both sides are built together by one compiler, so standard types cross
// the boundary; our own types do not. Texts are the wire's: UTF-8 (or ASCII
// locale codes), decoded by the client.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace gs::corba_module {

// Raised by a changed boundary: the client asks for this and the module
// answers only to its own.
constexpr int kVersion = 1;

constexpr const char* kFileName = "libgs_tm_corba.so";
constexpr const char* kEntryPoint = "GsTmCorbaModule";

using TStrings = std::vector<std::string>;

enum TFailureKind {
  fkRemote,         // the server's TMRemoteException; the text is its message
  fkSystem,         // a system exception of the broker; the text names it
  fkNoNameService,  // the naming service could not be had as a naming context
  fkNoServants,     // listing the naming service's bindings failed
  fkNotFound,       // the name did not resolve to the server interface
};

// What a call across the boundary raises. Raised by a handler during a
// callback with fkRemote, it becomes the callback's TMRemoteException.
// Visible by default: the module hides its other symbols, and the program
// must catch what the module throws.
class __attribute__((visibility("default"))) TCallFailure : public std::runtime_error {
 public:
  TCallFailure(TFailureKind kind, const std::string& text) : std::runtime_error(text), Kind(kind) {}
  TFailureKind Kind;
};

// Handlers the callback objects call, on the broker's threads.
using TRecordHandler = std::function<bool(const TStrings& names, const TStrings& values)>;
using TMatchHandler = std::function<bool(const TStrings& names, const TStrings& source, const TStrings& target,
                                         double percent, bool flag)>;
using TProgressHandler = std::function<bool(std::int64_t operation, std::int32_t position, std::int32_t maximum)>;
using TFinishedHandler = std::function<void(std::int64_t operation)>;

// The remote TranslationMemoryC object; one method per operation the client
// calls, arguments in the interface's order. Callbacks are made afresh for
// each call and released after it.
class IServer {
 public:
  virtual ~IServer() = default;
  virtual std::int64_t LogIn(const std::string& user, const std::string& password) = 0;
  virtual void LogOut(std::int64_t session) = 0;
  virtual void Clear(std::int64_t session) = 0;
  virtual std::string GetVersion() = 0;
  virtual TStrings GetRegisteredLocales(std::int64_t session) = 0;
  virtual bool EnumObjects(std::int64_t session, const std::string& objectType, const TRecordHandler& handler) = 0;
  virtual bool GetObjects(std::int64_t session, const std::string& objectType, const TStrings& names,
                          const TStrings& values, const TRecordHandler& handler) = 0;
  virtual void AddBlockWord(std::int64_t session, const std::string& locale, const std::string& word,
                            std::uint32_t count) = 0;
  virtual void DeleteBlockWord(std::int64_t session, const std::string& locale, const std::string& word) = 0;
  virtual void AddDocument(std::int64_t session, const std::string& name, const std::string& locale,
                           const std::string& description, TStrings& names, TStrings& values) = 0;
  virtual std::int64_t DeleteDocument(std::int64_t session, std::int32_t documentId,
                                      const TProgressHandler& progress, const TFinishedHandler& finished) = 0;
  virtual void AddTranslation(std::int64_t session, const std::string& document, const std::string& nativeLocale,
                              const std::string& nativeText, const std::string& nativeHotkey,
                              const std::string& targetLocale, const std::string& targetText,
                              const std::string& targetHotkey, std::int32_t status) = 0;
  virtual bool Translate(std::int64_t session, const std::string& text, const std::string& hotkey,
                         const std::string& nativeLocale, const std::string& targetLocale, std::int32_t matchMode,
                         std::int32_t minimumPercent, std::int32_t status, const TMatchHandler& handler,
                         bool bidirectional, bool stopOnPerfect) = 0;
  virtual void AddUser(std::int64_t session, const std::string& name, const std::string& password,
                       const std::string& fullName, bool active, std::int32_t policy, TStrings& names,
                       TStrings& values) = 0;
  virtual void UpdateUser(std::int64_t session, std::int32_t userId, const std::string& password, bool active,
                          std::int32_t policy) = 0;
};

// The running broker: its event loop on a thread of its own, the naming
// context, the root object adapter and the names the naming service listed
// when it started. Destroying it shuts the broker down and waits for its
// thread.
class IBroker {
 public:
  virtual ~IBroker() = default;
  virtual bool HasNamingContext() const = 0;
  // The first name component of each of the first 10 bindings.
  virtual const TStrings& ServerNames() const = 0;
  // The server object bound under the name; TCallFailure fkNotFound when it
  // is not there or is not a TranslationMemoryC.
  virtual std::unique_ptr<IServer> Resolve(const std::string& name) = 0;
};

class IModule {
 public:
  virtual ~IModule() = default;
  // Initialises the broker with the arguments, finds the naming service and
  // lists it, and starts the event loop. TCallFailure fkNoNameService or
  // fkNoServants as named there; the broker's own failures as fkSystem.
  virtual std::unique_ptr<IBroker> StartBroker(const TStrings& arguments) = 0;
};

// The module's one exported function: its module object when the version
// is its own, else nullptr.
using TEntryPoint = IModule* (*)(int version);

}  // namespace gs::corba_module
