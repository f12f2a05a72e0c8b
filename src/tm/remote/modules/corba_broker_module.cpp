// The broker module: the request broker's thread, the naming service, the
// stubs of the server object and the servants of the three callbacks, behind
// the plain interface of tm/remote/corba_module.h. Nothing of the program is
// called from here.
#include <omniORB4/CORBA.h>
#include <omniORB4/Naming.hh>

#include <cstdio>
#include <thread>

#include "tm/remote/corba_module.h"
#include "translation_memory.hh"

namespace {

namespace cm = gs::corba_module;
namespace remote = glossant::tm::corba;

cm::TStrings FromSequence(const remote::StringSeq& seq) {
  cm::TStrings r;
  r.reserve(seq.length());
  for (CORBA::ULong i = 0; i < seq.length(); ++i) r.emplace_back(static_cast<const char*>(seq[i]));
  return r;
}

remote::StringSeq ToSequence(const cm::TStrings& list) {
  remote::StringSeq seq;
  seq.length(static_cast<CORBA::ULong>(list.size()));
  // Assigning a const char* makes the sequence store its own copy. The length has to be set first,
  // as elements beyond it do not exist.
  for (std::size_t i = 0; i < list.size(); ++i) seq[static_cast<CORBA::ULong>(i)] = list[i].c_str();
  return seq;
}

std::string SystemExceptionText(const CORBA::SystemException& e) {
  char minor[16];
  // A minor code has 32 bits, so the longest text is "0x" with eight digits and the final zero: 11
  // of the 16 bytes.
  std::snprintf(minor, sizeof minor, "0x%lx", static_cast<unsigned long>(e.minor()));
  std::string text = std::string("CORBA::") + e._name() + " (minor " + minor;
  if (const char* why = e.NP_minorString()) text += std::string(", ") + why;
  return text + ")";
}

// Runs a remote call, turning what the broker raises into TCallFailure.
template <typename F>
auto Call(F&& body) -> decltype(body()) {
  // The catches go from special to general, since the first two types derive from
  // CORBA::Exception. A TCallFailure thrown inside the body is none of these and passes unchanged,
  // which TBroker::Start relies on.
  try {
    return body();
  } catch (const remote::TMRemoteException& e) {
    throw cm::TCallFailure(cm::fkRemote, static_cast<const char*>(e.message));
  } catch (const CORBA::SystemException& e) {
    throw cm::TCallFailure(cm::fkSystem, SystemExceptionText(e));
  } catch (const CORBA::Exception& e) {
    throw cm::TCallFailure(cm::fkSystem, std::string("CORBA::") + e._name());
  }
}

// Runs a handler inside a callback: a remote failure it raises is answered
// as the server's exception, anything else as UNKNOWN.
template <typename F>
auto Handle(F&& body) -> decltype(body()) {
  // Only CORBA exceptions can be sent back to the server that made the callback, so nothing else
  // may leave the servant. One that already is a CORBA exception goes on as it is.
  try {
    return body();
  } catch (const cm::TCallFailure& e) {
    if (e.Kind == cm::fkRemote) throw remote::TMRemoteException(e.what());
    throw CORBA::UNKNOWN();
  } catch (const CORBA::Exception&) {
    throw;
  } catch (...) {
    throw CORBA::UNKNOWN();
  }
}

// Passes each record to the caller's handler as plain string lists and returns its answer. The
// handler is held by reference, so it has to exist for as long as execute can run.
class TEnumerateServant : public POA_glossant::tm::corba::TMEnumerateCallback {
 public:
  explicit TEnumerateServant(const cm::TRecordHandler& handler) : handler_(handler) {}
  CORBA::Boolean execute(const remote::StringSeq& names, const remote::StringSeq& values) override {
    if (!handler_) return true;
    return Handle([&] { return handler_(FromSequence(names), FromSequence(values)); });
  }

 private:
  const cm::TRecordHandler& handler_;
};

// One servant for both handlers of a deletion: execute reports progress and returns the handler's
// answer, terminated reports the end and returns nothing. Either handler may be empty, and the two
// are tested separately.
class TProgressServant : public POA_glossant::tm::corba::TMProgressCallback {
 public:
  TProgressServant(const cm::TProgressHandler& progress, const cm::TFinishedHandler& finished)
      : progress_(progress), finished_(finished) {}
  CORBA::Boolean execute(CORBA::LongLong operation, CORBA::Long position, CORBA::Long maximum) override {
    if (!progress_) return true;
    return Handle([&] { return progress_(operation, position, maximum); });
  }
  void terminated(CORBA::LongLong operation) override {
    if (finished_) Handle([&] { finished_(operation); });
  }

 private:
  const cm::TProgressHandler& progress_;
  const cm::TFinishedHandler& finished_;
};

class TTranslateServant : public POA_glossant::tm::corba::TMTranslateCallback {
 public:
  explicit TTranslateServant(const cm::TMatchHandler& handler) : handler_(handler) {}
  CORBA::Boolean execute(const remote::StringSeq& names, const remote::StringSeq& source,
                         const remote::StringSeq& target, CORBA::Double percent, CORBA::Boolean flag) override {
    if (!handler_) return true;
    return Handle([&] {
      return handler_(FromSequence(names), FromSequence(source), FromSequence(target), percent, flag != 0);
    });
  }

 private:
  const cm::TMatchHandler& handler_;
};

// A callback servant active on the root adapter for the length of one
// remote call; deactivated after it, and freed once no callback runs.
template <typename Servant, typename Interface>
class TActiveCallback {
 public:
  // A _var takes over the reference it is given, so the borrowed pointer is duplicated first;
  // otherwise the caller's own reference would be released.
  TActiveCallback(PortableServer::POA_ptr poa, Servant* servant) : poa_(PortableServer::POA::_duplicate(poa)) {
    id_ = poa_->activate_object(servant);
    servant->_remove_ref();  // the adapter holds it now
    CORBA::Object_var object = poa_->id_to_reference(id_.in());
    reference_ = Interface::_narrow(object.in());
  }
  ~TActiveCallback() {
    // This may run while an exception from the remote call is unwinding, where a second one
    // escaping would end the program.
    try {
      poa_->deactivate_object(id_.in());
    } catch (...) {
    }
  }
  // A copy would deactivate the same object id twice.
  TActiveCallback(const TActiveCallback&) = delete;
  TActiveCallback& operator=(const TActiveCallback&) = delete;
  typename Interface::_ptr_type Reference() const { return reference_.in(); }

 private:
  PortableServer::POA_var poa_;
  PortableServer::ObjectId_var id_;
  typename Interface::_var_type reference_;
};

// Forwards each operation to the stub inside Call, which turns broker errors into TCallFailure.
// Results are copied out of the broker's types before their _var holders free them.
class TServer : public cm::IServer {
 public:
  TServer(remote::TranslationMemoryC_ptr server, PortableServer::POA_ptr poa)
      : server_(remote::TranslationMemoryC::_duplicate(server)), poa_(PortableServer::POA::_duplicate(poa)) {}

  std::int64_t LogIn(const std::string& user, const std::string& password) override {
    return Call([&] { return static_cast<std::int64_t>(server_->log_in(user.c_str(), password.c_str())); });
  }
  void LogOut(std::int64_t session) override { Call([&] { server_->log_out(session); }); }
  void Clear(std::int64_t session) override { Call([&] { server_->clear(session); }); }
  std::string GetVersion() override {
    return Call([&] {
      CORBA::String_var v = server_->get_version();
      return std::string(v.in());
    });
  }
  cm::TStrings GetRegisteredLocales(std::int64_t session) override {
    return Call([&] {
      remote::StringSeq_var locales;
      server_->get_registered_locales(session, locales.out());
      return FromSequence(locales.in());
    });
  }
  bool EnumObjects(std::int64_t session, const std::string& objectType, const cm::TRecordHandler& handler) override {
    return Call([&] {
      // The callback lives in this block: the server can call the handler while enum_objects is
      // waiting, and the servant is deactivated when the block is left, also by an exception.
      TActiveCallback<TEnumerateServant, remote::TMEnumerateCallback> callback(poa_.in(),
                                                                               new TEnumerateServant(handler));
      return server_->enum_objects(session, objectType.c_str(), callback.Reference()) != 0;
    });
  }
  bool GetObjects(std::int64_t session, const std::string& objectType, const cm::TStrings& names,
                  const cm::TStrings& values, const cm::TRecordHandler& handler) override {
    return Call([&] {
      TActiveCallback<TEnumerateServant, remote::TMEnumerateCallback> callback(poa_.in(),
                                                                               new TEnumerateServant(handler));
      // The two temporary sequences live until the whole call expression ends, so the stub can
      // read them.
      return server_->get_objects(session, objectType.c_str(), ToSequence(names), ToSequence(values),
                                  callback.Reference()) != 0;
    });
  }
  void AddBlockWord(std::int64_t session, const std::string& locale, const std::string& word,
                    std::uint32_t count) override {
    Call([&] { server_->add_block_word(session, locale.c_str(), word.c_str(), count); });
  }
  void DeleteBlockWord(std::int64_t session, const std::string& locale, const std::string& word) override {
    Call([&] { server_->delete_block_word(session, locale.c_str(), word.c_str()); });
  }
  void AddDocument(std::int64_t session, const std::string& name, const std::string& locale,
                   const std::string& description, cm::TStrings& names, cm::TStrings& values) override {
    Call([&] {
      remote::StringSeq_var n, v;
      server_->add_document(session, name.c_str(), locale.c_str(), description.c_str(), n.out(), v.out());
      // Written only after the call has returned, so a failed call leaves the caller's lists
      // untouched.
      names = FromSequence(n.in());
      values = FromSequence(v.in());
    });
  }
  std::int64_t DeleteDocument(std::int64_t session, std::int32_t documentId, const cm::TProgressHandler& progress,
                              const cm::TFinishedHandler& finished) override {
    return Call([&] {
      TActiveCallback<TProgressServant, remote::TMProgressCallback> callback(
          poa_.in(), new TProgressServant(progress, finished));
      return static_cast<std::int64_t>(server_->delete_document(session, documentId, callback.Reference()));
    });
  }
  void AddTranslation(std::int64_t session, const std::string& document, const std::string& nativeLocale,
                      const std::string& nativeText, const std::string& nativeHotkey,
                      const std::string& targetLocale, const std::string& targetText,
                      const std::string& targetHotkey, std::int32_t status) override {
    Call([&] {
      server_->add_translation(session, document.c_str(), nativeLocale.c_str(), nativeText.c_str(),
                               nativeHotkey.c_str(), targetLocale.c_str(), targetText.c_str(),
                               targetHotkey.c_str(), status);
    });
  }
  bool Translate(std::int64_t session, const std::string& text, const std::string& hotkey,
                 const std::string& nativeLocale, const std::string& targetLocale, std::int32_t matchMode,
                 std::int32_t minimumPercent, std::int32_t status, const cm::TMatchHandler& handler,
                 bool bidirectional, bool stopOnPerfect) override {
    return Call([&] {
      TActiveCallback<TTranslateServant, remote::TMTranslateCallback> callback(poa_.in(),
                                                                               new TTranslateServant(handler));
      return server_->translate(session, text.c_str(), hotkey.c_str(), nativeLocale.c_str(), targetLocale.c_str(),
                                matchMode, minimumPercent, status, callback.Reference(), bidirectional,
                                stopOnPerfect) != 0;
    });
  }
  void AddUser(std::int64_t session, const std::string& name, const std::string& password,
               const std::string& fullName, bool active, std::int32_t policy, cm::TStrings& names,
               cm::TStrings& values) override {
    Call([&] {
      remote::StringSeq_var n, v;
      server_->add_user(session, name.c_str(), password.c_str(), fullName.c_str(), active, policy, n.out(),
                        v.out());
      names = FromSequence(n.in());
      values = FromSequence(v.in());
    });
  }
  void UpdateUser(std::int64_t session, std::int32_t userId, const std::string& password, bool active,
                  std::int32_t policy) override {
    Call([&] { server_->update_user(session, userId, password.c_str(), active, policy); });
  }

 private:
  remote::TranslationMemoryC_var server_;
  PortableServer::POA_var poa_;
};

// Owns the ORB and the thread that runs its event loop. The order matters: the constructor makes
// the ORB and Start does the rest, with the thread last; the destructor stops the loop, joins the
// thread and only then releases what the thread uses.
class TBroker : public cm::IBroker {
 public:
  explicit TBroker(const cm::TStrings& arguments) {
    std::vector<std::string> args;
    // ORB_init expects an argument vector like that of main, with the program name first. Two
    // arguments give argc 3 and four pointers, the last one null.
    args.emplace_back("glossant");
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change from here until ORB_init
    // is done.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    Call([&] { orb_ = CORBA::ORB_init(argc, argv.data()); });
    // A constructor that throws gets no destructor call, so the ORB is destroyed by hand. Start
    // makes the thread as its last step, so there is none to join here.
    try {
      Start();
    } catch (...) {
      Destroy();
      throw;
    }
  }

  ~TBroker() override {
    try {
      // With false the call returns without waiting; the shutdown makes run end in the loop
      // thread, which the join below then waits for.
      orb_->shutdown(false);
    } catch (...) {
    }
    if (loop_.joinable()) loop_.join();
    Destroy();
  }

  bool HasNamingContext() const override { return !CORBA::is_nil(naming_.in()); }
  const cm::TStrings& ServerNames() const override { return names_; }

  std::unique_ptr<cm::IServer> Resolve(const std::string& name) override {
    try {
      CORBA::Object_var object = naming_->resolve_str(name.c_str());
      remote::TranslationMemoryC_var server = remote::TranslationMemoryC::_narrow(object.in());
      // A _narrow gives nil when the object is of another type. The failure thrown here is not a
      // CORBA exception, so the catch below lets it through.
      if (CORBA::is_nil(server.in())) throw cm::TCallFailure(cm::fkNotFound, name);
      return std::make_unique<TServer>(server.in(), poa_.in());
    } catch (const CORBA::Exception&) {
      throw cm::TCallFailure(cm::fkNotFound, name);
    }
  }

 private:
  void Start() {
    Call([&] {
      CORBA::Object_var object = orb_->resolve_initial_references("NameService");
      try {
        naming_ = CosNaming::NamingContextExt::_narrow(object.in());
      } catch (const CORBA::Exception&) {
        // A failed narrowing is treated like a nil result, so both come out as fkNoNameService
        // below. A failure of resolve_initial_references itself leaves through Call as fkSystem.
        naming_ = CosNaming::NamingContextExt::_nil();
      }
      if (CORBA::is_nil(naming_.in())) throw cm::TCallFailure(cm::fkNoNameService, std::string());
      object = orb_->resolve_initial_references("RootPOA");
      poa_ = PortableServer::POA::_narrow(object.in());
      PortableServer::POAManager_var manager = poa_->the_POAManager();
      // The root adapter's manager starts out holding its requests; without this step the server's
      // callbacks would wait undelivered.
      manager->activate();
      try {
        // The iterator is not read: the first 10 bindings are all we look at.
        CosNaming::BindingList_var bindings;
        CosNaming::BindingIterator_var rest;
        naming_->list(10, bindings.out(), rest.out());
        // Takes the id of the first name component and leaves out its kind; a binding without
        // components adds nothing.
        for (CORBA::ULong i = 0; i < bindings->length(); ++i)
          if (bindings[i].binding_name.length() > 0)
            names_.emplace_back(static_cast<const char*>(bindings[i].binding_name[0].id));
        // With more than 10 bindings the naming service keeps an iterator object for us, which we
        // have to release there.
        if (!CORBA::is_nil(rest.in())) rest->destroy();
      } catch (const CORBA::Exception&) {
        throw cm::TCallFailure(cm::fkNoServants, std::string());
      }
    });
    // Started last, when the members it reads are set. It captures this, so the destructor has to
    // join it before they go.
    loop_ = std::thread([this] {
      // An exception that left the thread function would end the program through std::terminate.
      try {
        orb_->run();
        PortableServer::POAManager_var manager = poa_->the_POAManager();
        manager->deactivate(false, false);
      } catch (...) {
      }
    });
  }

  void Destroy() {
    // Drops our references before the ORB that they belong to is destroyed. Both the failed
    // constructor and the destructor come here.
    naming_ = CosNaming::NamingContextExt::_nil();
    poa_ = PortableServer::POA::_nil();
    try {
      if (!CORBA::is_nil(orb_.in())) orb_->destroy();
    } catch (...) {
    }
    orb_ = CORBA::ORB::_nil();
  }

  CORBA::ORB_var orb_;
  PortableServer::POA_var poa_;
  CosNaming::NamingContextExt_var naming_;
  // Filled in Start and not changed after that, so ServerNames can return a reference that is good
  // for the life of the broker.
  cm::TStrings names_;
  std::thread loop_;
};

class TModule : public cm::IModule {
 public:
  std::unique_ptr<cm::IBroker> StartBroker(const cm::TStrings& arguments) override {
    return std::make_unique<TBroker>(arguments);
  }
};

}  // namespace

// C linkage keeps the name unmangled, so it can be looked up by the text of kEntryPoint.
extern "C" __attribute__((visibility("default"))) cm::IModule* GsTmCorbaModule(int version) {
  // One static object for every caller, which the client must not delete.
  static TModule module;
  return version == cm::kVersion ? &module : nullptr;
}
