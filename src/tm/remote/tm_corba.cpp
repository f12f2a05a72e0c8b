// The remote memory's operations as calls of the server object.
#include "tm/remote/tm_corba.h"

#include <mutex>

#include "foundation/debug_log.h"
#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_common.h"
#include "tm/remote/tm_broker.h"
#include "tm/remote/tm_corba_strings.h"

namespace gs {

namespace {

// Compared without regard to ASCII case against the listed names, but handed to Resolve exactly as
// written here.
constexpr const char* kServerName = "TranslationMemoryC";

// Set on a broker thread while one of our handlers runs there: the caller
// that holds the call lock waits for the reply meanwhile, so a remote call
// the handler makes is still one at a time, and takes no lock.
thread_local bool tInsideHandler = false;

// Guards the progress of a deletion: written by the broker's threads, read
// by whoever shows it.
std::mutex& ProgressLock() {
  static std::mutex lock;
  return lock;
}

// These helpers never return, which lets a method with a result consist of nothing but the call.
[[noreturn]] void NotInCorba() { throw EAssertionFailed(u"Not implemented in CORBA"); }
[[noreturn]] void NotYetInCorba() { throw EAssertionFailed(u"Not implemented yet in CORBA"); }
[[noreturn]] void Unsupported(const char* what, std::string_view className) {
  throw EAssertionFailed(Utf8ToWide(std::string(what) + std::string(className)));
}

// Zero means no hotkey and travels as an empty string; SegmentFromRecord reads an empty HOTKEY_
// the same way.
std::string HotkeyText(WideChar hotkey) { return hotkey ? WideToUtf8(WideString(1, hotkey)) : std::string(); }

// Storage columns with the name their field has on the wire.
struct TFieldName {
  const char* Column;
  const char* Remote;
};
// Searched in order with an exact comparison, so Column entries must be upper case: EnumerateByKey
// upper-cases its field names before the lookup.
constexpr TFieldName kRemoteFields[] = {
    {"CREATED", "CREATED_"},   {"CHANGED", "CHANGED_"},   {"DATA", "DATA_"},         {"NAME", "NAME_"},
    {"LANGID", "LANGUAGEID_"}, {"REF", "COUNT_"},         {"ID", "ID_"},             {"LANG", "LANGUAGE_"},
    {"COUNTRY", "COUNTRY_"},   {"SCRIPT", "SCRIPT_"},     {"VARIANT", "VARIANT_"},   {"FULLNAME", "FULLNAME_"},
    {"PASS2", "PASSWORD_"},    {"ACTIVESTAT", "ACTIVE_"}, {"POLICY", "POLICY_"},     {"AUTHORID", "AUTHORID_"},
    {"EDITORID", "EDITORID_"}, {"DESCR", "DESCRIPTION_"}, {"NODE", "NODE_"},         {"STATUS", "STATUS_"},
    {"LOCKID", "LOCKID_"},     {"HASHVALUE", "HASH_"},    {"DATA_L", "DATAL_"},      {"HOTKEY", "HOTKEY_"},
};

bool SameLocaleText(std::string_view a, std::string_view b) { return AsciiLowerCase(a) == AsciiLowerCase(b); }
bool IsTrue(const WideString& text) { return AsciiLowerCase(text) == u"true"; }

}  // namespace

// ---- records and wire forms ----

TRemoteRecord::TRemoteRecord(const corba_module::TStrings& names, const corba_module::TStrings& values) {
  // Names and values are paired by position, and the surplus of the longer list is dropped: three
  // names with two values make two fields.
  const std::size_t n = std::min(names.size(), values.size());
  fields_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) fields_.emplace_back(Utf8ToWide(names[i]), Utf8ToWide(values[i]));
}

// The first field of that name wins, and the comparison is case-sensitive. A missing field and an
// empty one both give an empty string; Has tells them apart.
WideString TRemoteRecord::Value(std::string_view name) const {
  const WideString wanted = Utf8ToWide(name);
  for (const auto& [n, v] : fields_)
    if (n == wanted) return v;
  return WideString();
}

bool TRemoteRecord::Has(std::string_view name) const {
  const WideString wanted = Utf8ToWide(name);
  for (const auto& field : fields_)
    if (field.first == wanted) return true;
  return false;
}

std::vector<WideString> TRemoteRecord::Lines() const {
  std::vector<WideString> lines;
  for (const auto& [n, v] : fields_) lines.push_back(n + u"=" + v);
  return lines;
}

// The wire has its own bit numbers, so each right is translated by itself: insert with delete
// gives 1 | 4 = 5. Read, map and lock have no bit on the wire and are dropped here; PolicyFromWire
// puts them back.
std::int32_t PolicyToWire(std::uint8_t policy) {
  std::int32_t wire = 0;
  if (policy & tmrInsert) wire |= 1;
  if (policy & tmrUpdate) wire |= 2;
  if (policy & tmrDelete) wire |= 4;
  if (policy & tmrAdministrator) wire |= 8;
  if (policy & tmrDrop) wire |= 16;
  return wire;
}

std::uint8_t PolicyFromWire(std::int32_t wire) {
  // Read, map and lock are granted whatever the server sends, since the wire cannot express them.
  // A wire value of 5 adds insert and delete to them, 0 adds nothing, and bits above 16 are
  // ignored.
  std::uint8_t policy = tmrRead | tmrMap | tmrLock;
  if (wire & 1) policy |= tmrInsert;
  if (wire & 2) policy |= tmrUpdate;
  if (wire & 4) policy |= tmrDelete;
  if (wire & 8) policy |= tmrAdministrator;
  if (wire & 16) policy |= tmrDrop;
  return policy;
}

TWireMinimum MinimumToWire(double minimum) {
  // Only a minimum of exactly 1.0 selects mode 0, giving {0, 100}; 0.75 gives {2, 75}. The cast
  // cuts a fraction off, so 0.755 also gives 75.
  return {minimum == 1.0 ? 0 : 2, static_cast<std::int32_t>(minimum * 100)};
}

// An empty result means the column has no remote counterpart; EnumerateByKey turns that into an
// exception.
std::string RemoteFieldName(std::string_view column) {
  for (const TFieldName& f : kRemoteFields)
    if (column == f.Column) return f.Remote;
  return std::string();
}

// ---- calls ----

template <typename F>
auto TTranslationMemoryClient::Remote(bool mapRemote, F&& body) -> decltype(body()) {
  // Every server call in this class after construction goes through here, so this one check covers
  // a missing stub for all of them.
  if (!server_) throw Exception(STmImplementationNotFound);
  // An error kept from an earlier call must not be raised by this one.
  handlerError_ = nullptr;
  // Rethrows the exception a local handler threw during the call, with its original type. The
  // member is cleared first, so the same error is not raised twice.
  auto raiseKept = [this] {
    if (handlerError_) {
      std::exception_ptr kept = handlerError_;
      handlerError_ = nullptr;
      std::rethrow_exception(kept);
    }
  };
  // Deferred because a call made from inside a handler must skip the lock: std::mutex is not
  // recursive, and its holder is waiting for that very handler to answer.
  std::unique_lock<std::mutex> guard(RemoteCallLock(), std::defer_lock);
  if (!tInsideHandler) guard.lock();
  try {
    // A void result cannot be stored in a variable, hence the two branches. Both look for a kept
    // error after a normal return as well, since the server may finish the call although a handler
    // failed.
    if constexpr (std::is_void_v<decltype(body())>) {
      CallBroker(body);
      raiseKept();
    } else {
      auto result = CallBroker(body);
      raiseKept();
      return result;
    }
  } catch (const ETMRemoteException& e) {
    // A handler's failure can come back dressed as the server's exception. The kept original goes
    // first, so the caller sees its own exception and not the copy that crossed the wire.
    raiseKept();
    // With mapRemote the server's text is wrapped in the general remote error message; without it
    // the caller gets ETMRemoteException and can tell it from other failures.
    if (mapRemote) throw Exception(STmRemoteException, {e.Message()});
    throw;
  } catch (const ETmBrokerException&) {
    // A handler that failed may also surface as a broker failure, and here too the original is the
    // more exact report.
    raiseKept();
    throw;
  }
}

template <typename F>
auto TTranslationMemoryClient::Guarded(F&& handler) {
  // Wraps a callback that the broker will run. The handler is stored by value, but the lambdas
  // passed in capture locals by reference, so the wrapper may run only while the method that made
  // it is still waiting in Remote.
  return [this, handler = std::forward<F>(handler)](auto&&... args) -> decltype(auto) {
    struct TInside {
      // The earlier value is restored, not plain false, so that a handler nested in another one
      // does not clear the mark for the outer.
      bool was = tInsideHandler;
      TInside() { tInsideHandler = true; }
      ~TInside() { tInsideHandler = was; }
    } inside;
    try {
      return handler(std::forward<decltype(args)>(args)...);
    } catch (const Exception& e) {
      // Only the first failure is kept; later ones in the same call are usually its consequences.
      // What goes back across the module boundary is a TCallFailure with the text, while Remote
      // later raises the kept exception itself.
      if (!handlerError_) handlerError_ = std::current_exception();
      throw corba_module::TCallFailure(corba_module::fkRemote, e.what());
    } catch (...) {
      if (!handlerError_) handlerError_ = std::current_exception();
      // Something that is not an Exception has no text to pass on, so it leaves unchanged, but it
      // is kept for Remote all the same.
      throw;
    }
  };
}

// ---- life ----

TTranslationMemoryClient::TTranslationMemoryClient(const AnsiString& language, const TGsDatabase& database)
    : TDatabaseTranslationMemory(language, database, tmoMultiUser | tmoFuzzy, false) {
  // For a remote memory the database address is the naming service's host and the database name is
  // its port.
  StartBrokerThread(WideToUtf8(database.GetDatabaseAddress()), WideToUtf8(database.GetDatabaseName()));
  brokerStarted_ = true;
  try {
    corba_module::IBroker* broker = BrokerThread();
    if (!broker || !broker->HasNamingContext()) throw Exception(STmNameServiceUnresolved);
    // The listing taken at the broker's start is searched before anything is resolved, so an
    // absent server is reported as not found without a remote call.
    bool listed = false;
    for (const std::string& name : broker->ServerNames())
      if (SameLocaleText(name, kServerName)) listed = true;
    if (!listed) throw Exception(STmImplementationNotFound);
    server_ = CallBroker([&] { return broker->Resolve(kServerName); });
  } catch (...) {
    // A constructor that throws gets no destructor call, so the counted broker use has to be given
    // back here. The stub goes first because it must not outlive the broker.
    server_.reset();
    StopBrokerThread();
    brokerStarted_ = false;
    throw;
  }
}

TTranslationMemoryClient::~TTranslationMemoryClient() {
  // The server's stub belongs to the broker, which the last client stops.
  server_.reset();
  if (brokerStarted_) StopBrokerThread();
}

void TTranslationMemoryClient::SetDatabase(const TGsDatabase* database, bool) {
  // The server's connection offers no tables to check.
  if (database) database_ = CloneAs(*database);
}

// ---- sessions ----

std::unique_ptr<TTmUserObject> TTranslationMemoryClient::FindUser(const WideString& name, const WideString& password) {
  // The server checks the password when it logs the user in.
  auto user = CreateTmObject<TTmUserObject>();
  user->Name = name;
  loginPassword_ = password;
  return user;
}

void TTranslationMemoryClient::Connect() {
  // Needs the User set beforehand, with the password that FindUser stored.
  if (!User) return;
  const std::string name = WideToUtf8(User->Name), password = WideToUtf8(loginPassword_);
  // Session 0 means that there is no login, and the method then ends without touching the User.
  session_ = Remote(true, [&] { return server_->LogIn(name, password); });
  if (session_ == 0) return;
  // LogIn returns only a session number, so the user's id, rights and active flag are picked from
  // the full user list. GetUsers needs session_ already set. The name must match exactly; without
  // a match User keeps the values it had.
  std::vector<std::unique_ptr<TTmUserObject>> users;
  GetUsers(users);
  for (const auto& user : users)
    if (user->Name == User->Name) {
      User->Id = user->Id;
      User->Policy = user->Policy;
      User->Active = user->Active;
      break;
    }
}

void TTranslationMemoryClient::CloseConnection() {
  // The destructor clears the session and the user even when LogOut throws, so a lost connection
  // still leaves the client logged out on this side.
  struct Reset {
    TTranslationMemoryClient& tm;
    ~Reset() {
      tm.session_ = 0;
      tm.User.reset();
    }
  } reset{*this};
  if (IsConnected()) {
    const std::int64_t session = session_;
    Remote(false, [&] { server_->LogOut(session); });
  }
}

void TTranslationMemoryClient::Disconnect(bool) { CloseConnection(); }

bool TTranslationMemoryClient::ChangePassword(const WideString& oldPassword, const WideString& newPassword) {
  // The old password is compared with the one used for the login, on this side, without asking the
  // server.
  if (!User || oldPassword != loginPassword_) {
    ReportError(LoadResString(STmInvalidPassword));
    return false;
  }
  // UpdateUser sends the active flag and the rights along with the password, so the current ones
  // are copied in; otherwise the password change would overwrite them.
  auto changed = CreateTmObject<TTmUserObject>();
  changed->Id = User->Id;
  changed->Active = User->Active;
  changed->Policy = User->Policy;
  changed->SetPassword(newPassword);
  // Throws on failure, so the remembered password changes only after the server has accepted the
  // new one.
  UpdateObject(*changed);
  loginPassword_ = newPassword;
  RememberSessionPassword(newPassword);
  return true;
}

WideString TTranslationMemoryClient::GetVersionText() const {
  // Remote writes handlerError_, so it cannot be const, although asking for the version changes
  // nothing the caller can see.
  auto* self = const_cast<TTranslationMemoryClient*>(this);
  return Utf8ToWide(self->Remote(false, [&] { return server_->GetVersion(); }));
}

void TTranslationMemoryClient::GetRegisteredLocales(std::vector<AnsiString>& list) {
  const std::int64_t session = session_;
  const corba_module::TStrings locales = Remote(true, [&] { return server_->GetRegisteredLocales(session); });
  // Appends to what the caller's list already holds and leaves out empty names.
  for (const std::string& locale : locales)
    if (!locale.empty()) list.push_back(locale);
}

void TTranslationMemoryClient::ClearTables(void*, const TTmProgressCallback&) {
  const std::int64_t session = session_;
  Remote(true, [&] { server_->Clear(session); });
}

void TTranslationMemoryClient::RepairStorage(void*, const TTmProgressCallback&) {
  // Runs the base class's repair without the caller's user data and callback, so no progress is
  // reported.
  TTmTranslationMemory::RepairStorage(nullptr, nullptr);
}

// ---- what the server keeps to itself ----

int TTranslationMemoryClient::CountLockedSegments(int) { NotInCorba(); }
void TTranslationMemoryClient::ReleaseLocks(int) { NotInCorba(); }
void TTranslationMemoryClient::GetLockIds(int, std::vector<int>&) { NotInCorba(); }
void TTranslationMemoryClient::ReassignRecords(int, int) { NotInCorba(); }
void TTranslationMemoryClient::DeleteRecords(std::string_view, const std::string&, const TGsValues&, void*,
                                             const TTmProgressCallback&) {
  NotInCorba();
}
void TTranslationMemoryClient::AddDictionaryTerm(const WideString&, const WideString&, const WideString&,
                                                 const AnsiString&, TTmStatus, int) {
  NotYetInCorba();
}
int TTranslationMemoryClient::AddSegment(int, int, const AnsiString&, const WideString&, TTmStatus, int) {
  NotYetInCorba();
}
void TTranslationMemoryClient::UpdateSegment(int, const WideString&, TTmStatus) { NotYetInCorba(); }
bool TTranslationMemoryClient::Search(const WideString&, TTmFuzzyType, double, void*, const TTmMatchCallback&, bool,
                                      bool) {
  // The server searches and translates in one call (Translate).
  return false;
}
std::unique_ptr<TGsQuery> TTranslationMemoryClient::OpenDocumentSegments(const TTmDocumentObject&,
                                                                         const std::vector<int>*, std::uint8_t,
                                                                         TTmLockFilter, bool, int) {
  return nullptr;
}

// ---- records ----

std::unique_ptr<TTmUserObject> TTranslationMemoryClient::UserFromRecord(const TRemoteRecord& record, bool full) {
  // With full unset only the name and the active flag are filled, and the id and rights must not
  // be relied on. Connect and Find use GetUsers, which asks for the full form.
  auto user = CreateTmObject<TTmUserObject>();
  user->Name = record.Value("USERNAME_");
  // Only the word "true", in any ASCII case, counts; a missing field therefore means inactive.
  user->Active = IsTrue(record.Value("ACTIVE_"));
  if (full) {
    user->Id = StrToInt(record.Value("ID_"));
    user->FullName = record.Value("FULLNAME_");
    // What the server holds is the stored form of the password, never the
    // password itself.
    user->Password = WideToUtf8(record.Value("PASSWORD_"));
    user->Policy = PolicyFromWire(StrToInt(record.Value("POLICY_")));
  }
  return user;
}

std::unique_ptr<TTmDocumentObject> TTranslationMemoryClient::DocumentFromRecord(const TRemoteRecord& record) {
  auto document = CreateTmObject<TTmDocumentObject>();
  document->Id = StrToInt(record.Value("ID_"));
  document->Name = record.Value("NAME_");
  document->Description = record.Value("DESCRIPTION_");
  return document;
}

std::unique_ptr<TTmBlockWordObject> TTranslationMemoryClient::BlockWordFromRecord(const TRemoteRecord& record) {
  auto word = CreateTmObject<TTmBlockWordObject>();
  word->LangId = StrToInt(record.Value("LANGUAGEID_"));
  word->Data = record.Value("DATA_");
  return word;
}

std::unique_ptr<TTmSegmentObject> TTranslationMemoryClient::SegmentFromRecord(const TRemoteRecord& record,
                                                                              bool target) {
  auto segment = CreateTmObject<TTmSegmentObject>();
  segment->Id = StrToInt(record.Value("ID_"));
  segment->SetLongData(record.Value("DATAL_"));
  const WideString data = record.Value("DATA_"), hotkey = record.Value("HOTKEY_");
  // The hotkey travels apart from the text and is put back here, the reverse of the StripHotkey in
  // Translate and AddTranslation. Only its first character is used.
  segment->SetData(hotkey.empty() ? data : InsertHotkey(data, hotkey[0]));
  // Status numbers on the wire are one higher than TTmStatus: a wire 3 becomes 2. It is read for
  // translations only, so a source segment's Status is not set from the record.
  if (target) segment->Status = static_cast<std::uint8_t>(StrToInt(record.Value("STATUS_")) - 1);
  return segment;
}

// ---- enumerations ----

void TTranslationMemoryClient::EnumerateRemote(std::string_view className, void* userData,
                                               const TTmEnumCallback& callback) {
  // Each call works with a copy of the session number taken before the server is entered.
  const std::int64_t session = session_;
  // Hands the callback a clone of the object and returns its answer to the server as the handler's
  // own. Without a callback the answer is true, as in the handlers that collect every record.
  auto pass = [&](std::unique_ptr<TTmBaseObject> made) {
    if (!callback) return true;
    auto copy = CloneTmObject(*made);
    return callback(userData, *this, *copy);
  };
  corba_module::TRecordHandler handler;
  std::string objectType;
  // The class decides both the server's type name and how a record is turned into an object. A
  // class outside these four raises an exception before any remote call.
  if (className == TTmDocumentObject::StaticClassName()) {
    objectType = "TMDocument";
    handler = Guarded([&](const corba_module::TStrings& n, const corba_module::TStrings& v) {
      return pass(DocumentFromRecord(TRemoteRecord(n, v)));
    });
  } else if (className == TTmBlockWordObject::StaticClassName()) {
    objectType = "TMBlockWord";
    handler = Guarded([&](const corba_module::TStrings& n, const corba_module::TStrings& v) {
      return pass(BlockWordFromRecord(TRemoteRecord(n, v)));
    });
  } else if (className == TTmUserObject::StaticClassName()) {
    objectType = "TMUser";
    handler = Guarded([&](const corba_module::TStrings& n, const corba_module::TStrings& v) {
      // The short form: users enumerated this way carry a name and an active flag, but no id or
      // rights.
      return pass(UserFromRecord(TRemoteRecord(n, v), false));
    });
  } else if (className == TTmLanguageObject::StaticClassName()) {
    objectType = "TMLanguage";
    handler = Guarded([&](const corba_module::TStrings& n, const corba_module::TStrings& v) {
      const TRemoteRecord record(n, v);
      auto language = CreateTmObject<TTmLanguageObject>();
      language->Id = StrToInt(record.Value("ID_"));
      language->Lang = WideToUtf8(record.Value("LANGUAGE_"));
      // Languages go into the cache and never to the callback. This branch only appends, which is
      // why ReloadLanguages empties the cache before calling it.
      LanguageCache.push_back(std::move(language));
      return true;
    });
  } else {
    Unsupported("Case not implemented for object search ", className);
  }
  // The handler refers to locals of this method, so it is usable only until this call returns. A
  // server exception passes through as ETMRemoteException.
  Remote(false, [&] { return server_->EnumObjects(session, objectType, handler); });
}

void TTranslationMemoryClient::Enumerate(std::string_view className, bool, void* userData,
                                         const TTmEnumCallback& callback) {
  EnumerateRemote(className, userData, callback);
}

void TTranslationMemoryClient::ReloadLanguages() {
  // Emptied before the call, so a failed reload leaves the cache empty or partly filled.
  // DeleteObject finds the locale of a block word here.
  LanguageCache.clear();
  EnumerateRemote(TTmLanguageObject::StaticClassName(), nullptr, nullptr);
}

std::vector<AnsiString> TTranslationMemoryClient::CachedLocales() const {
  std::vector<AnsiString> codes;
  for (const auto& language : LanguageCache) codes.push_back(language->GetLocaleCode());
  return codes;
}

void TTranslationMemoryClient::GetUsers(std::vector<std::unique_ptr<TTmUserObject>>& list) {
  const std::int64_t session = session_;
  corba_module::TRecordHandler handler =
      Guarded([&](const corba_module::TStrings& n, const corba_module::TStrings& v) {
        // Appends to the caller's list and returns true each time to receive every user.
        list.push_back(UserFromRecord(TRemoteRecord(n, v), true));
        return true;
      });
  Remote(false, [&] { return server_->EnumObjects(session, "TMUser", handler); });
}

void TTranslationMemoryClient::EnumerateByKey(std::string_view className, const std::string& keyFields,
                                              const TGsValues& values, void* userData,
                                              const TTmEnumCallback& callback, bool, bool) {
  // One field with one value is what callers ask for: the values are one.
  std::vector<std::string> fields;
  // Splits the key at semicolons: "LANGID;DATA" gives "LANGID" and "DATA". A trailing semicolon
  // adds nothing, while a doubled one gives an empty name, which the lookup below rejects.
  for (std::string_view rest = keyFields; !rest.empty();) {
    const std::size_t semicolon = rest.find(';');
    fields.emplace_back(rest.substr(0, semicolon));
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
  }
  corba_module::TStrings names, texts;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // "LangId" is upper-cased to "LANGID" and sent as "LANGUAGEID_".
    const std::string remote = RemoteFieldName(AsciiUpperCase(fields[i]));
    if (remote.empty())
      throw EAssertionFailed(Utf8ToWide("Conversions from local to remote failed: " + fields[i]));
    names.push_back(remote);
    // A field without a value of its own is sent with an empty text, so names and texts stay
    // equally long.
    texts.push_back(i < values.size() ? values[i].AsText() : std::string());
  }
  // Only block words can be fetched by key. The fields are translated first, so an unknown field
  // is reported ahead of an unsupported class.
  if (className != TTmBlockWordObject::StaticClassName())
    Unsupported("Case not implemented for get objects ", className);
  const std::int64_t session = session_;
  corba_module::TRecordHandler handler =
      Guarded([&](const corba_module::TStrings& n, const corba_module::TStrings& v) {
        auto word = BlockWordFromRecord(TRemoteRecord(n, v));
        if (!callback) return true;
        auto copy = CloneTmObject(*word);
        return callback(userData, *this, *copy);
      });
  Remote(false, [&] { return server_->GetObjects(session, "TMBlockWord", names, texts, handler); });
}

std::unique_ptr<TTmBaseObject> TTranslationMemoryClient::Find(std::string_view className,
                                                              const std::string& keyFields, const TGsValues& values,
                                                              bool) {
  // Only the first value is used; both supported lookups have a single key field.
  const std::string value = values.empty() ? std::string() : values[0].AsText();
  // Users are looked up by fetching the whole list and comparing here, so each lookup costs a full
  // enumeration. Letter case is ignored, unlike the exact match in Connect.
  if (className == TTmUserObject::StaticClassName() && keyFields == "NAME") {
    std::vector<std::unique_ptr<TTmUserObject>> users;
    GetUsers(users);
    const WideString wanted = Utf8ToWide(value);
    for (auto& user : users)
      if (CompareTextNoCase(user->Name, wanted) == 0)
        return std::move(user);
    return nullptr;
  }
  // Documents are found the same way, by reading all of them and comparing ids on this side.
  if (className == TTmDocumentObject::StaticClassName() && keyFields == "ID") {
    std::vector<std::unique_ptr<TTmDocumentObject>> documents;
    const std::int64_t session = session_;
    corba_module::TRecordHandler handler =
        Guarded([&](const corba_module::TStrings& n, const corba_module::TStrings& v) {
          documents.push_back(DocumentFromRecord(TRemoteRecord(n, v)));
          return true;
        });
    Remote(false, [&] { return server_->EnumObjects(session, "TMDocument", handler); });
    // Without a value the search is for id -1.
    const std::int64_t id = values.empty() ? -1 : values[0].AsInteger();
    for (auto& document : documents)
      if (document->Id == id) return std::move(document);
    return nullptr;
  }
  // Any other class or key gives null, so the caller cannot tell an unsupported lookup from one
  // that found nothing.
  return nullptr;
}

// ---- content ----

bool TTranslationMemoryClient::Translate(const WideString& text, const AnsiString& targetLanguage, TTmFuzzyType,
                                         double minMatch, TTmStatus minStatus, void* userData,
                                         const TTmTranslateCallback& callback, bool bidirectional,
                                         bool stopOnPerfect) {
  WideChar hotkey = 0;
  // The server gets the text and its hotkey as separate arguments.
  const WideString stripped = StripHotkey(text, hotkey);
  const TWireMinimum minimum = MinimumToWire(minMatch);
  const std::int64_t session = session_;
  // Called by the server for each match. One list of names serves both the source and the target
  // values, and only the target has its status read.
  corba_module::TMatchHandler handler =
      Guarded([&](const corba_module::TStrings& names, const corba_module::TStrings& source,
                  const corba_module::TStrings& target, double percent, bool) {
        auto native = SegmentFromRecord(TRemoteRecord(names, source), false);
        auto translation = SegmentFromRecord(TRemoteRecord(names, target), true);
        if (!callback) return true;
        // The server counts in percent and the callback in fractions: 85 becomes 0.85.
        return callback(userData, *this, *native, *translation, percent / 100);
      });
  return Remote(true, [&] {
    // The lowest status goes out one higher, matching the subtraction in SegmentFromRecord: 2 is
    // sent as 3.
    return server_->Translate(session, WideToUtf8(stripped), HotkeyText(hotkey), Language, targetLanguage,
                              minimum.MatchMode, minimum.Percent, static_cast<std::int32_t>(minStatus) + 1, handler,
                              bidirectional, stopOnPerfect);
  });
}

bool TTranslationMemoryClient::AddTranslation(const WideString& native, const WideString& translation,
                                              const TTmDocumentObject* document, const AnsiString& language,
                                              TTmStatus status, int) {
  WideChar nativeHotkey = 0, targetHotkey = 0;
  const WideString nativeText = StripHotkey(native, nativeHotkey);
  const WideString targetText = StripHotkey(translation, targetHotkey);
  // The document is identified by name, not by id; a null document is sent as an empty name.
  const std::string documentName = document ? WideToUtf8(document->Name) : std::string();
  const std::int64_t session = session_;
  // The server call reports trouble only by throwing, so reaching the end means the pair was
  // accepted.
  Remote(true, [&] {
    server_->AddTranslation(session, documentName, Language, WideToUtf8(nativeText), HotkeyText(nativeHotkey),
                            language, WideToUtf8(targetText), HotkeyText(targetHotkey),
                            static_cast<std::int32_t>(status) + 1);
  });
  return true;
}

std::unique_ptr<TTmDocumentObject> TTranslationMemoryClient::AddDocument(const WideString& name,
                                                                         const AnsiString& language,
                                                                         const WideString& description, int) {
  // Filled by the server with the new document's record, in the same names-and-values form as the
  // enumerations.
  corba_module::TStrings names, values;
  const std::int64_t session = session_;
  Remote(true, [&] {
    server_->AddDocument(session, WideToUtf8(name), language, WideToUtf8(description), names, values);
  });
  auto document = CreateTmObject<TTmDocumentObject>();
  // Only the name is taken from the reply, which may differ from the one asked for; it is also
  // what AddTranslation sends to identify the document.
  document->Name = TRemoteRecord(names, values).Value("NAME_");
  return document;
}

void TTranslationMemoryClient::AddBlockWord(const AnsiString& language, const WideString& word, int ref) {
  const std::int64_t session = session_;
  Remote(true, [&] {
    server_->AddBlockWord(session, language, WideToUtf8(word), static_cast<std::uint32_t>(ref));
  });
}

int TTranslationMemoryClient::AddObject(TTmBaseObject& record) {
  // Users are the only records that can be added through this generic entry; documents,
  // translations and block words have methods of their own.
  auto* user = dynamic_cast<TTmUserObject*>(&record);
  if (!user) Unsupported("Add object not implemented for: ", record.ClassName());
  corba_module::TStrings names, values;
  const std::int64_t session = session_;
  Remote(true, [&] {
    // The Password member is sent as the object holds it, so the caller must have set it in the
    // intended form.
    server_->AddUser(session, WideToUtf8(user->Name), user->Password, WideToUtf8(user->FullName), user->Active,
                     PolicyToWire(user->Policy), names, values);
  });
  const TRemoteRecord reply(names, values);
  // A reply without an id gives -1; otherwise the result is the id the server assigned.
  if (!reply.Has("ID_")) return -1;
  return StrToInt(reply.Value("ID_"));
}

bool TTranslationMemoryClient::UpdateObject(TTmBaseObject& record) {
  auto* user = dynamic_cast<TTmUserObject*>(&record);
  if (!user) Unsupported("Update object not implemented for: ", record.ClassName());
  const std::int64_t session = session_;
  Remote(true, [&] {
    // The server takes the user by id and receives the password, active flag and rights together.
    // A caller must fill all three, even to change one; the name and full name are not sent.
    server_->UpdateUser(session, user->Id, user->Password, user->Active, PolicyToWire(user->Policy));
  });
  return true;
}

bool TTranslationMemoryClient::DeleteObject(TTmBaseObject& record, void*, const TTmProgressCallback&) {
  {
    // Cleared before the server is called, so a thread polling GetProgress does not read the last
    // deletion's numbers as this one's.
    std::lock_guard<std::mutex> guard(ProgressLock());
    progressPosition_ = progressMaximum_ = 0;
    finished_ = false;
  }
  const std::int64_t session = session_;
  if (auto* document = dynamic_cast<TTmDocumentObject*>(&record)) {
    // These two handlers skip Guarded because they make no remote calls and only store values
    // under ProgressLock. They hold this pointer, so the client must outlive the deletion's
    // notifications.
    corba_module::TProgressHandler progress = [this](std::int64_t, std::int32_t position, std::int32_t maximum) {
      std::lock_guard<std::mutex> guard(ProgressLock());
      progressPosition_ = position;
      progressMaximum_ = maximum;
      return true;
    };
    corba_module::TFinishedHandler finished = [this](std::int64_t) {
      std::lock_guard<std::mutex> guard(ProgressLock());
      finished_ = true;
    };
    const std::int32_t id = document->Id;
    // The result is whether the server returned a nonzero number; finished_ is set separately, by
    // its own notification.
    return Remote(true, [&] { return server_->DeleteDocument(session, id, progress, finished); }) != 0;
  }
  if (auto* word = dynamic_cast<TTmBlockWordObject*>(&record)) {
    // The server wants a locale code where the object has a language id, so the code comes from
    // LanguageCache. If the id is not cached, the result is false and the server is not asked.
    AnsiString locale;
    bool known = false;
    for (const auto& language : LanguageCache)
      if (language->Id == word->LangId) {
        locale = language->GetLocaleCode();
        known = true;
        break;
      }
    if (!known) return false;
    const std::string data = WideToUtf8(word->Data);
    Remote(true, [&] { server_->DeleteBlockWord(session, locale, data); });
    return true;
  }
  Unsupported("Delete object not implemented for: ", record.ClassName());
}

bool TTranslationMemoryClient::GetProgress(int& position, int& count) {
  // One lock for all three values, so position, maximum and the finished flag belong to the same
  // moment. Before the first notification of a deletion they read 0, 0 and false.
  std::lock_guard<std::mutex> guard(ProgressLock());
  position = progressPosition_;
  count = progressMaximum_;
  return finished_;
}

// ---- existence ----

bool RemoteTranslationMemoryExists(const TGsDatabase& database) {
  bool found = false;
  try {
    StartBrokerThread(WideToUtf8(database.GetDatabaseAddress()), WideToUtf8(database.GetDatabaseName()));
  } catch (const ECancelException&) {
    // A cancel goes on to the caller; it must not be taken for an absent memory as other
    // exceptions are.
    throw;
  } catch (const Exception&) {
    // A failed start counted no user, so there is nothing to stop here.
    return false;
  }
  // The list belongs to the broker, so it is searched before the use is given back below. No login
  // takes place: the server's name in the listing is enough.
  if (const std::vector<std::string>* names = GetServerNames())
    for (const std::string& name : *names)
      if (SameLocaleText(name, kServerName)) found = true;
  // Matches the start above. If no client is running, this shuts the broker down again.
  StopBrokerThread();
  return found;
}

}  // namespace gs
