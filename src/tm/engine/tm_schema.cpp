/*
 * Holds the table layout of a translation memory as data and uses it to create, check and upgrade
 * the database. MakeSchema fills one list, which TmSchema keeps; creation, index matching and the
 * upgrade steps take their tables from it and pass them through DefineTmTable, which fits keys and
 * indexes to the engine. CreateSchema makes the tables and then the first rows, in two
 * transactions. OpenInformation reads version and options and runs the TUpgrade steps still due in
 * a single one. Both set maxDataLength_ from the provider right after connecting, because table
 * definitions depend on it.
 */
#include "tm/engine/tm_schema.h"

#include <chrono>
#include <thread>

#include <sstream>

#include "foundation/char_utils.h"
#include "foundation/language_tables.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/tm_database.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_passwords.h"

namespace gs {

namespace {

// Stands in for a size that depends on the engine: DefineTmTable replaces it with maxDataLength,
// so it must stay a value that no real column size can have.
constexpr int kMax = -1;

// Common layout of the named, authored, language-bound tables. GSCONTEXT and GSDOCUMENT start from
// it and then overwrite parts, so a change here reaches them only in the parts they keep.
TTmTableDef LDependent(const char* name, bool ruleList) {
  TTmTableDef t{name,
                ssAll,
                {{"ID", ftInteger, 0, true},
                 {"AUTHORID", ftInteger, 0, true},
                 {"CREATED", ftDateTime, 0, true},
                 {"NAME", ftString, 100, true},
                 {"LANGID", ftInteger, 0, true},
                 {"DESCR", ftString, 200, false}},
                {"ID"},
                {{{"NAME"}, ixUnique}, {{"AUTHORID"}, 0}, {{"LANGID"}, 0}}};
  // Nullable, so a row can do without a rule list. From300 adds the same column to older
  // GSDOCUMENT tables and must agree with this type.
  if (ruleList) t.Columns.push_back({"RULELISTID", ftInteger, 0, false});
  return t;
}

// A link table is two required integers whose pair is the key, so where the key exists each pair
// is stored once. With indexes set, DefineTmTable gives local and Oracle databases the listed
// indexes and no key, and gives other engines the key and no indexes.
TTmTableDef Link(const char* name, const char* left, const char* right, TTmSchemaScope scope, bool indexes) {
  TTmTableDef t{name, scope, {{left, ftInteger, 0, true}, {right, ftInteger, 0, true}}, {left, right}, {}};
  if (indexes) {
    t.IndexesInsteadOfKey = true;
    t.Indexes = {{{left}, 0}, {{right}, 0}};
  }
  return t;
}

// The order of the push_back calls is the creation order. TmDropOrder names the same tables by
// hand, so a table added here needs a place there too.
std::vector<TTmTableDef> MakeSchema() {
  std::vector<TTmTableDef> s;
  // Name and value pairs. CreateSchema writes the rows VERSION and OPTIONS as decimal text, and
  // OpenInformation cannot open a memory that lacks either.
  s.push_back({"GSINFORMATION", ssAll, {{"NAME", ftString, 100, true}, {"DATA", ftString, 200, true}}, {"NAME"}, {}});
  s.push_back({"GSLANGUAGE",
               ssAll,
               {{"ID", ftInteger, 0, true},
                {"LANG", ftString, 3, true},
                {"COUNTRY", ftString, 3, true},
                {"SCRIPT", ftString, 3, true},
                {"VARIANT", ftString, 30, true}},
               {"ID"},
               {{{"LANG", "COUNTRY", "SCRIPT", "VARIANT"}, ixUnique}}});
  // The unique index ignores case, so two texts that differ in case alone cannot both have a row.
  // Case-insensitive indexes are also what makes MatchTmIndexes visit a table on server engines.
  s.push_back({"GSSEGMENTSTEM",
               ssFuzzy,
               {{"ID", ftInteger, 0, true}, {"DATA", ftString, kMax, true}},
               {"ID"},
               {{{"DATA"}, ixUnique | ixCaseInsensitive}}});
  s.push_back({"GSSTEM",
               ssFuzzy,
               {{"ID", ftInteger, 0, true}, {"DATA", ftString, 100, true}},
               {"ID"},
               {{{"DATA"}, ixUnique | ixCaseInsensitive}}});
  // PASS2 holds the stored form of a password, not the password. Its 200 characters are repeated
  // in From305, which adds the column to older memories; change both together.
  s.push_back({"GSUSER",
               ssAll,
               {{"ID", ftInteger, 0, true},
                {"NAME", ftString, 100, true},
                {"FULLNAME", ftString, 100, true},
                {"PASS2", ftString, 200, true},
                {"ACTIVESTAT", ftInteger, 0, true},
                {"POLICY", ftInteger, 0, true}},
               {"ID"},
               {{{"NAME"}, ixUnique}}});
  s.push_back({"GSMAPSHEADER",
               ssFuzzy,
               {{"ID", ftInteger, 0, true},
                {"EDITORID", ftInteger, 0, true},
                {"CHANGED", ftDateTime, 0, true},
                {"N_PAGES", ftInteger, 0, true}},
               {"ID"},
               {}});
  s.push_back({"GSMAP",
               ssFuzzy,
               {{"ID", ftInteger, 0, true}, {"HEADERID", ftInteger, 0, true}, {"DATA", ftBlob, 1024, true}},
               {"ID"},
               {{{"HEADERID"}, 0}}});
  s.push_back(LDependent("GSRULELIST", false));
  // Uniqueness covers three columns: a rule name may recur in another list, and within one list
  // with a different STOPCHAR.
  s.push_back({"GSRULE",
               ssAll,
               {{"ID", ftInteger, 0, true},
                {"NAME", ftString, 100, true},
                {"RULELISTID", ftInteger, 0, true},
                {"STOPCHAR", ftInteger, 0, true},
                {"LEADINGCHARS", ftInteger, 0, false},
                {"LEADINGWORDS", ftInteger, 0, false},
                {"TRAILINGSPACES", ftInteger, 0, false},
                {"FLAGS", ftInteger, 0, false}},
               {"ID"},
               {{{"NAME", "STOPCHAR", "RULELISTID"}, ixUnique}}});
  s.push_back({"GSLOCK",
               ssMultiUser,
               {{"ID", ftInteger, 0, true}, {"AUTHORID", ftInteger, 0, true}, {"CREATED", ftDateTime, 0, true}},
               {"ID"},
               {{{"AUTHORID"}, 0}}});
  // The time is part of the key, so one user can have several rows at once as long as their
  // CREATED values differ.
  s.push_back({"GSCONNECTEDUSER",
               ssMultiUser,
               {{"USERID", ftInteger, 0, true}, {"CREATED", ftDateTime, 0, true}},
               {"USERID", "CREATED"},
               {}});
  s.push_back(LDependent("GSDICTIONARY", false));
  {
    TTmTableDef context = LDependent("GSCONTEXT", false);
    // Replaces the whole column list, with LANGID ahead of NAME. Of the shared layout only the
    // scope and the ID key survive, so a column added to LDependent does not arrive here.
    context.Columns = {{"ID", ftInteger, 0, true},     {"AUTHORID", ftInteger, 0, true},
                       {"CREATED", ftDateTime, 0, true}, {"LANGID", ftInteger, 0, true},
                       {"NAME", ftString, 100, true},    {"DESCR", ftString, 200, false}};
    context.Indexes = {{{"NAME"}, ixUnique}};
    s.push_back(context);
  }
  {
    TTmTableDef document = LDependent("GSDOCUMENT", true);
    document.Indexes = {{{"NAME"}, ixUnique}, {{"AUTHORID"}, 0}};
    s.push_back(document);
  }
  // A word is unique within its language regardless of case: "Bank" and "bank" collide under one
  // LANGID but can coexist under two. STEMID and LOCKID are nullable, as a word may have neither.
  s.push_back({"GSWORD",
               ssAll,
               {{"ID", ftInteger, 0, true},
                {"EDITORID", ftInteger, 0, true},
                {"CHANGED", ftDateTime, 0, true},
                {"DATA", ftString, 100, true},
                {"NODE", ftInteger, 0, true},
                {"STEMID", ftInteger, 0, false},
                {"LANGID", ftInteger, 0, true},
                {"STATUS", ftInteger, 0, true},
                {"LOCKID", ftInteger, 0, false},
                {"NATIVE", ftInteger, 0, true}},
               {"ID"},
               {{{"DATA", "LANGID"}, ixUnique | ixCaseInsensitive},
                {{"NODE"}, 0},
                {{"LANGID"}, 0},
                {{"STATUS"}, 0},
                {{"LOCKID"}, 0}}});
  // The DATA index is not unique, because the same text may stand in several rows, for instance as
  // a translation in different nodes. DATA_L takes the texts that reach the engine's length limit,
  // as From303 shows. The LOCKID column exists in every memory, but its index only in multi-user
  // ones.
  s.push_back({"GSSEGMENT",
               ssAll,
               {{"ID", ftInteger, 0, true},
                {"EDITORID", ftInteger, 0, true},
                {"CHANGED", ftDateTime, 0, true},
                {"NODE", ftInteger, 0, true},
                {"STEMID", ftInteger, 0, false},
                {"LANGID", ftInteger, 0, true},
                {"DATA", ftString, kMax, false},
                {"STATUS", ftInteger, 0, true},
                {"LOCKID", ftInteger, 0, false},
                {"NATIVE", ftInteger, 0, true},
                {"HOTKEY", ftString, 2, false},
                {"MAPPED", ftInteger, 0, true},
                {"HASHVALUE", ftInteger, 0, true},
                {"DATA_L", ftMemo, 1024, false}},
               {"ID"},
               // Every segment of a language shares its LANGID and most share
               // a few STATUS values: no look-up is narrowed by those two.
               // Short texts, found by DATA, all have HASHVALUE 0, and
               // translations have no STEMID.
               {{{"LANGID"}, 0, ssAll, true},
                {{"NODE"}, 0},
                {{"DATA"}, ixCaseInsensitive},
                {{"HASHVALUE"}, 0, ssAll, false, "HASHVALUE<>0"},
                {{"STEMID"}, 0, ssFuzzy, false, "STEMID IS NOT NULL"},
                {{"STATUS"}, 0, ssAll, true},
                {{"LOCKID"}, 0, ssMultiUser, false, "LOCKID IS NOT NULL"}}});
  s.push_back(Link("GSSEGMENTLINK", "DOCUMENTID", "SEGMENTID", ssAll, true));
  s.push_back(Link("GSWORDLINK", "DICTIONARYID", "WORD", ssAll, false));
  s.push_back({"GSBLOCKWORD",
               ssFuzzy,
               {{"LANGID", ftInteger, 0, true}, {"DATA", ftString, 100, true}, {"REF", ftInteger, 0, true}},
               {"LANGID", "DATA"},
               {}});
  {
    // The fuzzy lookup reads a stem's sets and a set's stems from the
    // indexes alone: each holds both columns.
    TTmTableDef stemLinks = Link("GSSTEMLINK", "STEMID", "SEGMENTSTEMID", ssFuzzy, true);
    // Replaces the two single-column indexes that Link made. IndexesInsteadOfKey stays set, so
    // these apply to local and Oracle databases, while other engines rely on the composite key.
    stemLinks.Indexes = {{{"STEMID", "SEGMENTSTEMID"}, 0}, {{"SEGMENTSTEMID", "STEMID"}, 0}};
    s.push_back(stemLinks);
  }
  s.push_back(Link("GSCONTEXTLINK", "CONTEXTID", "DOCUMENTID", ssAll, false));
  s.push_back(Link("GSDICTIONARYLANGUAGE", "DICTIONARYID", "LANGID", ssAll, false));
  s.push_back(Link("GSDOCUMENTLANGUAGE", "DOCUMENTID", "LANGID", ssAll, false));
  return s;
}

}  // namespace

// Compares contents, and case counts, unlike TUpgrade::HasTable, which ignores case in the names a
// database reports.
bool TTmTableDef::HasColumn(std::string_view name) const {
  for (const TTmColumnDef& c : Columns)
    if (name == c.Name) return true;
  return false;
}

// Built on the first call and never changed afterwards. FindTmTableDef and TmSchemaTables hand out
// pointers into this list, which stay valid because it neither grows nor moves.
const std::vector<TTmTableDef>& TmSchema() {
  static const std::vector<TTmTableDef> schema = MakeSchema();
  return schema;
}

// Gives null for a name outside the schema. TUpgrade::CreateWhenMissing dereferences the result
// unchecked, so it may be called only with names listed in MakeSchema.
const TTmTableDef* FindTmTableDef(std::string_view name) {
  for (const TTmTableDef& t : TmSchema())
    if (t.Name == name) return &t;
  return nullptr;
}

bool IsTmTableInScope(TTmSchemaScope scope, TTmOptions options) {
  if (scope == ssFuzzy) return options & tmoFuzzy;
  if (scope == ssMultiUser) return options & tmoMultiUser;
  return true;
}

std::vector<const TTmTableDef*> TmSchemaTables(TTmOptions options) {
  std::vector<const TTmTableDef*> r;
  for (const TTmTableDef& t : TmSchema())
    if (IsTmTableInScope(t.Scope, options)) r.push_back(&t);
  return r;
}

// A table goes before the tables its ID columns refer to: GSSEGMENTLINK before GSSEGMENT and
// GSDOCUMENT, GSMAP before GSMAPSHEADER, GSRULE before GSRULELIST. GSUSER comes last because
// author, editor and user columns point to it. This is not simply the creation order reversed.
std::vector<const char*> TmDropOrder(TTmOptions options) {
  std::vector<const char*> r;
  const bool fuzzy = options & tmoFuzzy, multi = options & tmoMultiUser;
  if (fuzzy) r.insert(r.end(), {"GSBLOCKWORD", "GSSTEMLINK"});
  r.insert(r.end(), {"GSCONTEXTLINK", "GSCONTEXT", "GSDICTIONARYLANGUAGE", "GSDOCUMENTLANGUAGE", "GSSEGMENTLINK",
                     "GSSEGMENT"});
  if (fuzzy) r.push_back("GSSEGMENTSTEM");
  r.insert(r.end(), {"GSDOCUMENT", "GSWORDLINK", "GSWORD", "GSDICTIONARY"});
  if (fuzzy) r.push_back("GSSTEM");
  if (multi) r.insert(r.end(), {"GSLOCK", "GSCONNECTEDUSER"});
  if (fuzzy) r.insert(r.end(), {"GSMAP", "GSMAPSHEADER"});
  r.insert(r.end(), {"GSRULE", "GSRULELIST", "GSINFORMATION", "GSLANGUAGE", "GSUSER"});
  return r;
}

namespace {

// The table's definition in the database's builder, not yet created.
void DefineTmTable(TGsDatabase& database, const TTmTableDef& table, TTmOptions options, int maxDataLength) {
  database.BeginTable(table.Name, nullptr);
  const bool sqlServer = database.GetDatabaseType() == dtADO;
  for (const TTmColumnDef& c : table.Columns) {
    database.AddField(c.Name, c.Type, c.Size == kMax ? maxDataLength : c.Size, c.Required);
    // SQL Server numbers the rows itself, from 0 in steps of 1. The text is appended to the
    // definition as built so far, so this must directly follow the AddField of the ID column.
    if (sqlServer && std::string_view(c.Name) == "ID") database.AppendDDL(" IDENTITY(0,1)");
  }
  const TGsDatabaseType type = database.GetDatabaseType();
  const bool localOrOracle = type == dtDBISAM || type == dtOracle;
  // Only link tables that carry their own indexes go without a key, and only on local and Oracle
  // databases. GSSEGMENTLINK gets two indexes and no key there; on SQL Server it gets the key
  // DOCUMENTID, SEGMENTID and no index.
  if (!table.Key.empty() && !(table.IndexesInsteadOfKey && localOrOracle)) database.AddPrimaryKey(table.Key);
  const bool embedded = type == dtDBISAM;
  // Three filters apply: the options, the link table rule and the embedded engine's exclusions.
  // For a single-user memory without fuzzy search, GSSEGMENT keeps NODE, DATA and HASHVALUE on the
  // embedded engine, three of its seven indexes; a server engine also keeps LANGID and STATUS,
  // which makes five.
  for (const TTmIndexDef& index : table.Indexes) {
    if (!IsTmTableInScope(index.Scope, options)) continue;
    if (table.IndexesInsteadOfKey && !localOrOracle) continue;
    if (embedded && index.NotEmbedded) continue;
    database.AddIndex(table.Name, index.Fields, index.Options);
    // The condition belongs to the index added just before, so the two calls must stay together.
    // Other engines index all rows.
    if (embedded && index.EmbeddedWhere) database.SetIndexCondition(index.EmbeddedWhere);
  }
  database.EndTable();
}

}  // namespace

// The options choose indexes here, not whether the table belongs to the memory at all; callers
// check that through TmSchemaTables or their own test.
void CreateTmTable(TGsDatabase& database, const TTmTableDef& table, TTmOptions options, int maxDataLength) {
  DefineTmTable(database, table, options, maxDataLength);
  database.CreateTable();
}

// Defines each table in the builder without creating it and lets the provider compare that
// definition with the stored indexes. The embedded engine has all its tables checked, the others
// only those with a case-insensitive index in scope: GSWORD and GSSEGMENT, and with fuzzy search
// also GSSEGMENTSTEM and GSSTEM.
void MatchTmIndexes(TGsDatabase& database, TTmOptions options, int maxDataLength) {
  if (database.GetDatabaseType() == dtDBISAM) {
    for (const TTmTableDef* table : TmSchemaTables(options)) {
      DefineTmTable(database, *table, options, maxDataLength);
      database.Provider().MatchIndexes(database.TableDef());
    }
    return;
  }
  if (database.GetProviderKind() == pkDBISAM) return;
  for (const TTmTableDef* table : TmSchemaTables(options)) {
    bool caseBlind = false;
    for (const TTmIndexDef& index : table->Indexes)
      caseBlind = caseBlind || ((index.Options & ixCaseInsensitive) && IsTmTableInScope(index.Scope, options));
    if (!caseBlind) continue;
    DefineTmTable(database, *table, options, maxDataLength);
    database.Provider().MatchIndexes(database.TableDef());
  }
}

// ---------------------------------------------------------------------------
// Creation

bool TDatabaseTranslationMemory::CreateSchema() {
  // Shows a heading and the engine's message below it. The program's own exceptions carry wide
  // text; for others what() is taken as UTF-8.
  auto show = [](const ResourceString& head, const std::exception& e) {
    const auto* gsError = dynamic_cast<const Exception*>(&e);
    UserInterface().ShowError(LoadResString(head) + u"\r" +
                              Format(STmServerReported, {gsError ? gsError->Message() : Utf8ToWide(e.what())}));
  };
  if (!database_->IsConnected() && !database_->Open()) return false;
  maxDataLength_ = database_->Provider().MaxTextLength();
  // Another process may create the same memory at the same moment: a step
  // that fails because the other one did it first is no error.
  auto allTablesExist = [&] {
    // Asked after a failed creation. A cancellation passes through, while any other error counts
    // as "not all there", so the original failure gets reported.
    try {
      for (const TTmTableDef* def : TmSchemaTables(Options))
        if (!database_->TableExists(def->Name)) return false;
      return true;
    } catch (const ECancelException&) {
      throw;
    } catch (const Exception&) {
      return false;
    }
  };
  // Tables that already exist are skipped, so the call can finish a partly made memory. The first
  // rows follow in a second transaction, which is why a reader may meet tables that are still
  // empty.
  TGsTransactionPtr t = database_->StartTransaction();
  try {
    for (const TTmTableDef* def : TmSchemaTables(Options))
      if (!database_->TableExists(def->Name)) CreateTmTable(*database_, *def, Options, maxDataLength_);
    database_->Commit(std::move(t));
  } catch (const Exception& e) {
    database_->Rollback(std::move(t));
    if (dynamic_cast<const ECancelException*>(&e)) throw;
    // The rollback has undone this process's work. If all tables exist nevertheless, another
    // process made them and the method goes on to the rows.
    if (!allTablesExist()) {
      show(STmNotCreated, e);
      return false;
    }
  }
  CreateTableDataSets();
  auto initialized = [&] {
    try {
      // VERSION serves as the sign of a finished memory. It is committed together with OPTIONS and
      // the first user, so whoever sees it can count on the other two.
      return FindRecord("TTmInformationObject", "NAME", {TGsValue::Text("VERSION")}, false) != nullptr;
    } catch (const ECancelException&) {
      throw;
    } catch (const Exception&) {
      return false;
    }
  };
  if (initialized()) {
    CreateNamedQueries();
    return true;
  }
  t = database_->StartTransaction();
  try {
    auto version = CreateTmObject<TTmInformationObject>();
    version->Name = "VERSION";
    version->Data = std::to_string(kTmCurrentVersion);
    InsertRecord(*version);
    auto options = CreateTmObject<TTmInformationObject>();
    options->Name = "OPTIONS";
    // Only the multi-user and fuzzy bits are stored, since they decide which tables exist.
    // OpenInformation applies the same mask when it reads them back.
    options->Data = std::to_string(Options & (tmoMultiUser | tmoFuzzy));
    InsertRecord(*options);
    auto user = CreateTmObject<TTmUserObject>();
    user->Id = NextId("GSUSER");
    user->Name = kDefaultUserName;
    user->FullName = LoadResString(STmDefaultUserFullName);
    // A single-user memory logs its one user in without a password.
    if (Options & tmoMultiUser) user->SetPassword(DefaultUserPassword());
    user->Active = true;
    user->Policy = kPolicyAdministrator;
    InsertRecord(*user);
    database_->Commit(std::move(t));
  } catch (const Exception& e) {
    database_->Rollback(std::move(t));
    if (dynamic_cast<const ECancelException*>(&e)) throw;
    // As with the tables, losing the race is no failure: once the other process's VERSION row is
    // visible, its rows are used and the method succeeds.
    if (!initialized()) {
      show(STmNotInitialized, e);
      return false;
    }
  }
  CreateNamedQueries();
  return true;
}

// ---------------------------------------------------------------------------
// Opening and upgrading

namespace {

// Brings an older memory forward one version at a time. Step picks the method for a version and
// WriteVersion records the next one; the caller owns the transaction around both. Many steps look
// for a table or column before touching it, because memories differ by options and earlier steps
// may already have made the newest layout.
class TUpgrade {
 public:
  TUpgrade(TGsDatabase& db, TTmOptions options, int maxDataLength)
      : db_(db), options_(options), maxDataLength_(maxDataLength) {}

  // Asks the database anew on each call, so tables made or dropped by an earlier step are taken
  // into account.
  bool HasTable(const std::string& name) {
    std::vector<std::string> names;
    db_.GetTableNames(names);
    for (const std::string& n : names)
      if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
            return UpCaseChar(a) == UpCaseChar(b);
          }))
        return true;
    return false;
  }
  // Opens the table to look at its fields, so where the table itself may be missing, HasTable has
  // to be asked first, as From302 does.
  bool HasColumn(const std::string& table, const std::string& column) {
    auto ds = db_.CreateTableDataSet(table, true);
    ds->Open();
    return ds->FindField(column) != nullptr;
  }
  void CreateWhenMissing(const char* table) {
    if (!HasTable(table)) CreateTmTable(db_, *FindTmTableDef(table), options_, maxDataLength_);
  }
  void Drop(const char* table) {
    if (!HasTable(table)) return;
    auto ds = db_.CreateTableDataSet(table, false);
    db_.DropTable(*ds);
  }
  void Exec(const std::string& sql) { db_.ExecuteSQL(sql); }

  // 3.00.000: stems, block words and rule lists; script names.
  void From300() {
    if (options_ & tmoFuzzy) {
      CreateWhenMissing("GSSEGMENTSTEM");
      CreateWhenMissing("GSSTEM");
      // GSBLOCKLIST marks the older block word layout. Both tables are dropped and GSBLOCKWORD is
      // made empty in its present form; the old words are not carried over.
      if (HasTable("GSBLOCKLIST")) {
        Drop("GSBLOCKWORD");
        Drop("GSBLOCKLIST");
      }
      CreateWhenMissing("GSBLOCKWORD");
      CreateWhenMissing("GSSTEMLINK");
    }
    // A missing GSRULELIST marks the older rule layout. Documents exchange RULEID for an empty
    // RULELISTID, and GSRULE is remade without its former rows.
    if (!HasTable("GSRULELIST")) {
      CreateWhenMissing("GSRULELIST");
      if (HasColumn("GSDOCUMENT", "RULEID")) Exec("ALTER TABLE GSDOCUMENT DROP COLUMN RULEID");
      if (!HasColumn("GSDOCUMENT", "RULELISTID")) Exec("ALTER TABLE GSDOCUMENT ADD RULELISTID INTEGER");
      Drop("GSRULE");
      CreateWhenMissing("GSRULE");
    }
    // Older rows keep the script as its number.
    auto q = db_.CreateQuery("SELECT ID, SCRIPT FROM GSLANGUAGE", true);
    q->Open();
    std::vector<std::pair<std::int64_t, std::string>> rows;
    for (; !q->Eof(); q->Next()) rows.emplace_back(q->Field(0).AsInteger(), q->Field(1).AsString());
    for (const auto& [id, script] : rows) {
      // Only values made of digits alone are converted, so names and empty values stay. A number
      // for which GetScriptName has no name is kept too.
      if (script.empty() || script.find_first_not_of("0123456789") != std::string::npos) continue;
      const int number = std::atoi(script.c_str());
      AnsiString name = GetScriptName(static_cast<TGsScriptIndex>(number));
      if (name.empty()) continue;
      auto u = db_.CreateQuery("UPDATE GSLANGUAGE SET SCRIPT=:SCRIPT WHERE ID=:ID", true);
      u->Param(0).Value = TGsValue::Text(name);
      u->Param(1).Value = TGsValue::Integer(id);
      u->ExecSQL();
    }
  }
  // 3.00.001: the built-in user holds every right.
  void From301() {
    auto q = db_.CreateQuery("UPDATE GSUSER SET POLICY=255 WHERE NAME=:NAME COLLATE GSNOCASE", true);
    q->Param(0).Value = TGsValue::Text("glossant");
    q->ExecSQL();
  }
  // 3.00.002: DESCRIPTION becomes DESCR.
  void From302() {
    // A GSRULELIST that From300 has just created already has DESCR, so the column test passes over
    // it.
    for (const char* table : {"GSCONTEXT", "GSDICTIONARY", "GSDOCUMENT", "GSRULELIST"})
      if (HasTable(table) && HasColumn(table, "DESCRIPTION"))
        Exec(std::string("ALTER TABLE ") + table + " RENAME COLUMN DESCRIPTION TO DESCR");
  }
  // 3.00.003: long texts move to DATA_L; the segment indexes are remade.
  void From303() {
    if (!HasColumn("GSSEGMENT", "DATA_L")) Exec("ALTER TABLE GSSEGMENT ADD DATA_L MEMO");
    // Texts shorter than the limit get HASHVALUE 0 and keep their DATA_L; the others keep their
    // hash and have DATA copied to DATA_L. With a limit of 255, a text of 254 characters is short
    // and one of 255 is long.
    auto u = db_.CreateQuery(
        "UPDATE GSSEGMENT SET HASHVALUE = CASE WHEN LENGTH(DATA) < :MAXLEN THEN 0 ELSE HASHVALUE END, "
        "DATA_L = CASE WHEN LENGTH(DATA) < :MAXLEN2 THEN DATA_L ELSE DATA END",
        true);
    u->Param(0).Value = TGsValue::Integer(maxDataLength_);
    u->Param(1).Value = TGsValue::Integer(maxDataLength_);
    u->ExecSQL();
    // The old indexes must go first: CREATE INDEX IF NOT EXISTS would keep an index of the same
    // name even if it covered another column.
    for (const char* index : {"GSSEGMENT1IDX", "GSSEGMENT2IDX", "GSSEGMENT3IDX"})
      Exec(std::string("DROP INDEX IF EXISTS ") + index);
    Exec("CREATE INDEX IF NOT EXISTS GSSEGMENT1IDX ON GSSEGMENT(HASHVALUE)");
    Exec("CREATE INDEX IF NOT EXISTS GSSEGMENT2IDX ON GSSEGMENT(NODE)");
    Exec("CREATE INDEX IF NOT EXISTS GSSEGMENT3IDX ON GSSEGMENT(DATA COLLATE GSNOCASE)");
    if (HasColumn("GSSEGMENT", "STEMID")) Exec("CREATE INDEX IF NOT EXISTS GSSEGMENT7IDX ON GSSEGMENT(STEMID)");
    Exec("CREATE INDEX IF NOT EXISTS GSSEGMENTLINK1IDX ON GSSEGMENTLINK(DOCUMENTID)");
    Exec("CREATE INDEX IF NOT EXISTS GSSEGMENTLINK2IDX ON GSSEGMENTLINK(SEGMENTID)");
    if (HasTable("GSSTEMLINK")) {
      Exec("CREATE INDEX IF NOT EXISTS GSSTEMLINK1IDX ON GSSTEMLINK(STEMID)");
      Exec("CREATE INDEX IF NOT EXISTS GSSTEMLINK2IDX ON GSSTEMLINK(SEGMENTSTEMID)");
    }
  }
  // 3.00.004: the stored maps start over.
  void From304() {
    if (!(options_ & tmoFuzzy)) return;
    // GSMAP refers to GSMAPSHEADER through HEADERID, so it is dropped first and created last. The
    // stored maps are discarded.
    Drop("GSMAP");
    Drop("GSMAPSHEADER");
    CreateWhenMissing("GSMAPSHEADER");
    CreateWhenMissing("GSMAP");
  }
  // 3.00.005: passwords leave the scrambled column for PASS2. They are
  // stored as salted hashes, never again in a reversible form.
  void From305() {
    if (!HasColumn("GSUSER", "PASS2"))
      Exec("ALTER TABLE GSUSER ADD PASS2 " + FormatSize(db_.Provider().GetSQLTypeName(ftString), 200));
    if (!HasColumn("GSUSER", "PASS")) return;
    auto q = db_.CreateQuery("SELECT ID, PASS FROM GSUSER", true);
    q->Open();
    std::vector<std::pair<std::int64_t, std::string>> rows;
    for (; !q->Eof(); q->Next()) rows.emplace_back(q->Field(0).AsInteger(), q->Field(1).AsString());
    for (const auto& [id, pass] : rows) {
      const std::string plain = UnscrambleText(pass);
      auto u = db_.CreateQuery("UPDATE GSUSER SET PASS2=:PASS2 WHERE ID=:ID", true);
      // An empty password stays an empty text and is not hashed. PASS is dropped only after every
      // row has been converted, as the values cannot be read afterwards.
      u->Param(0).Value = TGsValue::Text(plain.empty() ? std::string() : HashPassword(Utf8ToWide(plain)));
      u->Param(1).Value = TGsValue::Integer(id);
      u->ExecSQL();
    }
    Exec("ALTER TABLE GSUSER DROP COLUMN PASS");
  }
  // 3.00.006: statuses take their present numbers.
  void From306() {
    auto q = db_.CreateQuery("UPDATE GSSEGMENT SET STATUS=:STATUS0 WHERE STATUS=:STATUS1", true);
    // The order matters, since each target must be vacated first. Status 1 becomes 2, then 0
    // becomes 1, then 4 becomes 0. Were 0 moved to 1 first, those rows would go on to 2 with the
    // rest. A second run would shift the values again, so the step must run once per memory.
    for (auto [to, from] : {std::pair{2, 1}, std::pair{1, 0}, std::pair{0, 4}}) {
      q->Param(0).Value = TGsValue::Integer(to);
      q->Param(1).Value = TGsValue::Integer(from);
      q->ExecSQL();
    }
  }
  // 3.00.008: the hotkey column.
  void From308() {
    if (!HasColumn("GSSEGMENT", "HOTKEY"))
      Exec("ALTER TABLE GSSEGMENT ADD HOTKEY " + FormatSize(db_.Provider().GetSQLTypeName(ftString), 2));
  }

  // The position is the index of the version the memory has now, and the step leads to the next
  // one. Position 7 changes no data, yet the caller still records the new version.
  void Step(int position) {
    switch (position) {
      case 0: From300(); break;
      case 1: From301(); break;
      case 2: From302(); break;
      case 3: From303(); break;
      case 4: From304(); break;
      case 5: From305(); break;
      case 6: From306(); break;
      case 7: break;
      case 8: From308(); break;
      default: break;
    }
  }

  void WriteVersion(std::uint32_t version) {
    auto q = db_.CreateQuery("UPDATE GSINFORMATION SET DATA=:DATA WHERE NAME=:NAME", true);
    q->Param(0).Value = TGsValue::Text(std::to_string(version));
    q->Param(1).Value = TGsValue::Text("VERSION");
    q->ExecSQL();
  }

 private:
  // Puts the size into a type name such as VARCHAR(%d), giving VARCHAR(200) for 200. A type
  // without the placeholder comes back unchanged.
  static std::string FormatSize(std::string type, int size) {
    const std::size_t at = type.find("%d");
    if (at != std::string::npos) type.replace(at, 2, std::to_string(size));
    return type;
  }
  TGsDatabase& db_;
  TTmOptions options_;
  int maxDataLength_;
};

}  // namespace

void TDatabaseTranslationMemory::OpenInformation() {
  const bool connected = database_->IsConnected();
  if (!connected && !database_->Open()) throw TmException(STmDoesNotExist);
  // Closes the connection on every way out, exceptions included, but only if this method opened
  // it.
  struct CloseAgain {
    TGsDatabase& db;
    bool close;
    ~CloseAgain() {
      if (close) db.Close();
    }
  } closeAgain{*database_, !connected};
  maxDataLength_ = database_->Provider().MaxTextLength();
  auto ds = database_->CreateTableDataSet("GSINFORMATION", true);
  if (!database_->IsDBISAM4Table(*ds)) {
    // The engine's own table format needs no conversion here.
  }
  ds->Open();
  // A memory another process is making this moment has its tables before
  // its first rows: their commit is waited for a few seconds before the
  // memory counts as invalid.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Reopening the data set is what lets newly committed rows appear. At 20 ms a round, five
  // seconds allow at most about 250 tries; after that, read throws STmInvalid if the row is still
  // missing.
  while (!ds->Locate("NAME", {TGsValue::Text("VERSION")}) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ds->Close();
    ds->Open();
  }
  auto read = [&](const char* name) {
    if (!ds->Locate("NAME", {TGsValue::Text(name)})) throw TmException(STmInvalid);
    return ds->FieldByName("DATA").AsString();
  };
  Version = static_cast<std::uint32_t>(std::strtoul(read("VERSION").c_str(), nullptr, 10));
  Options = static_cast<TTmOptions>(std::atoi(read("OPTIONS").c_str()) & (tmoMultiUser | tmoFuzzy));
  ds->Close();
  // The embedded engine's indexes are matched to the newest layout, once the
  // version steps (which make indexes of their own) have run.
  const bool embedded = database_->GetDatabaseType() == dtDBISAM;
  if (!embedded) MatchTmIndexes(*database_, Options, maxDataLength_);
  if (Version == kTmCurrentVersion) {
    if (embedded) MatchTmIndexes(*database_, Options, maxDataLength_);
    return;
  }
  // Finds the place of the stored version in the version list. If it is not listed, the method
  // returns without changes and Version keeps the number read.
  int position = -1;
  for (int i = 0; i < kTmVersionCount; ++i)
    if (TmVersionAt(i) == Version) position = i;
  if (position < 0) return;
  // The whole upgrade is one transaction: a step that fails leaves the
  // database exactly as it was, and the memory is not opened.
  const std::uint32_t from = Version;
  TUpgrade upgrade(*database_, Options, maxDataLength_);
  TGsTransactionPtr t = database_->StartTransaction();
  try {
    // Runs each step from the stored version up to the last but one entry and records the version
    // reached. A memory at position 5 starts with From305 and is then marked with the version at
    // position 6.
    for (; position < kTmVersionCount - 1; ++position) {
      upgrade.Step(position);
      upgrade.WriteVersion(TmVersionAt(position + 1));
    }
    // Writers of other processes could store a text twice before the pair
    // lock held them apart: a memory of an older layout keeps each once.
    MergeDuplicateTmSegments(*database_);
    database_->Commit(std::move(t));
  } catch (const std::exception& e) {
    database_->Rollback(std::move(t));
    Version = from;
    const auto* gsError = dynamic_cast<const Exception*>(&e);
    throw TmException(STmUpgradeFailed,
                      {TmVersionText(from), gsError ? gsError->Message() : Utf8ToWide(e.what())});
  }
  Version = kTmCurrentVersion;
  if (embedded) MatchTmIndexes(*database_, Options, maxDataLength_);
}

}  // namespace gs
