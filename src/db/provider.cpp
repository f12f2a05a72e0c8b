/*
 * Holds the behaviour the database providers share, two providers that work without a database
 * client, and the factory that picks a class from the database type. A provider is made with its
 * connection values, which SetValue, AssignFrom or LoadFromStream may replace later; none of these
 * connects. Saving and loading use the little-endian helpers and must keep the same field order.
 * The password is put in the secret store and only its reference is written. Base methods that an
 * engine does not override throw through NotAvailable, forward to the query or give a neutral
 * result.
 */
#include "db/provider.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "foundation/char_utils.h"
#include "foundation/code_pages.h"
#include "foundation/debug_log.h"
#include "platform/ascii_text.h"
#include "platform/secret_store.h"
#include "platform/unicode.h"
#include "db/db_strings.h"
#include "db/password_cipher.h"
#include "db/firebird_provider.h"
#include "db/mariadb_provider.h"
#include "db/odbc_provider.h"
#include "db/sqlite_provider.h"

namespace gs {

namespace {

// Bytes are cut out with shifts, so the stream is the same on any processor: 258 is written as 02
// 01 00 00. The unsigned copy gives negative values defined shifts.
void WriteInt32(std::ostream& s, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  s.write(b, 4);
}

bool ReadInt32(std::istream& s, std::int32_t& v) {
  unsigned char b[4];
  if (!s.read(reinterpret_cast<char*>(b), 4)) return false;
  // The top byte is widened to unsigned first; as an int, a value of 128 or more would be shifted
  // into the sign bit.
  v = static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
  return true;
}

bool AtEnd(std::istream& s) { return s.peek() == std::char_traits<char>::eof(); }


// The remote translation-memory server: no database at all, only the
// server's address and port (its database name) for the memory's client.
// It is always connected, and offers no tables, queries or statements.
class TGsExternalProvider : public IGsProvider {
 public:
  using IGsProvider::IGsProvider;
  bool Connect() override { return true; }
  void Disconnect() override {}
  bool IsConnected() const override { return true; }
  int MaxTextLength() const override { return 0; }
  void ExecuteSQL(const std::string&) override {}
  void GetTableNames(std::vector<std::string>&) override {}
  // No dataset exists for this type; the caller gets a null pointer here and from CreateQuery, and
  // must test it before use.
  std::unique_ptr<TGsTableDataSet> CreateTableDataSet(const std::string&, bool) override { return nullptr; }
  void DropTable(TGsTableDataSet&) override {}
  void CreateTable(const std::string&, const std::string&, TGsTableDataSet*, const std::vector<WideString>&,
                   const TGsTableDef&) override {}
  std::string GetKeyFields(TGsTableDataSet&) override { return std::string(); }
  std::unique_ptr<TGsQuery> CreateQuery(const std::string&, bool) override { return nullptr; }
  void Post(TGsDataSet&) override {}
  bool IsPrepared(const TGsQuery&) const override { return true; }
  void PrepareQuery(TGsQuery&, const std::string&) override {}
  void UnprepareQuery(TGsQuery&) override {}
  void ExecQuery(TGsQuery&) override {}
  void OpenQuery(TGsQuery&) override {}
  void SetQuerySQL(TGsQuery&, const std::string&) override {}
  void SetParamDataType(TGsQuery&, const std::string&, TFieldType) override {}
  void SetParamValues(TGsQuery&, const TGsValues&) override {}
  void SetParamValue(TGsQuery&, const std::string&, const TGsValues&) override {}
  void SetParamFixedString(TGsQuery&, const std::string&, const WideString&, int) override {}
  void SetParamWideString(TGsQuery&, const std::string&, const WideString&) override {}
  TGsValues GetParamValues(TGsQuery&, const std::string&) override { return TGsValues(); }
};

// A provider for an engine this system has no client for: it keeps the
// connection values (so files naming it read and write back) and reports the
// engine as not available when used.
class TGsUnavailableProvider : public IGsProvider {
 public:
  using IGsProvider::IGsProvider;
  bool Connect() override { NotAvailable(); }
  void Disconnect() override {}
  bool IsConnected() const override { return false; }
  bool IsFileDatabase() const override { return type_ == dtInterbase || type_ == dtAccess; }
  bool UsesTableAccess() const override {
    const TGsProviderKind k = ProviderKindOfType(type_);
    return type_ == dtAccess || k == pkBDE || k == pkMySQL;
  }
  int MaxTextLength() const override {
    switch (ProviderKindOfType(type_)) {
      case pkDBExpress: return type_ == dtInterbase || type_ == dtMySQL323 ? 200 : 255;
      case pkBDE: return 255;
      case pkTrados:
      case pkTMServer: return 0;
      default: return 200;
    }
  }
  std::string GetUpperFunction() const override { return type_ == dtAccess ? "%s" : "Upper(%s)"; }
  // A type that a branch does not name falls through to BaseSQLTypeName: a date for dtOracle
  // becomes DATE. The %d in a name stands where the length goes.
  std::string GetSQLTypeName(TFieldType t) const override {
    switch (ProviderKindOfType(type_)) {
      case pkDBExpress:
        if (type_ == dtInterbase) {
          if (t == ftDateTime) return "TIMESTAMP";
          if (t == ftBlob) return "BLOB(%d)";
          if (t == ftMemo) return "VARCHAR(%d)";
        } else if (type_ == dtMySQL323) {
          if (t == ftBlob || t == ftMemo) return "BLOB";
        } else if (type_ == dtOracle) {
          if (t == ftBlob) return "RAW(%d)";
          if (t == ftMemo || t == ftString) return "VARCHAR2(%d)";
        }
        return BaseSQLTypeName(t);
      // This kind lists its types in full and does not use the base names, so an unlisted type
      // gives an empty string. Each case of the inner switch returns, so control cannot run on
      // into pkMySQL.
      case pkADO: {
        const bool access = type_ == dtAccess;
        switch (t) {
          case ftMemo: return access ? "MEMO" : "TEXT";
          case ftBlob: return access ? "TEXT" : "VARBINARY(%d)";
          case ftDateTime: return "DATETIME";
          case ftString: return "VARCHAR(%d)";
          case ftSmallint:
          case ftInteger:
          case ftBoolean: return "INTEGER";
          default: return std::string();
        }
      }
      case pkMySQL:
        if (t == ftBlob || t == ftMemo) return "BLOB";
        return BaseSQLTypeName(t);
      case pkBDE:
        if (t == ftBlob) return "BLOB";
        if (t == ftDateTime) return "TIMESTAMP";
        return BaseSQLTypeName(t);
      default: return BaseSQLTypeName(t);
    }
  }
};

}  // namespace

TGsTransaction::~TGsTransaction() = default;

void WriteWideText(std::ostream& stream, const WideString& text) {
  WriteInt32(stream, static_cast<std::int32_t>(text.size()));
  for (char16_t c : text) {
    const char b[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    stream.write(b, 2);
  }
}

// The text grows as units arrive, so a damaged length costs no large allocation up front. A stream
// that ends early gives the units read so far.
WideString ReadWideText(std::istream& stream) {
  std::int32_t n = 0;
  if (!ReadInt32(stream, n) || n <= 0) return WideString();
  WideString r;
  for (std::int32_t i = 0; i < n; ++i) {
    unsigned char b[2];
    if (!stream.read(reinterpret_cast<char*>(b), 2)) break;
    r += static_cast<char16_t>(b[0] | (b[1] << 8));
  }
  return r;
}

void WriteAnsiText(std::ostream& stream, const AnsiString& text) {
  WriteInt32(stream, static_cast<std::int32_t>(text.size()));
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

AnsiString ReadAnsiText(std::istream& stream) {
  std::int32_t n = 0;
  if (!ReadInt32(stream, n) || n <= 0) return AnsiString();
  AnsiString r;
  // Read in pieces so a damaged length cannot make one huge allocation.
  char buf[4096];
  std::int64_t left = n;
  while (left > 0) {
    const auto chunk = static_cast<std::streamsize>(left < 4096 ? left : 4096);
    if (!stream.read(buf, chunk)) {
      // On a short read gcount tells how many bytes of buf are valid; the rest must not be
      // appended.
      r.append(buf, static_cast<std::size_t>(stream.gcount()));
      break;
    }
    r.append(buf, static_cast<std::size_t>(chunk));
    left -= chunk;
  }
  return r;
}

// The password comes before the schema here, but after it in the stream. Both are wide strings, so
// swapping them would compile without complaint.
IGsProvider::IGsProvider(TGsDatabaseType type, AnsiString protocol, WideString name, WideString address,
                         WideString user, WideString password, WideString schema)
    : name_(std::move(name)),
      address_(std::move(address)),
      user_(std::move(user)),
      schema_(std::move(schema)),
      password_(std::move(password)),
      type_(type),
      protocol_(std::move(protocol)) {}

IGsProvider::~IGsProvider() = default;

// Goes through the factory, so the copy has the class that belongs to the type. It does not take
// over an open connection or the remembered secret reference.
TGsProviderPtr IGsProvider::Clone() const {
  TGsProviderPtr p = CreateProvider(type_, protocol_, name_, address_, user_, password_, schema_);
  for (const WideString& line : params_) AddParam(line, p->params_);
  return p;
}

// The order of fields is the format, and LoadFromStream must read the same one. The database type
// is not written, so whoever reads must already have a provider of the right type.
void IGsProvider::SaveToStream(std::ostream& stream) const {
  WriteWideText(stream, name_);
  WriteAnsiText(stream, protocol_);
  WriteWideText(stream, address_);
  WriteWideText(stream, user_);
  WriteWideText(stream, schema_);
  // The password goes to the secret store; the stream keeps its reference.
  WriteAnsiText(stream, PasswordReference());
  WriteInt32(stream, static_cast<std::int32_t>(params_.size()));
  for (const WideString& line : params_) WriteWideText(stream, line);
}

void IGsProvider::LoadFromStream(std::istream& stream) {
  name_ = ReadWideText(stream);
  protocol_ = ReadAnsiText(stream);
  address_ = ReadWideText(stream);
  // Must be read before the password, since the user name is the key text of the older cipher.
  user_ = ReadWideText(stream);
  schema_ = ReadWideText(stream);
  const AnsiString stored = ReadAnsiText(stream);
  if (stored.empty()) {
    password_.clear();
  } else if (IsSecretReference(stored)) {
    // A reference the store has no entry for gives an empty password, not an error.
    password_ = SecretStore().Get(stored).value_or(WideString());
    // Remembered with its password, so that the next save writes this same reference and adds no
    // new entry.
    secretReference_ = stored;
    secretPassword_ = password_;
  } else {
    // A stream written by an earlier version: the older cipher, raw bytes.
    password_ = Utf8ToWide(DecryptString(stored, WideToAnsiCP(user_, kCpAcp), false));
  }
  // The loaded list replaces the old one, even when the stream ends before the count.
  params_.clear();
  std::int32_t count = 0;
  if (!ReadInt32(stream, count)) return;
  // A negative count reads nothing, and the end of the stream stops a count larger than the lines
  // present.
  while (count > 0 && !AtEnd(stream)) {
    AddParam(ReadWideText(stream), params_);
    --count;
  }
}

// The first call puts the password in the store, a second returns the same reference, and a call
// after the password has changed puts a new one. Comparing the passwords here means that SetValue
// and AssignFrom need not reset the reference.
std::string IGsProvider::PasswordReference() const {
  if (password_.empty()) return std::string();
  if (secretReference_.empty() || secretPassword_ != password_) {
    secretReference_ = SecretStore().Put(password_);
    secretPassword_ = password_;
  }
  return secretReference_;
}

// Copies values only: this object keeps its class, its connection state and its remembered secret
// reference.
void IGsProvider::AssignFrom(const IGsProvider& other) {
  name_ = other.name_;
  address_ = other.address_;
  user_ = other.user_;
  schema_ = other.schema_;
  password_ = other.password_;
  type_ = other.type_;
  protocol_ = other.protocol_;
  params_ = other.params_;
}

// User, password and parameters are left out, so two logins to one database count as the same
// connection. The texts must match exactly, including case.
bool IGsProvider::IsSameConnection(const IGsProvider& other) const {
  if (other.GetDatabaseType() != type_) return false;
  return other.GetValue("Protocol") == AnsiToWideCP(protocol_, kCpAcp) &&
         other.GetValue("DatabaseAddress") == address_ && other.GetValue("DatabaseName") == name_ &&
         other.GetValue("Schema") == schema_;
}

// The new line replaces an entry of the same name in place, spelling included: CharSet=b over
// charset=a leaves CharSet=b. Text without '=' is a name with an empty value and so removes the
// entry.
void IGsProvider::AddParam(const WideString& line, TGsParamLines& list) {
  // Only the first '=' separates, so in a=b=c the value is b=c.
  const std::size_t eq = line.find(u'=');
  const WideString name = eq == WideString::npos ? line : line.substr(0, eq);
  const WideString value = eq == WideString::npos ? WideString() : line.substr(eq + 1);
  const WideString key = AsciiUpperCase(name);
  for (auto it = list.begin(); it != list.end(); ++it) {
    const std::size_t e = it->find(u'=');
    if (AsciiUpperCase(e == WideString::npos ? *it : it->substr(0, e)) == key) {
      // Erasing makes the iterator invalid, so the method must return straight after it. Stopping
      // at the first match is enough for a list built here, where names stay unique.
      if (value.empty())
        list.erase(it);
      else
        *it = name + u"=" + value;
      return;
    }
  }
  if (!value.empty()) list.push_back(name + u"=" + value);
}

bool IGsProvider::AdjustParams(TGsParamLines&) { return true; }

WideString IGsProvider::GetDisplayName() {
  WideString r = address_;
  if (!address_.empty() && !name_.empty()) r += u":";
  r += name_;
  return r;
}

WideString IGsProvider::GetDBMSName() { return WideString(); }

// An empty property name gives an empty text, while an unknown one throws, so a misspelt name is
// noticed. The names must stay in step with SetValue.
WideString IGsProvider::GetValue(const std::string& propertyName) const {
  const std::string n = AsciiUpperCase(propertyName);
  if (n.empty()) return WideString();
  if (n == "DATABASENAME") return name_;
  if (n == "PROTOCOL") return AnsiToWideCP(protocol_, kCpAcp);
  if (n == "DATABASEADDRESS") return address_;
  if (n == "USERNAME") return user_;
  if (n == "PASSWORD") return password_;
  if (n == "SCHEMA") return schema_;
  throw EAssertionFailed(Utf8ToWide("Unknown " + propertyName + " property name"));
}

void IGsProvider::SetValue(const std::string& propertyName, const WideString& value) {
  const std::string n = AsciiUpperCase(propertyName);
  if (n.empty()) return;
  if (n == "DATABASENAME")
    name_ = value;
  else if (n == "PROTOCOL")
    protocol_ = WideToAnsiCP(value, kCpAcp);
  else if (n == "DATABASEADDRESS")
    address_ = value;
  else if (n == "USERNAME")
    user_ = value;
  else if (n == "PASSWORD")
    password_ = value;
  else if (n == "SCHEMA")
    schema_ = value;
  else
    throw EAssertionFailed(Utf8ToWide("Unknown " + propertyName + " property name"));
}

// Marked as not returning in the header, which lets the methods below that have a return type end
// with this call.
void IGsProvider::NotAvailable() const {
  throw GsDBException(SDbEngineNotAvailable, {Utf8ToWide(DatabaseData(type_).DisplayName)});
}

bool IGsProvider::IsFileDatabase() const { return false; }
bool IGsProvider::UsesTableAccess() const { return false; }
void IGsProvider::ExecuteSQL(const std::string&) { NotAvailable(); }
void IGsProvider::CloseDataSets() {}
void IGsProvider::GetTableNames(std::vector<std::string>&) { NotAvailable(); }
std::unique_ptr<TGsTableDataSet> IGsProvider::CreateTableDataSet(const std::string&, bool) { NotAvailable(); }
void IGsProvider::DropTable(TGsTableDataSet&) { NotAvailable(); }
void IGsProvider::CreateTable(const std::string&, const std::string&, TGsTableDataSet*,
                              const std::vector<WideString>&, const TGsTableDef&) {
  NotAvailable();
}
std::string IGsProvider::GetKeyFields(TGsTableDataSet&) { NotAvailable(); }
std::unique_ptr<TGsQuery> IGsProvider::CreateQuery(const std::string&, bool) { NotAvailable(); }
// Posts only a row being edited or inserted, so a call in another state does nothing.
void IGsProvider::Post(TGsDataSet& dataset) {
  if (dataset.State() == dsEdit || dataset.State() == dsInsert) dataset.Post();
}
bool IGsProvider::IsUniDirectional(const TGsDataSet&) const { return false; }
bool IGsProvider::IsPrepared(const TGsQuery& query) const { return query.Prepared(); }
void IGsProvider::PrepareQuery(TGsQuery& query, const std::string& sql) {
  if (!sql.empty()) query.SetSQL(sql);
  query.Prepare();
}
void IGsProvider::UnprepareQuery(TGsQuery& query) { query.Unprepare(); }
void IGsProvider::ExecQuery(TGsQuery& query) { query.ExecSQL(); }
void IGsProvider::OpenQuery(TGsQuery& query) { query.Open(); }
void IGsProvider::SetQuerySQL(TGsQuery& query, const std::string& sql) { query.SetSQL(sql); }
void IGsProvider::SetParamDataType(TGsQuery& query, const std::string& name, TFieldType fieldType) {
  query.ParamByName(name).DataType = fieldType;
}
// Stops at the shorter of the two: with 3 values and 2 parameters the third value is ignored, and
// with too few values the remaining parameters keep what they had.
void IGsProvider::SetParamValues(TGsQuery& query, const TGsValues& values) {
  for (std::size_t i = 0; i < values.size() && static_cast<int>(i) < query.ParamCount(); ++i)
    query.Param(static_cast<int>(i)).Value = values[i];
}
// Unlike SetParamValues, this clears what it has no value for: the names ID;Name with one value
// set ID and make Name null. Surplus values are ignored.
void IGsProvider::SetParamValue(TGsQuery& query, const std::string& names, const TGsValues& values) {
  const std::vector<std::string> list = SplitFieldNames(names);
  for (std::size_t i = 0; i < list.size(); ++i)
    query.ParamByName(list[i]).Value = i < values.size() ? values[i] : TGsValue::Null();
}
void IGsProvider::SetParamFixedString(TGsQuery& query, const std::string& name, const WideString& value,
                                      int width) {
  WideString v = value;
  // Pads with spaces up to width: two characters and width 5 get three spaces. A longer text is
  // not cut, and a width of 0 or less pads nothing.
  if (width > 0 && static_cast<int>(v.size()) < width) v.resize(static_cast<std::size_t>(width), u' ');
  query.ParamByName(name).Value = TGsValue::Wide(v);
}
void IGsProvider::SetParamWideString(TGsQuery& query, const std::string& name, const WideString& value) {
  query.ParamByName(name).Value = TGsValue::Wide(value);
}
TGsValues IGsProvider::GetParamValues(TGsQuery& query, const std::string& names) {
  TGsValues r;
  for (const std::string& n : SplitFieldNames(names)) r.push_back(query.ParamByName(n).Value);
  return r;
}
int IGsProvider::GetFieldSize(const TGsDataField& field) const {
  return field.DataType() == ftBlob ? 0 : field.Size();
}
std::string IGsProvider::BaseSQLTypeName(TFieldType t) {
  switch (t) {
    case ftString: return "VARCHAR(%d)";
    case ftSmallint:
    case ftInteger:
    case ftBoolean: return "INTEGER";
    case ftDateTime: return "DATE";
    case ftBlob: return "VARBINARY(%d)";
    case ftMemo: return "MEMO";
    default: return std::string();
  }
}
std::string IGsProvider::GetSQLTypeName(TFieldType fieldType) const { return BaseSQLTypeName(fieldType); }
std::string IGsProvider::GetUpperFunction() const { return "Upper(%s)"; }
// Null means that no transaction was started; the base Commit and Rollback do nothing with it.
TGsTransactionPtr IGsProvider::StartTransaction() { return nullptr; }
void IGsProvider::Commit(TGsTransactionPtr) {}
void IGsProvider::Rollback(TGsTransactionPtr) {}
// The user is left out, so sessions under different logins share one key. The bars keep the parts
// apart: address ab with name c differs from address a with name bc.
std::string IGsProvider::LockKey() const {
  return std::string(DatabaseData(type_).ShortName) + "|" + WideToUtf8(address_) + "|" + WideToUtf8(name_) + "|" +
         WideToUtf8(schema_);
}
void IGsProvider::UpgradeTable(const std::string&) {}
std::int64_t IGsProvider::NewId(const std::string&) { return -1; }

TGsProviderPtr CreateProvider(TGsDatabaseType type, const AnsiString& protocol, const WideString& name,
                              const WideString& address, const WideString& user, const WideString& password,
                              const WideString& schema) {
  // The kind picks the class; only dbExpress needs the type as well, since its engines are served
  // by different classes.
  switch (ProviderKindOfType(type)) {
    case pkDBISAM:
      return std::make_unique<TGsSqliteProvider>(type, protocol, name, address, user, password, schema);
    case pkMySQL:
      return std::make_unique<TGsMariaDbProvider>(type, protocol, name, address, user, password, schema);
    case pkDBExpress:
      if (type == dtMySQL322 || type == dtMySQL323)
        return std::make_unique<TGsMariaDbProvider>(type, protocol, name, address, user, password, schema);
      if (type == dtInterbase)
        return std::make_unique<TGsFirebirdProvider>(type, protocol, name, address, user, password, schema);
      return std::make_unique<TGsUnavailableProvider>(type, protocol, name, address, user, password, schema);
    case pkADO:
      return std::make_unique<TGsOdbcProvider>(type, protocol, name, address, user, password, schema);
    case pkTMServer:
      return std::make_unique<TGsExternalProvider>(type, protocol, name, address, user, password, schema);
    case pkBDE:
    case pkTrados:
      return std::make_unique<TGsUnavailableProvider>(type, protocol, name, address, user, password, schema);
    // Throwing here means the result is never null, which Clone relies on when it fills the
    // parameters.
    default: throw EAssertionFailed(u"Unimplemented case in provider factory");
  }
}

}  // namespace gs
