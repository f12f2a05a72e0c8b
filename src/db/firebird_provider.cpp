/*
 * Runs the server-database layer on Firebird through the client library's C functions. The
 * provider builds the connection target and the SQL for tables, indexes, catalogue queries and ID
 * generators; a connection holds one database handle and at most one transaction; a statement is
 * prepared once, bound to values by Execute and read row by row with Fetch. Connection and
 * statements share a count of open cursors: outside an explicit transaction, finished work is
 * committed once that count is zero, because a commit closes open cursors.
 */
#include "db/firebird_provider.h"

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <map>

#include "foundation/string_utils.h"
#include "platform/ascii_text.h"
#include "platform/firebird_library.h"
#include "platform/unicode.h"
#include "db/db_strings.h"
#include "db/server_strings.h"

namespace gs {

namespace {

// The length 2 is needed to get the zero byte into the set; without it the view would end at the
// space.
std::string TrimRight(const std::string& s) { return std::string(TrimRightChars(s, std::string_view(" \0", 2))); }

// The second element of a status vector holds the primary error code; the codes listed mean that
// the connection itself is gone.
bool IsLost(const ISC_STATUS* status) {
  const ISC_STATUS code = status[1];
  return code == isc_network_error || code == isc_net_read_err || code == isc_lost_db_connection ||
         code == isc_shutdown || code == isc_att_shutdown || code == isc_net_write_err;
}

std::string StatusText(const ISC_STATUS* status) {
  std::string text;
  const ISC_STATUS* p = status;
  char buffer[1024];
  // Each call writes one message and moves p to the next, and returns 0 at the end; the messages
  // are joined with "; ".
  while (FirebirdLibrary().fb_interpret(buffer, sizeof(buffer), &p) > 0) {
    if (!text.empty()) text += "; ";
    text += buffer;
  }
  return text;
}

// Sorts the error by its primary code: a lost connection gets its own text, a duplicate key its
// own exception class, so callers can tell it from other failures. The context, such as the SQL
// text, is added in brackets.
[[noreturn]] void FirebirdFail(const ISC_STATUS* status, const std::string& context = std::string()) {
  std::string text = StatusText(status);
  if (!context.empty()) text += " [" + context + "]";
  if (IsLost(status)) throw GsDBException(SServerConnectionLost, {text});
  if (status[1] == isc_unique_key_violation || status[1] == isc_no_dup)
    throw GsDBDuplicateKeyException(SServerError, {text});
  throw GsDBException(SServerError, {text});
}

class TFirebirdConnection;

// One descriptor area with its buffers.
class TSqlda {
 public:
  explicit TSqlda(int n = 1) { Resize(n); }
  // Gives room for n descriptors; sqln is the capacity, while the server reports the needed number
  // in sqld. The memory is zeroed, so an earlier description and its buffer pointers are lost and
  // the statement must be described again.
  void Resize(int n) {
    if (n < 1) n = 1;
    memory_.assign(XSQLDA_LENGTH(n), 0);
    Get()->version = SQLDA_VERSION1;
    Get()->sqln = static_cast<ISC_SHORT>(n);
  }
  XSQLDA* Get() { return reinterpret_cast<XSQLDA*>(memory_.data()); }
  int Count() { return Get()->sqld; }
  XSQLVAR& Var(int i) { return Get()->sqlvar[i]; }

 private:
  std::vector<char> memory_;
};

class TFirebirdStatement : public TServerStatement {
 public:
  TFirebirdStatement(TFirebirdConnection& connection, const std::string& sql);
  ~TFirebirdStatement() override;

  int ParamCount() const override { return paramCount_; }
  int ColumnCount() const override { return static_cast<int>(names_.size()); }
  std::string ColumnName(int index) const override { return names_.at(static_cast<std::size_t>(index)); }
  std::int64_t RowsAffected() const override { return affected_; }
  void Execute(const TGsValues& params) override;
  bool Fetch(TGsValues& row) override;
  void Reset() override;

 private:
  // A reference, so the connection must outlive its statements; their destructors still use it.
  TFirebirdConnection& c_;
  std::string sql_;
  isc_stmt_handle st_ = 0;
  TSqlda in_, out_;
  int paramCount_ = 0;
  int type_ = 0;
  std::vector<std::string> names_;
  // The descriptors in out_ point into these buffers and into outNulls_, so neither may be resized
  // after the constructor.
  std::vector<std::vector<char>> outBuffers_;
  std::vector<ISC_SHORT> outNulls_;
  // True exactly while this statement is counted in the connection's OpenCursors.
  bool open_ = false;
  std::int64_t affected_ = 0;
};

class TFirebirdConnection : public TServerConnection {
 public:
  TFirebirdConnection(const std::string& target, const std::string& user, const std::string& password) {
    std::string dpb;
    dpb += static_cast<char>(isc_dpb_version1);
    // Appends one entry: tag, length byte, bytes. The length has a single byte, so values are cut
    // at 255; a six-letter user name gives the tag, 6 and the six letters.
    auto add = [&](char tag, const std::string& value) {
      dpb += tag;
      dpb += static_cast<char>(value.size() > 255 ? 255 : value.size());
      dpb.append(value, 0, value.size() > 255 ? 255 : value.size());
    };
    add(isc_dpb_user_name, user);
    add(isc_dpb_password, password);
    add(isc_dpb_lc_ctype, "UTF8");
    ISC_STATUS_ARRAY status;
    // When attaching fails, the constructor throws and the destructor does not run, which is fine
    // as there is no handle to detach.
    if (FirebirdLibrary().isc_attach_database(status, 0, target.c_str(), &db_, static_cast<short>(dpb.size()),
                                              dpb.data()))
      FirebirdFail(status);
  }
  // Uncommitted work is rolled back first, since a database with an active transaction cannot be
  // detached. Errors are ignored because a destructor must not throw.
  ~TFirebirdConnection() override {
    ISC_STATUS_ARRAY status;
    if (tr_) FirebirdLibrary().isc_rollback_transaction(status, &tr_);
    if (db_) FirebirdLibrary().isc_detach_database(status, &db_);
  }

  isc_db_handle* Db() { return &db_; }
  // The transaction statements run in; one is started when none runs.
  isc_tr_handle* Tr() {
    if (!tr_) {
      // Reads see the latest committed version of a row, and a conflicting write waits for the
      // lock. The timeout is a 4-byte number, low byte first: 30, 0, 0, 0 is 30 seconds.
      static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait, isc_tpb_lock_timeout, 4, 30, 0, 0, 0};
      ISC_STATUS_ARRAY status;
      if (FirebirdLibrary().isc_start_transaction(status, &tr_, 1, &db_, static_cast<unsigned short>(sizeof(tpb)), tpb))
        FirebirdFail(status);
    }
    return &tr_;
  }
  // Outside an explicit transaction every statement's work is committed
  // when it is done, as the other servers do.
  void AutoCommit() {
    // Does nothing inside an explicit transaction, so callers need not test for one.
    if (!explicit_ && tr_) {
      ISC_STATUS_ARRAY status;
      if (FirebirdLibrary().isc_commit_transaction(status, &tr_)) FirebirdFail(status);
      tr_ = 0;
    }
  }
  // Open cursors of all statements on this connection. Committing would close them, so automatic
  // commits wait until it is zero.
  int OpenCursors = 0;

  std::unique_ptr<TServerStatement> Prepare(const std::string& sql) override {
    return std::make_unique<TFirebirdStatement>(*this, sql);
  }
  void Execute(const std::string& sql) override {
    ISC_STATUS_ARRAY status;
    const bool ddl = IsDdl(sql);
    // The 3 is the SQL dialect, in which double quotes enclose identifiers; the statement class
    // passes the same one.
    if (FirebirdLibrary().isc_dsql_execute_immediate(status, &db_, Tr(), 0, sql.c_str(), 3, nullptr))
      FirebirdFail(status, sql);
    // Metadata changes are committed at once so later statements see them.
    if (ddl && explicit_) {
      // Keeps the transaction running after the commit. It also commits whatever the explicit
      // transaction did before, so a later Rollback cannot undo work done up to this statement.
      if (FirebirdLibrary().isc_commit_retaining(status, &tr_)) FirebirdFail(status);
    } else if (OpenCursors == 0) {
      AutoCommit();
    }
  }
  void Begin() override {
    // Must precede the flag: AutoCommit acts only while explicit_ is false, and work pending from
    // earlier statements should not end up inside the new transaction.
    AutoCommit();
    explicit_ = true;
    Tr();
  }
  void Commit() override {
    // Cleared before the commit, so the connection is back to committing per statement even when
    // an error is raised.
    explicit_ = false;
    if (!tr_) return;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = FirebirdLibrary().isc_commit_transaction(status, &tr_);
    if (rc) {
      FirebirdLibrary().isc_rollback_transaction(status, &tr_);
      tr_ = 0;
      FirebirdFail(status);
    }
    tr_ = 0;
  }
  void Rollback() override {
    explicit_ = false;
    if (!tr_) return;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = FirebirdLibrary().isc_rollback_transaction(status, &tr_);
    // Forgotten before the error is raised, so the next statement starts a fresh transaction
    // instead of using this handle.
    tr_ = 0;
    if (rc) FirebirdFail(status);
  }
  bool InTransaction() const override { return explicit_; }

 private:
  // Looks at the first word after leading blanks, in either case. Seven characters are enough, as
  // the longest word tested, CREATE, has six.
  static bool IsDdl(const std::string& sql) {
    std::size_t i = 0;
    while (i < sql.size() && sql[i] == ' ') ++i;
    const std::string head = AsciiUpperCase(sql.substr(i, 7));
    return head.rfind("CREATE", 0) == 0 || head.rfind("DROP", 0) == 0 || head.rfind("ALTER", 0) == 0;
  }

  isc_db_handle db_ = 0;
  isc_tr_handle tr_ = 0;
  bool explicit_ = false;
};

TFirebirdStatement::TFirebirdStatement(TFirebirdConnection& connection, const std::string& sql)
    : c_(connection), sql_(sql) {
  ISC_STATUS_ARRAY status;
  if (FirebirdLibrary().isc_dsql_allocate_statement(status, c_.Db(), &st_)) FirebirdFail(status);
  // Preparing needs a transaction too, so this may start one. The call also describes the result
  // columns into out_.
  if (FirebirdLibrary().isc_dsql_prepare(status, c_.Tr(), &st_, 0, sql.c_str(), 3, out_.Get())) {
    // A second status vector keeps the error of the failed prepare for FirebirdFail. The handle is
    // dropped here because a throwing constructor gets no destructor call.
    ISC_STATUS_ARRAY ignored;
    FirebirdLibrary().isc_dsql_free_statement(ignored, &st_, DSQL_drop);
    st_ = 0;
    FirebirdFail(status, sql);
  }
  // The area starts with room for one column. With five, sqld is 5 and sqln 1, so it is enlarged
  // to 5 and described again; the parameters below go the same way.
  if (out_.Count() > out_.Get()->sqln) {
    out_.Resize(out_.Count());
    if (FirebirdLibrary().isc_dsql_describe(status, &st_, 3, out_.Get())) FirebirdFail(status);
  }
  if (FirebirdLibrary().isc_dsql_describe_bind(status, &st_, 3, in_.Get())) FirebirdFail(status);
  if (in_.Count() > in_.Get()->sqln) {
    in_.Resize(in_.Count());
    if (FirebirdLibrary().isc_dsql_describe_bind(status, &st_, 3, in_.Get())) FirebirdFail(status);
  }
  paramCount_ = in_.Count();
  // Asks for the kind of statement, which decides in Execute whether a cursor opens. The reply is
  // the item code, a two-byte length and the value, low byte first, which isc_vax_integer decodes.
  const char items[] = {isc_info_sql_stmt_type};
  char info[16];
  if (FirebirdLibrary().isc_dsql_sql_info(status, &st_, sizeof(items), items, sizeof(info), info) == 0 &&
      info[0] == isc_info_sql_stmt_type) {
    const int len = FirebirdLibrary().isc_vax_integer(info + 1, 2);
    type_ = static_cast<int>(FirebirdLibrary().isc_vax_integer(info + 3, static_cast<short>(len)));
  }
  // Output buffers: numbers as they come, texts as the server sends them.
  const int n = out_.Count();
  outBuffers_.resize(static_cast<std::size_t>(n));
  outNulls_.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    XSQLVAR& v = out_.Var(i);
    // The alias is counted, not zero-terminated.
    names_.push_back(std::string(v.aliasname, static_cast<std::size_t>(v.aliasname_length)));
    // The lowest bit of sqltype only says that NULL is possible; it is masked off to compare types
    // and set again below, so that a null indicator is in use for all columns.
    const int base = v.sqltype & ~1;
    std::size_t size = static_cast<std::size_t>(v.sqllen);
    // A VARYING value starts with its two-byte length. A column with sqllen 40 gets 40 + 2 + 8 =
    // 50 bytes.
    if (base == SQL_VARYING) size += 2;
    outBuffers_[static_cast<std::size_t>(i)].assign(size + 8, 0);
    v.sqldata = outBuffers_[static_cast<std::size_t>(i)].data();
    v.sqlind = &outNulls_[static_cast<std::size_t>(i)];
    v.sqltype = static_cast<ISC_SHORT>(base | 1);
  }
}

TFirebirdStatement::~TFirebirdStatement() {
  ISC_STATUS_ARRAY status;
  // Lowers the count without committing, as AutoCommit can throw. Dropping the statement also
  // closes its cursor.
  if (open_) --c_.OpenCursors;
  if (st_) FirebirdLibrary().isc_dsql_free_statement(status, &st_, DSQL_drop);
}

void TFirebirdStatement::Execute(const TGsValues& params) {
  // Closes a cursor left from the previous run; the statement cannot be executed again while it is
  // open.
  Reset();
  // These vectors get their full size before the loop, because the descriptors keep pointers to
  // their elements until the execute call.
  std::vector<std::string> texts(static_cast<std::size_t>(paramCount_));
  std::vector<ISC_INT64> ints(static_cast<std::size_t>(paramCount_));
  std::vector<double> floats(static_cast<std::size_t>(paramCount_));
  std::vector<ISC_SHORT> nulls(static_cast<std::size_t>(paramCount_));
  for (int i = 0; i < paramCount_; ++i) {
    const auto k = static_cast<std::size_t>(i);
    XSQLVAR& v = in_.Var(i);
    // Missing values are sent as NULL; surplus ones are ignored.
    const TGsValue value = k < params.size() ? params[k] : TGsValue::Null();
    v.sqlind = &nulls[k];
    // The described scale belongs to the column, but the value is sent unscaled. For a
    // NUMERIC(9,2) parameter the scale is -2, and an integer 5 left with it would arrive as 0.05.
    v.sqlscale = 0;
    switch (value.GetKind()) {
      case TGsValue::vkNull:
        // A negative indicator means NULL; the type and the empty data are placeholders that keep
        // the descriptor valid.
        nulls[k] = -1;
        v.sqltype = SQL_TEXT | 1;
        v.sqllen = 0;
        v.sqldata = texts[k].data();
        break;
      case TGsValue::vkInteger:
        ints[k] = value.AsInteger();
        v.sqltype = SQL_INT64 | 1;
        v.sqllen = sizeof(ISC_INT64);
        v.sqldata = reinterpret_cast<char*>(&ints[k]);
        break;
      case TGsValue::vkFloat:
        floats[k] = value.AsFloat();
        v.sqltype = SQL_DOUBLE | 1;
        v.sqllen = sizeof(double);
        v.sqldata = reinterpret_cast<char*>(&floats[k]);
        break;
      case TGsValue::vkText:
      case TGsValue::vkBlob:
        texts[k] = value.AsText();
        // The length goes into sqllen, a signed 16-bit number, so longer values are refused before
        // the cast could wrap.
        if (texts[k].size() > 32765) throw GsDBException(SServerError, {std::string("value too long")});
        v.sqltype = SQL_TEXT | 1;
        // Bytes stay bytes; texts are UTF8 as the connection says.
        v.sqlsubtype = value.GetKind() == TGsValue::vkBlob ? 1 : 4;
        v.sqllen = static_cast<ISC_SHORT>(texts[k].size());
        v.sqldata = texts[k].data();
        break;
    }
  }
  ISC_STATUS_ARRAY status;
  const bool select = type_ == isc_info_sql_stmt_select || type_ == 8 /* select for update */;
  if (FirebirdLibrary().isc_dsql_execute(status, c_.Tr(), &st_, 3, paramCount_ ? in_.Get() : nullptr))
    FirebirdFail(status, sql_);
  affected_ = 0;
  if (select) {
    // Returns without committing, since that would close the cursor just opened. The commit
    // follows in Reset, at the last row or at the next Execute.
    open_ = true;
    ++c_.OpenCursors;
    return;
  }
  // The reply holds a three-byte head and then one group per count: item code, two-byte length,
  // value, up to isc_info_end. An update of five rows adds 5; the count of rows read is passed
  // over.
  const char items[] = {isc_info_sql_records};
  char info[64];
  if (FirebirdLibrary().isc_dsql_sql_info(status, &st_, sizeof(items), items, sizeof(info), info) == 0 &&
      info[0] == isc_info_sql_records) {
    // Counts of updates, deletes and inserts.
    const char* p = info + 3;
    while (*p != isc_info_end) {
      const char item = *p++;
      const short len = static_cast<short>(FirebirdLibrary().isc_vax_integer(p, 2));
      p += 2;
      const ISC_LONG count = FirebirdLibrary().isc_vax_integer(p, len);
      p += len;
      if (item == isc_info_req_update_count || item == isc_info_req_delete_count ||
          item == isc_info_req_insert_count)
        affected_ += count;
      // Tested before the loop condition reads the next byte, for a reply that fills the buffer
      // without an end mark.
      if (p >= info + sizeof(info)) break;
    }
  }
  // While another statement's cursor is open the work stays uncommitted; the Reset that closes the
  // last cursor commits it.
  if (c_.OpenCursors == 0) c_.AutoCommit();
}

bool TFirebirdStatement::Fetch(TGsValues& row) {
  if (!open_) return false;
  ISC_STATUS_ARRAY status;
  const ISC_STATUS rc = FirebirdLibrary().isc_dsql_fetch(status, &st_, 3, out_.Get());
  // 100 is the code for no more rows. Reset closes the cursor and may commit, and further calls
  // return false at once.
  if (rc == 100) {
    Reset();
    return false;
  }
  if (rc) FirebirdFail(status);
  const int n = out_.Count();
  // Starts with NULL in all columns, so a column with a negative indicator is simply skipped.
  row.assign(static_cast<std::size_t>(n), TGsValue::Null());
  for (int i = 0; i < n; ++i) {
    XSQLVAR& v = out_.Var(i);
    if (*v.sqlind < 0) continue;
    const char* d = v.sqldata;
    TGsValue& r = row[static_cast<std::size_t>(i)];
    // Exact decimals arrive as integers with a negative scale: 1234 with scale -2 becomes 1234 *
    // 10^-2 = 12.34, a float. Without a scale the value stays an integer.
    const auto scaled = [&](ISC_INT64 x) {
      if (v.sqlscale == 0) return TGsValue::Integer(x);
      return TGsValue::Float(static_cast<double>(x) * std::pow(10.0, v.sqlscale));
    };
    switch (v.sqltype & ~1) {
      case SQL_SHORT: {
        ISC_SHORT x;
        // Copied rather than read through a cast pointer, which would break the aliasing rules for
        // a char buffer.
        std::memcpy(&x, d, sizeof(x));
        r = scaled(x);
        break;
      }
      case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, d, sizeof(x));
        r = scaled(x);
        break;
      }
      case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, d, sizeof(x));
        r = scaled(x);
        break;
      }
      case SQL_BOOLEAN: r = TGsValue::Integer(*d ? 1 : 0); break;
      case SQL_FLOAT: {
        float x;
        std::memcpy(&x, d, sizeof(x));
        r = TGsValue::Float(x);
        break;
      }
      case SQL_DOUBLE: {
        double x;
        std::memcpy(&x, d, sizeof(x));
        r = TGsValue::Float(x);
        break;
      }
      case SQL_VARYING: {
        ISC_USHORT len;
        // The first two bytes give the actual length; the buffer behind the text may hold remains
        // of a longer earlier row.
        std::memcpy(&len, d, sizeof(len));
        std::string bytes(d + 2, len);
        r = (v.sqlsubtype & 0xFF) == 1 ? TGsValue::Blob(std::move(bytes)) : TGsValue::Text(std::move(bytes));
        break;
      }
      case SQL_TEXT: {
        std::string bytes(d, static_cast<std::size_t>(v.sqllen));
        // A fixed-width text comes padded with blanks, which are cut. The low byte of sqlsubtype
        // is the character set, 1 for bytes, and bytes stay whole because trailing zeros or blanks
        // may be data.
        r = (v.sqlsubtype & 0xFF) == 1 ? TGsValue::Blob(std::move(bytes)) : TGsValue::Text(TrimRight(bytes));
        break;
      }
      default: break;  // BLOB and date columns are not made by this provider
    }
  }
  return true;
}

void TFirebirdStatement::Reset() {
  if (!open_) return;
  // Cleared first, so that an error from AutoCommit below cannot lead to the cursor being counted
  // down twice.
  open_ = false;
  ISC_STATUS_ARRAY status;
  // DSQL_close ends the cursor but keeps the prepared statement for the next Execute; the
  // destructor's DSQL_drop frees both.
  FirebirdLibrary().isc_dsql_free_statement(status, &st_, DSQL_close);
  if (--c_.OpenCursors == 0) c_.AutoCommit();
}

}  // namespace

TGsFirebirdProvider::TGsFirebirdProvider(TGsDatabaseType type, AnsiString protocol, WideString name,
                                         WideString address, WideString user, WideString password,
                                         WideString schema)
    : TGsServerProvider(type, std::move(protocol), std::move(name), std::move(address), std::move(user),
                        std::move(password), std::move(schema)) {
  // The value AdjustParams reads by default. The client calls of this provider pass dialect 3
  // whatever stands here.
  params_.push_back(u"SQLDialect=1");
}

bool TGsFirebirdProvider::AdjustParams(TGsParamLines& list) {
  const std::string dialect = ParamLineValue(list, "SQLDialect");
  // The test for empty comes first because std::stoi throws on text without a number. Dialect 1
  // leaves the list alone; 3 adds the isolation line and gives false.
  if (!dialect.empty() && std::stoi(dialect) > 1) {
    AddParam(u"Interbase TransIsolation=readcommited", list);
    return false;
  }
  return true;
}

std::string TGsFirebirdProvider::ConnectionTarget() const {
  std::string address = WideToUtf8(address_);
  // host:port is given to the client as host/port.
  if (const std::size_t colon = address.find(':'); colon != std::string::npos) address[colon] = '/';
  // The Port parameter counts only when the address names no port itself. Address "host:3051" and
  // name "/data/tm.gdb" give "host/3051:/data/tm.gdb"; with no address the name stands alone and
  // the port is ignored.
  if (const std::string port = ParamLineValue(params_, "Port"); !port.empty() && !address.empty() &&
                                                            address.find('/') == std::string::npos)
    address += "/" + port;
  const std::string name = WideToUtf8(name_);
  return address.empty() ? name : address + ":" + name;
}

std::unique_ptr<TServerConnection> TGsFirebirdProvider::OpenConnection() {
  if (name_.empty()) throw GsDBException(SServerNoDatabase);
  try {
    return std::make_unique<TFirebirdConnection>(ConnectionTarget(), WideToUtf8(user_), WideToUtf8(password_));
  } catch (const GsDBException& e) {
    // Wraps the client's message together with the connection's display name, so the user sees
    // which connection failed.
    throw GsDBException(SServerConnectFailed, {GetDisplayName(), e.Message()});
  }
}

// Not the types that ColumnType gives: a date is TIMESTAMP here and DOUBLE PRECISION there. The %d
// is left in the result for a length to be filled in.
std::string TGsFirebirdProvider::GetSQLTypeName(TFieldType t) const {
  if (t == ftDateTime) return "TIMESTAMP";
  if (t == ftBlob) return "BLOB(%d)";
  if (t == ftMemo) return "VARCHAR(%d)";
  return BaseSQLTypeName(t);
}

std::string TGsFirebirdProvider::ColumnType(const TGsFieldDef& f) const {
  switch (f.DataType) {
    case ftSmallint:
    case ftInteger:
    case ftBoolean: return "INTEGER";
    case ftLargeint: return "BIGINT";
    // Dates are kept as the day count with its fraction, as the engine
    // carries them.
    case ftFloat:
    case ftDateTime: return "DOUBLE PRECISION";
    // Kept inline (a row holds up to 64 KB), so values travel as bound
    // parameters like every other.
    case ftBlob: return "VARCHAR(16000) CHARACTER SET OCTETS";
    // 8000 characters of up to four bytes are 32000 bytes, just under Firebird's limit of 32765
    // for a VARCHAR.
    case ftMemo:
    case ftWideString: return "VARCHAR(8000) CHARACTER SET UTF8";
    default: return "VARCHAR(" + std::to_string(f.Size > 0 ? f.Size : 255) + ") CHARACTER SET UTF8";
  }
}

void TGsFirebirdProvider::GetTableNames(std::vector<std::string>& list) {
  if (!connection_) return;
  // System tables and views are left out. Catalogue names may be padded with blanks, hence the
  // TRIM. The names are added to what the list already holds.
  for (std::string& name : FirstColumn("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                       "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY "
                                       "RDB$RELATION_NAME",
                                       {}))
    list.push_back(std::move(name));
}

// Finds a table regardless of case and returns its name as the catalogue spells it. The CAST gives
// the parameter a type, which the server cannot infer inside UPPER.
std::string TGsFirebirdProvider::CatalogueTableName(const std::string& table) {
  return Scalar("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE UPPER(TRIM(RDB$RELATION_NAME)) = "
                "UPPER(CAST(? AS VARCHAR(63))) ROWS 1",
                {TGsValue::Text(table)})
      .AsText();
}

// Compares the name exactly, so it must be spelled as in the catalogue.
std::vector<TServerColumn> TGsFirebirdProvider::TableColumns(const std::string& table) {
  auto st = Connection().Prepare(
      "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, RF.RDB$NULL_FLAG, "
      "F.RDB$CHARACTER_SET_ID FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
      "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = CAST(? AS VARCHAR(63)) ORDER BY RF.RDB$FIELD_POSITION");
  st->Execute({TGsValue::Text(table)});
  std::vector<TServerColumn> r;
  TGsValues row;
  while (st->Fetch(row)) {
    TServerColumn c;
    c.Name = row[0].AsText();
    const std::int64_t type = row[1].AsInteger();
    // Numbers have no character length; the NULL reads as 0. A NULL flag in the next line likewise
    // means the column is not required.
    c.Size = static_cast<int>(row[2].AsInteger());
    c.Required = row[3].AsInteger() != 0;
    // Maps stored types back, but not always to the one ColumnType started from: booleans return
    // as ftInteger and dates as ftFloat. Character set 1 marks bytes, and a text of more than 1024
    // characters, such as the 8000 of a memo, is ftMemo.
    if (type == 7 || type == 8)
      c.Type = ftInteger;
    else if (type == 16)
      c.Type = ftLargeint;
    else if (type == 10 || type == 27)
      c.Type = ftFloat;
    else if (row[4].AsInteger() == 1)
      c.Type = ftBlob;
    else
      c.Type = c.Size > 1024 ? ftMemo : ftString;
    r.push_back(std::move(c));
  }
  return r;
}

// The columns come in the order they have within the key, which may differ from their order in the
// table.
std::vector<std::string> TGsFirebirdProvider::PrimaryKey(const std::string& table) {
  return FirstColumn("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON "
                     "S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = CAST(? AS VARCHAR(63)) AND "
                     "C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION",
                     {TGsValue::Text(AsciiUpperCase(table))});
}

void TGsFirebirdProvider::CreateTable(const std::string& ddl, const std::string& tableName,
                                      TGsTableDataSet* dataset, const std::vector<WideString>& indexStatements,
                                      const TGsTableDef& def) {
  TGsServerProvider::CreateTable(ddl, tableName, dataset, indexStatements, def);
  // The generator that NewId draws from; DropTable removes it again.
  if (IsKeyedById(def)) Connection().Execute("CREATE GENERATOR " + QuoteName(IdCounterName(tableName)));
}

// Only builds the statement. The expression must stay the same text as in the comparisons, both
// through CaseInsensitiveColumn, or the server would not use the index for them.
std::string TGsFirebirdProvider::CaseBlindIndexSql(const std::string& table, const std::string& name,
                                                   const std::string& field, bool unique) const {
  // The comparisons that ignore case collate the column just so, and an
  // index on the same expression serves them.
  return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + QuoteName(name) + " ON " + QuoteName(table) +
         " COMPUTED BY (" + QuoteName(field) + CaseInsensitiveColumn() + ")";
}

namespace {

// The text fields of a case-insensitive index, in index order. Empty means that an ordinary index
// will do, which is how both callers read it.
std::vector<std::string> TextFields(const TGsTableDef& def, const TGsIndexDef& index) {
  std::vector<std::string> r;
  if (!(index.Options & ixCaseInsensitive)) return r;
  for (const std::string& f : index.Fields)
    if (TGsServerProvider::IsTextField(def, f)) r.push_back(f);
  return r;
}

}  // namespace

void TGsFirebirdProvider::CreateIndex(const TGsTableDef& def, const TGsIndexDef& index) {
  const std::vector<std::string> texts = TextFields(def, index);
  if (texts.empty()) return TGsServerProvider::CreateIndex(def, index);
  if (index.Fields.size() == 1) {
    Connection().Execute(CaseBlindIndexSql(def.Name, index.Name, texts[0], index.Options & ixUnique));
    return;
  }
  // An expression index has one expression: the index on all the fields
  // stays as it is, and the text gets a case-blind one beside it.
  TGsServerProvider::CreateIndex(def, index);
  // Never unique, because one field of a unique combination may repeat. MatchIndexes looks for the
  // same "CI" suffix, so change both together.
  Connection().Execute(CaseBlindIndexSql(def.Name, index.Name + "CI", texts[0], false));
}

// Runs the statements in a transaction of its own and turns a database error into false. A CREATE
// or DROP is committed by Execute as soon as it succeeds, so the rollback does not undo it; the
// callers therefore pass such statements one at a time.
bool TGsFirebirdProvider::TryStatements(const std::vector<std::string>& statements) {
  TServerConnection& c = Connection();
  c.Begin();
  try {
    for (const std::string& sql : statements) c.Execute(sql);
    c.Commit();
    return true;
  } catch (const GsDBException&) {
    // An error of the rollback itself is dropped too, so the caller still gets false and no
    // exception.
    try {
      c.Rollback();
    } catch (const GsDBException&) {
    }
    return false;
  }
}

void TGsFirebirdProvider::MatchIndexes(const TGsTableDef& def) {
  // TryStatements begins and commits, which would end a transaction the caller has open.
  if (!connection_ || connection_->InTransaction()) return;
  // The statements below quote the table name, and a quoted name must match in case.
  const std::string table = CatalogueTableName(def.Name);
  if (table.empty()) return;
  std::map<std::string, bool> expressions;  // index name: whether it is on an expression
  {
    // Read to the end and destroyed with this block, so no cursor is open when the indexes are
    // changed.
    auto st = Connection().Prepare(
        "SELECT TRIM(RDB$INDEX_NAME), CASE WHEN RDB$EXPRESSION_BLR IS NULL THEN 0 ELSE 1 END FROM RDB$INDICES "
        "WHERE RDB$RELATION_NAME = CAST(? AS VARCHAR(63))");
    st->Execute({TGsValue::Text(table)});
    TGsValues row;
    while (st->Fetch(row)) expressions[AsciiUpperCase(row[0].AsText())] = row[1].AsInteger() != 0;
  }
  TGsTableDef named = def;
  named.Name = table;
  bool changed = false;
  for (const TGsIndexDef& index : def.Indexes) {
    const std::vector<std::string> texts = TextFields(named, index);
    if (texts.empty()) continue;
    const bool single = index.Fields.size() == 1;
    // A one-field index is replaced under its own name; for several fields, "IX" stays and "IXCI"
    // is looked for beside it, as CreateIndex names them.
    const std::string name = single ? index.Name : index.Name + "CI";
    const auto at = expressions.find(AsciiUpperCase(name));
    // Already an index on an expression: nothing to do, so running this method again changes
    // nothing.
    if (at != expressions.end() && at->second) continue;
    // A memory made before: the plain index on the text gives way to the
    // case-blind one. Rows that differ only in case, which the plain index
    // let in, keep a unique one from being made: it is then a plain one.
    // Without the rights to change the table the memory works as before,
    // its comparisons unindexed.
    if (at != expressions.end() && !TryStatements({"DROP INDEX " + QuoteName(name)})) continue;
    const bool unique = single && (index.Options & ixUnique);
    // The second statement runs when the index is not unique or when the unique form was refused.
    if (!(unique && TryStatements({CaseBlindIndexSql(table, name, texts[0], true)})))
      TryStatements({CaseBlindIndexSql(table, name, texts[0], false)});
    changed = true;
  }
  if (!changed) return;
  // The server weighs indexes by the selectivity measured when each was
  // made: the indexes made with the empty table would otherwise seem
  // better than the new one on the filled table.
  std::vector<std::string> statements;
  for (const std::string& name : FirstColumn("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = "
                                             "CAST(? AS VARCHAR(63))",
                                             {TGsValue::Text(table)}))
    if (IsPlainIdentifier(name, MaxIdentifierLength())) statements.push_back("SET STATISTICS INDEX " + QuoteName(name));
  // The result is ignored: failing only leaves the old statistics.
  TryStatements(statements);
}

// The name must also be a plain identifier, checked before the query, since callers go on to put
// it into SQL text.
bool TGsFirebirdProvider::HasGenerator(const std::string& generator) {
  return IsPlainIdentifier(generator, MaxIdentifierLength()) &&
         Scalar("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = CAST(? AS VARCHAR(63))",
                {TGsValue::Text(generator)})
                 .AsInteger() > 0;
}

void TGsFirebirdProvider::DropTable(TGsTableDataSet& dataset) {
  // Copied before the table is dropped, as the generator's name is derived from it afterwards.
  const std::string table = dataset.TableName();
  TGsServerProvider::DropTable(dataset);
  const std::string generator = IdCounterName(table);
  // Tables not keyed by an ID were made without a generator, and dropping a missing one would
  // raise an error.
  if (HasGenerator(generator)) Connection().Execute("DROP GENERATOR " + QuoteName(generator));
}

std::int64_t TGsFirebirdProvider::NewId(const std::string& table) {
  const std::string generator = IdCounterName(table);
  // -1 tells the caller that the table has no generator. Numbers drawn from a generator are
  // outside transaction control, so a rollback does not give them back and gaps are normal.
  if (!HasGenerator(generator)) return -1;
  return Scalar("SELECT GEN_ID(" + QuoteName(generator) + ", 1) FROM RDB$DATABASE", {}).AsInteger() + 1;
}

}  // namespace gs
