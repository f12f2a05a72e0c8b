/*
 * Holds one database connection through a provider that matches its type and forwards most calls
 * to it; name, user, password and parameters live in the provider, not here. Changing to another
 * type or reading saved settings puts a new provider in place, so settings kept in the old one do
 * not carry over. Open asks for missing login data, connects and runs AfterLoginSql, while Connect
 * only connects. A table is built in a fixed order: BeginTable, the Add calls, EndTable,
 * CreateTable. These steps share the SQL text, the index statements, the structured definition and
 * the current table data set.
 */
#include "db/database.h"

#include <filesystem>

#include "foundation/code_pages.h"
#include "foundation/debug_log.h"
#include "foundation/char_utils.h"
#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/dialog_registry.h"
#include "platform/secret_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/db_strings.h"
#include "db/login_dialogs.h"
#include "db/password_cipher.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// The shortest value that is the encrypted form (two hex digits per byte of
// a block of at least 48 bytes); shorter values are the older scrambled form.
constexpr std::size_t kEncryptedPasswordDigits = 96;

// Trims the right end only; GetParamsText uses it to drop the line break after the last parameter.
WideString DbTrimmed(const WideString& s) { return WideString(TrimRightChars(s, u" \t\r\n")); }

// The separator goes between items only: A and B with ", " give "A, B", and an empty list gives an
// empty string.
std::string Join(const std::vector<std::string>& fields, const std::string& separator) {
  std::string r;
  for (std::size_t i = 0; i < fields.size(); ++i) r += (i ? separator : "") + fields[i];
  return r;
}

// Tells the stored forms apart by content first, then by length. The reference test must come
// before the length test, since a long reference would otherwise be decrypted. A value of 95
// characters is unscrambled, one of 96 is decrypted with the help of the user name.
WideString PasswordFromStoredForm(const AnsiString& stored, const WideString& user) {
  if (stored.empty()) return WideString();
  // A reference the store has no value for gives an empty password, not an error.
  if (IsSecretReference(stored)) return SecretStore().Get(stored).value_or(WideString());
  if (stored.size() >= kEncryptedPasswordDigits)
    return AnsiToWideCP(DecryptString(stored, WideToAnsiCP(user, kCpAcp), true), kCpAcp);
  return AnsiToWideCP(UnscrambleText(stored), kCpAcp);
}

[[noreturn]] void RaiseBde(TGsDatabaseType type) {
  throw GsDBException(SDbBdeNotAvailable, {Utf8ToWide(DatabaseData(type).DisplayName)});
}

}  // namespace

// Starts as a local database with every setting empty.
TGsDatabase::TGsDatabase() : TGsDatabase(dtDBISAM, "", u"", u"", u"", u"", u"", false) {}

// The provider is created here at once, because the getters use it without a null check.
TGsDatabase::TGsDatabase(TGsDatabaseType type, const AnsiString& protocol, const WideString& name,
                         const WideString& address, const WideString& user, const WideString& password,
                         const WideString& schema, bool savePassword)
    : SavePassword(savePassword), provider_(CreateProvider(type, protocol, name, address, user, password, schema)) {}

// The builder's own data set came from the provider, so it goes before the provider disconnects.
TGsDatabase::~TGsDatabase() {
  ownTableDataSet_.reset();
  if (provider_ && provider_->IsConnected()) provider_->Disconnect();
}

// Clone gives this object a provider of its own.
void TGsDatabase::Assign(const TGsObject& source) {
  const TGsDatabase& s = GsCast<TGsDatabase>(source);
  SavePassword = s.SavePassword;
  provider_ = s.provider_->Clone();
  AfterLoginSql = s.AfterLoginSql;
}

// Parameters are compared in their joined text form, so their order counts. AfterLoginSql takes no
// part in the comparison.
bool TGsDatabase::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TGsDatabase*>(&other);
  if (!o || o->SavePassword != SavePassword || !o->provider_->IsSameConnection(*provider_)) return false;
  return SameAsciiText(GetParamsText(), o->GetParamsText());
}

void TGsDatabase::SetDefaults() {
  SavePassword = false;
  ReplaceProvider(dtDBISAM, "", u"", u"", u"", u"", u"");
}

// Drops the builder's data set before the old provider, which created it, is destroyed. The
// pointer is cleared as well, even when it refers to a caller's data set, so a table begun earlier
// has to be started again with BeginTable.
void TGsDatabase::ReplaceProvider(TGsDatabaseType type, const AnsiString& protocol, const WideString& name,
                                  const WideString& address, const WideString& user, const WideString& password,
                                  const WideString& schema) {
  ownTableDataSet_.reset();
  tableDataSet_ = nullptr;
  provider_ = CreateProvider(type, protocol, name, address, user, password, schema);
}

void TGsDatabase::SaveToStream(std::ostream& stream) const { provider_->SaveToStream(stream); }

// Reads into a new provider of the current type and swaps it in only after the read. If reading
// throws, the present connection and its settings stay as they were.
void TGsDatabase::LoadFromStream(std::istream& stream) {
  TGsProviderPtr p = CreateProvider(GetDatabaseType(), "", u"", u"", u"", u"", u"");
  p->LoadFromStream(stream);
  ownTableDataSet_.reset();
  tableDataSet_ = nullptr;
  provider_ = std::move(p);
}

void TGsDatabase::ReadFromAttributes(const TGsXmlAttributes& attributes) {
  TGsDatabaseType type = DatabaseTypeFromShortName(WideToUtf8(attributes.ReadString(u"type")));
  // The two older MySQL types are read as the current one, so the next write stores the current
  // short name.
  if (type == dtMySQL322 || type == dtMySQL323) type = dtMySQL;
  // Raised before any member is changed, so a refused type leaves the object as it was.
  if (IsBdeType(type)) RaiseBde(type);
  const AnsiString protocol = WideToAnsiCP(attributes.ReadString(u"protocol"), kCpAcp);
  const WideString name = attributes.ReadString(u"name");
  const WideString address = attributes.ReadString(u"address");
  // Read ahead of the password, because decrypting the older form needs the user name.
  const WideString user = attributes.ReadString(u"user");
  const WideString password =
      PasswordFromStoredForm(WideToAnsiCP(attributes.ReadString(u"password"), kCpAcp), user);
  const WideString schema = attributes.ReadString(u"schema");
  // Derived from the result: a missing password, or a reference that finds nothing, turns saving
  // off.
  SavePassword = !password.empty();
  ReplaceProvider(type, protocol, name, address, user, password, schema);
  // Has to follow ReplaceProvider, since the parameters are kept in the provider and would be lost
  // with the old one.
  SetParamsText(attributes.ReadString(u"params"));
}

void TGsDatabase::WriteToAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"type", Utf8ToWide(DatabaseData(GetDatabaseType()).ShortName), u"");
  attributes.WriteString(u"protocol", AnsiToWideCP(GetProtocol(), kCpAcp), u"");
  attributes.WriteString(u"name", GetDatabaseName(), u"");
  attributes.WriteString(u"address", GetDatabaseAddress(), u"");
  attributes.WriteString(u"user", GetUserName(), u"");
  // Never the password itself: a reference into the secret store.
  if (SavePassword) attributes.WriteString(u"password", Utf8ToWide(provider_->PasswordReference()), u"");
  attributes.WriteString(u"schema", GetSchema(), u"");
  attributes.WriteString(u"params", GetParamsText(), u"");
}

// In this older form the user name is scrambled as well as the password, and neither is ever a
// reference into the secret store.
void TGsDatabase::ReadFromOldTag(TGsXmlTag& element) {
  auto text = [&](std::u16string_view n) { return element.ReadAnsiString(n); };
  const TGsDatabaseType type = DatabaseTypeFromShortName(text(u"type"));
  if (IsBdeType(type)) RaiseBde(type);
  const WideString name = AnsiToWideCP(text(u"name"), kCpAcp);
  const WideString address = AnsiToWideCP(text(u"address"), kCpAcp);
  const WideString user = AnsiToWideCP(UnscrambleText(text(u"user")), kCpAcp);
  const WideString password = AnsiToWideCP(UnscrambleText(text(u"password")), kCpAcp);
  const WideString schema = AnsiToWideCP(text(u"schema"), kCpAcp);
  ReplaceProvider(type, "", name, address, user, password, schema);
  SetParamsText(AnsiToWideCP(text(u"params"), kCpAcp));
}

AnsiString TGsDatabase::GetProtocol() const { return WideToAnsiCP(provider_->GetValue("Protocol"), kCpAcp); }

void TGsDatabase::SetConnectionParams(TGsDatabaseType type, const AnsiString& protocol, const WideString& name,
                                      const WideString& address, const WideString& user,
                                      const WideString& password, const WideString& schema) {
  // With the same type the provider object stays and only its values change; another type needs a
  // new provider, which also ends a table definition in progress.
  if (type == GetDatabaseType()) {
    SetDatabaseName(name);
    SetDatabaseAddress(address);
    SetUserName(user);
    SetPassword(password);
    SetSchema(schema);
  } else {
    ReplaceProvider(type, protocol, name, address, user, password, schema);
  }
}

bool TGsDatabase::Connect(const TGsParamLines* params) {
  // Closed first, so that the parameters and the login apply to a new connection.
  Close();
  if (params)
    for (const WideString& line : *params) IGsProvider::AddParam(line, provider_->GetParams());
  return provider_->Connect();
}

// Returns false when the user cancels the login or has been shown the connection error; other
// failures are thrown. An open connection is left alone and AfterLoginSql is not run again.
bool TGsDatabase::Open() {
  if (IsConnected()) return true;
  const std::uint8_t flags = DatabaseData(GetDatabaseType()).Flags;
  // A missing value counts only if the type does not allow it to be empty. The dialog appears only
  // for types that need a login and lack at least one of the two.
  const bool needUser = !(flags & dfUserMayBeEmpty) && GetUserName().empty();
  const bool needPassword = !(flags & dfPasswordMayBeEmpty) && GetPassword().empty();
  std::unique_ptr<IGsPasswordDialog> dialog;
  if ((flags & dfNeedsLogin) && (needUser || needPassword)) {
    dialog = Dialogs().TryCreate<IGsPasswordDialog>();
    if (!dialog) {
      // No user interface: nothing to ask.
      if (needUser) throw GsDBException(SDbNoUserName);
      throw GsDBException(SDbNoPassword);
    }
    dialog->SetUserName(GetUserName());
    dialog->SetPassword(GetPassword());
    dialog->SetSavePassword(SavePassword);
    if (!dialog->Execute()) return false;
    // The user may type schema.user: "sales.bob" sets the schema to sales and the user to bob.
    const AnsiString typed = WideToAnsiCP(dialog->GetUserName(), kCpAcp);
    SetUserName(ExtractLoginUserName(typed));
    SetSchema(ExtractLoginSchema(typed));
    SetPassword(dialog->GetPassword());
    SavePassword = dialog->GetSavePassword();
  }
  const bool interactive = Dialogs().IsAvailable<IGsPasswordDialog>();
  try {
    Connect(nullptr);
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    Close();
    // Without a password dialog nobody can correct the login, so the caller gets the exception.
    if (!interactive) throw;
    // Emptying the password makes the next Open ask again, for types that need a login and do not
    // allow an empty password.
    SetPassword(u"");
    UserInterface().ShowError(e.Message());
    return false;
  }
  // Outside the try block, so an error in this SQL goes to the caller and is not reported as a
  // failed login.
  if (IsConnected() && !AfterLoginSql.empty()) ExecuteSQL(AfterLoginSql);
  return IsConnected();
}

void TGsDatabase::Close() {
  if (provider_->IsConnected()) provider_->Disconnect();
}

// Only for databases kept as a file or directory; server types and an empty name give false. The
// error code overloads make an unreadable path count as absent instead of throwing.
bool TGsDatabase::Exists() const {
  const std::string name = WideToUtf8(GetDatabaseName());
  const std::uint8_t flags = DatabaseData(GetDatabaseType()).Flags;
  if (name.empty() || (flags & dfServer)) return false;
  std::error_code ec;
  if (flags & dfDirectory) return fs::is_directory(name, ec);
  if (flags & dfFile) return fs::is_regular_file(name, ec);
  return false;
}

// Opens the connection if needed, which may show the login, and closes it again only if it was
// opened here. A login that fails or is cancelled gives false.
bool TGsDatabase::TableExists(const std::string& name) {
  const bool wasOpen = IsConnected();
  if (!wasOpen && !Open()) return false;
  std::vector<std::string> names;
  GetTableNames(names);
  bool found = false;
  for (const std::string& n : names)
    if (SameAsciiText(n, name)) found = true;
  if (!wasOpen) Close();
  return found;
}

// For ADO the database name is a connection string, searched part by part: "Provider=X;Data
// Source=srv" gives "srv". Parts are not trimmed, so a space before the key prevents a match.
WideString TGsDatabase::GetDataSourceName() const {
  if (GetDatabaseType() == dtInterbase) return GetDatabaseName();
  if (GetDatabaseType() != dtADO) return WideString();
  WideString text = GetDatabaseName();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u';', start);
    if (end == WideString::npos) end = text.size();
    const WideString part = text.substr(start, end - start);
    const std::size_t eq = part.find(u'=');
    if (eq != WideString::npos && SameAsciiText(WideToUtf8(part.substr(0, eq)), "Data Source"))
      return part.substr(eq + 1);
    start = end + 1;
  }
  return WideString();
}

// Joins the lines with semicolons for storage: a=1 and b=2 become "a=1;b=2". Each line break is a
// pair, of which \r turns into the semicolon and \n is dropped.
WideString TGsDatabase::GetParamsText() const {
  WideString text;
  for (const WideString& line : provider_->GetParams()) text += line + u"\r\n";
  text = DbTrimmed(text);
  WideString r;
  for (char16_t c : text) {
    if (c == u'\r')
      r += u';';
    else if (c != u'\n')
      r += c;
  }
  return r;
}

// The reverse of GetParamsText, replacing all current parameters. Empty text gives no lines, while
// "a=1;" gives two, the second empty.
void TGsDatabase::SetParamsText(const WideString& text) {
  TGsParamLines lines;
  std::size_t start = 0;
  if (!text.empty()) {
    while (start <= text.size()) {
      std::size_t end = text.find(u';', start);
      if (end == WideString::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      // Without a further semicolon end is the text size, so this moves start past it and ends the
      // loop.
      start = end + 1;
    }
  }
  provider_->GetParams() = lines;
  provider_->AdjustParams(provider_->GetParams());
}

// The data set is closed first so that it does not hold the table open while it is dropped.
void TGsDatabase::DropTable(TGsTableDataSet& dataset) {
  dataset.Close();
  provider_->DropTable(dataset);
}

// Opens the table read-only just for this question; the data set is released on return.
std::string TGsDatabase::GetKeyFields(const std::string& tableName) {
  auto table = CreateTableDataSet(tableName, true);
  table->Open();
  return provider_->GetKeyFields(*table);
}

// ---- builder ----

void TGsDatabase::BeginTable(const std::string& name, TGsTableDataSet* dataset) {
  // Starts a new definition and discards the previous one. A data set passed in stays the caller's
  // and must live until CreateTable is done; for null one is created and owned here.
  tableName_ = name;
  ownTableDataSet_.reset();
  if (!dataset) {
    ownTableDataSet_ = CreateTableDataSet(name, false);
    dataset = ownTableDataSet_.get();
  }
  tableDataSet_ = dataset;
  tableDataSet_->FieldDefs.clear();
  tableDataSet_->IndexDefs.clear();
  ddl_ = "CREATE TABLE " + name + " (";
  indexStatements_.clear();
  tableDef_ = TGsTableDef{};
  tableDef_.Name = name;
}

void TGsDatabase::AddDDLSeparator() {
  // Right after the opening bracket no comma is due; every later column or key gets one.
  if (ddl_.empty() || ddl_.back() != '(') ddl_ += ", ";
}

void TGsDatabase::AddField(const std::string& name, TFieldType fieldType, int size, bool required) {
  std::string type = provider_->GetSQLTypeName(fieldType);
  // Thrown before anything is added, so an unsupported type leaves the definition unchanged.
  if (type.empty()) throw EAssertionFailed(u"AddField got an unsupported data type");
  const std::size_t at = type.find("%d");
  // Types with a length carry a placeholder: VARCHAR(%d) with size 40 becomes VARCHAR(40). Types
  // without one ignore the size in the SQL.
  if (at != std::string::npos) type.replace(at, 2, std::to_string(size));
  if (required) type += " NOT NULL";
  AddDDLSeparator();
  ddl_ += name + " " + type;
  const TGsFieldDef def{name, fieldType, size, required};
  if (tableDataSet_) tableDataSet_->FieldDefs.push_back(def);
  tableDef_.Fields.push_back(def);
}

void TGsDatabase::AddPrimaryKey(const std::vector<std::string>& fields) {
  AddDDLSeparator();
  ddl_ += "PRIMARY KEY(" + Join(fields, ", ") + ")";
  tableDef_.PrimaryKey = fields;
}

void TGsDatabase::AddForeignKey(const std::vector<std::string>& fields, const std::string& refTable,
                                const std::vector<std::string>& refFields) {
  // The local engine gets no foreign keys; the call is simply skipped.
  if (GetDatabaseType() == dtDBISAM) return;
  AddDDLSeparator();
  ddl_ += "FOREIGN KEY(" + Join(fields, ", ") + ") REFERENCES " + refTable + "(" + Join(refFields, ", ") + ")";
}

void TGsDatabase::AddIndex(const std::string& stem, const std::vector<std::string>& fields, int options) {
  // Numbered by the statements collected so far, so each table starts at 1: stem Orders gives
  // Orders1Idx, then Orders2Idx.
  const std::string name = MakeIndexName(stem, static_cast<int>(indexStatements_.size()) + 1);
  const TGsIndexDef def{name, fields, options, {}};
  const TGsProviderKind kind = GetProviderKind();
  // Only these provider kinds get the index through the data set's definitions; the statement and
  // the structured definition are filled for all kinds.
  if (tableDataSet_ && (kind == pkDBISAM || kind == pkDBExpress || kind == pkBDE))
    tableDataSet_->IndexDefs.push_back(def);
  tableDef_.Indexes.push_back(def);
  std::string s = "CREATE ";
  if (options & ixUnique) s += "UNIQUE ";
  if ((options & ixCaseInsensitive) && kind == pkDBISAM) s += "NOCASE ";
  s += "INDEX " + name + " ON " + tableName_ + "(" + Join(fields, ", ") +
       (GetDatabaseType() == dtOracle ? ")" : ");");
  indexStatements_.push_back(Utf8ToWide(s));
}

// Closes the column list, so it must come after the last field or key. Oracle and DB2 get the
// statement without a semicolon.
void TGsDatabase::EndTable() {
  const TGsDatabaseType t = GetDatabaseType();
  ddl_ += (t == dtOracle || t == dtDB2) ? ")" : ");";
}

// Passes on both the SQL text and the structured definition; the provider decides which to use.
void TGsDatabase::CreateTable() {
  provider_->CreateTable(ddl_, tableName_, tableDataSet_, indexStatements_, tableDef_);
}

std::string TGsDatabase::JoinIndexFields(const std::vector<std::string>& fields) const {
  return Join(fields, GetDatabaseType() == dtDBase ? " + " : ";");
}

// The stem may be a joined field list, so semicolons are removed: "A;B" with 2 gives AB2Idx.
std::string MakeIndexName(const std::string& stem, int number) {
  std::string r = stem + std::to_string(number) + "Idx";
  std::erase(r, ';');
  return r;
}

std::string JoinFieldNames(const std::vector<std::string>& fields) { return Join(fields, ";"); }

// Splits at the first dot, like ExtractLoginSchema: "a.b.c" is schema a and user b.c. Without a
// dot the whole text is the user and the schema is empty.
WideString ExtractLoginUserName(const AnsiString& text) {
  const std::size_t dot = text.find('.');
  return AnsiToWideCP(dot == AnsiString::npos ? text : text.substr(dot + 1), kCpAcp);
}

WideString ExtractLoginSchema(const AnsiString& text) {
  const std::size_t dot = text.find('.');
  return dot == AnsiString::npos ? WideString() : AnsiToWideCP(text.substr(0, dot), kCpAcp);
}

bool IsTextField(const TGsDataField& field) {
  return field.DataType() == ftString || field.DataType() == ftWideString || field.DataType() == ftMemo;
}

// Null and empty text both come back as an empty string.
WideString ReadUTF8Field(const TGsDataSet& dataset, const std::string& fieldName) {
  const TGsDataField& f = dataset.FieldByName(fieldName);
  return f.IsNull() ? WideString() : Utf8ToWide(f.AsString());
}

// The data set must be in edit or insert state, otherwise SetValue throws.
void WriteUTF8Field(TGsDataSet& dataset, const std::string& fieldName, const WideString& value) {
  dataset.FieldByName(fieldName).SetValue(TGsValue::Wide(value));
}

WideString ReadWideField(const TGsDataSet& dataset, const std::string& fieldName, std::uint32_t codePage) {
  const TGsDataField& f = dataset.FieldByName(fieldName);
  if (f.IsNull()) return WideString();
  // This engine keeps Unicode text as UTF-8 in every text column.
  if (f.DataType() == ftWideString || f.DataType() == ftMemo || f.DataType() == ftString)
    return Utf8ToWide(f.AsString());
  return AnsiToWideCP(f.AsString(), codePage);
}

void WriteWideField(TGsDataSet& dataset, const std::string& fieldName, const WideString& value,
                    std::uint32_t codePage) {
  TGsDataField& f = dataset.FieldByName(fieldName);
  // The same three types as in ReadWideField, so text is read back the way it was written; the
  // code page matters only for the others.
  if (f.DataType() == ftWideString || f.DataType() == ftMemo || f.DataType() == ftString)
    f.SetValue(TGsValue::Wide(value));
  else
    f.SetString(WideToAnsiCP(value, codePage));
}

}  // namespace gs
