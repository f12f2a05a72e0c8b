/*
 * Runs queries, row-by-row table access, table creation and transactions on a database server
 * through a small prepared-statement interface. SQL text given to a query or to ExecuteSQL passes
 * through DialectSql, and a query's text then through PositionalSql; both work on the pieces from
 * SplitQuoted. Query datasets hold their whole result in memory, while table datasets fetch one
 * row per step and find their place again by key values. Both kinds register with the provider
 * when constructed, so their statements can be dropped before the connection goes. A connection
 * must be open before a dataset is opened or SQL is run.
 */
#include "db/server_provider.h"

#include <map>

#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "db/db_strings.h"
#include "db/server_strings.h"

namespace gs {

namespace {

// Bytes from 0x80 up count as name characters, so a UTF-8 name stays in one piece. The cast is
// needed because plain char may be signed, and such a byte would then compare as negative.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Splits SQL text into pieces that are either code or a quoted part
// ('literal', "identifier", `identifier`), so rewrites never touch quotes.
struct TSqlPiece {
  // The piece exactly as it stood in the SQL, quote characters included, so joining the texts of
  // all pieces gives the statement back.
  std::string Text;
  bool Quoted;
};

// Collects code until a quote opens, then takes everything up to the matching quote as one piece.
// For example, A = 'it''s' AND B gives the code "A = ", the quoted 'it''s' and the code " AND B".
std::vector<TSqlPiece> SplitQuoted(const std::string& sql) {
  std::vector<TSqlPiece> r;
  std::string code;
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      if (!code.empty()) r.push_back({code, false});
      code.clear();
      std::size_t j = i + 1;
      while (j < sql.size()) {
        if (sql[j] == c) {
          // A doubled quote character stands for itself inside the quoted part, so the scan steps
          // over both and goes on.
          if (j + 1 < sql.size() && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // A quote that is not closed takes the rest of the text as its piece.
      const std::size_t end = j < sql.size() ? j + 1 : sql.size();
      r.push_back({sql.substr(i, end - i), true});
      i = end;
    } else {
      code += c;
      ++i;
    }
  }
  if (!code.empty()) r.push_back({code, false});
  return r;
}

// The one table a statement reads or writes (upper-cased), when it names
// exactly one: no join, no list of tables, no second FROM of a subquery.
// Only then does an unqualified column name say whose column it is.
std::string StatementTable(const std::vector<TSqlPiece>& pieces) {
  std::vector<std::string> words;  // upper-cased words, quoted names unquoted, symbols as themselves
  for (const TSqlPiece& piece : pieces) {
    if (piece.Quoted) {
      const char q = piece.Text[0];
      // A literal is reduced to a bare quote mark, so a word such as FROM inside it is not counted
      // as a keyword below. A quoted identifier loses its quotes and can be compared with an
      // unquoted table name.
      words.push_back(q == '\'' ? std::string("'") : AsciiUpperCase(piece.Text.substr(1, piece.Text.size() - 2)));
      continue;
    }
    const std::string& s = piece.Text;
    for (std::size_t i = 0; i < s.size();) {
      if (IsNameChar(s[i])) {
        std::size_t j = i;
        while (j < s.size() && IsNameChar(s[j])) ++j;
        words.push_back(AsciiUpperCase(s.substr(i, j - i)));
        i = j;
      } else {
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') words.push_back(std::string(1, s[i]));
        ++i;
      }
    }
  }
  // Counts the keywords that introduce a table and remembers the word after the latest one. SELECT
  // A FROM T WHERE B = ? gives one table, T; INSERT INTO T SELECT A FROM U counts two and so gives
  // an empty answer.
  std::size_t at = 0, tables = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "FROM" || w == "UPDATE" || w == "INTO" || w == "JOIN") {
      ++tables;
      at = i + 1;
    }
  }
  if (tables != 1 || at >= words.size()) return std::string();
  // "FROM T, U" or "FROM T A, U" name more than one.
  for (std::size_t i = at + 1; i < words.size() && i <= at + 2; ++i)
    if (words[i] == ",") return std::string();
  return words[at];
}

// Only a token that says who began the transaction; the transaction itself lives in the
// connection. StartTransaction hands it out, and Commit and Rollback do nothing without it.
class TServerTransaction : public TGsTransaction {};

// A query: the text is made positional when set and prepared on first use;
// rows are read into memory on Open.
class TServerQuery : public TGsQuery, public TServerDataSetLink {
 public:
  explicit TServerQuery(TGsServerProvider& provider) : TServerDataSetLink(provider) {}

  std::string LockKey() const override { return Provider().LockKey(); }
  // The statement belongs to the connection, so it has to go before the connection does. The SQL
  // text and the parameters stay, and Statement prepares again when the query is next used.
  void ConnectionClosing() override {
    Close();
    statement_.reset();
  }

  // Drops everything derived from the old text before taking the new one. Parameter values set
  // earlier are lost, since the list is rebuilt from the markers of the new text.
  void SetSQL(const std::string& sql) override {
    Close();
    statement_.reset();
    prepared_ = false;
    sql_ = sql;
    params_.clear();
    names_.clear();
    // The dialect rewrite comes first because it may move or wrap a marker; only then are markers
    // replaced and their names collected. PositionalSql appends to the list, which is why names_
    // was cleared above.
    positional_ = PositionalSql(Provider().DialectSql(sql), names_);
    // One parameter per marker in order of appearance, so a name used twice has two entries and
    // the list lines up with the '?' marks.
    for (const std::string& n : names_) params_.push_back({n, ftUnknown, TGsValue::Null()});
  }
  void Prepare() override {
    Statement();
    prepared_ = true;
  }
  void Unprepare() override {
    statement_.reset();
    prepared_ = false;
  }

  void ExecSQL() override {
    TServerStatement& st = Statement();
    st.Execute(Values());
    rowsAffected_ = static_cast<int>(st.RowsAffected());
    st.Reset();
  }

  // Copies the complete result into rows_ and then resets the statement, so moving through the
  // rows needs no further call to the server. A result without rows leaves the query open and at
  // its end.
  void Open() override {
    TServerStatement& st = Statement();
    st.Execute(Values());
    rows_.clear();
    fields_.clear();
    for (int i = 0; i < st.ColumnCount(); ++i) {
      TGsFieldDef def;
      def.Name = st.ColumnName(i);
      fields_.push_back(std::make_unique<TGsDataField>(*this, def));
    }
    TGsValues row;
    while (st.Fetch(row)) rows_.push_back(row);
    st.Reset();
    SetState(dsBrowse);
    First();
  }

  // Drops the rows but keeps the prepared statement, so opening again with other parameter values
  // does not prepare again.
  void Close() override {
    rows_.clear();
    SetState(dsInactive);
    SetEof(true);
  }
  void First() override {
    position_ = 0;
    Show();
  }
  void Next() override {
    // The position stops at the number of rows, one past the last row, which is the state Show
    // reports as the end.
    if (position_ < rows_.size()) ++position_;
    Show();
  }
  int RecordCount() override { return static_cast<int>(rows_.size()); }

 private:
  // Prepares on first use and keeps the statement until the text changes, Unprepare is called or
  // the connection closes.
  TServerStatement& Statement() {
    if (sql_.empty()) throw GsDBException(SDbNotConnected);
    if (!statement_) statement_ = Provider().Connection().Prepare(positional_);
    return *statement_;
  }
  // Builds the values in marker order, as Execute expects them. Null stays Null whatever the
  // declared type.
  TGsValues Values() const {
    TGsValues v;
    v.reserve(params_.size());
    for (const TGsParam& p : params_) {
      TGsValue value = p.Value;
      // A parameter declared as an integer but given a value of another kind is converted here, so
      // the server gets an integer to compare with an integer column.
      if (!value.IsNull() && (p.DataType == ftInteger || p.DataType == ftSmallint) &&
          value.GetKind() != TGsValue::vkInteger)
        value = TGsValue::Integer(value.AsInteger());
      v.push_back(std::move(value));
    }
    return v;
  }
  // Copies the current row into the fields. Past the end, or where a row has fewer values than
  // there are fields, Null is loaded, so no value of an earlier row remains visible.
  void Show() {
    const bool have = position_ < rows_.size();
    SetEof(!have);
    for (std::size_t i = 0; i < fields_.size(); ++i)
      Load(*fields_[i], have && i < rows_[position_].size() ? rows_[position_][i] : TGsValue::Null());
  }

  // The text that is actually prepared: in the server's dialect, with '?' for each named marker.
  std::string positional_;
  std::vector<std::string> names_;
  std::unique_ptr<TServerStatement> statement_;
  std::vector<TGsValues> rows_;
  // Index into rows_; equal to its size when the query stands at its end.
  std::size_t position_ = 0;
};

// A table: positioned on one row at a time by its key (the primary key, or
// every column of a table without one), read from the server row by row.
class TServerTable : public TGsTableDataSet, public TServerDataSetLink {
 public:
  TServerTable(TGsServerProvider& provider, const std::string& tableName, bool readOnly)
      : TGsTableDataSet(tableName, readOnly), TServerDataSetLink(provider) {}

  std::string LockKey() const override { return Provider().LockKey(); }
  void ConnectionClosing() override { Close(); }

  void Open() override {
    if (Active()) return;
    TGsServerProvider& p = Provider();
    // The table's name and columns come from the catalogue, never from the
    // caller's text.
    const std::string name = p.CatalogueTableName(tableName_);
    if (name.empty()) throw GsDBException(SDbTableNotFound, {Utf8ToWide(tableName_)});
    // From here on the catalogue's spelling is used, because quoted names may be matched exactly
    // by the server.
    tableName_ = name;
    fields_.clear();
    std::string columns;
    // Fields and the select list are built in the same pass and so share one order; ReadOne relies
    // on this when it loads value i into field i.
    for (const TServerColumn& c : p.TableColumns(tableName_)) {
      fields_.push_back(std::make_unique<TGsDataField>(*this, TGsFieldDef{c.Name, c.Type, c.Size, c.Required}));
      columns += (columns.empty() ? "" : ", ") + p.QuoteName(c.Name);
    }
    // Key columns are kept as field indexes in the order of the primary key, not of the table.
    // With columns A, B and the key (B, A), key_ becomes 1, 0.
    key_.clear();
    for (const std::string& k : p.PrimaryKey(tableName_))
      for (std::size_t i = 0; i < fields_.size(); ++i)
        if (AsciiUpperCase(fields_[i]->FieldName()) == AsciiUpperCase(k)) key_.push_back(i);
    if (key_.empty())
      for (std::size_t i = 0; i < fields_.size(); ++i) key_.push_back(i);
    // Sorting by the full key fixes the order of the rows. Next depends on it, since it looks for
    // the first key greater than the current one.
    std::string order;
    for (std::size_t k : key_) order += (order.empty() ? "" : ", ") + p.QuoteName(fields_[k]->FieldName());
    selectHead_ = "SELECT " + columns + " FROM " + p.QuoteName(tableName_);
    orderBy_ = " ORDER BY " + order;
    current_.clear();
    // The state has to be set before First, whose CheckBrowse throws on a dataset that is not
    // active.
    SetState(dsBrowse);
    First();
  }

  // Does not post: an edit or insert still in progress is dropped. The cached statements go too,
  // as they belong to a connection that may be about to close.
  void Close() override {
    SetState(dsInactive);
    statements_.clear();
    current_.clear();
    SetEof(true);
  }

  void First() override {
    CheckBrowse();
    ReadOne(selectHead_ + orderBy_ + Limit1(), {});
  }

  // Asks for the smallest key above the current one. With key columns K1, K2 at 5, 7 the condition
  // is (K1 > ?) OR (K1 = ? AND K2 > ?), bound to 5, 5, 7. No server cursor stays open between
  // steps, so rows other users add or delete meanwhile are taken into account.
  void Next() override {
    CheckBrowse();
    if (Eof()) return;
    // (k1 > v1) OR (k1 = v1 AND k2 > v2) ...: the row after the current key.
    std::string where;
    TGsValues values;
    for (std::size_t i = 0; i < key_.size(); ++i) {
      std::string part;
      for (std::size_t j = 0; j < i; ++j) {
        part += Col(key_[j]) + " = ? AND ";
        values.push_back(current_[j]);
      }
      part += Col(key_[i]) + " > ?";
      values.push_back(current_[i]);
      where += (where.empty() ? "(" : " OR (") + part + ")";
    }
    ReadOne(selectHead_ + " WHERE " + where + orderBy_ + Limit1(), values);
  }

  // Counts on the server each time it is called and does not move the current row.
  int RecordCount() override {
    CheckActive();
    auto& st = Statement("SELECT COUNT(*) FROM " + Provider().QuoteName(tableName_));
    st.Execute({});
    TGsValues row;
    const int n = st.Fetch(row) && !row.empty() ? static_cast<int>(row[0].AsInteger()) : 0;
    st.Reset();
    return n;
  }

  // Moves to the first row in key order that meets all conditions; without conditions that is the
  // first row. When none matches, the fields are cleared and the dataset stands at its end.
  bool LocateWhere(const TGsConditions& conditions) override {
    CheckBrowse();
    std::string where;
    TGsValues values;
    for (const TGsCondition& cond : conditions) {
      const TGsDataField& field = FieldByName(cond.Field);
      if (!where.empty()) where += " AND ";
      const std::string col = Provider().QuoteName(field.FieldName());
      // In SQL a comparison with NULL by = or <> is not true for any row, so these conditions need
      // IS NULL or IS NOT NULL and bind no value.
      if (cond.Value.IsNull()) {
        where += col + (cond.Op == coNotEqual ? " IS NOT NULL" : " IS NULL");
        continue;
      }
      // Indexed by cond.Op, so the order here must follow the order of that enumeration.
      static const char* kOps[] = {"=", "<>", "<", "<=", ">", ">="};
      // Ignoring case only makes sense for text; for other kinds of value the flag has no effect.
      const bool ci = cond.CaseInsensitive && cond.Value.GetKind() == TGsValue::vkText;
      // A case-blind key column, where the table has one, is compared directly. Otherwise the
      // collation goes on the column and on the marker; DialectSql is given only the marker and
      // sees no column, so the column's part is added by hand.
      const std::string key = ci ? Provider().CaseBlindKey(tableName_, field.FieldName()) : std::string();
      if (!key.empty())
        where += Provider().QuoteName(key) + " " + kOps[cond.Op] + " ?";
      else
        where += col + (ci ? Provider().CaseInsensitiveColumn() : std::string()) + " " + kOps[cond.Op] + " " +
                 (ci ? Provider().DialectSql("? COLLATE GSNOCASE") : "?");
      values.push_back(cond.Value);
    }
    return ReadOne(selectHead_ + (where.empty() ? "" : " WHERE " + where) + orderBy_ + Limit1(), values);
  }

  // An unfinished edit is posted first by CheckBrowse. current_ is left as it was, so Cancel can
  // return to the row the dataset stood on.
  void Append() override {
    CheckBrowse();
    CheckWritable();
    ClearFields();
    SetState(dsInsert);
  }

  void Edit() override {
    CheckWritable();
    // This test must come before CheckBrowse, which would post the edit already under way.
    if (State() == dsEdit || State() == dsInsert) return;
    CheckBrowse();
    if (Eof()) throw GsDBException(SDbNoCurrentRecord);
    SetState(dsEdit);
  }

  void Post() override {
    TGsServerProvider& p = Provider();
    if (State() == dsInsert) {
      std::string names, marks;
      TGsValues values;
      for (const auto& f : fields_) {
        // Only fields that were set are named, which leaves the others to the server's column
        // defaults.
        if (!f->Modified()) continue;
        names += (names.empty() ? "" : ", ") + p.QuoteName(f->FieldName());
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(f->Value());
      }
      if (values.empty()) throw GsDBException(SDbNotEditing);
      auto& st = Statement("INSERT INTO " + p.QuoteName(tableName_) + " (" + names + ") VALUES (" + marks + ")");
      // If the server refuses the row, the exception leaves here with the state still at insert,
      // so the field values can be corrected and posted again.
      st.Execute(values);
      st.Reset();
      SetState(dsBrowse);
      TGsValues key;
      for (std::size_t k : key_) key.push_back(fields_[k]->Value());
      // Reads the stored row back by its key, which brings in values the server filled in and
      // makes it the current row.
      ReadKey(key);
    } else if (State() == dsEdit) {
      std::string sets;
      TGsValues values;
      for (const auto& f : fields_) {
        if (!f->Modified()) continue;
        sets += (sets.empty() ? "" : ", ") + p.QuoteName(f->FieldName()) + " = ?";
        values.push_back(f->Value());
      }
      SetState(dsBrowse);
      TGsValues newKey = current_;
      if (!values.empty()) {
        // The values of the old key follow the new field values, in the order of the marks.
        // Changing NAME in the row with ID 5 runs SET NAME = ? WHERE ID = ?, bound to the new name
        // and 5.
        for (const TGsValue& v : current_) values.push_back(v);
        auto& st = Statement("UPDATE " + p.QuoteName(tableName_) + " SET " + sets + KeyWhere());
        st.Execute(values);
        st.Reset();
        newKey.clear();
        // The edit may have changed the key itself, so the row is looked for under the new values.
        for (std::size_t k : key_) newKey.push_back(fields_[k]->Value());
      }
      ReadKey(newKey);
    } else {
      throw GsDBException(SDbNotEditing);
    }
  }

  void Cancel() override {
    if (State() == dsInsert || State() == dsEdit) {
      // The state changes first, because First calls CheckBrowse, which would otherwise post the
      // very edit being cancelled.
      SetState(dsBrowse);
      if (current_.empty())
        First();
      else
        ReadKey(current_);
    }
  }

  void Delete() override {
    CheckWritable();
    CheckBrowse();
    if (Eof()) throw GsDBException(SDbNoCurrentRecord);
    auto& st = Statement("DELETE FROM " + Provider().QuoteName(tableName_) + KeyWhere());
    st.Execute(current_);
    st.Reset();
    // On to the row after the deleted one, as a table cursor does.
    Next();
  }

 private:
  void CheckActive() const {
    if (!Active()) throw GsDBException(SDbDatasetClosed);
  }
  // Called before the dataset moves or changes its row: an edit or insert in progress is posted,
  // not lost. If that Post throws, the move does not take place.
  void CheckBrowse() {
    CheckActive();
    if (State() == dsEdit || State() == dsInsert) Post();
  }
  void CheckWritable() const {
    if (readOnly_) throw GsDBException(SDbReadOnly);
  }
  std::string Col(std::size_t index) const { return Provider().QuoteName(fields_[index]->FieldName()); }
  std::string Limit1() const { return Provider().DialectSql(" LIMIT 1"); }
  // Matches the row by its key columns; the values must be bound in the order of key_, as current_
  // holds them.
  std::string KeyWhere() const {
    std::string w;
    for (std::size_t k : key_) w += (w.empty() ? " WHERE " : " AND ") + Col(k) + " = ?";
    return w;
  }

  // Statements are kept by their full text until Close. As values are bound and not written into
  // the text, stepping through a table uses the same statement again with other values.
  TServerStatement& Statement(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.emplace(sql, Provider().Connection().Prepare(sql)).first;
    return *it->second;
  }

  // Runs a query for at most one needed row and makes it the current one. A miss clears the fields
  // and sets the end, but leaves current_ at the last row found, which Cancel can go back to.
  bool ReadOne(const std::string& sql, const TGsValues& values) {
    auto& st = Statement(sql);
    st.Execute(values);
    TGsValues row;
    const bool found = st.Fetch(row);
    st.Reset();
    if (found) {
      for (std::size_t i = 0; i < fields_.size(); ++i) Load(*fields_[i], i < row.size() ? row[i] : TGsValue());
      current_.clear();
      for (std::size_t k : key_) current_.push_back(fields_[k]->Value());
    } else {
      ClearFields();
    }
    SetEof(!found);
    return found;
  }

  // A key of the wrong length, such as an empty one, cannot fill the marks of KeyWhere, so the
  // first row is read instead.
  void ReadKey(const TGsValues& key) {
    if (key.size() != key_.size()) {
      First();
      return;
    }
    ReadOne(selectHead_ + KeyWhere(), key);
  }

  std::string selectHead_, orderBy_;
  // Indexes into fields_ of the key columns, in key order.
  std::vector<std::size_t> key_;
  // Key values of the last row read, parallel to key_; empty until a row has been found after
  // Open.
  TGsValues current_;
  std::map<std::string, std::unique_ptr<TServerStatement>> statements_;
};

}  // namespace

TServerStatement::~TServerStatement() = default;
TServerConnection::~TServerConnection() = default;

// A = :ID AND B = ':X' becomes A = ? AND B = ':X' with the single name ID. Names are appended
// without clearing the list, and a name is added again each time its marker appears.
std::string PositionalSql(const std::string& sql, std::vector<std::string>& names) {
  std::string r;
  for (const TSqlPiece& piece : SplitQuoted(sql)) {
    if (piece.Quoted) {
      r += piece.Text;
      continue;
    }
    const std::string& s = piece.Text;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // A colon before a digit, as in 12:30, is not a marker, and neither is the second colon of a
      // cast such as A::TEXT.
      if (s[i] == ':' && i + 1 < s.size() && IsNameChar(s[i + 1]) && !(s[i + 1] >= '0' && s[i + 1] <= '9') &&
          !(i > 0 && s[i - 1] == ':')) {
        std::size_t j = i + 1;
        while (j < s.size() && IsNameChar(s[j])) ++j;
        names.push_back(s.substr(i + 1, j - i - 1));
        r += '?';
        // Stops on the last character of the name, as the loop itself steps past it.
        i = j - 1;
      } else {
        r += s[i];
      }
    }
  }
  return r;
}

// Stricter than IsNameChar: bytes from 0x80 up are refused. As quote characters fail too, a name
// that reaches Quote has none that could end the quoting early.
bool IsPlainIdentifier(const std::string& name, std::size_t maxLength) {
  if (name.empty() || name.size() > maxLength) return false;
  if (name[0] >= '0' && name[0] <= '9') return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
      return false;
  return true;
}

TServerDataSetLink::TServerDataSetLink(TGsServerProvider& provider) : provider_(&provider) {
  // The provider keeps a plain pointer, so the link must not be moved or copied; the destructor
  // takes the pointer out again.
  provider.datasets_.insert(this);
}

TServerDataSetLink::~TServerDataSetLink() {
  if (provider_) provider_->datasets_.erase(this);
}

TGsServerProvider& TServerDataSetLink::Provider() const {
  if (!provider_) throw GsDBException(SDbNotConnected);
  return *provider_;
}

// Datasets may outlive the provider. They are closed and their pointer is cleared, so later use
// throws in Provider() and their destructors do not touch the provider.
TGsServerProvider::~TGsServerProvider() {
  CloseDataSets();
  for (TServerDataSetLink* d : datasets_) d->provider_ = nullptr;
}

bool TGsServerProvider::Connect() {
  if (connection_) return true;
  connection_ = OpenConnection();
  return IsConnected();
}

void TGsServerProvider::Disconnect() {
  // Statements must be gone before the connection that made them is destroyed.
  CloseDataSets();
  connection_.reset();
}

TServerConnection& TGsServerProvider::Connection() const {
  if (!connection_) throw GsDBException(SDbNotConnected);
  return *connection_;
}

void TGsServerProvider::CloseDataSets() {
  // The loop walks the live set, so ConnectionClosing must not create or destroy a dataset of this
  // provider.
  for (TServerDataSetLink* d : datasets_) d->ConnectionClosing();
}

void TGsServerProvider::ExecuteSQL(const std::string& sql) { Connection().Execute(DialectSql(sql)); }

std::string TGsServerProvider::QuoteName(const std::string& name) const {
  if (!IsPlainIdentifier(name, MaxIdentifierLength())) throw GsDBException(SServerBadIdentifier, {Utf8ToWide(name)});
  return Quote(name);
}

// Copies the text word by word into r and changes three forms in the unquoted pieces. Because r
// already holds what came before, the COLLATE case can look back in it and rewrite the marker, the
// operator and the column.
std::string TGsServerProvider::DialectSql(const std::string& sql) const {
  std::string r;
  const std::vector<TSqlPiece> pieces = SplitQuoted(sql);
  std::string table;
  bool tableKnown = false;
  for (const TSqlPiece& piece : pieces) {
    if (piece.Quoted) {
      r += piece.Text;
      continue;
    }
    const std::string& s = piece.Text;
    std::string lastWord;  // the last word or symbol written, upper-cased
    for (std::size_t i = 0; i < s.size();) {
      const char c = s[i];
      if (IsNameChar(c)) {
        std::size_t j = i;
        while (j < s.size() && IsNameChar(s[j])) ++j;
        const std::string word = s.substr(i, j - i);
        const std::string upper = AsciiUpperCase(word);
        if (upper == "COLLATE") {
          std::size_t k = j;
          while (k < s.size() && s[k] == ' ') ++k;
          std::size_t e = k;
          while (e < s.size() && IsNameChar(s[e])) ++e;
          // Any other collation name falls through and is copied like an ordinary word.
          if (AsciiUpperCase(s.substr(k, e - k)) == "GSNOCASE") {
            // The collation text brings its own leading blank.
            while (!r.empty() && r.back() == ' ') r.pop_back();
            // A parameter marker just before it ("?" or ":NAME") may need
            // a type for the collation to apply to.
            std::size_t m = r.size();
            while (m > 0 && IsNameChar(r[m - 1])) --m;
            std::string marker;
            // For NAME = :N, the walk back stops at N, the colon before it makes the marker ":N",
            // and r is cut to "NAME = ".
            if (m > 0 && r[m - 1] == ':' && m < r.size()) {
              marker = r.substr(m - 1);
              r.erase(m - 1);
            } else if (!r.empty() && r.back() == '?') {
              marker = "?";
              r.pop_back();
            }
            if (!marker.empty()) {
              // Walks back from the end of r over blanks, the operator, blanks and the column
              // name. In "NAME = " this finds the operator = and the column NAME; after LIKE there
              // is no operator sign, so it does not count as a comparison.
              std::size_t e2 = r.size();
              while (e2 > 0 && r[e2 - 1] == ' ') --e2;
              std::size_t op = e2;
              while (op > 0 && (r[op - 1] == '=' || r[op - 1] == '<' || r[op - 1] == '>' || r[op - 1] == '!')) --op;
              std::size_t colEnd = op;
              while (colEnd > 0 && r[colEnd - 1] == ' ') --colEnd;
              std::size_t colStart = colEnd;
              while (colStart > 0 && (IsNameChar(r[colStart - 1]) || r[colStart - 1] == '.')) --colStart;
              const bool comparison = op < e2 && colStart < colEnd;
              // "COLUMN = marker" on a column with a case-blind key: the
              // key is compared, in its own collation, so its index serves.
              std::string key;
              if (comparison) {
                // The table is worked out once, at the first comparison that needs it, since it
                // takes a scan of the whole statement.
                if (!tableKnown) {
                  table = StatementTable(pieces);
                  tableKnown = true;
                }
                const std::string column = r.substr(colStart, colEnd - colStart);
                const std::size_t dot = column.rfind('.');
                const std::string qualifier = dot == std::string::npos ? std::string() : column.substr(0, dot);
                // A qualifier has to be the table's own name. With an alias, as in A.NAME, the key
                // is not looked up and the comparison gets the collation instead.
                if (!table.empty() && (qualifier.empty() || AsciiUpperCase(qualifier) == table)) {
                  key = CaseBlindKey(table, column.substr(dot == std::string::npos ? 0 : dot + 1));
                  if (!key.empty() && !qualifier.empty()) key = qualifier + "." + key;
                }
              }
              if (!key.empty()) {
                r.replace(colStart, colEnd - colStart, key);
                r += marker;
              } else {
                // Some servers want the column collated too.
                const std::string collated = CaseInsensitiveColumn();
                // The column text is inserted before the parameter is appended, while colEnd still
                // points to the end of the column.
                if (!collated.empty() && comparison) r.insert(colEnd, collated);
                r += CaseInsensitiveParameter(marker);
              }
            } else {
              // No marker stands before it, as in ORDER BY NAME COLLATE GSNOCASE, so the collation
              // simply follows what was written last.
              r += CaseInsensitiveCollation();
            }
            i = e;
            lastWord = "GSNOCASE";
            continue;
          }
        }
        if (upper == "LIMIT") {
          // Only the keyword is exchanged; the number stays behind it, so the server's keyword
          // must take its count in that place.
          r += LimitKeyword();
        } else {
          r += word;
        }
        lastWord = upper;
        i = j;
        continue;
      }
      // WHERE +PID = 5 becomes WHERE PID = 5, while A +B keeps its plus because the last word is a
      // column, and +5 keeps it because a digit follows.
      if (c == '+' && i + 1 < s.size() && IsNameChar(s[i + 1]) && !(s[i + 1] >= '0' && s[i + 1] <= '9') &&
          (lastWord == "AND" || lastWord == "OR" || lastWord == "WHERE" || lastWord == "NOT" || lastWord == "(" ||
           lastWord == "," || lastWord == "ON" || lastWord.empty())) {
        // The unary plus that keeps a column out of an index choice turns
        // a text into a number on some servers: left out.
        ++i;
        continue;
      }
      // Blanks are not recorded, so a plus after several spaces still finds the word before them.
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') lastWord = std::string(1, c);
      r += c;
      ++i;
    }
  }
  return r;
}

std::unique_ptr<TGsTableDataSet> TGsServerProvider::CreateTableDataSet(const std::string& tableName, bool readOnly) {
  return std::make_unique<TServerTable>(*this, tableName, readOnly);
}

void TGsServerProvider::DropTable(TGsTableDataSet& dataset) {
  dataset.Close();
  const std::string name = CatalogueTableName(dataset.TableName());
  // A table that is not in the catalogue counts as dropped already.
  if (name.empty()) return;
  Connection().Execute("DROP TABLE " + QuoteName(name));
}

void TGsServerProvider::CreateTable(const std::string&, const std::string& tableName, TGsTableDataSet*,
                                    const std::vector<WideString>&, const TGsTableDef& def) {
  // Built from the structured definition, every name checked and quoted.
  std::string sql = "CREATE TABLE " + QuoteName(tableName) + " (";
  for (std::size_t i = 0; i < def.Fields.size(); ++i) {
    const TGsFieldDef& f = def.Fields[i];
    sql += (i ? ", " : "") + QuoteName(f.Name) + " " + ColumnType(f);
    if (f.Required) sql += " NOT NULL";
  }
  // The text is appended as it is, so an override has to begin with its own comma.
  sql += ExtraColumns(def);
  if (!def.PrimaryKey.empty()) {
    sql += ", PRIMARY KEY (";
    for (std::size_t i = 0; i < def.PrimaryKey.size(); ++i) sql += (i ? ", " : "") + QuoteName(def.PrimaryKey[i]);
    sql += ")";
  }
  sql += ")";
  Connection().Execute(sql);
  // CreateIndex takes the table from the definition's Name, which may differ from the name the
  // table was created under, so a renamed copy is passed.
  TGsTableDef named = def;
  named.Name = tableName;
  for (const TGsIndexDef& index : def.Indexes) CreateIndex(named, index);
}

void TGsServerProvider::CreateIndex(const TGsTableDef& def, const TGsIndexDef& index) {
  Connection().Execute(IndexSql(def.Name, index, index.Options & ixUnique));
}

std::string TGsServerProvider::IndexSql(const std::string& table, const TGsIndexDef& index, bool unique) const {
  std::string s = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + QuoteName(index.Name) + " ON " +
                  QuoteName(table) + " (";
  for (std::size_t i = 0; i < index.Fields.size(); ++i) s += (i ? ", " : "") + QuoteName(index.Fields[i]);
  return s + ")";
}

bool TGsServerProvider::IsTextField(const TGsTableDef& def, const std::string& field) {
  for (const TGsFieldDef& f : def.Fields)
    if (AsciiUpperCase(f.Name) == AsciiUpperCase(field)) return f.DataType == ftString || f.DataType == ftWideString;
  return false;
}

// With this empty answer, DialectSql and LocateWhere fall back to comparing with a collation.
std::string TGsServerProvider::CaseBlindKey(const std::string&, const std::string&) const { return std::string(); }

// A key of A and B gives "A;B". A table without a primary key gives an empty string, although its
// dataset then uses every column as the key.
std::string TGsServerProvider::GetKeyFields(TGsTableDataSet& dataset) {
  std::string keys;
  for (const std::string& k : PrimaryKey(dataset.TableName())) keys += (keys.empty() ? "" : ";") + k;
  return keys;
}

// With prepared set, the statement goes to the connection at once and an error in the text shows
// here; otherwise it shows on the first Open or ExecSQL.
std::unique_ptr<TGsQuery> TGsServerProvider::CreateQuery(const std::string& sql, bool prepared) {
  auto q = std::make_unique<TServerQuery>(*this);
  if (!sql.empty()) q->SetSQL(sql);
  if (prepared && !sql.empty()) q->Prepare();
  return q;
}

// Inside a running transaction the answer is null. The inner caller passes that null to Commit or
// Rollback, which ignore it, so only the caller that began the transaction ends it.
TGsTransactionPtr TGsServerProvider::StartTransaction() {
  TServerConnection& c = Connection();
  if (c.InTransaction()) return nullptr;
  c.Begin();
  return std::make_unique<TServerTransaction>();
}

void TGsServerProvider::Commit(TGsTransactionPtr transaction) {
  if (!transaction) return;
  Connection().Commit();
}

void TGsServerProvider::Rollback(TGsTransactionPtr transaction) {
  if (!transaction || !connection_) return;
  try {
    connection_->Rollback();
  } catch (const GsDBException&) {
    // A lost connection has rolled back on the server already.
  }
}



// The first matching line wins. The line is split at its first '=', so MODE=A=B gives "A=B";
// nothing is trimmed, and lines without '=' are skipped.
std::string ParamLineValue(const TGsParamLines& params, const char* name) {
  const std::string key = AsciiUpperCase(name);
  for (const WideString& line : params) {
    const std::size_t eq = line.find(u'=');
    if (eq == WideString::npos) continue;
    if (AsciiUpperCase(WideToUtf8(line.substr(0, eq))) == key) return WideToUtf8(line.substr(eq + 1));
  }
  return std::string();
}

std::string TGsServerProvider::IdCounterName(const std::string& table) {
  std::string base = AsciiUpperCase(table);
  // Only a leading GS is cut, after upper-casing: "Notes" gives NOTES_ID_GEN.
  if (base.rfind("GS", 0) == 0) base.erase(0, 2);
  return base + "_ID_GEN";
}

// Prepares a statement for this one call. The text is not passed through DialectSql, so it must be
// in the server's own dialect with '?' marks.
TGsValue TGsServerProvider::Scalar(const std::string& sql, const TGsValues& values) {
  auto st = Connection().Prepare(sql);
  st->Execute(values);
  TGsValues row;
  TGsValue r;
  if (st->Fetch(row) && !row.empty()) r = row[0];
  st->Reset();
  return r;
}

std::vector<std::string> TGsServerProvider::FirstColumn(const std::string& sql, const TGsValues& values) {
  auto st = Connection().Prepare(sql);
  st->Execute(values);
  std::vector<std::string> r;
  TGsValues row;
  while (st->Fetch(row)) r.push_back(row.empty() ? std::string() : row[0].AsText());
  return r;
}

// The key must be exactly one column called ID in any case, and its field an integer or large
// integer; a key of ID and another column does not count.
bool TGsServerProvider::IsKeyedById(const TGsTableDef& def) {
  if (def.PrimaryKey.size() != 1 || AsciiUpperCase(def.PrimaryKey[0]) != "ID") return false;
  for (const TGsFieldDef& f : def.Fields)
    if (AsciiUpperCase(f.Name) == "ID") return f.DataType == ftInteger || f.DataType == ftLargeint;
  return false;
}

}  // namespace gs
