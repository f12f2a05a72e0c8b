// Users, rights, record locks and sessions of a database memory.
#include <istream>
#include <ostream>

#include "foundation/code_pages.h"
#include "foundation/debug_log.h"
#include "foundation/xml_document.h"
#include "platform/secret_store.h"
#include "platform/unicode.h"
#include "db/password_cipher.h"
#include "tm/engine/tm_database.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_passwords.h"

namespace gs {

namespace {

// A saved session keeps a reference into the secret store, never the
// password itself; older sessions kept it enciphered under the user name.
WideString SessionPasswordFromStored(const AnsiString& stored, const WideString& user, bool hex) {
  // Three stored forms are told apart: empty, a reference, and the older cipher text, for which
  // hex says how it is written. A reference whose secret is gone gives an empty password, and the
  // login is then tried with that.
  if (stored.empty()) return WideString();
  if (IsSecretReference(stored)) return SecretStore().Get(stored).value_or(WideString());
  return Utf8ToWide(DecryptString(stored, WideToAnsiCP(user, kCpAcp), hex));
}

AnsiString SessionPasswordToStored(const WideString& password) {
  return password.empty() ? AnsiString() : SecretStore().Put(password);
}

void WriteByte(std::ostream& s, std::uint8_t v) { s.put(static_cast<char>(v)); }
// The end of the stream is an error, so a truncated session is refused instead of being read as
// zeros.
std::uint8_t ReadByte(std::istream& s) {
  const int c = s.get();
  if (c == EOF) throw TmException(STmDoesNotExist);
  return static_cast<std::uint8_t>(c);
}
// Writes the lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02
// 01. ReadUInt32 must mirror this.
void WriteUInt32(std::ostream& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::uint32_t ReadUInt32(std::istream& s) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(ReadByte(s)) << (8 * i);
  return v;
}

}  // namespace

// ---- users ----

std::unique_ptr<TTmUserObject> TDatabaseTranslationMemory::FindUserByName(const WideString& name) {
  auto q = database_->CreateQuery("SELECT * FROM GSUSER WHERE NAME=:NAME COLLATE GSNOCASE", true);
  q->Param(0).Value = TGsValue::Wide(name);
  q->Open();
  if (q->Eof()) return nullptr;
  auto user = CreateTmObject<TTmUserObject>();
  user->ReadRow(*q);
  return user;
}

// Null means either that the database could not be opened or that the login failed. In a
// single-user memory both arguments are ignored.
std::unique_ptr<TTmUserObject> TDatabaseTranslationMemory::FindUser(const WideString& name,
                                                                    const WideString& password) {
  const bool connected = database_->IsConnected();
  if (!connected && !database_->Open()) return nullptr;
  struct CloseAgain {
    TGsDatabase& db;
    bool close;
    ~CloseAgain() {
      if (close) db.Close();
    }
  } closeAgain{*database_, !connected};
  // A memory without users is used by its built-in user, who needs no
  // password there.
  if (!(Options & tmoMultiUser)) return FindUserByName(kDefaultUserName);
  const std::string key = BackoffKey(name);
  TLoginBackoff& backoff = TLoginBackoff::Instance();
  // The wait comes before the look-up, and an unknown name counts as a failure just like a wrong
  // password, so both go through the same delay.
  backoff.Wait(key);
  auto user = FindUserByName(name);
  bool rehash = false;
  if (!user || !user->CheckPassword(password, rehash)) {
    backoff.Failed(key);
    return nullptr;
  }
  backoff.Succeeded(key);
  if (rehash) {
    // An older stored form: from now on the row keeps a hash.
    user->SetPassword(password);
    // Only PASS2 is updated, leaving the other columns of the row as they are stored.
    auto q = database_->CreateQuery("UPDATE GSUSER SET PASS2=:PASS2 WHERE ID=:ID", true);
    q->Param(0).Value = TGsValue::Text(user->Password);
    q->Param(1).Value = TGsValue::Integer(user->Id);
    q->ExecSQL();
  }
  return user;
}

bool TDatabaseTranslationMemory::ChangePassword(const WideString& oldPassword, const WideString& newPassword) {
  if (!User) {
    ReportError(LoadResString(STmNoPermission));
    return false;
  }
  bool rehash = false;
  if (!User->CheckPassword(oldPassword, rehash)) {
    ReportError(LoadResString(STmInvalidPassword));
    return false;
  }
  // SetPassword changes the object before the row is written. If the update throws, the old value
  // is put back so that User still agrees with the database.
  const AnsiString old = User->Password;
  User->SetPassword(newPassword);
  try {
    auto q = database_->CreateQuery("UPDATE GSUSER SET PASS2=:PASS2 WHERE ID=:ID", true);
    q->Param(0).Value = TGsValue::Text(User->Password);
    q->Param(1).Value = TGsValue::Integer(User->Id);
    q->ExecSQL();
  } catch (...) {
    User->Password = old;
    throw;
  }
  RememberSessionPassword(newPassword);
  return true;
}

void TDatabaseTranslationMemory::GetUsers(std::vector<std::unique_ptr<TTmUserObject>>& list) {
  // The user records are the administrator's to see.
  if (!CheckRight(tmrAdministrator)) return;
  TGsTableDataSet& ds = TableDataSet("GSUSER");
  // Closed and opened again so that the rows are read anew. Users are appended to whatever the
  // list already holds.
  ds.Close();
  ds.Open();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    auto user = CreateTmObject<TTmUserObject>();
    user->ReadRow(ds);
    list.push_back(std::move(user));
  }
}

bool TDatabaseTranslationMemory::CheckUserAccess(int userId) {
  // An id of -1 is treated like the logged-in user's own id and needs the read right alone; anyone
  // else's id also brings in the administrator right.
  if (userId == -1 || (User && userId == User->Id)) return CheckRight(tmrRead);
  return CheckRight(tmrRead | tmrAdministrator);
}

// ---- locks ----

int TDatabaseTranslationMemory::CreateLock() {
  auto lock = CreateTmObject<TTmLockObject>();
  lock->Created = CurrentDateTime(false);
  return AddObject(*lock);
}

void TDatabaseTranslationMemory::DeleteLock(int lockId) {
  if (!CheckRight(tmrDelete)) return;
  ExecuteBound("DELETE FROM GSLOCK WHERE ID=:ID", {TGsValue::Integer(lockId)});
}

int TDatabaseTranslationMemory::FindLock(int lockId) {
  if (!CheckRight(tmrRead)) return -1;
  TGsTableDataSet& ds = TableDataSet("GSLOCK");
  // Returns the id itself when the lock exists. A result of -1 can mean a missing lock or a
  // missing right.
  return ds.Locate("ID", {TGsValue::Integer(lockId)}) ? lockId : -1;
}

void TDatabaseTranslationMemory::GetLockIds(int userId, std::vector<int>& list) {
  if (!(Options & tmoMultiUser) || !CheckUserAccess(userId)) return;
  auto q = database_->CreateQuery("SELECT ID FROM GSLOCK WHERE AUTHORID=:AUTHORID ORDER BY ID", true);
  q->Param(0).Value = TGsValue::Integer(UserIdOf(userId));
  q->Open();
  for (; !q->Eof(); q->Next()) list.push_back(static_cast<int>(q->Field(0).AsInteger()));
}

int TDatabaseTranslationMemory::CountLockedSegments(int userId) {
  if (!(Options & tmoMultiUser)) return 0;
  // Distinguishes 0, for no locked segments or a single-user memory, from -1, for a caller without
  // access.
  if (!CheckUserAccess(userId)) return -1;
  return static_cast<int>(QueryInteger(
      "SELECT COUNT(GSSEGMENT.LOCKID) FROM GSSEGMENT,GSLOCK WHERE GSLOCK.AUTHORID=:AUTHORID AND "
      "GSSEGMENT.LOCKID=GSLOCK.ID",
      {TGsValue::Integer(UserIdOf(userId))}));
}

void TDatabaseTranslationMemory::ReleaseLocks(int userId) {
  if (!(Options & tmoMultiUser) || !IsConnected()) return;
  // Releasing another user's locks is the administrator's.
  if (!CheckUserAccess(userId)) return;
  const int owner = UserIdOf(userId);
  // The ids are collected before the transaction starts, so a lock created after this query is
  // left alone.
  std::vector<int> ids;
  auto q = database_->CreateQuery("SELECT ID FROM GSLOCK WHERE AUTHORID=:AUTHORID ORDER BY ID", true);
  q->Param(0).Value = TGsValue::Integer(owner);
  q->Open();
  for (; !q->Eof(); q->Next()) ids.push_back(static_cast<int>(q->Field(0).AsInteger()));
  InTransaction([&] {
    for (int id : ids) {
      // Segments let go of the lock before its row is deleted, both in one transaction, so no
      // segment is left pointing to a deleted lock.
      ExecuteBound("UPDATE GSSEGMENT SET LOCKID=NULL WHERE LOCKID=:ID", {TGsValue::Integer(id)});
      ExecuteBound("DELETE FROM GSLOCK WHERE ID=:ID", {TGsValue::Integer(id)});
    }
  });
}

// ---- sessions ----

void TDatabaseTranslationMemory::SaveSession(std::ostream& stream, bool withUser) {
  // LoadSession reads these fields in exactly this order. The database type comes first because
  // the connection data at the end can be read only by a connection of that type.
  WriteByte(stream, database_->GetDatabaseType());
  WriteAnsiText(stream, Language);
  WriteUInt32(stream, Version);
  // Without a user both fields are still written, as empty texts, to keep the layout fixed.
  // LoadSession takes an empty name as "do not log in".
  const bool user = withUser && User;
  WriteWideText(stream, user ? User->Name : WideString());
  WriteAnsiText(stream, user ? SessionPasswordToStored(SessionPassword()) : AnsiString());
  database_->SaveToStream(stream);
}

void TDatabaseTranslationMemory::LoadSession(std::istream& stream) {
  const TGsDatabaseType type = ReadByte(stream);
  if (!SupportsDatabaseType(type)) throw EAssertionFailed(u"Database type mismatch");
  if (IsConnected()) throw EAssertionFailed(u"Cannot restore session while connected");
  // Set only after both checks above have passed, so a refused session leaves the memory as it
  // was. The version that follows is read just to move past it; OpenInformation takes the real one
  // from the database.
  Language = ReadAnsiText(stream);
  (void)ReadUInt32(stream);
  const WideString name = ReadWideText(stream);
  const AnsiString stored = ReadAnsiText(stream);
  const WideString password = name.empty() ? WideString() : SessionPasswordFromStored(stored, name, false);
  // The stream form of a connection holds no type: the connection is made
  // of the type read above, so it reads with that engine's provider.
  auto db = std::make_unique<TGsDatabase>(type, "", u"", u"", u"", u"", u"", false);
  db->LoadFromStream(stream);
  database_ = std::move(db);
  // The user belonged to the previous database and must not outlive the change of connection.
  User.reset();
  if (!Exists()) {
    ReportError(LoadResString(STmDoesNotExist));
    return;
  }
  OpenInformation();
  if (!name.empty()) {
    // This needs the Options that OpenInformation has just read, since they decide whether a
    // password is asked for. If the login fails, User stays null and the session is loaded without
    // a user.
    User = FindUser(name, password);
    if (User) RememberSessionPassword(password);
  }
  if (Options & tmoFuzzy) InitLanguageTools(Language);
}

void TDatabaseTranslationMemory::SaveToXml(TGsXmlTag& element, bool withUser) {
  element.Attributes.WriteInteger(u"version", Version, -1);
  if (withUser && User) {
    element.Attributes.WriteString(u"user", User->Name, u"");
    element.Attributes.WriteString(u"password", Utf8ToWide(SessionPasswordToStored(SessionPassword())), u"");
  }
  element.Attributes.WriteString(u"language", Utf8ToWide(Language), u"");
  TGsXmlTag* database = element.AddTag(u"database");
  // LoadFromXml looks for the engine's short name in the type attribute of this child element and
  // refuses the session if the type is not supported.
  database_->WriteToAttributes(database->Attributes);
}

void TDatabaseTranslationMemory::LoadFromXml(TGsXmlTag& element) {
  TGsXmlTag* child = element.FindTag(u"database");
  if (!child) {
    ReportError(LoadResString(STmDoesNotExist));
    return;
  }
  const TGsDatabaseType type = DatabaseTypeFromShortName(WideToUtf8(child->Attributes.ReadString(u"type")));
  if (!SupportsDatabaseType(type)) throw EAssertionFailed(u"Database type mismatch");
  if (IsConnected()) throw EAssertionFailed(u"Cannot restore session while connected");
  const WideString name = element.Attributes.ReadString(u"user");
  const AnsiString stored = WideToUtf8(element.Attributes.ReadString(u"password"));
  const WideString password = name.empty() ? WideString() : SessionPasswordFromStored(stored, name, true);
  const WideString language = element.Attributes.ReadString(u"language");
  // An element without a language keeps the memory's current one, unlike the stream form, which
  // always replaces it.
  if (!language.empty()) Language = WideToUtf8(language);
  if (database_) database_->Close();
  auto db = std::make_unique<TGsDatabase>();
  db->ReadFromAttributes(child->Attributes);
  // The new connection is filled completely before it takes the old one's place, so an exception
  // while reading the attributes leaves database_ pointing to the previous object.
  database_ = std::move(db);
  User.reset();
  if (!Exists()) {
    ReportError(LoadResString(STmDoesNotExist));
    return;
  }
  OpenInformation();
  if (!name.empty()) {
    User = FindUser(name, password);
    if (User) RememberSessionPassword(password);
  }
  if (Options & tmoFuzzy) InitLanguageTools(Language);
}

}  // namespace gs
