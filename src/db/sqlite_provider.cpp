/*
 * Gives access to a SQLite database file in a folder: connecting, making tables and indexes,
 * transactions, and datasets for tables and queries. The provider owns the one connection, and
 * datasets reach it through a link that registers them with the provider. A table reads one row at
 * a time by row ID and caches its prepared statements, while a query reads its whole result into
 * memory. Prepared statements must be gone before the connection is, so Disconnect closes the
 * datasets first and drops its own statements next.
 */
#include "db/sqlite_provider.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "foundation/char_utils.h"
#include "platform/ascii_text.h"
#include "platform/sqlite_engine.h"
#include "platform/unicode.h"
#include "db/db_strings.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// Names cannot be bound as parameters, so every name that goes into a statement's text passes
// through here.
std::string Q(std::string_view name) { return TSqliteConnection::QuoteIdentifier(name); }

// Parameter positions start at 1, while the column positions that Column takes start at 0.
void BindValue(TSqliteStatement& st, int index, const TGsValue& v) {
  switch (v.GetKind()) {
    case TGsValue::vkNull: st.BindNull(index); break;
    case TGsValue::vkInteger: st.BindInt64(index, v.AsInteger()); break;
    case TGsValue::vkFloat: st.BindDouble(index, v.AsFloat()); break;
    case TGsValue::vkText: st.BindText(index, v.Bytes()); break;
    case TGsValue::vkBlob: st.BindBlob(index, v.Bytes()); break;
  }
}

// The kind comes from the stored value, not from the column's declaration, because SQLite lets the
// rows of one column hold different kinds.
TGsValue Column(const TSqliteStatement& st, int index) {
  switch (st.ColumnType(index)) {
    case TSqliteType::Integer: return TGsValue::Integer(st.ColumnInt64(index));
    case TSqliteType::Float: return TGsValue::Float(st.ColumnDouble(index));
    case TSqliteType::Text: return TGsValue::Text(st.ColumnBytes(index));
    case TSqliteType::Blob: return TGsValue::Blob(st.ColumnBytes(index));
    default: return TGsValue::Null();
  }
}

// Works out the field type from the declared text, compared in upper case. varchar(40) gives
// ftString with size 40, INTEGER gives ftInteger with size 0, and a declaration that fits no case
// becomes ftString. It undoes SqliteColumnType only in part: ftBoolean and ftLargeint are both
// stored as INTEGER and come back as ftInteger, and ftWideString comes back as ftMemo.
TFieldType TypeOfDeclaration(const std::string& declared, int& size) {
  const std::string d = AsciiUpperCase(declared);
  size = 0;
  const std::size_t open = d.find('(');
  // atoi stops at the first character that is no digit, so "40)" gives 40.
  if (open != std::string::npos) size = std::atoi(d.c_str() + open + 1);
  if (d.rfind("INTEGER", 0) == 0 || d.rfind("INT", 0) == 0) return ftInteger;
  if (d.rfind("VARCHAR", 0) == 0 || d.rfind("CHAR", 0) == 0) return ftString;
  if (d == "MEMO" || d == "TEXT") return ftMemo;
  if (d.rfind("BLOB", 0) == 0) return ftBlob;
  if (d == "TIMESTAMP" || d == "DATE" || d == "DATETIME") return ftDateTime;
  if (d == "REAL" || d == "FLOAT" || d == "DOUBLE") return ftFloat;
  return ftString;
}

// The column type SQLite gets for a field type: INTEGER exactly, so a
// single-column INTEGER primary key is the row ID the engine generates.
std::string SqliteColumnType(const TGsFieldDef& f) {
  switch (f.DataType) {
    case ftSmallint:
    case ftInteger:
    case ftBoolean:
    case ftLargeint: return "INTEGER";
    case ftFloat: return "REAL";
    case ftDateTime: return "TIMESTAMP";
    case ftBlob: return "BLOB";
    case ftMemo:
    case ftWideString: return "MEMO";
    // The size has to be written out, since TypeOfDeclaration reads it back from the catalogue; a
    // size of 0 or less becomes 255.
    default: return "VARCHAR(" + std::to_string(f.Size > 0 ? f.Size : 255) + ")";
  }
}

void CheckIdentifier(const std::string& name) {
  // A zero character would end the statement's text early. Other characters are left to the
  // quoting.
  if (name.empty() || name.find('\0') != std::string::npos) throw GsDBException(SDbTableNotFound, {name});
}

// Adds only a mark of how the transaction was started, which Commit uses to pick its statement.
// The transaction itself lives in the connection.
class TSqliteTransaction : public TGsTransaction {
 public:
  explicit TSqliteTransaction(bool readOnly = false) : ReadOnly(readOnly) {}
  const bool ReadOnly;
};

// A table: positioned on one row at a time by its row ID, which every
// table of this engine has.
class TSqliteTable : public TGsTableDataSet, public TSqliteDataSetLink {
 public:
  TSqliteTable(TGsSqliteProvider& provider, const std::string& tableName, bool readOnly)
      : TGsTableDataSet(tableName, readOnly), TSqliteDataSetLink(provider) {}

  std::string LockKey() const override { return Provider().LockKey(); }
  // Closing also frees the cached statements, which belong to the connection. The table stays
  // registered and can be opened again after the next Connect.
  void ConnectionClosing() override { Close(); }

  void Open() override {
    if (Active()) return;
    TSqliteConnection& c = Provider().Connection();
    // The table's name and columns come from the catalogue, never from the
    // caller's text.
    auto st = c.Prepare("SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    st->BindText(1, tableName_);
    if (!st->Step()) throw GsDBException(SDbTableNotFound, {tableName_});
    // From here on the catalogue's spelling is used: a table made as Words and asked for as words
    // gets the name Words.
    tableName_ = st->ColumnBytes(0);
    auto info = c.Prepare("SELECT name, type, \"notnull\" FROM pragma_table_info(?1)");
    info->BindText(1, tableName_);
    fields_.clear();
    columns_.clear();
    while (info->Step()) {
      TGsFieldDef def;
      def.Name = info->ColumnBytes(0);
      def.DataType = TypeOfDeclaration(info->ColumnBytes(1), def.Size);
      def.Required = info->ColumnInt64(2) != 0;
      fields_.push_back(std::make_unique<TGsDataField>(*this, def));
      if (!columns_.empty()) columns_ += ", ";
      columns_ += Q(def.Name);
    }
    // The row ID is column 0, so field i is column i + 1. ReadOne relies on this layout in every
    // statement that starts with this text.
    selectHead_ = "SELECT rowid, " + columns_ + " FROM " + Q(tableName_);
    // The state has to change before First, which refuses to work on a closed dataset.
    SetState(dsBrowse);
    First();
  }

  // A row still being edited or inserted is dropped, not posted.
  void Close() override {
    SetState(dsInactive);
    statements_.clear();
    SetEof(true);
    rowId_ = 0;
  }

  // Like the other moves, this posts a pending edit or insert first, by way of CheckBrowse.
  void First() override {
    CheckBrowse();
    auto& st = Statement(selectHead_ + " ORDER BY rowid LIMIT 1");
    ReadOne(st);
  }

  void Next() override {
    CheckBrowse();
    if (Eof()) return;
    // Seeks by row ID and not by a count of rows, so rows added or deleted elsewhere do not shift
    // the position. After row 3 in a table with rows 3, 7 and 9 comes 7.
    ReadAfter(rowId_);
  }

  // Counts in the database on every call, so a loop should not use it as its bound.
  int RecordCount() override {
    CheckActive();
    auto& st = Statement("SELECT COUNT(*) FROM " + Q(tableName_));
    st.Reset();
    const int n = st.Step() ? static_cast<int>(st.ColumnInt64(0)) : 0;
    // A statement that is not reset can keep its read open, and with it the read lock.
    st.Reset();
    return n;
  }

  // Moves to the match with the lowest row ID. Without a match the fields are cleared, Eof is set
  // and the result is false; without conditions it finds the first row. Values are bound and not
  // written into the text, so searches of the same shape share one cached statement.
  bool LocateWhere(const TGsConditions& conditions) override {
    CheckBrowse();
    std::string sql = selectHead_;
    std::string where;
    // Counts only the conditions that bind a value. With A = 5, B null and C < 9, the markers are
    // ?1 for A and ?2 for C, in step with the two entries of values.
    int index = 0;
    std::vector<const TGsValue*> values;
    for (const TGsCondition& cond : conditions) {
      // Only fields of the table: the name is checked and quoted.
      const TGsDataField& field = FieldByName(cond.Field);
      if (!where.empty()) where += " AND ";
      const std::string col = Q(field.FieldName());
      // In SQL a comparison with NULL by = or <> is never true, so a null value needs its own
      // form.
      if (cond.Value.IsNull()) {
        where += col + (cond.Op == coNotEqual ? " IS NOT NULL" : " IS NULL");
        continue;
      }
      // The operator's number is the index into this list, so its order must stay that of the
      // enumeration.
      static const char* kOps[] = {"=", "<>", "<", "<=", ">", ">="};
      where += col + " " + kOps[cond.Op] + " ?" + std::to_string(++index);
      // The collation written on the marker governs the whole comparison, and an index can serve
      // it only if it was made with the same collation, as IndexStatement does.
      if (cond.CaseInsensitive) where += " COLLATE GSNOCASE";
      values.push_back(&cond.Value);
    }
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY rowid LIMIT 1";
    auto& st = Statement(sql);
    for (std::size_t i = 0; i < values.size(); ++i) BindValue(st, static_cast<int>(i + 1), *values[i]);
    return ReadOne(st);
  }

  // rowId_ keeps the row left behind, so that Cancel can go back to it.
  void Append() override {
    CheckBrowse();
    CheckWritable();
    ClearFields();
    SetState(dsInsert);
  }

  void Edit() override {
    CheckWritable();
    // Has to come before CheckBrowse, which would post the pending changes and so end the edit
    // that is asked for.
    if (State() == dsEdit || State() == dsInsert) return;
    CheckBrowse();
    if (Eof()) throw GsDBException(SDbNoCurrentRecord);
    SetState(dsEdit);
  }

  // Writes only the modified fields and then reads the row again, so the fields show what was
  // stored, defaults and generated keys included.
  void Post() override {
    if (State() == dsInsert) {
      std::string names, marks;
      std::vector<const TGsDataField*> changed;
      // With A and C modified out of A, B and C, the statement names A and C with the markers ?1
      // and ?2. B is left out and gets the table's default instead of a null.
      for (const auto& f : fields_) {
        if (!f->Modified()) continue;
        if (!names.empty()) {
          names += ", ";
          marks += ", ";
        }
        names += Q(f->FieldName());
        marks += "?" + std::to_string(changed.size() + 1);
        changed.push_back(f.get());
      }
      // SQL has no insert with an empty column list, so a row without modified fields takes the
      // DEFAULT VALUES form. That form has no RETURNING here, and the row ID is asked from the
      // connection.
      const std::string sql = changed.empty() ? "INSERT INTO " + Q(tableName_) + " DEFAULT VALUES"
                                              : "INSERT INTO " + Q(tableName_) + " (" + names + ") VALUES (" +
                                                    marks + ") RETURNING rowid";
      auto& st = Statement(sql);
      for (std::size_t i = 0; i < changed.size(); ++i) BindValue(st, static_cast<int>(i + 1), changed[i]->Value());
      std::int64_t rowId = 0;
      if (changed.empty()) {
        st.Run();
        rowId = Provider().Connection().LastInsertRowId();
      } else {
        if (st.Step()) rowId = st.ColumnInt64(0);
        st.Run();
      }
      st.Reset();
      // Reached only when the insert went through; if the statement throws, the dataset is still
      // in dsInsert.
      SetState(dsBrowse);
      ReadRow(rowId);
    } else if (State() == dsEdit) {
      std::string sets;
      std::vector<const TGsDataField*> changed;
      for (const auto& f : fields_) {
        if (!f->Modified()) continue;
        if (!sets.empty()) sets += ", ";
        sets += Q(f->FieldName()) + " = ?" + std::to_string(changed.size() + 1);
        changed.push_back(f.get());
      }
      SetState(dsBrowse);
      // Without a modified field there would be nothing after SET, so no statement is sent.
      if (!changed.empty()) {
        auto& st = Statement("UPDATE " + Q(tableName_) + " SET " + sets + " WHERE rowid = ?" +
                             std::to_string(changed.size() + 1));
        for (std::size_t i = 0; i < changed.size(); ++i) BindValue(st, static_cast<int>(i + 1), changed[i]->Value());
        // The row ID takes the marker after the last field: with two changed fields they use ?1
        // and ?2, and the row ID ?3.
        st.BindInt64(static_cast<int>(changed.size() + 1), rowId_);
        st.Run();
        st.Reset();
      }
      ReadRow(rowId_);
    } else {
      throw GsDBException(SDbNotEditing);
    }
  }

  // Reads the row at rowId_ again, which brings back the stored values after an edit and the
  // earlier row after an insert.
  void Cancel() override {
    if (State() == dsInsert || State() == dsEdit) {
      SetState(dsBrowse);
      ReadRow(rowId_);
    }
  }

  void Delete() override {
    CheckWritable();
    CheckBrowse();
    if (Eof()) throw GsDBException(SDbNoCurrentRecord);
    auto& st = Statement("DELETE FROM " + Q(tableName_) + " WHERE rowid = ?1");
    st.BindInt64(1, rowId_);
    st.Run();
    st.Reset();
    // On to the row after the deleted one, as a table cursor does.
    ReadAfter(rowId_);
  }

 private:
  void CheckActive() const {
    if (!Active()) throw GsDBException(SDbDatasetClosed);
  }
  // Makes sure the dataset is open and has no pending changes. Post leaves the editing state
  // before it reads the row again, and ReadRow does not come back here, so the two do not call
  // each other in circles.
  void CheckBrowse() {
    CheckActive();
    if (State() == dsEdit || State() == dsInsert) Post();
  }
  void CheckWritable() const {
    if (readOnly_) throw GsDBException(SDbReadOnly);
  }

  // Gives the cached statement for a text, prepared on first use and handed out reset and without
  // old values. Callers with the same text share one object, so each must be done with it before
  // the next asks. The reference holds until Close.
  TSqliteStatement& Statement(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.emplace(sql, Provider().Connection().Prepare(sql)).first;
    // Bindings can only be changed on a statement that is not in the middle of a run, so the reset
    // comes first.
    it->second->Reset();
    it->second->ClearBindings();
    return *it->second;
  }

  // Takes one row from a bound statement into the fields. Without a row, rowId_ keeps its value,
  // and only the fields and Eof change.
  bool ReadOne(TSqliteStatement& st) {
    const bool found = st.Step();
    if (found) {
      rowId_ = st.ColumnInt64(0);
      // The values have to be taken before the reset below, after which the statement no longer
      // has a row.
      for (std::size_t i = 0; i < fields_.size(); ++i) Load(*fields_[i], Column(st, static_cast<int>(i + 1)));
    } else {
      ClearFields();
    }
    st.Reset();
    SetEof(!found);
    return found;
  }

  // The row after the given one. A damaged file can answer a row that does
  // not lie beyond it, and a reader walking on would never reach the end.
  void ReadAfter(std::int64_t previous) {
    auto& st = Statement(selectHead_ + " WHERE rowid > ?1 ORDER BY rowid LIMIT 1");
    st.BindInt64(1, previous);
    if (ReadOne(st) && rowId_ <= previous) {
      ClearFields();
      SetEof(true);
      throw MalformedDatabaseError();
    }
  }

  // If the row is gone by now, the dataset stands at Eof with empty fields.
  void ReadRow(std::int64_t rowId) {
    auto& st = Statement(selectHead_ + " WHERE rowid = ?1");
    st.BindInt64(1, rowId);
    ReadOne(st);
  }

  std::string columns_;
  std::string selectHead_;
  // The row last read. It outlasts Eof and a started insert, so it is a current row only when Eof
  // is not set.
  std::int64_t rowId_ = 0;
  // Keyed by the full text of the statement. Close must empty it while the connection still
  // exists.
  std::map<std::string, std::unique_ptr<TSqliteStatement>> statements_;
};

// A query: prepared when its text is set, run again with new parameter
// values; the rows it gives are read into memory on Open.
class TSqliteQuery : public TGsQuery, public TSqliteDataSetLink {
 public:
  explicit TSqliteQuery(TGsSqliteProvider& provider) : TSqliteDataSetLink(provider) {}

  std::string LockKey() const override { return Provider().LockKey(); }
  // The statement belongs to the closing connection; the text stays and is
  // prepared again on the next use.
  void ConnectionClosing() override {
    Close();
    statement_.reset();
  }

  // Needs an open connection unless the text is empty, and errors in the text show up here and not
  // at the run. The parameter list is built anew with null values, so values must be set after the
  // text.
  void SetSQL(const std::string& sql) override {
    Close();
    statement_.reset();
    prepared_ = false;
    sql_ = sql;
    params_.clear();
    if (sql.empty()) return;
    statement_ = Provider().Connection().Prepare(sql);
    for (int i = 1; i <= statement_->ParameterCount(); ++i) {
      // Names lose their leading sign: :word becomes word and ?3 becomes 3. A plain ? has no name
      // and can be found only by position.
      std::string name = statement_->ParameterName(i);
      if (!name.empty() && (name[0] == ':' || name[0] == '@' || name[0] == '$' || name[0] == '?'))
        name.erase(0, 1);
      params_.push_back({name, ftUnknown, TGsValue::Null()});
    }
  }
  void Prepare() override {
    if (!statement_) SetSQL(sql_);
    prepared_ = true;
  }
  // Only the flag changes; the compiled statement stays for the next run.
  void Unprepare() override { prepared_ = false; }

  void ExecSQL() override {
    BindAll();
    statement_->Run();
    statement_->Reset();
    // The connection keeps this count for its latest change, so it has to be read before another
    // statement writes.
    rowsAffected_ = Provider().Connection().Changes();
  }

  // Runs the query even if it is open already, replacing the old rows.
  void Open() override {
    BindAll();
    rows_.clear();
    const int n = statement_->ColumnCount();
    // A query run again keeps its fields: making them anew for every run
    // cost more than most look-ups. The engine prepares a statement again
    // when the schema changes, so the columns are checked.
    bool same = fields_.size() == static_cast<std::size_t>(n);
    // Names are compared by position. While they match, the field objects stay the same, so a
    // caller may hold on to a field from one run to the next.
    for (int i = 0; same && i < n; ++i)
      same = fields_[static_cast<std::size_t>(i)]->FieldName() == statement_->ColumnNameView(i);
    if (!same) {
      fields_.clear();
      for (int i = 0; i < n; ++i) {
        TGsFieldDef def;
        def.Name = statement_->ColumnName(i);
        fields_.push_back(std::make_unique<TGsDataField>(*this, def));
      }
    }
    // With all rows copied, later changes to the tables do not alter the result, and the statement
    // is free again before the caller sees the first row.
    while (statement_->Step()) {
      std::vector<TGsValue> row;
      row.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) row.push_back(Column(*statement_, i));
      rows_.push_back(std::move(row));
    }
    statement_->Reset();
    SetState(dsBrowse);
    First();
  }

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
    // Stops one past the last row, the position that Show reports as Eof.
    if (position_ < rows_.size()) ++position_;
    Show();
  }
  // Counts the rows in memory, so it costs nothing and is 0 after Close.
  int RecordCount() override { return static_cast<int>(rows_.size()); }

 private:
  void BindAll() {
    if (!statement_ && !sql_.empty()) {
      // SetSQL clears the flag, and preparing again after a reconnect should not change what the
      // caller asked for.
      const bool wasPrepared = prepared_;
      SetSQL(sql_);
      prepared_ = wasPrepared;
    }
    // Reached when there is no text, since with a text SetSQL has either made the statement or
    // thrown.
    if (!statement_) throw GsDBException(SDbNotConnected);
    statement_->Reset();
    // Every parameter is bound again, so none keeps an older value. Texts
    // are bound where they lie: the parameters keep them unchanged until
    // the statement has run, and are bound anew before it runs again.
    for (std::size_t i = 0; i < params_.size(); ++i) {
      const TGsParam& p = params_[i];
      const TGsValue& v = p.Value;
      const int index = static_cast<int>(i + 1);
      // A parameter declared as an integer but given as text, such as "12", is bound as the number
      // 12, because SQLite sorts numbers and texts as different kinds. The converted value is a
      // temporary, which BindValue may take because an integer is passed by value.
      if (!v.IsNull() && (p.DataType == ftInteger || p.DataType == ftSmallint) && v.GetKind() != TGsValue::vkInteger)
        BindValue(*statement_, index, TGsValue::Integer(v.AsInteger()));
      else if (v.GetKind() == TGsValue::vkText)
        statement_->BindTextInPlace(index, v.Bytes());
      else if (v.GetKind() == TGsValue::vkBlob)
        statement_->BindBlobInPlace(index, v.Bytes());
      else
        BindValue(*statement_, index, v);
    }
  }
  // Puts the row at position_ into the fields, or nulls when the position lies past the end. Each
  // row has as many values as there are fields, which Open sees to.
  void Show() {
    const bool have = position_ < rows_.size();
    SetEof(!have);
    for (std::size_t i = 0; i < fields_.size(); ++i) Load(*fields_[i], have ? rows_[position_][i] : TGsValue::Null());
  }

  std::unique_ptr<TSqliteStatement> statement_;
  std::vector<std::vector<TGsValue>> rows_;
  std::size_t position_ = 0;
};

}  // namespace

TGsSqliteProvider::TGsSqliteProvider(TGsDatabaseType type, AnsiString protocol, WideString name,
                                     WideString address, WideString user, WideString password, WideString schema)
    : IGsProvider(type, std::move(protocol), std::move(name), std::move(address), std::move(user),
                  std::move(password), std::move(schema)) {}

// Datasets may outlive the provider. Their link is set to null so that their own destructors do
// not reach into a set that no longer exists.
TGsSqliteProvider::~TGsSqliteProvider() {
  CloseDataSets();
  for (TSqliteDataSetLink* d : datasets_) d->provider_ = nullptr;
}

// Holds a plain pointer and owns nothing. The link enters itself here and takes itself out in its
// destructor, so whichever side ends first, neither keeps a dangling pointer.
TSqliteDataSetLink::TSqliteDataSetLink(TGsSqliteProvider& provider) : provider_(&provider) {
  provider.datasets_.insert(this);
}

TSqliteDataSetLink::~TSqliteDataSetLink() {
  if (provider_) provider_->datasets_.erase(this);
}

// A dataset that outlives its provider gets an exception here instead of using a dead object.
TGsSqliteProvider& TSqliteDataSetLink::Provider() const {
  if (!provider_) throw GsDBException(SDbNotConnected);
  return *provider_;
}

// ConnectionClosing must not destroy a dataset, since its link would leave the set while this loop
// walks through it.
void TGsSqliteProvider::CloseDataSets() {
  for (TSqliteDataSetLink* d : datasets_) d->ConnectionClosing();
}

// The provider's name is the folder; the file in it has a fixed name.
std::string TGsSqliteProvider::DatabaseFile() const {
  return (fs::path(WideToUtf8(name_)) / kSqliteDatabaseFile).string();
}

TSqliteConnection& TGsSqliteProvider::Connection() const {
  if (!connection_) throw GsDBException(SDbNotConnected);
  return *connection_;
}

// Calling it again while connected changes nothing. The folder has to exist already, as it is not
// made here.
bool TGsSqliteProvider::Connect() {
  if (connection_) return true;
  const std::string folder = WideToUtf8(name_);
  std::error_code ec;
  // With the error code, a path that cannot be read counts as missing instead of throwing a file
  // system error.
  if (folder.empty() || !fs::is_directory(folder, ec)) throw GsDBException(SDbDirectoryMissing, {name_});
  connection_ = std::make_unique<TSqliteConnection>(DatabaseFile(), true);
  return IsConnected();
}

// SQLite wants every statement finalized before its connection closes, which sets this order. The
// datasets stay registered and work again after a new Connect.
void TGsSqliteProvider::Disconnect() {
  CloseDataSets();
  beginRead_.reset();
  commitRead_.reset();
  connection_.reset();
}

void TGsSqliteProvider::ExecuteSQL(const std::string& sql) { Connection().Execute(sql); }

// Adds to the list without emptying it, and leaves it as it is when not connected.
void TGsSqliteProvider::GetTableNames(std::vector<std::string>& list) {
  std::error_code ec;
  if (!connection_ || !fs::is_directory(WideToUtf8(name_), ec)) return;
  // In LIKE the underscore matches any one character, hence the escape: sqlite_sequence is left
  // out, but a table called sqlitewords is listed.
  auto st = connection_->Prepare(
      "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
  while (st->Step()) list.push_back(st->ColumnBytes(0));
}

std::unique_ptr<TGsTableDataSet> TGsSqliteProvider::CreateTableDataSet(const std::string& tableName,
                                                                        bool readOnly) {
  return std::make_unique<TSqliteTable>(*this, tableName, readOnly);
}

void TGsSqliteProvider::DropTable(TGsTableDataSet& dataset) {
  // SQLite refuses to drop a table that a statement is still reading, so the dataset gives up its
  // statements first.
  dataset.Close();
  CheckIdentifier(dataset.TableName());
  Connection().Execute("DROP TABLE IF EXISTS " + Q(dataset.TableName()));
}

namespace {

// The statement that makes the index; the catalogue keeps it as written, so
// an index made from the same definition reads back the same.
std::string IndexStatement(const std::string& tableName, const TGsIndexDef& index) {
  // MatchIndexes compares this text with the catalogue letter by letter. Any change to the wording
  // here, even a space, makes existing indexes count as different and be built again.
  CheckIdentifier(index.Name);
  std::string s = std::string("CREATE ") + ((index.Options & ixUnique) ? "UNIQUE " : "") + "INDEX " +
                  Q(index.Name) + " ON " + Q(tableName) + " (";
  for (std::size_t i = 0; i < index.Fields.size(); ++i) {
    CheckIdentifier(index.Fields[i]);
    s += (i ? ", " : "") + Q(index.Fields[i]);
    // Goes on each field: a case-insensitive index over A and B has the collation after both.
    // LocateWhere uses the same one.
    if (index.Options & ixCaseInsensitive) s += " COLLATE GSNOCASE";
  }
  s += ")";
  // The condition goes in as it stands, so it must be a valid SQL expression with its names
  // already quoted.
  if (!index.Where.empty()) s += " WHERE " + index.Where;
  return s;
}

}  // namespace

// A memory made before its tables took today's indexes gets them: an index
// the definition no longer has, or has in another form, is dropped, and one
// it lacks is made. Nothing is written when the indexes already match, so
// this costs a read of the catalogue on every open. It runs in a
// transaction of its own; when the file cannot be changed (read-only, or
// another writer holds it) the memory keeps its indexes, which the queries
// work with as well.
void TGsSqliteProvider::MatchIndexes(const TGsTableDef& def) {
  TSqliteConnection& c = Connection();
  std::vector<std::pair<std::string, std::string>> present;  // name, statement
  {
    // Indexes without a statement are the ones SQLite makes itself for primary keys and unique
    // constraints. They cannot be dropped, so they are left out. The block ends this statement
    // before any index is changed.
    auto st = c.Prepare(
        "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=?1 COLLATE NOCASE AND sql IS NOT NULL");
    st->BindText(1, def.Name);
    while (st->Step()) present.emplace_back(st->ColumnBytes(0), st->ColumnBytes(1));
  }
  // No indexes can also mean no table, and then there is nothing to match.
  if (present.empty()) {
    auto st = c.Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    st->BindText(1, def.Name);
    if (!st->Step()) return;
  }
  std::vector<std::string> wanted;
  for (const TGsIndexDef& index : def.Indexes) wanted.push_back(IndexStatement(def.Name, index));
  auto isWanted = [&](const std::string& statement) {
    return std::find(wanted.begin(), wanted.end(), statement) != wanted.end();
  };
  // An index changed from (A) to (A, B) under one name lands in both lists: its old statement is
  // not wanted, and its new one is not present.
  std::vector<std::string> drop, make;
  for (const auto& [name, statement] : present)
    if (!isWanted(statement)) drop.push_back(name);
  for (const std::string& statement : wanted)
    if (std::none_of(present.begin(), present.end(), [&](const auto& p) { return p.second == statement; }))
      make.push_back(statement);
  if (drop.empty() && make.empty()) return;
  // Inside a caller's transaction this neither starts nor ends one.
  const bool own = !c.InTransaction();
  try {
    if (own) c.Execute("BEGIN IMMEDIATE");
    // Names compare without case: an older index may hold a name a new one takes.
    for (const std::string& name : drop) {
      CheckIdentifier(name);
      c.Execute("DROP INDEX IF EXISTS " + Q(name));
    }
    for (const std::string& statement : make) c.Execute(statement);
    if (own) c.Execute("COMMIT");
  } catch (const std::exception&) {
    // The failure may be the BEGIN itself, or one after which SQLite has already rolled back, so
    // the connection is asked before the ROLLBACK.
    if (own && c.InTransaction()) c.Execute("ROLLBACK");
    // The caller owns the transaction and has to learn that part of its work failed.
    if (!own) throw;
  }
}

// Makes the table and its indexes in one transaction, so that a failing index does not leave a
// table without it. Within a caller's transaction, undoing is left to the caller. The unnamed
// parameters are not used.
void TGsSqliteProvider::CreateTable(const std::string&, const std::string& tableName, TGsTableDataSet*,
                                    const std::vector<WideString>&, const TGsTableDef& def) {
  // Built from the structured definition, every name quoted.
  CheckIdentifier(tableName);
  std::string sql = "CREATE TABLE " + Q(tableName) + " (";
  for (std::size_t i = 0; i < def.Fields.size(); ++i) {
    const TGsFieldDef& f = def.Fields[i];
    CheckIdentifier(f.Name);
    if (i) sql += ", ";
    sql += Q(f.Name) + " " + SqliteColumnType(f);
    if (f.Required) sql += " NOT NULL";
  }
  // Written as a constraint of the table, which works for one key field as well as for several.
  if (!def.PrimaryKey.empty()) {
    sql += ", PRIMARY KEY(";
    for (std::size_t i = 0; i < def.PrimaryKey.size(); ++i) sql += (i ? ", " : "") + Q(def.PrimaryKey[i]);
    sql += ")";
  }
  sql += ")";
  TSqliteConnection& c = Connection();
  const bool own = !c.InTransaction();
  // Stands before the try, since a BEGIN that fails leaves nothing to roll back.
  if (own) c.Execute("BEGIN IMMEDIATE");
  try {
    c.Execute(sql);
    for (const TGsIndexDef& index : def.Indexes) c.Execute(IndexStatement(tableName, index));
    if (own) c.Execute("COMMIT");
  } catch (...) {
    if (own) c.Execute("ROLLBACK");
    throw;
  }
}

// Gives the names separated by semicolons, such as Lang;Word, or an empty text when the table has
// neither a primary key nor a unique index.
std::string TGsSqliteProvider::GetKeyFields(TGsTableDataSet& dataset) {
  TSqliteConnection& c = Connection();
  // pk is the column's place in the key, counted from 1, and 0 for other columns. The order is
  // therefore that of the key, which can differ from that of the columns.
  auto st = c.Prepare("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk");
  st->BindText(1, dataset.TableName());
  std::string keys;
  while (st->Step()) keys += (keys.empty() ? "" : ";") + st->ColumnBytes(0);
  if (!keys.empty()) return keys;
  // No primary key: the last unique index.
  auto ix = c.Prepare("SELECT name FROM pragma_index_list(?1) WHERE \"unique\" = 1 ORDER BY seq DESC LIMIT 1");
  ix->BindText(1, dataset.TableName());
  if (!ix->Step()) return std::string();
  auto cols = c.Prepare("SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
  cols->BindText(1, ix->ColumnBytes(0));
  while (cols->Step()) keys += (keys.empty() ? "" : ";") + cols->ColumnBytes(0);
  return keys;
}

// With a text the query is compiled at once and needs the connection; without one it can be made
// before connecting.
std::unique_ptr<TGsQuery> TGsSqliteProvider::CreateQuery(const std::string& sql, bool prepared) {
  auto q = std::make_unique<TSqliteQuery>(*this);
  if (!sql.empty()) q->SetSQL(sql);
  if (prepared && !sql.empty()) q->Prepare();
  return q;
}

std::string TGsSqliteProvider::GetSQLTypeName(TFieldType fieldType) const {
  if (fieldType == ftBlob) return "BLOB";
  if (fieldType == ftDateTime) return "TIMESTAMP";
  return BaseSQLTypeName(fieldType);
}

// Gives null when a transaction is already running. Commit and Rollback do nothing for null, so an
// inner caller can pair its calls as usual while the outer one decides the end.
TGsTransactionPtr TGsSqliteProvider::StartTransaction() {
  TSqliteConnection& c = Connection();
  if (c.InTransaction()) return nullptr;
  // Taking the write lock at the start keeps two writers from each holding
  // a read lock and waiting for the other.
  c.Execute("BEGIN IMMEDIATE");
  return std::make_unique<TSqliteTransaction>();
}

// Null has the same meaning as in StartTransaction.
TGsTransactionPtr TGsSqliteProvider::StartReadTransaction() {
  TSqliteConnection& c = Connection();
  if (c.InTransaction()) return nullptr;
  // Deferred: the first read takes the read lock (a snapshot of the
  // write-ahead log), held until the commit; other writers go on. A run of
  // look-ups starts and ends one each: the statements are prepared once.
  if (!beginRead_) beginRead_ = c.Prepare("BEGIN");
  beginRead_->Reset();
  beginRead_->Run();
  return std::make_unique<TSqliteTransaction>(true);
}

void TGsSqliteProvider::Commit(TGsTransactionPtr transaction) {
  if (!transaction) return;
  // Read transactions are frequent, so their COMMIT is kept prepared like their BEGIN; others send
  // it as text.
  if (const auto* t = dynamic_cast<const TSqliteTransaction*>(transaction.get()); t && t->ReadOnly) {
    if (!commitRead_) commitRead_ = Connection().Prepare("COMMIT");
    commitRead_->Reset();
    commitRead_->Run();
    return;
  }
  Connection().Execute("COMMIT");
}

void TGsSqliteProvider::Rollback(TGsTransactionPtr transaction) {
  if (!transaction) return;
  // After some errors SQLite has rolled back by itself, and a ROLLBACK without a transaction would
  // be an error. A connection closed in the meantime has nothing left to undo.
  if (connection_ && connection_->InTransaction()) connection_->Execute("ROLLBACK");
}

// Resolves the folder so that different spellings give one key: /data/a/../b and /data/b both end
// as sqlite|/data/b. If the path cannot be resolved, the name is used as given.
std::string TGsSqliteProvider::LockKey() const {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(WideToUtf8(name_)), ec);
  return "sqlite|" + (ec ? WideToUtf8(name_) : p.string());
}

}  // namespace gs
