/*
 * Serves a database over ODBC by turning calls on connections and statements into calls on the
 * driver manager. A connection string is first checked for a supported driver, either named in it
 * or looked up through its data source name, and only then opened with user and password added.
 * The open connection prepares statements, which bind their values from buffers of their own, run,
 * and hand back rows one at a time. Failed calls become exceptions built from the handle's
 * diagnostic records, so connection loss and duplicate keys can be told from other errors. The
 * DBMS name read on opening is kept in the provider and later decides which SQL type names it
 * gives.
 */
#include "db/odbc_provider.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/odbc_client_library.h"
#include "platform/unicode.h"
#include "db/db_strings.h"
#include "db/server_strings.h"

namespace gs {

namespace {

std::string Trim(const std::string& s) { return std::string(TrimChars(s, " \t")); }

// State and Native come from the first diagnostic record, which is what errors are sorted by; Text
// joins the messages of the records read.
struct TDiag {
  std::string State, Text;
  SQLINTEGER Native = 0;
};

// Reads the records from number 1, as ODBC counts them, until the driver has no more. Two records
// with messages "A" and "B" give the text "A; B" with the state and native code of the first. The
// records belong to the handle, so this has to run before the handle is freed.
TDiag Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  TDiag d;
  SQLCHAR state[8], message[1024];
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  for (SQLSMALLINT i = 1; OdbcClientLibrary().SQLGetDiagRec(type, handle, i, state, &native, message, sizeof(message),
                                                            &length) == SQL_SUCCESS;
       ++i) {
    if (d.State.empty()) {
      d.State = reinterpret_cast<char*>(state);
      d.Native = native;
    }
    if (!d.Text.empty()) d.Text += "; ";
    d.Text += reinterpret_cast<char*>(message);
  }
  return d;
}

// Never returns: it picks the exception by SQLSTATE. The three 08 states mean a lost connection.
// State 23000 covers other broken constraints too, so it counts as a duplicate key only with
// native code 1062; with another code it ends as the general server error. The context, usually
// the SQL text, is put in brackets after the message.
[[noreturn]] void Fail(SQLSMALLINT type, SQLHANDLE handle, const std::string& context = std::string()) {
  const TDiag d = Diagnostics(type, handle);
  std::string text = d.Text.empty() ? std::string("ODBC call failed") : d.Text;
  if (!context.empty()) text += " [" + context + "]";
  if (d.State == "08S01" || d.State == "08003" || d.State == "08007") throw GsDBException(SServerConnectionLost, {text});
  // 23505 is the standard's unique violation; MariaDB's driver gives the
  // general 23000 with the server's own code.
  if (d.State == "23505" || (d.State == "23000" && d.Native == 1062))
    throw GsDBDuplicateKeyException(SServerError, {text});
  throw GsDBException(SServerError, {text});
}

// Success with warnings counts as success. SQL_NO_DATA does not, so callers for which it is a
// normal outcome test for it themselves.
bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// One prepared statement that can be run many times: Execute binds and runs it, Fetch reads rows
// until it returns false, and Reset ends the reading early. Column names and types are known only
// after an Execute, so ColumnCount is 0 before the first one.
class TOdbcStatement : public TServerStatement {
 public:
  TOdbcStatement(SQLHDBC dbc, const std::string& sql) : sql_(sql) {
    if (!Ok(OdbcClientLibrary().SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st_))) Fail(SQL_HANDLE_DBC, dbc);
    if (!Ok(OdbcClientLibrary().SQLPrepare(st_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS)))
      Fail(SQL_HANDLE_STMT, st_, sql);
    SQLSMALLINT n = 0;
    if (Ok(OdbcClientLibrary().SQLNumParams(st_, &n))) paramCount_ = n;
  }
  ~TOdbcStatement() override { OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_STMT, st_); }

  int ParamCount() const override { return paramCount_; }
  int ColumnCount() const override { return static_cast<int>(names_.size()); }
  std::string ColumnName(int index) const override { return names_.at(static_cast<std::size_t>(index)); }
  std::int64_t RowsAffected() const override { return affected_; }

  void Execute(const TGsValues& params) override {
    // An open cursor must be closed before the statement can run again, and the old bindings must
    // go because they point into the buffers that are refilled below.
    Reset();
    OdbcClientLibrary().SQLFreeStmt(st_, SQL_RESET_PARAMS);
    const auto n = static_cast<std::size_t>(paramCount_);
    // SQLBindParameter stores addresses and the driver reads the values only in SQLExecute. The
    // vectors therefore get their full size here and must not grow or shrink before that call, or
    // the bound pointers would dangle.
    ints_.assign(n, 0);
    floats_.assign(n, 0);
    texts_.assign(n, std::string());
    lengths_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      // Values missing from params are bound as NULL, and values beyond the parameter count are
      // ignored. With 3 parameters and 2 values, the third is NULL.
      const TGsValue v = i < params.size() ? params[i] : TGsValue::Null();
      const auto number = static_cast<SQLUSMALLINT>(i + 1);
      SQLRETURN rc;
      switch (v.GetKind()) {
        case TGsValue::vkInteger:
          ints_[i] = v.AsInteger();
          rc = OdbcClientLibrary().SQLBindParameter(st_, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                                    &ints_[i], 0, nullptr);
          break;
        case TGsValue::vkFloat:
          floats_[i] = v.AsFloat();
          rc = OdbcClientLibrary().SQLBindParameter(st_, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                                    &floats_[i], 0, nullptr);
          break;
        case TGsValue::vkText:
        case TGsValue::vkBlob: {
          texts_[i] = v.AsText();
          lengths_[i] = static_cast<SQLLEN>(texts_[i].size());
          const bool blob = v.GetKind() == TGsValue::vkBlob;
          // Drivers may refuse a column size of 0, so an empty text declares size 1. Its real
          // length, 0, still goes through lengths_, which keeps it an empty text and not a NULL.
          const SQLULEN size = texts_[i].empty() ? 1 : texts_[i].size();
          rc = OdbcClientLibrary().SQLBindParameter(st_, number, SQL_PARAM_INPUT, blob ? SQL_C_BINARY : SQL_C_CHAR,
                                                    blob ? SQL_LONGVARBINARY : SQL_LONGVARCHAR, size, 0,
                                                    texts_[i].data(), static_cast<SQLLEN>(texts_[i].size()),
                                                    &lengths_[i]);
          break;
        }
        default:
          // The length indicator alone marks the NULL, so no value buffer is given; the character
          // type is only a formal one.
          lengths_[i] = SQL_NULL_DATA;
          rc = OdbcClientLibrary().SQLBindParameter(st_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0,
                                                    nullptr, 0, &lengths_[i]);
          break;
      }
      if (!Ok(rc)) Fail(SQL_HANDLE_STMT, st_, sql_);
    }
    const SQLRETURN rc = OdbcClientLibrary().SQLExecute(st_);
    // SQL_NO_DATA is how ODBC 3 reports an update or delete that matched no row, which is no
    // error.
    if (!Ok(rc) && rc != SQL_NO_DATA) Fail(SQL_HANDLE_STMT, st_, sql_);
    SQLLEN rows = 0;
    affected_ = Ok(OdbcClientLibrary().SQLRowCount(st_, &rows)) ? rows : 0;
    SQLSMALLINT columns = 0;
    OdbcClientLibrary().SQLNumResultCols(st_, &columns);
    // The columns are described again on each run, and Fetch relies on names_ and types_ having
    // one entry per result column in the same order.
    names_.clear();
    types_.clear();
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
      SQLCHAR name[256];
      SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      OdbcClientLibrary().SQLDescribeCol(st_, c, name, sizeof(name), &nameLength, &type, &size, &digits, &nullable);
      names_.push_back(reinterpret_cast<char*>(name));
      types_.push_back(type);
    }
    // A statement without result columns, such as an INSERT, opens no cursor, so Fetch returns
    // false at once without calling the driver.
    open_ = columns > 0;
  }

  bool Fetch(TGsValues& row) override {
    if (!open_) return false;
    const SQLRETURN rc = OdbcClientLibrary().SQLFetch(st_);
    if (rc == SQL_NO_DATA) {
      // The cursor is closed at the end of the rows, so a further Fetch gives false again instead
      // of a driver error.
      Reset();
      return false;
    }
    if (!Ok(rc)) Fail(SQL_HANDLE_STMT, st_, sql_);
    // All columns start as NULL, and the branches below overwrite only those whose indicator is
    // not SQL_NULL_DATA. The columns are read in ascending order because many drivers let
    // SQLGetData move only forward.
    row.assign(names_.size(), TGsValue::Null());
    for (std::size_t i = 0; i < names_.size(); ++i) {
      const auto c = static_cast<SQLUSMALLINT>(i + 1);
      SQLLEN indicator = 0;
      switch (types_[i]) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIGINT:
        case SQL_BIT: {
          SQLBIGINT x = 0;
          if (!Ok(OdbcClientLibrary().SQLGetData(st_, c, SQL_C_SBIGINT, &x, 0, &indicator))) Fail(SQL_HANDLE_STMT, st_);
          if (indicator != SQL_NULL_DATA) row[i] = TGsValue::Integer(x);
          break;
        }
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DECIMAL:
        case SQL_NUMERIC: {
          double x = 0;
          if (!Ok(OdbcClientLibrary().SQLGetData(st_, c, SQL_C_DOUBLE, &x, 0, &indicator))) Fail(SQL_HANDLE_STMT, st_);
          if (indicator != SQL_NULL_DATA) row[i] = TGsValue::Float(x);
          break;
        }
        // Types without a case of their own, dates and times among them, are fetched as text in
        // the form the driver converts them to.
        default: {
          const bool binary =
              types_[i] == SQL_BINARY || types_[i] == SQL_VARBINARY || types_[i] == SQL_LONGVARBINARY;
          std::string bytes;
          char buffer[4096];
          bool isNull = false;
          // Long values come in pieces: each SQLGetData continues where the last one stopped, and
          // the indicator tells how many bytes were left before that call. A text of 5000 bytes
          // first reports 5000, more than the room of 4095, so 4095 bytes are taken; the second
          // call reports 905 and returns SQL_SUCCESS, which ends the loop with 5000 bytes.
          for (;;) {
            const SQLRETURN g = OdbcClientLibrary().SQLGetData(st_, c, binary ? SQL_C_BINARY : SQL_C_CHAR, buffer,
                                                               sizeof(buffer), &indicator);
            if (g == SQL_NO_DATA) break;
            if (!Ok(g)) Fail(SQL_HANDLE_STMT, st_);
            if (indicator == SQL_NULL_DATA) {
              isNull = true;
              break;
            }
            // A character chunk ends with a terminating zero that is not data.
            const std::size_t room = binary ? sizeof(buffer) : sizeof(buffer) - 1;
            // SQL_NO_TOTAL is negative and means the driver does not know the rest, so it is
            // tested before the cast to an unsigned size; the buffer is then taken as full.
            const std::size_t got = indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > room
                                        ? room
                                        : static_cast<std::size_t>(indicator);
            bytes.append(buffer, got);
            if (g == SQL_SUCCESS) break;
          }
          // An empty value has indicator 0 and becomes an empty text or blob, distinct from NULL.
          if (!isNull) row[i] = binary ? TGsValue::Blob(std::move(bytes)) : TGsValue::Text(std::move(bytes));
          break;
        }
      }
    }
    return true;
  }

  // SQL_CLOSE drops only the cursor and its unread rows; the statement stays prepared. Calling
  // this with no cursor open does nothing.
  void Reset() override {
    if (open_) OdbcClientLibrary().SQLFreeStmt(st_, SQL_CLOSE);
    open_ = false;
  }

 private:
  // Kept for error messages, which quote the statement that failed.
  std::string sql_;
  SQLHSTMT st_ = nullptr;
  int paramCount_ = 0;
  std::vector<std::string> names_;
  std::vector<SQLSMALLINT> types_;
  // These four hold the bound parameter values, one slot per parameter in each; a parameter uses
  // the slots its kind needs.
  std::vector<SQLBIGINT> ints_;
  std::vector<double> floats_;
  std::vector<std::string> texts_;
  std::vector<SQLLEN> lengths_;
  bool open_ = false;
  std::int64_t affected_ = 0;
};

// Owns the environment and connection handles. Statements from Prepare hang on dbc_ and must be
// destroyed before this object, since SQLDisconnect frees the statement handles still allocated on
// the connection.
class TOdbcConnection : public TServerConnection {
 public:
  explicit TOdbcConnection(const std::string& connectionString) {
    if (!Ok(OdbcClientLibrary().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
      throw GsDBException(SServerError, {std::string("no ODBC environment")});
    // The version has to be declared before a connection handle can be allocated from the
    // environment.
    OdbcClientLibrary().SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!Ok(OdbcClientLibrary().SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
      // The destructor does not run when a constructor throws, so each failing step from here on
      // frees what the earlier ones made, the connection handle before its environment.
      OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_ENV, env_);
      throw GsDBException(SServerError, {std::string("no ODBC connection")});
    }
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = OdbcClientLibrary().SQLDriverConnect(
        dbc_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str())), SQL_NTS, out,
        sizeof(out), &outLength, SQL_DRIVER_NOPROMPT);
    if (!Ok(rc)) {
      const TDiag d = Diagnostics(SQL_HANDLE_DBC, dbc_);
      OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_ENV, env_);
      throw GsDBException(SServerError, {d.Text});
    }
    // Each statement sees what other writers have committed: a writer
    // whose insert a unique index refused can then read the row that won.
    SQLUINTEGER levels = 0;
    // The driver reports the isolation levels it supports as a bit mask. One without READ
    // COMMITTED keeps its own default, while one that offers the level and then refuses it fails
    // the connection.
    if (Ok(OdbcClientLibrary().SQLGetInfo(dbc_, SQL_TXN_ISOLATION_OPTION, &levels, sizeof(levels), nullptr)) &&
        (levels & SQL_TXN_READ_COMMITTED) &&
        !Ok(OdbcClientLibrary().SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION,
                                                  reinterpret_cast<SQLPOINTER>(SQL_TXN_READ_COMMITTED), 0))) {
      const TDiag d = Diagnostics(SQL_HANDLE_DBC, dbc_);
      OdbcClientLibrary().SQLDisconnect(dbc_);
      OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_ENV, env_);
      throw GsDBException(SServerError, {d.Text});
    }
  }
  ~TOdbcConnection() override {
    OdbcClientLibrary().SQLDisconnect(dbc_);
    OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  std::string DbmsName() {
    // Zeroed so that a failed SQLGetInfo gives an empty name.
    SQLCHAR name[256] = {0};
    SQLSMALLINT length = 0;
    OdbcClientLibrary().SQLGetInfo(dbc_, SQL_DBMS_NAME, name, sizeof(name), &length);
    return reinterpret_cast<char*>(name);
  }

  std::unique_ptr<TServerStatement> Prepare(const std::string& sql) override {
    return std::make_unique<TOdbcStatement>(dbc_, sql);
  }
  // Runs one statement directly, without preparing it or binding values, on a handle that lives
  // only for this call.
  void Execute(const std::string& sql) override {
    SQLHSTMT st = nullptr;
    if (!Ok(OdbcClientLibrary().SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) Fail(SQL_HANDLE_DBC, dbc_);
    const SQLRETURN rc =
        OdbcClientLibrary().SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    if (!Ok(rc) && rc != SQL_NO_DATA) {
      // The diagnostics are copied first, because freeing the handle discards them.
      const TDiag d = Diagnostics(SQL_HANDLE_STMT, st);
      OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_STMT, st);
      if (d.State == "08S01") throw GsDBException(SServerConnectionLost, {d.Text});
      throw GsDBException(SServerError, {d.Text + " [" + sql + "]"});
    }
    OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_STMT, st);
  }
  // ODBC has no call that starts a transaction: with autocommit off, the next statement opens one.
  // The flag is set only once the driver has accepted the change.
  void Begin() override {
    if (!Ok(OdbcClientLibrary().SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                                  reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
      Fail(SQL_HANDLE_DBC, dbc_);
    inTransaction_ = true;
  }
  void Commit() override { End(SQL_COMMIT); }
  void Rollback() override { End(SQL_ROLLBACK); }
  bool InTransaction() const override { return inTransaction_; }

 private:
  void End(SQLSMALLINT how) {
    // Cleared before the driver is asked, so InTransaction is false afterwards even when the
    // commit or rollback throws.
    inTransaction_ = false;
    const SQLRETURN rc = OdbcClientLibrary().SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
    OdbcClientLibrary().SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                                          0);
    if (!Ok(rc)) Fail(SQL_HANDLE_DBC, dbc_);
  }

  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  bool inTransaction_ = false;
};

// The driver a data source name stands for, from the driver manager's list
// of data sources; empty when the name is not listed.
std::string DriverOfDataSource(const std::string& dsn, bool& listed) {
  listed = false;
  SQLHENV env = nullptr;
  if (!Ok(OdbcClientLibrary().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return std::string();
  // This lookup runs before any connection exists, so it uses a short-lived environment of its
  // own.
  OdbcClientLibrary().SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLCHAR name[256], description[512];
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  std::string driver;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (Ok(OdbcClientLibrary().SQLDataSources(env, direction, name, sizeof(name), &nameLength, description,
                                               sizeof(description), &descriptionLength))) {
    direction = SQL_FETCH_NEXT;
    // Names are compared without regard to ASCII case, and the first match ends the search. The
    // description the driver manager gives for a data source is the name of its driver.
    if (AsciiUpperCase(reinterpret_cast<char*>(name)) == AsciiUpperCase(dsn)) {
      listed = true;
      driver = reinterpret_cast<char*>(description);
      break;
    }
  }
  OdbcClientLibrary().SQLFreeHandle(SQL_HANDLE_ENV, env);
  return driver;
}

}  // namespace

// Puts a value in braces when its characters could be read as connection string syntax, or when it
// is empty or has a space at either end. A closing brace inside is doubled, so p;w}d becomes
// {p;w}}d}, and zero characters are dropped because they would end the string early. Plain values
// pass unchanged.
std::string OdbcQuoteValue(const std::string& value) {
  bool plain = !value.empty() && value.front() != ' ' && value.back() != ' ';
  for (char c : value)
    if (c == ';' || c == '{' || c == '}' || c == '=' || c == '\0') plain = false;
  if (plain) return value;
  std::string r = "{";
  for (char c : value) {
    if (c == '\0') continue;
    r += c;
    if (c == '}') r += '}';
  }
  return r + "}";
}

// Walks the key=value parts from the left and returns the first value whose key matches, ignoring
// ASCII case. Asked for "pwd" in "DSN=a; PWD={x;y}}z}", it passes over DSN, trims the space before
// PWD and returns x;y}z: within braces a semicolon is data and }} stands for one brace. A missing
// key and an empty value both give an empty string.
std::string OdbcConnectionValue(const std::string& s, const std::string& key) {
  const std::string wanted = AsciiUpperCase(key);
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t eq = s.find('=', i);
    if (eq == std::string::npos) break;
    const std::string name = AsciiUpperCase(Trim(s.substr(i, eq - i)));
    std::size_t j = eq + 1;
    while (j < s.size() && s[j] == ' ') ++j;
    std::string value;
    if (j < s.size() && s[j] == '{') {
      ++j;
      while (j < s.size()) {
        if (s[j] == '}') {
          if (j + 1 < s.size() && s[j + 1] == '}') {
            value += '}';
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        value += s[j++];
      }
      while (j < s.size() && s[j] != ';') ++j;
    } else {
      const std::size_t end = s.find(';', j);
      value = Trim(s.substr(j, end == std::string::npos ? std::string::npos : end - j));
      j = end == std::string::npos ? s.size() : end;
    }
    if (name == wanted) return value;
    i = j + 1;
  }
  return std::string();
}

// CheckDriver looks for these as parts of the upper-cased driver name, so an entry has to be in
// upper case to match at all.
const std::vector<std::string>& SupportedOdbcDrivers() {
  // The drivers of the engines this system's memories know, and the
  // drivers of the Windows engines the connection strings of older
  // projects name.
  static const std::vector<std::string> drivers = {"MICROSOFT ACCESS DRIVER", "SQL SERVER", "ORACLE ODBC DRIVER",
                                                   "ORACLE IN ORACLE9I", "ORACLE7", "SQL NATIVE CLIENT",
                                                   "MARIADB", "MYSQL", "POSTGRESQL", "SQLITE"};
  return drivers;
}

// Trailing semicolons and spaces are cut so that the added parts follow one separator: "DSN=shop;
// ;" with user app gives "DSN=shop;UID=app". User and password are quoted, so a semicolon in one
// of them cannot start a new part.
std::string TGsOdbcProvider::ConnectionString() const {
  std::string s = WideToUtf8(name_);
  while (!s.empty() && (s.back() == ';' || s.back() == ' ')) s.pop_back();
  if (!user_.empty()) s += ";UID=" + OdbcQuoteValue(WideToUtf8(user_));
  if (!password_.empty()) s += ";PWD=" + OdbcQuoteValue(WideToUtf8(password_));
  return s;
}

// Returns quietly when the driver is supported and throws otherwise. A DRIVER in the string
// decides alone; only without one is the data source name looked up, under DSN first and then Data
// Source. A part of the name is enough, so "MariaDB Unicode" passes through MARIADB.
void TGsOdbcProvider::CheckDriver() const {
  const std::string s = WideToUtf8(name_);
  std::string driver = OdbcConnectionValue(s, "DRIVER");
  std::string dsn;
  if (driver.empty()) {
    dsn = OdbcConnectionValue(s, "DSN");
    if (dsn.empty()) dsn = OdbcConnectionValue(s, "Data Source");
    bool listed = false;
    if (!dsn.empty()) driver = DriverOfDataSource(dsn, listed);
  }
  const std::string upper = AsciiUpperCase(driver);
  for (const std::string& d : SupportedOdbcDrivers())
    if (!upper.empty() && upper.find(d) != std::string::npos) return;
  // A driver that is known but not listed, or a string with neither driver nor data source, is
  // reported as unsupported. What remains is a data source name for which no driver was found.
  if (dsn.empty() || !driver.empty()) throw GsDBException(SOdbcDriverNotSupported, {driver});
  throw GsDBException(SOdbcNoDataSource, {dsn});
}

std::unique_ptr<TServerConnection> TGsOdbcProvider::OpenConnection() {
  if (name_.empty()) throw GsDBException(SServerNoDatabase);
  // Checked first, so an unsupported driver is refused before any connection is tried.
  CheckDriver();
  auto connection = std::make_unique<TOdbcConnection>(ConnectionString());
  // GetSQLTypeName and GetDBMSName read this later, so it must be set on each opening.
  dbmsName_ = connection->DbmsName();
  return connection;
}

// Takes the MariaDB column type and swaps its binary collation, where it has one, for a
// case-insensitive one. The 11 is the length of "utf8mb4_bin"; types without that text come back
// unchanged.
std::string TGsOdbcProvider::ColumnType(const TGsFieldDef& field) const {
  std::string type = TGsMariaDbProvider::ColumnType(field);
  if (const std::size_t at = type.find("utf8mb4_bin"); at != std::string::npos)
    type.replace(at, 11, "utf8mb4_unicode_ci");
  return type;
}

// The name is known only from a connection, so one is made when needed and closed again; a
// connection that was already open stays open.
WideString TGsOdbcProvider::GetDBMSName() {
  const bool wasConnected = IsConnected();
  if (!wasConnected) Connect();
  const WideString r = Utf8ToWide(dbmsName_);
  if (!wasConnected) Disconnect();
  return r;
}

// The answer depends on the connected server, with Access taking precedence over Oracle. Before
// the first connection dbmsName_ is empty and does not count as Oracle. A %d is returned as it
// stands, and a type not listed gives an empty string.
std::string TGsOdbcProvider::GetSQLTypeName(TFieldType t) const {
  const bool access = IsAccess();
  const bool oracle = dbmsName_.rfind("Orac", 0) == 0;
  switch (t) {
    case ftMemo: return access ? "MEMO" : oracle ? "VARCHAR2(%d)" : "TEXT";
    case ftBlob: return access ? "TEXT" : "VARBINARY(%d)";
    case ftDateTime: return oracle && !access ? "DATE" : "DATETIME";
    case ftString: return oracle && !access ? "VARCHAR2(%d)" : "VARCHAR(%d)";
    case ftSmallint:
    case ftInteger:
    case ftBoolean: return "INTEGER";
    default: return std::string();
  }
}

}  // namespace gs
