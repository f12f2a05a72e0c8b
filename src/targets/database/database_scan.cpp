// The per-table work of the database target: reading the native texts of a
// table's records into field nodes and rows, importing the translations the
// database already holds, and writing the current language back by the
// table's method, through table datasets or through statements.
//
// Every name that reaches the database comes from the project file, so each
// is checked first: tables against the database's catalogue, columns against
// the table's own fields, locale codes against the form of a locale code.
// Statements quote every name with the engine's quoting and carry every
// value, language codes included, as a bound parameter.
#include <map>
#include <optional>

#include "foundation/char_utils.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "foundation/code_pages.h"
#include "platform/ascii_text.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "targets/database/database_target.h"
#include "targets/database/database_target_strings.h"
#include "db/database.h"

namespace gs {

namespace {

using TText = std::optional<WideString>;  // nullopt: a NULL column


// Only ASCII letters are folded, so "Id" matches "ID", while names that differ in the case of an
// accented letter stay different.
bool SameName(std::string_view a, std::string_view b) { return AsciiUpperCase(std::string(a)) == AsciiUpperCase(std::string(b)); }

// A locale code as the project languages write it: letters, digits, '_'
// and '-'. Anything else never reaches the database.
const std::string& CheckedCode(const std::string& code) {
  // An empty code passes this loop, so callers test for an empty code before they call. The
  // argument itself is returned, which lets a caller wrap the check around the value it is about
  // to use.
  for (char c : code)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      throw GsDBException(SDatabaseBadLanguageCode, {Utf8ToWide(code)});
  return code;
}

// Counts as a BLOB here in two ways: the column has no declared size to check a translation
// against, and a build that finds one among its columns switches the node to BlobMode.
bool IsBlob(const TGsDataField& field) { return field.DataType() == ftBlob || field.DataType() == ftMemo; }

// A column's value as wide text: engines that keep Unicode give UTF-8;
// 8-bit text that is not UTF-8 is read in the given code page.
TText ReadText(const TGsDataSet& dataset, const std::string& column, std::uint32_t codePage) {
  // NULL comes back as nullopt and an empty column as an empty text. The writing methods rely on
  // that difference to put NULL back as NULL.
  const TGsDataField& field = dataset.FieldByName(column);
  if (field.IsNull()) return std::nullopt;
  const std::string bytes = field.AsString();
  // Only text and BLOB values can carry bytes in an 8-bit code page. Other kinds, such as numbers,
  // are converted without the check below.
  if (field.Value().GetKind() != TGsValue::vkText && field.Value().GetKind() != TGsValue::vkBlob)
    return Utf8ToWide(bytes);
  // UTF-8 is tried first because the test can fail: a lone byte E9 followed by an ASCII letter is
  // not valid UTF-8, so such text falls through to the code page. Plain ASCII passes here and
  // reads the same either way.
  if (IsValidUtf8(bytes)) return Utf8ToWide(bytes);
  return AnsiToWideCP(bytes, codePage);
}

// Folds NULL and empty text together, for tests where the difference does not matter. Use ValueOf
// for a value that is to be written, since it keeps NULL.
WideString TextOf(const TText& t) { return t ? *t : WideString(); }

TGsValue ValueOf(const TText& t) { return t ? TGsValue::Wide(*t) : TGsValue::Null(); }

// Characters as the database counts them: a surrogate pair is one.
std::size_t CharCount(const WideString& s) {
  // The low half of a pair is skipped by the extra step of i, while n grows once per round. The
  // units 0061 D83D DE00 therefore count as 2, and a surrogate without its partner counts as 1.
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i, ++n)
    if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
  return n;
}

// A native column with language columns, by the table's spelling.
struct TColumn {
  // Borrowed from the table's field list and not owned, so a TColumn must not outlive that table.
  // Entry leads to the language columns; Name is the spelling to use with datasets and SQL.
  TGsDatabaseField* Entry;
  std::string Name;
};

// A prepared statement with its parameters by column: the parameter names
// are made here, so no column name has to be a valid parameter name.
struct TStatement {
  std::unique_ptr<TGsQuery> Query;
  std::map<std::string, std::string> ParamOf;  // upper-case column -> parameter
  std::vector<std::string> Columns;            // in parameter order

  bool Has(const std::string& column) const { return ParamOf.count(AsciiUpperCase(column)) != 0; }
  // A column without a parameter is passed over silently. The lookup folds case, so the spelling
  // of the native table may be used for a statement built from the spelling of a language table.
  void Set(const std::string& column, const TGsValue& value) {
    auto it = ParamOf.find(AsciiUpperCase(column));
    if (it != ParamOf.end()) Query->ParamByName(it->second).Value = value;
  }
};

// One run of one table: the connection, the node, the checked names and
// the counters.
class TTableRun {
 public:
  // The table name is looked up in the catalogue last, and the lookup throws for an unknown table,
  // so no run exists with an unchecked tableName_. Without a document the current language stays
  // null and its index -1, which CurrentTranslation treats as no translation.
  TTableRun(TDatabaseTableNode& node, TGsDatabase& db, TGsDatabaseTable& table, bool build)
      : node_(node), db_(db), table_(table), build_(build), task_(*GlobalTask()) {
    target_ = node.GetDatabaseTarget();
    doc_ = target_ ? target_->GetDocument() : nullptr;
    current_ = doc_ ? doc_->GetCurrentLanguage() : nullptr;
    currentIndex_ = doc_ ? doc_->GetCurrentLanguageIndex() : -1;
    nativeCodePage_ = target_ ? target_->NativeLanguage().GetCodePage() : kCpAcp;
    tableName_ = CatalogueTable(WideToUtf8(table.Name));
  }

  TDatabaseTableNode& node_;
  TGsDatabase& db_;
  TGsDatabaseTable& table_;
  bool build_;
  TTask& task_;
  TDatabaseTarget* target_ = nullptr;
  TDocument* doc_ = nullptr;
  TLanguage* current_ = nullptr;
  int currentIndex_ = -1;
  std::uint32_t nativeCodePage_ = kCpAcp;
  std::string tableName_;
  // Filled by ReadKeys, which has to run before KeyValues, WhereKeys, SetKeyParams or LocateRow.
  // Key values are matched to these names by position, so the order must not change during a run.
  std::vector<std::string> keys_;
  // The import methods set processed_ back to 0 for each language they read, so there it counts
  // the records of one language.
  int processed_ = 0, skipped_ = 0, added_ = 0;

  // BlobMode forces table datasets even where statements are preferred. Builds must therefore work
  // out BlobMode from their columns before they ask for the mode.
  bool TableMode() const {
    return (db_.UsesTableAccess() && !(target_ && target_->PreferStatements)) || node_.BlobMode;
  }
  // The declared size; none (0) for BLOB and memo columns.
  int FieldSize(const TGsDataField& field) const { return IsBlob(field) ? 0 : db_.Provider().GetFieldSize(field); }
  // What to do with an empty translation: 0 writes the native text, 1 writes the empty text, and
  // any other value leaves the record out. 0 is also the answer when there is no target.
  int IncompleteAction() const { return target_ ? target_->GetIncompleteRowAction() : 0; }
  WideString CurrentName() const { return current_ ? current_->GetDisplayName(false) : WideString(); }
  std::string CurrentCode() const { return current_ ? GetCultureCode(*current_) : std::string(); }

  // The catalogue's spelling of a table; GsDBException when it has none.
  std::string CatalogueTable(const std::string& name) {
    // The name from the project is only compared; what goes on to the database is the catalogue's
    // own string. If two tables differ only in ASCII case, the first one listed is taken.
    std::vector<std::string> names;
    db_.GetTableNames(names);
    for (const std::string& n : names)
      if (SameName(n, name)) return n;
    throw GsDBException(SDatabaseUnknownTable, {Utf8ToWide(name)});
  }
  // The dataset's spelling of a column; GsDBException when it has none.
  static std::string Column(const TGsDataSet& dataset, const std::string& table, const WideString& name) {
    // Static and given the dataset, because the same project name is checked against different
    // tables: the native one, a language table or a probe. The result is the dataset's spelling,
    // never the project's.
    if (const TGsDataField* f = dataset.FindField(WideToUtf8(name))) return f->FieldName();
    throw GsDBException(SDatabaseUnknownColumn, {Utf8ToWide(table), name});
  }
  // A quote character inside the name is doubled so that it cannot end the quoted name: a"b
  // becomes "a""b" with double quotes. On the MySQL types the same is done with backticks.
  std::string Quote(const std::string& name) const {
    const TGsDatabaseType type = db_.GetDatabaseType();
    const char q = (type == dtMySQL || type == dtMySQL322 || type == dtMySQL323) ? '`' : '"';
    std::string out(1, q);
    for (char c : name) {
      out += c;
      if (c == q) out += q;
    }
    return out + q;
  }

  // The caller owns the dataset and gets it open. Passing db opens the table in another database,
  // which UpdateDatabaseCopy uses to write to the copy.
  std::unique_ptr<TGsTableDataSet> OpenTable(const std::string& name, bool readOnly, TGsDatabase* db = nullptr) {
    auto t = (db ? *db : db_).CreateTableDataSet(name, readOnly);
    if (!t->Active()) t->Open();
    return t;
  }

  // The key fields from the database, kept as the table's key.
  void ReadKeys(const std::string& tableName) {
    // Records are recognised by their key values alone, so a table without a key stops the run
    // here. The key found in the database replaces whatever key the project had for the table.
    const std::string keys = db_.GetKeyFields(tableName);
    if (keys.empty()) throw GsDBException(SDatabaseNoKey, {Utf8ToWide(tableName)});
    table_.SetKey(Utf8ToWide(keys));
    keys_ = SplitFieldNames(keys);
  }
  // Values come in the order of keys_. The dataset may belong to a language table, as long as it
  // has columns with the native table's key names.
  TGsValues KeyValues(const TGsDataSet& dataset) const {
    TGsValues values;
    for (const std::string& k : keys_) values.push_back(dataset.FieldByName(k).Value());
    return values;
  }
  // Joins the key values with semicolons: a key of 10 and EN gives "10;EN". Links are stored under
  // this id, so scan, build and import must all form it from the same columns in the same order.
  WideString MakeRowId(const TGsValues& values) const {
    WideString id;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) id += u';';
      const std::string bytes = values[i].AsText();
      id += IsValidUtf8(bytes) ? Utf8ToWide(bytes) : AnsiToWideCP(bytes, nativeCodePage_);
    }
    return id;
  }

  // The common part for one translated column of a record.
  TStringLink* Common(const TGsDataSet& dataset, const std::string& column, const WideString& rowId, TText& native) {
    // The link is found or created by column and row id, and the native text is handed back
    // through the last parameter. A scan also refreshes the column's size limit and the row's
    // comment; a build leaves both as they are.
    native = ReadText(dataset, column, nativeCodePage_);
    TDatabaseFieldNode* field = node_.FindOrCreateFieldNode(Utf8ToWide(column));
    TStringLink* link = field->FindOrCreateLink(rowId);
    link->MarkUsed();
    // An empty or NULL column does not clear the native text the link already has. The test also
    // guards the dereference, since a NULL has no text to pass.
    if (!TextOf(native).empty()) link->SetNative(*native);
    if (!build_) {
      field->SetDefaultMaxChars(FieldSize(dataset.FieldByName(column)));
      if (!table_.Comment.empty()) {
        const WideString comment = TextOf(ReadText(dataset, Column(dataset, tableName_, table_.Comment), nativeCodePage_));
        if (!comment.empty() && link->GetRow()) link->GetRow()->SetComment(comment);
      }
    }
    return link;
  }

  // Null when the link has no row, when there is no current language, or when the row has fewer
  // translations than the document's language index asks for.
  TTranslation* CurrentTranslation(const TStringLink& link) const {
    TRow* row = link.GetRow();
    if (!row || currentIndex_ < 0 || currentIndex_ >= row->GetTranslationCount()) return nullptr;
    return row->GetTranslation(currentIndex_);
  }
  // A missing translation and an empty one both give an empty text. Callers that need to tell them
  // apart ask CurrentTranslation.
  WideString TranslationText(const TStringLink& link) const {
    TTranslation* t = CurrentTranslation(link);
    return t && !t->IsValueEmpty() ? t->GetValue()->GetAsText() : WideString();
  }
  // Decides whether a missing target record is worth adding. An empty translation still counts
  // unless the setting is 2, because 0 and 1 both give a value to write; without any translation
  // object the answer is no.
  bool IsTranslationUsable(const TStringLink& link) const {
    return CurrentTranslation(link) && (!TranslationText(link).empty() || IncompleteAction() != 2);
  }

  // What a build writes into a translated column: the translation, the
  // native text when the translation is too long, or the column's own
  // value when it has no native text.
  TText ColumnValue(const TStringLink& link, const TText& native, int size, const std::string& column,
                    const WideString& rowId) {
    // Returned before the translation is looked at, so NULL stays NULL and an empty column stays
    // empty even if the link has a translation.
    if (TextOf(native).empty()) return native;
    const WideString translation = TranslationText(link);
    // A size of 0 means no limit. With a size of 10, a translation of 12 characters gives a
    // warning and the native text is written; an empty translation passes and is left to the
    // incomplete-row setting.
    if (size > 0 && CharCount(translation) > static_cast<std::size_t>(size)) {
      task_.WarningFmt(LoadResString(SDatabaseTooLong), {Utf8ToWide(column), CurrentName(), rowId});
      return native;
    }
    return translation;
  }

  // Writes one translated column; false when the record is incomplete.
  bool SetColumnValue(TGsDataSet* table, TStatement* statement, const TText& value, const TText& native,
                      const std::string& column) {
    // NULL bypasses the switch and is written as NULL; only a text that is present but empty is
    // subject to the setting. On false nothing has been set for this column, but earlier columns
    // of the record may have been, so the caller has to cancel the record.
    TText v = value;
    if (v && v->empty()) {
      switch (IncompleteAction()) {
        case 0: v = native; break;
        case 1: break;
        default: return false;
      }
    }
    if (table) {
      // The first column written opens the record for editing and later ones find it open. A
      // record begun by Append is already in insert state and must stay there, or the new record
      // would not be the one filled.
      if (table->State() != dsEdit && table->State() != dsInsert) table->Edit();
      table->FieldByName(column).SetValue(ValueOf(v));
    } else if (statement) {
      statement->Set(column, ValueOf(v));
    }
    return true;
  }

  // Puts the values of the named fields of the native record into the
  // insert dataset or statement.
  void InsertRowCopy(const TGsDataSet& native, const std::vector<std::string>& fields, TGsTableDataSet* table,
                     TStatement* statement) {
    // Only starts the new record; the translated columns are set over the copied values afterwards
    // and FinishRecordWith posts or executes it. Fields of the target that the native record lacks
    // are left unset in a dataset.
    if (table) {
      table->Append();
      for (const std::string& f : fields)
        if (const TGsDataField* source = native.FindField(f)) table->FieldByName(f).SetValue(source->Value());
    } else if (statement) {
      for (const std::string& f : fields) {
        const TGsDataField* source = native.FindField(f);
        // NULL is bound explicitly because the same statement serves one record after another: a
        // parameter left alone would keep the value of the record before.
        statement->Set(f, source ? source->Value() : TGsValue::Null());
      }
    }
  }

  // The writer a build uses for a record and whether it wrote all columns.
  struct TRecordWrite {
    // At most one of Table and Statement is set. With neither, there is nothing to write and
    // HasWriter is false, as in a scan.
    TGsTableDataSet* Table = nullptr;
    TStatement* Statement = nullptr;
    bool Complete = true;
    bool HasWriter() const { return Table || Statement; }
  };
  // Reads the tagged columns of one record into their links; in a build it
  // also picks the record's writer - a copy of the native record when the
  // target record is missing and the translation is usable, the existing
  // record otherwise - and sets the translated values. A record the build
  // cannot complete is counted as skipped.
  TRecordWrite TranslateRecord(const TGsDataSet& reading, const std::vector<std::string>& tagged,
                               const WideString& rowId, bool found, const std::vector<std::string>& insertFields,
                               TGsTableDataSet* table, TStatement& insert, TStatement& update) {
    // The writer is chosen once, at the first tagged column. That column's translation alone
    // decides whether a missing record is added; the following columns then write to the same
    // writer.
    TRecordWrite write;
    bool chosen = false;
    for (const std::string& column : tagged) {
      TText native;
      TStringLink* link = Common(reading, column, rowId, native);
      if (!build_) continue;
      if (!chosen) {
        chosen = true;
        if (!found && IsTranslationUsable(*link)) {
          // The whole native record is copied first, so columns that are not translated get their
          // values too. The tagged ones are replaced further down, starting with this column.
          InsertRowCopy(reading, insertFields, table, table ? nullptr : &insert);
          ++added_;
          found = true;
          write.Table = table;
          write.Statement = table ? nullptr : &insert;
        } else if (found) {
          write.Table = table;
          write.Statement = table ? nullptr : &update;
        } else {
          // The target record is missing and the first column has no usable translation, so no
          // writer is set and FinishRecordWith has nothing to write.
          ++skipped_;
          write.Complete = false;
          break;
        }
      }
      // The limit is the size of the column in the native table, since the reading dataset is the
      // one asked.
      const TText value = ColumnValue(*link, native, FieldSize(reading.FieldByName(column)), column, rowId);
      if (!SetColumnValue(write.Table, write.Statement, value, native, column)) {
        ++skipped_;
        write.Complete = false;
        break;
      }
    }
    return write;
  }

  // Ends one record: in a build a complete record with a writer is written
  // (setKeys puts its key values in place first) and any other is undone;
  // then the record is counted.
  template <class SetKeys>
  void FinishRecordWith(const TRecordWrite& write, SetKeys setKeys) {
    // The keys are set only once it is certain that the record will be written. An incomplete
    // statement needs no undoing because it has not been executed; an incomplete dataset record is
    // cancelled, which drops the columns already set.
    if (build_ && write.Complete && write.HasWriter()) {
      setKeys();
      WriteRow(write.Table, write.Statement);
    } else if (build_) {
      CancelRow(write.Table);
    }
    ++processed_;
    task_.Step();
  }
  // The same where only a statement needs the keys.
  void FinishRecord(const TRecordWrite& write, const TGsValues& key) {
    // A dataset needs no keys here: a located record already has them, and an appended one
    // received them with the copy of the native record.
    FinishRecordWith(write, [&] {
      if (write.Statement) SetKeyParams(*write.Statement, key);
    });
  }

  void WriteRow(TGsDataSet* table, TStatement* statement) {
    if (table)
      table->Post();
    else if (statement)
      statement->Query->ExecSQL();
  }
  void CancelRow(TGsDataSet* table) {
    // Accepts a null table, and does nothing when no edit is pending, so it can be called for a
    // record whose writer was never chosen.
    if (table && (table->State() == dsEdit || table->State() == dsInsert)) table->Cancel();
  }

  // ---- statements ----
  std::string WhereKeys(TStatement& s, bool upperLangId) {
    // For the keys ID and LANG with upperLangId this gives WHERE "ID"=:k0 AND UPPER("LANG")=:k1.
    // The database folds only its own side, so the caller has to bind the language code in upper
    // case.
    std::string sql = " WHERE ";
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      const std::string p = "k" + std::to_string(i);
      if (i) sql += " AND ";
      if (upperLangId && SameName(keys_[i], WideToUtf8(table_.LangId)))
        sql += "UPPER(" + Quote(keys_[i]) + ")=:" + p;
      else
        sql += Quote(keys_[i]) + "=:" + p;
      // The entry is filed under a control character and the key's position instead of the column
      // name. An UPDATE that also sets a key column then has two separate parameters for it, the
      // new value and the one to search for.
      s.ParamOf.emplace("\x01" + std::to_string(i), p);
    }
    return sql;
  }
  void SetKeyParams(TStatement& s, const TGsValues& values) {
    // A statement with a WHERE clause takes the values in its k parameters. An INSERT has none, so
    // the values go to the key columns themselves and replace what InsertRowCopy put there.
    for (std::size_t i = 0; i < values.size() && i < keys_.size(); ++i) {
      auto it = s.ParamOf.find("\x01" + std::to_string(i));
      if (it != s.ParamOf.end()) s.Query->ParamByName(it->second).Value = values[i];
      else s.Set(keys_[i], values[i]);
    }
  }
  // The parameter names must already be in s and match the SQL text. The query is created last and
  // moved out together with its map.
  TStatement Prepare(const std::string& sql, TStatement s, TGsDatabase* db = nullptr) {
    s.Query = (db ? *db : db_).CreateQuery(sql, true);
    return s;
  }
  TStatement BuildSelect(const std::string& table, bool upperLangId) {
    TStatement s;
    const std::string sql = "SELECT * FROM " + Quote(table) + WhereKeys(s, upperLangId);
    return Prepare(sql, std::move(s));
  }
  // The table is opened just to learn its columns. For ID and NAME the text is INSERT INTO
  // "T"("ID","NAME") VALUES(:v0,:v1), and fieldList receives both names so that InsertRowCopy
  // fills all the parameters.
  TStatement BuildInsert(const std::string& table, std::vector<std::string>& fieldList) {
    auto t = OpenTable(table, true);
    TStatement s;
    std::string names, marks;
    fieldList.clear();
    for (int i = 0; i < t->FieldCount(); ++i) {
      const std::string& f = t->Field(i).FieldName();
      const std::string p = "v" + std::to_string(i);
      names += (i ? "," : "") + Quote(f);
      marks += (i ? ",:" : ":") + p;
      s.ParamOf.emplace(AsciiUpperCase(f), p);
      fieldList.push_back(f);
    }
    return Prepare("INSERT INTO " + Quote(table) + "(" + names + ") VALUES(" + marks + ")", std::move(s));
  }
  // Empty (no statement) without columns to set.
  TStatement BuildUpdate(const std::string& table, const std::vector<std::string>& columns, TGsDatabase* db = nullptr) {
    // Columns to set get parameters c0, c1 and so on, keys k0, k1: one column and one key give
    // UPDATE "T" SET "NAME"=:c0 WHERE "ID"=:k0. Without columns Query stays null, which callers
    // test before they use the statement.
    TStatement s;
    if (columns.empty()) return s;
    std::string sql = "UPDATE " + Quote(table) + " SET ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string p = "c" + std::to_string(i);
      sql += (i ? "," : "") + Quote(columns[i]) + "=:" + p;
      s.ParamOf.emplace(AsciiUpperCase(columns[i]), p);
      s.Columns.push_back(columns[i]);
    }
    sql += WhereKeys(s, false);
    return Prepare(sql, std::move(s), db);
  }
  // Finds the target record by the values in key, one for each name in keys_. A dataset is left
  // standing on the record found, ready to be edited; the statement only answers whether there is
  // one.
  bool LocateRow(TGsTableDataSet* table, TStatement* select, const TGsValues& key) {
    if (table) {
      TGsConditions conditions;
      for (std::size_t i = 0; i < keys_.size(); ++i) conditions.push_back({keys_[i], coEqual, key[i], true});
      return table->LocateWhere(conditions);
    }
    // The query is reused for one record after another, so it is closed before new values are
    // bound, and closed again after the test so that no cursor stays open while the record is
    // written.
    select->Query->Close();
    SetKeyParams(*select, key);
    select->Query->Open();
    const bool found = !select->Query->Eof();
    select->Query->Close();
    return found;
  }

  void Totals(bool withAdded) {
    task_.WriteFmt(LoadResString(SDatabaseProcessed), {processed_});
    if (skipped_ > 0) task_.WriteFmt(LoadResString(SDatabaseSkipped), {skipped_});
    if (withAdded && added_ > 0) task_.WriteFmt(LoadResString(SDatabaseAdded), {added_});
  }

  // Gives a translation a column's value under the import action (1 always,
  // 2 only into an empty translation); NULL is never imported.
  void Import(TTranslation& translation, const TText& value, int action) {
    // NULL is passed over, but an empty text is not: under action 1 it replaces an existing
    // translation with an empty one.
    if (!value || action == 0) return;
    if (action == 2 && !translation.IsValueEmpty()) return;
    // The value has to exist before its text can be set. The status is given last and marks the
    // translation as coming from the database.
    translation.CreateValue();
    translation.GetValue()->SetAsText(*value);
    translation.SetStatus(DatabaseImportStatus());
  }
  // Whether an entry's locale code stands for a document language: the
  // full code, or else the neutral one.
  AnsiString LanguageCode(int index, bool full) const {
    TLanguage* language = doc_ ? doc_->GetLanguage(index) : nullptr;
    if (!language) return {};
    return full ? GetCultureCode(*language) : language->GetLanguageCode();
  }
};

}  // namespace

// ---------------------------------------------------------------------------

void TDatabaseTableNode::UpdateLocalizedColumns(TGsDatabase& db, TGsDatabaseTable& table, bool build,
                                                int importAction) {
  // Native text and translations sit in the same record here, each language in its own column. One
  // pass over the table serves both uses: a scan fills the links and imports the language columns,
  // a build writes the current language's columns back into the record just read.
  TTableRun run(*this, db, table, build);
  auto reading = run.OpenTable(run.tableName_, true);
  run.ReadKeys(run.tableName_);
  // The native columns with language columns, checked against the table.
  std::vector<TColumn> columns;
  for (TGsDatabaseField* field : table.Fields())
    if (field->ChildCount() > 0) columns.push_back({field, TTableRun::Column(*reading, run.tableName_, field->Name)});
  const std::string code = run.CurrentCode();
  std::unique_ptr<TGsTableDataSet> editable;
  TStatement update;
  TGsTableDataSet* writerTable = nullptr;
  if (build) {
    // Worked out anew in each build, since BlobMode belongs to the node and outlives the run. It
    // has to be settled before TableMode is asked.
    BlobMode = false;
    for (const TColumn& c : columns)
      if (IsBlob(reading->FieldByName(c.Name))) BlobMode = true;
    if (run.TableMode()) {
      // The read-only dataset is closed before the same table is opened for writing. Whatever
      // needs it, such as the column and BLOB checks above, has to come before this line.
      reading.reset();
      editable = run.OpenTable(run.tableName_, false);
      writerTable = editable.get();
    } else {
      // Columns without a language column for the current language are left out of the statement;
      // the loop below meets them, warns and ends the build.
      std::vector<std::string> set;
      for (const TColumn& c : columns)
        if (TGsDatabaseField* lang = c.Entry->FindLanguageColumn(Utf8ToWide(code)))
          set.push_back(TTableRun::Column(*reading, run.tableName_, lang->Name));
      update = run.BuildUpdate(run.tableName_, set);
    }
    run.task_.WriteLineFmt(LoadResString(SDatabaseUpdatingColumns), {Utf8ToWide(run.tableName_)});
  }
  // In table mode reading and writing share one dataset, so the record being edited is the current
  // one and needs no search. With statements the records are read here and written through the
  // key.
  TGsTableDataSet& data = editable ? *editable : *reading;
  TStatement* writer = update.Query ? &update : nullptr;
  for (data.First(); !data.Eof(); data.Next()) {
    const TGsValues key = run.KeyValues(data);
    const WideString rowId = run.MakeRowId(key);
    bool complete = true;
    for (const TColumn& c : columns) {
      TText native;
      TStringLink* link = run.Common(data, c.Name, rowId, native);
      if (!build) {
        // There is nothing to import into without a native text or a row, and action 0 turns
        // importing off.
        if (importAction == 0 || link->GetNative().empty() || !link->GetRow()) continue;
        TRow* row = link->GetRow();
        for (int i = 0; i < row->GetTranslationCount(); ++i) {
          // Translation i of a row belongs to document language i. The full locale code is tried
          // first and the neutral code second, so a column for the exact locale wins over a
          // general one.
          TGsDatabaseField* lang = c.Entry->FindLanguageColumn(Utf8ToWide(run.LanguageCode(i, true)));
          if (!lang) lang = c.Entry->FindLanguageColumn(Utf8ToWide(run.LanguageCode(i, false)));
          if (!lang) continue;
          const std::string column = TTableRun::Column(data, run.tableName_, lang->Name);
          run.Import(*row->GetTranslation(i), ReadText(data, column, run.nativeCodePage_), importAction);
        }
        continue;
      }
      TGsDatabaseField* lang = c.Entry->FindLanguageColumn(Utf8ToWide(code));
      // A build looks for the full code only and does not fall back to the neutral one.
      if (!lang) {
        run.task_.WarningFmt(LoadResString(SDatabaseNoLanguageColumn),
                             {run.CurrentName(), c.Entry->Name, Utf8ToWide(run.tableName_)});
        // Earlier columns of this record may already have put it into edit state, so that edit is
        // dropped. The records that follow are not read and their links not marked one by one,
        // hence MarkAllUsed before leaving; records posted before this one stay written.
        run.CancelRow(writerTable);
        MarkAllUsed();
        return;
      }
      const std::string column = TTableRun::Column(data, run.tableName_, lang->Name);
      // The size is that of the language column, not the native one, because the two may be
      // declared differently.
      const TText value = run.ColumnValue(*link, native, run.FieldSize(data.FieldByName(column)), column, rowId);
      if (!run.SetColumnValue(writerTable, writer, value, native, column)) {
        ++run.skipped_;
        complete = false;
        break;
      }
    }
    run.FinishRecord({writerTable, writer, complete}, key);
  }
  run.Totals(false);
}

void TDatabaseTableNode::UpdateLanguageTable(TGsDatabase& db, TGsDatabaseTable& table, bool build) {
  // The native text is in the main table and each language has a table of its own with the same
  // key and column names. A build pairs each native record with the language table's record of the
  // same key; a scan only reads the native side.
  TTableRun run(*this, db, table, build);
  TGsDatabaseTable* languageTable = nullptr;
  std::string languageName;
  if (build) {
    // Looked for before anything is opened: without a table for the current language there is
    // nothing to write. The links are marked as used because this way out reads no records.
    languageTable = table.FindLanguageTable(Utf8ToWide(run.CurrentCode()));
    if (!languageTable) {
      run.task_.WarningFmt(LoadResString(SDatabaseNoLanguageTable), {run.CurrentName(), Utf8ToWide(run.tableName_)});
      MarkAllUsed();
      return;
    }
    languageName = run.CatalogueTable(WideToUtf8(languageTable->Name));
  }
  auto reading = run.OpenTable(run.tableName_, true);
  run.ReadKeys(run.tableName_);
  std::vector<std::string> tagged;
  for (TGsDatabaseField* field : table.TaggedFields())
    tagged.push_back(TTableRun::Column(*reading, run.tableName_, field->Name));
  std::unique_ptr<TGsTableDataSet> languageData;
  TStatement select, insert, update;
  std::vector<std::string> insertFields;
  if (build) {
    BlobMode = false;
    for (const std::string& c : tagged)
      if (IsBlob(reading->FieldByName(c))) BlobMode = true;
    if (run.TableMode()) {
      languageData = run.OpenTable(languageName, false);
      // The list comes from the language table, so InsertRowCopy copies those fields that the
      // native table has under the same name.
      for (int i = 0; i < languageData->FieldCount(); ++i) insertFields.push_back(languageData->Field(i).FieldName());
      // The result is not needed. The call is made because it throws when the language table lacks
      // a column, before any record has been changed.
      for (const std::string& c : tagged) TTableRun::Column(*languageData, languageName, Utf8ToWide(c));
    } else {
      auto probe = run.OpenTable(languageName, true);
      std::vector<std::string> set;
      // The statements need the language table's own spelling, while TranslateRecord passes the
      // native table's. TStatement finds parameters without regard to ASCII case, so both work.
      for (const std::string& c : tagged) set.push_back(TTableRun::Column(*probe, languageName, Utf8ToWide(c)));
      select = run.BuildSelect(languageName, false);
      insert = run.BuildInsert(languageName, insertFields);
      update = run.BuildUpdate(languageName, set);
    }
    run.task_.WriteLineFmt(LoadResString(SDatabaseUpdatingLanguageTable),
                           {Utf8ToWide(languageName), Utf8ToWide(run.tableName_)});
  }
  for (reading->First(); !reading->Eof(); reading->Next()) {
    const TGsValues key = run.KeyValues(*reading);
    const WideString rowId = run.MakeRowId(key);
    // The search must not run in a scan, where neither the language dataset nor the select
    // statement exists.
    const bool found = build && run.LocateRow(languageData.get(), &select, key);
    const TTableRun::TRecordWrite write =
        run.TranslateRecord(*reading, tagged, rowId, found, insertFields, languageData.get(), insert, update);
    run.FinishRecord(write, key);
  }
  run.Totals(true);
}

void TDatabaseTableNode::ImportLanguageTables(TGsDatabase& db, TGsDatabaseTable& table, int action) {
  if (action == 0) return;
  // Works on links that already have a native text, so the native table has to be scanned before
  // this import.
  TTableRun run(*this, db, table, false);
  TDocument* doc = run.doc_;
  if (!doc) return;
  // The key is read from the native table although the records come from language tables. Both
  // sides then form the same row id, which is how a translation finds its link.
  run.ReadKeys(run.tableName_);
  const std::vector<TGsDatabaseField*> tagged = table.TaggedFields();
  for (int language = 0; language < doc->GetLanguageCount(); ++language) {
    TGsDatabaseTable* languageTable = table.FindLanguageTable(Utf8ToWide(run.LanguageCode(language, true)));
    if (!languageTable) languageTable = table.FindLanguageTable(Utf8ToWide(run.LanguageCode(language, false)));
    if (!languageTable) continue;
    const std::string name = run.CatalogueTable(WideToUtf8(languageTable->Name));
    run.task_.WriteLineFmt(LoadResString(SDatabaseScanningLanguageTable), {Utf8ToWide(name)});
    auto data = run.OpenTable(name, true);
    std::vector<std::string> columns;
    for (TGsDatabaseField* field : tagged) columns.push_back(TTableRun::Column(*data, name, field->Name));
    run.processed_ = 0;
    for (data->First(); !data->Eof(); data->Next()) {
      const WideString rowId = run.MakeRowId(run.KeyValues(*data));
      for (const std::string& column : columns) {
        // A language record whose key has no native counterpart gets a link with an empty native
        // text and is passed over two lines further down, so it imports nothing.
        TStringLink* link = FindOrCreateFieldNode(Utf8ToWide(column))->FindOrCreateLink(rowId);
        TRow* row = link->GetRow();
        if (link->GetNative().empty() || !row || language >= row->GetTranslationCount()) continue;
        run.Import(*row->GetTranslation(language), ReadText(*data, column, run.nativeCodePage_), action);
      }
      ++run.processed_;
      run.task_.Step();
    }
    run.task_.WriteFmt(LoadResString(SDatabaseProcessed), {run.processed_});
  }
}

namespace {

// The code a language-rows table keeps for a language: the full locale
// code, or the Oracle abbreviation on Oracle (empty when there is none).
std::string RowsCode(const TGsDatabase& db, const TGsCulture& culture) {
  const std::string code = GetCultureCode(culture);
  if (db.GetDatabaseType() == dtOracle) return LocaleCodeToOracleLanguage(code);
  return code;
}

}  // namespace

void TDatabaseTableNode::UpdateLanguageRows(TGsDatabase& db, TGsDatabaseTable& table, bool build) {
  TTableRun run(*this, db, table, build);
  // Native and translated records share one table and differ in the language column. The native
  // records are read, and for each one a build looks for the record with the same key but the
  // target language's code, then updates it or adds a copy.
  if (!run.target_) return;
  const std::string nativeCode = RowsCode(db, run.target_->NativeLanguage());
  if (nativeCode.empty()) {
    run.task_.WarningFmt(LoadResString(SDatabaseNoOracleCode), {Utf8ToWide(GetCultureCode(run.target_->NativeLanguage()))});
    return;
  }
  CheckedCode(nativeCode);
  std::string targetCode;
  if (build) {
    targetCode = run.current_ ? RowsCode(db, *run.current_) : std::string();
    if (targetCode.empty()) {
      run.task_.WarningFmt(LoadResString(SDatabaseNoOracleCode), {Utf8ToWide(run.CurrentCode())});
      return;
    }
    CheckedCode(targetCode);
  }
  auto probe = run.OpenTable(run.tableName_, true);
  const std::string langId = TTableRun::Column(*probe, run.tableName_, table.LangId);
  run.ReadKeys(run.tableName_);
  // Stays -1 when the language column is not part of the key, and the key values are then used
  // unchanged.
  int langPos = -1;
  for (std::size_t i = 0; i < run.keys_.size(); ++i)
    if (SameName(run.keys_[i], langId)) langPos = static_cast<int>(i);
  std::vector<std::string> tagged;
  for (TGsDatabaseField* field : table.TaggedFields())
    tagged.push_back(TTableRun::Column(*probe, run.tableName_, field->Name));
  std::unique_ptr<TGsTableDataSet> writerData;
  TStatement select, insert, update;
  std::vector<std::string> insertFields;
  if (build) {
    BlobMode = false;
    for (const std::string& c : tagged)
      if (IsBlob(probe->FieldByName(c))) BlobMode = true;
  }
  // Asked after BlobMode has been settled and kept for the whole method, so that reading and
  // writing use the same kind of access.
  const bool tableMode = run.TableMode();
  // The native-language records: in table mode every record is read and
  // the others are passed over; statements select them by a bound code.
  std::unique_ptr<TGsDataSet> reading;
  if (tableMode) {
    reading = run.OpenTable(run.tableName_, true);
  } else {
    // Column and code are both compared in upper case, so a table that stores "EN" or "En" is
    // matched by the code "en".
    auto q = db.CreateQuery("SELECT * FROM " + run.Quote(run.tableName_) + " WHERE UPPER(" + run.Quote(langId) +
                                ")=:code",
                            false);
    q->ParamByName("code").Value = TGsValue::Text(AsciiUpperCase(nativeCode));
    q->Open();
    reading = std::move(q);
  }
  // Everything taken from the probe is done by now. It is closed before the same table is opened
  // for writing.
  probe.reset();
  if (build) {
    if (tableMode) {
      writerData = run.OpenTable(run.tableName_, false);
      for (int i = 0; i < writerData->FieldCount(); ++i) insertFields.push_back(writerData->Field(i).FieldName());
    } else {
      // The select folds the case of the language column, which is why the lookup key below
      // carries the target code in upper case.
      select = run.BuildSelect(run.tableName_, true);
      insert = run.BuildInsert(run.tableName_, insertFields);
      update = run.BuildUpdate(run.tableName_, tagged);
    }
    run.task_.WriteLineFmt(LoadResString(SDatabaseUpdatingRows), {Utf8ToWide(run.tableName_)});
  }
  const std::string upperNative = AsciiUpperCase(nativeCode);
  for (reading->First(); !reading->Eof(); reading->Next()) {
    if (tableMode && AsciiUpperCase(WideToUtf8(TextOf(ReadText(*reading, langId, run.nativeCodePage_)))) != upperNative)
      continue;
    TGsValues key = run.KeyValues(*reading);
    // Made from the native key before the target code is put in, so the links of all languages
    // hang on the native record's id.
    const WideString rowId = run.MakeRowId(key);
    bool found = false;
    if (build) {
      TGsValues lookup = key;
      // The search uses a copy of the key: a native key of 7 and "en" with target "de" looks for 7
      // and "DE", while key itself still describes the native record.
      if (langPos >= 0) lookup[static_cast<std::size_t>(langPos)] = TGsValue::Text(AsciiUpperCase(targetCode));
      found = run.LocateRow(writerData.get(), &select, lookup);
    }
    const TTableRun::TRecordWrite write =
        run.TranslateRecord(*reading, tagged, rowId, found, insertFields, writerData.get(), insert, update);
    // The written record is the target language's: its code replaces the
    // native's in the key.
    run.FinishRecordWith(write, [&] {
      // From here on the key names the record to be written: 7 and "en" becomes 7 and "de". An
      // appended copy still holds the native code at this point, so without this step it would
      // repeat the native record's key.
      if (langPos >= 0) key[static_cast<std::size_t>(langPos)] = TGsValue::Text(targetCode);
      if (TGsTableDataSet* table = write.Table) {
        if (table->State() != dsEdit && table->State() != dsInsert) table->Edit();
        for (std::size_t i = 0; i < run.keys_.size(); ++i) table->FieldByName(run.keys_[i]).SetValue(key[i]);
      } else {
        // The statement is set here, because FinishRecordWith runs this step only for a record
        // that has a writer and the table case was taken above.
        run.SetKeyParams(*write.Statement, key);
      }
    });
  }
  run.Totals(true);
}

void TDatabaseTableNode::ImportLanguageRows(TGsDatabase& db, TGsDatabaseTable& table, int action) {
  if (action == 0) return;
  // Goes over the table once for each document language and picks that language's records. Like
  // the import from language tables, it fills only links that already have a native text.
  TTableRun run(*this, db, table, false);
  if (!run.target_ || !run.doc_) return;
  auto data = run.OpenTable(run.tableName_, true);
  const std::string langId = TTableRun::Column(*data, run.tableName_, table.LangId);
  run.ReadKeys(run.tableName_);
  int langPos = -1;
  for (std::size_t i = 0; i < run.keys_.size(); ++i)
    if (SameName(run.keys_[i], langId)) langPos = static_cast<int>(i);
  std::vector<std::string> tagged;
  for (TGsDatabaseField* field : table.TaggedFields()) tagged.push_back(TTableRun::Column(*data, run.tableName_, field->Name));
  const std::string nativeCode = RowsCode(db, run.target_->NativeLanguage());
  // The native language id as the table stores it.
  TText storedNative;
  if (!nativeCode.empty()) {
    const std::string upper = AsciiUpperCase(CheckedCode(nativeCode));
    // The scan formed its row ids from the language id exactly as stored, which may differ in case
    // from the project's code. The first record that matches supplies that spelling and ends the
    // search.
    for (data->First(); !data->Eof() && !storedNative; data->Next()) {
      TText id = ReadText(*data, langId, run.nativeCodePage_);
      if (id && AsciiUpperCase(WideToUtf8(*id)) == upper) storedNative = id;
    }
  }
  for (int language = 0; language < run.doc_->GetLanguageCount(); ++language) {
    TLanguage* lang = run.doc_->GetLanguage(language);
    const std::string code = lang ? RowsCode(db, *lang) : std::string();
    if (code.empty()) continue;
    const std::string upper = AsciiUpperCase(CheckedCode(code));
    run.task_.WriteLineFmt(LoadResString(SDatabaseScanningLanguageRows),
                           {Utf8ToWide(run.tableName_), lang->GetDisplayName(false)});
    run.processed_ = 0;
    for (data->First(); !data->Eof(); data->Next()) {
      // A NULL language id reads as an empty text and matches no language, since languages with an
      // empty code were passed over above.
      if (AsciiUpperCase(WideToUtf8(TextOf(ReadText(*data, langId, run.nativeCodePage_)))) != upper) continue;
      TGsValues key = run.KeyValues(*data);
      // Turns the translated record's key back into the native one. If the table stores "EN" and
      // "DE", the key 7 and "DE" becomes 7 and "EN", giving the id "7;EN" under which the native
      // text was scanned.
      if (langPos >= 0) key[static_cast<std::size_t>(langPos)] = ValueOf(storedNative);
      const WideString rowId = run.MakeRowId(key);
      for (const std::string& column : tagged) {
        TStringLink* link = FindOrCreateFieldNode(Utf8ToWide(column))->FindOrCreateLink(rowId);
        TRow* row = link->GetRow();
        if (link->GetNative().empty() || !row || language >= row->GetTranslationCount()) continue;
        // 8-bit text is read in the code page of the record's own language, unlike the language
        // id, which is read in the native one.
        run.Import(*row->GetTranslation(language), ReadText(*data, column, lang->GetCodePage()), action);
      }
      ++run.processed_;
      run.task_.Step();
    }
    run.task_.WriteFmt(LoadResString(SDatabaseProcessed), {run.processed_});
  }
}

// Reads the original database and writes the current language into the same table of a copy; the
// original is opened read-only. Since the native texts stay in the original, a build can be
// repeated from them.
void TDatabaseTableNode::UpdateDatabaseCopy(TGsDatabase& db, TGsDatabaseTable& table, bool build, TGsDatabase* copy) {
  TTableRun run(*this, db, table, build);
  if (build && !copy) return;
  auto reading = run.OpenTable(run.tableName_, true);
  run.ReadKeys(run.tableName_);
  std::vector<std::string> columns;
  // All fields listed for the table are taken, not just the tagged ones.
  for (TGsDatabaseField* field : table.Fields()) columns.push_back(TTableRun::Column(*reading, run.tableName_, field->Name));
  std::unique_ptr<TGsTableDataSet> copyData;
  TStatement update;
  if (build) {
    BlobMode = false;
    for (const std::string& c : columns)
      if (IsBlob(reading->FieldByName(c))) BlobMode = true;
    // The same table name and keys are used in the copy, so its tables have to have the original's
    // structure.
    if (run.TableMode())
      copyData = run.OpenTable(run.tableName_, false, copy);
    else
      update = run.BuildUpdate(run.tableName_, columns, copy);
    run.task_.WriteLineFmt(LoadResString(SDatabaseUpdatingTable), {Utf8ToWide(run.tableName_)});
  }
  for (reading->First(); !reading->Eof(); reading->Next()) {
    const TGsValues key = run.KeyValues(*reading);
    const WideString rowId = run.MakeRowId(key);
    // Runs parallel to columns: values[i] belongs to columns[i]. The whole record is gathered
    // before anything is written, so an incomplete one never touches the copy.
    std::vector<TText> values(columns.size());
    bool complete = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const TText native = ReadText(*reading, columns[i], run.nativeCodePage_);
      // A column without native text gets no field node or link here; its NULL or empty value is
      // kept for writing.
      if (TextOf(native).empty()) {
        values[i] = native;
        continue;
      }
      TText ignored;
      TStringLink* link = run.Common(*reading, columns[i], rowId, ignored);
      if (!build) continue;
      values[i] = run.ColumnValue(*link, native, run.FieldSize(reading->FieldByName(columns[i])), columns[i], rowId);
      // A column without a translation is what the incomplete-row setting
      // says: the native text (as the copy already holds it), an empty
      // text, or the record left as the copy has it.
      if (values[i] && values[i]->empty()) {
        switch (run.IncompleteAction()) {
          case 0: values[i] = native; break;
          case 1: break;
          default: complete = false; break;
        }
      }
    }
    if (build && !complete) ++run.skipped_;
    if (build && complete) {
      if (copyData) {
        TGsConditions conditions;
        for (std::size_t i = 0; i < run.keys_.size(); ++i) conditions.push_back({run.keys_[i], coEqual, key[i], false});
        // A record that the copy does not have is passed over: nothing is added to the copy,
        // though the record still counts as processed.
        if (copyData->LocateWhere(conditions)) {
          try {
            copyData->Edit();
            // In table mode a NULL value leaves the copy's field as it is.
            for (std::size_t i = 0; i < columns.size(); ++i)
              if (values[i]) copyData->FieldByName(columns[i]).SetValue(ValueOf(values[i]));
            copyData->Post();
          } catch (...) {
            // Ends the pending edit before the error goes on to the caller, so the dataset is not
            // left in the middle of a change.
            run.CancelRow(copyData.get());
            throw;
          }
        }
      } else if (update.Query) {
        // All parameters are bound again for each record, NULL included, because the statement
        // still holds the values of the record before.
        for (std::size_t i = 0; i < columns.size(); ++i) update.Set(columns[i], ValueOf(values[i]));
        run.SetKeyParams(update, key);
        update.Query->ExecSQL();
      }
    }
    ++run.processed_;
    run.task_.Step();
  }
  run.task_.WriteFmt(LoadResString(SDatabaseProcessed), {run.processed_});
  if (run.skipped_ > 0) run.task_.WriteFmt(LoadResString(SDatabaseSkipped), {run.skipped_});
}

}  // namespace gs
