// A stand-in for the remote translation-memory server, for the tests of the
// remote memory's client: it serves the server interface over an embedded
// memory in a folder, keeps its own list of users, and registers its object
// as "TranslationMemoryC" in the naming service it is given.
//   gs_tm_test_server <naming service URL> <folder> <user> <password> <ready file>
// The user is made an administrator. The program writes the ready file once
// it is registered, and ends on SIGTERM or SIGINT.
#include <omniORB4/CORBA.h>
#include <omniORB4/Naming.hh>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "db/database.h"
#include "platform/unicode.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_common.h"
#include "tm/engine/tm_interface.h"
#include "translation_memory.hh"

namespace {

using namespace gs;
namespace remote = glossant::tm::corba;
using TFields = std::vector<std::pair<std::string, std::string>>;

constexpr CORBA::Long kWireAdministrator = 8;

remote::StringSeq Names(const TFields& record) {
  remote::StringSeq seq;
  seq.length(static_cast<CORBA::ULong>(record.size()));
  for (std::size_t i = 0; i < record.size(); ++i) seq[static_cast<CORBA::ULong>(i)] = record[i].first.c_str();
  return seq;
}

remote::StringSeq Values(const TFields& record) {
  remote::StringSeq seq;
  seq.length(static_cast<CORBA::ULong>(record.size()));
  for (std::size_t i = 0; i < record.size(); ++i) seq[static_cast<CORBA::ULong>(i)] = record[i].second.c_str();
  return seq;
}

[[noreturn]] void Refuse(const std::string& message) { throw remote::TMRemoteException(message.c_str()); }

struct TServerUser {
  int Id = 0;
  std::string Name, FullName;
  AnsiString StoredPassword;
  bool Active = true;
  CORBA::Long Policy = 0;
};

TFields SegmentRecord(const TTmSegmentObject& segment, bool target) {
  TFields r = {{"ID_", std::to_string(segment.Id)},
               {"DATA_", WideToUtf8(segment.Data())},
               {"DATAL_", WideToUtf8(segment.LongData())},
               {"HOTKEY_", segment.Hotkey ? WideToUtf8(WideString(1, segment.Hotkey)) : std::string()},
               {"STATUS_", std::to_string(target ? segment.Status + 1 : 0)}};
  return r;
}

class TServant : public POA_glossant::tm::corba::TranslationMemoryC {
 public:
  TServant(TTmPtr tm, const std::string& user, const std::string& password) : tm_(std::move(tm)) {
    tm_->SetOnError([this](IGsTranslationMemory&, const WideString& m) { lastError_ = WideToUtf8(m); });
    TServerUser admin;
    admin.Id = nextUser_++;
    admin.Name = user;
    admin.FullName = "Administrator";
    admin.Policy = 31;
    auto hashed = CreateTmObject<TTmUserObject>();
    hashed->SetPassword(Utf8ToWide(password));
    admin.StoredPassword = hashed->Password;
    users_.push_back(admin);
  }

  CORBA::LongLong log_in(const char* user, const char* password) override {
    std::lock_guard<std::mutex> guard(lock_);
    for (const TServerUser& u : users_) {
      if (u.Name != user) continue;
      if (!u.Active) Refuse("The user " + u.Name + " is not active");
      auto check = CreateTmObject<TTmUserObject>();
      check->Password = u.StoredPassword;
      bool rehash = false;
      if (!check->CheckPassword(Utf8ToWide(password), rehash)) return 0;
      const CORBA::LongLong session = nextSession_++;
      sessions_[session] = u.Id;
      return session;
    }
    return 0;
  }
  void log_out(CORBA::LongLong session) override {
    std::lock_guard<std::mutex> guard(lock_);
    UserOf(session);
    sessions_.erase(session);
  }
  void clear(CORBA::LongLong session) override {
    Run(session, true, [&] { tm_->DropTables(tm_->GetOptions(), nullptr, nullptr); });
  }
  char* get_version() override {
    std::lock_guard<std::mutex> guard(lock_);
    return CORBA::string_dup(("Glossant test server " + WideToUtf8(tm_->GetVersionText())).c_str());
  }
  void get_registered_locales(CORBA::LongLong session, remote::StringSeq_out locales) override {
    std::vector<AnsiString> list;
    Run(session, false, [&] { tm_->GetRegisteredLocales(list); });
    remote::StringSeq_var seq = new remote::StringSeq;
    seq->length(static_cast<CORBA::ULong>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) seq[static_cast<CORBA::ULong>(i)] = list[i].c_str();
    locales = seq._retn();
  }
  CORBA::Boolean enum_objects(CORBA::LongLong session, const char* type,
                              remote::TMEnumerateCallback_ptr callback) override {
    return Deliver(Records(session, type), callback);
  }
  CORBA::Boolean get_objects(CORBA::LongLong session, const char* type, const remote::StringSeq& names,
                             const remote::StringSeq& values, remote::TMEnumerateCallback_ptr callback) override {
    std::vector<TFields> chosen;
    for (TFields& record : Records(session, type)) {
      bool all = true;
      for (CORBA::ULong i = 0; i < names.length() && i < values.length(); ++i) {
        bool equal = false;
        for (const auto& [n, v] : record)
          if (n == static_cast<const char*>(names[i])) equal = v == static_cast<const char*>(values[i]);
        all = all && equal;
      }
      if (all) chosen.push_back(std::move(record));
    }
    return Deliver(chosen, callback);
  }
  void add_block_word(CORBA::LongLong session, const char* locale, const char* word, CORBA::ULong count) override {
    Run(session, true, [&] { tm_->AddBlockWord(locale, Utf8ToWide(word), static_cast<int>(count)); });
  }
  void delete_block_word(CORBA::LongLong session, const char* locale, const char* word) override {
    Run(session, true, [&] {
      const int languageId = LanguageId(locale);
      std::unique_ptr<TTmBaseObject> found;
      tm_->Enumerate(TTmBlockWordObject::StaticClassName(), false, nullptr,
                     [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
                       auto& w = static_cast<TTmBlockWordObject&>(record);
                       if (w.LangId == languageId && w.Data == Utf8ToWide(word)) found = CloneTmObject(w);
                       return !found;
                     });
      if (!found) Refuse(std::string("No block word ") + word);
      tm_->DeleteObject(*found, nullptr, nullptr);
    });
  }
  void add_document(CORBA::LongLong session, const char* name, const char* locale, const char* description,
                    remote::StringSeq_out names, remote::StringSeq_out values) override {
    TFields record;
    Run(session, true, [&] {
      auto document = tm_->AddDocument(Utf8ToWide(name), locale, Utf8ToWide(description), 0);
      if (!document) Refuse(lastError_);
      record = {{"ID_", std::to_string(document->Id)},
                {"NAME_", WideToUtf8(document->Name)},
                {"DESCRIPTION_", WideToUtf8(document->Description)}};
    });
    names = new remote::StringSeq(Names(record));
    values = new remote::StringSeq(Values(record));
  }
  CORBA::LongLong delete_document(CORBA::LongLong session, CORBA::Long id,
                                  remote::TMProgressCallback_ptr callback) override {
    const CORBA::LongLong operation = session * 1000 + id;
    bool deleted = false;
    Run(session, true, [&] {
      auto document = tm_->Find(TTmDocumentObject::StaticClassName(), "ID", {TGsValue::Integer(id)}, false);
      if (!document) return;
      deleted = tm_->DeleteObject(*document, nullptr, nullptr);
    });
    if (deleted) callback->execute(operation, 1, 1);
    callback->terminated(operation);
    return deleted ? operation : 0;
  }
  void add_translation(CORBA::LongLong session, const char* document, const char* nativeLocale,
                       const char* nativeText, const char* nativeHotkey, const char* targetLocale,
                       const char* targetText, const char* targetHotkey, CORBA::Long status) override {
    Run(session, true, [&] {
      tm_->SetLanguage(nativeLocale);
      std::unique_ptr<TTmBaseObject> found;
      if (*document)
        found = tm_->Find(TTmDocumentObject::StaticClassName(), "NAME", {TGsValue::Text(document)}, false);
      if (*document && !found) Refuse(std::string("No document ") + document);
      lastError_.clear();
      if (!tm_->AddTranslation(WithHotkey(nativeText, nativeHotkey), WithHotkey(targetText, targetHotkey),
                               static_cast<TTmDocumentObject*>(found.get()), targetLocale,
                               static_cast<TTmStatus>(status - 1), -1))
        Refuse(lastError_);
    });
  }
  void add_translations(CORBA::LongLong, const char*, const char*, const char*, const char*, const remote::StringSeq&,
                        const remote::StringSeq&, const remote::StringSeq&, CORBA::Long) override {
    Refuse("add_translations is not served here");
  }
  void delete_segment(CORBA::LongLong, CORBA::Long) override { Refuse("delete_segment is not served here"); }
  void delete_segment_in_doc(CORBA::LongLong, CORBA::Long, CORBA::Long) override {
    Refuse("delete_segment_in_doc is not served here");
  }
  CORBA::Boolean translate(CORBA::LongLong session, const char* text, const char* hotkey, const char* nativeLocale,
                           const char* targetLocale, CORBA::Long matchMode, CORBA::Long minimumPercent,
                           CORBA::Long status, remote::TMTranslateCallback_ptr callback, CORBA::Boolean bidirectional,
                           CORBA::Boolean stopOnPerfect) override {
    struct TFound {
      TFields source, target;
      double percent;
    };
    std::vector<TFound> found;
    bool result = false;
    Run(session, false, [&] {
      tm_->SetLanguage(nativeLocale);
      const double minimum = matchMode == 0 ? 1.0 : minimumPercent / 100.0;
      result = tm_->Translate(
          WithHotkey(text, hotkey), targetLocale, fmtPercentage, minimum, static_cast<TTmStatus>(status - 1), nullptr,
          [&](void*, IGsTranslationMemory&, const TTmSegmentObject& s, const TTmSegmentObject& t, double score) {
            found.push_back({SegmentRecord(s, false), SegmentRecord(t, true), score * 100});
            return true;
          },
          bidirectional, stopOnPerfect);
    });
    // The client is called back outside the lock: another client may go on.
    for (const TFound& f : found) {
      if (!callback->execute(Names(f.source), Values(f.source), Values(f.target), f.percent, false)) break;
    }
    return result;
  }
  void add_user(CORBA::LongLong session, const char* name, const char* password, const char* fullName,
                CORBA::Boolean active, CORBA::Long policy, remote::StringSeq_out names,
                remote::StringSeq_out values) override {
    TFields record;
    {
      std::lock_guard<std::mutex> guard(lock_);
      RequireAdministrator(session);
      for (const TServerUser& u : users_)
        if (u.Name == name) Refuse(std::string("The user ") + name + " exists");
      TServerUser u;
      u.Id = nextUser_++;
      u.Name = name;
      u.FullName = fullName;
      u.StoredPassword = password;
      u.Active = active;
      u.Policy = policy;
      users_.push_back(u);
      record = UserRecord(u);
    }
    names = new remote::StringSeq(Names(record));
    values = new remote::StringSeq(Values(record));
  }
  void update_user(CORBA::LongLong session, CORBA::Long id, const char* password, CORBA::Boolean active,
                   CORBA::Long policy) override {
    std::lock_guard<std::mutex> guard(lock_);
    const TServerUser& caller = UserOf(session);
    if (caller.Id != id && !(caller.Policy & kWireAdministrator))
      Refuse("You don't have permission for this operation");
    for (TServerUser& u : users_)
      if (u.Id == id) {
        u.StoredPassword = password;
        u.Active = active;
        if (caller.Policy & kWireAdministrator) u.Policy = policy;
        return;
      }
    Refuse("No user " + std::to_string(id));
  }

 private:
  const TServerUser& UserOf(CORBA::LongLong session) {
    const auto at = sessions_.find(session);
    if (at == sessions_.end()) Refuse("Not logged in");
    for (const TServerUser& u : users_)
      if (u.Id == at->second) return u;
    Refuse("Not logged in");
  }
  void RequireAdministrator(CORBA::LongLong session) {
    if (!(UserOf(session).Policy & kWireAdministrator)) Refuse("You don't have permission for this operation");
  }
  // The body under the lock, for a logged-in user (who may write, when
  // write is set, with any right but Read alone); what the memory raises
  // is answered as the server's exception.
  template <typename F>
  void Run(CORBA::LongLong session, bool write, F&& body) {
    std::lock_guard<std::mutex> guard(lock_);
    const TServerUser& user = UserOf(session);
    if (write && (user.Policy & 7) == 0) Refuse("You don't have permission for this operation");
    try {
      body();
    } catch (const remote::TMRemoteException&) {
      throw;
    } catch (const std::exception& e) {
      Refuse(e.what());
    }
  }
  static WideString WithHotkey(const char* text, const char* hotkey) {
    const WideString t = Utf8ToWide(text), h = Utf8ToWide(hotkey);
    return h.empty() ? t : InsertHotkey(t, h[0]);
  }
  int LanguageId(const AnsiString& locale) {
    std::vector<std::unique_ptr<TTmLanguageObject>> languages;
    tm_->GetLanguages(languages, true);
    for (const auto& l : languages)
      if (l->GetLocaleCode() == locale) return l->Id;
    return -1;
  }
  TFields UserRecord(const TServerUser& u) const {
    // The stored password never leaves the server.
    return {{"ID_", std::to_string(u.Id)},  {"USERNAME_", u.Name},
            {"FULLNAME_", u.FullName},      {"PASSWORD_", ""},
            {"ACTIVE_", u.Active ? "True" : "false"}, {"POLICY_", std::to_string(u.Policy)}};
  }
  std::vector<TFields> Records(CORBA::LongLong session, const std::string& type) {
    std::vector<TFields> records;
    if (type == "TMUser") {
      std::lock_guard<std::mutex> guard(lock_);
      UserOf(session);
      for (const TServerUser& u : users_) records.push_back(UserRecord(u));
      return records;
    }
    Run(session, false, [&] {
      if (type == "TMLanguage") {
        std::vector<std::unique_ptr<TTmLanguageObject>> languages;
        tm_->GetLanguages(languages, true);
        for (const auto& l : languages)
          records.push_back({{"ID_", std::to_string(l->Id)}, {"LANGUAGE_", l->GetLocaleCode()}});
        return;
      }
      const char* className = type == "TMDocument"    ? TTmDocumentObject::StaticClassName()
                              : type == "TMBlockWord" ? TTmBlockWordObject::StaticClassName()
                                                      : nullptr;
      if (!className) Refuse("Unknown object type " + type);
      tm_->Enumerate(className, false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
        if (auto* d = dynamic_cast<TTmDocumentObject*>(&record))
          records.push_back({{"ID_", std::to_string(d->Id)},
                             {"NAME_", WideToUtf8(d->Name)},
                             {"DESCRIPTION_", WideToUtf8(d->Description)}});
        else if (auto* w = dynamic_cast<TTmBlockWordObject*>(&record))
          records.push_back({{"LANGUAGEID_", std::to_string(w->LangId)}, {"DATA_", WideToUtf8(w->Data)}});
        return true;
      });
    });
    return records;
  }
  static CORBA::Boolean Deliver(const std::vector<TFields>& records, remote::TMEnumerateCallback_ptr callback) {
    for (const TFields& record : records)
      if (!callback->execute(Names(record), Values(record))) return false;
    return true;
  }

  std::mutex lock_;
  TTmPtr tm_;
  std::string lastError_;
  std::vector<TServerUser> users_;
  std::map<CORBA::LongLong, int> sessions_;
  CORBA::LongLong nextSession_ = 1;
  int nextUser_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s <naming service> <folder> <user> <password> <ready file>\n", argv[0]);
    return 2;
  }
  const std::string naming = argv[1], folder = argv[2], user = argv[3], password = argv[4], ready = argv[5];
  // Every thread the broker makes inherits the blocked signals; one thread
  // waits for them and shuts the broker down.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  try {
    RegisterLanguageStemmers();
    std::filesystem::create_directories(folder);
    TGsDatabase database(dtDBISAM, "", Utf8ToWide(folder), u"", u"", u"", u"", false);
    TTmPtr tm = CreateTranslationMemory("en", nullptr, database, GetDefaultTmOptions(dtDBISAM), true);
    WideString n, p;
    if (!tm || !tm->Login(n, p, false)) {
      std::fprintf(stderr, "the embedded memory did not open\n");
      return 1;
    }
    // A test double: it listens on loopback only.
    char endPointOption[] = "-ORBendPoint", endPoint[] = "giop:tcp:127.0.0.1:";
    int orbArgc = 3;
    char* orbArgv[] = {argv[0], endPointOption, endPoint, nullptr};
    CORBA::ORB_var orb = CORBA::ORB_init(orbArgc, orbArgv);
    CORBA::Object_var object = orb->resolve_initial_references("RootPOA");
    PortableServer::POA_var poa = PortableServer::POA::_narrow(object.in());
    auto* servant = new TServant(std::move(tm), user, password);
    PortableServer::ObjectId_var id = poa->activate_object(servant);
    servant->_remove_ref();
    CORBA::Object_var reference = poa->id_to_reference(id.in());
    poa->the_POAManager()->activate();
    CORBA::Object_var namingObject = orb->string_to_object(naming.c_str());
    CosNaming::NamingContextExt_var context = CosNaming::NamingContextExt::_narrow(namingObject.in());
    CosNaming::Name_var name = context->to_name("TranslationMemoryC");
    context->rebind(name.in(), reference.in());
    std::ofstream(ready + ".new") << "ready\n";
    std::filesystem::rename(ready + ".new", ready);
    std::thread waiter([&] {
      int signal = 0;
      sigwait(&stop, &signal);
      orb->shutdown(false);
    });
    orb->run();
    waiter.join();
    orb->destroy();
  } catch (const CORBA::Exception& e) {
    std::fprintf(stderr, "broker failure: %s\n", e._name());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
