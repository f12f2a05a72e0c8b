/*
 * Talks to a MariaDB server through its C client library, turning statements, parameters and rows
 * into the provider's own value types and library errors into GsDBException. OpenConnection makes
 * a connection object, whose Prepare gives statements that are executed, then fetched until no row
 * is left. For case-insensitive indexes the provider adds generated "_CI" columns, and keys_
 * remembers per table which of them exist, read once per connection by LoadKeys. New IDs come from
 * a sequence per table through prepared statements cached in nextValues_. Creating, dropping and
 * disconnecting must keep both caches in step with the server.
 */
#include "db/mariadb_provider.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <algorithm>
#include <cstring>

#include "platform/ascii_text.h"
#include "platform/mariadb_library.h"
#include "platform/unicode.h"
#include "db/db_strings.h"
#include "db/server_strings.h"

namespace gs {

namespace {

// Only these two codes count as a dropped connection; MariaDbFail reports them under a message of
// their own.
bool MariaDbIsLost(unsigned error) { return error == CR_SERVER_GONE_ERROR || error == CR_SERVER_LOST; }

// Never returns, so callers need no code after it. The message is copied into the exception, which
// lets a caller pass text owned by a handle or a temporary string. A null message becomes an empty
// one.
[[noreturn]] void MariaDbFail(unsigned error, const char* message) {
  if (MariaDbIsLost(error)) throw GsDBException(SServerConnectionLost, {std::string(message ? message : "")});
  // Duplicates get their own exception type because MatchIndexes answers them differently: it
  // tries again with a plain index, while any other database error ends its attempts.
  if (error == ER_DUP_ENTRY || error == ER_DUP_ENTRY_WITH_KEY_NAME)
    throw GsDBDuplicateKeyException(SServerError, {std::string(message ? message : "")});
  throw GsDBException(SServerError, {std::string(message ? message : "")});
}

// One prepared statement. It owns st_ and closes it, but only borrows the connection handle.
// pending_ is true exactly while a stored result waits to be read or freed.
class TMariaDbStatement : public TServerStatement {
 public:
  TMariaDbStatement(MYSQL* db, const std::string& sql) : db_(db), st_(MariaDbLibrary().mysql_stmt_init(db)) {
    if (!st_) MariaDbFail(MariaDbLibrary().mysql_errno(db), MariaDbLibrary().mysql_error(db));
    if (MariaDbLibrary().mysql_stmt_prepare(st_, sql.data(), sql.size()) != 0) {
      // Code and text are copied before the close, since the text lives in the statement handle.
      // The handle must be closed here because a constructor that throws gets no destructor call.
      const unsigned e = MariaDbLibrary().mysql_stmt_errno(st_);
      const std::string m = MariaDbLibrary().mysql_stmt_error(st_);
      MariaDbLibrary().mysql_stmt_close(st_);
      st_ = nullptr;
      MariaDbFail(e, (m + " [" + sql + "]").c_str());
    }
    paramCount_ = static_cast<int>(MariaDbLibrary().mysql_stmt_param_count(st_));
    MYSQL_RES* meta = MariaDbLibrary().mysql_stmt_result_metadata(st_);
    // Statements that return no rows have no metadata. columns_ then stays empty, Execute stores
    // no result and Fetch returns false at once.
    if (meta) {
      const unsigned n = MariaDbLibrary().mysql_num_fields(meta);
      MYSQL_FIELD* f = MariaDbLibrary().mysql_fetch_fields(meta);
      // Character set number 63 sets Binary, by which Kind later tells a blob from a text among
      // the non-numeric types.
      for (unsigned i = 0; i < n; ++i) columns_.push_back({f[i].name, f[i].type, f[i].charsetnr == 63});
      MariaDbLibrary().mysql_free_result(meta);
    }
  }
  ~TMariaDbStatement() override {
    if (st_) MariaDbLibrary().mysql_stmt_close(st_);
  }

  int ParamCount() const override { return paramCount_; }
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  std::string ColumnName(int index) const override { return columns_.at(static_cast<std::size_t>(index)).Name; }
  std::int64_t RowsAffected() const override { return affected_; }

  // Values are bound by position. A parameter without a value in params is sent as NULL, and
  // surplus values are ignored: with three markers and two values the third is NULL.
  void Execute(const TGsValues& params) override {
    // A result left from an earlier run must be freed first; the client library refuses a new
    // command while one is still open.
    Reset();
    std::vector<MYSQL_BIND> binds(static_cast<std::size_t>(paramCount_));
    // The binds hold pointers into these vectors, so they are sized once, never grown, and must
    // live until mysql_stmt_execute has returned.
    std::vector<long long> ints(binds.size());
    std::vector<double> floats(binds.size());
    std::vector<std::string> texts(binds.size());
    std::vector<unsigned long> lengths(binds.size());
    for (std::size_t i = 0; i < binds.size(); ++i) {
      MYSQL_BIND& b = binds[i];
      std::memset(&b, 0, sizeof(b));
      const TGsValue v = i < params.size() ? params[i] : TGsValue::Null();
      switch (v.GetKind()) {
        case TGsValue::vkNull: b.buffer_type = MYSQL_TYPE_NULL; break;
        case TGsValue::vkInteger:
          ints[i] = v.AsInteger();
          b.buffer_type = MYSQL_TYPE_LONGLONG;
          b.buffer = &ints[i];
          break;
        case TGsValue::vkFloat:
          floats[i] = v.AsFloat();
          b.buffer_type = MYSQL_TYPE_DOUBLE;
          b.buffer = &floats[i];
          break;
        case TGsValue::vkText:
        case TGsValue::vkBlob:
          texts[i] = v.AsText();
          lengths[i] = static_cast<unsigned long>(texts[i].size());
          b.buffer_type = v.GetKind() == TGsValue::vkText ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
          b.buffer = texts[i].data();
          b.buffer_length = lengths[i];
          b.length = &lengths[i];
          break;
      }
    }
    if (paramCount_ > 0 && MariaDbLibrary().mysql_stmt_bind_param(st_, binds.data()))
      MariaDbFail(MariaDbLibrary().mysql_stmt_errno(st_), MariaDbLibrary().mysql_stmt_error(st_));
    if (MariaDbLibrary().mysql_stmt_execute(st_) != 0)
      MariaDbFail(MariaDbLibrary().mysql_stmt_errno(st_), MariaDbLibrary().mysql_stmt_error(st_));
    affected_ = static_cast<std::int64_t>(MariaDbLibrary().mysql_stmt_affected_rows(st_));
    if (!columns_.empty()) {
      // Rows are kept on the client, so other statements may run before
      // they are read.
      if (MariaDbLibrary().mysql_stmt_store_result(st_) != 0)
        MariaDbFail(MariaDbLibrary().mysql_stmt_errno(st_), MariaDbLibrary().mysql_stmt_error(st_));
      pending_ = true;
    }
  }

  // Reads one row in two steps: the fetch delivers numbers, null flags and text lengths, then each
  // text is fetched again into a buffer of its exact size. Returns false when no result is pending
  // or the rows have run out; row is then left as it was.
  bool Fetch(TGsValues& row) override {
    if (!pending_) return false;
    const std::size_t n = columns_.size();
    // The buffers are local to this call, so the columns are bound anew for every row.
    std::vector<MYSQL_BIND> binds(n);
    std::vector<long long> ints(n);
    std::vector<double> floats(n);
    std::vector<unsigned long> lengths(n);
    std::vector<my_bool> nulls(n);
    for (std::size_t i = 0; i < n; ++i) {
      MYSQL_BIND& b = binds[i];
      std::memset(&b, 0, sizeof(b));
      b.is_null = &nulls[i];
      b.length = &lengths[i];
      switch (Kind(i)) {
        case TGsValue::vkInteger:
          b.buffer_type = MYSQL_TYPE_LONGLONG;
          b.buffer = &ints[i];
          break;
        case TGsValue::vkFloat:
          b.buffer_type = MYSQL_TYPE_DOUBLE;
          b.buffer = &floats[i];
          break;
        default:
          // Texts are read below with their real length.
          b.buffer_type = MYSQL_TYPE_STRING;
          b.buffer = nullptr;
          b.buffer_length = 0;
          break;
      }
    }
    if (MariaDbLibrary().mysql_stmt_bind_result(st_, binds.data()))
      MariaDbFail(MariaDbLibrary().mysql_stmt_errno(st_), MariaDbLibrary().mysql_stmt_error(st_));
    const int rc = MariaDbLibrary().mysql_stmt_fetch(st_);
    // Freeing the result at the end also clears pending_, so a further Fetch returns false without
    // touching the library.
    if (rc == MYSQL_NO_DATA) {
      Reset();
      return false;
    }
    // Only 1 means failure. MYSQL_DATA_TRUNCATED is expected here, because the text columns were
    // bound with a buffer of length zero, and must not be treated as an error.
    if (rc == 1) MariaDbFail(MariaDbLibrary().mysql_stmt_errno(st_), MariaDbLibrary().mysql_stmt_error(st_));
    row.assign(n, TGsValue::Null());
    for (std::size_t i = 0; i < n; ++i) {
      if (nulls[i]) continue;
      const TGsValue::Kind kind = Kind(i);
      if (kind == TGsValue::vkInteger) {
        row[i] = TGsValue::Integer(ints[i]);
      } else if (kind == TGsValue::vkFloat) {
        row[i] = TGsValue::Float(floats[i]);
      } else {
        // lengths[i] holds the full byte count from the first step: a text of 5 bytes gets a
        // 5-byte string, filled by the second read. With length 0 the read is skipped and the
        // value is an empty text or blob, not NULL.
        std::string bytes(lengths[i], '\0');
        if (lengths[i] > 0) {
          MYSQL_BIND b;
          std::memset(&b, 0, sizeof(b));
          unsigned long got = 0;
          b.buffer_type = MYSQL_TYPE_STRING;
          b.buffer = bytes.data();
          b.buffer_length = lengths[i];
          b.length = &got;
          if (MariaDbLibrary().mysql_stmt_fetch_column(st_, &b, static_cast<unsigned>(i), 0) != 0)
            MariaDbFail(MariaDbLibrary().mysql_stmt_errno(st_), MariaDbLibrary().mysql_stmt_error(st_));
        }
        row[i] = kind == TGsValue::vkBlob ? TGsValue::Blob(std::move(bytes)) : TGsValue::Text(std::move(bytes));
      }
    }
    return true;
  }

  // May be called at any time and more than once; without a pending result it does nothing to the
  // server. The statement stays prepared and can be executed again.
  void Reset() override {
    if (pending_) MariaDbLibrary().mysql_stmt_free_result(st_);
    pending_ = false;
  }

 private:
  struct TColumn {
    std::string Name;
    enum_field_types Type;
    bool Binary;
  };
  // Fetch asks this both when binding a column and when reading its buffer, so one answer must
  // serve both: an integer bound into ints is read back from ints.
  TGsValue::Kind Kind(std::size_t i) const {
    switch (columns_[i].Type) {
      case MYSQL_TYPE_TINY:
      case MYSQL_TYPE_SHORT:
      case MYSQL_TYPE_LONG:
      case MYSQL_TYPE_INT24:
      case MYSQL_TYPE_LONGLONG:
      case MYSQL_TYPE_YEAR:
      case MYSQL_TYPE_BIT: return TGsValue::vkInteger;
      case MYSQL_TYPE_FLOAT:
      case MYSQL_TYPE_DOUBLE:
      // Decimals are read as doubles, so digits beyond a double's precision are lost.
      case MYSQL_TYPE_DECIMAL:
      case MYSQL_TYPE_NEWDECIMAL: return TGsValue::vkFloat;
      default: return columns_[i].Binary ? TGsValue::vkBlob : TGsValue::vkText;
    }
  }

  MYSQL* db_;
  MYSQL_STMT* st_;
  int paramCount_ = 0;
  std::vector<TColumn> columns_;
  bool pending_ = false;
  std::int64_t affected_ = 0;
};

// Owns the MYSQL handle and closes it in the destructor. Statements from Prepare work on the same
// handle, so they should be released before the connection is.
class TMariaDbConnection : public TServerConnection {
 public:
  explicit TMariaDbConnection(MYSQL* db) : db_(db) {}
  ~TMariaDbConnection() override { MariaDbLibrary().mysql_close(db_); }

  std::unique_ptr<TServerStatement> Prepare(const std::string& sql) override {
    return std::make_unique<TMariaDbStatement>(db_, sql);
  }
  // Each result is fetched and freed until none is left; an unread one would make the library
  // refuse the next command on this connection.
  void Execute(const std::string& sql) override {
    if (MariaDbLibrary().mysql_real_query(db_, sql.data(), sql.size()) != 0)
      MariaDbFail(MariaDbLibrary().mysql_errno(db_), MariaDbLibrary().mysql_error(db_));
    // Statements run this way give no rows the caller reads.
    do {
      if (MYSQL_RES* r = MariaDbLibrary().mysql_store_result(db_)) MariaDbLibrary().mysql_free_result(r);
    } while (MariaDbLibrary().mysql_next_result(db_) == 0);
  }
  void Begin() override {
    Execute("START TRANSACTION");
    // Set only after the server accepted the start, since Execute throws on failure.
    inTransaction_ = true;
  }
  void Commit() override {
    // Cleared before the call, so InTransaction answers false even when the commit fails and
    // throws. Rollback does the same.
    inTransaction_ = false;
    if (MariaDbLibrary().mysql_commit(db_) != 0)
      MariaDbFail(MariaDbLibrary().mysql_errno(db_), MariaDbLibrary().mysql_error(db_));
  }
  void Rollback() override {
    inTransaction_ = false;
    if (MariaDbLibrary().mysql_rollback(db_) != 0)
      MariaDbFail(MariaDbLibrary().mysql_errno(db_), MariaDbLibrary().mysql_error(db_));
  }
  bool InTransaction() const override { return inTransaction_; }

 private:
  MYSQL* db_;
  bool inTransaction_ = false;
};

}  // namespace

// Builds the connection from the address, the parameter lines and the login. The handle is closed
// by hand if connecting fails; afterwards the connection object owns it.
std::unique_ptr<TServerConnection> TGsMariaDbProvider::OpenConnection() {
  if (name_.empty()) throw GsDBException(SServerNoDatabase);
  MYSQL* db = MariaDbLibrary().mysql_init(nullptr);
  if (!db) throw GsDBException(SServerError, {std::string("out of memory")});
  std::string host = WideToUtf8(address_);
  unsigned port = 0;
  // The address may carry the port: host:port.
  if (const std::size_t colon = host.rfind(':'); colon != std::string::npos && host.find(':') == colon) {
    // Reached only when the address has exactly one colon: "db1:3307" gives host db1 and port
    // 3307. An address with several colons, such as ::1, is kept whole as the host.
    port = static_cast<unsigned>(std::atoi(host.c_str() + colon + 1));
    host.erase(colon);
  }
  // A Port parameter wins over the port in the address. If neither is given the port stays 0,
  // which makes the library use its default.
  if (const std::string p = ParamLineValue(params_, "Port"); !p.empty()) port = static_cast<unsigned>(std::atoi(p.c_str()));
  const std::string socket = ParamLineValue(params_, "Socket");
  // Seconds, unless the ConnectTimeout parameter replaces them. The options must be set before
  // mysql_real_connect to take effect on it.
  unsigned timeout = 10;
  if (const std::string t = ParamLineValue(params_, "ConnectTimeout"); !t.empty())
    timeout = static_cast<unsigned>(std::atoi(t.c_str()));
  MariaDbLibrary().mysql_optionsv(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  MariaDbLibrary().mysql_optionsv(db, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  my_bool reconnect = 0;
  // A dropped connection must be seen, not silently replaced by one without
  // the transaction.
  MariaDbLibrary().mysql_optionsv(db, MYSQL_OPT_RECONNECT, &reconnect);
  const std::string user = WideToUtf8(user_), password = WideToUtf8(password_), database = WideToUtf8(name_);
  if (!MariaDbLibrary().mysql_real_connect(db, host.empty() ? nullptr : host.c_str(), user.c_str(), password.c_str(),
                                           database.c_str(), port, socket.empty() ? nullptr : socket.c_str(), 0)) {
    // Copied before the close, which frees the handle holding the text.
    const std::string error = MariaDbLibrary().mysql_error(db);
    MariaDbLibrary().mysql_close(db);
    throw GsDBException(SServerConnectFailed, {GetDisplayName(), Utf8ToWide(error)});
  }
  // The accent-sensitive collations without padding came with 10.10.
  ciCollation_ =
      MariaDbLibrary().mysql_get_server_version(db) >= 101000 ? "utf8mb4_uca1400_nopad_as_ci" : "utf8mb4_unicode_ci";
  // From here the destructor closes the handle, so a SET statement below that throws does not leak
  // it.
  auto connection = std::make_unique<TMariaDbConnection>(db);
  connection->Execute("SET SESSION autocommit = 1");
  // Each statement sees what other writers have committed, as on the other
  // servers: a writer whose insert a unique index refused can then read the
  // row that won.
  connection->Execute("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
  return connection;
}

std::string TGsMariaDbProvider::GetSQLTypeName(TFieldType fieldType) const {
  // The type names of the MySQL family; memo and BLOB are BLOB there.
  if (fieldType == ftBlob || fieldType == ftMemo) return "BLOB";
  return BaseSQLTypeName(fieldType);
}

// Text types get the binary collation so that they compare exactly; case-insensitive comparison is
// left to the key columns. Several field types share one column type, so TableColumns cannot give
// every original type back: a date returns as ftFloat and a wide string as ftMemo.
std::string TGsMariaDbProvider::ColumnType(const TGsFieldDef& f) const {
  switch (f.DataType) {
    case ftSmallint:
    case ftInteger:
    case ftBoolean: return "INTEGER";
    case ftLargeint: return "BIGINT";
    // Dates are kept as the day count with its fraction, as the engine
    // carries them.
    case ftFloat:
    case ftDateTime: return "DOUBLE";
    case ftBlob: return "LONGBLOB";
    case ftMemo:
    case ftWideString: return "LONGTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin";
    default:
      // A size of zero or less falls back to 255.
      return "VARCHAR(" + std::to_string(f.Size > 0 ? f.Size : 255) + ") CHARACTER SET utf8mb4 COLLATE utf8mb4_bin";
  }
}

// Appends to the list without clearing it, and leaves it alone when there is no connection. Asking
// for base tables keeps out views and the sequences behind the IDs.
void TGsMariaDbProvider::GetTableNames(std::vector<std::string>& list) {
  if (!connection_) return;
  for (std::string& name : FirstColumn("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                       "DATABASE() AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME",
                                       {}))
    list.push_back(std::move(name));
}

// Finds the table whatever the case of the given name and returns the server's spelling. The
// ordering makes the choice stable when several names differ only in case. MatchIndexes takes an
// empty result to mean there is no such table.
std::string TGsMariaDbProvider::CatalogueTableName(const std::string& table) {
  return Scalar("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                "UPPER(TABLE_NAME) = UPPER(?) ORDER BY TABLE_NAME LIMIT 1",
                {TGsValue::Text(table)})
      .AsText();
}

// Generated columns are filtered out, so the "_CI" keys are not reported as fields of the table.
std::vector<TServerColumn> TGsMariaDbProvider::TableColumns(const std::string& table) {
  auto st = Connection().Prepare(
      "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE FROM information_schema.COLUMNS WHERE "
      "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND IS_GENERATED = 'NEVER' ORDER BY ORDINAL_POSITION");
  st->Execute({TGsValue::Text(table)});
  std::vector<TServerColumn> r;
  TGsValues row;
  while (st->Fetch(row)) {
    TServerColumn c;
    c.Name = row[0].AsText();
    const std::string type = AsciiUpperCase(row[1].AsText());
    c.Size = static_cast<int>(row[2].AsInteger());
    c.Required = AsciiUpperCase(row[3].AsText()) == "NO";
    // The order matters little, but the last branch does: every type not named here, dates
    // included, is reported as a string.
    if (type == "INT" || type == "INTEGER" || type == "SMALLINT" || type == "TINYINT" || type == "MEDIUMINT")
      c.Type = ftInteger;
    else if (type == "BIGINT")
      c.Type = ftLargeint;
    else if (type == "DOUBLE" || type == "FLOAT" || type == "DECIMAL")
      c.Type = ftFloat;
    else if (type.find("BLOB") != std::string::npos || type == "VARBINARY" || type == "BINARY")
      c.Type = ftBlob;
    else if (type.find("TEXT") != std::string::npos)
      c.Type = ftMemo;
    else
      c.Type = ftString;
    r.push_back(std::move(c));
  }
  return r;
}

// Columns come in key order, and the list is empty for a table without a primary key. The server
// names every primary key constraint PRIMARY.
std::vector<std::string> TGsMariaDbProvider::PrimaryKey(const std::string& table) {
  return FirstColumn("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = DATABASE() "
                     "AND UPPER(TABLE_NAME) = UPPER(?) AND CONSTRAINT_NAME = 'PRIMARY' ORDER BY ORDINAL_POSITION",
                     {TGsValue::Text(table)});
}

void TGsMariaDbProvider::CreateTable(const std::string& ddl, const std::string& tableName, TGsTableDataSet* dataset,
                                     const std::vector<WideString>& indexStatements, const TGsTableDef& def) {
  TGsServerProvider::CreateTable(ddl, tableName, dataset, indexStatements, def);
  // A table keyed by ID gets the sequence its new IDs come from, starting
  // after the IDs already there.
  nextValues_.erase(IdCounterName(tableName));
  if (IsKeyedById(def))
    Connection().Execute("CREATE SEQUENCE IF NOT EXISTS " + QuoteName(IdCounterName(tableName)) +
                         " START WITH 0 MINVALUE 0 INCREMENT BY 1 NOCACHE");
}

// The prepared NEXTVAL statement is released before its sequence is dropped, and the key entries
// go too, so a table made again under this name does not inherit them.
void TGsMariaDbProvider::DropTable(TGsTableDataSet& dataset) {
  const std::string table = dataset.TableName();
  TGsServerProvider::DropTable(dataset);
  nextValues_.erase(IdCounterName(table));
  keys_.erase(AsciiUpperCase(table));
  Connection().Execute("DROP SEQUENCE IF EXISTS " + QuoteName(IdCounterName(table)));
}

namespace {

std::string KeyName(const std::string& field) { return field + "_CI"; }

}  // namespace

// Gives the columns an index should really be built on, with each text field replaced by its key:
// a case-insensitive index on an integer Num and a text Title yields Num, Title_CI. Empty means
// the index needs no keys, which callers take as the sign to use the plain form.
std::vector<std::string> TGsMariaDbProvider::KeyedFields(const TGsTableDef& def, const TGsIndexDef& index) const {
  if (!(index.Options & ixCaseInsensitive) || !KeepsCaseBlindKeys()) return {};
  std::vector<std::string> fields;
  bool keyed = false;
  for (const std::string& f : index.Fields) {
    const bool text = IsTextField(def, f);
    fields.push_back(text ? KeyName(f) : f);
    keyed = keyed || text;
  }
  return keyed ? fields : std::vector<std::string>();
}

// Definition of one key column, usable both in a CREATE TABLE list and after ADD COLUMN. The key
// takes the size of its source field, so a Title of size 100 gives Title_CI VARCHAR(100); without
// a positive size it is 255. It needs ciCollation_, which OpenConnection sets.
std::string TGsMariaDbProvider::KeyColumnSql(const TGsTableDef& def, const std::string& field) const {
  int size = 255;
  for (const TGsFieldDef& f : def.Fields)
    if (AsciiUpperCase(f.Name) == AsciiUpperCase(field) && f.Size > 0) size = f.Size;
  // Virtual: computed when read, stored only in its index; invisible, so
  // SELECT * and the table datasets never see it.
  return QuoteName(KeyName(field)) + " VARCHAR(" + std::to_string(size) + ") CHARACTER SET utf8mb4 COLLATE " +
         ciCollation_ + " GENERATED ALWAYS AS (" + QuoteName(field) + ") VIRTUAL INVISIBLE";
}

// Each piece starts with a comma, so the result can follow an existing column list. A field used
// by several indexes gets its key once, as a second definition of the same column would be
// refused.
std::string TGsMariaDbProvider::ExtraColumns(const TGsTableDef& def) const {
  std::string r;
  std::vector<std::string> done;
  for (const TGsIndexDef& index : def.Indexes) {
    if (KeyedFields(def, index).empty()) continue;
    for (const std::string& f : index.Fields) {
      if (!IsTextField(def, f) || std::find(done.begin(), done.end(), AsciiUpperCase(f)) != done.end()) continue;
      done.push_back(AsciiUpperCase(f));
      r += ", " + KeyColumnSql(def, f);
    }
  }
  return r;
}

// The key columns must already exist when this runs. Indexes without keys go to the base class.
void TGsMariaDbProvider::CreateIndex(const TGsTableDef& def, const TGsIndexDef& index) {
  const std::vector<std::string> fields = KeyedFields(def, index);
  if (fields.empty()) return TGsServerProvider::CreateIndex(def, index);
  TGsIndexDef keyed = index;
  keyed.Fields = fields;
  Connection().Execute(IndexSql(def.Name, keyed, index.Options & ixUnique));
  // Before the first load there is nothing to update, since LoadKeys clears the map and reads the
  // catalogue.
  if (keysLoaded_)
    for (const std::string& f : fields) keys_[AsciiUpperCase(def.Name)][AsciiUpperCase(f)] = true;
}

// Fills keys_ once per connection. A key's presence in the map means the column exists; its value
// tells whether it is the first column of some index.
void TGsMariaDbProvider::LoadKeys() const {
  if (keysLoaded_ || !connection_) return;
  keys_.clear();
  auto st = connection_->Prepare(
      "SELECT C.TABLE_NAME, C.COLUMN_NAME, (SELECT COUNT(*) FROM information_schema.STATISTICS S WHERE "
      "S.TABLE_SCHEMA = C.TABLE_SCHEMA AND S.TABLE_NAME = C.TABLE_NAME AND S.COLUMN_NAME = C.COLUMN_NAME AND "
      "S.SEQ_IN_INDEX = 1) FROM information_schema.COLUMNS C WHERE C.TABLE_SCHEMA = DATABASE() AND "
      "C.IS_GENERATED = 'ALWAYS'");
  st->Execute({});
  TGsValues row;
  while (st->Fetch(row)) {
    const std::string column = AsciiUpperCase(row[1].AsText());
    // Other generated columns are passed over. The length test also rejects a column named just
    // "_CI", which has no source field.
    if (column.size() > 3 && column.compare(column.size() - 3, 3, "_CI") == 0)
      keys_[AsciiUpperCase(row[0].AsText())][column] = row[2].AsInteger() > 0;
  }
  keysLoaded_ = true;
}

// Name of the key column to compare in place of the given one, or empty when there is none. The
// column need only exist; whether it is indexed does not matter here.
std::string TGsMariaDbProvider::CaseBlindKey(const std::string& table, const std::string& column) const {
  if (!KeepsCaseBlindKeys() || !connection_) return std::string();
  LoadKeys();
  const auto t = keys_.find(AsciiUpperCase(table));
  if (t == keys_.end() || !t->second.count(AsciiUpperCase(KeyName(column)))) return std::string();
  return KeyName(column);
}

// True when every text field of every keyed index has a key marked as indexed. A definition
// without keyed indexes is therefore true as well, and MatchIndexes then stops early.
bool TGsMariaDbProvider::HasKeys(const TGsTableDef& def) const {
  const auto t = keys_.find(AsciiUpperCase(def.Name));
  for (const TGsIndexDef& index : def.Indexes) {
    if (KeyedFields(def, index).empty()) continue;
    for (const std::string& f : index.Fields) {
      if (!IsTextField(def, f)) continue;
      if (t == keys_.end()) return false;
      const auto at = t->second.find(AsciiUpperCase(KeyName(f)));
      if (at == t->second.end() || !at->second) return false;
    }
  }
  return true;
}

void TGsMariaDbProvider::MatchIndexes(const TGsTableDef& def) {
  if (!KeepsCaseBlindKeys() || !connection_) return;
  LoadKeys();
  // The usual case, a memory that has its keys, costs no more statements.
  if (HasKeys(def)) return;
  // The statements below quote the table name, so the catalogue's spelling is used in case the
  // server tells names apart by case.
  const std::string table = CatalogueTableName(def.Name);
  if (table.empty()) return;
  TGsTableDef named = def;
  named.Name = table;
  for (const TGsIndexDef& index : def.Indexes) {
    const std::vector<std::string> fields = KeyedFields(named, index);
    if (fields.empty()) continue;
    // A reference into the map, so the marks set after a successful ALTER are seen by CaseBlindKey
    // and HasKeys without another load.
    std::map<std::string, bool>& known = keys_[AsciiUpperCase(table)];
    bool present = true;
    std::string alter = "ALTER TABLE " + QuoteName(table) + " ";
    for (const std::string& f : index.Fields) {
      if (!IsTextField(named, f)) continue;
      const auto at = known.find(AsciiUpperCase(KeyName(f)));
      present = present && at != known.end() && at->second;
      alter += "ADD COLUMN IF NOT EXISTS " + KeyColumnSql(named, f) + ", ";
    }
    if (present) continue;
    // A memory made before its texts had keys: the key is added and the
    // index remade on it, in one statement, so a failure leaves the table
    // as it was. Rows that differ only in case, which the old index let in,
    // keep a unique index from being made: the index is then a plain one.
    // Without the rights to alter the table the memory works as before,
    // its comparisons unindexed.
    alter += "DROP INDEX IF EXISTS " + QuoteName(index.Name) + ", ADD ";
    std::string columns;
    for (const std::string& f : fields) columns += (columns.empty() ? "" : ", ") + QuoteName(f);
    const std::string tail = "INDEX " + QuoteName(index.Name) + " (" + columns + ")";
    bool made = false;
    // A unique index is tried as unique first, then as plain if duplicates refuse it. An index
    // that was never unique skips the first turn.
    for (const bool unique : {true, false}) {
      if (unique && !(index.Options & ixUnique)) continue;
      try {
        Connection().Execute(alter + (unique ? "UNIQUE " : "") + tail);
        made = true;
        break;
      } catch (const GsDBDuplicateKeyException&) {
      } catch (const GsDBException&) {
        break;
      }
    }
    if (made)
      for (const std::string& f : fields) known[AsciiUpperCase(f)] = true;
  }
}

// Returns the next value of the table's sequence, or -1 when the counter name is not a plain
// identifier, the table has no sequence or no row comes back.
std::int64_t TGsMariaDbProvider::NewId(const std::string& table) {
  const std::string counter = IdCounterName(table);
  if (!IsPlainIdentifier(counter)) return -1;
  auto it = nextValues_.find(counter);
  if (it == nextValues_.end()) {
    const TGsValue present = Scalar(
        "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
        "TABLE_TYPE = 'SEQUENCE'",
        {TGsValue::Text(counter)});
    // A missing sequence is cached as a null statement, so the catalogue is asked once per counter
    // until CreateTable, DropTable or Disconnect removes the entry.
    it = nextValues_
             .emplace(counter, present.AsInteger() == 0
                                   ? nullptr
                                   : Connection().Prepare("SELECT NEXTVAL(" + QuoteName(counter) + ")"))
             .first;
  }
  if (!it->second) return -1;
  TServerStatement& st = *it->second;
  st.Execute({});
  TGsValues row;
  const std::int64_t id = st.Fetch(row) && !row.empty() ? row[0].AsInteger() : -1;
  // Frees the stored row at once; the statement itself stays prepared for the next ID.
  st.Reset();
  return id;
}

// The cached statements belong to the connection, so they are closed before the base class
// disconnects. Clearing keysLoaded_ makes the next connection, perhaps to another database, read
// its own keys.
void TGsMariaDbProvider::Disconnect() {
  nextValues_.clear();
  keys_.clear();
  keysLoaded_ = false;
  TGsServerProvider::Disconnect();
}

}  // namespace gs
