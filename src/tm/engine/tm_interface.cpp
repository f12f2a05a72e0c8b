/*
 * Implements what the storage engines share. The public record operations first check the
 * logged-in user's rights, then pass the work to protected virtuals such as InsertRecord or
 * FirstRecord, which the engines supply. Login finds the user before it connects, and Reconnect
 * repeats that with the remembered name and password, so a Login must have succeeded first.
 * Translate resolves the target language, lets Search gather candidates in Matches, sorts them and
 * has the engine emit their translations. A refused right goes through ReportError, which throws
 * when no error event is set, so callers must expect both a failure value and an exception.
 */
#include "tm/engine/tm_interface.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/char_utils.h"
#include "foundation/debug_log.h"
#include "foundation/scope_exit.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/login_dialogs.h"
#include "tm/engine/tm_common.h"
#include "tm/engine/tm_engine_strings.h"

namespace gs {

namespace {

// Folds only A to Z, by adding 32 ('A' 65 becomes 'a' 97). Other bytes must be equal, so the
// result does not depend on the system's locale.
bool InterfaceSameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Takes the lowest byte as major, the next as minor and the upper two as build: 0x00070205 gives
// 5, 2 and 7, shown as 5.02.007.
WideString TmVersionText(std::uint32_t version) {
  return Format(u"%d.%.2d.%.3d", {static_cast<int>(version & 0xFF), static_cast<int>((version >> 8) & 0xFF),
                                  static_cast<int>(version >> 16)});
}

TTmTranslationMemory::TTmTranslationMemory(const AnsiString& language, TTmOptions options)
    : Options(options), Language(language), Correlator(std::make_shared<TTmCorrelator>()) {
  // A virtual call from a constructor runs this class's version, because the engine's part does
  // not exist yet; an engine's override of InitLanguageTools takes no part here.
  if (Options & tmoFuzzy) {
    InitLanguageTools(Language);
    Mapped = true;
  }
}

TTmTranslationMemory::~TTmTranslationMemory() = default;

void TTmTranslationMemory::InitLanguageTools(const AnsiString& language) {
  // The segmenter is built with a raw pointer to charSet_, so it goes before the character set is
  // replaced. The members are declared in an order that destroys them the same way.
  segmenter_.reset();
  stemmer_ = TTmStemmerFactory::Instance().CreateStemmer(language);
  charSet_ = TWCharSetFactory::CreateCharSet(language);
  segmenter_ = std::make_unique<TTmSegment>(nullptr, stemmer_, nullptr, charSet_.get());
}

void TTmTranslationMemory::GetRegisteredLocales(std::vector<AnsiString>& list) {
  TTmStemmerFactory::Instance().EnumerateLanguages(list);
}

void TTmTranslationMemory::SetLanguage(const AnsiString& language) {
  // An empty code or the present language changes nothing, which spares rebuilding the language
  // tools and the engine's update of its native language.
  if (language.empty() || language == Language) return;
  Language = language;
  if (Options & tmoFuzzy) InitLanguageTools(Language);
  UpdateNativeLanguage();
}

bool TTmTranslationMemory::HasRight(std::uint8_t rights) const {
  if (!(Options & tmoMultiUser)) return true;
  // Nobody logged in may do nothing in a memory with users.
  if (!User) return false;
  // Every requested bit must be present: a policy of 5 (read and insert) refuses 3 (read and
  // update), since 5 & 3 is 1.
  return (User->Policy & rights) == rights;
}

// Returns false only if an error event took the message; without one ReportError throws and the
// caller's return line is not reached.
bool TTmTranslationMemory::CheckRight(std::uint8_t rights) {
  if (HasRight(rights)) return true;
  ReportError(LoadResString(STmNoPermission));
  return false;
}

void TTmTranslationMemory::ReportError(const WideString& message) {
  if (OnError) {
    OnError(*this, message);
    return;
  }
  // Without an error event the message is raised, so a program without
  // a user interface still sees it.
  throw TmException(message);
}

bool TTmTranslationMemory::IsMapping() const { return false; }

TTmLock TTmTranslationMemory::AcquireNamedLock(const char* className, int waitMs) const {
  return CreateTmLock(LockKey(), className, waitMs);
}

WideString TTmTranslationMemory::DefaultCredentialsPassword() const { return WideString(); }

// The upper-cased name makes "Anna" and "ANNA" share one key, and the LockKey prefix keeps equal
// names of different memories apart where their lock keys differ.
std::string TTmTranslationMemory::BackoffKey(const WideString& userName) const {
  WideString upper = userName;
  for (char16_t& c : upper) c = UpCaseChar(c);
  return LockKey() + "|" + WideToUtf8(upper);
}

// Looks up the user first and connects only when one is found. A single-user memory uses the
// built-in user and ignores the arguments. With prompt set but no dialog registered, the arguments
// are used as they are. Both arguments are also outputs of the dialog path.
bool TTmTranslationMemory::Login(WideString& userName, WideString& password, bool prompt) {
  if (IsConnected()) return true;
  User.reset();
  if (!(Options & tmoMultiUser)) {
    User = FindUser(kDefaultUserName, DefaultCredentialsPassword());
  } else if (!prompt) {
    User = FindUser(userName, password);
    if (User) RememberSessionPassword(password);
  } else {
    auto dialog = Dialogs().TryCreate<IGsPasswordDialog>();
    if (!dialog) {
      User = FindUser(userName, password);
      if (User) RememberSessionPassword(password);
    } else {
      dialog->SetUserName(userName);
      dialog->SetPassword(password);
      dialog->SetSavePassword(!password.empty());
      // Asks again after each failed look-up until a user is found or the dialog is cancelled.
      // Cancelling returns false without an error message and leaves the caller's name and
      // password unchanged.
      for (;;) {
        if (!dialog->Execute()) return false;
        const WideString name = dialog->GetUserName(), entered = dialog->GetPassword();
        User = FindUser(name, entered);
        if (User) {
          RememberSessionPassword(entered);
          // Hands back the name as the user record spells it. The password goes back only if the
          // user chose to save it, and is empty otherwise; the session keeps the entered one
          // either way, for Reconnect.
          userName = User->Name;
          password = dialog->GetSavePassword() ? entered : WideString();
          break;
        }
      }
    }
  }
  if (!User) {
    ReportError(LoadResString(STmUserNotFound));
    return false;
  }
  Connect();
  const bool connected = IsConnected();
  if (connected) ReloadLanguages();
  return connected;
}

bool TTmTranslationMemory::Reconnect() {
  if (!Exists()) {
    ReportError(LoadResString(STmDoesNotExist));
    return false;
  }
  if (IsConnected()) return true;
  // A session whose user was not found (or whose password was wrong)
  // logs nobody in.
  if (!User) {
    ReportError(LoadResString(STmCouldNotLogIn));
    return false;
  }
  WideString name = kDefaultUserName, password = DefaultCredentialsPassword();
  if (Options & tmoMultiUser) {
    // Copied before User is reset below, because the record that holds the name is destroyed
    // there.
    name = User->Name;
    password = SessionPassword();
  }
  // If the look-up now fails, User stays empty and further calls to Reconnect are refused until a
  // Login finds a user.
  User.reset();
  User = FindUser(name, password);
  if (!User) {
    ReportError(LoadResString(STmCouldNotLogIn));
    return false;
  }
  Connect();
  return IsConnected();
}

void TTmTranslationMemory::Disconnect(bool releaseLocks) {
  // The locks are released while the connection is still open, since CloseConnection follows.
  if (releaseLocks && IsConnected()) ReleaseLocks(-1);
  CloseConnection();
}

void TTmTranslationMemory::Refresh(bool restartMapping) {
  ReloadBlockList();
  if (restartMapping) StartMapping();
}

void TTmTranslationMemory::Repair(void* userData, const TTmProgressCallback& callback) {
  if (!CheckRight(tmrAdministrator)) return;
  RepairStorage(userData, callback);
}

// The default for engines without a repair of their own; Repair reaches it only after the
// administrator check.
void TTmTranslationMemory::RepairStorage(void*, const TTmProgressCallback&) {
  throw TmException(STmCannotRepair);
}

void TTmTranslationMemory::DropTables(TTmOptions, void* userData, const TTmProgressCallback& callback) {
  if (!CheckRight(tmrAdministrator)) return;
  ClearTables(userData, callback);
}

// The order of the tests matters: an unconnected memory reports its options as not available even
// if Options holds bits.
WideString TTmTranslationMemory::GetOptionsText() const {
  if (!IsConnected()) return LoadResString(STmOptionsNotAvailable);
  if (!Options) return LoadResString(STmOptionsNone);
  WideString text;
  if (Options & tmoMultiUser) text = LoadResString(STmOptionMultiUser);
  if (Options & tmoFuzzy) {
    const WideString fuzzy = LoadResString(STmOptionFuzzy);
    text = text.empty() ? fuzzy : Format(STmOptionsJoin, {text, fuzzy});
  }
  return text;
}

std::unique_ptr<TTmBaseObject> TTmTranslationMemory::CreateObject(std::string_view className) {
  return CreateTmObjectOfClass(className);
}

void TTmTranslationMemory::AddBlockWord(const AnsiString& language, const WideString& word, int ref) {
  if (!CheckRight(tmrInsert)) return;
  auto blockWord = CreateTmObject<TTmBlockWordObject>();
  // -1 marks a language not yet in the cache; the codes are compared ignoring ASCII case.
  int languageId = -1;
  for (const auto& cached : LanguageCache)
    if (InterfaceSameAscii(cached->GetLocaleCode(), language)) {
      languageId = cached->Id;
      break;
    }
  if (languageId < 0) {
    auto record = CreateTmObject<TTmLanguageObject>();
    record->SetLocaleCode(language);
    AddObject(*record);
    // Brings the new language into the cache, so the next word of the same language finds it and
    // adds no second record.
    ReloadLanguages();
    languageId = record->Id;
  }
  blockWord->LangId = languageId;
  blockWord->Data = word;
  blockWord->Count = ref;
  AddObject(*blockWord);
}

namespace {

// Users' rows carry the rights themselves: only an administrator changes
// them, whatever rights the change of another row would need.
std::uint8_t RightsToChange(const TTmBaseObject& record, std::uint8_t rights) {
  // Adding a user needs 4 | 128 = 132, and HasRight demands both bits.
  return dynamic_cast<const TTmUserObject*>(&record) ? static_cast<std::uint8_t>(rights | tmrAdministrator) : rights;
}

}  // namespace

// Completes a record before the engine stores it: the id, then the author or editor, then the
// node. Returns the record's id, or -1 when the right is missing or the record has no id.
int TTmTranslationMemory::AddObject(TTmBaseObject& record) {
  if (!CheckRight(RightsToChange(record, tmrInsert))) return -1;
  int result = -1;
  if (auto* identified = dynamic_cast<TTmIdObject*>(&record)) {
    // Only -1 asks for a new id; a record that comes with one keeps it.
    if (identified->Id == -1) identified->Id = NextId(record.TableName);
    result = identified->Id;
  }
  const int userId = User ? User->Id : -1;
  if (auto* authored = dynamic_cast<TTmAuthoredObject*>(&record))
    authored->AuthorId = userId;
  else if (auto* edited = dynamic_cast<TTmEditObject*>(&record))
    edited->SetEditorId(userId);
  // Must follow the id assignment: a record without a node becomes its own, so a new Id of 42
  // gives Node 42.
  if (auto* stemmed = dynamic_cast<TTmStemmedObject*>(&record); stemmed && stemmed->Node == -1)
    stemmed->Node = stemmed->Id;
  InsertRecord(record);
  // Read again because InsertRecord gets the record by reference and may change its id.
  if (auto* identified = dynamic_cast<TTmIdObject*>(&record)) result = identified->Id;
  return result;
}

// A null result means either no such record or, with an error event set, a missing right.
std::unique_ptr<TTmBaseObject> TTmTranslationMemory::Find(std::string_view className, const std::string& keyFields,
                                                          const TGsValues& values, bool caseInsensitive) {
  if (!CheckRight(tmrRead)) return nullptr;
  return FindRecord(className, keyFields, values, caseInsensitive);
}

void TTmTranslationMemory::EnumerateByKey(std::string_view className, const std::string& keyFields,
                                          const TGsValues& values, void* userData, const TTmEnumCallback& callback,
                                          bool lock, bool caseInsensitive) {
  if (!CheckRight(tmrRead)) return;
  // Declared before the scope guard, so on leaving, even by an exception, mapping resumes first
  // and the lock is released after it.
  TTmLock held;
  if (lock) held = AcquireNamedLock(std::string(className).c_str());
  PauseMapping();
  TGsScopeExit resume([this] { ResumeMapping(); });
  EnumerateRecords(className, keyFields, values, userData, callback, caseInsensitive);
}

bool TTmTranslationMemory::FindFirst(TTmBaseObject& record) {
  if (!CheckRight(tmrRead)) return false;
  return FirstRecord(record);
}

bool TTmTranslationMemory::FindNext(TTmBaseObject& record) {
  if (!CheckRight(tmrRead)) return false;
  return NextRecord(record);
}

bool TTmTranslationMemory::UpdateObject(TTmBaseObject& record) {
  if (!CheckRight(RightsToChange(record, tmrUpdate))) return false;
  UpdateRecord(record);
  return true;
}

bool TTmTranslationMemory::DeleteObject(TTmBaseObject& record, void* userData, const TTmProgressCallback& callback) {
  if (!CheckRight(RightsToChange(record, tmrDelete))) return false;
  return DeleteRecord(record, false, userData, callback);
}

void TTmTranslationMemory::DeleteWhere(std::string_view className, const std::string& keyFields,
                                       const TGsValues& values, void* userData, const TTmProgressCallback& callback) {
  // Only a class name is at hand here, so RightsToChange cannot be used; the name applies the same
  // rule, 8 | 128 = 136 for users.
  if (!CheckRight(className == "TTmUserObject" ? tmrDelete | tmrAdministrator : tmrDelete)) return;
  DeleteRecords(className, keyFields, values, userData, callback);
}

// Reports 100 of 100, that is finished, for engines with no running work to tell of.
bool TTmTranslationMemory::GetProgress(int& position, int& count) {
  position = count = 100;
  return true;
}

// -1 stands for a missing right, which keeps it apart from a true count of 0.
int TTmTranslationMemory::Count(int tableIndex, const std::string& keyFields, const std::string& op,
                                const TGsValues& values) {
  if (!CheckRight(tmrRead)) return -1;
  return CountRecords(tableIndex, keyFields, op, values);
}

void TTmTranslationMemory::ReassignUser(const TTmUserObject* fromUser, const TTmUserObject* toUser) {
  // Moving other users' work is an administrator's task.
  if (!CheckRight(tmrRead | tmrUpdate | tmrAdministrator)) return;
  if (!fromUser) return;
  // Without a receiver the work goes to the logged-in user; with nobody logged in nothing is
  // moved.
  const TTmUserObject* target = toUser ? toUser : User.get();
  if (!target) return;
  TTmLock lock = AcquireNamedLock(nullptr);
  ReassignRecords(fromUser->Id, target->Id);
}

void TTmTranslationMemory::Enumerate(std::string_view className, bool lock, void* userData,
                                     const TTmEnumCallback& callback) {
  if (!CheckRight(tmrRead)) return;
  EnumerateAll(className, lock, userData, callback);
}

void TTmTranslationMemory::EnumerateAll(std::string_view className, bool lock, void* userData,
                                        const TTmEnumCallback& callback) {
  TTmLock held;
  if (lock) held = AcquireNamedLock(std::string(className).c_str());
  PauseMapping();
  TGsScopeExit resume([this] { ResumeMapping(); });
  // One record object serves the whole walk and is refilled for each row, so a callback that wants
  // to keep a row must copy it. An unknown class yields no object and ends the walk, with the
  // guards still undoing the pause and the lock.
  auto record = CreateTmObjectOfClass(className);
  if (!record) return;
  bool more = FirstRecord(*record);
  while (more) {
    // A callback that returns false stops the walk at the present row.
    if (callback && !callback(userData, *this, *record)) break;
    more = NextRecord(*record);
  }
}

// Looks up without adding languages. For "en-US" exact is the id of "en-US" and primary that of
// "en"; for "en" primary is the language of its default country. Either may be -1 on its own.
bool TTmTranslationMemory::ResolveLanguageIds(const AnsiString& code, int& exact, int& primary) {
  exact = GetLanguageId(code, false);
  primary = -1;
  if (code.size() == 2)
    primary = GetDefaultCountryLanguageId(code);
  else if (code.size() >= 3)
    primary = GetLanguageId(code.substr(0, 2), false);
  return exact != -1 || primary != -1;
}

// Collects candidates for Translate; a score equal to the threshold counts. The segment is cloned
// because the reference belongs to the search, while Matches outlives the call. Returning true
// lets the search go on.
bool TTmTranslationMemory::AddMatch(void*, const TTmSegmentObject& segment, double threshold, double score) {
  if (score >= threshold) {
    TTmMatch match;
    match.Score = score;
    match.Segment.reset(static_cast<TTmSegmentObject*>(CloneTmObject(segment).release()));
    Matches.push_back(std::move(match));
  }
  return true;
}

// Returns whether Search found a match, not whether a translation was emitted: a match without one
// in the wanted language still gives true.
bool TTmTranslationMemory::Translate(const WideString& text, const AnsiString& targetLanguage,
                                     TTmFuzzyType matchType, double minMatch, TTmStatus minStatus, void* userData,
                                     const TTmTranslateCallback& callback, bool bidirectional, bool stopOnPerfect) {
  if (!CheckRight(tmrRead)) return false;
  // A fuzzy search relies on the maps, so it is refused while they are being rebuilt; an exact
  // one, minMatch 1.0, is let through.
  if (minMatch < 1.0 && IsMapping()) throw TmException(STmRemapping);
  int exact = -1, primary = -1;
  if (!ResolveLanguageIds(targetLanguage, exact, primary)) return false;
  // Both guards work on every way out, exceptions from the callback included. They run in reverse
  // order: EndLookup first, then the matches are cleared.
  struct Cleanup {
    std::vector<TTmMatch>& matches;
    ~Cleanup() { matches.clear(); }
  } cleanup{Matches};
  BeginLookup();
  struct TLookup {
    TTmTranslationMemory& memory;
    ~TLookup() { memory.EndLookup(); }
  } lookup{*this};
  const bool found = Search(
      text, matchType, minMatch, this,
      [this](void* data, IGsTranslationMemory&, const TTmSegmentObject& segment, double threshold, double score) {
        return AddMatch(data, segment, threshold, score);
      },
      bidirectional, stopOnPerfect);
  // Best score first, ties in the order Search gave them: 0.8, 1.0, 0.8 becomes 1.0, then the
  // first 0.8, then the second.
  std::stable_sort(Matches.begin(), Matches.end(),
                   [](const TTmMatch& a, const TTmMatch& b) { return a.Score > b.Score; });
  if (found) {
    for (const TTmMatch& match : Matches) {
      // For each match the exact language comes before the primary one, and equal ids are emitted
      // once. A false from EmitTranslations ends the whole loop, not just this match.
      if (exact != -1 && !EmitTranslations(match, exact, minStatus, userData, callback)) break;
      if (primary != -1 && primary != exact && !EmitTranslations(match, primary, minStatus, userData, callback))
        break;
    }
  }
  return found;
}

// Appends to the list without clearing it. A memory without options has 15 tables; multi-user adds
// one and fuzzy six, so both give 22.
void TTmTranslationMemory::GetTableIds(std::vector<int>& list) {
  list.insert(list.end(), {tiInformation, tiLanguage, tiUser, tiRuleList, tiRule, tiDictionary, tiDocument});
  if (Options & tmoMultiUser) list.push_back(tiLock);
  if (Options & tmoFuzzy) list.insert(list.end(), {tiSegmentStem, tiStem, tiMapsHeader, tiMap});
  list.insert(list.end(), {tiContext, tiWord, tiSegment, tiSegmentLink, tiWordLink});
  if (Options & tmoFuzzy) list.insert(list.end(), {tiBlockWord, tiStemLink});
  list.insert(list.end(), {tiContextLink, tiDictionaryLanguage, tiDocumentLanguage});
}

// Names are compared ignoring ASCII case, and an unknown name is ignored.
void TTmTranslationMemory::SetProperty(const std::string& name, const TGsValue& value) {
  if (InterfaceSameAscii(name, "Threshold")) {
    Threshold = static_cast<int>(value.AsInteger());
  } else if (InterfaceSameAscii(name, "Mapped")) {
    Mapped = value.AsInteger() != 0;
  } else if (InterfaceSameAscii(name, "Multithreaded")) {
    Multithreaded = value.AsInteger() != 0;
  } else if (InterfaceSameAscii(name, "MapName")) {
    MapName = Utf8ToWide(value.AsText());
    // The name is kept in any case, but a file is made only for a memory with fuzzy matching.
    if (MapName.empty() || !(Options & tmoFuzzy)) return;
    namespace fs = std::filesystem;
    const fs::path file(WideToUtf8(MapName));
    std::error_code ec;
    // An existing map file must be left alone, since opening it for output below would empty it.
    if (fs::exists(file, ec)) return;
    if (file.has_parent_path()) fs::create_directory(file.parent_path(), ec);
    std::ofstream create(file, std::ios::binary);
  }
}

// Switches come back as 1 or 0, the form SetProperty reads; an unknown name gives an empty text,
// not an error.
TGsValue TTmTranslationMemory::GetProperty(const std::string& name) const {
  if (InterfaceSameAscii(name, "Threshold")) return TGsValue::Integer(Threshold);
  if (InterfaceSameAscii(name, "Mapped")) return TGsValue::Integer(Mapped ? 1 : 0);
  if (InterfaceSameAscii(name, "Multithreaded")) return TGsValue::Integer(Multithreaded ? 1 : 0);
  if (InterfaceSameAscii(name, "MapName")) return TGsValue::Wide(MapName);
  return TGsValue::Text(std::string());
}

}  // namespace gs
