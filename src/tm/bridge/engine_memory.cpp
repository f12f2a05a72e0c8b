/*
 * Runs a configured translation memory on an engine. Open makes the engine from the connection in
 * database_, hands it its settings and logs in. From then on tm_ holds it, and lookups and
 * additions go to it directly, so they need an open memory, while the upkeep calls that need one
 * throw through OpenEngine. document_ is the document that additions are filed under, and it is
 * dropped before the engine disconnects or clears its tables. The rest reads and writes the
 * memory's entry in the options file, starts the manager program on it and supplies the default
 * memory.
 */
#include "tm/bridge/engine_memory.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "foundation/program_folders.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "project/document/translation_strings.h"
#include "tm/bridge/tm_front_end.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/process.h"
#include "platform/registry_store.h"
#include "platform/secret_store.h"
#include "platform/unicode.h"
#include "db/password_cipher.h"
#include "tm/engine/correlator_component.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_file_strings.h"
#include "tm/engine/tm_handoff.h"
#include "tm/engine/tm_local.h"

namespace gs {

TEngineTranslationMemory::TEngineTranslationMemory(std::unique_ptr<TGsDatabase> database, TTmOptions options,
                                                   bool isDefault)
    : database_(std::move(database)), options_(options), isDefault_(isDefault) {}

// Close talks to the engine and may throw. An exception leaving a destructor would end the
// program, so it is swallowed here.
TEngineTranslationMemory::~TEngineTranslationMemory() {
  try {
    Close();
  } catch (...) {
  }
}

// Does nothing on a connected memory. A refused log-in discards the engine before throwing, so
// IsOpen stays false and a later call starts afresh.
void TEngineTranslationMemory::Open(bool createIfMissing, bool prompt) {
  if (IsOpen()) return;
  // The similarity component registered on the machine scores the matches;
  // without one the memory's own correlator does.
  std::shared_ptr<TTmCorrelator> correlator;
  {
    // The inner block ends the registry access before the engine is made and before a log-in that
    // may wait for the user.
    TRegistryStoreAccess registry = DefaultRegistryStore();
    correlator = CreateTranslationCorrelator(*registry);
  }
  tm_ = CreateTranslationMemory(Language, correlator, *database_, options_, createIfMissing);
  // A null result means that there is no engine for this database type, and the message names the
  // type.
  if (!tm_)
    throw TmException(STmEngineNotAvailable, {Utf8ToWide(DatabaseData(database_->GetDatabaseType()).DisplayName)});
  // The handler captures this object, so the engine must not report errors after the object is
  // gone.
  tm_->SetOnError([this](IGsTranslationMemory&, const WideString& message) { ReportError(message); });
  std::error_code ec;
  // The error code form keeps a folder that can't be made from throwing, and the opening goes on.
  std::filesystem::create_directories(StemMapFolder(), ec);
  // These properties are set ahead of the log-in so that the engine has them when it connects. The
  // threshold belongs to the owning list; a memory in no list leaves the engine's own value.
  tm_->SetProperty("MapName", TGsValue::Wide(Utf8ToWide(StemMapFile(Name))));
  tm_->SetProperty("Mapped", TGsValue::Integer(Mapped ? 1 : 0));
  if (TTranslationMemories* owner = GetOwner()) tm_->SetProperty("Threshold", TGsValue::Integer(owner->Threshold));
  // The log-in works on copies. The user name is taken back only after success, so a failed
  // attempt leaves the configured one unchanged.
  WideString user = UserName, password = Password;
  const bool loggedIn = tm_->Login(user, password, prompt);
  if (!loggedIn || !tm_->IsConnected()) {
    tm_.reset();
    throw TmException(STmCouldNotLogIn);
  }
  UserName = user;
  // From here on the options are those the engine reports, not those given to the constructor.
  // Clear later hands them to DropTables.
  options_ = tm_->GetOptions();
}

// Can be called repeatedly: without an engine only the document is dropped.
void TEngineTranslationMemory::Close() {
  document_.reset();
  if (!tm_) return;
  tm_->Disconnect(true);
  tm_.reset();
}

// Takes the matching rules from the owning list at each call, so a changed setting applies to the
// next lookup. A memory in no list uses the fixed values below. There is no check for an engine
// here; the memory must be open.
void TEngineTranslationMemory::EngineTranslate(const WideString& text, const AnsiString& nativeCode,
                                               const AnsiString& translationCode, const TMatchHandler& onMatch) {
  // An empty code leaves the engine on the language it was last set to.
  if (!nativeCode.empty()) tm_->SetLanguage(nativeCode);
  const TTranslationMemories* owner = GetOwner();
  const TTmFuzzyType matchType = owner ? owner->MatchType : fmtPercentage;
  const double minimum = owner ? owner->MinimumMatch : 1.0;
  const TTmStatus minStatus = owner ? owner->MinimumTmStatus : tmsQA;
  const bool bidirectional = owner ? owner->Bidirectional : true;
  const bool stopOnPerfect = owner ? owner->StopOnPerfect : false;
  tm_->Translate(
      text, translationCode, matchType, minimum, minStatus, nullptr,
      [&](void*, IGsTranslationMemory&, const TTmSegmentObject& source, const TTmSegmentObject& translation,
          double score) {
        // Engine scores are fractions and the project counts in percent, so a score of 0.85 is
        // passed on as 85. The handler's answer goes back to the engine.
        return onMatch(TTmTranslation{source.SegmentDisplayText(), translation.SegmentDisplayText(), score * 100});
      },
      bidirectional, stopOnPerfect);
}

// The pair is filed under document_, as set by EngineBeginDocument, and not by the name passed in.
// When no document has been begun the engine gets null.
bool TEngineTranslationMemory::EngineAddTranslation(const WideString& native, const AnsiString& nativeCode,
                                                    const WideString& translation, const AnsiString& translationCode,
                                                    TTmStatus status, const WideString&) {
  if (!nativeCode.empty()) tm_->SetLanguage(nativeCode);
  return tm_->AddTranslation(native, translation, document_.get(), translationCode, status, -1);
}

// Finds the document by name or adds it. The old one is dropped first, so a failure leaves no
// document rather than the previous one, and later pairs can't be filed under the wrong name.
void TEngineTranslationMemory::EngineBeginDocument(const WideString& name, const AnsiString& nativeCode) {
  document_.reset();
  auto existing = [&] {
    auto found = tm_->Find("TTmDocumentObject", "NAME", {TGsValue::Wide(name)}, true);
    if (auto* document = dynamic_cast<TTmDocumentObject*>(found.get())) {
      // Ownership moves only once the cast has succeeded. An object of another type stays with
      // found and is freed there.
      found.release();
      document_.reset(document);
    }
    return document_ != nullptr;
  };
  if (existing()) return;
  try {
    document_ = tm_->AddDocument(name, nativeCode.empty() ? Language : nativeCode, WideString(), 0);
  } catch (const ECancelException&) {
    // A cancel goes straight up and is not taken for a clash with another process.
    throw;
  } catch (const Exception&) {
    // Another process may have added the same document since the look-up.
    if (!existing()) throw;
  }
}

void TEngineTranslationMemory::EngineEndDocument() { document_.reset(); }

void TEngineTranslationMemory::EngineBeginBatch() {
  if (tm_) tm_->BeginBatch();
}

void TEngineTranslationMemory::EngineEndBatch() {
  if (tm_) tm_->EndBatch();
}

// ---- upkeep ----

IGsTranslationMemory& TEngineTranslationMemory::OpenEngine() const {
  // IsOpen also tests the connection, so an engine that exists but is no longer connected throws
  // here too.
  if (!IsOpen()) throw TmException(STmNotAvailable);
  return *tm_;
}

// Gives the engine no callback when nobody listens. Otherwise the listener's answer is returned to
// the engine.
TTmProgressCallback TEngineTranslationMemory::ProgressCallback() {
  if (!OnProgress) return nullptr;
  return [this](void*, IGsTranslationMemory&, const WideString& text, int position, int maximum) {
    return OnProgress(text, position, maximum);
  };
}

void TEngineTranslationMemory::GetDocuments(TTmDocumentList& list) {
  // Cleared before the check for an open memory, so the list is empty even when that check throws.
  list.clear();
  OpenEngine().Enumerate("TTmDocumentObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& r) {
    const auto& document = static_cast<const TTmDocumentObject&>(r);
    list.push_back(TTmDocument{document.Id, document.Name});
    return true;
  });
}

// Returns false for an unknown id. The call blocks until the engine reports that it has finished,
// asking every 25 milliseconds.
bool TEngineTranslationMemory::RemoveDocument(int id) {
  IGsTranslationMemory& tm = OpenEngine();
  std::unique_ptr<TTmBaseObject> document = tm.Find("TTmDocumentObject", "ID", {TGsValue::Integer(id)}, false);
  if (!document) return false;
  // Additions must not be filed under a document that is being removed, so the current one is let
  // go before the deletion.
  if (CurrentTmDocumentId() == id) document_.reset();
  const bool removed = tm.DeleteObject(*document, nullptr, ProgressCallback());
  // An engine that removes in the background reports until it is done.
  int position = 0, maximum = 0;
  while (!tm.GetProgress(position, maximum)) {
    if (OnProgress) OnProgress(WideString(), position, maximum);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return removed;
}

int TEngineTranslationMemory::CurrentTmDocumentId() const { return document_ ? document_->Id : -1; }

// Codes are compared whole: "en" does not find a stored "en-US".
int TEngineTranslationMemory::FindLanguageId(const AnsiString& code, bool add) {
  IGsTranslationMemory& tm = OpenEngine();
  std::vector<std::unique_ptr<TTmLanguageObject>> languages;
  tm.GetLanguages(languages, true);
  for (const auto& language : languages)
    if (language->GetLocaleCode() == code) return language->Id;
  if (!add) return -1;
  auto language = CreateTmObject<TTmLanguageObject>();
  language->SetLocaleCode(code);
  // The new id is read from the object itself after the engine has added it; a negative answer
  // means that the addition failed.
  return tm.AddObject(*language) < 0 ? -1 : language->Id;
}

void TEngineTranslationMemory::GetLanguageCodes(std::vector<AnsiString>& codes) {
  std::vector<std::unique_ptr<TTmLanguageObject>> languages;
  OpenEngine().GetLanguages(languages, true);
  for (const auto& language : languages) codes.push_back(language->GetLocaleCode());
}

void TEngineTranslationMemory::GetBlockWords(const AnsiString& languageCode, std::vector<WideString>& words) {
  words.clear();
  const int id = FindLanguageId(languageCode, false);
  if (id < 0) return;
  // tm_ can be used directly because FindLanguageId has already thrown if the memory is closed.
  tm_->EnumerateByKey(
      "TTmBlockWordObject", "LANGID", {TGsValue::Integer(id)}, nullptr,
      [&](void*, IGsTranslationMemory&, TTmBaseObject& r) {
        const WideString& word = static_cast<const TTmBlockWordObject&>(r).Data;
        // A word stored more than once is listed once, at its first position.
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        return true;
      },
      false, false);
}

void TEngineTranslationMemory::AddBlockWord(const AnsiString& languageCode, const WideString& word) {
  OpenEngine().AddBlockWord(languageCode, word, 0);
}

// The word is described by language id and text alone, without looking up its row first. A
// language the memory doesn't hold is no error.
void TEngineTranslationMemory::RemoveBlockWord(const AnsiString& languageCode, const WideString& word) {
  const int id = FindLanguageId(languageCode, false);
  if (id < 0) return;
  auto blockWord = CreateTmObject<TTmBlockWordObject>();
  blockWord->LangId = id;
  blockWord->Data = word;
  tm_->DeleteObject(*blockWord, nullptr, nullptr);
}

void TEngineTranslationMemory::ClearBlockWords(const AnsiString& languageCode) {
  // Asking without add keeps a clearing from creating the language it was meant to empty.
  const int id = FindLanguageId(languageCode, false);
  if (id < 0) return;
  tm_->DeleteWhere("TTmBlockWordObject", "LANGID", {TGsValue::Integer(id)}, nullptr, nullptr);
}

void TEngineTranslationMemory::ReloadBlockWords() {
  // The stemmer keeps its own copy of the list, read when the memory opened.
  if (IsOpen()) tm_->Refresh(false);
}

// A wrong name or password returns false and leaves the session as it was. After that check the
// old session is ended, so true says only that the user was accepted; IsOpen tells whether the new
// log-in succeeded.
bool TEngineTranslationMemory::SetDefaultUser(const WideString& name, const WideString& password) {
  IGsTranslationMemory& tm = OpenEngine();
  if (!tm.FindUser(name, password)) return false;
  document_.reset();
  tm.Disconnect(true);
  UserName = name;
  Password.clear();
  WideString user = UserName, entered = Password;
  // The log-in asks for the password of the user now chosen.
  if (tm.Login(user, entered, true) && tm.IsConnected()) {
    UserName = user;
    Password = entered;
    options_ = tm.GetOptions();
  }
  return true;
}

bool TEngineTranslationMemory::ChangePassword(const WideString& oldPassword, const WideString& newPassword) {
  return OpenEngine().ChangePassword(oldPassword, newPassword);
}

// A closed memory answers false instead of throwing.
bool TEngineTranslationMemory::IsAdministrator() const {
  return IsOpen() && (tm_->GetUserRights() & tmrAdministrator) != 0;
}

void TEngineTranslationMemory::Clear() {
  IGsTranslationMemory& tm = OpenEngine();
  // The current document's record goes with the tables, so it must not be used for later
  // additions.
  document_.reset();
  tm.DropTables(options_, nullptr, ProgressCallback());
}

void TEngineTranslationMemory::Repair() {
  // A closed memory is opened for the repair. The log-in may prompt, but a missing memory is not
  // to be created.
  if (!IsOpen()) Open(false, true);
  OpenEngine().Repair(nullptr, ProgressCallback());
}

// ---- the memory manager ----

std::string TEngineTranslationMemory::MemvaultPath() { return ProgramFilePath("memvault"); }

namespace {

// Raises the windows of a running program where the desktop offers a way
// to (an X display with xdotool); elsewhere the manager stays where it is,
// and without xdotool the user is told why.
void BringProcessToFront(int pid) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return;
  const TProcessResult r =
      ExecuteProcess("xdotool", {"search", "--pid", std::to_string(pid), "windowactivate"}, "", rpWait, true);
  // Only a failure to start xdotool is reported, not a search that finds no window.
  if (!r.started) UserInterface().ShowInformation(Format(STmManagerNotRaised, {u"xdotool"}));
}

}  // namespace

bool TEngineTranslationMemory::OpenInMemvault() {
  if (IsMemvaultRunning()) {
    BringProcessToFront(managerPid_);
    return false;
  }
  // The ended manager is forgotten before the steps that can throw, so a failed start leaves no
  // stale process id behind.
  managerRunning_.reset();
  managerPid_ = 0;
  const std::string program = MemvaultPath();
  if (::access(program.c_str(), X_OK) != 0) throw TmException(Format(STmManagerNotInstalled, {Utf8ToWide(program)}));
  const std::string handOff = WriteManagerHandOff(Engine(), UserName, Name);
  TProcessResult started = ExecuteProcess(program, {handOff}, std::string(), rpDetached, false);
  if (!started.started) {
    std::error_code ec;
    // The error code form keeps a failed removal from hiding the start error thrown next.
    std::filesystem::remove(handOff, ec);
    throw TmException(Format(STmManagerNotStarted, {Utf8ToWide(program), Utf8ToWide(std::strerror(started.startError))}));
  }
  managerPid_ = started.pid;
  // The flag is shared, so it outlives this memory if the manager is still running when the memory
  // is destroyed.
  managerRunning_ = started.running;
  return true;
}

namespace {

// Compares by spelling only: ASCII case, trailing separators and backslashes in the first name
// don't count, but links are not resolved. "/Data\TM/" matches "/data/tm": the last slash goes,
// both have eight characters, and the backslash reads as a slash. A lone "/" is kept.
bool SameFolderName(const WideString& a, const std::string& b) {
  std::string x = WideToUtf8(a), y = b;
  while (x.size() > 1 && (x.back() == '/' || x.back() == '\\')) x.pop_back();
  while (y.size() > 1 && y.back() == '/') y.pop_back();
  // Equal lengths are also what keeps the index into y within range below.
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    char c = x[i] == '\\' ? '/' : x[i];
    if (AsciiLower(c) != AsciiLower(y[i])) return false;
  }
  return true;
}

// A reference into the secret store, or the older enciphered form keyed by
// the user name.
WideString StoredPassword(const WideString& stored, const WideString& user) {
  if (stored.empty()) return WideString();
  const std::string text = WideToUtf8(stored);
  // A reference whose secret is no longer in the store gives an empty password, not an error.
  if (IsSecretReference(text)) return SecretStore().Get(text).value_or(WideString());
  return Utf8ToWide(DecryptString(text, WideToUtf8(user), true));
}

}  // namespace

void TEngineTranslationMemory::WriteItem(TGsXmlFile& xml) const {
  TGsXmlAttributes a;
  // These defaults must match those in ReadItem. A value equal to its default is left out, so the
  // language "en" is not written and reading has to supply it again.
  a.WriteString(u"name", Name, LoadResString(SEmbeddedMemory));
  a.WriteString(u"language", Utf8ToWide(Language), u"en");
  a.WriteString(u"username", UserName, TTmTranslationMemory::kDefaultUserName);
  a.WriteBoolean(u"mapped", Mapped, true);
  if (!Password.empty()) {
    // The secret is stored on the first write and again only after the password has changed; other
    // writes reuse the reference. The two cached fields are mutable because writing is const.
    if (passwordReference_.empty() || referencedPassword_ != Password) {
      passwordReference_ = SecretStore().Put(Password);
      referencedPassword_ = Password;
    }
    a.WriteString(u"password", Utf8ToWide(passwordReference_));
  }
  xml.WriteStartTag(u"item", &a);
  TGsXmlAttributes db;
  database_->WriteToAttributes(db);
  xml.WriteEmptyTag(u"database", &db);
  xml.WriteEndTag();
}

std::unique_ptr<TEngineTranslationMemory> TEngineTranslationMemory::ReadItem(const TGsXmlTag& item, bool first) {
  auto database = std::make_unique<TGsDatabase>();
  bool hasDatabase = false;
  for (int i = 0; i < item.ChildCount(); ++i) {
    const TGsXmlTag& child = *item.GetChild(i);
    if ((child.Kind == xnElement || child.Kind == xnEmptyElement) && child.Name == u"database") {
      database->ReadFromAttributes(child.Attributes);
      hasDatabase = true;
      // Only the first database child counts.
      break;
    }
  }
  if (!hasDatabase) database->SetDatabaseName(Utf8ToWide(DefaultMemoryFolder()));
  // The type is read now because the database is moved into the memory below, which leaves this
  // pointer null.
  const TGsDatabaseType type = database->GetDatabaseType();
  // All three conditions are needed: the same folder further down the list, or under another
  // database type, does not make a default memory.
  const bool isDefault = first && type == dtDBISAM && SameFolderName(database->GetDatabaseName(), DefaultMemoryFolder());
  auto memory = std::make_unique<TEngineTranslationMemory>(std::move(database), GetDefaultTmOptions(type), isDefault);
  const TGsXmlAttributes& a = item.Attributes;
  memory->Name = a.ReadString(u"name", LoadResString(SEmbeddedMemory));
  memory->Language = WideToUtf8(a.ReadString(u"language", u"en"));
  memory->UserName = a.ReadString(u"username", TTmTranslationMemory::kDefaultUserName);
  memory->Mapped = a.ReadBoolean(u"mapped", true);
  // Must come after the user name is read, since the older form of the password is deciphered with
  // it.
  memory->Password = StoredPassword(a.ReadString(u"password"), memory->UserName);
  return memory;
}

void RegisterEngineTranslationMemories() {
  RegisterMemoryFrontEnd();
  SetTranslationMemoryItemReader([](const TGsXmlTag& item, bool first) -> std::unique_ptr<TTranslationMemory> {
    return TEngineTranslationMemory::ReadItem(item, first);
  });
}

// Only the name is set here; language, user name and mapping keep the values a new memory starts
// with. Nothing is opened yet.
std::unique_ptr<TEngineTranslationMemory> CreateDefaultTranslationMemory() {
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(DefaultMemoryFolder()), u"", u"", u"", u"", false);
  auto memory = std::make_unique<TEngineTranslationMemory>(std::move(db), GetDefaultTmOptions(dtDBISAM), true);
  memory->Name = LoadResString(SEmbeddedMemory);
  return memory;
}

void EnsureDefaultTranslationMemory(TTranslationMemories& memories) {
  // A list that holds some other memory is left as it is, but the component below is installed in
  // either case.
  if (memories.Count() == 0) memories.Add(CreateDefaultTranslationMemory());
  // What the set-up of a new user registers, as the install does on the
  // system the product comes from: the similarity component of the memories.
  TRegistryStoreAccess registry = DefaultRegistryStore();
  InstallCorrelatorComponent(*registry);
}

}  // namespace gs
